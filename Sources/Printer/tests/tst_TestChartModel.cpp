/*
 * Runs the test-chart model without a window: each case lays out real charts through a generator
 * wrapper and compares what the model answers with what the chart record and the generator hold.
 * ChartFixture ties a wrapper, a chart and a model together, so one case can own several charts,
 * for example one to save and one to load into. The workflow type is global and changed by several
 * cases, so it is set again before each of them. All files go into one temporary folder under
 * names of their own. The locale is set before the application object is created, because basic
 * mode takes unit and paper from it.
 */
#include "ModalAnswer.h"
#include "CxfWrapper.h"
#include "LabColorValue.h"
#include "LogText.h"
#include "TestChartInfo.h"
#include "TestChartModel.h"
#include "TestChartWrapper.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int CmykVariable = 14;

// A test-chart model over a chart of its own, with a CMYK chart laid out.
struct ChartFixture {
    // The wrapper and the chart come before the model because the model's initializer takes their
    // addresses. Members are destroyed in reverse order, so the model also goes first.
    TestChartWrapper wrapper;
    TestChartInfo chart;
    TestChartModel model{&wrapper, CxfWrapper::getInstance(), &chart};

    // With 0 patches the chart has only its color space and device: no patch set, no generator and
    // no counted pages. Cases use that to load a file into an empty chart, or to ask about a
    // device without a layout.
    explicit ChartFixture(int patches = 120, int device = 1)
    {
        // The reset comes before the settings, so that color space and device are made on a chart
        // in its starting state.
        chart.reset();
        chart.colorSpace = 1;
        chart.setMeasurementDevice(device);
        if (patches > 0) {
            wrapper.generatePatchSet(CmykVariable, 50, patches, chart);
            // The generator is made from the chart, so the patches have to be in it by now.
            wrapper.createGenerator(chart);
            // Laying out the first page counts the pages.
            model.pageImage(1, 60, 80);
        }
    }
};

}

// Qt Test finds the cases through the meta-object and runs the private slots in the order they are
// declared. A slot whose name ends in _data fills the table of the case it is named after, and the
// case then runs once per row.
class TestTestChartModel : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so a file written by one case is still there for the later
    // ones. A new case needs a file name not used before.
    QTemporaryDir m_folder;

private slots:
    // When this check fails Qt Test runs none of the cases, so they need not check the folder
    // themselves.
    void initTestCase() { QVERIFY(m_folder.isValid()); }
    // Called before each row of a table too, not just once per case. A case that needs another
    // workflow type sets it itself and need not put it back.
    void init() { WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1); }

    void previewPages()
    {
        ChartFixture fixture(600, 0);
        TestChartModel& model = fixture.model;
        // The largest patches spread the chart over several pages.
        model.setPatchWidth(model.maximumPatchWidth());
        model.setPatchHeight(model.maximumPatchHeight());
        // New patch sizes reach the pages in two steps: the generator is built again from them,
        // then asking for a page picture counts the pages. The page count is read after both.
        QVERIFY(model.recreateGenerator());
        model.pageImage(1, 60, 80);
        // A chart of a single page would let the stepping checks below pass without showing
        // anything.
        QVERIFY2(model.numberOfPages() > 1, qPrintable(QString::number(model.numberOfPages())));
        QSignalSpy preview(&model, &TestChartModel::sgUpdateColorPatchesView);
        // Zero and negative pages both end at page 1; there is no page before the first.
        for (int page : {0, -3}) {
            model.setCurrentPage(page);
            QCOMPARE(model.currentPage(), 1);
        }
        QVERIFY(!model.canStepBack());
        model.setCurrentPage(model.numberOfPages());
        QVERIFY(!model.canStepForward());
        // Drops what the page changes above have sent, so the counts below start at 0: stepping
        // forward on the last page adds none, stepping back adds exactly one.
        preview.clear();
        model.nextPage();
        QCOMPARE(preview.count(), 0);
        QCOMPARE(model.currentPage(), model.numberOfPages());
        model.previousPage();
        QCOMPARE(preview.count(), 1);
        // Held back while the basic-mode start holds the preview.
        model.suppressPreviewUpdates = true;
        model.setCurrentPage(1);
        // Still 1 from the step back: the page change made while updates were suppressed sent no
        // signal.
        QCOMPARE(preview.count(), 1);
        model.suppressPreviewUpdates = false;
        // A page beyond the chart goes back to the first with the next picture.
        model.setCurrentPage(99);
        model.pageImage(99, 40, 60);
        QCOMPARE(model.currentPage(), 1);
    }

    // Patch sizes are stored as a position between the smallest and the largest size the generator
    // allows, 0 to 100 percent, and not as a length. The case goes through a size below the range,
    // one inside it, and a range of no width.
    void patchPercentages()
    {
        ChartFixture fixture;
        TestChartModel& model = fixture.model;
        fixture.chart.setDimensionUnit(2);
        // Starts away from 0, so that the 0 found after the negative width must have been written
        // by the setter.
        fixture.chart.setPatchWidthPercent(40);
        model.setPatchWidth(-2);
        QCOMPARE(fixture.chart.patchWidthPercent(), 0.0);
        const double minimum = model.minimumPatchWidth();
        const double maximum = model.maximumPatchWidth();
        QVERIFY(maximum > minimum);
        // A quarter of the way from minimum to maximum has to come back as 25 percent. The
        // comparison allows 1e-6 because the value passes through a floating-point division.
        model.setPatchWidth(minimum + (maximum - minimum) / 4);
        QVERIFY(qAbs(fixture.chart.patchWidthPercent() - 25) < 1e-6);
        // The header percentage is a whole number: a length 50.5 percent along its range is stored
        // as 50, whereas patch percentages are read as floating-point values.
        model.setHeaderLength(model.minimumHeaderLength() + (model.maximumHeaderLength() - model.minimumHeaderLength()) * 0.505);
        QCOMPARE(fixture.chart.headerEdgeSizePercent(), 50);

        // A generator that answers nothing has equal limits: nothing is stored.
        TestChartWrapper empty;
        TestChartInfo chart;
        TestChartModel bare(&empty, CxfWrapper::getInstance(), &chart);
        chart.setPatchWidthPercent(33);
        chart.setPatchHeightPercent(44);
        // With equal limits the position in the range would be a division by zero. The setters
        // have to leave the 33 and 44 alone instead of storing a meaningless number.
        bare.setPatchWidth(8);
        bare.setPatchHeight(8);
        QCOMPARE(chart.patchWidthPercent(), 33.0);
        QCOMPARE(chart.patchHeightPercent(), 44.0);
    }

    // Each row gives a size in the row's unit, 2 for millimetres and 0 for inches, whether it is
    // below the recommended minimum, and the minimum reported. A minimum of -1 marks a device
    // without a recommendation in that direction.
    void minimumWarnings_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<bool>("legacy");
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("width");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("below");
        QTest::addColumn<double>("minimum");
        // This row and the next lie on both sides of the tolerance: at one decimal 9.96 mm becomes
        // 10.0 and raises no warning, while 9.94 mm becomes 9.9 and does.
        QTest::newRow("Vexa 2 legacy, 9.96 mm") << 1 << true << 2 << true << 9.96 << false << 10.0;
        QTest::newRow("Vexa 2 legacy, 9.94 mm") << 1 << true << 2 << true << 9.94 << true << 10.0;
        QTest::newRow("Vexa 2, 6.9 mm") << 1 << false << 2 << true << 6.9 << true << 7.0;
        QTest::newRow("Gantrel height in inches") << 2 << false << 0 << false << 0.27 << true << 0.276;
        // In inches the tolerance shows at three decimals. 7 mm is 7 / 25.4 = 0.27559 in, shown as
        // 0.276, so a size of 0.2756 must not count as below it, while 0.27 in the row above does.
        QTest::newRow("Gantrel height, 0.2756 in") << 2 << false << 0 << false << 0.2756 << false << 0.276;
        QTest::newRow("Vexa height: none") << 0 << false << 2 << false << 1.0 << false << -1.0;
        QTest::newRow("compatibility mode height: none") << 4 << false << 2 << false << 1.0 << false << -1.0;
        QTest::newRow("compatibility mode width: none") << 4 << false << 2 << true << 1.0 << false << -1.0;
        // Devices 5 to 8 have no recommended minimum in either direction, so even a size of 1.0 mm
        // raises nothing.
        for (int reader = 5; reader <= 8; ++reader) {
            QTest::addRow("chart reader %d height: none", reader) << reader << false << 2 << false << 1.0 << false << -1.0;
            QTest::addRow("chart reader %d width: none", reader) << reader << false << 2 << true << 1.0 << false << -1.0;
        }
    }
    void minimumWarnings()
    {
        QFETCH(int, device);
        QFETCH(bool, legacy);
        QFETCH(int, unit);
        QFETCH(bool, width);
        QFETCH(double, value);
        QFETCH(bool, below);
        QFETCH(double, minimum);
        // No patches and so no generator: the recommended minimum has to be known from the device,
        // the legacy flag and the unit alone.
        ChartFixture fixture(0, device);
        fixture.chart.useLegacyTestChart = legacy;
        fixture.chart.setDimensionUnit(unit);
        // Starts at the value the rows without a minimum expect, so those rows pass whether the
        // model writes -1 or leaves the variable alone.
        double found = -1;
        // The minimum is handed back through the first argument even when the size is not below
        // it, as the 9.96 mm row shows: the result is false and the minimum still 10.0.
        const bool result = width ? fixture.model.isBelowMinimumPatchWidth(found, value)
                                  : fixture.model.isBelowMinimumPatchHeight(found, value);
        QCOMPARE(result, below);
        QCOMPARE(found, minimum);
    }

    // The patch layout's defaults never fall below the device's recommended
    // minimums, in either unit: the page shows no warning for them.
    void defaultsRaiseNoWarning_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<bool>("legacy");
        QTest::addColumn<int>("unit");
        for (int unit : {2, 0}) {
            const char* name = unit == 2 ? "mm" : "in";
            // Stops at device 3 because the table of the warnings above gives devices 4 to 8 no
            // minimum, so no default could fall below one there.
            for (int device = 0; device <= 3; ++device)
                QTest::addRow("device %d, %s", device, name) << device << false << unit;
            QTest::addRow("Vexa 2 legacy, %s", name) << 1 << true << unit;
        }
    }
    void defaultsRaiseNoWarning()
    {
        QFETCH(int, device);
        QFETCH(bool, legacy);
        QFETCH(int, unit);
        ChartFixture fixture(120, device);
        TestChartModel& model = fixture.model;
        fixture.chart.setDimensionUnit(unit);
        model.setLegacyCharts(legacy, false);
        // Applied last, after device, unit and legacy flag are settled, because both the defaults
        // and the minimums they are compared with depend on these.
        model.applyPatchLayoutDefaults(true, false);
        double minimum = -1;
        QVERIFY2(!model.isBelowMinimumPatchHeight(minimum, model.currentPatchHeight()),
                 qPrintable(QStringLiteral("height %1 below %2").arg(model.currentPatchHeight()).arg(minimum)));
        QVERIFY2(!model.isBelowMinimumPatchWidth(minimum, model.currentPatchWidth()),
                 qPrintable(QStringLiteral("width %1 below %2").arg(model.currentPatchWidth()).arg(minimum)));
    }

    // Legacy charts are the second-generation hand-held's: switched on for a
    // chart of another instrument (a table without its UV lamp), the chart
    // stays laid out for that instrument.
    void legacyChartsKeepTheLayoutOfOtherInstruments_data()
    {
        QTest::addColumn<int>("device");
        QTest::newRow("Gantrel") << 2;
        QTest::newRow("Gantrel 2") << 3;
        QTest::newRow("Ostrel") << 5;
    }
    void legacyChartsKeepTheLayoutOfOtherInstruments()
    {
        QFETCH(int, device);
        ChartFixture fixture(120, device);
        TestChartModel& model = fixture.model;
        fixture.chart.setDimensionUnit(2);
        model.applyPatchLayoutDefaults(true, false);
        // The size limits, the current height and the grid are noted before the switch. The grid
        // is kept as a QSize so that columns and rows are compared in one check.
        const QList<double> limits{model.minimumPatchHeight(), model.maximumPatchHeight(), model.minimumPatchWidth(),
                                   model.maximumPatchWidth()};
        const double height = model.currentPatchHeight();
        const QSize grid(fixture.wrapper.numberOfColumns(), fixture.wrapper.numberOfRows());
        model.setLegacyCharts(true, false);
        // The flag itself does change; what has to stay is the layout, checked below against the
        // noted values.
        QVERIFY(model.legacyCharts());
        QCOMPARE(QSize(fixture.wrapper.numberOfColumns(), fixture.wrapper.numberOfRows()), grid);
        // The extra parentheses are needed: without them the preprocessor would take the commas
        // inside the braces as separating arguments of QCOMPARE.
        QCOMPARE((QList<double>{model.minimumPatchHeight(), model.maximumPatchHeight(), model.minimumPatchWidth(),
                                model.maximumPatchWidth()}),
                 limits);
        QCOMPARE(model.currentPatchHeight(), height);
        QVERIFY(model.chartPatchHeight() >= model.minimumPatchHeight());
    }

    // Covers three rules of the model: the bar code and tight margins exclude each other, the
    // scanning table falls back to one measurement mode in printer QA, and a saved workflow makes
    // the chart count as saved.
    void chartReaderOptions()
    {
        ChartFixture fixture(120, 7);
        TestChartModel& model = fixture.model;
        model.setBarCodeEnabled(true);
        QVERIFY(model.barCodeEnabled());
        model.setTightMarginsEnabled(true);
        QVERIFY(!model.barCodeEnabled());
        // Turning tight margins off again does not bring back the bar code they switched off.
        model.setTightMarginsEnabled(false);
        QVERIFY(!model.barCodeEnabled());
        // The scanning table in printer QA measures in single scan.
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 1);
        // Set to the other mode first, so that the 1 found afterwards comes from choosing the
        // device and not from the chart's starting state.
        fixture.chart.measurementMode = 2;
        model.setMeasurementDevice(3);
        QCOMPARE(fixture.chart.measurementMode, 1);
        // A saved workflow counts as a saved chart for the chart reader's bar code.
        model.setMeasurementDevice(7);
        model.setBarCodeEnabled(true);
        // Cleared by hand, so that only onCheckForSaved() can be what sets it again.
        model.chartSaved = false;
        model.onCheckForSaved();
        QVERIFY(model.chartSaved);
    }

    // Readings belong to the instrument that took them: laid out for another
    // instrument the chart holds none, nor the serial number of the one that
    // read; the device laid out again keeps them.
    void readingsGoWithTheirInstrument_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<bool>("kept");
        QTest::newRow("the same device again") << 1 << true;
        QTest::newRow("the scanning table") << 3 << false;
        QTest::newRow("the chart reader") << 7 << false;
    }
    void readingsGoWithTheirInstrument()
    {
        QFETCH(int, device);
        QFETCH(bool, kept);
        ChartFixture fixture(120, 1);
        TestChartModel& model = fixture.model;
        // Readings, the selected condition and the serial number are all filled in, so that each
        // trace of the instrument can be checked for staying or going.
        for (Quvx::Patch& patch : fixture.chart.patchesRef())
            patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::LabColorValue(50, 1, 2));
        fixture.chart.setSelectedMeasurementCondition(ILLUMINATION_M2);
        fixture.chart.setMeasurementDeviceSerialNumber(2000001);
        // Asked before the switch, since the answer tells a caller whether choosing this device
        // would drop readings. For device 1, which took them, it is false.
        QVERIFY(model.holdsReadingsOfAnother(device) != kept);
        QSignalSpy dropped(&model, &TestChartModel::sgReadingsDropped);
        model.setMeasurementDevice(device);
        QCOMPARE(fixture.chart.measurementDevice(), device);
        QCOMPARE(fixture.chart.hasMeasurements(), kept);
        QCOMPARE(fixture.chart.hasAnyMeasurement(), kept);
        QCOMPARE(fixture.chart.measurementDeviceSerialNumber(), kept ? 2000001 : 0);
        // -1 means that no measurement condition is selected; a dropped set of readings must not
        // leave its condition behind.
        QCOMPARE(fixture.chart.selectedMeasurementCondition(), kept ? int(ILLUMINATION_M2) : -1);
        QCOMPARE(dropped.count(), kept ? 0 : 1);
        // Only the readings go: the chart keeps its 120 patches on the new device.
        QCOMPARE(fixture.chart.patchCount(), 120);
        // Nothing is left to drop for the device that read.
        if (!kept)
            QVERIFY(!model.holdsReadingsOfAnother(1));
    }

    // The chart reader's bar code prints the chart's title: a chart renamed
    // after it was saved (a profile built from it takes the profile's name)
    // counts as saved again only once it is saved under its new name.
    void renamedChartWaitsToBeSaved()
    {
        // Goes through the ways a title and its file can part and meet again: rename, save under
        // the new name, load from a file, and a saved workflow.
        ChartFixture fixture(120, 7);
        TestChartModel& model = fixture.model;
        model.setBarCodeEnabled(true);
        model.chartSaved = false;
        QVERIFY(!model.chartSavedUnderItsTitle());
        const QString first = m_folder.filePath(QStringLiteral("Reader chart.txf"));
        // Saving gives the chart the base name of the file as its title, here "Reader chart", so
        // title and saved name agree right after it.
        QVERIFY(model.saveTestChart(first, QStringLiteral("Test chart files (*.txf)")));
        QVERIFY(model.chartSavedUnderItsTitle());
        fixture.chart.setTitle(QStringLiteral("Press one_A3"));
        // Two separate facts: chartSaved still says that the chart was written at some time, while
        // chartSavedUnderItsTitle() compares the title of now with the one it was saved under.
        QVERIFY(model.chartSaved);
        QVERIFY(!model.chartSavedUnderItsTitle());
        QVERIFY(model.saveTestChart(m_folder.filePath(QStringLiteral("Press one_A3.txf")),
                                    QStringLiteral("Test chart files (*.txf)")));
        QVERIFY(model.chartSavedUnderItsTitle());
        // Loaded from a file, the chart bears the file's name.
        fixture.chart.setTitle(QStringLiteral("Another"));
        // A return value of 0 means the chart was loaded.
        QCOMPARE(model.loadTestChart(first), 0);
        QCOMPARE(model.title(), QStringLiteral("Reader chart"));
        QVERIFY(model.chartSavedUnderItsTitle());
        // So does a workflow saved with it.
        fixture.chart.setTitle(QStringLiteral("In the workflow"));
        QVERIFY(!model.chartSavedUnderItsTitle());
        model.onCheckForSaved();
        QVERIFY(model.chartSavedUnderItsTitle());
    }

    // Basic-mode printer profiling in the United States (this process runs
    // with the locale en_US).
    void basicModeInNonMetricCountry()
    {
        ChartFixture fixture(120, 1);
        // Unit and saved flag start opposite to what basic mode should leave, millimetres and
        // saved, so both have to be changed by initForWorkflow().
        fixture.chart.setDimensionUnit(2);
        fixture.model.chartSaved = true;
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileEasy, 1);
        fixture.model.initForWorkflow();
        QCOMPARE(fixture.chart.dimensionUnit(), 0);
        // Format 16 is Letter, the standard paper that goes with the inches chosen above for this
        // country.
        QCOMPARE(fixture.chart.paperFormat(), 16);
        // The hand-held reads Letter in landscape.
        QCOMPARE(fixture.chart.paperOrientation(), 1);
        QVERIFY(qAbs(fixture.chart.printMarginTopCm() - 0.5) < 1e-9);
        QVERIFY(qAbs(fixture.chart.printMarginLeftCm() - 0.5) < 1e-9);
        QVERIFY(fixture.chart.usePatchSettingDefaults);
        QVERIFY(fixture.chart.standardPaperSize());
        QVERIFY(!fixture.model.chartSaved);
    }

    void paperFormats()
    {
        ChartFixture fixture(120, 2);
        QSignalSpy view(&fixture.model, &TestChartModel::sgUpdateView);
        // Format 2 is a standard paper, and choosing it updates the view exactly once. Format 0,
        // chosen further down, stands for a custom size, so the chart then no longer counts as
        // standard paper.
        fixture.model.setPaperFormat(2);
        QCOMPARE(fixture.chart.paperOrientation(), 0);
        QVERIFY(fixture.chart.standardPaperSize());
        QCOMPARE(view.count(), 1);
        fixture.model.setPaperFormat(0);
        QVERIFY(!fixture.chart.standardPaperSize());
        fixture.chart.setDimensionUnit(2);
        fixture.model.setCustomPageSize(false, 210.06, 297.09);
        // Page sizes are cut to tenths, not rounded: 210.06 mm gives 2100.6 tenths, cut to 2100
        // and so 210.0. In inches 210.06 / 25.4 is 8.27, which becomes 8.2. The expected value
        // uses the same steps, so it meets the same floating-point result.
        QCOMPARE(fixture.model.pageWidth(), int(210.06 * 10) * 0.1);
        fixture.chart.setDimensionUnit(0);
        QCOMPARE(fixture.model.pageWidth(), int(210.06 / 25.4 * 10) * 0.1);
        fixture.model.setPrinterName(QString());
        fixture.model.setPrinterName(QStringLiteral("Palimor_PS"));
        // A null name is ignored, so the printer chosen before it stays with the chart.
        fixture.model.setPrinterName(QString());
        QCOMPARE(fixture.chart.printerName, QStringLiteral("Palimor_PS"));
        fixture.model.setPrinterName(QStringLiteral(""));
        QCOMPARE(fixture.chart.printerName, QString());
    }

    void chartFileRoundTrip()
    {
        ChartFixture fixture;
        TestChartModel& model = fixture.model;
        const QString path = m_folder.filePath(QStringLiteral("round trip.txf"));
        QVERIFY(model.saveTestChart(path, QStringLiteral("Test chart files (*.txf)")));
        QVERIFY(PalimorTest::mainLogText().contains(QStringLiteral("Saved Test Chart: ") + path));
        QCOMPARE(fixture.chart.title(), QStringLiteral("round trip"));

        // Starts without patches, so whatever is compared below can only have come from the file.
        ChartFixture loaded(0);
        QSignalSpy animate(&loaded.model, &TestChartModel::sgAnimateUpdate);
        QSignalSpy updated(&loaded.model, &TestChartModel::sgTestChartInfoUpdated);
        QCOMPARE(loaded.model.loadTestChart(path), 0);
        // A successful load sends the animation signal twice; the refused load in the OBC case
        // further down sends none.
        QCOMPARE(animate.count(), 2);
        QCOMPARE(updated.count(), 1);
        QCOMPARE(loaded.chart.title(), QStringLiteral("round trip"));
        QCOMPARE(loaded.chart.patchCount(), fixture.chart.patchCount());
        // A sample is enough: with 120 patches the steps of 17 look at 0, 17, 34 and so on to 119,
        // which takes in both the first and the last patch.
        for (int i = 0; i < loaded.chart.patchCount(); i += 17) {
            Quvx::ColorValue* saved = nullptr;
            Quvx::ColorValue* read = nullptr;
            // Checked before the comparison, because the pointers are null unless targetColor()
            // finds a color of that kind.
            QVERIFY(fixture.chart.patchesRef()[i].targetColor(9, saved));
            QVERIFY(loaded.chart.patchesRef()[i].targetColor(9, read));
            QCOMPARE(read->coordinates(), saved->coordinates());
        }
        QCOMPARE(loaded.model.numberOfPages(), fixture.model.numberOfPages());
    }

    void loadFailures()
    {
        ChartFixture fixture;
        // Noted so that the failed loads below can be shown to leave the present chart as it was.
        const int patches = fixture.chart.patchCount();
        QCOMPARE(fixture.model.loadTestChart(m_folder.filePath(QStringLiteral("missing.txf"))), 1);
        QVERIFY(PalimorTest::mainLogText().contains(QStringLiteral("Unable to load file: ")));
        const QString notCxf = m_folder.filePath(QStringLiteral("not a chart.txf"));
        QFile file(notCxf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Plain text under the chart ending: the file exists and can be opened, so the refusal has
        // to come from its content.
        file.write("CGATS.17\nplain text, not a chart document\n");
        // Closed before loading, so that the text has left the buffer and the loader sees the
        // whole file.
        file.close();
        QCOMPARE(fixture.model.loadTestChart(notCxf), 1);
        QCOMPARE(fixture.model.loadTestChartFromProfile(notCxf), 1);
        QCOMPARE(fixture.chart.patchCount(), patches);
        QVERIFY(!fixture.model.saveTestChart(QString(), QStringLiteral("Test chart files (*.txf)")));
        QVERIFY(PalimorTest::mainLogText().contains(QStringLiteral("Empty test chart path")));
    }

    // In the OBC workflow only the second-generation instruments' charts load.
    void obcChartOfAnotherDevice()
    {
        ChartFixture fixture;
        const QString path = m_folder.filePath(QStringLiteral("hand held.txf"));
        fixture.chart.setMeasurementDevice(0);
        QVERIFY(fixture.model.saveTestChart(path, QStringLiteral("Test chart files (*.txf)")));
        // Holds another patch count, device and title than the file, so even a partly loaded chart
        // would show.
        ChartFixture target(60, 5);
        target.chart.setTitle(QStringLiteral("kept"));
        // Switched only now: the file had to be written while the printer-profile workflow was
        // still in force.
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileOBC, 1);
        QSignalSpy animate(&target.model, &TestChartModel::sgAnimateUpdate);
        // 2 is the answer for a chart of a device this workflow does not take, apart from the 1
        // for a file that cannot be read.
        QCOMPARE(target.model.loadTestChart(path), 2);
        QCOMPARE(animate.count(), 0);
        QCOMPARE(target.chart.title(), QStringLiteral("kept"));
        QCOMPARE(target.chart.patchCount(), 60);
    }

    // In printer QA a file that is no known wedge leaves the reset chart,
    // titled with the file's name.
    void unknownWedgeLayout()
    {
        ChartFixture fixture;
        const QString path = m_folder.filePath(QStringLiteral("no wedge.txf"));
        QVERIFY(fixture.model.saveTestChart(path, QStringLiteral("Test chart files (*.txf)")));
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 1);
        ChartFixture target(0, 5);
        // Has to exist before the load, because it answers the message box that opens during it
        // and records the text and title.
        ModalAnswer answers;
        // The load still returns 0. That the wedge was refused shows in the message, the empty
        // chart and the log line, not in the return value.
        QCOMPARE(target.model.loadTestChart(path), 0);
        QCOMPARE(answers.seen, QStringList{QStringLiteral("No valid control wedge patches detected")});
        QCOMPARE(answers.titles, QStringList{QStringLiteral("Cannot load control wedge")});
        QCOMPARE(target.chart.patchCount(), 0);
        QCOMPARE(target.chart.title(), QStringLiteral("no wedge"));
        QVERIFY(PalimorTest::mainLogText().contains(
            QStringLiteral("Cannot load control wedge. No valid control wedge patches detected in no wedge")));
    }

    // A chart file that cannot be written does not count as saved, so that
    // printing never waits on a chart file that does not exist.
    void failedSaveIsNotSaved_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("viewUpdated");
        // The filter selects the writer, and the two writers differ when they fail: the CGATS one
        // still updates the view once, the chart-file one leaves it alone.
        QTest::newRow("CGATS") << QStringLiteral("Palimor CGATS(*.txt)") << true;
        QTest::newRow("chart file") << QStringLiteral("Test chart files (*.txf)") << false;
    }
    void failedSaveIsNotSaved()
    {
        QFETCH(QString, filter);
        QFETCH(bool, viewUpdated);
        ChartFixture fixture(120, 7);
        fixture.model.setBarCodeEnabled(true);
        fixture.model.chartSaved = false;
        // The folders in this path do not exist, so opening the file for writing fails.
        const QString path = m_folder.filePath(QStringLiteral("no/such/folder/chart.txt"));
        QSignalSpy views(&fixture.model, &TestChartModel::sgUpdateView);
        QVERIFY(!fixture.model.saveTestChart(path, filter));
        QCOMPARE(views.count(), viewUpdated ? 1 : 0);
        QVERIFY(!fixture.model.chartSaved);
        QVERIFY(!PalimorTest::mainLogText().contains(QStringLiteral("Saved Test Chart: ") + path));
        // The same model then saves to a folder that exists, which shows that the flag stayed
        // false because of the failed write and not for another reason.
        QVERIFY(fixture.model.saveTestChart(m_folder.filePath(QStringLiteral("reader.txf")),
                                            QStringLiteral("Test chart files (*.txf)")));
        QVERIFY(fixture.model.chartSaved);
    }

    void chartImages()
    {
        ChartFixture empty(0);
        // A chart that was never laid out has no pages, so 0 images are written.
        QCOMPARE(empty.model.saveChartImages(m_folder.filePath(QStringLiteral("none.tif")), ChartImageTiff), 0);
        ChartFixture fixture(600, 0);
        fixture.model.setPatchWidth(fixture.model.maximumPatchWidth());
        fixture.model.setPatchHeight(fixture.model.maximumPatchHeight());
        QVERIFY(fixture.model.recreateGenerator());
        fixture.model.pageImage(1, 60, 80);
        const int pages = fixture.model.numberOfPages();
        // The return value counts the pages written. With several pages the number goes between
        // name and ending: pages.tif becomes pages_1_N.tif for the first of N pages.
        QCOMPARE(fixture.model.saveChartImages(m_folder.filePath(QStringLiteral("pages.tif")), ChartImageTiff), pages);
        QVERIFY(QFile::exists(m_folder.filePath(QStringLiteral("pages_1_%1.tif").arg(pages))));
        // The preview keeps the paper's proportions.
        const QSize size = fixture.model.previewSize(1000, 1000);
        // The longer side fills the box of 1000. The shorter one is rounded to whole pixels, so
        // the ratio may differ a little from the paper's.
        QCOMPARE(qMax(size.width(), size.height()), 1000);
        const double paper = fixture.model.printablePaperWidth() / fixture.model.printablePaperHeight();
        QVERIFY2(qAbs(double(size.width()) / size.height() - paper) < 0.01, qPrintable(QString::number(paper)));
        QVERIFY(fixture.model.removeTestChartFiles(QString()));
    }

    // A paper chosen after the last preview reaches the saved pages: they are
    // laid out as the chart says, as the measure step will lay it out.
    void savedPagesFollowThePaperChosenSincePreview()
    {
        // The order is the point here: preview on one paper, change the paper, save without
        // another preview. Saving has to lay the chart out again and must not reuse the pages of
        // the preview.
        ChartFixture fixture(800, 1);
        fixture.model.setPaperFormat(1);
        fixture.model.pageImage(1, 60, 80);
        const int before = fixture.chart.numberOfColumns();
        fixture.model.setPaperFormat(2);
        const int saved = fixture.model.saveChartImages(m_folder.filePath(QStringLiteral("paper.tif")), ChartImageTiff);
        QVERIFY(saved > 0);
        // A second generator made straight from the chart gives the expected layout, independent
        // of anything the model has kept.
        TestChartWrapper fresh;
        QVERIFY(fresh.createGenerator(fixture.chart) > 0);
        // Guards the case itself: if both papers gave the same number of columns, pages of the old
        // layout would pass unnoticed.
        QVERIFY2(fresh.numberOfColumns() != before, "the two papers give the same layout");
        QCOMPARE(fixture.wrapper.numberOfColumns(), fresh.numberOfColumns());
        QCOMPARE(fixture.wrapper.numberOfRows(), fresh.numberOfRows());
        QCOMPARE(saved, fresh.numberOfPages());
    }
};

// Has a main of its own because the locale must be in the environment before Qt reads it.
int main(int argc, char* argv[])
{
    // Basic-mode profiling takes its unit and paper from the country.
    qputenv("LC_ALL", "en_US.UTF-8");
    // When the environment cannot be prepared the process ends with the skip code, so the run is
    // reported as skipped and not as failed.
    if (!PalimorTest::prepareEnvironment())
        return PalimorTest::SkipReturnCode;
    QApplication app(argc, argv);
    // Fonts are then sized for 96 dpi whatever the screen reports, which keeps text sizes equal
    // between machines.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    PALIMOR_TEST_INSTALL_EDITION
    TestTestChartModel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_TestChartModel.moc"
