/*
 * Supplies a display profile's ambient light value and its CIECAM02 choice from an engine
 * parameter object that is filled from the embedded CxF3 document. loadDisplayParams has to run
 * first, because both queries read the object it creates; without it they log an error and answer
 * false. useCIECAM02 asks ambientLux before it reads its own flag, so the one depends on the
 * other.
 */
#include "DisplayProfile.h"

#include "CxfIO.h"
#include "Logger.h"

namespace {

const char* const noParamsText = "updateProfileWithAmbient Displayobject or profile params is NULL!!!!";

}

bool DisplayProfile::loadDisplayParams(int initialStatus)
{
    KZRStatus status = KZRStatus(initialStatus);
    QuvProfileDisplayParamsRef params = QuvProfileDisplayParamsCreate(&status);
    // A repeated call replaces the former parameters; overwriting the pointer without this release
    // would leak them.
    releaseDisplayParams();
    m_displayParams = params;
    // Without an embedded document the parameters keep the engine's defaults.
    if (!m_cxfLoaded && !loadCxf())
        return true;
    return m_cxf->getDisplayProfileParams(m_displayParams);
}

bool DisplayProfile::ambientLux(double& lux)
{
    lux = -1;
    if (!m_displayParams) {
        logError(LOG_LOCATION, QString::fromLatin1(noParamsText));
        return false;
    }
    KZRStatus status = KZR_SUCCESS;
    lux = QuvProfileDisplayParamsGetAmbient(m_displayParams, &status);
    // A negative value counts as missing even when the engine reports success, while 0 lux is
    // accepted.
    if (lux < 0 || status != KZR_SUCCESS) {
        logError(LOG_LOCATION, QStringLiteral("Could not get ambient Lux from current profile"));
        return false;
    }
    return true;
}

bool DisplayProfile::useCIECAM02()
{
    if (!m_displayParams) {
        logError(LOG_LOCATION, QString::fromLatin1(noParamsText));
        return false;
    }
    double lux = -1;
    // CIECAM02 counts only for profiles with a valid ambient value.
    if (!ambientLux(lux))
        return false;
    KZRStatus status = KZR_SUCCESS;
    const bool use = QuvProfileDisplayParamsGetUseCIECAM02(m_displayParams, &status);
    if (status != KZR_SUCCESS) {
        logError(LOG_LOCATION, QStringLiteral("Could not get CIECAM02 from current profile"));
        return false;
    }
    return use;
}
