#pragma once

#include <ViewingIlluminant.h>

#include <QMap>
#include <QObject>

class CxfWrapper;
class LightingInfo;
class TestChartInfo;

// The predefined viewing illuminants by standard illuminant type.
using ViewingIlluminantMap = QMap<QuvIlluminantType, ViewingIlluminant>;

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

    // The twelve standard illuminants offered for viewing, filled by the
    // first model made; empty before that.
    static const ViewingIlluminantMap* viewingIlluminants();

private:
    static void initViewingIlluminants();

    CxfWrapper* m_cxfWrapper;
    TestChartInfo* m_chart;
    LightingInfo* m_lighting;
};
