/*
 * Exercises the helpers behind profile handling: finding and listing ICC profiles, mapping a
 * workflow to a filter mask, converting text, reading gzip files and parsing the version. The
 * file-based slots each work in their own subfolder or file of one temporary directory that lives
 * as long as the test object, so new slots need names not yet used there. Listing tests create
 * real profiles and then check a map whose keys are lower-case base names. The workflow type set
 * in WorkflowModel is shared state, so the slot that changes it also resets it.
 */
#include "ApplicationVersion.h"
#include "Customization.h"
#include "GzipTextFile.h"
#include "IccFixtures.h"
#include "TextConversions.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QDir>
#include <QTemporaryDir>

#include <zlib.h>

namespace {

// The write counts only if the full length was taken and gzclose returned Z_OK, because closing
// flushes the last compressed data. gzclose stands first in the result so that the handle is
// closed after a short write too. An empty array gives 0 == 0 and still counts as written.
bool writeGzip(const QString& path, const QByteArray& data)
{
    gzFile file = gzopen(path.toUtf8().constData(), "wb");
    if (!file)
        return false;
    const bool written = gzwrite(file, data.constData(), data.size()) == data.size();
    return gzclose(file) == Z_OK && written;
}

// Gives the new path, or an empty string on failure, so callers test isEmpty(). An empty source
// path, as from a fixture that made nothing, ends the same way.
QString moved(const QString& path, const QString& newPath)
{
    // QFile::rename creates no folders, so the target folder has to exist first.
    QDir().mkpath(QFileInfo(newPath).absolutePath());
    return QFile::rename(path, newPath) ? newPath : QString();
}

}

class TestProfileUtilities : public QObject
{
    Q_OBJECT

    QTemporaryDir scratch;

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName("Marendo");
        QCoreApplication::setApplicationName("Tintora");
    }

    void profileFolders()
    {
        // Both folders end in a slash, so a file name can be appended directly. The user folder
        // must exist once it has been asked for; the system folder is compared only as text and
        // may be absent on the test machine.
        const QString user = WorkspaceUtilities::userIccProfileFolder();
        QCOMPARE(user, PalimorTest::homeDir() + "/.local/share/icc/");
        QVERIFY(QFileInfo(user).isDir());
        QCOMPARE(WorkspaceUtilities::iccProfileFolder(true), user);
        QCOMPARE(WorkspaceUtilities::systemIccProfileFolder(), QString("/usr/share/color/icc/"));
        QCOMPARE(WorkspaceUtilities::iccProfileFolder(false), QString("/usr/share/color/icc/"));
        QCOMPARE(WorkspaceUtilities::iccProfileSuffix(), QString(".icc"));
    }

    // A known suffix counts in either case and only at the very end: "Screen.icc.bak" still gets
    // ".icc" appended. An empty name is no error and becomes ".icc".
    void iccSuffixes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        QTest::newRow("upper ICM") << "Screen.ICM" << "Screen.ICM";
        QTest::newRow("icc") << "Screen.icc" << "Screen.icc";
        QTest::newRow("none") << "Screen" << "Screen.icc";
        QTest::newRow("earlier icc") << "Screen.icc.bak" << "Screen.icc.bak.icc";
        QTest::newRow("empty") << "" << ".icc";
    }

    void iccSuffixes()
    {
        QFETCH(QString, name);
        QFETCH(QString, result);
        QCOMPARE(withIccSuffix(name), result);
    }

    // For the printer-like types the mask is 4 shifted left by the colour space: space 0 gives 4,
    // space 1 gives 8, space 3 gives 32 and space 5 gives 128. Spaces 7 and -1 give 0. Types 1 and
    // 12 give 1 and type 20 gives 256, whatever the space in the row. The numbers are written out
    // so that a renumbered enum shows up here.
    void filterMasks_data()
    {
        QTest::addColumn<int>("workflowType");
        QTest::addColumn<int>("colorSpace");
        QTest::addColumn<int>("mask");
        QTest::newRow("printer CMYK") << 6 << 1 << 8;
        QTest::newRow("printer RGB") << 5 << 0 << 4;
        QTest::newRow("lighting CMYK+4") << 25 << 5 << 128;
        QTest::newRow("patch sets CMYK+2") << 26 << 3 << 32;
        QTest::newRow("printer, no space") << 6 << 7 << 0;
        QTest::newRow("printer, -1") << 13 << -1 << 0;
        QTest::newRow("display") << 1 << 9 << 1;
        QTest::newRow("projector QA") << 12 << 0 << 1;
        QTest::newRow("uniformity") << 11 << 0 << 0;
        QTest::newRow("device link") << 20 << 3 << 256;
        QTest::newRow("measure chart") << 18 << 1 << 0;
        QTest::newRow("above 26") << 27 << 0 << 0;
        QTest::newRow("none") << 0 << 0 << 0;
    }

    void filterMasks()
    {
        QFETCH(int, workflowType);
        QFETCH(int, colorSpace);
        QFETCH(int, mask);
        QCOMPARE(WorkspaceUtilities::profileFilterMask(workflowType, colorSpace), mask);
    }

    void canonicalPaths()
    {
        const QString path = scratch.filePath("a/b.icc");
        QDir().mkpath(scratch.filePath("a"));
        // The temporary QFile creates an empty file and closes it again at the end of the
        // statement.
        QFile(path).open(QIODevice::WriteOnly);
        QVERIFY(QFile::link(scratch.filePath("a"), scratch.filePath("link")));
        // The path runs through the link and back out again, yet must name the one real file. The
        // expected side is canonical too, since the temporary directory may itself lie behind a
        // link.
        QCOMPARE(WorkspaceUtilities::nativeCanonicalPath(QFileInfo(scratch.filePath("link/../a/b.icc"))),
                 QFileInfo(path).canonicalFilePath());
        // A file that does not exist has no canonical path, so the result is an empty string, not
        // the path as given.
        QCOMPARE(WorkspaceUtilities::nativeCanonicalPath(QFileInfo(scratch.filePath("missing.icc"))), QString());
    }

    // The fourth argument limits the list to own profiles and the fifth descends into subfolders.
    // With kinds 4 and 1 the flat search finds just the display profile (1), the deep one adds the
    // printer profile (2). The return value is the size of the map, not the number of new finds:
    // adding the single device link returns 3.
    void listsProfilesByKind()
    {
        const QString folder = scratch.filePath("list");
        QDir().mkpath(folder + "/sub");
        QVERIFY(!IccFixtures::displayProfile(folder).isEmpty());
        const QString printer = IccFixtures::rgbPrinterProfile(folder);
        // Moving the profile tests three things at once: it lies in a subfolder, its suffix is in
        // upper case, and its key must still come out as "printer".
        QVERIFY(!moved(printer, folder + "/sub/Printer.ICM").isEmpty());
        QVERIFY(!IccFixtures::deviceLinkProfile(folder).isEmpty());
        // The suffix fits but the content does not; the counts below hold only if such a file is
        // left out.
        QFile junk(folder + "/junk.icc");
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a profile");
        junk.close();

        QMap<QString, QFileInfo> flat;
        QCOMPARE(WorkspaceUtilities::profilesInFolder(folder, {4, 1}, &flat, false, false), 1);
        QMap<QString, QFileInfo> deep;
        QCOMPARE(WorkspaceUtilities::profilesInFolder(folder, {4, 1}, &deep, false, true), 2);
        QVERIFY(deep.contains("printer"));
        QCOMPARE(deep.value("printer").filePath(), QFileInfo(folder + "/sub/Printer.ICM").canonicalFilePath());
        // The map keeps what it held before.
        QCOMPARE(WorkspaceUtilities::profilesInFolder(folder, 256, &deep, false, false), 3);
    }

    void sameNameInTwoFoldersGivesOneEntry()
    {
        const QString folder = scratch.filePath("twins");
        QDir().mkpath(folder + "/sub");
        // Both names reduce to the key "screen", so the map can hold one of them. The file from
        // the subfolder replaces the one above it.
        QVERIFY(!moved(IccFixtures::displayProfile(folder), folder + "/Screen.icc").isEmpty());
        QVERIFY(!moved(IccFixtures::displayProfile(folder + "/sub"), folder + "/sub/SCREEN.icm").isEmpty());
        QMap<QString, QFileInfo> profiles;
        QCOMPARE(WorkspaceUtilities::profilesInFolder(folder, 1, &profiles, false, true), 1);
        QCOMPARE(profiles.value("screen").fileName(), QString("SCREEN.icm"));
    }

    void linkLoopsEnd()
    {
        const QString folder = scratch.filePath("loop");
        QDir().mkpath(folder);
        QVERIFY(!IccFixtures::displayProfile(folder).isEmpty());
        // The link points back to its own folder, so a search that followed it blindly would go on
        // through again/again. Repeated finds would share one key, so the real check is that the
        // call returns.
        QVERIFY(QFile::link(folder, folder + "/again"));
        QMap<QString, QFileInfo> profiles;
        QCOMPARE(WorkspaceUtilities::profilesInFolder(folder, 1, &profiles, false, true), 1);
    }

    // With own profiles only, CreatorApp decides: "Theirs" drops out, while the device link stays
    // as the third entry. Under the OBC workflow only the profile with CreatorType "OBCPrinter"
    // remains.
    void ownProfilesOnly()
    {
        const QString folder = scratch.filePath("own");
        QDir().mkpath(folder);
        IccFixtures::profileWithMetaData(folder, "Ours.icc", {{"CreatorApp", "Palimor"}});
        IccFixtures::profileWithMetaData(folder, "OursObc.icc", {{"CreatorApp", "Palimor"}, {"CreatorType", "OBCPrinter"}});
        IccFixtures::profileWithMetaData(folder, "Theirs.icc", {{"CreatorApp", "Other"}});
        QVERIFY(!IccFixtures::deviceLinkProfile(folder).isEmpty());

        WorkflowModel::setWorkflowType(eWorkflowType::DisplayProfile, 0);
        QMap<QString, QFileInfo> profiles;
        WorkspaceUtilities::profilesInFolder(folder, {1, 256}, &profiles, true, false);
        QStringList keys = profiles.keys();
        QCOMPARE(keys.size(), 3);
        QVERIFY(keys.contains("ours") && keys.contains("oursobc") && !keys.contains("theirs"));

        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileOBC, 1);
        // Entries from the first search would otherwise stay in the map and spoil the comparison.
        profiles.clear();
        WorkspaceUtilities::profilesInFolder(folder, {1, 256}, &profiles, true, false);
        QCOMPARE(profiles.keys(), QStringList{"oursobc"});
        // The workflow type outlives this slot, so it is put back for the ones that follow.
        WorkflowModel::setWorkflowType(eWorkflowType::Unknown, -1);
    }

    void textConversions()
    {
        // Covers two-byte letters and a four-byte character, which takes two QChars in a QString.
        const QString text = QString::fromUtf8("Gr\u00fcn \u00e9t\u00e9 \xF0\x9F\x8E\xA8");
        char* utf8 = newUtf8CString(text);
        QCOMPARE(QByteArray(utf8), text.toUtf8());
        delete[] utf8;
        // The cast picks the pointer overload. A null pointer yields an allocated empty string, so
        // the caller has to free it with delete[] like any other result.
        char* empty = newUtf8CString(static_cast<const QString*>(nullptr));
        QCOMPARE(empty[0], '\0');
        delete[] empty;
        QCOMPARE(fromUtf8CString(nullptr), QString());
        QuvUniStringRef engine = toUniString(text);
        QCOMPARE(fromUniString(engine), text);
        QuvUniStringRelease(engine);
        QCOMPARE(fromUniString(nullptr), QString());
    }

    void gzipText()
    {
        // 3 MiB go in and 1048576 characters come out: reading stops at 1 MiB without reporting
        // failure.
        QByteArray big(3 * 1048576, 'a');
        QVERIFY(writeGzip(scratch.filePath("big.gz"), big));
        QString text;
        QVERIFY(readGzipTextFile(scratch.filePath("big.gz"), &text));
        QCOMPARE(text.size(), 1048576);

        // The length 7 is given because the constructor would otherwise stop at the zero byte.
        // Reading ends the text there, leaving "abc".
        QVERIFY(writeGzip(scratch.filePath("zero.gz"), QByteArray("abc\0def", 7)));
        QVERIFY(readGzipTextFile(scratch.filePath("zero.gz"), &text));
        QCOMPARE(text, QString("abc"));

        QVERIFY(writeGzip(scratch.filePath("utf8.gz"), QString::fromUtf8("L*a*b* \u00b0").toUtf8()));
        QVERIFY(readGzipTextFile(scratch.filePath("utf8.gz"), &text));
        QCOMPARE(text, QString::fromUtf8("L*a*b* \u00b0"));

        // The text still holds the previous content here; a failed read must clear it. A valid
        // gzip file with nothing inside counts as a failure as well.
        QVERIFY(!readGzipTextFile(scratch.filePath("missing.gz"), &text));
        QVERIFY(text.isEmpty());
        QVERIFY(writeGzip(scratch.filePath("empty.gz"), QByteArray()));
        QVERIFY(!readGzipTextFile(scratch.filePath("empty.gz"), &text));
    }

    void bundleVersion()
    {
        QCoreApplication::setApplicationVersion(QString());
        QVERIFY(!WorkspaceUtilities::loadBundleVersion());
        QCoreApplication::setApplicationVersion("3.1.22.7");
        QVERIFY(WorkspaceUtilities::loadBundleVersion());
        QCOMPARE(ApplicationVersion::majorVersion(), 3);
        QCOMPARE(ApplicationVersion::buildNumber(), 22);
        QCOMPARE(ApplicationVersion::revision(), 7);
        QCOMPARE(WorkspaceUtilities::applicationDirPath(), QCoreApplication::applicationDirPath());
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestProfileUtilities)
#include "tst_ProfileUtilities.moc"
