// The pre-calibration pages with the simulated colorimeter offscreen and a
// simulated user who turns the virtual display's controls.

#include "FullScreenFixtures.h"
#include "FullScreenRunFixtures.h"

#include "DisplayContrastClipTestModel.h"
#include "DisplayContrastClipTestView.h"
#include "DisplayDeviceFactory.h"
#include "DisplayMaxContrastPageModel.h"
#include "DisplayMaxContrastPageView.h"
#include "DisplayMeasurePreCalBrightnessModel.h"
#include "DisplayMeasurePreCalBrightnessView.h"
#include "DisplayMeasurePreCalContrastModel.h"
#include "DisplayMeasurePreCalContrastView.h"
#include "DisplayPatchTiming.h"
#include "DisplayWhitePointModel.h"
#include "DisplayWhitePointView.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "PreCalBrightnessModel.h"
#include "PreCalContrastModel.h"
#include "PreCalWhitePointModel.h"
#include "XYZColorValue.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using namespace FullScreenTest;

// Which pre-calibration choices the options record holds.
struct Choices
{
    // The defaults describe a user who pre-calibrates by hand on a display with a contrast control
    // whose clip test has not passed. With them, choose(options, {}) leaves the guided pages
    // needed, so a test that passes {} gets a page that is really shown.
    bool preCalibration = true;
    bool ddc = false;
    bool ddcFailed = false;
    bool contrastAdjustable = true;
    bool clipPassed = false;
};

// Gains and backlight are switched on here whatever the choices say, as Choices has no field for
// them. A test that wants either off has to set it after this call, as skipRules does, or the
// setting is overwritten.
void choose(DisplayProfileOptionsInfo* options, const Choices& choices)
{
    options->setPerformPreCalibration(choices.preCalibration);
    options->setPerformDDC(choices.ddc);
    options->setDdcFailed(choices.ddcFailed);
    options->setAdjustContrast(choices.contrastAdjustable);
    options->setAdjustRGBGains(true);
    options->setAdjustBrightness(true);
    options->setContrastClipTestResult(choices.clipPassed);
}

Quvx::MeasuredColorValue xyzValue(double X, double Y, double Z)
{
    Quvx::MeasuredColorValue measured(ILLUMINATION_EMISSIVE, nullptr);
    measured.addColorValue(new Quvx::XYZColorValue(X, Y, Z));
    return measured;
}

// XYZ of a chromaticity at a luminance.
Quvx::MeasuredColorValue chromaticity(double x, double y, double Y)
{
    // X = xY/y and Z = (1 - x - y)Y/y, so y must not be zero. For x 0.3127, y 0.3290 and Y 120
    // this gives X of about 114.1 and Z of about 130.7, while Y passes through unchanged.
    return xyzValue(x * Y / y, Y, (1 - x - y) * Y / y);
}

// A user at the display's on-screen controls who follows the page's gauges:
// gains down where a primary is too strong, backlight and contrast in the
// direction of the arrow.
struct SimulatedUser
{
    // The display is only borrowed. The gains, brightness and contrast below are the user's own
    // idea of where the controls stand; they are written to the display as absolute values and not
    // read back, so anything else that moves the controls would be overridden at the next turn.
    quvsim::VirtualDisplay* display;
    double gains[3] = {1.0, 1.0, 1.0};
    double brightness = 1.0;
    double contrast = 1.0;
    int turns = 0;

    void followGains(double red, double green, double blue)
    {
        const double indicators[3] = {red, green, blue};
        for (int c = 0; c < 3; ++c) {
            // An indicator is in amounts of the primary at white Y 100;
            // the channel's light goes with the gain to the panel's gamma.
            const double ratio = std::max(0.5, 1.0 / (1.0 + indicators[c] / 0.7));
            // An indicator of 0.7 gives a ratio of 0.5, and the gain is multiplied by 0.5^(1/2.2),
            // about 0.73. An indicator of -0.35 gives a ratio of 2 and a factor of about 1.37. The
            // lower bound of 0.5 on the ratio limits how far one turn can go down, and the clamp
            // stops an upward turn at full gain.
            gains[c] = std::clamp(gains[c] * std::pow(ratio, 1 / 2.2), 0.0, 1.0);
        }
        display->setGains(gains[0], gains[1], gains[2]);
        ++turns;
    }

    // The gauge is (reached - target) / 20, and the backlight scales the light.
    void followBrightness(double level, double target)
    {
        // Inside this band the user leaves the control alone and no turn is counted. The band is
        // the same 0.1 that brightnessUserReachesTheTarget waits for, so the backlight rests once
        // the test's condition holds.
        if (std::fabs(level) <= 0.1)
            return;
        // Solving the gauge for the reached luminance gives target + 20 * level. With a target of
        // 80 and a level of 1 the display reached 100, so the backlight goes to 0.8 of its
        // setting. The floor of 0.05 keeps the display from going dark.
        brightness = std::clamp(brightness * target / (target + 20 * level), 0.05, 1.0);
        display->setBrightness(brightness);
        ++turns;
    }
};

// The total grows with each reading the instrument is asked for. Tests that look at one visit take
// the number before it and compare the difference.
int measureCommands(quvsim::Instrument* instrument)
{
    return instrument->receivedCommands().count(QStringLiteral("Measure"));
}

}

// The main window serves the whole run, while the records, the factory and the display pointer are
// renewed for each test function and each data row, because Qt Test calls init and cleanup around
// every row. The tests either drive a page with the simulated colorimeter or feed readings
// straight into a model.
class tst_PreCalibrationPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void skipRules_data();
    void skipRules();
    void clipTestVerdict_data();
    void clipTestVerdict();
    void clipTestPreviousDuringAMeasurement();
    void maxContrastButtons();
    void contrastGauge();
    void contrastPage();
    void whitePointTexts_data();
    void whitePointTexts();
    void whitePointUserReachesTheTarget();
    void brightnessGauge_data();
    void brightnessGauge();
    void brightnessUserReachesTheTarget();
    void diffuserOverTheLensGoesBack();

private:
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<Records> m_records;
    // Built on the address of the factory inside m_records, so it must go before the records do.
    // cleanup resets the two in that order, and declaring it after m_records gives the same order
    // on destruction.
    std::unique_ptr<DisplayDeviceFactory> m_factory;
    quvsim::VirtualDisplay* m_display = nullptr;
};

void tst_PreCalibrationPages::initTestCase()
{
    // Registers the compiled-in resources by hand, which is needed when they are linked from a
    // static library, where the linker may drop their automatic registration.
    Q_INIT_RESOURCE(palimor);
    // Code that looks for an X server through the environment after this point finds none.
    qunsetenv("DISPLAY");
    m_mainWindow = std::make_unique<MainWindow>();
}

void tst_PreCalibrationPages::init()
{
    // Fetched again for each test, since cleanup resets the simulated world. The pointer is not
    // owned here.
    m_display = prepareDisplay(0.02);
    // Several tests compare readings for exact results, such as a gauge of 1.0 or a grey that
    // equals the white, so two readings of the same patch must not differ by chance.
    m_display->setNoise(0);
    // The time limits passed to waitFor in the tests go with patch timing at this scale. Raising
    // it makes the pages slower and may call for longer limits.
    DisplayPatchTiming::setScale(0.05);
    world().ambient()->setIlluminance(0);
    // The records come first because the device factory is given the address of the factory within
    // them.
    m_records = std::make_unique<Records>();
    m_records->startWorkflow(eWorkflowType::DisplayProfile);
    m_factory = std::make_unique<DisplayDeviceFactory>(&m_records->factory);
}

void tst_PreCalibrationPages::cleanup()
{
    // The factory is released before the records it points into, and only then is the world reset.
    m_factory.reset();
    m_records.reset();
    world().reset();
    // The controller notices the loss of the instrument with a delay, so the function waits for
    // it. Otherwise the next test could start while the controller still counts itself as
    // connected to the old colorimeter.
    QVERIFY(waitFor([] { return !colorimeterController()->isConnected(); }));
}

// A page that is not needed passes the direction it was entered in at once
// and shows nothing.
void tst_PreCalibrationPages::skipRules_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("preCalibration");
    QTest::addColumn<bool>("ddc");
    QTest::addColumn<bool>("ddcFailed");
    QTest::addColumn<bool>("contrastAdjustable");
    QTest::addColumn<bool>("clipPassed");
    QTest::addColumn<bool>("shown");
    const QString clip = QStringLiteral("clip");
    const QString max = QStringLiteral("max");
    // The clip test page needs an adjustable contrast and either pre-calibration or automatic
    // control. A failed automatic control that is not chosen does not count: the "neither" row
    // sets ddcFailed and still expects no page.
    QTest::newRow("clip: pre-calibration") << clip << true << false << false << true << false << true;
    QTest::newRow("clip: automatic control") << clip << false << true << false << true << false << true;
    QTest::newRow("clip: neither") << clip << false << false << true << true << false << false;
    QTest::newRow("clip: no contrast control") << clip << true << true << false << false << false << false;
    // The maximum contrast page has stricter conditions than the clip test. The clip test must not
    // have passed, and automatic control brings the page up only when it is both chosen and
    // failed, which the two automatic rows tell apart.
    QTest::newRow("max: clip test failed") << max << true << false << false << true << false << true;
    QTest::newRow("max: clip test passed") << max << true << false << false << true << true << false;
    QTest::newRow("max: automatic control failed") << max << false << true << true << true << false << true;
    QTest::newRow("max: automatic control chosen only") << max << false << true << false << true << false << false;
    QTest::newRow("max: no contrast control") << max << true << false << false << false << false << false;
    const QString contrast = QStringLiteral("contrast");
    // The conditions are those of the maximum contrast page, so both pages are shown or skipped
    // together for the same choices.
    QTest::newRow("contrast: clip test failed") << contrast << true << false << false << true << false << true;
    QTest::newRow("contrast: clip test passed") << contrast << true << false << false << true << true << false;
    QTest::newRow("contrast: automatic control failed") << contrast << false << true << true << true << false << true;
    QTest::newRow("contrast: neither") << contrast << false << false << false << true << false << false;
    QTest::newRow("contrast: no contrast control") << contrast << true << false << false << false << false << false;
    const QString white = QStringLiteral("white");
    // The clip verdict is true in all rows of this page, which shows that a passed clip test does
    // not hide it. The wording of the row names matters: skipRules searches them for "native
    // white" and "no gains" to change options that have no column.
    QTest::newRow("white: pre-calibration") << white << true << false << false << true << true << true;
    QTest::newRow("white: automatic control failed") << white << false << true << true << true << true << true;
    QTest::newRow("white: neither") << white << false << true << false << true << true << false;
    QTest::newRow("white: native white") << white << true << false << false << true << true << false;
    QTest::newRow("white: no gains") << white << true << false << false << true << true << false;
    const QString brightness = QStringLiteral("brightness");
    QTest::newRow("brightness: pre-calibration") << brightness << true << false << false << true << true << true;
    // Here automatic control is enough by itself, without having failed, unlike on the white point
    // page.
    QTest::newRow("brightness: automatic control chosen") << brightness << false << true << false << true << true << true;
    QTest::newRow("brightness: neither") << brightness << false << false << true << true << true << false;
    QTest::newRow("brightness: native luminance") << brightness << true << false << false << true << true << false;
    // The comma keeps this name from matching "native white", so only the luminance becomes
    // native. The stored white is then 136 against a native 140; a difference of 4 brings the page
    // up, while the 137 of the next row, a difference of 3, does not.
    QTest::newRow("brightness: native, white point page 4 off") << brightness << true << false << false << true << true << true;
    QTest::newRow("brightness: native, white point page 3 off") << brightness << true << false << false << true << true << false;
    QTest::newRow("brightness: no backlight control") << brightness << true << false << false << true << true << false;
}

void tst_PreCalibrationPages::skipRules()
{
    QFETCH(QString, page);
    QFETCH(bool, preCalibration);
    QFETCH(bool, ddc);
    QFETCH(bool, ddcFailed);
    QFETCH(bool, contrastAdjustable);
    QFETCH(bool, clipPassed);
    QFETCH(bool, shown);
    quvsim::Instrument* colorimeter = plugColorimeter();
    QVERIFY(colorimeter);
    DisplayProfileOptionsInfo* options = m_records->options;
    // This has to come before the changes by row name below, since choose switches the gain and
    // brightness controls back on.
    choose(options, {preCalibration, ddc, ddcFailed, contrastAdjustable, clipPassed});
    // The row name doubles as input for the settings that the data columns leave out.
    const QString row = QString::fromLatin1(QTest::currentDataTag());
    if (row.contains(QLatin1String("native white")))
        options->setWhitePointType(DisplayProfileOptionsInfo::Native);
    if (row.contains(QLatin1String("no gains")))
        options->setAdjustRGBGains(false);
    if (row.contains(QLatin1String("no backlight")))
        options->setAdjustBrightness(false);
    // This also matches the "native white" row, which therefore gets a native luminance as well as
    // a native white point. Rows without "4 off" in their name store 137, including "native
    // luminance".
    if (row.contains(QLatin1String("native"))) {
        options->setLuminanceType(DisplayProfileOptionsInfo::LuminanceNative);
        options->setNativeLuminance(140);
        options->setMeasuredWhiteLuminance(row.contains(QLatin1String("4 off")) ? 136 : 137);
    }
    BaseDeviceView* view = nullptr;
    if (page == QLatin1String("clip"))
        view = m_factory->contrastClipTestView();
    else if (page == QLatin1String("max"))
        view = m_factory->maxContrastPageView();
    else if (page == QLatin1String("contrast"))
        view = m_factory->preCalContrastView();
    else if (page == QLatin1String("white"))
        view = m_factory->whitePointView();
    else
        view = m_factory->preCalBrightnessView();
    QVERIFY(view);
    // The view is first converted to its listener base and only then to void*. With several base
    // classes the address of the base can differ from that of the view, and comparing the raw
    // pointers would fail for the same object.
    QCOMPARE(static_cast<void*>(m_factory->currentPage()), static_cast<void*>(static_cast<QuorvaneDevice::VexaDeviceControllerListener*>(view)));
    // A skipped page is tried in both directions, because it must hand on the one it was given. A
    // shown page is entered once, hidden again, and the loop ends.
    for (ePageAction action : {PageActionNext, PageActionPrevious}) {
        QSignalSpy changes(view, &BaseDeviceView::sgChangePage);
        view->clearMeasureFlags(action);
        if (shown) {
            QVERIFY(view->isVisible());
            QVERIFY(changes.isEmpty());
            // The maximum contrast page is not a PreCalibrationPageView, so it is hidden through
            // its own class. A new page that derives from neither would need its own branch here,
            // as the static_cast below does not check.
            if (auto* guided = dynamic_cast<PreCalibrationPageView*>(view))
                guided->hidePage();
            else
                static_cast<DisplayMaxContrastPageView*>(view)->hidePage();
            break;
        }
        // There is no wait before this check: the page change must be emitted within
        // clearMeasureFlags itself.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.first().first().value<ePageAction>(), action);
        QVERIFY(!view->isVisible());
    }
    if (!shown) {
        // Running the event loop for a moment gives a measurement that was queued by mistake the
        // time to reach the instrument. The count is taken from zero, so plugging in the
        // colorimeter must not measure either.
        QTest::qWait(50);
        QCOMPARE(measureCommands(colorimeter), 0);
    }
}

// The display's contrast control: 1.0 keeps the light grey below white,
// above it the grey clips to white.
void tst_PreCalibrationPages::clipTestVerdict_data()
{
    QTest::addColumn<double>("contrast");
    QTest::addColumn<bool>("passed");
    QTest::newRow("no clipping") << 1.0 << true;
    QTest::newRow("grey clipped") << 1.1 << false;
}

void tst_PreCalibrationPages::clipTestVerdict()
{
    QFETCH(double, contrast);
    QFETCH(bool, passed);
    quvsim::Instrument* colorimeter = plugColorimeter();
    QVERIFY(colorimeter);
    choose(m_records->options, {});
    // The stored verdict starts as the opposite of the expected one, and the first run below also
    // ends in the opposite one. Only the second run can bring it to the value checked at the end.
    m_records->options->setContrastClipTestResult(!passed);
    auto* page = static_cast<DisplayContrastClipTestView*>(m_factory->contrastClipTestView());
    QVERIFY(page);
    QCOMPARE(page->indicatorWindow()->titleLabel()->text(), QStringLiteral("Profile My Display"));
    QCOMPARE(page->waitLabel()->text(), QStringLiteral("Measurement in progress. Please wait..."));

    // A first run on a clipping display, then the run of the case: the
    // second run's verdict depends on its own six patches only.
    for (double setting : {passed ? 1.2 : 1.0, contrast}) {
        // The case that passes is preceded by a run at 1.2, the case that fails by one at 1.0, so
        // a reading or verdict left over from the first run would show up in the second.
        m_display->setContrast(setting);
        QSignalSpy changes(page, &BaseDeviceView::sgChangePage);
        const int before = measureCommands(colorimeter);
        page->clearMeasureFlags(PageActionNext);
        QVERIFY(page->isVisible());
        // The test is automatic, so Next stays disabled and the page moves on by itself; Previous
        // is the user's only way out.
        QVERIFY(!page->indicatorWindow()->nextButton()->isEnabled());
        QVERIFY(page->indicatorWindow()->previousButton()->isEnabled());
        QVERIFY(waitFor([&] { return !changes.isEmpty(); }, 10000));
        QCOMPARE(changes.first().first().value<ePageAction>(), PageActionNext);
        // One reading for each of the six patches. The difference is used because the second run
        // adds its commands to those of the first.
        QCOMPARE(measureCommands(colorimeter) - before, 6);
        QVERIFY(!page->isVisible());
        QCOMPARE(m_records->options->contrastClipTestResult(), setting <= 1.0);
        for (int i = 0; i < 6; ++i) {
            Quvx::MeasuredColorValue* measured = nullptr;
            QVERIFY(page->model()->patches().at(i)->measuredColor(ILLUMINATION_EMISSIVE, measured));
        }
    }
    QCOMPARE(m_records->options->contrastClipTestResult(), passed);
    const QString log = PalimorTest::displayLogText();
    // Patches are counted from 0 in the log, so number 5 is the last of the six.
    QVERIFY(log.contains(QStringLiteral("Measurement received for clip test patch # 5")));
    QVERIFY(log.contains(QStringLiteral("Contrast Clip Test Patch 5: ")));
    QVERIFY(log.contains(QStringLiteral("Contrast Clip Test: White: ")));
}

void tst_PreCalibrationPages::clipTestPreviousDuringAMeasurement()
{
    quvsim::Instrument* colorimeter = plugColorimeter();
    QVERIFY(colorimeter);
    choose(m_records->options, {});
    // The stored verdict is true while the display clips at 1.2, so a run that finished would
    // store false. Finding true at the end shows that a run broken off leaves the earlier verdict
    // alone.
    m_records->options->setContrastClipTestResult(true);
    m_display->setContrast(1.2);
    auto* page = static_cast<DisplayContrastClipTestView*>(m_factory->contrastClipTestView());
    QSignalSpy changes(page, &BaseDeviceView::sgChangePage);
    // The third reading takes its time, so that Previous comes while it is
    // under way however loaded the machine is.
    QVERIFY(addRule(R"({"when": {"device": "Lumo3", "command": "Measure", "nth": 3}, "then": {"delayMs": 40000}})"));
    const int before = measureCommands(colorimeter);
    page->clearMeasureFlags(PageActionNext);
    // Previous while the third patch is measured.
    QVERIFY(waitFor([&] { return measureCommands(colorimeter) - before == 3; }, 10000));
    page->indicatorWindow()->previousButton()->click();
    // The click itself does not leave the page. The change is emitted later from the event loop,
    // which is why the next line waits for it.
    QVERIFY(changes.isEmpty());
    QVERIFY(waitFor([&] { return !changes.isEmpty(); }, 10000));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().value<ePageAction>(), PageActionPrevious);
    QVERIFY(!page->isVisible());
    QVERIFY(!page->indicatorWindow()->isVisible());
    // Time for a fourth reading to be sent if the loop were still running. Neither the command
    // count nor the model may move on: index 2 is the third patch, counted from 0.
    QTest::qWait(100);
    QCOMPARE(measureCommands(colorimeter) - before, 3);
    QCOMPARE(page->model()->index(), 2);
    QVERIFY(m_records->options->contrastClipTestResult());
}

void tst_PreCalibrationPages::maxContrastButtons()
{
    // Without a connected colorimeter the factory has no page to give, so this check must stand
    // before the instrument is plugged in.
    QVERIFY(!m_factory->maxContrastPageView());
    QVERIFY(plugColorimeter());
    choose(m_records->options, {});
    auto* page = static_cast<DisplayMaxContrastPageView*>(m_factory->maxContrastPageView());
    QVERIFY(page);
    QCOMPARE(page->instructionLabel()->text(),
             QStringLiteral("Set the contrast of your display to its maximum using your display's control panel."));
    QCOMPARE(page->palette().color(QPalette::Window), QColor(Qt::black));
    for (ePageAction action : {PageActionNext, PageActionPrevious}) {
        QSignalSpy changes(page, &BaseDeviceView::sgChangePage);
        // The page is entered forwards in both rounds; the loop variable only selects the button
        // to click.
        page->clearMeasureFlags(PageActionNext);
        QVERIFY(page->isVisible());
        QVERIFY(page->indicatorWindow()->nextButton()->isEnabled());
        QVERIFY(page->indicatorWindow()->previousButton()->isEnabled());
        (action == PageActionNext ? page->indicatorWindow()->nextButton() : page->indicatorWindow()->previousButton())
            ->click();
        // This page takes no readings, so a click leaves at once and no wait is needed, unlike on
        // the measuring pages.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.first().first().value<ePageAction>(), action);
        QVERIFY(!page->isVisible());
        QVERIFY(!page->indicatorWindow()->isVisible());
    }
}

// The contrast gauge against the reference pair of white and grey levels.
void tst_PreCalibrationPages::contrastGauge()
{
    // The model is driven directly, with no page and no instrument; the readings below are made
    // up.
    DisplayMeasurePreCalContrastModel* model = m_records->factory.displayMeasurePreCalContrastModel();
    QCOMPARE(model, m_records->factory.displayMeasurePreCalContrastModel());
    QSignalSpy gauge(model, &DisplayMeasurePreCalContrastModel::sgUpdateContrastIndicator);
    model->onPageShown();
    QCOMPARE(model->currentPatchColor(), QColor(255, 255, 255));
    // One round of the loop: the white is read first, then the grey, after which white is up
    // again. A failed check inside the lambda returns from the lambda only; the test is still
    // marked as failed but runs on.
    auto pair = [&](double white, double grey) {
        QVERIFY(model->addMeasurement(xyzValue(white * 0.95, white, white * 1.09)));
        QCOMPARE(model->currentPatchColor(), QColor(242, 242, 242));
        QVERIFY(model->addMeasurement(xyzValue(grey * 0.95, grey, grey * 1.09)));
        QCOMPARE(model->currentPatchColor(), QColor(255, 255, 255));
    };
    // The first pair after the page is shown only sets the reference, a gap of 10 between white
    // and grey, and so gives no gauge value.
    pair(150, 140);
    QVERIFY(gauge.isEmpty());
    // The grey has moved to within 1 of the white, and the gauge goes to 0.5. Going back to the
    // gap of the reference returns it to 0.0.
    pair(150, 149);
    QCOMPARE(gauge.count(), 1);
    QCOMPARE(gauge.last().first().toDouble(), 0.5);
    pair(150, 140);
    QCOMPARE(gauge.last().first().toDouble(), 0.0);
    // A white 0.2 above the reference moves nothing and becomes the reference.
    pair(150.2, 140);
    QCOMPARE(gauge.count(), 2);
    QCOMPARE(m_records->factory.preCalContrastModel()->referenceWhite(), 150.2);
    // A new visit takes the reference again.
    model->onPageShown();
    // A gap of 1 moved the gauge earlier, but here it belongs to the first pair of the visit and
    // is taken as the reference, so the count stays at 2.
    pair(100, 99);
    QCOMPARE(gauge.count(), 2);
    // A reading without XYZ or L*a*b* stops the loop.
    Quvx::MeasuredColorValue empty(ILLUMINATION_EMISSIVE, nullptr);
    QVERIFY(!model->addMeasurement(empty));
    QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("Neither XYZ nor Lab data is available.")));
}

// On the simulated display: no gauge after the first pair, the gauge and
// Next after the second; Next pressed while measuring leaves when the
// measurement arrives.
void tst_PreCalibrationPages::contrastPage()
{
    quvsim::Instrument* colorimeter = plugColorimeter();
    QVERIFY(colorimeter);
    choose(m_records->options, {});
    // Above 1.0 the light grey clips to white, which drives the gauge to its 1.0 reading below.
    m_display->setContrast(1.2);
    auto* page = static_cast<DisplayMeasurePreCalContrastView*>(m_factory->preCalContrastView());
    QVERIFY(page);
    // Asking the factory again returns the same view rather than a second one.
    QCOMPARE(static_cast<BaseDeviceView*>(page), m_factory->preCalContrastView());
    QSignalSpy gauge(page->model(), &DisplayMeasurePreCalContrastModel::sgUpdateContrastIndicator);
    QSignalSpy changes(page, &BaseDeviceView::sgChangePage);
    const int before = measureCommands(colorimeter);
    page->clearMeasureFlags(PageActionNext);
    QCOMPARE(page->infoLabel()->text(), QStringLiteral("Measurement in progress. Please wait...."));
    QVERIFY(!page->indicatorWindow()->nextButton()->isEnabled());
    // The third Measure command means that the first white and grey are done and the second white
    // is under way. The gauge must still be silent, since it needs the grey of the second pair.
    QVERIFY(waitFor([&] { return measureCommands(colorimeter) - before == 3; }, 10000));
    QVERIFY(gauge.isEmpty());
    QVERIFY(!page->indicatorWindow()->nextButton()->isEnabled());
    QVERIFY(waitFor([&] { return !gauge.isEmpty(); }, 10000));
    // The clipped grey equals the white: turn the contrast down.
    QCOMPARE(gauge.first().first().toDouble(), 1.0);
    QVERIFY(page->indicatorWindow()->nextButton()->isEnabled());
    QVERIFY(page->infoLabel()->text().startsWith(QStringLiteral("Adjust your display's contrast control")));
    page->indicatorWindow()->nextButton()->click();
    QVERIFY(waitFor([&] { return !changes.isEmpty(); }, 10000));
    QCOMPARE(changes.first().first().value<ePageAction>(), PageActionNext);
    QVERIFY(!page->isVisible());
    // The count is taken once the page has left and must hold still afterwards, which shows that
    // the measuring loop has ended and not just the display of the page.
    const int measured = measureCommands(colorimeter);
    QTest::qWait(100);
    QCOMPARE(measureCommands(colorimeter), measured);
}

void tst_PreCalibrationPages::whitePointTexts_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("Y");
    QTest::addColumn<bool>("onTarget");
    QTest::addColumn<QString>("cct");
    QTest::addColumn<int>("stored");
    QTest::newRow("D65") << 0.3127 << 0.3290 << 120.0 << true << QStringLiteral("6504 K") << 120;
    QTest::newRow("off the daylight locus") << 0.30 << 0.40 << 90.0 << false << QStringLiteral("N/A") << 90;
    // The stored luminance is a whole number with the fraction cut off; rounding would give 181.
    QTest::newRow("Y 180.7 stores 180") << 0.3127 << 0.3290 << 180.7 << true << QStringLiteral("6504 K") << 180;
}

void tst_PreCalibrationPages::whitePointTexts()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, Y);
    QFETCH(bool, onTarget);
    QFETCH(QString, cct);
    QFETCH(int, stored);
    DisplayProfileOptionsInfo* options = m_records->options;
    // The target is set before onPageShown, which emits the target texts that are checked right
    // after it.
    options->setWhitePointType(DisplayProfileOptionsInfo::Yxy);
    options->setWhitePointYxy(1.0, 0.3127, 0.3290);
    DisplayWhitePointModel* model = m_records->factory.displayWhitePointModel();
    QSignalSpy next(model, &DisplayWhitePointModel::sgEnableNextButton);
    QSignalSpy indicators(model, &DisplayWhitePointModel::sgUpdateRGBIndicators);
    QSignalSpy targetX(model, &DisplayWhitePointModel::sgUpdateTargetX);
    QSignalSpy targetCct(model, &DisplayWhitePointModel::sgUpdateTargetCCT);
    QSignalSpy currentCct(model, &DisplayWhitePointModel::sgUpdateCurrentCCT);
    QSignalSpy currentX(model, &DisplayWhitePointModel::sgUpdateCurrentX);
    QSignalSpy currentY(model, &DisplayWhitePointModel::sgUpdateCurrentY);
    model->onPageShown();
    QCOMPARE(targetX.last().first().toString(), QStringLiteral("x: 0.313"));
    // Takes the number in front of the space, 6504 from "6504 K", and allows 2 K either way for
    // the calculation.
    QVERIFY(qAbs(targetCct.last().first().toString().section(QLatin1Char(' '), 0, 0).toInt() - 6504) <= 2);

    // Red, green, blue (sRGB primaries), then white again and again.
    const QVector<QColor> order{QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
    // XYZ of the sRGB primaries, scaled so that their Y values add up to 100: 21.26 + 71.52 +
    // 7.22.
    const QVector<QVector<double>> primaries{{41.24, 21.26, 1.93}, {35.76, 71.52, 11.92}, {18.05, 7.22, 95.05}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(model->currentPatchColor(), order[i]);
        QVERIFY(next.isEmpty());
        QVERIFY(model->addMeasurement(xyzValue(primaries[i][0], primaries[i][1], primaries[i][2])));
    }
    // Next is enabled once, after the third primary. The primaries alone say nothing about the
    // white, so the indicators are still silent.
    QCOMPARE(next.count(), 1);
    QVERIFY(indicators.isEmpty());
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(model->currentPatchColor(), QColor(255, 255, 255));
        QVERIFY(model->addMeasurement(chromaticity(x, y, Y)));
    }
    // Each white updates the indicators, but Next is not announced again.
    QCOMPARE(indicators.count(), 2);
    QCOMPARE(next.count(), 1);
    const QList<QVariant> levels = indicators.last();
    // Compared with onTarget rather than just verified, so the row off the target requires all
    // three levels to be at least 0.02 away from the middle.
    for (const QVariant& level : levels)
        QCOMPARE(qAbs(level.toDouble()) < 0.02, onTarget);
    if (cct == QLatin1String("N/A"))
        QCOMPARE(currentCct.last().first().toString(), cct);
    else
        QVERIFY(qAbs(currentCct.last().first().toString().section(QLatin1Char(' '), 0, 0).toInt() - 6504) <= 2);
    QCOMPARE(currentX.last().first().toString(), QStringLiteral("x: %1").arg(x, 0, 'f', 3));
    QCOMPARE(currentY.last().first().toString(), QStringLiteral("y: %1").arg(y, 0, 'f', 3));
    QCOMPARE(options->measuredWhiteLuminance(), stored);
    // Index 3 is the white after the three primaries. The model stays on it and measures it
    // repeatedly instead of going round to red again.
    QCOMPARE(model->index(), 3);
}

// The simulated user turns the gains until the gauges sit in the middle;
// the white is then close to the target.
void tst_PreCalibrationPages::whitePointUserReachesTheTarget()
{
    quvsim::Instrument* colorimeter = plugColorimeter();
    QVERIFY(colorimeter);
    choose(m_records->options, {});
    m_records->options->setWhitePointType(DisplayProfileOptionsInfo::Yxy);
    m_records->options->setWhitePointYxy(1.0, 0.3127, 0.3290);
    auto* page = static_cast<DisplayWhitePointView*>(m_factory->whitePointView());
    QVERIFY(page);
    SimulatedUser user{m_display};
    QVector<QVector<double>> seen;
    // The user turns the gains inside the signal, so the next white is read with the new setting.
    // The lambda refers to locals of this function, so the page has to stop measuring before the
    // function returns; the click on Next at the end does that.
    connect(page->model(), &DisplayWhitePointModel::sgUpdateRGBIndicators, page,
            [&](double r, double g, double b) {
                seen.append({r, g, b});
                user.followGains(r, g, b);
            });
    QSignalSpy next(page->model(), &DisplayWhitePointModel::sgEnableNextButton);
    QSignalSpy changes(page, &BaseDeviceView::sgChangePage);
    page->clearMeasureFlags(PageActionNext);
    QVERIFY(!page->whitePointPanel()->isVisible());
    QVERIFY(waitFor([&] { return !next.isEmpty(); }, 10000));
    // The page has read the three primaries but no white yet, so the user has had nothing to
    // follow.
    QVERIFY(seen.isEmpty());
    QVERIFY(page->indicatorWindow()->nextButton()->isEnabled());
    QVERIFY(page->whitePointPanel()->isVisible());
    // The first levels were read before any turn. Asking for at least two makes sure that the
    // accepted ones come from a display the user has already adjusted.
    auto settled = [&] {
        return seen.size() >= 2 && std::all_of(seen.last().begin(), seen.last().end(),
                                               [](double v) { return std::fabs(v) <= 0.05; });
    };
    QVERIFY2(waitFor(settled, 20000), qPrintable(QStringLiteral("%1 turns").arg(user.turns)));
    // Taken from the light the simulated display emits, not from the page's own readings, so an
    // error shared by the readings and the gauges cannot hide.
    const double error = deltaUv(m_display->emittedXyz(Qt::white), 0.3127, 0.3290);
    QVERIFY2(error <= 0.01, qPrintable(QString::number(error)));
    QVERIFY(page->findChild<QLabel*>(QStringLiteral("currentX"))->text().startsWith(QStringLiteral("x: 0.31")));
    page->indicatorWindow()->nextButton()->click();
    QVERIFY(waitFor([&] { return !changes.isEmpty(); }, 10000));
    QCOMPARE(changes.first().first().value<ePageAction>(), PageActionNext);
    QVERIFY(!page->isVisible());
    QVERIFY(!page->whitePointPanel()->isVisible());
    // Lowering gains costs light, so this checks that a plausible luminance was stored and that
    // the user has not dimmed the display to reach the target.
    QVERIFY(m_records->options->measuredWhiteLuminance() > 50);
}

void tst_PreCalibrationPages::brightnessGauge_data()
{
    QTest::addColumn<double>("white");
    QTest::addColumn<double>("level");
    QTest::addColumn<int>("current");
    // The level is (reached - target) / 20: (140 - 120) / 20 = 1.0, and likewise 0.1 for 122 and
    // -1.0 for 100. The sign tells whether the display is too bright or too dark.
    QTest::newRow("140 for 120") << 140.0 << 1.0 << 140;
    QTest::newRow("122 for 120") << 122.0 << 0.1 << 122;
    QTest::newRow("100 for 120") << 100.0 << -1.0 << 100;
}

// With a native white point the measured Y is the luminance reached.
void tst_PreCalibrationPages::brightnessGauge()
{
    QFETCH(double, white);
    QFETCH(double, level);
    QFETCH(int, current);
    DisplayProfileOptionsInfo* options = m_records->options;
    options->setWhitePointType(DisplayProfileOptionsInfo::Native);
    options->setLuminanceType(DisplayProfileOptionsInfo::LuminanceCustom);
    options->setLuminanceValue(120);
    DisplayMeasurePreCalBrightnessModel* model = m_records->factory.displayMeasurePreCalBrightnessModel();
    QSignalSpy gauge(model, &DisplayMeasurePreCalBrightnessModel::sgUpdateBrightnessIndicator);
    QSignalSpy measured(model, &DisplayMeasurePreCalBrightnessModel::sgUpdateCurrentLuminance);
    QSignalSpy target(model, &DisplayMeasurePreCalBrightnessModel::sgUpdateTargetLuminance);
    QSignalSpy next(model, &DisplayMeasurePreCalBrightnessModel::sgEnableNextButton);
    model->onPageShown();
    QCOMPARE(target.last().first().toInt(), 120);
    // Three readings come before the white, as on the white point page, with X, Y and Z raised in
    // turn: (40, 20, 10), (20, 70, 10) and (20, 20, 90). They enable Next but leave the gauge
    // silent.
    for (int i = 0; i < 3; ++i)
        QVERIFY(model->addMeasurement(xyzValue(i == 0 ? 40 : 20, i == 1 ? 70 : 20, i == 2 ? 90 : 10)));
    QCOMPARE(next.count(), 1);
    QVERIFY(gauge.isEmpty());
    QVERIFY(model->addMeasurement(xyzValue(white * 0.95, white, white * 1.09)));
    QCOMPARE(gauge.count(), 1);
    QVERIFY(qAbs(gauge.last().first().toDouble() - level) < 1e-9);
    QCOMPARE(measured.last().first().toInt(), current);
    // Leaving asks the loop to stop at the next measurement.
    model->stopMeasuring();
    // The reading is refused, which tells the caller to end the loop, and the model is back at its
    // first patch.
    QVERIFY(!model->addMeasurement(xyzValue(white * 0.95, white, white * 1.09)));
    QCOMPARE(model->index(), 0);
}

// The target white's luminance reached on the display follows the backlight
// that the simulated user turns until the gauge shows OK.
void tst_PreCalibrationPages::brightnessUserReachesTheTarget()
{
    quvsim::Instrument* colorimeter = plugColorimeter();
    QVERIFY(colorimeter);
    choose(m_records->options, {});
    m_records->options->setWhitePointType(DisplayProfileOptionsInfo::Yxy);
    m_records->options->setWhitePointYxy(1.0, 0.3127, 0.3290);
    m_records->options->setLuminanceType(DisplayProfileOptionsInfo::LuminanceCustom);
    // The same 80 is passed to followBrightness below. The two must agree, or the user would steer
    // towards another luminance than the page shows.
    m_records->options->setLuminanceValue(80);
    auto* page = static_cast<DisplayMeasurePreCalBrightnessView*>(m_factory->preCalBrightnessView());
    QVERIFY(page);
    SimulatedUser user{m_display};
    QVector<double> levels;
    connect(page->model(), &DisplayMeasurePreCalBrightnessModel::sgUpdateBrightnessIndicator, page, [&](double v) {
        levels.append(v);
        user.followBrightness(v, 80);
    });
    QSignalSpy changes(page, &BaseDeviceView::sgChangePage);
    page->clearMeasureFlags(PageActionNext);
    QCOMPARE(page->targetLuminanceLabel()->text(), QStringLiteral("80"));
    // No white has been read yet, so the page shows dashes instead of a number.
    QCOMPARE(page->measuredLuminanceLabel()->text(), QStringLiteral("---"));
    // Two levels at least, so that the last one was read after a turn of the backlight and is not
    // just the state at the start.
    QVERIFY(waitFor([&] { return levels.size() >= 2 && std::fabs(levels.last()) <= 0.1; }, 20000));
    // The display has to start brighter than the target. The user's backlight begins at its
    // maximum of 1.0 and can only be turned down.
    QVERIFY(levels.first() > 0.1);
    QVERIFY(page->luminancePanel()->isVisible());
    // A level within 0.1 means a luminance within 0.1 * 20 = 2 of the target, which is the
    // tolerance used here.
    QVERIFY(qAbs(page->measuredLuminanceLabel()->text().toInt() - 80) <= 2);
    page->indicatorWindow()->previousButton()->click();
    QVERIFY(waitFor([&] { return !changes.isEmpty(); }, 10000));
    QCOMPARE(changes.first().first().value<ePageAction>(), PageActionPrevious);
    QVERIFY(!page->luminancePanel()->isVisible());
}

// The diffuser turned over the lens while a guided page measures: the page
// goes back and measures no more.
void tst_PreCalibrationPages::diffuserOverTheLensGoesBack()
{
    quvsim::Instrument* colorimeter = plugColorimeter();
    QVERIFY(colorimeter);
    choose(m_records->options, {});
    m_records->options->setWhitePointType(DisplayProfileOptionsInfo::Yxy);
    m_records->options->setWhitePointYxy(1.0, 0.3127, 0.3290);
    auto* page = static_cast<DisplayWhitePointView*>(m_factory->whitePointView());
    QSignalSpy changes(page, &BaseDeviceView::sgChangePage);
    QSignalSpy next(page->model(), &DisplayWhitePointModel::sgEnableNextButton);
    page->clearMeasureFlags(PageActionNext);
    // Next is enabled once the primaries are read, so the diffuser is turned while the page is in
    // its repeated white readings.
    QVERIFY(waitFor([&] { return !next.isEmpty(); }, 10000));
    colorimeter->setDiffuser(quvsim::Diffuser::Ambient);
    QVERIFY(waitFor([&] { return !changes.isEmpty(); }, 10000));
    // The page was entered with Next and no button was pressed; the change to Previous comes from
    // the diffuser alone.
    QCOMPARE(changes.first().first().value<ePageAction>(), PageActionPrevious);
    QVERIFY(!page->isVisible());
    QVERIFY(!page->indicatorWindow()->isVisible());
    const int measured = measureCommands(colorimeter);
    QTest::qWait(100);
    QCOMPARE(measureCommands(colorimeter), measured);
    colorimeter->setDiffuser(quvsim::Diffuser::Rear);
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included below, after the class definition, or its meta-object would be missing at link time.
PALIMOR_TEST_MAIN(tst_PreCalibrationPages)
#include "tst_PreCalibrationPages.moc"
