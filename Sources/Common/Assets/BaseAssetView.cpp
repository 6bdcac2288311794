/*
 * Sets up the common state of an asset panel and starts its item tree with a spacer row;
 * subclasses supply the rest.
 */
#include "BaseAssetView.h"

#include "BaseAssetTreeView.h"
#include "QuorvaneStandardItem.h"

BaseAssetView::BaseAssetView(QWidget* parent, BaseAssetTreeView* treeView)
    : QWidget(parent)
    , m_treeView(treeView)
    , m_assetsModel(nullptr)
{
    setObjectName(QStringLiteral("_assetView"));
}

BaseAssetView::~BaseAssetView() = default;

void BaseAssetView::clearSelection()
{
    m_treeView->clearSelection();
}

QStandardItem* BaseAssetView::rootWithSpacer()
{
    QStandardItem* root = m_itemModel.invisibleRootItem();
    // The model takes ownership. Each call appends another spacer, so clear the model first.
    root->appendRow(new QuorvaneStandardItem(QString(), false));
    return root;
}
