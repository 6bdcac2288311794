#pragma once

#include "ChartImageFormats.h"
#include "EngineString.h"
#include "Patch.h"
#include "WorkflowTypes.h"

#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QSizeF>
#include <QString>

class CxfWrapper;
class PatchSetModel;
class TestChartInfo;
class TestChartWrapper;

// The test-chart step model, over the shared chart record: paper, units,
// margins, patch and header sizes, measuring device, legacy charts, bar code
// and tight margins, the preview page, chart files (CxF3, CGATS) and the
// chart pages as images. Lengths it hands out or takes are in the chart's
// display unit (inches unless the unit is 2, millimetres); the generator
// works in centimetres.
class TestChartModel : public QObject
{
    Q_OBJECT
public:
    TestChartModel(TestChartWrapper* chartWrapper, CxfWrapper* cxfWrapper, TestChartInfo* chart,
                   QObject* parent = nullptr);

    TestChartWrapper* testChartWrapper() const { return m_chartWrapper; }
    CxfWrapper* cxfWrapper() const { return m_cxfWrapper; }
    TestChartInfo* testChartInfo() const { return m_chart; }
    // The patch-set model that loads the profile of an optimisation chart.
    void setPatchSetModel(PatchSetModel* model) { m_patchSetModel = model; }
    PatchSetModel* patchSetModel() const { return m_patchSetModel; }

    // While set, sgUpdateColorPatchesView is held back.
    bool suppressPreviewUpdates = false;
    // The chart was saved to or loaded from a file (or the workflow saved)
    // since the workflow started.
    bool chartSaved = false;
    // chartSaved, for the chart under the name it was saved or loaded with:
    // a chart renamed since (after a profile built from it) has no file of
    // its name that its bar code could find.
    bool chartSavedUnderItsTitle() const;

    // Fixed limits, in the display unit.
    double minimumPageDimension() const;
    double maximumPageDimension() const;
    double maximumPrintMargin() const;

    // Preview page (1-based).
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page);
    void nextPage();
    void previousPage();
    bool canStepBack() const;
    bool canStepForward() const;
    int numberOfPages() const;
    // The chart laid out as it stands now: its page count, also stored in
    // the chart (a chart without patches keeps what it holds).
    int layOutPages();
    void resetCurrentPage() { m_currentPage = 1; }

    QString title() const;
    void setPrinterName(const QString& name);

    // Paper.
    int paperFormat() const;
    int paperOrientation() const;
    void setPaperOrientation(int orientation);
    void setPaperFormat(int id);
    void applyPaperFormat(int id);
    void setCustomPageSize(bool notify, double width, double height);
    double pageWidth() const;
    double pageHeight() const;
    int dimensionUnit() const;
    void setDimensionUnit(int unit);
    double printMarginTop() const;
    double printMarginBottom() const;
    double printMarginLeft() const;
    double printMarginRight() const;
    void setPrintMargins(double top, double bottom, double left, double right);

    // Measuring device and chart-reader options. Readings taken with
    // another device go: they are the instrument's that took them.
    int measurementDevice() const;
    void setMeasurementDevice(int device);
    // The chart holds readings that laying it out for the device would drop.
    bool holdsReadingsOfAnother(int device) const;
    void refreshMeasurementDevice();
    // The user chose the chart's device on another page (a wedge type brings
    // its own): the chart pages take it as their choice.
    void announceChosenDevice();
    bool barCodeEnabled() const;
    void setBarCodeEnabled(bool enabled);
    bool tightMarginsEnabled() const;
    void setTightMarginsEnabled(bool enabled);
    bool legacyCharts() const;
    void setLegacyCharts(bool legacy, bool notify);

    // Patch layout.
    bool usePatchSettingDefaults() const;
    void applyPatchLayoutDefaults(bool useDefaults, bool notify);
    void setPatchWidth(double width);
    void setPatchHeight(double height);
    void setCustomPatchWidth(double width);
    void setCustomPatchHeight(double height);
    double chartPatchWidth() const;
    double chartPatchHeight() const;
    double currentPatchWidth() const;
    double currentPatchHeight() const;
    double minimumPatchWidth() const;
    double maximumPatchWidth() const;
    double minimumPatchHeight() const;
    double maximumPatchHeight() const;
    // Extra minimum of the sliders for the scanning table's dual scan.
    double dualScanWidthAllowance() const;
    double dualScanHeightAllowance() const;
    // True when the value lies below the device's recommended minimum, which
    // is written to minimum; a device without one leaves minimum alone.
    bool isBelowMinimumPatchWidth(double& minimum, double value) const;
    bool isBelowMinimumPatchHeight(double& minimum, double value) const;
    void setHeaderLength(double length);
    void setCustomHeaderLength(double length);
    double currentHeaderLength() const;
    double minimumHeaderLength() const;
    double maximumHeaderLength() const;

    // Generator, pages and preview.
    bool recreateGenerator();
    QPixmap pageImage(int page, int width, int height);
    // The largest size within width x height in the shape of the chart's
    // paper as the chart stands now (its orientation and size may have
    // changed since the last layout).
    QSize previewSize(int width, int height);
    int saveChartImages(const QString& path, TestChartImageFileFormat format);

    void initForWorkflow();

    // 0 loaded, 1 failed, 2 a chart for another device in the OBC workflow.
    int loadTestChart(const QString& path);
    int loadTestChartFromProfile(const QString& path);
    // source: the file or profile, named in messages.
    int loadTestChartFromCxf(EngineString cxf, const QString& name, const QString& source);
    bool saveTestChart(const QString& path, const QString& selectedFilter);

    // Not used by the pages.
    bool removeTestChartFiles(const QString& path);
    int patchCount() const;
    double printablePaperWidth() const;
    double printablePaperHeight() const;
    double absolutePaperWidth() const;
    // The paper of the chart as it stands, in millimetres (width, height);
    // empty for a chart without patches.
    QSizeF paperMillimetres();
    double absolutePaperHeight() const;

signals:
    void sgUpdateView();
    void sgUpdateColorPatchesView();
    void sgTestChartInfoUpdated();
    void sgUpdateColorGroupsView(bool showSpotColors, bool showImageColors);
    void sgUpdateMetaInfo(QString);
    void sgWorkFlowTypeChanged(eWorkflowType, TestChartColorSpace);
    void sgControlWedgeLayoutDropped(int wedgeType, Quvx::PatchList_t& patches);
    void sgAnimateUpdate(eWorkflowStep step);
    // The chart's readings went with the device they were taken with.
    void sgReadingsDropped();
    void sgMeasurementDeviceChosen(int device);

public slots:
    void onTestChartInfoUpdated();
    void onUpdateViewAndControls();
    void onCheckForSaved();

private:
    void markChartSaved();
    void emitPreviewUpdate();
    void emitViewSignals();
    void followPatchLayoutDefaults();
    // A generator length (cm) in the display unit.
    double displayLength(double centimetres) const;
    bool metric() const;
    // The device's default patch sizes in the display unit.
    double defaultPatchWidth() const;
    double defaultPatchHeight() const;
    // Recommended minimums in millimetres; false when the device has none.
    bool minimumWidthMm(double& millimetres) const;
    bool minimumHeightMm(double& millimetres) const;
    bool isBelowMinimum(double& minimum, double value, bool hasMinimum, double minimumMm) const;
    bool isDualScanGantrel2() const;
    bool isPrinterQA() const;

    TestChartWrapper* m_chartWrapper;
    CxfWrapper* m_cxfWrapper;
    TestChartInfo* m_chart;
    PatchSetModel* m_patchSetModel = nullptr;
    int m_currentPage = 1;
    // The title the chart was saved or loaded with.
    QString m_savedTitle;
};
