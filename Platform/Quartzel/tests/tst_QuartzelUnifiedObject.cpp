/*
 * Drives the display calibration object through the engine's C functions, with a simulated panel
 * in place of a measuring instrument. The engine hands out target colours, the helpers compute
 * what the panel would show, and the pairs go back to the engine, which builds tables, a matrix or
 * uniformity factors from them. A calibration run measures brightness and two iterations before
 * the build; a uniformity run sets the reference, the cells and the locations before it asks for
 * factors. The refusal tests spoil one step per row and compare the status. Because panelYxy is a
 * known formula, expected results can be worked out by hand.
 */
#include "ParamsTestSupport.h"
#include "TestEnvironment.h"

#include <algorithm>
#include <cmath>
#include <functional>

// The hardware-calibration object through the engine's interface: a run in the
// order the calibration library makes its calls, and the statuses it refuses with.
using namespace ParamsTest;

namespace {

using Params = Owned<QuvDisplayMatchingParamsRef, QuvDisplayMatchingParamsRelease>;
using Unified = Owned<QuvDisplayUnifiedObjectRef, QuvDisplayUnifiedObjectRefRelease>;

// An additive panel: black plus a power law per channel on wide primaries.
std::vector<double> panelYxy(const std::vector<double>& rgb)
{
    // Each row is the XYZ of one channel. The Y values add up to 0.14 + 0.6 + 0.07 = 0.81, which
    // the division below takes out, so full white has Y = 300 plus the black's 0.0625.
    static const double columns[3][3] = {{0.3, 0.14, 0.01}, {0.25, 0.6, 0.05}, {0.16, 0.07, 0.9}};
    // The black is above zero, so the sum below cannot be 0 and black has a chromaticity too.
    double xyz[3] = {0.0595, 0.0625, 0.068};
    for (int c = 0; c < 3; ++c) {
        const double light = 300.0 * std::pow(rgb[size_t(c)] / 255.0, 2.2) / 0.81;
        for (int i = 0; i < 3; ++i)
            xyz[i] += columns[c][i] * light;
    }
    const double sum = xyz[0] + xyz[1] + xyz[2];
    return {xyz[1], xyz[0] / sum, xyz[1] / sum};
}

// Targets and readings are parallel: entry i of one belongs to entry i of the other. The struct
// owns the handles and releases them at its end, so it is passed by reference; a copy would
// release them a second time.
struct Measured {
    std::vector<QuvColorRef> targets;
    std::vector<QuvColorRef> readings;
    ~Measured()
    {
        for (QuvColorRef color : targets)
            QuvColorRelease(color);
        for (QuvColorRef color : readings)
            QuvColorRelease(color);
    }
    int count() const { return int(targets.size()); }
};

// Copies an array the engine handed out, measures each colour and gives the
// array back. The count is read by reference: the call that made the array fills it.
void measureAndRelease(QuvColorRef* colors, const int& count, Measured& into,
                       const std::function<std::vector<double>(const std::vector<double>&)>& reading = panelYxy)
{
    for (int i = 0; i < count; ++i) {
        const std::vector<double> rgb = coordinatesOf(colors[i]);
        into.targets.push_back(makeColor(rgb, kQuvColorSpace_RGB));
        // The reading is computed before it is appended, so while it runs into.readings.size() is
        // the index of the current patch. The backlight lambdas look up the patch's level that
        // way, which needs a Measured that starts empty.
        into.readings.push_back(makeColor(reading(rgb), kQuvColorSpace_Yxy));
    }
    QuvReleaseChart(colors, count);
}

QuvDisplayMatchingParamsRef srgbParams()
{
    // These are the parameters the tests start from: sRGB primaries and tone curve, the standard
    // white that calibrationRun later finds as D65, and a luminance of 120. The caller owns the
    // handle.
    QuvDisplayMatchingParamsRef params = QuvDisplayMatchingParamsCreate(nullptr);
    QuvDisplayMatchingParamsSetRGBColorSpace(params, kQuvStandardRGB_sRGB, nullptr);
    QuvDisplayMatchingParamsSetSRGBGamma(params, nullptr);
    QuvDisplayMatchingParamsSetWhiteChromaticityToStandard(params, 3, nullptr);
    QuvDisplayMatchingParamsSetBlackPointToMinimumNeutral(params, nullptr);
    // The limits keep matrix entries just inside 2 on the diagonal and just inside 1 off it;
    // calibrationRun checks the built matrix against this.
    QuvDisplayMatchingParamsSetMinimumMatrixDiagonalValue(params, -1.9995, nullptr);
    QuvDisplayMatchingParamsSetMaximumMatrixDiagonalValue(params, 1.9995, nullptr);
    QuvDisplayMatchingParamsSetMinimumMatrixNonDiagonalValue(params, -0.9995, nullptr);
    QuvDisplayMatchingParamsSetMaximumMatrixNonDiagonalValue(params, 0.9995, nullptr);
    QuvDisplayMatchingParamsSetAdjustBrightnessFlag(params, 1, nullptr);
    QuvDisplayMatchingParamsSetLuminosity(params, 120, nullptr);
    return params;
}

// Both iterations measured and handed over; the object is ready to build.
void measureBothIterations(QuvDisplayUnifiedObjectRef object, Measured& measured)
{
    int count = 0;
    KZRStatus status = -1;
    measureAndRelease(QuvDisplayUnifiedObjectGetNextCalibrationTarget(object, &count, &status), count, measured);
    QCOMPARE(status, KZR_SUCCESS);
    QCOMPARE(QuvDisplayUnifiedObjectSetCalibrationPatches(object, measured.targets.data(), measured.readings.data(),
                                                          measured.count(), 60.0),
             KZR_SUCCESS);
    Measured second;
    measureAndRelease(QuvDisplayUnifiedObjectGetNextCalibrationTarget(object, &count, &status), count, second);
    QCOMPARE(status, KZR_SUCCESS);
    // The second iteration has 13 patches; with the 48 that calibrationRun counts in the end, the
    // first has 35.
    QCOMPARE(count, 13);
    // The second set is joined to the first, because the next engine call hands over both
    // iterations together and not just the 13 new patches.
    for (int i = 0; i < second.count(); ++i) {
        measured.targets.push_back(second.targets[size_t(i)]);
        measured.readings.push_back(second.readings[size_t(i)]);
    }
    // The handles now belong to measured. Emptying the vectors keeps second's destructor from
    // releasing them as well.
    second.targets.clear();
    second.readings.clear();
    QCOMPARE(QuvDisplayUnifiedObjectSetCalibrationPatches(object, measured.targets.data(), measured.readings.data(),
                                                          measured.count(), 60.0),
             KZR_SUCCESS);
}

bool monotoneInUnit(const std::vector<double>& table)
{
    // The range test is negated so that a NaN fails it. Equal neighbours are allowed, so a flat
    // stretch passes.
    for (size_t i = 0; i < table.size(); ++i)
        if (!(table[i] >= 0.0 && table[i] <= 1.0) || (i > 0 && table[i] < table[i - 1]))
            return false;
    return true;
}

// The reference patches of a uniformity run on the additive panel: black, red, green, blue and white.
void measureReference(Measured& into)
{
    // The order matters: uniformityReferenceWhiteFromTheCell skips the first entry and takes the
    // next three to get the channels without black and white.
    for (const std::vector<double>& rgb : std::vector<std::vector<double>>{{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}) {
        into.targets.push_back(makeColor(rgb, kQuvColorSpace_RGB));
        into.readings.push_back(makeColor(panelYxy(rgb), kQuvColorSpace_Yxy));
    }
}

// A 3 x 3 uniformity run: every cell's white the same (the panel's full white
// unless given) but the top-left one, 20 % darker in red.
KZRStatus measureCells(QuvDisplayUnifiedObjectRef object, const std::vector<double>& white = {255, 255, 255})
{
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Measured cell;
            const bool dark = row == 0 && column == 0;
            // Drive scaled by 0.8^(1/2.2), about 0.904, leaves 0.8 of the red light after the
            // panel's power law: 255 becomes 230.4.
            const std::vector<double> shown{dark ? white[0] * std::pow(0.8, 1 / 2.2) : white[0], white[1], white[2]};
            // The target stays full white even where the panel shows another one; only the reading
            // tells the difference.
            cell.targets.push_back(makeColor({255, 255, 255}, kQuvColorSpace_RGB));
            cell.readings.push_back(makeColor(panelYxy(shown), kQuvColorSpace_Yxy));
            // Cells are placed by their centres, row before column: index 1 gives (2 * 1 + 1) / 6
            // = 0.5, the middle.
            const KZRStatus status = QuvDisplayUnifiedObjectSetSecondaryPatches(
                object, cell.targets.data(), cell.readings.data(), 1, (2 * row + 1) / 6.0, (2 * column + 1) / 6.0);
            if (status != KZR_SUCCESS)
                return status;
        }
    }
    return KZR_SUCCESS;
}

}

class TestQuartzelUnifiedObject : public QObject
{
    Q_OBJECT
private slots:
    void calibrationRun()
    {
        Params params(srgbParams());
        KZRStatus status = -1;
        Unified object(QuvDisplayUnifiedObjectRefCreate(params, &status));
        QCOMPARE(status, KZR_SUCCESS);
        // The object keeps its own copy: later changes to the parameters do not reach it.
        QuvDisplayMatchingParamsSetLuminosity(params, 300, nullptr);

        int count = 0;
        QuvColorRef* colors = QuvDisplayUnifiedObjectGetBrightnessTarget(object, 5, &count, &status);
        QCOMPARE(status, KZR_SUCCESS);
        // Five steps give eight patches: the levels fall from 100 to 20, with three more patches
        // at 100 ahead of them. Red comes first and white last.
        QCOMPARE(count, 8);
        QCOMPARE(QuvColorGetColorSpace(colors[0], nullptr), kQuvColorSpace_RGB);
        QCOMPARE(coordinatesOf(colors[0]), (std::vector<double>{255, 0, 0}));
        QCOMPARE(coordinatesOf(colors[7]), (std::vector<double>{255, 255, 255}));
        int levelCount = 0;
        const double* levels = QuvDisplayUnifiedObjectGetBrightnessTargetBrightnessValues(object, 5, &levelCount, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(std::vector<double>(levels, levels + levelCount), (std::vector<double>{100, 100, 100, 100, 80, 60, 40, 20}));
        Measured whites;
        measureAndRelease(colors, count, whites, [&](const std::vector<double>& rgb) {
            std::vector<double> yxy = panelYxy(rgb);
            const double level = levels[whites.readings.size()];
            // This backlight has an offset: level 100 gives the full light, level 20 gives 0.1 +
            // 0.18 = 0.28 of it. Only Y is scaled, so the chromaticity stays.
            yxy[0] *= 0.1 + 0.9 * level / 100.0;
            return yxy;
        });
        QCOMPARE(QuvDisplayUnifiedObjectSetBrightnessTarget(object, whites.targets.data(), whites.readings.data(), levels,
                                                            whites.count()),
                 KZR_SUCCESS);
        // The object copied a luminance of 120. Of the panel's 300 that is 0.4, and (0.4 - 0.1) /
        // 0.9 puts the level near 33, within the bounds below. The later 300 would have asked for
        // about 100.
        const double level = QuvDisplayUnifiedObjectPredictedBrightness(object, &status, 1.0);
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY2(level > 20 && level < 60, qPrintable(QString::number(level)));
        QVERIFY(QuvDisplayUnifiedObjectPredictedBrightness(object, &status, 0.9) > level);

        Measured measured;
        measureBothIterations(object, measured);
        QCOMPARE(measured.count(), 48);
        // After both iterations a further request gives null with KZR_NOT_PRESENT, which tells a
        // caller that there is nothing left to measure.
        QCOMPARE(QuvDisplayUnifiedObjectGetNextCalibrationTarget(object, &count, &status), nullptr);
        QCOMPARE(status, KZR_NOT_PRESENT);
        QCOMPARE(QuvDisplayUnifiedObjectBuildCalibrationMatchingTransforms(object), KZR_SUCCESS);
        QCOMPARE(QuvDisplayUnifiedObjectBuildInitialCalibrationMatchingTransforms(object), KZR_SUCCESS);

        // Filled with -1, so an entry the engine did not write fails monotoneInUnit.
        std::vector<double> red(1024, -1), green(1024, -1), blue(1024, -1);
        QCOMPARE(QuvDisplayUnifiedGetCalibrationPreLuts(object, red.data(), green.data(), blue.data(), 1024), KZR_SUCCESS);
        QCOMPARE(red, green);
        QCOMPARE(red, blue);
        QVERIFY(monotoneInUnit(red));
        QCOMPARE(red[1023], 1.0);
        // Entry 512 follows the sRGB curve: 512 / 1023 = 0.5005, and ((0.5005 + 0.055) /
        // 1.055)^2.4 is about 0.2145. The three channels were found equal above, so one check
        // covers them.
        QVERIFY(std::fabs(red[512] - std::pow((512 / 1023.0 + 0.055) / 1.055, 2.4)) < 1e-12);
        QCOMPARE(QuvDisplayUnifiedGetCalibrationPostLuts(object, red.data(), green.data(), blue.data(), 1024), KZR_SUCCESS);
        // Unlike the tables before the matrix, these are not required to be equal, so each is
        // tested by itself.
        for (const auto* table : {&red, &green, &blue}) {
            QVERIFY(monotoneInUnit(*table));
            QCOMPARE(table->front(), 0.0);
            QCOMPARE(table->back(), 1.0);
        }
        double matrix[9] = {};
        QCOMPARE(QuvDisplayUnifiedGetCalibrationMatrix(object, matrix), KZR_SUCCESS);
        // Entries 0, 4 and 8 form the diagonal of the 3 x 3 matrix; the other six have the tighter
        // limit from srgbParams.
        for (int i = 0; i < 9; ++i)
            QVERIFY(i % 4 == 0 ? matrix[i] > 0 && matrix[i] < 2 : std::fabs(matrix[i]) <= 0.9995);
        // The calibrated white of the additive panel: the matrix on full drive lands on D65.
        const double white[3] = {matrix[0] + matrix[1] + matrix[2], matrix[3] + matrix[4] + matrix[5],
                                 matrix[6] + matrix[7] + matrix[8]};
        std::vector<double> xyz{0, 0, 0};
        // These are the primaries of panelYxy, and the two tables have to stay alike. Each row sum
        // of the matrix is one channel's light for full white. The factor 300 / 0.81 is left out,
        // as it cancels in x and y.
        const double columns[3][3] = {{0.3, 0.14, 0.01}, {0.25, 0.6, 0.05}, {0.16, 0.07, 0.9}};
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < 3; ++i)
                xyz[size_t(i)] += columns[c][i] * white[c];
        const double sum = xyz[0] + xyz[1] + xyz[2];
        QVERIFY(std::fabs(xyz[0] / sum - 0.3127) < 0.001 && std::fabs(xyz[1] / sum - 0.329) < 0.001);
    }

    void uniformityRun()
    {
        Params params(srgbParams());
        Unified object(QuvDisplayUnifiedObjectRefCreate(params, nullptr));
        Measured reference;
        measureReference(reference);
        // The last three arguments are the reference cell, row 1 and column 1, and the brightness
        // level 70. This call has to come before the cells, which are refused without a reference.
        QCOMPARE(QuvDisplayUnifiedObjectSetPrimaryTarget(object, reference.targets.data(), reference.readings.data(),
                                                         reference.count(), 1, 1, 70),
                 KZR_SUCCESS);
        QCOMPARE(measureCells(object), KZR_SUCCESS);
        // The cell centres and a panel corner.
        const double rows[4] = {1 / 6.0, 0.5, 5 / 6.0, 0.0};
        // The two arrays are read in pairs, so the four locations lie on the diagonal: three cell
        // centres and the corner (0, 0).
        const double columns[4] = {1 / 6.0, 0.5, 5 / 6.0, 0.0};
        QCOMPARE(QuvDisplayUnifiedObjectSetScalingValueLocations(object, rows, columns, 4), KZR_SUCCESS);
        int count = 0;
        int64_t brightness = 0;
        KZRStatus status = -1;
        QuvColorRef* factors = QuvDisplayUnifiedObjectComputeCalibrationAndGetScalingValuesAndBrightness(
            object, &count, &brightness, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(count, 4);
        std::vector<std::vector<double>> answered;
        for (int i = 0; i < count; ++i)
            answered.push_back(coordinatesOf(factors[i]));
        QuvColorRelease(factors[0]);
        // The dark cell keeps full red; every other channel is brought down to it, so the white's mix stays.
        const std::vector<std::vector<double>> expected{{1, 0.8, 0.8}, {0.8, 0.8, 0.8}, {0.8, 0.8, 0.8}, {1, 0.8, 0.8}};
        // Factor times light comes out equal: red is 1 x 0.8 in the dark cell and 0.8 x 1 in the
        // others, while green and blue are 0.8 x 1 throughout.
        for (size_t i = 0; i < expected.size(); ++i)
            for (size_t c = 0; c < 3; ++c)
                QVERIFY2(std::fabs(answered[i][c] - expected[i][c]) < 1e-6,
                         qPrintable(QStringLiteral("%1 %2: %3").arg(i).arg(c).arg(answered[i][c])));
        // Beyond the first centre the ramp goes on and is clamped at 1 (the corner's red).
        // Without a brightness fit the level handed over stays as it was.
        QCOMPARE(brightness, int64_t(70));

        // The uniform object answers the same model at a position (x across, y down).
        KZRStatus uniformStatus = -1;
        // Created without the unified object, yet it has to answer from the factors just computed,
        // so the engine shares the model between the two. This part therefore depends on the
        // computation above.
        QuvDisplayUniformObjectRef uniform = QuvDisplayUniformObjectRefCreate(&uniformStatus);
        QCOMPARE(uniformStatus, KZR_SUCCESS);
        QuvColorRef atCentre = QuvDisplayUniformityObjectGetScalingValues(uniform, &uniformStatus, 0.5, 0.5);
        QCOMPARE(uniformStatus, KZR_SUCCESS);
        const std::vector<double> centre = coordinatesOf(atCentre);
        QuvColorRelease(atCentre);
        for (size_t c = 0; c < 3; ++c)
            QVERIFY(std::fabs(centre[c] - answered[1][c]) < 1e-12);
        // White-point type 1 moves the reference white to the one set: D50 takes blue down against red.
        QuvDisplayUniformityObjectSetWhiteChromaticityToStandard(uniform, 1, &uniformStatus);
        // The white has to be set first: type 1 without one is refused, as uniformityRefusals
        // shows.
        QuvDisplayUniformityObjectSetWhitePointType(uniform, 1, &uniformStatus);
        QCOMPARE(uniformStatus, KZR_SUCCESS);
        QuvColorRef warm = QuvDisplayUniformityObjectGetScalingValues(uniform, &uniformStatus, 0.5, 0.5);
        QCOMPARE(uniformStatus, KZR_SUCCESS);
        const std::vector<double> moved = coordinatesOf(warm);
        QuvColorRelease(warm);
        QVERIFY(*std::max_element(moved.begin(), moved.end()) <= 1.0);
        // The ratio of blue to red is compared and not blue alone, since all three factors may
        // have been scaled to keep within 1.
        QVERIFY2(moved[2] / moved[0] < centre[2] / centre[0] - 0.05, qPrintable(QString::number(moved[2] / moved[0])));
        QuvDisplayUniformObjectRefRelease(uniform);
        QuvDisplayUniformObjectRefRelease(nullptr);
    }

    void uniformityReferenceWhiteFromTheCell()
    {
        // Channel ramps without white: the reference white is the middle cell's, measured with
        // the cells in a state whose white is not the full drive's (less red and green here).
        Params params(srgbParams());
        Unified object(QuvDisplayUnifiedObjectRefCreate(params, nullptr));
        Measured ramps;
        // Black and white are skipped in the call below, so the engine sees only red, green and
        // blue and has to take its white from the middle cell.
        measureReference(ramps);
        // The reference cell's index as a controller gives it on its first run, before the grid's size.
        QCOMPARE(QuvDisplayUnifiedObjectSetPrimaryTarget(object, ramps.targets.data() + 1, ramps.readings.data() + 1, 3,
                                                         0, 0, 70),
                 KZR_SUCCESS);
        // These cells show a white with drives 230, 240 and 255; in the top-left one red falls to
        // 230 x 0.904 = 207.8.
        QCOMPARE(measureCells(object, {230, 240, 255}), KZR_SUCCESS);
        // One array serves as rows and as columns, giving the dark cell's centre and the middle.
        const double at[2] = {1 / 6.0, 0.5};
        QCOMPARE(QuvDisplayUnifiedObjectSetScalingValueLocations(object, at, at, 2), KZR_SUCCESS);
        int count = 0;
        KZRStatus status = -1;
        QuvColorRef* factors =
            QuvDisplayUnifiedObjectComputeCalibrationAndGetScalingValuesAndBrightness(object, &count, nullptr, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(count, 2);
        const std::vector<double> corner = coordinatesOf(factors[0]);
        const std::vector<double> centre = coordinatesOf(factors[1]);
        QuvColorRelease(factors[0]);
        // The centre's three channels go down alike, so its white keeps its colour
        // (to the dark cell's red; the ramps carry the panel's black, not taken off).
        for (size_t c = 0; c < 3; ++c) {
            QVERIFY2(std::fabs(centre[c] - centre[0]) < 1e-9 && std::fabs(centre[c] - 0.8) < 1e-3,
                     qPrintable(QStringLiteral("centre %1: %2").arg(c).arg(centre[c])));
            QVERIFY2(std::fabs(corner[c] - (c == 0 ? 1.0 : 0.8)) < 1e-3,
                     qPrintable(QStringLiteral("corner %1: %2").arg(c).arg(corner[c])));
        }
    }

    void uniformityBrightnessGivesTheLightBack()
    {
        // With the white measured against the backlight, the answer is the level whose white,
        // scaled as the correction scales it, gives the luminance of the level handed over.
        Params params(srgbParams());
        Unified object(QuvDisplayUnifiedObjectRefCreate(params, nullptr));
        int count = 0;
        KZRStatus status = -1;
        QuvColorRef* colors = QuvDisplayUnifiedObjectGetBrightnessTarget(object, 5, &count, &status);
        // This call writes count a second time. Both arrays have the same number of entries, so it
        // still fits the colours released below.
        const double* levels = QuvDisplayUnifiedObjectGetBrightnessTargetBrightnessValues(object, 5, &count, &status);
        Measured whites;
        measureAndRelease(colors, count, whites, [&](const std::vector<double>& rgb) {
            std::vector<double> yxy = panelYxy(rgb);
            yxy[0] *= 0.1 + 0.9 * levels[whites.readings.size()] / 100.0;
            return yxy;
        });
        QCOMPARE(QuvDisplayUnifiedObjectSetBrightnessTarget(object, whites.targets.data(), whites.readings.data(), levels,
                                                            whites.count()),
                 KZR_SUCCESS);
        Measured reference;
        measureReference(reference);
        // Level 50 stands for 0.1 + 0.9 x 0.5 = 0.55 of the full light. With factors of 0.8 the
        // panel needs 0.55 / 0.8 = 0.6875, thus a level of (0.6875 - 0.1) / 0.9 = 65.3, which the
        // bounds at the end enclose.
        QCOMPARE(QuvDisplayUnifiedObjectSetPrimaryTarget(object, reference.targets.data(), reference.readings.data(),
                                                         reference.count(), 1, 1, 50),
                 KZR_SUCCESS);
        QCOMPARE(measureCells(object), KZR_SUCCESS);
        const double at[1] = {0.5};
        QCOMPARE(QuvDisplayUnifiedObjectSetScalingValueLocations(object, at, at, 1), KZR_SUCCESS);
        int64_t brightness = 0;
        QuvColorRef* factors =
            QuvDisplayUnifiedObjectComputeCalibrationAndGetScalingValuesAndBrightness(object, &count, &brightness, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QuvColorRelease(factors[0]);
        // The white loses about a fifth: 0.1 + 0.9 b' / 100 = (0.1 + 0.45) / 0.8 or a little less, b' near 65.
        QVERIFY2(brightness >= 60 && brightness <= 66, qPrintable(QString::number(brightness)));
    }

    void uniformityRefusals_data()
    {
        // The fault column picks the step that uniformityRefusals spoils, and status is what the
        // engine has to answer. Each row starts from a new object.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("status");
        QTest::newRow("cells before the reference") << "early cell" << int(KZR_OBJECT_NOT_INITIALIZED);
        QTest::newRow("a cell with Y = 0") << "dark cell" << int(KZR_BAD_VALUE);
        QTest::newRow("a cell measured twice") << "twice" << int(KZR_DUPLICATE_ID);
        QTest::newRow("a cell outside the panel") << "outside cell" << int(KZR_OUT_OF_RANGE);
        QTest::newRow("a location outside [0, 1]") << "outside location" << int(KZR_OUT_OF_RANGE);
        QTest::newRow("no locations") << "no locations" << int(KZR_BAD_PARAMETER);
        QTest::newRow("factors before the locations") << "early factors" << int(KZR_OBJECT_NOT_INITIALIZED);
        QTest::newRow("factors without cells") << "no cells" << int(KZR_OBJECT_NOT_INITIALIZED);
        QTest::newRow("a position outside the panel") << "outside position" << int(KZR_OUT_OF_RANGE);
        QTest::newRow("white-point type 1 without a white") << "type without white" << int(KZR_WHITEPOINT_ERROR);
    }
    void uniformityRefusals()
    {
        QFETCH(QString, fault);
        QFETCH(int, status);
        Params params(srgbParams());
        Unified object(QuvDisplayUnifiedObjectRefCreate(params, nullptr));
        Measured reference;
        measureReference(reference);
        Measured cell;
        cell.targets.push_back(makeColor({255, 255, 255}, kQuvColorSpace_RGB));
        // In the dark cell only Y is zero; its x and y are ordinary values, so the refusal comes
        // from the luminance.
        cell.readings.push_back(makeColor(fault == "dark cell" ? std::vector<double>{0, 0.31, 0.33} : panelYxy({255, 255, 255}),
                                          kQuvColorSpace_Yxy));
        // The same patch is used at each call, so a second call at the same place is a plain
        // repeat.
        const auto setCell = [&](double row, double column) {
            return QuvDisplayUnifiedObjectSetSecondaryPatches(object, cell.targets.data(), cell.readings.data(), 1, row, column);
        };
        // This case must end before the reference is set below, since the missing reference is
        // what it tests.
        if (fault == "early cell") {
            QCOMPARE(int(setCell(0.5, 0.5)), status);
            return;
        }
        QCOMPARE(QuvDisplayUnifiedObjectSetPrimaryTarget(object, reference.targets.data(), reference.readings.data(),
                                                         reference.count(), 1, 1, 70),
                 KZR_SUCCESS);
        const double unit[2] = {0.0, 1.0};
        const double beyond[2] = {0.0, 1.5};
        int count = 0;
        KZRStatus answer = -1;
        if (fault == "dark cell") {
            answer = setCell(0.5, 0.5);
        } else if (fault == "twice") {
            QCOMPARE(setCell(0.5, 0.5), KZR_SUCCESS);
            answer = setCell(0.5, 0.5);
        } else if (fault == "outside cell") {
            answer = setCell(1.5, 0.5);
        } else if (fault == "outside location") {
            answer = QuvDisplayUnifiedObjectSetScalingValueLocations(object, unit, beyond, 2);
        } else if (fault == "no locations") {
            answer = QuvDisplayUnifiedObjectSetScalingValueLocations(object, unit, unit, 0);
        } else if (fault == "early factors" || fault == "no cells") {
            // For the row without cells the locations are set first, so that only the cells are
            // lacking; early factors has neither.
            if (fault == "no cells")
                QCOMPARE(QuvDisplayUnifiedObjectSetScalingValueLocations(object, unit, unit, 2), KZR_SUCCESS);
            QCOMPARE(QuvDisplayUnifiedObjectComputeCalibrationAndGetScalingValuesAndBrightness(object, &count, nullptr, &answer),
                     nullptr);
        } else {
            // The last two faults concern the uniform object, which is made without the unified
            // one. Both are refused although no factors were computed in this row.
            QuvDisplayUniformObjectRef uniform = QuvDisplayUniformObjectRefCreate(nullptr);
            if (fault == "outside position")
                QCOMPARE(QuvDisplayUniformityObjectGetScalingValues(uniform, &answer, 1.2, 0.5), nullptr);
            else
                QuvDisplayUniformityObjectSetWhitePointType(uniform, 1, &answer);
            QuvDisplayUniformObjectRefRelease(uniform);
        }
        QCOMPARE(int(answer), status);
    }

    void refusals_data()
    {
        // Rows with bad parameters are expected to be refused when the object is made. The others
        // get an object and have their status from a later call.
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("status");
        QTest::newRow("no parameters") << "null params" << int(KZR_INVALID_HANDLE);
        QTest::newRow("a handle of another kind") << "wrong kind" << int(KZR_HANDLE_NOT_VALID);
        QTest::newRow("collinear primaries") << "collinear" << int(KZR_SINGULAR);
        QTest::newRow("white outside the primaries") << "white outside" << int(KZR_WHITEPOINT_ERROR);
        QTest::newRow("contrast ratio 1") << "contrast 1" << int(KZR_OUT_OF_RANGE);
        QTest::newRow("one brightness step") << "one step" << int(KZR_BAD_PARAMETER);
        QTest::newRow("negative luminance measured") << "negative" << int(KZR_BAD_VALUE);
        QTest::newRow("a chromaticity beyond x + y = 1") << "beyond the diagram" << int(KZR_BAD_VALUE);
        // A red without Z as the division gives it: x + y one rounding step above 1.
        QTest::newRow("a red without Z is taken") << "red without Z" << int(KZR_SUCCESS);
        QTest::newRow("measurements in RGB") << "rgb readings" << int(KZR_COLORSPACE_MISMATCH);
        QTest::newRow("no patches") << "zero patches" << int(KZR_BAD_PARAMETER);
        QTest::newRow("no white among the patches") << "no white" << int(KZR_PROFDATA_MISSING_WHITE_PATCH);
        QTest::newRow("tables before the build") << "early tables" << int(KZR_OBJECT_NOT_INITIALIZED);
        QTest::newRow("second iteration before the first was measured") << "early second" << int(KZR_OBJECT_NOT_INITIALIZED);
    }
    void refusals()
    {
        QFETCH(QString, change);
        QFETCH(int, status);
        Params params(srgbParams());
        Color xy(makeColor({0.3, 0.3}, kQuvColorSpace_xy));
        Color other(makeColor({0.5, 0.4}, kQuvColorSpace_xy));
        if (change == "collinear") {
            QuvDisplayMatchingParamsSetRedChromaticity(params, xy, nullptr);
            // The three points lie almost on the line x = y. The 0.0001 leaves a determinant of
            // 0.1 x (-0.1) - 0.1001 x (-0.1) = 0.00001, so the check has to use a threshold and
            // not compare with zero.
            Color onLine(makeColor({0.4, 0.4001}, kQuvColorSpace_xy));
            Color third(makeColor({0.2, 0.2}, kQuvColorSpace_xy));
            QuvDisplayMatchingParamsSetGreenChromaticity(params, onLine, nullptr);
            QuvDisplayMatchingParamsSetBlueChromaticity(params, third, nullptr);
        } else if (change == "white outside") {
            // This lies just outside the sRGB triangle: at x = 0.5 the edge from red (0.64, 0.33)
            // to green (0.3, 0.6) is at y = 0.441.
            Color white(makeColor({0.5, 0.45}, kQuvColorSpace_xy));
            QuvDisplayMatchingParamsSetWhiteChromaticity(params, white, nullptr);
        } else if (change == "contrast 1") {
            QuvDisplayMatchingParamsSetContrastRatio(params, 1.0, nullptr);
        }
        KZRStatus answer = -1;
        // The wrong kind passes a colour handle as parameters. The cast hides this from the
        // compiler, so the engine has to recognise the kind from the handle itself.
        QuvDisplayUnifiedObjectRef handle =
            change == "null params" ? QuvDisplayUnifiedObjectRefCreate(nullptr, &answer)
            : change == "wrong kind" ? QuvDisplayUnifiedObjectRefCreate(reinterpret_cast<QuvDisplayMatchingParamsRef>(xy.get()), &answer)
                                     : QuvDisplayUnifiedObjectRefCreate(params, &answer);
        Unified object(handle);
        // Creation refusals end here. A row that should have been refused but was not would run on
        // to the last comparison and fail there.
        if (!handle) {
            QCOMPARE(answer, status);
            return;
        }
        QCOMPARE(answer, KZR_SUCCESS);
        int count = 0;
        if (change == "one step") {
            QCOMPARE(QuvDisplayUnifiedObjectGetBrightnessTarget(object, 1, &count, &answer), nullptr);
        } else if (change == "early tables") {
            // One table serves for the three channels because the call has to be refused: nothing
            // has been built yet.
            std::vector<double> table(1024);
            answer = QuvDisplayUnifiedGetCalibrationPostLuts(object, table.data(), table.data(), table.data(), 1024);
        } else if (change == "early second") {
            // The first chart is taken but no readings are handed over, so the second request has
            // nothing to build on. The status differs from the KZR_NOT_PRESENT that marks a
            // finished run.
            QuvColorRef* first = QuvDisplayUnifiedObjectGetNextCalibrationTarget(object, &count, nullptr);
            QuvReleaseChart(first, count);
            QCOMPARE(QuvDisplayUnifiedObjectGetNextCalibrationTarget(object, &count, &answer), nullptr);
        } else {
            Measured measured;
            measureAndRelease(QuvDisplayUnifiedObjectGetNextCalibrationTarget(object, &count, nullptr), count, measured);
            if (change == "negative") {
                // The old handle is released before it is replaced, as the destructor of Measured
                // releases just what the vector holds at the end. One bad reading among good ones
                // has to be enough for a refusal.
                QuvColorRelease(measured.readings[3]);
                measured.readings[3] = makeColor({-0.5, 0.3, 0.3}, kQuvColorSpace_Yxy);
            } else if (change == "beyond the diagram" || change == "red without Z") {
                QuvColorRelease(measured.readings[3]);
                // 0.72 + 0.29 = 1.01 is refused, while the other pair exceeds 1 by only about
                // 2e-16 and is taken, so the check needs room for rounding.
                measured.readings[3] = makeColor(change == "red without Z"
                                                     ? std::vector<double>{79.90684358629241, 0.71046469167275828,
                                                                           0.28953530832724189}
                                                     : std::vector<double>{79.9, 0.72, 0.29},
                                                 kQuvColorSpace_Yxy);
            } else if (change == "rgb readings") {
                QuvColorRelease(measured.readings[3]);
                measured.readings[3] = makeColor({1, 2, 3}, kQuvColorSpace_RGB);
            } else if (change == "no white") {
                // The row works only while target 1 is the chart's one full white; 250 in its
                // place leaves none.
                QuvColorRelease(measured.targets[1]);
                measured.targets[1] = makeColor({250, 250, 250}, kQuvColorSpace_RGB);
            }
            answer = QuvDisplayUnifiedObjectSetCalibrationPatches(object, measured.targets.data(), measured.readings.data(),
                                                                  change == "zero patches" ? 0 : measured.count(), 120);
            // A missing white is not refused when the patches are handed over. The build reports
            // it, so that call gives the status to compare.
            if (change == "no white") {
                QCOMPARE(answer, KZR_SUCCESS);
                answer = QuvDisplayUnifiedObjectBuildCalibrationMatchingTransforms(object);
            }
        }
        QCOMPARE(answer, status);
    }
};

PALIMOR_TEST_MAIN(TestQuartzelUnifiedObject)
#include "tst_QuartzelUnifiedObject.moc"
