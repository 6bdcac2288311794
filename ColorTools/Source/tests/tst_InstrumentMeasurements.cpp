/*
 * Sends made-up driver colours through the device framework and checks how they are read back and
 * turned into colour values. The helpers build driver colours, have the framework deliver them as
 * one measurement and wrap that for the test. The wrappers are checked first by themselves; later
 * tests hand them to MeasuredColor, which sorts the representations into one entry per measurement
 * condition, or to a single MeasuredColorValue. Problems show in three ways that the tests keep
 * apart: skipped representations, a false result and a DeviceException.
 */
#include "ColorValueTestSupport.h"

#include "DeviceConstants.h"
#include "DeviceException.h"
#include "LabColorValue.h"
#include "Measurement.h"
#include "MeasuredColor.h"
#include "MeasurementFixture.h"
#include "SpectralColorValue.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

using namespace Quvx;
using namespace ColorValueTest;
using MeasurementFixture::color;

namespace {

// The framework names its illuminations with std::string, while the driver colours built here take
// QString.
QString m0() { return QString::fromStdString(QuorvaneDevice::kQuvDeviceIlluminationM0); }
QString m2() { return QString::fromStdString(QuorvaneDevice::kQuvDeviceIlluminationM2); }

// Only the two ends of the range are passed along with the values. For 380 to 730 the wrapper
// later reads an interval of 10 as well.
quvdev::DriverColor spectrum(const QVector<double>& values, double start, double end, const QString& illumination = {})
{
    quvdev::DriverColor result = color("Spectral", values, illumination);
    result.hasSpectralRange = true;
    result.spectralStart = start;
    result.spectralEnd = end;
    return result;
}

// A framework measurement of the mode and colours, held for the test.
QuorvaneDevice::Measurement measurement(const QString& mode, const QVector<quvdev::DriverColor>& colors)
{
    quvdev::DriverMeasurement driven;
    driven.mode = mode;
    driven.colors = colors;
    QuvTypeRef delivered = MeasurementFixture::measure(driven);
    QuorvaneDevice::Measurement wrapped(delivered, false);
    // Gives up this function's reference. The callers read the wrapped measurement afterwards, so
    // the wrapper must not depend on it.
    QuvRelease(delivered);
    return wrapped;
}

// Keeps the stored order and any repeats, so a comparison with a list checks number and order at
// once.
QList<QuvColorSpace> spacesOf(const MeasuredColorValue* value)
{
    QList<QuvColorSpace> spaces;
    for (const ColorValue* colour : value->color())
        spaces << colour->colorSpace();
    return spaces;
}

}

class TestInstrumentMeasurements : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useStagedApplication();
        // The tests below take their measurements from this fixture. If it can't be installed,
        // QtTest skips them instead of reporting a failure for each.
        QVERIFY(MeasurementFixture::install());
    }

    void wrappersReadTheFramework()
    {
        quvdev::DriverColor malformed = spectrum(flatSpectrum(0.5), 380, 730);
        // Replaces the range by three entries, a number that the wrapper refuses. The values
        // themselves stay good, so only reading the range can fail.
        malformed.spectralRangeOverride = QStringList{"380", "730", "10"};
        // The order matters, since the checks below go by index: 0 is Lab in M0, 1 the good
        // spectrum, 2 Lab in M2 and 3 the malformed spectrum.
        QuorvaneDevice::Measurement reflective =
            measurement("Reflective", {color("Lab", {50, 1, 2}, m0()), spectrum(flatSpectrum(0.5), 380, 730, m2()),
                                       color("Lab", {60, 3, 4}, m2()), malformed});
        QVERIFY(reflective.typeRef());
        QCOMPARE(reflective.mode(), std::string("Reflective"));
        // Each colour space once, in the order of first occurrence.
        QCOMPARE(reflective.availableColorspaceRepresentations(), (std::vector<std::string>{"Lab", "Spectral"}));
        // Indices in this list count the Lab colours only, so labs[1] is representation 2 of the
        // measurement.
        const std::vector<QuorvaneDevice::MeasurementRep> labs = reflective.representationsForColorspace("Lab");
        QCOMPARE(labs.size(), size_t(2));
        QCOMPARE(labs[1].values(), (std::vector<double>{60, 3, 4}));
        QCOMPARE(labs[1].attributeForKey(QuorvaneDevice::kQuvDeviceAttributeIllumination),
                 QuorvaneDevice::kQuvDeviceIlluminationM2);
        // With several colours of one space the singular form gives the first, here the M0 one.
        QCOMPARE(reflective.representationForColorspace("Lab").values(), (std::vector<double>{50, 1, 2}));
        // A space that was not measured gives an empty list, not an exception.
        QVERIFY(reflective.representationsForColorspace("XYZ").empty());

        const QuorvaneDevice::SpectralRange range = reflective.representationAtIndex(1).spectralRange();
        QCOMPARE(QVector<double>({range.start, range.end, range.interval}), QVector<double>({380, 730, 10}));
        // QFAIL returns from the test if the call does not throw. Each of the three cases is told
        // apart by the text of its exception, as the type is the same.
        try {
            reflective.representationAtIndex(0).spectralRange();
            QFAIL("a Lab colour has no spectral range");
        } catch (const QuorvaneDevice::DeviceException& exception) {
            QCOMPARE(exception.message(), std::string("NULL value"));
        }
        try {
            // Valid indices run from 0 to 3, so 4 is the first one past the end.
            reflective.representationAtIndex(4);
            QFAIL("four representations");
        } catch (const QuorvaneDevice::DeviceException& exception) {
            QCOMPARE(exception.message(), std::string("Out of bounds"));
        }
        try {
            reflective.representationAtIndex(3).spectralRange();
            QFAIL("three entries are no range");
        } catch (const QuorvaneDevice::DeviceException& exception) {
            QCOMPARE(exception.message(), std::string("Invalid number of indexes in spectral range"));
        }
    }

    void reflectiveMeasurementInTwoConditions()
    {
        // The same three spaces come once for each illumination, with different numbers, so a
        // value filed under the wrong condition would be noticed.
        QuorvaneDevice::Measurement reflective = measurement(
            "Reflective", {spectrum(flatSpectrum(0.5), 380, 730, m0()), color("Lab", {76, 0, 0}, m0()),
                           color("XYZ", {48, 50, 41}, m0()), spectrum(flatSpectrum(0.4), 380, 730, m2()),
                           color("Lab", {70, 0, 0}, m2()), color("XYZ", {40, 41, 33}, m2())});
        MeasuredColor measured;
        QVERIFY(measured.setMeasuredColorValues(reflective));
        QCOMPARE(measured.size(), 2);
        QCOMPARE(measured.at(0)->measurementCondition(), ILLUMINATION_M0);
        QCOMPARE(measured.at(1)->measurementCondition(), ILLUMINATION_M2);
        // 12, 1 and 0 are Spectral, Lab and XYZ: within a condition the values keep the order in
        // which they were delivered.
        QCOMPARE(spacesOf(measured.at(1)), QList<QuvColorSpace>({12, 1, 0}));
        ColorValue* value = nullptr;
        QVERIFY(measured.at(1)->color().colorValue(kQuvColorSpace_Spectral, value));
        QCOMPARE(value->coordinates(), flatSpectrum(0.4));
        QVERIFY(measured.at(0)->color().colorValue(kQuvColorSpace_XYZ, value));
        QCOMPARE(value->coordinates(), QVector<double>({48, 50, 41}));
    }

    // Skipping is no failure: setMeasuredColorValues() returns true in these three cases although
    // no entry is made, so a caller has to look at isEmpty() as well.
    void representationsThatAreSkipped()
    {
        LogCapture log;
        MeasuredColor measured;
        QuorvaneDevice::Measurement empty = measurement("Reflective", {});
        QVERIFY(measured.setMeasuredColorValues(empty));
        QVERIFY(measured.isEmpty());

        // Mode names are case-sensitive. Written in lower case the mode is not recognised, in
        // spite of valid illuminations, and each of the two colours logs its own message.
        QuorvaneDevice::Measurement lowerCase =
            measurement("reflective", {color("Lab", {50, 0, 0}, m0()), color("Lab", {60, 0, 0}, m2())});
        QVERIFY(measured.setMeasuredColorValues(lowerCase));
        QVERIFY(measured.isEmpty());
        QCOMPARE(log.count("Unable to create MeasureColorValue from QZD Measurement for illumination mode [reflective]"),
                 2);

        // Without this the two messages from above would fail the check for an empty log below.
        log.clear();
        // Here the illumination is missing, and the colour is dropped without any message.
        QuorvaneDevice::Measurement noIllumination = measurement("OBC", {color("Lab", {50, 0, 0})});
        QVERIFY(measured.setMeasuredColorValues(noIllumination));
        QVERIFY(measured.isEmpty());
        QVERIFY(log.lines().isEmpty());
    }

    void secondRepresentationReplacesTheFirst()
    {
        // Both colours have the same condition and the same space. An entry holds one value per
        // space, and the later one, 55, 1, 1, wins.
        QuorvaneDevice::Measurement twice =
            measurement("Reflective", {color("Lab", {50, 0, 0}, m0()), color("Lab", {55, 1, 1}, m0())});
        MeasuredColor measured;
        QVERIFY(measured.setMeasuredColorValues(twice));
        QCOMPARE(measured.size(), 1);
        QCOMPARE(measured.at(0)->color().size(), 1);
        QCOMPARE(measured.at(0)->color().at(0)->coordinates(), QVector<double>({55, 1, 1}));
    }

    void colorSpaceNames()
    {
        // 29 is only the fallback of this lookup. The name "Yxy" further down is not in the map,
        // and its message shows the same number.
        QCOMPARE(MeasuredColorValue::getColorSpaceMap().value("yxY", 29), kQuvColorSpace_Yxy);
        LogCapture log;
        // First and last value change places on the way in: 0.33, 0.31, 120 is stored as 120,
        // 0.31, 0.33.
        QuorvaneDevice::Measurement yxy = measurement("Emissive", {color("yxY", {0.33, 0.31, 120})});
        MeasuredColor measured;
        QVERIFY(measured.setMeasuredColorValues(yxy));
        QCOMPARE(measured.at(0)->measurementCondition(), ILLUMINATION_EMISSIVE);
        // The instrument's order is y, x, Y.
        QCOMPARE(measured.at(0)->color().at(0)->coordinates(), QVector<double>({120, 0.31, 0.33}));

        MeasuredColor refused;
        // The usable XYZ colour comes first on purpose of the last checks: it is stored before the
        // unknown name ends the conversion with false.
        QuorvaneDevice::Measurement wrongName =
            measurement("Emissive", {color("XYZ", {1, 2, 3}), color("Yxy", {120, 0.31, 0.33})});
        QVERIFY(!refused.setMeasuredColorValues(wrongName));
        QVERIFY(log.has("Unable to create color value from colorspace [29]"));
        QVERIFY(log.has("MeasuredColor::setMeasuredColorValues: Unable to convert MeasurementRep into MeasureColorValue"));
        // What was stored before the failure stays.
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.at(0)->color().size(), 1);
    }

    // A known space with an impossible value, a negative X, fails the whole call, unlike the
    // skipped representations above. No empty entry is left behind for the condition.
    void unusableValuesFail()
    {
        LogCapture log;
        QuorvaneDevice::Measurement negative = measurement("Emissive", {color("XYZ", {-1, 2, 3})});
        MeasuredColor measured;
        QVERIFY(!measured.setMeasuredColorValues(negative));
        QVERIFY(measured.isEmpty());
        QVERIFY(log.has("Unable to create color value from QuorvaneDevice::Measurement"));
    }

    void ambientLight()
    {
        QVector<double> light(31, 0.002);
        // Neither colour names an illumination; the condition comes from the mode alone. LUX is a
        // plain reading, which is fetched with lux() and not as a colour.
        QuorvaneDevice::Measurement ambient =
            measurement("Ambient", {spectrum(light, 400, 700), color("LUX", {350.5})});
        MeasuredColor measured;
        QVERIFY(measured.setMeasuredColorValues(ambient));
        QCOMPARE(measured.size(), 1);
        MeasuredColorValue* value = measured.at(0);
        QCOMPARE(value->measurementCondition(), ILLUMINATION_AMBIENT);
        double lux = 0.0;
        QVERIFY(value->lux(lux));
        QCOMPARE(lux, 350.5);
        SpectralColorValue* spectral = nullptr;
        QVERIFY(value->color().at(0)->toSpectral(spectral));
        // 31 values from 400 to 700 are 30 steps of 10. The count is kept as a double, hence 31.0.
        QCOMPARE(spectral->range().count, 31.0);
        QCOMPARE(spectral->range().start, 400.0);
        QCOMPARE(spectral->coordinates(), light);
    }

    // addColorValues() puts the values into one existing entry and does not sort them by
    // condition, as MeasuredColor does.
    void addingTheValuesOfOneMeasurement()
    {
        QuorvaneDevice::Measurement display =
            measurement("Emissive", {color("XYZ", {90, 95, 100}), spectrum(flatSpectrum(0.01), 380, 730)});
        MeasuredColorValue value(ILLUMINATION_EMISSIVE, nullptr);
        QVERIFY(value.addColorValues(display));
        QCOMPARE(spacesOf(&value), QList<QuvColorSpace>({0, 12}));
        // The condition stays the caller's.
        QCOMPARE(value.measurementCondition(), ILLUMINATION_EMISSIVE);
        QuorvaneDevice::Measurement none = measurement("Emissive", {});
        QVERIFY(value.addColorValues(none));

        QuorvaneDevice::Measurement missing = measurement("Emissive", {});
        // Leaves a wrapper with no framework measurement behind it. That is not the same as the
        // empty measurement above: an empty one succeeds, this one throws.
        missing.deallocate();
        try {
            value.addColorValues(missing);
            QFAIL("no framework measurement");
        } catch (const QuorvaneDevice::DeviceException& exception) {
            QCOMPARE(exception.message(), std::string("NULL QuvTypeRef"));
        }
    }
};

PALIMOR_TEST_MAIN(TestInstrumentMeasurements)
#include "tst_InstrumentMeasurements.moc"
