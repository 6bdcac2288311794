#include "PrinterIccProfileModel.h"

PrinterIccProfileModel::PrinterIccProfileModel(TestChartInfo* chart, ProfileSettingsInfo* settings,
                                               LightingInfo* lighting, OBCInfo* obc, PlusNColorInfo* inks,
                                               QObject* parent)
    : QObject(parent)
    , m_chart(chart)
    , m_settings(settings)
    , m_lighting(lighting)
    , m_obc(obc)
    , m_inks(inks)
{
}
