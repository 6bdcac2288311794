/*
 * Compares two sets of measured colour patches and shows the outcome as a detail table, a patch
 * grid and a panel of statistics with verdicts. Data sets pass canCompareDataSets and go on to
 * compareDataSets, which loads the table, converts both columns to L*a*b* for one illuminant and
 * observer and fills in the differences; onUpdateStats then turns the table into panel lines by
 * the current criteria set. The flags _dataSetAReady and _dataSetBReady open this path, and
 * _resultsValid tells that the report matches the data. A changed illuminant or observer clears
 * the results, while a changed threshold repeats just the statistics. showEvent decides by the
 * report mode what still has to run when the page appears.
 */
#include "DataAnalysisView.h"

#include "ArdleStyleSliderWidget.h"
#include "ColorValue.h"
#include "CriteriaWidgets.h"
#include "EditionFacts.h"
#include "GamutChecker.h"
#include "DataAnalysisModel.h"
#include "DataAnalysisStatistics.h"
#include "DeltaEDataMappers.h"
#include "DetailTableRoles.h"
#include "JapanColorWedges.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "MeasurementDetailControl.h"
#include "MeasurementDetailModel.h"
#include "OptionNames.h"
#include "OverrideCursor.h"
#include "PalimorSettings.h"
#include "PatchGridScene.h"
#include "QADataReportWriter.h"
#include "QuvShrinkWidget.h"
#include "QualityStandards.h"
#include "ReferenceQASettingsModel.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"

#include <QScrollBar>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace DataAnalysisViewDetail {

// The name lives in a function-local static because illuminantName() hands out a reference, which
// must outlive the call.
const QString& illuminantD50()
{
    static const QString name = QStringLiteral("D50");
    return name;
}

const QString& illuminantD65()
{
    static const QString name = QStringLiteral("D65");
    return name;
}

// The widgets of one line of the results panel; null where the line has none.
struct LineWidgets
{
    // The key shared with the criteria layouts and with the computed results; the order of the
    // table itself carries no meaning.
    int line;
    // Pointers to members let one constant table serve every view: they are applied to the view's
    // own ui object when used. A line with a null row has no frame to hide, so a line that is not
    // shown is simply skipped there.
    QWidget* Ui::DataAnalysisForm::*row;
    QLabel* Ui::DataAnalysisForm::*name;
    QLabel* Ui::DataAnalysisForm::*value;
    QLabel* Ui::DataAnalysisForm::*tolerance;
    QLabel* Ui::DataAnalysisForm::*test;
};

using F = Ui::DataAnalysisForm;
// A new line needs an entry here and its number in the criteria layout. onClearResults writes to
// value without a check, and onUpdateStats to name and value, so these two must be set in each
// entry.
const LineWidgets Lines[] = {
    {1, &F::_deltaETotalLineWidget, &F::_meanDELabelLine1, &F::_deltaEValLbl, &F::_deltaETolLbl, &F::_deltaETotalTestLbl},
    {2, &F::_avgDeltaEPaperFrame, &F::_meanDELabelLine2, &F::_avgDeltaEPaperValLbl, &F::_avgDeltaEPaperTolLbl,
     &F::_deltaEPaperTotalTestLbl},
    {3, &F::_avgDeltaEPrimariesFrame, &F::_meanDELabelLine3, &F::_avgDeltaEPrimariesValLbl,
     &F::_avgDeltaEPrimariesTolLbl, &F::_avgDeltaEPrimariesTestLbl},
    {4, &F::_avgDeltaEOuterGamutFrame, &F::_meanDELabelLine4, &F::_avgDeltaEOuterGamutValLbl,
     &F::_avgDeltaEOuterGamutTolLbl, &F::_avgDeltaEOuterGamutTestLbl},
    {5, &F::_avgDeltaE9010Widget, &F::_deltaEBest90Label, &F::_avgDeltaEBest90ValLbl, &F::_avgDeltaEBest90TolLbl,
     &F::_avgDeltaEBest90TestLbl},
    {6, nullptr, &F::_deltaEWorst10Label, &F::_avgDeltaEWorst10ValLbl, &F::_avgDeltaEWorst10TolLbl,
     &F::_avgDeltaEWorst10TestLbl},
    {7, &F::_avgDeltaEControlStripWidget, &F::_avgDeltaEControlStripLabel, &F::_avgDeltaEControlStripValLbl,
     &F::_avgDeltaEControlStripTolLbl, &F::_avgDeltaEControlStripLbl},
    {8, &F::_stdDevGroupWidget, &F::_sdevLabelLine1, &F::_sigmaTotalValLabel, nullptr, nullptr},
    {9, &F::_stdDev9010Widget, &F::_sigmaBest90Label, &F::_sigmaBest90ValLabel, nullptr, nullptr},
    {10, nullptr, &F::_sigmaWorst10Label, &F::_sigmaWorst10ValLabel, nullptr, nullptr},
    {11, &F::_deMaxWidgetLine1, &F::_maxDELabelLine1, &F::_avgDeltaEMaxValLbl, &F::_avgDeltaEMaxTolLbl,
     &F::_avgDeltaEMaxTestLbl},
    {12, &F::_deMaxWidgetLine2, &F::_maxBest90Label, &F::_maxBest90ValLbl, &F::_maxBest90TolLbl, &F::_maxBestTestLbl},
    {13, &F::_deMaxWidgetLine3, &F::_deMaxLabelLine3, &F::_deMaxLine3ValLbl, &F::_deMaxLine3TolLbl,
     &F::_deMaxLine3TestLbl},
    {14, &F::_deMaxWidgetLine4, &F::_deMaxLabelLine4, &F::_deMaxLine4ValLbl, &F::_deMaxLine4TolLbl,
     &F::_deMaxLine4TestLbl},
    {15, &F::_deltaHExtraStatWidget, &F::_dhLabelLine1, &F::_avgDeltaHValLbl, &F::_avgDeltaHTolLbl,
     &F::_avgDeltaHTestLbl},
    {17, nullptr, &F::_dhAverageLabel, &F::_averageDeltaHValLbl, &F::_averageDeltaHTolLbl, &F::_averageDeltaHTestLbl},
};

// The first measured value of the patch that holds a spectrum or L*a*b*.
bool hasPrintMeasurement(const Quvx::Patch& patch)
{
    // The index runs until measuredColorByIndex reports no further entry; an entry that is null or
    // lacks a fitting colour space is passed over, not taken as the end.
    Quvx::MeasuredColorValue* measured = nullptr;
    for (unsigned long i = 0; patch.measuredColorByIndex(i, measured); ++i) {
        Quvx::ColorValue* value = nullptr;
        if (measured && measured->color().findColorValue(Quvx::ColorValue::printMeasurementColorSpaces(), value))
            return true;
    }
    return false;
}

// The colour space of the patch's first target colour, -1 without one.
int firstTargetSpace(const QList<Quvx::Patch>& patches)
{
    Quvx::ColorValue* target = nullptr;
    if (patches.isEmpty() || !patches.first().targetColor(target) || !target)
        return -1;
    return target->colorSpace();
}

// Finds the patch's L*a*b* value under one measurement condition. The out pointer is cleared
// first, so after a false result it is null unless toLab itself set it; callers use it only after
// true.
bool labOf(const Quvx::Patch& patch, int condition, Quvx::LabColorValue*& lab)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    lab = nullptr;
    if (!patch.measuredColor(static_cast<eIlluminationMode>(condition), measured) || !measured
        || !measured->color().colorValue(kQuvColorSpace_Lab, value) || !value)
        return false;
    return value->toLab(lab) && lab;
}

// Positions of the reference colours that the display profile cannot show.
QSet<int> outsideProfileGamut(const QList<Quvx::Patch>& references, int condition, const QString& profilePath)
{
    // An empty result has two meanings: no colour lies outside, or no profile could be used.
    // References without L*a*b* are skipped as well, so a missing position is no proof that the
    // display can show the colour. The positions serve as row numbers of the detail table.
    QSet<int> outside;
    GamutChecker gamut;
    if (profilePath.isEmpty() || !gamut.setProfile(profilePath))
        return outside;
    for (int i = 0; i < references.size(); ++i) {
        Quvx::LabColorValue* lab = nullptr;
        if (labOf(references.at(i), condition, lab) && gamut.isOutOfGamut(lab->L(), lab->a(), lab->b()))
            outside.insert(i);
    }
    return outside;
}

// Expects a number written with a point, as QString::arg gives for a plain %1. With a decimal
// comma in the system settings, 12.50 becomes 12,50. Every point in the text is replaced, so it
// must not hold other text with points.
QString localized(QString text)
{
    return text.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

// Blocks until the user closes the box, which is why compareDataSets drops its wait cursor before
// calling this.
void criticalBox(const QString& text)
{
    QMessageBox::critical(QApplication::activeWindow(), EditionFacts::instance()->applicationName(), text,
                          QMessageBox::Ok);
}

} // namespace DataAnalysisViewDetail

DataAnalysisView::DataAnalysisView(DataAnalysisModel* model, QWidget* parent)
    : QWidget(parent)
    , _model(model)
    , _notAvailableText(tr("N/A"))
    , _passedIcon(QStringLiteral(":/printerqa/Passed-Icon-Small-13x13.png"))
    , _failedIcon(QStringLiteral(":/printerqa/Failed-Icon-Small-13x13.png"))
    , _referenceFileName(QStringLiteral("N/A"))
    , _singleShot([](int milliseconds, QObject* receiver, std::function<void()> call) {
        // The delayed calls of this view go through this function. The receiver is passed as the
        // timer's context object, so a timer still running when the view is destroyed does not
        // call into it.
        QTimer::singleShot(milliseconds, receiver, std::move(call));
    })
{
    ui.setupUi(this);
    ui.lblDataAnalysisIcon->setPixmap(
        QPixmap(EditionFacts::instance()->workflowButtonResourcePrefix() + QStringLiteral("IconQAReport.png")));
    ui._measurementCompleteLbl->setText(QStringLiteral("N/A"));
    ui._referenceFileLbl->setText(QStringLiteral("N/A"));
    ui._dataCompareSelectorWidget->show();
    ui._refMeasurementWidget->hide();
    ui._dataViewStackedWidget->setCurrentIndex(1);

    _patchGridScene = new PatchGridScene(ui._graphicsView);
    ui._graphicsView->setScene(_patchGridScene);
    ui._graphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui._graphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid is fitted whenever the view's area changes size: on its first
    // showing, after the page's, and when rows beside it come and go.
    ui._graphicsView->viewport()->installEventFilter(this);

    // The scene reports the patch under the pointer, and the view answers with the texts below the
    // grid. In the other direction, sgAnnotationsChanged tells the scene that the marks in the
    // detail model are new.
    connect(_patchGridScene, &PatchGridScene::sgPatchMouseHover, this, &DataAnalysisView::onPatchMouseHover);
    connect(_patchGridScene, &PatchGridScene::sgPatchMouseExit, this, &DataAnalysisView::onPatchMouseExit);
    connect(this, &DataAnalysisView::sgAnnotationsChanged, _patchGridScene, &PatchGridScene::onModelAnnotationsChanged);
    // A threshold of 0 is not checked: the boxes say so as the lines do.
    for (ArdleStyleSliderWidget* box : {ui._aveargeDeltaEThresholdSlider, ui._maxDeltaEThresholdSlider}) {
        box->setTextValues({QStringLiteral("-")});
        box->setUseText(true);
    }
    connect(ui._aveargeDeltaEThresholdSlider, &ArdleStyleSliderWidget::dataChanged, this,
            &DataAnalysisView::onAverageDeltaEThresholdChanged);
    connect(ui._maxDeltaEThresholdSlider, &ArdleStyleSliderWidget::dataChanged, this,
            &DataAnalysisView::onMaxDeltaEThresholdChanged);
    connect(ui._cbxQADeltaE, QOverload<int>::of(&QComboBox::activated), this,
            &DataAnalysisView::onDeltaESelectionChanged);

    // The argument picks the set to fill: 0 is below 4 and fills _ideAllianceCriteria, 8 fills
    // _isoCriteria. All sets are built here because the select methods later just point
    // _currentCriteria at one of them, and onUpdateStats finds the line layout by that pointer.
    createPrintCriteria(0);
    createPrintCriteria(8);
    createJapanColor54Criteria();
    createJapanColorCriteria(QualityStandards::JapanColorProofWedgeA);
    createJapanColorCriteria(QualityStandards::JapanColorProofWedgeB);
    createDisplayQualityCriteria();
    updateButtonStates();

    // The type is settled before the choices are filled, since fillDeltaETypeChoices selects the
    // entry that matches _deltaEType and showDeltaEType describes it.
    _deltaEType = DeltaEPreference::preferred(QStringLiteral("2000"), _deltaEType);
    fillDeltaETypeChoices(false);
    showDeltaEType();
}

DataAnalysisView::~DataAnalysisView()
{
    // The map owns its values but not its keys. Some keys are members of the view, the others
    // belong to _japanColorCriteria, whose sets are deleted next.
    for (QMap<int, int>* lines : qAsConst(_criteriaLines))
        delete lines;
    qDeleteAll(_japanColorCriteria);
}

// ---------------------------------------------------------------------------
// Construction helpers and small operations

void DataAnalysisView::setCriteriaWidget(QWidget* widget)
{
    // Puts the criteria widget into its container and wires it by its kind: a selector sends
    // choices to the view, a pass/fail widget receives verdicts from it. Each call adds its
    // connections anew, so a widget is to be given once. setWorkflowType does nothing until this
    // has been called.
    _criteriaWidget = widget;
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(widget);
    // QWidget::setLayout does not replace a layout that is already there, so the old one has to go
    // first. Deleting null on the first call does nothing.
    delete ui._criteriaWidgetContainer->layout();
    ui._criteriaWidgetContainer->setLayout(layout);
    widget->show();

    if (auto* selector = qobject_cast<CriteriaSelectorWidget*>(widget)) {
        connect(selector, &CriteriaSelectorWidget::sgSetDeltaEType, this,
                QOverload<eDeltaEType, bool>::of(&DataAnalysisView::onSetDeltaEType));
        // The model takes the new value before the results are cleared, as the next comparison
        // reads illuminant and observer from the model and not from the signal.
        connect(selector, &CriteriaSelectorWidget::sgSetIlluminant, this, [this](eCIEIlluminant illuminant) {
            _model->setIlluminant(illuminant);
            onIlluminantChanged(illuminant);
        });
        connect(selector, &CriteriaSelectorWidget::sgSetObserverAngle, this, [this](int angle) {
            _model->setObserverAngle(angle);
            onObserverChanged(angle);
        });
    } else if (auto* passFail = qobject_cast<CriteriaPassFailWidget*>(widget)) {
        connect(this, &DataAnalysisView::sgSetCriteriaResult, passFail, &CriteriaPassFailWidget::onSetCriteriaResult);
        connect(this, &DataAnalysisView::sgClearCriteriaResult, passFail,
                &CriteriaPassFailWidget::onClearCriteriaResult);
    }
}

// In mode 0 showEvent runs the whole comparison itself when results are missing; in mode 1 it only
// updates the statistics of a table filled before. Other values are stored without touching the
// widgets. The warning text set here lasts until showCalibrationWarning writes one for the
// workflow.
void DataAnalysisView::setReportMode(int mode)
{
    _reportMode = mode;
    if (mode == 1) {
        ui.deltaESelectorWidget->show();
    } else if (mode == 0) {
        ui.deltaESelectorWidget->hide();
        ui._KOVAwarningLabel->setText(tr("You are comparing data with different device calibration standards. Some "
                                         "of the differences you will see in the report are related to this fact."));
    }
}

// Each illuminant other than D65 is reported as D50.
const QString& DataAnalysisView::illuminantName() const
{
    return _model->getIlluminant() == CieIlluminantD65 ? DataAnalysisViewDetail::illuminantD65()
                                                       : DataAnalysisViewDetail::illuminantD50();
}

int DataAnalysisView::observerAngle() const
{
    return _model->getObserverAngle();
}

// Groups colour spaces so that sets with different but related spaces can still be compared. For
// example 9 and 14 both give 1 and match, while 5 gives 2 and does not match them. A set without a
// target colour comes in as -1 and gives 0, like any number not listed.
int DataAnalysisView::deviceColorKind(int colorSpace)
{
    if (colorSpace == 5)
        return 2;
    if (colorSpace == 9 || (colorSpace >= 13 && colorSpace <= 16))
        return 1;
    return 0;
}

void DataAnalysisView::formatValue(QString& out, double value)
{
    out = DataAnalysisStatistics::formatValue(value);
}

void DataAnalysisView::formatValueWithCount(int count, QString& out, double value)
{
    out = DataAnalysisStatistics::formatValueWithCount(count, value);
}

double DataAnalysisView::maxColumnValue(const QSortFilterProxyModel* model, int column, int& count)
{
    return DataAnalysisStatistics::maxColumnValue(model, column, count);
}

void DataAnalysisView::showAnalyzeButton(bool show)
{
    ui._AnalyzeButton->setVisible(show);
}

// The selector and the reference measurement widget take turns: one is hidden whenever the other
// is shown.
void DataAnalysisView::showDataCompareSelector(bool show)
{
    ui._dataCompareSelectorWidget->setVisible(show);
    ui._refMeasurementWidget->setVisible(!show);
    _dataCompareSelectorShown = show;
}

void DataAnalysisView::setPageTitle(const QString& title)
{
    ui._pageTitleLbl->setText(title);
}

// The argument is not used: the type comes from WorkflowModel, which therefore has to hold the new
// workflow before this call. The criteria widget must be in place too, because without it neither
// the help topics nor the stored thresholds are set.
void DataAnalysisView::setWorkflowType(eWorkflowType)
{
    if (!_criteriaWidget)
        return;
    QString criteriaTopic = QStringLiteral("undefinedCriteriaHelp");
    QString referenceTopic = QStringLiteral("undefinedRefHelp");
    QString measurementTopic = QStringLiteral("undefinedMeasHelp");
    const int type = WorkflowModel::getWorkflowType();
    if (type == int(eWorkflowType::DisplayQA) || type == int(eWorkflowType::ProjectorQA)) {
        criteriaTopic = QStringLiteral("dispqaresultfordisplayqa");
        referenceTopic = QStringLiteral("dispreferencedataanalysis");
        measurementTopic = QStringLiteral("dispmeasurementdataanalysis");
        // A projector run uses the same two topics as a display run with their places exchanged.
        if (type == int(eWorkflowType::ProjectorQA))
            std::swap(referenceTopic, measurementTopic);
        PalimorSettings* settings = PalimorSettings::instance();
        // Without stored settings the limits are 15.0 for the average and 50.0 for the maximum.
        // They are read again each time a display or projector workflow is set.
        _averageDeltaEThreshold = settings->value(QStringLiteral("DisplayQAAverageDeltaEThreshold"), 15.0).toDouble();
        _maxDeltaEThreshold = settings->value(QStringLiteral("DisplayQAMaxDeltaEThreshold"), 50.0).toDouble();
        // The verdict of the page's first showing judges by what its boxes show.
        showDisplayQAThresholds(&_displayQualityCriteria);
        // Each kind of quality check resets the other kind's settings in the model, so that a
        // later step does not pick up what the previous workflow left there. Workflows of other
        // types keep both and show the undefined topics.
        _model->resetPrinterQAInfo();
    } else if (type == int(eWorkflowType::PrinterQA)) {
        criteriaTopic = QStringLiteral("qaresultforprinter");
        referenceTopic = QStringLiteral("measurementdataanalysis");
        measurementTopic = QStringLiteral("referencedataanalysis");
        _model->resetDisplayQAReferenceInfo();
    }
    _criteriaWidget->setWhatsThis(criteriaTopic);
    ui.refLbl->setWhatsThis(referenceTopic);
    ui._referenceFileLbl->setWhatsThis(referenceTopic);
    ui.measLbl->setWhatsThis(measurementTopic);
    ui._measurementCompleteLbl->setWhatsThis(measurementTopic);
}

void DataAnalysisView::hideEvent(QHideEvent* event)
{
    storeDisplayQAThresholds();
    QWidget::hideEvent(event);
}

// Only a page whose thresholds the user changed writes them back: another
// page's copy, read earlier or left at its defaults, is not written over them.
void DataAnalysisView::storeDisplayQAThresholds()
{
    if (!_thresholdsChanged)
        return;
    PalimorSettings* settings = PalimorSettings::instance();
    settings->setValue(QStringLiteral("DisplayQAAverageDeltaEThreshold"), _averageDeltaEThreshold);
    settings->setValue(QStringLiteral("DisplayQAMaxDeltaEThreshold"), _maxDeltaEThreshold);
}

void DataAnalysisView::resizeEvent(QResizeEvent* event)
{
    // The labels come before the grid: their fixed height depends on the new width and decides how
    // much room the graphics view has left.
    QWidget::resizeEvent(event);
    fitPatchDataLabels();
    fitGraphicsView();
}

bool DataAnalysisView::eventFilter(QObject* watched, QEvent* event)
{
    // Only watches: the viewport's event goes on to the base class and is not swallowed, so the
    // graphics view still handles its own resize.
    if (event->type() == QEvent::Resize && watched == ui._graphicsView->viewport())
        fitGraphicsView();
    return QWidget::eventFilter(watched, event);
}

void DataAnalysisView::fitGraphicsView()
{
    // _sceneRect is written by drawPatches through the pointer that compareDataSets passes, so
    // this follows the last drawn grid and has to be called again after each drawing.
    ui._graphicsView->fitInView(_sceneRect, Qt::KeepAspectRatio);
}

bool DataAnalysisView::japanColorMode(bool includeStrips) const
{
    // With true the test takes in the strips as well, with false it is the narrower one that
    // statisticsSetting passes on as the proof mode. Without an application model the answer is
    // no.
    const ReferenceQASettingsModel* reference = ReferenceQASettingsModel::applicationModel();
    return reference && reference->isJapanColorWedge(includeStrips);
}

// ---------------------------------------------------------------------------
// Comparison

bool DataAnalysisView::canCompareDataSets(const QList<Quvx::Patch>& a, const QString& nameA,
                                          const QList<Quvx::Patch>& b, const QString& nameB)
{
    // Empty sets are refused without a message; a difference in size or in kind of colour space is
    // explained to the user. A true result also leaves _targetsComparable set, on which saving the
    // report depends.
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString message = tr("Can't compare data sets:\n%1.\n\n%2:\t%3\n%4:\t%5\n");
    // Held by a pointer so that it can be released before a message box opens; on the other paths
    // it goes when the method returns.
    auto wait = std::make_unique<OverrideCursor>(Qt::WaitCursor);
    if (a.size() != b.size()) {
        wait.reset();
        WorkFlow::showCriticalMessage(
            message.arg(tr("Sizes must be equal"), nameA, QString::number(a.size()), nameB, QString::number(b.size())));
        return false;
    }
    // The first patch speaks for its whole set; targets of later patches are not looked at.
    const int spaceA = DataAnalysisViewDetail::firstTargetSpace(a);
    const int spaceB = DataAnalysisViewDetail::firstTargetSpace(b);
    if (spaceA >= 0 && spaceB >= 0) {
        _targetsComparable = true;
        if (deviceColorKind(spaceA) != deviceColorKind(spaceB)) {
            wait.reset();
            WorkFlow::showCriticalMessage(message.arg(tr("Colorspaces must be equal"), nameA, QString::number(spaceA),
                                                      nameB, QString::number(spaceB)));
            return false;
        }
    } else {
        // With targets in neither set nothing contradicts, and the flag is true. With targets in
        // just one, say 5 against -1, it is false: the comparison still runs, but
        // updateButtonStates keeps the save button off.
        _targetsComparable = spaceA < 0 && spaceB < 0;
    }
    showCalibrationWarning();
    return true;
}

void DataAnalysisView::onPerformDataAnalysis()
{
    // Runs the check and then the comparison. A refused pair loses both ready flags, so the
    // statistics and the buttons treat it as no data at all, and the flags have to be set again
    // before another attempt.
    if (!_dataSetAReady || !_dataSetBReady)
        return;
    if (canCompareDataSets(_model->getDataSetA(), tr("Data set A"), _model->getDataSetB(), tr("Data set B"))) {
        // The kind of set A stands for both: when both sets have targets, canCompareDataSets has
        // just made sure that their kinds agree.
        const int kind = deviceColorKind(DataAnalysisViewDetail::firstTargetSpace(_model->getDataSetA()));
        _dataSetAReady = true;
        _dataSetBReady = true;
        compareDataSets(_model->getDataSetA(), _model->getDataSetB(), kind);
    } else {
        _dataSetAReady = false;
        _dataSetBReady = false;
    }
}

void DataAnalysisView::on__AnalyzeButton_clicked(bool)
{
    if (!_dataSetAReady || !_dataSetBReady)
        return;
    // The handler returns first and the comparison starts from the event loop 50 ms later, so the
    // line below still sees the state before it. compareDataSets sets the buttons anew at its end.
    _singleShot(50, this, [this] { onPerformDataAnalysis(); });
    ui.btnSaveReport->setEnabled(_targetsComparable);
}

// Only the first patch is checked. A set whose first patch has neither a spectrum nor L*a*b*
// counts as not measured, whatever follows.
bool DataAnalysisView::isMeasured(const QList<Quvx::Patch>& patches)
{
    return !patches.isEmpty() && DataAnalysisViewDetail::hasPrintMeasurement(patches.first());
}

// Fills the table, the statistics and the grid from the two sets, which arrive as the method's own
// copies. The order matters: patches are converted first, then hue differences and colour
// differences are computed, then the statistics read them, and the grid is drawn last from the
// finished table. Each early return leaves before the results are marked valid.
void DataAnalysisView::compareDataSets(QList<Quvx::Patch> a, QList<Quvx::Patch> b, int deviceKind)
{
    using namespace DataAnalysisViewDetail;
    // Cleared ahead of every return, so that an abandoned comparison does not leave marks that
    // belong to earlier rows.
    _outsideGamutRows.clear();
    if (!_dataSetAReady || !_dataSetBReady || a.isEmpty() || a.size() != b.size())
        return;
    auto wait = std::make_unique<OverrideCursor>(Qt::WaitCursor);
    if (!isMeasured(a) || !isMeasured(b)) {
        wait.reset();
        criticalBox(tr("Internal error: measurement data is empty."));
        return;
    }
    ui._measurementCompleteLbl->setText(tr("Completed"));
    if (!ui._measurementDetailControl->setDataSets({&a, &b})) {
        wait.reset();
        criticalBox(tr("The measurement sets must be the same size."));
        return;
    }
    // Read after setDataSets has accepted the sets. Other methods can run before that and
    // therefore test the pointer for null.
    MeasurementDetailModel* detail = ui._measurementDetailControl->detailModel;
    // The profile test concerns screens, so other workflows leave the set of rows empty. It looks
    // at list b under the measurement condition of column 1, where that list stands in the table.
    const int type = WorkflowModel::getWorkflowType();
    if (type == int(eWorkflowType::DisplayQA) || type == int(eWorkflowType::ProjectorQA))
        _outsideGamutRows = outsideProfileGamut(b, _model->columnCondition(1),
                                                _model->getDisplayQAReferenceInfo().activeProfilePath);
    // Has to follow the gamut test: a single marked row makes the longest text one table row
    // taller, and the labels reserve that height.
    fitPatchDataLabels();
    // Drops the results of the previous patches from the mapper of the current formula. The cast
    // gives null for a mapper of another class, which is then left alone.
    if (auto* mapper = qobject_cast<AbstractDeltaEDataMapper*>(detail->getDeltaE(_deltaEType)))
        mapper->clearResults();

    LabDataMapper& converterA = _model->columnConverter(0);
    LabDataMapper& converterB = _model->columnConverter(1);
    const auto illuminant = static_cast<QuvIlluminantType>(illuminantTypeFromCieIlluminant().value(_model->getIlluminant(), 0));
    // An angle of 2 degrees becomes 0, any other angle becomes 1, so 10 degrees gives 1.
    const auto observer = static_cast<QuvObserverType>(_model->getObserverAngle() == 2 ? 0 : 1);
    // Both columns get the same illuminant and observer; otherwise the differences would include
    // the change of viewing condition and not just the change of colour.
    for (LabDataMapper* converter : {&converterA, &converterB}) {
        converter->setIlluminant(illuminant);
        converter->setObserver(observer);
    }
    // Every patch is taken from the table, converted and written back with setData. Column 0 holds
    // set A and column 1 set B, each with its own converter because the measurement condition may
    // differ between the columns.
    for (int row = 0; row < detail->rowCount(); ++row) {
        for (int column = 0; column < 2; ++column) {
            const QModelIndex index = detail->index(row, column);
            auto patch = index.data(DetailTable::PatchRole).value<Quvx::Patch>();
            LabDataMapper& converter = column == 0 ? converterA : converterB;
            // A spectrum gives its L*a*b* under the chosen illuminant and observer,
            // also where loading stored one for D50 and 2 degrees.
            converter.reconvert(patch);
            converter.prepare(patch);
            detail->setData(index, QVariant::fromValue(patch), Qt::DisplayRole);
        }
    }

    // The hue differences are in place before the statistics read them.
    ui._measurementDetailControl->showDeltaH(true, _model);
    // Stays false while the differences are being replaced. Only the branch for the plain formulas
    // sets it here, and only if the statistics really ran.
    _resultsValid = false;
    const bool japanColor = japanColorMode(true);
    // Off the Japan Color wedges their formulas give way to the plain ones
    // before the choices select the formula in use.
    if (!japanColor && _deltaEType == DeltaEJapanColor76)
        _deltaEType = DeltaE1976;
    else if (!japanColor && _deltaEType == DeltaEJapanColor2000)
        _deltaEType = DeltaE2000;
    fillDeltaETypeChoices(japanColor);
    if (japanColor) {
        // Each comparison of a Japan Color wedge starts from DeltaEJapanColor76, whatever was
        // chosen before. The box emits activated for the user's choices but not for
        // setCurrentIndex, so the slot is called by hand; it also sets the tolerances and updates
        // the statistics.
        const int index = ui._cbxQADeltaE->findData(int(DeltaEJapanColor76));
        ui._cbxQADeltaE->setCurrentIndex(index);
        onDeltaESelectionChanged(index);
    } else {
        // The difference column must be filled before onUpdateStats, which reads its numbers from
        // there.
        ui._measurementDetailControl->showDeltaE(_deltaEType, true, _model);
        onUpdateStats();
        // Off the report step the statistics wait for the page to be shown.
        _resultsValid = statisticsShown();
    }

    showDeltaEType();
    ui._measurementDetailControl->setDeviceColorKind(deviceKind);
    if (!_bothMeasurementsOnly)
        detail->setDeviceColorVisible(true);
    ui._measurementDetailControl->header()->resizeSection(0, 50);
    ui._measurementDetailControl->header()->resizeSection(1, 50);

    if (japanColorMode(false))
        _gridLayoutMode = 0;
    // The pointers refer to elements of the local list a and hold until this method returns; the
    // list must not be changed between here and the drawing.
    QList<Quvx::Patch*> gridPatches;
    for (Quvx::Patch& patch : a)
        gridPatches << &patch;
    _patchGridScene->drawPatches(&gridPatches, detail, _model, 2, _gridLayoutMode, _gridColumns, &_sceneRect);
    fitGraphicsView();
    updateButtonStates();
    showCalibrationWarning();
}

void DataAnalysisView::showCalibrationWarning()
{
    // Shows the warning only when both calibrations are known and differ: 1 against 2 shows it, 1
    // against 1 hides it, and -1 on either side hides it. Only printer checks and plain data
    // analysis have a text for it; in other workflows the widget stays hidden.
    const int measurement = _model->getMeasurementCalibration();
    const int target = _model->getTargetCalibration();
    if (measurement == -1 || target == -1) {
        ui.calibrationWarningWidget->hide();
        return;
    }
    QString text;
    const int type = WorkflowModel::getWorkflowType();
    if (type == int(eWorkflowType::PrinterQA)) {
        text = tr("The control wedge and the reference measurement use different calibration standards. ");
    } else if (type == int(eWorkflowType::DataAnalysis)) {
        text = tr("The measurement sets use different calibration standards. ");
    } else {
        ui.calibrationWarningWidget->hide();
        return;
    }
    text += tr("Reported differences will be slightly higher because of this. For best results, all measurements "
               "must use the same standard.");
    ui._KOVAwarningLabel->setText(text);
    ui.calibrationWarningWidget->setVisible(measurement != target);
}

void DataAnalysisView::onReferenceFileSelected(QString fileName)
{
    // In a display check a new reference makes the old comparison void. This comes before the name
    // is stored, because selectDefaultCriteria sets the name back to the N/A text. With an empty
    // file name that text then remains, while other workflows keep the earlier name.
    if (WorkflowModel::getWorkflowType() == int(eWorkflowType::DisplayQA)) {
        onClearResults();
        selectDefaultCriteria();
    }
    if (!fileName.isEmpty())
        _referenceFileName = fileName;
    updateButtonStates();
}

// The L*a*b* values of spectra depend on illuminant and observer, so the shown differences no
// longer hold. They are cleared and not computed again; the data sets stay ready, and
// updateButtonStates offers the analysis once more.
void DataAnalysisView::onIlluminantChanged(eCIEIlluminant)
{
    onClearResults();
}

void DataAnalysisView::onObserverChanged(int)
{
    onClearResults();
}

// A changed threshold is stored at once: the trends page, shown while this
// one slides out, draws its band from the stored value.
void DataAnalysisView::onAverageDeltaEThresholdChanged(float value)
{
    _averageDeltaEThreshold = value;
    // Set before the call below, which writes nothing as long as the flag is false.
    _thresholdsChanged = true;
    storeDisplayQAThresholds();
    // The key 1 is the average in the criteria set and 9, in the next method, the maximum;
    // showDisplayQAThresholds uses the same keys. The colour differences do not change, so
    // repeating the statistics is enough to renew the verdicts.
    if (_currentCriteria)
        _currentCriteria->setTolerance(1, value);
    onUpdateStats();
}

void DataAnalysisView::onMaxDeltaEThresholdChanged(float value)
{
    _maxDeltaEThreshold = value;
    _thresholdsChanged = true;
    storeDisplayQAThresholds();
    if (_currentCriteria)
        _currentCriteria->setTolerance(9, value);
    onUpdateStats();
}

// Empties the report but leaves the ready flags and the selected criteria alone, so the same data
// sets can be analysed again at once.
void DataAnalysisView::onClearResults()
{
    // Mode 0 shows no tolerances and verdicts for these lines, so their labels are hidden along
    // with the old results.
    const bool show = _reportMode != 0;
    for (QLabel* label : {ui._avgDeltaEBest90TolLbl, ui._avgDeltaEBest90TestLbl, ui._avgDeltaEWorst10TolLbl,
                          ui._avgDeltaEWorst10TestLbl, ui._avgDeltaEOuterGamutTolLbl_4, ui._avgDeltaEOuterGamutTestLbl_4,
                          ui._avgDeltaEOuterGamutTolLbl_5, ui._avgDeltaEOuterGamutTestLbl_5,
                          ui._avgDeltaEOuterGamutTolLbl_6, ui._avgDeltaEOuterGamutTestLbl_6})
        label->setVisible(show);
    ui._deMaxWidgetLine3->hide();
    for (QLabel* label : {ui._referenceFileLbl, ui._measurementCompleteLbl})
        label->setText(_notAvailableText);
    // Every line's value and verdict go, so that no line of an empty report
    // shows an earlier comparison's result.
    for (const DataAnalysisViewDetail::LineWidgets& line : DataAnalysisViewDetail::Lines) {
        (ui.*line.value)->setText(_notAvailableText);
        if (line.test)
            (ui.*line.test)->setPixmap(_noResultIcon);
    }
    _patchGridScene->clearPatches();
    // The patch last under the pointer went with the grid.
    onPatchMouseExit();
    // Without results the column shows from its top, the data sets first.
    ui._leftColumnScroller->verticalScrollBar()->setValue(0);
    emit sgClearCriteriaResult();
    // Has to come before updateButtonStates, which turns the analysis button on and the report
    // buttons off by this flag.
    _resultsValid = false;
    updateButtonStates();
    if (ui._measurementDetailControl->model())
        ui._measurementDetailControl->setModel(nullptr);
}

QString DataAnalysisView::outsideGamutRow()
{
    // One cell across both columns of the right-hand text table. The sentence itself comes from
    // QADataReportWriter, so a change there also shows up here.
    return QStringLiteral("<tr><td colspan=\"2\">%1</td></tr>").arg(QADataReportWriter::outsideGamutText());
}

const QString& DataAnalysisView::patchTextTemplate(PatchText text)
{
    // The templates are built once, at the first call, with the translations in force at that
    // time. The marks in the left and right texts are filled in by plain text replacement, not by
    // arg(), so each mark must occur once and match the callers' spelling exactly. The location
    // row is the exception and is filled with arg().
    static const QString style = QStringLiteral(
        "<head><style type=\"text/css\">TABLE {width:100%}TD    {width:5.5cm;}</style></head>");
    static const QString left = style + QStringLiteral("<table cellpadding=\"2\"><tr><td>") + tr("Data Set A ")
        + QStringLiteral("</td><td>L: <b>%L1</b></td><td>a: <b>%L2</b></td><td>b: <b>%L3</b></td></tr><tr><td>")
        + tr("Data Set B ")
        + QStringLiteral("</td><td>L: <b>%L4</b></td><td>a: <b>%L5</b></td><td>b: <b>%L6</b></td></tr></table>");
    static const QString right
        = style + QStringLiteral("<table cellpadding=\"2\"><tr><td>%1:</td><td><b>%L2</b></td></tr>%3</table>");
    static const QString location = QStringLiteral("<tr><td>%1:</td><td><b>%2  %3  %4</b></td></tr>");
    return text == PatchText::Left ? left : text == PatchText::Right ? right : location;
}

// The patch texts under the grid change with the patch under the pointer;
// their labels keep the height of the longest texts the results can show,
// so that the grid above them keeps its size.
void DataAnalysisView::fitPatchDataLabels()
{
    // A sign, three digits before the point and three after it: a wide sample for the numbers that
    // the labels have to hold.
    const QString number = QStringLiteral("-100.000");
    QString left = patchTextTemplate(PatchText::Left);
    for (const char* field : {"%L1", "%L2", "%L3", "%L4", "%L5", "%L6"})
        left.replace(QLatin1String(field), number);
    QString locationRow = patchTextTemplate(PatchText::Location)
                              .arg(tr("Location"), QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("100"));
    // The extra row is reserved only if the current comparison has marked rows, so a report
    // without any does not give up grid space for it.
    if (!_outsideGamutRows.isEmpty())
        locationRow += outsideGamutRow();
    const QString right = QString(patchTextTemplate(PatchText::Right))
                              .replace(QLatin1String("%1"), tr("DeltaE"))
                              .replace(QLatin1String("%L2"), number)
                              .replace(QLatin1String("%3"), locationRow);
    // Measures by putting the sample into the real label, so that its font, width and wrapping
    // count, and then restores the text that was shown. A wrapping label depends on its current
    // width, which is why resizing and showing the page call this method again.
    const auto heightFor = [](QLabel* label, const QString& text) {
        const QString shown = label->text();
        label->setText(text);
        const int height = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        label->setText(shown);
        return height;
    };
    // Both labels get the larger height. If the samples need 60 and 75 and the minimum is lower,
    // both become 75.
    const int height = std::max({PatchDataMinimumHeight, heightFor(ui._currentPatchDataLeft, left),
                                 heightFor(ui._currentPatchDataRight, right)});
    // The height is set only when it differs, as setting it asks for a new layout, and this method
    // itself runs from resizeEvent.
    for (QLabel* label : {ui._currentPatchDataLeft, ui._currentPatchDataRight})
        if (label->minimumHeight() != height || label->maximumHeight() != height)
            label->setFixedHeight(height);
}

void DataAnalysisView::onPatchMouseHover(const QAbstractItemModel* model, int row)
{
    using namespace DataAnalysisViewDetail;
    const QString& leftTemplate = patchTextTemplate(PatchText::Left);
    const QString& rightTemplate = patchTextTemplate(PatchText::Right);
    const QString& locationTemplate = patchTextTemplate(PatchText::Location);

    QString left = tr("No Lab data.");
    QString right;
    // Remembers the row only if it belongs to the current detail table. onDeltaESelectionChanged
    // uses it to write the text again with the new difference, which would be wrong for a row
    // number of another model.
    _shownPatchRow = model && model == ui._measurementDetailControl->detailModel ? row : -1;
    if (model) {
        const auto patchA = model->index(row, 0).data(DetailTable::PatchRole).value<Quvx::Patch>();
        const auto patchB = model->index(row, 1).data(DetailTable::PatchRole).value<Quvx::Patch>();
        Quvx::LabColorValue* labA = nullptr;
        Quvx::LabColorValue* labB = nullptr;
        // Both sides need an L*a*b* value, each under the condition of its own column. If one is
        // missing, the note set above stays and the right-hand text is empty.
        if (labOf(patchA, _model->columnCondition(0), labA) && labOf(patchB, _model->columnCondition(1), labB)) {
            // The negative width aligns to the left in nine characters: 12.3 with two decimals
            // becomes 12.30 and four spaces, after which the decimal point is changed to the
            // system's.
            const auto number = [](double value, int decimals) {
                return localized(QStringLiteral("%1").arg(value, -9, 'f', decimals, QLatin1Char(' ')));
            };
            left = QString(leftTemplate)
                       .replace(QLatin1String("%L1"), number(labA->L(), 2))
                       .replace(QLatin1String("%L2"), number(labA->a(), 2))
                       .replace(QLatin1String("%L3"), number(labA->b(), 2))
                       .replace(QLatin1String("%L4"), number(labB->L(), 2))
                       .replace(QLatin1String("%L5"), number(labB->a(), 2))
                       .replace(QLatin1String("%L6"), number(labB->b(), 2));
            // Column 2 holds the colour difference in the formula in use, the same column from
            // which onUpdateStats takes the mean.
            const double deltaE = model->index(row, 2).data(Qt::DisplayRole).toDouble();
            const Quvx::PatchLocation& location = patchA.location;
            QString locationRow;
            // -1 stands for an unknown part of the location. One unknown part is enough to leave
            // the row out; otherwise the order is row, column, page.
            if (location.page != -1 && location.row != -1 && location.column != -1)
                locationRow = locationTemplate.arg(tr("Location"), QString::number(location.row),
                                                   QString::number(location.column), QString::number(location.page));
            // The stored positions count rows of the detail table, so they mean nothing for
            // another model.
            if (model == ui._measurementDetailControl->detailModel && _outsideGamutRows.contains(row))
                locationRow += outsideGamutRow();
            // The location row is inserted last, so the earlier replacements do not search through
            // its text.
            right = QString(rightTemplate)
                        .replace(QLatin1String("%1"), tr("DeltaE"))
                        .replace(QLatin1String("%L2"), number(deltaE, 3))
                        .replace(QLatin1String("%3"), locationRow);
        }
    }
    ui._currentPatchDataLeft->setText(left);
    ui._currentPatchDataRight->setText(right);
}

void DataAnalysisView::onPatchMouseExit()
{
    _shownPatchRow = -1;
    ui._currentPatchDataLeft->setText(QString());
    ui._currentPatchDataRight->setText(QString());
}

// ---------------------------------------------------------------------------
// Statistics

bool DataAnalysisView::onStatisticsStep() const
{
    // Without a workflow model the step counts as unknown and the statistics do not run.
    const eWorkflowStep step = _workflowModel ? _workflowModel->getWorkflowStep() : eWorkflowStep::Unknown;
    return step == eWorkflowStep::Comparison || step == eWorkflowStep::QAReport;
}

// The statistics update runs and has a comparison to compute.
bool DataAnalysisView::statisticsShown() const
{
    return onStatisticsStep() && _dataSetAReady && _dataSetBReady && ui._measurementDetailControl->detailModel;
}

// Computes the lines for the current criteria set and writes them to the panel, then renews the
// marks in the table and reports the verdict. It returns without a change off the statistics steps
// or without data, so callers need not check; whoever needs to know whether it could run asks
// statisticsShown().
void DataAnalysisView::onUpdateStats()
{
    using namespace DataAnalysisViewDetail;
    if (!onStatisticsStep())
        return;
    MeasurementDetailModel* detail = ui._measurementDetailControl->detailModel;
    if (!_dataSetAReady || !_dataSetBReady || !detail)
        return;
    const bool dataAnalysis = WorkflowModel::getWorkflowType() == int(eWorkflowType::DataAnalysis);
    {
        // Taken before the criteria are looked up, so the mean is renewed even when no layout is
        // found and the method stops below.
        MeanDataMapper mean(false, 1);
        int count = 0;
        _meanDeltaE = mean.calculate(detail, 2, &count);
    }
    auto wait = std::make_unique<OverrideCursor>(Qt::WaitCursor);
    // The layout maps a line number to the number of the statistic it shows, with 0 for none. It
    // is found by the address of the criteria set, so a set must be registered in _criteriaLines
    // before it can be selected.
    const QMap<int, int>* layout = _criteriaLines.value(_currentCriteria, nullptr);
    if (!layout) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Internal error: current quality standard not found."));
        return;
    }
    // Plain data analysis compares without a standard: tolerances and verdicts are hidden here and
    // below, and no verdict is sent at the end.
    ui._toleranceLabel->setVisible(!dataAnalysis);

    const DataAnalysisStatistics::StatisticsResult result
        = DataAnalysisStatistics::computeLines(statisticsSetting(), *layout, detail);

    // The panel is touched only if the result asks for a change; otherwise it keeps its present
    // state.
    if (result.maxDeltaHPanelChanged)
        ui._maxDeltaHLayout->setVisible(result.maxDeltaHPanelVisible);
    for (const LineWidgets& widgets : Lines) {
        const DataAnalysisStatistics::LineResult line = result.lines.value(widgets.line);
        if (widgets.row)
            (ui.*widgets.row)->setVisible(line.shown);
        // The labels of a hidden line keep their old text, which is written anew as soon as the
        // line is shown again.
        if (!line.shown)
            continue;
        if (widgets.line == 17)
            ui.labelForAvgDH->setText(result.averageDeltaHHeading);
        (ui.*widgets.name)->setText(line.name);
        (ui.*widgets.value)->setText(line.value);
        if (!widgets.tolerance)
            continue;
        QLabel* tolerance = ui.*widgets.tolerance;
        QLabel* test = ui.*widgets.test;
        const int statistic = layout->value(widgets.line, 0);
        tolerance->setVisible(!dataAnalysis);
        showToleranceText(tolerance, statistic);
        test->setVisible(!dataAnalysis);
        showPassIcon(test, statistic);
    }
    _allPassed = result.allPassed;

    // Old marks go first, since another formula or another threshold may point to other patches.
    // The signal follows when the marks are complete, so the grid does not see a state in between.
    clearAnnotations(detail);
    if (layout->value(5, 0) != 0)
        highlightHighestDeltaE(detail);
    emit sgAnnotationsChanged();
    if (!dataAnalysis)
        emit sgSetCriteriaResult(_allPassed);
}

// Collected anew for each calculation, so a change of criteria, wedge or formula takes effect with
// the next call and no copy has to be kept in step.
DataAnalysisStatistics::Setting DataAnalysisView::statisticsSetting() const
{
    DataAnalysisStatistics::Setting setting;
    setting.criteria = _currentCriteria;
    setting.japanColorMode = japanColorMode(true);
    setting.japanColorProofMode = japanColorMode(false);
    setting.deltaEType = _deltaEType;
    return setting;
}

QString DataAnalysisView::computeStatistic(int statistic, QAbstractItemModel* model)
{
    return DataAnalysisStatistics::computeStatistic(statisticsSetting(), statistic, model);
}

void DataAnalysisView::showToleranceText(QLabel* label, int statistic)
{
    label->setText(DataAnalysisStatistics::toleranceText(statisticsSetting(), statistic));
}

void DataAnalysisView::showPassIcon(QLabel* label, int statistic)
{
    const DataAnalysisStatistics::PassMark mark = DataAnalysisStatistics::passMark(_currentCriteria, statistic);
    if (mark == DataAnalysisStatistics::PassMark::Passed)
        label->setPixmap(_passedIcon);
    else if (mark == DataAnalysisStatistics::PassMark::Failed)
        label->setPixmap(_failedIcon);
    else
        label->setText(QStringLiteral("-"));
}

void DataAnalysisView::clearAnnotations(QAbstractItemModel* model)
{
    DataAnalysisStatistics::clearAnnotations(model);
}

void DataAnalysisView::highlightHighestDeltaE(QAbstractItemModel* model)
{
    // The marking is left to DataAnalysisStatistics, which works through the proxy model. Only a
    // result of equal values at the split leads to a message for the user.
    if (DataAnalysisStatistics::highlightHighestDeltaE(_thresholdProxyModel, model)
        == DataAnalysisStatistics::Highlight::TiesAtSplit)
        scheduleDeltaEWarning();
}

// One warning at a time: a comparison and its statistics both find the ties.
void DataAnalysisView::scheduleDeltaEWarning()
{
    // A hidden page does not open a message box; the flag makes showEvent schedule the warning
    // when the page appears.
    if (!isVisible()) {
        _deltaEWarningPending = true;
        return;
    }
    if (_deltaEWarningScheduled)
        return;
    _deltaEWarningScheduled = true;
    // The delay lets the running update finish first. Opened directly, the box would block inside
    // onUpdateStats, while its wait cursor is still set.
    _singleShot(500, this, [this] { onShowDeltaEWarning(); });
}

void DataAnalysisView::onShowDeltaEWarning()
{
    // Reset before the checks and the box, so that later ties can schedule a warning again
    // whichever way this method ends.
    _deltaEWarningScheduled = false;
    // Looked up again because the table may have changed since the timer was started. Up to 9 rows
    // there is no warning; from 10 rows on it is shown.
    const MeasurementDetailModel* detail = ui._measurementDetailControl->detailModel;
    if (!detail || detail->rowCount() <= 9)
        return;
    QWidget* parent = QApplication::activeWindow() ? QApplication::activeWindow() : this;
    QMessageBox::warning(parent, EditionFacts::instance()->applicationName(),
                         DataAnalysisStatistics::tiesWarningText(), QMessageBox::Ok);
}

void DataAnalysisView::fillDeltaETypeChoices(bool japanColor)
{
    ui._cbxQADeltaE->clear();
    // The type is stored as item data because the position does not identify it: DeltaE2000 is
    // second in the Japan Color list and first in the plain one. In the Japan Color list it stands
    // for DeltaEJapanColor2000, into which onDeltaESelectionChanged turns it.
    const QList<int> types = japanColor ? QList<int>{DeltaEJapanColor76, DeltaE2000} : QList<int>{DeltaE2000, DeltaE1976};
    for (int type : types)
        ui._cbxQADeltaE->addItem(deltaETypeNames.value(type), type);
    const int index = ui._cbxQADeltaE->findData(int(_deltaEType));
    // For a type that the list does not offer, the box falls back to its first entry. This does
    // not emit activated, so _deltaEType keeps its value.
    if (index < 0) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Current DeltaE type not found; could not set combobox."));
        ui._cbxQADeltaE->setCurrentIndex(0);
    } else {
        ui._cbxQADeltaE->setCurrentIndex(index);
    }
}

void DataAnalysisView::onDeltaESelectionChanged(int index)
{
    _deltaEType = static_cast<eDeltaEType>(ui._cbxQADeltaE->itemData(index).toInt());
    // The type is translated before the tolerances are applied, because they depend on the exact
    // formula. Both steps precede the statistics below, which judge by these tolerances.
    if (japanColorMode(true)) {
        if (_deltaEType == DeltaE2000)
            _deltaEType = DeltaEJapanColor2000;
        applyJapanColorTolerances();
    }
    if (MeasurementDetailModel* detail = ui._measurementDetailControl->detailModel) {
        // The new formula's mapper may hold results from an earlier use, so it is emptied before
        // the column is switched to it.
        if (auto* mapper = qobject_cast<AbstractDeltaEDataMapper*>(detail->getDeltaE(_deltaEType)))
            mapper->clearResults();
        ui._measurementDetailControl->showDeltaE(_deltaEType, true, _model);
        onUpdateStats();
        // The patch shown under the grid gives its difference in the new formula.
        if (_shownPatchRow >= 0 && _shownPatchRow < detail->rowCount())
            onPatchMouseHover(detail, _shownPatchRow);
    }
}

// Takes a formula from outside the combo box. The old results go because they were computed with
// another formula; in mode 0 the caller can have the comparison repeated at once, otherwise it
// waits for the button or for the next showing.
void DataAnalysisView::onSetDeltaEType(eDeltaEType deType, bool performAnalysis)
{
    _deltaEType = deType;
    showDeltaEType();
    onClearResults();
    updateButtonStates();
    if (performAnalysis && _reportMode == 0 && !_resultsValid)
        onPerformDataAnalysis();
}

void DataAnalysisView::onSetDeltaEType(eDeltaEType deType)
{
    onSetDeltaEType(deType, false);
}

void DataAnalysisView::showDeltaEType()
{
    // The short name of the formula, for the accessible description of the choice.
    static const QMap<int, QString> names{{DeltaE1976, QString::fromUtf8("\u2206E 1976")},
                                          {DeltaECMC11, QString::fromUtf8("\u2206E CMC")},
                                          {DeltaE1994, QString::fromUtf8("\u2206E 1994")},
                                          {DeltaE2000, QString::fromUtf8("\u2206E 2000")}};
    // A type that is not in the map, such as DeltaEJapanColor76, gives an empty description.
    ui._cbxQADeltaE->setAccessibleDescription(names.value(_deltaEType));
}

void DataAnalysisView::updateButtonStates()
{
    // Analysis is offered while ready data sets wait for it, the other actions once there are
    // results, so the two never go together. Trending needs results only; saving also needs
    // targets that can be compared. Call this after any change to the four flags.
    ui._AnalyzeButton->setEnabled(_dataSetAReady && _dataSetBReady && !_resultsValid);
    ui.btnSaveReport->setEnabled(_resultsValid && _targetsComparable);
    ui.btnAddToTrending->setEnabled(_resultsValid);
    ui.btnIDEAlliance->setEnabled(_resultsValid && _targetsComparable);
    ui.btnIDEAlliance->hide();
}

void DataAnalysisView::showEvent(QShowEvent* event)
{
    // Brings the page up to date each time it appears. Missing results are made good in the way
    // the report mode asks for; if the results are still valid, the grid is only fitted and, for
    // screens, the thresholds and verdicts are renewed.
    QWidget::showEvent(event);
    fitPatchDataLabels();
    ui._pageTitleLbl->setText(_model->getReferenceName());
    ui.measuredPatchesHdrLbl->setText(japanColorMode(true) ? tr("Measured (Colors)") : tr("Measured (Patches)"));
    // The first that applies wins: a finished measurement, then the reason why the sets cannot be
    // compared, then the N/A text.
    ui._measurementCompleteLbl->setText(_dataSetBReady                 ? tr("Completed")
                                        : !_cannotCompareText.isEmpty() ? _cannotCompareText
                                                                        : _notAvailableText);
    ui._referenceFileLbl->setText(_referenceFileName);
    const int type = WorkflowModel::getWorkflowType();
    const bool displayQA = type == int(eWorkflowType::DisplayQA) || type == int(eWorkflowType::ProjectorQA);
    ui._deltaESettingsWidget->setVisible(displayQA);
    ui.btnAddToTrending->setVisible(displayQA);

    if (_reportMode == 1 && !_resultsValid) {
        onUpdateStats();
        // Without data sets (a run cancelled), or with data sets that cannot
        // be compared, there are no results to save or trend.
        _resultsValid = _cannotCompareText.isEmpty() && statisticsShown();
        updateButtonStates();
    } else if (_reportMode == 0 && !_resultsValid) {
        onPerformDataAnalysis();
        // Asked again after the call, because onPerformDataAnalysis takes both flags back when it
        // refuses the sets. Such a pair must not end up marked as having valid results.
        if (_dataSetAReady && _dataSetBReady) {
            onUpdateStats();
            _resultsValid = true;
            updateButtonStates();
        }
    } else {
        fitGraphicsView();
        if (displayQA) {
            showDisplayQAThresholds(_currentCriteria);
            onUpdateStats();
        }
    }
    showCalibrationWarning();
    updateButtonStates();
    // The flag is cleared first; the page is visible by now, so the call schedules the warning and
    // does not merely set the flag again.
    if (_deltaEWarningPending) {
        _deltaEWarningPending = false;
        scheduleDeltaEWarning();
    }
}

void DataAnalysisView::showDisplayQAThresholds(StandardCriteria* criteria)
{
    // A stored fraction (2.5) is shown as it is, not rounded to the whole ΔE.
    ui._aveargeDeltaEThresholdSlider->setStoredData(_averageDeltaEThreshold);
    ui._maxDeltaEThresholdSlider->setStoredData(_maxDeltaEThreshold);
    // Null is allowed and updates just the boxes. setWorkflowType passes the display set before it
    // has to be the selected one, while showEvent passes the current set.
    if (!criteria)
        return;
    // A set without a tolerance for the key stays as it is; no entry is created for it.
    if (Tolerance* average = criteria->tolerances.value(1, nullptr))
        average->tolerance = _averageDeltaEThreshold;
    if (Tolerance* maximum = criteria->tolerances.value(9, nullptr))
        maximum->tolerance = _maxDeltaEThreshold;
}

// ---------------------------------------------------------------------------
// Criteria sets

void DataAnalysisView::createPrintCriteria(int standard)
{
    // Standards below 4 fill the first set, all others the second. A repeated call for the same
    // set replaces its content, while its address, which serves as the key, stays the same.
    StandardCriteria& criteria = standard < 4 ? _ideAllianceCriteria : _isoCriteria;
    auto* lines = new QMap<int, int>;
    QualityStandards::buildPrintCriteria(standard, criteria, *lines);
    // QMap::insert would overwrite the old pointer without deleting the map behind it, so the old
    // map is deleted first. On the first call this deletes null.
    delete _criteriaLines.value(&criteria, nullptr);
    _criteriaLines.insert(&criteria, lines);
}

void DataAnalysisView::createJapanColor54Criteria()
{
    auto* lines = new QMap<int, int>;
    QualityStandards::buildJapanColor54Criteria(_japanColor54Criteria, *lines);
    delete _criteriaLines.value(&_japanColor54Criteria, nullptr);
    _criteriaLines.insert(&_japanColor54Criteria, lines);
}

void DataAnalysisView::createDisplayQualityCriteria()
{
    auto* lines = new QMap<int, int>;
    QualityStandards::buildDisplayQualityCriteria(_displayQualityCriteria, *lines);
    delete _criteriaLines.value(&_displayQualityCriteria, nullptr);
    _criteriaLines.insert(&_displayQualityCriteria, lines);
}

void DataAnalysisView::createJapanColorCriteria(int wedgeType)
{
    // An existing set is kept and not rebuilt, because _currentCriteria may point to it. Each
    // wedge type gets one set on the heap, which the destructor deletes through
    // _japanColorCriteria.
    if (_japanColorCriteria.contains(wedgeType))
        return;
    QualityStandards::JapanColorWedgeSections sections;
    sections.paper = japanColorPaperPatches(wedgeType);
    sections.iso12642 = japanColorPatchHash(wedgeType);
    sections.outerGamut = japanColorOuterGamutPatches(wedgeType);
    sections.controlStrip = japanColorControlStripPatches(wedgeType);
    sections.primaries = japanColorPrimaryPatches(wedgeType);
    sections.grayBalance = japanColorSpecialPatches(wedgeType);
    auto* criteria = new StandardCriteria;
    auto* lines = new QMap<int, int>;
    QualityStandards::buildJapanColorCriteria(sections, *criteria, *lines);
    _japanColorCriteria.insert(wedgeType, criteria);
    _criteriaLines.insert(criteria, lines);
}

void DataAnalysisView::selectCriteriaByWedgeType()
{
    const ReferenceQASettingsModel* reference = ReferenceQASettingsModel::applicationModel();
    const int wedge = reference ? reference->controlWedgeType() : -1;
    // Without a reference model or a wedge the current criteria and the panels stay as they are.
    if (wedge == -1)
        return;
    // The ranges decide: wedge 3 selects the first set, 9 the second and 12 the third. A number
    // that no branch covers keeps the current set, as does a proof wedge for which no set was
    // created.
    if (wedge >= 0 && wedge <= 5)
        _currentCriteria = &_ideAllianceCriteria;
    else if (wedge >= 8 && wedge <= 10)
        _currentCriteria = &_isoCriteria;
    else if (wedge >= 11 && wedge <= 13)
        _currentCriteria = &_japanColor54Criteria;
    else if (wedge == QualityStandards::JapanColorProofWedgeA || wedge == QualityStandards::JapanColorProofWedgeB)
        _currentCriteria = _japanColorCriteria.value(wedge, _currentCriteria);
    _wedgeCriteriaSelected = true;
    ui._deltaEExtraStatWidget->show();
    ui._deltaHExtraStatWidget->show();
}

void DataAnalysisView::selectDisplayQualityCriteria()
{
    // The counterpart of selectCriteriaByWedgeType: it hides the two extra panels which that
    // method shows, and clears its flag.
    _currentCriteria = &_displayQualityCriteria;
    _wedgeCriteriaSelected = false;
    ui._deltaEExtraStatWidget->hide();
    ui._deltaHExtraStatWidget->hide();
}

void DataAnalysisView::selectDefaultCriteria()
{
    // A starting point without data, not a choice for a wedge: _wedgeCriteriaSelected is left
    // untouched. The ready flags fall here, so new data sets have to be announced before anything
    // can be compared.
    _currentCriteria = &_isoCriteria;
    _referenceFileName = _notAvailableText;
    ui._measurementCompleteLbl->setText(_notAvailableText);
    ui._deltaETolLbl->setText(_notAvailableText);
    ui._avgDeltaEMaxTolLbl->setText(_notAvailableText);
    _dataSetAReady = false;
    _dataSetBReady = false;
    // Without data sets there is nothing to compare, nor a report to save.
    _targetsComparable = false;
    updateButtonStates();
}

void DataAnalysisView::applyJapanColorTolerances()
{
    // Changes the tolerances inside the current set itself. It must therefore run after
    // _deltaEType is final and again whenever the formula changes; without a selected set there is
    // nothing to adjust.
    if (_currentCriteria)
        QualityStandards::applyJapanColorTolerances(*_currentCriteria, japanColorMode(false), _deltaEType);
}
