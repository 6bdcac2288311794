#include "Customization.h"
#include "FileUtilities.h"
#include "PrivateBus.h"
#include "TestEnvironment.h"
#include "Utilities.h"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>

// Stands in for the desktop's screen saver on a private session bus.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    int calls = 0;
public slots:
    void SimulateActivity() { ++calls; }
};

class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

namespace {

QString mainLogText()
{
    QFile file(FileUtilities::instance()->logFolder() + "TintoraLogger.txt");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void setPreferredLanguages(const QStringList& languages)
{
    QSettings settings(Customization::getInstance()->organizationName(),
                       Customization::getInstance()->applicationName());
    settings.setValue("AppleLanguages", languages);
}

}

class TestUtilities : public QObject
{
    Q_OBJECT

    Utilities* utilities = nullptr;
    PalimorTest::PrivateBus bus;
    FakeScreenSaver screenSaver;
    bool busReady = false;

    bool startPrivateBus()
    {
        if (!bus.start("DBUS_SESSION_BUS_ADDRESS"))
            return false;
        QDBusConnection connection = QDBusConnection::sessionBus();
        return connection.isConnected() && connection.registerService("org.freedesktop.ScreenSaver")
            && connection.registerObject("/org/freedesktop/ScreenSaver", &screenSaver, QDBusConnection::ExportAllSlots);
    }

private slots:
    void initTestCase()
    {
        busReady = startPrivateBus();
        utilities = Utilities::getInstance();
        QCOMPARE(Utilities::getInstance(), utilities);
    }

    void cleanupTestCase()
    {
        utilities->stopKeepAwakeTimer();
        bus.stop();
    }

    void keepAwakeReportsAtOnce()
    {
        if (!busReady)
            QSKIP("no dbus-daemon for a private session bus");
        screenSaver.calls = 0;
        utilities->setKeepAwakeInterval(60000);
        utilities->startKeepAwakeTimer();
        QTRY_COMPARE(screenSaver.calls, 1);
        utilities->stopKeepAwakeTimer();
    }

    void keepAwakeRepeatsUntilStopped()
    {
        if (!busReady)
            QSKIP("no dbus-daemon for a private session bus");
        screenSaver.calls = 0;
        utilities->setKeepAwakeInterval(50);
        utilities->startKeepAwakeTimer();
        // A nested loop, as a modal dialog runs one, still gets the reports.
        QEventLoop modal;
        QTimer::singleShot(600, &modal, &QEventLoop::quit);
        modal.exec();
        QTRY_VERIFY(screenSaver.calls >= 4);

        utilities->stopKeepAwakeTimer();
        utilities->stopKeepAwakeTimer();
        QTest::qWait(100);
        const int afterStop = screenSaver.calls;
        QTest::qWait(300);
        QCOMPARE(screenSaver.calls, afterStop);
        utilities->setKeepAwakeInterval(30000);
    }

    void sleepsAndBeepsBlock()
    {
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(utilities->sleepMs(1250), 0);
        QVERIFY(clock.elapsed() >= 1250);
        clock.restart();
        utilities->tripleBeep();
        QVERIFY(clock.elapsed() >= 750);
    }

    void fitToAspectRatio_data()
    {
        QTest::addColumn<QList<int>>("box");
        QTest::addColumn<QList<int>>("reference");
        QTest::addColumn<QSize>("fitted");
        QTest::newRow("wide reference") << QList<int>{400, 300} << QList<int>{100, 50} << QSize(400, 200);
        QTest::newRow("tall reference") << QList<int>{400, 300} << QList<int>{50, 100} << QSize(150, 300);
        // A square that fits, not a 400 x 400 that would overflow the box.
        QTest::newRow("empty reference") << QList<int>{400, 300} << QList<int>{0, 0} << QSize(300, 300);
        QTest::newRow("nearly the box") << QList<int>{400, 300} << QList<int>{5, 4} << QSize(375, 300);
        QTest::newRow("flat box") << QList<int>{400, 0} << QList<int>{100, 50} << QSize(400, 200);
        QTest::newRow("truncating") << QList<int>{100, 100} << QList<int>{3, 7} << QSize(42, 100);
        QTest::newRow("no reference height") << QList<int>{400, 300} << QList<int>{100, 0} << QSize(300, 300);
    }

    void fitToAspectRatio()
    {
        QFETCH(QList<int>, box);
        QFETCH(QList<int>, reference);
        QFETCH(QSize, fitted);
        QCOMPARE(Utilities::fitToAspectRatio(box[0], box[1], reference[0], reference[1]), fitted);
    }

    void units()
    {
        QCOMPARE(Utilities::inchToCm(2), 5.08);
        QCOMPARE(Utilities::cmToInch(5.08), 2.0);
        QCOMPARE(Utilities::inchToMm(1), 25.4);
        QCOMPARE(Utilities::mmToInch(254), 10.0);
        QCOMPARE(Utilities::mmToCm(297), 29.7);
        QCOMPARE(Utilities::cmToMm(21), 210.0);
    }

    void languages_data()
    {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("chineseLanguage");
        QTest::addColumn<QString>("code");
        QTest::newRow("Hant") << QStringList{"zh-Hant", "en"} << "zh_TW" << "ZH-CHT";
        QTest::newRow("Hant with region") << QStringList{"zh-Hant-TW"} << "zh_CN" << "ZH-CHS";
        QTest::newRow("Hans") << QStringList{"zh-Hans"} << "zh_CN" << "ZH-CHS";
        QTest::newRow("region only") << QStringList{"zh_HK"} << "zh_TW" << "ZH-CHT";
        QTest::newRow("not first") << QStringList{"en", "zh-Hant"} << "zh_CN" << "ZH-CHS";
    }

    void languages()
    {
        QFETCH(QStringList, preferred);
        setPreferredLanguages(preferred);
        QTEST(utilities->translationLanguage("zh_HK"), "chineseLanguage");
        QCOMPARE(utilities->translationLanguage("de_DE"), QString("de_DE"));
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::Taiwan));
        QTEST(utilities->languageCode(), "code");
        QLocale::setDefault(QLocale("pt_BR"));
        QCOMPARE(utilities->languageCode(), QString("pt"));
        QLocale::setDefault(QLocale::c());
    }

    void metricCountries()
    {
        QVERIFY(!Utilities::isMetricCountry(QLocale::UnitedStates));
        QVERIFY(Utilities::isMetricCountry(QLocale::Canada));
        QVERIFY(Utilities::isMetricCountry(QLocale::UnitedKingdom));
        QCOMPARE(utilities->isMetricCountry(), QLocale::system().country() != QLocale::UnitedStates);
    }

    void openUrl()
    {
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler("https", &recorder, "open");
        utilities->openUrl("https://www.example.com/support?page=1");
        utilities->openUrl("https://exa mple.com/");
        utilities->openUrl("");
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(recorder.opened, QList<QUrl>{QUrl("https://www.example.com/support?page=1")});
    }

    void mainWindowAndItsScreen()
    {
        QCOMPARE(utilities->mainWindow(), nullptr);
        QCOMPARE(utilities->mainScreenGeometry(), QRect(0, 0, 10, 10));
        QVERIFY(mainLogText().contains(QRegularExpression(R"(ERROR  Utilities\.cpp:1235 : Could not load the screenWidget\.\n)")));

        QWidget plain;
        QMainWindow window;
        window.menuBar();
        QCOMPARE(utilities->mainWindow(), &window);
        QCOMPARE(utilities->mainScreenGeometry(), QRect(0, 0, 10, 10));
        QVERIFY(mainLogText().contains(": Could not load the window.\n"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(utilities->mainScreenGeometry(), window.windowHandle()->screen()->geometry());
    }

    void platformAnswers()
    {
        QCOMPARE(utilities->osVersionClass(), 4);
        QVERIFY(!utilities->platformHookFlag());
        QCOMPARE(utilities->platformHookValue(), 0L);
        utilities->setPlatformHookState(true);
        QVERIFY(!utilities->platformHookState());
        QCOMPARE(superscriptTwo, QString(QChar(0x00B2)));
        QCOMPARE(registeredSign, QString(QChar(0x00AE)));
    }
};

PALIMOR_TEST_MAIN(TestUtilities)
#include "tst_Utilities.moc"
