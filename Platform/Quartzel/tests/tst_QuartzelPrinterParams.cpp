/*
 * Qt Test cases that drive the C-style printer-parameter calls through owning handle wrappers and
 * compare both the returned values and the status codes. Plain numeric settings go through one
 * table of named setter and getter pairs, and data rows pick an entry from it by name. Sub-objects
 * such as ink limits, ink curves, attribute maps and illuminants have tests of their own, which
 * change or release the caller's object after the set call and then read the parameters back.
 * Where a test needs the stored state itself, it casts the handle to the implementation class.
 * Test functions build the objects they work on, so they can run in any order.
 */
#include "Objects/PrinterProfileParams.h"
#include "ParamsTestSupport.h"
#include "TestEnvironment.h"

#include <limits>

// Printer-profile parameters: defaults, set/get round trips, refused values,
// and the sub-objects the parameters hold as their own copies.
using namespace ParamsTest;

namespace {

using Params = Owned<QuvProfilePrinterParamsRef, QuvProfilePrinterParamsRelease>;
using InkLimit = Owned<QuvInkLimitRef, QuvInkLimitRelease>;
using BlackGeneration = Owned<QuvBlackGenerationRef, QuvBlackGenerationRelease>;
using InkGeneration = Owned<QuvInkGenerationRef, QuvInkGenerationRelease>;
using ObcParams = Owned<QuvProfileOBCParamsRef, QuvProfileOBCParamsRelease>;

// Feeds the smoothness row that expects KZR_BAD_VALUE. Comparisons such as v < 0 or v > 100 are
// both false for NaN, so a range test written that way would let it through.
const double NaN = std::numeric_limits<double>::quiet_NaN();

using Setting = NumberSetting<QuvProfilePrinterParamsRef>;

// Each entry wraps a setter and its getter so that both work in double, whatever the real type.
// Integer settings pass through int(v), which drops any fraction, so their rows must use whole
// numbers. The names are lookup keys: renaming one means changing the data rows that use it. The
// A2B setter also needs a colour space, fixed here at 9, so that those rows vary the size alone.
const Setting Settings[] = {
    {"profile version", [](auto p, double v, auto s) { QuvProfilePrinterParamsSetProfileVersion(p, int(v), s); },
     [](auto p, auto s) { return double(QuvProfilePrinterParamsGetProfileVersion(p, s)); }},
    {"embedded version",
     [](auto p, double v, auto s) { QuvProfilePrinterParamsSetEmbeddedProfileVersion(p, int(v), s); },
     [](auto p, auto s) { return double(QuvProfilePrinterParamsGetEmbeddedProfileVersion(p, s)); }},
    {"saturation", [](auto p, double v, auto s) { QuvProfilePrinterParamsSetSaturation(p, v, s); },
     [](auto p, auto s) { return QuvProfilePrinterParamsGetSaturation(p, s); }},
    {"smoothness", [](auto p, double v, auto s) { QuvProfilePrinterParamsSetSmoothness(p, v, s); },
     [](auto p, auto s) { return QuvProfilePrinterParamsGetSmoothness(p, s); }},
    {"contrast", [](auto p, double v, auto s) { QuvProfilePrinterParamsSetContrast(p, v, s); },
     [](auto p, auto s) { return QuvProfilePrinterParamsGetContrast(p, s); }},
    {"neutral grey", [](auto p, double v, auto s) { QuvProfilePrinterParamsSetNeutralizeGray(p, v, s); },
     [](auto p, auto s) { return QuvProfilePrinterParamsGetNeutralizeGray(p, s); }},
    {"bit depth", [](auto p, double v, auto s) { QuvProfilePrinterParamsSetTableBitDepth(p, int(v), s); },
     [](auto p, auto s) { return double(QuvProfilePrinterParamsGetTableBitDepth(p, s)); }},
    {"A2B size", [](auto p, double v, auto s) { QuvProfilePrinterParamsSetTableSizeAToBWithEnum(p, int(v), 9, s); },
     [](auto p, auto s) { return double(QuvProfilePrinterParamsGetTableSizeAToBEnum(p, s)); }},
    {"B2A size", [](auto p, double v, auto s) { QuvProfilePrinterParamsSetTableSizeBToAWithEnum(p, int(v), s); },
     [](auto p, auto s) { return double(QuvProfilePrinterParamsGetTableSizeBToAEnum(p, s)); }},
    {"colour space", [](auto p, double v, auto s) { QuvProfilePrinterParamsSetColorSpace(p, int(v), s); },
     [](auto p, auto s) { return double(QuvProfilePrinterParamsGetColorSpace(p, s)); }},
    {"adaptation", [](auto p, double v, auto s) { QuvProfilePrinterParamsSetChromaticAdaptation(p, int(v), s); },
     [](auto p, auto s) { return double(QuvProfilePrinterParamsGetChromaticAdaptation(p, s)); }},
};

// The test functions fetch a local QString that is also called setting and hides this function,
// which is why they call it as ::setting.
const Setting& setting(const QString& name)
{
    return findSetting(Settings, name);
}

// The cast checks nothing, so the handle must be a live printer-parameters object. A null handle,
// or the display handle used in handlesAreChecked, would give undefined behaviour here.
Quartzel::PrinterProfileParams& internals(QuvProfilePrinterParamsRef params)
{
    return *static_cast<Quartzel::PrinterProfileParams*>(params);
}

// Builds a three-point curve in which amounts and positions pair up by index, for example 1 at
// position 56. Only the neutral amount varies, so a test can tell one generation from another by
// reading it back. The caller owns the result and wraps it in InkGeneration.
QuvInkGenerationRef inkCurve3(double neutral)
{
    const double amounts[] = {0.5, 1, 1};
    const double positions[] = {0, 56, 100};
    return QuvInkGenerationCreate(false, amounts, positions, 3, nullptr, neutral, 50.0);
}

// A viewing environment as the colorimetry calls make it.
QuvViewingEnvironmentRef viewingEnvironment(QuvIlluminantType type, const char* name, std::vector<double> spectrum)
{
    // The illuminant ends up inside the environment through the move below, so the caller has just
    // one object to release. Its fields must be filled in before that move, since the local
    // pointer is given away there.
    auto illuminant = Quartzel::RefPtr<_QuvIlluminant>::adopt(new _QuvIlluminant(type));
    illuminant->name = Quartzel::UniStringPtr::adopt(QuvUniStringCreate(name));
    illuminant->cct = 5003;
    illuminant->spectrum = std::move(spectrum);
    return new _QuvViewingEnvironment(std::move(illuminant));
}

}

// Qt runs the private slots as tests. A slot whose name ends in _data supplies the rows for the
// slot with the same name without that ending, which then runs once for each row.
class TestQuartzelPrinterParams : public QObject
{
    Q_OBJECT
private slots:
    // The values a new object must report before any set call. Two of them mark something as
    // missing: -1 for the embedded version and 29 for the colour space.
    void defaults_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<double>("value");
        QTest::newRow("ICC v4") << "profile version" << 4.0;
        QTest::newRow("no embedded version") << "embedded version" << -1.0;
        QTest::newRow("saturation unchanged") << "saturation" << 50.0;
        QTest::newRow("contrast unchanged") << "contrast" << 50.0;
        QTest::newRow("no neutral grey") << "neutral grey" << 0.0;
        QTest::newRow("16-bit tables") << "bit depth" << 16.0;
        QTest::newRow("medium A2B") << "A2B size" << 3.0;
        QTest::newRow("no colour space yet") << "colour space" << 29.0;
        QTest::newRow("Bradford") << "adaptation" << 2.0;
    }
    // Only the first comparison depends on the row; the checks on geometry and absent sub-objects
    // repeat each time.
    void defaults()
    {
        QFETCH(QString, setting);
        QFETCH(double, value);
        // Starting from -1 rather than a success code shows up a call that never writes its
        // status.
        KZRStatus status = -1;
        Params params(QuvProfilePrinterParamsCreate(&status));
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(::setting(setting).get(params, &status), value);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QuvProfilePrinterParamsGetGeometry(params, &status), 45.0);
        QVERIFY(!QuvProfilePrinterParamsHasInkLimit(params, &status));
        QVERIFY(!QuvProfilePrinterParamsHasBlackGeneration(params, &status));
        QVERIFY(!QuvProfilePrinterParamsHasViewIlluminant(params, &status));
        QCOMPARE(QuvProfilePrinterParamsGetCustomAttributes(params, &status), nullptr);
        // An absent OBC object reads as null with KZR_SUCCESS, so null is an ordinary answer here.
        // The Copy calls in absentSubObjects differ: they report an error for a missing object.
        QCOMPARE(QuvProfilePrinterParamsGetOBCParams(params, &status), nullptr);
        QCOMPARE(status, KZR_SUCCESS);
    }

    // The third column is the expected status: 0 for a value that must be accepted, otherwise the
    // exact refusal code. The code matters, as callers can tell a number outside its range
    // (saturation 101) from a value that is not a choice at all (12-bit tables).
    void setAndGet_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("status");
        QTest::newRow("ICC v2") << "profile version" << 2.0 << 0;
        QTest::newRow("ICC version 3") << "profile version" << 3.0 << int(KZR_INVALID_VERSION);
        QTest::newRow("embedded 5") << "embedded version" << 5.0 << 0;
        // The embedded version accepts -1 as its default, so -2 is the first whole number below it
        // and must be refused.
        QTest::newRow("embedded -2") << "embedded version" << -2.0 << int(KZR_INVALID_VERSION);
        QTest::newRow("saturation 80") << "saturation" << 80.0 << 0;
        QTest::newRow("saturation 101") << "saturation" << 101.0 << int(KZR_OUT_OF_RANGE);
        QTest::newRow("smoothness 0") << "smoothness" << 0.0 << 0;
        QTest::newRow("smoothness NaN") << "smoothness" << NaN << int(KZR_BAD_VALUE);
        QTest::newRow("contrast 35.5") << "contrast" << 35.5 << 0;
        QTest::newRow("contrast -1") << "contrast" << -1.0 << int(KZR_OUT_OF_RANGE);
        QTest::newRow("neutral grey 100") << "neutral grey" << 100.0 << 0;
        QTest::newRow("8-bit tables") << "bit depth" << 8.0 << 0;
        QTest::newRow("12-bit tables") << "bit depth" << 12.0 << int(KZR_BAD_PARAMETER);
        QTest::newRow("A2B none") << "A2B size" << 1.0 << 0;
        QTest::newRow("A2B other (index 7)") << "A2B size" << 5.0 << 0;
        QTest::newRow("A2B 0") << "A2B size" << 0.0 << int(KZR_BAD_PARAMETER);
        QTest::newRow("B2A large") << "B2A size" << 4.0 << 0;
        QTest::newRow("B2A 6") << "B2A size" << 6.0 << int(KZR_BAD_PARAMETER);
        QTest::newRow("CMYK") << "colour space" << 9.0 << 0;
        QTest::newRow("RGB") << "colour space" << 5.0 << 0;
        QTest::newRow("CMYK+2") << "colour space" << 14.0 << 0;
        QTest::newRow("Lab") << "colour space" << 1.0 << int(KZR_COLORSPACE_NOTSUPPORTED);
        // The accepted colour spaces do not form a range: 9 and 14 pass while 12, between them, is
        // refused. A check on lower and upper bounds alone would not do.
        QTest::newRow("spectral") << "colour space" << 12.0 << int(KZR_COLORSPACE_NOTSUPPORTED);
        QTest::newRow("CIECAT02") << "adaptation" << 5.0 << 0;
        QTest::newRow("adaptation -1") << "adaptation" << -1.0 << int(KZR_BAD_PARAMETER);
    }
    void setAndGet()
    {
        QFETCH(QString, setting);
        QFETCH(double, value);
        QFETCH(int, status);
        // A new object for each row means that a refused value meets the defaults, not something
        // an earlier row stored.
        Params params(QuvProfilePrinterParamsCreate(nullptr));
        checkSetAndGet(::setting(setting), params.get(), value, status);
    }

    // The A2B setter takes a size and a colour space together, and they must be accepted or
    // refused together. After 4 with 15 is stored, the call with 2 and 1 fails on the colour
    // space, and the size must still read 4, not 2.
    void aToBTableKeepsItsColorSpace()
    {
        Params params(QuvProfilePrinterParamsCreate(nullptr));
        KZRStatus status = -1;
        QuvProfilePrinterParamsSetTableSizeAToBWithEnum(params, 4, 15, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(internals(params).aToBTableColorSpace, 15);
        QuvProfilePrinterParamsSetTableSizeAToBWithEnum(params, 2, 1, &status);
        QCOMPARE(status, KZR_COLORSPACE_NOTSUPPORTED);
        QCOMPARE(QuvProfilePrinterParamsGetTableSizeAToBEnum(params, nullptr), 4);
    }

    // The parameters hold their own copy: the caller's object may go right
    // after the set call, and every ...Copy is a new object.
    void subObjectsAreCopies()
    {
        Params params(QuvProfilePrinterParamsCreate(nullptr));
        KZRStatus status = -1;
        {
            // The inner block releases the limit and the black generation at its closing brace, so
            // the reads after it would touch freed objects if the parameters had kept the caller's
            // pointers.
            InkLimit limit(QuvInkLimitCreate(9, 287, nullptr));
            QuvProfilePrinterParamsSetInkLimit(params, limit, &status);
            QCOMPARE(status, KZR_SUCCESS);
            const double black[] = {0, 100};
            const double lightness[] = {100, 0};
            BlackGeneration generation(QuvBlackGenerationCreate(false, true, black, lightness, 2, 4, 50.0, nullptr));
            QuvProfilePrinterParamsSetBlackGeneration(params, generation, &status);
            QCOMPARE(status, KZR_SUCCESS);
            // This must stay inside the block, while the caller's limit is alive. Once it is
            // released its address could be used again, and comparing pointers would prove
            // nothing.
            QVERIFY(internals(params).inkLimit.get() != limit.get());
        }
        QVERIFY(QuvProfilePrinterParamsHasInkLimit(params, &status));
        InkLimit first(QuvProfilePrinterParamsInkLimitCopy(params, &status));
        QCOMPARE(status, KZR_SUCCESS);
        InkLimit second(QuvProfilePrinterParamsInkLimitCopy(params, &status));
        // Both copies are held at the same time, so different addresses do mean different objects.
        QVERIFY(first && second && first.get() != second.get());
        QCOMPARE(QuvInkLimitGetInkValue(second, nullptr), 287);

        BlackGeneration generation(QuvProfilePrinterParamsBlackGenerationCopy(params, &status));
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QuvBlackGenerationGetBlackType(generation, nullptr), 2);
        QCOMPARE(QuvBlackGenerationGetCurveNumberOfPoints(generation, nullptr), 2);
    }

    // Asking for a copy of something never set gives null and an error code that depends on the
    // kind of object: the view illuminant reports KZR_NOT_PRESENT, the others a code of their own.
    void absentSubObjects()
    {
        Params params(QuvProfilePrinterParamsCreate(nullptr));
        KZRStatus status = -1;
        QVERIFY(!QuvProfilePrinterParamsInkLimitCopy(params, &status));
        QCOMPARE(status, KZR_ERROR_GET_INK_LIMIT);
        QVERIFY(!QuvProfilePrinterParamsBlackGenerationCopy(params, &status));
        QCOMPARE(status, KZR_ERROR_GET_BLACKGEN);
        // Ink 1 is a valid number, so KZR_ERROR_EXTRA_COLOR here means that the slot is empty. In
        // extraInkGenerations the same code answers a number outside 1 to 4.
        QVERIFY(!QuvProfilePrinterParamsExtraColorInkGenerationCopy(params, 1, &status));
        QCOMPARE(status, KZR_ERROR_EXTRA_COLOR);
        QVERIFY(!QuvProfilePrinterParamsViewIlluminantCopy(params, &status));
        QCOMPARE(status, KZR_NOT_PRESENT);
        // Passing null is not a way to clear the ink limit; it is refused as an invalid handle.
        // The Has call that follows passes no status pointer, which is allowed.
        QuvProfilePrinterParamsSetInkLimit(params, nullptr, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QVERIFY(!QuvProfilePrinterParamsHasInkLimit(params, nullptr));
    }

    // A CMYK+2 profile: two extra inks, each with its own generation.
    void extraInkGenerations()
    {
        Params params(QuvProfilePrinterParamsCreate(nullptr));
        KZRStatus status = -1;
        // Ink numbers count from 1. The neutral amounts become 10 for ink 1 and 20 for ink 2, so
        // reading 20 back from ink 2 below shows that the slots were not mixed up.
        for (int ink : {1, 2}) {
            InkGeneration generation(inkCurve3(10.0 * ink));
            QuvProfilePrinterParamsSetExtraColorInkGeneration(params, generation, ink, &status);
            QCOMPARE(status, KZR_SUCCESS);
        }
        // Indexed by ink - 1. Inks 3 and 4 are valid but empty, so the query answers false with
        // KZR_SUCCESS, whereas a number out of range is an error.
        const bool held[] = {true, true, false, false};
        for (int ink = 1; ink <= 4; ++ink) {
            QCOMPARE(QuvProfilePrinterParamsHasExtraColorInkGeneration(params, ink, &status), held[ink - 1]);
            QCOMPARE(status, KZR_SUCCESS);
        }
        InkGeneration second(QuvProfilePrinterParamsExtraColorInkGenerationCopy(params, 2, &status));
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QuvInkGenerationGetNeutralAmount(second, nullptr), 20.0);
        QCOMPARE(QuvInkGenerationGetCurveNumberOfPoints(second, nullptr), 3);

        InkGeneration generation(inkCurve3(50));
        // The values just outside 1 to 4 on both sides, and a negative one. Setting and querying
        // must both refuse them.
        for (int ink : {0, 5, -1}) {
            QuvProfilePrinterParamsSetExtraColorInkGeneration(params, generation, ink, &status);
            QCOMPARE(status, KZR_ERROR_EXTRA_COLOR);
            QuvProfilePrinterParamsHasExtraColorInkGeneration(params, ink, &status);
            QCOMPARE(status, KZR_ERROR_EXTRA_COLOR);
        }
    }

    void extraColorNames()
    {
        Params params(QuvProfilePrinterParamsCreate(nullptr));
        Text orange(QuvUniStringCreate("Orange"));
        Text green(QuvUniStringCreate("Green"));
        // Two strings fill five entries, so that the call with a count of 5 is refused for the
        // count while the array really is that long. The first call takes only the leading two,
        // Orange and Green.
        const QuvUniStringRef names[] = {orange, green, orange, green, orange};
        KZRStatus status = -1;
        QuvProfilePrinterParamsSetExtraColorNames(params, names, 2, &status);
        QCOMPARE(status, KZR_SUCCESS);
        const auto& held = internals(params).extraColorNames;
        QCOMPARE(int(held.size()), 2);
        QCOMPARE(held[1]->utf8(), std::string("Green"));

        QuvProfilePrinterParamsSetExtraColorNames(params, names, 5, &status);
        QCOMPARE(status, KZR_ERROR_EXTRA_COLOR);
        QuvProfilePrinterParamsSetExtraColorNames(params, nullptr, 2, &status);
        QCOMPARE(status, KZR_INVALID_PTR);
        // The valid first entry comes before the null one, so a setter that replaced names as it
        // went would already have changed the list. The size check below expects the two earlier
        // names to survive this and the two refusals before it.
        const QuvUniStringRef withNull[] = {orange, nullptr};
        QuvProfilePrinterParamsSetExtraColorNames(params, withNull, 2, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QCOMPARE(int(internals(params).extraColorNames.size()), 2);
        // A null array is refused with a count of 2 but accepted with 0, which is how the list is
        // cleared.
        QuvProfilePrinterParamsSetExtraColorNames(params, nullptr, 0, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(internals(params).extraColorNames.empty());
    }

    // The caller reads the parameters' own map, appends to it and sets the
    // combined map back; the parameters keep a copy of what was set.
    void customAttributes()
    {
        Params params(QuvProfilePrinterParamsCreate(nullptr));
        KZRStatus status = -1;
        {
            Map chart(mapWith({{"TableType", "Custom"}, {"PerceptualType", "Custom"}}));
            QuvProfilePrinterParamsSetCustomAttributes(params, chart, &status);
            QCOMPARE(status, KZR_SUCCESS);
            // Added after the set call, so it must not appear in the parameters' map; valueOf
            // reports it as <absent>.
            addValue(chart, "NotForTheParams", "x");
        }
        // The getter lends the parameters' own map and two calls return the same pointer, so it is
        // not put in an owning wrapper and must not be released here.
        QuvNameValueMapRef held = QuvProfilePrinterParamsGetCustomAttributes(params, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(held, QuvProfilePrinterParamsGetCustomAttributes(params, nullptr));
        QCOMPARE(valueOf(held, "NotForTheParams"), std::string("<absent>"));

        Map extra(mapWith({{"ProfileWhitePointType", "0"}, {"TableType", "Optimize Size"}}));
        QuvNameValueMapAppend(held, extra, nullptr);
        // The argument is the very map the parameters already hold. The setter therefore has to
        // finish copying it before letting go of the old one, or it would read freed memory.
        QuvProfilePrinterParamsSetCustomAttributes(params, held, &status);
        QCOMPARE(status, KZR_SUCCESS);
        // The pointer is fetched again because the set call may have replaced the map it pointed
        // to. TableType now has the appended value, while PerceptualType, absent from the extra
        // map, keeps its first one.
        held = QuvProfilePrinterParamsGetCustomAttributes(params, nullptr);
        QCOMPARE(valueOf(held, "TableType"), std::string("Optimize Size"));
        QCOMPARE(valueOf(held, "PerceptualType"), std::string("Custom"));
        QCOMPARE(valueOf(held, "ProfileWhitePointType"), std::string("0"));
    }

    void obcParamsAreCopied()
    {
        Params params(QuvProfilePrinterParamsCreate(nullptr));
        ObcParams obc(QuvProfileOBCParamsCreate(nullptr));
        // The two colours differ in every sample, 0.8 against 0.7, so that swapping them later in
        // the caller's object can be detected from a single coordinate.
        Color m0(makeColor(std::vector<double>(36, 0.8), kQuvColorSpace_Spectral));
        Color m2(makeColor(std::vector<double>(36, 0.7), kQuvColorSpace_Spectral));
        const QuvColorRef m0s[] = {m0};
        const QuvColorRef m2s[] = {m2};
        QuvProfileOBCParamsSetMeasuredUVSpectrals(obc, m0s, m2s, 1, nullptr);
        KZRStatus status = -1;
        QuvProfilePrinterParamsSetOBCParams(params, obc, &status);
        QCOMPARE(status, KZR_SUCCESS);
        // Changes to the caller's object after the set call stay its own.
        QuvProfileOBCParamsSetMeasuredUVSpectrals(obc, m2s, m0s, 1, nullptr);

        // Lent, not owned, like the attribute map: repeated calls return the same object, which
        // belongs to the parameters.
        QuvProfileOBCParamsRef held = QuvProfilePrinterParamsGetOBCParams(params, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(held && held != obc.get());
        QCOMPARE(held, QuvProfilePrinterParamsGetOBCParams(params, nullptr));
        QuvColorRef* readM0 = nullptr;
        QuvColorRef* readM2 = nullptr;
        int count = 0;
        QuvProfileOBCParamsGetMeasuredUVSpectrals(held, &readM0, &readM2, &count, &status);
        QCOMPARE(count, 1);
        // By now the caller's object has 0.7 in the M0 place, so 0.8 can only come from the copy
        // taken by the set call.
        QCOMPARE(coordinatesOf(readM0[0]).front(), 0.8);

        // A refused null leaves the stored object in place, down to the same pointer.
        QuvProfilePrinterParamsSetOBCParams(params, nullptr, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QCOMPARE(QuvProfilePrinterParamsGetOBCParams(params, nullptr), held);
    }

    void viewIlluminantIsCopied()
    {
        Params params(QuvProfilePrinterParamsCreate(nullptr));
        QuvViewingEnvironmentRef environment = viewingEnvironment(kQuvIlluminant_Custom, "Booth", {0.5, 0.6, 0.7});
        KZRStatus status = -1;
        QuvProfilePrinterParamsSetViewIlluminant(params, environment, &status);
        QCOMPARE(status, KZR_SUCCESS);
        // The change is made through the illuminant, not the environment. A copy of the
        // environment that still shared its illuminant would read back 9.0 in place of 0.5.
        environment->illuminant->spectrum[0] = 9.0;
        environment->release();
        QVERIFY(QuvProfilePrinterParamsHasViewIlluminant(params, &status));

        QuvViewingEnvironmentRef copy = QuvProfilePrinterParamsViewIlluminantCopy(params, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(copy && copy != internals(params).viewIlluminant.get());
        // Copying out must be deep as well: the returned environment has an illuminant of its own,
        // so a caller can change it without touching the parameters.
        QVERIFY(copy->illuminant.get() != internals(params).viewIlluminant->illuminant.get());
        QCOMPARE(copy->illuminant->type, kQuvIlluminant_Custom);
        QCOMPARE(utf8Of(copy->illuminant->name.get()), std::string("Booth"));
        QCOMPARE(copy->illuminant->cct, 5003.0);
        // The outer parentheses are needed because QCOMPARE is a macro, and the preprocessor would
        // split its arguments at the commas inside the braces.
        QCOMPARE(copy->illuminant->spectrum, (std::vector<double>{0.5, 0.6, 0.7}));
        copy->release();
    }

    void handlesAreChecked()
    {
        KZRStatus status = -1;
        // A getter with no object to read still returns a defined value, here the same 29 that a
        // new object reports, so only the status tells the two cases apart.
        QCOMPARE(QuvProfilePrinterParamsGetColorSpace(nullptr, &status), 29);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QVERIFY(!QuvProfilePrinterParamsHasInkLimit(nullptr, &status));
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QuvProfilePrinterParamsSetSaturation(nullptr, 50, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);

        // A live object of another kind. The compiler accepts it as a printer handle, so the calls
        // must find the mismatch at run time, and they report it as KZR_HANDLE_NOT_VALID, not the
        // KZR_INVALID_HANDLE used for null.
        Owned<QuvProfileDisplayParamsRef, QuvProfileDisplayParamsRelease> display(QuvProfileDisplayParamsCreate(nullptr));
        QuvProfilePrinterParamsSetSaturation(display, 50, &status);
        QCOMPARE(status, KZR_HANDLE_NOT_VALID);
        QCOMPARE(QuvProfilePrinterParamsGetCustomAttributes(display, &status), nullptr);
        QCOMPARE(status, KZR_HANDLE_NOT_VALID);
        // Releasing null must do nothing; there is no status to compare, so returning from the
        // call is the whole check.
        QuvProfilePrinterParamsRelease(nullptr);
    }
};

// The .moc include that follows has to stay because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
PALIMOR_TEST_GUILESS_MAIN(TestQuartzelPrinterParams)
#include "tst_QuartzelPrinterParams.moc"
