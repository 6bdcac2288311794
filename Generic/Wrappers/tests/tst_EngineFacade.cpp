#include "EngineString.h"
#include "FileUtilities.h"
#include "IccFixtures.h"
#include "Logger.h"
#include "QuartzelSDKWrapper.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QString mainLogText()
{
    QFile file(FileUtilities::instance()->logFolder() + Logger::applicationLogName("Logger.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}

class TestEngineFacade : public QObject
{
    Q_OBJECT

    QTemporaryDir fixtures;

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName("Marendo");
        QCoreApplication::setApplicationName("Tintora");
    }

    void engineStrings()
    {
        EngineString text(QString::fromUtf8("Gr\u00fcn-Profil.icc"));
        QCOMPARE(QString::fromUtf8(text.toUtf8()), QString::fromUtf8("Gr\u00fcn-Profil.icc"));
        QuvUniStringRef first = text.uniString();
        QCOMPARE(QString::fromUtf8(QuvUniStringToUtf8(first)), text.text());
        // The adaptor keeps what it made; a new request makes a fresh string.
        QuvUniStringRef second = text.uniString();
        QVERIFY(second);
        text = QStringLiteral("other");
        QCOMPARE(QString::fromUtf8(QuvUniStringToUtf8(text.uniString())), QStringLiteral("other"));

        QCOMPARE(EngineString(static_cast<QuvUniStringRef>(nullptr)).text(), QString());
        QuvUniStringRef engine = QuvUniStringCreate("from the engine");
        const EngineString adopted(engine);
        QuvUniStringRelease(engine);
        QCOMPARE(adopted.text(), QStringLiteral("from the engine"));
        EngineString copy(adopted);
        QCOMPARE(copy.text(), adopted.text());
    }

    void facadeIsOneObject()
    {
        QVERIFY(QuartzelSDKWrapper::instance());
        QCOMPARE(QuartzelSDKWrapper::instance(), QuartzelSDKWrapper::instance());
    }

    void profileKinds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        const QString folder = fixtures.path();
        QTest::newRow("display") << IccFixtures::displayProfile(folder) << 1;
        QTest::newRow("RGB printer") << IccFixtures::rgbPrinterProfile(folder) << 4;
        QTest::newRow("grey printer") << IccFixtures::grayPrinterProfile(folder) << 0;
        QTest::newRow("device link") << IccFixtures::deviceLinkProfile(folder) << 256;
        QTest::newRow("scanner") << IccFixtures::inputProfile(folder) << 0;
    }
    void profileKinds()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QVERIFY(!path.isEmpty());
        QCOMPARE(QuartzelSDKWrapper::instance()->getProfileType(path), kind);
    }

    void missingProfileIsLogged()
    {
        const QString missing = fixtures.path() + "/missing.icc";
        QCOMPARE(QuartzelSDKWrapper::instance()->getProfileType(missing), 0);
        QVERIFY(mainLogText().contains(QString("Failed to open profile: %1; error: ").arg(missing)));
    }

    void creatorMarks()
    {
        auto* facade = QuartzelSDKWrapper::instance();
        const QString folder = fixtures.path();
        const QString own = IccFixtures::profileWithMetaData(folder, "own.icc", {{"CreatorApp", "palimor"}});
        const QString obc = IccFixtures::profileWithMetaData(folder, "obc.icc",
                                                             {{"CreatorApp", "Palimor"}, {"CreatorType", "OBCPrinter"}});
        const QString lower = IccFixtures::profileWithMetaData(folder, "lower.icc", {{"CreatorType", "obcprinter"}});
        const QString plain = IccFixtures::displayProfile(folder);
        QVERIFY(facade->isOwnProfile(own));
        QVERIFY(!facade->isOBCProfile(own));
        QVERIFY(facade->isOwnProfile(obc));
        QVERIFY(facade->isOBCProfile(obc));
        QVERIFY(!facade->isOBCProfile(lower));
        QVERIFY(!facade->isOwnProfile(lower));
        QVERIFY(!facade->isOwnProfile(plain));
        QVERIFY(!facade->isOwnProfile(folder + "/missing.icc"));
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestEngineFacade)
#include "tst_EngineFacade.moc"
