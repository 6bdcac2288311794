#pragma once

#include "BaseAssetView.h"

class QStandardItem;
class WorkflowAssetTreeView;

// The workflow selector: the workflows saved in the workspace, one section per
// workflow kind the edition shows (printer sections with a sub-heading per
// kind), every node open. A left press on a saved workflow loads it.
class WorkflowAssetView : public BaseAssetView
{
    Q_OBJECT
public:
    explicit WorkflowAssetView(QWidget* parent);
    ~WorkflowAssetView() override;

    void setAssetsModel(AssetsModel* model) override;
    WorkflowAssetTreeView* workflowTreeView() const;

signals:
    void sgLoadWorkFlow(QString path);

public slots:
    void onWorkFlowSelected(QModelIndex index);
    // Builds the whole tree again; the argument changes nothing.
    void onRebuildWorkflowSelector(bool show);

private:
    QStandardItem* heading(const QString& text) const;
    void addWorkflowItems(QStandardItem* parent, const QStringList& files, const QString& icon, int type,
                          int colorSpace) const;
    QStandardItem* printerSubHeading(const QString& text, const QString& icon, int type, bool cmykColorSpaces) const;
    void addDisplaySection(QStandardItem* root);
    void addProjectorSection(QStandardItem* root);
    void addRgbPrinterSection(QStandardItem* root);
    void addCmykPrinterSection(QStandardItem* root);
    void addPrinterQualitySection(QStandardItem* root);
    void addDeviceLinkSection(QStandardItem* root);
    void addDisplayQASection(QStandardItem* root);
};
