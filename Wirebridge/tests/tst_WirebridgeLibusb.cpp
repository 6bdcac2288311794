// The libusb layer on real libusb under umockdev: a hand-written system
// (data/hub.umockdev) with a hub chip (high-speed face 1-2 with a billboard
// device 1-2.5, SuperSpeed face 2-1), a mouse and two root hubs. The test
// runs itself under umockdev-run and is skipped when that is not installed.

#include "GenFun.h"
#include "HubProxy.h"
#include "LibusbLayer.h"
#include "VoskHub.h"
#include "Wirebridge.h"

#include "TestEnvironment.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include <vector>

// Checks device listing, hub searches and exclusive opening on a mocked USB bus, both on the layer
// itself and through the free functions above it. main starts the program again under umockdev-run
// when the mock environment is absent, and the second pass runs the tests. initTestCase lists the
// bus once into m_devices; the test functions look up expected positions there by product id
// instead of fixing them. Console text gathers in m_console, which init() empties before each test
// function.
class tst_WirebridgeLibusb : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_locks;
    QStringList m_console;
    std::vector<wirebridge::UsbDeviceEntry> m_devices;

    int positionOf(uint16_t product) const
    {
        for (size_t i = 0; i < m_devices.size(); ++i) {
            if (m_devices[i].productId == product)
                return int(i);
        }
        return -1;
    }

private slots:
    void initTestCase()
    {
        // The folder is set before any layer is created, and QTemporaryDir removes it together
        // with the test object.
        wirebridge::LibusbLayer::setLockFolder(m_locks.path().toStdString());
        wirebridge::setConsoleSink([this](const std::string& text) { m_console << QString::fromStdString(text); });
        wirebridge::setOutputSink([](const std::string&) {});
        wirebridge::setDeviceLayer(std::make_unique<wirebridge::LibusbLayer>());
        QVERIFY(wirebridge::deviceLayer().list(m_devices));
    }
    void cleanupTestCase()
    {
        // A failed check in searches() returns before that function's own Deinit, so the call here
        // covers that case. The console sink captures this object and is cleared before the object
        // goes away.
        Deinit();
        wirebridge::setDeviceLayer(nullptr);
        wirebridge::setConsoleSink({});
        wirebridge::setOutputSink({});
    }
    void init() { m_console.clear(); }

    void enumeration()
    {
        QCOMPARE(int(m_devices.size()), 6);
        const int highSpeed = positionOf(0x5411);
        const int superSpeed = positionOf(0x0411);
        const int billboard = positionOf(0x5401);
        // Checked before the casts below: positionOf gives -1 for an absent product, which as
        // size_t would index far past the list.
        QVERIFY(highSpeed >= 0 && superSpeed >= 0 && billboard >= 0);
        QCOMPARE(m_devices[size_t(highSpeed)].speed, int(wirebridge::SpeedHigh));
        QCOMPARE(m_devices[size_t(superSpeed)].speed, int(wirebridge::SpeedSuper));
        QCOMPARE(m_devices[size_t(billboard)].speed, int(wirebridge::SpeedFull));
        // The top byte is the bus and each hex digit after it one port of the path: 1-2 gives
        // 0x01200000, 1-2.5 gives 0x01250000 and 2-1 gives 0x02100000.
        QCOMPARE(m_devices[size_t(highSpeed)].location, 0x01200000u);
        QCOMPARE(m_devices[size_t(superSpeed)].location, 0x02100000u);
        QCOMPARE(m_devices[size_t(billboard)].location, 0x01250000u);
        QVERIFY(wirebridge::isTarnelHub(m_devices[size_t(highSpeed)]));
        QVERIFY(wirebridge::isTarnelHub(m_devices[size_t(superSpeed)]));
        QVERIFY(!wirebridge::isTarnelHub(m_devices[size_t(billboard)]));
        QVERIFY(wirebridge::isTarnelBillboard(m_devices[size_t(billboard)]));
        QVERIFY(!wirebridge::isTarnelHub(m_devices[size_t(positionOf(0x0002))]));
        QVERIFY(IsExistDevice());
    }

    void searches()
    {
        QCOMPARE(Init(), 1);
        CVoskHub& hub = *wirebridge::hub();
        uint32_t position = 0;
        QVERIFY(hub.MP_MultiOpenDevice_USB3(position));
        QCOMPARE(int(position), positionOf(0x0411));
        int32_t speed = 0;
        hub.setOpened(true);
        QVERIFY(hub.GetSpeed(&speed));
        QCOMPARE(speed, int32_t(wirebridge::SpeedSuper));
        uint32_t location = 0;
        QVERIFY(hub.GetLocation(&location));
        QCOMPARE(location, 0x02100000u);
        hub.CloseDevice();

        // A search hands back the list index of the device it found in position, so the value is
        // set to 0 again before the next one.
        position = 0;
        QVERIFY(hub.MP_MultiOpenDevice_USB2(position));
        // The high-speed hub and the billboard device both satisfy this search, so the earlier in
        // the list is expected: with indexes 3 and 1, position must be 1.
        QCOMPARE(int(position), std::min(positionOf(0x5411), positionOf(0x5401)));
        hub.CloseDevice();

        position = 0;
        QVERIFY(hub.OpenBillboard(position));
        QCOMPARE(int(position), positionOf(0x5401));
        QVERIFY(hub.IsBillboardDevice());
        hub.CloseDevice();

        QCOMPARE(AvailableDevices(), 2u);
        // init() emptied m_console before this function, so text left by another test cannot
        // satisfy these checks.
        QVERIFY(m_console.contains(QStringLiteral("Get Usb3.0 Hub Devices=1 \n")));
        QVERIFY(m_console.contains(QStringLiteral("Get Available Devices=2 \n")));
        QVERIFY(!wirebridge::deviceLayer().isOpen());

        QCOMPARE(OpenDevice(0), 1);
        QVERIFY(!hub.u2Mode());
        QCOMPARE(CloseDevice(), 1);
        Deinit();
    }

    // A second holder of the same device is refused.
    void exclusiveOpen()
    {
        wirebridge::LibusbLayer first;
        wirebridge::LibusbLayer second;
        std::vector<wirebridge::UsbDeviceEntry> devices;
        QVERIFY(first.list(devices));
        QVERIFY(second.list(devices));
        // The index comes from m_devices but is used on a new listing, so the test relies on
        // list() keeping the same order between calls.
        const wirebridge::UsbDeviceEntry hub = devices[size_t(positionOf(0x5411))];
        QCOMPARE(first.open(hub), wirebridge::StatusSuccess);
        QCOMPARE(second.open(hub), wirebridge::StatusExclusiveAccess);
        // The refusal must last only while the first layer holds the device; the same entry then
        // opens in the second.
        first.close();
        QCOMPARE(second.open(hub), wirebridge::StatusSuccess);
        second.close();
    }
};

// Runs the test inside umockdev's sandbox (or skips it).
int main(int argc, char* argv[])
{
    // umockdev-run sets UMOCKDEV_DIR for the program it starts, so the second pass skips this
    // branch and the restart does not repeat.
    if (!qEnvironmentVariableIsSet("UMOCKDEV_DIR")) {
        const QString runner = QStandardPaths::findExecutable(QStringLiteral("umockdev-run"));
        if (runner.isEmpty()) {
            std::fprintf(stderr, "SKIP: umockdev-run is not installed (Debian package umockdev)\n");
            return PalimorTest::SkipReturnCode;
        }
        const QByteArray device = (PalimorTest::dataDir() + QStringLiteral("/hub.umockdev")).toLocal8Bit();
        // The array points into device, which has to stay alive until execv. A run with the option
        // -v2 becomes umockdev-run -d hub.umockdev -- test -v2, with the null pointer that execv
        // needs at the end.
        std::vector<char*> arguments{const_cast<char*>("umockdev-run"), const_cast<char*>("-d"),
                                     const_cast<char*>(device.constData()), const_cast<char*>("--")};
        for (int i = 0; i < argc; ++i)
            arguments.push_back(argv[i]);
        arguments.push_back(nullptr);
        const QByteArray program = runner.toLocal8Bit();
        execv(program.constData(), arguments.data());
        // execv replaces the process and returns only on failure, so reaching this line means the
        // runner did not start.
        std::perror("umockdev-run");
        return 1;
    }
    if (!PalimorTest::prepareEnvironment())
        return PalimorTest::SkipReturnCode;
    QCoreApplication app(argc, argv);
    tst_WirebridgeLibusb test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WirebridgeLibusb.moc"
