/*
 * Builds the main window over the display records and walks its display, projector and QA
 * workflows, checking that pages, models, stored settings and the step bar act together. Unlike
 * the asset tests, each test here makes a window of its own, together with the records it works
 * on. What outlives a window are singletons such as WorkflowSettings and DisplaySelector, and the
 * stored native settings, so tests that write stored keys remove them again. Several tests emit a
 * page's or model's signal by hand and check the far end, which tests the connections made by the
 * window without a measuring device.
 */
#include "AppLayout.h"
#include "AssetTreeView.h"
#include "ArdleStyleSliderWidget.h"
#include "AssetView.h"
#include "CxfWrapper.h"
#include "DataAnalysisView.h"
#include "DeviceSettingsFile.h"
#include "DisplayDeviceFactory.h"
#include "DisplayIccProfileModel.h"
#include "DisplayIccProfileView.h"
#include "DisplayMeasureQAPatchesModel.h"
#include "DisplayMeasurementModel.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayModelFactory.h"
#include "DisplayPatchSetView.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileOptionsModel.h"
#include "DisplayProfileOptionsForm.h"
#include "DisplayProfileOptionsView.h"
#include "DisplayProfileSettingsView.h"
#include "DisplayQAMeasurementModel.h"
#include "DisplayQAMeasurementView.h"
#include "DisplayQAReferenceInfo.h"
#include "DisplayQAReferenceModel.h"
#include "DisplayQAReferenceView.h"
#include "DisplayQATrendsView.h"
#include "DisplayUniformityInfo.h"
#include "DisplayUniformityMeasurementView.h"
#include "DisplayUniformityResultsView.h"
#include "DisplayUniformitySelectView.h"
#include "DisplaySelector.h"
#include "DropEvents.h"
#include "EditionFacts.h"
#include "FullScreenStackedWidget.h"
#include "IccFixtures.h"
#include "LabColorValue.h"
#include "LandingPage.h"
#include "LogText.h"
#include "MainFrame.h"
#include "ModelFactory.h"
#include "ModalAnswer.h"
#include "QuitDisplayHandler.h"
#include "DisplayMeasurementView.h"
#include "SlidingStackedWidget.h"
#include "StartUp.h"
#include "StringsFactory.h"
#include "StepArea.h"
#include "TestChartWrapper.h"
#include "TestEnvironment.h"
#include "WorkFlow.h"
#include "WorkflowButton.h"
#include "WidgetInput.h"
#include "WorkflowMenu.h"
#include "WorkflowModel.h"
#include "WorkflowView.h"
#include "WorkflowSelector.h"
#include "WorkflowSettings.h"

#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

// The workflow started from the landing page's menu, as a user starts it;
// what went wrong in failure.
bool startWorkflow(MainFrame& frame, eWorkflowType type, QString& failure)
{
    // Workflows are chosen from the landing page, so the window goes back there first. This also
    // lets a test call the function while another workflow is still open.
    if (!PalimorTest::backToLandingPage(&frame)) {
        failure = QStringLiteral("the landing page did not show");
        return false;
    }
    return PalimorTest::chooseWorkflow(&frame, type, -1, failure);
}

// The window at the size of the walks, shown.
bool showFrame(MainFrame& frame)
{
    frame.resize(1200, 900);
    frame.show();
    // False when the window does not appear within QTest's waiting time; the caller has to check
    // it.
    return QTest::qWaitForWindowExposed(&frame);
}

// One monitor of the edition's models as the only display.
void useEditionMonitor()
{
    DisplayInfo monitor;
    monitor.name = QStringLiteral("TG1640");
    monitor.displayId = 0;
    // Replaces the whole list in a singleton. It stays in force after the window is gone, until
    // another test sets a new list.
    DisplaySelector::getInstance()->setDisplays({monitor});
}

// The display records and the main window over them.
struct DisplayMainFrame
{
    // The order of the members matters: the factory keeps pointers to the records and the window
    // uses the factory. Members are built from top to bottom and destroyed from bottom to top, so
    // the window goes first and the records last.
    DisplayProfileOptionsInfo options;
    DisplayMeasurementInfo store;
    // The two null pointers are the QA reference and uniformity records, which this smaller set-up
    // goes without.
    DisplayModelFactory factory{&options, &store, nullptr, nullptr};
    MainFrame frame{nullptr, &factory};
};

// The main window with every display record, as the program makes it.
struct QAMainFrame
{
    DisplayProfileOptionsInfo options;
    DisplayMeasurementInfo store;
    DisplayQAReferenceInfo qaReference;
    DisplayUniformityInfo uniformity;
    // The four records are passed in the order that the factory expects. The factory has to stay
    // below the records and above the window, for the same reason as in DisplayMainFrame.
    DisplayModelFactory factory{&options, &store, &qaReference, &uniformity};
    MainFrame frame{nullptr, &factory};
};

// The main window's display workflow documents and setting steps over the
// display records, as the program builds them at start-up.
class tst_MainFrameDisplayDocuments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The documents of an ordinary display: no monitor of the edition's.
        QVERIFY(PalimorTest::writeDeviceSettings(QJsonObject{{"monitors", QJsonArray()}}));
        StartUp::applyEditionNames();
        StringsFactory::getInstance()->init(); // as at start-up
        // The colour engine's built-in profiles of the staged application.
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
        // Windows are made and closed one after another here; closing the last one must not ask
        // the application to quit between tests.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    // A display workflow saved with the navigator's button and dropped on the
    // window inside a printer workflow brings back its workflow, its settings
    // and its saved step.
    void displayDocumentSavesAndLoads()
    {
        QTemporaryDir dir;
        DisplayMainFrame display;
        DisplayProfileOptionsInfo& options = display.options;
        MainFrame& frame = display.frame;
        QVERIFY(frame.displayWorkflowModel());
        frame.resize(1200, 900);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // The space and the umlaut have to survive both the file dialog and the URL of the drop,
        // and they come back in the name of the options.
        const QString path = dir.filePath(QStringLiteral("Studio Ü.dwxf"));
        // Lives for the whole test, so it answers the save dialog and collects any message that
        // comes up later; those texts are printed when saving or loading fails.
        ModalAnswer answer;
        answer.onDialog = [path](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                files->selectFile(path);
        };

        // Receives the reason when a workflow cannot be chosen, and serves as the message of the
        // check.
        QString chosen;
        QVERIFY2(PalimorTest::chooseWorkflow(&frame, eWorkflowType::DisplayProfile, -1, chosen), qPrintable(chosen));
        DisplayProfileOptionsView* page = frame.displayProfileOptionsView();
        QVERIFY(PalimorTest::stepShown(&frame, page));
        // A gamma value of its own goes with the custom tone curve (the
        // slider carries single precision).
        PalimorTest::typeValue(page->form().gammaAsl, QStringLiteral("2.4"));
        QCOMPARE(options.gammaType(), 1);
        // Compared as float: the slider hands over 2.4f, which widened to double is not equal to
        // the double 2.4.
        QCOMPARE(float(options.gammaValue()), 2.4f);
        QSignalSpy saved(frame.workflowModel(), &WorkflowModel::sgWorkflowSaved);
        // The dialog is answered inside the click, so the spy already holds its one signal when
        // click returns.
        frame.saveWorkflowButton()->click();
        QCOMPARE(saved.count(), 1);
        QVERIFY2(saved.first().first().toBool(), qPrintable(answer.seen.join(QLatin1Char('|'))));
        QVERIFY(QFileInfo::exists(path));

        // Moves the value away from the saved 2.4; without this the check after loading would pass
        // even if nothing had been read.
        PalimorTest::typeValue(page->form().gammaAsl, QStringLiteral("1.8"));
        QCOMPARE(float(options.gammaValue()), 1.8f);
        QVERIFY(PalimorTest::backToLandingPage(&frame));
        // The file is dropped while a printer workflow is open, so loading it also has to switch
        // the workflow.
        QVERIFY2(PalimorTest::chooseWorkflow(&frame, eWorkflowType::PrinterProfilePro, 1, chosen), qPrintable(chosen));
        QSignalSpy loaded(frame.workflowModel(), &WorkflowModel::sgWorkflowLoaded);
        // The drop is handled before the call returns, which is why the signal can be counted at
        // once.
        PalimorTest::dropUrl(&frame, QUrl::fromLocalFile(path).toString());
        QCOMPARE(loaded.count(), 1);
        QVERIFY2(loaded.first().first().toBool(), qPrintable(answer.seen.join(QLatin1Char('|'))));
        QCOMPARE(WorkflowModel::getWorkflowType(), static_cast<int>(eWorkflowType::DisplayProfile));
        QCOMPARE(float(options.gammaValue()), 2.4f);
        // The name comes from the file: "Studio Ü.dwxf" without its extension.
        QCOMPARE(options.name(), QStringLiteral("Studio Ü"));
        QString shown;
        // The saved step was the settings page, so that page must be on show again and not just
        // its values be restored.
        QVERIFY2(PalimorTest::stepShown(&frame, page, &shown), qPrintable(shown));
        QCOMPARE(page->form().gammaAsl->data(), 2.4f);
        QVERIFY(PalimorTest::backToLandingPage(&frame));
    }

    // On an edition monitor a new display workflow's settings page starts
    // from the stored white point and tone curve (not those of the colour
    // space the primaries editor remembers), also after other display
    // workflows in the same window.
    void newDisplayWorkflowStartsAtTheStoredWhitePoint()
    {
        EditionFacts* edition = EditionFacts::instance();
        // The same organisation and application names as the program's own settings, so the values
        // written here are the ones that the window reads.
        QSettings native(edition->organizationName(), edition->applicationName());
        native.setValue("White Point Index", 1);
        native.setValue("DisplayGammaType", 1);
        native.setValue("DisplayGammaValue", 2.4);
        // An edition monitor: its colour-space choice runs the hardware calibration's rules.
        useEditionMonitor();
        // Made after the stored values and the monitor are in place, so that the window finds them
        // from the start.
        QAMainFrame display;
        MainFrame& frame = display.frame;
        frame.resize(1200, 900);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        ModalAnswer answer;
        // A display run, a uniformity run and another display run in one window. The run in the
        // middle may not change where the third one starts.
        for (eWorkflowType type : {eWorkflowType::DisplayProfile, eWorkflowType::DisplayUniformity,
                                   eWorkflowType::DisplayProfile}) {
            QString failure;
            QVERIFY2(startWorkflow(frame, type, failure), qPrintable(failure));
            // The uniformity workflow has no settings page to look at; it is started just for what
            // it might leave behind.
            if (type != eWorkflowType::DisplayProfile)
                continue;
            DisplayProfileOptionsView* page = frame.displayProfileOptionsView();
            QVERIFY(PalimorTest::stepShown(&frame, page));
            // The stored index 1 must reach both the record and the page, where it reads as D55.
            // The gamma is checked in the same two places.
            QCOMPARE(display.options.whitePointIlluminant(), 1);
            QCOMPARE(page->form().whitePointComboBox->currentText(), QStringLiteral("CIE Illuminant D55"));
            QCOMPARE(display.options.gammaType(), 1);
            QCOMPARE(page->form().gammaAsl->data(), 2.4f);
        }
        QVERIFY(PalimorTest::backToLandingPage(&frame));
        // The keys would otherwise be found by later tests and by the next run of this program.
        for (const char* key : {"White Point Index", "DisplayGammaType", "DisplayGammaValue"})
            native.remove(key);
        // Takes the edition monitor away again, since the display list is shared by the whole
        // process.
        DisplaySelector::getInstance()->setDisplays({});
    }

    // The white point and tone curve chosen on the settings page are where
    // the next display profiling run in the same window starts; D50 is not
    // remembered, the run before's choice or D65 stays.
    void nextRunStartsAtTheChosenTarget_data()
    {
        // The columns give the workflow, the target chosen in the first run, and the white point
        // and gamma that the second run has to start with.
        QTest::addColumn<eWorkflowType>("type");
        QTest::addColumn<QString>("white");
        QTest::addColumn<QString>("gamma");
        QTest::addColumn<QString>("nextWhite");
        QTest::addColumn<float>("nextGamma");
        const eWorkflowType advanced = eWorkflowType::DisplayProfile;
        const eWorkflowType easy = eWorkflowType::DisplayProfileEasy;
        QTest::newRow("D55, 2.4") << advanced << "CIE Illuminant D55" << "2.4" << "CIE Illuminant D55" << 2.4f;
        QTest::newRow("D75, 1.8") << advanced << "CIE Illuminant D75" << "1.8" << "CIE Illuminant D75" << 1.8f;
        // The stored keys are cleared before each row, so there is no earlier choice to fall back
        // on and the run after D50 starts at D65.
        QTest::newRow("D50, 2.2") << advanced << "CIE Illuminant D50" << "2.2" << "CIE Illuminant D65" << 2.2f;
        // The easy workflow keeps its tone curve to itself.
        QTest::newRow("easy D55, 2.4") << easy << "CIE Illuminant D55" << "2.4" << "CIE Illuminant D55" << 2.2f;
    }
    void nextRunStartsAtTheChosenTarget()
    {
        QFETCH(eWorkflowType, type);
        QFETCH(QString, white);
        QFETCH(QString, gamma);
        QFETCH(QString, nextWhite);
        QFETCH(float, nextGamma);
        EditionFacts* edition = EditionFacts::instance();
        QSettings native(edition->organizationName(), edition->applicationName());
        const QStringList keys{QStringLiteral("White Point Index"), QStringLiteral("DisplayGammaType"),
                               QStringLiteral("DisplayGammaValue")};
        // Cleared before the window is made, so a row starts from the defaults and not from what
        // another row stored.
        for (const QString& key : keys)
            native.remove(key);
        // A failing check returns from the test at once; the guard removes the keys on that way
        // out too. It refers to keys and native, which were declared before it and so are still
        // there when it runs.
        auto forget = qScopeGuard([&] {
            for (const QString& key : keys)
                native.remove(key);
        });
        DisplayMainFrame display;
        MainFrame& frame = display.frame;
        frame.resize(1200, 900);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        ModalAnswer answer;
        // The easy workflow is the landing page's display button.
        const auto start = [&frame, type](QString& failure) {
            // The other workflows go through the landing page's menu, so the shared function does
            // for them.
            if (type != eWorkflowType::DisplayProfileEasy)
                return startWorkflow(frame, type, failure);
            // The display button sits on the landing page, so a second start has to leave the open
            // workflow first.
            if (!PalimorTest::backToLandingPage(&frame)) {
                failure = QStringLiteral("the landing page did not show");
                return false;
            }
            frame.landingPage()->displayButton()->click();
            // The click reports nothing back, so success is read from the current workflow type;
            // in this case failure stays as it was.
            return MainFrame::workflowType() == type;
        };
        QString failure;
        QVERIFY2(start(failure), qPrintable(failure));
        QVERIFY(PalimorTest::stepShown(&frame, frame.displayProfileOptionsView()));
        {
            DisplayProfileOptionsView* page = frame.displayProfileOptionsView();
            QVERIFY(PalimorTest::chooseTextFromList(page->form().whitePointComboBox, white));
            PalimorTest::typeValue(page->form().gammaAsl, gamma);
            // Makes sure that the choice has reached the page and the record before the restart.
            // Otherwise a wrong second start could not be told from a first choice that was never
            // taken.
            QCOMPARE(page->form().whitePointComboBox->currentText(), white);
            QCOMPARE(float(display.options.gammaValue()), gamma.toFloat());
        }
        // Same window, second run: the start goes back to the landing page and opens the workflow
        // anew.
        QVERIFY2(start(failure), qPrintable(failure));
        QVERIFY(PalimorTest::stepShown(&frame, frame.displayProfileOptionsView()));
        DisplayProfileOptionsView* page = frame.displayProfileOptionsView();
        QCOMPARE(page->form().whitePointComboBox->currentText(), nextWhite);
        // The white point must still be one of the listed illuminants, whichever entry was chosen.
        QCOMPARE(display.options.whitePointType(), int(DisplayProfileOptionsInfo::Illuminant));
        QCOMPARE(float(display.options.gammaValue()), nextGamma);
        QCOMPARE(page->form().gammaAsl->data(), nextGamma);
        // The type goes with the value: 2.2 is type 0 and another gamma is type 1. The easy row
        // chose 2.4 but starts again at 2.2, so it expects type 0.
        QCOMPARE(display.options.gammaType(), nextGamma == 2.2f ? 0 : 1);
        QVERIFY(PalimorTest::backToLandingPage(&frame));
    }

    // The display buttons start their workflows on the settings page; Next
    // walks the setting steps of the workflow's bar to the measurement.
    void settingStepsWalk()
    {
        // The guide of easy mode would lie over the bar, and this walk is about the plain one.
        WorkflowSettings::instance()->setUseEasyMode(false);
        useEditionMonitor();
        DisplayMainFrame display;
        MainFrame& frame = display.frame;
        frame.resize(1200, 900);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // Made before the first click and read at the very end: the three walks together may not
        // bring up a single dialog.
        ModalAnswer answer;

        frame.landingPage()->displayButton()->click();
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::DisplayProfileEasy);
        QCOMPARE(frame.workflowModel()->getWorkflowStep(), eWorkflowStep::DisplayProfileOptions);
        QVERIFY(PalimorTest::stepShown(&frame, frame.displayProfileOptionsView()));
        // The name comes from the monitor set above, so the record has picked up the one connected
        // display.
        QCOMPARE(display.options.displayName(), QStringLiteral("TG1640"));
        // The easy workflow has a single setting step: Next leads from the options straight to the
        // measurement.
        frame.nextButton()->click();
        QCOMPARE(frame.workflowModel()->getWorkflowStep(), eWorkflowStep::DisplayMeasurement);
        QVERIFY(PalimorTest::stepShown(&frame, frame.displayMeasurementView()));
        QCOMPARE(frame.displayMeasurementView()->form().displayMeasurementTitleLabel->text(),
                 QStringLiteral("Measure color patches"));

        QVERIFY(PalimorTest::backToLandingPage(&frame));
        frame.landingPage()->selectorButton()->click();
        frame.workflowSelector()->entryButton(eWorkflowType::DisplayProfile)->click();
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::DisplayProfile);
        QVERIFY(PalimorTest::stepShown(&frame, frame.displayProfileOptionsView()));
        // The full workflow puts two more pages in between: options, settings, patch set,
        // measurement. Model and page are both checked, since the step could change without its
        // page following.
        frame.nextButton()->click();
        QCOMPARE(frame.workflowModel()->getWorkflowStep(), eWorkflowStep::DisplayProfileSettings);
        QVERIFY(PalimorTest::stepShown(&frame, frame.displayProfileSettingsView()));
        frame.nextButton()->click();
        QCOMPARE(frame.workflowModel()->getWorkflowStep(), eWorkflowStep::monitorpatchset);
        QVERIFY(PalimorTest::stepShown(&frame, frame.displayPatchSetView()));
        QCOMPARE(frame.stepHeading()->text(), QStringLiteral("Patch Set"));
        QCOMPARE(frame.displayPatchSetView()->form()._defaultOptimizationPatchesLabel->text(), QStringLiteral("75"));
        frame.nextButton()->click();
        QCOMPARE(frame.workflowModel()->getWorkflowStep(), eWorkflowStep::DisplayMeasurement);

        // The projector workflow walks the same three setting pages.
        QVERIFY(PalimorTest::backToLandingPage(&frame));
        frame.landingPage()->selectorButton()->click();
        frame.workflowSelector()->entryButton(eWorkflowType::ProjectorProfile)->click();
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::ProjectorProfile);
        QVERIFY(PalimorTest::stepShown(&frame, frame.displayProfileOptionsView()));
        frame.nextButton()->click();
        QVERIFY(PalimorTest::stepShown(&frame, frame.displayProfileSettingsView()));
        frame.nextButton()->click();
        QVERIFY(PalimorTest::stepShown(&frame, frame.displayPatchSetView()));
        frame.nextButton()->click();
        // A step of its own that shows the same measurement page as the display workflows, with
        // its options button hidden.
        QCOMPARE(frame.workflowModel()->getWorkflowStep(), eWorkflowStep::ProjectorMeasurement);
        QVERIFY(PalimorTest::stepShown(&frame, frame.displayMeasurementView()));
        QVERIFY(frame.displayMeasurementView()->form().measurementOptionsButtonWidget->isHidden());
        QVERIFY(PalimorTest::backToLandingPage(&frame));
        QCOMPARE(answer.seen, QStringList());
    }

    // Settings files chosen in the asset browser load into the settings page.
    void assetFilesReachTheSettingsPage()
    {
        QTemporaryDir dir;
        DisplayMainFrame display;
        MainFrame& frame = display.frame;
        ModalAnswer answer;
        QString failure;
        QVERIFY2(startWorkflow(frame, eWorkflowType::DisplayProfile, failure), qPrintable(failure));
        // The record is set directly, saved at 2.4 and then changed to 1.8, so the file's value
        // has to come back through the load.
        display.options.setGammaType(1);
        display.options.setGammaValue(2.4);
        const QString path = dir.filePath(QStringLiteral("Studio.dpxf"));
        QVERIFY(frame.displayProfileOptionsModel()->saveToFile(path));
        display.options.setGammaValue(1.8);
        // Emitted in place of a choice in the browser; what is tested is the connection from the
        // tree to the settings page.
        emit frame.assetView()->assetTreeView()->sgLoadInDisplayProfileOptionsPage(path);
        // Compared as double, as the value went into the record without passing through the slider
        // of the page.
        QCOMPARE(display.options.gammaValue(), 2.4);
        // A file from outside the workspace: the offer to copy it there.
        QCOMPARE(answer.seen.size(), 1);
        QVERIFY(answer.seen.first().startsWith(QStringLiteral("Would you like to copy this file")));
    }

    // One ICC-profile page serves the display and projector steps; its model
    // follows the chosen display and the measurements, and its page drives
    // the bar while a profile builds.
    void iccProfileStepIsWired()
    {
        {
            // The block ends the window's life before the checks at the bottom, which look at what
            // is left afterwards.
            DisplayMainFrame display;
            MainFrame& frame = display.frame;
            DisplayIccProfileModel* model = frame.displayIccProfileModel();
            DisplayIccProfileView* view = frame.displayIccProfileView();
            QVERIFY(model && view);
            // The window is the model's parent and so deletes it; nobody else may.
            QCOMPARE(model->parent(), static_cast<QObject*>(&frame));
            // Both steps must give the very same page, not two of a kind. The casts bring the two
            // sides of the comparison to one type.
            QCOMPARE(frame.stepPage(eWorkflowStep::IccDisplayProfile), static_cast<QWidget*>(view));
            QCOMPARE(frame.stepPage(eWorkflowStep::IccProjectorProfile), static_cast<QWidget*>(view));
            QString failure;
            QVERIFY2(startWorkflow(frame, eWorkflowType::DisplayProfile, failure), qPrintable(failure));
            // A workflow reaches the profile through this base-class pointer, which has to be set
            // anew for each workflow; it is checked again after the projector start.
            QCOMPARE(WorkFlow::currentInstance()->iccProfileModel(), static_cast<IccProfileModel*>(model));
            // The basic projector workflow has no entry a user can choose: started on the window.
            frame.onWorkFlowTypeChanged(eWorkflowType::ProjectorProfileEasy, -1);
            QCOMPARE(WorkFlow::currentInstance()->iccProfileModel(), static_cast<IccProfileModel*>(model));

            // The chosen display names the profile; a named measurement renames it.
            DisplayInfo monitor;
            monitor.name = QStringLiteral("Monitor A");
            monitor.displayId = 0;
            frame.displayProfileOptionsModel()->setDisplay(monitor);
            // The name is built from the display, an underscore, today's date as day-month-year
            // and ".icc".
            QCOMPARE(model->profileName(), QStringLiteral("Monitor A_%1.icc")
                                               .arg(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))));
            // Stands in for a finished measurement. Its name replaces the one made from the
            // display, this time without date or extension.
            emit frame.displayMeasurementModel()->sgDisplayMeasurementsUpdated(QStringLiteral("Studio run"));
            QCOMPARE(model->profileName(), QStringLiteral("Studio run"));
            // The title that the model announces must also arrive on another page, here the patch
            // set page.
            emit model->sgUpdateIndependentTitleString(QStringLiteral("Studio run"));
            QCOMPARE(frame.displayPatchSetView()->form().displayPatchSetTitleLabel->text(), QStringLiteral("Studio run"));

            // A build locks the bar and the navigator until it ends.
            WorkflowButton* stepButton = frame.workflowView()->iccDisplayProfileButton();
            // The page's own signals are emitted in place of a real build: true locks the bar,
            // false frees it.
            emit view->sgRunProgressTimer(true);
            QVERIFY(!frame.workflowView()->isEnabled());
            QVERIFY(!frame.nextButton()->isEnabled());
            // The step button still shows progress while the bar is locked.
            emit view->sgUpdateProgressValue(40);
            QCOMPARE(stepButton->progressValue(), 40);
            emit view->sgRunProgressTimer(false);
            QVERIFY(frame.workflowView()->isEnabled());
            emit view->sgWorkflowStepSetGreen(eWorkflowStep::IccDisplayProfile, true);
            QVERIFY(stepButton->isGreen());
            // The link to display QA follows this signal both ways, on and then off.
            emit view->sgEnableIterativeWorkflow(true);
            QVERIFY(frame.workflowView()->findChild<QWidget*>(QStringLiteral("_displayQAButton"))->isEnabled());
            emit view->sgEnableIterativeWorkflow(false);
            QVERIFY(!frame.workflowView()->findChild<QWidget*>(QStringLiteral("_displayQAButton"))->isEnabled());

            // New measurements reset the page to "not yet built".
            view->form().createProfileButton->setEnabled(true);
            // The button was enabled by hand just before, so finding it disabled shows that the
            // reset reached the page.
            frame.displayProfileOptionsModel()->resetDisplayMeasurementInfo();
            QVERIFY(!view->form().createProfileButton->isEnabled());
        }
        // The window's end leaves no profile model behind for the workflows.
        QVERIFY(WorkFlow::currentInstance());
        // The workflow object outlives the window, while the model went with it. The pointer has
        // to be cleared, or the workflow would hold on to a deleted object.
        QVERIFY(!WorkFlow::currentInstance()->iccProfileModel());
        // Without a display factory the window makes neither the model nor the page, so callers
        // have to expect null from both.
        MainFrame printerOnly;
        QVERIFY(!printerOnly.displayIccProfileModel() && !printerOnly.displayIccProfileView());
    }

    // A profile made in one display workflow stays out of the next one's
    // profile page, which starts with nothing built, whichever way it starts.
    void nextDisplayWorkflowStartsWithAnEmptyProfilePage_data()
    {
        // The next workflow starts either from the landing page's display button or from the list
        // of workflows; the two ways go through different code in the window.
        QTest::addColumn<eWorkflowType>("next");
        QTest::newRow("landing page") << eWorkflowType::DisplayProfileEasy;
        QTest::newRow("all workflows") << eWorkflowType::DisplayProfile;
    }

    void nextDisplayWorkflowStartsWithAnEmptyProfilePage()
    {
        QFETCH(eWorkflowType, next);
        QTemporaryDir dir;
        ModalAnswer answer;
        DisplayMainFrame display;
        MainFrame& frame = display.frame;
        QVERIFY(showFrame(frame));
        frame.landingPage()->displayButton()->click();
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::DisplayProfileEasy);
        // Loading a finished profile stands in for building one: it puts the page into the state
        // with a result, which the next check confirms.
        frame.displayIccProfileModel()->loadProfile(IccFixtures::displayProfile(dir.path()));
        // The page is made once for the window, so this reference stays good across the change of
        // workflow.
        Ui::IccProfileForm& form = frame.displayIccProfileView()->form();
        QCOMPARE(form.profileViewStackedWidget->currentWidget(), form.optionsPage);

        QVERIFY(PalimorTest::backToLandingPage(&frame));
        // The easy workflow is started with its button and the other one through the menu, as a
        // user would do it.
        if (next == eWorkflowType::DisplayProfileEasy) {
            frame.landingPage()->displayButton()->click();
            QCOMPARE(MainFrame::workflowType(), next);
        } else {
            QString chosen;
            QVERIFY2(PalimorTest::chooseWorkflow(&frame, next, -1, chosen), qPrintable(chosen));
        }
        QVERIFY(PalimorTest::pressStep(&frame, eWorkflowStep::IccDisplayProfile));
        QVERIFY(PalimorTest::stepShown(&frame, frame.displayIccProfileView()));
        // The page, the model's path and the link to display QA must all be back at the start; one
        // left over would offer the old profile in the new workflow.
        QCOMPARE(form.profileViewStackedWidget->currentWidget(), form.profileNotGenPage);
        QVERIFY(frame.displayIccProfileModel()->profilePath().isEmpty());
        QVERIFY(!frame.workflowView()->findChild<QWidget*>(QStringLiteral("_displayQAButton"))->isEnabled());
        QVERIFY(PalimorTest::backToLandingPage(&frame));
    }

    // A link line of the bar opens the workflow it names, also in easy mode,
    // whose overlay right of the current step lies over the links; a link not
    // yet enabled does nothing.
    void barLinksOpenTheirWorkflows_data()
    {
        // Each row names the workflow the bar belongs to, the object name of the link, whether it
        // is enabled and the workflow expected after the click.
        QTest::addColumn<bool>("easy");
        QTest::addColumn<eWorkflowType>("from");
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<eWorkflowType>("opens");
        // Four links in both modes make eight rows. In the row with a disabled link the expected
        // workflow is the one already open.
        for (bool easy : {true, false}) {
            const char* mode = easy ? "easy mode" : "plain mode";
            QTest::addRow("%s, display QA", mode) << easy << eWorkflowType::DisplayProfile << "_displayQAButton"
                                                  << true << eWorkflowType::DisplayQA;
            QTest::addRow("%s, display QA before a profile", mode) << easy << eWorkflowType::DisplayProfile
                                                                   << "_displayQAButton" << false
                                                                   << eWorkflowType::DisplayProfile;
            QTest::addRow("%s, profile my display", mode) << easy << eWorkflowType::DisplayQA << "_displayButton"
                                                          << true << eWorkflowType::DisplayProfile;
            QTest::addRow("%s, profile my projector", mode) << easy << eWorkflowType::ProjectorQA
                                                            << "_projectorButton" << true
                                                            << eWorkflowType::ProjectorProfile;
        }
    }

    void barLinksOpenTheirWorkflows()
    {
        QFETCH(bool, easy);
        QFETCH(eWorkflowType, from);
        QFETCH(QString, link);
        QFETCH(bool, enabled);
        QFETCH(eWorkflowType, opens);
        EditionFacts* edition = EditionFacts::instance();
        QSettings native(edition->organizationName(), edition->applicationName());
        const bool wasEasy = WorkflowSettings::instance()->useEasyMode();
        // Runs on each way out, also after a failed check. The old mode is copied into the guard,
        // as the setting itself is changed right below.
        auto restore = qScopeGuard([wasEasy, &native] {
            WorkflowSettings::instance()->setUseEasyMode(wasEasy);
            native.remove("Show Drag Intro");
        });
        WorkflowSettings::instance()->setUseEasyMode(easy);
        // The drag-intro overlay of a first start would lie over the bar too.
        native.setValue("Show Drag Intro", false);
        ModalAnswer answer;
        QAMainFrame qa;
        MainFrame& frame = qa.frame;
        QVERIFY(showFrame(frame));
        QString failure;
        QVERIFY2(startWorkflow(frame, from, failure), qPrintable(failure));
        // Kept for the disabled link, where the click must leave not just the workflow but also
        // the step as it was.
        const eWorkflowStep step = frame.workflowModel()->getWorkflowStep();
        auto* button = frame.workflowView()->findChild<QAbstractButton*>(link);
        QVERIFY(button && button->isVisible());
        // The QA link depends on a finished profile, so its state is set by hand here. The links
        // of the QA workflows need no such help: their rows expect them to be enabled.
        if (from == eWorkflowType::DisplayProfile)
            frame.workflowView()->onEnableDisplayQAButton(enabled);
        QCOMPARE(button->isEnabled(), enabled);

        // Clicked where the window shows the link: the easy mode's overlay
        // is there once it has slid into place.
        auto centre = [&frame, button] { return button->mapTo(&frame, button->rect().center()); };
        // childAt gives the topmost visible child at a point. The class is compared by name, so
        // the overlay's header is not needed.
        auto overlaid = [&frame, &centre] {
            QWidget* at = frame.childAt(centre());
            return at && at->inherits("ClickableWidget");
        };
        // Easy mode waits until the overlay covers the link, plain mode until the link itself is
        // on top. A click sent earlier could hit whatever is sliding past.
        if (easy)
            QTRY_VERIFY(overlaid());
        else
            QTRY_COMPARE(frame.childAt(centre()), static_cast<QWidget*>(button));
        QWidget* under = frame.childAt(centre());
        QVERIFY(under);
        // The click goes to the widget found on top, in its own coordinates. In easy mode that is
        // the overlay, which has to pass it on to the link underneath.
        QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(&frame, centre()));
        QCOMPARE(MainFrame::workflowType(), opens);
        // Also after a click on a disabled link the workflow page must still be the one on show.
        QCOMPARE(frame.mainPages()->currentWidget(), frame.workflowPage());
        if (!enabled)
            QCOMPARE(frame.workflowModel()->getWorkflowStep(), step);
        QVERIFY(PalimorTest::backToLandingPage(&frame));
    }

    // The QA reference, trends and uniformity selection pages are made once
    // with their models and are the pages of their steps.
    void qaStepsAreWired()
    {
        QAMainFrame qa;
        MainFrame& frame = qa.frame;
        DisplayQAReferenceView* reference = frame.displayQAReferenceView();
        DisplayQAReferenceModel* model = frame.displayQAReferenceModel();
        QVERIFY(reference && model && frame.displayQATrendsView() && frame.displayUniformitySelectView());
        QCOMPARE(model->parent(), static_cast<QObject*>(&frame));
        // The model has to work on the very records given to the factory, so addresses are
        // compared and not contents.
        QCOMPARE(model->record(), &qa.qaReference);
        QCOMPARE(model->options(), &qa.options);
        QCOMPARE(frame.stepPage(eWorkflowStep::DisplayQAReference), static_cast<QWidget*>(reference));
        // Display and projector QA share one reference page.
        QCOMPARE(frame.stepPage(eWorkflowStep::ProjectorQAReference), static_cast<QWidget*>(reference));
        QCOMPARE(frame.stepPage(eWorkflowStep::trending), static_cast<QWidget*>(frame.displayQATrendsView()));
        QCOMPARE(frame.stepPage(eWorkflowStep::DisplayUniformity),
                 static_cast<QWidget*>(frame.displayUniformitySelectView()));
        DisplayUniformityMeasurementView* uniformity = frame.displayUniformityMeasurementView();
        QVERIFY(uniformity);
        QCOMPARE(frame.stepPage(eWorkflowStep::DisplayUniformityMeasurement), static_cast<QWidget*>(uniformity));
        // The window passes the page's request on under the same name; the asset panel relies on
        // hearing it from the window.
        QSignalSpy uniformityAssets(&frame, &MainFrame::sgRebuildAssetView);
        emit uniformity->sgRebuildAssetView(eWorkflowType::DisplayUniformity);
        QCOMPARE(uniformityAssets.count(), 1);
        QVERIFY(frame.displayUniformityResultsView());
        QCOMPARE(frame.stepPage(eWorkflowStep::DisplayUniformityResults),
                 static_cast<QWidget*>(frame.displayUniformityResultsView()));

        // Each start of a QA workflow returns the reference page to the reference chart.
        QSignalSpy started(model, &DisplayQAReferenceModel::sgWorkflowChanged);
        QSignalSpy chosen(reference, &DisplayQAReferenceView::sgReferenceFileSelected);
        // Set to false first, so that finding it true afterwards proves that the start of the QA
        // workflow did it.
        WorkflowSettings::instance()->setNeedToClearCalibration(false);
        QString failure;
        QVERIFY2(startWorkflow(frame, eWorkflowType::DisplayQA, failure), qPrintable(failure));
        QCOMPARE(started.count(), 1);
        QVERIFY(WorkflowSettings::instance()->needToClearCalibration());
        QCOMPARE(chosen.count(), 1);
        QVERIFY2(startWorkflow(frame, eWorkflowType::DisplayUniformity, failure), qPrintable(failure));
        // The count stays at 1: a uniformity workflow is no QA start. The projector QA below
        // raises it to 2.
        QCOMPARE(started.count(), 1);
        // Load is offered on the measurement step, not on the grid choice or
        // the results, which load no file.
        for (eWorkflowStep step : {eWorkflowStep::DisplayUniformity, eWorkflowStep::DisplayUniformityMeasurement,
                                   eWorkflowStep::DisplayUniformityResults}) {
            frame.onWorkflowButtonPressed(step);
            // isVisibleTo asks whether the button would show if the window did, so the answer does
            // not depend on the window being on screen.
            QCOMPARE(frame.importButton()->isVisibleTo(&frame), step == eWorkflowStep::DisplayUniformityMeasurement);
            QVERIFY(frame.saveButton()->isVisibleTo(&frame));
        }
        QVERIFY2(startWorkflow(frame, eWorkflowType::ProjectorQA, failure), qPrintable(failure));
        QCOMPARE(started.count(), 2);
        // A busy cursor may still be set just after the start, so its removal is waited for.
        QTRY_COMPARE(QGuiApplication::overrideCursor(), nullptr);

        // The page's signals reach the bar.
        WorkflowButton* referenceButton = frame.workflowView()->displayQAReferenceButton();
        // The text and the green mark have to reach the button of the reference step, one signal
        // for each.
        emit reference->sgUpdateMetaInfo(QStringLiteral("24"));
        QCOMPARE(referenceButton->metaInfo(), QStringLiteral("24"));
        emit reference->sgWorkflowStepSetGreen(eWorkflowStep::DisplayQAReference, true);
        QVERIFY(referenceButton->isGreen());
        QSignalSpy assets(&frame, &MainFrame::sgRebuildAssetView);
        // The second page that asks for a rebuilt asset view through the window; the spy is new,
        // so the count starts at 0.
        emit reference->sgRebuildAssetView(eWorkflowType::ProjectorQA);
        QCOMPARE(assets.count(), 1);

        // A reference file dropped in a QA workflow goes to the page; one
        // that cannot be opened gets the page's message.
        QSignalSpy animated(reference, &DisplayQAReferenceView::sgAnimateUpdate);
        {
            // The file does not exist, so opening it fails and brings up a modal message, which
            // has to be answered inside the drop.
            ModalAnswer answer(QMessageBox::No);
            PalimorTest::dropUrl(&frame, QStringLiteral("file:///nonexistent/office.mxf"));
            QVERIFY(answer.seen.contains(QStringLiteral("Unable to open /nonexistent/office.mxf file")));
        }
        // One drop emits the signal twice, also when the file cannot be opened. The second drop
        // therefore brings the count from 2 to 4.
        QCOMPARE(animated.count(), 2);
        // So does one dropped on the step's button.
        {
            ModalAnswer answer(QMessageBox::No);
            PalimorTest::dropUrl(referenceButton, QStringLiteral("file:///nonexistent/studio.mxf"));
            QVERIFY(answer.seen.contains(QStringLiteral("Unable to open /nonexistent/studio.mxf file")));
        }
        QCOMPARE(animated.count(), 4);
        // Outside the QA workflows the page takes no file.
        QVERIFY2(startWorkflow(frame, eWorkflowType::DisplayUniformity, failure), qPrintable(failure));
        // The four signals from before are dropped, so a count of 0 speaks for this workflow
        // alone.
        animated.clear();
        {
            ModalAnswer answer(QMessageBox::No);
            PalimorTest::dropUrl(&frame, QStringLiteral("file:///nonexistent/office.mxf"));
        }
        QCOMPARE(animated.count(), 0);
    }

    // The display set-up makes the full-screen pages' factory and the one page stack over the models.
    // The QA measurement page is the page of both QA measurement steps; a
    // finished run reaches the QA report page through the step's model, a
    // failed re-run leaves it the finished run, a failed first run clears it,
    // and a reference announced by the reference page reaches the step's model.
    void qaMeasurementsReachTheReportPage()
    {
        TestChartWrapper chartWrapper;
        // This window gets the general model factory too, where the helper structs above pass
        // null. Factories and records are again declared before the window, so that they outlive
        // it.
        ModelFactory models(&chartWrapper, CxfWrapper::getInstance());
        DisplayProfileOptionsInfo options;
        DisplayMeasurementInfo store;
        DisplayQAReferenceInfo qaReference;
        DisplayUniformityInfo uniformity;
        DisplayModelFactory factory{&options, &store, &qaReference, &uniformity};
        MainFrame frame(&models, &factory);
        DisplayQAMeasurementView* view = frame.displayQAMeasurementView();
        QVERIFY(view && frame.displayQAMeasurementModel() && frame.qaReportView());
        // The measurement step and the reference step share one record; what either page puts
        // there is seen by the other.
        QCOMPARE(frame.displayQAMeasurementModel()->referenceInfo(), &qaReference);
        QCOMPARE(frame.stepPage(eWorkflowStep::DisplayQAMeasurement), static_cast<QWidget*>(view));
        QCOMPARE(frame.stepPage(eWorkflowStep::ProjectorQAMeasurement), static_cast<QWidget*>(view));
        QString failure;
        QVERIFY2(startWorkflow(frame, eWorkflowType::DisplayQA, failure), qPrintable(failure));
        // The report step is made current before any result arrives, so that the report page is
        // the one in use when the run ends.
        frame.workflowModel()->setWorkflowStep(eWorkflowStep::QAReport);

        // Emitted in place of a choice on the reference page; the path must end up in the shared
        // record.
        emit frame.displayQAReferenceView()->sgReferenceFileSelected(QStringLiteral("/refs/office.mxf"));
        QCOMPARE(qaReference.referenceName, QStringLiteral("/refs/office.mxf"));

        // Four pairs that differ along one axis: the reference is (50, 0, 0) and the measured
        // colour is (50, 1, 0) up to (50, 4, 0). As plain distances in Lab these are 1, 2, 3 and
        // 4, so the report has a difference to show.
        for (int i = 0; i < 4; ++i) {
            Quvx::Patch reference;
            reference.addMeasuredColor(ILLUMINATION_EMISSIVE, new Quvx::LabColorValue(50, 0, 0));
            qaReference.referencePatches << reference;
            Quvx::Patch measured;
            measured.addMeasuredColor(ILLUMINATION_EMISSIVE, new Quvx::LabColorValue(50, i + 1, 0));
            qaReference.displayMeasurements << measured;
        }
        auto* average = frame.qaReportView()->findChild<QLabel*>(QStringLiteral("_avgDeltaEMaxValLbl"));
        QVERIFY(average);
        // What the report reads before it has a result. It is kept as the measure for "cleared" at
        // the end.
        const QString empty = average->text();
        DisplayMeasureQAPatchesModel* patchesModel = factory.displayMeasureQAPatchesModel();
        QSignalSpy handedOver(frame.displayQAMeasurementModel(), &DisplayQAMeasurementModel::sgDisplayQAMeasurements);
        QSignalSpy green(view, &DisplayQAMeasurementView::sgWorkflowStepSetGreen);
        {
            ModalAnswer answer(QMessageBox::Ok);
            // Ends a run as successful without a device. The model hands the measurements over
            // once, and the average on the report changes from its empty text.
            patchesModel->finishMeasurements(true);
            QVERIFY2(answer.seen.isEmpty(), qPrintable(answer.seen.join(QLatin1Char('\n'))));
        }
        QCOMPARE(handedOver.count(), 1);
        QVERIFY2(average->text() != empty, qPrintable(average->text()));
        // The step's page is marked by the page stack's report, not by the model's.
        QCOMPARE(green.count(), 0);
        // When the page's signal does come, it has to turn the step's button green.
        emit view->sgWorkflowStepSetGreen(eWorkflowStep::DisplayQAMeasurement, true);
        QVERIFY(frame.workflowView()->displayPatchesMeasurementButton()->isGreen());

        // Average and tolerance of the finished run are kept, to be compared after the failed one.
        const QString reported = average->text();
        auto* tolerance = frame.qaReportView()->findChild<QLabel*>(QStringLiteral("_deltaETolLbl"));
        QVERIFY(tolerance);
        const QString toleranceShown = tolerance->text();
        QVERIFY2(toleranceShown != QStringLiteral("N/A"), qPrintable(toleranceShown));
        // Showing the page prepares a new run and empties the measurements. When that run fails,
        // the four old ones must come back and the report must read as before.
        patchesModel->onPageShown();
        QVERIFY(qaReference.displayMeasurements.isEmpty());
        patchesModel->finishMeasurements(false);
        QCOMPARE(qaReference.displayMeasurements.size(), 4);
        QCOMPARE(average->text(), reported);
        QCOMPARE(tolerance->text(), toleranceShown);

        // Now there is no earlier run to go back to: the measurements are gone before the page is
        // shown, so the failure has to clear the report.
        qaReference.displayMeasurements.clear();
        patchesModel->onPageShown();
        patchesModel->finishMeasurements(false);
        // Still 1, so neither of the failed runs handed anything over.
        QCOMPARE(handedOver.count(), 1);
        QCOMPARE(average->text(), empty);
        QCOMPARE(tolerance->text(), QStringLiteral("N/A"));
    }

    // The device factory and the full-screen page stack come with the display models. The stack
    // has no parent, which makes it a top-level window of its own and not a part of the main
    // window; without display models neither of the two exists.
    void displayMeasuringIsMadeWithTheModels()
    {
        DisplayMainFrame display;
        QVERIFY(display.frame.fullScreenStack());
        QVERIFY(display.frame.displayDeviceFactory());
        QCOMPARE(display.frame.displayDeviceFactory()->modelFactory(), &display.factory);
        QVERIFY(!display.frame.fullScreenStack()->parent());
        MainFrame printerOnly;
        QVERIFY(!printerOnly.fullScreenStack() && !printerOnly.displayDeviceFactory());
    }

    // The display set-up makes one quit handler over the shared options record.
    void quitHandlerFollowsTheApplicationsQuit()
    {
        QTemporaryDir dir;
        DisplayMainFrame display;
        const QList<QuitDisplayHandler*> handlers = display.frame.findChildren<QuitDisplayHandler*>();
        QCOMPARE(handlers.size(), 1);
        // disconnect returns true when there was a connection to break, which shows that the
        // handler was hooked to the application's quit. With it broken, the end of this test
        // program does not run the handler again; the test calls it by hand below.
        QVERIFY(QObject::disconnect(qApp, &QCoreApplication::aboutToQuit, handlers.first(), &QuitDisplayHandler::aboutToQuit));
        QVERIFY(!QObject::disconnect(qApp, &QCoreApplication::aboutToQuit, handlers.first(), &QuitDisplayHandler::aboutToQuit));

        const QString previous = IccFixtures::displayProfile(dir.path());
        QVERIFY(!previous.isEmpty());
        // The handler works on the process-wide record, not on the one in DisplayMainFrame, so the
        // paths are set there.
        DisplayProfileOptionsInfo* shared = DisplayProfileOptionsInfo::getInstance();
        // A previous profile and no new one: the state in which quitting has to put the previous
        // profile back.
        shared->setPreviousProfilePath(previous);
        shared->setNewProfilePath(QString());
        shared->setDisplayIndex(7);
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayProfile, 0);
        handlers.first()->aboutToQuit();
        // The log is the witness here: it must name the previous profile's path and the result 0.
        QVERIFY(PalimorTest::displayLogText().contains(
            QStringLiteral("Installing and Loading profile with name [ %1 ] with result [0]\n").arg(previous)));
        // The profile lies in a temporary folder that is about to go, so the shared record must
        // not keep its path.
        shared->setPreviousProfilePath(QString());

        // Without display models there is nothing to put back, and no handler is made.
        MainFrame printerOnly;
        QVERIFY(printerOnly.findChildren<QuitDisplayHandler*>().isEmpty());
    }
};

PALIMOR_TEST_MAIN(tst_MainFrameDisplayDocuments)
#include "tst_MainFrameDisplayDocuments.moc"
