/*
 * Keeps one process-wide set of printer parameter steps that can be exchanged at run time.
 * install() and installed() reach it under the same mutex, and callers work on a copy, so a later
 * install() does not alter steps already fetched.
 */
#include "PrinterParamsSteps.h"

#include "LightingInfo.h"
#include "QuartzelSDKWrapper.h"

#include <QMutex>
#include <QMutexLocker>
#include <QVector>

namespace {

QMutex& stepsLock()
{
    static QMutex lock;
    return lock;
}

// Set up with the facade's steps on first use. It returns a reference to shared state, so call it
// only with stepsLock() held.
PrinterParamsSteps& registered()
{
    static PrinterParamsSteps steps = PrinterParamsSteps::facadeSteps();
    return steps;
}

}

PrinterParamsSteps PrinterParamsSteps::facadeSteps()
{
    PrinterParamsSteps steps;
    steps.fromSettings = [](QuvProfilePrinterParamsRef params, ProfileSettingsInfo& settings) {
        return QuartzelSDKWrapper::instance()->printerProfileParamsFromSettings(params, settings);
    };
    steps.viewIlluminant = [](QuvProfilePrinterParamsRef params, LightingInfo& lighting) {
        return QuartzelSDKWrapper::instance()->setPrinterParamsViewIlluminant(params, lighting.illuminant());
    };
    steps.obcCorrection = [](Quvx::PatchList_t& chart, const Quvx::PatchList_t& grays, const QList<int>& grayStandards,
                             Quvx::PatchList_t& corrected) {
        // The inputs are const, so the facade call gets a local list and a contiguous index array,
        // which lives until the call returns.
        Quvx::PatchList_t grayPatches = grays;
        const QVector<int> indices = grayStandards.toVector();
        return QuartzelSDKWrapper::instance()->getOBCCorrectedMeasurements(chart, grayPatches, indices.constData(),
                                                                           indices.size(), corrected);
    };
    return steps;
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
    // Nulling the caller's handle prevents a second release.
    params = nullptr;
    return false;
}
