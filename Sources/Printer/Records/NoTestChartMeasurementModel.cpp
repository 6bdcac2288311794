/*
 * Fills the model's chart from the measure-chart workflow and answers the measurement queries for
 * it. updatePatchLayout copies the workflow's chart in, and recreateChartGenerator takes the same
 * path. m_referenceChart decides whether the checks run in the base class or simply return 0, and
 * exporting with ink values switches it on.
 */
#include "NoTestChartMeasurementModel.h"

#include "CGATSOptionsInfo.h"
#include "Logger.h"
#include "MeasurePrintChartWorkflow.h"
#include "TestChartInfo.h"

NoTestChartMeasurementModel::NoTestChartMeasurementModel(TestChartInfo* chart, bool referenceChart, QObject* parent)
    : MeasurementModel(chart, parent)
    , m_referenceChart(referenceChart)
{
    m_showMeasuredColors = !referenceChart;
}

bool NoTestChartMeasurementModel::refresh(bool)
{
    updateMeasurementMode();
    emit sgUpdateView();
    return true;
}

void NoTestChartMeasurementModel::updatePatchLayout()
{
    MeasurePrintChartWorkflow* workflow = WorkFlow::getMeasurePrintChartWorkflow();
    if (!workflow) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("internal error: wrong workflow type."));
        return;
    }
    // A chart that already has patches is kept, so calling this again cannot replace them.
    if (testChartInfo()->patchCount() > 0)
        return;
    // This has to come before the assignment, which copies the workflow's chart as it stands at
    // that moment.
    workflow->buildChartPatches();
    *testChartInfo() = workflow->chart();
}

void NoTestChartMeasurementModel::recreateChartGenerator()
{
    // The qualified name bypasses virtual dispatch, so an override in a derived class would not be
    // called here.
    NoTestChartMeasurementModel::updatePatchLayout();
}

void NoTestChartMeasurementModel::notifyWorkflowLoaded()
{
}

bool NoTestChartMeasurementModel::exportPatches(const QString& fileName, CGATSOptionsInfo& options)
{
    TestChartInfo& chart = *testChartInfo();
    const QString missing = QStringLiteral("No measurement patches available: %1").arg(fileName);
    if (!chart.hasMeasurements() || chart.patchesRef().first().measuredColors().isEmpty()) {
        Logger::mainLog()->error(LOG_LOCATION, missing);
        return false;
    }
    // The flag stays on after the export, so later calls of verifyMeasurements and
    // checkMeasurementOrder go to the base class.
    if (options.writeInkColorValues)
        m_referenceChart = true;
    return writeConditionFiles(fileName, options);
}

bool NoTestChartMeasurementModel::useBarcode()
{
    return false;
}

bool NoTestChartMeasurementModel::chartReaderChartInfo(ChartReaderChartInfo& info)
{
    info = m_chartReaderGeometry;
    return true;
}

bool NoTestChartMeasurementModel::hasDeviceTargets()
{
    return m_referenceChart;
}

int NoTestChartMeasurementModel::verifyMeasurements(eIlluminationMode condition)
{
    return m_referenceChart ? MeasurementModel::verifyMeasurements(condition) : 0;
}

int NoTestChartMeasurementModel::checkMeasurementOrder(const QList<QColor>& targets, const QList<QColor>& measured)
{
    return m_referenceChart ? MeasurementModel::checkMeasurementOrder(targets, measured) : 0;
}
