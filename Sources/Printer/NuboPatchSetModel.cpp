/*
 * Replaces the patch generation of the general patch-set model with fixed charts chosen by the
 * workflow's colour space. Initialising resets the chart, sets the device, then generates the core
 * patches and has the chart wrapper build the final chart from them.
 */
#include "NuboPatchSetModel.h"

#include "Logger.h"
#include "NuboChartGenerator.h"
#include "TestChartInfo.h"
#include "TestChartWrapper.h"
#include "WorkflowModel.h"

namespace NuboPatchSetDetail {

constexpr int StavroMeter = 10;

}

void NuboPatchSetModel::updateForWorkflowType(bool reset)
{
    chartInfo->colorSpace = WorkflowModel::getColorSpace();
    if (reset) {
        resetPatchSet();
        chartInfo->loadPlusNColors();
    }
}

int NuboPatchSetModel::minimumPatchCount()
{
    return 50;
}

void NuboPatchSetModel::resetChartDefaults()
{
    chartInfo->setColorCorrectionPatchCount(0);
    switch (WorkflowModel::getColorSpace()) {
    case 0:
        chartInfo->setTestChartType(0);
        chartInfo->setInkLimit(300);
        break;
    case 1:
        chartInfo->setTestChartType(4);
        chartInfo->setInkLimit(400);
        break;
    default:
        // An unknown colour space gets type -1 and ink limit 0, whereas generatePatches treats
        // anything but 0 as CMYK.
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unhandled colorspace for nubo test chart"));
        chartInfo->setTestChartType(-1);
        chartInfo->setInkLimit(0);
    }
}

int NuboPatchSetModel::generatePatches()
{
    Quvx::PatchList_t patches;
    if (WorkflowModel::getColorSpace() == 0)
        NuboChartGenerator::generateRgbTestChart(patches);
    else
        NuboChartGenerator::generateCmykTestChart(patches);
    chartInfo->setCorePatches(patches);
    return chartWrapper->createGenerator(*chartInfo);
}

// The fixed chart has the engine's count, not the one asked for.
void NuboPatchSetModel::initializePatches(int)
{
    resetChartInfo();
    // Device and scrambling are set after the reset, so they hold whatever it leaves, and before
    // generatePatches passes the chart on.
    chartInfo->setMeasurementDevice(NuboPatchSetDetail::StavroMeter);
    chartInfo->setScramblePatches(false);
    chartInfo->clearPatches();
    generatePatches();
    emit sgUpdateColorPatchesView();
}
