#include "MeasurementModel.h"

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
