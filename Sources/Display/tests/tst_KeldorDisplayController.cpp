// The DDC display controller on the simulated third-party monitor through
// libKeldorDDC, driven by the automatic display control page with the
// simulated colorimeter, offscreen.

#include "FullScreenFixtures.h"

#include "Customization.h"
#include "DisplayDDCPageModel.h"
#include "DisplayDDCPageView.h"
#include "DisplayDeviceFactory.h"
#include "DisplayPatchTiming.h"
#include "KeldorDDCCalibratorThread.h"
#include "KeldorDDCWrapper.h"
#include "KeldorDisplayController.h"
#include "LibraryCallbacks.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <cmath>

#include <memory>

namespace {

using namespace FullScreenTest;
using KeldorTest::vcp;


// Adds the three colour gains (VCP 0x16 red, 0x18 green, 0x1A blue) into one number, so that
// runs() can compare the state before and after a run that has no white target.
int gainSum(quvsim::DdcMonitor* monitor)
{
    return vcp(monitor, 0x16) + vcp(monitor, 0x18) + vcp(monitor, 0x1A);
}

// Counts over the whole log text, which may already hold the message from earlier tests. Callers
// therefore take a count before the run and compare against it instead of expecting a fixed
// number.
int logCount(const QString& text)
{
    return PalimorTest::displayLogText().count(text);
}

}

// Every test and data row gets a new controller, factory, page and records from init(), while the
// main window is made once for the whole class. No monitor is plugged by init(), so each test
// decides when one appears and with which options.
class tst_KeldorDisplayController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void resultCodes_data();
    void resultCodes();
    void noMonitorAtTheDisplay();
    void libddcutilFindsNoMonitor();
    void runs_data();
    void runs();
    void twoRunsInARow();
    void monitorStopsAnswering();
    void patchesNotSeenFailTheDiscovery();

private:
    // Remembers the monitor in m_monitor, which is how cleanup() knows there is one to remove.
    // Without options the simulated monitor has its default behaviour.
    quvsim::DdcMonitor* plug(const QVariantMap& options = {})
    {
        m_monitor = KeldorTest::plugMonitor(options);
        return m_monitor;
    }
    int runPage() { return runUntilDone(m_page); }

    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<Records> m_records;
    std::unique_ptr<DisplayDeviceFactory> m_factory;
    // Owns the controller that the maker in init() hands out as a raw pointer; whoever receives
    // that pointer must not delete it.
    std::unique_ptr<KeldorDisplayController> m_controller;
    // Fetched from m_factory in init() and not owned here, so it must not be used once the factory
    // is reset.
    DisplayDDCPageView* m_page = nullptr;
    quvsim::DdcMonitor* m_monitor = nullptr;
};

void tst_KeldorDisplayController::initTestCase()
{
    Q_INIT_RESOURCE(palimor);
    // Keeps code that finds its X server through the environment from reaching one, since these
    // tests run offscreen.
    qunsetenv("DISPLAY");
    m_mainWindow = std::make_unique<MainWindow>();
}

void tst_KeldorDisplayController::init()
{
    // Noise and ambient light are switched off so that the readings depend on the monitor's state
    // alone; the tight tolerances in runs() rely on that.
    prepareDisplay(0.0)->setNoise(0);
    world().ambient()->setIlluminance(0);
    DisplayPatchTiming::setScale(0.02);
    m_records = std::make_unique<Records>();
    m_records->startWorkflow(eWorkflowType::DisplayProfile);
    DisplayProfileOptionsInfo* options = m_records->options;
    options->setPerformDDC(true);
    // Starts from a cleared flag, so a true value after the run can only have been set during the
    // test.
    options->setDdcFailed(false);
    // Default targets are D65 and 100 cd/m². runs() overwrites them for each row, the other tests
    // use them as they are.
    options->setWhitePointType(DisplayProfileOptionsInfo::Yxy);
    options->setWhitePointYxy(1.0, 0.3127, 0.3290);
    options->setLuminanceType(DisplayProfileOptionsInfo::LuminanceCustom);
    options->setLuminanceValue(100.0);
    m_controller = std::make_unique<KeldorDisplayController>(options, "Lumo3");
    KeldorDisplayController* controller = m_controller.get();
    Customization::setDisplayControllerMaker([controller](PreCalBrightnessModel*) -> BaseDisplayController* { return controller; });
    m_factory = std::make_unique<DisplayDeviceFactory>(&m_records->factory);
    QVERIFY(plugColorimeter());
    // The cast is unchecked: the test below it catches a null page but not a page of another type.
    m_page = static_cast<DisplayDDCPageView*>(m_factory->ddcPageView());
    QVERIFY(m_page);
}

void tst_KeldorDisplayController::cleanup()
{
    // The order matters: the page goes with its factory before the controller it drives, and the
    // records go after both, because the factory and the controller were built with pointers into
    // them.
    m_factory.reset();
    m_controller.reset();
    Customization::setDisplayControllerMaker(nullptr);
    m_records.reset();
    // Stays null in tests that never plug a monitor.
    if (m_monitor)
        world().removeMonitor(m_monitor);
    m_monitor = nullptr;
    world().reset();
    // The disconnect arrives with a delay, and the next init() plugs a colorimeter again, so the
    // old connection has to be gone first.
    QVERIFY(waitFor([] { return !colorimeterController()->isConnected(); }));
}

// The mapping is the identity for 0 to 3, moves 4 to the end and closes the gap behind it. Library
// codes 1 to 11 thus still give eleven different program codes.
void tst_KeldorDisplayController::resultCodes_data()
{
    QTest::addColumn<int>("library");
    QTest::addColumn<int>("program");
    for (int code = 0; code <= 3; ++code)
        QTest::addRow("%d", code) << code << code;
    QTest::newRow("4") << 4 << 11;
    // One lower than the library's code: 5 becomes 4 and 11 becomes 10, which leaves 11 free for
    // the library's 4.
    for (int code = 5; code <= 11; ++code)
        QTest::addRow("%d", code) << code << code - 1;
    // Codes outside the table, just above it, negative or far away, fall back to 0.
    QTest::newRow("12") << 12 << 0;
    QTest::newRow("-1") << -1 << 0;
    QTest::newRow("1000") << 1000 << 0;
}

void tst_KeldorDisplayController::resultCodes()
{
    QFETCH(int, library);
    QTEST(KeldorDDCWrapper::mapResultCode(library), "program");
}

// No DDC monitor drives the display: the page gives up before any run and
// says why; once a monitor is plugged the next check finds it.
void tst_KeldorDisplayController::noMonitorAtTheDisplay()
{
    const int before = logCount(QStringLiteral("DDC initialization failed."));
    QCOMPARE(runPage(), int(CalibrationNoController));
    // The check result is 2 when no monitor is found and 1 when one is.
    QCOMPARE(m_controller->monitorCheckResult(), 2);
    QCOMPARE(logCount(QStringLiteral("DDC initialization failed.")), before + 1);
    QVERIFY(m_records->options->ddcFailed());
    QVERIFY(!m_controller->workerThread()->isRunning());

    QVERIFY(plug());
    // Asks the same controller again, which shows that the earlier failure is not remembered.
    QVERIFY(m_controller->initializeDDC());
    QCOMPARE(m_controller->monitorCheckResult(), 1);
}

// With "ddc": "ddcutil" the real library answers and finds no monitor here.
void tst_KeldorDisplayController::libddcutilFindsNoMonitor()
{
    // A simulated monitor is present on purpose: the failed check then comes from the chosen DDC
    // layer and not from an empty setup.
    QVERIFY(plug());
    const int luminanceBefore = vcp(m_monitor, 0x10);
    KeldorTest::DdcLayerSetting setting(QStringLiteral("ddcutil"));
    const int before = logCount(QStringLiteral("DDC initialization failed."));
    QCOMPARE(runPage(), int(CalibrationNoController));
    QCOMPARE(m_controller->monitorCheckResult(), 2);
    QCOMPARE(logCount(QStringLiteral("DDC initialization failed.")), before + 1);
    // The simulated monitor's luminance control (VCP 0x10) is unchanged, so the failed check wrote
    // nothing to it.
    QCOMPARE(vcp(m_monitor, 0x10), luminanceBefore);
}

void tst_KeldorDisplayController::runs_data()
{
    QTest::addColumn<QVariantMap>("monitor");
    QTest::addColumn<int>("whiteType");
    QTest::addColumn<double>("whiteX");
    QTest::addColumn<double>("whiteY");
    QTest::addColumn<double>("luminance");
    // The calibrator's code: 1 for a full run, 8 when the luminance is out of reach, 9 when the
    // white is, 10 when only the luminance could be adjusted.
    QTest::addColumn<int>("result");
    // The two flags choose which targets are measured afterwards. False for the white only skips
    // that check, while false for the luminance asks for the control at its maximum.
    QTest::addColumn<bool>("whiteMet");
    QTest::addColumn<bool>("luminanceMet");
    const int yxy = DisplayProfileOptionsInfo::Yxy;
    QTest::newRow("D65, 100 cd/m²") << QVariantMap() << yxy << 0.3127 << 0.3290 << 100.0 << 1 << true << true;
    QTest::newRow("5000 K, 80 cd/m², VCP maximum 255")
        << QVariantMap{{"vcpMaximum", 255}} << yxy << 0.3457 << 0.3585 << 80.0 << 1 << true << true;
    QTest::newRow("gains only in the user preset, slow settle")
        << QVariantMap{{"gainsOnlyInUserPreset", true}, {"settleMs", 200}} << yxy << 0.3127 << 0.3290 << 100.0 << 1
        << true << true;
    QTest::newRow("transient DDC errors")
        << QVariantMap{{"transientErrors", 4}} << yxy << 0.3127 << 0.3290 << 100.0 << 1 << true << true;
    QTest::newRow("no gains: luminance only")
        << QVariantMap{{"gains", false}} << yxy << 0.3127 << 0.3290 << 100.0 << 10 << false << true;
    QTest::newRow("target above the maximum")
        << QVariantMap() << yxy << 0.3127 << 0.3290 << 5000.0 << 8 << true << false;
    QTest::newRow("white outside the primaries")
        << QVariantMap() << yxy << 0.70 << 0.29 << 100.0 << 9 << false << true;
    // A chromaticity of -1 stands for no white target. The result is still 1, because nothing that
    // was asked for was missed.
    QTest::newRow("native white") << QVariantMap() << int(DisplayProfileOptionsInfo::Native) << -1.0 << -1.0
                                  << 100.0 << 1 << false << true;
    // A daylight white without a chromaticity: the white list is not Y, x, y.
    QTest::newRow("white list of another length") << QVariantMap()
                                                  << int(DisplayProfileOptionsInfo::DaylightTemperature) << -1.0
                                                  << -1.0 << 100.0 << 1 << false << true;
}

// Whole runs as the page drives them: the library's codes decide the
// page's result, the monitor ends at the targets the code promises.
void tst_KeldorDisplayController::runs()
{
    QFETCH(QVariantMap, monitor);
    QFETCH(int, whiteType);
    QFETCH(double, whiteX);
    QFETCH(double, whiteY);
    QFETCH(double, luminance);
    QFETCH(int, result);
    QFETCH(bool, whiteMet);
    QFETCH(bool, luminanceMet);
    QVERIFY(plug(monitor));
    DisplayProfileOptionsInfo* options = m_records->options;
    options->setWhitePointType(whiteType);
    // Temperature 0 yields a white list that does not have three entries; the check confirms that
    // the row really takes this path. Native white goes through the other branch and stores its -1
    // values.
    if (whiteType == DisplayProfileOptionsInfo::DaylightTemperature) {
        options->setWhitePointTemperature(0);
        QVERIFY(options->whitePointValues().size() != 3);
    } else {
        options->setWhitePointYxy(1.0, whiteX, whiteY);
    }
    options->setLuminanceValue(luminance);
    const int gainsBefore = gainSum(m_monitor);
    const int whiteErrors = logCount(QStringLiteral("PQJ Failed to get white Yxy"));
    QSignalSpy finished(m_controller.get(), qOverload<bool>(&BaseDisplayController::sgFinished));

    // Codes 8, 9 and 10 miss a target but still count as success, so the page reports success and
    // ddcFailed stays false.
    const bool success = result == 1 || result == 8 || result == 9 || result == 10;
    QCOMPARE(runPage(), int(success ? CalibrationSucceeded : CalibrationFailed));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(m_controller->calibrator()->calibrationResult(), result);
    QCOMPARE(options->ddcFailed(), !success);
    QVERIFY(m_controller->workerThread()->isFinished());
    // The calibrator must hold the row's exact target, including -1 for both coordinates where
    // there is none.
    QCOMPARE(m_controller->calibrator()->whiteX(), whiteX);
    QCOMPARE(m_controller->calibrator()->whiteY(), whiteY);
    // Only the list of the wrong length logs this message, once; native white must not log it.
    QCOMPARE(logCount(QStringLiteral("PQJ Failed to get white Yxy")),
             whiteErrors + (whiteType == DisplayProfileOptionsInfo::DaylightTemperature ? 1 : 0));

    const std::array<double, 3> white = KeldorTest::screenWhite();
    const QString shown = QStringLiteral("Y %1 x %2 y %3").arg(white[0]).arg(white[1]).arg(white[2]);
    if (whiteMet)
        QVERIFY2(std::hypot(white[1] - whiteX, white[2] - whiteY) <= 0.003, qPrintable(shown));
    // The tolerance is relative: 2 cd/m² at a target of 100, 1.6 at 80.
    if (luminanceMet)
        QVERIFY2(std::abs(white[0] - luminance) <= 0.02 * luminance, qPrintable(shown));
    // Without a white target the run has no reason to touch the gains.
    if (whiteX < 0)
        QCOMPARE(gainSum(m_monitor), gainsBefore);
    // With the target out of reach the luminance control must end at its top, which is 100 unless
    // the row sets another VCP maximum.
    if (!luminanceMet)
        QCOMPARE(vcp(m_monitor, 0x10), monitor.value("vcpMaximum", 100).toInt());
}

// One controller, two runs: the worker starts again and each run ends with
// one sgFinished.
void tst_KeldorDisplayController::twoRunsInARow()
{
    QVERIFY(plug());
    QSignalSpy finished(m_controller.get(), qOverload<bool>(&BaseDisplayController::sgFinished));
    QSignalSpy started(m_controller->workerThread(), &QThread::started);
    QCOMPARE(runPage(), int(CalibrationSucceeded));
    // A different target for the second run shows that the options are read again and the first
    // result is not reused.
    m_records->options->setLuminanceValue(80.0);
    QCOMPARE(runPage(), int(CalibrationSucceeded));
    // Leaves time for a late second sgFinished to arrive, so that the count below would show it.
    QTest::qWait(50);
    QCOMPARE(finished.count(), 2);
    QCOMPARE(started.count(), 2);
    QVERIFY(std::abs(KeldorTest::screenWhite()[0] - 80.0) <= 1.6);
    QVERIFY(m_controller->workerThread()->isFinished());
}

// The monitor stops answering during the adjustment: the run fails once,
// the worker ends, and a later run can start again.
void tst_KeldorDisplayController::monitorStopsAnswering()
{
    QVERIFY(plug());
    QSignalSpy finished(m_controller.get(), qOverload<bool>(&BaseDisplayController::sgFinished));
    int patches = 0;
    // Unplugs at the sixth patch, when the run is already under way. With this object as context
    // the lambda runs in the test's thread, even if the signal comes from the worker.
    connect(m_controller.get(), &BaseDisplayController::sgDisplayPatchForDDC, this, [&](int, int, int) {
        if (++patches == 6)
            m_monitor->unplug();
    });
    QCOMPARE(runPage(), int(CalibrationFailed));
    QTest::qWait(50);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(m_controller->calibrator()->calibrationResult(), 4);
    QVERIFY(m_records->options->ddcFailed());
    QVERIFY(m_controller->workerThread()->isFinished());
}

// Nobody paints the patches (no page): white and black measure alike, the
// discovery reports the instrument off the screen and the run fails.
void tst_KeldorDisplayController::patchesNotSeenFailTheDiscovery()
{
    QVERIFY(plug());
    m_factory.reset();
    // With the page gone, the test itself registers the controller for the colorimeter's readings,
    // checks for the monitor and starts the run.
    colorimeterController()->addListener(m_controller.get());
    QSignalSpy finished(m_controller.get(), qOverload<bool>(&BaseDisplayController::sgFinished));
    QSignalSpy offScreen(m_controller->calibrator(), &KeldorDDCCalibratorThread::sgDeviceOffScreen);
    QVERIFY(m_controller->initializeDDC());
    m_controller->startCalibration();
    QVERIFY(waitFor([&] { return !finished.isEmpty(); }, 30000));
    // The colorimeter controller outlives this test's controller, so the listener is taken off
    // before cleanup() deletes it.
    colorimeterController()->removeListener(m_controller.get());
    // The argument of sgFinished is true for failure, not for success.
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(m_controller->calibrator()->discoveryResult(), 7);
    // Still 0, because the run ended in the discovery and no calibration result was reached.
    QCOMPARE(m_controller->calibrator()->calibrationResult(), 0);
    QCOMPARE(offScreen.count(), 1);
    QVERIFY(m_records->options->ddcFailed());
    // Even after the failed run the monitor's colour preset (VCP 0x14) is the user preset 0x0B.
    QCOMPARE(vcp(m_monitor, 0x14), 0x0B);
}

PALIMOR_TEST_MAIN(tst_KeldorDisplayController)
#include "tst_KeldorDisplayController.moc"
