/*
 * Runs the all-in-one controller against a simulated instrument and checks its steps, events and
 * error handling. A single controller and listener live through the whole run, and each test plugs
 * in an instrument, chooses a mode, calibrates if asked and then measures. The helpers plugReady,
 * chooseMode and readyToMeasure cover that path and must be called in this order. Cleanup unplugs
 * everything, so that the next test begins without a device.
 */
#include "DeviceCenter.h"
#include "DeviceConstants.h"
#include "DeviceException.h"
#include "DeviceTestSupport.h"
#include "NuboDeviceController.h"
#include "NuboDeviceControllerListener.h"
#include "TestEnvironment.h"

#include <QtTest>

using namespace QuorvaneDevice;
using DeviceTest::addRule;
using DeviceTest::Recorder;
using DeviceTest::waitFor;
using DeviceTest::world;

namespace {

// Adds the start of a measurement to the recorded events; "measure started 1" means that the
// instrument's button caused it.
class AllInOneListener : public Recorder<NuboDeviceControllerListener>
{
public:
    void measureStarted(DeviceController*, bool fromButton) override
    {
        events << QStringLiteral("measure started %1").arg(fromButton);
    }
};

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

const QString autoCalibrate = QStringLiteral("AutoCalibratesOnButtonPress");

}

class TestAllInOneController : public QObject
{
    Q_OBJECT

private:
    // Shared by the test functions, so what one test leaves in them is seen by the next unless
    // init or cleanup removes it.
    AllInOneListener listener;
    NuboDeviceController* controller = nullptr;

    // Plugs in an instrument and waits until the controller is connected and at Ready. Returns
    // null when that does not happen in time, so callers test the result before using it.
    quvsim::Instrument* plugReady(const QVariantMap& options = QVariantMap())
    {
        quvsim::Instrument* instrument = world().plug(QStringLiteral("Nubo"), QString(), options);
        if (!waitFor([&] { return controller->isConnected() && controller->currentStep() == Ready; }))
            return nullptr;
        // The lines heard while connecting are dropped, so that a later wait for "step 1" cannot
        // be met by them.
        listener.events.clear();
        return instrument;
    }

    // Ready, reset, the mode asked for: the step then says what comes next.
    bool chooseMode(const std::string& mode)
    {
        controller->update();
        controller->update();
        // Two updates lead from Ready over the reset step to SetMode. When the controller stands
        // elsewhere, no mode is sent.
        if (controller->currentStep() != SetMode)
            return false;
        controller->setMeasurementMode(mode);
        return listener.waitAndTake(QStringLiteral("mode %1").arg(text(mode)));
    }

    // Chooses the mode and calibrates when the controller asks for it.
    bool readyToMeasure(const std::string& mode, bool black)
    {
        if (!chooseMode(mode))
            return false;
        // An instrument whose calibration still holds skips this block and is at a measuring step
        // already. The black flag matters only when the controller asks for a calibration.
        if (controller->currentStep() == Calibrate) {
            if (black)
                controller->calibrateBlack();
            else
                controller->calibrate();
            // The expected line means started by software and without error; a failed calibration
            // carries another code and lets this wait run out.
            if (!listener.waitAndTake(QStringLiteral("calibration finished 0 0")))
                return false;
            // Finishing the calibration does not by itself move to measuring; the update does.
            controller->update();
        }
        // Either measuring step is accepted here, so tests that care about spot or scan compare
        // the step themselves.
        return controller->currentStep() == MeasureSpot || controller->currentStep() == MeasureScan;
    }

private slots:
    void initTestCase()
    {
        DeviceCenter::distributedCenter();
        world().setTimeScale(0);
        // This edition does not offer the all-in-one line; the controller is made by hand.
        QVERIFY(!DeviceController::controllerForDevice(QuorvaneDevice::kQuvDeviceIdentifierNubo));
        controller = new NuboDeviceController();
        // Registered twice, as device observer for plugging and unplugging and as response
        // observer for the answers to commands.
        DeviceCenter::distributedCenter()->registerDeviceObserver(controller, QuorvaneDevice::kQuvDeviceIdentifierNubo);
        DeviceCenter::distributedCenter()->registerCommandResponseObserver(controller, QuorvaneDevice::kQuvDeviceIdentifierNubo, true);
        controller->addListener(&listener);
        // A listener hears the current step as soon as it is added, here 0 for no device.
        QCOMPARE(listener.events, QStringList{"step 0"});
    }
    void init()
    {
        // Also removes the "step 0" that the unplugging in the previous cleanup or the set-up left
        // behind.
        listener.events.clear();
        listener.measurements.clear();
    }
    void cleanup()
    {
        // A failed check leaves its test function at once, so slow timing, long timeouts and fault
        // rules are undone here, where it happens regardless. This comes before the unplugging, so
        // that none of them affects it.
        world().setTimeScale(0);
        world().setCommandTimeout(30000);
        world().clearRules();
        QVERIFY(DeviceTest::unplugEverything(controller));
    }

    // Goes through reflectance spots, emission and rows on one instrument without replugging. The
    // later parts rely on the calibration made in the first, so their order matters.
    void mainPath()
    {
        quvsim::Instrument* instrument = plugReady();
        QVERIFY(instrument);
        // Calibrating on the button is switched on at once.
        QVERIFY(waitFor([&] { return instrument->attribute(autoCalibrate).toString() == "true"; }));
        // Before a mode is chosen the illumination mode reads -1, and the calibration status 0
        // stands for not calibrated.
        QCOMPARE(controller->illuminationMode(), -1);
        QCOMPARE(controller->calibrationStatus(), 0);

        // Reflectance spots: calibrated on the tile by the instrument's button.
        QVERIFY(chooseMode(QuorvaneDevice::kQuvDeviceModeSpotReflectance));
        QCOMPARE(controller->currentStep(), Calibrate);
        // The instrument must lie on its tile before the button is pressed. The leading 1 in the
        // finished line then confirms that the hardware and not the software started the
        // calibration.
        instrument->place(quvsim::Placement::WhiteTile);
        QVERIFY(instrument->pressButton());
        QVERIFY(listener.waitAndTake("calibration started"));
        QVERIFY(listener.waitAndTake("calibration finished 1 0"));
        QCOMPARE(controller->calibrationStatus(), 1);
        controller->update();
        QCOMPARE(controller->currentStep(), MeasureSpot);
        controller->measure();
        QVERIFY(listener.waitAndTake("measurements 1"));
        QCOMPARE(listener.measurements.back().mode(), std::string("Reflective"));
        controller->update();
        QCOMPARE(controller->currentStep(), Ready);

        // Emission needs the black calibration whatever the tile said.
        QVERIFY(readyToMeasure(QuorvaneDevice::kQuvDeviceModeSpotEmission, true));
        QCOMPARE(controller->currentStep(), MeasureSpot);
        // The status still reads 1 after the black calibration, which therefore leaves the tile
        // calibration in force.
        QCOMPARE(controller->calibrationStatus(), 1);
        controller->measure();
        QVERIFY(listener.waitAndTake("measurements 1"));
        QCOMPARE(listener.measurements.back().mode(), std::string("Emissive"));
        controller->update();

        // Rows: the tile calibration still holds.
        QVERIFY(readyToMeasure(QuorvaneDevice::kQuvDeviceModeScanningReflectance, false));
        QCOMPARE(controller->currentStep(), MeasureScan);
    }

    // Pairs the value found on connecting with the one expected afterwards. Just the exact
    // lower-case text "false" is changed; "False" and "0" stay as they are.
    void autoCalibrationSwitchedOnOnlyFromFalse_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("false") << "false" << "true";
        QTest::newRow("False") << "False" << "False";
        QTest::newRow("0") << "0" << "0";
        QTest::newRow("true") << "true" << "true";
    }
    void autoCalibrationSwitchedOnOnlyFromFalse()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        quvsim::Instrument* instrument = plugReady();
        QVERIFY(instrument);
        QVERIFY(waitFor([&] { return instrument->attribute(autoCalibrate).toString() == "true"; }));
        // The first connection has already set the attribute to true. The value under test is
        // therefore put in while the instrument is unplugged, and the controller meets it on the
        // next connection.
        world().unplug(instrument);
        QVERIFY(listener.waitAndTake("step 0"));
        instrument->setAttribute(autoCalibrate, value);
        QVERIFY(world().replug(instrument));
        QVERIFY(listener.waitAndTake("step 1"));
        // The condition is never true, so this simply pumps the run loop for 100 ms and gives an
        // unwanted command time to arrive. The result is ignored on purpose.
        waitFor([] { return false; }, 100);
        QCOMPARE(instrument->attribute(autoCalibrate).toString(), expected);
        // The command list survives replugging: one SetAttribute comes from the first connection,
        // and a second one follows for "false" alone, which makes 2 against 1.
        QCOMPARE(instrument->receivedCommands().count("SetAttribute"), 1 + (value == "false" ? 1 : 0));
    }

    void stepRules()
    {
        // Plugged in as already calibrated, so the first way to a measuring step needs no
        // calibration.
        quvsim::Instrument* instrument = plugReady({{QStringLiteral("calibrated"), true}});
        QVERIFY(instrument);
        // A dual spot mode counts as scanning on this instrument.
        instrument->setModes({"ScanningReflectance", "SpotReflectance", "SpotReflectanceDual"});
        QVERIFY(readyToMeasure(QuorvaneDevice::kQuvDeviceModeSpotReflectanceDual, false));
        QCOMPARE(controller->currentStep(), MeasureScan);
        controller->update();

        // From the calibration step the instrument's word is not asked again.
        instrument->setCalibrationStatus(0);
        // The step line is taken before the status line because the controller reports them in
        // this order; swapping the waits would lose the step.
        QVERIFY(listener.waitAndTake("step 2"));
        QVERIFY(listener.waitAndTake("calibration status 0"));
        controller->update();
        QCOMPARE(controller->currentStep(), MeasureScan);

        // The dial turned to calibrate while measuring: the mode list empties.
        instrument->setModes({});
        QVERIFY(listener.waitAndTake("step 2"));
        QCOMPARE(controller->currentStep(), Calibrate);

        // Clearing the calibration leaves the step at the reset until the page moves on.
        controller->resetCalibration(true);
        QVERIFY(waitFor([&] { return instrument->receivedCommands().contains("ClearCalibration"); }));
        // Leaves time for the answer to the clearing, so the comparison shows that this answer
        // does not move the step.
        waitFor([] { return false; }, 100);
        QCOMPARE(controller->currentStep(), ResetCalibration);
        controller->update();
        QCOMPARE(controller->currentStep(), SetMode);

        controller->restartSteps();
        // No pumping is needed before this check, as restartSteps changes the step during the
        // call.
        QCOMPARE(controller->currentStep(), Ready);
        QVERIFY(listener.waitAndTake("step 1"));
    }

    // Each row names the command to disturb, the operation that sends it and the error line
    // expected. A measurement set without readings is reported as error 0, and a dropped command
    // as error -1024 once the timeout has passed.
    void faults_data()
    {
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("expected");
        QTest::newRow("device error") << QByteArray(R"({"when": {"command": "Measure"}, "then": {"respond": {"code": 6}}})")
                                      << "measure" << "error 6";
        QTest::newRow("empty measurement set") << QByteArray(R"({"when": {"command": "Measure"}, "then": {"emptySet": true}})")
                                               << "measure" << "error 0";
        QTest::newRow("timeout") << QByteArray(R"({"when": {"command": "Measure"}, "then": {"drop": true}})")
                                 << "measure" << "error -1024";
        QTest::newRow("calibration error") << QByteArray(R"({"when": {"command": "CalibrateBlack"}, "then": {"respond": {"code": 5}}})")
                                           << "calibrate" << "error 5";
        QTest::newRow("mode refused") << QByteArray(R"({"when": {"command": "SetMode"}, "then": {"respond": {"code": 4}}})")
                                      << "mode" << "error 4";
    }
    void faults()
    {
        QFETCH(QByteArray, rule);
        QFETCH(QString, operation);
        QFETCH(QString, expected);
        // The usual 30000 ms would outlast the 10 s limit of waitFor, so the dropped command has
        // to time out sooner.
        world().setCommandTimeout(300);
        QVERIFY(plugReady());
        // An undisturbed pass comes first. It makes the black calibration, so that the second pass
        // reaches the spot step without one, and it shows that the later error is due to the rule.
        QVERIFY(readyToMeasure(QuorvaneDevice::kQuvDeviceModeSpotAmbientLight, true));
        controller->measure();
        QVERIFY(listener.waitAndTake("measurements 1"));
        controller->update();
        QCOMPARE(controller->currentStep(), Ready);

        QVERIFY(addRule(rule.constData()));
        // The way to the mode is written out because chooseMode insists on a mode event, which the
        // row with the refused mode does not wait for.
        controller->update();
        controller->update();
        controller->setMeasurementMode(QuorvaneDevice::kQuvDeviceModeSpotAmbientLight);
        // In the "mode" row the mode command itself brings the error, so nothing further is sent.
        if (operation != "mode") {
            QVERIFY(listener.waitAndTake("step 3"));
            if (operation == "measure")
                controller->measure();
            else
                controller->calibrateBlack();
        }
        QVERIFY(listener.waitAndTake(expected));
        QVERIFY(listener.waitAndTake("step 6"));
        // A failed calibration is also reported as finished, with its error code 5, after the
        // change to the error step.
        if (operation == "calibrate")
            QVERIFY(listener.waitAndTake("calibration finished 0 5"));
        // The one reading is from the undisturbed pass; the failed operation has added none.
        QCOMPARE(listener.measurements.size(), size_t(1));
        world().clearRules();

        // Usable again.
        controller->update();
        QCOMPARE(controller->currentStep(), Ready);
        QVERIFY(readyToMeasure(QuorvaneDevice::kQuvDeviceModeSpotAmbientLight, true));
        controller->measure();
        QVERIFY(listener.waitAndTake("measurements 1"));
    }

    // Pulls the plug once with a calibration pending and once with a measurement pending, and
    // checks each time that the replugged instrument can measure again.
    void unplugDuringCalibrationAndMeasurement()
    {
        world().setTimeScale(0.01);
        // The timeout is set far beyond the test's length, so the pending command is ended by the
        // unplugging and not by running out of time.
        world().setCommandTimeout(10000000);
        quvsim::Instrument* instrument = plugReady();
        QVERIFY(instrument);
        QVERIFY(chooseMode(QuorvaneDevice::kQuvDeviceModeSpotReflectance));
        QCOMPARE(controller->currentStep(), Calibrate);
        QVERIFY(addRule(R"({"when": {"command": "Calibrate"}, "then": {"delayMs": 100000}})"));
        controller->calibrate();
        // Pumps briefly so that the command is under way before the instrument goes.
        waitFor([] { return false; }, 50);
        world().unplug(instrument, "code1");
        QVERIFY(listener.waitAndTake("step 0"));
        // Removed before replugging, or the next calibration would be delayed as well.
        world().clearRules();

        QVERIFY(world().replug(instrument));
        QVERIFY(listener.waitAndTake("step 1"));
        QVERIFY(readyToMeasure(QuorvaneDevice::kQuvDeviceModeSpotReflectance, false));
        controller->measure();
        QVERIFY(listener.waitAndTake("measurements 1"));
        controller->update();
        QVERIFY(readyToMeasure(QuorvaneDevice::kQuvDeviceModeSpotReflectance, false));
        QVERIFY(addRule(R"({"when": {"command": "Measure"}, "then": {"delayMs": 100000}})"));
        controller->measure();
        waitFor([] { return false; }, 50);
        world().unplug(instrument);
        QVERIFY(listener.waitAndTake("step 0"));
        // Still the single reading from before: the interrupted measurement delivered nothing.
        QCOMPARE(listener.measurements.size(), size_t(1));
        world().clearRules();

        QVERIFY(world().replug(instrument));
        QVERIFY(listener.waitAndTake("step 1"));
        QVERIFY(readyToMeasure(QuorvaneDevice::kQuvDeviceModeSpotReflectance, false));
        controller->measure();
        QVERIFY(listener.waitAndTake("measurements 1"));
    }

    void measurementFromTheButton()
    {
        quvsim::Instrument* instrument = plugReady({{QStringLiteral("calibrated"), true}});
        QVERIFY(instrument);
        QVERIFY(readyToMeasure(QuorvaneDevice::kQuvDeviceModeSpotEmission, true));
        // Emission is read from a light source, so the instrument is placed on the screen before
        // the button is pressed.
        instrument->place(quvsim::Placement::Screen);
        QVERIFY(instrument->pressButton());
        QVERIFY(listener.waitAndTake("measure started 1"));
        QVERIFY(listener.waitAndTake("measurements 1"));
        // Outside the measuring steps a reading reaches nobody.
        controller->update();
        QCOMPARE(controller->currentStep(), Ready);
        QVERIFY(instrument->pressButton());
        QVERIFY(listener.waitAndTake("measure started 1"));
        waitFor([] { return false; }, 100);
        // The earlier "measurements 1" was taken from the list above, so a match here could only
        // come from the second press. The start is still announced, but its reading is not passed
        // on.
        QVERIFY(!listener.heard("measurements 1"));
    }
};

PALIMOR_TEST_MAIN(TestAllInOneController)
#include "tst_AllInOneController.moc"
