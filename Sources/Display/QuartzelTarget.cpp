/*
 * Converts colour arrays from the engine into patches in the caller's list. Both methods report
 * failure by returning false; getNextTarget also needs a profile object set beforehand and logs
 * errors.
 */
#include "QuartzelTarget.h"

#include "Logger.h"
#include "PatchVec.h"
#include "RgbColorValue.h"

bool QuartzelTarget::getNextTarget(QList<Quvx::Patch>& patches)
{
    if (!m_profileObject) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Must setProfileObject(QuvDisplayProfileObjectRef) first."));
        return false;
    }
    // Starts at -1 so that a call that leaves the count unwritten is treated as a failure.
    int count = -1;
    KZRStatus status = KZR_SUCCESS;
    QuvColorRef* colors = QuvDisplayProfileObjectGetNextTarget(m_profileObject, &count, &status);
    if (count < 0 || status != KZR_SUCCESS) {
        Logger::displayError(LOG_LOCATION,
                             QStringLiteral("QuvDisplayProfileObjectGetNextTarget failed. Error Code: %1.").arg(status));
        return false;
    }
    // A null array with a good status returns false without a log entry.
    if (!colors)
        return false;
    if (!Quvx::PatchVec(patches).quvAddTargets(colors, static_cast<unsigned long>(count))) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed append display target"));
        return false;
    }
    return true;
}

bool QuartzelTarget::getUniformityPatches(QList<Quvx::Patch>& patches)
{
    // Emptied before the engine is asked, so the caller's list stays empty on failure.
    patches.clear();
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    QuvColorRef* colors = QuvDisplayUniformityGetPrimaryTarget(15, 5, &count, &status);
    if (!colors || status != KZR_SUCCESS || count == 0)
        return false;
    Quvx::Patch work;
    for (int i = 0; i < count; ++i) {
        Quvx::RgbColorValue rgb;
        rgb = colors[i];
        work.setTargetColor(&rgb);
        patches.append(work);
    }
    return true;
}
