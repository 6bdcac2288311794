/*
 * Checks how the settings records clamp, reset and exchange their values as text maps, how the
 * path registry replaces and resolves entries, and how PrinterListUtil caches and filters what a
 * printer finder reports. Most printer list tests hand PrinterListUtil a table of fake functions
 * in place of the engine's. Those functions answer from one global FakeFinder, which a test fills
 * before it asks. init runs before each test function and data row and empties that global and the
 * stored application settings, but path entries stay registered, so the path tests use different
 * keys.
 */
#include "ControlWedgeNames.h"
#include "CrossLibraryLinker.h"
#include "Customization.h"
#include "FileUtilities.h"
#include "GlossLevels.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "OBCInfo.h"
#include "PathHandler.h"
#include "PrinterListUtil.h"
#include "PrinterQAInfo.h"
#include "PrintingOptionNames.h"
#include "ProfileSettingsInfo.h"
#include "QuartzelSDKWrapper.h"
#include "SpectralColorValue.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "TextConversions.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

using Map = QMap<QString, QString>;

namespace {

// Turns curve points into QPointF so that whole curves can be compared in order, with Qt's
// tolerant comparison of coordinates.
QList<QPointF> pointsOf(const QList<BlackCoordinate>& points)
{
    QList<QPointF> out;
    for (const BlackCoordinate& point : points)
        out.append(QPointF(point.x(), point.y()));
    return out;
}

// Reads the whole log from its start, so a text looked for should be specific to its test. A log
// that cannot be opened gives an empty string, which makes the contains checks fail.
QString mainLogText()
{
    QFile file(FileUtilities::instance()->logFolder() + Logger::applicationLogName(QStringLiteral("Logger.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Gives the coordinates of the first color value measured under M2. An empty vector means that the
// patch has no such measurement, which is how the deep copy test would notice a lost one.
QVector<double> measuredSpectrum(const Quvx::Patch& patch)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    if (!patch.measuredColor(ILLUMINATION_M2, measured) || !measured->colorValueByIndex(0, value))
        return {};
    return value->coordinates();
}

// A printer finder in memory: the printers it reports and the questions it
// fails, with a count of finders made.
struct FakeFinder
{
    // Tests fill this by position, so the field order matters: {"C", "drvC", false, false, true}
    // sets nameFails. New fields belong at the end.
    struct Printer
    {
        QString name;
        QString driver;
        bool cmyk = false;
        bool postscript = false;
        bool nameFails = false;
        // Status reported with the CMYK answer. The fake still returns cmyk when this is not 0, so
        // a caller that ignores the status gets caught.
        int cmykStatus = 0;
    };
    QList<Printer> printers;
    // Grows with each fakeCreate call, which lets a test tell a cached list from a fresh question.
    int finders = 0;
    // When not 0, the count call reports failure but still returns the real number of printers.
    int countStatus = 0;
    // While empty, questions for the host name or address fail with status 3.
    QString hostName;

    // The result points into the printers list, so it holds only until that list changes. Null
    // means an unknown name, which the callers report as status 9.
    const Printer* byName(QuvUniStringRef name) const
    {
        const QString text = fromUniString(name);
        for (const Printer& printer : printers) {
            if (printer.name == text)
                return &printer;
        }
        return nullptr;
    }
};

// Global because the finder functions are plain function pointers and get nothing of the test's
// except an opaque handle.
FakeFinder fake;
// Only its address is used, as a handle that is not null. The fakes ignore the handle they are
// given.
int finderObject;

QuvPrinterFinderRef fakeCreate(KZRStatus* status) noexcept
{
    *status = 0;
    ++fake.finders;
    return reinterpret_cast<QuvPrinterFinderRef>(&finderObject);
}

// Count and status are independent here: with two printers and countStatus 5 it returns 2, and the
// caller has to let the status win.
int fakeCount(QuvPrinterFinderRef, KZRStatus* status) noexcept
{
    *status = fake.countStatus;
    return fake.printers.size();
}

// A failing name gives null and status 7. The index must lie inside the list, because at() does
// not tolerate others.
QuvUniStringRef fakeName(QuvPrinterFinderRef, int index, KZRStatus* status) noexcept
{
    *status = fake.printers.at(index).nameFails ? 7 : 0;
    return fake.printers.at(index).nameFails ? nullptr : toUniString(fake.printers.at(index).name);
}

// An empty driver name gives null together with status 0, so a caller can notice it only by the
// null.
QuvUniStringRef fakeDriver(QuvPrinterFinderRef, int index, KZRStatus* status) noexcept
{
    *status = 0;
    return fake.printers.at(index).driver.isEmpty() ? nullptr : toUniString(fake.printers.at(index).driver);
}

// An unknown name gives false with status 9. A known printer gives its cmyk value even when
// cmykStatus reports a failure.
bool fakeIsCMYK(QuvPrinterFinderRef, QuvUniStringRef name, KZRStatus* status) noexcept
{
    const FakeFinder::Printer* printer = fake.byName(name);
    *status = printer ? printer->cmykStatus : 9;
    return printer && printer->cmyk;
}

bool fakeIsPostscript(QuvPrinterFinderRef, QuvUniStringRef name, KZRStatus* status) noexcept
{
    const FakeFinder::Printer* printer = fake.byName(name);
    *status = printer ? 0 : 9;
    return printer && printer->postscript;
}

// Fills both the host name and the IP address slot and ignores which printer is asked for, so both
// questions share one answer.
QuvUniStringRef fakeHost(QuvPrinterFinderRef, QuvUniStringRef, KZRStatus* status) noexcept
{
    *status = fake.hostName.isEmpty() ? 3 : 0;
    return fake.hostName.isEmpty() ? nullptr : toUniString(fake.hostName);
}

void fakeRelease(QuvPrinterFinderRef, KZRStatus* status) noexcept
{
    *status = 0;
}

// The entries are matched by position, so their order must follow the members of
// PrinterFinderFunctions. fakeHost appears twice for the two address questions.
PrinterFinderFunctions fakeFunctions()
{
    return {&fakeCreate, &fakeCount,      &fakeName, &fakeDriver, &fakeIsCMYK, &fakeIsPostscript,
            &fakeHost,   &fakeHost,       &fakeRelease};
}

}

// The printer profile settings, OBC and printer-QA records, the printer list
// and the shared path registry.
class PrinterRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. Without it, printers, the
    // finder count or saved settings of one test would show up in the next.
    void init()
    {
        const Customization* edition = Customization::getInstance();
        QSettings(edition->organizationName(), edition->applicationName()).clear();
        fake = FakeFinder();
    }

    // --- Printer profile settings

    void inkLimitIsClampedByColorSpace_data()
    {
        // Index -1 is no color space, 0 RGB, 1 CMYK and 5 CMYK with four more inks. The ceiling in
        // these rows is 100 per ink, so eight inks turn 900 into 800. The floor is 120 with or
        // without a color space, while 450 passes when none is set.
        QTest::addColumn<int>("colorSpace");
        QTest::addColumn<double>("limit");
        QTest::addColumn<double>("stored");
        QTest::newRow("none keeps a high limit") << -1 << 450.0 << 450.0;
        QTest::newRow("none raises to 120") << -1 << 100.0 << 120.0;
        QTest::newRow("RGB cut to 300") << 0 << 350.0 << 300.0;
        QTest::newRow("CMYK cut to 400") << 1 << 450.0 << 400.0;
        QTest::newRow("CMYK keeps 350") << 1 << 350.0 << 350.0;
        QTest::newRow("CMYK+4 cut to 800") << 5 << 900.0 << 800.0;
        QTest::newRow("CMYK raises to 120") << 1 << 50.0 << 120.0;
    }
    void inkLimitIsClampedByColorSpace()
    {
        QFETCH(int, colorSpace);
        QFETCH(double, limit);
        ProfileSettingsInfo settings;
        // The color space has to be set first, because a change of it replaces the ink limit.
        settings.setColorSpace(colorSpace);
        settings.setInkLimit(limit);
        QTEST(settings.inkLimit(), "stored");
        // 200 lies inside the range of every row. It replaces the first result, so the second
        // check can pass only if the slot stores the limit itself.
        settings.setInkLimit(200);
        settings.onInkLimitUpdated(int(limit));
        QTEST(settings.inkLimit(), "stored");
    }

    // A change of color space discards the limit that was set and puts in a default: 600 for index
    // 3, 300 for RGB, 200 for none. Setting the same index again is no change, so 320 survives.
    void newColorSpaceResetsTheInkLimit()
    {
        ProfileSettingsInfo settings;
        settings.setColorSpace(3);
        QCOMPARE(settings.inkLimit(), 600.0);
        settings.setInkLimit(320);
        settings.setColorSpace(3);
        QCOMPARE(settings.inkLimit(), 320.0);
        settings.setColorSpace(0);
        QCOMPARE(settings.inkLimit(), 300.0);
        settings.setColorSpace(-1);
        QCOMPARE(settings.inkLimit(), 200.0);
    }

    // The record applies its own ceiling to limits that arrive by signal: 350 passes for CMYK, and
    // 480 ends as 400.
    void followsTheChartsInkLimit()
    {
        TestChartInfo chart;
        ProfileSettingsInfo settings;
        settings.setColorSpace(1);
        connect(&chart, &TestChartInfo::sgInkLimitUpdated, &settings, &ProfileSettingsInfo::onInkLimitUpdated);
        chart.setInkLimit(350);
        QCOMPARE(settings.inkLimit(), 350.0);
        chart.setInkLimit(480);
        QCOMPARE(settings.inkLimit(), 400.0);
    }

    void resetRestoresThePresetCurve()
    {
        ProfileSettingsInfo settings;
        const QList<QPointF> preset =
            pointsOf(QuartzelSDKWrapper::instance()->getPresetBlackCurvePoints(30, 100, 4));
        // Two empty curves would compare as equal, so the preset has to have points for the checks
        // below to mean anything.
        QVERIFY(!preset.isEmpty());
        QCOMPARE(pointsOf(settings.blackCoordinates()), preset);
        // Moves the fields away from their defaults, so that a field the reset forgets shows up.
        settings.setBlackCoordinates({BlackCoordinate(0, 0), BlackCoordinate(100, 50)});
        settings.setMaxBlack(80);
        settings.setBlackStart(10);
        settings.setBlackCurveType(1);
        settings.setColorSpace(2);
        settings.profileWhitePointType = 2;
        settings.profileWhitePoint = Quvx::LabColorValue(96, 0.5, -1);
        // With false the white point survives while the other settings go back to their defaults;
        // with true, further down, it is cleared as well.
        settings.reset(false);
        QCOMPARE(pointsOf(settings.blackCoordinates()), preset);
        QCOMPARE(settings.colorSpace(), -1);
        // A reset leaves 300 here, although setColorSpace(-1) on its own leaves 200. The two ways
        // of reaching no color space do not give the same limit.
        QCOMPARE(settings.inkLimit(), 300.0);
        QCOMPARE(settings.maxBlack(), 100.0);
        QCOMPARE(settings.blackCurveType(), 4);
        QCOMPARE(settings.profileWhitePointType, 2);
        QCOMPARE(settings.profileWhitePoint.L(), 96.0);
        settings.reset(true);
        QCOMPARE(settings.profileWhitePointType, 0);
        // -999 marks a coordinate that is not set.
        QCOMPARE(settings.profileWhitePoint.b(), -999.0);
    }

    void customAttributesWritten()
    {
        ProfileSettingsInfo settings;
        const Map plain = settings.toCustomAttributes();
        // With white point type 0 no coordinates are written, so the map has three entries. The
        // table and style are written as names from their tables, not as numbers.
        QCOMPARE(plain, (Map{{"TableType", tableTypeNames().value(0)},
                             {"PerceptualType", renderingStyleNames().value(0)},
                             {"ProfileWhitePointType", "0"}}));
        settings.setTableType(2);
        settings.setPerceptualType(1);
        settings.profileWhitePointType = 1;
        // The values show the fixed four decimals: 95.5 becomes 95.5000 and 2 becomes 2.0000.
        settings.profileWhitePoint = Quvx::LabColorValue(95.5, -0.25, 2);
        const Map withWhite = settings.toCustomAttributes();
        QCOMPARE(withWhite.value("TableType"), QString("Optimize Size"));
        QCOMPARE(withWhite.value("PerceptualType"), QString("Colorful"));
        QCOMPARE(withWhite.value("ProfileWhitePoint_L"), QString("95.5000"));
        QCOMPARE(withWhite.value("ProfileWhitePoint_a"), QString("-0.2500"));
        QCOMPARE(withWhite.value("ProfileWhitePoint_b"), QString("2.0000"));
        // The three entries of the plain map plus L, a and b.
        QCOMPARE(withWhite.size(), 6);

        ProfileSettingsInfo reader;
        reader.fromCustomAttributes(withWhite, true);
        QCOMPARE(reader.tableType(), 2);
        QCOMPARE(reader.perceptualType(), 1);
        QCOMPARE(reader.profileWhitePointType, 1);
        QCOMPARE(reader.profileWhitePoint.a(), -0.25);
    }

    void customAttributesRead_data()
    {
        QTest::addColumn<Map>("attributes");
        QTest::addColumn<bool>("readWhitePoint");
        QTest::addColumn<int>("whitePointType");
        QTest::addColumn<double>("whiteL");
        QTest::addColumn<int>("tableType");
        // Coordinates count only together with a type other than 0, so the 90 is ignored and L
        // stays at -999.
        QTest::newRow("type 0 governs the coordinates")
            << Map{{"ProfileWhitePointType", "0"}, {"ProfileWhitePoint_L", "90"}} << true << 0 << -999.0 << 0;
        QTest::newRow("white point not requested")
            << Map{{"ProfileWhitePointType", "2"}, {"ProfileWhitePoint_L", "90"}} << false << 0 << -999.0 << 0;
        // The record starts with type 0, yet the 90 is taken: the type in the map decides, not the
        // one held before.
        QTest::newRow("type of the same map")
            << Map{{"ProfileWhitePointType", "2"}, {"ProfileWhitePoint_L", "90"}} << true << 2 << 90.0 << 0;
        // A type that is not a number becomes 0, and with that the coordinates are ignored too.
        QTest::newRow("texts that do not convert")
            << Map{{"ProfileWhitePointType", "x"}, {"ProfileWhitePoint_L", "y"}} << true << 0 << -999.0 << 0;
        // A name that differs by one letter from the known one gives table type 0, not an error.
        QTest::newRow("unknown table name")
            << Map{{"TableType", "Optimise Quality"}, {"Other", "1"}} << true << 0 << -999.0 << 0;
        QTest::newRow("known table name") << Map{{"TableType", "Optimize Quality"}} << true << 0 << -999.0 << 1;
    }
    void customAttributesRead()
    {
        QFETCH(Map, attributes);
        QFETCH(bool, readWhitePoint);
        ProfileSettingsInfo settings;
        // Starting at 2 separates the two cases: a missing key leaves 2, while an unknown name
        // gives 0.
        settings.setTableType(2);
        settings.fromCustomAttributes(attributes, readWhitePoint);
        QTEST(settings.profileWhitePointType, "whitePointType");
        QTEST(settings.profileWhitePoint.L(), "whiteL");
        if (attributes.contains("TableType"))
            QTEST(settings.tableType(), "tableType");
        else
            QCOMPARE(settings.tableType(), 2);
    }

    // The file name goes one way: it is taken from a map but not written to one. Even a full reset
    // keeps it, so a record that is reused still carries the old name.
    void profileFileNameIsReadOnly()
    {
        ProfileSettingsInfo settings;
        settings.fromCustomAttributes({{"ProfileFilename", "Glossy.icc"}}, false);
        QCOMPARE(settings.profileFileName, QString("Glossy.icc"));
        QVERIFY(!settings.toCustomAttributes().contains("ProfileFilename"));
        settings.reset(true);
        QCOMPARE(settings.profileFileName, QString("Glossy.icc"));
    }

    void inkGenerationPerSlot()
    {
        ProfileSettingsInfo settings;
        // A curve outside the range is brought into it rather than refused: 9 is read back as 3
        // and -4 as 2.
        settings.setInkCurve(2, 9);
        QCOMPARE(settings.inkCurve(2), 3);
        settings.setInkCurve(2, -4);
        QCOMPARE(settings.inkCurve(2), 2);
        settings.setIntelligentInk(3, false);
        settings.setNeutralAmount(3, 20);
        settings.setHueLikeness(4, 70);
        QCOMPARE(settings.intelligentInk(3), false);
        QCOMPARE(settings.neutralAmount(3), 20.0);
        QCOMPARE(settings.hueLikeness(4), 70.0);
        QCOMPARE(settings.plusNColor(4).name(), QString("Blue"));

        const QString before = ProfileSettingsInfo::colorToString(settings.plusNColor(1));
        // Slots 7 and 0 do not exist, so these writes must not land in a neighbor such as slot 1.
        // Reading a slot that does not exist gives a fixed answer instead of failing: 2 for the
        // curve, true for intelligent ink, 50 for the amounts.
        settings.setInkCurve(7, 0);
        settings.setNeutralAmount(0, 1);
        QCOMPARE(ProfileSettingsInfo::colorToString(settings.plusNColor(1)), before);
        QCOMPARE(settings.inkCurve(7), 2);
        QCOMPARE(settings.intelligentInk(0), true);
        QCOMPARE(settings.neutralAmount(5), 50.0);
        QCOMPARE(settings.hueLikeness(-1), 50.0);
    }

    // With false the record works on the caller's object and must not delete it. The inner scope
    // destroys the record first, so that reading shared afterwards proves it.
    void sharedInksAreNotOwned()
    {
        PlusNColorInfo shared;
        {
            ProfileSettingsInfo settings;
            settings.setPlusNColorInfo(&shared, false);
            settings.setHueLikeness(1, 10);
            // A null pointer is ignored whatever the flag says, and the inks set before stay in
            // place.
            settings.setPlusNColorInfo(nullptr, true);
            QCOMPARE(settings.plusNColorInfo(), &shared);
        }
        // Still alive and changed through the record.
        QCOMPARE(shared.color(1).hueLikeness, 10.0);

        ProfileSettingsInfo copying;
        // Without the flag the record takes a copy, so the 60 set below does not reach shared.
        copying.setPlusNColorInfo(&shared);
        QVERIFY(copying.plusNColorInfo() != &shared);
        copying.setHueLikeness(1, 60);
        QCOMPARE(shared.color(1).hueLikeness, 10.0);
    }

    void blackCoordinateTexts_data()
    {
        // The text is a count, two colons, then points divided by bars, each with two values
        // divided by a comma. If the count and the usable points disagree, the result is empty,
        // not a partial curve.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QPointF>>("points");
        QTest::newRow("three points") << "3::0.00,0.00|50.00,20.00|100.00,100.00"
                                      << QList<QPointF>{{0, 0}, {50, 20}, {100, 100}};
        QTest::newRow("count too high") << "2::0.00,0.00" << QList<QPointF>();
        QTest::newRow("count too low") << "1::0.00,0.00|5.00,5.00" << QList<QPointF>();
        QTest::newRow("no separator") << "3" << QList<QPointF>();
        QTest::newRow("two separators") << "1::1.00,2.00::3" << QList<QPointF>();
        // The second point is incomplete, which leaves one usable point against a count of 2, so
        // the good point is dropped as well.
        QTest::newRow("point without second value") << "2::1.00,2.00|7.00" << QList<QPointF>();
        // A third value is ignored and does not spoil its point.
        QTest::newRow("point with a third value") << "2::1.00,2.00,9.00|7.00,8.00"
                                                  << QList<QPointF>{{1, 2}, {7, 8}};
        QTest::newRow("zero with empty part") << "0::" << QList<QPointF>();
    }
    void blackCoordinateTexts()
    {
        QFETCH(QString, text);
        QFETCH(QList<QPointF>, points);
        QCOMPARE(pointsOf(ProfileSettingsInfo::blackCoordinatesFromString(text)), points);
    }

    void blackCoordinatesWritten()
    {
        ProfileSettingsInfo settings;
        // Coordinates are written with two decimals. 50.125 has an exact binary form, so it really
        // tests the rounding of a half, which goes up to 50.13.
        settings.setBlackCoordinates({BlackCoordinate(0, 0), BlackCoordinate(50.125, 20), BlackCoordinate(100, 100)});
        QCOMPARE(settings.blackCoordinatesToString(), QString("3::0.00,0.00|50.13,20.00|100.00,100.00"));
        settings.setBlackCoordinates({});
        // An empty curve is written as a bare 0 without the colons. The reader gives no points for
        // a text without a separator, so it comes back empty.
        QCOMPARE(settings.blackCoordinatesToString(), QString("0"));
    }

    // --- OBC chart

    void newObcRecordAndItsMap()
    {
        OBCInfo obc;
        QVERIFY(obc.title().isEmpty());
        QVERIFY(!obc.containsPatches());
        // -1 means that no patch has been chosen for that gray. The order is N8, N65, N5, N35, the
        // same as in the reference standards.
        QCOMPARE(obc.grayStandardIndices(), (QList<int>{-1, -1, -1, -1}));
        QCOMPARE(obc.toAttributeMap(), (Map{{"TitleString", ""},
                                            {"GlossLevel", "High Gloss"},
                                            {"GrayChartType", "0"},
                                            {"N8Index", "-1"},
                                            {"N65Index", "-1"},
                                            {"N5Index", "-1"},
                                            {"N35Index", "-1"}}));
    }

    // Setting the gloss level exchanges the four reference patches: level 0 gives the high gloss
    // set, level 1 the matte one. Any level outside the two, here -1 and 2, leaves none, so code
    // that takes a standard by index must check for an empty list first.
    void referenceStandardsFollowTheGlossLevel()
    {
        GlossLevels levels;
        OBCInfo obc;
        const QList<Quvx::SpectralColorValue*> highGloss = {levels.highGlossN8(), levels.highGlossN65(),
                                                             levels.highGlossN5(), levels.highGlossN35()};
        const QList<Quvx::SpectralColorValue*> matte = {levels.matteN8(), levels.matteN65(), levels.matteN5(),
                                                         levels.matteN35()};
        for (int level : {0, 1}) {
            obc.setGlossLevel(level);
            const QList<Quvx::Patch>& standards = obc.referenceGrayStandards();
            QCOMPARE(standards.size(), 4);
            for (int i = 0; i < 4; ++i)
                QCOMPARE(measuredSpectrum(standards.at(i)), (level == 0 ? highGloss : matte).at(i)->coordinates());
        }
        // If the two sets were equal, the loop could not tell whether the level has any effect.
        QVERIFY(highGloss.first()->coordinates() != matte.first()->coordinates());
        obc.setGlossLevel(-1);
        QVERIFY(obc.referenceGrayStandards().isEmpty());
        obc.setGlossLevel(2);
        QVERIFY(obc.referenceGrayStandards().isEmpty());
    }

    void obcMapRead_data()
    {
        QTest::addColumn<Map>("attributes");
        QTest::addColumn<int>("glossLevel");
        QTest::addColumn<QList<int>>("indices");
        QTest::addColumn<int>("grayChartType");
        // The records start with gloss level 1, N8 index 4 and chart type 1, so a key that is
        // missing from the map shows by its old value. Here only the level is given, and the 4 and
        // the 1 stay.
        QTest::newRow("matte") << Map{{"GlossLevel", "Matte"}} << 1 << QList<int>{4, -1, -1, -1} << 1;
        QTest::newRow("unknown") << Map{{"GlossLevel", "Unknown"}} << -1 << QList<int>{4, -1, -1, -1} << 1;
        // A gloss name that is not in the table gives level 0, while the name Unknown gives -1.
        QTest::newRow("name not in the table") << Map{{"GlossLevel", "Satin"}} << 0 << QList<int>{4, -1, -1, -1} << 1;
        QTest::newRow("numbers") << Map{{"N8Index", "2"}, {"N65Index", "5"}, {"N5Index", "7"}, {"N35Index", "11"},
                                        {"GrayChartType", "0"}, {"Other", "3"}}
                                 << 1 << QList<int>{2, 5, 7, 11} << 0;
        // Numbers that do not convert become 0, neither the old value nor -1: the N8 index goes
        // from 4 to 0.
        QTest::newRow("numbers that do not convert")
            << Map{{"N8Index", "two"}, {"GrayChartType", ""}} << 1 << QList<int>{0, -1, -1, -1} << 0;
    }
    void obcMapRead()
    {
        QFETCH(Map, attributes);
        OBCInfo obc;
        obc.setGlossLevel(1);
        obc.setN8Index(4);
        obc.grayChartType = 1;
        // Returns true for every row, including the ones with unknown names or bad numbers, so the
        // result says nothing about the values.
        QVERIFY(obc.fromAttributeMap(attributes));
        QTEST(obc.glossLevel(), "glossLevel");
        QTEST(obc.grayStandardIndices(), "indices");
        QTEST(obc.grayChartType, "grayChartType");
    }

    void obcMapRoundTrip()
    {
        OBCInfo written;
        written.setTitle("Gray chart 7");
        written.setGlossLevel(1);
        // Index 0 is a real patch, and the round trip must not confuse it with -1.
        written.setN8Index(0);
        written.setN65Index(3);
        written.setN5Index(6);
        written.setN35Index(9);
        written.onGrayChartUpdated(OBCGrayChartSecondGeneration);
        OBCInfo read;
        read.fromAttributeMap(written.toAttributeMap());
        QCOMPARE(read.title(), QString("Gray chart 7"));
        QCOMPARE(read.glossLevel(), 1);
        QCOMPARE(read.grayStandardIndices(), (QList<int>{0, 3, 6, 9}));
        QCOMPARE(read.grayChartType, 1);
        QVERIFY(read.hasGrayStandards());
    }

    // Only the N8 index decides, so three other grays without it do not count. Index 0 does count,
    // being the first patch.
    void hasGrayStandardsLooksAtN8Only()
    {
        OBCInfo obc;
        obc.setN65Index(1);
        obc.setN5Index(2);
        obc.setN35Index(3);
        QVERIFY(!obc.hasGrayStandards());
        obc.setN8Index(0);
        QVERIFY(obc.hasGrayStandards());
    }

    void changedChartClearsAllButTheGrayChartType()
    {
        TestChartInfo chart;
        OBCInfo obc;
        connect(&chart, &TestChartInfo::sgTestChartUpdated, &obc, &OBCInfo::onTestChartUpdated);
        connect(&chart, &TestChartInfo::sgGrayChartTypeUpdated, &obc, &OBCInfo::onGrayChartUpdated);
        // The chart derives its gray chart type from the measuring device and passes it on by
        // signal: device 3 gives type 1, device 5 further down gives 0.
        chart.setMeasurementDevice(3);
        QCOMPARE(obc.grayChartType, 1);
        obc.setTitle("Gray");
        obc.setPatches(Quvx::PatchList_t{Quvx::Patch(), Quvx::Patch()});
        obc.setGlossLevel(1);
        obc.setN8Index(2);
        // A changed chart makes title, patches, gloss level and indexes stale. The gray chart type
        // depends on the device and has its own signal, so it has to survive this one.
        emit chart.sgTestChartUpdated();
        QVERIFY(obc.title().isEmpty());
        QVERIFY(!obc.containsPatches());
        QCOMPARE(obc.glossLevel(), 0);
        QCOMPARE(obc.n8Index(), -1);
        QCOMPARE(obc.grayChartType, 1);
        chart.setMeasurementDevice(5);
        QCOMPARE(obc.grayChartType, 0);
    }

    void obcAssignmentCopiesPatchesDeeply()
    {
        OBCInfo source;
        Quvx::Patch patch;
        // The color is copied with new because the temporary GlossLevels lives only to the end of
        // this statement.
        patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::SpectralColorValue(*GlossLevels().matteN5()));
        source.setPatches({patch});
        source.setTitle("Source");
        source.setN35Index(1);
        source.grayChartType = 1;
        OBCInfo copy;
        // A level other than the source's shows that the assignment overwrites it and that the
        // reference patches fit level 0 afterwards.
        copy.setGlossLevel(1);
        copy = source;
        QCOMPARE(copy.title(), QString("Source"));
        QCOMPARE(copy.n35Index(), 1);
        QCOMPARE(copy.grayChartType, 1);
        QCOMPARE(copy.glossLevel(), 0);
        QCOMPARE(copy.referenceGrayStandards().size(), 4);
        // Clearing the source's measurements would also empty the copy if the two shared them.
        source.patchesRef().first().clearMeasurements();
        QVERIFY(!measuredSpectrum(copy.patches().first()).isEmpty());
    }

    // --- Printer-QA choice

    void qaMapOfAResetRecord()
    {
        PrinterQAInfo qa;
        qa.controlWedgeType = 3;
        qa.referenceFileName = "FOGRA39.txt";
        qa.controlWedgePatches.append(Quvx::Patch());
        qa.reset();
        QVERIFY(qa.controlWedgePatches.isEmpty());
        const Map written = qa.toAttributeMap();
        // A reset record still writes both keys, with empty texts. Reading the empty wedge name
        // back gives type 0, so the pair is consistent.
        QCOMPARE(written, (Map{{"ControlWedgeType", ""}, {"ReferenceFileName", ""}}));
        qa.fromAttributeMap(written);
        QCOMPARE(qa.controlWedgeType, 0);
    }

    void qaMapRead_data()
    {
        QTest::addColumn<Map>("attributes");
        QTest::addColumn<int>("wedgeType");
        QTest::addColumn<QString>("fileName");
        // The wedge type is stored as its name. Taking the name from the table keeps the test
        // independent of the wording.
        const QString wedge9 = controlWedgeNames().value(9);
        QTest::newRow("both") << Map{{"ControlWedgeType", wedge9}, {"ReferenceFileName", "ref.cxf"}} << 9
                              << "ref.cxf";
        QTest::newRow("file name only") << Map{{"ReferenceFileName", "ref.cxf"}} << 4 << "ref.cxf";
        // A name that is not in the table resets the type to 0 instead of keeping 4. The file name
        // has no key here and stays.
        QTest::newRow("name of another language") << Map{{"ControlWedgeType", "Kontrollkeil X"}} << 0 << "old.cxf";
        // Keys are case sensitive, so nothing is read and both old values stay.
        QTest::newRow("keys in another case")
            << Map{{"controlwedgetype", wedge9}, {"referencefilename", "ref.cxf"}} << 4 << "old.cxf";
    }
    void qaMapRead()
    {
        QFETCH(Map, attributes);
        PrinterQAInfo qa;
        qa.controlWedgeType = 4;
        qa.referenceFileName = "old.cxf";
        qa.referencePatches.append(Quvx::Patch());
        QVERIFY(qa.fromAttributeMap(attributes));
        QTEST(qa.controlWedgeType, "wedgeType");
        QTEST(qa.referenceFileName, "fileName");
        // Reading a map touches only the type and the file name; patches already loaded stay.
        QCOMPARE(qa.referencePatches.size(), 1);
    }

    void qaAssignmentCopiesTheFields()
    {
        PrinterQAInfo source;
        source.setObjectName("source");
        source.controlWedgeType = 12;
        source.referenceFileName = "ref.txt";
        source.controlWedgePatches = Quvx::PatchList_t{Quvx::Patch(), Quvx::Patch()};
        source.referencePatches = Quvx::PatchList_t{Quvx::Patch()};
        PrinterQAInfo copy;
        copy = source;
        QCOMPARE(copy.controlWedgeType, 12);
        QCOMPARE(copy.referenceFileName, QString("ref.txt"));
        QCOMPARE(copy.controlWedgePatches.size(), 2);
        QCOMPARE(copy.referencePatches.size(), 1);
        // The object name belongs to the QObject, not to the record's data, so assignment leaves
        // it alone.
        QVERIFY(copy.objectName().isEmpty());
        QCOMPARE(copy.toAttributeMap().value("ControlWedgeType"), controlWedgeNames().value(12));
    }

    // --- Shared path registry

    void registeredPaths()
    {
        QCOMPARE(PathHandler::path("NEVER"), QString());
        // For a key that was never registered, filePath gives back the bare file name.
        QCOMPARE(PathHandler::filePath("NEVER", "ZoomInCursor.png"), QString("ZoomInCursor.png"));
        // The folder need not exist: such a path is kept as given, and a second registration of
        // the key replaces the first.
        PathHandler::registerPath("IMAGES", "/no/such/folder");
        QCOMPARE(PathHandler::path("IMAGES"), QString("/no/such/folder"));
        PathHandler::registerPath("IMAGES", "/no/other/folder");
        QCOMPARE(PathHandler::path("IMAGES"), QString("/no/other/folder"));
        QCOMPARE(PathHandler::filePath("IMAGES", "ZoomInCursor.png"), QString("/no/other/folder/ZoomInCursor.png"));
    }

    void linksAreStoredAsTheirTargets()
    {
        // Links are resolved at both levels: the registered folder link gives the real folder, and
        // a linked file inside it gives the real file. Callers therefore cannot expect to get back
        // the very path they registered.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("Images"));
        const QString images = dir.filePath("Images");
        QVERIFY(QFile::link(images, dir.filePath("ImagesLink")));
        QFile cursor(dir.filePath("Images/MoveCrossHairCursor.png"));
        QVERIFY(cursor.open(QIODevice::WriteOnly));
        cursor.close();
        QVERIFY(QFile::link(cursor.fileName(), dir.filePath("Images/CursorLink.png")));
        PathHandler::registerPath("LINKED", dir.filePath("ImagesLink"));
        QCOMPARE(PathHandler::path("LINKED"), images);
        QCOMPARE(PathHandler::filePath("LINKED", "CursorLink.png"), cursor.fileName());
    }

    void registryIsTheSharedOne()
    {
        PathHandler::registerPath("SHARED", "/shared");
        using PathMap = QMap<QByteArray, QString>;
        PathMap other;
        // The registry is found by name and arrives as an untyped pointer. Nothing checks the
        // cast, so PathMap must be exactly the map type that PathHandler uses. Getting a map other
        // than the local one shows that an existing entry wins over the one offered.
        auto* shared = static_cast<PathMap*>(CrossLibraryLinker::getOrRegister("PathHandler", &other));
        QVERIFY(shared != &other);
        QCOMPARE(shared->value("SHARED"), QString("/shared"));
    }

    // --- Printer list

    void noPrintersAskTheEngineEachTime()
    {
        PrinterListUtil list(fakeFunctions());
        QVERIFY(list.printerList().isEmpty());
        QVERIFY(list.printerNames().isEmpty());
        // An empty list is not cached: both questions above made a finder of their own. The check
        // stands before numberOfPrinters, which asks the engine itself.
        QCOMPARE(fake.finders, 2);
        QCOMPARE(list.numberOfPrinters(), 0);
    }

    void unreadableNameIsSkipped()
    {
        // C at index 2 has a name that cannot be read and is left out. After that, list positions
        // and engine indexes differ: D is at position 2 in the list but is logged with index 3. B
        // has no driver name, yet it is kept with an empty one.
        fake.printers = {{"A", "drvA", true}, {"B", "", false}, {"C", "drvC", false, false, true}, {"D", "drvD", true}};
        PrinterListUtil list(fakeFunctions());
        const QList<PrinterInfo> printers = list.printerList();
        QCOMPARE(list.printerNames(), (QStringList{"A", "B", "D"}));
        QCOMPARE(printers.at(1).driverName, QString());
        QCOMPARE(printers.at(2).driverName, QString("drvD"));
        const QString log = mainLogText();
        QVERIFY(log.contains("Failed to get printer name (index: 2). Error Code: 7"));
        QVERIFY(log.contains("Failed to get driver name (index: 1)"));
        QVERIFY(log.contains("3 DriverName: drvD"));
    }

    void listsByKind()
    {
        // Press has the Stavro driver name but answers false to the PostScript question, and it
        // still counts as a Stavro printer: the driver name decides. Draft lacks the PS in its
        // name and is left out.
        fake.printers = {{"Office", "HP PCL", false, false},
                         {"Proof", "Stavro 4460 PS", true, true},
                         {"Press", "stavro4460 v2 (ps)", true, false},
                         {"Draft", "Stavro 4460", true, false}};
        PrinterListUtil list(fakeFunctions());
        QCOMPARE(list.cmykPrinterNames(), (QStringList{"Proof", "Press", "Draft"}));
        QCOMPARE(list.rgbPrinterNames(), (QStringList{"Office"}));
        QCOMPARE(list.stavroPrinterNames(), (QStringList{"Proof", "Press"}));
        // The lists keep the finder's order, but the map is sorted by name, so Press comes before
        // Proof.
        QCOMPARE(list.stavroPrinters().keys(), (QStringList{"Press", "Proof"}));
        QVERIFY(list.stavroPrinters().value("Proof").isPostscript);
        // Once the list has printers it is kept, so all the questions above cost one finder.
        QCOMPARE(fake.finders, 1);
    }

    void stavroDriverPattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        // A match needs the model, with any number of blanks or none before the 4460, and PS
        // somewhere after it. Upper and lower case do not matter, and other text may surround it.
        QTest::newRow("blank") << "Stavro 4460 PS" << true;
        QTest::newRow("no blank") << "Stavro4460PS" << true;
        QTest::newRow("many blanks and text") << "Stavro   4460 Series PS3" << true;
        QTest::newRow("lower case") << "stavro 4460 ps" << true;
        QTest::newRow("mixed case inside") << "Driver: sTaVrO 4460 Pro Ps (v2)" << true;
        QTest::newRow("no PS") << "Stavro 4460 Series" << false;
        QTest::newRow("PS before the model") << "Stavro PS 4460" << false;
        QTest::newRow("other model") << "Stavro 4470 PS" << false;
    }
    void stavroDriverPattern()
    {
        QFETCH(QString, text);
        QTEST(PrinterListUtil::isStavroPostscriptDriver(text), "matches");
    }

    void singleQuestionsAskTheEngineEveryTime()
    {
        fake.printers = {{"A", "drvA", false, true}};
        PrinterListUtil list(fakeFunctions());
        QCOMPARE(list.printerNames(), QStringList{"A"});
        // Added after the list was cached. The single questions and the count see it because they
        // go to the engine, while printerNames still gives only A.
        fake.printers.append({"New", "drv", true, true});
        QVERIFY(list.isCMYKPrinter("New"));
        QVERIFY(list.isPostscriptPrinter("New"));
        QVERIFY(!list.isCMYKPrinter("A"));
        QVERIFY(!list.isPostscriptPrinter("Missing"));
        QCOMPARE(list.numberOfPrinters(), 2);
        QCOMPARE(list.printerNames(), QStringList{"A"});
        // The fake goes on returning 2 printers, so -1 shows that the status is checked before the
        // count is used.
        fake.countStatus = 5;
        QCOMPARE(list.numberOfPrinters(), -1);
    }

    void failedCmykQuestionAnswersFalse()
    {
        FakeFinder::Printer failing{"Wide", "drv", true, false};
        // The fake answers true along with status 4. A failed question must give false, both when
        // asked alone and when the list is built.
        failing.cmykStatus = 4;
        fake.printers = {failing};
        PrinterListUtil list(fakeFunctions());
        QVERIFY(!list.isCMYKPrinter("Wide"));
        QCOMPARE(list.printerList().first().isCMYK, false);
        QVERIFY(mainLogText().contains("Failed to query printer Wide for CMYK. Error Code: 4"));
    }

    void hostNameOrAddress()
    {
        PrinterListUtil list(fakeFunctions());
        KZRStatus status = 0;
        QuvPrinterFinderRef finder = fakeCreate(&status);
        QuvUniStringRef name = toUniString(QString("Proof"));
        // The flag chooses between the host name (false) and the IP address (true). Both reach
        // fakeHost, so the wording of the log is what tells them apart. A failure gives an empty
        // string.
        QCOMPARE(list.hostNameOrIPAddress(false, finder, name), QString());
        QVERIFY(mainLogText().contains("Failed to get host name / ip address for Proof). Error Code: 3"));
        fake.hostName = "10.0.0.7";
        QCOMPARE(list.hostNameOrIPAddress(true, finder, name), QString("10.0.0.7"));
        QVERIFY(mainLogText().contains("Printer: Proof -> IP address: 10.0.0.7"));
        QuvUniStringRelease(name);
    }

    // The machine may or may not have printers, so the test fixes no number. It only asks that the
    // count is -1 or more, and that the names are empty exactly when the count is 0 or failed.
    void realEngineWithoutFinder()
    {
        // The engine's own finder: no answer is an empty list, never a failure.
        PrinterListUtil* shared = PrinterListUtil::getInstance();
        QCOMPARE(PrinterListUtil::getInstance(), shared);
        QVERIFY(shared->numberOfPrinters() >= -1);
        QCOMPARE(shared->printerNames().isEmpty(), shared->numberOfPrinters() <= 0);
    }
};

PALIMOR_TEST_GUILESS_MAIN(PrinterRecordsTest)
#include "tst_PrinterRecords.moc"
