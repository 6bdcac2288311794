// The simulator's settings file: read once when the device centre starts, it
// chooses the instruments, the display, the room, the printer and fault rules.

#include "DeviceProbe.h"
#include "TestEnvironment.h"

#include "QuorvaneDevice/Simulator.h"

#include <QDir>
#include <QStandardPaths>

using quvsim::World;

class tst_SimulatorSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void devicesComeFromTheFile();
    void environmentComesFromTheFile();
    void rulesComeFromTheFile();
    void logLinesGoToTheFrameworkLog();
    void theRunningSimulatorSetsItsSwitch();
};

void tst_SimulatorSettings::initTestCase()
{
    // The user's own settings file, in the configuration folder.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/quorvane-device");
    QVERIFY(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/device.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({
        "timeScale": 0,
        "logLevel": 0,
        "devices": [
            {"model": "Lumo3", "serial": "3999999"},
            {"model": "Ostrel2XL", "options": {"launchError": 65}}
        ],
        "display": {"technology": "OLED", "whiteLuminance": 250},
        "ambient": {"illuminance": 500, "illuminant": "A"},
        "printer": {"noise": 0, "opticalBrighteners": false},
        "rules": [{"when": {"device": "Lumo3#3999999", "command": "Measure", "nth": 1}, "then": {"respond": {"code": 6}}}]
    })");
    file.close();
    QVERIFY(DeviceProbe::center());
}

void tst_SimulatorSettings::devicesComeFromTheFile()
{
    DeviceProbe probe;
    QVERIFY(probe.waitForDevice(QStringLiteral("Lumo3")) && probe.waitForDevice(QStringLiteral("Ostrel")));
    QCOMPARE(World::instance().instruments().size(), 2);
    QCOMPARE(DeviceProbe::textOf(QuvDeviceGetSerialNumber(probe.device("Lumo3"))), QStringLiteral("3999999"));
    QCOMPARE(QuvNumberGetInteger(QuvDeviceGetAttributeForKey(probe.device("Ostrel"), kQuvDeviceLastLaunchErrorCode)), 65);
    QCOMPARE(DeviceProbe::textOf(QuvDeviceGetAttribute(probe.device("Ostrel"), kQuvDeviceOstrelAttributeIsXl)), QStringLiteral("YES"));
}

void tst_SimulatorSettings::environmentComesFromTheFile()
{
    QCOMPARE(World::instance().timeScale(), 0.0);
    QCOMPARE(World::instance().display(0)->technology(), QStringLiteral("OLED"));
    QCOMPARE(World::instance().display(0)->correctionKey(), QStringLiteral("Generic Type 15"));
    QCOMPARE(World::instance().ambient()->illuminance(), 500.0);
    QCOMPARE(World::instance().ambient()->illuminant(), QStringLiteral("A"));
    const QVector<double> white = World::instance().printer()->reflectance({1, 1, 1}, quvsim::Condition::M1);
    const QVector<double> uvCut = World::instance().printer()->reflectance({1, 1, 1}, quvsim::Condition::M2);
    QCOMPARE(white, uvCut);  // paper without brighteners
}

void tst_SimulatorSettings::rulesComeFromTheFile()
{
    DeviceProbe probe(QStringLiteral("Lumo3"));
    QVERIFY(probe.waitForDevice(QStringLiteral("Lumo3")));
    QuvRelease(probe.send(probe.device("Lumo3"), "Measure"));
    QuvRelease(probe.send(probe.device("Lumo3"), "Measure"));
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("Measure").size() == 2; }));
    QCOMPARE(probe.responsesTo("Measure")[0].code, 6);
    QCOMPARE(probe.responsesTo("Measure")[1].code, 0);
}

void tst_SimulatorSettings::logLinesGoToTheFrameworkLog()
{
    QCOMPARE(QuvLogGetLevel(), int(QuvLogLevelDebug));
    QuvLogWithLevel(QuvLogLevelError, "DeviceException in '%s' at line %d in function '%s'\n", "Device.cpp", 110, "f()");
    QFile log(PalimorTest::homeDir() + QStringLiteral("/.local/state/quorvane-device/device.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    QVERIFY(text.contains(QLatin1String("ERROR DeviceException in 'Device.cpp' at line 110 in function 'f()'")));
    QVERIFY(text.contains(QLatin1String("Settings read from")));
}

PALIMOR_TEST_MAIN(tst_SimulatorSettings)
#include "tst_SimulatorSettings.moc"

void tst_SimulatorSettings::theRunningSimulatorSetsItsSwitch()
{
    // The colour engine writes chart manifests and lists the virtual printer only then.
    QCOMPARE(qgetenv("QUORVANE_DEVICE_SIMULATOR"), QByteArray("1"));
}
