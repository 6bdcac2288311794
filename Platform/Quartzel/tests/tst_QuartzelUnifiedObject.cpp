#include "ParamsTestSupport.h"
#include "TestEnvironment.h"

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
    static const double columns[3][3] = {{0.3, 0.14, 0.01}, {0.25, 0.6, 0.05}, {0.16, 0.07, 0.9}};
    double xyz[3] = {0.0595, 0.0625, 0.068};
    for (int c = 0; c < 3; ++c) {
        const double light = 300.0 * std::pow(rgb[size_t(c)] / 255.0, 2.2) / 0.81;
        for (int i = 0; i < 3; ++i)
            xyz[i] += columns[c][i] * light;
    }
    const double sum = xyz[0] + xyz[1] + xyz[2];
    return {xyz[1], xyz[0] / sum, xyz[1] / sum};
}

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
        into.readings.push_back(makeColor(reading(rgb), kQuvColorSpace_Yxy));
    }
    QuvReleaseChart(colors, count);
}

QuvDisplayMatchingParamsRef srgbParams()
{
    QuvDisplayMatchingParamsRef params = QuvDisplayMatchingParamsCreate(nullptr);
    QuvDisplayMatchingParamsSetRGBColorSpace(params, kQuvStandardRGB_sRGB, nullptr);
    QuvDisplayMatchingParamsSetSRGBGamma(params, nullptr);
    QuvDisplayMatchingParamsSetWhiteChromaticityToStandard(params, 3, nullptr);
    QuvDisplayMatchingParamsSetBlackPointToMinimumNeutral(params, nullptr);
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
    QCOMPARE(count, 13);
    for (int i = 0; i < second.count(); ++i) {
        measured.targets.push_back(second.targets[size_t(i)]);
        measured.readings.push_back(second.readings[size_t(i)]);
    }
    second.targets.clear();
    second.readings.clear();
    QCOMPARE(QuvDisplayUnifiedObjectSetCalibrationPatches(object, measured.targets.data(), measured.readings.data(),
                                                          measured.count(), 60.0),
             KZR_SUCCESS);
}

bool monotoneInUnit(const std::vector<double>& table)
{
    for (size_t i = 0; i < table.size(); ++i)
        if (!(table[i] >= 0.0 && table[i] <= 1.0) || (i > 0 && table[i] < table[i - 1]))
            return false;
    return true;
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
            yxy[0] *= 0.1 + 0.9 * level / 100.0;
            return yxy;
        });
        QCOMPARE(QuvDisplayUnifiedObjectSetBrightnessTarget(object, whites.targets.data(), whites.readings.data(), levels,
                                                            whites.count()),
                 KZR_SUCCESS);
        const double level = QuvDisplayUnifiedObjectPredictedBrightness(object, &status, 1.0);
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY2(level > 20 && level < 60, qPrintable(QString::number(level)));
        QVERIFY(QuvDisplayUnifiedObjectPredictedBrightness(object, &status, 0.9) > level);

        Measured measured;
        measureBothIterations(object, measured);
        QCOMPARE(measured.count(), 48);
        QCOMPARE(QuvDisplayUnifiedObjectGetNextCalibrationTarget(object, &count, &status), nullptr);
        QCOMPARE(status, KZR_NOT_PRESENT);
        QCOMPARE(QuvDisplayUnifiedObjectBuildCalibrationMatchingTransforms(object), KZR_SUCCESS);
        QCOMPARE(QuvDisplayUnifiedObjectBuildInitialCalibrationMatchingTransforms(object), KZR_SUCCESS);

        std::vector<double> red(1024, -1), green(1024, -1), blue(1024, -1);
        QCOMPARE(QuvDisplayUnifiedGetCalibrationPreLuts(object, red.data(), green.data(), blue.data(), 1024), KZR_SUCCESS);
        QCOMPARE(red, green);
        QCOMPARE(red, blue);
        QVERIFY(monotoneInUnit(red));
        QCOMPARE(red[1023], 1.0);
        QVERIFY(std::fabs(red[512] - std::pow((512 / 1023.0 + 0.055) / 1.055, 2.4)) < 1e-12);
        QCOMPARE(QuvDisplayUnifiedGetCalibrationPostLuts(object, red.data(), green.data(), blue.data(), 1024), KZR_SUCCESS);
        for (const auto* table : {&red, &green, &blue}) {
            QVERIFY(monotoneInUnit(*table));
            QCOMPARE(table->front(), 0.0);
            QCOMPARE(table->back(), 1.0);
        }
        double matrix[9] = {};
        QCOMPARE(QuvDisplayUnifiedGetCalibrationMatrix(object, matrix), KZR_SUCCESS);
        for (int i = 0; i < 9; ++i)
            QVERIFY(i % 4 == 0 ? matrix[i] > 0 && matrix[i] < 2 : std::fabs(matrix[i]) <= 0.9995);
        // The calibrated white of the additive panel: the matrix on full drive lands on D65.
        const double white[3] = {matrix[0] + matrix[1] + matrix[2], matrix[3] + matrix[4] + matrix[5],
                                 matrix[6] + matrix[7] + matrix[8]};
        std::vector<double> xyz{0, 0, 0};
        const double columns[3][3] = {{0.3, 0.14, 0.01}, {0.25, 0.6, 0.05}, {0.16, 0.07, 0.9}};
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < 3; ++i)
                xyz[size_t(i)] += columns[c][i] * white[c];
        const double sum = xyz[0] + xyz[1] + xyz[2];
        QVERIFY(std::fabs(xyz[0] / sum - 0.3127) < 0.001 && std::fabs(xyz[1] / sum - 0.329) < 0.001);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("status");
        QTest::newRow("no parameters") << "null params" << int(KZR_INVALID_HANDLE);
        QTest::newRow("a handle of another kind") << "wrong kind" << int(KZR_HANDLE_NOT_VALID);
        QTest::newRow("collinear primaries") << "collinear" << int(KZR_SINGULAR);
        QTest::newRow("white outside the primaries") << "white outside" << int(KZR_WHITEPOINT_ERROR);
        QTest::newRow("contrast ratio 1") << "contrast 1" << int(KZR_OUT_OF_RANGE);
        QTest::newRow("one brightness step") << "one step" << int(KZR_BAD_PARAMETER);
        QTest::newRow("negative luminance measured") << "negative" << int(KZR_BAD_VALUE);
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
            Color onLine(makeColor({0.4, 0.4001}, kQuvColorSpace_xy));
            Color third(makeColor({0.2, 0.2}, kQuvColorSpace_xy));
            QuvDisplayMatchingParamsSetGreenChromaticity(params, onLine, nullptr);
            QuvDisplayMatchingParamsSetBlueChromaticity(params, third, nullptr);
        } else if (change == "white outside") {
            Color white(makeColor({0.5, 0.45}, kQuvColorSpace_xy));
            QuvDisplayMatchingParamsSetWhiteChromaticity(params, white, nullptr);
        } else if (change == "contrast 1") {
            QuvDisplayMatchingParamsSetContrastRatio(params, 1.0, nullptr);
        }
        KZRStatus answer = -1;
        QuvDisplayUnifiedObjectRef handle =
            change == "null params" ? QuvDisplayUnifiedObjectRefCreate(nullptr, &answer)
            : change == "wrong kind" ? QuvDisplayUnifiedObjectRefCreate(reinterpret_cast<QuvDisplayMatchingParamsRef>(xy.get()), &answer)
                                     : QuvDisplayUnifiedObjectRefCreate(params, &answer);
        Unified object(handle);
        if (!handle) {
            QCOMPARE(answer, status);
            return;
        }
        QCOMPARE(answer, KZR_SUCCESS);
        int count = 0;
        if (change == "one step") {
            QCOMPARE(QuvDisplayUnifiedObjectGetBrightnessTarget(object, 1, &count, &answer), nullptr);
        } else if (change == "early tables") {
            std::vector<double> table(1024);
            answer = QuvDisplayUnifiedGetCalibrationPostLuts(object, table.data(), table.data(), table.data(), 1024);
        } else if (change == "early second") {
            QuvReleaseChart(QuvDisplayUnifiedObjectGetNextCalibrationTarget(object, &count, nullptr), count);
            QCOMPARE(QuvDisplayUnifiedObjectGetNextCalibrationTarget(object, &count, &answer), nullptr);
        } else {
            Measured measured;
            measureAndRelease(QuvDisplayUnifiedObjectGetNextCalibrationTarget(object, &count, nullptr), count, measured);
            if (change == "negative") {
                QuvColorRelease(measured.readings[3]);
                measured.readings[3] = makeColor({-0.5, 0.3, 0.3}, kQuvColorSpace_Yxy);
            } else if (change == "rgb readings") {
                QuvColorRelease(measured.readings[3]);
                measured.readings[3] = makeColor({1, 2, 3}, kQuvColorSpace_RGB);
            } else if (change == "no white") {
                QuvColorRelease(measured.targets[1]);
                measured.targets[1] = makeColor({250, 250, 250}, kQuvColorSpace_RGB);
            }
            answer = QuvDisplayUnifiedObjectSetCalibrationPatches(object, measured.targets.data(), measured.readings.data(),
                                                                  change == "zero patches" ? 0 : measured.count(), 120);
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
