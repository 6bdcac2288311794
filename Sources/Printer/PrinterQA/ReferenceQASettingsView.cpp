/*
 * Shows the printer check's reference page: it lets the user pick, drop or import a reference
 * measurement file and draws its patches, marking those the control wedge also has. The combo box,
 * an import and a name change from the model all end in onMeasurementDropped, which runs
 * loadReference under a wait cursor and turns a returned warning into a message and a reset. The
 * model holds the charts; the page keeps the bare file name in m_referenceFile, which decides the
 * combo item. m_filling marks combo changes made by code, so that they load nothing. Update
 * signals from the model are heard only between a show and a hide event.
 */
#include "ReferenceQASettingsView.h"

#include "AssetsModel.h"
#include "ColorChart.h"
#include "ColorChartView.h"
#include "ColorSample.h"
#include "Cxf3MeasurementFile.h"
#include "EditionFacts.h"
#include "Exception.h"
#include "IlluminationConditionWidget.h"
#include "Logger.h"
#include "MeasurementConditionWidget.h"
#include "OverrideCursor.h"
#include "PatchMatching.h"
#include "PrinterQAInfo.h"
#include "PrintingNames.h"
#include "ReferenceQASettingsModel.h"
#include "ReflectionContainerWidget.h"
#include "TestChartInfo.h"
#include "WedgeSwatches.h"
#include "WholeFile.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace ReferenceQASettingsViewParts {

constexpr int cmykColorSpace = 1;
const char* const selectItem = "Select...";

// Names of printing processes and paper types, made on first use and kept.
PrinterTypes& sharedPrinterTypes()
{
    // Never deleted, so its destructor does not run at exit and late callers still find it.
    static PrinterTypes* types = new PrinterTypes;
    return *types;
}

QString referenceFolder()
{
    // Callers append a bare file name to this, so the folder has to end with a separator.
    return WorkspaceUtilities::referenceMeasurementsFolder(cmykColorSpace);
}

}

// The reset signal is connected here for the life of the page, unlike sgUpdateView, so a reset
// reaches a hidden page too.
ReferenceQASettingsView::ReferenceQASettingsView(ReferenceQASettingsModel* model, AssetsModel* assets,
                                                 QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_assets(assets)
{
    // The generated setup connects slots by name, in the form on_object_signal. Renaming a form
    // object or one of the on_ slots breaks that link without a compile error.
    setupUi(this);
    // If this changes the index, the combo box slot gets an empty name, which it ignores.
    _referenceMeasurementComboBox->setCurrentIndex(-1);
    m_scene = new ColorChart(this);
    // A fixed rectangle keeps the scene from growing with its items, so fitScene can scale the
    // same square each time.
    m_scene->setSceneRect(0, 0, WedgeSwatches::SceneSize, WedgeSwatches::SceneSize);
    m_scene->setBackgroundBrush(QColor(0, 0, 0, 0));
    m_view = new ColorChartView(this);
    m_view->setInteractive(true);
    m_view->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_view->setFrameStyle(0);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setBackgroundBrush(QBrush(Qt::black, Qt::SolidPattern));
    m_view->setScene(m_scene);
    _reflectionContainerWidget->setWidget(m_view);
    connect(m_model, &ReferenceQASettingsModel::sgResetReferenceChart, this,
            &ReferenceQASettingsView::onResetReferenceChart);
}

ReferenceQASettingsView::~ReferenceQASettingsView() = default;

// The grouping follows the control-wedge type numbers: 12 gives the control strip text, 15 the
// proof text. Everything not listed, including -1 for a missing QA record, falls to the ISO text.
QString ReferenceQASettingsView::testMethodText(int controlWedgeType)
{
    switch (controlWedgeType) {
    case 0:
        return QStringLiteral("IDEAlliance");
    case 11:
    case 12:
    case 13:
        return QStringLiteral("Japan Color Control Strip");
    case 14:
    case 15:
        return QStringLiteral("Japan Color Proof Equip/Operation Coated");
    default:
        return QStringLiteral("ISO 12647-7");
    }
}

// Rebuilds the list and reselects m_referenceFile without loading it. The placeholder takes index
// 0, so with files a.mxf and b.mxf and the name b.mxf the index becomes 2. A name that is empty or
// not in the list leaves the placeholder selected. With no files the box stays empty and the user
// is warned, at once or from the event loop.
void ReferenceQASettingsView::fillReferenceComboBox(bool warnLater)
{
    m_filling = true;
    const QStringList files = AssetsModel::referenceMeasurementFiles();
    _referenceMeasurementComboBox->clear();
    if (files.isEmpty()) {
        // A modal box must not run its event loop inside a show event: the
        // window would be answered half shown.
        if (warnLater)
            QTimer::singleShot(0, this, [this] {
                // The page may have been hidden before the timer fires. Passing this as the
                // timer's context drops the call if the page is destroyed first.
                if (isVisible())
                    warnNoReferences();
            });
        else
            warnNoReferences();
    } else {
        _referenceMeasurementComboBox->addItem(tr(ReferenceQASettingsViewParts::selectItem));
        _referenceMeasurementComboBox->addItems(files);
        const int index = _referenceMeasurementComboBox->findText(m_referenceFile, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            _referenceMeasurementComboBox->setCurrentIndex(index);
    }
    m_filling = false;
}

void ReferenceQASettingsView::warnNoReferences()
{
    WorkFlow::showWarningMessage(tr("No Reference measurements available"));
}

void ReferenceQASettingsView::on__referenceMeasurementComboBox_currentIndexChanged(const QString& fileName)
{
    // Clearing and filling the box change its index as well. Without the m_filling test, a refill
    // would load a file again, and the placeholder would be taken for a file name.
    if (m_filling || fileName == tr(ReferenceQASettingsViewParts::selectItem) || fileName.isEmpty())
        return;
    onMeasurementDropped(ReferenceQASettingsViewParts::referenceFolder() + fileName);
}

void ReferenceQASettingsView::onMeasurementDropped(QString fullfilePath)
{
    // Filled inside the block and shown after it, so the wait cursor has ended before the message
    // box opens. An exception is logged and ends the command there, with neither a message nor a
    // reset.
    QString warning;
    {
        OverrideCursor wait(Qt::WaitCursor);
        try {
            warning = loadReference(fullfilePath);
        } catch (const Exception&) {
            Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CMD caught exception; command canceled."));
            return;
        } catch (...) {
            Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CMD caught unexpected exception; command canceled."));
            return;
        }
    }
    if (!warning.isEmpty())
        showWarningAndReset(warning);
}

// Returns an empty string on success, otherwise the warning to show. The page's labels and name
// are touched only after the model has accepted the file, but the model's reference chart may
// already have been replaced when a later step refuses it.
QString ReferenceQASettingsView::loadReference(QString path)
{
    // A path without its leading slash is made absolute: Users/x/a.mxf becomes /Users/x/a.mxf. An
    // empty path becomes the root folder, which cannot be opened as a file and so ends in the
    // first warning.
    if (path.isEmpty() || !path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    // Opened only to test that it can be read. Because this comes before the suffix test, a
    // missing notes.txt is reported as unable to open, and a readable one as an invalid
    // measurement file.
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly | QIODevice::Text))
        return tr("Unable to open %1 file").arg(path);
    probe.close();
    if (!path.endsWith(QLatin1String(".mxf"), Qt::CaseInsensitive))
        return tr("Invalid measurement file");

    QString folder = WorkspaceUtilities::referenceMeasurementsFolder(WorkflowModel::getColorSpace());
    if (WorkspaceUtilities::copyFileToAssets(folder, path))
        emit sgRebuildAssetView(static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()));

    int version = 0;
    // The document is destroyed when this method returns, on each path, so the model must take
    // what it needs during the call and not keep the pointer.
    std::unique_ptr<Cxf3MeasurementFile> document(Cxf3MeasurementFile::open(path, version));
    if (!document || !m_model->loadReferenceMeasurement(document.get()))
        return tr("Invalid measurement file");
    if (WorkFlow* workflow = WorkFlow::currentInstance())
        workflow->removeIlluminationModes(1);
    // Has to follow the load above, because it looks up the wedge patches in the reference chart
    // just read. One wedge patch without a counterpart is enough to refuse the file.
    if (!m_model->applyReferenceFile(path))
        return tr("The selected reference file does not include all colors found in the selected control wedge.");

    TestChartInfo& reference = m_model->referenceChart();
    lblPrinterInformation->setText(reference.printerName);
    lblPrinterType->setText(printingProcessText());
    lblPaperInformation->setText(reference.paper);
    lblPaperType->setText(paperTypeText());
    relayoutReferenceRows();

    // Set before the call below, which looks up the combo item by this name.
    m_referenceFile = QFileInfo(path).fileName();
    selectReferenceItem();

    // Announced last, when the model, labels and combo box already agree, so that receivers see
    // the finished state.
    emit sgReferenceFileSelected(m_referenceFile);
    emit sgWorkflowStepSetGreen(eWorkflowStep::PrinterQAReference, true);
    emit sgAnimateUpdate(eWorkflowStep::PrinterQAReference);
    drawMeasurementFilePatches();
    return QString();
}

// A type without an entry gives an empty text, since value() falls back to a default string.
QString ReferenceQASettingsView::printingProcessText() const
{
    return ReferenceQASettingsViewParts::sharedPrinterTypes().printingProcessNames().value(
        m_model->referenceChart().printerType);
}

QString ReferenceQASettingsView::paperTypeText() const
{
    return ReferenceQASettingsViewParts::sharedPrinterTypes().paperTypeNames().value(
        m_model->referenceChart().paperType);
}

// Draws the reference patches of the QA record, not those of the reference chart. The scene is
// cleared first, so without a record or patches the page is left blank.
void ReferenceQASettingsView::drawMeasurementFilePatches()
{
    const Quvx::PatchList_t wedge = m_model->wedgeChart().patchesRef();
    m_scene->clear();
    if (TestChartInfo* shared = m_model->testChartInfo())
        _referenceQATitleLabel->setText(shared->title());
    PrinterQAInfo* qa = m_model->printerQAInfo();
    if (!qa || qa->referencePatches.isEmpty())
        return;
    // The callback runs on the samples as they are drawn and captures the local wedge list by
    // reference. The patch found is only an output the search requires; just the yes or no answer
    // is used.
    WedgeSwatches::draw(m_scene, qa->referencePatches,
                        QStringLiteral("ReferenceQASettingsView::drawMeasurementFilePatches()"),
                        [&wedge](ColorSample& sample, const Quvx::Patch& patch) {
                            Quvx::Patch found;
                            sample.setMatchDisplay(true);
                            sample.setMatched(findPatchWithSameTarget(wedge, &patch, &found));
                        });
    fitScene();
    _reflectionContainerWidget->updateReflection();
}

void ReferenceQASettingsView::showWarningAndReset(const QString& text)
{
    WorkFlow::showWarningMessage(text);
    onResetReferenceChart();
}

void ReferenceQASettingsView::onUpdateView()
{
    TestChartInfo& reference = m_model->referenceChart();
    const Quvx::PatchList_t& patches = reference.patchesRef();
    // The modes offered are those of the first patch, which stands for the whole chart. The empty
    // test is needed because first() may not be called on an empty list.
    illumWidget->setIlluminationModes(patches.isEmpty() ? Quvx::IlluminationModeList()
                                                        : patches.first().mConditionList());
    illumWidget->setMeasurementConditionSelection(
        static_cast<eIlluminationMode>(reference.selectedMeasurementCondition()));
    if (WorkFlow* workflow = WorkFlow::currentInstance()) {
        illumWidget->setWarning(workflow->mismatchWarning(), workflow->dataSetLabelA() + QLatin1Char(':'),
                                workflow->conditionNameA(), workflow->dataSetLabelB() + QLatin1Char(':'),
                                workflow->conditionNameB());
    }
    calWidget->setMismatchCheck(!patches.isEmpty());
    calWidget->setTestChartInfo(reference);
    lblAnalysisCriteria->setText(testMethodText(m_model->controlWedgeType()));
    drawMeasurementFilePatches();
}

// Runs after onUpdateView on the same model signal, as it is connected second, and drops the file
// name. Code that triggers a model update and wants to keep the name must save it first.
void ReferenceQASettingsView::onInitializeReferenceFile()
{
    m_referenceFile.clear();
    fillReferenceComboBox();
    drawMeasurementFilePatches();
}

void ReferenceQASettingsView::onReferenceChartNameChanged(QString fileName)
{
    // A full path is cut to its last part, /a/ref.mxf to ref.mxf, to match the combo items. An
    // empty name stays empty and is handled below.
    m_referenceFile = QFileInfo(fileName).fileName();
    fillReferenceComboBox();
    // The model holds no reference any more: nothing of the one before is shown.
    if (m_referenceFile.isEmpty()) {
        drawMeasurementFilePatches();
        clearReferenceInformation();
        return;
    }
    // The refill above selects the item with loading switched off, so the slot is called directly
    // to load the file.
    on__referenceMeasurementComboBox_currentIndexChanged(m_referenceFile);
}

void ReferenceQASettingsView::onResetReferenceChart()
{
    m_referenceFile.clear();
    drawMeasurementFilePatches();
    emit sgWorkflowStepSetGreen(eWorkflowStep::PrinterQAReference, false);
    // Goes back to the placeholder, whose text the combo box slot ignores, so the reset starts no
    // load.
    _referenceMeasurementComboBox->setCurrentIndex(0);
    clearReferenceInformation();
}

void ReferenceQASettingsView::clearReferenceInformation()
{
    // Uses the form's translation context, not this class's, so the text is looked up with the
    // form's own strings.
    const QString none = QCoreApplication::translate("ReferenceQASettingsForm", "N/A");
    for (QLabel* label : {lblPrinterInformation, lblPrinterType, lblPaperInformation, lblPaperType})
        label->setText(none);
    relayoutReferenceRows();
}

void ReferenceQASettingsView::onImportButtonPressed(eWorkflowStep step)
{
    if (step != eWorkflowStep::PrinterQAReference)
        return;
    const QString chosen = QFileDialog::getOpenFileName(
        QApplication::activeWindow(), tr("Load reference measurement file"),
        WorkspaceUtilities::measurementsFolder(ReferenceQASettingsViewParts::cmykColorSpace),
        tr("Measurement files (*%1)").arg(QStringLiteral(".mxf")));
    if (chosen.isEmpty() || !QFileInfo::exists(chosen))
        return;
    const QString fileName = QFileInfo(chosen).fileName();
    const QString destination = ReferenceQASettingsViewParts::referenceFolder() + fileName;
    // True at once when the destination is free, which skips the question. Otherwise only a Yes
    // sets it, and No is the default button.
    bool replace = !QFileInfo::exists(destination);
    if (!replace) {
        OverrideCursor arrow(Qt::ArrowCursor);
        QMessageBox question(QMessageBox::Question, EditionFacts::instance()->applicationName(),
                             tr("<%1> already exists.\nOverwite?").arg(fileName), QMessageBox::Yes | QMessageBox::No,
                             QApplication::activeWindow());
        question.setDefaultButton(QMessageBox::No);
        replace = question.exec() == QMessageBox::Yes;
    }
    // The old reference is replaced only by a whole copy of the new one.
    if (!replace || !WholeFile::copy(chosen, destination, WholeFile::MaxDocumentBytes)) {
        showWarningAndReset(tr("Unable to copy file from %1 to %2").arg(chosen, destination));
        return;
    }
    emit sgRebuildAssetView(eWorkflowType::PrinterQA);
    // The list must be refilled before loading: selectReferenceItem can only select a name the box
    // already holds.
    fillReferenceComboBox();
    onMeasurementDropped(destination);
}

void ReferenceQASettingsView::on_illumWidget_sgActiveIllumination(eIlluminationMode iMode)
{
    // The model's update clears the page's reference name, but the reference
    // stays loaded under the new condition: it keeps its name and combo item.
    const QString reference = m_referenceFile;
    WorkFlow* workflow = WorkFlow::currentInstance();
    // The mismatch dialog is switched off just around the model's call and on again after it, so
    // these two calls must stay paired.
    if (workflow)
        workflow->setMismatchDialogEnabled(0, false);
    m_model->setSelectedMeasurementCondition(iMode);
    if (workflow)
        workflow->setMismatchDialogEnabled(0, true);
    if (!reference.isEmpty()) {
        m_referenceFile = reference;
        // The update has refilled the box under an empty name and left it on the placeholder, so
        // the item has to be selected again.
        selectReferenceItem();
    }
}

// Selects the item without loading it. A name not in the list leaves the selection as it was.
void ReferenceQASettingsView::selectReferenceItem()
{
    const int index = _referenceMeasurementComboBox->findText(m_referenceFile, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_filling = true;
    if (index >= 0)
        _referenceMeasurementComboBox->setCurrentIndex(index);
    m_filling = false;
}

void ReferenceQASettingsView::on__referenceDataButton_clicked(bool checked)
{
    _qaReferenceWidget->setVisible(checked);
}

void ReferenceQASettingsView::on__analysisCriteriaBtn_clicked(bool checked)
{
    _analysisCriteriaWidget->setVisible(checked);
}

void ReferenceQASettingsView::on_btnMeasurementConditions_clicked(bool checked)
{
    mConWidget->setVisible(checked);
}

void ReferenceQASettingsView::connectModelSignals()
{
    // Show events can come more than once. A second connection would make each slot run twice for
    // one signal.
    if (m_modelConnected)
        return;
    connect(m_model, &ReferenceQASettingsModel::sgUpdateView, this, &ReferenceQASettingsView::onUpdateView);
    connect(m_model, &ReferenceQASettingsModel::sgUpdateView, this,
            &ReferenceQASettingsView::onInitializeReferenceFile);
    m_modelConnected = true;
}

void ReferenceQASettingsView::disconnectModelSignals()
{
    if (!m_modelConnected || !m_model)
        return;
    disconnect(m_model, &ReferenceQASettingsModel::sgUpdateView, this, &ReferenceQASettingsView::onUpdateView);
    disconnect(m_model, &ReferenceQASettingsModel::sgUpdateView, this,
               &ReferenceQASettingsView::onInitializeReferenceFile);
    m_modelConnected = false;
}

void ReferenceQASettingsView::showEvent(QShowEvent* event)
{
    // Updates sent while the page was hidden were missed, so it is refreshed from the model here.
    // onInitializeReferenceFile is not called, which lets the chosen file name survive hiding and
    // showing.
    QWidget::showEvent(event);
    connectModelSignals();
    fillReferenceComboBox(true);
    onUpdateView();
}

void ReferenceQASettingsView::hideEvent(QHideEvent* event)
{
    disconnectModelSignals();
    QWidget::hideEvent(event);
}

void ReferenceQASettingsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitScene();
}

// A long printer or paper name wraps to more lines than the name before. The
// rows are laid out at once, and then the column, so the section grows with
// them: a section laid out on its own keeps its old height and squeezes a
// wrapped name to one line until the column's posted request comes, and that
// request can wait behind others while the page is in use.
void ReferenceQASettingsView::relayoutReferenceRows()
{
    verticalLayout_5->activate();
    verticalLayout_7->activate();
}

void ReferenceQASettingsView::fitScene()
{
    // fitInView computes the scale once from the view's present size, so it is repeated after each
    // resize and after drawing.
    m_view->fitInView(QRectF(0, 0, WedgeSwatches::SceneSize, WedgeSwatches::SceneSize), Qt::KeepAspectRatio);
}
