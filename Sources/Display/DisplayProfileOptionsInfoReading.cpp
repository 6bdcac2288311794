// Reading engine display-profile parameters back into the record.
#include "DisplayProfileOptionsInfo.h"

#include "DisplayColorSpace.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayOptionNames.h"
#include "DisplayOptionTables.h"
#include "DisplayOptionsAttributes.h"
#include "EngineString.h"
#include "Exception.h"
#include "Logger.h"
#include "OptionTable.h"
#include "PrintingNames.h"
#include "WorkflowSettings.h"
#include "SpectralColorValue.h"
#include "YxyColorValue.h"

#include "Quartzel.h"

#include <QFileInfo>

using namespace DisplayOptionsAttributes;

namespace {

// A step equal to one of these three makes loadFromDisplayParams() read that part alone; another
// value makes it read all of them.
const int SettingsStep = 16;
const int ProfileSettingsStep = 17;
const int PatchSetStep = 18;

// True means that the engine call failed and the message was logged, so callers can write the
// check and their exit in one line.
bool logged(KZRStatus status, const QString& message)
{
    if (status == KZR_SUCCESS)
        return false;
    Logger::displayError(LOG_LOCATION, message);
    return true;
}

// Asks for the count first, because the buffer must have its full size before the engine fills it.
// A failed call or a count of zero gives an empty list, not a partly filled one.
QList<double> colorCoordinates(QuvColorRef color)
{
    KZRStatus status = KZR_SUCCESS;
    const int count = QuvColorGetNumberOfCoordinates(color, &status);
    if (status != KZR_SUCCESS || count <= 0)
        return {};
    QVector<double> values(count);
    QuvColorGetCoordinates(color, values.data(), &status);
    return status == KZR_SUCCESS ? values.toList() : QList<double>();
}

// Y, x, y of an emissive spectrum; empty when a conversion fails.
QList<double> spectrumYxy(const QList<double>& spectrum)
{
    Quvx::SpectralColorValue value(spectrum.toVector(), CALIBRATION_STANDARD_UNKNOWN);
    Quvx::XYZColorValue xyz;
    Quvx::YxyColorValue yxy;
    if (!value.convertEmissiveTo(xyz) || !xyz.convertTo(yxy))
        return {};
    const QVector<double>& values = yxy.coordinates();
    // value() gives 0 for a missing coordinate instead of reading past the end, so a result that
    // is not empty has three entries.
    return {values.value(0), values.value(1), values.value(2)};
}

// Null is the one sign of failure for callers: a missing map and a failed status are both logged
// here and end the same way.
QuvNameValueMapRef attributesOf(QuvProfileDisplayParamsRef params, const char* part)
{
    KZRStatus status = KZR_SUCCESS;
    QuvNameValueMapRef map = QuvProfileDisplayParamsGetCustomAttributes(params, &status);
    if (!map || status != KZR_SUCCESS) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Error unmarshaling custom attributes in %1 from cxf. "
                                                          "Error code: %2")
                                               .arg(QLatin1String(part))
                                               .arg(status));
        return nullptr;
    }
    return map;
}

}

// Reads into a copy and assigns it only after the whole read succeeded, so a file that fails
// halfway leaves this record as it was. With a step outside the three known ones, the parts are
// read in order and the first failure stops the rest.
bool DisplayProfileOptionsInfo::loadFromDisplayParams(QuvProfileDisplayParamsRef params, int step)
{
    if (!params)
        return false;
    DisplayProfileOptionsInfo copy(*this);
    bool read = false;
    if (step == SettingsStep)
        read = copy.readSettingsPart(params);
    else if (step == ProfileSettingsStep)
        read = copy.readProfileSettingsPart(params);
    else if (step == PatchSetStep)
        read = copy.readPatchSetPart(params);
    else
        read = copy.readSettingsPart(params) && copy.readProfileSettingsPart(params) && copy.readPatchSetPart(params);
    if (!read)
        return false;
    *this = copy;
    // The colour space read with the settings is the record's from now on,
    // so that the page and the profile use the file's and not the one before.
    const bool settingsRead = step != ProfileSettingsStep && step != PatchSetStep;
    if (settingsRead && copy.m_colorSpace) {
        setColorSpace(copy.m_colorSpace->colorSpaceId());
        // setColorSpace() has just run on this record, so the primaries are put back from the
        // copy; whatever that call does to them, the file's numbers stand.
        if (copy.m_colorSpace->usesCustomPrimaries())
            m_customPrimaries = copy.m_customPrimaries;
    }
    return true;
}

// Luminance and primaries come first because they are read with or without hardware calibration.
// The contrast readers report engine errors by exception and the other readers by their result;
// both end as false here.
bool DisplayProfileOptionsInfo::readSettingsPart(QuvProfileDisplayParamsRef params)
{
    QuvNameValueMapRef attributes = attributesOf(params, "display options");
    if (!attributes)
        return false;
    try {
        if (!readLuminance(params, attributes) || !readRGBPrimaries(attributes))
            return false;
        KZRStatus status = KZR_SUCCESS;
        m_hardwareCalibrated = QuvProfileDisplayParamsGetApplyLinearVideoLuts(params, &status);
        if (status != KZR_SUCCESS) {
            throw Exception(
                QStringLiteral("QuvProfileDisplayParamsGetApplyLinearVideoLuts() failed, error = %1.").arg(status));
        }
        // With this flag set the read ends here as a success: white point, gamma, contrast,
        // ambient control and flare correction keep the values that the record already had.
        if (m_hardwareCalibrated)
            return true;
        if (!readWhitePoint(params, attributes) || !readGamma(params))
            return false;
        readContrast(params, attributes);
        m_ambientLightSmartControl = QuvProfileDisplayParamsGetUseCIECAM02(params, &status);
        if (logged(status, QStringLiteral("Error calling QuvProfileDisplayParamsGetUseCIECAM02()")))
            return false;
        m_flareCorrection = boolAttribute(attributes, FlareCorrectKey, false);
        return true;
    } catch (const Exception& error) {
        Logger::displayError(LOG_LOCATION, error.text());
        return false;
    }
}

// The engine's type decides what is fetched: a target number, a named measurement or, for type 2,
// nothing beyond the ambient lux. An unknown type is refused before m_luminanceType changes.
bool DisplayProfileOptionsInfo::readLuminance(QuvProfileDisplayParamsRef params, QuvNameValueMapRef attributes)
{
    KZRStatus status = KZR_SUCCESS;
    m_ambientLux = QuvProfileDisplayParamsGetAmbient(params, &status);
    const int engineType = QuvProfileDisplayParamsGetLuminanceType(params, &status);
    switch (engineType) {
    case 0:
    case 1:
    case 4:
    case 5:
        m_luminanceValue = QuvProfileDisplayParamsGetTargetLuminosity(params, &status);
        if (logged(status, QStringLiteral("Error calling QuvProfileDisplayParamsGetTargetLuminosity()")))
            return false;
        break;
    case 3: {
        QuvUniStringRef name = nullptr;
        QuvColorRef color = nullptr;
        QuvProfileDisplayParamsGetMeasuredLuminance(params, &name, &color, &m_luminanceValue, &status);
        if (logged(status, QStringLiteral("Error calling QuvProfileDisplayParamsGetMeasuredLuminance()")))
            return false;
        m_luminanceMeasurementName = EngineString(name).text();
        // Cleared before the colour is looked at, so that a measurement without one does not keep
        // the coordinates of an earlier measurement.
        m_luminanceMeasurementValues.clear();
        if (color) {
            m_luminanceMeasurementValues = colorCoordinates(color);
            QuvColorRelease(color);
        }
        break;
    }
    case 2:
        break;
    default:
        Logger::displayError(LOG_LOCATION, QStringLiteral("unknown luminance type"));
        return false;
    }
    // Engine and record number two types the other way round: engine 2 becomes 3 and engine 3
    // becomes 2, while 0, 1, 4 and 5 stay the same.
    m_luminanceType = OptionTable::mapCode({{0, 0}, {1, 1}, {2, 3}, {3, 2}, {4, 4}, {5, 5}}, engineType, -1);
    // For type 4 the lux in the map replaces the ambient value read above, but only when it is a
    // number greater than zero.
    if (engineType == 4) {
        bool ok = false;
        const double lux = stringAttribute(attributes, LuxKey, QString()).toDouble(&ok);
        if (ok && lux > 0)
            m_ambientLux = lux;
    } else if (engineType == 5) {
        // readSource() may replace m_ambientLux too, so it has to run after the engine's ambient
        // value was stored.
        m_luminanceMeasurementSource = readSource(attributes, LuminanceModeKey);
    }
    return true;
}

// The source named in the map (its previous value when the map names none);
// an ambient-light source also brings the map's lux.
int DisplayProfileOptionsInfo::readSource(QuvNameValueMapRef attributes, const QString& key)
{
    // White and luminance share this method; the key picks which remembered source is the starting
    // value.
    int source = key == LuminanceModeKey ? m_luminanceMeasurementSource : m_whiteMeasurementSource;
    QString name;
    // A name that the table does not know becomes source 0, and qMax() lifts a negative key to 0
    // as well.
    if (lookUp(attributes, key, name))
        source = qMax(0, measurementSourceNames(false).key(name, 0));
    if (attributes && source == 0) {
        bool ok = false;
        const double lux = stringAttribute(attributes, LuxKey, QString()).toDouble(&ok);
        if (ok)
            m_ambientLux = lux;
    }
    return source;
}

// The text is a colour space id alone, or the id and six numbers with bars between them. Of seven
// parts, part 1 goes to index 0 of the primaries and part 6 to index 5.
bool DisplayProfileOptionsInfo::readRGBPrimaries(QuvNameValueMapRef attributes)
{
    QString text;
    // A missing attribute is not an error: the record falls back to colour space 1 with a fixed
    // set of primaries.
    if (!lookUp(attributes, RGBPrimariesKey, text)) {
        setColorSpace(1);
        WorkflowSettings::instance()->setLastRGBPrimary(1);
        m_customPrimaries = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
        return true;
    }
    const QStringList parts = text.split(QLatin1Char('|'));
    if (parts.size() != 1 && parts.size() != 7)
        return false;
    const int id = parts.first().toInt();
    setColorSpace(id);
    WorkflowSettings::instance()->setLastRGBPrimary(id);
    // The six numbers count only for a space with custom primaries, so setColorSpace() has to come
    // first. The list is written by index and must already hold six entries.
    if (parts.size() == 7 && m_colorSpace && m_colorSpace->usesCustomPrimaries()) {
        for (int i = 0; i < 6; ++i)
            m_customPrimaries[i] = parts.at(i + 1).toDouble();
    }
    return true;
}

// The record gets its own index for the type, while the switch works on the engine's code. Values
// belonging to other types stay as they were, and the status left by most branches is judged once,
// at the end.
bool DisplayProfileOptionsInfo::readWhitePoint(QuvProfileDisplayParamsRef params, QuvNameValueMapRef attributes)
{
    KZRStatus status = KZR_SUCCESS;
    const int engineType = QuvProfileDisplayParamsGetWhitePointType(params, &status);
    if (logged(status, QStringLiteral("Error calling QuvProfileDisplayParamsGetWhitePointType()")))
        return false;
    m_whitePointType = indexFromWhitePointType(engineType);
    double Y = 0, x = 0, y = 0;
    switch (engineType) {
    case 0:
        m_whitePointIlluminant = indexFromCieIlluminant(QuvProfileDisplayParamsGetWhitePointCIEIlluminant(params, &status));
        break;
    case 3:
    case 7:
        QuvProfileDisplayParamsGetWhiteYxy(params, &Y, &x, &y, &status);
        if (status == KZR_SUCCESS)
            m_whitePointYxy = {Y, x, y};
        // Type 7 also carries a measurement source. Type 3 may turn out to be a u', v' entry, in
        // which case readWhitePointUv() changes the type stored above.
        if (engineType == 7)
            m_whiteMeasurementSource = readSource(attributes, WhitePointModeKey);
        else
            readWhitePointUv(attributes);
        break;
    case 5:
        m_whitePointTemperature =
            static_cast<int>(QuvProfileDisplayParamsGetWhitePointDaylightTemp(params, &status));
        break;
    case 6: {
        QuvUniStringRef name = nullptr;
        QuvColorRef color = nullptr;
        QuvProfileDisplayParamsGetMeasuredWhitePoint(params, &name, &color, &status);
        if (logged(status, QStringLiteral("Error calling QuvProfileDisplayParamsGetMeasuredWhitePoint()")))
            return false;
        m_whiteMeasurementName = EngineString(name).text();
        if (color) {
            // The space query has its own status, so its failure does not fail the white point.
            // The colour is released after both its space and its coordinates were read.
            KZRStatus spaceStatus = KZR_SUCCESS;
            const QuvColorSpace space = QuvColorGetColorSpace(color, &spaceStatus);
            const QList<double> values = colorCoordinates(color);
            QuvColorRelease(color);
            // A spectrum is kept as it is and also converted, because the target white is held as
            // Y, x, y. If the conversion fails, the earlier Y, x, y stays.
            if (space == kQuvColorSpace_Spectral) {
                m_whiteMeasurementValues = values;
                const QList<double> yxy = spectrumYxy(values);
                if (!yxy.isEmpty())
                    m_whitePointYxy = yxy;
            } else if (space == kQuvColorSpace_Yxy && values.size() == 3) {
                m_whitePointYxy = values;
            }
        }
        break;
    }
    case 1:
        break;
    default:
        Logger::displayError(LOG_LOCATION, QStringLiteral("Unknown  QuvWhitepoint type"));
        return false;
    }
    return !logged(status, QStringLiteral("Error reading the white point. Error code: %1").arg(status));
}

// A white entered as u', v' and stored as its Y, x, y comes back as u', v'.
void DisplayProfileOptionsInfo::readWhitePointUv(QuvNameValueMapRef attributes)
{
    QString text;
    if (!lookUp(attributes, WhitePointUvKey, text))
        return;
    const QStringList parts = text.split(QLatin1Char('|'));
    bool uRead = false;
    bool vRead = false;
    const double u = parts.value(0).toDouble(&uRead);
    const double v = parts.value(1).toDouble(&vRead);
    // Exactly two numbers are needed. "0.1978|0.4683" gives u' 0.1978 and v' 0.4683, while
    // "0.1978" alone leaves the white as Y, x, y.
    if (parts.size() != 2 || !uRead || !vRead)
        return;
    m_whitePointType = UPrimeVPrime;
    m_whitePointUv = {u, v};
}

// For sRGB the method returns without reading a number, so m_gammaValue keeps its earlier value.
// Otherwise value and type are stored together, after the last engine call succeeded.
bool DisplayProfileOptionsInfo::readGamma(QuvProfileDisplayParamsRef params)
{
    KZRStatus status = KZR_SUCCESS;
    const int engineType = QuvProfileDisplayParamsGetGammaType(params, &status);
    if (logged(status, QStringLiteral("Error calling QuvProfileDisplayParamsGetGammaType()")))
        return false;
    // The engine's code is compared directly with the record's constants, here and for
    // GammaCustom, so those numbers have to agree.
    if (engineType == GammaSRGB) {
        m_gammaType = GammaSRGB;
        return true;
    }
    double gamma = QuvProfileDisplayParamsGetGamma(params, &status);
    // For a custom curve this call overwrites the gamma fetched above. Its four other results must
    // have somewhere to go but are not kept.
    if (engineType == GammaCustom && status == KZR_SUCCESS) {
        double unused[4] = {};
        QuvProfileDisplayParamsGetCustomGamma(params, &gamma, &unused[0], &unused[1], &unused[2], &unused[3],
                                              &status);
    }
    const QString kind = engineType == GammaCustom ? QStringLiteral("Custom") : QString();
    if (logged(status, QStringLiteral("Error calling QuvProfileDisplayParamsGet%1Gamma()").arg(kind)))
        return false;
    m_gammaValue = gamma;
    m_gammaType = gammaTypeFromEngine(engineType);
    return true;
}

// The number that a display writes after the name ("4", "5") also names its type.
int DisplayProfileOptionsInfo::namedContrastNumber(const QString& text)
{
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    // The number counts only if it is a key of contrastTypeNames(). "4" gives 4 when 4 is listed
    // there; "4.5" and "abc" do not parse and give -2, the mark for no match.
    return isNumber && contrastTypeNames().contains(number) ? number : -2;
}

// The type is settled first because it decides which black luminance field takes the engine's
// value; for other types that value is dropped. Engine errors are thrown and caught in
// readSettingsPart().
void DisplayProfileOptionsInfo::readContrast(QuvProfileDisplayParamsRef params, QuvNameValueMapRef attributes)
{
    const int type = readContrastRatioType(attributes);
    KZRStatus status = KZR_SUCCESS;
    // The cast drops the fraction, so 287.9 becomes 287.
    m_contrastRatio = static_cast<int>(QuvProfileDisplayParamsGetContrastRatio(params, &status));
    if (status != KZR_SUCCESS)
        throw Exception(QStringLiteral("QuvProfileDisplayParamsGetContrastRatio() failed, error = %1.").arg(status));
    const double black = QuvProfileDisplayParamsGetBlackLuminance(params, &status);
    if (status != KZR_SUCCESS)
        throw Exception(QStringLiteral("QuvProfileDisplayParamsGetBlackLuminance() failed, status = %1.").arg(status));
    if (type == MeasuredBlackPoint)
        m_measuredBlackLuminance = black;
    else if (type == CustomBlackPoint)
        m_customBlackLuminance = black;
}

int DisplayProfileOptionsInfo::readContrastRatioType(QuvNameValueMapRef attributes)
{
    QString text;
    EngineString key(ContrastRatioTypeKey);
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef value = QuvNameValueMapGetValue(attributes, key.uniString(), &status);
    // The text is copied and the value released before the status is checked, so the exception
    // below cannot skip the release.
    if (value) {
        text = EngineString(value).text();
        QuvUniStringRelease(value);
    }
    if (status != KZR_SUCCESS && status != KZR_NOT_PRESENT) {
        throw Exception(
            QStringLiteral("QuvNameValueMapGetValue(%1) failed, status = %2.").arg(ContrastRatioTypeKey).arg(status));
    }
    // Three spellings are tried in turn: the type's name, its entry in contrastNumberNames() and
    // the plain number.
    int type = contrastTypeNames().key(text, -2);
    if (type == -2)
        type = contrastNumberNames().key(text, -2);
    if (type == -2)
        type = namedContrastNumber(text);
    // The profile is looked up only for FromPrinterProfile, since the && stops before it for other
    // types. When its file is gone, the type becomes ContrastCustom and the ratio read by
    // readContrast() is used.
    if (text.isEmpty() || type == -2 || (type == FromPrinterProfile && !readProfileForContrastRatio(attributes)))
        type = ContrastCustom;
    m_contrastRatioType = type;
    return type;
}

bool DisplayProfileOptionsInfo::readProfileForContrastRatio(QuvNameValueMapRef attributes)
{
    EngineString key(ProfileForContrastRatioKey);
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef value = QuvNameValueMapGetValue(attributes, key.uniString(), &status);
    const QString path = value ? EngineString(value).text() : QString();
    if (value)
        QuvUniStringRelease(value);
    if (status != KZR_SUCCESS && status != KZR_NOT_PRESENT) {
        throw Exception(QStringLiteral("QuvNameValueMapGetValue(%1) failed, status = %2.")
                            .arg(ProfileForContrastRatioKey)
                            .arg(status));
    }
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    m_contrastRatioProfile = path;
    return true;
}

// All four codes are fetched before one is stored. The tables turn engine codes into the record's
// indexes: version 4 becomes 1, and a code that is not in its table becomes -1.
bool DisplayProfileOptionsInfo::readProfileSettingsPart(QuvProfileDisplayParamsRef params)
{
    KZRStatus status = KZR_SUCCESS;
    const int version = QuvProfileDisplayParamsGetProfileVersion(params, &status);
    if (logged(status, QStringLiteral("Error calling QuvProfileDisplayParamsGetProfileVersion()")))
        return false;
    const int embedded = QuvProfileDisplayParamsGetEmbeddedProfileVersion(params, &status);
    if (logged(status, QStringLiteral("Error calling QuvProfileDisplayParamsGetEmbeddedProfileVersion()")))
        return false;
    const int adaptation = QuvProfileDisplayParamsGetChromaticAdaptation(params, &status);
    if (logged(status, QStringLiteral("Error calling QuvProfileDisplayParamsGetChromaticAdaptation()")))
        return false;
    const int profileType = QuvProfileDisplayParamsGetProfileType(params, &status);
    if (logged(status, QStringLiteral("Error calling QuvProfileDisplayParamsGetProfileType()")))
        return false;
    m_iccVersion = OptionTable::mapCode({{2, 0}, {4, 1}, {5, 2}}, version, -1);
    m_embeddedProfileVersion = OptionTable::mapCode({{2, 0}, {4, 1}, {5, 2}}, embedded, -1);
    // The orders differ here: engine codes 2, 3, 4 and 5 become 0, 2, 3 and 1.
    m_chromaticAdaptation = OptionTable::mapCode({{2, 0}, {3, 2}, {4, 3}, {5, 1}}, adaptation, -1);
    m_profileType = DisplayMeasurementInfo::fromEngineProfileType(profileType);
    return true;
}

bool DisplayProfileOptionsInfo::readPatchSetPart(QuvProfileDisplayParamsRef params)
{
    QuvNameValueMapRef attributes = attributesOf(params, "patch set options");
    if (!attributes)
        return false;
    readPatchSetOptions(attributes);
    return true;
}

void DisplayProfileOptionsInfo::readPatchSetOptions(QuvNameValueMapRef attributes)
{
    m_extractedImageFilePath = stringAttribute(attributes, ExtractedImageFilePathKey, QString());
    Quvx::XYZColorValue white;
    Quvx::XYZColorValue black;
    // White and black belong together. If either cannot be read both are reset, so that a white
    // from this file is not paired with a black from an earlier one.
    if (readXYZAttribute(attributes, MeasuredWhiteResultKey, white)
        && readXYZAttribute(attributes, MeasuredBlackResultKey, black)) {
        m_measuredWhite = white;
        m_measuredBlack = black;
    } else {
        m_measuredWhite = Quvx::XYZColorValue();
        m_measuredBlack = Quvx::XYZColorValue();
    }
    m_standardChartType = stringAttribute(attributes, StandardChartTypeKey, QStringLiteral("0")).toInt();
}
