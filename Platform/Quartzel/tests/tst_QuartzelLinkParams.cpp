/*
 * Sets up device-link parameters through the C functions and reads the outcome from the C++ object
 * behind the handle. The tests cover creation, a run of accepted settings, refused settings that
 * must leave the defaults alone, and the copying of black generation and chart colours. Each test
 * creates its own parameters, so none depends on what another has set. The last test passes
 * handles of the wrong kind, which the compiler accepts and the functions have to catch.
 */
#include "Objects/LinkProfileParams.h"
#include "ParamsTestSupport.h"
#include "TestEnvironment.h"

#include <limits>

// Device-link parameters: creation by colour spaces, the settings the link
// job passes in order, and the chart data of both sides.
using namespace ParamsTest;

namespace {

using Params = Owned<QuvLinkProfileParamsRef, QuvLinkProfileParamsRelease>;

// NaN is false in every ordered comparison, so a check such as "below 0 or above 100" would let it
// through. It needs a refusal of its own.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// The cast is unchecked: the handle must be non-null and come from QuvLinkProfileParamsCreate. The
// compiler gives no help, since a printer-parameter handle is accepted where a link handle is
// expected, as handlesAreChecked shows.
Quartzel::LinkProfileParams& internals(QuvLinkProfileParamsRef params)
{
    return *static_cast<Quartzel::LinkProfileParams*>(params);
}

}

class TestQuartzelLinkParams : public QObject
{
    Q_OBJECT
private slots:
    void creation_data()
    {
        QTest::addColumn<int>("destination");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("status");
        QTest::newRow("CMYK to CMYK") << 9 << 9 << 0;
        QTest::newRow("RGB source") << 9 << 5 << 0;
        QTest::newRow("CMYK+3") << 15 << 9 << 0;
        // Each refused row has one unsupported side and one that is accepted elsewhere: here
        // destination 1 with source 9, in the next row destination 9 with source 29. Both sides
        // are therefore checked separately.
        QTest::newRow("Lab") << 1 << 9 << int(KZR_COLORSPACE_NOTSUPPORTED);
        QTest::newRow("none") << 9 << 29 << int(KZR_COLORSPACE_NOTSUPPORTED);
    }
    void creation()
    {
        QFETCH(int, destination);
        QFETCH(int, source);
        QFETCH(int, status);
        KZRStatus answered = -1;
        Params params(QuvLinkProfileParamsCreate(destination, source, &answered));
        QCOMPARE(answered, status);
        // A handle must exist exactly when the status is success. The refused rows have no object,
        // so the fields are read only behind the check that follows.
        QCOMPARE(params.get() != nullptr, status == KZR_SUCCESS);
        if (params) {
            QCOMPARE(internals(params).destinationColorSpace, destination);
            QCOMPARE(internals(params).sourceColorSpace, source);
        }
    }

    // The settings of a link job, in the order the job sets them.
    void jobSettings()
    {
        Params params(QuvLinkProfileParamsCreate(9, 9, nullptr));
        KZRStatus status = -1;
        // A failing QVERIFY2 returns from the lambda only: the failure is recorded with the name
        // of the step, and jobSettings carries on. The status is captured by reference, so each
        // use sees the latest call.
        auto expectSuccess = [&status](const char* call) { QVERIFY2(status == KZR_SUCCESS, call); };
        QuvLinkProfileParamsSetProfileVersion(params, 2, &status);
        expectSuccess("profile version");
        // -1 is accepted for the embedded version and stored as it is, whereas the profile version
        // has values it refuses, such as 1.
        QuvLinkProfileParamsSetEmbeddedProfileVersion(params, -1, &status);
        expectSuccess("embedded version");
        QuvLinkProfileParamsSetGamutMapping(params, 3, &status);
        expectSuccess("gamut mapping");
        // The status check after these four sees the last call only; the field comparisons further
        // down cover the other three. The four values differ, so a setter writing to the wrong
        // field shows up.
        QuvLinkProfileParamsSetTargetPerceptualSaturation(params, 60, &status);
        QuvLinkProfileParamsSetTargetPerceptualContrast(params, 40, &status);
        QuvLinkProfileParamsSetSourcePerceptualSaturation(params, 55, &status);
        QuvLinkProfileParamsSetSourcePerceptualContrast(params, 45, &status);
        expectSuccess("perceptual values");
        QuvLinkProfileParamsSetInkLimit(params, 320, &status);
        expectSuccess("ink limit");
        // The numbers after the component are the tone range, the colour range and the solid
        // mapping. Black and blue get different values to show that each component has its own
        // entry.
        QuvLinkProfileParamsSetPreserveColorWithSpreadAndMappingSettings(params, COMPONENT_BLACK, 20, 30, 1, &status);
        QuvLinkProfileParamsSetPreserveColorWithSpreadAndMappingSettings(params, COMPONENT_BLUE, 5, 10, 2, &status);
        expectSuccess("preserved colours");
        QuvLinkProfileParamsSetSourceSmoothing(params, 25, &status);
        QuvLinkProfileParamsSetTargetSmoothing(params, 35, &status);
        expectSuccess("smoothing");
        QuvLinkProfileParamsSetTableDimensions(params, 17, &status);
        expectSuccess("table dimensions");
        QuvLinkProfileParamsSetLinkType(params, kQuvLinkType_SpectralMatch, &status);
        expectSuccess("link type");

        const Quartzel::LinkProfileParams& held = internals(params);
        QCOMPARE(held.profileVersion, 2);
        QCOMPARE(held.embeddedProfileVersion, -1);
        QCOMPARE(held.gamutMapping, 3);
        QCOMPARE(held.targetPerceptualSaturation, 60.0);
        QCOMPARE(held.targetPerceptualContrast, 40.0);
        QCOMPARE(held.sourcePerceptualSaturation, 55.0);
        QCOMPARE(held.sourcePerceptualContrast, 45.0);
        // The limit is optional. An unset one compares as 0 here, which cannot be confused with a
        // real setting because the setter refuses 0.
        QCOMPARE(held.inkLimit.value_or(0), 320.0);
        // Has to come before the next line, which reads through the optional: on failure the macro
        // returns and the empty entry is never dereferenced.
        QVERIFY(held.preservedColors[COMPONENT_BLACK].has_value());
        QCOMPARE(held.preservedColors[COMPONENT_BLACK]->colorRange, 30.0);
        QCOMPARE(held.preservedColors[COMPONENT_BLUE]->solidMapping, 2);
        // A component that was never set stays empty, so setting black and blue must not fill the
        // others.
        QVERIFY(!held.preservedColors[COMPONENT_CYAN].has_value());
        QCOMPARE(held.sourceSmoothing, 25.0);
        QCOMPARE(held.targetSmoothing, 35.0);
        QCOMPARE(held.tableDimensions, 17);
        QCOMPARE(held.linkType, int(kQuvLinkType_SpectralMatch));
    }

    void refusedSettings()
    {
        Params params(QuvLinkProfileParamsCreate(9, 9, nullptr));
        // Each row makes one refused call and names the status expected for it. The lambdas
        // capture nothing and so convert to the plain function pointer, which also settles the
        // types of p and s. The status depends on the kind of fault: 150 is out of range, NaN is a
        // bad value, and a null black generation is an invalid handle.
        const struct {
            const char* name;
            void (*set)(QuvLinkProfileParamsRef, KZRStatus*);
            KZRStatus status;
        } refused[] = {
            {"mapping -1", [](auto p, auto s) { QuvLinkProfileParamsSetGamutMapping(p, -1, s); }, KZR_BAD_PARAMETER},
            {"version 1", [](auto p, auto s) { QuvLinkProfileParamsSetProfileVersion(p, 1, s); }, KZR_INVALID_VERSION},
            {"saturation 150",
             [](auto p, auto s) { QuvLinkProfileParamsSetTargetPerceptualSaturation(p, 150, s); }, KZR_OUT_OF_RANGE},
            {"contrast NaN", [](auto p, auto s) { QuvLinkProfileParamsSetSourcePerceptualContrast(p, NaN, s); },
             KZR_BAD_VALUE},
            {"ink limit 0", [](auto p, auto s) { QuvLinkProfileParamsSetInkLimit(p, 0, s); }, KZR_OUT_OF_RANGE},
            {"component 7",
             [](auto p, auto s) { QuvLinkProfileParamsSetPreserveColorWithSpreadAndMappingSettings(p, 7, 1, 1, 1, s); },
             KZR_BAD_PARAMETER},
            {"tone range 120",
             [](auto p, auto s) { QuvLinkProfileParamsSetPreserveColorWithSpreadAndMappingSettings(p, 0, 120, 1, 1, s); },
             KZR_OUT_OF_RANGE},
            {"grid 1", [](auto p, auto s) { QuvLinkProfileParamsSetTableDimensions(p, 1, s); }, KZR_OUT_OF_RANGE},
            {"grid 256", [](auto p, auto s) { QuvLinkProfileParamsSetTableDimensions(p, 256, s); }, KZR_OUT_OF_RANGE},
            {"link type 3", [](auto p, auto s) { QuvLinkProfileParamsSetLinkType(p, 3, s); }, KZR_BAD_PARAMETER},
            {"no black generation", [](auto p, auto s) { QuvLinkProfileParamsSetBlackGeneration(p, nullptr, s); },
             KZR_INVALID_HANDLE},
        };
        // The same object takes all the refused calls, so the checks below would notice a trace
        // left by one of them.
        for (const auto& change : refused) {
            KZRStatus status = -1;
            change.set(params, &status);
            QVERIFY2(status == change.status, change.name);
        }
        // Nothing has been accepted since creation, so these are the defaults as well: version 4,
        // saturation 50, 33 table steps, and no ink limit or preserved colour.
        const Quartzel::LinkProfileParams& held = internals(params);
        QCOMPARE(held.gamutMapping, 0);
        QCOMPARE(held.profileVersion, 4);
        QCOMPARE(held.targetPerceptualSaturation, 50.0);
        QVERIFY(!held.inkLimit);
        QVERIFY(!held.preservedColors[COMPONENT_CYAN]);
        QCOMPARE(held.tableDimensions, 33);
        QCOMPARE(held.linkType, 0);
    }

    void blackGenerationIsCopied()
    {
        Params params(QuvLinkProfileParamsCreate(9, 9, nullptr));
        QuvBlackGenerationRef generation = QuvBlackGenerationCreate(true, true, nullptr, nullptr, 0, 7, 100.0, nullptr);
        KZRStatus status = -1;
        QuvLinkProfileParamsSetBlackGeneration(params, generation, &status);
        QCOMPARE(status, KZR_SUCCESS);
        // Released before the stored settings are read, so they can only come from a copy that the
        // parameters own. Below, the old pointer is compared by address and never dereferenced.
        QuvBlackGenerationRelease(generation);
        const Quartzel::BlackGenerationPtr& held = internals(params).blackGeneration;
        QVERIFY(held && held.get() != generation);
        QCOMPARE(held->settings.strength, 7);
        QCOMPARE(held->settings.blackWidth, 100.0);
    }

    // Each side holds its own copies of the chart colours.
    void chartDataOfBothSides()
    {
        Params params(QuvLinkProfileParamsCreate(9, 5, nullptr));
        Color cmyk(makeColor({100, 0, 0, 0}, kQuvColorSpace_CMYK));
        Color rgb(makeColor({0, 255, 255}, kQuvColorSpace_RGB));
        Color lab(makeColor({55, -37, -50}, kQuvColorSpace_Lab));
        const QuvColorRef cmykTargets[] = {cmyk};
        const QuvColorRef rgbTargets[] = {rgb};
        const QuvColorRef measured[] = {lab};
        KZRStatus status = -1;
        QuvLinkProfileParamsSetSourceData(params, cmykTargets, measured, 1, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QuvLinkProfileParamsSetTargetData(params, rgbTargets, measured, 1, &status);
        QCOMPARE(status, KZR_SUCCESS);
        // The caller's Lab colour is changed after both sides have taken it. The stored
        // measurement must still read 55, -37, -50.
        const double changed[] = {0, 0, 0};
        QuvColorSetCoordinates(lab, changed, nullptr);

        const Quartzel::LinkProfileParams& held = internals(params);
        QCOMPARE(held.sourceData.targets.count(), 1);
        QCOMPARE(held.sourceData.targets.colors()[0]->coordinates(), (std::vector<double>{100, 0, 0, 0}));
        QCOMPARE(held.targetData.targets.colors()[0]->coordinates(), (std::vector<double>{0, 255, 255}));
        QCOMPARE(held.sourceData.measured.colors()[0]->coordinates(), (std::vector<double>{55, -37, -50}));
        // Both sides were given the same Lab handle, so different addresses show that each made
        // its own copy rather than sharing one.
        QVERIFY(held.sourceData.measured.colors()[0].get() != held.targetData.measured.colors()[0].get());

        // A count of 0 and a missing array are refused with different statuses. Neither may clear
        // what was stored before, so the count stays 1.
        QuvLinkProfileParamsSetTargetData(params, rgbTargets, measured, 0, &status);
        QCOMPARE(status, KZR_BAD_PARAMETER);
        QuvLinkProfileParamsSetTargetData(params, rgbTargets, nullptr, 1, &status);
        QCOMPARE(status, KZR_INVALID_PTR);
        QCOMPARE(held.targetData.measured.count(), 1);
    }

    void handlesAreChecked()
    {
        KZRStatus status = -1;
        QuvLinkProfileParamsSetLinkType(nullptr, 0, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        // A handle of the wrong kind answers KZR_HANDLE_NOT_VALID, while null answers
        // KZR_INVALID_HANDLE. The two names are easily confused. The mix-up is tried both ways: a
        // printer handle in a link function and a link handle in a printer function.
        Owned<QuvProfilePrinterParamsRef, QuvProfilePrinterParamsRelease> printer(QuvProfilePrinterParamsCreate(nullptr));
        QuvLinkProfileParamsSetTableDimensions(printer, 17, &status);
        QCOMPARE(status, KZR_HANDLE_NOT_VALID);
        Params link(QuvLinkProfileParamsCreate(9, 9, nullptr));
        QuvProfilePrinterParamsSetSaturation(link, 50, &status);
        QCOMPARE(status, KZR_HANDLE_NOT_VALID);
        QuvLinkProfileParamsRelease(nullptr);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelLinkParams)
#include "tst_QuartzelLinkParams.moc"
