// The measurement model: where each patch sits for the measuring device
// (against the page manifests the chart generator writes), the chart
// reader's geometry, finishing a measurement, the brightener test, the
// printer and paper lists, averaging files and finding a chart by its bar
// code.
#include <AppLayout.h>
#include <CGATSLathmark5SpectralFile.h>
#include <CGATSOptionsInfo.h>
#include <CGATSWriting.h>
#include <CmykColorValue.h>
#include <ColorToolsLogger.h>
#include <IccFixtures.h>
#include <LabColorValue.h>
#include <LogStreamCapture.h>
#include <LogText.h>
#include <MeasuredColorValue.h>
#include <MeasurementModel.h>
#include <RgbColorValue.h>
#include <SpectralColorValue.h>
#include <TestChartInfo.h>
#include <TestChartWrapper.h>
#include <TestEnvironment.h>
#include <WorkflowModel.h>
#include <WorkflowSettings.h>
#include <WorkspaceUtilities.h>
#include <XYZColorValue.h>

#include "CmykChartFixture.h"
#include "../../Common/CxfFile/tests/MeasurementDocumentFixtures.h"
#include "ModalAnswer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Where a patch is printed. Pages count from 1, rows and columns from 0, so the first patch of a
// chart is (1, 0, 0).
struct Place
{
    int page;
    int row;
    int column;
    bool operator==(const Place& other) const
    {
        return page == other.page && row == other.row && column == other.column;
    }
};

// QCOMPARE finds this overload through the argument's namespace and prints both places when they
// differ. Qt Test frees the text with delete[], so it has to come from qstrdup.
char* toString(const Place& place)
{
    return qstrdup(QStringLiteral("(%1, %2, %3)").arg(place.page).arg(place.row).arg(place.column).toLatin1().constData());
}

Place placeOf(const Quvx::Patch& patch)
{
    return {patch.location.page, patch.location.row, patch.location.column};
}

// Sets up a CMYK chart (colour space 1) with the given layout numbers. Zeros for pages, rows and
// columns leave the layout to be worked out later, as the manifest test does.
void fillChart(TestChartInfo& chart, int device, int patches, int pages, int rows, int columns)
{
    chart.colorSpace = 1;
    chart.setCorePatches(CmykChartFixture::distinctTargets(patches));
    chart.setMeasurementDevice(device);
    chart.setNumberOfPages(pages);
    chart.setNumberOfRows(rows);
    chart.setNumberOfColumns(columns);
}

// Every patch place of the manifests in the folder, by list index.
QMap<int, Place> manifestPlaces(const QString& folder)
{
    // Keyed by list index, so an index printed twice overwrites its earlier place and the map ends
    // up smaller than the patch count. The caller's size check catches that as well as a lost
    // patch.
    QMap<int, Place> places;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files);
    for (const QString& name : files) {
        QFile file(folder + QLatin1Char('/') + name);
        // Files that cannot be opened are skipped, and one that is not valid JSON yields no pages;
        // both show up as missing places.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject manifest = QJsonDocument::fromJson(file.readAll()).object();
        for (const QJsonValue& page : manifest.value(QStringLiteral("pages")).toArray()) {
            for (const QJsonValue& value : page.toObject().value(QStringLiteral("patches")).toArray()) {
                const QJsonObject patch = value.toObject();
                places.insert(patch.value(QStringLiteral("index")).toInt(),
                              {patch.value(QStringLiteral("page")).toInt(), patch.value(QStringLiteral("row")).toInt(),
                               patch.value(QStringLiteral("column")).toInt()});
            }
        }
    }
    return places;
}

void addLab(Quvx::Patch& patch, eIlluminationMode condition, double L, double a, double b)
{
    patch.addMeasuredColor(condition, new Quvx::LabColorValue(L, a, b));
}

// An RGB chart: the paper white (the largest sum) in the middle.
void fillRgbWithWhite(TestChartInfo& chart, double whiteShiftB)
{
    // The target sums are 60, 765 and 384, so the white is the patch at index 1. The other two
    // differ by 5 in b* between M0 and M2, far above the threshold: choosing the wrong patch as
    // white would report a brightener.
    Quvx::PatchList_t patches;
    const QList<QVector<double>> rgb{{10, 20, 30}, {255, 255, 255}, {128, 128, 128}};
    for (const QVector<double>& values : rgb) {
        Quvx::Patch patch;
        patch.addTargetColor(new Quvx::RgbColorValue(values));
        addLab(patch, ILLUMINATION_M0, 50, 0, 0);
        addLab(patch, ILLUMINATION_M2, 50, 0, 5);
        patches.append(patch);
    }
    Quvx::Patch& white = patches[1];
    // Starting from an empty patch drops the grey readings the loop gave it.
    white = Quvx::Patch();
    white.addTargetColor(new Quvx::RgbColorValue(QVector<double>{255, 255, 255}));
    // M0 and M2 differ in b* alone, so their distance in L*a*b* equals the shift: with 1.01 the
    // values are -3.01 and -2.
    addLab(white, ILLUMINATION_M0, 95, 0, -2.0 - whiteShiftB);
    addLab(white, ILLUMINATION_M2, 95, 0, -2.0);
    chart.colorSpace = 0;
    chart.setCorePatches(patches);
}

// An empty vector means that the patch lacks the condition or holds no value in that colour space.
// Tests use this to check for absence, so comparing two results needs a size check beside it.
QVector<double> valueOf(const Quvx::Patch& patch, eIlluminationMode condition, QuvColorSpace space)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    if (!patch.measuredColor(condition, measured) || !measured->color().colorValue(space, value))
        return {};
    return value->coordinates();
}

// A null path signals that the file could not be opened. Leaving the function closes the file, so
// the content can be read at once.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return path;
}

}

class tst_MeasurementModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSignalSpy can record an argument of this type only if it is registered with Qt's
        // meta-object system; the name must match the spelling in the signal.
        qRegisterMetaType<eDeviceCalibrationStandard>("eDeviceCalibrationStandard");
        // The staged tree holds the built-in profiles the patch colours go through.
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
    }

    void init()
    {
        // The workflow type is static state that outlives a test, and several tests switch it to
        // printer QA. Setting it here keeps the result independent of the order in which they run.
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
    }

    // Rows cover devices 0 to 6 and 10 with the measuring mode each is tried in. Paper 12 is A6
    // and paper 3 is A4, as the row names tell.
    void numberingMeetsTheEngineManifests_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("patches");
        QTest::newRow("hand-held, A6") << 0 << 2 << 12 << 150;
        QTest::newRow("hand-held, A4") << 0 << 2 << 3 << 150;
        QTest::newRow("hand-held 2, A6") << 1 << 2 << 12 << 200;
        QTest::newRow("table, A6") << 2 << 1 << 12 << 300;
        QTest::newRow("table 2 dual scan, A6") << 3 << 2 << 12 << 300;
        QTest::newRow("table compatibility, A6") << 4 << 1 << 12 << 300;
        QTest::newRow("reader, A4") << 5 << 2 << 3 << 500;
        QTest::newRow("reader XL, A6") << 6 << 2 << 12 << 120;
        QTest::newRow("all-in-one") << 10 << 1 << 12 << 30;
    }

    // The model looks for patch i exactly where the generator printed it.
    void numberingMeetsTheEngineManifests()
    {
        QFETCH(int, device);
        QFETCH(int, mode);
        QFETCH(int, paper);
        QFETCH(int, patches);
        QTemporaryDir state;
        // The simulator writes its manifests below the state folder, so that is pointed at a
        // temporary one. Old files cannot mix in, and the user's own folder stays untouched.
        const QByteArray oldState = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
        qputenv("QUORVANE_DEVICE_SIMULATOR", "1");
        TestChartInfo chart;
        // The layout starts at zero, so pages, rows and columns must come from the generator and
        // not from the test.
        fillChart(chart, device, patches, 0, 0, 0);
        chart.setPaperFormat(paper);
        chart.measurementMode = mode;
        TestChartWrapper wrapper;
        MeasurementModel model(&wrapper, &chart);
        // Order matters: the generator has to match the chart's device, paper and mode before the
        // layout is taken, and the pages are then printed from that layout.
        model.recreateChartGenerator();
        model.updatePatchLayout();
        const int pages = wrapper.saveTestChart(state.path() + QStringLiteral("/page.tif"), 0);
        // The environment is put back before the first check, because a failing QCOMPARE leaves
        // the function and would carry the settings into later tests.
        qunsetenv("QUORVANE_DEVICE_SIMULATOR");
        qputenv("XDG_STATE_HOME", oldState);
        QCOMPARE(pages, chart.pageCount());
        QVERIFY(pages >= 1);

        const QMap<int, Place> printed = manifestPlaces(state.path() + QStringLiteral("/quorvane-device/manifests"));
        // Without this count a missing index would be read as (0, 0, 0) below and reported merely
        // as a wrong place.
        QCOMPARE(printed.size(), patches);
        for (int i = 0; i < patches; ++i)
            QCOMPARE(placeOf(chart.patchesRef().at(i)), printed.value(i));
    }

    // Twelve patches at five columns need three lines, as two hold just ten. Numbering then goes
    // down each column three deep: index 3 sits at row 0, column 1, and index 11 at row 2, column
    // 3. The fourth row and the fifth column stay empty.
    void handHeldLinesRunDownTheColumns()
    {
        TestChartInfo chart;
        fillChart(chart, 0, 12, 1, 4, 5);
        MeasurementModel model(&chart);
        model.updatePatchLayout();
        for (int line = 0; line < 3; ++line) {
            for (int column = 0; column < 4; ++column)
                QCOMPARE(placeOf(chart.patchesRef().at(line + 3 * column)), (Place{1, line, column}));
        }
    }

    // A page takes 10 × 4 = 40 patches, filled column by column. Index 39 is the last of page 1 at
    // row 9, column 3; index 40 opens page 2 at row 0, column 0, and the remaining ten fill that
    // first column.
    void chartReaderPagesRunDownEachColumn()
    {
        TestChartInfo chart;
        fillChart(chart, 5, 50, 2, 10, 4);
        MeasurementModel model(&chart);
        model.updatePatchLayout();
        for (int i = 0; i < 40; ++i)
            QCOMPARE(placeOf(chart.patchesRef().at(i)), (Place{1, i % 10, i / 10}));
        for (int i = 40; i < 50; ++i)
            QCOMPARE(placeOf(chart.patchesRef().at(i)), (Place{2, i - 40, 0}));
    }

    // With three rows, index 2 ends the first column, index 3 starts the second, and index 9 lands
    // at row 0, column 3. Unlike on the hand-held device, the columns use the full number of rows.
    void allInOneDeviceIsColumnMajorOnOnePage()
    {
        TestChartInfo chart;
        fillChart(chart, 10, 10, 1, 3, 4);
        MeasurementModel model(&chart);
        model.updatePatchLayout();
        for (int i = 0; i < 10; ++i)
            QCOMPARE(placeOf(chart.patchesRef().at(i)), (Place{1, i % 3, i / 3}));
    }

    // Hand-held device 0 and reader 7 keep the mode they have. Device 3 gets 2 when it is unset
    // (0) and otherwise keeps its value. Devices 2, 4, 9 and 10 are forced to 1 whatever was set
    // before.
    void measurementModeFollowsTheDevice_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("hand-held keeps") << 0 << 4 << 4;
        QTest::newRow("reader keeps") << 7 << 3 << 3;
        QTest::newRow("table 2 unset: dual scan") << 3 << 0 << 2;
        QTest::newRow("table 2 set: kept") << 3 << 1 << 1;
        QTest::newRow("table") << 2 << 2 << 1;
        QTest::newRow("table compatibility") << 4 << 0 << 1;
        QTest::newRow("device 9") << 9 << 2 << 1;
        QTest::newRow("all-in-one") << 10 << 4 << 1;
    }

    void measurementModeFollowsTheDevice()
    {
        QFETCH(int, device);
        QFETCH(int, before);
        QFETCH(int, after);
        TestChartInfo chart;
        chart.setMeasurementDevice(device);
        chart.measurementMode = before;
        MeasurementModel model(&chart);
        // The model is built before the rule is applied, and the chart's field is changed in
        // place; there is no return value to look at.
        model.updateMeasurementMode();
        QCOMPARE(chart.measurementMode, after);
    }

    void chartReaderGeometryIsComputedFromThePatchSize()
    {
        TestChartInfo chart;
        fillChart(chart, 6, 40, 1, 10, 4);
        // A patch 0.59 cm wide is refused although its height would do. Both the plain computation
        // and the general query must say so.
        chart.setPatchWidthValueCm(0.59);
        chart.setPatchHeightValueCm(1.0);
        MeasurementModel model(&chart);
        ChartReaderChartInfo info;
        QVERIFY(!model.computeChartReaderChartInfo(info));
        QVERIFY(!model.chartReaderChartInfo(info));

        chart.setPatchWidthValueCm(0.73);
        chart.setPatchHeightValueCm(0.81);
        QVERIFY(model.computeChartReaderChartInfo(info));
        // The setters take centimetres, while the values compared here are in millimetres: 0.73 cm
        // becomes 7.3. They are narrowed to float first because the geometry is stored as float.
        const float w = float(chart.patchWidthValue());
        const float h = float(chart.patchHeightValue());
        QCOMPARE(info.numberOfRows, 10);
        QCOMPARE(info.numberOfColumns, 4);
        QCOMPARE(info.patchSizeX, w);
        QCOMPARE(info.patchSizeY, h);
        // The bar is as wide as the four columns, 4 × 7.3 = 29.2 mm. The chart adds 28 mm to that
        // and the marker distance 14 mm, giving 57.2 and 43.2.
        QCOMPARE(info.barSizeX, 4.0f * w);
        QCOMPARE(info.chartSizeX, 4.0f * w + 28.0f);
        QCOMPARE(info.barSizeY, 6.0f);
        QCOMPARE(info.distancePaperEdgeToBar, 35.0f);
        // Half a patch height plus 9 mm: 4.05 + 9 = 13.05 for patches 8.1 mm high.
        QCOMPARE(info.distBarToFirstLine, 0.5f * h + 9.0f);
        QCOMPARE(info.markersDistance, 4.0f * w + 14.0f);
        QCOMPARE(info.markerPatchDistance, 10.5f);

        QMap<QString, QString> map;
        QVERIFY(model.chartReaderChartInfoToMap(map));
        QCOMPARE(map.size(), 11);
        QCOMPARE(map.value(QStringLiteral("NumberOfColumns")), QStringLiteral("4"));
        // Lengths are written with one decimal and padded to four characters, hence the leading
        // blank in " 6.0" and " 7.3". Code that reads them back has to accept it.
        QCOMPARE(map.value(QStringLiteral("BarSizeY")), QStringLiteral(" 6.0"));
        QCOMPARE(map.value(QStringLiteral("PatchSizeX")), QStringLiteral(" 7.3"));
        QCOMPARE(map.value(QStringLiteral("ChartSizeX")), QStringLiteral("57.2"));
        QCOMPARE(map.value(QStringLiteral("MarkerPatchDistance")), QStringLiteral("10.5"));
        // Our spellings only, never the generator's.
        QVERIFY(!map.contains(QStringLiteral("DistanceBarToFirstLine")));
        QVERIFY(!map.contains(QStringLiteral("MarkerDistance")));

        // 24 columns of 7 mm make 168.0, five characters long: the padding is a minimum width and
        // does not cut longer numbers.
        chart.setNumberOfColumns(24);
        chart.setPatchWidthValueCm(0.7);
        map.clear();
        QVERIFY(model.chartReaderChartInfoToMap(map));
        QCOMPARE(map.value(QStringLiteral("BarSizeX")), QStringLiteral("168.0"));
    }

    // For a hand-held device there is no reader geometry to add. The call still reports success
    // and leaves the caller's own entry as the sole one.
    void chartReaderMapIsWrittenOnlyForTheReader()
    {
        TestChartInfo chart;
        fillChart(chart, 0, 12, 1, 4, 5);
        MeasurementModel model(&chart);
        QMap<QString, QString> map{{QStringLiteral("Auftrag"), QStringLiteral("1")}};
        QVERIFY(model.chartReaderChartInfoToMap(map));
        QCOMPARE(map.size(), 1);
    }

    // Reading a map replaces the whole stored geometry: fields without a matching key become zero
    // and do not keep their old value. Keys must match exactly, so the generator's spelling
    // "MarkerDistance" and the lower-case "numberofcolumns" are both passed over.
    void readMapStartsFromZeros()
    {
        TestChartInfo chart;
        MeasurementModel model(&chart);
        ChartReaderChartInfo stored;
        stored.numberOfColumns = 9;
        stored.patchSizeX = 7.0f;
        model.storeChartReaderChartInfo(stored);
        // Under printer QA the query returns the stored geometry; in the profiling workflow it
        // would be computed from the chart and the map could not be seen.
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 1);
        model.setChartReaderChartInfo({{QStringLiteral("NumberOfRows"), QStringLiteral("12")},
                                       {QStringLiteral("MarkerDistance"), QStringLiteral("50")},
                                       {QStringLiteral("numberofcolumns"), QStringLiteral("3")}});
        ChartReaderChartInfo info;
        // With no columns the geometry is unusable and the call answers false, yet it still fills
        // in info, which the checks below rely on.
        QVERIFY(!model.chartReaderChartInfo(info));
        QCOMPARE(info.numberOfRows, 12);
        QCOMPARE(info.numberOfColumns, 0);
        QCOMPARE(info.patchSizeX, 0.0f);
        QCOMPARE(info.markersDistance, 0.0f);
    }

    // Printer QA and reference measuring keep the geometry they were given.
    void printerQaUsesTheStoredGeometry()
    {
        TestChartInfo chart;
        fillChart(chart, 5, 40, 1, 10, 4);
        chart.setPatchWidthValueCm(0.8);
        chart.setPatchHeightValueCm(0.8);
        MeasurementModel model(&chart);
        ChartReaderChartInfo stored;
        // The stored 2 × 27 layout differs clearly from the chart's own 10 × 4, so the column
        // count tells which source was used.
        stored.numberOfRows = 2;
        stored.numberOfColumns = 27;
        stored.markersDistance = 209.0f;
        model.storeChartReaderChartInfo(stored);
        for (eWorkflowType type : {eWorkflowType::PrinterQA, eWorkflowType::MeasureReferenceChart}) {
            WorkflowModel::setWorkflowType(type, 1);
            ChartReaderChartInfo info;
            QVERIFY(model.chartReaderChartInfo(info));
            QCOMPARE(info.numberOfColumns, 27);
            QCOMPARE(info.markersDistance, 209.0f);
        }
        // Back in the profiling workflow the geometry is computed again from the chart, giving 4
        // columns. The stored one is neither used nor mixed in.
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        ChartReaderChartInfo info;
        QVERIFY(model.chartReaderChartInfo(info));
        QCOMPARE(info.numberOfColumns, 4);
    }

    void brightenerNeedsMoreThanOneDeltaE_data()
    {
        // The shift is the M0 to M2 difference of the paper white. The limit itself does not count
        // as a brightener; the value has to lie above 1.0.
        QTest::addColumn<double>("shift");
        QTest::addColumn<bool>("present");
        QTest::newRow("identical") << 0.0 << false;
        QTest::newRow("exactly 1.0") << 1.0 << false;
        QTest::newRow("1.01") << 1.01 << true;
    }

    void brightenerNeedsMoreThanOneDeltaE()
    {
        QFETCH(double, shift);
        QFETCH(bool, present);
        TestChartInfo chart;
        fillRgbWithWhite(chart, shift);
        MeasurementModel model(&chart);
        QCOMPARE(model.isOpticalBrightenerPresent(), present);
    }

    void brightenerOfOtherChartsAndMissingReadings()
    {
        TestChartInfo chart;
        fillRgbWithWhite(chart, 3.0);
        // The patches would show a brightener with a shift of 3, but a chart that is neither RGB
        // nor CMYK is turned down before they are looked at. The unchanged log shows that this is
        // not treated as an error.
        chart.colorSpace = 6;
        MeasurementModel model(&chart);
        const QString before = PalimorTest::mainLogText();
        QVERIFY(!model.isOpticalBrightenerPresent());
        QCOMPARE(PalimorTest::mainLogText(), before);

        // CMYK: the white is the smallest sum; without its M2 reading nothing is known.
        TestChartInfo cmyk;
        Quvx::PatchList_t patches = CmykChartFixture::distinctTargets(3);
        // Just the M0 reading is given. The model finds the white patch, misses its M2 value,
        // answers false and logs why.
        addLab(patches[0], ILLUMINATION_M0, 95, 0, -6);
        cmyk.colorSpace = 1;
        cmyk.setCorePatches(patches);
        MeasurementModel cmykModel(&cmyk);
        QVERIFY(!cmykModel.isOpticalBrightenerPresent());
        QVERIFY(PalimorTest::mainLogText().mid(before.size())
                    .contains(QStringLiteral("MeasurementModel::isOpticalBrightenerPresent(): Couldn't get Lab values.")));
    }

    // Three patches stand for the three cases: a spectrum alone, a spectrum with an L*a*b* value
    // that does not belong to it, and XYZ alone. After finishing, the first two hold the L*a*b*
    // computed from the spectrum, and the third has gained none.
    void finishingAddsLabFromSpectra()
    {
        TestChartInfo chart;
        Quvx::PatchList_t patches = CmykChartFixture::distinctTargets(3);
        const QVector<double> bands = CxfTest::spectrum(4);
        patches[0].addMeasuredColor(ILLUMINATION_M0, new Quvx::SpectralColorValue(bands, KOVA));
        Quvx::MeasuredColorValue* withLab = nullptr;
        patches[1].addMeasuredColor(ILLUMINATION_M0, new Quvx::SpectralColorValue(bands, KOVA));
        // The pointer leads into the patch's own measured value, so the L*a*b* added through it
        // becomes part of patches[1]. This must happen before the list is handed to the chart.
        QVERIFY(patches[1].measuredColor(ILLUMINATION_M0, withLab));
        withLab->addColorValue(new Quvx::LabColorValue(11, 22, 33));
        patches[2].addMeasuredColor(ILLUMINATION_M0, new Quvx::XYZColorValue(40, 42, 30));
        chart.colorSpace = 1;
        chart.setCorePatches(patches);
        // Measured and target standard agree here, yet the conversion step still runs: its signal
        // is expected once below, and the L*a*b* of the second patch is renewed.
        chart.measurementCalibration = KOVA;
        chart.setTargetCalibration(KOVA);
        MeasurementModel model(&chart);
        QSignalSpy standard(&model, &MeasurementModel::sgSetMeasurementCalibration);
        QSignalSpy view(&model, &MeasurementModel::sgUpdateView);
        model.finalizeMeasurement(false);

        // The reference is computed straight from the same bands for D50 and the 2 degree
        // observer, the conditions the model must use as well.
        Quvx::LabColorValue expected;
        QVERIFY(Quvx::SpectralColorValue(bands, KOVA).convertTo(expected, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg));
        QCOMPARE(valueOf(chart.patchesRef().at(0), ILLUMINATION_M0, kQuvColorSpace_Lab), expected.coordinates());
        // The calibration conversion renews what derives from a spectrum.
        QCOMPARE(valueOf(chart.patchesRef().at(1), ILLUMINATION_M0, kQuvColorSpace_Lab), expected.coordinates());
        QVERIFY(valueOf(chart.patchesRef().at(2), ILLUMINATION_M0, kQuvColorSpace_Lab).isEmpty());
        // Finishing leaves each patch with its list position as its index.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(chart.patchesRef().at(i).index, i);
        QCOMPARE(standard.count(), 1);
        QCOMPARE(view.count(), 1);
        QCOMPARE(chart.selectedMeasurementCondition(), int(ILLUMINATION_M0));
    }

    // Printer QA with no target standard must leave the readings in the standard they were
    // measured in. No conversion means that existing L*a*b* values are not renewed, in contrast to
    // finishingAddsLabFromSpectra().
    void printerQaWithoutTargetStandardConvertsNothing()
    {
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 1);
        TestChartInfo chart;
        Quvx::PatchList_t patches = CmykChartFixture::distinctTargets(2);
        // The patches hold M2 readings and nothing else, while M0 is selected further down;
        // finishing has to move the selection to a condition that has data.
        CxfTest::measureSpectral(patches, ILLUMINATION_M2, 3);
        Quvx::MeasuredColorValue* withLab = nullptr;
        QVERIFY(patches[0].measuredColor(ILLUMINATION_M2, withLab));
        withLab->addColorValue(new Quvx::LabColorValue(11, 22, 33));
        chart.colorSpace = 1;
        chart.setCorePatches(patches);
        chart.measurementCalibration = KOVA;
        // No enumerator has the value -1; it stands for a chart whose target standard was not set.
        chart.setTargetCalibration(static_cast<eDeviceCalibrationStandard>(-1));
        chart.setSelectedMeasurementCondition(ILLUMINATION_M0);
        MeasurementModel model(&chart);
        QSignalSpy standard(&model, &MeasurementModel::sgSetMeasurementCalibration);
        model.finalizeMeasurement(false);
        QCOMPARE(standard.count(), 0);
        QCOMPARE(chart.measurementCalibration, KOVA);
        // The condition the chart holds is chosen, and L*a*b* still added.
        QCOMPARE(chart.selectedMeasurementCondition(), int(ILLUMINATION_M2));
        QCOMPARE(valueOf(chart.patchesRef().at(1), ILLUMINATION_M2, kQuvColorSpace_Lab).size(), 3);
        // A reading that holds a spectrum and L*a*b* keeps its L*a*b*.
        QCOMPARE(valueOf(chart.patchesRef().at(0), ILLUMINATION_M2, kQuvColorSpace_Lab), (QVector<double>{11, 22, 33}));
    }

    void printerListRules()
    {
        // The lists live in the shared settings object and would otherwise carry over names from
        // earlier runs or tests.
        WorkflowSettings::instance()->setPrinterNames({});
        TestChartInfo chart;
        chart.printerName = QStringLiteral("Alt");
        MeasurementModel model(&chart);
        QSignalSpy combo(&model, &MeasurementModel::sgUpdatePrinterComboBox);
        model.addPrinter(QStringLiteral("Epson"));
        model.addPrinter(QStringLiteral("Canon"));
        // A name may be entered twice; adding it again also makes it the current printer.
        model.addPrinter(QStringLiteral("Epson"));
        QCOMPARE(model.printerNames(), (QStringList{"Epson", "Canon", "Epson"}));
        QCOMPARE(chart.printerName, QStringLiteral("Epson"));
        // Just the first match is removed, turning Epson, Canon, Epson into Canon, Epson. The
        // current printer becomes the first of those left.
        model.removePrinter(QStringLiteral("Epson"));
        QCOMPARE(model.printerNames(), (QStringList{"Canon", "Epson"}));
        QCOMPARE(chart.printerName, QStringLiteral("Canon"));
        // An empty name is ignored and the current printer stays.
        model.setPrinterName(QString());
        QCOMPARE(chart.printerName, QStringLiteral("Canon"));
        model.removePrinter(QStringLiteral("Canon"));
        // Removing the last entry leaves no successor, so the chart keeps the name it had.
        model.removePrinter(QStringLiteral("Epson"));
        QVERIFY(model.printerNames().isEmpty());
        QCOMPARE(chart.printerName, QStringLiteral("Epson"));
        // Three additions and three removals each emit once; the ignored empty name emits nothing.
        QCOMPARE(combo.count(), 6);

        // The paper list keeps the chart's paper when its last entry goes.
        WorkflowSettings::instance()->setPaperNames({});
        model.addPaper(QStringLiteral("Matt"));
        model.removePaper(QStringLiteral("Matt"));
        QCOMPARE(model.paperName(), QStringLiteral("Matt"));
    }

    void labelsAndChecks()
    {
        TestChartInfo chart;
        chart.colorSpace = 1;
        chart.setCorePatches(CmykChartFixture::distinctTargets(3));
        MeasurementModel model(&chart);
        // Unknown labels fall back differently: the printer type becomes -1, for which there is no
        // name, while the paper type becomes 0.
        model.setPrinterType(QStringLiteral("no such process"));
        QCOMPARE(chart.printerType, -1);
        QVERIFY(model.printerTypeName().isNull());
        model.setPaperType(QStringLiteral("no such paper"));
        QCOMPARE(chart.paperType, 0);

        // Data already in the default standard: nothing to do.
        chart.measurementCalibration = KOVA;
        QSignalSpy standard(&model, &MeasurementModel::sgSetMeasurementCalibration);
        QSignalSpy view(&model, &MeasurementModel::sgUpdateView);
        model.useDefaultCalibration();
        // Neither count can be negative, so a sum of zero means that neither signal was sent.
        QCOMPARE(standard.count() + view.count(), 0);

        // The first patch lacks the condition: the check cannot run.
        QCOMPARE(model.verifyMeasurements(ILLUMINATION_M2), 4);
    }

    // A strip of solid inks, read as a press prints them (ISO 12647-2 paper 1
    // inks), reaches the order check as colours near its targets' colours:
    // inks beyond the sRGB gamut are not lost as invalid (black) targets.
    void solidInksReachTheOrderCheck_data()
    {
        // Both rows use the same six inks; reversed swaps the order of the readings and leaves the
        // targets as they are.
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<int>("order");
        QTest::newRow("read forward") << false << 0;
        QTest::newRow("read backward") << true << 1;
    }

    void solidInksReachTheOrderCheck()
    {
        QFETCH(bool, reversed);
        QFETCH(int, order);
        // Ink amounts in percent, with the L*a*b* reading that belongs to that solid.
        struct Solid
        {
            QVector<double> inks;
            double L, a, b;
        };
        const QVector<Solid> solids{{{100, 0, 0, 0}, 55, -37, -50},   {{0, 100, 0, 0}, 48, 74, -3},
                                    {{0, 0, 100, 0}, 89, -5, 93},     {{0, 0, 0, 100}, 16, 0, 0},
                                    {{100, 0, 100, 0}, 50, -65, 27}, {{0, 0, 0, 0}, 95, 0, -2}};
        Quvx::PatchList_t patches;
        for (int i = 0; i < solids.size(); ++i) {
            // In the reversed case the patch at position 0 has the cyan target but the reading of
            // position 5, the bare paper, as if the strip had been fed in from its far end.
            const Solid& read = solids.at(reversed ? solids.size() - 1 - i : i);
            Quvx::Patch patch;
            patch.addTargetColor(new Quvx::CmykColorValue(solids.at(i).inks));
            patch.addMeasuredColor(ILLUMINATION_M0, new Quvx::LabColorValue(read.L, read.a, read.b));
            patches.append(patch);
        }
        TestChartInfo chart;
        chart.colorSpace = 1;
        chart.setCorePatches(patches);
        MeasurementModel model(&chart);
        QList<QColor> targets;
        QList<QColor> measured;
        const QString before = PalimorTest::mainLogText();
        // On failure the new part of the log is printed, which says more than a bare false.
        QVERIFY2(model.srgbPatchColors(ILLUMINATION_M0, targets, measured),
                 qPrintable(PalimorTest::mainLogText().mid(before.size())));
        QCOMPARE(targets.size(), solids.size());
        for (int i = 0; i < targets.size(); ++i) {
            const QColor& target = targets.at(i);
            // Undoes the reversal: the reading of target 0 is found at position 5. Target and
            // reading of the same ink are compared in both rows.
            const QColor& read = measured.at(reversed ? targets.size() - 1 - i : i);
            // An invalid QColor reads as black, which would pass for a match with the black solid,
            // so validity is checked on its own.
            QVERIFY2(target.isValid(), qPrintable(QString::number(i)));
            // The largest difference over red, green and blue, on a scale to 255. The limit of 40
            // leaves room for the gap between the profile's colours and the listed readings while
            // still telling the solids apart.
            const int apart = qMax(qMax(qAbs(target.red() - read.red()), qAbs(target.green() - read.green())),
                                   qAbs(target.blue() - read.blue()));
            QVERIFY2(apart < 40, qPrintable(QStringLiteral("%1: %2 against %3").arg(i).arg(target.name(), read.name())));
        }
        QCOMPARE(model.verifyMeasurements(ILLUMINATION_M0), order);
    }

    void barcodeAlphabet_data()
    {
        // Letters become capitals; digits, blank, minus and dot stay. Other characters in these
        // rows turn into stars, one per UTF-8 byte, so the two-byte "ü" gives two and "Grün"
        // becomes "GR**N".
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("normalised");
        QTest::newRow("lower case") << "chart 1-a.txf" << "CHART 1-A.TXF";
        QTest::newRow("underscore") << "Proof_A4.txf" << "PROOF*A4.TXF";
        QTest::newRow("accent, two bytes") << QString::fromUtf8("Grün.txf") << "GR**N.TXF";
        QTest::newRow("stars kept") << "**.txf" << "**.TXF";
    }

    void barcodeAlphabet()
    {
        QFETCH(QString, name);
        QFETCH(QString, normalised);
        QCOMPARE(MeasurementModel::barcodeName(name), normalised);
    }

    void chartFoundByItsBarcode()
    {
        const QString folder = WorkspaceUtilities::testChartsFolderFor(int(eWorkflowType::PrinterProfilePro), 1);
        QVERIFY(QDir().mkpath(folder));
        // The files hold a single "x" and are not charts: the search goes by name and does not
        // open them.
        for (const char* name : {"My Chart.txf", "proof_a4.txf", "Proof-A4.txf", "proof*a4.TXF"})
            QVERIFY(!writeFile(QDir(folder).filePath(QLatin1String(name)), "x").isEmpty());
        TestChartInfo chart;
        MeasurementModel model(&chart);
        // The blank belongs to the bar code alphabet, so it must be present in the code; leaving
        // it out finds nothing.
        QCOMPARE(model.findTestChartForBarcode(QStringLiteral("MYCHART")).fileName(), QString());
        QCOMPARE(model.findTestChartForBarcode(QStringLiteral("MY CHART")).fileName(), QStringLiteral("My Chart.txf"));
        // Two names normalise alike: the first in listing order wins.
        QCOMPARE(model.findTestChartForBarcode(QStringLiteral("PROOF*A4")).fileName(), QStringLiteral("proof*a4.TXF"));
        // The suffix may be part of the code or be left out, as in the lookups above.
        QCOMPARE(model.findTestChartForBarcode(QStringLiteral("PROOF-A4.TXF")).fileName(), QStringLiteral("Proof-A4.txf"));
        QCOMPARE(model.findTestChartForBarcode(QString()).fileName(), QString());
        // Stars are compared as plain characters. Were they taken as wildcards, this code would
        // match a file.
        QCOMPARE(model.findTestChartForBarcode(QStringLiteral("***")).fileName(), QString());

        // A file that is not a chart leaves the title alone.
        chart.setTitle(QStringLiteral("Vorher"));
        QVERIFY(!model.loadTestChartFile(QFileInfo(QDir(folder).filePath(QStringLiteral("My Chart.txf")))));
        QCOMPARE(chart.title(), QStringLiteral("Vorher"));
        // Titles are compared without regard to case: the stored "Vorher" answers to its capitals.
        QVERIFY(model.hasChartTitle(QStringLiteral("VORHER")));
    }

    // A chart never laid out is exported as the current workflow's
    // measurement model lays it out: sample names are location codes.
    void lathmarkChartExportFollowsTheModelsLayout()
    {
        TestChartInfo chart;
        fillChart(chart, 0, 12, 1, 4, 5);
        MeasurementModel model(&chart);
        // The writer is given nothing but the path and the chart, so the model has to be
        // registered as the current one for its layout to be used. updatePatchLayout() is
        // deliberately not called here.
        CxfTest::CurrentWorkflow current(&model, eWorkflowType::PrinterProfilePro);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Karte.txt"));
        CGATSLathmark5SpectralFile writer;
        QVERIFY(writer.writeTestChart(path, chart));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        QVERIFY(lines.join(QLatin1Char('\n')).contains(QStringLiteral("SAMPLE_NAME")));
        // Row i follows the BEGIN_DATA line at begin + 1 + i. value() returns an empty text past
        // the end, so a short file fails the comparison and does not crash the test.
        const int begin = lines.indexOf(QStringLiteral("BEGIN_DATA"));
        QVERIFY(begin > 0);
        for (int i = 0; i < 12; ++i) {
            const QStringList fields = lines.value(begin + 1 + i).split(QLatin1Char('\t'));
            // Twelve patches at five columns lie three deep, as in
            // handHeldLinesRunDownTheColumns(): patch 4 is in column 4 / 3 = 1 and row 4 % 3 = 1.
            // The code is built from these two numbers.
            QCOMPARE(fields.value(1), CGATSWriting::locationCode(i / 3, i % 3, 5));
        }
    }

    void cgatsExportWritesOneFilePerCondition()
    {
        TestChartInfo chart;
        Quvx::PatchList_t patches = CxfTest::cmykPatches(4);
        // Each condition gets its own spectra; the export cannot put three readings of a patch
        // into one file and writes three files.
        CxfTest::measureSpectral(patches, ILLUMINATION_M0, 1);
        CxfTest::measureSpectral(patches, ILLUMINATION_M1, 2);
        CxfTest::measureSpectral(patches, ILLUMINATION_M2, 3);
        chart.colorSpace = 1;
        chart.setCorePatches(patches);
        MeasurementModel model(&chart);
        QTemporaryDir folder;
        CGATSOptionsInfo options;
        QVERIFY(model.exportPatches(folder.filePath(QStringLiteral("Export.txt")), options));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 3);

        // A second folder keeps this count apart from the three files already written; with m0Only
        // set a single file is left.
        QTemporaryDir labFolder;
        options.m0Only = true;
        QVERIFY(model.exportPatches(labFolder.filePath(QStringLiteral("Export.txt")), options));
        QCOMPARE(QDir(labFolder.path()).entryList(QDir::Files).size(), 1);

        TestChartInfo empty;
        MeasurementModel nothing(&empty);
        // A chart without patches has nothing to export, and the call reports failure.
        QVERIFY(!nothing.exportPatches(folder.filePath(QStringLiteral("Leer.txt")), options));
    }

    // The CxF3 document a profile carries loads as the same measurements as the
    // document on its own; a profile without one loads nothing.
    void measurementsEmbeddedInAProfile()
    {
        QTemporaryDir folder;
        TestChartInfo measured = CxfTest::measuredChart(6);
        const QString documentPath = folder.filePath(QStringLiteral("Messung.mxf"));
        QVERIFY(CxfTest::writeMeasurementDocument(documentPath, CxfVersion1_1, measured));
        QFile document(documentPath);
        QVERIFY(document.open(QIODevice::ReadOnly));
        // The measurement document goes into the profile byte for byte, so both ways of loading
        // start from identical data.
        const QString profilePath = IccFixtures::taggedProfile(folder.filePath(QStringLiteral("Drucker.icc")), 4,
                                                               {{QStringLiteral("CreatorApp"), QStringLiteral("Palimor")}},
                                                               document.readAll());
        QVERIFY(!profilePath.isEmpty());

        TestChartInfo fromFile;
        MeasurementModel fileModel(&fromFile);
        {
            // The inner scope ends this model's turn as the current one before profileModel takes
            // over below.
            CxfTest::CurrentWorkflow current(&fileModel, eWorkflowType::PrinterProfilePro);
            int version = 0;
            std::unique_ptr<Cxf3MeasurementFile> file(Cxf3MeasurementFile::open(documentPath, version));
            QString error;
            QVERIFY(file && fileModel.deSerializeAndUpdate(file.get(), error));
        }
        TestChartInfo fromProfile;
        MeasurementModel profileModel(&fromProfile);
        CxfTest::CurrentWorkflow current(&profileModel, eWorkflowType::PrinterProfilePro);
        QSignalSpy calibration(&profileModel, &MeasurementModel::sgSetMeasurementCalibration);
        QVERIFY(profileModel.loadFromProfile(profilePath));
        QCOMPARE(fromProfile.patchCount(), 6);
        QCOMPARE(valueOf(fromProfile.patchesRef().at(3), ILLUMINATION_M2, kQuvColorSpace_Spectral),
                 valueOf(measured.patchesRef().at(3), ILLUMINATION_M2, kQuvColorSpace_Spectral));
        // Two missing readings would give equal empty vectors; the 36 bands prove that there was
        // something to compare.
        QCOMPARE(valueOf(fromProfile.patchesRef().at(3), ILLUMINATION_M2, kQuvColorSpace_Spectral).size(), 36);
        for (int i = 0; i < 6; ++i) {
            for (eIlluminationMode condition : {ILLUMINATION_M0, ILLUMINATION_M2})
                QCOMPARE(valueOf(fromProfile.patchesRef().at(i), condition, kQuvColorSpace_Spectral),
                         valueOf(fromFile.patchesRef().at(i), condition, kQuvColorSpace_Spectral));
        }
        QVERIFY(!calibration.isEmpty());
        QCOMPARE(fromProfile.measurementCalibration, KOVA);

        // This profile carries no CxF data. Loading it must fail with a logged reason and leave
        // the six patches from the previous load in place.
        const QString plain = IccFixtures::taggedProfile(folder.filePath(QStringLiteral("Ohne.icc")), 4, {}, QByteArray());
        const int logLength = PalimorTest::mainLogText().size();
        QVERIFY(!profileModel.loadFromProfile(plain));
        QCOMPARE(fromProfile.patchCount(), 6);
        QVERIFY(PalimorTest::mainLogText().mid(logLength).contains(
            QStringLiteral("Unsupported version of CxF data in profile Ohne.icc.")));
    }

    // A measurement document whose M2 readings are one fewer than its patches:
    // that condition is left out whole (the mismatch logged), the M0 readings load.
    void documentWithAReadingMissing()
    {
        QTemporaryDir folder;
        TestChartInfo measured = CxfTest::measuredChart(6);
        const QString path = folder.filePath(QStringLiteral("Kurz.mxf"));
        QVERIFY(CxfTest::writeMeasurementDocument(path, CxfVersion1_1, measured));
        QString text = QString::fromUtf8(CxfTest::fileBytes(path));
        // The look-ahead accepts an M2 object just when no other follows it, so the match is the
        // last one, up to its closing tag. The dot has to match line breaks too, because an object
        // spans several lines.
        const QRegularExpression lastM2(QStringLiteral("<cc:Object ObjectType=\"M2_Measurement\"(?!.*ObjectType=\"M2_Measurement\")"
                                                       ".*?</cc:Object>\\s*"),
                                        QRegularExpression::DotMatchesEverythingOption);
        // Counting before and after proves that exactly one reading was cut out, so the mismatch
        // below comes from that and not from a broken document.
        const int before = text.count(QStringLiteral("ObjectType=\"M2_Measurement\""));
        text.remove(lastM2);
        QCOMPARE(text.count(QStringLiteral("ObjectType=\"M2_Measurement\"")), before - 1);
        QVERIFY(!writeFile(path, text.toUtf8()).isEmpty());

        TestChartInfo chart;
        chart.colorSpace = 1;
        MeasurementModel model(&chart);
        CxfTest::CurrentWorkflow current(&model, eWorkflowType::PrinterProfilePro);
        QSignalSpy updated(&model, &MeasurementModel::sgTestChartInfoUpdated);
        int version = 0;
        std::unique_ptr<Cxf3MeasurementFile> file(Cxf3MeasurementFile::open(path, version));
        QVERIFY(file);
        QString error;
        // The return value is dropped; the call is made so that the logger is set up before its
        // stream is captured.
        Quvx::ColorToolsLogger::getInstance();
        PalimorTest::LogStreamCapture log(Quvx::ColorToolsLogger::getStream(0));
        QVERIFY2(model.deSerializeAndUpdate(file.get(), error), qPrintable(error));
        QCOMPARE(chart.patchCount(), 6);
        for (const Quvx::Patch& patch : chart.patchesRef()) {
            // No patch may have M2 data, not even the five whose readings are still in the file:
            // with one missing, it is no longer certain which reading belongs to which patch.
            QCOMPARE(valueOf(patch, ILLUMINATION_M0, kQuvColorSpace_Spectral).size(), 36);
            QVERIFY(valueOf(patch, ILLUMINATION_M2, kQuvColorSpace_Spectral).isEmpty());
        }
        QCOMPARE(updated.count(), 1);
        QVERIFY2(log.text().contains(QStringLiteral("Size mismatch (patches=6, targets=5)")), qPrintable(log.text()));
    }

    // A document whose measurements cannot be read still hands its chart
    // geometry to the model; the load itself fails.
    void geometryOfADocumentWithoutMeasurements()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Ohne Messung.mxf"));
        {
            // The document is written in its own scope and destroyed before the file is opened for
            // reading. It holds targets and geometry attributes but no measured values.
            Cxf3PatchSetFile1_1 document(CxfTest::stream0());
            Quvx::PatchList_t patches = CxfTest::cmykPatches(4);
            // The size keeps the leading blank that chartReaderChartInfoToMap() writes, so reading
            // must cope with it and arrive at 7.5.
            QVERIFY(document.addCustomAttributes({{QStringLiteral("NumberOfRows"), QStringLiteral("2")},
                                                  {QStringLiteral("NumberOfColumns"), QStringLiteral("2")},
                                                  {QStringLiteral("PatchSizeX"), QStringLiteral(" 7.5")}}));
            QVERIFY(document.addTargets(EngineString(Cxf3PatchSetFile::TargetGroup), kQuvColorSpace_CMYK, patches));
            QVERIFY(document.writeFile(path));
        }
        TestChartInfo chart;
        chart.colorSpace = 1;
        MeasurementModel model(&chart);
        CxfTest::CurrentWorkflow current(&model, eWorkflowType::PrinterProfilePro);
        int version = 0;
        std::unique_ptr<Cxf3MeasurementFile> file(Cxf3MeasurementFile::open(path, version));
        QVERIFY(file);
        QString error;
        QVERIFY(!model.deSerializeAndUpdate(file.get(), error));
        // In printer QA the stored geometry is returned. The chart was given no rows or columns,
        // so the numbers below can come from the document alone.
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 1);
        ChartReaderChartInfo info;
        QVERIFY(model.chartReaderChartInfo(info));
        QCOMPARE(info.numberOfRows, 2);
        QCOMPARE(info.numberOfColumns, 2);
        QCOMPARE(info.patchSizeX, 7.5f);
    }

    // One file is a valid input to averaging: its readings come out unchanged, but the chart still
    // receives the fixed title in place of the file's name.
    void averagingOneFileTitlesTheChart()
    {
        QTemporaryDir folder;
        TestChartInfo measured = CxfTest::measuredChart(6);
        const QString path = folder.filePath(QStringLiteral("eins.mxf"));
        QVERIFY(CxfTest::writeMeasurementDocument(path, CxfVersion1_1, measured));
        TestChartInfo chart;
        MeasurementModel model(&chart);
        QSignalSpy updated(&model, &MeasurementModel::sgTestChartInfoUpdated);
        QString error;
        QVERIFY2(model.averageMeasurementFiles({path}, error), qPrintable(error));
        QCOMPARE(chart.patchCount(), 6);
        QCOMPARE(chart.title(), QStringLiteral("MultipleFilesAveraged"));
        QCOMPARE(valueOf(chart.patchesRef().at(2), ILLUMINATION_M2, kQuvColorSpace_Spectral),
                 valueOf(measured.patchesRef().at(2), ILLUMINATION_M2, kQuvColorSpace_Spectral));
        // Observers are told once, after the whole average is in place.
        QCOMPARE(updated.count(), 1);
    }

    void averagingTwoFilesGivesTheMean()
    {
        QTemporaryDir folder;
        TestChartInfo first = CxfTest::measuredChart(4);
        // Copying the first chart keeps standard and settings equal, since averaging refuses files
        // that differ in these; just the patches are exchanged for ones with other spectra.
        TestChartInfo second = first;
        Quvx::PatchList_t patches = CxfTest::cmykPatches(4);
        CxfTest::measureSpectral(patches, ILLUMINATION_M0, 12);
        CxfTest::measureSpectral(patches, ILLUMINATION_M2, 17);
        second.setPatches(patches, QStringLiteral("All"));
        const QString a = folder.filePath(QStringLiteral("a.mxf"));
        const QString b = folder.filePath(QStringLiteral("b.mxf"));
        QVERIFY(CxfTest::writeMeasurementDocument(a, CxfVersion1_1, first));
        QVERIFY(CxfTest::writeMeasurementDocument(b, CxfVersion1_1, second));
        TestChartInfo chart;
        MeasurementModel model(&chart);
        QString error;
        QVERIFY2(model.averageMeasurementFiles({a, b}, error), qPrintable(error));
        const QVector<double> x = valueOf(first.patchesRef().at(1), ILLUMINATION_M0, kQuvColorSpace_Spectral);
        const QVector<double> y = valueOf(second.patchesRef().at(1), ILLUMINATION_M0, kQuvColorSpace_Spectral);
        const QVector<double> mean = valueOf(chart.patchesRef().at(1), ILLUMINATION_M0, kQuvColorSpace_Spectral);
        // Checked before the loop, which would otherwise index into an empty vector if the average
        // held no spectrum.
        QCOMPARE(mean.size(), 36);
        // The mean is taken band by band, so values of 40 and 60 in one band would give 50. The
        // tolerance absorbs the rounding from storing the numbers as text.
        for (int band = 0; band < 36; ++band)
            QVERIFY(qAbs(mean[band] - (x[band] + y[band]) / 2) < 1e-6);
    }

    void averagingRefusals_data()
    {
        QTest::addColumn<int>("secondCount");
        QTest::addColumn<int>("firstStandard");
        QTest::addColumn<int>("secondStandard");
        QTest::addColumn<bool>("otherTargets");
        // An empty error marks a pair that must be accepted; otherwise the text has to match to
        // the letter, including the file names without their suffix.
        QTest::addColumn<QString>("error");
        const QString header = QStringLiteral("Cannot average measurement files.\n");
        const QString names = QStringLiteral("File1: eins\nFile2: zwei");
        QTest::newRow("one patch fewer")
            << 5 << int(KOVA) << int(KOVA) << false
            << header + QStringLiteral("All files must have the same number of patches.\n\nExpected: 6\nFound: 5\n\n") + names;
        QTest::newRow("other standard")
            << 6 << int(KOVA) << int(NIST) << false
            << header + QStringLiteral("All files must use the same calibration.\n\n") + names;
        QTest::newRow("other targets")
            << 6 << int(KOVA) << int(KOVA) << true
            << header + QStringLiteral("All files must have the same target values in the same order.\n\n") + names;
        QTest::newRow("same standard") << 6 << int(KOVA) << int(KOVA) << false << QString();
        // The check is not symmetrical. If the first file has no standard, the second one's is
        // accepted; if the first has one and the second does not, the average is refused.
        QTest::newRow("first unset") << 6 << int(CALIBRATION_STANDARD_UNKNOWN) << int(NIST) << false << QString();
        QTest::newRow("second unset")
            << 6 << int(KOVA) << int(CALIBRATION_STANDARD_UNKNOWN) << false
            << header + QStringLiteral("All files must use the same calibration.\n\n") + names;
    }

    // A refused average leaves the chart as it was.
    void averagingRefusals()
    {
        QFETCH(int, secondCount);
        QFETCH(int, firstStandard);
        QFETCH(int, secondStandard);
        QFETCH(bool, otherTargets);
        QFETCH(QString, error);
        QTemporaryDir folder;
        TestChartInfo first = CxfTest::measuredChart(6, static_cast<eDeviceCalibrationStandard>(firstStandard));
        TestChartInfo second = CxfTest::measuredChart(secondCount, static_cast<eDeviceCalibrationStandard>(secondStandard));
        // One target is changed and the count stays at six, so the refusal rests on the values and
        // not on the number of patches.
        if (otherTargets) {
            Quvx::PatchList_t patches = second.patchesRef();
            Quvx::CmykColorValue other(QVector<double>{1, 2, 3, 4});
            patches[3].setTargetColor(&other);
            second.setPatches(patches, QStringLiteral("All"));
        }
        const QString a = folder.filePath(QStringLiteral("eins.mxf"));
        const QString b = folder.filePath(QStringLiteral("zwei.mxf"));
        QVERIFY(CxfTest::writeMeasurementDocument(a, CxfVersion1_1, first));
        QVERIFY(CxfTest::writeMeasurementDocument(b, CxfVersion1_1, second));
        TestChartInfo chart;
        // A title and two patches of its own give the chart something to lose: the files hold five
        // or six patches, so any change would be seen.
        chart.setTitle(QStringLiteral("unberührt"));
        chart.setCorePatches(CmykChartFixture::distinctTargets(2));
        MeasurementModel model(&chart);
        QString text;
        // Answers the dialog that opens for a file without a standard, which would otherwise wait
        // for a user, and notes what was shown.
        ModalAnswer modal;
        QCOMPARE(model.averageMeasurementFiles({a, b}, text), error.isEmpty());
        // On success the text must still be empty, as the accepted rows expect.
        QCOMPARE(text, error);
        // Reading a file without a standard asks for one; the file's own stays unset.
        if (firstStandard == CALIBRATION_STANDARD_UNKNOWN || secondStandard == CALIBRATION_STANDARD_UNKNOWN)
            QVERIFY2(modal.seen.contains(QStringLiteral("ImportDeclareAndConvertDialog")), qPrintable(modal.seen.join(',')));
        if (!error.isEmpty()) {
            QCOMPARE(chart.title(), QStringLiteral("unberührt"));
            QCOMPARE(chart.patchCount(), 2);
        } else {
            // Holds for both accepted kinds of row: KOVA with KOVA gives KOVA, and an unset first
            // file with NIST gives NIST.
            QCOMPARE(int(chart.measurementCalibration), secondStandard);
        }
    }
};

PALIMOR_TEST_MAIN(tst_MeasurementModel)
#include "tst_MeasurementModel.moc"
