#pragma once

#include "WorkflowTypes.h"

#include <QStandardItemModel>
#include <QWidget>

class AssetsModel;
class BaseAssetTreeView;
class QStandardItem;

// The base of the two asset panels: it holds the panel's tree view (made by
// the subclass, placed by the main window in a layout of its own), the shared
// catalogue and the item model the subclass fills. Row 0 of every tree is an
// empty, disabled spacer row. The panel owns neither the tree view nor the
// catalogue.
class BaseAssetView : public QWidget
{
    Q_OBJECT
public:
    BaseAssetView(QWidget* parent, BaseAssetTreeView* treeView);
    ~BaseAssetView() override;

    // Keeps the catalogue, hands it to the tree view and shows the tree.
    virtual void setAssetsModel(AssetsModel* model) = 0;
    void clearSelection();
    // The item model's root, after one spacer row has been appended to it.
    QStandardItem* rootWithSpacer();

    BaseAssetTreeView* treeView() const { return m_treeView; }
    AssetsModel* assetsModel() const { return m_assetsModel; }
    QStandardItemModel* itemModel() { return &m_itemModel; }

signals:
    // Asks the main window for a panel width.
    void sgSetWidth(int width);
    void sgAnimateUpdate(eWorkflowStep step);

protected:
    BaseAssetTreeView* m_treeView;
    AssetsModel* m_assetsModel;
    QStandardItemModel m_itemModel;
};
