#include "PrinterParamsSteps.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& stepsLock()
{
    static QMutex lock;
    return lock;
}

PrinterParamsSteps& registered()
{
    static PrinterParamsSteps steps;
    return steps;
}

}

void PrinterParamsSteps::install(const PrinterParamsSteps& steps)
{
    QMutexLocker locker(&stepsLock());
    registered() = steps;
}

PrinterParamsSteps PrinterParamsSteps::installed()
{
    QMutexLocker locker(&stepsLock());
    return registered();
}

bool PrinterParamsSteps::fillFromSettings(QuvProfilePrinterParamsRef& params, ProfileSettingsInfo& settings) const
{
    if (!fromSettings)
        return false;
    if (fromSettings(params, settings))
        return true;
    params = nullptr;
    return false;
}
