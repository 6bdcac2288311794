/*
 * Fills a tree view with the workspace files that suit a workflow type, one category item per kind
 * of file. onRebuildAssetView picks a build method by type; that method empties the shared
 * m_itemModel, appends its categories and shows the result, after which the rebuild refreshes the
 * view with the categories to open. The type argument only chooses the tree: the category helpers
 * ask WorkflowModel for type and colour space, so both have to agree. ICC profile categories also
 * hand their profile table to the AssetsModel. setAssetsModel has to run first, because a rebuild
 * without a model returns at once.
 */
#include "AssetView.h"

#include "AssetTreeView.h"
#include "AssetsModel.h"
#include "QuorvaneStandardItem.h"
#include "StringsFactory.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"
#include "WorkspaceReferenceFiles.h"
#include "WorkspaceUtilities.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QScopedValueRollback>

namespace AssetViewIcons {

// Qt resource paths, kept as plain characters and turned into QString where an item is built. A
// path that matches no resource raises no error; the item just shows no picture.
const char* const Profile = ":/Profile-icon-16x16.png";
const char* const PatchSet = ":/Patchset-icon-16x16.png";
const char* const TestChart = ":/Testchart-icon-16x16.png";
const char* const Measurements = ":/Measurements-icon-16x16.png";
const char* const PrinterWorkflow = ":/Printer-RGB-icon-16x16.png";

// The type comes back as a plain int, so callers cast the eWorkflowType value to int before
// comparing, and fillPrinterWorkflows casts the result back.
int currentType()
{
    return WorkflowModel::getWorkflowType();
}

}

AssetView::AssetView(QWidget* parent)
    : BaseAssetView(parent, new AssetTreeView(nullptr))
{
    // pressed fires when the mouse button goes down, so the selection is handled before a drag can
    // begin.
    connect(m_treeView, &QAbstractItemView::pressed, this, &AssetView::onAssetSelected);
    connect(m_treeView, &QTreeView::expanded, this, &AssetView::onNodeExpanded);
    // Collapsing shares the slot with expanding. The signal carries only the index, so the slot
    // cannot tell from its argument which of the two happened.
    connect(m_treeView, &QTreeView::collapsed, this, &AssetView::onNodeExpanded);
}

AssetView::~AssetView() = default;

AssetTreeView* AssetView::assetTreeView() const
{
    // The cast is unchecked. It holds because the constructor hands BaseAssetView an
    // AssetTreeView; a different view class there would need a change here too.
    return static_cast<AssetTreeView*>(m_treeView);
}

void AssetView::setAssetsModel(AssetsModel* model)
{
    m_assetsModel = model;
    m_treeView->setAssetsModel(model, this);
    // onRefreshAssetView is overloaded for one step and for a list of steps. The cast picks the
    // single-step version, since the bare name would be ambiguous to connect.
    connect(model, &AssetsModel::sgRefreshAssetView, this,
            static_cast<void (AssetView::*)(eWorkflowType, eWorkflowStep)>(&AssetView::onRefreshAssetView));
    connect(model, &AssetsModel::sgRebuildAssetView, this, &AssetView::onRebuildAssetView);
    // setModel has to come before the next connect: the view gets a new selection model together
    // with its item model, and a connection to an earlier one would miss the selections made in
    // this tree.
    m_treeView->setModel(&m_itemModel);
    connect(m_treeView->selectionModel(), &QItemSelectionModel::selectionChanged, m_treeView,
            &BaseAssetTreeView::onUpdateFileName);
}

// Rebuilds the whole tree for the given type, then opens categories. With no assets model set it
// does nothing, which matters because the profile categories use m_assetsModel without a check of
// their own.
void AssetView::onRebuildAssetView(eWorkflowType type)
{
    if (!m_assetsModel)
        return;
    // Runs before any tree is built, as the build methods list the workspace files while they add
    // their categories.
    WorkspaceReferenceFiles::ensureInstalled();
    // Covers everything below, including the refresh at the end and the early return in the
    // default branch. The former value is restored on leaving, so a rebuild nested in another
    // arranging step does not clear the flag too soon.
    const QScopedValueRollback<bool> arranging(m_arranging, true);
    // Set on every rebuild because the default branch below turns the decoration off, and the next
    // type with a tree needs it back.
    m_treeView->setRootIsDecorated(true);
    m_treeView->setSelectionMode(QAbstractItemView::SingleSelection);
    switch (type) {
    // Unknown shares the printer tree, so a panel without a definite workflow type still shows
    // files.
    case eWorkflowType::Unknown:
    case eWorkflowType::PrinterProfilePro:
    case eWorkflowType::PrinterProfileOBC:
        buildPrinterTree();
        break;
    case eWorkflowType::DisplayProfile:
        buildDisplayTree();
        break;
    case eWorkflowType::ProjectorProfile:
        buildProjectorTree();
        break;
    case eWorkflowType::PrinterProfileOptimization:
        buildOptimizationTree();
        break;
    case eWorkflowType::PrinterProfileLinearization:
        buildLinearizationTree();
        break;
    case eWorkflowType::DisplayQA:
        buildDisplayQATree();
        break;
    // These types end with an empty model. They still break rather than return, so the refresh
    // below runs for them as well.
    case eWorkflowType::DisplayUniformity:
    case eWorkflowType::LoadCalibration:
    case eWorkflowType::AdvancedEditor:
        clearTree();
        break;
    case eWorkflowType::ProjectorQA:
        buildProjectorQATree();
        break;
    case eWorkflowType::PrinterQA:
        buildPrinterQATree();
        break;
    case eWorkflowType::SwatchelProof:
        buildSwatchelProofTree();
        break;
    case eWorkflowType::DataAnalysis:
        buildDataAnalysisTree();
        break;
    case eWorkflowType::MeasureChart:
        buildMeasureChartTree();
        break;
    case eWorkflowType::MeasureReferenceChart:
        buildMeasureReferenceTree();
        break;
    case eWorkflowType::DeviceLinkProfile:
        buildDeviceLinkTree();
        break;
    case eWorkflowType::PatchSetEditor:
        buildPatchSetEditorTree();
        break;
    default:
        // No tree of its own: the last one stays, without root decoration.
        m_treeView->setRootIsDecorated(false);
        return;
    }
    // The categories to open are asked for only after the tree exists, and the list picks the
    // overload of onRefreshAssetView that takes several steps. m_arranging is still set here.
    const QList<eWorkflowStep> open = expandedCategories();
    onRefreshAssetView(type, open);
}

// Every build method starts here. Clearing the model deletes all its items, so item pointers and
// indexes kept from the previous tree are invalid afterwards.
QStandardItem* AssetView::startTree()
{
    m_itemModel.clear();
    return rootWithSpacer();
}

// Called last, once all categories are appended. With expandAll false the categories stay closed
// here, and it is left to the refresh in onRebuildAssetView to open some.
void AssetView::finishTree(bool expandAll)
{
    m_treeView->setModel(&m_itemModel);
    if (expandAll)
        m_treeView->expandAll();
}

// The hint text holds a place marker that arg fills with the file name, so each item gets its own
// tip. The icon is created once and shared by all items. An empty list adds nothing, and the items
// belong to the category once appended.
void AssetView::addFileItems(QStandardItem* category, const QStringList& files, const QString& icon, bool workflowTip)
{
    const StringsFactory* strings = StringsFactory::getInstance();
    const QString tip = workflowTip ? strings->dropWorkflowHint : strings->dropDataHint;
    const QIcon fileIcon(icon);
    for (const QString& name : files)
        category->appendRow(new QuorvaneStandardItem(fileIcon, name, tip.arg(name)));
}

// The category comes back filled but without a parent, so the caller has to append it to a tree,
// which then owns it. With no files it is still returned, and the tree shows an empty category.
QuorvaneStandardItem* AssetView::fileCategory(const QString& text, const QStringList& files, const QString& icon,
                                              bool workflowTip)
{
    auto* category = new QuorvaneStandardItem(text, false);
    addFileItems(category, files, icon, workflowTip);
    return category;
}

// A QMap is walked in key order, so the items come out sorted by key whatever order the folders
// were read in: keys b and a, inserted in that order, are shown as a, b. The text is the full file
// name, not the key.
void AssetView::addProfileItems(QStandardItem* category, const QMap<QString, QFileInfo>& profiles)
{
    const QString tip = StringsFactory::getInstance()->dropDataHint;
    const QIcon icon(QString::fromLatin1(AssetViewIcons::Profile));
    for (const QFileInfo& profile : profiles)
        category->appendRow(new QuorvaneStandardItem(icon, profile.fileName(), tip.arg(profile.fileName())));
}

// --- shared categories ------------------------------------------------------

QuorvaneStandardItem* AssetView::patchSetCategory()
{
    // The current type decides here, not the tree being built. Any tree using this helper gets the
    // optimization files while WorkflowModel reports PrinterProfileOptimization, and the general
    // ones otherwise. The test chart and measurement helpers below follow the same rule.
    const bool optimization = AssetViewIcons::currentType() == static_cast<int>(eWorkflowType::PrinterProfileOptimization);
    return fileCategory(StringsFactory::getInstance()->patchSets,
                        optimization ? AssetsModel::getOptimizationPatchSets() : AssetsModel::getPatchSets(),
                        QString::fromLatin1(AssetViewIcons::PatchSet));
}

QuorvaneStandardItem* AssetView::testChartCategory()
{
    const bool optimization = AssetViewIcons::currentType() == static_cast<int>(eWorkflowType::PrinterProfileOptimization);
    return fileCategory(StringsFactory::getInstance()->testCharts,
                        optimization ? AssetsModel::getOptimizationTestCharts() : AssetsModel::getTestCharts(),
                        QString::fromLatin1(AssetViewIcons::TestChart));
}

QuorvaneStandardItem* AssetView::measurementCategory()
{
    const bool optimization = AssetViewIcons::currentType() == static_cast<int>(eWorkflowType::PrinterProfileOptimization);
    return fileCategory(StringsFactory::getInstance()->measurementData,
                        optimization ? AssetsModel::getOptimizationMeasurements() : AssetsModel::getMeasurements(),
                        QString::fromLatin1(AssetViewIcons::Measurements));
}

// The files are those of the colour space in force at the moment of the call. After a change of
// colour space the category stays as it is until the next rebuild.
void AssetView::addMeasureChartCategory(QStandardItem* parent)
{
    parent->appendRow(fileCategory(StringsFactory::getInstance()->measureChart,
                                   AssetsModel::getMeasureChartMeasurements(WorkflowModel::getColorSpace()),
                                   QString::fromLatin1(AssetViewIcons::TestChart)));
}

void AssetView::addMeasureReferenceCategory(QStandardItem* parent)
{
    parent->appendRow(fileCategory(StringsFactory::getInstance()->measureReference,
                                   AssetsModel::getMeasureReferenceMeasurements(WorkflowModel::getColorSpace()),
                                   QString::fromLatin1(AssetViewIcons::TestChart)));
}

void AssetView::addMeasureChartWorkflowCategory(QStandardItem* parent)
{
    parent->appendRow(fileCategory(StringsFactory::getInstance()->savedWorkflows,
                                   AssetsModel::getMeasureChartWorkflows(WorkflowModel::getColorSpace()),
                                   QString::fromLatin1(AssetViewIcons::PrinterWorkflow)));
}

void AssetView::addMeasureReferenceWorkflowCategory(QStandardItem* parent)
{
    parent->appendRow(fileCategory(StringsFactory::getInstance()->savedWorkflows,
                                   AssetsModel::getMeasureReferenceWorkflows(WorkflowModel::getColorSpace()),
                                   QString::fromLatin1(AssetViewIcons::PrinterWorkflow)));
}

void AssetView::fillDisplayWorkflows(QStandardItem* category)
{
    addFileItems(category, AssetsModel::getDisplayWorkflows(), QStringLiteral(":/Display-icon-16x16.png"), true);
}

void AssetView::fillProjectorWorkflows(QStandardItem* category)
{
    addFileItems(category, AssetsModel::getProjectorWorkflows(), QStringLiteral(":/Projector-icon-16x16.png"), true);
}

// Serves the printer, optimization, linearization and printer QA trees alike. The current type and
// colour space passed to the model are what tell their lists apart.
void AssetView::fillPrinterWorkflows(QStandardItem* category)
{
    addFileItems(category,
                 AssetsModel::getPrinterWorkflows(static_cast<eWorkflowType>(AssetViewIcons::currentType()),
                                                  WorkflowModel::getColorSpace()),
                 QString::fromLatin1(AssetViewIcons::PrinterWorkflow), true);
}

// --- ICC profiles -----------------------------------------------------------

QMap<QString, QFileInfo> AssetView::profileTable(const QList<int>& kinds, bool ownOnly)
{
    QMap<QString, QFileInfo> profiles;
    const QString userFolder = WorkspaceUtilities::userIccProfileFolder();
    const QString systemFolder = WorkspaceUtilities::systemIccProfileFolder();
    // All listings add to the same map. Two kinds make four calls here, user folder before system
    // folder for each kind, and then two more for every hot folder that is not skipped.
    for (int kind : kinds) {
        WorkspaceUtilities::profilesInFolder(userFolder, kind, &profiles, ownOnly, true);
        WorkspaceUtilities::profilesInFolder(systemFolder, kind, &profiles, ownOnly, true);
    }
    const QString none = WorkflowSettings::tr("None");
    const QStringList hotFolders = WorkflowSettings::instance()->hotFolders();
    for (const QString& folder : hotFolders) {
        // Both sides are brought to native separators and compared without regard to case. On
        // Windows, with the user folder C:/Color, a hot folder c:/color/jobs becomes
        // c:\color\jobs, contains C:\Color and is skipped. Such a folder was covered above, and
        // listing it again would bring in profiles that ownOnly had kept out. The translated
        // "None" is an entry without a folder.
        const QString native = QDir::toNativeSeparators(folder);
        if (native == none || native.contains(QDir::toNativeSeparators(userFolder), Qt::CaseInsensitive)
            || native.contains(QDir::toNativeSeparators(systemFolder), Qt::CaseInsensitive))
            continue;
        // ownOnly is deliberately not passed on: hot folders are listed with both flags false, so
        // the caller's restriction reaches only the two ICC folders.
        for (int kind : kinds)
            WorkspaceUtilities::profilesInFolder(folder, kind, &profiles, false, false);
    }
    return profiles;
}

void AssetView::fillIccProfiles(QStandardItem* category)
{
    category->setEditable(false);
    // Type and colour space are reduced to a single mask, which is why profileTable gets a list of
    // one kind here.
    const int kind = WorkspaceUtilities::profileFilterMask(AssetViewIcons::currentType(), WorkflowModel::getColorSpace());
    const QMap<QString, QFileInfo> profiles = profileTable({kind}, true);
    // The model receives the same table the items are made from. The items carry only file names,
    // while the table keeps the QFileInfo with the full path, so the two have to come from one
    // listing.
    m_assetsModel->setProfileFiles(profiles);
    addProfileItems(category, profiles);
}

// Differs from fillIccProfiles in two ways: the caller names the kinds instead of the workflow
// deciding, and ownOnly is false. Each call hands the model a table of just these kinds, which
// matters when several categories are filled in a row.
void AssetView::fillProfilesOfKinds(QStandardItem* category, const QList<int>& kinds)
{
    const QMap<QString, QFileInfo> profiles = profileTable(kinds, false);
    m_assetsModel->setProfileFiles(profiles);
    addProfileItems(category, profiles);
}

// Hands the table to the model without adding items, for trees whose categories each cover only
// some of the kinds.
void AssetView::collectProfilesOfKinds(const QList<int>& kinds)
{
    m_assetsModel->setProfileFiles(profileTable(kinds, false));
}

void AssetView::addIccProfileCategory(QStandardItem* root)
{
    auto* profiles = new QuorvaneStandardItem(StringsFactory::getInstance()->iccProfiles, false);
    // Filled before it is appended, so the view sees one inserted row instead of one insertion per
    // profile.
    fillIccProfiles(profiles);
    root->appendRow(profiles);
}

// The member function passed as fill decides which workflows are listed; the category text is the
// same for every tree. fill receives the category while it is still outside the model.
void AssetView::addWorkflowCategory(QStandardItem* root, void (AssetView::*fill)(QStandardItem*))
{
    auto* workflows = new QuorvaneStandardItem(StringsFactory::getInstance()->savedWorkflows, false);
    (this->*fill)(workflows);
    root->appendRow(workflows);
}

// --- trees per workflow type ---------------------------------------------------

// The display and projector trees: settings, profile settings, patch sets
// and measurements of the kind, its ICC profiles and its saved workflows.
void AssetView::buildScreenTree(const QList<FileCategory>& documents, void (AssetView::*fillWorkflows)(QStandardItem*))
{
    QStandardItem* root = startTree();
    for (const FileCategory& category : documents)
        root->appendRow(fileCategory(category.text, category.files, category.icon));
    // Profiles and workflows follow the documents in both screen trees, so the caller's list fixes
    // only the order of the categories above them.
    addIccProfileCategory(root);
    addWorkflowCategory(root, fillWorkflows);
    finishTree(false);
}

void AssetView::buildDisplayTree()
{
    const StringsFactory* strings = StringsFactory::getInstance();
    // The file lists are arguments, so they are all read before buildScreenTree clears the old
    // tree.
    buildScreenTree({{strings->displaySettings, AssetsModel::getDisplayProfileOptions(),
                      QStringLiteral(":/DragIcons/DPXF-Icon-16x16.png")},
                     {strings->displayProfileSettings, AssetsModel::getDisplayProfileSettings(),
                      QStringLiteral(":/DragIcons/DPSF-Icon-16x16.png")},
                     {strings->displayPatchSets, AssetsModel::getDisplayPatchSets(),
                      QString::fromLatin1(AssetViewIcons::Measurements)},
                     {strings->displayMeasurements, AssetsModel::getDisplayMeasurements(),
                      QStringLiteral(":/DragIcons/DMXF-Icon-16x16.png")}},
                    &AssetView::fillDisplayWorkflows);
}

void AssetView::buildProjectorTree()
{
    const StringsFactory* strings = StringsFactory::getInstance();
    // Projector work shares the display patch sets; the other three lists are the projector's own.
    buildScreenTree({{strings->projectorSettings, AssetsModel::getProjectorProfileOptions(),
                      QStringLiteral(":/DragIcons/PPXF-Icon-16x16.png")},
                     {strings->projectorProfileSettings, AssetsModel::getProjectorProfileSettings(),
                      QStringLiteral(":/DragIcons/PPSF-Icon-16x16.png")},
                     {strings->displayPatchSets, AssetsModel::getDisplayPatchSets(),
                      QString::fromLatin1(AssetViewIcons::Measurements)},
                     {strings->projectorMeasurements, AssetsModel::getProjectorMeasurements(),
                      QStringLiteral(":/DragIcons/PMXF-Icon-16x16.png")}},
                    &AssetView::fillProjectorWorkflows);
}

void AssetView::buildPrinterTree()
{
    // Taken from WorkflowModel, as the slot's argument is not passed on. For PrinterProfileOBC
    // both tests below hold, and the tree gets OBC Data, Lighting Settings and Profile Settings;
    // for PrinterProfilePro only the last two.
    const int type = AssetViewIcons::currentType();
    QStandardItem* root = startTree();
    root->appendRow(patchSetCategory());
    root->appendRow(testChartCategory());
    root->appendRow(measurementCategory());
    addMeasureReferenceCategory(root);
    if (type == static_cast<int>(eWorkflowType::PrinterProfileOBC))
        root->appendRow(fileCategory(tr("OBC Data"), AssetsModel::getOBCParameters(),
                                     QStringLiteral(":/UV-settings-icon-16x16.png")));
    if (type != static_cast<int>(eWorkflowType::PrinterProfileOptimization)) {
        root->appendRow(fileCategory(tr("Lighting Settings"), AssetsModel::getLightingParameters(),
                                     QStringLiteral(":/Lighting-Param-icon-16x16.png")));
        root->appendRow(fileCategory(tr("Profile Settings"), AssetsModel::getProfileSettings(),
                                     QStringLiteral(":/Profile-settings-icon-16x16.png")));
    }
    addIccProfileCategory(root);
    addWorkflowCategory(root, &AssetView::fillPrinterWorkflows);
    finishTree(false);
}

// The first three categories hold optimization files only because their helpers see
// PrinterProfileOptimization as the current type; nothing in this method selects them.
void AssetView::buildOptimizationTree()
{
    QStandardItem* root = startTree();
    root->appendRow(patchSetCategory());
    root->appendRow(testChartCategory());
    root->appendRow(measurementCategory());
    addIccProfileCategory(root);
    addWorkflowCategory(root, &AssetView::fillPrinterWorkflows);
    finishTree(false);
}

// Has no ICC profile category, so it hands the model no profile table, and the one given for an
// earlier tree is not replaced from here.
void AssetView::buildLinearizationTree()
{
    QStandardItem* root = startTree();
    root->appendRow(fileCategory(tr("Linearization Patch Sets"), AssetsModel::getLinearizationPatchSets(),
                                 QString::fromLatin1(AssetViewIcons::PatchSet)));
    root->appendRow(fileCategory(tr("Linearization Test Charts"), AssetsModel::getLinearizationTestCharts(),
                                 QString::fromLatin1(AssetViewIcons::TestChart)));
    root->appendRow(fileCategory(tr("Linearization Measurements"), AssetsModel::getLinearizationMeasurements(),
                                 QString::fromLatin1(AssetViewIcons::Measurements)));
    root->appendRow(fileCategory(tr("Linearization Results"), AssetsModel::getLinearizationResults(),
                                 QStringLiteral(":/DragIcons/RXF-Icon-16x16.png")));
    addWorkflowCategory(root, &AssetView::fillPrinterWorkflows);
    finishTree(false);
}

void AssetView::buildDisplayQATree()
{
    QStandardItem* root = startTree();
    root->appendRow(fileCategory(StringsFactory::getInstance()->referencePatchSets,
                                 AssetsModel::getDisplayQAReferenceMeasurements(),
                                 QString::fromLatin1(AssetViewIcons::PatchSet)));
    finishTree(true);
}

// Shares the display QA tree in full, so a change to the reference patch sets there shows up for
// projectors too.
void AssetView::buildProjectorQATree()
{
    buildDisplayQATree();
}

void AssetView::buildPrinterQATree()
{
    const StringsFactory* strings = StringsFactory::getInstance();
    QStandardItem* root = startTree();
    root->appendRow(fileCategory(strings->wedgeLayout, AssetsModel::getWedgeLayouts(),
                                 QString::fromLatin1(AssetViewIcons::TestChart)));
    root->appendRow(fileCategory(QStringLiteral("QA ") + strings->measurementData, AssetsModel::getQAMeasurements(1),
                                 QString::fromLatin1(AssetViewIcons::Measurements)));
    root->appendRow(fileCategory(tr("Reference measurements"), AssetsModel::getReferenceMeasurements(),
                                 QString::fromLatin1(AssetViewIcons::Measurements)));
    // Reports open outside the program; their tip is their name.
    auto* reports = new QuorvaneStandardItem(tr("QA Reports"), false);
    // These items are made by hand because addFileItems would wrap every name in a drop hint.
    const QIcon reportIcon(QString::fromLatin1(AssetViewIcons::Profile));
    const QStringList reportFiles = AssetsModel::getQAReports();
    for (const QString& name : reportFiles)
        reports->appendRow(new QuorvaneStandardItem(reportIcon, name, name));
    root->appendRow(reports);
    addWorkflowCategory(root, &AssetView::fillPrinterWorkflows);
    finishTree(false);
}

void AssetView::buildSwatchelProofTree()
{
    QStandardItem* root = startTree();
    addIccProfileCategory(root);
    finishTree(true);
}

void AssetView::buildDataAnalysisTree()
{
    QStandardItem* root = startTree();
    root->appendRow(measurementCategory());
    addMeasureChartCategory(root);
    addMeasureReferenceCategory(root);
    addIccProfileCategory(root);
    finishTree(false);
}

void AssetView::buildMeasureChartTree()
{
    QStandardItem* root = startTree();
    addMeasureChartCategory(root);
    addMeasureChartWorkflowCategory(root);
    finishTree(true);
}

void AssetView::buildMeasureReferenceTree()
{
    QStandardItem* root = startTree();
    addMeasureReferenceCategory(root);
    addMeasureReferenceWorkflowCategory(root);
    finishTree(true);
}

// Uses the same three helpers as the printer tree, so the files listed follow the current type
// here as well.
void AssetView::buildPatchSetEditorTree()
{
    QStandardItem* root = startTree();
    root->appendRow(patchSetCategory());
    root->appendRow(testChartCategory());
    root->appendRow(measurementCategory());
    addIccProfileCategory(root);
    finishTree(true);
}

// Printer profiles by colour space, the link settings, device links of any
// maker and the saved device-link workflows.
void AssetView::buildDeviceLinkTree()
{
    const StringsFactory* strings = StringsFactory::getInstance();
    const QStringList printerCategories{strings->rgbPrinterProfiles,      strings->cmykPrinterProfiles,
                                        strings->fiveColorPrinterProfiles, strings->sixColorPrinterProfiles,
                                        strings->sevenColorPrinterProfiles, strings->eightColorPrinterProfiles};
    // Paired by position with printerCategories: index 0 lists kind 4 under the RGB profiles,
    // index 3 lists kind 32 under the six-colour ones. The loop runs over this list, so a kind
    // added here without a category at the same place would read past the end of the names.
    const QList<int> printerKinds{4, 8, 16, 32, 64, 128};
    constexpr int deviceLinkKind = 256;
    QStandardItem* root = startTree();
    for (int i = 0; i < printerKinds.size(); ++i) {
        auto* category = new QuorvaneStandardItem(printerCategories[i], false);
        fillProfilesOfKinds(category, {printerKinds[i]});
        root->appendRow(category);
    }
    root->appendRow(fileCategory(strings->profileSettings, AssetsModel::getDeviceLinkSettings(),
                                 QStringLiteral(":/Profile-settings-icon-16x16.png")));
    auto* links = new QuorvaneStandardItem(strings->deviceLinkProfiles, false);
    fillProfilesOfKinds(links, {deviceLinkKind});
    root->appendRow(links);
    root->appendRow(fileCategory(strings->savedWorkflows, AssetsModel::getDeviceLinkWorkflows(),
                                 QString::fromLatin1(AssetViewIcons::PrinterWorkflow)));
    // Has to come after the fills above. Each of them handed the model a table of one kind, the
    // last one device links only; this call hands over all seven kinds together, so that the
    // profiles of every category are in the table.
    collectProfilesOfKinds(printerKinds + QList<int>{deviceLinkKind});
    finishTree(true);
}

void AssetView::buildUniformityTree()
{
    QStandardItem* root = startTree();
    root->appendRow(fileCategory(StringsFactory::getInstance()->uniformityMeasurements,
                                 AssetsModel::getDisplayUniformityMeasurements(),
                                 QStringLiteral(":/DragIcons/DMXF-Icon-16x16.png")));
    finishTree(true);
}

// Unlike startTree this leaves the model without the spacer row, so the panel is completely empty.
void AssetView::clearTree()
{
    m_itemModel.clear();
    m_treeView->setModel(&m_itemModel);
}

void AssetView::clearTreeAndShrink()
{
    clearTree();
    emit sgSetWidth(200);
}
