/*
 * Checks how the wrapper facade turns settings, charts and viewing illuminants into engine printer
 * parameters, and how it reads them back. A typical test fills a ProfileSettingsInfo, has the
 * facade create the parameters, then inspects them through engine getters, through CxF3 text or
 * through the facade's own populate calls. The helpers at the top hide the engine's
 * copy-and-release steps, and Params holds the reference under test. The facade pointer is shared
 * by the tests and fetched in initTestCase, which Qt Test runs before the other slots. Failure
 * cases also search the main log text for the expected message.
 */
#include "BlackCoordinate.h"
#include "BlackTypedSettings.h"
#include "EngineString.h"
#include "LogText.h"
#include "PlusNColor.h"
#include "ProfileSettingsInfo.h"
#include "QuartzelSDKWrapper.h"
#include "QuartzelUtilities.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "ViewingIlluminant.h"

#include <QtTest>

namespace {

using PalimorTest::mainLogText;

// The parameters of a test, released with it.
struct Params
{
    // May be null: a failed creation is stored as it is, and the tests check ref before using it.
    // One Params stands for one reference, so hand the raw reference on instead of copying the
    // object, or it would be released twice.
    QuvProfilePrinterParamsRef ref = nullptr;
    explicit Params(QuvProfilePrinterParamsRef given) : ref(given) {}
    ~Params()
    {
        // QVERIFY and QCOMPARE return from the test function when they fail, so releasing in the
        // destructor covers those early exits too.
        if (ref)
            QuvProfilePrinterParamsRelease(ref);
    }
    // Lends the reference to engine and facade calls; ownership stays with this object.
    operator QuvProfilePrinterParamsRef() const { return ref; }
};

// The parameters as CxF3 text, where the extra-ink names show.
QString asCxf(QuvProfilePrinterParamsRef params)
{
    // The status is not looked at here. A failed export shows up through the text the callers
    // search.
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef error = nullptr;
    QuvUniStringRef text = QuvMarshalProfileParamsToCxf3(params, &error, &status);
    // Copied into a QString first, because the engine string is released just below.
    const QString result = fromUniString(text);
    // Either string can be null, depending on how the export went, so each is tested before its
    // release.
    for (QuvUniStringRef string : {text, error}) {
        if (string)
            QuvUniStringRelease(string);
    }
    return result;
}

// A missing map is returned as an empty one, so callers then see an empty string for any key they
// look up. The map comes from a Get call and is not released here, unlike the results of the Copy
// calls in the helpers below.
QMap<QString, QString> customAttributes(QuvProfilePrinterParamsRef params)
{
    KZRStatus status = KZR_SUCCESS;
    QuvNameValueMapRef map = QuvProfilePrinterParamsGetCustomAttributes(params, &status);
    return map ? QuartzelUtilities::nameValueMapToQMap(map) : QMap<QString, QString>();
}

// The engine hands out a copy of the limit object. Its value has to be read before the copy is
// released, and the copy must be released here because only the number leaves the function.
int inkLimitOf(QuvProfilePrinterParamsRef params)
{
    KZRStatus status = KZR_SUCCESS;
    QuvInkLimitRef limit = QuvProfilePrinterParamsInkLimitCopy(params, &status);
    const int value = QuvInkLimitGetInkValue(limit, &status);
    QuvInkLimitRelease(limit);
    return value;
}

// Parallel lists: amounts[i] and positions[i] describe the same curve point, so both have the same
// length.
struct InkCurvePoints
{
    QVector<double> amounts;
    QVector<double> positions;
};

// Asks for the number of points first, then has the engine fill buffers of that size. The ink
// number starts at 1, as in the settings.
InkCurvePoints inkCurveOf(QuvProfilePrinterParamsRef params, int ink)
{
    KZRStatus status = KZR_SUCCESS;
    QuvInkGenerationRef generation = QuvProfilePrinterParamsExtraColorInkGenerationCopy(params, ink, &status);
    const int count = QuvInkGenerationGetCurveNumberOfPoints(generation, &status);
    // Both vectors need their full length before data() is passed on, since the engine writes
    // through the raw pointers and cannot grow them.
    InkCurvePoints points{QVector<double>(count), QVector<double>(count)};
    QuvInkGenerationGetCurvePoints(generation, points.amounts.data(), points.positions.data(), count, &status);
    QuvInkGenerationRelease(generation);
    return points;
}

// Fills all four slots, whatever the colour space of the test, so that a test can also prove that
// surplus inks are left out.
PlusNColorInfo namedInks()
{
    PlusNColorInfo inks;
    // The tests search for these names in the exported text, so a replacement must be a word that
    // does not turn up there for another reason.
    const char* names[] = {"Orange", "Green", "Violet", "Light black"};
    // Slots count from 1 and the array from 0. Slot 2, for example, takes names[1], "Green", with
    // the values 60, 20 and -20.
    for (int slot = 1; slot <= 4; ++slot)
        inks.setColor(slot, PlusNColor(slot, QString::fromLatin1(names[slot - 1]), 60, 10 * slot, -10 * slot));
    return inks;
}

}

class FacadePrinterParamsTest : public QObject
{
    Q_OBJECT

private:
    // Obtained from instance() and not deleted by the tests.
    QuartzelSDKWrapper* facade_ = nullptr;

private slots:
    void initTestCase() { facade_ = QuartzelSDKWrapper::instance(); }

    // The extra inks of the colour space get their generation and their names.
    void extraInksByColorSpace_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("inks");
        // index is the number used in the settings, code the one the engine reports. For the rows
        // with extra inks the code is index + 11 and the ink count index - 1, so index 3 gives
        // code 14 and two inks. Index 4 is covered by defaultParameters().
        QTest::newRow("RGB") << 0 << 5 << 0;
        QTest::newRow("CMYK") << 1 << 9 << 0;
        QTest::newRow("CMYK+1") << 2 << 13 << 1;
        QTest::newRow("CMYK+2") << 3 << 14 << 2;
        QTest::newRow("CMYK+4") << 5 << 16 << 4;
    }
    void extraInksByColorSpace()
    {
        QFETCH(int, index);
        QFETCH(int, code);
        QFETCH(int, inks);
        ProfileSettingsInfo settings;
        const PlusNColorInfo named = namedInks();
        // Passed by address, so the inks are a named local that lives until the end of the test
        // and not a temporary.
        settings.setPlusNColorInfo(&named);
        settings.setColorSpace(index);
        Params params(facade_->createPrinterProfileParams(settings));
        QVERIFY(params.ref);
        KZRStatus status = KZR_SUCCESS;
        QCOMPARE(int(QuvProfilePrinterParamsGetColorSpace(params, &status)), code);
        const QString cxf = asCxf(params);
        // Runs over all four slots to check absence as well as presence. With CMYK+2, inks 1 and 2
        // must have a generation and a name in the text, while 3 and 4 must have neither although
        // their names were supplied.
        for (int ink = 1; ink <= 4; ++ink) {
            QCOMPARE(QuvProfilePrinterParamsHasExtraColorInkGeneration(params, ink, &status), ink <= inks);
            QCOMPARE(cxf.contains(named.color(ink).name()), ink <= inks);
        }
    }

    void inkCurvesAreSentAsPresetPoints_data()
    {
        QTest::addColumn<int>("curve");
        QTest::addColumn<QVector<double>>("amounts");
        QTest::addColumn<QVector<double>>("positions");
        // Amounts run from 0 to 1 and positions from 0 to 100. Presets 0 and 1 differ only in
        // their two middle positions, presets 2 and 3 only in their first amount.
        QTest::newRow("0") << 0 << QVector<double>{0, 0, 1, 1} << QVector<double>{0, 24, 64, 100};
        QTest::newRow("1") << 1 << QVector<double>{0, 0, 1, 1} << QVector<double>{0, 11, 56, 100};
        QTest::newRow("2") << 2 << QVector<double>{0, 1, 1} << QVector<double>{0, 56, 100};
        QTest::newRow("3") << 3 << QVector<double>{0.5, 1, 1} << QVector<double>{0, 56, 100};
    }
    void inkCurvesAreSentAsPresetPoints()
    {
        QFETCH(int, curve);
        QFETCH(QVector<double>, amounts);
        QFETCH(QVector<double>, positions);
        ProfileSettingsInfo settings;
        // Colour space 2 has exactly one extra ink, so ink 1 is there to carry the curve.
        settings.setColorSpace(2);
        settings.setInkCurve(1, curve);
        Params params(facade_->createPrinterProfileParams(settings));
        QVERIFY(params.ref);
        const InkCurvePoints sent = inkCurveOf(params, 1);
        QCOMPARE(sent.amounts, amounts);
        QCOMPARE(sent.positions, positions);
        // Closes the loop: the points just read from the engine must be recognised as the preset
        // they came from.
        QCOMPARE(QuartzelSDKWrapper::inkCurveFromPoints(sent.amounts.constData(), sent.positions.constData(),
                                                        sent.amounts.size()),
                 curve);
    }

    void inkCurveRecognition_data()
    {
        QTest::addColumn<QVector<double>>("amounts");
        QTest::addColumn<QVector<double>>("positions");
        QTest::addColumn<int>("curve");
        // Four points are told apart by their positions alone. 24.009 and 63.995 still count as 24
        // and 64, while the amounts here match no preset and do not matter.
        QTest::newRow("four points at 24/64 whatever the amounts")
            << QVector<double>{0.3, 0.2, 0.9, 0.1} << QVector<double>{0.005, 24.009, 63.995, 100} << 0;
        QTest::newRow("four points at 11/56") << QVector<double>{0, 0, 1, 1} << QVector<double>{0, 11, 56, 100} << 1;
        // A position of 12 instead of 11 is too far off for preset 1, and -1 is the answer for an
        // unknown curve.
        QTest::newRow("four points elsewhere") << QVector<double>{0, 0, 1, 1} << QVector<double>{0, 12, 56, 100} << -1;
        // With three points it is the other way round: the first amount decides and the positions
        // are ignored. 0.50005 passes as 0.5 and gives preset 3, while 0.4 in the next row fits
        // neither 0 nor 0.5.
        QTest::newRow("three points 0.5") << QVector<double>{0.50005, 1, 1} << QVector<double>{5, 50, 90} << 3;
        QTest::newRow("three points other amounts") << QVector<double>{0.4, 1, 1} << QVector<double>{0, 56, 100} << -1;
        // Two points mean curve 4 only if the last position reaches 100; ending at 90, as in the
        // next row, gives -1.
        QTest::newRow("two points") << QVector<double>{1, 1} << QVector<double>{0, 100} << 4;
        QTest::newRow("two points short") << QVector<double>{1, 1} << QVector<double>{0, 90} << -1;
        QTest::newRow("one point") << QVector<double>{1} << QVector<double>{0} << -1;
    }
    void inkCurveRecognition()
    {
        QFETCH(QVector<double>, amounts);
        QFETCH(QVector<double>, positions);
        QFETCH(int, curve);
        QCOMPARE(QuartzelSDKWrapper::inkCurveFromPoints(amounts.constData(), positions.constData(), amounts.size()),
                 curve);
    }

    void valuesAsTheEngineTakesThem()
    {
        ProfileSettingsInfo settings;
        settings.setColorSpace(1);
        // The fraction is there to show truncation: the engine must get 287, where rounding would
        // give 288.
        settings.setInkLimit(287.9);
        settings.setAToBTableSize(7);
        settings.setBToATableSize(2);
        settings.setChromaticAdaptation(1);
        Params params(facade_->createPrinterProfileParams(settings));
        QVERIFY(params.ref);
        KZRStatus status = KZR_SUCCESS;
        QCOMPARE(inkLimitOf(params), 287);
        // The settings hold list indexes and the engine has its own numbers, which are not a fixed
        // offset away: A to B size 7 becomes 5, B to A size 2 becomes 3, and adaptation 1 becomes
        // 5.
        QCOMPARE(QuvProfilePrinterParamsGetTableSizeAToBEnum(params, &status), 5);
        QCOMPARE(QuvProfilePrinterParamsGetTableSizeBToAEnum(params, &status), 3);
        QCOMPARE(QuvProfilePrinterParamsGetChromaticAdaptation(params, &status), 5);
    }

    void blackTypesOutsideTheTable_data()
    {
        QTest::addColumn<int>("blackType");
        // One value above the known black types and one below, so both ends of the range check are
        // exercised.
        QTest::newRow("3") << 3;
        QTest::newRow("-1") << -1;
    }
    void blackTypesOutsideTheTable()
    {
        QFETCH(int, blackType);
        // Stands in for ordinary settings and reports the black type of the row.
        BlackTypedSettings settings(blackType);
        settings.setColorSpace(1);
        KZRStatus status = KZR_SUCCESS;
        // The same failure is checked at two levels. The direct call gives null and status 47; the
        // full creation must then give null as well, not parameters without black generation, and
        // leave the message in the log.
        QVERIFY(!facade_->createBlackGen(settings, status));
        QCOMPARE(int(status), 47);
        QVERIFY(!facade_->createPrinterProfileParams(settings));
        QVERIFY(mainLogText().contains(QStringLiteral("Error calling createBlackGen()")));
    }

    void failingExtraInkLeavesTheRestComplete()
    {
        ProfileSettingsInfo settings;
        const PlusNColorInfo named = namedInks();
        settings.setPlusNColorInfo(&named);
        settings.setColorSpace(3);
        // The engine refuses this amount for ink 2, as the log line checked below shows. The
        // parameters are still created and keep their colour space.
        settings.setNeutralAmount(2, 500);
        Params params(facade_->createPrinterProfileParams(settings));
        QVERIFY(params.ref);
        QVERIFY(mainLogText().contains(QStringLiteral(" in QuvInkGenerationCreate()")));
        KZRStatus status = KZR_SUCCESS;
        QCOMPARE(int(QuvProfilePrinterParamsGetColorSpace(params, &status)), 14);
        // Ink 1 was valid, yet its name is missing too: after one failed ink the names are not
        // written.
        QVERIFY(!asCxf(params).contains(QStringLiteral("Orange")));
    }

    void attributesAreAppended()
    {
        KZRStatus status = KZR_SUCCESS;
        Params params(QuvProfilePrinterParamsCreate(&status));
        QuvNameValueMapRef held = QuvNameValueMapCreate(&status);
        // Put in before the settings are applied, so the test can tell appending from replacing: a
        // replaced map would have lost this key.
        QuartzelUtilities::qMapToNameValueMap(held, {{QStringLiteral("Held"), QStringLiteral("1")}});
        QuvProfilePrinterParamsSetCustomAttributes(params, held, &status);
        // The map can be released at once; the value is still found in the parameters further
        // down.
        QuvNameValueMapRelease(held);
        ProfileSettingsInfo settings;
        settings.setColorSpace(1);
        settings.setTableType(1);
        // Fills parameters that already exist, where the create call used by other tests makes new
        // ones.
        QVERIFY(facade_->printerProfileParamsFromSettings(params, settings));
        const QMap<QString, QString> attributes = customAttributes(params);
        QCOMPARE(attributes.value(QStringLiteral("Held")), QStringLiteral("1"));
        const QMap<QString, QString> fromSettings = settings.toCustomAttributes();
        // Without this check an empty map would let the loop below pass without comparing
        // anything.
        QVERIFY(!fromSettings.isEmpty());
        for (auto entry = fromSettings.constBegin(); entry != fromSettings.constEnd(); ++entry)
            QCOMPARE(attributes.value(entry.key()), entry.value());
    }

    void chartAndExtraAttributes()
    {
        ProfileSettingsInfo settings;
        settings.setColorSpace(3);
        TestChartInfo chart;
        chart.setTitle(QStringLiteral("Chart title"));
        // The same colour space as in the settings, with two extra inks to match the two colours
        // set below.
        chart.colorSpace = 3;
        chart.setPlusNColor(1, PlusNColor(1, QStringLiteral("Chart orange"), 60, 40, 60));
        chart.setPlusNColor(2, PlusNColor(2, QStringLiteral("Chart green"), 60, -40, 30));
        const QMap<QString, QString> fromChart = chart.toAttributeMap();
        // Makes sure the chart really supplies this key. Otherwise the later check would not prove
        // that the extra attribute wins over the chart's.
        QVERIFY(fromChart.contains(QStringLiteral("TitleString")));
        const QMap<QString, QString> extra{{QStringLiteral("TitleString"), QStringLiteral("Extra title")},
                                           {QStringLiteral("ExtraKey"), QStringLiteral("x")}};
        Params params(facade_->createPrinterProfileParams(settings, ViewingIlluminant(QuvIlluminantType(1)), chart, extra));
        QVERIFY(params.ref);
        const QMap<QString, QString> attributes = customAttributes(params);
        QCOMPARE(attributes.value(QStringLiteral("TitleString")), QStringLiteral("Extra title"));
        QCOMPARE(attributes.value(QStringLiteral("ExtraKey")), QStringLiteral("x"));
        // The attributes of the settings must survive next to those of the chart and the extra
        // ones.
        QCOMPARE(attributes.value(QStringLiteral("TableType")), settings.toCustomAttributes().value("TableType"));
        const QString cxf = asCxf(params);
        // The settings were given no ink names, so these can only come from the chart.
        QVERIFY(cxf.contains(QStringLiteral("Chart orange")));
        QVERIFY(cxf.contains(QStringLiteral("Chart green")));
    }

    void viewIlluminantsRoundTrip_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("temperature");
        // A -1 marks the field a kind does not use: standard illuminants have no temperature,
        // daylight has no type, and a measured one has neither. The read-back object must report
        // the same -1.
        QTest::newRow("D50") << int(ViewingIlluminant::StandardKind) << 1 << -1.0;
        QTest::newRow("A") << int(ViewingIlluminant::StandardKind) << 7 << -1.0;
        QTest::newRow("daylight 6000 K") << int(ViewingIlluminant::DaylightKind) << -1 << 6000.0;
        // The lighting page offers daylight from 2500 K, below the CIE daylight series.
        QTest::newRow("daylight 2500 K") << int(ViewingIlluminant::DaylightKind) << -1 << 2500.0;
        // Just under 4000 K, where the CIE daylight series begins.
        QTest::newRow("daylight 3999 K") << int(ViewingIlluminant::DaylightKind) << -1 << 3999.0;
        QTest::newRow("measured") << int(ViewingIlluminant::MeasuredKind) << -1 << -1.0;
    }
    void viewIlluminantsRoundTrip()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(double, temperature);
        ViewingIlluminant sent;
        if (kind == ViewingIlluminant::StandardKind)
            sent = ViewingIlluminant(QuvIlluminantType(type));
        else if (kind == ViewingIlluminant::DaylightKind)
            sent = ViewingIlluminant(temperature);
        else {
            // The 36 bands rise evenly from 0.5 to about 0.986. No two are equal, so a shifted or
            // reordered spectrum would be noticed.
            QVector<double> values;
            for (int band = 0; band < 36; ++band)
                values << 0.5 + band / 72.0;
            sent = ViewingIlluminant(Quvx::SpectralColorValue(values, eDeviceCalibrationStandard(1)));
            sent.setName(QStringLiteral("Booth 3"));
        }
        Params params(facade_->createViewIlluminantParams(sent));
        QVERIFY(params.ref);
        ViewingIlluminant read;
        QVERIFY(facade_->populatePrinterProfileSettingsWithProfileParams(params, read));
        QCOMPARE(read.kind(), kind);
        QCOMPARE(read.illuminantType(), type);
        // The temperature may come back slightly changed, but by less than one kelvin.
        QVERIFY(qAbs(read.daylightTemperature() - temperature) < 1);
        if (kind == ViewingIlluminant::MeasuredKind) {
            QCOMPARE(read.name(), QStringLiteral("Booth 3"));
            QCOMPARE(read.spectrum().coordinates(), sent.spectrum().coordinates());
        }
    }

    void noViewIlluminantLeavesTheGivenOne()
    {
        ProfileSettingsInfo settings;
        settings.setColorSpace(1);
        Params params(facade_->createPrinterProfileParams(settings));
        // These parameters hold no viewing illuminant. Reading them must still succeed and leave
        // the 5000 K daylight as it was.
        ViewingIlluminant given(5000.0);
        QVERIFY(facade_->populatePrinterProfileSettingsWithProfileParams(params, given));
        QCOMPARE(given.kind(), int(ViewingIlluminant::DaylightKind));
        QCOMPARE(given.daylightTemperature(), 5000.0);
    }

    void settingsRoundTrip()
    {
        ProfileSettingsInfo sent;
        const PlusNColorInfo named = namedInks();
        sent.setPlusNColorInfo(&named);
        // Two extra inks, so that the values set below for inks 1 and 2 both have a place in the
        // parameters.
        sent.setColorSpace(3);
        sent.setInkLimit(340);
        sent.setSaturation(61);
        sent.setSmoothness(42);
        sent.setContrast(55);
        sent.setNeutralizeGray(12);
        sent.setTableBitDepth(8);
        sent.setAToBTableSize(3);
        sent.setBToATableSize(0);
        sent.setChromaticAdaptation(2);
        sent.setProfileVersion(2);
        sent.setBlackCurveType(6);
        sent.setBlackWidth(70);
        sent.setIntelligentBlack(false);
        // The middle point gives the black start of 35, its second value. The last point gives the
        // maximum black, where 90.6 comes back as 90 because the fraction is dropped.
        sent.setBlackCoordinates({BlackCoordinate(0, 0), BlackCoordinate(20, 35), BlackCoordinate(90.6, 100)});
        sent.setInkCurve(1, 3);
        sent.setNeutralAmount(1, 30);
        sent.setHueLikeness(1, 70);
        sent.setIntelligentInk(1, false);
        sent.setInkCurve(2, 0);
        sent.setTableType(1);
        Params params(facade_->createPrinterProfileParams(sent));
        QVERIFY(params.ref);

        ProfileSettingsInfo read;
        QVERIFY(facade_->populatePrinterProfileSettingsWithInkParams(params, read, true));
        QCOMPARE(read.colorSpace(), 3);
        QCOMPARE(read.inkLimit(), 340.0);
        QCOMPARE(read.saturation(), 61.0);
        QCOMPARE(read.smoothness(), 42.0);
        QCOMPARE(read.contrast(), 55.0);
        QCOMPARE(read.neutralizeGray(), 12.0);
        QCOMPARE(read.tableBitDepth(), 8);
        QCOMPARE(read.aToBTableSize(), 3);
        QCOMPARE(read.bToATableSize(), 0);
        QCOMPARE(read.chromaticAdaptation(), 2);
        QCOMPARE(read.profileVersion(), 2);
        QCOMPARE(read.blackCurveType(), 6);
        QCOMPARE(read.blackWidth(), 70);
        QCOMPARE(read.intelligentBlack(), false);
        QCOMPARE(read.blackCoordinates().size(), 3);
        QCOMPARE(read.blackStart(), 35);
        QCOMPARE(read.maxBlack(), 90.0);
        QCOMPARE(read.inkCurve(1), 3);
        QCOMPARE(read.neutralAmount(1), 30.0);
        QCOMPARE(read.hueLikeness(1), 70.0);
        QCOMPARE(read.intelligentInk(1), false);
        QCOMPARE(read.inkCurve(2), 0);
        QCOMPARE(read.tableType(), 1);
    }

    void inkLimitMissingReadsAsLowest()
    {
        KZRStatus status = KZR_SUCCESS;
        Params params(QuvProfilePrinterParamsCreate(&status));
        // The colour space is the one thing set, since reading fails without it. Engine code 9
        // reads back as index 1, and the absent ink limit becomes 120 instead of an error.
        QuvProfilePrinterParamsSetColorSpace(params, QuvColorSpace(9), &status);
        ProfileSettingsInfo read;
        QVERIFY(facade_->populatePrinterProfileSettingsWithInkParams(params, read, true));
        QCOMPARE(read.colorSpace(), 1);
        QCOMPARE(read.inkLimit(), 120.0);
    }

    void readingFailureLeavesTheSettings()
    {
        KZRStatus status = KZR_SUCCESS;
        Params params(QuvProfilePrinterParamsCreate(&status));
        ProfileSettingsInfo read;
        // Values set beforehand, to show that a failed read changes nothing. The empty parameters
        // fail at the colour space, as the log line confirms.
        read.setColorSpace(2);
        read.setSaturation(77);
        QVERIFY(!facade_->populatePrinterProfileSettingsWithInkParams(params, read, true));
        QCOMPARE(read.colorSpace(), 2);
        QCOMPARE(read.saturation(), 77.0);
        QVERIFY(mainLogText().contains(QStringLiteral("-> Error calling QuvProfilePrinterParamsGetColorSpace()")));
    }

    void inksTheParametersLackKeepTheirValues()
    {
        ProfileSettingsInfo sent;
        sent.setColorSpace(2);
        sent.setNeutralAmount(1, 20);
        Params params(facade_->createPrinterProfileParams(sent));
        ProfileSettingsInfo read;
        // The parameters carry one extra ink only. Ink 1 must take the sent 20, while ink 3 keeps
        // the 33 and the curve given here, and so does the white point.
        read.setNeutralAmount(3, 33);
        read.setInkCurve(3, 1);
        read.profileWhitePointType = 1;
        read.profileWhitePoint = Quvx::LabColorValue(96, 0.5, -3);
        QVERIFY(facade_->populatePrinterProfileSettingsWithInkParams(params, read, false));
        QCOMPARE(read.neutralAmount(1), 20.0);
        QCOMPARE(read.neutralAmount(3), 33.0);
        QCOMPARE(read.inkCurve(3), 1);
        QCOMPARE(read.profileWhitePointType, 1);
        QCOMPARE(read.profileWhitePoint.L(), 96.0);
    }

    void defaultParameters()
    {
        PlusNColorInfo inks = namedInks();
        Params params(facade_->createDefaultPrinterProfileParams(4, &inks));
        QVERIFY(params.ref);
        KZRStatus status = KZR_SUCCESS;
        QCOMPARE(int(QuvProfilePrinterParamsGetColorSpace(params, &status)), 15);
        // Index 4 is engine code 15, CMYK with three extra inks, so 700 equals 100 for each of the
        // seven inks.
        QCOMPARE(inkLimitOf(params), 700);
        QVERIFY(asCxf(params).contains(QStringLiteral("Violet")));
        QVERIFY(!QuvProfilePrinterParamsHasViewIlluminant(params, &status));
    }
};

// The moc include has to follow because the Q_OBJECT class is defined in this source file and not
// in a header.
PALIMOR_TEST_GUILESS_MAIN(FacadePrinterParamsTest)
#include "tst_FacadePrinterParams.moc"
