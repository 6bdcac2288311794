// The hub connection over the bridge library, with a staged recording bridge.

#include "CalibrationTestSupport.h"
#include "DynamicLibrary.h"
#include "TarnelHubDisplayConnection.h"
#include "Util.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QtTest>

using namespace CalibrationTest;

namespace connectiontest {

using Reset = void (*)(uint32_t, int, int, int);
using Reply = void (*)(const unsigned char*, int);
using Log = int (*)(char*, int);

// An application tree with the given library as its bridge.
class BridgeTree
{
public:
    // Builds bin and Frameworks in a fresh temporary directory and points the application path at
    // bin, so the connection looks for its bridge there. With an empty name nothing is copied or
    // loaded, which gives missingLibrary a tree whose bridge path leads nowhere.
    explicit BridgeTree(const QString& library)
    {
        // bin must exist although it stays empty: the bridge path runs through "bin/..", and the
        // system resolves that step by step.
        QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
        QDir(m_dir.path()).mkpath(QStringLiteral("Frameworks"));
        if (!library.isEmpty()) {
            QFile::copy(library, path());
            m_library.setFileName(path());
            // Loading the copy under the path the connection uses makes both handles refer to one
            // image, so the recorder that the test resets and reads is the one the connection's
            // calls reach.
            m_library.load();
        }
        Util::setAppPathOverride(m_dir.path() + QStringLiteral("/bin"));
    }
    ~BridgeTree()
    {
        // The handles kept by DynamicLibrary go first, then the test's own. Both must be gone
        // before the members are destroyed, because m_dir deletes the file at that point.
        DynamicLibrary::freeAll();
        m_library.unload();
        Util::setAppPathOverride(QString());
    }
    // Spelled with "/bin/.." exactly as the connection's libraryPath(). missingLibrary compares
    // this text with a logged message, so a normalised path would break it.
    QString path() const { return m_dir.path() + QStringLiteral("/bin/../Frameworks/libWirebridge.so.1"); }
    // Clears the recorded calls and sets the answers. openFrom is the lowest index OpenDevice
    // accepts: with 5, index 3 is refused. A writeResult or readResult of 0 makes that transfer
    // fail. The library must be loaded, because resolve() gives null otherwise and this would call
    // through it.
    void reset(uint32_t hubs = 1, int openFrom = 0, int writeResult = 1, int readResult = 1)
    {
        reinterpret_cast<Reset>(m_library.resolve("recordingBridgeReset"))(hubs, openFrom, writeResult, readResult);
    }
    void reply(const std::vector<unsigned char>& bytes)
    {
        reinterpret_cast<Reply>(m_library.resolve("recordingBridgeReply"))(bytes.data(), int(bytes.size()));
    }
    QStringList calls()
    {
        // A tree without a library has no log function to call, so it answers with an empty list.
        if (!m_library.isLoaded())
            return QStringList();
        // The log is read as text up to its first zero byte, and this buffer is the room for all
        // calls since the last reset.
        char buffer[16384];
        reinterpret_cast<Log>(m_library.resolve("recordingBridgeLog"))(buffer, int(sizeof buffer));
        return QString::fromLatin1(buffer).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_dir;
    QLibrary m_library;
};

bool hasError(const LogRecorder& log)
{
    for (const QString& line : log.lines)
        if (line.startsWith(QLatin1String("ERROR")))
            return true;
    return false;
}

}

using namespace connectiontest;

class HubConnectionTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openAndClose();
    void writes();
    void reads();
    void waitsInWholeSeconds();
    void noHub();
    void openOnOpen();
    void openDeviceRefused();
    void scanAppendsTheFirstIndex();
    void failuresAndTheirTexts();
    void missingLibrary();
    void missingSymbol();

private:
    // Held by pointer so that a test can drop it early. The application path is one shared
    // setting, and a tree destroyed after another was built would clear the newer tree's path.
    std::unique_ptr<BridgeTree> m_tree;
};

void HubConnectionTest::init()
{
    CalibrationClock::setTimeScale(0.0);
    m_tree = std::make_unique<BridgeTree>(QStringLiteral(RECORDING_BRIDGE));
    m_tree->reset();
}

void HubConnectionTest::cleanup()
{
    m_tree.reset();
}

void HubConnectionTest::openAndClose()
{
    LogRecorder log;
    TarnelHubDisplayConnection connection;
    QCOMPARE(connection.libraryPath(), Util::appPath() + QStringLiteral("/../Frameworks/libWirebridge.so.1"));
    QVERIFY(!connection.isOpen());
    unsigned short opened = 0;
    QVERIFY(connection.open(2, opened));
    QCOMPARE(opened, (unsigned short)2);
    QVERIFY(connection.isOpen());
    QCOMPARE(m_tree->calls(), (QStringList{"Init", "AvailableDevices", "OpenDevice(2)", "SetBusSpeed(6E,1,1)"}));
    QVERIFY(connection.close());
    QVERIFY(log.contains(QStringLiteral("Connection closed.")));
    // The first four entries are the calls of open, checked above. Closing takes the steps back in
    // reverse order: the device first, then the library.
    QCOMPARE(m_tree->calls().mid(4), (QStringList{"CloseDevice", "Deinit"}));
    log.clear();
    // A second close returns false without a message, so a caller may close twice and the log
    // stays quiet.
    QVERIFY(!connection.close());
    QVERIFY(log.lines.isEmpty());
    QVERIFY(connection.open(0, opened));
    // Destroying an open connection closes the hub.
}

void HubConnectionTest::writes()
{
    LogRecorder log;
    CategoryRecorder files;
    TarnelHubDisplayConnection connection;
    unsigned short opened = 0;
    QVERIFY(connection.open(0, opened));
    m_tree->reset();
    // The first two bytes of a frame are addressing and stay out of the payload: of these eight
    // bytes, six reach WriteI2C. 6E appears in the bus speed call, and the log shows the second
    // byte, 0x51.
    QVERIFY(connection.writeLiteral(bytesOf(QStringLiteral("6E 51 84 03 10 00 64 C9")), QStringLiteral("name"), false));
    QCOMPARE(m_tree->calls(), (QStringList{"SetBusSpeed(6E,1,1)", "WriteI2C(52,[84 03 10 00 64 C9],6)"}));
    QVERIFY(log.contains(QStringLiteral("TarnelHUB _fnWriteI2C(0x51) - name: 6 bytes.")));
    const QStringList& traffic = files.lines[Logger::LOG_CONNECTION];
    QVERIFY(traffic.contains(QStringLiteral("TarnelHUB _fnWriteI2C(0x51) - name")));
    QVERIFY(traffic.contains(QStringLiteral("[5] = 0xc9")));
    m_tree->reset();
    // A frame of nothing but its two address bytes is still sent, as a write of length 0, and
    // succeeds. Only a frame without any bytes is refused.
    QVERIFY(connection.writeLiteral({0x6E, 0x51}, QStringLiteral("short"), true));
    QCOMPARE(m_tree->calls(), (QStringList{"SetBusSpeed(6E,1,1)", "WriteI2C(52,[],0)"}));
    m_tree->reset();
    QVERIFY(connection.writeLiteralWithDelay({0x6E, 0x51, 0x82, 0xF1, 0x50, 0x1C}, QStringLiteral("ready"), 100, false));
    QCOMPARE(m_tree->calls(), (QStringList{"SetBusSpeed(6E,1,1)", "WriteI2C(52,[82 F1 50 1C],4)"}));
    LogRecorder empty;
    QVERIFY(!connection.writeLiteral({}, QStringLiteral("none"), true));
    QVERIFY(empty.contains(QStringLiteral("Command is empty.")));
}

void HubConnectionTest::reads()
{
    TarnelHubDisplayConnection connection;
    unsigned short opened = 0;
    QVERIFY(connection.open(0, opened));
    m_tree->reset();
    m_tree->reply({0x6E, 0x88, 0x02, 0x00, 0x10});
    // The read length reaches the bridge in one byte, so 300 becomes 300 - 256 = 44. The fill of
    // 0xFF shows what was left alone: index 1 holds the reply, index 100 lies beyond the 44 bytes
    // and keeps its fill. The log still names the 300 requested.
    std::vector<unsigned char> buffer(300, 0xFF);
    LogRecorder log;
    QVERIFY(connection.read(0x6E, buffer, QStringLiteral("big"), true));
    QCOMPARE(m_tree->calls(), QStringList{"ReadI2C(6E,44)"});
    QCOMPARE(int(buffer[1]), 0x88);
    QCOMPARE(int(buffer[100]), 0xFF);
    QVERIFY(log.contains(QStringLiteral("TarnelHUB _fnReadI2C(0x6e) - big: 300 bytes.")));
    log.clear();
    std::vector<unsigned char> small(11);
    QVERIFY(connection.read(0x6E, small, QStringLiteral("quiet"), false));
    QVERIFY(log.lines.isEmpty());
}

// Waits are cut to whole seconds: a sleep time of 999 adds no wait and 1000 adds 1000, a delay of
// 2500 gives 2000 and one of 100 gives none. The refused write and the read after it add one wait
// of 2000 between them.
void HubConnectionTest::waitsInWholeSeconds()
{
    QList<int> slept;
    CalibrationClock::setTimeScale(1.0);
    CalibrationClock::setSleeper([&slept](int ms) { slept << ms; });
    TarnelHubDisplayConnection connection;
    unsigned short opened = 0;
    QVERIFY(connection.open(0, opened));
    const std::vector<unsigned char> frame = bytesOf(QStringLiteral("6E 51 82 F0 56 1B"));
    connection.writeLiteral(frame, QString(), false);
    connection.setSleepTime(999);
    connection.writeLiteral(frame, QString(), false);
    connection.setSleepTime(1000);
    connection.writeLiteral(frame, QString(), false);
    connection.writeLiteralWithDelay(frame, QString(), 2500, false);
    connection.writeLiteralWithDelay(frame, QString(), 100, false);
    m_tree->reset(1, 0, 0);
    connection.setSleepTime(2000);
    QVERIFY(!connection.writeLiteral(frame, QString(), false));
    std::vector<unsigned char> reply(11);
    connection.read(0x6E, reply, QString(), false);
    // The sleeper holds a reference to the local list, so it is taken off before the list goes.
    // The comparison comes last because a failing QCOMPARE returns at once and would skip this.
    CalibrationClock::setSleeper({});
    CalibrationClock::setTimeScale(0.0);
    QCOMPARE(slept, (QList<int>{2000, 1000, 2000, 2000}));
}

void HubConnectionTest::noHub()
{
    m_tree->reset(0);
    LogRecorder log;
    TarnelHubDisplayConnection connection;
    unsigned short opened = 0;
    QVERIFY(!connection.open(0, opened));
    QCOMPARE(opened, DisplayConnection::NOT_AN_INDEX);
    QVERIFY(!hasError(log));
    // Init is answered by Deinit even when no hub is found, and OpenDevice is not tried.
    QCOMPARE(m_tree->calls(), (QStringList{"Init", "AvailableDevices", "Deinit"}));
    log.clear();
    std::vector<unsigned short> indexes;
    QVERIFY(!connection.scan(indexes));
    QVERIFY(indexes.empty());
    QCOMPARE(log.lines, QStringList{"Scanning indexes 0..9."});
    // One Init from the open above and ten from the scan, one for each index from 0 to 9. The
    // recorder was not reset in between.
    QCOMPARE(m_tree->calls().count(QStringLiteral("Init")), 11);
}

void HubConnectionTest::openOnOpen()
{
    LogRecorder log;
    TarnelHubDisplayConnection connection;
    unsigned short opened = 0;
    QVERIFY(connection.open(0, opened));
    // The bridge is still initialised from the first open: Init refuses.
    const QStringList before = m_tree->calls();
    QVERIFY(!connection.open(1, opened));
    QVERIFY(log.contains(QStringLiteral("_fnInit() failed.")));
    // The refused second open also ends the first one: Deinit has run, and the connection no
    // longer counts as open.
    QVERIFY(!connection.isOpen());
    QCOMPARE(m_tree->calls().mid(before.size()), (QStringList{"Init", "Deinit"}));
}

void HubConnectionTest::openDeviceRefused()
{
    m_tree->reset(1, 5);
    LogRecorder log;
    TarnelHubDisplayConnection connection;
    unsigned short opened = 0;
    QVERIFY(!connection.open(3, opened));
    QVERIFY(log.contains(QStringLiteral("_fnOpen(3) failed.")));
    QCOMPARE(m_tree->calls(), (QStringList{"Init", "AvailableDevices", "OpenDevice(3)", "Deinit"}));
}

void HubConnectionTest::scanAppendsTheFirstIndex()
{
    TarnelHubDisplayConnection connection;
    std::vector<unsigned short> indexes{7};
    QVERIFY(connection.scan(indexes));
    // The scan appends to what the caller's vector holds, so the 7 stays in front of the found 0.
    QCOMPARE(indexes, (std::vector<unsigned short>{7, 0}));
    m_tree->reset(1, 4);
    indexes.clear();
    QVERIFY(connection.scan(indexes));
    QCOMPARE(indexes, std::vector<unsigned short>{4});
    QVERIFY(!connection.isOpen());
    // Indexes 0 to 4 make five attempts. The search ends at the first index that opens, and that
    // device is closed again.
    QCOMPARE(m_tree->calls().filter(QStringLiteral("OpenDevice")).size(), 5);
}

void HubConnectionTest::failuresAndTheirTexts()
{
    LogRecorder log;
    TarnelHubDisplayConnection connection;
    std::vector<unsigned char> buffer(4);
    QVERIFY(!connection.read(0x6E, buffer, QString(), true));
    QVERIFY(!connection.writeLiteral({0x6E, 0x51, 0x80, 0x3F}, QString(), true));
    QCOMPARE(log.count(QStringLiteral("Connection not open.")), 2);
    QCOMPARE(connection.i2cError(), std::string("I2C_CONNECTION_NOT_OPEN"));
    unsigned short opened = 0;
    QVERIFY(connection.open(0, opened));
    QCOMPARE(connection.i2cError(), std::string("I2C_NO_RESPONSE_ERROR"));
    QVERIFY(log.contains(QStringLiteral("Unrecognized sense data, error = I2C_NO_RESPONSE_ERROR.")));
    // The connection stays open across this reset. Only the answers change, so both failures below
    // come from the transfers and not from a closed connection.
    m_tree->reset(1, 0, 0, 0);
    log.clear();
    QVERIFY(!connection.writeLiteral(bytesOf(QStringLiteral("6E 51 82 F0 56 1B")), QStringLiteral("enable"), true));
    QVERIFY(log.contains(QStringLiteral("result: 1 status: 0")));
    QVERIFY(log.contains(QStringLiteral("TarnelHUB _fnWriteI2C(0x51) - enable failed, err = I2C_NO_RESPONSE_ERROR.")));
    QVERIFY(!connection.read(0x6E, buffer, QStringLiteral("reply"), false));
    QVERIFY(log.contains(QStringLiteral("TarnelHUB _fnReadI2C(0x6e) - reply failed, err = I2C_NO_RESPONSE_ERROR.")));
}

void HubConnectionTest::missingLibrary()
{
    BridgeTree empty{QString()};
    LogRecorder log;
    TarnelHubDisplayConnection connection;
    unsigned short opened = 0;
    QVERIFY(!connection.open(0, opened));
    QVERIFY(log.contains(QStringLiteral("Failed to load library '%1'.").arg(empty.path())));
    QVERIFY(log.contains(QStringLiteral("Could not initialize Tarnel display connection(1).")));
    std::vector<unsigned short> indexes;
    QVERIFY(!connection.scan(indexes));
    QCOMPARE(connection.i2cError(), std::string("I2C_LIB_NOT_LOADED"));
    // Three reports in the whole test, so the scan does not repeat the message for each of its ten
    // indexes.
    QCOMPARE(log.count(QStringLiteral("Could not initialize Tarnel display connection(1).")), 3);
}

void HubConnectionTest::missingSymbol()
{
    // The first tree must go before the second is built, because its destructor clears the
    // application path that the second constructor sets.
    m_tree.reset();
    BridgeTree partial{QStringLiteral(RECORDING_BRIDGE_WITHOUT_CLOSE)};
    partial.reset();
    LogRecorder log;
    TarnelHubDisplayConnection connection;
    unsigned short opened = 0;
    QVERIFY(!connection.loaded());
    QVERIFY(log.contains(QStringLiteral("Could not initialize Tarnel display connection(1).")));
    // Nothing of the bridge is ever called while a function is missing.
    QVERIFY(!connection.open(0, opened));
    QVERIFY(!connection.writeLiteral({0x6E, 0x51, 0x80, 0x3F}, QString(), true));
    std::vector<unsigned short> indexes;
    QVERIFY(!connection.scan(indexes));
    // The functions this bridge does export stay uncalled as well: loading is all or nothing.
    QVERIFY(partial.calls().isEmpty());
}

PALIMOR_TEST_GUILESS_MAIN(HubConnectionTest)
#include "tst_HubConnection.moc"
