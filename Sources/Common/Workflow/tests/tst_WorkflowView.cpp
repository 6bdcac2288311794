/*
 * Drives one shown WorkflowView through its rows, buttons, navigation and messages, and checks the
 * results by step number. The view is built once and shared, so its row, current step and marks
 * carry over from one slot to the next, and a test that depends on a row calls switchTo first.
 * Signal spies record what the view sends, FakeProfileStep plays the profile pages, and
 * ModalAnswer replies to the questions. Qt Test runs the slots in the order they are declared,
 * which the check of the starting state relies on.
 */
#include "IProfileStep.h"
#include "LogText.h"
#include "ModalAnswer.h"
#include "StringsFactory.h"
#include "TestEnvironment.h"
#include "WorkflowButton.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"
#include "WorkflowView.h"

#include <QSignalSpy>

using PalimorTest::mainLogText;

namespace {

// Stands in for a display or printer profile page. The defaults, complete but not saved, describe
// the case in which leaving the last step has to ask first.
class FakeProfileStep : public IProfileStep
{
public:
    bool isDataComplete() override { return complete; }
    bool isProfileSaved() override { return saved; }
    // Only counts the call and leaves saved as it is, so the view goes on seeing an unsaved
    // profile and asks again on the next attempt.
    void onCreateAndSaveProfile() override { ++createCalls; }
    bool complete = true;
    bool saved = false;
    int createCalls = 0;
};

// Keeps the order of the buttons, so a comparison also checks the order in which a row shows its
// steps.
QList<int> stepsOf(const QList<WorkflowButton*>& buttons)
{
    QList<int> steps;
    for (WorkflowButton* button : buttons)
        steps << static_cast<int>(button->step());
    return steps;
}

// Reads the first argument of each recorded signal, oldest first. The list covers everything since
// the spy was made, so a later check in the same test sees the earlier presses too.
QList<int> pressedSteps(const QSignalSpy& spy)
{
    QList<int> steps;
    for (const QList<QVariant>& call : spy)
        steps << static_cast<int>(call.first().value<eWorkflowStep>());
    return steps;
}

}

// The workflow bar: rows by type, step presses, Next and Back, done marks.
class tst_WorkflowView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QSettings settings(QStringLiteral("Marendo"), QStringLiteral("Tintora"));
        // The setting is stored before the view is made, so the view already finds it while it is
        // being built.
        settings.setValue(QStringLiteral("Show Drag Intro"), false);
        m_view.reset(new WorkflowView(nullptr));
        m_view->resize(1800, 300);
        // The bar has to be visible, because a hidden one lists no steps, as hiddenBarListsNoSteps
        // shows.
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }

    // Has to stay the first test after the set-up, since it looks at the view before any switchTo
    // has changed its row.
    void startsWithTheAdvancedPrinterRow()
    {
        QVERIFY(m_view->_printerWorkflowWidget->isVisible());
        QVERIFY(!m_view->isStepLocked());
        QCOMPARE(m_view->objectName(), QStringLiteral("_workflowView"));
        QVERIFY(!m_view->_iterativeProcessButton->isEnabled());
    }

    // The form alone: each row's box holds its steps, in several rows
    // through an inner box that is the row box's only item.
    void formRowsHoldTheirLayouts()
    {
        // Uses a frame and form of its own, so the shared view keeps its state.
        QFrame frame;
        Ui::WorkflowViewForm form;
        form.setupUi(&frame);
        const QList<QPair<QWidget*, QHBoxLayout*>> innerBoxes{
            {form._displayWorkflowWidget, form.horizontalLayout_4},
            {form._duruvAzovovoWorkflowWidget, form.horizontalLayout_6},
            {form._dataAnalysisWorkflowWidget, form.horizontalLayout_11},
            {form._displayUniformityWorkflowWidget, form.horizontalLayout_17},
            {form._stavroProfilesWidget, form.horizontalLayout_19},
            {form._stavrelloWorkflowWidget, form.horizontalLayout_21},
            {form._scannerProfileWorkflowWidget, form.horizontalLayout_30},
            {form._lightingWorkflowWidget, form.horizontalLayout_26}};
        for (const auto& row : innerBoxes) {
            QLayout* box = row.first->layout();
            QVERIFY(box && row.second);
            // A count of 1 makes sure nothing sits beside the inner box. The next check makes sure
            // that the one item is the inner box itself and not a widget or a spacer.
            QCOMPARE(box->count(), 1);
            QCOMPARE(box->itemAt(0)->layout(), row.second);
            QCOMPARE(row.second->spacing(), 0);
            QVERIFY(!row.second->objectName().isEmpty());
        }
        QCOMPARE(form.horizontalLayout_28->contentsMargins(), QMargins(0, 9, 0, 0));
        // Position is row, then column: the button lies in row 0, a spacer 9 pixels high in row 1
        // and the caption in row 2.
        QCOMPARE(form.loadButtonGrid->itemAtPosition(0, 0)->widget(), form.loadCalibrationButton);
        QCOMPARE(form.loadButtonGrid->itemAtPosition(1, 0)->spacerItem()->sizeHint(), QSize(20, 9));
        QCOMPARE(form.loadButtonGrid->itemAtPosition(2, 0)->widget(), form.lblLoadCalButton);
        QCOMPARE(form.horizontalLayout_28->itemAt(2)->spacerItem()->sizeHint(), QSize(1433, 20));
        QCOMPARE(form.gridLayout_4->itemAtPosition(0, 3)->widget(), form._arrowToComparisonImage);
        QCOMPARE(form.gridLayout_4->horizontalSpacing(), 0);
        QCOMPARE(form.verticalLayout_9->itemAt(0)->widget(), form._createLinkProfileButton);
        QCOMPARE(form.printMeasureGridLayout->itemAtPosition(1, 2)->widget(), form.lblMeasurement);
        QCOMPARE(form.linkProfilingGridLayout_2->itemAtPosition(0, 7)->spacerItem()->sizeHint(), QSize(1223, 17));
        QCOMPARE(form.horizontalLayout_24->contentsMargins(), QMargins(7, 0, 0, 0));
        QCOMPARE(form.horizontalLayout_23->count(), 1);
        QCOMPARE(form.horizontalLayout_23->itemAt(0)->widget(), form._scannerProfileWorkflowWidget);
        QCOMPARE(form.testChartEditorGridLayout->itemAtPosition(1, 0)->widget(), form.lblPatchSetEditor);
        QCOMPARE(form.horizontalLayout_3->itemAt(2)->spacerItem()->sizeHint(), QSize(5, 0));
        QCOMPARE(form.horizontalLayout_4->itemAt(2)->spacerItem()->sizeHint(), QSize(443, 119));
        QCOMPARE(form.verticalLayout_3->itemAt(1)->layout(), form.horizontalLayout_9);
        QCOMPARE(form.verticalLayout_5->count(), 6);
        QCOMPARE(form.horizontalLayout_15->contentsMargins().bottom(), 0);
        // The group has to hold all 31 buttons of the form. A button added to or taken from the
        // group changes this number.
        QCOMPARE(form.buttonGroup->buttons().size(), 31);
        // Every layout member carries its own name.
        for (QLayout* layout : {static_cast<QLayout*>(form.horizontalLayout_7), static_cast<QLayout*>(form.verticalLayout),
                                static_cast<QLayout*>(form.horizontalLayout_2), static_cast<QLayout*>(form.horizontalLayout_29),
                                static_cast<QLayout*>(form.verticalLayout_18), static_cast<QLayout*>(form.gridLayout_3)})
            QVERIFY(!layout->objectName().isEmpty());
    }

    // In checkedStep, -1 means that no button of the row is checked. The expected steps are listed
    // from left to right as stepList returns them.
    void rowsByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("colorSpace");
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<int>("checkedStep");
        QTest::addColumn<bool>("locked");
        QTest::newRow("display") << 1 << 0 << QList<int>{16, 17, 18, 19, 20} << 16 << false;
        // Differs from the display row only in the measurement, 24 in place of 19. The last step
        // stays 20, although projectors have a step 25 with the same text.
        QTest::newRow("projector") << 2 << 0 << QList<int>{16, 17, 18, 24, 20} << 16 << false;
        QTest::newRow("easy display") << 3 << 0 << QList<int>{16, 19, 20} << 16 << false;
        QTest::newRow("easy projector") << 4 << 0 << QList<int>{16, 24, 20} << 16 << false;
        QTest::newRow("easy printer") << 5 << 1 << QList<int>{5, 8, 12, 14} << 5 << false;
        QTest::newRow("printer pro") << 6 << 1 << QList<int>{6, 7, 8, 12, 13, 14} << 6 << false;
        QTest::newRow("optimization") << 7 << 1 << QList<int>{6, 7, 8, 14} << 6 << false;
        QTest::newRow("OBC") << 8 << 1 << QList<int>{6, 7, 8, 11, 12, 13, 14} << 6 << false;
        QTest::newRow("linearization") << 9 << 1 << QList<int>{6, 7, 8, 10} << 6 << false;
        QTest::newRow("display QA") << 10 << 0 << QList<int>{26, 27, 15, 28} << 26 << false;
        QTest::newRow("uniformity") << 11 << 0 << QList<int>{29, 30, 31} << 29 << false;
        QTest::newRow("projector QA") << 12 << 0 << QList<int>{26, 35, 15, 28} << 26 << false;
        QTest::newRow("printer QA") << 13 << 1 << QList<int>{6, 7, 8, 9, 15} << 6 << false;
        // The row's single step is checked and locked at once, while the lighting row further down
        // also has one step but is neither.
        QTest::newRow("proof") << 14 << 1 << QList<int>{4} << 4 << true;
        QTest::newRow("data analysis") << 15 << 1 << QList<int>{36, 37, 38} << 36 << false;
        QTest::newRow("scanner") << 16 << 1 << QList<int>{53, 54, 56} << -1 << false;
        QTest::newRow("measure chart") << 18 << 1 << QList<int>{57, 8} << 57 << false;
        QTest::newRow("device link") << 20 << 1 << QList<int>{45, 44, 43, 42} << 45 << false;
        QTest::newRow("maker printer") << 22 << 1 << QList<int>{5, 8, 14} << 5 << false;
        QTest::newRow("manage profiles") << 24 << 1 << QList<int>{41} << -1 << true;
        QTest::newRow("lighting") << 25 << 1 << QList<int>{12} << -1 << false;
        QTest::newRow("patch-set editor") << 26 << 1 << QList<int>{58} << -1 << false;
        QTest::newRow("load calibration") << 27 << 1 << QList<int>{0} << -1 << false;
        // A type the view doesn't know empties the step list and locks the bar.
        QTest::newRow("outside") << 99 << 1 << QList<int>{} << -1 << true;
    }
    void rowsByType()
    {
        QFETCH(int, type);
        QFETCH(int, colorSpace);
        QFETCH(int, checkedStep);
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(type), colorSpace);
        m_view->onWorkFlowTypeChanged(static_cast<eWorkflowType>(type), colorSpace);
        // QTEST compares with the column of the given name directly, so steps and locked need no
        // QFETCH.
        QTEST(stepsOf(m_view->stepList()), "steps");
        QTEST(m_view->isStepLocked(), "locked");
        // Collects every checked button, not just the expected one, so a second checked button
        // fails the comparison too.
        QList<int> checked;
        for (WorkflowButton* button : m_view->stepList()) {
            if (button->isChecked())
                checked << static_cast<int>(button->step());
        }
        QCOMPARE(checked, checkedStep < 0 ? QList<int>{} : QList<int>{checkedStep});
        // The index starts at 0 for every type, even for type 99, whose list is empty. An index of
        // 0 therefore doesn't prove that there is a step.
        QCOMPARE(m_view->currentStepIndex(), 0);
    }

    void unknownTypeLogsAndKeepsTheTitle()
    {
        // Type 6 comes first to give the title a known text, which the unknown type must then
        // leave alone.
        switchTo(6, 1);
        const QString title = m_view->_titleLabel->text();
        switchTo(99, 1);
        QCOMPARE(m_view->_titleLabel->text(), title);
        QVERIFY(mainLogText().contains(QStringLiteral("WorkflowView::setWorkflowWidget(): unknown workflow type.")));
    }

    void printerQACaptionsComeBack()
    {
        // The texts are set before the switch, because the captions have to show them once type 13
        // is chosen. They belong to a shared object and stay set for the tests that follow.
        StringsFactory::getInstance()->controlWedge = QStringLiteral("Control Wedge");
        StringsFactory::getInstance()->wedgeLayout = QStringLiteral("Wedge Layout");
        switchTo(13, 1);
        QCOMPARE(m_view->_patchSetLabel->text(), QStringLiteral("Control Wedge"));
        QCOMPARE(m_view->_testChartLabel->text(), QStringLiteral("Wedge Layout"));
        QCOMPARE(m_view->_titleLabel->text(), QStringLiteral("Printer QA Workflow"));
        // Leaving printer QA has to bring the usual captions back, as both rows use the same two
        // labels.
        switchTo(6, 1);
        QCOMPARE(m_view->_patchSetLabel->text(), QStringLiteral("Patch Set"));
        QCOMPARE(m_view->_testChartLabel->text(), QStringLiteral("Test Chart"));
    }

    void stepPressesEmitTheirStep()
    {
        switchTo(6, 1);
        // Made after the switch, so the list holds just the two clicks: 7 for the test chart and
        // 14 for the profile.
        QSignalSpy pressed(m_view.get(), &WorkflowView::sgWorkflowButtonPressed);
        m_view->_testChartButton->click();
        m_view->_iccProfileButton->click();
        QCOMPARE(pressedSteps(pressed), (QList<int>{7, 14}));
        QVERIFY(m_view->_iccProfileButton->isChecked());
        // The second click has to uncheck the first button, so one step at most stays marked after
        // a press.
        QVERIFY(!m_view->_testChartButton->isChecked());
    }

    void stepSlotsByName_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("step");
        QTest::newRow("patch set") << "onPatchSetButtonPressed" << 6;
        QTest::newRow("OBC") << "onOBCParametersButtonPressed" << 11;
        QTest::newRow("lighting") << "onLightingParametersButtonPressed" << 12;
        QTest::newRow("QA reference") << "onQAReferenceButtonPressed" << 9;
        QTest::newRow("data set B") << "onDataSetBButtonPressed" << 37;
        QTest::newRow("device link") << "onICCLinkProfileButtonPressed" << 42;
        QTest::newRow("display ICC profile") << "onDisplayIccProfileButtonPressed" << 20;
        QTest::newRow("define chart") << "onDefineChartButtonPressed" << 57;
        QTest::newRow("scanner ICC profile") << "onScannerIccProfileButtonPressed" << 56;
    }

    // Each step button has its own slot, which sends the button's step.
    void stepSlotsByName()
    {
        QFETCH(QString, slot);
        QFETCH(int, step);
        // The row stays at type 6 for every slot, though steps such as 37 or 56 aren't in it. The
        // slot sends its own step whatever row is shown.
        switchTo(6, 1);
        QSignalSpy pressed(m_view.get(), &WorkflowView::sgWorkflowButtonPressed);
        // The slot is looked up by its text at run time and invokeMethod returns false if it
        // doesn't exist, so a renamed slot fails here and not in the build.
        QVERIFY(QMetaObject::invokeMethod(m_view.get(), slot.toLatin1().constData()));
        QCOMPARE(pressedSteps(pressed), QList<int>{step});
    }

    void displayMeasurementButtonFollowsTheType()
    {
        switchTo(6, 1);
        QSignalSpy pressed(m_view.get(), &WorkflowView::sgWorkflowButtonPressed);
        // A click from code works on a hidden button as long as it is enabled, so the press does
        // reach the view. In the type 6 row there is no display measurement to send, and nothing
        // may come out.
        m_view->_displayPatchesMeasurementButton->click();
        QVERIFY(pressed.isEmpty());
        switchTo(11, 0);
        m_view->_displayPatchesMeasurementButton->click();
        // The same button now sends 30, the measurement of the uniformity row. As the spy ran from
        // the start, a single entry also confirms the silence of the first click.
        QCOMPARE(pressedSteps(pressed), QList<int>{30});
    }

    void lockedRowsIgnorePresses()
    {
        switchTo(14, 1);
        QSignalSpy pressed(m_view.get(), &WorkflowView::sgWorkflowButtonPressed);
        // Read before the click, to show that the locked step was already checked and is not
        // waiting for a press.
        const bool before = m_view->_duruvAzovovoButton->isChecked();
        QTest::mouseClick(m_view->_duruvAzovovoButton, Qt::LeftButton);
        QVERIFY(pressed.isEmpty());
        QVERIFY(before);
        switchTo(24, 1);
        m_view->_manageProfilesButton->click();
        QVERIFY(pressed.isEmpty());
    }

    void selectStepMovesTheIndex()
    {
        switchTo(4, 0);
        // The row is 16, 24, 20, so the projector measurement is at index 1. It is shown by the
        // button that also serves other display measurements.
        m_view->selectStep(eWorkflowStep::ProjectorMeasurement);
        QCOMPARE(m_view->currentStepIndex(), 1);
        QVERIFY(m_view->_displayPatchesMeasurementButton->isChecked());
        // This step is not in the row. The index stays at 1, but every button loses its check, so
        // index and checked button can disagree after such a call.
        m_view->selectStep(eWorkflowStep::DisplayMeasurement);
        QCOMPARE(m_view->currentStepIndex(), 1);
        for (WorkflowButton* button : m_view->stepList())
            QVERIFY(!button->isChecked());
    }

    void nextAndBackWalkTheSteps()
    {
        switchTo(6, 1);
        // Goes to the first step before the spies exist, so this move is not among the recorded
        // presses.
        m_view->selectFirstStep(false);
        QSignalSpy pressed(m_view.get(), &WorkflowView::sgWorkflowButtonPressed);
        QSignalSpy home(m_view.get(), &WorkflowView::sgHomeButtonClicked);
        QVERIFY(!m_view->canGoBack());
        // Going back from the first step leaves for the home page and sends no step.
        m_view->goToPreviousStep();
        QCOMPARE(home.size(), 1);
        // The row is 6, 7, 8, 12, 13, 14. Five moves from index 0 reach index 5, the last one, and
        // each sends the step it arrives at.
        for (int i = 0; i < 5; ++i)
            m_view->goToNextStep();
        QCOMPARE(pressedSteps(pressed), (QList<int>{7, 8, 12, 13, 14}));
        QVERIFY(!m_view->canGoNext());
        // Going on from the last step also leads home, but the index stays at 5. The step back
        // that follows therefore lands on index 4, which is step 13.
        m_view->goToNextStep();
        QCOMPARE(home.size(), 2);
        m_view->goToPreviousStep();
        QCOMPARE(pressedSteps(pressed).last(), 13);
        QCOMPARE(m_view->currentStepIndex(), 4);
        QVERIFY(m_view->_profileSettingsButton->isChecked());
    }

    void selectFirstStepClicksOnlyWithTwoOrMore()
    {
        // Made before the switches, so the empty list also shows that changing the row sends no
        // press.
        QSignalSpy pressed(m_view.get(), &WorkflowView::sgWorkflowButtonPressed);
        switchTo(25, 1);
        // With a single step in the row the button is checked but not clicked, even though a click
        // is asked for. The data analysis row has three steps, and there the first one, 36, is
        // really pressed.
        m_view->selectFirstStep(true);
        QVERIFY(pressed.isEmpty());
        QVERIFY(m_view->_lightingWorkflowButton->isChecked());
        switchTo(15, 1);
        m_view->selectFirstStep(true);
        QCOMPARE(pressedSteps(pressed), QList<int>{36});
    }

    void leavingWithoutAProfileAsks()
    {
        FakeProfileStep display;
        FakeProfileStep printer;
        // The view gets the addresses of two local objects, so it has to be given null pointers
        // again before they go out of scope.
        m_view->setProfileSteps(&display, &printer);
        switchTo(3, 0);
        QSignalSpy home(m_view.get(), &WorkflowView::sgHomeButtonClicked);
        // Jumps to the last step of the row 16, 19, 20, from where the next move leaves the
        // workflow.
        m_view->selectStep(eWorkflowStep::IccDisplayProfile);
        {
            // Each answer lives in its own block, so it applies to one attempt to leave and its
            // list of seen dialogs starts empty.
            ModalAnswer answer(QMessageBox::Yes);
            m_view->goToNextStep();
            QCOMPARE(answer.seen.size(), 1);
            QVERIFY(answer.seen.first().startsWith(QStringLiteral("A profile file has not yet been created")));
        }
        // Yes creates the profile and stays in the workflow, so the home signal must not have been
        // sent yet.
        QCOMPARE(home.size(), 0);
        QCOMPARE(display.createCalls, 1);
        {
            // The fake still reports an unsaved profile, so the question comes again. No leaves
            // without one.
            ModalAnswer answer(QMessageBox::No);
            m_view->goToNextStep();
        }
        QCOMPARE(home.size(), 1);
        // Once the profile is saved there is nothing to ask. The Yes answer is only there in case
        // a dialog appears after all, which the empty list rules out.
        display.saved = true;
        {
            ModalAnswer answer(QMessageBox::Yes);
            m_view->goToNextStep();
            QVERIFY(answer.seen.isEmpty());
        }
        QCOMPARE(home.size(), 2);
        // Back at the first step never asks.
        m_view->selectFirstStep(false);
        // Unsaved again, so the quiet exit that follows is due to the direction and not to a saved
        // profile.
        display.saved = false;
        m_view->goToPreviousStep();
        QCOMPARE(home.size(), 3);
        // Type 6 leaves at once.
        switchTo(6, 1);
        m_view->selectStep(eWorkflowStep::IccProfile);
        m_view->goToNextStep();
        QCOMPARE(home.size(), 4);
        // The printer fake is complete and unsaved too, yet nothing was created: this type goes
        // home without a question.
        QCOMPARE(printer.createCalls, 0);
        m_view->setProfileSteps(nullptr, nullptr);
    }

    void doneMarks()
    {
        switchTo(6, 1);
        // One step can mark more than one button. Measurement turns both its own button and the
        // one in the define chart row green.
        m_view->onWorkflowStepSetGreen(eWorkflowStep::Measurement, true);
        QVERIFY(m_view->_measurementButton->property("isGreen").toBool());
        QVERIFY(m_view->_btnDefineMeasurement->property("isGreen").toBool());
        m_view->onWorkflowStepSetGreen(eWorkflowStep::Measurement, false);
        QVERIFY(!m_view->_measurementButton->property("isGreen").toBool());
        const bool lighting = m_view->_lightingButton->property("isGreen").toBool();
        // Asks for the opposite of the present mark and expects no change, which works whichever
        // state earlier tests left behind.
        m_view->onWorkflowStepSetGreen(eWorkflowStep::LightingParameters, !lighting);
        QCOMPARE(m_view->_lightingButton->property("isGreen").toBool(), lighting);
        // The projector profile has no button of its own, so its mark goes to the display profile
        // button.
        m_view->onWorkflowStepSetGreen(eWorkflowStep::IccProjectorProfile, true);
        QVERIFY(m_view->_iccDisplayProfileButton->property("isGreen").toBool());
    }

    void linkButtons()
    {
        QSignalSpy iterative(m_view.get(), &WorkflowView::sgIterativeProcessButtonClicked);
        QSignalSpy linearization(m_view.get(), &WorkflowView::sgIterativeLinearizationProcessButtonClicked);
        // The button starts out disabled, and a click from code does nothing on a disabled button,
        // so it has to be enabled first.
        m_view->onEnableIterativeWorkflow(true);
        // One button serves both processes and the type decides the signal: type 9 sends the
        // linearization one, type 8 the iterative one. Each spy ends with exactly one entry.
        switchTo(9, 1);
        m_view->_iterativeProcessButton->click();
        switchTo(8, 1);
        m_view->_iterativeProcessButton->click();
        QCOMPARE(linearization.size(), 1);
        QCOMPARE(iterative.size(), 1);
        m_view->onEnableIterativeWorkflow(false);
        QVERIFY(!m_view->_linkToDuruvAzovovoLabel->isEnabled());
    }

    void dragHighlightPicksTheTarget()
    {
        switchTo(6, 1);
        m_view->onAssetDragged(AssetType::ProfileSettings);
        QCOMPARE(m_view->dropTarget(), m_view->_profileSettingsButton);
        m_view->onAssetDragged(static_cast<AssetType>(4));
        QCOMPARE(m_view->dropTarget(), m_view->_profileSettingsButton);
        switchTo(3, 0);
        // The target depends on the row as well as on the dragged asset: the easy display row has
        // no settings step, and the profile button takes the drop.
        m_view->onAssetDragged(AssetType::ProfileOrWorkflow);
        QCOMPARE(m_view->dropTarget(), m_view->_iccDisplayProfileButton);
        // Ends the drag, so the next test doesn't start with one under way.
        m_view->onAssetReleased();
    }

    void failedSaveAndLoadAreShown()
    {
        ModalAnswer answer;
        // A successful save shows nothing, so three calls leave only two messages in the list.
        m_view->onWorkflowSaved(true);
        m_view->onWorkflowSaved(false);
        m_view->onWorkflowLoaded(false);
        QCOMPARE(answer.seen, (QStringList{"Error saving workflow", "Error loading workflow"}));
        QCOMPARE(answer.titles.first(), QStringLiteral("Workflow"));
    }

    void hiddenBarListsNoSteps()
    {
        // Hidden before the switch, because the list is checked for a row chosen while the bar
        // can't be seen.
        m_view->hide();
        switchTo(6, 1);
        QVERIFY(m_view->stepList().isEmpty());
        // Shown again and switched once more to get the six steps back. This also leaves the
        // shared view visible, which any test added after this one needs.
        m_view->show();
        switchTo(6, 1);
        QCOMPARE(m_view->stepList().size(), 6);
    }

private:
    // Sets the type in the model before telling the view, so both agree while the view builds its
    // row. A test that sets only one of them would check a mixed state.
    void switchTo(int type, int colorSpace)
    {
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(type), colorSpace);
        m_view->onWorkFlowTypeChanged(static_cast<eWorkflowType>(type), colorSpace);
    }

    // Empty until initTestCase has run and then kept for the whole run, so tests have to undo what
    // could disturb the next one.
    std::unique_ptr<WorkflowView> m_view;
};

PALIMOR_TEST_MAIN(tst_WorkflowView)
#include "tst_WorkflowView.moc"
