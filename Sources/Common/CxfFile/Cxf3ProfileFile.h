#pragma once

#include "Cxf3MeasurementFile.h"

class LightingInfo;
class ProfileSettingsInfo;

// A printer-profile job of version 1.0: the measured chart, the profile
// settings and the printer parameters a profile was made from. It opens a
// profile to read its embedded job back, but builds no profiles.
class Cxf3ProfileFile : public Cxf3MeasurementFile1_1
{
public:
    explicit Cxf3ProfileFile(LogStream* log);
    ~Cxf3ProfileFile() override;

    // A job for the profile at path: version 3 gives 1.1, 2 gives 1.0, others null.
    static Cxf3ProfileFile* create(const QString& path, int version);
    // The job embedded in a profile (an external profile when it holds none);
    // null when the engine cannot open the profile or the version is newer.
    static Cxf3ProfileFile* openFromProfile(const QString& profilePath, int& version);

    bool load(TestChartInfo& chart, int workflowType) override;
    virtual bool saveProfile(TestChartInfo& chart, ProfileSettingsInfo& settings, LightingInfo& lighting,
                             QuvProgressControlRef progress, KZRStatus& status);
    virtual bool profileColorSpace(QuvColorSpace& colorSpace);
    virtual bool hasCxfData() { return true; }
    // Whether the job carries this program's printer-profile parameters:
    // true for its own jobs, false for an outside profile.
    virtual bool containsProfileParameters() { return hasCxfData(); }
    virtual bool openProfile(const QString& path, const QString& cxfText);

    // The chart from the colours the engine samples from the profile's AToB
    // table, measured under condition (-1 asks the user).
    bool loadFromAToB(TestChartInfo& chart, int condition);

protected:
    QString profilePath() const { return m_profilePath; }
    // The job after the chart: the chart's measurements, the settings'
    // attributes and the parameters filled from the settings and the lighting.
    bool writeJob(TestChartInfo& chart, ProfileSettingsInfo& settings, LightingInfo& lighting);

private:
    QString m_profilePath;
    QuvProfileRef m_profile = nullptr;
};

// The version 1.1 job, which builds the printer profile.
class Cxf3ProfileFile1_1 : public Cxf3ProfileFile
{
public:
    explicit Cxf3ProfileFile1_1(LogStream* log);

    bool load(TestChartInfo& chart, int workflowType) override;
    bool saveProfile(TestChartInfo& chart, ProfileSettingsInfo& settings, LightingInfo& lighting,
                     QuvProgressControlRef progress, KZRStatus& status) override;
};

// A profile without a job of ours: its chart comes from the AToB table.
class Cxf3ExternalProfileFile : public Cxf3ProfileFile
{
public:
    explicit Cxf3ExternalProfileFile(LogStream* log);

    bool load(TestChartInfo& chart, int workflowType) override;
    bool hasCxfData() override { return false; }
};
