// The automatic display control page and the DDC calibrator base, with a
// display controller of the test's own and the simulated colorimeter
// offscreen.

#include "FullScreenFixtures.h"

#include "BaseDisplayController.h"
#include "BrontlDDCCalibratorThread.h"
#include "CalTargetDisplayBrontl.h"
#include "Customization.h"
#include "DisplayDDCPageModel.h"
#include "DisplayDDCPageView.h"
#include "DisplayDeviceFactory.h"
#include "DisplayPatchTiming.h"
#include "ModalAnswer.h"
#include "ScreenPatchesPainter.h"
#include "RgbColorValue.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <QLabel>
#include <QMutexLocker>
#include <QProgressBar>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>

#include <memory>

namespace {

using namespace FullScreenTest;

// A worker that runs like the DDC library: it holds the shared mutex for the
// whole run, shows patches through the target display and asks for their
// measurements, then reports whether it failed.
class TestCalibrator : public BrontlDDCCalibratorThread
{
    Q_OBJECT
public:
    // The mutex and wait condition are the controller's own pair, so a reading stored there can
    // wake this worker. The target is borrowed: TestController deletes it, after the calibrator.
    TestCalibrator(DisplayProfileOptionsInfo* options, QMutex* mutex, QWaitCondition* waitCondition,
                   CalTargetDisplayBrontl* target)
        : BrontlDDCCalibratorThread(options, mutex, waitCondition)
        , m_target(target)
    {
    }

    // One entry per measurement request, failed ones included. The worker's thread appends to it,
    // so tests read it after that thread has finished.
    QVector<KeldorMeasurement> records;
    // White comes first because run() judges the whole run by the luminance of the first record.
    QVector<QColor> patches{QColor(255, 255, 255), QColor(255, 0, 0), QColor(0, 0, 0)};

public slots:
    // Started by QThread::started after moveToThread(), so it runs in the worker's thread and may
    // block there while the GUI thread keeps handling events.
    void run()
    {
        // measure() waits on the condition tied to this mutex and gives the mutex up only for that
        // wait. The GUI side can therefore store a reading only while the worker is waiting for
        // one.
        sharedMutex()->lock();
        for (const QColor& patch : patches) {
            // The display controller ends a run that waits in vain.
            if (QThread::currentThread()->isInterruptionRequested())
                break;
            m_target->red = int16_t(patch.red());
            m_target->green = int16_t(patch.green());
            m_target->blue = int16_t(patch.blue());
            m_target->displayPatch();
            // The -1 values survive when measure() returns without a value, so an unanswered
            // request can be told from a dark reading near 0.
            KeldorMeasurement record{-1, -1, -1};
            measure(&record);
            records.append(record);
        }
        // Unlocked before the end is reported, so the mutex is free again when the GUI thread
        // handles the signal.
        sharedMutex()->unlock();
        // With white read at 120 the run succeeds; an interrupted first request leaves Y at -1,
        // which is below 10, and the run counts as failed.
        const bool failed = records.isEmpty() || records.first().Y < 10;
        emit sgFinished(failed);
    }

private:
    CalTargetDisplayBrontl* m_target;
};

// A display controller of the test: connection check and initialisation
// results, a scripted run on the GUI thread, or a run through a worker that
// hands measurements over like the DDC controller.
class TestController : public BaseDisplayController
{
    Q_OBJECT
public:
    TestController(DisplayProfileOptionsInfo* options)
        : BaseDisplayController(options, "Lumo3")
    {
    }
    // A QThread must not be destroyed while it runs, so the worker is ended here before the
    // QObject base deletes its children.
    ~TestController() override { stopWorker(); }

    // These switches are read while the page starts a run, so a test sets them before calling
    // start().
    bool connects = true;
    bool initializes = true;
    bool usesWorker = false;
    // Whether a measurement request makes the instrument measure.
    bool answers = true;
    // Runs inside startCalibration(), and so inside the page's start(). Lambdas may therefore
    // capture a test's locals by reference. It stays set for later runs until replaced.
    std::function<void(TestController&)> script;
    // Receiver of step() and progress(), set through setPrecalMessageReceiver(); it is null until
    // then.
    QObject* page = nullptr;
    int starts = 0;
    // Kept after a run ends so that tests can still read its records; the next startWorker() or
    // the destructor deletes it.
    TestCalibrator* calibrator = nullptr;

    bool checkConnection(int& status) override
    {
        status = connects ? 0 : 1;
        return connects;
    }
    bool initializeDDC() override { return initializes; }
    void setPrecalMessageReceiver(QObject* receiver) override { page = receiver; }
    void startCalibration() override
    {
        ++starts;
        // A worker run takes precedence: with usesWorker set, the script is not called.
        if (usesWorker) {
            startWorker();
            return;
        }
        if (script)
            script(*this);
    }

    // The slot is looked up by name. Page and caller share the GUI thread, so the call is direct
    // and a test can check the label as soon as step() returns.
    void step(int code) { QMetaObject::invokeMethod(page, "setStep", Q_ARG(int, code)); }
    void progress(int value) { QMetaObject::invokeMethod(page, "setProgress", Q_ARG(int, value)); }
    void finish(bool failed) { emit sgFinished(failed); }
    void finish(bool failed, int status) { emit sgFinished(failed, status); }
    void offScreen() { emit sgDeviceOffScreen(); }
    // A worker of the test's own that a device error is to stop.
    void adoptWorker(QThread* worker) { setWorkerThread(worker); }
    void measurementError(int code) { emit sgMeasurementError(code); }
    void patch(int r, int g, int b) { emit sgDisplayPatchForDDC(r, g, b); }

    // The instrument's reading goes to the waiting worker.
    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override
    {
        // Without a calibrator no worker can be waiting, so readings that arrive during scripted
        // runs are dropped.
        if (!calibrator || !controller || measurements.empty())
            return;
        Quvx::MeasuredColorValue measured(ILLUMINATION_EMISSIVE, nullptr);
        processMeasurements(measurements.front(), measured);
        {
            // During a run this lock is obtained only once the worker waits in measure(), so the
            // wake below cannot come before the wait. The inner block ends the lock first, letting
            // the woken worker take the mutex at once.
            QMutexLocker locker(&mutex());
            BrontlDDCCalibratorThread::storeMeasurement(measured);
            lastStored = measured;
        }
        waitCondition().wakeAll();
    }

    Quvx::MeasuredColorValue lastStored;
    QThread* thread = nullptr;

public slots:
    // The worker emits the request from its own thread, so this slot is queued to the GUI thread,
    // where the controller lives. With answers off nothing is measured and the worker stays in its
    // wait.
    void onTakeMeasurement()
    {
        if (answers)
            measure();
    }
    // The thread's event loop keeps going after run() returns, so it has to be told to quit.
    // Waiting before the signal is passed on means that whoever hears of the end finds the thread
    // finished.
    void onWorkerFinished(bool failed)
    {
        thread->quit();
        thread->wait();
        emit sgFinished(failed);
    }

private:
    void startWorker()
    {
        // The pointers are overwritten below, so the objects of an earlier run have to be removed
        // first.
        stopWorker();
        target = new CalTargetDisplayBrontl();
        // displayPatch() is called in the worker's thread while the controller lives in the GUI
        // thread, so the relayed signal is queued and the page paints in the GUI thread.
        connect(target, &CalTargetDisplayBrontl::sgDisplayPatchForDDC, this, &BaseDisplayController::sgDisplayPatchForDDC);
        calibrator = new TestCalibrator(options(), &mutex(), &waitCondition(), target);
        thread = new QThread(this);
        calibrator->moveToThread(thread);
        // Hands the thread to the base class too, which lets deviceError() end it.
        setWorkerThread(thread);
        connect(calibrator, &BrontlDDCCalibratorThread::sgTakeMeasurement, this, &TestController::onTakeMeasurement);
        connect(calibrator, &BrontlDDCCalibratorThread::sgFinished, this, &TestController::onWorkerFinished);
        // All connections are made before start(), so neither the first request nor an early end
        // of the run can be missed.
        connect(thread, &QThread::started, calibrator, &TestCalibrator::run);
        thread->start();
    }
    // The order matters: the thread ends first, then the calibrator goes before the target it
    // points to, and the thread object goes last. Clearing the pointers makes a second call return
    // at once.
    void stopWorker()
    {
        if (!thread)
            return;
        stopWorkerThread();
        delete calibrator;
        calibrator = nullptr;
        delete target;
        target = nullptr;
        delete thread;
        thread = nullptr;
    }

    CalTargetDisplayBrontl* target = nullptr;
};

// Builds an emissive reading that holds nothing but a Yxy value; the luminance comes first in the
// arguments.
Quvx::MeasuredColorValue yxyValue(double Y, double x, double y)
{
    Quvx::MeasuredColorValue measured(ILLUMINATION_EMISSIVE, nullptr);
    measured.addColorValue(new Quvx::YxyColorValue(Y, x, y));
    return measured;
}

// Counts occurrences in the whole log. Tests compare with a count taken beforehand, so lines
// logged earlier do not matter.
int errorLines(const QString& text)
{
    return PalimorTest::displayLogText().count(text);
}

}

// Qt Test calls init() and cleanup() around each test function and each data row, so every case
// gets its own records, controller and factory; the main window is shared by all of them.
class tst_DisplayDDCPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void noController();
    void connectionAndInitialisation_data();
    void connectionAndInitialisation();
    void stepTexts_data();
    void stepTexts();
    void progressBar();
    void finishCodes_data();
    void finishCodes();
    void secondRunStartsClean();
    void appleDisplayAndTexts();
    void abandonedRuns();
    void fontOnWideDesktops();
    void calibratorFixedAnswers();
    void calibratorRecord_data();
    void calibratorRecord();
    void storeWaitsForTheWorker();
    void deviceErrorStopsTheWait_data();
    void deviceErrorStopsTheWait();
    void workerRunWithTheColorimeter();
    void runWithoutMeasurementsEndsOnAnInstrumentError();

private:
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<Records> m_records;
    std::unique_ptr<DisplayDeviceFactory> m_factory;
    std::unique_ptr<TestController> m_controller;
    DisplayDDCPageView* m_page = nullptr;
};

void tst_DisplayDDCPage::initTestCase()
{
    Q_INIT_RESOURCE(palimor);
    qunsetenv("DISPLAY");
    m_mainWindow = std::make_unique<MainWindow>();
}

void tst_DisplayDDCPage::init()
{
    // No noise and no ambient light keep the simulated readings repeatable, which the narrow
    // chromaticity limits in workerRunWithTheColorimeter() need.
    prepareDisplay(0.02)->setNoise(0);
    world().ambient()->setIlluminance(0);
    DisplayPatchTiming::setScale(0.05);
    m_records = std::make_unique<Records>();
    m_records->startWorkflow(eWorkflowType::DisplayProfile);
    m_records->options->setPerformDDC(true);
    // Starts as not failed, so the tests of failing starts can show that the run itself set the
    // flag.
    m_records->options->setDdcFailed(false);
    m_controller = std::make_unique<TestController>(m_records->options);
    TestController* controller = m_controller.get();
    // The maker hands out the test's controller instead of creating one, so ownership stays with
    // m_controller.
    Customization::setDisplayControllerMaker([controller](PreCalBrightnessModel*) -> BaseDisplayController* { return controller; });
    m_factory = std::make_unique<DisplayDeviceFactory>(&m_records->factory);
    // Without an instrument the factory has no page to give; the page is available only after the
    // colorimeter is plugged in.
    QVERIFY(!m_factory->ddcPageView());
    QVERIFY(plugColorimeter());
    m_page = static_cast<DisplayDDCPageView*>(m_factory->ddcPageView());
    QVERIFY(m_page);
    QCOMPARE(m_records->factory.displayDDCPageModel()->displayController(), controller);
    // A base class part can have another address than the whole object, so the controller is cast
    // to its listener base before the plain addresses are compared.
    QCOMPARE(static_cast<void*>(m_factory->currentPage()),
             static_cast<void*>(static_cast<QuorvaneDevice::VexaDeviceControllerListener*>(controller)));
}

void tst_DisplayDDCPage::cleanup()
{
    // The factory goes first because it works with the controller, and the records go after both
    // because the controller was built on their options.
    m_factory.reset();
    m_controller.reset();
    Customization::setDisplayControllerMaker(nullptr);
    m_records.reset();
    world().reset();
    // Unplugging takes effect through events, so this waits for the disconnect; otherwise the next
    // init() could meet an instrument that is still connected.
    QVERIFY(waitFor([] { return !colorimeterController()->isConnected(); }));
}

void tst_DisplayDDCPage::noController()
{
    Customization::setDisplayControllerMaker(nullptr);
    // Asking again returns the same view but consults the maker anew, so the model loses its
    // controller.
    QCOMPARE(m_factory->ddcPageView(), static_cast<BaseDeviceView*>(m_page));
    QVERIFY(!m_records->factory.displayDDCPageModel()->displayController());
    QSignalSpy done(m_page, &DisplayDDCPageView::sgCalibrationDone);
    const int before = errorLines(QStringLiteral("Display DDC Controller is not initialized"));
    m_page->start();
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.first().at(0).value<eCalibrationResult>(), CalibrationNoController);
    QCOMPARE(done.first().at(1).toInt(), 0);
    QVERIFY(m_records->options->ddcFailed());
    QCOMPARE(errorLines(QStringLiteral("Display DDC Controller is not initialized")), before + 1);
    QCOMPARE(m_page->patchColor(), QColor(255, 255, 255));
    QVERIFY(!m_page->isVisible());
}

void tst_DisplayDDCPage::connectionAndInitialisation_data()
{
    QTest::addColumn<bool>("connects");
    QTest::addColumn<bool>("initializes");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("connection check fails") << false << true << 2 << QString();
    QTest::newRow("initialisation fails") << true << false << 3 << QStringLiteral("DDC initialization failed.");
}

void tst_DisplayDDCPage::connectionAndInitialisation()
{
    QFETCH(bool, connects);
    QFETCH(bool, initializes);
    QFETCH(int, result);
    QFETCH(QString, logLine);
    m_controller->connects = connects;
    m_controller->initializes = initializes;
    QSignalSpy done(m_page, &DisplayDDCPageView::sgCalibrationDone);
    const QString before = PalimorTest::displayLogText();
    m_page->start();
    QCOMPARE(done.count(), 1);
    QCOMPARE(int(done.first().at(0).value<eCalibrationResult>()), result);
    QVERIFY(m_records->options->ddcFailed());
    QCOMPARE(m_controller->starts, 0);
    // Takes just the text logged by this start, relying on the log growing at its end.
    const QString added = PalimorTest::displayLogText().mid(before.size());
    if (logLine.isEmpty())
        QVERIFY2(!added.contains(QStringLiteral("ERROR")), qPrintable(added));
    else
        QVERIFY(added.contains(logLine));
    // A start that breaks off early must leave no connections to the controller behind.
    QVERIFY(!m_records->factory.displayDDCPageModel()->isConnected());
}

// The step codes the controller reports, and the label after each.
void tst_DisplayDDCPage::stepTexts_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QStringList>("texts");
    // The step number counts the different codes seen so far, and code 1 raises the total from 5
    // to 6. Code 8 is the fifth code here, so it shows as step 5 of 6.
    QTest::newRow("all six kinds with contrast")
        << QList<int>{1, 3, 5, 6, 8}
        << QStringList{QStringLiteral("[Step 1 of 6] Setting optimum contrast..."),
                       QStringLiteral("[Step 2 of 6] Measuring calibration patches..."),
                       QStringLiteral("[Step 3 of 6] Building color transform..."),
                       QStringLiteral("[Step 4 of 6] Loading input data tables..."),
                       QStringLiteral("[Step 5 of 6] Loading output data tables...")};
    // A repeated code does not advance the number: the second 3 still shows step 2, and the 5
    // after it becomes step 3.
    QTest::newRow("no contrast step")
        << QList<int>{2, 3, 3, 5}
        << QStringList{QStringLiteral("[Step 1 of 5] Setting target luminance..."),
                       QStringLiteral("[Step 2 of 5] Measuring calibration patches..."),
                       QStringLiteral("[Step 2 of 5] Measuring calibration patches..."),
                       QStringLiteral("[Step 3 of 5] Building color transform...")};
    // Codes without a text still show the label, but leave it empty.
    QTest::newRow("codes without text") << QList<int>{4, 7, 9} << QStringList{QString(), QString(), QString()};
}

void tst_DisplayDDCPage::stepTexts()
{
    QFETCH(QList<int>, codes);
    QFETCH(QStringList, texts);
    // The checks run while start() is still on the stack. A failing QVERIFY leaves just this
    // lambda, but Qt Test still records the failure for the test.
    m_controller->script = [&](TestController& controller) {
        for (int i = 0; i < codes.size(); ++i) {
            controller.step(codes[i]);
            QVERIFY(m_page->stepLabel()->isVisible());
            QCOMPARE(m_page->stepLabel()->text(), texts[i]);
        }
    };
    m_page->start();
    QCOMPARE(m_controller->starts, 1);
    QVERIFY(m_page->isVisible());
    QVERIFY(m_records->factory.displayDDCPageModel()->isConnected());
    // Repeated codes count once: 2, 3, 3, 5 gives three steps seen.
    QCOMPARE(m_page->stepsSeen().size(), QSet<int>(codes.begin(), codes.end()).size());
    m_controller->finish(false);
    QVERIFY(!m_page->isVisible());
}

void tst_DisplayDDCPage::progressBar()
{
    m_controller->script = [&](TestController& controller) {
        QVERIFY(m_page->progressBar()->isHidden());
        QCOMPARE(m_page->progressBar()->maximum(), Customization::getInstance()->calibrationProgressSteps());
        controller.step(3);
        controller.progress(0);
        QVERIFY(m_page->progressBar()->isVisible());
        controller.progress(1);
        QCOMPARE(m_page->progressBar()->value(), 1);
        // A new step hides the bar again until the next progress value arrives, so the value of
        // one step is not left showing under the text of another.
        controller.step(2);
        QVERIFY(m_page->progressBar()->isHidden());
        controller.progress(2);
        QVERIFY(m_page->progressBar()->isVisible());
    };
    m_page->start();
    m_controller->finish(false);
    QVERIFY(m_page->progressBar()->isHidden());
    QVERIFY(m_page->stepLabel()->isHidden());
}

void tst_DisplayDDCPage::finishCodes_data()
{
    QTest::addColumn<bool>("twoArguments");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("result");
    // The result depends on the failed flag alone, 1 for success and 4 for failure, while the
    // status is passed on unchanged. The form with one argument reports status 0.
    QTest::newRow("(false, 7)") << true << false << 7 << 1;
    QTest::newRow("(true, 3)") << true << true << 3 << 4;
    QTest::newRow("(true)") << false << true << 0 << 4;
    QTest::newRow("(false)") << false << false << 0 << 1;
}

void tst_DisplayDDCPage::finishCodes()
{
    QFETCH(bool, twoArguments);
    QFETCH(bool, failed);
    QFETCH(int, status);
    QFETCH(int, result);
    // Preset to the opposite of the expected value, so the check after the run can pass only if
    // the flag was really written.
    m_records->options->setDdcFailed(!failed);
    QSignalSpy done(m_page, &DisplayDDCPageView::sgCalibrationDone);
    m_page->start();
    // No script is set, so start() returns with the run still open and nothing reported yet.
    QVERIFY(done.isEmpty());
    if (twoArguments)
        m_controller->finish(failed, status);
    else
        m_controller->finish(failed);
    QCOMPARE(done.count(), 1);
    QCOMPARE(int(done.first().at(0).value<eCalibrationResult>()), result);
    QCOMPARE(done.first().at(1).toInt(), status);
    QCOMPARE(m_records->options->ddcFailed(), failed);
    // The connections are gone: a late signal reports nothing.
    QVERIFY(!m_records->factory.displayDDCPageModel()->isConnected());
    m_controller->finish(!failed);
    QCOMPARE(done.count(), 1);
}

void tst_DisplayDDCPage::secondRunStartsClean()
{
    m_controller->script = [](TestController& controller) {
        controller.step(1);
        controller.step(3);
    };
    m_page->start();
    m_controller->finish(false);
    // Ending a run clears both the seen codes and the counter, so nothing carries over to the next
    // start.
    QVERIFY(m_page->stepsSeen().isEmpty());
    QCOMPARE(m_page->stepCounter(), 0);
    m_controller->script = [&](TestController& controller) {
        controller.step(3);
        // Had code 1 from the first run been kept, the total would read 6 instead of 5, and code 3
        // would not be numbered as step 1.
        QCOMPARE(m_page->stepLabel()->text(), QStringLiteral("[Step 1 of 5] Measuring calibration patches..."));
    };
    QSignalSpy done(m_page, &DisplayDDCPageView::sgCalibrationDone);
    m_page->start();
    QCOMPARE(m_controller->starts, 2);
    m_controller->finish(false);
    // Connections left over from the first run would make this finish report twice.
    QCOMPARE(done.count(), 1);
}

void tst_DisplayDDCPage::appleDisplayAndTexts()
{
    m_controller->script = [&](TestController& controller) {
        QCOMPARE(m_page->infoLabel()->text(),
                 QStringLiteral("Quorvane PQJ (Automatic Display Control) is now optimizing the contrast, color "
                                "temperature and luminance of your display."));
        controller.patch(10, 20, 30);
        QCOMPARE(m_page->patchColor(), QColor(10, 20, 30));
    };
    m_page->start();
    QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("onDisplayPatchForDDC: Done painting 10  20  30")));
    m_controller->finish(false);

    m_records->options->setAppleDisplay(true);
    m_controller->script = [&](TestController& controller) {
        QCOMPARE(m_page->infoLabel()->text(),
                 QStringLiteral("Quorvane PQJ (Automatic Display Control) is now optimizing the luminance of your display."));
        // The patch colour is white again at the second start, although the first run left it at
        // 10, 20, 30.
        QCOMPARE(m_page->patchColor(), QColor(255, 255, 255));
        // The components are cut off, not rounded: 12.9 becomes 12 and 99.99 becomes 99.
        Quvx::RgbColorValue colour(12.9, 200.2, 99.99);
        emit controller.sgDisplayColor(colour);
        QCOMPARE(m_page->patchColor(), QColor(12, 200, 99));
    };
    m_page->start();
    m_controller->finish(false);
    m_records->options->setAppleDisplay(false);
}

// An instrument off the screen or failing ends the run backwards, without a
// result code.
void tst_DisplayDDCPage::abandonedRuns()
{
    QSignalSpy done(m_page, &DisplayDDCPageView::sgCalibrationDone);
    QSignalSpy changes(m_page, &BaseDeviceView::sgChangePage);
    m_page->start();
    m_controller->offScreen();
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().value<ePageAction>(), PageActionPrevious);
    QVERIFY(!m_page->isVisible());
    QVERIFY(!m_records->factory.displayDDCPageModel()->isConnected());

    m_page->start();
    {
        // The error opens a message box that blocks until it is answered, so the answering helper
        // has to exist before the error is raised.
        ModalAnswer answer(QMessageBox::Ok);
        m_controller->measurementError(42);
        QCOMPARE(answer.seen, QStringList{QStringLiteral(
                                  "The device encountered an error while taking measurements. Please try again.")});
        QCOMPARE(answer.titles.value(0), Customization::getInstance()->applicationName());
    }
    QCOMPARE(changes.count(), 2);
    // The error code goes to the log only; the text shown to the user leaves it out.
    QVERIFY(PalimorTest::displayLogText().contains(
        QStringLiteral("The device encountered an error while taking measurements. Error code: 42")));
    // Both runs were given up, so a finish that comes afterwards must not produce a result.
    m_controller->finish(false);
    QVERIFY(done.isEmpty());
}

void tst_DisplayDDCPage::fontOnWideDesktops()
{
    // The limit is exclusive: a width of 2000 keeps the normal font and 2001 enlarges it.
    QVERIFY(!DisplayDDCPageView::enlargesFont(2000));
    QVERIFY(DisplayDDCPageView::enlargesFont(2001));
}

void tst_DisplayDDCPage::calibratorFixedAnswers()
{
    QMutex mutex;
    QWaitCondition wait;
    BrontlDDCCalibratorThread calibrator(m_records->options, &mutex, &wait);
    // The calls go through the library's interface type, the way the library itself sees the
    // calibrator.
    CGenericCalibrator& library = calibrator;
    QVERIFY(library.open() && library.isOpen() && library.initialize() && library.isCalibrated());
    QCOMPARE(QString::fromLatin1(library.version()), QStringLiteral("V0.0"));
    QCOMPARE(QString::fromLatin1(library.firmwareVersion()), QStringLiteral("v0.0"));
    QCOMPARE(library.lastError(), 0);
    QVERIFY(library.isEmissive());
    // One sum covers a row of calls that should each answer 0. The setters get nonzero arguments,
    // so one that returned its argument would change the sum.
    QCOMPARE(library.serialNumber() + library.model() + library.measurementMode() + library.setMeasurementMode(2)
                 + library.integrationTime() + library.setIntegrationTime(5) + library.averageCount()
                 + library.setAverageCount(3) + library.correctionIndex() + library.setCorrectionIndex(4)
                 + library.observer() + library.setObserver(1) + library.refreshRate() + library.setRefreshRate(60)
                 + library.syncMode(),
             0);
    QVERIFY(library.supportsSpectrum());
    QCOMPARE(library.spectrumStart() + library.spectrumInterval(), 0);
    QCOMPARE(library.maximumLuminance(), 9999);
    QCOMPARE(library.minimumLuminance() + library.darkCalibrate() + library.whiteCalibrate() + library.status()
                 + library.progress() + library.temperature() + library.batteryLevel() + library.buttonState()
                 + library.reserved(),
             0);
    library.close();
    library.setPatchDelay(1);
    library.abort();
    library.setTarget(1, 2, 3);
    QCOMPARE(calibrator.calibrationResult(), 0);
    QCOMPARE(calibrator.discoveryResult(), 0);
    QVERIFY(!calibrator.precalibration());
}

// The worker asks, the GUI stores, the library's record gets Y, x, y.
void tst_DisplayDDCPage::calibratorRecord_data()
{
    QTest::addColumn<bool>("withYxy");
    QTest::newRow("Yxy stored") << true;
    QTest::newRow("no Yxy") << false;
}

void tst_DisplayDDCPage::calibratorRecord()
{
    QFETCH(bool, withYxy);
    QMutex mutex;
    QWaitCondition wait;
    BrontlDDCCalibratorThread calibrator(m_records->options, &mutex, &wait);
    std::atomic<bool> answer{false};
    // Three different values, so a field left untouched can be told from one that was overwritten
    // or swapped.
    KeldorMeasurement record{-1, -2, -3};
    // measure() expects its caller to hold the mutex, as the run of a real worker does.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        QMutexLocker locker(&mutex);
        answer = calibrator.measure(&record);
    }));
    Quvx::MeasuredColorValue* gui = nullptr;
    // The queued connection makes the lambda run in the GUI thread. Called directly in the
    // worker's thread it would lock a mutex that thread already holds, and both sides would hang.
    QObject::connect(&calibrator, &BrontlDDCCalibratorThread::sgTakeMeasurement, this, [&] {
        QMutexLocker locker(&mutex);
        gui = BrontlDDCCalibratorThread::sharedMeasurement();
        // This local is destroyed before the lock is released and the worker reads, so the shared
        // measurement has to keep its own copy of the values.
        Quvx::MeasuredColorValue stored(ILLUMINATION_EMISSIVE, nullptr);
        stored.addColorValue(new Quvx::XYZColorValue(95, 100, 108));
        if (withYxy)
            stored.addColorValue(new Quvx::YxyColorValue(123.5, 0.3127, 0.329));
        BrontlDDCCalibratorThread::storeMeasurement(stored);
        wait.wakeAll();
    }, Qt::QueuedConnection);
    const int before = errorLines(QStringLiteral("Failed to get Yxy color value from measurement"));
    worker->start();
    QVERIFY(waitFor([&] { return worker->isFinished(); }, 5000));
    // The answer is true in both rows: a reading without Yxy counts as answered, but it leaves the
    // record as it was and adds a log line.
    QVERIFY(answer);
    // One shared object for both sides.
    QCOMPARE(gui, BrontlDDCCalibratorThread::sharedMeasurement());
    if (withYxy) {
        QCOMPARE(record.Y, 123.5);
        QCOMPARE(record.x, 0.3127);
        QCOMPARE(record.y, 0.329);
    } else {
        QCOMPARE(record.Y, -1.0);
        QCOMPARE(record.x, -2.0);
        QCOMPARE(record.y, -3.0);
        QCOMPARE(errorLines(QStringLiteral("Failed to get Yxy color value from measurement")), before + 1);
    }
}

// While the worker holds the mutex and does not wait, the GUI side cannot
// store; once it waits, the store goes through and wakes it.
void tst_DisplayDDCPage::storeWaitsForTheWorker()
{
    QMutex mutex;
    QWaitCondition wait;
    BrontlDDCCalibratorThread calibrator(m_records->options, &mutex, &wait);
    std::atomic<bool> inRun{false};
    std::atomic<bool> release{false};
    std::atomic<bool> stored{false};
    KeldorMeasurement record{0, 0, 0};
    std::unique_ptr<QThread> worker(QThread::create([&] {
        QMutexLocker locker(&mutex);
        inRun = true;
        while (!release)
            QThread::msleep(1);
        calibrator.measure(&record);
    }));
    worker->start();
    QVERIFY(waitFor([&] { return bool(inRun); }, 5000));
    // A separate thread plays the GUI side, because its lock is meant to block and the main thread
    // has to go on checking.
    std::thread gui([&] {
        QMutexLocker locker(&mutex);
        BrontlDDCCalibratorThread::storeMeasurement(yxyValue(50, 0.3, 0.31));
        stored = true;
        wait.wakeAll();
    });
    // Gives the other thread time to reach its lock; that nothing is stored by then shows it is
    // blocked.
    QTest::qWait(100);
    QVERIFY(!stored);
    // The worker now enters measure(), whose wait frees the mutex and lets the store through.
    release = true;
    QVERIFY(waitFor([&] { return bool(stored) && worker->isFinished(); }, 5000));
    // A std::thread that is still joinable when destroyed ends the program, so it is joined before
    // leaving the test.
    gui.join();
    QCOMPARE(record.Y, 50.0);
}

// A device error stops the worker whether it comes before the worker waits
// for its measurement (the wake comes first) or while it waits: the
// measurement fails without a value, the worker ends by itself and the
// controller reports the display off screen.
void tst_DisplayDDCPage::deviceErrorStopsTheWait_data()
{
    QTest::addColumn<bool>("beforeTheWait");
    QTest::newRow("stop before the wait") << true;
    QTest::newRow("stop during the wait") << false;
}

void tst_DisplayDDCPage::deviceErrorStopsTheWait()
{
    QFETCH(bool, beforeTheWait);
    // The controller's own mutex and condition are used because deviceError() wakes the worker
    // through them.
    QMutex& mutex = m_controller->mutex();
    BrontlDDCCalibratorThread calibrator(m_records->options, &mutex, &m_controller->waitCondition());
    std::atomic<bool> inRun{false};
    // Starts at -1 so that a measure() that never returned differs from one that returned false,
    // which gives 0.
    std::atomic<int> answer{-1};
    KeldorMeasurement record{-1, -2, -3};
    std::unique_ptr<QThread> worker(QThread::create([&] {
        QMutexLocker locker(&mutex);
        inRun = true;
        // Holding the mutex, the worker reaches its wait only after the stop.
        while (beforeTheWait && !QThread::currentThread()->isInterruptionRequested())
            QThread::yieldCurrentThread();
        answer = calibrator.measure(&record) ? 1 : 0;
    }));
    m_controller->adoptWorker(worker.get());
    QSignalSpy offScreen(m_controller.get(), &BaseDisplayController::sgDeviceOffScreen);
    // This line is logged when the worker has to be ended by force; an unchanged count shows that
    // it stopped by itself.
    const QString terminated = QStringLiteral("The display controller's worker did not stop; terminating it.");
    const int terminatedBefore = errorLines(terminated);
    const int noYxyBefore = errorLines(QStringLiteral("Failed to get Yxy color value from measurement"));
    worker->start();
    QVERIFY(waitFor([&] { return bool(inRun); }, 5000));
    if (!beforeTheWait) {
        // The mutex is free only while the worker waits.
        QVERIFY(waitFor([&] {
            // The worker set inRun while holding the mutex, so a successful tryLock() means it has
            // since entered its wait. The lock is given back at once, as the worker needs it to
            // leave the wait.
            if (!mutex.tryLock())
                return false;
            mutex.unlock();
            return true;
        }, 5000));
    }
    m_controller->deviceError(nullptr, 7);
    QVERIFY(worker->wait(5000));
    // Detached before the unique_ptr deletes the thread, so the controller does not keep a pointer
    // to it.
    m_controller->adoptWorker(nullptr);
    QCOMPARE(int(answer), 0);
    QCOMPARE(record.Y, -1.0);
    QCOMPARE(record.x, -2.0);
    QCOMPARE(record.y, -3.0);
    QCOMPARE(offScreen.count(), 1);
    QCOMPARE(errorLines(terminated), terminatedBefore);
    // An interrupted measurement returns before any value is looked up, so the message about a
    // missing Yxy value must not appear.
    QCOMPARE(errorLines(QStringLiteral("Failed to get Yxy color value from measurement")), noYxyBefore);
}

// A worker run that shows three patches through the target display, has the
// simulated colorimeter measure each on the page and gets their Y, x, y;
// the page reports success and no worker is left running.
void tst_DisplayDDCPage::workerRunWithTheColorimeter()
{
    // The device factory relays the colorimeter's readings to the controller.
    m_controller->usesWorker = true;
    QSignalSpy done(m_page, &DisplayDDCPageView::sgCalibrationDone);
    QVector<QColor> painted;
    // Collected at the model, so a match shows that the patches passed from the target through the
    // controller to the page's model, in order.
    connect(m_records->factory.displayDDCPageModel(), &DisplayDDCPageModel::sgDisplayPatchForDDC, this,
            [&](int r, int g, int b) { painted.append(QColor(r, g, b)); });
    m_page->start();
    // Requests, patches and readings all travel as events in the GUI thread, so the wait has to
    // keep its event loop running.
    QVERIFY(waitFor([&] { return !done.isEmpty(); }, 20000));
    QCOMPARE(int(done.first().at(0).value<eCalibrationResult>()), 1);
    QVERIFY(!m_records->options->ddcFailed());
    QCOMPARE(painted, m_controller->calibrator->patches);
    // Already finished at this point, because onWorkerFinished() waits for the thread before it
    // reports the end.
    QVERIFY(m_controller->thread->isFinished());
    const QVector<KeldorMeasurement>& records = m_controller->calibrator->records;
    QCOMPARE(records.size(), 3);
    // White bright and near the display's white point, red reddish, black dark.
    QVERIFY(records[0].Y > 50);
    QVERIFY(std::fabs(records[0].x - 0.305) < 0.01 && std::fabs(records[0].y - 0.320) < 0.01);
    QVERIFY(records[1].x > 0.55);
    QVERIFY(records[2].Y < 2);
    QVERIFY(!m_page->isVisible());
}

// Nobody answers the worker's measurement request; the instrument then
// fails: the worker is ended, the page goes back without a result and
// nothing is left running.
void tst_DisplayDDCPage::runWithoutMeasurementsEndsOnAnInstrumentError()
{
    m_controller->usesWorker = true;
    m_controller->answers = false;
    QSignalSpy done(m_page, &DisplayDDCPageView::sgCalibrationDone);
    QSignalSpy changes(m_page, &BaseDeviceView::sgChangePage);
    QSignalSpy asked(m_controller.get(), &BaseDisplayController::sgDisplayPatchForDDC);
    m_page->start();
    // The patch signal comes just before the measurement request, so its arrival shows that the
    // worker has begun its run.
    QVERIFY(waitFor([&] { return !asked.isEmpty(); }, 5000));
    QTest::qWait(100);
    QVERIFY(m_controller->thread->isRunning());
    QVERIFY(m_page->isVisible());
    m_controller->deviceError(colorimeterController(), 7);
    // The stop is complete when deviceError() returns; no further event handling is needed.
    QVERIFY(m_controller->thread->isFinished());
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().value<ePageAction>(), PageActionPrevious);
    QVERIFY(!m_page->isVisible());
    // The ended worker still queues its own finish signal. Handling events here delivers it, and
    // the page, already disconnected, must not turn it into a result.
    QTest::qWait(50);
    QVERIFY(done.isEmpty());
    // The interrupted request for white is still appended with its -1 values; the loop then sees
    // the interruption and skips the other two patches.
    QCOMPARE(m_controller->calibrator->records.size(), 1);
}

PALIMOR_TEST_MAIN(tst_DisplayDDCPage)
#include "tst_DisplayDDCPage.moc"
