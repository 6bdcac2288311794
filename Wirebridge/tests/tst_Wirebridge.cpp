// The bridge's exported functions on the simulated hub: packets on the wire,
// the searches by enumeration position, opening, status and texts, the
// backend choice, faults and bad input.

#include "BridgeFixture.h"
#include "LibusbLayer.h"
#include "VoskHub.h"

#include "QuorvaneDevice/DeviceDriver.h"
#include "TestEnvironment.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

#include <fcntl.h>
#include <unistd.h>

// The tests share one fixture, while QtTest calls init() before each test function and each data
// row. A case therefore starts with an empty bus, no hub object, an empty trace and the simulated
// layer, and adds its own chips before searching.
class tst_Wirebridge : public QObject
{
    Q_OBJECT

private:
    BridgeFixture* f = nullptr;
    static quvsim::UsbHubChip* addChip(int highSpeed, int superSpeed, int billboard = quvsim::UsbHubChip::Absent)
    {
        return BridgeFixture::addChip(highSpeed, superSpeed, billboard);
    }
    // Init and open the hub at index 0 (SuperSpeed face first).
    void openHub()
    {
        QCOMPARE(Init(), 1);
        QCOMPARE(OpenDevice(0), 1);
    }

private slots:
    // The fixture's sinks capture its address, so it has to outlive the bridge calls; its
    // destructor runs Deinit before dropping them.
    void initTestCase() { f = new BridgeFixture; }
    void cleanupTestCase() { delete f; }
    void init() { f->reset(); }

    void packets();
    void noDataRequestSendsNoLength();
    void searches_data();
    void searches();
    void openingByIndex();
    void availableDevices();
    void deviceHeldElsewhereEndsSearch();
    void statusRecord_data();
    void statusRecord();
    void initAndTexts();
    void consoleLineForm();
    void backendChoice();
    void simulatorBackendFromSettings();
    void faults();
    void badInput();
};

// Checks the I2C calls twice, as setup packets in the trace and as transfers seen by the slave.
// Two bus settings, one write and one read make four packets but only two transfers, since
// SetBusSpeed talks to the hub and not to the slave.
void tst_Wirebridge::packets()
{
    quvsim::UsbHubChip* chip = addChip(3, 8);
    quvsim::RecordingI2cSlave slave;
    slave.readAnswer = QByteArray::fromHex("6E8802001000006400323E");
    chip->attachSlave(0x6E, &slave);
    openHub();
    // Drops whatever opening left in the trace, so the list below can be compared whole.
    BridgeFixture::world().clearTrace();

    QCOMPARE(SetBusSpeed(0x6E, 1, 1), 1);
    QCOMPARE(wirebridge::hub()->memAddrLen(), quint8(1));
    // Speed 9 is accepted and gives byte for byte the packet of speed 1, which is why the expected
    // list starts with two equal entries.
    QCOMPARE(SetBusSpeed(0x6E, 1, 9), 1);
    unsigned char data[3] = {0x84, 0x03, 0x10};
    QCOMPARE(WriteI2C(0x52, data, 3), 1);
    unsigned char reply[11] = {};
    QCOMPARE(ReadI2C(0x6F, reply, 11), 1);

    // A setup packet holds the request type, the request, then value, index and length, each low
    // byte first. 0x40 marks a vendor request to the device, 0xC0 one that reads from it. Address
    // word 0x52 fills value and index as 52 00 00 00, and the counts 3 and 11 end up as 03 00 and
    // 0B 00.
    QCOMPARE(BridgeFixture::requests(), QStringList({QStringLiteral("40 F6 01 6E 81 80 00 00"), QStringLiteral("40 F6 01 6E 81 80 00 00"),
                                                     QStringLiteral("40 C6 52 00 00 00 03 00 | 84 03 10"),
                                                     QStringLiteral("C0 D6 6F 00 00 00 0B 00 | 6E 88 02 00 10 00 00 64 00 32 3E")}));
    QCOMPARE(chip->busConfiguration(), QVector<int>({0x6E, 1, 1, 0x80}));
    QCOMPARE(slave.transfers.size(), 2);
    QCOMPARE(slave.transfers[0].subAddress, QByteArray("\x52", 1));
    QCOMPARE(slave.transfers[0].data, QByteArray("\x84\x03\x10", 3));
    QCOMPARE(slave.transfers[1].subAddress, QByteArray("\x6F", 1));
    QCOMPARE(QByteArray(reinterpret_cast<char*>(reply), 11), slave.readAnswer);
    QVERIFY(f->console.contains(QStringLiteral("Write 7306 I2C function... \n")));
    QVERIFY(f->console.contains(QStringLiteral("Open vosk hub device for write success.\n")));
    QVERIFY(f->console.contains(QStringLiteral("Open vosk hub device for read success.\n")));
    QVERIFY(f->output.contains(QStringLiteral(" --><-- VH_CtlPipeNoDataOut \n")));

    // A short answer is zero-padded to the count.
    slave.readAnswer = QByteArray::fromHex("6E80BE");
    // Filled with ones so that the three trailing zeros must have been written by the read and
    // cannot be left over.
    unsigned char padded[6] = {1, 1, 1, 1, 1, 1};
    QCOMPARE(ReadI2C(0x6F, padded, 6), 1);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(padded), 6), QByteArray::fromHex("6E80BE000000"));
}

void tst_Wirebridge::noDataRequestSendsNoLength()
{
    addChip(0, 1);
    openHub();
    BridgeFixture::world().clearTrace();
    // The last two bytes are the length field, here 5. The trace must show 00 00, because a
    // request without a data stage has to announce a length of zero.
    const uint8_t packet[8] = {0x40, 0xF6, 0x01, 0x6E, 0x81, 0x80, 0x05, 0x00};
    QVERIFY(VH_CtlPipeNoDataOut(packet));
    QCOMPARE(BridgeFixture::requests(), QStringList{QStringLiteral("40 F6 01 6E 81 80 00 00")});

    // A refused request prints its packet.
    QVERIFY(CloseDevice());
    QCOMPARE(OpenDevice(0), 1);
    BridgeFixture::addRule(R"({"when": {"device": "UsbHub", "command": "BusConfig"}, "then": {"stall": true}})");
    f->output.clear();
    QCOMPARE(SetBusSpeed(0x6E, 1, 1), 0);
    QCOMPARE(f->output.last(), QStringLiteral("VH_CtlPipeNoDataOut failed,ret=0xe000404f, packet={0x40,0xf6,0x01,0x6e,0x81,0x80,0x00,0x00}\n"));
}

// Each attempt takes the next face at or after the position. A mismatch moves the position one
// past that face, and a match leaves it on the face. The last column lists the faces opened on the
// way, including the rejected ones.
void tst_Wirebridge::searches_data()
{
    QTest::addColumn<int>("highSpeed");
    QTest::addColumn<int>("superSpeed");
    QTest::addColumn<int>("billboard");
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("opened");

    const int none = quvsim::UsbHubChip::Absent;
    const QString hs = QStringLiteral("UsbHub#1 high speed");
    const QString ss = QStringLiteral("UsbHub#1 SuperSpeed");
    const QString bb = QStringLiteral("UsbHub#1 billboard");
    // From 0 the first face is the high-speed one at 3, which does not match; the search goes on
    // from 4 and stops on 8.
    QTest::newRow("SuperSpeed search passes the high-speed face") << 3 << 8 << none << "ss" << 0 << true << 8 << QStringList{hs, ss};
    QTest::newRow("high-speed search") << 3 << 8 << none << "hs" << 0 << true << 3 << QStringList{hs};
    // Starting at 4 misses the face at 3. The SuperSpeed face at 8 is opened and rejected, nothing
    // follows it, and the position stays at 9.
    QTest::newRow("high-speed search after the face") << 3 << 8 << none << "hs" << 4 << false << 9 << QStringList{ss};
    // The mismatch at 29 moves the position to 30, which ends the search before the matching face
    // at 31.
    QTest::newRow("limit 30 ends the SuperSpeed search") << 29 << 31 << none << "ss" << 0 << false << 30 << QStringList{hs};
    QTest::newRow("SuperSpeed search from 30") << 29 << 31 << none << "ss" << 30 << true << 31 << QStringList{ss};
    // A start beyond the limit still gets one attempt. From 35 the next face is the SuperSpeed one
    // at 37, a match; in the row below it is the high-speed one at 36, so the search ends at 37
    // without reaching 38.
    QTest::newRow("start 35, one attempt that fits") << 40 << 37 << none << "ss" << 35 << true << 37 << QStringList{ss};
    QTest::newRow("start 35, one attempt only") << 36 << 38 << none << "ss" << 35 << false << 37 << QStringList{hs};
    // A billboard face satisfies the high-speed search as well as its own, while the SuperSpeed
    // search rejects it and ends at 3.
    QTest::newRow("billboard by high-speed search") << none << none << 2 << "hs" << 0 << true << 2 << QStringList{bb};
    QTest::newRow("billboard search") << none << none << 2 << "bb" << 0 << true << 2 << QStringList{bb};
    QTest::newRow("billboard never SuperSpeed") << none << none << 2 << "ss" << 0 << false << 3 << QStringList{bb};
    QTest::newRow("beyond the last device") << 3 << 8 << none << "hs" << 50 << false << 50 << QStringList{};
}

void tst_Wirebridge::searches()
{
    QFETCH(int, highSpeed);
    QFETCH(int, superSpeed);
    QFETCH(int, billboard);
    QFETCH(QString, search);
    QFETCH(int, start);
    addChip(highSpeed, superSpeed, billboard);
    QCOMPARE(Init(), 1);
    CVoskHub& object = *wirebridge::hub();
    uint32_t position = uint32_t(start);
    bool found = false;
    if (search == QLatin1String("ss"))
        found = object.MP_MultiOpenDevice_USB3(position);
    else if (search == QLatin1String("hs"))
        found = object.MP_MultiOpenDevice_USB2(position);
    else
        found = object.OpenBillboard(position);
    QTEST(found, "found");
    QTEST(int(position), "position");
    QTEST(BridgeFixture::opens(), "opened");
    // Faces that were opened and rejected must be closed again, so the layer is open exactly when
    // the search succeeded.
    QCOMPARE(wirebridge::deviceLayer().isOpen(), found);
}

void tst_Wirebridge::openingByIndex()
{
    addChip(1, 9, 7);
    QCOMPARE(Init(), 1);
    // An index of 1003 leads to the billboard face, not to the faces at 1 and 9, and comes back as
    // that face's position.
    int index = 1003;
    QCOMPARE(OpenMultiDevice(&index), 1);
    QCOMPARE(index, 7);
    QCOMPARE(IsBillboard(), 1);

    f->reset();
    addChip(4, 9);
    QCOMPARE(Init(), 1);
    QCOMPARE(OpenDevice(0), 1);
    // The SuperSpeed face wins although the high-speed one at 4 comes first. OpenAndGetInfo below,
    // also given 0, settles on the high-speed face instead.
    QCOMPARE(BridgeFixture::opens().last(), QStringLiteral("UsbHub#1 SuperSpeed"));
    QVERIFY(!wirebridge::hub()->u2Mode());
    QVERIFY(f->console.contains(QStringLiteral("MP_MultiOpenDevice got usb3.0 hub , device index=0n9 \n")));

    char text[100];
    int flag = -1;
    index = 0;
    QCOMPARE(OpenAndGetInfo(text, sizeof text, &index, &flag), 1);
    QCOMPARE(index, 4);
    QCOMPARE(flag, 0);
    QCOMPARE(BridgeFixture::opens().last(), QStringLiteral("UsbHub#1 high speed"));
    QCOMPARE(QString::fromLatin1(text), QStringLiteral("Hub 0 - USB\\VID_0BDA&PID_5411&Rev_0101 - Location 0x1200000"));
    QCOMPARE(QString::fromStdString(wirebridge::hub()->strLocation()), QString::fromLatin1(text));

    // Cut to the caller's buffer, terminator included.
    char small[8];
    // The index is read and written: the call above left 4 in it, so the start is set again.
    index = 0;
    QCOMPARE(OpenAndGetInfo(small, sizeof small, &index, &flag), 1);
    // Eight bytes hold seven characters and the terminator; a shortened text still counts as
    // success.
    QCOMPARE(QString::fromLatin1(small), QStringLiteral("Hub 0 -"));

    QCOMPARE(RetrieveDeviceInfo(text, sizeof text, &flag), 1);
    QCOMPARE(QString::fromLatin1(text), QStringLiteral("Hub - USB\\VID_0BDA&PID_5411&Rev_0101 - Location 0x1200000"));

    // Nothing opened: the start position comes back.
    index = 20;
    QCOMPARE(OpenAndGetInfo(text, sizeof text, &index, &flag), 0);
    QCOMPARE(index, 20);
    uint32_t location = 0;
    // After the failed open no hub is open any more, although one was before it.
    QCOMPARE(GetLocationID(&location), 0);
}

void tst_Wirebridge::availableDevices()
{
    quvsim::UsbHubChip* chip = addChip(3, 8);
    QCOMPARE(Init(), 1);
    // The chip's two faces count as one hub. Counting opens faces itself, and it must leave the
    // layer closed afterwards.
    QCOMPARE(AvailableDevices(), 1u);
    QVERIFY(f->console.contains(QStringLiteral("Get Usb3.0 Hub Devices=1 \n")));
    QVERIFY(f->console.contains(QStringLiteral("Get Available Devices=1 \n")));
    QVERIFY(!wirebridge::deviceLayer().isOpen());
    QCOMPARE(BridgeFixture::opens().size(), 4);
    Q_UNUSED(chip);

    f->reset();
    QCOMPARE(Init(), 1);
    QCOMPARE(AvailableDevices(), 0u);
    QVERIFY(!f->console.join(QString()).contains(QStringLiteral("Usb3.0")));
    QVERIFY(f->console.contains(QStringLiteral("Get Available Devices=0 \n")));
}

// The held chip sits before a free one. The search stops at the chip it cannot open instead of
// going on to positions 3 and 4, and the refused open adds nothing to the list of opens. Once the
// chip is released the same call succeeds.
void tst_Wirebridge::deviceHeldElsewhereEndsSearch()
{
    quvsim::UsbHubChip* held = addChip(1, 2);
    addChip(3, 4);
    held->setHeldElsewhere(true);
    QCOMPARE(Init(), 1);
    QCOMPARE(OpenDevice(0), 0);
    QVERIFY(BridgeFixture::opens().isEmpty());
    QVERIFY(f->console.contains(QStringLiteral("Failed to find any Tarnel Hub device exist \n")));
    held->setHeldElsewhere(false);
    QCOMPARE(OpenDevice(0), 1);
    QCOMPARE(BridgeFixture::opens(), QStringList({QStringLiteral("UsbHub#1 high speed"), QStringLiteral("UsbHub#1 SuperSpeed")}));
}

void tst_Wirebridge::statusRecord_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("superSpeed");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<quint32>("firmware");

    // Read from byte 0, the vendor is 01 23, the SuperSpeed product is bytes 2 and 3 (45 67), the
    // high-speed product bytes 4 and 5 (89 AB) and the revision bytes 10 and 11 (12 34), high byte
    // first. The firmware version is bytes 5 to 7 low byte first, AB CD EF, giving 0xEFCDAB, so
    // byte 5 serves two fields.
    const QByteArray example = QByteArray::fromHex("0123456789ABCDEF000012340000000000");
    QTest::newRow("SuperSpeed") << example << true << "Hub - USB\\VID_0123&PID_4567&Rev_1234 - Location 0x2200000"
                                << " Got SuperSpeed hub vid=0x123,pid=0x4567 \n" << 0xEFCDABu;
    QTest::newRow("high speed") << example << false << "Hub - USB\\VID_0123&PID_89AB&Rev_1234 - Location 0x1200000"
                                << " Got HighSpeed hub vid=0x123,pid=0x89ab \n" << 0xEFCDABu;
    // 0x8000 has its top bit set and must still print as four digits, without sign extension. The
    // log line drops leading zeros (0xbda) where the description keeps them (0BDA).
    QTest::newRow("product 0x8000") << QByteArray::fromHex("0BDA80008000000000000101") << true
                                    << "Hub - USB\\VID_0BDA&PID_8000&Rev_0101 - Location 0x2200000"
                                    << " Got SuperSpeed hub vid=0xbda,pid=0x8000 \n" << 0u;
}

void tst_Wirebridge::statusRecord()
{
    QFETCH(QByteArray, record);
    QFETCH(bool, superSpeed);
    const int absent = quvsim::UsbHubChip::Absent;
    // With a single face on the bus, OpenDevice(0) has to land on it, and the record is decoded
    // for that speed.
    quvsim::UsbHubChip* chip = addChip(superSpeed ? absent : 1, superSpeed ? 1 : absent);
    chip->setStatusRecord(record);
    QCOMPARE(Init(), 1);
    QCOMPARE(OpenDevice(0), 1);
    char text[100];
    int flag = -1;
    QCOMPARE(RetrieveDeviceInfo(text, sizeof text, &flag), 1);
    QCOMPARE(flag, superSpeed ? 1 : 0);
    QTEST(QString::fromLatin1(text), "description");
    QTEST(f->console.last(), "logLine");
    QTEST(quint32(GetfwVersion()), "firmware");
}

// Walks through the three states in order: no hub object, an object with nothing open, and a fresh
// object after Deinit. Without an object a read prints just its opening line; with an object but
// no open hub it adds the invalid handle message.
void tst_Wirebridge::initAndTexts()
{
    QCOMPARE(CloseDevice(), 0);
    unsigned char buffer[4];
    QCOMPARE(ReadI2C(0x6F, buffer, 4), 0);
    QCOMPARE(f->console, QStringList{QStringLiteral("Read 7306 USB2I2C function ... \n")});

    QCOMPARE(Init(), 1);
    QCOMPARE(Init(), 0);
    QCOMPARE(f->console.last(), QStringLiteral(" USB2I2C framework has been inited before."));
    CVoskHub* first = wirebridge::hub();
    // A repeated Init fails but must keep the existing object, since other callers may be using
    // it.
    QCOMPARE(Init(), 0);
    QCOMPARE(wirebridge::hub(), first);

    f->console.clear();
    QCOMPARE(ReadI2C(0x6F, buffer, 4), 0);
    QCOMPARE(f->console, QStringList({QStringLiteral("Read 7306 USB2I2C function ... \n"), QStringLiteral("     Invalid Handle.")}));
    f->console.clear();
    QCOMPARE(WriteI2C(0x52, buffer, 4), 0);
    QCOMPARE(f->console, QStringList({QStringLiteral("Write 7306 I2C function... \n"), QStringLiteral("     Invalid Handle.")}));
    QCOMPARE(SetBusSpeed(0x6E, 1, 1), 0);
    QCOMPARE(f->console.last(), QStringLiteral("     Invalid Handle on set_BusSpeed function ."));
    // The line holds the object's address, which differs from run to run, so only the text around
    // it is compared.
    QVERIFY(f->console.at(f->console.size() - 2).startsWith(QStringLiteral("SetBusSpeed g_hub= 0x")));
    QVERIFY(f->console.at(f->console.size() - 2).endsWith(QStringLiteral(", addr=0x6e,Value=0x1,S=0x1 \n")));
    QCOMPARE(GetfwVersion(), 0u);
    QCOMPARE(f->console.last(), QStringLiteral(" Device has not been opened before Get Firmware Version Function."));
    // With an object present closing answers 1 even though nothing was opened; before Init it
    // answered 0.
    QCOMPARE(CloseDevice(), 1);

    Deinit();
    QCOMPARE(f->console.last(), QStringLiteral("Deinit USB2I2C framework success."));
    QVERIFY(!wirebridge::hub());
    QCOMPARE(Init(), 1);
    QCOMPARE(f->console.last(), QStringLiteral("Init USB2I2C framework success."));
}

// Without a sink a message is one stderr line: time, program, process id, text.
void tst_Wirebridge::consoleLineForm()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("stderr.txt"));
    // Flushed before descriptor 2 is redirected, so text buffered earlier does not land in the
    // file.
    fflush(stderr);
    const int saved = dup(2);
    const int file = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, 2);
    ::close(file);
    wirebridge::setConsoleSink({});
    QCOMPARE(Init(), 1);
    QCOMPARE(ReadI2C(0x6F, nullptr, 0), 0);
    // Flushed again before the real stderr comes back, so the file holds all the messages.
    fflush(stderr);
    dup2(saved, 2);
    ::close(saved);
    // The fixture is shared, so later tests need the sink back to catch console text.
    wirebridge::setConsoleSink([this](const std::string& text) { f->console << QString::fromStdString(text); });
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(written.readAll());
    const QString head = QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3} tst_Wirebridge\\[%1\\] ").arg(QCoreApplication::applicationPid());
    // Each message gets a newline of its own. The read message already ends in one, hence the
    // empty line after it, while the other two have none.
    const QRegularExpression form(QStringLiteral("^") + head + QStringLiteral("Init USB2I2C framework success\\.\n") + head
                                  + QStringLiteral("Read 7306 USB2I2C function \\.\\.\\. \n\n") + head
                                  + QStringLiteral("     Invalid Handle\\.\n$"));
    QVERIFY2(form.match(text).hasMatch(), qPrintable(text));
}

// Empty settings mean the simulator. The layer's own key outranks the general "backend" key, which
// counts when the layer has none.
void tst_Wirebridge::backendChoice()
{
    QVERIFY(quvdev::layerUsesSimulator(QJsonObject(), QStringLiteral("usb")));
    QVERIFY(quvdev::layerUsesSimulator(QJsonObject{{"usb", "simulator"}, {"backend", "hardware"}}, QStringLiteral("usb")));
    QVERIFY(!quvdev::layerUsesSimulator(QJsonObject{{"usb", "libusb"}}, QStringLiteral("usb")));
    QVERIFY(!quvdev::layerUsesSimulator(QJsonObject{{"backend", "hardware"}}, QStringLiteral("usb")));

    QTemporaryDir folder;
    QVERIFY(BridgeFixture::useSettings(folder.filePath(QStringLiteral("device.json")), R"({"usb": "libusb"})"));
    QVERIFY(dynamic_cast<wirebridge::LibusbLayer*>(&wirebridge::deviceLayer()));
    qunsetenv("QUV_DEVICE_CONFIG");
    // The chosen layer is kept until it is dropped, so removing the variable alone would not
    // change the choice.
    wirebridge::setDeviceLayer(nullptr);
    QVERIFY(dynamic_cast<wirebridge::SimLayer*>(&wirebridge::deviceLayer()));
}

// What the calibration library's hub connection does, on the simulated hub
// chosen by the settings file.
void tst_Wirebridge::simulatorBackendFromSettings()
{
    QTemporaryDir folder;
    // Replaces the simulated layer that reset() installed, so the one used here really comes from
    // the settings file.
    QVERIFY(BridgeFixture::useSettings(folder.filePath(QStringLiteral("device.json")), R"({"usb": "simulator"})"));

    quvsim::UsbHubChip* chip = addChip(2, 6);
    quvsim::RecordingI2cSlave slave;
    chip->attachSlave(0x6E, &slave);
    QCOMPARE(Init(), 1);
    QVERIFY(AvailableDevices() > 0);
    QCOMPARE(OpenDevice(0), 1);
    QVERIFY(SetBusSpeed(0x6E, 1, 1));
    unsigned char frame[5] = {0x84, 0x03, 0x10, 0x00, 0x32};
    QCOMPARE(WriteI2C(0x52, frame, 5), 1);
    QCOMPARE(CloseDevice(), 1);
    Deinit();
    qunsetenv("QUV_DEVICE_CONFIG");

    QVERIFY(dynamic_cast<wirebridge::SimLayer*>(&wirebridge::deviceLayer()));
    QCOMPARE(slave.transfers.size(), 1);
    QCOMPARE(slave.transfers[0].data, QByteArray(reinterpret_cast<char*>(frame), 5));
    // Closing the hub must leave its vendor commands switched off.
    QVERIFY(!chip->vendorCommandsEnabled());
}

void tst_Wirebridge::faults()
{
    quvsim::UsbHubChip* chip = addChip(0, 1);
    quvsim::RecordingI2cSlave slave;
    chip->attachSlave(0x6E, &slave);
    openHub();
    QVERIFY(SetBusSpeed(0x6E, 1, 1));
    unsigned char data[2] = {0x82, 0x01};

    // A STALLed write, then the next goes through.
    BridgeFixture::addRule(R"({"when": {"device": "UsbHub#1", "command": "I2cWrite", "nth": 1}, "then": {"stall": true}})");
    QCOMPARE(WriteI2C(0x52, data, 2), 0);
    // The rule matches the first write only. One recorded transfer after two calls shows that the
    // stalled write never reached the slave.
    QCOMPARE(WriteI2C(0x52, data, 2), 1);
    QCOMPARE(slave.transfers.size(), 1);

    // No slave at the address: NAK.
    QVERIFY(SetBusSpeed(0x50, 1, 1));
    QCOMPARE(WriteI2C(0x52, data, 2), 0);
    // Here the slave is present but refuses, which must fail just like an address with no slave.
    slave.acknowledge = false;
    QVERIFY(SetBusSpeed(0x6E, 1, 1));
    QCOMPARE(WriteI2C(0x52, data, 2), 0);
    slave.acknowledge = true;

    // Unplugged between open and write; closing still answers 1.
    chip->unplug();
    QCOMPARE(WriteI2C(0x52, data, 2), 0);
    unsigned char buffer[4];
    QCOMPARE(ReadI2C(0x6F, buffer, 4), 0);
    QCOMPARE(CloseDevice(), 1);
    QCOMPARE(OpenDevice(0), 0);
    chip->replug();
    // Replugging needs a new OpenDevice but no new Init; the hub object survives the unplugging.
    QCOMPARE(OpenDevice(0), 1);

    // Unplugged by a rule in the middle of a transfer.
    QVERIFY(SetBusSpeed(0x6E, 1, 1));
    BridgeFixture::addRule(R"({"when": {"device": "UsbHub", "command": "I2cWrite"}, "then": {"unplug": {}}})");
    QCOMPARE(WriteI2C(0x52, data, 2), 0);
    QVERIFY(!chip->isPlugged());
    QCOMPARE(CloseDevice(), 1);
}

void tst_Wirebridge::badInput()
{
    quvsim::RecordingI2cSlave slave;
    addChip(0, 1)->attachSlave(0x6E, &slave);
    QCOMPARE(OpenMultiDevice(nullptr), 0);
    QCOMPARE(Init(), 1);
    QCOMPARE(OpenDevice(-1), 0);
    // The index is used as a start position, so the largest int must end in a plain failure.
    QCOMPARE(OpenDevice(INT_MAX), 0);
    QCOMPARE(OpenMultiDevice(nullptr), 0);
    int flag = 0;
    QCOMPARE(OpenAndGetInfo(nullptr, 10, nullptr, &flag), 0);
    QCOMPARE(OpenDevice(0), 1);
    QCOMPARE(RetrieveDeviceInfo(nullptr, 0, nullptr), 0);
    QCOMPARE(GetLocationID(nullptr), 0);
    QCOMPARE(WriteI2C(0x52, nullptr, 3), 0);
    QCOMPARE(ReadI2C(0x6F, nullptr, 3), 0);
    QVERIFY(SetBusSpeed(0x6E, 1, 1));
    BridgeFixture::world().clearTrace();
    // A null buffer is refused for a count of 3 but accepted for 0, where nothing is stored; the
    // request still goes out with length 0.
    QCOMPARE(ReadI2C(0x6F, nullptr, 0), 1);
    QCOMPARE(BridgeFixture::requests(), QStringList{QStringLiteral("C0 D6 6F 00 00 00 00 00")});
    QCOMPARE(UpdateHubFw(nullptr, 100, [](void*, uint8_t) {}, nullptr), uint32_t(FwStatusImageRefused));
    // The progress callback is null as well, but the status names the image.
    QCOMPARE(UpdateScalarFw(nullptr, 100, 0, 0, 0, 0, 1, nullptr, nullptr), uint32_t(FwStatusImageRefused));
    QCOMPARE(FwInit(nullptr, false, "/nonexistent"), 0);
    QCOMPARE(FwReset(nullptr), 0);
    // The hub is still open after all the refused calls.
    QCOMPARE(CloseDevice(), 1);
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
PALIMOR_TEST_GUILESS_MAIN(tst_Wirebridge)
#include "tst_Wirebridge.moc"
