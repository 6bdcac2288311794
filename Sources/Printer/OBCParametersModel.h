#pragma once

#include "WorkflowTypes.h"

#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

class CreateOBCGreyChartThread;
class Cxf3OBCParametersFile;
class CxfWrapper;
class OBCInfo;
class TestChartInfo;
class TestChartWrapper;

// The OBC step model over the shared chart and OBC records: computes the
// grey chart on a worker thread, one computation at a time, takes OBC data
// from measurement files and profiles, writes the measurement + OBC file and
// answers the OBC page.
class OBCParametersModel : public QObject
{
    Q_OBJECT
public:
    OBCParametersModel(CxfWrapper* cxfWrapper, TestChartWrapper* chartWrapper, TestChartInfo* chart, OBCInfo* obc,
                       QObject* parent = nullptr);
    ~OBCParametersModel() override;

    CxfWrapper* cxfWrapper() const { return m_cxfWrapper; }
    TestChartWrapper* testChartWrapper() const { return m_chartWrapper; }
    TestChartInfo* testChartInfo() const { return m_chart; }
    OBCInfo* obcInfo() const { return m_obc; }

    // Starts the computation unless one has not ended yet; always true.
    bool generateGrayChart();
    // -1 no chart, 0 computing, 1 computed or loaded.
    int grayChartState() const { return m_grayChartState; }
    // M0 measurements and no computation running.
    bool canGenerateGrayChart() const;
    bool hasGrayPatches() const;
    bool isN8IndexSet() const;
    // After a workflow was loaded: the state from the grey patches, unless a
    // computation runs.
    void workflowLoaded();
    void paperAndPrinterName(QString& paper, QString& printerName) const;
    // The largest size within width x height with the OBC chart paper's aspect ratio.
    QSize grayChartSceneSize(int width, int height);
    QPixmap generateGrayChartImage(int width, int height);
    int numberOfPages();
    // The chart's pages as images at path; the number of files written.
    int saveChartAs(const QString& path, int format);

    bool loadMeasurementFileWithOBC(Cxf3OBCParametersFile* file);
    bool loadOBCDataFromProfile(const QString& profilePath);
    bool updateFromProfileFile(Cxf3OBCParametersFile* file);
    // Called back by a file that filled the records; always true.
    bool notifyOBCDataLoaded(Cxf3OBCParametersFile* file);
    // The chart and the OBC record as a version 1.0 OBC text in UTF-8,
    // written whole (built with the CxF3 library: OBCParametersModelFile.cpp).
    bool saveMeasurementFileWithOBC(const QString& path);

    // The shell sets it to -1 when a printer workflow becomes current.
    int m_grayChartState = -1;

public slots:
    void onOBCGreyChartThreadFinished(bool result);
    void onTestChartInfoUpdated();

signals:
    void sgOBCGreyChartThreadFinished(bool result);
    void sgRunProgressTimer(bool run);
    void sgUpdateProgressValue(int value);
    void sgUpdateMetaInfo(QString metaInfo);
    void sgTestChartInfoUpdated();
    void sgAnimateUpdate(eWorkflowStep step);
    void sgUpdateView();

private:
    bool isComputing() const;
    void disposeThread();

    CxfWrapper* m_cxfWrapper;
    TestChartWrapper* m_chartWrapper;
    TestChartInfo* m_chart;
    OBCInfo* m_obc;
    CreateOBCGreyChartThread* m_greyChartThread = nullptr;
};
