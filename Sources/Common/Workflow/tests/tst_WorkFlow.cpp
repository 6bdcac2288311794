/*
 * Qt Test cases that drive one process-wide WorkFlow through its static functions and check the
 * results by return value, log text, exception text and recorded dialogs. A typical case calls
 * createInstance(), which replaces the workflow left by the case before, so the cases share that
 * object and the static models set on the class. Where a dialog is expected, a ModalAnswer on the
 * stack answers it and records what was shown. The order of the slots matters at the start, where
 * no workflow may exist yet, and at the end, where the last one is deleted.
 */
#include "DisplayWorkflow.h"
#include "Exception.h"
#include "LogText.h"
#include "MeasurementModel.h"
#include "ModalAnswer.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"

#include <QPointer>
#include <QSignalSpy>

using PalimorTest::mainLogText;

namespace {

// Appends the modes in the order given. The order counts, because a dialog test picks an entry by
// its index in such a list.
Quvx::IlluminationModeList conditions(std::initializer_list<eIlluminationMode> list)
{
    Quvx::IlluminationModeList modes;
    for (eIlluminationMode mode : list)
        modes << mode;
    return modes;
}

}

// The current workflow object: its lifecycle, measurement conditions with
// the mismatch dialog, and the chart checks.
class tst_WorkFlow : public QObject
{
    Q_OBJECT
private slots:
    // Must stay the first slot. Qt Test runs the slots in declaration order and nothing resets the
    // workflow between them, so after a case that creates one currentInstance() would no longer be
    // null.
    void noWorkflowBeforeTheFirst()
    {
        QVERIFY(WorkFlow::currentInstance() == nullptr);
        try {
            WorkFlow::getInstance();
            QFAIL("no exception");
        } catch (const Exception& e) {
            QVERIFY(e.text().contains(QStringLiteral("WorkFlow::getInstance: No WorkFlow object.")));
        }
    }

    // Walks the type numbers 0 to 30 and expects an object for each, with a DisplayWorkflow for
    // exactly the seven listed numbers. Every round replaces the workflow of the round before.
    void everyTypeGetsItsClass()
    {
        const QList<int> displayTypes = {1, 2, 3, 4, 10, 11, 12};
        for (int type = 0; type <= 30; ++type) {
            WorkFlow* workflow = WorkFlow::createInstance(static_cast<eWorkflowType>(type));
            QVERIFY(workflow);
            QCOMPARE(WorkFlow::getInstance(), workflow);
            QCOMPARE(WorkFlow::workflowType(), static_cast<eWorkflowType>(type));
            QCOMPARE(dynamic_cast<DisplayWorkflow*>(workflow) != nullptr, displayTypes.contains(type));
        }
        // For a workflow that is not a DisplayWorkflow the typed getter returns null and writes to
        // the log. It does not throw as getInstance() does, so callers have to check the pointer.
        WorkFlow::createInstance(eWorkflowType::MeasureChart);
        QVERIFY(WorkFlow::getDisplayWorkflow() == nullptr);
        QVERIFY(mainLogText().contains(QStringLiteral("DisplayWorkflow error.")));
        WorkFlow::createInstance(eWorkflowType::DisplayQA);
        QVERIFY(WorkFlow::getDisplayWorkflow() != nullptr);
        QVERIFY(WorkFlow::getDisplayWorkflow()->displayFlag());
    }

    void replacingDeletesTheOldObjectFirst()
    {
        QPointer<WorkFlow> old = WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        bool oldGoneBeforeNew = false;
        // destroyed is emitted from the QObject destructor, while createInstance() below is still
        // running. Seeing null at that moment proves that the current pointer is cleared before
        // the old object is gone and before the new one takes its place.
        connect(old.data(), &QObject::destroyed, this,
                [&] { oldGoneBeforeNew = WorkFlow::currentInstance() == nullptr; });
        WorkFlow* replacement = WorkFlow::createInstance(eWorkflowType::ProjectorProfile);
        QVERIFY(old.isNull());
        QVERIFY(oldGoneBeforeNew);
        QCOMPARE(WorkFlow::currentInstance(), replacement);
        // Without a parent no QObject tree deletes the workflow. It lives until the next
        // createInstance() or an explicit delete.
        QVERIFY(replacement->parent() == nullptr);
    }

    // Another workflow object going leaves the current one current, so that
    // the next replacement still deletes it.
    void anotherWorkflowGoingKeepsTheCurrent()
    {
        QPointer<WorkFlow> current = WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        // An object built directly with new does not become the current one, and its destructor
        // must not clear a pointer that belongs to another object.
        delete new WorkFlow(eWorkflowType::MeasureChart);
        QCOMPARE(WorkFlow::currentInstance(), current.data());
        // If the pointer had been lost above, this call would have nothing to delete and the first
        // workflow would leak, which the QPointer would show by staying set.
        WorkFlow::createInstance(eWorkflowType::ProjectorProfile);
        QVERIFY(current.isNull());
    }

    // Deleting the current object from outside also resets the static pointer, so getInstance()
    // throws again and does not return a dangling pointer.
    void deletingLeavesNoCurrentWorkflow()
    {
        WorkFlow::createInstance(eWorkflowType::LoadCalibration);
        delete WorkFlow::currentInstance();
        QVERIFY(WorkFlow::currentInstance() == nullptr);
        QVERIFY_EXCEPTION_THROWN(WorkFlow::getInstance(), Exception);
    }

    void dataSetLabels_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("labelA");
        QTest::addColumn<QString>("labelB");
        QTest::newRow("data analysis") << 15 << "Data set A" << "Data set B";
        QTest::newRow("optimization") << 7 << "Measurements" << "Profile";
        QTest::newRow("printer") << 6 << "Measurements" << "Reference";
        // A number with no label pair of its own gets the same pair as type 6.
        QTest::newRow("outside") << 99 << "Measurements" << "Reference";
    }
    void dataSetLabels()
    {
        QFETCH(int, type);
        WorkFlow* workflow = WorkFlow::createInstance(static_cast<eWorkflowType>(type));
        QTEST(workflow->dataSetLabelA(), "labelA");
        QTEST(workflow->dataSetLabelB(), "labelB");
    }

    void profileModelByConstructedType()
    {
        // Made-up addresses that serve only as distinguishable values. The test compares them and
        // never dereferences them.
        auto* display = reinterpret_cast<IccProfileModel*>(0x10);
        auto* printer = reinterpret_cast<IccProfileModel*>(0x20);
        WorkFlow::setDisplayIccProfileModel(display);
        WorkFlow::setPrinterIccProfileModel(printer);
        const QMap<int, IccProfileModel*> expected = {
            {1, display}, {4, display}, {5, printer}, {6, printer}, {8, printer},
            {7, nullptr}, {13, nullptr}, {26, nullptr}, {99, nullptr}};
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            // Sets the global model to the same type before each round, so the expected result can
            // follow only the type passed to createInstance().
            WorkflowModel::setWorkflowType(eWorkflowType::DataAnalysis, 1);
            QCOMPARE(WorkFlow::createInstance(static_cast<eWorkflowType>(it.key()))->iccProfileModel(), it.value());
        }
        // The statics outlive this test, so the made-up addresses must be taken out before a later
        // workflow can pick them up.
        WorkFlow::setDisplayIccProfileModel(nullptr);
        WorkFlow::setPrinterIccProfileModel(nullptr);
    }

    void legacyChartsReachTheSharedChart()
    {
        WorkFlow* workflow = WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        // With no shared measurement model set, the call only logs an internal error and returns.
        workflow->setUseLegacyCharts(true);
        QVERIFY(mainLogText().contains(QStringLiteral("Internal error - MeasurementModel not defined in Workflow.")));
        TestChartInfo chart;
        MeasurementModel model(&chart);
        WorkFlow::setSharedMeasurementModel(&model);
        workflow->setUseLegacyCharts(true);
        QVERIFY(chart.useLegacyTestChart);
        // model and chart are locals, so the shared pointer has to be cleared before they go out
        // of scope.
        WorkFlow::setSharedMeasurementModel(nullptr);
    }

    // -1 means no condition yet. The first value, M1, sticks and M2 is ignored until
    // removeIlluminationModes() clears the slot, after which M2 is taken.
    void conditionKeepsFirstValueUntilRemoved()
    {
        WorkFlow* workflow = WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        QCOMPARE(workflow->measurementCondition(0), -1);
        workflow->setMeasurementCondition(0, ILLUMINATION_M1);
        workflow->setMeasurementCondition(0, ILLUMINATION_M2);
        QCOMPARE(workflow->measurementCondition(0), 1);
        workflow->removeIlluminationModes(0);
        workflow->setMeasurementCondition(0, ILLUMINATION_M2);
        QCOMPARE(workflow->measurementCondition(0), 2);
    }

    void mismatchShowsOneDialogPerBurst()
    {
        WorkFlow* workflow = WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        // Each side offers a single mode and the two differ, so no choice can resolve the
        // mismatch. That is why the advice names other measurements or another reference.
        workflow->setIlluminationModes(0, conditions({ILLUMINATION_M0}));
        workflow->setIlluminationModes(1, conditions({ILLUMINATION_M2}));
        ModalAnswer answer(QMessageBox::Ok, false);
        workflow->setMeasurementCondition(0, ILLUMINATION_M0);
        workflow->setMeasurementCondition(1, ILLUMINATION_M2);
        QCOMPARE(answer.seen, QStringList{QStringLiteral("ResolveMismatchDialog")});
        QVERIFY(workflow->mismatchWarning().startsWith(QStringLiteral("Measurement Condition Mismatch.")));
        QVERIFY(workflow->mismatchAdvice().contains(
            QStringLiteral("either use measurements with a matching measurement condition, or select a reference")));
        // A second mismatch inside the pause shows nothing.
        workflow->removeIlluminationModes(1);
        // M1 against M0 is still a mismatch, but the count stays at 1. The remove before it is
        // needed, since a set condition would ignore the new value.
        workflow->setMeasurementCondition(1, ILLUMINATION_M1);
        QCOMPARE(answer.seen.size(), 1);
        // Equal conditions clear the warning.
        workflow->removeIlluminationModes(1);
        // The warning text follows the conditions at once, even within the pause that holds back
        // the dialog.
        workflow->setMeasurementCondition(1, ILLUMINATION_M0);
        QVERIFY(workflow->mismatchWarning().isEmpty());
        // After the pause the dialog comes again.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // The macro evaluates this lambda again on each poll, for up to 3000 ms. Each run
                // must therefore clear the condition first, or the set would be ignored and no new
                // mismatch would arise.
                workflow->removeIlluminationModes(1);
                workflow->setMeasurementCondition(1, ILLUMINATION_M2);
                return answer.seen.size() == 2;
            }(),
            3000);
    }

    void adviceFollowsTheChoiceLists_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("listA");
        QTest::addColumn<QList<int>>("listB");
        QTest::addColumn<QString>("advice");
        // A is set to 0 and B to 2. Only A has other entries, among them 2, so the advice is to
        // change the measurement side.
        QTest::newRow("A offers more") << 6 << QList<int>{0, 1, 2} << QList<int>{2}
                                       << "select the measurement condition that matches the reference.";
        QTest::newRow("B offers more") << 6 << QList<int>{0} << QList<int>{0, 2}
                                       << "select the matching reference measurement condition.";
        QTest::newRow("both offer more") << 15 << QList<int>{0, 2} << QList<int>{0, 2}
                                         << "select a pair of measurement conditions that match.";
        // With one entry on each side there is nothing to select. The text takes up the second
        // label of type 7, so it says profile where type 6 says reference.
        QTest::newRow("optimisation labels") << 7 << QList<int>{1} << QList<int>{2}
                                             << "either use measurements with a matching measurement condition, "
                                                "or select a profile with";
    }
    void adviceFollowsTheChoiceLists()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, listA);
        QFETCH(QList<int>, listB);
        WorkFlow* workflow = WorkFlow::createInstance(static_cast<eWorkflowType>(type));
        Quvx::IlluminationModeList a, b;
        for (int c : listA)
            a << static_cast<eIlluminationMode>(c);
        for (int c : listB)
            b << static_cast<eIlluminationMode>(c);
        workflow->setIlluminationModes(0, a);
        workflow->setIlluminationModes(1, b);
        // There is no ModalAnswer in this test to close a dialog, so the dialog is switched off.
        // The advice text is still produced.
        workflow->setMismatchDialogEnabled(0, false);
        // The first entry of A and the last of B differ in every row: 0 and 2 in the first three,
        // 1 and 2 in the last.
        workflow->setMeasurementCondition(0, a.first());
        workflow->setMeasurementCondition(1, b.last());
        QFETCH(QString, advice);
        QVERIFY2(workflow->mismatchAdvice().contains(advice), qPrintable(workflow->mismatchAdvice()));
    }

    void acceptedDialogChangesTheCondition()
    {
        WorkFlow* workflow = WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        workflow->setIlluminationModes(0, conditions({ILLUMINATION_M0, ILLUMINATION_M2}));
        workflow->setIlluminationModes(1, conditions({ILLUMINATION_M2}));
        QSignalSpy updates(workflow, &WorkFlow::sgUpdateIllumination);
        ModalAnswer answer;
        // Stands in for the user: index 1 in list A, which holds M0 and M2, selects M2 and so
        // matches side B.
        answer.onDialog = [](QDialog* dialog) {
            dialog->findChild<QComboBox*>(QStringLiteral("multiChoiceA"))->setCurrentIndex(1);
        };
        workflow->setMeasurementCondition(0, ILLUMINATION_M0);
        workflow->setMeasurementCondition(1, ILLUMINATION_M2);
        QCOMPARE(answer.seen.size(), 1);
        // The dialog may overwrite a condition that is already set, unlike a second
        // setMeasurementCondition(). The two plain calls emit no signal, so the single update
        // comes from the dialog's change.
        QCOMPARE(workflow->measurementCondition(0), 2);
        QVERIFY(workflow->conditionChangedByDialog());
        QCOMPARE(updates.size(), 1);
        QCOMPARE(updates.first().first().value<eIlluminationMode>(), ILLUMINATION_M2);
        QVERIFY(workflow->mismatchWarning().isEmpty());
    }

    void noDialogWithoutChoiceLists()
    {
        WorkFlow* workflow = WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        ModalAnswer answer;
        workflow->setMeasurementCondition(0, ILLUMINATION_M0);
        workflow->setMeasurementCondition(1, ILLUMINATION_M1);
        // Runs the event loop for a moment, so that a dialog opened with a delay would be recorded
        // too.
        QTest::qWait(30);
        QVERIFY(answer.seen.isEmpty());
        QVERIFY(workflow->mismatchWarning().isEmpty());
    }

    // -1 does not count as a value, so 2 is the first real one and the later 0 is ignored.
    void calibrationStandardKeepsTheFirst()
    {
        WorkFlow* workflow = WorkFlow::createInstance(eWorkflowType::PrinterProfileOptimization);
        workflow->setCalibrationStandard(1, -1);
        workflow->setCalibrationStandard(1, 2);
        workflow->setCalibrationStandard(1, 0);
        QCOMPARE(workflow->calibrationStandard(1), 2);
    }

    void importChecks()
    {
        WorkFlow* workflow = WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        TestChartInfo chart;
        chart.colorSpace = 7;
        {
            // Each step has its own ModalAnswer in a block, so its record starts empty and ends
            // before the next step.
            ModalAnswer answer;
            QVERIFY(!workflow->canImport(chart));
            QCOMPARE(answer.seen, QStringList{"Cannot import this file.\n\nColorspace setting not found or not supported."});
            QCOMPARE(answer.icons.first(), QMessageBox::Critical);
            QCOMPARE(answer.titles.first(), QStringLiteral("Tintora"));
        }
        chart.colorSpace = 1;
        {
            ModalAnswer answer;
            // A missing patch size only warns and the import goes on, whereas the unsupported
            // colorspace above refuses it.
            QVERIFY(workflow->canImport(chart));
            QCOMPARE(answer.seen.size(), 1);
            QVERIFY(answer.seen.first().startsWith(QStringLiteral("This file does not contain patch size")));
            QCOMPARE(answer.icons.first(), QMessageBox::Warning);
        }
        chart.setPatchWidthValue(6.0);
        chart.setPatchHeightValue(6.0);
        // This deletes the object behind workflow, so only editor may be used from here on. The
        // editor accepts charts with and without a patch size and shows no message.
        WorkFlow* editor = WorkFlow::createInstance(eWorkflowType::PatchSetEditor);
        TestChartInfo sizeless;
        sizeless.colorSpace = 0;
        {
            ModalAnswer answer;
            QVERIFY(editor->canImport(sizeless));
            QVERIFY(editor->canImport(chart));
            QTest::qWait(20);
            QVERIFY(answer.seen.isEmpty());
        }
    }

    void chartColorSpaceCheck()
    {
        WorkFlow* workflow = WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        TestChartInfo chart;
        chart.colorSpace = 1;
        QVERIFY(workflow->checkChartColorSpace(chart));

        chart.colorSpace = 0;
        {
            ModalAnswer answer;
            // A known but different colorspace shows the message and then throws, so the caller
            // never gets a false return here.
            QVERIFY_EXCEPTION_THROWN(workflow->checkChartColorSpace(chart), Exception);
            QCOMPARE(answer.seen, QStringList{"Chart not loaded.\n\nChart colorspace (RGB) does not match the "
                                              "current workflow colorspace (CMYK)."});
        }

        // A new chart has colorspace -1, for which the check asks the user. The No case has to
        // come first, because Yes stores the workflow's colorspace in the chart and there would be
        // nothing left to ask.
        TestChartInfo unknown;
        {
            ModalAnswer answer(QMessageBox::No);
            try {
                workflow->checkChartColorSpace(unknown);
                QFAIL("no exception");
            } catch (const Exception& e) {
                QCOMPARE(e.text(), QStringLiteral("Command canceled."));
            }
            QCOMPARE(unknown.colorSpace, -1);
            QVERIFY(answer.seen.first().contains(QStringLiteral("Does it contain measurements of CMYK patches?")));
        }
        {
            ModalAnswer answer(QMessageBox::Yes);
            QVERIFY(workflow->checkChartColorSpace(unknown));
            QCOMPARE(unknown.colorSpace, 1);
        }
    }

    // Qt Test calls this once after the last case. Deleting is fine even if no workflow is left,
    // as delete accepts null.
    void cleanupTestCase()
    {
        delete WorkFlow::currentInstance();
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below, after the class definition.
PALIMOR_TEST_MAIN(tst_WorkFlow)
#include "tst_WorkFlow.moc"
