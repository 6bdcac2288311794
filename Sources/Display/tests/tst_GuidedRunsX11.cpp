// Whole measuring runs through the page stack on the test X server with the
// guided pages: pre-calibration with a simulated user at the display's
// controls, a projector run with its aiming check, and the automatic
// display control with a test display controller that fails or succeeds and
// with a built-in panel's backlight controller on a fake logind, and a
// third-party monitor adjusted over DDC/CI.

#include "FullScreenFixtures.h"
#include "FullScreenRunFixtures.h"

#include "AppleDisplayController.h"
#include "BacklightFixtures.h"
#include "BaseDisplayController.h"
#include "Customization.h"
#include "DisplayContrastClipTestView.h"
#include "DisplayControllers.h"
#include "DisplayDDCPageModel.h"
#include "DisplayDeviceFactory.h"
#include "DisplayInstructionPageView.h"
#include "DisplayMeasurePreCalBrightnessModel.h"
#include "DisplayMeasurePreCalBrightnessView.h"
#include "DisplayPatchTiming.h"
#include "DisplayProfileUtil.h"
#include "DisplayProjectorAngleFinderPageView.h"
#include "DisplaySelector.h"
#include "DisplayWhitePointModel.h"
#include "DisplayWhitePointView.h"
#include "FullScreenStackedWidget.h"
#include "KeldorDisplayController.h"
#include "LibraryCallbacks.h"
#include "Lumo3DisplayInstructionAmbientView.h"
#include "ModalAnswer.h"
#include "SimulatedDisplayUser.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "XvfbEdid.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace FullScreenTest;

namespace {

double deltaUv(const Quvx::XYZColorValue& xyz, double x, double y)
{
    return FullScreenTest::deltaUv(xyz.X(), xyz.Y(), xyz.Z(), x, y);
}

// A display controller whose hardware adjustment ends with the given result.
class ScriptedController : public BaseDisplayController
{
public:
    ScriptedController(DisplayProfileOptionsInfo* options, bool fails)
        : BaseDisplayController(options, "Lumo3")
        , m_fails(fails)
    {
    }
    bool initializeDDC() override { return true; }
    void startCalibration() override
    {
        QTimer::singleShot(50, this, [this] {
            emit sgDisplayPatchForDDC(255, 255, 255);
            emit sgFinished(m_fails);
        });
    }

private:
    bool m_fails;
};

}

class tst_GuidedRunsX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void preCalibrationWithTheSimulatedUser();
    void projectorRun();
    void automaticControl_data();
    void automaticControl();
    void builtInPanel();
    void ddcMonitor_data();
    void ddcMonitor();

private:
    // Runs the stack's instruction page with every control adjustable.
    void passInstructionPage(bool controls);
    // A display profiling run with automatic display control on the display
    // of that name, whose controller the program's registry makes.
    void startWithTheRegistry(const QString& displayName, bool builtInPanel)
    {
        m_records->startWorkflow(eWorkflowType::DisplayProfile);
        m_records->options->setPerformDDC(true);
        m_records->options->setAppleDisplay(builtInPanel);
        QVERIFY(m_records->storePreviews());
        DisplayInfo display;
        display.name = displayName;
        display.displayId = m_records->options->displayIndex();
        m_displaysBefore = DisplaySelector::getInstance()->displays();
        m_registryUsed = true;
        DisplaySelector::getInstance()->setDisplays({display});
        DisplayControllers::install();
    }
    // The test patches and the colorimeter's diffuser page after them.
    void finishTestPatches(QSignalSpy& done, quvsim::Instrument* instrument);

    BacklightFixture m_backlight;
    DisplayInfoList m_displaysBefore;
    bool m_registryUsed = false;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<Records> m_records;
    std::unique_ptr<DisplayDeviceFactory> m_factory;
    std::unique_ptr<FullScreenStackedWidget> m_stack;
    quvsim::VirtualDisplay* m_display = nullptr;
};

void tst_GuidedRunsX11::initTestCase()
{
    Q_INIT_RESOURCE(palimor);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("Needs the test X server.");
    // The private bus stands in for the system bus before anything connects to it.
    m_backlight.start();
    useRealProfileEngine();
    DisplayPatchTiming::setScale(0.01);
}

void tst_GuidedRunsX11::init()
{
    m_mainWindow = std::make_unique<MainWindow>();
    m_records = std::make_unique<Records>();
    m_display = prepareDisplay(0.02);
    m_display->setNoise(0);
    QVERIFY(DisplayProfileUtil::setLuts(0, identityLut()));
    m_factory = std::make_unique<DisplayDeviceFactory>(&m_records->factory);
    m_stack = std::make_unique<FullScreenStackedWidget>(m_records->options, m_factory.get());
}

void tst_GuidedRunsX11::cleanup()
{
    QVERIFY(!fullScreenWindowLeft());
    m_stack.reset();
    m_factory.reset();
    if (m_registryUsed) {
        DisplayControllers::clear();
        DisplaySelector::getInstance()->setDisplays(m_displaysBefore);
        m_registryUsed = false;
    }
    Customization::setDisplayControllerMaker(nullptr);
    m_records.reset();
    m_mainWindow.reset();
    DisplayProfileUtil::setLuts(0, identityLut());
    world().reset();
    QVERIFY(waitFor([] { return !colorimeterController()->isConnected(); }));
}

void tst_GuidedRunsX11::passInstructionPage(bool controls)
{
    DisplayInstructionPageView* instruction = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((instruction = shownPage<DisplayInstructionPageView>())
                                 && instruction->indicatorWindow()->nextButton()->isEnabled(),
                             10000);
    if (controls)
        for (QCheckBox* box : {instruction->contrastBox(), instruction->rgbBox(), instruction->brightnessBox()})
            if (!box->isChecked())
                box->click();
    instruction->indicatorWindow()->nextButton()->click();
}

void tst_GuidedRunsX11::finishTestPatches(QSignalSpy& done, quvsim::Instrument* instrument)
{
    const bool reached =
        waitFor([&] { return !done.isEmpty() || shownPage<Lumo3DisplayInstructionAmbientView>(); }, 150000);
    if (!reached)
        qWarning().noquote() << PalimorTest::displayLogText().right(6000);
    QVERIFY(reached);
    if (auto* diffuser = shownPage<Lumo3DisplayInstructionAmbientView>()) {
        instrument->setDiffuser(quvsim::Diffuser::Ambient);
        QVERIFY(waitFor([&] { return diffuser->indicatorWindow()->nextButton()->isEnabled(); }));
        diffuser->indicatorWindow()->nextButton()->click();
    }
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
    QCOMPARE(done.first().first().toBool(), true);
}

// Pre-calibration on: the clip test passes by itself, the user turns the
// gains until the gauges sit in the middle and the backlight until the
// luminance gauge shows OK, then the test patches are measured.
void tst_GuidedRunsX11::preCalibrationWithTheSimulatedUser()
{
    m_records->startWorkflow(eWorkflowType::DisplayProfile);
    m_records->options->setPerformPreCalibration(true);
    QVERIFY(m_records->storePreviews());
    quvsim::Instrument* instrument = plugColorimeter();
    QVERIFY(instrument);

    SimulatedDisplayUser user(m_records->factory, m_records->options, m_display);

    QSignalSpy done(m_stack.get(), SIGNAL(sgMeasurementsDone(bool)));
    ModalAnswer answer(QMessageBox::Ok);
    m_stack->start(false, true);
    passInstructionPage(true);

    // The clip test measures by itself and passes: no maximum contrast page.
    DisplayWhitePointView* whitePoint = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((whitePoint = shownPage<DisplayWhitePointView>()), 20000);
    QVERIFY(m_records->options->contrastClipTestResult());
    QVERIFY(waitFor([&] { return user.gainsReached(); }, 30000));
    const double whiteError = deltaUv(m_display->emittedXyz(Qt::white), 0.3127, 0.3290);
    QVERIFY2(whiteError <= 0.01, qPrintable(QString::number(whiteError)));
    whitePoint->indicatorWindow()->nextButton()->click();

    DisplayMeasurePreCalBrightnessView* brightness = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((brightness = shownPage<DisplayMeasurePreCalBrightnessView>()), 20000);
    const bool settled = waitFor([&] { return user.luminanceReached(); }, 30000);
    if (!settled)
        qWarning() << "gauge" << user.levels << "white Y" << m_display->emittedXyz(Qt::white).Y << "backlight"
                   << user.backlight;
    QVERIFY(settled);
    brightness->indicatorWindow()->nextButton()->click();

    finishTestPatches(done, instrument);
    // The verification white through the loaded 'vcgt' is on the target.
    const Quvx::XYZColorValue white = m_records->options->measuredWhite();
    QVERIFY2(deltaUv(white, 0.3127, 0.3290) <= 0.003, qPrintable(QString::number(deltaUv(white, 0.3127, 0.3290))));
    QVERIFY(std::fabs(white.Y() - 120) <= 120 * 0.05);
}

// A projector run: the aiming check passes with the colorimeter at the
// centre, then the test patches.
void tst_GuidedRunsX11::projectorRun()
{
    m_records->startWorkflow(eWorkflowType::ProjectorProfile);
    QVERIFY(m_records->storePreviews());
    m_display->setTechnology(QStringLiteral("Projector"));
    quvsim::Instrument* instrument = plugColorimeter();
    QVERIFY(instrument);
    QSignalSpy done(m_stack.get(), SIGNAL(sgMeasurementsDone(bool)));
    ModalAnswer answer(QMessageBox::Ok);
    m_stack->start(false, false);
    passInstructionPage(false);
    QTRY_VERIFY_WITH_TIMEOUT(shownPage<DisplayProjectorAngleFinderPageView>(), 10000);
    finishTestPatches(done, instrument);
    QVERIFY(m_records->measurements.hasCompleteMeasurements(0));
    QVERIFY(m_records->measurements.hasCompleteMeasurements(1));
}

void tst_GuidedRunsX11::automaticControl_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("failed: the pre-calibration chain") << true;
    QTest::newRow("succeeded: the test patches") << false;
}

void tst_GuidedRunsX11::automaticControl()
{
    QFETCH(bool, fails);
    m_records->startWorkflow(eWorkflowType::DisplayProfile);
    m_records->options->setPerformDDC(true);
    QVERIFY(m_records->storePreviews());
    ScriptedController controller(m_records->options, fails);
    Customization::setDisplayControllerMaker([&controller](PreCalBrightnessModel*) -> BaseDisplayController* { return &controller; });
    quvsim::Instrument* instrument = plugColorimeter();
    QVERIFY(instrument);
    QSignalSpy done(m_stack.get(), SIGNAL(sgMeasurementsDone(bool)));
    ModalAnswer answer(QMessageBox::Ok);
    m_stack->start(true, false);
    passInstructionPage(true);
    if (!fails) {
        finishTestPatches(done, instrument);
        QVERIFY(!m_records->options->ddcFailed());
        QVERIFY(!m_records->options->contrastClipTestResult());
        return;
    }
    // The clip test runs, then the white point page; going back there ends the run.
    DisplayWhitePointView* whitePoint = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((whitePoint = shownPage<DisplayWhitePointView>()), 20000);
    QVERIFY(m_records->options->ddcFailed());
    QVERIFY(m_records->options->contrastClipTestResult());
    whitePoint->indicatorWindow()->previousButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
    QVERIFY(!m_records->measurements.hasCompleteMeasurements(0));
}

// A built-in panel with automatic display control, through the registry: its
// backlight controller brings white to the (raised) target through logind
// before the test patches, and the profiled white lands on the target.
void tst_GuidedRunsX11::builtInPanel()
{
    if (!m_backlight.isRunning())
        QSKIP("no dbus-daemon for a private system bus");
    m_backlight.resetTree();
    m_backlight.addDevice(QStringLiteral("intel_backlight"), QStringLiteral("raw"), 1000, QStringLiteral("eDP-1"));
    m_display->setWhiteLuminance(200.0);
    DisplayProfileOptionsInfo* options = m_records->options;
    startWithTheRegistry(QStringLiteral("Built-in Display"), true);
    double adjusted = -1.0;
    double target = -1.0;
    connect(m_records->factory.displayDDCPageModel(), &DisplayDDCPageModel::sgCalibrationDone, this,
            [&](eCalibrationResult, int) {
                adjusted = m_display->emittedXyz(Qt::white).Y;
                auto* controller = qobject_cast<AppleDisplayController*>(Customization::getInstance()->displayController());
                if (controller)
                    target = options->whitePointType() == DisplayProfileOptionsInfo::Native
                        ? options->luminanceValue()
                        : controller->computedTarget();
            });
    quvsim::Instrument* instrument = plugColorimeter();
    QVERIFY(instrument);
    QSignalSpy done(m_stack.get(), SIGNAL(sgMeasurementsDone(bool)));
    ModalAnswer answer(QMessageBox::Ok);
    m_stack->start(true, false);
    passInstructionPage(true);
    finishTestPatches(done, instrument);

    QVERIFY(!options->ddcFailed());
    QVERIFY(target > 0);
    QVERIFY2(std::fabs(adjusted - target) < 2.0 + 0.01 * target,
             qPrintable(QStringLiteral("%1 / %2").arg(adjusted).arg(target)));
    const QList<double> levels = m_backlight.logind.levels();
    QVERIFY(levels.size() >= 3);
    QCOMPARE(levels.mid(0, 3), (QList<double>{0.2, 1.0, 0.5}));
    const Quvx::XYZColorValue white = options->measuredWhite();
    QVERIFY2(std::fabs(white.Y() - options->luminanceValue()) <= 0.05 * options->luminanceValue(),
             qPrintable(QStringLiteral("%1 / %2").arg(white.Y()).arg(options->luminanceValue())));
}

void tst_GuidedRunsX11::ddcMonitor_data()
{
    QTest::addColumn<bool>("stopsAnswering");
    QTest::newRow("adjusted: the test patches") << false;
    QTest::newRow("stops answering: the pre-calibration chain") << true;
}

// A third-party monitor behind the screen's output, through the registry:
// the DDC controller brings it to the target white and luminance before the
// test patches; a monitor that stops answering fails the adjustment and the
// run goes on with the pre-calibration pages.
void tst_GuidedRunsX11::ddcMonitor()
{
    QFETCH(bool, stopsAnswering);
    PalimorTest::XvfbEdid edid;
    if (!edid.isUsable())
        QSKIP("the X server has no RandR output");
    quvsim::DdcMonitor* monitor = KeldorTest::plugMonitorOnOutput(edid);
    QVERIFY(monitor);
    DisplayProfileOptionsInfo* options = m_records->options;
    startWithTheRegistry(QStringLiteral("MKW 27Q"), false);
    options->setWhitePointType(DisplayProfileOptionsInfo::Yxy);
    options->setWhitePointYxy(1.0, 0.3127, 0.3290);
    options->setLuminanceType(DisplayProfileOptionsInfo::LuminanceCustom);
    options->setLuminanceValue(100.0);
    std::array<double, 3> adjusted{{-1, -1, -1}};
    connect(m_records->factory.displayDDCPageModel(), &DisplayDDCPageModel::sgCalibrationDone, this,
            [&](eCalibrationResult, int) { adjusted = KeldorTest::screenWhite(); });
    int patches = 0;
    connect(m_records->factory.displayDDCPageModel(), &DisplayDDCPageModel::sgDisplayPatchForDDC, this,
            [&](int, int, int) {
                if (stopsAnswering && ++patches == 6)
                    monitor->unplug();
            });
    quvsim::Instrument* instrument = plugColorimeter();
    QVERIFY(instrument);
    QSignalSpy done(m_stack.get(), SIGNAL(sgMeasurementsDone(bool)));
    ModalAnswer answer(QMessageBox::Ok);
    m_stack->start(true, false);
    passInstructionPage(true);
    if (stopsAnswering) {
        DisplayWhitePointView* whitePoint = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((whitePoint = shownPage<DisplayWhitePointView>()), 60000);
        QVERIFY(options->ddcFailed());
        whitePoint->indicatorWindow()->previousButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
    } else {
        finishTestPatches(done, instrument);
        QVERIFY(!options->ddcFailed());
        const QString shown = QStringLiteral("Y %1 x %2 y %3").arg(adjusted[0]).arg(adjusted[1]).arg(adjusted[2]);
        QVERIFY2(std::hypot(adjusted[1] - 0.3127, adjusted[2] - 0.3290) <= 0.003, qPrintable(shown));
        QVERIFY2(std::fabs(adjusted[0] - 100.0) <= 2.0, qPrintable(shown));
        QVERIFY(m_records->measurements.hasCompleteMeasurements(0));
    }
    QVERIFY(qobject_cast<KeldorDisplayController*>(Customization::getInstance()->displayController()));
    world().removeMonitor(monitor);
}

PALIMOR_TEST_MAIN(tst_GuidedRunsX11)
#include "tst_GuidedRunsX11.moc"
