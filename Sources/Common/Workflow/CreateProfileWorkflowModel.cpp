#include "CreateProfileWorkflowModel.h"

#include "ProfileSettingsInfo.h"
#include "TestChartInfo.h"

CreateProfileWorkflowModel::CreateProfileWorkflowModel(TestChartInfo* chart, OBCInfo* obc,
                                                       ProfileSettingsInfo* settings, LightingInfo* lighting,
                                                       MeasurementModel* measurementModel, CxfWrapper* cxfWrapper,
                                                       QObject* parent)
    : QObject(parent)
    , m_chart(chart)
    , m_obc(obc)
    , m_settings(settings)
    , m_lighting(lighting)
    , m_measurementModel(measurementModel)
    , m_cxfWrapper(cxfWrapper)
{
}

int CreateProfileWorkflowModel::colorSpace() const
{
    return m_chart ? m_chart->colorSpace : -1;
}

QString CreateProfileWorkflowModel::profileFileName() const
{
    return m_settings ? m_settings->profileFileName : QString();
}
