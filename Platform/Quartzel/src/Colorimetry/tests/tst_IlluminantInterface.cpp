/*
 * Exercises illuminants and viewing environments through the engine's handle calls and compares
 * type, name, colour temperature, chromaticity and spectral curve with known figures. Handles are
 * held in wrappers, and get() hands the raw reference to the next call. Outcomes arrive through a
 * status pointer, so tests look at both the returned value and the status. The two helpers turn a
 * handle into plain text or numbers, so that lights made in different ways can be compared
 * directly.
 */
#include "EngineHandles.h"
#include "TestEnvironment.h"

#include <cmath>
#include <string>

// Illuminants and viewing environments through the engine interface.
using namespace EngineHandles;

namespace {

std::string nameOf(QuvIlluminantRef illuminant)
{
    // Starting from -1 keeps a call that never writes the status from passing as a success.
    KZRStatus status = -1;
    QuvUniStringRef name = QuvIlluminantGetName(illuminant, &status);
    return status == KZR_SUCCESS && name ? QuvUniStringToUtf8(name) : "<none>";
}

// The coordinates come in the order Y, x, y: index 0 is the luminance and 1 and 2 are the
// chromaticity. The status is not asked for, so callers notice a failure only through the numbers.
std::vector<double> yxyOf(QuvIlluminantRef illuminant)
{
    const Color yxy(QuvComputeIlluminantYxy(illuminant, nullptr));
    return coordinatesOf(yxy.get());
}

}

// Qt Test runs the private slots in the order of declaration. A slot ending in _data is not a test
// itself; it fills the table for the slot of the same name, which then runs once per row.
class IlluminantInterfaceTest : public QObject {
    Q_OBJECT

private slots:
    void standardIlluminants_data();
    void standardIlluminants();
    void unsupportedStandardTypes();
    void daylightByTemperature();
    void tungsten();
    void customSpectrum();
    void curvesOnAnyRange();
    void viewingEnvironmentHoldsACopy();
    void nullHandles();
};

// The values of a row must follow the order and the types of the columns. That is why whole
// temperatures are written as 5003.0: an int streamed into a double column makes Qt Test abort.
void IlluminantInterfaceTest::standardIlluminants_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("kelvin");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::newRow("D50") << 1 << "D50" << 5003.0 << 0.34567 << 0.35851;
    QTest::newRow("D65") << 3 << "D65" << 6504.0 << 0.31272 << 0.32903;
    QTest::newRow("D75") << 4 << "D75" << 7504.0 << 0.29902 << 0.31485;
    QTest::newRow("A") << 7 << "A" << 2856.0 << 0.44757 << 0.40745;
    // Equal energy is no black body; 5455 K is the correlated temperature nearest to x = y = 1/3.
    QTest::newRow("E") << 9 << "E" << 5455.0 << 1.0 / 3.0 << 1.0 / 3.0;
    QTest::newRow("F11") << 17 << "F11" << 4000.0 << 0.38052 << 0.37713;
}

void IlluminantInterfaceTest::standardIlluminants()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(double, kelvin);
    QFETCH(double, x);
    QFETCH(double, y);
    KZRStatus status = -1;
    const Illuminant illuminant(QuvIlluminantCreateForStandard(type, &status));
    QCOMPARE(status, KZR_SUCCESS);
    QCOMPARE(QuvIlluminantGetType(illuminant.get(), &status), type);
    QCOMPARE(QString::fromStdString(nameOf(illuminant.get())), name);
    const double cct = QuvIlluminantGetCCT(illuminant.get(), &status);
    QCOMPARE(status, KZR_SUCCESS);
    // The margin allows for nominal temperatures that differ a little from one computed from the
    // spectrum: F11 passes between 3970 K and 4030 K.
    QVERIFY2(std::fabs(cct - kelvin) < 30.0, qPrintable(QString::number(cct)));
    const std::vector<double> yxy = yxyOf(illuminant.get());
    // A failed QCOMPARE leaves the test function, so the indexing below happens only with three
    // values present.
    QCOMPARE(yxy.size(), std::size_t(3));
    QVERIFY(std::fabs(yxy[0] - 100.0) < 1e-9);
    QVERIFY2(std::fabs(yxy[1] - x) < 3e-4 && std::fabs(yxy[2] - y) < 3e-4,
             qPrintable(QString("%1 %2").arg(yxy[1]).arg(yxy[2])));
}

void IlluminantInterfaceTest::unsupportedStandardTypes()
{
    // The numbers lie below, between and above the valid ones. 5 and 8 are gaps: their neighbours
    // 4, 6, 7 and 9 are created elsewhere in these tests.
    for (int type : {-1, 0, 5, 8, 19, 100}) {
        // Declared inside the loop so that each type starts from -1 and cannot inherit the refusal
        // of the one before.
        KZRStatus status = -1;
        QVERIFY(!Illuminant(QuvIlluminantCreateForStandard(type, &status)));
        QCOMPARE(status, KZR_WRONG_ILLUMINANT);
    }
}

void IlluminantInterfaceTest::daylightByTemperature()
{
    for (double kelvin : {5003.0, 5503.0, 6504.0, 7504.0}) {
        KZRStatus status = -1;
        const Illuminant daylight(QuvIlluminantCreateForDaylight(kelvin, &status));
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QuvIlluminantGetType(daylight.get(), &status), kQuvIlluminant_Daylight);
        // QCOMPARE on doubles tolerates only a relative difference of about 1e-12, so the
        // temperature reported has to be the one asked for, not an estimate some kelvin away.
        QCOMPARE(QuvIlluminantGetCCT(daylight.get(), &status), kelvin);
    }
    // Below the CIE daylight series a viewing light is still made.
    for (double kelvin : {2500.0, 3999.0}) {
        KZRStatus status = -1;
        const Illuminant warm(QuvIlluminantCreateForDaylight(kelvin, &status));
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QuvIlluminantGetType(warm.get(), &status), kQuvIlluminant_Daylight);
        QCOMPARE(QuvIlluminantGetCCT(warm.get(), &status), kelvin);
    }
    KZRStatus status = -1;
    QVERIFY(!Illuminant(QuvIlluminantCreateForDaylight(-1.0, &status)));
    QCOMPARE(status, KZR_OUT_OF_RANGE);
    // 2500 K was accepted above and 2499 K is refused here, which pins the lower limit to within
    // one kelvin.
    QVERIFY(!Illuminant(QuvIlluminantCreateForDaylight(2499.0, &status)));
    QCOMPARE(status, KZR_OUT_OF_RANGE);
    // NaN compares false with both ends of a range, so it needs its own test and gets its own
    // status.
    QVERIFY(!Illuminant(QuvIlluminantCreateForDaylight(NAN, &status)));
    QCOMPARE(status, KZR_BAD_VALUE);
}

void IlluminantInterfaceTest::tungsten()
{
    KZRStatus status = -1;
    const Illuminant lamp(QuvIlluminantCreateForTungsten(2856.0, &status));
    QCOMPARE(status, KZR_SUCCESS);
    QCOMPARE(QuvIlluminantGetType(lamp.get(), &status), kQuvIlluminant_Tungsten);
    const std::vector<double> yxy = yxyOf(lamp.get());
    // These are the x and y of CIE illuminant A, which is defined as a black body near 2856 K.
    QVERIFY2(std::fabs(yxy[1] - 0.4476) < 2e-4 && std::fabs(yxy[2] - 0.4074) < 2e-4,
             qPrintable(QString("%1 %2").arg(yxy[1]).arg(yxy[2])));
    QVERIFY(!Illuminant(QuvIlluminantCreateForTungsten(0.0, &status)));
    QCOMPARE(status, KZR_OUT_OF_RANGE);

    // The standard type 6 is the same lamp at 2856 K.
    const Illuminant standard(QuvIlluminantCreateForStandard(kQuvIlluminant_Tungsten, &status));
    QCOMPARE(status, KZR_SUCCESS);
    QCOMPARE(QuvIlluminantGetType(standard.get(), &status), kQuvIlluminant_Tungsten);
    QCOMPARE(QuvIlluminantGetCCT(standard.get(), &status), 2856.0);
    // Vectors are compared with operator==, so both ways of making the lamp must give exactly the
    // same numbers, without a tolerance.
    QCOMPARE(yxyOf(standard.get()), yxy);
}

void IlluminantInterfaceTest::customSpectrum()
{
    // A measured booth light with D65's curve.
    const Illuminant d65 = standardIlluminant(kQuvIlluminant_D65);
    KZRStatus status = -1;
    // 380 to 730 nm in steps of 10 gives 350 / 10 + 1 = 36 samples.
    const Color measured(QuvComputeIlluminantCurve(d65.get(), 380.0, 730.0, 10.0, &status));
    QCOMPARE(status, KZR_SUCCESS);
    const Illuminant booth(QuvIlluminantCreateForCustom(measured.get(), &status));
    QCOMPARE(status, KZR_SUCCESS);
    QCOMPARE(QuvIlluminantGetType(booth.get(), &status), kQuvIlluminant_Custom);
    const String name(QuvUniStringCreate("Booth D65"));
    QuvIlluminantSetName(booth.get(), name.get(), &status);
    QCOMPARE(status, KZR_SUCCESS);
    QCOMPARE(nameOf(booth.get()), std::string("Booth D65"));
    // Its curve comes back as it went in.
    const Color curve(QuvIlluminantGetIlluminantCurve(booth.get(), &status));
    QCOMPARE(status, KZR_SUCCESS);
    // Exact equality: the stored spectrum may be neither rescaled nor resampled on its way through
    // the illuminant.
    QCOMPARE(coordinatesOf(curve.get()), coordinatesOf(measured.get()));
    double start = 0, end = 0, interval = 0;
    QuvColorGetSpectralParams(curve.get(), &start, &end, &interval, &status);
    QCOMPARE(start, 380.0);
    QCOMPARE(end, 730.0);
    QCOMPARE(interval, 10.0);
    // The creating call received only a spectrum and no temperature, hence the margin of 40 K
    // instead of an exact figure.
    const double cct = QuvIlluminantGetCCT(booth.get(), &status);
    QCOMPARE(status, KZR_SUCCESS);
    QVERIFY2(std::fabs(cct - 6504.0) < 40.0, qPrintable(QString::number(cct)));
    // Only spectra describe a light.
    const Color xyz = color({95, 100, 108}, kQuvColorSpace_XYZ);
    QVERIFY(!Illuminant(QuvIlluminantCreateForCustom(xyz.get(), &status)));
    QCOMPARE(status, KZR_COLORSPACE_MISMATCH);
    // The colour space is right here but there is no power in any band, so the refusal names the
    // illuminant instead of the colour space.
    const Color dark = color(std::vector<double>(36, 0.0), kQuvColorSpace_Spectral);
    QVERIFY(!Illuminant(QuvIlluminantCreateForCustom(dark.get(), &status)));
    QCOMPARE(status, KZR_WRONG_ILLUMINANT);
}

void IlluminantInterfaceTest::curvesOnAnyRange()
{
    const Illuminant a = standardIlluminant(kQuvIlluminant_A);
    KZRStatus status = -1;
    const Color curve(QuvComputeIlluminantCurve(a.get(), 380.0, 730.0, 10.0, &status));
    QCOMPARE(status, KZR_SUCCESS);
    const std::vector<double> values = coordinatesOf(curve.get());
    QCOMPARE(values.size(), std::size_t(36));
    // Relative spectra are scaled to 100 at 560 nm, and band 18 is 380 + 18 * 10 nm.
    QVERIFY(std::fabs(values[18] - 100.0) < 1e-9); // 560 nm
    QVERIFY(values.front() < values.back());
    // Another range and step: 300 / 5 + 1 = 61 samples.
    const Color fine(QuvComputeIlluminantCurve(a.get(), 400.0, 700.0, 5.0, &status));
    QCOMPARE(QuvColorGetNumberOfCoordinates(fine.get(), &status), 61);
    // The four refusals are a zero step, an end before the start, a span of 355 nm that 10 does
    // not divide, and a NaN end. Only the first entry names std::tuple; the element type is
    // deduced from it and the other braces follow.
    for (const auto& [start, end, interval] : {std::tuple{380.0, 730.0, 0.0}, {730.0, 380.0, 10.0},
                                              {380.0, 735.0, 10.0}, {380.0, NAN, 10.0}}) {
        QVERIFY(!Color(QuvComputeIlluminantCurve(a.get(), start, end, interval, &status)));
        QCOMPARE(status, KZR_SPECTRAL_PARAMS_MISMATCH);
    }
}

void IlluminantInterfaceTest::viewingEnvironmentHoldsACopy()
{
    const Illuminant light = standardIlluminant(kQuvIlluminant_D50);
    KZRStatus status = -1;
    const Environment environment(QuvViewingEnvironmentCreateWithIlluminant(light.get(), &status));
    QCOMPARE(status, KZR_SUCCESS);
    // Renaming the illuminant afterwards does not reach the environment.
    const String name(QuvUniStringCreate("Changed"));
    QuvIlluminantSetName(light.get(), name.get(), &status);
    const Illuminant copy(QuvViewingEnvironmentCreateIlluminantCopy(environment.get(), &status));
    QCOMPARE(status, KZR_SUCCESS);
    QVERIFY(copy.get() != light.get());
    QCOMPARE(QuvIlluminantGetType(copy.get(), &status), kQuvIlluminant_D50);
    // The old name proves that the environment took its own copy when it was created; a shared
    // illuminant would answer "Changed".
    QCOMPARE(nameOf(copy.get()), std::string("D50"));
    QCOMPARE(yxyOf(copy.get()), yxyOf(light.get()));
}

void IlluminantInterfaceTest::nullHandles()
{
    KZRStatus status = -1;
    // -1 cannot be mistaken for a real type, since creating a standard illuminant of type -1 is
    // refused.
    QCOMPARE(QuvIlluminantGetType(nullptr, &status), -1);
    QCOMPARE(status, KZR_INVALID_HANDLE);
    QVERIFY(!QuvIlluminantGetName(nullptr, &status));
    QCOMPARE(QuvIlluminantGetCCT(nullptr, &status), 0.0);
    QCOMPARE(status, KZR_INVALID_HANDLE);
    QVERIFY(!QuvViewingEnvironmentCreateWithIlluminant(nullptr, &status));
    QCOMPARE(status, KZR_INVALID_HANDLE);
    QVERIFY(!QuvViewingEnvironmentCreateIlluminantCopy(nullptr, &status));
    QCOMPARE(status, KZR_INVALID_HANDLE);
    const Illuminant light = standardIlluminant(kQuvIlluminant_D65);
    // A refused rename must leave the old name in place, which the next comparison checks.
    QuvIlluminantSetName(light.get(), nullptr, &status);
    QCOMPARE(status, KZR_INVALID_HANDLE);
    QCOMPARE(nameOf(light.get()), std::string("D65"));
    // Releasing null has no result to compare; the test passes by getting past both calls.
    QuvIlluminantRelease(nullptr);
    QuvViewingEnvironmentRelease(nullptr);
}

// The .moc include below is needed because the Q_OBJECT class is declared in a source file, so its
// meta-object code must be compiled in this same unit.
PALIMOR_TEST_GUILESS_MAIN(IlluminantInterfaceTest)
#include "tst_IlluminantInterface.moc"
