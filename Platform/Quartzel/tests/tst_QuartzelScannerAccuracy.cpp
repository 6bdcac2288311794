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
using namespace ScannerTest;

namespace {

constexpr double holdOutLimit = 0.85;   // mean CIEDE2000 over the seeds
constexpr double shadowLimit = 1.5;     // the same, below the darkest patch
constexpr double lightnessLimit = 1.5;  // of neutral L* 10 and 15, for every seed
constexpr double noiseShare = 0.7;      // least share of the floor the patches keep
constexpr size_t holdOutCount = 400;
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

}

Q_DECLARE_METATYPE(ScannerTest::MixScannerSettings)

class TestQuartzelScannerAccuracy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void chartProfilesPredictWhatTheChartsDoNotHold_data();
    void chartProfilesPredictWhatTheChartsDoNotHold();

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
    QTest::addColumn<QString>("chart");
    QTest::addColumn<int>("code");
    QTest::addColumn<MixScannerSettings>("scanner");
    // A power law per channel, and an sRGB-like encoding with its toe.
    MixScannerSettings power;
    power.gamma = {2.3, 2.2, 2.1};
    MixScannerSettings encoded;
    encoded.curve = MixScannerSettings::Curve::Encoded;
    encoded.gamma = {2.4, 2.4, 2.4};
    encoded.crossTalk = 0.12;
    encoded.flare = 0.006;
    encoded.gain = {0.9, 0.96, 0.86};
    const std::pair<const char*, int> charts[] = {{"swatchel24_spectral.cxf", 0}, {"swatchelSG_spectral.cxf", 1}};
    for (const auto& [chart, code] : charts) {
        const QString patches = code == 0 ? "24 patches" : "140 patches";
        QTest::newRow(qPrintable(patches + ", power curves")) << chart << code << power;
        QTest::newRow(qPrintable(patches + ", encoded curves")) << chart << code << encoded;
    }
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

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelScannerAccuracy)
#include "tst_QuartzelScannerAccuracy.moc"
