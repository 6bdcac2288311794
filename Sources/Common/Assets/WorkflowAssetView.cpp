/*
 * Builds the selector's tree of headings and saved workflows and turns a left press into a load.
 * onRebuildWorkflowSelector empties the item model and calls one section method per section the
 * edition shows; these fetch file names from AssetsModel and hand them to addWorkflowItems. Each
 * workflow item carries a type number and a colour space, and
 * WorkflowAssetTreeView::onLoadWorkflow later uses them to find the folder. The numbers given here
 * and the cases of that switch therefore have to agree. The item model is one member object,
 * cleared and refilled but not replaced.
 */
#include "WorkflowAssetView.h"

#include "AssetsModel.h"
#include "Customization.h"
#include "QuorvaneStandardItem.h"
#include "StringsFactory.h"
#include "WorkflowAssetTreeView.h"

#include <QApplication>
#include <QItemSelectionModel>

namespace WorkflowSelectorIcons {

const char* const Folder = ":/miroskin/LandingPage/Workflow-Folder-icon-16x16.png";
const char* const Display = ":/miroskin/LandingPage/Display-icon-16x16.png";
const char* const Projector = ":/miroskin/LandingPage/Projector-icon-16x16.png";
const char* const Printer = ":/miroskin/LandingPage/Printer-icon-16x16.png";

}

WorkflowAssetView::WorkflowAssetView(QWidget* parent)
    : BaseAssetView(parent, new WorkflowAssetTreeView(nullptr))
{
    // Reacts to the press, not to the finished click, while the mouse button is still down;
    // onWorkFlowSelected relies on that when it asks which button it is.
    connect(m_treeView, &QAbstractItemView::pressed, this, &WorkflowAssetView::onWorkFlowSelected);
}

WorkflowAssetView::~WorkflowAssetView() = default;

WorkflowAssetTreeView* WorkflowAssetView::workflowTreeView() const
{
    // The cast holds because the constructor hands the base class a WorkflowAssetTreeView.
    return static_cast<WorkflowAssetTreeView*>(m_treeView);
}

void WorkflowAssetView::setAssetsModel(AssetsModel* model)
{
    m_assetsModel = model;
    m_treeView->setAssetsModel(model, this);
    // The rebuild sets the model on the tree, and with the model comes the selection model that
    // the next statement connects to. Connecting first would miss it.
    onRebuildWorkflowSelector(false);
    connect(m_treeView->selectionModel(), &QItemSelectionModel::selectionChanged, m_treeView,
            &BaseAssetTreeView::onUpdateFileName);
    // The tree already has this model from the rebuild, and Qt ignores setting the same model
    // twice, so the connection just made stays valid.
    m_treeView->setModel(&m_itemModel);
}

void WorkflowAssetView::onWorkFlowSelected(QModelIndex index)
{
    // The selection comes first: onLoadWorkflow returns at once while no file is selected. A right
    // press stops after this line, so it selects without loading.
    m_treeView->onFileSelected(index);
    if (QApplication::mouseButtons() == Qt::LeftButton)
        workflowTreeView()->onLoadWorkflow();
}

QStandardItem* WorkflowAssetView::heading(const QString& text) const
{
    // The heading has no type or colour space, so pressing it loads nothing.
    return new QuorvaneStandardItem(QIcon(QString::fromLatin1(WorkflowSelectorIcons::Folder)), text, QString());
}

void WorkflowAssetView::addWorkflowItems(QStandardItem* parent, const QStringList& files, const QString& icon, int type,
                                         int colorSpace) const
{
    const QString tip = StringsFactory::getInstance()->loadWorkflowDataHint;
    const QIcon itemIcon(icon);
    // appendRow passes ownership of the new item to the parent. The list order becomes the row
    // order.
    for (const QString& name : files)
        parent->appendRow(new QuorvaneStandardItem(itemIcon, type, colorSpace, name, tip.arg(name)));
}

// A printer sub-heading: the workflows of the type in RGB, or in CMYK and
// CMYK + 1 to 4 one colour space after the other.
QStandardItem* WorkflowAssetView::printerSubHeading(const QString& text, const QString& icon, int type,
                                                    bool cmykColorSpaces) const
{
    QStandardItem* sub = heading(text);
    // For CMYK the loop runs from 1 to 5, that is CMYK, then CMYK+1 to CMYK+4; otherwise it runs
    // once with 0, RGB. The numbers are indexes into QuorvaneStandardItem::printerColorSpaceNames.
    const int first = cmykColorSpaces ? 1 : 0;
    const int last = cmykColorSpaces ? 5 : 0;
    for (int colorSpace = first; colorSpace <= last; ++colorSpace) {
        QStringList files;
        // The two measuring workflows have queries of their own; the other types share
        // getPrinterWorkflows, which is told the type.
        if (type == static_cast<int>(eWorkflowType::MeasureChart))
            files = AssetsModel::getMeasureChartWorkflows(colorSpace);
        else if (type == static_cast<int>(eWorkflowType::MeasureReferenceChart))
            files = AssetsModel::getMeasureReferenceWorkflows(colorSpace);
        else
            files = AssetsModel::getPrinterWorkflows(static_cast<eWorkflowType>(type), colorSpace);
        // Files of all colour spaces end up under one sub-heading, so the item itself must
        // remember which one it came from.
        addWorkflowItems(sub, files, icon, type, colorSpace);
    }
    return sub;
}

void WorkflowAssetView::addDisplaySection(QStandardItem* root)
{
    QStandardItem* section = heading(tr("Display profiling"));
    // Type 1 loads from a folder that does not depend on a colour space, so -1 is only a filler;
    // types 2 and 20 do the same.
    addWorkflowItems(section, AssetsModel::getDisplayWorkflows(), QString::fromLatin1(WorkflowSelectorIcons::Display), 1, -1);
    root->appendRow(section);
}

void WorkflowAssetView::addProjectorSection(QStandardItem* root)
{
    QStandardItem* section = heading(tr("Projector profiling"));
    addWorkflowItems(section, AssetsModel::getProjectorWorkflows(), QString::fromLatin1(WorkflowSelectorIcons::Projector),
                     2, -1);
    root->appendRow(section);
}

void WorkflowAssetView::addRgbPrinterSection(QStandardItem* root)
{
    const QString icon = QString::fromLatin1(WorkflowSelectorIcons::Printer);
    QStandardItem* section = heading(tr("RGB printer"));
    // The fixed numbers 6, 8, 7, 18 and 19 are the types the tree's load switch expects; the order
    // of these calls is the order on screen.
    section->appendRow(printerSubHeading(tr("Profiling"), icon, 6, false));
    section->appendRow(printerSubHeading(tr("OBC"), icon, 8, false));
    section->appendRow(printerSubHeading(tr("Optimization"), icon, 7, false));
    section->appendRow(printerSubHeading(tr("Measure Chart"), icon, 18, false));
    section->appendRow(printerSubHeading(tr("Measure Reference"), icon, 19, false));
    root->appendRow(section);
}

void WorkflowAssetView::addCmykPrinterSection(QStandardItem* root)
{
    const QString icon = QString::fromLatin1(WorkflowSelectorIcons::Printer);
    QStandardItem* section = heading(tr("CMYK+(n) printer"));
    section->appendRow(printerSubHeading(tr("Profiling"), icon, 6, true));
    section->appendRow(printerSubHeading(tr("CMYK Linearization"), icon, 9, true));
    section->appendRow(printerSubHeading(tr("OBC"), icon, 8, true));
    section->appendRow(printerSubHeading(tr("Optimization"), icon, 7, true));
    section->appendRow(printerSubHeading(tr("Measure Chart"), icon, 18, true));
    section->appendRow(printerSubHeading(tr("Measure Reference"), icon, 19, true));
    root->appendRow(section);
}

void WorkflowAssetView::addPrinterQualitySection(QStandardItem* root)
{
    QStandardItem* section = heading(tr("Printer Quality"));
    // Colour space 1 is stored with every one of these files, so loading asks for the printer QA
    // folder of colour space 1.
    addWorkflowItems(section, AssetsModel::getPrinterQAWorkflows(), QString::fromLatin1(WorkflowSelectorIcons::Printer),
                     13, 1);
    root->appendRow(section);
}

void WorkflowAssetView::addDeviceLinkSection(QStandardItem* root)
{
    QStandardItem* section = heading(tr("Device Link"));
    addWorkflowItems(section, AssetsModel::getDeviceLinkWorkflows(), QString::fromLatin1(WorkflowSelectorIcons::Printer),
                     20, -1);
    root->appendRow(section);
}

void WorkflowAssetView::addDisplayQASection(QStandardItem* root)
{
    QStandardItem* section = heading(tr("Display QA"));
    addWorkflowItems(section, AssetsModel::getDisplayQAWorkflows(), QString::fromLatin1(WorkflowSelectorIcons::Display),
                     10, -1);
    root->appendRow(section);
}

void WorkflowAssetView::onRebuildWorkflowSelector(bool)
{
    // Clearing deletes every item, so pointers and indexes from the previous tree must not be used
    // afterwards, and the root is made anew.
    m_itemModel.clear();
    const Customization* edition = Customization::getInstance();
    QStandardItem* root = rootWithSpacer();
    using Section = void (WorkflowAssetView::*)(QStandardItem*);
    // List order is screen order. The flag beside a section decides whether it appears, so the RGB
    // printer section, for example, hangs on showsPatchSetAssets.
    const QList<QPair<bool, Section>> sections{
        {edition->showsDisplaySection(), &WorkflowAssetView::addDisplaySection},
        {edition->showsProjectorSection(), &WorkflowAssetView::addProjectorSection},
        {edition->showsPatchSetAssets(), &WorkflowAssetView::addRgbPrinterSection},
        {edition->showsTestChartAssets(), &WorkflowAssetView::addCmykPrinterSection},
        {edition->showsMeasurementAssets(), &WorkflowAssetView::addPrinterQualitySection},
        {edition->showsProfileAssets(), &WorkflowAssetView::addDeviceLinkSection},
    };
    bool first = true;
    for (const auto& section : sections) {
        if (!section.first)
            continue;
        // A spacer goes in front of each shown section but the first. With the display section
        // hidden, the projector section becomes first and gets none, because hidden sections skip
        // this code.
        if (!first)
            root->appendRow(new QuorvaneStandardItem(QString(), false));
        first = false;
        (this->*section.second)(root);
    }
    // Rows built again start out collapsed, so the tree is expanded after the sections are in.
    m_treeView->setModel(&m_itemModel);
    m_treeView->expandAll();
}
