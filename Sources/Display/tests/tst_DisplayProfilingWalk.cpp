// Display profiling from the landing page to an installed profile: the main
// window built as the program builds it, driven by object names, with a
// simulated colorimeter on the test X server's screen, the real engine and
// the real profile thread. LittleCMS reads the installed profile back. Also
// with pre-calibration (a simulated user at the display's controls), for a
// projector, for a DDC/CI monitor adjusted by the automatic control, with
// flare and room light, with spot colours, and a saved workflow reopened;
// display QA to its saved report and trend, and the uniformity workflow to
// its results.

#include "Ciecam02Reference.h"
#include "DisplayFixtures.h"
#include "FullScreenFixtures.h"
#include "FullScreenRunFixtures.h"
#include "StepArea.h"
#include "StringsFactory.h"
#include "WalkWindow.h"

#include "AppLayout.h"
#include "CalibrationMatrix.h"
#include "DeviceSettingsFile.h"
#include "GamutWindow.h"
#include "ArdleStyleSliderWidget.h"
#include "ColorDragData.h"
#include "Customization.h"
#include "CxfWrapper.h"
#include "DeviceDisplayMeasurementBase.h"
#include "DeviceProfileRecordManager.h"
#include "DeviceStatusControlBase.h"
#include "DataAnalysisView.h"
#include "DisplayAmbientPageView.h"
#include "DisplayProfile.h"
#include "DisplayController.h"
#include "DisplayControllers.h"
#include "DisplayFlarePageView.h"
#include "DisplayDDCPageModel.h"
#include "DisplayIccProfileModel.h"
#include "DisplayIccProfileView.h"
#include "DisplayInstructionPageView.h"
#include "DisplayMeasurementModel.h"
#include "DisplayMeasurementView.h"
#include "ColorChart.h"
#include "ColorSample.h"
#include "DisplayPatchColor.h"
#include "DisplayQAMeasurementModel.h"
#include "DisplayQAMeasurementView.h"
#include "DisplayQAReferenceModel.h"
#include "DisplayQAReferenceView.h"
#include "DisplayQATrendsView.h"
#include "DisplayMeasurePreCalBrightnessView.h"
#include "DisplayMeasureTestPatchesModel.h"
#include "DisplayMeasureTestPatchesView.h"
#include "DisplayPatchSetView.h"
#include "DisplayPatchTiming.h"
#include "DisplayOptionTables.h"
#include "DisplayProfileOptionsForm.h"
#include "DisplayProfileOptionsView.h"
#include "DisplayProfileSettingsView.h"
#include "DisplayProfileUtil.h"
#include "DisplayProjectorAngleFinderPageModel.h"
#include "DisplayUniformityMeasurementView.h"
#include "DisplayUniformityPageView.h"
#include "DisplayUniformityResultsView.h"
#include "DisplayUniformitySelectView.h"
#include "DisplaySelector.h"
#include "DisplayWhitePointView.h"
#include "DropAreaWidget.h"
#include "DropEvents.h"
#include "EditionFacts.h"
#include "FileUtilities.h"
#include "FullScreenStackedWidget.h"
#include "KeldorDisplayController.h"
#include "LandingPage.h"
#include "LibraryCallbacks.h"
#include "Lumo3DisplayInstructionAmbientView.h"
#include "Lumo3DisplayProjectorAngleFinderPageView.h"
#include "MainFrame.h"
#include "ModalAnswer.h"
#include "ModelFactory.h"
#include "MultipleDisplaySelectorWidget.h"
#include "LabColorValue.h"
#include "MeasuredColorValue.h"
#include "PalimorSettings.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "ProfilesDirectory.h"
#include "ProfileStepTestSetup.h"
#include "QuitDisplayHandler.h"
#include "SimulatedDisplayUser.h"
#include "SpotColorPatchSetModel.h"
#include "StartUp.h"
#include "TestChartWrapper.h"
#include "TrendingCurvePlot.h"
#include "WidgetInput.h"
#include "WorkflowButton.h"
#include "WorkflowMenu.h"
#include "WorkflowModel.h"
#include "WorkflowSelector.h"
#include "WorkflowView.h"
#include "WorkflowSettings.h"
#include "WorkspaceUtilities.h"
#include "XvfbEdid.h"

#include <lcms2.h>
#include <qwt_plot_curve.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QJsonArray>
#include <QWheelEvent>
#include <QWindow>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <cmath>
#include <cwchar>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <thread>

using namespace FullScreenTest;

namespace DisplayWalkChecks {

struct ProfileCloser
{
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct Accuracy
{
    double mean = 0.0;
    double p95 = 0.0;
    double max = 0.0;
};

// The walk's targets for a matrix profile.
constexpr Accuracy MatrixAccuracy{0.8, 1.5, 4.0};

// Seeded random colours, the greys and the primaries and secondaries.
inline QList<QColor> accuracyColours()
{
    QList<QColor> colours;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 1000; ++i) {
        const int r = byte(random);
        const int g = byte(random);
        const int b = byte(random);
        colours << QColor(r, g, b);
    }
    for (int i = 0; i < 16; ++i)
        colours << QColor(i * 17, i * 17, i * 17);
    colours << QColor(255, 0, 0) << QColor(0, 255, 0) << QColor(0, 0, 255) << QColor(0, 255, 255)
            << QColor(255, 0, 255) << QColor(255, 255, 0);
    return colours;
}

// An absolute XYZ as the profile's PCS sees it: divided by its 'lumi' Y,
// adapted with its 'chad', to L*a*b* D50. False without the two tags.
inline bool pcsLab(cmsHPROFILE profile, double X, double Y, double Z, cmsCIELab& lab)
{
    auto* lumi = static_cast<cmsCIEXYZ*>(cmsReadTag(profile, cmsSigLuminanceTag));
    auto* chad = static_cast<const double*>(cmsReadTag(profile, cmsSigChromaticAdaptationTag));
    if (!lumi || !chad || lumi->Y <= 0.0)
        return false;
    const double xyz[3] = {X / lumi->Y, Y / lumi->Y, Z / lumi->Y};
    cmsCIEXYZ adapted;
    adapted.X = chad[0] * xyz[0] + chad[1] * xyz[1] + chad[2] * xyz[2];
    adapted.Y = chad[3] * xyz[0] + chad[4] * xyz[1] + chad[5] * xyz[2];
    adapted.Z = chad[6] * xyz[0] + chad[7] * xyz[1] + chad[8] * xyz[2];
    cmsXYZ2Lab(cmsD50_XYZ(), &lab, &adapted);
    return true;
}

// What the viewer sees of a colour the display emits (absolute XYZ): the
// room's flare added and, in a lit room with the ambient adaptation chosen,
// the colour that looks the same under the reference viewing of a display.
// The room: adapting luminance E / 5 pi, surround from the room's luminance
// E / pi against the white (CIE: average from a fifth of it, dark without
// light). The reference: dim surround, adapting luminance a fifth of the
// white. Both with background 20 and complete adaptation to the seen white.
class Viewing
{
public:
    Viewing() = default;
    Viewing(const Ciecam02Reference::Vec3& flare, const Ciecam02Reference::Vec3& seenWhite, double lux)
        : m_flare(flare)
        , m_scale(100.0 / seenWhite[1])
    {
        if (lux < 0.0)
            return;
        Ciecam02Reference::Conditions room;
        room.white = {seenWhite[0] * m_scale, 100.0, seenWhite[2] * m_scale};
        Ciecam02Reference::Conditions reference = room;
        room.adaptingLuminance = lux / (5.0 * M_PI);
        const double surroundRatio = lux / M_PI / seenWhite[1];
        room.surround = surroundRatio >= 0.2  ? Ciecam02Reference::Surround::Average
                        : surroundRatio > 0.0 ? Ciecam02Reference::Surround::Dim
                                              : Ciecam02Reference::Surround::Dark;
        reference.adaptingLuminance = 0.2 * seenWhite[1];
        reference.surround = Ciecam02Reference::Surround::Dim;
        m_room.emplace(room);
        m_reference.emplace(reference);
    }

    Ciecam02Reference::Vec3 seen(const Ciecam02Reference::Vec3& emitted) const
    {
        const Ciecam02Reference::Vec3 lit{emitted[0] + m_flare[0], emitted[1] + m_flare[1], emitted[2] + m_flare[2]};
        if (!m_room)
            return lit;
        const Ciecam02Reference::Vec3 matched =
            m_reference->reverse(m_room->forward({lit[0] * m_scale, lit[1] * m_scale, lit[2] * m_scale}));
        return {matched[0] / m_scale, matched[1] / m_scale, matched[2] / m_scale};
    }

private:
    Ciecam02Reference::Vec3 m_flare{{0.0, 0.0, 0.0}};
    double m_scale = 1.0;
    std::optional<Ciecam02Reference::Model> m_room;
    std::optional<Ciecam02Reference::Model> m_reference;
};

// CIEDE2000 between the profile's relative-colorimetric prediction and what
// the viewer sees of what the virtual display really emits under the loaded
// video LUT, scaled by the profile's luminance and adapted with its 'chad';
// over the accuracy colours or the given ones.
inline bool accuracyAgainstTruth(cmsHPROFILE profile, const quvsim::VirtualDisplay& display, Accuracy& result,
                                 const Viewing& viewing = Viewing(), const QList<QColor>& colours = accuracyColours())
{
    cmsCIELab white;
    if (!pcsLab(profile, 1.0, 1.0, 1.0, white))
        return false;
    Profile lab(cmsCreateLab4Profile(nullptr));
    cmsHTRANSFORM transform = cmsCreateTransform(profile, TYPE_RGB_8, lab.get(), TYPE_Lab_DBL,
                                                 INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    if (!transform)
        return false;
    std::vector<double> errors;
    for (const QColor& colour : colours) {
        const quint8 rgb[3] = {quint8(colour.red()), quint8(colour.green()), quint8(colour.blue())};
        cmsCIELab predicted;
        cmsDoTransform(transform, rgb, &predicted, 1);
        const quvsim::Tristimulus emitted = display.emittedXyz(colour);
        const Ciecam02Reference::Vec3 seen = viewing.seen({emitted.X, emitted.Y, emitted.Z});
        cmsCIELab truth;
        pcsLab(profile, seen[0], seen[1], seen[2], truth);
        errors.push_back(cmsCIE2000DeltaE(&truth, &predicted, 1.0, 1.0, 1.0));
    }
    cmsDeleteTransform(transform);
    std::sort(errors.begin(), errors.end());
    double sum = 0.0;
    for (double error : errors)
        sum += error;
    result.mean = sum / double(errors.size());
    result.p95 = errors[std::size_t(0.95 * double(errors.size() - 1))];
    result.max = errors.back();
    return true;
}

// The largest CIEDE2000 between two profiles' relative-colorimetric
// predictions of the accuracy colours; negative when either cannot transform.
inline double largestPredictionDifference(cmsHPROFILE first, cmsHPROFILE second)
{
    Profile lab(cmsCreateLab4Profile(nullptr));
    cmsHTRANSFORM one = cmsCreateTransform(first, TYPE_RGB_8, lab.get(), TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                           cmsFLAGS_NOOPTIMIZE);
    cmsHTRANSFORM other = cmsCreateTransform(second, TYPE_RGB_8, lab.get(), TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                             cmsFLAGS_NOOPTIMIZE);
    double largest = one && other ? 0.0 : -1.0;
    if (largest >= 0.0) {
        for (const QColor& colour : accuracyColours()) {
            const quint8 rgb[3] = {quint8(colour.red()), quint8(colour.green()), quint8(colour.blue())};
            cmsCIELab a;
            cmsCIELab b;
            cmsDoTransform(one, rgb, &a, 1);
            cmsDoTransform(other, rgb, &b, 1);
            largest = std::max(largest, cmsCIE2000DeltaE(&a, &b, 1.0, 1.0, 1.0));
        }
    }
    if (one)
        cmsDeleteTransform(one);
    if (other)
        cmsDeleteTransform(other);
    return largest;
}

// The four numbers of the profile's make-and-model tag (maker, model, serial
// number, date), or nothing when the tag is missing or short.
inline std::optional<std::array<quint32, 4>> makeAndModel(cmsHPROFILE profile)
{
    const auto tag = static_cast<cmsTagSignature>(0x6D6D6F64);
    std::array<quint8, 40> bytes{};
    if (!cmsIsTag(profile, tag) || cmsReadRawTag(profile, tag, bytes.data(), cmsUInt32Number(bytes.size())) < 24)
        return std::nullopt;
    std::array<quint32, 4> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const quint8* at = bytes.data() + 8 + 4 * i;
        values[i] = quint32(at[0]) << 24 | quint32(at[1]) << 16 | quint32(at[2]) << 8 | quint32(at[3]);
    }
    return values;
}

// The profile's prediction of the display's black, absolute (cd/m2 for Y):
// the relative PCS value of device black, undone from 'chad', times 'lumi'.
inline double profileBlackLuminance(cmsHPROFILE profile)
{
    auto* lumi = static_cast<cmsCIEXYZ*>(cmsReadTag(profile, cmsSigLuminanceTag));
    Profile xyz(cmsCreateXYZProfile());
    cmsHTRANSFORM transform = cmsCreateTransform(profile, TYPE_RGB_8, xyz.get(), TYPE_XYZ_DBL,
                                                 INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    if (!lumi || !transform)
        return -1.0;
    const quint8 black[3] = {0, 0, 0};
    cmsCIEXYZ relative;
    cmsDoTransform(transform, black, &relative, 1);
    cmsDeleteTransform(transform);
    return relative.Y * lumi->Y;
}

// The value of a key of the profile's 'meta' dictionary, or an empty text.
inline QString metaValue(cmsHPROFILE profile, const wchar_t* key)
{
    auto dictionary = static_cast<cmsHANDLE>(cmsReadTag(profile, cmsSigMetaTag));
    if (!dictionary)
        return QString();
    for (const cmsDICTentry* entry = cmsDictGetEntryList(dictionary); entry; entry = cmsDictNextEntry(entry)) {
        if (entry->Name && entry->Value && std::wcscmp(entry->Name, key) == 0)
            return QString::fromWCharArray(entry->Value);
    }
    return QString();
}

// The CIE 1976 u'v' distance of two tristimulus values.
inline double uvDistance(double X1, double Y1, double Z1, double X2, double Y2, double Z2)
{
    const double d1 = X1 + 15.0 * Y1 + 3.0 * Z1;
    const double d2 = X2 + 15.0 * Y2 + 3.0 * Z2;
    return std::hypot(4.0 * X1 / d1 - 4.0 * X2 / d2, 9.0 * Y1 / d1 - 9.0 * Y2 / d2);
}

// The u'v' distance of a tristimulus value from D65.
inline double d65Distance(double X, double Y, double Z)
{
    const cmsCIExyY d65{0.3127, 0.3290, 1.0};
    cmsCIEXYZ target;
    cmsxyY2XYZ(&target, &d65);
    return uvDistance(X, Y, Z, target.X, target.Y, target.Z);
}

// Tone and grey balance of the calibrated display over the greys of the
// quality check: the worst distance of the relative luminance from d^gamma,
// the worst grey u'v' distance from white (d >= 0.2) and the median
// effective gamma.
struct Tone
{
    double worstTone = 0.0;
    double worstGrey = 0.0;
    double gamma = 0.0;
};

inline Tone toneOf(const quvsim::VirtualDisplay& display, double gamma)
{
    const quvsim::Tristimulus white = display.emittedXyz(QColor(255, 255, 255));
    const double blackY = display.emittedXyz(QColor(0, 0, 0)).Y;
    Tone tone;
    std::vector<double> gammas;
    for (int level : {17, 34, 47, 67, 87, 107, 128, 146, 166, 186, 206, 221, 238, 247}) {
        const double d = level / 255.0;
        const quvsim::Tristimulus grey = display.emittedXyz(QColor(level, level, level));
        const double relative = (grey.Y - blackY) / (white.Y - blackY);
        tone.worstTone = std::max(tone.worstTone, std::fabs(relative - std::pow(d, gamma)));
        if (d > 0.05 && d < 0.95)
            gammas.push_back(std::log(relative) / std::log(d));
        if (d >= 0.2)
            tone.worstGrey = std::max(tone.worstGrey, uvDistance(grey.X, grey.Y, grey.Z, white.X, white.Y, white.Z));
    }
    std::sort(gammas.begin(), gammas.end());
    tone.gamma = gammas[gammas.size() / 2];
    return tone;
}

}

namespace {

// The display workflow from the landing page and from All Workflows.
void addDisplayWorkflowRows()
{
    QTest::addColumn<eWorkflowType>("type");
    QTest::newRow("landing page") << eWorkflowType::DisplayProfileEasy;
    QTest::newRow("all workflows") << eWorkflowType::DisplayProfile;
}

// The choices the settings page keeps for the next workflow (white point,
// tone curve, luminance), put back at the end of a case that changes them:
// the later cases start from the defaults.
class KeptChoices
{
public:
    KeptChoices()
        : m_native(EditionFacts::instance()->organizationName(), EditionFacts::instance()->applicationName())
    {
        for (const QString& key : keys())
            m_values.insert(key, m_native.value(key));
        WorkflowSettings* settings = WorkflowSettings::instance();
        m_luminance = {settings->lastLuminanceValue(), settings->lastLuminanceTypeSelected(),
                       settings->lastLuminanceSourceSelected()};
    }
    ~KeptChoices()
    {
        for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
            if (it.value().isValid())
                m_native.setValue(it.key(), it.value());
            else
                m_native.remove(it.key());
        }
        WorkflowSettings* settings = WorkflowSettings::instance();
        settings->setLastLuminanceValue(m_luminance[0]);
        settings->setLastLuminanceTypeSelected(m_luminance[1]);
        settings->setLastLuminanceSourceSelected(m_luminance[2]);
    }

private:
    static QStringList keys()
    {
        return {QStringLiteral("White Point Index"), QStringLiteral("DisplayGammaType"),
                QStringLiteral("DisplayGammaValue")};
    }

    QSettings m_native;
    QMap<QString, QVariant> m_values;
    std::array<int, 3> m_luminance{};
};

}

class tst_DisplayProfilingWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void landingPageToInstalledProfile_data();
    void landingPageToInstalledProfile();
    void instrumentUnpluggedMidRun();
    void cancelDuringThePatches_data();
    void cancelDuringThePatches();
    void pageClosedBeforeThePatches_data();
    void pageClosedBeforeThePatches();
    void ambientPageLeftWithPrevious();
    void settingsPagesSaveInANewWorkflow();
    void secondRunInTheSameWindow();
    void secondRunKeepsTheChoices();
    void diffuserPageLeftWithEscape();
    void diffuserPageLeftWithEscapeOnTheWindowBelow();
    void saveProfileWithoutMeasurements();
    void saveProfileAfterCancelledRun_data();
    void saveProfileAfterCancelledRun();
    void measurementsAndWorkflowSaved_data();
    void measurementsAndWorkflowSaved();
    void preCalibrationToInstalledProfile();
    void projectorToInstalledProfile();
    void ddcMonitorToInstalledProfile();
    void editionMonitorToInstalledProfile_data();
    void editionMonitorToInstalledProfile();
    void editionMonitorWorkflowKeepsTheTargets_data();
    void editionMonitorWorkflowKeepsTheTargets();
    void luminanceAboveTheDisplaysMaximum();
    void flareAndAmbientLight();
    void ambientLightWithoutFlare();
    void spotColours();
    void uniformityUnpluggedMidGrid();
    void uniformityToResults_data();
    void uniformityToResults();
    void leavingUnsavedMeasurementsAsks();
    // Last: its choices (native white and luminance, version 2) stay for the
    // next workflow of the session, as a user's do.
    void nativeWhiteToVersion2Profile();

private:
    // How the display is brought to the target before the test patches.
    // Hardware: the edition's monitor, whose calibration the step forces on.
    enum class Adjustment { None, PreCalibration, DisplayControl, Hardware };
    void saveScreenshot(const QString& name);
    // From the landing page (the basic display workflow) or the selector (any
    // other type) to the measurement step with the adjustment chosen there;
    // onSettings runs on each setting step before Next.
    void openMeasurementStep(WalkWindow& walk, eWorkflowType type = eWorkflowType::DisplayProfileEasy,
                             const std::function<void(eWorkflowStep)>& onSettings = {},
                             Adjustment adjustment = Adjustment::None);
    // The ICC step: Create with the default name (the display's and the
    // date, unless the patches changed after the display was chosen); the
    // installed profile's path.
    QString createProfile(WalkWindow& walk, bool namedAfterTheDisplay = true);
    // A measurement run that completes the step, then createProfile; empty on failure.
    QString measureAndInstall(WalkWindow& walk, bool namedAfterTheDisplay = true);
    // Start Measurement, then the pages as the user passes them (the guided
    // pages once m_user has reached their targets); duringPatches runs while
    // the test patches show. False when the run did not end in time.
    bool measure(WalkWindow& walk, QSignalSpy& done, const std::function<void()>& duringPatches = {},
                 QPushButton* startButton = nullptr);
    // The edition's monitor (a simulated TG1640-4K) behind the screen's output
    // and on its USB cable, as at the program's start; null on failure.
    quvsim::EditionMonitor* plugEditionMonitor(PalimorTest::XvfbEdid& edid);
    // The measurement step on the edition's monitor, with the colorimeter
    // correction of its panel chosen on the settings step.
    void openEditionMeasurementStep(WalkWindow& walk);
    // The advanced workflow's measurement step, the room's light asked for.
    void openMeasurementStepWithAmbientLight(WalkWindow& walk);
    // The professional workflow with flare correction and the room's light both on, or both off.
    void openMeasurementStepWithRoomLight(WalkWindow& walk, bool roomLight);
    // A run cancelled on its fourth patch; false when it was not, or did not end.
    bool measureAndCancel(WalkWindow& walk, QSignalSpy& done);
    // A successful hardware calibration reported once, committed by the scaler.
    void checkHardwareCalibrated(WalkWindow& walk, QSignalSpy& calibrated, quvsim::EditionMonitor* scaler,
                                 const QVector<double>& matrixBefore);
    // The display is back on the profile and video LUT it had before the run.
    void checkDisplayRestored();
    void checkNoLinearProfileLeft();
    // The measurement step's chart paints the white patch's reading white.
    void checkWhiteSwatch(WalkWindow& walk);
    // The colour each swatch of the measurement step's chart paints at its
    // centre, in the chart's order.
    static QList<QColor> chartColours(WalkWindow& walk);
    // The installed profile: file, X property, video LUT, tags, device record,
    // accuracy of the colours against the display's truth as the viewer sees
    // it within the limits, 'lumi' = the white measured last, no error logged
    // or shown.
    void checkInstalledProfile(WalkWindow& walk, const QString& installed, bool projector = false,
                               const DisplayWalkChecks::Accuracy& limits = DisplayWalkChecks::MatrixAccuracy,
                               const DisplayWalkChecks::Viewing& viewing = DisplayWalkChecks::Viewing(),
                               const QList<QColor>& colours = DisplayWalkChecks::accuracyColours());
    // The calibrated display: D65 white at that luminance with a 2.2 tone.
    void checkCalibratedToDefaults(WalkWindow& walk, double luminance = 120.0);
    // Display QA of the installed profile with an in-gamut reference.
    void checkGamutView(WalkWindow& walk);
    void checkQAAfterProfiling(WalkWindow& walk, const QString& installed);
    void checkReportAndTrend(WalkWindow& walk, double averageDeltaE);
    static QStringList saveThroughDialog(WalkWindow& walk, QAbstractButton* button, const QString& filter,
                                         const QString& typed);
    // Save Workflow, Load Workflow and Create again, then the program's quit:
    // the rebuilt profile predicts as the first did and stays active.
    void reopenRebuildAndQuit(WalkWindow& walk, const QString& installed);
    // From the workflow menu to the uniformity measurement step with a 3 x 3
    // grid, with the colorimeter or the hand-held.
    // plug false: the instrument is on its cable already.
    void openUniformityStep(WalkWindow& walk, bool handHeld = false, bool plug = true);

    // What a user does with the simulated head, through its operator window
    // (open once the instrument asks for its operator): false while it is not open.
    static QWidget* operatorPanel();
    static bool turnDiffuser(quvsim::Diffuser diffuser);
    static bool placeHead(const QPoint& globalPosition);

    std::unique_ptr<ProfileStepTestSetup> m_setup;
    QTimer m_watchdog;
    std::unique_ptr<QTemporaryDir> m_folders;
    quvsim::VirtualDisplay* m_display = nullptr;
    quvsim::Instrument* m_instrument = nullptr;
    QByteArray m_profileBefore;
    QVector<quint16> m_lutBefore;
    QString m_matrixBefore;
    int m_logStart = 0;
    FullScreenTest::SimulatedDisplayUser* m_user = nullptr;
    // The instruction page offers every display control.
    bool m_turnsControls = false;
    // The white's u'v' distance from D65 when the gains page was left.
    double m_whiteBeforePatches = -1.0;
    // The pages with an instrument step of their own seen by the last run.
    QStringList m_pagesSeen;
    // The diffuser page after the patches is left with Escape, the diffuser
    // left where it is; what its panel said then.
    bool m_escapeDiffuserPage = false;
    // Escape pressed with the keyboard on the main window under the page.
    bool m_escapeOnWindowBelow = false;
    // The ambient page before the patches is left with its Previous.
    bool m_previousOnAmbientPage = false;
    QString m_diffuserPageText;
    bool m_diffuserPageNextEnabled = true;
    bool m_diffuserTextFits = false;
    // The window the user's Esc reached.
    QString m_escapeWentTo;
    // The case put another monitor's EDID on the output: the next window reads the outputs again.
    bool m_outputChanged = false;
    // The correction grid: where the colorimeter was put, the last cell measured, how many were.
    QPoint m_instrumentAt;
    int m_cellMeasured = -1;
    int m_cellsMeasured = 0;
    // Where the head was put for each cell (row, column).
    QMap<QPair<int, int>, QPoint> m_cellCentres;
    // The grid's cell (in its order) first measured with the head left on
    // the cell before; the page's instruction then, and at the next cell.
    int m_cellLeftOff = -1;
    QString m_refusal;
    QString m_instructionAfterRefusal;
};

void tst_DisplayProfilingWalk::initTestCase()
{
    Q_INIT_RESOURCE(palimor);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("Needs the test X server.");
    // A plain display on the output: the cases that need the edition's monitor plug it.
    QVERIFY(PalimorTest::writeDeviceSettings(QJsonObject{{QStringLiteral("monitors"), QJsonArray()}}));
    m_setup = std::make_unique<ProfileStepTestSetup>();
    if (!m_setup->hasOutput())
        QSKIP("The test X server has no output with a video LUT.");
    AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
    StartUp::registerSharedPaths();
    StringsFactory::getInstance()->init(); // as at start-up
    QApplication::setQuitOnLastWindowClosed(false);
    useRealProfileEngine();
    // The display technology list is the one the build installs.
    QVERIFY(!QFile::exists(FileUtilities::instance()->productSupportFolder() + QStringLiteral("displayTechTypes.xml")));
    // The pages wait the least they can between painting and measuring: no case looks at timing.
    DisplayPatchTiming::setScale(0.01);
    // A process that hangs anywhere, teardown included, ends: the event loop
    // may be blocked, so a plain thread watches the clock.
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(PalimorTest::waitMs(400000)));
        std::fputs("The display profiling walk hung; ending the process.\n", stderr);
        std::_Exit(3);
    }).detach();
    // A run that hangs leaves its picture and logs behind, then ends.
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, [this] {
        saveScreenshot(QStringLiteral("timeout"));
        qWarning().noquote() << PalimorTest::displayLogText().right(6000);
        qFatal("The display profiling walk did not finish in time.");
    });
}

void tst_DisplayProfilingWalk::cleanup()
{
    m_watchdog.stop();
    m_instrument = nullptr;
    m_user = nullptr;
    m_turnsControls = false;
    m_whiteBeforePatches = -1.0;
    m_pagesSeen.clear();
    m_escapeDiffuserPage = false;
    m_escapeOnWindowBelow = false;
    m_previousOnAmbientPage = false;
    m_diffuserPageText.clear();
    m_escapeWentTo.clear();
    m_diffuserPageNextEnabled = true;
    m_diffuserTextFits = false;
    // The flare and room-light choices stay on the shared record otherwise.
    DisplayProfileOptionsInfo* options = DisplayProfileOptionsInfo::getInstance();
    options->setFlareCorrection(false);
    options->setAmbientLightSmartControl(false);
    DisplayControllers::clear();
    // The projector's aiming check leaves the colorimeter's projector
    // calibration chosen for the display. (A monitor plugged by the case
    // stands at its place now and keeps its own.)
    if (!m_matrixBefore.isEmpty() && !m_outputChanged)
        DisplaySelector::getInstance()->setCalibrationMatrix(0, m_matrixBefore);
    if (m_outputChanged)
        DisplaySelector::getInstance()->setDisplays({});
    m_outputChanged = false;
    m_instrumentAt = QPoint();
    m_cellMeasured = -1;
    m_cellsMeasured = 0;
    m_cellCentres.clear();
    m_cellLeftOff = -1;
    m_refusal.clear();
    m_instructionAfterRefusal.clear();
    if (QTest::currentTestFailed()) {
        saveScreenshot(QString::fromLatin1(QTest::currentTestFunction()));
        qWarning().noquote() << PalimorTest::displayLogText().right(6000);
    }
    DisplayProfileUtil::setLuts(0, identityLut());
    world().reset();
}

void tst_DisplayProfilingWalk::saveScreenshot(const QString& name)
{
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QString path = QDir::current().filePath(QStringLiteral("%1-%2.png").arg(metaObject()->className(), name));
        screen->grabWindow(0).save(path);
        qWarning().noquote() << "Screenshot:" << path;
    }
}

void tst_DisplayProfilingWalk::init()
{
    m_watchdog.start(PalimorTest::waitMs(100000));
    m_folders = std::make_unique<QTemporaryDir>();
    IccProfileModel::setProfileFolders(m_folders->filePath(QStringLiteral("system/")),
                                       m_folders->filePath(QStringLiteral("user/")));
    // The simulated instruments and monitors answer at once.
    m_display = prepareDisplay(0);
    QVERIFY(DisplayProfileUtil::setLuts(0, identityLut()));
    // The display comes with a profile of its own: the one a failed run restores.
    QString error;
    QVERIFY2(DisplayProfileUtil::installAndActivateProfile(ProfilesDirectory::getInstance()->srgbProfilePath(), 0,
                                                           error),
             qPrintable(error));
    m_profileBefore = m_setup->server().rootProperty("_ICC_PROFILE");
    m_matrixBefore = DisplaySelector::getInstance()->calibrationMatrix(0);
    m_logStart = PalimorTest::displayLogText().size();
    m_lutBefore = DisplayProfileUtil::currentLuts(0);
}

void tst_DisplayProfilingWalk::openMeasurementStep(WalkWindow& walk, eWorkflowType type,
                                                   const std::function<void(eWorkflowStep)>& onSettings,
                                                   Adjustment adjustment)
{
    MainFrame& frame = walk.frame;
    QVERIFY(walk.show());
    if (!m_instrument)
        m_instrument = plugColorimeter();
    QVERIFY(m_instrument);

    // Landing page → the settings step → measurement.
    if (type != eWorkflowType::DisplayProfileEasy) {
        QString chosen;
        QVERIFY2(PalimorTest::chooseWorkflow(&frame, type, -1, chosen), qPrintable(chosen));
        QTRY_COMPARE(WorkflowModel::getWorkflowType(), int(type));
    } else {
        frame.landingPage()->findChild<QAbstractButton*>(QStringLiteral("_displayButton"))->click();
        QCOMPARE(WorkflowModel::getWorkflowType(), int(eWorkflowType::DisplayProfileEasy));
    }
    // The settings page first, then Next up to the measurement step.
    QVERIFY(PalimorTest::stepShown(&frame, frame.displayProfileOptionsView()));
    // The basic workflow has no patch-set step: its start leaves the small set.
    if (type == eWorkflowType::DisplayProfileEasy)
        QCOMPARE(walk.records.options->standardChartType(), 0);
    DisplayMeasurementView* measurement = frame.displayMeasurementView();
    while (frame.stepArea()->currentWidget() != measurement) {
        const eWorkflowStep before = frame.workflowModel()->getWorkflowStep();
        const QWidget* page = frame.stepArea()->currentWidget();
        // The smallest patch set, picked in the patch-set page's list.
        if (page == frame.displayPatchSetView())
            QVERIFY(PalimorTest::chooseTextByKeys(
                page->findChild<QComboBox*>(QStringLiteral("_defaultOptimizationPatchesComboBox")),
                patchSetSizeNames().value(0)));
        if (onSettings)
            onSettings(before);
        frame.findChild<QPushButton*>(QStringLiteral("_nextButton"))->click();
        QTRY_VERIFY(frame.workflowModel()->getWorkflowStep() != before && frame.stepArea()->currentWidget() != page
                    && !frame.stepArea()->isAnimating());
    }
    QVERIFY(PalimorTest::stepShown(&frame, measurement));
    QCOMPARE(walk.records.options->standardChartType(), 0);

    auto* preCalibration = measurement->findChild<QCheckBox*>(QStringLiteral("preCalCheckBox"));
    QVERIFY(preCalibration);
    auto* displayControl = measurement->findChild<QCheckBox*>(QStringLiteral("enableDDCCheckBox"));
    QVERIFY(displayControl);
    if (adjustment == Adjustment::PreCalibration) {
        QVERIFY(preCalibration->isEnabled());
        if (!preCalibration->isChecked())
            preCalibration->click();
        QVERIFY(walk.records.options->performPreCalibration());
    } else if (adjustment == Adjustment::Hardware) {
        QTRY_VERIFY(displayControl->isChecked());
        QVERIFY(!preCalibration->isChecked());
        QVERIFY(walk.records.options->performDDC());
    } else if (adjustment == Adjustment::DisplayControl) {
        QVERIFY(displayControl->isEnabled());
        if (!displayControl->isChecked())
            displayControl->click();
        QVERIFY(!preCalibration->isChecked());
        QVERIFY(walk.records.options->performDDC());
    } else {
        if (preCalibration->isChecked())
            preCalibration->click();
        QVERIFY(!walk.records.options->performPreCalibration());
    }
}

QWidget* tst_DisplayProfilingWalk::operatorPanel()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("quorvaneOperatorPanel") && window->isVisible())
            return window;
    return nullptr;
}

bool tst_DisplayProfilingWalk::turnDiffuser(quvsim::Diffuser diffuser)
{
    QWidget* panel = operatorPanel();
    const QString name = diffuser == quvsim::Diffuser::Ambient     ? QStringLiteral("diffuserAmbient")
                         : diffuser == quvsim::Diffuser::Projector ? QStringLiteral("diffuserProjector")
                                                                   : QStringLiteral("diffuserRear");
    auto* button = panel ? panel->findChild<QAbstractButton*>(name) : nullptr;
    if (!button || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    return true;
}

// A click on the window's map of the screens, at the point that stands for the position.
bool tst_DisplayProfilingWalk::placeHead(const QPoint& globalPosition)
{
    QWidget* panel = operatorPanel();
    QWidget* map = panel ? panel->findChild<QWidget*>(QStringLiteral("screenMap")) : nullptr;
    if (!map)
        return false;
    QRect desktop;
    for (QScreen* screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    if (desktop.isEmpty())
        return false;
    const QPoint offset = globalPosition - desktop.topLeft();
    const QPoint local(qRound(double(offset.x()) * map->width() / desktop.width()),
                       qRound(double(offset.y()) * map->height() / desktop.height()));
    QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier, local);
    return true;
}

bool tst_DisplayProfilingWalk::measure(WalkWindow& walk, QSignalSpy& done, const std::function<void()>& duringPatches,
                                       QPushButton* startButton)
{
    QPushButton* start = startButton ? startButton
                                     : walk.frame.displayMeasurementView()->findChild<QPushButton*>(
                                           QStringLiteral("btnStartMeasurement"));
    if (!start || !waitFor([&] { return start->isEnabled(); }))
        return false;
    start->click();
    // The instruction page, the patches, the diffuser page, the verification.
    bool diffuserTurned = false;
    bool diffuserBack = false;
    QElapsedTimer diffuserShown;
    QElapsedTimer escapePressed;
    QWidget* guidedPageLeft = nullptr;
    // A guided page whose target is reached: Next, once.
    const auto leave = [&](auto* page) {
        if (page != guidedPageLeft && page->indicatorWindow()->nextButton()->isEnabled()) {
            guidedPageLeft = page;
            page->indicatorWindow()->nextButton()->click();
        }
    };
    // A page with an instrument step of its own: the diffuser turned when it
    // first shows, then Next once it is enabled.
    const auto turnThenNext = [&](auto* page, const QString& name, quvsim::Diffuser diffuser) {
        if (!m_pagesSeen.contains(name)) {
            if (turnDiffuser(diffuser))
                m_pagesSeen << name;
        } else {
            leave(page);
        }
        return false;
    };
    const bool finished = waitFor(
        [&] {
            if (!done.isEmpty())
                return true;
            // The room's light with the diffuser over the lens, then the
            // screen's reflection from 30 cm with the diffuser turned away.
            if (auto* ambient = shownPage<DisplayAmbientPageView>()) {
                if (m_previousOnAmbientPage) {
                    if (!m_pagesSeen.contains(QStringLiteral("ambient"))) {
                        m_pagesSeen << QStringLiteral("ambient");
                        ambient->indicatorWindow()->previousButton()->click();
                    }
                    return false;
                }
                return turnThenNext(ambient, QStringLiteral("ambient"), quvsim::Diffuser::Ambient);
            }
            if (auto* flare = shownPage<DisplayFlarePageView>())
                return turnThenNext(flare, QStringLiteral("flare"), quvsim::Diffuser::Rear);
            // The diffuser page is an instruction page too: it comes first.
            if (auto* diffuser = shownPage<Lumo3DisplayInstructionAmbientView>()) {
                if (m_escapeDiffuserPage) {
                    QLabel* text = diffuser->instructionLabel();
                    if (m_diffuserPageText.isEmpty() && text->isVisible()) {
                        m_diffuserPageText = text->text();
                        m_diffuserPageNextEnabled = diffuser->indicatorWindow()->nextButton()->isEnabled();
                        // All of it shows in the panel.
                        m_diffuserTextFits = text->heightForWidth(text->contentsRect().width()) <= text->contentsRect().height()
                            && text->visibleRegion() == QRegion(text->rect());
                        diffuserShown.start();
                    } else if (!m_diffuserPageText.isEmpty() && !escapePressed.isValid() && diffuserShown.elapsed() > 300) {
                        // The user presses Esc without clicking anything first:
                        // the key goes where the keyboard is.
                        QWidget* keyboard = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
                        if (m_escapeOnWindowBelow) {
                            for (QWidget* window : QApplication::topLevelWidgets())
                                if (qobject_cast<MainFrame*>(window))
                                    keyboard = window;
                        }
                        m_escapeWentTo = keyboard ? keyboard->window()->metaObject()->className() : "nowhere";
                        if (keyboard)
                            QTest::keyClick(keyboard, Qt::Key_Escape);
                        escapePressed.start();
                    }
                    // A key that went elsewhere leaves the page up.
                    return escapePressed.isValid() && escapePressed.elapsed() > 3000;
                }
                if (!diffuserTurned)
                    diffuserTurned = turnDiffuser(quvsim::Diffuser::Ambient);
                if (diffuser->indicatorWindow()->nextButton()->isEnabled())
                    diffuser->indicatorWindow()->nextButton()->click();
            } else if (auto* instruction = shownPage<DisplayInstructionPageView>()) {
                // Straight from the room's light: the diffuser back behind the lens, as the page asks.
                if (!diffuserBack && m_pagesSeen.contains(QStringLiteral("ambient"))
                    && !m_pagesSeen.contains(QStringLiteral("flare")))
                    diffuserBack = turnDiffuser(quvsim::Diffuser::Rear);
                if (m_cellsMeasured > 0 && !m_instrumentAt.isNull()
                    && placeHead(QGuiApplication::primaryScreen()->geometry().center()))
                    m_instrumentAt = QPoint();
                if (m_turnsControls)
                    for (QCheckBox* box : {instruction->contrastBox(), instruction->rgbBox(), instruction->brightnessBox()})
                        if (!box->isChecked())
                            box->click();
                if (instruction->indicatorWindow()->nextButton()->isEnabled())
                    instruction->indicatorWindow()->nextButton()->click();
            } else if (auto* whitePoint = shownPage<DisplayWhitePointView>(); whitePoint && m_user) {
                if (m_user->gainsReached() && whitePoint != guidedPageLeft) {
                    m_whiteBeforePatches = deltaUv(m_display->emittedXyz(Qt::white), 0.3127, 0.3290);
                    leave(whitePoint);
                }
            } else if (auto* brightness = shownPage<DisplayMeasurePreCalBrightnessView>(); brightness && m_user) {
                if (m_user->luminanceReached())
                    leave(brightness);
            } else if (auto* grid = shownPage<DisplayUniformityPageView>()) {
                // The grid: the colorimeter on each cell in turn, then Next.
                const Quvx::PatchLocation at = grid->currentCell().value(0).location;
                const bool waiting = !grid->isMeasuring() && grid->indicatorWindow()->nextButton()->isEnabled();
                if (grid->cellIndex() == m_cellLeftOff && m_refusal.isEmpty()) {
                    // The head still on the cell before: Next, then the page's answer.
                    if (waiting && m_cellMeasured != m_cellLeftOff) {
                        m_cellMeasured = m_cellLeftOff;
                        grid->indicatorWindow()->nextButton()->click();
                    } else if (waiting) {
                        m_refusal = grid->instructionLabel()->text();
                        m_cellMeasured = -1;
                    }
                    return false;
                }
                if (waiting && grid->cellIndex() == m_cellLeftOff + 1 && m_instructionAfterRefusal.isEmpty())
                    m_instructionAfterRefusal = grid->instructionLabel()->text();
                // The head stays where it is while a cell's greys are read.
                for (const UniformityCellRect& rect : grid->cellRects()) {
                    if (rect.row != at.row || rect.column != at.column || !waiting)
                        continue;
                    const QPoint centre = grid->mapToGlobal(rect.rect.center());
                    if (centre != m_instrumentAt) {
                        if (placeHead(centre)) {
                            m_instrumentAt = centre;
                            m_cellCentres.insert({rect.row, rect.column}, centre);
                        }
                    } else if (grid->cellIndex() != m_cellMeasured) {
                        m_cellMeasured = grid->cellIndex();
                        ++m_cellsMeasured;
                        grid->indicatorWindow()->nextButton()->click();
                    }
                }
            } else if (duringPatches && shownPage<DisplayMeasureTestPatchesView>()) {
                duringPatches();
            }
            return false;
        },
        60000);
    if (!finished) {
        QWidget* page = walk.frame.fullScreenStack()->currentWidget();
        qWarning().noquote() << "Shown page:" << (page ? page->metaObject()->className() : "none");
    }
    return finished;
}

void tst_DisplayProfilingWalk::openMeasurementStepWithAmbientLight(WalkWindow& walk)
{
    openMeasurementStep(walk, eWorkflowType::DisplayProfile, [&](eWorkflowStep step) {
        if (step != eWorkflowStep::DisplayProfileOptions)
            return;
        QCheckBox* box = walk.frame.displayProfileOptionsView()->form().chkAmbientLightSmartControl;
        if (!box->isChecked())
            box->click();
    });
}

void tst_DisplayProfilingWalk::openMeasurementStepWithRoomLight(WalkWindow& walk, bool roomLight)
{
    openMeasurementStep(walk, eWorkflowType::DisplayProfile, [&](eWorkflowStep step) {
        if (step != eWorkflowStep::DisplayProfileOptions)
            return;
        DisplayProfileOptionsView* page = walk.frame.displayProfileOptionsView();
        for (QCheckBox* box : {page->form().chkFlare, page->form().chkAmbientLightSmartControl})
            if (box->isChecked() != roomLight)
                box->click();
    });
}

bool tst_DisplayProfilingWalk::measureAndCancel(WalkWindow& walk, QSignalSpy& done)
{
    bool cancelled = false;
    const bool ended = measure(walk, done, [&] {
        auto* page = shownPage<DisplayMeasureTestPatchesView>();
        if (!cancelled && page->model()->currentIndex() >= 3 && page->cancelButton()->isVisible()) {
            cancelled = true;
            page->cancelButton()->click();
        }
    });
    return ended && cancelled;
}

void tst_DisplayProfilingWalk::checkDisplayRestored()
{
    QCOMPARE(m_setup->server().rootProperty("_ICC_PROFILE"), m_profileBefore);
    QCOMPARE(DisplayProfileUtil::currentLuts(0), m_lutBefore);
    QVERIFY(QDir(m_folders->filePath(QStringLiteral("user/"))).entryList({QStringLiteral("*.icc")}).isEmpty());
    checkNoLinearProfileLeft();
}

namespace {

// The colour a swatch paints at a point of its square (fractions of its side).
QColor paintedColour(ColorSample& sample, double x, double y)
{
    const int side = 100;
    QImage painted(side, side, QImage::Format_ARGB32);
    painted.fill(Qt::transparent);
    QPainter painter(&painted);
    painter.scale(side / sample.size(), side / sample.size());
    sample.paint(&painter, nullptr, nullptr);
    painter.end();
    return painted.pixelColor(int(side * x), int(side * y));
}

}

QList<QColor> tst_DisplayProfilingWalk::chartColours(WalkWindow& walk)
{
    QList<QColor> colours;
    ColorChart* chart = walk.frame.displayMeasurementView()->chart();
    const QList<QGraphicsItem*> items = chart ? chart->items(Qt::AscendingOrder) : QList<QGraphicsItem*>();
    for (QGraphicsItem* item : items)
        if (auto* sample = dynamic_cast<ColorSample*>(item))
            colours.append(paintedColour(*sample, 0.5, 0.5));
    return colours;
}

void tst_DisplayProfilingWalk::checkWhiteSwatch(WalkWindow& walk)
{
    ColorChart* chart = walk.frame.displayMeasurementView()->chart();
    QVERIFY(chart);
    ColorSample* white = nullptr;
    for (QGraphicsItem* item : chart->items()) {
        auto* sample = dynamic_cast<ColorSample*>(item);
        QColor target;
        if (sample && DisplayPatchColor::rgbTarget(sample->patch(), target) && target == QColor(255, 255, 255)) {
            white = sample;
            break;
        }
    }
    QVERIFY(white);
    // The swatch's lower right half is the reading.
    const QColor reading = paintedColour(*white, 0.8, 0.8);
    const int lowest = std::min({reading.red(), reading.green(), reading.blue()});
    const int highest = std::max({reading.red(), reading.green(), reading.blue()});
    QVERIFY2(lowest >= 245 && highest - lowest <= 6, qPrintable(reading.name()));
}

// Measuring installs the linear profile; no copy of it stays in the user's
// ICC folder, where desktop colour tools would list it.
void tst_DisplayProfilingWalk::checkNoLinearProfileLeft()
{
    const QString linear = QFileInfo(ProfilesDirectory::getInstance()->linearProfilePath()).fileName();
    QVERIFY2(!QFile::exists(QDir::homePath() + QStringLiteral("/.local/share/icc/") + linear),
             qPrintable(QDir(QDir::homePath() + QStringLiteral("/.local/share/icc/")).entryList().join(QLatin1Char(' '))));
}

QString tst_DisplayProfilingWalk::createProfile(WalkWindow& walk, bool namedAfterTheDisplay)
{
    MainFrame& frame = walk.frame;
    // The ICC step: the default name, Create, then the installed profile.
    const eWorkflowStep step = frame.workflowModel()->getWorkflowStep();
    if (step != eWorkflowStep::IccDisplayProfile && step != eWorkflowStep::IccProjectorProfile)
        frame.findChild<QPushButton*>(QStringLiteral("_nextButton"))->click();
    DisplayIccProfileView* profilePage = frame.displayIccProfileView();
    if (!PalimorTest::stepShown(&frame, profilePage))
        return QString();
    DisplayIccProfileModel* model = frame.displayIccProfileModel();
    const QString fileName = model->profileName();
    if (namedAfterTheDisplay
        && !fileName.endsWith(QDate::currentDate().toString(QStringLiteral("_dd-MM-yyyy")) + QStringLiteral(".icc"))) {
        qWarning().noquote() << "Default profile name:" << fileName;
        return QString();
    }
    QSignalSpy created(model, &IccProfileModel::sgProfileCreationFinish);
    auto* create = profilePage->findChild<QPushButton*>(QStringLiteral("createProfileButton"));
    if (!waitFor([&] { return create->isEnabled(); })) {
        qWarning("Create stays disabled.");
        return QString();
    }
    // The step's results as the user reads them: achieved white, luminance,
    // contrast and primaries; empty when they are not all filled.
    const auto results = [profilePage] {
        const auto& form = profilePage->form();
        const QStringList texts{form.lblAchievedWhitePoint->text(), form.lblAchievedWhitexy->text(),
                                form.lblAchievedLuminance->text(), form.lblAchievedContrastRatio->text(),
                                form.lblRedChroma->text(), form.lblGreenChroma->text(), form.lblBlueChroma->text()};
        const bool filled = std::none_of(texts.cbegin(), texts.cend(), [](const QString& text) {
            return text.isEmpty() || text.contains(QStringLiteral("n/a"));
        });
        return filled ? texts.join(QStringLiteral(" | ")) : QString();
    };
    // What the results page showed while the saved message was up.
    QTimer underTheMessage;
    QString shownUnderTheMessage = QStringLiteral("no message");
    QObject::connect(&underTheMessage, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->text().startsWith(QStringLiteral("Profile saved successfully"))) {
            underTheMessage.stop();
            shownUnderTheMessage = profilePage->form().resultsPage->isVisible() ? results() : QStringLiteral("hidden");
        }
    });
    underTheMessage.start(20);
    create->click();
    if (!waitFor([&] { return !created.isEmpty(); }, 60000) || !created.first().at(0).toBool()
        || !waitFor([&] { return frame.workflowView()->iccDisplayProfileButton()->isGreen(); })
        || !walk.records.options->profileInstalled()) {
        qWarning().noquote() << "The profile was not made and installed. Dialogs:"
                             << walk.answer.seen.join(QStringLiteral(" | "));
        return QString();
    }
    if (shownUnderTheMessage.isEmpty() || results().isEmpty()) {
        const auto& form = profilePage->form();
        qWarning().noquote() << "Results not filled:" << form.lblAchievedWhitePoint->text() << form.lblAchievedWhitexy->text()
                             << form.lblAchievedLuminance->text() << form.lblAchievedContrastRatio->text()
                             << form.lblRedChroma->text() << "; under the saved message:" << shownUnderTheMessage;
        return QString();
    }
    const QString installed = walk.records.options->newProfilePath();
    if (!QFileInfo(installed).fileName().startsWith(QFileInfo(fileName).completeBaseName())) {
        qWarning().noquote() << "Installed:" << installed << "Dialogs:" << walk.answer.seen.join(QStringLiteral(" | "));
        return QString();
    }
    return installed;
}

QString tst_DisplayProfilingWalk::measureAndInstall(WalkWindow& walk, bool namedAfterTheDisplay)
{
    QSignalSpy done(walk.frame.fullScreenStack(), SIGNAL(sgMeasurementsDone(bool)));
    if (!measure(walk, done) || !done.first().first().toBool()
        || !waitFor([&] { return walk.frame.workflowView()->displayPatchesMeasurementButton()->isGreen(); })
        || !walk.records.measurements.hasCompleteMeasurements(0) || !walk.records.measurements.hasCompleteMeasurements(1)) {
        qWarning().noquote() << "The measurement step did not complete. Dialogs:" << walk.answer.seen.join(QStringLiteral(" | "));
        return QString();
    }
    return createProfile(walk, namedAfterTheDisplay);
}

// The basic display workflow with the default choices and the small patch set.
void tst_DisplayProfilingWalk::landingPageToInstalledProfile_data()
{
    QTest::addColumn<double>("lutGamma");
    QTest::newRow("defaults") << 1.0;
    // The run starts from the linear profile, whatever table was loaded.
    QTest::newRow("a table loaded before the run") << 1.6;
}

void tst_DisplayProfilingWalk::landingPageToInstalledProfile()
{
    QFETCH(double, lutGamma);
    if (lutGamma != 1.0) {
        QVector<quint16> lut(DisplayProfileUtil::LutSize);
        for (int i = 0; i < lut.size(); ++i)
            lut[i] = quint16(std::lround(65535.0 * std::pow((i % 256) / 255.0, lutGamma)));
        QVERIFY(DisplayProfileUtil::setLuts(0, lut));
    }
    WalkWindow walk;
    openMeasurementStep(walk);
    if (QTest::currentTestFailed())
        return;
    const QString installed = measureAndInstall(walk);
    QVERIFY(!installed.isEmpty());
    checkWhiteSwatch(walk);
    checkInstalledProfile(walk, installed);
    if (!QTest::currentTestFailed())
        checkCalibratedToDefaults(walk);
    if (!QTest::currentTestFailed() && lutGamma == 1.0)
        checkGamutView(walk);
    if (!QTest::currentTestFailed() && lutGamma == 1.0)
        checkQAAfterProfiling(walk, installed);
}

// The profile page's gamut button shows the new profile's solid; the wheel
// over the view zooms it.
void tst_DisplayProfilingWalk::checkGamutView(WalkWindow& walk)
{
    DisplayIccProfileView* page = walk.frame.displayIccProfileView();
    QVERIFY(page->isVisible());
    auto* button = page->findChild<QPushButton*>(QStringLiteral("gamutButton"));
    QVERIFY(button);
    QTRY_VERIFY(button->isVisible() && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    GamutWindow* view = nullptr;
    QTRY_VERIFY((view = page->findChild<GamutWindow*>(QStringLiteral("gamutWidget"))) && view->isVisible());
    QTRY_COMPARE(view->gamutDescriptions.size(), 1);
    // A turn towards the user brings the solid closer.
    const float zoom = view->zoomOffset;
    const QPoint centre = view->rect().center();
    QWheelEvent wheel(QPointF(centre), QPointF(view->mapToGlobal(centre)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    QVERIFY2(view->zoomOffset < zoom, qPrintable(QString::number(double(view->zoomOffset))));
}

// The display QA workflow on the profile just made: the reference is the
// profile's own prediction of in-gamut colours, so the run's average
// CIEDE2000 is the profile's accuracy on the display.
void tst_DisplayProfilingWalk::checkQAAfterProfiling(WalkWindow& walk, const QString& installed)
{
    MainFrame& frame = walk.frame;
    // The diffuser the profiling run turned away goes back behind the lens.
    QVERIFY(turnDiffuser(quvsim::Diffuser::Rear));
    const int boxesBefore = walk.answer.seen.size();
    // An average threshold left from an earlier session.
    PalimorSettings::instance()->setValue(QStringLiteral("DisplayQAAverageDeltaEThreshold"), 2.5);
    QString chosen;
    QVERIFY2(PalimorTest::chooseWorkflow(&frame, eWorkflowType::DisplayQA, -1, chosen), qPrintable(chosen));
    QVERIFY(PalimorTest::stepShown(&frame, frame.displayQAReferenceView()));
    DisplayQAReferenceView* referencePage = frame.displayQAReferenceView();
    DisplayQAReferenceModel* referenceModel = frame.displayQAReferenceModel();
    DisplayQAReferenceInfo* record = referenceModel->record();
    // The display under test: this edition offers buttons only for its own
    // monitor models, so the page chooses the display its window shows on.
    MultipleDisplaySelectorWidget* chooser = referencePage->form().multipleDisplayWidget;
    QCOMPARE(chooser->displayCount(), 0);
    QVERIFY(chooser->findChildren<QAbstractButton*>(walk.records.options->displayName()).isEmpty());
    QTRY_COMPARE(record->displayName, walk.records.options->displayName());
    QCOMPARE(chooser->selectedDisplayName(), record->displayName);
    // The display's active profile is the installed copy of the new profile.
    QCOMPARE(QFileInfo(record->activeProfilePath).fileName(), QFileInfo(installed).fileName());
    QCOMPARE(referencePage->form().displayProfileLabel->text(), QFileInfo(installed).fileName());
    QFile active(record->activeProfilePath);
    QFile made(installed);
    QVERIFY(active.open(QIODevice::ReadOnly) && made.open(QIODevice::ReadOnly));
    QCOMPARE(active.readAll(), made.readAll());
    QVERIFY(record->canQA);

    const DisplayWalkChecks::Profile profile(cmsOpenProfileFromFile(QFile::encodeName(installed).constData(), "r"));
    QVERIFY(profile);
    const DisplayWalkChecks::Profile lab(cmsCreateLab4Profile(nullptr));
    cmsHTRANSFORM toLab = cmsCreateTransform(profile.get(), TYPE_RGB_8, lab.get(), TYPE_Lab_DBL,
                                             INTENT_RELATIVE_COLORIMETRIC, 0);
    QVERIFY(toLab);
    const QList<QColor> colours{{64, 64, 64},   {128, 128, 128}, {192, 192, 192}, {180, 90, 70},
                                {80, 150, 90},  {70, 90, 170},   {200, 180, 80},  {150, 80, 160},
                                {90, 170, 180}, {220, 150, 130}, {120, 110, 60},  {230, 230, 230}};
    Quvx::PatchList_t reference;
    QList<cmsCIELab> expected;
    for (const QColor& colour : colours) {
        const quint8 rgb[3] = {quint8(colour.red()), quint8(colour.green()), quint8(colour.blue())};
        cmsCIELab predicted;
        cmsDoTransform(toLab, rgb, &predicted, 1);
        expected << predicted;
        Quvx::Patch patch = DisplayPatchColor::rgbPatch(colour.red(), colour.green(), colour.blue());
        patch.addMeasuredColor(ILLUMINATION_EMISSIVE, new Quvx::LabColorValue(predicted.L, predicted.a, predicted.b));
        reference << patch;
    }
    cmsDeleteTransform(toLab);
    // The user's measurement file of the profile's prediction, written by the
    // program's own writer.
    const QString predictionFile = m_folders->filePath(QStringLiteral("Profile prediction.mxf"));
    {
        DisplayQAReferenceInfo source;
        DisplayQAReferenceModel writer(&source, nullptr);
        writer.setReferencePatches(QStringLiteral("Profile prediction"), reference);
        QVERIFY(writer.saveReference(predictionFile));
    }
    // Load with the file dialog, declining the copy to the assets; Save the
    // page's reference into the assets; Load the saved file back.
    const int fileStepsFrom = walk.answer.seen.size();
    const auto throughFileDialog = [&](QPushButton* button, const QString& path) {
        const std::function<void(QDialog*)> kept = walk.answer.onDialog;
        walk.answer.onDialog = [path](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                files->selectFile(path);
        };
        const int before = walk.answer.seen.size();
        button->click();
        walk.answer.onDialog = kept;
        return walk.answer.seen.mid(before);
    };
    walk.answer.nextButtons << QMessageBox::No;
    // A measurement file that declares no calibration standard asks for one:
    // the dialog's choice is taken.
    const QString declare = QStringLiteral("ImportDeclareAndConvertDialog");
    QStringList seen = throughFileDialog(frame.importButton(), predictionFile);
    QVERIFY2(seen.size() == 3 && seen.at(0) == QStringLiteral("QFileDialog")
                 && seen.at(1).startsWith(QStringLiteral("Would you like to copy")) && seen.at(2) == declare,
             qPrintable(seen.join(QStringLiteral(" | "))));
    QVERIFY(walk.answer.nextButtons.isEmpty());
    const QString assets = WorkspaceUtilities::displayQAReferenceMeasurementsFolder();
    QVERIFY(!QFile::exists(QDir(assets).filePath(QFileInfo(predictionFile).fileName())));
    QCOMPARE(referencePage->form()._patchSetTypeComboBox->currentText(), QStringLiteral("Custom"));
    QCOMPARE(record->referencePatches.size(), colours.size());

    const QString savedFile = QDir(assets).filePath(QStringLiteral("Saved prediction.mxf"));
    seen = throughFileDialog(frame.saveButton(), savedFile);
    QCOMPARE(seen, QStringList{QStringLiteral("QFileDialog")});
    QVERIFY(QFileInfo(savedFile).size() > 0);
    // Another reference first, so the saved one has something to replace.
    QVERIFY(PalimorTest::chooseTextByKeys(referencePage->form()._patchSetTypeComboBox, QStringLiteral("Standard")));
    QTRY_VERIFY(record->referencePatches.size() != colours.size());
    seen = throughFileDialog(frame.importButton(), savedFile);
    QCOMPARE(seen, (QStringList{QStringLiteral("QFileDialog"), declare}));
    QCOMPARE(referencePage->form()._patchSetTypeComboBox->currentText(), QStringLiteral("Custom"));
    // The measurement step names the reference after the file loaded.
    QCOMPARE(record->referenceName, QFileInfo(savedFile).fileName());
    QCOMPARE(record->referencePatches.size(), colours.size());
    for (int i = 0; i < colours.size(); ++i) {
        Quvx::MeasuredColorValue* loaded = nullptr;
        Quvx::ColorValue* value = nullptr;
        Quvx::LabColorValue* lab = nullptr;
        QVERIFY(record->referencePatches[i].measuredColor(ILLUMINATION_M2, loaded) && loaded);
        QVERIFY(loaded->color().colorValue(kQuvColorSpace_Lab, value) && value->toLab(lab));
        const QVector<double>& got = lab->coordinates();
        const cmsCIELab back{got[0], got[1], got[2]};
        QVERIFY2(cmsCIE2000DeltaE(&back, &expected[i], 1, 1, 1) < 1e-3, qPrintable(QString::number(i)));
    }
    const int fileStepsTo = walk.answer.seen.size();

    // On to the measurement step, then the run as the user passes its pages.
    DisplayQAMeasurementView* step = frame.displayQAMeasurementView();
    frame.findChild<QPushButton*>(QStringLiteral("_nextButton"))->click();
    QVERIFY(PalimorTest::stepShown(&frame, step));
    QSignalSpy handedOver(frame.displayQAMeasurementModel(), &DisplayQAMeasurementModel::sgDisplayQAMeasurements);
    QSignalSpy done(frame.fullScreenStack(), SIGNAL(sgMeasurementsDone(bool)));
    QVERIFY(measure(walk, done, {}, step->findChild<QPushButton*>(QStringLiteral("btnStartMeasurement"))));
    QVERIFY(done.first().first().toBool());
    QCOMPARE(handedOver.count(), 1);
    QTRY_VERIFY(frame.workflowView()->displayPatchesMeasurementButton()->isGreen());

    const DisplayQAReferenceInfo run = handedOver.first().first().value<DisplayQAReferenceInfo>();
    QCOMPARE(run.displayMeasurements.size(), colours.size());
    double sum = 0;
    double worst = 0;
    for (int i = 0; i < colours.size(); ++i) {
        Quvx::MeasuredColorValue* measured = nullptr;
        Quvx::ColorValue* value = nullptr;
        QVERIFY(run.displayMeasurements.at(i).measuredColor(ILLUMINATION_EMISSIVE, measured));
        QVERIFY(measured->color().colorValue(kQuvColorSpace_Lab, value));
        const QVector<double>& got = value->coordinates();
        const cmsCIELab seen{got[0], got[1], got[2]};
        const double difference = cmsCIE2000DeltaE(&seen, &expected[i], 1, 1, 1);
        sum += difference;
        worst = std::max(worst, difference);
    }
    const double average = sum / colours.size();
    QVERIFY2(average <= 1.0, qPrintable(QStringLiteral("average %1, worst %2").arg(average).arg(worst)));
    // Only the colorimeter's resting prompt of the instruction page was shown.
    QStringList boxes = walk.answer.seen.mid(boxesBefore, fileStepsFrom - boxesBefore) + walk.answer.seen.mid(fileStepsTo);
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                               [](const QString& text) { return text.startsWith(QStringLiteral("For best results")); }),
                boxes.end());
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QStringLiteral(" | "))));

    // The run's readings, in no report yet, are asked about before the window
    // closes: No, the default, keeps the window and the readings; Yes closes it.
    const QString unsaved = QStringLiteral("The measurements of this workflow have not been saved.\n"
                                           "Quit anyway? The measurements will be lost.");
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        const int before = walk.answer.seen.size();
        const int defaultsBefore = walk.answer.defaults.size();
        walk.answer.nextButtons = {answer};
        const bool closed = frame.close();
        walk.answer.nextButtons.clear();
        QCOMPARE(walk.answer.seen.mid(before), QStringList{unsaved});
        QCOMPARE(walk.answer.defaults.mid(defaultsBefore), QList<QMessageBox::StandardButton>{QMessageBox::No});
        QCOMPARE(closed, answer == QMessageBox::Yes);
        QCOMPARE(frame.isVisible(), !closed);
        QCOMPARE(frame.displayQAMeasurementModel()->measuredPatches().size(), colours.size());
    }
    QVERIFY(walk.show());

    // The QA report judges the run against the same threshold, typed on the report page.
    QSignalSpy verdict(frame.qaReportView(), &DataAnalysisView::sgSetCriteriaResult);
    frame.findChild<QPushButton*>(QStringLiteral("_nextButton"))->click();
    QVERIFY(PalimorTest::stepShown(&frame, frame.qaReportView()));
    QTRY_VERIFY(!verdict.isEmpty());
    // The threshold boxes show the tolerances the verdict judged by: the
    // stored average, the default maximum.
    const DataAnalysisView* report = frame.qaReportView();
    QCOMPARE(report->ui._aveargeDeltaEThresholdSlider->data(), 2.5f);
    QCOMPARE(report->ui._deltaETolLbl->text(), QStringLiteral("2.5"));
    QCOMPARE(report->ui._maxDeltaEThresholdSlider->data(), 50.0f);
    QCOMPARE(report->ui._avgDeltaEMaxTolLbl->text(), QStringLiteral("50"));
    const int verdicts = verdict.count();
    PalimorTest::typeValue(frame.qaReportView()->ui._aveargeDeltaEThresholdSlider, QStringLiteral("1"));
    QTRY_VERIFY(verdict.count() > verdicts);
    QCOMPARE(frame.qaReportView()->ui._aveargeDeltaEThresholdSlider->data(), 1.0f);
    QVERIFY(verdict.last().first().toBool());
    if (!QTest::currentTestFailed())
        checkReportAndTrend(walk, average);
}

// The file dialog as a user fills it: the filter picked in its list, the
// name typed, Save pressed. The dialogs the button opened.
QStringList tst_DisplayProfilingWalk::saveThroughDialog(WalkWindow& walk, QAbstractButton* button,
                                                       const QString& filter, const QString& typed)
{
    const std::function<void(QDialog*)> kept = walk.answer.onDialog;
    walk.answer.onDialog = [&](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        auto* filters = files ? files->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")) : nullptr;
        auto* name = files ? files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        auto* buttons = files ? files->findChild<QDialogButtonBox*>() : nullptr;
        QAbstractButton* save = nullptr;
        for (QAbstractButton* candidate : buttons ? buttons->buttons() : QList<QAbstractButton*>())
            if (buttons->buttonRole(candidate) == QDialogButtonBox::AcceptRole)
                save = candidate;
        if (!filters || !name || !save || !PalimorTest::chooseTextByKeys(filters, filter))
            return;
        // The proposed name selected and typed over.
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, typed);
        if (QTest::qWaitFor([&] { return save->isEnabled(); }, PalimorTest::waitMs(5000)))
            QTest::mouseClick(save, Qt::LeftButton);
    };
    const int before = walk.answer.seen.size();
    QTest::mouseClick(button, Qt::LeftButton);
    walk.answer.onDialog = kept;
    return walk.answer.seen.mid(before);
}

// The report page's Save Report (HTML, then PDF under the same name typed
// without extension), Add to Trending for this display without an EDID,
// then the trends step with the run's point.
void tst_DisplayProfilingWalk::checkReportAndTrend(WalkWindow& walk, double averageDeltaE)
{
    MainFrame& frame = walk.frame;
    DataAnalysisView* report = frame.qaReportView();
    auto* save = report->findChild<QPushButton*>(QStringLiteral("btnSaveReport"));
    auto* addToTrend = report->findChild<QPushButton*>(QStringLiteral("btnAddToTrending"));
    QVERIFY(save && addToTrend);
    QVERIFY(save->isVisible() && save->isEnabled());
    // The dialog proposes the last folder used, the home folder the first time: only the name is typed.
    const QString base = QDir::home().filePath(QStringLiteral("myreport"));
    QStringList seen = saveThroughDialog(walk, save, QStringLiteral("HTML (*.html)"), QStringLiteral("myreport"));
    QVERIFY2(seen == QStringList{QStringLiteral("QFileDialog")}, qPrintable(seen.join(QStringLiteral(" | "))));
    QFile html(base + QStringLiteral(".html"));
    QVERIFY2(html.open(QIODevice::ReadOnly), qPrintable(QDir::home().entryList(QDir::Files).join(QStringLiteral(", "))));
    const QByteArray htmlBytes = html.readAll();
    html.close();
    const QString htmlText = QString::fromUtf8(htmlBytes);
    QVERIFY(htmlText.contains(QStringLiteral(">Verification Display</th>")));
    QVERIFY2(htmlText.contains(QStringLiteral(">&ensp;Passed.</td>")), qPrintable(htmlText.right(2000)));

    seen = saveThroughDialog(walk, save, QStringLiteral("PDF (*.pdf)"), QStringLiteral("myreport"));
    QVERIFY2(seen == QStringList{QStringLiteral("QFileDialog")}, qPrintable(seen.join(QStringLiteral(" | "))));
    const QString pdf = base + QStringLiteral(".pdf");
    QVERIFY(QFileInfo(pdf).size() > 0);
    QVERIFY(html.open(QIODevice::ReadOnly));
    QCOMPARE(html.readAll(), htmlBytes);
    html.close();
    // The report holds the readings: the window closes without a question.
    const int beforeClose = walk.answer.seen.size();
    QVERIFY(frame.close());
    QCOMPARE(walk.answer.seen.mid(beforeClose), QStringList());
    QVERIFY(walk.show());
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY2(pdftotext.waitForFinished(20000), "pdftotext (poppler-utils) did not run");
    QVERIFY(QString::fromUtf8(pdftotext.readAllStandardOutput()).contains(QStringLiteral("Passed.")));
    QCOMPARE(QDir::home().entryList({QStringLiteral("myrep*")}, QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{QStringLiteral("myreport.html"), QStringLiteral("myreport.pdf")}));

    // No EDID on the output: the trend is kept under the display's name.
    const DisplayQAReferenceInfo* record = frame.displayQAReferenceModel()->record();
    QVERIFY(record->hardwareId.isEmpty());
    const int before = walk.answer.seen.size();
    QTest::mouseClick(addToTrend, Qt::LeftButton);
    QCOMPARE(walk.answer.seen.mid(before),
             QStringList{QStringLiteral("This measurement was successfully added to the trend file.")});

    DisplayQATrendsView* trends = frame.displayQATrendsView();
    frame.findChild<QPushButton*>(QStringLiteral("_nextButton"))->click();
    QVERIFY(PalimorTest::stepShown(&frame, trends));
    auto* names = trends->findChild<QComboBox*>(QStringLiteral("_displayNamesComboBox"));
    QVERIFY(names);
    QCOMPARE(names->currentText(), record->displayName);
    TrendingCurvePlot* plot = trends->plot();
    QTRY_VERIFY(plot->pointCount() > 0);
    // One point a day, the day's last run: today's is this run's average.
    QVERIFY(plot->dateTexts().last().startsWith(QDate::currentDate().toString(QStringLiteral("yyyy MM dd"))));
    const double shown = plot->curve()->sample(plot->pointCount() - 1).y();
    QVERIFY2(qAbs(shown - averageDeltaE) <= 0.006,
             qPrintable(QStringLiteral("trend %1, run %2").arg(shown).arg(averageDeltaE)));
}

void tst_DisplayProfilingWalk::checkInstalledProfile(WalkWindow& walk, const QString& installed, bool projector,
                                                     const DisplayWalkChecks::Accuracy& limits,
                                                     const DisplayWalkChecks::Viewing& viewing,
                                                     const QList<QColor>& colours)
{
    Records& records = walk.records;
    ModalAnswer& answer = walk.answer;
    quvsim::VirtualDisplay* display = m_display;
    const QString fileName = QFileInfo(installed).fileName();
    QVERIFY(QFile::exists(QDir::homePath() + QStringLiteral("/.local/share/icc/") + fileName));
    checkNoLinearProfileLeft();
    QFile file(installed);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(m_setup->server().rootProperty("_ICC_PROFILE"), file.readAll());

    DisplayWalkChecks::Profile opened(cmsOpenProfileFromFile(installed.toLocal8Bit().constData(), "r"));
    cmsHPROFILE profile = opened.get();
    QVERIFY(profile);
    QCOMPARE(cmsGetDeviceClass(profile), cmsSigDisplayClass);
    QCOMPARE(cmsGetColorSpace(profile), cmsSigRgbData);
    QCOMPARE(int(cmsGetEncodedICCversion(profile) >> 24), 4);
    auto* lumi = static_cast<cmsCIEXYZ*>(cmsReadTag(profile, cmsSigLuminanceTag));
    const double measuredWhite = records.options->measuredWhite().Y();
    QVERIFY(lumi);
    const QString whiteText = QStringLiteral("lumi %1, measured %2").arg(lumi->Y).arg(measuredWhite);
    qInfo().noquote() << whiteText;
    QVERIFY2(qAbs(lumi->Y - measuredWhite) <= 0.02 * measuredWhite, qPrintable(whiteText));
    auto* vcgt = static_cast<cmsToneCurve**>(cmsReadTag(profile, cmsSigVcgtTag));
    QVERIFY(vcgt);
    // The display's gamma is the profile's 'vcgt' (one step at 8 bits).
    const QVector<quint16> crtc = DisplayProfileUtil::currentLuts(0);
    QCOMPARE(crtc.size(), 768);
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < 256; ++i)
            QVERIFY2(qAbs(int(crtc[c * 256 + i]) - int(cmsEvalToneCurve16(vcgt[c], quint16(i * 257)))) <= 257,
                     qPrintable(QStringLiteral("channel %1 entry %2").arg(c).arg(i)));
    }
    for (cmsTagSignature tag : {cmsSigProfileDescriptionTag, cmsSigMediaWhitePointTag, cmsSigChromaticAdaptationTag})
        QVERIFY2(cmsIsTag(profile, tag), qPrintable(QString::number(tag, 16)));
    QCOMPARE(DisplayWalkChecks::metaValue(profile, L"CreatorApp"), QStringLiteral("Palimor"));
    QVERIFY(DisplayWalkChecks::makeAndModel(profile));
    QVERIFY(!CxfWrapper::getInstance()->getCxfFromProfile(installed).isEmpty());
    DeviceProfileRecordManager* deviceRecords = DeviceProfileRecordManager::instance();
    QVERIFY(deviceRecords->recordedDisplayNames().contains(records.options->displayName()));
    QVERIFY(deviceRecords->displayProfileFilenames().contains(fileName));

    QCOMPARE(DisplayWalkChecks::metaValue(profile, L"ProjectorProfile"),
             projector ? QStringLiteral("True") : QStringLiteral("False"));
    // The matrix profile predicts what the calibrated display shows.
    DisplayWalkChecks::Accuracy accuracy;
    QVERIFY(DisplayWalkChecks::accuracyAgainstTruth(profile, *display, accuracy, viewing, colours));
    const QString accuracyText =
        QStringLiteral("dE00 mean %1, p95 %2, max %3").arg(accuracy.mean).arg(accuracy.p95).arg(accuracy.max);
    qInfo().noquote() << accuracyText;
    QVERIFY2(accuracy.mean <= limits.mean && accuracy.p95 <= limits.p95 && accuracy.max <= limits.max,
             qPrintable(accuracyText));
    // This case's lines of the display log.
    QStringList errors =
        PalimorTest::displayLogText().mid(m_logStart).split(QLatin1Char('\n')).filter(QStringLiteral(" ERROR "));
    // The settings page logs a white it cannot show as a choice: a projector's native white.
    if (projector && records.options->whitePointType() == DisplayProfileOptionsInfo::Native)
        errors = errors.filter(QRegularExpression(QStringLiteral("^(?!.*Unknown white point type\\.$)")));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    for (int i = 0; i < answer.icons.size(); ++i)
        QVERIFY2(answer.icons.at(i) != QMessageBox::Critical, qPrintable(answer.seen.at(i)));
}

void tst_DisplayProfilingWalk::checkCalibratedToDefaults(WalkWindow& walk, double luminance)
{
    Records& records = walk.records;
    quvsim::VirtualDisplay* display = m_display;
    // The calibrated display: D65 white at the luminance, as measured and as it really is.
    const quvsim::Tristimulus white = display->emittedXyz(QColor(255, 255, 255));
    const double truthShift = DisplayWalkChecks::d65Distance(white.X, white.Y, white.Z);
    const Quvx::XYZColorValue measured = records.options->measuredWhite();
    const double measuredShift = DisplayWalkChecks::d65Distance(measured.X(), measured.Y(), measured.Z());
    const QString whiteText = QStringLiteral("white %1 cd/m2 (measured %2), du'v' %3 (measured %4)")
                                  .arg(white.Y).arg(measured.Y()).arg(truthShift).arg(measuredShift);
    qInfo().noquote() << whiteText;
    QVERIFY2(truthShift <= 0.003 && measuredShift <= 0.003, qPrintable(whiteText));
    QVERIFY2(qAbs(white.Y - luminance) <= 0.02 * luminance && qAbs(measured.Y() - luminance) <= 0.02 * luminance,
             qPrintable(whiteText + QStringLiteral(", target %1").arg(luminance)));

    const DisplayWalkChecks::Tone tone = DisplayWalkChecks::toneOf(*display, 2.2);
    const QString toneText = QStringLiteral("tone deviation %1, grey du'v' %2, gamma %3")
                                 .arg(tone.worstTone).arg(tone.worstGrey).arg(tone.gamma);
    qInfo().noquote() << toneText;
    QVERIFY2(tone.worstTone <= 0.01 && tone.worstGrey <= 0.004 && qAbs(tone.gamma - 2.2) <= 0.03,
             qPrintable(toneText));
}

// The colorimeter unplugged at its 20th reading: the run fails, nothing is
// kept and the display is back on its own profile and video LUT.
void tst_DisplayProfilingWalk::instrumentUnpluggedMidRun()
{
    WalkWindow walk;
    openMeasurementStep(walk);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(addRule(R"({"when": {"device": "Lumo3", "command": "Measure", "nth": 20}, "then": {"unplug": {"pendingResponse": "none"}}})"));
    QSignalSpy done(walk.frame.fullScreenStack(), SIGNAL(sgMeasurementsDone(bool)));
    QVERIFY(measure(walk, done));
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.first().first().toBool(), false);
    QVERIFY(!walk.records.measurements.hasCompleteMeasurements(0));
    QVERIFY(!walk.records.measurements.hasCompleteMeasurements(1));
    QVERIFY(!walk.frame.workflowView()->displayPatchesMeasurementButton()->isGreen());
    QTRY_VERIFY(!walk.frame.fullScreenStack()->isVisible());
    checkDisplayRestored();
}

void tst_DisplayProfilingWalk::cancelDuringThePatches_data()
{
    QTest::addColumn<bool>("firstList");
    QTest::addColumn<bool>("windowClosed");
    QTest::newRow("first list") << true << false;
    QTest::newRow("optimisation list") << false << false;
    QTest::newRow("first list, window closed") << true << true;
    QTest::newRow("optimisation list, window closed") << false << true;
}

// Cancel on the test patches, or their window closed by the window manager
// (Alt+F4): the run ends without a message and its result is ignored; the
// display is back on its own profile and the chart shows the patches it
// showed before the run.
void tst_DisplayProfilingWalk::cancelDuringThePatches()
{
    QFETCH(bool, firstList);
    QFETCH(bool, windowClosed);
    WalkWindow walk;
    openMeasurementStep(walk);
    if (QTest::currentTestFailed())
        return;
    const QList<QColor> chartBefore = chartColours(walk);
    QVERIFY(!chartBefore.isEmpty());
    QSignalSpy done(walk.frame.fullScreenStack(), SIGNAL(sgMeasurementsDone(bool)));
    int boxesBefore = -1;
    QVERIFY(measure(walk, done, [&] {
        auto* page = shownPage<DisplayMeasureTestPatchesView>();
        if (boxesBefore < 0 && page->model()->isFirstList() == firstList && page->model()->currentIndex() >= 5
            && page->cancelButton()->isVisible()) {
            boxesBefore = walk.answer.seen.size();
            // The window manager's close reaches the window as a close request.
            if (windowClosed)
                page->windowHandle()->close();
            else
                page->cancelButton()->click();
        }
    }));
    QVERIFY(boxesBefore >= 0);
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.first().first().toBool(), false);
    QVERIFY(DisplayMeasureTestPatchesView::ignoresMeasurementResult());
    // The result message would come 50 ms later.
    QTest::qWait(300);
    QCOMPARE(walk.answer.seen.mid(boxesBefore), QStringList());
    QVERIFY(!walk.records.measurements.hasCompleteMeasurements(0));
    QVERIFY(!walk.frame.workflowView()->displayPatchesMeasurementButton()->isGreen());
    QCOMPARE(chartColours(walk), chartBefore);
    checkDisplayRestored();
    // The step is ready for the next run.
    QTRY_VERIFY(walk.frame.displayMeasurementView()->findChild<QPushButton*>(QStringLiteral("btnStartMeasurement"))
                    ->isEnabled());
    // No reading was kept: the window closes without a question.
    const int boxesAfter = walk.answer.seen.size();
    walk.answer.nextButtons = {QMessageBox::No};
    const bool closed = walk.frame.close();
    walk.answer.nextButtons.clear();
    QVERIFY2(closed, qPrintable(walk.answer.seen.mid(boxesAfter).join(QLatin1Char('|'))));
}

void tst_DisplayProfilingWalk::pageClosedBeforeThePatches_data()
{
    QTest::addColumn<bool>("roomLight");
    QTest::addColumn<QString>("closed");
    QTest::newRow("instruction page") << false << QStringLiteral("DisplayInstructionPageView");
    QTest::newRow("room light page") << true << QStringLiteral("DisplayAmbientPageView");
    QTest::newRow("reflection page") << true << QStringLiteral("DisplayFlarePageView");
}

// A page of the run before the patches closed by the window manager
// (Alt+F4): the run ends as with the page's Previous, and the display is
// back on its own profile, with no linear profile left in the ICC folder.
void tst_DisplayProfilingWalk::pageClosedBeforeThePatches()
{
    QFETCH(bool, roomLight);
    QFETCH(QString, closed);
    WalkWindow walk;
    openMeasurementStepWithRoomLight(walk, roomLight);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(walk.records.options->ambientLightSmartControl(), roomLight);
    auto* start = walk.frame.displayMeasurementView()->findChild<QPushButton*>(QStringLiteral("btnStartMeasurement"));
    QVERIFY(start && waitFor([&] { return start->isEnabled(); }));
    QSignalSpy done(walk.frame.fullScreenStack(), SIGNAL(sgMeasurementsDone(bool)));
    start->click();
    // The room's light read on the way to the reflection page.
    bool diffuserTurned = false;
    QWidget* page = nullptr;
    QVERIFY(waitFor([&] {
        page = shownPage<BaseDeviceView>();
        if (page && page->inherits(qPrintable(closed)))
            return page->windowHandle() != nullptr;
        if (auto* ambient = shownPage<DisplayAmbientPageView>()) {
            if (!diffuserTurned)
                diffuserTurned = turnDiffuser(quvsim::Diffuser::Ambient);
            else if (ambient->indicatorWindow()->nextButton()->isEnabled())
                ambient->indicatorWindow()->nextButton()->click();
        }
        return false;
    }));
    // The measuring profile is in force while the page is up.
    QVERIFY(m_setup->server().rootProperty("_ICC_PROFILE") != m_profileBefore);
    QTest::qWait(300);
    page->windowHandle()->close();
    QVERIFY2(waitFor([&] { return done.count() == 1; }), qPrintable(QString::number(done.count())));
    QTRY_VERIFY(!fullScreenWindowLeft());
    checkDisplayRestored();
    QVERIFY(!walk.records.measurements.hasCompleteMeasurements(0));
    QTRY_VERIFY(start->isEnabled());
}

// The room's light asked for, the run left with Previous on its first page
// (the ambient reading): the display is back on its own profile and video
// LUT, and a second run started then, cancelled, leaves it there too.
void tst_DisplayProfilingWalk::ambientPageLeftWithPrevious()
{
    WalkWindow walk;
    openMeasurementStepWithAmbientLight(walk);
    if (QTest::currentTestFailed())
        return;
    QSignalSpy done(walk.frame.fullScreenStack(), SIGNAL(sgMeasurementsDone(bool)));
    m_previousOnAmbientPage = true;
    QVERIFY(measure(walk, done));
    QCOMPARE(m_pagesSeen, QStringList{QStringLiteral("ambient")});
    QTRY_VERIFY(!walk.frame.fullScreenStack()->isVisible());
    QTest::qWait(300);
    checkDisplayRestored();
    QTRY_VERIFY(walk.frame.displayMeasurementView()->findChild<QPushButton*>(QStringLiteral("btnStartMeasurement"))
                    ->isEnabled());

    m_previousOnAmbientPage = false;
    m_pagesSeen.clear();
    done.clear();
    QVERIFY(measureAndCancel(walk, done));
    QTRY_VERIFY(!walk.frame.fullScreenStack()->isVisible());
    QTest::qWait(300);
    checkDisplayRestored();
}

// A new display workflow: each settings page offers Save, whose file gets
// its page's ending; the measurement step offers none before measuring.
void tst_DisplayProfilingWalk::settingsPagesSaveInANewWorkflow()
{
    WalkWindow walk;
    walk.answer.onDialog = [](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog))
            files->selectFile(QDir(files->directory()).filePath(QStringLiteral("Walk page save")));
    };
    auto clearFiles = qScopeGuard([] {
        for (const QString& folder : {WorkspaceUtilities::displayProfileOptionsFolder(),
                                      WorkspaceUtilities::displayProfileSettingsFolder(),
                                      WorkspaceUtilities::displayPatchSetsFolder()})
            for (const QString& name : QDir(folder).entryList({QStringLiteral("Walk page save*")}, QDir::Files))
                QFile::remove(QDir(folder).filePath(name));
    });
    QStringList offered;
    openMeasurementStep(walk, eWorkflowType::DisplayProfile, [&](eWorkflowStep step) {
        auto* save = walk.frame.findChild<QPushButton*>(QStringLiteral("_saveButton"));
        if (!save->isEnabled())
            return;
        offered << QString::number(int(step));
        save->click();
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(offered, (QStringList{QString::number(int(eWorkflowStep::DisplayProfileOptions)),
                                   QString::number(int(eWorkflowStep::DisplayProfileSettings)),
                                   QString::number(int(eWorkflowStep::monitorpatchset))}));
    for (const QString& path : {WorkspaceUtilities::displayProfileOptionsFolder() + QStringLiteral("Walk page save.dpxf"),
                                WorkspaceUtilities::displayProfileSettingsFolder() + QStringLiteral("Walk page save.dpsf"),
                                WorkspaceUtilities::displayPatchSetsFolder() + QStringLiteral("Walk page save.dptf")})
        QVERIFY2(QFileInfo::exists(path), qPrintable(path + QLatin1Char(' ') + walk.answer.seen.join(QLatin1Char('|'))));
    QTRY_VERIFY(!walk.frame.findChild<QPushButton*>(QStringLiteral("_saveButton"))->isEnabled());
    walk.answer.onDialog = nullptr;
}

// Display profiling twice in one window, Home between the runs and once more
// from the second run's settings page: the second run is made for the same
// display and reaches its installed profile.
void tst_DisplayProfilingWalk::secondRunInTheSameWindow()
{
    WalkWindow walk;
    MainFrame& frame = walk.frame;
    openMeasurementStep(walk);
    if (QTest::currentTestFailed())
        return;
    const QString display = walk.records.options->displayName();
    QSignalSpy firstDone(frame.fullScreenStack(), SIGNAL(sgMeasurementsDone(bool)));
    QVERIFY(measure(walk, firstDone));
    QVERIFY(firstDone.first().first().toBool());
    QVERIFY(waitFor([&] { return frame.workflowView()->displayPatchesMeasurementButton()->isGreen(); }));
    QVERIFY(walk.records.measurements.hasCompleteMeasurements(0) && walk.records.measurements.hasCompleteMeasurements(1));
    // The step's instrument card shows the mode the instrument is in: the
    // diffuser over the lens as the run's last page had it turned, then the
    // screen once the user turns it back behind the lens.
    QWidget* card = frame.displayMeasurementView()->instrumentPanel()->statusControl();
    const auto cardShows = [card](const char* picture) {
        return card->findChild<QLabel*>(QStringLiteral("lblScanMode"))->pixmap(Qt::ReturnByValue).toImage()
            == DeviceStatusControlBase::devicePicture(QString::fromLatin1(picture)).toImage();
    };
    QVERIFY(card->isVisible());
    QVERIFY(waitFor([&] { return cardShows("DSD-Mode-Ambient"); }, 5000));
    QVERIFY(turnDiffuser(quvsim::Diffuser::Rear));
    QVERIFY(waitFor([&] { return cardShows("DSD-Screen"); }, 5000));
    QVERIFY(!createProfile(walk).isEmpty());
    // The settings page warned once: the display is none of the edition's monitors.
    const QString noDisplays = QStringLiteral("Failed to enumerate the displays correctly. Please re-start the application.");
    QCOMPARE(walk.answer.seen.count(noDisplays), 1);
    m_pagesSeen.clear();
    const auto home = [&](const QString& button) {
        frame.findChild<QPushButton*>(button)->click();
        return waitFor([&] { return frame.mainPages()->currentWidget() == frame.landingPage(); });
    };
    // Home from the profile, display profiling again, Home from its settings
    // page: the next run starts with that page still the current step.
    QVERIFY(home(QStringLiteral("_nextButton")));
    frame.landingPage()->findChild<QAbstractButton*>(QStringLiteral("_displayButton"))->click();
    QVERIFY(PalimorTest::stepShown(&frame, frame.displayProfileOptionsView()));
    QVERIFY(home(QStringLiteral("_backButton")));
    openMeasurementStep(walk);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(walk.records.options->displayName(), display);
    QSignalSpy done(frame.fullScreenStack(), SIGNAL(sgMeasurementsDone(bool)));
    QVERIFY(measure(walk, done));
    QVERIFY(done.first().first().toBool());
    // The first profile keeps its name: the second gets one typed on the profile step.
    frame.findChild<QPushButton*>(QStringLiteral("_nextButton"))->click();
    QVERIFY(PalimorTest::stepShown(&frame, frame.displayIccProfileView()));
    // Untyped, the second run is named after the display and the day, as the first.
    const QString defaultName = frame.displayIccProfileModel()->profileName();
    QCOMPARE(frame.displayIccProfileView()->form().profileNameLineEdit->text(), defaultName);
    QVERIFY2(defaultName.startsWith(display)
                 && defaultName.endsWith(QDate::currentDate().toString(QStringLiteral("_dd-MM-yyyy")) + QStringLiteral(".icc")),
             qPrintable(defaultName));
    PalimorTest::typeValue(frame.displayIccProfileView()->form().profileNameLineEdit, QStringLiteral("Second run"));
    const QString second = createProfile(walk, false);
    QVERIFY(!second.isEmpty());
    QCOMPARE(QFileInfo(second).completeBaseName(), QStringLiteral("Second run"));
    checkInstalledProfile(walk, second);
}

// A luminance and a tone curve chosen for the first run of the workflow from
// All Workflows are still chosen when it starts again in the same window.
// (The basic workflow does not keep its tone curve: it starts from the one
// this workflow keeps.)
void tst_DisplayProfilingWalk::secondRunKeepsTheChoices()
{
    const eWorkflowType type = eWorkflowType::DisplayProfile;
    const KeptChoices kept;
    WalkWindow walk;
    MainFrame& frame = walk.frame;
    const QString luminance160 =
        QStringLiteral("160 cd/m") + QChar(0x00B2) + QStringLiteral(" (ISO 3664 condition P2)");
    // The settings page's luminance and tone curve, and the record's.
    const auto shown = [&] {
        Ui::DisplayProfileOptionsForm& form = frame.displayProfileOptionsView()->form();
        return QStringList{form.luminanceComboBox->currentText(), form.gammaComboBox->currentText(),
                           QString::number(walk.records.options->luminanceValue()),
                           QString::number(walk.records.options->gammaType())};
    };
    QStringList first;
    openMeasurementStep(walk, type, [&](eWorkflowStep step) {
        if (step != eWorkflowStep::DisplayProfileOptions)
            return;
        Ui::DisplayProfileOptionsForm& form = frame.displayProfileOptionsView()->form();
        QVERIFY(PalimorTest::chooseTextByKeys(form.luminanceComboBox, luminance160));
        QVERIFY(PalimorTest::chooseTextByKeys(form.gammaComboBox, QStringLiteral("sRGB")));
        first = shown();
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(first, (QStringList{luminance160, QStringLiteral("sRGB"), QStringLiteral("160"),
                                 QString::number(DisplayProfileOptionsInfo::GammaSRGB)}));
    QVERIFY(!measureAndInstall(walk).isEmpty());
    // Home from the profile step, then the same workflow again.
    frame.findChild<QPushButton*>(QStringLiteral("_nextButton"))->click();
    QTRY_VERIFY(frame.mainPages()->currentWidget() == frame.landingPage());
    m_pagesSeen.clear();
    QStringList second;
    openMeasurementStep(walk, type, [&](eWorkflowStep step) {
        if (step == eWorkflowStep::DisplayProfileOptions)
            second = shown();
    });
    QCOMPARE(second, first);
}

// Readings that no file or profile holds are asked about before they are
// lost: closing the window (while the patches show, and after) and Home
// from the first step; No, the default, keeps the window, the workflow and
// the readings, Yes goes.
void tst_DisplayProfilingWalk::leavingUnsavedMeasurementsAsks()
{
    EditionFacts* edition = EditionFacts::instance();
    QSettings native(edition->organizationName(), edition->applicationName());
    // The drag-intro overlay of a first start would lie over the bar's links.
    native.setValue(QStringLiteral("Show Drag Intro"), false);
    auto restore = qScopeGuard([&native] { native.remove(QStringLiteral("Show Drag Intro")); });
    WalkWindow walk;
    MainFrame& frame = walk.frame;
    openMeasurementStep(walk, eWorkflowType::DisplayProfile);
    if (QTest::currentTestFailed())
        return;
    const auto qaLink = [&frame] { return frame.workflowView()->findChild<QPushButton*>(QStringLiteral("_displayQAButton")); };
    const auto qaCaption = [&frame] { return frame.workflowView()->findChild<QLabel*>(QStringLiteral("_displayQALabel")); };
    QVERIFY(qaCaption()->isVisible());
    // The display's own profile (sRGB) is none that display QA can check.
    QVERIFY(!qaLink()->isEnabled() && !qaCaption()->isEnabled());

    // The act with the next message box answered so; the boxes' texts and
    // default buttons.
    const auto answering = [&walk](QMessageBox::StandardButton button, const std::function<void()>& act) {
        const int before = walk.answer.seen.size();
        walk.answer.nextButtons = {button};
        act();
        walk.answer.nextButtons.clear();
        return qMakePair(walk.answer.seen.mid(before), walk.answer.defaults.mid(before));
    };
    const auto readings = [&frame] { return frame.displayMeasurementModel()->measuredPatches().size(); };
    // The runs' result messages, answered: they come just after a run.
    const auto resultsAnswered = [&walk](int runs) {
        return waitFor([&] {
            return walk.answer.seen.filter(QStringLiteral("Measurement successfully completed.")).size() == runs;
        });
    };
    QSignalSpy done(frame.fullScreenStack(), SIGNAL(sgMeasurementsDone(bool)));
    QPair<QStringList, QList<QMessageBox::StandardButton>> whileMeasuring;
    bool closedWhileMeasuring = true;
    QVERIFY(measure(walk, done, [&] {
        if (closedWhileMeasuring)
            whileMeasuring = answering(QMessageBox::No, [&] { closedWhileMeasuring = frame.close(); });
    }));
    QVERIFY(done.first().first().toBool());
    QVERIFY(!closedWhileMeasuring);
    QCOMPARE(whileMeasuring.first.size(), 1);
    QVERIFY2(whileMeasuring.first.first().startsWith(QStringLiteral("A measurement is running.\nQuit anyway?")),
             qPrintable(whileMeasuring.first.first()));
    QCOMPARE(whileMeasuring.second, QList<QMessageBox::StandardButton>{QMessageBox::No});
    QVERIFY(resultsAnswered(1));
    const int measured = readings();
    QVERIFY(measured > 0);

    // Closing, then Home from the first step, each answered No.
    bool closed = true;
    const auto unsaved = QStringLiteral("The measurements of this workflow have not been saved.\n");
    auto asked = answering(QMessageBox::No, [&] { closed = frame.close(); });
    QVERIFY(!closed && frame.isVisible());
    QCOMPARE(asked.first, QStringList{unsaved + QStringLiteral("Quit anyway? The measurements will be lost.")});
    QCOMPARE(asked.second, QList<QMessageBox::StandardButton>{QMessageBox::No});
    auto* back = frame.findChild<QPushButton*>(QStringLiteral("_backButton"));
    // Previous to the first step, whose note on the measured data the user
    // answers (it comes a moment after the step).
    const auto backToTheFirstStep = [&] {
        const auto notes = [&walk] { return walk.answer.seen.filter(QStringLiteral("You currently have measured data.")).size(); };
        const int notesBefore = notes();
        while (back->text() != QStringLiteral("Home")) {
            back->click();
            QTRY_VERIFY(!frame.stepArea()->isAnimating());
        }
        QTRY_VERIFY(notes() > notesBefore);
    };
    backToTheFirstStep();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(PalimorTest::stepShown(&frame, frame.displayProfileOptionsView()));
    const QString leave = unsaved + QStringLiteral("Leave the workflow anyway? The measurements will be lost.");
    asked = answering(QMessageBox::No, [&] { back->click(); });
    QCOMPARE(asked.first, QStringList{leave});
    QCOMPARE(asked.second, QList<QMessageBox::StandardButton>{QMessageBox::No});
    QCOMPARE(frame.mainPages()->currentWidget(), frame.workflowPage());
    QVERIFY(PalimorTest::stepShown(&frame, frame.displayProfileOptionsView()));
    QCOMPARE(readings(), measured);

    // The kept readings make the profile: the link opens; the profile holds
    // the readings, so Home at the last step asks nothing.
    QVERIFY(PalimorTest::pressStep(&frame, eWorkflowStep::IccDisplayProfile));
    QVERIFY(!createProfile(walk).isEmpty());
    QVERIFY(qaLink()->isEnabled() && qaCaption()->isEnabled());
    auto* next = frame.findChild<QPushButton*>(QStringLiteral("_nextButton"));
    QCOMPARE(next->text(), QStringLiteral("Home"));
    asked = answering(QMessageBox::No, [&] { next->click(); });
    QVERIFY2(asked.first.isEmpty(), qPrintable(asked.first.join(QLatin1Char('|'))));
    QTRY_COMPARE(frame.mainPages()->currentWidget(), frame.landingPage());

    // Measured again and left with Yes: by closing (the window goes), then by
    // Home (the workflow goes); given up, the readings are asked about no more.
    QVERIFY(turnDiffuser(quvsim::Diffuser::Rear));
    m_pagesSeen.clear();
    openMeasurementStep(walk, eWorkflowType::DisplayProfile);
    if (QTest::currentTestFailed())
        return;
    done.clear();
    QVERIFY(measure(walk, done));
    QVERIFY(done.first().first().toBool());
    QVERIFY(resultsAnswered(2));
    asked = answering(QMessageBox::Yes, [&] { closed = frame.close(); });
    QVERIFY(closed && !frame.isVisible());
    QCOMPARE(asked.first, QStringList{unsaved + QStringLiteral("Quit anyway? The measurements will be lost.")});
    QVERIFY(walk.show());
    backToTheFirstStep();
    if (QTest::currentTestFailed())
        return;
    asked = answering(QMessageBox::Yes, [&] { back->click(); });
    QVERIFY2(asked.first == QStringList{leave}, qPrintable(asked.first.join(QLatin1Char('|'))));
    QTRY_COMPARE(frame.mainPages()->currentWidget(), frame.landingPage());
    asked = answering(QMessageBox::No, [&] { closed = frame.close(); });
    QVERIFY(closed);
    QVERIFY2(asked.first.isEmpty(), qPrintable(asked.first.join(QLatin1Char('|'))));
}

// The diffuser page after the patches, left with Escape while the diffuser
// stays behind the lens: its panel says how, the run keeps its patches and,
// once the step is shown anew, Re-Measure starts another run.
void tst_DisplayProfilingWalk::diffuserPageLeftWithEscape()
{
    WalkWindow walk;
    MainFrame& frame = walk.frame;
    openMeasurementStep(walk, eWorkflowType::DisplayProfile);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!walk.records.options->flareCorrection() && !walk.records.options->ambientLightSmartControl());
    m_escapeDiffuserPage = true;
    const double lux = walk.records.options->ambientLux();
    QSignalSpy done(frame.fullScreenStack(), SIGNAL(sgMeasurementsDone(bool)));
    QVERIFY(measure(walk, done));
    QCOMPARE(m_escapeWentTo, QStringLiteral("Lumo3DisplayInstructionAmbientView"));
    QCOMPARE(done.count(), 1);
    QVERIFY(done.first().first().toBool());
    // No room light was asked for, none measured.
    QVERIFY(!m_pagesSeen.contains(QStringLiteral("ambient")));
    QCOMPARE(walk.records.options->ambientLux(), lux);
    // Next waits for the diffuser; the panel names the way on without it.
    QVERIFY(!m_diffuserPageNextEnabled);
    QVERIFY2(m_diffuserPageText.contains(QStringLiteral("Press Esc to finish")), qPrintable(m_diffuserPageText));
    QVERIFY(m_diffuserTextFits);
    QTRY_VERIFY(!frame.fullScreenStack()->isVisible());
    QVERIFY(walk.records.measurements.hasCompleteMeasurements(0));
    QVERIFY(frame.workflowView()->displayPatchesMeasurementButton()->isGreen());
    // Right after the run the step holds its measurements: Start stays off
    // while the instrument comes back.
    QTest::qWait(500);
    auto* start = frame.displayMeasurementView()->findChild<QPushButton*>(QStringLiteral("btnStartMeasurement"));
    QVERIFY(start);
    QVERIFY(!start->isEnabled());
    // Back on the step after another: Re-Measure starts a new run.
    frame.findChild<QPushButton*>(QStringLiteral("_nextButton"))->click();
    QVERIFY(PalimorTest::stepShown(&frame, frame.displayIccProfileView()));
    frame.findChild<QPushButton*>(QStringLiteral("_backButton"))->click();
    QVERIFY(PalimorTest::stepShown(&frame, frame.displayMeasurementView()));
    QTRY_VERIFY(start->isEnabled());
    QCOMPARE(start->text(), QStringLiteral("Re-Measure"));
    QSignalSpy again(frame.fullScreenStack(), SIGNAL(sgMeasurementsDone(bool)));
    bool patchesShown = false;
    QVERIFY(measure(walk, again, [&] {
        auto* page = shownPage<DisplayMeasureTestPatchesView>();
        if (!patchesShown && page->cancelButton()->isVisible()) {
            patchesShown = true;
            page->cancelButton()->click();
        }
    }));
    QVERIFY(patchesShown);
    QCOMPARE(again.count(), 1);
    QCOMPARE(again.first().first().toBool(), false);
}

// A window manager may leave the keyboard with the main window when the
// page opens by itself: Escape there leaves the page all the same.
void tst_DisplayProfilingWalk::diffuserPageLeftWithEscapeOnTheWindowBelow()
{
    WalkWindow walk;
    MainFrame& frame = walk.frame;
    openMeasurementStep(walk, eWorkflowType::DisplayProfile);
    if (QTest::currentTestFailed())
        return;
    m_escapeDiffuserPage = true;
    m_escapeOnWindowBelow = true;
    QSignalSpy done(frame.fullScreenStack(), SIGNAL(sgMeasurementsDone(bool)));
    QVERIFY(measure(walk, done));
    QCOMPARE(m_escapeWentTo, QStringLiteral("MainFrame"));
    QCOMPARE(done.count(), 1);
    QVERIFY(done.first().first().toBool());
    QTRY_VERIFY(!frame.fullScreenStack()->isVisible());
    QVERIFY(walk.records.measurements.hasCompleteMeasurements(0));
}

// Next on the measurement step without a run: the ICC step offers no Save
// Profile it could not carry out.
void tst_DisplayProfilingWalk::saveProfileWithoutMeasurements()
{
    WalkWindow walk;
    MainFrame& frame = walk.frame;
    openMeasurementStep(walk, eWorkflowType::DisplayProfile);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!walk.records.measurements.hasCompleteMeasurements(0));
    frame.findChild<QPushButton*>(QStringLiteral("_nextButton"))->click();
    QVERIFY(PalimorTest::stepShown(&frame, frame.displayIccProfileView()));
    QCoreApplication::processEvents();
    QVERIFY(!frame.displayIccProfileModel()->isAllowedToMakeProfile());
    QPushButton* save = frame.displayIccProfileView()->form().createProfileButton;
    QVERIFY(save->isVisible());
    QVERIFY(!save->isEnabled());
}

// Cancel on the test patches, then Next: the profile step has nothing to
// build from and offers no Save Profile. After a run that had measured
// (Re-Measure cancelled), the readings of that run stay: the step stays done,
// Save and Save Profile are offered, and the profile is made from them.
void tst_DisplayProfilingWalk::saveProfileAfterCancelledRun_data()
{
    QTest::addColumn<eWorkflowType>("type");
    QTest::addColumn<bool>("measuredBefore");
    QTest::newRow("landing page") << eWorkflowType::DisplayProfileEasy << false;
    QTest::newRow("all workflows") << eWorkflowType::DisplayProfile << false;
    QTest::newRow("landing page, re-measured") << eWorkflowType::DisplayProfileEasy << true;
    QTest::newRow("all workflows, re-measured") << eWorkflowType::DisplayProfile << true;
    QTest::newRow("projector, re-measured") << eWorkflowType::ProjectorProfile << true;
}

void tst_DisplayProfilingWalk::saveProfileAfterCancelledRun()
{
    QFETCH(eWorkflowType, type);
    QFETCH(bool, measuredBefore);
    const bool projector = type == eWorkflowType::ProjectorProfile;
    if (projector)
        m_display->setTechnology(QStringLiteral("Projector"));
    WalkWindow walk;
    MainFrame& frame = walk.frame;
    openMeasurementStep(walk, type);
    if (QTest::currentTestFailed())
        return;
    QSignalSpy done(frame.fullScreenStack(), SIGNAL(sgMeasurementsDone(bool)));
    auto* start = frame.displayMeasurementView()->findChild<QPushButton*>(QStringLiteral("btnStartMeasurement"));
    QList<QVector<double>> readingsBefore;
    if (measuredBefore) {
        QVERIFY(measure(walk, done));
        QVERIFY(done.first().first().toBool());
        QTRY_VERIFY(frame.displayMeasurementModel()->hasCompleteMeasurements());
        QTest::qWait(300);
        for (const Quvx::Patch& patch : frame.displayMeasurementModel()->measuredPatches())
            readingsBefore << DisplayTest::emissiveXYZ(patch);
        // The profile step seen with the readings, then back to measure again.
        frame.findChild<QPushButton*>(QStringLiteral("_nextButton"))->click();
        QVERIFY(PalimorTest::stepShown(&frame, frame.displayIccProfileView()));
        QTRY_VERIFY(frame.displayIccProfileView()->form().createProfileButton->isEnabled());
        frame.findChild<QPushButton*>(QStringLiteral("_backButton"))->click();
        QVERIFY(PalimorTest::stepShown(&frame, frame.displayMeasurementView()));
        QCOMPARE(start->text(), QStringLiteral("Re-Measure"));
        done.clear();
        m_pagesSeen.clear();
        if (!projector)
            QVERIFY(turnDiffuser(quvsim::Diffuser::Rear));
    }
    QVERIFY(measureAndCancel(walk, done));
    QCOMPARE(done.first().first().toBool(), false);
    QTest::qWait(300);
    QCOMPARE(walk.records.measurements.hasCompleteMeasurements(0), measuredBefore);
    QCOMPARE(walk.records.measurements.hasCompleteMeasurements(1), measuredBefore);
    QList<QVector<double>> readingsAfter;
    for (const Quvx::Patch& patch : frame.displayMeasurementModel()->measuredPatches())
        readingsAfter << DisplayTest::emissiveXYZ(patch);
    if (measuredBefore)
        QCOMPARE(readingsAfter, readingsBefore);
    QCOMPARE(frame.workflowView()->displayPatchesMeasurementButton()->isGreen(), measuredBefore);
    QCOMPARE(frame.findChild<QPushButton*>(QStringLiteral("_saveButton"))->isEnabled(), measuredBefore);
    QCOMPARE(start->text(), measuredBefore ? QStringLiteral("Re-Measure") : QStringLiteral("Start Measurement"));
    frame.findChild<QPushButton*>(QStringLiteral("_nextButton"))->click();
    QVERIFY(PalimorTest::stepShown(&frame, frame.displayIccProfileView()));
    QCoreApplication::processEvents();
    QPushButton* save = frame.displayIccProfileView()->form().createProfileButton;
    QVERIFY(save->isVisible());
    QCOMPARE(frame.displayIccProfileModel()->isAllowedToMakeProfile(), measuredBefore);
    QCOMPARE(save->isEnabled(), measuredBefore);
    if (!measuredBefore)
        return;
    // The run cancelled gave the engine readings of its own: the profile
    // comes from those kept.
    const QString installed = createProfile(walk);
    QVERIFY(!installed.isEmpty());
    checkInstalledProfile(walk, installed, projector);
}

void tst_DisplayProfilingWalk::measurementsAndWorkflowSaved_data()
{
    addDisplayWorkflowRows();
}

// Measured, the step's Save writes a display measurement file into the
// workspace's display measurements, its Import reads it back, and the bar's
// Save Workflow writes a display workflow document among the display
// workflows: from the landing page as from the workflow menu.
void tst_DisplayProfilingWalk::measurementsAndWorkflowSaved()
{
    QFETCH(eWorkflowType, type);
    WalkWindow walk;
    MainFrame& frame = walk.frame;
    openMeasurementStep(walk, type);
    if (QTest::currentTestFailed())
        return;
    QSignalSpy done(frame.fullScreenStack(), SIGNAL(sgMeasurementsDone(bool)));
    QVERIFY(measure(walk, done));
    QVERIFY(done.first().first().toBool());
    QTRY_VERIFY(frame.workflowView()->displayPatchesMeasurementButton()->isGreen());
    QTest::qWait(300);
    const int patches = frame.displayMeasurementModel()->measuredPatches().size();
    QVERIFY(patches > 0);

    // Each file dialog: where it opened, what it offered; the file chosen.
    QStringList offered;
    QString chosen;
    walk.answer.onDialog = [&](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            offered << QDir(files->directory()).absolutePath() + QLatin1Char('|') + files->nameFilters().join(QLatin1Char(';'));
            files->selectFile(chosen);
        }
    };
    auto clearFiles = qScopeGuard([] {
        for (const QString& folder : {WorkspaceUtilities::displayMeasurementsFolder(), WorkspaceUtilities::displayWorkflowsFolder()})
            for (const QString& name : QDir(folder).entryList({QStringLiteral("Walk save*")}, QDir::Files))
                QFile::remove(QDir(folder).filePath(name));
    });
    auto* saveButton = frame.findChild<QPushButton*>(QStringLiteral("_saveButton"));
    auto* importButton = frame.findChild<QPushButton*>(QStringLiteral("_importButton"));
    QVERIFY(saveButton && importButton);
    QTRY_VERIFY(saveButton->isEnabled());
    const QString measurementsFolder = QDir(WorkspaceUtilities::displayMeasurementsFolder()).absolutePath();
    chosen = QDir(measurementsFolder).filePath(QStringLiteral("Walk save.dmxf"));
    QSignalSpy rebuilt(frame.displayMeasurementView(), &DisplayMeasurementView::sgRebuildAssetView);
    saveButton->click();
    QCOMPARE(offered, QStringList{measurementsFolder + QStringLiteral("|Display Measurement Files (*.dmxf)")});
    QVERIFY2(QFileInfo::exists(chosen), qPrintable(walk.answer.seen.join(QLatin1Char('|'))));
    QCOMPARE(rebuilt.count(), 1);
    QCOMPARE(walk.records.options->measurementName(), QStringLiteral("Walk save"));

    // Read back through Import: the same readings, named after the file.
    walk.records.measurements.clearMeasurements();
    QVERIFY(!frame.displayMeasurementModel()->hasCompleteMeasurements());
    offered.clear();
    const int boxesBefore = walk.answer.seen.size();
    importButton->click();
    QCOMPARE(offered, QStringList{measurementsFolder + QStringLiteral("|Measurements (*.dmxf )")});
    QCOMPARE(frame.displayMeasurementModel()->measuredPatches().size(), patches);
    QVERIFY(frame.displayMeasurementModel()->hasCompleteMeasurements());
    QVERIFY2(walk.answer.seen.mid(boxesBefore).filter(QStringLiteral("not recommended to use saved measurements")).size() == 1,
             qPrintable(walk.answer.seen.mid(boxesBefore).join(QLatin1Char('|'))));
    auto* title = frame.displayMeasurementView()->findChild<QLabel*>(QStringLiteral("displayMeasurementTitleLabel"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Walk save"));

    // The workflow document, with the readings in it.
    const QString workflowsFolder = QDir(WorkspaceUtilities::displayWorkflowsFolder()).absolutePath();
    chosen = QDir(workflowsFolder).filePath(QStringLiteral("Walk save workflow.dwxf"));
    offered.clear();
    QSignalSpy saved(frame.workflowModel(), &WorkflowModel::sgWorkflowSaved);
    frame.saveWorkflowButton()->click();
    QCOMPARE(offered, QStringList{workflowsFolder + QStringLiteral("|Display Workflow Files (*.dwxf)")});
    QCOMPARE(saved.count(), 1);
    QVERIFY2(saved.first().first().toBool(), qPrintable(walk.answer.seen.join(QLatin1Char('|'))));
    QVERIFY(QFileInfo::exists(chosen));
    QCOMPARE(WorkflowModel::getWorkflowType(), int(type));

    // A name typed without its ending gets the filter's, so that Import lists it.
    chosen = QDir(measurementsFolder).filePath(QStringLiteral("Walk save typed"));
    saveButton->click();
    QVERIFY2(QFileInfo::exists(chosen + QStringLiteral(".dmxf")), qPrintable(QDir(measurementsFolder).entryList().join('|')));
    QVERIFY(!QFileInfo::exists(chosen));
    walk.answer.onDialog = nullptr;
}

// The display workflow from the selector with the native white and
// luminance and a version 2 profile: no pre-calibration or automatic display
// control is offered, and the display keeps its own white.
void tst_DisplayProfilingWalk::nativeWhiteToVersion2Profile()
{
    WalkWindow walk;
    openMeasurementStep(walk, eWorkflowType::DisplayProfile, [&](eWorkflowStep step) {
        if (step == eWorkflowStep::DisplayProfileOptions) {
            DisplayProfileOptionsView* page = walk.frame.displayProfileOptionsView();
            for (QComboBox* combo : {page->form().whitePointComboBox, page->form().luminanceComboBox})
                QVERIFY(PalimorTest::chooseTextByKeys(combo, QStringLiteral("Native")));
        } else if (step == eWorkflowStep::DisplayProfileSettings) {
            DisplayProfileSettingsView* page = walk.frame.displayProfileSettingsView();
            QVERIFY(PalimorTest::chooseTextByKeys(page->form().versionComboBox, QStringLiteral("Version 2")));
        }
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(walk.records.options->whitePointType(), int(DisplayProfileOptionsInfo::Native));
    DisplayMeasurementView* measurement = walk.frame.displayMeasurementView();
    QTRY_VERIFY(!measurement->findChild<QCheckBox*>(QStringLiteral("preCalCheckBox"))->isEnabled());
    QVERIFY(!measurement->findChild<QCheckBox*>(QStringLiteral("enableDDCCheckBox"))->isEnabled());
    QSignalSpy done(walk.frame.fullScreenStack(), SIGNAL(sgMeasurementsDone(bool)));
    QVERIFY(measure(walk, done));
    QCOMPARE(done.first().first().toBool(), true);
    const QString installed = createProfile(walk);
    QVERIFY(!installed.isEmpty());
    DisplayWalkChecks::Profile opened(cmsOpenProfileFromFile(installed.toLocal8Bit().constData(), "r"));
    QVERIFY(opened);
    QCOMPARE(int(cmsGetEncodedICCversion(opened.get()) >> 24), 2);
    // The display's own white: the one it was given before the run.
    const quvsim::Tristimulus white = m_display->emittedXyz(QColor(255, 255, 255));
    const cmsCIExyY native{0.305, 0.320, 1.0};
    cmsCIEXYZ target;
    cmsxyY2XYZ(&target, &native);
    const double shift = DisplayWalkChecks::uvDistance(white.X, white.Y, white.Z, target.X, target.Y, target.Z);
    QVERIFY2(shift <= 0.003, qPrintable(QString::number(shift)));
    DisplayWalkChecks::Accuracy accuracy;
    QVERIFY(DisplayWalkChecks::accuracyAgainstTruth(opened.get(), *m_display, accuracy));
    QVERIFY2(accuracy.mean <= 0.8 && accuracy.p95 <= 1.5 && accuracy.max <= 4.0,
             qPrintable(QStringLiteral("dE00 mean %1, p95 %2, max %3").arg(accuracy.mean).arg(accuracy.p95).arg(accuracy.max)));
}

// The basic workflow with pre-calibration on: the clip test passes by itself,
// the user at the display turns the gains and the backlight until the gauges
// show the target, then the patches; the profile is checked as without it.
void tst_DisplayProfilingWalk::preCalibrationToInstalledProfile()
{
    WalkWindow walk;
    openMeasurementStep(walk, eWorkflowType::DisplayProfileEasy, {}, Adjustment::PreCalibration);
    if (QTest::currentTestFailed())
        return;
    FullScreenTest::SimulatedDisplayUser user(walk.records.factory, walk.records.options, m_display);
    m_user = &user;
    m_turnsControls = true;
    const QString installed = measureAndInstall(walk);
    QVERIFY(!installed.isEmpty());
    QVERIFY(walk.records.options->contrastClipTestResult());
    QVERIFY2(m_whiteBeforePatches >= 0.0 && m_whiteBeforePatches <= 0.01, qPrintable(QString::number(m_whiteBeforePatches)));
    QVERIFY(user.luminanceReached());
    QVERIFY(user.backlight < 1.0);
    checkInstalledProfile(walk, installed);
    if (!QTest::currentTestFailed())
        checkCalibratedToDefaults(walk);
}

// The projector workflow from the selector: the aiming check passes with the
// colorimeter at the centre of the image, then the patches, then the ICC step.
void tst_DisplayProfilingWalk::projectorToInstalledProfile()
{
    m_display->setTechnology(QStringLiteral("Projector"));
    WalkWindow walk;
    openMeasurementStep(walk, eWorkflowType::ProjectorProfile);
    if (QTest::currentTestFailed())
        return;
    QSignalSpy aimed(walk.records.factory.displayProjectorAngleFinderPageModel(),
                     &DisplayProjectorAngleFinderPageModel::sgMeasurementsDone);
    const QString installed = measureAndInstall(walk);
    QVERIFY(!installed.isEmpty());
    QVERIFY(!aimed.isEmpty());
    QCOMPARE(aimed.first().first().toBool(), true);
    QCOMPARE(DisplaySelector::getInstance()->calibrationMatrix(0),
             QString::fromLatin1(Lumo3DisplayProjectorAngleFinderPageView::projectorCalibrationKey()));
    checkInstalledProfile(walk, installed, true);
}

// A third-party monitor behind the screen's output (matched by its EDID):
// automatic display control, chosen on the measurement step, brings it to
// the target over DDC/CI before the patches; then the profile.
void tst_DisplayProfilingWalk::ddcMonitorToInstalledProfile()
{
    PalimorTest::XvfbEdid edid;
    if (!edid.isUsable())
        QSKIP("the X server has no RandR output");
    quvsim::DdcMonitor* monitor = KeldorTest::plugMonitorOnOutput(edid);
    QVERIFY(monitor);
    WalkWindow walk;
    openMeasurementStep(walk, eWorkflowType::DisplayProfileEasy, {}, Adjustment::DisplayControl);
    if (QTest::currentTestFailed())
        return;
    std::array<double, 3> adjusted{{-1, -1, -1}};
    connect(walk.records.factory.displayDDCPageModel(), &DisplayDDCPageModel::sgCalibrationDone, this,
            [&](eCalibrationResult, int) { adjusted = KeldorTest::screenWhite(); });
    m_turnsControls = true;
    const QString installed = measureAndInstall(walk);
    QVERIFY(!installed.isEmpty());
    QVERIFY(qobject_cast<KeldorDisplayController*>(Customization::getInstance()->displayController()));
    QVERIFY(!walk.records.options->ddcFailed());
    const QString shown = QStringLiteral("Y %1 x %2 y %3").arg(adjusted[0]).arg(adjusted[1]).arg(adjusted[2]);
    qInfo().noquote() << "after the display control:" << shown;
    QVERIFY2(std::hypot(adjusted[1] - 0.3127, adjusted[2] - 0.3290) <= 0.003, qPrintable(shown));
    QVERIFY2(std::fabs(adjusted[0] - 120.0) <= 2.4, qPrintable(shown));
    checkInstalledProfile(walk, installed);
    // The make-and-model tag names the monitor of the output's EDID.
    const QByteArray id = monitor->edid();
    QVERIFY(id.size() >= 128);
    const auto byte = [&](int i) { return quint32(quint8(id.at(i))); };
    DisplayWalkChecks::Profile opened(cmsOpenProfileFromFile(installed.toLocal8Bit().constData(), "r"));
    const auto makeAndModel = DisplayWalkChecks::makeAndModel(opened.get());
    QVERIFY(makeAndModel);
    QCOMPARE((*makeAndModel)[0], byte(8) << 8 | byte(9));
    QCOMPARE((*makeAndModel)[1], byte(10) | byte(11) << 8);
    QCOMPARE((*makeAndModel)[2], byte(12) | byte(13) << 8 | byte(14) << 16 | byte(15) << 24);
    if (!QTest::currentTestFailed())
        checkCalibratedToDefaults(walk);
}

quvsim::EditionMonitor* tst_DisplayProfilingWalk::plugEditionMonitor(PalimorTest::XvfbEdid& edid)
{
    QString error;
    const QJsonObject entry{{QStringLiteral("model"), QStringLiteral("TG1640-4K")},
                            {QStringLiteral("serial"), QStringLiteral("T4K000123456")},
                            {QStringLiteral("screen"), 0}};
    quvsim::Monitor* monitor = world().plugMonitor(entry, &error);
    if (!monitor || !edid.setEdid(monitor->edid())) {
        qWarning().noquote() << "The edition monitor could not be plugged:" << error;
        return nullptr;
    }
    // The program started with this monitor on the output: its window reads the outputs afresh.
    DisplaySelector::getInstance()->setDisplays({});
    m_outputChanged = true;
    return static_cast<quvsim::EditionMonitor*>(monitor);
}

void tst_DisplayProfilingWalk::openEditionMeasurementStep(WalkWindow& walk)
{
    // The colorimeter correction of the monitor's panel: the display's
    // technology list on the settings page starts with it.
    const QString correction = m_display->correctionKey();
    openMeasurementStep(walk, eWorkflowType::DisplayProfileEasy, [&](eWorkflowStep step) {
        if (step != eWorkflowStep::DisplayProfileOptions)
            return;
        auto* technology = walk.frame.displayProfileOptionsView()->findChild<QComboBox*>(QStringLiteral("calMatrix_1"));
        QVERIFY(technology);
        QTRY_VERIFY(technology->isVisible() && technology->isEnabled() && technology->count() > 0);
        QCOMPARE(technology->currentData().value<CalibrationMatrix>().matrixName(), correction);
    }, Adjustment::Hardware);
    if (QTest::currentTestFailed())
        return;
    // The step checks the monitor's cable just after it shows.
    QTRY_VERIFY(walk.frame.displayMeasurementView()->isUsbConnected());
    QCOMPARE(walk.records.options->displaySerialNumber(), QStringLiteral("T4K000123456"));
    QCOMPARE(DisplaySelector::getInstance()->currentCalibrationMatrix(), correction);
    m_turnsControls = true;
}

void tst_DisplayProfilingWalk::checkHardwareCalibrated(WalkWindow& walk, QSignalSpy& calibrated,
                                                       quvsim::EditionMonitor* scaler, const QVector<double>& matrixBefore)
{
    QVERIFY(qobject_cast<DisplayController*>(Customization::getInstance()->displayController()));
    QCOMPARE(calibrated.count(), 1);
    QVERIFY2(calibrated.first().first().value<eCalibrationResult>() == CalibrationSucceeded,
             qPrintable(QStringLiteral("result %1, status %2, dialogs: %3")
                            .arg(int(calibrated.first().first().value<eCalibrationResult>()))
                            .arg(calibrated.first().at(1).toInt())
                            .arg(walk.answer.seen.join(QStringLiteral(" | ")))));
    // The library's code of a successful calibration.
    QCOMPARE(calibrated.first().at(1).toInt(), 1);
    QVERIFY(scaler->committedPipeline().matrix != matrixBefore);
    QVERIFY(!scaler->calibrationTime().isEmpty());
    QVERIFY(walk.records.options->hardwareCalibrated());
}

// The edition's monitor behind the screen's output (its EDID) on its USB
// cable: the measurement step calibrates it in hardware through the
// calibration library and the bridge, then the patches and the profile.
void tst_DisplayProfilingWalk::editionMonitorToInstalledProfile_data()
{
    QTest::addColumn<bool>("uniformityCorrection");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("calibrated in hardware") << false << false;
    // A 3 x 3 correction grid chosen on the measurement step: after the
    // calibration the patches take the uniformity detour (the grid page, the
    // colorimeter on each cell) and the correction reaches the monitor.
    QTest::newRow("with a uniformity correction") << true << false;
    // Cancel on the patches after the calibration: it stays in the monitor,
    // and "Last Calibrated" says when it was made.
    QTest::newRow("cancelled on the patches") << false << true;
}

void tst_DisplayProfilingWalk::editionMonitorToInstalledProfile()
{
    QFETCH(bool, uniformityCorrection);
    QFETCH(bool, cancelled);
    PalimorTest::XvfbEdid edid;
    if (!edid.isUsable())
        QSKIP("the X server has no RandR output");
    quvsim::EditionMonitor* scaler = plugEditionMonitor(edid);
    QVERIFY(scaler);
    const QVector<double> matrixBefore = scaler->committedPipeline().matrix;
    WalkWindow walk;
    openEditionMeasurementStep(walk);
    if (QTest::currentTestFailed())
        return;
    if (uniformityCorrection) {
        auto* grids =
            walk.frame.displayMeasurementView()->findChild<QComboBox*>(QStringLiteral("cbxUniformityCorrectionGrid"));
        QVERIFY(grids && grids->isVisibleTo(walk.frame.displayMeasurementView()));
        const int threeByThree = grids->findData(0);
        QVERIFY(threeByThree > 0);
        QVERIFY(PalimorTest::chooseIndexByKeys(grids, threeByThree));
        QVERIFY(walk.records.uniformity.uniformityCorrection);
    }
    QSignalSpy calibrated(walk.records.factory.displayDDCPageModel(), &DisplayDDCPageModel::sgCalibrationDone);
    if (cancelled) {
        auto* date = walk.frame.displayMeasurementView()->findChild<QLabel*>(QStringLiteral("calDateLabel"));
        auto* presets =
            walk.frame.displayMeasurementView()->findChild<QComboBox*>(QStringLiteral("cbxCalibrationPreset"));
        QVERIFY(date && presets);
        QSignalSpy done(walk.frame.fullScreenStack(), SIGNAL(sgMeasurementsDone(bool)));
        QVERIFY(measureAndCancel(walk, done));
        checkHardwareCalibrated(walk, calibrated, scaler, matrixBefore);
        QTRY_VERIFY(!walk.frame.fullScreenStack()->isVisible());
        QTest::qWait(300);
        const QDateTime made = Customization::getInstance()->displayController()->calibrationTime(presets->currentData().toInt());
        QVERIFY(made.isValid());
        QVERIFY(!date->isHidden());
        QCOMPARE(date->text(), DisplayMeasurementView::calibrationDateText(made, QDateTime::currentDateTime()));
        return;
    }
    const QString installed = measureAndInstall(walk);
    QVERIFY(!installed.isEmpty());
    checkHardwareCalibrated(walk, calibrated, scaler, matrixBefore);
    if (QTest::currentTestFailed())
        return;
    // The patches were measured on the calibrated monitor: their white is white.
    if (!uniformityCorrection)
        checkWhiteSwatch(walk);
    // The calibrated monitor's white as it really is, and as the program
    // verified it: D65 at the asked luminance. The uniformity correction
    // evens the panel without moving the centre's white.
    {
        const quvsim::Tristimulus white = scaler->truthXyz(QColor(255, 255, 255));
        const Quvx::XYZColorValue measured = walk.records.options->measuredWhite();
        const double truthShift = DisplayWalkChecks::d65Distance(white.X, white.Y, white.Z);
        const double measuredShift = DisplayWalkChecks::d65Distance(measured.X(), measured.Y(), measured.Z());
        const double sum = white.X + white.Y + white.Z;
        const double xyShift = std::hypot(white.X / sum - 0.3127, white.Y / sum - 0.3290);
        const QString seen = QStringLiteral("white xy %1 %2 Y %3: du'v' %4 (measured %5)")
                                 .arg(white.X / sum, 0, 'f', 4)
                                 .arg(white.Y / sum, 0, 'f', 4)
                                 .arg(white.Y, 0, 'f', 1)
                                 .arg(truthShift)
                                 .arg(measuredShift);
        qInfo("%s", qPrintable(seen));
        QVERIFY2(truthShift <= 0.003 && measuredShift <= 0.003 && xyShift <= 0.003, qPrintable(seen));
        // The uniformity correction's factors set the last of the luminance, finer than the backlight's levels.
        const double luminanceTolerance = uniformityCorrection ? 0.01 : 0.05;
        QVERIFY2(qAbs(white.Y - 120.0) <= luminanceTolerance * 120.0, qPrintable(seen));
        QVERIFY2(qAbs(measured.Y() - 120.0) <= luminanceTolerance * 120.0,
                 qPrintable(QStringLiteral("measured Y %1").arg(measured.Y())));
    }
    if (uniformityCorrection) {
        QCOMPARE(m_cellsMeasured, 9);
        // The corners of the panel are dimmer than its centre: the scaler dims the rest to match.
        QVERIFY(scaler->uniformityOn());
        const QVector<double> table = scaler->uniformityTable();
        QVERIFY(!table.isEmpty());
        QVERIFY(std::any_of(table.cbegin(), table.cend(), [](double factor) { return factor < 0.99; }));
        // Every cell's white as the centre's now.
        const quvsim::Tristimulus centre = scaler->truthXyz(QColor(255, 255, 255));
        for (int cell = 0; cell < 9; ++cell) {
            const quvsim::Tristimulus white =
                scaler->truthXyz(QColor(255, 255, 255), QPointF((2 * (cell % 3) + 1) / 6.0, (2 * (cell / 3) + 1) / 6.0));
            const double shift = DisplayWalkChecks::uvDistance(white.X, white.Y, white.Z, centre.X, centre.Y, centre.Z);
            QVERIFY2(qAbs(white.Y / centre.Y - 1) <= 0.02 && shift <= 0.002,
                     qPrintable(QStringLiteral("cell %1: Y %2 against %3").arg(cell).arg(white.Y).arg(centre.Y)));
        }
    } else {
        QCOMPARE(m_cellsMeasured, 0);
        QVERIFY(!scaler->uniformityOn());
    }
    // With the correction the profile's patches are measured on the corrected
    // panel: its white is the one measured last.
    checkInstalledProfile(walk, installed, false, DisplayWalkChecks::Accuracy{0.3, 0.5, 2.0});
}

// A daylight white of 5000 K and 160 cd/m2 chosen on the settings page for
// the edition's monitor, calibrated in hardware and profiled: Save Workflow
// on the profile step writes those targets, and the workflow loaded again
// shows them on the settings page.
void tst_DisplayProfilingWalk::editionMonitorWorkflowKeepsTheTargets_data()
{
    addDisplayWorkflowRows();
}

void tst_DisplayProfilingWalk::editionMonitorWorkflowKeepsTheTargets()
{
    QFETCH(eWorkflowType, type);
    PalimorTest::XvfbEdid edid;
    if (!edid.isUsable())
        QSKIP("the X server has no RandR output");
    const KeptChoices kept;
    quvsim::EditionMonitor* scaler = plugEditionMonitor(edid);
    QVERIFY(scaler);
    const QVector<double> matrixBefore = scaler->committedPipeline().matrix;
    const QString daylight = QObject::tr("Daylight Temperature...");
    const QString luminance160 =
        QStringLiteral("160 cd/m") + QChar(0x00B2) + QStringLiteral(" (ISO 3664 condition P2)");
    // Saved on the settings page before the run, and on the profile step after it.
    const QString beforeRun = m_folders->filePath(QStringLiteral("Daylight 5000 settings.dwxf"));
    const QString afterRun = m_folders->filePath(QStringLiteral("Daylight 5000.dwxf"));
    // Save Workflow or Load Workflow, the file dialog given the document.
    const auto workflowDocument = [](WalkWindow& walk, const QString& button, const QString& document) {
        walk.answer.onDialog = [document](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                files->selectFile(document);
                dialog->accept();
            }
        };
        const bool saving = button == QLatin1String("_saveWorkflowButton");
        QSignalSpy reported(walk.frame.workflowModel(),
                            saving ? &WorkflowModel::sgWorkflowSaved : &WorkflowModel::sgWorkflowLoaded);
        auto* pressed = walk.frame.findChild<QPushButton*>(button);
        if (pressed && pressed->isEnabled())
            pressed->click();
        const bool done = QTest::qWaitFor([&] { return !reported.isEmpty(); }, PalimorTest::waitMs(5000))
            && reported.first().first().toBool();
        walk.answer.onDialog = nullptr;
        return done;
    };
    {
        WalkWindow walk;
        MainFrame& frame = walk.frame;
        openMeasurementStep(walk, type, [&](eWorkflowStep step) {
            if (step != eWorkflowStep::DisplayProfileOptions)
                return;
            Ui::DisplayProfileOptionsForm& form = frame.displayProfileOptionsView()->form();
            QVERIFY(PalimorTest::chooseTextByKeys(form.whitePointComboBox, daylight));
            PalimorTest::typeValue(form.colorTempSliderAsl, QStringLiteral("5000"));
            QVERIFY(PalimorTest::chooseTextByKeys(form.luminanceComboBox, luminance160));
            QVERIFY(workflowDocument(walk, QStringLiteral("_saveWorkflowButton"), beforeRun));
        }, Adjustment::Hardware);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(walk.records.options->whitePointType(), int(DisplayProfileOptionsInfo::DaylightTemperature));
        QCOMPARE(walk.records.options->whitePointTemperature(), 5000);
        m_turnsControls = true;
        QSignalSpy calibrated(walk.records.factory.displayDDCPageModel(), &DisplayDDCPageModel::sgCalibrationDone);
        QVERIFY(!measureAndInstall(walk).isEmpty());
        checkHardwareCalibrated(walk, calibrated, scaler, matrixBefore);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(frame.workflowModel()->getWorkflowStep(), eWorkflowStep::IccDisplayProfile);
        QVERIFY(workflowDocument(walk, QStringLiteral("_saveWorkflowButton"), afterRun));
        // Home, then printer profiling: the program's next start finds
        // another workflow than display profiling current.
        frame.findChild<QPushButton*>(QStringLiteral("_nextButton"))->click();
        QTRY_VERIFY(frame.mainPages()->currentWidget() == frame.landingPage());
        frame.landingPage()->findChild<QAbstractButton*>(QStringLiteral("_printerButton"))->click();
        QTRY_VERIFY(WorkflowModel::getWorkflowType() < 1 || WorkflowModel::getWorkflowType() > 4);
    }
    for (const QString& document : {beforeRun, afterRun}) {
        QString text;
        QVERIFY(CxfWrapper::getInstance()->readCxfFile(document, text));
        QuvProfileParamsRef params = CxfWrapper::getInstance()->profileParamsFromCxf(text);
        QVERIFY(params);
        DisplayProfileOptionsInfo written;
        const bool read = written.loadFromDisplayParams(params, 16);
        QuvProfileDisplayParamsRelease(params);
        QVERIFY(read);
        QCOMPARE(written.whitePointType(), int(DisplayProfileOptionsInfo::DaylightTemperature));
        QCOMPARE(written.whitePointTemperature(), 5000);
        QCOMPARE(written.luminanceValue(), 160.0);
    }

    // After a restart: the document saved after the run dropped on the
    // landing page opens on the step it was saved on, the one saved before
    // the run loaded with Load Workflow on the settings page; the settings
    // page shows their choices.
    WalkWindow reopened;
    MainFrame& frame = reopened.frame;
    QVERIFY(reopened.show());
    QSignalSpy dropped(frame.workflowModel(), &WorkflowModel::sgWorkflowLoaded);
    PalimorTest::dropUrl(&frame, QUrl::fromLocalFile(afterRun).toString());
    QTRY_COMPARE(dropped.count(), 1);
    QVERIFY(dropped.first().first().toBool());
    QString shown;
    QVERIFY2(PalimorTest::stepShown(&frame, frame.displayIccProfileView(), &shown), qPrintable(shown));
    frame.workflowView()->displayProfileOptionsButton()->click();
    for (const QString& document : {afterRun, beforeRun}) {
        if (document == beforeRun)
            QVERIFY2(workflowDocument(reopened, QStringLiteral("_loadWorkflowButton"), document), qPrintable(document));
        QVERIFY2(PalimorTest::stepShown(&frame, frame.displayProfileOptionsView(), &shown), qPrintable(shown));
        QTest::qWait(300);
        // A basic workflow's document opens in the advanced one.
        QCOMPARE(WorkflowModel::getWorkflowType(), int(eWorkflowType::DisplayProfile));
        QCOMPARE(reopened.records.options->whitePointType(), int(DisplayProfileOptionsInfo::DaylightTemperature));
        QCOMPARE(reopened.records.options->whitePointTemperature(), 5000);
        Ui::DisplayProfileOptionsForm& form = frame.displayProfileOptionsView()->form();
        QCOMPARE(form.whitePointComboBox->currentText(), daylight);
        QVERIFY(form.colorTempSliderAsl->isVisible());
        QCOMPARE(form.colorTempSliderAsl->data(), 5000.0f);
        QCOMPARE(form.luminanceComboBox->currentText(), luminance160);
    }
}

// A custom luminance the display cannot reach at D65 (250 cd/m2): the
// calibration keeps the white on D65 at the most the display gives there.
void tst_DisplayProfilingWalk::luminanceAboveTheDisplaysMaximum()
{
    // The most luminance at D65 from the display's own primaries.
    QVector<quvsim::Tristimulus> primaries;
    for (const QColor& colour : {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)})
        primaries << m_display->emittedXyz(colour);
    const quvsim::Tristimulus black = m_display->emittedXyz(QColor(0, 0, 0));
    // Channel amounts for D65 at Y = 1 (Cramer's rule on the primaries' XYZ).
    double m[3][3];
    for (int c = 0; c < 3; ++c) {
        m[0][c] = primaries[c].X - black.X;
        m[1][c] = primaries[c].Y - black.Y;
        m[2][c] = primaries[c].Z - black.Z;
    }
    const double d65[3] = {0.3127 / 0.3290, 1.0, (1.0 - 0.3127 - 0.3290) / 0.3290};
    const auto determinant = [](const double a[3][3]) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
            + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    double amounts[3];
    for (int c = 0; c < 3; ++c) {
        double replaced[3][3];
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                replaced[r][k] = k == c ? d65[r] : m[r][k];
        amounts[c] = determinant(replaced) / determinant(m);
    }
    const double maximum = 1.0 / std::max({amounts[0], amounts[1], amounts[2]}) + black.Y;
    QVERIFY(maximum < 250.0);

    WalkWindow walk;
    openMeasurementStep(walk, eWorkflowType::DisplayProfile, [&](eWorkflowStep step) {
        if (step != eWorkflowStep::DisplayProfileOptions)
            return;
        DisplayProfileOptionsView* page = walk.frame.displayProfileOptionsView();
        const QString custom = QObject::tr("Custom...");
        QVERIFY(PalimorTest::chooseTextByKeys(page->form().luminanceComboBox, custom));
        PalimorTest::typeValue(page->form().luminanceSliderAsl, QStringLiteral("250"));
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(walk.records.options->luminanceType(), int(DisplayProfileOptionsInfo::LuminanceCustom));
    QCOMPARE(walk.records.options->luminanceValue(), 250.0);
    const QString installed = measureAndInstall(walk);
    QVERIFY(!installed.isEmpty());
    checkInstalledProfile(walk, installed);
    if (!QTest::currentTestFailed())
        checkCalibratedToDefaults(walk, maximum);
    if (!QTest::currentTestFailed())
        reopenRebuildAndQuit(walk, installed);
}

void tst_DisplayProfilingWalk::reopenRebuildAndQuit(WalkWindow& walk, const QString& installed)
{
    MainFrame& frame = walk.frame;
    const QString document = m_folders->filePath(QStringLiteral("Reopened.dwxf"));
    walk.answer.onDialog = [&](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            files->selectFile(document);
            dialog->accept();
        }
    };
    // A navigator button whose file dialog gets the document; the workflow
    // model reports success once.
    const auto pressForDocument = [&](const QString& name, QSignalSpy& reported) {
        auto* button = frame.findChild<QPushButton*>(name);
        QVERIFY(button && button->isEnabled());
        button->click();
        QTRY_COMPARE(reported.count(), 1);
        QVERIFY(reported.first().first().toBool());
    };
    QSignalSpy saved(frame.workflowModel(), &WorkflowModel::sgWorkflowSaved);
    pressForDocument(QStringLiteral("_saveWorkflowButton"), saved);
    QVERIFY(!QTest::currentTestFailed() && QFile::exists(document));

    QFile file(installed);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray firstBytes = file.readAll();
    file.close();
    DisplayWalkChecks::Profile first(cmsOpenProfileFromMem(firstBytes.constData(), cmsUInt32Number(firstBytes.size())));
    QVERIFY(first);

    QSignalSpy loaded(frame.workflowModel(), &WorkflowModel::sgWorkflowLoaded);
    pressForDocument(QStringLiteral("_loadWorkflowButton"), loaded);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(walk.records.options->name(), QStringLiteral("Reopened"));
    QVERIFY(walk.records.measurements.hasCompleteMeasurements(0));
    QVERIFY(walk.records.measurements.hasCompleteMeasurements(1));

    // Back to the measurement step on the bar, Next up to the ICC step, then
    // the same name again: the overwrite question, answered Yes.
    frame.workflowView()->displayPatchesMeasurementButton()->click();
    QTRY_COMPARE(frame.workflowModel()->getWorkflowStep(), eWorkflowStep::DisplayMeasurement);
    auto* next = frame.findChild<QPushButton*>(QStringLiteral("_nextButton"));
    for (int step = 0; step < 5 && frame.workflowModel()->getWorkflowStep() != eWorkflowStep::IccDisplayProfile; ++step) {
        const eWorkflowStep before = frame.workflowModel()->getWorkflowStep();
        QTRY_VERIFY(next->isEnabled());
        next->click();
        QTRY_VERIFY(frame.workflowModel()->getWorkflowStep() != before);
    }
    QCOMPARE(frame.workflowModel()->getWorkflowStep(), eWorkflowStep::IccDisplayProfile);
    QCOMPARE(frame.displayIccProfileModel()->profileName(), QFileInfo(installed).fileName());
    walk.answer.nextButtons << QMessageBox::Yes;
    const QString rebuilt = createProfile(walk);
    QCOMPARE(rebuilt, installed);
    DisplayWalkChecks::Profile second(cmsOpenProfileFromFile(rebuilt.toLocal8Bit().constData(), "r"));
    QVERIFY(second);
    const double difference = DisplayWalkChecks::largestPredictionDifference(first.get(), second.get());
    QVERIFY2(difference >= 0.0 && difference <= 0.01, qPrintable(QString::number(difference)));

    // Quitting keeps the new profile and its video LUT.
    const QVector<quint16> lut = DisplayProfileUtil::currentLuts(0);
    const QList<QuitDisplayHandler*> handlers = frame.findChildren<QuitDisplayHandler*>();
    QCOMPARE(handlers.size(), 1);
    handlers.first()->aboutToQuit();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(m_setup->server().rootProperty("_ICC_PROFILE"), file.readAll());
    QCOMPARE(DisplayProfileUtil::currentLuts(0), lut);
}

// Flare correction and the ambient light's smart control in a 200 lx room:
// the ambient and flare pages come before the patches, the room's light and
// five flare readings are kept, and the matrix profile describes the display
// as seen in that room brought to the reference viewing: its greys as a
// matrix profile describes a display, its black (the display's black plus
// the flare, adapted) within a tenth, and its colours closer to the room's
// appearance than to the display as measured (a matrix carries the
// adaptation channel by channel, exact for greys only).
void tst_DisplayProfilingWalk::flareAndAmbientLight()
{
    world().ambient()->setIlluminance(200.0);
    WalkWindow walk;
    openMeasurementStepWithRoomLight(walk, true);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(walk.records.options->flareCorrection());
    QVERIFY(walk.records.options->ambientLightSmartControl());
    const QString installed = measureAndInstall(walk);
    QVERIFY(!installed.isEmpty());
    QCOMPARE(m_pagesSeen, (QStringList{QStringLiteral("ambient"), QStringLiteral("flare")}));
    const double lux = walk.records.options->ambientLux();
    QVERIFY2(qAbs(lux - 200.0) <= 10.0, qPrintable(QString::number(lux)));
    const QVector<Quvx::MeasuredColorValue*>& flare = walk.records.measurements.flareMeasurements();
    QCOMPARE(flare.size(), 5);
    Ciecam02Reference::Vec3 flareXyz{{0.0, 0.0, 0.0}};
    for (Quvx::MeasuredColorValue* reading : flare) {
        Quvx::ColorValue* xyz = nullptr;
        QVERIFY(reading && reading->color().colorValue(kQuvColorSpace_XYZ, xyz) && xyz);
        for (int i = 0; i < 3; ++i)
            flareXyz[size_t(i)] += xyz->coordinates().at(i) / flare.size();
    }
    // The flare readings see the display's black with the room's light on it.
    const Quvx::XYZColorValue measuredBlack = walk.records.options->measuredBlack();
    const Ciecam02Reference::Vec3 displayBlack{measuredBlack.X(), measuredBlack.Y(), measuredBlack.Z()};
    Ciecam02Reference::Vec3 roomFlare;
    for (size_t i = 0; i < 3; ++i)
        roomFlare[i] = std::max(0.0, flareXyz[i] - displayBlack[i]);
    const quvsim::Tristimulus white = m_display->emittedXyz(QColor(255, 255, 255));
    const Ciecam02Reference::Vec3 seenWhite{white.X + roomFlare[0], white.Y + roomFlare[1], white.Z + roomFlare[2]};
    const DisplayWalkChecks::Viewing inTheRoom(roomFlare, seenWhite, lux);
    QList<QColor> greys;
    for (int level = 0; level < 256; level += 5)
        greys << QColor(level, level, level);
    checkInstalledProfile(walk, installed, false, DisplayWalkChecks::MatrixAccuracy, inTheRoom, greys);
    DisplayWalkChecks::Profile opened(cmsOpenProfileFromFile(installed.toLocal8Bit().constData(), "r"));
    QVERIFY(opened);
    // The dictionary keeps three decimals.
    QVERIFY(qAbs(DisplayWalkChecks::metaValue(opened.get(), L"MeasuredAmbient").toDouble() - lux) <= 0.0005);

    DisplayWalkChecks::Accuracy adapted;
    DisplayWalkChecks::Accuracy asMeasured;
    QVERIFY(DisplayWalkChecks::accuracyAgainstTruth(opened.get(), *m_display, adapted, inTheRoom));
    QVERIFY(DisplayWalkChecks::accuracyAgainstTruth(opened.get(), *m_display, asMeasured,
                                                    DisplayWalkChecks::Viewing(roomFlare, seenWhite, -1.0)));
    const QString colourText = QStringLiteral("colours dE00 mean %1, p95 %2 in the room; %3, %4 as measured")
                                   .arg(adapted.mean).arg(adapted.p95).arg(asMeasured.mean).arg(asMeasured.p95);
    qInfo().noquote() << colourText;
    QVERIFY2(adapted.mean < asMeasured.mean && adapted.p95 < asMeasured.p95, qPrintable(colourText));

    const double expected = inTheRoom.seen(displayBlack)[1];
    const double black = DisplayWalkChecks::profileBlackLuminance(opened.get());
    const QString blackText = QStringLiteral("profile black %1, display black %2, flare readings %3, adapted %4")
                                  .arg(black).arg(displayBlack[1]).arg(flareXyz[1]).arg(expected);
    qInfo().noquote() << blackText;
    QVERIFY2(qAbs(black - expected) <= 0.1 * expected, qPrintable(blackText));
}

// The ambient light's smart control alone: the room's light is measured and
// the profile is built for it; its embedded settings say so, and its black
// differs from the display's own (the adaptation brightens it).
void tst_DisplayProfilingWalk::ambientLightWithoutFlare()
{
    world().ambient()->setIlluminance(250.0);
    WalkWindow walk;
    openMeasurementStepWithAmbientLight(walk);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!walk.records.options->flareCorrection());
    QVERIFY(walk.records.options->ambientLightSmartControl());
    const QString installed = measureAndInstall(walk);
    QVERIFY(!installed.isEmpty());
    QCOMPARE(m_pagesSeen, QStringList{QStringLiteral("ambient")});
    const double lux = walk.records.options->ambientLux();
    QVERIFY2(qAbs(lux - 250.0) <= 10.0, qPrintable(QString::number(lux)));

    DisplayProfile built;
    QVERIFY(built.open(installed));
    QVERIFY(built.loadDisplayParams(0));
    double embedded = -1.0;
    QVERIFY(built.ambientLux(embedded));
    QVERIFY2(qAbs(embedded - lux) <= 0.001, qPrintable(QString::number(embedded)));
    QVERIFY(built.useCIECAM02());

    DisplayWalkChecks::Profile opened(cmsOpenProfileFromFile(installed.toLocal8Bit().constData(), "r"));
    QVERIFY(opened);
    const Quvx::XYZColorValue measuredBlack = walk.records.options->measuredBlack();
    const double black = DisplayWalkChecks::profileBlackLuminance(opened.get());
    QVERIFY2(qAbs(black - measuredBlack.Y()) > 0.01 * measuredBlack.Y(),
             qPrintable(QStringLiteral("profile black %1, display black %2").arg(black).arg(measuredBlack.Y())));
}

// Three L*a*b* spot colours dropped on the patch-set step: they are shown
// as the display colours the characterisation gives for them and measured
// with the patches; what the display shows is the colour asked for.
void tst_DisplayProfilingWalk::spotColours()
{
    const QList<std::array<double, 3>> requests = {{{50.0, 20.0, -10.0}}, {{65.0, -15.0, 25.0}}, {{40.0, 10.0, 30.0}}};
    WalkWindow walk;
    openMeasurementStep(walk, eWorkflowType::DisplayProfile, [&](eWorkflowStep step) {
        if (step != eWorkflowStep::monitorpatchset)
            return;
        std::vector<std::unique_ptr<Quvx::LabColorValue>> labs;
        QuvColorVec_t colours;
        for (const auto& request : requests) {
            labs.push_back(std::make_unique<Quvx::LabColorValue>(request[0], request[1], request[2]));
            colours.push_back(*labs.back());
        }
        // The spot-colour page, then the colours dragged from a colour manager onto it.
        DisplayPatchSetView* page = walk.frame.displayPatchSetView();
        auto* spotButton = page->findChild<QPushButton*>(QStringLiteral("_spotBtn"));
        QVERIFY(spotButton && spotButton->isEnabled());
        spotButton->click();
        QVERIFY(page->spotColorView()->isVisible());
        auto* dropArea = page->spotColorView()->findChild<DropAreaWidget*>(QStringLiteral("_spotDropAreaWidget"));
        QVERIFY(dropArea && dropArea->isVisible());
        QMimeData dragged;
        QVERIFY(ColorDragData::setColors(dragged, colours));
        QVERIFY(PalimorTest::dropData(dropArea, dragged));
        QCOMPARE(page->spotColorModel()->patches()->size(), requests.size());
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(walk.records.measurements.displayMeasurements(2).size(), requests.size());
    // New patches give the measurements, and so the profile, the default title.
    const QString installed = measureAndInstall(walk, false);
    QVERIFY(!installed.isEmpty());
    checkInstalledProfile(walk, installed);

    DisplayWalkChecks::Profile opened(cmsOpenProfileFromFile(installed.toLocal8Bit().constData(), "r"));
    QVERIFY(opened);
    const Quvx::PatchList_t spots = walk.records.measurements.displayMeasurements(2);
    QCOMPARE(spots.size(), requests.size());
    for (int i = 0; i < spots.size(); ++i) {
        Quvx::ColorValue* target = nullptr;
        QVERIFY(spots.at(i).targetColor(kQuvColorSpace_Lab, target) && target);
        const QVector<double> asked = target->coordinates();
        QCOMPARE(asked.at(0), requests.at(i)[0]);
        Quvx::MeasuredColorValue* measured = nullptr;
        Quvx::ColorValue* xyz = nullptr;
        QVERIFY(spots.at(i).measuredColor(ILLUMINATION_EMISSIVE, measured) && measured
                && measured->color().colorValue(kQuvColorSpace_XYZ, xyz) && xyz);
        const QVector<double> seen = xyz->coordinates();
        cmsCIELab shown;
        QVERIFY(DisplayWalkChecks::pcsLab(opened.get(), seen.at(0), seen.at(1), seen.at(2), shown));
        const cmsCIELab request{asked.at(0), asked.at(1), asked.at(2)};
        const double difference = cmsCIE2000DeltaE(&request, &shown, 1.0, 1.0, 1.0);
        const QString text = QStringLiteral("spot %1: asked %2 %3 %4, shown %5 %6 %7, dE00 %8")
                                 .arg(i).arg(request.L).arg(request.a).arg(request.b)
                                 .arg(shown.L).arg(shown.a).arg(shown.b).arg(difference);
        qInfo().noquote() << text;
        QVERIFY2(difference <= 1.5, qPrintable(text));
    }
}

namespace DisplayWalkChecks {

// The figures a cell of the uniformity results grid shows, by their labels.
QMap<QString, QString> cellFigures(QWidget* gridArea, int row, int column)
{
    QMap<QString, QString> figures;
    const QList<QGridLayout*> grids = gridArea->findChildren<QGridLayout*>();
    QLayoutItem* item = grids.isEmpty() ? nullptr : grids.last()->itemAtPosition(row, column);
    QWidget* cell = item ? item->widget() : nullptr;
    if (!cell)
        return figures;
    const QList<QLabel*> labels = cell->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i + 1 < labels.size(); i += 2)
        figures.insert(labels.at(i)->text(), labels.at(i + 1)->text());
    return figures;
}

}

void tst_DisplayProfilingWalk::openUniformityStep(WalkWindow& walk, bool handHeld, bool plug)
{
    MainFrame& frame = walk.frame;
    QVERIFY(walk.show());
    if (plug)
        m_instrument = handHeld ? plugHandHeld() : plugColorimeter();
    QVERIFY(m_instrument);
    QString chosen;
    QVERIFY2(PalimorTest::chooseWorkflow(&frame, eWorkflowType::DisplayUniformity, -1, chosen), qPrintable(chosen));
    DisplayUniformitySelectView* select = frame.displayUniformitySelectView();
    QVERIFY(PalimorTest::stepShown(&frame, select));
    auto* grids = select->findChild<QComboBox*>(QStringLiteral("cbGridType"));
    QVERIFY(grids);
    QVERIFY(PalimorTest::chooseTextByKeys(grids, QStringLiteral("3x3 Grid")));
    frame.findChild<QPushButton*>(QStringLiteral("_nextButton"))->click();
    QVERIFY(PalimorTest::stepShown(&frame, frame.displayUniformityMeasurementView()));
}

// The colorimeter unplugged in the middle of the grid: nothing is saved, and
// the window then closes on the measurement step.
void tst_DisplayProfilingWalk::uniformityUnpluggedMidGrid()
{
    const QDir saved(WorkspaceUtilities::displayUniformityMeasurementsFolder(3));
    const QStringList before = saved.entryList(QDir::Files);
    WalkWindow walk;
    MainFrame& frame = walk.frame;
    openUniformityStep(walk);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(addRule(R"({"when": {"device": "Lumo3", "command": "Measure", "nth": 10}, "then": {"unplug": {"pendingResponse": "none"}}})"));
    QSignalSpy done(frame.fullScreenStack(), SIGNAL(sgMeasurementsDone(bool)));
    QVERIFY(measure(walk, done, {},
                    frame.displayUniformityMeasurementView()->findChild<QPushButton*>(QStringLiteral("btnStartMeasurement"))));
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.first().first().toBool(), false);
    QVERIFY(m_cellsMeasured >= 3);
    QVERIFY(!walk.records.uniformity.hasAllMeasurements());
    QCOMPARE(saved.entryList(QDir::Files), before);
    QCOMPARE(frame.stepArea()->currentWidget(), frame.displayUniformityMeasurementView());
    QTRY_VERIFY(!frame.fullScreenStack()->isVisible());
}

// The uniformity workflow from the menu: the grid step, the measurement step
// with the instrument put on each cell through its operator window (one
// cell first measured with the head left on the cell before, which the page
// refuses), then the results page against the display's own uniformity.
void tst_DisplayProfilingWalk::uniformityToResults_data()
{
    QTest::addColumn<bool>("handHeld");
    // A new user's session: the hand-held and the edition monitor there before
    // the window opens, the instrument as it comes out of the box (reflectance
    // mode, not calibrated), no display instrument chosen yet, and the X
    // server's CRTC ramp as Xvfb starts it (zeros, never loaded).
    QTest::addColumn<bool>("pluggedAtStart");
    QTest::newRow("colorimeter") << false << false;
    QTest::newRow("hand-held") << true << false;
    QTest::newRow("hand-held plugged at start") << true << true;
}

void tst_DisplayProfilingWalk::uniformityToResults()
{
    QFETCH(bool, handHeld);
    QFETCH(bool, pluggedAtStart);
    // Corners clearly dimmer than the centre.
    m_display->setUniformityLoss(0.3);
    PalimorTest::XvfbEdid edid;
    if (pluggedAtStart) {
        QVERIFY(edid.isUsable());
        QVERIFY(plugEditionMonitor(edid));
        // No display instrument chosen yet: the colorimeter until one connects.
        DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::lumoName);
        WorkflowSettings::instance()->open();
        QFile::remove(FileUtilities::instance()->productSupportFolder() + QStringLiteral("QuvzylG2WorkflowSettings.ini"));
        WorkflowSettings::instance()->open();
        QVERIFY(!DeviceSettings::instance()->hasDefaultDisplayDevice());
        QVERIFY(DisplayProfileUtil::setLuts(0, QVector<quint16>(DisplayProfileUtil::LutSize, 0)));
        m_instrument = world().plug(QStringLiteral("VexaGen2"));
        QVERIFY(m_instrument);
        QVERIFY(waitFor([] {
            return handHeldController()->isConnected()
                   && handHeldController()->currentMode() == QuorvaneDevice::kQuvDeviceModeSpotReflectance;
        }));
    }
    WalkWindow walk;
    MainFrame& frame = walk.frame;
    openUniformityStep(walk, handHeld, !pluggedAtStart);
    if (QTest::currentTestFailed())
        return;
    if (handHeld) {
        // The step's panel asks for the hand-held's calibration first.
        QVERIFY(waitFor([&] {
            for (QPushButton* button : frame.displayUniformityMeasurementView()->findChildren<QPushButton*>(
                     QStringLiteral("calibrateButton")))
                if (button->isVisible() && button->isEnabled()) {
                    button->click();
                    return true;
                }
            return false;
        }));
        QVERIFY(waitFor([] { return handHeldController()->calibrationStatus() == 1; }));
    }
    m_cellLeftOff = 4;
    QSignalSpy done(frame.fullScreenStack(), SIGNAL(sgMeasurementsDone(bool)));
    QVERIFY(measure(walk, done, {},
                    frame.displayUniformityMeasurementView()->findChild<QPushButton*>(QStringLiteral("btnStartMeasurement"))));
    QVERIFY(done.first().first().toBool());
    // The page's instruction told what went wrong and what to do, then went back.
    QVERIFY2(m_refusal.startsWith(QStringLiteral("The readings of this cell do not fit the greys shown"))
                 && m_refusal.endsWith(QStringLiteral(
                     "Place the instrument at the center of the orange ring and press Next to measure the cell again."))
                 && m_refusal.contains(QStringLiteral(" cd/m\u00B2 after ")) && !m_refusal.contains(QStringLiteral("cd/m2")),
             qPrintable(m_refusal));
    QCOMPARE(m_instructionAfterRefusal,
             QStringLiteral("Please place the device at the center of the orange ring and press Next."));
    QCOMPARE(m_cellsMeasured, 9);
    QCOMPARE(m_cellCentres.size(), 9);

    DisplayUniformityResultsView* results = frame.displayUniformityResultsView();
    frame.findChild<QPushButton*>(QStringLiteral("_nextButton"))->click();
    QVERIFY(PalimorTest::stepShown(&frame, results));
    auto* greys = results->findChild<QComboBox*>(QStringLiteral("_cbGreyLevels"));
    auto* gridArea = results->findChild<QWidget*>(QStringLiteral("_measurementGridWidget"));
    QVERIFY(greys && gridArea);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint centreCell = m_cellCentres.value({1, 1});
    const auto truth = [&](const QPoint& at, int level) {
        const QPointF relative(double(at.x() - screen.x()) / screen.width(), double(at.y() - screen.y()) / screen.height());
        return m_display->emittedXyz(QColor(level, level, level), relative).Y;
    };
    // White and 50 % grey (the dark grey's whole candelas say little).
    const QList<int> levels{255, 127};
    for (int index = 0; index < levels.size(); ++index) {
        QVERIFY(PalimorTest::chooseIndexByKeys(greys, index));
        for (auto cell = m_cellCentres.cbegin(); cell != m_cellCentres.cend(); ++cell) {
            const QMap<QString, QString> figures = DisplayWalkChecks::cellFigures(gridArea, cell.key().first,
                                                                                  cell.key().second);
            const double expected = truth(cell.value(), levels.at(index));
            const QString where = QStringLiteral("grey %1 cell [%2, %3]: shown %4, display %5")
                                      .arg(levels.at(index)).arg(cell.key().first).arg(cell.key().second)
                                      .arg(QStringList(figures.keys()).join(QLatin1Char('|')) + QLatin1Char(' ')
                                           + QStringList(figures.values()).join(QLatin1Char('|')))
                                      .arg(expected);
            bool number = false;
            const double luminance = figures.value(QStringLiteral("Luminance:")).toDouble(&number);
            QVERIFY2(number && qAbs(luminance - expected) <= 0.03 * expected + 1.0, qPrintable(where));
            // A lit display, not its black.
            QVERIFY2(levels.at(index) != 255 || luminance > 50.0, qPrintable(where));
            if (levels.at(index) != 255 || cell.key() == qMakePair(1, 1))
                continue;
            // The white's loss against the centre, as a whole per cent.
            const double lossExpected = 100.0 * (1.0 - expected / truth(centreCell, 255));
            QString lossText = figures.value(QStringLiteral("Luminance % \u2206:"));
            QVERIFY2(lossText.endsWith(QLatin1Char('%')), qPrintable(where));
            lossText.chop(1);
            QVERIFY2(qAbs(lossText.toDouble() - lossExpected) <= 2.0,
                     qPrintable(where + QStringLiteral(", loss %1 %").arg(lossExpected)));
        }
    }
}

PALIMOR_TEST_MAIN(tst_DisplayProfilingWalk)
#include "tst_DisplayProfilingWalk.moc"
