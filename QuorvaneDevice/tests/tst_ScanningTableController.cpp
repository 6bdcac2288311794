#include "DeviceCenter.h"
#include "DeviceConstants.h"
#include "DeviceTestSupport.h"
#include "GantrelDeviceController.h"
#include "TestEnvironment.h"
#include "WhitePage.h"
#include "ModalToAnswer.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace QuorvaneDevice;
using DeviceTest::addRule;
using DeviceTest::Recorder;
using DeviceTest::waitFor;
using DeviceTest::world;

namespace {

using TableListener = Recorder<IDeviceControllerListener>;

const int rows = 3;
const int columns = 4;
// Corner patches of a square chart on the table, in millimetres: left side
// 45 mm (3 rows of 15 mm), bottom side 60 mm (4 columns of 14 mm + 1).
const QPointF topLeft(30, 30);
const QPointF bottomLeft(30, 75);
const QPointF bottomRight(90, 75);
const QPointF presetArmPosition(283.3, 137.2);
// The corner check's failure kind when it accepts.
const int passes = -1;

bool near(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) < 0.01 && std::abs(a.y() - b.y()) < 0.01;
}

// Closes the message boxes that come up while it lives, keeping their texts.
class MessageBoxCloser
{
public:
    MessageBoxCloser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(PalimorTest::modalToAnswer())) {
                texts << box->text();
                box->done(QMessageBox::Ok);
            }
        });
        m_timer.start(10);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

}

class TestScanningTableController : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;
    TableListener listener;
    GantrelDeviceController* controller = nullptr;

    QString attribute(quvsim::Instrument* instrument, const char* key) const
    {
        return instrument->attribute(QString::fromLatin1(key)).toString();
    }

    // A table plugged in, connected, with the chart sheet on it.
    quvsim::Instrument* plugTable(const QVariantMap& options = QVariantMap())
    {
        quvsim::Instrument* table = world().plug(QStringLiteral("Gantrel2"), QString(), options);
        if (!table || !waitFor([&] { return controller->isConnected() && controller->currentStep() == Ready; }))
            return nullptr;
        table->loadSheet(0);
        listener.events.clear();
        return table;
    }

    // A calibrated table in spot reflectance, at the step where the layout is given.
    quvsim::Instrument* tableAtLayoutStep()
    {
        quvsim::Instrument* table = plugTable({{QStringLiteral("calibrated"), true}});
        if (!table)
            return nullptr;
        table->setMode(QString::fromStdString(QuorvaneDevice::kQuvDeviceModeSpotReflectance));
        if (!waitFor([&] { return controller->currentMode() == QuorvaneDevice::kQuvDeviceModeSpotReflectance; }))
            return nullptr;
        controller->update();
        return controller->currentStep() == TableLocateChart ? table : nullptr;
    }

    // The user places the arm on a patch and presses the head's button.
    bool pressAt(quvsim::Instrument* table, const QPointF& position, int nextStep)
    {
        table->moveArm(position);
        return table->pressButton() && listener.waitAndTake(QStringLiteral("step %1").arg(nextStep));
    }

    // Gives the layout and records the three corners; the table then waits for the scan mode.
    bool recordCorners(quvsim::Instrument* table, const QPointF& tl, const QPointF& bl, const QPointF& br,
                       int measurementsPerPatch = 0)
    {
        // The arm first reaches its preset position, then the user takes it over.
        if (!waitFor([&] { return near(table->armPosition(), presetArmPosition); }))
            return false;
        controller->setChartLayout(rows, columns, false, measurementsPerPatch, 0);
        if (!listener.waitAndTake(QStringLiteral("step 101")))
            return false;
        // The foil is switched on through its button before the first corner.
        if (!waitFor([&] { return attribute(table, "EnableElectrostaticFoil") == "yes"; }))
            return false;
        // The controller drops a button's reading that comes before the answer to its own command.
        if (!waitFor([&] { return !controller->isCommandPending(); }))
            return false;
        return pressAt(table, tl, 102) && pressAt(table, bl, 103) && pressAt(table, br, 105);
    }

    // From the scan-mode step to the row measurement.
    bool startScan()
    {
        controller->update();
        int failure = -1;
        if (controller->currentStep() != MeasureScan
            || !controller->checkChartCorners(0, failure, 14, 15))
            return false;
        controller->measure();
        return true;
    }

private slots:
    void initTestCase()
    {
        DeviceCenter::distributedCenter();
        world().setTimeScale(0);
        QVERIFY(DeviceTest::writeWhitePage(folder.filePath("white.tif")));
        controller = dynamic_cast<GantrelDeviceController*>(
            DeviceController::controllerForDevice(QuorvaneDevice::kQuvDeviceIdentifierGantrel));
        QVERIFY(controller);
        QCOMPARE(DeviceController::controllerForDevice(QuorvaneDevice::kQuvDeviceIdentifierGantrel),
                 static_cast<DeviceController*>(controller));
        controller->addListener(&listener);
    }
    // Unplugging everything also takes the chart away.
    void init()
    {
        QString error;
        QVERIFY2(world().printer()->loadChart(folder.filePath("white.tif"), &error), qPrintable(error));
        listener.events.clear();
        listener.measurements.clear();
    }
    void cleanup()
    {
        world().setTimeScale(0);
        world().setCommandTimeout(30000);
        QVERIFY(DeviceTest::unplugEverything(controller));
    }

    void chartMainPath()
    {
        quvsim::Instrument* table = plugTable();
        QVERIFY(table);
        QCOMPARE(controller->illuminationMode(), 0);
        QVERIFY(!controller->isM2Illumination());
        QVERIFY(controller->isNewHardwareRevision());
        QVERIFY(controller->hasUVLed());

        // Not calibrated yet: the table asks for it first.
        controller->update();
        QCOMPARE(controller->currentStep(), Calibrate);
        controller->calibrate();
        QVERIFY(listener.waitAndTake("calibration started"));
        QVERIFY(listener.waitAndTake("calibration finished 1 0"));
        QCOMPARE(controller->calibrationStatus(), 1);

        // Calibrated, but scanning: the page must switch to spot reflectance.
        controller->update();
        QCOMPARE(controller->currentStep(), TableWrongMode);
        controller->setMode(QuorvaneDevice::kQuvDeviceModeSpotReflectance);
        QVERIFY(listener.waitAndTake(QStringLiteral("mode %1").arg(QString::fromStdString(QuorvaneDevice::kQuvDeviceModeSpotReflectance))));
        QCOMPARE(controller->currentStep(), TableWrongMode);
        controller->update();
        QCOMPARE(controller->currentStep(), TableLocateChart);

        QVERIFY(recordCorners(table, topLeft, bottomLeft, bottomRight));
        QCOMPARE(attribute(table, "LowResolutionScan"), QString("no"));
        QVERIFY(startScan());
        QCOMPARE(controller->currentRow(), 0);
        // One command, one answer per row, then the chart is done and the foil released.
        QVERIFY(listener.waitAndTake("step 107"));
        QCOMPARE(listener.measurements.size(), size_t(rows * columns));
        QCOMPARE(controller->currentRow(), rows);
        QCOMPARE(table->receivedCommands().count("Measure"), 1);
        QVERIFY(waitFor([&] { return attribute(table, "EnableElectrostaticFoil") == "no"; }));
        const MeasurementRep& last = listener.measurements.back().representationAtIndex(0);
        QCOMPARE(last.intAttributeForKey("Row"), rows - 1);
        QCOMPARE(last.intAttributeForKey("Column"), columns - 1);

        // Nothing more to measure once every row is in.
        const int sent = table->receivedCommands().count("Measure");
        controller->measure();
        waitFor([] { return false; }, 50);
        QCOMPARE(table->receivedCommands().count("Measure"), sent);
        controller->update();
        QCOMPARE(controller->currentStep(), Ready);
    }

    void rowsOneCommandEach()
    {
        quvsim::Instrument* table = tableAtLayoutStep();
        QVERIFY(table);
        QVERIFY(recordCorners(table, topLeft, bottomLeft, bottomRight, 2));
        QVERIFY(startScan());
        QVERIFY(listener.waitAndTake("step 107"));
        QCOMPARE(listener.measurements.size(), size_t(rows * columns));
        QCOMPARE(table->receivedCommands().count("Measure"), rows);
    }

    void cornerCheck_data()
    {
        QTest::addColumn<QPointF>("tl");
        QTest::addColumn<QPointF>("br");
        QTest::addColumn<int>("workflowType");
        QTest::addColumn<double>("patchWidth");
        QTest::addColumn<double>("patchHeight");
        QTest::addColumn<int>("failure");

        QTest::newRow("square, sides fit") << topLeft << bottomRight << 0 << 14.0 << 15.0 << passes;
        QTest::newRow("1.98 degrees off") << QPointF(31.5, 30) << bottomRight << 0 << 14.0 << 15.0 << passes;
        QTest::newRow("2.11 degrees off") << QPointF(31.6, 30) << bottomRight << 0 << 14.0 << 15.0 << 0;
        QTest::newRow("1.85 degrees off, wide") << QPointF(28.5, 30) << bottomRight << 0 << 14.0 << 15.0 << passes;
        QTest::newRow("2.08 degrees off, wide") << QPointF(28.3, 30) << bottomRight << 0 << 14.0 << 15.0 << 0;
        QTest::newRow("top left on bottom right") << bottomRight << bottomRight << 0 << 14.0 << 15.0 << 0;
        QTest::newRow("angle fails before the any-chart workflows") << QPointF(31.6, 30) << bottomRight << 18 << 14.0 << 15.0 << 0;
        QTest::newRow("width off by exactly 20 mm") << topLeft << bottomRight << 0 << 19.0 << 15.0 << passes;
        QTest::newRow("width off by 20.04 mm") << topLeft << bottomRight << 0 << 19.01 << 15.0 << 1;
        QTest::newRow("height off by 19.5 mm") << topLeft << bottomRight << 0 << 14.0 << 21.5 << passes;
        QTest::newRow("height off by 20.7 mm") << topLeft << bottomRight << 0 << 14.0 << 21.9 << 1;
        // A chart of 3 rows of 22 mm and 4 columns of 10.25 + 1 mm, turned by 90 degrees.
        QTest::newRow("turned chart") << topLeft << bottomRight << 0 << 10.25 << 22.0 << 1;
        QTest::newRow("turned chart, printer QA") << topLeft << bottomRight << 13 << 10.25 << 22.0 << passes;
        QTest::newRow("turned chart, measure chart") << topLeft << bottomRight << 18 << 10.25 << 22.0 << passes;
        QTest::newRow("turned chart, reference chart") << topLeft << bottomRight << 19 << 10.25 << 22.0 << passes;
        QTest::newRow("turned chart, printer profile") << topLeft << bottomRight << 7 << 10.25 << 22.0 << 1;
    }
    void cornerCheck()
    {
        QFETCH(QPointF, tl);
        QFETCH(QPointF, br);
        QFETCH(int, workflowType);
        QFETCH(double, patchWidth);
        QFETCH(double, patchHeight);
        QFETCH(int, failure);
        quvsim::Instrument* table = tableAtLayoutStep();
        QVERIFY(table);
        QVERIFY(recordCorners(table, tl, bottomLeft, br));
        controller->update();
        QCOMPARE(controller->currentStep(), MeasureScan);
        listener.events.clear();

        int kind = 42;
        const bool accepted = controller->checkChartCorners(workflowType, kind, patchWidth, patchHeight);
        QCOMPARE(accepted, failure == passes);
        QCOMPARE(kind, accepted ? 42 : failure);
        // A refusal goes back to the layout step without telling anyone.
        QCOMPARE(controller->currentStep(), accepted ? MeasureScan : TableLocateChart);
        QVERIFY(listener.events.isEmpty());
    }

    // A listener that runs the framework's events while it takes a row (as
    // the measure page's patch grid does when it moves its marker) hears the
    // next rows inside that call: the run still ends once, after the last
    // row, and the table is asked to measure once.
    void rowsArrivingInsideAListener()
    {
        struct PumpingListener : TableListener
        {
            void measurementsReceived(DeviceController* device, const std::vector<Measurement>& received) override
            {
                TableListener::measurementsReceived(device, received);
                for (int i = 0; i < 20; ++i) {
                    QCoreApplication::processEvents();
                    QuvDeviceCenterRunLoopOnce(QuvDeviceCenterGetDistributedCenter());
                }
            }
        } pumping;
        // A listener joining resets the step: it comes before the table.
        controller->addListener(&pumping);
        quvsim::Instrument* table = tableAtLayoutStep();
        const bool cornersRecorded = table && recordCorners(table, topLeft, bottomLeft, bottomRight);
        pumping.events.clear();
        const bool started = cornersRecorded && startScan();
        const bool measured = started && listener.waitAndTake("step 107");
        waitFor([] { return false; }, 100);
        controller->removeListener(&pumping);
        QVERIFY(cornersRecorded);
        QVERIFY2(measured, qPrintable(pumping.events.join(QLatin1Char('|'))));
        QCOMPARE(pumping.events.filter(QStringLiteral("measurements")).size(), rows);
        // Into the scan, then measured: no step after the end of the run.
        QCOMPARE(pumping.events.filter(QStringLiteral("step")), (QStringList{QStringLiteral("step %1").arg(int(MeasureScan)), QStringLiteral("step 107")}));
        QCOMPARE(controller->currentStep(), TableMeasured);
        QCOMPARE(table->receivedCommands().count("Measure"), 1);
    }

    void stopAfterTheLastRow()
    {
        world().setTimeScale(0.01);
        quvsim::Instrument* table = tableAtLayoutStep();
        QVERIFY(table);
        QVERIFY(recordCorners(table, topLeft, bottomLeft, bottomRight, 1));
        controller->update();
        QCOMPARE(controller->currentStep(), MeasureScan);
        // Leftovers of an earlier chart do not stop this one.
        controller->requestStop();
        controller->resetStep();
        controller->acceptChartPosition();
        QCOMPARE(controller->currentStep(), TablePositionAccepted);
        controller->resetStep();
        controller->update();
        QCOMPARE(controller->currentStep(), TableLocateChart);
        QVERIFY(recordCorners(table, topLeft, bottomLeft, bottomRight, 1));
        QVERIFY(startScan());
        QVERIFY(listener.waitAndTake(QStringLiteral("measurements %1").arg(columns)));
        QVERIFY(listener.waitAndTake(QStringLiteral("measurements %1").arg(columns)));
        // The page rejects the second row: the last row is answered by a cancel.
        controller->requestStop();
        QVERIFY(listener.waitAndTake(QStringLiteral("measurements %1").arg(columns)));
        QVERIFY(listener.waitAndTake("step 5"));
        QVERIFY(listener.waitAndTake("step 106"));
        QVERIFY(!listener.heard("step 107"));
        QCOMPARE(table->receivedCommands().count("CancelMeasure"), 1);
        QVERIFY(waitFor([&] { return attribute(table, "EnableElectrostaticFoil") == "no"; }));
        controller->update();
        QCOMPARE(controller->currentStep(), Ready);
    }

    void measureFaults_data()
    {
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<QString>("expected");
        QTest::newRow("device error") << QByteArray(R"({"when": {"command": "Measure"}, "then": {"respond": {"code": 25}}})")
                                      << "error 25";
        QTest::newRow("empty measurement set") << QByteArray(R"({"when": {"command": "Measure"}, "then": {"emptySet": true}})")
                                               << "error 0";
        QTest::newRow("timeout") << QByteArray(R"({"when": {"command": "Measure"}, "then": {"drop": true}})")
                                 << "error -1024";
    }
    void measureFaults()
    {
        QFETCH(QByteArray, rule);
        QFETCH(QString, expected);
        world().setTimeScale(0.001);
        quvsim::Instrument* table = tableAtLayoutStep();
        QVERIFY(table);
        QVERIFY(recordCorners(table, topLeft, bottomLeft, bottomRight, 1));
        world().setCommandTimeout(300);
        QVERIFY(addRule(rule.constData()));
        QVERIFY(startScan());
        QVERIFY(listener.waitAndTake(expected));
        QVERIFY(listener.waitAndTake("step 6"));
        QVERIFY(listener.measurements.empty());
        world().clearRules();
        world().setCommandTimeout(30000);

        // Usable again: back to ready and through a whole chart.
        controller->update();
        QCOMPARE(controller->currentStep(), Ready);
        controller->update();
        QCOMPARE(controller->currentStep(), TableLocateChart);
        QVERIFY(recordCorners(table, topLeft, bottomLeft, bottomRight, 1));
        QVERIFY(startScan());
        QVERIFY(listener.waitAndTake("step 107"));
        QCOMPARE(listener.measurements.size(), size_t(rows * columns));
    }

    void failedCommandsOtherThanMeasuring()
    {
        quvsim::Instrument* table = plugTable({{QStringLiteral("dirtyTile"), true}});
        QVERIFY(table);
        // A failed calibration is an error only: no step 6, no calibration end.
        controller->calibrate();
        QVERIFY(listener.waitAndTake("error 27"));
        waitFor([] { return false; }, 50);
        QVERIFY(!listener.heard("step 6"));
        QVERIFY(!listener.heard("calibration finished 1 27"));
        QCOMPARE(controller->currentStep(), Ready);

        // A refused mode and a refused arm move: the error, then step 6.
        QVERIFY(addRule(R"({"when": {"command": "SetMode"}, "then": {"respond": {"code": 4}}})"));
        controller->setMode(QuorvaneDevice::kQuvDeviceModeSpotReflectance);
        QVERIFY(listener.waitAndTake("error 4"));
        QVERIFY(listener.waitAndTake("step 6"));
        QVERIFY(addRule(R"({"when": {"command": "SetDevicePosition"}, "then": {"respond": {"code": 37}}})"));
        controller->moveArmToPresetPosition();
        QVERIFY(listener.waitAndTake("error 37"));
        QVERIFY(listener.waitAndTake("step 6"));
    }

    void unplugDuringAMeasurement()
    {
        world().setTimeScale(0.01);
        world().setCommandTimeout(10000000);
        quvsim::Instrument* table = tableAtLayoutStep();
        QVERIFY(table);
        QVERIFY(recordCorners(table, topLeft, bottomLeft, bottomRight));
        QVERIFY(startScan());
        QVERIFY(listener.waitAndTake(QStringLiteral("measurements %1").arg(columns)));
        world().unplug(table);
        QVERIFY(listener.waitAndTake("step 0"));
        QCOMPARE(controller->currentStep(), NoDevice);
        // The row received before the table went away stays with the page.
        QVERIFY(listener.measurements.size() >= size_t(columns));
        QVERIFY(listener.measurements.size() < size_t(rows * columns));
        listener.measurements.clear();

        QVERIFY(world().replug(table));
        QVERIFY(listener.waitAndTake("step 1"));
        table->loadSheet(0);
        controller->update();
        QCOMPARE(controller->currentStep(), TableLocateChart);
        QVERIFY(recordCorners(table, topLeft, bottomLeft, bottomRight));
        QVERIFY(startScan());
        QVERIFY(listener.waitAndTake("step 107"));
        QCOMPARE(listener.measurements.size(), size_t(rows * columns));
    }

    void listenerJoiningResetsTheStep()
    {
        quvsim::Instrument* table = tableAtLayoutStep();
        QVERIFY(table);
        TableListener late;
        controller->addListener(&late);
        QCOMPARE(late.events, QStringList{"step 1"});
        QCOMPARE(controller->currentStep(), Ready);
        QVERIFY(!listener.heard("step 1"));
        controller->removeListener(&late);
        world().unplug(table);
        QVERIFY(listener.waitAndTake("step 0"));
        controller->addListener(&late);
        QCOMPARE(late.events, QStringList({"step 1", "step 0"}));
        controller->removeListener(&late);
    }

    void attributeChangesReachTheListeners()
    {
        quvsim::Instrument* table = plugTable();
        QVERIFY(table);
        table->setAttribute("IlluminationMode", "0");
        QVERIFY(waitFor([&] { return listener.changedAttributes.value("IlluminationMode") == "0"; }));
        QCOMPARE(controller->illuminationMode(), 2);
        QVERIFY(controller->isM2Illumination());
        table->setAttribute("IlluminationMode", "1");
        QVERIFY(waitFor([&] { return controller->illuminationMode() == 0; }));
        table->setAttribute("IlluminationMode", "3");
        QVERIFY(waitFor([&] { return controller->illuminationMode() == -1; }));
    }

    // Runs last: the old-firmware message is shown once per run.
    void oldFirmwareMessage()
    {
        MessageBoxCloser closer;
        quvsim::Instrument* table = plugTable({{QStringLiteral("firmware"), 263}});
        QVERIFY(table);
        waitFor([] { return false; }, 100);
        QVERIFY(closer.texts.isEmpty());
        world().unplug(table);
        QVERIFY(listener.waitAndTake("step 0"));

        QVERIFY(plugTable({{QStringLiteral("firmware"), 262}}));
        QVERIFY(waitFor([&] { return !closer.texts.isEmpty(); }));
        QCOMPARE(closer.texts, QStringList{"Your Gantrel table runs firmware version 1.06\n"});
        QVERIFY(DeviceTest::unplugEverything(controller));
        QVERIFY(plugTable({{QStringLiteral("firmware"), 0}}));
        waitFor([] { return false; }, 100);
        QCOMPARE(closer.texts.size(), 1);
    }
};

PALIMOR_TEST_MAIN(TestScanningTableController)
#include "tst_ScanningTableController.moc"
