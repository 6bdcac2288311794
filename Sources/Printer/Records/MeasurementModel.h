#pragma once

#include "ChartReaderChartInfo.h"
#include "ColorValueTypes.h"
#include "IlluminationModeList.h"
#include "Patch.h"
#include "TestChartInfo.h"
#include "WorkflowTypes.h"

#include <QColor>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class ReferenceQASettingsModel;
class CGATSOptionsInfo;
class Cxf3MeasurementFile;
class EngineString;
class PatchSetModel;
class TestChartWrapper;

// What a file load changes: the chart, the chart reader's geometry, the
// workflow's colour space and its conditions of data set 0. Kept before a
// load, so that a refused file leaves them as they were.
struct MeasurementChartState
{
    TestChartInfo chart;
    ChartReaderChartInfo geometry;
    int colorSpace = -1;
    Quvx::IlluminationModeList conditions;
    int condition = -1;
};

// The data model of the measurement step of the printer workflows. It holds
// no patches of its own: it works on the shared chart record, lays its
// patches out for the measuring device, keeps the chart reader's geometry of
// the chart, finalises measurements, loads, saves, exports and averages
// measurement files and finds a chart file by its printed bar code.
// Failures go to the main log and come back as false or a status.
class MeasurementModel : public QObject
{
    Q_OBJECT
public:
    // Statuses of importCGATSFile besides those of the CGATS reader.
    static constexpr int CgatsNotOpened = 5;

    MeasurementModel(TestChartWrapper* chartWrapper, TestChartInfo* chart, QObject* parent = nullptr);
    // Without a chart generator.
    explicit MeasurementModel(TestChartInfo* chart, QObject* parent = nullptr);
    ~MeasurementModel() override;

    TestChartInfo* testChartInfo() const { return m_chart; }
    TestChartWrapper* testChartWrapper() const { return m_chartWrapper; }
    // The patch-set model that loads the profile of a profile optimisation.
    void setPatchSetModel(PatchSetModel* model) { m_patchSetModel = model; }

    // Finishing a measurement: calibration standard, condition, numbering,
    // L*a*b* from spectra, control-wedge recognition in printer QA. The flag
    // is for the all-in-one device's model. The check of the chart's
    // condition against the other data set's (the mismatch dialog) waits
    // for checkConditionsAfterMeasurement.
    virtual void finalizeMeasurement(bool useChartPatches);
    // The page has finished the measurement (both passes of a dual scan read,
    // the result shown): the condition check finalizeMeasurement held back
    // runs once. Nothing when none is held.
    void checkConditionsAfterMeasurement();
    // Lays the chart out again unless in printer QA (or when asked); true.
    virtual bool refresh(bool relayout);
    // Rebuilds the chart generator from the chart and takes its layout back.
    virtual void recreateChartGenerator();
    // Reads an opened CxF3 measurement file into the chart. Passes on the
    // Exception of the workflow's colour-space check.
    virtual bool deSerializeAndUpdate(Cxf3MeasurementFile* file, QString& errorText);
    virtual void notifyWorkflowLoaded();
    virtual bool hasIncompleteMeasurements();
    // The chart reader's geometry under its eleven keys; writes nothing and
    // succeeds for the other devices.
    virtual bool chartReaderChartInfoToMap(QMap<QString, QString>& attributes);
    virtual bool saveMeasurementFile(const QString& fileName);
    // One CGATS file per condition of exportConditions.
    virtual bool exportPatches(const QString& fileName, CGATSOptionsInfo& options);
    // The conditions a CGATS export writes, one file each: the one the options
    // choose, else every condition of the first patch (M0 alone with m0Only).
    // Empty when the first patch holds none of them.
    QList<eIlluminationMode> exportConditions(const CGATSOptionsInfo& options) const;
    // The files of those conditions, as the writers name them.
    QStringList exportFileNames(const QString& fileName, const CGATSOptionsInfo& options) const;
    // Why the last CGATS export wrote no file, for the user; empty when it
    // succeeded or failed for want of data.
    QString exportError() const { return m_exportError; }
    virtual bool useBarcode();
    virtual void setUseBarcode(bool use);
    // The geometry computed from the chart's patch size and columns; false
    // for other devices and for patches smaller than 6 mm.
    virtual bool computeChartReaderChartInfo(ChartReaderChartInfo& info);
    // The lengths of a chart-reader chart of patches w x h mm in the given
    // number of columns: bar, markers, distances and patch size.
    static void fillChartReaderLengths(ChartReaderChartInfo& info, float w, float h, int columns);
    // The geometry of the chart as stored, from the generator or computed;
    // true when it has rows and columns.
    virtual bool chartReaderChartInfo(ChartReaderChartInfo& info);
    virtual void storeChartReaderChartInfo(const ChartReaderChartInfo& info);
    // The chart has patches and the first one's target holds device values.
    virtual bool hasDeviceTargets();
    // The patches the measure pages fill: the chart's flat list, in place.
    virtual Quvx::PatchList_t& patchList();
    // sRGB colours of every target and of every reading under the
    // condition; false at the first that fails (logged).
    virtual bool srgbPatchColors(eIlluminationMode condition, QList<QColor>& targets, QList<QColor>& measured);
    // The reading check of a finished pass: 0 in order, 1 to 3 shifted,
    // 4 questionable or not checkable.
    virtual int verifyMeasurements(eIlluminationMode condition);
    virtual int checkMeasurementOrder(const QList<QColor>& targets, const QList<QColor>& measured);

    bool isOpticalBrightenerPresent() const;
    bool hasMeasurements();
    void setMeasurementCondition(eIlluminationMode mode);
    // The condition the user picked on the page: stored and reported as
    // above, then the page is redrawn.
    void setSelectedIlluminationMode(eIlluminationMode mode);

    // Patch layout for the measuring device: pages from 1, rows and columns from 0.
    virtual void updatePatchLayout();
    void updateMeasurementMode();
    void assignPatchLocations(int pages, int rows, int columns);
    void assignChartReaderLocations(int pages, int rows, int columns);
    static void assignRowColumnLocations(TestChartInfo& chart, int pages, int totalRows, int columns);
    // The layout of the chart's device, page count, rows and columns, as
    // updatePatchLayout lays it out, without touching the measurement mode.
    void layoutPatches();
    void updateChartGeometry();
    // Starts from a zeroed record and takes the eleven keys that occur.
    void setChartReaderChartInfo(const QMap<QString, QString>& attributes);

    // Set when the application turns to printer profiling or printer QA;
    // the measure page reads and clears it.
    void markWorkflowChanged() { m_workflowChanged = true; }
    bool workflowChanged() const { return m_workflowChanged; }
    void clearWorkflowChanged() { m_workflowChanged = false; }
    // Set when the main window turns to a basic, QA or other printer
    // workflow; the measure page shows its instructions once and clears it.
    void setShowInstructions(bool show) { m_showInstructions = show; }
    bool showInstructions() const { return m_showInstructions; }

    // Printer and paper lists of the measure page ("PrinterNames", "PaperNames").
    QStringList printerNames() const;
    void addPrinter(const QString& name);
    void removePrinter(const QString& name);
    void setPrinterName(const QString& name);
    QString printerName() const;
    void setPrinterType(const QString& name);
    QString printerTypeName() const;
    QStringList paperNames() const;
    void addPaper(const QString& name);
    void removePaper(const QString& name);
    void setPaper(const QString& name);
    QString paperName() const;
    void setPaperType(const QString& name);
    QString paperTypeName() const;

    // Calibration standards of the measured data.
    void useDefaultCalibration();
    void resetCalibrationStandards(bool reset);
    // Basic printer profiling (workflow types 5, 22 and 23).
    static bool isBasicMode();

    // Files.
    bool loadFromProfile(const QString& profilePath);
    bool applyLoadedMeasurements(Cxf3MeasurementFile* file);
    int importCGATSFile(const QString& path);
    // In printer QA, the control wedge the loaded chart is: false, with the
    // reason in errorText, when it matches none; otherwise the wedge is
    // announced (sgControlWedgeMeasurementDropped).
    bool checkLoadedControlWedge(QString& errorText);
    static bool confirmWorkflowChange(const QString& documentName);
    MeasurementChartState chartState() const;
    // Puts the kept state back and tells the views, as a load does.
    void restoreChartState(const MeasurementChartState& state);
    bool averageMeasurementFiles(const QStringList& files, QString& errorText);

    // Charts found by the text of their bar code.
    QFileInfo findTestChartForBarcode(const QString& barcode);
    bool hasChartTitle(const QString& name) const;
    bool loadTestChartFile(const QFileInfo& info);
    bool loadTestChartText(EngineString& text, const QString& fileName);
    // The bar-code alphabet: a-z to A-Z; A-Z, 0-9, blank, "*", "-" and "."
    // kept; every other UTF-8 byte "*".
    static QString barcodeName(const QString& fileName);

    // M0, M1 and M2, in this order, as far as the first patch holds them.
    static Quvx::IlluminationModeList heldConditions(const Quvx::PatchList_t& patches);

    // Reference charts are drawn in their measured colours only.
    virtual bool referenceChart() const { return false; }
    // Whether the patch grid shows a measured patch's reading alone.
    bool showsMeasuredColors() const { return m_showMeasuredColors; }

public slots:
    void onTestChartInfoUpdated();
    void onUpdateViewAndControls();

signals:
    void sgUpdateColorGroupsView(bool showSpotColors, bool showImageColors);
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgAdvanceMeasurementFrame(int row);
    void sgTestChartInfoUpdated();
    void sgFakeMeasurement(Quvx::PatchList_t patches);
    void sgSetDeviceLabel(int currentDevice, QString deviceName);
    void sgCalibrationFinished(int status);
    void sgDisplayMessage(int responseCode, QString messageStr);
    void sgUpdatePrinterComboBox();
    void sgUpdatePaperComboBox();
    // Device, mode (2 without, 3 with an M2 measurement) and chart title.
    void sgUpdateDeviceControl(int device, int mode, QString title);
    void sgInitializePatches(bool reset);
    void sgControlWedgeMeasurementDropped(int wedgeType, Quvx::PatchList_t& patches);
    void sgAnimateUpdate(eWorkflowStep step);
    void sgUpdateView();
    void sgSetCalibration();
    void sgWorkflowLoaded();
    void sgTestChartUpdated();
    void sgMeasurementFileLoaded();
    void sgSetMeasurementCalibration(eDeviceCalibrationStandard standard);
    void sgColorSpaceChanged(TestChartColorSpace colorSpace);

protected:
    void animateLoadSteps();
    // The CGATS files of exportConditions, written together or not at all:
    // false, with every earlier file kept, when any of them cannot be written.
    bool writeConditionFiles(const QString& fileName, const CGATSOptionsInfo& options);
    // The first patch's conditions as the workflow's choices of data set 0,
    // the chart's condition as its selection; a mismatch the user resolved
    // gives the chart and the printer QA reference the workflow's choices.
    void selectConditionsInWorkflow();
    static bool isChartReader(int device) { return device >= 5 && device <= 8; }
    // The control wedge a finished reading is, -1 when none.
    int readWedgeType(ReferenceQASettingsModel& reference, Quvx::PatchList_t& patches) const;

    ChartReaderChartInfo m_chartReaderGeometry;
    bool m_showMeasuredColors = false;

private:
    int importCGATSFile(const QString& path, bool lineEndsUpgraded);
    bool convertTargetsWithOptimizationProfile();
    void restoreProofWedgePlaceholders();

    TestChartWrapper* m_chartWrapper;
    TestChartInfo* m_chart;
    PatchSetModel* m_patchSetModel = nullptr;
    Cxf3MeasurementFile* m_cxfFile = nullptr;
    bool m_useBarcode = false;
    bool m_workflowChanged = false;
    bool m_showInstructions = false;
    QString m_exportError;
    // A finished measurement's condition check waits for the page.
    bool m_conditionCheckHeld = false;
};
