// The scanning-table and chart-reader measure pages with the simulated
// instruments over a printed CMYK chart. Table: the three corners recorded
// with the arm and their aids on the chart page, the corner check, every row
// read into the right patches, the colour-difference warning once per run and
// a cancelled run. Chart reader: every pass of a mode read into its condition,
// the bar code looked up, failures and a cancelled scan.
#include <AppLayout.h>
#include <GantrelDeviceController.h>
#include <GantrelMeasurementView.h>
#include <GantrelPatchGridScene.h>
#include <MeasurementModel.h>
#include <OstrelDeviceController.h>
#include <OstrelMeasurementView.h>
#include <LogText.h>
#include <StringsFactory.h>
#include <TestEnvironment.h>
#include <WorkFlow.h>
#include <WorkflowModel.h>
#include <WorkspaceUtilities.h>

#include "../../../Common/Workflow/tests/ModalAnswer.h"
#include "PrintedChartFixture.h"

#include <QGraphicsRectItem>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace PrintedChart;

namespace {

QuorvaneDevice::GantrelDeviceController* table()
{
    return GantrelMeasurementView::controller();
}

bool atStep(QuorvaneDevice::DeviceControllerStep step)
{
    return waitFor([step] { return table() && table()->currentStep() == step; });
}

// A calibrated table of the model with the sheet on it; null unless it is ready.
quvsim::Instrument* plugTable(const char* model)
{
    quvsim::Instrument* instrument = world().plug(QString::fromLatin1(model), QString(), {{"calibrated", true}});
    if (!instrument || !atStep(QuorvaneDevice::Ready) || !instrument->loadSheet(0))
        return nullptr;
    return instrument;
}

// The operator's press of the head's button at a patch; the table takes it once the head is in spot mode.
// The operator presses only after the table has answered the commands of the step (the foil switch at the
// first corner): until then the controller ignores any other answer, a press included.
bool pressAt(quvsim::Instrument* instrument, int row, int column, const QPointF& error = QPointF())
{
    bool pressed = false;
    return waitFor([&] {
        return pressed || (table() && !table()->isCommandPending() && (pressed = instrument->pressAtPatch(row, column, error)));
    });
}

// Measure, then the three corners recorded at the patches' centres (the last one off by the error given).
bool recordCorners(GantrelMeasurementView& page, quvsim::Instrument* instrument, const QPointF& lastError = QPointF())
{
    page.form().measureButton->click();
    return atStep(QuorvaneDevice::TableSetPosition1) && pressAt(instrument, 0, 0)
        && atStep(QuorvaneDevice::TableSetPosition2) && pressAt(instrument, Rows - 1, 0)
        && atStep(QuorvaneDevice::TableSetPosition3) && pressAt(instrument, Rows - 1, Columns - 1, lastError);
}

// Rows that come in at a pace a user can answer between (the scan otherwise
// ends before a warning's answer or a Cancel reaches it on a loaded machine).
void atUserPace()
{
    world().setTimeScale(0.2);
}

QuorvaneDevice::OstrelDeviceController* reader()
{
    return OstrelMeasurementView::controller();
}

// A chart reader of the model, ready; the sheet goes in when the page asks for it.
quvsim::Instrument* plugReader(const char* model)
{
    quvsim::Instrument* instrument = world().plug(QString::fromLatin1(model));
    if (!instrument || !waitFor([] { return reader() && reader()->currentStep() == QuorvaneDevice::Ready; }))
        return nullptr;
    return instrument;
}

bool anyStored(TestChartInfo& chart)
{
    for (const Quvx::Patch& patch : chart.patchesRef()) {
        if (!patch.mConditionList().isEmpty())
            return true;
    }
    return false;
}

// Which helpers of the scene are visible, as "overlay,topleft,bottomleft,bottomright" flags.
QString shownAids(GantrelPatchGridScene* scene)
{
    return QStringLiteral("%1%2%3%4")
        .arg(int(scene->overlay()->isVisible()))
        .arg(int(scene->topLeftHelper()->isVisible()))
        .arg(int(scene->bottomLeftHelper()->isVisible()))
        .arg(int(scene->bottomRightHelper()->isVisible()));
}

}

class tst_ScanningTableMeasurePages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(palimor);
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
        StringsFactory::getInstance()->init();
        QVERIFY(m_folder.isValid());
        m_chartPath = m_folder.filePath(QStringLiteral("table.tif"));
        QVERIFY(writeChart(m_chartPath));
    }
    void init()
    {
        world().reset();
        world().setTimeScale(0.02);
        world().setSeed(5);
        world().printer()->setNoise(0);
        QString error;
        QVERIFY2(world().printer()->loadChart(m_chartPath, &error), qPrintable(error));
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        m_chart = TestChartInfo();
        fillChart(m_chart, 2, 1);
        m_chart.setPatchWidthValueCm(PatchMm / 10);
        m_chart.setPatchHeightValueCm(PatchMm / 10);
    }
    void cleanup()
    {
        world().reset();
        waitFor([] { return !table() || table()->currentStep() == QuorvaneDevice::NoDevice; }, 2000);
        waitFor([] { return !reader() || reader()->currentStep() == QuorvaneDevice::NoDevice; }, 2000);
    }

    // The aids on a 4 x 6 page whose last row holds 5 patches.
    void cornerAidsOnThePage()
    {
        TestChartInfo chart;
        Quvx::PatchList_t patches;
        for (int i = 0; i < 23; ++i) {
            Quvx::Patch patch;
            patch.location.page = 1;
            patch.location.row = i / 6;
            patch.location.column = i % 6;
            patches.append(patch);
        }
        chart.setCorePatches(patches);
        chart.setNumberOfPages(1);
        chart.setNumberOfRows(4);
        chart.setNumberOfColumns(6);
        chart.rowsPerPage() = {4};
        MeasurementModel model(&chart);
        GantrelPatchGridScene scene;
        scene.hidePositionHelpers();
        QVERIFY(!scene.overlay());

        scene.drawPage(&model, 1);
        QCOMPARE(scene.overlay()->rect(), QRectF(90, 90, 600, 400));
        QCOMPARE(scene.overlay()->opacity(), 0.5);
        QCOMPARE(shownAids(&scene), QStringLiteral("0000"));
        QVERIFY(!scene.topLeftHelper()->picture().isNull());
        const int width = scene.bottomRightHelper()->picture().width();

        scene.showPosition1();
        QCOMPARE(shownAids(&scene), QStringLiteral("1100"));
        QCOMPARE(scene.topLeftHelper()->pos(), QPointF(40, -30));
        scene.showPosition2();
        QCOMPARE(shownAids(&scene), QStringLiteral("1010"));
        QCOMPARE(scene.bottomLeftHelper()->pos(), QPointF(40, 80));
        // The last row's last patch sits in the fifth column: the wider reach.
        scene.showPosition3();
        QCOMPARE(shownAids(&scene), QStringLiteral("1001"));
        QCOMPARE(scene.bottomRightHelper()->pos(), QPointF(490 - (width - 270), 80));
        scene.hidePositionHelpers();
        QCOMPARE(shownAids(&scene), QStringLiteral("0000"));

        // A new drawing makes new, hidden aids.
        scene.showPosition1();
        scene.clearPatches();
        scene.drawPage(&model, 1);
        QCOMPARE(shownAids(&scene), QStringLiteral("0000"));
    }

    // The mode slots (the buttons wait for an instrument): spot and scan controls, compatibility mode.
    void modeControls()
    {
        MeasurementModel model(&m_chart);
        GantrelMeasurementView first(&model);
        first.show();
        m_chart.measurementMode = 1;
        QVERIFY(QMetaObject::invokeMethod(&first, "on_dualSpotMode_clicked"));
        QCOMPARE(m_chart.measurementMode, 1);
        QVERIFY(QMetaObject::invokeMethod(&first, "on_spotMode_clicked"));
        QCOMPARE(m_chart.measurementMode, 3);
        QVERIFY(m_chart.measurementPerPatch >= 1);
        QVERIFY(!first.form().averagingButton->isHidden());
        QVERIFY(first.form().lowResolutionTestChartCheckBox->isHidden());
        QVERIFY(QMetaObject::invokeMethod(&first, "on_singleScan_clicked"));
        QCOMPARE(m_chart.measurementPerPatch, 0);
        QVERIFY(!first.form().lowResolutionTestChartCheckBox->isHidden());
        QVERIFY(first.form().dualScan->isHidden());

        // Compatibility mode: one reading per patch, no choice of mode.
        m_chart.setMeasurementDevice(4);
        first.hide();
        first.show();
        first.onUpdateView();
        QCOMPARE(m_chart.measurementPerPatch, 1);
        QVERIFY(first.form().spotMode->isHidden());
        QVERIFY(first.form().singleScan->isHidden());

        m_chart.setMeasurementDevice(3);
        GantrelGen2MeasurementView second(&model);
        second.show();
        QVERIFY(!second.form().dualScan->isHidden());
        QCOMPARE(second.form().dualScan->text(), QStringLiteral("Dual scan (M0,M1,M2 and OBC)"));
        QVERIFY(QMetaObject::invokeMethod(&second, "on_dualSpotMode_clicked", Q_ARG(bool, true)));
        QCOMPARE(m_chart.measurementMode, 4);
        QVERIFY(!second.form().averagingButton->isHidden());
    }

    // The first and second generation read every patch of the sheet into its place.
    void readsTheWholeChart_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("device");
        QTest::newRow("first generation") << "Gantrel" << 2;
        QTest::newRow("second generation") << "Gantrel2" << 3;
    }
    void readsTheWholeChart()
    {
        QFETCH(QString, model);
        QFETCH(int, device);
        m_chart.setMeasurementDevice(device);
        MeasurementModel measurementModel(&m_chart);
        QScopedPointer<GantrelMeasurementView> page(device == 3 ? new GantrelGen2MeasurementView(&measurementModel)
                                                                : new GantrelMeasurementView(&measurementModel));
        page->show();
        QSignalSpy done(page.data(), &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answer;
        quvsim::Instrument* instrument = plugTable(model.toLatin1().constData());
        QVERIFY(instrument);
        QVERIFY(page->form().measureButton->isEnabled());
        auto* scene = page->gantrelScene();
        int viewerCalls = 0;
        MeasurementViewBase::setPatchViewerSwitch([&viewerCalls](bool visible) { viewerCalls += visible ? 100 : 1; });

        page->form().measureButton->click();
        MeasurementViewBase::setPatchViewerSwitch({});
        QCOMPARE(viewerCalls, 1);
        QVERIFY(atStep(QuorvaneDevice::TableSetPosition1));
        QCOMPARE(shownAids(scene), QStringLiteral("1100"));
        QVERIFY(page->form()._messageLabel->text().startsWith(QStringLiteral("Set position 1: ")));
        QVERIFY(pressAt(instrument, 0, 0));
        QVERIFY(atStep(QuorvaneDevice::TableSetPosition2));
        QCOMPARE(shownAids(scene), QStringLiteral("1010"));
        QVERIFY(pressAt(instrument, Rows - 1, 0));
        QVERIFY(atStep(QuorvaneDevice::TableSetPosition3));
        QCOMPARE(shownAids(scene), QStringLiteral("1001"));
        QVERIFY(pressAt(instrument, Rows - 1, Columns - 1));

        QVERIFY2(waitFor([&] { return done.count() == 1; }),
                 qPrintable(page->form()._messageLabel->text() + answer.seen.join(QLatin1Char('|'))
                            + PalimorTest::logText(QStringLiteral("MeasurementLogger.txt")).right(800)));
        QCOMPARE(answer.seen.first(), QStringLiteral("The corner patches have been located."));
        QCOMPARE(shownAids(scene), QStringLiteral("0000"));
        for (int r = 0; r < Rows; ++r) {
            QVERIFY(rowStored(m_chart, r));
            QVERIFY2(rowError(m_chart, r, ILLUMINATION_M0) < 0.5, qPrintable(QString::number(rowError(m_chart, r, ILLUMINATION_M0))));
        }
        QVERIFY(page->form().measureButton->isEnabled());
        QVERIFY(!page->form().cancelButton->isEnabled());
    }

    // Corners off the chart's geometry: Retry starts the corners again, Cancel measures anyway.
    void cornerCheck_data()
    {
        QTest::addColumn<QPointF>("error");
        QTest::addColumn<double>("patchMm");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("detail");
        QTest::newRow("skewed, retry") << QPointF(0, 4) << PatchMm << int(QMessageBox::Retry)
                                       << "Error detecting the corner positions of the test chart. Please make sure "
                                          "that the cross hairs on the Gantrel arm are positioned correctly on the "
                                          "corner patches.";
        QTest::newRow("wrong size, cancel") << QPointF() << 2 * PatchMm << int(QMessageBox::Cancel)
                                            << "Test chart appears to have incorrect dimensions. It may be in the "
                                               "wrong orientation.";
    }
    void cornerCheck()
    {
        QFETCH(QPointF, error);
        QFETCH(double, patchMm);
        QFETCH(int, button);
        QFETCH(QString, detail);
        m_chart.setPatchWidthValueCm(patchMm / 10);
        m_chart.setPatchHeightValueCm(patchMm / 10);
        MeasurementModel model(&m_chart);
        GantrelMeasurementView page(&model);
        page.show();
        QSignalSpy done(&page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answer;
        answer.nextButtons = {QMessageBox::StandardButton(button)};
        quvsim::Instrument* instrument = plugTable("Gantrel");
        QVERIFY(instrument);
        QVERIFY(recordCorners(page, instrument, error));
        QVERIFY(waitFor([&] { return !answer.seen.isEmpty(); }));
        QCOMPARE(answer.seen.first(),
                 QStringLiteral("Incorrect corner point selection. Press 'Retry' to try again or 'Cancel' to continue anyway."));
        QCOMPARE(answer.details.first(), detail);
        if (button == QMessageBox::Retry) {
            QVERIFY(atStep(QuorvaneDevice::TableSetPosition1));
            QVERIFY(page.form()._messageLabel->text().startsWith(QStringLiteral("Set position 1: ")));
            QCOMPARE(shownAids(page.gantrelScene()), QStringLiteral("1100"));
            QVERIFY(!anyStored(m_chart));
        } else {
            QVERIFY(waitFor([&] { return done.count() == 1; }));
            QVERIFY(rowStored(m_chart, Rows - 1));
        }
    }

    // A sheet whose colours are far from the chart's targets: one warning per
    // run; OK goes on, Cancel clears the readings and leaves the page idle.
    void colourDifferenceWarning_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("go on") << int(QMessageBox::Ok);
        QTest::newRow("stop") << int(QMessageBox::Cancel);
    }
    void colourDifferenceWarning()
    {
        QFETCH(int, button);
        Quvx::PatchList_t patches = m_chart.patchesRef();
        for (Quvx::Patch& patch : patches) {
            Quvx::Patch dark;
            dark.location = patch.location;
            dark.addTargetColor(new Quvx::CmykColorValue(QVector<double>{100, 100, 100, 100}));
            patch = dark;
        }
        m_chart.setCorePatches(patches);
        atUserPace();
        MeasurementModel model(&m_chart);
        GantrelMeasurementView page(&model);
        page.show();
        QSignalSpy done(&page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answer;
        answer.nextButtons = {QMessageBox::Ok, QMessageBox::StandardButton(button)};
        quvsim::Instrument* instrument = plugTable("Gantrel");
        QVERIFY(instrument);
        QVERIFY(recordCorners(page, instrument));
        const QString warning = QStringLiteral("The test chart colors differ significantly from the measurements.");
        if (button == QMessageBox::Ok) {
            QVERIFY(waitFor([&] { return done.count() == 1; }));
            QCOMPARE(answer.seen.count(warning), 1);
            QVERIFY(rowStored(m_chart, Rows - 1));
            return;
        }
        QVERIFY(waitFor([&] { return answer.seen.contains(warning); }));
        QVERIFY(atStep(QuorvaneDevice::Ready));
        QVERIFY(waitFor([&] { return page.form().measureButton->isEnabled(); }));
        QVERIFY(!anyStored(m_chart));
        QVERIFY(!page.form().cancelButton->isEnabled());
        QCOMPARE(done.count(), 0);
    }

    // Cancel during the scan: the next row ends the run with the readings cleared.
    void cancelDuringTheScan()
    {
        atUserPace();
        MeasurementModel model(&m_chart);
        GantrelMeasurementView page(&model);
        page.show();
        ModalAnswer answer;
        quvsim::Instrument* instrument = plugTable("Gantrel");
        QVERIFY(instrument);
        QVERIFY(recordCorners(page, instrument));
        QVERIFY(waitFor([&] { return page.form().cancelButton->isEnabled(); }));
        page.form().cancelButton->click();
        QCOMPARE(page.form()._messageLabel->text(), QStringLiteral("Canceling measurements. Please wait..."));
        QVERIFY(!page.form().cancelButton->isEnabled());
        QVERIFY(waitFor([&] { return page.form().measureButton->isEnabled(); }));
        QVERIFY(!anyStored(m_chart));
        QCOMPARE(page.form()._messageLabel->text(),
                 QStringLiteral("Press \"Measure\" to begin measuring. The Gantrel will calibrate automatically."));
    }

    // The chart reader over the sheet: one pass per condition of the mode,
    // every patch within 0.5 of the sheet's own value under its condition.
    void chartReaderReadsTheWholeChart_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("conditions");
        QTest::addColumn<QString>("dualText");
        QTest::addColumn<bool>("obc");
        const QString withM1 = QStringLiteral("Dual scan (M0,M1,M2 and OBC)");
        const QString withoutM1 = QStringLiteral("Dual scan (M0,M2 and OBC)");
        const QList<int> allThree{ILLUMINATION_M0, ILLUMINATION_M1, ILLUMINATION_M2};
        QTest::newRow("single scan") << "Ostrel" << 1 << QList<int>{ILLUMINATION_M2} << withoutM1 << false;
        QTest::newRow("dual scan, first generation") << "OstrelXL" << 2 << QList<int>{ILLUMINATION_M0, ILLUMINATION_M2}
                                                     << withoutM1 << false;
        QTest::newRow("dual scan, second generation") << "Ostrel2" << 2 << allThree << withM1 << false;
        QTest::newRow("OBC on paper without brighteners") << "Ostrel2" << 2 << allThree << withM1 << true;
    }
    void chartReaderReadsTheWholeChart()
    {
        QFETCH(QString, model);
        QFETCH(int, mode);
        QFETCH(QList<int>, conditions);
        QFETCH(QString, dualText);
        QFETCH(bool, obc);
        if (obc) {
            WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileOBC, 1);
            WorkFlow::createInstance(eWorkflowType::PrinterProfileOBC);
            world().printer()->setOpticalBrighteners(false);
        }
        readerChart(5, mode);
        MeasurementModel measurementModel(&m_chart);
        OstrelMeasurementView page(&measurementModel);
        QSignalSpy done(&page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        QSignalSpy busy(&page, &MeasurementViewBase::sgMeasurementInProgress);
        ModalAnswer answer;
        quvsim::Instrument* instrument = plugReader(model.toLatin1().constData());
        QVERIFY(instrument);
        page.show();
        QVERIFY(waitFor([&] { return page.form().measureButton->isEnabled(); }));
        QCOMPARE(page.form().dualScan->text(), dualText);
        QCOMPARE(page.form().singleScan->text(), QStringLiteral("Single scan (M2)"));
        QVERIFY(page.form().spotMode->isHidden());
        QCOMPARE((mode == 1 ? page.form().singleScan : page.form().dualScan)->isChecked(), true);
        int switchedBack = 0;
        MeasurementViewBase::setPatchViewerSwitch([&switchedBack](bool visible) { switchedBack += visible ? 100 : 1; });

        page.form().measureButton->click();
        MeasurementViewBase::setPatchViewerSwitch({});
        QCOMPARE(switchedBack, 1);
        QCOMPARE(busy.last().first().toBool(), true);
        QVERIFY(waitFor([] { return reader()->currentStep() == QuorvaneDevice::ChartInsert; }));
        QCOMPARE(page.form()._messageLabel->text(),
                 QStringLiteral("Please insert test chart paper in device to start measurement"));
        QVERIFY(instrument->insertSheet(0));
        QVERIFY(waitFor([] { return reader()->currentStep() == QuorvaneDevice::MeasureScan; }));
        QVERIFY(page.form()._messageLabel->text().startsWith(QStringLiteral("Measuring rows ")));
        QVERIFY2(waitFor([&] { return done.count() == 1; }),
                 qPrintable(page.form()._messageLabel->text() + answer.seen.join(QLatin1Char('|'))));
        QVERIFY(done.first().first().toBool());
        QCOMPARE(answer.titles.contains(QStringLiteral("No optical brighteners detected")), obc);
        QCOMPARE(page.form()._messageLabel->text(),
                 QStringLiteral("Measurement completed successfully. Double Click to view Patch Data."));
        for (int condition : conditions)
            for (int r = 0; r < Rows; ++r) {
                const double error = rowError(m_chart, r, eIlluminationMode(condition));
                QVERIFY2(error < 0.5, qPrintable(QStringLiteral("condition %1 row %2: %3").arg(condition).arg(r).arg(error)));
            }
        // No more conditions than the mode asks for.
        QCOMPARE(m_chart.patchesRef().first().mConditionList().size(), conditions.size());
        if (mode == 2)
            QVERIFY(m_chart.measurementDeviceSerialNumber() != 0);
        QCOMPARE(busy.last().first().toBool(), false);
        QVERIFY(page.form().measureButton->isEnabled());
        // The next ready report keeps the final message.
        QCOMPARE(reader()->currentStep(), QuorvaneDevice::ChartMeasured);
        reader()->update();
        QVERIFY(waitFor([] { return reader()->currentStep() == QuorvaneDevice::Ready; }));
        QCOMPARE(page.form()._messageLabel->text(),
                 QStringLiteral("Measurement completed successfully. Double Click to view Patch Data."));
    }

    // The bar code names the chart: found in the workflow's chart folder (any
    // case) and already loaded, its page shown; a missing one stops the run.
    void chartReaderLooksUpTheBarcode_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("page");
        QTest::newRow("found, page 1") << "1 MYCHART" << true << 1;
        QTest::newRow("found, page beyond the chart") << "3 MYCHART" << true << 3;
        QTest::newRow("found, no page number") << "MYCHART" << true << 0;
        QTest::newRow("missing") << "1 OTHERCHART" << false << 1;
    }
    void chartReaderLooksUpTheBarcode()
    {
        QFETCH(QString, barcode);
        QFETCH(bool, found);
        QFETCH(int, page);
        const QString sheet = m_folder.filePath(QStringLiteral("barcode.tif"));
        QVERIFY(writeChart(sheet, barcode));
        QString error;
        QVERIFY2(world().printer()->loadChart(sheet, &error), qPrintable(error));
        const QString charts = WorkspaceUtilities::testChartsFolderFor(int(eWorkflowType::PrinterProfilePro),
                                                                       WorkflowModel::getColorSpace());
        QVERIFY(QDir().mkpath(charts));
        QFile chartFile(charts + QStringLiteral("/MyChart.txf"));
        QVERIFY(chartFile.open(QIODevice::WriteOnly));
        chartFile.close();
        fillChart(m_chart, 6, 1);
        m_chart.setTitle(QStringLiteral("MyChart"));
        MeasurementModel measurementModel(&m_chart);
        measurementModel.setUseBarcode(true);
        OstrelMeasurementView view(&measurementModel);
        QSignalSpy done(&view, &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answer(QMessageBox::Cancel);
        quvsim::Instrument* instrument = plugReader("Ostrel2");
        QVERIFY(instrument);
        view.show();
        QVERIFY(view.form().barcodeCheckBox->isChecked());
        QVERIFY(waitFor([&] { return view.form().measureButton->isEnabled(); }));
        QVERIFY(instrument->insertSheet(0));
        view.form().measureButton->click();
        if (found) {
            QVERIFY(waitFor([&] { return done.count() == 1; }));
            QCOMPARE(view.barcodeChartName(), QStringLiteral("MYCHART"));
            QCOMPARE(view.barcodePageNumber(), page);
            QCOMPARE(view.shownPage(), 1);
            QVERIFY(rowStored(m_chart, Rows - 1));
            QVERIFY(answer.seen.isEmpty());
            return;
        }
        QVERIFY(waitFor([&] { return !answer.seen.isEmpty(); }));
        QCOMPARE(answer.seen.first(),
                 QStringLiteral("The reference file for the test chart OTHERCHART could not be found in the test chart folder."));
        QCOMPARE(answer.details.first(), QStringLiteral("Press 'OK' to locate the reference file in your file system. Without "
                                                        "the corresponding reference file the measurement of this test "
                                                        "chart is not possible."));
        QCOMPARE(view.form()._messageLabel->text(),
                 QStringLiteral("File not found: 'OTHERCHART'. Make sure you have saved the test chart you are trying to read."));
        QVERIFY(view.form().measureButton->isEnabled());
        QVERIFY(!anyStored(m_chart));
        QCOMPARE(done.count(), 0);
    }

    // Instrument failures end the run with their text and release the controls.
    void chartReaderFailures_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("barcode");
        QTest::addColumn<QString>("text");
        const QString prescan = QStringLiteral(R"({"when": {"command": "Prescan"}, "then": {"respond": {"code": %1}}})");
        QTest::newRow("chart not readable") << prescan.arg(43) << false
                                            << "Unable to read the chart. Please make sure the target matches the "
                                               "specified test chart and try again.";
        QTest::newRow("bar code not readable") << prescan.arg(43) << true
                                               << "Unable to identify the barcode for this chart, please ensure that a "
                                                  "barcode is printed on the sheet and try again.";
        QTest::newRow("margins") << prescan.arg(20) << false << "Prescan Error: Check test chart margins and scaling";
        QTest::newRow("correlation") << prescan.arg(32) << false << "Chart correlation failed";
        QTest::newRow("paper jam") << QStringLiteral(R"({"when": {"command": "Measure"}, "then": {"respond": {"code": 41}}})")
                                   << false << "Paper Jam: Clear paper and try again";
    }
    void chartReaderFailures()
    {
        QFETCH(QString, rule);
        QFETCH(bool, barcode);
        QFETCH(QString, text);
        readerChart(5, 1);
        MeasurementModel measurementModel(&m_chart);
        measurementModel.setUseBarcode(barcode);
        OstrelMeasurementView page(&measurementModel);
        ModalAnswer answer;
        quvsim::Instrument* instrument = showWithReader(page, "Ostrel");
        QVERIFY(instrument);
        QString ruleError;
        QVERIFY2(world().addRule(QJsonDocument::fromJson(rule.toUtf8()).object(), &ruleError) >= 0, qPrintable(ruleError));
        QVERIFY(instrument->insertSheet(0));
        page.form().measureButton->click();
        QVERIFY2(waitFor([&] { return page.form()._messageLabel->text() == text; }),
                 qPrintable(page.form()._messageLabel->text()));
        QVERIFY(page.form().measureButton->isEnabled());
        QVERIFY(!page.form().cancelButton->isEnabled());
        world().clearRules();
    }

    // Readings under a condition the page does not know are refused: the
    // reader's first row pair comes under "M3" and none of it is stored; the
    // next pair is stored and nothing crashes.
    void chartReaderRefusesAnUnknownCondition()
    {
        readerChart(5, 1);
        MeasurementModel measurementModel(&m_chart);
        OstrelMeasurementView page(&measurementModel);
        ModalAnswer answer;
        quvsim::Instrument* instrument = showWithReader(page, "Ostrel");
        QVERIFY(instrument);
        QString ruleError;
        QVERIFY2(world().addRule(QJsonDocument::fromJson(R"({"when": {"command": "Measure"},
                                                             "then": {"payload": {"illumination": "M3"}}})")
                                     .object(),
                                 &ruleError) >= 0,
                 qPrintable(ruleError));
        QVERIFY(instrument->insertSheet(0));
        page.form().measureButton->click();
        QVERIFY(waitFor([] { return reader()->currentStep() == QuorvaneDevice::MeasureScan; }));
        // The reader ejects the sheet after its last row pair.
        QVERIFY(waitFor([&] { return instrument->attribute(QStringLiteral("IsChartInDevice")).toString() == "NO"; }));
        QVERIFY(waitFor([] { return reader()->currentStep() == QuorvaneDevice::ChartMeasured; }));
        QVERIFY(rowStored(m_chart, 2));
        for (const Quvx::Patch& patch : m_chart.patchesRef())
            QVERIFY(patch.location.row == 2 || patch.mConditionList().isEmpty());
        QVERIFY(page.isVisible());
        world().clearRules();
    }

    // Cancel while scanning: the next delivery stops the scan, later ones are
    // dropped, and the chart's readings are cleared.
    void chartReaderCancelDuringTheScan()
    {
        atUserPace();
        readerChart(7, 2);
        MeasurementModel measurementModel(&m_chart);
        OstrelMeasurementView page(&measurementModel);
        QSignalSpy done(&page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answer;
        quvsim::Instrument* instrument = showWithReader(page, "Ostrel2");
        QVERIFY(instrument);
        QVERIFY(instrument->insertSheet(0));
        page.form().measureButton->click();
        QVERIFY(waitFor([&] { return page.form().cancelButton->isEnabled(); }));
        page.form().cancelButton->click();
        QCOMPARE(page.form()._messageLabel->text(), QStringLiteral("Canceling measurements. Please wait..."));
        QVERIFY(waitFor([] { return reader()->currentStep() == QuorvaneDevice::Ready; }));
        QVERIFY(waitFor([&] { return page.form().measureButton->isEnabled(); }));
        QCOMPARE(page.form()._messageLabel->text(), QStringLiteral("Please press \"Measure\" to begin measuring"));
        QVERIFY(!anyStored(m_chart));
        QCOMPARE(done.count(), 0);
    }

private:
    // The chart for a chart reader of the device code, its patches large enough for the reader.
    void readerChart(int device, int mode)
    {
        fillChart(m_chart, device, mode);
        m_chart.setPatchWidthValueCm(PatchMm / 10);
        m_chart.setPatchHeightValueCm(PatchMm / 10);
    }
    // A reader of the model plugged in and the page shown, ready to measure; null otherwise.
    static quvsim::Instrument* showWithReader(OstrelMeasurementView& page, const char* model)
    {
        quvsim::Instrument* instrument = plugReader(model);
        page.show();
        return instrument && waitFor([&] { return page.form().measureButton->isEnabled(); }) ? instrument : nullptr;
    }

    QTemporaryDir m_folder;
    QString m_chartPath;
    TestChartInfo m_chart;
};

QTEST_MAIN(tst_ScanningTableMeasurePages)
#include "tst_ScanningTableMeasurePages.moc"
