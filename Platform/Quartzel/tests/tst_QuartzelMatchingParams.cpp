/*
 * Checks how the display-matching parameters keep their primaries, white point and calibration
 * values consistent. Primaries and white can come from a standard RGB space or from single
 * colours, and the white also from an illuminant number or the display's native white; a later
 * choice has to replace the marks of an earlier one. Chromaticities are read back through the
 * getters, calibration values straight from the object's fields. Refused calls are followed by a
 * look at the stored values, which must not have moved.
 */
#include "Objects/DisplayMatchingParams.h"
#include "ParamsTestSupport.h"
#include "TestEnvironment.h"

#include <limits>

// Display-matching parameters: the standard RGB spaces, custom primaries and
// whites, and the values the calibration reads from them.
using namespace ParamsTest;

namespace {

using Params = Owned<QuvDisplayMatchingParamsRef, QuvDisplayMatchingParamsRelease>;
using GetChromaticity = QuvColorRef (*)(QuvDisplayMatchingParamsRef, KZRStatus*);

// Passed where a number is expected, because a simple range comparison does not catch NaN.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Reads one chromaticity through its getter and gives back the plain numbers; Color takes over the
// returned handle and releases it. A failed call or a colour in another space gives an empty
// vector, which never equals an expected pair, so callers need no status check of their own.
std::vector<double> chromaticity(QuvDisplayMatchingParamsRef params, GetChromaticity get)
{
    KZRStatus status = -1;
    Color xy(get(params, &status));
    if (status != KZR_SUCCESS || QuvColorGetColorSpace(xy, nullptr) != kQuvColorSpace_xy)
        return {};
    return coordinatesOf(xy);
}

using Pair = std::vector<double>;

}

class TestQuartzelMatchingParams : public QObject
{
    Q_OBJECT
private slots:
    // The primaries and whites the standards give.
    void standardSpaces_data()
    {
        QTest::addColumn<int>("space");
        QTest::addColumn<Pair>("red");
        QTest::addColumn<Pair>("green");
        QTest::addColumn<Pair>("blue");
        QTest::addColumn<Pair>("white");
        QTest::addColumn<int>("illuminant");
        // Rows with this white expect illuminant 3, the number that whitesByIlluminant_data gives
        // the same pair. DCI-P3 has a white that is none of the four numbered ones and expects 0.
        const Pair d65{0.3127, 0.329};
        QTest::newRow("sRGB") << 0 << Pair{0.64, 0.33} << Pair{0.3, 0.6} << Pair{0.15, 0.06} << d65 << 3;
        QTest::newRow("Adobe RGB") << 1 << Pair{0.64, 0.33} << Pair{0.21, 0.71} << Pair{0.15, 0.06} << d65 << 3;
        QTest::newRow("Rec. 709") << 2 << Pair{0.64, 0.33} << Pair{0.3, 0.6} << Pair{0.15, 0.06} << d65 << 3;
        QTest::newRow("Rec. 601") << 3 << Pair{0.64, 0.33} << Pair{0.29, 0.6} << Pair{0.15, 0.06} << d65 << 3;
        QTest::newRow("SMPTE-C") << 4 << Pair{0.63, 0.34} << Pair{0.31, 0.595} << Pair{0.155, 0.07} << d65 << 3;
        QTest::newRow("DCI-P3") << 5 << Pair{0.68, 0.32} << Pair{0.265, 0.69} << Pair{0.15, 0.06}
                                << Pair{0.314, 0.351} << 0;
        QTest::newRow("native") << 6 << Pair{0.64, 0.33} << Pair{0.3, 0.6} << Pair{0.15, 0.06} << d65 << 3;
    }
    void standardSpaces()
    {
        QFETCH(int, space);
        QFETCH(Pair, red);
        QFETCH(Pair, green);
        QFETCH(Pair, blue);
        QFETCH(Pair, white);
        QFETCH(int, illuminant);
        Params params(QuvDisplayMatchingParamsCreate(nullptr));
        // Start from other primaries so that every value must come from the space.
        Color elsewhere(makeColor({0.5, 0.4}, kQuvColorSpace_xy));
        QuvDisplayMatchingParamsSetRedChromaticity(params, elsewhere, nullptr);
        QuvDisplayMatchingParamsSetWhiteChromaticity(params, elsewhere, nullptr);
        KZRStatus status = -1;
        QuvDisplayMatchingParamsSetRGBColorSpace(params, space, &status);
        QCOMPARE(status, KZR_SUCCESS);
        // Vectors are compared number by number with no tolerance, unlike two doubles in QCOMPARE,
        // so the coordinates must come back exactly as written in the table.
        QCOMPARE(chromaticity(params, QuvDisplayMatchingParamsGetRedChromaticity), red);
        QCOMPARE(chromaticity(params, QuvDisplayMatchingParamsGetGreenChromaticity), green);
        QCOMPARE(chromaticity(params, QuvDisplayMatchingParamsGetBlueChromaticity), blue);
        QCOMPARE(chromaticity(params, QuvDisplayMatchingParamsGetWhiteChromaticity), white);
        QCOMPARE(QuvDisplayMatchingParamsGetWhiteChromaticityIlluminantType(params, &status), illuminant);
        // Expected to be 0 in the "native" row too: choosing the native RGB space is a separate
        // matter from asking for the native white.
        QCOMPARE(QuvDisplayMatchingParamsGetWhiteChromaticityToNative(params, &status), 0);
        // sRGB, Rec. 709 and native have the same primaries and white, so only this number tells
        // which of them was chosen.
        QCOMPARE(params.get()->standardSpace, space);
    }

    void unknownSpacesAreRefused()
    {
        Params params(QuvDisplayMatchingParamsCreate(nullptr));
        // Adobe RGB is set first because no other row in the table has its green of 0.21, 0.71.
        // Falling back to another space would therefore show in the last check.
        QuvDisplayMatchingParamsSetRGBColorSpace(params, kQuvStandardRGB_AdobeRGB, nullptr);
        // The accepted spaces run from 0 to 6, so -1 and 7 lie just outside and 42 well beyond.
        for (int space : {-1, 7, 42}) {
            KZRStatus status = -1;
            QuvDisplayMatchingParamsSetRGBColorSpace(params, space, &status);
            QCOMPARE(status, KZR_BAD_PARAMETER);
        }
        QCOMPARE(chromaticity(params, QuvDisplayMatchingParamsGetGreenChromaticity), (Pair{0.21, 0.71}));
    }

    void customPrimaries()
    {
        Params params(QuvDisplayMatchingParamsCreate(nullptr));
        Color red(makeColor({0.67, 0.33}, kQuvColorSpace_xy));
        // In Yxy the first number is the luminance. It is dropped, and the other two come back as
        // the pair 0.21, 0.71.
        Color green(makeColor({100.0, 0.21, 0.71}, kQuvColorSpace_Yxy));
        KZRStatus status = -1;
        QuvDisplayMatchingParamsSetRedChromaticity(params, red, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QuvDisplayMatchingParamsSetGreenChromaticity(params, green, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(chromaticity(params, QuvDisplayMatchingParamsGetRedChromaticity), (Pair{0.67, 0.33}));
        QCOMPARE(chromaticity(params, QuvDisplayMatchingParamsGetGreenChromaticity), (Pair{0.21, 0.71}));
        // A single custom primary is enough to end the standard space, and -1 stands for none.
        // SetRGBColorSpace does not take -1 as an argument, as the test above shows.
        QCOMPARE(params.get()->standardSpace, -1);

        // The parameters keep numbers, not the caller's colour.
        const double moved[] = {0.1, 0.1};
        QuvColorSetCoordinates(red, moved, nullptr);
        QCOMPARE(chromaticity(params, QuvDisplayMatchingParamsGetRedChromaticity), (Pair{0.67, 0.33}));

        // Three ways for a primary to be wrong: a colour space without chromaticities, a pair
        // whose sum of 0.7 + 0.4 = 1.1 would leave a negative z, and a y of 0, by which xy cannot
        // be divided to reach XYZ.
        const struct {
            std::vector<double> values;
            QuvColorSpace space;
            KZRStatus status;
        } refused[] = {{{50, 60, 0}, kQuvColorSpace_Lab, KZR_COLORSPACE_MISMATCH},
                       {{0.7, 0.4}, kQuvColorSpace_xy, KZR_OUT_OF_RANGE},
                       {{0.3, 0.0}, kQuvColorSpace_xy, KZR_OUT_OF_RANGE}};
        for (const auto& primary : refused) {
            Color color(makeColor(primary.values, primary.space));
            QuvDisplayMatchingParamsSetBlueChromaticity(params, color, &status);
            QCOMPARE(status, primary.status);
        }
        // A null colour answers the same status as null parameters, although the parameters are
        // valid here.
        QuvDisplayMatchingParamsSetBlueChromaticity(params, nullptr, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        // Blue was never set successfully, so this is the value from creation. It also shows that
        // setting red and green left blue alone.
        QCOMPARE(chromaticity(params, QuvDisplayMatchingParamsGetBlueChromaticity), (Pair{0.15, 0.06}));
    }

    void whitesByIlluminant_data()
    {
        QTest::addColumn<int>("illuminant");
        QTest::addColumn<Pair>("white");
        QTest::newRow("D50") << 1 << Pair{0.3457, 0.3585};
        QTest::newRow("D55") << 2 << Pair{0.3324, 0.3474};
        QTest::newRow("D65") << 3 << Pair{0.3127, 0.329};
        QTest::newRow("D75") << 4 << Pair{0.299, 0.3149};
    }
    void whitesByIlluminant()
    {
        QFETCH(int, illuminant);
        QFETCH(Pair, white);
        Params params(QuvDisplayMatchingParamsCreate(nullptr));
        // The native white is switched on first, so the 0 expected at the end shows that choosing
        // an illuminant switches it off.
        QuvDisplayMatchingParamsSetWhiteChromaticityToNative(params, 1, nullptr);
        KZRStatus status = -1;
        QuvDisplayMatchingParamsSetWhiteChromaticityToStandard(params, illuminant, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(chromaticity(params, QuvDisplayMatchingParamsGetWhiteChromaticity), white);
        QCOMPARE(QuvDisplayMatchingParamsGetWhiteChromaticityIlluminantType(params, nullptr), illuminant);
        QCOMPARE(QuvDisplayMatchingParamsGetWhiteChromaticityToNative(params, nullptr), 0);
    }

    void whiteKinds()
    {
        Params params(QuvDisplayMatchingParamsCreate(nullptr));
        KZRStatus status = -1;
        // 5 is just past the last illuminant. 0 and -1 are what the illuminant getter answers for
        // a custom and for a native white, so its answer cannot always be passed back to this
        // setter.
        for (int illuminant : {0, 5, -1}) {
            QuvDisplayMatchingParamsSetWhiteChromaticityToStandard(params, illuminant, &status);
            QCOMPARE(status, KZR_WHITEPOINT_ERROR);
        }
        Color white(makeColor({0.31, 0.316}, kQuvColorSpace_xy));
        QuvDisplayMatchingParamsSetWhiteChromaticity(params, white, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QuvDisplayMatchingParamsGetWhiteChromaticityIlluminantType(params, nullptr), 0);
        // The sum of 0.6 + 0.5 = 1.1 is as impossible as for a primary, but a white answers
        // KZR_WHITEPOINT_ERROR where a primary answers KZR_OUT_OF_RANGE. The earlier white must
        // survive the refusal.
        Color impossible(makeColor({0.6, 0.5}, kQuvColorSpace_xy));
        QuvDisplayMatchingParamsSetWhiteChromaticity(params, impossible, &status);
        QCOMPARE(status, KZR_WHITEPOINT_ERROR);
        QCOMPARE(chromaticity(params, QuvDisplayMatchingParamsGetWhiteChromaticity), (Pair{0.31, 0.316}));

        QuvDisplayMatchingParamsSetWhiteChromaticityToNative(params, 1, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QuvDisplayMatchingParamsGetWhiteChromaticityToNative(params, nullptr), 1);
        // With the native white on, no illuminant number applies and the getter answers -1, not
        // the 0 of the custom white set before.
        QCOMPARE(QuvDisplayMatchingParamsGetWhiteChromaticityIlluminantType(params, nullptr), -1);
        // The flag is a number, not a bool: 2 is refused rather than taken as true, and the 1 set
        // before remains.
        QuvDisplayMatchingParamsSetWhiteChromaticityToNative(params, 2, &status);
        QCOMPARE(status, KZR_BAD_PARAMETER);
        QCOMPARE(QuvDisplayMatchingParamsGetWhiteChromaticityToNative(params, nullptr), 1);
    }

    // The values the calibration reads: each setter, its accepted value and
    // the status of a refused one.
    void calibrationValues()
    {
        Params params(QuvDisplayMatchingParamsCreate(nullptr));
        // A reference into the live object, so each setter below shows in it at once. It is valid
        // only as long as params is.
        const _QuvDisplayMatchingParams& held = *params.get();
        KZRStatus status = -1;
        QuvDisplayMatchingParamsSetGamma(params, 2.4, &status);
        QCOMPARE(status, KZR_SUCCESS);
        // A numeric gamma and the sRGB curve exclude each other: setting the number clears the
        // flag, and the next setter raises it again. The number 2.4 stays stored meanwhile, as the
        // check near the end shows.
        QVERIFY(!held.sRGBGamma);
        QCOMPARE(held.gamma, 2.4);
        QuvDisplayMatchingParamsSetSRGBGamma(params, &status);
        QVERIFY(held.sRGBGamma);
        QuvDisplayMatchingParamsSetLuminosity(params, 160.0, &status);
        QCOMPARE(held.luminosity, 160.0);
        QuvDisplayMatchingParamsSetContrastRatio(params, 1000.0, &status);
        // The contrast ratio and the minimum-neutral black point are alternatives in the same way.
        // Giving a ratio clears the flag, and the setter after it chooses the neutral black again.
        QVERIFY(!held.blackPointToMinimumNeutral);
        QCOMPARE(held.contrastRatio, 1000.0);
        QuvDisplayMatchingParamsSetBlackPointToMinimumNeutral(params, &status);
        QVERIFY(held.blackPointToMinimumNeutral);
        QuvDisplayMatchingParamsSetAdjustBrightnessFlag(params, 1, &status);
        QVERIFY(held.adjustBrightness);
        QuvDisplayMatchingParamsSetNumberOfPreLutSteps(params, 1024, &status);
        QuvDisplayMatchingParamsSetNumberOfPostLutSteps(params, 256, &status);
        QCOMPARE(held.preLutSteps, 1024);
        QCOMPARE(held.postLutSteps, 256);
        // The diagonal and the other matrix entries have separate limits. Four different numbers
        // are used so that a setter writing to the wrong field is noticed; the status check covers
        // the last call, the field comparisons all four.
        QuvDisplayMatchingParamsSetMinimumMatrixDiagonalValue(params, -1.9995, &status);
        QuvDisplayMatchingParamsSetMaximumMatrixDiagonalValue(params, 1.9995, &status);
        QuvDisplayMatchingParamsSetMinimumMatrixNonDiagonalValue(params, -0.9995, &status);
        QuvDisplayMatchingParamsSetMaximumMatrixNonDiagonalValue(params, 0.9995, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(held.minimumMatrixDiagonal, -1.9995);
        QCOMPARE(held.maximumMatrixDiagonal, 1.9995);
        QCOMPARE(held.minimumMatrixNonDiagonal, -0.9995);
        QCOMPARE(held.maximumMatrixNonDiagonal, 0.9995);

        // The status depends on the setter as well as on the value: NaN is an invalid gamma for
        // the gamma setter but a bad value for a matrix limit. Each row's name is printed when its
        // status is wrong.
        const struct {
            const char* name;
            void (*set)(QuvDisplayMatchingParamsRef, KZRStatus*);
            KZRStatus status;
        } refused[] = {
            {"gamma 0", [](auto p, auto s) { QuvDisplayMatchingParamsSetGamma(p, 0.0, s); }, KZR_INVALID_GAMMA},
            {"gamma NaN", [](auto p, auto s) { QuvDisplayMatchingParamsSetGamma(p, NaN, s); }, KZR_INVALID_GAMMA},
            {"luminosity 0", [](auto p, auto s) { QuvDisplayMatchingParamsSetLuminosity(p, 0.0, s); }, KZR_OUT_OF_RANGE},
            {"contrast -5", [](auto p, auto s) { QuvDisplayMatchingParamsSetContrastRatio(p, -5.0, s); },
             KZR_OUT_OF_RANGE},
            {"brightness flag 2", [](auto p, auto s) { QuvDisplayMatchingParamsSetAdjustBrightnessFlag(p, 2, s); },
             KZR_BAD_PARAMETER},
            {"one LUT step", [](auto p, auto s) { QuvDisplayMatchingParamsSetNumberOfPreLutSteps(p, 1, s); },
             KZR_OUT_OF_RANGE},
            {"matrix limit NaN",
             [](auto p, auto s) { QuvDisplayMatchingParamsSetMaximumMatrixDiagonalValue(p, NaN, s); }, KZR_BAD_VALUE},
        };
        for (const auto& change : refused) {
            change.set(params, &status);
            QVERIFY2(status == change.status, change.name);
        }
        // These are the values accepted above, still in place after refused calls to the same
        // setters.
        QCOMPARE(held.gamma, 2.4);
        QCOMPARE(held.luminosity, 160.0);
        QCOMPARE(held.preLutSteps, 1024);
        QCOMPARE(held.maximumMatrixDiagonal, 1.9995);
        // The refused ratio of -5 must not clear the minimum-neutral choice as an accepted ratio
        // would, and the refused flag 2 must not reset the brightness adjustment.
        QVERIFY(held.blackPointToMinimumNeutral && held.adjustBrightness);
    }

    void handlesAreChecked()
    {
        KZRStatus status = -1;
        QVERIFY(!QuvDisplayMatchingParamsGetWhiteChromaticity(nullptr, &status));
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QuvDisplayMatchingParamsSetRGBColorSpace(nullptr, 0, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        // 0 is also the ordinary answer for a white that is not native, so the status is what
        // reveals the null handle.
        QCOMPARE(QuvDisplayMatchingParamsGetWhiteChromaticityToNative(nullptr, &status), 0);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QuvDisplayMatchingParamsRelease(nullptr);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelMatchingParams)
#include "tst_QuartzelMatchingParams.moc"
