// The base of the full-screen pages (leaving a page while a measurement is
// outstanding, instrument trouble, painting, the resting check, readings to
// colour values), the display controller base and the patch sequence model.

#include "FullScreenFixtures.h"

#include "BaseDisplayController.h"
#include "ConfirmationMessage.h"
#include "Customization.h"
#include "LabColorValue.h"
#include "ModalAnswer.h"
#include "PatchesMeasurementModel.h"
#include "RgbColorValue.h"
#include "ScreenPatchesPainter.h"
#include "SpectralColorValue.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <QSettings>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>

using namespace FullScreenTest;

namespace {

// A page that only opens the base's protected navigation.
class Page : public BaseDeviceView
{
public:
    // The painter may be null, and most pages here are built that way. Only showPatchColor() is
    // checked with a real one.
    explicit Page(ScreenPatchesPainter* painter = nullptr)
        : BaseDeviceView(painter, "Lumo3", nullptr)
    {
    }
    void next() { onNextPageClicked(); }
    void previous() { onPreviousPageClicked(); }
};

// A display controller with only the base's defaults.
class Controller : public BaseDisplayController
{
public:
    Controller()
        : BaseDisplayController(nullptr, "Lumo3")
    {
    }
    bool initializeDDC() override { return true; }
    void startCalibration() override {}
    using BaseDisplayController::setWorkerThread;
};

// A worker that waits for measurements until it is asked to stop, or not at all.
class Worker : public QThread
{
public:
    Worker(Controller& controller, bool cooperative)
        : m_controller(controller)
        , m_cooperative(cooperative)
    {
    }
    // Set on the worker's thread and polled on the test's thread, hence atomic. The test deletes
    // the controller only after it reads true, so the destructor meets a thread that is really
    // running.
    std::atomic<bool> started{false};

protected:
    // Holds the controller's mutex except while it waits. The wait ends after 50 ms even if nobody
    // signals the condition, so a cooperative worker notices a requested interruption within about
    // that time. With m_cooperative false the loop condition is true for good and run() never
    // returns by itself.
    void run() override
    {
        started = true;
        QMutexLocker locker(&m_controller.mutex());
        while (!m_cooperative || !isInterruptionRequested())
            m_controller.waitCondition().wait(&m_controller.mutex(), 50);
    }

private:
    // Held by reference, and run() uses its mutex and wait condition until the end, so the thread
    // has to be over before the controller's members are gone.
    Controller& m_controller;
    bool m_cooperative;
};

// Wraps a single colour value as an emissive reading, the form addMeasurement() takes. The callers
// pass a freshly allocated value and do not delete it afterwards.
Quvx::MeasuredColorValue valueOf(Quvx::ColorValue* value)
{
    Quvx::MeasuredColorValue measured(ILLUMINATION_EMISSIVE, nullptr);
    measured.addColorValue(value);
    return measured;
}

// Gives every colour a patch with an RGB target of 0 to 255 per channel and no measured value. A
// measured colour found in a patch later must therefore have come from the model.
Quvx::PatchList_t rgbPatches(const QList<QColor>& colors)
{
    Quvx::PatchList_t patches;
    for (const QColor& color : colors) {
        Quvx::Patch patch;
        patch.addTargetColor(new Quvx::RgbColorValue(color.red(), color.green(), color.blue()));
        patches.append(patch);
    }
    return patches;
}

// Counts the entries instead of looking one up, so a value that was added twice shows as 2 and a
// missing one as 0.
int count(const Quvx::MeasuredColorValue& value, QuvColorSpace space)
{
    int n = 0;
    for (const Quvx::ColorValue* v : value.color())
        n += v->colorSpace() == space ? 1 : 0;
    return n;
}

}

class tst_FullScreenPageBase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void pageChangesWaitForTheMeasurement_data();
    void pageChangesWaitForTheMeasurement();
    void instrumentTroubleGoesBackAtOnce();
    void patchColorNeedsAPainter();
    void restingCheck_data();
    void restingCheck();
    void spectrumGetsXyzAndLab();
    void controllerRoutesInstrumentEvents();
    void controllerDefaults();
    void controllerTurnsReadingsIntoYxy_data();
    void controllerTurnsReadingsIntoYxy();
    void destroyingAControllerEndsItsWorker_data();
    void destroyingAControllerEndsItsWorker();
    void patchSequence();
    void patchSequenceStop();
    void patchSequenceColors();
    void singleMeasurementNeedsXyzOrSpectrum();
};

void tst_FullScreenPageBase::initTestCase()
{
    world().reset();
    world().setTimeScale(0);
}

// Waits until the colorimeter's controller has noticed that the instrument is gone. Without the
// wait, the next test could take the old connection for the instrument it plugs in itself.
void tst_FullScreenPageBase::cleanup()
{
    world().reset();
    QVERIFY(waitFor([] { return !colorimeterController()->isConnected(); }));
}

// An expected value of -1 stands for no page change. Otherwise it is the ePageAction as an int,
// the type of the column.
void tst_FullScreenPageBase::pageChangesWaitForTheMeasurement_data()
{
    QTest::addColumn<bool>("next");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<int>("expected");
    QTest::newRow("nothing pressed") << false << false << -1;
    QTest::newRow("next") << true << false << int(PageActionNext);
    QTest::newRow("previous") << false << true << int(PageActionPrevious);
    QTest::newRow("both: next wins") << true << true << int(PageActionNext);
}

// clearMeasureFlags() leaves the page not idle, as during a measurement. A button pressed then
// only sets its request flag, and resumePageChange() later turns the flags into at most one
// sgChangePage. Its return value tells whether a page change was sent. In the row with both
// buttons, both flags are set but one signal comes out, with PageActionNext.
void tst_FullScreenPageBase::pageChangesWaitForTheMeasurement()
{
    QFETCH(bool, next);
    QFETCH(bool, previous);
    QFETCH(int, expected);
    Page page;
    page.clearMeasureFlags(PageActionNext);
    QSignalSpy changes(&page, &BaseDeviceView::sgChangePage);
    if (next)
        page.next();
    if (previous)
        page.previous();
    QCOMPARE(changes.count(), 0);
    QCOMPARE(page.isNextRequested(), next);
    QCOMPARE(page.isPreviousRequested(), previous);

    QCOMPARE(page.resumePageChange(), expected >= 0);
    QCOMPARE(changes.count(), expected >= 0 ? 1 : 0);
    if (expected >= 0)
        QCOMPARE(changes.first().first().value<ePageAction>(), ePageAction(expected));
    // Starting the page again forgets the requests already served. If they stayed set, the next
    // resumePageChange() would leave the page without a button being pressed.
    page.clearMeasureFlags(PageActionNext);
    QVERIFY(!page.isNextRequested() && !page.isPreviousRequested() && !page.isIdle());
}

// Unlike a pressed button, an error or a mode change does not wait for resumePageChange():
// sgChangePage with PageActionPrevious is out when the call returns. The patch colour becomes
// white although this page has no painter.
void tst_FullScreenPageBase::instrumentTroubleGoesBackAtOnce()
{
    Page page;
    page.clearMeasureFlags(PageActionNext);
    QSignalSpy changes(&page, &BaseDeviceView::sgChangePage);
    page.deviceError(nullptr, 7);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().value<ePageAction>(), PageActionPrevious);
    QCOMPARE(page.patchColor(), QColor(Qt::white));
    QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("Error measuring with device. Error code : [7]")));

    // Puts the page back into the measuring state, so that the mode change meets the same
    // conditions as the error did. The spy is not emptied, so the count of 2 below covers both
    // events.
    page.clearMeasureFlags(PageActionNext);
    page.modeChanged(nullptr, "SpotAmbientLight");
    QCOMPARE(changes.count(), 2);
    QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("Device mode changed")));
}

// Without a painter showPatchColor() does nothing that can be seen in patchColor(), which stays an
// invalid colour. With one, page and painter agree on the colour and the painter is painting.
void tst_FullScreenPageBase::patchColorNeedsAPainter()
{
    Page bare;
    bare.showPatchColor(Qt::red);
    QVERIFY(!bare.patchColor().isValid());

    // Declared before the page and therefore destroyed after it, so the painter's parent is still
    // there while the page goes.
    QWidget holder;
    auto* painter = new ScreenPatchesPainter(&holder);
    Page page(painter);
    QElapsedTimer timer;
    timer.start();
    page.showPatchColor(Qt::red);
    // showPatchColor() itself holds the caller for at least 200 ms. Code that measures right after
    // the call relies on that time having passed.
    QVERIFY(timer.elapsed() >= 200);
    QCOMPARE(page.patchColor(), QColor(Qt::red));
    QCOMPARE(painter->colorToDraw(), QColor(Qt::red));
    QVERIFY(painter->isPainting());
}

// The result depends on the diffuser alone: it is true in the rows without the diffuser on the
// lens and false in the others. The workflow and the stored answer decide only whether the message
// appears, which happens just for a display without a stored answer.
void tst_FullScreenPageBase::restingCheck_data()
{
    QTest::addColumn<int>("workflowType");
    QTest::addColumn<bool>("diffuserOnLens");
    QTest::addColumn<bool>("storedAnswer");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<bool>("shown");
    QTest::newRow("projector, ambient mode") << 2 << true << false << false << false;
    QTest::newRow("projector, display mode") << 2 << false << false << true << false;
    QTest::newRow("display, stored answer, display mode") << 1 << false << true << true << false;
    QTest::newRow("display, stored answer, ambient mode") << 1 << true << true << false << false;
    QTest::newRow("display, asked, display mode") << 1 << false << false << true << true;
}

void tst_FullScreenPageBase::restingCheck()
{
    QFETCH(int, workflowType);
    QFETCH(bool, diffuserOnLens);
    QFETCH(bool, storedAnswer);
    QFETCH(bool, expected);
    QFETCH(bool, shown);
    WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(workflowType), -1);
    quvsim::Instrument* colorimeter = plugColorimeter();
    QVERIFY(colorimeter);
    // Turning the diffuser reaches the controller with a delay. The check reads the mode, so the
    // row may go on only when the controller reports it.
    if (diffuserOnLens) {
        colorimeter->setDiffuser(quvsim::Diffuser::Ambient);
        QVERIFY(waitFor([] { return colorimeterController()->currentMode() == "SpotAmbientLight"; }));
    }
    const QString text = QStringLiteral("Rest the instrument flat.");
    const Customization* edition = Customization::getInstance();
    // The answer is stored under the message text itself. 1024 is the value of QMessageBox::Ok.
    // The -1 is written too, because settings outlive a row and an answer stored by an earlier one
    // would otherwise suppress the message.
    QSettings(edition->organizationName(), edition->applicationName()).setValue(text, storedAnswer ? 1024 : -1);

    Page page;
    page.show();
    // Has to exist before confirmDeviceResting() is called, since a modal message holds that call
    // until it is answered. Its list of seen messages also shows whether there was one at all.
    ModalAnswer answer(QMessageBox::Ok);
    auto* message = new ConfirmationMessage(QMessageBox::Information, QStringLiteral("Tintora"), text,
                                            QStringLiteral("Don't show me this message again."), QMessageBox::Ok, &page);
    QCOMPARE(page.confirmDeviceResting(message, QPoint(700, 0)), expected);
    QCOMPARE(answer.seen.size(), shown ? 1 : 0);
}

// The rule removes XYZ from the simulated reading, so the XYZ and L*a*b* values found afterwards
// must have been derived from the spectrum by processMeasurements().
void tst_FullScreenPageBase::spectrumGetsXyzAndLab()
{
    quvsim::Instrument* instrument = plugHandHeld();
    QVERIFY(instrument);
    QVERIFY(addRule(R"({"when": {"command": "Measure"}, "then": {"payload": {"dropColorSpace": "XYZ"}}})"));
    MeasurementKeeper listener;
    QuorvaneDevice::VexaDeviceController* controller = handHeldController();
    // Added before measure(), or the reading could arrive with nobody listening. It is removed
    // again before the test ends, because the listener is a local object.
    controller->addListener(&listener);
    controller->measure();
    QVERIFY(waitFor([&] { return !listener.measurements.empty(); }));
    controller->removeListener(&listener);

    Page page;
    Quvx::MeasuredColorValue value(ILLUMINATION_EMISSIVE, nullptr);
    QVERIFY(page.processMeasurements(listener.measurements.front(), value));
    QCOMPARE(count(value, kQuvColorSpace_Spectral), 1);
    QCOMPARE(count(value, kQuvColorSpace_XYZ), 1);
    QCOMPARE(count(value, kQuvColorSpace_Lab), 1);
    Quvx::ColorValue* found = nullptr;
    Quvx::SpectralColorValue* spectrum = nullptr;
    QVERIFY(value.color().colorValue(kQuvColorSpace_Spectral, found) && found->toSpectral(spectrum));
    QCOMPARE(spectrum->displayMethod(), 1);
    Quvx::XYZColorValue* xyz = nullptr;
    QVERIFY(value.color().colorValue(kQuvColorSpace_XYZ, found) && found->toXYZ(xyz));
    QVERIFY(xyz->Y() > 0);

    // A second reading finds XYZ and L*a*b* there and adds none.
    const double storedY = xyz->Y();
    QVERIFY(page.processMeasurements(listener.measurements.front(), value));
    QCOMPARE(count(value, kQuvColorSpace_XYZ), 1);
    QCOMPARE(count(value, kQuvColorSpace_Lab), 1);
    QVERIFY(value.color().colorValue(kQuvColorSpace_XYZ, found) && found->toXYZ(xyz));
    QCOMPARE(xyz->Y(), storedY);
}

// The spy adds up over the whole test. NoDevice and Error from a real controller count once each,
// a null controller and the Calibrate step not at all, and the mode change and the device error
// bring the total from 2 to 4.
void tst_FullScreenPageBase::controllerRoutesInstrumentEvents()
{
    QVERIFY(plugColorimeter());
    QuorvaneDevice::DeviceController* device = colorimeterController();
    Controller controller;
    QSignalSpy offScreen(&controller, &BaseDisplayController::sgDeviceOffScreen);
    controller.stepChanged(nullptr, QuorvaneDevice::NoDevice);
    QCOMPARE(offScreen.count(), 0);
    controller.stepChanged(device, QuorvaneDevice::NoDevice);
    QCOMPARE(offScreen.count(), 1);
    controller.stepChanged(device, QuorvaneDevice::Error);
    QCOMPARE(offScreen.count(), 2);
    controller.stepChanged(device, QuorvaneDevice::Calibrate);
    QCOMPARE(offScreen.count(), 2);
    controller.modeChanged(device, "SpotAmbientLight");
    controller.deviceError(device, 7);
    QCOMPARE(offScreen.count(), 4);

    // Step 1 makes the device controller update: the colorimeter goes from measuring back to ready.
    QCOMPARE(device->currentStep(), QuorvaneDevice::MeasureSpot);
    // Called by hand while the device still stands at MeasureSpot, as checked just before. The
    // step it reaches afterwards is therefore an effect of this call, and it must not count as
    // leaving the screen.
    controller.stepChanged(device, QuorvaneDevice::Ready);
    QVERIFY(waitFor([&] { return device->currentStep() == QuorvaneDevice::Ready; }));
    QCOMPARE(offScreen.count(), 4);
}

// What a controller gets that overrides only the two functions above. Connecting, saving and
// loading state and resetting uniformity report success, even for a path like /nowhere, while the
// white point, finalizing and sending report false. Output arguments keep what the caller put in:
// 42 stays 42 and 0.5 stays 0.5.
void tst_FullScreenPageBase::controllerDefaults()
{
    Controller controller;
    int result = 42;
    QVERIFY(controller.connectDisplay(result));
    QCOMPARE(result, 42);
    QVERIFY(controller.disconnectDisplay());
    QVERIFY(controller.isUsingContrastAdjustment());
    QVERIFY(controller.stateSave(QStringLiteral("/nowhere")) && controller.stateLoad(QStringLiteral("/nowhere")));
    QVERIFY(controller.resetUniformity());
    double x = 0.5, y = 0.5;
    QVERIFY(!controller.whitePoint(x, y));
    QCOMPARE(x, 0.5);
    QVERIFY(!controller.finalizeCalibration());
    QVERIFY(!controller.sendCalibration());
    QVERIFY(controller.handleCalibrationFailure(nullptr, 3));
    QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("<handleCalibrationFailure not yet implemented>")));
    QVERIFY(!controller.workerThread());
    const Qt::WindowFlags form = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    // Masked so that only these two flags are required; the window may have others as well.
    QCOMPARE(controller.windowFlags() & form, form);
}

// The two last columns count what the controller adds beyond the reading's own values. A reading
// with XYZ gains Yxy, a spectrum alone gains XYZ and from it Yxy, and a reading with neither gains
// nothing yet still counts as processed.
void tst_FullScreenPageBase::controllerTurnsReadingsIntoYxy_data()
{
    QTest::addColumn<bool>("handHeld");
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<int>("addedXyz");
    QTest::addColumn<int>("addedYxy");
    // The colorimeter reads XYZ; the hand-held reads a spectrum and XYZ.
    QTest::newRow("XYZ only") << false << QString() << 0 << 1;
    QTest::newRow("spectrum only") << true << QStringLiteral("XYZ") << 1 << 1;
    QTest::newRow("neither") << false << QStringLiteral("XYZ") << 0 << 0;
}

// Only what the controller derives is counted: the reading's own values
// are those a plain value gets from it.
void tst_FullScreenPageBase::controllerTurnsReadingsIntoYxy()
{
    QFETCH(bool, handHeld);
    QFETCH(QString, dropped);
    QFETCH(int, addedXyz);
    QFETCH(int, addedYxy);
    QVERIFY(handHeld ? plugHandHeld() : plugColorimeter());
    if (!dropped.isEmpty())
        QVERIFY(addRule(QStringLiteral(R"({"when": {"command": "Measure"}, "then": {"payload": {"dropColorSpace": "%1"}}})")
                            .arg(dropped)
                            .toUtf8()
                            .constData()));
    MeasurementKeeper listener;
    QuorvaneDevice::DeviceController* device = handHeld ? handHeldController() : colorimeterController();
    device->addListener(&listener);
    device->measure();
    QVERIFY(waitFor([&] { return !listener.measurements.empty(); }));
    device->removeListener(&listener);

    Quvx::MeasuredColorValue reading(ILLUMINATION_EMISSIVE, nullptr);
    QVERIFY(reading.addColorValues(listener.measurements.front()));
    // Confirms that the reading has the content its row names. XYZ only gives 1 - 0 - 0 = 1,
    // spectrum only gives 1 - 1 - 0 = 0, and neither gives 1 - 0 - 1 = 0.
    QCOMPARE(count(reading, kQuvColorSpace_XYZ), 1 - addedXyz - (dropped.isEmpty() || handHeld ? 0 : 1));
    Controller controller;
    Quvx::MeasuredColorValue value(ILLUMINATION_EMISSIVE, nullptr);
    QVERIFY(controller.processMeasurements(listener.measurements.front(), value));
    QCOMPARE(count(value, kQuvColorSpace_XYZ), count(reading, kQuvColorSpace_XYZ) + addedXyz);
    QCOMPARE(count(value, kQuvColorSpace_Yxy), count(reading, kQuvColorSpace_Yxy) + addedYxy);
    QCOMPARE(count(value, kQuvColorSpace_Lab), count(reading, kQuvColorSpace_Lab));
    // The row with neither has no XYZ and no derived Yxy, so there is nothing to compare below.
    if (addedYxy == 0)
        return;
    Quvx::ColorValue* found = nullptr;
    Quvx::XYZColorValue* xyz = nullptr;
    Quvx::YxyColorValue* yxy = nullptr;
    QVERIFY(value.color().colorValue(kQuvColorSpace_XYZ, found) && found->toXYZ(xyz));
    for (Quvx::ColorValue* v : value.color())
        if (v->colorSpace() == kQuvColorSpace_Yxy)
            QVERIFY(v->toYxy(yxy));
    QCOMPARE(yxy->Y(), xyz->Y());
    // Chromaticity is each value's share of the sum. X 41, Y 21, Z 2 add up to 64, which gives x =
    // 0.640625 and y = 0.328125. A black reading with the sum 0 has no share to compute and is
    // left out.
    const double sum = xyz->X() + xyz->Y() + xyz->Z();
    if (sum > 0) {
        QVERIFY(qAbs(yxy->x() - xyz->X() / sum) < 1e-9);
        QVERIFY(qAbs(yxy->y() - xyz->Y() / sum) < 1e-9);
    }
}

void tst_FullScreenPageBase::destroyingAControllerEndsItsWorker_data()
{
    QTest::addColumn<bool>("cooperative");
    QTest::newRow("stops when asked") << true;
    QTest::newRow("blocked: terminated") << false;
}

// The controller is on the heap so that the test decides when it goes, while the worker is local
// and outlives it. The destructor has to end the thread in both rows, because Qt aborts the
// program when a running QThread is destroyed.
void tst_FullScreenPageBase::destroyingAControllerEndsItsWorker()
{
    QFETCH(bool, cooperative);
    auto* controller = new Controller;
    Worker worker(*controller, cooperative);
    controller->setWorkerThread(&worker);
    worker.start();
    QVERIFY(waitFor([&] { return worker.started.load(); }));
    QElapsedTimer timer;
    timer.start();
    delete controller;
    QVERIFY(worker.isFinished());
    // Only a worker that stops when asked must be done before the timeout. The blocked one has no
    // limit here.
    if (cooperative)
        QVERIFY(timer.elapsed() < qint64(BaseDisplayController::WorkerStopTimeoutMs));
}

// addMeasurement() stores the reading in the current patch and returns whether another patch
// follows. The false after blue thus means that the list is complete, not that the reading was
// refused. By then the signal has delivered all three patches and the index is back at 0.
void tst_FullScreenPageBase::patchSequence()
{
    PatchesMeasurementModel model;
    model.setPatches(rgbPatches({Qt::red, Qt::green, Qt::blue}));
    int successes = 0;
    Quvx::PatchList_t delivered;
    connect(&model, &PatchesMeasurementModel::sgMeasurementsSuccessful, this, [&](Quvx::PatchList_t patches) {
        ++successes;
        delivered = patches;
    });
    QCOMPARE(model.currentPatchColor(), QColor(Qt::red));
    QVERIFY(model.addMeasurement(valueOf(new Quvx::XYZColorValue(41, 21, 2))));
    QCOMPARE(model.currentPatchColor(), QColor(Qt::green));
    QVERIFY(model.addMeasurement(valueOf(new Quvx::XYZColorValue(36, 72, 12))));
    QVERIFY(!model.addMeasurement(valueOf(new Quvx::XYZColorValue(18, 7, 95))));
    QCOMPARE(successes, 1);
    QCOMPARE(model.currentIndex(), 0);
    QCOMPARE(delivered.size(), 3);
    for (const Quvx::Patch& patch : delivered) {
        Quvx::MeasuredColorValue* measured = nullptr;
        QVERIFY(patch.measuredColor(ILLUMINATION_EMISSIVE, measured) && measured);
    }
}

// A reading that arrives after stop() is still stored in its patch, but it ends the sequence: the
// model sends sgMeasurementError once and returns false. The index is 0 afterwards, ready for a
// run from the first patch.
void tst_FullScreenPageBase::patchSequenceStop()
{
    PatchesMeasurementModel model;
    model.setPatches(rgbPatches({Qt::red, Qt::green, Qt::blue}));
    QSignalSpy errors(&model, &PatchesMeasurementModel::sgMeasurementError);
    model.stop();
    QVERIFY(!model.addMeasurement(valueOf(new Quvx::XYZColorValue(41, 21, 2))));
    QCOMPARE(errors.count(), 1);
    Quvx::MeasuredColorValue* measured = nullptr;
    QVERIFY(model.patches().first().measuredColor(ILLUMINATION_EMISSIVE, measured) && measured);
    QCOMPARE(model.currentIndex(), 0);
}

void tst_FullScreenPageBase::patchSequenceColors()
{
    PatchesMeasurementModel model;
    QCOMPARE(model.currentIndex(), -1);
    QCOMPARE(model.currentPatchColor(), QColor(Qt::black));
    QList<QColor> shown;
    connect(&model, &PatchesMeasurementModel::sgDisplayColor, this, [&](QColor color) { shown << color; });
    // Without patches the colour sent is white, although currentPatchColor() answers black for the
    // same state. Passing false afterwards sends no further colour.
    model.showCurrentPatch(true);
    QCOMPARE(shown, QList<QColor>{QColor(Qt::white)});
    QVERIFY(model.isColorShown());
    model.showCurrentPatch(false);
    QCOMPARE(shown.size(), 1);
}

// addMeasurement() returns false for a single measurement whether it succeeds or not, since no
// patch follows. Success shows only in the signal and refusal only in the log. A refused reading
// does not end the mode: the XYZ reading is accepted without preparing again.
void tst_FullScreenPageBase::singleMeasurementNeedsXyzOrSpectrum()
{
    PatchesMeasurementModel model;
    model.prepareSingleMeasurement();
    int handedOn = 0;
    connect(&model, &PatchesMeasurementModel::sgSingleMeasurementsSuccessful, this,
            [&](Quvx::MeasuredColorValue) { ++handedOn; });
    QVERIFY(!model.addMeasurement(valueOf(new Quvx::LabColorValue(50, 10, 10))));
    QCOMPARE(handedOn, 0);
    QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("XYZ or Spectral data not available.")));
    QVERIFY(!model.addMeasurement(valueOf(new Quvx::XYZColorValue(95, 100, 108))));
    QCOMPARE(handedOn, 1);
}

PALIMOR_TEST_MAIN(tst_FullScreenPageBase)
#include "tst_FullScreenPageBase.moc"
