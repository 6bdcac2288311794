// Which categories of the asset tree are open: one flag per category in the
// native settings store, per workflow kind and, for the printer kinds, per
// chart colour space; restored after every rebuild.
#include "AssetView.h"

#include "BaseAssetTreeView.h"
#include "PalimorSettings.h"
#include "StringsFactory.h"
#include "WorkflowModel.h"

#include <QScopedValueRollback>

namespace AssetExpansion {

// Category identifiers that have no page of their own.
constexpr int SavedDisplayWorkflows = 39;
// Both constants share one number range with the real step identifiers, because expandedCategories
// casts either sort to eWorkflowStep. A new one must not collide with a number already used in
// RestoreTable or categoryRow.
constexpr int SavedPrinterWorkflows = 40;

// A category is remembered across rebuilds when its identifier stands both in a row here and in
// the table of the matching set...NodeSettings method, and it opens at the right place when
// categoryRow knows it for the same type. The three have to change together.
struct Restore
{
    // Compared as a plain number with WorkflowModel::getWorkflowType().
    int type;
    // Category identifiers, not tree rows; categoryRow translates them. Their order has no effect
    // on which categories end up open.
    QList<int> steps;
    // When true the stored flags are not consulted, so a category the user closes is open again
    // after the next rebuild.
    bool alwaysOpen;
};

// The categories a rebuild opens, by workflow type: those whose flag is set,
// or every one of the row where the row says always.
const Restore RestoreTable[] = {
    {1, {39, 20, 16, 17, 18, 19}, false},
    {2, {39, 25, 21, 23, 22, 24}, false},
    {6, {12, 13, 6, 7, 8, 14, 40}, false},
    {7, {6, 7, 8, 14, 40}, false},
    {8, {11, 12, 13, 6, 7, 8, 14, 40}, false},
    {9, {6, 7, 8, 10, 40}, false},
    {10, {26, 34}, false},
    {12, {34}, false},
    {13, {7, 8, 9, 40}, false},
    {14, {14}, false},
    {15, {8, 14}, false},
    {18, {8, 40}, true},
    {19, {8, 40}, true},
    {20, {47, 48, 49, 50, 51, 52, 43, 42}, false},
    {26, {58}, true},
};

// The tree row (row 0 is the spacer) of a category identifier in a workflow type.
int categoryRow(int step, int type)
{
    // The same category sits on different rows because the trees differ by workflow type; a wrong
    // number opens a neighbouring category without any error. Step 8, for example, is on row 3 for
    // type 6, row 2 for type 13 and row 1 for type 18.
    switch (step) {
    case 7: return type == 13 ? 1 : 2;
    case 17: case 22: return 2;
    case 47: return type == 20 ? 1 : 2;
    case 8:
        if (type == 13)
            return 2;
        return type == 15 || type == 18 || type == 19 ? 1 : 3;
    case 9: case 18: case 23: return 3;
    case 48: return type == 20 ? 2 : 3;
    case 10: case 15: case 19: case 24: return 4;
    case 11: return type == 8 ? 5 : 4;
    case 43: return type == 20 ? 7 : 4;
    // For type 8, step 11 takes row 5, which pushes the categories after it down by one: step 12
    // is on row 6 there but on row 5 for type 6, and steps 13, 14 and 40 shift in the same way.
    case 12: return type == 6 ? 5 : type == 8 ? 6 : 4;
    case 13: return type == 6 ? 6 : type == 8 ? 7 : 5;
    case 14:
        switch (type) {
        case 6: return 7;
        case 8: return 8;
        case 7: case 15: return 4;
        case 14: return 1;
        default: return 6;
        }
    case 20: case 25: return 5;
    case 42: return type == 20 ? 8 : 5;
    case SavedDisplayWorkflows: return 6;
    case SavedPrinterWorkflows:
        // This is the highest row among the categories RestoreTable lists for a type, so adding a
        // category before it moves it: type 7 has step 14 on row 4 and this on row 5.
        switch (type) {
        case 6: return 8;
        case 8: return 9;
        case 7: case 9: case 13: return 5;
        case 18: case 19: return 2;
        default: return 7;
        }
    // For type 20 these four follow step 48 on row 2 without a gap: 49 gives row 3 and 52 gives
    // row 6, just before step 43 on row 7.
    case 49: case 50: case 51: case 52: return type == 20 ? step - 46 : 1;
    // The first category of a tree, such as step 6, 16, 21 or 58, is answered here. An identifier
    // unknown to the switch also gets row 1 instead of being refused.
    default: return 1;
    }
}

}

// Builds the list that onRefreshAssetView takes. A workflow type without a row in RestoreTable
// gives an empty list, which leaves every category closed.
QList<eWorkflowStep> AssetView::expandedCategories() const
{
    const int type = WorkflowModel::getWorkflowType();
    QList<eWorkflowStep> open;
    for (const AssetExpansion::Restore& row : AssetExpansion::RestoreTable) {
        if (row.type != type)
            continue;
        for (int step : row.steps) {
            // The row's own rule is tested first, so the settings store is asked only for rows
            // that depend on the user's choice.
            if (row.alwaysOpen || PalimorSettings::instance()->isAssetCategoryExpanded(step))
                open << static_cast<eWorkflowStep>(step);
        }
    }
    return open;
}

// Opens a single category and closes all others, since the list version starts by collapsing the
// tree.
void AssetView::onRefreshAssetView(eWorkflowType type, eWorkflowStep step)
{
    onRefreshAssetView(type, QList<eWorkflowStep>{step});
}

// The rows are worked out for the type passed in, not for the current workflow type, so it has to
// be the type the tree was built for.
void AssetView::onRefreshAssetView(eWorkflowType type, const QList<eWorkflowStep>& steps)
{
    // While this is set, onNodeExpanded ignores what the tree reports; without it, the changes
    // made below would be stored as if the user had made them. The former value returns on every
    // way out of the method.
    const QScopedValueRollback<bool> arranging(m_arranging, true);
    m_treeView->collapseAll();
    for (eWorkflowStep step : steps) {
        const int row = AssetExpansion::categoryRow(static_cast<int>(step), static_cast<int>(type));
        // A row the tree does not have gives an invalid index and is skipped, so a category
        // missing from the tree does no harm.
        const QModelIndex category = m_itemModel.index(row, 0);
        if (category.isValid())
            m_treeView->expand(category);
    }
}

void AssetView::onAssetSelected(const QModelIndex& index)
{
    m_treeView->onFileSelected(index);
}

// Serves opening and closing alike: it reads the node's state from the tree afterwards and passes
// it on with the node's text, the sole key by which the category is found.
void AssetView::onNodeExpanded(const QModelIndex& index)
{
    if (m_arranging)
        return;
    const QString text = index.data(Qt::DisplayRole).toString();
    const bool expanded = m_treeView->isExpanded(index);
    // Kinds with the same categories share a setter. A kind not listed here has nothing stored.
    switch (static_cast<eWorkflowType>(WorkflowModel::getWorkflowType())) {
    case eWorkflowType::DisplayProfile:
        setDisplayNodeSettings(text, expanded);
        break;
    case eWorkflowType::ProjectorProfile:
        setProjectorNodeSettings(text, expanded);
        break;
    case eWorkflowType::PrinterProfilePro:
    case eWorkflowType::PrinterProfileOptimization:
    case eWorkflowType::PrinterProfileOBC:
        setPrinterNodeSettings(text, expanded);
        break;
    case eWorkflowType::PrinterProfileLinearization:
        setPrinterLinearizationNodeSettings(text, expanded);
        break;
    case eWorkflowType::DisplayQA:
    case eWorkflowType::ProjectorQA:
        setDisplayQANodeSettings(text, expanded);
        break;
    case eWorkflowType::PrinterQA:
        setPrinterQANodeSettings(text, expanded);
        break;
    case eWorkflowType::SwatchelProof:
        setSwatchelNodeSettings(text, expanded);
        break;
    case eWorkflowType::DataAnalysis:
        setDataAnalysisNodeSettings(text, expanded);
        break;
    case eWorkflowType::DeviceLinkProfile:
        setDeviceLinkNodeSettings(text, expanded);
        break;
    case eWorkflowType::PatchSetEditor:
        setPatchSetEditorNodeSettings(text, expanded);
        break;
    default:
        break;
    }
}

// Turns a displayed text into a step and stores its flag. The first equal text wins, so texts
// within one table must differ; a text that is in no table changes nothing.
void AssetView::storeNodeSetting(const QList<NodeSetting>& table, const QString& currentNode, bool expanded)
{
    for (const NodeSetting& setting : table) {
        if (setting.text == currentNode) {
            PalimorSettings::instance()->setAssetCategoryExpanded(setting.step, expanded);
            return;
        }
    }
}

// The texts must equal those shown in the tree, in the user's language too, or the click is
// silently not remembered. The steps are the six that RestoreTable restores for type 1.
void AssetView::setDisplayNodeSettings(const QString& currentNode, bool expanded)
{
    const StringsFactory* s = StringsFactory::getInstance();
    storeNodeSetting({{s->displaySettings, 16}, {s->displayProfileSettings, 17}, {s->displayPatchSets, 18},
                      {s->displayMeasurements, 19}, {s->iccProfiles, 20},
                      {s->savedWorkflows, AssetExpansion::SavedDisplayWorkflows}},
                     currentNode, expanded);
}

void AssetView::setProjectorNodeSettings(const QString& currentNode, bool expanded)
{
    const StringsFactory* s = StringsFactory::getInstance();
    storeNodeSetting({{s->projectorSettings, 21}, {s->projectorProfileSettings, 22}, {s->displayPatchSets, 23},
                      {s->projectorMeasurements, 24}, {s->iccProfiles, 25},
                      {s->savedWorkflows, AssetExpansion::SavedDisplayWorkflows}},
                     currentNode, expanded);
}

// One table serves three workflow kinds. An entry whose category the current tree lacks never
// matches, so it needs no test of the kind.
void AssetView::setPrinterNodeSettings(const QString& currentNode, bool expanded)
{
    const StringsFactory* s = StringsFactory::getInstance();
    storeNodeSetting({{s->patchSets, 6}, {s->testCharts, 7}, {s->measurementData, 8}, {tr("OBC Data"), 11},
                      {tr("Lighting Settings"), 12}, {tr("Profile Settings"), 13}, {s->iccProfiles, 14},
                      {s->savedWorkflows, AssetExpansion::SavedPrinterWorkflows}},
                     currentNode, expanded);
}

// Uses steps 6, 7 and 8 like the general printer table but under other captions, so the two tables
// cannot be merged by text.
void AssetView::setPrinterLinearizationNodeSettings(const QString& currentNode, bool expanded)
{
    storeNodeSetting({{tr("Linearization Patch Sets"), 6}, {tr("Linearization Test Charts"), 7},
                      {tr("Linearization Measurements"), 8}, {tr("Linearization Results"), 10},
                      {StringsFactory::getInstance()->savedWorkflows, AssetExpansion::SavedPrinterWorkflows}},
                     currentNode, expanded);
}

void AssetView::setDisplayQANodeSettings(const QString& currentNode, bool expanded)
{
    storeNodeSetting({{StringsFactory::getInstance()->referencePatchSets, 26}}, currentNode, expanded);
}

void AssetView::setDisplayUniformityNodeSettings(const QString& currentNode, bool expanded)
{
    storeNodeSetting({{StringsFactory::getInstance()->uniformityMeasurements, 30}}, currentNode, expanded);
}

void AssetView::setPrinterQANodeSettings(const QString& currentNode, bool expanded)
{
    const StringsFactory* s = StringsFactory::getInstance();
    // The caption is put together from a fixed prefix and the shared text, and has to match the
    // tree's caption to the letter, including the blank.
    storeNodeSetting({{s->wedgeLayout, 7}, {QStringLiteral("QA ") + s->measurementData, 8},
                      {tr("Reference measurements"), 9}, {s->savedWorkflows, AssetExpansion::SavedPrinterWorkflows}},
                     currentNode, expanded);
}

void AssetView::setSwatchelNodeSettings(const QString& currentNode, bool expanded)
{
    storeNodeSetting({{StringsFactory::getInstance()->iccProfiles, 14}}, currentNode, expanded);
}

void AssetView::setPatchSetEditorNodeSettings(const QString& currentNode, bool expanded)
{
    storeNodeSetting({{StringsFactory::getInstance()->patchSets, 58}}, currentNode, expanded);
}

void AssetView::setDataAnalysisNodeSettings(const QString& currentNode, bool expanded)
{
    const StringsFactory* s = StringsFactory::getInstance();
    storeNodeSetting({{s->iccProfiles, 14}, {s->measurementData, 8}}, currentNode, expanded);
}

// The eight steps here are the ones RestoreTable restores for type 20; the order differs from
// nothing that matters, since the search goes by text.
void AssetView::setDeviceLinkNodeSettings(const QString& currentNode, bool expanded)
{
    const StringsFactory* s = StringsFactory::getInstance();
    storeNodeSetting({{s->rgbPrinterProfiles, 47}, {s->cmykPrinterProfiles, 48}, {s->fiveColorPrinterProfiles, 49},
                      {s->sixColorPrinterProfiles, 50}, {s->sevenColorPrinterProfiles, 51},
                      {s->eightColorPrinterProfiles, 52}, {s->profileSettings, 43}, {s->deviceLinkProfiles, 42}},
                     currentNode, expanded);
}
