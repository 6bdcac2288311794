// The printer patch-set page's files: drops, the import and save buttons,
// the asset browser's loads and the profile to optimise.
#include "PatchSetView.h"

#include "ColorValue.h"
#include "Customization.h"
#include "OverrideCursor.h"
#include "PatchSetModel.h"
#include "ProfileFileKinds.h"
#include "QuartzelSDKWrapper.h"
#include "QuvGlossyButton.h"
#include "SaveFileDialog.h"
#include "StringsFactory.h"
#include "TestChartInfo.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

namespace PatchSetViewFilesDetail {

// Matching ignores case, so "CHART.PXF" passes for ".pxf"; an empty suffix list matches nothing.
bool endsWithAny(const QString& path, std::initializer_list<const char*> suffixes)
{
    for (const char* suffix : suffixes) {
        if (path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The model hands out the type as an int; the cast lets callers switch on it and emit it in
// signals.
eWorkflowType currentType()
{
    return eWorkflowType(WorkflowModel::getWorkflowType());
}

QString applicationName()
{
    return Customization::getInstance()->applicationName();
}

// The patch-set folder of the current workflow type and colour space.
QString patchSetFolder()
{
    const int colorSpace = WorkflowModel::getColorSpace();
    switch (currentType()) {
    case eWorkflowType::PrinterProfileLinearization:
        return WorkspaceUtilities::linearizationPatchSetsFolder(colorSpace);
    case eWorkflowType::PrinterProfileOptimization:
        return WorkspaceUtilities::optimizationPatchSetsFolder(colorSpace);
    // The remaining types, PrinterProfilePro for example, share the general folder of the colour
    // space.
    default:
        return WorkspaceUtilities::patchSetsFolder(colorSpace);
    }
}

}

// Every drag is accepted whatever it carries; sorting by file type waits for the drop, in
// onFilesDropped.
void PatchSetView::dragEnterEvent(QDragEnterEvent* event)
{
    event->acceptProposedAction();
}

void PatchSetView::dropEvent(QDropEvent* event)
{
    // A named list is needed because onFilesDropped takes a non-const reference. URLs that are not
    // local keep their text form.
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        files << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    onFilesDropped(files);
}

void PatchSetView::on_dropAreaWidget_filesDropped(QStringList& flist)
{
    onFilesDropped(flist);
}

void PatchSetView::onFilesDropped(QStringList& flist)
{
    using PatchSetViewFilesDetail::endsWithAny;
    // The loop takes copies because the prefix is stripped from the entry, which leaves the
    // caller's list as it was.
    for (QString entry : qAsConst(flist)) {
        if (entry.isEmpty())
            return;
        if (entry.startsWith(QLatin1String("file:///"), Qt::CaseInsensitive))
            entry.remove(0, 7);
        // The patch set suffixes are tested before the profile test. A file that fits neither is
        // skipped without a message.
        if (endsWithAny(entry, {".pxf", ".txt"}))
            onPatchSetDropped(entry);
        else if (ProfileFileKinds::isProfileFile(entry))
            onProfileDropped(entry);
    }
}

void PatchSetView::onPatchSetDropped(QString path)
{
    // In the QA workflow the file is neither copied nor loaded.
    if (PatchSetViewFilesDetail::currentType() == eWorkflowType::PrinterQA)
        return;
    QString destination = WorkspaceUtilities::patchSetsFolder(WorkflowModel::getColorSpace());
    // Copying and loading are independent: a failed copy only skips the rebuild of the asset view,
    // and the load below reads the original path either way.
    if (WorkspaceUtilities::copyFileToAssets(destination, path))
        emit sgRebuildAssetView(PatchSetViewFilesDetail::currentType());
    bool loaded = false;
    {
        // The inner block ends the cursor object's life before a message box can open, so the wait
        // cursor covers the load alone.
        OverrideCursor cursor(Qt::WaitCursor);
        loaded = model->loadPatchFile(path);
    }
    if (loaded)
        _patchSetLabel->setText(model->testChartInfo()->title());
    else
        QMessageBox::warning(this, PatchSetViewFilesDetail::applicationName(), tr("Cannot load patch set file"));
}

void PatchSetView::onProfileDropped(QString profileName)
{
    const eWorkflowType type = PatchSetViewFilesDetail::currentType();
    // A profile that fails the check for this workflow type and colour space is ignored without a
    // message.
    if (!QuartzelSDKWrapper::instance()->checkProfileForWorkflow(profileName, WorkflowModel::getColorSpace(), type))
        return;
    if (type == eWorkflowType::PrinterProfileOptimization) {
        // Optimisation works on the profile itself, so the drop becomes a choice in the combo box.
        // The match uses the file name without its folder; a name that is not listed gives -1,
        // which the handler treats like the placeholder entry.
        const int index = cbSourceProfiles->findText(QFileInfo(profileName).fileName(),
                                                     Qt::MatchExactly | Qt::MatchCaseSensitive);
        cbSourceProfiles->setCurrentIndex(index);
        // QComboBox emits activated only for user actions, so after setCurrentIndex the handler
        // has to be called by hand.
        on_cbSourceProfiles_activated(index);
        return;
    }
    bool loaded = false;
    {
        OverrideCursor cursor(Qt::WaitCursor);
        loaded = model->loadPatchSetFromProfile(profileName);
    }
    if (loaded)
        emit sgWorkflowStepSetGreen(eWorkflowStep::PatchSet, true);
    else
        QMessageBox::warning(this, PatchSetViewFilesDetail::applicationName(), tr("Cannot load patch set from profile."));
}

// Whatever is not a profile goes to the patch set loader, without the .pxf and .txt test that
// onFilesDropped applies.
void PatchSetView::onLoadInPatchSetPage(QString path)
{
    if (ProfileFileKinds::isProfileFile(path))
        onProfileDropped(path);
    else
        onPatchSetDropped(path);
}

void PatchSetView::onImportButtonPressed(eWorkflowStep step)
{
    if (step != eWorkflowStep::PatchSet)
        return;
    QString title = tr("Select patch set");
    QString filter = tr("Patch sets (*.pxf );;CGATS files (*.txt);;Cxf files (*.cxf)");
    // Only what differs from the defaults is replaced: linearisation changes the title,
    // optimisation accepts .pxf alone, and OBC leaves out the CGATS entry.
    switch (PatchSetViewFilesDetail::currentType()) {
    case eWorkflowType::PrinterProfileLinearization:
        title = tr("Select linearization patch set");
        break;
    case eWorkflowType::PrinterProfileOptimization:
        filter = tr("Patch sets (*.pxf )");
        break;
    case eWorkflowType::PrinterProfileOBC:
        filter = tr("Patch sets (*.pxf );;Cxf files (*.cxf)");
        break;
    default:
        break;
    }
    const QString path = QFileDialog::getOpenFileName(this, title, PatchSetViewFilesDetail::patchSetFolder(), filter);
    if (!path.isEmpty())
        onPatchSetDropped(path);
}

void PatchSetView::onSaveButtonPressed(eWorkflowStep step)
{
    if (step != eWorkflowStep::PatchSet)
        return;
    const QString name = _patchSetLabel->text().isEmpty() ? tr("My patch set") : _patchSetLabel->text();
    // The parts are joined as they are, so patchSetFolder must return a path that ends in a
    // separator.
    const QString proposed = PatchSetViewFilesDetail::patchSetFolder() + name + QStringLiteral(".pxf");
    QString selectedFilter;
    const QString path = SaveFileDialog::getSaveFileName(
        this, tr("Save patch set"), proposed,
        tr("Patch set files (*.pxf);;Cxf files (*.cxf);;Palimor CGATS(*.txt);;Custom CGATS(*.txt);;Lathmark5 CGATS(*.txt)"),
        &selectedFilter);
    if (path.isEmpty())
        return;
    bool saved = false;
    {
        OverrideCursor cursor(Qt::WaitCursor);
        // The chosen filter goes along with the path because three of the five formats share the
        // .txt suffix, and the suffix alone cannot tell them apart.
        saved = model->savePatchSet(path, selectedFilter);
    }
    if (!saved) {
        QMessageBox::information(QApplication::activeWindow(), tr("Error"), tr("Unable to save patch set file."));
        return;
    }
    // completeBaseName cuts only the last suffix, so "Gloss.v2.pxf" is shown as "Gloss.v2".
    _patchSetLabel->setText(QFileInfo(path).completeBaseName());
    emit sgRebuildAssetView(PatchSetViewFilesDetail::currentType());
}

void PatchSetView::fillSourceProfiles()
{
    // While this flag is set, on_cbSourceProfiles_activated returns at once, so changing the
    // entries cannot load a profile or reset the chart. It must be cleared again before leaving.
    fillingProfiles = true;
    cbSourceProfiles->clear();
    sourceProfiles.clear();
    collectSourceProfiles();
    profileListColorSpace = WorkflowModel::getColorSpace();
    // The item data carries the canonical path, which on_cbSourceProfiles_activated later passes
    // to onOptimizeProfileDropped; the visible text is just the file name.
    for (auto it = sourceProfiles.cbegin(); it != sourceProfiles.cend(); ++it)
        cbSourceProfiles->addItem(it.value().fileName(), WorkspaceUtilities::nativeCanonicalPath(it.value()));
    // The placeholder goes in at position 0 and moves the profiles up, so they start at index 1
    // and an index of 0 or less means no choice. With 12 profiles it reads "Select a Profile (12
    // found)...".
    cbSourceProfiles->insertItem(0, sourceProfiles.isEmpty()
                                        ? tr("No profiles found.")
                                        : tr("Select a Profile (%1 found)...").arg(sourceProfiles.size()));
    cbSourceProfiles->setCurrentIndex(0);
    fillingProfiles = false;
}

void PatchSetView::collectSourceProfiles()
{
    const int mask = WorkspaceUtilities::profileFilterMask(WorkflowModel::getWorkflowType(), WorkflowModel::getColorSpace());
    const QString userFolder = WorkspaceUtilities::userIccProfileFolder();
    const QString systemFolder = WorkspaceUtilities::systemIccProfileFolder();
    WorkspaceUtilities::profilesInFolder(userFolder, mask, &sourceProfiles, true, true);
    WorkspaceUtilities::profilesInFolder(systemFolder, mask, &sourceProfiles, true, true);
    const QString none = StringsFactory::getInstance()->none;
    for (const QString& hotFolder : WorkflowSettings::instance()->hotFolders()) {
        const QString folder = QDir::toNativeSeparators(hotFolder);
        // The user and system folders have just been scanned, so a hot folder whose path contains
        // either of them is skipped, as is the "none" entry, which is not a folder.
        if (folder == none || folder.contains(userFolder, Qt::CaseInsensitive)
            || folder.contains(systemFolder, Qt::CaseInsensitive))
            continue;
        WorkspaceUtilities::profilesInFolder(folder, mask, &sourceProfiles, false, false);
    }
}

void PatchSetView::on_cbSourceProfiles_activated(int index)
{
    if (fillingProfiles)
        return;
    // Without a chosen profile the chart is reset and, except in the QA workflow, both patch
    // panels are disabled.
    if (index <= 0) {
        if (PatchSetViewFilesDetail::currentType() != eWorkflowType::PrinterQA) {
            _numberOfPatchesWidget->setEnabled(false);
            _additionalPatchesWidget->setEnabled(false);
        }
        model->resetChartInfo();
        onUpdateView();
        return;
    }
    // The index is remembered only after the profile was accepted, so a refused choice puts the
    // combo box back on the last one that worked.
    if (onOptimizeProfileDropped(cbSourceProfiles->itemData(index).toString()))
        lastProfileIndex = index;
    else
        cbSourceProfiles->setCurrentIndex(lastProfileIndex);
}

bool PatchSetView::onOptimizeProfileDropped(QString path)
{
    // These refusals happen before the model is touched, so the current chart stays as it is when
    // the caller gets false.
    if (path.isEmpty()
        || !QuartzelSDKWrapper::instance()->checkProfileForWorkflow(path, WorkflowModel::getColorSpace(),
                                                                     PatchSetViewFilesDetail::currentType()))
        return false;
    {
        OverrideCursor cursor(Qt::WaitCursor);
        if (!model->selectOptimizationProfile(path))
            return false;
        // The step turns green only if the chart already has patches; choosing a profile is not
        // enough.
        if (model->patchCount() > 0)
            emit sgWorkflowStepSetGreen(eWorkflowStep::PatchSet, true);
    }
    showProfileInks(path);
    const QString title = QFileInfo(path).completeBaseName();
    // The chart takes the profile's name as its title, replacing the earlier one, and the label is
    // kept equal to it.
    model->testChartInfo()->setTitle(title);
    _patchSetLabel->setText(title);
    return true;
}

void PatchSetView::showProfileInks(const QString& path)
{
    for (QuvGlossyButton* button : {_5Button, _6Button, _7Button, _8Button})
        button->setDoMouseHover(false);
    // For a profile colour space of 1 or less there are no extra inks to read, and the ink buttons
    // keep their present visibility.
    if (Quvx::ColorValue::getProfileColorSpace(path) <= 1)
        return;
    QList<PlusNColor> inks;
    model->plusNColorsFromProfile(path, inks);
    setupInkButtons(inks);
}
