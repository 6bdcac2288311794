/*
 * Turns the selected saved workflow into a full path and a workflow step, and announces both by
 * signals. The file name comes from m_selectedFiles, while the type and colour space come from the
 * data roles of the current index, so both must describe the same row when onLoadWorkflow runs.
 * The Alt+W handler and the context menu reach that slot through one action; a left press in
 * WorkflowAssetView calls it directly. folderForFile answers the separate question of where a name
 * lives, going by its extension.
 */
#include "WorkflowAssetTreeView.h"

#include "Customization.h"
#include "QuorvaneStandardItem.h"
#include "WorkspaceUtilities.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>

WorkflowAssetTreeView::WorkflowAssetTreeView(QWidget* parent)
    : BaseAssetTreeView(QStringLiteral("workflowAssetTreeView"), parent)
{
    // Called here because a virtual call from the base constructor would not reach this class's
    // override.
    createActions();
    applyScrollBarStyle();
}

WorkflowAssetTreeView::~WorkflowAssetTreeView() = default;

void WorkflowAssetTreeView::createActions()
{
    m_selectWorkflowAction = new QAction(tr("Select as workflow"), this);
    m_selectWorkflowAction->setShortcut(QKeySequence(tr("Alt+W"), QKeySequence::NativeText));
    connect(m_selectWorkflowAction, &QAction::triggered, this, &WorkflowAssetTreeView::onLoadWorkflow);
}

void WorkflowAssetTreeView::applyScrollBarStyle()
{
    verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical {background-image: url(:/scroll-background-vertical.png); width: 18px; padding-top: 20px; "
        "padding-bottom: 20px;} QScrollBar::handle:vertical {border-image: url(:/scroll-selector-vertical.png) 9 0 9 0; "
        "min-height: 20px; min-width: 18px; border-top: 9px transparent; border-bottom: 9px transparent; } "
        "QScrollBar::add-line:vertical {background-image: url(:/scroll-button-bottom.png); height: 28px;"
        "subcontrol-position: bottom; subcontrol-origin: border;} QScrollBar::sub-line:vertical {background-image: "
        "url(:/scroll-button-top.png); height: 28px; subcontrol-position: top; subcontrol-origin: border;} "
        "QScrollBar::add-page:vertical {background: none;} QScrollBar::sub-page:vertical {background: none;}"));
}

void WorkflowAssetTreeView::handleAltW()
{
    // Triggering the action, not calling the slot, makes Alt+W respect the action's enabled state.
    m_selectWorkflowAction->activate(QAction::Trigger);
}

void WorkflowAssetTreeView::onLoadWorkflow()
{
    if (m_selectedFiles.isEmpty())
        return;
    const QModelIndex index = currentIndex();
    const int colorSpace = index.data(QuorvaneStandardItem::ColorSpaceRole).toInt();
    // A row without these roles, such as a heading, reads as type 0 and ends in the default
    // branch.
    const int type = index.data(QuorvaneStandardItem::WorkflowTypeRole).toInt();
    QString folder;
    eWorkflowStep step;
    switch (type) {
    case 1:
        folder = WorkspaceUtilities::displayWorkflowsFolder();
        step = eWorkflowStep::IccDisplayProfile;
        break;
    case 2:
        folder = WorkspaceUtilities::projectorWorkflowsFolder();
        step = eWorkflowStep::IccProjectorProfile;
        break;
    // One folder function serves all four types and tells them apart by the type passed in; type 8
    // in colour space 1, for example, asks for (8, 1).
    case 6: case 7: case 8: case 9:
        folder = WorkspaceUtilities::printerProfileWorkflowsFolder(type, colorSpace);
        step = eWorkflowStep::IccProfile;
        break;
    case 13:
        // This type announces two steps: Measurement here, then PrinterQAReference through the
        // common emit at the end.
        emit sgAnimateUpdate(eWorkflowStep::Measurement);
        folder = WorkspaceUtilities::printerQAWorkflowsFolder(colorSpace);
        step = eWorkflowStep::PrinterQAReference;
        break;
    case 18:
        folder = WorkspaceUtilities::measureChartWorkflowsFolder(colorSpace);
        step = eWorkflowStep::DefineChart;
        break;
    case 19:
        folder = WorkspaceUtilities::measureReferenceWorkflowsFolder(colorSpace);
        step = eWorkflowStep::DefineChart;
        break;
    case 20:
        folder = WorkspaceUtilities::deviceLinkProfilingWorkflowsFolder();
        step = eWorkflowStep::SelectSourceProfile;
        break;
    default:
        return;
    }
    // An empty folder would leave a bare file name as the path, so the user is told and neither
    // signal below goes out.
    if (folder.isEmpty()) {
        QMessageBox::information(QApplication::activeWindow(), Customization::getInstance()->applicationName(),
                                 tr("Cannot load the selected workflow file: %1").arg(m_selectedFiles.first()),
                                 QMessageBox::Ok);
        return;
    }
    // The step is announced before the path, so directly connected receivers see the step change
    // before the load begins.
    emit sgAnimateUpdate(step);
    emit sgLoadWorkFlow(folder + m_selectedFiles.first());
}

QString WorkflowAssetTreeView::folderForFile(const QString& fileName)
{
    const auto is = [&fileName](const char* extension) {
        return fileName.endsWith(QLatin1String(extension), Qt::CaseInsensitive);
    };
    if (is(".pwxf")) {
        // The .pwxf extension is shared by several printer workflow types and colour spaces, so
        // the folder can only come from the current row's roles.
        const QModelIndex index = currentIndex();
        return WorkspaceUtilities::printerProfileWorkflowsFolder(index.data(QuorvaneStandardItem::WorkflowTypeRole).toInt(),
                                                                 index.data(QuorvaneStandardItem::ColorSpaceRole).toInt());
    }
    if (is(".dwxf"))
        return WorkspaceUtilities::displayWorkflowsFolder();
    if (is(".pjxf"))
        return WorkspaceUtilities::projectorWorkflowsFolder();
    if (is(".lsxf"))
        return WorkspaceUtilities::deviceLinkProfileSettingsFolder();
    if (is(".lwxf"))
        return WorkspaceUtilities::deviceLinkProfilingWorkflowsFolder();
    return QString();
}

void WorkflowAssetTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    const QString name = menuRow(event).data(Qt::DisplayRole).toString();
    // Headings and names with other endings, .lwxf among them, get no menu.
    const bool workflowFile = name.endsWith(QLatin1String(".pwxf"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String(".dwxf"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String(".pjxf"), Qt::CaseInsensitive);
    if (!workflowFile)
        return;
    // The load action takes its file name from this list, so it must hold the row under the menu
    // before the menu opens.
    m_selectedFiles = QStringList{name};
    QMenu menu(this);
    menu.addActions({m_selectWorkflowAction, m_deleteAction, m_renameAction, m_showInFinderAction});
    menu.exec(event->globalPos());
}
