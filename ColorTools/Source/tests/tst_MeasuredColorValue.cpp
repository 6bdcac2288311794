/*
 * Exercises a measured colour value, which holds several colour representations under one
 * measurement condition, together with the list of conditions and the set that keeps one value per
 * condition. The slots build values, hand heap-allocated colours to them through addColorValue()
 * and then compare return flags, output arguments and captured log messages. Failure is tested as
 * closely as success: a refused call has to leave the output in a known state. The conversion
 * slots show which stored representation is chosen when several are present, and the copy slots
 * show who owns what afterwards.
 */
#include "ColorValueTestSupport.h"

#include "IlluminationModeList.h"
#include "LabColorValue.h"
#include "LightingInfo.h"
#include "MeasuredColor.h"
#include "Patch.h"
#include "RgbColorValue.h"
#include "SpectralColorValue.h"
#include "XYZColorValue.h"

#include <QPointer>

using namespace Quvx;
using namespace ColorValueTest;

class TestMeasuredColorValue : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the others, so each of them finds the application already
    // set up.
    void initTestCase() { useStagedApplication(); }

    void newValueHasNothingDefined()
    {
        LogCapture log;
        MeasuredColorValue value;
        // 42.0 is a marker: both getters return false and have to leave it as it was.
        double out = 42.0;
        QVERIFY(!value.lux(out));
        QVERIFY(!value.colorTemperature(out));
        QCOMPARE(out, 42.0);
        QVERIFY(log.has("MeasuredColorValue::lux(): Value not defined."));
        QVERIFY(log.has("MeasuredColorValue::colorTemperature(): Value not defined."));
        QCOMPARE(value.mConditionString(), QString("Unknown"));
        ColorValue* untouched = nullptr;
        QVERIFY(!value.colorValueByIndex(-1, untouched));
        QVERIFY(!untouched);
    }

    void colorTemperatureNeedsLight()
    {
        LogCapture log;
        MeasuredColorValue ambient(ILLUMINATION_AMBIENT, nullptr);
        // The setter takes a temperature under any of the conditions tried here; it is the getter
        // that looks at the condition. Ambient gives the 5000 back, while M0 refuses and logs its
        // own number, the 0 at the end of the message.
        ambient.setColorTemperature(5000.0);
        double kelvin = 0.0;
        QVERIFY(ambient.colorTemperature(kelvin));
        QCOMPARE(kelvin, 5000.0);
        MeasuredColorValue reflective(ILLUMINATION_M0, nullptr);
        reflective.setColorTemperature(5000.0);
        QVERIFY(!reflective.colorTemperature(kelvin));
        QVERIFY(log.has("MeasuredColorValue::colorTemperature(): Measurement condition must be ambient or emissive. "
                        "Found 0."));
    }

    void conditionIsSetOnce()
    {
        LogCapture log;
        MeasuredColorValue value;
        value.setMeasurementCondition(ILLUMINATION_M2);
        // The second call changes nothing. The message carries the number of the condition already
        // held, 2 for M2, and not the one that was asked for.
        value.setMeasurementCondition(ILLUMINATION_M0);
        QCOMPARE(value.measurementCondition(), ILLUMINATION_M2);
        QVERIFY(log.has("MeasuredColorValue::setMeasurementCondition(): Condition already set to 2"));
        QCOMPARE(value.mConditionString(), QString("M2"));
    }

    void copiesBelongToNoPatch()
    {
        Patch patch;
        auto* measured = new MeasuredColorValue(ILLUMINATION_M0, nullptr);
        measured->setLux(120.0);
        measured->addColorValue(new LabColorValue(50.0, 1.0, 2.0));
        // The patch keeps this very object rather than a copy, so its address stays valid for the
        // checks below. The parent is passed down as well: the Lab value was added before there
        // was a patch, yet it reports the patch afterwards.
        patch.setMeasuredColor(measured);
        QCOMPARE(measured->parentPatch(), &patch);
        QCOMPARE(measured->color().at(0)->parentPatch(), &patch);

        const MeasuredColorValue copy(*measured);
        QVERIFY(!copy.parentPatch());
        QVERIFY(!copy.color().at(0)->parentPatch());
        // Different addresses prove a deep copy. With shared colours, the copy and the patch would
        // both lay claim to the same object.
        QVERIFY(copy.color().at(0) != measured->color().at(0));
        double lux = 0.0;
        QVERIFY(copy.lux(lux));
        QCOMPARE(lux, 120.0);
        QCOMPARE(copy.measurementCondition(), ILLUMINATION_M0);

        // Starts with a patch, another condition and an XYZ value, so that the assignment has
        // something to replace. Afterwards only the Lab value is left and the link to the patch is
        // gone, just as with the copy constructor.
        MeasuredColorValue assigned(ILLUMINATION_M2, &patch);
        assigned.addColorValue(new XYZColorValue());
        assigned = *measured;
        QCOMPARE(assigned.color().size(), 1);
        QCOMPARE(assigned.color().at(0)->colorSpace(), kQuvColorSpace_Lab);
        QVERIFY(!assigned.parentPatch());
        // Resetting drops the condition along with the colours.
        assigned.reset();
        QVERIFY(assigned.color().isEmpty());
        QCOMPARE(assigned.measurementCondition(), ILLUMINATION_NONE);
    }

    void defaultLab()
    {
        MeasuredColorValue onlyD65;
        onlyD65.addColorValue(new LabColorValue(50.0, 1.0, 1.0, kQuvIlluminant_D65, kQuvObserver_CIE1931_2deg));
        LabColorValue lab(1.0, 1.0, 1.0);
        // A Lab value for D65 is not accepted as default Lab and is not adapted either. The call
        // fails and the output keeps its three ones.
        QVERIFY(!onlyD65.convertToDefaultLab(lab));
        QCOMPARE(lab.coordinates(), QVector<double>({1.0, 1.0, 1.0}));

        MeasuredColorValue onlyD50;
        onlyD50.addColorValue(new LabColorValue(40.0, 2.0, 3.0));
        // The constructor without illuminant and observer yields a Lab value that already counts
        // as default Lab, so the coordinates come through unchanged.
        QVERIFY(onlyD50.convertToDefaultLab(lab));
        QCOMPARE(lab.coordinates(), QVector<double>({40.0, 2.0, 3.0}));

        MeasuredColorValue both;
        both.addColorValue(new LabColorValue(40.0, 2.0, 3.0));
        both.addColorValue(new SpectralColorValue(flatSpectrum(0.5), KOVA));
        // The spectrum wins although the Lab value was added first. A flat reflectance of 0.5 has
        // half the luminance of white, so L = 116 * cbrt(0.5) - 16 = 116 * 0.7937 - 16 = 76.07. It
        // also has the chromaticity of the white, which makes a and b zero. The stored L of 40
        // would miss this by far.
        QVERIFY(both.convertToDefaultLab(lab));
        QVERIFY2(near(lab.coordinates(), {76.07, 0.0, 0.0}, 0.02), qPrintable(show(lab.coordinates())));

        // The display form: XYZ relative to the display's white.
        MeasuredColorValue display;
        display.addColorValue(new XYZColorValue(150.0, 160.0, 170.0));
        // White and colour are equal, so each ratio to the white is 1 and the result is L = 100
        // with a = b = 0, although the XYZ numbers are well above 100.
        XYZColorValue white(150.0, 160.0, 170.0);
        QVERIFY(display.convertToDefaultLab(lab, white));
        QVERIFY2(near(lab.coordinates(), {100.0, 0.0, 0.0}, 0.05), qPrintable(show(lab.coordinates())));
    }

    void customLab()
    {
        LightingInfo lighting;
        lighting.setIlluminant(ViewingIlluminant(QuvIlluminantType(kQuvIlluminant_F11)));
        MeasuredColorValue measured;
        measured.addColorValue(new SpectralColorValue(flatSpectrum(1.0), KOVA));
        LabColorValue lab;
        // A flat reflectance of 1.0 is the white itself under whichever illuminant is used, so F11
        // must give 100, 0, 0 as well. The tolerance leaves room for the numerical summation.
        QVERIFY(measured.convertToCustomLab(lab, lighting, ChromaticAdaptationBradford));
        QVERIFY2(near(lab.coordinates(), {100.0, 0.0, 0.0}, 0.1), qPrintable(show(lab.coordinates())));

        // A default lighting fails every conversion: the stored Lab is taken.
        LightingInfo none;
        MeasuredColorValue stored;
        stored.addColorValue(new SpectralColorValue(flatSpectrum(1.0), KOVA));
        stored.addColorValue(new LabColorValue(30.0, 5.0, 5.0, kQuvIlluminant_D65, kQuvObserver_CIE1931_2deg));
        // The spectrum is present but cannot be converted without a usable lighting. The fallback
        // takes the Lab value as stored, even though it is for D65, which convertToDefaultLab()
        // refuses.
        QVERIFY(stored.convertToCustomLab(lab, none, ChromaticAdaptationBradford));
        QCOMPARE(lab.coordinates(), QVector<double>({30.0, 5.0, 5.0}));
        MeasuredColorValue nothing;
        nothing.addColorValue(new RgbColorValue(1.0, 2.0, 3.0));
        // An RGB value is no source for Lab, so with neither spectrum nor Lab the conversion
        // fails.
        QVERIFY(!nothing.convertToCustomLab(lab, none, ChromaticAdaptationBradford));
    }

    void srgbTriesTheSpectrumOnly()
    {
        LogCapture log;
        MeasuredColorValue brokenSpectrum;
        // A spectrum of 35 values, which the conversion to sRGB rejects. The valid Lab value
        // beside it is there to show that it is not used as a replacement.
        brokenSpectrum.addColorValue(new SpectralColorValue(flatSpectrum(0.5, 35), SpectralRange(35, 420, 10), KOVA));
        brokenSpectrum.addColorValue(new LabColorValue(50.0, 0.0, 0.0));
        RgbColorValue rgb(1.0, 2.0, 3.0);
        QVERIFY(!brokenSpectrum.convertToSrgb(rgb));
        QVERIFY(log.has(" MeasuredColorValue::convertTo(sRGB): spectral-to-srgb failed."));
        // The absence of this message is the actual point: once a spectrum exists, its failure is
        // final and the Lab branch is not entered.
        QVERIFY(!log.has(" MeasuredColorValue::convertTo(sRGB): lab-to-srgb failed."));

        MeasuredColorValue lab;
        lab.addColorValue(new LabColorValue(50.0, 0.0, 0.0));
        QVERIFY(lab.convertToSrgb(rgb));
        // L = 50 gives a relative luminance of ((50 + 16) / 116)^3 = 0.184. The sRGB curve turns
        // that into 0.466, and 0.466 * 255 is about 119.
        QVERIFY(near(rgb.R(), 119.0, 1.5));
        MeasuredColorValue xyzOnly;
        xyzOnly.addColorValue(new XYZColorValue(1, 1, 1));
        // XYZ alone does not count as a source here, and the log names the two kinds that do.
        QVERIFY(!xyzOnly.convertToSrgb(rgb));
        QVERIFY(log.has(" MeasuredColorValue::convertTo(sRGB): No spectral or lab values found."));
    }

    void summingAndDividing()
    {
        LogCapture log;
        MeasuredColorValue sum;
        sum.addColorValue(new LabColorValue(40.0, 2.0, 2.0));
        sum.addColorValue(new SpectralColorValue(flatSpectrum(0.4), KOVA));
        MeasuredColorValue other;
        other.addColorValue(new LabColorValue(60.0, 4.0, 0.0));
        other.addColorValue(new SpectralColorValue(flatSpectrum(0.6), KOVA));
        // Values are added pair by pair in list order, coordinate by coordinate, and divide() then
        // turns the sum into a mean. For Lab this is (40 + 60) / 2 = 50, (2 + 4) / 2 = 3 and (2 +
        // 0) / 2 = 1; each spectral value becomes (0.4 + 0.6) / 2 = 0.5.
        QVERIFY(sum.sum(&other));
        QVERIFY(sum.divide(2));
        QCOMPARE(sum.color().at(0)->coordinates(), QVector<double>({50.0, 3.0, 1.0}));
        QVERIFY(near(sum.color().at(1)->coordinates(), flatSpectrum(0.5), 1e-12));

        MeasuredColorValue three;
        for (int i = 0; i < 3; ++i)
            three.addColorValue(new XYZColorValue(1, 1, 1));
        MeasuredColorValue two;
        two.addColorValue(new XYZColorValue(1, 1, 1));
        two.addColorValue(new XYZColorValue(1, 1, 1));
        // Three values against two are refused as a whole. The first value still being 1, 1, 1
        // shows that the pairs which do exist were not added either.
        QVERIFY(!three.sum(&two));
        QVERIFY(log.has("MeasuredColorValue::sum(): sizes are different: this=3, mc=2"));
        QCOMPARE(three.color().at(0)->coordinates(), QVector<double>({1, 1, 1}));

        // Pairs of other spaces: nothing is added anywhere.
        MeasuredColorValue swapped;
        swapped.addColorValue(new SpectralColorValue(flatSpectrum(0.6), KOVA));
        swapped.addColorValue(new LabColorValue(60.0, 4.0, 0.0));
        // Both sides hold one Lab value and one spectrum, but in opposite order. Pairs go by
        // position and not by colour space, so this fails and the mean from above stays.
        QVERIFY(!sum.sum(&swapped));
        QCOMPARE(sum.color().at(0)->coordinates(), QVector<double>({50.0, 3.0, 1.0}));

        MeasuredColorValue emptyA, emptyB;
        // Two empty values have equal sizes and no pair that could clash, so this counts as
        // success.
        QVERIFY(emptyA.sum(&emptyB));
        QCOMPARE(sum.colorValueCount(kQuvColorSpace_Lab), 1);
    }

    void conditionListNames_data()
    {
        QTest::addColumn<QList<int>>("conditions");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        // Conditions and formats are plain integers so that rows can also hold numbers without a
        // name, such as 7 and -1.
        QTest::newRow("short M0 M2") << QList<int>{0, 2} << 2 << "M0/M2";
        QTest::newRow("short ambient emissive") << QList<int>{4, 5} << 2 << "Amb/Esv";
        QTest::newRow("short unknown") << QList<int>{7} << 2 << "<error>";
        // An unknown format yields one error text per condition, not one for the whole list.
        QTest::newRow("format 0") << QList<int>{0, 1} << 0 << "<error>/<error>";
        QTest::newRow("labels") << QList<int>{1, -1} << 1 << "M1 (D50)/?";
        // The text depends on condition and format together: emissive has a short name but none in
        // this format.
        QTest::newRow("bracketed emissive") << QList<int>{0, 5} << 3 << "UV included [M0]/<error>";
        QTest::newRow("empty") << QList<int>{} << 2 << "";
    }
    void conditionListNames()
    {
        QFETCH(QList<int>, conditions);
        QFETCH(int, format);
        QFETCH(QString, text);
        IlluminationModeList list;
        for (int condition : conditions)
            list << eIlluminationMode(condition);
        QCOMPARE(list.toString(eIllumStringFormat(format)), text);
        // The string list has one entry per condition even where the text is an error, and none
        // for an empty list.
        QCOMPARE(list.toStringList(eIllumStringFormat(format)).size(), conditions.size());
    }

    void measuredColorSets()
    {
        MeasuredColor set;
        auto* m0 = new MeasuredColorValue(ILLUMINATION_M0, nullptr);
        auto* m2 = new MeasuredColorValue(ILLUMINATION_M2, nullptr);
        QVERIFY(set.setMeasuredColorValue(m0));
        QVERIFY(set.setMeasuredColorValue(m2));
        // QPointer turns null when its object is deleted, which makes it visible that the set
        // owned the old M0 value and destroyed it on replacement.
        QPointer<QObject> watched(m0);
        auto* newM0 = new MeasuredColorValue(ILLUMINATION_M0, nullptr);
        QVERIFY(set.setMeasuredColorValue(newM0));
        QVERIFY(watched.isNull());
        // The replacement takes the place of the old value, so the order of conditions stays M0,
        // M2.
        QCOMPARE(set.at(0), newM0);
        QVERIFY(!set.setMeasuredColorValue(nullptr));

        MeasuredColorValue argument(ILLUMINATION_AMBIENT, nullptr);
        // Assigning a pointer stores a copy, which is why an object on the stack may be passed.
        // Ambient is new to the set, so it is added as a third value and M0 and M2 stay.
        set = &argument;
        QCOMPARE(set.size(), 3);
        QVERIFY(set.at(2) != &argument);

        // Starts at a valid address to tell the two lookups apart: a failed search by condition
        // leaves the pointer alone, while a failed search by index sets it to null.
        MeasuredColorValue* out = m2;
        QVERIFY(!set.measuredColorValue(ILLUMINATION_EMISSIVE, out));
        QCOMPARE(out, m2);
        QVERIFY(!set.measuredColorByIndex(9, out));
        QVERIFY(!out);
        MeasuredColor empty;
        QVERIFY(!empty.measuredColorValue(out));
        QVERIFY(!out);

        const MeasuredColor copy(set);
        QCOMPARE(copy.size(), 3);
        QVERIFY(copy.at(0) != set.at(0));
    }
};

// The test class with Q_OBJECT is defined in a .cpp file, so the generated moc code has to be
// included at the end, after the class is complete.
PALIMOR_TEST_GUILESS_MAIN(TestMeasuredColorValue)
#include "tst_MeasuredColorValue.moc"
