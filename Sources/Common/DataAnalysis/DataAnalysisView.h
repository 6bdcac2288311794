#pragma once

#include "ColorChoiceTypes.h"
#include "DataAnalysisFilters.h"
#include "DataAnalysisStatistics.h"
#include "DataAnalysisForm.h"
#include "DisplayOptionNames.h"
#include "DisplayQAReferenceInfo.h"
#include "Patch.h"
#include "StandardCriteria.h"
#include "TestChartInfo.h"
#include "WorkflowTypes.h"

#include <QMap>
#include <QPixmap>
#include <QRectF>
#include <QSet>
#include <QWidget>

#include <functional>

class DataAnalysisModel;
class QIODevice;
class MeasurementDetailModel;
class PatchGridScene;
class QAbstractItemModel;
class QLabel;
class QSortFilterProxyModel;
class WorkflowModel;

// The page of the data compare tool and of the QA report tools: two data
// sets compared patch by patch in the detail table and the patch grid, the
// statistics of the current quality standard with their pass/fail marks,
// the colour-difference formula and the display QA thresholds.
class DataAnalysisView : public QWidget
{
    Q_OBJECT
public:
    explicit DataAnalysisView(DataAnalysisModel* model, QWidget* parent = nullptr);
    ~DataAnalysisView() override;

    DataAnalysisModel* model() const { return _model; }
    void setCriteriaWidget(QWidget* widget);
    void setReportMode(int mode);
    // The application's workflow state, whose current step gates the statistics.
    void setWorkflowModel(const WorkflowModel* workflowModel) { _workflowModel = workflowModel; }

    // Loads a file into data set A (1) or B (2).
    void loadDataSet(QString path, int set);
    bool checkDataSetFiles();
    static bool haveSameTargets(const QList<Quvx::Patch>& a, const QList<Quvx::Patch>& b);
    // True when the list's first patch holds a measured spectrum or L*a*b*.
    static bool isMeasured(const QList<Quvx::Patch>& patches);

    bool canCompareDataSets(const QList<Quvx::Patch>& a, const QString& nameA, const QList<Quvx::Patch>& b,
                            const QString& nameB);
    void compareDataSets(QList<Quvx::Patch> a, QList<Quvx::Patch> b, int deviceKind);
    void showCalibrationWarning();
    const QString& illuminantName() const;
    int observerAngle() const;

    static int deviceColorKind(int colorSpace);
    static void formatValue(QString& out, double value);
    static void formatValueWithCount(int count, QString& out, double value);
    static double maxColumnValue(const QSortFilterProxyModel* model, int column, int& count);

    // Criteria sets.
    void createPrintCriteria(int standard);
    void createJapanColor54Criteria();
    void createJapanColorCriteria(int wedgeType);
    void createDisplayQualityCriteria();
    void selectCriteriaByWedgeType();
    void selectDisplayQualityCriteria();
    void selectDefaultCriteria();
    void applyJapanColorTolerances();

    // One statistic of the current standard over the model: stored as its
    // tolerance's measured value; the value text is returned.
    QString computeStatistic(int statistic, QAbstractItemModel* model);
    void showToleranceText(QLabel* label, int statistic);
    void showPassIcon(QLabel* label, int statistic);
    void clearAnnotations(QAbstractItemModel* model);
    // Marks the patches with the highest tenth of the colour differences, or
    // schedules the warning when ties make that impossible.
    void highlightHighestDeltaE(QAbstractItemModel* model);

    void fillDeltaETypeChoices(bool japanColor);
    void updateButtonStates();
    void showDataCompareSelector(bool show);
    // A finished HTML report as PDF bytes; empty when it cannot be printed.
    static QByteArray htmlAsPdf(const QString& html);
    void setPageTitle(const QString& title);

    // Starts a single-shot timer; replaced by tests to fire it at will.
    using SingleShot = std::function<void(int milliseconds, QObject* receiver, std::function<void()> call)>;
    void setSingleShot(SingleShot singleShot) { _singleShot = std::move(singleShot); }

    Ui::DataAnalysisForm ui;

signals:
    void sgUpdateStats(MeasurementDetailModel* model, eDeltaEType deltaEType);
    void sgSetCriteriaResult(bool pass);
    void sgClearCriteriaResult();
    void sgAnnotationsChanged();
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgAnimateUpdate(eWorkflowStep step);
    void sgUpdateMetaInfoA(QString info);
    void sgUpdateMetaInfoB(QString info);
    void sgRebuildAssetView(eWorkflowType type);
    // A QA report was written to the file the user chose.
    void sgQAReportSaved();

public slots:
    void onDataset_A_Dropped(QString fileName);
    void onDataset_B_Dropped(QString fileName);
    void onReferenceFileSelected(QString fileName);
    void on_btnSaveReport_clicked();
    void on_btnAddToTrending_clicked();
    void on_btnIDEAlliance_clicked();
    void onSaveAsDataAnalysisButtonPressed();
    void onSaveAsQAReportButtonPressed();
    void onDisplayQAMeasurements(DisplayQAReferenceInfo displayQAInfo);
    void onQAReferenceFileSelected(TestChartInfo chart);
    void onClearDisplayQAMeasurements();
    void on__AnalyzeButton_clicked(bool checked = false);
    void onPerformDataAnalysis();
    void onClearResults();
    void setWorkflowType(eWorkflowType type);
    void showAnalyzeButton(bool show);
    void onIlluminantChanged(eCIEIlluminant illuminant);
    void onObserverChanged(int angle);
    void onAverageDeltaEThresholdChanged(float value);
    void onMaxDeltaEThresholdChanged(float value);
    void onPatchMouseHover(const QAbstractItemModel* model, int row);
    void onPatchMouseExit();
    void onLoadGridControl() {}
    void onPrintDataAnalysisButtonPressed() {}

    void onUpdateStats();
    void onShowDeltaEWarning();
    void onDeltaESelectionChanged(int index);
    void onSetDeltaEType(eDeltaEType deType, bool performAnalysis);
    void onSetDeltaEType(eDeltaEType deType);
    void showDeltaEType();

protected:
    void showEvent(QShowEvent* event) override;
    // Whether the statistics are computed now: only on the comparison and QA report steps.
    bool onStatisticsStep() const;
    bool statisticsShown() const;
    void storeDisplayQAThresholds();
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TestDataAnalysisView;

    void fitGraphicsView();
    enum class PatchText { Left, Right, Location };
    // The hover texts: the two sets' Lab values, the ΔE and a location row.
    static const QString& patchTextTemplate(PatchText text);
    // The location rows' note on a reference outside the display's gamut.
    static QString outsideGamutRow();
    void fitPatchDataLabels();
    static constexpr int PatchDataMinimumHeight = 48;
    // The display QA thresholds in their boxes and as the average and
    // maximum tolerances of the criteria set, when it holds them.
    void showDisplayQAThresholds(StandardCriteria* criteria);
    bool japanColorMode(bool includeStrips) const;
    DataAnalysisStatistics::Setting statisticsSetting() const;
    void scheduleDeltaEWarning();

    eDeltaEType _deltaEType = DeltaE2000;
    DataAnalysisModel* _model;
    const WorkflowModel* _workflowModel = nullptr;
    bool _dataSetAReady = false;
    bool _dataSetBReady = false;
    bool _bothMeasurementsOnly = false;
    PatchGridScene* _patchGridScene = nullptr;
    QRectF _sceneRect;
    int _gridColumns = 4;
    QWidget* _criteriaWidget = nullptr;
    bool _dataCompareSelectorShown = true;
    int _reportMode = 0;
    int _gridLayoutMode = 0;
    bool _resultsValid = false;
    // Display QA: rows whose reference colour lies outside the gamut of the
    // display's active profile; they are marked, the verdict is unchanged.
    QSet<int> _outsideGamutRows;
    // The row of the detail table whose patch the texts under the grid show; -1 when none.
    int _shownPatchRow = -1;

    StandardCriteria _ideAllianceCriteria;
    StandardCriteria _isoCriteria;
    StandardCriteria _displayQualityCriteria;
    StandardCriteria _japanColor54Criteria;
    QMap<int, StandardCriteria*> _japanColorCriteria;
    QMap<StandardCriteria*, QMap<int, int>*> _criteriaLines;
    StandardCriteria* _currentCriteria = nullptr;
    bool _wedgeCriteriaSelected = false;

    ThresholdProxyModel _thresholdProxyModel;
    QString _notAvailableText;
    // Why the printer check's data sets are not compared; empty otherwise.
    QString _cannotCompareText;
    double _meanDeltaE = 0.0;
    double _averageDeltaEThreshold = 15.0;
    double _maxDeltaEThreshold = 50.0;
    // The user changed a threshold on this page.
    bool _thresholdsChanged = false;
    QPixmap _passedIcon;
    QPixmap _failedIcon;
    QPixmap _noResultIcon;
    bool _targetsComparable = false;
    QString _referenceFileName;
    bool _allPassed = true;
    bool _deltaEWarningPending = false;
    bool _deltaEWarningScheduled = false;

    SingleShot _singleShot;
};
