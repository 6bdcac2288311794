/*
 * Steers a display profiling run from the first patch to the final black reading. onPageShown()
 * resets the run and nextList() fetches a patch list from the engine; processMeasurement() then
 * files each reading, and the end of the first list brings in a second one, extended by spot and
 * image colours. After the second list buildTemporaryProfile() has a thread build a profile, whose
 * LUT is loaded into the display before white and black are measured through it. m_state holds the
 * next step, m_index the current patch. The engine's profile object is shared with the thread, so
 * it may be released or refilled only when no build is running.
 */
#include "DisplayMeasureTestPatchesModel.h"

#include "BaseDisplayController.h"
#include "ColorToolsLogger.h"
#include "CreateProfileThread.h"
#include "Customization.h"
#include "Cxf3DisplayMeasurementFile.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayPatchColor.h"
#include "DisplayPatchTiming.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileUtil.h"
#include "DisplayProfileWrapper.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "MarendoUtil.h"
#include "MeasuredColorValue.h"
#include "QuartzelTarget.h"
#include "SpectralColorValue.h"
#include "Utilities.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace TestPatchesModelLocal {

constexpr unsigned long PageShownWaitMs = 1000;
// What the profile thread reports for a failed display build: the thread
// gives status 0 with a false result, which must not read as success.
constexpr int FailedBuildStatus = -1;
// This and the two codes below reach the receiver of sgProfilingDone through m_status, in the
// place of a status from the thread: this one when the build could not be started, the others when
// a built profile could not be applied.
constexpr int SerialisationFailed = 12;
constexpr int LutNotApplied = 82;
constexpr int VendorLutRefused = 125;

// The measured colour as XYZ: its XYZ value, else its spectrum as emission.
bool measuredXyz(const Quvx::MeasuredColorValue& measured, Quvx::XYZColorValue& xyz)
{
    // A stored XYZ wins, so the spectrum is converted only when there is none. On a false result
    // xyz holds nothing usable.
    Quvx::ColorValue* value = nullptr;
    Quvx::XYZColorValue* stored = nullptr;
    if (measured.color().colorValue(kQuvColorSpace_XYZ, value) && value && value->toXYZ(stored)) {
        xyz = *stored;
        return true;
    }
    Quvx::SpectralColorValue* spectrum = nullptr;
    return measured.color().colorValue(kQuvColorSpace_Spectral, value) && value && value->toSpectral(spectrum)
           && spectrum->convertEmissiveTo(xyz);
}

bool emissiveXyz(const Quvx::Patch& patch, Quvx::XYZColorValue& xyz)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    return patch.measuredColor(ILLUMINATION_EMISSIVE, measured) && measured && measuredXyz(*measured, xyz);
}

// The measured swatches are painted relative to the display's white. The
// instruction page measured it before any hardware or manual adjustment:
// the white patch of the list gives the white the patches were measured with.
void keepMeasuredWhite(const Quvx::PatchList_t& patches)
{
    for (const Quvx::Patch& patch : patches) {
        QColor rgb;
        Quvx::XYZColorValue white;
        // The reading is looked up last, so white is filled only from a patch whose target is full
        // white. The first such patch with a usable reading wins; without one the white point
        // stays as it was.
        if (DisplayPatchColor::rgbTarget(patch, rgb) && rgb == QColor(255, 255, 255) && emissiveXyz(patch, white)) {
            Quvx::XYZColorValue::setWhitePoint(&white, Quvx::ColorValue::currentDisplay());
            return;
        }
    }
}

// Y, x, y of an XYZ; false for black (no chromaticity).
bool toYxy(double X, double Y, double Z, double out[3])
{
    // For X=95.05, Y=100, Z=108.9 the sum is 303.95, which gives x=0.3127 and y=0.3290. A sum of
    // zero would divide by zero, so out is then left untouched and the caller must have filled it
    // beforehand.
    const double sum = X + Y + Z;
    if (sum <= 0)
        return false;
    out[0] = Y;
    out[1] = X / sum;
    out[2] = Y / sum;
    return true;
}

// An 8-bit sRGB colour (IEC 61966-2-1, D65) as Y (0-100), x, y.
bool srgbToYxy(const QColor& color, double out[3])
{
    const auto linear = [](int value) {
        const double v = value / 255.0;
        // The curve has a straight part near black: 10/255=0.0392 is divided by 12.92 and gives
        // 0.0030, while 11/255=0.0431 already takes the power branch.
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double r = linear(color.red()), g = linear(color.green()), b = linear(color.blue());
    // White has r=g=b=1, so each row adds up to the white of D65: X=95.05, Y=100, Z=108.9.
    const double X = 100 * (0.4124 * r + 0.3576 * g + 0.1805 * b);
    const double Y = 100 * (0.2126 * r + 0.7152 * g + 0.0722 * b);
    const double Z = 100 * (0.0193 * r + 0.1192 * g + 0.9505 * b);
    return toYxy(X, Y, Z, out);
}

QString tableLine(int number, double a, double b, double c)
{
    // arg() fills the lowest-numbered marker first, so %0 takes the patch number.
    return QStringLiteral("%0\t%1\t%2\t%3\n").arg(number).arg(a).arg(b).arg(c);
}

Logger* measurementLog()
{
    return Logger::getInstance(Logger::applicationLogName(QStringLiteral("MeasurementLogger.txt")));
}

}

// The model owns the target and deletes it in the destructor; options and measurements are
// borrowed and must outlive it.
DisplayMeasureTestPatchesModel::DisplayMeasureTestPatchesModel(DisplayProfileOptionsInfo* options,
                                                               DisplayMeasurementInfo* measurements)
    : QObject(nullptr)
    , m_options(options)
    , m_measurements(measurements)
    , m_target(new QuartzelTarget())
{
}

DisplayMeasureTestPatchesModel::~DisplayMeasureTestPatchesModel()
{
    // A QThread must not be destroyed while it runs, so the destructor blocks until a build still
    // held here has ended.
    if (m_profileThread) {
        m_profileThread->wait();
        delete m_profileThread;
    }
    delete m_target;
}

QColor DisplayMeasureTestPatchesModel::currentPatchColor() const
{
    // The index can be out of range when no list was fetched, for example after nextList() failed
    // and left m_patches empty; black is then shown.
    if (m_index < 0 || m_index >= m_patches.size()) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Not enough patches in the list or the index is wrong."));
        return QColor(Qt::black);
    }
    return DisplayPatchColor::rgbTargetOrBlack(m_patches.at(m_index));
}

bool DisplayMeasureTestPatchesModel::onPageShown()
{
    // Must be true before nextList() is called below, which uses it to choose where the list is
    // stored. m_phase is not reset here: in the uniformity phase nextList() gives the uniformity
    // patches.
    m_firstList = true;
    m_processed = 0;
    // The engine object may still be in the hands of an abandoned build.
    if (m_profileThread && m_profileThread->isRunning())
        m_profileThread->wait();
    // Drops the old thread and its connection, so that a late result cannot touch this run. Only
    // then, with the build at an end, is the engine object it worked on released.
    releaseProfileThread();
    m_options->releaseDisplayProfileObject();
    Utilities::getInstance()->sleepMs(DisplayPatchTiming::scaled(TestPatchesModelLocal::PageShownWaitMs));
    // Counted before nextList() stores new lists, so the total shown in the progress message rests
    // on the four lists as they stood when the page opened.
    m_totalPatches = 0;
    for (int kind = 0; kind <= 3; ++kind)
        m_totalPatches += m_measurements->displayMeasurements(kind).size();
    m_state = PreCalStatus_MeasurePatches;
    m_profileBuilt = false;
    return nextList();
}

bool DisplayMeasureTestPatchesModel::nextList()
{
    m_index = 0;
    m_patches.clear();
    // Set again for each list, because onPageShown() releases the object that the run before
    // worked with.
    m_target->setProfileObject(m_options->displayProfileObject(WorkflowModel::getWorkflowType()));
    if (!m_target->getNextTarget(m_patches)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("nextList() failed."));
        return false;
    }
    // Uniformity patches are not put into the measurement record here; processTestPatch() stores
    // them in one go after the last reading.
    if (m_phase == UniformityPatches) {
        if (!m_target->getUniformityPatches(m_patches)) {
            Logger::displayError(LOG_LOCATION, QStringLiteral("getUniformityPatches() failed."));
            return false;
        }
        return !m_patches.isEmpty();
    }
    if (m_patches.isEmpty()) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("QuvDisplayProfileObjectGetNextTarget() returned 0 patches."));
        return false;
    }
    if (m_firstList) {
        m_measurements->setMeasurements(0, m_patches);
        return true;
    }
    // Stored before the spots and images are appended, so that kind 1 holds the optimisation
    // patches alone. setDisplayMeasurements() relies on its size to cut the joined list apart
    // again.
    m_measurements->setMeasurements(1, m_patches);
    appendSpotAndImageTargets();
    return !m_patches.isEmpty();
}

// The spot and image colours follow the optimisation patches, as the display
// colours that the engine finds for their L*a*b* or spectral targets.
void DisplayMeasureTestPatchesModel::appendSpotAndImageTargets()
{
    const Quvx::PatchList_t spots = m_measurements->displayMeasurements(2);
    const Quvx::PatchList_t images = m_measurements->displayMeasurements(3);
    const Quvx::PatchList_t joined = spots + images;
    if (joined.isEmpty())
        return;
    // Spots and images go to the engine in one call and are told apart afterwards by position, so
    // the order of joined matters. An answer of another length cannot be matched patch by patch,
    // and nothing is then appended.
    Quvx::PatchList_t answer = DisplayProfileWrapper::optimizedTargets(m_options->displayProfile(), joined);
    if (answer.size() != joined.size())
        return;
    for (int i = 0; i < answer.size(); ++i) {
        Quvx::ColorValue* value = nullptr;
        // The original L*a*b* and spectral targets are put back beside the display colour the
        // engine found. Duplicates are set, so that no value object is shared between two patches.
        if (joined.at(i).targetColor(kQuvColorSpace_Lab, value) && value)
            answer[i].setTargetColor(Quvx::ColorValue::duplicate(value));
        if (joined.at(i).targetColor(kQuvColorSpace_Spectral, value) && value)
            answer[i].setTargetColor(Quvx::ColorValue::duplicate(value));
    }
    // With 3 spots and 5 images, answer entries 0 to 2 are the spots and 3 to 7 the images. The
    // new lists also replace the stored kinds 2 and 3, to keep the counts in step with m_patches.
    const Quvx::PatchList_t newSpots = answer.mid(0, spots.size());
    const Quvx::PatchList_t newImages = answer.mid(spots.size());
    m_patches += newSpots;
    m_patches += newImages;
    m_measurements->setMeasurements(2, newSpots);
    m_measurements->setMeasurements(3, newImages);
}

int DisplayMeasureTestPatchesModel::processMeasurement(const Quvx::MeasuredColorValue& measured)
{
    Logger::displayInfo(
        QStringLiteral("DisplayMeasureTestPatchesModel::processMeasurement, uniformityPhase = %1.").arg(m_phase));
    // The reading is refused before any state changes: m_state and m_index stay as they are, so
    // the same patch can be measured again.
    if (!DisplayPatchColor::hasDisplayMeasurement(measured)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("No XYZ or Spectral data."));
        return PreCalStatus_NoColorData;
    }
    // The result becomes the new state. An error state therefore sticks: later readings skip this
    // step until onPageShown() or setPhase() sets a measuring state again.
    if (m_state == PreCalStatus_MeasurePatches)
        m_state = processTestPatch(measured);
    // Until the profile thread has reported, the states below are not acted on, and the caller
    // just learns where the patch lists stand.
    if (!m_profileBuilt)
        return m_state;
    switch (m_state) {
    // This reading is not used as the white; it moves the state on, and the next reading is the
    // white one. finishProfileBuild() sets the white state itself once the LUT is applied.
    case PreCalStatus_PatchesDone:
        Logger::displayInfo(QStringLiteral("Done measuring test patches. Setting the next state to Measure White."));
        m_state = PreCalStatus_MeasureWhite;
        break;
    case PreCalStatus_MeasureWhite:
        m_state = processReference(measured, true);
        break;
    case PreCalStatus_MeasureBlack:
        m_state = processReference(measured, false);
        break;
    case PreCalStatus_SkipToResults:
        m_state = PreCalStatus_ResultsDone;
        break;
    // The state stays the same after a good reading, so one reading after another is passed to the
    // controller until the state is changed elsewhere.
    case PreCalStatus_UniformitySetLuminance:
        m_state = processUniformityLuminance(measured);
        break;
    default:
        break;
    }
    return m_state;
}

int DisplayMeasureTestPatchesModel::processReference(const Quvx::MeasuredColorValue& measured, bool white)
{
    Logger::displayInfo(white ? QStringLiteral("Received White measurement. ") : QStringLiteral("Received Black measurement. "));
    Quvx::XYZColorValue xyz;
    // A reading without usable XYZ is not stored, and the error state that is returned ends the
    // sequence of white and black.
    if (!TestPatchesModelLocal::measuredXyz(measured, xyz)) {
        Logger::displayError(LOG_LOCATION, white ? QStringLiteral("Error occurred processing white measurement.")
                                                 : QStringLiteral("Error occurred processing black measurement."));
        return PreCalStatus_SetMeasureError;
    }
    const QString values = QStringLiteral("X=%1, Y=%2, Z=%3.").arg(xyz.X()).arg(xyz.Y()).arg(xyz.Z());
    if (white) {
        m_options->setMeasuredWhite(xyz);
        Logger::displayInfo(QStringLiteral("White Point Measurement: ") + values);
        Logger::displayInfo(QStringLiteral("Setting the next state to Measure black. "));
        return PreCalStatus_MeasureBlack;
    }
    m_options->setMeasuredBlack(xyz);
    Logger::displayInfo(QStringLiteral("Black Point Measurement: ") + values);
    Logger::displayInfo(QStringLiteral("Setting the next state to Results Done. "));
    return PreCalStatus_ResultsDone;
}

int DisplayMeasureTestPatchesModel::processUniformityLuminance(const Quvx::MeasuredColorValue& measured)
{
    Quvx::XYZColorValue xyz;
    Quvx::YxyColorValue yxy;
    if (!TestPatchesModelLocal::measuredXyz(measured, xyz) || !xyz.convertTo(yxy)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Error occurred in PreCalStatus_UniformitySetLuminance."));
        return PreCalStatus_SetMeasureError;
    }
    // yxy is a local, so the pointer is valid only for the length of this call.
    if (BaseDisplayController* controller = Customization::getInstance()->displayController())
        controller->observerDone(&yxy);
    return PreCalStatus_UniformitySetLuminance;
}

int DisplayMeasureTestPatchesModel::processTestPatch(const Quvx::MeasuredColorValue& measured)
{
    if (m_index < 0 || m_index >= m_patches.size()) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Not enough patches in the list or the index is wrong."));
        return PreCalStatus_SetTargetError;
    }
    Quvx::Patch& patch = m_patches[m_index];
    // The patch gets a copy of its own, as the caller's reading may not live as long as the list.
    patch.addMeasuredColor(new Quvx::MeasuredColorValue(measured));
    Quvx::MeasuredColorValue* emissive = nullptr;
    // Reads the value back under the emissive key: a reading filed under another illumination
    // would not be found by the later steps, so it is an error here.
    if (!patch.measuredColor(ILLUMINATION_EMISSIVE, emissive) || !emissive)
        return PreCalStatus_SetTargetError;
    // In a list of three, the readings at indexes 0 and 1 step on, and the one at index 2 falls
    // through to the end-of-list handling. The index then stays on the last patch until nextList()
    // resets it.
    if (m_index < m_patches.size() - 1) {
        ++m_index;
        postProgress();
        return PreCalStatus_MeasurePatches;
    }
    // Uniformity readings go to the record alone; they are not handed to the engine's profile
    // object and do not lead to another list.
    if (m_phase == UniformityPatches) {
        m_measurements->setUniformityMeasurements(m_patches);
        return PreCalStatus_UniformityPatchesDone;
    }
    // Must run while m_firstList still has its old value, since that decides which kinds the
    // readings are stored under.
    if (!setDisplayMeasurements(m_patches)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Error occurred setting patch measurements."));
        return PreCalStatus_SetMeasureError;
    }
    // The order matters: the flag is cleared so that nextList() fetches the second list, and the
    // white is taken from m_patches before nextList() empties it. The caller sees the same
    // measuring state as between two patches, so the change of list needs no handling there.
    if (m_firstList) {
        m_firstList = false;
        TestPatchesModelLocal::keepMeasuredWhite(m_patches);
        return nextList() ? PreCalStatus_MeasurePatches : PreCalStatus_SetTargetError;
    }
    logMeasurementTables();
    return PreCalStatus_PatchesDone;
}

void DisplayMeasureTestPatchesModel::postProgress()
{
    // Leaves before m_processed is raised, so uniformity patches do not count towards the total of
    // the profiling patches.
    if (m_phase == UniformityPatches) {
        const Customization* edition = Customization::getInstance();
        emit sgStatusMessage(edition->supportsUniformityCorrectionStep()
                                 ? tr("Measuring uniformity patches")
                                 : tr("Measuring uniformity patches. This may take approximately %1 minutes.")
                                       .arg(edition->uniformityMeasurementMinutes()));
        return;
    }
    // Runs on across both lists: it is reset in onPageShown(), not in nextList().
    ++m_processed;
    emit sgStatusMessage(tr("Processing patch %1 of %2").arg(m_processed).arg(m_totalPatches));
}

bool DisplayMeasureTestPatchesModel::setDisplayMeasurements(Quvx::PatchList_t& measured)
{
    // The engine gets the readings first, before nextList() asks it for the second list and before
    // the profile is built. If it refuses them, the record is left unchanged.
    if (!DisplayProfileWrapper::setPatches(m_options->displayProfile(), 0, measured)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to set the display Measurements in the profile object."));
        return false;
    }
    logPatchMeasurements(measured);
    if (m_firstList) {
        if (m_measurements->setDisplayMeasurements(0, measured))
            return true;
        Logger::displayError(LOG_LOCATION, QStringLiteral(" DisplayMeasureTestPatchesModel::setDisplayMeasurements(): "
                                                          "Error setting first display patch set."));
        return false;
    }
    Logger::displayInfo(QStringLiteral("storing iterative patch data.\n"));
    // The second list was joined as optimisation, spots, images, and the stored sizes give the
    // cuts: with 20, 3 and 5 patches the parts start at 0, 20 and 23. The chain of && stops at the
    // first failure, so the kinds after it are not stored.
    const int optimisation = m_measurements->displayMeasurements(1).size();
    const int spots = m_measurements->displayMeasurements(2).size();
    const bool stored = m_measurements->setDisplayMeasurements(1, measured.mid(0, optimisation))
                        && m_measurements->setDisplayMeasurements(2, measured.mid(optimisation, spots))
                        && m_measurements->setDisplayMeasurements(3, measured.mid(optimisation + spots));
    if (!stored)
        Logger::displayError(LOG_LOCATION, QStringLiteral(" DisplayMeasureTestPatchesModel::setDisplayMeasurements(): "
                                                          "Error setting Display Iterative patch set."));
    return stored;
}

void DisplayMeasureTestPatchesModel::logPatchMeasurements(const Quvx::PatchList_t& measured) const
{
    Logger::displayInfo(QStringLiteral("Post-calibration patch measurements -----------------------------------------------"));
    for (const Quvx::Patch& patch : measured) {
        QColor rgb;
        Quvx::XYZColorValue xyz;
        if (!DisplayPatchColor::rgbTarget(patch, rgb) || !TestPatchesModelLocal::emissiveXyz(patch, xyz))
            continue;
        Logger::displayInfo(QStringLiteral("RGB:\t %1\t %2\t %3\t XYZ:\t %4\t %5\t %6")
                                .arg(double(rgb.red()), 8, 'f', 4)
                                .arg(double(rgb.green()), 8, 'f', 4)
                                .arg(double(rgb.blue()), 8, 'f', 4)
                                .arg(xyz.X(), 8, 'f', 4)
                                .arg(xyz.Y(), 8, 'f', 4)
                                .arg(xyz.Z(), 8, 'f', 4));
    }
}

// Two tables over the stored lists of kinds 0 to 3: RGB and XYZ to the
// display log, both as Yxy to the measurement log.
void DisplayMeasureTestPatchesModel::logMeasurementTables() const
{
    QString rgbText = QStringLiteral("----------RGB Values------------------- \n");
    QString xyzText = QStringLiteral("----------XYZ values------------------- \n");
    QString rgbYxyText = QStringLiteral("----------RGB to Yxy Values------------------- \n");
    QString xyzYxyText = QStringLiteral("----------XYZ to Yxy Values------------------- \n");
    int number = 0;
    for (int kind = 0; kind <= 3; ++kind) {
        for (const Quvx::Patch& patch : m_measurements->displayMeasurements(kind)) {
            // Raised for each patch across all kinds, before one without a reading is skipped. A
            // number thus means the same patch in all four tables, and an unmeasured patch leaves
            // a gap in the XYZ ones.
            ++number;
            // srgbToYxy() leaves the array untouched for black, so the zeros set here are what its
            // row shows.
            double yxy[3] = {0, 0, 0};
            const QColor rgb = DisplayPatchColor::rgbTargetOrBlack(patch);
            rgbText += TestPatchesModelLocal::tableLine(number, rgb.red(), rgb.green(), rgb.blue());
            TestPatchesModelLocal::srgbToYxy(rgb, yxy);
            rgbYxyText += TestPatchesModelLocal::tableLine(number, yxy[0], yxy[1], yxy[2]);
            Quvx::XYZColorValue xyz;
            if (!TestPatchesModelLocal::emissiveXyz(patch, xyz))
                continue;
            xyzText += TestPatchesModelLocal::tableLine(number, xyz.X(), xyz.Y(), xyz.Z());
            // Cleared again, as a reading that sums to zero would otherwise repeat the values
            // worked out from the RGB target.
            yxy[0] = yxy[1] = yxy[2] = 0;
            TestPatchesModelLocal::toYxy(xyz.X(), xyz.Y(), xyz.Z(), yxy);
            xyzYxyText += TestPatchesModelLocal::tableLine(number, yxy[0], yxy[1], yxy[2]);
        }
    }
    Logger::displayInfo(rgbText + xyzText);
    TestPatchesModelLocal::measurementLog()->info(rgbYxyText + xyzYxyText);
}

QString DisplayMeasureTestPatchesModel::temporaryProfileFileName(const QString& profileName)
{
    return withIccSuffix(profileName.isEmpty() ? QStringLiteral("tmpQuvProfile") : profileName);
}

void DisplayMeasureTestPatchesModel::releaseProfileThread()
{
    if (!m_profileThread)
        return;
    // Disconnecting first keeps a late result from reaching this object. A thread still running
    // cannot be deleted at once, so it is left to delete itself when it finishes; the pointer is
    // cleared in both cases.
    disconnect(m_profileThread, nullptr, this, nullptr);
    if (m_profileThread->isRunning())
        connect(m_profileThread, &QThread::finished, m_profileThread, &QObject::deleteLater);
    else
        delete m_profileThread;
    m_profileThread = nullptr;
}

void DisplayMeasureTestPatchesModel::buildTemporaryProfile()
{
    releaseProfileThread();
    const int type = WorkflowModel::getWorkflowType();
    m_profileThread = new CreateProfileThread(static_cast<eWorkflowType>(type));
    // Connected before the thread is started, so that even a very short build cannot finish
    // unheard.
    connect(m_profileThread, &CreateProfileThread::sgProfilingThreadFinished, this,
            &DisplayMeasureTestPatchesModel::onProfilingThreadFinished);
    QString text;
    QuvProfileDisplayParamsRef params = m_options->createProfileDisplayParams(type);
    Quvx::ColorToolsLogger::getInstance();
    Cxf3DisplayMeasurementFile file(Quvx::ColorToolsLogger::getStream(0));
    // The && checks params before use. The whole record is turned into text here, so the thread
    // works from this text and not from m_measurements.
    const bool serialised = params && file.toCxfString(*m_measurements, params, text, true);
    // Released on success and on failure alike, before the early return below; the thread is given
    // the text and does not need the parameters.
    QuvProfileDisplayParamsRelease(params);
    if (!serialised) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to serialize DisplayInfo"));
        m_status = TestPatchesModelLocal::SerialisationFailed;
        // This failure is signalled from within the call, before it returns, whereas a started
        // build reports later through onProfilingThreadFinished(). The unstarted thread object
        // stays until the next release.
        emit sgProfilingDone(m_status);
        return;
    }
    // Kept as a member, because finishProfileBuild() looks for the file under this path once the
    // thread is done.
    m_temporaryProfilePath = WholeFile::privateTempPath(temporaryProfileFileName(m_options->measurementName()));
    // A profile left by an earlier run must not pass for this one's.
    QFile::remove(m_temporaryProfilePath);
    m_profileThread->startDisplayProfile(m_options->displayProfile(), text, m_temporaryProfilePath, false);
}

void DisplayMeasureTestPatchesModel::abandonProfileBuild()
{
    if (!m_profileThread)
        return;
    // Its end reports nothing. It works on the engine object, which the step
    // releases or refills once the run has ended: it is waited for.
    disconnect(m_profileThread, nullptr, this, nullptr);
    // releaseProfileThread() alone would leave a running thread to end by itself; waiting first
    // means the engine object is free when this returns.
    if (m_profileThread->isRunning())
        m_profileThread->wait();
    releaseProfileThread();
}

void DisplayMeasureTestPatchesModel::onProfilingThreadFinished(bool profileCreationResult, int xrStatus)
{
    // A build released before its result arrived (a new page run) reports nothing.
    if (sender() && sender() != m_profileThread)
        return;
    m_status = xrStatus;
    // Says that the build has ended, not that it succeeded; it opens the white and black steps in
    // processMeasurement().
    m_profileBuilt = true;
    // Both answers must be good. A false result with status 0 becomes -1, a false result with
    // status 5 stays 5, and a true result with status 0 goes on to finishProfileBuild().
    const bool created = xrStatus == 0 && profileCreationResult;
    m_options->setProfileInstalled(created);
    if (created)
        finishProfileBuild();
    else if (m_status == 0)
        m_status = TestPatchesModelLocal::FailedBuildStatus;
    // Sent last, since finishProfileBuild() may replace m_status with a code of its own and also
    // sets the state that the receiver goes on from.
    emit sgProfilingDone(m_status);
}

// The temporary profile's LUT into the display (and the vendor's monitor).
void DisplayMeasureTestPatchesModel::finishProfileBuild()
{
    const int display = displayIndex();
    if (!QFile::exists(m_temporaryProfilePath)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to apply luts from profile: %1 to display index: %2 "
                                                          "because file does not exist. ")
                                               .arg(m_temporaryProfilePath)
                                               .arg(display));
        m_status = TestPatchesModelLocal::LutNotApplied;
        return;
    }
    if (!DisplayProfileUtil::loadLutsFromProfile(m_temporaryProfilePath, display)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to apply luts from profile: %1 to display index: %2")
                                               .arg(m_temporaryProfilePath)
                                               .arg(display));
        m_status = TestPatchesModelLocal::LutNotApplied;
        return;
    }
    MarendoUtil* vendor = MarendoUtil::getInstance();
    // A vendor monitor needs the LUTs a second time, through its own interface, after they were
    // loaded for the display.
    if (vendor->isVendorMonitor(display)) {
        QString errorText;
        if (!vendor->setLutsFromProfile(display, m_temporaryProfilePath, errorText)) {
            Logger::displayError(LOG_LOCATION, errorText);
            m_status = TestPatchesModelLocal::VendorLutRefused;
            return;
        }
    }
    // Reached only when each LUT step has succeeded; the early returns above leave m_state as it
    // was and report through m_status.
    m_state = PreCalStatus_MeasureWhite;
}

void DisplayMeasureTestPatchesModel::setPhase(int phase)
{
    switch (phase) {
    // Changes the phase alone, so a run in progress keeps its state.
    case ProfilingPatches:
        m_phase = phase;
        break;
    // Readings are taken as patches again, but the list is not fetched here: m_patches holds the
    // uniformity patches only after the next nextList().
    case UniformityPatches:
        m_phase = phase;
        m_state = PreCalStatus_MeasurePatches;
        break;
    // White and then black are measured again, which processMeasurement() does only when the
    // profile build has ended.
    case AfterUniformity:
        m_phase = phase;
        m_state = PreCalStatus_MeasureWhite;
        break;
    default:
        Logger::displayError(LOG_LOCATION, QStringLiteral("This should never happen."));
        break;
    }
}

int DisplayMeasureTestPatchesModel::displayIndex() const
{
    return m_options->displayIndex();
}

bool DisplayMeasureTestPatchesModel::isDuplicateMeasurement()
{
    // Meant to be asked after processMeasurement() has stepped on: at m_index 5 the last reading
    // is on patch 4 and the one before it on patch 3. At index 0 nothing has been measured yet.
    if (m_index <= 0 || m_index > m_patches.size())
        return false;
    const Quvx::Patch& last = m_patches.at(m_index - 1);
    const QColor target = DisplayPatchColor::rgbTargetOrBlack(last);
    Quvx::XYZColorValue current;
    const bool hasCurrent = TestPatchesModelLocal::emissiveXyz(last, current);
    const QString line = QStringLiteral("%0\t%1\t%2\n");
    Logger::displayInfo(QStringLiteral("Current Target ") + line.arg(target.red()).arg(target.green()).arg(target.blue()));
    Logger::displayInfo(QStringLiteral("Current Measured ") + line.arg(current.X()).arg(current.Y()).arg(current.Z()));
    Quvx::XYZColorValue previous;
    // The first reading of a list has no predecessor in m_patches, so it is never called a
    // duplicate.
    if (m_index < 2 || !hasCurrent || !TestPatchesModelLocal::emissiveXyz(m_patches.at(m_index - 2), previous))
        return false;
    // One channel that differs by 1.0 or more makes the readings distinct. X 40.2 and 40.9, Y 30.0
    // and 30.5, Z 20.0 and 20.3 count as duplicates, as all three differences stay below 1.0.
    if (std::abs(current.X() - previous.X()) >= 1.0 || std::abs(current.Y() - previous.Y()) >= 1.0
        || std::abs(current.Z() - previous.Z()) >= 1.0)
        return false;
    // The targets are logged for comparison but play no part in the result: two patches with truly
    // similar colours are reported as well.
    const QColor previousTarget = DisplayPatchColor::rgbTargetOrBlack(m_patches.at(m_index - 2));
    Logger::displayInfo(QStringLiteral("Prev Measured ") + line.arg(previous.X()).arg(previous.Y()).arg(previous.Z()));
    Logger::displayInfo(QStringLiteral("Previous Target ")
                        + line.arg(previousTarget.red()).arg(previousTarget.green()).arg(previousTarget.blue()));
    Logger::displayInfo(QStringLiteral("!!!!!!!!!Identified duplicate measurement!!!!!!!!!"));
    return true;
}
