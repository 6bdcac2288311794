#include "DataAnalysisModel.h"

#include "Cxf3ControlWedgeMeasurementFile.h"
#include "Logger.h"
#include "TestChartInfo.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"

DataAnalysisModel* DataAnalysisModel::s_applicationModel = nullptr;

DataAnalysisModel::DataAnalysisModel(TestChartInfo* chart, PrinterQAInfo* printerQAInfo, QObject* parent)
    : QObject(parent)
    , m_chart(chart)
    , m_printerQAInfo(printerQAInfo)
{
    s_applicationModel = this;
    Cxf3ControlWedgeMeasurementFile::setDataSetConditionHandler([](int set, int condition) {
        if (s_applicationModel)
            s_applicationModel->setSelectedMeasurementCondition(set, condition);
    });
}

DataAnalysisModel::~DataAnalysisModel()
{
    if (s_applicationModel != this)
        return;
    s_applicationModel = nullptr;
    Cxf3ControlWedgeMeasurementFile::setDataSetConditionHandler(nullptr);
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
    getLabConverter(set).setMeasurementCondition(static_cast<eIlluminationMode>(condition));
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

LabDataMapper& DataAnalysisModel::getLabConverter(int set)
{
    if (set == 2)
        return m_labConverterB;
    if (set != 1)
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("DataAnalysisModel::getLabConverter(): Bad DataSetType %1.").arg(set));
    return m_labConverterA;
}
