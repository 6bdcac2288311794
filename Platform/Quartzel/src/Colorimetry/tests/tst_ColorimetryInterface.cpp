/*
 * Runs colour conversions through the engine's C-style interface, where colours, illuminants and
 * colour-space definitions are opaque handles and errors come back through a status pointer. Tests
 * build a colour from coordinates or a flat spectrum, convert it to a space code or under a
 * definition, and read the coordinates back from the new handle. A definition joins space,
 * illuminant and observer, while a measured white travels with the colour. A refused conversion
 * returns null and sets the status.
 */
#include "EngineHandles.h"
#include "NumberLists.h"
#include "TestEnvironment.h"

#include <cmath>

// Colour-space definitions and conversions through the engine interface.
using namespace EngineHandles;
using NumberLists::close;
using NumberLists::text;

// The expected and coordinates columns hold lists of different lengths, so the vector type itself
// has to be registered for the tables.
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

// A spectrum with one factor in all bands. Its result is simple to predict: 1.0 gives the
// illuminant's white, and smaller factors give neutral greys of it.
Color spectrum(double factor, int count = 36)
{
    return color(std::vector<double>(count, factor), kQuvColorSpace_Spectral);
}

// Wraps the returned handle at once. Callers may omit status when they check the result in another
// way.
Color convert(QuvColorRef source, QuvColorSpaceDefinitionRef definition, KZRStatus* status = nullptr)
{
    return Color(QuvConvertColorWithColorSpaceDefinition(source, definition, status));
}

}

class ColorimetryInterfaceTest : public QObject {
    Q_OBJECT

private slots:
    void spectraUnderDefinitions_data();
    void spectraUnderDefinitions();
    void roundTripsBetweenSpaces_data();
    void roundTripsBetweenSpaces();
    void daylightTemperatureToChromaticity();
    void emissiveXyzWithWhiteToSrgb();
    void densities_data();
    void densities();
    void chromaticAdaptation();
    void displayMeasurementsToD50Lab();
    void spectralToXyz();
    void conversionRefusals_data();
    void conversionRefusals();
    void definitionRefusals();
};

void ColorimetryInterfaceTest::spectraUnderDefinitions_data()
{
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("illuminant");
    QTest::addColumn<int>("observer");
    QTest::addColumn<double>("factor");
    QTest::addColumn<std::vector<double>>("expected");
    // Codes in these rows follow the row names: illuminant 1 is D50, 3 is D65 and 7 is A, and
    // observer 0 means 2 degrees and 1 means 10 degrees.
    QTest::newRow("white, Lab D50 2") << 1 << 1 << 0 << 1.0 << std::vector<double>{100, 0, 0};
    QTest::newRow("white, XYZ D50 2") << 0 << 1 << 0 << 1.0 << std::vector<double>{96.422, 100, 82.521};
    QTest::newRow("white, XYZ D65 10") << 0 << 3 << 1 << 1.0 << std::vector<double>{94.811, 100, 107.304};
    // L* = 116 * cbrt(0.18) - 16 = 49.4961. A flat spectrum scales X, Y and Z alike, so lightness
    // is the same under A and D65.
    QTest::newRow("grey 18 %, Lab A 2") << 1 << 7 << 0 << 0.18 << std::vector<double>{49.4961, 0, 0};
    QTest::newRow("grey 18 %, LCh D65 2") << 17 << 3 << 0 << 0.18 << std::vector<double>{49.4961, 0, 0};
}

void ColorimetryInterfaceTest::spectraUnderDefinitions()
{
    QFETCH(int, space);
    QFETCH(int, illuminant);
    QFETCH(int, observer);
    QFETCH(double, factor);
    QFETCH(std::vector<double>, expected);
    const Illuminant light = standardIlluminant(illuminant);
    // Starting at -1 makes a call that never writes its status show up in the comparison that
    // follows.
    KZRStatus status = -1;
    // The integer codes go in as they are; the observer is the third argument, after the
    // illuminant handle.
    const Definition definition(QuvCreateColorSpaceWithSpaceIllumAndObserver(space, light.get(), observer, &status));
    QCOMPARE(status, KZR_SUCCESS);
    const Color result = convert(spectrum(factor).get(), definition.get(), &status);
    QCOMPARE(status, KZR_SUCCESS);
    // The new colour must carry the space of the definition, otherwise its three numbers would be
    // read in the wrong space later on.
    QCOMPARE(QuvColorGetColorSpace(result.get(), nullptr), space);
    // The 10 degree white of the CIE is summed at 1 nm, ours at 5 nm.
    QVERIFY2(close(coordinatesOf(result.get()), expected, 3e-4), text(coordinatesOf(result.get())));
}

void ColorimetryInterfaceTest::roundTripsBetweenSpaces_data()
{
    QTest::addColumn<int>("space");
    // These are raw space codes. Spaces without luminance and spectral or density spaces are left
    // out, as they offer no way back to XYZ.
    for (int space : {1, 2, 3, 4, 5, 7, 8, 17})
        QTest::addRow("XYZ to %d and back", space) << space;
}

void ColorimetryInterfaceTest::roundTripsBetweenSpaces()
{
    QFETCH(int, space);
    // The colour must fit the sRGB gamut, because clipping on the way out would lose what the way
    // back needs.
    const std::vector<double> xyz{30.0, 25.0, 20.0};
    const Color source = color(xyz, kQuvColorSpace_XYZ);
    KZRStatus status = -1;
    // QuvConvertColor takes a space code and no definition, so no illuminant or observer is passed
    // in either direction.
    const Color there(QuvConvertColor(source.get(), space, &status));
    QCOMPARE(status, KZR_SUCCESS);
    QCOMPARE(QuvColorGetColorSpace(there.get(), nullptr), space);
    const Color back(QuvConvertColor(there.get(), kQuvColorSpace_XYZ, &status));
    QCOMPARE(status, KZR_SUCCESS);
    QVERIFY2(close(coordinatesOf(back.get()), xyz, 1e-9), text(coordinatesOf(back.get())));
}

void ColorimetryInterfaceTest::daylightTemperatureToChromaticity()
{
    // Daylight illuminant, its XYZ, then Yxy: what the program does for a
    // white-point temperature.
    KZRStatus status = -1;
    const Illuminant daylight(QuvIlluminantCreateForDaylight(6504.0, &status));
    QCOMPARE(status, KZR_SUCCESS);
    // The next step expects Y = 100 in the Yxy result, so the illuminant's XYZ is scaled to 100
    // and not to watts or luminance.
    const Color white(QuvComputeIlluminantXYZ(daylight.get(), &status));
    QCOMPARE(status, KZR_SUCCESS);
    const Color yxy(QuvConvertColor(white.get(), kQuvColorSpace_Yxy, &status));
    QCOMPARE(status, KZR_SUCCESS);
    QVERIFY2(close(coordinatesOf(yxy.get()), {100, 0.3127, 0.3290}, 1e-3), text(coordinatesOf(yxy.get())));
    // Starts from Yxy and not from XYZ. The luminance is dropped, which leaves two coordinates.
    const Color uv(QuvConvertColor(yxy.get(), kQuvColorSpace_upvp, &status));
    QCOMPARE(status, KZR_SUCCESS);
    QVERIFY2(close(coordinatesOf(uv.get()), {0.1978, 0.4683}, 1e-3), text(coordinatesOf(uv.get())));
}

void ColorimetryInterfaceTest::emissiveXyzWithWhiteToSrgb()
{
    // A display's white and half its luminance, in cd/m2, against its white.
    const double white[3] = {114.06, 120.0, 130.69};
    const Definition srgb(QuvCreate_sRGB_ColorSpaceDefinition());
    QVERIFY(srgb);
    // Half the luminance is a linear 0.5, which the sRGB curve turns into 1.055 * 0.5^(1/2.4) -
    // 0.055 = 0.7354, or about 187.5 of 255.
    for (const auto& [factor, component] : {std::pair{1.0, 255.0}, {0.5, 187.5}}) {
        const Color measured = color({white[0] * factor, white[1] * factor, white[2] * factor}, kQuvColorSpace_XYZ);
        KZRStatus status = -1;
        // The white goes onto the colour before the conversion, because the sRGB definition is
        // created without arguments and knows nothing about this display.
        QuvColorSetWhitePoint(measured.get(), white, &status);
        QuvColorSetEmmisive(measured.get(), 1, &status);
        const Color rgb = convert(measured.get(), srgb.get(), &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QuvColorGetColorSpace(rgb.get(), nullptr), kQuvColorSpace_RGB);
        QVERIFY2(close(coordinatesOf(rgb.get()), {component, component, component}, 2e-3),
                 text(coordinatesOf(rgb.get())));
    }
    // A reflectance spectrum of white is sRGB white.
    KZRStatus status = -1;
    // No white is set here. A reflectance of 1.0 in all bands already means white, whatever light
    // the definition uses.
    const Color rgb = convert(spectrum(1.0).get(), srgb.get(), &status);
    QCOMPARE(status, KZR_SUCCESS);
    QVERIFY2(close(coordinatesOf(rgb.get()), {255, 255, 255}, 1e-3), text(coordinatesOf(rgb.get())));
}

void ColorimetryInterfaceTest::densities_data()
{
    // The first column is an index into the creators array of the test below, so rows and array
    // must keep the same order.
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("status");
    QTest::newRow("visual") << 0 << 21 << 1 << int(KZR_SUCCESS);
    QTest::newRow("Type 1") << 1 << 22 << 1 << int(KZR_SUCCESS);
    QTest::newRow("Type 2") << 2 << 23 << 1 << int(KZR_SUCCESS);
    QTest::newRow("Status A") << 3 << 24 << 3 << int(KZR_SUCCESS);
    QTest::newRow("Status M") << 4 << 25 << 3 << int(KZR_SUCCESS);
    QTest::newRow("Status T") << 5 << 26 << 3 << int(KZR_SUCCESS);
    QTest::newRow("Status E") << 6 << 27 << 3 << int(KZR_SUCCESS);
    // Creating this definition succeeds; the refusal comes when a colour is converted with it.
    QTest::newRow("Status I, no table") << 7 << 28 << 0 << int(KZR_COLORSPACE_NOTSUPPORTED);
}

void ColorimetryInterfaceTest::densities()
{
    QFETCH(int, which);
    QFETCH(int, space);
    QFETCH(int, count);
    QFETCH(int, status);
    using Creator = QuvColorSpaceDefinitionRef (*)() noexcept;
    // Entry n belongs to space code 21 + n. The pointer type includes noexcept, which is part of a
    // function's type since C++17, so a creator without it would not compile here.
    const Creator creators[] = {QuvCreate_ISO_Density_Visual_ColorSpaceDefinition,
                                QuvCreate_ISO_Density_Type1_ColorSpaceDefinition,
                                QuvCreate_ISO_Density_Type2_ColorSpaceDefinition,
                                QuvCreate_ISO_Density_Status_A_ColorSpaceDefinition,
                                QuvCreate_ISO_Density_Status_M_ColorSpaceDefinition,
                                QuvCreate_ISO_Density_Status_T_ColorSpaceDefinition,
                                QuvCreate_ISO_Density_Status_E_ColorSpaceDefinition,
                                QuvCreate_ISO_Density_Status_I_ColorSpaceDefinition};
    const Definition definition(creators[which]());
    QVERIFY(definition);
    // Density is -log10 of the factor, so 0.1 gives 1.0. With a flat spectrum the filter weights
    // cancel out, and each channel must show exactly that value.
    const Color grey = spectrum(0.1);
    QuvColorRef colors[] = {grey.get()};
    KZRStatus result = -1;
    // The array interface is used with a single colour; the wrapper gets the same count as the
    // call.
    const ColorArray densities(QuvConvertColorsWithColorSpaceDefinition(colors, 1, definition.get(), &result), 1);
    QCOMPARE(result, status);
    // For the unsupported row there is no array to index, so the test has to end here.
    if (status != KZR_SUCCESS) {
        QVERIFY(densities.isNull());
        return;
    }
    QCOMPARE(QuvColorGetColorSpace(densities[0], nullptr), space);
    QVERIFY2(close(coordinatesOf(densities[0]), std::vector<double>(count, 1.0), 1e-12),
             text(coordinatesOf(densities[0])));
    // Densities come from spectra only.
    const Color lab = color({50, 0, 0}, kQuvColorSpace_Lab);
    // Even a neutral Lab colour is refused, since filter densities cannot be derived from three
    // coordinates.
    QVERIFY(!convert(lab.get(), definition.get(), &result));
    QCOMPARE(result, KZR_COLORSPACE_NOTSUPPORTED);
}

void ColorimetryInterfaceTest::chromaticAdaptation()
{
    const Illuminant a = standardIlluminant(kQuvIlluminant_A);
    const Definition lab(QuvCreateD502degLabColorSpaceDefinition());
    const Color white = spectrum(1.0);
    const Color whiteUnderA(QuvComputeIlluminantXYZ(a.get(), nullptr));
    // Two forms of the same white: a reflectance spectrum of 1.0 and the XYZ of illuminant A. Both
    // must land on D50 white.
    QuvColorRef colors[] = {white.get(), whiteUnderA.get()};
    // Codes 2 to 5 are the accepted adaptation methods. They differ for coloured samples, but each
    // has to map the source white onto the target white, so one expectation fits them all.
    for (int method : {2, 3, 4, 5}) {
        KZRStatus status = -1;
        const ColorArray adapted(
            QuvConvertColorsWithColorSpaceDefinitionAndChromaticAdaptation(colors, 2, a.get(), lab.get(), method, &status),
            2);
        QCOMPARE(status, KZR_SUCCESS);
        for (int i = 0; i < 2; ++i)
            QVERIFY2(close(coordinatesOf(adapted[i]), {100, 0, 0}, 1e-6), text(coordinatesOf(adapted[i])));
    }
    // Unknown adaptation codes, no colours and no source light are refused.
    KZRStatus status = -1;
    // The values on both sides of the accepted range are tried, together with 0 and 1, which lie
    // below it.
    for (int method : {-1, 0, 1, 6}) {
        const ColorArray refused(
            QuvConvertColorsWithColorSpaceDefinitionAndChromaticAdaptation(colors, 2, a.get(), lab.get(), method, &status),
            2);
        QCOMPARE(status, KZR_BAD_PARAMETER);
        QVERIFY(refused.isNull());
    }
    // The colours are valid here, so the refusal rests on the count of 0 alone.
    const ColorArray none(
        QuvConvertColorsWithColorSpaceDefinitionAndChromaticAdaptation(colors, 0, a.get(), lab.get(), 2, &status), 0);
    QCOMPARE(status, KZR_BAD_PARAMETER);
    // A missing source light has its own status, distinct from that of a bad method code.
    const ColorArray noSource(
        QuvConvertColorsWithColorSpaceDefinitionAndChromaticAdaptation(colors, 2, nullptr, lab.get(), 2, &status), 2);
    QCOMPARE(status, KZR_INVALID_HANDLE);
}

void ColorimetryInterfaceTest::displayMeasurementsToD50Lab()
{
    const Color white = color({114.06, 120.0, 130.69}, kQuvColorSpace_XYZ);
    // All three components are 20 % of the white, so the grey shares its chromaticity and should
    // have a* = b* = 0.
    const Color grey = color({114.06 * 0.2, 24.0, 130.69 * 0.2}, kQuvColorSpace_XYZ);
    QuvColorRef colors[] = {white.get(), grey.get()};
    KZRStatus status = -1;
    // The null matrix argument selects the built-in adaptation from the display's white to D50.
    const ColorArray labs(QuvConvertDisplayMeasurmentsToD50Lab(colors, 2, white.get(), nullptr, &status), 2);
    QCOMPARE(status, KZR_SUCCESS);
    QCOMPARE(QuvColorGetColorSpace(labs[0], nullptr), kQuvColorSpace_Lab);
    QVERIFY2(close(coordinatesOf(labs[0]), {100, 0, 0}, 1e-9), text(coordinatesOf(labs[0])));
    // L* = 116 * cbrt(0.2) - 16 = 51.8372, with the white's 120 cd/m2 counting as 100 %.
    QVERIFY2(close(coordinatesOf(labs[1]), {51.8372, 0, 0}, 1e-5), text(coordinatesOf(labs[1])));
    // A profile's adaptation matrix replaces the default.
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const ColorArray unadapted(QuvConvertDisplayMeasurmentsToD50Lab(colors, 1, white.get(), identity, &status), 1);
    QCOMPARE(status, KZR_SUCCESS);
    // Unadapted, the white keeps Z / Y = 1.089 against 0.825 for D50, so b* moves clearly away
    // from zero. With the default matrix it would be 0.
    QVERIFY(std::fabs(coordinatesOf(unadapted[0])[2]) > 1.0);
    // One NaN in the middle of the matrix is enough for a refusal, so it cannot spread into the
    // Lab values.
    const double broken[9] = {1, 0, 0, 0, NAN, 0, 0, 0, 1};
    QVERIFY(ColorArray(QuvConvertDisplayMeasurmentsToD50Lab(colors, 1, white.get(), broken, &status), 1).isNull());
    QCOMPARE(status, KZR_BAD_VALUE);
    const Color lab = color({50, 0, 0}, kQuvColorSpace_Lab);
    // The white must be given in XYZ; a Lab white is a mismatch even though it is a valid colour
    // handle.
    QVERIFY(ColorArray(QuvConvertDisplayMeasurmentsToD50Lab(colors, 1, lab.get(), nullptr, &status), 1).isNull());
    QCOMPARE(status, KZR_COLORSPACE_MISMATCH);
    QVERIFY(ColorArray(QuvConvertDisplayMeasurmentsToD50Lab(colors, 0, white.get(), nullptr, &status), 0).isNull());
    QCOMPARE(status, KZR_BAD_PARAMETER);
}

void ColorimetryInterfaceTest::spectralToXyz()
{
    const std::vector<double> flat(36, 1.0);
    KZRStatus status = -1;
    // Reflective values are weighted with a light and scaled to Y = 100, so a flat 1.0 gives D50
    // white.
    const Color reflective(QuvConvertSpectralToXyz(flat.data(), 0, kQuvMeasurement_Reflective, 36, &status));
    QCOMPARE(status, KZR_SUCCESS);
    QVERIFY2(close(coordinatesOf(reflective.get()), {96.422, 100, 82.521}, 1e-4), text(coordinatesOf(reflective.get())));
    // 1 W/(sr m2 nm) from 400 to 700 nm: about 683 lm/W times 106.8 nm.
    const Color emissive(QuvConvertSpectralToXyz(flat.data(), 0, kQuvMeasurement_Emissive, 31, &status));
    QCOMPARE(status, KZR_SUCCESS);
    // Emissive values give absolute luminance: 683 * 106.8 is about 72944. The allowance of 0.3 nm
    // in the integral comes to about 205.
    QVERIFY2(std::fabs(coordinatesOf(emissive.get())[1] - 683.0 * 106.8) < 683.0 * 0.3,
             text(coordinatesOf(emissive.get())));
    // Band counts of 36 and 31 are accepted above, but a count between them is not rounded to
    // either.
    QVERIFY(!QuvConvertSpectralToXyz(flat.data(), 0, kQuvMeasurement_Emissive, 35, &status));
    QCOMPARE(status, KZR_WRONG_NUM_SPECTRALS);
    QVERIFY(!QuvConvertSpectralToXyz(flat.data(), 0, kQuvMeasurement_Emissive, 0, &status));
    QCOMPARE(status, KZR_WRONG_NUM_SPECTRALS);
    QVERIFY(!QuvConvertSpectralToXyz(flat.data(), 0, 7, 36, &status));
    QCOMPARE(status, KZR_BAD_PARAMETER);
    QVERIFY(!QuvConvertSpectralToXyz(nullptr, 0, kQuvMeasurement_Reflective, 36, &status));
    QCOMPARE(status, KZR_INVALID_PTR);
    std::vector<double> broken(36, 0.5);
    // A single bad band spoils the whole spectrum, so the call must refuse and not skip it.
    broken[4] = NAN;
    QVERIFY(!QuvConvertSpectralToXyz(broken.data(), 0, kQuvMeasurement_Reflective, 36, &status));
    QCOMPARE(status, KZR_BAD_VALUE);
}

void ColorimetryInterfaceTest::conversionRefusals_data()
{
    QTest::addColumn<std::vector<double>>("coordinates");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("status");
    // Four coordinates make this a valid CMYK colour, so the failure belongs to the conversion.
    QTest::newRow("CMYK has no profile here") << std::vector<double>{0, 0, 0, 0} << 9 << 1
                                               << int(KZR_COLORSPACE_NOTSUPPORTED);
    QTest::newRow("unused space 11") << std::vector<double>{1, 2, 3} << 0 << 11 << int(KZR_COLORSPACE_NOTSUPPORTED);
    QTest::newRow("space 42") << std::vector<double>{1, 2, 3} << 0 << 42 << int(KZR_COLORSPACE_NOTSUPPORTED);
    QTest::newRow("xy has no luminance") << std::vector<double>{0.3, 0.3} << 18 << 0
                                         << int(KZR_COLORSPACE_NOTSUPPORTED);
    // The space pair is supported, but XYZ needs a division by y, so the status is a math error.
    QTest::newRow("Yxy with y 0") << std::vector<double>{50, 0.3, 0} << 4 << 1 << int(KZR_MATH_ERROR);
    QTest::newRow("density of XYZ") << std::vector<double>{1, 2, 3} << 0 << 26 << int(KZR_COLORSPACE_NOTSUPPORTED);
}

void ColorimetryInterfaceTest::conversionRefusals()
{
    QFETCH(std::vector<double>, coordinates);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, status);
    const Color source = color(coordinates, from);
    // The source colour must exist first. Otherwise the null result below could come from a failed
    // creation and not from the conversion.
    QVERIFY(source);
    KZRStatus result = -1;
    QVERIFY(!Color(QuvConvertColor(source.get(), to, &result)));
    QCOMPARE(result, status);
}

void ColorimetryInterfaceTest::definitionRefusals()
{
    KZRStatus status = -1;
    const Illuminant d65 = standardIlluminant(kQuvIlluminant_D65);
    // Light and observer are valid in this call, which leaves the RGB space as the reason for the
    // refusal.
    QVERIFY(!Definition(QuvCreateColorSpaceWithSpaceIllumAndObserver(kQuvColorSpace_RGB, d65.get(), 0, &status)));
    QCOMPARE(status, KZR_COLORSPACE_NOTSUPPORTED);
    QVERIFY(!Definition(QuvCreateColorSpaceWithSpaceIllumAndObserver(kQuvColorSpace_Lab, nullptr, 0, &status)));
    QCOMPARE(status, KZR_INVALID_HANDLE);
    QVERIFY(!Definition(QuvCreateColorSpaceWithSpaceIllumAndObserver(kQuvColorSpace_Lab, d65.get(), 2, &status)));
    QCOMPARE(status, KZR_BAD_PARAMETER);
    const Definition lab(QuvCreateD502degLabColorSpaceDefinition());
    // The setters return nothing, so the status is the sole sign of a refusal.
    QuvSetColorSpaceDefinitionObserverCurve(lab.get(), 5, &status);
    QCOMPARE(status, KZR_BAD_PARAMETER);
    QuvSetColorSpaceDefinitionIlluminant(lab.get(), nullptr, &status);
    QCOMPARE(status, KZR_INVALID_HANDLE);
    QuvSetColorSpaceDefinitionIlluminant(nullptr, d65.get(), &status);
    QCOMPARE(status, KZR_INVALID_HANDLE);
    // A handle of another family is refused, not misread.
    QVERIFY(!convert(reinterpret_cast<QuvColorRef>(d65.get()), lab.get(), &status));
    // A handle of the wrong kind and a null handle have different codes, KZR_HANDLE_NOT_VALID and
    // KZR_INVALID_HANDLE, which are easy to confuse.
    QCOMPARE(status, KZR_HANDLE_NOT_VALID);
    QVERIFY(!convert(nullptr, lab.get(), &status));
    QCOMPARE(status, KZR_INVALID_HANDLE);
    // Releasing null must simply return; there is no status to compare, so a crash would be the
    // failure.
    QuvColorSpaceDefinitionRelease(nullptr);
    // After setting D65 and the 10 degree observer the definition answers for them.
    QuvSetColorSpaceDefinitionIlluminant(lab.get(), d65.get(), &status);
    QCOMPARE(status, KZR_SUCCESS);
    QuvSetColorSpaceDefinitionObserverCurve(lab.get(), 1, &status);
    QCOMPARE(status, KZR_SUCCESS);
    // The temporary Definition lives until the end of the full expression, so its handle stays
    // valid during the call.
    const Color xyz = convert(spectrum(1.0).get(), Definition(QuvCreateD502degXYZColorSpaceDefinition()).get());
    const Color labOfD50White = convert(xyz.get(), lab.get(), &status);
    QCOMPARE(status, KZR_SUCCESS);
    // With Z of 82.5 against 107.3 for D65, b* = 200 * (1 - cbrt(0.769)) is about 16.8. Had the
    // definition kept D50, it would be near 0.
    QVERIFY(coordinatesOf(labOfD50White.get())[2] > 15.0); // D50 is yellow beside D65
}

// The generated .moc source is included last, once the class it describes has been declared.
PALIMOR_TEST_GUILESS_MAIN(ColorimetryInterfaceTest)
#include "tst_ColorimetryInterface.moc"
