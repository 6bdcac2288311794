#pragma once

#include "Cxf3MeasurementFile.h"

#include <functional>

class PrinterQAInfo;

// A printer-QA workflow document of version 1.0: the QA record with its
// control-wedge and reference patches and the workflow's attributes. Version
// 1.0 documents are neither written nor read as workflows.
class Cxf3ControlWedgeMeasurementFile : public Cxf3MeasurementFile1_1
{
public:
    static const QString ControlWedgeTargetGroup;
    static const QString ControlWedgeMeasurementType;
    static const QString ReferenceTargetGroup;
    static const QString ReferenceMeasurementType;

    explicit Cxf3ControlWedgeMeasurementFile(LogStream* log);

    // Version 3 gives 1.1, 2 gives 1.0, others null.
    static Cxf3ControlWedgeMeasurementFile* create(const QString& path, int version);
    // A document of the file's version named after the file; not parsed yet.
    static Cxf3ControlWedgeMeasurementFile* open(const QString& path, int& version);

    // The chart of the printer measurement (not owned): its colour space
    // chooses the targets' colour space, its calibration standard goes on the
    // measurement groups and its attributes are stored and read back.
    // Without one set here, the application's printer-QA reference model's
    // measured chart; null when there is neither.
    void setMeasuredChart(TestChartInfo* chart) { m_measuredChart = chart; }
    TestChartInfo* measuredChart() const;

    virtual bool saveWedgeWorkflow(PrinterQAInfo& qaInfo, const QMap<QString, QString>& attributes);
    virtual bool loadWedgeWorkflow(PrinterQAInfo& qaInfo, QMap<QString, QString>& attributes);

    // Receives the condition chosen for data set 1 (reference) or 2 (wedge):
    // the application's data-analysis model.
    using ConditionHandler = std::function<void(int set, int condition)>;
    static void setDataSetConditionHandler(ConditionHandler handler);
    // False for an empty list or an unmeasured first patch; true when the
    // first patch's first measured value is a print measurement, whose
    // condition then goes to the handler.
    static bool selectDataSetCondition(Quvx::PatchList_t& patches, int set);

private:
    TestChartInfo* m_measuredChart = nullptr;
};

// The version 1.1 printer-QA workflow document: targets and measurements of
// the control wedge and of the reference in groups of their own.
class Cxf3ControlWedgeMeasurementFile1_1 : public Cxf3ControlWedgeMeasurementFile
{
public:
    explicit Cxf3ControlWedgeMeasurementFile1_1(LogStream* log);

    bool saveWedgeWorkflow(PrinterQAInfo& qaInfo, const QMap<QString, QString>& attributes) override;
    bool loadWedgeWorkflow(PrinterQAInfo& qaInfo, QMap<QString, QString>& attributes) override;

    // The targets and each print measurement condition of the patches;
    // an empty list writes nothing.
    virtual bool savePatchList(Quvx::PatchList_t& patches, EngineString targetGroup, EngineString measurementType);
    // True when the targets and at least one condition were read.
    virtual bool readPatchList(Quvx::PatchList_t& patches, EngineString targetGroup, EngineString measurementType);
    // The group's colours appended as target patches; nothing for a
    // document without targets.
    virtual bool readTargetGroup(EngineString targetGroup, Quvx::PatchList_t& patches);
    virtual bool readPrinterQAInfo(PrinterQAInfo& qaInfo);
};
