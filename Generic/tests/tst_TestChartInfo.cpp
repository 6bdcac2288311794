/*
 * Checks the test chart object: defaults, unit conversion, page layout, patch categories, signals,
 * copying, the text attribute map and spot colours with their correction patches. Most tests fill
 * a fresh chart through its setters and read back counts, indices or signal arguments. The map
 * tests write a chart out as text and read it into another, where the workflow step decides which
 * entries are taken. Settings are emptied once, before the first test, so the extra inks begin
 * with their built-in values.
 */
#include "AppLayout.h"
#include "CmykColorValue.h"
#include "Customization.h"
#include "LogText.h"
#include "ProfilesDirectory.h"
#include "LabColorValue.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"

#include <QSettings>
#include <QSignalSpy>

using PalimorTest::mainLogText;

using Quvx::Patch;
using Quvx::PatchList_t;

namespace {

PatchList_t numbered(int count)
{
    PatchList_t list;
    for (int i = 0; i < count; ++i) {
        Patch patch;
        patch.index = i;
        list.append(patch);
    }
    return list;
}

// Pages of 4 rows and 5 columns holding the patches, for the device.
void fourByFive(TestChartInfo& chart, int patches, int device)
{
    // One page holds 4 x 5 = 20 patches, so 90 patches need five pages, with 10 left for the last.
    chart.setNumberOfRows(4);
    chart.setNumberOfColumns(5);
    chart.setMeasurementDevice(device);
    chart.setCorePatches(numbered(patches));
}

// Adds one reading under the given condition and keeps no pointer to the colour it allocates. The
// condition matters to the tests, not the Lab value.
void measure(Patch& patch, eIlluminationMode condition)
{
    patch.addMeasuredColor(condition, new Quvx::LabColorValue(50.0, 0.0, 0.0));
}

// Indices start at 100 to keep spots apart from numbered core patches, and the first ink rises by
// 10 per patch so that no two colours are equal.
PatchList_t cmykSpots(int count)
{
    PatchList_t list;
    for (int i = 0; i < count; ++i) {
        Patch patch;
        patch.index = 100 + i;
        patch.addTargetColor(Quvx::CmykColorValue(QVector<double>{10.0 * i, 60, 20, 5}));
        list.append(patch);
    }
    return list;
}

const eWorkflowType kProfile = static_cast<eWorkflowType>(6);
const eWorkflowStep kPatchSet = eWorkflowStep::PatchSet;
const eWorkflowStep kTestChart = eWorkflowStep::TestChart;
const eWorkflowStep kMeasurement = eWorkflowStep::Measurement;

}

// Qt Test runs the private slots one by one on the same object, but each test builds its own
// charts. What they can share is outside the class: the settings store, the log and the
// application directory override.
class TestChartInfoTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other slots. Ink defaults left in the store would
    // otherwise break the check that slot 1 is Orange.
    void initTestCase()
    {
        const Customization* edition = Customization::getInstance();
        QSettings(edition->organizationName(), edition->applicationName()).clear();
    }

    void newChartHasTheDefaults()
    {
        TestChartInfo chart;
        QVERIFY(chart.title().isEmpty());
        QCOMPARE(chart.paperFormat(), 16);
        QCOMPARE(chart.paperOrientation(), 1);
        QCOMPARE(chart.dimensionUnit(), 2);
        QCOMPARE(chart.inkLimit(), 300);
        QCOMPARE(chart.printMarginLeft(), 5.0);
        QCOMPARE(chart.pageWidth(), 50.0);
        QCOMPARE(chart.numberOfLinearSteps(), 28);
        QCOMPARE(chart.measurementMode, 2);
        QCOMPARE(chart.measurementDevice(), 1);
        QCOMPARE(chart.colorSpace, -1);
        // Here -1 stands for nothing selected, as it does for the colour space above.
        QCOMPARE(chart.selectedMeasurementCondition(), -1);
        QCOMPARE(chart.patchCount(), 0);
        // A chart without patches still counts as one page.
        QCOMPARE(chart.pageCount(), 1);
        QCOMPARE(chart.plusNColor(1).name(), QStringLiteral("Orange"));
    }

    // The setter raises low limits to 120, but the copy constructor raises them to 200. A limit of
    // 150 therefore passes the setter and changes on copying, while 250 survives both.
    void inkLimitFloorsDifferForSetterAndCopy()
    {
        TestChartInfo chart;
        QSignalSpy spy(&chart, &TestChartInfo::sgInkLimitUpdated);
        chart.setInkLimit(100);
        QCOMPARE(chart.inkLimit(), 120);
        QCOMPARE(spy.count(), 1);
        // The signal carries the limit after it was raised, not the 100 that was passed in.
        QCOMPARE(spy.first().first().toInt(), 120);

        for (auto pair : {qMakePair(150, 200), qMakePair(250, 250)}) {
            chart.setInkLimit(pair.first);
            TestChartInfo copy(chart);
            QCOMPARE(copy.inkLimit(), pair.second);
        }
    }

    void lengthsFollowTheUnit()
    {
        TestChartInfo chart;
        chart.setDimensionUnit(0);
        chart.setPrintMarginTop(1.0);
        QCOMPARE(chart.printMarginTop(), 1.0);
        // Unit 0 is inches, so a margin of 1.0 is 2.54 cm. After the switch to unit 2,
        // millimetres, the same margin reads 25.4.
        QCOMPARE(chart.printMarginTopCm(), 2.54);
        chart.setPatchWidthValue(0.5);
        // The patch width is set in the current unit but read back in millimetres: 0.5 in gives
        // 12.7, even while the chart is set to inches.
        QCOMPARE(chart.patchWidthValue(), 12.7);
        chart.setDimensionUnit(2);
        QCOMPARE(chart.printMarginTop(), 25.4);
        chart.setPageWidthCm(21.0);
        QCOMPARE(chart.pageWidth(), 210.0);
    }

    void pageLayout_data()
    {
        QTest::addColumn<int>("patches");
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("rowsOnLast");
        QTest::addColumn<int>("columnsOnLast");
        QTest::newRow("hand-held full") << 100 << 0 << 5 << 4 << 5;
        // The last page gets 90 - 80 = 10 patches. A hand-held device fills it row by row, so 10 /
        // 5 gives two rows of five.
        QTest::newRow("hand-held partial") << 90 << 0 << 5 << 2 << 5;
        // This device fills the last page column by column: ten patches in columns of four need
        // three columns, and the row count stays 4.
        QTest::newRow("table compatibility") << 90 << 4 << 5 << 4 << 3;
        QTest::newRow("chart reader") << 90 << 5 << 5 << 4 << 5;
        // For this device the row count of the last page is reported as -1, while the columns keep
        // the grid value.
        QTest::newRow("colorimeter") << 90 << 9 << 5 << -1 << 5;
    }

    void pageLayout()
    {
        QFETCH(int, patches);
        QFETCH(int, device);
        TestChartInfo chart;
        fourByFive(chart, patches, device);
        QTEST(chart.pageCount(), "pages");
        QTEST(chart.rowsOnPage(5), "rowsOnLast");
        QTEST(chart.columnsOnPage(5), "columnsOnLast");
        // The page before the last is full, so it has all five columns for every device in the
        // table.
        QCOMPARE(chart.columnsOnPage(4), 5);
    }

    // A table chart: a page holds the columns its lines reach in the list,
    // the others are not on the sheet (4 rows of 5 columns a page).
    void tableColumnsOnEachPage_data()
    {
        QTest::addColumn<int>("patches");
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("columns");
        QTest::newRow("full page") << 20 << 2 << 1 << 5;
        QTest::newRow("last column partial") << 17 << 3 << 1 << 5;
        QTest::newRow("one column dropped") << 16 << 2 << 1 << 4;
        QTest::newRow("two columns dropped") << 12 << 3 << 1 << 3;
        // Table lines run on across the pages: two pages give 8 lines, and 24 patches fill three
        // columns of 8, so both pages lose two columns.
        QTest::newRow("two pages, first") << 24 << 2 << 1 << 3;
        QTest::newRow("two pages, second") << 24 << 2 << 2 << 3;
        QTest::newRow("two full pages") << 40 << 3 << 2 << 5;
        QTest::newRow("three pages, first") << 44 << 3 << 1 << 4;
        QTest::newRow("three pages, last column off the last page") << 44 << 3 << 3 << 3;
        // The chart reader keeps the full grid, although 12 patches would fit into three columns.
        QTest::newRow("chart reader") << 12 << 5 << 1 << 5;
    }
    void tableColumnsOnEachPage()
    {
        QFETCH(int, patches);
        QFETCH(int, device);
        QFETCH(int, page);
        TestChartInfo chart;
        fourByFive(chart, patches, device);
        QTEST(chart.columnsOnPage(page), "columns");
    }

    void storedRowsPerPageComeFirst()
    {
        TestChartInfo chart;
        chart.setNumberOfRows(4);
        chart.setNumberOfColumns(5);
        chart.setMeasurementDevice(2);
        // Stored rows win over the grid for pages 1 and 2. Page 3 gets the grid's 4 rows, not the
        // last stored entry of 8.
        chart.rowsPerPage() = {10, 12, 8};
        QCOMPARE(chart.rowsOnPage(1), 10);
        QCOMPARE(chart.rowsOnPage(2), 12);
        QCOMPARE(chart.rowsOnPage(3), 4);
    }

    void deviceChangesAnnounceTheGreyChart()
    {
        TestChartInfo chart;
        QSignalSpy spy(&chart, &TestChartInfo::sgGrayChartTypeUpdated);
        chart.setMeasurementDevice(3);
        chart.setMeasurementDevice(3);
        chart.setMeasurementDevice(2);
        // Setting the same device again still emits, so three calls give three signals. Device 3
        // announces the second generation chart and device 2 the standard one.
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.at(0).first().value<OBCGrayChartType>(), OBCGrayChartSecondGeneration);
        QCOMPARE(spy.at(2).first().value<OBCGrayChartType>(), OBCGrayChartStandard);
    }

    void onlySetPatchesAnnouncesTheChart()
    {
        TestChartInfo chart;
        QSignalSpy spy(&chart, &TestChartInfo::sgTestChartUpdated);
        chart.setPatches(numbered(3), "Core");
        QCOMPARE(spy.count(), 1);
        chart.setImagePatches(numbered(2));
        chart.insertPatch(0, Patch(), "Core");
        chart.clearPatches();
        chart.reset();
        // The count is cumulative: it is still 1 after the image setter, insert, clear and reset,
        // so listeners hear of none of these through this signal.
        QCOMPARE(spy.count(), 1);
    }

    void categoriesAndFlatList()
    {
        TestChartInfo chart;
        chart.setPatches(numbered(3), "Core");
        chart.setImagePatches(numbered(2));
        QCOMPARE(chart.patchCount(), 5);
        QCOMPARE(chart.corePatchCount(), 3);
        chart.insertPatch(0, Patch(), "Core");
        // An insert changes the category but not the flat list: 4 core patches against a flat
        // count of 5, until the rebuild gives 4 + 2 = 6.
        QCOMPARE(chart.patchCount(), 5);
        QCOMPARE(chart.corePatchCount(), 4);
        chart.rebuildPatchList();
        QCOMPARE(chart.patchCount(), 6);
        // Editing the flat list leaves the categories alone.
        chart.patchesRef()[1].index = 42;
        // The blank patch inserted in front moved the original index 0 to position 1, and the 42
        // written to the flat list does not reach it.
        QCOMPARE(chart.corePatchesRef()[1].index, 0);
    }

    void measurementConditionIsReselected()
    {
        TestChartInfo chart;
        PatchList_t patches = numbered(2);
        for (Patch& patch : patches) {
            measure(patch, ILLUMINATION_M1);
            measure(patch, ILLUMINATION_M2);
        }
        // Condition 0 has no readings in these patches, so setting them moves the selection to 1.
        // Condition 2 is measured and therefore kept the second time.
        chart.setSelectedMeasurementCondition(0);
        chart.setCorePatches(patches);
        QCOMPARE(chart.selectedMeasurementCondition(), 1);
        chart.setSelectedMeasurementCondition(2);
        chart.setCorePatches(patches);
        QCOMPARE(chart.selectedMeasurementCondition(), 2);
        QVERIFY(chart.hasMeasurements());
        QVERIFY(!chart.hasM0Measurements());
        QVERIFY(chart.hasMeasurementsForCondition(ILLUMINATION_M2));

        chart.clearMeasurements();
        QVERIFY(!chart.hasAnyMeasurement());
        // With all readings gone no condition can stay selected, so the selection returns to -1.
        QCOMPARE(chart.selectedMeasurementCondition(), -1);
    }

    void calibrationStandardsByWorkflow()
    {
        TestChartInfo chart;
        // The workflow decides which field is written: 13 sets the measurement calibration and
        // leaves the target at -1, while the profile workflow sets the target.
        chart.setMeasurementCalibration(static_cast<eDeviceCalibrationStandard>(2), static_cast<eWorkflowType>(13));
        QCOMPARE(int(chart.measurementCalibration), 2);
        QCOMPARE(int(chart.targetCalibration), -1);
        chart.setMeasurementCalibration(static_cast<eDeviceCalibrationStandard>(1), kProfile);
        QCOMPARE(int(chart.targetCalibration), 1);
    }

    void copiesAreIndependent()
    {
        TestChartInfo chart;
        chart.setTitle("Chart A");
        chart.colorSpace = 3;
        chart.setPatches(numbered(4), "Core");
        TestChartInfo copy;
        copy = chart;
        QCOMPARE(copy.title(), QStringLiteral("Chart A"));
        QCOMPARE(copy.colorSpace, 3);
        QCOMPARE(copy.patchCount(), 4);
        // Each chart needs an ink set of its own; a shared pointer would let one chart change the
        // inks of the other.
        QVERIFY(copy.plusNColorInfo() != chart.plusNColorInfo());
        copy.corePatchesRef().clear();
        QCOMPARE(chart.corePatchCount(), 4);

        // A lent ink set stays its owner's.
        PlusNColorInfo shared;
        {
            TestChartInfo borrower;
            // Passing false lends the ink set. It lives on the stack here, so the borrower must
            // not delete it when its scope ends.
            borrower.setPlusNColorInfo(&shared, false);
            // A null pointer is ignored. The ownership flag of true passed with it must not take
            // effect either, or the borrower would delete the lent set.
            borrower.setPlusNColorInfo(nullptr, true);
            QCOMPARE(borrower.plusNColorInfo(), &shared);
        }
        QCOMPARE(shared.color(1).channel(), 1);
    }

    void resetKeepsSpotSources()
    {
        TestChartInfo chart;
        chart.spotColorSources().setPatches("Spot", numbered(2));
        chart.setPatches(numbered(2), "Spot");
        // Reset empties the patch categories but keeps the spot sources, from which the spot
        // category can be built again.
        chart.reset();
        QCOMPARE(chart.spotPatchCount(), 0);
        QCOMPARE(chart.spotColorSources().patchCount("Spot"), 2);
    }

    void attributeMapRoundTrip()
    {
        TestChartInfo chart;
        chart.setTitle(QStringLiteral("Prüfkarte"));
        chart.colorSpace = 1;
        chart.setInkLimit(280);
        chart.setPaperFormat(2);
        chart.setMeasurementDevice(5);
        chart.measurementMode = 4;
        chart.setPrintMarginTop(7.25);
        // Four decimals have to survive the conversion to text and back.
        chart.setPatchWidthPercent(33.3333);
        chart.setNumberOfRows(12);
        chart.setBarCodeEnabled(true);
        chart.printerType = 3;
        chart.paperType = 14;
        chart.printerName = "Press 1";
        // Changing the correction choice reselects the condition: set it first.
        chart.setColorCorrectionPatchCount(2);
        chart.setSelectedMeasurementCondition(2);
        chart.setTestChartType(9);

        const QMap<QString, QString> map = chart.toAttributeMap();
        // Codes are written as readable names, so reading depends on finding the same name again:
        // 1 becomes CMYK and condition 2 its full label.
        QCOMPARE(map.value("ColorSpace"), QStringLiteral("CMYK"));
        QCOMPARE(map.value("BarCodeEnabled"), QStringLiteral("True"));
        QCOMPARE(map.value("PrintMarginTop"), QStringLiteral("7.25"));
        QCOMPARE(map.value("PatchSizeWidthPercent"), QStringLiteral("33.3333"));
        QCOMPARE(map.value("SelectedMeasurementCondition"), QStringLiteral("UV excluded [M2]"));

        TestChartInfo read;
        read.fromAttributeMap(map, kProfile, kMeasurement);
        QCOMPARE(read.title(), chart.title());
        QCOMPARE(read.colorSpace, 1);
        QCOMPARE(read.inkLimit(), 280);
        QCOMPARE(read.paperFormat(), 2);
        QCOMPARE(read.measurementDevice(), 5);
        QCOMPARE(read.measurementMode, 4);
        QCOMPARE(read.printMarginTop(), 7.25);
        QCOMPARE(read.patchWidthPercent(), 33.3333);
        QCOMPARE(read.numberOfRows(), 12);
        QVERIFY(read.barCodeEnabled());
        QCOMPARE(read.printerType, 3);
        QCOMPARE(read.paperType, 14);
        QCOMPARE(read.printerName, QStringLiteral("Press 1"));
        QCOMPARE(read.selectedMeasurementCondition(), 2);
        QCOMPARE(read.testChartType(), 9);
        QCOMPARE(read.colorCorrectionPatchCount(), 2);
        // Writing the second chart out again compares every entry at once, including those without
        // a check of their own above.
        QCOMPARE(read.toAttributeMap(), map);
    }

    void defaultsSurviveTheMapExceptUnnamedCodes()
    {
        TestChartInfo chart;
        TestChartInfo read;
        // Starting from 5 proves that the 0 below comes from the map and is not left over.
        read.setTestChartType(5);
        read.fromAttributeMap(chart.toAttributeMap(), kProfile, kMeasurement);
        QCOMPARE(read.testChartType(), 0); // -1 is written as an empty name
        chart.setTestChartType(0);
        QMap<QString, QString> written = chart.toAttributeMap();
        written.remove("TestChartType");
        QCOMPARE(read.toAttributeMap().value("MeasurementDevice"), written.value("MeasurementDevice"));
        // The chart type is the one entry that changes on the way, so the reader's own value is
        // put in before the maps are compared.
        written.insert("TestChartType", read.toAttributeMap().value("TestChartType"));
        QCOMPARE(read.toAttributeMap(), written);

        chart.setMeasurementDevice(10);
        // Device code 10 has no name and is written as empty text.
        QCOMPARE(chart.toAttributeMap().value("MeasurementDevice"), QString());
    }

    void readingIsChosenByStep()
    {
        QMap<QString, QString> map{{"PaperFormat", "Paper Size A4  210 x 297 mm"},
                                   {"MeasurementDevice", "Gantrel"},
                                   {"InkLimit", "100"},
                                   {"LockWriteProtection", "True"}};
        TestChartInfo chart;
        chart.setWriteProtected(true);
        QSignalSpy grey(&chart, &TestChartInfo::sgGrayChartTypeUpdated);
        QSignalSpy ink(&chart, &TestChartInfo::sgInkLimitUpdated);
        chart.fromAttributeMap(map, kProfile, kPatchSet);
        // At the patch set step paper format and device keep their old values, although the map
        // names others.
        QCOMPARE(chart.paperFormat(), 16);
        QCOMPARE(chart.measurementDevice(), 1);
        QCOMPARE(grey.count(), 0);
        // The ink limit is read at this step and raised from 100 to 120 as in the setter, but
        // without the signal.
        QCOMPARE(chart.inkLimit(), 120);
        QCOMPARE(ink.count(), 0);
        QVERIFY(chart.lockWriteProtection());
        QVERIFY(!chart.writeProtected());

        chart.fromAttributeMap(map, kProfile, static_cast<eWorkflowStep>(5));
        // At step 5 the lock is switched off, even though the map still says True.
        QVERIFY(!chart.lockWriteProtection());

        map["LockWriteProtection"] = "true";
        chart.fromAttributeMap(map, kProfile, kTestChart);
        QCOMPARE(chart.paperFormat(), 2);
        QCOMPARE(chart.measurementDevice(), 2);
        // At the test chart step the device is taken over and announced once, and the paper name
        // gives format 2.
        QCOMPARE(grey.count(), 1);
        QVERIFY(!chart.lockWriteProtection());
    }

    void measurementModeRules_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("scanningKey");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::newRow("name") << 7 << false << "Dual Spot" << 4;
        // At step 7 a name that is not known gives mode 1 instead of keeping the old mode.
        QTest::newRow("no name") << 7 << false << "Zigzag" << 1;
        QTest::newRow("strip") << 8 << true << "Strip reading" << 1;
        QTest::newRow("spot any case") << 8 << true << "one spot" << 3;
        // With the scanning key present, strip text gives 1 and text containing spot in any case
        // gives 3. Other text leaves the mode alone, here the 4 set beforehand.
        QTest::newRow("scan stays") << 8 << true << "Dual Scan" << 4;
        QTest::newRow("step 8 by name") << 8 << false << "Single Spot" << 3;
    }

    void measurementModeRules()
    {
        QFETCH(int, step);
        QFETCH(bool, scanningKey);
        QFETCH(QString, text);
        QMap<QString, QString> map{{"MeasurementMode", text}};
        if (scanningKey)
            map.insert("MeasurementScanningMode", QString());
        TestChartInfo chart;
        // Mode 4 is set first so that a kept mode can be told from the fallback of 1.
        chart.measurementMode = 4;
        chart.fromAttributeMap(map, kProfile, static_cast<eWorkflowStep>(step));
        QTEST(chart.measurementMode, "mode");
    }

    void namedValuesWithFallbacks()
    {
        TestChartInfo chart;
        // Each call reads a map with a single entry into the same chart, so the checks look at one
        // field at a time.
        const auto read = [&chart](const QString& key, const QString& value) {
            chart.fromAttributeMap({{key, value}}, kProfile, kMeasurement);
        };
        // The bracketed code alone is enough to recognise the condition; text without one clears
        // the selection to -1.
        read("SelectedMeasurementCondition", "[M1]");
        QCOMPARE(chart.selectedMeasurementCondition(), 1);
        read("SelectedMeasurementCondition", "Custom");
        QCOMPARE(chart.selectedMeasurementCondition(), -1);
        read("ColorSpace", "Please select...");
        QCOMPARE(chart.colorSpace, -1);
        read("ColorSpace", "Lab");
        QCOMPARE(chart.colorSpace, 0);
        // The title ends at the first null character, so whatever follows it is dropped.
        read("TitleString", QStringLiteral("Title") + QChar(0) + QStringLiteral("junk"));
        QCOMPARE(chart.title(), QStringLiteral("Title"));
        read("PageWidth", "wide");
        // Text that is not a number reads as 0 and replaces the previous width.
        QCOMPARE(chart.pageWidth(), 0.0);
        read("MeasurementDevice", "Vexa 2nd Generation");
        QCOMPARE(chart.measurementDevice(), 1);

        chart.setSelectedMeasurementCondition(4);
        // Condition 4 can be selected but has no label, so it is written as empty text.
        QCOMPARE(chart.toAttributeMap().value("SelectedMeasurementCondition"), QString());

        // Paper names follow the unit read just before them.
        chart.fromAttributeMap({{"DimensionUnit", "in"}, {"PaperFormat", "Paper Size A3  11.7 x 16.5 in"}},
                               kProfile, kTestChart);
        QCOMPARE(chart.dimensionUnit(), 0);
        // The inch name can be found because the unit was switched to inches first; the metric
        // table uses other texts.
        QCOMPARE(chart.paperFormat(), 3);
    }

    void storedCountsCutTheFollowingPatches()
    {
        TestChartInfo chart;
        chart.fromAttributeMap({{"numberCorePatches", "40"}, {"numberImagePatches", "0"}, {"numberSpotPatches", "10"}},
                               kProfile, kMeasurement);
        // The name All treats the list as flat and cuts it by the counts just read: 40 core, 0
        // image and 10 spot patches. The counts must therefore be read before the patches are set.
        chart.setPatches(numbered(50), "All");
        QCOMPARE(chart.corePatchCount(), 40);
        QCOMPARE(chart.spotPatchCount(), 10);
        QCOMPARE(chart.toAttributeMap().value("numberSpotPatches"), QStringLiteral("10"));
    }

    void extraInksTravelInTheMap()
    {
        TestChartInfo chart;
        PlusNColor ink(3, "Violet", 40, 50, -60);
        ink.inkCurve = 1;
        chart.setPlusNColor(3, ink);
        const QMap<QString, QString> map = chart.toAttributeMap();
        QCOMPARE(map.value("PLUS_3_COLOR"), QStringLiteral("Violet|40|50|-60|1|1|50|50|3"));
        TestChartInfo read;
        read.resetPlusNColor(3);
        read.fromAttributeMap(map, kProfile, kPatchSet);
        QCOMPARE(read.plusNColor(3).name(), QStringLiteral("Violet"));
        // Curve 1 differs from the built-in 2, so this value shows that the ink text was read,
        // even at the patch set step.
        QCOMPARE(read.plusNColor(3).inkCurve, 1);
    }

    void spotSourcesBecomeTheSpotCategory()
    {
        TestChartInfo chart;
        chart.setCorePatches(numbered(4));
        chart.setSpotColors(cmykSpots(3));
        QCOMPARE(chart.spotPatchCount(), 3);
        QCOMPARE(chart.patchCount(), 7);
        // Spots follow the core patches in the flat list, so the last of the seven is the third
        // spot, 100 + 2.
        QCOMPARE(chart.patchesRef().last().index, 102);

        // Without a profile no correction patches come: the category stays as it was.
        chart.setColorCorrectionPatchCount(2);
        QCOMPARE(chart.spotPatchCount(), 3);
        QCOMPARE(chart.colorCorrectionPatchCount(), 2);

        chart.reset();
        QCOMPARE(chart.spotPatchCount(), 0);
        // Reset empties the spot category but not its sources. Setting the correction count to 0
        // then fills the category from them again.
        QCOMPARE(chart.spotColorsRef().size(), 3);
        chart.setColorCorrectionPatchCount(0);
        QCOMPARE(chart.spotPatchCount(), 3);

        chart.clearSpotColors();
        QCOMPARE(chart.spotPatchCount(), 0);
        QVERIFY(chart.spotColorsRef().isEmpty());
        // The core patches were already gone after the reset, so clearing the spots leaves the
        // chart empty.
        QCOMPARE(chart.patchCount(), 0);
    }

    void failedFirstCorrectionIsLogged()
    {
        TestChartInfo chart;
        // Here the correction count is set before there are any spots. With no earlier spot
        // category to keep, the failure leaves it empty and writes a log line.
        chart.setColorCorrectionPatchCount(2);
        chart.setSpotColors(cmykSpots(2));
        QCOMPARE(chart.spotPatchCount(), 0);
        QVERIFY(mainLogText().contains(QStringLiteral("Spot color correction patch generation failed.")));
    }

    void correctionPatchesSurroundTheSpots()
    {
        // The override has to be in place before the profile path is asked for, so that the path
        // is looked up in the staged directory.
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
        const QString cmyk = ProfilesDirectory::getInstance()->cmykProfilePath();
        if (!QFile::exists(cmyk))
            QSKIP("the built-in profiles are not staged");
        TestChartInfo chart;
        chart.setOptimizeProfile(cmyk);
        chart.setSpotColors(cmykSpots(3));
        chart.setColorCorrectionPatchCount(1);
        // A correction count of 1 turns 3 spots into 15 patches, five for each spot, while the
        // source list keeps its 3.
        QCOMPARE(chart.spotPatchCount(), 15);
        QCOMPARE(chart.spotColorsRef().size(), 3);
        QCOMPARE(chart.patchCount(), 15);
        // A count of -1 drops the added patches and brings the plain spots back from the sources.
        chart.setColorCorrectionPatchCount(-1);
        QCOMPARE(chart.spotPatchCount(), 3);
    }
};

PALIMOR_TEST_MAIN(TestChartInfoTest)
#include "tst_TestChartInfo.moc"
