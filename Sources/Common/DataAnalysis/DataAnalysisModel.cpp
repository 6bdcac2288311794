#include "DataAnalysisModel.h"

#include "TestChartInfo.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"

DataAnalysisModel::DataAnalysisModel(TestChartInfo* chart, PrinterQAInfo* printerQAInfo, QObject* parent)
    : QObject(parent)
    , m_chart(chart)
    , m_printerQAInfo(printerQAInfo)
{
}

void DataAnalysisModel::setDataSetName(int set, const QString& name)
{
    if (isDataSet(set))
        dataSet(set).name = name;
}

void DataAnalysisModel::setMeasurementConditionChoices(int set, const Quvx::IlluminationModeList& choices)
{
    if (!isDataSet(set))
        return;
    dataSet(set).choices = choices;
    if (WorkFlow* workflow = WorkFlow::currentInstance())
        workflow->setIlluminationModes(set - 1, choices);
}

void DataAnalysisModel::setSelectedMeasurementCondition(int set, int condition)
{
    if (!isDataSet(set))
        return;
    dataSet(set).selected = condition;
    if (WorkFlow* workflow = WorkFlow::currentInstance())
        workflow->setMeasurementCondition(set - 1, static_cast<eIlluminationMode>(condition));
    if (set == 1)
        emit sgUpdateDataSetA();
    else
        emit sgUpdateDataSetB();
}

void DataAnalysisModel::setMeasurementCalibration(int standard)
{
    m_chart->setMeasurementCalibration(static_cast<eDeviceCalibrationStandard>(standard),
                                       static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()));
}

void DataAnalysisModel::setTargetCalibration(int standard)
{
    m_chart->setTargetCalibration(static_cast<eDeviceCalibrationStandard>(standard));
}
