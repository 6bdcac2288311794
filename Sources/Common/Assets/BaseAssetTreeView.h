#pragma once

#include "WorkflowTypes.h"
#include "WorkflowView.h"

#include <QPersistentModelIndex>
#include <QPoint>
#include <QStringList>
#include <QTreeView>

class AssetsModel;
class BaseAssetView;
class QAction;
class QPixmap;

// The tree widget of the asset panels. Its items are the names of workspace
// documents under category rows. It keeps the names of the selected files
// and works on the files themselves: delete, rename in place, move (save as),
// show the folder in the file manager, and drag the files onto the workflow
// bar's step buttons. Where a listed file lives is the subclass's answer
// (folderForFile); after every change on disk the catalogue is asked to
// rebuild the asset view for the current workflow type.
class BaseAssetTreeView : public QTreeView
{
    Q_OBJECT
public:
    BaseAssetTreeView(const QString& objectName, QWidget* parent);
    ~BaseAssetTreeView() override;

    // Keeps the catalogue and the panel that shows this tree; owns neither.
    void setAssetsModel(AssetsModel* model, BaseAssetView* view);
    AssetsModel* assetsModel() const { return m_assetsModel; }

    // The workspace folder, ending in a separator, of a listed file; empty
    // for a kind the tree does not know.
    virtual QString folderForFile(const QString& fileName);

    const QStringList& selectedFileNames() const { return m_selectedFiles; }
    bool isRenaming() const { return m_renaming; }
    QAction* deleteFileAction() const { return m_deleteAction; }
    QAction* renameFileAction() const { return m_renameAction; }
    QAction* showInFinderFileAction() const { return m_showInFinderAction; }

    // Folders of the printer documents in the current workflow type and
    // chart colour space, shared by the drag and the load actions.
    QString patchSetFolderFor(const QString& fileName) const;
    QString testChartFolder() const;
    QString measurementFolderFor(const QString& fileName) const;

signals:
    void sgAssetDragged(AssetType asset);
    void sgAssetReleased();
    void sgAnimateUpdate(eWorkflowStep step);
    // A file pressed with the right button, before its menu opens.
    void sgRightPressed(const QModelIndex& index);

public slots:
    // The pressed file, or every selected measurement when a measurement is
    // pressed, becomes the list of selected file names.
    void onFileSelected(const QModelIndex& index);
    // Finishes a rename in progress.
    void onUpdateFileName();

private slots:
    void onShowInFinder();
    void onDeleteFile();
    void onRenameFile();
    void onSaveAsFile();

protected:
    virtual void createActions();
    virtual void handleAltW();
    virtual void handleAltShortcut(eWorkflowType type, QKeyEvent* event);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // The row a context menu is for: the one under the pointer, or the
    // current row when the keyboard opened the menu.
    QModelIndex menuRow(const QContextMenuEvent* event) const;

    static eWorkflowType currentWorkflowType();
    // The catalogue rebuilds the asset view (or the workflow selector for a
    // tree marked as the workflow tree).
    void requestRebuild();
    // Delete and rename are offered only on files the user may change.
    void updateFileActions();

    AssetsModel* m_assetsModel = nullptr;
    BaseAssetView* m_assetView = nullptr;
    QPersistentModelIndex m_editedIndex;
    QPoint m_dragStartPosition;
    QStringList m_selectedFiles;
    QAction* m_deleteAction = nullptr;
    QAction* m_renameAction = nullptr;
    QAction* m_showInFinderAction = nullptr;
    QString m_renamePath;
    bool m_dragFinished = false;
    bool m_multiSelect = false;
    bool m_renaming = false;
    bool m_controlHeld = false;
    bool m_workflowTree = false;

private:
    struct DragPlan;
    bool planDrag(const QString& name, DragPlan& plan);
    bool planProfileDrag(const QString& name, DragPlan& plan);
    bool planMeasurementDrag(const QString& name, DragPlan& plan);
    QPixmap countBadgeImage(int count) const;
    void runDrag(const DragPlan& plan);
    void renameMeasurementText(const QString& oldPath, const QString& newPath, const QString& suffix);
};
