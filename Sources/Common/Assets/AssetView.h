#pragma once

#include "BaseAssetView.h"

#include <QFileInfo>
#include <QList>
#include <QMap>

class AssetTreeView;
class QStandardItem;
class QuorvaneStandardItem;

// The asset panel beside the workflow pages: for the workflow type in use,
// one tree of the workspace files that belong to it, a grey category per
// kind of file, one item per file. Each rebuild lists the folders anew and
// opens the categories the user left open, remembered per workflow kind and,
// for the printer kinds, per chart colour space.
class AssetView : public BaseAssetView
{
    Q_OBJECT
public:
    explicit AssetView(QWidget* parent);
    ~AssetView() override;

    void setAssetsModel(AssetsModel* model) override;
    AssetTreeView* assetTreeView() const;

    // The categories a rebuild opens for the current workflow type.
    QList<eWorkflowStep> expandedCategories() const;

public slots:
    void onRebuildAssetView(eWorkflowType type);
    void onRefreshAssetView(eWorkflowType type, eWorkflowStep step);
    void onRefreshAssetView(eWorkflowType type, const QList<eWorkflowStep>& steps);
    void onAssetSelected(const QModelIndex& index);
    void onNodeExpanded(const QModelIndex& index);

private slots:
    void setDisplayNodeSettings(const QString& currentNode, bool expanded);
    void setProjectorNodeSettings(const QString& currentNode, bool expanded);
    void setPrinterNodeSettings(const QString& currentNode, bool expanded);
    void setPrinterLinearizationNodeSettings(const QString& currentNode, bool expanded);
    void setDisplayQANodeSettings(const QString& currentNode, bool expanded);
    void setDisplayUniformityNodeSettings(const QString& currentNode, bool expanded);
    void setPrinterQANodeSettings(const QString& currentNode, bool expanded);
    void setSwatchelNodeSettings(const QString& currentNode, bool expanded);
    void setPatchSetEditorNodeSettings(const QString& currentNode, bool expanded);
    void setDataAnalysisNodeSettings(const QString& currentNode, bool expanded);
    void setDeviceLinkNodeSettings(const QString& currentNode, bool expanded);

private:
    struct NodeSetting
    {
        QString text;
        int step;
    };
    struct FileCategory
    {
        QString text;
        QStringList files;
        QString icon;
    };

    void buildScreenTree(const QList<FileCategory>& documents, void (AssetView::*fillWorkflows)(QStandardItem*));
    void buildDisplayTree();
    void buildProjectorTree();
    void buildPrinterTree();
    void buildOptimizationTree();
    void buildLinearizationTree();
    void buildDisplayQATree();
    void buildProjectorQATree();
    void buildPrinterQATree();
    void buildSwatchelProofTree();
    void buildDataAnalysisTree();
    void buildMeasureChartTree();
    void buildMeasureReferenceTree();
    void buildDeviceLinkTree();
    void buildPatchSetEditorTree();
    void buildUniformityTree();
    void clearTree();
    void clearTreeAndShrink();

    // Empties the model and answers its root below the spacer row.
    QStandardItem* startTree();
    // Shows the filled model; with expandAll every category opens.
    void finishTree(bool expandAll);
    QuorvaneStandardItem* patchSetCategory();
    QuorvaneStandardItem* testChartCategory();
    QuorvaneStandardItem* measurementCategory();
    void addMeasureChartCategory(QStandardItem* parent);
    void addMeasureReferenceCategory(QStandardItem* parent);
    void addMeasureChartWorkflowCategory(QStandardItem* parent);
    void addMeasureReferenceWorkflowCategory(QStandardItem* parent);
    void fillDisplayWorkflows(QStandardItem* category);
    void fillProjectorWorkflows(QStandardItem* category);
    void fillPrinterWorkflows(QStandardItem* category);
    void fillIccProfiles(QStandardItem* category);
    void addIccProfileCategory(QStandardItem* root);
    void addWorkflowCategory(QStandardItem* root, void (AssetView::*fill)(QStandardItem*));
    void fillProfilesOfKinds(QStandardItem* category, const QList<int>& kinds);
    void collectProfilesOfKinds(const QList<int>& kinds);
    // The profiles of the kinds in the ICC folders (recursively) and the hot
    // folders; a later folder's profile replaces one of the same base name.
    static QMap<QString, QFileInfo> profileTable(const QList<int>& kinds, bool ownOnly);
    // A grey category holding one item per listed file.
    static QuorvaneStandardItem* fileCategory(const QString& text, const QStringList& files, const QString& icon,
                                              bool workflowTip = false);
    static void addFileItems(QStandardItem* category, const QStringList& files, const QString& icon, bool workflowTip);
    static void addProfileItems(QStandardItem* category, const QMap<QString, QFileInfo>& profiles);
    void storeNodeSetting(const QList<NodeSetting>& table, const QString& currentNode, bool expanded);

    // Set while the panel opens and closes categories itself: only the
    // user's own expanding and collapsing is remembered.
    bool m_arranging = false;
};
