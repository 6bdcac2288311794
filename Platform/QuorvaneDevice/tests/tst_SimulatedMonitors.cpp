// The simulated monitors: the edition monitor's scaler reached through the
// bridge (frames, decoders, replies, colour state, optics, models, faults,
// bad input) and the third-party DDC monitor.

#include "GenFun.h"
#include "HubProxy.h"
#include "ScalerFrames.h"
#include "SimLayer.h"

#include "QuorvaneDevice/Simulator.h"
#include "TestEnvironment.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace ScalerFrames;

namespace {

// The simulated world is one object for the whole process, so monitors, fault rules and the trace
// carry over from one test to the next unless init() resets them.
quvsim::World& world()
{
    return quvsim::World::instance();
}

// Malformed text gives an empty object and no error, so a typo in a rule or a settings literal
// shows up only as a simulator that does not do what the test expects.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

double Y(const quvsim::Tristimulus& t)
{
    return t.Y;
}

// Counts since the last clearTrace(). Because init() clears the trace after connecting, a test
// that expects 0 judges its own frames and not those of the connection.
int protocolErrorsInTrace()
{
    int count = 0;
    for (const QJsonObject& entry : world().trace())
        count += entry.value(QStringLiteral("event")).toString() == QLatin1String("protocolError");
    return count;
}

// The loop runs on after a match, so the last matching entry in the trace wins. The result is
// empty when no such event was traced or when the field is not a string.
QString lastEvent(const QString& event, const QString& field)
{
    QString value;
    for (const QJsonObject& entry : world().trace()) {
        if (entry.value(QStringLiteral("event")).toString() == event)
            value = entry.value(field).toString();
    }
    return value;
}

// EDID descriptor text of a tag (0xFC name, 0xFF serial).
QString descriptor(const QByteArray& edid, quint8 tag)
{
    // The four 18-byte descriptors of an EDID base block start at 54, 72, 90 and 108. Two leading
    // zero bytes tell a text descriptor from a detailed timing, whose first two bytes are its
    // pixel clock. The text takes up to 13 bytes from offset 5 and ends at a newline.
    for (int offset = 54; offset < 126; offset += 18) {
        if (edid.at(offset) == 0 && edid.at(offset + 1) == 0 && quint8(edid.at(offset + 3)) == tag)
            return QString::fromLatin1(edid.mid(offset + 5, 13)).section(QLatin1Char('\n'), 0, 0).trimmed();
    }
    return QString();
}

// The maker is three 5-bit letters in a big-endian word, with 1 standing for A. KQT is 11, 17, 20:
// (11 << 10) + (17 << 5) + 20 = 0x2E34, so bytes 8 and 9 are 2E 34.
QString makerOf(const QByteArray& edid)
{
    const int id = (quint8(edid.at(8)) << 8) | quint8(edid.at(9));
    return QString(QChar('A' + ((id >> 10) & 31) - 1)) + QChar('A' + ((id >> 5) & 31) - 1) + QChar('A' + (id & 31) - 1);
}

}

// Drives the simulated monitors from both ends. A test sends raw or built frames through the
// bridge, as the controller would, then compares what the bridge reads back, what the simulator's
// monitor object reports and what the trace recorded. truthXyz() gives the light the simulated
// screen emits, so a test can check the visible effect of a frame and not just the stored value.
// init() builds a fresh world with one open TG1530 before every test; tests that remove or replace
// that monitor depend on the next init() to put it back.
class tst_SimulatedMonitors : public QObject
{
    Q_OBJECT

private:
    // Belongs to the world, not to the test. world().reset() and removeMonitor() take the monitor
    // away, so the pointer must not be used after them until it is assigned again.
    quvsim::EditionMonitor* m_monitor = nullptr;

    // Returns null when the world refuses the entry or when the plugged monitor is not an edition
    // monitor. The warning carries the simulator's reason, as the callers see just the null.
    quvsim::EditionMonitor* plug(const QString& model = QStringLiteral("TG1530"))
    {
        QJsonObject entry{{QStringLiteral("model"), model},
                          {QStringLiteral("topology"), QJsonObject{{QStringLiteral("highSpeed"), 0}, {QStringLiteral("superSpeed"), 1}}}};
        QString error;
        auto* monitor = dynamic_cast<quvsim::EditionMonitor*>(world().plugMonitor(entry, &error));
        if (!monitor)
            qWarning("%s", qPrintable(error));
        return monitor;
    }
    // The monitor open through the bridge, as the hub connection leaves it.
    bool connect()
    {
        m_monitor = plug();
        // The order matters: the bridge is initialised, then the device opened, then the bus speed
        // set, and && stops at the first step that fails. Index 0 leads to m_monitor because
        // init() has just emptied the world and this is the one monitor plugged in.
        return m_monitor && Init() == 1 && OpenDevice(0) == 1 && SetBusSpeed(0x6E, 1, 1) == 1;
    }

private slots:
    void initTestCase()
    {
        // Empty sinks swallow the bridge's own console and output text, which would otherwise mix
        // with the test log.
        wirebridge::setConsoleSink([](const std::string&) {});
        wirebridge::setOutputSink([](const std::string&) {});
    }
    void init()
    {
        // The bridge is closed before the world is reset, so that it does not hold a device the
        // reset takes away. Time scale 0 removes the simulated delays, the new SimLayer links the
        // bridge to the fresh world, and the trace is cleared last so that it starts empty for the
        // test.
        Deinit();
        world().reset();
        world().setTimeScale(0);
        wirebridge::setDeviceLayer(std::make_unique<wirebridge::SimLayer>());
        QVERIFY(connect());
        world().clearTrace();
    }
    void cleanupTestCase()
    {
        // Same order as in init(): close the bridge, empty the world, then take the simulated
        // device layer out so that nothing keeps pointing into it.
        Deinit();
        world().reset();
        wirebridge::setDeviceLayer(nullptr);
    }

    void framesToState();
    void replies_data();
    void replies();
    void decodeLutImages();
    void decodeMatrix();
    void decodeUniformity();
    void calibrationTime();
    void busyWindowAndNullReply();
    void colorState();
    void identityIsTheNativePanel();
    void handMadePipeline();
    void models_data();
    void models();
    void secondMonitorAndFirmwareOption();
    void faults();
    void nakedChunkKeepsTheWorkingLut();
    void replyFaults_data();
    void replyFaults();
    void badFrames_data();
    void badFrames();
    void settingsRefused_data();
    void settingsRefused();
    void unpluggedReadsAreEmpty();
    void ddcMonitor();
    void ddcMonitorOptions();
    void settingsOutliveTheProgram();
};

// Walks the main commands as literal bytes, not through the frame helpers, so an error shared by
// helper and simulator cannot hide. After each frame the monitor's state is read directly.
void tst_SimulatedMonitors::framesToState()
{
    // A frame is 0x80 plus a byte count, the counted bytes, then a checksum that brings the XOR of
    // the whole frame to 3F. Here 84 counts F0 22 02 6B, so 6B is still data and 00 is the
    // checksum: 84 ^ F0 ^ 22 ^ 02 ^ 6B ^ 00 = 3F.
    QVERIFY(write(QByteArray::fromHex("84F022026B00")));
    QCOMPARE(m_monitor->activePreset(), 2);
    QCOMPARE(lastEvent(QStringLiteral("scalerFrame"), QStringLiteral("subAddress")), QStringLiteral("52"));

    const double full = Y(m_monitor->truthXyz(Qt::white));
    QVERIFY(write(QByteArray::fromHex("84031000329A")));
    QCOMPARE(m_monitor->brightness(2), 50);
    const double half = Y(m_monitor->truthXyz(Qt::white));
    QVERIFY(half < full);
    // Brightness 50 is a drive of 0.5, and 0.5 to the power 1.15 is about 0.451. The expected
    // ratio is therefore 0.08 + 0.92 * 0.451, about 0.495, and not one half: the 0.08 is light
    // that stays at brightness 0.
    QVERIFY(qAbs(half / full - (0.08 + 0.92 * std::pow(0.5, 1.15))) < 0.01);
    QVERIFY(write(QByteArray::fromHex("840312004BE1")));
    QCOMPARE(m_monitor->contrast(), 75);

    QVERIFY(write(QByteArray::fromHex("82F05518")));
    QVERIFY(m_monitor->osdLocked());
    QVERIFY(send(QByteArray::fromHex("F056")));
    QVERIFY(!m_monitor->osdLocked());

    QVERIFY(write(QByteArray::fromHex("83F060002C")));
    QVERIFY(m_monitor->colorStateOpen());
    // The length 95 is 21 bytes: three of command and nine 16-bit matrix codes. Nine zero codes
    // mean identity, because the diagonal is stored as its difference from 1. The matrix is
    // accepted here because F0 60 00 has opened the colour state.
    QVERIFY(write(QByteArray::fromHex("95F02012") + QByteArray(18, 0) + char(0x68)));
    QCOMPARE(m_monitor->workingPipeline().matrix, QVector<double>({1, 0, 0, 0, 1, 0, 0, 0, 1}));
    QVERIFY(write(QByteArray::fromHex("83F060FFD3")));
    QVERIFY(!m_monitor->colorStateOpen());
    // F0 79 switches the uniformity correction of preset 1 and F0 7A that of preset 2; the last
    // data byte is 1 for on and 0 for off.
    QVERIFY(write(QByteArray::fromHex("83F0790134")));
    QVERIFY(m_monitor->uniformityOn(1));
    QVERIFY(write(QByteArray::fromHex("83F07A0036")));
    QVERIFY(!m_monitor->uniformityOn(2));
    QVERIFY(write(QByteArray::fromHex("82F0662B")));
    QVERIFY(write(QByteArray::fromHex("82F180CC")));
    // The factory reset: the active preset goes from 2 back to 1 and the brightness of preset 2
    // from 50 to 100. It also turns off the uniformity of preset 1, which the last check of the
    // next block relies on.
    QVERIFY(write(QByteArray::fromHex("8403040001BD")));
    QCOMPARE(m_monitor->activePreset(), 1);
    QCOMPARE(m_monitor->brightness(2), 100);
    QCOMPARE(protocolErrorsInTrace(), 0);

    // Frames of the other controller families are recognised and change nothing.
    QVERIFY(write(QByteArray::fromHex("82F07934")));
    QVERIFY(write(QByteArray::fromHex("83F1790135")));
    QVERIFY(write(QByteArray::fromHex("89F1720400002301560441")));
    QCOMPARE(protocolErrorsInTrace(), 0);
    QCOMPARE(lastEvent(QStringLiteral("scalerFrame"), QStringLiteral("name")), QStringLiteral("otherFamily"));
    // The frame 83 F1 79 01 differs from the one that turns this correction on in its prefix, F1
    // for F0, and in the checksum. A decoder that looked at 79 alone would fail here.
    QVERIFY(!m_monitor->uniformityOn(1));

    // A bad checksum: acknowledged, ignored, a protocol error in the trace.
    QVERIFY(write(QByteArray::fromHex("84F022036800")));
    // The bytes 84 F0 22 03 68 XOR to 3D, so a valid checksum would be 02, but the frame carries
    // 00. The preset stays at 1, although the write itself succeeded.
    QCOMPARE(m_monitor->activePreset(), 1);
    QCOMPARE(protocolErrorsInTrace(), 1);
    QCOMPARE(lastEvent(QStringLiteral("protocolError"), QStringLiteral("reason")), QStringLiteral("bad checksum"));
}

void tst_SimulatedMonitors::replies_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("expected");

    // A reply's checksum is the XOR of its bytes started from 0x50. The value reply holds the
    // maximum and then the current value as two-byte numbers: 00 64 00 64 is 100 of 100. A read
    // longer than the reply is filled up with zeros, here nine of them to reach 20 bytes.
    QTest::newRow("brightness") << QByteArray::fromHex("820110AC") << 20
                                << QByteArray::fromHex("6E880200100000640064") + QByteArray(1, char(0x50 ^ 0x6E ^ 0x88 ^ 0x02 ^ 0x10 ^ 0x64 ^ 0x64)) + QByteArray(9, 0);
    // A read of exactly 11 bytes ends on the checksum, with no padding. The current value 0x32 is
    // 50, the contrast of a new monitor.
    QTest::newRow("contrast") << QByteArray::fromHex("820112AE") << 11
                              << QByteArray::fromHex("6E880200120000640032") + QByteArray(1, char(0x50 ^ 0x6E ^ 0x88 ^ 0x02 ^ 0x12 ^ 0x64 ^ 0x32));
    // The version stands at index 8 and 9, so 02 07 is firmware 2.7. The length 89 counts nine
    // bytes from F1 up to the zero after the 07, and the checksum is byte 12.
    QTest::newRow("firmware") << QByteArray::fromHex("82F1004C") << 12
                              << QByteArray::fromHex("6E89F100000000000207") + QByteArray(1, 0) + char(0x50 ^ 0x6E ^ 0x89 ^ 0xF1 ^ 0x02 ^ 0x07);
    // An idle monitor has 0 at index 4 and 1 at index 7 and 9; the busy test below expects these
    // three reversed. The read stops at 11 bytes, one short of the checksum, so the row leaves
    // that out.
    QTest::newRow("ready") << QByteArray::fromHex("82F1501C") << 11 << QByteArray::fromHex("6E89F15000000001000100");
}

void tst_SimulatedMonitors::replies()
{
    QFETCH(QByteArray, request);
    QFETCH(int, length);
    QFETCH(QByteArray, expected);
    QVERIFY(write(request));
    QCOMPARE(read(length).toHex(' '), expected.left(length).toHex(' '));
}

void tst_SimulatedMonitors::decodeLutImages()
{
    const QByteArray pre = preImage(rampLut());
    // The first twelve bytes are eight 12-bit values, 000 200 400 up to E00. Neighbours are 512
    // apart because the image takes every eighth entry of a ramp that rises by 64.
    QCOMPARE(pre.left(12), QByteArray::fromHex("000200400600800A00C00E00"));
    QCOMPARE(quint8(pre.at(195)), quint8(7));
    QCOMPARE(quint8(pre.at(196)), quint8(31));
    const QByteArray post = postImage(rampLut());
    // Post-LUT words hold 14 bits, so the last ramp entry, 64 * 1023 = 65472, becomes 65472 >> 2 =
    // 3FF0. The image ends with entries 1021, 1022 and 1023 and then 3FF0 once more.
    QCOMPARE(post.right(8), QByteArray::fromHex("3FD03FE03FF03FF0"));

    QVERIFY(send(QByteArray::fromHex("F06000")));
    QVERIFY(sendImage(0x34, 0x10, pre));
    QVERIFY(sendImage(0x30, 0x12, post));
    const quvsim::MonitorPipeline working = m_monitor->workingPipeline();
    // The pre-LUT has 129 nodes over a table of 1024 entries. Node 128 would need entry 1024,
    // which does not exist, so it takes the last one, 1023.
    for (int j = 0; j < 129; ++j)
        QCOMPARE(working.preLut[j], 64.0 * (j < 128 ? 8 * j : 1023));
    // The image went to channel 0x12, which is index 2. Shifting down and up by two gives the
    // precision left by the 14-bit words. Index 0 was not sent and must still hold the identity
    // ramp, which ends at 65535 and not at 65472.
    for (int k = 0; k < 1024; ++k)
        QCOMPARE(working.postLuts[2][k], double((64 * k) >> 2 << 2));
    QCOMPARE(working.postLuts[0][512], 512.0 / 1023 * 65535);
    QCOMPARE(protocolErrorsInTrace(), 0);
    // The ready reply's status byte is the last image's XOR.
    quint8 check = 0;
    for (char byte : post)
        check ^= quint8(byte);
    // The post image was sent after the pre image, so its XOR is the one that must stand at index
    // 5 of the ready reply.
    QVERIFY(send(QByteArray::fromHex("F150")));
    QCOMPARE(quint8(read(11).at(5)), check);
}

void tst_SimulatedMonitors::decodeMatrix()
{
    QVERIFY(send(QByteArray::fromHex("F06000")));
    // Codes 0x8000, 0x8001, 0xC001 and 0x0021: 0.5, -0.5, -0.25, -0.99951.
    QByteArray command = QByteArray::fromHex("F02012");
    // Codes are little-endian, so 0080 is 0x8000. Bit 0 counts as -1 and the upper eleven bits as
    // a fraction: 0xC001 is 0.75 - 1 = -0.25, and 0x0021 is 1/2048 - 1 = -0.99951. On the diagonal
    // 1 is added, so 0x8000 gives 1.5 there and a zero code gives 1.
    command += QByteArray::fromHex("0080" "0180" "01C0" "2100" "0000" "0000" "0000" "0000" "0080");
    QVERIFY(send(command));
    const QVector<double> m = m_monitor->workingPipeline().matrix;
    QCOMPARE(m[0], 1.5);
    QCOMPARE(m[1], -0.5);
    QCOMPARE(m[2], -0.25);
    QVERIFY(qAbs(m[3] - (-0.99951)) < 1e-5);
    QCOMPARE(m[4], 1.0);
    QCOMPARE(m[8], 1.5);
    // The controller's own encoding round-trips.
    QVERIFY(send(matrixCommand({0.9, 0.1, -0.05, 0.02, 1.1, 0.0, -0.3, 0.25, 0.95})));
    const QVector<double> back = m_monitor->workingPipeline().matrix;
    // The fraction moves in steps of 1/2048, so values such as 0.9 or 0.1 cannot come back
    // exactly; one step is the error allowed.
    const QVector<double> sent{0.9, 0.1, -0.05, 0.02, 1.1, 0.0, -0.3, 0.25, 0.95};
    for (int i = 0; i < 9; ++i)
        QVERIFY2(qAbs(back[i] - sent[i]) <= 1.0 / 2048, qPrintable(QString::number(i)));
}

// Checks the packing of the correction table and then the whole upload: grid size, start, data
// blocks, save. The table can be read back for preset 1 only after the save.
void tst_SimulatedMonitors::decodeUniformity()
{
    const QSize grid = m_monitor->uniformityGrid();
    QCOMPARE(grid, QSize(32, 18));
    QVector<int> values(grid.width() * grid.height() * 3, 8191);
    const int example[9] = {8191, 8191, 8191, 0, 0, 0, 4000, 6000, 2000};
    for (int i = 0; i < 9; ++i)
        values[i] = example[i];
    const QByteArray data = uniformityData(values);
    // Each grid node takes five bytes, which hold how far its three values lie below 8191, halved
    // to 12 bits. For 4000, 6000, 2000 these are 82F, 447 and C17. The first is stored as 08 2F;
    // the other two share a byte for their high digits, 4C, followed by their low bytes 47 and 17.
    QCOMPARE(data.left(20), QByteArray::fromHex("00000000000FFFFFFFFF082F4C47170000000000"));
    // The library's order: the grid size first, then the start.
    QVERIFY(send(QByteArray::fromHex("F07100002000120001")));
    QVERIFY(send(QByteArray::fromHex("F070")));
    QVERIFY(sendUniformity(data));
    QVERIFY(send(QByteArray::fromHex("F073")));
    QCOMPARE(protocolErrorsInTrace(), 0);
    const QVector<double> table = m_monitor->uniformityTable(1);
    QCOMPARE(table.size(), 18 * 32 * 3);
    // The table comes back as factors of 1, so it is scaled up by 8191 again. Halving drops the
    // lowest bit: 4000 is stored as 2095 and comes back as about 4001, which is why a difference
    // of 2 is accepted.
    for (int i = 0; i < 9; ++i)
        QVERIFY2(qAbs(table[i] * 8191 - example[i]) <= 2, qPrintable(QString::number(i)));
}

void tst_SimulatedMonitors::calibrationTime()
{
    // The byte after F0 40 is the preset, and the five values after it are kept in decimal: 05 03
    // 15 09 07 becomes 5-3-21-9-7.
    QVERIFY(send(QByteArray::fromHex("F040020503150907")));
    QCOMPARE(m_monitor->calibrationTime(2), QStringLiteral("5-3-21-9-7"));
    // The padded request of the controller: twelve bytes, trailing zeros ignored.
    QVERIFY(write(QByteArray::fromHex("83F140020F0000000000")));
    const QByteArray reply = read(13);
    QCOMPARE(reply.mid(6, 5), QByteArray::fromHex("0503150907"));
    QCOMPARE(QStringLiteral("%1-%2-%3-%4-%5").arg(quint8(reply[6])).arg(quint8(reply[7])).arg(quint8(reply[8])).arg(quint8(reply[9])).arg(quint8(reply[10])),
             QStringLiteral("5-3-21-9-7"));
    QCOMPARE(protocolErrorsInTrace(), 0);
}

void tst_SimulatedMonitors::busyWindowAndNullReply()
{
    // Nothing has been asked yet, so the monitor answers with an empty message: length 80 means no
    // data, and the checksum is 50 ^ 6E ^ 80 = BE. The rest of the read is zeros.
    QCOMPARE(read(6), QByteArray::fromHex("6E80BE000000"));
    // Simulated durations are multiplied by the time scale, so the 0 set in init() would shrink
    // the busy window to nothing. At scale 1 the window lasts a minute, long enough that a slow
    // machine still reads the reply inside it.
    world().setTimeScale(1);
    world().addRule(json(R"({"when": {"device": "Scaler", "command": "applyColorState"}, "then": {"busyMs": 60000}})"));
    QVERIFY(send(QByteArray::fromHex("F06000")));
    QVERIFY(send(QByteArray::fromHex("F060FF")));
    QVERIFY(send(QByteArray::fromHex("F150")));
    const QByteArray busy = read(12);
    QCOMPARE(quint8(busy[4]), quint8(1));
    QCOMPARE(quint8(busy[7]), quint8(0));
    QCOMPARE(quint8(busy[9]), quint8(0));
    // Back to 0, so that the minute of busy time cannot hold up what follows.
    world().setTimeScale(0);
}

// Follows the two copies of a pipeline. While the state is open the screen shows the working copy,
// apply writes it to the active preset, and closing or switching the preset drops it. With the
// state closed the screen shows the committed copy.
void tst_SimulatedMonitors::colorState()
{
    const QColor grey(128, 128, 128);
    const double native = Y(m_monitor->truthXyz(grey));
    QVERIFY(send(QByteArray::fromHex("F06000")));
    QCOMPARE(Y(m_monitor->truthXyz(grey)), native);
    // An upload changes the screen at once (a darker post-LUT on all channels).
    QVector<quint16> dark(1024);
    // The table ends at 32 * 1023 = 32736, about half of 65535, so grey falls to about half its
    // light, below the limit of 0.6. It has to go to all three channels, or just one colour would
    // darken.
    for (int i = 0; i < 1024; ++i)
        dark[i] = quint16(32 * i);
    for (quint8 channel = 0x10; channel <= 0x12; ++channel)
        QVERIFY(sendImage(0x30, channel, postImage(dark)));
    const double uploaded = Y(m_monitor->truthXyz(grey));
    QVERIFY(uploaded < native * 0.6);
    // The upload is visible but not yet stored: preset 1 still ends at 65535.
    QCOMPARE(m_monitor->committedPipeline(1).postLuts[0][1023], 65535.0);
    // Apply commits to the active preset.
    QVERIFY(send(QByteArray::fromHex("F060FF")));
    QCOMPARE(m_monitor->committedPipeline(1).postLuts[0][1023], double((32 * 1023) >> 2 << 2));
    QCOMPARE(Y(m_monitor->truthXyz(grey)), uploaded);
    // Open again: native readings; close discards what was uploaded since.
    QVERIFY(send(QByteArray::fromHex("F06000")));
    QCOMPARE(Y(m_monitor->truthXyz(grey)), native);
    QVERIFY(sendImage(0x30, 0x10, postImage(rampLut())));
    QVERIFY(send(QByteArray::fromHex("F066")));
    QCOMPARE(Y(m_monitor->truthXyz(grey)), uploaded);
    // A preset switch discards too; CAL2 shows its own (identity) pipeline.
    QVERIFY(send(QByteArray::fromHex("F06000")));
    QVERIFY(send(QByteArray::fromHex("F02202")));
    QVERIFY(!m_monitor->colorStateOpen());
    QCOMPARE(Y(m_monitor->truthXyz(grey)), native);
    // Factory reset: identity, times and uniformity cleared, controls unlocked.
    QVERIFY(send(QByteArray::fromHex("F02201")));
    QVERIFY(send(QByteArray::fromHex("F055")));
    QVERIFY(send(QByteArray::fromHex("F040010503150907")));
    QVERIFY(send(QByteArray::fromHex("F07901")));
    QVERIFY(send(QByteArray::fromHex("03040001")));
    QCOMPARE(Y(m_monitor->truthXyz(grey)), native);
    QVERIFY(!m_monitor->osdLocked());
    QVERIFY(m_monitor->calibrationTime(1).isEmpty());
    QVERIFY(!m_monitor->uniformityOn(1));
    QCOMPARE(protocolErrorsInTrace(), 0);
}

// Measures some colours through the monitor, removes it and measures the same colours on the bare
// display. The display pointer is fetched first and stays usable, while m_monitor is gone for the
// rest of the test.
void tst_SimulatedMonitors::identityIsTheNativePanel()
{
    const QVector<QColor> colours{Qt::white, QColor(128, 128, 128), QColor(200, 30, 90), QColor(10, 10, 10), Qt::blue};
    QVector<quvsim::Tristimulus> withMonitor;
    for (const QColor& colour : colours)
        withMonitor.append(m_monitor->truthXyz(colour));
    quvsim::VirtualDisplay* display = world().display(0);
    Deinit();
    world().removeMonitor(m_monitor);
    for (int i = 0; i < colours.size(); ++i) {
        const quvsim::Tristimulus native = display->emittedXyz(colours[i]);
        // Equal but for the link's ten bits (LUT output >> 6).
        QVERIFY2(qAbs(withMonitor[i].Y - native.Y) <= 0.01 * native.Y + 1e-4, qPrintable(colours[i].name()));
        QVERIFY(qAbs(withMonitor[i].X - native.X) <= 0.01 * native.X + 1e-4);
        QVERIFY(qAbs(withMonitor[i].Z - native.Z) <= 0.01 * native.Z + 1e-4);
    }
}

// Checks matrix, post-LUT and uniformity by comparing each with another way to get the same light:
// a swapped primary, a contrast setting and a gain on the bare panel. No expected value is typed
// in.
void tst_SimulatedMonitors::handMadePipeline()
{
    const QPointF centre(0.5, 0.5);
    const QPointF corner(0.0, 0.0);
    const quvsim::Tristimulus nativeGreen = m_monitor->truthXyz(Qt::green, centre);
    const quvsim::Tristimulus nativeRed = m_monitor->truthXyz(Qt::red, centre);

    QVERIFY(send(QByteArray::fromHex("F06000")));
    // R and G swapped in the matrix.
    // (An off-diagonal 1 wraps in the scaler's encoding; 2047/2048 is the largest.)
    const double one = 2047.0 / 2048;
    // The zero diagonal entries are stored as 0 - 1 = -1, which the encoding can hold, while an
    // off-diagonal 1 cannot be stored. 2047/2048 is short by about 0.05 percent, well inside the
    // limit of 0.3 percent.
    QVERIFY(send(matrixCommand({0, one, 0, one, 0, 0, 0, 0, 1})));
    QVERIFY(qAbs(m_monitor->truthXyz(Qt::red, centre).Y - nativeGreen.Y) <= 0.003 * nativeGreen.Y);
    QVERIFY(qAbs(m_monitor->truthXyz(Qt::green, centre).Y - nativeRed.Y) <= 0.003 * nativeRed.Y);
    QVERIFY(qAbs(m_monitor->truthXyz(Qt::red, centre).X - nativeGreen.X) <= 0.003 * nativeGreen.X);
    // A half-scale blue post-LUT drives blue like a gain of 0.5 on the bare panel.
    QVector<quint16> half(1024);
    for (int i = 0; i < 1024; ++i)
        half[i] = quint16(std::lround(i / 1023.0 * 32768));
    QVERIFY(sendImage(0x30, 0x12, postImage(half)));
    const double blue = m_monitor->truthXyz(Qt::blue, centre).Y;
    QVERIFY(send(QByteArray::fromHex("F060FF")));

    // A corner factor of 0.8: the same drive as contrast 30 without correction.
    QVector<int> values(32 * 18 * 3, 8191);
    // The three values of the first grid node sit at the corner that is measured, and int(0.8 *
    // 8191) is 6552. The other nodes stay at 8191, a factor of 1.
    values[0] = values[1] = values[2] = int(0.8 * 8191);
    QVERIFY(send(QByteArray::fromHex("F070")));
    QVERIFY(send(QByteArray::fromHex("F07100002000120001")));
    QVERIFY(sendUniformity(uniformityData(values)));
    QVERIFY(send(QByteArray::fromHex("F073")));
    QVERIFY(send(QByteArray::fromHex("F07901")));
    const double whiteCorrected = m_monitor->truthXyz(Qt::white, corner).Y;
    // The correction is switched off before the contrast goes to 0x1E, which is 30. With both
    // active the corner would be dimmed twice and the comparison would fail.
    QVERIFY(send(QByteArray::fromHex("F07900")));
    QVERIFY(send(QByteArray::fromHex("0312001E")));
    const double whiteContrast30 = m_monitor->truthXyz(Qt::white, corner).Y;
    QVERIFY(qAbs(whiteCorrected - whiteContrast30) <= 0.002 * whiteContrast30);

    // The bare panel with a blue gain of 0.5 shows the same blue.
    quvsim::VirtualDisplay* display = world().display(0);
    Deinit();
    world().removeMonitor(m_monitor);
    display->setGains(1, 1, 0.5);
    QVERIFY(qAbs(display->emittedXyz(Qt::blue, centre).Y - blue) <= 0.004 * blue);
    display->setGains(1, 1, 1);
}

// The grid belongs to the exact model name: "TG1640-4K B" has the grid of the TG1640, not of the
// TG1640-4K, so matching by the start of the name would be wrong. The underscore spelling counts
// as the 4K model.
void tst_SimulatedMonitors::models_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QSize>("grid");
    for (const auto& row : {std::make_pair("TG1640-4K", QSize(62, 35)), std::make_pair("TG1640", QSize(42, 24)),
                            std::make_pair("TG1640_4K", QSize(62, 35)), std::make_pair("TG1640-4K B", QSize(42, 24)),
                            std::make_pair("TG1530", QSize(32, 18)), std::make_pair("TG1750", QSize(62, 35)),
                            std::make_pair("TG1660", QSize(62, 35)), std::make_pair("TG1910", QSize(62, 27))})
        QTest::newRow(row.first) << QString::fromLatin1(row.first) << row.second;
}

void tst_SimulatedMonitors::models()
{
    QFETCH(QString, model);
    quvsim::EditionMonitor* monitor = plug(model);
    QVERIFY(monitor);
    QTEST(monitor->uniformityGrid(), "grid");
    const QByteArray edid = monitor->edid();
    QCOMPARE(edid.size(), 128);
    // The last byte of an EDID block is chosen so that its 128 bytes add up to 0 modulo 256; the
    // sum therefore wraps on purpose.
    quint8 sum = 0;
    for (char byte : edid)
        sum = quint8(sum + quint8(byte));
    QCOMPARE(sum, quint8(0));
    QCOMPARE(makerOf(edid), QStringLiteral("KQT"));
    QCOMPARE(descriptor(edid, 0xFC), model);
    QCOMPARE(descriptor(edid, 0xFF), monitor->serialNumber());
    QCOMPARE(monitor->serialNumber().size(), 12);
    QCOMPARE(monitor->firmwareVersion(), QStringLiteral("2.7"));
}

void tst_SimulatedMonitors::secondMonitorAndFirmwareOption()
{
    // The second monitor takes other hub ports than the first, whose entry in plug() uses 0 and 1.
    // OpenDevice(2) below selects it by its high-speed number.
    auto* second = dynamic_cast<quvsim::EditionMonitor*>(world().plugMonitor(
        json(R"({"model": "TG1530", "firmware": "1.1", "topology": {"highSpeed": 2, "superSpeed": 3}})")));
    QVERIFY(second);
    QVERIFY(second->serialNumber() != m_monitor->serialNumber());
    QCOMPARE(CloseDevice(), 1);
    QCOMPARE(OpenDevice(2), 1);
    QVERIFY(SetBusSpeed(0x6E, 1, 1));
    QVERIFY(send(QByteArray::fromHex("F100")));
    const QByteArray reply = read(12);
    // Index 8 and 9 hold 1 and 1, the firmware given in the settings, while the first monitor
    // reports 2.7. The reply therefore comes from the second one.
    QCOMPARE(quint8(reply[8]), quint8(1));
    QCOMPARE(quint8(reply[9]), quint8(1));
    QVERIFY(send(QByteArray::fromHex("F144")));
    // The serial number is the twelve characters from index 5, so 17 bytes are enough and the
    // checksum is not read.
    QCOMPARE(QString::fromLatin1(read(17).mid(5, 12)), second->serialNumber());
}

void tst_SimulatedMonitors::faults()
{
    unsigned char frame[4] = {0x82, 0xF1, 0x00, 0x4C};
    // Without power the monitor does not acknowledge: the write returns 0 and the read comes back
    // empty, which is different from the null reply of an idle monitor. The same frame works again
    // once power is back.
    m_monitor->setPower(false);
    QCOMPARE(WriteI2C(0x52, frame, 4), 0);
    QVERIFY(read(12).isEmpty());
    m_monitor->setPower(true);
    QCOMPARE(WriteI2C(0x52, frame, 4), 1);

    // The hub unplugged in the middle of a post-LUT: the rest fails, nothing applied.
    QVERIFY(send(QByteArray::fromHex("F06000")));
    world().addRule(json(R"({"when": {"device": "UsbHub", "command": "I2cWrite", "nth": 5}, "then": {"unplug": {}}})"));
    QVERIFY(!sendImage(0x30, 0x10, postImage(rampLut())));
    QVERIFY(!m_monitor->isPlugged());
    // The monitor has to be plugged in again before it is examined, since an unplugged one returns
    // empty tables. The ramp would have ended at 65472, so 65535 shows that no part of the broken
    // image was applied.
    m_monitor->replug();
    QCOMPARE(m_monitor->workingPipeline().postLuts[0][1023], 65535.0);
}

void tst_SimulatedMonitors::nakedChunkKeepsTheWorkingLut()
{
    QVERIFY(send(QByteArray::fromHex("F06000")));
    world().addRule(json(R"({"when": {"device": "Scaler", "command": "postLut", "nth": 3}, "then": {"nak": true}})"));
    // The controller does not advance the offset after a refused chunk.
    const QByteArray image = postImage(rampLut());
    int offset = 0;
    // remaining shrinks with every chunk but offset only after an accepted one. After the refusal
    // the same 100 bytes are sent again in the next round, so the transfer ends 100 bytes short
    // and the image is never complete.
    for (int remaining = image.size(); remaining > 0;) {
        const int n = std::min(100, remaining);
        QByteArray command = QByteArray::fromHex("F03010");
        command.append(char(n)).append(char(offset & 0xFF)).append(char(offset >> 8)).append(image.mid(offset, n));
        if (send(command))
            offset += n;
        remaining -= n;
    }
    // Entry 512 of the ramp would be 32768; the identity value is about 32799.5. The incomplete
    // image thus left the working table alone, and the apply that follows commits the identity.
    QCOMPARE(m_monitor->workingPipeline().postLuts[0][512], 512.0 / 1023 * 65535);
    QVERIFY(send(QByteArray::fromHex("F060FF")));
    QCOMPARE(m_monitor->committedPipeline(1).postLuts[0][512], 512.0 / 1023 * 65535);
}

// Each row names the request, the fault rule for its reply, the length to read, and the index and
// value expected there. The byte numbers in the rules are the same indexes the test reads.
void tst_SimulatedMonitors::replyFaults_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("value");

    QTest::newRow("firmware byte 5") << QByteArray::fromHex("F100")
                                     << R"({"when": {"command": "firmwareVersionReply"}, "then": {"corrupt": {"byte": 5, "value": 1}}})" << 12 << 5 << 1;
    QTest::newRow("ready byte 9") << QByteArray::fromHex("F150")
                                  << R"({"when": {"command": "readyQueryReply"}, "then": {"corrupt": {"byte": 9, "value": 0}}})" << 11 << 9 << 0;
    QTest::newRow("serial") << QByteArray::fromHex("F144")
                            << R"({"when": {"command": "serialNumberReply"}, "then": {"corrupt": {"byte": 7, "value": 63}}})" << 17 << 7 << 63;
    // Index 8 normally holds 2, the first number of the firmware. The reply is cut to six bytes,
    // so the read finds 0 there.
    QTest::newRow("short reply") << QByteArray::fromHex("F100") << R"({"when": {"command": "firmwareVersionReply"}, "then": {"short": 6}})"
                                 << 12 << 8 << 0;
}

void tst_SimulatedMonitors::replyFaults()
{
    QFETCH(QByteArray, request);
    QFETCH(QString, rule);
    QFETCH(int, length);
    QFETCH(int, index);
    QVERIFY(world().addRule(json(rule.toUtf8().constData())) > 0);
    QVERIFY(send(request));
    QTEST(int(quint8(read(length).at(index))), "value");
}

// The reason column is the exact text expected in the trace, and badFrames() also uses it to
// choose what to send beforehand. "post" and the payload "beyond" are markers that badFrames()
// replaces with steps of its own.
void tst_SimulatedMonitors::badFrames_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("reason");

    // 02 lacks the 0x80 that marks a length. In the next row 88 promises eight bytes, but two
    // follow. Both are refused before the command is looked at.
    QTest::newRow("length byte below 0x80") << QByteArray::fromHex("02F15000") << "length byte below 0x80";
    QTest::newRow("length beyond the payload") << QByteArray::fromHex("88F150") << "length beyond the payload";
    // The first code is 0x0002, which has a bit set between the sign in bit 0 and the fraction
    // from bit 5 up; those four bits must be zero.
    QTest::newRow("matrix word with bits 1-4") << frame(QByteArray::fromHex("F02012") + QByteArray::fromHex("0200") + QByteArray(16, 0))
                                               << "setMatrix refused";
    QByteArray broken = postImage(rampLut());
    broken[60] = char(0x7F);
    QTest::newRow("inconsistent post-LUT") << broken << "post";
    // 1F asks for a width of 31, while the TG1530 has 32 by 18 nodes.
    QTest::newRow("grid other than the model's") << frame(QByteArray::fromHex("F07100001F00120001")) << "uniformityGrid refused";
    QTest::newRow("block out of order") << frame(QByteArray::fromHex("F0720200010000")) << "uniformityData refused";
    QTest::newRow("block beyond the buffer") << QByteArray("beyond") << "uniformityData refused";
    QTest::newRow("apply without open") << frame(QByteArray::fromHex("F060FF")) << "applyColorState refused";
    QTest::newRow("save without start") << frame(QByteArray::fromHex("F073")) << "uniformitySave refused";
    QTest::newRow("unknown command") << frame(QByteArray::fromHex("F0EE")) << "unknown command";
}

void tst_SimulatedMonitors::badFrames()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, reason);
    const quvsim::MonitorPipeline before = m_monitor->committedPipeline(1);
    // A damaged image still arrives as well-formed frames, so sendImage() succeeds. The image as a
    // whole is rejected, and the working table keeps its identity values.
    if (reason == QLatin1String("post")) {
        QVERIFY(send(QByteArray::fromHex("F06000")));
        QVERIFY(sendImage(0x30, 0x10, payload));
        QVERIFY(lastEvent(QStringLiteral("protocolError"), QStringLiteral("reason")).contains(QStringLiteral("post-LUT")));
        QCOMPARE(m_monitor->workingPipeline().postLuts[0][100], 100.0 / 1023 * 65535);
        return;
    }
    if (reason.startsWith(QLatin1String("uniformity"))) {
        QVERIFY(send(QByteArray::fromHex("F070")));
        // The grid row sends a wrong size itself, so it gets just the start; the others also get
        // the right size first.
        if (reason != QLatin1String("uniformityGrid refused"))
            QVERIFY(send(QByteArray::fromHex("F07100002000120001")));
    }
    // The full table goes out first, so the extra block meets a buffer that has no room left.
    if (payload == "beyond") {
        QVERIFY(sendUniformity(uniformityData(QVector<int>(32 * 18 * 3, 8191))));
        payload = frame(QByteArray::fromHex("F0720200") + char(29) + QByteArray(2, 0));
    }
    // Matrix commands need an open colour state. Without it the frame could be refused for that
    // and the test would say nothing about the bits.
    if (reason.startsWith(QLatin1String("setMatrix")))
        QVERIFY(send(QByteArray::fromHex("F06000")));
    // A refused frame is still acknowledged on the bus, so write() succeeds and the refusal can be
    // seen only in the trace and in the unchanged state.
    QVERIFY(write(payload));
    QCOMPARE(lastEvent(QStringLiteral("protocolError"), QStringLiteral("reason")), reason);
    QCOMPARE(m_monitor->committedPipeline(1).matrix, before.matrix);
    QVERIFY(m_monitor->uniformityTable(1).isEmpty());
    if (reason.startsWith(QLatin1String("setMatrix")))
        QCOMPARE(m_monitor->workingPipeline().matrix, QVector<double>({1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

void tst_SimulatedMonitors::settingsRefused_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown model") << R"({"monitors": [{"model": "TG9999"}]})" << "Unknown monitor model \"TG9999\"";
    QTest::newRow("serial not 12 characters") << R"({"monitors": [{"model": "TG1640", "serial": "ABC"}]})"
                                              << "Monitor serial \"ABC\" is not 12 characters";
    QTest::newRow("firmware out of range") << R"({"monitors": [{"model": "TG1640", "firmware": "2.300"}]})"
                                           << "Monitor firmware \"2.300\" is not a version from 0.0 to 255.255";
    QTest::newRow("no such screen") << R"({"monitors": [{"model": "TG1640", "screen": 5}]})" << "Screen 5 does not exist";
}

// Settings that are refused must leave nothing behind, neither a monitor nor a hub chip. The
// correct settings applied afterwards show that a refusal does not block the next attempt.
void tst_SimulatedMonitors::settingsRefused()
{
    QFETCH(QString, settings);
    QFETCH(QString, error);
    const int before = world().monitors().size();
    const int chips = world().usb()->hubChips().size();
    QString message;
    QVERIFY(!world().applySettings(json(settings.toUtf8().constData()), &message));
    QVERIFY2(message.startsWith(error), qPrintable(message));
    QCOMPARE(world().monitors().size(), before);
    QCOMPARE(world().usb()->hubChips().size(), chips);

    QVERIFY(world().applySettings(json(R"({"monitors": [{"model": "TG1640-4K", "serial": "A1B2C3D4E5F6", "firmware": "2.7",
                                           "topology": {"highSpeed": 5, "superSpeed": 6, "billboard": 4}}]})"),
                                  &message));
    auto* added = dynamic_cast<quvsim::EditionMonitor*>(world().monitor(QStringLiteral("A1B2C3D4E5F6")));
    QVERIFY(added);
    QCOMPARE(added->model(), QStringLiteral("TG1640-4K"));
}

void tst_SimulatedMonitors::unpluggedReadsAreEmpty()
{
    QVERIFY(send(QByteArray::fromHex("0310003C")));
    // -1 asks for the brightness of the active preset; 0x3C is 60. When the monitor is unplugged,
    // -1 is also the value returned for "nothing to read". The setting itself survives until the
    // monitor is plugged in again.
    QCOMPARE(m_monitor->brightness(-1), 60);
    m_monitor->unplug();
    QCOMPARE(m_monitor->activePreset(), -1);
    QCOMPARE(m_monitor->brightness(-1), -1);
    QVERIFY(m_monitor->committedPipeline(1).preLut.isEmpty());
    QVERIFY(m_monitor->uniformityTable(1).isEmpty());
    QVERIFY(m_monitor->calibrationTime(1).isEmpty());
    m_monitor->replug();
    QCOMPARE(m_monitor->brightness(-1), 60);
}

void tst_SimulatedMonitors::ddcMonitor()
{
    quvsim::Monitor* plugged = world().plugMonitor(json(R"({"model": "MKW 27Q", "maker": "MKW"})"));
    auto* ddc = dynamic_cast<quvsim::DdcMonitor*>(plugged);
    QVERIFY(ddc);
    QCOMPARE(makerOf(ddc->edid()), QStringLiteral("MKW"));
    // Lookup by EDID finds the DDC monitor and gives null for the edition monitor, although both
    // are plugged in.
    QCOMPARE(world().ddcMonitor(ddc->edid()), ddc);
    QVERIFY(!world().ddcMonitor(m_monitor->edid()));
    // The DDC monitor drives screen 0 from now on.
    Deinit();
    world().removeMonitor(m_monitor);

    QCOMPARE(ddc->capabilities(),
             QStringLiteral("(prot(monitor)type(LCD)model(MKW 27Q)cmds(01 02 03 0C F3)vcp(0C 10 12 14(05 06 08 0B) 16 18 1A)mccs_ver(2.2))"));
    int current = 0;
    int maximum = 0;
    QCOMPARE(ddc->readVcp(0x10, &current, &maximum), quvsim::DdcMonitor::Result::Ok);
    QCOMPARE(maximum, 100);
    const double before = ddc->truthXyz(Qt::white).Y;
    QCOMPARE(ddc->writeVcp(0x10, 40), quvsim::DdcMonitor::Result::Ok);
    QVERIFY(ddc->truthXyz(Qt::white).Y < before * 0.7);
    QCOMPARE(ddc->readVcp(0x10, &current, &maximum), quvsim::DdcMonitor::Result::Ok);
    QCOMPARE(current, 40);
    const double grey = ddc->truthXyz(QColor(128, 128, 128)).Y;
    QCOMPARE(ddc->writeVcp(0x12, 70), quvsim::DdcMonitor::Result::Ok);
    QVERIFY(ddc->truthXyz(QColor(128, 128, 128)).Y > grey);
    QCOMPARE(ddc->writeVcp(0x14, 0x0B), quvsim::DdcMonitor::Result::Ok);
    // White is measured after the switch to preset 0x0B, so the drop in Z below comes from the
    // blue gain, code 0x1A, and not from the preset.
    const quvsim::Tristimulus white = ddc->truthXyz(Qt::white);
    QCOMPARE(ddc->writeVcp(0x1A, 50), quvsim::DdcMonitor::Result::Ok);
    QVERIFY(ddc->truthXyz(Qt::white).Z < white.Z * 0.8);
    // 0x60 is not in the vcp list of the capabilities string, so writing it is answered as
    // unsupported.
    QCOMPARE(ddc->writeVcp(0x60, 1), quvsim::DdcMonitor::Result::Unsupported);
}

void tst_SimulatedMonitors::ddcMonitorOptions()
{
    auto* bare = dynamic_cast<quvsim::DdcMonitor*>(world().plugMonitor(json(
        R"({"model": "Office 24", "maker": "MKW", "options": {"gains": false, "vcpMaximum": 255, "transientErrors": 2}})")));
    QVERIFY(bare);
    QVERIFY(!bare->capabilities().contains(QStringLiteral("16")));
    int current = 0;
    int maximum = 0;
    // The two transient errors are used up by the first two accesses and the third one succeeds,
    // so a caller that repeats the read gets through. The persistent error further down never
    // clears.
    QCOMPARE(bare->readVcp(0x10, &current, &maximum), quvsim::DdcMonitor::Result::TransientError);
    QCOMPARE(bare->readVcp(0x10, &current, &maximum), quvsim::DdcMonitor::Result::TransientError);
    QCOMPARE(bare->readVcp(0x10, &current, &maximum), quvsim::DdcMonitor::Result::Ok);
    QCOMPARE(maximum, 255);
    QCOMPARE(bare->writeVcp(0x16, 100), quvsim::DdcMonitor::Result::Unsupported);

    auto* broken = dynamic_cast<quvsim::DdcMonitor*>(world().plugMonitor(
        json(R"({"model": "Broken", "maker": "MKW", "screen": 0, "options": {"persistentError": true}})")));
    QCOMPARE(broken->writeVcp(0x10, 10), quvsim::DdcMonitor::Result::PersistentError);
    QCOMPARE(broken->readVcp(0x10, &current, &maximum), quvsim::DdcMonitor::Result::PersistentError);

    // A slow monitor shows a new value only after its settle time.
    Deinit();
    world().removeMonitor(m_monitor);
    world().removeMonitor(broken);
    world().removeMonitor(bare);
    world().setTimeScale(0.2);
    auto* slow = dynamic_cast<quvsim::DdcMonitor*>(
        world().plugMonitor(json(R"({"model": "Slow", "maker": "MKW", "options": {"settleMs": 200}})")));
    // The settle time follows the time scale: 200 ms * 0.2 = 40 ms.
    QCOMPARE(slow->settleMs(), 40);
    const double before = slow->truthXyz(Qt::white).Y;
    QElapsedTimer sinceWrite;
    // The clock starts before the write, so it never shows less than the time since the new value
    // was set. If the machine was so slow that 40 ms have passed, the check is skipped, because
    // the new brightness may then rightly be visible.
    sinceWrite.start();
    QCOMPARE(slow->writeVcp(0x10, 20), quvsim::DdcMonitor::Result::Ok);
    const double justAfter = slow->truthXyz(Qt::white).Y;
    // The panel's warm-up drift moves the white by far less than the new brightness would.
    if (sinceWrite.elapsed() < slow->settleMs())
        QVERIFY2(qAbs(justAfter - before) < before * 1e-3, qPrintable(QString::number(justAfter)));
    QTRY_VERIFY_WITH_TIMEOUT(slow->truthXyz(Qt::white).Y < before * 0.5, 2000);
    world().setTimeScale(0);
}

// A monitor keeps what the program left in it over DDC when the program ends:
// at the next start (the world's objects gone, the settings file applied
// again) it shows what it showed before. A reset of the world forgets it.
void tst_SimulatedMonitors::settingsOutliveTheProgram()
{
    // The monitor from init() is dropped, since the test needs fixed serial numbers: they are how
    // it finds the same monitors again after each start.
    Deinit();
    world().reset();
    const QJsonObject desk = json(R"({"monitors": [
        {"model": "TG1530", "serial": "T15000000077", "topology": {"highSpeed": 0, "superSpeed": 1}},
        {"model": "MKW 27Q", "maker": "MKW", "serial": "MKW000000077", "screen": 0}]})");
    QString error;
    QVERIFY2(world().applySettings(desk, &error), qPrintable(error));
    m_monitor = dynamic_cast<quvsim::EditionMonitor*>(world().monitor(QStringLiteral("T15000000077")));
    auto* ddc = dynamic_cast<quvsim::DdcMonitor*>(world().monitor(QStringLiteral("MKW000000077")));
    QVERIFY(m_monitor && ddc);
    QVERIFY(Init() == 1 && OpenDevice(0) == 1 && SetBusSpeed(0x6E, 1, 1) == 1);

    // As a calibration leaves the edition monitor: preset 2, brightness 40,
    // contrast 60, a committed matrix and post-LUT, uniformity on, its time.
    const double one = 2047.0 / 2048;
    QVector<quint16> half(1024);
    for (int i = 0; i < 1024; ++i)
        half[i] = quint16(std::lround(i / 1023.0 * 32768));
    QVERIFY(send(QByteArray::fromHex("F02202")));
    QVERIFY(send(QByteArray::fromHex("03100028")));
    QVERIFY(send(QByteArray::fromHex("0312003C")));
    QVERIFY(send(QByteArray::fromHex("F06000")));
    QVERIFY(send(matrixCommand({0, one, 0, one, 0, 0, 0, 0, 1})));
    QVERIFY(sendImage(0x30, 0x12, postImage(half)));
    QVERIFY(send(QByteArray::fromHex("F060FF")));
    QVERIFY(send(QByteArray::fromHex("F07A01")));
    QVERIFY(send(QByteArray::fromHex("F040020503150907")));
    QCOMPARE(protocolErrorsInTrace(), 0);
    // The third-party one as the display control leaves it.
    QCOMPARE(ddc->writeVcp(0x10, 35), quvsim::DdcMonitor::Result::Ok);
    QCOMPARE(ddc->writeVcp(0x14, 0x0B), quvsim::DdcMonitor::Result::Ok);
    QCOMPARE(ddc->writeVcp(0x1A, 80), quvsim::DdcMonitor::Result::Ok);

    // Everything is recorded before the colour state is opened again below, because from then on
    // the screen shows the native panel and not the calibrated preset.
    const quvsim::MonitorPipeline committed = m_monitor->committedPipeline(2);
    const QVector<double> uniformity = m_monitor->uniformityTable(2);
    const QList<QColor> colours{Qt::white, Qt::red, Qt::blue, QColor(128, 128, 128)};
    QList<quvsim::Tristimulus> shown;
    for (const QColor& colour : colours)
        shown.append(m_monitor->truthXyz(colour, QPointF(0.5, 0.5)));

    // The program ends (the colour state of a run left open) and starts again.
    QVERIFY(send(QByteArray::fromHex("F06000")));
    Deinit();
    // Removing the monitors without resetting the world stands for the end of the program: the
    // objects go, but what they had stored remains for the next applySettings().
    for (quvsim::Monitor* monitor : world().monitors())
        QVERIFY(world().removeMonitor(monitor));
    QVERIFY2(world().applySettings(desk, &error), qPrintable(error));
    m_monitor = dynamic_cast<quvsim::EditionMonitor*>(world().monitor(QStringLiteral("T15000000077")));
    ddc = dynamic_cast<quvsim::DdcMonitor*>(world().monitor(QStringLiteral("MKW000000077")));
    QVERIFY(m_monitor && ddc);
    QCOMPARE(m_monitor->activePreset(), 2);
    QCOMPARE(m_monitor->brightness(2), 40);
    QCOMPARE(m_monitor->contrast(2), 60);
    QCOMPARE(m_monitor->committedPipeline(2).matrix, committed.matrix);
    QCOMPARE(m_monitor->committedPipeline(2).postLuts, committed.postLuts);
    QVERIFY(m_monitor->uniformityOn(2));
    QCOMPARE(m_monitor->uniformityTable(2), uniformity);
    QCOMPARE(m_monitor->calibrationTime(2), QStringLiteral("5-3-21-9-7"));
    // An open colour state belongs to the running session and must not come back. Preset 1 was not
    // touched, so its brightness is still the 100 of a new monitor.
    QVERIFY(!m_monitor->colorStateOpen());
    QCOMPARE(m_monitor->brightness(1), 100);
    for (int i = 0; i < colours.size(); ++i) {
        const quvsim::Tristimulus now = m_monitor->truthXyz(colours.at(i), QPointF(0.5, 0.5));
        // The restored pipeline has to reproduce the light almost exactly; a table stored with
        // fewer digits would already exceed this limit.
        QVERIFY2(qAbs(now.Y - shown.at(i).Y) <= 1e-9 * qMax(1.0, shown.at(i).Y),
                 qPrintable(QStringLiteral("%1: %2 against %3").arg(colours.at(i).name()).arg(now.Y).arg(shown.at(i).Y)));
    }
    int current = 0;
    int maximum = 0;
    QCOMPARE(ddc->readVcp(0x10, &current, &maximum), quvsim::DdcMonitor::Result::Ok);
    QCOMPARE(current, 35);
    QCOMPARE(ddc->readVcp(0x14, &current, &maximum), quvsim::DdcMonitor::Result::Ok);
    QCOMPARE(current, 0x0B);
    QCOMPARE(ddc->readVcp(0x1A, &current, &maximum), quvsim::DdcMonitor::Result::Ok);
    QCOMPARE(current, 80);

    // A fresh world: the same monitors come new from the factory.
    world().reset();
    QVERIFY2(world().applySettings(desk, &error), qPrintable(error));
    m_monitor = dynamic_cast<quvsim::EditionMonitor*>(world().monitor(QStringLiteral("T15000000077")));
    ddc = dynamic_cast<quvsim::DdcMonitor*>(world().monitor(QStringLiteral("MKW000000077")));
    QVERIFY(m_monitor && ddc);
    QCOMPARE(m_monitor->activePreset(), 1);
    QCOMPARE(m_monitor->brightness(2), 100);
    QVERIFY(!m_monitor->uniformityOn(2));
    QCOMPARE(ddc->readVcp(0x10, &current, &maximum), quvsim::DdcMonitor::Result::Ok);
    QCOMPARE(current, 80);
}

// The test class is declared in a .cpp, so the moc output included below is needed; without it the
// meta-object code that Q_OBJECT declares would be undefined.
PALIMOR_TEST_MAIN(tst_SimulatedMonitors)
#include "tst_SimulatedMonitors.moc"

