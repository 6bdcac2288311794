// The device centre's delivery rules, driven through the driver interface by a
// test backend: GUI-thread callbacks in registration order (observers of all
// devices first), re-entrant delivery, present devices told to new observers,
// change flags during delivery, receipts, unsolicited responses, removal and
// time-outs.

#include "DeviceProbe.h"
#include "TestEnvironment.h"

#include "QuorvaneDevice/DeviceDriver.h"

#include <QTemporaryFile>
#include <QThread>
#include <QTimer>

#include <stdexcept>
#include <thread>

namespace {

// Null until the centre starts TestBackend, whose start stores it here. From then on the tests
// play the driver side through this pointer: they attach and detach devices, post responses and
// state changes, and then pump the centre to see what the client side hears.
quvdev::DriverHost* host = nullptr;

class TestBackend : public quvdev::DriverBackend
{
public:
    // The settings object is ignored, and no device is attached here, so the centre comes up
    // empty.
    void start(quvdev::DriverHost* driverHost, const QJsonObject&) override { host = driverHost; }
    void stop() override {}
    // The test attaches the devices and ends the first enumeration itself.
    bool enumeratesAfterStart() const override { return true; }
};

// A device that does nothing by itself. Commands are recorded and stay unanswered until a test
// calls answer, so each test decides the order, the code, the delay or the silence of the replies.
class TestDriver : public quvdev::DeviceDriver
{
public:
    // The serial number is 42 for every driver made here, whatever its name, so it is the path
    // that tells two devices apart.
    TestDriver(const QString& name, const QString& path) : m_identity{name, QStringLiteral("42"), path}
    {
        // These starting values matter to the tests: they later switch the mode to SpotEmission
        // and the calibration status from 1 to 0, so both edits are real differences and raise
        // change flags.
        state.mode = QStringLiteral("SpotReflectance");
        state.modes = QStringList{QStringLiteral("SpotReflectance"), QStringLiteral("SpotEmission")};
        state.calibrationStatus = 1;
        // The three attributes cover three kinds of value: a dictionary holding a number, a text
        // that looks like a number, and a plain number. attributesHaveTheirKinds reads them back
        // and expects the kinds to survive.
        state.attributes.insert(QStringLiteral("Features"), QVariantMap{{QStringLiteral("HasUVLed"), 1}});
        state.attributes.insert(QStringLiteral("IlluminationMode"), QStringLiteral("1"));
        state.attributes.insert(QStringLiteral("ProductType"), 1);
    }
    quvdev::DeviceIdentity identity() const override { return m_identity; }
    quvdev::DeviceState currentState() const override { return state; }
    void submitCommand(const quvdev::DriverCommand& command) override { commands.append(command); }

    // The response carries a copy of the whole command, including its receipt, and that is how the
    // centre can match it to the command sent. With final left true the command is finished by
    // this response; with false it stays open for more. The response is only queued here, and
    // clients hear of it in a later run-loop turn.
    void answer(const quvdev::DriverCommand& command, int code = 0, bool final = true)
    {
        quvdev::DriverResponse response;
        response.command = command;
        response.code = code;
        response.final = final;
        host->postResponse(this, response);
    }
    // Works out the change flags by comparing the state before and after the edit, so a test
    // describes the edit and never the flags. For example, setting the mode and the calibration
    // status in one edit posts one event with both flags.
    void change(const std::function<void(quvdev::DeviceState&)>& edit)
    {
        // The copy has to be taken before the edit, because the edit works on state in place and
        // there would be nothing left to compare with.
        const quvdev::DeviceState previous = state;
        edit(state);
        host->postStateChange(this, state, state.changesFrom(previous));
    }

    // The driver's own view, which runs ahead of the clients: after change it already holds the
    // new values, while clients still read the old ones until the event is delivered.
    quvdev::DeviceState state;
    // Commands in the order they were submitted, so index 0 is the first one sent in the current
    // test. Each test gets a new driver and therefore an empty list.
    QVector<quvdev::DriverCommand> commands;

private:
    quvdev::DeviceIdentity m_identity;
};

// Records which observer heard what, in order.
QStringList calls;

// The context is a pointer to a QString owned by the test, so that string must outlive the
// registration. An entry reads like "named1:3", the name followed by the event kind.
void namedObserver(void* context, QuvDeviceRef, unsigned kind)
{
    calls << QStringLiteral("%1:%2").arg(*static_cast<QString*>(context)).arg(kind);
}

// Records, per added device, whether the first enumeration was over then.
void enumerationObserver(void* context, QuvDeviceRef, unsigned kind)
{
    // Other kinds leave no entry, so one attached device gives exactly one value in the vector.
    if (kind == QuvDeviceEventAdded)
        static_cast<QVector<int>*>(context)->append(QuvDeviceCenterIsEnumerationFinished(DeviceProbe::center()));
}

// Runs turns until one reports that it delivered nothing. A single turn is not enough in general,
// since events queued by a callback during a turn wait for the next one.
void pump()
{
    while (QuvDeviceCenterRunLoopOnce(DeviceProbe::center()) > 0) {
    }
}

}

class tst_DeviceCenter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Has to stay the first test. Qt Test runs the slots in the order of declaration, and this one
    // needs the first enumeration still open, which it then ends for the centre shared by all the
    // tests.
    void enumerationEndsAfterTheDevicesAttachedBeforeIt();
    void newObserversHearOfPresentDevicesOnlyOnce();
    void observersOfAllDevicesComeFirstThenRegistrationOrder();
    void changeFlagsAndStateDuringDelivery();
    void attributesHaveTheirKinds();
    void deliveryIsReentrant();
    void unregisteringInsideACallbackStopsDelivery();
    void runLoopTurnDeliversOnlyWhatWasQueued();
    void selfReschedulingTaskLeavesTheLoopFree();
    void callbacksArriveOnTheGuiThreadFromTheEventLoop();
    void receiptsMatchCommandsToResponses();
    void unsolicitedResponsesHaveFreshReceipts();
    void convenienceSendersReturnOwnedReceipts();
    void removedDevicesLeaveTheCentre();
    void silentCommandsTimeOut();
    void partialResponsesKeepACommandAlive();
    void exceptionsInCallbacksDoNotStopOthers();

private:
    // The Widget device present at the start of each test. It is null after a test that has
    // removed the device itself.
    std::unique_ptr<TestDriver> m_driver;
    // A member rather than a local, because QTemporaryFile deletes its file when it is destroyed.
    QTemporaryFile m_settings;
};

void tst_DeviceCenter::initTestCase()
{
    QVERIFY(m_settings.open());
    m_settings.write(R"({"backend": "test", "logLevel": 0})");
    // Writes are buffered, so without the flush another reader of the file could find it empty.
    m_settings.flush();
    // The settings path and the backend factory must both be in place before the centre is first
    // asked for below, since it looks up the backend named "test" when it starts.
    qputenv("QUV_DEVICE_CONFIG", QFile::encodeName(m_settings.fileName()));
    quvdev::registerDriverBackend(QStringLiteral("test"), [] { return std::make_unique<TestBackend>(); });
    QVERIFY(DeviceProbe::center());
    QVERIFY2(host, "the centre starts the configured backend");
    QCOMPARE(QuvDeviceCenterIsEnumerationFinished(DeviceProbe::center()), 0);
}

void tst_DeviceCenter::init()
{
    calls.clear();
    // Puts back a long time-out after the tests that shorten it to 150 or 300, so that a slow run
    // does not add time-out responses to the counts other tests compare.
    host->setCommandTimeout(30000);
    m_driver = std::make_unique<TestDriver>(QStringLiteral("Widget"), QStringLiteral("test:widget/42"));
    host->attachDevice(m_driver.get());
    // Delivers the arrival of the Widget before the test body runs. A probe made later therefore
    // hears of it as a device already present, which is why event counts in the tests start from
    // one.
    pump();
}

void tst_DeviceCenter::cleanup()
{
    // The host was given a bare pointer, so the device is detached before the driver is destroyed.
    // removedDevicesLeaveTheCentre has already done both, hence the check.
    if (m_driver)
        host->detachDevice(m_driver.get());
    // Empties the queue, so that no event of this test is delivered in the next one.
    pump();
    m_driver.reset();
}

// A backend that attaches its devices after start ends the first enumeration
// itself; clients hear that it is over after the devices attached before.
void tst_DeviceCenter::enumerationEndsAfterTheDevicesAttachedBeforeIt()
{
    QCOMPARE(QuvDeviceCenterIsEnumerationFinished(DeviceProbe::center()), 0);
    QVector<int> finishedWhenAdded;
    QuvTypeRef gadget = DeviceProbe::text("Gadget");
    // The observer is limited to "Gadget", so the Widget attached in init does not add an entry to
    // the vector.
    QuvDeviceCenterRegisterDeviceObserver(DeviceProbe::center(), &finishedWhenAdded, gadget, enumerationObserver);
    TestDriver late(QStringLiteral("Gadget"), QStringLiteral("test:gadget/7"));
    host->attachDevice(&late);
    host->finishEnumeration();
    // The end of the enumeration is queued behind the arrival of the Gadget. It has been requested
    // but not yet delivered, so the centre still answers 0.
    QCOMPARE(QuvDeviceCenterIsEnumerationFinished(DeviceProbe::center()), 0);
    pump();
    // The single 0 was recorded inside the callback: a client told of the Gadget could still see
    // that the enumeration was going on.
    QCOMPARE(finishedWhenAdded, QVector<int>{0});
    QCOMPARE(QuvDeviceCenterIsEnumerationFinished(DeviceProbe::center()), 1);
    QCOMPARE(QuvDeviceCenterIsEnumerationFinished(nullptr), 0);
    // The driver is a local object, so it has to leave the centre before this function returns.
    host->detachDevice(&late);
    pump();
    QuvDeviceCenterUnregisterDeviceObserver(DeviceProbe::center(), &finishedWhenAdded, gadget);
}

void tst_DeviceCenter::newObserversHearOfPresentDevicesOnlyOnce()
{
    DeviceProbe first(QStringLiteral("Widget"));
    pump();
    QCOMPARE(first.events.size(), 1);
    QCOMPARE(first.events[0].kind, unsigned(QuvDeviceEventAdded));
    QVERIFY(first.events[0].connected);

    DeviceProbe second(QStringLiteral("Widget"));
    DeviceProbe other(QStringLiteral("Gadget"));
    pump();
    QCOMPARE(second.events.size(), 1);
    // The arrival told to the second probe is not repeated to the first, which keeps its count of
    // one.
    QCOMPARE(first.events.size(), 1);
    QCOMPARE(other.events.size(), 0);
}

void tst_DeviceCenter::observersOfAllDevicesComeFirstThenRegistrationOrder()
{
    QString named1 = QStringLiteral("named1");
    QString all = QStringLiteral("all");
    QString named2 = QStringLiteral("named2");
    QuvTypeRef widget = DeviceProbe::text("Widget");
    QuvDeviceCenterRegisterDeviceObserver(DeviceProbe::center(), &named1, widget, namedObserver);
    // A null name asks for all devices. It is registered between the two named observers on
    // purpose, so that its first place in the result cannot come from registration order.
    QuvDeviceCenterRegisterDeviceObserver(DeviceProbe::center(), &all, nullptr, namedObserver);
    QuvDeviceCenterRegisterDeviceObserver(DeviceProbe::center(), &named2, widget, namedObserver);
    pump();
    // Drops the entries about the device already present, so that the comparison sees the change
    // alone.
    calls.clear();
    m_driver->change([](quvdev::DeviceState& s) { s.mode = QStringLiteral("SpotEmission"); });
    pump();
    QCOMPARE(calls, (QStringList{"all:3", "named1:3", "named2:3"}));
    QuvDeviceCenterUnregisterDeviceObserver(DeviceProbe::center(), &named1, widget);
    QuvDeviceCenterUnregisterDeviceObserver(DeviceProbe::center(), &all, nullptr);
    QuvDeviceCenterUnregisterDeviceObserver(DeviceProbe::center(), &named2, widget);
}

void tst_DeviceCenter::changeFlagsAndStateDuringDelivery()
{
    DeviceProbe probe(QStringLiteral("Widget"));
    pump();
    QString modeSeen;
    probe.onDeviceEvent = [&](const DeviceProbe::DeviceEvent&) {
        modeSeen = DeviceProbe::textOf(QuvDeviceGetMode(probe.device(QStringLiteral("Widget"))));
    };
    m_driver->change([](quvdev::DeviceState& s) {
        s.mode = QStringLiteral("SpotEmission");
        s.calibrationStatus = 0;
    });
    // Nothing has been pumped yet, so clients still read the old mode although the driver's state
    // has moved on. State and event reach them together.
    QCOMPARE(DeviceProbe::textOf(QuvDeviceGetMode(probe.device(QStringLiteral("Widget")))), QStringLiteral("SpotReflectance"));
    pump();
    QCOMPARE(probe.events.last().kind, unsigned(QuvDeviceEventChanged));
    QCOMPARE(probe.events.last().changes, QuvDeviceChangeFlags(QuvDeviceChangeMode | QuvDeviceChangeCalibrationStatus));
    QCOMPARE(modeSeen, QStringLiteral("SpotEmission"));
    QuvDeviceRef device = probe.device(QStringLiteral("Widget"));
    // The flags belong to the delivery. Once it is over the device reports no changes, while the
    // new values remain.
    QCOMPARE(QuvDeviceGetChanges(device), QuvDeviceChangeFlags(0));
    QCOMPARE(QuvDeviceGetCalibrationStatus(device), QuvCalibrationStatus(0));
}

void tst_DeviceCenter::attributesHaveTheirKinds()
{
    QuvDeviceRef device = DeviceProbe().device(QStringLiteral("Widget"));
    QuvTypeRef features = QuvDeviceGetAttributeForKey(device, DeviceProbe::text("Features"));
    QCOMPARE(QuvGetTypeID(features), QuvDictionaryGetTypeID());
    QuvTypeRef uv = QuvDictionaryGetObjectForKey(features, DeviceProbe::text("HasUVLed"));
    QCOMPARE(QuvGetTypeID(uv), QuvNumberGetTypeID());
    QCOMPARE(QuvNumberGetBoolean(uv), 1);
    QCOMPARE(QuvGetTypeID(QuvDeviceGetAttributeForKey(device, DeviceProbe::text("IlluminationMode"))), QuvStringGetTypeID());
    // Numbers are also readable as text; dictionaries are not.
    QCOMPARE(DeviceProbe::textOf(QuvDeviceGetAttribute(device, DeviceProbe::text("ProductType"))), QStringLiteral("1"));
    // The same key gave a dictionary through QuvDeviceGetAttributeForKey above. The text and array
    // getters return null for a value of another kind instead of converting it, and a key that
    // does not exist gives null as well.
    QCOMPARE(QuvDeviceGetAttribute(device, DeviceProbe::text("Features")), nullptr);
    QCOMPARE(QuvDeviceGetAttributeForKeyAsArray(device, DeviceProbe::text("Features")), nullptr);
    QCOMPARE(QuvDeviceGetAttributeForKey(device, DeviceProbe::text("Missing")), nullptr);
    QCOMPARE(QuvArrayGetCount(QuvDeviceGetModes(device)), QuvIndex(2));
    QCOMPARE(DeviceProbe::textOf(QuvDeviceGetSerialNumber(device)), QStringLiteral("42"));
}

void tst_DeviceCenter::deliveryIsReentrant()
{
    DeviceProbe probe(QStringLiteral("Widget"));
    pump();
    QStringList order;
    bool nested = false;
    probe.onDeviceEvent = [&](const DeviceProbe::DeviceEvent& event) {
        order << QStringLiteral("start %1").arg(event.changes);
        // Pumps in the first callback only; the nested one runs straight through to its end.
        if (!nested) {
            nested = true;
            // A listener that pumps the run loop (or opens a modal box) inside a callback.
            QuvDeviceCenterRunLoopOnce(DeviceProbe::center());
        }
        order << QStringLiteral("end %1").arg(event.changes);
    };
    m_driver->change([](quvdev::DeviceState& s) { s.mode = QStringLiteral("SpotEmission"); });
    m_driver->change([](quvdev::DeviceState& s) { s.calibrationStatus = 0; });
    pump();
    // The mode change has flag 4 and the calibration change flag 1. Both were queued before the
    // pump, and the turn started inside the first callback delivers the second event, so 1 starts
    // and ends between the start and end of 4.
    QCOMPARE(order, (QStringList{"start 4", "start 1", "end 1", "end 4"}));
}

void tst_DeviceCenter::unregisteringInsideACallbackStopsDelivery()
{
    DeviceProbe first(QStringLiteral("Widget"));
    auto second = std::make_unique<DeviceProbe>(QStringLiteral("Widget"));
    pump();
    // Set after the pump, so the arrival event does not trigger it. The first probe was registered
    // first and is called first; it destroys the second probe while the same event is still being
    // handed out, and the centre must then not call the destroyed one.
    first.onDeviceEvent = [&](const DeviceProbe::DeviceEvent&) { second.reset(); };
    m_driver->change([](quvdev::DeviceState& s) { s.mode = QStringLiteral("SpotEmission"); });
    pump();
    // One arrival and one change: the first probe's own delivery is not disturbed.
    QCOMPARE(first.events.size(), 2);
    QVERIFY(!second);
}

void tst_DeviceCenter::runLoopTurnDeliversOnlyWhatWasQueued()
{
    DeviceProbe probe(QStringLiteral("Widget"));
    pump();
    probe.onDeviceEvent = [&](const DeviceProbe::DeviceEvent& event) {
        // The follow-up change has the calibration flag instead, so it does not match here and the
        // chain ends after one step.
        if (event.changes == QuvDeviceChangeMode)
            m_driver->change([](quvdev::DeviceState& s) { s.calibrationStatus = 0; });
    };
    m_driver->change([](quvdev::DeviceState& s) { s.mode = QStringLiteral("SpotEmission"); });
    // The first turn delivers the mode change and returns 1. The calibration change queued by its
    // callback stays for the second turn, so the probe counts 2 events and then 3, the arrival
    // included.
    QCOMPARE(QuvDeviceCenterRunLoopOnce(DeviceProbe::center()), 1);
    QCOMPARE(probe.events.size(), 2);
    QCOMPARE(QuvDeviceCenterRunLoopOnce(DeviceProbe::center()), 1);
    QCOMPARE(probe.events.size(), 3);
}

// A task that schedules itself again with no delay (an instrument polling with
// time scaled to zero) does not keep the event loop out.
void tst_DeviceCenter::selfReschedulingTaskLeavesTheLoopFree()
{
    int runs = 0;
    bool stop = false;
    // The task refers to itself and to the local variables by reference, so no run may be left
    // pending when this function returns.
    std::function<void()> poll = [&] {
        ++runs;
        if (!stop)
            host->scheduleTask(0, poll);
    };
    host->scheduleTask(0, poll);
    bool timerFired = false;
    QTimer::singleShot(0, [&] { timerFired = true; });
    // Waits in the Qt event loop for both signs at once: a zero timer that got its turn, and a
    // task that ran at least twice. A centre that kept running due tasks until none were left
    // would never let the timer fire.
    QTRY_VERIFY_WITH_TIMEOUT(timerFired && runs >= 2, 5000);

    // The last run schedules nothing more.
    stop = true;
    // Runs the task still queued from before stop was set. The next turn must then leave the count
    // as it is, which shows that nothing was scheduled again.
    QuvDeviceCenterRunLoopOnce(DeviceProbe::center());
    const int finished = runs;
    QuvDeviceCenterRunLoopOnce(DeviceProbe::center());
    QCOMPARE(runs, finished);
}

void tst_DeviceCenter::callbacksArriveOnTheGuiThreadFromTheEventLoop()
{
    DeviceProbe probe(QStringLiteral("Widget"));
    QThread* callbackThread = nullptr;
    probe.onResponse = [&](QuvTypeRef) { callbackThread = QThread::currentThread(); };
    QuvRelease(probe.send(probe.device(QStringLiteral("Widget")), QStringLiteral("Measure")));
    // The command reaches the driver during the send itself, with no pump in between.
    QCOMPARE(m_driver->commands.size(), 1);
    const quvdev::DriverCommand command = m_driver->commands.first();
    std::thread worker([&] { m_driver->answer(command); });
    // After the join the response has been posted, so the wait below depends on delivery alone.
    worker.join();
    // No run-loop pump: the Qt event loop alone delivers.
    QTRY_VERIFY(callbackThread != nullptr);
    QCOMPARE(callbackThread, QThread::currentThread());
}

void tst_DeviceCenter::receiptsMatchCommandsToResponses()
{
    DeviceProbe probe(QStringLiteral("Widget"));
    QuvDeviceRef device = probe.device(QStringLiteral("Widget"));
    QuvTypeRef command = QuvDeviceCommandCreate(kQuvDeviceCommandMeasure);
    // Retained because the same command object is sent again below and gets a new receipt, while
    // this one is still needed for the comparisons.
    QuvTypeRef receipt = QuvRetain(QuvDeviceSendCommand(device, command));
    QVERIFY(receipt);
    QCOMPARE(QuvDeviceCommandGetReceipt(command), receipt);
    QCOMPARE(DeviceProbe::textOf(QuvDeviceCommandGetDevicePath(command)), QStringLiteral("test:widget/42"));
    QuvTypeRef second = QuvRetain(QuvDeviceSendCommand(device, command));
    QVERIFY(!QuvEqual(receipt, second));

    QCOMPARE(m_driver->commands.size(), 2);
    // Answered in reverse order and with different codes, 0 for the second command and 6 for the
    // first, so matching by order of sending would fail.
    m_driver->answer(m_driver->commands[1], 0);
    m_driver->answer(m_driver->commands[0], 6);
    pump();
    QCOMPARE(probe.responses.size(), 2);
    QVERIFY(QuvEqual(probe.responses[0].receipt, second));
    QVERIFY(QuvEqual(probe.responses[1].receipt, receipt));
    QCOMPARE(probe.responses[1].code, 6);
    QCOMPARE(probe.responses[1].path, QStringLiteral("test:widget/42"));
    QCOMPARE(DeviceProbe::textOf(QuvDeviceCommandResponseGetSourceDeviceName(probe.responses[1].response)), QStringLiteral("Widget"));
    QuvTypeRef empty = QuvReceiptCreate(DeviceProbe::text(""));
    QVERIFY(!QuvEqual(empty, receipt) && !QuvEqual(empty, second));
    QuvRelease(empty);
    QuvRelease(receipt);
    QuvRelease(second);
    QuvRelease(command);
}

void tst_DeviceCenter::unsolicitedResponsesHaveFreshReceipts()
{
    DeviceProbe probe(QStringLiteral("Widget"));
    QuvTypeRef sent = probe.send(probe.device(QStringLiteral("Widget")), QStringLiteral("Measure"));
    // No receipt is set, which marks the response as one that nobody asked for, such as a press of
    // the button on the device.
    quvdev::DriverResponse button;
    button.command.name = QStringLiteral("BeginMeasure");
    button.command.setArgument(QStringLiteral("source"), QStringLiteral("hardware"));
    host->postResponse(m_driver.get(), button);
    // The same object is posted twice, yet each delivery must carry a receipt of its own,
    // different also from that of the Measure command still open.
    host->postResponse(m_driver.get(), button);
    pump();
    QCOMPARE(probe.responses.size(), 2);
    QCOMPARE(probe.responses[0].source, QStringLiteral("hardware"));
    QVERIFY(!QuvEqual(probe.responses[0].receipt, sent));
    QVERIFY(!QuvEqual(probe.responses[0].receipt, probe.responses[1].receipt));
    QuvRelease(sent);
}

void tst_DeviceCenter::convenienceSendersReturnOwnedReceipts()
{
    DeviceProbe probe(QStringLiteral("Widget"));
    QuvDeviceRef device = probe.device(QStringLiteral("Widget"));
    QuvTypeRef mode = QuvStringCreateWithCString("SpotEmission");
    QList<QuvTypeRef> receipts{QuvDeviceSendEnableCommand(device, 1), QuvDeviceSendEnableCommand(device, 0),
                               QuvDeviceSendMeasureCommand(device), QuvDeviceSendLockCommand(device),
                               QuvDeviceSendUnlockCommand(device), QuvDeviceSendSetModeCommand(device, mode)};
    // The driver's command holds its argument as a QString, so the mode can be released before the
    // argument is compared below.
    QuvRelease(mode);
    QStringList names;
    for (const quvdev::DriverCommand& c : m_driver->commands)
        names << c.name;
    QCOMPARE(names, (QStringList{"Enable", "Disable", "Measure", "Lock", "Unlock", "SetMode"}));
    QCOMPARE(m_driver->commands.last().argument(QStringLiteral("Mode")), QStringLiteral("SpotEmission"));
    for (QuvTypeRef receipt : receipts) {
        QVERIFY(receipt);
        QuvRelease(receipt);  // the caller's reference
    }
}

void tst_DeviceCenter::removedDevicesLeaveTheCentre()
{
    DeviceProbe probe(QStringLiteral("Widget"));
    pump();
    // Both flags start as true, so the test also fails if the removal event never arrives.
    bool connectedDuringRemoval = true;
    bool listedDuringRemoval = true;
    probe.onDeviceEvent = [&](const DeviceProbe::DeviceEvent& event) {
        if (event.kind != QuvDeviceEventRemoved)
            return;
        connectedDuringRemoval = event.connected;
        // The copy belongs to the caller, and is released below.
        QuvTypeRef devices = QuvDeviceCenterCopyDevicesWithName(DeviceProbe::center(), DeviceProbe::text("Widget"));
        listedDuringRemoval = QuvArrayGetCount(devices) > 0;
        QuvRelease(devices);
    };
    // The extra reference keeps the device object usable after the centre has dropped it, so that
    // a command can still be sent to it further down.
    QuvDeviceRef device = QuvRetain(probe.device(QStringLiteral("Widget")));
    QVERIFY(QuvDeviceCenterGetDeviceByPath(DeviceProbe::center(), DeviceProbe::text("test:widget/42")));
    host->detachDevice(m_driver.get());
    // The driver is destroyed before the removal is delivered, so the delivery has to manage
    // without it.
    m_driver.reset();
    pump();
    QCOMPARE(probe.events.last().kind, unsigned(QuvDeviceEventRemoved));
    QVERIFY(!connectedDuringRemoval);
    QVERIFY(!listedDuringRemoval);
    QCOMPARE(QuvDeviceCenterGetDeviceByPath(DeviceProbe::center(), DeviceProbe::text("test:widget/42")), nullptr);
    // A command to a device that is gone is answered "not connected".
    QuvRelease(probe.send(device, QStringLiteral("Measure")));
    pump();
    QCOMPARE(probe.responses.last().code, int(QuvDeviceErrorNotConnected));
    QuvRelease(device);
}

void tst_DeviceCenter::silentCommandsTimeOut()
{
    host->setCommandTimeout(150);
    DeviceProbe probe(QStringLiteral("Widget"));
    QuvTypeRef answered = probe.send(probe.device(QStringLiteral("Widget")), QStringLiteral("SetMode"));
    QuvTypeRef silent = probe.send(probe.device(QStringLiteral("Widget")), QStringLiteral("Measure"));
    m_driver->answer(m_driver->commands[0]);
    // The answer to SetMode comes first and the time-out of Measure second, so index 1 below is
    // the silent command.
    QVERIFY(probe.waitFor([&] { return probe.responses.size() == 2; }, 3000));
    QCOMPARE(probe.responses[1].code, int(QuvDeviceErrorCommandTimedOut));
    QVERIFY(QuvEqual(probe.responses[1].receipt, silent));
    // Waits twice the time-out, to show that the answered command does not time out as well and
    // that the silent one is reported once.
    QTest::qWait(300);
    pump();
    QCOMPARE(probe.responses.size(), 2);
    // Its answer after the time-out is dropped: the client would take it for
    // the answer to the next command. A button press still comes through.
    m_driver->answer(m_driver->commands[1]);
    // SetMode has already had its final answer, so a second answer to it is dropped too. Of the
    // three responses posted here only the button press is delivered, which makes 3 in all.
    m_driver->answer(m_driver->commands[0]);
    quvdev::DriverResponse button;
    button.command.name = QStringLiteral("BeginMeasure");
    host->postResponse(m_driver.get(), button);
    pump();
    QCOMPARE(probe.responses.size(), 3);
    QCOMPARE(probe.responses[2].command, QStringLiteral("BeginMeasure"));
    QuvRelease(answered);
    QuvRelease(silent);
}

void tst_DeviceCenter::partialResponsesKeepACommandAlive()
{
    host->setCommandTimeout(300);
    DeviceProbe probe(QStringLiteral("Widget"));
    QuvRelease(probe.send(probe.device(QStringLiteral("Widget")), QStringLiteral("Measure")));
    const quvdev::DriverCommand rows = m_driver->commands[0];
    for (int row = 0; row < 3; ++row) {
        // Three waits of 150 add up to 450, more than the time-out of 300. The command survives
        // because each partial response starts its time again.
        QTest::qWait(150);
        m_driver->answer(rows, 0, false);
        pump();
    }
    // A scan cancelled after one row ends without a last response and without a time-out.
    QuvRelease(probe.send(probe.device(QStringLiteral("Widget")), QStringLiteral("Measure")));
    const quvdev::DriverCommand cancelled = m_driver->commands[1];
    m_driver->answer(cancelled, 0, false);
    // Closing the command by its receipt takes it off the time-out watch without sending the
    // client anything.
    host->closeCommand(m_driver.get(), cancelled.receipt);
    // Longer than the time-out of 300, so the first command, whose last row came before this wait,
    // now runs out of time.
    QTest::qWait(400);
    pump();
    // Three rows of the first command, one row of the cancelled one and one time-out. The receipt
    // compared below shows that the time-out belongs to the first command.
    QCOMPARE(probe.responses.size(), 5);
    QCOMPARE(probe.responses[4].code, int(QuvDeviceErrorCommandTimedOut));
    QVERIFY(probe.responses[4].receipt && QuvEqual(probe.responses[4].receipt, probe.responses[0].receipt));
}

void tst_DeviceCenter::exceptionsInCallbacksDoNotStopOthers()
{
    DeviceProbe failing(QStringLiteral("Widget"));
    DeviceProbe other(QStringLiteral("Widget"));
    pump();
    // The failing probe is registered first, so its exception is thrown before the other probe has
    // had the change. The other must still reach 2 events, the arrival and the change.
    failing.onDeviceEvent = [](const DeviceProbe::DeviceEvent&) { throw std::runtime_error("observer failed"); };
    m_driver->change([](quvdev::DeviceState& s) { s.mode = QStringLiteral("SpotEmission"); });
    pump();
    QCOMPARE(other.events.size(), 2);
}

PALIMOR_TEST_MAIN(tst_DeviceCenter)
#include "tst_DeviceCenter.moc"
