/*
 * Each row sets up a simulated display, measures it through a Colorimeter, builds and saves an ICC
 * profile from the readings, and loads that profile's calibration curves back into the same
 * display. Only then are the results judged, by comparing what the display truly emits with the
 * chosen targets and with what the profile predicts. The first test takes its rows from a table of
 * cases that carry their own choices and limits, while the second varies the display technology
 * and patch count under fixed limits. The order matters: native readings come before the curves
 * are loaded, accuracy readings after.
 */
#include "DisplayProfileTestSupport.h"
#include "TestEnvironment.h"

#include <QTemporaryDir>

// Display profiles made in a closed loop against the simulated display: how
// closely the calibration reaches its targets and the profile predicts the
// calibrated display, over a table of displays and choices.
using namespace DisplayProfileTest;

Q_DECLARE_METATYPE(DisplayProfileTest::Choices)

namespace {

// Upper bounds on the dE00 between the profile's prediction and the display's true colour.
// closedLoop requires all three to hold at once.
struct Limits {
    double mean, p95, max;
};
const Limits MatrixLimits{0.8, 1.5, 4.0};
const Limits TableLimits{0.5, 1.0, 2.5};
// The 1e9 leaves p95 in effect unbounded, so an additive display is held by its mean and its
// maximum alone.
const Limits AdditiveLimits{0.15, 1e9, 0.6};

// One row of closedLoop. The defaults describe a noisy matrix case without flare, so a case states
// only what differs. The seed feeds the colorimeter, the accuracy check and the round trip, which
// keeps a row's figures repeatable.
struct Case {
    QString name;
    DisplaySetup display;
    Choices choices;
    double noise = 1;
    bool spectral = false;
    Vec3 flare{0, 0, 0};
    unsigned seed = 1;
    // Table cases have to replace this with TableLimits themselves; nothing derives the limits
    // from profileType.
    Limits limits = MatrixLimits;
    // Target white chromaticity; x = 0 for the display's own white.
    double whiteX = 0.3127, whiteY = 0.3290;
};

// The sRGB decoding curve, from a signal of 0 to 1 to linear light. The two branches meet at
// 0.04045, where both give about 0.0031.
double srgb(double d)
{
    return d <= 0.04045 ? d / 12.92 : std::pow((d + 0.055) / 1.055, 2.4);
}

// The tone the calibration aims at, 0 at black and 1 at white.
double targetTone(const Choices& c, double d)
{
    switch (c.tone) {
    case Choices::Tone::SRGB:
        return srgb(d);
    case Choices::Tone::Custom: {
        auto curve = [&](double v) {
            // Linear below curve[3], a power above it. With the custom case's numbers, 0.05 gives
            // 0.05 / 4.5 = 0.011 and 0.5 gives (0.599 / 1.099) ^ 2.222 = 0.26; at the join of
            // 0.081 both sides give about 0.018. The clamp to 0 matters because pow of a negative
            // base with a fractional exponent is NaN.
            return v < c.curve[3] ? c.curve[2] * v : std::pow(std::max(0.0, c.curve[0] * v + c.curve[1]), c.gamma);
        };
        // Rescaled so that any offset at black or gain at white drops out, matching the relative
        // luminance closedLoop compares it with. The curve must give different values at 0 and 1,
        // or this divides by zero.
        return (curve(d) - curve(0)) / (curve(1) - curve(0));
    }
    case Choices::Tone::Gamma:
        break;
    }
    return std::pow(d, c.gamma);
}

// The list is rebuilt on every call, and closedLoop looks its case up by position, so the content
// and order must be the same each time.
QList<Case> cases()
{
    QList<Case> list;
    Case c;
    c.name = QStringLiteral("small matrix, D65 120 cd/m2 gamma 2.2");
    list << c;

    // Starting from a fresh Case keeps the settings of the previous entry from leaking into this
    // one.
    c = Case();
    c.name = QStringLiteral("small table, D65 120 cd/m2 gamma 2.2");
    c.choices.profileType = 0;
    c.seed = 2;
    c.limits = TableLimits;
    list << c;

    c = Case();
    c.name = QStringLiteral("medium matrix, toe response, D50 100 cd/m2 sRGB ISO 287");
    c.display.technology = QStringLiteral("CCFL");
    setSize(c.choices, 1);
    c.choices.illuminant = 0;
    c.choices.targetLuminance = 100;
    c.choices.tone = Choices::Tone::SRGB;
    c.choices.contrast = 287;
    // The expected white is written apart from the choice that asks for it, so illuminant and
    // whiteX, whiteY have to be changed together.
    c.whiteX = 0.3457;
    c.whiteY = 0.3585;
    c.seed = 3;
    list << c;

    c = Case();
    c.name = QStringLiteral("medium table version 2, toe response, native white and luminance, gamma 2.4, spectra");
    c.display.technology = QStringLiteral("CCFL");
    setSize(c.choices, 1);
    c.choices.profileType = 0;
    c.choices.version = 2;
    c.choices.white = Choices::White::Native;
    c.choices.luminance = Choices::Luminance::Native;
    c.choices.gamma = 2.4;
    c.spectral = true;
    // Zero makes closedLoop compare the calibrated white with the one read before calibration, as
    // no fixed chromaticity applies to a native white.
    c.whiteX = 0;
    c.seed = 4;
    c.limits = TableLimits;
    list << c;

    c = Case();
    c.name = QStringLiteral("large table, daylight 5000 K, 250 cd/m2 above native");
    setSize(c.choices, 2);
    c.choices.profileType = 0;
    c.choices.white = Choices::White::Daylight;
    c.choices.kelvin = 5000;
    c.choices.luminance = Choices::Luminance::Custom;
    c.choices.targetLuminance = 250;
    // CIE daylight of 5000 K.
    c.whiteX = 0.3457;
    c.whiteY = 0.3587;
    c.seed = 5;
    c.limits = TableLimits;
    list << c;

    c = Case();
    c.name = QStringLiteral("small matrix, GB-LED, Yxy white, custom curve, custom black");
    c.display.technology = QStringLiteral("GB-LED");
    c.choices.white = Choices::White::Yxy;
    // The same numbers go to the profile's choices and to the expected white, so the two cannot
    // drift apart.
    c.choices.x = c.whiteX = 0.31;
    c.choices.y = c.whiteY = 0.33;
    c.choices.tone = Choices::Tone::Custom;
    c.choices.gamma = 1 / 0.45;
    c.choices.curve = {1 / 1.099, 0.099 / 1.099, 1 / 4.5, 0.081};
    c.choices.blackLuminance = 0.5;
    c.seed = 6;
    list << c;

    c = Case();
    c.name = QStringLiteral("small matrix, projector, native luminance, gamma 2.4, flare");
    c.display.technology = QStringLiteral("Projector");
    c.choices.luminance = Choices::Luminance::Native;
    c.choices.gamma = 2.4;
    c.flare = {0.19, 0.2, 0.17};
    c.seed = 7;
    list << c;

    c = Case();
    c.name = QStringLiteral("small table, GB-LED, contrast 300, flare");
    c.display.technology = QStringLiteral("GB-LED");
    c.choices.profileType = 0;
    c.choices.contrast = 300;
    c.flare = {0.1, 0.1, 0.08};
    c.seed = 8;
    c.limits = TableLimits;
    list << c;

    c = Case();
    c.name = QStringLiteral("small matrix, additive display without noise");
    c.display.crosstalk = 0;
    // Noise is switched off in both the display and the colorimeter, which is what allows the
    // tight AdditiveLimits.
    c.noise = 0;
    c.limits = AdditiveLimits;
    list << c;

    c = Case();
    c.name = QStringLiteral("small matrix, 1.2 % crosstalk, version 2, CAT02");
    c.display.crosstalk = 0.012;
    c.choices.version = 2;
    c.choices.adaptation = 5;
    c.seed = 9;
    list << c;
    return list;
}

}

class tst_QuartzelDisplayAccuracy : public QObject
{
    Q_OBJECT

private slots:
    void closedLoop_data();
    void closedLoop();
    void matrixProfilesUnderCrosstalk_data();
    void matrixProfilesUnderCrosstalk();

private:
    // Holds the saved profiles and is deleted along with the test object.
    QTemporaryDir m_dir;
};

void tst_QuartzelDisplayAccuracy::closedLoop_data()
{
    // A row carries only the position in cases(), so Case itself need not be a type that QVariant
    // can hold.
    QTest::addColumn<int>("index");
    const QList<Case> list = cases();
    for (int i = 0; i < list.size(); ++i)
        QTest::newRow(qPrintable(list[i].name)) << i;
}

// One profile per case: measured, built and saved as the program does, then
// its calibration and its predictions judged against the display's truth.
void tst_QuartzelDisplayAccuracy::closedLoop()
{
    QFETCH(int, index);
    const Case c = cases()[index];
    quvsim::VirtualDisplay* display = prepareDisplay(c.display);
    display->setNoise(c.noise);
    // Both native readings have to be taken before loadProfileLut, because afterwards the display
    // shows calibrated values. They decide below which targets were within the display's reach.
    const Vec3 nativeWhite = truthOf(display, {255, 255, 255});
    const double nativeBlack = truthOf(display, {0, 0, 0})[1];

    KZRStatus status = KZR_SUCCESS;
    Object object = makeObject(c.choices, &status);
    QCOMPARE(status, KZR_SUCCESS);
    Colorimeter colorimeter(display, c.seed, c.noise, c.spectral);
    QVERIFY(measureBothLists(object.get(), colorimeter));
    const bool flare = c.flare[1] > 0;
    if (flare)
        QCOMPARE(addFlare(object.get(), colorimeter, c.flare, 50.0), KZR_SUCCESS);
    const QString path = m_dir.filePath(QStringLiteral("case%1.icc").arg(index));
    QCOMPARE(saveProfile(object.get(), path, QStringLiteral("Closed loop")), KZR_SUCCESS);

    // The 'vcgt' rises in every channel, then goes into the display.
    const QVector<quint16> lut = profileLut(path);
    // Three channels of 256 entries, one after the other.
    QCOMPARE(lut.size(), 768);
    for (int i = 0; i < 768; ++i)
        if (i % 256)
            QVERIFY2(lut[i] >= lut[i - 1], qPrintable(QStringLiteral("entry %1").arg(i)));
    QVERIFY(loadProfileLut(display, path));

    // White: chromaticity and luminance.
    const Vec3 white = truthOf(display, {255, 255, 255});
    const Vec3 target = c.whiteX > 0 ? xyzOfChromaticity(c.whiteX, c.whiteY) : nativeWhite;
    QVERIFY2(deltaUv(white, target) <= 0.003, qPrintable(QStringLiteral("white du'v' %1").arg(deltaUv(white, target))));
    const double brightestChannel = std::max({lut[255], lut[511], lut[767]}) / 65535.0;
    // A target below the native white must be met within 2 %, so 120 cd/m2 allows 117.6 to 122.4.
    // For a native luminance, or a target the display cannot reach, the rule is instead that no
    // light is given away: at least one channel must end above 0.995 of full drive.
    if (c.choices.luminance != Choices::Luminance::Native && c.choices.targetLuminance < nativeWhite[1]) {
        const double error = std::fabs(white[1] / c.choices.targetLuminance - 1);
        QVERIFY2(error <= 0.02, qPrintable(QStringLiteral("luminance %1").arg(white[1])));
    } else {
        QVERIFY2(brightestChannel > 0.995, qPrintable(QStringLiteral("brightest channel %1").arg(brightestChannel)));
    }

    // Tone and grey balance from the 16 greys of the quality check.
    const double blackY = truthOf(display, {0, 0, 0})[1];
    std::vector<double> gammas;
    double worstTone = 0, worstGrey = 0;
    // Levels 0 and 255 are left out because the formula below gives them exactly 0 and 1, whatever
    // the calibration did.
    for (int level : {17, 34, 47, 67, 87, 107, 128, 146, 166, 186, 206, 221, 238, 247}) {
        const double d = level / 255.0;
        const Vec3 grey = truthOf(display, {double(level), double(level), double(level)});
        // Black is subtracted from both, so the tone is judged from 0 to 1 whatever the black
        // level. For gamma 2.2, level 128 should give 0.502 ^ 2.2 = 0.22, and 0.21 to 0.23 passes.
        const double relative = (grey[1] - blackY) / (white[1] - blackY);
        worstTone = std::max(worstTone, std::fabs(relative - targetTone(c.choices, d)));
        // The exponent is log(relative) / log(d). Near white log(d) approaches 0 and small errors
        // blow up, so 247 (0.969) is dropped while 17 (0.067) to 238 (0.933) stay.
        if (d > 0.05 && d < 0.95)
            gammas.push_back(std::log(relative) / std::log(d));
        // The darkest greys do not count towards grey balance: 47 (0.184) is skipped and 67
        // (0.263) is the first one judged.
        if (d >= 0.2)
            worstGrey = std::max(worstGrey, deltaUv(grey, white));
    }
    qInfo("white du'v' %.4f, Y %.1f, tone deviation %.4f, grey du'v' %.4f", deltaUv(white, target), white[1],
          worstTone, worstGrey);
    QVERIFY2(worstTone <= 0.01, qPrintable(QStringLiteral("tone deviation %1").arg(worstTone)));
    QVERIFY2(worstGrey <= 0.004, qPrintable(QStringLiteral("grey du'v' %1").arg(worstGrey)));
    // Only a pure power has one exponent to compare. The median of the 13 values keeps a single
    // odd grey from deciding the result.
    if (c.choices.tone == Choices::Tone::Gamma) {
        std::sort(gammas.begin(), gammas.end());
        const double effective = gammas[gammas.size() / 2];
        qInfo("effective gamma %.3f", effective);
        QVERIFY2(std::fabs(effective - c.choices.gamma) <= 0.03, qPrintable(QStringLiteral("gamma %1").arg(effective)));
    }

    // Black: a contrast or black target above the display's own is reached.
    const double seenWhite = white[1] + c.flare[1];
    const double seenBlack = blackY + c.flare[1];
    if (c.choices.contrast > 0 && c.choices.contrast < seenWhite / (nativeBlack + c.flare[1])) {
        const double contrast = seenWhite / seenBlack;
        qInfo("contrast %.1f", contrast);
        QVERIFY2(std::fabs(contrast / c.choices.contrast - 1) <= 0.05, qPrintable(QStringLiteral("contrast %1").arg(contrast)));
    }
    if (c.choices.blackLuminance > nativeBlack)
        QVERIFY2(std::fabs(seenBlack / c.choices.blackLuminance - 1) <= 0.05,
                 qPrintable(QStringLiteral("black %1").arg(seenBlack)));

    // The profile predicts the calibrated display.
    const Accuracy accuracy = profileAccuracy(path, display, c.flare, 1000 + c.seed);
    const QString figures = QStringLiteral("dE00 mean %1 p95 %2 max %3").arg(accuracy.mean).arg(accuracy.p95).arg(accuracy.max);
    qInfo("%s", qPrintable(figures));
    QVERIFY2(accuracy.mean <= c.limits.mean && accuracy.p95 <= c.limits.p95 && accuracy.max <= c.limits.max,
             qPrintable(figures));
    // Table profiles: the B2A table takes the A2B's colours back.
    if (c.choices.profileType == 0) {
        const Accuracy trip = roundTrip(path, c.seed);
        const QString text = QStringLiteral("round trip mean %1 max %2").arg(trip.mean).arg(trip.max);
        QVERIFY2(trip.mean <= 0.2 && trip.max <= 1.5, qPrintable(text));
    }
    display->resetVideoLut();
}

void tst_QuartzelDisplayAccuracy::matrixProfilesUnderCrosstalk_data()
{
    // The size is the index handed to setSize; as the row names show, 0, 1 and 2 stand for 75, 144
    // and 370 patches.
    QTest::addColumn<QString>("technology");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("native");
    QTest::newRow("DCI-P3-like (GB-LED), 75 patches") << QStringLiteral("GB-LED") << 0 << false;
    QTest::newRow("Rec. 2020-like (RGB LED), 75 patches") << QStringLiteral("RGB LED") << 0 << false;
    QTest::newRow("wide gamut (Wide Gamut CCFL), 75 patches") << QStringLiteral("Wide Gamut CCFL") << 0 << false;
    QTest::newRow("sRGB (White LED), 75 patches") << QStringLiteral("White LED") << 0 << false;
    QTest::newRow("DCI-P3-like, 144 patches, native white and luminance") << QStringLiteral("GB-LED") << 1 << true;
    QTest::newRow("Rec. 2020-like, 370 patches") << QStringLiteral("RGB LED") << 2 << false;
}

// Displays whose channels do not add up (1 % crosstalk; 150 cd/m2 white,
// 0.2 cd/m2 black), profiled with matrices: the profile keeps the measured
// primaries, white and greys, and what a matrix cannot hold is spread over
// the mixtures instead of pulling the primaries away.
void tst_QuartzelDisplayAccuracy::matrixProfilesUnderCrosstalk()
{
    QFETCH(QString, technology);
    QFETCH(int, size);
    QFETCH(bool, native);
    DisplaySetup setup;
    setup.technology = technology;
    setup.crosstalk = 0.01;
    quvsim::VirtualDisplay* display = prepareDisplay(setup);
    // The display must be in its final state before measuring, since the profile is later judged
    // against this same display.
    display->setWhiteLuminance(150);
    display->setBlackLuminance(0.2);
    display->setNoise(1);
    Choices choices;
    setSize(choices, size);
    if (native) {
        choices.white = Choices::White::Native;
        choices.luminance = Choices::Luminance::Native;
    }
    Object object = makeObject(choices);
    Colorimeter colorimeter(display, 11 + unsigned(size));
    QVERIFY(measureBothLists(object.get(), colorimeter));
    const QString path = m_dir.filePath(QStringLiteral("crosstalk.icc"));
    QCOMPARE(saveProfile(object.get(), path, QStringLiteral("Crosstalk")), KZR_SUCCESS);
    QVERIFY(loadProfileLut(display, path));

    const Vec3 noFlare{0, 0, 0};
    const Accuracy all = profileAccuracy(path, display, noFlare, 2000);
    std::vector<Vec3> greys;
    // Steps of 15 land exactly on 255, giving 18 greys with both black and white among them.
    for (int level = 0; level <= 255; level += 15)
        greys.push_back({double(level), double(level), double(level)});
    const std::vector<double> greyErrors = predictionErrors(path, display, noFlare, greys);
    const std::vector<double> corners =
        predictionErrors(path, display, noFlare, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}});
    // All readings are done by now. Resetting before the checks matters because a failed QVERIFY
    // returns at once.
    display->resetVideoLut();
    // Guards the code below, which indexes four corners and takes their maximum.
    QVERIFY(!greyErrors.empty() && corners.size() == 4);
    const Accuracy grey = summarise(greyErrors);
    const QString figures =
        QStringLiteral("dE00 mean %1 p95 %2 max %3; greys mean %4 max %5; red %6 green %7 blue %8 white %9")
            .arg(all.mean, 0, 'f', 3).arg(all.p95, 0, 'f', 3).arg(all.max, 0, 'f', 3)
            .arg(grey.mean, 0, 'f', 3).arg(grey.max, 0, 'f', 3)
            .arg(corners[0], 0, 'f', 3).arg(corners[1], 0, 'f', 3).arg(corners[2], 0, 'f', 3).arg(corners[3], 0, 'f', 3);
    qInfo("%s", qPrintable(figures));
    // Corners and greys have limits of their own, so a good overall mean cannot hide a primary
    // that was pulled away.
    QVERIFY2(all.mean <= 0.3 && all.p95 <= 0.8 && all.max <= 1.5, qPrintable(figures));
    QVERIFY2(*std::max_element(corners.begin(), corners.end()) <= 0.8, qPrintable(figures));
    QVERIFY2(grey.mean <= 0.2 && grey.max <= 0.7, qPrintable(figures));
}

// The include that follows is needed because a class with Q_OBJECT is defined in this source file
// rather than in a header.
PALIMOR_TEST_MAIN(tst_QuartzelDisplayAccuracy)
#include "tst_QuartzelDisplayAccuracy.moc"
