// The test-chart page's chart files, printing and image export.
#include "TestChartView.h"

#include "BusyWork.h"
#include "ChartImageFormats.h"
#include "ChartPrintPages.h"
#include "Customization.h"
#include "FileUtilities.h"
#include "OverrideCursor.h"
#include "PalimorSettings.h"
#include "QuartzelSDKWrapper.h"
#include "ReferenceQASettingsModel.h"
#include "SaveFileDialog.h"
#include "TestChartInfo.h"
#include "TestChartModel.h"
#include "TestChartPrint.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>

namespace TestChartPageFiles {

// Settings key of the folder of the last successful image export: onSaveAsImageButtonPressed
// starts its dialog there and stores the folder again once a save has succeeded.
const QString SaveImagePathKey = QStringLiteral("SaveImagePath");

// Asks the model afresh on each call, so a slot acts on the workflow current at that moment. The
// cast itself checks no range.
eWorkflowType currentType()
{
    return static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
}

QString applicationName()
{
    return Customization::getInstance()->applicationName();
}

// The box is modal and holds up the caller until it is closed, which is why callers under a wait
// cursor put an arrow cursor over it first.
void warn(const QString& text)
{
    QMessageBox::warning(QApplication::activeWindow(), applicationName(), text);
}

void inform(const QString& title, const QString& text)
{
    QMessageBox::information(QApplication::activeWindow(), title, text);
}

}

using namespace TestChartPageFiles;

// Start folder of the chart open and save dialogs, within the current colour space. Workflows
// without a case of their own share the general test-charts folder.
QString TestChartView::chartFolder() const
{
    const int colorSpace = WorkflowModel::getColorSpace();
    switch (currentType()) {
    case eWorkflowType::PrinterProfileOptimization:
        return WorkspaceUtilities::optimizationTestChartsFolder(colorSpace);
    case eWorkflowType::PrinterQA:
        return WorkspaceUtilities::wedgeLayoutsFolder(colorSpace);
    case eWorkflowType::PrinterProfileLinearization:
        return WorkspaceUtilities::linearizationTestChartsFolder(colorSpace);
    default:
        return WorkspaceUtilities::testChartsFolder(colorSpace);
    }
}

void TestChartView::onImportButtonPressed(eWorkflowStep step)
{
    if (step != eWorkflowStep::TestChart)
        return;
    QString caption = tr("Select Test Chart");
    QString filter = tr("Test Charts (*.txf )");
    if (currentType() == eWorkflowType::PrinterQA) {
        caption = tr("Select Wedge Layout");
        filter = tr("Wedge Layouts (*.txf )");
    } else if (currentType() == eWorkflowType::PrinterProfileOptimization) {
        caption = tr("Select Optimization Test Chart");
    }
    const QString file = QFileDialog::getOpenFileName(this, caption, chartFolder(), filter);
    // A cancelled dialog returns an empty string, for which exists() is false, so cancelling loads
    // nothing.
    if (QFileInfo::exists(file) && file.endsWith(QStringLiteral(".txf")))
        onTestChartDropped(file);
}

// Order matters here: the question about unsaved readings comes first, then the copy to the
// assets, then the load, and the label and the green steps only after every check has passed.
void TestChartView::onTestChartDropped(QString fileName)
{
    if (!mayReplaceChart())
        return;
    QString folder = WorkspaceUtilities::testChartsFolder(WorkflowModel::getColorSpace());
    // The asset view is rebuilt only when the copy reports success; the load below goes on either
    // way.
    if (WorkspaceUtilities::copyFileToAssets(folder, fileName))
        emit sgRebuildAssetView(currentType());
    // This cursor lasts until the function returns, so the early exits below lay an arrow cursor
    // over it while their message is open.
    OverrideCursor wait(Qt::WaitCursor);
    const int status = m_model->loadTestChart(fileName);
    // Only 1 and 2 count as failures, each with its own message; any other status goes on as a
    // loaded chart.
    if (status == 1 || status == 2) {
        OverrideCursor arrow(Qt::ArrowCursor);
        warn(status == 1 ? tr("Cannot load test chart file")
                         : tr("Cannot load test chart for any other device than Ostrel, OstrelXL or Vexa 2 in OBC "
                              "Workflow."));
        return;
    }
    if (currentType() == eWorkflowType::PrinterQA) {
        TestChartInfo* chart = m_model->testChartInfo();
        ReferenceQASettingsModel* qa = ReferenceQASettingsModel::applicationModel();
        // An absent settings model counts like an unrecognised wedge (-1). The null test must stay
        // first, as the second operand dereferences qa.
        if (!qa || qa->identifyControlWedge(chart->patchesRef(), chart->measurementDevice()) == -1) {
            OverrideCursor arrow(Qt::ArrowCursor);
            inform(tr("Cannot load control wedge"), tr("No valid control wedge patches detected"));
            return;
        }
        emit sgUpdatePatchWedgeView();
    }
    // completeBaseName() drops only the last ending: "a.b.txf" shows as "a.b". The label is also
    // the name later offered by the save dialogs.
    m_form._testChartLabel->setText(QFileInfo(fileName).completeBaseName());
    emit sgWorkflowStepSetGreen(eWorkflowStep::PatchSet, true);
    emit sgWorkflowStepSetGreen(eWorkflowStep::TestChart, true);
    updateHeightWarningLabel(float(m_model->currentPatchHeight()));
    updateWidthWarningLabel(float(m_model->currentPatchWidth()));
}

// The profile is checked against the colour space and workflow before the user is asked about
// readings, so an unsuitable profile raises no question.
void TestChartView::onProfileDropped(QString profileName)
{
    if (!QuartzelSDKWrapper::instance()->checkProfileForWorkflow(profileName, WorkflowModel::getColorSpace(), currentType()))
        return;
    if (!mayReplaceChart())
        return;
    // Declared outside the block so that the wait cursor is gone before a warning can open.
    int status;
    {
        OverrideCursor wait(Qt::WaitCursor);
        status = m_model->loadTestChartFromProfile(profileName);
    }
    if (status != 0) {
        warn(tr("Cannot load test chart file"));
    } else {
        emit sgWorkflowStepSetGreen(eWorkflowStep::PatchSet, true);
        emit sgWorkflowStepSetGreen(eWorkflowStep::TestChart, true);
    }
    // Runs after a failed load too, so the size warnings follow whatever patch size the model now
    // holds.
    updateHeightWarningLabel(float(m_model->currentPatchHeight()));
    updateWidthWarningLabel(float(m_model->currentPatchWidth()));
}

// Profiles are told apart by ending alone, in any letter case; every other file is handled as a
// chart.
void TestChartView::onLoadInTestChartPage(QString fileName)
{
    if (fileName.endsWith(QStringLiteral(".icc"), Qt::CaseInsensitive)
        || fileName.endsWith(QStringLiteral(".icm"), Qt::CaseInsensitive))
        onProfileDropped(fileName);
    else
        onTestChartDropped(fileName);
}

void TestChartView::onSaveButtonPressed(eWorkflowStep step)
{
    if (step != eWorkflowStep::TestChart)
        return;
    QString name = m_form._testChartLabel->text();
    if (name.isEmpty())
        name = tr("My test chart");
    name += QStringLiteral(".txf");
    // Receives the filter chosen in the dialog. Three of the formats share the ending .txt, so the
    // path alone can't tell saveTestChart which one to write.
    QString filter;
    const QString path = SaveFileDialog::getSaveFileName(
        this, tr("Save test chart"), QDir(chartFolder()).filePath(name),
        tr("Test chart files (*.txf);;CxF files (*.cxf);;Palimor CGATS(*.txt);;Custom CGATS(*.txt);;Lathmark5 CGATS(*.txt)"),
        &filter);
    if (path.isEmpty())
        return;
    OverrideCursor wait(Qt::WaitCursor);
    if (m_model->saveTestChart(path, filter)) {
        m_form._testChartLabel->setText(QFileInfo(path).completeBaseName());
        emit sgWorkflowStepSetGreen(eWorkflowStep::TestChart, true);
        emit sgRebuildAssetView(currentType());
    } else {
        OverrideCursor arrow(Qt::ArrowCursor);
        inform(tr("Error"), tr("Unable to save test chart"));
    }
}

QString TestChartView::printFolder() const
{
    return m_printPages ? m_printPages->path() : QString();
}

// The pages go into a folder of this run's own (owner-only), under the names
// the generator gives them; it replaces the previous print's folder.
void TestChartView::onPrintButton_clicked()
{
    ChartPrintPages pages;
    {
        // The block ends the busy state before any message or printing starts.
        BusyWork busy;
        pages = ChartPrintPages::save(*m_model);
    }
    // No page files means failure. Returning before the move below keeps the previous print's
    // folder in place.
    if (pages.files.isEmpty()) {
        inform(tr("Error"), tr("Unable to save images to %1.").arg(pages.location));
        return;
    }
    // Taking the new folder destroys the previous QTemporaryDir, which by default deletes its
    // directory. The page has to keep the new one, since the printer is given only file paths.
    m_printPages = std::move(pages.folder);
    m_printer->setPaperSize(m_model->paperMillimetres());
    m_printer->print(pages.files, WorkflowModel::getColorSpace(), m_model->paperOrientation(),
                     m_model->testChartInfo()->printerName);
}

void TestChartView::on__btnPrint_clicked()
{
    onPrintButton_clicked();
}

void TestChartView::onPageSetupButton_clicked()
{
    // Same paper size, orientation and printer name as in onPrintButton_clicked, so the setup
    // concerns the page that will be printed.
    m_printer->setPaperSize(m_model->paperMillimetres());
    m_printer->pageSetup(WorkflowModel::getColorSpace(), m_model->paperOrientation(), m_model->testChartInfo()->printerName);
}

void TestChartView::on__btnSaveAs_clicked()
{
    onSaveAsImageButtonPressed();
}

// One filter per line. The same string goes to the dialog and to chartImageFormatToWrite, so the
// chosen filter can be matched against it.
QString TestChartView::getSaveAsFilters()
{
    return chartImageSaveAsFilters(WorkflowModel::getColorSpace()).join(QLatin1Char('\n'));
}

bool TestChartView::saveTestChartImage(QString saveFileName, TestChartImageFileFormat fileFormat)
{
    return m_model->saveChartImages(saveFileName, fileFormat) != 0;
}

QString TestChartView::defaultImageName() const
{
    // One workflow takes the model's title instead of the page's label. Either text may hold
    // characters unfit for a file name, hence the sanitizing below.
    QString name = currentType() == eWorkflowType::PrinterProfileEasy ? m_model->title() : m_form._testChartLabel->text();
    if (name.isEmpty())
        name = tr("My test chart image");
    return FileUtilities::instance()->sanitizeFileName(name);
}

void TestChartView::onSaveAsImageButtonPressed()
{
    const QString filters = getSaveAsFilters();
    QString folder = PalimorSettings::instance()->value(SaveImagePathKey).toString();
    // The stored folder comes from absolutePath(), which normally has no trailing separator;
    // without the one added here the file name would run into the folder's name.
    folder = folder.isEmpty() ? WorkspaceUtilities::testChartsFolder(WorkflowModel::getColorSpace())
                              : folder + QDir::separator();
    // A typed name keeps an offered ending; any other (a dot inside the name,
    // a format not offered here) gets the chosen filter's ending added. The
    // file is written in the format of its ending.
    QString chosen;
    const QString path =
        SaveFileDialog::getSaveFileName(nullptr, tr("Save test chart image as"), folder + defaultImageName(), filters,
                                        &chosen, SaveFileDialog::Endings::KeepOffered);
    if (path.isEmpty())
        return;
    // A chart of several pages is written under names derived from the path, so those are looked
    // for on disk. The page count is tested first, which spares a single page the layout run in
    // imageFileNames.
    if (m_model->numberOfPages() > 1 && anyImageFileExists(path)) {
        const QMessageBox::StandardButton answer =
            QMessageBox::question(QApplication::activeWindow(), applicationName(),
                                  tr("%1 already exists; over-write?").arg(path), QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No);
        if (answer == QMessageBox::No) {
            // "No" opens the dialog again through a nested call that does the whole save; the
            // return keeps this call from saving as well.
            onSaveAsImageButtonPressed();
            return;
        }
    }
    const auto format = static_cast<TestChartImageFileFormat>(chartImageFormatToWrite(path, chosen, filters));
    // The folder is remembered only after a successful save, so a failed one leaves the next start
    // folder unchanged.
    if (saveTestChartImage(path, format))
        PalimorSettings::instance()->setValue(SaveImagePathKey, QFileInfo(path).absolutePath());
    else
        inform(tr("Error"), tr("Unable to save images to %1.").arg(path));
}

// Zero pages gives the path itself, a negative count an empty list, otherwise one name per page.
QStringList TestChartView::imageFileNames(const QString& path) const
{
    // The names of the chart the save writes, not of the last one drawn.
    const int pages = m_model->layOutPages();
    if (pages == 0)
        return {path};
    if (pages < 0)
        return {};
    // The split is at the last dot: "proof.v2.tif" with 3 pages gives the stem "proof.v2" and the
    // suffix ".tif", combined with pages 1 to 3. Without a dot the suffix is empty.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? path : path.left(dot);
    const QString suffix = dot < 0 ? QString() : path.mid(dot);
    QStringList names;
    for (int page = 1; page <= pages; ++page)
        names << ChartPrintPages::pageFileName(stem, suffix, page, pages);
    return names;
}

// Not a mere lookup, as each call lays out the pages through imageFileNames. An empty list of
// names yields false.
bool TestChartView::anyImageFileExists(const QString& path) const
{
    for (const QString& name : imageFileNames(path))
        if (QFileInfo::exists(name))
            return true;
    return false;
}
