/*
 * Checks how the display-profile wrapper, the record that owns the engine object and the profile
 * thread behave when the engine succeeds, refuses or gets bad input. Engine functions redefined
 * near the top take the library's place: they count or fail as the shared record watch says, and
 * otherwise pass the call on. init() resets watch, the options record and the measurement store
 * before each test row, so counts hold for one row. The fuller tests get patches from an engine
 * object, measure them on a simulated display, hand them back, then build and save; a build
 * without measurements fails.
 */
#include "CreateProfileThread.h"
#include "Cxf3DisplayMeasurementFile.h"
#include "CxfIO.h"
#include "CxfWrapper.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileTestSupport.h"
#include "DisplayProfileWrapper.h"
#include "FacadeProfileBuildEngine.h"
#include "LabColorValue.h"
#include "LogText.h"
#include "MeasuredPreviewList.h"
#include "MeasuredColorValue.h"
#include "QuartzelTarget.h"
#include "RgbColorValue.h"
#include "SpectralColorValue.h"
#include "TestEnvironment.h"
#include "XYZColorValue.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <dlfcn.h>

// The program's side of the colour engine's display-profile object: the
// wrapper, the engine target wrapper, the options record's object and the
// profile thread's display builds. The engine is the real one; a few of its
// functions are wrapped here to count calls or to answer as a failing engine.
namespace {

// Switches and counters shared by the replaced engine functions and the tests. The default values
// mean no interference: statuses are success, flags are off and every call reaches the real
// engine. A test sets a switch just before the call it wants disturbed.
struct EngineWatch {
    bool previewCountMinusOne = false;
    KZRStatus nextTargetStatus = KZR_SUCCESS;
    KZRStatus targetsForColorsStatus = KZR_SUCCESS;
    bool noUniformityTargets = false;
    // Counts from 1 because the call counter is incremented before the comparison; 0 can therefore
    // never match, and 2 lets the first call through and fails the second.
    int failingSetPatchesCall = 0; // 1-based; 0 for none
    int setPatchesCalls = 0;
    int flareCalls = 0;
    int buildCalls = 0;
    int saveCalls = 0;
    int targetsForColorsCalls = 0;
    int objectsCreated = 0;
    int parameterChanges = 0;
    // Kept only to compare its address with the record's object. It does not own the object, and
    // it may be stale once the record lets go of it.
    QuvDisplayProfileObjectRef changedObject = nullptr;
    int paramsCreated = 0;
    int paramsReleased = 0;
};
EngineWatch watch;

}

// Finds the engine's own function behind the replacement of the same name. RTLD_NEXT searches the
// libraries loaded after this program, so the engine has to be a shared library; a plain call by
// name would come back to the replacement and recurse forever. The pointer type comes from the
// header's declaration, so no signature is repeated here.
#define REAL_ENGINE(name) (reinterpret_cast<decltype(&name)>(dlsym(RTLD_NEXT, #name)))

// The program's own definition comes before the library's in the dynamic symbol lookup, so the
// wrapper's calls land here without any change to the wrapper. The name and parameters must match
// the header exactly, or the engine's function is called undisturbed.
QuvColorRef* QuvDisplayProfileObjectGetTargetPreview(QuvDisplayProfileObjectRef object, int* count,
                                                     bool optimisationSet, KZRStatus* status) noexcept
{
    // Imitates an engine answer that contradicts itself: no list and a count of -1, but a success
    // status. A caller that looks at the status alone would take it for a valid result.
    if (watch.previewCountMinusOne) {
        *count = -1;
        *status = KZR_SUCCESS;
        return nullptr;
    }
    return REAL_ENGINE(QuvDisplayProfileObjectGetTargetPreview)(object, count, optimisationSet, status);
}

QuvColorRef* QuvDisplayProfileObjectGetNextTarget(QuvDisplayProfileObjectRef object, int* count, KZRStatus* status) noexcept
{
    if (watch.nextTargetStatus != KZR_SUCCESS) {
        *status = watch.nextTargetStatus;
        return nullptr;
    }
    return REAL_ENGINE(QuvDisplayProfileObjectGetNextTarget)(object, count, status);
}

QuvColorRef* QuvDisplayProfileObjectGetTargetForColors(QuvDisplayProfileObjectRef object, const QuvColorRef* labs,
                                                       int count, KZRStatus* status) noexcept
{
    // Counted before the forced failure, so a refused request still counts as one call. That lets
    // optimizedTargets() tell a refusal by the engine from a list the wrapper never sent.
    ++watch.targetsForColorsCalls;
    if (watch.targetsForColorsStatus != KZR_SUCCESS) {
        *status = watch.targetsForColorsStatus;
        return nullptr;
    }
    return REAL_ENGINE(QuvDisplayProfileObjectGetTargetForColors)(object, labs, count, status);
}

// The spelling of this and the similar names below has to stay as it is: the replacement and the
// lookup of the real function both work by the exact symbol name.
KZRStatus QuvDiplayProfileObjectSetPatches(QuvDisplayProfileObjectRef object, const QuvColorRef* targets,
                                           const QuvColorRef* measured, int count) noexcept
{
    // A call failed here does not reach the real engine, so the object is left without that set of
    // patches.
    if (++watch.setPatchesCalls == watch.failingSetPatchesCall)
        return KZR_ERROR_GET_MEASURED_DATA;
    return REAL_ENGINE(QuvDiplayProfileObjectSetPatches)(object, targets, measured, count);
}

KZRStatus QuvDiplayProfileObjectAddFlareMeasurements(QuvDisplayProfileObjectRef object, const QuvColorRef* flare,
                                                     int count, double lux) noexcept
{
    ++watch.flareCalls;
    return REAL_ENGINE(QuvDiplayProfileObjectAddFlareMeasurements)(object, flare, count, lux);
}

KZRStatus QuvDiplayProfileObjectBuildProfile(QuvDisplayProfileObjectRef object) noexcept
{
    ++watch.buildCalls;
    return REAL_ENGINE(QuvDiplayProfileObjectBuildProfile)(object);
}

KZRStatus QuvDisplayProfileObjectSaveProfile(QuvDisplayProfileObjectRef object, QuvUniStringRef path,
                                             QuvUniStringRef name) noexcept
{
    ++watch.saveCalls;
    return REAL_ENGINE(QuvDisplayProfileObjectSaveProfile)(object, path, name);
}

QuvDisplayProfileObjectRef QuvDisplayProfileObjectRefCreate(QuvProfileDisplayParamsRef params, KZRStatus* status) noexcept
{
    ++watch.objectsCreated;
    return REAL_ENGINE(QuvDisplayProfileObjectRefCreate)(params, status);
}

KZRStatus QuvDisplayProfileObjectModifyParameters(QuvDisplayProfileObjectRef object, QuvProfileDisplayParamsRef params) noexcept
{
    ++watch.parameterChanges;
    watch.changedObject = object;
    return REAL_ENGINE(QuvDisplayProfileObjectModifyParameters)(object, params);
}

QuvProfileDisplayParamsRef QuvProfileDisplayParamsCreate(KZRStatus* status) noexcept
{
    ++watch.paramsCreated;
    return REAL_ENGINE(QuvProfileDisplayParamsCreate)(status);
}

void QuvProfileDisplayParamsRelease(QuvProfileDisplayParamsRef params) noexcept
{
    // Null releases are passed on but not counted, so the count can be compared directly with the
    // number of parameter objects created.
    if (params)
        ++watch.paramsReleased;
    REAL_ENGINE(QuvProfileDisplayParamsRelease)(params);
}

QuvColorRef* QuvDisplayUniformityGetPrimaryTarget(int steps, int levels, int* count, KZRStatus* status) noexcept
{
    // Returns null without writing count or status, so the caller is left with whatever it put in
    // those two variables before the call.
    if (watch.noUniformityTargets)
        return nullptr;
    return REAL_ENGINE(QuvDisplayUniformityGetPrimaryTarget)(steps, levels, count, status);
}

// No display is measured here: its make and model are not needed.
void QuvGet_mmod_TagInfo(int, uint32_t* manufacturer, uint32_t* model, uint32_t* serialNumber, uint32_t* date,
                         KZRStatus* status) noexcept
{
    *manufacturer = *model = *serialNumber = *date = 0;
    *status = KZR_SUCCESS;
}

namespace {

using namespace DisplayProfileTest;

constexpr int WorkflowType = int(eWorkflowType::DisplayProfile);

Quvx::Patch patchWithTarget(Quvx::ColorValue* target)
{
    Quvx::Patch patch;
    patch.addTargetColor(target);
    return patch;
}

bool logHas(const QString& text)
{
    // Looks through the whole log text, and init() does not clear the log. A check that a message
    // is absent, as in previewTargets(), therefore needs its row to run before the row that
    // provokes the message.
    return PalimorTest::displayLogText().contains(text);
}

}

// Qt Test runs the slots in the order declared, initTestCase() once and init() before every data
// row. A function ending in _data fills the table for the slot of the same name.
class tst_DisplayProfileWrapper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void objectNeedsParameters();
    void previewTargets_data();
    void previewTargets();
    void optimizedTargets_data();
    void optimizedTargets();
    void setPatchesChecksThePatches_data();
    void setPatchesChecksThePatches();
    void storeHandover_data();
    void storeHandover();
    void nullObjectsAreRefused();
    void engineTargets();
    void uniformityTargets();
    void recordKeepsOneObject();
    void profileThread_data();
    void profileThread();
    void reopenedProfileGivesItsMeasurementsBack();

private:
    Object measuredObject(unsigned seed);

    quvsim::VirtualDisplay* m_display = nullptr;
    QTemporaryDir m_dir;
    DisplayProfileOptionsInfo m_options;
    DisplayMeasurementInfo m_store;
    // Plain members whose addresses storeHandover() gives to the store, so they have to outlive
    // the store's use of them; init() empties the store's flare list before the next row.
    Quvx::MeasuredColorValue m_flare[2];
};

void tst_DisplayProfileWrapper::initTestCase()
{
    CreateProfileThread::setEngine(FacadeProfileBuildEngine::instance());
    DisplayProfileWrapper::registerWithProfileEngine();
    m_display = prepareDisplay(DisplaySetup());
    for (Quvx::MeasuredColorValue& flare : m_flare) {
        flare.setMeasurementCondition(ILLUMINATION_EMISSIVE);
        flare.addColorValue(new Quvx::XYZColorValue(0.4, 0.42, 0.45));
    }
}

// The record's reset also has to drop the engine object left by an earlier test:
// recordKeepsOneObject() expects its first request to create one. The flare list needs emptying
// because the "empty store" row follows rows that filled it and expects no flare call.
void tst_DisplayProfileWrapper::init()
{
    watch = EngineWatch();
    m_options.reset(WorkflowType);
    m_store.clearAll();
    m_store.setFlareMeasurements({});
}

// Gives an engine object that already holds readings for both patch lists but has not been built.
// Tests that need the display's characterisation start from it; makeObject() alone gives an object
// whose build fails.
Object tst_DisplayProfileWrapper::measuredObject(unsigned seed)
{
    Object object = makeObject(Choices());
    Colorimeter colorimeter(m_display, seed);
    measureBothLists(object.get(), colorimeter);
    return object;
}

void tst_DisplayProfileWrapper::objectNeedsParameters()
{
    QVERIFY(!DisplayProfileWrapper::createProfileObject(nullptr));
    QVERIFY(logHas(QStringLiteral("Cannot init display profile object with NULL params reference.")));
    // Zero creations shows that the wrapper turned the null away itself rather than passing it on
    // and reporting the engine's refusal.
    QCOMPARE(watch.objectsCreated, 0);
    Object object = makeObject(Choices());
    QVERIFY(!DisplayProfileWrapper::modifyParameters(object.get(), nullptr));
    QCOMPARE(watch.parameterChanges, 0);
    // The temporary parameters live until the end of the full expression, so the pointer from
    // get() is valid for the whole call.
    QVERIFY(DisplayProfileWrapper::modifyParameters(object.get(), makeParams(Choices()).get()));
}

void tst_DisplayProfileWrapper::previewTargets_data()
{
    QTest::addColumn<bool>("countMinusOne");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("patches");
    QTest::newRow("engine lists") << false << true << 11;
    QTest::newRow("count -1, status 0") << true << false << 0;
}

void tst_DisplayProfileWrapper::previewTargets()
{
    QFETCH(bool, countMinusOne);
    QFETCH(bool, result);
    QFETCH(int, patches);
    Object object = makeObject(Choices());
    watch.previewCountMinusOne = countMinusOne;
    Quvx::PatchList_t list;
    QCOMPARE(DisplayProfileWrapper::previewTargets(object.get(), false, list), result);
    QCOMPARE(list.size(), patches);
    // The code in the expected message is 0 because the faked answer carries a success status; the
    // wrapper has to fail on the missing list, not on the status.
    QCOMPARE(logHas(QStringLiteral("Failed to get display target. Error Code: 0\n")), countMinusOne);
    if (result)
        QCOMPARE(list[4].location.column, 4);
}

void tst_DisplayProfileWrapper::optimizedTargets_data()
{
    QTest::addColumn<QString>("targets");
    QTest::addColumn<int>("engineStatus");
    QTest::addColumn<int>("patches");
    QTest::addColumn<int>("engineCalls");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("L*a*b* and spectral") << "lab spectral" << int(KZR_SUCCESS) << 2 << 1 << QString();
    // One patch with neither an L*a*b* nor a spectral target spoils the whole list: the usable
    // first patch is not converted on its own, and the engine is not asked at all.
    QTest::newRow("neither") << "lab rgb" << int(KZR_SUCCESS) << 0 << 0
                             << "No Measurement data available in measurement patches";
    QTest::newRow("engine refuses") << "lab" << int(KZR_SINGULAR) << 0 << 1
                                    << "Failed to get optimized display target. Error Code: 65";
}

void tst_DisplayProfileWrapper::optimizedTargets()
{
    QFETCH(QString, targets);
    QFETCH(int, engineStatus);
    QFETCH(int, patches);
    QFETCH(int, engineCalls);
    QFETCH(QString, logLine);
    Object object = measuredObject(20);
    Quvx::PatchList_t list;
    for (const QString& kind : targets.split(QLatin1Char(' '))) {
        if (kind == QLatin1String("lab"))
            list << patchWithTarget(new Quvx::LabColorValue(55, 10, -12));
        else if (kind == QLatin1String("rgb"))
            list << patchWithTarget(new Quvx::RgbColorValue(QVector<double>{10, 20, 30}));
        else
            list << patchWithTarget(new Quvx::SpectralColorValue(QVector<double>(36, 0.4), KOVA));
    }
    // Set after measuredObject(), so that the preparation runs against the undisturbed engine.
    watch.targetsForColorsStatus = engineStatus;
    const Quvx::PatchList_t result = DisplayProfileWrapper::optimizedTargets(object.get(), list);
    QCOMPARE(result.size(), patches);
    QCOMPARE(watch.targetsForColorsCalls, engineCalls);
    if (!logLine.isEmpty())
        QVERIFY(logHas(logLine));
    for (const Quvx::Patch& patch : result) {
        Quvx::ColorValue* rgb = nullptr;
        QVERIFY(patch.targetColor(kQuvColorSpace_RGB, rgb));
    }
}

void tst_DisplayProfileWrapper::setPatchesChecksThePatches_data()
{
    QTest::addColumn<QString>("patches");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("measured") << "measured" << true << QString();
    QTest::newRow("none") << "none" << false << "Bad Parameters.";
    QTest::newRow("no RGB target") << "lab" << false << "No RGB data available in patch list patches";
    QTest::newRow("not measured") << "unmeasured" << false << "No XYZ or Spectral data available in measurement patches";
    // No failure is switched on for this row, so code 46 comes from the real engine. The patch has
    // an RGB target and a reading and so passes the wrapper's own checks; its Y of -1 is what gets
    // refused.
    QTest::newRow("engine refuses") << "negative" << false << "QuvDiplayProfileObjectSetPatches returned error code: 46";
}

// The "none" row matches no branch below and so leaves the list empty. The "lab" patch does carry
// a reading, which leaves the missing RGB target as the one reason for refusal.
void tst_DisplayProfileWrapper::setPatchesChecksThePatches()
{
    QFETCH(QString, patches);
    QFETCH(bool, result);
    QFETCH(QString, logLine);
    Object object = makeObject(Choices());
    Colorimeter colorimeter(m_display, 21);
    Quvx::PatchList_t list;
    if (patches == QLatin1String("measured") || patches == QLatin1String("unmeasured")) {
        list = measuredPreviewList(object.get(), false, colorimeter);
        // One patch out of eleven without its reading is enough for the wrapper to refuse the
        // list.
        if (patches == QLatin1String("unmeasured"))
            list[2].clearMeasurements();
    } else if (patches == QLatin1String("lab")) {
        list << patchWithTarget(new Quvx::LabColorValue(50, 0, 0));
        list[0].addMeasuredColor(ILLUMINATION_EMISSIVE, new Quvx::XYZColorValue(1, 1, 1));
    } else if (patches == QLatin1String("negative")) {
        list << patchWithTarget(new Quvx::RgbColorValue(QVector<double>{0, 0, 0}));
        list[0].addMeasuredColor(ILLUMINATION_EMISSIVE, new Quvx::XYZColorValue(1, -1, 1));
    }
    QCOMPARE(DisplayProfileWrapper::setPatches(object.get(), 0, list), result);
    if (!logLine.isEmpty())
        QVERIFY(logHas(logLine));
}

// The last set handed over decides the result, and flare follows only if that set succeeded. With
// call 1 failing, call 2 still runs and succeeds, giving true and one flare call; with call 2
// failing the result is false and no flare is sent. In the last row calls 1 and 2 succeed, but the
// extra set goes third and fails, so the result is false. An extraType of -1 means no extra set.
void tst_DisplayProfileWrapper::storeHandover_data()
{
    QTest::addColumn<int>("failingCall");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("flareCalls");
    QTest::addColumn<int>("extraType");
    QTest::newRow("set 0 fails, set 1 succeeds") << 1 << true << true << 1 << -1;
    QTest::newRow("set 0 succeeds, set 1 fails") << 2 << true << false << 0 << -1;
    QTest::newRow("both succeed") << 0 << true << true << 1 << -1;
    QTest::newRow("empty store") << 0 << false << true << 0 << -1;
    QTest::newRow("a set of a further type goes too") << 0 << true << true << 1 << 5;
    QTest::newRow("a further type decides the result") << 3 << true << false << 0 << 5;
}

// A stored run goes to a fresh engine object set by set, then the flare.
void tst_DisplayProfileWrapper::storeHandover()
{
    QFETCH(int, failingCall);
    QFETCH(bool, filled);
    QFETCH(bool, result);
    QFETCH(int, flareCalls);
    QFETCH(int, extraType);
    // Serves only as a source of patch lists. The handover makes the record give this object up,
    // so the pointer must not be used after it.
    const QuvDisplayProfileObjectRef previous = m_options.displayProfileObject(WorkflowType);
    QVERIFY(previous);
    if (filled) {
        Colorimeter colorimeter(m_display, 22);
        m_store.setMeasurements(0, measuredPreviewList(previous, false, colorimeter));
        m_store.setMeasurements(1, measuredPreviewList(previous, true, colorimeter));
        m_store.setFlareMeasurements({&m_flare[0], &m_flare[1]});
        if (extraType >= 0)
            m_store.setMeasurements(extraType, measuredPreviewList(previous, false, colorimeter));
    }
    watch.failingSetPatchesCall = failingCall;
    // Asking for the previous object was itself counted as a creation; clearing the counter leaves
    // just the objects made by the handover.
    watch.objectsCreated = 0;
    QCOMPARE(DisplayProfileWrapper::setProfileObjectMeasurements(&m_options, &m_store, WorkflowType), result);
    // The expected number does not depend on failingCall: a failed set does not stop the ones
    // after it.
    QCOMPARE(watch.setPatchesCalls, filled ? (extraType >= 0 ? 3 : 2) : 0);
    QCOMPARE(watch.flareCalls, flareCalls);
    QCOMPARE(watch.objectsCreated, filled ? 1 : 0);
    // With an empty store the record ends up with no object, although it held one before the call:
    // the old one is dropped and none is made in its place.
    QCOMPARE(bool(m_options.displayProfile()), filled);
    // Proves that the readings arrived in the new object, since a build without any fails. In the
    // first row the faked failure kept set 0 from the engine, and the build has to succeed on set
    // 1.
    if (filled && result)
        QVERIFY(DisplayProfileWrapper::buildProfile(m_options.displayProfile()));
}

void tst_DisplayProfileWrapper::nullObjectsAreRefused()
{
    Quvx::PatchList_t list;
    QVERIFY(!DisplayProfileWrapper::buildProfile(nullptr));
    QVERIFY(!DisplayProfileWrapper::saveProfile(nullptr, m_dir.filePath("none.icc"), QStringLiteral("none")));
    QVERIFY(logHas(QStringLiteral("Bad Parameters. NULL Display profile object.")));
    QVERIFY(!DisplayProfileWrapper::previewTargets(nullptr, false, list));
    QVERIFY(!DisplayProfileWrapper::addFlareMeasurements(nullptr, 0, {&m_flare[0]}, 10));
    double luminance = 0;
    QVERIFY(!DisplayProfileWrapper::targetLuminance(nullptr, &luminance, 100));
    QVERIFY(DisplayProfileWrapper::optimizedTargets(nullptr, list).isEmpty());
    // The counters cannot go below zero, so a sum of 0 means that none of the four functions was
    // reached.
    QCOMPARE(watch.buildCalls + watch.saveCalls + watch.flareCalls + watch.targetsForColorsCalls, 0);
    QVERIFY(!QFile::exists(m_dir.filePath("none.icc")));
    // A failed build is the engine's status in the log.
    Object empty = makeObject(Choices());
    // The object is valid but has no patches; the build does reach the real engine here, and 7 is
    // the engine's own status.
    QVERIFY(!DisplayProfileWrapper::buildProfile(empty.get()));
    QVERIFY(logHas(QStringLiteral("QuvDiplayProfileObjectBuildProfile returned Error Code: 7")));
}

void tst_DisplayProfileWrapper::engineTargets()
{
    QuartzelTarget target;
    Quvx::PatchList_t list;
    list << patchWithTarget(new Quvx::RgbColorValue(QVector<double>{1, 2, 3}));
    QVERIFY(!target.getNextTarget(list));
    QVERIFY(logHas(QStringLiteral("Must setProfileObject(QuvDisplayProfileObjectRef) first.")));
    QCOMPARE(list.size(), 1);
    Object object = makeObject(Choices());
    target.setProfileObject(object.get());
    watch.nextTargetStatus = KZR_ERROR_GET_MEASURED_DATA;
    QVERIFY(!target.getNextTarget(list));
    QVERIFY(logHas(QStringLiteral("QuvDisplayProfileObjectGetNextTarget failed. Error Code: 7.")));
    watch.nextTargetStatus = KZR_SUCCESS;
    QVERIFY(target.getNextTarget(list));
    // The new targets are appended: the one patch already in the list plus the engine's 11 make
    // 12. The two failed attempts before added nothing.
    QCOMPARE(list.size(), 12);
}

void tst_DisplayProfileWrapper::uniformityTargets()
{
    QuartzelTarget target;
    Quvx::PatchList_t list;
    list << patchWithTarget(new Quvx::RgbColorValue(QVector<double>{1, 2, 3}));
    QVERIFY(target.getUniformityPatches(list));
    // Unlike getNextTarget(), this call replaces the contents: the patch put in beforehand is not
    // among the 15, and the first one is now {51, 0, 0} instead of {1, 2, 3}.
    QCOMPARE(list.size(), 15);
    Quvx::ColorValue* last = nullptr;
    QVERIFY(list.last().targetColor(kQuvColorSpace_RGB, last));
    QCOMPARE(last->coordinates(), (QVector<double>{0, 0, 255}));
    Quvx::ColorValue* first = nullptr;
    QVERIFY(list.first().targetColor(kQuvColorSpace_RGB, first));
    QCOMPARE(first->coordinates(), (QVector<double>{51, 0, 0}));
    watch.noUniformityTargets = true;
    QVERIFY(!target.getUniformityPatches(list));
    // A failure also empties the list, so the 15 patches of the earlier success are not left to be
    // taken for new ones.
    QVERIFY(list.isEmpty());
}

// The record makes its object once and hands it fresh parameters after.
void tst_DisplayProfileWrapper::recordKeepsOneObject()
{
    const QuvDisplayProfileObjectRef object = m_options.displayProfileObject(WorkflowType);
    QVERIFY(object);
    m_options.setGammaValue(2.4);
    QCOMPARE(m_options.displayProfileObject(WorkflowType), object);
    // Nothing has changed since the request before, yet the parameters are handed over again; the
    // record does not look for changes first.
    QCOMPARE(m_options.displayProfileObject(WorkflowType), object);
    QCOMPARE(watch.objectsCreated, 1);
    QCOMPARE(watch.parameterChanges, 2);
    QCOMPARE(watch.changedObject, object);
    // Three requests make three parameter objects: one to create the engine object and one for
    // each of the two later updates. The record has to release each of them, hence the equal count
    // below.
    QCOMPARE(watch.paramsCreated, 3);
    QCOMPARE(watch.paramsReleased, 3);
    m_options.releaseDisplayProfileObject();
    QVERIFY(!m_options.displayProfile());
}

void tst_DisplayProfileWrapper::profileThread_data()
{
    QTest::addColumn<bool>("measured");
    QTest::addColumn<bool>("alreadyBuilt");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("builds");
    QTest::addColumn<int>("saves");
    QTest::newRow("build and save") << true << false << true << 1 << 1;
    // The flag alone makes the thread skip the build. The object here has readings but was never
    // built, and saving is still expected to write the file.
    QTest::newRow("already built: save only") << true << true << true << 0 << 1;
    QTest::newRow("failed build saves nothing") << false << false << false << 1 << 0;
}

void tst_DisplayProfileWrapper::profileThread()
{
    QFETCH(bool, measured);
    QFETCH(bool, alreadyBuilt);
    QFETCH(bool, result);
    QFETCH(int, builds);
    QFETCH(int, saves);
    Object object = measured ? measuredObject(23) : makeObject(Choices());
    // Each row gets a file of its own, for example thread10.icc for measured and not yet built, so
    // a profile saved by an earlier row cannot satisfy the check for existence.
    const QString output = m_dir.filePath(QStringLiteral("thread%1%2.icc").arg(measured).arg(alreadyBuilt));
    CreateProfileThread thread(eWorkflowType::DisplayProfile);
    QSignalSpy finished(&thread, &CreateProfileThread::sgProfilingThreadFinished);
    thread.startDisplayProfile(object.get(), QStringLiteral("Thread"), output, alreadyBuilt);
    QVERIFY(finished.wait(30000));
    // The signal comes from inside run(): let the thread end before it goes.
    QVERIFY(thread.wait(30000));
    QCOMPARE(finished.first().at(0).toBool(), result);
    QCOMPARE(finished.first().at(1).toInt(), 0);
    QCOMPARE(QFile::exists(output), result);
    // The counters are plain integers incremented on the worker thread; they are read only after
    // wait() has returned, when the thread's writes are visible here.
    QCOMPARE(watch.buildCalls, builds);
    QCOMPARE(watch.saveCalls, saves);
}

// The measurements' document goes into the profile and comes back from it.
void tst_DisplayProfileWrapper::reopenedProfileGivesItsMeasurementsBack()
{
    const QuvDisplayProfileObjectRef object = m_options.displayProfileObject(WorkflowType);
    Colorimeter colorimeter(m_display, 24);
    m_store.setMeasurements(0, measuredPreviewList(object, false, colorimeter));
    m_store.setMeasurements(1, measuredPreviewList(object, true, colorimeter));
    QVERIFY(DisplayProfileWrapper::setProfileObjectMeasurements(&m_options, &m_store, WorkflowType));
    Cxf3DisplayMeasurementFile document(CxfIO::documentLogStream());
    // The caller owns these parameters and has to release them; they are needed only until the
    // document text has been written.
    QuvProfileDisplayParamsRef params = m_options.createProfileDisplayParams(WorkflowType);
    QString text;
    QVERIFY(document.toCxfString(m_store, params, text, true));
    QuvProfileDisplayParamsRelease(params);
    const QString path = m_dir.filePath(QStringLiteral("Office Display.icc"));
    // Asks the record for its object again, because the handover above replaced the one the patch
    // lists came from.
    QVERIFY(DisplayProfileWrapper::buildProfile(m_options.displayProfile()));
    // The third argument is the whole measurement document rather than a short title, and the
    // comparison below expects it back from the saved profile character for character.
    QVERIFY(DisplayProfileWrapper::saveProfile(m_options.displayProfile(), path, text));
    QCOMPARE(CxfWrapper::getInstance()->getCxfFromProfile(path), text);

    // A fresh record and store, so that the counts checked below can come only from the profile
    // and not from what the fixture still holds.
    DisplayProfileOptionsInfo options;
    DisplayMeasurementInfo store;
    Cxf3DisplayMeasurementFile reader(CxfIO::documentLogStream());
    QVERIFY(reader.loadFromProfile(path, options, store, 19));
    QCOMPARE(store.displayMeasurements(0).size(), 11);
    QCOMPARE(store.displayMeasurements(1).size(), 64);
    QVERIFY(store.hasCompleteMeasurements(1));
}

// The moc include that follows is needed because a class with Q_OBJECT is defined in a source
// file, not in a header.
PALIMOR_TEST_MAIN(tst_DisplayProfileWrapper)
#include "tst_DisplayProfileWrapper.moc"
