/*
 * Holds the choices that describe one display or projector profiling run: white point, luminance,
 * contrast, gamma, profile format and measurement results. reset() first writes fixed defaults,
 * then lays the stored settings for the workflow type over them, and finally reads the adjustment
 * flags of the device record. getInstance() hands out one shared record, while copies take the
 * choices but not the two objects an instance owns, its colour space and its display profile
 * object. The calibration preset and fast mode are not kept here but passed through to
 * WorkflowSettings, so they are common to all instances.
 */
#include "DisplayProfileOptionsInfo.h"

#include "EditionFacts.h"
#include "DeviceProfileRecordManager.h"
#include "DisplayColorSpace.h"
#include "DisplayOptionNames.h"
#include "OptionTable.h"
#include "QuartzelUtilities.h"
#include "WorkflowSettings.h"

#include "Quartzel.h"

#include <QRegularExpression>
#include <QSettings>

namespace {

// Widening 0.3f gives about 0.300000012, which does not compare equal to the double literal 0.3.
// Compare against this constant instead.
const double DefaultBlackLuminance = static_cast<double>(0.3f);

// Types 2 and 4 are projectors, 1 and 3 displays. Any other type is neither, which makes
// readStoredChoices() return without reading anything.
bool isProjector(int workflowType)
{
    return workflowType == 2 || workflowType == 4;
}

bool isDisplay(int workflowType)
{
    return workflowType == 1 || workflowType == 3;
}

// Types 5 to 7 use the stored number, other types are looked up by index. In both cases -1 means
// no value and becomes 120. Type 6 with a stored 95 gives 95.0; type 6 with a stored -1 gives
// 120.0.
double luminanceFromSettings()
{
    WorkflowSettings* settings = WorkflowSettings::instance();
    const int type = settings->lastLuminanceTypeSelected();
    const int value = (type >= 5 && type <= 7) ? settings->lastLuminanceValue() : luminanceFromIndex(type);
    return value == -1 ? 120.0 : static_cast<double>(value);
}

}

// Created on the first call and not deleted here, so the pointer stays usable during shutdown, but
// the destructor does not run on its own at exit.
DisplayProfileOptionsInfo* DisplayProfileOptionsInfo::getInstance()
{
    static DisplayProfileOptionsInfo* record = new DisplayProfileOptionsInfo();
    return record;
}

DisplayProfileOptionsInfo::DisplayProfileOptionsInfo()
    : QObject(nullptr)
    , m_customPrimaries({0, 0, 0, 0, 0, 0})
{
    contrastTypeNames();
    // Workflow type 1 selects the display branch of readStoredChoices().
    reset(1);
}

DisplayProfileOptionsInfo::DisplayProfileOptionsInfo(const DisplayProfileOptionsInfo& other)
    : QObject(nullptr)
    , m_customPrimaries({0, 0, 0, 0, 0, 0})
{
    // These six flags are not carried over by copyFrom(), so a new copy needs its own starting
    // values. Assignment, in contrast, leaves the target's flags as they were.
    m_hitTargetLuminance = false;
    m_useDefaults = false;
    m_adjustBrightness = false;
    m_adjustContrast = false;
    m_adjustRGBGains = false;
    m_profileInstalled = false;
    copyFrom(other);
}

DisplayProfileOptionsInfo& DisplayProfileOptionsInfo::operator=(const DisplayProfileOptionsInfo& other)
{
    // Self-assignment would not be neutral: copyFrom() replaces m_whitePointYxy with the resolved
    // white point, which is an empty list for the Native type.
    if (this != &other)
        copyFrom(other);
    return *this;
}

DisplayProfileOptionsInfo::~DisplayProfileOptionsInfo()
{
    releaseDisplayProfileObject();
    delete m_colorSpace;
}

const QMap<int, QString>& DisplayProfileOptionsInfo::contrastTypeNames()
{
    // Built once, so the returned reference stays valid. The texts are not always the enumerator
    // names: IccPcsBlackPoint maps to "ISO_287".
    static const QMap<int, QString> names = {{ContrastNative, QStringLiteral("Native")},
                                             {ContrastCustom, QStringLiteral("Custom")},
                                             {IccPcsBlackPoint, QStringLiteral("ISO_287")},
                                             {CustomBlackPoint, QStringLiteral("CustomBlackPoint")},
                                             {MeasuredBlackPoint, QStringLiteral("MeasuredBlackPoint")}};
    return names;
}

const QMap<int, QString>& DisplayProfileOptionsInfo::contrastNumberNames()
{
    static const QMap<int, QString> names = {{-1, QStringLiteral("-1")},
                                             {0, QStringLiteral("0")},
                                             {1, QStringLiteral("1")},
                                             {2, QStringLiteral("2")},
                                             {3, QStringLiteral("3")}};
    return names;
}

// The order matters. readStoredChoices() uses the current members as fallbacks, so resetOptions()
// must run before it, and readDisplayAdjustments() looks up m_displayName, which resetOptions()
// clears. The custom primaries are left untouched, and for a workflow type outside 1 to 4 the
// white point and luminance types also keep their previous values.
void DisplayProfileOptionsInfo::reset(int workflowType)
{
    m_name = tr("Default Settings");
    resetWhiteAndLuminance();
    resetOptions();
    readStoredChoices(workflowType);
    m_measuredWhiteLuminance = -1;
    readDisplayAdjustments();
    releaseDisplayProfileObject();
}

void DisplayProfileOptionsInfo::resetWhiteAndLuminance()
{
    m_whiteMeasurementValues.clear();
    // This xy pair and the uv pair below describe the same point and should change together. With
    // x 0.313 and y 0.329 the divisor -2x + 12y + 3 is 6.322, so 4x and 9y divided by it give
    // 0.198 and 0.468.
    m_whitePointYxy = {1.0, 0.313, 0.329};
    m_whitePointUv = {0.198, 0.468};
    m_whitePointTemperature = 5000;
    m_whiteMeasurementName.clear();
    m_whiteMeasurementSource = 0;
    m_luminanceValue = luminanceFromSettings();
    // -1 marks a luminance that is not known yet; targetLuminance() passes it on unchanged.
    m_nativeLuminance = -1;
    m_ambientLux = -1.0;
    m_luminanceMeasurementValues.clear();
    m_luminanceMeasurementName.clear();
    m_luminanceMeasurementSource = 0;
}

void DisplayProfileOptionsInfo::resetOptions()
{
    m_customBlackLuminance = DefaultBlackLuminance;
    m_measuredBlackLuminance = DefaultBlackLuminance;
    m_contrastRatioType = ContrastNative;
    m_contrastRatioProfile.clear();
    m_contrastRatio = -1;
    m_flareCorrection = false;
    m_ambientLightSmartControl = false;
    m_gammaType = GammaStandard;
    m_gammaValue = 2.2;
    m_useDefaults = true;
    m_iccVersion = 1;
    m_embeddedProfileVersion = -1;
    m_profileType = 1;
    m_measurementName.clear();
    m_chromaticAdaptation = 0;
    m_enableCxf = true;
    m_extractedImageFilePath.clear();
    m_displayName.clear();
    m_displayIndex = 0;
    m_appleDisplay = false;
    m_contrastClipTestResult = false;
    m_ddcFailed = false;
    m_hardwareCalibrated = false;
    m_restoreVendorSettings = false;
    m_standardChartType = 0;
    m_previousProfilePath.clear();
    m_newProfilePath.clear();
    m_measuredWhite = Quvx::XYZColorValue();
    m_measuredBlack = Quvx::XYZColorValue();
    m_profileInstalled = false;
    setColorSpace(0);
}

void DisplayProfileOptionsInfo::readStoredChoices(int workflowType)
{
    if (!isProjector(workflowType) && !isDisplay(workflowType))
        return;
    EditionFacts* edition = EditionFacts::instance();
    const QSettings settings(edition->organizationName(), edition->applicationName());
    const QString prefix = isProjector(workflowType) ? QStringLiteral("Projector") : QStringLiteral("Display");
    // Each key carries the prefix, so displays and projectors keep separate choices, for example
    // DisplayGammaType and ProjectorGammaType. A missing key keeps the default set by
    // resetOptions(), but stored text that is not a number converts to 0.
    m_useDefaults = settings.value(prefix + QStringLiteral("UseDefaults"), m_useDefaults).toBool();
    m_chromaticAdaptation = settings.value(prefix + QStringLiteral("ChromaticAdaptation"), m_chromaticAdaptation).toInt();
    m_gammaType = settings.value(prefix + QStringLiteral("GammaType"), m_gammaType).toInt();
    m_gammaValue = settings.value(prefix + QStringLiteral("GammaValue"), m_gammaValue).toDouble();
    m_iccVersion = settings.value(prefix + QStringLiteral("ProfileVersion"), m_iccVersion).toInt();
    m_embeddedProfileVersion =
        settings.value(prefix + QStringLiteral("EmbeddedProfileVersion"), m_embeddedProfileVersion).toInt();
    m_profileType = settings.value(prefix + QStringLiteral("ProfileType"), m_profileType).toInt();
    m_performDDC = false;
    m_performPreCalibration = true;
    // Projectors always start from the native white point and luminance, so the stored white point
    // index and luminance source are not consulted for them.
    if (isProjector(workflowType)) {
        m_whitePointType = Native;
        m_whitePointIlluminant = -1;
        m_luminanceType = LuminanceNative;
        m_hitTargetLuminance = false;
        return;
    }
    const int illuminant = settings.value(QStringLiteral("White Point Index"), 2).toInt();
    // Only indexes 0 to 3 are accepted. A stored 7, like a missing entry, ends up as 2.
    m_whitePointIlluminant = (illuminant >= 0 && illuminant <= 3) ? illuminant : 2;
    m_whitePointType = Illuminant;
    const int source = WorkflowSettings::instance()->lastLuminanceSourceSelected();
    m_luminanceType = source == -1 ? 0 : source;
    m_hitTargetLuminance = true;
}

// The pointers m_colorSpace and m_displayProfile are left out on purpose of ownership: the
// destructor frees both, so sharing them would free the same object twice. A new member has to be
// added here by hand to be copied.
void DisplayProfileOptionsInfo::copyFrom(const DisplayProfileOptionsInfo& other)
{
    m_name = other.m_name;
    m_whitePointType = other.m_whitePointType;
    m_whitePointIlluminant = other.m_whitePointIlluminant;
    m_whitePointTemperature = other.m_whitePointTemperature;
    m_whiteMeasurementValues = other.m_whiteMeasurementValues;
    m_whiteMeasurementName = other.m_whiteMeasurementName;
    m_whiteMeasurementSource = other.m_whiteMeasurementSource;
    m_luminanceType = other.m_luminanceType;
    m_luminanceValue = other.m_luminanceValue;
    m_ambientLux = other.m_ambientLux;
    m_luminanceMeasurementValues = other.m_luminanceMeasurementValues;
    m_luminanceMeasurementName = other.m_luminanceMeasurementName;
    m_luminanceMeasurementSource = other.m_luminanceMeasurementSource;
    m_flareCorrection = other.m_flareCorrection;
    m_ambientLightSmartControl = other.m_ambientLightSmartControl;
    m_contrastRatioType = other.m_contrastRatioType;
    m_contrastRatioProfile = other.m_contrastRatioProfile;
    m_contrastRatio = other.m_contrastRatio;
    m_customBlackLuminance = other.m_customBlackLuminance;
    m_measuredBlackLuminance = other.m_measuredBlackLuminance;
    m_gammaType = other.m_gammaType;
    m_gammaValue = other.m_gammaValue;
    m_iccVersion = other.m_iccVersion;
    m_embeddedProfileVersion = other.m_embeddedProfileVersion;
    m_chromaticAdaptation = other.m_chromaticAdaptation;
    m_profileType = other.m_profileType;
    m_enableCxf = other.m_enableCxf;
    m_extractedImageFilePath = other.m_extractedImageFilePath;
    m_nativeLuminance = other.m_nativeLuminance;
    m_measuredWhiteLuminance = other.m_measuredWhiteLuminance;
    m_measuredWhite = other.m_measuredWhite;
    m_measuredBlack = other.m_measuredBlack;
    m_displayName = other.m_displayName;
    m_displayIndex = other.m_displayIndex;
    m_appleDisplay = other.m_appleDisplay;
    m_contrastClipTestResult = other.m_contrastClipTestResult;
    m_performDDC = other.m_performDDC;
    m_performPreCalibration = other.m_performPreCalibration;
    m_ddcFailed = other.m_ddcFailed;
    m_previousProfilePath = other.m_previousProfilePath;
    m_newProfilePath = other.m_newProfilePath;
    m_standardChartType = other.m_standardChartType;
    m_hardwareCalibrated = other.m_hardwareCalibrated;
    m_restoreVendorSettings = other.m_restoreVendorSettings;
    // Takes the resolved white point rather than the stored list. A source set to a colour
    // temperature therefore gives the copy the computed chromaticity, and a Native source gives it
    // an empty list.
    m_whitePointYxy = other.whitePointValues();
    m_whitePointUv = other.m_whitePointUv.mid(0, 2);
    setMeasurementName(other.m_measurementName);
}

// The leading 1.0 matches the Yxy layout of m_whitePointYxy. Native has no fixed target and
// returns an empty list, so check the size before indexing.
QList<double> DisplayProfileOptionsInfo::whitePointValues() const
{
    switch (m_whitePointType) {
    case DaylightTemperature:
        return QList<double>{1.0} + QuartzelUtilities::convertColorTempTo_xy(m_whitePointTemperature);
    case Illuminant:
        return QList<double>{1.0} + QuartzelUtilities::daylightChromaticity(m_whitePointIlluminant);
    case Native:
        return {};
    default:
        return m_whitePointYxy;
    }
}

// For native luminance the result is -1 until a native value has been set, so callers must be
// ready for a negative number.
double DisplayProfileOptionsInfo::targetLuminance() const
{
    return m_luminanceType == LuminanceNative ? static_cast<double>(m_nativeLuminance) : m_luminanceValue;
}

bool DisplayProfileOptionsInfo::isNativeColorSpaceAndLuminance() const
{
    return m_colorSpace && m_colorSpace->colorSpaceId() == 6 && m_luminanceType == LuminanceNative;
}

// The instance owns the object from the factory. The previous one is deleted even when the id is
// unchanged, so pointers to it must not be kept across this call.
void DisplayProfileOptionsInfo::setColorSpace(int id)
{
    delete m_colorSpace;
    m_colorSpace = DisplayColorSpace::factory(id);
}

// The list holds three x, y pairs, so index must be 0 to 2. Index 1 writes slots 2 and 3.
bool DisplayProfileOptionsInfo::setPrimary(int index, double x, double y)
{
    m_customPrimaries[2 * index] = x;
    m_customPrimaries[2 * index + 1] = y;
    return true;
}

bool DisplayProfileOptionsInfo::primary(int index, double& x, double& y) const
{
    x = m_customPrimaries.at(2 * index);
    y = m_customPrimaries.at(2 * index + 1);
    return true;
}

QPair<double, double> DisplayProfileOptionsInfo::primary(int index) const
{
    QPair<double, double> pair;
    primary(index, pair.first, pair.second);
    return pair;
}

void DisplayProfileOptionsInfo::setCustomPrimaries(const QList<double>& primaries)
{
    // A list of any other length is ignored, which keeps the six slots that setPrimary() and
    // primary() index into.
    if (primaries.size() == m_customPrimaries.size())
        m_customPrimaries = primaries;
}

// Removes the characters that Windows forbids in file names, so "a/b:c" is stored as "abc".
// Different inputs can thus end up with the same name. remove() edits in place, hence the
// temporary copy.
void DisplayProfileOptionsInfo::setMeasurementName(const QString& name)
{
    static const QRegularExpression unsafe(QStringLiteral("[<>:\"/|?*\\\\]"));
    m_measurementName = QString(name).remove(unsafe);
}

int DisplayProfileOptionsInfo::numIterativeGridPoints() const
{
    return OptionTable::mapCode({{0, 4}, {1, 5}, {2, 7}}, m_standardChartType, 0);
}

// Types 0, 1 and 2 give 11, 19 and 27; any other type gives 0.
int DisplayProfileOptionsInfo::numInitialPatchSet() const
{
    return (m_standardChartType >= 0 && m_standardChartType <= 2) ? m_standardChartType * 8 + 11 : 0;
}

int DisplayProfileOptionsInfo::calibrationPreset() const
{
    return WorkflowSettings::instance()->calibrationPreset();
}

void DisplayProfileOptionsInfo::setCalibrationPreset(int preset)
{
    WorkflowSettings::instance()->setCalibrationPreset(preset);
}

bool DisplayProfileOptionsInfo::fastModeOn() const
{
    return WorkflowSettings::instance()->fastModeOn();
}

void DisplayProfileOptionsInfo::setFastModeOn(bool on)
{
    WorkflowSettings::instance()->setFastModeOn(on);
}

// The flags describe the display named at the time of the call; they do not follow a later change
// of m_displayName by themselves.
void DisplayProfileOptionsInfo::readDisplayAdjustments()
{
    const DeviceProfileRecord record =
        DeviceProfileRecordManager::instance()->deviceRecord(DeviceKindDisplay, m_displayName);
    m_adjustBrightness = record.brightness;
    m_adjustContrast = record.contrast;
    m_adjustRGBGains = record.rgbGains;
}

void DisplayProfileOptionsInfo::releaseDisplayProfileObject()
{
    if (m_displayProfile)
        QuvDisplayProfileObjectRefRelease(m_displayProfile);
    // Clearing the pointer makes repeated calls harmless, which matters because both reset() and
    // the destructor release the object.
    m_displayProfile = nullptr;
    m_profileInstalled = false;
}
