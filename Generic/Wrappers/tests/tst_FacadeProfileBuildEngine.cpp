/*
 * Runs printer profile builds through CreateProfileThread with FacadeProfileBuildEngine as its
 * engine, and asks that engine directly for what it refuses. The chart, settings and lighting are
 * filled once in initTestCase and shared by the tests, as is the temporary folder. Qt Test runs
 * the slots in the order they are declared, and that order matters: the optimisation test takes as
 * its input the basic.icc that the first build leaves in the folder. For each threaded build the
 * end signal's arguments, the thread's error text and the presence of the output file are
 * compared.
 */
#include "CreateProfileThread.h"
#include "FacadeProfileBuildEngine.h"
#include "LightingInfo.h"
#include "LogText.h"
#include "PrinterChartFixtures.h"
#include "ProfileSettingsInfo.h"
#include "QuartzelSDKWrapper.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using FacadeTest::cmykPatches;
using PalimorTest::mainLogText;

// The profile thread's builds on the real colour engine facade.
class TestFacadeProfileBuildEngine : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    TestChartInfo m_chart;
    ProfileSettingsInfo m_settings;
    LightingInfo m_lighting;

    // Runs a printer build of the type on a thread; the end signal's arguments.
    QList<QVariant> runPrinterThread(int type, const QString& output, QString& lastError)
    {
        CreateProfileThread thread(static_cast<eWorkflowType>(type));
        QSignalSpy finished(&thread, &CreateProfileThread::sgProfilingThreadFinished);
        thread.startPrinterProfile(&m_chart, &m_settings, &m_lighting, output);
        // Both waits have to succeed: the spy's event loop sees the end signal, then the thread
        // itself must stop within five seconds. Otherwise the empty list returned matches no
        // expected result, and lastError keeps the caller's value.
        if (!finished.wait(120000) || !thread.wait(5000))
            return {};
        // Gives events still queued a chance to arrive, so that a second end signal would be
        // counted and the size check below would return an empty list.
        QTest::qWait(50);
        lastError = thread.lastError();
        return finished.size() == 1 ? finished.first() : QList<QVariant>();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The engine is set on the class, not on one thread object, so this has to come before the
        // first thread is started.
        CreateProfileThread::setEngine(FacadeProfileBuildEngine::instance());
        // The chart's 1 has to agree with the 1 given to the settings below; both go with the CMYK
        // patches.
        m_chart.colorSpace = 1;
        m_chart.setSelectedMeasurementCondition(ILLUMINATION_M2);
        m_chart.setPatches(cmykPatches(4), QStringLiteral("All"));
        m_chart.setMeasurementCalibration(KOVA, static_cast<eWorkflowType>(5));
        m_settings.setColorSpace(1);
        m_lighting.setIlluminant(ViewingIlluminant(kQuvIlluminant_D50));
    }

    void cleanupTestCase() { CreateProfileThread::setEngine(nullptr); }

    void basicPrinterProfileOnTheThread()
    {
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(5), 1);
        const QString output = m_dir.filePath(QStringLiteral("basic.icc"));
        // A non-empty start value, so that the isEmpty check below passes only if the helper
        // really copied the thread's text.
        QString lastError = QStringLiteral("unset");
        const QList<QVariant> finished = runPrinterThread(5, output, lastError);
        QCOMPARE(finished, (QList<QVariant>{true, 0}));
        QVERIFY(lastError.isEmpty());
        QVERIFY(QFile::exists(output));
        QCOMPARE(QuartzelSDKWrapper::instance()->profileDescription(output),
                 FacadeProfileBuildEngine::instance()->profileDescription(output));
        // The comparison above would also hold for two empty descriptions, so the text itself has
        // to be checked too.
        QVERIFY(!FacadeProfileBuildEngine::instance()->profileDescription(output).isEmpty());
    }

    // Without a current workflow the optimisation knows no profile
    // condition: the thread carries the optimisation's text for the user.
    void optimisationMessageReachesTheThread()
    {
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(7), 1);
        // Needs the file written by basicPrinterProfileOnTheThread; run alone, this test has no
        // profile to optimise.
        m_chart.setOptimizeProfile(m_dir.filePath(QStringLiteral("basic.icc")));
        const QString output = m_dir.filePath(QStringLiteral("optimised.icc"));
        QString lastError;
        const QList<QVariant> finished = runPrinterThread(7, output, lastError);
        QCOMPARE(finished, (QList<QVariant>{false, 0}));
        QCOMPARE(lastError, QStringLiteral("The profile's measurement condition does not match the selected "
                                           "measurement condition. To optimize a profile the same measurement "
                                           "condition is required."));
        QVERIFY(!QFile::exists(output));
    }

    void displayObjectsAreRefused()
    {
        FacadeProfileBuildEngine* engine = FacadeProfileBuildEngine::instance();
        QVERIFY(!engine->buildDisplayProfileObject(nullptr));
        QVERIFY(!engine->saveDisplayProfileObject(nullptr, QStringLiteral("name"), m_dir.filePath("display.icc")));
        QVERIFY(mainLogText().contains(QStringLiteral("Display profile objects are not built by the colour engine facade.")));
        QVERIFY(!QFile::exists(m_dir.filePath("display.icc")));
    }

    void missingRecordsAreRefused()
    {
        // An output of the call: the reason for the refusal comes back here, while the return
        // value only says that the build failed.
        int status = 0;
        // Just one record is null while lighting and chart are filled, so a single missing record
        // is enough for a refusal.
        QVERIFY(!FacadeProfileBuildEngine::instance()->createPrinterProfile(m_dir.filePath("none.icc"), nullptr,
                                                                            &m_lighting, &m_chart, {}, status));
        QCOMPARE(status, int(KZR_BAD_PARAMETER));
        QCOMPARE(FacadeProfileBuildEngine::instance()->lastErrorText(), QStringLiteral("KZR_BAD_PARAMETER"));
    }
};

PALIMOR_TEST_MAIN(TestFacadeProfileBuildEngine)
#include "tst_FacadeProfileBuildEngine.moc"
