#include "PrinterProfileSettingsModel.h"

PrinterProfileSettingsModel::PrinterProfileSettingsModel(CxfWrapper* cxfWrapper, ProfileSettingsInfo* settings,
                                                         TestChartInfo* chart, OBCInfo* obc, PlusNColorInfo* inks,
                                                         QObject* parent)
    : QObject(parent)
    , m_cxfWrapper(cxfWrapper)
    , m_settings(settings)
    , m_chart(chart)
    , m_obc(obc)
    , m_inks(inks)
{
}
