#pragma once

#include <QObject>

class CxfWrapper;
class OBCInfo;
class PlusNColorInfo;
class ProfileSettingsInfo;
class TestChartInfo;

// The printer profile-settings step model, over the shared records.
class PrinterProfileSettingsModel : public QObject
{
    Q_OBJECT
public:
    PrinterProfileSettingsModel(CxfWrapper* cxfWrapper, ProfileSettingsInfo* settings, TestChartInfo* chart,
                                OBCInfo* obc, PlusNColorInfo* inks, QObject* parent = nullptr);

    CxfWrapper* cxfWrapper() const { return m_cxfWrapper; }
    ProfileSettingsInfo* profileSettingsInfo() const { return m_settings; }
    TestChartInfo* testChartInfo() const { return m_chart; }
    OBCInfo* obcInfo() const { return m_obc; }
    PlusNColorInfo* plusNColorInfo() const { return m_inks; }

private:
    CxfWrapper* m_cxfWrapper;
    ProfileSettingsInfo* m_settings;
    TestChartInfo* m_chart;
    OBCInfo* m_obc;
    PlusNColorInfo* m_inks;
};
