/*
 * Checks the conversions between XYZ and Lab, Luv, LCh, Yxy and chromaticity pairs, and those
 * between sRGB and XYZ, HSV, HLS and YCbCr. Round trips show that two functions are inverses of
 * each other, while fixed values and LittleCMS results catch an error that both directions share.
 * A slot ending in _data fills a table, and Qt Test then runs the slot of the same name once per
 * row. Conversions that may have to divide by zero return a status and write to an output
 * argument; the others return their result directly.
 */
#include "NumberLists.h"
#include "TestEnvironment.h"

#include "Colorimetry/ColorConversions.h"
#include "Colorimetry/RgbConversions.h"

#include <lcms2.h>

using namespace Colorimetry;
using NumberLists::text;

// Qt Test stores table cells as QVariant, so a type used with addColumn and QFETCH must be known
// to the meta-type system.
Q_DECLARE_METATYPE(Triple)

#define VERIFY_CLOSE(actual, expected, tolerance)                                                           \
    QVERIFY2(NumberLists::close(actual, expected, tolerance), text(actual) + "instead of " + text(expected))

class ColorConversionsTest : public QObject {
    Q_OBJECT

private slots:
    void tristimulusRoundTrips_data();
    void tristimulusRoundTrips();
    void labOfKnownColours_data();
    void labOfKnownColours();
    void labAgreesWithLittleCms();
    void lchOfKnownColours_data();
    void lchOfKnownColours();
    void chromaticities();
    void chromaticityFailures();
    void rgbRoundTrips_data();
    void rgbRoundTrips();
    void rgbOfKnownColours_data();
    void rgbOfKnownColours();
    void srgbClipsOutOfGamutColours();
};

void ColorConversionsTest::tristimulusRoundTrips_data()
{
    QTest::addColumn<Triple>("xyz");
    QTest::newRow("white") << iccD50White;
    QTest::newRow("mid grey") << Triple{18.42, 19.1, 15.76};
    QTest::newRow("saturated red") << Triple{41.24, 21.26, 1.93};
    QTest::newRow("deep blue") << Triple{18.05, 7.22, 95.05};
    // Y over the white's Y is 0.0006, below the 0.008856 at which CIE Lab and Luv change from a
    // cube root to a straight line.
    QTest::newRow("near black (linear part)") << Triple{0.05, 0.06, 0.04};
    // L* comes out near 110.6 here, so a clamp at 100 in either direction would break the round
    // trip.
    QTest::newRow("brighter than white") << Triple{120.0, 130.0, 110.0};
    QTest::newRow("cd/m2 scale") << Triple{9123.5, 10000.0, 7412.25};
}

void ColorConversionsTest::tristimulusRoundTrips()
{
    QFETCH(Triple, xyz);
    const Triple white = iccD50White;
    VERIFY_CLOSE(labToXyz(xyzToLab(xyz, white), white), xyz, 1e-9);
    VERIFY_CLOSE(luvToXyz(xyzToLuv(xyz, white), white), xyz, 1e-9);
    Triple back;
    // The way back divides by y, hence the status; back holds a usable colour only after Success.
    QCOMPARE(yxyToXyz(xyzToYxy(xyz, white), back), Success);
    VERIFY_CLOSE(back, xyz, 1e-9);
    const Triple lab = xyzToLab(xyz, white);
    VERIFY_CLOSE(lchToLab(labToLch(lab)), lab, 1e-9);
}

void ColorConversionsTest::labOfKnownColours_data()
{
    QTest::addColumn<Triple>("xyz");
    QTest::addColumn<Triple>("white");
    QTest::addColumn<Triple>("lab");
    QTest::newRow("D50 white") << iccD50White << iccD50White << Triple{100, 0, 0};
    QTest::newRow("black") << Triple{0, 0, 0} << iccD50White << Triple{0, 0, 0};
    // Y = 18.4187... is L* 50 exactly.
    QTest::newRow("L 50 grey") << Triple{0.9642 * 18.418651851244416, 18.418651851244416,
                                         0.8249 * 18.418651851244416}
                               << iccD50White << Triple{50, 0, 0};
    // With D50 built in instead of the white argument, this row would give a* and b* away from
    // zero.
    QTest::newRow("D65 white against D65") << srgbD65White << srgbD65White << Triple{100, 0, 0};
}

void ColorConversionsTest::labOfKnownColours()
{
    QFETCH(Triple, xyz);
    QFETCH(Triple, white);
    QFETCH(Triple, lab);
    VERIFY_CLOSE(xyzToLab(xyz, white), lab, 1e-9);
}

void ColorConversionsTest::labAgreesWithLittleCms()
{
    // LittleCMS is given a white with Y = 1 while this module uses Y = 100, so the samples below
    // are divided by 100 as well.
    const cmsCIEXYZ d50{0.9642, 1.0, 0.8249};
    // The second colour has ratios to the white of about 0.003, 0.002 and 0.001, so all three
    // channels take the linear branch.
    for (const Triple& xyz : {Triple{30.5, 20.1, 60.7}, Triple{0.3, 0.2, 0.1}, Triple{70, 80, 20}}) {
        const cmsCIEXYZ in{xyz[0] / 100.0, xyz[1] / 100.0, xyz[2] / 100.0};
        cmsCIELab expected;
        cmsXYZ2Lab(&d50, &expected, &in);
        // The parentheses around Triple{...} are needed because the preprocessor would split the
        // macro's arguments at the commas inside bare braces.
        VERIFY_CLOSE(xyzToLab(xyz, {96.42, 100.0, 82.49}), (Triple{expected.L, expected.a, expected.b}), 1e-9);
    }
}

void ColorConversionsTest::lchOfKnownColours_data()
{
    QTest::addColumn<Triple>("lab");
    QTest::addColumn<Triple>("lch");
    QTest::newRow("yellowish") << Triple{50, 0, 20} << Triple{50, 20, 90};
    QTest::newRow("greenish") << Triple{50, -20, 0} << Triple{50, 20, 180};
    // The arc tangent of b* = -20 over a* = 0 is -90 degrees; hue is expected from 0 upwards,
    // hence 270.
    QTest::newRow("negative b gives hue above 180") << Triple{50, 0, -20} << Triple{50, 20, 270};
    // A neutral has no defined hue angle, and the rule tested here is that it reads 0.
    QTest::newRow("neutral") << Triple{70, 0, 0} << Triple{70, 0, 0};
}

void ColorConversionsTest::lchOfKnownColours()
{
    QFETCH(Triple, lab);
    QFETCH(Triple, lch);
    VERIFY_CLOSE(labToLch(lab), lch, 1e-12);
}

void ColorConversionsTest::chromaticities()
{
    // The default white of the program's XYZ values and the D65 chromaticity.
    const Pair uv = xyzToUvPrime({95.0, 100.0, 108.9}, iccD50White);
    // u' = 4X / (X + 15Y + 3Z) = 380 / 1921.7 = 0.19774, and v' = 9Y over the same sum = 0.46834.
    // The tolerance is half a unit of the fifth decimal.
    QVERIFY(std::fabs(uv[0] - 0.19774) < 0.5e-5 && std::fabs(uv[1] - 0.46834) < 0.5e-5);
    Pair d65uv, back;
    QCOMPARE(xyToUvPrime({0.3127, 0.3290}, d65uv), Success);
    QVERIFY(std::fabs(d65uv[0] - 0.19783) < 0.5e-5 && std::fabs(d65uv[1] - 0.46832) < 0.5e-5);
    QCOMPARE(uvPrimeToXy(d65uv, back), Success);
    QVERIFY(std::fabs(back[0] - 0.3127) < 1e-12 && std::fabs(back[1] - 0.3290) < 1e-12);
    Triple xyz;
    QCOMPARE(yxyToXyz({100, 0.3127, 0.329}, xyz), Success);
    // X = 0.3127 * 100 / 0.329 = 95.0456, and Z uses 1 - x - y = 0.3583 in place of x.
    VERIFY_CLOSE(xyz, (Triple{95.0456, 100, 108.9058}), 1e-6);
    // A black keeps the white's chromaticity.
    const Pair black = xyzToXy({0, 0, 0}, iccD50White);
    // X + Y + Z is 0 for black, so there is no ratio to take; 278.91 is the white's own sum, 96.42
    // + 100 + 82.49.
    QVERIFY(std::fabs(black[0] - 96.42 / 278.91) < 1e-12);
}

void ColorConversionsTest::chromaticityFailures()
{
    Triple xyz{1, 2, 3};
    QCOMPARE(yxyToXyz({100, 0.3, 0.0}, xyz), MathError);
    QCOMPARE(yxyToXyz({100, 0.3, std::nan("")}, xyz), MathError);
    // A failed conversion must leave the output argument as the caller had it.
    QCOMPARE(xyz, (Triple{1, 2, 3}));
    Pair out{7, 7};
    // The denominator -2x + 12y + 3 is -3 + 0 + 3 = 0 here. In the next call 6u' - 16v' + 12 is 0
    // - 12 + 12 = 0.
    QCOMPARE(xyToUvPrime({1.5, 0.0}, out), MathError);
    QCOMPARE(uvPrimeToXy({0.0, 0.75}, out), MathError);
    QCOMPARE(out, (Pair{7, 7}));
}

void ColorConversionsTest::rgbRoundTrips_data()
{
    QTest::addColumn<Triple>("rgb");
    QTest::newRow("white") << Triple{255, 255, 255};
    QTest::newRow("black") << Triple{0, 0, 0};
    QTest::newRow("orange") << Triple{250, 140, 20};
    QTest::newRow("dark teal") << Triple{3, 40, 38};
    QTest::newRow("grey") << Triple{128, 128, 128};
    QTest::newRow("magenta") << Triple{255, 0, 255};
    // Channels are doubles on a 0 to 255 scale, and rounding to whole numbers in any step would
    // fail this row.
    QTest::newRow("fractional") << Triple{12.25, 200.5, 99.75};
}

void ColorConversionsTest::rgbRoundTrips()
{
    QFETCH(Triple, rgb);
    const auto closeAbsolute = [](const Triple& a, const Triple& b) {
        return std::fabs(a[0] - b[0]) < 1e-9 && std::fabs(a[1] - b[1]) < 1e-9 && std::fabs(a[2] - b[2]) < 1e-9;
    };
    QVERIFY2(closeAbsolute(xyzToSrgb(srgbToXyz(rgb)), rgb), text(xyzToSrgb(srgbToXyz(rgb))));
    QVERIFY2(closeAbsolute(hsvToRgb(rgbToHsv(rgb)), rgb), text(hsvToRgb(rgbToHsv(rgb))));
    QVERIFY2(closeAbsolute(hlsToRgb(rgbToHls(rgb)), rgb), text(hlsToRgb(rgbToHls(rgb))));
    QVERIFY2(closeAbsolute(ycbcrToRgb(rgbToYcbcr(rgb)), rgb), text(ycbcrToRgb(rgbToYcbcr(rgb))));
}

void ColorConversionsTest::rgbOfKnownColours_data()
{
    QTest::addColumn<Triple>("rgb");
    QTest::addColumn<Triple>("xyz");
    QTest::addColumn<Triple>("hsv");
    QTest::addColumn<Triple>("hls");
    QTest::addColumn<Triple>("ycbcr");
    QTest::newRow("white") << Triple{255, 255, 255} << srgbD65White << Triple{0, 0, 100} << Triple{0, 100, 0}
                           << Triple{255, 128, 128};
    // Y' = 0.299 * 255 = 76.245 and Cr = 128 + 127.5 = 255.5, so YCbCr values are not cut off at
    // 255.
    QTest::newRow("red") << Triple{255, 0, 0} << Triple{41.24, 21.26, 1.93} << Triple{0, 100, 100}
                         << Triple{0, 50, 100} << Triple{76.245, 84.972348, 255.5};
    QTest::newRow("blue") << Triple{0, 0, 255} << Triple{18.05, 7.22, 95.05} << Triple{240, 100, 100}
                          << Triple{240, 50, 100} << Triple{29.07, 255.5, 107.265335};
    // The largest channel is 0.4 and the smallest 0.2. HSV saturation is 0.2 / 0.4 = 50 %, HLS
    // saturation 0.2 / 0.6 = 33.3 %, and HLS lists lightness before saturation.
    QTest::newRow("dark olive") << Triple{102, 102, 51} << Triple{10.828402, 12.566539, 4.986834}
                                << Triple{60, 50, 40} << Triple{60, 30, 33.333333333333336}
                                << Triple{96.186, 102.5, 132.146933};
}

void ColorConversionsTest::rgbOfKnownColours()
{
    QFETCH(Triple, rgb);
    QFETCH(Triple, xyz);
    QFETCH(Triple, hsv);
    QFETCH(Triple, hls);
    QFETCH(Triple, ycbcr);
    VERIFY_CLOSE(srgbToXyz(rgb), xyz, 1e-4);
    VERIFY_CLOSE(rgbToHsv(rgb), hsv, 1e-9);
    VERIFY_CLOSE(rgbToHls(rgb), hls, 1e-9);
    VERIFY_CLOSE(rgbToYcbcr(rgb), ycbcr, 1e-4);
}

void ColorConversionsTest::srgbClipsOutOfGamutColours()
{
    // The sRGB matrix gives a linear red of about -0.30 for this green, which must be clipped to 0
    // before the power curve, while green stays in range.
    const Triple rgb = xyzToSrgb({10.0, 40.0, 2.0});
    QCOMPARE(rgb[0], 0.0);
    QVERIFY(rgb[1] > 0.0 && rgb[1] <= 255.0);
    QCOMPARE(xyzToSrgb({200, 200, 200}), (Triple{255, 255, 255}));
}

// The .moc include after this line is needed because the Q_OBJECT class is declared in a source
// file and not in a header.
PALIMOR_TEST_GUILESS_MAIN(ColorConversionsTest)
#include "tst_ColorConversions.moc"
