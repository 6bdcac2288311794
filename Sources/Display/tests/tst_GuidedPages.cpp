// The instruction, ambient-light and flare pages and their instrument
// variants, with the simulated colorimeter and hand-held offscreen.

#include "FullScreenFixtures.h"

#include "DisplayAmbientPageView.h"
#include "DisplayDeviceFactory.h"
#include "DisplayFlarePageModel.h"
#include "DisplayFlarePageView.h"
#include "DisplayInstructionPageModel.h"
#include "DisplayInstructionPageView.h"
#include "DeviceProfileRecordManager.h"
#include "Lumo3DisplayInstructionAmbientView.h"
#include "ModalAnswer.h"
#include "ScreenPatchesPainter.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "XYZColorValue.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <dlfcn.h>

#include <memory>

namespace {

// Written by the interposed engine function below and read by the flare test. The record lives
// outside the test class because a plain C function has no object to store it in.
struct FlareCall {
    // Minus one means that no call was seen, which a call with zero readings could not be told
    // from if this started at 0.
    int count = -1;
    double lux = 0;
    int calls = 0;
};
FlareCall flareCall;

}

// RTLD_NEXT finds the definition that follows this executable in the search order, so a wrapper
// reaches the library's function and not itself. The macro argument serves both as the type,
// through decltype, and as the symbol string, so it works only for functions whose symbol is their
// plain name.
#define REAL_ENGINE(name) (reinterpret_cast<decltype(&name)>(dlsym(RTLD_NEXT, #name)))

// Defined in the test program, this takes precedence over the library's function of the same name.
// It notes the arguments and passes them on unchanged, so the caller still gets the engine's own
// status and effect.
KZRStatus QuvDiplayProfileObjectAddFlareMeasurements(QuvDisplayProfileObjectRef object, const QuvColorRef* flare,
                                                     int count, double lux) noexcept
{
    // Noted before the call is forwarded, so a call counts even when the engine returns an error.
    flareCall.count = count;
    flareCall.lux = lux;
    ++flareCall.calls;
    return REAL_ENGINE(QuvDiplayProfileObjectAddFlareMeasurements)(object, flare, count, lux);
}

// Unlike the flare wrapper this one replaces the function and forwards nothing. It reports four
// zeros and success whatever display number is asked for, so the results do not depend on the
// monitor attached to the machine.
void QuvGet_mmod_TagInfo(int, uint32_t* manufacturer, uint32_t* model, uint32_t* serialNumber, uint32_t* date,
                         KZRStatus* status) noexcept
{
    *manufacturer = *model = *serialNumber = *date = 0;
    *status = KZR_SUCCESS;
}

namespace {

using namespace FullScreenTest;

// Builds the kind of value a page model receives from an instrument, an emissive reading with a
// single XYZ colour, so a model can be fed directly without a device or any waiting.
Quvx::MeasuredColorValue xyzValue(double X, double Y, double Z)
{
    Quvx::MeasuredColorValue measured(ILLUMINATION_EMISSIVE, nullptr);
    measured.addColorValue(new Quvx::XYZColorValue(X, Y, Z));
    return measured;
}

// Compares pixels, not names. The null check comes first because a label without a picture and a
// resource path that fails to load both give null images, and two null images compare equal.
bool samePicture(const QLabel* label, const QString& resource)
{
    const QPixmap shown = label->pixmap(Qt::ReturnByValue);
    return !shown.isNull() && shown.toImage() == QPixmap(resource).toImage();
}

// Cuts the LED state down to its pattern name and the first two numbers. A state such as "PULSE
// 7.5/1.4/3" would give "PULSE 7.5/1.4", and whatever follows a second slash is ignored, so tests
// can compare with a fixed string.
QString ledOf(quvsim::Instrument* instrument)
{
    return instrument->ledState().section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ')
           + instrument->ledState().section(QLatin1Char(' '), 1).section(QLatin1Char('/'), 0, 1);
}

// A running total, so a test takes it before an action and compares the difference afterwards.
int setModeCommands(quvsim::Instrument* instrument)
{
    return instrument->receivedCommands().count(QStringLiteral("SetMode"));
}

}

// Qt Test calls initTestCase once, then init and cleanup around each test function and each of its
// data rows. Every row therefore gets new records and a new page factory, while the main window is
// shared by all of them.
class tst_GuidedPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Qt Test pairs a function with its data by the _data suffix. Renaming one without the other
    // leaves the test without its rows, and QFETCH then fails.
    void onScreenTest_data();
    void onScreenTest();
    void instructionPageFindsTheInstrument();
    void instructionPageIsBlackOnEveryVisit();
    void diffuserOverTheLensBlocksTheInstructionPage();
    void projectorPagesNeverWaitForTheMessage();
    void adjustableControls_data();
    void adjustableControls();
    void previousRestoresTheProfileOfProfilingOnly_data();
    void previousRestoresTheProfileOfProfilingOnly();
    void ambientPageFollowsTheDiffuser();
    void keyWithTheDiffuserOffTheLens_data();
    void keyWithTheDiffuserOffTheLens();
    void ambientLux_data();
    void ambientLux();
    void handHeldAsksForTheAmbientMode();
    void flareRunStoresFiveReadings();
    void diffuserPageNeverMeasures();

private:
    std::unique_ptr<MainWindow> m_mainWindow;
    // The options, measurements and QA reference that the pages and models work on. Tests set them
    // up and read the results back from here.
    std::unique_ptr<Records> m_records;
    // Built on a pointer into m_records, so it must be destroyed first. Declaring it after
    // m_records gives that order in the destructor too.
    std::unique_ptr<DisplayDeviceFactory> m_factory;
};

void tst_GuidedPages::initTestCase()
{
    // Registers the compiled-in resources explicitly, which is needed when they sit in a static
    // library, where the linker may drop their initialiser. The picture comparisons load their
    // expected images from these resources.
    Q_INIT_RESOURCE(palimor);
    // Has to happen before the main window is made, so that nothing created from here on sees the
    // variable.
    qunsetenv("DISPLAY");
    m_mainWindow = std::make_unique<MainWindow>();
}

void tst_GuidedPages::init()
{
    prepareDisplay(0.02);
    // The ambient tests expect a result within 10 of this 250, so a change here must be carried
    // over to them.
    world().ambient()->setIlluminance(250);
    // Clears what an earlier test recorded; without it the check for exactly one engine call would
    // depend on the order of the tests.
    flareCall = FlareCall();
    m_records = std::make_unique<Records>();
    // The default workflow. Tests for projectors, QA or the easy workflows call startWorkflow
    // again before they ask the factory for a page.
    m_records->startWorkflow(eWorkflowType::DisplayProfile);
    m_factory = std::make_unique<DisplayDeviceFactory>(&m_records->factory);
}

// Takes things down in the reverse order of init, so the pages made by the factory are gone before
// the records they use and before the simulated instruments disappear.
void tst_GuidedPages::cleanup()
{
    m_factory.reset();
    m_records.reset();
    world().reset();
    // The controllers notice the removal only after a while. Without this wait the next row could
    // start with a controller still connected to the instrument of this one.
    QVERIFY(waitFor([] { return !colorimeterController()->isConnected() && !handHeldController()->isConnected(); }));
}

// White must exceed black by more than 10. In the first row 10.5 - 0.5 is exactly 10.0 and fails,
// in the second 10.51 - 0.5 is 10.01 and passes. The luminance is stored as its whole part, so
// 119.9 gives 119 where rounding would give 120, and -1 means that nothing was stored.
void tst_GuidedPages::onScreenTest_data()
{
    QTest::addColumn<double>("blackY");
    QTest::addColumn<double>("whiteY");
    QTest::addColumn<bool>("store");
    QTest::addColumn<bool>("onScreen");
    QTest::addColumn<int>("nativeLuminance");
    QTest::newRow("10.0 apart fails") << 0.5 << 10.5 << true << false << -1;
    QTest::newRow("10.01 apart passes") << 0.5 << 10.51 << true << true << 10;
    QTest::newRow("119.9 stores 119") << 0.2 << 119.9 << true << true << 119;
    QTest::newRow("storing off") << 0.2 << 119.9 << false << true << -1;
}

void tst_GuidedPages::onScreenTest()
{
    QFETCH(double, blackY);
    QFETCH(double, whiteY);
    QFETCH(bool, store);
    QFETCH(bool, onScreen);
    QFETCH(int, nativeLuminance);
    DisplayInstructionPageModel model(m_records->options, &m_records->qaReference);
    model.setStoreNativeLuminance(store);
    QSignalSpy result(&model, &DisplayInstructionPageModel::sgDeviceOnScreen);
    // A reading that arrives before the test is prepared is refused. If it were taken as the
    // black, the two readings below would be shifted by one and the result would come too early.
    QVERIFY(!model.addMeasurement(xyzValue(0, 1, 0)));
    model.prepareOnScreenTest();
    QCOMPARE(model.currentPatchColor(), QColor(Qt::black));
    // True asks for another reading and false ends the run, so black returns true and white
    // returns false. X and Z are scaled from Y, so both patches have the same chromaticity and
    // only the luminance differs from row to row.
    QVERIFY(model.addMeasurement(xyzValue(blackY * 0.95, blackY, blackY * 1.09)));
    QCOMPARE(model.currentPatchColor(), QColor(Qt::white));
    QVERIFY(!model.addMeasurement(xyzValue(whiteY * 0.95, whiteY, whiteY * 1.09)));
    QCOMPARE(result.count(), 1);
    QCOMPARE(result.first().first().toBool(), onScreen);
    QCOMPARE(m_records->options->nativeLuminance(), nativeLuminance);
    // The model goes back to the first patch when the test ends, ready for another run.
    QCOMPARE(model.currentIndex(), 0);
    // The white is the display's white point, whatever the test said.
    QCOMPARE(Quvx::XYZColorValue::whitePoint(Quvx::ColorValue::currentDisplay())->Y(), whiteY);
}

void tst_GuidedPages::instructionPageFindsTheInstrument()
{
    QVERIFY(plugColorimeter());
    DisplayInstructionPageView* page = m_factory->instructionPageView();
    QVERIFY(page);
    // This page's signal carries the workflow type as a second argument, which the checks read
    // with at(1). The signature string must match the declared signal exactly, or the spy records
    // nothing.
    QSignalSpy changes(page, SIGNAL(sgChangePage(ePageAction,eWorkflowType)));
    // Must exist before the page opens, because the message is modal and would otherwise hold up
    // clearMeasureFlags. One text seen right after that call shows that the box was opened and
    // answered inside it.
    ModalAnswer answer(QMessageBox::Ok);
    page->clearMeasureFlags(PageActionNext);
    QCOMPARE(answer.seen.size(), 1);
    QVERIFY(answer.seen.first().startsWith(QStringLiteral("For best results, please be sure the measurement device is resting flat")));
    QVERIFY(page->indicatorWindow()->nextButton()->isEnabled());
    QCOMPARE(page->indicatorWindow()->titleLabel()->text(), QStringLiteral("Profile My Display"));
    QCOMPARE(page->instructionLabel()->text(),
             QStringLiteral("Please hang the device at the center of the display and press Next."));
    page->indicatorWindow()->nextButton()->click();
    // Next goes off as soon as the on-screen test starts, so a second click cannot start another
    // one while readings are under way.
    QVERIFY(!page->indicatorWindow()->nextButton()->isEnabled());
    QVERIFY(waitFor([&] { return !changes.isEmpty(); }, 5000));
    QCOMPARE(changes.first().at(0).value<ePageAction>(), PageActionNext);
    QCOMPARE(changes.first().at(1).value<eWorkflowType>(), eWorkflowType::DisplayProfile);
    QVERIFY(!page->isVisible());
    // The value is -1 until the on-screen test stores one, so this also shows that the readings
    // reached the options and not just that the page moved on.
    QVERIFY(m_records->options->nativeLuminance() > 100);
}

// Behind its placement picture the page shows black on every visit: the
// white that the on-screen test of the visit before painted last is gone.
void tst_GuidedPages::instructionPageIsBlackOnEveryVisit()
{
    QVERIFY(plugColorimeter());
    DisplayInstructionPageView* page = m_factory->instructionPageView();
    QVERIFY(page);
    QSignalSpy changes(page, SIGNAL(sgChangePage(ePageAction,eWorkflowType)));
    ModalAnswer answer(QMessageBox::Ok);
    // The second visit is the one that matters, as it follows an on-screen test whose last patch
    // was white. The first shows that the page is black to begin with.
    for (int visit = 1; visit <= 2; ++visit) {
        page->clearMeasureFlags(PageActionNext);
        // Grabbing before the painter has been stretched over the whole page would show the
        // corners without it.
        QVERIFY(waitFor([&] { return page->patchPainter()->geometry() == page->rect(); }));
        const QImage shown = page->grab().toImage();
        // The corners away from the indicator window.
        for (const QPoint& at : {QPoint(shown.width() - 6, 5), QPoint(5, shown.height() - 6),
                                 QPoint(shown.width() - 6, shown.height() - 6)})
            QVERIFY2(shown.pixelColor(at) == QColor(Qt::black),
                     qPrintable(QStringLiteral("visit %1: %2").arg(visit).arg(shown.pixelColor(at).name())));
        page->indicatorWindow()->nextButton()->click();
        // The spy keeps the signals of both visits, so the visit number is also the number of page
        // changes expected so far.
        QVERIFY(waitFor([&] { return changes.size() == visit; }, 5000));
        QCOMPARE(changes.last().at(0).value<ePageAction>(), PageActionNext);
        QVERIFY(!page->isVisible());
    }
}

void tst_GuidedPages::diffuserOverTheLensBlocksTheInstructionPage()
{
    quvsim::Instrument* colorimeter = plugColorimeter();
    QVERIFY(colorimeter);
    colorimeter->setDiffuser(quvsim::Diffuser::Ambient);
    // The controller learns of the diffuser with a delay. Waiting here makes sure that the page
    // finds the wrong position when it opens, not through a later event.
    QVERIFY(waitFor([] { return colorimeterController()->currentMode() == "SpotAmbientLight"; }));
    DisplayInstructionPageView* page = m_factory->instructionPageView();
    ModalAnswer answer(QMessageBox::Ok);
    page->clearMeasureFlags(PageActionNext);
    QVERIFY(!page->indicatorWindow()->nextButton()->isEnabled());
    QVERIFY(!page->indicatorWindow()->previousButton()->isEnabled());
    QCOMPARE(page->instructionLabel()->text(),
             QStringLiteral("Ambient diffuser is covering the lens. Please rotate to the rear position."));
    // The LED is set by a command that arrives later, hence the wait. FLASH 0.1/0.1 goes with a
    // misplaced diffuser and PULSE 7.5/1.4 with a page that is ready to go on.
    QVERIFY(waitFor([&] { return ledOf(colorimeter) == QStringLiteral("FLASH 0.1/0.1"); }));
    // The advice about resting the device flat is not shown while the diffuser blocks the page, so
    // the user is not told two things at once.
    QVERIFY(answer.seen.isEmpty());

    // Turning the diffuser away brings the page back to its instructions.
    colorimeter->setDiffuser(quvsim::Diffuser::Rear);
    QVERIFY(waitFor([&] { return page->indicatorWindow()->nextButton()->isEnabled(); }));
    QVERIFY(waitFor([&] { return ledOf(colorimeter) == QStringLiteral("PULSE 7.5/1.4"); }));
}

// The same opening call that shows one message for a display shows none in a projector workflow,
// and both buttons can be used straight away.
void tst_GuidedPages::projectorPagesNeverWaitForTheMessage()
{
    m_records->startWorkflow(eWorkflowType::ProjectorProfileEasy);
    QVERIFY(plugColorimeter());
    DisplayInstructionPageView* page = m_factory->instructionPageView();
    ModalAnswer answer(QMessageBox::Ok);
    page->clearMeasureFlags(PageActionNext);
    QVERIFY(page->isProjectorPage());
    QVERIFY(answer.seen.isEmpty());
    QVERIFY(page->indicatorWindow()->nextButton()->isEnabled());
    QVERIFY(page->indicatorWindow()->previousButton()->isEnabled());
    QCOMPARE(page->indicatorWindow()->titleLabel()->text(), QStringLiteral("Profile My Projector"));
}

void tst_GuidedPages::adjustableControls_data()
{
    QTest::addColumn<bool>("internalPanel");
    QTest::newRow("external display") << false;
    QTest::newRow("internal panel") << true;
}

void tst_GuidedPages::adjustableControls()
{
    QFETCH(bool, internalPanel);
    m_records->options->setPerformPreCalibration(true);
    m_records->options->setAppleDisplay(internalPanel);
    m_records->options->setDisplayName(QStringLiteral("Test Panel"));
    // Stores brightness off, contrast on and RGB on. The record is written anew for each row
    // because the click at the end of the external row changes it.
    DeviceProfileRecordManager::instance()->writeDisplayOptions(QStringLiteral("Test Panel"), QString(), false, true, true);
    QVERIFY(plugHandHeld());
    DisplayInstructionPageView* page = m_factory->instructionPageView();
    page->clearMeasureFlags(PageActionNext);
    // An external display shows the panel and takes its state from the stored record. The internal
    // panel hides it and overrides the record: brightness, stored as off, becomes on, while
    // contrast and RGB, stored as on, become off.
    QCOMPARE(page->controlsPanel()->isVisible(), !internalPanel);
    QCOMPARE(m_records->options->adjustBrightness(), internalPanel);
    if (internalPanel) {
        QVERIFY(!m_records->options->adjustContrast() && !m_records->options->adjustRGBGains());
        return;
    }
    QVERIFY(page->instructionLabel()->text().startsWith(QStringLiteral("1. Please hang the device")));
    QVERIFY(!page->brightnessBox()->isChecked() && page->contrastBox()->isChecked() && page->rgbBox()->isChecked());
    // The click turns the box from off to on, and the record must change at once, without waiting
    // for Next.
    page->brightnessBox()->click();
    QVERIFY(DeviceProfileRecordManager::instance()->deviceRecord(DeviceKindDisplay, QStringLiteral("Test Panel")).brightness);
}

// The workflows are given as plain numbers and cast back to the enum in the test, so they must
// follow the enum if its values change.
void tst_GuidedPages::previousRestoresTheProfileOfProfilingOnly_data()
{
    QTest::addColumn<int>("workflowType");
    QTest::addColumn<bool>("restored");
    QTest::newRow("display profiling") << 1 << true;
    QTest::newRow("display QA") << 10 << false;
    QTest::newRow("uniformity") << 11 << false;
}

void tst_GuidedPages::previousRestoresTheProfileOfProfilingOnly()
{
    QFETCH(int, workflowType);
    QFETCH(bool, restored);
    m_records->startWorkflow(static_cast<eWorkflowType>(workflowType));
    m_records->options->setPreviousProfilePath(QStringLiteral("/nowhere/before.icc"));
    // The log text keeps growing, so the count before the call is the base. The path is made up; a
    // new mention of it in the log is the evidence that the model tried to restore that profile.
    const int before = PalimorTest::displayLogText().count(QStringLiteral("/nowhere/before.icc"));
    DisplayInstructionPageModel model(m_records->options, &m_records->qaReference);
    model.restoreBeforeProfile();
    QCOMPARE(PalimorTest::displayLogText().count(QStringLiteral("/nowhere/before.icc")) > before, restored);
}

void tst_GuidedPages::ambientPageFollowsTheDiffuser()
{
    m_records->startWorkflow(eWorkflowType::ProjectorProfile);
    quvsim::Instrument* colorimeter = plugColorimeter();
    QVERIFY(colorimeter);
    DisplayAmbientPageView* page = m_factory->ambientPageView();
    page->startMeasuring();
    // The ambient page keeps the display title even though a projector workflow is running, unlike
    // the instruction page.
    QCOMPARE(page->indicatorWindow()->titleLabel()->text(), QStringLiteral("Profile My Display"));
    QVERIFY(!page->indicatorWindow()->nextButton()->isEnabled());
    QVERIFY(samePicture(page->pictureLabel(), QStringLiteral(":/deviceimages/Lumo3/Lumo3-AmbientMeasurement_sm.png")));
    QVERIFY(waitFor([&] { return ledOf(colorimeter) == QStringLiteral("FLASH 0.1/0.1"); }));

    colorimeter->setDiffuser(quvsim::Diffuser::Ambient);
    // Nothing is clicked here: the page follows the diffuser by itself and changes button, picture
    // and LED together.
    QVERIFY(waitFor([&] { return page->indicatorWindow()->nextButton()->isEnabled(); }));
    QVERIFY(samePicture(page->pictureLabel(), QStringLiteral(":/deviceimages/Lumo3/Lumo3-AmbientMode_sm.png")));
    QVERIFY(waitFor([&] { return ledOf(colorimeter) == QStringLiteral("PULSE 7.5/1.4"); }));

    // Any key measures as Next does.
    QSignalSpy changes(page, &BaseDeviceView::sgChangePage);
    QTest::keyClick(page, Qt::Key_Space);
    QVERIFY(waitFor([&] { return !changes.isEmpty(); }, 5000));
    QCOMPARE(changes.first().first().value<ePageAction>(), PageActionNext);
    // The reading comes from the 250 set in init. The tolerance is there because the simulated
    // measurement need not return that number exactly.
    QVERIFY(qAbs(m_records->options->ambientLux() - 250) < 10);
    QVERIFY(!page->isVisible());
}

void tst_GuidedPages::keyWithTheDiffuserOffTheLens_data()
{
    QTest::addColumn<bool>("flare");
    QTest::addColumn<int>("key");
    QTest::newRow("ambient page, Escape") << false << int(Qt::Key_Escape);
    QTest::newRow("ambient page, Space") << false << int(Qt::Key_Space);
    QTest::newRow("flare page, Escape") << true << int(Qt::Key_Escape);
    QTest::newRow("flare page, Space") << true << int(Qt::Key_Space);
}

// A key acts as Next; while the colorimeter's diffuser is in the wrong place
// Next is disabled, so the key takes no reading and the page stays usable.
void tst_GuidedPages::keyWithTheDiffuserOffTheLens()
{
    QFETCH(bool, flare);
    QFETCH(int, key);
    quvsim::Instrument* colorimeter = plugColorimeter();
    QVERIFY(colorimeter);
    // The wrong place differs between the pages. The ambient page needs the diffuser over the lens
    // and is opened with it as plugged in, while the flare page needs a free lens, so the diffuser
    // is turned over it first.
    if (flare) {
        colorimeter->setDiffuser(quvsim::Diffuser::Ambient);
        QVERIFY(waitFor([] { return colorimeterController()->currentMode() == "SpotAmbientLight"; }));
    }
    // The cast gives both branches of the conditional one type. The helpers ask the factory again
    // on every use and rely on getting the same page each time; otherwise the spy and the key
    // press would go to different objects.
    const auto page = [&]() -> BaseDeviceView* {
        return flare ? static_cast<BaseDeviceView*>(m_factory->flarePageView()) : m_factory->ambientPageView();
    };
    const auto indicator = [&] {
        return flare ? m_factory->flarePageView()->indicatorWindow() : m_factory->ambientPageView()->indicatorWindow();
    };
    const auto picture = [&] {
        return flare ? m_factory->flarePageView()->pictureLabel() : m_factory->ambientPageView()->pictureLabel();
    };
    if (flare)
        m_factory->flarePageView()->startMeasuring();
    else
        m_factory->ambientPageView()->startMeasuring();
    QVERIFY(!indicator()->nextButton()->isEnabled());
    // Taken after the page has opened, so that only readings caused by the key would raise the
    // count.
    const int measures = colorimeter->receivedCommands().count(QStringLiteral("Measure"));
    QSignalSpy changes(page(), &BaseDeviceView::sgChangePage);

    QTest::keyClick(page(), Qt::Key(key));
    // There is no event to wait for when nothing should happen, so the test allows a fixed time in
    // which a wrongly started reading would show up.
    QTest::qWait(500);
    QCOMPARE(colorimeter->receivedCommands().count(QStringLiteral("Measure")), measures);
    QVERIFY(changes.isEmpty());
    QVERIFY(page()->isVisible());
    QVERIFY(picture()->isVisible());
    QVERIFY(indicator()->previousButton()->isEnabled());

    // Previous must still lead out of the page after the ignored key, which shows that the key did
    // not leave it stuck in a measuring state.
    indicator()->previousButton()->click();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().first().value<ePageAction>(), PageActionPrevious);
    QVERIFY(!page()->isVisible());
}

// The lux comes from the instrument if it reports one. Without it the hand-held falls back on its
// spectrum, and the colorimeter leaves the value unset.
void tst_GuidedPages::ambientLux_data()
{
    QTest::addColumn<bool>("colorimeter");
    QTest::addColumn<bool>("emptyLux");
    QTest::addColumn<QString>("source");
    QTest::newRow("hand-held: the instrument's lux") << false << false << "lux";
    QTest::newRow("hand-held, lux without values: the spectrum's") << false << true << "spectrum";
    QTest::newRow("colorimeter, lux without values: none") << true << true << "none";
}

void tst_GuidedPages::ambientLux()
{
    QFETCH(bool, colorimeter);
    QFETCH(bool, emptyLux);
    QFETCH(QString, source);
    quvsim::Instrument* instrument = colorimeter ? plugColorimeter() : plugHandHeld();
    QVERIFY(instrument);
    if (colorimeter) {
        instrument->setDiffuser(quvsim::Diffuser::Ambient);
    } else {
        // The hand-held changes mode on request, whereas the colorimeter follows its diffuser.
        handHeldController()->setMeasurementMode(QuorvaneDevice::kQuvDeviceModeSpotAmbientLight);
        QVERIFY(waitFor([] { return handHeldController()->currentStep() == QuorvaneDevice::Calibrate
                                    || handHeldController()->currentStep() == QuorvaneDevice::MeasureSpot; }));
        // After the mode change the hand-held may ask for a calibration or be ready at once. Only
        // the first case calibrates, and update is called once the calibration has been reported
        // as done.
        if (handHeldController()->currentStep() == QuorvaneDevice::Calibrate) {
            handHeldController()->calibrateBlack();
            QVERIFY(waitFor([] { return handHeldController()->calibrationStatus() == 1; }));
            handHeldController()->update();
        }
    }
    // Only one of the two instruments is plugged in, so a single condition serves both kinds of
    // row.
    QVERIFY(waitFor([] { return colorimeterController()->currentMode() == "SpotAmbientLight"
                                || handHeldController()->currentMode() == "SpotAmbientLight"; }));
    // The rule makes the simulated instrument answer Measure with a LUX entry that has no values,
    // which is different from a failed measurement.
    if (emptyLux)
        QVERIFY(addRule(R"({"when": {"command": "Measure"}, "then": {"payload": {"emptyColorSpace": "LUX"}}})"));
    MeasurementKeeper keeper;
    QuorvaneDevice::DeviceController* controller = colorimeter ? colorimeterController() : handHeldController();
    // Listens beside the page and keeps the same reading, so the stored lux can be compared with
    // what the instrument really reported.
    controller->addListener(&keeper);
    DisplayAmbientPageView* page = m_factory->ambientPageView();
    page->startMeasuring();
    QVERIFY(waitFor([&] { return page->indicatorWindow()->nextButton()->isEnabled(); }));
    QSignalSpy changes(page, &BaseDeviceView::sgChangePage);
    page->indicatorWindow()->nextButton()->click();
    QVERIFY(waitFor([&] { return !changes.isEmpty(); }, 8000));
    controller->removeListener(&keeper);
    QCOMPARE(changes.first().first().value<ePageAction>(), PageActionNext);
    const double lux = m_records->options->ambientLux();
    // A missing lux does not hold up the workflow: the page has already gone on to the next one,
    // the option stays at -1 and the log tells why.
    if (source == QLatin1String("none")) {
        QCOMPARE(lux, -1.0);
        QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("Data measurement data not contain any LUX data")));
        return;
    }
    QVERIFY(!keeper.measurements.empty());
    const std::vector<double> reported = keeper.measurements.front().representationForColorspace("LUX").values();
    // The instrument's own lux must be stored unchanged, so it is compared exactly. The value
    // worked out from the spectrum is only expected to lie within 10 of the 250 in the simulated
    // room.
    if (source == QLatin1String("lux")) {
        QCOMPARE(reported.size(), size_t(1));
        QCOMPARE(lux, reported.front());
    } else {
        QVERIFY(reported.empty());
        QVERIFY(qAbs(lux - 250) < 10);
    }
}

void tst_GuidedPages::handHeldAsksForTheAmbientMode()
{
    quvsim::Instrument* instrument = plugHandHeld();
    QVERIFY(instrument);
    // Starting in emission mode makes the test meaningful, as the page then has to ask for the
    // ambient mode itself.
    QVERIFY(QuorvaneDevice::DeviceController::controllerForDevice(DeviceSettings::vexaModel())->currentMode()
            == QuorvaneDevice::kQuvDeviceModeSpotEmission);
    DisplayAmbientPageView* page = m_factory->ambientPageView();
    const int before = setModeCommands(instrument);
    page->startMeasuring();
    QVERIFY(!page->indicatorWindow()->nextButton()->isEnabled());
    QVERIFY(waitFor([&] { return handHeldController()->currentMode() == QuorvaneDevice::kQuvDeviceModeSpotAmbientLight; }));
    QVERIFY(waitFor([&] { return page->indicatorWindow()->nextButton()->isEnabled(); }));
    // Exactly one request is allowed. A page that asked again on every status update until the
    // mode changed would fail here.
    QCOMPARE(setModeCommands(instrument), before + 1);
}

void tst_GuidedPages::flareRunStoresFiveReadings()
{
    QVERIFY(plugColorimeter());
    DisplayFlarePageView* page = m_factory->flarePageView();
    QSignalSpy progress(page->model(), &DisplayFlarePageModel::sgMeasureInProgress);
    QSignalSpy changes(page, &BaseDeviceView::sgChangePage);
    MeasurementKeeper keeper;
    colorimeterController()->addListener(&keeper);
    page->startMeasuring();
    QVERIFY(page->indicatorWindow()->nextButton()->isEnabled());
    page->indicatorWindow()->nextButton()->click();
    QVERIFY(page->progressBar()->isVisible());
    QVERIFY(waitFor([&] { return !changes.isEmpty(); }, 10000));
    colorimeterController()->removeListener(&keeper);
    QCOMPARE(changes.first().first().value<ePageAction>(), PageActionNext);
    // The instrument delivers six readings in a run but only five count; the sixth is dropped, as
    // the checks on the store below confirm.
    QCOMPARE(keeper.measurements.size(), size_t(6));
    QCOMPARE(progress.count(), 5);
    // Progress is reported with the index of the reading, from 0 of 5 to 4 of 5, so the bar's
    // final value of 5 is not among these signals.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(progress.at(i), (QList<QVariant>{i, 5}));
    QCOMPARE(page->progressBar()->value(), 5);
    // The run must give back any wait cursor it set, because an override cursor applies to the
    // whole application and would outlast the page.
    QVERIFY(!QApplication::overrideCursor());

    // The first five readings, in order, went to the store and to the engine with the lux.
    const QVector<Quvx::MeasuredColorValue*>& stored = m_records->measurements.flareMeasurements();
    QCOMPARE(stored.size(), 5);
    for (int i = 0; i < 5; ++i) {
        Quvx::ColorValue* value = nullptr;
        Quvx::XYZColorValue* xyz = nullptr;
        QVERIFY(stored.at(i)->color().colorValue(kQuvColorSpace_XYZ, value) && value->toXYZ(xyz));
        // Index 1 is Y in the XYZ triple. The exact comparison, index by index, proves that the
        // stored values are the first five and in the order measured.
        QCOMPARE(xyz->Y(), keeper.measurements.at(size_t(i)).representationForColorspace("XYZ").values().at(1));
    }
    // The engine gets all five readings in one call, not one call for each. The lux is -1 because
    // no ambient page ran in this test.
    QCOMPARE(flareCall.calls, 1);
    QCOMPARE(flareCall.count, 5);
    QCOMPARE(flareCall.lux, -1.0);

    // A new visit starts empty; the store keeps the last run.
    page->startMeasuring();
    QCOMPARE(page->model()->count(), 0);
    QVERIFY(page->model()->measuredValues().isEmpty());
    QCOMPARE(m_records->measurements.flareMeasurements().size(), 5);
    // The second visit was opened only to look at its empty model, so it is closed here before
    // cleanup removes the instrument.
    page->hidePage();
}

void tst_GuidedPages::diffuserPageNeverMeasures()
{
    m_records->startWorkflow(eWorkflowType::DisplayProfileEasy);
    quvsim::Instrument* colorimeter = plugColorimeter();
    QVERIFY(colorimeter);
    DisplayInstructionPageView* page = m_factory->instructionAmbientPageView();
    // With the colorimeter connected the factory returns the variant made for it, although the
    // return type names only the general page.
    QVERIFY(dynamic_cast<Lumo3DisplayInstructionAmbientView*>(page));
    QSignalSpy changes(page, SIGNAL(sgChangePage(ePageAction,eWorkflowType)));
    page->clearMeasureFlags(PageActionNext);
    QVERIFY(!page->indicatorWindow()->nextButton()->isEnabled());
    QVERIFY(!page->indicatorWindow()->previousButton()->isEnabled());
    colorimeter->setDiffuser(quvsim::Diffuser::Ambient);
    QVERIFY(waitFor([&] { return page->indicatorWindow()->nextButton()->isEnabled(); }));
    QVERIFY(!page->indicatorWindow()->previousButton()->isEnabled());
    QCOMPARE(page->instructionLabel()->text(),
             QStringLiteral("Ambient diffuser is in the correct position. Click Next to proceed."));
    const int measures = colorimeter->receivedCommands().count(QStringLiteral("Measure"));
    page->indicatorWindow()->nextButton()->click();
    // No wait is needed: with no reading to take, the page emits its signal during the click
    // itself.
    QCOMPARE(changes.count(), 1);
    // The run was started as DisplayProfileEasy, but the page passes on DisplayProfile as the type
    // to continue with.
    QCOMPARE(changes.first().at(1).value<eWorkflowType>(), eWorkflowType::DisplayProfile);
    QTest::qWait(300);
    QCOMPARE(colorimeter->receivedCommands().count(QStringLiteral("Measure")), measures);

    // The way out while the diffuser stays off the lens: Escape ends the run
    // as measured, as Next would.
    colorimeter->setDiffuser(quvsim::Diffuser::Rear);
    page->clearMeasureFlags(PageActionNext);
    // The page opens before the controller has noticed the turned diffuser, so Next may still be
    // enabled for a moment. The key is meant to be pressed only once it is off.
    QVERIFY(waitFor([&] { return !page->indicatorWindow()->nextButton()->isEnabled(); }));
    // Here Escape works while Next is disabled, unlike on the ambient and flare pages, because
    // this page takes no reading that a misplaced diffuser could spoil.
    QTest::keyClick(page, Qt::Key_Escape);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.last().at(1).value<eWorkflowType>(), eWorkflowType::DisplayProfile);
    QCOMPARE(colorimeter->receivedCommands().count(QStringLiteral("Measure")), measures);

    // Not offered for the hand-held or outside display profiling.
    m_records->startWorkflow(eWorkflowType::DisplayQA);
    // The colorimeter is still plugged in, so the workflow alone makes the factory return null.
    // Callers have to check for that.
    QVERIFY(!m_factory->instructionAmbientPageView());
}

// Supplies the program's main function. The moc output included after it is needed because a class
// with Q_OBJECT is declared in this source file and not in a header.
PALIMOR_TEST_MAIN(tst_GuidedPages)
#include "tst_GuidedPages.moc"
