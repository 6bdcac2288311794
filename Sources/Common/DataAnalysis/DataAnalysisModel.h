#pragma once

#include "DetailDataMapper.h"
#include "IlluminationModeList.h"
#include "Patch.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class CxfWrapper;
class DisplayQAReferenceInfo;
class IDEAllianceOptionsInfo;
class PrinterQAInfo;
class TestChartInfo;

enum DataSetType : int { DataSetA = 1, DataSetB = 2 };

// What the data-analysis pages compare: data sets A (reference) and B
// (measurement) with their names, the measurement condition selected for
// each and the conditions each offers, the illuminant and observer of the
// comparison and one Lab converter per set, over the quality tools' shared
// records (none owned). The model made last is the application's model
// while it lives, unless another is made the application's model:
// measurement documents read select its conditions.
class DataAnalysisModel : public QObject
{
    Q_OBJECT
public:
    DataAnalysisModel(CxfWrapper* cxfWrapper, TestChartInfo* testChartInfo, PrinterQAInfo* printerQAInfo,
                      DisplayQAReferenceInfo* displayQAReferenceInfo, QObject* parent = nullptr);
    ~DataAnalysisModel() override;

    // Null when there is none.
    static DataAnalysisModel* applicationModel() { return s_applicationModel; }
    // Null for none.
    static void setApplicationModel(DataAnalysisModel* model) { s_applicationModel = model; }
    static bool isDataSet(int set) { return set == DataSetA || set == DataSetB; }

    // The set's patch list: A's for 1, B's for any other number.
    QList<Quvx::Patch>& patches(int set) { return set == DataSetA ? dataSetA : dataSetB; }
    QString dataSetName(int set) const { return set == DataSetA ? dataSetAName : dataSetBName; }
    // Names set 1 or 2; other numbers are ignored.
    void setDataSetName(int set, const QString& name);
    TestChartInfo* testChartInfo() const { return m_testChartInfo; }
    PrinterQAInfo* printerQAInfo() const { return m_printerQAInfo; }

    void resetPrinterQAInfo();
    void resetDisplayQAReferenceInfo();

    // Loaders; each fills the set's list, name and conditions and emits the set's signal.
    bool loadMeasurementFile(const QString& path, DataSetType set);
    bool loadMeasurementOnlyFile(const QString& path, DataSetType set);
    bool loadProfile(const QString& path, DataSetType set);
    // Why loadProfile found no data set in the profile, for the user.
    static QString profileDataProblem(const QString& path);
    bool loadCGATSFile(const QString& path, DataSetType set);

    // The chart's measurement standard, for the current workflow type.
    void setMeasurementCalibration(int standard);
    void setTargetCalibration(int standard);
    // -1 when no chart record is held.
    int getMeasurementCalibration() const;
    int getTargetCalibration() const;

    // Pairs the patches of the two sides by CMYK target and makes the pairs the two data sets.
    bool matchDataSetsByTarget(const QList<Quvx::Patch>& sideA, const QList<Quvx::Patch>& sideB);
    bool exportIDEAllianceReport(const QString& path, const IDEAllianceOptionsInfo& options);
    // The display's active profile in display and projector QA, else the chart title.
    QString getReferenceName() const;

    CxfWrapper* cxfWrapper;
    QList<Quvx::Patch> dataSetA;
    QList<Quvx::Patch> dataSetB;
    QString dataSetAName;
    QString dataSetBName;
    // 0 D50, 2 D65.
    int illuminant = 0;
    int observerAngle = 2;
    eIlluminationMode selectedConditionA = ILLUMINATION_NONE;
    eIlluminationMode selectedConditionB = ILLUMINATION_NONE;
    QMap<int, Quvx::IlluminationModeList> conditionChoices;
    LabDataMapper labConverterA{false, 3};
    LabDataMapper labConverterB{false, 3};

public slots:
    void setIlluminant(int illuminant);
    int getIlluminant() const { return illuminant; }
    // 0 for a number other than 1 and 2.
    int getSelectedMeasurementCondition(int set) const;
    // Also the current workflow's selection; emits sgUpdateDataSetA or sgUpdateDataSetB.
    void setSelectedMeasurementCondition(int set, int condition);
    bool getIlluminationChoices(int set, Quvx::IlluminationModeList& choices) const;
    // Also the current workflow's choices of data set 0 (A) or 1 (any other number).
    void setMeasurementConditionChoices(int set, const Quvx::IlluminationModeList& choices);
    // The Lab converter of data set 1 (A) or 2 (B); other numbers are logged and give A's.
    LabDataMapper& getLabConverter(int set);
    // The data set whose condition reads column 0 or 1 of a comparison. The
    // printer QA compares the reference (its column 0) with the measured
    // wedge, while its measured wedge holds data set 1 and its reference 2.
    int columnDataSet(int column) const;
    int columnCondition(int column) const { return getSelectedMeasurementCondition(columnDataSet(column)); }
    LabDataMapper& columnConverter(int column) { return getLabConverter(columnDataSet(column)); }
    void setObserverAngle(int angle) { observerAngle = angle; }
    int getObserverAngle() const { return observerAngle; }
    QString getDataSetAName() const { return dataSetAName; }
    QString getDataSetBName() const { return dataSetBName; }
    void setDataSetAName(const QString& name) { dataSetAName = name; }
    void setDataSetBName(const QString& name) { dataSetBName = name; }
    QList<Quvx::Patch>& getDataSetA() { return dataSetA; }
    QList<Quvx::Patch>& getDataSetB() { return dataSetB; }
    void clearDataSetA();
    void clearDataSetB();
    // An empty record when the model was made without one.
    DisplayQAReferenceInfo& getDisplayQAReferenceInfo();

signals:
    void sgUpdateDataSetA();
    void sgUpdateDataSetB();

private:
    template <typename Open>
    bool loadCxfDocument(const QString& path, DataSetType set, const char* operation, Open open);

    static DataAnalysisModel* s_applicationModel;

    TestChartInfo* m_testChartInfo;
    PrinterQAInfo* m_printerQAInfo;
    DisplayQAReferenceInfo* m_displayQAReferenceInfo;
};
