/*
 * Passes cancel requests to running profile builds and reads their progress through the engine's
 * progress controls. Builds and optimisations have separate controls but share the two helpers,
 * stopControl and progressOf, and the last value in m_lastProgress.
 */
#include "QuartzelSDKWrapper.h"

#include "Logger.h"

namespace {

bool stopControl(QuvProgressControlRef control, const char* successText, const char* failureText)
{
    // Without a control there is nothing to stop, which counts as success and is not logged.
    if (!control)
        return true;
    KZRStatus status = KZR_SUCCESS;
    QuvProgressControlStopProcess(control, &status);
    // The control stays; the build releases it once the engine has returned.
    const bool stopped = status == KZR_SUCCESS;
    Logger::mainLog()->error(LOG_LOCATION,
                             QuartzelSDKWrapper::tr(stopped ? successText : failureText));
    return stopped;
}

}

bool QuartzelSDKWrapper::cancelProfileBuild()
{
    return cancelProfileBuild(m_progressControl);
}

bool QuartzelSDKWrapper::cancelProfileBuild(QuvProgressControlRef control)
{
    return stopControl(control, "Sending <Cancel profile build> command successful",
                       "Sending <Cancel profile build> command failed");
}

bool QuartzelSDKWrapper::cancelProfileOptimization()
{
    return stopControl(m_optimizeProgressControl, "Sending <Cancel profile optimization> command successful",
                       "Sending <Cancel profile optimization> command failed");
}

int QuartzelSDKWrapper::progressOf(QuvProgressControlRef control, int lastValue)
{
    if (!control)
        return -1;
    KZRStatus status = KZR_SUCCESS;
    int value = QuvProgressControlGetCurrentValue(control, &status);
    // A failed read becomes -1, which the next step replaces with the last value when that is 0 or
    // more.
    if (status != KZR_SUCCESS)
        value = -1;
    // With a last value of 40, readings of 35 or 120 give 40, and 55 gives 55.
    return value > 100 || value < lastValue ? lastValue : value;
}

int QuartzelSDKWrapper::profileBuildProgress()
{
    return progressOf(m_progressControl, m_lastProgress);
}

int QuartzelSDKWrapper::profileOptimizationProgress()
{
    // Returns early so that the -1 for a missing control is not stored as the last value.
    if (!m_optimizeProgressControl)
        return -1;
    // The stored result is the lower bound for the next call.
    m_lastProgress = progressOf(m_optimizeProgressControl, m_lastProgress);
    return m_lastProgress;
}
