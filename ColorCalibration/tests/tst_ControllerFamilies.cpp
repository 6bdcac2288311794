// The controller families that no factory makes, byte for byte through a
// recording connection: the 4K gamma chunks and calibration time, the
// dual-scaler multiplexer and split uniformity, the MStar reductions and
// blocks, the 5K opening and matrix codes, and the second Tarnel variant's
// packing order.

#include "CalibrationTestSupport.h"
#include "Harnby4kDisplayController.h"
#include "Harnby5kDisplayController.h"
#include "HarnbyDualScalarDisplayController.h"
#include "HarnbyMStarDisplayController.h"
#include "TablowTarnelController.h"
#include "TarnelDisplayController.h"

#include <Quartzel/QuartzelColors.h>
#include <Quartzel/QuartzelDisplays.h>

#include "TestEnvironment.h"

#include <QtTest>

#include <dlfcn.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace CalibrationTest;

namespace familiestest {

// Factors the engine's uniformity object answers while a test scripts them;
// the real engine otherwise.
struct ScriptedFactors {
    // One RGB triple per answer, reused from the start when the calls outnumber the entries. An
    // empty list switches the script off and lets the real engine answer, so a test must put this
    // back to empty when it is done.
    std::vector<std::array<double, 3>> factors;
    // Counts the answered calls. A failing call does not advance it, so repeating the call fails
    // again until failAt or next is changed.
    size_t next = 0;
    long failAt = -1; // index of the call that fails with 46
    // The x and y of the scripted calls in order, the failing one included.
    QList<QPair<double, double>> positions;
} scripted;

}

// Defined in the test program under the engine's own name, so that calls from the controllers
// arrive here first. The signature has to stay that of the engine, since the real function is
// called through a pointer of the same type.
QuvColorRef QuvDisplayUniformityObjectGetScalingValues(QuvDisplayUniformObjectRef object, KZRStatus* status, double x,
                                                       double y) noexcept
{
    using familiestest::scripted;
    // RTLD_NEXT looks past this definition to the following library; a plain call by name would
    // come straight back here and recurse.
    if (scripted.factors.empty())
        return reinterpret_cast<decltype(&QuvDisplayUniformityObjectGetScalingValues)>(
            dlsym(RTLD_NEXT, "QuvDisplayUniformityObjectGetScalingValues"))(object, status, x, y);
    scripted.positions << qMakePair(x, y);
    if (long(scripted.next) == scripted.failAt) {
        *status = KZR_BAD_VALUE;
        return nullptr;
    }
    // The remainder makes a short script cover a larger grid: with two triples, points 0, 2, 4 get
    // the first and points 1, 3, 5 the second. The new colour is passed to the caller, who owns
    // it.
    const std::array<double, 3>& f = scripted.factors[scripted.next++ % scripted.factors.size()];
    return QuvColorCreate(f.data(), 3, kQuvColorSpace_RGB, nullptr, status);
}

namespace familiestest {

// A recording connection that also answers scans and counts resets.
class Connection : public ScriptedConnection
{
public:
    // Indexes are appended, not replaced, and the result tells whether the list holds anything
    // afterwards, entries the caller had put there included.
    bool scan(std::vector<unsigned short>& indexes) override
    {
        ++scans;
        indexes.insert(indexes.end(), scanned.begin(), scanned.end());
        return !indexes.empty();
    }
    bool reset() override
    {
        ++resets;
        return true;
    }
    bool shutDown() override
    {
        ++shutDowns;
        return true;
    }
    // One monitor at index 0 unless a test says otherwise; an emptied list plays the part of no
    // monitor.
    std::vector<unsigned short> scanned{0};
    int scans = 0;
    int resets = 0;
    int shutDowns = 0;
};

template <typename Controller>
struct Rig {
    // The connection is created with new and handed to the controller. The rig keeps a plain
    // pointer for scripting and inspection and does not delete it, so that pointer is of use just
    // while the controller holds the connection.
    Rig() : controller(std::make_unique<Controller>()), connection(new Connection)
    {
        controller->setDisplayConnection(connection);
    }
    std::unique_ptr<Controller> controller;
    Connection* connection;
};

// The MStar controller with its measurements marked as handed to the engine.
class MeasuredMStar : public HarnbyMStarDisplayController
{
public:
    // Sets the two protected flags directly, so that the scaling computation can be reached
    // without running any measurement.
    void markMeasured()
    {
        m_primariesMeasured = true;
        m_gridMeasured = true;
    }
};

// "37 51 ..." with the frame checksum appended.
QString withChecksum(const QString& frame)
{
    std::vector<unsigned char> bytes = bytesOf(frame);
    // The sum starts at 0x6E and leaves out the first byte. For 37 51 83 F0 79 01 it runs 6E, 3F,
    // BC, 4C, 35, 34, so 34 is appended.
    unsigned char sum = 0x6E;
    for (size_t i = 1; i < bytes.size(); ++i)
        sum ^= bytes[i];
    bytes.push_back(sum);
    return hexText(bytes);
}

std::vector<unsigned short> ramp(size_t count)
{
    std::vector<unsigned short> lut(count);
    // Steps of 64 keep 1024 entries within sixteen bits, the last being 64 * 1023 = 65472. Entry
    // 1024 would wrap round to 0.
    for (size_t i = 0; i < count; ++i)
        lut[i] = (unsigned short)(64 * i);
    return lut;
}

std::vector<unsigned char> reply(std::initializer_list<std::pair<size_t, unsigned char>> bytes, size_t size)
{
    // Just the bytes that matter are named and the rest are zero. Positions must lie below size,
    // as nothing checks them.
    std::vector<unsigned char> data(size, 0);
    for (const auto& byte : bytes)
        data[byte.first] = byte.second;
    return data;
}

// The twelve-bit values of each packed point, read back in the scaler's byte order (low byte of each word first).
QList<QList<int>> unpackedPoints(const std::vector<unsigned short>& words)
{
    std::vector<unsigned char> bytes;
    for (unsigned short word : words) {
        bytes.push_back((unsigned char)(word & 0xFF));
        bytes.push_back((unsigned char)(word >> 8));
    }
    QList<QList<int>> points;
    // Five bytes hold three values, and the upper half of the first byte is ignored. The bytes 04
    // 47 44 47 47 give 0x447, that is 1095, three times. Bytes left over after the last full group
    // are dropped.
    for (size_t b = 0; b + 4 < bytes.size(); b += 5)
        points << QList<int>{((bytes[b] & 0x0F) << 8) | bytes[b + 1], ((bytes[b + 2] >> 4) << 8) | bytes[b + 3],
                             ((bytes[b + 2] & 0x0F) << 8) | bytes[b + 4]};
    return points;
}

}

using namespace familiestest;

// The slots drive a controller through a Rig and compare the frames it writes as hex text, along
// with the read sizes and settling times the connection recorded. Replies are queued before the
// call that will read them. Between steps clear() empties the record, while scripted hooks such as
// acceptWrite have to be taken off separately. Most frames carry their length plus 0x80 in the
// third byte and a checksum at the end, so changing one payload byte alters at least two bytes of
// the expected text.
class ControllerFamiliesTest : public QObject
{
    Q_OBJECT

private slots:
    // With a time scale of zero the settling times, some of them 10000, cost no real waiting. The
    // connection still records the full numbers, which is what the tests compare.
    void initTestCase() { CalibrationClock::setTimeScale(0.0); }
    void gammaChunkPacket();
    void gammaChunks_data();
    void gammaChunks();
    void gammaChecksumRetries();
    void gammaFailures();
    void lutEncoding();
    void calibrationTime4k();
    void calibrationTimePresets();
    void dualScalerDestination();
    void dualScalerGridAndBlocks();
    void dualScalerOpening();
    void dualScalerCommandSet();
    void mstarPresetsAndSettles();
    void mstarBlocks();
    void mstarReductions();
    void mstarReadiness();
    void fiveKOpening();
    void fiveKMatrixCodes_data();
    void fiveKMatrixCodes();
    void fiveKCommandSet();
    void tablowPackingOrder();
    void tablowOtherwiseTarnel();
    void loopbackShowsTheFamilies();
};

void ControllerFamiliesTest::gammaChunkPacket()
{
    Rig<Harnby4kDisplayController> rig;
    unsigned char checksum = 0;
    // The payload is opcode, channel, data length 04, a two-byte offset and the values as 14-bit
    // codes, high byte first: 65535 becomes 3F FF. The length byte is 0x80 + 10 = 8A.
    QVERIFY(rig.controller->sendMStarUncompressedGammaCommand(0x32, 0x00, 0, {0, 65535}, QStringLiteral("red"), 1, checksum));
    QCOMPARE(rig.connection->writes(), QStringList{"37 51 8A F0 32 00 04 00 00 00 00 3F FF B3"});
    // This checksum covers the data bytes alone, 00 ^ 00 ^ 3F ^ FF = C0, and is not the B3 that
    // closes the frame. It is the one the scaler is asked to confirm.
    QCOMPARE(int(checksum), 0xC0);
    // More than sixteen values: nothing is sent.
    LogRecorder log;
    rig.connection->clear();
    QVERIFY(!rig.controller->sendMStarUncompressedGammaCommand(0x30, 0x02, 0, ramp(17), QString(), 1, checksum));
    QCOMPARE(rig.connection->writeCount(), 0);
    QVERIFY(log.contains(QStringLiteral("sendMStarUncompressedGammaCommand(0x30, 0x 2): LUT size of 17 exceeds max.")));
    // 0x44 is 68 in the log, because this message prints the opcode in decimal.
    QVERIFY(!rig.controller->sendMStarUncompressedGammaCommand(0x44, 0x00, 0, {1}, QString(), 1, checksum));
    QVERIFY(log.contains(QStringLiteral("Unknown opcode 68.")));
    // An unknown channel is logged and answered with 0, which is also the code that red uses in
    // the frames of this test class.
    QCOMPARE(rig.controller->channelSubCode(Harnby4kDisplayController::eGammaChannel(3)), 0);
    QVERIFY(log.contains(QStringLiteral("Unknown channel.")));
}

void ControllerFamiliesTest::gammaChunks_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("chunkLines");
    QTest::addColumn<int>("total");
    QTest::newRow("1024 values") << 1024 << QStringList{"Gamma Chunk : 1 of 64 (size = 16)", "Gamma Chunk : 64 of 64 (size = 16)"} << 64;
    // The total in the log is count / 16 rounded down, while the number of chunks sent is rounded
    // up. For 20 values that is a total of 1 and two chunks, of 16 and of 4.
    QTest::newRow("20 values") << 20 << QStringList{"Gamma Chunk : 1 of 1 (size = 16)", "Gamma Chunk : 2 of 1 (size = 4)"} << 1;
    QTest::newRow("10 values") << 10 << QStringList{"Gamma Chunk : 1 of 0 (size = 10)"} << 0;
    QTest::newRow("empty") << 0 << QStringList() << 0;
}

void ControllerFamiliesTest::gammaChunks()
{
    QFETCH(int, count);
    QFETCH(QStringList, chunkLines);
    QFETCH(int, total);
    Rig<Harnby4kDisplayController> rig;
    LogRecorder log;
    // What the progress counters say while each chunk goes out.
    QList<float> progress;
    // The hook runs inside the write, the one moment when the progress of a running transfer can
    // be seen from outside.
    rig.connection->acceptWrite = [&](int, const std::vector<unsigned char>&) {
        float fraction = -1.0f;
        if (rig.controller->lutProgress(fraction))
            progress << fraction;
        return true;
    };
    QVERIFY(rig.controller->sendBluePostLUT(ramp(size_t(count))));
    const QStringList writes = rig.connection->writes();
    // Rounds up: 1024 values make 64 writes, 20 make 2, 10 make 1 and none make 0.
    QCOMPARE(writes.size(), (count + 15) / 16);
    QCOMPARE(log.count(QStringLiteral("Gamma Chunk : ")), writes.size());
    for (const QString& line : chunkLines)
        QVERIFY2(log.contains(line + QStringLiteral(" -------------")), qPrintable(line));
    QCOMPARE(log.statuses.count(IMessageObserver::CAL_LUT_DATA_BLOCK), writes.size());
    QCOMPARE(progress.size(), total > 0 ? writes.size() : 0);
    // The fraction counts the chunks finished before the current one. For 1024 values the last
    // write sees 63 / 64, for 20 values 1 / 1. A total of 0 gives no progress at all, which avoids
    // dividing by it.
    if (total > 0)
        QCOMPARE(progress.last(), float(writes.size() - 1) / float(total));
    float after = 0.0f;
    // Progress is reported during a transfer only; the counters have to be cleared once it ends.
    QVERIFY(!rig.controller->lutProgress(after));
    if (count == 1024) {
        // Post-LUT opcode and blue channel; offsets of chunk 2 and chunk 64.
        QVERIFY(writes[0].startsWith(QStringLiteral("37 51 A6 F0 30 02 20 00 00")));
        // The offset counts bytes, not values: sixteen values of two bytes are 0x20, and chunk 64
        // starts at 63 * 32 = 2016 = 0x7E0.
        QVERIFY(writes[1].startsWith(QStringLiteral("37 51 A6 F0 30 02 20 00 20")));
        QVERIFY(writes[63].startsWith(QStringLiteral("37 51 A6 F0 30 02 20 07 E0")));
    }
}

void ControllerFamiliesTest::gammaChecksumRetries()
{
    Rig<Harnby4kDisplayController> rig;
    Harnby4kDisplayController& controller = *rig.controller;
    // With read commands on, each chunk is followed by a question for its checksum and a five-byte
    // reply, of which byte 2 is compared.
    controller.enableReadCommands(true);
    LogRecorder log;
    // Chunk 0, 65535 has the data checksum 0xC0; the scaler answers 0x00, twice.
    rig.connection->reply(reply({{2, 0x00}}, 5));
    rig.connection->reply(reply({{2, 0x00}}, 5));
    QVERIFY(!controller.sendRedPreLUT({0, 65535}));
    // A retry sends the chunk again before asking again, so two failed attempts make two pairs of
    // frames.
    QCOMPARE(rig.connection->writes(), (QStringList{"37 51 8A F0 32 00 04 00 00 00 00 3F FF B3", "37 51 82 F0 34 79",
                                                    "37 51 8A F0 32 00 04 00 00 00 00 3F FF B3", "37 51 82 F0 34 79"}));
    QCOMPARE(rig.connection->readSizes(), (QList<size_t>{5, 5}));
    QCOMPARE(log.count(QStringLiteral("Gamma checksum failure: expected 0xc0, received 0x00.")), 2);
    QCOMPARE(log.count(QStringLiteral("retry ------------------------")), 2);
    QVERIFY(log.contains(QStringLiteral("Gamma chunk failed to verify after 2 retries.")));
    QVERIFY(log.contains(QStringLiteral("Connection reset; try again.")));
    // The connection is reset once, after the last attempt, and not between attempts.
    QCOMPARE(rig.connection->resets, 1);
    // The right checksum on the second attempt: done.
    rig.connection->clear();
    rig.connection->reply(reply({{2, 0x11}}, 5));
    rig.connection->reply(reply({{2, 0xC0}}, 5));
    QVERIFY(controller.sendRedPreLUT({0, 65535}));
    // Two chunks and two questions: the wrong 0x11 costs one more round, and the matching 0xC0
    // ends it.
    QCOMPARE(rig.connection->writeCount(), 4);
    // An unreadable checksum reply fails the attempt.
    rig.connection->clear();
    rig.connection->failReads = true;
    QVERIFY(!controller.sendRedPreLUT({0, 65535}));
    QVERIFY(log.contains(QStringLiteral("Failed to READ receiveUncompressedGammaChecksum reply")));
    QVERIFY(log.contains(QStringLiteral("receiveUncompressedGammaChecksum() failed.")));
}

void ControllerFamiliesTest::gammaFailures()
{
    Rig<Harnby4kDisplayController> rig;
    LogRecorder log;
    // Read commands off: no checksum question, but a chunk that cannot be written fails twice.
    rig.connection->acceptWrite = [](int number, const std::vector<unsigned char>&) { return number != 2 && number != 3; };
    QVERIFY(!rig.controller->sendGreenPreLUT(ramp(64)));
    QCOMPARE(rig.connection->writeCount(), 3);
    QVERIFY(log.contains(QStringLiteral("Gamma chunk failed to verify after 2 retries.")));
    float fraction = 0.0f;
    // A failed transfer must clear the progress counters just as a finished one does.
    QVERIFY(!rig.controller->lutProgress(fraction));
    // A cancelled run stops before the chunk is built, without a reset.
    rig.connection->clear();
    // Writes are accepted again here, so that the missing frame below can come from the
    // cancellation alone.
    rig.connection->acceptWrite = nullptr;
    rig.connection->resets = 0;
    rig.controller->calibrationThread().cancel(110);
    QVERIFY(!rig.controller->sendRedPostLUT(ramp(64)));
    QCOMPARE(rig.connection->writeCount(), 0);
    QVERIFY(log.contains(QStringLiteral("Canceled in sendMStarUncompressedGammaCommand().")));
    QCOMPARE(rig.connection->resets, 0);
}

void ControllerFamiliesTest::lutEncoding()
{
    Harnby4kDisplayController controller;
    CategoryRecorder files;
    unsigned short code = 99;
    // 1 * 16383 / 65535 is 0.24999, so the code is 0. The logged figure is that same number
    // divided by 64, on a scale of 0 to 255: 0.00390607. For 65535 it is 16383 / 64 = 255.984.
    QVERIFY(controller.encodePreLUT(1, code));
    QCOMPARE(code, (unsigned short)0);
    QCOMPARE(files.lines[Logger::LOG_PRELUT].last(), QStringLiteral("0.00390607"));
    QVERIFY(controller.encodePreLUT(5, code));
    QCOMPARE(code, (unsigned short)1);
    QVERIFY(controller.encodePostLUT(65535, code));
    QCOMPARE(code, (unsigned short)16383);
    QCOMPARE(files.lines[Logger::LOG_POSTLUT].last(), QStringLiteral("255.984"));
    // Every value: the 14-bit code is value * 16383 / 65535, rounded down.
    for (unsigned int value = 0; value <= 65535; ++value) {
        // The expected code is computed in whole numbers; the largest product, 65535 * 16383,
        // still fits into 32 bits. A floating-point result landing just below a whole number would
        // lose one and be caught here.
        double scaled = 0.0;
        controller.encodeLUT((unsigned short)value, scaled, code);
        if (code != value * 16383 / 65535)
            QFAIL(qPrintable(QString::number(value)));
    }
}

void ControllerFamiliesTest::calibrationTime4k()
{
    CalibrationClock::setCurrentDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    Rig<Harnby4kDisplayController> rig;
    rig.controller->setCurrentPreset(ColorCalibrator::Calibration1);
    QVERIFY(rig.controller->setCalibrationDateAndTime());
    // After the preset 01 come day 05, month 03, year 18 (24), hour 0E (14) and minute 07, in
    // binary and not as decimal digits.
    QCOMPARE(rig.connection->writes(), QStringList{"37 51 88 F0 40 01 05 03 18 0E 07 11"});
    QCOMPARE(rig.connection->settles, QList<int>{100});
    rig.connection->clear();
    // The reply carries the same five fields in the same order, from byte 6 to byte 10 of
    // thirteen.
    rig.connection->reply(reply({{6, 5}, {7, 3}, {8, 24}, {9, 14}, {10, 7}}, 13));
    QDateTime time;
    // The preset passed in decides what is asked for: the request holds 02 although Calibration1
    // is the current preset.
    QVERIFY(rig.controller->getCalibrationDateAndTime(&time, ColorCalibrator::Calibration2));
    QCOMPARE(rig.connection->writes(), QStringList{"37 51 83 F1 40 02 0F"});
    QCOMPARE(rig.connection->readSizes(), QList<size_t>{13});
    QCOMPARE(time, QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    // A failed store does not settle; an unparsable reply gives a null time.
    rig.connection->clear();
    rig.connection->acceptWrite = [](int, const std::vector<unsigned char>&) { return false; };
    QVERIFY(!rig.controller->setCalibrationDateAndTime());
    QVERIFY(rig.connection->settles.isEmpty());
    // Day 0 and month 13 arrive in a complete reply, so it is the date itself that gets rejected.
    // The caller's variable, filled just before, is then null and does not keep its earlier time.
    rig.connection->reply(reply({{6, 0}, {7, 13}}, 13));
    QVERIFY(!rig.controller->getCalibrationDateAndTime(&time, ColorCalibrator::Calibration3));
    QVERIFY(time.isNull());
    CalibrationClock::setCurrentDateTime(QDateTime());

    // The two-digit year is of this century, the leap day of 2000 included; impossible fields give no time.
    struct Case {
        int day, month, year, hour, minute;
        QDateTime expected;
    };
    // 2000 is divisible by 400 and so has a 29 February, which 2023 lacks. Year 100 must not spill
    // over into 2100, and hour 24 and minute 60 each lie one past the end.
    const Case cases[] = {
        {1, 1, 0, 0, 0, QDateTime(QDate(2000, 1, 1), QTime(0, 0))},
        {29, 2, 0, 12, 30, QDateTime(QDate(2000, 2, 29), QTime(12, 30))},
        {31, 12, 99, 23, 59, QDateTime(QDate(2099, 12, 31), QTime(23, 59))},
        {29, 2, 23, 8, 0, QDateTime()},
        {1, 1, 100, 8, 0, QDateTime()},
        {1, 1, 22, 24, 0, QDateTime()},
        {1, 1, 22, 8, 60, QDateTime()},
    };
    for (const Case& c : cases) {
        rig.connection->reply(reply({{6, quint8(c.day)}, {7, quint8(c.month)}, {8, quint8(c.year)}, {9, quint8(c.hour)},
                                     {10, quint8(c.minute)}},
                                    13));
        QDateTime read;
        // The result is true exactly when the fields form a valid time; the variable is compared
        // in both cases.
        QCOMPARE(rig.controller->getCalibrationDateAndTime(&read, ColorCalibrator::Calibration1), c.expected.isValid());
        QCOMPARE(read, c.expected);
    }
}

void ControllerFamiliesTest::calibrationTimePresets()
{
    Harnby4kDisplayController controller;
    LogRecorder log;
    QCOMPARE(controller.getPresetCodeForCalTime(ColorCalibrator::Calibration3), (unsigned short)3);
    // An unknown preset does not fail: it is logged and replaced by code 1.
    QCOMPARE(controller.getPresetCodeForCalTime(ColorCalibrator::eDisplayPreset(9)), (unsigned short)1);
    QVERIFY(log.contains(QStringLiteral("Unknown display preset code 9. Using 1.")));
    // NoPreset stands for the current preset. None has been set yet, so this ends in the same
    // fallback; once Calibration2 is current, the same argument gives 2.
    QCOMPARE(controller.getPresetCodeForCalTime(ColorCalibrator::NoPreset), (unsigned short)1);
    QVERIFY(log.contains(QStringLiteral("Unknown display preset code -1. Using 1.")));
    controller.setCurrentPreset(ColorCalibrator::Calibration2);
    QCOMPARE(controller.getPresetCodeForCalTime(ColorCalibrator::NoPreset), (unsigned short)2);
}

void ControllerFamiliesTest::dualScalerDestination()
{
    Rig<HarnbyDualScalarDisplayController> rig;
    LogRecorder log;
    QVERIFY(rig.controller->setDestination(ColorCalibrator::Left));
    // The first two frames are the same for the known destinations, and the last byte of the third
    // selects: 02 for left, 04 for the front HDMI input, 00 for right.
    QCOMPARE(rig.connection->writes(), (QStringList{"41 02 00", "41 03 F0", "41 01 02"}));
    rig.connection->clear();
    QVERIFY(rig.controller->setDestination(ColorCalibrator::FrontHDMI));
    QCOMPARE(rig.connection->writes().last(), QStringLiteral("41 01 04"));
    rig.connection->clear();
    QVERIFY(rig.controller->setDestination(ColorCalibrator::Right));
    QCOMPARE(rig.connection->writes().last(), QStringLiteral("41 01 00"));
    rig.connection->clear();
    // The destination is looked at only when the third frame is due, so an undefined one still
    // lets two frames out before the call fails.
    QVERIFY(!rig.controller->setDestination(ColorCalibrator::eScalarSelect(3)));
    QCOMPARE(rig.connection->writes(), (QStringList{"41 02 00", "41 03 F0"}));
    QVERIFY(log.contains(QStringLiteral("Undefined destination 3.")));
    // A refused first write ends it there.
    rig.connection->clear();
    rig.connection->acceptWrite = [](int, const std::vector<unsigned char>&) { return false; };
    QVERIFY(!rig.controller->setDestination(ColorCalibrator::Left));
    QCOMPARE(rig.connection->writeCount(), 1);
    // The base controller has no destination to choose.
    BaseController base;
    QVERIFY(!base.setDestination(ColorCalibrator::Left));
    QVERIFY(log.contains(QStringLiteral("This operation does not apply to the selected display.")));
}

void ControllerFamiliesTest::dualScalerGridAndBlocks()
{
    Rig<HarnbyDualScalarDisplayController> rig;
    HarnbyDualScalarDisplayController& dual = *rig.controller;
    LogRecorder log;
    CategoryRecorder files;
    QCOMPARE(dual.deviceGridRows(), 1ul);
    QVERIFY(dual.uniformityGridValidSize(62, 62));
    // Rows are checked before columns and the first fault ends the check, which is why the zero
    // columns of this call are not logged.
    QVERIFY(!dual.uniformityGridValidSize(63, 0));
    QVERIFY(log.contains(QStringLiteral("Bad ROW dimension '63'. Must be in the range 1 to 62.")));
    QVERIFY(!log.contains(QStringLiteral("Bad COLUMN")));
    QVERIFY(!dual.uniformityGridValidSize(5, 0));
    QVERIFY(log.contains(QStringLiteral("Bad COLUMN dimension '0'. Must be in the range 1 to 62.")));
    QVERIFY(!dual.uniformitySetGridSize(0, 5));
    QCOMPARE(rig.connection->writeCount(), 0);
    QVERIFY(dual.uniformitySetGridSize(5, 5));
    // The device grid has 2 * n + 1 points a side, so 5 becomes 11, sent as 0B 00 with the low
    // byte first.
    QCOMPARE(rig.connection->writes(), QStringList{"37 51 89 F1 71 00 00 0B 00 0B 00 01 37"});
    QVERIFY(dual.uniformityStart());
    // The count still stands at the one frame of the grid size: starting succeeds and is logged
    // without sending anything.
    QCOMPARE(rig.connection->writeCount(), 1);
    QVERIFY(files.lines[Logger::LOG_CONNECTION].contains(QStringLiteral("<uniformityStart() command called")));

    // Each device row holds the values 100 * column: the left scaler gets the
    // first half of the widened row, the right scaler the second.
    rig.connection->clear();
    std::vector<unsigned short> values;
    for (int row = 0; row < 11; ++row)
        for (int column = 0; column < 11; ++column)
            values.insert(values.end(), 3, (unsigned short)(100 * column));
    // The values must fill the 11 x 11 device grid set above, three components each, which is 363.
    QVERIFY(dual.uniformitySetScaling(values));
    const std::vector<ScriptedConnection::Transfer>& blocks = rig.connection->transfers;
    // Each half keeps 11 of the 21 widened columns, so both halves carry 11 * 11 * 3 = 363 values.
    QCOMPARE(int(blocks.size()), 16); // 363 values a half: 7 blocks of 50 and one of 13
    const ScriptedConnection::Transfer& first = blocks.front();
    // Byte 5 is the number of data bytes, 0x64 for 50 values. Byte 6 tells the scalers apart, 1
    // for left and 0 for right, and byte 7 is the block number, which starts again at 0 for the
    // right half.
    QCOMPARE(hexText(std::vector<unsigned char>(first.bytes.begin(), first.bytes.begin() + 8)),
             QStringLiteral("37 51 E9 F1 72 64 01 00"));
    // Left half: 0, 50, 100, ... in steps of half a cell.
    QCOMPARE(int(first.bytes[8] | (first.bytes[9] << 8)), 0);
    // A point takes six bytes, so the second one starts at 8 + 6 = 14. It is the interpolated
    // point between 0 and 100.
    QCOMPARE(int(first.bytes[14] | (first.bytes[15] << 8)), 50);
    const ScriptedConnection::Transfer& right = blocks[8];
    QCOMPARE(int(right.bytes[6]), 0);
    QCOMPARE(int(right.bytes[7]), 0);
    // The right half begins at widened column 10, in the middle of the row: 10 * 50 = 500. That
    // point is sent to both scalers.
    QCOMPARE(int(right.bytes[8] | (right.bytes[9] << 8)), 500);
    // The last left block has 13 values, or 26 bytes, and five bytes of header count towards the
    // length as well.
    QCOMPARE(int(blocks[7].bytes[2]), (0x80 + 5 + 26) & 0xFF);
    QCOMPARE(dual.selectedScalar(), ColorCalibrator::Right);
    QVERIFY(files.lines[Logger::LOG_UNIFORMITY].contains(QStringLiteral("\nLeft Scalar:")));
    QVERIFY(files.lines[Logger::LOG_UNIFORMITY].contains(QStringLiteral("\nRight Scalar:")));

    // Values that do not fit the device grid: nothing is sent.
    rig.connection->clear();
    std::vector<unsigned short> misfit(10, 1);
    QVERIFY(!dual.uniformitySetScaling(misfit));
    QCOMPARE(rig.connection->writeCount(), 0);
    QVERIFY(log.contains(QStringLiteral("Failed to load uniformity values.")));
    // A failed left half stops before the right one.
    rig.connection->acceptWrite = [](int, const std::vector<unsigned char>&) { return false; };
    QVERIFY(!dual.uniformitySetScaling(values));
    // After a refusal nothing more goes out, and the selection stays on the scaler that failed.
    QCOMPARE(rig.connection->writeCount(), 1);
    QCOMPARE(dual.selectedScalar(), ColorCalibrator::Left);
    QVERIFY(log.contains(QStringLiteral("sendScalarData failed.")));
}

void ControllerFamiliesTest::dualScalerOpening()
{
    Rig<HarnbyDualScalarDisplayController> rig;
    Connection& connection = *rig.connection;
    LogRecorder log;
    QVERIFY(rig.controller->open(1));
    QCOMPARE(connection.opens, QList<unsigned short>{1});
    // Opening by index ends with choosing the right scaler, the one with 00 in the last frame.
    QCOMPARE(connection.writes(), (QStringList{"41 02 00", "41 03 F0", "41 01 00"}));
    QVERIFY(log.contains(QStringLiteral("HarnbyDualScalarDisplayController::open(1)")));
    // The scan comes first: with no monitor found, the index is not even tried.
    connection.scanned.clear();
    QVERIFY(!rig.controller->open(1));
    QVERIFY(log.contains(QStringLiteral("HarnbyDualScalarDisplayController: No matching devices.")));
    connection.scanned = {0};
    connection.openable = [](unsigned short) { return false; };
    QVERIFY(!rig.controller->open(0));
    QVERIFY(log.contains(QStringLiteral("HarnbyDualScalarDisplayController: connection open failed.")));
    connection.openable = [](unsigned short) { return true; };
    connection.acceptWrite = [](int, const std::vector<unsigned char>&) { return false; };
    QVERIFY(!rig.controller->open(0));
    QVERIFY(log.contains(QStringLiteral("HarnbyDualScalarDisplayController: setDestination failed.")));
    // When choosing the scaler fails, open() answers false but leaves the connection open, so a
    // caller cannot take false to mean closed.
    QVERIFY(connection.isOpen());

    // By serial number: each index of the scan in turn, the right scaler chosen before the serial is read.
    connection.acceptWrite = nullptr;
    connection.clear();
    connection.opens.clear();
    connection.scanned = {2, 5};
    // The serial number starts at byte 4 of a 16-byte reply and ends at the first zero.
    const std::vector<unsigned char> serialReply = reply({{4, 'A'}, {5, 'B'}}, 16);
    connection.reply(reply({{4, 'X'}}, 16));
    connection.reply(serialReply);
    QVERIFY(rig.controller->open(QStringLiteral("AB")));
    // Index 2 answers "X" and is passed over, index 5 answers "AB" and ends the search. One reply
    // has to be queued for each monitor tried, in scan order.
    QCOMPARE(connection.opens, (QList<unsigned short>{2, 5}));
    QCOMPARE(connection.writes().mid(0, 3), (QStringList{"41 02 00", "41 03 F0", "41 01 00"}));
    connection.reply(reply({{4, 'X'}}, 16));
    connection.reply(reply({{4, 'X'}}, 16));
    QVERIFY(!rig.controller->open(QStringLiteral("AB")));
    QVERIFY(log.contains(QStringLiteral("Could not match display serial number 'AB'.")));
    QVERIFY(rig.controller->shutDown());
    QCOMPARE(connection.shutDowns, 1);
}

void ControllerFamiliesTest::dualScalerCommandSet()
{
    Rig<HarnbyDualScalarDisplayController> rig;
    HarnbyDualScalarDisplayController& dual = *rig.controller;
    QVERIFY(!dual.readCommandsEnabled());
    QVERIFY(dual.sendBrightness(50));
    // The fourth byte is the monitor address, 03 on this class, and 0x32 is the brightness 50.
    QCOMPARE(rig.connection->writes(), QStringList{"37 51 84 03 10 00 32 9A"});
    // Brightness is never read back on this class.
    rig.connection->clear();
    QVERIFY(dual.sendBrightnessAndVerify(50));
    QVERIFY(rig.connection->readSizes().isEmpty());
    // Matrix, colour state and controls go back to the maker's base command set.
    Rig<HarnbyDisplayController> base;
    // The same calls go to both controllers through the shared base type, so differences in the
    // frames come from overridden behaviour and not from the test.
    for (auto* controller : {static_cast<HarnbyDisplayController*>(&dual), base.controller.get()}) {
        controller->sendColorMatrix({1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}, {0, 0, 0});
        controller->sendDisableControls();
        controller->sendCloseColorState();
    }
    QStringList baseWrites = base.connection->writes();
    // The dual-scaler record still begins with the brightness frame, so only as many frames as the
    // base wrote are taken, from the end.
    QStringList dualWrites = rig.connection->writes().mid(rig.connection->writeCount() - baseWrites.size());
    for (QString& frame : baseWrites)
        frame = frame.mid(3);
    // Three characters are one byte of the hex text with its space. This drops the leading byte;
    // the comparison below drops the last one, the checksum.
    for (QString& frame : dualWrites)
        frame = frame.mid(3);
    // The same frames but for the monitor address and so the checksum.
    for (int i = 0; i < baseWrites.size(); ++i)
        QCOMPARE(dualWrites[i].left(dualWrites[i].size() - 3), baseWrites[i].left(baseWrites[i].size() - 3));
    // A luminance that is native needs no finishing.
    rig.connection->clear();
    QVERIFY(dual.stateSetColorSpace(ColorCalibrator::Native));
    QVERIFY(dual.setNativeLuminance());
    unsigned int code = 0;
    // On this path the null measuring argument is acceptable, because a native luminance leaves
    // nothing to adjust and nothing to send.
    QVERIFY(dual.finishCalibration(nullptr, code));
    QCOMPARE(rig.connection->writeCount(), 0);
}

void ControllerFamiliesTest::mstarPresetsAndSettles()
{
    Rig<HarnbyMStarDisplayController> rig;
    HarnbyMStarDisplayController& mstar = *rig.controller;
    LogRecorder log;
    mstar.setCurrentPreset(ColorCalibrator::Calibration2);
    QVERIFY(mstar.sendCurrentPreset());
    QCOMPARE(rig.connection->writes(), QStringList{withChecksum(QStringLiteral("37 51 84 03 F0 00 06"))});
    QCOMPARE(rig.connection->settles, QList<int>{10000});
    rig.connection->clear();
    // An unknown preset is logged and sent as 5 instead of failing, so the result alone does not
    // show that it was replaced.
    mstar.setCurrentPreset(ColorCalibrator::eDisplayPreset(3));
    QVERIFY(mstar.sendCurrentPreset());
    QVERIFY(log.contains(QStringLiteral("Unknown display preset code 3. Using 5.")));
    QVERIFY(rig.connection->writes().first().contains(QStringLiteral(" 00 05 ")));
    mstar.setCurrentPreset(ColorCalibrator::Calibration1);
    rig.connection->clear();
    QVERIFY(mstar.setUniformity(true));
    QCOMPARE(rig.connection->writes(), QStringList{"37 51 83 F0 79 01 34"});
    QCOMPARE(rig.connection->transfers[0].name, QStringLiteral("setUniformity(0x79, 1)"));
    // Save settles only after a write that went through; it is tried five times.
    rig.connection->clear();
    QVERIFY(mstar.uniformitySave());
    QCOMPARE(rig.connection->writes(), QStringList{"37 51 82 F0 73 3E"});
    QCOMPARE(rig.connection->settles, QList<int>{10000});
    rig.connection->clear();
    rig.connection->acceptWrite = [](int, const std::vector<unsigned char>&) { return false; };
    QVERIFY(!mstar.uniformitySave());
    // Five refused writes and no settling: waiting would be pointless while the scaler has stored
    // nothing.
    QCOMPARE(rig.connection->writeCount(), 5);
    QVERIFY(rig.connection->settles.isEmpty());
    // The start settles whatever it did.
    rig.connection->clear();
    // Writes are still refused here, so the start fails, yet its settling time is recorded.
    QVERIFY(!mstar.uniformityStart());
    QCOMPARE(rig.connection->settles.last(), 10000);
    QCOMPARE(mstar.uniformityValueRange(), 128);
}

void ControllerFamiliesTest::mstarBlocks()
{
    Rig<HarnbyMStarDisplayController> rig;
    HarnbyMStarDisplayController& mstar = *rig.controller;
    QVERIFY(mstar.uniformitySetGridSize(3, 4));
    rig.connection->clear();
    // Each value travels as its low byte alone: 0xFFF4 goes out as F4. The odd one at index 40
    // marks where the second block begins.
    std::vector<unsigned short> values(95, 0xFFF4);
    values[40] = 0xFF80;
    QVERIFY(mstar.uniformitySetScaling(values));
    const std::vector<ScriptedConnection::Transfer>& blocks = rig.connection->transfers;
    // At most 40 values go into a block, so 95 are split into 40, 40 and 15.
    QCOMPARE(int(blocks.size()), 3);
    // Nine bytes of header, 40 of data and the checksum make 50. The length byte AE is 0x80 + 46,
    // without the first three bytes and the checksum.
    QCOMPARE(int(blocks[0].bytes.size()), 50);
    QCOMPARE(hexText(std::vector<unsigned char>(blocks[0].bytes.begin(), blocks[0].bytes.begin() + 9)),
             QStringLiteral("37 51 AE F0 72 28 00 00 00"));
    QCOMPARE(int(blocks[0].bytes[9]), 0xF4);
    QCOMPARE(hexText(std::vector<unsigned char>(blocks[1].bytes.begin(), blocks[1].bytes.begin() + 10)),
             QStringLiteral("37 51 AE F0 72 28 00 01 00 80"));
    QCOMPARE(int(blocks[2].bytes.size()), 9 + 15 + 1);
    // Byte 7 is the block number, 0, 1 and 2 over the three blocks.
    QCOMPARE(int(blocks[2].bytes[7]), 2);
    QCOMPARE(blocks[2].name, QStringLiteral("uniformitySendDataBlock(), length=15"));
}

void ControllerFamiliesTest::mstarReductions()
{
    Rig<MeasuredMStar> rig;
    MeasuredMStar& mstar = *rig.controller;
    LogRecorder log;
    CategoryRecorder files;
    std::vector<unsigned short> values;
    // The preconditions are checked in order: first the measurements, then a white point. Each
    // call gets one step further than the one before.
    QVERIFY(!mstar.uniformityComputeScaling(values));
    QVERIFY(log.contains(QStringLiteral("Primary measurements for uniformity have not been set.")));
    mstar.markMeasured();
    QVERIFY(!mstar.uniformityComputeScaling(values));
    QVERIFY(log.contains(QStringLiteral("Failed to set white point for uniformity.")));
    QVERIFY(mstar.stateSetColorSpace(ColorCalibrator::sRGB));
    QVERIFY(mstar.setWhitePointIlluminant(ColorCalibrator::D65));
    QVERIFY(mstar.uniformitySetGridSize(1, 1));
    // A grid of 1 x 1 becomes 2 * 1 + 1 = 3 device points a side, so nine points and 27 values are
    // expected.
    QCOMPARE(mstar.deviceGridRows(), 3ul);
    scripted = ScriptedFactors();
    scripted.factors = {{0.9, 0.0, 1.0}, {1.2, 0.5, 0.99}};
    QVERIFY(mstar.uniformityComputeScaling(values));
    QCOMPARE(int(values.size()), 27);
    // A factor f becomes (f - 1) * 128, cut towards zero and stored as a signed number: 0.9 gives
    // -12.8 and so -12, or 0xFFF4; 0.0 gives -128, or 0xFF80; 0.99 gives -1, or 0xFFFF. The scaler
    // can only reduce, so 1.2 is held at 0.
    QCOMPARE(std::vector<unsigned short>(values.begin(), values.begin() + 6),
             (std::vector<unsigned short>{0xFFF4, 0xFF80, 0, 0, 0xFFC0, 0xFFFF}));
    // One point per device grid point, short of 1 at the last column and row.
    QCOMPARE(scripted.positions.size(), 9);
    // Columns run fastest, and positions are index / 3, so the last one is 2 / 3. The division is
    // done in float and then widened; a quotient computed in double would differ in the last
    // digits and fail the comparison.
    QCOMPARE(scripted.positions[1], qMakePair(double(1.0f / 3.0f), 0.0));
    QCOMPARE(scripted.positions[8], qMakePair(double(2.0f / 3.0f), double(2.0f / 3.0f)));
    QVERIFY(files.lines[Logger::LOG_UNIFORMITY].contains(QStringLiteral("\nWhitepoint = CUSTOM")));
    // The log shows the factors as the engine gave them, with 1.2 not yet held at the limit. The
    // two triples alternate along the first row of three.
    QVERIFY(files.lines[Logger::LOG_UNIFORMITY].contains(QStringLiteral("(0.9, 0, 1)\t (1.2, 0.5, 0.99)\t (0.9, 0, 1)\t ")));
    // The measurements stay valid for another computation; an engine refusal names the point.
    scripted.next = 0;
    // Call 4 on a grid three wide is column 1 of row 1, hence (1, 1) in the log. The four points
    // before it leave 4 * 3 = 12 values in the list, so a caller must look at the result and not
    // at the size.
    scripted.failAt = 4;
    values.clear();
    QVERIFY(!mstar.uniformityComputeScaling(values));
    QVERIFY(log.contains(QStringLiteral("QuvDisplayUniformityObjectGetScalingValues(1, 1) failed. err = 46.")));
    QCOMPARE(int(values.size()), 12);
    // An empty script sends the next computation to the real engine.
    scripted = ScriptedFactors();
    // The real engine without a uniformity run answers that it has nothing to compute from.
    values.clear();
    QVERIFY(!mstar.uniformityComputeScaling(values));
    QVERIFY(log.contains(QStringLiteral("QuvDisplayUniformityObjectGetScalingValues(0, 0) failed. err = 33.")));
}

void ControllerFamiliesTest::mstarReadiness()
{
    Rig<HarnbyMStarDisplayController> rig;
    // Byte 4 of the six-byte reply is the answer: 0 means busy and 1 ready on this class. The
    // request itself is the same for both answers.
    rig.connection->reply(reply({{4, 0}}, 6));
    QVERIFY(!rig.controller->isReadyToReceive());
    QCOMPARE(rig.connection->writes(), QStringList{"37 51 82 F1 50 1C"});
    QCOMPARE(rig.connection->transfers[0].delay, 100);
    QCOMPARE(rig.connection->settles, (QList<int>{5, 5}));
    rig.connection->reply(reply({{4, 1}}, 6));
    QVERIFY(rig.controller->isReadyToReceive());
    // The maker's base class reads the same byte the other way round.
    Rig<HarnbyDisplayController> base;
    // The reply that meant busy above means ready here, so the two classes cannot share one
    // reading of this byte.
    base.connection->reply(reply({{4, 0}}, 6));
    QVERIFY(base.controller->isReadyToReceive());
}

void ControllerFamiliesTest::fiveKOpening()
{
    Rig<Harnby5kDisplayController> rig;
    Connection& connection = *rig.connection;
    LogRecorder log;
    connection.scanned = {3};
    // Two one-byte replies are needed, because opening reads the pin value once after each of its
    // two writes.
    connection.reply({0xFF});
    connection.reply({0xC7});
    // The serial number is not compared on this class: with a single monitor connected, any text
    // opens it.
    QVERIFY(rig.controller->open(QStringLiteral("any serial")));
    QCOMPARE(connection.opens, QList<unsigned short>{3});
    QCOMPARE(connection.writes(), (QStringList{"01 D0 0C C7", "01 D2 0C", "01 D1 0C C7", "01 D2 0C"}));
    QCOMPARE(connection.readSizes(), (QList<size_t>{1, 1}));
    QCOMPARE(connection.transfers[2].address, (unsigned char)0x01);
    QCOMPARE(connection.transfers[2].name, QStringLiteral("sendSwitchBusToMaster: READ getPinValue"));
    // The first pin value is just logged; the second is checked against the C7 that was written.
    QVERIFY(log.contains(QStringLiteral("sendSwitchBusToMaster: Pin Value = 0xff.")));
    // A pin value that does not take: logged, and the monitor is open all the same.
    connection.clear();
    connection.reply({0xFF});
    connection.reply({0xFF});
    QVERIFY(rig.controller->open(7));
    QVERIFY(log.contains(QStringLiteral("Expected reply = 0xc7, got 0xff.")));
    connection.clear();
    connection.opens.clear();
    // Two monitors are refused before either is opened, since this class cannot tell them apart.
    connection.scanned = {0, 1};
    QVERIFY(!rig.controller->open(0));
    QVERIFY(log.contains(QStringLiteral("There are 2 matching displays connected. Connect only the display you wish to calibrate.")));
    QVERIFY(connection.opens.isEmpty());
    connection.scanned.clear();
    QVERIFY(!rig.controller->open(0));
    QVERIFY(log.contains(QStringLiteral("No matching displays found.")));
    connection.scanned = {4};
    connection.openable = [](unsigned short) { return false; };
    QVERIFY(!rig.controller->open(0));
    QVERIFY(log.contains(QStringLiteral("Attempt to open USB index 4 failed.")));
    QVERIFY(!rig.controller->isMultipleConnectionSupported());
}

void ControllerFamiliesTest::fiveKMatrixCodes_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("magnitude");
    QTest::newRow("3.999") << 3.999 << 0x0FFE << QString();
    QTest::newRow("1.0") << 1.0 << 0x0400 << QString();
    QTest::newRow("0.5") << 0.5 << 0x0200 << QString();
    QTest::newRow("-1.0") << -1.0 << 0xFC00 << QString();
    QTest::newRow("-0.25") << -0.25 << 0xFF00 << QString();
    QTest::newRow("4.0 refused") << 4.0 << -1 << QStringLiteral("4");
    QTest::newRow("-4.0 refused") << -4.0 << -1 << QStringLiteral("4");
    // Converting this product to an int would overflow, so the range has to be checked before the
    // conversion.
    QTest::newRow("beyond an int refused") << -1e10 << -1 << QStringLiteral("1e+10");
    QTest::newRow("infinite refused") << std::numeric_limits<double>::infinity() << -1 << QStringLiteral("inf");
    // Comparisons with NaN are false, so a check that asked only whether the magnitude is 4 or
    // more would let this one through.
    QTest::newRow("not a number refused") << std::numeric_limits<double>::quiet_NaN() << -1 << QStringLiteral("nan");
}

void ControllerFamiliesTest::fiveKMatrixCodes()
{
    QFETCH(double, value);
    QFETCH(int, code);
    QFETCH(QString, magnitude);
    Harnby5kDisplayController controller;
    LogRecorder log;
    // A recognisable starting value shows that a refusal leaves the output untouched.
    unsigned short encoded = 0x1234;
    QCOMPARE(controller.testMatrixEncode(value, encoded), code >= 0);
    QCOMPARE(int(encoded), code >= 0 ? code : 0x1234);
    if (code < 0)
        QVERIFY(log.contains(QStringLiteral("Matrix value %1 out-of-range.").arg(magnitude)));
}

void ControllerFamiliesTest::fiveKCommandSet()
{
    Rig<Harnby5kDisplayController> rig;
    Harnby5kDisplayController& fiveK = *rig.controller;
    unsigned short code = 0;
    QVERIFY(fiveK.testPreEncode(1.0, code));
    QCOMPARE(code, (unsigned short)16383);
    // 0.5 first becomes a 16-bit value, 32767.5 cut to 32767, and then a 14-bit code, 8191. Both
    // steps round down.
    QVERIFY(fiveK.testPostEncode(0.5, code));
    QCOMPARE(code, (unsigned short)(32767u * 16383u / 65535u));
    CategoryRecorder files;
    // Switching uniformity succeeds without a frame, so the log is the only trace that the call
    // was made.
    QVERIFY(fiveK.setUniformity(true) && fiveK.setUniformity(false));
    QCOMPARE(rig.connection->writeCount(), 0);
    QCOMPARE(files.lines[Logger::LOG_CONNECTION].count(QStringLiteral("<setUniformity() command called: no-op>")), 2);
    // The 4K command set: MCCS levels, the MStar colour state, uncompressed chunks.
    QVERIFY(fiveK.sendBrightness(50));
    QVERIFY(fiveK.sendInitializeColorState());
    QVERIFY(fiveK.sendRedPreLUT({0, 65535}));
    QVERIFY(fiveK.sendDisableControls());
    // Brightness uses the address F0 where the dual-scaler class uses 03. The colour state is a
    // unit matrix whose ones are 04 00, the code for 1.0, followed by two short frames. The gamma
    // chunk stands alone, without the checksum question, because read commands are off.
    QCOMPARE(rig.connection->writes(), (QStringList{"37 51 84 F0 10 00 32 69",
                                                    "37 51 94 F0 18 04 00 00 00 00 00 00 00 04 00 00 00 00 00 00 00 04 00 47",
                                                    "37 51 82 F0 36 7B", "37 51 82 F0 35 78",
                                                    "37 51 8A F0 32 00 04 00 00 00 00 3F FF B3", "37 51 82 F1 B0 FC"}));
    // A coefficient of 4 or more: the matrix is not sent.
    rig.connection->clear();
    // One coefficient out of range stops the whole matrix before any frame is built up for
    // sending.
    QVERIFY(!fiveK.sendColorMatrix({4.0, 0, 0, 0, 1, 0, 0, 0, 1}, {}, {}));
    QCOMPARE(rig.connection->writeCount(), 0);
    // Destinations and the split uniformity stay those of the dual-scaler class.
    QVERIFY(fiveK.setDestination(ColorCalibrator::Left));
    QCOMPARE(rig.connection->writes().last(), QStringLiteral("41 01 02"));
}

void ControllerFamiliesTest::tablowPackingOrder()
{
    TablowTarnelController tablow;
    tablow.sendAllUniformityValues(true);
    // 2 x 2: the interpolated halves of each row, last point first.
    tablow.setUniGridSize(2, 2);
    std::vector<unsigned short> values{1000, 1000, 1000, 3000, 3000, 3000, 5000, 5000, 5000, 7000, 7000, 7000};
    // The list is rewritten in place: twelve plain values go in, ten packed words come out. Four
    // points of five bytes are 20 bytes, or ten words.
    QVERIFY(tablow.uniformityScaleValues(values));
    QCOMPARE(values.size(), size_t(10));
    // Larger scaling values give smaller codes: 0 becomes 4095, and the top value 8191 becomes
    // 4095 - 4095 = 0.
    auto s = [](int v) { return 4095 - (v >> 1); };
    // The left half of the first row is 1000 and the midpoint 2000, that of the second 5000 and
    // 6000. Packing starts at the last row and column, giving 6000, 5000, 2000, 1000.
    QCOMPARE(unpackedPoints(values), (QList<QList<int>>{{s(6000), s(6000), s(6000)},
                                                         {s(5000), s(5000), s(5000)},
                                                         {s(2000), s(2000), s(2000)},
                                                         {s(1000), s(1000), s(1000)}}));
    // 1 x 3: (0, 2), (0, 1), (0, 0), then a point of zeros.
    tablow.setUniGridSize(1, 3);
    std::vector<unsigned short> row{0, 0, 0, 2000, 2000, 2000, 4000, 4000, 4000};
    QVERIFY(tablow.uniformityScaleValues(row));
    // Three points take 15 bytes, which is not a whole number of words. The added zero point
    // brings them to 20 bytes and so to ten words.
    QCOMPARE(unpackedPoints(row), (QList<QList<int>>{{s(2000), s(2000), s(2000)},
                                                      {s(1000), s(1000), s(1000)},
                                                      {s(0), s(0), s(0)},
                                                      {0, 0, 0}}));
    LogRecorder log;
    // Four values cannot fill the grid of 1 x 3 points, and the refused list keeps its size
    // instead of being half packed.
    std::vector<unsigned short> misfit(4, 1);
    QVERIFY(!tablow.uniformityScaleValues(misfit));
    QCOMPARE(misfit.size(), size_t(4));
    QVERIFY(log.contains(QStringLiteral("Failed to load uniformity values.")));
}

void ControllerFamiliesTest::tablowOtherwiseTarnel()
{
    Rig<TablowTarnelController> tablow;
    Rig<TarnelDisplayController> tarnel;
    // Both controllers are driven through the common base class with identical calls, so that
    // equal frames show the variant differing in its packing alone.
    for (DisplayController* controller : {static_cast<DisplayController*>(tablow.controller.get()),
                                          static_cast<DisplayController*>(tarnel.controller.get())}) {
        controller->sendEnableControls();
        controller->sendRedPostLUT(ramp(1024));
        controller->setCurrentPreset(ColorCalibrator::Calibration2);
        controller->setUniformity(true);
    }
    QCOMPARE(tablow.connection->writes(), tarnel.connection->writes());
    // The count guards against two empty or shortened records comparing as equal.
    QCOMPARE(tablow.connection->writeCount(), 24);
}

void ControllerFamiliesTest::loopbackShowsTheFamilies()
{
    // Collects the text lines that the loopback produces in place of real transfers; status
    // numbers are ignored. It is declared before the controllers and therefore outlives them,
    // which matters because they are given its address.
    class Lines : public IMessageObserver
    {
    public:
        void update(const std::string& text) override { lines << QString::fromStdString(text); }
        void statusUpdate(int) override {}
        QStringList lines;
    } observer;
    HarnbyMStarDisplayController mstar;
    QVERIFY(mstar.attachLoopback(&observer));
    mstar.setCurrentPreset(ColorCalibrator::Calibration1);
    QVERIFY(mstar.setUniformity(true));
    HarnbyDualScalarDisplayController dual;
    QVERIFY(dual.attachLoopback(&observer));
    QVERIFY(dual.setDestination(ColorCalibrator::Left));
    // Bytes are printed without leading zeros, and the last byte of a frame is replaced by <cksum>
    // whatever it is: 41 02 00 appears as 0x41 0x2 <cksum>. The destination bytes are therefore
    // not visible in this output. The first line also shows that choosing the current preset sent
    // nothing.
    QCOMPARE(observer.lines, (QStringList{"0x37 0x51 0x83 0xf0 0x79 0x1 <cksum>", "0x41 0x2 <cksum>", "0x41 0x3 <cksum>",
                                          "0x41 0x1 <cksum>"}));
}

PALIMOR_TEST_GUILESS_MAIN(ControllerFamiliesTest)
#include "tst_ControllerFamilies.moc"
