/*
 * Checks convertColorSpace, which takes a source space, a coordinate list, a target space and a
 * white, and writes a list whose length depends on the target. Eight spaces are tested by going
 * out from XYZ and back, other rows compare single conversions with known numbers, and the rest
 * check which status a bad request gets. The white sets the scale of XYZ, so the same call serves
 * values relative to 100 and luminances in cd/m2. On refusal the result list must keep its old
 * content.
 */
#include "NumberLists.h"
#include "TestEnvironment.h"

#include "Colorimetry/ColorConversions.h"
#include "Colorimetry/ColorSpaceConversion.h"

using namespace Colorimetry;
using NumberLists::close;
using NumberLists::text;

// Table columns need registered types; the Status and Triple columns below depend on the same
// step.
Q_DECLARE_METATYPE(ColorSpace)
Q_DECLARE_METATYPE(Colorimetry::Status)
Q_DECLARE_METATYPE(Triple)

class ColorSpaceConversionTest : public QObject {
    Q_OBJECT

private slots:
    void roundTripsThroughEverySpace_data();
    void roundTripsThroughEverySpace();
    void knownConversions_data();
    void knownConversions();
    void refusals_data();
    void refusals();
};

void ColorSpaceConversionTest::roundTripsThroughEverySpace_data()
{
    QTest::addColumn<ColorSpace>("space");
    QTest::addColumn<Triple>("white");
    // The second white has Y = 90 and not 100, so a conversion that assumes a fixed scale or a
    // fixed D50 fails in those rows.
    const Triple d50 = iccD50White, candela{85.0, 90.0, 70.0};
    // The first element names std::pair so that the list's type can be deduced; the other braces
    // are then converted to it. The xy and u'v' spaces are absent because two coordinates without
    // luminance cannot lead back to XYZ.
    for (const auto& [name, space] : {std::pair{"Lab", ColorSpace::Lab}, {"LCh", ColorSpace::Lch},
                                      {"Luv", ColorSpace::Luv}, {"Yxy", ColorSpace::Yxy}, {"RGB", ColorSpace::Rgb},
                                      {"HSV", ColorSpace::Hsv}, {"HLS", ColorSpace::Hls}, {"YCbCr", ColorSpace::Ycbcr}}) {
        QTest::addRow("%s, D50", name) << space << d50;
        QTest::addRow("%s, white of 90 cd/m2", name) << space << candela;
    }
}

void ColorSpaceConversionTest::roundTripsThroughEverySpace()
{
    QFETCH(ColorSpace, space);
    QFETCH(Triple, white);
    // An XYZ inside the sRGB gamut for both whites, on the white's scale.
    const double scale = white[1] / 100.0;
    // For the white of 90 the scale is 0.9 and the colour 27, 22.5, 18. It has to lie inside the
    // gamut because RGB clips, and a clipped colour could not return to its start.
    const std::vector<double> xyz{30.0 * scale, 25.0 * scale, 20.0 * scale};
    std::vector<double> there, back;
    QCOMPARE(convertColorSpace(ColorSpace::Xyz, xyz, space, white, there), Success);
    QCOMPARE(convertColorSpace(space, there, ColorSpace::Xyz, white, back), Success);
    QVERIFY2(close(back, xyz, 1e-9), text(back));
}

void ColorSpaceConversionTest::knownConversions_data()
{
    QTest::addColumn<ColorSpace>("from");
    QTest::addColumn<std::vector<double>>("coordinates");
    QTest::addColumn<ColorSpace>("to");
    QTest::addColumn<Triple>("white");
    QTest::addColumn<std::vector<double>>("expected");
    const Triple d50 = iccD50White;
    // RGB 255, 255, 255 stands for the given white itself, so Lab shows no D65 tint although D50
    // is passed.
    QTest::newRow("white RGB is Lab 100 under any white")
        << ColorSpace::Rgb << std::vector<double>{255, 255, 255} << ColorSpace::Lab << d50
        << std::vector<double>{100, 0, 0};
    QTest::newRow("Lab white to RGB") << ColorSpace::Lab << std::vector<double>{100, 0, 0} << ColorSpace::Rgb << d50
                                      << std::vector<double>{255, 255, 255};
    // The colour equals the white, so its Y of 120 means 100 % and each RGB channel is 255.
    QTest::newRow("display white in cd/m2 to RGB")
        << ColorSpace::Xyz << std::vector<double>{114.06, 120.0, 130.69} << ColorSpace::Rgb
        << Triple{114.06, 120.0, 130.69} << std::vector<double>{255, 255, 255};
    QTest::newRow("LCh to Lab") << ColorSpace::Lch << std::vector<double>{50, 20, 90} << ColorSpace::Lab << d50
                                << std::vector<double>{50, 0, 20};
    QTest::newRow("Yxy to XYZ") << ColorSpace::Yxy << std::vector<double>{100, 0.3127, 0.329} << ColorSpace::Xyz << d50
                                << std::vector<double>{95.0456, 100, 108.9058};
    QTest::newRow("XYZ to u'v'") << ColorSpace::Xyz << std::vector<double>{95, 100, 108.9} << ColorSpace::UvPrime
                                 << d50 << std::vector<double>{0.197740, 0.468343};
    // The denominator -2x + 12y + 3 is 6.3226, so u' = 1.2508 / 6.3226 and v' = 2.961 / 6.3226. No
    // luminance is needed between the two chromaticity spaces.
    QTest::newRow("xy to u'v'") << ColorSpace::Xy << std::vector<double>{0.3127, 0.329} << ColorSpace::UvPrime << d50
                                << std::vector<double>{0.197830, 0.468320};
    QTest::newRow("RGB to HSV") << ColorSpace::Rgb << std::vector<double>{255, 0, 0} << ColorSpace::Hsv << d50
                                << std::vector<double>{0, 100, 100};
    // Y is 0 and x, y are the D50 values 0.3457 and 0.3585, since 0 / 0 has no answer of its own.
    QTest::newRow("black to Yxy keeps the white's chromaticity")
        << ColorSpace::Xyz << std::vector<double>{0, 0, 0} << ColorSpace::Yxy << d50
        << std::vector<double>{0, 96.42 / 278.91, 100.0 / 278.91};
}

void ColorSpaceConversionTest::knownConversions()
{
    QFETCH(ColorSpace, from);
    QFETCH(std::vector<double>, coordinates);
    QFETCH(ColorSpace, to);
    QFETCH(Triple, white);
    QFETCH(std::vector<double>, expected);
    std::vector<double> result;
    QCOMPARE(convertColorSpace(from, coordinates, to, white, result), Success);
    QVERIFY2(close(result, expected, 1e-5), text(result));
}

void ColorSpaceConversionTest::refusals_data()
{
    // The spaces are plain integers here because rows use codes such as 11 and -3; they are cast
    // to ColorSpace only at the call.
    QTest::addColumn<int>("from");
    QTest::addColumn<std::vector<double>>("coordinates");
    QTest::addColumn<int>("to");
    QTest::addColumn<Triple>("white");
    QTest::addColumn<Colorimetry::Status>("status");
    const Triple d50 = iccD50White;
    const std::vector<double> three{50, 10, 10};
    // Four values are the right count for CMYK, so the refusal can come only from the space.
    QTest::newRow("CMYK") << 9 << std::vector<double>{0, 0, 0, 0} << 1 << d50 << ColorSpaceNotSupported;
    QTest::newRow("to spectral") << 0 << three << 12 << d50 << ColorSpaceNotSupported;
    QTest::newRow("unused code 11") << 11 << three << 0 << d50 << ColorSpaceNotSupported;
    QTest::newRow("negative code") << -3 << three << 0 << d50 << ColorSpaceNotSupported;
    // This target needs a luminance that xy lacks. The last row, u'v' to xy, is a supported
    // direction and fails on its numbers instead.
    QTest::newRow("xy has no luminance") << 18 << std::vector<double>{0.3, 0.3} << 0 << d50 << ColorSpaceNotSupported;
    QTest::newRow("two values for Lab") << 1 << std::vector<double>{50, 10} << 0 << d50 << NumCoordsMismatch;
    QTest::newRow("no values") << 1 << std::vector<double>{} << 0 << d50 << NumCoordsMismatch;
    QTest::newRow("not a number") << 1 << std::vector<double>{50, std::nan(""), 1} << 0 << d50 << BadValue;
    // Lab divides by the white, so a white of zeros is refused as a parameter before any
    // arithmetic on the colour.
    QTest::newRow("black white") << 0 << three << 1 << Triple{0, 0, 0} << BadParameter;
    QTest::newRow("Yxy with y 0") << 4 << std::vector<double>{50, 0.3, 0} << 1 << d50 << MathError;
    QTest::newRow("u'v' with zero denominator") << 19 << std::vector<double>{0, 0.75} << 18 << d50 << MathError;
}

void ColorSpaceConversionTest::refusals()
{
    QFETCH(int, from);
    QFETCH(std::vector<double>, coordinates);
    QFETCH(int, to);
    QFETCH(Triple, white);
    QFETCH(Colorimetry::Status, status);
    std::vector<double> result{42};
    QCOMPARE(convertColorSpace(static_cast<ColorSpace>(from), coordinates, static_cast<ColorSpace>(to), white, result),
             status);
    // The 42 put in beforehand must survive, which shows that a failing call neither clears nor
    // partly fills the list.
    QCOMPARE(result, std::vector<double>{42});
}

PALIMOR_TEST_GUILESS_MAIN(ColorSpaceConversionTest)
#include "tst_ColorSpaceConversion.moc"
