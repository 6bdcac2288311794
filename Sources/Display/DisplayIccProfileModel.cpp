/*
 * Builds an ICC profile from a display's stored measurements, installs it and reports the white
 * point, luminance, contrast and primaries achieved. startProfileCreation serialises the
 * measurements and hands them to the creation thread; installCreatedProfile later activates the
 * saved file, computes the results and writes the display's records. Results are kept in members
 * that computeResults fills and onDisplayMeasurementsUpdated clears when other measurements are
 * loaded. Monitoring choices are held in memory by display name until storeMonitoringChoices
 * writes them. The remaining methods supply target and achieved values, preview images and the
 * switch between the former and the new profile.
 */
#include "DisplayIccProfileModel.h"

#include "AmbientMonitorIntervalNames.h"
#include "AmbientMonitorModeNames.h"
#include "ColorToolsLogger.h"
#include "ConfirmationMessage.h"
#include "CreateProfileThread.h"
#include "Customization.h"
#include "Cxf3DisplayMeasurementFile.h"
#include "DeviceProfileRecordManager.h"
#include "DeviceSettings.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayOptionNames.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileUtil.h"
#include "IlluminantNames.h"
#include "LogStream.h"
#include "Logger.h"
#include "LutsErrorView.h"
#include "MarendoUtil.h"
#include "MeasuredColorValue.h"
#include "ProfilesDirectory.h"
#include "QuartzelSDKWrapper.h"
#include "QuitDisplayHandler.h"
#include "RgbColorValue.h"
#include "SpectralColorValue.h"
#include "UVPrimeColorValue.h"
#include "Utilities.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"
#include "WholeFile.h"

#include <WholeFileSettings.h>

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QVector>

#include <cmath>

namespace DisplayIccProfileModelDetail {

// Status given to onProfilingThreadFinished when serialising fails and no thread was started.
constexpr int CancelledStatus = 53;
// The default display device type for which ambient monitoring is offered.
constexpr int LumoFamily = 11;
// Superscript two as UTF-8 bytes. It has to go through fromUtf8; read as Latin-1 it would show as
// two characters.
constexpr const char* squared = "\xC2\xB2";

QString fixed3(double value)
{
    return QString::number(value, 'f', 3);
}

// Takes ready-made number text, so each caller picks its own rounding: "120" becomes "120 cd/m²".
QString candelaText(const QString& number)
{
    return QStringLiteral("%1 cd/m").arg(number) + QString::fromUtf8(squared);
}

QString applicationName()
{
    return Customization::getInstance()->applicationName();
}

// XYZ of the first value of the patch's emissive measurement.
bool emissiveXyz(const Quvx::Patch& patch, Quvx::XYZColorValue& xyz)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    if (!patch.measuredColor(ILLUMINATION_EMISSIVE, measured) || !measured)
        return false;
    Quvx::ColorValue* first = nullptr;
    if (!measured->colorValueByIndex(0, first) || !first)
        return false;
    Quvx::XYZColorValue* asXyz = nullptr;
    if (first->toXYZ(asXyz) && asXyz) {
        xyz = *asXyz;
        return true;
    }
    // A value that does not convert to XYZ directly is tried as a spectrum. Callers must not use
    // xyz when the result is false.
    Quvx::SpectralColorValue* spectrum = nullptr;
    return first->toSpectral(spectrum) && spectrum && spectrum->convertEmissiveTo(xyz);
}

// The patch's RGB target truncated to integers; black without one.
void rgbTarget(const Quvx::Patch& patch, int& r, int& g, int& b)
{
    // Set before the early return, so a patch without an RGB target also matches a search for 0,
    // 0, 0.
    r = g = b = 0;
    Quvx::ColorValue* value = nullptr;
    Quvx::RgbColorValue* rgb = nullptr;
    if (!patch.targetColor(kQuvColorSpace_RGB, value) || !value || !value->toRgb(rgb) || !rgb)
        return;
    // Truncation matters to the exact comparisons made later: 254.9 becomes 254 and does not count
    // as full red.
    r = static_cast<int>(rgb->R());
    g = static_cast<int>(rgb->G());
    b = static_cast<int>(rgb->B());
}


}

DisplayIccProfileModel::DisplayIccProfileModel(DisplayProfileOptionsInfo* options, DisplayMeasurementInfo* measurements)
    : m_options(options)
    , m_measurements(measurements)
{
    m_notAvailableText = tr("n/a");
    m_nativeText = tr("Native");
    m_cctFormat = QStringLiteral("CCT: %1K");
    // There is no %1 here: arg() fills the lowest-numbered markers first, so %2 takes its first
    // argument and %3 its second.
    m_xyFormat = QStringLiteral("x: %2, y: %3");
    m_uvFormat = QStringLiteral("u': %2, v': %3");
    // Must come last, because it builds its texts from the strings and formats set above.
    resetResults();
}

DisplayIccProfileModel::~DisplayIccProfileModel() = default;

// An empty name makes the next profileName call build the default again.
void DisplayIccProfileModel::clearProfileName()
{
    m_options->setMeasurementName(QString());
}

void DisplayIccProfileModel::setProfileName(const QString& name)
{
    m_options->setMeasurementName(name);
}

// Reading the name can also set it: an empty one is replaced by the default for the display and
// stored, so later calls return the same text.
QString DisplayIccProfileModel::profileName()
{
    if (m_options->measurementName().isEmpty())
        m_options->setMeasurementName(defaultProfileName(m_options->displayName()));
    return m_options->measurementName();
}

// Measurement types 0 and 1 must both be present and complete; types 2 and 3 are not checked.
// Flare correction and smart control add the ambient conditions below.
bool DisplayIccProfileModel::isDataComplete()
{
    Logger::displayInfo("DisplayIccProfileModel::isDataComplete() ----");
    for (int type : {0, 1}) {
        if (m_measurements->displayMeasurements(type).isEmpty() || !m_measurements->hasCompleteMeasurements(type))
            return false;
    }
    if (m_options->flareCorrection() || m_options->ambientLightSmartControl()) {
        // -1.0 marks a missing ambient reading. It is an assigned marker, so the exact comparison
        // works, and 0 lux counts as measured.
        if (m_options->ambientLux() == -1.0)
            return false;
        // Smart control alone needs just the lux value; flare correction also needs at least one
        // flare measurement.
        if (m_options->flareCorrection() && m_measurements->flareMeasurements().isEmpty())
            return false;
    }
    Logger::displayInfo("DisplayIccProfileModel::isDataComplete() = success.");
    return true;
}

// Works in two stages: the measurements and options are turned into text here, then the thread
// builds the profile from that text in a temporary file. Failure in the first stage ends through
// the same handler as a finished thread.
void DisplayIccProfileModel::startProfileCreation(const QString& name)
{
    IccProfileModel::startProfileCreation(name);
    const int type = WorkflowModel::getWorkflowType();
    Cxf3DisplayMeasurementFile document(Quvx::ColorToolsLogger::getStream(1));
    QuvProfileDisplayParamsRef params = m_options->createProfileDisplayParams(type);
    QString text;
    const bool serialised = params && document.toCxfString(*m_measurements, params, text, true);
    // The parameters are needed only for serialising, so they are released here, before the
    // success and failure paths part.
    if (params)
        QuvProfileDisplayParamsRelease(params);
    if (!serialised) {
        if (LogStream* log = Quvx::ColorToolsLogger::getStream(1))
            log->error(LOG_LOCATION, QStringLiteral("Failed to serialize DisplayInfo"));
        else
            Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to serialize DisplayInfo"));
        QMessageBox::critical(QApplication::activeWindow(), DisplayIccProfileModelDetail::applicationName(),
                              tr("Failed to create profile. Please try again."));
        // No thread will report back in this case, so the end of the run is signalled by hand
        // after the message is closed.
        onProfilingThreadFinished(false, DisplayIccProfileModelDetail::CancelledStatus);
        return;
    }
    const int display = m_options->displayIndex();
    // The path and the cached state have to be taken before the new profile becomes the default;
    // activateBeforeProfile depends on them to go back.
    m_options->setPreviousProfilePath(ProfilesDirectory::getInstance()->defaultDisplayProfilePath(display));
    QuartzelSDKWrapper::instance()->cacheBeforeProfile(display);
    creationThread()->startDisplayProfile(m_options->displayProfileObject(type), text, tempProfilePath(),
                                          m_options->profileInstalled());
}

QString DisplayIccProfileModel::hotFolder()
{
    return QString();
}

bool DisplayIccProfileModel::isHotFolderUsed()
{
    return false;
}

// Covers the same four types as measuredPatches, so the count equals the length of that list.
int DisplayIccProfileModel::measuredPatchCount()
{
    int count = 0;
    for (int type = 0; type < 4; ++type)
        count += m_measurements->displayMeasurements(type).size();
    return count;
}

// Weaker than isDataComplete: ambient and flare data are not looked at.
bool DisplayIccProfileModel::hasMeasuredData()
{
    return m_measurements->hasCompleteMeasurements(0) && m_measurements->hasCompleteMeasurements(1);
}

// Joins the lists in type order 0 to 3. Searches that let the last match win therefore prefer the
// higher type.
QList<Quvx::Patch> DisplayIccProfileModel::measuredPatches()
{
    QList<Quvx::Patch> patches;
    for (int type = 0; type < 4; ++type)
        patches += m_measurements->displayMeasurements(type);
    return patches;
}

// Needs the matching instrument family and a workflow that is not one of the two projector ones.
bool DisplayIccProfileModel::offersAmbientMonitoring()
{
    const int type = WorkflowModel::getWorkflowType();
    return DeviceSettings::instance()->defaultDisplayDeviceType() == DisplayIccProfileModelDetail::LumoFamily
        && type != static_cast<int>(eWorkflowType::ProjectorProfile)
        && type != static_cast<int>(eWorkflowType::ProjectorProfileEasy);
}

bool DisplayIccProfileModel::includeCxfData()
{
    return m_options->enableCxf();
}

void DisplayIccProfileModel::setIncludeCxfData(bool include)
{
    m_options->setEnableCxf(include);
}

// Returns false when the profile cannot be activated or its curves cannot be loaded into a vendor
// monitor. In both cases it leaves before any record is written, so the records keep describing
// the former profile.
bool DisplayIccProfileModel::installCreatedProfile()
{
    QString errorText;
    const int display = m_options->displayIndex();
    const QString saved = profilePath();
    if (!saved.isEmpty()) {
        if (!DisplayProfileUtil::installAndActivateProfile(saved, display, errorText)) {
            Logger::displayError(LOG_LOCATION, errorText);
            LutsErrorView dialog(QApplication::activeWindow(), errorText);
            dialog.exec();
            return false;
        }
        m_options->setProfileInstalled(true);
    }
    MarendoUtil* vendor = MarendoUtil::getInstance();
    if (vendor->isVendorMonitor(display) && m_options->restoreVendorSettings()) {
        // Each vendor step runs only if the one before it succeeded. A failed restore or save is
        // shown and the method carries on; failed curves end it.
        if (!vendor->restoreSettings(display, false)) {
            showVendorError(tr("Failed to restore the calibration settings."));
        } else if (!vendor->setLutsFromProfile(display, saved, errorText)) {
            showVendorError(errorText);
            return false;
        } else if (!vendor->saveSettings(display, false)) {
            showVendorError(tr("Failed to restore the saved settings."));
        }
    }
    // The return value is not used: results that cannot be computed do not undo the installation.
    computeResults();
    DeviceProfileRecordManager* records = DeviceProfileRecordManager::instance();
    const QString displayName = m_options->displayName();
    records->setDisplayValue(QStringLiteral("ProfileCreatedDate"),
                             QDateTime::currentDateTime().toString(Qt::ISODate), displayName);
    // This may open a modal message, so the lines after it wait for the user's answer.
    storeMonitoringChoices();
    // The record holds the bare file name; the full path goes to the options below.
    records->setDisplayValue(QStringLiteral("ProfileFilename"), QFileInfo(saved).fileName(), displayName);
    records->sync();
    m_options->setNewProfilePath(saved);
    return true;
}

void DisplayIccProfileModel::showVendorError(const QString& text)
{
    Logger::displayError(LOG_LOCATION, text);
    QMessageBox::information(QApplication::activeWindow(), tr("Error"), text);
}

// Loads a display's choices from its record on first use and afterwards returns the copy in
// memory. The setters write through the returned reference, so use it at once rather than keeping
// it across calls that may insert another display.
DisplayIccProfileModel::MonitoringEntry& DisplayIccProfileModel::monitoringEntry()
{
    const QString name = m_options->displayName();
    auto found = m_monitoringSettings.find(name);
    if (found != m_monitoringSettings.end())
        return found.value();
    const DeviceProfileRecord record = DeviceProfileRecordManager::instance()->deviceRecord(DeviceKindDisplay, name);
    MonitoringEntry entry;
    // A stored interval that is not among the known ones is replaced by key 4.
    entry.intervalKey = ambientMonitorIntervalNames().contains(record.performAmbientLightPeriod)
        ? record.performAmbientLightPeriod
        : 4;
    // Whole weeks only: 28 days give 4, while 10 days give 1 and are written back as 7.
    entry.reminderWeeks = record.reminder / 7;
    // A display without a record has no mode yet: monitoring starts on.
    const int mode = record.kind == -1 ? -1 : record.ambientMonitoringMode;
    // A record whose own mode is -1 also ends up as 1; a stored 0 is kept.
    entry.mode = mode == -1 ? 1 : mode;
    return m_monitoringSettings.insert(name, entry).value();
}

int DisplayIccProfileModel::profileReminder()
{
    return monitoringEntry().reminderWeeks;
}

// Changes the copy in memory; the record follows when storeMonitoringChoices runs.
void DisplayIccProfileModel::setProfileReminder(int weeks)
{
    monitoringEntry().reminderWeeks = weeks;
}

// Gives the mode's name, not its number; a mode without a name gives an empty string.
QString DisplayIccProfileModel::ambientMonitorMode()
{
    return ambientMonitorModeNames().value(monitoringEntry().mode);
}

void DisplayIccProfileModel::setAmbientMonitorMode(int mode)
{
    monitoringEntry().mode = mode;
}

int DisplayIccProfileModel::ambientMonitorInterval()
{
    return monitoringEntry().intervalKey;
}

void DisplayIccProfileModel::setAmbientMonitorInterval(int key)
{
    monitoringEntry().intervalKey = key;
}

// Writes the choices of the current display to its record, then settles whether the tray program
// starts with the system. The records are saved before the question is asked, so the answer
// affects only the tray.
void DisplayIccProfileModel::storeMonitoringChoices()
{
    monitoringEntry();
    const int reminderDays = profileReminder() * 7;
    const bool tray = Customization::getInstance()->supportsTrayApplication();
    // Stays 0 when monitoring is not offered or there is no tray program, whatever was chosen in
    // memory.
    int mode = 0;
    if (offersAmbientMonitoring() && tray)
        mode = ambientMonitorModeNames().key(ambientMonitorMode(), 0);
    const QString displayName = m_options->displayName();
    DeviceProfileRecordManager* records = DeviceProfileRecordManager::instance();
    records->setDisplayValue(QStringLiteral("Reminder"), reminderDays, displayName);
    records->setDisplayValue(QStringLiteral("AmbientMonitoringMode"), mode, displayName);
    records->setDisplayValue(QStringLiteral("PerformAmbientLightPeriod"), ambientMonitorInterval(), displayName);
    records->sync();

    const QString launchKey = QStringLiteral("LaunchTrayAtStartup");
    // A reminder alone is enough to need the tray: 2 weeks give 14 days, so the message appears
    // even with mode 0.
    if ((mode > 0 && tray) || reminderDays > 0) {
        ConfirmationMessage message(
            tr("The Profile Reminder and Ambient Light Monitoring functions require the Palimor Tray application to "
               "run continuously in the background. Enabling either of these features will launch the Tray and "
               "configure it to launch automatically at system startup."),
            tr("If you are using Ambient Light Monitoring, the Palimor Tray application will keep a connection open "
               "to the Lumo Pro device. This may prevent third party applications from connecting to the Lumo Pro."),
            Utilities::getInstance()->mainWindow(), QMessageBox::Ok | QMessageBox::Cancel);
        const int answer = message.exec();
        if (answer == 0 || answer == 5 || answer == QMessageBox::Ok) {
            WholeFileSettings settings;
            settings.setValue(launchKey, true);
            Utilities::getInstance()->launchTrayProgram();
        }
        // With another answer the launch setting keeps its former value.
        return;
    }
    WholeFileSettings settings;
    // With neither feature in use, automatic launching is switched off again.
    settings.setValue(launchKey, false);
}

// Leaves the primaries alone; onDisplayMeasurementsUpdated clears those itself. The emptied white
// point makes achievedWhitePointXy return false.
void DisplayIccProfileModel::resetResults()
{
    m_achievedCctText = m_notAvailableText;
    m_achievedXyText = m_xyFormat.arg(m_notAvailableText, m_notAvailableText);
    m_achievedUvText = m_uvFormat.arg(m_notAvailableText, m_notAvailableText);
    m_achievedLuminanceText = m_notAvailableText;
    m_achievedContrastText = m_notAvailableText;
    m_achievedWhiteXy.clear();
}

// The emissive XYZ of the last measured patch with exactly this RGB target.
bool DisplayIccProfileModel::measuredPatchXyz(int red, int green, int blue, Quvx::XYZColorValue& xyz)
{
    using namespace DisplayIccProfileModelDetail;
    bool found = false;
    for (const Quvx::Patch& patch : measuredPatches()) {
        int r = 0;
        int g = 0;
        int b = 0;
        rgbTarget(patch, r, g, b);
        Quvx::XYZColorValue value;
        // The search does not stop at a match. If types 0 and 1 both hold a white patch, the one
        // from type 1 is returned, unless it has no usable XYZ, in which case the earlier value
        // stands.
        if (r == red && g == green && b == blue && emissiveXyz(patch, value)) {
            xyz = value;
            found = true;
        }
    }
    return found;
}

// Fills the achieved texts in the order white point, luminance, contrast, primaries. Without a
// usable white there is nothing to relate the rest to, so the texts go back to "n/a" and the
// result is false.
bool DisplayIccProfileModel::computeResults()
{
    using namespace DisplayIccProfileModelDetail;
    // A run that measured no separate white and black reports those of its
    // measured white and black patches, from which the profile was built.
    Quvx::XYZColorValue white = m_options->measuredWhite();
    Quvx::YxyColorValue yxy;
    double cct = 0.0;
    bool fromPatches = false;
    // The white stored in the options is preferred; it counts as missing if it has no chromaticity
    // or no color temperature.
    if (!white.convertTo(yxy) || !white.colorTemperature(cct)) {
        Quvx::XYZColorValue patchWhite;
        fromPatches = measuredPatchXyz(255, 255, 255, patchWhite);
        if (fromPatches)
            white = patchWhite;
    }
    // Converts again because white may have just been replaced, and yxy and cct must belong to the
    // value now in use.
    if (!white.convertTo(yxy) || !white.colorTemperature(cct)) {
        resetResults();
        return false;
    }
    Quvx::UVPrimeColorValue uv;
    if (!uv.fromxy(yxy.x(), yxy.y()))
        return false;
    m_achievedCctText = m_cctFormat.arg(std::lround(cct));
    m_achievedXyText = m_xyFormat.arg(fixed3(yxy.x()), fixed3(yxy.y()));
    // For x 0.3127 and y 0.3290 the texts show 0.313 and 0.329, and u' 0.198 and v' 0.468.
    m_achievedUvText = m_uvFormat.arg(fixed3(uv.u()), fixed3(uv.v()));
    // Kept unrounded, unlike the texts.
    m_achievedWhiteXy = {yxy.x(), yxy.y()};
    Logger::displayInfo(QStringLiteral("White Point Result: %1; %2").arg(m_achievedCctText, m_achievedXyText));

    m_achievedLuminanceText = candelaText(QString::number(std::lround(white.Y())));
    Logger::displayInfo(QStringLiteral("Luminance Result: %1").arg(m_achievedLuminanceText));

    m_achievedContrastText = m_notAvailableText;
    double blackY = m_options->measuredBlack().Y();
    Quvx::XYZColorValue patchBlack;
    // Black follows the source of white, so that the ratio is normally formed from readings of the
    // same run. If no black patch is found, the black from the options stays.
    if (fromPatches && measuredPatchXyz(0, 0, 0, patchBlack))
        blackY = patchBlack.Y();
    // Guards the division: a black of 0 leaves "n/a". A white of 120 over a black of 0.35 gives
    // "342.857:1", six significant digits.
    if (blackY > 0.0)
        m_achievedContrastText = QString::number(white.Y() / blackY, 'g', 6) + QStringLiteral(":1");
    Logger::displayInfo(QStringLiteral("Contrast Ratio Result: %1").arg(m_achievedContrastText));

    computePrimaries();
    return true;
}

// Picks out the patches with one channel at 255 and the others at 0. When a primary was measured
// more than once, the last readable patch wins.
void DisplayIccProfileModel::computePrimaries()
{
    using namespace DisplayIccProfileModelDetail;
    const QList<Quvx::Patch> patches = measuredPatches();
    for (const Quvx::Patch& patch : patches) {
        int r = 0;
        int g = 0;
        int b = 0;
        rgbTarget(patch, r, g, b);
        // The index 0, 1, 2 for red, green, blue is shared by the text table below and
        // m_primariesXy, so the order must stay the same in both.
        int primary = -1;
        if (r == 255 && g == 0 && b == 0)
            primary = 0;
        else if (r == 0 && g == 255 && b == 0)
            primary = 1;
        else if (r == 0 && g == 0 && b == 255)
            primary = 2;
        if (primary < 0)
            continue;
        Quvx::XYZColorValue xyz;
        Quvx::YxyColorValue yxy;
        // An unreadable patch is skipped and leaves whatever an earlier one has set.
        if (!emissiveXyz(patch, xyz) || !xyz.convertTo(yxy))
            continue;
        QString* texts[3] = {&m_redPrimaryText, &m_greenPrimaryText, &m_bluePrimaryText};
        *texts[primary] = fixed3(yxy.x()) + QLatin1Char(',') + fixed3(yxy.y());
        m_primariesXy[primary] = {yxy.x(), yxy.y()};
    }
}

// All or nothing: a primary without its two coordinates gives false and leaves xy untouched.
// Otherwise the pairs are joined in the order red, green, blue.
bool DisplayIccProfileModel::achievedPrimariesXy(QList<double>& xy) const
{
    QList<double> all;
    for (const QList<double>& primary : m_primariesXy) {
        if (primary.size() != 2)
            return false;
        all << primary;
    }
    xy = all;
    return true;
}

// Each of the three arrays must have room for LutPoints values. They are written only when the
// table has exactly the expected size.
bool DisplayIccProfileModel::videoLutCurves(double* red, double* green, double* blue)
{
    QVector<quint16> lut;
    if (!DisplayProfileUtil::extractLutData(profilePath(), lut) || lut.size() != 3 * LutPoints)
        return false;
    for (int i = 0; i < lut.size() / 3; ++i) {
        // The table holds the whole red curve, then green, then blue. Shifting by 8 brings 16 bits
        // down to 8: 65535 becomes 255 and 32768 becomes 128.
        red[i] = lut.at(i) >> 8;
        green[i] = lut.at(LutPoints + i) >> 8;
        blue[i] = lut.at(2 * LutPoints + i) >> 8;
    }
    return true;
}

// Keeps one transformed image for "before" and one for "after". The image path alone is the key:
// on a hit, neither the current profile nor useLinearProfile is looked at.
QPixmap DisplayIccProfileModel::previewImage(const QString& imagePath, bool after, bool useLinearProfile)
{
    // These are references to the members, so the check after the transform sees the image just
    // assigned.
    QPixmap& cached = after ? m_afterImage : m_beforeImage;
    QString& source = after ? m_afterImageSource : m_beforeImageSource;
    if (!cached.isNull() && source == imagePath)
        return cached;
    ProfilesDirectory* profiles = ProfilesDirectory::getInstance();
    const QString profile = useLinearProfile ? profiles->linearProfilePath()
                                             : profiles->defaultDisplayProfilePath(m_options->displayIndex());
    const QString output =
        WholeFile::privateTempPath(QStringLiteral("transformed_image.") + QFileInfo(imagePath).suffix());
    if (after) {
        try {
            m_afterImage = QuartzelSDKWrapper::instance()->transformImageToProfile(imagePath, output, profile);
        } catch (...) {
            // Turns an exception into a null image, which then takes the same error path as a
            // failed transform.
            m_afterImage = QPixmap();
            Logger::displayError(LOG_LOCATION, QStringLiteral("Exception thrown in transform image from Quartzel"));
        }
    } else {
        m_beforeImage = QuartzelSDKWrapper::instance()->transformImageToProfile(imagePath, output, profile);
    }
    if (cached.isNull()) {
        Logger::displayError(LOG_LOCATION, after ? QStringLiteral("Error transform AFTER image from Quartzel")
                                                 : QStringLiteral("Error transform BEFORE image from Quartzel"));
        return QPixmap();
    }
    // Recorded only after success; after a failure the image is still null and the next call tries
    // again.
    source = imagePath;
    return cached;
}

// Goes back in steps: the state cached before profiling, then the profile recorded as previous,
// and if activation fails, linear curves.
bool DisplayIccProfileModel::activateBeforeProfile()
{
    QString before = QuartzelSDKWrapper::beforeProfileCachePath();
    // The recorded path is used only if it exists. With neither file present the missing cache
    // path is tried, and the linear curves follow if that fails.
    if (!QFileInfo::exists(before) && QFileInfo::exists(m_options->previousProfilePath()))
        before = m_options->previousProfilePath();
    const int display = m_options->displayIndex();
    QString failure;
    if (restoreDisplayLutsAndActivateProfile(before, display, true, failure))
        return true;
    Logger::displayError(LOG_LOCATION, failure);
    Logger::displayInfo("Setting linear luts...");
    return DisplayProfileUtil::setLinearLuts(display);
}

bool DisplayIccProfileModel::activateNewProfile()
{
    const QString saved = profilePath();
    // Without a saved profile there is nothing to activate, which counts as success.
    if (saved.isEmpty())
        return true;
    QString failure;
    if (restoreDisplayLutsAndActivateProfile(saved, m_options->displayIndex(), false, failure))
        return true;
    QMessageBox::information(QApplication::activeWindow(), tr("Error"), failure);
    return false;
}

bool DisplayIccProfileModel::previousProfileExists()
{
    return QFileInfo::exists(m_options->previousProfilePath());
}

// Fills the three texts for the chosen target. They can hold useful values even when the result is
// false, since the coordinates are written before the temperature is worked out.
bool DisplayIccProfileModel::targetWhitePointTexts(QString& cct, QString& xy, QString& uv)
{
    using namespace DisplayIccProfileModelDetail;
    // Placeholders come first, so that every early return leaves complete texts.
    cct = m_cctFormat.arg(m_notAvailableText);
    xy = m_xyFormat.arg(m_notAvailableText, m_notAvailableText);
    uv = m_uvFormat.arg(m_notAvailableText, m_notAvailableText);
    const int type = m_options->whitePointType();
    const QList<double> values = m_options->whitePointValues();
    const QList<double> chromaticity = m_options->whitePointChromaticity();
    if (type == DisplayProfileOptionsInfo::Native) {
        xy = m_xyFormat.arg(m_nativeText, m_nativeText);
        uv = m_uvFormat.arg(m_nativeText, m_nativeText);
    } else if (values.size() == 3 && chromaticity.size() == 2) {
        // The values are in the order Y, x, y, so the coordinates start at index 1; the separate
        // chromaticity pair supplies u' and v'.
        xy = m_xyFormat.arg(fixed3(values.at(1)), fixed3(values.at(2)));
        uv = m_uvFormat.arg(fixed3(chromaticity.at(0)), fixed3(chromaticity.at(1)));
    }
    // Types above 6 keep their coordinates but get no temperature text.
    if (type > 6)
        return false;
    switch (type) {
    case DisplayProfileOptionsInfo::DaylightTemperature:
        // Shown as CT because the temperature was chosen directly, not derived from coordinates as
        // in the default case.
        cct = QStringLiteral("CT: %1K").arg(m_options->whitePointTemperature());
        break;
    case DisplayProfileOptionsInfo::Illuminant:
        // The record keeps the white-point list's illuminant; the names are
        // under the engine's illuminant codes.
        cct = QStringLiteral("CCT: %1").arg(standardIlluminantNames().value(
            illuminantTypeFromCieIlluminant().value(m_options->whitePointIlluminant(), -1)));
        break;
    case DisplayProfileOptionsInfo::Native:
        cct = QStringLiteral("CCT: %1").arg(m_nativeText);
        break;
    default:
        // Without all three values the "n/a" text stays and the method still returns true.
        if (values.size() == 3) {
            Quvx::YxyColorValue yxy(values.at(0), values.at(1), values.at(2));
            Quvx::XYZColorValue xyz;
            if (!yxy.convertTo(xyz)) {
                Logger::displayError(LOG_LOCATION, QStringLiteral("Error converting Yxy white point to XYZ."));
                return false;
            }
            double temperature = 0.0;
            if (!xyz.colorTemperature(temperature)) {
                Logger::displayError(LOG_LOCATION, QStringLiteral("Error computing color temperature of XYZ white point."));
                return false;
            }
            cct = m_cctFormat.arg(std::lround(temperature));
        }
        break;
    }
    return true;
}

// Succeeds even before any result exists; the texts are then the "n/a" ones from resetResults.
bool DisplayIccProfileModel::achievedWhitePointTexts(QString& cct, QString& xy, QString& uv)
{
    cct = m_achievedCctText;
    xy = m_achievedXyText;
    uv = m_achievedUvText;
    return true;
}

bool DisplayIccProfileModel::targetWhitePointXy(QList<double>& xy)
{
    const QList<double> values = m_options->whitePointValues();
    // Drops Y and keeps x and y: 100, 0.3127, 0.3290 gives 0.3127, 0.3290. A shorter list yields
    // fewer than two values, and the size check below returns false.
    xy = values.mid(1, 2);
    return xy.size() == 2;
}

bool DisplayIccProfileModel::achievedWhitePointXy(QList<double>& xy)
{
    xy = m_achievedWhiteXy;
    return xy.size() == 2;
}

QString DisplayIccProfileModel::targetLuminanceText()
{
    if (m_options->isNativeLuminance())
        return m_nativeText;
    // Keeps decimals, whereas the achieved luminance is rounded to a whole number: a target of
    // 80.5 is shown as 80.5.
    return DisplayIccProfileModelDetail::candelaText(QString::number(m_options->targetLuminance(), 'g'));
}

QString DisplayIccProfileModel::targetContrastText()
{
    const int type = m_options->contrastRatioType();
    // Types 1 to 5 carry a ratio, 0 means native, and other values show "n/a".
    if (type >= 1 && type <= 5)
        return QStringLiteral("%1").arg(m_options->contrastRatio());
    if (type == 0)
        return m_nativeText;
    return m_notAvailableText;
}

// Builds the default name from the display name, today's date and the profile suffix, replacing
// the name held so far. An empty display name changes nothing.
void DisplayIccProfileModel::onDisplayNameChanged(const QString& displayName)
{
    if (displayName.isEmpty())
        return;
    setProfileName(displayName + QLatin1Char('_') + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))
                   + WorkspaceUtilities::iccProfileSuffix());
}

void DisplayIccProfileModel::onDisplayMeasurementsUpdated(const QString& name)
{
    // The stock name must not replace the profile's name. It is compared in translated form, so
    // the caller has to pass the same translation.
    if (!name.isEmpty() && name != tr("Default Measurement"))
        m_options->setMeasurementName(name);
    // The results shown belong to the profile of the measurements before.
    resetResults();
    for (QString* text : {&m_redPrimaryText, &m_greenPrimaryText, &m_bluePrimaryText})
        text->clear();
    // Emptying these makes achievedPrimariesXy return false until new results are computed.
    for (QList<double>& primary : m_primariesXy)
        primary.clear();
    // Called last, when the old results are already gone.
    onTestChartInfoUpdated();
}
