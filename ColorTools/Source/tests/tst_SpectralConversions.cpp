/*
 * Checks a spectrum's conversions to Lab, XYZ, density, screen colors, color temperature and lux,
 * mostly against results that can be worked out by hand. The reflectances are flat, so they are
 * neutral under any light and a single factor fixes the answer. Emitted light is made from the D65
 * spectrum of a ViewingIlluminant, scaled down to a small radiance. Targets of failed conversions
 * must keep their values, and the failure must reach the log. The white point of a display is
 * shared by all values, and displayReadingsOnTheScaleOfTheirXyz() sets it for display 0.
 */
#include "ColorValueTestSupport.h"

#include "DensityColorValue.h"
#include "LabColorValue.h"
#include "LightingInfo.h"
#include "RgbColorValue.h"
#include "SpectralColorValue.h"
#include "XYZColorValue.h"

#include <cmath>

using namespace Quvx;
using namespace ColorValueTest;

namespace {

// CIE lightness from a luminance relative to white: 0.5 gives 116 * 0.7937 - 16, about 76.07. The
// cube root holds above a ratio of about 0.0089, so the 0.05 used below is in range; darker
// factors would need the linear branch.
double lightnessOfReflectance(double factor)
{
    return 116.0 * std::cbrt(factor) - 16.0;
}

}

class TestSpectralConversions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useStagedApplication(); }

    void labOfFlatReflectances_data()
    {
        // Illuminant and observer change from row to row but do not enter the expected value: a
        // flat spectrum scales X, Y and Z of the light's white by the same factor, so a* and b*
        // are 0 and L* depends on the factor alone.
        QTest::addColumn<int>("illuminant");
        QTest::addColumn<int>("observer");
        QTest::addColumn<double>("factor");
        QTest::newRow("D50 2 degrees, white") << 1 << 0 << 1.0;
        QTest::newRow("D50 2 degrees, grey") << 1 << 0 << 0.5;
        QTest::newRow("D65 10 degrees, grey") << 3 << 1 << 0.2;
        QTest::newRow("A 2 degrees, dark") << 7 << 0 << 0.05;
    }
    void labOfFlatReflectances()
    {
        QFETCH(int, illuminant);
        QFETCH(int, observer);
        QFETCH(double, factor);
        const SpectralColorValue spectrum(flatSpectrum(factor), KOVA);
        LabColorValue lab;
        QVERIFY(spectrum.convertTo(lab, illuminant, observer));
        QVERIFY2(near(lab.coordinates(), {lightnessOfReflectance(factor), 0.0, 0.0}, 0.01),
                 qPrintable(show(lab.coordinates())));
        // The Lab value refers to the light it was computed for.
        QCOMPARE(lab.illuminant(), illuminant);
        QCOMPARE(lab.observer(), observer);
        XYZColorValue xyz;
        QVERIFY(spectrum.convertTo(xyz, illuminant, observer));
        QVERIFY(near(xyz.Y(), 100.0 * factor, 0.01));
    }

    void rangeOtherThanTheStandard()
    {
        // A 31-band spectrum from 400 nm is padded to the standard range.
        const SpectralColorValue visible(flatSpectrum(0.5, 31), SpectralRange(31, 400, 10), KOVA);
        LabColorValue lab;
        // Padding repeats the edge values, so a flat 0.5 becomes 36 equal bands and has the
        // lightness of a full-length spectrum.
        QVERIFY(visible.convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg));
        QVERIFY2(near(lab.coordinates(), {lightnessOfReflectance(0.5), 0.0, 0.0}, 0.01), qPrintable(show(lab.coordinates())));

        LogCapture log;
        const SpectralColorValue empty;
        LabColorValue untouched(1.0, 2.0, 3.0);
        QVERIFY(!empty.convertTo(untouched, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg));
        QCOMPARE(untouched.coordinates(), QVector<double>({1.0, 2.0, 3.0}));
        QVERIFY(log.has("SpectralColorValue::coordinates(): No spectral data."));
    }

    void xyzForAMeasurementType()
    {
        XYZColorValue xyz;
        QVERIFY(SpectralColorValue(flatSpectrum(1.0), KOVA).convertTo(xyz, kQuvMeasurement_Reflective));
        QVERIFY2(near(xyz.Y(), 100.0, 0.01), qPrintable(show(xyz.coordinates())));
        LogCapture log;
        XYZColorValue untouched(1.0, 2.0, 3.0);
        QVERIFY(!SpectralColorValue().convertTo(untouched, kQuvMeasurement_Reflective));
        QCOMPARE(untouched.coordinates(), QVector<double>({1.0, 2.0, 3.0}));
        QVERIFY(log.texts().last().startsWith("SpectralColorValue::convertTo(): QuvConvertSpectralToXyz failed: "));
    }

    void labUnderAViewingIlluminant()
    {
        LightingInfo lighting;
        lighting.setIlluminant(ViewingIlluminant(QuvIlluminantType(kQuvIlluminant_A)));
        const SpectralColorValue white(flatSpectrum(1.0), KOVA);
        LabColorValue lab;
        // A white surface reflects the light unchanged, so its color is the light's own white.
        // Adaptation carries that to the reference white, and the reddish light A leaves no tint.
        QVERIFY(white.convertTo(lab, lighting, ChromaticAdaptationBradford));
        QVERIFY2(near(lab.coordinates(), {100.0, 0.0, 0.0}, 0.05), qPrintable(show(lab.coordinates())));

        // The same measured light as a spectrum of its own.
        ViewingIlluminant measured(lighting.illuminant().spectrum());
        measured.setName("Lamp");
        lighting.setIlluminant(measured);
        LabColorValue fromSpectrum;
        QVERIFY(white.convertTo(fromSpectrum, lighting, ChromaticAdaptationCIECAT02));
        QVERIFY2(near(fromSpectrum.coordinates(), {100.0, 0.0, 0.0}, 0.05), qPrintable(show(fromSpectrum.coordinates())));

        LogCapture log;
        LabColorValue untouched(1.0, 1.0, 1.0);
        QVERIFY(!white.convertTo(untouched, lighting, ChromaticAdaptationType(9)));
        QCOMPARE(untouched.coordinates(), QVector<double>({1.0, 1.0, 1.0}));
        QVERIFY(log.has("SpectralColorValue::convertTo(): "
                        "QuvConvertColorsWithColorSpaceDefinitionAndChromaticAdaptation() failed."));
        // This returns the lighting to a default illuminant, which has neither type nor spectrum,
        // so the conversion has no light to work with.
        lighting.clear();
        QVERIFY(!white.convertTo(untouched, lighting, ChromaticAdaptationBradford));
        QVERIFY(log.has("Unknown illuminant type"));
    }

    void densities()
    {
        // Density is the negative base-10 logarithm of the reflectance: -log10(0.1) = 1.0. In a
        // flat spectrum the weighting of a filter cancels out, so the three Status M channels
        // agree.
        const SpectralColorValue tenPercent(flatSpectrum(0.1), KOVA);
        DensityColorValue statusM(kQuvColorSpace_DensityStatusM);
        QVERIFY(tenPercent.convertTo(statusM));
        QVERIFY2(near(statusM.coordinates(), {1.0, 1.0, 1.0}, 0.005), qPrintable(show(statusM.coordinates())));
        DensityColorValue visual(kQuvColorSpace_DensityISOVisual);
        QVERIFY(tenPercent.convertTo(visual));
        QVERIFY2(near(visual.blue(), 1.0, 0.005), qPrintable(show(visual.coordinates())));

        LogCapture log;
        for (QuvColorSpace space : {20, 29}) {
            DensityColorValue wrong(space);
            QVERIFY(!tenPercent.convertTo(wrong));
            QCOMPARE(wrong.coordinates(), QVector<double>({0.0, 0.0, 0.0}));
        }
        QCOMPARE(log.count("SpectralColorValue::convertTo(): Invalid density color space"), 2);
    }

    void srgbAndScreenColors()
    {
        const SpectralColorValue grey(flatSpectrum(0.2), KOVA);
        RgbColorValue rgb;
        // A linear 0.2 becomes 1.055 * 0.2^(1/2.4) - 0.055 = 0.4845 in sRGB, about 124 of 255,
        // hence the limits of 100 and 140. Working on a copy keeps grey as it is for the steps
        // below.
        QVERIFY(SpectralColorValue(grey).convertToSrgb(rgb));
        QVERIFY2(near(rgb.R(), rgb.G(), 2.0) && near(rgb.G(), rgb.B(), 2.0) && rgb.R() > 100 && rgb.R() < 140,
                 qPrintable(show(rgb.coordinates())));

        // Method 0: through D50 Lab and the screen's transform.
        SpectralColorValue screen(grey);
        LabColorValue lab;
        QVERIFY(grey.convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg));
        QCOMPARE(screen.displayRGB(0), lab.displayRGB(0));

        LogCapture log;
        SpectralColorValue empty;
        // An empty spectrum is drawn as opaque white. The color does not tell this failure from a
        // real white; the log does.
        QCOMPARE(empty.displayRGB(0), QColor(255, 255, 255, 255));
        QVERIFY(log.has("ColorValue::displayRGB(): setDisplayRGB() failed. ColorSpace=12, Display=0"));

        QColor colour;
        QVERIFY(SpectralColorValue(grey).convertToSRGB(colour));
        QVERIFY2(qAbs(colour.red() - colour.green()) <= 2 && colour.red() > 100, qPrintable(colour.name()));
    }

    void emittedLight()
    {
        // Daylight D65 as emitted light, scaled down to a screen's level.
        const ViewingIlluminant d65{QuvIlluminantType(kQuvIlluminant_D65)};
        // This spectrum is relative, near 100 at 560 nm. SpectralColorValue would read values that
        // large as percent and divide them; times 0.001 they are near 0.1 and are stored as they
        // are.
        QVector<double> radiance = d65.spectrum().coordinates();
        QCOMPARE(radiance.size(), 36);
        for (double& value : radiance)
            value *= 0.001;
        SpectralColorValue emitted(radiance, KOVA);
        double cct = 0.0;
        // Color temperature follows from chromaticity, so the arbitrary scale does not matter
        // here. It does matter for lux, as the doubling below shows.
        QVERIFY(emitted.colorTemperature(cct));
        QVERIFY2(near(cct, 6504.0, 30.0), qPrintable(QString::number(cct)));

        XYZColorValue xyz;
        QVERIFY(emitted.convertEmissiveTo(xyz));
        QVERIFY(xyz.Y() > 0.0);
        const double lux = emitted.lux();
        QVERIFY(lux > 0.0);
        for (double& value : radiance)
            value *= 2.0;
        // Twice the radiance must give twice the lux. The doubled values are still far below the
        // percent level, so no rescaling disturbs the comparison.
        QVERIFY(near(SpectralColorValue(radiance, KOVA).lux(), 2.0 * lux, 1e-9 * lux));

        LogCapture log;
        XYZColorValue untouched(1.0, 2.0, 3.0);
        QVERIFY(!SpectralColorValue().convertEmissiveTo(untouched));
        QCOMPARE(untouched.coordinates(), QVector<double>({1.0, 2.0, 3.0}));
        SpectralColorValue empty;
        empty.lux();
        QVERIFY(log.texts().last().startsWith("SpectralColorValue::lux. Failed to convert spectral to LUX. ErrorCode ["));
    }

    // A display reading (marked emissive) is absolute light: its Lab and its
    // screen colour follow its emissive XYZ, as a colorimeter's XYZ would.
    void displayReadingsOnTheScaleOfTheirXyz_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("white of 155 cd/m2") << 1.0;
        QTest::newRow("grey at a fifth") << 0.2;
    }
    void displayReadingsOnTheScaleOfTheirXyz()
    {
        QFETCH(double, scale);
        // D65 as a radiance (W/(sr m2 nm), far below the percent range) of 155 cd/m2.
        const ViewingIlluminant d65{QuvIlluminantType(kQuvIlluminant_D65)};
        QVector<double> white = d65.spectrum().coordinates();
        for (double& value : white)
            value *= 0.001;
        XYZColorValue whiteXyz;
        QVERIFY(SpectralColorValue(white, KOVA).convertEmissiveTo(whiteXyz));
        // Y grows in proportion to the radiance, so one factor is enough: 155 divided by the Y of
        // the first try. The white is then converted again because whiteXyz still holds the first
        // result and serves as the display's white point later.
        const double toCandela = 155.0 / whiteXyz.Y();
        for (double& value : white)
            value *= toCandela;
        QVERIFY(SpectralColorValue(white, KOVA).convertEmissiveTo(whiteXyz));
        QVERIFY2(near(whiteXyz.Y(), 155.0, 0.01), qPrintable(show(whiteXyz.coordinates())));
        QVector<double> radiance = white;
        for (double& value : radiance)
            value *= scale;
        SpectralColorValue reading(radiance, KOVA);
        // Display method 1 marks the reading as emissive. This has to come before the Lab and
        // screen conversions, which take unmarked data as reflectance.
        QVERIFY(reading.setDisplayMethod(1));
        QVERIFY(reading.isEmissive());
        XYZColorValue xyz;
        QVERIFY(reading.convertEmissiveTo(xyz));

        LabColorValue lab;
        QVERIFY(reading.convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg));
        // The absolute Y is taken against 100, not against the display's white. Y 155 gives 116 *
        // 1.1573 - 16, about L* 118 and so above 100; Y 31 gives about 62.5.
        QVERIFY2(near(lab.L(), lightnessOfReflectance(xyz.Y() / 100.0), 0.05), qPrintable(show(lab.coordinates())));
        LabColorValue fromXyz;
        QVERIFY(xyz.convertTo(fromXyz, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg));
        QVERIFY2(near(lab.coordinates(), fromXyz.coordinates(), 0.05),
                 qPrintable(show(lab.coordinates()) + QStringLiteral(" / ") + show(fromXyz.coordinates())));

        // Against the display's measured white, as its XYZ reading is drawn.
        QVERIFY(XYZColorValue::setWhitePoint(&whiteXyz, 0));
        const QColor shown = reading.displayRGB(0);
        XYZColorValue sameLight(xyz);
        const QColor expected = sameLight.displayRGB(0);
        QVERIFY2(qAbs(shown.red() - expected.red()) <= 1 && qAbs(shown.green() - expected.green()) <= 1
                     && qAbs(shown.blue() - expected.blue()) <= 1,
                 qPrintable(shown.name() + QStringLiteral(" / ") + expected.name()));
        // At full scale the reading equals the white point and lands near 255. At a fifth the sRGB
        // curve puts 0.2 at about 124, hence the limits of 100 and 150.
        if (scale == 1.0)
            QVERIFY2(shown.red() >= 250 && shown.green() >= 250 && shown.blue() >= 250, qPrintable(shown.name()));
        else
            QVERIFY2(shown.green() > 100 && shown.green() < 150, qPrintable(shown.name()));
    }

    void displayMeasurementToD50()
    {
        LogCapture log;
        // 35 values match the range given with them, so the object is filled and the refusal comes
        // from convertToD50() itself.
        SpectralColorValue odd(flatSpectrum(0.01, 35), SpectralRange(35, 380, 10), KOVA);
        XYZColorValue white(95.0, 100.0, 108.9);
        LabColorValue lab;
        QVector<double> noMatrix;
        odd.convertToD50(lab, white, noMatrix);
        QVERIFY(log.has("This spectral has 35 coordinates. Conversion to Lab D50 is only supported for emissive "
                        "spectrals of 31 or 36 coordinates."));
    }
};

PALIMOR_TEST_MAIN(TestSpectralConversions)
#include "tst_SpectralConversions.moc"
