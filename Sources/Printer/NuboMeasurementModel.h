#pragma once

#include "MeasurementModel.h"

// The measurement model of the all-in-one device: once the first chart,
// measured with the printer maker's meter, is finished, the measure pages
// fill the optimised second chart that the engine computes from it.
class NuboMeasurementModel : public MeasurementModel
{
    Q_OBJECT
public:
    NuboMeasurementModel(TestChartWrapper* chartWrapper, TestChartInfo* chart, QObject* parent = nullptr);

    void finalizeMeasurement(bool useChartPatches) override;
    // The chart's own patches, or the second chart once switched; the second
    // chart is computed from the measured first chart when it is first asked
    // for after the switch and then kept, with the measurements written into
    // it.
    Quvx::PatchList_t& patchList() override;

    bool useChartPatches() const { return m_useChartPatches; }

private:
    bool m_useChartPatches = true;
    bool m_secondChartBuilt = false;
    Quvx::PatchList_t m_secondChart;
};
