/*
 * Runs calibrations against the simulated monitor and checks what it then shows, and tests the
 * matrix fit, brightness prediction, patch store, patch lists and refusals separately. The
 * calibrate helper takes a session through its steps in order and leaves the resulting tables
 * loaded in the panel; accuracy then compares that panel with the target in CIEDE2000. Tests with
 * a _data partner run once for each row, and fixed random seeds keep the readings repeatable.
 */
#include "CalibrationMath.h"
#include "CalibrationMatrix.h"
#include "CalibrationSession.h"
#include "Colorimetry/ColorDifference.h"
#include "PatchPlanner.h"
#include "PatchStore.h"
#include "SyntheticPanel.h"
#include "TargetSpace.h"
#include "ToneCurve.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <random>

using namespace Quartzel::DisplayCalibration;
using namespace CalibrationTesting;

// Qt Test carries the columns of a data table as QVariant, which needs these types registered.
Q_DECLARE_METATYPE(Quartzel::DisplayCalibration::Target)
Q_DECLARE_METATYPE(CalibrationTesting::PanelDescription)

namespace {

const std::array<Pair, 3> Rec709{{{0.640, 0.330}, {0.300, 0.600}, {0.150, 0.060}}};
const std::array<Pair, 3> AdobeRgb{{{0.640, 0.330}, {0.210, 0.710}, {0.150, 0.060}}};
const Pair D65{0.3127, 0.3290};
const Pair D55{0.3324, 0.3474};

Target srgbTarget()
{
    Target target;
    target.primaries = Rec709;
    target.white = D65;
    target.luminance = 120;
    return target;
}

Target gammaTarget(const std::array<Pair, 3>& primaries, const Pair& white, double gamma, double luminance)
{
    Target target;
    target.primaries = primaries;
    target.white = white;
    // The gamma takes effect only with srgbCurve off; targetTone would otherwise return the sRGB
    // curve.
    target.srgbCurve = false;
    target.gamma = gamma;
    target.luminance = luminance;
    return target;
}

// What a run produced. The measured field counts the patches of the last pass, which includes
// those of the first.
struct Calibrated {
    std::vector<double> input;
    std::array<std::vector<double>, 3> output;
    Matrix3 matrix;
    Notes notes;
    int measured = 0;
};

// A run as the calibration library makes it: whites at five levels, the
// predicted level set (as an integer), two iterations, the build.
Calibrated calibrate(SyntheticPanel& panel, const Target& target)
{
    CalibrationSession session(target);
    // A panel may still hold the tables of an earlier run, and measuring through them would
    // calibrate the calibration.
    panel.resetTables();
    panel.setBacklight(100);
    const std::vector<Triple> colors = session.brightnessTargets(5);
    const std::vector<double> levels = session.brightnessLevels(5);
    std::vector<Patch> whites;
    // The two lists run in parallel: each colour must be read at the backlight level of the same
    // index.
    for (size_t i = 0; i < colors.size(); ++i) {
        panel.setBacklight(levels[i]);
        whites.push_back({colors[i], panel.read(colors[i])});
    }
    session.setBrightnessMeasurements(whites, levels);
    // Truncating can leave the white slightly below the requested luminance; the accuracy tests
    // allow for that.
    const double level = std::trunc(session.predictedBrightness(1.0));
    // The backlight has to be set before the patches are read, since the tables are to hold for
    // this level.
    panel.setBacklight(level);
    std::vector<Triple> list = session.nextTargets();
    session.addMeasurements(panel.measure(list), level);
    const std::vector<Triple> more = session.nextTargets();
    // The second pass shows the first list again together with the new colours, 35 + 13 = 48
    // patches, so the first 35 colours are read twice.
    list.insert(list.end(), more.begin(), more.end());
    session.addMeasurements(panel.measure(list), level);
    session.build();
    Calibrated result;
    result.input = session.inputTable(1024);
    for (int c = 0; c < 3; ++c)
        result.output[size_t(c)] = session.outputTable(c, 1024);
    result.matrix = session.matrix();
    result.notes = session.notes();
    result.measured = int(list.size());
    // From here on the caller's panel shows calibrated colours, which the accuracy checks depend
    // on.
    panel.setTables(result.input, result.matrix, result.output);
    return result;
}

bool monotone(const std::vector<double>& table)
{
    // Equal neighbours pass, and so does a table with fewer than two entries.
    for (size_t i = 1; i < table.size(); ++i)
        if (table[i] < table[i - 1])
            return false;
    return true;
}

bool withinUnit(const std::vector<double>& table)
{
    // The negated condition also rejects NaN, which the comparison in monotone would let through.
    for (double value : table)
        if (!(value >= 0.0 && value <= 1.0))
            return false;
    return true;
}

struct Accuracy {
    double mean = 0;
    double maximum = 0;
};

// CIEDE2000 of greys and random colours inside the panel's gamut against the target.
Accuracy accuracy(const SyntheticPanel& panel, const Target& target)
{
    // Taken through the loaded tables, so these are the primaries of the display as calibrated.
    // With a native target they also define the space the colours are compared in.
    const Matrix3 native = panel.nativePrimaries();
    const TargetSpace space = targetSpace(target, native);
    const Triple black = panel.black();
    const Triple white = panel.emitted({255, 255, 255});
    Matrix3 toNative;
    native.inverse(toNative);
    std::vector<Triple> colors;
    // Gives 32 greys: 8, 16, ..., 248 and 255.
    for (int level = 8; level <= 256; level += 8)
        colors.push_back({double(std::min(level, 255)), double(std::min(level, 255)), double(std::min(level, 255))});
    std::mt19937 random(12);
    std::uniform_int_distribution<int> value(0, 255);
    // Random colours are drawn until 50 are accepted. The fixed seed gives the same draws in each
    // run.
    while (colors.size() < 32 + 50) {
        const Triple rgb{double(value(random)), double(value(random)), double(value(random))};
        // The black is removed first, because the native columns are measured above black. Each
        // result is then the share of one primary, and a share outside 0 to 1 cannot be shown.
        const Triple lights = toNative.apply(targetXyz(target, space.rgbToXyz, rgb, white[1], black) - black);
        if (lights[0] >= 0 && lights[1] >= 0 && lights[2] >= 0 && lights[0] <= 1 && lights[1] <= 1 && lights[2] <= 1)
            colors.push_back(rgb);
    }
    // Both Lab values use the target white as reference, so an error in the displayed white counts
    // as a difference instead of being adapted away.
    const Triple reference = targetXyz(target, space.rgbToXyz, {255, 255, 255}, white[1], black);
    Accuracy result;
    for (const Triple& rgb : colors) {
        const double difference = Colorimetry::deltaE2000(
            labOf(targetXyz(target, space.rgbToXyz, rgb, white[1], black), reference), labOf(panel.emitted(rgb), reference), 1, 1, 1);
        // Each difference is divided by the final count at once, so the sum ends up as the mean.
        result.mean += difference / double(colors.size());
        result.maximum = std::max(result.maximum, difference);
    }
    return result;
}

double chromaticityDistance(const Pair& a, const Pair& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

}

class tst_DisplayCalibration : public QObject
{
    Q_OBJECT

private slots:
    void calibratedPanelShowsTheTarget_data();
    void calibratedPanelShowsTheTarget();
    void contrastRatioLiftsTheBlack();
    void matrixKeepsTheWhiteInsideTheLimits_data();
    void matrixKeepsTheWhiteInsideTheLimits();
    void nativeTargetKeepsTheIdentity();
    void predictedBrightnessFollowsTheBacklight_data();
    void predictedBrightnessFollowsTheBacklight();
    void repeatedPatchesAreAveraged();
    void patchesOfTwoIterations();
    void noisyBlackKeepsTheTablesMonotone();
    void refusals_data();
    void refusals();
};

void tst_DisplayCalibration::calibratedPanelShowsTheTarget_data()
{
    QTest::addColumn<PanelDescription>("panel");
    QTest::addColumn<Target>("target");

    PanelDescription wide;
    // A noise of 0.2 % plus 0.003 cd/m² on each reading, so the fit has to cope with imperfect
    // data.
    wide.noise = 0.002;
    wide.noiseFloor = 0.003;
    QTest::newRow("sRGB on a wide panel") << wide << srgbTarget();
    QTest::newRow("Adobe RGB, gamma 2.2, 160") << wide << gammaTarget(AdobeRgb, D65, 2.2, 160);
    // The Rec709 primaries and D65 passed here have no effect, since both native flags are set
    // below.
    Target native = gammaTarget(Rec709, D65, 2.2, 300);
    native.nativePrimaries = true;
    native.nativeWhite = true;
    QTest::newRow("native primaries and white") << wide << native;
    QTest::newRow("custom primaries, D55, gamma 2.4")
        << wide << gammaTarget({{{0.66, 0.32}, {0.27, 0.67}, {0.15, 0.06}}}, D55, 2.4, 100);
    PanelDescription narrow = wide;
    // The panel's primaries equal the target's, so the colours of the target reach the edge of
    // what the panel can make.
    narrow.primaries = {{{0.640, 0.330}, {0.300, 0.600}, {0.150, 0.060}}};
    narrow.whiteLuminance = 300;
    QTest::newRow("sRGB on an sRGB panel") << narrow << srgbTarget();
}

void tst_DisplayCalibration::calibratedPanelShowsTheTarget()
{
    QFETCH(PanelDescription, panel);
    QFETCH(Target, target);
    SyntheticPanel display(panel);
    const Calibrated result = calibrate(display, target);

    // 35 patches of the first iteration plus 13 of the second.
    QCOMPARE(result.measured, 48);
    QVERIFY(monotone(result.input) && withinUnit(result.input));
    for (const auto& table : result.output) {
        QVERIFY(monotone(table) && withinUnit(table));
        // QCOMPARE allows doubles a relative difference, which is nothing at all against 0.0, so
        // the first entry has to be exactly zero.
        QCOMPARE(table.front(), 0.0);
        QCOMPARE(table.back(), 1.0);
    }
    for (int i = 0; i < 9; ++i) {
        const double value = result.matrix.m[size_t(i)];
        // Indices 0, 4 and 8 are the diagonal of the 3 by 3 matrix.
        if (i % 4 == 0)
            QVERIFY2(value > 0 && value < 2, qPrintable(QString::number(value)));
        else
            QVERIFY2(std::fabs(value) <= 0.9995, qPrintable(QString::number(value)));
    }
    const Triple white = display.emitted({255, 255, 255});
    // A native white is the sum of the three primaries above black, the same rule targetSpace
    // applies.
    const Pair expectedWhite = target.nativeWhite ? chromaticity(display.nativePrimaries().apply({1, 1, 1})) : target.white;
    QVERIFY2(chromaticityDistance(chromaticity(white), expectedWhite) <= 0.003,
             qPrintable(QString("white %1 %2").arg(chromaticity(white)[0]).arg(chromaticity(white)[1])));
    // Of the rows above, the native one at 300 cd/m² is the one that skips this check.
    if (!target.nativeWhite || target.luminance < 250)
        QVERIFY2(std::fabs(white[1] - target.luminance) <= 0.05 * target.luminance, qPrintable(QString::number(white[1])));
    // The colours compared include greys down to 8, so the limit on the maximum also covers the
    // shadows.
    const Accuracy error = accuracy(display, target);
    QVERIFY2(error.mean <= 1.0 && error.maximum <= 3.0,
             qPrintable(QString("mean %1 max %2").arg(error.mean).arg(error.maximum)));
}

void tst_DisplayCalibration::contrastRatioLiftsTheBlack()
{
    SyntheticPanel display;
    Target target = gammaTarget(Rec709, D65, 2.4, 100);
    // At 100 cd/m² this asks for a black of 0.5, while the panel's own black at that backlight is
    // about 0.09. The lift has to make up the difference.
    target.contrastRatio = 200;
    const Calibrated result = calibrate(display, target);
    QVERIFY(result.input.front() > 0.0);
    QVERIFY(monotone(result.input));
    // The lift compresses the curve towards 1, so full drive is unaffected: lift + (1 - lift) * 1
    // = 1.
    QCOMPARE(result.input.back(), 1.0);
    const double ratio = display.emitted({255, 255, 255})[1] / display.emitted({0, 0, 0})[1];
    QVERIFY2(std::fabs(ratio - 200) < 10, qPrintable(QString::number(ratio)));

    // With the panel's own black the input table is the tone curve itself.
    target.contrastRatio = 0;
    // The panel still holds the lifted tables; calibrate resets them before it measures.
    const Calibrated plain = calibrate(display, target);
    for (int i : {0, 1, 100, 512, 1023})
        QCOMPARE(plain.input[size_t(i)], targetTone(target, i / 1023.0));
}

void tst_DisplayCalibration::matrixKeepsTheWhiteInsideTheLimits_data()
{
    QTest::addColumn<PanelDescription>("panel");
    QTest::addColumn<Target>("target");
    // Whether the limits are expected to keep the fit from reaching the exact matrix.
    QTest::addColumn<bool>("limited");

    PanelDescription wide;
    PanelDescription narrow;
    narrow.primaries = Rec709;
    QTest::newRow("inside the scaler's range") << wide << srgbTarget() << false;
    Target tight = gammaTarget(AdobeRgb, D65, 2.2, 160);
    // The panel has Rec709 primaries here, so the more saturated Adobe RGB green needs larger
    // off-diagonal terms than 0.05 allows.
    tight.minimumOffDiagonal = -0.05;
    tight.maximumOffDiagonal = 0.05;
    QTest::newRow("tight limits") << narrow << tight << true;
    Target diagonal = srgbTarget();
    diagonal.maximumDiagonal = 0.8;
    QTest::newRow("diagonal capped") << wide << diagonal << true;
}

void tst_DisplayCalibration::matrixKeepsTheWhiteInsideTheLimits()
{
    QFETCH(PanelDescription, panel);
    QFETCH(Target, target);
    QFETCH(bool, limited);
    const SyntheticPanel display(panel);
    const Matrix3 native = display.nativePrimaries();
    const TargetSpace space = targetSpace(target, native);
    std::vector<Triple> samples;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j)
            samples.push_back({i / 4.0, j / 4.0, (i + j) / 8.0});
    Notes notes;
    const MatrixFit fit = fitMatrix(native, space.rgbToXyz, target, samples, notes);

    QCOMPARE(fit.constrained, limited);
    // A constrained fit must report itself with exactly one note, and an unconstrained one stays
    // silent.
    QCOMPARE(notes.size(), size_t(limited ? 1 : 0));
    for (int i = 0; i < 9; ++i) {
        const double value = fit.matrix.m[size_t(i)];
        const bool diagonal = i % 4 == 0;
        // The diagonal is bounded by 0 and 2 as well as by the target's own limits; 1e-12 leaves
        // room for rounding.
        QVERIFY(value >= (diagonal ? std::max(0.0, target.minimumDiagonal) : target.minimumOffDiagonal) - 1e-12);
        QVERIFY(value <= (diagonal ? std::min(2.0, target.maximumDiagonal) : target.maximumOffDiagonal) + 1e-12);
    }
    // The white keeps its chromaticity, and its limiting channel full drive.
    const Triple drive = fit.matrix.apply({1, 1, 1});
    QVERIFY(std::fabs(std::max({drive[0], drive[1], drive[2]}) - 1.0) < 1e-8);
    QVERIFY(chromaticityDistance(chromaticity(native.apply(drive)), space.white) < 1e-8);
    if (!limited) {
        Matrix3 inverse;
        native.inverse(inverse);
        // The exact matrix maps target RGB to shares of the native primaries. The native columns
        // are in cd/m² and the target has Y = 1, so the two fits agree up to one common factor,
        // fit.scale.
        const Matrix3 exact = inverse * space.rgbToXyz;
        for (int i = 0; i < 9; ++i)
            QVERIFY(std::fabs(fit.matrix.m[size_t(i)] - fit.scale * exact.m[size_t(i)]) < 1e-9);
    }
}

void tst_DisplayCalibration::nativeTargetKeepsTheIdentity()
{
    // Exactly: a coefficient of -1e-17 would reach the scaler as -1.
    const SyntheticPanel display;
    Target native = srgbTarget();
    native.nativePrimaries = true;
    native.nativeWhite = true;
    // Target and panel have the same primaries and white here, so nothing is left for the matrix
    // to correct.
    const TargetSpace space = targetSpace(native, display.nativePrimaries());
    Notes notes;
    const MatrixFit fit = fitMatrix(display.nativePrimaries(), space.rgbToXyz, native, {}, notes);
    // A relative comparison with 0.0 has no allowance, so even a tiny rounding residue off the
    // diagonal fails.
    for (int i = 0; i < 9; ++i)
        QCOMPARE(fit.matrix.m[size_t(i)], i % 4 == 0 ? 1.0 : 0.0);
}

void tst_DisplayCalibration::predictedBrightnessFollowsTheBacklight_data()
{
    QTest::addColumn<double>("exponent");
    QTest::addColumn<double>("luminance");
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("clamped");

    QTest::newRow("linear backlight") << 1.0 << 120.0 << 1.0 << false;
    QTest::newRow("mildly curved") << 1.15 << 160.0 << 1.0 << false;
    // The prediction has to aim at 100 / 0.9, about 111 cd/m², to leave the headroom.
    QTest::newRow("steep, with uniformity headroom") << 1.8 << 100.0 << 0.9 << false;
    // At level 20, the lowest one read, this panel still gives more than 70 cd/m², so 45 requires
    // extrapolation.
    QTest::newRow("below the lowest level measured") << 1.15 << 45.0 << 1.0 << false;
    // The panel reaches 350 cd/m² at most, so the level is expected to stop at 100 with a note.
    QTest::newRow("above the panel") << 1.15 << 900.0 << 1.0 << true;
}

void tst_DisplayCalibration::predictedBrightnessFollowsTheBacklight()
{
    QFETCH(double, exponent);
    QFETCH(double, luminance);
    QFETCH(double, factor);
    QFETCH(bool, clamped);
    PanelDescription description;
    description.backlightExponent = exponent;
    SyntheticPanel display(description);
    CalibrationSession session(gammaTarget(Rec709, D65, 2.2, luminance));
    const std::vector<Triple> colors = session.brightnessTargets(5);
    const std::vector<double> levels = session.brightnessLevels(5);
    QCOMPARE(colors.size(), size_t(8));
    // Four readings at full backlight come first, then one at each lower level, which makes eight
    // in all for five levels.
    QCOMPARE(levels, (std::vector<double>{100, 100, 100, 100, 80, 60, 40, 20}));
    std::vector<Patch> whites;
    for (size_t i = 0; i < colors.size(); ++i) {
        display.setBacklight(levels[i]);
        // Noise-free values are used, so a deviation comes from the prediction and not from the
        // readings.
        whites.push_back({colors[i], display.emitted(colors[i])});
    }
    session.setBrightnessMeasurements(whites, levels);
    const double level = session.predictedBrightness(factor);

    QCOMPARE(session.notes().size(), size_t(clamped ? 1 : 0));
    if (clamped) {
        QCOMPARE(level, 100.0);
        return;
    }
    // The brightest D65 white the panel makes at that level is the target over the factor.
    display.setBacklight(level);
    const Matrix3 native = display.nativePrimaries();
    Matrix3 inverse;
    native.inverse(inverse);
    // The drives for a D65 white of 1 cd/m². The channel that needs most reaches full drive first:
    // if it needs 0.01, the brightest such white is 100 cd/m².
    const Triple drive = inverse.apply(unitXyz(D65));
    const double brightest = 1.0 / std::max({drive[0], drive[1], drive[2]});
    // Beyond the levels measured the curve is a straight line.
    const double tolerance = luminance < 60 ? 0.05 : 0.01;
    QVERIFY2(std::fabs(brightest - luminance / factor) <= tolerance * luminance / factor,
             qPrintable(QString("%1 at level %2").arg(brightest).arg(level)));
}

void tst_DisplayCalibration::repeatedPatchesAreAveraged()
{
    PatchStore store;
    Notes notes;
    store.add({{{255, 255, 255}, {95, 100, 108}}, {{0, 0, 0}, {0.2, 0.21, 0.22}}}, notes);
    // Neither reading may be noted. The white moves by 0.4 against a limit of 1. The black moves
    // by 0.015, about 7 %, but stays under the absolute floor of 0.02 cd/m².
    store.add({{{255, 255, 255}, {95.2, 100.4, 108.2}}, {{0, 0, 0}, {0.215, 0.225, 0.235}}}, notes);
    QVERIFY(notes.empty());
    // The mean is 100.2 by now, so this reading is 2.3 off, which is more than 1 %.
    store.add({{{255, 255, 255}, {97, 102.5, 110}}}, notes);
    QCOMPARE(notes.size(), size_t(1));
    QVERIFY(QString::fromStdString(notes[0]).contains("drifted"));
    const std::vector<Patch> averaged = store.averaged();
    QCOMPARE(averaged.size(), size_t(2));
    // Averages come in order of first appearance: the white with three readings, then the black
    // with two, (0.21 + 0.225) / 2 = 0.2175.
    QVERIFY(std::fabs(averaged[0].xyz[1] - (100 + 100.4 + 102.5) / 3) < 1e-12);
    QVERIFY(std::fabs(averaged[1].xyz[1] - 0.2175) < 1e-12);
}

void tst_DisplayCalibration::patchesOfTwoIterations()
{
    SyntheticPanel display;
    CalibrationSession session(srgbTarget());
    const std::vector<Triple> first = session.nextTargets();
    // Black and white, three ramps of 8 levels and 9 greys: 2 + 24 + 9 = 35.
    QCOMPARE(first.size(), size_t(35));
    QCOMPARE(first[0], (Triple{0, 0, 0}));
    QCOMPARE(first[1], (Triple{255, 255, 255}));
    // The readings must be added before the next list is asked for; without them the session
    // refuses, as the "second" row of the refusals expects.
    session.addMeasurements(display.measure(first), 100);
    const std::vector<Triple> second = session.nextTargets();
    // 4 greys, 3 secondaries and 6 checks. Index 6 is therefore yellow, the last of the
    // secondaries.
    QCOMPARE(second.size(), size_t(13));
    QCOMPARE(second[0], (Triple{4, 4, 4}));
    QCOMPARE(second[6], (Triple{255, 255, 0}));
    // No colour of the second list may repeat one already shown or another in the list, as that
    // would spend a reading without adding a new point.
    for (size_t i = 0; i < second.size(); ++i) {
        for (const Triple& earlier : first)
            QVERIFY(!sameColor(second[i], earlier));
        for (size_t j = 0; j < i; ++j)
            QVERIFY(!sameColor(second[i], second[j]));
    }
    try {
        session.nextTargets();
        // Reached only if the call above did not throw.
        QFAIL("a third iteration");
    } catch (const Refusal& refusal) {
        QCOMPARE(int(refusal.status), int(StatusNoMoreTargets));
    }
}

void tst_DisplayCalibration::noisyBlackKeepsTheTablesMonotone()
{
    PanelDescription description;
    description.noiseFloor = 0.08; // far above the light of the darkest ramps
    SyntheticPanel display(description, 3);
    // Noise this large can put a darker patch above a brighter one, so the raw ramps need not
    // rise, yet the tables built from them must.
    const Calibrated result = calibrate(display, srgbTarget());
    for (const auto& table : result.output)
        QVERIFY(monotone(table) && withinUnit(table));
    QVERIFY(monotone(result.input));
}

void tst_DisplayCalibration::refusals_data()
{
    // Selects the branch that refusals runs. The steps "create" and "accepted" match none: the
    // first expects the constructor to throw, the second expects nothing to be thrown.
    QTest::addColumn<QString>("step");
    QTest::addColumn<Target>("target");
    QTest::addColumn<int>("status");

    Target collinear = srgbTarget();
    // Almost on one line: the cross product is 1e-5, under the limit of 1e-4.
    collinear.primaries = {{{0.2, 0.2}, {0.3, 0.3}, {0.4, 0.4001}}};
    QTest::newRow("collinear primaries") << "create" << collinear << int(StatusSingular);
    Target outside = srgbTarget();
    // The locus peaks near y = 0.83, so this green lies beyond it.
    outside.primaries[1] = {0.05, 0.95};
    QTest::newRow("primary outside the locus") << "create" << outside << int(StatusOutOfRange);
    Target ntsc = srgbTarget();
    // The red has x + y = 1 and sits on the boundary, where the tolerance of insideSpectralLocus
    // has to admit it.
    ntsc.primaries = {{{0.67, 0.33}, {0.21, 0.71}, {0.14, 0.08}}};
    ntsc.white = {0.310, 0.316};
    QTest::newRow("NTSC red on the locus") << "accepted" << ntsc << int(StatusSuccess);
    Target whiteOutside = srgbTarget();
    // Inside the locus but just past the red-green edge, which is at about y = 0.441 for x = 0.5.
    whiteOutside.white = {0.5, 0.45};
    QTest::newRow("white outside the triangle") << "create" << whiteOutside << int(StatusWhitePointError);
    Target flat = srgbTarget();
    flat.contrastRatio = 1;
    QTest::newRow("contrast ratio 1") << "create" << flat << int(StatusOutOfRange);
    QTest::newRow("no white measured") << "no white" << srgbTarget() << int(StatusMissingWhite);
    QTest::newRow("no patches") << "no patches" << srgbTarget() << int(StatusBadParameter);
    QTest::newRow("negative luminance") << "negative" << srgbTarget() << int(StatusBadValue);
    QTest::newRow("not a number") << "nan" << srgbTarget() << int(StatusBadValue);
    QTest::newRow("tables before the build") << "tables" << srgbTarget() << int(StatusNotReady);
    QTest::newRow("second iteration unmeasured") << "second" << srgbTarget() << int(StatusNotReady);
    QTest::newRow("prediction without whites") << "predict" << srgbTarget() << int(StatusNotReady);
    QTest::newRow("one brightness level") << "one level" << srgbTarget() << int(StatusInvalidData);
}

void tst_DisplayCalibration::refusals()
{
    QFETCH(QString, step);
    QFETCH(Target, target);
    QFETCH(int, status);
    SyntheticPanel display;
    try {
        // The session is created inside the try block because a bad target is refused by its
        // constructor.
        CalibrationSession session(target);
        std::vector<Patch> patches = display.measure(firstIterationTargets());
        if (step == "no white") {
            // Index 1 is the white, by the order firstIterationTargets keeps.
            patches.erase(patches.begin() + 1);
            session.addMeasurements(patches, 100);
            session.build();
        } else if (step == "no patches") {
            session.addMeasurements({}, 100);
        } else if (step == "negative" || step == "nan") {
            // Index 5 is red at level 128. One bad luminance among otherwise good patches must be
            // enough for a refusal.
            patches[5].xyz[1] = step == "nan" ? std::numeric_limits<double>::quiet_NaN() : -0.1;
            session.addMeasurements(patches, 100);
        } else if (step == "tables") {
            session.addMeasurements(patches, 100);
            // The patches are in but build has not run, so there is no table to return yet.
            session.outputTable(0, 1024);
        } else if (step == "second") {
            session.nextTargets();
            // The second call comes without any measurements of the first list.
            session.nextTargets();
        } else if (step == "predict") {
            session.predictedBrightness(1.0);
        } else if (step == "one level") {
            // All four readings share level 100, so they say nothing about how luminance follows
            // the backlight.
            session.setBrightnessMeasurements(display.measure({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}),
                                              {100, 100, 100, 100});
        }
        // Reached when nothing was refused. This passes only the row that expects success and
        // fails the others.
        QCOMPARE(int(StatusSuccess), status);
    } catch (const Refusal& refusal) {
        QCOMPARE(int(refusal.status), status);
        QVERIFY(!refusal.reason.empty());
    }
}

// These tests need no application object, so none is created. The moc output is included because
// the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(tst_DisplayCalibration)
#include "tst_DisplayCalibration.moc"
