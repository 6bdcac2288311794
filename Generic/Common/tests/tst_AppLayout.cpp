#include "AppLayout.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

class TestAppLayout : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { AppLayout::setApplicationDirOverride(QString()); }

    void followsTheProgramFolder()
    {
        QCOMPARE(AppLayout::applicationDir(), QCoreApplication::applicationDirPath());
        QCOMPARE(AppLayout::imagesDir(), QCoreApplication::applicationDirPath() + "/Images");
    }

    void stagedTree()
    {
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + "/bin");
        const struct {
            QString path;
            QString relative;
            bool isFolder;
        } cases[] = {
            {AppLayout::imagesDir(), "bin/Images", true},
            {AppLayout::translationsDir(), "bin/Translations", true},
            {AppLayout::frameworksDir(), "Frameworks", true},
            {AppLayout::librariesDir(), "lib", true},
            {AppLayout::resourcesDir(), "Resources", true},
            {AppLayout::resourcesDir("IT8"), "Resources/IT8", false},
            {AppLayout::trayExecutable("Tintora"), "bin/TintoraTray", false},
        };
        for (const auto& c : cases) {
            QCOMPARE(c.path, QDir::cleanPath(PalimorTest::stageDir() + "/" + c.relative));
            if (c.isFolder)
                QVERIFY2(QFileInfo(c.path).isDir(), qPrintable(c.path + " is not a folder of the staged tree"));
        }
    }

    void programIsStaged()
    {
        QVERIFY(QFileInfo(PalimorTest::stageDir() + "/bin/Palimor").isExecutable());
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestAppLayout)
#include "tst_AppLayout.moc"
