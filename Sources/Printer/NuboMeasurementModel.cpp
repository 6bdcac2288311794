/*
 * Hands out the chart's own patches until a finished measurement switches the model over, then a
 * second chart generated from those measured patches.
 */
#include "NuboMeasurementModel.h"

#include "NuboChartGenerator.h"
#include "TestChartInfo.h"

NuboMeasurementModel::NuboMeasurementModel(TestChartWrapper* chartWrapper, TestChartInfo* chart, QObject* parent)
    : MeasurementModel(chartWrapper, chart, parent)
{
}

void NuboMeasurementModel::finalizeMeasurement(bool useChartPatches)
{
    MeasurementModel::finalizeMeasurement(false);
    // For other devices the switch is left as it was; the base class has finished the measurement
    // either way.
    if (testChartInfo()->measurementDevice() == 10) {
        // The second chart is computed when the model turns to it.
        if (m_useChartPatches && !useChartPatches)
            m_secondChartBuilt = false;
        m_useChartPatches = useChartPatches;
    }
}

Quvx::PatchList_t& NuboMeasurementModel::patchList()
{
    if (m_useChartPatches)
        return MeasurementModel::patchList();
    if (!m_secondChartBuilt) {
        const Quvx::PatchList_t measured = testChartInfo()->patchesRef();
        // Emptied first, since a second chart from an earlier round may still be here.
        m_secondChart.clear();
        if (testChartInfo()->colorSpace == 0)
            NuboChartGenerator::generateOptimizedRgbTestChart(measured, m_secondChart);
        else
            NuboChartGenerator::generateOptimizedCmykTestChart(measured, m_secondChart);
        m_secondChartBuilt = true;
    }
    return m_secondChart;
}
