#pragma once

#include "Cxf3PatchSetFile.h"
#include "IlluminationModeList.h"

#include <QStringList>

#include <functional>

class DataAnalysisModel;
class MeasurementModel;
class ReferenceQASettingsModel;
class TestChartInfo;

// Inserts every pair of from into into (from's value wins) and answers into.
QMap<QString, QString>& insertAttributes(QMap<QString, QString>& into, const QMap<QString, QString>& from);

// A measurement document of version 1.0: a chart's targets, the measured
// colours of each measurement condition, the instrument's calibration
// standard and the chart's settings. Version 1.0 documents are read only.
class Cxf3MeasurementFile : public Cxf3PatchSetFile1_1
{
public:
    static const QString MeasurementType;
    static const QString UndefinedMeasurementGroup;

    explicit Cxf3MeasurementFile(LogStream* log);
    ~Cxf3MeasurementFile() override;

    // A document to write: full (1.1 or 1.0) or measurement-only (1.1 only;
    // throws Exception for 1.0). Null for other version codes.
    static Cxf3MeasurementFile* create(const QString& path, bool full, int version);
    // A document of the file's version, named after the file; not parsed yet.
    static Cxf3MeasurementFile* open(const QString& path, int& version);
    // The CxF3 document embedded in a profile, parsed on the first read.
    static Cxf3MeasurementFile* openFromProfile(const QString& profilePath, int& version);

    virtual bool load(TestChartInfo& chart, int workflowType);
    // The document's measurements as data set 1 (A) or 2 (B) of the model;
    // a failed read leaves the model as it was.
    virtual bool load(DataAnalysisModel* model, int set);
    // The anchor chart of a profile optimisation: the chart takes the
    // document's calibration standard, the current workflow's reference set
    // (data set 1) its condition.
    virtual bool load(TestChartInfo& chart);
    // The printer-QA reference: the model's reference chart, the printer
    // measurements converted to its standard, the reference set's condition;
    // the application's data-analysis model gets the conditions.
    virtual bool load(ReferenceQASettingsModel* model);
    // The read document as the model's reference in the standard given.
    virtual bool applyReferenceData(ReferenceQASettingsModel* model, int standard);
    virtual bool readPatches(Quvx::PatchList_t& patches, QMap<QString, QString>& attributes);
    virtual bool saveTestChart(TestChartInfo& chart) { return writeTestChart(chart); }
    // The model's chart as a measurement file.
    virtual bool saveMeasurementFile(MeasurementModel* model, const QMap<QString, QString>& attributes);
    // Measure-chart workflow documents; version 1.0 logs that they are not
    // available and answers false.
    virtual bool saveWorkflow(MeasurementModel* model, QMap<QString, QString>& attributes);
    virtual bool loadWorkflow(MeasurementModel* model, QMap<QString, QString>& attributes);
    virtual bool colorGroupName(int condition, const QString& objectType, EngineString& out);
    virtual Quvx::PatchList_t& patches() { return m_patches; }
    virtual int patchCount() { return m_patches.size(); }
    virtual bool calibrationStandard(int& standard);
    // The standard read measurements are converted to; -1 converts nothing.
    void setCalibrationStandard(int standard) { m_calibrationStandard = standard; }
    virtual QString name() { return m_name; }
    // The title the document carries ("TitleString" among its custom
    // attributes as read); empty when it carried none.
    QString independentTitle() const { return attributeMap().value(QStringLiteral("TitleString")); }
    virtual void setName(const QString& name) { m_name = name; }
    virtual QuvProfilePrinterParamsRef profileParams() { return m_profileParams; }
    virtual void setProfileParams();
    virtual bool measurementCondition(int& condition);
    virtual bool flagQuery() { return false; }
    virtual bool loadsMeasurements() { return m_readsMeasurements; }
    virtual void setLoadsMeasurements(bool reads) { m_readsMeasurements = reads; }
    virtual bool addMeasuredColors(const QString& objectType, Quvx::PatchList_t& patches,
                                   QuvProfileDisplayParamsRef displayParams);
    virtual bool getMeasuredColors(const QString& objectType, QuvColorSpace colorSpace, int condition,
                                   Quvx::PatchList_t& patches);
    virtual bool addMeasurementCondition();
    // The version 1.0 way of saving a chart: the serialiser's measurement document.
    virtual bool writeTestChart(TestChartInfo& chart);

    // The profile's CxF3 data (read through a temporary file): the first
    // device group's targets in colorSpace and the first L*a*b* or spectral
    // group's colours as measurements of condition, added to patches.
    virtual bool readEmbeddedCxf(const QString& profilePath, Quvx::PatchList_t& patches, QuvColorSpace colorSpace,
                                 int condition);
    // The colours sampled from the profile's AToB table appended as patches
    // measured under condition.
    virtual bool readAToBColors(const QString& profilePath, Quvx::PatchList_t& patches, int condition);

    // The group name followed by "_spec".
    static bool measurementIdOf(const QString& group, QString& id);
    bool addUndefinedMeasurement();

protected:
    // The set's patches, name and standard, then its conditions.
    static void fillDataSet(DataAnalysisModel* model, int set, const Quvx::PatchList_t& patches, const QString& name,
                            int standard);
    // The AToB sample appended to patches (nothing on failure), measured
    // under the condition given once the targets are read; main log.
    static bool appendAToBPatches(const QString& profilePath, Quvx::PatchList_t& patches,
                                  const std::function<int()>& condition);
    // Per patch, in order, the engine colour of its measured value of the
    // condition in the first print measurement colour space it holds.
    static bool measuredHandles(Quvx::PatchList_t& patches, int condition, QVector<_QuvColor*>& out);
    // Adds the colours that collect gives as a group; false without a log
    // when collect answers false, logged when it or the engine throws.
    bool addMeasuredGroup(const QString& group, QuvProfileDisplayParamsRef displayParams,
                          const std::function<bool(QVector<_QuvColor*>&)>& collect);
    // The conditions become the current workflow's choices of the reference
    // set, the first its condition.
    static void selectReferenceConditions(const Quvx::IlluminationModeList& conditions);
    // Parses and reads the measurements as anchor data; standard is the one
    // the data have afterwards.
    bool readAnchorMeasurements(int& standard);
    // The file name as title, the attributes, the document's patches as core
    // patches and the standard as target standard into chart.
    void applyReferenceChart(TestChartInfo& chart, int standard);

    int m_calibrationStandard = -1;
    QuvProfilePrinterParamsRef m_profileParams = nullptr;
    QuvUniStringRef m_objectType = nullptr;

private:
    QString m_name;
    bool m_readsMeasurements = true;
};

// The version 1.1 measurement document, written through its own stream.
class Cxf3MeasurementFile1_1 : public Cxf3MeasurementFile
{
public:
    explicit Cxf3MeasurementFile1_1(LogStream* log);

    bool loadTestChartAttributes(TestChartInfo& chart) override;
    bool load(TestChartInfo& chart, int workflowType) override;
    bool load(DataAnalysisModel* model, int set) override;
    bool load(TestChartInfo& chart) override;
    bool load(ReferenceQASettingsModel* model) override;
    bool readPatches(Quvx::PatchList_t& patches, QMap<QString, QString>& attributes) override;
    virtual bool saveMeasurementsAndFile(TestChartInfo& chart, const QMap<QString, QString>& attributes);
    // A copy of the model's chart; a measured Japan Color proof chart leaves
    // its wedge patches out.
    bool saveMeasurementFile(MeasurementModel* model, const QMap<QString, QString>& attributes) override;
    bool colorGroupName(int condition, const QString& objectType, EngineString& out) override;
    bool measurementCondition(int& condition) override;
    // The model's chart with its measurements; the model's chart-reader
    // geometry joins the attributes, which the caller sees merged.
    bool saveWorkflow(MeasurementModel* model, QMap<QString, QString>& attributes) override;
    bool loadWorkflow(MeasurementModel* model, QMap<QString, QString>& attributes) override;

    virtual bool hasMeasurements();
    virtual void storeSetting(int value) { m_settings[0] = value; }
    virtual void storeSettingPair(int first, int second);
    virtual void storeSecondSetting(int value) { m_settings[3] = value; }
    virtual bool loadMeasurements(TestChartInfo& chart, int workflowType);
    virtual bool findMeasurements(Quvx::PatchList_t& patches, Quvx::IlluminationModeList& conditions, QStringList& ids);
    virtual bool save(int condition, EngineString objectType, Quvx::PatchList_t& patches, TestChartInfo& chart);
    virtual bool getCalibrationStandardOnly(const QString& id, TestChartInfo& chart);
    virtual bool loadCalibration(const QString& id, int condition, TestChartInfo& chart, int workflowType);
    virtual bool saveMeasurements(TestChartInfo& chart, const QMap<QString, QString>& attributes);
    virtual bool saveMeasurementValues(TestChartInfo& chart);
    virtual bool importCalibration(const QString& id, int condition, TestChartInfo& chart, int workflowType);

    // Reads one condition's group into the patches; id is the group's measurement id.
    bool readConditionMeasurements(int condition, const QString& objectType, Quvx::PatchList_t& patches, QString& id);
    // True after a load refused a colour value the program could not write again.
    bool refusedValue() const { return m_refusedValue; }

protected:
    // False, after one message naming the value and the file, when a target
    // or measured value of the patches is unusable (ColorValueRules.h).
    bool usableValues(const Quvx::PatchList_t& patches);
    // The log line and message of a document refused for what is wrong in it.
    void refuseValue(const QString& problem);
    bool writeWorkflow(MeasurementModel* model, QMap<QString, QString>& attributes);
    // Reads the document as the reference of chart: targets, attributes, the
    // first condition's (known) standard, to which the printer measurement
    // chart is converted; then the chart's title (file name), attributes,
    // core patches and target standard. Answers the conditions found.
    bool readReference(TestChartInfo& chart, Quvx::IlluminationModeList& conditions, int& standard);
    // The printer measurement chart's patches converted to the standard,
    // which becomes its target standard; true without such a chart.
    bool convertPrinterMeasurements(int standard);
    // The group a measurement id belongs to; false when the engine has none.
    bool groupOfMeasurement(const QString& id, QString& group);

private:
    int m_settings[4] = {};
    bool m_refusedValue = false;
};
