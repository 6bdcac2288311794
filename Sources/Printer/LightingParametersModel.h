#pragma once

#include <QObject>

class CxfWrapper;
class LightingInfo;
class TestChartInfo;

// The lighting-parameters step model, over the shared lighting record.
class LightingParametersModel : public QObject
{
    Q_OBJECT
public:
    LightingParametersModel(CxfWrapper* cxfWrapper, TestChartInfo* chart, LightingInfo* lighting,
                            QObject* parent = nullptr);

    CxfWrapper* cxfWrapper() const { return m_cxfWrapper; }
    TestChartInfo* testChartInfo() const { return m_chart; }
    LightingInfo* lightingInfo() const { return m_lighting; }

private:
    CxfWrapper* m_cxfWrapper;
    TestChartInfo* m_chart;
    LightingInfo* m_lighting;
};
