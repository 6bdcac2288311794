/*
 * Tests the controller of the hand-held instruments against the simulated world: how it is
 * created, its steps through calibration and measuring, how faults, unplugging and a second
 * instrument are handled, and what listeners hear when they come and go. One controller serves all
 * the slots. The first slot must be the first to ask for it, so init() holds back there and
 * fetches it for later slots. A typical slot calls plugReady, then readyToMeasure, then measure(),
 * and awaits the outcome through the recording listener; cleanup() removes what is still plugged.
 */
#include "DeviceCenter.h"
#include "DeviceConstants.h"
#include "DeviceException.h"
#include "DeviceTestSupport.h"
#include "FileUtilities.h"
#include "ModalAnswer.h"
#include "TestEnvironment.h"
#include "VexaGen2DeviceController.h"

#include <QuorvaneDevice/Simulator.h>

#include <QFile>
#include <QJsonDocument>
#include <QtTest>

#include <QMessageBox>

#include <atomic>
#include <memory>
#include <thread>

using namespace QuorvaneDevice;
using DeviceTest::RecordingListener;
using DeviceTest::waitFor;
using DeviceTest::world;
using DeviceTest::mainLogText;
using DeviceTest::addRule;

namespace {

// Asks the registry afresh and gives null when there is no controller or it has another type. The
// registry returns the same object each time, so this does not make a second controller.
VexaGen2DeviceController* handHeld()
{
    return dynamic_cast<VexaGen2DeviceController*>(DeviceController::controllerForDevice(QuorvaneDevice::kQuvDeviceIdentifierVexa));
}

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

}

class TestHandHeldController : public QObject
{
    Q_OBJECT

private:
    // Registered with the shared controller for the whole run, so the helpers clear its events
    // between uses.
    RecordingListener listener;
    // Null until the first slot or init() has fetched it; init() and cleanup() both test for that.
    VexaGen2DeviceController* controller = nullptr;

    // Plugs a second-generation instrument and waits until the controller is ready.
    quvsim::Instrument* plugReady(const QString& model = QStringLiteral("VexaGen2"))
    {
        quvsim::Instrument* instrument = world().plug(model);
        if (!waitFor([&] { return controller->isConnected() && controller->currentStep() == Ready; }))
            return nullptr;
        // The step events of connecting are dropped, so that a slot waits for the events of its
        // own actions.
        listener.events.clear();
        return instrument;
    }

    // Runs the steps up to measuring in the mode, calibrating on the way.
    bool readyToMeasure(const std::string& mode, bool black)
    {
        controller->update();
        controller->resetCalibration(false);
        // Set after the reset, and the step that follows from it is awaited below: 2 asks for a
        // calibration, 3 and 4 are the measuring steps.
        controller->setMeasurementMode(mode);
        // An instrument still calibrated from before goes straight to measuring.
        if (!waitFor([&] { return listener.heard("step 2") || listener.heard("step 3") || listener.heard("step 4"); }))
            return false;
        if (!listener.heard(QStringLiteral("step 2"))) {
            // Clears the measuring step just heard, so that the caller's next wait does not find
            // it.
            listener.events.clear();
            return true;
        }
        // Takes the event out of the list; left there, it would look like a new request for
        // calibration the next time.
        listener.waitAndTake(QStringLiteral("step 2"));
        if (black)
            controller->calibrateBlack();
        else
            controller->calibrate();
        // Both numbers must be 0; a calibration that ends otherwise makes the helper return false
        // when the wait runs out.
        if (!listener.waitAndTake(QStringLiteral("calibration finished 0 0")))
            return false;
        controller->update();
        // The mode decides which of the two steps follows: spot modes lead to MeasureSpot, the
        // scanning mode to MeasureScan.
        return controller->currentStep() == MeasureSpot || controller->currentStep() == MeasureScan;
    }

    // Unplugs everything and waits until the controller has heard it.
    void unplugAll()
    {
        QVERIFY(DeviceTest::unplugEverything(controller));
        listener.events.clear();
    }

private slots:
    void initTestCase()
    {
        DeviceCenter::distributedCenter();
        DeviceTest::world().setTimeScale(0);
    }

    // Every test starts with no instrument plugged and the controller listened to.
    void init()
    {
        // Runs before each slot but does its work once: adding the listener is not repeated for a
        // controller that is already known.
        if (controller)
            return;
        // That slot tests the very first request, made from several threads at once. Fetching the
        // controller here would create it beforehand and leave nothing to test.
        if (QByteArray(QTest::currentTestFunction()) == "registryUnderConcurrentRequests")
            return;
        controller = handHeld();
        controller->addListener(&listener);
    }
    void cleanup()
    {
        // After a first slot that failed early there may be no controller yet. Otherwise this also
        // clears up after slots that returned at a failed check.
        if (controller)
            unplugAll();
    }

    // Eight threads ask for the same controller at once and must get the same object. It has to
    // stay the first slot, since QtTest runs slots in the order they are declared.
    void registryUnderConcurrentRequests()
    {
        std::atomic<bool> go{false};
        // Sized in advance, so the threads write to separate elements and the vector does not move
        // under them; no lock is needed.
        std::vector<DeviceController*> found(8, nullptr);
        std::vector<std::thread> threads;
        for (size_t index = 0; index < found.size(); ++index) {
            // The index is captured by value because the loop variable changes while the thread
            // runs; the rest is shared by reference.
            threads.emplace_back([&, index] {
                // Holds the threads back until the last one has been started, so that their
                // requests really overlap.
                while (!go)
                    std::this_thread::yield();
                found[index] = DeviceController::controllerForDevice(QuorvaneDevice::kQuvDeviceIdentifierVexa);
            });
        }
        go = true;
        // Joined before the results are read, which makes the writes of the threads visible here.
        for (std::thread& thread : threads)
            thread.join();
        controller = handHeld();
        QVERIFY(controller);
        for (DeviceController* each : found)
            QCOMPARE(each, static_cast<DeviceController*>(controller));

        // Registered once: one change of the device is one update.
        controller->addListener(&listener);
        quvsim::Instrument* instrument = plugReady();
        QVERIFY(instrument);
        // Lets late updates from plugging in arrive before the count is taken; otherwise they
        // would be counted as updates of the change below.
        waitFor([] { return false; }, 100);
        const int updates = listener.updates;
        instrument->setAttribute("Word", "once");
        QVERIFY(waitFor([&] { return listener.updates > updates; }));
        // The first update ends the wait above, so a second one needs time to show itself. A
        // controller registered twice would reach updates + 2.
        waitFor([] { return false; }, 100);
        QCOMPARE(listener.updates, updates + 1);
        QCOMPARE(listener.changedAttributes.value("Word"), QString("once"));
        unplugAll();
    }

    // Identifiers that give no controller. The second column says whether the refusal is written
    // to the log.
    void registryRefusals_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("logged");
        QTest::newRow("older colorimeter") << QString::fromStdString(QuorvaneDevice::kQuvDeviceIdentifierLumo) << true;
        QTest::newRow("empty") << QString() << true;
        // Identifiers are compared with their letter case, so the upper-case form is an unknown
        // device.
        QTest::newRow("other letter case") << QString::fromStdString(QuorvaneDevice::kQuvDeviceIdentifierVexa).toUpper() << true;
        // Refused like the others, but without a line in the log.
        QTest::newRow("all-in-one, not in this edition") << QString::fromStdString(QuorvaneDevice::kQuvDeviceIdentifierNubo) << false;
    }
    void registryRefusals()
    {
        QFETCH(QString, identifier);
        QFETCH(bool, logged);
        // Holds the source file and line of the log call, so moving that call in
        // DeviceController.cpp means changing this text.
        const QString line = QStringLiteral("DeviceController.cpp:50 : Unhandled device: %1\n").arg(identifier);
        // The log keeps growing during the run, so the test compares the increase and not the
        // total.
        const int before = mainLogText().count(line);
        QVERIFY(!DeviceController::controllerForDevice(identifier.toStdString()));
        // Asked twice to show that the refusal is logged each time: a logged row adds 2 lines, the
        // quiet one 0.
        QVERIFY(!DeviceController::controllerForDevice(identifier.toStdString()));
        QCOMPARE(mainLogText().count(line), before + (logged ? 2 : 0));
    }

    void emissionAndReflectanceMainPath()
    {
        QVERIFY(plugReady());
        // Reads as an implication: a new hardware revision must have the UV LED, an older one may
        // lack it.
        QVERIFY(!controller->isNewHardwareRevision() || controller->hasUVLed());
        // Emission is calibrated against black, hence true; reflectance further down passes false
        // and takes the white calibration.
        QVERIFY(readyToMeasure(QuorvaneDevice::kQuvDeviceModeSpotEmission, true));
        QCOMPARE(controller->currentStep(), MeasureSpot);
        QCOMPARE(controller->calibrationStatus(), 1);
        controller->measure();
        QVERIFY(listener.waitAndTake("measurements 1"));
        QCOMPARE(listener.measurements.back().mode(), std::string("Emissive"));
        controller->update();
        QCOMPARE(controller->currentStep(), Ready);

        // Reflectance needs the white calibration: the status drops to 0 until then.
        QVERIFY(readyToMeasure(QuorvaneDevice::kQuvDeviceModeSpotReflectance, false));
        QCOMPARE(controller->calibrationStatus(), 1);
        QCOMPARE(controller->illuminationMode(), 0);
        QCOMPARE(controller->currentMode(), QuorvaneDevice::kQuvDeviceModeSpotReflectance);
        controller->update();
        // Going from spot to scanning reflectance keeps the calibration: step 4 follows with no
        // calibration in between.
        controller->setMeasurementMode(QuorvaneDevice::kQuvDeviceModeScanningReflectance);
        QVERIFY(listener.waitAndTake("step 4"));
        QCOMPARE(controller->currentStep(), MeasureScan);
        unplugAll();
    }

    // Rules that make the next measurement go wrong, with the error the listener must hear.
    void faultsReachTheListeners_data()
    {
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<QString>("expected");
        QTest::newRow("device error") << QByteArray(R"({"when": {"command": "Measure"}, "then": {"respond": {"code": 63}}})")
                                      << "error 63";
        // A response without measurements is treated as a failure with code 0, so an error event
        // with 0 does not mean success.
        QTest::newRow("empty measurement set") << QByteArray(R"({"when": {"command": "Measure"}, "then": {"emptySet": true}})")
                                               << "error 0";
        // The dropped command gets no answer, so the controller reports the timeout by a code of
        // its own side, -1024.
        QTest::newRow("timeout") << QByteArray(R"({"when": {"command": "Measure"}, "then": {"drop": true}})")
                                 << "error -1024";
    }
    void faultsReachTheListeners()
    {
        QFETCH(QByteArray, rule);
        QFETCH(QString, expected);
        world().setTimeScale(0.001);
        world().setCommandTimeout(30000);
        QVERIFY(plugReady());
        QVERIFY(readyToMeasure(QuorvaneDevice::kQuvDeviceModeSpotEmission, true));
        QCOMPARE(controller->currentStep(), MeasureSpot);
        // Measures once without a rule, so that the failure below is put down to the rule and not
        // to the setup.
        controller->measure();
        QVERIFY(listener.waitAndTake("measurements 1"));
        // The failed measurement must add nothing to this number; it is compared after the error
        // has been heard.
        const size_t kept = listener.measurements.size();
        // The first update() leaves the measuring step for Ready, the second starts the next
        // round. As the calibration is kept, the round reaches MeasureSpot without calibrating
        // again.
        controller->update();
        controller->update();
        controller->resetCalibration(false);
        controller->update();
        QCOMPARE(controller->currentStep(), MeasureSpot);

        QVERIFY(addRule(rule.constData()));
        controller->measure();
        QVERIFY(listener.waitAndTake(expected));
        // Whatever the kind of fault, the error is followed by the same step 6.
        QVERIFY(listener.waitAndTake("step 6"));
        QCOMPARE(listener.measurements.size(), kept);
        // The rule would catch the next measurement as well, which has to succeed.
        world().clearRules();

        // Usable again: back to ready, and measuring works.
        controller->update();
        QCOMPARE(controller->currentStep(), Ready);
        controller->update();
        controller->resetCalibration(false);
        controller->update();
        controller->measure();
        QVERIFY(listener.waitAndTake("measurements 1"));
        world().setTimeScale(0);
        unplugAll();
    }

    void unplugDuringCalibrationAndMeasurement()
    {
        world().setTimeScale(0.01);
        // Far above the usual 30000, so that the delayed commands are ended by the unplugging and
        // not by a timeout.
        world().setCommandTimeout(10000000);
        quvsim::Instrument* instrument = plugReady();
        QVERIFY(instrument);
        controller->update();
        controller->resetCalibration(false);
        controller->setMeasurementMode(QuorvaneDevice::kQuvDeviceModeSpotReflectance);
        QVERIFY(listener.waitAndTake("step 2"));
        QVERIFY(addRule(R"({"when": {"command": "Calibrate"}, "then": {"delayMs": 100000}})"));
        controller->calibrate();
        // Gives the calibration time to get under way, so that the unplugging interrupts it.
        waitFor([] { return false; }, 50);
        world().unplug(instrument, "code1");
        QVERIFY(listener.waitAndTake("step 0"));
        // Rules outlast the instrument, so the delay is removed before the same instrument comes
        // back.
        world().clearRules();

        QVERIFY(world().replug(instrument));
        QVERIFY(listener.waitAndTake("step 1"));
        // Running the whole path again shows that the broken-off calibration does not block the
        // next one.
        QVERIFY(readyToMeasure(QuorvaneDevice::kQuvDeviceModeSpotEmission, true));
        QVERIFY(addRule(R"({"when": {"command": "Measure"}, "then": {"delayMs": 100000}})"));
        controller->measure();
        waitFor([] { return false; }, 50);
        world().unplug(instrument);
        QVERIFY(listener.waitAndTake("step 0"));
        QCOMPARE(controller->currentStep(), NoDevice);
        world().clearRules();

        QVERIFY(world().replug(instrument));
        QVERIFY(listener.waitAndTake("step 1"));
        QVERIFY(readyToMeasure(QuorvaneDevice::kQuvDeviceModeSpotEmission, true));
        // Same check after a broken-off measurement: with the rule gone, a result must arrive.
        controller->measure();
        QVERIFY(listener.waitAndTake("measurements 1"));
        // Scale and timeout are shared by the slots and must be put back for those that follow.
        world().setTimeScale(0);
        world().setCommandTimeout(30000);
        unplugAll();
    }

    void listenersAndLaunchErrors()
    {
        RecordingListener late;
        controller->addListener(&late);
        // Added twice on purpose: the single "step 0" below shows that the second call neither
        // registers nor informs it again.
        controller->addListener(&late);
        QCOMPARE(late.events, QStringList{"step 0"});
        quvsim::Instrument* instrument = plugReady();
        QVERIFY(instrument);

        instrument->setLaunchError(17);
        QVERIFY(waitFor([&] { return controller->lastLaunchErrorCode() == 17; }));
        late.events.clear();
        // While a launch error stands, update() reports it instead of moving on: one event, and
        // the step stays Ready.
        controller->update();
        QCOMPARE(late.events, QStringList{"error 17"});
        QCOMPARE(controller->currentStep(), Ready);

        // A new listener hears the launch error alone; the others hear nothing.
        RecordingListener newcomer;
        listener.events.clear();
        controller->addListener(&newcomer);
        QCOMPARE(newcomer.events, QStringList{"error 17"});
        // Adding a listener is not a mere registration: with a launch error standing it moves the
        // controller to Error, and the listeners already there are not told.
        QCOMPARE(controller->currentStep(), Error);
        QVERIFY(listener.events.isEmpty());
        // Code 0 means that there is no launch error.
        instrument->setLaunchError(0);
        QVERIFY(waitFor([&] { return controller->lastLaunchErrorCode() == 0; }));

        controller->removeListener(&newcomer);
        // A second removal of the same listener is allowed and changes nothing.
        controller->removeListener(&newcomer);
        RecordingListener third;
        controller->addListener(&third);
        // With the error gone, adding a listener brings the controller back from Error to Ready,
        // and the new one hears that step.
        QCOMPARE(third.events, QStringList{"step 1"});
        QCOMPARE(controller->currentStep(), Ready);
        // The controller outlives this slot and its listeners are local objects, so they must be
        // removed before they go out of scope.
        controller->removeListener(&third);
        controller->removeListener(&late);
        unplugAll();
    }

    // A listener that asks the user while it hears a step (a display page
    // opens its box so): a listener that leaves, or goes, while the box is up
    // hears nothing more; the others hear the step as before.
    void listenerLeavingWhileAnotherAsks_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("removed") << false;
        QTest::newRow("deleted") << true;
    }
    void listenerLeavingWhileAnotherAsks()
    {
        QFETCH(bool, deleted);
        struct Asker : RecordingListener
        {
            void stepChanged(DeviceController* from, DeviceControllerStep step) override
            {
                // Records the step before the box opens, because the code after exec() waits for
                // an answer.
                RecordingListener::stepChanged(from, step);
                if (!asks)
                    return;
                // Cleared before the box opens: a step heard while it is up, or a later one, must
                // not open another.
                asks = false;
                QMessageBox box(QMessageBox::Question, QStringLiteral("Instrument"),
                                QStringLiteral("Is the instrument resting?"), QMessageBox::Ok | QMessageBox::Cancel);
                // exec() runs an event loop of its own. The timer below can therefore fire, and a
                // listener can leave, while the controller is still in the middle of informing its
                // listeners.
                answer = box.exec();
            }
            bool asks = false;
            int answer = -1;
        };
        // Listeners of this test leave the controller whatever happens.
        struct Listening
        {
            DeviceController* controller;
            IDeviceControllerListener* listener;
            // Runs on an early return from a failed check too. The listener that leaves has been
            // removed by then, so for it this is a second removal.
            ~Listening() { controller->removeListener(listener); }
        };
        Asker asker;
        auto leaver = std::make_unique<RecordingListener>();
        RecordingListener after;
        // Declared after the listeners and therefore destroyed before them, so the controller lets
        // go of them while they still exist.
        const Listening asking{controller, &asker};
        const Listening leaving{controller, leaver.get()};
        const Listening hearing{controller, &after};
        // The order matters: the asker comes first, so the box opens before the leaving listener
        // has had its turn, and one listener still follows it.
        for (IDeviceControllerListener* each : {static_cast<IDeviceControllerListener*>(&asker),
                                                static_cast<IDeviceControllerListener*>(leaver.get()),
                                                static_cast<IDeviceControllerListener*>(&after)})
            controller->addListener(each);
        // Adding a listener makes it hear the current step; clearing the lists leaves just the
        // step announced by the update() below.
        listener.events.clear();
        asker.events.clear();
        leaver->events.clear();
        after.events.clear();

        // The box has been up for 300 ms when the listener leaves; it is answered after.
        std::unique_ptr<ModalAnswer> answers;
        QTimer leave;
        leave.setSingleShot(true);
        connect(&leave, &QTimer::timeout, [&] {
            // Removed before it is deleted, so the controller drops its pointer while the object
            // is still there.
            controller->removeListener(leaver.get());
            if (deleted)
                leaver.reset();
            // Created only now, so that the box is answered after the listener has gone and not
            // before.
            answers = std::make_unique<ModalAnswer>(QMessageBox::Ok);
        });
        // The timer can fire only inside the event loop of the box, since control does not return
        // to the test until the box is closed.
        leave.start(300);
        asker.asks = true;
        // No instrument is plugged, so update() stays at step 0 and announces it. It returns after
        // the box has been answered, which is why the checks below need no waiting.
        controller->update();

        // Still null if the timer did not fire, in which case the listener did not leave while the
        // box was up.
        QVERIFY(answers);
        QCOMPARE(asker.answer, int(QMessageBox::Ok));
        QCOMPARE(answers->seen, QStringList{QStringLiteral("Is the instrument resting?")});
        // The fixture's own listener hears the step once too; the interruption causes neither a
        // loss nor a repeat.
        QCOMPARE(listener.events, QStringList{QStringLiteral("step 0")});
        QCOMPARE(asker.events, QStringList{QStringLiteral("step 0")});
        QCOMPARE(after.events, QStringList{QStringLiteral("step 0")});
        // The deleted listener can no longer be looked at; for that row, getting here without a
        // crash is the check.
        if (!deleted)
            QVERIFY(leaver->events.isEmpty());
    }

    void secondDeviceTakesOver()
    {
        quvsim::Instrument* first = plugReady();
        QVERIFY(first);
        quvsim::Instrument* second = world().plug("Vexa");
        // Gives the controller time to react to the second arrival, since the check after it is
        // that nothing changes.
        waitFor([] { return false; }, 100);
        QCOMPARE(text(controller->serialNumber()), first->serialNumber());
        world().unplug(first);
        // The controller moves over by itself once the first is gone, without a call from here.
        QVERIFY(waitFor([&] { return text(controller->serialNumber()) == second->serialNumber(); }));
        QVERIFY(controller->isConnected());
        // The second is the older model, so answers that depend on the hardware must follow the
        // instrument now in use.
        QVERIFY(!controller->isNewHardwareRevision());
        unplugAll();
    }

    // Display patches take the longer time only on a newer hand-held that
    // measures without adaptive measurements.
    void displayPatchTimeFollowsTheHandHeld()
    {
        // A static question that can be asked with no instrument plugged; the answer is then
        // false, as it is again after the unplugging at the end.
        QVERIFY(!VexaGen2DeviceController::measuresDisplayPatchesSlowly());
        quvsim::Instrument* instrument = plugReady();
        QVERIFY(instrument);
        QVERIFY(controller->isNewHardwareRevision());
        controller->setAdaptiveMeasurements(false);
        // The setting takes effect when the instrument reports it back, so it is awaited before
        // the time is asked for.
        QVERIFY(waitFor([&] { return !controller->adaptiveMeasurements(); }));
        QVERIFY(VexaGen2DeviceController::measuresDisplayPatchesSlowly());
        controller->setAdaptiveMeasurements(true);
        QVERIFY(waitFor([&] { return controller->adaptiveMeasurements(); }));
        QVERIFY(!VexaGen2DeviceController::measuresDisplayPatchesSlowly());
        unplugAll();
        QVERIFY(!VexaGen2DeviceController::measuresDisplayPatchesSlowly());
    }

    void handHeldSettings()
    {
        quvsim::Instrument* instrument = plugReady();
        QVERIFY(instrument);
        QVERIFY(controller->isNewHardwareRevision());
        QVERIFY(controller->hasUVLed() && controller->hasUVIllumination() && !controller->hasUVCutFilter());
        // Connecting switched the instrument's own success light off.
        QVERIFY(waitFor([&] { return instrument->attribute("OnMeasurementSuccessNoLedIndication").toString() == "true"; }));
        controller->setIndicatorLed(4);
        // The number 4 passed above is seen on the instrument as this named LED state.
        QVERIFY(waitFor([&] { return instrument->ledState() == "WaitForScanLeft"; }));
        controller->setScanningDirection(2);
        QVERIFY(waitFor([&] { return controller->scanningDirection() == 2; }));
        controller->setNumberOfPatchesPerLine(12);
        // Attributes are held as text, so the number 12 is compared as "12".
        QVERIFY(waitFor([&] { return instrument->attribute("NumberOfPatchesPerLine").toString() == "12"; }));
        controller->setAdaptiveMeasurements(true);
        QVERIFY(waitFor([&] { return controller->adaptiveMeasurements(); }));
        // Switched both ways, so a value that happened to be there already cannot pass for a
        // working setter.
        controller->setAdaptiveMeasurements(false);
        QVERIFY(waitFor([&] { return !controller->adaptiveMeasurements(); }));
        unplugAll();
        // The values come from the connected instrument: direction 2 was set above, and without an
        // instrument it reads 0, with the other getters falling back likewise.
        QCOMPARE(controller->scanningDirection(), 0);
        QVERIFY(!controller->adaptiveMeasurements());
        QCOMPARE(controller->lastScanningDirection(), QuorvaneDevice::kQuvDeviceVexaLastScanningDirectionUndefined);
    }

    void nextStepWithoutRule()
    {
        quvsim::Instrument* instrument = plugReady();
        QVERIFY(instrument);
        // Present but not available: not connected, and step 0 has no successor.
        instrument->setAvailable(false);
        // Losing availability is enough for step 0, although the instrument is still plugged in.
        QVERIFY(listener.waitAndTake("step 0"));
        QVERIFY(!controller->isConnected());
        try {
            controller->update();
            QFAIL("no step follows step 0 while a device is present");
        } catch (const DeviceException& exception) {
            QCOMPARE(exception.message(), std::string("nextStep undefined"));
        }
        // The exception leaves the step as it was, so the controller can go on from there.
        QCOMPARE(controller->currentStep(), NoDevice);
        // Becoming available again brings step 1 by itself; no update() is needed.
        instrument->setAvailable(true);
        QVERIFY(listener.waitAndTake("step 1"));
        unplugAll();
    }
};

PALIMOR_TEST_MAIN(TestHandHeldController)
#include "tst_HandHeldController.moc"
