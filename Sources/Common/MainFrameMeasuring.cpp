// The main window's full-screen measuring: the display device factory and
// the one page stack that the display, QA and uniformity measurement steps
// start.
#include "MainFrame.h"

#include "AssetTreeView.h"
#include "AssetView.h"
#include "DisplayDeviceFactory.h"
#include "DisplayMeasurementModel.h"
#include "DisplayMeasurementView.h"
#include "DisplayModelFactory.h"
#include "DisplayPatchSetView.h"
#include "DisplayProfileOptionsView.h"
#include "DisplayProfileSettingsView.h"
#include "DisplayQAMeasurementView.h"
#include "DisplayUniformityMeasurementModel.h"
#include "DisplayUniformityMeasurementView.h"
#include "FullScreenStackedWidget.h"
#include "WorkflowButton.h"
#include "WorkflowView.h"

#include <QPushButton>

// Creates the display device factory and the full-screen stack, builds the measurement page on
// them and deletes both in reverse order. createDisplayMeasuring uses the display model factory
// without a test, so that factory must exist, and it has to run before
// buildDisplayMeasurementPage, which makes nothing without a stack. Once linked, the measurement
// model sends its readings to the patch-set page and its title to the patch-set, options and
// settings pages. Its running signal sets the mark for unsaved readings, and the page's asset
// signal clears it.
void MainFrame::createDisplayMeasuring()
{
    m_displayDeviceFactory = new DisplayDeviceFactory(m_displayModelFactory);
    m_fullScreenStack = new FullScreenStackedWidget(m_displayModelFactory->optionsRecord(), m_displayDeviceFactory);
    m_fullScreenStack->setUniformityOptions(m_displayModelFactory->uniformityRecord());
}

// The order matters: pages are hidden first, then the stack goes, then the factory. Nulling both
// pointers makes a repeated delete harmless and lets the builders that test m_fullScreenStack see
// that it is gone.
void MainFrame::deleteDisplayMeasuring()
{
    // A window closed on a measurement step still shows that page: the pages
    // that hold the stack let go of it while the stack is there.
    const QList<QWidget*> stackPages{m_displayMeasurementView, m_displayQAMeasurementView,
                                     m_displayUniformityMeasurementView};
    // A page that was not built leaves a null entry in the list, hence the test.
    for (QWidget* page : stackPages)
        if (page)
            page->hide();
    // The stack was constructed with the device factory, so it is deleted while that factory still
    // exists.
    delete m_fullScreenStack;
    m_fullScreenStack = nullptr;
    delete m_displayDeviceFactory;
    m_displayDeviceFactory = nullptr;
}

// One page serves the display and the projector measurement steps; the
// step area owns it, the window owns its model.
void MainFrame::buildDisplayMeasurementPage()
{
    // Returning here leaves the measurement steps without a page from this function, and
    // connectDisplayMeasurementAssets then has nothing to link.
    if (!m_displayModelFactory || !m_fullScreenStack)
        return;
    m_displayMeasurementModel = m_displayModelFactory->displayMeasurementModel();
    m_displayMeasurementModel->setParent(this);
    m_displayMeasurementView = new DisplayMeasurementView(m_displayMeasurementModel, m_fullScreenStack, m_stepArea);
    DisplayUniformityMeasurementModel* uniformity = nullptr;
    if (m_displayModelFactory->uniformityRecord()) {
        uniformity = m_displayModelFactory->displayUniformityMeasurementModel();
        uniformity->setParent(this);
    }
    // The uniformity argument is null when the factory has no uniformity record, so
    // setMainWindowModels has to cope with that.
    m_displayMeasurementView->setMainWindowModels(uniformity, m_displayModelFactory->displayMeasureTestPatchesModel());
    setStepPage(eWorkflowStep::DisplayMeasurement, m_displayMeasurementView);
    setStepPage(eWorkflowStep::ProjectorMeasurement, m_displayMeasurementView);

    DisplayMeasurementView* view = m_displayMeasurementView;
    connect(this, &MainFrame::sgImportButtonPressed, view, &DisplayMeasurementView::onImportButtonPressed);
    connect(this, &MainFrame::sgSaveButtonPressed, view, &DisplayMeasurementView::onSaveButtonPressed);
    connect(view, &DisplayMeasurementView::sgWorkflowStepSetGreen, m_workflowView, &WorkflowView::onWorkflowStepSetGreen);
    // This goes out as the window's own signal and so does not need m_assetView; the link that
    // does need it is made in connectDisplayMeasurementAssets.
    connect(view, &DisplayMeasurementView::sgRebuildAssetView, this, &MainFrame::sgRebuildAssetView);
    connect(view, &DisplayMeasurementView::sgEnableSaveButton, m_saveButton, &QPushButton::setEnabled);

    DisplayMeasurementModel* model = m_displayMeasurementModel;
    // The patch-set, options and settings pages are linked only if they exist by now, so they have
    // to be built before this page. One built later would miss the title, and the patch-set page
    // also the readings.
    if (m_displayPatchSetView) {
        connect(model, &DisplayMeasurementModel::sgDisplayMeasurementsUpdated, m_displayPatchSetView,
                &DisplayPatchSetView::onDisplayMeasurementsUpdated);
        connect(model, &DisplayMeasurementModel::sgUpdateIndependentTitleString, m_displayPatchSetView,
                &DisplayPatchSetView::onSetPageTitle);
    }
    if (m_displayProfileOptionsView)
        connect(model, &DisplayMeasurementModel::sgUpdateIndependentTitleString, m_displayProfileOptionsView,
                &DisplayProfileOptionsView::onSetDisplaySettingsTitleString);
    if (m_displayProfileSettingsView)
        connect(model, &DisplayMeasurementModel::sgUpdateIndependentTitleString, m_displayProfileSettingsView,
                &DisplayProfileSettingsView::onSetDisplayProfileSettingsTitleString);
    connect(model, &DisplayMeasurementModel::sgAnimateUpdate, m_workflowView, &WorkflowView::onAnimateUpdate);
    // A run's readings count as unsaved until a measurement file, a workflow
    // document or a profile holds them.
    connect(model, &DisplayMeasurementModel::sgMeasurementRunning, this, [this](bool running) {
        // True at the start sets both flags; false at the end clears only m_displayMeasuring. The
        // readings thus stay marked after the run, even if it was stopped halfway.
        m_displayMeasuring = running;
        if (running)
            m_unsavedDisplayMeasurements = true;
    });
    connect(view, &DisplayMeasurementView::sgRebuildAssetView, this, [this] { m_unsavedDisplayMeasurements = false; });

    // Files dropped on the bar's measurement and patch-set buttons.
    connect(m_workflowView->displayPatchesMeasurementButton(), &WorkflowButton::sgDisplayMeasurementsDropped, view,
            &DisplayMeasurementView::onDisplayMeasurementsDropped);
    connect(m_workflowView->displayPatchesMeasurementButton(), &WorkflowButton::sgIccProfileDropped, view,
            &DisplayMeasurementView::onIccProfileDropped);
    // A patch set dropped on the patch-set button is linked here to the measurement page, although
    // the button belongs to another step.
    connect(m_workflowView->displayPatchSetButton(), &WorkflowButton::sgPatchSetDropped, view,
            &DisplayMeasurementView::onDisplayPatchSetDropped);
}

// Needs the measurement page and the asset view, so it has to be called after both are made;
// called earlier, it links nothing.
void MainFrame::connectDisplayMeasurementAssets()
{
    if (!m_displayMeasurementView || !m_assetView)
        return;
    connect(m_assetView->assetTreeView(), &AssetTreeView::sgLoadInDisplayMeasurementPage, m_displayMeasurementView,
            &DisplayMeasurementView::onLoadInDisplayMeasurementPage);
}
