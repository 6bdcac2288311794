/*
 * Converts profile settings and viewing illuminants to CxF text and back. Engine parameters are
 * the intermediate form in both directions: QuartzelSDKWrapper maps them to and from the program's
 * own types, and CxfWrapper's marshalling maps them to text. Each method releases the parameters
 * it obtained before it returns.
 */
#include "CxfWrapper.h"

#include "ProfileSettingsInfo.h"
#include "QuartzelSDKWrapper.h"
#include "ViewingIlluminant.h"

namespace {

// The parameters' text; the parameters are released.
QString textOfParams(CxfWrapper& wrapper, QuvProfilePrinterParamsRef params)
{
    const QString text = wrapper.profileParamsToCxf(params);
    // The text must be made before this release; afterwards the caller's reference is no longer
    // usable.
    QuvProfilePrinterParamsRelease(params);
    return text;
}

}

QString CxfWrapper::serializeProfileSettingsToCxf(const ProfileSettingsInfo& settings)
{
    QuvProfilePrinterParamsRef params = QuartzelSDKWrapper::instance()->createPrinterProfileParams(settings);
    return params ? textOfParams(*this, params) : QString();
}

// False means that the text gave no parameters or that the settings could not be filled from them.
bool CxfWrapper::deSerializeProfileSettingsFromCxf(const QString& text, ProfileSettingsInfo& settings,
                                                    bool resetWhitePoint)
{
    QuvProfileParamsRef params = profileParamsFromCxf(text);
    if (!params)
        return false;
    const bool filled =
        QuartzelSDKWrapper::instance()->populatePrinterProfileSettingsWithInkParams(params, settings, resetWhitePoint);
    // Released whether or not the filling worked, since profileParamsFromCxf gave them to this
    // method.
    QuvProfilePrinterParamsRelease(params);
    return filled;
}

QString CxfWrapper::serializeViewIlluminantToCxf(const ViewingIlluminant& illuminant)
{
    QuvProfilePrinterParamsRef params = QuartzelSDKWrapper::instance()->createViewIlluminantParams(illuminant);
    if (!params)
        return QString();
    KZRStatus status = KZR_SUCCESS;
    // The colour space has to be set before the parameters are turned into text, or the text would
    // not carry it.
    QuvProfilePrinterParamsSetColorSpace(params, kQuvColorSpace_RGB, &status);
    return textOfParams(*this, params);
}

bool CxfWrapper::deSerializeViewIlluminantFromCxf(const QString& text, ViewingIlluminant& illuminant)
{
    QuvProfileParamsRef params = profileParamsFromCxf(text);
    if (!params)
        return false;
    const bool filled = QuartzelSDKWrapper::instance()->populatePrinterProfileSettingsWithProfileParams(params, illuminant);
    QuvProfilePrinterParamsRelease(params);
    return filled;
}
