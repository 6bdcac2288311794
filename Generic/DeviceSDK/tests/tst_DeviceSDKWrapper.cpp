/*
 * Drives one DeviceSDKWrapper against simulated instruments and reads the outcome from its
 * signals, its return values and the log files. Qt Test runs the slots in the order of their
 * declaration, and these build on each other: the wrapper starts unregistered,
 * registrationAndDeviceEvents() registers it and plugs in the hand-held that later slots use, and
 * deviceGoneAway() unplugs it at the end. Moving a slot therefore changes what it finds. Several
 * checks count a log line before and after an action, because earlier slots may have written the
 * same line.
 */
#include "DeviceSDKWrapper.h"
#include "DeviceTestSupport.h"
#include "FileUtilities.h"
#include "QuvMeasurementSetWrapper.h"
#include "TestEnvironment.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using DeviceTest::addRule;
using DeviceTest::mainLogText;
using DeviceTest::waitFor;
using DeviceTest::world;

Q_DECLARE_METATYPE(QuvMeasurementSetWrapper*)

namespace {

// A log that cannot be opened reads as empty text, so counting lines in it gives 0 instead of
// failing the test.
QString displayLogText()
{
    QFile file(FileUtilities::instance()->logFolder() + "TintoraDisplayLogger.txt");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Pumps the framework for a while so that late responses would have arrived.
void settle()
{
    // The condition is never true, so the wait runs for its whole limit. A check that something
    // did not happen needs this, as there is no signal to wait for.
    waitFor([] { return false; }, 150);
}

}

class TestDeviceSDKWrapper : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DeviceSDKWrapper> wrapper;
    quvsim::Instrument* handHeld = nullptr;

private slots:
    void initTestCase()
    {
        // QSignalSpy can record a signal's arguments only if their types are known to the
        // meta-object system, so both are registered before the first spy is made.
        qRegisterMetaType<MeasurementDevice>("MeasurementDevice");
        qRegisterMetaType<QuvMeasurementSetWrapper*>();
        world().setTimeScale(0);
        // The wrapper is made here but not registered, because the next slot tests it in that
        // state.
        wrapper = std::make_unique<DeviceSDKWrapper>();
    }

    void beforeRegistration()
    {
        const int centreErrors = mainLogText().count("Got NULL for device center for Vexa.");
        QVERIFY(!wrapper->isConnected(0));
        QVERIFY(!wrapper->measure(0));
        QVERIFY(mainLogText().contains("DeviceSDKWrapper::measure - Failed to get device Exiting... "));
        QVERIFY(!wrapper->setMode("SpotEmission", 0));
        QVERIFY(mainLogText().contains("Got NULL for device center when trying to set current mode."));
        // isConnected(), measure() and setMode() each add this line once, which gives the three.
        // The device is looked up before anything else can succeed.
        QCOMPARE(mainLogText().count("Got NULL for device center for Vexa."), centreErrors + 3);
    }

    void registrationAndDeviceEvents()
    {
        QSignalSpy states(wrapper.get(), &DeviceSDKWrapper::sgDeviceState);
        wrapper->registerSource();
        handHeld = world().plug("VexaGen2", QString(), {{"calibrated", true}});
        QVERIFY(waitFor([&] { return wrapper->isConnected(0); }));
        QVERIFY(waitFor([&] { return !states.isEmpty(); }));
        // The signal's only argument is the device, and 0 is the hand-held.
        for (const QList<QVariant>& state : states)
            QCOMPARE(state.at(0).toInt(), 0);
        QVERIFY(wrapper->isAvailable(0));
        QVERIFY(wrapper->isEnabled(0));
        QCOMPARE(wrapper->calibrationStatus(0), 1);
        QCOMPARE(wrapper->currentMode(0), handHeld->mode());
        QVERIFY(wrapper->modes(0).contains("SpotAmbientLight"));

        // The older colorimeter is found by its name; its events are not observed.
        QVERIFY(!wrapper->isConnected(9));
        world().plug("Lumo");
        QVERIFY(waitFor([&] { return wrapper->isConnected(9); }));
        // Gives an event of the colorimeter time to arrive, so that the loop below would catch it.
        settle();
        // The hand-held's own events may still come in; none is the colorimeter's.
        for (const QList<QVariant>& state : states)
            QCOMPARE(state.at(0).toInt(), 0);
    }

    void onlyTheLastCommandIsReported()
    {
        QSignalSpy sets(wrapper.get(), &DeviceSDKWrapper::sgMeasurementSetReceived);
        QSignalSpy modes(wrapper.get(), &DeviceSDKWrapper::sgSetModeCommand);
        // The ambient mode is set first because the measurement further down is checked for its
        // lux value.
        QVERIFY(wrapper->setMode("SpotAmbientLight", 0));
        QVERIFY(waitFor([&] { return !modes.isEmpty(); }));
        // Taking the entry out empties the spy again, so the later wait on the same spy ends at a
        // new response and not at this one.
        QCOMPARE(modes.takeFirst().at(0).toBool(), true);
        QCOMPARE(wrapper->currentMode(0), QString("SpotAmbientLight"));

        QVERIFY(wrapper->measure(0));
        // The second command is sent before the first is answered. Its receipt replaces the
        // earlier one, so two measurements lead to a single set, and settle() leaves time for a
        // surplus one to show up.
        QVERIFY(wrapper->measure(0));
        QVERIFY(waitFor([&] { return !sets.isEmpty(); }));
        settle();
        QCOMPARE(sets.size(), 1);
        // The signal carries a raw pointer, and the test takes ownership of it here so that the
        // set is deleted when the slot ends.
        std::unique_ptr<QuvMeasurementSetWrapper> received(sets.first().at(0).value<QuvMeasurementSetWrapper*>());
        QVERIFY(received);
        QCOMPARE(sets.first().at(1).toInt(), 0);
        QCOMPARE(received->count(), 1);
        // Either of the two lux readings may hold the value, so one above zero is enough.
        QVERIFY(received->lux(0) > 0 || received->luxUpperCase(0) > 0);

        // Unlocking keeps the interest in the command before it.
        QVERIFY(wrapper->setMode("SpotEmission", 0));
        QVERIFY(wrapper->unlock(0));
        QVERIFY(waitFor([&] { return !modes.isEmpty(); }));
        QCOMPARE(modes.takeFirst().at(0).toBool(), true);
    }

    void failedResponses()
    {
        QSignalSpy errors(wrapper.get(), &DeviceSDKWrapper::sgDeviceError);
        QSignalSpy sets(wrapper.get(), &DeviceSDKWrapper::sgMeasurementSetReceived);
        QSignalSpy locks(wrapper.get(), &DeviceSDKWrapper::sgLockCommand);
        QSignalSpy modes(wrapper.get(), &DeviceSDKWrapper::sgSetModeCommand);

        QVERIFY(wrapper->lock(0));
        QVERIFY(waitFor([&] { return !locks.isEmpty(); }));
        QCOMPARE(locks.takeFirst().at(0).toBool(), true);
        QVERIFY(errors.isEmpty());

        // The rule makes the simulated device answer the Lock command with code 12. The call
        // itself still returns true, because sending worked; the failure arrives later as
        // sgLockCommand(false) and as sgDeviceError with 12 and device 0.
        QVERIFY(addRule(R"({"when": {"command": "Lock"}, "then": {"respond": {"code": 12}}})"));
        QVERIFY(wrapper->lock(0));
        QVERIFY(waitFor([&] { return !locks.isEmpty(); }));
        QCOMPARE(locks.takeFirst().at(0).toBool(), false);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.takeFirst(), QList<QVariant>({12, 0}));

        QVERIFY(addRule(R"({"when": {"command": "SetMode"}, "then": {"respond": {"code": 4}}})"));
        QVERIFY(wrapper->setMode("SpotReflectance", 0));
        QVERIFY(waitFor([&] { return !modes.isEmpty(); }));
        QCOMPARE(modes.takeFirst().at(0).toBool(), false);
        QCOMPARE(errors.takeFirst(), QList<QVariant>({4, 0}));

        const QString noSet = "DeviceSDKWrapper::onControlResponseCallbackImpl - measurement set is NULL Exiting... ";
        // A failed measurement has to log the missing set once and emit no set, so the count is
        // taken before the command and compared with one more afterwards.
        const int noSetLines = mainLogText().count(noSet);
        QVERIFY(addRule(R"({"when": {"command": "Measure"}, "then": {"respond": {"code": 6}}})"));
        QVERIFY(wrapper->measure(0));
        QVERIFY(waitFor([&] { return !errors.isEmpty(); }));
        QCOMPARE(errors.takeFirst(), QList<QVariant>({6, 0}));
        settle();
        QVERIFY(sets.isEmpty());
        QCOMPARE(mainLogText().count(noSet), noSetLines + 1);
        QVERIFY(mainLogText().contains("DeviceSDKWrapper::onControlResponseCallbackImpl - Error response code: 6 "
                                       "emitting sgDeviceError... "));
        // Removes the failure rules so that the following slots get ordinary answers.
        world().clearRules();
    }

    void blackCalibration_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("calibrated");
        QTest::newRow("true") << "true" << true;
        QTest::newRow("TRUE") << "TRUE" << true;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("yes") << "yes" << false;
        // A null QString stands for an attribute that is absent; the test turns it into an invalid
        // QVariant.
        QTest::newRow("missing") << QString() << false;
    }
    void blackCalibration()
    {
        QFETCH(QString, value);
        QFETCH(bool, calibrated);
        // isNull() tells the "missing" row from a row with text. The other rows pass their text on
        // unchanged, so the wrapper's handling of upper and lower case is what gets tested.
        handHeld->setAttribute("IsBlackCalibrated", value.isNull() ? QVariant() : QVariant(value));
        settle();
        QCOMPARE(wrapper->isBlackCalibrated(0), calibrated);
    }

    void unhandledDeviceCode()
    {
        const QString line = "DeviceSDKWrapper::getDevice(): device 4 not handled";
        const int before = mainLogText().count(line);
        QVERIFY(!wrapper->isAvailable(4));
        QVERIFY(!wrapper->isEnabled(4));
        QVERIFY(!wrapper->isConnected(4));
        QVERIFY(!wrapper->enable(4));
        QVERIFY(!wrapper->disable(4));
        QVERIFY(!wrapper->lock(4));
        QVERIFY(!wrapper->unlock(4));
        QCOMPARE(wrapper->calibrationStatus(4), 0);
        QVERIFY(!wrapper->setMode("SpotEmission", 4));
        QVERIFY(wrapper->currentMode(4).isEmpty());
        QVERIFY(wrapper->modes(4).isEmpty());
        // The eleven calls above each look the device up once and so log the line once. measure()
        // below is the twelfth and adds a line of its own as well.
        QCOMPARE(mainLogText().count(line), before + 11);

        const int measureLines = mainLogText().count("DeviceSDKWrapper::measure - Failed to get device Exiting... ");
        QVERIFY(!wrapper->measure(4));
        QCOMPARE(mainLogText().count(line), before + 12);
        QCOMPARE(mainLogText().count("DeviceSDKWrapper::measure - Failed to get device Exiting... "), measureLines + 1);

        // isBlackCalibrated() reports the missing device in the display log and not in the main
        // log, hence the other file.
        const int displayErrors = displayLogText().count("Got NULL for device reference.");
        QVERIFY(!wrapper->isBlackCalibrated(4));
        QCOMPARE(displayLogText().count("Got NULL for device reference."), displayErrors + 1);
    }

    void deviceGoneAway()
    {
        // The spy is made before unplugging so that it cannot miss the event, and it starts empty,
        // without the states recorded in earlier slots.
        QSignalSpy states(wrapper.get(), &DeviceSDKWrapper::sgDeviceState);
        world().unplug(handHeld);
        QVERIFY(waitFor([&] { return !states.isEmpty(); }));
        QCOMPARE(states.first().at(0).toInt(), 0);
    }
};

PALIMOR_TEST_MAIN(TestDeviceSDKWrapper)
#include "tst_DeviceSDKWrapper.moc"
