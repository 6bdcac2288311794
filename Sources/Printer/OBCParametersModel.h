#pragma once

#include "WorkflowTypes.h"

#include <QObject>
#include <QString>

class CreateOBCGreyChartThread;
class CxfWrapper;
class OBCInfo;
class TestChartInfo;
class TestChartWrapper;

// The OBC parameters step model: computes the grey chart of the shared OBC
// record from the shared chart on a worker thread, one computation at a time.
class OBCParametersModel : public QObject
{
    Q_OBJECT
public:
    OBCParametersModel(CxfWrapper* cxfWrapper, TestChartWrapper* chartWrapper, TestChartInfo* chart, OBCInfo* obc,
                       QObject* parent = nullptr);
    ~OBCParametersModel() override;

    CxfWrapper* cxfWrapper() const { return m_cxfWrapper; }
    TestChartWrapper* testChartWrapper() const { return m_chartWrapper; }
    TestChartInfo* testChartInfo() const { return m_chart; }
    OBCInfo* obcInfo() const { return m_obc; }

    // Starts the computation unless one has not ended yet; always true.
    bool generateGrayChart();
    bool isGeneratingGrayChart() const { return m_greyChartThread != nullptr; }
    bool isGrayChartComputed() const { return m_grayChartComputed; }

    // Tells the steps and views that a loaded document filled the chart and
    // the OBC record; always true.
    bool announceLoadedData();
    // The chart and the OBC record as a version 1.0 OBC text, written whole
    // (built with the CxF3 library: OBCParametersModelFile.cpp).
    bool saveToFile(const QString& path);

public slots:
    void onOBCGreyChartThreadFinished(bool result);

signals:
    void sgOBCGreyChartThreadFinished(bool result);
    void sgAnimateUpdate(eWorkflowStep step);
    void sgTestChartInfoUpdated();
    void sgUpdateView();

private:
    void disposeThread();

    CxfWrapper* m_cxfWrapper;
    TestChartWrapper* m_chartWrapper;
    TestChartInfo* m_chart;
    OBCInfo* m_obc;
    CreateOBCGreyChartThread* m_greyChartThread = nullptr;
    bool m_grayChartComputed = false;
};
