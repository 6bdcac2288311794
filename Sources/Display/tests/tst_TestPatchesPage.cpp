// The test-patch page with the simulated colorimeter on the (offscreen)
// screen: the timed patch loop, the verification and quality patches, the
// failure messages, Cancel and the instrument's faults. The engine's lists
// are cut short and its profile build is the test's own, so that a run
// takes seconds.

#include "FullScreenFixtures.h"

#include "FullScreenRunFixtures.h"

#include "Customization.h"
#include "DisplayDeviceFactory.h"
#include "DisplayInstructionPageView.h"
#include "DisplayMeasurementModel.h"
#include "DisplayMeasureTestPatchesModel.h"
#include "DisplayMeasureTestPatchesView.h"
#include "DisplayPatchColor.h"
#include "DisplayPatchTiming.h"
#include "DisplayUniformityPageModel.h"
#include "DisplayUniformityPageView.h"
#include "FullScreenStackedWidget.h"
#include "IProfileBuildEngine.h"
#include "Lumo3DisplayInstructionAmbientView.h"
#include "Lumo3DisplayMeasureTestPatchesView.h"
#include "ModalAnswer.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "UniformityCorrectionHooks.h"
#include "XYZColorValue.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <dlfcn.h>

namespace {

// State shared by the interposed engine functions below. init() assigns a fresh EngineWatch before
// each test, so neither a kept list nor a count passes from one test to the next.
struct EngineWatch {
    // Sizes reported for the successive requests of one object. With {3, 1} the first request gets
    // 3 patches, the second 1, and further ones 0.
    QList<int> listSizes{3, 1};
    QuvDisplayProfileObjectRef object = nullptr;
    // Borrowed from the engine and not freed here. A null value makes the next request fetch a new
    // list.
    QuvColorRef* firstList = nullptr;
    // Runs on across objects, whereas objectCalls restarts with every newly fetched first list.
    // uniformityCorrectionDetour() reads this total.
    int calls = 0;
    int objectCalls = 0;
};
EngineWatch watch;

}

// RTLD_NEXT looks past the definitions in this program, so a replacement can still reach the
// library's function of the same name; a direct call would recurse into the replacement. The
// lookup uses the plain name, which works for functions with C linkage, and decltype keeps the
// pointer type in step with the declaration.
#define REAL_ENGINE(name) (reinterpret_cast<decltype(&name)>(dlsym(RTLD_NEXT, #name)))

// The engine's first list, cut to the sizes the test asks for; the later
// lists of the object reuse it.
QuvColorRef* QuvDisplayProfileObjectGetNextTarget(QuvDisplayProfileObjectRef object, int* count, KZRStatus* status) noexcept
{
    ++watch.calls;
    // Starting a new object also restarts its request count, so its first request is answered from
    // listSizes[0] again.
    if (!watch.firstList) {
        watch.object = object;
        watch.objectCalls = 0;
        // The count and status written here are overwritten below. The real length is not kept, so
        // a size in listSizes must not exceed the number of patches in this list.
        watch.firstList = REAL_ENGINE(QuvDisplayProfileObjectGetNextTarget)(object, count, status);
    }
    // The index of this request, counted from 0. Sizes {3, 1} give 3 for index 0, 1 for index 1,
    // and 0 from index 2 on.
    const int call = watch.objectCalls++;
    *status = KZR_SUCCESS;
    *count = call < watch.listSizes.size() ? watch.listSizes.at(call) : 0;
    // The same pointer whatever the count. A second list of size 1 is therefore the first patch of
    // the first list once more.
    return watch.firstList;
}

// The first list goes with its object.
void QuvDisplayProfileObjectRefRelease(QuvDisplayProfileObjectRef object) noexcept
{
    // The pointer is dropped before the real release, after which it must not be used. Releasing a
    // different object leaves the kept list alone.
    if (object == watch.object)
        watch.firstList = nullptr;
    REAL_ENGINE(QuvDisplayProfileObjectRefRelease)(object);
}

// The measured lists are accepted unread and not handed to the real engine. Nothing later depends
// on them, because the build and the saved file come from FakeProfileEngine.
KZRStatus QuvDiplayProfileObjectSetPatches(QuvDisplayProfileObjectRef, const QuvColorRef*, const QuvColorRef*, int) noexcept
{
    return KZR_SUCCESS;
}

// Zeros and success whatever is asked, so the result does not depend on the profile's contents.
void QuvGet_mmod_TagInfo(int, uint32_t* manufacturer, uint32_t* model, uint32_t* serialNumber, uint32_t* date,
                         KZRStatus* status) noexcept
{
    *manufacturer = *model = *serialNumber = *date = 0;
    *status = KZR_SUCCESS;
}

namespace {

using namespace FullScreenTest;

// The profile thread's engine: a build taking the time asked for, saved as
// a file that is no profile (its LUT is then not loaded) or as the linear
// profile of this program (whose LUT cannot reach an offscreen display).
class FakeProfileEngine : public IProfileBuildEngine
{
public:
    // Zero adds no wait. cancelDuringTheVerification() sets 600 to hold the page in its verifying
    // state long enough to cancel there.
    int buildMs = 0;
    // Selects what saveDisplayProfileObject() writes. With the default the LUT step is passed over
    // and a run can succeed; with true it is attempted and fails on a display that cannot take it.
    bool realProfile = false;

    // The printer calls answer false and leave the int reference untouched; the display overrides
    // further down are the ones these tests use.
    bool createPrinterProfile(const QString&, ProfileSettingsInfo*, LightingInfo*, TestChartInfo*, QList<Quvx::Patch>,
                              int&) override
    {
        return false;
    }
    bool optimizePrinterProfile(const QString&, const QString&, ProfileSettingsInfo*, TestChartInfo*,
                                QList<Quvx::Patch>, const QString&, int, eWorkflowType, int&) override
    {
        return false;
    }
    bool createOBCPrinterProfile(const QString&, TestChartInfo*, ProfileSettingsInfo*, LightingInfo*, OBCInfo*,
                                 int&) override
    {
        return false;
    }
    // Blocks the calling thread for the whole of buildMs and then succeeds without touching the
    // object. Nothing interrupts the sleep, which is how a build comes to end after Cancel.
    bool buildDisplayProfileObject(QuvDisplayProfileObjectRef) override
    {
        QThread::msleep(buildMs);
        return true;
    }
    bool saveDisplayProfileObject(QuvDisplayProfileObjectRef, const QString&, const QString& outputPath) override
    {
        // QFile::copy() refuses to replace an existing file, so a file left by an earlier run
        // would turn the copy into a failure.
        QFile::remove(outputPath);
        if (realProfile)
            return QFile::copy(PalimorTest::stageDir() + QStringLiteral("/Resources/Profiles/Quorvane_LinearProfile.icc"),
                               outputPath);
        QFile file(outputPath);
        // True needs both the open and a write of at least one byte, so an unwritable path is
        // reported as a failed save.
        return file.open(QIODevice::WriteOnly) && file.write("not an ICC profile") > 0;
    }
    // Cancelling does nothing here: a build that has begun runs to its end and still returns true.
    void cancelProfileBuild() override {}
    void cancelProfileOptimization() override {}
    QString lastErrorText() override { return QString(); }
    QString profileDescription(const QString&) override { return QString(); }
};

// A display controller that starts the luminance step and never ends it.
class LuminanceController : public BaseDisplayController
{
public:
    LuminanceController()
        : BaseDisplayController(nullptr, "Lumo3")
    {
    }
    bool initializeDDC() override { return true; }
    void startCalibration() override {}
    // Keeps the target and tells no receiver that the step is done. The page therefore stays in
    // PreCalStatus_UniformitySetLuminance, where the test inspects it.
    void startLuminanceCalibration(double target) override { luminance = target; }
    // Negative until the step is started; the test waits for a value above 0.
    double luminance = -1;
};

// The edition monitor's controller on the uniformity-correction detour: the
// send and the luminance setting end at once, the correction is recorded.
class DetourController : public BaseDisplayController
{
public:
    explicit DetourController(DisplayMeasureTestPatchesModel* model)
        : BaseDisplayController(nullptr, "Lumo3")
        , m_model(model)
    {
    }
    bool initializeDDC() override { return true; }
    void startCalibration() override {}
    bool sendCalibration() override
    {
        ++sends;
        // The signal goes out from the event loop, after this method has returned true, so the
        // caller is not re-entered while still inside its own call. Passing this as context drops
        // the pending call if the controller is destroyed first.
        QTimer::singleShot(0, this, [this] { emit sgSendComplete(true, QStringLiteral("Calibration loaded successfully.")); });
        return true;
    }
    bool setUniformityPrimaryMeasurements(QVector<_QuvColor*>& targets, QVector<_QuvColor*>&) override
    {
        // Keeps the number of targets but none of the pointers, so nothing here depends on how
        // long the colours live.
        primaries = targets.size();
        return true;
    }
    bool setUniformityGridMeasurements(unsigned long rows, unsigned long, QVector<_QuvColor*>& targets,
                                       QVector<_QuvColor*>&) override
    {
        // The column count and the measured values are not recorded; the test compares rows and
        // cells, 3 and 9 for its grid.
        gridRows = int(rows);
        cells = targets.size();
        return true;
    }
    bool applyUniformityCorrection() override
    {
        ++applies;
        return true;
    }
    void startLuminanceCalibration(double target) override
    {
        luminance = target;
        // Read at the moment of the call, because the page has moved on by the time the test can
        // look.
        stateWhileSetting = m_model->state();
        // The receiver is told in a later turn of the event loop, once the code that started the
        // step has returned. In contrast to LuminanceController, the run continues from here.
        QTimer::singleShot(0, this, [this] { luminanceStepReceiver()->onLuminanceDone(); });
    }
    bool finalizeCalibration() override
    {
        ++finalized;
        return true;
    }

    int sends = 0;
    // -1 tells a call that was not made from one made with an empty list.
    int primaries = -1;
    int gridRows = 0;
    int cells = -1;
    int applies = 0;
    int finalized = 0;
    double luminance = -1;
    int stateWhileSetting = -1;

private:
    // Not owned. The model comes from the fixture's page, which outlasts the controller, a local
    // of the test.
    DisplayMeasureTestPatchesModel* m_model;
};

// The page's uniformity source: colours pass unchanged; the last switch of
// the monitor's uniformity is kept.
class PassingUniformitySource : public PatchUniformitySource
{
public:
    QColor mapColor(const QColor& requested) override { return requested; }
    void setUniformity(bool on) override { switchedTo = on ? 1 : 0; }
    void reset() override {}
    // Static because the maker set in initTestCase() creates the sources and the test holds no
    // instance to ask. -1 means not switched yet, 0 off, 1 on.
    static int switchedTo;
};
int PassingUniformitySource::switchedTo = -1;

// The calibration library's preparation of fast uniformity measuring, as the
// page calls it: name, model phase and how many colours the instrument had
// seen at each call.
class CalibrationStepsRecorder : public UniformityCalibrationSteps
{
public:
    explicit CalibrationStepsRecorder(DisplayMeasureTestPatchesModel* model)
        : m_model(model)
    {
    }
    bool testInitColorSpace() override { return record("testInitColorSpace"); }
    bool setOptimimContrastFromState() override { return record("setOptimimContrastFromState"); }
    bool sendLinearPreLUT() override { return record("sendLinearPreLUT"); }
    bool testSendColorMatrix(const double* values) override
    {
        // Copies 15 values out of the caller's array, which must hold at least that many, so the
        // matrix can be compared after the call has returned.
        matrix = QVector<double>(values, values + 15);
        return record("testSendColorMatrix");
    }
    bool sendPostLutFromState() override { return record("sendPostLutFromState"); }
    bool testApplyColorSpace() override { return record("testApplyColorSpace"); }

    // The lists calls, phases and samplesSeen run in parallel: entry i of each describes the same
    // call, since record() appends to all three.
    QStringList calls;
    QList<int> phases;
    QList<int> samplesSeen;
    QVector<double> matrix;

private:
    bool record(const char* name);
    DisplayMeasureTestPatchesModel* m_model;
};

// Answers true for each step, so the caller has no failure that would make it stop the sequence
// early.
bool CalibrationStepsRecorder::record(const char* name)
{
    calls << QLatin1String(name);
    phases << m_model->phase();
    // The number of colours sampled so far places the call among the measurements. Equal numbers
    // at the first and last step show that nothing was measured in between.
    samplesSeen << sampledColours().size();
    return true;
}

}

class tst_TestPatchesPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void measuresPatchesReferencesAndQuality();
    void profilingFailures_data();
    void profilingFailures();
    void displayWithoutItsLut();
    void startingAgainAfterTheUniformityRoad();
    void instrumentFaults_data();
    void instrumentFaults();
    void readingWithoutColourWaitsForCancel();
    void cancelDuringTheVerification();
    void uniformityCorrectionDetour();

private:
    void startRun(const QList<int>& listSizes);
    // Returns on the first end signal, whether it reports success or failure; callers that need to
    // know which look at the signal's argument.
    bool waitForFinish(int milliseconds = 30000);

    MainWindow* m_mainWindow = nullptr;
    std::unique_ptr<Records> m_records;
    std::unique_ptr<DisplayDeviceFactory> m_factory;
    DisplayMeasureTestPatchesView* m_page = nullptr;
    std::unique_ptr<QSignalSpy> m_done;
    quvsim::Instrument* m_instrument = nullptr;
    // Its address is registered once in initTestCase(), so init() resets it by assignment and the
    // registered pointer stays valid.
    FakeProfileEngine m_engine;
};

void tst_TestPatchesPage::initTestCase()
{
    // Resources compiled into a static library are not registered by themselves; without this call
    // their paths would not be found.
    Q_INIT_RESOURCE(palimor);
    // No X server: a profile's LUT cannot reach the display.
    qunsetenv("DISPLAY");
    CreateProfileThread::setEngine(&m_engine);
    PatchUniformitySource::setMaker([] { return new PassingUniformitySource; });
    m_mainWindow = new MainWindow;
}

void tst_TestPatchesPage::cleanupTestCase()
{
    // The registered engine is a member of this object, so the pointer is withdrawn before the
    // object goes.
    CreateProfileThread::setEngine(nullptr);
    PatchUniformitySource::setMaker(nullptr);
    delete m_mainWindow;
}

void tst_TestPatchesPage::init()
{
    // Returns to an instant build and the file that is no profile, whatever the previous test had
    // set.
    m_engine = FakeProfileEngine();
    watch = EngineWatch();
    prepareDisplay(0.02);
    world().display(0)->setNoise(0);
    m_records = std::make_unique<Records>();
    m_records->startWorkflow(eWorkflowType::DisplayProfile);
    m_factory = std::make_unique<DisplayDeviceFactory>(&m_records->factory);
    m_instrument = plugColorimeter();
    QVERIFY(m_instrument);
    m_page = m_factory->measureTestPatchesView();
    QVERIFY(dynamic_cast<Lumo3DisplayMeasureTestPatchesView*>(m_page));
    // Attached before any run begins, so an end signal sent from inside a call is counted too.
    m_done = std::make_unique<QSignalSpy>(m_page, &DisplayMeasureTestPatchesView::sgMeasurementsDone);
    // Drops what was traced while the instrument was being connected, so command counts and colour
    // indexes start at 0 with the test.
    world().clearTrace();
    // The page's full waits are checked once; the other runs wait the least they can.
    DisplayPatchTiming::setScale(0.01);
}

void tst_TestPatchesPage::cleanup()
{
    // The order follows the dependencies: the spy watches a page obtained from the factory, and
    // the factory was built on m_records.
    m_done.reset();
    m_factory.reset();
    m_records.reset();
    // The makers and shared pointers set by a test refer to its local variables, which no longer
    // exist here. They are cleared before the next init() can lead to their use.
    Customization::setDisplayControllerMaker(nullptr);
    UniformityCalibrationSteps::setInstance(nullptr);
    DisplayUniformityPageModel::setSharedMeasurementModel(nullptr);
    world().reset();
    // The loss of the instrument is noticed with a delay. Without this wait the next init() could
    // plug in a colorimeter while the controller still holds the old connection.
    QVERIFY(waitFor([] { return !colorimeterController()->isConnected(); }));
}

// A failing QVERIFY in here returns from this helper, not from the test that called it.
void tst_TestPatchesPage::startRun(const QList<int>& listSizes)
{
    // Must come before startMeasuring(), which asks the engine for its first list.
    watch.listSizes = listSizes;
    QVERIFY(m_records->storePreviews());
    // Raised on purpose, so that the check after the start proves that startMeasuring() itself
    // lowers it. Left raised, the flag would make the page ignore its readings.
    DisplayMeasureTestPatchesView::setIgnoreMeasurementResult(true);
    m_page->startMeasuring();
    QVERIFY(!DisplayMeasureTestPatchesView::ignoresMeasurementResult());
    QVERIFY(m_page->isVisible());
}

bool tst_TestPatchesPage::waitForFinish(int milliseconds)
{
    return waitFor([&] { return !m_done->isEmpty(); }, milliseconds);
}

void tst_TestPatchesPage::measuresPatchesReferencesAndQuality()
{
    // Full waits in this test, since the spacing of the measurements is checked below.
    DisplayPatchTiming::setScale(1);
    QList<int> statuses;
    startRun({3, 1});
    DisplayMeasureTestPatchesModel* model = m_page->model();
    QCOMPARE(model->patches().size(), 3);
    // Noted at the start, while the model still holds the first list; the list that follows
    // replaces these three patches with a single one.
    const QStringList patchColours{hex(DisplayPatchColor::rgbTargetOrBlack(model->patches().at(0))),
                                   hex(DisplayPatchColor::rgbTargetOrBlack(model->patches().at(1))),
                                   hex(DisplayPatchColor::rgbTargetOrBlack(model->patches().at(2)))};
    QTest::mouseMove(m_page, QPoint(200, 200));
    QCOMPARE(m_page->cursor().shape(), Qt::ArrowCursor);
    // Index 2 is the third patch. By then the arrow shown after the mouse movement must have given
    // way to the blank cursor.
    QVERIFY(waitFor([&] { return model->currentIndex() == 2; }));
    QCOMPARE(model->state(), int(PreCalStatus_MeasurePatches));
    QCOMPARE(m_page->cursor().shape(), Qt::BlankCursor);
    QVERIFY(waitForFinish());
    QCOMPARE(m_done->first().first().toBool(), true);
    QVERIFY(!m_page->isVisible());

    // Every patch was on the screen when it was measured, 200 + 250 ms after the one before.
    QList<qint64> times;
    const int measures = tracedCommands(QStringLiteral("Measure"), &times).size();
    // With lists of 3 and 1 the readings are patches 0 to 3, white at 4, black at 5 and the
    // quality patches from 6 on, which is the layout the indexes below rely on.
    QCOMPARE(measures, 4 + 1 + 1 + DisplayMeasureTestPatchesView::QualityPatchCount);
    // The waits add up to 450 ms; 445 leaves 5 ms for timer and clock granularity.
    for (int i = 1; i < times.size(); ++i)
        QVERIFY2(times[i] - times[i - 1] >= 445, qPrintable(QString::number(times[i] - times[i - 1])));
    const QStringList seen = sampledColours();
    QCOMPARE(seen.mid(0, 3), patchColours);
    QCOMPARE(seen.at(4), hex(Qt::white));
    QCOMPARE(seen.at(5), hex(Qt::black));
    QCOMPARE(seen.at(6), hex(Qt::black));
    QCOMPARE(seen.last(), hex(Qt::blue));

    // The black reference is quality patch 0; 19 quality readings reach the quality log.
    Quvx::MeasuredColorValue* black = nullptr;
    QVERIFY(m_page->qualityPatches().first().measuredColor(ILLUMINATION_EMISSIVE, black));
    Quvx::ColorValue* blackXyz = nullptr;
    Quvx::XYZColorValue* xyz = nullptr;
    // The && keeps blackXyz from being used when the colour has no XYZ value.
    QVERIFY(black->color().colorValue(kQuvColorSpace_XYZ, blackXyz) && blackXyz->toXYZ(xyz));
    QCOMPARE(m_records->options->measuredBlack().Y(), xyz->Y());
    QVERIFY(m_records->options->measuredWhite().Y() > 100);
    const QString quality = PalimorTest::logText(QStringLiteral("QualityLogger.txt"));
    QVERIFY(quality.contains(QStringLiteral("------Gray Ramp Measurements--------------")));
    // The count starts at the heading, so numbered rows earlier in the log do not enter it. A row
    // is a line break, digits and a tab.
    const QString ramp = quality.mid(quality.indexOf(QStringLiteral("Gray Ramp Measurements")));
    QCOMPARE(ramp.count(QRegularExpression(QStringLiteral("\n\\d+\t"))), DisplayMeasureTestPatchesView::QualityPatchCount);
    QVERIFY(quality.contains(QStringLiteral("Target Luminance: ")));
    QVERIFY(m_records->measurements.hasCompleteMeasurements(0));
}

void tst_TestPatchesPage::profilingFailures_data()
{
    // The code is handed straight to the page's slot, so no build has to fail. Only the beginning
    // of the message is compared.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("begins");
    QTest::newRow("not serialised") << 12 << "%Failed to process measurements.";
    QTest::newRow("LUT not applied") << 82 << "Failed to apply video LUTs.";
    QTest::newRow("vendor LUT refused") << 125 << "Failed to apply display LUTs.";
    QTest::newRow("engine status") << 7 << "Failed to verify the profile.";
}

void tst_TestPatchesPage::profilingFailures()
{
    QFETCH(int, code);
    QFETCH(QString, begins);
    // Must exist before the slot is called: the message box is modal, and without an answer the
    // call would not return. It also keeps the text, title and icon checked below.
    ModalAnswer answer(QMessageBox::Ok);
    // The uniformity road shows the page without starting the patch loop.
    m_page->measureWhiteAndBlack();
    // Invoked by name within the same thread, so the slot has finished when this returns and the
    // signal can be counted at once. A renamed slot or a changed argument type makes the call
    // return false.
    QVERIFY(QMetaObject::invokeMethod(m_page, "onProfilingDone", Q_ARG(int, code)));
    QCOMPARE(m_done->count(), 1);
    QCOMPARE(m_done->first().first().toBool(), false);
    QVERIFY(!m_page->isVisible());
    QCOMPARE(answer.seen.size(), 1);
    QVERIFY2(answer.seen.first().startsWith(begins), qPrintable(answer.seen.first()));
    QCOMPARE(answer.titles.first(), QStringLiteral("Application Error"));
    QCOMPARE(answer.icons.first(), QMessageBox::Critical);
    if (code == 12) {
        // The timers of the suppressed start find the run over: nothing is measured.
        QTest::qWait(600);
        QVERIFY(tracedCommands(QStringLiteral("Measure")).isEmpty());
    }
}

void tst_TestPatchesPage::displayWithoutItsLut()
{
    // A real profile makes the page try to load its LUT, which fails because initTestCase()
    // removed DISPLAY. The run then ends with 82, the code that profilingFailures() feeds in by
    // hand.
    m_engine.realProfile = true;
    ModalAnswer answer(QMessageBox::Ok);
    startRun({1, 1});
    QVERIFY(waitForFinish());
    QCOMPARE(m_done->first().first().toBool(), false);
    QCOMPARE(answer.seen.size(), 1);
    QVERIFY(answer.seen.first().startsWith(QStringLiteral("Failed to apply video LUTs.")));
    QVERIFY(!m_page->isVisible());
    QCOMPARE(m_page->model()->status(), 82);
}

void tst_TestPatchesPage::startingAgainAfterTheUniformityRoad()
{
    LuminanceController controller;
    // The controller is a local captured by reference, and the maker hands out this one object at
    // each call.
    Customization::setDisplayControllerMaker([&](PreCalBrightnessModel*) { return &controller; });
    QVERIFY(m_records->storePreviews());
    m_records->options->setLuminanceValue(120);
    m_page->measureWhiteAndBlack();
    QVERIFY(waitFor([&] { return controller.luminance > 0; }));
    QCOMPARE(controller.luminance, m_records->options->targetLuminance());
    // The cast converts the page's address to that of its receiver part, which may differ under
    // multiple inheritance, and gives both sides of the comparison the same type.
    QCOMPARE(controller.luminanceStepReceiver(), static_cast<ILuminanceStepReceiver*>(m_page));
    QCOMPARE(m_page->model()->state(), int(PreCalStatus_UniformitySetLuminance));

    // The suppressed start set the flag back: this start runs the loop.
    m_page->startMeasuring();
    QCOMPARE(m_page->model()->state(), int(PreCalStatus_MeasurePatches));
    QVERIFY(waitFor([] { return !tracedCommands(QStringLiteral("Measure")).isEmpty(); }, 3000));
    // Ends the run before the local controller goes out of scope, and must give exactly one end
    // signal.
    QMetaObject::invokeMethod(m_page, "onCancel");
    QCOMPARE(m_done->count(), 1);
}

void tst_TestPatchesPage::instrumentFaults_data()
{
    QTest::addColumn<QByteArray>("rule");
    QTest::addColumn<QString>("logged");
    // The fault strikes the second reading, so one patch has already been measured and the list
    // breaks off midway. The empty text in this row means that no log line is checked.
    QTest::newRow("unplugged at the 2nd measure")
        << QByteArray(R"({"when": {"device": "Lumo3", "command": "Measure", "nth": 2}, "then": {"unplug": {"pendingResponse": "none"}}})")
        << QString();
    QTest::newRow("error 7 at the 2nd measure")
        << QByteArray(R"({"when": {"device": "Lumo3", "command": "Measure", "nth": 2}, "then": {"respond": {"code": 7}}})")
        << "Error measuring with device. Error code : [7]";
    QTest::newRow("never answered")
        << QByteArray(R"({"when": {"device": "Lumo3", "command": "Measure", "nth": 2}, "then": {"delayMs": 250000}})")
        << "Error measuring with device.";
    // An empty rule marks the row whose fault the test causes itself, by turning the diffuser.
    QTest::newRow("diffuser turned to ambient after the 1st patch") << QByteArray() << "Device mode changed";
}

void tst_TestPatchesPage::instrumentFaults()
{
    QFETCH(QByteArray, rule);
    QFETCH(QString, logged);
    world().setCommandTimeout(20000);
    // Added before the run, so that the rule's nth counts this run's measurements from the first.
    QVERIFY(rule.isEmpty() || addRule(rule.constData()));
    ModalAnswer answer(QMessageBox::Ok);
    startRun({3, 1});
    if (rule.isEmpty()) {
        // Index 1 means that the first patch has been read. Turning the diffuser sooner would meet
        // the run before it had any reading.
        QVERIFY(waitFor([&] { return m_page->model()->currentIndex() == 1; }));
        m_instrument->setDiffuser(quvsim::Diffuser::Ambient);
    }
    QVERIFY(waitForFinish(8000));
    QCOMPARE(m_done->count(), 1);
    QCOMPARE(m_done->first().first().toBool(), false);
    QVERIFY(!m_page->isVisible());
    // These faults end the run without a message box, unlike the profiling failures; the log and
    // the end signal carry the news.
    QVERIFY(answer.seen.isEmpty());
    if (!logged.isEmpty())
        QVERIFY(PalimorTest::displayLogText().contains(logged));
    // A list that failed midway is not stored as measured.
    QVERIFY(!m_records->measurements.hasCompleteMeasurements(0));
}

void tst_TestPatchesPage::readingWithoutColourWaitsForCancel()
{
    // Without an nth the rule holds for every Measure. The reading arrives but lacks XYZ, so the
    // page logs it and stays at patch 0 instead of ending.
    QVERIFY(addRule(R"({"when": {"device": "Lumo3", "command": "Measure"}, "then": {"payload": {"dropColorSpace": "XYZ"}}})"));
    ModalAnswer answer(QMessageBox::Ok);
    startRun({3, 1});
    QVERIFY(waitFor([] { return PalimorTest::displayLogText().contains(QStringLiteral("XYZ data not available: 9")); }));
    QVERIFY(m_page->isVisible());
    QCOMPARE(m_page->model()->currentIndex(), 0);
    QVERIFY(m_done->isEmpty());
    m_page->cancelButton()->click();
    QCOMPARE(m_done->count(), 1);
    QCOMPARE(m_done->first().first().toBool(), false);
    // Cancel raises the flag so that a reading still on its way is disregarded; startMeasuring()
    // lowers it again, as startRun() checks.
    QVERIFY(DisplayMeasureTestPatchesView::ignoresMeasurementResult());
    QVERIFY(!m_page->isVisible());
    QVERIFY(answer.seen.isEmpty());
}

void tst_TestPatchesPage::cancelDuringTheVerification()
{
    m_engine.buildMs = 600;
    startRun({1, 1});
    QVERIFY(waitFor([&] { return m_page->statusLabel()->text() == QStringLiteral("Verifying..."); }));
    QVERIFY(!m_page->cancelButton()->isVisible());
    // The button is hidden during the verification, so the slot is called by name instead of
    // through a click.
    QMetaObject::invokeMethod(m_page, "onCancel");
    QCOMPARE(m_done->count(), 1);
    const int measures = tracedCommands(QStringLiteral("Measure")).size();
    // Twice the 600 ms of the build, so it has ended by the time the counts are compared again.
    QTest::qWait(1200);
    // The build that ends after Cancel loads nothing and measures nothing.
    QVERIFY(!m_page->model()->isProfileBuilt());
    QCOMPARE(tracedCommands(QStringLiteral("Measure")).size(), measures);
    QCOMPARE(m_done->count(), 1);
}

// Display profiling with a uniformity-correction grid, after the edition's
// hardware calibration: the test patches, the uniformity patches with the
// library prepared before the first red one, the grid page under the
// uniformity workflow type, the correction, the instruction page, the
// luminance setting and the references, then the diffuser page and the end.
void tst_TestPatchesPage::uniformityCorrectionDetour()
{
    ModalAnswer answer(QMessageBox::Ok);
    DisplayMeasureTestPatchesModel* model = m_page->model();
    // The controller, the steps and the primaries are declared before the stack. Locals are
    // destroyed in reverse order, so the stack goes first and does not outlive what its pages use.
    DetourController controller(model);
    Customization::setDisplayControllerMaker([&](PreCalBrightnessModel*) { return &controller; });
    CalibrationStepsRecorder steps(model);
    UniformityCalibrationSteps::setInstance(&steps);
    std::unique_ptr<DisplayMeasurementModel> primaries(m_records->factory.displayMeasurementModel());
    DisplayUniformityPageModel::setSharedMeasurementModel(primaries.get());
    m_records->options->setLuminanceValue(120);
    // Index 0 is the grid of 3 by 3 cells, hence the 3 rows and 9 cells expected further down.
    m_records->uniformity.setGridSizeIndex(0);
    m_records->uniformity.createUniformityPatches(0);
    m_records->uniformity.uniformityCorrection = true;
    model->setUniformityCorrection(true);
    // Set directly rather than through startRun(), because here the stack starts the page.
    watch.listSizes = {3, 1};
    QVERIFY(m_records->storePreviews());
    FullScreenStackedWidget stack(m_records->options, m_factory.get());
    stack.setUniformityOptions(&m_records->uniformity);
    QSignalSpy done(&stack, qOverload<bool>(&FullScreenStackedWidget::sgMeasurementsDone));
    stack.onCalibrationDone(eCalibrationResult(1));

    DisplayUniformityPageView* grid = nullptr;
    QVERIFY(waitFor([&] { return (grid = shownPage<DisplayUniformityPageView>()) != nullptr; }, 30000));
    QCOMPARE(stack.workflowType(), eWorkflowType::DisplayUniformity);
    QCOMPARE(model->phase(), int(DisplayMeasureTestPatchesModel::AfterUniformity));
    // 15 patches, as many as three ramps of five steps like the red one compared below.
    QCOMPARE(m_records->measurements.uniformityMeasurements().size(), 15);
    QCOMPARE(PassingUniformitySource::switchedTo, 0);
    QCOMPARE(steps.calls, (QStringList{"testInitColorSpace", "setOptimimContrastFromState", "sendLinearPreLUT",
                                       "testSendColorMatrix", "sendPostLutFromState", "testApplyColorSpace"}));
    QCOMPARE(steps.phases, (QList<int>{1, 1, 1, 1, 1, 1}));
    // The first nine values are a 3 by 3 identity matrix, the remaining six are zero.
    QCOMPARE(steps.matrix, (QVector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
    // Prepared once, after the darker reds and just before full red reached
    // the instrument.
    const int before = steps.samplesSeen.first();
    QCOMPARE(steps.samplesSeen.last(), before);
    // Since before counts the colours sampled ahead of the preparation, index before is the first
    // one after it. Were it 10, entries 6 to 9 would be the darker reds and entry 10 full red.
    QCOMPARE(sampledColours().mid(before - 4, 5),
             (QStringList{"330000", "660000", "990000", "cc0000", "ff0000"}));
    QVERIFY(PalimorTest::displayLogText().contains(
        QStringLiteral("Starting uniformity patches. Sending cal data to optimize uniformity time")));

    // The white of every cell; the correction follows the completed send.
    for (int cell = 0; cell < 9; ++cell) {
        const Quvx::PatchLocation at = grid->currentCell().value(0).location;
        QPoint centre;
        // The cell is looked up by row and column, not by its place in the list, and its centre is
        // converted to screen coordinates, where the instrument is placed.
        for (const UniformityCellRect& rect : grid->cellRects())
            if (rect.row == at.row && rect.column == at.column)
                centre = grid->mapToGlobal(rect.rect.center());
        m_instrument->placeOnScreen(centre);
        QVERIFY(waitFor([&] { return grid->indicatorWindow()->nextButton()->isEnabled(); }, 5000));
        // Taken before the click, since a finished cell is recognised by the index having changed.
        // After the ninth cell there is no next index, so the page being hidden counts instead.
        const int index = grid->cellIndex();
        grid->indicatorWindow()->nextButton()->click();
        QVERIFY(waitFor([&] { return !grid->isMeasuring() && (grid->cellIndex() != index || !grid->isVisible()); }));
    }
    QVERIFY(waitFor([&] { return controller.applies == 1; }));
    QCOMPARE(controller.sends, 1);
    // The correction's primaries are the ramps measured just before the grid, in its monitor state.
    QCOMPARE(controller.primaries, 15);
    QCOMPARE(controller.gridRows, 3);
    QCOMPARE(controller.cells, 9);

    DisplayInstructionPageView* instruction = nullptr;
    // The page may appear before its button is enabled; a click on a disabled button would do
    // nothing and the run would stall.
    QVERIFY(waitFor([&] {
        return (instruction = shownPage<DisplayInstructionPageView>())
            && instruction->indicatorWindow()->nextButton()->isEnabled();
    }));
    QCOMPARE(stack.workflowType(), eWorkflowType::DisplayUniformity);
    instruction->indicatorWindow()->nextButton()->click();

    Lumo3DisplayInstructionAmbientView* diffuser = nullptr;
    // The long limit covers the luminance setting and the repeated measurements, which come before
    // this page is shown.
    QVERIFY(waitFor([&] { return (diffuser = shownPage<Lumo3DisplayInstructionAmbientView>()) != nullptr; }, 30000));
    QCOMPARE(controller.luminance, m_records->options->targetLuminance());
    QCOMPARE(controller.stateWhileSetting, int(PreCalStatus_UniformitySetLuminance));
    QCOMPARE(controller.finalized, 1);
    // The profile's patches measured again on the corrected display, both lists.
    QVERIFY(PalimorTest::displayLogText().contains(
        QStringLiteral("Uniformity correction applied. Measuring the profile patches again.")));
    // Two lists, the list of the uniformity phase, two lists again.
    QCOMPARE(watch.calls, 5);
    QVERIFY(m_records->measurements.hasCompleteMeasurements(0));
    QVERIFY(m_records->options->measuredWhite().Y() > 100);
    // The stack holds its end signal back until the diffuser page is finished, although the
    // measurements are already complete.
    QVERIFY(done.isEmpty());
    m_instrument->setDiffuser(quvsim::Diffuser::Ambient);
    QVERIFY(waitFor([&] { return diffuser->indicatorWindow()->nextButton()->isEnabled(); }));
    diffuser->indicatorWindow()->nextButton()->click();
    QVERIFY(waitFor([&] { return !done.isEmpty(); }, 5000));
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.first().first().toBool(), true);
    QCOMPARE(stack.workflowType(), eWorkflowType::DisplayProfile);
    // Still the six calls of the first pass: measuring the patches again did not repeat the
    // preparation.
    QCOMPARE(steps.calls.size(), 6);
}

PALIMOR_TEST_MAIN(tst_TestPatchesPage)
#include "tst_TestPatchesPage.moc"
