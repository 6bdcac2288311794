#pragma once

#include "BaseAssetTreeView.h"

// The tree of the saved-workflow selector. Its items carry their workflow
// type and printer colour space; loading one hands its full path to the
// workflow model.
class WorkflowAssetTreeView : public BaseAssetTreeView
{
    Q_OBJECT
public:
    explicit WorkflowAssetTreeView(QWidget* parent);
    ~WorkflowAssetTreeView() override;

    QString folderForFile(const QString& fileName) override;
    QAction* selectWorkflowAction() const { return m_selectWorkflowAction; }

signals:
    void sgLoadWorkFlow(QString path);

public slots:
    void onLoadWorkflow();

protected:
    void createActions() override;
    void handleAltW() override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void applyScrollBarStyle();

    QAction* m_selectWorkflowAction = nullptr;
};
