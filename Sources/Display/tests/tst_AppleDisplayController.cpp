// Built-in panels: the backlight layer on a temporary sysfs tree and a fake
// logind on a private system bus, and the backlight controller's luminance
// search on the simulated display (the backlight sets its brightness),
// driven by the automatic display control page with the simulated
// colorimeter, offscreen.

#include "FullScreenFixtures.h"

#include "AppleDisplayController.h"
#include "BacklightFixtures.h"
#include "Customization.h"
#include "DisplayDDCPageModel.h"
#include "DisplayDDCPageView.h"
#include "DisplayDeviceFactory.h"
#include "DisplayPatchTiming.h"
#include "PreCalBrightnessModel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

#include <memory>

namespace {

using namespace FullScreenTest;

// Counts matches in the whole display log so far. Earlier cases may have logged the same text, so
// callers take a count before the action and expect exactly one more after it.
int logCount(const QString& text)
{
    return PalimorTest::displayLogText().count(text);
}

// Luminance of full white on screen 0 now.
double whiteLuminance()
{
    // Asks the simulated display directly instead of going through the colorimeter, so a result
    // can be checked independently of the readings the controller worked from.
    return world().display(0)->emittedXyz(Qt::white).Y;
}

}

// Each case gets a new set of records, controller and device factory from init(). runPage() lets
// the automatic control page drive the controller, which sets the backlight through the fake
// logind and reads the simulated colorimeter. The cases then judge a run by the levels logind
// recorded, the controller's signals, the log and the light of the panel.
class tst_AppleDisplayController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void deviceOfTheOutput_data();
    void deviceOfTheOutput();
    void levelsThroughLogindOrSysfs();
    void runs_data();
    void runs();
    void nonNativeWhiteMeasuresFourPatches();
    void writeRefused();
    void noBacklightAtTheDisplay();
    void startWithoutInitialization();
    void measurementErrorRestoresFullBrightness();
    void lateReadingsAfterTheEndAreIgnored();

private:
    // Returns the device's folder, which some cases use to reach its brightness file. The maximum
    // sets the device's units: with 1000, a level of 0.2 is a raw value of 200. Without a
    // connector the device belongs to no particular output and can be chosen by its type alone.
    QString addDevice(const QString& name, const QString& type, int maximum, const QString& connector = QString())
    {
        return m_backlight.addDevice(name, type, maximum, connector);
    }
    void resetTree() { m_backlight.resetTree(); }
    int runPage() { return runUntilDone(m_page); }
    // Levels as fractions of the maximum, in the order logind took them. A call that logind
    // refuses is not recorded, so a value that went to the brightness file instead does not appear
    // here.
    QList<double> levelsWritten() { return m_backlight.logind.levels(); }

    BacklightFixture m_backlight;
    // Refers into m_backlight, so it has to be declared after it.
    FakeLogindSession& m_logind = m_backlight.logind;
    // Set once in initTestCase(); while it is false, init() skips every case.
    bool m_busReady = false;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<Records> m_records;
    std::unique_ptr<DisplayDeviceFactory> m_factory;
    std::unique_ptr<AppleDisplayController> m_controller;
    // Fetched anew from m_factory in init(), and not to be used once cleanup() has reset the
    // factory.
    DisplayDDCPageView* m_page = nullptr;
};

void tst_AppleDisplayController::initTestCase()
{
    // The private bus must stand in for the system bus before anything connects to it.
    m_busReady = m_backlight.start();
    Q_INIT_RESOURCE(palimor);
    // Without DISPLAY the process finds no X server, so nothing here can change a real screen. It
    // is cleared before the main window is made.
    qunsetenv("DISPLAY");
    m_mainWindow = std::make_unique<MainWindow>();
}

void tst_AppleDisplayController::cleanupTestCase()
{
    m_backlight.stop();
}

void tst_AppleDisplayController::init()
{
    if (!m_busReady)
        QSKIP("no dbus-daemon for a private system bus");
    // Starts from an empty tree, so that a device added by the case before cannot be chosen in
    // this one.
    resetTree();
    quvsim::VirtualDisplay* display = prepareDisplay(0.0);
    // Without noise the same brightness gives the same reading, which the fixed write counts and
    // narrow luminance limits in runs() depend on.
    display->setNoise(0);
    // At 200 cd/m2 for full white, the custom target of 100 set below lies near half brightness,
    // inside the range the search can reach. runs() replaces both values with its own.
    display->setWhiteLuminance(200.0);
    display->setBlackLuminance(0.2);
    world().ambient()->setIlluminance(0);
    // Cuts the patch timing to a hundredth, so that whole calibration runs stay short.
    DisplayPatchTiming::setScale(0.01);
    m_records = std::make_unique<Records>();
    m_records->startWorkflow(eWorkflowType::DisplayProfile);
    DisplayProfileOptionsInfo* options = m_records->options;
    options->setPerformDDC(true);
    // Cleared before the run, so that a true value afterwards comes from the run itself.
    options->setDdcFailed(false);
    options->setAppleDisplay(true);
    // With the native white point a run is a single luminance search without colour patches;
    // nonNativeWhiteMeasuresFourPatches() overrides this.
    options->setWhitePointType(DisplayProfileOptionsInfo::Native);
    options->setLuminanceType(DisplayProfileOptionsInfo::LuminanceCustom);
    options->setLuminanceValue(100.0);
    m_controller = std::make_unique<AppleDisplayController>(options, m_records->factory.preCalBrightnessModel(), "Lumo3");
    AppleDisplayController* controller = m_controller.get();
    // Hands out the case's own controller instead of making one, so that the case can spy on the
    // same object the page drives. It is installed before the factory and page exist. m_controller
    // keeps ownership, and the captured pointer is good only until cleanup() resets it.
    Customization::setDisplayControllerMaker([controller](PreCalBrightnessModel*) -> BaseDisplayController* {
        return controller;
    });
    m_factory = std::make_unique<DisplayDeviceFactory>(&m_records->factory);
    QVERIFY(plugColorimeter());
    // The cast is unchecked; the QVERIFY after it rules out only a null page.
    m_page = static_cast<DisplayDDCPageView*>(m_factory->ddcPageView());
    QVERIFY(m_page);
}

void tst_AppleDisplayController::cleanup()
{
    // The order matters: the factory goes first because it passes instrument events to the
    // controller, then the controller, then the maker that still holds its address. The records go
    // after both, since the factory and the controller were built on them.
    m_factory.reset();
    m_controller.reset();
    Customization::setDisplayControllerMaker(nullptr);
    m_records.reset();
    world().reset();
    // Waits for the colorimeter to be reported as gone, so that plugging it in for the next case
    // starts from a disconnected state.
    QVERIFY(waitFor([] { return !colorimeterController()->isConnected(); }));
}

void tst_AppleDisplayController::deviceOfTheOutput_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("device");
    QTest::newRow("connector with a dash") << "eDP-1" << "intel_backlight";
    // An output name may lack the dash that the connector's name has, so eDP1 must still find the
    // device under eDP-1.
    QTest::newRow("connector without a dash") << "eDP1" << "intel_backlight";
    QTest::newRow("external output: firmware first") << "HDMI-1" << "acpi_video0";
    QTest::newRow("other panel connector: by type") << "LVDS-1" << "acpi_video0";
}

// The device under the output's connector, else firmware, then platform,
// then raw.
void tst_AppleDisplayController::deviceOfTheOutput()
{
    QFETCH(QString, output);
    QFETCH(QString, device);
    // Raw is the lowest ranked type, so choosing this device for eDP-1 shows that a matching
    // connector outweighs the type.
    addDevice(QStringLiteral("intel_backlight"), QStringLiteral("raw"), 1000, QStringLiteral("eDP-1"));
    addDevice(QStringLiteral("vendor_backlight"), QStringLiteral("platform"), 10);
    // Added last and still chosen for HDMI-1 and LVDS-1, so the order of creation does not decide.
    addDevice(QStringLiteral("acpi_video0"), QStringLiteral("firmware"), 15);
    QCOMPARE(Backlight::deviceFor(output), device);

    resetTree();
    // With no firmware device left, platform has to win over raw even though the raw one was added
    // first.
    addDevice(QStringLiteral("raw_only"), QStringLiteral("raw"), 255);
    addDevice(QStringLiteral("platform_one"), QStringLiteral("platform"), 255);
    QCOMPARE(Backlight::deviceFor(QStringLiteral("HDMI-1")), QStringLiteral("platform_one"));
    resetTree();
    // With no device at all the answer is an empty name, whatever the output.
    QCOMPARE(Backlight::deviceFor(output), QString());
}

// logind takes the value in the device's units; without it (refused) the
// brightness file is written; a device name never leaves the folder.
void tst_AppleDisplayController::levelsThroughLogindOrSysfs()
{
    // An odd maximum makes the rounding visible: 0.5 * 937 = 468.5 is sent as 469.
    const QString device = addDevice(QStringLiteral("intel_backlight"), QStringLiteral("raw"), 937, QStringLiteral("eDP-1"));
    QCOMPARE(Backlight::setLevel(QStringLiteral("intel_backlight"), 0.5), Backlight::Ok);
    QCOMPARE(m_logind.calls(), QStringList{QStringLiteral("backlight intel_backlight 469")});
    QCOMPARE(Backlight::brightness(QStringLiteral("intel_backlight")), 469);
    // The level is worked out from the raw value, so it reads back as 469 / 937, about 0.5005, and
    // not as the 0.5 that was asked for.
    QVERIFY(std::abs(Backlight::level(QStringLiteral("intel_backlight")) - 469.0 / 937) < 1e-9);
    // A level above 1 is clamped to the maximum and still counts as a success.
    QCOMPARE(Backlight::setLevel(QStringLiteral("intel_backlight"), 1.7), Backlight::Ok);
    QCOMPARE(Backlight::brightness(QStringLiteral("intel_backlight")), 937);

    m_logind.refusing = true;
    // 0.2 * 937 = 187.4 is written as 187. The number of logind calls stays at 2, so the value can
    // only have arrived through the file.
    QCOMPARE(Backlight::setLevel(QStringLiteral("intel_backlight"), 0.2), Backlight::Ok);
    QCOMPARE(BacklightTest::readText(device + QStringLiteral("/brightness")), QByteArray("187"));
    QCOMPARE(m_logind.calls().size(), 2);

    // NaN cannot be clamped to a level, so it is reported as a failed write, while an unknown name
    // or one that is a path gives NoDevice.
    QCOMPARE(Backlight::setLevel(QStringLiteral("intel_backlight"), std::nan("")), Backlight::WriteFailed);
    QCOMPARE(Backlight::setLevel(QStringLiteral("missing"), 0.5), Backlight::NoDevice);
    QCOMPARE(Backlight::setLevel(QStringLiteral(".."), 0.5), Backlight::NoDevice);
    QCOMPARE(Backlight::maxBrightness(QStringLiteral("../devices")), -1);

    // Neither logind nor the file takes it.
    QFile::remove(device + QStringLiteral("/brightness"));
    // A folder in place of the file cannot be opened for writing, not even by root, and its
    // presence also keeps the write from creating a new file.
    QDir().mkpath(device + QStringLiteral("/brightness"));
    QCOMPARE(Backlight::setLevel(QStringLiteral("intel_backlight"), 0.2), Backlight::WriteFailed);
}

void tst_AppleDisplayController::runs_data()
{
    QTest::addColumn<double>("peak");
    QTest::addColumn<double>("target");
    QTest::addColumn<bool>("reached");
    QTest::addColumn<QString>("logged");
    // The exact number of backlight writes expected; -1 leaves the number unchecked.
    QTest::addColumn<int>("writes");
    QTest::newRow("bisection") << 200.0 << 100.0 << true << "Target luminance achieved" << -1;
    // At the first level, 0.2, the panel still gives about 40 cd/m2, more than the target of 30,
    // so the run ends after one write.
    QTest::newRow("too low") << 200.0 << 30.0 << false << "Target luminance too low. The monitor can only go as low as"
                             << 1;
    // Full brightness, the second write, gives about 200 cd/m2 and cannot reach 250, so no third
    // level is tried.
    QTest::newRow("too high") << 200.0 << 250.0 << false
                              << "Target luminance too high. The monitor can only go as high as" << 2;
    // White at brightness 0.5 is within 2 cd/m2: done after the third reading.
    QTest::newRow("within 2.0 at the first step") << 200.0 << 101.5 << true << "Target luminance achieved" << 3;
    // A steep panel: no step lands within 2 cd/m2 before the bracket closes.
    QTest::newRow("bracket closes") << 2000.0 << 601.0 << true << "very close to min brightness" << -1;
}

// Whole runs with a native white point: one search, no patches; the panel
// ends at the target or the run fails once with the reason.
void tst_AppleDisplayController::runs()
{
    QFETCH(double, peak);
    QFETCH(double, target);
    QFETCH(bool, reached);
    QFETCH(QString, logged);
    QFETCH(int, writes);
    addDevice(QStringLiteral("intel_backlight"), QStringLiteral("raw"), 1000, QStringLiteral("eDP-1"));
    world().display(0)->setWhiteLuminance(peak);
    m_records->options->setLuminanceValue(target);
    QSignalSpy finished(m_controller.get(), qOverload<bool>(&BaseDisplayController::sgFinished));
    QSignalSpy patches(m_controller.get(), &BaseDisplayController::sgDisplayPatchForDDC);
    const int before = logCount(logged);

    QCOMPARE(runPage(), int(reached ? CalibrationSucceeded : CalibrationFailed));
    // Gives a second, delayed finish time to arrive before the count is checked to be one.
    QTest::qWait(20);
    QCOMPARE(finished.count(), 1);
    // The signal's argument is true for a failure, the reverse of `reached`.
    QCOMPARE(finished.first().first().toBool(), !reached);
    QCOMPARE(m_records->options->ddcFailed(), !reached);
    QCOMPARE(patches.count(), 0);
    QCOMPARE(logCount(logged), before + 1);
    const QList<double> levels = levelsWritten();
    QVERIFY(levels.size() >= 1);
    // Every run tries 0.2 first and then 1.0, which tells whether the target lies within the
    // panel's range, and only then 0.5. A run that fails early has a shorter list, hence the size
    // checks.
    QCOMPARE(levels.first(), 0.2);
    if (levels.size() >= 2)
        QCOMPARE(levels.at(1), 1.0);
    if (levels.size() >= 3)
        QCOMPARE(levels.at(2), 0.5);
    if (writes > 0)
        QCOMPARE(levels.size(), writes);
    // For a target of 100 this allows a difference of 3 cd/m2. The 2000 cd/m2 panel is left out
    // because its search ends when the bracket closes, not when the luminance is close.
    if (reached && peak < 1000.0)
        QVERIFY2(std::abs(whiteLuminance() - target) < 2.0 + 0.01 * target, qPrintable(QString::number(whiteLuminance())));
    // The controller must be idle again after a failure as well as after a success.
    QCOMPARE(m_controller->runMode(), int(AppleDisplayController::Idle));
}

// A target white other than native: red, green, blue and white once each,
// then a second search for the raised target from the brightness found.
void tst_AppleDisplayController::nonNativeWhiteMeasuresFourPatches()
{
    addDevice(QStringLiteral("intel_backlight"), QStringLiteral("raw"), 1000, QStringLiteral("eDP-1"));
    DisplayProfileOptionsInfo* options = m_records->options;
    options->setWhitePointType(DisplayProfileOptionsInfo::Yxy);
    options->setWhitePointYxy(1.0, 0.3127, 0.3290);
    QSignalSpy finished(m_controller.get(), qOverload<bool>(&BaseDisplayController::sgFinished));
    QList<QColor> shown;
    connect(m_controller.get(), &BaseDisplayController::sgDisplayPatchForDDC, this,
            [&](int r, int g, int b) { shown << QColor(r, g, b); });
    const int computed = logCount(QStringLiteral("Computed the new target luminance = "));

    QCOMPARE(runPage(), int(CalibrationSucceeded));
    QTest::qWait(20);
    QCOMPARE(finished.count(), 1);
    // The comparison also fixes the order of the patches and that each is shown once.
    QCOMPARE(shown, (QList<QColor>{Qt::red, Qt::green, Qt::blue, Qt::white}));
    QCOMPARE(m_controller->patches().size(), 4);
    QCOMPARE(logCount(QStringLiteral("Computed the new target luminance = ")), computed + 1);
    // The panel's white lies off D65: correcting it costs luminance, so the
    // second search aims higher and ends there.
    QVERIFY(m_controller->computedTarget() > 100.0);
    // Compared with the raised target, not with the 100 cd/m2 in the options, which only the first
    // search aimed for.
    QVERIFY2(std::abs(whiteLuminance() - m_controller->computedTarget()) < 2.0 + 0.01 * m_controller->computedTarget(),
             qPrintable(QStringLiteral("%1 / %2").arg(whiteLuminance()).arg(m_controller->computedTarget())));
}

// Neither logind nor the brightness file takes the first value: the run
// fails at once and nothing is measured.
void tst_AppleDisplayController::writeRefused()
{
    const QString device =
        addDevice(QStringLiteral("intel_backlight"), QStringLiteral("raw"), 1000, QStringLiteral("eDP-1"));
    QFile::remove(device + QStringLiteral("/brightness"));
    QDir().mkpath(device + QStringLiteral("/brightness"));
    // Both ways have to fail: if logind alone refused, the value would go to the brightness file
    // and the run would continue.
    m_logind.refusing = true;
    const QString text = QStringLiteral("IODisplaySetFloatParameter: Failed to set brightness to 0.2 of display %1 (error 2)")
                             .arg(m_records->options->displayIndex());
    const int before = logCount(text);
    QSignalSpy finished(m_controller.get(), qOverload<bool>(&BaseDisplayController::sgFinished));
    // The device exists here, so the result is a failed run and not CalibrationNoController.
    QCOMPARE(runPage(), int(CalibrationFailed));
    QTest::qWait(20);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(logCount(text), before + 1);
    QVERIFY(m_records->options->ddcFailed());
}

// No backlight device: the page gives up before any run.
void tst_AppleDisplayController::noBacklightAtTheDisplay()
{
    // No device is added, so the tree is still empty from init().
    const int before = logCount(QStringLiteral("_framebuffer NULL"));
    QCOMPARE(runPage(), int(CalibrationNoController));
    QCOMPARE(logCount(QStringLiteral("_framebuffer NULL")), before + 1);
    QVERIFY(m_controller->backlightDevice().isEmpty());
    QVERIFY(m_logind.calls().isEmpty());
}

void tst_AppleDisplayController::startWithoutInitialization()
{
    addDevice(QStringLiteral("intel_backlight"), QStringLiteral("raw"), 1000, QStringLiteral("eDP-1"));
    QSignalSpy finished(m_controller.get(), qOverload<bool>(&BaseDisplayController::sgFinished));
    const int before = logCount(QStringLiteral("io service port not initialized."));
    // Called directly, without initializeDDC(). The failure must be signalled before the call
    // returns, as the count is checked without waiting, and the backlight stays untouched although
    // a device exists.
    m_controller->startCalibration();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(logCount(QStringLiteral("io service port not initialized.")), before + 1);
    QVERIFY(m_logind.calls().isEmpty());
}

void tst_AppleDisplayController::measurementErrorRestoresFullBrightness()
{
    addDevice(QStringLiteral("intel_backlight"), QStringLiteral("raw"), 1000, QStringLiteral("eDP-1"));
    QSignalSpy errors(m_controller.get(), &BaseDisplayController::sgMeasurementError);
    // Before initializeDDC() the error is still passed on, which makes it the first of the two
    // counted below, but no backlight is written.
    m_controller->onMeasurementError(5);
    QVERIFY(m_logind.calls().isEmpty());
    QVERIFY(m_controller->initializeDDC());
    // Lowers the panel to 300 of 1000, so that the return to 1000 is visible.
    QVERIFY(Backlight::setLevel(QStringLiteral("intel_backlight"), 0.3) == Backlight::Ok);
    // Counted after the first error, so that only the second one adds to it.
    const int before = logCount(QStringLiteral("Measurement Error: 5"));
    m_controller->onMeasurementError(5);
    QCOMPARE(errors.count(), 2);
    QCOMPARE(errors.last().first().toInt(), 5);
    QCOMPARE(Backlight::brightness(QStringLiteral("intel_backlight")), 1000);
    QCOMPARE(logCount(QStringLiteral("Measurement Error: 5")), before + 1);
}

// Readings that come after the run's end start nothing and end nothing.
void tst_AppleDisplayController::lateReadingsAfterTheEndAreIgnored()
{
    addDevice(QStringLiteral("intel_backlight"), QStringLiteral("raw"), 1000, QStringLiteral("eDP-1"));
    QSignalSpy finished(m_controller.get(), qOverload<bool>(&BaseDisplayController::sgFinished));
    QCOMPARE(runPage(), int(CalibrationSucceeded));
    // The number of writes at the end of the run; a late reading that restarted the search would
    // add to it.
    const int writes = m_logind.calls().size();
    // The device factory still hands the instrument's events to the controller.
    colorimeterController()->measure();
    // Leaves time for the extra reading to come in; checking at once would pass before the
    // controller had seen it.
    QTest::qWait(300);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(m_logind.calls().size(), writes);
}

PALIMOR_TEST_MAIN(tst_AppleDisplayController)
#include "tst_AppleDisplayController.moc"
