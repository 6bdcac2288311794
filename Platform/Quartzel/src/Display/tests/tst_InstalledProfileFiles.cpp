/*
 * Checks the files behind an installed profile: the copy in the user's folder, the record of which
 * display it was installed for, and the search that finds a profile by its content. The tests work
 * on real files below the test home directory. That directory is shared, so files written by one
 * test are still there for the next. QTest runs the slots in the order they are declared, and the
 * first listing of the folder relies on that.
 */
#include "DisplayFixtures.h"
#include "DisplayProfileRecords.h"
#include "IccFolderSearch.h"
#include "IccProfileHeader.h"
#include "TestEnvironment.h"
#include "UserIccFolder.h"
#include "XOutput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace QuartzelDisplay;

namespace {

// A file that cannot be opened reads as empty, which fails the comparison with a profile.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

class TestInstalledProfileFiles : public QObject
{
    Q_OBJECT
private slots:
    void userFolderIsTheXdgDataIccFolder()
    {
        QCOMPARE(UserIccFolder::path(), PalimorTest::homeDir() + "/.local/share/icc");
    }

    void installCopiesUnderTheSourceName()
    {
        QTemporaryDir source;
        const QByteArray profile = DisplayFixtures::makeProfile("mntr", "RGB ", 1);
        QVERIFY(DisplayFixtures::writeFile(source.filePath("My Display.icc"), profile));
        const QString installed = UserIccFolder::install(source.filePath("My Display.icc"), profile);
        QCOMPARE(installed, UserIccFolder::path() + "/My Display.icc");
        QCOMPARE(contents(installed), profile);

        // A later profile of the same name replaces the copy whole.
        const QByteArray newer = DisplayFixtures::makeProfile("mntr", "RGB ", 2) + QByteArray(1000, 'n');
        QCOMPARE(UserIccFolder::install(source.filePath("My Display.icc"), newer), installed);
        QCOMPARE(contents(installed), newer);
        // One file only: no temporary file and no renamed second copy may remain. This holds while
        // no earlier test has put a file directly into the folder.
        QCOMPARE(QDir(UserIccFolder::path()).entryList(QDir::Files), QStringList{"My Display.icc"});
    }

    // Only the last part of the source path may become the file name. A path that ends in a slash,
    // is empty or is just ".." gives no usable name, and install() then returns an empty string.
    // The sources need not exist, since the bytes are passed separately.
    void installNeverLeavesTheFolder_data()
    {
        QTest::addColumn<QString>("sourcePath");
        QTest::addColumn<QString>("expectedName");
        QTest::newRow("parent folders") << "/tmp/../../etc/evil.icc" << "evil.icc";
        QTest::newRow("relative") << "../../x.icm" << "x.icm";
        QTest::newRow("folder only") << "/tmp/" << "";
        QTest::newRow("dot dot") << ".." << "";
        QTest::newRow("empty") << "" << "";
    }
    void installNeverLeavesTheFolder()
    {
        QFETCH(QString, sourcePath);
        QFETCH(QString, expectedName);
        const QString installed = UserIccFolder::install(sourcePath, DisplayFixtures::makeProfile("mntr", "RGB "));
        QCOMPARE(installed, expectedName.isEmpty() ? QString() : UserIccFolder::path() + "/" + expectedName);
    }

    void recordsSurviveAndRepairDamage()
    {
        XOutput withEdid;
        withEdid.name = QStringLiteral("DP-1");
        // Not a real EDID, but enough to make the key differ. Two monitors used in turn on the
        // same connector DP-1 must not share a record.
        withEdid.edid = QByteArray(128, 'e');
        XOutput withoutEdid;
        withoutEdid.name = QStringLiteral("DP-1");
        const QString a = DisplayProfileRecords::displayKey(withEdid);
        const QString b = DisplayProfileRecords::displayKey(withoutEdid);
        QVERIFY(a != b);
        QCOMPARE(DisplayProfileRecords::filePath(), PalimorTest::homeDir() + "/.config/quartzel/display-profiles.json");

        QVERIFY(DisplayProfileRecords::setInstalledPath(a, "/p/a.icc"));
        // Writing the second record must leave the first in place, hence both are read back.
        QVERIFY(DisplayProfileRecords::setInstalledPath(b, "/p/b.icc"));
        QCOMPARE(DisplayProfileRecords::installedPath(a), QStringLiteral("/p/a.icc"));
        QCOMPARE(DisplayProfileRecords::installedPath(b), QStringLiteral("/p/b.icc"));

        // An unreadable file counts as having no records, and the next write must replace it
        // rather than fail.
        QVERIFY(DisplayFixtures::writeFile(DisplayProfileRecords::filePath(), "{ not json"));
        QCOMPARE(DisplayProfileRecords::installedPath(a), QString());
        QVERIFY(DisplayProfileRecords::setInstalledPath(a, "/p/c.icc"));
        QCOMPARE(DisplayProfileRecords::installedPath(a), QStringLiteral("/p/c.icc"));
    }

    void findsAProfileByItsBytes()
    {
        const QByteArray wanted = DisplayFixtures::makeProfile("mntr", "RGB ", 7);
        const QByteArray sameSize = DisplayFixtures::makeProfile("mntr", "RGB ", 8);
        const QString folder = UserIccFolder::path() + "/vendor";
        QVERIFY(DisplayFixtures::writeFile(folder + "/other.icc", sameSize));
        // The right bytes under an extension that is not a profile's: the search must pass this
        // file over.
        QVERIFY(DisplayFixtures::writeFile(folder + "/notes.txt", wanted));
        // The file to be found lies a folder deeper and has an upper-case extension, so the search
        // must descend and ignore case.
        QVERIFY(DisplayFixtures::writeFile(folder + "/deeper/wanted.ICM", wanted));
        const IccProfileHeader header = IccProfileHeader::read(wanted);
        QCOMPARE(IccFolderSearch::findProfile(header.identity(), wanted.size()), folder + "/deeper/wanted.ICM");
        // The size has to match as well as the identity; one byte more and the same file is no
        // longer a hit.
        QCOMPARE(IccFolderSearch::findProfile(header.identity(), wanted.size() + 1), QString());
        // A folder in the user's home is searched ahead of the others.
        QVERIFY(IccFolderSearch::folders().first().startsWith(PalimorTest::homeDir()));
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestInstalledProfileFiles)
#include "tst_InstalledProfileFiles.moc"
