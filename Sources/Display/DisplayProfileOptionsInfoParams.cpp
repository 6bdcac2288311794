// Building engine display-profile parameters from the record.
#include "DisplayProfileOptionsInfo.h"

#include "DisplayColorSpace.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayOptionNames.h"
#include "DisplayOptionsAttributes.h"
#include "DisplayProfileWrapper.h"
#include "EngineString.h"
#include "Exception.h"
#include "Logger.h"
#include "OptionTable.h"
#include "PrintingNames.h"
#include "QuartzelSDKWrapper.h"
#include "QuartzelUtilities.h"

#include "Quartzel.h"

using namespace DisplayOptionsAttributes;

namespace {

// Turns a failed engine status into an Exception that names the call. It serves code run inside
// the try block of createProfileDisplayParams, whose handler logs the text and drops the
// half-built parameters. The member setters further down report failure by returning false
// instead.
void check(KZRStatus status, const char* call)
{
    if (status != KZR_SUCCESS)
        throw Exception(QStringLiteral("%1() failed, status = %2.").arg(QLatin1String(call)).arg(status));
}

// Translates the record's index into the engine's version number: index 0 gives 2, 1 gives 4 and 2
// gives 5.
int engineIccVersion(int index)
{
    return OptionTable::mapCode({{0, 2}, {1, 4}, {2, 5}}, index, -1);
}

// The pairs do not follow the engine's order: index 1 gives 5 while index 3 gives 4, so an offset
// could not replace the table.
int engineChromaticAdaptation(int index)
{
    return OptionTable::mapCode({{0, 2}, {1, 5}, {2, 3}, {3, 4}}, index, -1);
}

// The record and the engine number the luminance types differently: LuminanceNative is 3 in the
// record but 2 in the engine. LuminanceMeasured (2) has no pair because setLuminance hands that
// type to setMeasuredValue and does not ask for its code.
int engineLuminanceType(int type)
{
    return OptionTable::mapCode({{0, 0}, {1, 1}, {3, 2}, {4, 4}, {5, 5}}, type, -1);
}

// Logs a failure and returns true, so a caller can either give up or ignore the result and carry
// on. The message must contain %1, which is replaced by the status number.
bool failed(KZRStatus status, const QString& message)
{
    if (status == KZR_SUCCESS)
        return false;
    Logger::displayError(LOG_LOCATION, message.arg(status));
    return true;
}

// The metadata of the profile's dictionary tag and its make-and-model tag.
void setMetaData(QuvProfileDisplayParamsRef params, int workflowType, int displayIndex, double ambientLux)
{
    KZRStatus status = KZR_SUCCESS;
    QuvNameValueMapRef map = QuvNameValueMapCreate(&status);
    // A null map counts as a failure even when the status reports success, so the calls below do
    // not run without a map.
    check(map ? status : KZR_FAILURE, "QuvNameValueMapCreate");
    try {
        QuartzelSDKWrapper::instance()->addCreatorAppAttribute(map, status);
        if (status != KZR_SUCCESS)
            throw Exception(QStringLiteral("attachPalimorMetadata() failed, status = %1.").arg(status));
        attachDisplayProfileMetaData(map, workflowType, ambientLux, status);
        check(status, "attachDisplayProfileMetaData");
        QuvProfileDisplayParamsSetDictTagMap(params, map, &status);
        check(status, "QuvProfileDisplayParamsSetDictTagMap");
        QuvProfileDisplayParamsSetWrite_mmod_Tag(params, true, &status);
        check(status, "QuvProfileDisplayParamsSetWrite_mmod_Tag");
        uint32_t make[4] = {};
        QuvGet_mmod_TagInfo(displayIndex, &make[0], &make[1], &make[2], &make[3], &status);
        // Checked before the values are passed on, so the initial zeros are not written as tag
        // info when the read fails.
        check(status, "QuvGet_mmod_TagInfo");
        QuvProfileDisplayParamsSet_mmod_TagInfo(params, make[0], make[1], make[2], make[3], &status);
        check(status, "QuvProfileDisplayParamsSet_mmod_TagInfo");
    } catch (...) {
        // The map belongs to this function, so it is released here before the exception goes on to
        // createProfileDisplayParams, and below on the normal way out.
        QuvNameValueMapRelease(map);
        throw;
    }
    QuvNameValueMapRelease(map);
}

}

// Works in two stages. Settings common to both kinds of calibration come first, with check()
// ending the build at the first error. Then either setHardwareCalibrationParams or
// setDisplayParams adds the rest and reports by its return value. Both kinds of failure leave
// built false, which leads to the same clean-up at the end.
QuvProfileDisplayParamsRef DisplayProfileOptionsInfo::createProfileDisplayParams(int workflowType)
{
    QuvProfileDisplayParamsRef params = nullptr;
    QuvNameValueMapRef attributes = nullptr;
    bool built = false;
    try {
        KZRStatus status = KZR_SUCCESS;
        params = QuvProfileDisplayParamsCreate(&status);
        check(params ? status : KZR_FAILURE, "QuvProfileDisplayParamsCreate");
        // A native contrast is passed as ratio 0. This value stays in hardware-calibrated
        // parameters, while setDisplayParams writes m_contrastRatio over it on the other path.
        const double ratio = m_contrastRatioType == ContrastNative ? 0.0 : static_cast<double>(m_contrastRatio);
        QuvProfileDisplayParamsSetContrastRatio(params, ratio, &status);
        check(status, "QuvProfileDisplayParamsSetContrastRatio");
        // Stays 0 unless the contrast type is one of the two that carry their own black luminance.
        // A measured or custom value left in the record from an earlier choice is therefore not
        // passed on.
        double black = 0.0;
        if (m_contrastRatioType == MeasuredBlackPoint)
            black = m_measuredBlackLuminance;
        else if (m_contrastRatioType == CustomBlackPoint)
            black = m_customBlackLuminance;
        QuvProfileDisplayParamsSetBlackLuminance(params, black, &status);
        check(status, "QuvProfileDisplayParamsSetBlackLuminance");
        QuvProfileDisplayParamsSetNumIterativeGridPoints(params, numIterativeGridPoints(), &status);
        check(status, "QuvProfileDisplayParamsSetNumIterativeGridPoints");
        QuvProfileDisplayParamsSetNumInitialPatchSet(params, numInitialPatchSet(), &status);
        check(status, "QuvProfileDisplayParamsSetNumInitialPatchSet");
        setMetaData(params, workflowType, m_displayIndex, m_ambientLux);
        QuvProfileDisplayParamsSetProfileVersion(params, engineIccVersion(m_iccVersion), &status);
        check(status, "QuvProfileDisplayParamsSetProfileVersion");
        // Index 2 is passed as version 5, as in engineIccVersion. Every other index is passed as
        // -1.
        QuvProfileDisplayParamsSetEmbeddedProfileVersion(params, m_embeddedProfileVersion == 2 ? 5 : -1, &status);
        check(status, "QuvProfileDisplayParamsSetEmbeddedProfileVersion");
        QuvProfileDisplayParamsSetChromaticAdaptation(params, engineChromaticAdaptation(m_chromaticAdaptation),
                                                      &status);
        check(status, "QuvProfileDisplayParamsSetChromaticAdaptation");
        QuvProfileDisplayParamsSetProfileType(params, DisplayMeasurementInfo::toEngineProfileType(m_profileType),
                                              &status);
        check(status, "QuvProfileDisplayParamsSetProfileType");
        // Workflow types 2 and 4 are the projector ones and give display type 0; every other type
        // gives 1.
        const bool projector = workflowType == 2 || workflowType == 4;
        QuvProfileDisplayParamsSetDisplayType(params, projector ? 0 : 1, &status);
        check(status, "QuvProfileDisplayParamsSetDisplayType");
        attributes = QuvNameValueMapCreate(&status);
        check(attributes ? status : KZR_FAILURE, "QuvNameValueMapCreate");
        addPatchSetAttributes(attributes);
        addContrastRatioTypeName(attributes, m_contrastRatioType);
        // The map is handed over before it is complete: setDisplayParams goes on adding contrast,
        // flare and measurement source entries to this same map afterwards.
        QuvProfileDisplayParamsSetCustomAttributes(params, attributes, &status);
        check(status, "QuvProfileDisplayParamsSetCustomAttributes");
        // Set only here, as the last step of the try block, so an exception anywhere above leaves
        // it false.
        built = m_hardwareCalibrated ? setHardwareCalibrationParams(params) : setDisplayParams(params, attributes);
    } catch (const Exception& error) {
        Logger::displayError(LOG_LOCATION, error.text());
    }
    // Gives up this method's own hold on the map, on success as well as failure. It is still null
    // if the build stopped before the map was created.
    if (attributes)
        QuvNameValueMapRelease(attributes);
    // Half-built parameters are not returned; the caller gets either a finished object or null.
    if (!built && params) {
        QuvProfileDisplayParamsRelease(params);
        params = nullptr;
    }
    return params;
}

// Converts u', v' to x, y and lets createProfileDisplayParams build from a record that is briefly
// switched to the Yxy type. Since the record itself is changed for that time, nothing else may
// read or change it during the call.
QuvProfileDisplayParamsRef DisplayProfileOptionsInfo::createDocumentDisplayParams(int workflowType)
{
    // The two added zeros make at(0) and at(1) valid even when no chromaticity has been set.
    const QList<double> uv = m_whitePointUv + QList<double>{0.0, 0.0};
    // Shared divisor of the CIE 1976 conversion x = 9u' / d, y = 4v' / d. For u' = 0.1978 and v' =
    // 0.4683, d is 1.1868 - 7.4928 + 12 = 5.694, which gives x = 0.3126 and y = 0.3290.
    const double denominator = 6.0 * uv.at(0) - 16.0 * uv.at(1) + 12.0;
    // Other white point types need no conversion, and a zero divisor would make it impossible, so
    // both cases take the ordinary build.
    if (m_whitePointType != UPrimeVPrime || denominator == 0.0)
        return createProfileDisplayParams(workflowType);
    const QList<double> keptYxy = m_whitePointYxy;
    // whitePointValues() is called while the type is still UPrimeVPrime, so the Y belongs to the
    // white the user chose. An empty list gives a Y of 1.
    m_whitePointYxy = {whitePointValues().value(0, 1.0), 9.0 * uv.at(0) / denominator, 4.0 * uv.at(1) / denominator};
    m_whitePointType = Yxy;
    QuvProfileDisplayParamsRef params = createProfileDisplayParams(workflowType);
    // Both members are put back before the result is looked at, so the record also keeps its u',
    // v' choice when the build returned null.
    m_whitePointType = UPrimeVPrime;
    m_whitePointYxy = keptYxy;
    KZRStatus status = KZR_SUCCESS;
    // The map stays the parameters' own.
    QuvNameValueMapRef attributes = params ? QuvProfileDisplayParamsGetCustomAttributes(params, &status) : nullptr;
    // If the map cannot be had, the parameters are still returned, carrying the white as Y, x, y
    // without its u', v'.
    if (attributes && status == KZR_SUCCESS) {
        // Stored as two numbers of up to six significant digits with a bar between them, for
        // example 0.1978|0.4683.
        QuartzelUtilities::addNameValue(attributes, WhitePointUvKey,
                                        QStringLiteral("%1|%2").arg(uv.at(0), 0, 'g', 6).arg(uv.at(1), 0, 'g', 6));
    }
    return params;
}

void DisplayProfileOptionsInfo::addPatchSetAttributes(QuvNameValueMapRef map) const
{
    // The key is left out when there is no image path, whereas the entries below are written for
    // every build.
    if (!m_extractedImageFilePath.isEmpty())
        QuartzelUtilities::addNameValue(map, ExtractedImageFilePathKey, m_extractedImageFilePath);
    QuartzelUtilities::addNameValue(map, MeasuredWhiteResultKey, xyzText(m_measuredWhite));
    QuartzelUtilities::addNameValue(map, MeasuredBlackResultKey, xyzText(m_measuredBlack));
    QuartzelUtilities::addNameValue(map, StandardChartTypeKey, QString::number(m_standardChartType));
    QuartzelUtilities::addNameValue(map, RGBPrimariesKey, colorSpaceText(m_colorSpace, m_customPrimaries));
}

// Only the last two calls, which concern the look-up tables, decide the result. Errors in the
// luminance calls are logged and the build goes on.
bool DisplayProfileOptionsInfo::setHardwareCalibrationParams(QuvProfileDisplayParamsRef params)
{
    // A separate status keeps errors of these three calls out of the one that is tested below.
    KZRStatus ignored = KZR_SUCCESS;
    QuvProfileDisplayParamsSetNativeWhitePoint(params, &ignored);
    QuvProfileDisplayParamsSetNativeGamma(params, &ignored);
    QuvProfileDisplayParamsSetUseCIECAM02(params, false, &ignored);
    KZRStatus status = KZR_SUCCESS;
    QuvProfileDisplayParamsSetHitTargetLuminosity(params, false, &status);
    failed(status, QStringLiteral("QuvProfileDisplayParamsSetHitTargetLuminosity return error, Error code: %1"));
    QuvProfileDisplayParamsSetLuminanceType(params, 0, &status);
    failed(status, QStringLiteral("QuvProfileDisplayParamsSetLuminanceType return error, Error code: %1"));
    QuvProfileDisplayParamsSetTargetLuminosity(params, m_luminanceValue, &status);
    failed(status, QStringLiteral("QuvProfileDisplayParamsSetTargetLuminosity return error, Error code: %1"));
    QuvProfileDisplayParamsSetHasInternalLUTs(params, true, &status);
    if (failed(status, QStringLiteral("Failed to call QuvProfileDisplayParamsSetHasInternalLUTs with error code: %1")))
        return false;
    QuvProfileDisplayParamsSetApplyLinearVideoLuts(params, true, &status);
    return !failed(status,
                   QStringLiteral("Failed to call QuvProfileDisplayParamsSetApplyLinearVideoLuts with error code: %1"));
}

// Stops at the first setting that fails and returns false, upon which createProfileDisplayParams
// releases the parameters. Settings made before that point are not undone one by one, as the whole
// object is dropped.
bool DisplayProfileOptionsInfo::setDisplayParams(QuvProfileDisplayParamsRef params, QuvNameValueMapRef attributes)
{
    KZRStatus status = KZR_SUCCESS;
    // GammaStandard has no test of its own: every type other than custom and sRGB takes the last
    // branch with m_gammaValue.
    if (m_gammaType == GammaCustom)
        QuvProfileDisplayParamsSetCustomGamma(params, m_gammaValue, 1.0, 0.0, 0.0, 0.0, &status);
    else if (m_gammaType == GammaSRGB)
        QuvProfileDisplayParamsSetSRGBGamma(params, &status);
    else
        QuvProfileDisplayParamsSetGamma(params, m_gammaValue, &status);
    if (failed(status, QStringLiteral("Error setting gamma. Error code: %1")))
        return false;
    if (!setLuminance(params, attributes)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to set luminance to the profile params. "
                                                          "setLuminance() returned error code: %1")
                                               .arg(KZR_FAILURE));
        return false;
    }
    QuvProfileDisplayParamsSetContrastRatio(params, static_cast<double>(m_contrastRatio), &status);
    if (failed(status, QStringLiteral("Failed to call QuvProfileDisplayParamsSetContrastRatio with error code: %1")))
        return false;
    addContrastRatioAttributes(attributes, m_contrastRatioType, m_contrastRatioProfile);
    QuvProfileDisplayParamsSetUseCIECAM02(params, m_ambientLightSmartControl, &status);
    if (failed(status, QStringLiteral("Failed to call QuvProfileDisplayParamsSetUseCIECAM02 with error code: %1")))
        return false;
    if (!setWhitePoint(params, attributes)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to set white point to the profile params. "
                                                          "setWhitePoint() returned error code: %1")
                                               .arg(KZR_FAILURE));
        return false;
    }
    QuartzelUtilities::addNameValue(attributes, FlareCorrectKey, flagText(m_flareCorrection));
    // The counterpart of setHardwareCalibrationParams, which passes true here.
    QuvProfileDisplayParamsSetHasInternalLUTs(params, false, &status);
    return !failed(status,
                   QStringLiteral("Failed to call QuvProfileDisplayParamsSetHasInternalLUTs with error code: %1"));
}

// Sends the ambient light for every type, then the luminance in the form its type needs, and last
// the flag for hitting the target. An unknown type, or a measured value that cannot be set,
// returns before the flag is sent.
bool DisplayProfileOptionsInfo::setLuminance(QuvProfileDisplayParamsRef params, QuvNameValueMapRef attributes)
{
    KZRStatus status = KZR_SUCCESS;
    QuvProfileDisplayParamsSetAmbient(params, m_ambientLux, &status);
    switch (m_luminanceType) {
    case LuminanceStandard:
    case LuminanceCustom:
        // The record's own number can be passed directly, since 0 and 1 mean the same in
        // engineLuminanceType.
        QuvProfileDisplayParamsSetLuminanceType(params, m_luminanceType, &status);
        QuvProfileDisplayParamsSetTargetLuminosity(params, m_luminanceValue, &status);
        if (status != KZR_SUCCESS) {
            Logger::displayError(LOG_LOCATION, QStringLiteral("Error calling QuvProfileDisplayParamsSetTargetLuminosity()"));
            return false;
        }
        break;
    case LuminanceMeasured:
        if (!setMeasuredValue(params, true))
            return false;
        break;
    case LuminanceNative:
        QuvProfileDisplayParamsSetLuminanceType(params, engineLuminanceType(m_luminanceType), &status);
        // A native luminance has no target to hit. This changes the record as well as the
        // parameters, so the flag stays off when another luminance type is chosen later, until
        // setHitTargetLuminance turns it on again.
        m_hitTargetLuminance = false;
        break;
    case LuminanceSameAsWhite:
    case LuminanceFromMeasurement:
        QuvProfileDisplayParamsSetLuminanceType(params, engineLuminanceType(m_luminanceType), &status);
        QuvProfileDisplayParamsSetTargetLuminosity(params, m_luminanceValue, &status);
        // Only a luminance taken from a measurement has a source to name; LuminanceSameAsWhite
        // shares the calls above but adds no entry.
        if (m_luminanceType == LuminanceFromMeasurement) {
            QuartzelUtilities::addNameValue(attributes, LuminanceModeKey,
                                            measurementSourceNames(false).value(m_luminanceMeasurementSource));
        }
        break;
    default:
        Logger::displayError(LOG_LOCATION, QStringLiteral("Unknown luminance source type"));
        return false;
    }
    QuvProfileDisplayParamsSetHitTargetLuminosity(params, m_hitTargetLuminance, &status);
    return true;
}

// Most types make one engine call and note its name in call, so that the test after the switch can
// log any of them. Measured and FromMeasurement return from inside the switch and do not reach
// that test.
bool DisplayProfileOptionsInfo::setWhitePoint(QuvProfileDisplayParamsRef params, QuvNameValueMapRef attributes)
{
    KZRStatus status = KZR_SUCCESS;
    // Padding with three zeros keeps at(0) to at(2) within range however short the list is.
    const QList<double> values = whitePointValues() + QList<double>{0.0, 0.0, 0.0};
    QString call;
    switch (m_whitePointType) {
    case DaylightTemperature:
        QuvProfileDisplayParamsSetWhitePointDaylightTemp(params, m_whitePointTemperature, &status);
        call = QStringLiteral("QuvProfileDisplayParamsSetWhitePointDaylightTemp");
        break;
    case Yxy:
        QuvProfileDisplayParamsSetWhiteYxy(params, values.at(0), values.at(1), values.at(2), 3, &status);
        call = QStringLiteral("QuvProfileDisplayParamsSetWhiteYxy");
        break;
    case UPrimeVPrime: {
        // Only Y comes from values here; u' and v' are read straight from the record, padded in
        // case they are unset.
        const QList<double> uv = m_whitePointUv + QList<double>{0.0, 0.0};
        QuvProfileDisplayParamsSetWhiteYupvp(params, values.at(0), uv.at(0), uv.at(1), &status);
        call = QStringLiteral("QuvProfileDisplayParamsSetWhiteYupvp");
        break;
    }
    case Illuminant:
        QuvProfileDisplayParamsSetWhitePointCIEIlluminant(params, cieIlluminantFromIndex(m_whitePointIlluminant),
                                                          &status);
        call = QStringLiteral("QuvProfileDisplayParamsSetWhitePointCIEIlluminant");
        break;
    case Native:
        QuvProfileDisplayParamsSetNativeWhitePoint(params, &status);
        call = QStringLiteral("QuvProfileDisplayParamsSetNativeWhitePoint");
        break;
    case Measured:
        return setMeasuredValue(params, false);
    case FromMeasurement:
        QuvProfileDisplayParamsSetWhiteYxy(params, values.at(0), values.at(1), values.at(2), 7, &status);
        QuartzelUtilities::addNameValue(attributes, WhitePointModeKey,
                                        measurementSourceNames(false).value(m_whiteMeasurementSource));
        return true;
    default:
        Logger::displayError(LOG_LOCATION, QStringLiteral("Unknown Whitepoint type"));
        return false;
    }
    if (status == KZR_SUCCESS)
        return true;
    Logger::displayError(LOG_LOCATION, QStringLiteral("Error calling %1()").arg(call));
    return false;
}

// Builds an engine colour from the stored measurement and attaches it under the measurement's
// name, for the luminance or the white point depending on the flag. It returns false, after
// logging, if the name, the number count, the colour or the final call fails.
bool DisplayProfileOptionsInfo::setMeasuredValue(QuvProfileDisplayParamsRef params, bool luminance)
{
    EngineString name(luminance ? m_luminanceMeasurementName : m_whiteMeasurementName);
    if (!name.uniString()) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Got NULL QuvUniStringRef for %1").arg(name.text()));
        return false;
    }
    QList<double> numbers = luminance ? m_luminanceMeasurementValues : m_whiteMeasurementValues;
    // Without stored readings, the white point's current values are used. For luminance, the
    // target value replaces their Y: a target of 120 with white {1, 0.3127, 0.329} gives {120,
    // 0.3127, 0.329}. If the white has no x and y, the count test below rejects the result.
    if (numbers.isEmpty()) {
        const QList<double> white = whitePointValues();
        numbers = luminance ? QList<double>{m_luminanceValue} + white.mid(1, 2) : white;
    }
    QuvColorSpace colorSpace = kQuvColorSpace_Yxy;
    // The count alone tells the kind of data: 31 or 36 numbers are taken as a spectrum, 3 as Y, x,
    // y, and any other count is refused.
    if (numbers.size() == 31 || numbers.size() == 36) {
        colorSpace = kQuvColorSpace_Spectral;
    } else if (numbers.size() != 3) {
        Logger::displayError(LOG_LOCATION,
                             QStringLiteral("Unhandled number of cordinates for ambient measurements : %1").arg(numbers.size()));
        return false;
    }
    // QuvColorCreate takes a pointer and a count, so the numbers must lie next to each other in
    // memory, as they do in a QVector.
    const QVector<double> coordinates = numbers.toVector();
    KZRStatus status = KZR_SUCCESS;
    QuvColorRef color = QuvColorCreate(coordinates.constData(), coordinates.size(), colorSpace, nullptr, &status);
    if (!color || status != KZR_SUCCESS) {
        Logger::displayError(LOG_LOCATION, luminance
                                               ? QStringLiteral("Error calling QuvColorCreate() while trying to set "
                                                                "measured luminance")
                                               : QStringLiteral("Error calling QuvColorCreate() while trying to set "
                                                                "measured white point"));
        return false;
    }
    if (luminance)
        QuvProfileDisplayParamsSetMeasuredLuminance(params, name.uniString(), color, m_luminanceValue, &status);
    else
        QuvProfileDisplayParamsSetMeasuredWhitePoint(params, name.uniString(), color, &status);
    // Released before the status is tested, so the colour is freed whether or not the parameters
    // accepted it.
    QuvColorRelease(color);
    if (status == KZR_SUCCESS)
        return true;
    Logger::displayError(LOG_LOCATION, luminance
                                           ? QStringLiteral("Error calling QuvProfileDisplayParamsSetMeasuredLuminance()")
                                           : QStringLiteral("Error calling QuvProfileDisplayParamsSetMeasuredWhitePoint()"));
    return false;
}

// The parameters are built anew from the record on each call, so options changed since the last
// request take effect here.
QuvDisplayProfileObjectRef DisplayProfileOptionsInfo::displayProfileObject(int workflowType)
{
    QuvProfileDisplayParamsRef params = createProfileDisplayParams(workflowType);
    // A null m_displayProfile means that no object has been made yet or that making it failed, so
    // a call after a failure tries to create it again.
    if (m_displayProfile)
        DisplayProfileWrapper::modifyParameters(m_displayProfile, params);
    else
        m_displayProfile = DisplayProfileWrapper::createProfileObject(params);
    QuvProfileDisplayParamsRelease(params);
    return m_displayProfile;
}
