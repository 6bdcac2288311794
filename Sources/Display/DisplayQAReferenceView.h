/*
 * Declares the page on which a display and its reference are chosen, together with the plain
 * holder of widget pointers that the page is laid out with. The view keeps that holder by value
 * and stands between one shared reference model and four pairs of patch set model and view:
 * standard, spot, image and custom. User choices and model changes come in through slots, and
 * effects on the rest of the workflow go out as signals that name a workflow step or type.
 */
#pragma once

#include "DisplayInfo.h"
#include "Patch.h"
#include "WorkflowTypes.h"

#include <QWidget>

// Only pointers to these types appear below, so forward declarations are enough here. A source
// file that calls into one of them has to include its header.
class BasePatchSetModel;
class CustomPatchSetModel;
class CustomPatchSetView;
class CxfWrapper;
class DisplayQAReferenceModel;
class DisplayStandardPatchSetModel;
class GenericPatchSetView;
class ImagePatchSetModel;
class ImagePatchSetView;
class MultipleDisplaySelectorWidget;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class ReflectionContainerWidget;
class SpotColorPatchSetModel;
class SpotColorPatchSetView;

namespace Ui {

// The widget tree of the display QA reference page, in the shape of a generated form.
class DisplayQAReferenceForm
{
public:
    // Each pointer is null until it is assigned, so no widget may be reached through the form
    // before setupUi has run. The form has no destructor of its own and destroying it frees none
    // of the widgets.
    QHBoxLayout* horizontalLayout = nullptr;
    QWidget* controlWidget = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QHBoxLayout* horizontalLayout_15 = nullptr;
    QLabel* lblQAReferenceIcon = nullptr;
    QLabel* displayQAReferenceTitleLabel = nullptr;
    QFrame* line_4 = nullptr;
    MultipleDisplaySelectorWidget* multipleDisplayWidget = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QLabel* lblMeasurementCondition_5 = nullptr;
    QLabel* displayProfileLabel = nullptr;
    QWidget* measurementInstrumentWidget = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QWidget* _patchSetTypeWidget = nullptr;
    QHBoxLayout* horizontalLayout_6 = nullptr;
    QLabel* _lblPatchSetType = nullptr;
    QComboBox* _patchSetTypeComboBox = nullptr;
    QWidget* _standardWidget = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QWidget* IndustryStandardWidget = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QLabel* lblStandard = nullptr;
    QComboBox* _standardComboBox = nullptr;
    QWidget* ReferencesWidget = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;
    QLabel* _lblReferences = nullptr;
    QComboBox* _referencesComboBox = nullptr;
    QFrame* line = nullptr;
    QWidget* _colorChartWidget = nullptr;
    QVBoxLayout* verticalLayout_5 = nullptr;
    QWidget* _displayWidget = nullptr;
    QVBoxLayout* verticalLayout_6 = nullptr;
    ReflectionContainerWidget* _reflectionContainerWidget = nullptr;
    QVBoxLayout* verticalLayout_11 = nullptr;
    QStackedWidget* _stackWidget = nullptr;

    void setupUi(QWidget* host);
    void retranslateUi(QWidget* host);
};

}

// The first page of the display QA and projector QA workflows: the display
// under test, its active profile and the reference (a standard chart with
// its printing condition, spot colours, picture colours or a measurement
// file), handed to the QA reference model as soon as it changes.
class DisplayQAReferenceView : public QWidget
{
    Q_OBJECT
public:
    DisplayQAReferenceView(DisplayQAReferenceModel* model, CxfWrapper* cxfWrapper, QWidget* parent = nullptr);
    ~DisplayQAReferenceView() override;

    // Hands out the view's own form and not a copy, so callers can change live widgets, and the
    // reference must not outlive the view.
    Ui::DisplayQAReferenceForm& form() { return m_ui; }
    DisplayStandardPatchSetModel* standardModel() const { return m_standardModel; }
    SpotColorPatchSetModel* spotModel() const { return m_spotModel; }
    ImagePatchSetModel* imageModel() const { return m_imageModel; }
    CustomPatchSetModel* customModel() const { return m_customModel; }
    int standardIndex() const { return m_standardIndex; }
    QString referenceFileName() const { return m_referenceFileName; }

signals:
    void sgReferenceFileSelected(QString fileName);
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgRebuildAssetView(eWorkflowType workflow);
    void sgAnimateUpdate(eWorkflowStep step);
    void sgUpdateMetaInfo(QString text);

public slots:
    void onMeasurementDropped(QString fullfilePath);
    void onSaveButtonPressed(eWorkflowStep workflowStep);
    void onImportButtonPressed(eWorkflowStep workflowStep);

private slots:
    // The doubled underscore comes from Qt's on_object_signal pattern meeting an object name that
    // itself starts with an underscore. Where slots are connected by name, renaming only one side
    // still compiles but loses the connection.
    void on__patchSetTypeComboBox_currentIndexChanged(int patchSetType);
    void on__standardComboBox_activated(int index);
    void loadStandardFile();
    // Takes the item's text where the standard combo box slot takes an index. With connection by
    // name, the parameter type decides which overload of activated is matched.
    void on__referencesComboBox_activated(QString fileName);
    void loadReferenceFile();
    void onUpdateView(bool canQA);
    void on_multipleDisplayWidget_displaySelected(DisplayInfo di);
    void onWorkflowChanged(eWorkflowType workflow);
    // The list arrives by non-const reference, so a handler works on the sender's own list and can
    // change it. That calls for a direct connection, as a queued one would have to copy the
    // argument.
    void onPatchesChanged(QString patchSetName, Quvx::PatchList_t& patches);
    void onReferencePatchesUpdated();
    void onSpotPatchesChanged();
    void onImagePatchesChanged();

protected:
    // Qt calls this each time the page is shown, not just the first time, so the work done here
    // has to bear repeating.
    void showEvent(QShowEvent* event) override;

private:
    void markMeasurementStepsUndone();
    // The source's patches get their L*a*b* targets (and spectra when asked)
    // as M2 measurements, then become the reference.
    void takeOverTargetsAsMeasurements(BasePatchSetModel* source, bool withSpectrum);
    void waitWhile(eWorkflowStep first, eWorkflowStep second);
    void endWait();

    Ui::DisplayQAReferenceForm m_ui;
    // These two have no default value, unlike the pointers below, so the constructor must set
    // them.
    DisplayQAReferenceModel* m_model;
    CxfWrapper* m_cxfWrapper;

    // Null until assigned; standardModel(), spotModel(), imageModel() and customModel() return the
    // pointers just as they stand.
    DisplayStandardPatchSetModel* m_standardModel = nullptr;
    GenericPatchSetView* m_standardView = nullptr;
    SpotColorPatchSetModel* m_spotModel = nullptr;
    SpotColorPatchSetView* m_spotView = nullptr;
    ImagePatchSetModel* m_imageModel = nullptr;
    ImagePatchSetView* m_imageView = nullptr;
    CustomPatchSetModel* m_customModel = nullptr;
    CustomPatchSetView* m_customView = nullptr;

    int m_standardIndex = 4;
    QString m_referenceFileName;
    bool m_waiting = false;
};
