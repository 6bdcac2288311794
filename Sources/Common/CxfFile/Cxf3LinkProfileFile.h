#pragma once

#include "Cxf3MeasurementFile.h"

#include <Quartzel.h>

class LightingInfo;
class LinkProfileWorkflow;
class ProfileSettingsInfo;

// The device-link job of version 1.0, which builds nothing.
class Cxf3LinkProfileFile : public Cxf3MeasurementFile1_1
{
public:
    explicit Cxf3LinkProfileFile(LogStream* log);

    // Version code 3 gives the 1.1 job, 2 this class, others null.
    static Cxf3LinkProfileFile* create(const QString& path, int version);

    virtual bool saveProfile(TestChartInfo& chart, ProfileSettingsInfo& settings, LightingInfo& lighting,
                             QuvProgressControlRef progress, KZRStatus& status);
};

// The version 1.1 job: builds the device link of the current link workflow
// from the charts its two profiles carry and its link settings.
class Cxf3LinkProfileFile1_1 : public Cxf3LinkProfileFile
{
public:
    explicit Cxf3LinkProfileFile1_1(LogStream* log);

    // A printer profile at the file path, as the printer-profile job builds it.
    bool saveProfile(TestChartInfo& chart, ProfileSettingsInfo& settings, LightingInfo& lighting,
                     QuvProgressControlRef progress, KZRStatus& status) override;
    // One chart as the link's source data (engineSource) or target data.
    virtual bool setLinkData(QuvLinkProfileParamsRef params, Quvx::PatchList_t& patches, bool engineSource,
                             int condition, int colorSpace);

    // Writes the device link at outputPath; a cancelled build (status 53)
    // counts as success.
    bool createLinkProfile(const QString& outputPath, int sourceCondition, int destinationCondition,
                           KZRStatus& status, QuvProgressControlRef progress);
    // New link parameters from the workflow's settings, the caller's on success.
    bool getLinkProfileParamsRefCopy(QuvLinkProfileParamsRef& params);

    // The link-type steps.
    bool setBlackGenerationLinkType(QuvLinkProfileParamsRef params);
    bool copyDestinationBlackGeneration(QuvLinkProfileParamsRef params, LinkProfileWorkflow& workflow);
    bool setPreserveBlackLinkType(QuvLinkProfileParamsRef params);
    bool setFixedBlackGeneration(QuvLinkProfileParamsRef params);
    bool setSettingsBlackGeneration(QuvLinkProfileParamsRef params, LinkProfileWorkflow& workflow);
    bool setSpectralMatchLinkType(QuvLinkProfileParamsRef params);

private:
    bool setSideParameters(QuvLinkProfileParamsRef params, LinkProfileWorkflow& workflow, int sourceSpace);
    bool setPreservedColors(QuvLinkProfileParamsRef params, LinkProfileWorkflow& workflow);
    bool setLinkTypeStep(QuvLinkProfileParamsRef params, LinkProfileWorkflow& workflow, bool rgbSource);
    bool setBlackGeneration(QuvLinkProfileParamsRef params, QuvBlackGenerationRef blackGeneration);
    bool setLinkType(QuvLinkProfileParamsRef params, int type, const char* typeName);
    bool addMetaData(QuvNameValueMapRef map, LinkProfileWorkflow& workflow);
    bool setChartData(QuvLinkProfileParamsRef params, LinkProfileWorkflow& workflow, int index, int condition);
};
