/*
 * Checks the engine's ICC functions through their C interface, with LittleCMS as the second
 * opinion: it builds fixtures and rereads files that the engine has opened or written. The free
 * functions before the class do this work for the tests. Some queries take an open profile handle
 * and others a file path, and most report through a status that the tests read after the call.
 * Fixtures and edited copies go to one temporary folder, under different file names in each test,
 * so a test can also run alone.
 */
#include "EngineTestSupport.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <lcms2.h>

#include <cmath>

// ICC profile queries and tag editing, on the built-in profiles, on real
// profiles from Debian's icc-profiles-free and on damaged files.
using namespace EngineTest;

namespace {

constexpr uint32_t WhitePointTag = 0x77747074; // 'wtpt'
constexpr uint32_t VideoLutTag = 0x76636774;   // 'vcgt'
constexpr uint32_t LuminanceTag = 0x6C756D69;  // 'lumi'
const QString FreeProfilesDir = QStringLiteral("/usr/share/color/icc");

QString builtin(const QString& name)
{
    return PalimorTest::stageDir() + "/Resources/Profiles/" + name;
}

QString deviceClassOf(QuvProfileRef profile, KZRStatus* status)
{
    // The returned string belongs to the caller, so it is copied into a QString first and released
    // after that.
    QuvUniStringRef deviceClass = QuvProfileGetDeviceClass(profile, status);
    const QString result = toQString(deviceClass);
    QuvUniStringRelease(deviceClass);
    return result;
}

QStringList freeProfiles()
{
    // A folder that does not exist gives an empty list, on which realProfilesAgreeWithLittleCms
    // skips itself.
    return QDir(FreeProfilesDir).entryList({"*.icc", "*.ICC", "*.icm", "*.ICM"}, QDir::Files, QDir::Name);
}

// Saves an LittleCMS profile as a test fixture.
QString saveFixture(cmsHPROFILE profile, const QString& path)
{
    // The profile is closed whether or not saving worked, so callers hand it over and must not use
    // the handle again. A failed save is reported as an empty path.
    const bool saved = cmsSaveProfileToFile(profile, QFile::encodeName(path).constData());
    cmsCloseProfile(profile);
    return saved ? path : QString();
}

// An RGB display profile whose darkest colour is not black: Y(black) = offset.
cmsHPROFILE displayWithBlack(double offset)
{
    const cmsCIExyY d65{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    // With g = 1 the curve is the straight line (1 - offset) * x + offset, so 0 gives offset and 1
    // gives 1. An offset of 0.002 puts black at 0.002 of white, and an offset of 0 gives a perfect
    // black.
    const double parameters[] = {1.0, 1.0 - offset, offset}; // type 2: (a x + b)^g
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 2, parameters);
    // The channels share one curve, so equal RGB values keep the chromaticity of the white down to
    // black, and the curve is freed once, not three times. It can go before the return because the
    // profile keeps its own copy.
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&d65, &primaries, curves);
    cmsFreeToneCurve(curve);
    return profile;
}

// A six-colour output profile with a colorant table (CMYK and two extra inks).
cmsHPROFILE sixColorProfile(const double extraInks[2][3])
{
    // The placeholder starts without tags and only the colorant table is written below, so
    // chromaticAdaptationOfADisplayProfile can use the same profile as one that lacks the
    // adaptation tag.
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSig6colorData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsNAMEDCOLORLIST* colorants = cmsAllocNamedColorList(nullptr, 6, 6, "", "");
    const char* names[] = {"Cyan", "Magenta", "Yellow", "Black", "Orange", "Green"};
    for (int i = 0; i < 6; ++i) {
        cmsCIELab lab{50.0, 0.0, 0.0};
        // The first four inks keep a neutral Lab of 50, 0, 0. Only the extra ones take the
        // caller's values: i = 4 reads extraInks[0] and i = 5 reads extraInks[1].
        if (i >= 4)
            lab = {extraInks[i - 4][0], extraInks[i - 4][1], extraInks[i - 4][2]};
        cmsUInt16Number pcs[3];
        // This is the 16-bit Lab encoding of version 4 profiles, in line with the version set
        // above. a* is stored as (a* + 128) * 257, so 0 becomes 32896.
        cmsFloat2LabEncoded(pcs, &lab);
        cmsAppendNamedColor(colorants, names[i], pcs, nullptr);
    }
    cmsWriteTag(profile, cmsSigColorantTableTag, colorants);
    cmsFreeNamedColorList(colorants);
    return profile;
}

std::vector<double> xyzTag(const QString& path, uint32_t tag, KZRStatus* status)
{
    // The file is opened afresh on each call, so the result shows what is on disk and not the
    // state of an editable profile held by a test. It is a flat list with three numbers for each
    // colour.
    QuvEditableICCProfileRef profile = QuvEditableICCProfileFromPathCreate(text(path).get(), status);
    // A failed read leaves count as it was, so it must start at 0: the loop then does nothing and
    // the result is empty.
    int count = 0;
    QuvColorRef* values = QuvEditableICCProfileGetXYZTagValues(profile, tag, &count, status);
    std::vector<double> result;
    for (int i = 0; i < count; ++i) {
        for (double value : coordinates(values[i]))
            result.push_back(value);
    }
    if (values)
        QuvColorRelease(values[0]); // releases the whole list
    QuvEditableICCProfileRelease(profile);
    return result;
}

QByteArray rawTag(const QString& path, cmsTagSignature tag)
{
    cmsHPROFILE profile = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
    QByteArray bytes;
    if (profile) {
        // With a null buffer LittleCMS only returns the tag's length, which sizes the array for
        // the real read. The bytes stay undecoded, so two results can be compared for an exact
        // match.
        bytes.resize(int(cmsReadRawTag(profile, tag, nullptr, 0)));
        cmsReadRawTag(profile, tag, bytes.data(), cmsUInt32Number(bytes.size()));
        cmsCloseProfile(profile);
    }
    return bytes;
}

}

// Qt Test runs the private slots one after another, and a failed check leaves only the current
// slot. The slot ending in _data supplies the rows for the slot of the same name. The folder and
// its files are deleted together with this object.
class TestQuartzelProfiles : public QObject
{
    Q_OBJECT
    QTemporaryDir folder_;

private slots:
    void builtinProfileFacts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("colorSpace");
        QTest::addColumn<QString>("deviceClass");
        QTest::addColumn<QString>("description");
        // The number is the engine's colour space code: 5 is RGB, 0 XYZ, 1 Lab and 9 CMYK. Extra
        // inks count up from 12, so one gives 13 and four give 16, and the two in
        // extraInksInStoredOrder give 14.
        QTest::newRow("sRGB") << "sRGB-Profile.icc" << 5 << "mntr" << "sRGB IEC61966-2.1";
        QTest::newRow("XYZ") << "XYZ-Profile.icc" << 0 << "abst" << "XYZ identity";
        QTest::newRow("Lab") << "Lab-Profile.icm" << 1 << "abst" << QString::fromUtf8("L*a*b* identity (D50)");
        QTest::newRow("Lab preview") << "labpreview.icc" << 1 << "abst" << QString::fromUtf8("L*a*b* preview (D50)");
        QTest::newRow("linear display") << "Quorvane_LinearProfile.icc" << 5 << "mntr" << "Linear display";
        QTest::newRow("CMYK") << "CMYK-Profile.icc" << 9 << "prtr" << "CMYK (ink model)";
        QTest::newRow("CMYK + 1") << "CMYK_1-Profile.icc" << 13 << "prtr" << "CMYK+1 (ink model)";
        QTest::newRow("CMYK + 4") << "CMYK_4-Profile.icc" << 16 << "prtr" << "CMYK+4 (ink model)";
    }
    void builtinProfileFacts()
    {
        QFETCH(QString, file);
        QFETCH(int, colorSpace);
        QFETCH(QString, deviceClass);
        QFETCH(QString, description);
        // Starting at -1 makes the next comparison fail if the call never writes the status.
        KZRStatus status = -1;
        Profile profile = openProfile(builtin(file), &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QuvProfileGetColorSpace(profile.get(), &status), colorSpace);
        QCOMPARE(deviceClassOf(profile.get(), &status), deviceClass);
        QCOMPARE(toQString(QuvProfileGetDescription(profile.get(), &status)), description);
        QCOMPARE(status, KZR_SUCCESS);
        // The expected time is midnight, so the time parts start at -1. With 0, a call that left
        // them unwritten would pass.
        int year = 0, month = 0, day = 0, hour = -1, minute = -1, second = -1;
        QuvProfileGetCreationTime(&year, &month, &day, &hour, &minute, &second, text(builtin(file)).get(), &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QList<int>({year, month, day, hour, minute, second}), QList<int>({2024, 1, 1, 0, 0, 0}));
    }

    void linearDisplayProfileIsMarkedAndLinear()
    {
        const QString path = builtin("Quorvane_LinearProfile.icc");
        KZRStatus status = -1;
        Profile profile = openProfile(path, &status);
        QuvNameValueMapRef meta = QuvProfileGetMetaDataMap(profile.get(), &status);
        QCOMPARE(status, KZR_SUCCESS);
        QuvUniStringRef value = QuvNameValueMapGetValue(meta, text("CreatorApp").get(), &status);
        QCOMPARE(toQString(value), QStringLiteral("Palimor"));
        QuvUniStringRelease(value);
        QCOMPARE(QuvIsTagInProfile(text(path).get(), VideoLutTag, &status), 1);

        cmsHPROFILE lcms = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
        // LittleCMS returns this tag as an array of three curves that belong to the open profile.
        // They must not be freed here and may not be used after cmsCloseProfile.
        const auto* videoLut = static_cast<cmsToneCurve**>(cmsReadTag(lcms, cmsSigVcgtTag));
        QVERIFY(videoLut);
        const auto* trc = static_cast<cmsToneCurve*>(cmsReadTag(lcms, cmsSigRedTRCTag));
        for (int channel = 0; channel < 3; ++channel) {
            // On a linear curve the output equals the input, so 0.25 must come back between 0.2499
            // and 0.2501. That leaves room for 16-bit table rounding, where one step is about
            // 0.000015.
            for (double x : {0.0, 0.25, 0.5, 1.0})
                QVERIFY(std::abs(cmsEvalToneCurveFloat(videoLut[channel], float(x)) - x) < 1e-4);
        }
        QVERIFY(std::abs(cmsEvalToneCurveFloat(trc, 0.5f) - 0.5) < 1e-4);
        cmsCloseProfile(lcms);
    }

    void metaDataOfAProfileWithoutIsEmpty()
    {
        KZRStatus status = -1;
        Profile profile = openProfile(builtin("sRGB-Profile.icc"));
        QuvNameValueMapRef meta = QuvProfileGetMetaDataMap(profile.get(), &status);
        QCOMPARE(status, KZR_SUCCESS);
        // The names call must overwrite this -1 with 0. A profile without metadata yields a usable
        // empty map and a success status, not an error.
        int count = -1;
        QuvNameValueMapGetNames(meta, &count, &status);
        QCOMPARE(count, 0);
        // Asking about an absent tag is an ordinary question with the answer 0 and success.
        // Reading the values of an absent tag is an error instead, see xyzTagListsAndRefusals.
        QCOMPARE(QuvIsTagInProfile(text(builtin("sRGB-Profile.icc")).get(), LuminanceTag, &status), 0);
        QCOMPARE(status, KZR_SUCCESS);
    }

    // Every profile of icc-profiles-free: our answers are LittleCMS's.
    void realProfilesAgreeWithLittleCms()
    {
        const QStringList files = freeProfiles();
        if (files.isEmpty())
            QSKIP("icc-profiles-free is not installed (no profiles in /usr/share/color/icc)");
        for (const QString& file : files) {
            const QString path = FreeProfilesDir + "/" + file;
            KZRStatus status = -1;
            Profile profile = openProfile(path, &status);
            QVERIFY2(profile && status == KZR_SUCCESS, qPrintable(file));
            cmsHPROFILE reference = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
            // Both sides give the version in the encoded form of the header, where 4.3 is
            // 0x04300000.
            QCOMPARE(QuvProfileGetVersion(profile.get(), &status), uint32_t(cmsGetEncodedICCversion(reference)));
            // The signature becomes text by way of its hex digits: 0x6D6E7472 prints as
            // "6d6e7472", and the bytes 6D 6E 74 72 read "mntr".
            const cmsUInt32Number deviceClass = cmsGetDeviceClass(reference);
            QCOMPARE(deviceClassOf(profile.get(), &status),
                     QString::fromLatin1(QByteArray::fromHex(QByteArray::number(deviceClass, 16))));
            wchar_t description[256] = {};
            // The buffer size is expected in bytes, not in wide characters, hence the plain
            // sizeof.
            cmsGetProfileInfo(reference, cmsInfoDescription, "en", "US", description, sizeof description);
            QCOMPARE(toQString(QuvProfileGetDescription(profile.get(), &status)),
                     QString::fromWCharArray(description));
            const cmsColorSpaceSignature space = cmsGetColorSpace(reference);
            // These are the same codes as in builtinProfileFacts_data, with 6 for gray. The
            // fallback 29 is also what a null profile gives in missingAndBadPaths.
            const int expected = space == cmsSigRgbData ? 5 : space == cmsSigGrayData ? 6
                : space == cmsSigLabData ? 1 : space == cmsSigXYZData ? 0 : 29;
            QCOMPARE(QuvProfileGetColorSpace(profile.get(), &status), expected);
            cmsCloseProfile(reference);
        }
    }

    void damagedFilesGiveStatuses()
    {
        QFile source(builtin("Quorvane_LinearProfile.icc"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray good = source.readAll();
        // The ICC header takes 128 bytes and the tag count the next 4, so this copy ends just
        // before the first table entry.
        QByteArray headerOnlyTags = good.left(132);
        QByteArray hugeTagCount = good;
        // Byte 128 is the highest byte of the big-endian tag count, so the file now claims more
        // than two billion tags.
        hugeTagCount[128] = char(0x7F);
        QByteArray tagPastTheEnd = good;
        // The table starts at byte 132, and an entry is signature, offset and size of 4 bytes
        // each. The first offset therefore begins at 136.
        tagPastTheEnd[136] = char(0x7F); // first tag's offset far beyond the file
        const struct {
            const char* name;
            QByteArray bytes;
            // True where bytes are missing from the end, which must lead to a refusal. The other
            // cases may be refused or opened, as long as the handle and the status agree.
            bool cutOff;
        } cases[] = {
            {"empty", QByteArray(), true},
            {"ten bytes", good.left(10), true},
            {"header only", good.left(128), true},
            {"cut in the tag table", headerOnlyTags, true},
            {"cut in half", good.left(good.size() / 2), true},
            {"last byte missing", good.left(good.size() - 1), true},
            {"huge tag count", hugeTagCount, false},
            {"tag past the end", tagPastTheEnd, false},
            {"text", QByteArray("this is not a profile at all, only some text\n").repeated(10), false},
        };
        for (const auto& c : cases) {
            const QString path = folder_.filePath(QString::fromLatin1(c.name) + ".icc");
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
            file.close();
            KZRStatus status = -1;
            Profile profile = openProfile(path, &status);
            // A handle and a success status must come together: neither a profile with an error
            // nor a null with success is accepted.
            QVERIFY2(bool(profile) == (status == KZR_SUCCESS), c.name);
            // A file shorter than its header says is refused at once.
            QVERIFY2(!c.cutOff || !profile, c.name);
            if (!profile) {
                // The file could be opened in each of these cases, so even an empty one counts as
                // invalid content and not as KZR_FILE_OPEN_ERROR.
                QVERIFY2(status == KZR_NOT_VALID_ICC, c.name);
                continue;
            }
            // Opened: every query still answers without crashing.
            double matrix[9];
            QuvProfileGetChromaticAdaptation(profile.get(), matrix, &status);
            QuvProfileGetDescription(profile.get(), &status);
            QuvProfileGetMetaDataMap(profile.get(), &status);
            QuvColorRef* labs = nullptr;
            int count = 0;
            QuvProfileGetExtraColorData(profile.get(), nullptr, &labs, &count, &status);
            // All cases that may open derive from an RGB display profile or plain text, so there
            // are no extra inks to return and success would be wrong.
            QVERIFY2(status != KZR_SUCCESS, c.name);
            xyzTag(path, WhitePointTag, &status);
            double ratio = -1;
            QuvProfileGetContrastRatio(text(path).get(), &ratio, &status);
        }
    }

    void missingAndBadPaths()
    {
        KZRStatus status = -1;
        QVERIFY(!openProfile(folder_.filePath("none.icc"), &status));
        QCOMPARE(status, KZR_FILE_OPEN_ERROR);
        // A folder in place of a file gives the same status as a missing file.
        QVERIFY(!openProfile(folder_.path(), &status));
        QCOMPARE(status, KZR_FILE_OPEN_ERROR);
        QVERIFY(!QuvProfileFromPathCreate(nullptr, &status));
        QCOMPARE(status, KZR_INVALID_HANDLE);
        // Both start at 7 because a failed call has to reset them to 0, unlike the ratio and count
        // outputs in other tests, which keep their old values. Parts that are not wanted may be
        // null.
        int year = 7, month = 7;
        QuvProfileGetCreationTime(&year, &month, nullptr, nullptr, nullptr, nullptr,
                                  text(folder_.filePath("none.icc")).get(), &status);
        QCOMPARE(status, KZR_FILE_OPEN_ERROR);
        QCOMPARE(year + month, 0);
        QCOMPARE(QuvProfileGetColorSpace(nullptr, &status), 29);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QVERIFY(!QuvProfileGetDescription(nullptr, &status));
        QuvProfileRelease(nullptr);
    }

    void chromaticAdaptationOfADisplayProfile()
    {
        KZRStatus status = -1;
        Profile profile = openProfile(builtin("Quorvane_LinearProfile.icc"));
        double m[9] = {};
        QuvProfileGetChromaticAdaptation(profile.get(), m, &status);
        QCOMPARE(status, KZR_SUCCESS);
        // The matrix adapts the display's D65 white to D50.
        const double d65[3] = {0.95047, 1.0, 1.08883};
        const double d50[3] = {0.9642, 1.0, 0.8249};
        // The matrix is stored row by row, with row r at m[3 * r] to m[3 * r + 2]. Row 0 must turn
        // the D65 white into the X of D50, 0.9642.
        for (int row = 0; row < 3; ++row)
            QVERIFY(std::abs(m[3 * row] * d65[0] + m[3 * row + 1] * d65[1] + m[3 * row + 2] * d65[2] - d50[row])
                    < 2e-3);
        const double inks[2][3] = {};
        const QString withoutAdaptation = saveFixture(sixColorProfile(inks), folder_.filePath("no-chad.icc"));
        // The numbers 1 to 9 are markers. When the tag is missing the matrix must stay as it was,
        // which the last element, still 9, shows.
        double untouched[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        QuvProfileGetChromaticAdaptation(openProfile(withoutAdaptation).get(), untouched, &status);
        QCOMPARE(status, KZR_ICC_MISS_TAG);
        QCOMPARE(untouched[8], 9.0);
    }

    void absoluteWhiteFromTheLuminanceTag()
    {
        cmsHPROFILE profile = displayWithBlack(0.0);
        // Only Y counts in this tag: it is the luminance of the display's white, here 120.
        const cmsCIEXYZ luminance{0.0, 120.0, 0.0};
        cmsWriteTag(profile, cmsSigLuminanceTag, &luminance);
        const QString path = saveFixture(profile, folder_.filePath("lumi.icc"));
        double white[3] = {};
        KZRStatus status = -1;
        QuvProfileGetWhiteXYZ(text(path).get(), white, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(std::abs(white[1] - 120.0) < 1e-6);
        // The white must be the display's own D65 scaled to that luminance, so X is about 114.06.
        // The adapted D50 white would give a quotient of 0.9642, off by 0.0137 and well outside
        // the tolerance.
        QVERIFY(std::abs(white[0] / 120.0 - 0.95047) < 2e-3);
        QVERIFY(std::abs(white[2] / 120.0 - 1.08883) < 2e-3);
        QuvProfileGetWhiteXYZ(text(builtin("sRGB-Profile.icc")).get(), white, &status);
        QCOMPARE(status, KZR_ICC_MISS_TAG);
    }

    void contrastRatio()
    {
        KZRStatus status = -1;
        double ratio = -1.0;
        // White has Y = 1 and black Y = 0.002, so the ratio is 1 / 0.002 = 500.
        const QString path = saveFixture(displayWithBlack(0.002), folder_.filePath("black.icc"));
        QVERIFY(QuvProfileGetContrastRatio(text(path).get(), &ratio, &status));
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY2(std::abs(ratio - 500.0) < 1.0, qPrintable(QString::number(ratio)));
        // A perfect black has no finite ratio.
        ratio = -1.0;
        QVERIFY(!QuvProfileGetContrastRatio(text(builtin("sRGB-Profile.icc")).get(), &ratio, &status));
        QCOMPARE(status, KZR_MATH_ERROR);
        // The output is untouched on failure, so the -1 set before the call must still be there.
        QCOMPARE(ratio, -1.0);
        QVERIFY(!QuvProfileGetContrastRatio(text(builtin("Lab-Profile.icm")).get(), &ratio, &status));
        QCOMPARE(status, KZR_COLORSPACE_NOTSUPPORTED);
    }

    void extraInksInStoredOrder()
    {
        const double inks[2][3] = {{65.0, 55.0, 70.0}, {55.0, -65.0, 30.0}};
        const QString path = saveFixture(sixColorProfile(inks), folder_.filePath("six.icc"));
        KZRStatus status = -1;
        Profile profile = openProfile(path, &status);
        QCOMPARE(QuvProfileGetColorSpace(profile.get(), &status), 14);
        QuvColorRef* labs = nullptr;
        int count = 0, channels = 0;
        // The channel number covers all six inks, while the list and its count cover only the two
        // extra ones. The caller owns the list and gives it back with QuvReleaseChart. The channel
        // pointer may be null, as in the later call.
        QuvProfileGetExtraColorData(profile.get(), &channels, &labs, &count, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(count, 2);
        QCOMPARE(channels, 6);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(QuvColorGetColorSpace(labs[i], nullptr), 1);
            const std::vector<double> lab = coordinates(labs[i]);
            // The 16-bit encoding has steps of about 0.004 in a* and b* and 0.0015 in L*, so 0.01
            // allows for rounding but not for swapped inks.
            for (int j = 0; j < 3; ++j)
                QVERIFY2(std::abs(lab[size_t(j)] - inks[i][j]) < 0.01, qPrintable(QString::number(lab[size_t(j)])));
        }
        QuvReleaseChart(labs, count);
        // An RGB profile is refused, and neither output may be written: the null and the 9 set
        // here must survive the call.
        labs = nullptr;
        count = 9;
        QuvProfileGetExtraColorData(openProfile(builtin("sRGB-Profile.icc")).get(), nullptr, &labs, &count, &status);
        QCOMPARE(status, KZR_COLORSPACE_MISMATCH);
        QCOMPARE(count, 9);
        QVERIFY(!labs);
    }

    void whitePointEditKeepsTheOtherTags()
    {
        const QString path = folder_.filePath("edit.icc");
        // QFile::copy never overwrites, so the name must still be free in the shared folder.
        QVERIFY(QFile::copy(builtin("Quorvane_LinearProfile.icc"), path));
        // Taken before the edit, these bytes show later that saving carried the other tags over
        // unchanged.
        const QByteArray videoLutBefore = rawTag(path, cmsSigVcgtTag);
        const QByteArray redBefore = rawTag(path, cmsSigRedColorantTag);
        KZRStatus status = -1;
        const std::vector<double> d50 = xyzTag(path, WhitePointTag, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(d50.size(), size_t(3));
        // The engine gives XYZ on a scale where white has Y = 100, so the profile's 0.9642 reads
        // as 96.42.
        QVERIFY(std::abs(d50[0] - 96.42) < 0.01 && std::abs(d50[1] - 100.0) < 0.01 && std::abs(d50[2] - 82.49) < 0.01);

        QuvEditableICCProfileRef profile = QuvEditableICCProfileFromPathCreate(text(path).get(), &status);
        Color white = color({95.047, 100.0, 108.883}, kQuvColorSpace_XYZ);
        QuvColorRef values[] = {white.get()};
        // The new value lives in the editable profile until the save below, which writes over the
        // very file it was opened from.
        QuvEditableICCProfileSetXYZTagValues(profile, WhitePointTag, values, 1, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QuvEditableICCProfileSaveToPath(profile, text(path).get(), &status);
        QCOMPARE(status, KZR_SUCCESS);
        QuvEditableICCProfileRelease(profile);

        const std::vector<double> written = xyzTag(path, WhitePointTag, &status);
        // The tag stores XYZ in steps of 1/65536, about 0.0015 on the scale to 100. A value
        // rounded to the nearest step is off by less than 0.0008 and passes.
        for (size_t i = 0; i < 3; ++i)
            QVERIFY(std::abs(written[i] - coordinates(white.get())[i]) < 1e-3);
        QCOMPARE(rawTag(path, cmsSigVcgtTag), videoLutBefore);
        QCOMPARE(rawTag(path, cmsSigRedColorantTag), redBefore);
        QCOMPARE(toQString(QuvProfileGetDescription(openProfile(path).get(), &status)), QStringLiteral("Linear display"));
    }

    void xyzTagListsAndRefusals()
    {
        const QString path = folder_.filePath("list.icc");
        QVERIFY(QFile::copy(builtin("sRGB-Profile.icc"), path));
        KZRStatus status = -1;
        QuvEditableICCProfileRef profile = QuvEditableICCProfileFromPathCreate(text(path).get(), &status);
        // The profile does not have this tag yet, so setting it has to create it. The list is read
        // back without a save and must keep its order, with 60 as the last number of the second
        // colour.
        const uint32_t privateTag = 0x71747374; // 'qtst'
        Color first = color({10, 20, 30}, kQuvColorSpace_XYZ);
        Color second = color({40, 50, 60}, kQuvColorSpace_XYZ);
        QuvColorRef pair[] = {first.get(), second.get()};
        QuvEditableICCProfileSetXYZTagValues(profile, privateTag, pair, 2, &status);
        QCOMPARE(status, KZR_SUCCESS);
        int count = 0;
        QuvColorRef* values = QuvEditableICCProfileGetXYZTagValues(profile, privateTag, &count, &status);
        QCOMPARE(count, 2);
        QVERIFY(std::abs(coordinates(values[1])[2] - 60.0) < 1e-3);
        QuvReleaseChart(values, count); // the chart release works on such a list too

        Color lab = color({50, 0, 0}, kQuvColorSpace_Lab);
        QuvColorRef notXYZ[] = {lab.get()};
        QuvEditableICCProfileSetXYZTagValues(profile, WhitePointTag, notXYZ, 1, &status);
        QCOMPARE(status, KZR_COLORSPACE_MISMATCH);
        QuvEditableICCProfileSetXYZTagValues(profile, WhitePointTag, pair, 0, &status);
        QCOMPARE(status, KZR_BAD_PARAMETER);
        // The description tag exists but holds text, while the luminance tag is absent, which
        // gives two different statuses. Neither failure may change the count.
        count = 5;
        QVERIFY(!QuvEditableICCProfileGetXYZTagValues(profile, uint32_t(cmsSigProfileDescriptionTag), &count, &status));
        QCOMPARE(status, KZR_TYPE_MISMATCH);
        QVERIFY(!QuvEditableICCProfileGetXYZTagValues(profile, LuminanceTag, &count, &status));
        QCOMPARE(status, KZR_ICC_MISS_TAG);
        QCOMPARE(count, 5);
        QuvEditableICCProfileSaveToPath(profile, text(folder_.filePath("no/such/folder/x.icc")).get(), &status);
        QCOMPARE(status, KZR_FILE_CREATE_ERROR);
        QuvEditableICCProfileRelease(profile);
        // The failed save and the earlier successful ones in this folder must leave no temporary
        // file behind. Names that start with a dot are listed only with the Hidden filter.
        QCOMPARE(QDir(folder_.path()).entryList({".quartzel-*"}, QDir::Files | QDir::Hidden).size(), 0);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelProfiles)
#include "tst_QuartzelProfiles.moc"
