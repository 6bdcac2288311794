/*
 * Builds scanner profiles from simulated scans through the C functions and checks them from two
 * sides: the statistics the engine reports, and the written file read back with LittleCMS. A test
 * usually turns spectra into a Target of paired levels and L*a*b* values, damages it if a fault is
 * wanted, and passes it to build(), which wraps the values in colour handles and calls the engine.
 * Quality figures about the scan are read afterwards from the parameter object that went into the
 * call, so that object has to outlive it. The tests share one temporary folder and keep their
 * files apart by name.
 */
#include "EngineTestSupport.h"
#include "InputProfileCheck.h"
#include "PrinterTestSupport.h"
#include "SpectralScanner.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <numeric>
#include <random>

// Scanner profiles through the C interface, judged by LittleCMS against a
// scanner simulated from spectra: the fit at the patches, colours not on the
// target, the neutral axis, the scan statistics the program's quality rules
// read, and the refusals.
using namespace EngineTest;
using namespace PrinterTest;

namespace {

using Params = std::unique_ptr<_QuvProfileInputParams, Releaser<_QuvProfileInputParams, QuvProfileInputParamsRelease>>;
using InputProfile = std::unique_ptr<_QuvInputProfile, Releaser<_QuvInputProfile, QuvInputProfileRelease>>;

// Both lists describe the same patches by index: rgb[i] is the scan of the patch whose reference
// is lab[i]. The fault tests break this pairing on purpose by reordering one list alone.
struct Target {
    std::vector<SpectralScan::Vec3> rgb;
    std::vector<SpectralScan::Vec3> lab;
};

// Scanned values as the program hands them over: whole levels.
Target scanned(const std::vector<SpectralScan::Spectrum>& spectra, const SpectralScan::Scanner& scanner)
{
    Target target;
    for (const SpectralScan::Spectrum& s : spectra) {
        SpectralScan::Vec3 rgb = scanner.rgb(s);
        // Rounding leaves an error of up to half a level per channel, so 127.6 is handed over as
        // 128. The fit limits in the tests include this error.
        for (double& v : rgb)
            v = std::round(v);
        target.rgb.push_back(rgb);
        target.lab.push_back(SpectralScan::labOf(s));
    }
    return target;
}

// The order matters: the 264 field patches come first and the 24 grey steps last. Other tests
// address the ramp as the last 24 entries or from index 264, and with 24 patches to a row it
// becomes row 11.
std::vector<SpectralScan::Spectrum> it8Spectra()
{
    std::vector<SpectralScan::Spectrum> spectra = SpectralScan::it8Field();
    const std::vector<SpectralScan::Spectrum> ramp = SpectralScan::greyRamp();
    spectra.insert(spectra.end(), ramp.begin(), ramp.end());
    return spectra;
}

// Keeps the parameter object together with the profile, because the engine leaves its scan
// statistics there and the tests read them after build() has returned. The status starts at -1, so
// the expected code has to come from the call itself.
struct Build {
    InputProfile profile;
    KZRStatus status = -1;
    Params params;
};

Build build(const Target& target, const QString& path, int code = 10, int version = 4)
{
    Build result;
    result.params.reset(QuvProfileInputParamsCreate(nullptr));
    QuvProfileInputParamsSetProfileVersion(result.params.get(), version, nullptr);
    // The owners hold the colour handles while the other two vectors carry plain copies of them
    // for the C call. They must live until that call returns. Growth of the vector moves the
    // owners but leaves the handles they hold unchanged.
    std::vector<Color> owners;
    std::vector<QuvColorRef> references, scans;
    for (size_t i = 0; i < target.rgb.size(); ++i) {
        owners.push_back(color({target.lab[i][0], target.lab[i][1], target.lab[i][2]}, kQuvColorSpace_Lab));
        references.push_back(owners.back().get());
        owners.push_back(color({target.rgb[i][0], target.rgb[i][1], target.rgb[i][2]}, kQuvColorSpace_RGB));
        scans.push_back(owners.back().get());
    }
    // Both counts come from vectors filled in the same loop, so they are equal here; unequal
    // counts are tried in refusals(). The temporary made by text(path) lives until the end of this
    // statement, which covers the call.
    result.profile.reset(QuvProfileScannerCreate(code, references.data(), scans.data(), int(references.size()),
        int(scans.size()), result.params.get(), text(path).get(), &result.status));
    return result;
}

// Passes no status pointer, so a failing getter shows only through the number it returns.
double statistic(double (*get)(QuvProfileInputParamsRef, KZRStatus*), const Params& params)
{
    return get(params.get(), nullptr);
}

}

// QtTest runs the private slots as tests and takes the rows of a test from the slot of the same
// name with _data appended.
class TestQuartzelScannerProfiles : public QObject
{
    Q_OBJECT
private slots:
    void it8TargetProfileFitsAndPredicts();
    void versionsHoldTheSameModel_data();
    void versionsHoldTheSameModel();
    void refusals_data();
    void refusals();
    void scanFaultsShowInTheStatistics_data();
    void scanFaultsShowInTheStatistics();
    void overexposedLightestPatchStillWritesTheProfile();
    void genericCreationPairsByRowAndColumn();
    void statisticsOfNoProfile();

private:
    // The folder and its files are removed when the test object is destroyed, so a profile written
    // by one slot is still there while later slots run.
    QTemporaryDir m_dir;
};

void TestQuartzelScannerProfiles::it8TargetProfileFitsAndPredicts()
{
    const SpectralScan::Scanner scanner;
    const Target target = scanned(it8Spectra(), scanner);
    const QString path = m_dir.filePath("it8.icc");
    const Build result = build(target, path);
    QCOMPARE(result.status, KZR_SUCCESS);
    QVERIFY(result.profile);

    KZRStatus status = -1;
    const double all = QuvInputProfileGetAverageDeltaEAll(result.profile.get(), &status);
    QCOMPARE(status, KZR_SUCCESS);
    int inGamut = 0, outOfGamut = 0;
    QuvInputProfileGetPercentInAndOutGamut(result.profile.get(), &inGamut, &outOfGamut, &status);
    // The two results are patch counts and not percentages, despite the function's name: together
    // they give the 288 patches of the target.
    QCOMPARE(inGamut + outOfGamut, 288);
    qInfo("patches: mean dE76 %.3f, CMC %.3f, in gamut %d of 288", all,
          QuvInputProfileGetAverageDeltaECMC(result.profile.get(), nullptr), inGamut);
    QVERIFY(all <= 0.78);
    // 0.95 * 288 is 273.6, so at least 274 patches must lie in the gamut.
    QVERIFY(inGamut >= 0.95 * 288);
    QVERIFY(QuvInputProfileGetAverageDeltaEInGamut(result.profile.get(), nullptr) <= all + 0.05);

    QCOMPARE(statistic(QuvProfileInputParamsGetHighlightClipPercent, result.params), 0.0);
    QCOMPARE(statistic(QuvProfileInputParamsGetShadowClipPercent, result.params), 0.0);
    QCOMPARE(statistic(QuvProfileInputParamsGetNeutralRampBumps, result.params), 0.0);
    const double initial = statistic(QuvProfileInputParamsGetInitialDeltaE, result.params);
    qInfo("initial model: mean %.2f, max %.2f, gamma %.2f", initial,
          statistic(QuvProfileInputParamsGetMaximumInitialDeltaE, result.params),
          statistic(QuvProfileInputParamsGetAverageGamma, result.params));
    // The initial model has to be worse than the finished fit, which shows that the later fitting
    // improves on it. The upper bound 6.0 is the same one that separates a wrong reference from an
    // intact scan in the fault test.
    QVERIFY(initial > all && initial < 6.0);
    // The scanner's gamma, steepened at the dark end by its flare.
    const double gamma = statistic(QuvProfileInputParamsGetAverageGamma, result.params);
    QVERIFY(gamma > 2.2 && gamma < 3.0);

    // LittleCMS reads the profile as the engine fitted it.
    const SpectralScan::InputProfileCheck lcms(QFile::encodeName(path).toStdString());
    QVERIFY(lcms.isValid());
    double patchSum = 0;
    for (size_t i = 0; i < target.rgb.size(); ++i)
        patchSum += SpectralScan::deltaE2000(lcms.lab(target.rgb[i]), target.lab[i]);
    // This mean is only logged. It is a CIEDE2000 value and cannot be compared directly with the
    // dE76 mean reported by the engine.
    qInfo("patches through LittleCMS: mean dE00 %.3f", patchSum / 288);

    // Colours of the same kind that are not on the target.
    const SpectralScan::Accuracy others =
        lcms.accuracy(scanner, SpectralScan::dyeValidationSpectra(900, 7), target.lab, 500);
    // Up to 500 colours are wanted from 900 candidates. Without this check the mean and the
    // percentile could rest on a smaller sample and still pass.
    QCOMPARE(others.count, size_t(500));
    qInfo("500 colours not on the target: mean dE00 %.3f, p95 %.3f", others.mean, others.p95);
    QVERIFY(others.mean <= 0.45);
    QVERIFY(others.p95 <= 1.15);

    const double worstNeutral = lcms.worstNeutral(scanner);
    qInfo("neutrals: largest |a*| or |b*| %.3f", worstNeutral);
    QVERIFY(worstNeutral <= 1.0);
}

void TestQuartzelScannerProfiles::versionsHoldTheSameModel_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("header");
    // The header holds the major version in its top byte and the minor version in the next four
    // bits, so 0x02400000 is 2.4 and 0x04300000 is 4.3. A request for version 5 is expected to
    // give a 4.3 file.
    QTest::newRow("2") << 2 << 0x02400000;
    QTest::newRow("4") << 4 << 0x04300000;
    QTest::newRow("5 as 4") << 5 << 0x04300000;
}

// Builds the same target twice, once as version 4 for reference and once in the row's version. It
// then checks the header and tags of the second file and compares the colours both files give.
void TestQuartzelScannerProfiles::versionsHoldTheSameModel()
{
    QFETCH(int, version);
    const SpectralScan::Scanner scanner;
    const Target target = scanned(it8Spectra(), scanner);
    const QString reference = m_dir.filePath("reference-v4.icc");
    QCOMPARE(build(target, reference, 10, 4).status, KZR_SUCCESS);
    const QString path = m_dir.filePath(QStringLiteral("v%1.icc").arg(version));
    QCOMPARE(build(target, path, 10, version).status, KZR_SUCCESS);

    LcmsProfile profile = openLcms(path);
    QVERIFY(profile);
    // QTEST takes the expected value from the row's "header" column, so that column needs no
    // QFETCH.
    QTEST(int(cmsGetEncodedICCversion(profile.get())), "header");
    QCOMPARE(cmsGetDeviceClass(profile.get()), cmsSigInputClass);
    QCOMPARE(cmsGetColorSpace(profile.get()), cmsSigRgbData);
    QCOMPARE(cmsGetPCS(profile.get()), cmsSigLabData);
    QVERIFY(cmsIsTag(profile.get(), cmsSigAToB0Tag));
    // LittleCMS owns what cmsReadTag returns. The pointer stays valid while the profile is open
    // and must not be freed here.
    auto* white = static_cast<cmsCIEXYZ*>(cmsReadTag(profile.get(), cmsSigMediaWhitePointTag));
    // X 0.9642 and Z 0.8249 are those of D50, the white of the ICC connection space.
    QVERIFY(white && std::fabs(white->X - 0.9642) < 1e-3 && std::fabs(white->Z - 0.8249) < 1e-3);
    auto* meta = static_cast<cmsHANDLE>(cmsReadTag(profile.get(), cmsSigMetaTag));
    QVERIFY(meta);
    // Only the head of the list is examined, so the creator entry has to come first in the
    // dictionary.
    const cmsDICTentry* entry = cmsDictGetEntryList(meta);
    QVERIFY(entry && QString::fromWCharArray(entry->Name) == "CreatorApp" && QString::fromWCharArray(entry->Value) == "Palimor");

    const SpectralScan::InputProfileCheck a(QFile::encodeName(reference).toStdString()), b(QFile::encodeName(path).toStdString());
    // Steps of 7 run from patch 0 to patch 287 and compare 42 patches, the last of them on the
    // grey ramp.
    for (size_t i = 0; i < target.rgb.size(); i += 7)
        QVERIFY(SpectralScan::deltaE2000(a.lab(target.rgb[i]), b.lab(target.rgb[i])) < 0.1);
}

void TestQuartzelScannerProfiles::refusals_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("scanCount");
    QTest::addColumn<bool>("labAsRgb");
    QTest::addColumn<int>("expected");
    QTest::newRow("unknown target code") << 3 << 288 << 288 << false << int(KZR_UNSUPPORTED_INPUT_TARGET_TYPE);
    QTest::newRow("code 12") << 12 << 288 << 288 << false << int(KZR_UNSUPPORTED_INPUT_TARGET_TYPE);
    // The two counts agree here, so the refusal must come from the number of patches being too
    // small for the target code.
    QTest::newRow("23 patches") << 0 << 23 << 23 << false << int(KZR_BAD_PARAMETER);
    QTest::newRow("counts differ") << 10 << 288 << 287 << false << int(KZR_BAD_PARAMETER);
    QTest::newRow("reference not L*a*b*") << 10 << 288 << 288 << true << int(KZR_COLORSPACE_MISMATCH);
}

void TestQuartzelScannerProfiles::refusals()
{
    QFETCH(int, code);
    QFETCH(int, count);
    QFETCH(int, scanCount);
    QFETCH(bool, labAsRgb);
    const SpectralScan::Scanner scanner;
    const Target target = scanned(it8Spectra(), scanner);
    std::vector<Color> owners;
    std::vector<QuvColorRef> references, scans;
    // The arrays always hold 288 handles, whatever the row says. The counts passed to the call
    // decide how much of them is offered, so the row with 23 patches offers the first 23.
    for (int i = 0; i < 288; ++i) {
        const SpectralScan::Vec3& lab = target.lab[size_t(i)];
        // Only the colour space label changes; the numbers remain L*a*b*. The engine therefore has
        // to refuse by the label.
        owners.push_back(color({lab[0], lab[1], lab[2]}, labAsRgb ? kQuvColorSpace_RGB : kQuvColorSpace_Lab));
        references.push_back(owners.back().get());
        const SpectralScan::Vec3& rgb = target.rgb[size_t(i)];
        owners.push_back(color({rgb[0], rgb[1], rgb[2]}, kQuvColorSpace_RGB));
        scans.push_back(owners.back().get());
    }
    Params params(QuvProfileInputParamsCreate(nullptr));
    const QString path = m_dir.filePath("refused.icc");
    KZRStatus status = -1;
    InputProfile profile(QuvProfileScannerCreate(code, references.data(), scans.data(), count, scanCount, params.get(),
                                                 text(path).get(), &status));
    QFETCH(int, expected);
    QCOMPARE(status, KZRStatus(expected));
    QVERIFY(!profile);
    // A refusal must leave no file behind. The rows share this name, so a file left by one row
    // would make the following rows fail too.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(statistic(QuvProfileInputParamsGetInitialDeltaE, params), 0.0);
}

void TestQuartzelScannerProfiles::scanFaultsShowInTheStatistics_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("highlights clipped") << "clipped";
    QTest::newRow("ramp reversed") << "reversed";
    QTest::newRow("wrong reference") << "wrong";
}

// Each fault must push its own statistic over the limit while the other faults leave that
// statistic below it. The clipped scan is made by exposure before scanning; the other two faults
// reorder one list of the finished target.
void TestQuartzelScannerProfiles::scanFaultsShowInTheStatistics()
{
    QFETCH(QString, fault);
    SpectralScan::ScannerSettings settings;
    if (fault == "clipped")
        settings.exposure = 2.6;
    const SpectralScan::Scanner scanner(settings);
    Target target = scanned(it8Spectra(), scanner);
    // Reverses the levels of the grey ramp but not their references, so the lightest reference is
    // paired with the scan of the opposite end.
    if (fault == "reversed")
        std::reverse(target.rgb.end() - 24, target.rgb.end());
    // Shuffles the references of the 264 field patches and spares the ramp, so the bump count
    // stays low. The fixed seed repeats the same order on each run.
    if (fault == "wrong")
        std::shuffle(target.lab.begin(), target.lab.end() - 24, std::mt19937(5));
    const Build result = build(target, m_dir.filePath(fault + ".icc"));
    QVERIFY(result.profile);
    const double clipped = statistic(QuvProfileInputParamsGetHighlightClipPercent, result.params);
    const double bumps = statistic(QuvProfileInputParamsGetNeutralRampBumps, result.params);
    const double initial = statistic(QuvProfileInputParamsGetInitialDeltaE, result.params);
    qInfo("%s: highlights %.1f %%, bumps %.0f, initial %.2f", qPrintable(fault), clipped, bumps, initial);
    // Comparing two booleans tests both directions: the limit must be exceeded with this fault and
    // must not be exceeded with the others.
    QCOMPARE(clipped > 10.0, fault == "clipped");
    QCOMPARE(bumps > 6.0, fault == "reversed");
    // A reversed ramp also spoils the curves; only a wrong reference spoils an intact scan.
    if (fault != "reversed")
        QCOMPARE(initial > 6.0, fault == "wrong");
}

void TestQuartzelScannerProfiles::overexposedLightestPatchStillWritesTheProfile()
{
    Target target = scanned(it8Spectra(), SpectralScan::Scanner());
    target.rgb[264] = {255, 250, 255}; // the ramp's white step
    const QString path = m_dir.filePath("overexposed.icc");
    const Build result = build(target, path);
    // A status other than success does not mean that there is no profile: the call must still
    // return one and write a file LittleCMS can open.
    QCOMPARE(result.status, KZRStatus(79));
    QVERIFY(result.profile);
    QVERIFY(openLcms(path));
}

// Hands over the scans in shuffled order together with the place of each patch. Pairing by list
// position would match colours at random and miss the limit of 1.0 by far, so a good fit shows
// that the places were used.
void TestQuartzelScannerProfiles::genericCreationPairsByRowAndColumn()
{
    const SpectralScan::Scanner scanner;
    const Target target = scanned(it8Spectra(), scanner);
    const int n = int(target.rgb.size());
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    std::vector<Color> owners;
    std::vector<QuvColorRef> references, scans;
    std::vector<int> referencePlaces, scanPlaces;
    for (int i = 0; i < n; ++i) {
        const SpectralScan::Vec3& lab = target.lab[size_t(i)];
        owners.push_back(color({lab[0], lab[1], lab[2]}, kQuvColorSpace_Lab));
        references.push_back(owners.back().get());
        // Places are stored flat as row, then column, two integers per patch. Patch 53 gives 2 and
        // 5.
        referencePlaces.insert(referencePlaces.end(), {i / 24, i % 24});
        const int s = order[size_t(i)];
        const SpectralScan::Vec3& rgb = target.rgb[size_t(s)];
        owners.push_back(color({rgb[0], rgb[1], rgb[2]}, kQuvColorSpace_RGB));
        scans.push_back(owners.back().get());
        // The scan carries the place of the patch it came from, s, and not its position i in the
        // list. This is what lets the engine find its reference.
        scanPlaces.insert(scanPlaces.end(), {s / 24, s % 24});
    }
    Params params(QuvProfileInputParamsCreate(nullptr));
    KZRStatus status = -1;
    InputProfile profile(QuvProfileScannerGenericCreate(references.data(), scans.data(), n, n, referencePlaces.data(),
                                                        scanPlaces.data(), params.get(),
                                                        text(m_dir.filePath("hct.icc")).get(), &status));
    QCOMPARE(status, KZR_SUCCESS);
    const double paired = QuvInputProfileGetAverageDeltaEAll(profile.get(), nullptr);
    qInfo("paired by row and column: mean dE76 %.3f", paired);
    QVERIFY(paired < 1.0);
}

void TestQuartzelScannerProfiles::statisticsOfNoProfile()
{
    KZRStatus status = -1;
    QuvInputProfileGetAverageDeltaEAll(nullptr, &status);
    QCOMPARE(status, KZR_INVALID_HANDLE);
    int in = -1, out = -1;
    QuvInputProfileGetPercentInAndOutGamut(nullptr, &in, &out, &status);
    QCOMPARE(status, KZR_INVALID_HANDLE);
    // Nothing is compared after this call; the test passes if releasing a null handle returns
    // normally.
    QuvInputProfileRelease(nullptr);
}

// The .moc file has to be included after the class, because a class with Q_OBJECT is defined in
// this source file and not in a header.
PALIMOR_TEST_GUILESS_MAIN(TestQuartzelScannerProfiles)
#include "tst_QuartzelScannerProfiles.moc"
