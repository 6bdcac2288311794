/*
 * Declares a Qt page for a display's patch set, together with the plain class that holds the
 * page's widget pointers. The page stores that form by value and keeps four pairs of model and
 * view: all patches, default patches, image and spot colours. Other code drives it through public
 * methods and slots and hears back through signals, while the private slots take the clicks and
 * the combo choice. The classes declared ahead are used as pointers only, so a source file that
 * calls into them has to include their headers.
 */
#pragma once

#include "Patch.h"
#include "WorkflowTypes.h"

#include <QWidget>

class BasePatchSetModel;
class CxfWrapper;
class DisplayPatchSetModel;
class GenericPatchSetView;
class ImagePatchSetModel;
class ImagePatchSetView;
class QButtonGroup;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class ReflectionContainerWidget;
class SpotColorPatchSetModel;
class SpotColorPatchSetView;

namespace Ui {

// The widget tree of the display patch-set page, in the shape of a generated form.
class DisplayPatchSetForm
{
public:
    // None of these pointers has an initial value, so they must not be read before setupUi() has
    // run.
    QHBoxLayout* horizontalLayout_23;
    QWidget* _controlWidget;
    QVBoxLayout* verticalLayout_3;
    QHBoxLayout* horizontalLayout_7;
    QLabel* lblDisplayPatchSetIcon;
    QLabel* displayPatchSetTitleLabel;
    QFrame* lineInkSetup_2;
    QHBoxLayout* smartPatchHdrLayout;
    QPushButton* defaultPatchesBtn;
    QLabel* _defaultOptimizationPatchesLabel;
    QWidget* patchesTypeWidget;
    QHBoxLayout* horizontalLayout;
    QLabel* label_2;
    QComboBox* _defaultOptimizationPatchesComboBox;
    QFrame* lineInkSetup_3;
    QHBoxLayout* spotColorHdrLayout;
    QPushButton* pushButton_2;
    QLabel* _lblSpotColorTotal;
    QFrame* lineInkSetup_4;
    QHBoxLayout* patchesFromImageLayout;
    QPushButton* pushButton_3;
    QLabel* _lblImageColorTotal;
    QFrame* lineInkLimiting;
    QWidget* _colorChartWidget;
    QVBoxLayout* verticalLayout_5;
    QWidget* _selectorWidget;
    QHBoxLayout* horizontalLayout_15;
    QButtonGroup* buttonGroup;
    QPushButton* _allBtn;
    QPushButton* _genBtn;
    QPushButton* _spotBtn;
    QPushButton* _imgBtn;
    QWidget* _displayWidget;
    QVBoxLayout* verticalLayout_4;
    ReflectionContainerWidget* _reflectionContainerWidget;
    QVBoxLayout* verticalLayout_11;
    QStackedWidget* _stackWidget;

    void setupUi(QWidget* host);
    // Works on widgets that setupUi() makes, so it can only be called after it.
    void retranslateUi(QWidget* host);
};

}

// The page of the display patch-set step: the patch-set size with the count
// of default patches, the spot-colour and image patches, and four patch
// pages (all, default, spot colours, image).
class DisplayPatchSetView : public QWidget
{
    Q_OBJECT
public:
    // The spot-colour data go to the spot-colour page's model; null serves.
    DisplayPatchSetView(QObject* model, CxfWrapper* spotColorData, QWidget* parent = nullptr);
    ~DisplayPatchSetView() override;

    void updatePatchCounts();
    void refreshPages();
    void storePagePatches();
    bool loadPatchSetFile(const QString& path);

    // Hands out the stored form itself, not a copy, so the reference is valid only as long as the
    // view lives.
    Ui::DisplayPatchSetForm& form() { return m_ui; }
    DisplayPatchSetModel* model() const { return m_model; }
    // This and the getters below return null until the matching member is set, as those members
    // start as nullptr.
    BasePatchSetModel* allPatchesModel() const { return m_allModel; }
    BasePatchSetModel* defaultPatchesModel() const { return m_defaultModel; }
    ImagePatchSetModel* imageModel() const { return m_imageModel; }
    SpotColorPatchSetModel* spotColorModel() const { return m_spotModel; }
    ImagePatchSetView* imageView() const { return m_imageView; }
    SpotColorPatchSetView* spotColorView() const { return m_spotView; }

signals:
    // Signals have no hand-written body; moc generates it. A queued connection needs the enum
    // argument types registered with Qt's meta-type system.
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgRebuildAssetView(eWorkflowType type);
    void sgAnimateUpdate(eWorkflowStep step);
    void sgUpdateMetaInfo(QString info);
    void sgEnableSaveButton(bool isEnabled);

public slots:
    void onWorkflowDropped();
    void onDisplayPatchSetDropped(QString filePath);
    void onIccProfileDropped(QString profilePath);
    void onLoadInDisplayPatchSetPage(QString filePath);
    void onDisplayMeasurementsUpdated(QString titleString);
    void onSetPageTitle(QString title);
    void onWorkflowChanged(eWorkflowType workflow, bool initData);
    void onImportButtonPressed(eWorkflowStep workflowStep);
    void onSaveButtonPressed(eWorkflowStep workflowStep);
    void onIterativePatchesLoaded();
    void onIterativePatchesChanged();

protected:
    // Qt calls this each time the page becomes visible, not just once, so work done here has to
    // bear repetition.
    void showEvent(QShowEvent* event) override;

private slots:
    // The names of these slots have the form on_, object name, signal name that Qt's connection by
    // name looks for, so renaming a widget object or a slot would break such a match. The bool is
    // the button's checked state after the click, whatever the parameter is called.
    void on__allBtn_clicked(bool clicked);
    void on__genBtn_clicked(bool clicked);
    void on__spotBtn_clicked(bool clicked);
    void on__imgBtn_clicked(bool clicked);
    void on_defaultPatchesBtn_clicked(bool checked);
    // The QString parameter selects the form of the signal that carries the entry's text, not the
    // one with its index.
    void on__defaultOptimizationPatchesComboBox_activated(QString text);

private:
    void refreshAfterLoading();
    void showPage(QPushButton* button, int page, bool clicked, GenericPatchSetView* refreshed);
    // An initializer_list does not own its elements, so the types are to be read during the call
    // and not kept.
    Quvx::PatchList_t joined(std::initializer_list<int> types) const;
    eWorkflowType workflowType() const;

    Ui::DisplayPatchSetForm m_ui;
    // This pointer and the next have no default value, unlike the ones below, so a constructor has
    // to set both.
    DisplayPatchSetModel* m_model;
    CxfWrapper* m_spotColorData;
    bool m_refreshing = false;
    BasePatchSetModel* m_allModel = nullptr;
    GenericPatchSetView* m_allView = nullptr;
    BasePatchSetModel* m_defaultModel = nullptr;
    GenericPatchSetView* m_defaultView = nullptr;
    ImagePatchSetModel* m_imageModel = nullptr;
    ImagePatchSetView* m_imageView = nullptr;
    SpotColorPatchSetModel* m_spotModel = nullptr;
    SpotColorPatchSetView* m_spotView = nullptr;
};
