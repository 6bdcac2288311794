#include "ColorSample.h"
#include "Exception.h"
#include "LogText.h"
#include "MeasurePrintChartWorkflow.h"
#include "ModalAnswer.h"
#include "NoTestChartMeasurementModel.h"
#include "RgbColorValue.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using PalimorTest::mainLogText;

namespace {

MeasurePrintChartWorkflow* newChartWorkflow()
{
    WorkflowModel::setWorkflowType(eWorkflowType::MeasureChart, 1);
    WorkFlow::createInstance(eWorkflowType::MeasureChart);
    return WorkFlow::getMeasurePrintChartWorkflow();
}

}

// The measure-chart workflow: the grid chart, its preview, device choices
// and the chart keys of its documents.
class tst_MeasurePrintChartWorkflow : public QObject
{
    Q_OBJECT
private slots:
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
        QCOMPARE(workflow->measurementModel()->testChartInfo(), &workflow->chart());
        auto* model = qobject_cast<NoTestChartMeasurementModel*>(workflow->measurementModel());
        QVERIFY(model && !model->isReferenceChart());
        Quvx::ColorValue* target = nullptr;
        QVERIFY(workflow->swatchPatch().targetColorByIndex(0, target));
        auto* rgb = dynamic_cast<Quvx::RgbColorValue*>(target);
        QVERIFY(rgb);
        QCOMPARE(rgb->coordinates(), (QVector<double>{150.0, 150.0, 150.0}));

        WorkFlow::createInstance(eWorkflowType::PrinterProfileOBC);
        QCOMPARE(WorkFlow::getMeasurePrintChartWorkflow(), nullptr);
    }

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
        workflow->buildChartPatches();
        QCOMPARE(workflow->chart().patchesRef().size(), 6);
        workflow->clearChart();
        QCOMPARE(workflow->chart().patchesRef().size(), 0);
    }

    void previewOfThreeRowsAndTwoColumns()
    {
        MeasurePrintChartWorkflow* workflow = newChartWorkflow();
        workflow->setNumberOfRows(3);
        workflow->setNumberOfColumns(2);
        QGraphicsScene scene;
        scene.addRect(0, 0, 5, 5);
        QGraphicsView view(&scene);
        QRectF rect(7, 9, 1, 1);
        workflow->drawChartPreview(scene, &view, rect);
        QCOMPARE(scene.sceneRect(), QRectF(0, 0, 20, 30));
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
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column)
                QVERIFY(positions.contains(QPointF(column * 10, row * 10)));
    }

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
        WorkFlow::AttributeMap attributes = {{QStringLiteral("WorkflowType"), QStringLiteral("kept")}};
        QVERIFY(workflow->saveCustomAttributes(attributes));
        QCOMPARE(attributes.value(QStringLiteral("NumberPatchRows")), QStringLiteral("4"));
        QCOMPARE(attributes.value(QStringLiteral("NumberPatchPages")), QStringLiteral("1"));
        QCOMPARE(attributes.value(QStringLiteral("ColorSpace")), QStringLiteral("CMYK"));
        QCOMPARE(attributes.value(QStringLiteral("WorkflowType")), QStringLiteral("kept"));

        const int logLength = mainLogText().size();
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
        file.close();
        ModalAnswer modal;
        // The define-chart page catches what the file layer raises.
        const auto load = [workflow](const QString& chartPath) {
            try {
                return workflow->loadChart(chartPath);
            } catch (const Exception&) {
                return false;
            }
        };
        QVERIFY(!load(path));
        QVERIFY(!load(folder.filePath(QStringLiteral("missing.cmxf"))));
        QVERIFY(!modal.seen.contains(QStringLiteral("Error loading chart.")));
        QCOMPARE(workflow->numberOfRows(), 18);
    }

    void whitePatchDialog()
    {
        MeasureWhitePatch dialog;
        QSignalSpy measure(&dialog, &MeasureWhitePatch::sgMeasure);
        QTest::mousePress(dialog.measureButton(), Qt::LeftButton);
        QCOMPARE(measure.size(), 1);
        dialog.setResult(5);
        dialog.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        QCOMPARE(dialog.result(), 0);
    }
};

PALIMOR_TEST_MAIN(tst_MeasurePrintChartWorkflow)
#include "tst_MeasurePrintChartWorkflow.moc"
