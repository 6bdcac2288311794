#pragma once

#include "IlluminationModeList.h"
#include "MeasurementDetailModel.h"
#include "Patch.h"

#include <QObject>
#include <QString>

class PrinterQAInfo;
class TestChartInfo;

// The data-analysis tool's model: two data sets (1 = A, 2 = B), each a patch
// list and a name with its measurement-condition choices and selection, over
// the printer measurement model's chart and the printer-QA record (neither
// owned). Set numbers other than 1 and 2 are ignored.
// The model made last is the application's model while it lives: control-wedge
// documents read select their data sets' conditions on it.
class DataAnalysisModel : public QObject
{
    Q_OBJECT
public:
    DataAnalysisModel(TestChartInfo* chart, PrinterQAInfo* printerQAInfo, QObject* parent = nullptr);
    ~DataAnalysisModel() override;

    // Null when there is none.
    static DataAnalysisModel* applicationModel() { return s_applicationModel; }

    TestChartInfo* testChartInfo() const { return m_chart; }
    PrinterQAInfo* printerQAInfo() const { return m_printerQAInfo; }

    static bool isDataSet(int set) { return set == 1 || set == 2; }
    // The set's patch list; set B's for any number but 1.
    Quvx::PatchList_t& patches(int set) { return dataSet(set).patches; }
    QString dataSetName(int set) const { return dataSet(set).name; }
    void setDataSetName(int set, const QString& name);

    // Also the current workflow's choices of data set 0 (A) or 1 (B).
    void setMeasurementConditionChoices(int set, const Quvx::IlluminationModeList& choices);
    Quvx::IlluminationModeList measurementConditionChoices(int set) const { return dataSet(set).choices; }
    // Tells the current workflow, then emits sgUpdateDataSetA or sgUpdateDataSetB.
    void setSelectedMeasurementCondition(int set, int condition);
    int selectedMeasurementCondition(int set) const { return dataSet(set).selected; }

    // The Lab converter of data set 1 (A) or 2 (B); it reads the set's
    // selected condition. Other numbers are logged and give A's.
    LabDataMapper& getLabConverter(int set);

    // The chart's measurement standard, for the current workflow type.
    void setMeasurementCalibration(int standard);
    void setTargetCalibration(int standard);

signals:
    void sgUpdateDataSetA();
    void sgUpdateDataSetB();

private:
    struct DataSet
    {
        Quvx::PatchList_t patches;
        QString name;
        Quvx::IlluminationModeList choices;
        int selected = -1;
    };

    DataSet& dataSet(int set) { return set == 1 ? m_setA : m_setB; }
    const DataSet& dataSet(int set) const { return set == 1 ? m_setA : m_setB; }

    static DataAnalysisModel* s_applicationModel;

    TestChartInfo* m_chart;
    PrinterQAInfo* m_printerQAInfo;
    DataSet m_setA;
    DataSet m_setB;
    LabDataMapper m_labConverterA{false, 3};
    LabDataMapper m_labConverterB{false, 3};
};
