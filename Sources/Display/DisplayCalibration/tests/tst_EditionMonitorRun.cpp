// The edition monitor controller against the simulated edition monitor and
// colorimeter, through the calibration library and the bridge as the program
// loads them: selecting the monitor, the targets sent at the start and a
// whole hardware calibration with the measurement handshake.

#include "CalibrateThread.h"
#include "CalibrationHost.h"
#include "ColorCalibrator.h"
#include "ColorCalibratorMeasureObserver.h"
#include "Customization.h"
#include "DeviceController.h"
#include "DeviceWait.h"
#include "DisplayController.h"
#include "DisplayDDCPageModel.h"
#include "DisplayDDCPageView.h"
#include "DisplayControllers.h"
#include "DeviceSettings.h"
#include "DisplayDeviceFactory.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayMeasurementModel.h"
#include "DisplayMeasurementView.h"
#include "DisplayModelFactory.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplaySelector.h"
#include "FullScreenStackedWidget.h"
#include "LoadCalibrationMessageObserver.h"
#include "MeasuredColorValue.h"
#include "LogText.h"
#include "ModalAnswer.h"
#include "PatchVec.h"
#include "PatchWindow.h"
#include "TestEnvironment.h"
#include "UniformityColorSource.h"
#include "UniformityCorrectionAdapters.h"
#include "WorkflowModel.h"

#include <Display/DisplayColorSpace.h>
#include <QuorvaneDevice/Simulator.h>
#include <RgbColorValue.h>
#include <XYZColorValue.h>

#include <QGuiApplication>
#include <QJsonObject>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTextEdit>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// Drives a DisplayController through connecting, sending and calibrating, and checks each outcome
// in three places: the controller's signals, the log text and the state of the simulated monitor.
// The simulated world, the options object and ColorCalibrator are single instances shared by the
// tests, so what one test leaves there is what the next one finds. initTestCase plugs in the
// instrument and the monitor once, and init puts back only the serial number. Runs that only need
// to start go through finishAfterStart, which cancels them at a patch. Runs that need real
// readings put a Measuring object beside the controller.
const QString Serial = QStringLiteral("T4K000123456");

quvsim::World& world()
{
    return quvsim::World::instance();
}

// Builds a patch as if it had been measured: r, g, b is the colour asked for on the 0 to 255
// scale, X, Y, Z the reading. The reading is stored as emissive XYZ because wholeCalibration later
// asks its patches for exactly that kind.
Quvx::Patch measuredPatch(double r, double g, double b, double X, double Y, double Z)
{
    Quvx::Patch patch;
    patch.addTargetColor(new Quvx::RgbColorValue(QVector<double>{r, g, b}));
    auto* value = new Quvx::MeasuredColorValue(ILLUMINATION_EMISSIVE, nullptr);
    value->addColorValue(new Quvx::XYZColorValue(X, Y, Z));
    patch.setMeasuredColor(value);
    return patch;
}


// The automatic display control page's part while a controller calibrates:
// the controller hears the colorimeter and each patch is shown full screen.
struct Measuring
{
    // The patch window is the context object of the connection, so the lambda is no longer called
    // once the window is gone. The int casts cut off fractions of a colour component.
    explicit Measuring(DisplayController& controller)
        : controller(controller)
        , colorimeter(QuorvaneDevice::DeviceController::controllerForDevice("Lumo3"))
    {
        colorimeter->addListener(&controller);
        QObject::connect(&controller, &BaseDisplayController::sgDisplayColor, &patches,
                         [this](Quvx::RgbColorValue& rgb) { patches.show(QColor(int(rgb.R()), int(rgb.G()), int(rgb.B()))); });
    }
    // The colorimeter was given a plain pointer to the controller. Declare a Measuring after its
    // controller, so that it is destroyed first and takes the pointer back while the controller
    // still exists.
    ~Measuring() { colorimeter->removeListener(&controller); }

    DisplayController& controller;
    QuorvaneDevice::DeviceController* colorimeter;
    PatchWindow patches;
};

}

// Qt Test runs the slots in the order of their declaration, calls init before each of them and
// again for each data row, and takes the rows from the slot with the _data suffix.
class tst_EditionMonitorRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void connectBySerialNumber_data();
    void connectBySerialNumber();
    void editionHooksConnectAndDisconnect();
    void measurementStepChecksTheConnection();
    void startSendsTheTargets_data();
    void startSendsTheTargets();
    void sendProgressWithContrastAdjustment();
    void wholeCalibration();
    void closingThePageCancels();
    void runsAfterACanceledOne();
    void luminanceStepThenTheLuminanceDialog();
    void storedCalibrationsAreADeadEnd();
    void uniformityEncoding_data();
    void uniformityEncoding();
    void uniformityColourThroughTheScaler();

private:
    bool finishAfterStart(DisplayController& controller, int code);

    // The one options object that the controllers and page models here read. Settings made in one
    // test stay in force for the next, which is why the calibrating tests set preset, colour space
    // and white point themselves.
    DisplayProfileOptionsInfo* m_options = DisplayProfileOptionsInfo::getInstance();
    // Connected once in initTestCase and kept for the whole class, so the tests find the
    // instrument ready.
    CalibrationHost m_instrument;
};

void tst_EditionMonitorRun::initTestCase()
{
    world().reset();
    world().setTimeScale(0);
    world().setSeed(20210305);
    QVERIFY(world().plug(QStringLiteral("Lumo3")));
    QString error;
    const QJsonObject entry{{QStringLiteral("model"), QStringLiteral("TG1640-4K")},
                            {QStringLiteral("serial"), Serial},
                            {QStringLiteral("screen"), 0}};
    QVERIFY2(world().plugMonitor(entry, &error), qPrintable(error));
    // The correction key is read from display 0, the screen number given to the monitor just
    // plugged in, so this comes after plugMonitor.
    QVERIFY(m_instrument.connectInstrument(world().display(0)->correctionKey()));
    DisplayInfo display;
    display.name = QStringLiteral("TG1640-4K");
    display.displayId = 0;
    display.serialNumber = Serial;
    display.manufacturerId = QStringLiteral("KQT");
    // The selector and the options have to describe the same monitor. The serial number is missing
    // from the options here because init sets it before each test.
    DisplaySelector::getInstance()->setDisplays({display});
    DisplaySelector::getInstance()->currentIndex = 0;
    m_options->setDisplayIndex(0);
    m_options->setDisplayName(display.name);
    m_options->setDisplayManufacturerId(display.manufacturerId);
}

void tst_EditionMonitorRun::cleanupTestCase()
{
    // The calibrator lets go of its display while the simulated monitor still exists; the reset
    // then empties the world.
    ColorCalibrator::getInstance()->closeCurrentDisplay();
    world().reset();
}

void tst_EditionMonitorRun::init()
{
    // connectBySerialNumber and editionHooksConnectAndDisconnect leave a serial number that no
    // plugged monitor has. Without this line the tests after them could not connect.
    m_options->setDisplaySerialNumber(Serial);
}

void tst_EditionMonitorRun::connectBySerialNumber_data()
{
    // The columns are the serial number to look for, whether connecting succeeds, and the result
    // code: 0 for the plugged monitor, 3 for a serial number nobody has.
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("code");
    QTest::newRow("match") << Serial << true << 0;
    QTest::newRow("other serial") << QStringLiteral("T4K999999999") << false << 3;
}

void tst_EditionMonitorRun::connectBySerialNumber()
{
    QFETCH(QString, serial);
    QFETCH(bool, connected);
    QFETCH(int, code);
    m_options->setDisplaySerialNumber(serial);
    DisplayController controller(m_options, "Lumo3");
    // Starts at -1, which neither row expects, so the comparison below also proves that
    // connectDisplay wrote a code.
    int result = -1;
    QCOMPARE(controller.connectDisplay(result), connected);
    QCOMPARE(result, code);
    if (!connected)
        QVERIFY(PalimorTest::displayLogText().contains(
            QStringLiteral("Failed to set the display in the calibrator. Serial Number: '%1'.").arg(serial)));
    // Disconnecting has to succeed in both rows, including the one where no monitor was selected.
    QVERIFY(controller.disconnectDisplay());
    // The automatic display control page's check selects the monitor as
    // well, so that the calibration that follows has one.
    int status = -1;
    // Same serial number, same controller, second way in: checkConnection has to give the same
    // answer and code as connectDisplay did.
    QCOMPARE(controller.checkConnection(status), connected);
    QCOMPARE(status, code);
    QVERIFY(controller.disconnectDisplay());
}

// The measurement step's connection check and the preset's calibration time
// connect and disconnect the edition's monitor.
void tst_EditionMonitorRun::editionHooksConnectAndDisconnect()
{
    // Puts the edition's hooks behind Customization, which the calls below go through; clear()
    // takes them out again at the end.
    DisplayControllers::install();
    int code = -1;
    QVERIFY(Customization::getInstance()->useHardwareCalibration(code));
    QCOMPARE(code, 0);
    QDateTime time;
    Customization::getInstance()->calibrationTime(time, 1);
    m_options->setDisplaySerialNumber(QStringLiteral("T4K999999999"));
    QVERIFY(!Customization::getInstance()->useHardwareCalibration(code));
    QCOMPARE(code, 3);
    // A default QDateTime is already invalid, so the time is first set to now. Only then does an
    // invalid result show that the hook itself cleared it when the monitor could not be reached.
    time = QDateTime::currentDateTime();
    Customization::getInstance()->calibrationTime(time, 1);
    QVERIFY(!time.isValid());
    DisplayControllers::clear();
}

// The measurement step's USB page with the monitor on its cable, unplugged
// and plugged in again: the chart page while connected, the connection page
// with the edition's text while not, Retry's message when it fails again,
// and a hardware calibration that could not connect checks again.
void tst_EditionMonitorRun::measurementStepChecksTheConnection()
{
    DisplayControllers::install();
    WorkflowModel::setWorkflowType(eWorkflowType::DisplayProfile, 0);
    DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::lumoName);
    DisplayMeasurementInfo store;
    DisplayModelFactory factory{m_options, &store, nullptr, nullptr};
    std::unique_ptr<DisplayMeasurementModel> model{factory.displayMeasurementModel()};
    DisplayDeviceFactory devices{&factory};
    FullScreenStackedWidget stack{m_options, &devices};
    // The view receives plain pointers to the model and the stack. It is declared after both and
    // therefore destroyed before them.
    DisplayMeasurementView view(model.get(), &stack);
    const DisplayMeasurementForm& form = view.form();
    const QString failedAgain = QStringLiteral(
        "Failed to establish connection to the display. Please make sure that the USB cable is connected and try again.");

    view.show();
    // The result of the check may arrive only after show() has returned, so the state is polled
    // instead of read once.
    QTRY_VERIFY(view.isUsbConnected());
    QCOMPARE(form.colorGridStackWidget->currentWidget(), form.ColorGridPage);
    QVERIFY(form.connectErrorWidget->isHidden());

    // The cable out, then a hardware calibration that could not connect.
    quvsim::Monitor* monitor = world().monitor(Serial);
    QVERIFY(monitor);
    QVERIFY(world().removeMonitor(monitor));
    int code = 0;
    // Asked directly, the hook fails and fills in a code. That code is kept to look up the text
    // the page has to show further down.
    QVERIFY(!Customization::getInstance()->useHardwareCalibration(code));
    QVERIFY(code != 0);
    // Neither the missing cable nor the hook call changes the view by itself. It is the failed
    // connection reported to the stack in the next line that makes it check again.
    QVERIFY(view.isUsbConnected());
    stack.onCalibrationDone(CalibrationConnectionFailed, 0);
    QTRY_VERIFY(!view.isUsbConnected());
    QCOMPARE(form.colorGridStackWidget->currentWidget(), form.usbConnectionPage);
    QVERIFY(!form.connectErrorWidget->isHidden());
    // The expected text is derived from the code the hook returned, not written out, so the test
    // follows the edition's wording. White space around the text in the box is ignored.
    QCOMPARE(form.txtErrorHelp->toPlainText().trimmed(), Customization::getInstance()->connectionResultText(code));
    {
        // Has to exist before the click: the critical message comes up while click() is still
        // running and needs an answer for it to return.
        ModalAnswer answer;
        form.btnRetryUsbConnection->click();
        QCOMPARE(answer.seen, QStringList{failedAgain});
        QCOMPARE(answer.icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
    }

    // The cable back in: Retry finds the monitor.
    QString error;
    const QJsonObject entry{{QStringLiteral("model"), QStringLiteral("TG1640-4K")},
                            {QStringLiteral("serial"), Serial},
                            {QStringLiteral("screen"), 0}};
    // Plugged in with the same serial number as in initTestCase. This lets Retry succeed and also
    // gives the shared world back its monitor for the tests that follow.
    QVERIFY2(world().plugMonitor(entry, &error), qPrintable(error));
    {
        ModalAnswer answer;
        form.btnRetryUsbConnection->click();
        // Read without polling, so Retry has to finish its check within the click. The empty list
        // below means that success shows no message.
        QVERIFY(view.isUsbConnected());
        QCOMPARE(answer.seen, QStringList());
    }
    QCOMPARE(form.colorGridStackWidget->currentWidget(), form.ColorGridPage);
    QVERIFY(form.connectErrorWidget->isHidden());
    view.hide();
    DisplayControllers::clear();
}

// Started, then cancelled by the test at the first patch: the run ends failed
// once, though the library reports the cancel at each step it still takes.
bool tst_EditionMonitorRun::finishAfterStart(DisplayController& controller, int code)
{
    // The spy is set up before the start so that an early end is not missed. qOverload picks the
    // signal that carries the failed flag and the code.
    QSignalSpy finished(&controller, qOverload<bool, int>(&BaseDisplayController::sgFinished));
    // Cancels from inside the signal that asks for a patch. No Measuring is needed, since the run
    // is not meant to get past that point.
    connect(&controller, &BaseDisplayController::sgDisplayColor, &controller,
            [&controller, code](Quvx::RgbColorValue&) { controller.measureObserver()->cancel(code); });
    controller.startCalibration();
    // wait() looks only for a new signal and returns false on timeout. If the end was already
    // reported during startCalibration, the spy is not empty and the test goes on.
    if (!finished.wait(20000) && finished.isEmpty())
        return false;
    // Every end the library's thread reported has arrived once the thread has ended.
    const CalibrateThread* run = controller.measureObserver()->calibrationThread();
    // Counting has to wait for the thread's end, because a second, wrong report could still come
    // from a later step of the library.
    if (!run || !PalimorTest::pumpUntil([run] { return run->isFinished(); }, 20000))
        return false;
    // Delivers what the ended thread left queued for this one, so that a duplicate end is counted
    // too.
    QCoreApplication::sendPostedEvents();
    // Exactly one end, with the failed flag set and the code given to cancel: for code 23 the
    // signal must carry true and 23.
    return finished.count() == 1 && finished.at(0).at(0).toBool() && finished.at(0).at(1).toInt() == code;
}

void tst_EditionMonitorRun::startSendsTheTargets_data()
{
    QTest::addColumn<int>("preset");
    // colorSpace is the number used by the options and librarySpace the one used by the
    // calibrator. They differ: 1 becomes 2, 6 becomes 7, and 7, the custom primaries, becomes 0.
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<int>("librarySpace");
    QTest::addColumn<QString>("warning");
    QTest::newRow("preset unset, sRGB") << -1 << 1 << 2
                                        << QStringLiteral("WARNING: Calibration preset has not been set. Defaulting to CAL1.");
    QTest::newRow("preset 4, native") << 4 << 6 << 7 << QStringLiteral("WARNING: Unknown calibration preset 4. Defaulting to CAL1.");
    // An empty warning marks a preset that is accepted as it is; the log is then not searched.
    QTest::newRow("preset 2, custom xy") << 2 << 7 << 0 << QString();
}

void tst_EditionMonitorRun::startSendsTheTargets()
{
    QFETCH(int, preset);
    QFETCH(int, colorSpace);
    QFETCH(int, librarySpace);
    QFETCH(QString, warning);
    m_options->setCalibrationPreset(preset);
    m_options->setColorSpace(colorSpace);
    // The primaries are set in each row, but they are read back only in the custom row, where the
    // calibrator's colour space is 0.
    m_options->setRedPrimary(0.64, 0.33);
    m_options->setGreenPrimary(0.30, 0.60);
    m_options->setBluePrimary(0.15, 0.06);
    m_options->setWhitePointType(DisplayProfileOptionsInfo::UPrimeVPrime);
    m_options->setWhitePointChromaticity(0.1978, 0.4683);
    DisplayController controller(m_options, "Lumo3");
    int code = -1;
    QVERIFY(controller.connectDisplay(code));
    QVERIFY(controller.initializeDDC());
    // Cancelling at the first patch is enough here, because the targets are sent before a patch is
    // asked for. The calibrator still holds them afterwards and can be queried.
    QVERIFY(finishAfterStart(controller, 23));
    ColorCalibrator* calibrator = ColorCalibrator::getInstance();
    QCOMPARE(int(calibrator->colorSpace()), librarySpace);
    // Preset 2 becomes 6 in the calibrator's numbering. Both the unset preset -1 and the unknown 4
    // fall back to CAL1, which is 5 there.
    QCOMPARE(int(calibrator->currentPreset()), preset == 2 ? 6 : 5);
    if (!warning.isEmpty())
        QVERIFY(PalimorTest::displayLogText().contains(warning));
    double x = 0, y = 0;
    if (librarySpace == 0) {
        QVERIFY(calibrator->redPrimary(x, y));
        QCOMPARE(x, 0.64);
        QVERIFY(calibrator->bluePrimary(x, y));
        QCOMPARE(y, 0.06);
    }
    QVERIFY(calibrator->whitePoint(x, y));
    // The options give the white point as u'v', the calibrator returns xy. With u' 0.1978 and v'
    // 0.4683 the divisor 6u' - 16v' + 12 is 5.694, so x = 9u' / 5.694 = 0.31264 and y = 4v' /
    // 5.694 = 0.32898. The tolerance covers the rounding of these figures.
    QVERIFY2(qAbs(x - 0.31264) < 5e-5 && qAbs(y - 0.32898) < 5e-5, qPrintable(QStringLiteral("%1 %2").arg(x).arg(y)));
    QVERIFY(controller.disconnectDisplay());
}

// A whole calibration: every patch shown and measured through the
// instrument, the end reported once as success.
void tst_EditionMonitorRun::wholeCalibration()
{
    m_options->setCalibrationPreset(1);
    m_options->setColorSpace(1);
    m_options->setWhitePointType(DisplayProfileOptionsInfo::Illuminant);
    m_options->setWhitePointIlluminant(2);
    // Cleared first, so that finding it set after the run proves that this run set it.
    m_options->setHardwareCalibrated(false);
    DisplayController controller(m_options, "Lumo3");
    // Shows the patches and passes the readings on. Without it the controller would not hear the
    // colorimeter and the run could not complete.
    Measuring measuring(controller);
    QSignalSpy finished(&controller, qOverload<bool, int>(&BaseDisplayController::sgFinished));
    int code = -1;
    QVERIFY(controller.connectDisplay(code));
    QVERIFY(controller.initializeDDC());
    controller.startCalibration();
    QVERIFY(finished.wait(120000));
    QCOMPARE(finished.count(), 1);
    // A finished run reports code 1 with the failed flag false, the opposite flag to the one
    // finishAfterStart expects.
    QCOMPARE(finished.at(0).at(1).toInt(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY(m_options->hardwareCalibrated());
    QVERIFY(measuring.patches.shown > 10);
    QVERIFY(PalimorTest::displayLogText().contains(
        QStringLiteral("deviceControllerDidReceiveMeasurement: calling _measureObserver->done()")));
    QVERIFY(controller.finalizeCalibration());

    // The state just made prepares fast uniformity measuring, as the
    // test-patch page asks before its first red uniformity patch.
    UniformityCalibrationSteps* steps = UniformityCorrectionAdapters::calibratorSteps();
    // The first nine values are a 3 by 3 unit matrix and the remaining six are zero, so the matrix
    // step leaves colours unmixed.
    static const double identity[15] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    // The order matters: the colour space is initialised first, then contrast, pre-LUT, matrix and
    // post-LUT are sent, and applying comes last. Contrast and post-LUT are taken from the state
    // the run above has made.
    QVERIFY(steps->testInitColorSpace());
    QVERIFY(steps->setOptimimContrastFromState());
    QVERIFY(steps->sendLinearPreLUT());
    QVERIFY(steps->testSendColorMatrix(identity));
    QVERIFY(steps->sendPostLutFromState());
    QVERIFY(steps->testApplyColorSpace());

    // The calibration just made is sent again, as the uniformity correction
    // does: progress and step texts, then the end text.
    QVERIFY(controller.stateIsCalibrationLoaded());
    QSignalSpy progress(&controller, &BaseDisplayController::sgSendProgress);
    QSignalSpy messages(&controller, &BaseDisplayController::sgSendMessage);
    QSignalSpy sent(&controller, &BaseDisplayController::sgSendComplete);
    QVERIFY(controller.sendCalibration());
    QVERIFY(sent.wait(60000));
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toBool(), true);
    QCOMPARE(sent.at(0).at(1).toString(), QStringLiteral("Calibration loaded successfully."));
    QList<float> values;
    for (const QList<QVariant>& p : progress)
        values << p.at(0).toFloat();
    // Only the first four values are compared exactly, 5 percent for each fixed step. For the rest
    // it is enough that progress does not go backwards.
    QCOMPARE(values.mid(0, 4), (QList<float>{5, 10, 15, 20}));
    QVERIFY(std::is_sorted(values.begin(), values.end()));
    QStringList texts;
    for (const QList<QVariant>& message : messages)
        texts << message.at(0).toString();
    QVERIFY2(texts.contains(QStringLiteral("Disable the on-screen display menus...")),
             qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY(texts.contains(QStringLiteral("Loading color matrix...")));

    // After the send, the correction of a 3 x 3 grid whose corners are dimmer
    // than its centre reaches the monitor's uniformity scaling.
    QList<Quvx::Patch> primaries{measuredPatch(255, 0, 0, 49.5, 25.5, 2.3), measuredPatch(0, 255, 0, 42.9, 85.8, 14.3),
                                 measuredPatch(0, 0, 255, 21.7, 8.7, 114.1),
                                 measuredPatch(255, 255, 255, 114.1, 120.0, 130.7)};
    // The white primary above is the sum of the other three, as for an additive display: Y is 25.5
    // + 85.8 + 8.7 = 120.0 and X is 49.5 + 42.9 + 21.7 = 114.1. Keep that relation when changing
    // the numbers.
    QList<Quvx::Patch> cells;
    for (int cell = 0; cell < 9; ++cell) {
        // Cell 4 is the centre of the nine. The eight around it, edges as well as corners, get 90
        // percent in X, Y and Z alike, so Y drops from 120 to 108 while the colour stays the same.
        const double scale = cell == 4 ? 1.0 : 0.9;
        cells << measuredPatch(255, 255, 255, 114.1 * scale, 120.0 * scale, 130.7 * scale);
    }
    Quvx::PatchVec primaryVec(primaries);
    Quvx::PatchVec cellVec(cells);
    // These hold plain pointers obtained from the two PatchVec objects, which stay in scope until
    // the correction has been applied.
    QVector<_QuvColor*> targets, measured, cellTargets, cellMeasured;
    QVERIFY(primaryVec.quvTargets(targets) && primaryVec.quvMeasurements(ILLUMINATION_EMISSIVE, kQuvColorSpace_XYZ, measured));
    QVERIFY(cellVec.quvTargets(cellTargets)
            && cellVec.quvMeasurements(ILLUMINATION_EMISSIVE, kQuvColorSpace_XYZ, cellMeasured));
    // Primaries first, then the grid with its rows and columns, then apply, which works on both
    // sets.
    QVERIFY(controller.setUniformityPrimaryMeasurements(targets, measured));
    QVERIFY(controller.setUniformityGridMeasurements(3, 3, cellTargets, cellMeasured));
    QVERIFY(controller.applyUniformityCorrection());
    auto* monitor = dynamic_cast<quvsim::EditionMonitor*>(world().monitor(Serial));
    QVERIFY(monitor && monitor->uniformityOn());
    const QVector<double> table = monitor->uniformityTable();
    // A correction without effect would leave the factors near 1. One clearly below that shows
    // that part of the picture is dimmed to meet the darker cells.
    QVERIFY(std::any_of(table.cbegin(), table.cend(), [](double factor) { return factor < 0.99; }));
    QVERIFY(!PalimorTest::displayLogText().contains(QStringLiteral("Uniformity needs a calibration run first.")));
    QVERIFY(controller.disconnectDisplay());
}

// The automatic display control page left while the calibration measures its
// patches: the run stops there, nothing reaches the monitor's preset, the
// monitor is given back and the run ends as going back does.
void tst_EditionMonitorRun::closingThePageCancels()
{
    m_options->setCalibrationPreset(1);
    m_options->setColorSpace(1);
    m_options->setWhitePointType(DisplayProfileOptionsInfo::Illuminant);
    m_options->setWhitePointIlluminant(2);
    m_options->setHardwareCalibrated(false);
    auto* monitor = dynamic_cast<quvsim::EditionMonitor*>(world().monitor(Serial));
    QVERIFY(monitor);
    // Copies of what the monitor has committed before the run, compared value for value after the
    // cancel.
    const QVector<double> matrixBefore = monitor->committedPipeline().matrix;
    const QVector<double> preLutBefore = monitor->committedPipeline().preLut;
    DisplayController controller(m_options, "Lumo3");
    // The controller hears the colorimeter while the test runs, as the page stack lets it.
    struct Listening
    {
        // Unlike Measuring, this opens no patch window: the patches go to the page through its
        // model. It too has to be destroyed before the controller.
        explicit Listening(DisplayController& controller) : controller(controller)
        {
            QuorvaneDevice::DeviceController::controllerForDevice("Lumo3")->addListener(&controller);
        }
        ~Listening() { QuorvaneDevice::DeviceController::controllerForDevice("Lumo3")->removeListener(&controller); }
        DisplayController& controller;
    } listening(controller);
    DisplayDDCPageModel model(m_options);
    model.setDisplayController(&controller);
    DisplayDDCPageView page(&model);
    QSignalSpy done(&page, &DisplayDDCPageView::sgCalibrationDone);
    QSignalSpy back(&page, &BaseDeviceView::sgChangePage);
    int patches = 0;
    connect(&model, &DisplayDDCPageModel::sgDisplayColor, this, [&patches](Quvx::RgbColorValue&) { ++patches; });
    page.start();
    // The page is closed only once step 3, the measuring, has been seen, so the cancel falls into
    // the patch loop and not into the preparation.
    QTRY_VERIFY_WITH_TIMEOUT(page.stepsSeen().contains(3), 60000);
    QVERIFY(page.stepLabel()->text().contains(QStringLiteral("Measuring calibration patches")));
    // As the window manager closes it.
    page.close();
    CalibrateThread* thread = controller.measureObserver()->calibrationThread();
    QVERIFY(thread);
    // Checked without waiting: close() may return only when the calibration thread has ended.
    QVERIFY(!thread->isRunning());
    QVERIFY(!page.isVisible());
    QCOMPARE(back.count(), 1);
    // Leaving counts as going back one page, reported once. The options also record the failure,
    // while sgCalibrationDone stays silent.
    QCOMPARE(back.first().first().value<ePageAction>(), PageActionPrevious);
    QVERIFY(m_options->ddcFailed());
    // Nothing more is shown or reported, and the preset keeps what it had.
    QVERIFY(patches > 0);
    const int shown = patches;
    // Keeps the event loop running for 300 ms, so that a patch still queued would be delivered and
    // change the count.
    QTest::qWait(300);
    QCOMPARE(patches, shown);
    QCOMPARE(done.count(), 0);
    QVERIFY(!m_options->hardwareCalibrated());
    QCOMPARE(monitor->committedPipeline().matrix, matrixBefore);
    QCOMPARE(monitor->committedPipeline().preLut, preLutBefore);
    // The monitor is back in normal use when its colour state is closed and its on-screen menu is
    // unlocked again.
    QVERIFY(!monitor->colorStateOpen());
    QVERIFY(!monitor->osdLocked());
    QCOMPARE(page.stepCounter(), 0);
    QVERIFY(controller.disconnectDisplay());
}

// A run canceled half-way leaves nothing behind: the next runs of the same
// controller in the same session calibrate as the first did.
void tst_EditionMonitorRun::runsAfterACanceledOne()
{
    m_options->setCalibrationPreset(1);
    m_options->setColorSpace(1);
    m_options->setWhitePointType(DisplayProfileOptionsInfo::Illuminant);
    m_options->setWhitePointIlluminant(2);
    DisplayController controller(m_options, "Lumo3");
    Measuring measuring(controller);
    // Run 0 is canceled, runs 1 and 2 have to complete. The controller and its listener stay the
    // same throughout; only the connection is made anew each time.
    for (int run = 0; run < 3; ++run) {
        int code = -1;
        QVERIFY(controller.connectDisplay(code));
        QVERIFY(controller.initializeDDC());
        // A new spy for each run, so its count starts at zero.
        QSignalSpy finished(&controller, qOverload<bool, int>(&BaseDisplayController::sgFinished));
        controller.startCalibration();
        if (run == 0) {
            const int before = measuring.patches.shown;
            // The window's counter keeps adding up across runs, so the progress is measured from
            // its value at the start. More than 20 patches put the cancel well inside the loop.
            QTRY_VERIFY_WITH_TIMEOUT(measuring.patches.shown > before + 20, 60000);
            controller.cancelCalibration();
            QVERIFY(!controller.measureObserver()->calibrationThread()->isRunning());
            // A reading that comes after the cancel answers no request of the next run.
            measuring.colorimeter->measure();
            // The reading above was requested by the test, not by the run. The controller has to
            // drop it; kept, it could be taken for the first patch of the next run.
            QTRY_VERIFY_WITH_TIMEOUT(PalimorTest::displayLogText().contains(QStringLiteral(
                                         "deviceControllerDidReceiveMeasurement: no measurement was asked for, reading dropped")),
                                     30000);
            // cancelCalibration ends the run without reporting an end, unlike cancel on the
            // measure observer, which finishAfterStart sees reported as a failure.
            QCOMPARE(finished.count(), 0);
        } else {
            QVERIFY(finished.wait(120000));
            QCOMPARE(finished.count(), 1);
            QVERIFY2(finished.first().at(1).toInt() == 1,
                     qPrintable(QStringLiteral("run %1: code %2").arg(run).arg(finished.first().at(1).toInt())));
        }
        QVERIFY(controller.disconnectDisplay());
    }
}

// With a monitor that uses contrast adjustment, the fixed steps of a send
// weigh 5 percent each and the LUT blocks 0.248.
void tst_EditionMonitorRun::sendProgressWithContrastAdjustment()
{
    DisplayController controller(m_options, "Lumo3");
    int code = -1;
    QVERIFY(controller.connectDisplay(code));
    QVERIFY(controller.isUsingContrastAdjustment());
    QSignalSpy progress(&controller, &BaseDisplayController::sgSendProgress);
    // Nothing is sent in this test. The observer is fed status numbers directly and needs the
    // controller to pass the resulting progress on.
    controller.sendMessageObserver()->setController(&controller);
    for (int status : {11, 12, 13, 14, 2, 1, 6, 7, 8, 15, 9})
        controller.sendMessageObserver()->statusUpdate(status);
    QList<float> values;
    for (const QList<QVariant>& p : progress)
        values << p.at(0).toFloat();
    // Eight fixed steps of 5 percent add up to 40, and the first LUT block brings 40.248. The
    // repeated 30 and 40 are reports that add nothing. The last value is compared with a tolerance
    // because 0.248 has no exact float form.
    QCOMPARE(values.mid(0, 10), (QList<float>{5, 10, 15, 20, 25, 30, 30, 40, 40, 40}));
    QVERIFY(qAbs(values.last() - 40.248f) < 1e-4f);
    QVERIFY(controller.disconnectDisplay());
}

// The patch loop's luminance-only step ends through its receiver, not as a
// run; the luminance dialog then shows the target and what was reached.
void tst_EditionMonitorRun::luminanceStepThenTheLuminanceDialog()
{
    struct Receiver : ILuminanceStepReceiver
    {
        int done = 0;
        void onLuminanceDone() override { ++done; }
    } receiver;
    struct Steps : QObject, ICalibrationStepReceiver
    {
        // Stands in for the page and records the steps and progress values in the order they
        // arrive.
        QList<int> steps;
        QList<int> progress;
        void showCalibrationStep(int status) override { steps << status; }
        void setCalibrationProgress(int value) override { progress << value; }
    } page;
    DisplayController controller(m_options, "Lumo3");
    Measuring measuring(controller);
    QSignalSpy finished(&controller, qOverload<bool, int>(&BaseDisplayController::sgFinished));
    int code = -1;
    QVERIFY(controller.connectDisplay(code));
    // A second attach of the progress steps hands each step to the page once.
    QVERIFY(controller.initializeDDC());
    // Both receivers are handed over as plain pointers before the start. They are declared ahead
    // of the controller and so outlive it.
    controller.setPrecalMessageReceiver(&page);
    controller.setLuminanceStepReceiver(&receiver);
    controller.startLuminanceCalibration(120);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.done, 1, 60000);
    QVERIFY(!page.steps.isEmpty());
    // initializeDDC has attached the progress steps once more after connecting; if they were
    // attached twice, this step would be counted twice.
    QCOMPARE(page.steps.count(IMessageObserver::CAL_SET_LUMINANCE), 1);
    QCOMPARE(finished.count(), 0);
    QVERIFY(measuring.patches.shown > 0);

    double desired = 0, achieved = 0;
    // Read from the calibrator after the step, since the dialog has to show these same two
    // numbers.
    QVERIFY(ColorCalibrator::getInstance()->desiredLuminance(desired));
    QVERIFY(ColorCalibrator::getInstance()->achievedLuminance(achieved));
    for (QMessageBox::StandardButton button : {QMessageBox::Ok, QMessageBox::Cancel}) {
        ModalAnswer answer(button);
        // Cancel makes the call return true and OK makes it return false, so the loop covers both
        // answers. Each call shows a single message.
        QCOMPARE(controller.handleCalibrationFailure(nullptr, 9), button == QMessageBox::Cancel);
        QCOMPARE(answer.seen.size(), 1);
        QVERIFY2(answer.seen.first().startsWith(
                     QStringLiteral("Could not achieve the desired luminance.\n\nTarget Luminance:\t %1\nLuminance "
                                    "Achieved:\t %2\n\nClick OK")
                         .arg(desired, 0, 'g')
                         .arg(achieved, 0, 'g')),
                 qPrintable(answer.seen.first()));
    }
    QVERIFY(controller.disconnectDisplay());
}

// This edition reads no stored calibration state: loading one fails.
void tst_EditionMonitorRun::storedCalibrationsAreADeadEnd()
{
    DisplayController controller(m_options, "Lumo3");
    int code = -1;
    QVERIFY(controller.connectDisplay(code));
    // The path is accepted, and it is a folder that exists. The load below therefore does not fail
    // for lack of a valid path.
    QVERIFY(controller.stateSetCalibrationPath(QDir::tempPath()));
    QVERIFY(!controller.stateLoad(QStringLiteral("Office")));
    QVERIFY(controller.disconnectDisplay());
}

void tst_EditionMonitorRun::uniformityEncoding_data()
{
    // scaled runs from 0 to 8191: 128 / 255 gives 4111.56 and is cut to 4111. signedValue fits
    // (factor - 1) * 128, cut towards zero: 128 / 255 gives -63.75 and becomes -63, while 127 /
    // 255 gives -64.25 and becomes -64.
    QTest::addColumn<float>("factor");
    QTest::addColumn<int>("scaled");
    QTest::addColumn<int>("signedValue");
    QTest::newRow("full") << 1.0f << 8191 << 0;
    QTest::newRow("128 of 255") << float(128 / 255.0) << 4111 << -63;
    QTest::newRow("grey 127") << float(127 / 255.0) << 4079 << -64;
    QTest::newRow("zero") << 0.0f << 0 << -128;
}

void tst_EditionMonitorRun::uniformityEncoding()
{
    QFETCH(float, factor);
    QFETCH(int, scaled);
    QFETCH(int, signedValue);
    QCOMPARE(int(UniformityColorSource::encode(factor, false)), scaled);
    // The signed form has to be read as a 16-bit two's complement number, where -63 is 0xFFC1; the
    // cast restores the sign before comparing.
    QCOMPARE(int(std::int16_t(UniformityColorSource::encode(factor, true))), signedValue);
}

// The monitor shows the wanted colour through its uniformity scaling.
void tst_EditionMonitorRun::uniformityColourThroughTheScaler()
{
    auto* monitor = dynamic_cast<quvsim::EditionMonitor*>(world().monitor(Serial));
    QVERIFY(monitor);
    DisplayController controller(m_options, "Lumo3");
    int code = -1;
    // The colour source below is given no controller, so the monitor has to be connected before it
    // is used.
    QVERIFY(controller.connectDisplay(code));

    UniformityColorSource source;
    QColor paint;
    QVERIFY(source.displayColor(QColor(255, 128, 0), paint));
    // The wanted colour is not painted itself. The screen is painted white and the monitor's
    // scaling reduces each channel, here to 1, 4111 / 8191 (about 0.502) and 0.
    QCOMPARE(paint, QColor(255, 255, 255));
    QVERIFY(monitor->uniformityOn());
    const QSize grid = monitor->uniformityGrid();
    // Rows go with the grid's height and columns with its width. The casts are there because
    // QCOMPARE wants the same type on both sides.
    QCOMPARE(UniformityColorSource::gridRows(), (unsigned long long)(grid.height()));
    QCOMPARE(UniformityColorSource::gridColumns(), (unsigned long long)(grid.width()));
    QVector<double> table = monitor->uniformityTable();
    QCOMPARE(table.size(), grid.width() * grid.height() * 3);
    // The table holds three factors for each grid point, red, green and blue in turn. A single
    // colour needs the same three at each point.
    for (int i = 0; i < table.size(); i += 3) {
        QVERIFY(qAbs(table[i] - 1.0) < 1e-3);
        QVERIFY(qAbs(table[i + 1] - 4111 / 8191.0) < 1e-3);
        QVERIFY(qAbs(table[i + 2]) < 1e-3);
    }
    QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("Uniformity Color Value sent is 8191\t4111\t0")));

    // Black is painted black with neutral scaling.
    QVERIFY(source.displayColor(QColor(0, 0, 0), paint));
    QCOMPARE(paint, QColor(0, 0, 0));
    table = monitor->uniformityTable();
    // The factors of the orange before must be gone: at each point the table is back to 1, and the
    // black comes from the painted colour alone.
    QVERIFY(std::all_of(table.cbegin(), table.cend(), [](double factor) { return qAbs(factor - 1.0) < 1e-3; }));

    QVERIFY(source.setUniformity(false));
    QVERIFY(!monitor->uniformityOn());

    // The test-patch page's source goes the same way.
    std::unique_ptr<PatchUniformitySource> patchSource(UniformityCorrectionAdapters::newPatchSource());
    // mapColor returns the colour to paint and sets the scaling on the way: full green is painted
    // white with the factors 0, 1, 0. It also has to switch the scaling on again, which was turned
    // off just before.
    QCOMPARE(patchSource->mapColor(QColor(0, 255, 0)), QColor(255, 255, 255));
    QVERIFY(monitor->uniformityOn());
    table = monitor->uniformityTable();
    QVERIFY(qAbs(table[0]) < 1e-3 && qAbs(table[1] - 1.0) < 1e-3 && qAbs(table[2]) < 1e-3);
    patchSource->setUniformity(false);
    QVERIFY(!monitor->uniformityOn());
    QVERIFY(controller.disconnectDisplay());
}

// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// at the end here; without it the class would not link.
PALIMOR_TEST_MAIN(tst_EditionMonitorRun)
#include "tst_EditionMonitorRun.moc"
