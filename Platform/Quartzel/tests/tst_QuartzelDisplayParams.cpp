#include "Objects/DisplayProfileParams.h"
#include "ParamsTestSupport.h"
#include "TestEnvironment.h"

#include <cmath>
#include <limits>

// Display-profile parameters: defaults, set/get round trips, refused values,
// the kinds of white point, gamma and luminance, measurements and attributes.
using namespace ParamsTest;

namespace {

using Params = Owned<QuvProfileDisplayParamsRef, QuvProfileDisplayParamsRelease>;

const double NaN = std::numeric_limits<double>::quiet_NaN();

using Setting = NumberSetting<QuvProfileDisplayParamsRef>;

const Setting Settings[] = {
    {"contrast ratio", [](auto p, double v, auto s) { QuvProfileDisplayParamsSetContrastRatio(p, v, s); },
     [](auto p, auto s) { return QuvProfileDisplayParamsGetContrastRatio(p, s); }},
    {"black luminance", [](auto p, double v, auto s) { QuvProfileDisplayParamsSetBlackLuminance(p, v, s); },
     [](auto p, auto s) { return QuvProfileDisplayParamsGetBlackLuminance(p, s); }},
    {"profile version", [](auto p, double v, auto s) { QuvProfileDisplayParamsSetProfileVersion(p, int(v), s); },
     [](auto p, auto s) { return double(QuvProfileDisplayParamsGetProfileVersion(p, s)); }},
    {"embedded version",
     [](auto p, double v, auto s) { QuvProfileDisplayParamsSetEmbeddedProfileVersion(p, int(v), s); },
     [](auto p, auto s) { return double(QuvProfileDisplayParamsGetEmbeddedProfileVersion(p, s)); }},
    {"adaptation", [](auto p, double v, auto s) { QuvProfileDisplayParamsSetChromaticAdaptation(p, int(v), s); },
     [](auto p, auto s) { return double(QuvProfileDisplayParamsGetChromaticAdaptation(p, s)); }},
    {"profile type", [](auto p, double v, auto s) { QuvProfileDisplayParamsSetProfileType(p, int(v), s); },
     [](auto p, auto s) { return double(QuvProfileDisplayParamsGetProfileType(p, s)); }},
    {"luminance type", [](auto p, double v, auto s) { QuvProfileDisplayParamsSetLuminanceType(p, int(v), s); },
     [](auto p, auto s) { return double(QuvProfileDisplayParamsGetLuminanceType(p, s)); }},
    {"target luminosity", [](auto p, double v, auto s) { QuvProfileDisplayParamsSetTargetLuminosity(p, v, s); },
     [](auto p, auto s) { return QuvProfileDisplayParamsGetTargetLuminosity(p, s); }},
    {"gamma", [](auto p, double v, auto s) { QuvProfileDisplayParamsSetGamma(p, v, s); },
     [](auto p, auto s) { return QuvProfileDisplayParamsGetGamma(p, s); }},
    {"ambient", [](auto p, double v, auto s) { QuvProfileDisplayParamsSetAmbient(p, v, s); },
     [](auto p, auto s) { return QuvProfileDisplayParamsGetAmbient(p, s); }},
    {"daylight white", [](auto p, double v, auto s) { QuvProfileDisplayParamsSetWhitePointDaylightTemp(p, v, s); },
     [](auto p, auto s) { return QuvProfileDisplayParamsGetWhitePointDaylightTemp(p, s); }},
    {"CIE illuminant white",
     [](auto p, double v, auto s) { QuvProfileDisplayParamsSetWhitePointCIEIlluminant(p, int(v), s); },
     [](auto p, auto s) { return double(QuvProfileDisplayParamsGetWhitePointCIEIlluminant(p, s)); }},
    {"use CIECAM02", [](auto p, double v, auto s) { QuvProfileDisplayParamsSetUseCIECAM02(p, v != 0, s); },
     [](auto p, auto s) { return double(QuvProfileDisplayParamsGetUseCIECAM02(p, s)); }},
    {"linear video LUTs",
     [](auto p, double v, auto s) { QuvProfileDisplayParamsSetApplyLinearVideoLuts(p, v != 0, s); },
     [](auto p, auto s) { return double(QuvProfileDisplayParamsGetApplyLinearVideoLuts(p, s)); }},
};

const Setting& setting(const QString& name)
{
    return findSetting(Settings, name);
}

std::vector<double> whiteYxy(QuvProfileDisplayParamsRef params)
{
    std::vector<double> Yxy(3, -1.0);
    QuvProfileDisplayParamsGetWhiteYxy(params, &Yxy[0], &Yxy[1], &Yxy[2], nullptr);
    return Yxy;
}

Quartzel::DisplayProfileParams& internals(QuvProfileDisplayParamsRef params)
{
    return *static_cast<Quartzel::DisplayProfileParams*>(params);
}

}

class TestQuartzelDisplayParams : public QObject
{
    Q_OBJECT
private slots:
    void defaults_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<double>("value");
        QTest::newRow("contrast: engine default") << "contrast ratio" << -1.0;
        QTest::newRow("black") << "black luminance" << 0.0;
        QTest::newRow("ICC v4") << "profile version" << 4.0;
        QTest::newRow("no embedded version") << "embedded version" << -1.0;
        QTest::newRow("Bradford") << "adaptation" << 2.0;
        QTest::newRow("matrix profile") << "profile type" << 1.0;
        QTest::newRow("standard luminance") << "luminance type" << 0.0;
        QTest::newRow("120 cd/m²") << "target luminosity" << 120.0;
        QTest::newRow("gamma 2.2") << "gamma" << 2.2;
        QTest::newRow("no ambient") << "ambient" << -1.0;
        QTest::newRow("D65") << "CIE illuminant white" << 2.0;
        QTest::newRow("CIECAM02 off") << "use CIECAM02" << 0.0;
        QTest::newRow("LUTs not linear") << "linear video LUTs" << 0.0;
    }
    void defaults()
    {
        QFETCH(QString, setting);
        QFETCH(double, value);
        KZRStatus status = -1;
        Params params(QuvProfileDisplayParamsCreate(&status));
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(params);
        QCOMPARE(::setting(setting).get(params, &status), value);
        QCOMPARE(status, KZR_SUCCESS);
    }

    void defaultKinds()
    {
        Params params(QuvProfileDisplayParamsCreate(nullptr));
        KZRStatus status = -1;
        QCOMPARE(QuvProfileDisplayParamsGetWhitePointType(params, &status), 0);
        QCOMPARE(QuvProfileDisplayParamsGetGammaType(params, &status), 0);
        QCOMPARE(QuvProfileDisplayParamsGetCustomAttributes(params, &status), nullptr);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(internals(params).displayType, 1);
        QVERIFY(!internals(params).dictTagMap);
    }

    // Each row sets a value and reads it back; a refused value answers its
    // status and leaves the value before it in place.
    void setAndGet_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("status");
        QTest::newRow("contrast 1000") << "contrast ratio" << 1000.0 << 0;
        QTest::newRow("contrast native") << "contrast ratio" << 0.0 << 0;
        QTest::newRow("contrast -2") << "contrast ratio" << -2.0 << int(KZR_OUT_OF_RANGE);
        QTest::newRow("contrast NaN") << "contrast ratio" << NaN << int(KZR_BAD_VALUE);
        QTest::newRow("black 0.3") << "black luminance" << 0.3 << 0;
        QTest::newRow("black negative") << "black luminance" << -0.1 << int(KZR_OUT_OF_RANGE);
        QTest::newRow("ICC v2") << "profile version" << 2.0 << 0;
        QTest::newRow("IccMAX compatible") << "profile version" << 5.0 << 0;
        QTest::newRow("ICC version 3") << "profile version" << 3.0 << int(KZR_INVALID_VERSION);
        QTest::newRow("ICC version -1") << "profile version" << -1.0 << int(KZR_INVALID_VERSION);
        QTest::newRow("embedded 5") << "embedded version" << 5.0 << 0;
        QTest::newRow("embedded 7") << "embedded version" << 7.0 << int(KZR_INVALID_VERSION);
        QTest::newRow("CIECAT02") << "adaptation" << 5.0 << 0;
        QTest::newRow("CMCCAT2000") << "adaptation" << 4.0 << 0;
        QTest::newRow("adaptation -1") << "adaptation" << -1.0 << int(KZR_BAD_PARAMETER);
        QTest::newRow("adaptation 6") << "adaptation" << 6.0 << int(KZR_BAD_PARAMETER);
        QTest::newRow("table profile") << "profile type" << 0.0 << 0;
        QTest::newRow("IccMAX matrix") << "profile type" << 2.0 << 0;
        QTest::newRow("profile type 3") << "profile type" << 3.0 << int(KZR_BAD_PARAMETER);
        QTest::newRow("luminance from measurement") << "luminance type" << 5.0 << 0;
        QTest::newRow("luminance type 6") << "luminance type" << 6.0 << int(KZR_BAD_PARAMETER);
        QTest::newRow("luminance 160") << "target luminosity" << 160.0 << 0;
        QTest::newRow("luminance negative") << "target luminosity" << -1.0 << int(KZR_OUT_OF_RANGE);
        QTest::newRow("gamma 2.4") << "gamma" << 2.4 << 0;
        QTest::newRow("gamma 0") << "gamma" << 0.0 << int(KZR_INVALID_GAMMA);
        QTest::newRow("gamma NaN") << "gamma" << NaN << int(KZR_INVALID_GAMMA);
        QTest::newRow("ambient 500 lux") << "ambient" << 500.0 << 0;
        QTest::newRow("ambient none") << "ambient" << -1.0 << 0;
        QTest::newRow("ambient infinite") << "ambient" << std::numeric_limits<double>::infinity()
                                          << int(KZR_BAD_VALUE);
        QTest::newRow("5003 K") << "daylight white" << 5003.0 << 0;
        QTest::newRow("9300 K") << "daylight white" << 9300.0 << 0;
        QTest::newRow("0 K") << "daylight white" << 0.0 << int(KZR_WHITEPOINT_ERROR);
        QTest::newRow("D50") << "CIE illuminant white" << 0.0 << 0;
        QTest::newRow("D75") << "CIE illuminant white" << 3.0 << 0;
        QTest::newRow("illuminant 4") << "CIE illuminant white" << 4.0 << int(KZR_WRONG_ILLUMINANT);
        QTest::newRow("CIECAM02 on") << "use CIECAM02" << 1.0 << 0;
        QTest::newRow("linear LUTs on") << "linear video LUTs" << 1.0 << 0;
    }
    void setAndGet()
    {
        QFETCH(QString, setting);
        QFETCH(double, value);
        QFETCH(int, status);
        Params params(QuvProfileDisplayParamsCreate(nullptr));
        checkSetAndGet(::setting(setting), params.get(), value, status);
    }

    void settingsWithoutGetters()
    {
        Params params(QuvProfileDisplayParamsCreate(nullptr));
        KZRStatus status = -1;
        QuvProfileDisplayParamsSetNumIterativeGridPoints(params, 7, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QuvProfileDisplayParamsSetNumInitialPatchSet(params, 27, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QuvProfileDisplayParamsSetDisplayType(params, 0, &status);
        QuvProfileDisplayParamsSetWrite_mmod_Tag(params, true, &status);
        QuvProfileDisplayParamsSet_mmod_TagInfo(params, 0x4d4b, 0x1234, 987654, 0x2019, &status);
        QuvProfileDisplayParamsSetHitTargetLuminosity(params, true, &status);
        QuvProfileDisplayParamsSetHasInternalLUTs(params, true, &status);
        QCOMPARE(status, KZR_SUCCESS);
        const Quartzel::DisplayProfileParams& held = internals(params);
        QCOMPARE(held.iterativeGridPoints, 7);
        QCOMPARE(held.initialPatchSet, 27);
        QCOMPARE(held.displayType, 0);
        QVERIFY(held.writeMmodTag && held.hitTargetLuminosity && held.hasInternalLUTs);
        QCOMPARE(held.mmodTagInfo[2], 987654u);

        // An unknown patch-set size passes 0: the engine's own choice.
        QuvProfileDisplayParamsSetNumInitialPatchSet(params, 0, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QuvProfileDisplayParamsSetNumIterativeGridPoints(params, 1, &status);
        QCOMPARE(status, KZR_OUT_OF_RANGE);
        QuvProfileDisplayParamsSetNumInitialPatchSet(params, -3, &status);
        QCOMPARE(status, KZR_OUT_OF_RANGE);
        QuvProfileDisplayParamsSetDisplayType(params, 2, &status);
        QCOMPARE(status, KZR_BAD_PARAMETER);
        QCOMPARE(held.iterativeGridPoints, 7);
        QCOMPARE(held.displayType, 0);
    }

    // Each way of giving the white point reports its own white-point type.
    void whitePointKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::newRow("CIE illuminant") << 0 << 0;
        QTest::newRow("native") << 1 << 1;
        QTest::newRow("Yxy") << 3 << 3;
        QTest::newRow("u'v'") << 4 << 4;
        QTest::newRow("daylight") << 5 << 5;
        QTest::newRow("measured") << 6 << 6;
        QTest::newRow("Yxy of a measuring source") << 7 << 7;
    }
    void whitePointKinds()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        Params params(QuvProfileDisplayParamsCreate(nullptr));
        QuvProfileDisplayParamsSetNativeWhitePoint(params, nullptr);
        Color spectrum(makeColor(std::vector<double>(36, 0.01), kQuvColorSpace_Spectral));
        Text name(QuvUniStringCreate("Spyder white"));
        KZRStatus status = -1;
        switch (kind) {
        case 0: QuvProfileDisplayParamsSetWhitePointCIEIlluminant(params, 1, &status); break;
        case 1: QuvProfileDisplayParamsSetNativeWhitePoint(params, &status); break;
        case 3:
        case 7: QuvProfileDisplayParamsSetWhiteYxy(params, 1.0, 0.313, 0.329, kind, &status); break;
        case 4: QuvProfileDisplayParamsSetWhiteYupvp(params, 1.0, 0.198, 0.468, &status); break;
        case 5: QuvProfileDisplayParamsSetWhitePointDaylightTemp(params, 6504, &status); break;
        case 6: QuvProfileDisplayParamsSetMeasuredWhitePoint(params, name, spectrum, &status); break;
        }
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QuvProfileDisplayParamsGetWhitePointType(params, &status), type);
        QCOMPARE(status, KZR_SUCCESS);
    }

    void whiteYxyRoundTripAndRefusals()
    {
        Params params(QuvProfileDisplayParamsCreate(nullptr));
        KZRStatus status = -1;
        QuvProfileDisplayParamsSetWhiteYxy(params, 95.0, 0.3127, 0.329, 3, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(whiteYxy(params), (std::vector<double>{95.0, 0.3127, 0.329}));

        const struct {
            double Y, x, y;
            int type;
            KZRStatus status;
        } refused[] = {{1, 0.31, 0.33, 5, KZR_WHITEPOINT_ERROR}, {1, 0.31, 0.33, 4, KZR_WHITEPOINT_ERROR},
                       {1, 0.7, 0.4, 3, KZR_WHITEPOINT_ERROR},   {1, 0.0, 0.33, 3, KZR_WHITEPOINT_ERROR},
                       {-1, 0.31, 0.33, 7, KZR_WHITEPOINT_ERROR}, {1, NaN, 0.33, 3, KZR_BAD_VALUE}};
        for (const auto& white : refused) {
            QuvProfileDisplayParamsSetWhiteYxy(params, white.Y, white.x, white.y, white.type, &status);
            QCOMPARE(status, white.status);
        }
        QCOMPARE(whiteYxy(params), (std::vector<double>{95.0, 0.3127, 0.329}));
        QCOMPARE(QuvProfileDisplayParamsGetWhitePointType(params, nullptr), 3);

        QuvProfileDisplayParamsSetWhiteYupvp(params, 1.0, 0.0, 0.468, &status);
        QCOMPARE(status, KZR_WHITEPOINT_ERROR);
        QCOMPARE(QuvProfileDisplayParamsGetWhitePointType(params, nullptr), 3);
    }

    void gammaKinds()
    {
        Params params(QuvProfileDisplayParamsCreate(nullptr));
        KZRStatus status = -1;
        QuvProfileDisplayParamsSetCustomGamma(params, 2.4, 1.0, 0.0, 0.0, 0.0, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QuvProfileDisplayParamsGetGammaType(params, nullptr), 1);
        QCOMPARE(QuvProfileDisplayParamsGetGamma(params, nullptr), 2.4);
        double curve[5] = {};
        QuvProfileDisplayParamsGetCustomGamma(params, &curve[0], &curve[1], &curve[2], &curve[3], &curve[4], &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(std::vector<double>(curve, curve + 5), (std::vector<double>{2.4, 1.0, 0.0, 0.0, 0.0}));

        QuvProfileDisplayParamsSetSRGBGamma(params, &status);
        QCOMPARE(QuvProfileDisplayParamsGetGammaType(params, nullptr), 2);
        QuvProfileDisplayParamsSetGamma(params, 1.8, &status);
        QCOMPARE(QuvProfileDisplayParamsGetGammaType(params, nullptr), 0);
        QCOMPARE(QuvProfileDisplayParamsGetGamma(params, nullptr), 1.8);

        QuvProfileDisplayParamsSetCustomGamma(params, 2.2, 1.0, NaN, 0.0, 0.0, &status);
        QCOMPARE(status, KZR_BAD_VALUE);
        QuvProfileDisplayParamsSetCustomGamma(params, -2.2, 1.0, 0.0, 0.0, 0.0, &status);
        QCOMPARE(status, KZR_INVALID_GAMMA);
        QCOMPARE(QuvProfileDisplayParamsGetGammaType(params, nullptr), 0);

        QuvProfileDisplayParamsSetNativeGamma(params, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(internals(params).nativeGamma);
        QuvProfileDisplayParamsSetSRGBGamma(params, &status);
        QVERIFY(!internals(params).nativeGamma);
    }

    // A measurement is held as a copy; the getter hands out a new colour the
    // caller releases, and the name stays the parameters'.
    void measuredLuminanceIsACopy()
    {
        Params params(QuvProfileDisplayParamsCreate(nullptr));
        Color Yxy(makeColor({160.0, 0.31, 0.33}, kQuvColorSpace_Yxy));
        Text name(QuvUniStringCreate("Ambient sensor"));
        KZRStatus status = -1;
        QuvProfileDisplayParamsSetMeasuredLuminance(params, name, Yxy, 160.0, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QuvProfileDisplayParamsGetLuminanceType(params, nullptr), 3);
        const double changed[] = {1.0, 0.2, 0.2};
        QuvColorSetCoordinates(Yxy, changed, nullptr);

        QuvUniStringRef readName = nullptr;
        QuvColorRef readColor = nullptr;
        double luminance = 0;
        QuvProfileDisplayParamsGetMeasuredLuminance(params, &readName, &readColor, &luminance, &status);
        Color first(readColor);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(utf8Of(readName), std::string("Ambient sensor"));
        QCOMPARE(luminance, 160.0);
        QCOMPARE(coordinatesOf(first), (std::vector<double>{160.0, 0.31, 0.33}));
        QVERIFY(first.get() != Yxy.get());

        QuvProfileDisplayParamsGetMeasuredLuminance(params, &readName, &readColor, &luminance, &status);
        Color second(readColor);
        QVERIFY(second.get() != first.get());
    }

    void measurementsRefused()
    {
        Params params(QuvProfileDisplayParamsCreate(nullptr));
        KZRStatus status = -1;
        QuvUniStringRef name = nullptr;
        QuvColorRef color = nullptr;
        double luminance = -5;
        QuvProfileDisplayParamsGetMeasuredLuminance(params, &name, &color, &luminance, &status);
        QCOMPARE(status, KZR_NOT_PRESENT);
        QVERIFY(!color);
        QCOMPARE(luminance, -5.0);
        QuvProfileDisplayParamsGetMeasuredWhitePoint(params, &name, &color, &status);
        QCOMPARE(status, KZR_NOT_PRESENT);

        Color lab(makeColor({50, 0, 0}, kQuvColorSpace_Lab));
        QuvProfileDisplayParamsSetMeasuredWhitePoint(params, nullptr, lab, &status);
        QCOMPARE(status, KZR_COLORSPACE_MISMATCH);
        QCOMPARE(QuvProfileDisplayParamsGetWhitePointType(params, nullptr), 0);
        Color Yxy(makeColor({100.0, 0.31, 0.33}, kQuvColorSpace_Yxy));
        QuvProfileDisplayParamsSetMeasuredLuminance(params, nullptr, Yxy, NaN, &status);
        QCOMPARE(status, KZR_BAD_VALUE);
        QuvProfileDisplayParamsSetMeasuredLuminance(params, nullptr, nullptr, 100, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);

        // A measurement without a name keeps an empty one.
        QuvProfileDisplayParamsSetMeasuredWhitePoint(params, nullptr, Yxy, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QuvProfileDisplayParamsGetMeasuredWhitePoint(params, &name, &color, &status);
        Color white(color);
        QCOMPARE(utf8Of(name), std::string());
        QCOMPARE(coordinatesOf(white), (std::vector<double>{100.0, 0.31, 0.33}));
        QuvProfileDisplayParamsGetMeasuredWhitePoint(params, nullptr, &color, &status);
        QCOMPARE(status, KZR_INVALID_PTR);
    }

    // The attribute map is shared with the caller that set it: attributes the
    // caller adds afterwards reach the parameters, and the parameters keep the
    // map when the caller releases its reference.
    void customAttributesFollowTheCallersMap()
    {
        Params params(QuvProfileDisplayParamsCreate(nullptr));
        QuvNameValueMapRef attributes = mapWith({{"StandardChartType", "0"}, {"ContrastRatioType", "Native"}});
        KZRStatus status = -1;
        QuvProfileDisplayParamsSetCustomAttributes(params, attributes, &status);
        QCOMPARE(status, KZR_SUCCESS);
        addValue(attributes, "ContrastRatioType", "0");
        addValue(attributes, "FlareCorrect", "False");
        QuvNameValueMapRelease(attributes);

        QuvNameValueMapRef held = QuvProfileDisplayParamsGetCustomAttributes(params, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(held);
        QCOMPARE(held, QuvProfileDisplayParamsGetCustomAttributes(params, nullptr));
        QCOMPARE(valueOf(held, "ContrastRatioType"), std::string("0"));
        QCOMPARE(valueOf(held, "FlareCorrect"), std::string("False"));
        QCOMPARE(valueOf(held, "StandardChartType"), std::string("0"));

        QuvProfileDisplayParamsSetCustomAttributes(params, nullptr, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QCOMPARE(QuvProfileDisplayParamsGetCustomAttributes(params, nullptr), held);
    }

    void dictionaryMapIsCopied()
    {
        Params params(QuvProfileDisplayParamsCreate(nullptr));
        Map meta(mapWith({{"MeasuredAmbient", "-1"}}));
        KZRStatus status = -1;
        QuvProfileDisplayParamsSetDictTagMap(params, meta, &status);
        QCOMPARE(status, KZR_SUCCESS);
        addValue(meta, "ProjectorProfile", "False");
        const Quartzel::NameValueMapPtr& held = internals(params).dictTagMap;
        QVERIFY(held && held.get() != meta.get());
        QCOMPARE(int(held->size()), 1);
    }

    void handlesAreChecked()
    {
        KZRStatus status = -1;
        QuvProfileDisplayParamsSetGamma(nullptr, 2.2, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QCOMPARE(QuvProfileDisplayParamsGetGamma(nullptr, &status), 0.0);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        double Y = -1, x = -1, y = -1;
        QuvProfileDisplayParamsGetWhiteYxy(nullptr, &Y, &x, &y, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QCOMPARE(Y + x + y, -3.0);

        // Printer parameters share the handle type but are not display parameters.
        Owned<QuvProfilePrinterParamsRef, QuvProfilePrinterParamsRelease> printer(QuvProfilePrinterParamsCreate(nullptr));
        QuvProfileDisplayParamsSetContrastRatio(printer, 500, &status);
        QCOMPARE(status, KZR_HANDLE_NOT_VALID);
        QuvProfileDisplayParamsGetCustomAttributes(printer, &status);
        QCOMPARE(status, KZR_HANDLE_NOT_VALID);

        Params params(QuvProfileDisplayParamsCreate(nullptr));
        QuvProfileDisplayParamsGetWhiteYxy(params, &Y, nullptr, &y, &status);
        QCOMPARE(status, KZR_INVALID_PTR);
        QCOMPARE(Y, -1.0);
        QuvProfileDisplayParamsRelease(nullptr);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelDisplayParams)
#include "tst_QuartzelDisplayParams.moc"
