/*
 * Declares the spot-patch page in two parts: a form class that creates the widgets and a view that
 * holds it and connects it to the model. Input slots lead to the model, and onUpdateView brings
 * its changes back to the screen.
 */
#pragma once

#include "BasePatchSetView.h"

#include <Quartzel.h>

class ColorChartView;
class DropAreaWidget;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class SpotColorPatchSetModel;

namespace Ui {

// The widget tree of the spot-colour patch-set page, in the shape of a generated form.
class SpotColorPatchSetForm
{
public:
    // None of these pointers has a value until setupUi has run, so retranslateUi must not be
    // called before it.
    QVBoxLayout* verticalLayout;
    DropAreaWidget* _spotDropAreaWidget;
    QVBoxLayout* verticalLayout_19;
    QStackedWidget* _spotStackWidget;
    QWidget* _spotDropHint;
    QVBoxLayout* verticalLayout_12;
    QLabel* label;
    QHBoxLayout* horizontalLayout_22;
    QLabel* spotDropHintLbl;
    QWidget* _spotDropDisplay;
    QVBoxLayout* verticalLayout_16;
    ColorChartView* _spotPatchView;
    QHBoxLayout* spotHorzBtnLayout;
    QPushButton* _loadSpotBtn;
    QPushButton* _removeSpotBtn;

    void setupUi(QWidget* host);
    void retranslateUi(QWidget* host);
};

}

// The page of a spot-colour patch set: a drop area for colours and CxF
// files, and the spot patches held.
class SpotColorPatchSetView : public BasePatchSetView
{
    Q_OBJECT
public:
    SpotColorPatchSetView(BasePatchSetModel* model, QWidget* parent);
    ~SpotColorPatchSetView() override;

    Quvx::PatchList_t* patches() override;
    void loadSpotFile(const QString& path);
    Ui::SpotColorPatchSetForm& form() { return m_ui; }

public slots:
    void onUpdateView() override;

protected slots:
    void resizeView() override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    // Connected by name in setupUi, so each name must match a widget's object name and signal.
    void on__spotDropAreaWidget_filesDropped(QStringList& flist);
    void on__spotDropAreaWidget_colorsDropped(QuvColorVec_t& clist);
    void on__loadSpotBtn_clicked(bool clicked);
    void on__removeSpotBtn_clicked(bool clicked);

private:
    void notifyViewPatchesChanged();

    Ui::SpotColorPatchSetForm m_ui;
    // Not owned; it has to outlive the view's use of it.
    SpotColorPatchSetModel* m_model;
    QGraphicsScene* m_patchScene = nullptr;
    // Must match the order in which setupUi adds pages to the stack.
    int m_hintPage = 0;
    int m_displayPage = 1;
    QString m_lastCxfFolder;
};
