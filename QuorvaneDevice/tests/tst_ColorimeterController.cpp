/*
 * Runs the Lumo3 controller against a simulated instrument and compares three traces: the step it
 * is in, the commands the instrument received and the events a listener heard. The slots share one
 * controller and one listener, both set up in initTestCase, so a slot has to remove its instrument
 * and drop the events it caused before the next one starts. The usual path is plugReady, then
 * update() to enter measuring, then a call whose answer arrives later and is awaited through the
 * listener.
 */
#include "DeviceCenter.h"
#include "DeviceConstants.h"
#include "DeviceException.h"
#include "DeviceTestSupport.h"
#include "DisplaySelector.h"
#include "FileUtilities.h"
#include "Lumo3DeviceController.h"
#include "TestEnvironment.h"

#include <QuorvaneDevice/Simulator.h>

#include <QFile>
#include <QJsonDocument>
#include <QtTest>

using namespace QuorvaneDevice;
using DeviceTest::ColorimeterListener;
using DeviceTest::waitFor;
using DeviceTest::world;
using DeviceTest::mainLogText;
using DeviceTest::addRule;

namespace {

// The commands the instrument received after the given count.
QStringList commandsSince(quvsim::Instrument* instrument, int count)
{
    // With a count taken just before an action, the result is what that action sent; a count equal
    // to the length gives an empty list.
    return instrument->receivedCommands().mid(count);
}

}

class TestColorimeterController : public QObject
{
    Q_OBJECT

private:
    // Stays registered with the controller from initTestCase on, so events from one slot would be
    // seen by the next if they were not cleared.
    ColorimeterListener listener;
    // Comes from the controller registry and is not owned here; null until initTestCase has run.
    Lumo3DeviceController* controller = nullptr;

    // Returns null when the controller does not reach Ready in time, so callers check the pointer
    // first. Waiting for the connection alone would not do: an instrument can be connected while
    // the step stays NoDevice.
    quvsim::Instrument* plugReady(const QVariantMap& options = {})
    {
        quvsim::Instrument* instrument = world().plug("Lumo3", QString(), options);
        if (!waitFor([&] { return controller->isConnected() && controller->currentStep() == Ready; }))
            return nullptr;
        // Drops the events of plugging in, so that a later waitAndTake cannot be satisfied by
        // them.
        listener.events.clear();
        return instrument;
    }

    void unplugAll()
    {
        // QVERIFY returns from this helper only, so after a failure the calling slot still runs
        // on.
        QVERIFY(DeviceTest::unplugEverything(controller));
        listener.events.clear();
    }

private slots:
    void initTestCase()
    {
        DeviceCenter::distributedCenter();
        DeviceTest::world().setTimeScale(0);
        DeviceController* found = DeviceController::controllerForDevice("Lumo3");
        // A dynamic_cast of a null pointer gives null, so this fails both when no controller is
        // found and when it has another type.
        QVERIFY(dynamic_cast<MultiLumo3DeviceController*>(found));
        controller = dynamic_cast<Lumo3DeviceController*>(found);
        controller->addListener(&listener);
        // A listener is told the current step as soon as it is added; with no instrument that is
        // step 0, once.
        QCOMPARE(listener.events, QStringList{"step 0"});
    }

    void measuringMainPath()
    {
        quvsim::Instrument* instrument = plugReady();
        QVERIFY(instrument);
        QVERIFY(controller->isUsable());
        QVERIFY(!controller->isAIOModeSupported());

        // The keys reach the listener later, not as a return value, hence the wait.
        controller->requestCalibrations();
        QVERIFY(waitFor([&] { return !listener.keys.isEmpty(); }));
        QVERIFY(listener.keys.contains("Generic Type 9"));
        QVERIFY(!listener.keys.contains("Factory"));
        QVERIFY(mainLogText().contains("EDR file does not exists in the path ."));

        controller->update();
        QCOMPARE(controller->currentStep(), MeasureSpot);
        // Counted after update(), so that commands sent while connecting or changing step stay out
        // of the comparison.
        const int sent = instrument->receivedCommands().size();
        controller->measure();
        QVERIFY(listener.waitAndTake("measurements 1"));
        // The whole list is compared: one extra command, or the LED set after the measurement,
        // fails the test.
        QCOMPARE(commandsSince(instrument, sent), (QStringList{"SetLed", "Measure"}));
        QCOMPARE(listener.measurements.back().mode(), std::string("Emissive"));
        controller->update();
        QCOMPARE(controller->currentStep(), Ready);
        unplugAll();
    }

    // Choosing a calibration sets off the measurement by itself: measure() is not called in this
    // slot, yet a measurement arrives after both accepted keys.
    void calibrationChainEndsInAMeasurement()
    {
        quvsim::Instrument* instrument = plugReady();
        QVERIFY(instrument);
        controller->update();
        // The key already in use is refused with false. The count is taken after this call, so it
        // covers the accepted change alone.
        QVERIFY(!controller->setCalibration(controller->currentCalibrationKey()));
        const int sent = instrument->receivedCommands().size();
        QVERIFY(controller->setCalibration("Generic Type 2"));
        QVERIFY(listener.waitAndTake("measurements 1"));
        QCOMPARE(commandsSince(instrument, sent), (QStringList{"SetAttribute", "SetAttribute", "SetLed", "Measure"}));
        QCOMPARE(controller->currentCalibrationKey(), std::string("Generic Type 2"));
        // By key, "Generic Type 2" would give the CRT mode, as the table further down shows. LCD
        // is expected here because the chain looks at the display in use and not at the key.
        QCOMPARE(instrument->attribute("ScreenMeasureMode").toString(),
                 QString::fromStdString(QuorvaneDevice::kQuvDeviceLumo3ScreenMeasureModeLCD));
        // Moves the instrument to Burst, which is neither the mode before nor the one expected
        // next, so a later CRT must come from the new chain.
        controller->setScreenMeasureMode("Generic Type 17");
        QVERIFY(waitFor([&] {
            return instrument->attribute("ScreenMeasureMode").toString()
                == QString::fromStdString(QuorvaneDevice::kQuvDeviceLumo3ScreenMeasureModeBurst);
        }));

        // The chain takes the screen mode from the correction set of the display in use.
        DisplayInfo display;
        display.name = QStringLiteral("Prüfmonitor");
        // The display and the key differ on purpose: this set stands for CRT, the key "Generic
        // Type 9" chosen below for LCD. The CRT result therefore shows which of the two decided.
        display.technologyType = QStringLiteral("Generic Type 2");
        DisplaySelector::getInstance()->displays() = DisplayInfoList{display};
        DisplaySelector::getInstance()->currentIndex = 0;
        QVERIFY(controller->setCalibration("Generic Type 9"));
        QVERIFY(listener.waitAndTake("measurements 1"));
        // Deselects the display before the comparison, because a failing QCOMPARE returns at once
        // and would leave it selected for later slots.
        DisplaySelector::getInstance()->currentIndex = -1;
        QCOMPARE(instrument->attribute("ScreenMeasureMode").toString(),
                 QString::fromStdString(QuorvaneDevice::kQuvDeviceLumo3ScreenMeasureModeCRT));
        unplugAll();
    }

    // Pairs a correction set key with the screen mode it must lead to. Sets 2 and 17 have modes of
    // their own here; the other rows end in LCD.
    void screenMeasureModeFollowsTheCorrectionSet_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("mode");
        const QString crt = QString::fromStdString(QuorvaneDevice::kQuvDeviceLumo3ScreenMeasureModeCRT);
        const QString burst = QString::fromStdString(QuorvaneDevice::kQuvDeviceLumo3ScreenMeasureModeBurst);
        const QString lcd = QString::fromStdString(QuorvaneDevice::kQuvDeviceLumo3ScreenMeasureModeLCD);
        QTest::newRow("set 2") << "Generic Type 2" << crt;
        QTest::newRow("set 17") << "Generic Type 17" << burst;
        QTest::newRow("set 9") << "Generic Type 9" << lcd;
        QTest::newRow("own set 25") << "JTF3928" << lcd;
        QTest::newRow("generic 23") << "__Generic CMF__" << lcd;
        // Differs from the first row in letter case alone and gets LCD instead of CRT, so keys are
        // matched case by case.
        QTest::newRow("unknown") << "generic type 2" << lcd;
    }
    void screenMeasureModeFollowsTheCorrectionSet()
    {
        QFETCH(QString, key);
        QFETCH(QString, mode);
        quvsim::Instrument* instrument = plugReady();
        QVERIFY(instrument);
        controller->update();
        // Start from a mode the row does not expect.
        const QString other = mode == QString::fromStdString(QuorvaneDevice::kQuvDeviceLumo3ScreenMeasureModeBurst)
            ? QStringLiteral("Generic Type 2")
            : QStringLiteral("Generic Type 17");
        // The row "set 17" expects Burst and so starts from "Generic Type 2", which gives CRT; the
        // remaining rows start from "Generic Type 17", which gives Burst.
        controller->setScreenMeasureMode(other.toStdString());
        // Without this wait the next one could pass on a mode left from before, with the key under
        // test having done nothing.
        QVERIFY(waitFor([&] { return instrument->attribute("ScreenMeasureMode").toString() != mode; }));
        controller->setScreenMeasureMode(key.toStdString());
        QVERIFY(waitFor([&] { return instrument->attribute("ScreenMeasureMode").toString() == mode; }));
        unplugAll();
    }

    void instrumentsThatAreNotUsable()
    {
        // With this product type the controller connects but stays at NoDevice, so plugReady would
        // wait for Ready in vain.
        world().plug("Lumo3", QString(), {{"productType", 2}});
        QVERIFY(waitFor([&] { return controller->isConnected(); }));
        QCOMPARE(controller->currentStep(), NoDevice);
        QVERIFY(!controller->isUsable());
        controller->restartSteps();
        QCOMPARE(controller->currentStep(), NoDevice);
        // The controller hears of the removal later; plugging the next instrument before that
        // would mix the two.
        world().reset();
        QVERIFY(waitFor([&] { return !controller->isConnected(); }));
        listener.events.clear();

        QVERIFY(plugReady({{"aioModeSupported", true}}));
        QVERIFY(controller->isAIOModeSupported());
        quvsim::Instrument* instrument = world().instrument("Lumo3");
        controller->setScreenMeasureMode("Generic Type 2");
        // By key this would be CRT; on an instrument with AIO support the key does not decide and
        // the mode becomes "AIO".
        QVERIFY(waitFor([&] { return instrument->attribute("ScreenMeasureMode").toString() == "AIO"; }));
        unplugAll();
    }

    void failuresAndUnplugging()
    {
        world().setTimeScale(0.01);
        // Far above the 30000 put back at the end, so that the delayed measurement below is ended
        // by the unplugging and not by a timeout.
        world().setCommandTimeout(10000000);
        quvsim::Instrument* instrument = plugReady();
        QVERIFY(instrument);
        QVERIFY(addRule(R"({"when": {"command": "Measure"}, "then": {"respond": {"code": 6}}})"));
        controller->update();
        controller->measure();
        QVERIFY(listener.waitAndTake("error 6"));
        // The 6 in "error 6" is the code from the rule; the 6 here is the number of the step that
        // a failed measurement leads to.
        QVERIFY(listener.waitAndTake("step 6"));
        world().clearRules();
        controller->update();
        QCOMPARE(controller->currentStep(), Ready);

        QVERIFY(addRule(R"({"when": {"command": "Measure"}, "then": {"delayMs": 100000}})"));
        controller->update();
        controller->measure();
        // Waits until the command has reached the instrument, so that the unplugging falls in the
        // middle of the measurement.
        QVERIFY(waitFor([&] { return instrument->receivedCommands().endsWith("Measure"); }));
        world().unplug(instrument);
        QVERIFY(listener.waitAndTake("step 0"));
        // Checked without waiting: once step 0 has been heard, the disconnection must have been
        // reported too.
        QVERIFY(listener.heard("disconnected"));
        // The delay would otherwise hold up the measurement made after replugging as well.
        world().clearRules();

        QVERIFY(world().replug(instrument));
        QVERIFY(listener.waitAndTake("step 1"));
        controller->update();
        controller->measure();
        QVERIFY(listener.waitAndTake("measurements 1"));
        // Scale and timeout belong to the shared world, so the slots that follow depend on these
        // being put back.
        world().setTimeScale(0);
        world().setCommandTimeout(30000);
        unplugAll();
    }

    void nextStepRules()
    {
        QVERIFY(plugReady());
        // The first update() goes from Ready to MeasureSpot, the second back to Ready, although
        // nothing was measured in between.
        controller->update();
        controller->update();
        QCOMPARE(controller->currentStep(), Ready);
        listener.events.clear();
        unplugAll();
        QCOMPARE(controller->currentStep(), NoDevice);
        // Without an instrument update() stays at NoDevice quietly; with one that is present but
        // not usable, the same step throws, as checked below.
        controller->update();
        QCOMPARE(controller->currentStep(), NoDevice);

        world().plug("Lumo3", QString(), {{"productType", 2}});
        QVERIFY(waitFor([&] { return controller->isConnected(); }));
        try {
            controller->update();
            QFAIL("step 0 with a device has no successor");
        } catch (const DeviceException& exception) {
            QCOMPARE(exception.message(), std::string("nextStep undefined"));
        }
        world().reset();
    }
};

PALIMOR_TEST_MAIN(TestColorimeterController)
#include "tst_ColorimeterController.moc"
