/*
 * Tests the creation of CMYK+N printer profiles from a list of L*a*b* colours, and checks the
 * built-in printer profiles in the same way. A test writes a profile into a temporary folder
 * through create, then evaluates it with LittleCMS and compares the printed colours with the ones
 * it was made from. The colour lists share one order, paper first, then CMYK, then the extra inks,
 * so a list of n colours describes n - 1 channels and ink i is found at index i + 1. Checks
 * against the FOGRA39 data skip when that file isn't installed.
 */
#include "PrinterTestSupport.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

// CMYK+N characterisation profiles made from paper and ink colours, and the
// built-in printer profiles made the same way.
using namespace EngineTest;
using namespace PrinterTest;

namespace {

// Paper, cyan, magenta, yellow, black and the four default extra inks.
const std::vector<cmsCIELab>& programInks()
{
    // Callers use a leading part of this list: the first 6 entries are paper, CMYK and one extra
    // ink. The last ink has a b* of -128, which is the case the wider tolerance in
    // verifyInksReproduced exists for.
    static const std::vector<cmsCIELab> inks = {{95, 0, 0},          {60, -57, -36},       {53, 72, -52},
                                                {94, 4, 79},         {5, 0, 1},            {68.02, 43.06, 68.15},
                                                {87.82, -81.04, 71.47}, {54.28, 78.98, 64.91}, {29.57, 67.02, -128.0}};
    return inks;
}

// The profile's own ink colours may be any measured ones.
const std::vector<cmsCIELab>& measuredInks()
{
    // Same order as programInks. No a* or b* here goes beyond 120 in size, so verifyInksReproduced
    // holds these inks to a difference of 0.5.
    static const std::vector<cmsCIELab> inks = {{93.1, 1.2, -4.5}, {54.8, -36.1, -49.2}, {47.9, 73.5, -4.1},
                                                {88.4, -4.2, 91.0}, {17.3, 0.6, 0.8},    {62.0, 58.0, 70.0},
                                                {52.0, -70.0, 20.0}, {38.0, 50.0, -60.0}, {70.0, -20.0, -40.0}};
    return inks;
}

// Writes a profile from the first count colours, paper included, so count must not exceed the size
// of labs. The status starts at -1, which is what comes back if the call never sets it.
KZRStatus create(const std::vector<cmsCIELab>& labs, int count, const QString& path)
{
    const ColorList colors = labColors({labs.begin(), labs.begin() + count});
    KZRStatus status = -1;
    QuvProfileCmykPlusNCreate(colors.handles.data(), count, text(path).get(), &status);
    return status;
}

// LittleCMS pixel format for 5 or more channels of doubles. The PT_MCH constants are consecutive,
// so 5 channels select PT_MCH5 and 8 select PT_MCH8. A byte size of 0 together with the float flag
// is how LittleCMS denotes a double.
cmsUInt32Number deviceFormat(int channels)
{
    return COLORSPACE_SH(cmsUInt32Number(PT_MCH5 + channels - 5)) | CHANNELS_SH(cmsUInt32Number(channels))
        | BYTES_SH(0) | FLOAT_SH(1);
}

// Fingerprint used to see whether a refused call changed an existing file. A file that can't be
// opened gives an empty array, so take the first digest after the file is known to exist.
QByteArray digest(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                                          : QByteArray();
}

// Checks that every solid ink and the paper print as given (ICC absolute
// colorimetric through LittleCMS). An ink whose a* or b* lies at the end of
// the L*a*b* encoding of ICC tables (-128 to 127) comes back clipped there,
// in the same hue.
void verifyInksReproduced(const QString& path, const std::vector<cmsCIELab>& inks, int count)
{
    const int channels = count - 1;
    const LcmsLab profile(path, channels == 4 ? TYPE_CMYK_DBL : deviceFormat(channels));
    // By default a failed QVERIFY in a helper records the failure and returns from the helper
    // alone; the calling test carries on.
    QVERIFY(profile.isValid());
    std::vector<double> device(size_t(channels), 0.0);
    // With all channels at 0 the profile must give the paper colour itself, which works because
    // the conversion is absolute and not relative to the paper.
    QVERIFY2(deltaE(profile.lab(device.data()), inks[0]) < 0.5, "paper");
    for (int ink = 0; ink < channels; ++ink) {
        // Clears the previous ink, so that one solid is measured at a time.
        std::fill(device.begin(), device.end(), 0.0);
        device[size_t(ink)] = 100;
        const cmsCIELab printed = profile.lab(device.data());
        const cmsCIELab& given = inks[size_t(ink + 1)];
        // Clipping moves such a colour by several units, hence the limit of 8.0; the other inks
        // must match within 0.5.
        const bool atEncodingEnd = std::fabs(given.a) > 120 || std::fabs(given.b) > 120;
        QVERIFY2(deltaE(printed, given) < (atEncodingEnd ? 8.0 : 0.5),
                 qPrintable(QString("ink %1: %2 %3 %4").arg(ink).arg(printed.L).arg(printed.a).arg(printed.b)));
    }
}

// Reads the data table of a chart file into pairs of CMYK percentages and L*a*b* values. A file
// that can't be opened gives an empty list, so callers should check the size.
std::vector<std::pair<std::vector<double>, cmsCIELab>> readCmykChart(const QString& path)
{
    std::ifstream file(QFile::encodeName(path).constData());
    std::vector<std::pair<std::vector<double>, cmsCIELab>> patches;
    std::string line;
    bool data = false;
    while (std::getline(file, line)) {
        // BEGIN_DATA is also the start of BEGIN_DATA_FORMAT, which opens the list of column names;
        // without the second condition those lines would be taken for data.
        if (line.rfind("BEGIN_DATA", 0) == 0 && line.find("FORMAT") == std::string::npos) {
            data = true;
            continue;
        }
        if (line.rfind("END_DATA", 0) == 0)
            data = false;
        if (!data)
            continue;
        std::istringstream values(line);
        int id;
        double c, m, y, k, x, yy, z, l, a, b;
        // The columns must come as id, CMYK, XYZ and L*a*b*, 11 numbers in all. XYZ is read just
        // to get past it, and a line that doesn't parse completely is left out.
        if (values >> id >> c >> m >> y >> k >> x >> yy >> z >> l >> a >> b)
            patches.push_back({{c, m, y, k}, {l, a, b}});
    }
    return patches;
}

}

class TestQuartzelCmykPlusN : public QObject
{
    Q_OBJECT
private slots:
    void profilesForOneToFourExtraInks_data()
    {
        QTest::addColumn<int>("count");
        // The count includes paper and CMYK, so 6 means one extra ink.
        QTest::newRow("CMYK+1") << 6;
        QTest::newRow("CMYK+2") << 7;
        QTest::newRow("CMYK+3") << 8;
        QTest::newRow("CMYK+4") << 9;
    }

    void profilesForOneToFourExtraInks()
    {
        QFETCH(int, count);
        QTemporaryDir folder;
        const QString path = folder.filePath("plus.icc");
        QCOMPARE(create(measuredInks(), count, path), KZR_SUCCESS);

        KZRStatus status = -1;
        const Profile profile = openProfile(path, &status);
        QCOMPARE(status, KZR_SUCCESS);
        // Relies on the CMYK+N colour space constants being consecutive: 9 colours must give the
        // CMYK+1 constant plus 3.
        QCOMPARE(QuvProfileGetColorSpace(profile.get(), &status), kQuvColorSpace_CMYKPlus1 + count - 6);
        const LcmsProfile lcms = openLcms(path);
        QVERIFY(lcms);
        QCOMPARE(cmsGetDeviceClass(lcms.get()), cmsSigOutputClass);
        QCOMPARE(cmsGetPCS(lcms.get()), cmsSigLabData);
        // The profile has to work in both directions, from ink to colour and from colour to ink.
        QVERIFY(cmsIsIntentSupported(lcms.get(), INTENT_RELATIVE_COLORIMETRIC, LCMS_USED_AS_INPUT));
        QVERIFY(cmsIsIntentSupported(lcms.get(), INTENT_RELATIVE_COLORIMETRIC, LCMS_USED_AS_OUTPUT));
        verifyInksReproduced(path, measuredInks(), count);

        // The extra inks read back in the order given.
        int channels = 0, extra = 0;
        QuvColorRef* labs = nullptr;
        QuvProfileGetExtraColorData(profile.get(), &channels, &labs, &extra, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(extra, count - 5);
        for (int i = 0; i < extra; ++i) {
            const std::vector<double> lab = coordinates(labs[i]);
            // Index 5 is the first entry after paper and CMYK.
            QVERIFY(deltaE({lab[0], lab[1], lab[2]}, measuredInks()[size_t(5 + i)]) < 0.01);
        }
        // The call hands over an array of colours, which is released as a chart once its values
        // have been compared.
        QuvReleaseChart(labs, extra);
    }

    // More ink darkens; two inks over each other are darker than either.
    void modelBehavesLikeInk()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("plus2.icc");
        QCOMPARE(create(measuredInks(), 7, path), KZR_SUCCESS);
        const LcmsLab profile(path, deviceFormat(6));
        for (int ink = 0; ink < 6; ++ink) {
            // Starts above the highest L* so the first amount passes. The margin of 0.05 allows a
            // nearly flat step, but not a visible rise in lightness.
            double previous = 101;
            for (int amount = 0; amount <= 100; amount += 10) {
                double device[6] = {};
                device[ink] = amount;
                const double lightness = profile.lab(device).L;
                QVERIFY(lightness < previous + 0.05);
                previous = lightness;
            }
        }
        const double cyanMagenta[6] = {100, 100, 0, 0, 0, 0};
        // Magenta is the darker of the two solids at 47.9 against 54.8 for cyan, so staying 5
        // below it, under 42.9, also puts the overprint below cyan.
        QVERIFY(profile.lab(cyanMagenta).L < measuredInks()[2].L - 5);
        QVERIFY(profile.lab(cyanMagenta).b < -20); // blue
    }

    // The profile also separates: device colours made from L*a*b* print
    // that L*a*b* again (relative colorimetric, inside the gamut).
    void separationRoundTrip()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("plus1.icc");
        QCOMPARE(create(measuredInks(), 6, path), KZR_SUCCESS);
        const LcmsLab profile(path, deviceFormat(5), INTENT_RELATIVE_COLORIMETRIC);
        double worst = 0, sum = 0;
        int count = 0;
        // Covers 4 * 4 * 4 = 64 mixes of 0, 20, 40 and 60 %, without black or the extra ink.
        for (int c = 0; c <= 60; c += 20)
            for (int m = 0; m <= 60; m += 20)
                for (int y = 0; y <= 60; y += 20) {
                    const double device[5] = {double(c), double(m), double(y), 0, 0};
                    const cmsCIELab lab = profile.lab(device);
                    double separated[5];
                    profile.device(lab, separated);
                    // The extra ink wasn't used to make these colours and must stay out of the
                    // separation.
                    QCOMPARE(separated[4], 0.0);
                    // Compares the printed colours and not the ink amounts, so the separation is
                    // free to reach the same colour with another mix.
                    const double difference = deltaE(profile.lab(separated), lab);
                    worst = std::max(worst, difference);
                    sum += difference;
                    ++count;
                }
        // The B2A table is a grid: tints next to an unused ink come back with
        // a little of it.
        QVERIFY2(sum / count < 1.5, qPrintable(QString::number(sum / count)));
        QVERIFY2(worst < 3.0, qPrintable(QString::number(worst)));
    }

    void refusals()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("plus.icc");
        // Paper and CMYK without an extra ink are too few, and 10 colours are too many, so the
        // accepted counts are 6 to 9. Neither call may leave a file behind.
        QCOMPARE(create(programInks(), 5, path), KZR_NUM_COORDS_MISMATCH);
        QVERIFY(!QFile::exists(path));
        ColorList ten = labColors(programInks());
        ten.handles.push_back(ten.handles.front());
        KZRStatus status = -1;
        QuvProfileCmykPlusNCreate(ten.handles.data(), 10, text(path).get(), &status);
        QCOMPARE(status, KZR_NUM_COORDS_MISMATCH);
        QVERIFY(!QFile::exists(path));

        // A valid list for the calls below, which each spoil one argument. Their expected codes
        // differ from one call to the next, so a call that left status untouched would be noticed.
        const ColorList six = labColors({programInks().begin(), programInks().begin() + 6});
        QuvProfileCmykPlusNCreate(six.handles.data(), 6, nullptr, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QuvProfileCmykPlusNCreate(six.handles.data(), 6, text("").get(), &status);
        QCOMPARE(status, KZR_FILE_NAME_ERROR);
        QuvProfileCmykPlusNCreate(nullptr, 6, text(path).get(), &status);
        QCOMPARE(status, KZR_INVALID_PTR);
        QuvProfileCmykPlusNCreate(six.handles.data(), 6, text(folder.filePath("no/such/folder/p.icc")).get(), &status);
        QCOMPARE(status, KZR_FILE_CREATE_ERROR);

        // A bad colour leaves an existing profile as it was.
        QCOMPARE(create(programInks(), 6, path), KZR_SUCCESS);
        const QByteArray before = digest(path);
        // A copy of the borrowed handles: swapping entries here leaves the ownership in six alone.
        // The replacement colours must outlive the calls that use them.
        std::vector<QuvColorRef> withRgb = six.handles;
        const Color rgb = color({10, 20, 30}, kQuvColorSpace_RGB);
        withRgb[3] = rgb.get();
        QuvProfileCmykPlusNCreate(withRgb.data(), 6, text(path).get(), &status);
        QCOMPARE(status, KZR_COLORSPACE_MISMATCH);
        QCOMPARE(digest(path), before);
        const Color noPaper = color({0, 0, 0}, kQuvColorSpace_Lab);
        // Puts the valid ink back, so that the black paper is the one thing wrong in the next
        // call.
        withRgb[3] = six.handles[3];
        withRgb[0] = noPaper.get();
        QuvProfileCmykPlusNCreate(withRgb.data(), 6, text(path).get(), &status);
        QCOMPARE(status, KZR_BAD_VALUE);
        QCOMPARE(digest(path), before);
    }

    // The built-in CMYK+1 to CMYK+4 profiles print the program's base colours
    // and default extra inks.
    void builtinCmykPlusNProfiles()
    {
        // One extra ink means 6 colours, so the count passed is 5 + extra.
        for (int extra = 1; extra <= 4; ++extra)
            verifyInksReproduced(builtinProfile(QString("CMYK_%1-Profile.icc").arg(extra)), programInks(), 5 + extra);
    }

    // The built-in CMYK profile is fitted to the FOGRA39 characterisation
    // data; it must reproduce the data it came from.
    void builtinCmykFollowsItsCharacterisation()
    {
        const QString chart = QStringLiteral("/usr/share/color/icc/FOGRA39L.ti3");
        if (!QFile::exists(chart))
            QSKIP("icc-profiles-free is not installed");
        const auto patches = readCmykChart(chart);
        // Catches lines dropped by readCmykChart, and keeps the mean below from being divided by
        // zero.
        QCOMPARE(int(patches.size()), 1617);
        for (const QString& name : {QStringLiteral("CMYK-Profile.icc"), QStringLiteral("cmykPreview.icc")}) {
            const LcmsLab profile(builtinProfile(name), TYPE_CMYK_DBL);
            QVERIFY(profile.isValid());
            double sum = 0, worst = 0;
            for (const auto& [cmyk, lab] : patches) {
                const double difference = deltaE(profile.lab(cmyk.data()), lab);
                sum += difference;
                worst = std::max(worst, difference);
            }
            const double mean = sum / double(patches.size());
            // Printed before the checks, so the figures are in the log even when one of them
            // fails.
            qInfo("%s against FOGRA39L: mean dE76 %.2f, largest %.2f", qPrintable(name), mean, worst);
            QVERIFY(mean < 2.5);
            QVERIFY(worst < 6.0);
        }
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelCmykPlusN)
#include "tst_QuartzelCmykPlusN.moc"
