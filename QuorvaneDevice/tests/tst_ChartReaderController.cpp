/*
 * Runs the chart reader's controller through whole charts on a simulated instrument. A measurement
 * needs a fixed sequence of sheet, chart layout, prescan and mode, which startMeasuring walks
 * through, waiting for the controller's event between the stages. After that one measure call
 * covers the rows, and the tests compare the number of readings, the commands sent and the steps
 * reached. The printer's chart must be loaded before an instrument can read anything.
 */
#include "DeviceCenter.h"
#include "DeviceConstants.h"
#include "DeviceException.h"
#include "DeviceTestSupport.h"
#include "OstrelDeviceController.h"
#include "OstrelDeviceControllerListener.h"
#include "TestEnvironment.h"
#include "WhitePage.h"

#include <QTemporaryDir>
#include <QtTest>

#include <vector>

using namespace QuorvaneDevice;
using DeviceTest::addRule;
using DeviceTest::waitFor;
using DeviceTest::world;
using DeviceTest::writeWhitePage;

namespace {

const int rows = 3;
const int columns = 4;

// Describes 3 rows of 4 patches, which gives 12 readings for a single pass. Callers vary nothing
// but the dual scan.
OstrelChartAttributes nativeChart(bool dualScan)
{
    OstrelChartAttributes chart;
    chart.dualScan = dualScan;
    chart.numberOfRows = rows;
    chart.numberOfColumns = columns;
    chart.chartWidth = 80;
    chart.largeBarWidth = 50;
    chart.largeBarHeight = 4;
    chart.distanceToLargeBar = 2;
    chart.distanceToFirstLineY = 8;
    chart.markerDistance = 6.35f;
    chart.patchWidth = 8;
    chart.patchHeight = 8;
    chart.distanceToFirstField = 10;
    return chart;
}

class ChartReaderListener : public DeviceTest::Recorder<OstrelDeviceControllerListener>
{
public:
    void prescanFinished(DeviceController*) override { events << QStringLiteral("prescan finished"); }
};

}

class TestChartReaderController : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;
    ChartReaderListener listener;
    OstrelDeviceController* controller = nullptr;

    quvsim::Instrument* plugReady()
    {
        quvsim::Instrument* instrument = world().plug("Ostrel2");
        if (!waitFor([&] { return controller->isConnected() && controller->currentStep() == Ready; }))
            return nullptr;
        // Drops the lines heard while connecting, so that later waits see what follows from the
        // test's own calls.
        listener.events.clear();
        return instrument;
    }

    // From idle to measuring rows, through insertion, layout, prescan and mode.
    bool startMeasuring(quvsim::Instrument* instrument, bool dualScan)
    {
        const bool started = runUpToMeasuring(instrument, dualScan);
        // The caller's check would show just a false value, so the events still in the list and
        // the step reached are logged here.
        if (!started)
            qWarning() << "heard" << listener.events << "at step" << controller->currentStep();
        return started;
    }
    bool runUpToMeasuring(quvsim::Instrument* instrument, bool dualScan)
    {
        controller->update();
        // The conditions run from left to right: the sheet goes in only after step 301 has asked
        // for it, and step 302 confirms it.
        if (!listener.waitAndTake("step 301") || !instrument->insertSheet(0) || !listener.waitAndTake("step 302"))
            return false;
        controller->setChartAttributes(nativeChart(dualScan));
        // With the sheet in place, the layout moves the controller to step 300, from which the
        // prescan is started.
        if (!listener.waitAndTake("step 300"))
            return false;
        controller->prescan();
        if (!listener.waitAndTake("prescan finished"))
            return false;
        controller->update();
        // The mode has to agree with the dual-scan setting in the chart layout, so both come from
        // the same flag.
        const std::string mode =
            dualScan ? QuorvaneDevice::kQuvDeviceModeScanningReflectanceDual : QuorvaneDevice::kQuvDeviceModeScanningReflectance;
        controller->setMode(mode);
        if (!listener.waitAndTake("mode " + QString::fromStdString(mode)))
            return false;
        controller->update();
        // Rows count from 0, so a chart that is ready to start stands at row 0.
        return controller->currentStep() == MeasureScan && controller->currentRow() == 0;
    }

    // Slow enough that a measurement can be interrupted between rows.
    void slowDown()
    {
        world().setTimeScale(0.01);
        world().setCommandTimeout(10000000);
    }

private slots:
    void initTestCase()
    {
        DeviceCenter::distributedCenter();
        world().setTimeScale(0);
        QVERIFY(writeWhitePage(folder.filePath("white.tif")));
        // The cast gives null for a controller of another type, which the next check catches
        // before the pointer is used.
        controller = dynamic_cast<OstrelDeviceController*>(DeviceController::controllerForDevice(QuorvaneDevice::kQuvDeviceIdentifierOstrel));
        QVERIFY(controller);
        controller->addListener(&listener);
    }
    // Unplugging everything also takes the chart away.
    void init()
    {
        QString error;
        QVERIFY2(world().printer()->loadChart(folder.filePath("white.tif"), &error), qPrintable(error));
    }
    void cleanup()
    {
        world().setTimeScale(0);
        world().setCommandTimeout(30000);
        QVERIFY(DeviceTest::unplugEverything(controller));
        listener.events.clear();
        listener.measurements.clear();
    }

    void measuresAChartRowByRow()
    {
        quvsim::Instrument* instrument = plugReady();
        QVERIFY(instrument);
        QVERIFY(controller->hasM1Illumination());
        QVERIFY(startMeasuring(instrument, false));
        // A single call measures the whole chart; step 305 comes after the last row.
        controller->measure();
        QVERIFY(listener.waitAndTake("step 305"));
        QCOMPARE(controller->currentRow(), rows - 1);
        QCOMPARE(int(listener.measurements.size()), rows * columns);
        // The Row attribute counts from 0 like currentRow, so the last of 3 rows carries 2.
        QCOMPARE(listener.measurements.back().representationAtIndex(0).intAttributeForKey("Row"), rows - 1);
        controller->update();
        QCOMPARE(controller->currentStep(), Ready);
    }

    void dualScanWaitsForEveryPass()
    {
        quvsim::Instrument* instrument = plugReady();
        QVERIFY(instrument);
        QVERIFY(startMeasuring(instrument, true));
        controller->measure();
        QVERIFY(listener.waitAndTake("step 305"));
        // Three passes (M0, M2, M1) of every row before the chart counts as measured.
        QCOMPARE(int(listener.measurements.size()), 3 * rows * columns);
    }

    void failuresGoThroughTheInstrument()
    {
        quvsim::Instrument* instrument = plugReady();
        QVERIFY(instrument);
        QVERIFY(startMeasuring(instrument, false));
        QVERIFY(addRule(R"({"when": {"command": "Measure"}, "then": {"respond": {"code": 43}}})"));
        // Remembers how many commands were sent during preparation, so that mid() below leaves
        // those from the failing measurement on.
        const int sent = instrument->receivedCommands().size();
        controller->measure();
        QVERIFY(listener.waitAndTake("error 43"));
        QVERIFY(listener.waitAndTake("step 6"));
        // After the refused Measure the controller sends one SetAttribute to the instrument and
        // does not try the measurement again.
        QCOMPARE(instrument->receivedCommands().mid(sent), (QStringList{"Measure", "SetAttribute"}));
        world().clearRules();
        controller->update();
        QCOMPARE(controller->currentStep(), Ready);

        // A chart without rows is refused before anything is sent.
        controller->setChartAttributes(OstrelChartAttributes());
        // Lets whatever the new layout sets off settle before measuring is asked for.
        waitFor([] { return false; }, 50);
        controller->measure();
        QVERIFY(listener.waitAndTake("error -1"));
        QCOMPARE(controller->currentStep(), Error);
    }

    // A reader unplugged with its sheet inside never reports the sheet
    // leaving: the next reader's sheet is still taken.
    void nextReaderAfterOneUnpluggedWithItsSheet()
    {
        quvsim::Instrument* first = plugReady();
        QVERIFY(first);
        controller->update();
        QVERIFY(listener.waitAndTake("step 301"));
        QVERIFY(first->insertSheet(0));
        QVERIFY(listener.waitAndTake("step 302"));
        QVERIFY(DeviceTest::unplugEverything(controller));
        // Unplugging resets the simulated world and takes the chart with it, so it is loaded again
        // for the second reader.
        init();

        quvsim::Instrument* second = plugReady();
        QVERIFY(second);
        // Repeats the full sequence, including the wait for step 302, which would time out if the
        // first reader's sheet still counted as inserted.
        QVERIFY(startMeasuring(second, false));
    }

    void unplugDuringMeasurement()
    {
        quvsim::Instrument* instrument = plugReady();
        QVERIFY(instrument);
        QVERIFY(startMeasuring(instrument, false));
        // Slowed down after the preparation, which can run at full speed; only the rows need to be
        // interruptible.
        slowDown();
        controller->measure();
        // The first row's 4 readings have arrived, so the unplugging falls into a measurement
        // already under way.
        QVERIFY(listener.waitAndTake("measurements 4"));
        world().unplug(instrument);
        QVERIFY(listener.waitAndTake("step 0"));
        // What arrived before the instrument went stays with the listener.
        QVERIFY(int(listener.measurements.size()) >= columns);

        QVERIFY(world().replug(instrument));
        // Back at Ready: the interrupted chart does not keep the controller from accepting the
        // instrument again.
        QVERIFY(listener.waitAndTake("step 1"));
        QVERIFY(controller->isConnected());
    }
};

PALIMOR_TEST_MAIN(TestChartReaderController)
#include "tst_ChartReaderController.moc"
