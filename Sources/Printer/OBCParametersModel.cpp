#include "OBCParametersModel.h"

#include "CreateOBCGreyChartThread.h"
#include "Logger.h"
#include "OBCInfo.h"

OBCParametersModel::OBCParametersModel(CxfWrapper* cxfWrapper, TestChartWrapper* chartWrapper, TestChartInfo* chart,
                                       OBCInfo* obc, QObject* parent)
    : QObject(parent)
    , m_cxfWrapper(cxfWrapper)
    , m_chartWrapper(chartWrapper)
    , m_chart(chart)
    , m_obc(obc)
{
}

OBCParametersModel::~OBCParametersModel()
{
    disposeThread();
}

bool OBCParametersModel::generateGrayChart()
{
    if (m_greyChartThread)
        return true;
    m_greyChartThread = new CreateOBCGreyChartThread(m_chartWrapper, m_chart, m_obc);
    connect(m_greyChartThread, &CreateOBCGreyChartThread::sgOBCGreyChartThreadFinished, this,
            &OBCParametersModel::onOBCGreyChartThreadFinished);
    m_greyChartThread->start();
    return true;
}

void OBCParametersModel::onOBCGreyChartThreadFinished(bool result)
{
    if (!m_greyChartThread)
        return;
    disposeThread();
    m_grayChartComputed = result;
    emit sgOBCGreyChartThreadFinished(result);
}

bool OBCParametersModel::announceLoadedData()
{
    for (eWorkflowStep step : {eWorkflowStep::PatchSet, eWorkflowStep::TestChart, eWorkflowStep::Measurement,
                               eWorkflowStep::OBC})
        emit sgAnimateUpdate(step);
    emit sgTestChartInfoUpdated();
    m_grayChartComputed = true;
    emit sgOBCGreyChartThreadFinished(true);
    emit sgUpdateView();
    return true;
}

void OBCParametersModel::disposeThread()
{
    if (!m_greyChartThread)
        return;
    m_greyChartThread->wait();
    delete m_greyChartThread;
    m_greyChartThread = nullptr;
}
