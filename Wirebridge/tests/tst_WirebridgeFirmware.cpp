// Firmware through the bridge: the hub's flash and the scaler's serial flash on
// the simulated hub, the image records and the small routines beneath.

#include "BridgeFixture.h"
#include "I2CFun.h"
#include "VoskFun.h"
#include "VoskFwInfo.h"
#include "VoskHub.h"

#include "TestEnvironment.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

// Tests pass the address of a QVector<int> as the context, and this cast holds only for such
// calls.
QVector<int>* progressOf(void* context)
{
    return static_cast<QVector<int>*>(context);
}

void recordProgress(void* context, uint8_t percentage)
{
    progressOf(context)->append(percentage);
}

// An image without accidental signatures; with markers, 55 AA as its signature
// 256 bytes before the end and 55 AA at the configuration block 16 bytes before that.
QByteArray hubImage(int size, bool markers)
{
    QByteArray image(size, 0);
    // Each byte is one more than the one before, or 0 after 250, so neither 55 AA nor 3C C3 can
    // occur. As 251 does not divide 256, neighbouring 256-byte pages differ too, and a page
    // written to the wrong place would show.
    for (int i = 0; i < size; ++i)
        image[i] = char(i % 251);
    if (markers) {
        // In an image of 10000 bytes the signature lands at 9744 and the configuration block at
        // 9728, which is 0x2600.
        image[size - 256] = char(0x55);
        image[size - 255] = char(0xAA);
        image[size - 272] = char(0x55);
        image[size - 271] = char(0xAA);
    }
    return image;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}

class tst_WirebridgeFirmware : public QObject
{
    Q_OBJECT

private:
    BridgeFixture* f = nullptr;
    // Refers to the chip openHub last put on the bus. The bus is cleared before each test, so a
    // test has to call openHub before using it.
    quvsim::UsbHubChip* m_chip = nullptr;
    void openHub()
    {
        m_chip = BridgeFixture::addChip(0, 1);
        QCOMPARE(Init(), 1);
        QCOMPARE(OpenDevice(0), 1);
    }

private slots:
    void initTestCase() { f = new BridgeFixture; }
    void cleanupTestCase() { delete f; }
    void init() { f->reset(); }

    void hubUpdate();
    void hubUpdateFailures_data();
    void hubUpdateFailures();
    void updateStatuses();
    void scalerUpdate();
    void scalerUserCode();
    void scalerFailures();
    void registerWait();
    void imageSignature();
    void imageRecords();
    void imageFilesRefused();
    void recordWriters();
    void smallRoutines();
    void diagnosticFiles();
};

// A full update from running flash code through the ROM code and back, ending with the same hub
// open again and ready for I2C.
void tst_WirebridgeFirmware::hubUpdate()
{
    openHub();
    QVERIFY(m_chip->runsFlashCode());
    QByteArray image = hubImage(10000, true);
    QVector<int> progress;
    QCOMPARE(UpdateHubFw(reinterpret_cast<unsigned char*>(image.data()), 10000, recordProgress, &progress), 0u);
    // From 10 the report climbs by 16, 16 and 7, then by the same steps again to 88, and a
    // successful update ends at 98, not 100.
    QCOMPARE(progress, QVector<int>({10, 26, 42, 49, 65, 81, 88, 98}));
    // The update changes the marker in the caller's own buffer while it works, so success must
    // also mean that the buffer is as it was.
    QCOMPARE(image, hubImage(10000, true));
    QCOMPARE(m_chip->flash().left(10000), image);
    QVERIFY(m_chip->runsFlashCode());
    QVERIFY(wirebridge::hub()->opened());
    QVERIFY(wirebridge::deviceLayer().isOpen());
    QCOMPARE(BridgeFixture::requests(QStringLiteral("ResetRom")).size(), 1);
    QCOMPARE(BridgeFixture::requests(QStringLiteral("ResetCode")), QStringList{QStringLiteral("40 E9 01 01 00 00 00 00")});
    QVERIFY(f->console.contains(QStringLiteral("Write Flash done. \n")));
    QVERIFY(f->console.contains(QStringLiteral("Verify Flash...\n")));
    QVERIFY(f->console.contains(QStringLiteral("Reset to Flash Code...\n")));
    // The configuration block is zeroed before the erase and restored last.
    const QStringList writes = BridgeFixture::requests(QStringLiteral("WriteFlash"));
    // Offset 9728 is 0x2600, sent low byte first as 00 26 00 00, followed by the length 2. With
    // the marker written back last, a flash cut off halfway carries no 55 AA there.
    QCOMPARE(writes.first(), QStringLiteral("40 C8 00 26 00 00 02 00 | 00 00"));
    QCOMPARE(writes.last(), QStringLiteral("40 C8 00 26 00 00 02 00 | 55 AA"));
    // The hub is usable afterwards.
    QVERIFY(SetBusSpeed(0x6E, 1, 1));
}

void tst_WirebridgeFirmware::hubUpdateFailures_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<uint>("status");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("markerCleared");

    QTest::newRow("erase fails") << R"({"when": {"device": "UsbHub", "command": "EraseFlash"}, "then": {"stall": true}})"
                                 << 41525u << "Fail to Erase Flash\n" << true;
    // The first WriteFlash clears the marker, so the second is the first one after that, and the
    // row below fails one write later.
    QTest::newRow("stalled flash write") << R"({"when": {"device": "UsbHub", "command": "WriteFlash", "nth": 2}, "then": {"stall": true}})"
                                         << 41524u << "Fail to Write Flash\n" << true;
    QTest::newRow("hub gone during a flash write")
        << R"({"when": {"device": "UsbHub", "command": "WriteFlash", "nth": 3}, "then": {"unplug": {}}})" << 41524u
        << "Fail to Write Flash\n" << true;
    // The first read is let through. A failed read-back gives status 1, not one of the 415xx
    // codes.
    QTest::newRow("read-back fails") << R"({"when": {"device": "UsbHub", "command": "ReadFlash", "nth": 2}, "then": {"stall": true}})"
                                     << 1u << "Fail to Read Flash\n" << true;
    // The switch to ROM code fails before the marker is touched, so this is the one row where the
    // buffer stays whole.
    QTest::newRow("no ROM code") << R"({"when": {"device": "UsbHub", "command": "ResetRom"}, "then": {"stall": true}})"
                                 << 41511u << "Fail To Open Rom Device\nPlease Load Driver firstly\nThen replugin usb hub device\n"
                                 << false;
}

void tst_WirebridgeFirmware::hubUpdateFailures()
{
    QFETCH(QString, rule);
    QFETCH(bool, markerCleared);
    openHub();
    BridgeFixture::addRule(rule.toUtf8().constData());
    QByteArray image = hubImage(10000, true);
    QVector<int> progress;
    // The update runs inside the comparison; the checks below look at what it left behind.
    QTEST(uint(UpdateHubFw(reinterpret_cast<unsigned char*>(image.data()), 10000, recordProgress, &progress)), "status");
    QTEST(f->console.last(), "line");
    // Between the marker change and its restore the caller's buffer keeps FF FF.
    QCOMPARE(image.mid(10000 - 272, 2), markerCleared ? QByteArray("\xFF\xFF", 2) : QByteArray("\x55\xAA", 2));
    // Bytes before the configuration block at 9728 must never change, whatever step fails.
    QCOMPARE(image.left(9728), hubImage(10000, true).left(9728));
    // After a failure the hub stays in ROM code, as its flash has no valid marker. An unplugged
    // chip is left out of this check.
    if (markerCleared && m_chip->isPlugged())
        QVERIFY(!m_chip->runsFlashCode());
    QCOMPARE(CloseDevice(), 1);
}

// The conditions are met one after another, so each status appears alone: 10 without a hub object,
// 11 without an open hub, then the missing callback and the empty image.
void tst_WirebridgeFirmware::updateStatuses()
{
    QByteArray image = hubImage(1000, false);
    auto* bytes = reinterpret_cast<unsigned char*>(image.data());
    QVector<int> progress;
    QCOMPARE(UpdateHubFw(bytes, 1000, recordProgress, &progress), 10u);
    QCOMPARE(UpdateScalarFw(bytes, 1000, 0, 0, 0, 0, 1, recordProgress, &progress), 10u);
    QCOMPARE(Init(), 1);
    f->console.clear();
    QCOMPARE(UpdateHubFw(bytes, 1000, recordProgress, &progress), 11u);
    QCOMPARE(f->console, QStringList({QStringLiteral("Update Hub Firmware function... \n"), QStringLiteral("     Invalid Handle.")}));
    QCOMPARE(UpdateScalarFw(bytes, 1000, 0, 0, 0, 0, 1, recordProgress, &progress), 11u);
    Deinit();

    openHub();
    BridgeFixture::world().clearTrace();
    QCOMPARE(UpdateHubFw(bytes, 1000, nullptr, nullptr), 41526u);
    // A refusal must come before any USB request, so the chip goes on running its flash code.
    QVERIFY(BridgeFixture::requests().isEmpty());
    QVERIFY(m_chip->runsFlashCode());
    QVERIFY(progress.isEmpty());
    // The callback is valid here, so the size of 0 alone causes the refusal.
    QCOMPARE(UpdateHubFw(bytes, 0, recordProgress, &progress), uint32_t(FwStatusImageRefused));
    QVERIFY(BridgeFixture::requests().isEmpty());
}

void tst_WirebridgeFirmware::scalerUpdate()
{
    openHub();
    BridgeFixture::world().clearTrace();
    QByteArray image = hubImage(1000, false);
    QVector<int> progress;
    QCOMPARE(UpdateScalarFw(reinterpret_cast<unsigned char*>(image.data()), 1000, 0x0102, 0x0304, 0, 0, 1, recordProgress,
                            &progress),
             0u);
    // Completion is reported twice: the list ends with 100 two times.
    QCOMPARE(progress, QVector<int>({20, 40, 60, 81, 100, 100}));
    QCOMPARE(m_chip->scalerFlash(0, 1000), image);
    // The image ends inside a page, and the bytes behind it must stay erased.
    QCOMPARE(m_chip->scalerFlash(1000, 4), QByteArray(4, char(0xFF)));
    QCOMPARE(m_chip->scalerReboots(), 1);
    // The update sets the bus for address 0x94 itself, once, so the caller needs no SetBusSpeed
    // before it.
    QCOMPARE(BridgeFixture::requests(QStringLiteral("BusConfig")), QStringList{QStringLiteral("40 F6 01 94 83 00 00 00")});
    QCOMPARE(m_chip->busConfiguration(), QVector<int>({0x94, 1, 3, 0}));
    // Pages go to the data register in one request each.
    QCOMPARE(BridgeFixture::requests(QStringLiteral("I2cWrite")).filter(QStringLiteral("40 C6 70 00 00 00 00 01")).size(), 3);
    QVERIFY(!f->console.contains(QStringLiteral("Wrong Fw file")));
}

// With userCode set to 1, an image of exactly 65536 bytes is refused and one 256 bytes longer is
// written. Unlike the hub update, this one accepts a null callback.
void tst_WirebridgeFirmware::scalerUserCode()
{
    openHub();
    QByteArray small = hubImage(65536, false);
    small[0xF8FE] = char(0xAA);
    small[0xF8FF] = char(0x55);
    f->console.clear();
    QCOMPARE(UpdateScalarFw(reinterpret_cast<unsigned char*>(small.data()), 65536, 0, 0, 1, 2, 1, nullptr, nullptr), 41521u);
    // This refusal prints nothing beyond the opening line, while the size of 0 below gives the
    // same status together with a message.
    QCOMPARE(f->console, QStringList{QStringLiteral("Update Scalar function... \n")});
    QCOMPARE(UpdateScalarFw(reinterpret_cast<unsigned char*>(small.data()), 0, 0, 0, 0, 2, 1, nullptr, nullptr), 41521u);
    QCOMPARE(f->console.last(), QStringLiteral("Wrong Fw file"));

    QByteArray image = hubImage(65536 + 256, false);
    image[0xF8FE] = char(0xAA);
    image[0xF8FF] = char(0x55);
    QCOMPARE(UpdateScalarFw(reinterpret_cast<unsigned char*>(image.data()), uint32_t(image.size()), 0, 0, 1, 2, 2, nullptr,
                            nullptr),
             0u);
    // The start follows from firstBlock: 2 times 0x10000 is 0x20000.
    QCOMPARE(m_chip->scalerFlash(0x20000, image.size()), image);
    // The AA 55 pair at image offset 0xF8FE must also be found at 0x1F0000 plus 0xF8FE. Address 0,
    // below the first block, stays erased.
    QCOMPARE(m_chip->scalerFlash(0x1FF8FE, 2), QByteArray("\xAA\x55", 2));
    QCOMPARE(m_chip->scalerFlash(0, 4), QByteArray(4, char(0xFF)));
}

void tst_WirebridgeFirmware::scalerFailures()
{
    openHub();
    QByteArray image = hubImage(1000, false);
    auto* bytes = reinterpret_cast<unsigned char*>(image.data());
    BridgeFixture::addRule(R"({"when": {"device": "UsbHub", "command": "BusConfig", "nth": 1}, "then": {"stall": true}})");
    // The same number as the hub update's missing ROM code, so the console line is what tells the
    // two apart.
    QCOMPARE(UpdateScalarFw(bytes, 1000, 0, 0, 0, 0, 1, nullptr, nullptr), 41511u);
    QCOMPARE(f->console.last(), QStringLiteral("Fail To I2C SetSlaveAddr\n"));
    QVERIFY(f->output.last().startsWith(QStringLiteral("Error Code : ")));

    // A bridge that never acknowledges: SPI mode cannot be entered.
    quvsim::RecordingI2cSlave deaf;
    deaf.acknowledge = false;
    m_chip->attachSlave(0x94, &deaf);
    QCOMPARE(UpdateScalarFw(bytes, 1000, 0, 0, 0, 0, 1, nullptr, nullptr), 41512u);
    QCOMPARE(f->console.last(), QStringLiteral("Fail To I2C Initial\n"));
    // Entering the mode is tried several times: the first five transfers all go to register 0x6F
    // before the update gives up.
    QVERIFY(deaf.transfers.size() >= 5);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(deaf.transfers[i].subAddress, QByteArray("\x6F", 1));
}

void tst_WirebridgeFirmware::registerWait()
{
    openHub();
    quvsim::RecordingI2cSlave slave;
    slave.readAnswer = QByteArray(1, 0);
    m_chip->attachSlave(0x50, &slave);
    QVERIFY(SetBusSpeed(0x50, 1, 1));
    // The register reads 0 and never becomes 0x55. The wait then ends after five reads and answers
    // true, so callers cannot take true as proof of a match.
    QVERIFY(MP_I2C_Wait(0x10, 0xFF, 0x55, 50));
    QCOMPARE(slave.transfers.size(), 5);
    slave.readAnswer = QByteArray(1, char(0x57));
    slave.transfers.clear();
    // Only the masked bits count: 0x57 with mask 0x0F is 0x07, a match on the first read.
    QVERIFY(MP_I2C_Wait(0x10, 0x0F, 0x07, 50));
    QCOMPARE(slave.transfers.size(), 1);
    slave.acknowledge = false;
    slave.transfers.clear();
    // A read that fails ends the wait at once with false, without using up the remaining time.
    QVERIFY(!MP_I2C_Wait(0x10, 0xFF, 0x55, 50));
    QCOMPARE(slave.transfers.size(), 1);
}

// Signatures are found at distances from the end that are multiples of 256: 488 is 1000 less 512,
// and 744 is 1000 less 256. The pair at 100 lies 900 bytes before the end and gives -1. Both 55 AA
// and 3C C3 count.
void tst_WirebridgeFirmware::imageSignature()
{
    QByteArray image(1000, 0);
    image[488] = char(0x55);
    image[489] = char(0xAA);
    QCOMPARE(FwFindSignature(reinterpret_cast<const uint8_t*>(image.constData()), 1000), 488L);
    image.fill(0);
    image[100] = char(0x55);
    image[101] = char(0xAA);
    QCOMPARE(FwFindSignature(reinterpret_cast<const uint8_t*>(image.constData()), 1000), -1L);
    image[744] = char(0x3C);
    image[745] = char(0xC3);
    QCOMPARE(FwFindSignature(reinterpret_cast<const uint8_t*>(image.constData()), 1000), 744L);
    // The configuration block starts 16 bytes before the signature: 744 less 16 is 728. An image
    // of 200 bytes is too short to hold a signature 256 bytes before its end.
    QCOMPARE(Flash_GetVendorConfigAddr(reinterpret_cast<const uint8_t*>(image.constData()), 1000), 728L);
    QCOMPARE(Flash_GetVendorConfigAddr(reinterpret_cast<const uint8_t*>(image.constData()), 200), -1L);
}

void tst_WirebridgeFirmware::imageRecords()
{
    QTemporaryDir folder;
    const QString plain = folder.filePath(QStringLiteral("plain.bin"));
    QVERIFY(writeFile(plain, QByteArray(300, 0)));
    FwImageInfo info{};
    QCOMPARE(FwInit(&info, false, plain.toLocal8Bit().constData()), 1);
    QCOMPARE(info.valid, uint8_t(1));
    QCOMPARE(info.imageSize, 300);
    QVERIFY(!info.signature);
    QCOMPARE(QByteArray(info.detail1), QByteArray());
    // The same file is refused once a signature is required, and the record is marked invalid.
    QCOMPARE(FwInit(&info, true, plain.toLocal8Bit().constData()), 0);
    QCOMPARE(info.valid, uint8_t(0));

    QByteArray image(512, 0);
    image[256] = char(0x3C);
    image[257] = char(0xC3);
    // Each text is stored as a length, the byte 03 and its characters, the length counting all of
    // them: 05 03 and three letters, then 04 03 and two. The 00 ends the list, so the third text
    // stays empty.
    image.replace(256 + 43, 10, QByteArray::fromHex("05034142430403444500"));
    // The text field is 35 bytes long, and 43 plus 35 puts the container ID at 78.
    image.replace(256 + 78, 16, QByteArray::fromHex("00112233445566778899AABBCCDDEEFF"));
    const QString signed_ = folder.filePath(QStringLiteral("signed.bin"));
    QVERIFY(writeFile(signed_, image));
    QCOMPARE(FwInit(&info, true, signed_.toLocal8Bit().constData()), 1);
    QCOMPARE(info.signature, info.image + 256);
    QCOMPARE(info.detailInfo, info.signature + 43);
    QCOMPARE(info.containerId, info.signature + 78);
    QCOMPARE(info.signatureBefore7, info.signature - 7);
    QCOMPARE(info.detailInfoLength, 35);
    QCOMPARE(info.containerIdLength, 16);
    QCOMPARE(QByteArray(info.detail1), QByteArray("ABC"));
    QCOMPARE(QByteArray(info.detail2), QByteArray("DE"));
    QCOMPARE(QByteArray(info.detail3), QByteArray());
    // The bytes are printed in stored order; no group is byte-swapped as in the usual GUID layout.
    QCOMPARE(QByteArray(info.containerIdText), QByteArray("{00112233-4455-6677-8899-aabbccddeeff}"));

    QCOMPARE(FwReset(&info), 1);
    QCOMPARE(info.valid, uint8_t(0));
    QVERIFY(!info.image && !info.signature && info.imageSize == 0);
    QCOMPARE(QByteArray(info.detail1), QByteArray());
    // A reset leaves this text in place, so valid has to be checked before it is used.
    QCOMPARE(QByteArray(info.containerIdText), QByteArray("{00112233-4455-6677-8899-aabbccddeeff}"));
}

void tst_WirebridgeFirmware::imageFilesRefused()
{
    QTemporaryDir folder;
    const QString empty = folder.filePath(QStringLiteral("empty.bin"));
    QVERIFY(writeFile(empty, QByteArray()));
    FwImageInfo info{};
    // Values that are neither zero nor plausible, so both a cleared and a filled record would show
    // up as a change.
    info.valid = 7;
    info.imageSize = 1234;
    const FwImageInfo before = info;
    for (const QString& path : {folder.filePath(QStringLiteral("missing.bin")), empty, folder.path()}) {
        QCOMPARE(FwInit(&info, false, path.toLocal8Bit().constData()), 0);
        QCOMPARE(std::memcmp(&info, &before, sizeof info), 0);
    }

    const QString tiny = folder.filePath(QStringLiteral("tiny.bin"));
    QVERIFY(writeFile(tiny, QByteArray(100, char(0x42))));
    // A file that can be read but is too small is handled differently from an unreadable one: the
    // record keeps the bytes and the size with valid at 0, and it still has to be reset.
    QCOMPARE(FwInit(&info, false, tiny.toLocal8Bit().constData()), 0);
    QCOMPARE(info.valid, uint8_t(0));
    QCOMPARE(info.imageSize, 100);
    QVERIFY(info.image);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(info.image), 100), QByteArray(100, char(0x42)));
    FwReset(&info);
}

void tst_WirebridgeFirmware::recordWriters()
{
    QByteArray image(512, 0);
    image[256] = char(0x55);
    image[257] = char(0xAA);
    FwImageInfo info{};
    QCOMPARE(FwInitFromBuffer(&info, true, reinterpret_cast<const uint8_t*>(image.constData()), 512), 1);
    QCOMPARE(FwSetDetailStrInfo(&info, "AB", "CDE", ""), 1);
    // "AB" takes 4 bytes, "CDE" 5 and the empty text 2, its length and 03 alone; a 00 follows as
    // the twelfth byte.
    QCOMPARE(QByteArray(reinterpret_cast<char*>(info.detailInfo), 12), QByteArray::fromHex("040341420503434445020300"));
    char texts[3][64];
    GetStrInfo(info.detailInfo, 35, texts[0], texts[1], texts[2]);
    QCOMPARE(QByteArray(texts[1]), QByteArray("CDE"));
    // Ten characters take 12 bytes, so three such texts need 36 and the field has 35. The call
    // fails and also clears the field, so the earlier texts are lost.
    QCOMPARE(FwSetDetailStrInfo(&info, "0123456789", "0123456789", "0123456789"), 0);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(info.detailInfo), 35), QByteArray(35, 0));

    QCOMPARE(FwSetContainerID(&info, "{00112233-4455-6677-8899-aabbccddeeff}"), 1);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(info.containerId), 16), QByteArray::fromHex("00112233445566778899AABBCCDDEEFF"));
    // Letters beyond F are taken as digits, z being 35: 35 times 16 plus 35 is 595, or 0x253, of
    // which the low byte 0x53 is kept. The single 1 left over becomes the high half, 0x10.
    QCOMPARE(FwSetContainerID(&info, "zz1"), 1);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(info.containerId), 2), QByteArray::fromHex("5310"));
    FwReset(&info);
}

void tst_WirebridgeFirmware::smallRoutines()
{
    QCOMPARE(GF_Hex2Char(15), 'f');
    QCOMPARE(GF_Hex2Char(16), char(0));
    // Letters count on from a = 10 through the whole alphabet, in either case, and GF_IsHex
    // accepts them to match.
    QCOMPARE(int(GF_Char2Hex('z')), 35);
    QCOMPARE(int(GF_Char2Hex('B')), 11);
    QVERIFY(GF_IsHex('q') && !GF_IsHex('-'));
    // Mask 0x30 covers bits 4 and 5. In 0xB7 both are set, which reads as 3 once shifted down;
    // writing 1 there turns 0xFF into 0xCF plus 0x10, 0xDF.
    QCOMPARE(int(GF_GetMaskValue(0xB7, 0x30)), 3);
    QCOMPARE(int(GF_SetMaskValue(0xFF, 0x30, 1)), 0xDF);
    uint8_t low = 0;
    uint8_t high = 0;
    // 0x3C has bits 2 to 5 set, so the lowest and highest are 2 and 5. A mask of 0 has neither,
    // and 0xFF stands for that.
    GF_Mask2Bits(0x3C, &low, &high);
    QCOMPARE(int(low), 2);
    QCOMPARE(int(high), 5);
    GF_Mask2Bits(0, &low, &high);
    QCOMPARE(int(low), 0xFF);
    QCOMPARE(int(high), 0xFF);
    // Space, semicolon, dollar sign and parentheses get a backslash; slash, tilde, underscore and
    // dot pass unchanged.
    QCOMPARE(QString::fromStdString(GF_PathConvert("a b;$(x)/~_.")), QStringLiteral("a\\ b\\;\\$\\(x\\)/~_."));
    const uint8_t bytes[9] = {0, 1, 2, 3, 4, 5, 6, 7, 0xAB};
    f->output.clear();
    GF_PrintLog(bytes, 9);
    // Eight bytes go on a line, each followed by a space, and the ninth starts a new line.
    QCOMPARE(f->output.join(QString()), QStringLiteral("00 01 02 03 04 05 06 07 \nAB \n"));
    QCOMPARE(GF_CalcFileSize("/nonexistent"), -1L);
}

void tst_WirebridgeFirmware::diagnosticFiles()
{
    QTemporaryDir folder;
    wirebridge::setDiagnosticFolder(folder.path().toStdString());
    // Text with shell characters must reach the log letter for letter. GF_CmdFileLog adds the
    // command's text to the same log, not the command's output.
    QVERIFY(GF_PrintFileLog("hello; rm -rf $HOME"));
    QVERIFY(GF_CmdFileLog("ioreg -l"));
    QVERIFY(CmdNvram());
    QFile log(folder.filePath(QStringLiteral("NorrixDump.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), QByteArray("hello; rm -rf $HOME\nioreg -l\n"));
    QFile nvram(folder.filePath(QStringLiteral("nvram_setting.dat")));
    QVERIFY(nvram.open(QIODevice::ReadOnly));
    QCOMPARE(nvram.readAll(), QByteArray("nvram unsupported\n"));

    // A link planted in the folder is not followed.
    QTemporaryDir other;
    const QString target = other.filePath(QStringLiteral("victim"));
    QVERIFY(writeFile(target, "keep"));
    // The real log has to go first, because QFile::link does not replace an existing file.
    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("NorrixDump.log"))));
    QVERIFY(QFile::link(target, folder.filePath(QStringLiteral("NorrixDump.log"))));
    QVERIFY(!GF_PrintFileLog("overwrite"));
    QFile victim(target);
    QVERIFY(victim.open(QIODevice::ReadOnly));
    QCOMPARE(victim.readAll(), QByteArray("keep"));
    // The folder is a process-wide setting, so it is changed back before the temporary directory
    // is removed.
    wirebridge::setDiagnosticFolder(std::string());
}

PALIMOR_TEST_GUILESS_MAIN(tst_WirebridgeFirmware)
#include "tst_WirebridgeFirmware.moc"
