#pragma once

#include <QObject>
#include <QString>

class CxfWrapper;
class LightingInfo;
class MeasurementModel;
class OBCInfo;
class ProfileSettingsInfo;
class TestChartInfo;

// The printer workflow document model over the printer-side records of the
// model factory (none of them owned).
class CreateProfileWorkflowModel : public QObject
{
    Q_OBJECT
public:
    CreateProfileWorkflowModel(TestChartInfo* chart, OBCInfo* obc, ProfileSettingsInfo* settings,
                               LightingInfo* lighting, MeasurementModel* measurementModel, CxfWrapper* cxfWrapper,
                               QObject* parent = nullptr);

    // The colour space of the chart.
    int colorSpace() const;
    // The profile file name of the profile settings.
    QString profileFileName() const;

    TestChartInfo* testChartInfo() const { return m_chart; }
    OBCInfo* obcInfo() const { return m_obc; }
    ProfileSettingsInfo* profileSettingsInfo() const { return m_settings; }
    LightingInfo* lightingInfo() const { return m_lighting; }
    MeasurementModel* measurementModel() const { return m_measurementModel; }
    CxfWrapper* cxfWrapper() const { return m_cxfWrapper; }

signals:
    void sgUpdateIndependentTitleString(QString titleString);
    void sgUpdateView();

private:
    TestChartInfo* m_chart;
    OBCInfo* m_obc;
    ProfileSettingsInfo* m_settings;
    LightingInfo* m_lighting;
    MeasurementModel* m_measurementModel;
    CxfWrapper* m_cxfWrapper;
};
