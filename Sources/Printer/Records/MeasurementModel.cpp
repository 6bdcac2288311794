#include "MeasurementModel.h"

#include "Cxf3MeasurementFile.h"
#include "TestChartInfo.h"
#include "WorkFlow.h"

namespace {

void readInt(const QMap<QString, QString>& attributes, const char* key, int& field)
{
    bool ok = false;
    const int value = attributes.value(QLatin1String(key)).toInt(&ok);
    if (ok)
        field = value;
}

void readFloat(const QMap<QString, QString>& attributes, const char* key, float& field)
{
    bool ok = false;
    const float value = attributes.value(QLatin1String(key)).toFloat(&ok);
    if (ok)
        field = value;
}

constexpr int FirstChartReader = 5;
constexpr int LastChartReader = 8;

}

MeasurementModel::MeasurementModel(TestChartWrapper* chartWrapper, TestChartInfo* chart, QObject* parent)
    : QObject(parent)
    , m_chartWrapper(chartWrapper)
    , m_chart(chart)
{
}

MeasurementModel::MeasurementModel(TestChartInfo* chart, QObject* parent)
    : MeasurementModel(nullptr, chart, parent)
{
}

void MeasurementModel::setChartReaderChartInfo(const QMap<QString, QString>& attributes)
{
    ChartReaderChartInfo& geometry = m_chartReaderGeometry;
    readInt(attributes, "NumberOfRows", geometry.numberOfRows);
    readInt(attributes, "NumberOfColumns", geometry.numberOfColumns);
    readFloat(attributes, "ChartSizeX", geometry.chartSizeX);
    readFloat(attributes, "BarSizeX", geometry.barSizeX);
    readFloat(attributes, "BarSizeY", geometry.barSizeY);
    readFloat(attributes, "DistancePaperEdgeToBar", geometry.distancePaperEdgeToBar);
    readFloat(attributes, "DistBarToFirstLine", geometry.distBarToFirstLine);
    readFloat(attributes, "MarkersDistance", geometry.markersDistance);
    readFloat(attributes, "PatchSizeX", geometry.patchSizeX);
    readFloat(attributes, "PatchSizeY", geometry.patchSizeY);
    readFloat(attributes, "MarkerPatchDistance", geometry.markerPatchDistance);
}

bool MeasurementModel::addChartReaderChartInfo(QMap<QString, QString>& attributes)
{
    const int device = m_chart ? m_chart->measurementDevice() : -1;
    if (device < FirstChartReader || device > LastChartReader)
        return true;
    const ChartReaderChartInfo& geometry = m_chartReaderGeometry;
    attributes.insert(QStringLiteral("NumberOfRows"), QString::number(geometry.numberOfRows));
    attributes.insert(QStringLiteral("NumberOfColumns"), QString::number(geometry.numberOfColumns));
    attributes.insert(QStringLiteral("ChartSizeX"), QString::number(geometry.chartSizeX));
    attributes.insert(QStringLiteral("BarSizeX"), QString::number(geometry.barSizeX));
    attributes.insert(QStringLiteral("BarSizeY"), QString::number(geometry.barSizeY));
    attributes.insert(QStringLiteral("DistancePaperEdgeToBar"), QString::number(geometry.distancePaperEdgeToBar));
    attributes.insert(QStringLiteral("DistBarToFirstLine"), QString::number(geometry.distBarToFirstLine));
    attributes.insert(QStringLiteral("MarkersDistance"), QString::number(geometry.markersDistance));
    attributes.insert(QStringLiteral("PatchSizeX"), QString::number(geometry.patchSizeX));
    attributes.insert(QStringLiteral("PatchSizeY"), QString::number(geometry.patchSizeY));
    attributes.insert(QStringLiteral("MarkerPatchDistance"), QString::number(geometry.markerPatchDistance));
    return true;
}

void MeasurementModel::applyLoadedMeasurements(Cxf3MeasurementFile* document)
{
    for (eWorkflowStep step : {eWorkflowStep::PatchSet, eWorkflowStep::TestChart, eWorkflowStep::Measurement})
        emit sgWorkflowStepSetGreen(step, true);
    if (document && !m_chart->patchesRef().isEmpty()) {
        const Quvx::IlluminationModeList conditions = heldConditions(m_chart->patchesRef());
        int selected = -1;
        if (!document->measurementCondition(selected) || !conditions.contains(eIlluminationMode(selected)))
            selected = conditions.isEmpty() ? -1 : conditions.last();
        m_chart->setSelectedMeasurementCondition(selected);
        if (WorkFlow* workflow = WorkFlow::currentInstance()) {
            workflow->setIlluminationModes(0, conditions);
            workflow->setMeasurementCondition(0, eIlluminationMode(selected));
        }
    }
    emit sgTestChartInfoUpdated();
}

Quvx::IlluminationModeList MeasurementModel::heldConditions(const Quvx::PatchList_t& patches)
{
    Quvx::IlluminationModeList conditions;
    if (patches.isEmpty())
        return conditions;
    for (eIlluminationMode condition : {ILLUMINATION_M0, ILLUMINATION_M1, ILLUMINATION_M2}) {
        Quvx::MeasuredColorValue* measured = nullptr;
        if (patches.first().measuredColor(condition, measured))
            conditions << condition;
    }
    return conditions;
}

Quvx::PatchList_t& MeasurementModel::patches()
{
    return m_chart->patchesRef();
}
