/*
 * Runs the linearization page: it writes the model's measurements to results files, reads such
 * files or CGATS text back, and signals the outcome to the surrounding workflow. Import dialog and
 * drop both end in onLinearizationMeasurementDropped, which picks a reader by file extension and
 * finishes a successful load in loaded(). Saving goes either through a file dialog or, with the
 * create button, straight into the results folder under the name in the input field. A loaded
 * results file is remembered in WorkflowSettings, from where the iterative linearization takes its
 * path. The title and the create button follow the model's chart through onUpdateView.
 */
#include "LinearizationView.h"

#include "Cxf3MeasurementFile.h"
#include "EditionFacts.h"
#include "Exception.h"
#include "FileUtilities.h"
#include "MeasurementModel.h"
#include "OverrideCursor.h"
#include "QuvShrinkWidget.h"
#include "ReflectionContainerWidget.h"
#include "TestChartInfo.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace LinearizationViewDetail {

const QString ResultsSuffix = QStringLiteral(".rxf");

eWorkflowType currentType()
{
    return static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
}

// The callers that save append the file name directly to this text, so it has to end with a
// separator.
QString resultsFolder()
{
    return WorkspaceUtilities::linearizationResultsFolder(WorkflowModel::getColorSpace());
}

}

LinearizationView::LinearizationView(MeasurementModel* model, QWidget*)
    : QWidget(nullptr)
    , m_model(model)
{
    // Creates the widgets that the connections below refer to, so it comes first. It names the
    // form only if unnamed, and the page's own name then replaces that default.
    setupUi(this);
    setObjectName(QStringLiteral("_linearizationView"));
    // Files dropped on the page reach it only when it takes drops.
    setAcceptDrops(true);
    connect(m_model, &MeasurementModel::sgUpdateView, this, &LinearizationView::onUpdateView);
    connect(_btnCreate, &QPushButton::clicked, this, &LinearizationView::onCreateButtonClicked);
    // Stays hidden until a results file has been created or loaded.
    _linearizationSuccessLabel->hide();
}

// The model is only borrowed: it is not deleted here and has to outlive the page's use of it.
LinearizationView::~LinearizationView() = default;

void LinearizationView::adjustReflectionWidth()
{
    // Takes the smaller of the area's width less 30 and the content's height. With an area of 500
    // and a content height of 400 the result is 400; with an area of 20 it is -10, which the next
    // line raises to 0 because a widget cannot have a negative width.
    const int width = qMin(_linearizationCurveWidget->width() - 30, _reflectionContainerWidget->contentSize().height());
    _reflectionContainerWidget->setFixedWidth(qMax(0, width));
    _reflectionContainerWidget->updateReflection();
}

void LinearizationView::onImportButtonPressed(eWorkflowStep workflowStep)
{
    // The signal can concern any workflow step, so a request for another one is ignored.
    if (workflowStep != eWorkflowStep::Linearization)
        return;
    const QString path = QFileDialog::getOpenFileName(this, tr("Select Linearization Result"),
                                                      LinearizationViewDetail::resultsFolder(),
                                                      tr("Linearization Result (*.rxf )"));
    if (!path.isEmpty())
        onLinearizationMeasurementDropped(path);
}

// Saves under a name chosen in a dialog. Unlike onCreateButtonClicked it neither turns the step
// green nor shows the success label.
void LinearizationView::onSaveButtonPressed(eWorkflowStep step)
{
    if (step != eWorkflowStep::Linearization)
        return;
    const QString title = _linearizationLabel->text();
    // The label holds the chart title set by onUpdateView and is empty without a chart; the
    // proposal is then "My linearization.rxf".
    const QString proposed =
        (title.isEmpty() ? tr("My linearization") : title) + LinearizationViewDetail::ResultsSuffix;
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save linearization results"), LinearizationViewDetail::resultsFolder() + proposed,
        tr("Linearization results files (*%1)").arg(LinearizationViewDetail::ResultsSuffix));
    if (path.isEmpty())
        return;
    bool saved = false;
    {
        // The inner scope ends the wait cursor before the message box below can open.
        OverrideCursor cursor(Qt::WaitCursor);
        saved = m_model->saveMeasurementFile(path);
        if (saved)
            emit sgEnableIterativeWorkflow(true);
    }
    if (saved)
        emit sgRebuildAssetView(LinearizationViewDetail::currentType());
    else
        QMessageBox::information(QApplication::activeWindow(), tr("Error"), tr("Unable to save linearization Results"),
                                 QMessageBox::Ok);
}

void LinearizationView::loaded(const QString& path)
{
    emit sgEnableIterativeWorkflow(true);
    // Only the last extension is removed, so "paper.v2.rxf" gives "paper.v2". The create button
    // will then save under this name.
    _linearizationNameLineEdit->setText(QFileInfo(path).completeBaseName());
    emit sgWorkflowStepSetGreen(eWorkflowStep::Measurement, true);
}

// Loads a file by its extension: ".txt" as CGATS, ".rxf" as CxF3 results. Any other extension, or
// results that fail to load, end in the critical message at the bottom; for an unknown extension
// its detail part is empty.
void LinearizationView::onLinearizationMeasurementDropped(QString fileName)
{
    const QString errorText = tr("Invalid measurement file: \n\n%1\n\n%2");
    QString errorDetail;
    QString path = fileName;
    // Makes the path absolute from the root: "data/a.rxf" becomes "/data/a.rxf".
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    {
        // Opened only to test that the file can be read; the destructor closes it at the end of
        // the scope, before a reader opens it again.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QMessageBox::warning(QApplication::activeWindow(), EditionFacts::instance()->applicationName(),
                                 tr("Unable to load linearization Results"), QMessageBox::Ok);
            return;
        }
    }
    if (path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)) {
        OverrideCursor cursor(Qt::WaitCursor);
        // The model reports its own errors; only a read file counts as loaded.
        if (m_model->importCGATSFile(path) == 0)
            loaded(path);
        // Leaves after a failure too, so the critical message below does not follow the model's
        // own report. This branch does not touch the success label or the linearization step.
        return;
    }
    if (path.endsWith(LinearizationViewDetail::ResultsSuffix, Qt::CaseInsensitive)) {
        QString folder = WorkspaceUtilities::linearizationMeasurementsFolder(WorkflowModel::getColorSpace());
        // The outcome only decides whether the asset view is rebuilt; loading goes on from the
        // original path even if the copy fails.
        if (WorkspaceUtilities::copyFileToAssets(folder, fileName))
            emit sgRebuildAssetView(LinearizationViewDetail::currentType());
        bool ok = false;
        {
            OverrideCursor cursor(Qt::WaitCursor);
            int version = 0;
            std::unique_ptr<Cxf3MeasurementFile> file;
            try {
                // A file that is not CxF3 is refused with an exception; it is a failed load.
                file.reset(Cxf3MeasurementFile::open(path, version));
            } catch (const Exception& error) {
                errorDetail = error.text();
            }
            // A file that could not be opened leaves the pointer null, and the model is then not
            // called, so the text from the exception survives as the detail.
            ok = file && m_model->deSerializeAndUpdate(file.get(), errorDetail);
            if (ok) {
                // Stores the path that onIterativeLinearizationClicked reads back. The CGATS
                // branch and the save methods do not store one.
                WorkflowSettings::instance()->setLastMeasurements(WorkflowModel::getWorkflowType(), path);
                emit sgWorkflowStepSetGreen(eWorkflowStep::Linearization, true);
                _linearizationSuccessLabel->show();
                loaded(path);
            }
        }
        if (ok)
            return;
    }
    // Both values are inserted in a single pass, so a "%2" inside the path is not mistaken for the
    // placeholder of the detail.
    WorkFlow::showCriticalMessage(errorText.arg(path, errorDetail));
}

// Loads nothing itself; it passes on the remembered results path and always asks for the
// PrinterProfilePro workflow, whatever the current type is.
void LinearizationView::onIterativeLinearizationClicked()
{
    emit sgStartIterativeProfileWithProfileName(
        WorkflowSettings::instance()->lastMeasurements(WorkflowModel::getWorkflowType()),
        eWorkflowType::PrinterProfilePro);
}

// Saves without a dialog: folder, name field and suffix form the path. The success signals and the
// label come only after the early return for a failed save.
void LinearizationView::onCreateButtonClicked()
{
    const QString path = QDir::toNativeSeparators(LinearizationViewDetail::resultsFolder()
                                                  + _linearizationNameLineEdit->text()
                                                  + LinearizationViewDetail::ResultsSuffix);
    bool saved = false;
    {
        OverrideCursor cursor(Qt::WaitCursor);
        saved = m_model->saveMeasurementFile(path);
        if (saved)
            emit sgEnableIterativeWorkflow(true);
    }
    if (!saved) {
        QMessageBox::information(QApplication::activeWindow(), tr("Error"), tr("Unable to save linearization results"),
                                 QMessageBox::Ok);
        return;
    }
    emit sgRebuildAssetView(LinearizationViewDetail::currentType());
    emit sgWorkflowStepSetGreen(eWorkflowStep::Linearization, true);
    _linearizationSuccessLabel->show();
}

void LinearizationView::onClearLinearizationMessage()
{
    _linearizationSuccessLabel->hide();
}

// Called on the model's signal and each time the page is shown. Without a chart the button is
// disabled and the title empty; a chart without measurements also leaves the button disabled, as
// there is nothing to save.
void LinearizationView::onUpdateView()
{
    TestChartInfo* chart = m_model->testChartInfo();
    _btnCreate->setEnabled(chart && chart->hasMeasurements());
    _linearizationLabel->setText(chart ? chart->title() : QString());
    adjustReflectionWidth();
}

// Connected by name in setupUi, not in the constructor. The double underscore is needed because
// the button's object name itself begins with one.
void LinearizationView::on__linearizationNameButton_clicked()
{
    if (m_nameExpanded)
        _linearizationNameWidget->collapse();
    else
        _linearizationNameWidget->expand();
    m_nameExpanded = !m_nameExpanded;
}

void LinearizationView::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepts every drag, since the file extension is checked only on the drop.
    event->acceptProposedAction();
}

void LinearizationView::dropEvent(QDropEvent* event)
{
    const QString path = FileUtilities::instance()->droppedFilePath(event);
    if (path.endsWith(LinearizationViewDetail::ResultsSuffix))
        onLinearizationMeasurementDropped(path);
}

void LinearizationView::showEvent(QShowEvent*)
{
    // Refreshes title, button and reflection width, as the page may be shown for the first time
    // without an earlier model signal.
    onUpdateView();
}

void LinearizationView::resizeEvent(QResizeEvent*)
{
    adjustReflectionWidth();
}
