#include "InputProfileCheck.h"
#include "ScannerTestSupport.h"
#include "TestEnvironment.h"

#include <QTemporaryDir>
#include <QtTest>

#include <numeric>

// Scanner profiles of the program's two reference charts, scanned with noise
// by colorimetric scanners with cross-talk and flare, judged by LittleCMS on
// colours the charts do not hold and on shadows darker than their darkest
// patch. The scanner's exact inverse on the same noisy values is the floor no
// profile can beat; a fit that beats it at its own patches follows the noise.
// Also the charts drawn through sRGB, whose saturated patches reach level 0 of
// a channel: the grey axis beyond the darkest and lightest patch.
using namespace ScannerTest;

namespace {

constexpr double holdOutLimit = 0.85;   // mean CIEDE2000 over the seeds
constexpr double shadowLimit = 1.5;     // the same, below the darkest patch
constexpr double lightnessLimit = 1.5;  // of neutral L* 10 and 15, for every seed
constexpr double noiseShare = 0.7;      // least share of the floor the patches keep
constexpr size_t holdOutCount = 400;
constexpr double greyLimit = 1.0;       // CIEDE2000 and L* of every grey level, without noise
constexpr double cubeLimit = 0.3;       // mean CIEDE2000 over the whole RGB cube, without noise
constexpr double cubeP95Limit = 0.75;
constexpr size_t cubeCount = 500;
const unsigned seeds[] = {1, 2, 3};

double mean(const std::vector<double>& values)
{
    return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

QString chartPath(const QString& name)
{
    return QStringLiteral(PALIMOR_SOURCE_DIR "/Resources/text/") + name;
}

// Colours of the kind the charts hold, within their range, that they do not hold.
std::vector<Vec3> holdOutColours(const std::vector<Vec3>& chart, unsigned seed)
{
    std::vector<Vec3> colours;
    for (const SpectralScan::Spectrum& s : SpectralScan::smoothValidationSpectra(6000, 100 + seed)) {
        const Vec3 lab = SpectralScan::labOf(s);
        if (SpectralScan::insideGamutOf(lab, chart))
            colours.push_back(lab);
        if (colours.size() == holdOutCount)
            break;
    }
    return colours;
}

// Neutrals and dark colours of six hues, from L* 4 to just below the darkest patch.
std::vector<Vec3> shadowColours(const std::vector<Vec3>& chart)
{
    double darkest = 100;
    for (const Vec3& lab : chart)
        darkest = std::min(darkest, lab[0]);
    std::vector<Vec3> colours;
    for (double l = 4; l < darkest - 0.5; l += 1.5) {
        colours.push_back({l, 0, 0});
        const double chroma = std::min(8.0, 0.6 * l);
        for (int hue = 0; hue < 360; hue += 60)
            colours.push_back({l, chroma * std::cos(hue * M_PI / 180), chroma * std::sin(hue * M_PI / 180)});
    }
    return colours;
}

struct Scored {
    double profile = 0;
    double floor = 0; // the scanner's exact inverse
};

// Noisy scans in whole levels when random is given, otherwise the exact
// levels: the shadows show how the profile extrapolates, not the noise.
Scored score(const SpectralScan::InputProfileCheck& lcms, const MixScanner& scanner, const std::vector<Vec3>& colours,
             std::mt19937* random)
{
    std::vector<double> profile, floor;
    for (const Vec3& lab : colours) {
        const Vec3 rgb = random ? scanner.scan(lab, *random) : scanner.levels(lab);
        profile.push_back(SpectralScan::deltaE2000(lcms.lab(rgb), lab));
        floor.push_back(SpectralScan::deltaE2000(scanner.inverse(rgb), lab));
    }
    return {mean(profile), mean(floor)};
}

// Noise-free whole levels.
Vec3 wholeLevels(const MixScanner& scanner, const Vec3& lab)
{
    Vec3 rgb = scanner.levels(lab);
    for (double& v : rgb)
        v = std::clamp(std::round(v), 0.0, 255.0);
    return rgb;
}

}

Q_DECLARE_METATYPE(ScannerTest::MixScannerSettings)

namespace {

// A row for each of the two charts with each scanner.
void addChartRows(const std::vector<std::pair<QString, MixScannerSettings>>& scanners)
{
    QTest::addColumn<QString>("chart");
    QTest::addColumn<int>("code");
    QTest::addColumn<MixScannerSettings>("scanner");
    const std::pair<const char*, int> charts[] = {{"swatchel24_spectral.cxf", 0}, {"swatchelSG_spectral.cxf", 1}};
    for (const auto& [chart, code] : charts) {
        const QString patches = code == 0 ? "24 patches" : "140 patches";
        for (const auto& [name, settings] : scanners)
            QTest::newRow(qPrintable(patches + ", " + name)) << chart << code << settings;
    }
}

}

class TestQuartzelScannerAccuracy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void chartProfilesPredictWhatTheChartsDoNotHold_data();
    void chartProfilesPredictWhatTheChartsDoNotHold();
    void greysBeyondThePatchesFollowTheScanner_data();
    void greysBeyondThePatchesFollowTheScanner();

private:
    QTemporaryDir m_dir;
};

void TestQuartzelScannerAccuracy::initTestCase()
{
    QCOMPARE(chartLabs(chartPath("swatchel24_spectral.cxf")).size(), size_t(24));
    QCOMPARE(chartLabs(chartPath("swatchelSG_spectral.cxf")).size(), size_t(140));
}

void TestQuartzelScannerAccuracy::chartProfilesPredictWhatTheChartsDoNotHold_data()
{
    // A power law per channel, and an sRGB-like encoding with its toe.
    MixScannerSettings power;
    power.gamma = {2.3, 2.2, 2.1};
    MixScannerSettings encoded;
    encoded.curve = MixScannerSettings::Curve::Encoded;
    encoded.gamma = {2.4, 2.4, 2.4};
    encoded.crossTalk = 0.12;
    encoded.flare = 0.006;
    encoded.gain = {0.9, 0.96, 0.86};
    addChartRows({{"power curves", power}, {"encoded curves", encoded}});
}

void TestQuartzelScannerAccuracy::chartProfilesPredictWhatTheChartsDoNotHold()
{
    QFETCH(QString, chart);
    QFETCH(int, code);
    QFETCH(MixScannerSettings, scanner);
    const MixScanner device(scanner);
    const std::vector<Vec3> labs = chartLabs(chartPath(chart));
    const std::vector<Vec3> shadows = shadowColours(labs);
    QVERIFY(shadows.size() > 50);
    for (const Vec3& lab : labs)
        QVERIFY(SpectralScan::deltaE2000(device.inverse(device.levels(lab)), lab) < 1e-6);

    std::vector<double> holdOut, shadow, patchFit, patchFloor;
    for (unsigned seed : seeds) {
        std::mt19937 random(seed);
        std::vector<Vec3> rgbs;
        for (const Vec3& lab : labs)
            rgbs.push_back(device.scan(lab, random));
        const QString path = m_dir.filePath(QStringLiteral("chart-%1-%2.icc").arg(code).arg(seed));
        QCOMPARE(buildProfile(code, labs, rgbs, path), KZR_SUCCESS);
        const SpectralScan::InputProfileCheck lcms(QFile::encodeName(path).toStdString());
        QVERIFY(lcms.isValid());

        std::vector<double> patches, floor;
        for (size_t i = 0; i < labs.size(); ++i) {
            patches.push_back(SpectralScan::deltaE2000(lcms.lab(rgbs[i]), labs[i]));
            floor.push_back(SpectralScan::deltaE2000(device.inverse(rgbs[i]), labs[i]));
        }
        const std::vector<Vec3> colours = holdOutColours(labs, seed);
        QCOMPARE(colours.size(), holdOutCount);
        const Scored unseen = score(lcms, device, colours, &random);
        const Scored dark = score(lcms, device, shadows, nullptr);
        const double l10 = lcms.lab(device.levels({10, 0, 0}))[0], l15 = lcms.lab(device.levels({15, 0, 0}))[0];
        qInfo("seed %u: hold-out %.3f (floor %.3f), patches %.3f (floor %.3f), shadows %.3f, L* 10 -> %.1f, "
              "L* 15 -> %.1f",
              seed, unseen.profile, unseen.floor, mean(patches), mean(floor), dark.profile, l10, l15);
        QVERIFY2(std::fabs(l10 - 10) <= lightnessLimit && std::fabs(l15 - 15) <= lightnessLimit,
                 qPrintable(QStringLiteral("L* 10 and 15 come out at %1 and %2").arg(l10).arg(l15)));
        holdOut.push_back(unseen.profile);
        shadow.push_back(dark.profile);
        patchFit.push_back(mean(patches));
        patchFloor.push_back(mean(floor));
    }
    qInfo("mean over the seeds: hold-out %.3f, shadows %.3f, patches %.3f of a floor of %.3f", mean(holdOut),
          mean(shadow), mean(patchFit), mean(patchFloor));
    QVERIFY(mean(holdOut) <= holdOutLimit);
    QVERIFY(mean(shadow) <= shadowLimit);
    QVERIFY(mean(patchFit) >= noiseShare * mean(patchFloor));
}

void TestQuartzelScannerAccuracy::greysBeyondThePatchesFollowTheScanner_data()
{
    // sRGB's primaries and encoding, and its primaries with a plain power law:
    // no cross-talk, no flare, white at level 255.
    MixScannerSettings srgb;
    srgb.primaries = MixScannerSettings::Primaries::Srgb;
    srgb.curve = MixScannerSettings::Curve::Encoded;
    srgb.gamma = {2.4, 2.4, 2.4};
    srgb.crossTalk = 0;
    srgb.flare = 0;
    srgb.gain = {1, 1, 1};
    MixScannerSettings power = srgb;
    power.curve = MixScannerSettings::Curve::Power;
    power.gamma = {2.2, 2.2, 2.2};
    addChartRows({{"sRGB", srgb}, {"sRGB primaries, gamma 2.2", power}});
}

void TestQuartzelScannerAccuracy::greysBeyondThePatchesFollowTheScanner()
{
    QFETCH(QString, chart);
    QFETCH(int, code);
    QFETCH(MixScannerSettings, scanner);
    const MixScanner device(scanner);
    const std::vector<Vec3> labs = chartLabs(chartPath(chart));
    std::vector<Vec3> rgbs;
    for (const Vec3& lab : labs)
        rgbs.push_back(wholeLevels(device, lab));
    // The chart's most saturated patches lie outside the scanner's gamut.
    QVERIFY(std::any_of(rgbs.begin(), rgbs.end(),
                        [](const Vec3& rgb) { return *std::min_element(rgb.begin(), rgb.end()) == 0; }));
    const QString path = m_dir.filePath(QStringLiteral("%1.icc").arg(QTest::currentDataTag()));
    QCOMPARE(buildProfile(code, labs, rgbs, path), KZR_SUCCESS);
    const SpectralScan::InputProfileCheck lcms(QFile::encodeName(path).toStdString());
    QVERIFY(lcms.isValid());

    // Every grey level, from the scanner's black through the patches to its white.
    double worstDeltaE = 0, worstLightness = 0, previous = -1;
    int worstLevel = 0;
    for (int level = 0; level <= 255; ++level) {
        const Vec3 rgb{double(level), double(level), double(level)};
        const Vec3 lab = lcms.lab(rgb), truth = device.inverse(rgb);
        const double deltaE = SpectralScan::deltaE2000(lab, truth), lightness = std::fabs(lab[0] - truth[0]);
        if (deltaE > worstDeltaE)
            worstDeltaE = deltaE, worstLevel = level;
        worstLightness = std::max(worstLightness, lightness);
        QVERIFY2(lab[0] >= previous - 1e-3, qPrintable(QStringLiteral("L* falls at level %1").arg(level)));
        previous = lab[0];
    }
    // Colours throughout the cube: without flare each level is a colour the scanner sees.
    std::mt19937 random(9);
    std::uniform_int_distribution<int> anyLevel(0, 255);
    std::vector<double> cube;
    for (size_t i = 0; i < cubeCount; ++i) {
        const Vec3 rgb{double(anyLevel(random)), double(anyLevel(random)), double(anyLevel(random))};
        cube.push_back(SpectralScan::deltaE2000(lcms.lab(rgb), device.inverse(rgb)));
    }
    const double cubeP95 = SpectralScan::percentile(cube, 0.95);
    qInfo("greys: largest dE00 %.2f (level %d), largest L* error %.2f; %zu colours of the cube: mean %.2f, p95 %.2f",
          worstDeltaE, worstLevel, worstLightness, cubeCount, mean(cube), cubeP95);
    QVERIFY(worstDeltaE <= greyLimit);
    QVERIFY(worstLightness <= greyLimit);
    QVERIFY(mean(cube) <= cubeLimit);
    QVERIFY(cubeP95 <= cubeP95Limit);
}

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelScannerAccuracy)
#include "tst_QuartzelScannerAccuracy.moc"
