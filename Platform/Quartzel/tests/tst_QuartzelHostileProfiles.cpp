/*
 * Builds small ICC profiles byte by byte, most of them damaged in one chosen place, and checks
 * what the engine reports for them. Well-formed bytes come from IccBytes and the helpers here,
 * withNumber overwrites a single field, and write stores the result under a fresh name in a folder
 * the tests share. Damage to the size, tag count or tag table must be refused on opening. Damage
 * within a tag must let the profile open and show only when that tag is read. The last test
 * instead cuts a save short and compares the target file before and after.
 */
#include "Cxf3TestSupport.h"
#include "FileSizeLimit.h"
#include "IccBytes.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Profiles made to break a reader: tag tables that do not fit the file,
// 'meta' dictionaries and descriptions whose offsets point anywhere, header
// signatures no enumerator names; and a profile save that runs out of disk.
using namespace EngineTest;
using Cxf3Test::entriesOf;
using IccBytes::Tag;

namespace {

constexpr uint32_t DescriptionTag = 0x64657363; // 'desc'
constexpr uint32_t MetaTag = 0x6D657461;        // 'meta'
constexpr uint32_t WhitePointTag = 0x77747074;  // 'wtpt'

using Entries = QList<QPair<QString, QString>>;

// The numbers are 16.16 fixed point, so 0x10000 stands for 1.0. The blank in "XYZ " belongs to the
// four-byte type signature.
QByteArray xyzTag(uint32_t x, uint32_t y, uint32_t z)
{
    return QByteArray("XYZ ") + IccBytes::number32(0) + IccBytes::number32(x) + IccBytes::number32(y)
        + IccBytes::number32(z);
}

QByteArray soundProfile()
{
    // The white point is D50: 0xF6D6 / 65536 = 0.9642 and 0xD32D / 65536 = 0.8249. With two tags,
    // the tag table ends at 132 + 2 * 12 = 156, which the rows with damaged tables rely on.
    return IccBytes::profile({{DescriptionTag, IccBytes::localized({{"enUS", "Sound"}})},
                              {WhitePointTag, xyzTag(0xF6D6, 0x10000, 0xD32D)}});
}

// The first tag's entry of the tag table: signature, offset, size.
constexpr int FirstTagOffset = 132 + 4;
// The table's entries start at 132, after the 128-byte header and the 4-byte tag count, and each
// holds three 32-bit numbers.
constexpr int FirstTagSize = 132 + 8;

// Takes the bytes by value, so the caller's sound copy stays whole for the next row, and calls can
// be nested to damage two fields.
QByteArray withNumber(QByteArray bytes, int offset, uint32_t value)
{
    IccBytes::put32(bytes, offset, value);
    return bytes;
}

// A 'desc' tag of the version 2 textDescriptionType with its ASCII text.
QByteArray textDescription(const QByteArray& ascii)
{
    // The count written below includes this terminator, as the type demands: "Monitor 2" is stored
    // with a count of 10.
    const QByteArray text = ascii + '\0';
    // After the text come an empty Unicode part (language code and count) and an empty Macintosh
    // part of 2 + 1 + 67 = 70 bytes.
    return QByteArray("desc") + IccBytes::number32(0) + IccBytes::number32(uint32_t(text.size())) + text
        + IccBytes::number32(0) + IccBytes::number32(0) + QByteArray(70, '\0');
}

}

class TestQuartzelHostileProfiles : public QObject
{
    Q_OBJECT
    QTemporaryDir folder_;
    // Counted up for every file and never reset, so no test or data row overwrites a profile that
    // another one wrote.
    int written_ = 0;

    QString write(const QByteArray& bytes)
    {
        const QString path = folder_.filePath(QStringLiteral("profile%1.icc").arg(++written_));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        // The file is closed as the function returns, so its bytes are written out before the
        // caller opens the path.
        return path;
    }

private slots:
    void tagTablesThatDoNotFitTheFileAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("expected");
        const QByteArray sound = soundProfile();
        // The undamaged profile must open; without this row, a reader that refused everything
        // would pass the others.
        QTest::newRow("sound") << sound << int(KZR_SUCCESS);
        // The size alone equals the whole file, so from any offset above 0 the tag runs past the
        // end.
        QTest::newRow("tag past the end") << withNumber(sound, FirstTagSize, uint32_t(sound.size()))
                                          << int(KZR_NOT_VALID_ICC);
        // The sum is 0x100000100, which 32 bits cut to 0x100: an end of 256 that looks harmless
        // unless the check is made in wider numbers or by subtraction.
        QTest::newRow("tag size wraps 32 bits")
            << withNumber(withNumber(sound, FirstTagOffset, 0xFFFFFF00u), FirstTagSize, 0x200) << int(KZR_NOT_VALID_ICC);
        // Offset 140 lies before the end of the table at 156, so the tag would overlap the entries
        // that describe it.
        QTest::newRow("tag inside the tag table") << withNumber(sound, FirstTagOffset, 140) << int(KZR_NOT_VALID_ICC);
        QTest::newRow("header size 0") << withNumber(sound, 0, 0) << int(KZR_NOT_VALID_ICC);
        // 150 covers the header but not the 156 bytes up to the end of the table.
        QTest::newRow("header size below header and tag table") << withNumber(sound, 0, 150) << int(KZR_NOT_VALID_ICC);
        // Offset 128 holds the tag count. At 12 bytes an entry, this many would need 3 GiB.
        QTest::newRow("more tags than the file holds") << withNumber(sound, 128, 0x10000000) << int(KZR_NOT_VALID_ICC);
    }

    void tagTablesThatDoNotFitTheFileAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, expected);
        KZRStatus status = -1;
        const Profile profile = openProfile(write(bytes), &status);
        QCOMPARE(status, expected);
        QCOMPARE(bool(profile), expected == KZR_SUCCESS);
    }

    // No tags at all is still a readable profile: it opens, and the colour space comes from the
    // header. Calls that need a certain tag report it missing, and a transform cannot be built
    // from it.
    void profileWithoutTagsIsRefusedWhereTagsAreNeeded()
    {
        const QString path = write(IccBytes::profile({}));
        KZRStatus status = -1;
        const Profile profile = openProfile(path, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QuvProfileGetColorSpace(profile.get(), &status), kQuvColorSpace_RGB);
        QVERIFY(!QuvProfileGetDescription(profile.get(), &status));
        QCOMPARE(status, KZR_ICC_MISS_TAG);
        double matrix[9];
        QuvProfileGetChromaticAdaptation(profile.get(), matrix, &status);
        QCOMPARE(status, KZR_ICC_MISS_TAG);
        double white[3];
        QuvProfileGetWhiteXYZ(text(path).get(), white, &status);
        QCOMPARE(status, KZR_ICC_MISS_TAG);
        const QuvProfileRef chain[] = {profile.get()};
        const int intent = 1;
        const Transform transform(QuvTransformCreate(chain, 1, &intent, &status));
        QVERIFY(!transform);
        QCOMPARE(status, KZR_ERROR_CREATING_TRANSFORM);
        // A missing dictionary is no error, unlike a missing description: the result is empty and
        // the status goes back to success.
        QVERIFY(entriesOf(QuvProfileGetMetaDataMap(profile.get(), &status)).isEmpty());
        QCOMPARE(status, KZR_SUCCESS);
    }

    void metaDictionaryIsReadWithinItsTag_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<Entries>("expected");
        // The rows below patch this layout: record count at 8, record length at 12, and from 16 on
        // the first record with the offset and size of its name, then of its value.
        const QByteArray twoEntries = IccBytes::dictionary({{"Maker", "Marendo"}, {"Alpha", "1"}});
        QTest::newRow("two entries in file order") << twoEntries << Entries{{"Maker", "Marendo"}, {"Alpha", "1"}};
        // This character lies beyond 16 bits and takes two UTF-16 units, which must come back as
        // one character.
        const QString smile = QString::fromUcs4(U"\U0001F600");
        QTest::newRow("surrogate pair") << IccBytes::dictionary({{"Face", smile}}) << Entries{{"Face", smile}};
        // A proper head announcing two records of 16 bytes, followed by 32 bytes of 0xFF that fill
        // all eight offsets and sizes.
        QByteArray wild = QByteArray("dict") + IccBytes::number32(0) + IccBytes::number32(2) + IccBytes::number32(16)
            + QByteArray(32, char(0xFF));
        QTest::newRow("offsets and sizes of 0xFFFFFFFF") << wild << Entries{};
        // Only the first name is damaged, yet the expected list is empty: the sound second entry
        // is not returned either.
        QTest::newRow("odd UTF-16 length") << withNumber(twoEntries, 16 + 4, 3) << Entries{};
        QTest::newRow("more records than the tag holds") << withNumber(twoEntries, 8, 1000) << Entries{};
        // Leaves 2 bytes up to the end of the tag, while "Maker" takes 10 in UTF-16.
        QTest::newRow("text beyond the tag") << withNumber(twoEntries, 16, uint32_t(twoEntries.size() - 2)) << Entries{};
        // The dictionary type knows records of 16, 24 or 32 bytes only.
        QTest::newRow("record length 20") << withNumber(twoEntries, 12, 20) << Entries{};
        QTest::newRow("not a dictionary") << textDescription("Maker") << Entries{};
    }

    void metaDictionaryIsReadWithinItsTag()
    {
        QFETCH(QByteArray, tag);
        QFETCH(Entries, expected);
        KZRStatus status = -1;
        const Profile profile = openProfile(write(IccBytes::profile({{MetaTag, tag}})), &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(entriesOf(QuvProfileGetMetaDataMap(profile.get(), &status)), expected);
        QCOMPARE(status, KZR_SUCCESS);
    }

    void descriptionIsReadWithinItsTag_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedStatus");
        // The wanted text stands second of three, so taking the first record would fail. The next
        // two rows settle the fallbacks: another English text if there is no en-US, else the first
        // record.
        QTest::newRow("en-US among others")
            << IccBytes::localized({{"deDE", "Bildschirm"}, {"enUS", "Display"}, {"enGB", "Screen"}}) << "Display"
            << int(KZR_SUCCESS);
        QTest::newRow("other English") << IccBytes::localized({{"deDE", "Bildschirm"}, {"enGB", "Screen"}}) << "Screen"
                                       << int(KZR_SUCCESS);
        QTest::newRow("no English") << IccBytes::localized({{"frFR", "Moniteur"}, {"deDE", "Bildschirm"}})
                                    << "Moniteur" << int(KZR_SUCCESS);
        QTest::newRow("version 2 text") << textDescription("Monitor 2") << "Monitor 2" << int(KZR_SUCCESS);
        const QByteArray sound = IccBytes::localized({{"enUS", "Display"}});
        QTest::newRow("odd UTF-16 length") << withNumber(sound, 16 + 4, 3) << QString() << int(KZR_ICC_MISS_TAG);
        // The offset of the first text is at 24, after its language, country and length.
        QTest::newRow("text beyond the tag") << withNumber(sound, 16 + 8, 0xFFFFFFF0u) << QString()
                                             << int(KZR_ICC_MISS_TAG);
        // At 12 bytes a record, the product is 0x300000000, whose low 32 bits are 0, so a check in
        // 32-bit numbers would find room for all of them.
        QTest::newRow("more records than the tag holds") << withNumber(sound, 8, 0x40000000) << QString()
                                                         << int(KZR_ICC_MISS_TAG);
        QTest::newRow("ASCII count beyond the tag") << withNumber(textDescription("Monitor"), 8, 0xFFFFFFFFu)
                                                    << QString() << int(KZR_ICC_MISS_TAG);
    }

    void descriptionIsReadWithinItsTag()
    {
        QFETCH(QByteArray, tag);
        QFETCH(QString, expected);
        QFETCH(int, expectedStatus);
        KZRStatus status = -1;
        const Profile profile = openProfile(write(IccBytes::profile({{DescriptionTag, tag}})), &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(toQString(QuvProfileGetDescription(profile.get(), &status)), expected);
        QCOMPARE(status, expectedStatus);
    }

    void headerSignaturesBeyondAnyEnumeratorAreUnknown()
    {
        QByteArray bytes = soundProfile();
        // The top bit is set, so the value would turn negative as a signed 32-bit number.
        IccBytes::put32(bytes, 16, 0xA3616E20); // colour space
        const QString path = write(bytes);
        KZRStatus status = -1;
        const Profile profile = openProfile(path, &status);
        QCOMPARE(status, KZR_SUCCESS);
        // Asking for an unknown colour space succeeds with None; only the calls that have to work
        // with it fail, each with its own status.
        QCOMPARE(QuvProfileGetColorSpace(profile.get(), &status), kQuvColorSpace_None);
        QCOMPARE(status, KZR_SUCCESS);
        const QuvProfileRef chain[] = {profile.get()};
        const int intent = 1;
        const Transform transform(QuvTransformCreate(chain, 1, &intent, &status));
        QVERIFY(!transform);
        QCOMPARE(status, KZR_COLORSPACE_NOTSUPPORTED);
        QuvColorRef* labs = nullptr;
        int count = 0;
        QuvProfileGetExtraColorData(profile.get(), nullptr, &labs, &count, &status);
        QCOMPARE(status, KZR_COLORSPACE_MISMATCH);
    }

    // A save that fails part-way (a full disk) leaves the previous file as it was.
    void interruptedProfileSaveKeepsThePreviousFile()
    {
        const QString source = write(soundProfile());
        const QString target = folder_.filePath(QStringLiteral("saved.icc"));
        QFile::copy(source, target);
        QFile before(target);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray previous = before.readAll();
        before.close();

        KZRStatus status = -1;
        QuvEditableICCProfileRef profile = QuvEditableICCProfileFromPathCreate(text(source).get(), &status);
        QCOMPARE(status, KZR_SUCCESS);
        {
            // 64 bytes do not even hold the 128-byte header, so the save cannot finish. The block
            // ends the limit before the files are read and checked.
            const PalimorTest::FileSizeLimit limit(64);
            QuvEditableICCProfileSaveToPath(profile, text(target).get(), &status);
        }
        // Comes before the checks, because a failing QVERIFY returns from the test at once and
        // would leave the profile unreleased.
        QuvEditableICCProfileRelease(profile);
        QVERIFY(status == KZR_FILE_WRITE_ERROR || status == KZR_DISK_FULL);
        QFile after(target);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), previous);
        // QDir::Hidden is needed to list names that start with a dot; without it, a leftover file
        // of that kind would go unseen.
        QCOMPARE(QDir(folder_.path()).entryList(QDir::Hidden | QDir::Files).filter(".quartzel-"), QStringList());
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelHostileProfiles)
#include "tst_QuartzelHostileProfiles.moc"
