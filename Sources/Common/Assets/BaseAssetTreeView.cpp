/*
 * Provides the shared behaviour of the asset trees: selecting files, and deleting, renaming or
 * moving them on disk. A press ends in onFileSelected, which fills m_selectedFiles and switches
 * the actions; the actions then work on that list and find each file through folderForFile. After
 * a change on disk, requestRebuild signals through the assets model instead of editing the rows.
 * Renaming takes two steps, onRenameFile and onUpdateFileName, joined by m_renaming, m_renamePath
 * and m_editedIndex. Keyboard and mouse handlers share the flags that decide when several
 * measurements may be selected.
 */
#include "BaseAssetTreeView.h"

#include "AssetsModel.h"
#include "BaseAssetView.h"
#include "FileManager.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStandardPaths>

namespace AssetTreeFiles {

// Goes by the name alone. Measurements are the kind that can be selected several at a time, so
// this test steers onFileSelected and the Shift key.
bool isMeasurementName(const QString& name)
{
    return name.endsWith(QLatin1String(".mxf"), Qt::CaseInsensitive);
}

// Blocks until the user closes the box. Callers put the tree in order first, because it stays
// visible behind the box.
void showWarning(const QString& text, const QString& reason = QString())
{
    QMessageBox box(QMessageBox::Information, BaseAssetTreeView::tr("Warning"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setInformativeText(reason);
    box.exec();
}

// The machine's ICC profile folders, each ending in "/".
QStringList systemProfileFolders()
{
    // cleanPath drops a closing slash, so exactly one is added. That slash matters to
    // userMayChange: a folder "icc-old" must not pass for something inside "icc".
    QStringList folders{QDir::cleanPath(WorkspaceUtilities::systemIccProfileFolder()) + QLatin1Char('/')};
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        if (data != userData)
            folders << QDir::cleanPath(data + QStringLiteral("/color/icc")) + QLatin1Char('/');
    folders << QStringLiteral("/var/lib/colord/icc/");
    folders.removeDuplicates();
    return folders;
}

// A file the user may delete or rename: in a writable folder that is not
// one of the machine's profile folders.
bool userMayChange(const QString& folder)
{
    // An empty path means no folder is known for the name, as with folderForFile of this class;
    // the disk is then not consulted.
    if (folder.isEmpty())
        return true;
    // Brings the folder into the same form as the system folders, absolute and with one closing
    // slash, so that a system folder itself matches as well as those below it.
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + QLatin1Char('/');
    for (const QString& system : systemProfileFolders())
        if (clean.startsWith(system))
            return false;
    // The folder is asked, not the file, because on Unix deleting and renaming need write
    // permission on the directory.
    return QFileInfo(clean).isWritable();
}

}


BaseAssetTreeView::BaseAssetTreeView(const QString& objectName, QWidget* parent)
    : QTreeView(parent)
{
    // The tree starts drags but takes no drops, and begins with single selection; keyPressEvent
    // widens that when Shift goes down on a measurement. createActions has to run here, since
    // updateFileActions and the key handling use the actions without a null check.
    setObjectName(objectName);
    setHeaderHidden(true);
    setAnimated(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFocusPolicy(Qt::WheelFocus);
    setDragDropMode(QAbstractItemView::DragOnly);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    createActions();
}

BaseAssetTreeView::~BaseAssetTreeView() = default;

// The tree is the actions' parent and deletes them with itself. Parenting alone does not make
// their shortcuts active on the widget; keyPressEvent triggers them itself.
void BaseAssetTreeView::createActions()
{
    m_deleteAction = new QAction(tr("Delete File"), this);
    m_deleteAction->setShortcuts(QKeySequence::Delete);
    connect(m_deleteAction, &QAction::triggered, this, &BaseAssetTreeView::onDeleteFile);
    m_renameAction = new QAction(tr("Rename File"), this);
    m_renameAction->setShortcut(QKeySequence(tr("Alt+N"), QKeySequence::NativeText));
    connect(m_renameAction, &QAction::triggered, this, &BaseAssetTreeView::onRenameFile);
    m_showInFinderAction = new QAction(tr("Show in Finder"), this);
    m_showInFinderAction->setShortcut(QKeySequence(tr("Alt+F"), QKeySequence::NativeText));
    connect(m_showInFinderAction, &QAction::triggered, this, &BaseAssetTreeView::onShowInFinder);
}

// Called by keyPressEvent for Alt+W; does nothing at this level.
void BaseAssetTreeView::handleAltW()
{
}

void BaseAssetTreeView::handleAltShortcut(eWorkflowType, QKeyEvent*)
{
}

// Callers join the file name directly to the result, so an answer that is not empty has to end in
// a separator; onShowInFinder also relies on that.
QString BaseAssetTreeView::folderForFile(const QString&)
{
    return QString();
}

// Stores the pointers without owning them. Both are tested for null where they are used, so a tree
// without a model works but triggers no rebuild.
void BaseAssetTreeView::setAssetsModel(AssetsModel* model, BaseAssetView* view)
{
    m_assetsModel = model;
    m_assetView = view;
}

eWorkflowType BaseAssetTreeView::currentWorkflowType()
{
    return static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
}

// Announces the need and leaves the work to whoever is connected. The rows may be replaced during
// this call, so an index taken before it should not be used afterwards.
void BaseAssetTreeView::requestRebuild()
{
    if (!m_assetsModel)
        return;
    if (m_workflowTree)
        emit m_assetsModel->sgRebuildWorkflowSelector(true);
    else
        emit m_assetsModel->sgRebuildAssetView(currentWorkflowType());
}

// The file name counts only for the optimization workflow, where the file is looked up; the other
// kinds follow from workflow type and colour space alone.
QString BaseAssetTreeView::patchSetFolderFor(const QString& fileName) const
{
    const int colorSpace = WorkflowModel::getColorSpace();
    switch (currentWorkflowType()) {
    case eWorkflowType::PrinterProfileOptimization:
        return WorkspaceUtilities::findAssetFile(fileName, static_cast<int>(eWorkflowType::PrinterProfileOptimization),
                                                 static_cast<int>(eWorkflowStep::PatchSet));
    case eWorkflowType::PrinterProfileLinearization:
    case eWorkflowType::PrinterQA:
        return WorkspaceUtilities::linearizationPatchSetsFolder(colorSpace);
    default:
        return WorkspaceUtilities::patchSetsFolder(colorSpace);
    }
}

QString BaseAssetTreeView::testChartFolder() const
{
    return WorkspaceUtilities::testChartsFolderFor(int(currentWorkflowType()), WorkflowModel::getColorSpace());
}

QString BaseAssetTreeView::measurementFolderFor(const QString& fileName) const
{
    const int colorSpace = WorkflowModel::getColorSpace();
    switch (currentWorkflowType()) {
    case eWorkflowType::PrinterQA:
        // Reads the reference folder on each call. A name present in both folders is taken for a
        // reference measurement.
        return AssetsModel::getReferenceMeasurements().contains(fileName)
            ? WorkspaceUtilities::referenceMeasurementsFolder(colorSpace)
            : WorkspaceUtilities::qaMeasurementsFolder(colorSpace);
    case eWorkflowType::PrinterProfileLinearization:
        return WorkspaceUtilities::linearizationMeasurementsFolder(colorSpace);
    case eWorkflowType::DataAnalysis:
        return WorkspaceUtilities::findAssetFile(fileName, static_cast<int>(eWorkflowType::DataAnalysis),
                                                 static_cast<int>(eWorkflowStep::Measurement));
    case eWorkflowType::PrinterProfileOptimization:
        return WorkspaceUtilities::optimizationMeasurementsFolder(colorSpace);
    case eWorkflowType::DisplayQA:
    case eWorkflowType::ProjectorQA:
        return WorkspaceUtilities::displayQAReferenceMeasurementsFolder();
    case eWorkflowType::DisplayProfile:
        return WorkspaceUtilities::displayPatchSetsFolder();
    default:
        return WorkspaceUtilities::measurementsFolder(colorSpace);
    }
}

// A pressed measurement brings along every other selected measurement, and rows of another kind
// are dropped: with a.mxf, b.mxf and c.icc selected, pressing a.mxf gives a.mxf and b.mxf. Any
// other row stands alone, and its text is taken as it is, so the list can also hold a category's
// caption.
void BaseAssetTreeView::onFileSelected(const QModelIndex& index)
{
    m_selectedFiles.clear();
    const QString pressed = index.data(Qt::DisplayRole).toString();
    if (!AssetTreeFiles::isMeasurementName(pressed)) {
        m_selectedFiles << pressed;
    } else {
        const QModelIndexList selected = selectedIndexes();
        for (const QModelIndex& item : selected) {
            const QString name = item.data(Qt::DisplayRole).toString();
            if (AssetTreeFiles::isMeasurementName(name))
                m_selectedFiles << name;
        }
    }
    updateFileActions();
}

// Files of the machine, or in a folder the user may not write, are neither
// deleted nor renamed.
void BaseAssetTreeView::updateFileActions()
{
    // One file that may not be changed switches both actions off for the whole selection. An empty
    // list leaves them on; the slots test for that themselves.
    bool mayChange = true;
    for (const QString& name : qAsConst(m_selectedFiles))
        mayChange = mayChange && AssetTreeFiles::userMayChange(folderForFile(name));
    m_deleteAction->setEnabled(mayChange);
    m_renameAction->setEnabled(mayChange);
}

void BaseAssetTreeView::onShowInFinder()
{
    if (m_selectedFiles.isEmpty())
        return;
    QString folder = folderForFile(m_selectedFiles.first());
    // Removes the closing separator that folderForFile supplies.
    folder.chop(1);
    FileManager::showFolder(folder);
}

void BaseAssetTreeView::onDeleteFile()
{
    // A key triggers the action also while it is off.
    if (m_selectedFiles.isEmpty() || !m_deleteAction->isEnabled())
        return;
    // Works on a copy, since a question box or a rebuild inside the loop can lead to a new
    // selection while the names are still being gone through.
    const QStringList names = m_selectedFiles;
    for (const QString& name : names) {
        const QString path = folderForFile(name) + name;
        if (!QFile::exists(path))
            continue;
        const QMessageBox::StandardButton answer = QMessageBox::question(
            QApplication::activeWindow(), tr("Delete File"), tr("Do you really want to delete %1?").arg(name),
            QMessageBox::Yes | QMessageBox::No);
        // A refusal spares this file alone; the questions for the remaining files still follow.
        if (answer != QMessageBox::Yes)
            continue;
        if (!QFile::remove(path))
            AssetTreeFiles::showWarning(tr("Unable to delete %1").arg(name));
        requestRebuild();
    }
    // Also reached when files were already gone from disk, so their stale rows disappear.
    requestRebuild();
}

// First half of a rename. The path is noted before the editor opens, because the row's text is
// about to change and would no longer lead to the file.
void BaseAssetTreeView::onRenameFile()
{
    if (m_selectedFiles.size() != 1 || !m_renameAction->isEnabled())
        return;
    m_renamePath = folderForFile(m_selectedFiles.first()) + m_selectedFiles.first();
    const QModelIndexList selected = selectedIndexes();
    if (selected.isEmpty())
        return;
    // A persistent editor does not close by itself; onUpdateFileName has to close it. Here
    // indexWidget returns that editor, so it can be given the focus.
    openPersistentEditor(selected.first());
    m_editedIndex = selected.first();
    if (QWidget* editor = indexWidget(m_editedIndex))
        editor->setFocus(Qt::ActiveWindowFocusReason);
    m_renaming = true;
}

void BaseAssetTreeView::onUpdateFileName()
{
    if (!m_renaming)
        return;
    // Cleared before the editor is committed and closed, so a second call caused by that, or by
    // Return and another signal together, finds nothing to do.
    m_renaming = false;
    // The editor's text reaches the item only when it is committed.
    if (QWidget* editor = indexWidget(m_editedIndex))
        commitData(editor);
    closePersistentEditor(m_editedIndex);
    const QFileInfo old(m_renamePath);
    const QString newName = m_editedIndex.data(Qt::DisplayRole).toString();
    // The commit has already put the typed text into the row, so giving up the rename means
    // writing the old name back.
    auto restoreOldName = [this, &old] {
        if (m_assetView && m_editedIndex.isValid())
            m_assetView->itemModel()->setData(m_editedIndex, old.fileName(), Qt::DisplayRole);
    };
    if (newName.isEmpty()) {
        restoreOldName();
        return;
    }
    QString newPath = folderForFile(old.fileName()) + newName;
    if (newPath == m_renamePath)
        return;
    if (!old.exists()) {
        AssetTreeFiles::showWarning(tr("Unable to save %1").arg(m_selectedFiles.value(0)));
        return;
    }
    // The file keeps its kind: "run2mxf" is no measurement name, "run2.MXF" is.
    const QString oldSuffix = old.suffix();
    // Compared with its dot and regardless of case. For a.mxf, typing "b" gives b.mxf, "b.MXF"
    // stays, and "b.txt" becomes b.txt.mxf. A file without a suffix takes the name as typed.
    if (!oldSuffix.isEmpty() && QFileInfo(newPath).suffix() != oldSuffix
        && !newPath.endsWith(QLatin1Char('.') + oldSuffix, Qt::CaseInsensitive))
        newPath += QLatin1Char('.') + oldSuffix;
    // Typing "a" for a.mxf arrives back at the present name. Nothing changes on disk, but the row
    // has lost its suffix and needs it back.
    if (newPath == m_renamePath) {
        restoreOldName();
        return;
    }
    // A refused name leaves the row with the file's name on disk, also
    // while the refusal is read.
    // A typed name names a file in this folder, never a path elsewhere.
    if (newName.contains(QLatin1Char('/'))) {
        restoreOldName();
        AssetTreeFiles::showWarning(tr("Unable to rename %1").arg(old.fileName()),
                                    tr("A file name may not contain \"/\"."));
        return;
    }
    // QFile::rename does not overwrite: a name already taken fails here and both files stay as
    // they were.
    if (!QFile::rename(m_renamePath, newPath)) {
        restoreOldName();
        AssetTreeFiles::showWarning(tr("Unable to rename %1").arg(old.fileName()));
        return;
    }
    if (oldSuffix.compare(QLatin1String("mxf"), Qt::CaseInsensitive) == 0)
        renameMeasurementText(m_renamePath, newPath, oldSuffix);
    requestRebuild();
}

// A measurement's text twin (a.mxf beside a.txt) follows its new name.
void BaseAssetTreeView::renameMeasurementText(const QString& oldPath, const QString& newPath, const QString& suffix)
{
    // Cutting by the old suffix's length suits both paths, because the new one ends in the same
    // suffix, whatever its case: "run.mxf" without three characters is "run.", then "run.txt". The
    // outcome is not checked, as a measurement need not have a text file.
    const QString oldText = oldPath.left(oldPath.size() - suffix.size()) + QLatin1String("txt");
    const QString newText = newPath.left(newPath.size() - suffix.size()) + QLatin1String("txt");
    QFile::rename(oldText, newText);
}

void BaseAssetTreeView::onSaveAsFile()
{
    if (m_selectedFiles.size() != 1)
        return;
    const QString name = m_selectedFiles.first();
    const QString path = folderForFile(name) + name;
    const QString target = QFileDialog::getSaveFileName(this, tr("Save As"), path,
                                                        QStringLiteral("*.%1").arg(QFileInfo(path).suffix()));
    // An empty answer means the dialog was cancelled.
    if (target.isEmpty() || target == path)
        return;
    if (QFile::exists(path) && QFile::rename(path, target))
        requestRebuild();
    else
        AssetTreeFiles::showWarning(tr("Unable to save %1").arg(name));
}

// The order of the tests decides: an open rename takes all keys, then come deleting, the Alt
// commands and Shift, and what is left goes to QTreeView.
void BaseAssetTreeView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (m_renaming) {
        if (key == Qt::Key_Return)
            onUpdateFileName();
        return;
    }
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        m_deleteAction->trigger();
        return;
    }
    // An exact comparison, so Alt together with Shift or Control does not count.
    const bool altAlone = event->modifiers() == Qt::AltModifier;
    if (altAlone && key == Qt::Key_N) {
        m_renameAction->trigger();
        return;
    }
    // Looks at the row of the last left press, not at the one now under the pointer. Empty space
    // gives an empty text and so no measurement.
    const bool overMeasurement = AssetTreeFiles::isMeasurementName(indexAt(m_dragStartPosition).data(Qt::DisplayRole).toString());
    if (altAlone) {
        if (key == Qt::Key_F)
            m_showInFinderAction->trigger();
        else if (key == Qt::Key_W)
            handleAltW();
        // Other Alt combinations end here and do not reach the tree's own key handling.
        return;
    }
    if (key == Qt::Key_Shift && overMeasurement) {
        // Switched on when the key goes down, so that the following click already extends the
        // selection; mousePressEvent switches back once neither flag is set.
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_multiSelect = true;
        return;
    }
    QTreeView::keyPressEvent(event);
}

void BaseAssetTreeView::keyReleaseEvent(QKeyEvent* event)
{
    // With two or more files selected the flags stay set after the key is released, so the next
    // press, which may start a drag, does not reduce the selection to one row.
    if (m_selectedFiles.size() <= 1) {
        if (event->key() == Qt::Key_Shift)
            m_multiSelect = false;
        else if (event->key() == Qt::Key_Control)
            m_controlHeld = false;
    }
    if (event->modifiers() == Qt::AltModifier) {
        const eWorkflowType type = currentWorkflowType();
        if (type == eWorkflowType::Unknown)
            return;
        handleAltShortcut(type, event);
    }
    QWidget::keyReleaseEvent(event);
}

void BaseAssetTreeView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragStartPosition = event->pos();
    // Has to come before the base class handles the press, because QTreeView selects according to
    // the mode in force at that moment.
    if (selectionMode() == QAbstractItemView::ExtendedSelection && !m_multiSelect && !m_controlHeld)
        setSelectionMode(QAbstractItemView::SingleSelection);
    QTreeView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->pos());
    // Sent after the base class has dealt with the press, so receivers see the updated selection.
    if (event->button() == Qt::RightButton && index.isValid())
        emit sgRightPressed(index);
}

void BaseAssetTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    // After a finished drag the flags are cleared, and the next press returns to single selection.
    if (event->button() == Qt::LeftButton && m_dragFinished) {
        emit sgAssetReleased();
        m_dragFinished = false;
        m_multiSelect = false;
        m_controlHeld = false;
    }
    QTreeView::mouseReleaseEvent(event);
}

// Left empty, it still counts as handling the event, so no parent widget opens a menu of its own.
void BaseAssetTreeView::contextMenuEvent(QContextMenuEvent*)
{
}

QModelIndex BaseAssetTreeView::menuRow(const QContextMenuEvent* event) const
{
    // A menu called up by keyboard has no meaningful pointer position, so the current row is used.
    // A mouse click on empty space gives an invalid index, which callers have to expect.
    return event->reason() == QContextMenuEvent::Mouse ? indexAt(event->pos()) : currentIndex();
}
