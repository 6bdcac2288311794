#include "LightingParametersModel.h"

#include <LightingInfo.h>

namespace {

ViewingIlluminantMap& predefinedIlluminants()
{
    static ViewingIlluminantMap illuminants;
    return illuminants;
}

}

LightingParametersModel::LightingParametersModel(CxfWrapper* cxfWrapper, TestChartInfo* chart, LightingInfo* lighting,
                                                 QObject* parent)
    : QObject(parent)
    , m_cxfWrapper(cxfWrapper)
    , m_chart(chart)
    , m_lighting(lighting)
{
    initViewingIlluminants();
    if (m_lighting)
        m_lighting->setIlluminant(predefinedIlluminants().value(kQuvIlluminant_D50));
}

const ViewingIlluminantMap* LightingParametersModel::viewingIlluminants()
{
    return &predefinedIlluminants();
}

// Built once: the table never changes while the program runs.
void LightingParametersModel::initViewingIlluminants()
{
    ViewingIlluminantMap& illuminants = predefinedIlluminants();
    if (!illuminants.isEmpty())
        return;
    const QuvIlluminantType types[] = {kQuvIlluminant_D50, kQuvIlluminant_D65, kQuvIlluminant_A,
                                       kQuvIlluminant_F1,  kQuvIlluminant_F2,  kQuvIlluminant_F3,
                                       kQuvIlluminant_F7,  kQuvIlluminant_F8,  kQuvIlluminant_F9,
                                       kQuvIlluminant_F10, kQuvIlluminant_F11, kQuvIlluminant_F12};
    for (QuvIlluminantType type : types)
        illuminants.insert(type, ViewingIlluminant(type));
}
