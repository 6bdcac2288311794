/*
 * Runs a reference-chart workflow through file import, layout, preview and saving, and checks what
 * reaches the chart, the model and the user's dialogs. Small builders supply the input: a
 * Chromabin XML text, patches with nothing but a place, and a chart of four measured patches. An
 * import writes its patches to the workflow's chart and chart-reader geometry to the measurement
 * model; saving then puts both into one document. Imports answer with a number, 0 for success and
 * 2 for refusal, and tell the reason in a dialog whose text the tests read.
 */
#include "ColorSample.h"
#include "CmykColorValue.h"
#include "CxfTestSupport.h"
#include "LabColorValue.h"
#include "LogText.h"
#include "MeasureReferenceChartWorkflow.h"
#include "ModalAnswer.h"
#include "NoTestChartMeasurementModel.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QFileDialog>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QSignalSpy>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

using AttributeMap = WorkFlow::AttributeMap;

// The getter is shared with the measure-chart workflow and returns that base type, so the result
// is cast down. The cast gives null if the current workflow is of another kind.
MeasureReferenceChartWorkflow* newReferenceWorkflow()
{
    WorkflowModel::setWorkflowType(eWorkflowType::MeasureReferenceChart, 1);
    WorkFlow::createInstance(eWorkflowType::MeasureReferenceChart);
    return qobject_cast<MeasureReferenceChartWorkflow*>(WorkFlow::getMeasurePrintChartWorkflow());
}

// A Chromabin XML chart of one page with four CMYK patches in two rows;
// the default header is for a hand-held instrument.
QByteArray chromabinChart(const QByteArray& header = "<patchSpec intendedInstrument=\"Pellax\"/>")
{
    // The patches differ only in cyan, from 10 to 40. The header goes in front of the pages, so a
    // test can swap the instrument description while the page stays the same.
    QByteArray patches;
    for (int n = 1; n <= 4; ++n)
        patches += "<patchSpec colorSpace=\"CMYK\" deviceValues=\"" + QByteArray::number(n * 10) + " 0 0 0\"/>";
    return "<?xml version=\"1.0\"?>\n<root colorSpace=\"CMYK\" targetName=\"Wedge\">" + header + "<pages>"
           "<targetPage totalPatches=\"4\" Rows=\"2\" Columns=\"2\" Priority=\"Row\" index=\"1\">"
           + patches + "</targetPage></pages></root>";
}

QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& content)
{
    const QString path = folder.filePath(name);
    // The file object is local, so its destructor closes the file and writes out the buffer before
    // the caller uses the path.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// Sets nothing but the place, with no colour and no index. Whether rows and columns count from 0
// or 1 is up to the calling test: imported locations start at 1, those for the preview at 0.
Quvx::Patch patchAt(int page, int row, int column)
{
    Quvx::Patch patch;
    patch.location.page = page;
    patch.location.row = row;
    patch.location.column = column;
    return patch;
}

// Four measured CMYK patches in two rows, read on the first chart reader.
MeasureReferenceChartWorkflow* measuredReference()
{
    MeasureReferenceChartWorkflow* workflow = newReferenceWorkflow();
    Quvx::PatchList_t patches;
    for (int i = 0; i < 4; ++i) {
        // Rows and columns count from 1 here, and the index runs along the row: patch 3 is at row
        // 3 / 2 + 1 = 2 and column 3 % 2 + 1 = 2.
        Quvx::Patch patch = patchAt(1, i / 2 + 1, i % 2 + 1);
        patch.index = i;
        patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{i * 10.0, 0, 50, 5}));
        patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::LabColorValue(60.0 - i, 2.5 * i, -8.0));
        patches << patch;
    }
    workflow->chart().setPatches(patches, QStringLiteral("All"));
    workflow->chart().colorSpace = 1; // CMYK
    workflow->chart().setTestChartType(1); // an unset type would read back as the first one
    // Device 5 is a chart reader. After loading, this number decides which list of devices is
    // offered.
    workflow->chart().setMeasurementDevice(5);
    ChartReaderChartInfo geometry;
    geometry.numberOfRows = 2;
    geometry.numberOfColumns = 2;
    geometry.patchSizeX = 6.5f;
    // Documents keep lengths to one decimal.
    geometry.markerPatchDistance = 1.5f;
    // The geometry belongs to the model, not to the chart, so it has to be stored separately. The
    // static_cast relies on the model type that newWorkflowIsEmpty checks.
    static_cast<NoTestChartMeasurementModel*>(workflow->measurementModel())->storeChartReaderChartInfo(geometry);
    return workflow;
}

QString documentText(const QString& path)
{
    return CxfTest::withoutDates(QString::fromUtf8(CxfTest::fileBytes(path)));
}

}

// The reference-chart workflow: its empty start, the page-by-page preview,
// the layout of imported locations, device choices and the import roads'
// refusals.
class tst_MeasureReferenceChartWorkflow : public QObject
{
    Q_OBJECT
private slots:
    // Unlike the grid workflow, this one starts with no rows and no columns, because its size
    // comes from the imported file. It still reports one page, and its swatch patch has no target
    // colour.
    void newWorkflowIsEmpty()
    {
        MeasureReferenceChartWorkflow* workflow = newReferenceWorkflow();
        QVERIFY(workflow);
        QCOMPARE(workflow->numberOfRows(), 0);
        QCOMPARE(workflow->numberOfColumns(), 0);
        QCOMPARE(workflow->chart().patchesRef().size(), 0);
        QCOMPARE(workflow->pageCount(), 1);
        QVERIFY(!workflow->isChromabinReference());
        QCOMPARE(workflow->helpTopic(), QStringLiteral("DefineReference"));
        auto* model = qobject_cast<NoTestChartMeasurementModel*>(workflow->measurementModel());
        QVERIFY(model && model->isReferenceChart());
        Quvx::ColorValue* target = nullptr;
        QVERIFY(!workflow->swatchPatch().targetColorByIndex(0, target));
        // Steps 8 and 57 are the measurement and the definition of the chart, the two places where
        // openDialogFilters expects an open dialog. Neighbouring numbers are tried to show that
        // the match is exact.
        for (int step : {8, 57})
            QVERIFY(workflow->hasImportButton(static_cast<eWorkflowStep>(step)));
        for (int step : {7, 9, 53, 58})
            QVERIFY(!workflow->hasImportButton(static_cast<eWorkflowStep>(step)));

        QGraphicsScene scene;
        QGraphicsView view(&scene);
        QRectF rect(3, 4, 50, 50);
        workflow->drawChartPreview(scene, &view, rect);
        // With nothing to draw, the corner at 3, 4 is kept and the size shrinks to zero.
        QCOMPARE(rect, QRectF(3, 4, 0, 0));
        QVERIFY(scene.items().isEmpty());
    }

    void previewPageByPage_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QPointF>("position");
        // Two pages with a gap of 10 units are stacked if they are wider than high, and otherwise
        // stand side by side. Four rows by six columns give a height of 40 + 10 + 40 = 90 and a
        // width of 60. Six by four give a width of 90 and a height of 60, and a square page also
        // goes to the side.
        QTest::newRow("stacked") << 4 << 6 << QSizeF(60, 90) << QPointF(30, 60);
        QTest::newRow("side by side") << 6 << 4 << QSizeF(90, 60) << QPointF(80, 10);
        QTest::newRow("square") << 5 << 5 << QSizeF(110, 50) << QPointF(90, 10);
    }

    void previewPageByPage()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QSizeF, size);
        QFETCH(QPointF, position);
        MeasureReferenceChartWorkflow* workflow = newReferenceWorkflow();
        workflow->setNumberOfRows(rows);
        workflow->setNumberOfColumns(columns);
        Quvx::PatchList_t& patches = workflow->chart().patchesRef();
        // The filler brings the list up to two full pages together with the two patches added
        // below. These patches share one cell of page 1, so they cannot be mistaken for the patch
        // that is probed on page 2.
        for (int i = 0; i < 2 * rows * columns - 2; ++i)
            patches.append(patchAt(1, 0, 0));
        // Row 1, column 3 of the second page. When stacked, with four rows, it is drawn at x = 30
        // and y = 40 + 10 + 10 = 60; beside the first page, with four columns, at x = 40 + 10 + 30
        // = 80 and y = 10.
        patches.append(patchAt(2, 1, 3));
        // A patch with a negative row has no place on the page and is not drawn, so the scene
        // holds one item fewer than the list has patches.
        patches.append(patchAt(1, -1, 2));
        QGraphicsScene scene;
        QGraphicsView view(&scene);
        QRectF rect;
        workflow->drawChartPreview(scene, &view, rect);
        QCOMPARE(rect.size(), size);
        QCOMPARE(scene.sceneRect(), rect);
        QCOMPARE(scene.items().size(), 2 * rows * columns - 1);
        // One square unit is enough as a probe: if the second page were placed on the wrong side,
        // nothing would lie there.
        QVERIFY(!scene.items(QRectF(position, QSizeF(1, 1))).isEmpty());
    }

    void layoutOfImportedLocations_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        // A page of 10 by 12 holds 120 patches. The 121st needs a second page, while exactly 120
        // must not open an empty one.
        QTest::newRow("121 patches") << 121 << 2;
        QTest::newRow("120 patches") << 120 << 1;
    }

    void layoutOfImportedLocations()
    {
        QFETCH(int, count);
        QFETCH(int, pages);
        MeasureReferenceChartWorkflow* workflow = newReferenceWorkflow();
        workflow->setNumberOfRows(10);
        workflow->setNumberOfColumns(12);
        // The patches claim page 1 throughout, and patch 120 even repeats row 1, column 1. The
        // number of pages must therefore follow from the count of patches, not from the stored
        // page numbers.
        for (int i = 0; i < count; ++i)
            workflow->chart().patchesRef().append(patchAt(1, i % 10 + 1, (i / 10) % 12 + 1));
        QVERIFY(workflow->applyPatchLayout());
        QCOMPARE(workflow->chart().numberOfPages(), pages);
        // Imported places count from 1, and the layout shifts them to count from 0.
        QCOMPARE(workflow->chart().patchesRef().first().location.row, 0);
        QCOMPARE(workflow->chart().patchesRef().first().location.column, 0);
    }

    // A default patch has row -1, meaning no place. The layout then refuses and leaves the patch
    // as it is, instead of shifting the -1 or inventing a place.
    void noLayoutWithoutLocations()
    {
        MeasureReferenceChartWorkflow* workflow = newReferenceWorkflow();
        workflow->chart().patchesRef().append(Quvx::Patch());
        QVERIFY(!workflow->applyPatchLayout());
        QCOMPARE(workflow->chart().patchesRef().first().location.row, -1);
    }

    void deviceChoicesFollowTheDevice_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<QList<MeasurementDevice>>("choices");
        // Chart readers and hand-held devices are never offered together. A chart set to any
        // reader gets the readers 5 to 8; a chart set to a hand-held device, or to none (-1), gets
        // the hand-held ones.
        const QList<MeasurementDevice> readers = {5, 6, 7, 8};
        const QList<MeasurementDevice> handheld = handheldModelNames().keys();
        QTest::newRow("chart reader") << 6 << readers;
        QTest::newRow("hand-held") << 0 << handheld;
        QTest::newRow("none") << -1 << handheld;
    }

    void deviceChoicesFollowTheDevice()
    {
        QFETCH(int, device);
        QFETCH(QList<MeasurementDevice>, choices);
        MeasureReferenceChartWorkflow* workflow = newReferenceWorkflow();
        workflow->chart().setMeasurementDevice(device);
        QSignalSpy spy(workflow, &MeasurePrintChartWorkflow::sgSetDeviceChoices);
        workflow->updateDeviceChoices();
        QCOMPARE(spy.at(0).at(0).value<MeasurementDeviceMap_t>().keys(), choices);
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // The %1 is filled with the path in the test. A csv is refused for its extension alone,
        // while TXT and XML in capitals must still reach their own import and fail there, which
        // the different messages prove.
        QTest::newRow("csv") << "chart.csv" << "Unrecognized file extension:\n\n%1";
        QTest::newRow("upper-case TXT") << "missing.TXT" << "Error opening CGATS file: \n\n%1.";
        QTest::newRow("missing XML") << "chart.XML" << "Error opening Chromabin XML file: \n\n%1.";
    }

    void refusedFiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        MeasureReferenceChartWorkflow* workflow = newReferenceWorkflow();
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        ModalAnswer modal;
        QCOMPARE(workflow->importReferenceFile(path), 2);
        // The file layer may tell of the missing file first.
        QVERIFY(!modal.seen.isEmpty());
        // Only the last message is compared, since another one may come before it.
        QCOMPARE(modal.seen.last(), message.arg(path));
        QVERIFY(!workflow->isChromabinReference());
    }

    void chromabinXmlImport()
    {
        MeasureReferenceChartWorkflow* workflow = newReferenceWorkflow();
        QTemporaryDir folder;
        ModalAnswer modal;
        // Zero means success. No dialog may appear, and the flag for a Chromabin reference is set.
        QCOMPARE(workflow->importReferenceFile(writeFile(folder, "chart.xml", chromabinChart())), 0);
        QVERIFY(modal.seen.isEmpty());
        QVERIFY(workflow->isChromabinReference());
        QCOMPARE(workflow->chart().patchesRef().size(), 4);
        // Asking through the model as well shows that it sees the imported patches and not an
        // older chart.
        QCOMPARE(workflow->measurementModel()->testChartInfo()->patchesRef().size(), 4);

        // A failed import leaves the flag and the chart.
        const QString broken = writeFile(folder, "broken.xml", "<root");
        // The parser's complaint goes to the log, while the user gets the same message as for a
        // missing file. Searching only after this mark leaves out what was logged before.
        const int logBefore = PalimorTest::mainLogText().size();
        QCOMPARE(workflow->importReferenceFile(broken), 2);
        QVERIFY(PalimorTest::mainLogText().mid(logBefore).contains(QStringLiteral("Error reading Chromabin XML file")));
        QCOMPARE(modal.seen.last(), QStringLiteral("Error opening Chromabin XML file: \n\n%1.").arg(broken));
        QVERIFY(workflow->isChromabinReference());
        QCOMPARE(workflow->chart().patchesRef().size(), 4);
    }

    void chromabinChartReaderGeometryReachesTheModel()
    {
        MeasureReferenceChartWorkflow* workflow = newReferenceWorkflow();
        auto* model = static_cast<NoTestChartMeasurementModel*>(workflow->measurementModel());
        ChartReaderChartInfo before;
        // A value that neither chart contains, so it is easy to tell whether the import left the
        // geometry alone or wrote over it.
        before.patchSizeX = 99.0f;
        model->storeChartReaderChartInfo(before);
        QTemporaryDir folder;
        ModalAnswer modal;

        // A hand-held chart carries no chart-reader layout: the model keeps its geometry.
        QCOMPARE(workflow->importReferenceFile(writeFile(folder, "handheld.xml", chromabinChart())), 0);
        ChartReaderChartInfo geometry;
        model->chartReaderChartInfo(geometry);
        QCOMPARE(geometry.patchSizeX, 99.0f);

        // The header replaces the default one and describes a chart reader. Its attributes must
        // land in the right fields: patchWidth 8 in patchSizeX, patchHeight 10 in patchSizeY, and
        // the bar's Thickness 4 in barSizeY. The two columns come from the page element, not from
        // this header.
        const QByteArray reader = "<basePageDescription Width=\"210\"/><patchSpec intendedInstrument=\"Ostrel\" "
                                  "patchWidth=\"8\" patchHeight=\"10\"><TargetConfiguration DisplayName=\"Ostrel\">"
                                  "<DesignSettings LeftMargin=\"12\"><AlignmentBar Spacing=\"3\" Thickness=\"4\"/>"
                                  "</DesignSettings></TargetConfiguration></patchSpec>";
        QCOMPARE(workflow->importReferenceFile(writeFile(folder, "reader.xml", chromabinChart(reader))), 0);
        model->chartReaderChartInfo(geometry);
        QCOMPARE(geometry.patchSizeX, 8.0f);
        QCOMPARE(geometry.patchSizeY, 10.0f);
        QCOMPARE(geometry.numberOfColumns, 2);
        QCOMPARE(geometry.barSizeY, 4.0f);
    }

    void openDialogFilters_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("filters");
        const QString cgats = QStringLiteral("Lathmark5 CGATS files (*.txt)");
        const QString rmxf = QStringLiteral("Reference Measurement files (*.rmxf)");
        const QString tdt = QStringLiteral("Tab Delimited Text files (TDT) (*.txt)");
        // Defining the chart offers four kinds of file. In the measurement step the Chromabin XML
        // filter is missing, and the others keep their order.
        QTest::newRow("define chart") << 57 << QStringList{cgats, rmxf, QStringLiteral("Chromabin XML files (*.xml)"), tdt};
        QTest::newRow("measurement") << 8 << QStringList{cgats, rmxf, tdt};
    }

    void openDialogFilters()
    {
        QFETCH(int, step);
        MeasureReferenceChartWorkflow* workflow = newReferenceWorkflow();
        ModalAnswer modal(QMessageBox::Cancel, false);
        QStringList offered;
        // The filters have to be read while the dialog is open, so the hook copies them out. The
        // test needs them after onImportButtonPressed has returned.
        modal.onDialog = [&offered](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                offered = files->nameFilters();
        };
        QSignalSpy green(workflow, &MeasurePrintChartWorkflow::sgWorkflowStepSetGreen);
        workflow->onImportButtonPressed(static_cast<eWorkflowStep>(step));
        QTEST(offered, "filters");
        // No file was imported, so the step must not be marked as done.
        QCOMPARE(green.size(), 0);
    }

    void chartReaderGeometryOfTheModel()
    {
        MeasureReferenceChartWorkflow* workflow = newReferenceWorkflow();
        auto* model = qobject_cast<NoTestChartMeasurementModel*>(workflow->measurementModel());
        QVERIFY(model);
        // Every key has a different number, so a value that lands in the wrong field is noticed.
        // 250.5 and 8.25 can be held exactly in a float, which lets the comparison below be exact.
        model->setChartReaderChartInfo({{"NumberOfRows", "12"}, {"NumberOfColumns", "20"}, {"ChartSizeX", "250.5"},
                                        {"BarSizeX", "3"}, {"BarSizeY", "4"}, {"DistancePaperEdgeToBar", "5"},
                                        {"DistBarToFirstLine", "6"}, {"MarkersDistance", "7"}, {"PatchSizeX", "8.25"},
                                        {"PatchSizeY", "9"}, {"MarkerPatchDistance", "10"}});
        ChartReaderChartInfo geometry;
        model->chartReaderChartInfo(geometry);
        QCOMPARE(geometry.numberOfRows, 12);
        QCOMPARE(geometry.numberOfColumns, 20);
        const QVector<float> sizes{geometry.chartSizeX, geometry.barSizeX, geometry.barSizeY,
                                   geometry.distancePaperEdgeToBar, geometry.distBarToFirstLine,
                                   geometry.markersDistance, geometry.patchSizeX, geometry.patchSizeY,
                                   geometry.markerPatchDistance};
        QCOMPARE(sizes, (QVector<float>{250.5f, 3, 4, 5, 6, 7, 8.25f, 9, 10}));

        // Every reading starts from zeros: missing or unreadable keys give 0.
        model->setChartReaderChartInfo({{"NumberOfRows", "x"}, {"PatchSizeY", "11"}});
        // The struct still holds the numbers of the first reading. Rows, columns and the chart
        // width must be overwritten with 0, not left at 12, 20 and 250.5.
        model->chartReaderChartInfo(geometry);
        QCOMPARE(geometry.numberOfRows, 0);
        QCOMPARE(geometry.numberOfColumns, 0);
        QCOMPARE(geometry.patchSizeY, 11.0f);
        QCOMPARE(geometry.chartSizeX, 0.0f);

        ChartReaderChartInfo other;
        other.numberOfColumns = 3;
        // Geometry can come in as text keys or as a finished struct. Both ways fill the same
        // store, so the next reading gives the struct's 3 columns.
        model->storeChartReaderChartInfo(other);
        model->chartReaderChartInfo(geometry);
        QCOMPARE(geometry.numberOfColumns, 3);
        QCOMPARE(geometry.numberOfRows, 0);
    }

    void unreadableReferenceMeasurement()
    {
        MeasureReferenceChartWorkflow* workflow = newReferenceWorkflow();
        QTemporaryDir folder;
        // The extension is in capitals and the file exists, so the failure has to come from the
        // content. The chart stays empty and the Chromabin flag stays off.
        const QString path = folder.filePath(QStringLiteral("reference.RMXF"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("no measurements here");
        file.close();
        ModalAnswer modal;
        QCOMPARE(workflow->importReferenceFile(path), 2);
        QCOMPARE(workflow->chart().patchesRef().size(), 0);
        QVERIFY(!workflow->isChromabinReference());
    }

    void unreadableTabDelimitedFile()
    {
        MeasureReferenceChartWorkflow* workflow = newReferenceWorkflow();
        QTemporaryDir folder;
        ModalAnswer modal;
        // Tab-delimited files have their own call, because importReferenceFile treats a .txt name
        // as a CGATS file. Here exactly one message is expected, and it does not name the path.
        QCOMPARE(workflow->importTabDelimited(folder.filePath(QStringLiteral("missing.txt"))), 2);
        QCOMPARE(modal.seen, QStringList{QStringLiteral("Unable to load Tab Delimited Text measurement")});
    }

    void workflowDocumentRoundTrips()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("reference.rwxf"));
        AttributeMap given{{QStringLiteral("Auftrag"), QStringLiteral("7")}};
        QVERIFY(measuredReference()->saveWorkflow(path, given));
        // Saving adds the workflow's keys to the caller's map, which the grid workflow does not
        // do. The length is written with one decimal and a leading blank, and it still reads back
        // as 6.5 below.
        QCOMPARE(given.value(QStringLiteral("PatchSizeX")), QStringLiteral(" 6.5"));
        const QString text = documentText(path);

        MeasureReferenceChartWorkflow* loaded = newReferenceWorkflow();
        QList<eWorkflowStep> green;
        // Both handlers are connected before the load, because the signals are sent during it. The
        // device stored in the document is a chart reader, so the choices must switch to the
        // reader names.
        connect(loaded, &MeasurePrintChartWorkflow::sgWorkflowStepSetGreen,
                [&green](eWorkflowStep step, bool set) { if (set) green << step; });
        MeasurementDeviceMap_t choices;
        connect(loaded, &MeasurePrintChartWorkflow::sgSetDeviceChoices,
                [&choices](MeasurementDeviceMap_t offered) { choices = offered; });
        AttributeMap read;
        QVERIFY(loaded->loadWorkflow(path, read));
        QCOMPARE(green, QList<eWorkflowStep>{eWorkflowStep::Measurement});
        QCOMPARE(choices, chartReaderModelNames());
        // The maps are equal only because the save filled given with the same keys that the
        // document returns.
        QCOMPARE(read, given);
        QCOMPARE(loaded->chart().patchesRef().size(), 4);
        ChartReaderChartInfo geometry;
        static_cast<NoTestChartMeasurementModel*>(loaded->measurementModel())->chartReaderChartInfo(geometry);
        QCOMPARE(geometry.numberOfColumns, 2);
        QCOMPARE(geometry.patchSizeX, 6.5f);
        QCOMPARE(geometry.markerPatchDistance, 1.5f);

        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("again")));
        const QString again = folder.filePath(QStringLiteral("again/reference.rwxf"));
        // This save starts from the map that was read, so keys already present must be written
        // again with the same values for the two texts to match.
        QVERIFY(loaded->saveWorkflow(again, read));
        QCOMPARE(documentText(again), text);
    }

    void damagedWorkflowDocumentKeepsTheWorkflow()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("reference.rwxf"));
        AttributeMap given;
        QVERIFY(measuredReference()->saveWorkflow(path, given));
        const QByteArray bytes = CxfTest::fileBytes(path);
        // The cut lies 60 bytes after the start of the first M2_Measurement, so the file begins as
        // a proper document and breaks off among the readings.
        QVERIFY(CxfTest::writeBytes(path, bytes.left(bytes.indexOf("M2_Measurement") + 60)));

        MeasureReferenceChartWorkflow* workflow = newReferenceWorkflow();
        // Two patches stand against four in the document, so the count tells which chart survived
        // the failed load.
        workflow->chart().setPatches({patchAt(1, 1, 1), patchAt(1, 1, 2)}, QStringLiteral("All"));
        int green = 0;
        connect(workflow, &MeasurePrintChartWorkflow::sgWorkflowStepSetGreen, [&green] { ++green; });
        AttributeMap attributes{{QStringLiteral("Auftrag"), QStringLiteral("alt")}};
        ModalAnswer modal;
        QVERIFY(!workflow->loadWorkflow(path, attributes));
        QCOMPARE(workflow->chart().patchesRef().size(), 2);
        QCOMPARE(attributes, (AttributeMap{{QStringLiteral("Auftrag"), QStringLiteral("alt")}}));
        QCOMPARE(green, 0);
        ChartReaderChartInfo geometry;
        static_cast<NoTestChartMeasurementModel*>(workflow->measurementModel())->chartReaderChartInfo(geometry);
        // The document describes two rows, and the new model has none. Zero shows that the
        // geometry was not taken over either, although it is kept outside the chart.
        QCOMPARE(geometry.numberOfRows, 0);
    }
};

// The moc output for the class above is included last, since Q_OBJECT is used in a .cpp file.
PALIMOR_TEST_MAIN(tst_MeasureReferenceChartWorkflow)
#include "tst_MeasureReferenceChartWorkflow.moc"
