// The connection interface and the loopback, the controller core, the
// calibration hooks and measurement watch, brightness and contrast with
// verification, and the controller factory.

#include "CalibrationTestSupport.h"
#include "IMeasureObserver.h"
#include "LoopbackConnection.h"
#include "TarnelHubDisplayConnection.h"
#include "TarnelHubDisplayController.h"

#include "TestEnvironment.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace CalibrationTest;

namespace coretest {

// A connection with nothing but the base class's behaviour.
class PlainConnection : public DisplayConnection
{
public:
    using DisplayConnection::open;
    // Declaring this overload hides the base class's other open by C++ name lookup, so the using
    // declaration above is what lets connectionDelays call open with a serial number string.
    bool open(unsigned short, unsigned short&) override { return false; }
    bool close() override { return true; }
    bool read(unsigned char, std::vector<unsigned char>&, const QString&, bool) override { return false; }
    // This refuses every write, so the true that connectionDelays gets from writeLiteralWithDelay
    // is the base class's own answer and not a result passed up from here.
    bool writeLiteral(const std::vector<unsigned char>&, const QString&, bool) override { return false; }
    QString libraryPath() override { return QString(); }
    bool initLib(const std::wstring&) override { return true; }
    bool loaded() override { return true; }
};

// Stands in for whatever listens to a calibration run. Tests emit the thread's signals and read
// these counters straight after, so a connection made twice would show as a count of 2 and a lost
// one as 0.
class CountingObserver : public IMeasureObserver
{
public:
    void display() override { ++displays; }
    void measure() override { ++measures; }
    // Codes are kept in order of arrival, so a test checks both how many completions came and
    // which result code each carried.
    void complete(int code) override { completions << code; }
    int displays = 0;
    int measures = 0;
    QList<int> completions;
};

// Puts the shared calibration clock into a state where sleeps are recorded instead of waited for.
// The clock's settings are static, so the destructor has to undo them or later tests would run
// with them.
class ClockFixture
{
public:
    ClockFixture()
    {
        // With a scale of 1 the recorded sleeps equal the nominal delays: a Medium settle shows up
        // as 250. The scale of 0 used by the rest of the run would not allow that comparison.
        CalibrationClock::setTimeScale(1.0);
        // The lambda captures this, so a fixture must stay in place while it is installed; a
        // copied one would still record into the first object's list.
        CalibrationClock::setSleeper([this](int ms) { slept << ms; });
    }
    ~ClockFixture()
    {
        // The sleeper goes first because it points into this object, and slept is destroyed as
        // soon as this body ends.
        CalibrationClock::setSleeper({});
        // Zero is the value initTestCase sets for the whole run, so the next test finds the clock
        // as it expects it.
        CalibrationClock::setTimeScale(0.0);
    }
    QList<int> slept;
};

}

using namespace coretest;

// Qt Test runs the private slots in the order declared here, and a slot with a _data partner runs
// once per row of that table. The tests share static state, namely the clock scale, the sleeper
// and _fakeOpen, so a test that changes one of them sets it back before it ends.
class DisplayControllerCoreTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. A test that needs another scale, such as
    // watchTimesOutAndCancels, sets it itself and returns it to 0.
    void initTestCase() { CalibrationClock::setTimeScale(0.0); }
    void connectionDelays();
    void connectionFactoryAndFormats();
    void loopbackShowsCommands();
    void newController();
    void faultTolerantWrites();
    void connectionPlumbing();
    void stockAnswers();
    void serialNumbersAndPresets();
    void grids();
    void observerConnections();
    void startingOperations();
    void watchEnabledTwice();
    void watchTimesOutAndCancels();
    void watchIsRefreshed();
    void lutSizesAndProgress();
    void brightnessVerification_data();
    void brightnessVerification();
    void contrastVerification_data();
    void contrastVerification();
    void levelsWithoutAttemptsOrReadBack();
    void factoryTable_data();
    void factoryTable();
    void factoryRefusesOtherMakers();
};

// Checks the delay table that a connection inherits, then the base answers for operations a
// subclass may leave alone. PlainConnection adds no delay handling, so the values seen here are
// the base class's.
void DisplayControllerCoreTest::connectionDelays()
{
    LogRecorder log;
    ClockFixture clock;
    PlainConnection connection;
    QList<int> delays;
    // Casting the numbers 0 to 3 ties the test to the order of the enumerators as well as to their
    // values; reordering the enum would change the list compared below.
    for (int kind = 0; kind < 4; ++kind) {
        int ms = 0;
        QVERIFY(connection.commandDelay(ColorCalibrator::eDelayTime(kind), ms));
        delays << ms;
    }
    QCOMPARE(delays, (QList<int>{100, 250, 1000, 4000}));
    QCOMPARE(connection.retryCount(), 0ul);
    QVERIFY(connection.setCommandDelay(ColorCalibrator::Long, 2500));
    // A negative value is accepted and brings back the default. Long goes from 1000 to 2500 and
    // then, after -5, reads 1000 again.
    QVERIFY(connection.setCommandDelay(ColorCalibrator::Long, -5));
    int ms = 0;
    QVERIFY(connection.commandDelay(ColorCalibrator::Long, ms));
    QCOMPARE(ms, 1000);
    // The valid kinds are 0 to 3. One past either end is refused and logged with its number, and
    // no slot is written.
    QVERIFY(!connection.setCommandDelay(ColorCalibrator::eDelayTime(4), 10));
    QVERIFY(!connection.setCommandDelay(ColorCalibrator::eDelayTime(-1), 10));
    QVERIFY(log.contains(QStringLiteral("Setting delay 4 is not currently supported.")));
    QVERIFY(log.contains(QStringLiteral("Setting delay -1 is not currently supported.")));
    QVERIFY(!connection.commandDelay(ColorCalibrator::eDelayTime(5), ms));
    QVERIFY(log.contains(QStringLiteral("Reading delay 5 is not currently supported.")));
    // A refused read leaves the output argument alone, so ms still holds the 1000 from the last
    // good read.
    QCOMPARE(ms, 1000);
    connection.settleCommand(ColorCalibrator::eDelayTime(7));
    QVERIFY(log.contains(QStringLiteral("Unknown delay 7.")));
    connection.settleCommand(ColorCalibrator::Medium);
    // The list has a single entry, which shows that the unknown kind 7 before it was logged
    // without sleeping.
    QCOMPARE(clock.slept, QList<int>{250});
    QVERIFY(connection.writeLiteralWithDelay({0x6E, 0x51, 0x80, 0x3F}, QStringLiteral("x"), 100, true));
    QVERIFY(!connection.isOpen());
    QVERIFY(log.contains(QStringLiteral("Not Yet Implemented.")));
    QVERIFY(!connection.open(QStringLiteral("SERIAL")));
    QVERIFY(log.contains(QStringLiteral("open(serialNumber) Not Yet Implemented.")));
}

// Checks which makers the connection factory recognises and how the shared number formatters pad
// their output.
void DisplayControllerCoreTest::connectionFactoryAndFormats()
{
    LogRecorder log;
    QVERIFY(!DisplayConnection::factory(QStringLiteral("kqt TG1640")));
    QVERIFY(!DisplayConnection::factory(QStringLiteral("MKW NW6302R")));
    // Both calls gave no connection, yet nothing was logged, so these two maker prefixes are
    // recognised, the lower case one included. Only an unrecognised maker produces the log line
    // checked next.
    QVERIFY(log.lines.isEmpty());
    QVERIFY(!DisplayConnection::factory(QStringLiteral("Abc monitor")));
    QVERIFY(log.contains(QStringLiteral("Unknown display manufacturer 'Abc monitor'.")));
    QCOMPARE(DisplayConnection::hex2arg(5), QStringLiteral("0x05"));
    QCOMPARE(DisplayConnection::hex2arg(240), QStringLiteral("0xf0"));
    // Two digits are a minimum and not a limit: 5 is padded to 0x05, while 418 is 256 + 160 + 2
    // and takes three digits.
    QCOMPARE(DisplayConnection::hex2arg(418), QStringLiteral("0x1a2"));
    // The field is 8 characters wide with 4 decimals, so 1.5 becomes six characters behind two
    // spaces. The integer form below is 4 wide.
    QCOMPARE(DisplayController::f4arg(1.5), QStringLiteral("  1.5000"));
    QCOMPARE(DisplayController::i4arg(42), QStringLiteral("  42"));
}

// Checks that the loopback turns traffic into text for its observer. It needs an observer for
// that, and its writes and reads fail when there is none.
void DisplayControllerCoreTest::loopbackShowsCommands()
{
    LogRecorder log;
    LogRecorder shown;
    // Taken off the logger so that shown holds only what the loopback hands it. Otherwise ordinary
    // log lines would mix into the exact list compared below.
    Logger::getInstance()->detach(&shown);
    LoopbackConnection loopback(nullptr);
    QVERIFY(!loopback.writeLiteral({0x6E, 0x51, 0x81}, QString(), false));
    QVERIFY(log.contains(QStringLiteral("Loopback does not have an observer.")));
    QVERIFY(loopback.attach(&shown));
    QVERIFY(loopback.writeLiteral({0x6E, 0x51, 0x81}, QString(), false));
    QVERIFY(loopback.writeLiteral({0x05, 0xF0, 0x00, 0x2C}, QString(), false));
    // The last byte of a packet is shown as a checksum marker instead of its value, so a packet of
    // one byte leaves nothing but the marker.
    QVERIFY(loopback.writeLiteral({0x6E}, QString(), false));
    // The delayed form succeeds but shows nothing, which is why five transfers give only four
    // lines in the comparison below.
    QVERIFY(loopback.writeLiteralWithDelay({0x6E, 0x51}, QString(), 100, false));
    std::vector<unsigned char> data{1, 2, 3, 4};
    QVERIFY(loopback.read(0x6E, data, QString(), true));
    // A read fills in nothing. The buffer's size serves only as the byte count in the text, so the
    // caller's four values survive.
    QCOMPARE(data, (std::vector<unsigned char>{1, 2, 3, 4}));
    QCOMPARE(shown.lines, (QStringList{"0x6e 0x51 <cksum>", "0x5 0xf0 0x0 <cksum>", "<cksum>", "<read 4 bytes from display>"}));
    unsigned short opened = 77;
    QVERIFY(loopback.open(3, opened));
    // Opening succeeds without reporting an index, so the caller's 77 stays. The delay further
    // down is different: it is overwritten with 0.
    QCOMPARE(opened, (unsigned short)77);
    int delay = 5;
    QVERIFY(loopback.commandDelay(ColorCalibrator::ExtraLong, delay));
    QCOMPARE(delay, 0);
    // Detaching with null still removes the attached observer, as the failing read on the next
    // line shows.
    QVERIFY(loopback.detach(nullptr));
    QVERIFY(!loopback.read(0x6E, data, QString(), true));
}

// Pins the state of a controller that has been given nothing: no connection, no observer and no
// preset. Other tests rely on these defaults, for instance the 7 write attempts in
// faultTolerantWrites.
void DisplayControllerCoreTest::newController()
{
    BaseController controller;
    const QMap<QString, unsigned short> parameters = controller.parameters();
    // The size is checked as well as the nine values, so a parameter added to the defaults fails
    // here until this list is extended.
    QCOMPARE(parameters.size(), 9);
    QCOMPARE(parameters.value(QStringLiteral("datHostAddress")), (unsigned short)0x51);
    QCOMPARE(parameters.value(QStringLiteral("datMonitorAddress")), (unsigned short)0x6E);
    QCOMPARE(parameters.value(QStringLiteral("datPacketSizeBaseValue")), (unsigned short)0x80);
    QCOMPARE(parameters.value(QStringLiteral("datCommand0")), (unsigned short)0xF0);
    QCOMPARE(parameters.value(QStringLiteral("datCommand1")), (unsigned short)0xF1);
    QCOMPARE(parameters.value(QStringLiteral("datBrightness")), (unsigned short)0x10);
    QCOMPARE(parameters.value(QStringLiteral("datContrast")), (unsigned short)0x12);
    QCOMPARE(parameters.value(QStringLiteral("datVCPSet")), (unsigned short)0x03);
    QCOMPARE(parameters.value(QStringLiteral("datVCPGet")), (unsigned short)0x01);
    QVERIFY(controller.subOpcodes().isEmpty());
    QCOMPARE(int(controller.currentPreset()), -1);
    QCOMPARE(controller.writeAttempts(), 7);
    QCOMPARE(controller.contrastRatio(), -1.0);
    QVERIFY(controller.isContrastRatioNative());
    QVERIFY(controller.isEncodingEnabled());
    QVERIFY(controller.readCommandsEnabled());
    QVERIFY(controller.isUsingContrastAdjustment());
    QVERIFY(!controller.isConstantBrightness() && !controller.isDoingUniformity() && !controller.useUnifiedAPI());
    QVERIFY(!controller.supportsCalibrationTime() && !controller.shouldSetTargetBrightnessBeforeCal());
    QVERIFY(!controller.isColorStateOpen() && !controller.shouldSendAllUniformityValues() && !controller.delayedWrites());
    QVERIFY(controller.isLuminanceCalibrationEnabled());
    QCOMPARE(controller.minMatrixCoefficient(), 0.0);
    QCOMPARE(controller.contrastClippingThreshold(), 1500);
    // The return value is the previous setting and not a success flag. Encoding starts on, so
    // switching it off returns true, and switching it on again returns false.
    QVERIFY(controller.enableEncoding(false));
    QVERIFY(!controller.enableEncoding(true));
    // This is the unscaled interval. Enabling the watch replaces it with one scaled by the clock,
    // as watchTimesOutAndCancels checks.
    QCOMPARE(controller.monitorTimer()->interval(), 40000);
    QVERIFY(!controller.monitorTimer()->isActive());
}

// Checks the retry loop: it stops at the first accepted write, or fails once the allowed attempts
// are used up.
void DisplayControllerCoreTest::faultTolerantWrites()
{
    LogRecorder log;
    BaseController controller;
    auto* connection = new ScriptedConnection;
    controller.setDisplayConnection(connection);
    connection->acceptWrite = [](int, const std::vector<unsigned char>&) { return false; };
    QVERIFY(!controller.faultTolerantWrite({0x6E, 0x51, 0x80, 0x3F}, QStringLiteral("x"), false, true));
    QCOMPARE(connection->writeCount(), 7);
    // A retry line follows each refused write, the last one included, so 7 attempts log 7 lines
    // and not 6.
    QCOMPARE(log.count(QStringLiteral("DisplayController::faultTolerantWrite retry ----------------")), 7);
    QVERIFY(log.contains(QStringLiteral("DisplayController::faultTolerantWrite failed.")));
    connection->clear();
    controller.setWriteAttempts(0);
    QVERIFY(!controller.faultTolerantWrite({0x6E, 0x51, 0x80, 0x3F}, QStringLiteral("x"), false, true));
    // With 0 attempts the loop body does not run, so the call fails without touching the
    // connection.
    QCOMPARE(connection->writeCount(), 0);
    controller.setWriteAttempts(3);
    // Write numbers start at 1 again after clear. The first of three allowed writes is refused,
    // the second is accepted and the third is not made, hence the count of 2 below.
    connection->acceptWrite = [](int number, const std::vector<unsigned char>&) { return number == 2; };
    QVERIFY(controller.faultTolerantWrite({0x6E, 0x51, 0x80, 0x3F}, QStringLiteral("x"), true, false));
    QCOMPARE(connection->writeCount(), 2);
    // This call passes its two flags the other way round from the calls above, and the write goes
    // out with a delay of 100 ms.
    QCOMPARE(connection->transfers[0].delay, 100);
}

// Checks the calls that the controller forwards, first with no connection and then with a scripted
// one.
void DisplayControllerCoreTest::connectionPlumbing()
{
    LogRecorder log;
    BaseController controller;
    std::vector<unsigned short> indexes;
    QVERIFY(!controller.scan(indexes));
    // Scanning without a connection fails silently. That has to be checked before the calls below,
    // because those do log.
    QVERIFY(log.lines.isEmpty());
    int ms = 0;
    QVERIFY(!controller.isOpen());
    QVERIFY(!controller.close());
    QVERIFY(!controller.setCommandDelay(ColorCalibrator::Short, 5));
    QVERIFY(!controller.commandDelay(ColorCalibrator::Short, ms));
    QVERIFY(!controller.sendLiteral({1, 2}));
    // One line for each of the five calls above: isOpen, close, setCommandDelay, commandDelay and
    // sendLiteral. A further forwarded call placed before this check changes the count.
    QCOMPARE(log.count(QStringLiteral("No connection.")), 5);
    QVERIFY(!controller.attachLoopback(nullptr));

    auto* connection = new ScriptedConnection;
    QVERIFY(controller.setDisplayConnection(connection));
    QVERIFY(controller.setDisplayConnection(connection)); // the same one is kept
    QVERIFY(controller.sendLiteral({0x6E, 0x51, 0x80, 0x3F}));
    QCOMPARE(connection->transfers.back().name, QStringLiteral("sendLiteral"));
    QVERIFY(controller.setCommandDelay(ColorCalibrator::Medium, 800));
    QVERIFY(controller.commandDelay(ColorCalibrator::Medium, ms));
    // The value goes through the controller to the connection and back, so this covers both
    // directions.
    QCOMPARE(ms, 800);
    // Passing null returns false, so callers can't use this result to tell whether a connection
    // was removed.
    QVERIFY(!controller.setDisplayConnection(nullptr));
}

// Checks what the base controller answers when a display type doesn't override an operation. There
// are three kinds of answer: not applicable, not yet implemented, and plain success.
void DisplayControllerCoreTest::stockAnswers()
{
    LogRecorder log;
    BaseController controller;
    std::vector<double> matrix;
    unsigned short code = 0;
    unsigned char major = 0;
    unsigned char minor = 0;
    QVERIFY(!controller.sendFactoryReset());
    QVERIFY(!controller.setDestination(ColorCalibrator::Left));
    QVERIFY(!controller.firmwareVersion(major, minor));
    QVERIFY(!controller.testMatrixEncode(0.5, code));
    // The four calls above share this message. The two calls below use the other one, so moving an
    // operation from one group to the other changes both counts.
    QCOMPARE(log.count(QStringLiteral("This operation does not apply to the selected display.")), 4);
    QVERIFY(!controller.receiveColorMatrix(matrix));
    QVERIFY(!controller.sendFactoryScreen());
    QCOMPARE(log.count(QStringLiteral("Not Yet Implemented.")), 2);
    // The helper logs and returns false, which lets a caller return its result directly.
    QVERIFY(!controller.notImplemented(QStringLiteral("x.cpp:9"), QStringLiteral("testPreEncode")));
    QVERIFY(log.contains(QStringLiteral("ERROR x.cpp:9 : testPreEncode() not implemented.")));
    // These steps succeed by default, so a sequence that runs through them isn't stopped by a
    // display that has nothing to do there.
    QVERIFY(controller.isMultipleConnectionSupported() && controller.shutDown() && controller.finalizeCalibration());
    QVERIFY(controller.initializeUniformity() && controller.sendUniformity() && controller.setCalibrationFlag(false));
    QVERIFY(controller.sendRedPreLUT({}) && controller.sendBluePostLUT({}));
    QCOMPARE(controller.clockSpeedI2C(), 0);
    std::vector<unsigned short> values;
    QVERIFY(!controller.uniformityQuickScaling(values));
}

// Checks serial number matching against a partial number, and the way a preset is restored.
void DisplayControllerCoreTest::serialNumbersAndPresets()
{
    LogRecorder log;
    BaseController controller;
    controller.serialNumber = QStringLiteral("A1B2C3D4E5F6");
    QVERIFY(controller.matchSerialNumber(QStringLiteral("E5F6")));
    // Part of the number is enough, here the last four characters of A1B2C3D4E5F6, but the
    // comparison is case sensitive.
    QVERIFY(!controller.matchSerialNumber(QStringLiteral("e5f6")));
    QVERIFY(log.contains(QStringLiteral("Serial number 'E5F6', found 'A1B2C3D4E5F6'.")));
    controller.noMatchingSerialNumber(QStringLiteral("X"));
    QVERIFY(log.contains(QStringLiteral("Could not match display serial number 'X'.")));

    controller.setCurrentPreset(ColorCalibrator::Calibration1);
    QVERIFY(controller.restoreCurrentPreset());
    controller.setCurrentPreset(ColorCalibrator::Calibration3);
    QVERIFY(controller.restoreCurrentPreset());
    // Restoring sends a different preset first and then the wanted one. Calibration1 is 5 and goes
    // by way of 6, giving 6, 5; Calibration3 is 7 and goes by way of 5, giving 5, 7. The detour
    // ends on the wanted preset, so currentPreset is unchanged afterwards.
    QCOMPARE(controller.sentPresets, (QList<int>{6, 5, 5, 7}));
    QCOMPARE(int(controller.currentPreset()), 7);
}

// Checks the step from the logical grid to the device grid, which has twice as many cells plus
// one: 4 rows become 9 and 2 columns become 5.
void DisplayControllerCoreTest::grids()
{
    BaseController controller;
    controller.setGridRows(4);
    controller.setGridColumns(2);
    QCOMPARE(controller.deviceGridRows(), 9ul);
    QCOMPARE(controller.deviceGridColumns(), 5ul);
    // A position is the index divided by the device count less one, so the range runs from 0 to 1.
    // Index 3 gives 3/8 among 9 rows and 3/4 among 5 columns.
    QCOMPARE(controller.deviceRowPosition(3), 0.375f);
    QCOMPARE(controller.deviceColumnPosition(3), 0.75f);
}

// Checks that the controller connects the thread's signals to one observer at a time and that a
// new observer takes the place of the old one.
void DisplayControllerCoreTest::observerConnections()
{
    BaseController controller;
    CountingObserver first;
    CountingObserver second;
    QVERIFY(!controller.attach(nullptr));
    QVERIFY(!controller.detach(nullptr));
    QVERIFY(controller.attach(&first));
    // Attaching the same observer again must not connect it twice; the counts of 1 below would
    // otherwise be 2.
    QVERIFY(controller.attach(&first));
    emit controller.calibrationThread().sgDisplay();
    emit controller.calibrationThread().sgMeasure();
    emit controller.calibrationThread().sgComplete(1);
    QCOMPARE(first.displays, 1);
    QCOMPARE(first.measures, 1);
    QCOMPARE(first.completions, QList<int>{1});
    QVERIFY(controller.attach(&second));
    emit controller.calibrationThread().sgDisplay();
    emit controller.calibrationThread().sgComplete(5);
    // The first observer stays at 1 although display was signalled again, so attaching the second
    // one disconnected it.
    QCOMPARE(first.displays, 1);
    QCOMPARE(second.displays, 1);
    QCOMPARE(second.completions, QList<int>{5});
    IMeasureObserver* current = nullptr;
    QVERIFY(controller.observer(current));
    QCOMPARE(current, &second);
    QVERIFY(controller.detach(&first)); // the remembered one goes, whichever is named
    QVERIFY(!controller.observer(current));
    emit controller.calibrationThread().sgDisplay();
    QCOMPARE(second.displays, 1);
}

// Starts the four kinds of run in turn and reads from the thread which operation was requested.
void DisplayControllerCoreTest::startingOperations()
{
    BaseController controller;
    CalibrateThread& thread = controller.calibrationThread();
    // The runs need calibration state. Once discardState has removed it, startSendCalibration
    // refuses to start.
    QVERIFY(controller.stateSetColorSpace(ColorCalibrator::sRGB));
    QVERIFY(controller.start());
    // Waiting up to 5 s lets the run end before operation is read and before the next start uses
    // the same thread.
    QVERIFY(thread.wait(5000));
    QCOMPARE(int(thread.operation), 1);
    QVERIFY(controller.startLuminanceCalibration(120));
    QVERIFY(thread.wait(5000));
    QCOMPARE(int(thread.operation), 2);
    QCOMPARE(thread.targetLuminance, 120.0);
    QVERIFY(controller.contrastCalibration());
    QVERIFY(thread.wait(5000));
    QCOMPARE(int(thread.operation), 3);
    QVERIFY(controller.startSendCalibration());
    QVERIFY(thread.wait(5000));
    QCOMPARE(int(thread.operation), 4);
    controller.discardState();
    QVERIFY(!controller.startSendCalibration());
    QVERIFY(!controller.checkCanceled());
    // The four finished runs left no cancel flag behind; this call sets it, and checkCanceled then
    // reports it.
    thread.cancel(34);
    QVERIFY(controller.checkCanceled());
}

// Checks that switching the measurement watch on or off twice only logs a warning, and that the
// watch won't start without an observer.
void DisplayControllerCoreTest::watchEnabledTwice()
{
    LogRecorder log;
    BaseController controller;
    controller.onEnableMonitor(true);
    QVERIFY(log.contains(QStringLiteral("No measurement observer.")));
    QVERIFY(!controller.isMonitorEnabled());
    // The refused enable left the watch off, so this disable already counts as a repeated one.
    controller.onEnableMonitor(false);
    QVERIFY(log.contains(QStringLiteral("Warning: Monitor already disabled.")));
    CountingObserver observer;
    controller.attach(&observer);
    controller.onEnableMonitor(true);
    QVERIFY(log.contains(QStringLiteral("start monitor...")));
    QVERIFY(controller.monitorTimer()->isActive());
    const int timer = controller.monitorTimer()->timerId();
    controller.onEnableMonitor(true);
    QVERIFY(log.contains(QStringLiteral("Warning: Monitor already enabled.")));
    // A QTimer gets its id when it is started, so an unchanged id is the sign that the second
    // enable left the running timer, and the time already elapsed, alone.
    QCOMPARE(controller.monitorTimer()->timerId(), timer);
    QVERIFY(log.contains(QStringLiteral("DisplayController::onEnableMonitor(1)")));
    controller.onEnableMonitor(false);
    QVERIFY(log.contains(QStringLiteral("stop monitor.")));
    QVERIFY(!controller.monitorTimer()->isActive());
    QVERIFY(!controller.isMonitorEnabled());
}

// Checks that an expired watch switches itself off and cancels the run with code 34, and that its
// interval follows the clock scale.
void DisplayControllerCoreTest::watchTimesOutAndCancels()
{
    LogRecorder log;
    BaseController controller;
    CountingObserver observer;
    controller.attach(&observer);
    // Through the thread's signal, as a run switches it on.
    emit controller.calibrationThread().sgEnableMonitor(true);
    QVERIFY(controller.isMonitorEnabled());
    // Time scale 0: the watch still gives a measurement 5 s of wall time.
    QCOMPARE(controller.monitorTimer()->interval(), 5000);
    // Raises the timer's signal by hand to avoid a real wait of 5 s. The direct connection runs
    // the handler before the call returns, so the checks below see its effects.
    QVERIFY(QMetaObject::invokeMethod(controller.monitorTimer(), "timeout", Qt::DirectConnection));
    QVERIFY(log.contains(QStringLiteral("DisplayController::onMonitorTimeout() ****************************************")));
    QVERIFY(!controller.isMonitorEnabled());
    QVERIFY(!controller.monitorTimer()->isActive());
    QVERIFY(controller.calibrationThread().isCanceledFlagSet());
    QCOMPARE(controller.calibrationThread().currentResultCode(), 34);

    CalibrationClock::setTimeScale(0.5);
    BaseController scaled;
    scaled.attach(&observer);
    scaled.onEnableMonitor(true);
    // 40000 ms at a scale of 0.5 gives 20000. At a scale of 0 the product would be 0, and the 5000
    // checked above is used instead.
    QCOMPARE(scaled.monitorTimer()->interval(), 20000);
    CalibrationClock::setTimeScale(0.0);
}

// Checks that an observer's refresh signal restarts a running watch and has no effect on a stopped
// one.
void DisplayControllerCoreTest::watchIsRefreshed()
{
    LogRecorder log;
    BaseController controller;
    CountingObserver observer;
    controller.attach(&observer);
    // Qt's default coarse timers may be off by about 5 percent, or 250 ms on a 5 s interval, which
    // would swamp the 30 ms difference this test measures.
    controller.monitorTimer()->setTimerType(Qt::PreciseTimer);
    controller.onEnableMonitor(true);
    QTest::qWait(30);
    const int before = controller.monitorTimer()->remainingTime();
    emit observer.sgRefreshMonitor();
    QVERIFY(log.contains(QStringLiteral("DisplayController::onRefreshMonitor() >>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>")));
    // About 30 ms had run off before the refresh, so more remaining time than before means the
    // countdown began again.
    QVERIFY(controller.monitorTimer()->remainingTime() > before);
    controller.onEnableMonitor(false);
    // Disabling the watch logs a line of its own, which has to go before the empty log below can
    // prove that the refresh was ignored.
    log.clear();
    emit observer.sgRefreshMonitor();
    QVERIFY(log.lines.isEmpty());
}

void DisplayControllerCoreTest::lutSizesAndProgress()
{
    BaseController controller;
    QCOMPARE(controller.lutCount(DisplayController::InputLut), 1024u);
    QCOMPARE(controller.lutCount(DisplayController::OutputLut), 1024u);
    float fraction = 0.25f;
    QVERIFY(!controller.lutProgress(fraction));
    // There is no progress to report, so the call returns false and leaves the caller's fraction
    // as it was.
    QCOMPARE(fraction, 0.25f);
}

// Rows for sending a brightness and reading it back. The read-backs are used one per attempt, and
// -1 stands for a read that fails.
void DisplayControllerCoreTest::brightnessVerification_data()
{
    QTest::addColumn<double>("requested");
    QTest::addColumn<QList<int>>("readBacks");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QList<unsigned short>>("sent");
    // The fraction is cut off and not rounded, so 50.9 is sent as 50. The reading is then 0.9 away
    // from the request and passes; the next row is 1.5 away and fails.
    QTest::newRow("50.9 read as 50") << 50.9 << QList<int>{50} << 1 << true << QList<unsigned short>{50};
    QTest::newRow("50.5 read as 52") << 50.5 << QList<int>{52} << 1 << false << QList<unsigned short>{50};
    // The reading of 70 makes the controller send 80 again instead of only reading again, hence
    // two entries in the last column.
    QTest::newRow("retried") << 80.0 << QList<int>{70, 80} << 2 << true << QList<unsigned short>{80, 80};
    QTest::newRow("read fails") << 40.0 << QList<int>{-1} << 1 << false << QList<unsigned short>{40};
    // The reading equals the value sent, yet the result is false, because the reading is judged
    // against the requested -1.
    QTest::newRow("negative wraps") << -1.0 << QList<int>{65535} << 1 << false << QList<unsigned short>{65535};
}

void DisplayControllerCoreTest::brightnessVerification()
{
    QFETCH(double, requested);
    QFETCH(QList<int>, readBacks);
    QFETCH(int, attempts);
    QFETCH(bool, result);
    QFETCH(QList<unsigned short>, sent);
    LogRecorder log;
    BaseController controller;
    controller.setWriteAttempts(attempts);
    controller.readBacks.assign(readBacks.begin(), readBacks.end());
    QCOMPARE(controller.sendBrightnessAndVerify(requested), result);
    QCOMPARE(controller.sentBrightness, sent);
    // A retry line is expected only in rows that allow more than one attempt. A single failed
    // attempt ends without one.
    QCOMPARE(log.count(QStringLiteral("sendBrightnessAndVerify(%1) retry --------------").arg(requested)) > 0, attempts > 1);
}

// Rows for the contrast counterpart, with two attempts allowed in each. A reading one below the
// request is refused at 30 and at 25, while a reading of 25 is accepted for 20 at the first
// attempt.
void DisplayControllerCoreTest::contrastVerification_data()
{
    QTest::addColumn<double>("requested");
    QTest::addColumn<QList<int>>("readBacks");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("sends");
    QTest::newRow("30 read as 29, then 30") << 30.0 << QList<int>{29, 30} << true << 2;
    QTest::newRow("20 read as 25") << 20.0 << QList<int>{25} << true << 1;
    QTest::newRow("25 read as 24") << 25.0 << QList<int>{24, 24} << false << 2;
}

void DisplayControllerCoreTest::contrastVerification()
{
    QFETCH(double, requested);
    QFETCH(QList<int>, readBacks);
    QFETCH(bool, result);
    QFETCH(int, sends);
    LogRecorder log;
    BaseController controller;
    controller.setWriteAttempts(2);
    // The queue needs as many entries as the row makes attempts, since each attempt takes one from
    // the front.
    controller.readBacks.assign(readBacks.begin(), readBacks.end());
    QCOMPARE(controller.sendContrastAndVerify(requested), result);
    QCOMPARE(controller.sentContrast.size(), sends);
    if (sends > 1)
        QVERIFY(log.contains(QStringLiteral("sendContrastAndVerify(%1) retry --------------").arg(requested)));
    // The text holds the numbers of the one failing row, 25 and 24. A second failing row would
    // need its own text here.
    if (!result)
        QVERIFY(log.contains(QStringLiteral("sendContrastAndVerify(25) failed. expected 25, received 24.\n")));
}

// Checks the ways in which the level calls end early: no attempts allowed, read commands switched
// off, or contrast adjustment not supported.
void DisplayControllerCoreTest::levelsWithoutAttemptsOrReadBack()
{
    LogRecorder log;
    BaseController controller;
    controller.setWriteAttempts(0);
    double value = 33;
    QVERIFY(!controller.sendBrightnessAndVerify(50));
    QVERIFY(!controller.sendContrastAndVerify(50));
    QVERIFY(!controller.receiveBrightnessAndRetry(value));
    QVERIFY(!controller.receiveContrastAndRetry(value));
    // With 0 attempts nothing is sent or read, and the failed receives leave the caller's 33 in
    // place.
    QCOMPARE(value, 33.0);
    QVERIFY(controller.sentBrightness.isEmpty() && controller.sentContrast.isEmpty());

    controller.setWriteAttempts(1);
    // With read commands off, a send counts as successful without verification. The read-back
    // queue is empty at this point, so nothing was there to confirm 100 and 50.
    controller.enableReadCommands(false);
    QVERIFY(controller.sendMaxLuminance());
    QVERIFY(controller.sendFactoryDefaultLuminance());
    QCOMPARE(controller.sentBrightness, (QList<unsigned short>{100, 50}));
    QVERIFY(controller.readBacks.empty());

    controller.setUsingContrastAdjustment(false);
    QVERIFY(!controller.sendContrastAndVerify(50));
    QVERIFY(!controller.receiveContrastAndRetry(value));
    QVERIFY(log.contains(QStringLiteral("Error Setting Contrast - Contrast setting not supported by this display")));
    QVERIFY(log.contains(QStringLiteral("Error Receiving Contrast - Contrast setting not supported by this display")));
    // The refusal comes before any transfer, so no contrast value reached the display.
    QCOMPARE(controller.sentContrast.size(), 0);

    // With two attempts, the first receive uses both failures and logs two retry lines. The 77
    // stays queued, and the second receive gets it at its first attempt. Read commands are still
    // off, so that switch affects verification but not these direct receives.
    controller.readBacks = {-1, -1, 77};
    controller.setWriteAttempts(2);
    QVERIFY(!controller.receiveBrightnessAndRetry(value));
    QCOMPARE(log.count(QStringLiteral("receiveBrightnessAndRetry() retry --------------")), 2);
    QVERIFY(controller.receiveBrightnessAndRetry(value));
    QCOMPARE(value, 77.0);
}

// Rows tying a display identifier to its grid size and to its connection's sleep time in
// milliseconds. Small differences in spelling matter, so the similar names each have a row.
void DisplayControllerCoreTest::factoryTable_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("sleep");
    QTest::newRow("TG1530") << "KQT TG1530" << 18 << 32 << 2000;
    QTest::newRow("TG1640-4K") << "KQT TG1640-4K" << 35 << 62 << 1000;
    // The underscore form has the same grid as the hyphen form but sleeps for 2000 instead of
    // 1000.
    QTest::newRow("TG1640_4K") << "KQT TG1640_4K" << 35 << 62 << 2000;
    // With something after the 4K this is treated like the plain TG1640, with a grid of 24 by 42
    // and not 35 by 62.
    QTest::newRow("TG1640-4K B") << "KQT TG1640-4K B" << 24 << 42 << 1000;
    QTest::newRow("TG1640") << "KQT TG1640" << 24 << 42 << 1000;
    QTest::newRow("TG1750") << "KQT TG1750" << 35 << 62 << 2000;
    // The model is found without a space before it and with an extra character behind it.
    QTest::newRow("TG1660") << "KQTTG1660X" << 35 << 62 << 2000;
    QTest::newRow("TG1910") << "KQT TG1910" << 27 << 62 << 2000;
    QTest::newRow("lower case maker") << "kqt tg1910" << 27 << 62 << 2000;
    // A known maker with an unlisted model still gets a controller, with the 24 by 42 grid and a
    // sleep of 2000.
    QTest::newRow("other model") << "KQT XY2000" << 24 << 42 << 2000;
}

// Builds a controller for each identifier and checks its type, grid, connection and delays. No
// display is needed, because createController leaves the connection closed.
void DisplayControllerCoreTest::factoryTable()
{
    QFETCH(QString, identifier);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, sleep);
    std::unique_ptr<DisplayController> controller(DisplayController::createController(identifier));
    QVERIFY(controller);
    QVERIFY(dynamic_cast<TarnelHubDisplayController*>(controller.get()));
    QCOMPARE(int(controller->uniGridRows()), rows);
    QCOMPARE(int(controller->uniGridColumns()), columns);
    auto* connection = dynamic_cast<TarnelHubDisplayConnection*>(controller->activeConnection());
    QVERIFY(connection);
    QCOMPARE(connection->sleepTime(), sleep);
    QVERIFY(controller->shouldSendAllUniformityValues());
    QVERIFY(controller->supportsCalibrationTime());
    QVERIFY(!controller->delayedWrites());
    QVERIFY(!controller->isOpen());
    int ms = 0;
    QVERIFY(controller->commandDelay(ColorCalibrator::Short, ms));
    // This connection raises Short from the base class's 100 to 800, while ExtraLong below keeps
    // the base value of 4000.
    QCOMPARE(ms, 800);
    QVERIFY(controller->commandDelay(ColorCalibrator::ExtraLong, ms));
    QCOMPARE(ms, 4000);
}

// Checks that an unknown maker gives no controller, and that factory can return one that isn't
// open.
void DisplayControllerCoreTest::factoryRefusesOtherMakers()
{
    LogRecorder log;
    QVERIFY(!DisplayController::createController(QStringLiteral("MKW NW6302R")));
    QVERIFY(log.contains(QStringLiteral("Unknown display manufacturer 'MKW NW6302R'.")));
    // The flag is static and would carry over to other tests, so it is switched off again below.
    // While it is set, factory hands back a controller although isOpen still says false.
    DisplayController::_fakeOpen = true;
    int index = 3;
    std::unique_ptr<DisplayController> unopened(DisplayController::factory(QStringLiteral("KQT TG1530"), index));
    QVERIFY(unopened);
    QVERIFY(!unopened->isOpen());
    QVERIFY(!DisplayController::factory(QStringLiteral("HZW"), index));
    DisplayController::_fakeOpen = false;
    QVERIFY(log.contains(QStringLiteral("DisplayController::factory('KQT TG1530', index=3)")));
}

// The test class is declared in this source file, so the moc output for its Q_OBJECT has to be
// included here, after the declaration.
PALIMOR_TEST_GUILESS_MAIN(DisplayControllerCoreTest)
#include "tst_DisplayControllerCore.moc"
