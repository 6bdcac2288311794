#include "OBCParametersModel.h"

#include "CreateOBCGreyChartThread.h"
#include "CxfWrapper.h"
#include "Logger.h"
#include "OBCInfo.h"

#include <QSaveFile>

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

bool OBCParametersModel::saveToFile(const QString& path)
{
    Logger* log = Logger::mainLog();
    if (path.isEmpty()) {
        log->error(LOG_LOCATION, QStringLiteral("Empty save file name"));
        return false;
    }
    CxfWrapper* wrapper = m_cxfWrapper ? m_cxfWrapper : CxfWrapper::getInstance();
    const QString text = wrapper->serializeOBCDataToCxf(*m_chart, nullptr, m_obc->patches(),
                                                   m_obc->toAttributeMap());
    if (text.isEmpty()) {
        log->error(LOG_LOCATION,
                   QStringLiteral("Could not save file, error serializing to cxf. filename: %1").arg(path));
        return false;
    }
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    // Qt's commit() takes a cut last write for a whole one: flush and check first.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        log->error(LOG_LOCATION, QStringLiteral("Could not save file, error opening file. filename: %1").arg(path));
        return false;
    }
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
