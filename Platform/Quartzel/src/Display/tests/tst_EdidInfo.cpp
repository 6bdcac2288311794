/*
 * Checks what is read from a monitor's EDID block and which blocks are refused. Blocks are built
 * by the makeEdid() fixture from a few fields, parsed, and compared field by field. The damaged
 * ones are made from a good block by small edits, aimed at one check each. A refused block must
 * give empty values, not leftovers.
 */
#include "DisplayFixtures.h"
#include "EdidInfo.h"
#include "TestEnvironment.h"

using namespace QuartzelDisplay;
using DisplayFixtures::EdidFields;

class TestEdidInfo : public QObject
{
    Q_OBJECT
private slots:
    void readsIdentity()
    {
        EdidFields fields;
        fields.productCode = 0x1A2B;
        // Four different bytes, so a wrong byte order in the serial number cannot go unseen.
        fields.serialNumber = 0x01020304;
        fields.monitorName = QStringLiteral("Marendo CX27");
        fields.serialText = QStringLiteral("SN-4711");
        const EdidInfo edid = EdidInfo::parse(DisplayFixtures::makeEdid(fields));
        QVERIFY(edid.isValid());
        QCOMPARE(edid.manufacturerId(), QStringLiteral("KQT"));
        QCOMPARE(edid.manufacturerCode(), quint16((11 << 10) | (17 << 5) | 20));
        QCOMPARE(edid.productCode(), quint16(0x1A2B));
        // The maker's letters followed by the product code as four upper-case hex digits.
        QCOMPARE(edid.hardwareId(), QStringLiteral("KQT1A2B"));
        QCOMPARE(edid.serialNumber(), quint32(0x01020304));
        QCOMPARE(edid.monitorName(), QStringLiteral("Marendo CX27"));
        QCOMPARE(edid.serialText(), QStringLiteral("SN-4711"));
        // Week and year are the fixture's defaults. The EDID holds the year as an offset from
        // 1990, so 2021 is stored as 31.
        QCOMPARE(edid.manufactureWeek(), 12);
        QCOMPARE(edid.manufactureYear(), 2021);
    }

    void serialAndNameFallbacks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("serialNumber");
        QTest::addColumn<QString>("serialText");
        QTest::addColumn<QString>("expectedSerial");
        // The text descriptor is preferred; the number 99 is used only if there is no text.
        QTest::newRow("descriptor wins") << "A" << quint32(99) << "XY1" << "XY1";
        QTest::newRow("numeric serial") << "" << quint32(123456) << "" << "123456";
        // A serial number of 0 means none was given, so the text is empty and not "0".
        QTest::newRow("no serial") << "" << quint32(0) << "" << "";
        // Thirteen characters fill the descriptor's text field, leaving no room for the line feed
        // that ends shorter names.
        QTest::newRow("13-character name") << "ABCDEFGHIJKLM" << quint32(0) << "" << "";
    }
    void serialAndNameFallbacks()
    {
        QFETCH(QString, name);
        QFETCH(quint32, serialNumber);
        QFETCH(QString, serialText);
        QFETCH(QString, expectedSerial);
        EdidFields fields;
        fields.monitorName = name;
        fields.serialNumber = serialNumber;
        fields.serialText = serialText;
        const EdidInfo edid = EdidInfo::parse(DisplayFixtures::makeEdid(fields));
        QCOMPARE(edid.monitorName(), name);
        QCOMPARE(edid.serialText(), expectedSerial);
    }

    void rejectsDamagedBlocks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = DisplayFixtures::makeEdid(EdidFields());
        QByteArray badChecksum = good;
        // The 128 bytes must add up to 0 modulo 256. Flipping one bit of value 1 puts the sum off
        // by one.
        badChecksum[20] = char(badChecksum[20] ^ 0x01);
        QByteArray badHeader = good;
        badHeader[0] = char(0x01);
        // Raising the first byte from 0 to 1 and lowering the checksum byte by 1 keeps the sum
        // right, so the header check alone can refuse this block.
        badHeader[127] = char(uchar(badHeader[127]) - 1);
        QTest::newRow("checksum") << badChecksum;
        QTest::newRow("header") << badHeader;
        // One byte short of a full block.
        QTest::newRow("truncated") << good.left(127);
        QTest::newRow("empty") << QByteArray();
    }
    void rejectsDamagedBlocks()
    {
        QFETCH(QByteArray, bytes);
        const EdidInfo edid = EdidInfo::parse(bytes);
        QVERIFY(!edid.isValid());
        QVERIFY(edid.manufacturerId().isEmpty());
        QVERIFY(edid.hardwareId().isEmpty());
        QVERIFY(edid.serialText().isEmpty());
    }

    void extensionBlocksAreIgnored()
    {
        EdidFields fields;
        fields.monitorName = QStringLiteral("Panel");
        // The added 128 bytes of 0x55 sum to 128 modulo 256, not 0, so the name is read even
        // though the extension's own checksum does not hold.
        const QByteArray withExtension = DisplayFixtures::makeEdid(fields) + QByteArray(128, '\x55');
        QCOMPARE(EdidInfo::parse(withExtension).monitorName(), QStringLiteral("Panel"));
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestEdidInfo)
#include "tst_EdidInfo.moc"
