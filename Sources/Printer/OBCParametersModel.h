#pragma once

#include <QObject>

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

public slots:
    void onOBCGreyChartThreadFinished(bool result);

signals:
    void sgOBCGreyChartThreadFinished(bool result);

private:
    void disposeThread();

    CxfWrapper* m_cxfWrapper;
    TestChartWrapper* m_chartWrapper;
    TestChartInfo* m_chart;
    OBCInfo* m_obc;
    CreateOBCGreyChartThread* m_greyChartThread = nullptr;
};
