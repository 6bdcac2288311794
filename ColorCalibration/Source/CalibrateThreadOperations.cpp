#include "CalibrateThread.h"

#include "IMeasureObserver.h"
#include "Logger.h"
#include "SourceLocation.h"

// The four operations and the luminance step belong to the calibration run,
// which this build does not carry yet: each reports that it is missing.

void CalibrateThread::runOperation(int selected, IMeasureObserver*)
{
    if (selected >= OPERATION_CALIBRATE && selected <= OPERATION_SEND_CALIBRATION)
        Logger::getInstance()->error(CAL_LOCATION,
                                     QStringLiteral("Thread operation %1 is not available in this build.").arg(selected));
    else
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Undefined thread operation %1.").arg(selected));
    resultCode = IMeasureObserver::UNDEFINED_OPERATION;
}

bool CalibrateThread::setDesiredLuminance(IMeasureObserver*)
{
    Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("The luminance step is not available in this build."));
    return false;
}
