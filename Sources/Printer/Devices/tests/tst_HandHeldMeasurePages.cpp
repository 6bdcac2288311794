// The hand-held measure pages with the simulated instruments: a printed CMYK
// chart on the virtual printer is read strip by strip (and spot by spot), the
// readings land in the right patches, and the instrument's and the operator's
// faults give the page's texts.
#include <AppLayout.h>
#include <CmykColorValue.h>
#include <DeviceConstants.h>
#include <LabColorValue.h>
#include <MeasuredColorValue.h>
#include <MeasurementModel.h>
#include <MeasurementWidgetForm.h>
#include <PalimorSettings.h>
#include <PatchGridScene.h>
#include <SpectralColorValue.h>
#include <StringsFactory.h>
#include <TestChartInfo.h>
#include <LogText.h>
#include <TestEnvironment.h>
#include <VexaGen2DeviceController.h>
#include <VexaGen2MeasurementView.h>
#include <VexaMeasurementView.h>
#include <DeviceStatusControlBase.h>
#include <WorkFlow.h>
#include <WorkflowModel.h>

#include "ModalAnswer.h"

#include <QuorvaneDevice/QuorvaneDevice.h>
#include <QuorvaneDevice/Simulator.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <tiffio.h>

#include <cmath>
#include <functional>
#include <memory>

#include "PrintedChartFixture.h"

using namespace PrintedChart;

namespace {

QuorvaneDevice::VexaDeviceController* handHeld()
{
    return VexaBaseMeasurementView::controller();
}

// A calibrated instrument of the model, plugged in; null unless its
// controller reaches the step within the time.
quvsim::Instrument* plugReady(const char* model, QuorvaneDevice::DeviceControllerStep step)
{
    quvsim::Instrument* instrument = world().plug(QString::fromLatin1(model), QString(), {{"calibrated", true}});
    const bool ready = waitFor([step] { return handHeld() && handHeld()->currentStep() == step; });
    return ready ? instrument : nullptr;
}

// The rows stored from the top of the sheet down, up to the first one missing.
int storedRows(TestChartInfo& chart)
{
    int rows = 0;
    while (rows < Rows && rowStored(chart, rows))
        ++rows;
    return rows;
}

// Keeps the readings the instrument delivers, beside the page.
class ReadingKeeper : public QuorvaneDevice::VexaDeviceControllerListener
{
public:
    void measurementsReceived(QuorvaneDevice::DeviceController*,
                              const std::vector<QuorvaneDevice::Measurement>& received) override
    {
        readings = received;
    }
    void stepChanged(QuorvaneDevice::DeviceController*, QuorvaneDevice::DeviceControllerStep) override {}
    void calibrationStarted(QuorvaneDevice::DeviceController*) override {}
    void calibrationFinished(QuorvaneDevice::DeviceController*, bool, int) override {}
    void modeChanged(QuorvaneDevice::DeviceController*, const std::string&) override {}
    void calibrationStatusChanged(QuorvaneDevice::DeviceController*, int) override {}
    void deviceError(QuorvaneDevice::DeviceController*, int) override {}
    void attributesChanged(QuorvaneDevice::DeviceController*, const std::map<std::string, std::string>&) override {}
    void controllerUpdated(QuorvaneDevice::DeviceController*) override {}
    void measureStarted(QuorvaneDevice::DeviceController*, bool) override {}

    std::vector<QuorvaneDevice::Measurement> readings;
};

// A second-generation page on a chart, shown, its instrument plugged in and
// ready to scan; busy follows the page's measuring signal.
struct ScanningPage
{
    explicit ScanningPage(TestChartInfo& chart)
        : model(&chart)
        , page(&model)
        , busy(&page, &MeasurementViewBase::sgMeasurementInProgress)
    {
        page.show();
        instrument = plugReady("VexaGen2", QuorvaneDevice::MeasureScan);
    }
    bool busyNow() const { return !busy.isEmpty() && busy.last().first().toBool(); }

    MeasurementModel model;
    VexaGen2MeasurementView page;
    QSignalSpy busy;
    quvsim::Instrument* instrument = nullptr;
};

}

class tst_HandHeldMeasurePages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The built-in profiles that turn CMYK targets into screen colours.
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
        StringsFactory::getInstance()->init();
        QVERIFY(m_folder.isValid());
        m_chartPath = m_folder.filePath(QStringLiteral("handheld.tif"));
        QVERIFY(writeChart(m_chartPath));
    }
    void init()
    {
        world().reset();
        // A row takes the operator a moment (60 ms): the page is ready again by the time it ends.
        world().setTimeScale(0.02);
        world().setSeed(11);
        // Exact sheet values: a reading in the wrong patch differs by far more than the limit.
        world().printer()->setNoise(0);
        QString error;
        QVERIFY2(world().printer()->loadChart(m_chartPath, &error), qPrintable(error));
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        m_chart = TestChartInfo();
    }
    void cleanup()
    {
        world().reset();
        waitFor([] { return !handHeld() || handHeld()->currentStep() == QuorvaneDevice::NoDevice; }, 2000);
    }

    void columnLabels_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("label");
        QTest::newRow("first") << 0 << "A";
        QTest::newRow("last letter") << 25 << "Z";
        QTest::newRow("second round") << 26 << "2A";
        QTest::newRow("end of second round") << 51 << "2Z";
        QTest::newRow("third round") << 52 << "3A";
    }
    void columnLabels()
    {
        QFETCH(int, index);
        QFETCH(QString, label);
        QCOMPARE(VexaBaseMeasurementView::columnLabel(index), label);
    }

    // Calibrates through the page, then every row of the sheet: each patch within 0.5 of the sheet's own value.
    void secondGenerationReadsTheWholeChart()
    {
        fillChart(m_chart, 1, 1);
        MeasurementModel model(&m_chart);
        VexaGen2MeasurementView page(&model);
        QSignalSpy done(&page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        page.show();
        quvsim::Instrument* instrument = world().plug(QStringLiteral("VexaGen2"));
        QVERIFY(waitFor([] { return handHeld() && handHeld()->currentStep() == QuorvaneDevice::Calibrate; }));
        QCOMPARE(page.form().stackedWidget->currentWidget(), page.form().measurementPage);
        QVERIFY(instrument->place(quvsim::Placement::WhiteTile));
        page.form().calibrateButton->click();
        QVERIFY(waitFor([] { return handHeld()->currentStep() == QuorvaneDevice::MeasureScan; }));
        QCOMPARE(page.form().calibrateButton->text(), QStringLiteral("Re-Calibrate"));
        QCOMPARE(page.form()._messageLabel->text(), QStringLiteral("Measuring row 1 on page 1"));

        for (int r = 0; r < Rows; ++r) {
            QCOMPARE(page.patchScene()->currentRow(), r + 1);
            QVERIFY(instrument->scanRow(0, r));
            QVERIFY2(waitFor([&] { return rowStored(m_chart, r); }), qPrintable(page.form()._messageLabel->text() + PalimorTest::logText(QStringLiteral("MeasurementLogger.txt")).right(1500) + PalimorTest::mainLogText().right(1500)));
            QVERIFY2(rowError(m_chart, r, ILLUMINATION_M0) < 0.5, qPrintable(QString::number(rowError(m_chart, r, ILLUMINATION_M0))));
        }
        QVERIFY(waitFor([&] { return done.count() == 1; }));
        const QString completed = QStringLiteral("Measurement completed successfully. Double Click to view Patch Data.");
        QCOMPARE(page.form()._messageLabel->text(), completed);
        // The instrument's steps start again (the window active again after
        // the result's dialog): the page asks for no row of the read chart.
        handHeld()->restartSteps();
        QVERIFY(waitFor([] { return handHeld()->currentStep() == QuorvaneDevice::MeasureScan; }));
        QTest::qWait(100);
        QCOMPARE(page.form()._messageLabel->text(), completed);
    }

    // The first-generation page keeps listening when the focus merely drops
    // inside the active window (a focused control hidden as pages change);
    // with the application in the background it takes no strip until the
    // application is active again.
    void firstGenerationFollowsTheApplicationFocus()
    {
        fillChart(m_chart, 0, 1);
        MeasurementModel model(&m_chart);
        VexaMeasurementView page(&model);
        page.show();
        QApplication::setActiveWindow(&page);
        quvsim::Instrument* instrument = plugReady("Vexa", QuorvaneDevice::MeasureScan);
        QVERIFY(instrument);
        QWidget hidden;
        emit qApp->focusChanged(&hidden, nullptr);
        QVERIFY(instrument->scanRow(0, 0));
        QVERIFY(waitFor([&] { return rowStored(m_chart, 0); }));

        QApplication::setActiveWindow(nullptr);
        emit qApp->focusChanged(&hidden, nullptr);
        QVERIFY(instrument->scanRow(0, 1));
        QTest::qWait(300);
        QVERIFY(!rowStored(m_chart, 1));

        QApplication::setActiveWindow(&page);
        emit qApp->focusChanged(nullptr, &page);
        QVERIFY(waitFor([] { return handHeld()->currentStep() == QuorvaneDevice::MeasureScan; }));
        QCOMPARE(page.form()._messageLabel->text(), QStringLiteral("Measuring row 2 on page 1"));
        QVERIFY(instrument->scanRow(0, 1));
        QVERIFY(waitFor([&] { return rowStored(m_chart, 1); }));
    }

    // The operator's faults on a strip: count, order, wrong row.
    void stripFaults()
    {
        fillChart(m_chart, 1, 1);
        MeasurementModel model(&m_chart);
        VexaGen2MeasurementView page(&model);
        page.show();
        quvsim::Instrument* instrument = plugReady("VexaGen2", QuorvaneDevice::MeasureScan);
        QVERIFY(instrument);
        QLabel* message = page.form()._messageLabel;

        quvsim::ScanOptions tooFast;
        tooFast.droppedPatches = 2;
        QVERIFY(instrument->scanRow(0, 0, tooFast));
        QVERIFY(waitFor([&] { return message->text().endsWith(QStringLiteral("at a slower speed.")); }));
        QVERIFY(!rowStored(m_chart, 0));

        // A reversed strip lands in the right columns.
        quvsim::ScanOptions reverse;
        reverse.reverse = true;
        QVERIFY(instrument->scanRow(0, 0, reverse));
        QVERIFY(waitFor([&] { return rowStored(m_chart, 0); }));
        QVERIFY(rowError(m_chart, 0, ILLUMINATION_M0) < 0.5);
        QCOMPARE(page.patchScene()->currentRow(), 2);

        // Readings past the row's end: refused, or cut by the instrument's own patch recognition.
        quvsim::ScanOptions extra;
        extra.extraPatches = 1;
        QVERIFY(instrument->scanRow(0, 1, extra));
        QVERIFY(waitFor([&] { return message->text().endsWith(QStringLiteral("2 again.")) || rowStored(m_chart, 1); }));
        if (rowStored(m_chart, 1))
            QVERIFY(rowError(m_chart, 1, ILLUMINATION_M0) < 0.5);
    }

    // A one-page chart two patches short of its grid: the list runs down the
    // columns, so the last two lines each hold one patch fewer. Every strip
    // is taken with the patches its line holds and lands in its own row; a
    // short line read with a patch missing is still refused.
    void shortLinesOfAOnePageChart()
    {
        const int patches = Rows * Columns - 2;
        const QString sheet = m_folder.filePath(QStringLiteral("short.tif"));
        QVERIFY(writeChart(sheet, QString(), 1, patches));
        QString error;
        QVERIFY2(world().printer()->loadChart(sheet, &error), qPrintable(error));
        fillChart(m_chart, 1, 1, 1, patches);
        QCOMPARE(m_chart.patchCount(), patches);
        MeasurementModel model(&m_chart);
        VexaGen2MeasurementView page(&model);
        QSignalSpy done(&page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        page.show();
        quvsim::Instrument* instrument = plugReady("VexaGen2", QuorvaneDevice::MeasureScan);
        QVERIFY(instrument);
        QLabel* message = page.form()._messageLabel;

        QVERIFY(instrument->scanRow(0, 0));
        QVERIFY(waitFor([&] { return rowStored(m_chart, 0); }));
        quvsim::ScanOptions tooFast;
        tooFast.droppedPatches = 1;
        QVERIFY(instrument->scanRow(0, 1, tooFast));
        QVERIFY(waitFor([&] { return message->text().endsWith(QStringLiteral("at a slower speed.")); }));
        QVERIFY(!rowStored(m_chart, 1));
        for (int r = 1; r < Rows; ++r) {
            QVERIFY(instrument->scanRow(0, r));
            QVERIFY2(waitFor([&] { return rowStored(m_chart, r); }), qPrintable(message->text()));
        }
        QVERIFY(waitFor([&] { return done.count() == 1; }));
        for (int r = 0; r < Rows; ++r)
            QVERIFY2(rowError(m_chart, r, ILLUMINATION_M0) < 0.5,
                     qPrintable(QStringLiteral("row %1: %2").arg(r).arg(rowError(m_chart, r, ILLUMINATION_M0))));
    }

    // Dual scan: forward, then backward; both passes give the readings of every condition.
    void dualScanNeedsBothPasses()
    {
        fillChart(m_chart, 1, 2);
        MeasurementModel model(&m_chart);
        VexaGen2MeasurementView page(&model);
        page.show();
        quvsim::Instrument* instrument = world().plug(QStringLiteral("VexaGen2"), QString(), {{"calibrated", true}});
        QVERIFY(waitFor([] {
            return handHeld() && handHeld()->currentStep() == QuorvaneDevice::MeasureScan
                && handHeld()->currentMode() == QuorvaneDevice::kQuvDeviceModeScanningReflectanceDual;
        }));
        QVERIFY(page.form().dualScan->isChecked());
        QVERIFY(instrument->scanRow(0, 0));
        QVERIFY2(waitFor([&] { return page.form()._messageLabel->text().startsWith(QStringLiteral("Forward scan complete")); }),
                 qPrintable(page.form()._messageLabel->text()));
        // The operator waits for the light that asks for the backward pass.
        QVERIFY(waitFor([&] { return instrument->ledState().startsWith(QStringLiteral("WaitForScan")); }));
        QVERIFY(!rowStored(m_chart, 0));
        // The instrument knows the pass goes backward.
        QVERIFY(instrument->scanRow(0, 0));
        QVERIFY2(waitFor([&] { return rowStored(m_chart, 0); }), qPrintable(page.form()._messageLabel->text() + PalimorTest::logText(QStringLiteral("MeasurementLogger.txt")).right(800)));
        QCOMPARE(m_chart.patchesRef().first().mConditionList().size(), 3);
        QVERIFY(rowError(m_chart, 0, ILLUMINATION_M2) < 0.5);

        // Single scan with readings present asks first; No keeps mode and readings.
        ModalAnswer answer(QMessageBox::No);
        page.form().singleScan->click();
        QCOMPARE(answer.seen, QStringList{"Warning: All measured data will be lost. Change measurement mode?"});
        QCOMPARE(answer.titles, QStringList{"Clear measured data"});
        QCOMPARE(m_chart.measurementMode, 2);
        QVERIFY(page.form().dualScan->isChecked());
        QVERIFY(rowStored(m_chart, 0));
    }

    // A sheet printed on other paper than its layout: the instrument finds no
    // strip on it, nor a patch under a spot, and the page says so and is free
    // again, instead of waiting; the marker stays on the patch to read.
    void sheetOfOtherPaperIsReported_data()
    {
        QTest::addColumn<bool>("spots");
        QTest::addColumn<QString>("text");
        QTest::newRow("strip, second generation") << false << "Error reading strip.";
        QTest::newRow("spot, first generation") << true << "Device failed to measure";
    }

    void sheetOfOtherPaperIsReported()
    {
        QFETCH(bool, spots);
        QFETCH(QString, text);
        const QString sheet = m_folder.filePath(QStringLiteral("otherpaper.tif"));
        QVERIFY(writeChart(sheet));
        QVERIFY(QFile::remove(m_folder.filePath(QStringLiteral("otherpaper.json"))));
        QString error;
        QVERIFY2(world().printer()->loadChart(sheet, &error), qPrintable(error));
        fillChart(m_chart, spots ? 0 : 1, spots ? 3 : 1);
        MeasurementModel model(&m_chart);
        std::unique_ptr<VexaBaseMeasurementView> page;
        if (spots)
            page = std::make_unique<VexaMeasurementView>(&model);
        else
            page = std::make_unique<VexaGen2MeasurementView>(&model);
        QSignalSpy busy(page.get(), &MeasurementViewBase::sgMeasurementInProgress);
        page->show();
        const QuorvaneDevice::DeviceControllerStep ready = spots ? QuorvaneDevice::MeasureSpot
                                                                 : QuorvaneDevice::MeasureScan;
        quvsim::Instrument* instrument = plugReady(spots ? "Vexa" : "VexaGen2", ready);
        QVERIFY(instrument);
        QVERIFY(spots ? instrument->measureSpot(0, 0, 0) : instrument->scanRow(0, 0));
        QLabel* message = page->form()._messageLabel;
        QVERIFY2(waitFor([&] { return message->text().startsWith(text); }), qPrintable(message->text()));
        QVERIFY(!busy.isEmpty());
        QVERIFY(!busy.last().first().toBool());
        QVERIFY(page->form()._pageBackButton->isEnabled());
        QVERIFY(page->form().cancelButton->isHidden());
        QVERIFY(!rowStored(m_chart, 0));
        QCOMPARE(page->patchScene()->currentRow(), 1);
        if (spots)
            QCOMPARE(page->patchScene()->currentColumn(), 1);
    }

    // A strip started on the instrument whose reading does not come: Cancel,
    // shown only while a reading is awaited, frees the window and puts the
    // instrument back on the marked row.
    void awaitedReadingIsCancelled()
    {
        fillChart(m_chart, 1, 1);
        ScanningPage scanning(m_chart);
        QVERIFY(scanning.instrument);
        QPushButton* cancel = scanning.page.form().cancelButton;
        QVERIFY(cancel->isHidden());
        // The operator presses the button and does not let go.
        quvsim::ScanOptions held;
        held.durationMs = 50000000;
        QVERIFY(scanning.instrument->scanRow(0, 0, held));
        QVERIFY(waitFor([&] { return scanning.busyNow(); }));
        QVERIFY(cancel->isVisible() && cancel->isEnabled());
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!scanning.busyNow());
        QVERIFY(cancel->isHidden());
        QVERIFY(waitFor([] { return handHeld()->currentStep() == QuorvaneDevice::MeasureScan; }));
        QCOMPARE(scanning.page.form()._messageLabel->text(), QStringLiteral("Measuring row 1 on page 1"));
        QCOMPARE(scanning.page.patchScene()->currentRow(), 1);
        QVERIFY(!rowStored(m_chart, 0));
    }

    // Previous while a strip is read: the page goes and the window is free
    // again, or the workflow bar, Home and Next would stay locked.
    void leavingWhileAReadingIsAwaitedFreesTheWindow()
    {
        fillChart(m_chart, 1, 1);
        ScanningPage scanning(m_chart);
        QVERIFY(scanning.instrument);
        quvsim::ScanOptions held;
        held.durationMs = 50000000;
        QVERIFY(scanning.instrument->scanRow(0, 0, held));
        QVERIFY(waitFor([&] { return scanning.busyNow(); }));
        scanning.page.hide();
        QVERIFY(!scanning.busyNow());
        QVERIFY(!rowStored(m_chart, 0));
    }

    // Previous while the instrument has not yet answered a command (here a
    // calibration asked for on the page): once it answers, the instrument
    // leaves its chart mode, so that no strip is swept while the page is away.
    void leavingWhileACommandIsUnansweredHoldsTheInstrument_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("first generation") << "Vexa";
        QTest::newRow("second generation") << "VexaGen2";
    }
    void leavingWhileACommandIsUnansweredHoldsTheInstrument()
    {
        QFETCH(QString, model);
        const bool firstGeneration = model == QLatin1String("Vexa");
        fillChart(m_chart, firstGeneration ? 0 : 1, 1);
        MeasurementModel measurementModel(&m_chart);
        std::unique_ptr<VexaBaseMeasurementView> page;
        if (firstGeneration)
            page = std::make_unique<VexaMeasurementView>(&measurementModel);
        else
            page = std::make_unique<VexaGen2MeasurementView>(&measurementModel);
        page->show();
        QApplication::setActiveWindow(page.get());
        quvsim::Instrument* instrument = plugReady(qPrintable(model), QuorvaneDevice::MeasureScan);
        QVERIFY(instrument);
        QVERIFY(instrument->scanRow(0, 0));
        QVERIFY(waitFor([&] { return rowStored(m_chart, 0); }));
        QVERIFY(instrument->place(quvsim::Placement::WhiteTile));
        page->form().calibrateButton->click();
        QVERIFY(handHeld()->isCommandPending());
        page->hide();
        QVERIFY2(waitFor([] { return handHeld()->currentMode() == QuorvaneDevice::kQuvDeviceModeSpotEmission; }),
                 handHeld()->currentMode().c_str());
        QVERIFY(!instrument->scanRow(0, 1));
        QVERIFY(!rowStored(m_chart, 1));
    }

    // Previous while the operator reads the sheet on autopilot, then Next:
    // a strip under way when the page went still lands in its row, no strip
    // is swept while the page is away, and the reading goes on at the marked
    // row to the end of the sheet.
    void leavingDuringAReadingResumesAtItsRow_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("duringStrip");
        QTest::newRow("first generation, between strips") << "Vexa" << false;
        QTest::newRow("first generation, during a strip") << "Vexa" << true;
        QTest::newRow("second generation, between strips") << "VexaGen2" << false;
        QTest::newRow("second generation, during a strip") << "VexaGen2" << true;
    }
    void leavingDuringAReadingResumesAtItsRow()
    {
        QFETCH(QString, model);
        QFETCH(bool, duringStrip);
        // A strip and the pause after it take the operator 300 ms each.
        world().setTimeScale(0.1);
        const bool firstGeneration = model == QLatin1String("Vexa");
        fillChart(m_chart, firstGeneration ? 0 : 1, 1);
        MeasurementModel measurementModel(&m_chart);
        // The page in a window that stays, as a workflow step in the main window.
        QWidget window;
        std::unique_ptr<VexaBaseMeasurementView> page;
        if (firstGeneration)
            page = std::make_unique<VexaMeasurementView>(&measurementModel, &window);
        else
            page = std::make_unique<VexaGen2MeasurementView>(&measurementModel, &window);
        QSignalSpy done(page.get(), &MeasurementViewBase::sgLaunchConfirmationDialog);
        QSignalSpy busy(page.get(), &MeasurementViewBase::sgMeasurementInProgress);
        ModalAnswer answer;
        window.show();
        QApplication::setActiveWindow(&window);
        quvsim::Instrument* instrument = plugReady(qPrintable(model), QuorvaneDevice::MeasureScan);
        QVERIFY(instrument);
        // The operator sets to work once the page asks for the first row.
        instrument->setAutopilot(true);
        if (duringStrip) {
            // Previous as the second strip begins: the instrument's start
            // sound holds the window longer than the strip takes at this speed.
            QMetaObject::Connection leave;
            leave = connect(page.get(), &MeasurementViewBase::sgMeasurementInProgress, page.get(), [&](bool started) {
                if (started && storedRows(m_chart) == 1) {
                    disconnect(leave);
                    page->hide();
                }
            });
            QVERIFY(waitFor([&] { return page->isHidden(); }));
        } else {
            // Previous after the first strip, while none is awaited.
            QVERIFY(waitFor(
                [&] { return storedRows(m_chart) == 1 && !busy.isEmpty() && !busy.last().first().toBool(); }));
            page->hide();
        }
        // Longer than the operator takes for the rest of the sheet.
        QTest::qWait(1500);
        QCOMPARE(storedRows(m_chart), duringStrip ? 2 : 1);
        page->show();
        const bool read = waitFor([&] { return done.count() == 1; }, 15000);
        instrument->setAutopilot(false);
        QVERIFY2(read, qPrintable(page->form()._messageLabel->text() + answer.seen.join(QLatin1Char('|'))));
        for (int r = 0; r < Rows; ++r)
            QVERIFY2(rowError(m_chart, r, ILLUMINATION_M0) < 0.5,
                     qPrintable(QStringLiteral("row %1: %2").arg(r).arg(rowError(m_chart, r, ILLUMINATION_M0))));
    }

    // The head changes mode only between readings: a mode change asked for
    // while a strip is swept is answered after the strip's readings, which
    // reach the controller's listeners, and no strip starts while the head
    // changes mode.
    void modeChangesBetweenStrips()
    {
        quvsim::Instrument* instrument = world().plug(QStringLiteral("Vexa"), QString(), {{"calibrated", true}});
        QVERIFY(waitFor([] { return handHeld() && handHeld()->isConnected(); }));
        const auto scanning = [] {
            handHeld()->setMeasurementMode(QuorvaneDevice::kQuvDeviceModeScanningReflectance);
            return waitFor([] { return handHeld()->currentStep() == QuorvaneDevice::MeasureScan; });
        };
        QVERIFY(scanning());
        ReadingKeeper keeper;
        handHeld()->addListener(&keeper);
        QVERIFY(instrument->scanRow(0, 0));
        handHeld()->setMeasurementMode(QuorvaneDevice::kQuvDeviceModeSpotEmission);
        QVERIFY(handHeld()->isCommandPending());
        QVERIFY(waitFor([] { return !handHeld()->isCommandPending(); }));
        handHeld()->removeListener(&keeper);
        QVERIFY2(!keeper.readings.empty(), "the strip swept before the mode change was not heard");
        QCOMPARE(instrument->mode(), QString::fromStdString(QuorvaneDevice::kQuvDeviceModeSpotEmission));

        QVERIFY(scanning());
        // A mode change of 300 ms.
        world().setTimeScale(1);
        const int asked = instrument->receivedCommands().count(QStringLiteral("SetMode"));
        handHeld()->setMeasurementMode(QuorvaneDevice::kQuvDeviceModeSpotEmission);
        QVERIFY(waitFor([&] { return instrument->receivedCommands().count(QStringLiteral("SetMode")) > asked; }));
        // The instrument has taken the command up (a moment into the change).
        QTest::qWait(50);
        QCOMPARE(instrument->mode(), QString::fromStdString(QuorvaneDevice::kQuvDeviceModeScanningReflectance));
        QVERIFY(!instrument->scanRow(0, 1));
        QVERIFY(waitFor([] { return !handHeld()->isCommandPending(); }));
        QCOMPARE(instrument->mode(), QString::fromStdString(QuorvaneDevice::kQuvDeviceModeSpotEmission));
    }

    // A strip the operator starts as the page leaves, before the instrument
    // has taken the page's hold (the program slow to get there), lands in its
    // row; the instrument is held after it, and the page shown again asks for
    // the next row.
    void stripBegunBeforeTheHoldLandsInItsRow_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("first generation") << "Vexa";
        QTest::newRow("second generation") << "VexaGen2";
    }
    void stripBegunBeforeTheHoldLandsInItsRow()
    {
        QFETCH(QString, model);
        const bool firstGeneration = model == QLatin1String("Vexa");
        fillChart(m_chart, firstGeneration ? 0 : 1, 1);
        MeasurementModel measurementModel(&m_chart);
        QWidget window;
        std::unique_ptr<VexaBaseMeasurementView> page;
        if (firstGeneration)
            page = std::make_unique<VexaMeasurementView>(&measurementModel, &window);
        else
            page = std::make_unique<VexaGen2MeasurementView>(&measurementModel, &window);
        ModalAnswer answer;
        window.show();
        QApplication::setActiveWindow(&window);
        quvsim::Instrument* instrument = plugReady(qPrintable(model), QuorvaneDevice::MeasureScan);
        QVERIFY(instrument);
        QVERIFY(instrument->scanRow(0, 0));
        QVERIFY(waitFor([&] { return rowStored(m_chart, 0); }));
        QVERIFY(waitFor([] { return !handHeld()->isCommandPending(); }));
        page->hide();
        // The hold is on its way: the instrument still scans.
        QVERIFY(instrument->scanRow(0, 1));
        QVERIFY2(waitFor([&] { return rowStored(m_chart, 1); }), qPrintable(QString::number(storedRows(m_chart))));
        QVERIFY2(waitFor([] { return handHeld()->currentMode() == QuorvaneDevice::kQuvDeviceModeSpotEmission; }),
                 handHeld()->currentMode().c_str());
        QVERIFY(!instrument->scanRow(0, 2));
        QCOMPARE(storedRows(m_chart), 2);
        page->show();
        QVERIFY(waitFor([] { return handHeld()->currentStep() == QuorvaneDevice::MeasureScan; }));
        QCOMPARE(page->form()._messageLabel->text(), QStringLiteral("Measuring row 3 on page 1"));
        QVERIFY(instrument->scanRow(0, 2));
        QVERIFY(waitFor([&] { return rowStored(m_chart, 2); }));
        for (int r = 0; r < 3; ++r)
            QVERIFY2(rowError(m_chart, r, ILLUMINATION_M0) < 0.5,
                     qPrintable(QStringLiteral("row %1: %2").arg(r).arg(rowError(m_chart, r, ILLUMINATION_M0))));
    }

    // A second workflow in the same window reads a newly printed sheet with
    // the first-generation hand-held on the reused measure step: Previous
    // during a row, a pause and Next leave it to go on to the end, every row
    // in its patches.
    void secondWorkflowLeftDuringAReadingReadsToTheEnd()
    {
        world().setTimeScale(0.1);
        TestChartInfo firstChart;
        fillChart(firstChart, 0, 1);
        MeasurementModel firstModel(&firstChart);
        TestChartInfo secondChart;
        fillChart(secondChart, 0, 1);
        MeasurementModel secondModel(&secondChart);
        ModalAnswer answer;
        WorkFlow::setSharedMeasurementModel(&firstModel);
        // The step in a window that stays, as in the main window.
        QWidget window;
        MeasurementWidgetForm step(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        quvsim::Instrument* instrument = plugReady("Vexa", QuorvaneDevice::MeasureScan);
        QVERIFY(instrument);
        QVERIFY(qobject_cast<VexaMeasurementView*>(step.shownMeasurementPage()));
        QSignalSpy firstDone(step.shownMeasurementPage(), &MeasurementViewBase::sgLaunchConfirmationDialog);
        instrument->setAutopilot(true);
        QVERIFY2(waitFor([&] { return firstDone.count() == 1; }, 15000),
                 qPrintable(step.shownMeasurementPage()->form()._messageLabel->text()));
        instrument->setAutopilot(false);
        QCOMPARE(storedRows(firstChart), Rows);
        step.hide();

        // The second workflow: its own chart, printed anew.
        const QString sheet = m_folder.filePath(QStringLiteral("handheld-again.tif"));
        QVERIFY(writeChart(sheet));
        QString error;
        QVERIFY2(world().printer()->loadChart(sheet, &error), qPrintable(error));
        WorkFlow::setSharedMeasurementModel(&secondModel);
        step.show();
        QApplication::setActiveWindow(&window);
        QCOMPARE(step.shownMeasurementPage()->model, &secondModel);
        QSignalSpy done(step.shownMeasurementPage(), &MeasurementViewBase::sgLaunchConfirmationDialog);
        // Previous as the second strip begins, whenever the test gets to run.
        int strips = 0;
        QMetaObject::Connection leave;
        leave = connect(step.shownMeasurementPage(), &MeasurementViewBase::sgMeasurementInProgress, &step,
                        [&](bool started) {
                            if (started && ++strips == 2) {
                                disconnect(leave);
                                step.hide();
                            }
                        });
        instrument->setAutopilot(true);
        QVERIFY2(waitFor([&] { return step.isHidden(); }), qPrintable(QString::number(storedRows(secondChart))));
        // A pause longer than the rest of the sheet takes, Next.
        QTest::qWait(1500);
        QVERIFY2(storedRows(secondChart) < Rows, "rows were read while the step was away");
        // The strip under way when the step went landed in its row.
        QCOMPARE(storedRows(secondChart), 2);
        step.show();
        QApplication::setActiveWindow(&window);
        const bool read = waitFor([&] { return done.count() == 1; }, 15000);
        instrument->setAutopilot(false);
        QVERIFY2(read, qPrintable(step.shownMeasurementPage()->form()._messageLabel->text()
                                  + answer.seen.join(QLatin1Char('|'))));
        for (int r = 0; r < Rows; ++r)
            QVERIFY2(rowError(secondChart, r, ILLUMINATION_M0) < 0.5,
                     qPrintable(QStringLiteral("row %1: %2").arg(r).arg(rowError(secondChart, r, ILLUMINATION_M0))));
        WorkFlow::setSharedMeasurementModel(nullptr);
    }

    // Error codes of the instrument: the row texts.
    void deviceErrorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("lamp") << 20 << "Error: The scan was started before the lamp was ready. Press the scan button "
                                      "and wait 2 seconds before reading the row. Please scan row 1 again";
        QTest::newRow("strip") << 25 << "Error reading strip. Make sure the printed target matches the number of "
                                        "columns expected to be measured. Please rescan row 1 again.";
        QTest::newRow("internal") << 27 << "Error: An internal error has occurred. Please rescan row 1 again.";
        QTest::newRow("released") << 63 << "Error: Incomplete measurement. Do not release the scan button until the "
                                           "entire row is read. Please scan row 1 again.";
        QTest::newRow("slow") << 66 << "Error: Incomplete measurement. Please rescan row 1 at a slower speed.";
        QTest::newRow("unknown") << 68 << "An unknown device error has occurred";
    }
    void deviceErrorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        fillChart(m_chart, 1, 1);
        MeasurementModel model(&m_chart);
        VexaGen2MeasurementView page(&model);
        page.show();
        QVERIFY(plugReady("VexaGen2", QuorvaneDevice::MeasureScan));
        page.deviceError(handHeld(), code);
        QCOMPARE(page.form()._messageLabel->text(), text);
    }

    // First generation: a spot per patch; two readings for one press are refused.
    void firstGenerationMeasuresSpots()
    {
        fillChart(m_chart, 0, 3);
        MeasurementModel model(&m_chart);
        VexaMeasurementView page(&model);
        page.show();
        QVERIFY(page.form().dualScan->isHidden());
        quvsim::Instrument* instrument = plugReady("Vexa", QuorvaneDevice::MeasureSpot);
        QVERIFY(instrument);
        QVERIFY(page.form().spotMode->isChecked());
        QVERIFY(page.form().lowResolutionTestChartCheckBox->isHidden());
        QCOMPARE(page.form()._messageLabel->text(), QStringLiteral("Measuring row 1 column A on page 1"));
        ReadingKeeper keeper;
        handHeld()->addListener(&keeper);
        QVERIFY(instrument->measureSpot(0, 0, 0));
        QVERIFY(waitFor([&] { return !m_chart.patchesRef().first().mConditionList().isEmpty(); }));
        QVERIFY(distance(storedLab(m_chart.patchesRef().first(), ILLUMINATION_M0),
                         labOfSpectrum(world().printer()->patchReflectance(0, 0, 0, quvsim::Condition::M0))) < 0.5);
        QCOMPARE(page.patchScene()->currentColumn(), 2);

        // Two readings for one press.
        handHeld()->removeListener(&keeper);
        QCOMPARE(int(keeper.readings.size()), 1);
        page.measurementsReceived(handHeld(), {keeper.readings.front(), keeper.readings.front()});
        QCOMPARE(page.form()._messageLabel->text(),
                 QStringLiteral("Invalid measurement: Expected to find 1 patches but got 2. Please try scanning row 1 "
                                "and column B again."));
    }

    // The instrument's self-test codes: controls off, one box per showing of the page.
    void hardwareErrorShownOncePerShowing()
    {
        fillChart(m_chart, 1, 1);
        MeasurementModel model(&m_chart);
        VexaGen2MeasurementView page(&model);
        page.show();
        QVERIFY(plugReady("VexaGen2", QuorvaneDevice::MeasureScan));
        ModalAnswer answer;
        page.deviceError(handHeld(), 28);
        page.deviceError(handHeld(), 28);
        QCOMPARE(answer.titles, QStringList{"Hardware Error"});
        QCOMPARE(answer.icons.first(), QMessageBox::Critical);
        QVERIFY(!page.form().calibrateButton->isEnabled());
        QVERIFY(!page.form().deviceInfoWidget->isEnabled());
        page.hide();
        page.show();
        page.deviceError(handHeld(), 62);
        QCOMPARE(answer.titles.size(), 2);
        QVERIFY(answer.seen.last().contains(QStringLiteral("power supply of your USB port")));
    }

    // In the OBC workflow an instrument without UV illumination is not served.
    void obcRefusesAnInstrumentWithoutUv()
    {
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileOBC, 1);
        WorkFlow::createInstance(eWorkflowType::PrinterProfileOBC);
        fillChart(m_chart, 0, 1);
        MeasurementModel model(&m_chart);
        VexaMeasurementView page(&model);
        page.show();
        world().plug(QStringLiteral("Vexa"), QString(), {{"calibrated", true}});
        QVERIFY(waitFor([] { return handHeld() && handHeld()->isConnected(); }));
        const auto refusalShown = [&] {
            for (QLabel* label : page.deviceStatusControl()->findChildren<QLabel*>()) {
                if (label->text() == QLatin1String("Device not supported for OBC scanning"))
                    return true;
            }
            return false;
        };
        QVERIFY(waitFor(refusalShown));
        QVERIFY(!page.form().calibrateButton->isEnabled());
        QVERIFY(!page.form().deviceInfoWidget->isEnabled());
        QVERIFY(!page.patchScene()->hasSelection());
    }

    // The second-generation instrument calibrated while its page was away
    // (through another page's controller or on its own tile with its
    // button): back on the page, its panel tells it is ready, with no
    // calibration instruction left.
    void calibratedWhileAwayShowsReadyOnReturn_data()
    {
        QTest::addColumn<bool>("withButton");
        QTest::newRow("by the controller") << false;
        QTest::newRow("with the instrument's button") << true;
    }
    void calibratedWhileAwayShowsReadyOnReturn()
    {
        QFETCH(bool, withButton);
        fillChart(m_chart, 1, 1);
        MeasurementModel model(&m_chart);
        VexaGen2MeasurementView page(&model);
        QLabel* title = page.deviceStatusControl()->findChild<QLabel*>(QStringLiteral("lblTitle"));
        QLabel* status = page.deviceStatusControl()->findChild<QLabel*>(QStringLiteral("lblStatusMessage"));
        page.show();
        quvsim::Instrument* instrument = world().plug(QStringLiteral("VexaGen2"), QString(), {});
        QVERIFY(waitFor([] { return handHeld() && handHeld()->currentStep() == QuorvaneDevice::Calibrate; }));
        QVERIFY(waitFor([&] { return status->text().startsWith(QStringLiteral("Open the protective slider")); }));
        QCOMPARE(title->text(), QStringLiteral("Device not calibrated"));
        page.hide();
        if (withButton) {
            QVERIFY(instrument->place(quvsim::Placement::WhiteTile));
            QVERIFY(instrument->pressButton());
        } else {
            handHeld()->calibrate();
        }
        QVERIFY(waitFor([] { return handHeld()->calibrationStatus() == 1; }));
        page.show();
        QLabel* message = page.form()._messageLabel;
        QVERIFY2(waitFor([&] { return message->text().startsWith(QStringLiteral("Measuring row 1 on page 1")); }),
                 qPrintable(message->text()));
        QVERIFY2(waitFor([&] { return title->text() == QStringLiteral("Device ready"); }),
                 qPrintable(title->text() + QLatin1Char('|') + status->text()));
        QCOMPARE(status->text(), QString());
    }

    void unplugKeepsTheReadings()
    {
        fillChart(m_chart, 1, 1);
        MeasurementModel model(&m_chart);
        VexaGen2MeasurementView page(&model);
        page.show();
        quvsim::Instrument* instrument = plugReady("VexaGen2", QuorvaneDevice::MeasureScan);
        QVERIFY(instrument);
        QVERIFY(instrument->scanRow(0, 0));
        QVERIFY(waitFor([&] { return rowStored(m_chart, 0); }));
        QVERIFY(world().unplug(instrument));
        QVERIFY(waitFor([] { return handHeld()->currentStep() == QuorvaneDevice::NoDevice; }));
        QVERIFY(rowStored(m_chart, 0));
        QVERIFY(!page.form().calibrateButton->isEnabled());
        QVERIFY(!page.patchScene()->hasSelection());
    }

    // Strips scanned back to back: the first one's redraw (a new calibration
    // standard) lets the others arrive while it is handled; each row still
    // gets its own strip.
    void stripsArrivingDuringARedraw()
    {
        fillChart(m_chart, 1, 1);
        MeasurementModel model(&m_chart);
        VexaGen2MeasurementView page(&model);
        QSignalSpy done(&page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        page.show();
        quvsim::Instrument* instrument = plugReady("VexaGen2", QuorvaneDevice::MeasureScan);
        QVERIFY(instrument);
        m_chart.measurementCalibration = static_cast<eDeviceCalibrationStandard>(-1);
        for (int r = 0; r < Rows; ++r)
            QVERIFY(instrument->scanRow(0, r));
        QVERIFY(waitFor([&] { return done.count() == 1; }));
        for (int r = 0; r < Rows; ++r)
            QVERIFY2(rowError(m_chart, r, ILLUMINATION_M0) < 0.5, qPrintable(QString::number(rowError(m_chart, r, ILLUMINATION_M0))));
    }

    // A two-page sheet (one TIFF, two directories, a hand-written layout of
    // two pages) read by the operator on autopilot: both pages, every row in
    // its place and within 0.5 of the sheet's own value. The operator's strips
    // queue up while the page redraws; each must still land in its own row.
    void twoPageChartOnAutopilot()
    {
        // The first-generation operator has no light to wait for: a row every 300 ms.
        world().setTimeScale(0.1);
        const QString sheet = m_folder.filePath(QStringLiteral("twopages.tif"));
        QVERIFY(writeChart(sheet, QString(), 2));
        QString error;
        QVERIFY2(world().printer()->loadChart(sheet, &error), qPrintable(error));
        QCOMPARE(world().printer()->pageCount(), 2);
        fillChart(m_chart, 0, 1, 2);
        MeasurementModel model(&m_chart);
        VexaMeasurementView page(&model);
        QSignalSpy done(&page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answer;
        page.show();
        world().plug(QStringLiteral("Vexa"), QString(), {{"calibrated", true}, {"autopilot", true}});
        QVERIFY2(waitFor([&] { return done.count() == 1; }, 30000),
                 qPrintable(page.form()._messageLabel->text() + answer.seen.join(QLatin1Char('|'))));
        for (int sheetPage = 1; sheetPage <= 2; ++sheetPage)
            for (int r = 0; r < Rows; ++r) {
                QVERIFY(rowStored(m_chart, r, sheetPage));
                const double difference = rowError(m_chart, r, ILLUMINATION_M0, sheetPage);
                QVERIFY2(difference < 0.5,
                         qPrintable(QStringLiteral("page %1 row %2: %3").arg(sheetPage).arg(r).arg(difference)));
            }
    }

    // The second-generation operator on autopilot, the instrument left
    // calibrated and scanning by an earlier page: the strips swept while no
    // page takes them are swept again, row by row, until a page shows and
    // takes each, and the sheet is read to its end.
    void stripsNobodyTookAreSweptAgain()
    {
        fillChart(m_chart, 1, 1);
        MeasurementModel model(&m_chart);
        {
            VexaGen2MeasurementView earlier(&model);
            earlier.show();
            QVERIFY(plugReady("VexaGen2", QuorvaneDevice::MeasureScan));
        }
        quvsim::Instrument* instrument = world().instrument(QStringLiteral("VexaGen2"));
        QVERIFY(instrument);
        instrument->setAutopilot(true);
        // More than a sheet's worth of the operator's strips with no page.
        QTest::qWait(800);
        VexaGen2MeasurementView page(&model);
        QSignalSpy done(&page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answer;
        page.show();
        const bool read = waitFor([&] { return done.count() == 1; }, 15000);
        instrument->setAutopilot(false);
        QVERIFY2(read, qPrintable(page.form()._messageLabel->text() + answer.seen.join(QLatin1Char('|'))));
        for (int r = 0; r < Rows; ++r)
            QVERIFY2(rowError(m_chart, r, ILLUMINATION_M0) < 0.5, qPrintable(QString::number(r)));
    }

    // Previous while the instrument calibrates, then Next while it still
    // calibrates or once it is done: the calibration is kept and the page is
    // ready to measure.
    void leavingDuringACalibrationKeepsIt_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("backWhileCalibrating");
        QTest::newRow("first generation, back after it") << "Vexa" << 1 << false;
        QTest::newRow("first generation, back during it") << "Vexa" << 1 << true;
        QTest::newRow("second generation, back after it") << "VexaGen2" << 1 << false;
        QTest::newRow("second generation, back during it") << "VexaGen2" << 1 << true;
        QTest::newRow("second generation, dual scan, back after it") << "VexaGen2" << 2 << false;
        QTest::newRow("second generation, dual scan, back during it") << "VexaGen2" << 2 << true;
    }
    void leavingDuringACalibrationKeepsIt()
    {
        QFETCH(QString, model);
        QFETCH(int, mode);
        QFETCH(bool, backWhileCalibrating);
        // A calibration takes 600 ms.
        world().setTimeScale(0.2);
        fillChart(m_chart, model == QLatin1String("Vexa") ? 0 : 1, mode);
        MeasurementModel measurementModel(&m_chart);
        QWidget window;
        std::unique_ptr<VexaBaseMeasurementView> page;
        if (model == QLatin1String("Vexa"))
            page = std::make_unique<VexaMeasurementView>(&measurementModel, &window);
        else
            page = std::make_unique<VexaGen2MeasurementView>(&measurementModel, &window);
        window.show();
        world().plug(model, QString(), {});
        QVERIFY(waitFor([] { return handHeld() && handHeld()->currentStep() == QuorvaneDevice::Calibrate; }));
        QPushButton* calibrate = page->form().calibrateButton;
        QVERIFY(waitFor([&] { return calibrate->isEnabled(); }));
        QTest::mouseClick(calibrate, Qt::LeftButton);
        // In dual scan the page hears the calibration begin (its wait cursor
        // up) before it is left; otherwise it is left at once.
        if (mode == 2)
            QVERIFY(waitFor([] { return QApplication::overrideCursor() != nullptr; }));
        page->hide();
        // Elsewhere in the window the cursor is no longer the page's wait cursor.
        QVERIFY(!QApplication::overrideCursor());
        if (backWhileCalibrating) {
            QTest::qWait(100);
            QCOMPARE(handHeld()->calibrationStatus(), 0);
        } else {
            QVERIFY(waitFor([] { return handHeld()->calibrationStatus() == 1; }, 5000));
        }
        page->show();
        if (backWhileCalibrating) {
            // Back while it runs: the page waits for its end, Calibrate locked.
            QLabel* status = page->deviceStatusControl()->findChild<QLabel*>(QStringLiteral("lblStatusMessage"));
            QCOMPARE(status->text(), QStringLiteral("Calibrating device..."));
            QVERIFY(!calibrate->isEnabled());
        }
        QLabel* message = page->form()._messageLabel;
        QVERIFY2(waitFor([&] { return message->text().startsWith(QStringLiteral("Measuring row 1 on page 1")); }),
                 qPrintable(message->text()));
        QCOMPARE(handHeld()->calibrationStatus(), 1);
        // The page tells the instrument is ready and offers its controls again.
        QLabel* title = page->deviceStatusControl()->findChild<QLabel*>(QStringLiteral("lblTitle"));
        QVERIFY(waitFor([&] { return title->text() == QStringLiteral("Device ready"); }));
        QVERIFY(calibrate->isEnabled());
        QCOMPARE(calibrate->text(), QStringLiteral("Re-Calibrate"));
        QVERIFY(page->form().singleScan->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    // The instrument plugged in uncalibrated and the operator left to work
    // on autopilot: he calibrates it on its white tile with its button, the
    // page hears it and the whole sheet is read, in the advanced and the
    // basic workflow.
    void uncalibratedInstrumentOnAutopilot_data()
    {
        QTest::addColumn<int>("workflow");
        QTest::newRow("advanced") << int(eWorkflowType::PrinterProfilePro);
        QTest::newRow("basic") << int(eWorkflowType::PrinterProfileEasy);
    }
    void uncalibratedInstrumentOnAutopilot()
    {
        QFETCH(int, workflow);
        WorkflowModel::setWorkflowType(eWorkflowType(workflow), 1);
        WorkFlow::createInstance(eWorkflowType(workflow));
        fillChart(m_chart, 1, 1);
        MeasurementModel model(&m_chart);
        VexaGen2MeasurementView page(&model);
        QSignalSpy done(&page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answer;
        page.show();
        quvsim::Instrument* instrument = world().plug(QStringLiteral("VexaGen2"), QString(), {{"autopilot", true}});
        const bool read = waitFor([&] { return done.count() == 1; }, 20000);
        instrument->setAutopilot(false);
        QLabel* status = page.deviceStatusControl()->findChild<QLabel*>(QStringLiteral("lblStatusMessage"));
        QVERIFY2(read, qPrintable(status->text() + QLatin1Char('|') + page.form()._messageLabel->text()
                                  + answer.seen.join(QLatin1Char('|'))));
        QCOMPARE(handHeld()->calibrationStatus(), 1);
        for (int r = 0; r < Rows; ++r)
            QVERIFY2(rowError(m_chart, r, ILLUMINATION_M0) < 0.5, qPrintable(QString::number(r)));
        QVERIFY(page.form().calibrateButton->isEnabled());
        QCOMPARE(page.form().calibrateButton->text(), QStringLiteral("Re-Calibrate"));
        QVERIFY(!QApplication::overrideCursor());
    }

    // A precision calibration (due after the lamp restore the instrument
    // reports) that outlasts the page's wait: the page says the calibration
    // did not finish and offers Calibrate again, without the wait cursor; its
    // late end still makes the page ready to measure.
    void calibrationOutlastingTheWait()
    {
        struct Restore
        {
            int limit = VexaBaseMeasurementView::calibrationTimeLimit();
            ~Restore()
            {
                VexaBaseMeasurementView::setCalibrationTimeLimit(limit);
                PalimorSettings::instance()->remove(QStringLiteral("SimulateLampRestore"));
            }
        } restore;
        // A precision calibration takes 1.2 to 3.6 s, the page waits 200 ms.
        world().setTimeScale(0.02);
        VexaBaseMeasurementView::setCalibrationTimeLimit(200);
        PalimorSettings::instance()->setValue(QStringLiteral("SimulateLampRestore"), true);
        fillChart(m_chart, 1, 1);
        MeasurementModel model(&m_chart);
        VexaGen2MeasurementView page(&model);
        ModalAnswer answer;
        page.show();
        world().plug(QStringLiteral("VexaGen2"));
        QVERIFY(waitFor([] { return handHeld() && handHeld()->currentStep() == QuorvaneDevice::Calibrate; }));
        QVERIFY(waitFor([&] { return answer.titles.contains(QStringLiteral("Precision Calibration")); }));
        QPushButton* calibrate = page.form().calibrateButton;
        QVERIFY(waitFor([&] { return calibrate->isEnabled(); }));
        QTest::mouseClick(calibrate, Qt::LeftButton);
        QVERIFY(!calibrate->isEnabled());
        QLabel* status = page.deviceStatusControl()->findChild<QLabel*>(QStringLiteral("lblStatusMessage"));
        QVERIFY2(waitFor([&] { return status->text().startsWith(QStringLiteral("The calibration did not finish")); }),
                 qPrintable(status->text()));
        QCOMPARE(handHeld()->calibrationStatus(), 0);
        QVERIFY(calibrate->isEnabled());
        QVERIFY(page.form().calibrateBtn->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        QLabel* message = page.form()._messageLabel;
        QVERIFY2(waitFor([&] { return message->text().startsWith(QStringLiteral("Measuring row 1 on page 1")); }, 15000),
                 qPrintable(message->text() + QLatin1Char('|') + status->text()));
        QCOMPARE(handHeld()->calibrationStatus(), 1);
        QVERIFY(calibrate->isEnabled());
        QCOMPARE(calibrate->text(), QStringLiteral("Re-Calibrate"));
    }

private:
    QTemporaryDir m_folder;
    QString m_chartPath;
    TestChartInfo m_chart;
};

PALIMOR_TEST_MAIN(tst_HandHeldMeasurePages)
#include "tst_HandHeldMeasurePages.moc"
