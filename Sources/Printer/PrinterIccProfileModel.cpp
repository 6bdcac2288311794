#include "PrinterIccProfileModel.h"

#include "ProfileSettingsInfo.h"

PrinterIccProfileModel* PrinterIccProfileModel::s_applicationModel = nullptr;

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
    s_applicationModel = this;
}

PrinterIccProfileModel::~PrinterIccProfileModel()
{
    if (s_applicationModel == this)
        s_applicationModel = nullptr;
}

void PrinterIccProfileModel::clearProfileFilename()
{
    if (m_settings)
        m_settings->profileFileName.clear();
}
