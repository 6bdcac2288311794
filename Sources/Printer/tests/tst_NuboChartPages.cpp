// The all-in-one device's chart models and pages of the printer maker's
// edition, made here directly as that edition makes them.
#include "CancellingPrintDialogs.h"
#include "CxfWrapper.h"
#include "LogText.h"
#include "MeasuredColorValue.h"
#include "NuboMeasurementModel.h"
#include "NuboPatchSetModel.h"
#include "NuboTestChartView.h"
#include "PrintDialogs.h"
#include "PrivateCups.h"
#include "SpectralColorValue.h"
#include "TestChartInfo.h"
#include "TestChartModel.h"
#include "TestChartWrapper.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QuorvaneDevice/Simulator.h>

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Gives the values of whatever target the patch has, in its own units. Without a target the vector
// is empty, so the size checks below fail cleanly instead of reading a null pointer.
QVector<double> firstTarget(const Quvx::Patch& patch)
{
    Quvx::ColorValue* target = nullptr;
    return patch.targetColor(target) ? target->coordinates() : QVector<double>();
}

// The first chart measured: M2 spectra of the virtual printer for each target.
void measureWithVirtualPrinter(TestChartInfo& chart)
{
    // Walks the chart's own list by reference, so the measurements land in the record that the
    // models under test share.
    for (Quvx::Patch& patch : chart.patchesRef()) {
        Quvx::ColorValue* target = nullptr;
        QVector<double> device;
        if (patch.targetColor(9, target) || patch.targetColor(5, target))
            device = target->coordinates();
        // The virtual printer is given device values from 0 to 1. Four channels are percent,
        // others 0 to 255: 75 percent becomes 0.75, and 51 of 255 becomes 0.2.
        const double scale = device.size() == 4 ? 100.0 : 255.0;
        for (double& value : device)
            value /= scale;
        const QVector<double> spectrum = quvsim::World::instance().printer()->reflectance(device, quvsim::Condition::M2);
        patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::SpectralColorValue(spectrum, eDeviceCalibrationStandard(0)));
    }
}

}

// One chart record and one pair of models serve all tests, so a test finds the chart as the
// previous one left it. Those that depend on a certain chart first set the workflow type and have
// the patches made again. The page tests also need print queues, which a private CUPS scheduler
// provides.
class TestNuboChartPages : public QObject
{
    Q_OBJECT

private:
    TestChartWrapper m_wrapper;
    // Both models keep pointers to the wrapper and to this record. Being declared after them, they
    // are destroyed first.
    TestChartInfo m_chart;
    std::unique_ptr<NuboPatchSetModel> m_patchSets;
    std::unique_ptr<TestChartModel> m_model;
    PalimorTest::PrivateCups m_cups;
    // Stays false unless the scheduler started and its queues were added; the two page tests are
    // then skipped, while the model tests run regardless.
    bool m_cupsRunning = false;

private slots:
    void initTestCase()
    {
        m_patchSets = std::make_unique<NuboPatchSetModel>(&m_wrapper, CxfWrapper::getInstance(), &m_chart);
        m_model = std::make_unique<TestChartModel>(&m_wrapper, CxfWrapper::getInstance(), &m_chart);
        // The && chain stops at the first failure, so no queue is added to a scheduler that is not
        // running.
        m_cupsRunning = m_cups.start() && m_cups.addStandardQueues()
                        && m_cups.addQueue(QStringLiteral("Stavro4460_PS"),
                                           QStringLiteral(PALIMOR_SOURCE_DIR "/tests/support/cups/palimor-ps.ppd"));
    }
    // Runs after each test, also after one that failed half-way. That matters because the dialogs
    // installed by printerPage() are a local there and are gone by now.
    void cleanup() { PrintDialogs::install(nullptr); }

    void chartDefaults_data()
    {
        // The third row is a colour space without a chart of its own: the type stays at -1, a
        // message is logged and four-channel patches are made. It has to come last, because the
        // message remains in the log and the later check would find it in any row after it.
        QTest::addColumn<int>("colorSpace");
        QTest::addColumn<int>("chartType");
        QTest::addColumn<int>("inkLimit");
        QTest::addColumn<int>("channels");
        QTest::newRow("RGB") << 0 << 0 << 300 << 3;
        QTest::newRow("CMYK") << 1 << 4 << 400 << 4;
        QTest::newRow("CMYK + 2: logged, CMYK chart") << 3 << -1 << 120 << 4;
    }
    void chartDefaults()
    {
        QFETCH(int, colorSpace);
        QFETCH(int, chartType);
        QFETCH(int, inkLimit);
        QFETCH(int, channels);
        WorkflowModel::setWorkflowType(eWorkflowType::NuboPrinterProfile, colorSpace);
        // Listens before the update, so that signals sent during the hold would be counted too.
        // Exactly one preview update may come out of the whole change.
        QSignalSpy preview(m_patchSets.get(), &PatchSetModel::sgUpdateColorPatchesView);
        m_patchSets->holdUpdates = true;
        m_patchSets->updateForWorkflowType(true);
        m_patchSets->holdUpdates = false;
        QCOMPARE(preview.count(), 1);
        QCOMPARE(m_chart.colorSpace, colorSpace);
        QCOMPARE(m_chart.testChartType(), chartType);
        // Regenerating resets the record, ink limit included; the defaults
        // of the colour space are applied before that.
        QCOMPARE(m_chart.inkLimit(), 300);
        // Called on its own, nothing resets the record afterwards and the limit of the colour
        // space remains: 300 becomes 400 in the CMYK row and 120 in the third.
        m_patchSets->resetChartDefaults();
        QCOMPARE(m_chart.inkLimit(), inkLimit);
        QCOMPARE(m_chart.measurementDevice(), 10);
        QCOMPARE(m_chart.patchCount(), 50);
        QCOMPARE(firstTarget(m_chart.patchesRef().first()).size(), channels);
        QCOMPARE(PalimorTest::mainLogText().contains(QStringLiteral("Unhandled colorspace for nubo test chart")), chartType == -1);
        QCOMPARE(m_patchSets->minimumPatchCount(), 50);
    }

    // The fixed chart does not follow the count; the colour space alone is
    // stored without a reset.
    void fixedChart()
    {
        // Colour space 1 gives the chart four channels, which the last check of this test builds
        // on.
        WorkflowModel::setWorkflowType(eWorkflowType::NuboPrinterProfile, 1);
        m_patchSets->initializePatches(1600);
        // A copy, since the next call replaces the patches in the record.
        const Quvx::PatchList_t large = m_chart.patches();
        m_patchSets->initializePatches(400);
        QCOMPARE(m_chart.patchCount(), large.size());
        QCOMPARE(firstTarget(m_chart.patchesRef().at(7)),
                 firstTarget(large.at(7)));
        WorkflowModel::setWorkflowType(eWorkflowType::NuboPrinterProfile, 0);
        // With false the patches are not made again: the record says colour space 0 while patch 7
        // still has its four CMYK channels. Compare chartDefaults(), where true regenerates them.
        m_patchSets->updateForWorkflowType(false);
        QCOMPARE(m_chart.colorSpace, 0);
        QCOMPARE(firstTarget(m_chart.patchesRef().at(7)).size(), 4);
    }

    void secondChart_data()
    {
        QTest::addColumn<int>("colorSpace");
        QTest::addColumn<int>("channels");
        QTest::newRow("RGB optimisation") << 0 << 3;
        QTest::newRow("CMYK optimisation") << 1 << 4;
    }
    void secondChart()
    {
        QFETCH(int, colorSpace);
        QFETCH(int, channels);
        WorkflowModel::setWorkflowType(eWorkflowType::NuboPrinterProfile, colorSpace);
        m_patchSets->updateForWorkflowType(true);
        // Comes after the chart was regenerated, as new patches carry no measurements, and before
        // finalizing, which computes the second chart from them.
        measureWithVirtualPrinter(m_chart);
        NuboMeasurementModel measurement(&m_wrapper, &m_chart);
        QVERIFY(measurement.useChartPatches());
        // Addresses are compared, not contents: at first the measurement model works directly on
        // the chart's own list.
        QCOMPARE(&measurement.patchList(), &m_chart.patchesRef());
        // Another device never switches.
        m_chart.setMeasurementDevice(1);
        // The measurements are complete, but the chart says device 1, so the model must keep to
        // the chart's list. Only the device differs from the second call.
        measurement.finalizeMeasurement(false);
        QCOMPARE(&measurement.patchList(), &m_chart.patchesRef());
        // Back on device 10, the same call now switches the model to a list of its own, with the
        // second chart in it.
        m_chart.setMeasurementDevice(10);
        measurement.finalizeMeasurement(false);
        QVERIFY(!measurement.useChartPatches());
        Quvx::PatchList_t& second = measurement.patchList();
        QVERIFY(&second != &m_chart.patchesRef());
        QVERIFY(!second.isEmpty());
        QCOMPARE(firstTarget(second.first()).size(), channels);
        // The list stays, with what the measure pages write into it.
        second.first().index = 4711;
        // Asks for the list again. Had patchList() rebuilt it or returned another one, the index
        // written through the first reference would be lost.
        QCOMPARE(measurement.patchList().first().index, 4711);
    }

    void printerPage()
    {
        if (!m_cupsRunning)
            QSKIP(qPrintable(QStringLiteral("skipped: no private CUPS scheduler (%1)").arg(m_cups.skipReason())));
        // Starts in RGB, so that the PostScript queue chosen below has to change something.
        WorkflowModel::setWorkflowType(eWorkflowType::NuboPrinterProfile, 0);
        NuboTestChartView page(m_patchSets.get(), m_model.get());
        NuboTestChartForm& form = page.form();
        QVERIFY(form.testChartWidget->isHidden());
        QVERIFY(form.measurementDeviceWidget->isHidden());
        QVERIFY(form.cbPrinter->findText(QStringLiteral("Palimor_PS")) >= 0);
        // The slot is called with the queue name, as if the user had picked it. This queue leads
        // to colour space 1 and chart type 4, the values of the CMYK row in chartDefaults(); the
        // raster queue further down leads to 0 and 0.
        page.on_cbPrinter_activated(QStringLiteral("Palimor_PS"));
        QCOMPARE(page.chartColorSpace(), 1);
        QCOMPARE(WorkflowModel::getWorkflowType(), int(eWorkflowType::NuboPrinterProfile));
        QCOMPARE(m_chart.testChartType(), 4);
        // The same printer again: the workflow type is set, the chart stays.
        m_chart.setTitle(QStringLiteral("kept"));
        // The title serves as a marker: making the chart again resets the record and would wipe
        // it.
        page.on_cbPrinter_activated(QStringLiteral("Palimor_PS"));
        QCOMPARE(m_chart.title(), QStringLiteral("kept"));
        page.on_cbPrinter_activated(QStringLiteral("Palimor_Raster"));
        QCOMPARE(page.chartColorSpace(), 0);
        QCOMPARE(m_chart.testChartType(), 0);
        // This queue changes the workflow type itself and not just the colour space.
        page.on_cbPrinter_activated(QStringLiteral("Stavro4460_PS"));
        QCOMPARE(WorkflowModel::getWorkflowType(), int(eWorkflowType::StavroProfile));
        // An empty name, as from a box without selection, must leave the type of the last printer
        // in place.
        page.on_cbPrinter_activated(QString());
        QCOMPARE(WorkflowModel::getWorkflowType(), int(eWorkflowType::StavroProfile));

        // "Print..." writes the pages and hands them to the print object.
        CancellingDialogs dialogs;
        // Installed before the print button's slot runs, so that no real print dialog opens and
        // the page count can be read afterwards.
        PrintDialogs::install(&dialogs);
        form.cbPrinter->setCurrentText(QStringLiteral("Palimor_PS"));
        page.on__btnPrint_clicked();
        // One entry means that the print object was asked once, with as many pages as the model
        // has.
        QCOMPARE(dialogs.pageCounts, QList<int>{m_model->numberOfPages()});
        page.onUpdateView();
        // Qt::ReturnByValue gives the pixmap itself; the older overload returns a pointer that may
        // be null.
        QVERIFY(!page.previewLabel()->pixmap(Qt::ReturnByValue).isNull());
    }

    void calibrationPage()
    {
        if (!m_cupsRunning)
            QSKIP(qPrintable(QStringLiteral("skipped: no private CUPS scheduler (%1)").arg(m_cups.skipReason())));
        StavroCalTestChartView page(m_patchSets.get(), m_model.get());
        NuboTestChartForm& form = page.form();
        QCOMPARE(form.cbMeasurementDevices->count(), 10);
        QCOMPARE(form.cbMeasurementDevices->itemText(9), QStringLiteral("StavroMeter"));
        QCOMPARE(m_chart.measurementDevice(), 0);
        // The position in the box is not the device number: entry 9 of the ten stands for device
        // 10.
        page.on_cbMeasurementDevices_activated(9);
        QCOMPARE(m_chart.measurementDevice(), 10);
        page.show();
        QVERIFY(!form.testChartWidget->isHidden());
        QVERIFY(!form.measurementDeviceWidget->isHidden());
        QVERIFY(form.paperNameWidget->isHidden());
        const int patches = m_chart.patchCount();
        // Neither "no entry" (-1) nor the first entry may change the number of patches.
        page.on_cbTestChartSize_currentIndexChanged(-1);
        page.on_cbTestChartSize_currentIndexChanged(0);
        QCOMPARE(m_chart.patchCount(), patches);
        page.hide();
    }
};

PALIMOR_TEST_MAIN(TestNuboChartPages)
#include "tst_NuboChartPages.moc"
