// The connections whose vendor libraries have no Linux build (TI's TUSB3410
// bridge, Microchip's bridges and their 5K and 8K variants), each run on a
// staged recording library with the vendor's function names, and without
// any library at all.

#include "CalibrationTestSupport.h"
#include "DynamicLibrary.h"
#include "Harnby5kMCDisplayConnection.h"
#include "Harnby8kMCDisplayConnection.h"
#include "HarnbyMCDisplayConnection.h"
#include "TI3410DisplayConnection.h"
#include "TarnelHubDisplayConnection.h"
#include "Util.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace CalibrationTest;

namespace bridgestest {

// An application tree with the given libraries in its Frameworks folder
// (an empty source leaves the file out), and the means to drive them.
class VendorTree
{
public:
    // The name is the file name the copy gets, so one source can be staged as several libraries.
    struct Staged {
        QString source;
        QString name;
    };

    // Builds bin next to Frameworks and makes bin the application path, because the connections
    // look for their libraries in "../Frameworks" from there.
    explicit VendorTree(const QList<Staged>& libraries)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
        QDir(m_dir.path()).mkpath(QStringLiteral("Frameworks"));
        for (const Staged& staged : libraries) {
            if (staged.source.isEmpty())
                continue;
            const QString path = m_dir.path() + QStringLiteral("/Frameworks/") + staged.name;
            // Each copy is a file of its own, so the same build staged under two names is loaded
            // twice, with separate settings and logs.
            QFile::copy(staged.source, path);
            auto library = std::make_shared<QLibrary>(path);
            // The test holds its own handle on the copy, so it can set answers before a connection
            // loads the library and read the log after the connection has let go of it.
            library->load();
            m_libraries.insert(staged.name, library);
        }
        Util::setAppPathOverride(m_dir.path() + QStringLiteral("/bin"));
    }
    ~VendorTree()
    {
        // The code under test gives up its libraries first, then the test's handles go. The
        // temporary folder is removed last, because members are destroyed after this body.
        DynamicLibrary::freeAll();
        for (const auto& library : m_libraries)
            library->unload();
        Util::setAppPathOverride(QString());
    }
    void set(const QString& name, const char* key, int value)
    {
        // The name must be one that was staged, and the cast must match the exported function's
        // signature, since the compiler cannot check either.
        reinterpret_cast<void (*)(const char*, int)>(m_libraries.value(name)->resolve("bridgeSet"))(key, value);
    }
    void reply(const QString& name, const std::vector<unsigned char>& bytes)
    {
        reinterpret_cast<void (*)(const unsigned char*, int)>(m_libraries.value(name)->resolve("bridgeReply"))(
            bytes.data(), int(bytes.size()));
    }
    QStringList calls(const QString& name)
    {
        // One logged line becomes one list entry, in call order. A log longer than this buffer
        // loses its end.
        char buffer[16384];
        reinterpret_cast<int (*)(char*, int)>(m_libraries.value(name)->resolve("bridgeLog"))(buffer, int(sizeof buffer));
        return QString::fromLatin1(buffer).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Resets the whole bridge, not just its log: settings, reply and scan count go back to their
    // defaults, so a test must set its answers again afterwards.
    void clearCalls(const QString& name)
    {
        reinterpret_cast<void (*)()>(m_libraries.value(name)->resolve("bridgeReset"))();
    }

private:
    QTemporaryDir m_dir;
    QMap<QString, std::shared_ptr<QLibrary>> m_libraries;
};

// These names must equal the file names the connections ask for, or the staged copies are not
// found.
const QString Ti = QStringLiteral("libTUSB3x10_I2C_API.so");
const QString Microchip = QStringLiteral("libUSB_I2C.so");
const QString Microchip5k = QStringLiteral("libUSB_I2C_ext.so");
const QString Hub = QStringLiteral("libWirebridge.so.1");

// The waits of the library, in milliseconds, while one lives.
class Waits
{
public:
    Waits()
    {
        // Scale 1 passes waits on in full milliseconds, and the sleeper lists them instead of
        // sleeping.
        CalibrationClock::setTimeScale(1.0);
        CalibrationClock::setSleeper([this](int ms) { list << ms; });
    }
    ~Waits()
    {
        // The sleeper holds a pointer to this object, so it must be removed before the object
        // goes. Scale 0 is the state set by initTestCase.
        CalibrationClock::setSleeper({});
        CalibrationClock::setTimeScale(0.0);
    }
    QList<int> list;
};

// A TI connection that receives the bridge's sense record.
class SensedTi : public TI3410DisplayConnection
{
public:
    using TI3410DisplayConnection::setSenseRecord;
};

}

using namespace bridgestest;

class BridgeConnectionsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { CalibrationClock::setTimeScale(0.0); }
    void tiTransfers();
    void tiWaits();
    void tiIndexes();
    void tiScan();
    // Qt Test finds this by its "_data" suffix and runs tiSenseRecord once for each row it adds.
    void tiSenseRecord_data();
    void tiSenseRecord();
    void microchipScanAndOpen();
    void microchipTransfers();
    void microchipFailures();
    void microchipShutDown();
    void microchipVariants();
    void missingLibraries();
    void missingFunctions();

private:
    std::unique_ptr<VendorTree> stagedAll();
};

// The Microchip build is staged twice, as the general library and as the one the 5K variant loads.
// The sources are paths that the build passes in as macros.
std::unique_ptr<VendorTree> BridgeConnectionsTest::stagedAll()
{
    return std::make_unique<VendorTree>(QList<VendorTree::Staged>{{QStringLiteral(TI_BRIDGE), Ti},
                                                                  {QStringLiteral(MICROCHIP_BRIDGE), Microchip},
                                                                  {QStringLiteral(MICROCHIP_BRIDGE), Microchip5k}});
}

void BridgeConnectionsTest::tiTransfers()
{
    // Declared before the connection, so the connection is destroyed first, while its library is
    // still loaded.
    auto tree = stagedAll();
    TI3410DisplayConnection connection;
    QCOMPARE(connection.libraryPath(), Util::appPath() + QStringLiteral("/../Frameworks/libTUSB3x10_I2C_API.so"));
    unsigned short opened = 0;
    QVERIFY(connection.open(0, opened));
    QCOMPARE(opened, (unsigned short)0);
    // Attached after the open, so the lines of opening are not among the recorded ones.
    LogRecorder log;
    CategoryRecorder files;
    // The first byte is the address, the rest the payload; a one-byte command has none.
    QVERIFY(connection.writeLiteral({0x37}, QStringLiteral("ping"), true));
    QVERIFY(connection.writeLiteral({0x37, 0x51, 0x82}, QStringLiteral("query"), true));
    QVERIFY(log.contains(QStringLiteral("TI3410 _fnWriteI2C(0x37) - query: 2 bytes.")));
    // A string list compares whole entries, so this category line must match exactly, without the
    // byte count. The check on log above searches for a substring.
    QVERIFY(files.lines[Logger::LOG_CONNECTION].contains(QStringLiteral("TI3410 _fnWriteI2C(0x37) - query")));
    // A read of 300 bytes asks for 300 modulo 256.
    tree->reply(Ti, {0x6E, 0x88});
    // 300 - 256 = 44, so the library is asked for 44 bytes, as the call list below shows, and
    // fills just the start of this buffer.
    std::vector<unsigned char> data(300, 0xAA);
    QVERIFY(connection.read(0x6E, data, QStringLiteral("reply"), false));
    QCOMPARE(int(data[1]), 0x88);
    QVERIFY(log.contains(QStringLiteral("TI3410DisplayConnection::read reply returned status: 1")));
    // The first two calls, AvailableDevices and OpenDevice, belong to the open and are skipped.
    // The address reaches the library unchanged for reads and writes alike.
    QCOMPARE(tree->calls(Ti).mid(2), (QStringList{"WriteI2C 37 [] 0", "WriteI2C 37 [51 82] 2", "ReadI2C 6E 44"}));
    // Failures name the transfer and the bridge's error.
    tree->set(Ti, "write", 0);
    QVERIFY(!connection.writeLiteral({0x37, 0x01}, QStringLiteral("broken"), false));
    QVERIFY(log.contains(QStringLiteral("TI3410 _fnWriteI2C(0x37) - broken failed, err = I2C_NO_RESPONSE_ERROR.")));
    QVERIFY(log.contains(QStringLiteral("Unrecognized sense data, error = I2C_NO_RESPONSE_ERROR.")));
    // With no bytes at all there is not even an address, which is a different case from the
    // one-byte ping above that succeeds.
    QVERIFY(!connection.writeLiteral({}, QString(), false));
    QVERIFY(log.contains(QStringLiteral("Command is empty.")));
    QVERIFY(connection.close());
    QVERIFY(log.contains(QStringLiteral("Connection closed.")));
    QVERIFY(!connection.read(0x6E, data, QString(), false));
    QVERIFY(log.contains(QStringLiteral("Connection not open.")));
    // The error text follows the connection's state, so after the close it no longer names the
    // failed write.
    QCOMPARE(connection.i2cError(), std::string("I2C_CONNECTION_NOT_OPEN"));
}

void BridgeConnectionsTest::tiWaits()
{
    auto tree = stagedAll();
    TI3410DisplayConnection connection;
    int delay = 0;
    QVERIFY(connection.commandDelay(ColorCalibrator::Short, delay) && delay == 800);
    QVERIFY(connection.commandDelay(ColorCalibrator::ExtraLong, delay) && delay == 4000);
    unsigned short opened = 0;
    QVERIFY(connection.open(0, opened));
    // Created after the open, so any wait made while opening stays out of the list.
    Waits waits;
    LogRecorder log;
    connection.writeLiteral({0x37, 1}, QString(), false);
    connection.writeLiteralWithDelay({0x37, 1}, QString(), 999, false);
    connection.writeLiteralWithDelay({0x37, 1}, QString(), 2500, false);
    tree->set(Ti, "write", 0);
    QVERIFY(!connection.writeLiteral({0x37, 1}, QString(), false));
    std::vector<unsigned char> data(4);
    connection.read(0x6E, data, QString(), false);
    // Five transfers leave three waits. The delay of 2500 shows up as 2000, cut to whole seconds,
    // and the one of 999 does not show up as 999.
    QCOMPARE(waits.list, (QList<int>{1000, 2000, 1000}));
    QVERIFY(log.contains(QStringLiteral("TI3410DisplayConnection::writeLiteralWithDelay")));
    QVERIFY(log.contains(QStringLiteral("1 TI3410DisplayConnection::writeLiteralWithDelay status")));
}

void BridgeConnectionsTest::tiIndexes()
{
    auto tree = stagedAll();
    tree->set(Ti, "devices", 2);
    // Eight bits set let indexes 0 to 7 open in the library, so the refusal of index 3 comes from
    // the connection's own check against the two devices.
    tree->set(Ti, "openMask", 0xFF);
    TI3410DisplayConnection connection;
    LogRecorder log;
    unsigned short opened = 0;
    QVERIFY(!connection.open(3, opened));
    // A refused index overwrites the caller's variable with NOT_AN_INDEX; the Microchip connection
    // leaves it as it was.
    QCOMPARE(opened, DisplayConnection::NOT_AN_INDEX);
    QVERIFY(!log.contains(QStringLiteral("ERROR")));
    // Index 2 is still tried with two devices, so the limit includes the device count itself.
    QVERIFY(connection.open(2, opened));
    QCOMPARE(opened, (unsigned short)2);
    QVERIFY(!connection.open(1, opened));
    QVERIFY(log.contains(QStringLiteral("Monitor at index 1 is already open.")));
    QVERIFY(connection.isOpen());
    // Index 3 stops after AvailableDevices, index 2 goes on to OpenDevice, and the open of index 1
    // on an open connection makes no library call.
    QCOMPARE(tree->calls(Ti), (QStringList{"AvailableDevices", "AvailableDevices", "OpenDevice 2"}));
    QVERIFY(connection.close());
    log.clear();
    // Closing twice returns false but logs nothing, since there is no failure to report.
    QVERIFY(!connection.close());
    QVERIFY(log.lines.isEmpty());
    // A close the bridge refuses still leaves the connection closed.
    QVERIFY(connection.open(0, opened));
    tree->set(Ti, "close", 0);
    QVERIFY(!connection.close());
    QVERIFY(log.contains(QStringLiteral("_fnClose() failed.")));
    QVERIFY(!connection.isOpen());
}

void BridgeConnectionsTest::tiScan()
{
    auto tree = stagedAll();
    tree->set(Ti, "devices", 10);
    // 0x9 is binary 1001, so of the ten devices only indexes 0 and 3 open.
    tree->set(Ti, "openMask", 0x9);
    TI3410DisplayConnection connection;
    LogRecorder log;
    std::vector<unsigned short> indexes;
    QVERIFY(connection.scan(indexes));
    QCOMPARE(indexes, (std::vector<unsigned short>{0, 3}));
    QCOMPARE(log.count(QStringLiteral("Found monitor at index")), 2);
    // Ten bridges are scanned up to index 9, while the single bridge below is scanned one index
    // past its own.
    QVERIFY(log.contains(QStringLiteral("Scanning indexes 0..9.")));
    // The scan opens indexes to probe them and must leave none of them open.
    QVERIFY(!connection.isOpen());
    // One bridge: index 0, and index 1 still reaches the library.
    tree->clearCalls(Ti);
    tree->set(Ti, "devices", 1);
    tree->set(Ti, "openMask", 0x1);
    log.clear();
    // The 7 shows that this scan appends to the caller's list: it comes back as {7, 0}. The
    // Microchip scan replaces the list instead.
    indexes = {7};
    QVERIFY(connection.scan(indexes));
    QCOMPARE(indexes, (std::vector<unsigned short>{7, 0}));
    QVERIFY(log.contains(QStringLiteral("_fnOpen(1) failed.")));
    QVERIFY(tree->calls(Ti).contains(QStringLiteral("OpenDevice 1")));
    QVERIFY(!tree->calls(Ti).contains(QStringLiteral("OpenDevice 2")));
}

void BridgeConnectionsTest::tiSenseRecord_data()
{
    // The key goes into byte 2 of the record and the code into byte 13. An empty "logged" means
    // that nothing may be logged.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("logged");
    QTest::newRow("read address") << 0x0E << 1 << "I2C_SEND_DEVICE_ADDRESS_FOR_READ_NO_ACK" << QString();
    QTest::newRow("write address") << 0x0E << 2 << "I2C_SEND_DEVICE_ADDRESS_FOR_WRITE_NO_ACK" << QString();
    QTest::newRow("write data") << 0x0E << 3 << "I2C_SEND_WRITE_DATA_NO_ACK" << QString();
    QTest::newRow("write clock") << 0x0E << 4 << "I2C_SEND_WRITE_DATA_SCL_WAIT_TIMEOUT" << QString();
    QTest::newRow("read clock") << 0x0E << 5 << "I2C_SEND_READ_DATA_SCL_WAIT_TIMEOUT" << QString();
    QTest::newRow("other code") << 0x0E << 9 << "I2C_OTHER_SENSE_KEY_ERROR" << "Unknown I2C error = 9.";
    // Code 1 means a read address error under key 0x0E alone; with another key the code is ignored
    // and the record counts as unrecognized.
    QTest::newRow("other key") << 0x05 << 1 << "I2C_ERROR_DATA_UNRECOGNIZED"
                               << "Unrecognized sense data, error = I2C_ERROR_DATA_UNRECOGNIZED.";
}

void BridgeConnectionsTest::tiSenseRecord()
{
    QFETCH(int, key);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, logged);
    auto tree = stagedAll();
    SensedTi connection;
    unsigned short opened = 0;
    QVERIFY(connection.open(0, opened));
    // Zeroed first, so the rows differ in nothing but the two bytes set below.
    TI3410DisplayConnection::SenseRecord record{};
    record[2] = (unsigned char)key;
    record[13] = (unsigned char)code;
    connection.setSenseRecord(record);
    // Attached after the open, because the check for an empty log must see only what i2cError
    // itself writes.
    LogRecorder log;
    QCOMPARE(QString::fromStdString(connection.i2cError()), text);
    // Needs its own branch: every line contains the empty text, so a contains check could not
    // prove silence.
    if (logged.isEmpty())
        QVERIFY(log.lines.isEmpty());
    else
        QVERIFY(log.contains(logged));
}

void BridgeConnectionsTest::microchipScanAndOpen()
{
    auto tree = stagedAll();
    tree->set(Microchip, "pid0B27", 2);
    tree->set(Microchip, "pid0B22", 1);
    LogRecorder log;
    CategoryRecorder files;
    HarnbyMCDisplayConnection connection;
    unsigned short opened = 99;
    // Indexes mean nothing until a scan has filled the device list, so the open is refused and the
    // 99 stays in place.
    QVERIFY(!connection.open(0, opened));
    QVERIFY(log.contains(QStringLiteral("Invalid index 0; must call scan() first to initialize indexes.")));
    QCOMPARE(opened, (unsigned short)99);
    std::vector<unsigned short> indexes{42};
    QVERIFY(connection.scan(indexes));
    // The 42 is gone, so the list was replaced. Two devices of one product and one of another are
    // numbered through as 0, 1, 2.
    QCOMPARE(indexes, (std::vector<unsigned short>{0, 1, 2}));
    QCOMPARE(connection.devices(), (QVector<QPair<uint32_t, uint32_t>>{{0x0B27, 0}, {0x0B27, 1}, {0x0B22, 0}}));
    QVERIFY(log.contains(QStringLiteral("scanDevice: vid=0x4d8, pid=0xb27, count=2.")));
    QVERIFY(log.contains(QStringLiteral("scanDevice: vid=0x4d8, pid=0xb1f, no devices.")));
    QVERIFY(log.contains(QStringLiteral("Library path = '")));
    // This product id has no setting and therefore fails each time; the count shows that an id is
    // asked four times before it is given up.
    QCOMPARE(tree->calls(Microchip).count(QStringLiteral("ScanDevicesWithID 04D8 0B1F")), 4);
    QVERIFY(connection.open(2, opened));
    QCOMPARE(opened, (unsigned short)2);
    // Index 2 is the third entry of devices(), product 0B22 with number 0, and those are the
    // values passed on. The last argument is the speed, 2.
    QVERIFY(tree->calls(Microchip).contains(QStringLiteral("OpenDeviceWithID 04D8 0B22 0 2")));
    QVERIFY(files.lines[Logger::LOG_CONNECTION].contains(
        QStringLiteral("Opened connection (index 2). -----------------------------")));
    // The overload that takes a text refuses to open, even with devices present.
    QVERIFY(!connection.open(QStringLiteral("serial")));
    // A scan that answers only after failures still counts.
    tree->clearCalls(Microchip);
    tree->set(Microchip, "pid0B27", 1);
    // Three failures are the most that four attempts can absorb. The bridge counts them over all
    // product ids, so 0B27 has to be asked first for its count to reach 4.
    tree->set(Microchip, "scanFailures", 3);
    QVERIFY(connection.scan(indexes));
    QCOMPARE(indexes, (std::vector<unsigned short>{0}));
    QCOMPARE(tree->calls(Microchip).count(QStringLiteral("ScanDevicesWithID 04D8 0B27")), 4);
}

void BridgeConnectionsTest::microchipTransfers()
{
    auto tree = stagedAll();
    tree->set(Microchip, "pid0B27", 1);
    HarnbyMCDisplayConnection connection;
    std::vector<unsigned short> indexes;
    unsigned short opened = 0;
    // The scan must come first, as open looks its index up in the list the scan fills.
    QVERIFY(connection.scan(indexes) && connection.open(0, opened));
    tree->clearCalls(Microchip);
    // clearCalls has just dropped this setting along with the log. The handle needs no setting, as
    // it is 7 by default.
    tree->set(Microchip, "pid0B27", 1);
    Waits waits;
    LogRecorder log;
    CategoryRecorder files;
    tree->reply(Microchip, {0x6E, 0x88, 0x02});
    std::vector<unsigned char> data(3);
    QVERIFY(connection.read(0x6E, data, QStringLiteral("reply"), false));
    QCOMPARE(int(data[2]), 0x02);
    // The read sets the lowest address bit, so 6E goes out as 6F, while writes keep 6E.
    QVERIFY(log.contains(QStringLiteral("reply - ReadI2C(0x6f): sent=3, read=3.")));
    QVERIFY(files.lines[Logger::LOG_CONNECTION].contains(QStringLiteral("reply - ReadI2C(0x6f): sent=3, read=3.")));
    QVERIFY(connection.writeLiteral({0x6E, 0x51}, QStringLiteral("short"), false));
    QVERIFY(log.contains(QStringLiteral("short - WriteI2C(0x6e): sent=1.")));
    // An address without payload is refused here and never reaches WriteI2C, whereas the TI
    // connection sends such a command with an empty payload.
    QVERIFY(!connection.writeLiteral({0x6E}, QStringLiteral("bare"), false));
    QVERIFY(log.contains(QStringLiteral("WriteI2C - empty message.")));
    QVERIFY(connection.writeLiteralWithDelay({0x6E, 1, 2}, QString(), 250, false));
    QCOMPARE(tree->calls(Microchip), (QStringList{"ReadI2C 7 6F 3", "GetLastErrorCode 7", "GetLastErrorCode 7",
                                                  "WriteI2C 7 6E [51]", "GetLastErrorCode 7", "WriteI2C 7 6E [01 02]",
                                                  "GetLastErrorCode 7"}));
    // Each transfer waits command delay 0, a failed one too; the delayed write its own delay.
    QCOMPARE(waits.list, (QList<int>{1000, 1000, 1000, 250}));
    // The last error code decides.
    tree->set(Microchip, "error", 5);
    QVERIFY(!connection.writeLiteral({0x6E, 0x51, 0x82}, QStringLiteral("refused"), false));
    QVERIFY(log.contains(QStringLiteral("refused - WriteI2C(0x6e) failed: sent=2, err=5.")));
    QVERIFY(!connection.read(0x6E, data, QStringLiteral("unread"), false));
    QVERIFY(log.contains(QStringLiteral("unread - ReadI2C(0x6f) failed: sent=3, read=3, err=5.")));
    // The four waits from before plus one each for the failed write and the failed read.
    QCOMPARE(waits.list.size(), 6);
}

void BridgeConnectionsTest::microchipFailures()
{
    auto tree = stagedAll();
    tree->set(Microchip, "pid0B1F", 1);
    // A handle of -1 makes the open fail, although the scan has found the device.
    tree->set(Microchip, "handle", -1);
    tree->set(Microchip, "error", 3);
    HarnbyMCDisplayConnection connection;
    LogRecorder log;
    std::vector<unsigned short> indexes;
    QVERIFY(connection.scan(indexes));
    unsigned short opened = 5;
    QVERIFY(!connection.open(0, opened));
    QVERIFY(log.contains(QStringLiteral("OpenDeviceWithID() failed. err = 3.")));
    // The failed open leaves the caller's 5 in place.
    QCOMPARE(opened, (unsigned short)5);
    log.clear();
    // Closing after a failed open succeeds without a word, as there is nothing to close; the TI
    // connection returns false in that case.
    QVERIFY(connection.close());
    QVERIFY(log.lines.isEmpty());
    tree->set(Microchip, "handle", 4);
    // The device list outlives the failed open, so no new scan is needed.
    QVERIFY(connection.open(0, opened));
    tree->set(Microchip, "close", 0);
    CategoryRecorder files;
    QVERIFY(!connection.close());
    QVERIFY(log.contains(QStringLiteral("CloseDevice() failed. err = 3.")));
    // The closing line is written even though the bridge refused, and the connection counts as
    // closed from then on.
    QVERIFY(files.lines[Logger::LOG_CONNECTION].contains(QStringLiteral("Closed connection. -----------------------------")));
    QVERIFY(!connection.isOpen());
}

void BridgeConnectionsTest::microchipShutDown()
{
    auto tree = std::make_unique<VendorTree>(QList<VendorTree::Staged>{{QStringLiteral(MICROCHIP_BRIDGE), Microchip},
                                                                       {QStringLiteral(RECORDING_BRIDGE), Hub}});
    tree->set(Microchip, "pid0B27", 1);
    {
        // The inner scope ends the connection before the last check, so the calls its destructor
        // might make are covered too.
        HarnbyMCDisplayConnection connection;
        std::vector<unsigned short> indexes;
        unsigned short opened = 0;
        QVERIFY(connection.scan(indexes) && connection.open(0, opened));
        TarnelHubDisplayConnection hub;
        // Loads a second, unrelated library, so shutDown has more than the connection's own
        // library to deal with.
        QVERIFY(hub.loaded());
        QVERIFY(connection.shutDown());
        // Every library of the process is unloaded: the connection calls nothing more, not even on close.
        tree->clearCalls(Microchip);
        // Succeeds without the library; the call log checked below stays empty.
        QVERIFY(connection.close());
        QVERIFY(!connection.isOpen());
    }
    // The log can still be read because the tree's own handle keeps the library loaded after
    // shutDown.
    QVERIFY(tree->calls(Microchip).isEmpty());
}

void BridgeConnectionsTest::microchipVariants()
{
    auto tree = stagedAll();
    tree->set(Microchip5k, "pid0B24", 2);
    // Present in the 5K library but not to be found: the scan below must return the two 0B24
    // devices only and ask for no other product.
    tree->set(Microchip5k, "pid0B27", 1);
    tree->set(Microchip, "pid274C", 1);
    // The same kind of decoy for the 8K variant, which must find just its own 274C device in the
    // library it shares with the general connection.
    tree->set(Microchip, "pid0B27", 1);
    LogRecorder log;
    Harnby5kMCDisplayConnection fiveK;
    QCOMPARE(fiveK.libraryPath(), Util::appPath() + QStringLiteral("/../Frameworks/libUSB_I2C_ext.so"));
    std::vector<unsigned short> indexes;
    QVERIFY(fiveK.scan(indexes));
    QCOMPARE(indexes, (std::vector<unsigned short>{0, 1}));
    QCOMPARE(tree->calls(Microchip5k).filter(QStringLiteral("ScanDevicesWithID")),
             QStringList{"ScanDevicesWithID 04D8 0B24"});
    // The general connection logs its library path when it scans; this variant does not.
    QVERIFY(!log.contains(QStringLiteral("Library path = ")));
    // Listed by the numeric value of the delay kind, so reordering the enum would break the
    // comparison.
    const QList<int> fiveKDelays{700, 200, 1000, 15000};
    for (int kind = 0; kind < 4; ++kind) {
        int delay = 0;
        QVERIFY(fiveK.commandDelay(ColorCalibrator::eDelayTime(kind), delay));
        QCOMPARE(delay, fiveKDelays[kind]);
    }

    Harnby8kMCDisplayConnection eightK;
    QVERIFY(eightK.scan(indexes));
    QCOMPARE(indexes, (std::vector<unsigned short>{0}));
    tree->set(Microchip, "handle", -1);
    unsigned short opened = 0;
    QVERIFY(!eightK.open(0, opened));
    // Gives the position of the first line holding the text, or -1, so that the order of two lines
    // can be compared.
    auto lineOf = [&log](const QString& text) {
        for (int i = 0; i < log.lines.size(); ++i)
            if (log.lines[i].contains(text))
                return i;
        return -1;
    };
    const int speed = lineOf(QStringLiteral("I2C Speed set to : 0"));
    // The speed must be logged before the open is tried. The test for >= 0 is needed, as a missing
    // speed line gives -1 and any found line would lie after that.
    QVERIFY(speed >= 0 && lineOf(QStringLiteral("OpenDeviceWithID() failed. err = 0.")) > speed);
    tree->set(Microchip, "handle", 9);
    // Attached after the failed open, so it holds the category lines of the successful one.
    CategoryRecorder files;
    QVERIFY(eightK.open(0, opened));
    QVERIFY(files.lines[Logger::LOG_CONNECTION].contains(
        QStringLiteral("Opened connection (at index 0). -----------------------------")));
    {
        // The block limits the recording to these two transfers and puts the clock back
        // afterwards.
        Waits waits;
        std::vector<unsigned char> data(2);
        QVERIFY(eightK.read(0x6E, data, QString(), false));
        QVERIFY(eightK.writeLiteral({0x6E, 1}, QString(), false));
        // A read waits 100 and a write 1000, unlike the general connection, where both wait 1000.
        QCOMPARE(waits.list, (QList<int>{100, 1000}));
    }
    int delay = 0;
    QVERIFY(eightK.commandDelay(ColorCalibrator::ExtraLong, delay) && delay == 10000);
    QVERIFY(eightK.commandDelay(ColorCalibrator::Medium, delay) && delay == 800);
    const QStringList calls = tree->calls(Microchip);
    // The last argument is speed 0, in line with the logged speed, where the general connection
    // passes 2. The vendor id differs too.
    QVERIFY(calls.contains(QStringLiteral("OpenDeviceWithID 0424 274C 0 0")));
    QVERIFY(calls.filter(QStringLiteral("04D8")).isEmpty());
}

void BridgeConnectionsTest::missingLibraries()
{
    auto tree = std::make_unique<VendorTree>(QList<VendorTree::Staged>{{QStringLiteral(RECORDING_BRIDGE), Hub}});
    LogRecorder log;
    TI3410DisplayConnection ti;
    // Asked before any open, the error names the absent library and not the closed connection.
    QCOMPARE(ti.i2cError(), std::string("I2C_LIB_NOT_LOADED"));
    // The 3 must outlive every failed scan below, including those of the Microchip connections,
    // which replace the list when they succeed.
    std::vector<unsigned short> indexes{3};
    unsigned short opened = 0;
    QVERIFY(!ti.scan(indexes) && !ti.open(0, opened));
    QVERIFY(!ti.writeLiteral({0x37, 1}, QString(), false));
    QVERIFY(log.contains(QStringLiteral("Could not initialize Tarnel display connection.")));
    QVERIFY(log.contains(QStringLiteral("Failed to load library")));
    HarnbyMCDisplayConnection microchip;
    Harnby5kMCDisplayConnection fiveK;
    Harnby8kMCDisplayConnection eightK;
    // The casts to the base class give the list one element type, so all three variants go through
    // the same checks.
    for (HarnbyMCDisplayConnection* connection : {&microchip, static_cast<HarnbyMCDisplayConnection*>(&fiveK),
                                                  static_cast<HarnbyMCDisplayConnection*>(&eightK)}) {
        QVERIFY(!connection->scan(indexes));
        QVERIFY(!connection->open(0, opened));
        std::vector<unsigned char> data(2);
        QVERIFY(!connection->read(0x6E, data, QString(), false));
        // With no library loaded there is nothing to shut down, so this returns false as well.
        QVERIFY(!connection->shutDown());
    }
    QCOMPARE(indexes, std::vector<unsigned short>{3});
    QVERIFY(log.contains(QStringLiteral("Could not initialize Microchip display connection.")));
    // The rest of the library goes on: the hub connection opens its bridge.
    TarnelHubDisplayConnection hub;
    // Shows that the failures above stay within their own connections and do not block loading
    // another library.
    QVERIFY(hub.open(0, opened));
    QVERIFY(hub.close());
}

void BridgeConnectionsTest::missingFunctions()
{
    // The TI build lacks WriteI2C and the Microchip build lacks GetLastErrorCode; everything else
    // a connection needs is there.
    auto tree = std::make_unique<VendorTree>(QList<VendorTree::Staged>{
        {QStringLiteral(TI_BRIDGE_WITHOUT_FUNCTION), Ti}, {QStringLiteral(MICROCHIP_BRIDGE_WITHOUT_FUNCTION), Microchip}});
    LogRecorder log;
    TI3410DisplayConnection ti;
    unsigned short opened = 0;
    // Fails although OpenDevice itself exists: one function missing is enough to keep the whole
    // connection from starting.
    QVERIFY(!ti.open(0, opened));
    QVERIFY(!ti.writeLiteral({0x37, 1}, QString(), false));
    QVERIFY(log.contains(QStringLiteral("Could not initialize Tarnel display connection.")));
    HarnbyMCDisplayConnection microchip;
    std::vector<unsigned short> indexes;
    QVERIFY(!microchip.scan(indexes));
    QVERIFY(!microchip.writeLiteral({0x6E, 1}, QString(), false));
    QVERIFY(log.contains(QStringLiteral("Could not initialize Microchip display connection.")));
    // Nothing of the libraries was called.
    QVERIFY(tree->calls(Ti).isEmpty());
    QVERIFY(tree->calls(Microchip).isEmpty());
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
PALIMOR_TEST_GUILESS_MAIN(BridgeConnectionsTest)
#include "tst_BridgeConnections.moc"
