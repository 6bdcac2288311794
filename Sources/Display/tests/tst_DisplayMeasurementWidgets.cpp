/*
 * Drives the display measurement panels against simulated instruments and checks the pages,
 * buttons, signals and LED states that result. The simulator world, the device controllers and the
 * workflow settings outlive a single test, so init() sets a known start and cleanup() resets the
 * world and waits until both controllers are gone or disconnected. A typical test plugs an
 * instrument, builds a panel, calls resetMeasurement() or attachToDevice(), waits for a page,
 * clicks buttons of the form and reads back the result. The colorimeter goes straight to the
 * measurement page, while the hand-held instrument has to pass the calibration page first. Device
 * changes arrive asynchronously and are polled with waitFor(); signals raised directly by a click
 * are mostly checked at once.
 */
#include "DeviceConstants.h"
#include "DeviceController.h"
#include "DeviceDisplayMeasurementBase.h"
#include "DeviceSettings.h"
#include "DeviceStatusControlBase.h"
#include "DisplayFixtures.h"
#include "FullScreenFixtures.h"
#include "DisplaySelector.h"
#include "LogText.h"
#include "Lumo3Ambient.h"
#include "Lumo3DeviceController.h"
#include "Lumo3DisplayMeasurementBase.h"
#include "ModalAnswer.h"
#include "ReflectionContainerWidget.h"
#include "SettingsMeasureDelegates.h"
#include "SpectralCurvePlot.h"
#include "TestEnvironment.h"
#include "VexaAmbient.h"
#include "VexaDeviceController.h"
#include "VexaDisplayMeasurementBase.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"
#include "YxyColorValue.h"

#include <QuorvaneDevice/QuorvaneDevice.h>
#include <QuorvaneDevice/Simulator.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QThread>
#include <qwt_plot_curve.h>

#include <functional>
#include <memory>

namespace {

using FullScreenTest::colorimeterController;
using FullScreenTest::waitFor;
using FullScreenTest::world;

// The result can be null, so callers test the pointer before they ask for isConnected().
QuorvaneDevice::DeviceController* handHeldController()
{
    return FullScreenTest::handHeldController();
}

// A connected colorimeter resting on the screen's centre.
quvsim::Instrument* plugColorimeter()
{
    quvsim::Instrument* instrument = world().plug(QStringLiteral("Lumo3"));
    instrument->setAutopilot(true);
    // The controller is fetched anew on each poll because it may not exist when the instrument is
    // plugged. A timeout yields null instead of a failed check: QVERIFY returns from the function
    // it stands in, so it has to be used by the calling test to end that test.
    if (!waitFor([] { return colorimeterController() && colorimeterController()->isConnected(); }))
        return nullptr;
    return instrument;
}

// Counterpart of plugColorimeter() with the same contract: null on timeout, otherwise a connected
// instrument. No autopilot is switched on here.
quvsim::Instrument* plugHandHeld()
{
    quvsim::Instrument* instrument = world().plug(QStringLiteral("VexaGen2"));
    if (!waitFor([] { return handHeldController() && handHeldController()->isConnected(); }))
        return nullptr;
    return instrument;
}

// Screen 0 with the colorimeter correction of its technology.
void useScreen(const QString& correctionKey)
{
    DisplayTest::useDisplay(QStringLiteral("Office Panel 27"), correctionKey);
}

// The page a panel shows, by object name.
QString devicePage(const DeviceDisplayMeasurementBase& panel)
{
    return panel.form().deviceStackedWidget->currentWidget()->objectName();
}

// This stack holds the pages of the measuring step, such as "ambientMeasurePage". It is separate
// from the stack read by devicePage(), so a test usually waits for "measurementPage" there before
// it looks here.
QString measurePage(const DeviceDisplayMeasurementBase& panel)
{
    return panel.form().measurementStackedWidget->currentWidget()->objectName();
}

// Luminance Y of the panel's last measured value, or -1 when it has no Yxy colour. A real
// luminance is not negative, so -1 cannot be mistaken for a dark reading;
// invalidReadingIsRefused() relies on that.
double keptLuminance(const DeviceDisplayMeasurementBase& panel)
{
    Quvx::ColorValue* value = nullptr;
    Quvx::YxyColorValue* yxy = nullptr;
    // The order of the tests matters: value is checked for null before toYxy() is called on it,
    // and yxy is read only after the conversion reported success.
    if (!panel.lastMeasuredValue().color().colorValue(kQuvColorSpace_Yxy, value) || !value || !value->toYxy(yxy))
        return -1;
    return yxy->Y();
}

// A colorimeter panel on the measurement page, its diffuser where the mode wants it.
bool readyForMeasuring(DeviceDisplayMeasurementBase& panel)
{
    // The reset comes first because the wait below only observes the panel and would not start
    // anything itself.
    panel.resetMeasurement();
    return waitFor([&] { return devicePage(panel) == QLatin1String("measurementPage"); });
}

}

// Qt Test finds the private slots by name and runs them in the order of declaration. A slot ending
// in _data fills the table for the test of the same name, which then runs once per row. A new test
// has to be declared here as a private slot, or it will not be run.
class tst_DisplayMeasurementWidgets : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase() runs once before the first test; init() and cleanup() surround each test, and
    // each row of a data-driven test.
    void initTestCase();
    void init();
    void cleanup();

    void createChoosesTheFamilyAndTakesTheDelegate_data();
    void createChoosesTheFamilyAndTakesTheDelegate();
    void unknownModeMakesNothing();
    void saveAsOfferedOnlyWhereAllowed_data();
    void saveAsOfferedOnlyWhereAllowed();
    void inactiveApplicationStopsListening();
    void keepGoesToTheDelegateOrTheSignal();
    void saveAsWritesACxfFile();
    void failedSaveWarnsAndKeepsListening();
    void destroyedPanelLeavesTheController();

    void colorimeterAmbientRecommendsLuminance_data();
    void colorimeterAmbientRecommendsLuminance();
    void diffuserPositionDrivesLedAndMeasure_data();
    void diffuserPositionDrivesLedAndMeasure();
    void secondDisplayPatchWindow();
    void invalidReadingIsRefused();
    void measureSwitchesToTheScreensCorrection();
    void cancelPulsesTheLed();
    void statusPanelFollowsTheInstrumentAfterwards_data();
    void statusPanelFollowsTheInstrumentAfterwards();
    void picturesFitTheMinimumSize();
    void instrumentPanelFollowsTheColorimeter();

    void handHeldCalibratesThenMeasuresAmbient_data();
    void handHeldCalibratesThenMeasuresAmbient();
    void clearedCalibrationIsRedone();
    void illuminantPlotsOnlyFullSpectra();
    void illuminantKeepsAsWhite();
    void handHeldPanelReportsCalibration();
};

void tst_DisplayMeasurementWidgets::initTestCase()
{
    // Registers the compiled-in resources explicitly. This is needed when they are linked from a
    // static library, where the linker can drop the automatic registration.
    Q_INIT_RESOURCE(palimor);
    world().reset();
    // The time scale is set after the reset, here and in cleanup(), so that it holds for the next
    // test whatever a reset does to it.
    world().setTimeScale(0.01);
    world().setSeed(3);
}

void tst_DisplayMeasurementWidgets::init()
{
    // Undoes what a test may have left behind: saveAsOfferedOnlyWhereAllowed() changes the
    // workflow type, and clearedCalibrationIsRedone() sets the clear-calibration flag and could
    // fail before it is consumed.
    WorkflowModel::setWorkflowType(eWorkflowType::DisplayProfile, -1);
    WorkflowSettings::instance()->setNeedToClearCalibration(false);
    // The technology has to be set before the next line, which reads the display's correction key
    // and hands it to useScreen(). Together they also undo the other key chosen by
    // measureSwitchesToTheScreensCorrection().
    world().display(0)->setTechnology(QStringLiteral("White LED"));
    useScreen(world().display(0)->correctionKey());
}

void tst_DisplayMeasurementWidgets::cleanup()
{
    // A test that fails between pressing a button and the end of the operation could leave a busy
    // cursor behind. Qt ignores the call when no override cursor is set.
    QApplication::restoreOverrideCursor();
    world().reset();
    world().setTimeScale(0.01);
    // A controller object may survive its instrument, so either no controller or a disconnected
    // one is accepted. Without this wait the next test could see the old connection as still
    // alive, and plugColorimeter() or plugHandHeld() would return too early.
    QVERIFY(waitFor([] {
        return (!colorimeterController() || !colorimeterController()->isConnected())
               && (!handHeldController() || !handHeldController()->isConnected());
    }));
}

// Pairs device types 11 and 13 with the three modes 0 to 2. Type 11 has to give the Lumo3 classes
// and type 13 the Vexa classes. The columns are plain int, so the test casts the mode back to its
// enum.
void tst_DisplayMeasurementWidgets::createChoosesTheFamilyAndTakesTheDelegate_data()
{
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("className");
    QTest::newRow("colorimeter ambient") << 11 << 0 << "Lumo3Ambient";
    QTest::newRow("colorimeter second display") << 11 << 1 << "Lumo3SecondDisplay";
    QTest::newRow("colorimeter booth") << 11 << 2 << "Lumo3PaperInBooth";
    QTest::newRow("hand-held ambient") << 13 << 0 << "VexaAmbient";
    QTest::newRow("hand-held second display") << 13 << 1 << "VexaSecondDisplay";
    QTest::newRow("hand-held booth") << 13 << 2 << "VexaPaperInBooth";
}

void tst_DisplayMeasurementWidgets::createChoosesTheFamilyAndTakesTheDelegate()
{
    QFETCH(int, deviceType);
    QFETCH(int, mode);
    QFETCH(QString, className);
    // The delegate is declared before the panel that points to it. Locals are destroyed in reverse
    // order, so the panel goes first and does not outlive its delegate. Keep this order in the
    // other tests as well.
    BlackLuminanceMeasureDelegate black;
    black.saveAllowed = false;
    black.patchColor = QStringLiteral("rgb(0, 0, 0)");
    black.patchButtonText = QStringLiteral("Black Patch...");
    black.instructionText = QStringLiteral("Drag the black patch window.");
    // The factory returns a base pointer to a panel without a parent, as checked below, so the
    // unique_ptr has to delete it.
    std::unique_ptr<DeviceDisplayMeasurementBase> panel(DeviceDisplayMeasurementBase::create(
        &black, deviceType, static_cast<DeviceDisplayMeasurementBase::eMeasureMode>(mode)));
    QVERIFY(panel);
    // The meta-object gives the run-time class, so this proves which subclass the factory picked
    // although the pointer has the base type.
    QCOMPARE(QString::fromLatin1(panel->metaObject()->className()), className);
    QCOMPARE(panel->measureDelegate(), &black);
    QVERIFY(!panel->isWhiteMeasurement());
    QVERIFY(!panel->parentWidget());
    QCOMPARE(panel->form().whitePatchButton->text(), QStringLiteral("Black Patch..."));
    QCOMPARE(panel->form().secondDisplayMeasureInstructionsLabel->text(), QStringLiteral("Drag the black patch window."));
    // isHidden() is used because the panel itself is not shown. isVisible() would be false for any
    // child of an unshown window and would prove nothing.
    QVERIFY(panel->form().errMeasureWidget->isHidden());

    // The same device type and mode with a white delegate: whether the panel counts as a white
    // measurement, and the text of its patch button, have to come from the delegate and not from
    // the panel class.
    WhitePatchMeasureDelegate white;
    std::unique_ptr<DeviceDisplayMeasurementBase> whitePanel(DeviceDisplayMeasurementBase::create(
        &white, deviceType, static_cast<DeviceDisplayMeasurementBase::eMeasureMode>(mode)));
    QVERIFY(whitePanel->isWhiteMeasurement());
    QCOMPARE(whitePanel->form().whitePatchButton->text(), QStringLiteral("White Patch..."));
}

void tst_DisplayMeasurementWidgets::unknownModeMakesNothing()
{
    WhiteLuminanceMeasureDelegate delegate;
    // Mode 7 lies outside the modes 0 to 2 used by the factory test. The factory has to return
    // null and leave the rejected number in the log, so callers must be ready for a null panel.
    QVERIFY(!DeviceDisplayMeasurementBase::create(&delegate, 11, static_cast<DeviceDisplayMeasurementBase::eMeasureMode>(7)));
    QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("Unknown eMeasureMode 7.")));
}

// Two conditions have to hold for the button to be offered: the workflow is not the basic one, and
// the delegate allows saving. The first row meets both; each of the others breaks exactly one.
void tst_DisplayMeasurementWidgets::saveAsOfferedOnlyWhereAllowed_data()
{
    QTest::addColumn<int>("workflowType");
    QTest::addColumn<bool>("saveAllowed");
    QTest::addColumn<bool>("offered");
    QTest::newRow("advanced, saving allowed") << int(eWorkflowType::DisplayProfile) << true << true;
    QTest::newRow("basic display profiling") << int(eWorkflowType::DisplayProfileEasy) << true << false;
    QTest::newRow("black luminance delegate") << int(eWorkflowType::DisplayProfile) << false << false;
}

void tst_DisplayMeasurementWidgets::saveAsOfferedOnlyWhereAllowed()
{
    QFETCH(int, workflowType);
    QFETCH(bool, saveAllowed);
    QFETCH(bool, offered);
    // Set before the panel is created, so that the panel meets the workflow already during its
    // construction.
    WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(workflowType), -1);
    WhiteLuminanceMeasureDelegate delegate;
    delegate.saveAllowed = saveAllowed;
    std::unique_ptr<DeviceDisplayMeasurementBase> panel(
        DeviceDisplayMeasurementBase::create(&delegate, 11, DeviceDisplayMeasurementBase::SecondDisplay));
    QCOMPARE(panel->isBasicMode(), workflowType == int(eWorkflowType::DisplayProfileEasy));
    panel->resetMeasurement();
    // Being offered and being enabled are separate: the button may be visible, yet both it and the
    // keep button stay disabled until something has been measured.
    QCOMPARE(!panel->form().saveButton->isHidden(), offered);
    QVERIFY(!panel->form().saveButton->isEnabled());
    QVERIFY(!panel->form().keepMeasurementButton->isEnabled());
}

void tst_DisplayMeasurementWidgets::inactiveApplicationStopsListening()
{
    QVERIFY(plugColorimeter());
    WhiteLuminanceMeasureDelegate delegate;
    std::unique_ptr<DeviceDisplayMeasurementBase> panel(
        DeviceDisplayMeasurementBase::create(&delegate, 11, DeviceDisplayMeasurementBase::SecondDisplay));
    panel->show();
    QVERIFY(readyForMeasuring(*panel));
    QWidget other;

    // Focus dropping inside the active application is no switch.
    QApplication::setActiveWindow(panel.get());
    // The signal is emitted by hand to imitate a focus change. A null new widget alone is not
    // enough to stop listening; the active window tells whether the application was left.
    emit qApp->focusChanged(&other, nullptr);
    QVERIFY(panel->isConnected());

    // With no active window, the same signal now means that the user went to another application,
    // and the panel has to let go of the device.
    QApplication::setActiveWindow(nullptr);
    emit qApp->focusChanged(&other, nullptr);
    QVERIFY(!panel->isConnected());

    // Focus coming from nowhere to a widget means that the application is in use again, so the
    // panel attaches itself once more.
    emit qApp->focusChanged(nullptr, &other);
    QVERIFY(panel->isConnected());
    // Listening again: the instrument going away is seen.
    world().reset();
    QVERIFY(waitFor([&] { return devicePage(*panel) == QLatin1String("connectionPage"); }));
    // A focus change inside the application changes nothing.
    emit qApp->focusChanged(&other, panel.get());
    QVERIFY(panel->isConnected());
    // A hidden panel no longer follows the focus.
    panel->hide();
    // Attaching by hand guarantees a listening panel whatever hiding did. The check after the
    // focus loss can then only hold if the hidden panel ignored the signal.
    panel->attachToDevice();
    QApplication::setActiveWindow(nullptr);
    emit qApp->focusChanged(&other, nullptr);
    QVERIFY(panel->isConnected());
}

void tst_DisplayMeasurementWidgets::keepGoesToTheDelegateOrTheSignal()
{
    QVERIFY(plugColorimeter());
    // Runs the same measurement without and with a delegate. The result must go to exactly one
    // receiver: the panel's signal in the first pass, the delegate's signal in the second.
    for (bool withDelegate : {false, true}) {
        WhiteLuminanceMeasureDelegate delegate;
        Lumo3SecondDisplay panel(false, true);
        if (withDelegate)
            panel.setMeasureDelegate(&delegate);
        QSignalSpy kept(&panel, &DeviceDisplayMeasurementBase::sgMeasurementKept);
        QSignalSpy delegateKept(&delegate, &DisplayPatchMeasureDelegate::sgKeepMeasurement);
        panel.show();
        QVERIFY(readyForMeasuring(panel));
        // The measure button of a second-display panel stays disabled until the patch window is
        // open, so this click has to come first.
        panel.form().whitePatchButton->click();
        QVERIFY(panel.form().measureButton->isEnabled());
        panel.form().measureButton->click();
        QVERIFY(waitFor([&] { return panel.isMeasurementValid(); }));
        QCOMPARE(measurePage(panel), QStringLiteral("shoeSolePage"));
        QVERIFY(panel.form().keepMeasurementButton->isEnabled());
        // The bound only separates a real white reading from a dark one and from the -1 that
        // keptLuminance() returns when there is no value.
        QVERIFY(keptLuminance(panel) > 10);
        panel.form().keepMeasurementButton->click();
        // Keeping ends the panel's interest in the device, whichever receiver got the value.
        QVERIFY(!panel.isConnected());
        QCOMPARE(kept.size(), withDelegate ? 0 : 1);
        QCOMPARE(delegateKept.size(), withDelegate ? 1 : 0);
        if (!withDelegate)
            QCOMPARE(kept.first().at(1).toBool(), true);
    }
}

void tst_DisplayMeasurementWidgets::saveAsWritesACxfFile()
{
    QVERIFY(plugColorimeter());
    WhitePatchMeasureDelegate delegate;
    std::unique_ptr<DeviceDisplayMeasurementBase> panel(
        DeviceDisplayMeasurementBase::create(&delegate, 11, DeviceDisplayMeasurementBase::SecondDisplay));
    panel->show();
    QVERIFY(readyForMeasuring(*panel));
    panel->form().whitePatchButton->click();
    panel->form().measureButton->click();
    QVERIFY(waitFor([&] { return panel->isMeasurementValid(); }));
    QSignalSpy saved(panel.get(), &DeviceDisplayMeasurementBase::sgSavedMeasurements);

    {
        // The answer object has to exist before the click: the name dialog is modal, so click()
        // does not return until the dialog has been answered.
        ModalAnswer answer;
        answer.onDialog = [](QDialog* dialog) { qobject_cast<QInputDialog*>(dialog)->setTextValue(QString()); };
        panel->form().saveButton->click();
        QCOMPARE(answer.seen, QStringList{QStringLiteral("QInputDialog")});
    }
    // Accepting the dialog without a name must neither write a file nor announce one.
    QCOMPARE(saved.size(), 0);
    // The window manager gives the panel's window back its activation.
    QApplication::setActiveWindow(panel.get());
    // The panel listens again once its window is active. Waiting for this makes the later check
    // for a disconnected panel meaningful, since that one has to result from the successful save.
    QVERIFY(waitFor([&] { return panel->isConnected(); }, 2000));

    {
        ModalAnswer answer;
        answer.onDialog = [](QDialog* dialog) {
            qobject_cast<QInputDialog*>(dialog)->setTextValue(QStringLiteral("Office white"));
        };
        panel->form().saveButton->click();
    }
    // No wait is needed, because the file is written and the signal sent before click() returns.
    QCOMPARE(saved.size(), 1);
    const QString path = saved.first().at(0).toString();
    // The typed name becomes the file name, with the extension added by the panel. The start of
    // the path depends on the machine and is therefore not compared.
    QVERIFY(path.endsWith(QStringLiteral("/AmbientMeasurements/Lumo/Office white.cxf")));
    QVERIFY(QFileInfo(path).size() > 0);
    QCOMPARE(saved.first().at(1).toBool(), true);
    QCOMPARE(panel->lastSavedFilePath(), path);
    QVERIFY(!panel->isConnected());

    // Measuring again forgets the saved file, with or without an instrument.
    world().reset();
    QVERIFY(waitFor([] { return !colorimeterController()->isConnected(); }));
    // The save disconnected the panel, so it is attached again before measuring. The button is
    // then enabled by force, because no instrument is there to enable it; the click still has to
    // clear the old path.
    panel->attachToDevice();
    panel->form().measureButton->setEnabled(true);
    panel->form().measureButton->click();
    QVERIFY(panel->lastSavedFilePath().isEmpty());
}

void tst_DisplayMeasurementWidgets::failedSaveWarnsAndKeepsListening()
{
    Lumo3PaperInBooth panel(false, false);
    panel.resetMeasurement();
    QSignalSpy saved(&panel, &DeviceDisplayMeasurementBase::sgSavedMeasurements);
    // Nothing measured yet: there is nothing to write.
    ModalAnswer answer;
    answer.onDialog = [](QDialog* dialog) { qobject_cast<QInputDialog*>(dialog)->setTextValue(QStringLiteral("x")); };
    // Enabled by force, since nothing has been measured and the panel keeps the button disabled in
    // that state.
    panel.form().saveButton->setEnabled(true);
    panel.form().saveButton->click();
    // Two dialogs are expected: first the one asking for the name, then the warning. The second is
    // waited for, as it may open after click() has returned.
    QVERIFY(waitFor([&] { return answer.seen.size() == 2; }));
    QCOMPARE(answer.seen.at(1), QStringLiteral("Error saving %1x.cxf").arg(panel.ambientMeasurementsFolder()));
    QCOMPARE(saved.size(), 0);
    QVERIFY(panel.lastSavedFilePath().isEmpty());
    // Unlike a successful save, a failed one leaves the panel attached, so the user can measure
    // and try again.
    QVERIFY(panel.isConnected());
}

void tst_DisplayMeasurementWidgets::destroyedPanelLeavesTheController()
{
    QVERIFY(plugColorimeter());
    {
        Lumo3Ambient panel(false, false);
        panel.resetMeasurement();
        QVERIFY(waitFor([&] { return devicePage(panel) == QLatin1String("measurementPage"); }));
        // The panel must still be attached when the block ends. Otherwise its destructor would
        // have nothing to undo and the test would pass without testing it.
        QVERIFY(panel.isConnected());
    }
    // A controller that still knew the panel would call into freed memory here.
    world().reset();
    QVERIFY(waitFor([] { return !colorimeterController()->isConnected(); }));
}

void tst_DisplayMeasurementWidgets::colorimeterAmbientRecommendsLuminance_data()
{
    QTest::addColumn<double>("lux");
    QTest::newRow("100 lx keeps 80 cd/m2") << 100.0;
    QTest::newRow("1000 lx") << 1000.0;
}

void tst_DisplayMeasurementWidgets::colorimeterAmbientRecommendsLuminance()
{
    QFETCH(double, lux);
    // The light level is set before the instrument is plugged, so each reading of this test sees
    // it.
    world().ambient()->setIlluminance(lux);
    quvsim::Instrument* instrument = plugColorimeter();
    QVERIFY(instrument);
    instrument->setDiffuser(quvsim::Diffuser::Ambient);
    Lumo3Ambient panel(false, false);
    panel.show();
    QVERIFY(readyForMeasuring(panel));
    QCOMPARE(measurePage(panel), QStringLiteral("ambientMeasurePage"));
    panel.form().measureButton->click();
    QVERIFY(waitFor([&] { return panel.isMeasurementValid(); }));
    double measuredLux = 0;
    QVERIFY(panel.lastMeasuredValue().lux(measuredLux));
    QVERIFY(qAbs(measuredLux - lux) < lux * 0.05);
    // The room's light gives a recommended luminance of lux * 0.75 * 0.13 + 40. For 1000 lx that
    // is 750 * 0.13 + 40 = 137.5 cd/m2. For 100 lx it would be only 49.75, so the lower limit of
    // 80 applies. The 300 here just tells the two rows apart and is not the point where the limit
    // ends.
    const double expected = lux < 300 ? 80.0 : measuredLux * 0.75 * 0.13 + 40;
    // Compared with the value computed from the measured lux, not the nominal one, so the
    // tolerance covers rounding only. The check above has already allowed the reading itself 5
    // percent.
    QVERIFY2(qAbs(keptLuminance(panel) - expected) < 1e-6, qPrintable(QString::number(keptLuminance(panel))));
    // Also ties the result to the nominal light: 137.5 with 1 percent leaves about 1.4 cd/m2
    // either way.
    if (lux > 300)
        QVERIFY(qAbs(keptLuminance(panel) - 137.5) < 137.5 * 0.01);
}

void tst_DisplayMeasurementWidgets::diffuserPositionDrivesLedAndMeasure_data()
{
    QTest::addColumn<bool>("projector");
    QTest::addColumn<QString>("rotateText");
    QTest::newRow("display") << false << "Ambient diffuser is covering the lens. Please rotate to the rear position.";
    QTest::newRow("projector") << true
                               << "Ambient diffuser is covering the lens. Please rotate to projector measurement position.";
}

void tst_DisplayMeasurementWidgets::diffuserPositionDrivesLedAndMeasure()
{
    QFETCH(bool, projector);
    QFETCH(QString, rotateText);
    quvsim::Instrument* instrument = plugColorimeter();
    QVERIFY(instrument);
    Lumo3SecondDisplay panel(false, true);
    panel.setProjectorMode(projector);
    panel.show();
    QVERIFY(readyForMeasuring(panel));
    // Opening the patch window enables the measure button first, so that the diffuser is the sole
    // reason for its being disabled further down.
    panel.form().whitePatchButton->click();
    QVERIFY(panel.form().measureButton->isEnabled());

    instrument->setDiffuser(quvsim::Diffuser::Ambient);
    QVERIFY(waitFor([&] { return panel.form().secondDisplayMeasureInstructionsLabel->text() == rotateText; }));
    QVERIFY(!panel.form().measureButton->isEnabled());
    // The LED command reaches the instrument later than the label changes, hence a wait of its
    // own.
    QVERIFY(waitFor([&] { return instrument->ledState().contains(QStringLiteral("flash"), Qt::CaseInsensitive); }));

    // The position that counts as correct depends on the mode: projector position for a projector,
    // rear position for a display. In that position the button, the normal instructions and the
    // pulsing LED have to return.
    instrument->setDiffuser(projector ? quvsim::Diffuser::Projector : quvsim::Diffuser::Rear);
    QVERIFY(waitFor([&] { return panel.form().measureButton->isEnabled(); }));
    QCOMPARE(panel.form().secondDisplayMeasureInstructionsLabel->text(),
             QStringLiteral("Click the White Patch button and drag the white patch window to the target display. Mount "
                            "the device in the center of the white patch window and click the Measure button."));
    QVERIFY(waitFor([&] { return instrument->ledState().contains(QStringLiteral("pulse"), Qt::CaseInsensitive); }));
}

// Runs without an instrument: for this panel the measure button follows the patch window alone,
// even when no device is connected.
void tst_DisplayMeasurementWidgets::secondDisplayPatchWindow()
{
    BlackLuminanceMeasureDelegate black;
    black.patchColor = QStringLiteral("rgb(0, 0, 0)");
    Lumo3SecondDisplay panel(false, false);
    panel.setMeasureDelegate(&black);
    panel.resetMeasurement();
    panel.show();
    QVERIFY(!panel.form().measureButton->isEnabled());
    panel.form().whitePatchButton->click();
    QDialog* window = panel.patchDialog();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->size(), QSize(500, 500));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("label"))->styleSheet(),
             QStringLiteral("background-color: rgb(0, 0, 0);"));
    QVERIFY(panel.form().measureButton->isEnabled());
    // Closing the patch window takes away what is to be measured, so the button must be disabled
    // again.
    window->reject();
    QVERIFY(!panel.form().measureButton->isEnabled());
    panel.form().whitePatchButton->click();
    // The dialog is created once and shown again, so a pointer taken earlier stays valid while the
    // panel lives.
    QCOMPARE(panel.patchDialog(), window);
    // The patch is a window of its own and would stay on the screen if the panel did not hide it
    // along with itself.
    panel.hide();
    QVERIFY(!window->isVisible());

    // Without a delegate there is no patch colour to take over, and the patch is white.
    Lumo3SecondDisplay plain(false, true);
    plain.resetMeasurement();
    plain.form().whitePatchButton->click();
    QCOMPARE(plain.patchDialog()->findChild<QLabel*>(QStringLiteral("label"))->styleSheet(),
             QStringLiteral("background-color: rgb(255, 255, 255);"));
}

void tst_DisplayMeasurementWidgets::invalidReadingIsRefused()
{
    QVERIFY(plugColorimeter());
    // The screen shines at 150 cd/m2 while the delegate asks for a black level, so the reading is
    // expected to be refused.
    world().display(0)->setWhiteLuminance(150);
    BlackLuminanceMeasureDelegate black;
    Lumo3SecondDisplay panel(false, false);
    panel.setMeasureDelegate(&black);
    panel.show();
    QVERIFY(readyForMeasuring(panel));
    panel.form().whitePatchButton->click();
    panel.form().measureButton->click();
    // Waits for the error message rather than for the validity flag, which is false before the
    // measurement as well and would end the wait at once.
    QVERIFY(waitFor([&] { return !panel.form().errMeasureWidget->isHidden(); }));
    QVERIFY(!panel.isMeasurementValid());
    QVERIFY(!panel.form().keepMeasurementButton->isEnabled());
    QVERIFY(!panel.form().saveButton->isEnabled());
    // A refused reading must not remain as the last measured value either; -1 means there is no
    // colour to read.
    QCOMPARE(keptLuminance(panel), -1.0);
}

void tst_DisplayMeasurementWidgets::measureSwitchesToTheScreensCorrection()
{
    QVERIFY(plugColorimeter());
    // The cast relies on plugColorimeter() having connected a Lumo3. The subclass is needed for
    // currentCalibrationKey().
    auto* colorimeter = static_cast<QuorvaneDevice::Lumo3DeviceController*>(colorimeterController());
    const std::string before = colorimeter->currentCalibrationKey();
    // Picks a key that differs from the active one. If both were the same, the final comparison
    // would hold without any switch having taken place.
    const QString other = before == "Generic Type 3" ? QStringLiteral("Generic Type 6") : QStringLiteral("Generic Type 3");
    useScreen(other);
    WhitePatchMeasureDelegate delegate;
    Lumo3SecondDisplay panel(false, true);
    panel.setMeasureDelegate(&delegate);
    panel.show();
    QVERIFY(readyForMeasuring(panel));
    panel.form().whitePatchButton->click();
    panel.form().measureButton->click();
    // The correction is switched first; the colorimeter then measures by itself.
    QVERIFY(waitFor([&] { return panel.isMeasurementValid(); }));
    QCOMPARE(QString::fromStdString(colorimeter->currentCalibrationKey()), other);
}

void tst_DisplayMeasurementWidgets::cancelPulsesTheLed()
{
    quvsim::Instrument* instrument = plugColorimeter();
    QVERIFY(instrument);
    Lumo3Ambient panel(false, true);
    QSignalSpy cancelled(&panel, &DeviceDisplayMeasurementBase::sgCancelled);
    panel.show();
    // Resets the panel on each poll, unlike readyForMeasuring(), which resets once and then waits.
    QVERIFY(waitFor([&] { panel.resetMeasurement(); return devicePage(panel) == QLatin1String("measurementPage"); }));
    // Diffuser away from the lens: the ambient panel flashes the LED.
    QVERIFY(waitFor([&] { return instrument->ledState().contains(QStringLiteral("flash"), Qt::CaseInsensitive); }));
    panel.form().cancelMeasurementButton->click();
    QCOMPARE(cancelled.size(), 1);
    QCOMPARE(cancelled.first().at(0).toBool(), true);
    QVERIFY(!panel.isConnected());
    // The panel is already detached here, so cancelling itself has to send the LED back from
    // flashing to pulsing.
    QVERIFY(waitFor([&] { return instrument->ledState().contains(QStringLiteral("pulse"), Qt::CaseInsensitive); }));
}

void tst_DisplayMeasurementWidgets::statusPanelFollowsTheInstrumentAfterwards_data()
{
    QTest::addColumn<bool>("keep");
    QTest::newRow("measurement kept") << true;
    QTest::newRow("measurement cancelled") << false;
}

// The status panel stays on the page after the room's light was kept or the
// measurement cancelled: turning the diffuser back shows there.
void tst_DisplayMeasurementWidgets::statusPanelFollowsTheInstrumentAfterwards()
{
    QFETCH(bool, keep);
    quvsim::Instrument* instrument = plugColorimeter();
    QVERIFY(instrument);
    instrument->setDiffuser(quvsim::Diffuser::Ambient);
    int measured = 0;
    {
        Lumo3Ambient panel(false, true);
        QSignalSpy kept(&panel, &DeviceDisplayMeasurementBase::sgMeasurementKept);
        panel.show();
        QVERIFY(readyForMeasuring(panel));
        // Tells which picture a label of the status panel shows. The pixmaps are converted to
        // images because QImage compares by content, while QPixmap has no equality operator.
        const auto statusShows = [&panel](const char* picture, const char* label = "lblScanMode") {
            return panel.statusControl()->findChild<QLabel*>(QString::fromLatin1(label))->pixmap(Qt::ReturnByValue).toImage()
                == DeviceStatusControlBase::devicePicture(QString::fromLatin1(picture)).toImage();
        };
        QVERIFY(waitFor([&] { return statusShows("DSD-Mode-Ambient"); }, 3000));
        if (keep) {
            panel.form().measureButton->click();
            QVERIFY(waitFor([&] { return panel.isMeasurementValid(); }));
            panel.form().keepMeasurementButton->click();
            QCOMPARE(kept.size(), 1);
        } else {
            panel.form().cancelMeasurementButton->click();
        }
        QVERIFY(!panel.isConnected());
        // Counted after the regular measurement and before the clicks below, so that any further
        // measure command shows as a difference. The count differs between the two rows and is
        // therefore not written as a number.
        measured = instrument->receivedCommands().count(QStringLiteral("Measure"));

        instrument->setDiffuser(quvsim::Diffuser::Rear);
        QVERIFY(waitFor([&] { return statusShows("DSD-Screen"); }, 3000));
        instrument->setDiffuser(quvsim::Diffuser::Ambient);
        QVERIFY(waitFor([&] { return statusShows("DSD-Mode-Ambient"); }, 3000));
        // Only the status panel follows: the widget measures and keeps nothing more.
        panel.form().measureButton->click();
        panel.form().keepMeasurementButton->click();
        // That nothing happens cannot be waited for as a condition. The fixed pause gives a stray
        // command time to reach the instrument before the counts are compared.
        QTest::qWait(200);
        QCOMPARE(instrument->receivedCommands().count(QStringLiteral("Measure")), measured);
        QCOMPARE(kept.size(), keep ? 1 : 0);

        // Gone from the cable: the panel says so.
        world().unplug(instrument);
        QVERIFY(waitFor([&] { return !colorimeterController()->isConnected(); }));
        QVERIFY(waitFor([&] { return statusShows("DSD-nodevice", "lblDevice"); }, 3000));
    }
    // A controller that still knew the panel would call into freed memory here.
    world().reset();
}

void tst_DisplayMeasurementWidgets::picturesFitTheMinimumSize()
{
    Lumo3Ambient panel(false, false);
    // Narrower than the 350 pixels used as the minimum picture width, so the minimum decides the
    // size and not the panel.
    panel.resize(300, 400);
    panel.show();
    panel.updatePictures();
    const QPixmap shown = panel.picture()->pixmap(Qt::ReturnByValue);
    QVERIFY(!shown.isNull());
    QVERIFY(shown.width() <= 350 && shown.height() <= 200);
    // One side has to touch its limit, or the picture would be smaller than needed. A picture
    // twice as wide as high, for example, would come out as 350 by 175.
    QVERIFY(shown.width() == 350 || shown.height() == 200);
}

void tst_DisplayMeasurementWidgets::instrumentPanelFollowsTheColorimeter()
{
    quvsim::Instrument* instrument = plugColorimeter();
    QVERIFY(instrument);
    Lumo3DisplayMeasurement panel(false, false);
    // The spies are created before attachToDevice(), because signals sent while attaching would
    // otherwise be lost.
    QSignalSpy calibrated(&panel, &DeviceDisplayMeasurementBase::sgDeviceCalibrationChanged);
    QSignalSpy online(&panel, &DeviceDisplayMeasurementBase::sgDeviceOnline);
    QSignalSpy mode(&panel, &DeviceDisplayMeasurementBase::sgDeviceModeChanged);
    // This panel observes the instrument and does not measure, so both buttons are hidden although
    // the shared form contains them.
    QVERIFY(panel.form().measureButton->isHidden());
    QVERIFY(panel.form().keepMeasurementButton->isHidden());
    panel.attachToDevice();
    QVERIFY(waitFor([&] { return !calibrated.isEmpty() && calibrated.last().at(0).toBool(); }));
    QCOMPARE(devicePage(panel), QStringLiteral("measurementPage"));
    QVERIFY(!mode.isEmpty());
    QCOMPARE(mode.last().at(0).toString(), QString::fromStdString(QuorvaneDevice::kQuvDeviceModeSpotEmission));
    // Showing the panel does not hook the application's focus.
    panel.show();
    // For the measuring panels, losing the focus with no active window ends listening; this one
    // has to stay attached.
    emit qApp->focusChanged(&panel, nullptr);
    QVERIFY(panel.isConnected());
    world().unplug(instrument);
    QVERIFY(waitFor([&] { return devicePage(panel) == QLatin1String("connectionPage"); }));
    // The last signal is the one that counts, as several may have been sent since attaching.
    QVERIFY(!online.isEmpty() && !online.last().at(0).toBool());
    QVERIFY(!calibrated.last().at(0).toBool());
}

// The recommendation here is lux * 0.13 + 40, without the factor 0.75 of the colorimeter, and not
// below 80. 307 lx gives 79.91 and is raised to 80; 308 lx would already give 80.04. 1000 lx gives
// 170.
void tst_DisplayMeasurementWidgets::handHeldCalibratesThenMeasuresAmbient_data()
{
    QTest::addColumn<double>("lux");
    QTest::addColumn<double>("expected");
    QTest::newRow("dark room") << 0.0 << 80.0;
    QTest::newRow("307 lx") << 307.0 << 80.0;
    QTest::newRow("1000 lx") << 1000.0 << 170.0;
}

void tst_DisplayMeasurementWidgets::handHeldCalibratesThenMeasuresAmbient()
{
    QFETCH(double, lux);
    QFETCH(double, expected);
    world().ambient()->setIlluminance(lux);
    quvsim::Instrument* instrument = plugHandHeld();
    QVERIFY(instrument);
    VexaAmbient panel(false, false);
    QSignalSpy ambient(&panel, &DeviceDisplayMeasurementBase::sgAmbientModeAvailable);
    panel.show();
    panel.resetMeasurement();
    QVERIFY(waitFor([&] { return devicePage(panel) == QLatin1String("calibrationPage"); }));
    // The calibration page has variants of its own; the ambient panel has to show the one for
    // ambient light.
    QCOMPARE(panel.form().calibrationStackedWidget->currentWidget(), panel.form().ambientPage);
    QCOMPARE(QString::fromStdString(handHeldController()->currentMode()),
             QString::fromStdString(QuorvaneDevice::kQuvDeviceModeSpotAmbientLight));
    QVERIFY(!ambient.isEmpty() && ambient.last().at(0).toBool());
    panel.form().calibrateButton->click();
    QVERIFY(waitFor([&] { return devicePage(panel) == QLatin1String("measurementPage"); }));
    // Once calibration has ended, the busy state must be cleared and the button usable for another
    // calibration.
    QVERIFY(!panel.isBusy());
    QVERIFY(panel.form().calibrateButton->isEnabled());
    QCOMPARE(measurePage(panel), QStringLiteral("ambientMeasurePage"));
    QVERIFY(panel.form().noAmbientWidget->isHidden());
    panel.form().measureButton->click();
    QVERIFY(waitFor([&] { return panel.isMeasurementValid(); }));
    double measuredLux = 0;
    QVERIFY(panel.lastMeasuredValue().lux(measuredLux));
    // In the dark, 5 percent of 0 lx would allow no deviation at all, so at least 1 lx is
    // accepted.
    QVERIFY(qAbs(measuredLux - lux) <= qMax(1.0, lux * 0.05));
    // The bright row depends on the actual reading and is compared with the formula. The other two
    // end at the lower limit and must give 80 whatever the small error of the reading.
    if (lux > 900)
        QVERIFY(qAbs(keptLuminance(panel) - (0.13 * measuredLux + 40)) < 1e-6);
    else
        QCOMPARE(keptLuminance(panel), expected);
    QVERIFY(qAbs(keptLuminance(panel) - expected) < expected * 0.02);
}

void tst_DisplayMeasurementWidgets::clearedCalibrationIsRedone()
{
    quvsim::Instrument* instrument = plugHandHeld();
    QVERIFY(instrument);
    {
        // This first panel only brings the instrument into a calibrated state. It is destroyed at
        // the end of the block, so the second panel meets a calibrated instrument without having
        // calibrated it.
        VexaSecondDisplay panel(false, true);
        panel.resetMeasurement();
        QVERIFY(waitFor([&] { return devicePage(panel) == QLatin1String("calibrationPage"); }));
        panel.form().calibrateButton->click();
        QVERIFY(waitFor([&] { return devicePage(panel) == QLatin1String("measurementPage"); }));
        QCOMPARE(measurePage(panel), QStringLiteral("secondDisplayMeasurePage"));
    }
    // A changed setting asks for a new calibration: the calibrated instrument is taken back to the tile.
    WorkflowSettings::instance()->setNeedToClearCalibration(true);
    VexaSecondDisplay panel(false, true);
    panel.resetMeasurement();
    QVERIFY(waitFor([&] { return devicePage(panel) == QLatin1String("calibrationPage"); }));
    // The request is cleared once it has been acted on, so one changed setting leads to one new
    // calibration and not to one for each panel.
    QVERIFY(!WorkflowSettings::instance()->needToClearCalibration());
}

void tst_DisplayMeasurementWidgets::illuminantPlotsOnlyFullSpectra()
{
    VexaIlluminant panel;
    auto curves = [&] { return panel.plot()->itemList(QwtPlotItem::Rtti_PlotCurve); };
    // The plot already holds curves before a spectrum is drawn, so the test compares with this
    // count instead of with zero.
    const int fixedCurves = curves().size();
    // A spectrum of 31 values is not the full 36 and must be ignored: no curve is added and the
    // maximum stays 0.
    panel.plotSpectrum(QVector<double>(31, 1.0));
    QCOMPARE(curves().size(), fixedCurves);
    QCOMPARE(panel.plotMaximum(), 0.0);

    QVector<double> spectrum(36, 0.5);
    // The negative value has to be drawn as 0, and the 2.0 at index 20 becomes the peak by which
    // the others are divided: 0.5 / 2.0 = 0.25.
    spectrum[3] = -0.2;
    spectrum[20] = 2.0;
    panel.plotSpectrum(spectrum);
    QwtPlotCurve* curve = nullptr;
    // The curve is found by its title, since the plot's fixed curves are of the same item type.
    for (QwtPlotItem* item : curves()) {
        if (item->title().text() == QStringLiteral("Custom Illuminant"))
            curve = static_cast<QwtPlotCurve*>(item);
    }
    QVERIFY(curve);
    QCOMPARE(int(curve->dataSize()), 36);
    QCOMPARE(curve->sample(3).y(), 0.0);
    QCOMPARE(panel.plotMaximum(), 2.0);
    // The curve is drawn relative to its peak on the 0 to 1 axis.
    QCOMPARE(curve->sample(20).y(), 1.0);
    QCOMPARE(curve->sample(0).y(), 0.25);
    // A dimmer light later keeps the scale of the brighter one.
    panel.plotSpectrum(QVector<double>(36, 1.0));
    QCOMPARE(panel.plotMaximum(), 2.0);
    // A room light in W/(m² nm) follows its spectrum rather than the floor.
    QVector<double> room(36);
    for (int i = 0; i < room.size(); ++i)
        room[i] = 0.001 * (1 + i);
    panel.plotSpectrum(room);
    // Cleared before searching again: the plot may have replaced the curve, and the old pointer
    // must not pass for a new match.
    curve = nullptr;
    for (QwtPlotItem* item : curves()) {
        if (item->title().text() == QStringLiteral("Custom Illuminant"))
            curve = static_cast<QwtPlotCurve*>(item);
    }
    QVERIFY(curve);
    QCOMPARE(curve->sample(35).y(), 1.0);
    QCOMPARE(curve->sample(8).y(), 0.25);
    panel.resetMeasurement();
    QVERIFY(!panel.isMeasurementValid());
}

void tst_DisplayMeasurementWidgets::illuminantKeepsAsWhite()
{
    world().ambient()->setIlluminance(2000);
    QVERIFY(plugHandHeld());
    VexaIlluminant panel;
    // The test sets no delegate, so the panel has to bring its own. Even so the value is announced
    // by the panel's own signal below, unlike in keepGoesToTheDelegateOrTheSignal(), where a
    // delegate takes it over.
    QVERIFY(panel.measureDelegate());
    QSignalSpy kept(&panel, &DeviceDisplayMeasurementBase::sgMeasurementKept);
    panel.show();
    panel.resetMeasurement();
    QVERIFY(waitFor([&] { return devicePage(panel) == QLatin1String("calibrationPage"); }));
    panel.form().calibrateButton->click();
    QVERIFY(waitFor([&] { return devicePage(panel) == QLatin1String("measurementPage"); }));
    panel.form().measureButton->click();
    QVERIFY(waitFor([&] { return panel.isMeasurementValid(); }));
    // The valid reading is shown in the panel's spectrum page, and a maximum above 0 proves that a
    // spectrum was really plotted.
    QCOMPARE(measurePage(panel), QStringLiteral("illuminantPage"));
    QVERIFY(panel.plotMaximum() > 0);
    panel.form().keepMeasurementButton->click();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().at(1).toBool(), true);
}

void tst_DisplayMeasurementWidgets::handHeldPanelReportsCalibration()
{
    QVERIFY(plugHandHeld());
    VexaDisplayMeasurement panel(false, false);
    QSignalSpy calibrated(&panel, &DeviceDisplayMeasurementBase::sgDeviceCalibrationChanged);
    QVERIFY(panel.form().cancelCalibrationButton->isHidden());
    // Neither show() nor resetMeasurement() is called: attaching alone has to lead to the
    // calibration page and report the instrument as uncalibrated.
    panel.attachToDevice();
    QVERIFY(waitFor([&] { return devicePage(panel) == QLatin1String("calibrationPage"); }));
    QVERIFY(!calibrated.isEmpty() && !calibrated.last().at(0).toBool());
    QVERIFY(panel.form().secondDisplayInstructionsLabel->text().contains(QStringLiteral("Vexa 2")));
    panel.form().calibrateButton->click();
    QVERIFY(waitFor([&] { return devicePage(panel) == QLatin1String("measurementPage"); }));
    // The calibration signal has to follow the page, so that a listener outside the panel learns
    // that the instrument can now be used.
    QVERIFY(calibrated.last().at(0).toBool());
}

// The test class is declared in a .cpp file, so the moc output is included after it; without that
// include its meta-object code would be missing when linking.
PALIMOR_TEST_MAIN(tst_DisplayMeasurementWidgets)
#include "tst_DisplayMeasurementWidgets.moc"
