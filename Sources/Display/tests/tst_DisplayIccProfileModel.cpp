// The display ICC-profile step's model: profile names, results texts,
// monitoring choices, preview pictures, the LUT curves, and a whole build on
// the real engine from simulated measurements, installed on the test X
// server and read back with LittleCMS.

#include "ColorToolsLogger.h"
#include "CreateProfileThread.h"
#include "Cxf3DisplayMeasurementFile.h"
#include "CxfTestSupport.h"
#include "CxfWrapper.h"
#include "DisplayIccProfileModel.h"
#include "DisplayIccProfileView.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayModelFactory.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileTestSupport.h"
#include "DisplayProfileUtil.h"
#include "DisplayProfileWrapper.h"
#include "FacadeProfileBuildEngine.h"
#include "IccFixtures.h"
#include "LogText.h"
#include "LutFixtures.h"
#include "MeasuredPatch.h"
#include "MeasuredPreviewList.h"
#include "ModalAnswer.h"
#include "ProfilesDirectory.h"
#include "QuartzelSDKWrapper.h"
#include "RgbColorValue.h"
#include "TestEnvironment.h"
#include "ProfileStepTestSetup.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"
#include "XYZColorValue.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <lcms2.h>

#include <dlfcn.h>

#include <memory>

namespace {

// Counters and switches for the replaced image transform below. The transform is a free function
// with a fixed signature, so a test can reach it only through this global; init() puts a fresh one
// in place before each test row.
struct TransformWatch {
    int calls = 0;
    bool fails = false;
};
// Shared by the engine replacement and the tests. Set the switches inside a test and read the
// count there, since nothing carries over to the next row.
TransformWatch transforms;

// Engine answers changed for one test.
struct EngineWatch {
    int lutEntries = -1; // -1: the engine's own
    // When true, creating the display parameters fails with a status and a null reference, which
    // is how documentFailure() stops a build early.
    bool noParameters = false;
};
EngineWatch engine;

}

// Looks up the next definition of the function after the one in this program, so a replacement can
// call through to the library. The macro turns the name into a plain string, so it suits functions
// whose symbol equals their source name. decltype keeps the pointer type in step with the header.
#define REAL_ENGINE(name) (reinterpret_cast<decltype(&name)>(dlsym(RTLD_NEXT, #name)))

// Defined here under the library's own name, so calls to it are resolved to this version first.
// The real function runs in full and fills the values; afterwards the count alone may be replaced,
// so a test can claim a short table while the data stays real.
void QuvProfileExtractLutData(QuvUniStringRef path, uint16_t* values, int* count, KZRStatus* status) noexcept
{
    REAL_ENGINE(QuvProfileExtractLutData)(path, values, count, status);
    // Zero or more replaces the count, so even an empty table could be simulated; the default of
    // -1 leaves the engine's number.
    if (engine.lutEntries >= 0)
        *count = engine.lutEntries;
}

// Passes through to the engine unless a test asks for failure. Both signs of failure are given
// together, the status and the null reference, so a caller may check either one.
QuvProfileDisplayParamsRef QuvProfileDisplayParamsCreate(KZRStatus* status) noexcept
{
    if (engine.noParameters) {
        *status = KZR_FAILURE;
        return nullptr;
    }
    return REAL_ENGINE(QuvProfileDisplayParamsCreate)(status);
}

// The engine's image transform: counted, and answered with a small picture
// (no sample images ship with the tests).
void QuvImageTransform(QuvUniStringRef, QuvUniStringRef, QuvUniStringRef output, KZRStatus* status) noexcept
{
    // Counted before the failure switch is looked at, so a failing call counts too and the numbers
    // mean attempts, not pictures made.
    ++transforms.calls;
    // A forced failure returns before anything is written, so no output picture is left for the
    // caller to find.
    if (transforms.fails) {
        *status = static_cast<KZRStatus>(100);
        return;
    }
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // The output path arrives as an engine string and is turned into a QString through UTF-8. The
    // format is named when saving, so the picture is a PNG whatever suffix the path has.
    const QString path = QString::fromUtf8(QuvUniStringToUtf8(output));
    *status = picture.save(path, "PNG") ? KZR_SUCCESS : static_cast<KZRStatus>(1);
}

namespace {

using namespace DisplayProfileTest;
constexpr int DisplayType = int(eWorkflowType::DisplayProfile);

// Reads a value from the settings stored for one display. A key that was never written gives an
// invalid QVariant, and installFailure() relies on this to show that no record was made.
QVariant recorded(const QString& display, const QString& key)
{
    const QSettings settings;
    return settings.value(QStringLiteral("Devices/Displays/%1/%2").arg(display, key));
}

QString today(const char* format)
{
    return QDate::currentDate().toString(QString::fromLatin1(format));
}

// The shared records with a model made by the display model factory.
struct ProfileStep
{
    // The order of these members matters. The factory is given the addresses of the two records,
    // so they stand before it, and the model comes last so that it is destroyed first, while the
    // records and the factory still exist.
    DisplayProfileOptionsInfo options;
    DisplayMeasurementInfo store;
    DisplayModelFactory factory{&options, &store, nullptr, nullptr};
    std::unique_ptr<DisplayIccProfileModel> model;

    explicit ProfileStep(const QString& display)
    {
        options.reset(DisplayType);
        options.setDisplayName(display);
        // Index 0 is also the display whose LUTs buildAndInstall() sets and reads back.
        // installFailure() replaces it with 7 to name a display that is not there.
        options.setDisplayIndex(0);
        // The unique_ptr takes over the model the factory hands out, so the model ends with the
        // step.
        model.reset(factory.displayIccProfileModel());
    }
};

// The two UTF-8 bytes of the superscript two, U+00B2, as used in the unit cd/m². Writing them as
// escapes keeps the text independent of the encoding the compiler assumes for the source.
const QString squared = QString::fromUtf8("\xC2\xB2");

}

// Every test makes its own ProfileStep, so options, measurements and model start fresh. What the
// tests do share is the temporary folder, the application settings, the log and the static state
// set in initTestCase(). Where that could matter they use their own display names, file names or
// log position.
class tst_DisplayIccProfileModel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Held by pointer so that the test setup is made inside initTestCase() and released inside
    // cleanupTestCase(), not with the test object itself.
    std::unique_ptr<ProfileStepTestSetup> m_setup;

private slots:
    void initTestCase()
    {
        // The paths of the profiles and pictures used below are built on this folder, so the run
        // stops here if it could not be made.
        QVERIFY(m_dir.isValid());
        m_setup = std::make_unique<ProfileStepTestSetup>();
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayProfile, -1);
        // Sends both profile folders into the temporary folder, so a build writes nothing into the
        // real ones. buildAndInstall() expects its file under "user" for this reason, together
        // with the save choices set next.
        IccProfileModel::setProfileFolders(m_dir.filePath(QStringLiteral("system")),
                                           m_dir.filePath(QStringLiteral("user")));
        WorkflowSettings::instance()->setSaveToSystemFolder(false);
        WorkflowSettings::instance()->setSaveToUserFolder(true);
        // The engine is registered statically and outlives a single model, so cleanupTestCase()
        // sets it back to null at the end.
        CreateProfileThread::setEngine(FacadeProfileBuildEngine::instance());
        DisplayProfileWrapper::registerWithProfileEngine();
    }

    void cleanupTestCase()
    {
        m_setup.reset();
        CreateProfileThread::setEngine(nullptr);
        WorkflowModel::setWorkflowType(eWorkflowType::Unknown, -1);
    }

    void init()
    {
        // Qt Test calls init() before each data row as well as before each test, so a forced
        // failure or a shortened LUT table ends with the row that asked for it.
        transforms = TransformWatch();
        engine = EngineWatch();
    }

    void profileNames()
    {
        ProfileStep step(QStringLiteral("Monitor A"));
        // The base's default name keeps a two-digit year.
        QCOMPARE(step.model->profileName(), QStringLiteral("Monitor A_%1.icc").arg(today("dd-MM-yy")));
        // Unlike the default name, the name made on a display change is written to the options and
        // carries a four-digit year.
        step.model->onDisplayNameChanged(QStringLiteral("Monitor A"));
        QCOMPARE(step.options.measurementName(), QStringLiteral("Monitor A_%1.icc").arg(today("dd-MM-yyyy")));
        // An empty display name does not clear or rebuild anything; the name from the call before
        // stays.
        step.model->onDisplayNameChanged(QString());
        QCOMPARE(step.options.measurementName(), QStringLiteral("Monitor A_%1.icc").arg(today("dd-MM-yyyy")));
        // Characters that cannot be in a file name are dropped.
        step.model->setProfileName(QStringLiteral("Desk/Left:Panel"));
        QCOMPARE(step.model->profileName(), QStringLiteral("DeskLeftPanel"));

        QSignalSpy reset(step.model.get(), &IccProfileModel::sgResetView);
        // "Default Measurement" is treated as no name of its own: the profile name the user typed
        // stays, although the view is still told to reset. A real measurement name, as in the next
        // call, replaces the profile name and also resets the view, which makes the second signal.
        step.model->onDisplayMeasurementsUpdated(QStringLiteral("Default Measurement"));
        QCOMPARE(step.model->profileName(), QStringLiteral("DeskLeftPanel"));
        QCOMPARE(reset.count(), 1);
        step.model->onDisplayMeasurementsUpdated(QStringLiteral("Evening Run"));
        QCOMPARE(step.model->profileName(), QStringLiteral("Evening Run"));
        QCOMPARE(reset.count(), 2);
        // Clearing the profile name also empties the measurement name in the options, so the two
        // do not drift apart.
        step.model->clearProfileName();
        QCOMPARE(step.options.measurementName(), QString());
    }

    // The rows state when a build may start. Both measurement sets must be filled; ambient
    // adaptation also needs a measured lux value, where -1 means not measured; flare correction
    // also needs flare values.
    void dataCompleteness_data()
    {
        QTest::addColumn<int>("measuredSets");
        QTest::addColumn<bool>("flare");
        QTest::addColumn<bool>("ambient");
        QTest::addColumn<double>("lux");
        QTest::addColumn<bool>("flareValues");
        QTest::addColumn<bool>("complete");
        QTest::newRow("both sets measured") << 2 << false << false << -1.0 << false << true;
        QTest::newRow("second set empty") << 1 << false << false << -1.0 << false << false;
        QTest::newRow("ambient adaptation, not measured") << 2 << false << true << -1.0 << false << false;
        QTest::newRow("ambient adaptation, measured") << 2 << false << true << 120.0 << false << true;
        // A lux value is present in this row, so the absent flare values are the one reason left
        // for the answer to be false.
        QTest::newRow("flare without flare values") << 2 << true << false << 120.0 << false << false;
        QTest::newRow("flare with flare values") << 2 << true << false << 120.0 << true << true;
    }

    void dataCompleteness()
    {
        QFETCH(int, measuredSets);
        QFETCH(bool, flare);
        QFETCH(bool, ambient);
        QFETCH(double, lux);
        QFETCH(bool, flareValues);
        QFETCH(bool, complete);
        ProfileStep step(QStringLiteral("Office Display"));
        // Fills the sets from 0 upwards, so a count of 1 leaves set 1 empty. One patch per set is
        // enough for this check.
        for (int set = 0; set < measuredSets; ++set)
            step.store.setMeasurements(set, {measuredPatch(255, 255, 255, 95, 100, 108)});
        step.options.setFlareCorrection(flare);
        step.options.setAmbientLightSmartControl(ambient);
        step.options.setAmbientLux(lux);
        Quvx::MeasuredColorValue flareValue(ILLUMINATION_EMISSIVE, nullptr);
        if (flareValues)
            step.store.setFlareMeasurements({&flareValue});
        QCOMPARE(step.model->isDataComplete(), complete);
        // This answer depends on the two sets alone. In the row with unmeasured ambient light the
        // data is incomplete, yet measured data is there.
        QCOMPARE(step.model->hasMeasuredData(), measuredSets == 2);
        // The store holds the address of a local value that is destroyed before the step is, so
        // the list is emptied while that value still exists.
        step.store.setFlareMeasurements({});
    }

    void results_data()
    {
        QTest::addColumn<double>("whiteY");
        QTest::addColumn<double>("blackY");
        QTest::addColumn<QString>("luminance");
        QTest::addColumn<QString>("contrast");
        QTest::newRow("120 over 0.12") << 120.0 << 0.12 << QString("120 cd/m" + squared) << "1000:1";
        // A black of zero would make the ratio a division by zero, so the contrast text becomes
        // "n/a" while the luminance is still reported.
        QTest::newRow("black 0") << 120.0 << 0.0 << QString("120 cd/m" + squared) << "n/a";
        // The ratio comes from the values before rounding: 99.6 / 0.3 gives 332, while the shown
        // 100 cd/m² over 0.3 would give 333.
        QTest::newRow("rounded luminance, odd ratio") << 99.6 << 0.3 << QString("100 cd/m" + squared) << "332:1";
    }

    void results()
    {
        QFETCH(double, whiteY);
        QFETCH(double, blackY);
        QFETCH(QString, luminance);
        QFETCH(QString, contrast);
        ProfileStep step(QStringLiteral("Office Display"));
        // D65 at the white's luminance.
        const double x = 0.3127;
        const double y = 0.3290;
        // Turns chromaticity and luminance into XYZ: X = x / y * Y and Z = (1 - x - y) / y * Y.
        // For a luminance of 120 this gives about 114.1, 120 and 130.7, so the chromaticity is the
        // same in every row and the white point texts can be fixed.
        step.options.setMeasuredWhite(Quvx::XYZColorValue(x / y * whiteY, whiteY, (1 - x - y) / y * whiteY));
        step.options.setMeasuredBlack(Quvx::XYZColorValue(0.95 * blackY, blackY, 1.09 * blackY));
        // Red twice (the later one counts), green once, no pure blue.
        step.store.setMeasurements(0, {measuredPatch(255, 0, 0, 41, 21, 2), measuredPatch(0, 255, 0, 36, 72, 12),
                                       measuredPatch(0, 0, 254, 18, 7, 95)});
        // This red sits in the other set and slightly above 255. It still counts as full red and
        // replaces the one in set 0, whereas the blue of 254 above is not taken as a primary.
        step.store.setMeasurements(1, {measuredPatch(255.6, 0, 0, 40, 20, 3)});
        QVERIFY(step.model->computeResults());

        QString cct, xy, uv;
        QVERIFY(step.model->achievedWhitePointTexts(cct, xy, uv));
        // Only the first two digits are checked, because formulas for the correlated colour
        // temperature differ by a few kelvin around 6504 K.
        QVERIFY2(cct.startsWith(QStringLiteral("CCT: 65")) && cct.endsWith(QLatin1Char('K')), qPrintable(cct));
        QCOMPARE(xy, QStringLiteral("x: 0.313, y: 0.329"));
        // From x and y with d = -2x + 12y + 3 = 6.3226: u' = 4x / d = 0.198 and v' = 9y / d =
        // 0.468.
        QCOMPARE(uv, QStringLiteral("u': 0.198, v': 0.468"));
        QList<double> achieved;
        QVERIFY(step.model->achievedWhitePointXy(achieved));
        QCOMPARE(achieved.size(), 2);
        // The number list is not rounded to the three decimals of the texts; the tolerance would
        // reveal it if it were.
        QVERIFY(qAbs(achieved[0] - x) < 1e-6);
        QCOMPARE(step.model->achievedLuminanceText(), luminance);
        QCOMPARE(step.model->achievedContrastText(), contrast);
        // The later red decides: 40 / (40 + 20 + 3) = 0.635 and 20 / 63 = 0.317. The first red
        // would have given 0.641. Green is 36 / 120 and 72 / 120.
        QCOMPARE(step.model->redPrimaryText(), QStringLiteral("0.635,0.317"));
        QCOMPARE(step.model->greenPrimaryText(), QStringLiteral("0.300,0.600"));
        // Without a full blue patch the text stays empty and is not "n/a", unlike the contrast
        // text.
        QCOMPARE(step.model->bluePrimaryText(), QString());
    }

    // A run without a separate white and black measurement reports the white
    // and black patches it measured; the primaries give the gamut triangle.
    void resultsFromThePatches_data()
    {
        QTest::addColumn<bool>("withBlack");
        QTest::addColumn<QString>("contrast");
        QTest::newRow("white and black patches") << true << "400:1";
        QTest::newRow("white patch only") << false << "n/a";
    }

    void resultsFromThePatches()
    {
        QFETCH(bool, withBlack);
        QFETCH(QString, contrast);
        ProfileStep step(QStringLiteral("Office Display"));
        // No white or black is set in the options here, so the results must come from these
        // patches. Their values are the sRGB primaries and the D65 white at a luminance of 100,
        // which makes the expected triangle well known.
        QList<Quvx::Patch> patches{measuredPatch(255, 0, 0, 41.24, 21.26, 1.93), measuredPatch(0, 255, 0, 35.76, 71.52, 11.92),
                                   measuredPatch(0, 0, 255, 18.05, 7.22, 95.05),
                                   measuredPatch(255, 255, 255, 95.05, 100, 108.9)};
        if (withBlack)
            patches << measuredPatch(0, 0, 0, 0.2376, 0.25, 0.2723);
        step.store.setMeasurements(0, patches);
        QList<double> primaries;
        // The primaries are not looked up on demand: until computeResults() has run there is
        // nothing to return, even though the patches are already in the store.
        QVERIFY(!step.model->achievedPrimariesXy(primaries));
        QVERIFY(step.model->computeResults());

        QString cct, xy, uv;
        step.model->achievedWhitePointTexts(cct, xy, uv);
        QCOMPARE(xy, QStringLiteral("x: 0.313, y: 0.329"));
        QCOMPARE(step.model->achievedLuminanceText(), QString("100 cd/m" + squared));
        QCOMPARE(step.model->achievedContrastText(), contrast);
        QVERIFY(step.model->achievedPrimariesXy(primaries));
        // Red, green and blue in turn, each as x and then y. For red, 41.24 / (41.24 + 21.26 +
        // 1.93) = 0.640, and 21.26 / 64.43 = 0.330.
        const QList<double> srgb{0.640, 0.330, 0.300, 0.600, 0.150, 0.060};
        QCOMPARE(primaries.size(), 6);
        for (int i = 0; i < 6; ++i)
            QVERIFY2(qAbs(primaries[i] - srgb[i]) < 0.001, qPrintable(QString::number(primaries[i])));
    }

    // A white of zero luminance counts as no white, and there are no patches to fall back on.
    // computeResults() reports failure, but the text methods can still be called and give "n/a"
    // texts for the page.
    void resultsWithoutWhite()
    {
        ProfileStep step(QStringLiteral("Office Display"));
        step.options.setMeasuredWhite(Quvx::XYZColorValue(0, 0, 0));
        QVERIFY(!step.model->computeResults());
        QString cct, xy, uv;
        step.model->achievedWhitePointTexts(cct, xy, uv);
        // The temperature text loses its "CCT:" label here, while the chromaticity texts keep
        // their labels around each "n/a".
        QCOMPARE(cct, QStringLiteral("n/a"));
        QCOMPARE(xy, QStringLiteral("x: n/a, y: n/a"));
        QCOMPARE(uv, QStringLiteral("u': n/a, v': n/a"));
        QCOMPARE(step.model->achievedContrastText(), QStringLiteral("n/a"));
        QList<double> achieved;
        QVERIFY(!step.model->achievedWhitePointXy(achieved));
    }

    void targetTexts_data()
    {
        QTest::addColumn<int>("whiteType");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("cct");
        QTest::addColumn<QString>("xy");
        // A chosen daylight temperature is labelled "CT", since it is the setting itself; the
        // other kinds of white point use "CCT".
        QTest::newRow("daylight temperature") << 0 << true << "CT: 5800K" << "x: 0.326, y: 0.341";
        QTest::newRow("standard illuminant") << 3 << true << "CCT: CIE Illuminant D65" << "x: 0.313, y: 0.329";
        QTest::newRow("native") << 4 << true << "CCT: Native" << "x: Native, y: Native";
        QTest::newRow("custom Yxy") << 1 << true << "CCT: 6504K" << "x: 0.313, y: 0.329";
        // The stored white still fills the chromaticity texts.
        QTest::newRow("unknown type") << 9 << false << "CCT: n/aK" << "x: 0.313, y: 0.329";
    }

    void targetTexts()
    {
        QFETCH(int, whiteType);
        QFETCH(bool, result);
        QFETCH(QString, cct);
        QFETCH(QString, xy);
        ProfileStep step(QStringLiteral("Office Display"));
        // Every row stores the temperature, the illuminant and the custom white alike. The type
        // alone decides which of them is used, so a text taken from the wrong setting would show.
        step.options.setWhitePointType(whiteType);
        step.options.setWhitePointTemperature(5800);
        step.options.setWhitePointIlluminant(2);
        step.options.setWhitePointYxy(1.0, 0.3127, 0.3290);
        const QList<double> values = step.options.whitePointValues();
        // Not every type need yield a luminance and two chromaticity values, so the size is
        // checked before the values are indexed. The same size decides at the end whether target
        // coordinates are expected.
        if (values.size() == 3) {
            // The chromaticity the settings page stores beside the white point.
            const double d = -2 * values[1] + 12 * values[2] + 3;
            // The usual conversion from x, y to u', v'. For 0.3127, 0.3290 it stores about 0.198
            // and 0.468.
            step.options.setWhitePointChromaticity(4 * values[1] / d, 9 * values[2] / d);
        }
        QString cctText, xyText, uvText;
        QCOMPARE(step.model->targetWhitePointTexts(cctText, xyText, uvText), result);
        // The custom white has its temperature computed, so it may differ by up to 3 K. "CCT: " is
        // five characters long, so mid(5, 4) picks out the four digits.
        if (whiteType == 1)
            QVERIFY2(qAbs(cctText.mid(5, 4).toInt() - 6504) <= 3, qPrintable(cctText));
        else
            QCOMPARE(cctText, cct);
        QCOMPARE(xyText, xy);
        QList<double> target;
        QCOMPARE(step.model->targetWhitePointXy(target), values.size() == 3);
    }

    void luminanceAndContrastTargets_data()
    {
        // In the contrast column, type 0 gives "Native", types 2 and 5 both print the stored
        // ratio, and 7 lies outside the known types.
        QTest::addColumn<int>("luminanceType");
        QTest::addColumn<int>("contrastType");
        QTest::addColumn<QString>("luminance");
        QTest::addColumn<QString>("contrast");
        QTest::newRow("custom luminance, native contrast") << 1 << 0 << QString("140 cd/m" + squared) << "Native";
        QTest::newRow("native luminance, ISO contrast") << 3 << 2 << QString("Native") << "287";
        QTest::newRow("numbered contrast") << 1 << 5 << QString("140 cd/m" + squared) << "287";
        QTest::newRow("contrast out of range") << 1 << 7 << QString("140 cd/m" + squared) << "n/a";
    }

    void luminanceAndContrastTargets()
    {
        QFETCH(int, luminanceType);
        QFETCH(int, contrastType);
        QFETCH(QString, luminance);
        QFETCH(QString, contrast);
        ProfileStep step(QStringLiteral("Office Display"));
        step.options.setLuminanceType(luminanceType);
        // The luminance and the ratio are stored in every row, so the rows expecting "Native" or
        // "n/a" also show that a stored number is ignored when the type does not use it.
        step.options.setLuminanceValue(140);
        step.options.setContrastRatioType(contrastType);
        step.options.setContrastRatio(287);
        QCOMPARE(step.model->targetLuminanceText(), luminance);
        QCOMPARE(step.model->targetContrastText(), contrast);
    }

    // A display seen for the first time, and the choices stored after a
    // build (this edition has no tray program: no mode is stored).
    void monitoringChoices_data()
    {
        QTest::addColumn<int>("reminder");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("prompts");
        QTest::addColumn<QVariant>("launchTray");
        // Without a reminder no question is asked, and the tray start that was switched on
        // beforehand is switched off. With a reminder the user is asked, and cancelling leaves the
        // setting on.
        QTest::newRow("no reminder") << 0 << int(QMessageBox::Ok) << 0 << QVariant(false);
        QTest::newRow("one week, cancelled") << 1 << int(QMessageBox::Cancel) << 1 << QVariant(true);
    }

    void monitoringChoices()
    {
        QFETCH(int, reminder);
        QFETCH(int, answer);
        QFETCH(int, prompts);
        QFETCH(QVariant, launchTray);
        // Each row has its own display name. The settings last between rows, so a reused name
        // would find the records of the row before instead of the first-time defaults checked
        // below.
        const QString display = QStringLiteral("Monitoring Panel %1").arg(reminder);
        QSettings().setValue(QStringLiteral("LaunchTrayAtStartup"), true);
        ProfileStep step(display);
        QCOMPARE(step.model->ambientMonitorInterval(), 4);
        QCOMPARE(step.model->profileReminder(), 0);
        QCOMPARE(step.model->ambientMonitorMode(), QStringLiteral("On (automatic)"));
        step.model->setProfileReminder(reminder);
        step.model->setAmbientMonitorInterval(2);
        step.model->setAmbientMonitorMode(2);
        QCOMPARE(step.model->ambientMonitorMode(), QStringLiteral("On (user notify)"));
        step.options.setMeasuredWhite(Quvx::XYZColorValue(95, 100, 108));
        {
            // Answers message boxes for as long as it exists, so the install call does not wait
            // for a user. It also keeps the texts it saw, which give the number of prompts.
            ModalAnswer answers(static_cast<QMessageBox::StandardButton>(answer));
            // No profile was made: nothing to install, the rest is recorded.
            QVERIFY(step.model->installCreatedProfile());
            QCOMPARE(answers.seen.size(), prompts);
            if (prompts)
                QVERIFY(answers.seen.first().contains(QStringLiteral("Palimor Tray application")));
        }
        // The choice is made in weeks and stored in days: 1 becomes 7, and 0 stays 0 for no
        // reminder.
        QCOMPARE(recorded(display, QStringLiteral("Reminder")).toInt(), reminder * 7);
        QCOMPARE(recorded(display, QStringLiteral("AmbientMonitoringMode")).toInt(), 0);
        QCOMPARE(recorded(display, QStringLiteral("PerformAmbientLightPeriod")).toInt(), 2);
        QVERIFY(recorded(display, QStringLiteral("ProfileCreatedDate")).toDateTime().isValid());
        QCOMPARE(QSettings().value(QStringLiteral("LaunchTrayAtStartup")), launchTray);
        // The test never calls computeResults() itself; the luminance is there because
        // installCreatedProfile() works out the results, from the white set above.
        QCOMPARE(step.model->achievedLuminanceText(), QString("100 cd/m" + squared));
    }

    // Follows the transform count to show when a picture is reused. The same image with the same
    // flags is transformed once; changing the first flag or the image needs a new transform.
    void previewPictures()
    {
        ProfileStep step(QStringLiteral("Office Display"));
        // No such file is made. The replaced transform ignores its input paths, so a name is all
        // that is needed.
        const QString image = m_dir.filePath(QStringLiteral("sample.tif"));
        QVERIFY(!step.model->previewImage(image, true, true).isNull());
        QVERIFY(!step.model->previewImage(image, true, true).isNull());
        QCOMPARE(transforms.calls, 1);
        QVERIFY(!step.model->previewImage(image, false, true).isNull());
        QCOMPARE(transforms.calls, 2);
        QVERIFY(!step.model->previewImage(m_dir.filePath(QStringLiteral("other.tif")), true, true).isNull());
        QCOMPARE(transforms.calls, 3);
        transforms.fails = true;
        // A third image name is used because a picture already made would be returned without
        // asking the engine, and the failure would not be reached.
        QVERIFY(step.model->previewImage(m_dir.filePath(QStringLiteral("third.tif")), true, true).isNull());
        QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("Error transform AFTER image from Quartzel")));
    }

    void lutCurves_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("entries");
        QTest::newRow("the profile's curves") << true << true << -1;
        QTest::newRow("profile gone") << false << false << -1;
        // Three channels of 256 entries make 768, so 767 is the largest count that must be
        // refused.
        QTest::newRow("fewer than 768 entries") << true << false << 767;
    }

    void lutCurves()
    {
        QFETCH(bool, exists);
        QFETCH(bool, result);
        QFETCH(int, entries);
        engine.lutEntries = entries;
        ProfileStep step(QStringLiteral("Office Display"));
        const QVector<quint16> lut = LutFixtures::curves(40);
        const QString path = IccFixtures::calibratedDisplayProfile(
            m_dir.filePath(QStringLiteral("curves%1.icc").arg(exists)), {{"CreatorApp", "Palimor"}}, lut);
        // The profile is written and then removed, so the path is a proper one and the absent file
        // alone causes the failure.
        if (!exists)
            QFile::remove(path);
        step.model->loadProfile(path);
        // The path is kept even when the file is gone; the failure shows only when the curves are
        // asked for.
        QCOMPARE(step.model->profilePath(), path);
        double red[256], green[256], blue[256];
        // -1 cannot be a curve value, so any entry still holding it was not written. In the
        // failing rows this shows that the three arrays are left untouched and not partly filled.
        std::fill(red, red + 256, -1.0);
        std::fill(green, green + 256, -1.0);
        std::fill(blue, blue + 256, -1.0);
        QCOMPARE(step.model->videoLutCurves(red, green, blue), result);
        for (int i = 0; i < 256; ++i) {
            // The table holds red, then green, then blue, 256 entries each, in 16 bits. The curves
            // keep the upper byte, so 65535 becomes 255 and 256 becomes 1.
            QCOMPARE(red[i], result ? double(lut[i] >> 8) : -1.0);
            QCOMPARE(green[i], result ? double(lut[256 + i] >> 8) : -1.0);
            QCOMPARE(blue[i], result ? double(lut[512 + i] >> 8) : -1.0);
        }
    }

    // Measurements that cannot be put into a document: the user is told, and
    // the build ends as cancelled without a thread run.
    void documentFailure()
    {
        ProfileStep step(QStringLiteral("Office Display"));
        step.store.setMeasurements(0, {measuredPatch(255, 255, 255, 95, 100, 108)});
        step.store.setMeasurements(1, {measuredPatch(0, 0, 0, 0.1, 0.1, 0.1)});
        // Both sets are filled, so the measurements themselves are no obstacle; the refused
        // parameter object is what breaks the document.
        engine.noParameters = true;
        QSignalSpy finished(step.model.get(), &IccProfileModel::sgProfileCreationFinish);
        ModalAnswer answers;
        step.model->startProfileCreation(QStringLiteral("Broken"));
        QCOMPARE(answers.seen, QStringList{QStringLiteral("Failed to create profile. Please try again.")});
        // The test does not run an event loop here, so the signal must have come before
        // startProfileCreation() returned. This fits an end without a thread.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).toBool(), false);
        QCOMPARE(finished.first().at(2).toInt(), 53);
        QVERIFY(!step.model->isCreatingProfile());
        QVERIFY(!step.model->creationThread()->isRunning());
        // Neither the new path nor the one of the previous profile is set, so later steps cannot
        // mistake this attempt for a finished build.
        QVERIFY(step.model->profilePath().isEmpty());
        QVERIFY(step.options.previousProfilePath().isEmpty());
    }

    // A build whose installation fails (the display is gone): the user is
    // told why, and neither results nor records are made.
    void installFailure()
    {
        // A name no other test uses, so an invalid record below means that this test wrote none.
        const QString display = QStringLiteral("Vanished Display");
        ProfileStep step(display);
        step.options.setDisplayIndex(7);
        step.options.setMeasuredWhite(Quvx::XYZColorValue(95, 100, 108));
        // A real profile with curves, so that the display index is the only reason for the
        // installation to fail.
        const QString path = IccFixtures::calibratedDisplayProfile(m_dir.filePath(QStringLiteral("vanished.icc")),
                                                                   {{"CreatorApp", "Palimor"}}, LutFixtures::curves());
        step.model->loadProfile(path);
        ModalAnswer answers;
        QString shownText;
        // The label is read while the dialog is open, because the dialog may be gone once the call
        // returns. The text is copied out into a variable of the test.
        answers.onDialog = [&shownText](QDialog* dialog) {
            if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("lblMsg")))
                shownText = label->text();
        };
        QVERIFY(!step.model->installCreatedProfile());
        QCOMPARE(answers.seen, QStringList{QStringLiteral("LutsErrorView")});
        QVERIFY2(shownText.contains(QStringLiteral("display index: 7")), qPrintable(shownText));
        QVERIFY(!step.options.profileInstalled());
        QVERIFY(!recorded(display, QStringLiteral("ProfileFilename")).isValid());
        QVERIFY(!recorded(display, QStringLiteral("ProfileCreatedDate")).isValid());
        // A white was set, so the results could have been computed. That they are not shows the
        // method stops at the failed installation.
        QCOMPARE(step.model->achievedLuminanceText(), QStringLiteral("n/a"));
    }

    // The measurements a built profile carries are described as light the
    // display emitted (cd/m2, no reflectance geometry or illuminant), and
    // the program reads them back from the profile unchanged.
    void embeddedReadingsAreEmissive()
    {
        quvsim::VirtualDisplay* screen = prepareDisplay(DisplaySetup());
        ProfileStep step(QStringLiteral("Studio Display"));
        step.options.setStandardChartType(0);
        QuvDisplayProfileObjectRef object = step.options.displayProfileObject(DisplayType);
        QVERIFY(object);
        Colorimeter colorimeter(screen, 31);
        // The flag selects between the two sets of patches of the profile object: false fills set
        // 0 and true fills set 1, as the store expects them. Both are read with the same simulated
        // instrument.
        step.store.setMeasurements(0, measuredPreviewList(object, false, colorimeter));
        step.store.setMeasurements(1, measuredPreviewList(object, true, colorimeter));
        Quvx::MeasuredColorValue flare(ILLUMINATION_EMISSIVE, nullptr);
        const Vec3 black = colorimeter.measure({0, 0, 0});
        // The flare reading reuses the measured black, so the third group in the document has
        // exactly one reading.
        flare.addColorValue(new Quvx::XYZColorValue(black[0], black[1], black[2]));
        step.store.setFlareMeasurements({&flare});
        // The readings must be handed to the profile object before the build is started, since
        // filling the store alone is a separate step.
        QVERIFY(DisplayProfileWrapper::setProfileObjectMeasurements(&step.options, &step.store, DisplayType));
        const Vec3 white = truthOf(screen, {255, 255, 255});
        step.options.setMeasuredWhite(Quvx::XYZColorValue(white[0], white[1], white[2]));
        step.options.setMeasuredBlack(Quvx::XYZColorValue(black[0], black[1], black[2]));

        QSignalSpy finished(step.model.get(), &IccProfileModel::sgProfileCreationFinish);
        step.model->startProfileCreation(step.model->profileName());
        // The build runs on its own thread, so the event loop has to turn for the finish signal to
        // arrive; a minute is the limit.
        QVERIFY(finished.wait(60000));
        // The signal can arrive before the thread has fully ended, so the thread is joined before
        // its results are used.
        step.model->creationThread()->wait();
        QCOMPARE(finished.first().at(0).toBool(), true);
        const QString path = step.model->profilePath();

        const QString text = CxfWrapper::getInstance()->getCxfFromProfile(path);
        QVERIFY(!text.isEmpty());
        const QMap<QString, CxfTest::MeasurementDescription> described = CxfTest::measurementDescriptions(text);
        // The number of readings expected in each group. The references to each group's
        // description are counted against it, so a reading filed under another description would
        // be noticed.
        const struct {
            const char* group;
            int readings;
        } groups[] = {{"Measurement", 11}, {"OptMeasurement", 64}, {"FlareMeasurement", 1}};
        for (const auto& group : groups) {
            const QString id = QLatin1String(group.group) + QStringLiteral("_spec");
            QVERIFY2(described.contains(id), qPrintable(id));
            const CxfTest::MeasurementDescription& description = described[id];
            QCOMPARE(description.type, QStringLiteral("Colorimetric_Emissive"));
            QCOMPARE(description.geometry, QStringLiteral("EmissiveMode"));
            // Light from a display has no illuminant shining on it, so this entry must stay empty.
            QCOMPARE(description.illuminant, QString());
            QCOMPARE(description.units, QStringLiteral("cd/m2"));
            QCOMPARE(text.count(QStringLiteral("ColorSpecification=\"%1\"").arg(id)), group.readings);
        }
        QCOMPARE(text.count(QStringLiteral("<cc:ColorCIEXYZ ")), 0);

        // Read back as the profile page reads a loaded profile.
        DisplayProfileOptionsInfo options;
        DisplayMeasurementInfo store;
        Cxf3DisplayMeasurementFile reader(Quvx::ColorToolsLogger::getStream(1));
        QVERIFY(reader.loadFromProfile(path, options, store, 19));
        QCOMPARE(store.flareMeasurements().size(), 1);
        // The loaded flare values are freed here and the list is emptied straight after, so the
        // store is not left with pointers to deleted objects.
        qDeleteAll(store.flareMeasurements());
        store.setFlareMeasurements({});
        for (int kind : {0, 1}) {
            Quvx::PatchList_t& read = store.displayMeasurements(kind);
            Quvx::PatchList_t& written = step.store.displayMeasurements(kind);
            QCOMPARE(read.size(), written.size());
            QVERIFY(store.hasCompleteMeasurements(kind));
            // Patches are compared by position, so a change of order in the profile would fail as
            // well as a change of value.
            for (int i = 0; i < read.size(); ++i) {
                Quvx::MeasuredColorValue* readValue = nullptr;
                Quvx::MeasuredColorValue* writtenValue = nullptr;
                Quvx::ColorValue* readXyz = nullptr;
                Quvx::ColorValue* writtenXyz = nullptr;
                QVERIFY(read[i].measuredColor(ILLUMINATION_EMISSIVE, readValue));
                QVERIFY(written[i].measuredColor(ILLUMINATION_EMISSIVE, writtenValue));
                QVERIFY(readValue->color().colorValue(kQuvColorSpace_XYZ, readXyz));
                QVERIFY(writtenValue->color().colorValue(kQuvColorSpace_XYZ, writtenXyz));
                // The tolerance allows for the last digits of a number written as text, but not
                // for rounding to a few decimals.
                for (int c = 0; c < 3; ++c)
                    QVERIFY(qAbs(readXyz->coordinates()[c] - writtenXyz->coordinates()[c]) < 1e-9);
            }
        }
    }

    // From simulated measurements to a profile installed on the test X
    // server, whose file LittleCMS reads on its own.
    void buildAndInstall()
    {
        if (!m_setup->hasOutput())
            QSKIP("the X server has no RandR output");
        const QString display = QStringLiteral("Office Display");
        // The display's profile before the run; measuring runs on linear LUTs.
        const QString earlier = IccFixtures::calibratedDisplayProfile(m_dir.filePath(QStringLiteral("earlier.icc")),
                                                                      {{"CreatorApp", "Palimor"}}, LutFixtures::curves(5));
        QString failure;
        // Installed first so that there is an earlier profile to go back to; its curves are the
        // ones expected when the "before" state is activated near the end.
        QVERIFY2(DisplayProfileUtil::installAndActivateProfile(earlier, 0, failure), qPrintable(failure));
        // Comes after the installation, which would otherwise leave the earlier profile's curves
        // loaded.
        DisplayProfileUtil::setLuts(0, LutFixtures::linear());
        // Earlier tests provoke errors on purpose and the log is shared, so its length is kept and
        // only the text added from here on is searched for errors.
        const int logStart = PalimorTest::displayLogText().size();
        quvsim::VirtualDisplay* screen = prepareDisplay(DisplaySetup());
        ProfileStep step(display);
        step.options.setStandardChartType(0);
        QuvDisplayProfileObjectRef object = step.options.displayProfileObject(DisplayType);
        QVERIFY(object);
        Colorimeter colorimeter(screen, 17);
        step.store.setMeasurements(0, measuredPreviewList(object, false, colorimeter));
        step.store.setMeasurements(1, measuredPreviewList(object, true, colorimeter));
        QVERIFY(DisplayProfileWrapper::setProfileObjectMeasurements(&step.options, &step.store, DisplayType));
        const Vec3 white = truthOf(screen, {255, 255, 255});
        const Vec3 black = truthOf(screen, {0, 0, 0});
        step.options.setMeasuredWhite(Quvx::XYZColorValue(white[0], white[1], white[2]));
        step.options.setMeasuredBlack(Quvx::XYZColorValue(black[0], black[1], black[2]));
        QVERIFY(step.model->isDataComplete());

        QSignalSpy finished(step.model.get(), &IccProfileModel::sgProfileCreationFinish);
        // Gives the profile the name with the four-digit year, which the file name expected below
        // is built from.
        step.model->onDisplayNameChanged(display);
        step.model->startProfileCreation(step.model->profileName());
        QVERIFY(finished.wait(60000));
        step.model->creationThread()->wait();
        QCOMPARE(finished.first().at(0).toBool(), true);
        QCOMPARE(finished.first().at(2).toInt(), 0);
        const QString fileName = QStringLiteral("Office Display_%1.icc").arg(today("dd-MM-yyyy"));
        const QString installed = m_dir.filePath(QStringLiteral("user/") + fileName);
        // Saving to the user folder is on and to the system folder off, so this is the one place
        // the finished profile is expected.
        QCOMPARE(step.model->profilePath(), installed);
        QVERIFY(QFile::exists(installed));
        // The build also keeps a copy of the profile that was active before it, which the before
        // and after comparison can use later.
        QVERIFY(QFile::exists(QuartzelSDKWrapper::beforeProfileCachePath()));

        {
            // No question or error is expected on this path. Anything shown is answered and
            // recorded, so the test fails with the text instead of hanging.
            ModalAnswer answers;
            QVERIFY(step.model->installCreatedProfile());
            QVERIFY2(answers.seen.isEmpty(), qPrintable(answers.seen.join(QLatin1Char('|'))));
        }
        QVERIFY(step.options.profileInstalled());
        QCOMPARE(step.options.newProfilePath(), installed);
        QCOMPARE(recorded(display, QStringLiteral("ProfileFilename")).toString(), fileName);
        QVERIFY(recorded(display, QStringLiteral("ProfileCreatedDate")).toDateTime().isValid());
        QFile file(installed);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The X server's root window property must carry the profile byte for byte, since other
        // programs read the display's profile from there.
        QCOMPARE(m_setup->server().rootProperty("_ICC_PROFILE"), file.readAll());
        QVERIFY(QFile::exists(QDir::homePath() + QStringLiteral("/.local/share/icc/") + fileName));

        // LittleCMS: a monitor RGB profile whose 'vcgt' is the display's LUT
        // and the page's curves.
        cmsHPROFILE profile = cmsOpenProfileFromFile(installed.toLocal8Bit().constData(), "r");
        QVERIFY(profile);
        QCOMPARE(cmsGetDeviceClass(profile), cmsSigDisplayClass);
        QCOMPARE(cmsGetColorSpace(profile), cmsSigRgbData);
        // The encoded version has the major number in its top byte, so this accepts version 4.0
        // and later.
        QVERIFY(cmsGetEncodedICCversion(profile) >= 0x04000000);
        // LittleCMS owns what cmsReadTag() returns. The luminance and the curves must not be freed
        // here, nor used after cmsCloseProfile().
        auto* lumi = static_cast<cmsCIEXYZ*>(cmsReadTag(profile, cmsSigLuminanceTag));
        QVERIFY(lumi && lumi->Y > 10);
        auto* vcgt = static_cast<cmsToneCurve**>(cmsReadTag(profile, cmsSigVcgtTag));
        QVERIFY(vcgt);
        double red[256], green[256], blue[256];
        QVERIFY(step.model->videoLutCurves(red, green, blue));
        const QVector<quint16> crtc = DisplayProfileUtil::currentLuts(0);
        QCOMPARE(crtc.size(), 768);
        bool notLinear = false;
        for (int i = 0; i < 256; ++i) {
            const double* curves[3] = {red, green, blue};
            for (int c = 0; c < 3; ++c) {
                // Multiplying by 257 spreads 0 to 255 exactly over the 16-bit range: 255 * 257 =
                // 65535. Each table position is thus evaluated at its own place on the curve.
                const int lcms = cmsEvalToneCurve16(vcgt[c], quint16(i * 257));
                QVERIFY2(qAbs(curves[c][i] - (lcms >> 8)) <= 1, qPrintable(QStringLiteral("%1 %2").arg(c).arg(i)));
                // 257 is one 8-bit step in 16 bits, so the display's table may differ from the
                // profile by rounding but not by more.
                QVERIFY(qAbs(int(crtc[c * 256 + i]) - lcms) <= 257);
                // Remembers whether a curve leaves the straight line by more than one step.
                // Without this, a build that produced no correction at all would pass the
                // comparisons above.
                notLinear = notLinear || qAbs(lcms - i * 257) > 257;
            }
        }
        QVERIFY(notLinear);
        cmsCloseProfile(profile);

        // The results of the measured white and black.
        QCOMPARE(step.model->achievedLuminanceText(), QStringLiteral("%1 cd/m").arg(std::lround(white[1])) + squared);
        // Set 0 and set 1 come from the chart here, so this shows that the generated patches
        // contain full red and full blue.
        QVERIFY(!step.model->redPrimaryText().isEmpty());
        QVERIFY(!step.model->bluePrimaryText().isEmpty());

        // Before and after on the display.
        QVERIFY(step.model->previousProfileExists());
        // Loads the curves of the earlier profile again, so they must match the table it was made
        // with exactly.
        QVERIFY(step.model->activateBeforeProfile());
        QCOMPARE(DisplayProfileUtil::currentLuts(0), LutFixtures::curves(5));
        // Taken while the "before" profile is active and judged after the switch back, when its
        // temporary installation should be gone.
        const QString shownBefore = ProfilesDirectory::getInstance()->defaultDisplayProfilePath(0);
        QVERIFY(step.model->activateNewProfile());
        // The comparison is with the table read right after installation, so going back and forth
        // must lose nothing.
        QCOMPARE(DisplayProfileUtil::currentLuts(0), crtc);
        // The "before" copy leaves no installed profile behind.
        QCOMPARE(QFileInfo(ProfilesDirectory::getInstance()->defaultDisplayProfilePath(0)).fileName(), fileName);
        // Two outcomes are accepted: the display pointed at the cached copy itself, or at an
        // installed copy that has since been removed.
        QVERIFY2(shownBefore == QuartzelSDKWrapper::beforeProfileCachePath() || !QFile::exists(shownBefore),
                 qPrintable(shownBefore));
        const QString log = PalimorTest::displayLogText().mid(logStart);
        QVERIFY2(!log.contains(QStringLiteral("ERROR")), qPrintable(log));

        // Compared on the page, the profile's own measurements go to the
        // gamut view; the run's options stay as they are.
        step.options.setWhitePointType(DisplayProfileOptionsInfo::Native);
        DisplayIccProfileView page(step.model.get(), nullptr);
        ModalAnswer answers;
        // Adding the installed file to the page must raise no dialog. The white point type was set
        // to Native just before, so it would change if the options stored in the profile were
        // loaded over those of the run.
        QVERIFY(page.addLoadedProfile(installed, false));
        QVERIFY(answers.seen.isEmpty());
        QCOMPARE(page.gamutDescriptions().size(), 1);
        QCOMPARE(step.options.whitePointType(), int(DisplayProfileOptionsInfo::Native));
    }
};

// Provides the program's entry point for this class. The class with Q_OBJECT is declared in this
// source file, so the generated moc code is included right after it.
PALIMOR_TEST_MAIN(tst_DisplayIccProfileModel)
#include "tst_DisplayIccProfileModel.moc"
