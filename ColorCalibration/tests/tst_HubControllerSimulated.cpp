// The hub controller on the bridge library and the simulated USB hub with
// the edition monitor's scaler behind it: opening by serial number and index,
// commands seen as the monitor's state, LUT and matrix round trips, replies,
// retries, faults and the uniformity upload.

#include "CalibrationTestSupport.h"
#include "DynamicLibrary.h"
#include "TarnelHubDisplayController.h"
#include "Util.h"

#include "TestEnvironment.h"

#include "QuorvaneDevice/Simulator.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace CalibrationTest;

namespace simulatedtest {

// Names the display for the controller factory. The simulator is given the model without the
// leading "KQT ", so the two spellings must be kept apart when a test adds another model.
const QString Identifier = QStringLiteral("KQT TG1640-4K");

// The world is one shared object for the whole process, so monitors, rules and the time scale set
// by one test remain until reset() or an explicit change.
quvsim::World& world()
{
    return quvsim::World::instance();
}

// Malformed text gives an empty object, not an error, because fromJson then returns a null
// document. Callers therefore check that addRule returns a value above 0.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Returns null both when the world refuses the entry and when the plugged monitor is not an
// EditionMonitor, so each caller verifies the pointer before using it. The tests do not delete it.
quvsim::EditionMonitor* plug(const QString& model, const QString& serial, int highSpeed, int superSpeed)
{
    const QJsonObject entry{{QStringLiteral("model"), model},
                            {QStringLiteral("serial"), serial},
                            {QStringLiteral("topology"), QJsonObject{{QStringLiteral("highSpeed"), highSpeed},
                                                                     {QStringLiteral("superSpeed"), superSpeed}}}};
    QString error;
    auto* monitor = dynamic_cast<quvsim::EditionMonitor*>(world().plugMonitor(entry, &error));
    if (!monitor)
        qWarning("%s", qPrintable(error));
    return monitor;
}

// Samples the curve at 1024 points from 0 to 1 and scales to 16 bits. The cap is applied before
// rounding, so a curve value of 1.0 gives 65528 and not 65535. For the identity, entry 512 is
// 32799.53, which rounds to 32800. Curves must not go below 0, since a negative result would wrap
// in the unsigned cast.
std::vector<unsigned short> lutOf(const std::function<double(double)>& curve)
{
    std::vector<unsigned short> lut(1024);
    for (size_t i = 0; i < lut.size(); ++i)
        lut[i] = (unsigned short)std::lround(std::min(65528.0, 65535.0 * curve(i / 1023.0)));
    return lut;
}

}

using namespace simulatedtest;

// Qt Test finds the test functions through the private slots, runs them in declaration order and
// treats initTestCase, init, cleanupTestCase and the _data suffix specially. As the class sits in
// a .cpp file with Q_OBJECT, the .moc include at the end is required.
class HubControllerSimulatedTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void openBySerialAmongTwoMonitors();
    void unknownSerialNumber();
    void openByIndexAndScan();
    void commandsAsMonitorState();
    void lutRoundTrips_data();
    void lutRoundTrips();
    void matrixRoundTrips();
    void levelsReadBack();
    void repliesAndFaults();
    void monitorSwitchedOffMidSequence();
    void uniformityUpload();

private:
    std::unique_ptr<DisplayController> openController(const QString& serial);
    // Not owned here. init() assigns it before each test. Tests that reset the world themselves
    // work with local pointers from plug() instead, because this one still refers to the monitor
    // from before the reset.
    quvsim::EditionMonitor* m_monitor = nullptr;
};

// Runs once, before the first init(), so the path override and the clock scale are in place before
// any controller is created.
void HubControllerSimulatedTest::initTestCase()
{
    Util::setAppPathOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
    CalibrationClock::setTimeScale(-1.0);
}

// Runs before each test function and each data row, so every LUT curve starts on a freshly plugged
// monitor with no protocol errors from an earlier row. If the check fails, Qt Test skips the test
// function that would follow.
void HubControllerSimulatedTest::init()
{
    world().reset();
    world().setTimeScale(0);
    m_monitor = plug(QStringLiteral("TG1640-4K"), QStringLiteral("T4K000123456"), 0, 1);
    QVERIFY(m_monitor);
}

// Each test holds its controllers in local smart pointers, so they are gone by the time the
// libraries are freed. The path override is cleared last.
void HubControllerSimulatedTest::cleanupTestCase()
{
    world().reset();
    DynamicLibrary::freeAll();
    Util::setAppPathOverride(QString());
}

// Takes ownership of the factory's raw pointer. The result is null when no monitor matches, which
// unknownSerialNumber relies on.
std::unique_ptr<DisplayController> HubControllerSimulatedTest::openController(const QString& serial)
{
    return std::unique_ptr<DisplayController>(DisplayController::factory(Identifier, serial));
}

void HubControllerSimulatedTest::openBySerialAmongTwoMonitors()
{
    // Discards the monitor from init(), so that only the two plugged below can be found, and sets
    // the time scale again just as init() does.
    world().reset();
    world().setTimeScale(0);
    quvsim::EditionMonitor* first = plug(QStringLiteral("TG1640-4K"), QStringLiteral("T4K00000000A"), 2, 4);
    quvsim::EditionMonitor* second = plug(QStringLiteral("TG1640-4K"), QStringLiteral("T4K00000000B"), 3, 5);
    QVERIFY(first && second);
    LogRecorder log;
    // The serial number is given here with the identifier in front of it, while the other tests
    // pass the bare number. Both forms must match.
    auto controller = openController(QStringLiteral("KQT TG1640-4K T4K00000000B"));
    QVERIFY(controller);
    // Indexes 0 to 4 reach the first monitor's hub; index 5 the second's.
    QCOMPARE(log.count(QStringLiteral("found 'T4K00000000A'")), 5);
    QCOMPARE(log.count(QStringLiteral("found 'T4K00000000B'")), 1);
    // Each of the five mismatches has to be closed again. The sixth connection is the match and
    // stays open, so it adds no line while the controller lives.
    QCOMPARE(log.count(QStringLiteral("Connection closed.")), 5);
    // Shows that the open connection leads to the second monitor, as its brightness changes and
    // the first one's does not become 30.
    QVERIFY(controller->sendBrightnessAndVerify(30));
    QCOMPARE(second->brightness(), 30);
    QVERIFY(first->brightness() != 30);
}

void HubControllerSimulatedTest::unknownSerialNumber()
{
    // Every index from 0 to 9 reaches the monitor's hub.
    world().reset();
    world().setTimeScale(0);
    QVERIFY(plug(QStringLiteral("TG1640-4K"), QStringLiteral("T4K000123456"), 9, 10));
    LogRecorder log;
    QVERIFY(!openController(QStringLiteral("NOSUCHSERIAL")));
    // Ten mismatches must be matched by ten closings, one for each index tried, before the factory
    // gives up and returns null.
    QCOMPARE(log.count(QStringLiteral("Serial number 'NOSUCHSERIAL', found 'T4K000123456'.")), 10);
    QCOMPARE(log.count(QStringLiteral("Connection closed.")), 10);
    QVERIFY(log.contains(QStringLiteral("Could not match display serial number 'NOSUCHSERIAL'.")));
    // Nothing is left open: the monitor can be opened at once.
    QVERIFY(openController(QStringLiteral("T4K000123456")));
}

void HubControllerSimulatedTest::openByIndexAndScan()
{
    int index = 0;
    std::unique_ptr<DisplayController> controller(DisplayController::factory(Identifier, index));
    QVERIFY(controller);
    QVERIFY(controller->isOpen());
    // The scan below is made on a controller that has been closed, and it still has to find the
    // monitor at index 0.
    QVERIFY(controller->close());
    std::vector<unsigned short> indexes;
    QVERIFY(controller->scan(indexes));
    QCOMPARE(indexes, std::vector<unsigned short>{0});
    // With no monitor left, the same controller object must report a failed scan, and the factory
    // must return null for index 0.
    world().reset();
    std::vector<unsigned short> none;
    QVERIFY(!controller->scan(none));
    int first = 0;
    QVERIFY(!DisplayController::factory(Identifier, first));
}

// Checks each command against the simulated monitor's own state rather than the controller's
// return value alone. Preset 2 is selected first because the later uniformity and calibration time
// checks read the monitor's slot 2.
void HubControllerSimulatedTest::commandsAsMonitorState()
{
    auto controller = openController(QStringLiteral("T4K000123456"));
    QVERIFY(controller);
    controller->setCurrentPreset(ColorCalibrator::Calibration2);
    QVERIFY(controller->sendCurrentPreset());
    QCOMPARE(m_monitor->activePreset(), 2);
    QVERIFY(controller->sendDisableControls());
    QVERIFY(m_monitor->osdLocked());
    // The fraction is dropped, not rounded: 50.9 arrives as 50, where rounding would give 51.
    QVERIFY(controller->sendBrightnessAndVerify(50.9));
    QCOMPARE(m_monitor->brightness(), 50);
    QVERIFY(controller->sendContrastAndVerify(35));
    QCOMPARE(m_monitor->contrast(), 35);
    QVERIFY(controller->sendInitializeColorState());
    QVERIFY(m_monitor->colorStateOpen());
    QVERIFY(controller->sendColorMatrix({1, 0, 0, 0, 1, 0, 0, 0, 1}, {}, {}));
    QCOMPARE(m_monitor->workingPipeline().matrix, (QVector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    QVERIFY(controller->sendApplyColorState());
    QVERIFY(!m_monitor->colorStateOpen());
    QVERIFY(controller->setUniformity(true));
    QVERIFY(m_monitor->uniformityOn(2));
    // Starts as false so that the true expected below can only come from the reply.
    bool on = false;
    QVERIFY(controller->getUniformity(on));
    QVERIFY(on);
    QVERIFY(controller->setUniformity(false));
    QVERIFY(!m_monitor->uniformityOn(2));
    // Fixes the clock so the stored text is predictable. The monitor holds day, month, two-digit
    // year, hour and minute without leading zeros, giving "5-3-21-9-7". Seconds are not part of
    // it, so the chosen time has none and can be compared exactly after reading back.
    CalibrationClock::setCurrentDateTime(QDateTime(QDate(2021, 3, 5), QTime(9, 7)));
    QVERIFY(controller->setCalibrationDateAndTime());
    CalibrationClock::setCurrentDateTime(QDateTime());
    QCOMPARE(m_monitor->calibrationTime(2), QStringLiteral("5-3-21-9-7"));
    QDateTime stored;
    QVERIFY(controller->getCalibrationDateAndTime(&stored, ColorCalibrator::Calibration2));
    QCOMPARE(stored, QDateTime(QDate(2021, 3, 5), QTime(9, 7)));
    unsigned char major = 0;
    unsigned char minor = 0;
    QVERIFY(controller->firmwareVersion(major, minor));
    QCOMPARE(QStringLiteral("%1.%2").arg(major).arg(minor), m_monitor->firmwareVersion());
    QString serial;
    QVERIFY(controller->getSerialNumber(serial));
    QCOMPARE(serial, QStringLiteral("T4K000123456"));
    QVERIFY(controller->isReadyToReceive());
    QVERIFY(controller->sendEnableControls());
    QVERIFY(!m_monitor->osdLocked());
    QVERIFY(controller->sendFactoryReset());
    // Covers the whole sequence above, since init() plugged a new monitor for this test.
    QCOMPARE(m_monitor->protocolErrors(), 0);
}

void HubControllerSimulatedTest::lutRoundTrips_data()
{
    // The number is an index into the curves array in lutRoundTrips, so a new row needs an entry
    // at the same position there.
    QTest::addColumn<int>("curve");
    QTest::newRow("identity") << 0;
    QTest::newRow("gamma 2.2") << 1;
    QTest::newRow("sRGB inverse") << 2;
    QTest::newRow("steep toe") << 3;
    QTest::newRow("full scale") << 4;
}

void HubControllerSimulatedTest::lutRoundTrips()
{
    QFETCH(int, curve);
    // The order must follow the rows of lutRoundTrips_data. The curves differ in how long they
    // stay in the low value ranges, and the last one fills the whole table with the capped value
    // 65528.
    const std::function<double(double)> curves[] = {
        [](double x) { return x; },
        [](double x) { return std::pow(x, 2.2); },
        [](double x) { return x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 1 / 2.4) - 0.055; },
        [](double x) { return x < 0.02 ? 20 * x : 0.4 + 0.6 * x; },
        [](double) { return 1.0; },
    };
    const std::vector<unsigned short> lut = lutOf(curves[curve]);
    auto controller = openController(QStringLiteral("T4K000123456"));
    QVERIFY(controller);
    QVERIFY(controller->sendInitializeColorState());
    QVERIFY(controller->sendRedPreLUT(lut));
    QVERIFY(controller->sendRedPostLUT(lut));
    QVERIFY(controller->sendGreenPostLUT(lut));
    QVERIFY(controller->sendBluePostLUT(lut));
    // This is a copy of the working state, so it has to be taken after all four tables are sent.
    // Nothing is applied in this test.
    const quvsim::MonitorPipeline pipeline = m_monitor->workingPipeline();
    QCOMPARE(pipeline.preLut.size(), 129);
    // The pre-LUT knots keep their value to the step of their precision range.
    for (int j = 0; j < 129; ++j) {
        // The 129 knots take every eighth entry of the 1024: 0, 8, up to 1016. The last would be
        // entry 1024, one past the end, so it uses 1023.
        const double sample = lut[size_t(j < 128 ? 8 * j : 1023)];
        // Precision gets coarser as values grow, and the decoded knot may only be lower than the
        // sample, by less than one step. For 65528 the step is 16, so 65520 passes and 65512 does
        // not.
        const double step = sample >= 0x4000 ? 16 : sample >= 0x1000 ? 4 : 1;
        QVERIFY2(pipeline.preLut[j] <= sample && sample - pipeline.preLut[j] < step, qPrintable(QString::number(j)));
    }
    // The post-LUTs keep all 1024 entries but lose the two lowest bits. In the identity curve
    // entry 9 is 577 and must come back as 576.
    for (int channel = 0; channel < 3; ++channel)
        for (int k = 0; k < 1024; ++k)
            QCOMPARE(pipeline.postLuts[channel][k], double((lut[size_t(k)] >> 2) << 2));
    // 65528 is a multiple of 4, so full scale passes through the post-LUT without loss.
    if (curve == 4)
        QCOMPARE(pipeline.postLuts[0][1023], 65528.0);
    QCOMPARE(m_monitor->protocolErrors(), 0);
}

void HubControllerSimulatedTest::matrixRoundTrips()
{
    auto controller = openController(QStringLiteral("T4K000123456"));
    QVERIFY(controller);
    QVERIFY(controller->sendInitializeColorState());
    // The values sit close to the ends of what must survive: diagonal coefficients from 0.001 to
    // 1.9995 and the others from -0.9995 to 0.9995. Each may be off by at most 1/2048, about
    // 0.0005.
    const std::vector<double> matrix{1.9995, 0.9995, -0.9995, -0.9995, 1.25, 0.0, 0.5, 0.0, 0.001};
    QVERIFY(controller->sendColorMatrix(matrix, {}, {}));
    const QVector<double> decoded = m_monitor->workingPipeline().matrix;
    for (int i = 0; i < 9; ++i)
        QVERIFY2(std::abs(decoded[i] - matrix[size_t(i)]) <= 1.0 / 2048, qPrintable(QString::number(i)));
    // Outside the format's range the coefficient wraps, as the scaler's encoding does.
    QVERIFY(controller->sendColorMatrix({-0.5, 0, 0, 0, 2.5, 0, 0, 0, 1}, {}, {}));
    // Both altered coefficients are on the diagonal and come back shifted by exactly 1: -0.5 as
    // 0.5, and 2.5 as 1.5.
    QCOMPARE(m_monitor->workingPipeline().matrix[0], 0.5);
    QCOMPARE(m_monitor->workingPipeline().matrix[4], 1.5);
    QCOMPARE(m_monitor->protocolErrors(), 0);
}

void HubControllerSimulatedTest::levelsReadBack()
{
    auto controller = openController(QStringLiteral("T4K000123456"));
    QVERIFY(controller);
    // Reading is switched on before the levels are sent and read. The brightness then comes back
    // as the 50 held by the monitor, not the 50.9 requested, and the different contrast value
    // shows that the second read replaced the first.
    controller->enableReadCommands(true);
    QVERIFY(controller->sendBrightnessAndVerify(50.9));
    QVERIFY(controller->sendContrastAndVerify(40));
    double value = 0;
    QVERIFY(controller->receiveBrightnessAndRetry(value));
    QCOMPARE(value, 50.0);
    QVERIFY(controller->receiveContrastAndRetry(value));
    QCOMPARE(value, 40.0);
}

void HubControllerSimulatedTest::repliesAndFaults()
{
    LogRecorder log;
    auto controller = openController(QStringLiteral("T4K000123456"));
    QVERIFY(controller);
    QVERIFY(controller->sendInitializeColorState());
    // The two rules refuse the first and second attempts only. The third gets through, so the send
    // succeeds after exactly two retries in the log and the monitor's colour state is closed.
    QVERIFY(world().addRule(json(R"({"when": {"device": "Scaler", "command": "applyColorState", "nth": 1}, "then": {"nak": true}})")) > 0);
    QVERIFY(world().addRule(json(R"({"when": {"device": "Scaler", "command": "applyColorState", "nth": 2}, "then": {"nak": true}})")) > 0);
    QVERIFY(controller->sendApplyColorState());
    QCOMPARE(log.count(QStringLiteral("retry ------------------------")), 2);
    QVERIFY(!m_monitor->colorStateOpen());
    world().clearRules();

    // Preset to 9 so that the checks after the damaged reply can show that a failed read leaves
    // the caller's variables untouched.
    unsigned char major = 9;
    unsigned char minor = 9;
    QVERIFY(world().addRule(json(R"({"when": {"command": "firmwareVersionReply"}, "then": {"corrupt": {"byte": 5, "value": 1}}})")) > 0);
    QVERIFY(!controller->firmwareVersion(major, minor));
    QCOMPARE(int(major), 9);
    QCOMPARE(int(minor), 9);
    world().clearRules();
    QVERIFY(world().addRule(json(R"({"when": {"command": "readyQueryReply"}, "then": {"corrupt": {"byte": 9, "value": 0}}})")) > 0);
    QVERIFY(!controller->isReadyToReceive());
    world().clearRules();
    QVERIFY(world().addRule(json(R"({"when": {"command": "readyQueryReply"}, "then": {"short": 6}})")) > 0);
    QVERIFY(!controller->isReadyToReceive());
    world().clearRules();
    // With the rules cleared the same controller answers again, so the failures above came from
    // the rules and did not spoil the connection.
    QVERIFY(controller->isReadyToReceive());
}

void HubControllerSimulatedTest::monitorSwitchedOffMidSequence()
{
    auto controller = openController(QStringLiteral("T4K000123456"));
    QVERIFY(controller);
    QVERIFY(controller->sendInitializeColorState());
    // From here the LUT sends still return true although the monitor is off. The loss only shows
    // when sendApplyColorState fails, so a caller must not take a successful LUT send as proof of
    // delivery. The controller goes on reporting its colour state as open.
    m_monitor->setPower(false);
    const std::vector<unsigned short> lut = lutOf([](double x) { return x; });
    QVERIFY(controller->sendRedPreLUT(lut));
    QVERIFY(controller->sendRedPostLUT(lut));
    QVERIFY(!controller->sendApplyColorState());
    QVERIFY(controller->isColorStateOpen());
    m_monitor->setPower(true);
    // After power returns the sequence starts over from the initialisation, and the LUT is sent
    // again before applying. The final check reads the committed pipeline, not the working one
    // used in the other tests.
    QVERIFY(controller->sendInitializeColorState());
    QVERIFY(controller->sendRedPostLUT(lut));
    QVERIFY(controller->sendApplyColorState());
    QCOMPARE(m_monitor->committedPipeline().postLuts[0][512], double((lut[512] >> 2) << 2));
}

void HubControllerSimulatedTest::uniformityUpload()
{
    world().reset();
    world().setTimeScale(0);
    quvsim::EditionMonitor* monitor = plug(QStringLiteral("TG1530"), QStringLiteral("T15000000001"), 0, 1);
    QVERIFY(monitor);
    // Calls the factory directly because openController is tied to the other model's identifier.
    std::unique_ptr<DisplayController> controller(DisplayController::factory(QStringLiteral("KQT TG1530"),
                                                                             QStringLiteral("T15000000001")));
    QVERIFY(controller);
    controller->setCurrentPreset(ColorCalibrator::Calibration1);
    QVERIFY(controller->sendCurrentPreset());
    // The facade's order: grid size (with the measurements), off, start, values, save, on.
    QVERIFY(controller->uniformitySetGridSize(5, 5));
    QVERIFY(controller->setUniformity(false));
    QVERIFY(controller->uniformityStart());
    std::vector<unsigned short> values;
    // The upload has 18 rows, 32 columns and 3 channels, 1728 values in all, whatever the 5 by 5
    // measurement grid. They fall from 8191 to 8191 - 40 * 48 - 200 = 6071, so entries shifted by
    // one place would exceed the tolerance below.
    for (int row = 0; row < 18; ++row)
        for (int column = 0; column < 32; ++column)
            for (int channel = 0; channel < 3; ++channel)
                values.push_back((unsigned short)(8191 - 40 * (row + column) - 100 * channel));
    // The copy is taken before the call, so the comparison holds even if uniformitySetScaling
    // changes its argument.
    const std::vector<unsigned short> sent = values;
    QVERIFY(controller->uniformitySetScaling(values));
    QVERIFY(controller->uniformitySave());
    QVERIFY(controller->setUniformity(true));
    const QVector<double> table = monitor->uniformityTable(1);
    QCOMPARE(table.size(), int(sent.size()));
    // The monitor reports factors where 8191 stands for 1.0. The tolerance is two steps of that
    // scale.
    for (size_t i = 0; i < sent.size(); ++i)
        QVERIFY2(std::abs(table[int(i)] - sent[i] / 8191.0) <= 2.0 / 8191, qPrintable(QString::number(i)));
    QVERIFY(monitor->uniformityOn(1));
    QCOMPARE(monitor->protocolErrors(), 0);

    // Switched off during a second upload: the upload fails and the stored table stays whole.
    QVERIFY(controller->uniformityStart());
    monitor->setPower(false);
    // 4095 is about 0.5 on that scale, well below the smallest stored factor of about 0.74, so
    // even one overwritten entry would show in the final comparison.
    std::vector<unsigned short> flat(sent.size(), 4095);
    QVERIFY(!controller->uniformitySetScaling(flat));
    monitor->setPower(true);
    QCOMPARE(monitor->uniformityTable(1), table);
}

PALIMOR_TEST_GUILESS_MAIN(HubControllerSimulatedTest)
#include "tst_HubControllerSimulated.moc"
