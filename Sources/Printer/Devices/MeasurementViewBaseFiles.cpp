// The measure page's files: import through the main window, files dropped on
// the page or the asset browser, several files averaged into one data set,
// the data a printer profile carries, and saving in the program's CxF3 kinds,
// CxF, tab-delimited text and the CGATS dialects.
#include "MeasurementViewBase.h"

#include "CGATSOptionsDialog.h"
#include "CGATSOptionsInfo.h"
#include "CGATSWrapper.h"
#include "Cxf3MeasurementFile.h"
#include "Cxf3MeasurementOnlyFile1_1.h"
#include "EditionFacts.h"
#include "Exception.h"
#include "FileUtilities.h"
#include "Logger.h"
#include "MeasurementModel.h"
#include "OptionNames.h"
#include "OverrideCursor.h"
#include "PalimorSettings.h"
#include "QuartzelSDKWrapper.h"
#include "ReferenceQASettingsModel.h"
#include "SaveFileDialog.h"
#include "TabDelimitedFileDialog.h"
#include "TabDelimitedInfo.h"
#include "TestChartInfo.h"
#include "TestChartSheet.h"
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
#include <QMessageBox>
#include <QMimeData>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QUrl>

#include <functional>
#include <memory>

namespace MeasurementViewFiles {

// The type is read from WorkflowModel at each call and not kept, so a page that lives through a
// change of workflow acts on the current one.
eWorkflowType workflowType()
{
    return static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
}

// The dot is part of the ending, which keeps the related kinds apart: "Sheet.MXF" ends with ".mxf"
// whatever its case, while "sheet.rmxf" and "sheet.cmxf" do not, as their last four characters are
// "rmxf" and "cmxf".
bool endsWith(const QString& name, const char* ending)
{
    return name.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

// The file is opened just as a test; nothing is read, and the QFile closes it when the function
// returns. The loaders open the path again on their own, so they still have to handle a failure to
// open.
bool opensAsText(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly | QIODevice::Text);
}

void warn(const QString& text)
{
    QMessageBox::warning(QApplication::activeWindow(), EditionFacts::instance()->applicationName(), text);
}

// Whether the save may go on: none of the files exists, or the user agrees
// to replace those that do (one question naming them; No touches none).
bool confirmReplacing(const QStringList& paths)
{
    QStringList existing;
    for (const QString& path : paths) {
        if (QFileInfo::exists(path))
            existing << QFileInfo(path).fileName();
    }
    if (existing.isEmpty())
        return true;
    // The folder comes from the first path and the question names the files without theirs, so the
    // paths have to share one folder. An empty list has already returned above, which is why
    // first() may be called here.
    const QString folder = QDir::toNativeSeparators(QFileInfo(paths.first()).absolutePath());
    const QString text = existing.size() == 1
        ? QObject::tr("%1 already exists in %2.\nReplace it?").arg(existing.first(), folder)
        : QObject::tr("These files already exist in %1:\n\n%2\n\nReplace them?")
              .arg(folder, existing.join(QLatin1Char('\n')));
    // No is the default button, so pressing Enter at once keeps the existing files.
    return QMessageBox::question(QApplication::activeWindow(), EditionFacts::instance()->applicationName(), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void inform(const QString& title, const QString& text)
{
    QMessageBox::information(QApplication::activeWindow(), title, text);
}

// Runs a file operation; exceptions are logged and end it (false).
bool guarded(const std::function<void()>& operation)
{
    try {
        operation();
        // True says just that nothing was thrown. An operation that showed its own warning and
        // returned early ends here as well, so callers must not read it as success.
        return true;
    } catch (const Exception& error) {
        Logger::mainLog()->error(LOG_LOCATION, error.text());
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CMD caught exception; command canceled."));
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CMD caught unexpected exception; command canceled."));
    }
    return false;
}

// The open dialog of the import button: folder, caption and filter by workflow type.
struct ImportDialog
{
    QString folder;
    QString caption;
    QString filter;
};

ImportDialog importDialogFor(eWorkflowType type)
{
    // The colour space selects the subfolder the dialog starts in. In the filters below Qt matches
    // the pattern inside the parentheses and parts the entries at ";;": "(*%1)" with ".mxf"
    // becomes "(*.mxf)".
    const int space = WorkflowModel::getColorSpace();
    const QString mxf = QStringLiteral(".mxf");
    const QString rmxf = QStringLiteral(".rmxf");
    const QString select = QObject::tr("Select measurement");
    switch (type) {
    case eWorkflowType::PrinterProfileOptimization:
        return {WorkspaceUtilities::optimizationMeasurementsFolder(space), select,
                QObject::tr("Measurement Files (*%1)").arg(mxf)};
    case eWorkflowType::PrinterProfileOBC:
        return {WorkspaceUtilities::measurementsFolder(space), select,
                QObject::tr("Measurement Files (*%1);;Reference Measurement Files (*%2)").arg(mxf, rmxf)};
    case eWorkflowType::PrinterProfileLinearization:
        return {WorkspaceUtilities::linearizationMeasurementsFolder(space),
                QObject::tr("Select linearization measurement"),
                QObject::tr("Linearization Files (*%1);; CGATS Files (*%2)").arg(mxf, QStringLiteral(".txt"))};
    case eWorkflowType::PrinterQA:
        return {WorkspaceUtilities::qaMeasurementsFolder(space), QObject::tr("Select QA measurement"),
                QObject::tr("Measurement Files (*%1)").arg(mxf)};
    case eWorkflowType::MeasureChart:
        return {WorkspaceUtilities::measureChartMeasurementsFolder(space), QObject::tr("Select measurement-only"),
                QObject::tr("Measurement-only Files (*%1)").arg(QStringLiteral(".cmxf"))};
    default:
        return {WorkspaceUtilities::measurementsFolder(space), select,
                QObject::tr("Measurement files (*%1);;Reference Measurement Files (*%2);;CGATS files (*%3);;CxF files "
                            "(*%4)")
                    .arg(mxf, rmxf, QStringLiteral(".txt"), QStringLiteral(".cxf"))};
    }
}

// In printer QA a loaded file must be a control wedge (the model announces
// the one it is); every other workflow takes any chart.
bool isLoadedWedge(MeasurementModel* model, QString& errorText)
{
    // The model judges the chart it holds at this moment, so the load has to come first, and a
    // caller that gets false has to undo that load. Outside printer QA the model is not asked and
    // errorText stays as it was.
    return workflowType() != eWorkflowType::PrinterQA || model->checkLoadedControlWedge(errorText);
}

bool isJapanColorWedge()
{
    // Without an application-wide reference model the answer is no, and the Japan Color filter is
    // then not offered.
    ReferenceQASettingsModel* reference = ReferenceQASettingsModel::applicationModel();
    return reference && reference->isJapanColorWedge(true);
}

QString japanColorFilter()
{
    // saveFilters offers this text and exportCgats compares the chosen filter with it. Both take
    // it from here so that the translated strings stay equal.
    return QObject::tr("Palimor Japan Color CGATS CIELab (*.txt)");
}

std::function<bool()>& replaceQuestion()
{
    // One question is shared by every measure page. As a local static it is built at the first
    // call, so it exists whenever the main window installs its function; the reference returned is
    // what setReplaceQuestion writes through.
    static std::function<bool()> mayReplace;
    return mayReplace;
}

}

void MeasurementViewBase::setReplaceQuestion(std::function<bool()> mayReplace)
{
    MeasurementViewFiles::replaceQuestion() = std::move(mayReplace);
}

bool MeasurementViewBase::mayReplaceReadings()
{
    // Callers that have already asked set this flag for the time of their load, so that one action
    // of the user brings up one question although several methods on the way check.
    if (replaceAgreed)
        return true;
    const std::function<bool()>& ask = MeasurementViewFiles::replaceQuestion();
    return !ask || ask();
}

void MeasurementViewBase::dragEnterEvent(QDragEnterEvent* event)
{
    // Every drag is accepted here, whatever it carries; dropEvent looks at the files and ignores
    // what it cannot use.
    event->acceptProposedAction();
}

void MeasurementViewBase::dropEvent(QDropEvent* event)
{
    QString fileName;
    if (event->mimeData()) {
        // Only the first local file counts. If "notes.txt" comes before "a.mxf" in the drop, the
        // ending test below fails and nothing is loaded; web addresses ahead of a local file are
        // passed over.
        for (const QUrl& url : event->mimeData()->urls()) {
            if (url.isLocalFile()) {
                fileName = url.toLocalFile();
                break;
            }
        }
    }
    if (!fileName.isEmpty() && MeasurementViewFiles::endsWith(fileName, ".mxf"))
        onMeasurementDropped(fileName);
}

void MeasurementViewBase::onImportButtonPressed(eWorkflowStep step)
{
    using namespace MeasurementViewFiles;
    const eWorkflowType type = workflowType();
    if (step != eWorkflowStep::Measurement || type == eWorkflowType::MeasureReferenceChart)
        return;
    const ImportDialog dialog = importDialogFor(type);
    const QString fileName = QFileDialog::getOpenFileName(this, dialog.caption, dialog.folder, dialog.filter);
    if (fileName.isEmpty())
        return;
    // A .cmxf file counts as measurements in the measure-chart workflow alone. In another workflow
    // it matches neither flag, so the user is not asked, nothing is loaded and the page is just
    // redrawn.
    const bool measurements = endsWith(fileName, ".mxf") || endsWith(fileName, ".rmxf") || endsWith(fileName, ".cxf")
                              || (endsWith(fileName, ".cmxf") && type == eWorkflowType::MeasureChart);
    const bool cgats = endsWith(fileName, ".txt");
    // The question comes after the file was chosen and only for a kind that will be loaded, so
    // cancelling the dialog or picking another kind does not bring it up.
    if ((measurements || cgats) && !mayReplaceReadings())
        return;
    // Sets the flag for the calls below and puts the former value back when the method is left, by
    // an exception too. Otherwise onMeasurementDropped or importCgatsFile would ask a second time.
    const QScopedValueRollback<bool> agreed(replaceAgreed, true);
    if (measurements)
        onMeasurementDropped(fileName);
    else if (cgats)
        importCgatsFile(fileName);
    drawPage();
}

void MeasurementViewBase::importCgatsFile(const QString& fileName)
{
    using namespace MeasurementViewFiles;
    // Tested before the question, so the user is not asked to give up readings for a file that
    // cannot be opened.
    if (!opensAsText(fileName)) {
        warn(tr("Unable to load CGATS measurement"));
        return;
    }
    if (!mayReplaceReadings())
        return;
    // The snapshot has to be taken before the import, because the import works on the model's own
    // chart; the refusals below put this state back.
    const MeasurementChartState before = model->chartState();
    const int status = model->importCGATSFile(fileName);
    if (status == 1)
        return;
    // Not CGATS: read as tab-delimited text, as a dropped file is.
    QString errorText;
    // This status has to be caught before the general test for nonzero ones below, which reports
    // the file as invalid and would leave no second try as tab-delimited text.
    if (status == MeasurementModel::CgatsNotOpened) {
        // The wedge check runs only once the text was read, so errorText holds the reason of
        // whichever step failed, and refuseMeasurementFile shows it.
        if (loadTabDelimitedFile(fileName, errorText) && isLoadedWedge(model, errorText))
            afterMeasurementLoaded(fileName);
        else
            refuseMeasurementFile(fileName, errorText, before);
        return;
    }
    if (status != 0) {
        restoreChart(before);
        warn(tr("Invalid CGATS measurement file"));
        return;
    }
    if (!isLoadedWedge(model, errorText)) {
        refuseMeasurementFile(fileName, errorText, before);
        return;
    }
    emit sgMeasurementsLoaded();
    emit sgWorkflowStepSetGreen(eWorkflowStep::Measurement, true);
    emit sgWorkflowStepSetGreen(eWorkflowStep::OBC, false);
    // Colour space values above 1 are treated as CMYK+N here. The warning does not stop anything:
    // the readings are already in the chart.
    if (WorkflowModel::getColorSpace() > 1)
        warn(tr("Importing legacy data sets for CMYK+N will not bring optimal results."));
    // The chart is the loaded one's now: no sheet was printed from it.
    TestChartSheet::setPrintedDevice(chart(), -1);
    emit sgUpdateDeviceView();
}

void MeasurementViewBase::onMeasurementDropped(QString fileName)
{
    if (!mayReplaceReadings())
        return;
    // Taken outside the guarded operation because it is needed after it, when the operation has
    // thrown.
    const MeasurementChartState before = model->chartState();
    // Two ways lead back to the old chart: a refusal inside loadMeasurementFile restores it itself
    // and ends normally, so ended is true; an exception skips that code, and the restore after
    // this call does it instead.
    const bool ended = MeasurementViewFiles::guarded([&] {
        OverrideCursor wait(Qt::WaitCursor);
        QString errorText;
        if (!MeasurementViewFiles::opensAsText(fileName)) {
            emit sgWorkflowStepSetGreen(eWorkflowStep::Measurement, false);
            MeasurementViewFiles::warn(tr("Could not open file: \n\n%1").arg(fileName));
            return;
        }
        // Lets the page repaint before the load blocks the thread. Other waiting events are
        // delivered here too, so slots can run between the open test and the load.
        QApplication::processEvents();
        if (loadMeasurementFile(fileName, errorText, before))
            afterMeasurementLoaded(fileName);
    });
    // A file the workflow refused half read (another colour setup) leaves nothing of it.
    if (!ended)
        restoreChart(before);
}

// The ending picks the reader, and each reader only sets loaded; the shared exit at the bottom
// then refuses the file and restores the chart. Status 1 and an unknown ending return before that
// exit, so they show no message here and restore nothing.
bool MeasurementViewBase::loadMeasurementFile(const QString& fileName, QString& errorText,
                                              const MeasurementChartState& before)
{
    using namespace MeasurementViewFiles;
    bool loaded = false;
    if (endsWith(fileName, ".txt")) {
        const int status = model->importCGATSFile(fileName);
        if (status == 1)
            return false;
        if (status == 0) {
            // Status 0 is a CGATS file that was read. A status that is neither 0, 1 nor
            // CgatsNotOpened leaves loaded false and is refused below with an empty errorText.
            loaded = true;
        } else if (status == MeasurementModel::CgatsNotOpened) {
            loaded = loadTabDelimitedFile(fileName, errorText);
        }
        loaded = loaded && MeasurementViewFiles::isLoadedWedge(model, errorText);
    } else if (endsWith(fileName, ".mxf") || endsWith(fileName, ".cxf") || endsWith(fileName, ".rmxf")) {
        const eWorkflowType type = workflowType();
        QString folder = endsWith(fileName, ".rmxf")
                                   ? WorkspaceUtilities::measureReferenceMeasurementsFolder(WorkflowModel::getColorSpace())
                                   : WorkflowModel::currentMeasurementsFolder();
        // The asset view is rebuilt only when the copy reports success. The load below still reads
        // the path that was passed in, not the copy in the workflow's folder.
        if (WorkspaceUtilities::copyFileToAssets(folder, fileName))
            emit sgRebuildAssetView(type);
        QApplication::processEvents();
        int version = 0;
        // The pointer owns the opened file until the end of the branch. When open gives null the
        // model is not called, so its chart is untouched and errorText stays empty; the message
        // then shows the file name alone.
        std::unique_ptr<Cxf3MeasurementFile> file(Cxf3MeasurementFile::open(fileName, version));
        loaded = file && model->deSerializeAndUpdate(file.get(), errorText);
    } else if (endsWith(fileName, ".cmxf")) {
        int version = 0;
        std::unique_ptr<Cxf3MeasurementFile> file(Cxf3MeasurementOnlyFile1_1::open(fileName, version));
        loaded = file && model->deSerializeAndUpdate(file.get(), errorText);
    } else {
        emit sgWorkflowStepSetGreen(eWorkflowStep::Measurement, false);
        return false;
    }
    if (!loaded)
        refuseMeasurementFile(fileName, errorText, before);
    return loaded;
}

void MeasurementViewBase::refuseMeasurementFile(const QString& fileName, const QString& errorText,
                                                const MeasurementChartState& before)
{
    // The restore has to come first: the test below is about the old readings. Run the other way
    // round, it would see what the refused file left in the chart and could keep the step green
    // without cause.
    restoreChart(before);
    // Readings taken or loaded before stay, and with them a done step.
    if (!chart().hasAnyMeasurement())
        emit sgWorkflowStepSetGreen(eWorkflowStep::Measurement, false);
    WorkFlow::showCriticalMessage(tr("Invalid measurement file: \n\n%1\n\n%2").arg(fileName, errorText));
}

void MeasurementViewBase::restoreChart(const MeasurementChartState& before)
{
    // Used for a refused file and after an exception. The state is the caller's snapshot, taken
    // before its load began.
    model->restoreChartState(before);
    // The chart's instrument may be back to another page.
    emit sgUpdateDeviceView();
}

bool MeasurementViewBase::loadTabDelimitedFile(const QString& fileName, QString& errorText)
{
    // The dialog object parses into a copy, so a text that fails halfway leaves the chart as it
    // was. Only a result of 0 from loadFile counts as read, and only then is the copy assigned
    // over the chart.
    TestChartInfo copy(chart());
    auto* dialog = new TabDelimitedFileDialog(&copy, TabDelimitedInfo(), QApplication::activeWindow());
    const bool loaded = dialog->loadFile(fileName, &copy, true) == 0;
    delete dialog;
    if (loaded)
        chart() = copy;
    else
        errorText = tr("The file is neither CGATS nor tab-delimited text whose lines start with the device values "
                       "of the current color space.");
    return loaded;
}

void MeasurementViewBase::afterMeasurementLoaded(const QString& fileName)
{
    // The mode buttons follow the loaded chart. setChecked does not emit clicked, so the
    // on_..._clicked slots of the page are not run by this; a mode outside 1 to 4 leaves the
    // selection alone.
    switch (chart().measurementMode) {
    case 1: ui.singleScan->setChecked(true); break;
    case 2: ui.dualScan->setChecked(true); break;
    case 3: ui.spotMode->setChecked(true); break;
    case 4: ui.dualSpotMode->setChecked(true); break;
    default: break;
    }
    const eWorkflowType type = MeasurementViewFiles::workflowType();
    if (type == eWorkflowType::PrinterProfileLinearization) {
        emit sgEnableIterativeWorkflow(true);
    } else if (type == eWorkflowType::PrinterProfileOBC) {
        // Both texts only inform, and the load goes on after them. The brightener test is reached
        // only with M0 readings present: a file with M2 alone gets the first text, one with M0 but
        // no brightener the second.
        if (!chart().hasM0Measurements())
            MeasurementViewFiles::inform(tr("No M0 (UV-included) measurements detected"),
                                         tr("Please load a measurement file containing M0 and M2 measurements."));
        else if (!model->isOpticalBrightenerPresent())
            MeasurementViewFiles::inform(tr("No optical brighteners detected"),
                                         tr("OBC is not necessary for this paper."));
    }
    emit sgMeasurementsLoaded();
    // completeBaseName cuts only the last ending, so "run.2.mxf" gives "run.2".
    // onSaveButtonPressed later suggests this title as the file name.
    ui._measurementTitleLabel->setText(QFileInfo(QDir::toNativeSeparators(fileName)).completeBaseName());
    // The readings are in: the page no longer asks for the first row.
    if (chart().hasMeasurements())
        ui._messageLabel->setText(tr("Measurements loaded. Double Click to view Patch Data."));
    emit sgWorkflowStepSetGreen(eWorkflowStep::Measurement, true);
    emit sgWorkflowStepSetGreen(eWorkflowStep::OBC, false);
    // The chart is the loaded one's now: no sheet was printed from it.
    TestChartSheet::setPrintedDevice(chart(), -1);
    emit sgUpdateDeviceView();
}

void MeasurementViewBase::onMeasurementsDropped(QStringList fileNameList)
{
    // The user is asked once for the whole list, and the flag set below covers the single-file
    // load that printer QA goes on to.
    if (fileNameList.isEmpty() || !mayReplaceReadings())
        return;
    const QScopedValueRollback<bool> agreed(replaceAgreed, true);
    // Printer QA does not average: it loads the first file and ignores the others.
    if (MeasurementViewFiles::workflowType() == eWorkflowType::PrinterQA) {
        onMeasurementDropped(fileNameList.first());
        return;
    }
    // All files are tested before the first is read, so one that cannot be opened ends the drop
    // while the chart is still unchanged.
    for (const QString& fileName : fileNameList) {
        if (!MeasurementViewFiles::opensAsText(fileName)) {
            MeasurementViewFiles::warn(tr("Unable to open selected measurement file"));
            return;
        }
    }
    MeasurementViewFiles::guarded([&] { averageMeasurementFiles(fileNameList); });
}

void MeasurementViewBase::averageMeasurementFiles(const QStringList& fileNames)
{
    // Held by pointer so that it can be dropped before the end of the method: on failure the wait
    // cursor has to go before the warning box opens.
    auto wait = std::make_unique<OverrideCursor>(Qt::WaitCursor);
    QApplication::processEvents();
    if (MeasurementViewFiles::endsWith(fileNames.first(), ".mxf")) {
        QString errorText;
        if (!model->averageMeasurementFiles(fileNames, errorText)) {
            wait.reset();
            MeasurementViewFiles::warn(errorText);
            return;
        }
        emit sgMeasurementsLoaded();
    }
    if (MeasurementViewFiles::workflowType() == eWorkflowType::PrinterProfileLinearization)
        emit sgEnableIterativeWorkflow(true);
    ui._measurementTitleLabel->setText(tr("Averaged Measurements"));
    emit sgWorkflowStepSetGreen(eWorkflowStep::Measurement, true);
    emit sgWorkflowStepSetGreen(eWorkflowStep::OBC, false);
    model->recreateChartGenerator();
}

void MeasurementViewBase::onProfileDropped(QString profileName)
{
    MeasurementViewFiles::guarded([&] {
        // The order matters: the profile is checked first, so the user is asked about the readings
        // only for a profile that fits the colour space and workflow. The return leaves just the
        // operation passed to guarded.
        if (!QuartzelSDKWrapper::instance()->checkProfileForWorkflow(profileName, WorkflowModel::getColorSpace(),
                                                                     MeasurementViewFiles::workflowType())
            || !mayReplaceReadings())
            return;
        bool loaded = false;
        {
            // The inner block ends the wait cursor before the warning below can open.
            OverrideCursor wait(Qt::WaitCursor);
            loaded = model->loadFromProfile(profileName);
        }
        if (!loaded) {
            MeasurementViewFiles::warn(tr("Cannot load measurement data from profile."));
            return;
        }
        emit sgMeasurementsLoaded();
        // Unlike a measurement file, a loaded profile also marks the patch set and test chart
        // steps as done.
        emit sgWorkflowStepSetGreen(eWorkflowStep::PatchSet, true);
        emit sgWorkflowStepSetGreen(eWorkflowStep::TestChart, true);
        emit sgWorkflowStepSetGreen(eWorkflowStep::Measurement, true);
        // The chart is the loaded one's now: no sheet was printed from it.
        TestChartSheet::setPrintedDevice(chart(), -1);
        emit sgUpdateDeviceView();
    });
}

QStringList MeasurementViewBase::saveFilters() const
{
    const QString mxf = tr("Measurement Files (*%1)").arg(QStringLiteral(".mxf"));
    const QString rmxf = tr("Reference Measurement Files (*%1)").arg(QStringLiteral(".rmxf"));
    QStringList filters;
    switch (MeasurementViewFiles::workflowType()) {
    case eWorkflowType::PrinterQA:
        filters << mxf << rmxf;
        if (MeasurementViewFiles::isJapanColorWedge())
            filters << MeasurementViewFiles::japanColorFilter();
        break;
    case eWorkflowType::MeasureReferenceChart:
        filters << rmxf;
        break;
    case eWorkflowType::MeasureChart:
        filters << tr("Measurement-only Files (*%1)").arg(QStringLiteral(".cmxf"));
        break;
    default:
        filters << mxf << rmxf;
        break;
    }
    // writeMeasurementFile recognises the tab-delimited kind by the "(TDT)" in this text, as its
    // ending is the same as that of the CGATS kinds. A translation has to keep those letters.
    filters << tr("CxF Files (*%1)").arg(QStringLiteral(".cxf")) << tr("Tab Delimited Text files (TDT) (*.txt)");
    // The dialog is never shown; it is built on a copy just to tell whether the data has Lab and
    // spectral values, which decides the CGATS formats on offer. exportCgats builds the same table
    // again to turn the chosen text back into its format number.
    TestChartInfo copy(chart());
    TabDelimitedFileDialog probe(&copy, TabDelimitedInfo(), nullptr);
    filters << cgatsExportFormatNames(probe.hasLabData(), probe.hasSpectralData()).values();
    return filters;
}

void MeasurementViewBase::onSaveButtonPressed(eWorkflowStep step)
{
    if (step != eWorkflowStep::Measurement)
        return;
    if (!chart().hasAnyMeasurement()) {
        MeasurementViewFiles::warn(tr("There are no measurements available to save."));
        return;
    }
    if (model->patchList().isEmpty())
        return;
    QString name = ui._measurementTitleLabel->text();
    if (name.isEmpty())
        name = tr("My measurement");
    name = FileUtilities::instance()->sanitizeFileName(name);
    // A slash left in the title would be read as a folder once the name is joined to the path:
    // "a/b" becomes "a-b".
    name.replace(QRegularExpression(QStringLiteral("[//]")), QStringLiteral("-"));

    WorkflowSettings* settings = WorkflowSettings::instance();
    // The filter goes both ways: the last one used is preselected in the dialog, and the dialog
    // writes the chosen one back through the pointer, to be stored for the next save.
    QString filter = settings->measurementFilesFilter();
    // The writer follows the name's ending, so a name ending in another
    // offered kind keeps it; any other name takes the chosen filter's ending.
    const QString fileName = SaveFileDialog::getSaveFileName(
        this, tr("Save measurement"), WorkflowModel::currentMeasurementsFolder() + name,
        saveFilters().join(QStringLiteral(";;")), &filter, SaveFileDialog::Endings::KeepOffered);
    settings->setMeasurementFilesFilter(filter);
    if (!model || fileName.isEmpty())
        return;

    // A result of -1 matches none of the branches below, so a save the user cancelled ends without
    // a message. For 0 the most specific reason wins: incomplete readings, then the export's own
    // text, then the general message.
    const int written = writeMeasurementFile(fileName, filter);
    if (written == 1) {
        emit sgRebuildAssetView(MeasurementViewFiles::workflowType());
    } else if (written == 0 && model->hasIncompleteMeasurements()) {
        WorkFlow::showCriticalMessage(tr("The measurements are incomplete\n and cannot be saved to a file."));
    } else if (written == 0 && !exportError.isEmpty()) {
        WorkFlow::showCriticalMessage(tr("Error saving measurement data to file.\n\n%1\n\nNo file was written; the "
                                         "existing files were kept.")
                                          .arg(exportError));
    } else if (written == 0) {
        WorkFlow::showCriticalMessage(tr("Error saving measurement data to file."));
    }
}

int MeasurementViewBase::writeMeasurementFile(const QString& fileName, const QString& filter)
{
    // Cleared for every kind of file, so that a text left by an earlier CGATS export is not shown
    // when a later save of another kind fails.
    exportError.clear();
    // The name's ending decides first, and the filter only parts the two .txt writers. "a.txt"
    // under the TDT filter is written as tab-delimited text, "a.txt" under another filter goes to
    // exportCgats, and "a.mxf" goes to the model even if the TDT filter was chosen.
    const bool text = MeasurementViewFiles::endsWith(fileName, ".txt");
    const bool tabDelimited = filter.contains(QLatin1String("(TDT)"), Qt::CaseInsensitive);
    if (text && tabDelimited) {
        TabDelimitedInfo options;
        options.inkColorSpaceIndex = chart().colorSpace;
        TabDelimitedFileDialog dialog(&chart(), options, QApplication::activeWindow());
        return dialog.saveFile(fileName) ? 1 : 0;
    }
    if (text)
        return exportCgats(fileName, filter);
    return model->saveMeasurementFile(fileName) ? 1 : 0;
}

int MeasurementViewBase::exportCgats(const QString& fileName, const QString& filter)
{
    CGATSOptionsInfo options;
    // Compared first because this filter is added by saveFilters itself and does not come from the
    // table of format names searched below.
    if (filter == MeasurementViewFiles::japanColorFilter()) {
        options.cgatsVersion = 7;
    } else {
        TestChartInfo copy(chart());
        TabDelimitedFileDialog probe(&copy, TabDelimitedInfo(), nullptr);
        const OptionNameTable formats = cgatsExportFormatNames(probe.hasLabData(), probe.hasSpectralData());
        options.cgatsVersion = formats.key(filter, 0);
    }
    if (options.cgatsVersion == 2) {
        CGATSWrapper::loadOptions(options);
        // Set again because loadOptions was handed the whole options object and may have replaced
        // the number. The three values after it likewise take the place of stored ones: they
        // follow the current chart and the program settings each time.
        options.cgatsVersion = 2;
        options.writeInkColorValues = model->hasDeviceTargets();
        options.writeDensity = PalimorSettings::instance()->includeDensity();
        options.writeMinusPaper = PalimorSettings::instance()->minusPaper();
        CGATSOptionsDialog dialog(&chart(), options, QApplication::activeWindow());
        // Cancelling returns before saveOptions, so the stored options stay as they were and no
        // file is touched.
        if (dialog.exec() != QDialog::Accepted)
            return -1;
        // The user's choices have to be taken over before the replace question below, since the
        // names of the files to be written are worked out from these options.
        options = dialog.options;
        CGATSWrapper::saveOptions(options);
    } else if (options.cgatsVersion == 5 || options.cgatsVersion == 6) {
        return -1;
    }
    // The typed name is not written: each condition's file is.
    if (!MeasurementViewFiles::confirmReplacing(model->exportFileNames(fileName, options)))
        return -1;
    if (model->exportPatches(fileName, options))
        return 1;
    // Kept in the page because the return value can only say that the export failed;
    // onSaveButtonPressed adds this text to its message.
    exportError = model->exportError();
    return 0;
}
