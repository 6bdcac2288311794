// The simulator's settings file: read once when the device centre starts, it
// chooses the instruments, the display, the room, the printer and fault rules.

#include "DeviceProbe.h"
#include "TestEnvironment.h"

#include "QuorvaneDevice/Simulator.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cmath>
#include <QStandardPaths>

using quvsim::World;

// Checks that the simulator takes up a JSON settings file: initTestCase writes the file and only
// then starts the device centre, and the later slots compare instruments, displays, room light,
// printer, fault rule and log with it. The slots share one World instance and Qt Test runs them in
// the order declared, so a change made by one is seen by the next. The curve and crosstalk tests
// therefore work on display 2, which the file does not mention, and the room light is changed to
// 640 only after environmentComesFromTheFile has looked for 500.
class tst_SimulatorSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void devicesComeFromTheFile();
    void environmentComesFromTheFile();
    void rulesComeFromTheFile();
    void responseCurvesShapeTheGreys_data();
    void responseCurvesShapeTheGreys();
    void crosstalkBreaksAdditivity_data();
    void crosstalkBreaksAdditivity();
    void logLinesGoToTheFrameworkLog();
    void refusedKeysAreNamedOnce();
    // Compares the variable in this process's own environment with exactly "1"; an unset variable
    // comes back from qgetenv as an empty array and fails.
    void theRunningSimulatorSetsItsSwitch();
};

void tst_SimulatorSettings::initTestCase()
{
    // The user's own settings file, in the configuration folder.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/quorvane-device");
    QVERIFY(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/device.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The first entry of "displays" is empty so that the second one lands on display 1; display 0
    // takes its values from "display".
    file.write(R"({
        "timeScale": 0,
        "logLevel": 0,
        "devices": [
            {"model": "Lumo3", "serial": "3999999"},
            {"model": "Ostrel2XL", "options": {"launchError": 65}}
        ],
        "display": {"technology": "OLED", "whiteLuminance": 250},
        "displays": [{}, {"technology": "White LED", "response": "toe", "toe": 0.2, "crosstalk": 0.012}],
        "ambient": {"illuminance": 500, "illuminant": "A"},
        "printer": {"noise": 0, "opticalBrighteners": false},
        "rules": [{"when": {"device": "Lumo3#3999999", "command": "Measure", "nth": 1}, "then": {"respond": {"code": 6}}}]
    })");
    // Closing flushes the buffered JSON to disk. It has to happen before the device centre starts
    // on the next line, or the centre could find an incomplete file.
    file.close();
    QVERIFY(DeviceProbe::center());
}

void tst_SimulatorSettings::devicesComeFromTheFile()
{
    DeviceProbe probe;
    // Both instruments must have turned up before their handles are asked for below. The Ostrel2XL
    // is found under the name Ostrel, and its XL form is read from an attribute.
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
    // The file names no response curve for display 0, so this is the curve it has without one;
    // display 1 shows that a named curve replaces it.
    QCOMPARE(World::instance().display(0)->response(), QStringLiteral("sRGB"));
    QCOMPARE(World::instance().display(1)->response(), QStringLiteral("toe"));
    QCOMPARE(World::instance().ambient()->illuminance(), 500.0);
    QCOMPARE(World::instance().ambient()->illuminant(), QStringLiteral("A"));
    // A file that names no monitors keeps the plain displays (a new user
    // without any file gets one of the edition's monitors).
    QVERIFY(World::instance().monitors().isEmpty());
    QVERIFY(World::instance().usb()->hubChips().isEmpty());
    // M1 light contains ultraviolet and M2 cuts it, so brightened paper would give two different
    // spectra. The comparison also relies on the file's printer noise of 0.
    const QVector<double> white = World::instance().printer()->reflectance({1, 1, 1}, quvsim::Condition::M1);
    const QVector<double> uvCut = World::instance().printer()->reflectance({1, 1, 1}, quvsim::Condition::M2);
    QCOMPARE(white, uvCut);  // paper without brighteners
    // The printer's tray is ready for charts saved into it.
    QVERIFY(QFileInfo(World::instance().printer()->trayFolder()).isDir());
}

void tst_SimulatorSettings::rulesComeFromTheFile()
{
    DeviceProbe probe(QStringLiteral("Lumo3"));
    QVERIFY(probe.waitForDevice(QStringLiteral("Lumo3")));
    // The rule with "nth": 1 applies to the first Measure only, so two are sent. An earlier test
    // that measured with this Lumo3 would shift the count. The object that send returns is not
    // needed and is released at once.
    QuvRelease(probe.send(probe.device("Lumo3"), "Measure"));
    QuvRelease(probe.send(probe.device("Lumo3"), "Measure"));
    // Waiting for both responses also guards the indexes 0 and 1 used below.
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("Measure").size() == 2; }));
    QCOMPARE(probe.responsesTo("Measure")[0].code, 6);
    QCOMPARE(probe.responsesTo("Measure")[1].code, 0);
}

namespace {

// Luminance of a grey relative to white, the display's black taken off.
double relativeGrey(quvsim::VirtualDisplay* display, int level)
{
    // With black taken off numerator and denominator, level 0 gives 0 and level 255 gives 1 at any
    // black level, so the result can be held against a bare curve. White has to be brighter than
    // black, or the division has no meaning.
    const double black = display->emittedXyz(QColor(0, 0, 0)).Y;
    return (display->emittedXyz(QColor(level, level, level)).Y - black)
           / (display->emittedXyz(QColor(255, 255, 255)).Y - black);
}

}

// Qt Test calls this first and then runs responseCurvesShapeTheGreys once for each row.
void tst_SimulatorSettings::responseCurvesShapeTheGreys_data()
{
    QTest::addColumn<QString>("curve");
    QTest::addColumn<double>("toe");
    QTest::addColumn<double>("expected");
    const double d = 128.0 / 255.0;
    // White LED channels are near 2.2 (2.22, 2.18, 2.25).
    QTest::newRow("power") << "power" << 0.0 << std::pow(d, 2.215);
    // The toe mixes in a steeper power, its exponent higher by 1.5, weighted by the toe value. At
    // level 128 that is 0.8 * 0.2173 + 0.2 * 0.0773, about 0.189, against 0.217 for the plain
    // power.
    QTest::newRow("toe") << "toe" << 0.2 << 0.8 * std::pow(d, 2.215) + 0.2 * std::pow(d, 3.715);
    // This is the upper branch of the sRGB curve, which holds because 0.502 lies far above the
    // short linear part near black; it gives about 0.216.
    QTest::newRow("sRGB") << "sRGB" << 0.0 << std::pow((d + 0.055) / 1.055, 2.4);
}

void tst_SimulatorSettings::responseCurvesShapeTheGreys()
{
    QFETCH(QString, curve);
    QFETCH(double, toe);
    QFETCH(double, expected);
    // What is set on this display outlasts the row, so technology, drift and curve are set again
    // each time.
    quvsim::VirtualDisplay* display = World::instance().display(2);
    QVERIFY(display->setTechnology(QStringLiteral("White LED")));
    // relativeGrey takes several readings one after another, and warm-up drift could change the
    // brightness between them.
    display->setWarmUpDrift(0);
    QVERIFY(display->setResponse(curve, toe));
    QCOMPARE(display->response(), curve);
    const double grey = relativeGrey(display, 128);
    // The margin leaves room for one exponent, 2.215, standing in for three slightly different
    // channels. It is still much smaller than the 0.028 between the toe and the plain power.
    QVERIFY2(std::fabs(grey - expected) < 0.004, qPrintable(QStringLiteral("%1 vs %2").arg(grey).arg(expected)));
    // An unknown curve name must be refused and must leave the curve of this row in place.
    QVERIFY(!display->setResponse(QStringLiteral("cubic")));
    QCOMPARE(display->response(), curve);
}

void tst_SimulatorSettings::crosstalkBreaksAdditivity_data()
{
    QTest::addColumn<double>("crosstalk");
    QTest::addColumn<double>("lowest");
    QTest::addColumn<double>("highest");
    // Without crosstalk the shortfall may differ from 0 by rounding only, hence limits on both
    // sides of it.
    QTest::newRow("none") << 0.0 << -1e-9 << 1e-9;
    // The shortfall is not expected to equal the setting, only to lie between 1 % and 5 % of
    // white.
    QTest::newRow("1.2 %") << 0.012 << 0.01 << 0.05;
}

// Red, green and blue alone add up to white only without crosstalk.
void tst_SimulatorSettings::crosstalkBreaksAdditivity()
{
    QFETCH(double, crosstalk);
    QFETCH(double, lowest);
    QFETCH(double, highest);
    quvsim::VirtualDisplay* display = World::instance().display(2);
    QVERIFY(display->setTechnology(QStringLiteral("White LED")));
    display->setWarmUpDrift(0);
    display->setCrosstalk(crosstalk);
    const double black = display->emittedXyz(QColor(0, 0, 0)).Y;
    // Black comes off white and off each primary. Otherwise the sum would hold the black level
    // three times and white only once, which would hide part of the shortfall.
    const double white = display->emittedXyz(QColor(255, 255, 255)).Y - black;
    double sum = 0;
    for (const QColor& primary : {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)})
        sum += display->emittedXyz(primary).Y - black;
    // Primaries that add up to 0.98 of white give 0.02, which passes the crosstalk row and fails
    // the row without.
    const double shortfall = 1 - sum / white;
    QVERIFY2(shortfall >= lowest && shortfall <= highest, qPrintable(QString::number(shortfall)));
}

// A value of the wrong type or out of range is not taken: one log line
// names each refused key, and the rest of the settings still apply.
void tst_SimulatorSettings::refusedKeysAreNamedOnce()
{
    QFile log(PalimorTest::homeDir() + QStringLiteral("/.local/state/quorvane-device/device.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The log already holds lines from the start and from earlier tests. Remembering its size lets
    // the search below cover only what applySettings adds.
    const qint64 before = log.size();
    // 2147483648 is one more than a signed 32-bit integer can hold. The accepted illuminance and
    // patchWidth sit beside refused keys, to show that values are judged one by one and not by the
    // object.
    const QJsonObject settings = QJsonDocument::fromJson(R"({
        "timeScale": 1e308,
        "seed": "seven",
        "commandTimeoutMs": -5,
        "devices": "Lumo3",
        "ambient": {"illuminance": 640, "illuminant": 5},
        "printer": {"grid": {"rows": 2147483648, "columns": 2147483648, "patchWidth": 6}}
    })").object();
    QString error;
    World::instance().applySettings(settings, &error);
    // The refused values leave the old state standing: time scale 0 and two instruments from the
    // file, while the valid illuminance takes effect.
    QCOMPARE(World::instance().timeScale(), 0.0);
    QCOMPARE(World::instance().ambient()->illuminance(), 640.0);
    QCOMPARE(World::instance().instruments().size(), 2);
    log.seek(before);
    const QString text = QString::fromUtf8(log.readAll());
    // The quotes are part of the search text, so a key counts only when its whole dotted path is
    // named.
    for (const char* key : {"\"timeScale\"", "\"seed\"", "\"commandTimeoutMs\"", "\"devices\"", "\"ambient.illuminant\"",
                            "\"printer.grid.rows\"", "\"printer.grid.columns\""})
        QVERIFY2(text.count(QLatin1String(key)) == 1, qPrintable(key + QStringLiteral(" in:\n") + text));
    QVERIFY(!text.contains(QLatin1String("patchWidth")));
    // "ambient.illuminant" does not contain this word, as the two differ in their ending, so the
    // check catches only a line about the accepted value.
    QVERIFY(!text.contains(QLatin1String("illuminance")));
}

void tst_SimulatorSettings::logLinesGoToTheFrameworkLog()
{
    // The file asks for logLevel 0, which has to arrive as the framework's debug level.
    QCOMPARE(QuvLogGetLevel(), int(QuvLogLevelDebug));
    QuvLogWithLevel(QuvLogLevelError, "DeviceException in '%s' at line %d in function '%s'\n", "Device.cpp", 110, "f()");
    QFile log(PalimorTest::homeDir() + QStringLiteral("/.local/state/quorvane-device/device.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // The placeholders must be filled in and the level written as a word before the message.
    QVERIFY(text.contains(QLatin1String("ERROR DeviceException in 'Device.cpp' at line 110 in function 'f()'")));
    QVERIFY(text.contains(QLatin1String("Settings read from")));
}

// The moc include that follows is needed because a Q_OBJECT class declared in a .cpp file has its
// meta-object code compiled with that file.
PALIMOR_TEST_MAIN(tst_SimulatorSettings)
#include "tst_SimulatorSettings.moc"

void tst_SimulatorSettings::theRunningSimulatorSetsItsSwitch()
{
    // The colour engine writes chart manifests and lists the virtual printer only then.
    QCOMPARE(qgetenv("QUORVANE_DEVICE_SIMULATOR"), QByteArray("1"));
}
