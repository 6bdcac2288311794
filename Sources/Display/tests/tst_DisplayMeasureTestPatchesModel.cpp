// The test-patch model without its page: the two target lists of the real
// engine measured with the simulated display's truth, the spot and image
// colours behind the optimisation patches, the white and black references,
// and the engine's and the profile thread's failures.

#include "FullScreenFixtures.h"

#include "DisplayMeasureTestPatchesModel.h"
#include "DisplayPatchColor.h"
#include "DisplayPatchTiming.h"
#include "IProfileBuildEngine.h"
#include "LabColorValue.h"
#include "MeasuredColorValue.h"
#include "RgbColorValue.h"
#include "XYZColorValue.h"
#include "WholeFile.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <dlfcn.h>

namespace {

// Settings and counters shared by the tests and the two engine functions defined below, which
// stand in front of the real ones. A test sets a field to make one engine call misbehave. init()
// assigns a fresh object before each test, so neither a forced failure nor a call count carries
// over to the next.
struct EngineWatch {
    int nextTargetCalls = 0;
    int emptyNextTargetCall = 0; // 1-based; 0 for none
    // KZR_SUCCESS lets the call through to the real engine; another value is handed back in its
    // place.
    KZRStatus setPatchesStatus = KZR_SUCCESS;
};
EngineWatch watch;

}

// RTLD_NEXT looks for the next definition of the symbol after this program's own, so a wrapper
// reaches the engine's function and does not call itself without end. decltype takes the pointer
// type from the engine's declaration, which keeps the cast in step with the signature.
#define REAL_ENGINE(name) (reinterpret_cast<decltype(&name)>(dlsym(RTLD_NEXT, #name)))

// Defined under the engine's own name so that the model's calls land here first. It counts the
// requests and answers a chosen one with an empty list and a success status; the others go on to
// the real engine unchanged.
QuvColorRef* QuvDisplayProfileObjectGetNextTarget(QuvDisplayProfileObjectRef object, int* count, KZRStatus* status) noexcept
{
    // The counter goes up before the comparison, so 2 picks the second request since init(). With
    // 0 no request matches, because the first one already compares as 1.
    if (++watch.nextTargetCalls == watch.emptyNextTargetCall) {
        // Static because the pointer is returned to the caller and must outlive this call. The
        // array gives a pointer that is not null while the count says 0, so the count alone tells
        // the caller that the list is empty.
        static QuvColorRef none[1] = {nullptr};
        *count = 0;
        *status = KZR_SUCCESS;
        return none;
    }
    return REAL_ENGINE(QuvDisplayProfileObjectGetNextTarget)(object, count, status);
}

// A forced status is returned before the real engine sees the readings, so the engine object stays
// as it was and only the caller's handling of the refusal is tested.
KZRStatus QuvDiplayProfileObjectSetPatches(QuvDisplayProfileObjectRef object, const QuvColorRef* targets,
                                           const QuvColorRef* measured, int count) noexcept
{
    if (watch.setPatchesStatus != KZR_SUCCESS)
        return watch.setPatchesStatus;
    return REAL_ENGINE(QuvDiplayProfileObjectSetPatches)(object, targets, measured, count);
}

// No display is measured here: its make and model are not needed.
void QuvGet_mmod_TagInfo(int, uint32_t* manufacturer, uint32_t* model, uint32_t* serialNumber, uint32_t* date,
                         KZRStatus* status) noexcept
{
    *manufacturer = *model = *serialNumber = *date = 0;
    *status = KZR_SUCCESS;
}

namespace {

using namespace FullScreenTest;

// The profile thread's engine: a build that succeeds or not, a save that
// writes a file or not.
class FakeProfileEngine : public IProfileBuildEngine
{
public:
    bool buildResult = true;
    // Read only by saveDisplayProfileObject(). With false the save still reports success, which
    // gives the case of a finished build that left no file.
    bool writesFile = true;
    QString written;

    // The printer calls are there because the interface demands them; they report failure and do
    // no work.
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
    bool buildDisplayProfileObject(QuvDisplayProfileObjectRef) override { return buildResult; }
    bool saveDisplayProfileObject(QuvDisplayProfileObjectRef, const QString&, const QString& outputPath) override
    {
        // Recorded before the check below, so a test can compare the requested path even when no
        // file is written.
        written = outputPath;
        if (!writesFile)
            return true;
        QFile file(outputPath);
        // The bytes are no valid profile. The row "built and written" still expects code 0, so
        // that result rests on the file being there and not on what it contains.
        return file.open(QIODevice::WriteOnly) && file.write("not an ICC profile") > 0;
    }
    void cancelProfileBuild() override {}
    void cancelProfileOptimization() override {}
    QString lastErrorText() override { return QString(); }
    QString profileDescription(const QString&) override { return QString(); }
};

// Builds a reading with a single XYZ value. The condition is emissive unless a test asks for
// another one, as measurementsWithoutUsableData() does to give the model a reading that it cannot
// use for a display patch.
Quvx::MeasuredColorValue xyzValue(double X, double Y, double Z, eIlluminationMode condition = ILLUMINATION_EMISSIVE)
{
    Quvx::MeasuredColorValue measured(condition, nullptr);
    measured.addColorValue(new Quvx::XYZColorValue(X, Y, Z));
    return measured;
}

// The virtual display's noiseless light of the patch being measured.
Quvx::MeasuredColorValue truthOf(const QColor& color)
{
    const quvsim::Tristimulus t = world().display(0)->emittedXyz(color);
    return xyzValue(t.X, t.Y, t.Z);
}

// Measures every patch of the current list; the state after the last one.
int measureList(DisplayMeasureTestPatchesModel& model)
{
    int state = model.state();
    // The count is taken before the loop because the model swaps in the second list once the first
    // is finished, and its state is still PreCalStatus_MeasurePatches then. Asking for the size on
    // each pass would run on into the second list, and the tests could not look at the point
    // between the two.
    const int patches = model.patches().size();
    // The state check ends the loop early on an error, so the caller gets the error state and no
    // further readings are sent.
    for (int i = 0; i < patches && (state == PreCalStatus_MeasurePatches); ++i)
        state = model.processMeasurement(truthOf(model.currentPatchColor()));
    return state;
}

// Makes patches with a Lab target and neither an RGB target nor a reading. The values step with
// the index: 0 gives Lab 40, 20, -10, then 1 gives 50, 12, -5 and 2 gives 60, 4, 0, so the patches
// of one list differ from each other.
Quvx::PatchList_t labPatches(int count)
{
    Quvx::PatchList_t patches;
    for (int i = 0; i < count; ++i) {
        Quvx::Patch patch;
        patch.addTargetColor(new Quvx::LabColorValue(40 + 10 * i, 20 - 8 * i, 5 * i - 10));
        patches.append(patch);
    }
    return patches;
}

bool hasLabTarget(const Quvx::Patch& patch)
{
    Quvx::ColorValue* value = nullptr;
    return patch.targetColor(kQuvColorSpace_Lab, value) && value;
}

}

// Drives the model through its public calls with a simulated display, the real target engine and a
// fake profile engine. init() gives each test new records and resets both the engine watch and the
// fake, so the tests do not depend on their order.
class tst_DisplayMeasureTestPatchesModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void measuresBothListsAndTheReferences();
    void spotAndImageColoursFollowTheOptimisationPatches();
    void emptySecondListIsATargetError();
    void measurementsWithoutUsableData();
    void engineRefusalIsAMeasureError();
    void profileThreadResults_data();
    void profileThreadResults();
    void temporaryProfileName_data();
    void temporaryProfileName();
    void setPhase();

private:
    // Made anew in init(). The models get pointers to its options and measurements, so it must
    // outlive them; it does, since each model is local to a test function.
    std::unique_ptr<Records> m_records;
    FakeProfileEngine m_engine;
};

void tst_DisplayMeasureTestPatchesModel::initTestCase()
{
    // The address of the member is registered once for the whole run. init() therefore assigns new
    // values into m_engine and leaves the object where it is.
    CreateProfileThread::setEngine(&m_engine);
    prepareDisplay(0);
    world().display(0)->setNoise(0);
    // The wait after the page is shown is no concern of these checks.
    DisplayPatchTiming::setScale(0.01);
}

void tst_DisplayMeasureTestPatchesModel::cleanupTestCase()
{
    // Takes the pointer back before m_engine goes away with the test object.
    CreateProfileThread::setEngine(nullptr);
}

void tst_DisplayMeasureTestPatchesModel::init()
{
    watch = EngineWatch();
    m_engine = FakeProfileEngine();
    // A file left by an earlier test would otherwise already lie at the path where the temporary
    // profile is expected.
    QFile::remove(WholeFile::privateTempPath(QStringLiteral("tmpQuvProfile.icc")));
    m_records = std::make_unique<Records>();
    m_records->startWorkflow(eWorkflowType::DisplayProfile);
    QVERIFY(m_records->storePreviews());
}

void tst_DisplayMeasureTestPatchesModel::measuresBothListsAndTheReferences()
{
    DisplayMeasureTestPatchesModel model(m_records->options, &m_records->measurements);
    // Before the page is shown the model has no measuring state; onPageShown() fetches the first
    // list and starts it.
    QCOMPARE(model.state(), -1);
    QSignalSpy progress(&model, &DisplayMeasureTestPatchesModel::sgStatusMessage);
    QSignalSpy profiling(&model, &DisplayMeasureTestPatchesModel::sgProfilingDone);
    QVERIFY(model.onPageShown());
    // The total covers both lists from the start, 11 + 64 = 75, although only the first 11 patches
    // have been fetched so far.
    QCOMPARE(model.totalPatches(), 75);
    QCOMPARE(model.patches().size(), 11);
    // The targets are stored as kind 0 before a single reading exists, so the size of a list says
    // nothing about whether it is measured; hasCompleteMeasurements() does.
    QCOMPARE(m_records->measurements.displayMeasurements(0).size(), 11);

    // The first list ends in the second list, stored as kind 1 and measured next.
    QCOMPARE(measureList(model), int(PreCalStatus_MeasurePatches));
    QVERIFY(m_records->measurements.hasCompleteMeasurements(0));
    QVERIFY(!model.isFirstList());
    QCOMPARE(model.patches().size(), 64);
    QCOMPARE(m_records->measurements.displayMeasurements(1).size(), 64);
    QCOMPARE(progress.first().first().toString(), QStringLiteral("Processing patch 1 of 75"));
    QCOMPARE(measureList(model), int(PreCalStatus_PatchesDone));
    QVERIFY(m_records->measurements.hasCompleteMeasurements(1));
    QCOMPARE(progress.last().first().toString(), QStringLiteral("Processing patch 73 of 75"));
    QVERIFY(PalimorTest::logText(QStringLiteral("MeasurementLogger.txt")).contains(QStringLiteral("XYZ to Yxy Values")));

    // The temporary profile is built; a white and a black reference follow.
    model.buildTemporaryProfile();
    // The result comes from the profile thread as a signal, so the event loop has to run for it to
    // arrive. The wait ends with the signal, or fails after ten seconds.
    QVERIFY(profiling.wait(10000));
    QCOMPARE(profiling.first().first().toInt(), 0);
    QVERIFY(model.isProfileBuilt());
    QCOMPARE(model.state(), int(PreCalStatus_MeasureWhite));
    QVERIFY(m_records->options->profileInstalled());
    // The white must come first: its reading moves the state on to black, and the black reading
    // ends the run. Both go into the options, where the checks below find Y as 100 and 0.12.
    QCOMPARE(model.processMeasurement(xyzValue(95, 100, 108)), int(PreCalStatus_MeasureBlack));
    QCOMPARE(model.processMeasurement(xyzValue(0.1, 0.12, 0.14)), int(PreCalStatus_ResultsDone));
    QCOMPARE(m_records->options->measuredWhite().Y(), 100.0);
    QCOMPARE(m_records->options->measuredBlack().Y(), 0.12);
}

void tst_DisplayMeasureTestPatchesModel::spotAndImageColoursFollowTheOptimisationPatches()
{
    // Kinds 2 and 3 have to be stored before onPageShown(), as the total announced there already
    // includes them: 75 + 3 + 2 = 80.
    m_records->measurements.setMeasurements(2, labPatches(3));
    m_records->measurements.setMeasurements(3, labPatches(2));
    DisplayMeasureTestPatchesModel model(m_records->options, &m_records->measurements);
    QVERIFY(model.onPageShown());
    QCOMPARE(model.totalPatches(), 80);
    QCOMPARE(measureList(model), int(PreCalStatus_MeasurePatches));
    // The five extra patches are joined to the 64 of the second list and measured in the same
    // pass. Their stored copies keep the Lab target and gain an RGB one, since the display can
    // only show RGB.
    QCOMPARE(model.patches().size(), 64 + 5);
    for (int kind : {2, 3})
        for (const Quvx::Patch& patch : m_records->measurements.displayMeasurements(kind)) {
            QVERIFY(hasLabTarget(patch));
            QColor rgb;
            QVERIFY(DisplayPatchColor::rgbTarget(patch, rgb));
        }
    QCOMPARE(measureList(model), int(PreCalStatus_PatchesDone));
    // After the pass the 69 measured patches are divided among their kinds again, 64, 3 and 2, and
    // each kind counts as complete by itself.
    QCOMPARE(m_records->measurements.displayMeasurements(1).size(), 64);
    QCOMPARE(m_records->measurements.displayMeasurements(2).size(), 3);
    QCOMPARE(m_records->measurements.displayMeasurements(3).size(), 2);
    for (int kind : {1, 2, 3})
        QVERIFY(m_records->measurements.hasCompleteMeasurements(kind));
}

void tst_DisplayMeasureTestPatchesModel::emptySecondListIsATargetError()
{
    // The first request serves onPageShown(). The second comes when the first list is finished, so
    // the error shows up at the end of measureList().
    watch.emptyNextTargetCall = 2;
    DisplayMeasureTestPatchesModel model(m_records->options, &m_records->measurements);
    QVERIFY(model.onPageShown());
    QCOMPARE(measureList(model), int(PreCalStatus_SetTargetError));
    QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("QuvDisplayProfileObjectGetNextTarget() returned 0 patches.")));
    // Kind 1 has 64 patches even though this run received none for it; only the completeness check
    // tells that they are not measured.
    QVERIFY(m_records->measurements.displayMeasurements(1).size() == 64);
    QVERIFY(!m_records->measurements.hasCompleteMeasurements(1));
}

void tst_DisplayMeasureTestPatchesModel::measurementsWithoutUsableData()
{
    DisplayMeasureTestPatchesModel model(m_records->options, &m_records->measurements);
    // Without a list there is no current patch, so the model answers black and logs the reason.
    QCOMPARE(model.currentPatchColor(), QColor(Qt::black));
    QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("Not enough patches in the list or the index is wrong.")));
    QVERIFY(model.onPageShown());

    // No XYZ or spectrum: 9, nothing stored, the state stays.
    Quvx::MeasuredColorValue lab(ILLUMINATION_EMISSIVE, nullptr);
    lab.addColorValue(new Quvx::LabColorValue(50, 0, 0));
    QCOMPARE(model.processMeasurement(lab), int(PreCalStatus_NoColorData));
    QCOMPARE(model.state(), int(PreCalStatus_MeasurePatches));
    // The index stays on the first patch, so the next usable reading is taken for that same patch.
    QCOMPARE(model.currentIndex(), 0);

    // Nearly the same colour twice is logged as a duplicate; 1.0 apart is not.
    QCOMPARE(model.processMeasurement(xyzValue(10, 10, 10)), int(PreCalStatus_MeasurePatches));
    QCOMPARE(model.processMeasurement(xyzValue(10.99, 10.99, 10.99)), int(PreCalStatus_MeasurePatches));
    // The three components differ by 0.99 each, just under the limit of 1.0. The duplicate is
    // flagged and logged but still accepted, as the state above shows.
    QVERIFY(model.isDuplicateMeasurement());
    QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("!!!!!!!!!Identified duplicate measurement!!!!!!!!!")));
    // X is 1.00 away from the last reading while Y and Z are only 0.49 away, so one component at
    // the limit is enough to clear the flag.
    QCOMPARE(model.processMeasurement(xyzValue(11.99, 10.5, 10.5)), int(PreCalStatus_MeasurePatches));
    QVERIFY(!model.isDuplicateMeasurement());

    // A reading under another condition leaves the patch without emission: 11.
    QCOMPARE(model.processMeasurement(xyzValue(20, 20, 20, ILLUMINATION_M0)), int(PreCalStatus_SetTargetError));
}

void tst_DisplayMeasureTestPatchesModel::engineRefusalIsAMeasureError()
{
    DisplayMeasureTestPatchesModel model(m_records->options, &m_records->measurements);
    QVERIFY(model.onPageShown());
    // Set after the page is shown, so the targets are fetched normally and only handing over the
    // readings is refused.
    watch.setPatchesStatus = KZR_ERROR_GET_MEASURED_DATA;
    QCOMPARE(measureList(model), int(PreCalStatus_SetMeasureError));
    QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("Error occurred setting patch measurements.")));
    QVERIFY(!m_records->measurements.hasCompleteMeasurements(0));
}

void tst_DisplayMeasureTestPatchesModel::profileThreadResults_data()
{
    QTest::addColumn<bool>("builds");
    QTest::addColumn<bool>("writesFile");
    QTest::addColumn<int>("code");
    QTest::newRow("built and written") << true << true << 0;
    // The save reports success but no file is found, which has its own code, 82, apart from the -1
    // of a failed build.
    QTest::newRow("success without a file") << true << false << 82;
    QTest::newRow("build failed") << false << false << -1;
}

void tst_DisplayMeasureTestPatchesModel::profileThreadResults()
{
    QFETCH(bool, builds);
    QFETCH(bool, writesFile);
    QFETCH(int, code);
    m_engine.buildResult = builds;
    m_engine.writesFile = writesFile;
    DisplayMeasureTestPatchesModel model(m_records->options, &m_records->measurements);
    QVERIFY(model.onPageShown());
    QCOMPARE(measureList(model), int(PreCalStatus_MeasurePatches));
    QCOMPARE(measureList(model), int(PreCalStatus_PatchesDone));
    QSignalSpy profiling(&model, &DisplayMeasureTestPatchesModel::sgProfilingDone);
    // A profile an earlier run left behind does not pass for this run's.
    QFile stale(WholeFile::privateTempPath(QStringLiteral("tmpQuvProfile.icc")));
    // The leftover has the very name this run will use. In the row without a written file it would
    // be the only candidate, and code 82 shows that it was not taken for the new profile.
    QVERIFY(stale.open(QIODevice::WriteOnly) && stale.write("stale") == 5);
    stale.close();
    model.buildTemporaryProfile();
    QVERIFY(profiling.wait(10000));
    QCOMPARE(profiling.first().first().toInt(), code);
    // True in the failing rows too: it tells that the build has ended, not that it succeeded. The
    // code and the state carry the outcome.
    QVERIFY(model.isProfileBuilt());
    QCOMPARE(model.state(), code == 0 ? int(PreCalStatus_MeasureWhite) : int(PreCalStatus_PatchesDone));
    // This follows the build result and not the code. In the row with code 82 it is true although
    // the state stays at PreCalStatus_PatchesDone.
    QCOMPARE(m_records->options->profileInstalled(), builds);
    if (builds)
        QCOMPARE(m_engine.written, WholeFile::privateTempPath(QStringLiteral("tmpQuvProfile.icc")));
}

void tst_DisplayMeasureTestPatchesModel::temporaryProfileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("empty") << QString() << "tmpQuvProfile.icc";
    QTest::newRow("plain") << "Office" << "Office.icc";
    // The suffix is recognised whatever its case and the name is returned with its spelling
    // unchanged.
    QTest::newRow(".icm kept") << "Office.ICM" << "Office.ICM";
    QTest::newRow(".icc kept") << "Office.Icc" << "Office.Icc";
    // A dot alone does not make a profile suffix: ".v2" stays part of the name and ".icc" is added
    // after it.
    QTest::newRow("other suffix") << "Office.v2" << "Office.v2.icc";
}

void tst_DisplayMeasureTestPatchesModel::temporaryProfileName()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QCOMPARE(DisplayMeasureTestPatchesModel::temporaryProfileFileName(name), file);
}

void tst_DisplayMeasureTestPatchesModel::setPhase()
{
    DisplayMeasureTestPatchesModel model(m_records->options, &m_records->measurements);
    model.setPhase(DisplayMeasureTestPatchesModel::UniformityPatches);
    QCOMPARE(model.state(), int(PreCalStatus_MeasurePatches));
    model.setPhase(DisplayMeasureTestPatchesModel::AfterUniformity);
    QCOMPARE(model.state(), int(PreCalStatus_MeasureWhite));
    // A number that is no known phase is logged and ignored, so the phase set before it stays in
    // force.
    model.setPhase(5);
    QCOMPARE(model.phase(), int(DisplayMeasureTestPatchesModel::AfterUniformity));
    QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("This should never happen.")));
}

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
PALIMOR_TEST_MAIN(tst_DisplayMeasureTestPatchesModel)
#include "tst_DisplayMeasureTestPatchesModel.moc"
