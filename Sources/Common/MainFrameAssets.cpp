// The main window's asset panel: the asset tree of the current workflow and
// the saved-workflow selector on two pages of one stack, the information
// panel below them, and the routing of the trees' signals.
#include "MainFrame.h"

#include "AssetTreeView.h"
#include "AssetView.h"
#include "AssetsModel.h"
#include "InfoView.h"
#include "LinkProfileSettingsView.h"
#include "LinkProfileView.h"
#include "ModelFactory.h"
#include "SelectProfilesView.h"
#include "SlidingStackedWidget.h"
#include "WorkflowAssetTreeView.h"
#include "WorkflowAssetView.h"
#include "WorkflowButton.h"
#include "WorkflowModel.h"
#include "WorkflowView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace MainFrameAssetPanel {

// Reads the type afresh on each call, so a caller gets the workflow current at that moment. The
// cast takes the model's value as it is, with no range check.
eWorkflowType currentType()
{
    return static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
}

// A page of the panel's stack that holds one tree.
QWidget* treePage(QWidget* parent, QWidget* tree, const QString& objectName)
{
    // Adding the tree to the page's layout also makes the page its parent. The tree thus leaves
    // the panel that handed it over, is shown and hidden with the page, and is deleted with it.
    auto* page = new QWidget(parent);
    page->setObjectName(objectName);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree);
    return page;
}

}

void MainFrame::buildAssetPanel()
{
    // The cast is unchecked: the asset area must already have a vertical box layout when this
    // runs.
    auto* layout = static_cast<QVBoxLayout*>(m_assetArea->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    m_switchWorkflowSelector = new QPushButton(tr("Saved Workflows"), m_assetArea);
    m_switchWorkflowSelector->setObjectName(QStringLiteral("_switchWorkflowSelector"));
    m_switchWorkflowSelector->setStyleSheet(QStringLiteral("mac_btn_single"));
    m_assetsRefresh = new QPushButton(tr("Refresh"), m_assetArea);
    m_assetsRefresh->setObjectName(QStringLiteral("assetsRefresh"));
    m_assetsRefresh->setStyleSheet(QStringLiteral("mac_btn_single"));
    buttons->addWidget(m_switchWorkflowSelector);
    // The stretch takes the spare width, keeping the selector button at one end of the row and
    // Refresh at the other.
    buttons->addStretch(1);
    buttons->addWidget(m_assetsRefresh);
    layout->addLayout(buttons);

    // The panels show nothing themselves: their trees go into the stack.
    m_assetView = new AssetView(m_assetArea);
    // Neither panel is put into a layout, so left visible it would be drawn over the area's other
    // contents.
    m_assetView->hide();
    m_workflowAssetView = new WorkflowAssetView(m_assetArea);
    m_workflowAssetView->hide();
    m_assetPages = new SlidingStackedWidget(m_assetArea);
    m_assetPages->setObjectName(QStringLiteral("_assetPages"));
    // The order of the two calls matters: the asset tree becomes page 0 and the workflow selector
    // page 1, the indexes onSwitchWorkflowSelectorClicked works with.
    m_assetPages->addWidget(
        MainFrameAssetPanel::treePage(m_assetPages, m_assetView->treeView(), QStringLiteral("_assetTreePage")));
    m_assetPages->addWidget(MainFrameAssetPanel::treePage(m_assetPages, m_workflowAssetView->treeView(),
                                                          QStringLiteral("_workflowSelectorPage")));
    // The stack and the information panel share the spare height 3 to 2: of 500 pixels, about 300
    // go to the stack and 200 to the panel, size limits permitting.
    layout->addWidget(m_assetPages, 3);
    m_infoView = new InfoView(m_assetArea);
    layout->addWidget(m_infoView, 2);

    // Without a factory the panel still gets a model, so the code below and connectAssetPanel can
    // use it unchecked. Either way the window becomes its parent and deletes it.
    m_assetsModel = m_modelFactory ? m_modelFactory->createAssetsModel() : new AssetsModel(nullptr);
    m_assetsModel->setParent(this);
    m_assetView->setAssetsModel(m_assetsModel);
    m_workflowAssetView->setAssetsModel(m_assetsModel);
    m_infoView->assetsModel = m_assetsModel;
}

// Needs buildAssetPanel to have run, and the workflow view and model to exist. Step buttons are
// looked up once, so one added to the workflow view later would not be connected.
void MainFrame::connectAssetPanel()
{
    AssetTreeView* tree = m_assetView->assetTreeView();
    WorkflowAssetTreeView* workflowTree = m_workflowAssetView->workflowTreeView();
    connect(m_assetsRefresh, &QPushButton::clicked, this, &MainFrame::on_assetsRefresh_clicked);
    connect(m_switchWorkflowSelector, &QPushButton::clicked, this, &MainFrame::onSwitchWorkflowSelectorClicked);
    // The data-analysis pages forward their own rebuild requests to this window signal, so those
    // reach the asset view through this connection too.
    connect(this, &MainFrame::sgRebuildAssetView, m_assetView, &AssetView::onRebuildAssetView);
    // A document dropped on a step button may have been copied into the workspace.
    for (WorkflowButton* button : m_workflowView->findChildren<WorkflowButton*>())
        connect(button, &WorkflowButton::sgRebuildAssetView, m_assetView, &AssetView::onRebuildAssetView);
    // The cast picks the overload that takes both type and step; the bare name would be ambiguous.
    connect(m_workflowView, &WorkflowView::sgRefreshAssetView, m_assetView,
            static_cast<void (AssetView::*)(eWorkflowType, eWorkflowStep)>(&AssetView::onRefreshAssetView));
    connect(m_assetView, &AssetView::sgSetWidth, this, &MainFrame::onSetAssetViewWidth);
    connect(m_assetsModel, &AssetsModel::sgRebuildWorkflowSelector, m_workflowAssetView,
            &WorkflowAssetView::onRebuildWorkflowSelector);
    connect(m_workflowModel, &WorkflowModel::sgRebuildWorkflowSelector, m_workflowAssetView,
            &WorkflowAssetView::onRebuildWorkflowSelector);
    connect(tree, &QAbstractItemView::clicked, m_infoView, &InfoView::onFileSelected);
    // The file a right click opens the menu of is the one described.
    connect(tree, &BaseAssetTreeView::sgRightPressed, m_infoView, &InfoView::onFileSelected);

    // Both pointers are cast to the shared base because a braced list in a range loop needs a
    // single element type.
    for (BaseAssetTreeView* view : {static_cast<BaseAssetTreeView*>(tree), static_cast<BaseAssetTreeView*>(workflowTree)}) {
        connect(view, &BaseAssetTreeView::sgAnimateUpdate, m_workflowView, &WorkflowView::onAnimateUpdate);
        connect(view, &BaseAssetTreeView::sgAssetDragged, m_workflowView, &WorkflowView::onAssetDragged);
        connect(view, &BaseAssetTreeView::sgAssetReleased, m_workflowView, &WorkflowView::onAssetReleased);
    }
    connect(m_assetView, &BaseAssetView::sgAnimateUpdate, m_workflowView, &WorkflowView::onAnimateUpdate);
    // Signals of the same name end in different slots: the asset tree and the selector panel go to
    // onWorkflowDropped, the workflow tree to onLoadWorkFlow.
    connect(tree, &AssetTreeView::sgLoadWorkFlow, m_workflowModel, &WorkflowModel::onWorkflowDropped);
    connect(workflowTree, &WorkflowAssetTreeView::sgLoadWorkFlow, m_workflowModel, &WorkflowModel::onLoadWorkFlow);
    connect(m_workflowAssetView, &WorkflowAssetView::sgLoadWorkFlow, m_workflowModel, &WorkflowModel::onWorkflowDropped);
    // A profile double-clicked in the tree goes to the profile step shown.
    connect(tree, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        const QString name = index.data(Qt::DisplayRole).toString();
        // Only a profile name is looked up. Any other row gives an empty folder, as does a profile
        // the model returns none for, and the double click then loads nothing.
        const QString folder = isIccProfileFile(name) ? m_assetsModel->getProfileFolder(name) : QString();
        if (!folder.isEmpty())
            loadChosenFile(folder, name);
    });
}

void MainFrame::on_assetsRefresh_clicked()
{
    // Raised as the model's own signal, so everything listening to the model for a rebuild hears
    // it.
    emit m_assetsModel->sgRebuildAssetView(MainFrameAssetPanel::currentType());
}

void MainFrame::onSwitchWorkflowSelectorClicked()
{
    // The selector is rebuilt on each click, in both directions, before the pages slide.
    m_workflowAssetView->onRebuildWorkflowSelector(false);
    // Read once before the slide, so label and target agree. From page 0 the button changes to
    // "Assets" and page 1 slides in; from page 1 it changes to "Saved Workflows" and page 0
    // returns. The label names the page the next click leads to.
    const bool showingTree = m_assetPages->currentIndex() == 0;
    m_switchWorkflowSelector->setText(showingTree ? tr("Assets") : tr("Saved Workflows"));
    m_assetPages->slideInIdx(showingTree ? 1 : 0);
}
