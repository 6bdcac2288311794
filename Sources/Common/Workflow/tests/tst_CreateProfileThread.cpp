/*
 * Runs profile builds through CreateProfileThread against a fake engine and checks what comes
 * back. A test makes a thread for one workflow type, attaches a Receiver or a signal spy to the
 * end signal, starts a build and turns the event loop until the signal arrives. The values the
 * engine recorded then show what the worker handed over. The engine is reached through a static
 * setter, so init installs a new one before each test and cleanup takes it out again.
 */
#include "CreateProfileThread.h"
#include "FakeProfileEngine.h"
#include "CmykColorValue.h"
#include "LabColorValue.h"
#include "LinkProfileInfo.h"
#include "OBCInfo.h"
#include "LogText.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"

#include <QFile>
#include <QSignalSpy>

namespace {

// Receives the end signal and notes the thread it ran on.
class Receiver : public QObject
{
public:
    // The receiver lives in the test's thread, so the automatic connection queues a signal emitted
    // on the worker and runs this in the test's event loop. A direct call from the worker would
    // note the worker thread instead.
    void onFinished(bool result, int status)
    {
        calls << qMakePair(result, status);
        threads << QThread::currentThread();
    }
    // One entry per end signal in order of arrival, so the size tells how often a build reported.
    QList<QPair<bool, int>> calls;
    // Same index as calls.
    QList<QThread*> threads;
};

// The patches are default-constructed, as the tests that use them look only at how many arrive.
QList<Quvx::Patch> somePatches(int count)
{
    QList<Quvx::Patch> patches;
    for (int i = 0; i < count; ++i)
        patches << Quvx::Patch();
    return patches;
}

}

// Profile builds on a worker thread: one end signal, on the GUI thread, with
// the GUI free while the build runs, and cancellation.
class tst_CreateProfileThread : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The engine of the previous test dies here. cleanup has already cleared the static
        // pointer to it.
        m_engine.reset(new FakeProfileEngine);
        CreateProfileThread::setEngine(m_engine.get());
        // The path is the same for every test, so a test that checks for the file must remove an
        // older one first.
        m_output = QDir(PalimorTest::homeDir()).filePath(QStringLiteral("out.icc"));
    }
    // Qt Test calls this after a failed test too, so a deleted engine does not stay installed.
    void cleanup() { CreateProfileThread::setEngine(nullptr); }

    // The types travel as plain numbers so that a value such as 99 can be cast to the enum as
    // well.
    void typesWithoutBuildSucceedAtOnce_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("data analysis") << 15;
        QTest::newRow("patch-set editor") << 26;
        QTest::newRow("outside") << 99;
    }
    // The start call is the same for each row and only the type differs. Success with status 0 and
    // no engine build is expected.
    void typesWithoutBuildSucceedAtOnce()
    {
        QFETCH(int, type);
        Receiver receiver;
        CreateProfileThread thread(static_cast<eWorkflowType>(type));
        connect(&thread, &CreateProfileThread::sgProfilingThreadFinished, &receiver, &Receiver::onFinished);
        thread.startScannerProfile(m_output);
        QTRY_COMPARE(receiver.calls.size(), 1);
        QCOMPARE(receiver.calls.first(), qMakePair(true, 0));
        QCOMPARE(m_engine->builds, 0);
        // The end signal can arrive while the thread is still on its way out of run, and Qt does
        // not allow a running QThread to be destroyed. The wait must therefore come before the
        // thread leaves its scope.
        thread.wait();
    }

    void printerBuildRunsOnTheWorkerAndReportsOnce()
    {
        Receiver receiver;
        TestChartInfo chart;
        chart.setPatches(somePatches(4), QStringLiteral("All"));
        // A non-zero status together with a true result shows that the two values are passed on
        // independently.
        m_engine->status = 79;
        // Set before the start; otherwise the build could be over before the checks on the running
        // state are made.
        m_engine->holdBuilds = true;
        CreateProfileThread thread(eWorkflowType::PrinterProfilePro);
        connect(&thread, &CreateProfileThread::sgProfilingThreadFinished, &receiver, &Receiver::onFinished);
        thread.startPrinterProfile(&chart, nullptr, nullptr, m_output);
        // The GUI thread goes on while the build is held.
        bool guiTurned = false;
        // The timer fires only if this thread's event loop turns, which a start that blocked until
        // the end of the build would prevent.
        QTimer::singleShot(10, this, [&guiTurned] { guiTurned = true; });
        QTRY_VERIFY(guiTurned);
        // The zero calls checked below mean something only once the engine is really inside the
        // build.
        QTRY_VERIFY(m_engine->running);
        QVERIFY(thread.isRunning());
        QCOMPARE(receiver.calls.size(), 0);
        // Later edits of the chart do not reach the running build.
        chart.setPatches(somePatches(9), QStringLiteral("All"));
        m_engine->release();
        QTRY_COMPARE(receiver.calls.size(), 1);
        // QTRY_COMPARE stops at the first match, so a second signal would go unseen without this
        // extra time in the event loop.
        QTest::qWait(20);
        QCOMPARE(receiver.calls.size(), 1);
        QCOMPARE(receiver.calls.first(), qMakePair(true, 79));
        QCOMPARE(receiver.threads.first(), QThread::currentThread());
        QCOMPARE(m_engine->buildThread, static_cast<QThread*>(&thread));
        // 4 is the count at the start. A 9 would mean that the edit made during the held build had
        // reached the engine.
        QCOMPARE(m_engine->patchCount, 4);
        // The build reads its own copy of the chart, never the one the pages show.
        QVERIFY(m_engine->chart && m_engine->chart != &chart);
        QCOMPARE(m_engine->chartPatchCount, 4);
        thread.wait();
    }

    // The build's chart and grey chart share no colour value with the ones
    // the pages show: the build writes engine handles into the values it
    // reads while the pages read the shown ones.
    void buildSharesNoColourValueWithThePages()
    {
        Quvx::Patch patch;
        patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{10, 20, 30, 40}));
        patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::LabColorValue(50, 10, 20));
        TestChartInfo chart;
        // Both chart entries carry colour values, so the loop below can compare index 0 and index
        // 1.
        chart.setPatches({patch, patch}, QStringLiteral("All"));
        OBCInfo grey;
        grey.setPatches({patch});
        // An arbitrary marker: finding 3 in the engine's grey chart shows that the index is copied
        // along with the patches.
        grey.setN8Index(3);
        CreateProfileThread thread(eWorkflowType::PrinterProfileOBC);
        QSignalSpy finished(&thread, &CreateProfileThread::sgProfilingThreadFinished);
        thread.startOBCProfile(&chart, nullptr, nullptr, &grey, m_output);
        QTRY_COMPARE(finished.size(), 1);
        // The worker has ended before the captured charts are read, so the build no longer touches
        // them.
        thread.wait();
        QVERIFY(m_engine->chart && m_engine->obc && m_engine->obc != &grey);
        QCOMPARE(m_engine->obc->n8Index(), 3);
        // Read through const access only: a write would separate the lists itself.
        const auto valueOf = [](const Quvx::PatchList_t& patches, int index) {
            Quvx::ColorValue* value = nullptr;
            return patches.size() > index && patches.at(index).targetColor(value) ? value : nullptr;
        };
        const TestChartInfo& shown = chart;
        const TestChartInfo& built = *m_engine->chart;
        for (int index : {0, 1}) {
            // A missing value would be null and so differ from the shown one, which is why
            // presence is checked before inequality.
            QVERIFY(valueOf(built.patchesRef(), index));
            QVERIFY(valueOf(built.patchesRef(), index) != valueOf(shown.patchesRef(), index));
        }
        const OBCInfo& builtGrey = *m_engine->obc;
        QVERIFY(valueOf(builtGrey.patches(), 0));
        QVERIFY(valueOf(builtGrey.patches(), 0) != valueOf(grey.patches(), 0));
    }

    void cancelledBuildReportsOnce()
    {
        Receiver receiver;
        TestChartInfo chart;
        m_engine->holdBuilds = true;
        CreateProfileThread thread(eWorkflowType::PrinterProfileOBC);
        connect(&thread, &CreateProfileThread::sgProfilingThreadFinished, &receiver, &Receiver::onFinished);
        thread.startOBCProfile(&chart, nullptr, nullptr, nullptr, m_output);
        // A cancel sent earlier could come before there is a build to stop.
        QTRY_VERIFY(m_engine->running);
        // The build is held and release is not called here, so the end signal has to come from the
        // cancel.
        m_engine->cancelProfileBuild();
        QTRY_COMPARE(receiver.calls.size(), 1);
        QCOMPARE(receiver.calls.first(), qMakePair(false, 53));
        QCOMPARE(thread.lastError(), QStringLiteral("engine failure"));
        thread.wait();
    }

    void optimisationReadsDataSetB()
    {
        WorkFlow* workflow = WorkFlow::createInstance(eWorkflowType::PrinterProfileOptimization);
        workflow->setMismatchDialogEnabled(0, false);
        // Only index 1 is given M1 here, and the engine must receive it as condition 1.
        workflow->setMeasurementCondition(1, ILLUMINATION_M1);
        TestChartInfo chart;
        CreateProfileThread thread(eWorkflowType::PrinterProfileOptimization);
        QSignalSpy finished(&thread, &CreateProfileThread::sgProfilingThreadFinished);
        thread.startPrinterProfile(&chart, nullptr, nullptr, m_output);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(m_engine->condition, 1);
        thread.wait();
        // Deleted only after the wait, so the worker cannot still be reading the current workflow.
        delete workflow;
    }

    void displayBuilds()
    {
        // A made-up handle that only has to be non-null. It may be passed along but not
        // dereferenced.
        auto* object = reinterpret_cast<QuvDisplayProfileObjectRef>(0x1);
        {
            CreateProfileThread thread(eWorkflowType::DisplayProfile);
            QSignalSpy finished(&thread, &CreateProfileThread::sgProfilingThreadFinished);
            // With true as the last argument the object is saved without a build: 0 builds and 1
            // save.
            thread.startDisplayProfile(object, QStringLiteral("Display"), m_output, true);
            QTRY_COMPARE(finished.size(), 1);
            QCOMPARE(finished.first().first().toBool(), true);
            QCOMPARE(m_engine->displayBuilds, 0);
            QCOMPARE(m_engine->displaySaves, 1);
            thread.wait();
        }
        {
            CreateProfileThread thread(eWorkflowType::ProjectorProfileEasy);
            QSignalSpy finished(&thread, &CreateProfileThread::sgProfilingThreadFinished);
            m_engine->result = false;
            // With false the object is built first. The engine is the same as in the block above,
            // so its counters go on from there.
            thread.startDisplayProfile(object, QStringLiteral("Display"), m_output, false);
            QTRY_COMPARE(finished.size(), 1);
            QCOMPARE(finished.first().first().toBool(), false);
            QCOMPARE(m_engine->displayBuilds, 1);
            // Still the 1 from the first block, as a failed build is not followed by a save.
            QCOMPARE(m_engine->displaySaves, 1);
            thread.wait();
        }
        {
            CreateProfileThread thread(eWorkflowType::DisplayProfile);
            QSignalSpy finished(&thread, &CreateProfileThread::sgProfilingThreadFinished);
            thread.startDisplayProfile(nullptr, QStringLiteral("Display"), m_output, true);
            QTRY_COMPARE(finished.size(), 1);
            QCOMPARE(finished.first().first().toBool(), false);
            thread.wait();
        }
    }

    void buildsWithoutAWorkflowOrEngineFail()
    {
        {
            CreateProfileThread thread(eWorkflowType::ScannerProfile);
            QSignalSpy finished(&thread, &CreateProfileThread::sgProfilingThreadFinished);
            thread.startScannerProfile(m_output);
            QTRY_COMPARE(finished.size(), 1);
            QCOMPARE(finished.first().first().toBool(), false);
            thread.wait();
        }
        {
            // A device-link build needs the device-link workflow as the current one.
            WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
            // An output left by an earlier test would make the final check on the file
            // meaningless.
            QFile::remove(m_output);
            LinkProfileInfo settings;
            CreateProfileThread thread(eWorkflowType::DeviceLinkProfile);
            QSignalSpy finished(&thread, &CreateProfileThread::sgProfilingThreadFinished);
            thread.startLinkProfile(&settings, m_output);
            QTRY_COMPARE(finished.size(), 1);
            QCOMPARE(finished.first().first().toBool(), false);
            thread.wait();
            QVERIFY(PalimorTest::mainLogText().contains(QStringLiteral("LinkProfileWorkflow error.")));
            QVERIFY(!QFile::exists(m_output));
        }
        // The engine object lives on in m_engine; only the thread class loses its pointer to it.
        CreateProfileThread::setEngine(nullptr);
        TestChartInfo chart;
        CreateProfileThread thread(eWorkflowType::PrinterProfileEasy);
        QSignalSpy finished(&thread, &CreateProfileThread::sgProfilingThreadFinished);
        thread.startPrinterProfile(&chart, nullptr, nullptr, m_output);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        // No engine is there to supply an error text, so the thread has to set one itself.
        QVERIFY(!thread.lastError().isEmpty());
        thread.wait();
    }

private:
    // Owned here, while CreateProfileThread gets only a raw pointer. It must outlive a running
    // build.
    std::unique_ptr<FakeProfileEngine> m_engine;
    QString m_output;
};

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
PALIMOR_TEST_MAIN(tst_CreateProfileThread)
#include "tst_CreateProfileThread.moc"
