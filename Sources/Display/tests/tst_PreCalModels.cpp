// The pre-calibration computations: primaries matrix, reachable luminance,
// white point indicators, contrast indicator and clip test.

#include "DisplayProfileOptionsInfo.h"
#include "LabColorValue.h"
#include "LogText.h"
#include "MeasuredColorValue.h"
#include "PreCalBrightnessModel.h"
#include "PreCalContrastModel.h"
#include "PreCalWhitePointModel.h"
#include "TestEnvironment.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <QtTest>

#include <memory>

namespace {

using Triple = QVector<double>;

// XYZ rows of the three primaries, scaled so that their Y values add up to 100 (21.26 + 71.52 +
// 7.22). All three added together give 95.05, 100, 108.9, which is the D65 white the luminance
// tests count on.
const Triple srgbRed{41.24, 21.26, 1.93};
const Triple srgbGreen{35.76, 71.52, 11.92};
const Triple srgbBlue{18.05, 7.22, 95.05};

// Wraps one XYZ reading as a white measurement. The triple must hold three values, since at()
// asserts on a shorter one in debug builds.
Quvx::MeasuredColorValue xyzMeasurement(const Triple& xyz)
{
    Quvx::MeasuredColorValue measured(ILLUMINATION_EMISSIVE, nullptr);
    measured.addColorValue(new Quvx::XYZColorValue(xyz.at(0), xyz.at(1), xyz.at(2)));
    return measured;
}

// Adds element by element, as light from three channels adds up. The + operator of QVector would
// join the triples into nine values instead, which is what the matrix rows further down use.
Triple sum(const Triple& a, const Triple& b, const Triple& c)
{
    return {a[0] + b[0] + c[0], a[1] + b[1] + c[1], a[2] + b[2] + c[2]};
}

// The model's primaries measured with the three XYZ rows.
void measurePrimaries(PreCalBaseModel& model, QList<Quvx::Patch> patches, const QVector<Triple>& rows)
{
    // Rows are matched to patches by position, so they must come in the order red, green, blue
    // that primaryPatches() returns.
    for (int i = 0; i < 3; ++i)
        patches[i].addMeasuredColor(ILLUMINATION_EMISSIVE,
                                    new Quvx::XYZColorValue(rows[i].at(0), rows[i].at(1), rows[i].at(2)));
    // The list was taken by value, so the measurements reach the model only through this call.
    // Without it the model would still hold the unmeasured patches from primaryPatches().
    model.setPatches(patches);
}

// Only the chromaticity matters to the callers. The Y of 1.0 is a placeholder, and
// targetLuminance() checks that changing it leaves the result alone.
void setD65(DisplayProfileOptionsInfo& options)
{
    options.setWhitePointType(DisplayProfileOptionsInfo::Yxy);
    options.setWhitePointYxy(1.0, 0.3127, 0.3290);
}

// Measures both patches of each pair: XYZ levels (Y) or L*a*b* only.
QList<Quvx::Patch> measuredPairs(QList<Quvx::Patch> patches, const QVector<QPair<double, double>>& levels,
                                 bool lab = false)
{
    // Pair n fills patches 2n (white) and 2n + 1 (gray), so the list needs at least twice as many
    // patches as there are levels.
    for (int pair = 0; pair < levels.size(); ++pair) {
        const double values[2] = {levels[pair].first, levels[pair].second};
        for (int k = 0; k < 2; ++k) {
            // The cast gives both branches of the conditional a common pointer type. In XYZ mode
            // the level is Y, with X and Z in fixed proportion so the colour stays near neutral;
            // in L*a*b* mode the same number is L* with a* and b* zero.
            Quvx::ColorValue* value = lab ? static_cast<Quvx::ColorValue*>(new Quvx::LabColorValue(values[k], 0, 0))
                                          : new Quvx::XYZColorValue(values[k] * 0.95, values[k], values[k] * 1.09);
            patches[pair * 2 + k].addMeasuredColor(ILLUMINATION_EMISSIVE, value);
        }
    }
    return patches;
}

int count(const QString& text, const QString& line)
{
    return text.count(line);
}

}

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Every test builds its own models and options, so these carry nothing over, but the
// log text is shared: a message found there may come from an earlier test.
class tst_PreCalModels : public QObject
{
    Q_OBJECT

private slots:
    void primaryAndContrastPatches()
    {
        DisplayProfileOptionsInfo options;
        PreCalBrightnessModel brightness(&options);
        const QList<Quvx::Patch> primaries = brightness.primaryPatches();
        QCOMPARE(primaries.size(), 3);
        // Asking for the patches also stores them in the model, besides returning them.
        QCOMPARE(brightness.patches().size(), 3);
        const QVector<Triple> expected{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        for (int i = 0; i < 3; ++i) {
            Quvx::ColorValue* target = nullptr;
            QVERIFY(primaries[i].targetColor(kQuvColorSpace_RGB, target));
            QCOMPARE(target->coordinates(), expected[i]);
        }
        // A second request starts over.
        PreCalWhitePointModel whitePoint(&options);
        // If the second call appended to the stored list, the size checked next would be 6.
        whitePoint.primaryPatches();
        QCOMPARE(whitePoint.primaryPatches().size(), 3);

        PreCalContrastModel contrast;
        const QList<Quvx::Patch> clip = contrast.clipTestPatches();
        QCOMPARE(clip.size(), 6);
        // Asked of the same model right after the six clip patches, so this also shows that the
        // two lists do not add up.
        QCOMPARE(contrast.contrastPatches().size(), 2);
        for (int i = 0; i < 6; ++i) {
            Quvx::ColorValue* target = nullptr;
            QVERIFY(clip[i].targetColor(kQuvColorSpace_RGB, target));
            // Even positions are full white and odd ones the gray at 242, the white-then-gray
            // order that measuredPairs() relies on.
            const double level = i % 2 ? 242 : 255;
            QCOMPARE(target->coordinates(), (Triple{level, level, level}));
        }
    }

    void invertMatrix_data()
    {
        QTest::addColumn<Triple>("matrix");
        QTest::addColumn<bool>("invertible");
        // Here + joins the triples into one row-major 3x3 matrix of nine values.
        QTest::newRow("sRGB primaries") << (srgbRed + srgbGreen + srgbBlue) << true;
        QTest::newRow("two equal rows") << (srgbRed + srgbRed + srgbBlue) << false;
        // The parentheses matter: they make nine zeros, while braces would make a list of the two
        // values 9 and 0.
        QTest::newRow("zero") << Triple(9, 0.0) << false;
        // Subtracting the first row from the other two leaves a on the diagonal, so the
        // determinant is a * a = 1e-7. With 1.01 in the next row it is 0.01 * 0.01 = 1e-4.
        const double a = std::sqrt(1e-7);
        QTest::newRow("det 1e-7, elements near 1") << Triple{1, 1, 1, 1, 1 + a, 1, 1, 1, 1 + a} << false;
        QTest::newRow("det 1e-4, elements near 1") << Triple{1, 1, 1, 1, 1.01, 1, 1, 1, 1.01} << true;
        // The determinant is 1e-9, smaller than the 1e-7 refused above, yet this matrix must
        // invert. A fixed limit on the determinant cannot satisfy both rows; the size of the
        // elements has to count.
        QTest::newRow("small but well conditioned") << Triple{1e-3, 0, 0, 0, 1e-3, 0, 0, 0, 1e-3} << true;
    }

    void invertMatrix()
    {
        QFETCH(Triple, matrix);
        QFETCH(bool, invertible);
        double inverse[9];
        // The marker value shows whether a refused matrix leaves the output array untouched.
        std::fill(inverse, inverse + 9, 42.0);
        QCOMPARE(PreCalBaseModel::invertMatrix(matrix.constData(), inverse), invertible);
        if (!invertible) {
            QVERIFY(std::all_of(inverse, inverse + 9, [](double v) { return v == 42.0; }));
            return;
        }
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // Multiplies the matrix by its inverse and expects the identity, so no precomputed
                // inverse is needed.
                double product = 0;
                for (int k = 0; k < 3; ++k)
                    product += matrix[i * 3 + k] * inverse[k * 3 + j];
                QVERIFY2(std::fabs(product - (i == j ? 1.0 : 0.0)) < 1e-9, qPrintable(QString::number(product)));
            }
    }

    void xyzToRgbRoundTrip()
    {
        DisplayProfileOptionsInfo options;
        PreCalBrightnessModel model(&options);
        measurePrimaries(model, model.primaryPatches(), {srgbRed, srgbGreen, srgbBlue});
        // Three different amounts, so that swapped channels or a transposed matrix would show up.
        const QList<double> amounts{0.2, 0.5, 0.9};
        QList<double> xyz;
        QVERIFY(model.calcXYZfromRGB(amounts, xyz));
        QCOMPARE(xyz.size(), 3);
        // Y is each amount times the Y of its primary: 4.252 + 35.76 + 6.498 = 46.51.
        QCOMPARE(xyz[1], 0.2 * 21.26 + 0.5 * 71.52 + 0.9 * 7.22);
        QList<double> back;
        QVERIFY(model.xyzToRGB(xyz, back));
        QCOMPARE(back.size(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY(std::fabs(back[i] - amounts[i]) < 1e-12);
    }

    // Linearly dependent primaries fail each computation with the same log line.
    void singularPrimaries_data()
    {
        QTest::addColumn<int>("operation");
        QTest::newRow("xyzToRGB") << 0;
        QTest::newRow("getTargetLuminance") << 1;
        QTest::newRow("calcRGBIndicators") << 2;
    }

    void singularPrimaries()
    {
        QFETCH(int, operation);
        DisplayProfileOptionsInfo options;
        setD65(options);
        PreCalBrightnessModel brightness(&options);
        PreCalWhitePointModel whitePoint(&options);
        // Red stands in for green as well, so two rows are equal and the determinant is zero.
        const QVector<Triple> rows{srgbRed, srgbRed, srgbBlue};
        measurePrimaries(brightness, brightness.primaryPatches(), rows);
        measurePrimaries(whitePoint, whitePoint.primaryPatches(), rows);
        // A complete, valid white, so that only the primaries can make the call fail.
        const Quvx::MeasuredColorValue white = xyzMeasurement({95.05, 100, 108.9});

        // The log keeps text from earlier rows, so finding the message would prove nothing. The
        // count has to grow during this call.
        const int before = count(PalimorTest::displayLogText(), QStringLiteral("Matrix of primaries not invertable"));
        QList<double> out;
        double value = -5;
        switch (operation) {
        case 0:
            QVERIFY(!brightness.xyzToRGB({95.05, 100, 108.9}, out));
            break;
        case 1:
            QVERIFY(!brightness.getTargetLuminance(white, value));
            break;
        default:
            QVERIFY(!whitePoint.calcRGBIndicators(white, out, value));
            break;
        }
        // Both outputs must keep what they held before a failed call. xyzToRGB() does not receive
        // this value, so for that row only the list check says anything.
        QCOMPARE(value, -5.0);
        QVERIFY(out.isEmpty());
        QVERIFY(count(PalimorTest::displayLogText(), QStringLiteral("Matrix of primaries not invertable")) > before);
    }

    void missingMeasurements()
    {
        DisplayProfileOptionsInfo options;
        setD65(options);
        PreCalWhitePointModel model(&options);
        // Stores patches without any measurement, which makes the next call fail while reading the
        // primaries.
        model.primaryPatches();
        QList<double> rgb;
        QVERIFY(!model.xyzToRGB({1, 1, 1}, rgb));
        QVERIFY(PalimorTest::displayLogText().contains(
            QStringLiteral("PreCalBaseModel::getXYZColorValue() - Could not get XYZ measurement for patch")));

        measurePrimaries(model, model.primaryPatches(), {srgbRed, srgbGreen, srgbBlue});
        // The primaries are complete now, so the failure comes from the white: an L*a*b* reading
        // is not converted to XYZ in its place.
        Quvx::MeasuredColorValue labOnly(ILLUMINATION_EMISSIVE, nullptr);
        labOnly.addColorValue(new Quvx::LabColorValue(100, 0, 0));
        double temperature = 0;
        QVERIFY(!model.calcRGBIndicators(labOnly, rgb, temperature));
        QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("Could not get XYZ measurement for white patch.")));

        PreCalBrightnessModel brightness(&options);
        measurePrimaries(brightness, brightness.primaryPatches(), {srgbRed, srgbGreen, srgbBlue});
        double luminance = -1;
        QVERIFY(!brightness.getTargetLuminance(labOnly, luminance));
        QCOMPARE(luminance, -1.0);

        // A native white point has no target chromaticity.
        options.setWhitePointType(DisplayProfileOptionsInfo::Native);
        // White and primaries are both usable here, which leaves the white point type as the only
        // cause of failure.
        QVERIFY(!brightness.getTargetLuminance(xyzMeasurement({95, 100, 108}), luminance));
        QCOMPARE(luminance, -1.0);
        QVERIFY(!model.calcRGBIndicators(xyzMeasurement({95, 100, 108}), rgb, temperature));
        QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("Could not convert Yxy white patch to XYZ.")));
    }

    void targetLuminance_data()
    {
        QTest::addColumn<Triple>("white");
        QTest::addColumn<double>("expected");
        // The tolerance is needed because the target x and y are rounded to four decimals, so D65
        // does not match the sum of the primaries exactly. The half-blue white itself measures Y =
        // 21.26 + 71.52 + 3.61 = 96.39, yet 50 is expected: red and green must drop to half as
        // well to reach the target chromaticity.
        QTest::addColumn<double>("tolerance");
        // The sRGB primaries make D65 at 100 with all three at full amount.
        QTest::newRow("sum of sRGB primaries") << sum(srgbRed, srgbGreen, srgbBlue) << 100.0 << 0.1;
        // Blue at half: D65 is limited by blue, so half the luminance.
        QTest::newRow("blue at half")
            << sum(srgbRed, srgbGreen, Triple{srgbBlue[0] / 2, srgbBlue[1] / 2, srgbBlue[2] / 2}) << 50.0 << 0.1;
    }

    void targetLuminance()
    {
        QFETCH(Triple, white);
        QFETCH(double, expected);
        QFETCH(double, tolerance);
        DisplayProfileOptionsInfo options;
        setD65(options);
        PreCalBrightnessModel model(&options);
        measurePrimaries(model, model.primaryPatches(), {srgbRed, srgbGreen, srgbBlue});
        double luminance = 0;
        QVERIFY(model.getTargetLuminance(xyzMeasurement(white), luminance));
        QVERIFY2(std::fabs(luminance - expected) < tolerance, qPrintable(QString::number(luminance)));
        // The Y stored with the target does not matter.
        options.setWhitePointYxy(250.0, 0.3127, 0.3290);
        // The first result is the yardstick, so any influence of the new Y of 250 would show.
        double again = 0;
        QVERIFY(model.getTargetLuminance(xyzMeasurement(white), again));
        QCOMPARE(again, luminance);
    }

    void whitePointIndicators()
    {
        DisplayProfileOptionsInfo options;
        setD65(options);
        PreCalWhitePointModel model(&options);
        measurePrimaries(model, model.primaryPatches(), {srgbRed, srgbGreen, srgbBlue});

        // A white at the target chromaticity, at any luminance.
        Quvx::XYZColorValue target;
        // Y is 180 here while the options hold 1.0, so indicators near zero require luminance to
        // be scaled out before comparing.
        QVERIFY(Quvx::YxyColorValue(180.0, 0.3127, 0.3290).convertTo(target));
        QList<double> rgb;
        double temperature = 0;
        QVERIFY(model.calcRGBIndicators(xyzMeasurement({target.X(), target.Y(), target.Z()}), rgb, temperature));
        QCOMPARE(rgb.size(), 3);
        for (double indicator : rgb)
            QVERIFY2(std::fabs(indicator) < 1e-9, qPrintable(QString::number(indicator)));
        QVERIFY2(std::fabs(temperature - 6504) < 10, qPrintable(QString::number(temperature)));

        // Too much red: at Y 100 red is above and green and blue alike below target.
        rgb.clear();
        // Worked through: the target at Y 180 takes about 1.8 of each primary, and the extra red
        // makes that 1.9, 1.8, 1.8 at Y 182.126. Scaled to Y 100 this is about 1.043, 0.988,
        // 0.988, so green and blue fall below target although neither was changed.
        QVERIFY(model.calcRGBIndicators(
            xyzMeasurement({target.X() + 0.1 * srgbRed[0], target.Y() + 0.1 * srgbRed[1], target.Z() + 0.1 * srgbRed[2]}),
            rgb, temperature));
        QVERIFY2(rgb[0] > 0.03, qPrintable(QStringLiteral("%1 %2 %3").arg(rgb[0]).arg(rgb[1]).arg(rgb[2])));
        QVERIFY(rgb[1] < 0);
        QVERIFY(std::fabs(rgb[1] - rgb[2]) < 1e-5);
    }

    void daylight_data()
    {
        QTest::addColumn<double>("kelvin");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("D65") << 6504.0 << 0.3127 << 0.3290;
        QTest::newRow("D50") << 5003.0 << 0.3457 << 0.3585;
    }

    void daylight()
    {
        QFETCH(double, kelvin);
        QFETCH(double, x);
        QFETCH(double, y);
        // The caller owns the returned object, hence the unique_ptr. The null check has to come
        // before the coordinates are read.
        std::unique_ptr<Quvx::YxyColorValue> yxy(PreCalWhitePointModel::daylightYxy(kelvin));
        QVERIFY(yxy);
        QVERIFY2(std::fabs(yxy->x() - x) < 5e-4, qPrintable(QString::number(yxy->x())));
        QVERIFY2(std::fabs(yxy->y() - y) < 5e-4, qPrintable(QString::number(yxy->y())));
        // A temperature outside the usable range gives a null pointer, so there is nothing to
        // delete.
        QVERIFY(!PreCalWhitePointModel::daylightYxy(-1.0));
    }

    void contrastIndicator()
    {
        PreCalContrastModel model;
        double indicator = 7;
        // measuredPairs() fills in its own copy of this list, so each call below starts from blank
        // patches. The unmeasured case further down depends on that too.
        const QList<Quvx::Patch> patches = model.contrastPatches();
        // The first pair becomes the reference.
        QVERIFY(!model.calcContrastIndicator(indicator, measuredPairs(patches, {{150, 140}})));
        // Taking a reference returns false and leaves the indicator alone, so a false result does
        // not always mean a bad measurement.
        QCOMPARE(indicator, 7.0);
        QCOMPARE(model.referenceWhite(), 150.0);
        QCOMPARE(model.referenceGray(), 140.0);
        QVERIFY(model.calcContrastIndicator(indicator, measuredPairs(patches, {{150, 149}})));
        // The sign follows the gap between white and gray compared with the reference gap of 10: a
        // gap of 1 is positive, 30 is negative and 10 again gives zero.
        QCOMPARE(indicator, 0.5);
        QVERIFY(model.calcContrastIndicator(indicator, measuredPairs(patches, {{150, 120}})));
        QCOMPARE(indicator, -1.0);
        QVERIFY(model.calcContrastIndicator(indicator, measuredPairs(patches, {{150, 140}})));
        QCOMPARE(indicator, 0.0);
        // A white 0.1 above is still judged against the reference; more replaces it.
        QVERIFY(model.calcContrastIndicator(indicator, measuredPairs(patches, {{150.1, 149}})));
        // This also proves that 150.1 did not become the reference. If it had, 150.2 would be only
        // 0.1 above it and would have been judged instead of replacing it.
        QVERIFY(!model.calcContrastIndicator(indicator, measuredPairs(patches, {{150.2, 149}})));
        QCOMPARE(model.referenceWhite(), 150.2);
        // Unmeasured patches fail and keep the reference.
        QVERIFY(!model.calcContrastIndicator(indicator, patches));
        QCOMPARE(model.referenceWhite(), 150.2);
        QVERIFY(PalimorTest::displayLogText().contains(
            QStringLiteral("Unable to find White or Gray measurement from patches")));
        model.reset();
        QCOMPARE(model.referenceWhite(), 0.0);
        QCOMPARE(model.referenceGray(), 0.0);
    }

    void clipTest_data()
    {
        QTest::addColumn<double>("white");
        QTest::addColumn<double>("gray");
        QTest::addColumn<bool>("lab");
        QTest::addColumn<bool>("passes");
        // The limit itself fails: the ratio of gray to white must be below 0.95.
        QTest::newRow("ratio exactly 0.95") << 100.0 << 95.0 << false << false;
        QTest::newRow("94.9") << 100.0 << 94.9 << false << true;
        QTest::newRow("gray brighter than white") << 100.0 << 101.0 << false << false;
        // With a white of zero there is no ratio to form, so the test must fail without dividing.
        QTest::newRow("black white") << 0.0 << 0.0 << false << false;
        QTest::newRow("L* only, 90 / 100") << 100.0 << 90.0 << true << true;
        // Shows that L* is compared as it stands. Converted to luminance, L* 96 would be about 90
        // percent of white and would pass.
        QTest::newRow("L* only, 96 / 100") << 100.0 << 96.0 << true << false;
    }

    void clipTest()
    {
        QFETCH(double, white);
        QFETCH(double, gray);
        QFETCH(bool, lab);
        QFETCH(bool, passes);
        PreCalContrastModel model;
        // Only the third pair decides.
        const QList<Quvx::Patch> patches =
            measuredPairs(model.clipTestPatches(), {{100, 10}, {100, 100}, {white, gray}}, lab);
        // Taken alone, the first pair would pass (ratio 0.1) and the second would fail (ratio
        // 1.0), so using either one would give a wrong result in some rows.
        QCOMPARE(model.passesClipTest(patches), passes);
        // A black white is left out because it has no ratio to log. The levels are written in the
        // shortest form that reads back exactly, such as 94.9, and the ratio itself is not
        // compared.
        if (white > 0)
            QVERIFY(PalimorTest::displayLogText().contains(
                QStringLiteral("Contrast Clip Test: White: %1, Gray: %2, Ratio: ")
                    .arg(white, 0, 'g', QLocale::FloatingPointShortest)
                    .arg(gray, 0, 'g', QLocale::FloatingPointShortest)));
    }

    void mixedColourSpacesFail()
    {
        Quvx::Patch white;
        white.addMeasuredColor(ILLUMINATION_EMISSIVE, new Quvx::XYZColorValue(95, 100, 108));
        Quvx::Patch gray;
        gray.addMeasuredColor(ILLUMINATION_EMISSIVE, new Quvx::LabColorValue(90, 0, 0));
        double w = -1;
        double g = -1;
        // White has only XYZ and gray only L*a*b*, so there is no space in which the two can be
        // compared.
        QVERIFY(!PreCalContrastModel::getWhiteAndGray(white, gray, w, g));
        // Once both carry L*a*b*, L* decides.
        Quvx::MeasuredColorValue* measured = nullptr;
        // Returns a pointer to the measurement held by the patch, so the value added next changes
        // the patch in place.
        QVERIFY(white.measuredColor(ILLUMINATION_EMISSIVE, measured));
        measured->addColorValue(new Quvx::LabColorValue(100, 0, 0));
        QVERIFY(PreCalContrastModel::getWhiteAndGray(white, gray, w, g));
        QCOMPARE(w, 100.0);
        // Gray has only an L* to offer, so 90 must come from there. White cannot show the
        // difference, as its Y and its L* are both 100.
        QCOMPARE(g, 90.0);
    }
};

PALIMOR_TEST_MAIN(tst_PreCalModels)
#include "tst_PreCalModels.moc"
