#pragma once

#include "Cxf3OBCParametersFile.h"

class LightingInfo;
class PrinterQAInfo;
class ProfileSettingsInfo;

// The OBC printer-profile job and OBC workflow of version 1.0: read only,
// it builds no profiles.
class Cxf3OBCProfileFile : public Cxf3OBCParametersFile1_1
{
public:
    explicit Cxf3OBCProfileFile(LogStream* log);

    // Version 3 gives 1.1, 2 gives 1.0, others null.
    static Cxf3OBCProfileFile* create(const QString& path, int version);
    // A document of the file's version named after the file; not parsed yet.
    static Cxf3OBCProfileFile* open(const QString& path, int& version);

    virtual bool saveProfile(TestChartInfo& chart, ProfileSettingsInfo& settings, LightingInfo& lighting,
                             OBCInfo& obc, QuvProgressControlRef progress, KZRStatus& status);
    // An OBC workflow (or, failing that, a printer-QA workflow) into the records.
    virtual bool loadWorkflow(TestChartInfo& chart, OBCInfo& obc, ProfileSettingsInfo& settings,
                              LightingInfo& lighting, QMap<QString, QString>& attributes, PrinterQAInfo& qaInfo);
    // The OBC workflow as a document file; true when the file is written.
    virtual bool saveOBCWorkflow(TestChartInfo& chart, OBCInfo& obc, ProfileSettingsInfo& settings,
                                 LightingInfo& lighting, const QMap<QString, QString>& attributes);

protected:
    // False, after the message naming the file, when a colour value of the
    // chart or the grey patches is unusable.
    bool usableValues(const TestChartInfo& chart, const OBCInfo& obc);
};

// The version 1.1 OBC job, which builds the OBC printer profile from the
// chart with OBC-corrected M2 spectra.
class Cxf3OBCProfileFile1_1 : public Cxf3OBCProfileFile
{
public:
    explicit Cxf3OBCProfileFile1_1(LogStream* log);

    bool saveProfile(TestChartInfo& chart, ProfileSettingsInfo& settings, LightingInfo& lighting, OBCInfo& obc,
                     QuvProgressControlRef progress, KZRStatus& status) override;
    bool loadWorkflow(TestChartInfo& chart, OBCInfo& obc, ProfileSettingsInfo& settings, LightingInfo& lighting,
                      QMap<QString, QString>& attributes, PrinterQAInfo& qaInfo) override;
    bool saveOBCWorkflow(TestChartInfo& chart, OBCInfo& obc, ProfileSettingsInfo& settings, LightingInfo& lighting,
                         const QMap<QString, QString>& attributes) override;

    // The chart's OBC measurements, the settings' and the given attributes and
    // the printer parameters (lighting first, then settings) into the document.
    bool saveProfileData(TestChartInfo& chart, OBCInfo& obc, ProfileSettingsInfo& settings,
                         const QMap<QString, QString>& attributes, LightingInfo& lighting);

private:
    // The document's printer parameters into the settings and the lighting.
    bool loadProfileParams(ProfileSettingsInfo& settings, LightingInfo& lighting);
    // Whether every chart patch and its corrected patch hold an M2 spectrum.
    bool correctedSpectraMatch(const Quvx::PatchList_t& chart, const Quvx::PatchList_t& corrected) const;
};
