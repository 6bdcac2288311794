// The run-time library loader, the system version, the application folder and
// the time scale of the library's fixed waits.

#include "CalibrationTestSupport.h"
#include "DynamicLibrary.h"
#include "MacOSVersion.h"
#include "Util.h"

#include "QuorvaneDevice/Simulator.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace CalibrationTest;

namespace servicestest {

// The list lives in a function-local static because a Qt message handler is a plain function and
// can't carry captured state. Its contents outlast a test, so a user clears it before recording.
QStringList& debugLines()
{
    static QStringList lines;
    return lines;
}

// Takes the place of Qt's message output while installed. The message type is dropped, so severity
// can't be checked from the recorded lines.
void keepDebug(QtMsgType, const QMessageLogContext&, const QString& text)
{
    debugLines() << text;
}

using DeltaCompress = int (*)();

}

// The tests work on process-wide settings: the table of loaded libraries, the version file, the
// application folder, the time scale and the sleeper. Each test that changes one of them resets it
// at its end, since the slots run one after another in the same process.
class CalibrationServicesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oneLoaderPerPath();
    void failedPathsAreTriedAgain();
    void resolvedFunctionsAreCached();
    void freeInstanceUnloads();
    void versionFields_data();
    void versionFields();
    void appPathOverride();
    void timeScaleFromSettings_data();
    void timeScaleFromSettings();
    void watchIntervalHasAFloor();

private:
    QString m_compressor;
};

// Qt Test calls this once before the other slots, and a failed check here keeps them from running.
// The loader tests therefore can rely on the library file being present.
void CalibrationServicesTest::initTestCase()
{
    m_compressor = PalimorTest::stageDir() + QStringLiteral("/Frameworks/libCompression.so.1");
    QVERIFY(QFile::exists(m_compressor));
}

void CalibrationServicesTest::oneLoaderPerPath()
{
    LogRecorder log;
    DynamicLibrary* first = DynamicLibrary::getInstance(m_compressor);
    DynamicLibrary* second = DynamicLibrary::getInstance(m_compressor);
    QVERIFY(first);
    QCOMPARE(first, second);
    QCOMPARE(first->path(), m_compressor);
    // Two requests but one load message: the second request was answered from the table of
    // loaders. Freeing the libraries afterwards lets later tests start with a real load.
    QCOMPARE(log.count(QStringLiteral("Loading library %1...").arg(m_compressor)), 1);
    DynamicLibrary::freeAll();
}

void CalibrationServicesTest::failedPathsAreTriedAgain()
{
    LogRecorder log;
    const QString missing = QStringLiteral("/nonexistent/libMissing.so.1");
    QVERIFY(!DynamicLibrary::getInstance(missing));
    QVERIFY(!DynamicLibrary::getInstance(missing));
    // A failure isn't remembered. Two requests for the missing path give two of each message, so a
    // library that appears later can still be loaded.
    QCOMPARE(log.count(QStringLiteral("Library load(%1) failed.").arg(missing)), 2);
    QCOMPARE(log.count(QStringLiteral("Failed to load library '%1'.").arg(missing)), 2);
}

void CalibrationServicesTest::resolvedFunctionsAreCached()
{
    DynamicLibrary* library = DynamicLibrary::getInstance(m_compressor);
    QVERIFY(library);
    servicestest::DeltaCompress function = nullptr;
    servicestest::debugLines().clear();
    QtMessageHandler previous = qInstallMessageHandler(servicestest::keepDebug);
    QVERIFY(library->loadFunction(QStringLiteral("deltaCompress"), function));
    servicestest::DeltaCompress again = nullptr;
    QVERIFY(library->loadFunction(QStringLiteral("deltaCompress"), again));
    QVERIFY(function && function == again);
    // Starts from a non-null value so that the null check below proves that a failed lookup clears
    // the caller's pointer. It must not be called.
    servicestest::DeltaCompress absent = reinterpret_cast<servicestest::DeltaCompress>(1);
    QVERIFY(!library->loadFunction(QStringLiteral("noSuchFunction"), absent));
    QVERIFY(!library->loadFunction(QStringLiteral("noSuchFunction"), absent));
    // The former handler goes back before the recorded lines are compared, so nothing logged from
    // here on ends up in the list.
    qInstallMessageHandler(previous);
    QVERIFY(absent == nullptr);
    // Four lookups leave two lines. The successful ones are silent, and the missing name is
    // reported both times.
    QCOMPARE(servicestest::debugLines(),
             (QStringList{"loadFunction(noSuchFunction) FAILED.", "loadFunction(noSuchFunction) FAILED."}));
    DynamicLibrary::freeAll();
}

void CalibrationServicesTest::freeInstanceUnloads()
{
    LogRecorder log;
    // Freeing a path that was never loaded must be harmless.
    DynamicLibrary::freeInstance(QStringLiteral("/never/loaded.so"));
    QVERIFY(DynamicLibrary::getInstance(m_compressor));
    DynamicLibrary::freeInstance(m_compressor);
    QVERIFY(DynamicLibrary::getInstance(m_compressor));
    // Load, free, load again makes two load messages. Had the free kept the library in the table,
    // the count would be 1.
    QCOMPARE(log.count(QStringLiteral("Loading library")), 2);
    DynamicLibrary::freeAll();
}

void CalibrationServicesTest::versionFields_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QList<unsigned>>("fields");
    QTest::newRow("three numbers") << "NAME=\"Test\"\nVERSION_ID=\"10.15.7\"\n" << true << QList<unsigned>{10, 15, 7};
    // With fewer than three numbers the lookup fails before anything is stored, so the starting
    // values 1, 2, 3 remain.
    QTest::newRow("two numbers") << "VERSION_ID=11.2\n" << false << QList<unsigned>{1, 2, 3};
    // Here the fields are filled in order until one can't be converted: 10 is stored, "x" gives 0,
    // and the third keeps its starting 3. A false result thus doesn't mean untouched outputs.
    QTest::newRow("not a number") << "VERSION_ID=\"10.x.1\"\n" << false << QList<unsigned>{10, 0, 3};
    QTest::newRow("Debian 12") << "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION_ID=\"12\"\n" << false
                               << QList<unsigned>{1, 2, 3};
    QTest::newRow("no version") << "NAME=\"Test\"\n" << false << QList<unsigned>{1, 2, 3};
}

void CalibrationServicesTest::versionFields()
{
    QFETCH(QString, content);
    QFETCH(bool, result);
    QFETCH(QList<unsigned>, fields);
    QTemporaryDir dir;
    QFile file(dir.path() + QStringLiteral("/os-release"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content.toUtf8());
    // Closing flushes the buffered text to disk before the version lookup opens the file by name.
    file.close();
    MacOSVersion::setVersionFile(file.fileName());
    // Three distinct starting values show for each field whether the call wrote to it.
    unsigned major = 1;
    unsigned minor = 2;
    unsigned patch = 3;
    QCOMPARE(MacOSVersion::fields(major, minor, patch), result);
    QCOMPARE((QList<unsigned>{major, minor, patch}), fields);
    MacOSVersion::setVersionFile(QString());
}

void CalibrationServicesTest::appPathOverride()
{
    QCOMPARE(Util::appPath(), QCoreApplication::applicationDirPath());
    Util::setAppPathOverride(PalimorTest::stageDir() + QStringLiteral("/bin/"));
    // The separator at the end of the override is removed, so callers can append "/name" in both
    // cases.
    QCOMPARE(Util::appPath(), PalimorTest::stageDir() + QStringLiteral("/bin"));
    Util::setAppPathOverride(QString());
    QCOMPARE(Util::appPath(), QCoreApplication::applicationDirPath());
}

void CalibrationServicesTest::timeScaleFromSettings_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<double>("scale");
    // The 3 in the settings is ignored for a simulated hub. The expected 0.25 is the scale given
    // to the simulated world in the test.
    QTest::newRow("simulated hub") << R"({"timeScale": 3})" << 0.25;
    QTest::newRow("usb simulator") << R"({"usb": "simulator"})" << 0.25;
    // Real devices run in real time: a configured scale of 0 would remove the waits, yet the
    // result stays 1.0.
    QTest::newRow("real hub") << R"({"usb": "libusb", "timeScale": 0})" << 1.0;
    QTest::newRow("real framework") << R"({"backend": "hardware", "timeScale": 0})" << 1.0;
    QTest::newRow("no settings") << "" << 0.25;
}

void CalibrationServicesTest::timeScaleFromSettings()
{
    QFETCH(QString, settings);
    QFETCH(double, scale);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/device.json");
    // The row without settings writes no file, so the variable names a path that doesn't exist.
    // The inner scope closes the file before the settings are read.
    if (!settings.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(settings.toUtf8());
    }
    // The simulated hub follows the simulated world's time scale.
    quvsim::World::instance().setTimeScale(0.25);
    qputenv("QUV_DEVICE_CONFIG", path.toUtf8());
    // A negative scale drops the fixed one, so the next question works it out from the settings.
    // The variable and the world's scale have to be in place before that.
    CalibrationClock::setTimeScale(-1.0);
    QCOMPARE(CalibrationClock::timeScale(), scale);
    qunsetenv("QUV_DEVICE_CONFIG");
    CalibrationClock::setTimeScale(-1.0);
    quvsim::World::instance().setTimeScale(1.0);
}

// The interval is scaled and then raised to the floor: 40000 at scale 0 would be 0 and becomes
// 5000, at 0.5 it is 20000, at 1 it stays 40000.
void CalibrationServicesTest::watchIntervalHasAFloor()
{
    CalibrationClock::setTimeScale(0.0);
    QCOMPARE(CalibrationClock::watchInterval(40000, 5000), 5000);
    CalibrationClock::setTimeScale(0.5);
    QCOMPARE(CalibrationClock::watchInterval(40000, 5000), 20000);
    CalibrationClock::setTimeScale(1.0);
    QCOMPARE(CalibrationClock::watchInterval(40000, 5000), 40000);
    QList<int> slept;
    CalibrationClock::setTimeScale(0.5);
    // The sleeper receives the scaled time in place of a real wait: 2000 at 0.5 arrives as 1000. A
    // sleep of 0 doesn't reach it, hence the single entry expected below.
    CalibrationClock::setSleeper([&slept](int ms) { slept << ms; });
    CalibrationClock::sleep(2000);
    CalibrationClock::sleep(0);
    // The sleeper refers to the local list, so it must be removed before this function returns.
    CalibrationClock::setSleeper({});
    CalibrationClock::setTimeScale(-1.0);
    QCOMPARE(slept, QList<int>{1000});
}

PALIMOR_TEST_GUILESS_MAIN(CalibrationServicesTest)
#include "tst_CalibrationServices.moc"
