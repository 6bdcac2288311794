// The page stack's order of pages with a factory of test pages, and the
// display device factory with the simulated instruments.

#include "FullScreenFixtures.h"

#include "DisplayAmbientPageModel.h"
#include "DisplayAmbientPageView.h"
#include "DisplayDeviceFactory.h"
#include "DisplayFlarePageModel.h"
#include "DisplayFlarePageView.h"
#include "DisplayInstructionPageModel.h"
#include "DisplayInstructionPageView.h"
#include "DisplayMeasureTestPatchesModel.h"
#include "DisplayMeasureTestPatchesView.h"
#include "FullScreenStackedWidget.h"
#include "Lumo3DisplayFlarePageView.h"
#include "VexaDisplayFlarePageView.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace FullScreenTest;

namespace {

// Every test page writes down how the stack started it.
QStringList started;

// One class for the five pages that need no model. Whichever way the stack starts such a page, its
// name lands in the list, so the tests check the order of pages without depending on the function
// used.
class TestPage : public BaseDeviceView
{
    Q_OBJECT
public:
    explicit TestPage(const QString& name)
        : BaseDeviceView(nullptr, "Lumo3", nullptr)
        , m_name(name)
    {
    }
    // Calls the base as well, so the page's measuring flags behave as on a real page.
    void clearMeasureFlags(ePageAction action) override
    {
        BaseDeviceView::clearMeasureFlags(action);
        started << m_name;
    }

public slots:
    void startMeasuring() { started << m_name; }
    void startPage() { started << m_name; }
    void start() { started << m_name; }
    // The suffix keeps a message apart from a start of the page. Counting "uniformity" compares
    // whole strings and skips "uniformity no message".
    void showUniformityMessage(bool show) { started << m_name + (show ? QStringLiteral(" message") : QStringLiteral(" no message")); }

signals:
    void sgMeasurementsDone(bool ok);
    void sgCalibrationDone(eCalibrationResult result, int status);
    // Hides the base's signal of the same name with one argument. To send that one from a test
    // page, the call has to be qualified with BaseDeviceView.
    void sgChangePage(ePageAction action, eWorkflowType type);
    void sgUniformityCorrectionStart();
    void sgUniformityCorrectionComplete(bool status);
    void sgShowMessage(QString message);
    void sgHideMessage();

private:
    QString m_name;
};

// Its overrides replace the base's without calling it: being started only leaves a trace in the
// list, and the placement picture is empty.
class TestInstructionPage : public DisplayInstructionPageView
{
public:
    explicit TestInstructionPage(DisplayInstructionPageModel* model)
        : DisplayInstructionPageView(model, nullptr, "Lumo3", nullptr)
    {
    }
    void clearMeasureFlags(ePageAction) override { started << QStringLiteral("instruction"); }
    QPixmap placementPicture() override { return QPixmap(); }
};

// As in the flare and test patches pages below, startMeasuring() only writes down the name. No
// instrument is needed, and the tests send the signals that a finished or abandoned page would
// send.
class TestAmbientPage : public DisplayAmbientPageView
{
public:
    explicit TestAmbientPage(DisplayAmbientPageModel* model)
        : DisplayAmbientPageView(model, "Lumo3", nullptr)
    {
    }
    void startMeasuring() override { started << QStringLiteral("ambient"); }
    QString instructionText() override { return QString(); }
};

class TestFlarePage : public DisplayFlarePageView
{
public:
    explicit TestFlarePage(DisplayFlarePageModel* model)
        : DisplayFlarePageView(model, nullptr, "Lumo3", nullptr)
    {
    }
    void startMeasuring() override { started << QStringLiteral("flare"); }
    QString instructionText() override { return QString(); }
};

class TestPatchesPage : public DisplayMeasureTestPatchesView
{
public:
    explicit TestPatchesPage(DisplayMeasureTestPatchesModel* model)
        : DisplayMeasureTestPatchesView(model, nullptr, "Lumo3")
    {
    }
    void startMeasuring() override { started << QStringLiteral("test patches"); }
};

// A factory that hands out the test pages; the guided pages of other parts
// of the road, the QA and uniformity pages are there too.
class TestFactory : public DisplayDeviceFactory
{
public:
    // The pages with a model take it from the same model factory that the test's records hold, so
    // a test can read or set the state of a model through its page.
    explicit TestFactory(DisplayModelFactory* models)
        : DisplayDeviceFactory(models)
        , instruction(models->displayInstructionPageModel())
        , ambient(models->displayAmbientPageModel())
        , flare(models->displayFlarePageModel())
        , patches(models->displayMeasureTestPatchesModel())
    {
    }
    // Each override passes its page through makeCurrent(), so that currentPage() answers as it
    // does with real pages.
    DisplayInstructionPageView* instructionPageView() override { return makeCurrent(&instruction); }
    // Stands for a page that is not available, which the real factory also answers with null.
    DisplayInstructionPageView* instructionAmbientPageView() override { return nullptr; }
    DisplayAmbientPageView* ambientPageView() override { return makeCurrent(&ambient); }
    DisplayFlarePageView* flarePageView() override { return makeCurrent(&flare); }
    DisplayMeasureTestPatchesView* measureTestPatchesView() override { return makeCurrent(&patches); }
    BaseDeviceView* contrastClipTestView() override { return makeCurrent(&contrastClip); }
    BaseDeviceView* projectorAngleFinderView() override { return makeCurrent(&aiming); }
    BaseDeviceView* ddcPageView() override { return makeCurrent(&ddc); }
    BaseDeviceView* uniformityPageView() override { return makeCurrent(&uniformity); }
    BaseDeviceView* qaPatchesView() override { return makeCurrent(&qa); }

    // The pages are members and the functions above hand out their addresses, so the factory has
    // to outlive the stack. The tests see to it by declaring the factory first.
    TestInstructionPage instruction;
    TestAmbientPage ambient;
    TestFlarePage flare;
    TestPatchesPage patches;
    TestPage contrastClip{QStringLiteral("contrast clip")};
    TestPage aiming{QStringLiteral("projector aiming")};
    TestPage ddc{QStringLiteral("automatic display control")};
    TestPage uniformity{QStringLiteral("uniformity")};
    TestPage qa{QStringLiteral("QA patches")};
};

}

class tst_FullScreenStack : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstPage_data();
    void firstPage();
    void ambientThenInstruction();
    void previousOnAmbientEndsMeasured();
    void previousOnInstructionEndsLater();
    void displayProfilingRoads_data();
    void displayProfilingRoads();
    void failedHardwareCalibrationFallsBack();
    void uniformityDetourRunsOnce();
    void uniformityWorkflowEndsLater();
    void factoryNeedsTheDefaultDevice();
    void factoryFollowsTheSteps();
    void factoryRebuildsInstrumentPages();
    void factoryDropsNotificationsWithoutAPage();

private:
    std::unique_ptr<Records> m_records;
};

void tst_FullScreenStack::initTestCase()
{
    // Registers the program's resources before the first page is built.
    Q_INIT_RESOURCE(palimor);
    world().reset();
    world().setTimeScale(0);
}

// Runs before every test function and every data row. The list of started pages is shared by the
// whole file and would otherwise carry over, and new records give each row default options. The
// display profile workflow is the default here; tests that need another start it themselves.
void tst_FullScreenStack::init()
{
    started.clear();
    m_records = std::make_unique<Records>();
    m_records->startWorkflow(eWorkflowType::DisplayProfile);
}

// Both controllers must report the disconnection before the next test, since a leftover instrument
// would let the factory hand out real pages where a test expects none.
void tst_FullScreenStack::cleanup()
{
    world().reset();
    QVERIFY(waitFor([] { return !colorimeterController()->isConnected() && !handHeldController()->isConnected(); }));
}

// A lux of -1 means that ambient light was not measured, while 0 is a valid reading. Luminance
// types 2 and 4 are the measured ones in these rows, 0 is a standard value. With flare correction
// and a standard luminance the ambient page comes first even though 120 lux is already there.
void tst_FullScreenStack::firstPage_data()
{
    QTest::addColumn<bool>("flare");
    QTest::addColumn<bool>("ambientAdaptation");
    QTest::addColumn<double>("lux");
    QTest::addColumn<int>("luminanceType");
    QTest::addColumn<QString>("first");
    QTest::newRow("neither") << false << false << -1.0 << 0 << "instruction";
    QTest::newRow("flare, ambient measured, luminance measured") << true << false << 0.0 << 2 << "flare";
    QTest::newRow("flare, ambient measured, standard luminance") << true << false << 120.0 << 0 << "ambient";
    QTest::newRow("adaptation, ambient not measured") << false << true << -1.0 << 2 << "ambient";
    QTest::newRow("adaptation, ambient measured, luminance measured") << false << true << 80.0 << 4 << "instruction";
}

// The options are set before start(), which picks the first page from them. Comparing the whole
// list also fails if a second page was started.
void tst_FullScreenStack::firstPage()
{
    QFETCH(bool, flare);
    QFETCH(bool, ambientAdaptation);
    QFETCH(double, lux);
    QFETCH(int, luminanceType);
    QFETCH(QString, first);
    m_records->options->setFlareCorrection(flare);
    m_records->options->setAmbientLightSmartControl(ambientAdaptation);
    m_records->options->setAmbientLux(lux);
    m_records->options->setLuminanceType(luminanceType);
    TestFactory factory(&m_records->factory);
    FullScreenStackedWidget stack(m_records->options, &factory);
    stack.start();
    QCOMPARE(started, QStringList{first});
}

// The lux value is left as the new records have it, so ambient light counts as not measured and
// its page comes first. The instruction page that follows is asked to store the native luminance,
// which the second visit in the uniformity detour is not.
void tst_FullScreenStack::ambientThenInstruction()
{
    m_records->options->setAmbientLightSmartControl(true);
    TestFactory factory(&m_records->factory);
    FullScreenStackedWidget stack(m_records->options, &factory);
    stack.start();
    emit factory.ambient.sgChangePage(PageActionNext);
    QCOMPARE(started, (QStringList{"ambient", "instruction"}));
    QVERIFY(factory.instruction.model()->storesNativeLuminance());
}

// Going back from the ambient page counts as success: sgMeasurementsDone carries true, written as
// "done 1", and sgProcessComplete follows. Both arrive before the emit returns, and the factory no
// longer has a current page.
void tst_FullScreenStack::previousOnAmbientEndsMeasured()
{
    m_records->options->setAmbientLightSmartControl(true);
    TestFactory factory(&m_records->factory);
    FullScreenStackedWidget stack(m_records->options, &factory);
    QStringList heard;
    // The signal exists with two signatures, so the one with a bool has to be chosen explicitly.
    connect(&stack, QOverload<bool>::of(&FullScreenStackedWidget::sgMeasurementsDone), this,
            [&](bool ok) { heard << QStringLiteral("done %1").arg(ok); });
    connect(&stack, &FullScreenStackedWidget::sgProcessComplete, this, [&] { heard << QStringLiteral("complete"); });
    stack.start();
    QVERIFY(factory.currentPage());
    emit factory.ambient.sgChangePage(PageActionPrevious);
    QCOMPARE(heard, (QStringList{"done 1", "complete"}));
    QVERIFY(!factory.currentPage());
}

// Going back from the instruction page ends the run as failed, but not at once. The count is still
// 0 after the emit, and the signal comes through the event loop at least 450 ms later. A caller
// must not expect the result when the page change returns.
void tst_FullScreenStack::previousOnInstructionEndsLater()
{
    TestFactory factory(&m_records->factory);
    FullScreenStackedWidget stack(m_records->options, &factory);
    QSignalSpy done(&stack, SIGNAL(sgMeasurementsDone(bool)));
    stack.start();
    QElapsedTimer timer;
    timer.start();
    emit factory.instruction.sgChangePage(PageActionPrevious, eWorkflowType::DisplayProfile);
    QCOMPARE(done.count(), 0);
    // wait() looks for a new signal from this moment on, which is why the count of 0 is checked
    // first.
    QVERIFY(done.wait(2000));
    QVERIFY(timer.elapsed() >= 450);
    QCOMPARE(done.first().first().toBool(), false);
    QVERIFY(PalimorTest::displayLogText().contains(
        QStringLiteral("ERROR  FullScreenStackedWidget.cpp")));
    QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("FullScreenStackedWidget::onDelayedMeasurementFalse() =========")));
}

// The row with both flags shows the order: hardware calibration comes before pre-calibration. The
// projector and QA rows set flags as well and still go to their own page, so the flags matter only
// on the display profiling road.
void tst_FullScreenStack::displayProfilingRoads_data()
{
    QTest::addColumn<int>("workflowType");
    QTest::addColumn<bool>("ddc");
    QTest::addColumn<bool>("preCalibration");
    QTest::addColumn<QString>("afterInstruction");
    QTest::newRow("display, neither") << 1 << false << false << "test patches";
    QTest::newRow("display, pre-calibration") << 3 << false << true << "contrast clip";
    QTest::newRow("display, both: hardware first") << 1 << true << true << "automatic display control";
    QTest::newRow("projector ignores both") << 4 << true << true << "projector aiming";
    QTest::newRow("display QA") << 10 << true << false << "QA patches";
}

void tst_FullScreenStack::displayProfilingRoads()
{
    QFETCH(int, workflowType);
    QFETCH(bool, ddc);
    QFETCH(bool, preCalibration);
    QFETCH(QString, afterInstruction);
    // Replaces the workflow that init() started, before the stack is built and started.
    m_records->startWorkflow(static_cast<eWorkflowType>(workflowType));
    TestFactory factory(&m_records->factory);
    FullScreenStackedWidget stack(m_records->options, &factory);
    stack.start(ddc, preCalibration);
    emit factory.instruction.sgChangePage(PageActionNext, static_cast<eWorkflowType>(workflowType));
    QCOMPARE(started, (QStringList{"instruction", afterInstruction}));
}

// A failed hardware calibration leads to the contrast clip page, even though start() was told to
// do no pre-calibration. The failure is not passed on: the stack's signal with the calibration
// result stays silent.
void tst_FullScreenStack::failedHardwareCalibrationFallsBack()
{
    TestFactory factory(&m_records->factory);
    FullScreenStackedWidget stack(m_records->options, &factory);
    QSignalSpy calibrationResult(&stack, SIGNAL(sgMeasurementsDone(eCalibrationResult,int)));
    stack.start(true, false);
    emit factory.instruction.sgChangePage(PageActionNext, eWorkflowType::DisplayProfile);
    emit factory.ddc.sgCalibrationDone(CalibrationFailed, 5);
    QCOMPARE(started, (QStringList{"instruction", "automatic display control", "contrast clip"}));
    QCOMPARE(calibrationResult.count(), 0);

    // Going on from the contrast clip page asks for the next page of the chain, which is not there.
    emit factory.contrastClip.BaseDeviceView::sgChangePage(PageActionNext);
    // The count stays at 3. No instrument is connected, and the test factory does not replace the
    // views for white point, brightness and contrast, so there is no page to go to.
    QCOMPARE(started.size(), 3);
}

// With the correction switched on, the first sgMeasurementsDone from the patches page does not end
// the run but opens the uniformity page. The stack reports done only after the second round of
// patches, which is why the spy holds a single entry at the end.
void tst_FullScreenStack::uniformityDetourRunsOnce()
{
    m_records->uniformity.uniformityCorrection = true;
    TestFactory factory(&m_records->factory);
    FullScreenStackedWidget stack(m_records->options, &factory);
    // Given before start(). The stack gets a pointer to the records' options, and the records
    // outlive it.
    stack.setUniformityOptions(&m_records->uniformity);
    QSignalSpy done(&stack, SIGNAL(sgMeasurementsDone(bool)));
    stack.start(false, false);
    emit factory.instruction.sgChangePage(PageActionNext, eWorkflowType::DisplayProfile);
    emit factory.patches.sgMeasurementsDone(true);
    QCOMPARE(started, (QStringList{"instruction", "test patches", "uniformity"}));
    // During the detour the stack answers with the uniformity workflow, although the run was
    // started as display profiling. The override is back to Unknown when the run ends.
    QCOMPARE(stack.workflowType(), eWorkflowType::DisplayUniformity);

    // The correction, then the instruction page, then white, black and the verification patches.
    emit factory.uniformity.sgUniformityCorrectionStart();
    emit factory.uniformity.sgUniformityCorrectionComplete(true);
    // The second instruction page may come after the signal has returned, so the list is polled.
    QTRY_COMPARE(started.count(QStringLiteral("instruction")), 2);
    QVERIFY(started.contains(QStringLiteral("uniformity no message")));
    QVERIFY(!factory.instruction.model()->storesNativeLuminance());
    emit factory.instruction.sgChangePage(PageActionNext, eWorkflowType::DisplayUniformity);
    QCOMPARE(started.last(), QStringLiteral("test patches"));
    // The test page measures nothing, so the phase that marks the round after the correction is
    // set by hand before the page reports that it is done.
    factory.patches.model()->setPhase(DisplayMeasureTestPatchesModel::AfterUniformity);
    emit factory.patches.sgMeasurementsDone(true);
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.first().first().toBool(), true);
    // The correction is still switched on at this point, so a single start shows that the stack
    // remembers having made the detour.
    QCOMPARE(started.count(QStringLiteral("uniformity")), 1);
    QCOMPARE(stack.workflowTypeOverride(), eWorkflowType::Unknown);
}

// As a workflow of its own, uniformity starts on its page without an instruction page. Next ends
// the run with true, but through the event loop, so nothing has arrived right after the emit.
void tst_FullScreenStack::uniformityWorkflowEndsLater()
{
    m_records->startWorkflow(eWorkflowType::DisplayUniformity);
    TestFactory factory(&m_records->factory);
    FullScreenStackedWidget stack(m_records->options, &factory);
    QSignalSpy done(&stack, SIGNAL(sgMeasurementsDone(bool)));
    stack.start();
    QCOMPARE(started, QStringList{"uniformity"});
    emit factory.uniformity.sgChangePage(PageActionNext, eWorkflowType::DisplayUniformity);
    QCOMPARE(done.count(), 0);
    QVERIFY(done.wait(2000));
    QCOMPARE(done.first().first().toBool(), true);
}

// Being connected is not enough: the factory counts the hand-held instrument, yet gives no page
// while the default is the other one. Callers have to be ready for null from each of these
// functions. Once the default matches, the page is made, becomes current, and is returned again on
// the next request.
void tst_FullScreenStack::factoryNeedsTheDefaultDevice()
{
    DisplayDeviceFactory factory(&m_records->factory);
    QVERIFY(plugHandHeld());
    DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::lumoName);
    QCOMPARE(factory.connectedControllers().size(), 1);
    QVERIFY(!factory.instructionPageView());
    QVERIFY(!factory.instructionAmbientPageView());
    QVERIFY(!factory.uniformityPageView());
    QVERIFY(!factory.contrastClipTestView());
    QVERIFY(!factory.whitePointView());
    QVERIFY(!factory.preCalBrightnessView());
    QVERIFY(!factory.preCalContrastView());
    QVERIFY(!factory.projectorAngleFinderView());
    QVERIFY(!factory.measureTestPatchesView());
    QVERIFY(!factory.flarePageView());
    QVERIFY(!factory.ambientPageView());
    QVERIFY(!factory.qaPatchesView());
    QVERIFY(!factory.currentPage());

    DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::vexaName);
    DisplayInstructionPageView* page = factory.instructionPageView();
    QVERIFY(page);
    QCOMPARE(factory.currentPage(), page);
    QCOMPARE(page->deviceName(), DeviceSettings::vexaModel());
    QCOMPARE(factory.instructionPageView(), page);
}

// The steps are reported by hand, with no instrument plugged in. Ready twice and a later measuring
// step leave one entry, so a controller is never listed twice, and NoDevice takes it out.
void tst_FullScreenStack::factoryFollowsTheSteps()
{
    DisplayDeviceFactory factory(&m_records->factory);
    QuorvaneDevice::DeviceController* controller = colorimeterController();
    factory.stepChanged(controller, QuorvaneDevice::Ready);
    factory.stepChanged(controller, QuorvaneDevice::Ready);
    QCOMPARE(factory.connectedControllers().size(), 1);
    factory.stepChanged(controller, QuorvaneDevice::MeasureSpot);
    QCOMPARE(factory.connectedControllers().size(), 1);
    factory.stepChanged(controller, QuorvaneDevice::NoDevice);
    QVERIFY(factory.connectedControllers().isEmpty());
}

// Changing the default instrument clears the current page and deletes the hand-held's ambient and
// QA pages, as well as the colorimeter's flare page on the way back. The hand-held's flare page is
// the exception: it survives the change, and the same object is handed out again.
void tst_FullScreenStack::factoryRebuildsInstrumentPages()
{
    DisplayDeviceFactory factory(&m_records->factory);
    QVERIFY(plugHandHeld());
    QVERIFY(plugColorimeter());
    DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::vexaName);
    // A QPointer becomes null when its object is deleted, which lets the checks below tell a
    // deleted page from a kept one.
    QPointer<DisplayFlarePageView> handHeldFlare = factory.flarePageView();
    QPointer<DisplayAmbientPageView> handHeldAmbient = factory.ambientPageView();
    QPointer<BaseDeviceView> handHeldQa = factory.qaPatchesView();
    QVERIFY(qobject_cast<VexaDisplayFlarePageView*>(handHeldFlare));
    QVERIFY(handHeldAmbient);
    QVERIFY(handHeldQa);

    DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::lumoName);
    QVERIFY(!factory.currentPage());
    QVERIFY(!handHeldAmbient);
    QVERIFY(!handHeldQa);
    QVERIFY(handHeldFlare);
    QPointer<DisplayFlarePageView> colorimeterFlare = factory.flarePageView();
    QVERIFY(qobject_cast<Lumo3DisplayFlarePageView*>(colorimeterFlare));

    DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::vexaName);
    QVERIFY(!colorimeterFlare);
    QCOMPARE(factory.flarePageView(), handHeldFlare.data());
}

// Notifications go to the current page only. The first Error makes it ask for a page change; after
// clearCurrentPage() the page still exists but hears nothing more, so the count stays at 1. The
// list of connected controllers is kept up to date without a page all the same.
void tst_FullScreenStack::factoryDropsNotificationsWithoutAPage()
{
    DisplayDeviceFactory factory(&m_records->factory);
    QVERIFY(plugColorimeter());
    DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::lumoName);
    DisplayInstructionPageView* page = factory.instructionPageView();
    QVERIFY(page);
    QSignalSpy changes(page, SIGNAL(sgChangePage(ePageAction,eWorkflowType)));
    QuorvaneDevice::DeviceController* controller = colorimeterController();
    factory.stepChanged(controller, QuorvaneDevice::Error);
    QCOMPARE(changes.count(), 1);

    factory.clearCurrentPage();
    factory.stepChanged(controller, QuorvaneDevice::Error);
    factory.deviceError(controller, 7);
    QCOMPARE(changes.count(), 1);
    factory.stepChanged(controller, QuorvaneDevice::NoDevice);
    QVERIFY(factory.connectedControllers().isEmpty());
}

PALIMOR_TEST_MAIN(tst_FullScreenStack)
#include "tst_FullScreenStack.moc"
