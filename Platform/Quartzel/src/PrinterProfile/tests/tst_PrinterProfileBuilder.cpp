/*
 * Builds printer profiles from charts of a synthetic printer and checks them against that printer,
 * whose true colour can be computed for the device values tested. The usual path is chart and
 * parameters into build(), a status back, then a ProfileProbe that converts colours through the
 * written file. initTestCase builds one CMYK profile and its report, which several tests share;
 * the others write their own files into the same temporary folder. Refused, doubtful and cancelled
 * builds are checked by their status and by what they leave on disk.
 */
#include "PrinterProfileBuilder.h"
#include "ProfileProbe.h"
#include "SyntheticPrinter.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <map>
#include <memory>
#include <chrono>
#include <cmath>
#include <mutex>
#include <random>
#include <thread>

using namespace Quartzel::PrinterProfile;
using SyntheticPrinter::Lab;

// Lets a QTest data column hold a whole chart, as the tests of bad and doubtful data need.
Q_DECLARE_METATYPE(std::vector<Patch>)

namespace {

// Tolerances (CIEDE2000) within which a profile built from the synthetic
// printer's chart must reproduce that printer.
constexpr double recoveryMean = 0.6;
constexpr double recoveryMax = 3.0;
constexpr double roundTripMean = 0.5;
constexpr double neutralTolerance = 1.0; // |a*|, |b*| of greys after a round trip
constexpr double deepShadowMean = 0.23; // below L* 10, on a printer with a deep black

const std::vector<double> gridLevels = {0, 0.1, 0.25, 0.45, 0.7, 1};

// The fourth argument is the measuring noise, 0 here, so errors found later come from the fit and
// the tables alone; smoothingFollowsThePrinterNotTheNoise asks for the same chart with noise.
std::vector<Patch> cmykChart()
{
    return SyntheticPrinter::chart(DeviceSpace::Cmyk, gridLevels, 200, 0.0, 11);
}

std::vector<Patch> rgbChart()
{
    return SyntheticPrinter::chart(DeviceSpace::Rgb, {0, 0.15, 0.35, 0.6, 0.8, 1}, 120, 0.0, 5);
}

// Common starting point of the CMYK tests, which change fields on their own copy. The limit of 300
// matches the total passed to recoveryErrors and roundTripErrors for the shared profile. The
// device-to-Lab table is large because recovery is measured through it, while the Lab-to-device
// table stays small.
BuildParameters cmykParameters()
{
    BuildParameters parameters;
    parameters.space = DeviceSpace::Cmyk;
    parameters.totalInkLimit = 300;
    parameters.aToBSize = TableSize::Large;
    parameters.bToASize = TableSize::Small;
    return parameters;
}

// Records what a build reports; can stop it once progress passes a value.
class RecordingMonitor : public BuildMonitor {
public:
    // Progress ends at 100, so the default of 101 never stops a build, while 0 stops it at the
    // first report.
    explicit RecordingMonitor(int stopAt = 101) : m_stopAt(stopAt) {}
    void setProgress(int percent) override
    {
        // The lock allows reports from more than one thread; m_stop is atomic so that
        // cancelRequested can be polled without taking it.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_values.push_back(percent);
        // Only the first crossing sets the time. A report that still arrives after the request
        // would otherwise move m_stoppedAt and make the measured latency too short.
        if (percent >= m_stopAt && !m_stop) {
            m_stop = true;
            m_stoppedAt = std::chrono::steady_clock::now();
        }
    }
    bool cancelRequested() const override { return m_stop; }
    std::vector<int> values() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_values;
    }
    // Reads without the lock, so call it after the build has returned. If no stop was asked for,
    // it is still the clock's epoch.
    std::chrono::steady_clock::time_point stoppedAt() const { return m_stoppedAt; }

private:
    const int m_stopAt;
    std::atomic<bool> m_stop{false};
    std::chrono::steady_clock::time_point m_stoppedAt;
    mutable std::mutex m_mutex;
    std::vector<int> m_values;
};

double meanOf(const std::vector<double>& values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    // An empty list gives 0, which passes an upper bound; a test that filters its colours
    // therefore has to check their number first, as deepShadowsBetweenCoarsePatches does.
    return values.empty() ? 0 : sum / double(values.size());
}

double maxOf(const std::vector<double>& values)
{
    // Starting from 0 suits colour differences, which are never negative.
    double largest = 0;
    for (double v : values)
        largest = std::max(largest, v);
    return largest;
}

// A caller's tag, written byte for byte.
constexpr uint32_t privateTagSignature = 0x74737431; // 'tst1'
// Bytes in the layout of an ICC tag: a four-letter type, four zero bytes, then the content. The
// zeros and the non-ASCII letter show whether the builder passes the data through untouched or
// treats it as a C string.
std::vector<uint8_t> privateTagData()
{
    static const char text[] = "utf8\0\0\0\0<cc:CxF xmlns:cc=\"x\">Grün</cc:CxF>";
    // sizeof counts the whole array, inner zeros included; strlen would stop after the four
    // letters of the type.
    return std::vector<uint8_t>(text, text + sizeof text); // with the closing NUL
}

std::vector<uint8_t> rawTag(cmsHPROFILE profile, cmsTagSignature tag)
{
    // A call without a buffer only returns the size, which is 0 for an absent tag; the result is
    // then an empty vector.
    const cmsUInt32Number size = cmsReadRawTag(profile, tag, nullptr, 0);
    std::vector<uint8_t> bytes(size);
    if (size)
        cmsReadRawTag(profile, tag, bytes.data(), size);
    return bytes;
}

}

class PrinterProfileBuilderTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    // Path and report of the shared CMYK profile. initTestCase sets them once and the tests only
    // read them; a test that rebuilt this file would change the results of those after it.
    QString m_cmykProfile;
    BuildReport m_cmykReport;

    QString pathOf(const QString& name) const { return m_folder.filePath(name); }

    // Returns the status as an int, because QCOMPARE wants both sides of one type and the data
    // columns hold ints.
    int build(const std::vector<Patch>& patches, const BuildParameters& parameters, const QString& path,
        BuildMonitor* monitor = nullptr, BuildReport* report = nullptr)
    {
        return buildPrinterProfile(patches, parameters, path.toStdString(), monitor, report);
    }

    // Errors (CIEDE2000) of the profile's absolute colorimetric device-to-Lab
    // table against the synthetic printer at random device values.
    std::vector<double> recoveryErrors(const ProfileProbe& probe, DeviceSpace space, double totalLimit)
    {
        std::vector<double> errors;
        // The absolute intent keeps the paper's colour in the result, as colourOf does; the
        // relative one would map the paper to L* 100 and add that shift to the errors.
        for (const std::vector<double>& device : SyntheticPrinter::randomDevices(space, 800, totalLimit, 99))
            errors.push_back(deltaE2000(probe.toLab(device, INTENT_ABSOLUTE_COLORIMETRIC), SyntheticPrinter::colourOf(space, device)));
        return errors;
    }

    // Sends device values to Lab, back to device and to Lab again. Starting from device values
    // keeps the colours printable, so clipping at the edge of the gamut hardly enters, and
    // comparing Lab instead of inks leaves the profile free to pick another mix for the same
    // colour.
    std::vector<double> roundTripErrors(const ProfileProbe& probe, DeviceSpace space, double totalLimit)
    {
        std::vector<double> errors;
        for (const std::vector<double>& device : SyntheticPrinter::randomDevices(space, 800, totalLimit, 7)) {
            const Lab lab = probe.toLab(device, INTENT_RELATIVE_COLORIMETRIC);
            const Lab back = probe.toLab(probe.toDevice(lab, INTENT_RELATIVE_COLORIMETRIC), INTENT_RELATIVE_COLORIMETRIC);
            errors.push_back(deltaE2000(lab, back));
        }
        return errors;
    }

    // The profile's gamut tag at a colour (0 in gamut, -1 without the tag).
    static double gamutTagOf(const ProfileProbe& probe, const Lab& lab)
    {
        // The pipeline belongs to the profile, which frees it on closing; it must not be freed
        // here.
        auto* gamut = static_cast<cmsPipeline*>(cmsReadTag(probe.profile(), cmsSigGamutTag));
        // The pipeline takes Lab encoded from 0 to 1, and 16-bit tables of version 2 encode it
        // differently from version 4. L* 50 becomes 50 * 652.80 / 65535 = 0.498 in the former and
        // 0.5 in the latter; a* 0 becomes 32768 / 65535 or 128 / 255.
        const bool legacy = cmsGetEncodedICCversion(probe.profile()) < 0x04000000;
        const float encoded[3] = {float(lab[0] * (legacy ? 652.80 / 65535 : 0.01)),
            float((lab[1] + 128) * (legacy ? 256.0 / 65535 : 1 / 255.0)),
            float((lab[2] + 128) * (legacy ? 256.0 / 65535 : 1 / 255.0))};
        // Without a tag this stays at -1, below the least bound that
        // darkNeutralsClipToTheDarkestNeutral can compute (-0.05), so a missing tag fails there.
        float value = -1;
        if (gamut)
            cmsPipelineEvalFloat(encoded, &value, gamut);
        return value;
    }

    // Runs greys up the lightness axis in steps of 2 and returns the largest |a*| or |b*| that
    // comes back; a shift in lightness does not count. The start has to lie above the printer's
    // black, because a darker grey cannot be printed and would show the clipping instead of a
    // cast.
    double largestNeutralCast(const ProfileProbe& probe, double darkest)
    {
        double cast = 0;
        for (double l = darkest; l <= 100; l += 2) {
            const Lab back = probe.toLab(probe.toDevice({l, 0, 0}, INTENT_RELATIVE_COLORIMETRIC), INTENT_RELATIVE_COLORIMETRIC);
            cast = std::max({cast, std::fabs(back[1]), std::fabs(back[2])});
        }
        return cast;
    }

private slots:
    // QtTest runs this before the tests and skips them if it fails. The description, metadata and
    // private tag given here are read back in profileCarriesItsTagsAndTexts, so both places have
    // to change together.
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_cmykProfile = pathOf("synthetic-cmyk.icc");
        BuildParameters parameters = cmykParameters();
        parameters.description = "Synthetic press – test";
        parameters.copyright = "Public domain";
        parameters.metadata = {{"CreatorApp", "Palimor"}, {"CreatorType", "Printer"}};
        parameters.extraTags = {{privateTagSignature, privateTagData()}};
        QCOMPARE(build(cmykChart(), parameters, m_cmykProfile, nullptr, &m_cmykReport), int(StatusSuccess));
    }

    void recoversTheSyntheticPrinter()
    {
        ProfileProbe probe(m_cmykProfile.toStdString());
        QVERIFY(probe.isOpen());
        const std::vector<double> errors = recoveryErrors(probe, DeviceSpace::Cmyk, 300);
        qInfo("CMYK recovery: mean %.3f, max %.3f", meanOf(errors), maxOf(errors));
        QVERIFY(meanOf(errors) <= recoveryMean);
        QVERIFY(maxOf(errors) <= recoveryMax);
        // The report's figure measures the fit to the patches and is held to half of recoveryMean;
        // the errors above also contain what happens between patches and between table nodes.
        QVERIFY(m_cmykReport.meanFitError < 0.3);
    }

    // A printer whose black goes down to L* 5, on a chart of four levels per
    // ink (as IT8.7/4 has): the shadows below L* 10, which bend sharply with
    // ink there, are still reproduced between the patches.
    void deepShadowsBetweenCoarsePatches()
    {
        // The same surface value goes into the chart and into colourOf below; with different ones
        // the profile would be judged against another printer.
        constexpr double deepSurface = 0.0001;
        const std::vector<Patch> patches
            = SyntheticPrinter::chart(DeviceSpace::Cmyk, {0, 0.4, 0.7, 1}, 100, 0.0, 11, deepSurface);
        BuildParameters parameters = cmykParameters();
        parameters.totalInkLimit = 400;
        parameters.aToBSize = TableSize::Medium;
        const QString path = pathOf("deep-shadows.icc");
        QCOMPARE(build(patches, parameters, path), int(StatusSuccess));
        ProfileProbe probe(path.toStdString());
        QVERIFY(probe.isOpen());
        std::vector<double> errors;
        // Few random mixes are this dark, hence 4000 draws, of which only those with a true L*
        // under 10 count.
        for (const std::vector<double>& device : SyntheticPrinter::randomDevices(DeviceSpace::Cmyk, 4000, 0, 99)) {
            const Lab truth = SyntheticPrinter::colourOf(DeviceSpace::Cmyk, device, deepSurface);
            if (truth[0] < 10)
                errors.push_back(deltaE2000(probe.toLab(device, INTENT_ABSOLUTE_COLORIMETRIC), truth));
        }
        // Guards the mean below, which would be 0 and pass if no colour were dark enough.
        QVERIFY(errors.size() > 50);
        qInfo("Shadows below L* 10: %zu colours, mean %.3f, max %.3f", errors.size(), meanOf(errors), maxOf(errors));
        QVERIFY2(meanOf(errors) <= deepShadowMean, qPrintable(QString::number(meanOf(errors))));
    }

    void roundTripKeepsColoursAndGreys()
    {
        ProfileProbe probe(m_cmykProfile.toStdString());
        const std::vector<double> errors = roundTripErrors(probe, DeviceSpace::Cmyk, 300);
        qInfo("CMYK round trip: mean %.3f, max %.3f", meanOf(errors), maxOf(errors));
        QVERIFY(meanOf(errors) <= roundTripMean);
        // A heavy four-ink overprint gives the black in relative terms. The greys start 3 L* above
        // it, since darker ones cannot come back as themselves.
        const Lab black = probe.toLab({75, 65, 65, 100}, INTENT_RELATIVE_COLORIMETRIC);
        QVERIFY(largestNeutralCast(probe, black[0] + 3) <= neutralTolerance);
    }

    // Neutrals darker than the printer's black come out of the colorimetric
    // table as its darkest neutral, not as the tinted darker colours it also
    // makes (its deepest overprints lean to a hue), and the greys just above
    // the black as themselves; within ink limits and on RGB printers too.
    void darkNeutralsClipToTheDarkestNeutral_data()
    {
        QTest::addColumn<int>("space");
        QTest::addColumn<double>("totalInk");
        QTest::addColumn<double>("blackInk");
        QTest::addColumn<double>("surface");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("maximumBlack");
        QTest::addColumn<int>("tables");
        // The enums travel through the data columns as int and are cast back in the test.
        const int cmyk = int(DeviceSpace::Cmyk);
        const int medium = int(TableSize::Medium);
        QTest::newRow("CMYK within 300") << cmyk << 300.0 << 100.0 << SyntheticPrinter::defaultSurface << 4 << false
                                         << medium;
        QTest::newRow("deep black") << cmyk << 400.0 << 100.0 << 0.0001 << 4 << false << medium;
        QTest::newRow("deep black, maximum black") << cmyk << 400.0 << 100.0 << 0.0001 << 4 << true << medium;
        // The black within the first lightness step of the tables.
        QTest::newRow("deep black, small tables") << cmyk << 400.0 << 100.0 << 0.0001 << 4 << false
                                                  << int(TableSize::Small);
        QTest::newRow("deep black within 260, black 90, version 2") << cmyk << 260.0 << 90.0 << 0.0001 << 2 << false
                                                                    << medium;
        // RGB has no ink sum, so the totalInk of 0 goes unused: the test sets the parameter to 300
        // for this row and leaves the sum out of its search for a darker neutral.
        QTest::newRow("RGB") << int(DeviceSpace::Rgb) << 0.0 << 100.0 << 0.0005 << 2 << false << medium;
    }

    void darkNeutralsClipToTheDarkestNeutral()
    {
        QFETCH(int, space);
        QFETCH(double, totalInk);
        QFETCH(double, blackInk);
        QFETCH(double, surface);
        QFETCH(int, version);
        QFETCH(bool, maximumBlack);
        QFETCH(int, tables);
        const DeviceSpace printer = DeviceSpace(space);
        const bool rgb = printer == DeviceSpace::Rgb;
        BuildParameters parameters = cmykParameters();
        parameters.space = printer;
        parameters.totalInkLimit = rgb ? 300 : totalInk;
        parameters.blackInkLimit = blackInk;
        parameters.profileVersion = version;
        parameters.black.useMaximumBlack = maximumBlack;
        parameters.aToBSize = TableSize::Medium;
        parameters.bToASize = TableSize(tables);
        const std::vector<double> levels = rgb ? std::vector<double>{0, 0.15, 0.35, 0.6, 0.8, 1}
                                               : std::vector<double>{0, 0.4, 0.7, 1};
        // The row's name in the file name keeps the profiles of the rows apart.
        const QString path = pathOf(QStringLiteral("dark-%1.icc").arg(QTest::currentDataTag()));
        QCOMPARE(build(SyntheticPrinter::chart(printer, levels, 150, 0.0, 11, surface), parameters, path), int(StatusSuccess));
        ProfileProbe probe(path.toStdString());
        QVERIFY(probe.isOpen());

        // What the printer makes of device values, relative to its paper.
        const std::vector<double> paper(rgb ? 3 : 4, rgb ? 255.0 : 0.0);
        cmsCIEXYZ paperXyz;
        const Lab paperLab = SyntheticPrinter::colourOf(printer, paper, surface);
        const cmsCIELab paperCie = {paperLab[0], paperLab[1], paperLab[2]};
        cmsLab2XYZ(nullptr, &paperXyz, &paperCie);
        // Judges device values by the printer model instead of the profile's own device-to-Lab
        // table, so an error common to both directions of the profile cannot hide itself.
        const auto printed = [&](const std::vector<double>& device) {
            const Lab lab = SyntheticPrinter::colourOf(printer, device, surface);
            const cmsCIELab absolute = {lab[0], lab[1], lab[2]};
            cmsCIEXYZ xyz;
            cmsLab2XYZ(nullptr, &xyz, &absolute);
            // Media-relative scaling: the paper's XYZ becomes the D50 white, so bare paper gives
            // L* 100, a* 0, b* 0. Y needs no D50 factor because the white's Y is 1.
            xyz = {xyz.X * cmsD50_XYZ()->X / paperXyz.X, xyz.Y / paperXyz.Y, xyz.Z * cmsD50_XYZ()->Z / paperXyz.Z};
            cmsCIELab relative;
            cmsXYZ2Lab(nullptr, &relative, &xyz);
            return Lab{relative.L, relative.a, relative.b};
        };
        const auto show = [](const Lab& lab) {
            return QString("%1 %2 %3").arg(lab[0], 0, 'f', 2).arg(lab[1], 0, 'f', 2).arg(lab[2], 0, 'f', 2);
        };

        // L* 0 is darker than the printer can reach, so these are the inks the profile clips to.
        // The rest of the test takes their printed colour as the black.
        const std::vector<double> blackDevice = probe.toDevice({0, 0, 0}, INTENT_RELATIVE_COLORIMETRIC);
        const Lab black = printed(blackDevice);
        QVERIFY2(std::fabs(black[1]) <= 0.5 && std::fabs(black[2]) <= 0.5, qPrintable("black " + show(black)));
        // No neutral near the black's inks, within the limits, is darker.
        const int n = rgb ? 3 : 4;
        const double range = rgb ? 255 : 100;
        Lab darkest = black;
        // Tries the neighbourhood of the black. The index is read as three digits in base 21, and
        // a digit minus 10 is the offset of one channel: i = 0 gives -10 three times, i = 4630 (10
        // + 10 * 21 + 10 * 441) gives no offset. For CMYK the 9261 combinations run three times,
        // with black ink 5 lower, unchanged and 5 higher.
        for (int i = 0; i < 21 * 21 * 21 * (rgb ? 1 : 3); ++i) {
            std::vector<double> device = blackDevice;
            // Clamping keeps the values within what the device accepts; near an end several
            // offsets then give the same mix, which does not change the minimum found.
            for (int c = 0; c < 3; ++c)
                device[size_t(c)] = std::clamp(device[size_t(c)] + (i / int(std::pow(21, c)) % 21 - 10), 0.0, range);
            if (!rgb)
                device[3] = std::clamp(blackDevice[3] + 5 * (i / (21 * 21 * 21) - 1), 0.0, blackInk);
            double sum = 0;
            for (int c = 0; c < n; ++c)
                sum += device[size_t(c)];
            const Lab lab = printed(device);
            // A candidate counts as neutral up to a chroma of 0.3 and has to keep the row's total
            // limit; the clamp has already held black to its own limit. Without these conditions a
            // tinted or overinked mix would pass for a darker neutral.
            if ((rgb || sum <= totalInk) && std::hypot(lab[1], lab[2]) <= 0.3 && lab[0] < darkest[0])
                darkest = lab;
        }
        // With a black at L* 5, a neutral found at 4.8 is tolerated and one at 4.6 fails.
        QVERIFY2(darkest[0] > black[0] - 0.3, qPrintable(QString("black %1, darker neutral %2").arg(show(black), show(darkest))));
        // Failures are collected rather than checked one at a time, so a bad row reports its whole
        // range of wrong lightnesses at once.
        QStringList failures;
        // Below the black a neutral has to give the black itself, within 0.5; from there up it has
        // to give its own colour, within 1.0. With a black at L* 5 the sweep runs from 0 to 13 and
        // the expectation switches at 5.
        for (double l = 0; l <= black[0] + 8; l += 0.5) {
            const Lab wanted = l < black[0] ? black : Lab{l, 0, 0};
            const Lab got = printed(probe.toDevice({l, 0, 0}, INTENT_RELATIVE_COLORIMETRIC));
            const double error = deltaE2000(got, wanted);
            if (error > (l < black[0] ? 0.5 : 1.0))
                failures << QString("L* %1: %2 (dE00 %3)").arg(l).arg(show(got)).arg(error, 0, 'f', 2);
        }
        // The gamut tag tells black itself by how far it lies from the black
        // (full at 5 units).
        const double tagged = gamutTagOf(probe, {0, 0, 0});
        // A black at L* 5 asks for a tag value of at least 1 - 0.05 = 0.95, one at L* 3 for 0.45,
        // and one at L* 1 or below for little more than the tag's presence.
        if (tagged < std::clamp((black[0] - 1) / 4, 0.0, 1.0) - 0.05)
            failures << QString("gamut tag at L* 0: %1").arg(tagged);
        qInfo("black %s", qPrintable(show(black)));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("; ")));
    }

    void profileCarriesItsTagsAndTexts()
    {
        ProfileProbe probe(m_cmykProfile.toStdString());
        cmsHPROFILE profile = probe.profile();
        QCOMPARE(cmsGetDeviceClass(profile), cmsSigOutputClass);
        QCOMPARE(cmsGetColorSpace(profile), cmsSigCmykData);
        QCOMPARE(cmsGetPCS(profile), cmsSigLabData);
        // Version 4.3 with one digit per hex place. The build did not set profileVersion, so this
        // also pins down the default.
        QCOMPARE(cmsGetEncodedICCversion(profile), 0x04300000u);
        for (cmsTagSignature tag : {cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag, cmsSigBToA0Tag, cmsSigBToA1Tag,
                 cmsSigBToA2Tag, cmsSigGamutTag, cmsSigColorantTableTag, cmsSigMediaWhitePointTag, cmsSigMetaTag,
                 cmsSigProfileDescriptionTag, cmsSigCopyrightTag})
            QVERIFY2(cmsIsTag(profile, tag), qPrintable(QString::number(uint(tag), 16)));

        // Media white = the paper as measured.
        const auto* white = static_cast<cmsCIEXYZ*>(cmsReadTag(profile, cmsSigMediaWhitePointTag));
        cmsCIEXYZ paper;
        // The tag stores XYZ while the printer gives Lab, so the paper is converted first; the
        // null white point in the call below selects D50.
        const Lab paperLab = SyntheticPrinter::colourOf(DeviceSpace::Cmyk, {0, 0, 0, 0});
        const cmsCIELab paperCms = {paperLab[0], paperLab[1], paperLab[2]};
        cmsLab2XYZ(nullptr, &paper, &paperCms);
        QVERIFY(std::fabs(white->X - paper.X) < 1e-3 && std::fabs(white->Y - paper.Y) < 1e-3 && std::fabs(white->Z - paper.Z) < 1e-3);

        wchar_t text[128];
        // The description holds an en dash, so this also checks that text outside ASCII survives
        // the way into the profile and back.
        cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", text, 128);
        QCOMPARE(QString::fromWCharArray(text), QStringLiteral("Synthetic press – test"));

        auto* meta = cmsReadTag(profile, cmsSigMetaTag);
        QStringList entries;
        for (const cmsDICTentry* e = cmsDictGetEntryList(meta); e; e = cmsDictNextEntry(e))
            entries << QString::fromWCharArray(e->Name) + "=" + QString::fromWCharArray(e->Value);
        // Sorted so that the comparison does not depend on the order in which the dictionary lists
        // its entries.
        entries.sort();
        QCOMPARE(entries, QStringList({"CreatorApp=Palimor", "CreatorType=Printer"}));

        // The table follows the channel order, so index 0 has to be the first ink; another order
        // would mislabel the channels for programs that show these names.
        auto* colorants = static_cast<cmsNAMEDCOLORLIST*>(cmsReadTag(profile, cmsSigColorantTableTag));
        QCOMPARE(cmsNamedColorCount(colorants), 4u);
        char name[cmsMAX_PATH];
        cmsNamedColorInfo(colorants, 0, name, nullptr, nullptr, nullptr, nullptr);
        QCOMPARE(QString(name), QStringLiteral("Cyan"));

        // Compared as raw bytes, because LittleCMS has no decoder for a private signature.
        QVERIFY(rawTag(profile, cmsTagSignature(privateTagSignature)) == privateTagData());
    }

    // The gamut tag tells in from out; the perceptual tables put the
    // printer's black on the version 4 reference medium's black.
    void gamutAndPerceptualTables()
    {
        ProfileProbe probe(m_cmykProfile.toStdString());
        // Has to come first: gamutTagOf returns -1 without the tag, which would pass as in gamut
        // in the check of the inside colour.
        QVERIFY(cmsReadTag(probe.profile(), cmsSigGamutTag));
        auto outOfGamut = [&](const Lab& lab) { return float(gamutTagOf(probe, lab)); };
        // A light mix sent through the profile's own table is printable by construction, so its
        // Lab has to count as in gamut.
        const Lab inside = probe.toLab({30, 20, 10, 5}, INTENT_RELATIVE_COLORIMETRIC);
        QVERIFY2(outOfGamut(inside) < 0.05f, qPrintable(QString::number(outOfGamut(inside))));
        // Far lighter than any colourful ink, and a yellow darker than the black.
        QVERIFY(outOfGamut({98, -70, 0}) > 0.9f);
        QVERIFY(outOfGamut({97, 0, -70}) > 0.9f);
        QVERIFY(outOfGamut({8, 0, 90}) > 0.9f);

        // The inks that the colorimetric table gives for L* 0 serve as the printer's black and go
        // through the perceptual table from here.
        const std::vector<double> darkest = probe.toDevice({0, 0, 0}, INTENT_RELATIVE_COLORIMETRIC);
        auto* perceptual = static_cast<cmsPipeline*>(cmsReadTag(probe.profile(), cmsSigAToB0Tag));
        float device[4], lab[3];
        // toDevice gives percent, while the pipeline takes 0 to 1. Its Lab output is encoded as
        // well: in this version 4 profile 0.0314 in lab[0] is L* 3.14.
        for (int c = 0; c < 4; ++c)
            device[c] = float(darkest[size_t(c)] / 100);
        cmsPipelineEvalFloat(device, lab, perceptual);
        QVERIFY2(std::fabs(lab[0] * 100 - 3.14) < 0.5, qPrintable(QString::number(lab[0] * 100)));
    }

    void inkLimitsHoldInEveryTable()
    {
        // Tight limits together with strong black generation push the tables against both bounds,
        // so a limit that is not applied shows up.
        BuildParameters parameters = cmykParameters();
        parameters.totalInkLimit = 260;
        parameters.blackInkLimit = 85;
        parameters.profileVersion = 2;
        parameters.black.strength = 7;
        const QString path = pathOf("limited.icc");
        QCOMPARE(build(cmykChart(), parameters, path), int(StatusSuccess));
        ProfileProbe probe(path.toStdString());
        QVERIFY(probe.isOpen());
        QCOMPARE(cmsGetEncodedICCversion(probe.profile()), 0x02400000u);
        double largestTotal = 0, largestBlack = 0;
        // Samples three intents on a grid of 33 steps per axis over the whole encodable Lab range:
        // i = 32 is L* 100, j = 0 is a* -128 and j = 32 is a* 127. That makes 35937 colours per
        // intent, many far outside the gamut, where clipping has to keep the limits as well.
        for (int intent = 0; intent <= 2; ++intent)
            for (int i = 0; i < 33; ++i)
                for (int j = 0; j < 33; ++j)
                    for (int k = 0; k < 33; ++k) {
                        const std::vector<double> d = probe.toDevice({100.0 * i / 32, -128 + 255.0 * j / 32, -128 + 255.0 * k / 32}, intent);
                        largestTotal = std::max(largestTotal, d[0] + d[1] + d[2] + d[3]);
                        largestBlack = std::max(largestBlack, d[3]);
                    }
        // There is no tolerance here: not even rounding in the tables may lift a total above 260.
        QVERIFY2(largestTotal <= 260, qPrintable(QString::number(largestTotal)));
        QVERIFY2(largestBlack <= 85, qPrintable(QString::number(largestBlack)));
        QVERIFY(largestTotal > 250); // the limit is used, not avoided
        QVERIFY(largestBlack > 80);
    }

    void blackFollowsTheBlackGeneration()
    {
        ProfileProbe defaults(m_cmykProfile.toStdString());
        // Black start 30 (default): light greys carry no black.
        QCOMPARE(defaults.toDevice({88, 0, 0}, INTENT_RELATIVE_COLORIMETRIC)[3], 0.0);

        struct Variant {
            const char* name;
            void (*change)(BlackGeneration&);
        };
        // The first four variants change one field of the default black generation. The last two
        // also raise the strength to 7, so that there is enough black in the curve for the width
        // to act on.
        const Variant variants[] = {
            {"light", [](BlackGeneration& b) { b.strength = 0; }},
            {"heavy", [](BlackGeneration& b) { b.strength = 7; }},
            {"none", [](BlackGeneration& b) { b.strength = -1; }},
            {"maximum", [](BlackGeneration& b) { b.useMaximumBlack = true; }},
            {"narrow", [](BlackGeneration& b) { b.strength = 7; b.blackWidth = 0; }},
            {"wide", [](BlackGeneration& b) { b.strength = 7; b.blackWidth = 100; }},
        };
        // The probes stay open side by side, because the checks below compare two profiles at a
        // time.
        std::map<std::string, std::unique_ptr<ProfileProbe>> probes;
        for (const Variant& variant : variants) {
            BuildParameters parameters = cmykParameters();
            parameters.aToBSize = TableSize::Medium;
            // A profile built with None still has to convert Lab to device, since blackOf depends
            // on it.
            parameters.bToASize = TableSize::None;
            variant.change(parameters.black);
            const QString path = pathOf(QStringLiteral("black-%1.icc").arg(variant.name));
            QCOMPARE(build(cmykChart(), parameters, path), int(StatusSuccess));
            probes[variant.name] = std::make_unique<ProfileProbe>(path.toStdString());
        }
        auto blackOf = [&](const char* name, const Lab& lab) {
            return probes[name]->toDevice(lab, INTENT_RELATIVE_COLORIMETRIC)[3];
        };
        // Two colours of equal lightness, one neutral and one with a chroma of about 32. The black
        // width has to change the second but hardly the first, which the last two checks require.
        const Lab grey = {50, 0, 0}, brown = {50, 20, 25};
        qInfo("black at L* 50: none %.1f, light %.1f, heavy %.1f, maximum %.1f", blackOf("none", grey),
            blackOf("light", grey), blackOf("heavy", grey), blackOf("maximum", grey));
        // The expected order is none, light, heavy, maximum. The margins are in percent of ink and
        // keep a small difference from table rounding from passing as an effect.
        QVERIFY(blackOf("none", grey) < 1);
        QVERIFY(blackOf("heavy", grey) > blackOf("light", grey) + 15);
        QVERIFY(blackOf("maximum", grey) > blackOf("heavy", grey) + 5);
        // Away from grey the black width decides how much of the curve's black stays.
        qInfo("black of a brown: narrow %.1f, wide %.1f", blackOf("narrow", brown), blackOf("wide", brown));
        QVERIFY(blackOf("wide", brown) > blackOf("narrow", brown) + 15);
        QVERIFY(std::fabs(blackOf("wide", grey) - blackOf("narrow", grey)) < 2);
    }

    // Measurements with noise: the default smoothing follows the printer, not
    // the noise; no smoothing copies the noise.
    void smoothingFollowsThePrinterNotTheNoise()
    {
        const double noise = 0.6; // per L*a*b* component
        const std::vector<Patch> noisy = SyntheticPrinter::chart(DeviceSpace::Cmyk, gridLevels, 200, noise, 11);
        double smoothedTruth = 0, copiedTruth = 0, measuredTruth = 0;
        BuildReport smoothed, copied;
        // One pass with smoothing and one without, on the same noisy patches. The probe is local
        // to the pass, so it is gone before the next build writes noisy.icc again.
        for (double smoothness : {50.0, 0.0}) {
            BuildParameters parameters = cmykParameters();
            parameters.bToASize = TableSize::None;
            parameters.smoothness = smoothness;
            const QString path = pathOf("noisy.icc");
            QCOMPARE(build(noisy, parameters, path, nullptr, smoothness > 0 ? &smoothed : &copied), int(StatusSuccess));
            ProfileProbe probe(path.toStdString());
            double& truth = smoothness > 0 ? smoothedTruth : copiedTruth;
            // Gathers means over the patches: the profile against the noise-free printer in both
            // passes and, in the smoothed pass only, the noisy measurements against it, as that
            // figure is the same for both.
            for (const Patch& patch : noisy) {
                const Lab real = SyntheticPrinter::colourOf(DeviceSpace::Cmyk, patch.device);
                truth += deltaE2000(probe.toLab(patch.device, INTENT_ABSOLUTE_COLORIMETRIC), real) / double(noisy.size());
                if (smoothness > 0)
                    measuredTruth += deltaE2000({patch.lab[0], patch.lab[1], patch.lab[2]}, real) / double(noisy.size());
            }
        }
        qInfo("noise %.3f; smoothed: fit %.3f, truth %.3f; unsmoothed: fit %.3f, truth %.3f", measuredTruth,
            smoothed.meanFitError, smoothedTruth, copied.meanFitError, copiedTruth);
        // If the measurements are off by 1.0 on average, the smoothed profile has to come within
        // 0.7 of the true printer and stay more than 0.4 from the patches, because it does not
        // follow their noise. The unsmoothed one has to lie within 0.2 of the patches.
        QVERIFY(smoothedTruth < 0.7 * measuredTruth);
        QVERIFY(smoothed.meanFitError > 0.4 * measuredTruth);
        QVERIFY(copied.meanFitError < 0.2 * measuredTruth);
    }

    void dataProblemsStopTheBuild_data()
    {
        QTest::addColumn<std::vector<Patch>>("patches");
        QTest::addColumn<int>("status");
        // A small noise-free chart that the rows below spoil in one way at a time, so that the
        // expected status points to that one cause.
        const std::vector<Patch> good = SyntheticPrinter::chart(DeviceSpace::Cmyk, {0, 0.5, 1}, 20, 0.0, 3);
        auto without = [&](auto predicate) {
            std::vector<Patch> result;
            for (const Patch& p : good)
                if (!predicate(p))
                    result.push_back(p);
            return result;
        };
        // The comparison is exact: a patch with even a trace of ink is not paper.
        auto isPaper = [](const Patch& p) { return p.device == std::vector<double>{0, 0, 0, 0}; };
        QTest::newRow("no patches") << std::vector<Patch>() << int(StatusBadParameter);
        std::vector<Patch> shortPatch = good;
        shortPatch[5].device.pop_back();
        QTest::newRow("three values for CMYK") << shortPatch << int(StatusBadParameter);
        std::vector<Patch> outOfRange = good;
        outOfRange[5].device[0] = 140;
        QTest::newRow("ink above 100") << outOfRange << int(StatusBadParameter);
        std::vector<Patch> notANumber = good;
        notANumber[5].lab[1] = std::nan("");
        QTest::newRow("colour not a number") << notANumber << int(StatusBadParameter);
        QTest::newRow("too few patches") << std::vector<Patch>(good.begin(), good.begin() + 6) << int(StatusBadParameter);
        QTest::newRow("no paper patch") << without(isPaper) << int(StatusMissingWhitePatch);
        // A chart can hold the paper more than once, so the loop darkens whatever copies there
        // are; one left as it was could still serve as the white.
        std::vector<Patch> darkPaper = good;
        for (Patch& p : darkPaper)
            if (isPaper(p))
                p.lab[0] = 2;
        QTest::newRow("paper darker than black") << darkPaper << int(StatusWhiteDarkerThanBlack);
        // At L* 60 the paper is lighter than the black but darker than light tints, which
        // separates this status from the one of the row before.
        std::vector<Patch> greyPaper = good;
        for (Patch& p : greyPaper)
            if (isPaper(p))
                p.lab[0] = 60;
        QTest::newRow("paper darker than others") << greyPaper << int(StatusWhiteDarkerThanOthers);
        // The same inks measured 20 L* apart stop the build. doubtfulDataStillMakesAProfile uses
        // 7, which only makes the data questionable.
        std::vector<Patch> repeated = good;
        Patch twin = repeated[7];
        twin.lab[0] += 20;
        repeated.push_back(twin);
        QTest::newRow("identical patches far apart") << repeated << int(StatusPatchVariation);
        // Without the patches that contain black the chart still has its paper and its colours,
        // but nothing from which the effect of the black ink could be learned.
        std::vector<Patch> noBlackInk = without([](const Patch& p) { return p.device[3] > 0; });
        QTest::newRow("black ink never printed") << noBlackInk << int(StatusGamutNotSupported);
    }

    void dataProblemsStopTheBuild()
    {
        QFETCH(std::vector<Patch>, patches);
        QFETCH(int, status);
        const QString path = pathOf("refused.icc");
        {
            // The enclosing block closes this file before the build starts, so its text is on disk
            // and no open handle stands in the way of a replacement.
            QFile previous(path);
            QVERIFY(previous.open(QIODevice::WriteOnly));
            previous.write("earlier profile");
        }
        BuildReport report;
        QCOMPARE(build(patches, cmykParameters(), path, nullptr, &report), status);
        QVERIFY(!report.message.empty());
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("earlier profile")); // nothing half-written over it
        // The pattern also matches longer names, such as a temporary file written beside the
        // profile; a count of 1 means that only the earlier file is there.
        QCOMPARE(QDir(m_folder.path()).entryList({"refused.icc*"}, QDir::Files).size(), 1);
    }

    void doubtfulDataStillMakesAProfile_data()
    {
        QTest::addColumn<std::vector<Patch>>("patches");
        // In one row a patch disagrees with what its surroundings suggest, in the other with a
        // repeat of itself; either doubt has to lead to the same status.
        std::vector<Patch> outlier = cmykChart();
        outlier[40].lab[0] += 15;
        QTest::newRow("one patch far off") << outlier;
        std::vector<Patch> repeated = cmykChart();
        Patch twin = repeated[30];
        twin.lab[0] += 7;
        repeated.push_back(twin);
        QTest::newRow("identical patches a little apart") << repeated;
    }

    void doubtfulDataStillMakesAProfile()
    {
        QFETCH(std::vector<Patch>, patches);
        BuildParameters parameters = cmykParameters();
        parameters.bToASize = TableSize::None;
        const QString path = pathOf("doubtful.icc");
        BuildReport report;
        // This status comes with a written profile, unlike those in dataProblemsStopTheBuild, so a
        // caller must not take everything but StatusSuccess for a failure.
        QCOMPARE(build(patches, parameters, path, nullptr, &report), int(StatusQuestionableData));
        QVERIFY(!report.message.empty());
        QVERIFY(ProfileProbe(path.toStdString()).isOpen());
    }

    void badParametersAreRefused()
    {
        const std::vector<Patch> patches = cmykChart();
        // The four copies have one invalid field apiece: profile version 3, 12-bit tables, a total
        // limit of 50 percent, and an extra ink in a space that has only CMYK.
        BuildParameters version = cmykParameters();
        version.profileVersion = 3;
        BuildParameters depth = cmykParameters();
        depth.tableBitDepth = 12;
        BuildParameters limit = cmykParameters();
        limit.totalInkLimit = 50;
        BuildParameters inks = cmykParameters();
        inks.extraInks.resize(1);
        for (const BuildParameters& p : {version, depth, limit, inks})
            QCOMPARE(build(patches, p, pathOf("bad.icc")), int(StatusBadParameter));
        QVERIFY(!QFile::exists(pathOf("bad.icc")));
    }

    void cancelStopsTheBuildPromptly()
    {
        BuildParameters parameters = cmykParameters();
        // A large Lab-to-device table keeps the build busy long enough for the request at 45
        // percent to arrive while it is still computing.
        parameters.bToASize = TableSize::Large;
        const QString path = pathOf("cancelled.icc");
        RecordingMonitor monitor(45); // asks to stop in the middle of the tables
        QCOMPARE(build(cmykChart(), parameters, path, &monitor), int(StatusCancelled));
        // Runs from the report that reached 45 to the return of the build, so the removal of
        // partial output counts as well.
        const double latency = std::chrono::duration<double>(std::chrono::steady_clock::now() - monitor.stoppedAt()).count();
        // Half a second is the promise; the bound leaves room for a loaded machine.
        QVERIFY2(latency < 2.0, qPrintable(QString::number(latency)));
        QVERIFY(!QFile::exists(path));
        // The pattern also finds partial files whose names begin with that of the profile.
        QCOMPARE(QDir(m_folder.path()).entryList({"cancelled.icc*"}, QDir::Files).size(), 0);

        // Reaches its stop value at the very first report, so the request stands from the start of
        // the build.
        RecordingMonitor early(0);
        QCOMPARE(build(cmykChart(), parameters, path, &early), int(StatusCancelled));
        QVERIFY(!QFile::exists(path));
    }

    void progressRisesToOneHundred()
    {
        BuildParameters parameters = cmykParameters();
        parameters.bToASize = TableSize::None;
        RecordingMonitor monitor;
        QCOMPARE(build(cmykChart(), parameters, pathOf("progress.icc"), &monitor), int(StatusSuccess));
        const std::vector<int> values = monitor.values();
        QVERIFY(values.size() > 5);
        QCOMPARE(values.front(), 0);
        QCOMPARE(values.back(), 100);
        // Strictly rising: a repeated value or one that arrives out of order fails too. The
        // monitor keeps the values in the order they came in.
        for (size_t i = 1; i < values.size(); ++i)
            QVERIFY(values[i] > values[i - 1]);
    }

    void simultaneousBuildsGiveTheSameTables()
    {
        BuildParameters parameters = cmykParameters();
        parameters.bToASize = TableSize::None;
        const std::vector<Patch> patches = cmykChart();
        int statuses[2] = {-1, -1};
        // The two builds share patches and parameters without changing them, and write to separate
        // files and array elements. Their statuses are checked after join on the test's own
        // thread, because QCOMPARE returns from the function it stands in, and in the lambda that
        // would not end the test.
        std::thread other([&] { statuses[1] = build(patches, parameters, pathOf("twin-b.icc")); });
        statuses[0] = build(patches, parameters, pathOf("twin-a.icc"));
        other.join();
        QCOMPARE(statuses[0], int(StatusSuccess));
        QCOMPARE(statuses[1], int(StatusSuccess));
        ProfileProbe a(pathOf("twin-a.icc").toStdString()), b(pathOf("twin-b.icc").toStdString());
        // Tags are compared byte for byte rather than whole files, since an ICC header has a field
        // for the creation time, which may differ between the builds.
        for (cmsTagSignature tag : {cmsSigAToB1Tag, cmsSigBToA0Tag, cmsSigBToA1Tag, cmsSigBToA2Tag, cmsSigGamutTag})
            QVERIFY(rawTag(a.profile(), tag) == rawTag(b.profile(), tag));
    }

    void rgbPrinterProfile()
    {
        BuildParameters parameters;
        parameters.space = DeviceSpace::Rgb;
        parameters.bToASize = TableSize::Small;
        const QString path = pathOf("rgb.icc");
        BuildReport report;
        QCOMPARE(build(rgbChart(), parameters, path, nullptr, &report), int(StatusSuccess));
        ProfileProbe probe(path.toStdString());
        QVERIFY(probe.isOpen());
        QCOMPARE(cmsGetColorSpace(probe.profile()), cmsSigRgbData);
        // There is no ink sum to limit on an RGB printer, so the limit argument is 0.
        const std::vector<double> errors = recoveryErrors(probe, DeviceSpace::Rgb, 0);
        qInfo("RGB recovery: mean %.3f, max %.3f", meanOf(errors), maxOf(errors));
        QVERIFY(meanOf(errors) <= recoveryMean);
        QVERIFY(maxOf(errors) <= recoveryMax);
        QVERIFY(meanOf(roundTripErrors(probe, DeviceSpace::Rgb, 0)) <= roundTripMean);
        // This printer's darkest colour is a brown of L* 40: greys start above it.
        QVERIFY(largestNeutralCast(probe, 46) <= neutralTolerance);
        auto* colorants = static_cast<cmsNAMEDCOLORLIST*>(cmsReadTag(probe.profile(), cmsSigColorantTableTag));
        char name[cmsMAX_PATH];
        cmsNamedColorInfo(colorants, 2, name, nullptr, nullptr, nullptr, nullptr);
        QCOMPARE(QString(name), QStringLiteral("Blue"));
    }

    // An RGB printer whose driver takes black from the least of its colour
    // inks, measured on a chart like the program's RGB charts (paper, the
    // channels' ramps, a grey ramp, scattered colours): its greys lie on a
    // crease of its colours, which the profile follows as closely as the
    // colours around them, not drawn darker and redder by the smoothing.
    void rgbDriverGreysFollowThePrinter()
    {
        std::mt19937 random(3);
        std::normal_distribution<double> noise(0.0, 0.1);
        std::vector<Patch> patches;
        // Appends a patch as an instrument would deliver it, with noise on the three Lab
        // components. The error function further down compares with the noise-free colour instead.
        const auto add = [&](const std::vector<double>& rgb) {
            Patch patch;
            patch.device = rgb;
            const Lab lab = SyntheticPrinter::colourOfRgbDriver(rgb);
            for (int k = 0; k < 3; ++k)
                patch.lab[k] = lab[size_t(k)] + noise(random);
            patches.push_back(patch);
        };
        // Three readings of the paper, differing only by their noise; repeats as close as this
        // must not count as contradictory data.
        for (int i = 0; i < 3; ++i)
            add({255, 255, 255});
        // The levels fall from 229.5 at step 1 to 0 at step 10. A step adds one grey and, for each
        // channel, a patch with the other two left at 255, so the loop adds 40 patches.
        for (int step = 1; step <= 10; ++step) {
            const double level = 255 - 25.5 * step;
            add({level, level, level});
            for (int channel = 0; channel < 3; ++channel) {
                std::vector<double> ramp(3, 255.0);
                ramp[size_t(channel)] = level;
                add(ramp);
            }
        }
        for (const std::vector<double>& rgb : SyntheticPrinter::randomDevices(DeviceSpace::Rgb, 360, 0, 17))
            add(rgb);
        BuildParameters parameters;
        parameters.space = DeviceSpace::Rgb;
        parameters.aToBSize = TableSize::Medium;
        parameters.bToASize = TableSize::Medium;
        const QString path = pathOf("rgb-driver.icc");
        QCOMPARE(build(patches, parameters, path), int(StatusSuccess));
        ProfileProbe probe(path.toStdString());
        QVERIFY(probe.isOpen());
        const auto error = [&](const std::vector<double>& rgb) {
            return deltaE2000(probe.toLab(rgb, INTENT_ABSOLUTE_COLORIMETRIC), SyntheticPrinter::colourOfRgbDriver(rgb));
        };
        std::vector<double> greys, colours;
        // Takes 44 greys, none of them on a level of the ramp (25.5, 51, 76.5 and so on), so the
        // crease is tested between the measured greys.
        for (double level = 20; level <= 235; level += 5)
            greys.push_back(error({level, level, level}));
        // The last argument differs from the 17 used for the chart, so the profile is judged at
        // other colours than those it was fitted to.
        for (const std::vector<double>& rgb : SyntheticPrinter::randomDevices(DeviceSpace::Rgb, 800, 0, 99))
            colours.push_back(error(rgb));
        qInfo("RGB driver: greys mean %.3f, max %.3f; colours mean %.3f", meanOf(greys), maxOf(greys), meanOf(colours));
        // The greys are also bounded singly, at 1.0, because a few bad ones around one lightness
        // would be lost in the mean.
        QVERIFY2(meanOf(greys) <= 0.7 && maxOf(greys) <= 1.0,
            qPrintable(QString("greys mean %1, max %2").arg(meanOf(greys)).arg(maxOf(greys))));
        QVERIFY2(meanOf(colours) <= 0.3, qPrintable(QString::number(meanOf(colours))));
    }

    void eightBitTables()
    {
        BuildParameters parameters;
        parameters.space = DeviceSpace::Rgb;
        parameters.profileVersion = 2;
        parameters.tableBitDepth = 8;
        const QString path = pathOf("rgb8.icc");
        QCOMPARE(build(rgbChart(), parameters, path), int(StatusSuccess));
        ProfileProbe probe(path.toStdString());
        QVERIFY(probe.isOpen());
        for (cmsTagSignature tag : {cmsSigAToB1Tag, cmsSigBToA1Tag}) {
            // The first four bytes of a tag name its type. A 16-bit table would show mft2 here, so
            // the check tells whether tableBitDepth took effect in both directions.
            const std::vector<uint8_t> table = rawTag(probe.profile(), tag);
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(table.data()), 4), QByteArray("mft1")); // lut8Type
        }
        // 8-bit steps of the connection space cost about half a unit.
        QVERIFY(meanOf(recoveryErrors(probe, DeviceSpace::Rgb, 0)) <= 2 * recoveryMean);
        // Nodes cannot sit exactly on a* = 0 in 8 bits: white is near, not exact.
        const Lab paper = probe.toLab(probe.toDevice({100, 0, 0}, INTENT_RELATIVE_COLORIMETRIC), INTENT_RELATIVE_COLORIMETRIC);
        QVERIFY(deltaE2000(paper, {100, 0, 0}) < 1.0);
    }

    void fiveInkProfileUsesItsExtraInkForItsHue()
    {
        BuildParameters parameters;
        // This space has one ink beyond CMYK, so extraInks gets one entry. Its name has to turn up
        // at index 4 of the colorant table, after the four standard inks.
        parameters.space = DeviceSpace::CmykPlus1;
        parameters.totalInkLimit = 320;
        parameters.aToBSize = TableSize::Small;
        parameters.bToASize = TableSize::Small;
        ExtraInkGeneration orange;
        orange.name = "Orange";
        orange.curve = {{0, 0}, {0, 20}, {1, 60}, {1, 100}};
        parameters.extraInks = {orange};
        const std::vector<Patch> chart = SyntheticPrinter::chart(DeviceSpace::CmykPlus1, {0, 0.3, 0.65, 1}, 300, 0.0, 8);
        const QString path = pathOf("five.icc");
        QCOMPARE(build(chart, parameters, path), int(StatusSuccess));
        ProfileProbe probe(path.toStdString());
        QVERIFY(probe.isOpen());
        QCOMPARE(cmsGetColorSpace(probe.profile()), cmsSig5colorData);
        auto* colorants = static_cast<cmsNAMEDCOLORLIST*>(cmsReadTag(probe.profile(), cmsSigColorantTableTag));
        char name[cmsMAX_PATH];
        cmsNamedColorInfo(colorants, 4, name, nullptr, nullptr, nullptr, nullptr);
        QCOMPARE(QString(name), QStringLiteral("Orange"));

        const Lab orangeSolid = probe.toLab({0, 0, 0, 0, 100}, INTENT_RELATIVE_COLORIMETRIC);
        // Scaling a* and b* by the same factor keeps the hue and lightness of the solid ink and
        // lowers its chroma; a* 50, b* 60 would become 30 and 36.
        const Lab towardsOrange = {orangeSolid[0], orangeSolid[1] * 0.6, orangeSolid[2] * 0.6};
        const std::vector<double> forOrange = probe.toDevice(towardsOrange, INTENT_RELATIVE_COLORIMETRIC);
        // This blue lies roughly opposite the orange in hue, where the extra ink would only dull
        // the colour.
        const std::vector<double> forBlue = probe.toDevice({45, 10, -45}, INTENT_RELATIVE_COLORIMETRIC);
        QVERIFY2(forOrange[4] > 30, qPrintable(QString::number(forOrange[4])));
        QVERIFY2(forBlue[4] < 1, qPrintable(QString::number(forBlue[4])));
        // The right ink alone proves little, so the chosen mix also has to reproduce the colour
        // that was asked for.
        const Lab reached = probe.toLab(forOrange, INTENT_RELATIVE_COLORIMETRIC);
        QVERIFY2(deltaE2000(reached, towardsOrange) < 2.0, qPrintable(QString::number(deltaE2000(reached, towardsOrange))));
        // Five inks could add up to 500 percent; the sum has to include the extra ink, or a mix
        // over the limit would go unnoticed.
        for (const std::vector<double>& d : {forOrange, forBlue})
            QVERIFY(d[0] + d[1] + d[2] + d[3] + d[4] <= 320);
    }
};

PALIMOR_TEST_GUILESS_MAIN(PrinterProfileBuilderTest)
#include "tst_PrinterProfileBuilder.moc"
