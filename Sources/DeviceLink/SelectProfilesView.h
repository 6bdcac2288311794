#pragma once

#include "ColorValueTypes.h"
#include "Patch.h"
#include "SelectProfilesForm.h"
#include "WorkflowTypes.h"

#include <QWidget>

#include <functional>

class GamutDescription;
class LinkProfileWorkflow;
class QStackedWidget;
class TestChartInfo;

// The source (step 45) or destination (step 44) profile page of the
// device-link workflow. The profile, its data, the chosen condition and
// smoothing and both sides' gamuts live in the current LinkProfileWorkflow;
// the page shows them, loads dropped or chosen profiles and draws both
// gamuts together.
class SelectProfilesView : public QWidget
{
    Q_OBJECT
public:
    explicit SelectProfilesView(bool isSource, QWidget* parent = nullptr);

    // How a page finds its counterpart (index 0 source, 1 destination); the
    // main window registers its two pages.
    using PageLookup = std::function<SelectProfilesView*(int index)>;
    static void setPageLookup(PageLookup lookup);

    int side() const { return m_side; }
    eWorkflowStep step() const { return m_step; }
    // The two data sets' names in the calibration-mismatch text, in lower case.
    void setMeasurementDataName(const QString& name);
    void setReferenceDataName(const QString& name);

    SelectProfilesForm& form() { return m_form; }
    QStackedWidget* profileViewStackedWidget() const { return m_form.profileViewStackedWidget; }
    QWidget* profilePromptPage() const { return m_form.profilePromptPage; }
    QWidget* optionsPage() const { return m_form.optionsPage; }
    bool isGamutCurrent() const { return m_gamutCurrent; }

    // Sends the side's profile to the gamut view once per profile and condition.
    void updateGamutGraph();
    // Refills the other page's gamut list; redraws it when its step is current.
    void updateOtherPageGamut();

public slots:
    void onProfileDropped(QString profilePath);
    void onImportButtonPressed(eWorkflowStep step);
    void onLaunchImportDialog();
    void onIlluminationChanged(eIlluminationMode mode);
    void on_measurementsButton_clicked(bool checked);
    void on_printerButton_clicked(bool checked);
    void on_paperButton_clicked(bool checked);
    void on_btnSmoothing_clicked(bool checked);
    void onUpdateCalibration();
    void onUpdateView();
    void on_cbSmoothingType_activated();
    void on__btnShowSource_toggled(bool checked);
    void on__btnShowDestination_toggled(bool checked);

signals:
    void sgUpdateGamutGraph(QString profileName, Quvx::PatchList_t patches, bool hasMeasuredColor, bool updateSource,
                            GamutDescription** sourceGamut, GamutDescription** destinationGamut, bool showSource,
                            bool showDestination);
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgAnimateUpdate(eWorkflowStep step);
    void sgUpdateMetaInfoSource(QString text);
    void sgUpdateMetaInfoDestination(QString text);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showLoaded(LinkProfileWorkflow& workflow, TestChartInfo& chart);
    void showEmpty();
    void emitMetaInfo(const QString& text);
    bool emitColorSpaceName(LinkProfileWorkflow& workflow);
    void refreshGamutList(LinkProfileWorkflow& workflow);
    // The workflow owns the solids the view lists: the view forgets them when it goes.
    void followGamutOwner(LinkProfileWorkflow& workflow);
    void forgetGamuts();
    void enableGamutButtons(LinkProfileWorkflow& workflow);
    void showGamutChanged();

    int m_side;
    eWorkflowStep m_step;
    bool m_gamutCurrent = false;
    SelectProfilesForm m_form;
};
