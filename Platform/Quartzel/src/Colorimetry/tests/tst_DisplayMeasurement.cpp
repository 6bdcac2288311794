/*
 * Checks the conversion of absolute display measurements to Lab under D50. A colour is scaled so
 * that the display white has Y = 100, adapted to D50 by a given matrix or, with a null pointer, by
 * the default one, and then converted to Lab. The tests cover the white itself, independence from
 * brightness, a matrix of the caller's own, and refused input.
 */
#include "TestEnvironment.h"

#include "Colorimetry/ChromaticAdaptation.h"
#include "Colorimetry/ColorConversions.h"
#include "Colorimetry/DisplayMeasurement.h"

using namespace Colorimetry;

class DisplayMeasurementTest : public QObject {
    Q_OBJECT

private slots:
    void measuredWhiteBecomesLabWhite();
    void coloursAreRelativeToTheWhite();
    void givenMatrixReplacesBradford();
    void refusals();
};

// A display white near D65 at 120 cd/m2.
static const Triple displayWhite{114.06, 120.0, 130.69};

void DisplayMeasurementTest::measuredWhiteBecomesLabWhite()
{
    Triple lab;
    QCOMPARE(displayMeasurementToD50Lab(displayWhite, displayWhite, nullptr, lab), Success);
    QVERIFY(std::fabs(lab[0] - 100.0) < 1e-9 && std::fabs(lab[1]) < 1e-9 && std::fabs(lab[2]) < 1e-9);
}

void DisplayMeasurementTest::coloursAreRelativeToTheWhite()
{
    // The same colour measured on a display twice as bright is the same Lab.
    const Triple colour{30.2, 24.0, 50.1};
    // Only ratios to the white count: 24 / 120 and 48 / 240 are both 0.2.
    const Triple brighterWhite{displayWhite[0] * 2, displayWhite[1] * 2, displayWhite[2] * 2};
    Triple lab, labBrighter;
    QCOMPARE(displayMeasurementToD50Lab(colour, displayWhite, nullptr, lab), Success);
    QCOMPARE(displayMeasurementToD50Lab({colour[0] * 2, colour[1] * 2, colour[2] * 2}, brighterWhite, nullptr,
                                        labBrighter),
             Success);
    for (int k = 0; k < 3; ++k)
        QVERIFY(std::fabs(lab[k] - labBrighter[k]) < 1e-9);
    // A grey of 20 % of the white: L* 51.84, neutral.
    Triple grey;
    // Y is 24 / 120 = 0.2, so L* = 116 * cbrt(0.2) - 16 = 51.837.
    QCOMPARE(displayMeasurementToD50Lab({displayWhite[0] * 0.2, 24.0, displayWhite[2] * 0.2}, displayWhite, nullptr,
                                        grey),
             Success);
    QVERIFY(std::fabs(grey[0] - 51.8372) < 1e-4 && std::fabs(grey[1]) < 1e-9 && std::fabs(grey[2]) < 1e-9);
}

void DisplayMeasurementTest::givenMatrixReplacesBradford()
{
    const Triple colour{30.2, 24.0, 50.1};
    // Dividing by 120 / 100 = 1.2 brings the white to Y = 100. The expected value below scales the
    // colour the same way before applying the matrix.
    const Triple relativeWhite{displayWhite[0] / 1.2, 100.0, displayWhite[2] / 1.2};
    const Matrix3 cat02 = adaptationMatrix(AdaptationMethod::Cat02, relativeWhite, iccD50White);
    Triple lab;
    QCOMPARE(displayMeasurementToD50Lab(colour, displayWhite, &cat02, lab), Success);
    const Triple expected = xyzToLab(cat02.apply({colour[0] / 1.2, colour[1] / 1.2, colour[2] / 1.2}), iccD50White);
    for (int k = 0; k < 3; ++k)
        QVERIFY(std::fabs(lab[k] - expected[k]) < 1e-9);
    Triple bradfordLab;
    QCOMPARE(displayMeasurementToD50Lab(colour, displayWhite, nullptr, bradfordLab), Success);
    // The two adaptations must differ visibly for this colour, or the match above could not tell
    // which one was used.
    QVERIFY(std::fabs(bradfordLab[1] - lab[1]) > 1e-4);
}

void DisplayMeasurementTest::refusals()
{
    Triple lab{1, 2, 3};
    QCOMPARE(displayMeasurementToD50Lab({1, 1, 1}, {0, 0, 0}, nullptr, lab), MathError);
    QCOMPARE(displayMeasurementToD50Lab({1, 1, 1}, {90, -1, 80}, nullptr, lab), MathError);
    QCOMPARE(displayMeasurementToD50Lab({std::nan(""), 1, 1}, displayWhite, nullptr, lab), BadValue);
    Matrix3 broken = Matrix3::identity();
    // A single infinite element makes the matrix unusable.
    broken.m[5] = HUGE_VAL;
    QCOMPARE(displayMeasurementToD50Lab({1, 1, 1}, displayWhite, &broken, lab), BadValue);
    // None of the four refusals may touch the output. The extra parentheses keep the commas in the
    // braces from splitting the macro's arguments.
    QCOMPARE(lab, (Triple{1, 2, 3}));
}

PALIMOR_TEST_GUILESS_MAIN(DisplayMeasurementTest)
#include "tst_DisplayMeasurement.moc"
