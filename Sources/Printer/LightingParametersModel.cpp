#include "LightingParametersModel.h"

LightingParametersModel::LightingParametersModel(CxfWrapper* cxfWrapper, TestChartInfo* chart, LightingInfo* lighting,
                                                 QObject* parent)
    : QObject(parent)
    , m_cxfWrapper(cxfWrapper)
    , m_chart(chart)
    , m_lighting(lighting)
{
}
