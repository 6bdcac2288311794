#pragma once

#include "Cxf3MeasurementFile.h"

class OBCInfo;
class OBCParametersModel;

// An OBC parameters document of version 1.0: the chart measured under M0
// and M2, the gray patches of the OBC gray chart and the OBC attributes.
class Cxf3OBCParametersFile : public Cxf3MeasurementFile1_1
{
public:
    static const QString GrayTargetGroup;
    static const QString GrayGroup;

    explicit Cxf3OBCParametersFile(LogStream* log);

    // Version 3 gives 1.1, 2 gives 1.0, others null.
    static Cxf3OBCParametersFile* create(const QString& path, int version);
    // A document of the file's version named after the file; not parsed yet.
    static Cxf3OBCParametersFile* open(const QString& path, int& version);
    // The OBC document embedded in a profile; null when it holds none.
    static Cxf3OBCParametersFile* openFromProfile(const QString& profilePath, int& version);

    // Chart patches, gray patches, attributes and calibration standard of a
    // version 1.0 text into the document.
    virtual bool deserializeOBCData(const QString& text);

    using Cxf3MeasurementFile1_1::load;
    // The document into the model's chart and OBC record, announced by the model.
    virtual bool load(OBCParametersModel* model);
    // As load, the text read from the profile at the file path when there is one.
    virtual bool loadFromProfile(OBCParametersModel* model);
    // The document's patches, name, attributes and standard into the model's
    // chart, its gray patches and attributes into the model's OBC record.
    virtual bool applyLoadedData(OBCParametersModel* model);
    // The model's own writer at the document's path.
    virtual bool saveOBCMeasurements(OBCParametersModel* model);
    // Version 1.0: saveOBCMeasurements alone, since the document's own
    // stream holds nothing and would replace the file just written.
    virtual bool saveOBCFile(OBCParametersModel* model);

    Quvx::PatchList_t& grayPatches() { return m_grayPatches; }

protected:
    // Deserialises a version 1.0 text and applies it.
    bool loadText(const QString& text, OBCParametersModel* model);

    Quvx::PatchList_t m_grayPatches;
};

// The version 1.1 OBC parameters document, which can also be written.
class Cxf3OBCParametersFile1_1 : public Cxf3OBCParametersFile
{
public:
    explicit Cxf3OBCParametersFile1_1(LogStream* log);

    using Cxf3OBCParametersFile::load;
    bool load(OBCParametersModel* model) override;
    bool loadFromProfile(OBCParametersModel* model) override { return load(model); }

    // The chart's measurements, the gray targets, the OBC attributes and the
    // gray measurements of each condition into the document.
    virtual bool saveOBCMeasurements(TestChartInfo& chart, OBCInfo& obc);
    // The model's chart and OBC record into the document.
    bool saveOBCMeasurements(OBCParametersModel* model) override;
    // saveOBCMeasurements, then the file.
    virtual bool saveOBCFile(TestChartInfo& chart, OBCInfo& obc);
    bool saveOBCFile(OBCParametersModel* model) override;
    virtual bool loadGrayTargets(OBCInfo& obc);
    virtual bool loadOBCAttributes(OBCInfo& obc);
    // The M0 and M2 gray measurements into the gray patches, handed to obc.
    bool loadGrayMeasurements(OBCInfo& obc);

protected:
    // The document's chart measurements into the chart, the workflow's
    // illumination modes and measurement model following them.
    bool loadChartMeasurements(TestChartInfo& chart);

private:
    // Everything of load but handing the data to the OBC record.
    bool readOBCDocument(OBCParametersModel* model);
};
