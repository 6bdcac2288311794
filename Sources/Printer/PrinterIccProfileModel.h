#pragma once

#include <QObject>

class LightingInfo;
class OBCInfo;
class PlusNColorInfo;
class ProfileSettingsInfo;
class TestChartInfo;

// The printer profile step model, over the shared records.
class PrinterIccProfileModel : public QObject
{
    Q_OBJECT
public:
    PrinterIccProfileModel(TestChartInfo* chart, ProfileSettingsInfo* settings, LightingInfo* lighting, OBCInfo* obc,
                           PlusNColorInfo* inks, QObject* parent = nullptr);
    ~PrinterIccProfileModel() override;

    // The model made last is the application's model while it lives; null when there is none.
    static PrinterIccProfileModel* applicationModel() { return s_applicationModel; }

    // Empties the profile file name of the profile settings.
    virtual void clearProfileFilename();

    TestChartInfo* testChartInfo() const { return m_chart; }
    ProfileSettingsInfo* profileSettingsInfo() const { return m_settings; }
    LightingInfo* lightingInfo() const { return m_lighting; }
    OBCInfo* obcInfo() const { return m_obc; }
    PlusNColorInfo* plusNColorInfo() const { return m_inks; }

private:
    static PrinterIccProfileModel* s_applicationModel;

    TestChartInfo* m_chart;
    ProfileSettingsInfo* m_settings;
    LightingInfo* m_lighting;
    OBCInfo* m_obc;
    PlusNColorInfo* m_inks;
};
