/*
 * Runs a measure-chart workflow through its public calls and checks the grid chart, the preview
 * scene, the exported files and the saved documents. Two builders hand out a new workflow, with
 * default settings or with six measured patches, so that one test's chart does not reach the next.
 * Row and column counts are mere settings until patches are built from them, so tests set the
 * counts first and build afterwards. Round trips save one workflow, create a second and load the
 * document there. The current workflow, the workflow type and the log are shared by the tests of
 * the process.
 */
#include "CGATSOptionsInfo.h"
#include "ColorSample.h"
#include "CxfTestSupport.h"
#include "LabColorValue.h"
#include "Exception.h"
#include "LogText.h"
#include "MeasurePrintChartWorkflow.h"
#include "ModalAnswer.h"
#include "NoTestChartMeasurementModel.h"
#include "RgbColorValue.h"
#include "SpectralColorValue.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPushButton>
#include <QSignalSpy>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using PalimorTest::mainLogText;

namespace {

using AttributeMap = WorkFlow::AttributeMap;

// Makes a new workflow the current one and returns it through the getter of the current workflow.
// A test that calls this twice must go on with the second pointer and leave the first alone, since
// the current workflow has been replaced.
MeasurePrintChartWorkflow* newChartWorkflow()
{
    WorkflowModel::setWorkflowType(eWorkflowType::MeasureChart, 1);
    WorkFlow::createInstance(eWorkflowType::MeasureChart);
    return WorkFlow::getMeasurePrintChartWorkflow();
}

// A grid of two rows and three columns, measured under M0.
MeasurePrintChartWorkflow* measuredGrid()
{
    // Two rows by three columns give six patches, and each gets a different Lab reading, so a
    // swapped patch would show in a comparison. Patch 5, for example, gets 45, 5.5 and -16.25. The
    // counts must be set before buildChartPatches, which takes the grid size from them.
    MeasurePrintChartWorkflow* workflow = newChartWorkflow();
    workflow->setNumberOfRows(2);
    workflow->setNumberOfColumns(3);
    workflow->buildChartPatches();
    Quvx::PatchList_t& patches = workflow->chart().patchesRef();
    for (int i = 0; i < patches.size(); ++i)
        patches[i].addMeasuredColor(ILLUMINATION_M0, new Quvx::LabColorValue(40.0 + i, 10.5 - i, -3.25 * i));
    return workflow;
}

QString documentText(const QString& path)
{
    // Dates are taken out because two documents saved one after the other may differ in them while
    // the rest is the same.
    return CxfTest::withoutDates(QString::fromUtf8(CxfTest::fileBytes(path)));
}

}

// The measure-chart workflow: the grid chart, its preview, device choices
// and the chart keys of its documents.
class tst_MeasurePrintChartWorkflow : public QObject
{
    Q_OBJECT
private slots:
    // The counts start at 18 by 28, but the patch list and the page count stay at zero until the
    // grid is built. The later tests rely on these defaults, for example to see that a failed load
    // changed nothing.
    void newWorkflowHoldsAnEmptyGrid()
    {
        MeasurePrintChartWorkflow* workflow = newChartWorkflow();
        QVERIFY(workflow);
        QCOMPARE(workflow->numberOfRows(), 18);
        QCOMPARE(workflow->numberOfColumns(), 28);
        QCOMPARE(workflow->chart().patchesRef().size(), 0);
        QCOMPARE(workflow->pageCount(), 0);
        QCOMPARE(workflow->chart().colorSpace, 1);
        QVERIFY(!workflow->isPrinterInfoShown());
        QCOMPARE(workflow->helpTopic(), QStringLiteral("DefineChart"));
        QVERIFY(workflow->measurementModel());
        // The addresses are compared, not the contents: the model works on the workflow's own
        // chart, so what it lays out or measures is visible in workflow->chart() at once.
        QCOMPARE(workflow->measurementModel()->testChartInfo(), &workflow->chart());
        auto* model = qobject_cast<NoTestChartMeasurementModel*>(workflow->measurementModel());
        QVERIFY(model && !model->isReferenceChart());
        Quvx::ColorValue* target = nullptr;
        QVERIFY(workflow->swatchPatch().targetColorByIndex(0, target));
        auto* rgb = dynamic_cast<Quvx::RgbColorValue*>(target);
        QVERIFY(rgb);
        QCOMPARE(rgb->coordinates(), (QVector<double>{150.0, 150.0, 150.0}));

        // Creating a workflow of another kind replaces the current one, and the getter then gives
        // null instead of a workflow of the wrong kind. The old pointer is not used after this
        // line.
        WorkFlow::createInstance(eWorkflowType::PrinterProfileOBC);
        QCOMPARE(WorkFlow::getMeasurePrintChartWorkflow(), nullptr);
    }

    // The index runs down a column before it moves to the next. With 18 rows, patch 20 lies at row
    // 20 % 18 = 2 and column 20 / 18 = 1. Rows, columns and indexes count from 0 but pages from 1,
    // so the last of the 504 patches has index 503.
    void patchesRunDownEachColumn()
    {
        MeasurePrintChartWorkflow* workflow = newChartWorkflow();
        workflow->buildChartPatches();
        const Quvx::PatchList_t& patches = workflow->chart().patchesRef();
        QCOMPARE(patches.size(), 504);
        QCOMPARE(workflow->pageCount(), 1);
        const Quvx::Patch& patch = patches.at(20);
        QCOMPARE(patch.location.row, 2);
        QCOMPARE(patch.location.column, 1);
        QCOMPARE(patch.location.page, 1);
        QCOMPARE(patch.index, 20);
        QCOMPARE(patches.last().index, 503);

        workflow->setNumberOfRows(2);
        workflow->setNumberOfColumns(3);
        // A second build replaces the patches instead of adding to them: the chart ends with 6,
        // not with 504 + 6.
        workflow->buildChartPatches();
        QCOMPARE(workflow->chart().patchesRef().size(), 6);
        workflow->clearChart();
        QCOMPARE(workflow->chart().patchesRef().size(), 0);
    }

    // Recreating the chart generator fills an empty chart from the current counts. The last patch,
    // index 5 in a grid of two rows, lands in column 5 / 2 = 2.
    void layingTheChartOutBuildsTheGridOfAnEmptyChart()
    {
        MeasurePrintChartWorkflow* workflow = newChartWorkflow();
        workflow->setNumberOfRows(2);
        workflow->setNumberOfColumns(3);
        MeasurementModel* model = workflow->measurementModel();
        model->recreateChartGenerator();
        QCOMPARE(workflow->chart().patchesRef().size(), 6);
        QCOMPARE(workflow->chart().patchesRef().last().location.column, 2);

        // A chart with patches keeps them.
        workflow->setNumberOfRows(4);
        // Four rows by three columns would give 12 patches. Six remain, so a change of the counts
        // does not throw away patches that may already carry readings.
        model->recreateChartGenerator();
        QCOMPARE(workflow->chart().patchesRef().size(), 6);
    }

    // The preview draws one sample of 10 by 10 units per grid cell, straight from the counts,
    // since no patches have been built here. Two columns and three rows make a scene of 20 by 30.
    void previewOfThreeRowsAndTwoColumns()
    {
        MeasurePrintChartWorkflow* workflow = newChartWorkflow();
        workflow->setNumberOfRows(3);
        workflow->setNumberOfColumns(2);
        QGraphicsScene scene;
        // An item left from an earlier drawing. It has to be gone afterwards, or the item count
        // and the cast to ColorSample below would fail.
        scene.addRect(0, 0, 5, 5);
        QGraphicsView view(&scene);
        QRectF rect(7, 9, 1, 1);
        workflow->drawChartPreview(scene, &view, rect);
        QCOMPARE(scene.sceneRect(), QRectF(0, 0, 20, 30));
        // The rectangle goes in and comes out: its corner at 7, 9 is kept, and its size becomes
        // that of the scene plus 10 units each way, 30 by 40.
        QCOMPARE(rect, QRectF(7, 9, 30, 40));
        const QList<QGraphicsItem*> items = scene.items();
        QCOMPARE(items.size(), 6);
        QList<QPointF> positions;
        for (QGraphicsItem* item : items) {
            auto* sample = dynamic_cast<ColorSample*>(item);
            QVERIFY(sample);
            QCOMPARE(sample->displayMode(), 1);
            positions << sample->pos();
        }
        // The scene returns its items in stacking order, not by row and column, so the test looks
        // for each expected position anywhere in the list.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column)
                QVERIFY(positions.contains(QPointF(column * 10, row * 10)));
    }

    // The model without a chart file: an empty chart gets the workflow's grid,
    // a chart with patches keeps them, and any reading passes the check.
    void noChartModelLaysOutTheGrid()
    {
        MeasurePrintChartWorkflow* workflow = newChartWorkflow();
        workflow->setNumberOfRows(3);
        workflow->setNumberOfColumns(5);
        MeasurementModel* model = workflow->measurementModel();
        model->updatePatchLayout();
        const Quvx::PatchList_t& patches = workflow->chart().patchesRef();
        // Three rows by five columns make 15 patches, filled down the columns as in a direct
        // build: patch 7 sits at row 7 % 3 = 1 and column 7 / 3 = 2.
        QCOMPARE(patches.size(), 15);
        QCOMPARE(patches.at(7).location.row, 1);
        QCOMPARE(patches.at(7).location.column, 2);
        // Zero means that the check passed, although no patch here has a reading for M2 or for any
        // other condition.
        QCOMPARE(model->verifyMeasurements(ILLUMINATION_M2), 0);

        workflow->setNumberOfRows(4);
        model->updatePatchLayout();
        QCOMPARE(workflow->chart().patchesRef().size(), 15);

        // Another workflow: logged, the chart stays.
        TestChartInfo own;
        NoTestChartMeasurementModel stray(&own, false);
        WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        // The log keeps growing over the whole run. Remembering its length first and searching
        // only the text after it keeps messages of earlier tests from satisfying the check.
        const int logLength = mainLogText().size();
        stray.updatePatchLayout();
        QCOMPARE(own.patchCount(), 0);
        QVERIFY(mainLogText().mid(logLength).contains(QStringLiteral("internal error: wrong workflow type.")));
    }

    // One CGATS file per condition of the first patch, or of the one chosen;
    // none when a patch lacks its reading or the chosen condition was not measured.
    void noChartModelExportsOneFilePerCondition_data()
    {
        // In the first column -1 stands for no choice, and another number picks that M condition.
        // The second column lists the expected file names in sorted order; an empty list also
        // means that the export has to report failure.
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("every condition") << -1 << QStringList{"Gitter_M0.txt", "Gitter_M2.txt"};
        QTest::newRow("M0 chosen") << 0 << QStringList{"Gitter_M0.txt"};
        QTest::newRow("M2 chosen") << 2 << QStringList{"Gitter_M2.txt"};
        QTest::newRow("M1 chosen, not measured") << 1 << QStringList();
    }
    void noChartModelExportsOneFilePerCondition()
    {
        QFETCH(int, chosen);
        QFETCH(QStringList, files);
        MeasurePrintChartWorkflow* workflow = newChartWorkflow();
        workflow->setNumberOfRows(2);
        workflow->setNumberOfColumns(3);
        workflow->buildChartPatches();
        Quvx::PatchList_t& patches = workflow->chart().patchesRef();
        for (int i = 0; i < patches.size(); ++i) {
            // Each patch is read under M0 and M2 but not M1, which gives the last data row its
            // unmeasured condition. The 36 values of a spectrum are equal, and they rise by 0.05
            // from patch to patch.
            for (eIlluminationMode condition : {ILLUMINATION_M0, ILLUMINATION_M2})
                patches[i].addMeasuredColor(condition, new Quvx::SpectralColorValue(
                                                           QVector<double>(36, 0.1 + 0.05 * i + 0.01 * condition), KOVA));
        }
        // The chart is given the same calibration as the readings above, and this has to happen
        // before the export.
        workflow->chart().setMeasurementCalibration(KOVA, eWorkflowType::MeasureChart);
        QTemporaryDir folder;
        CGATSOptionsInfo options;
        options.measurementCondition = chosen;
        const int exportLog = mainLogText().size();
        // The export returns true exactly in those rows that expect files. If the result is wrong,
        // the text logged since exportLog is printed as the failure message.
        QVERIFY2(workflow->measurementModel()->exportPatches(folder.filePath(QStringLiteral("Gitter.txt")), options)
                     == !files.isEmpty(),
                 qPrintable(mainLogText().mid(exportLog)));
        // The given name Gitter.txt is only the pattern: the condition goes between base name and
        // extension, as in Gitter_M0.txt. Sorting by name makes the listing comparable with the
        // expected list.
        const QStringList written = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
        QCOMPARE(written, files);
        for (const QString& name : written)
            QVERIFY(CxfTest::fileBytes(folder.filePath(name)).contains("BEGIN_DATA"));

        QTemporaryDir partly;
        // Because patches refers to the workflow's own list, this takes the readings from patch 4
        // of the chart itself. The first patch still has both conditions, so the refusal must come
        // from looking at the later patches too. No file may be left behind, not even one with the
        // patches before the gap.
        patches[4].clearMeasurements();
        const int logLength = mainLogText().size();
        const QString path = partly.filePath(QStringLiteral("Teil.txt"));
        QVERIFY(!workflow->measurementModel()->exportPatches(path, options));
        QVERIFY(QDir(partly.path()).entryList(QDir::Files).isEmpty());
        QVERIFY(mainLogText().mid(logLength).contains(QStringLiteral("No measurement patches available: %1").arg(path)));
    }

    // The choices are not returned but sent by signal, so a spy has to be connected before the
    // call. A measure-chart workflow offers devices 0 to 3; the chart readers, numbered from 5 in
    // the reference-chart workflow, are not among them.
    void deviceChoicesOfTheKind()
    {
        MeasurePrintChartWorkflow* workflow = newChartWorkflow();
        QSignalSpy choices(workflow, &MeasurePrintChartWorkflow::sgSetDeviceChoices);
        workflow->updateDeviceChoices();
        QCOMPARE(choices.size(), 1);
        const auto table = choices.at(0).at(0).value<MeasurementDeviceMap_t>();
        QCOMPARE(table.keys(), (QList<MeasurementDevice>{0, 1, 2, 3}));
    }

    void chartKeysRoundTrip()
    {
        MeasurePrintChartWorkflow* workflow = newChartWorkflow();
        workflow->setNumberOfRows(4);
        workflow->setNumberOfColumns(6);
        workflow->buildChartPatches();
        workflow->chart().setMeasurementDevice(2);
        workflow->chart().setMeasurementDeviceSerialNumber(40917);
        workflow->chart().measurementMode = 3;
        // The map already holds a key when it is handed over. Saving has to add the chart keys
        // beside it and leave its value as it was.
        WorkFlow::AttributeMap attributes = {{QStringLiteral("WorkflowType"), QStringLiteral("kept")}};
        QVERIFY(workflow->saveCustomAttributes(attributes));
        QCOMPARE(attributes.value(QStringLiteral("NumberPatchRows")), QStringLiteral("4"));
        QCOMPARE(attributes.value(QStringLiteral("NumberPatchPages")), QStringLiteral("1"));
        // The colour space was not set here: CMYK is the name written for the default value 1.
        QCOMPARE(attributes.value(QStringLiteral("ColorSpace")), QStringLiteral("CMYK"));
        QCOMPARE(attributes.value(QStringLiteral("WorkflowType")), QStringLiteral("kept"));

        const int logLength = mainLogText().size();
        // The new workflow starts with 18 by 28 and no patches, so 4 and 6 below can only have
        // come from the attributes.
        MeasurePrintChartWorkflow* loaded = newChartWorkflow();
        QVERIFY(loaded->loadCustomAttributes(attributes));
        QCOMPARE(loaded->numberOfRows(), 4);
        QCOMPARE(loaded->numberOfColumns(), 6);
        QCOMPARE(loaded->chart().numberOfPages(), 1);
        QCOMPARE(loaded->chart().measurementDevice(), 2);
        QCOMPARE(loaded->chart().measurementDeviceSerialNumber(), 40917);
        QCOMPARE(loaded->chart().measurementMode, 3);
        QVERIFY(!mainLogText().mid(logLength).contains(QStringLiteral("missing attributes")));
    }

    void unknownNamesAndLetterCase_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("deviceCode");
        QTest::addColumn<int>("modeCode");
        // Names are taken from the same tables that the workflow's names come from, so the rows
        // need no spelled-out device names. Device 5 has a name but is a chart reader, which this
        // workflow does not accept, so the code becomes -1. An unknown mode name falls back to
        // mode 1.
        const MeasurementDeviceMap_t names = deviceModelNames();
        QTest::newRow("known") << names.value(1) << scanModeNames().value(4) << 1 << 4;
        QTest::newRow("chart reader") << names.value(5) << scanModeNames().value(2) << -1 << 2;
        QTest::newRow("no mode name") << names.value(0) << "Triple Scan" << 0 << 1;
    }

    void unknownNamesAndLetterCase()
    {
        QFETCH(QString, device);
        QFETCH(QString, mode);
        QFETCH(int, deviceCode);
        QFETCH(int, modeCode);
        MeasurePrintChartWorkflow* workflow = newChartWorkflow();
        // The first key is written in odd letter case and must still be found. The column count is
        // no number and is read as 0, without making the load fail. ColorSpace is absent, yet the
        // load succeeds, so that key is not required.
        WorkFlow::AttributeMap attributes = {{QStringLiteral("numberpatchROWS"), QStringLiteral("7")},
                                             {QStringLiteral("NumberPatchColumns"), QStringLiteral("x")},
                                             {QStringLiteral("NumberPatchPages"), QStringLiteral("2")},
                                             {QStringLiteral("MeasurementDevice"), device},
                                             {QStringLiteral("MeasurementDeviceSerialNumber"), QStringLiteral("12")},
                                             {QStringLiteral("MeasurementMode"), mode}};
        QVERIFY(workflow->loadCustomAttributes(attributes));
        QCOMPARE(workflow->numberOfRows(), 7);
        QCOMPARE(workflow->numberOfColumns(), 0);
        QCOMPARE(workflow->chart().measurementDevice(), deviceCode);
        QCOMPARE(workflow->chart().measurementMode, modeCode);
    }

    void missingKeysAreLoggedAndValuesStay()
    {
        MeasurePrintChartWorkflow* workflow = newChartWorkflow();
        WorkFlow::AttributeMap attributes = {{QStringLiteral("NumberPatchRows"), QStringLiteral("5")},
                                             {QStringLiteral("NumberPatchColumns"), QStringLiteral("9")},
                                             {QStringLiteral("NumberPatchPages"), QStringLiteral("1")},
                                             {QStringLiteral("MeasurementDevice"), deviceModelNames().value(0)},
                                             {QStringLiteral("MeasurementDeviceSerialNumber"), QStringLiteral("3")}};
        // One missing key makes the result false, but the keys that are present are applied all
        // the same: the counts change from 18 and 28 to 5 and 9. A caller must therefore not take
        // false to mean that nothing was changed.
        QVERIFY(!workflow->loadCustomAttributes(attributes));
        QCOMPARE(workflow->numberOfRows(), 5);
        QCOMPARE(workflow->numberOfColumns(), 9);
        QVERIFY(mainLogText().contains(QStringLiteral(
            "MeasurePrintChartWorkflow: missing attributes { MeasurementMode  }. Some state will not be restored.")));
    }

    void chartFromAFileThatIsNoDocument()
    {
        MeasurePrintChartWorkflow* workflow = newChartWorkflow();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("chart.cmxf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a chart");
        // Closing writes out the buffered text, so that the load below finds the content on disk.
        file.close();
        ModalAnswer modal;
        // The define-chart page catches what the file layer raises.
        const auto load = [workflow](const QString& chartPath) {
            // A refusal may come back as false or as an Exception, and both count as not loaded.
            // Any other exception type still leaves the lambda.
            try {
                return workflow->loadChart(chartPath);
            } catch (const Exception&) {
                return false;
            }
        };
        QVERIFY(!load(path));
        QVERIFY(!load(folder.filePath(QStringLiteral("missing.cmxf"))));
        // Neither the unreadable nor the absent file may lead to this message, and the row count
        // stays at its default.
        QVERIFY(!modal.seen.contains(QStringLiteral("Error loading chart.")));
        QCOMPARE(workflow->numberOfRows(), 18);
    }

    void whitePatchDialog()
    {
        MeasureWhitePatch dialog;
        QSignalSpy measure(&dialog, &MeasureWhitePatch::sgMeasure);
        // Only a press is sent, with no release: the measurement has to be asked for as soon as
        // the button goes down.
        QTest::mousePress(dialog.measureButton(), Qt::LeftButton);
        QCOMPARE(measure.size(), 1);
        // A new dialog already has the result 0. Setting 5 first makes sure that the 0 seen after
        // cancelling was really written by the cancel button.
        dialog.setResult(5);
        dialog.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        QCOMPARE(dialog.result(), 0);
    }

    void workflowDocumentRoundTrips()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("grid.cwxf"));
        MeasurePrintChartWorkflow* workflow = measuredGrid();
        AttributeMap given{{QStringLiteral("Auftrag"), QStringLiteral("7")}};
        QVERIFY(workflow->saveWorkflow(path, given));
        // The chart keys go into the document but not into the caller's map, which still holds its
        // single entry after saving.
        QCOMPARE(given, (AttributeMap{{QStringLiteral("Auftrag"), QStringLiteral("7")}}));
        const QString text = documentText(path);

        MeasurePrintChartWorkflow* loaded = newChartWorkflow();
        // Only steps that are switched on are collected. Both connections have to exist before
        // loadWorkflow, which sends the signals while it runs.
        QList<eWorkflowStep> green;
        int deviceChoices = 0;
        connect(loaded, &MeasurePrintChartWorkflow::sgWorkflowStepSetGreen,
                [&green](eWorkflowStep step, bool set) { if (set) green << step; });
        connect(loaded, &MeasurePrintChartWorkflow::sgSetDeviceChoices, [&deviceChoices] { ++deviceChoices; });
        AttributeMap read;
        QVERIFY(loaded->loadWorkflow(path, read));
        QCOMPARE(green, QList<eWorkflowStep>{eWorkflowStep::Measurement});
        QCOMPARE(deviceChoices, 1);
        QCOMPARE(read.value(QStringLiteral("Auftrag")), QStringLiteral("7"));
        // The map read back holds the caller's own key and the chart keys together, unlike the map
        // that was given to the save.
        QCOMPARE(read.value(QStringLiteral("NumberPatchRows")), QStringLiteral("2"));
        const Quvx::PatchList_t& patches = loaded->chart().patchesRef();
        QCOMPARE(patches.size(), 6);
        Quvx::MeasuredColorValue* measured = nullptr;
        QVERIFY(patches.last().measuredColor(ILLUMINATION_M0, measured));

        // The second document gets the same file name in another folder, so the name cannot be the
        // cause of a difference between the two texts.
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("again")));
        const QString again = folder.filePath(QStringLiteral("again/grid.cwxf"));
        QVERIFY(loaded->saveWorkflow(again, given));
        QCOMPARE(documentText(again), text);
    }

    // A document whose rows and columns do not match its patch count loads
    // whole: every patch with its reading at its stored place.
    void documentWithMoreRowsThanPatches()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("grid.cwxf"));
        AttributeMap given;
        QVERIFY(measuredGrid()->saveWorkflow(path, given));
        QByteArray bytes = CxfTest::fileBytes(path);
        // QByteArray::replace does nothing when the text is not found. Without this check the test
        // could run on an unchanged document and prove nothing.
        QVERIFY(bytes.contains("Name=\"NumberPatchRows\" Value=\"2\""));
        bytes.replace("Name=\"NumberPatchRows\" Value=\"2\"", "Name=\"NumberPatchRows\" Value=\"5\"");
        QVERIFY(CxfTest::writeBytes(path, bytes));

        MeasurePrintChartWorkflow* workflow = newChartWorkflow();
        AttributeMap read;
        ModalAnswer modal;
        QVERIFY(workflow->loadWorkflow(path, read));
        QCOMPARE(workflow->numberOfRows(), 5);
        QCOMPARE(workflow->numberOfColumns(), 3);
        const Quvx::PatchList_t& patches = workflow->chart().patchesRef();
        QCOMPARE(patches.size(), 6);
        // The places are those of the old grid with two rows. Patch 3 stays at row 1, column 1;
        // had it been laid out anew with five rows, it would be at row 3, column 0.
        for (int i = 0; i < patches.size(); ++i) {
            QCOMPARE(patches.at(i).location.row, i % 2);
            QCOMPARE(patches.at(i).location.column, i / 2);
            Quvx::MeasuredColorValue* measured = nullptr;
            QVERIFY(patches.at(i).measuredColor(ILLUMINATION_M0, measured));
        }
        QVERIFY(modal.seen.isEmpty());
    }

    void damagedWorkflowDocumentKeepsTheWorkflow_data()
    {
        // The number says how much of the file survives: a positive one counts bytes from the
        // start of the first M0_Measurement, 0 keeps half of the file, and -1 keeps nothing.
        QTest::addColumn<int>("kept");
        QTest::newRow("cut in the measurements") << 60;
        QTest::newRow("cut in half") << 0;
        QTest::newRow("empty file") << -1;
    }

    void damagedWorkflowDocumentKeepsTheWorkflow()
    {
        QFETCH(int, kept);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("grid.cwxf"));
        AttributeMap given;
        QVERIFY(measuredGrid()->saveWorkflow(path, given));
        const QByteArray bytes = CxfTest::fileBytes(path);
        const int cut = kept < 0 ? 0 : kept == 0 ? bytes.size() / 2 : bytes.indexOf("M0_Measurement") + kept;
        QVERIFY(cut >= 0);
        QVERIFY(CxfTest::writeBytes(path, bytes.left(cut)));

        // Its grid of 4 by 5 has 20 patches and no readings, while the document holds 6 measured
        // ones. Anything taken over from the damaged file would therefore show in the patch count,
        // the row count or the first patch.
        MeasurePrintChartWorkflow* workflow = newChartWorkflow();
        workflow->setNumberOfRows(4);
        workflow->setNumberOfColumns(5);
        workflow->buildChartPatches();
        int green = 0;
        connect(workflow, &MeasurePrintChartWorkflow::sgWorkflowStepSetGreen, [&green] { ++green; });
        AttributeMap attributes{{QStringLiteral("Auftrag"), QStringLiteral("alt")}};
        ModalAnswer modal;
        // A failed load must be all or nothing: the chart, the counts and the caller's map stay,
        // and no step turns green. This differs from loadCustomAttributes, which applies what it
        // can.
        QVERIFY(!workflow->loadWorkflow(path, attributes));
        QCOMPARE(workflow->chart().patchesRef().size(), 20);
        QCOMPARE(workflow->numberOfRows(), 4);
        QCOMPARE(attributes, (AttributeMap{{QStringLiteral("Auftrag"), QStringLiteral("alt")}}));
        QCOMPARE(green, 0);
        Quvx::MeasuredColorValue* measured = nullptr;
        QVERIFY(!workflow->chart().patchesRef().first().measuredColorByIndex(0, measured));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included here at the
// end, after the class is complete.
PALIMOR_TEST_MAIN(tst_MeasurePrintChartWorkflow)
#include "tst_MeasurePrintChartWorkflow.moc"
