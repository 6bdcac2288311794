/*
 * Turns file names selected in the asset tree into load requests for the pages of the current
 * workflow. The constructor builds the actions from one table; the context menu picks among them
 * by workflow type and extension, an Alt key by workflow type alone. Both ways end in an onLoadIn
 * slot, which names the kinds it accepts and the steps to animate. The shared loaders match the
 * first name in m_selectedFiles against those kinds, join it to its folder and emit the signal.
 * Colour space is read from WorkflowModel at that moment, not when the actions are made.
 */
#include "AssetTreeView.h"

#include "AssetFolders.h"
#include "AssetsModel.h"
#include "ProfileFileKinds.h"
#include "QuartzelSDKWrapper.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include <functional>

// Judges by the name alone. The menu, the loaders and folderForFile share this test, so they agree
// on what counts as a profile.
bool isIccProfileFile(const QString& name)
{
    return ProfileFileKinds::isProfileFile(name);
}

AssetTabWidget::AssetTabWidget(QWidget* parent)
    : QTabWidget(parent)
{
}

// One accepted kind of a load action: the extension (empty for an ICC
// profile) and the folder of a file of that name.
struct AssetTreeView::LoadKind
{
    // Holds the dot as well, which keeps similar kinds apart: "a.rmxf" does not end in ".mxf",
    // because an "r" stands where the dot would have to be.
    QString extension;
    // Called with the name only after it has matched. The result is put directly in front of the
    // name, so it has to end with a separator.
    std::function<QString(const QString&)> folder;
};

namespace AssetTreeActions {

// One row of the table in createActions. Pointers to members let a single loop create an action,
// connect it and store it in the right field.
struct ActionEntry
{
    // The public field that receives the new action; it is null until createActions has run.
    QAction* AssetTreeView::*field;
    const char* text;
    // Goes through tr like the text. altShortcutAction tests the letters again as fixed Qt keys,
    // so a letter changed here has to be changed there too.
    const char* shortcut;
    // Several rows may name the same slot. Control wedge, patch set and QA reference differ in
    // their menu text but share onLoadInPatchSetPage.
    void (AssetTreeView::*slot)();
};

// Marks both strings for translation in the context that tr uses for this class, but leaves them
// untranslated in the table. It has to be expanded inside a member function, since the slots it
// names are private.
#define ASSET_ACTION(field, text, key, slot)                                                             \
    {                                                                                                    \
        &AssetTreeView::field, QT_TRANSLATE_NOOP("AssetTreeView", text), QT_TRANSLATE_NOOP("AssetTreeView", key), \
            &AssetTreeView::slot                                                                          \
    }

}

AssetTreeView::AssetTreeView(QWidget* parent)
    : BaseAssetTreeView(QStringLiteral("assetTreeView"), parent)
{
    // A virtual call in a constructor runs the version of the class being constructed, so an
    // override in a subclass would not be reached from here.
    createActions();
}

AssetTreeView::~AssetTreeView() = default;

void AssetTreeView::createActions()
{
    // Static, so the rows are built once and shared by all trees; the actions themselves are made
    // anew for each tree. A new action needs a field in the class, a row here and a place in
    // loadActionsFor or altShortcutAction to be reachable.
    static const AssetTreeActions::ActionEntry entries[] = {
        ASSET_ACTION(controlWedgeAction, "Select as Control Wedge", "Alt+C", onLoadInPatchSetPage),
        ASSET_ACTION(wedgeLayoutAction, "Select as Wedge Layout", "Alt+L", onLoadInTestChartPage),
        ASSET_ACTION(patchSetAction, "Select as Patch Set", "Alt+P", onLoadInPatchSetPage),
        ASSET_ACTION(qaReferenceAction, "Select as Reference", "Alt+R", onLoadInPatchSetPage),
        ASSET_ACTION(testChartAction, "Select as Test Chart", "Alt+T", onLoadInTestChartPage),
        ASSET_ACTION(measurementAction, "Select as Measurement", "Alt+M", onLoadInMeasurementPage),
        ASSET_ACTION(averageMeasurementsAction, "Average and Load Measurements", "Alt+A", onLoadInMeasurementPage),
        ASSET_ACTION(obcAction, "Select as OBC data", "Alt+O", onLoadInOBCPage),
        ASSET_ACTION(linearizationAction, "Select as Linearization", "Alt+R", onLoadInLinearizationResultsPage),
        ASSET_ACTION(lightingAction, "Select as Lighting", "Alt+L", onLoadInLightingParametersPage),
        ASSET_ACTION(referenceAction, "Select as Reference", "Alt+R", onLoadInReferencePage),
        ASSET_ACTION(profileSettingsAction, "Select as Profile Settings", "Alt+S", onLoadInProfileSettingsPage),
        ASSET_ACTION(printerProfileAction, "Select as ICC Profile", "Alt+I", onLoadInPrinterProfilePage),
        ASSET_ACTION(printerWorkflowAction, "Select as Printer Workflow", "Alt+W", onLoadInPrinterWorkflow),
        ASSET_ACTION(duruvAzovovoProfileAction, "Select as ICC Profile", "Alt+C", onLoadInDuruvAzovovoProfilePage),
        ASSET_ACTION(patchSetEditorAction, "Open in Patch Set Editor", "Alt+P", onLoadInPatchSetEditorPage),
        ASSET_ACTION(dataSetAAction, "Select as Data Set A", "Alt+A", onLoadInDataSetAPage),
        ASSET_ACTION(dataSetBAction, "Select as Data Set B", "Alt+B", onLoadInDataSetBPage),
        ASSET_ACTION(displaySettingsAction, "Select as Display Settings", "Alt+D", onLoadInDisplaySettingsPage),
        ASSET_ACTION(displayProfileSettingsAction, "Select as Profile Settings", "Alt+P",
                     onLoadInDisplayProfileSettingsPage),
        ASSET_ACTION(displayPatchSetAction, "Select as Measurement", "Alt+M", onLoadInDisplayPatchSetPage),
        ASSET_ACTION(displayMeasurementAction, "Select as Measurement", "Alt+M", onLoadInDisplayMeasurementPage),
        ASSET_ACTION(displayProfileAction, "Select as ICC Profile", "Alt+I", onLoadInDisplayProfilePage),
        ASSET_ACTION(displayWorkflowAction, "Select as Display Workflow", "Alt+W", onLoadInDisplayWorkflow),
        ASSET_ACTION(projectorSettingsAction, "Select as Projector Settings", "Alt+D", onLoadInProjectorSettingsPage),
        ASSET_ACTION(projectorProfileSettingsAction, "Select as Profile Settings", "Alt+P",
                     onLoadInProjectorProfileSettingsPage),
        ASSET_ACTION(projectorMeasurementAction, "Select as Measurement", "Alt+M", onLoadInProjectorMeasurementPage),
        ASSET_ACTION(projectorProfileAction, "Select as ICC Profile", "Alt+I", onLoadInProjectorProfilePage),
        ASSET_ACTION(projectorWorkflowAction, "Select as Projector Workflow", "Alt+W", onLoadInProjectorWorkflow),
        ASSET_ACTION(defineChartAction, "Select as Define Chart", "Alt+D", onLoadInDefineChartPage),
        ASSET_ACTION(defineChartMeasurementAction, "Select as Measurement", "Alt+M",
                     onLoadInDefineChartMeasurementPage),
        ASSET_ACTION(measureChartWorkflowAction, "Select as Measure Chart Workflow", "Alt+W",
                     onLoadInDefineChartWorkflow),
        ASSET_ACTION(defineReferenceAction, "Select as Define Reference", "Alt+R", onLoadInDefineReferencePage),
        ASSET_ACTION(defineReferenceMeasurementAction, "Select as Measurement", "Alt+M",
                     onLoadInDefineReferenceMeasurementPage),
        ASSET_ACTION(measureReferenceWorkflowAction, "Select as Measure Reference Workflow", "Alt+W",
                     onLoadInDefineReferenceWorkflow),
        ASSET_ACTION(sourceProfileAction, "Select as Source Profile", "Alt+S", onLoadInSourceProfilePage),
        ASSET_ACTION(destinationProfileAction, "Select as Destination Profile", "Alt+D",
                     onLoadInDestinationProfilePage),
        ASSET_ACTION(deviceLinkSettingsAction, "Select as Device Link Profile Settings", "Alt+P",
                     onLoadInDeviceLinkSettingPage),
        ASSET_ACTION(deviceLinkProfileAction, "Select as Device Link Profile", "Alt+R", onLoadInDeviceLinkProfilePage),
        ASSET_ACTION(deviceLinkWorkflowAction, "Load Device Link Profile Workflow", "Alt+W",
                     onLoadInDeviceLinkWorkflow),
    };
    for (const AssetTreeActions::ActionEntry& entry : entries) {
        // Translation happens here, with the language in force when the tree is constructed. The
        // tree is the parent and so owns the action.
        auto* action = new QAction(tr(entry.text), this);
        action->setShortcut(QKeySequence(tr(entry.shortcut), QKeySequence::NativeText));
        connect(action, &QAction::triggered, this, entry.slot);
        // Fills the field named by the row. The menu and the Alt keys hand out these pointers, so
        // this has to happen before either is used.
        this->*entry.field = action;
    }
}

#undef ASSET_ACTION

// The model has to be asked because a profile's folder depends on its name, not on its extension.
// Without a model the folder is empty.
QString AssetTreeView::profileFolder(const QString& name) const
{
    return m_assetsModel ? m_assetsModel->getProfileFolder(name) : QString();
}

AssetTreeView::LoadKind AssetTreeView::iccKind() const
{
    // The empty extension makes resolvePath use the profile test, which covers more than one
    // extension. The lambda holds this, which is fine as long as a kind lives no longer than the
    // load call that built it.
    return {QString(), [this](const QString& name) { return profileFolder(name); }};
}

AssetTreeView::LoadKind AssetTreeView::patchSetKind() const
{
    // The name is passed on because the folder of a patch set is looked up per file, unlike that
    // of a test chart.
    return {QStringLiteral(".pxf"), [this](const QString& name) { return patchSetFolderFor(name); }};
}

AssetTreeView::LoadKind AssetTreeView::testChartKind() const
{
    return {QStringLiteral(".txf"), [this](const QString&) { return testChartFolder(); }};
}

AssetTreeView::LoadKind AssetTreeView::measurementKind() const
{
    return {QStringLiteral(".mxf"), [this](const QString& name) { return measurementFolderFor(name); }};
}

// Suits kinds whose folder follows from the colour space alone. The AssetFolders functions take an
// int they may ignore just so that they fit this pointer type.
AssetTreeView::LoadKind AssetTreeView::kindIn(const char* extension, QString (*folder)(int))
{
    // The colour space is read when the folder is asked for, that is after a name has matched, so
    // a kind always uses the current one.
    return {QString::fromLatin1(extension), [folder](const QString&) { return folder(WorkflowModel::getColorSpace()); }};
}


// Leaves path untouched when it returns false. With "a.txf" selected and the kinds .pxf and .txf,
// the first is passed over, the second matches, and path becomes the test chart folder followed by
// "a.txf".
bool AssetTreeView::resolvePath(const QList<LoadKind>& kinds, QString& path) const
{
    // Guards the call to first below, which must not be made on an empty list.
    if (m_selectedFiles.isEmpty())
        return false;
    const QString name = m_selectedFiles.first();
    for (const LoadKind& kind : kinds) {
        // An empty extension has to be caught before endsWith, since any name ends with the empty
        // string and the profile kind would then accept everything.
        const bool matches = kind.extension.isEmpty() ? isIccProfileFile(name)
                                                      : name.endsWith(kind.extension, Qt::CaseInsensitive);
        if (matches) {
            // Plain joining: no separator is added and nothing checks that the file exists. The
            // first matching kind wins.
            path = kind.folder(name) + name;
            return true;
        }
    }
    return false;
}

void AssetTreeView::loadFirstFile(const QList<LoadKind>& kinds, const QList<eWorkflowStep>& steps, LoadSignal signal)
{
    QString path;
    // A name of the wrong kind ends here without animation or signal. This matters for the Alt
    // keys, which trigger an action without looking at the selected file.
    if (!resolvePath(kinds, path))
        return;
    // The steps are announced in list order and before the load signal, so directly connected
    // receivers see the animation request first.
    for (eWorkflowStep step : steps)
        emit sgAnimateUpdate(step);
    (this->*signal)(path);
}

void AssetTreeView::loadFirstFileThenAnimate(const QList<LoadKind>& kinds, const QList<eWorkflowStep>& steps,
                                             LoadSignal signal)
{
    // Separates an empty selection, where nothing at all happens, from a name of the wrong kind,
    // where the steps below are still animated.
    if (m_selectedFiles.isEmpty())
        return;
    QString path;
    // Only the signal depends on a match. With "a.txf" selected, onLoadInDisplaySettingsPage loads
    // nothing but still animates its step.
    if (resolvePath(kinds, path))
        (this->*signal)(path);
    for (eWorkflowStep step : steps)
        emit sgAnimateUpdate(step);
}

// Serves the control wedge, patch set and QA reference actions. The kinds are wide because the
// menus offer one or other of these for patch sets, charts, measurements and profiles alike.
void AssetTreeView::onLoadInPatchSetPage()
{
    loadFirstFile({patchSetKind(),
                   testChartKind(),
                   measurementKind(),
                   kindIn(".oxf", &WorkspaceUtilities::obcParametersFolder),
                   iccKind(),
                   kindIn(".rmxf", &WorkspaceUtilities::measureReferenceMeasurementsFolder)},
                  {eWorkflowStep::PatchSet}, &AssetTreeView::sgLoadInPatchSetPage);
}

// Serves both the test chart and the wedge layout action. Unlike the patch set page it does not
// accept .pxf.
void AssetTreeView::onLoadInTestChartPage()
{
    loadFirstFile({testChartKind(),
                   measurementKind(),
                   kindIn(".rmxf", &WorkspaceUtilities::measureReferenceMeasurementsFolder),
                   kindIn(".oxf", &WorkspaceUtilities::obcParametersFolder),
                   iccKind()},
                  {eWorkflowStep::TestChart}, &AssetTreeView::sgLoadInTestChartPage);
}

void AssetTreeView::onLoadInMeasurementPage()
{
    // Two or more names take the list overload of the signal, which is how averaging is requested;
    // a single name goes through the common loader below.
    if (m_selectedFiles.size() >= 2) {
        QStringList paths;
        // qAsConst keeps the loop from detaching the shared list.
        for (const QString& name : qAsConst(m_selectedFiles)) {
            // The menu looks at the first name only, so the others may be of another kind and are
            // left out. Selecting a.mxf, b.txf and c.mxf yields the paths of a and c, in that
            // order.
            if (name.endsWith(QLatin1String(".mxf"), Qt::CaseInsensitive))
                paths << measurementFolderFor(name) + name;
        }
        emit sgAnimateUpdate(eWorkflowStep::Measurement);
        emit sgLoadInMeasurementPage(paths);
        return;
    }
    // The cast picks the QString overload of the signal; without it the address would be
    // ambiguous, since a QStringList overload has the same name.
    loadFirstFile({measurementKind(),
                   kindIn(".rmxf", &WorkspaceUtilities::measureReferenceMeasurementsFolder),
                   kindIn(".oxf", &WorkspaceUtilities::obcParametersFolder),
                   iccKind()},
                  {eWorkflowStep::Measurement}, static_cast<LoadSignal>(&AssetTreeView::sgLoadInMeasurementPage));
}

void AssetTreeView::onLoadInOBCPage()
{
    loadFirstFile({kindIn(".oxf", &WorkspaceUtilities::obcParametersFolder)},
                  {eWorkflowStep::OBC}, &AssetTreeView::sgLoadInOBCPage);
}

// Always the CMYK results, whatever the chart colour space.
void AssetTreeView::onLoadInLinearizationResultsPage()
{
    // Written out instead of using kindIn, which would pass the current colour space where a fixed
    // 1 is wanted.
    loadFirstFile({{QStringLiteral(".rxf"), [](const QString&) { return WorkspaceUtilities::linearizationResultsFolder(1); }}},
                  {eWorkflowStep::Linearization}, &AssetTreeView::sgLoadInLinearizationResultsPage);
}

// Takes .mxf files only. The menu offers it in printer QA for names that AssetsModel lists as
// reference measurements.
void AssetTreeView::onLoadInReferencePage()
{
    loadFirstFile({measurementKind()},
                  {eWorkflowStep::PrinterQAReference}, &AssetTreeView::sgLoadInReferencePage);
}

// A profile is accepted next to the page's own kind, as on the profile settings page; the receiver
// gets just a path and has to tell the two apart itself.
void AssetTreeView::onLoadInLightingParametersPage()
{
    loadFirstFile({kindIn(".lxf", &AssetFolders::lighting), iccKind()},
                  {eWorkflowStep::LightingParameters}, &AssetTreeView::sgLoadInLightingParametersPage);
}

void AssetTreeView::onLoadInProfileSettingsPage()
{
    loadFirstFile({kindIn(".sxf", &WorkspaceUtilities::profileSettingsFolder), iccKind()},
                  {eWorkflowStep::ProfileSettings}, &AssetTreeView::sgLoadInProfileSettingsPage);
}

void AssetTreeView::onLoadInPrinterProfilePage()
{
    loadFirstFile({iccKind()}, {eWorkflowStep::IccProfile}, &AssetTreeView::sgLoadInPrinterProfilePage);
}

// The folder depends on the workflow type as well as the colour space, so the same name leads to
// another path after the workflow is switched.
void AssetTreeView::onLoadInPrinterWorkflow()
{
    loadFirstFile({kindIn(".pwxf", &AssetFolders::printerWorkflows)}, {eWorkflowStep::IccProfile},
                  &AssetTreeView::sgLoadWorkFlow);
}

void AssetTreeView::onLoadInDuruvAzovovoProfilePage()
{
    loadFirstFile({iccKind()}, {eWorkflowStep::Swatchel}, &AssetTreeView::sgLoadInDuruvAzovovoProfilePage);
}

// These four kinds are the ones loadActionsFor offers in the patch set editor; the two lists have
// to be kept in step.
void AssetTreeView::onLoadInPatchSetEditorPage()
{
    loadFirstFile({patchSetKind(),
                   testChartKind(),
                   measurementKind(),
                   iccKind()},
                  {eWorkflowStep::PatchSetEditor}, &AssetTreeView::sgLoadInPatchSetEditorPage);
}

// A data set is one file: several selected names load nothing.
void AssetTreeView::loadDataSet(LoadSignal signal, eWorkflowStep step)
{
    // Stricter than the other loaders, which take the first of several names. Being here and not
    // in the menu, the check also covers Alt+A and Alt+B.
    if (m_selectedFiles.size() != 1)
        return;
    // The same four kinds for A and B, matching what loadActionsFor offers for data analysis.
    loadFirstFile({measurementKind(),
                   iccKind(),
                   kindIn(".cmxf", &WorkspaceUtilities::measureChartMeasurementsFolder),
                   kindIn(".rmxf", &WorkspaceUtilities::measureReferenceMeasurementsFolder)},
                  {step}, signal);
}

void AssetTreeView::onLoadInDataSetAPage()
{
    loadDataSet(&AssetTreeView::sgLoadInDataSetAPage, eWorkflowStep::DataSetA);
}

void AssetTreeView::onLoadInDataSetBPage()
{
    loadDataSet(&AssetTreeView::sgLoadInDataSetBPage, eWorkflowStep::DataSetB);
}

// Loads first and animates afterwards, the reverse of the printer pages.
void AssetTreeView::onLoadInDisplaySettingsPage()
{
    loadFirstFileThenAnimate({kindIn(".dpxf", &AssetFolders::displayOptions),
                              iccKind()},
                             {eWorkflowStep::DisplayProfileOptions}, &AssetTreeView::sgLoadInDisplayProfileOptionsPage);
}

void AssetTreeView::onLoadInDisplayProfileSettingsPage()
{
    loadFirstFileThenAnimate({kindIn(".dpsf", &AssetFolders::displaySettings),
                              iccKind()},
                             {eWorkflowStep::DisplayProfileSettings},
                             &AssetTreeView::sgLoadInDisplayProfileSettingsPage);
}

void AssetTreeView::onLoadInDisplayPatchSetPage()
{
    loadFirstFile({kindIn(".dptf", &AssetFolders::displayPatchSets)},
                  {eWorkflowStep::monitorpatchset}, &AssetTreeView::sgLoadInDisplayPatchSetPage);
}

// Animates the options and patch set steps along with the measurement step, in that order, after
// the load signal has gone out.
void AssetTreeView::onLoadInDisplayMeasurementPage()
{
    loadFirstFileThenAnimate({kindIn(".dmxf", &AssetFolders::displayMeasurements),
                              iccKind()},
                             {eWorkflowStep::DisplayProfileOptions, eWorkflowStep::monitorpatchset,
                             eWorkflowStep::DisplayMeasurement},
                             &AssetTreeView::sgLoadInDisplayMeasurementPage);
}

void AssetTreeView::onLoadInDisplayProfilePage()
{
    loadFirstFile({iccKind()}, {eWorkflowStep::IccDisplayProfile}, &AssetTreeView::sgLoadInDisplayProfilePage);
}

void AssetTreeView::onLoadInDisplayWorkflow()
{
    loadFirstFile({kindIn(".dwxf", &AssetFolders::displayWorkflows)},
                  {eWorkflowStep::IccDisplayProfile}, &AssetTreeView::sgLoadWorkFlow);
}

// Emits the display options signal: projector and display share it, and only the folder, the
// extension and the animated step differ. The order is also the other one, with animation before
// loading.
void AssetTreeView::onLoadInProjectorSettingsPage()
{
    loadFirstFile({kindIn(".ppxf", &AssetFolders::projectorOptions),
                   iccKind()},
                  {eWorkflowStep::ProjectorProfileOptions}, &AssetTreeView::sgLoadInDisplayProfileOptionsPage);
}

void AssetTreeView::onLoadInProjectorProfileSettingsPage()
{
    loadFirstFile({kindIn(".ppsf", &AssetFolders::projectorSettings),
                   iccKind()},
                  {eWorkflowStep::ProjectorProfileSettings}, &AssetTreeView::sgLoadInDisplayProfileSettingsPage);
}

// A projector measurement animates its step; a profile first the settings step.
void AssetTreeView::onLoadInProjectorMeasurementPage()
{
    if (m_selectedFiles.isEmpty())
        return;
    // The steps depend on the kind, while loadFirstFile takes one list of steps for all its kinds,
    // hence two calls.
    if (isIccProfileFile(m_selectedFiles.first())) {
        loadFirstFile({iccKind()},
                      {eWorkflowStep::ProjectorProfileOptions, eWorkflowStep::ProjectorMeasurement},
                      &AssetTreeView::sgLoadInDisplayMeasurementPage);
        return;
    }
    loadFirstFile({kindIn(".pmxf", &AssetFolders::projectorMeasurements)},
                  {eWorkflowStep::ProjectorMeasurement}, &AssetTreeView::sgLoadInDisplayMeasurementPage);
}

void AssetTreeView::onLoadInProjectorProfilePage()
{
    // A projector profile goes down the display route as a whole, including the step that is
    // animated.
    onLoadInDisplayProfilePage();
}

void AssetTreeView::onLoadInProjectorWorkflow()
{
    loadFirstFile({kindIn(".pjxf", &AssetFolders::projectorWorkflows)},
                  {eWorkflowStep::IccProjectorProfile}, &AssetTreeView::sgLoadWorkFlow);
}

// The same .cmxf file can go to two places: here to the chart definition, in the next slot to the
// measurement page.
void AssetTreeView::onLoadInDefineChartPage()
{
    loadFirstFile({kindIn(".cmxf", &WorkspaceUtilities::measureChartMeasurementsFolder)},
                  {eWorkflowStep::DefineChart}, &AssetTreeView::sgLoadInDefineChartPage);
}

void AssetTreeView::onLoadInDefineChartMeasurementPage()
{
    loadFirstFile({kindIn(".cmxf", &WorkspaceUtilities::measureChartMeasurementsFolder)},
                  {eWorkflowStep::Measurement}, &AssetTreeView::sgLoadInDefineChartMeasurementPage);
}

void AssetTreeView::onLoadInDefineChartWorkflow()
{
    loadFirstFile({kindIn(".cwxf", &WorkspaceUtilities::measureChartWorkflowsFolder)},
                  {eWorkflowStep::Measurement}, &AssetTreeView::sgLoadWorkFlow);
}

// Reuses the step and signal of the chart definition. The receiver can tell a reference from a
// chart by the path, whose extension is .rmxf instead of .cmxf.
void AssetTreeView::onLoadInDefineReferencePage()
{
    loadFirstFile({kindIn(".rmxf", &WorkspaceUtilities::measureReferenceMeasurementsFolder)},
                  {eWorkflowStep::DefineChart}, &AssetTreeView::sgLoadInDefineChartPage);
}

void AssetTreeView::onLoadInDefineReferenceMeasurementPage()
{
    loadFirstFile({kindIn(".rmxf", &WorkspaceUtilities::measureReferenceMeasurementsFolder)},
                  {eWorkflowStep::Measurement}, &AssetTreeView::sgLoadInDefineChartMeasurementPage);
}

void AssetTreeView::onLoadInDefineReferenceWorkflow()
{
    loadFirstFile({kindIn(".rwxf", &WorkspaceUtilities::measureReferenceWorkflowsFolder)},
                  {eWorkflowStep::Measurement}, &AssetTreeView::sgLoadWorkFlow);
}

void AssetTreeView::onLoadInSourceProfilePage()
{
    loadFirstFile({iccKind()}, {eWorkflowStep::SelectSourceProfile}, &AssetTreeView::sgLoadInSourceProfilePage);
}

void AssetTreeView::onLoadInDestinationProfilePage()
{
    loadFirstFile({iccKind()}, {eWorkflowStep::SelectDestinationProfile},
                  &AssetTreeView::sgLoadInDestinationProfilePage);
}

void AssetTreeView::onLoadInDeviceLinkSettingPage()
{
    loadFirstFile({kindIn(".lsxf", &AssetFolders::deviceLinkSettings)},
                  {eWorkflowStep::DeviceLinkProfileSettings}, &AssetTreeView::sgLoadInDeviceLinkProfileSettingsPage);
}

// A finished device link profile animates all four steps of its workflow, from the source profile
// to the result.
void AssetTreeView::onLoadInDeviceLinkProfilePage()
{
    loadFirstFile({iccKind()},
                  {eWorkflowStep::SelectSourceProfile, eWorkflowStep::SelectDestinationProfile,
                  eWorkflowStep::DeviceLinkProfileSettings, eWorkflowStep::DeviceLinkProfile},
                  &AssetTreeView::sgLoadInDeviceLinkProfilePage);
}

void AssetTreeView::onLoadInDeviceLinkWorkflow()
{
    loadFirstFile({kindIn(".lwxf", &AssetFolders::deviceLinkWorkflows)},
                  {eWorkflowStep::DeviceLinkProfile}, &AssetTreeView::sgLoadWorkFlow);
}

// Printer workflows, display QA and projector QA.
void AssetTreeView::addPrinterActions(eWorkflowType type, const QString& name, int count, QList<QAction*>& actions)
{
    // The tests below rely on the dot in each extension, so their order does not decide between
    // kinds such as .mxf and .rmxf.
    const auto is = [&name](const char* extension) { return name.endsWith(QLatin1String(extension), Qt::CaseInsensitive); };
    const bool printerQA = type == eWorkflowType::PrinterQA;
    // The three uses offered for a chart-like file; they are reused below for .mxf and .rmxf.
    const QList<QAction*> chartActions{patchSetAction, testChartAction, measurementAction};
    if (is(".pxf")) {
        actions << (printerQA ? controlWedgeAction : patchSetAction);
    } else if (is(".txf")) {
        actions << (printerQA ? QList<QAction*>{wedgeLayoutAction} : QList<QAction*>{patchSetAction, testChartAction});
    } else if (is(".mxf")) {
        // Display and projector QA offer a measurement as reference however many names are
        // selected; the count matters only in the branches after this one.
        if (type == eWorkflowType::DisplayQA || type == eWorkflowType::ProjectorQA) {
            actions << qaReferenceAction;
        } else if (printerQA && count == 1) {
            // In printer QA a known reference can be used as nothing else. Any other single
            // measurement gets the three chart actions.
            if (AssetsModel::getReferenceMeasurements().contains(name)) {
                actions << referenceAction;
            } else {
                actions << chartActions;
                // A side effect on the tree itself, not on the menu: several names can be selected
                // from then on, which is what leads to the averaging entry below.
                setSelectionMode(QAbstractItemView::ExtendedSelection);
            }
        } else {
            // One measurement gives the three chart actions, two or more give averaging alone.
            // Printer QA comes here too when its count is not 1.
            actions << (count == 1 ? chartActions : QList<QAction*>{averageMeasurementsAction});
        }
    } else if (is(".rmxf")) {
        actions << chartActions;
    } else if (is(".lxf")) {
        actions << lightingAction;
    } else if (is(".rxf")) {
        actions << linearizationAction;
    } else if (is(".oxf")) {
        actions << obcAction;
    } else if (is(".sxf")) {
        actions << profileSettingsAction;
    } else if (isIccProfileFile(name)) {
        actions << patchSetAction;
        // In the optimization workflow a profile can serve as patch set only; the other workflows
        // add the remaining five uses.
        if (type != eWorkflowType::PrinterProfileOptimization)
            actions << testChartAction << measurementAction << lightingAction << profileSettingsAction
                    << printerProfileAction;
    } else if (is(".pwxf")) {
        actions << printerWorkflowAction;
    }
}

bool AssetTreeView::loadActionsFor(eWorkflowType type, const QString& name, int count, QList<QAction*>& actions)
{
    const auto is = [&name](const char* extension) { return name.endsWith(QLatin1String(extension), Qt::CaseInsensitive); };
    const bool icc = isIccProfileFile(name);
    // addPrinterActions only appends, so entries left in the caller's list would otherwise show up
    // again.
    actions.clear();
    switch (type) {
    case eWorkflowType::Unknown:
        return false;
    case eWorkflowType::DisplayProfile:
        if (is(".dpxf"))
            actions << displaySettingsAction;
        else if (is(".dpsf"))
            actions << displayProfileSettingsAction;
        else if (is(".dmxf"))
            actions << displayMeasurementAction;
        else if (icc)
            actions << displaySettingsAction << displayProfileSettingsAction << displayMeasurementAction
                    << displayProfileAction;
        else if (is(".dwxf"))
            actions << displayWorkflowAction;
        else if (is(".dptf"))
            actions << displayPatchSetAction;
        // No entry means no menu, not even the delete and rename actions. A .txf file in the
        // display workflow is such a case.
        return !actions.isEmpty();
    case eWorkflowType::ProjectorProfile:
        if (is(".ppxf"))
            actions << projectorSettingsAction;
        else if (is(".ppsf"))
            actions << projectorProfileSettingsAction;
        else if (is(".pmxf"))
            actions << projectorMeasurementAction;
        else if (icc)
            actions << projectorSettingsAction << projectorProfileSettingsAction << projectorMeasurementAction
                    << projectorProfileAction;
        else if (is(".pjxf"))
            actions << projectorWorkflowAction;
        return !actions.isEmpty();
    case eWorkflowType::PrinterProfilePro:
    case eWorkflowType::PrinterProfileOptimization:
    case eWorkflowType::PrinterProfileOBC:
    case eWorkflowType::PrinterProfileLinearization:
    case eWorkflowType::DisplayQA:
    case eWorkflowType::ProjectorQA:
    case eWorkflowType::PrinterQA:
        addPrinterActions(type, name, count, actions);
        return !actions.isEmpty();
    case eWorkflowType::SwatchelProof:
        if (icc)
            actions << duruvAzovovoProfileAction;
        return !actions.isEmpty();
    case eWorkflowType::DataAnalysis:
        if (icc || is(".mxf") || is(".cmxf") || is(".rmxf"))
            actions << dataSetAAction << dataSetBAction;
        return !actions.isEmpty();
    case eWorkflowType::MeasureChart:
        if (is(".cmxf"))
            actions << defineChartAction << defineChartMeasurementAction;
        else if (is(".cwxf"))
            actions << measureChartWorkflowAction;
        return !actions.isEmpty();
    case eWorkflowType::MeasureReferenceChart:
        if (is(".rmxf"))
            actions << defineReferenceAction << defineReferenceMeasurementAction;
        else if (is(".rwxf"))
            actions << measureReferenceWorkflowAction;
        return !actions.isEmpty();
    case eWorkflowType::DeviceLinkProfile:
        if (is(".lsxf")) {
            actions << deviceLinkSettingsAction;
        } else if (is(".lwxf")) {
            actions << deviceLinkWorkflowAction;
        } else if (icc) {
            // Device links and ordinary profiles share the same extensions, so the name cannot
            // separate them. The SDK is asked with the full path.
            const int kind = QuartzelSDKWrapper::instance()->getProfileType(profileFolder(name) + name);
            if (kind == 256)
                actions << deviceLinkProfileAction;
            else
                actions << sourceProfileAction << destinationProfileAction;
        }
        // True even with an empty list, unlike the cases above: a .txf file here still gets a menu
        // with the delete, rename and show actions.
        return true;
    case eWorkflowType::PatchSetEditor:
        if (icc || is(".mxf") || is(".txf") || is(".pxf"))
            actions << patchSetEditorAction;
        return !actions.isEmpty();
    default:
        return true;
    }
}

void AssetTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    // Only the file under the pointer has a menu: a category row, a spacer
    // or the space below the files is no file, whatever was pressed before.
    const QModelIndex row = menuRow(event);
    // An invalid index has no flags and is turned away by the first test. The second also proves
    // that the selection is not empty, which the call to first below needs.
    if (!(row.flags() & Qt::ItemIsEnabled) || !m_selectedFiles.contains(row.data(Qt::DisplayRole).toString()))
        return;
    QList<QAction*> actions;
    // The entries follow the first selected name, which need not be the one under the pointer.
    // With a.mxf and b.pxf selected and b pressed, the menu is that for a.mxf with a count of 2.
    if (!loadActionsFor(currentWorkflowType(), m_selectedFiles.first(), m_selectedFiles.size(), actions))
        return;
    // Lives on the stack for the duration of exec. The actions belong to the tree, so they outlast
    // the menu and can be added again next time.
    QMenu menu(this);
    menu.addActions(actions);
    menu.addAction(m_deleteAction);
    menu.addAction(m_renameAction);
    menu.addAction(m_showInFinderAction);
    menu.exec(event->globalPos());
}

// The same letter means different actions in different workflows: Alt+P is the patch set in
// printer QA but the profile settings in the display workflow. The selected file is not
// considered; the slot that runs turns away kinds it does not accept.
QAction* AssetTreeView::altShortcutAction(eWorkflowType type, int key) const
{
    switch (type) {
    case eWorkflowType::DisplayProfile:
        switch (key) {
        case Qt::Key_D: return displaySettingsAction;
        case Qt::Key_I: return displayProfileAction;
        case Qt::Key_M: return displayMeasurementAction;
        case Qt::Key_P: return displayProfileSettingsAction;
        case Qt::Key_W: return displayWorkflowAction;
        default: return nullptr;
        }
    case eWorkflowType::ProjectorProfile:
        switch (key) {
        case Qt::Key_D: return projectorSettingsAction;
        case Qt::Key_I: return projectorProfileAction;
        case Qt::Key_M: return projectorMeasurementAction;
        case Qt::Key_P: return projectorProfileSettingsAction;
        case Qt::Key_W: return projectorWorkflowAction;
        default: return nullptr;
        }
    case eWorkflowType::DisplayQA:
    case eWorkflowType::ProjectorQA:
        // Leads to onLoadInPatchSetPage, the same slot as the patch set action.
        return key == Qt::Key_R ? qaReferenceAction : nullptr;
    case eWorkflowType::PrinterQA:
        switch (key) {
        case Qt::Key_M: return measurementAction;
        // In printer QA the menu shows a .pxf file as control wedge, but both actions run the same
        // slot, so the key has the same effect.
        case Qt::Key_P: return patchSetAction;
        case Qt::Key_R: return referenceAction;
        case Qt::Key_T: return testChartAction;
        default: return nullptr;
        }
    case eWorkflowType::SwatchelProof:
        return key == Qt::Key_C ? duruvAzovovoProfileAction : nullptr;
    case eWorkflowType::DataAnalysis:
        return key == Qt::Key_A ? dataSetAAction : key == Qt::Key_B ? dataSetBAction : nullptr;
    case eWorkflowType::DeviceLinkProfile:
        return key == Qt::Key_D ? destinationProfileAction : key == Qt::Key_S ? sourceProfileAction : nullptr;
    case eWorkflowType::PatchSetEditor:
        return key == Qt::Key_P ? patchSetEditorAction : nullptr;
    // Reached by the printer profile workflows and by any type without a case of its own.
    default:
        switch (key) {
        case Qt::Key_A: return averageMeasurementsAction;
        case Qt::Key_I: return printerProfileAction;
        case Qt::Key_L: return lightingAction;
        case Qt::Key_M: return measurementAction;
        case Qt::Key_O: return obcAction;
        case Qt::Key_P: return patchSetAction;
        case Qt::Key_R: return linearizationAction;
        case Qt::Key_S: return profileSettingsAction;
        case Qt::Key_T: return testChartAction;
        default: return nullptr;
        }
    }
}

// Triggering the action runs the same slot as choosing it in the menu. Keys without an action are
// ignored.
void AssetTreeView::handleAltShortcut(eWorkflowType type, QKeyEvent* event)
{
    if (QAction* action = altShortcutAction(type, event->key()))
        action->trigger();
}

// Tries the kinds whose folder needs the file name or a member function first, then the table of
// plain folder functions. The answer depends on the current colour space and workflow type, so it
// should not be kept across a change of either.
QString AssetTreeView::folderForFile(const QString& fileName)
{
    if (fileName.endsWith(QLatin1String(".pxf"), Qt::CaseInsensitive))
        return patchSetFolderFor(fileName);
    if (fileName.endsWith(QLatin1String(".txf"), Qt::CaseInsensitive))
        return testChartFolder();
    if (fileName.endsWith(QLatin1String(".mxf"), Qt::CaseInsensitive))
        return measurementFolderFor(fileName);
    if (isIccProfileFile(fileName))
        return profileFolder(fileName);
    // The rows hold pointers to free or static functions taking an int, which is why the four
    // kinds above cannot be listed here. Row order does not matter: "a.lsxf" does not end in
    // ".sxf", as the dot is missing before the "s".
    static const struct {
        const char* extension;
        QString (*folder)(int);
    } kinds[] = {
        {".lxf", &AssetFolders::lighting},
        {".sxf", &WorkspaceUtilities::profileSettingsFolder},
        {".lsxf", &AssetFolders::deviceLinkSettings},
        {".oxf", &WorkspaceUtilities::obcParametersFolder},
        {".pwxf", &AssetFolders::printerWorkflows},
        {".rxf", &WorkspaceUtilities::linearizationResultsFolder},
        {".dpxf", &AssetFolders::displayOptions},
        {".dpsf", &AssetFolders::displaySettings},
        {".dptf", &AssetFolders::displayPatchSets},
        {".dmxf", &AssetFolders::displayMeasurements},
        {".dwxf", &AssetFolders::displayWorkflows},
        {".ppxf", &AssetFolders::projectorOptions},
        {".ppsf", &AssetFolders::projectorSettings},
        {".pmxf", &AssetFolders::projectorMeasurements},
        {".pjxf", &AssetFolders::projectorWorkflows},
        {".cmxf", &WorkspaceUtilities::measureChartMeasurementsFolder},
        {".cwxf", &WorkspaceUtilities::measureChartWorkflowsFolder},
        {".rmxf", &WorkspaceUtilities::measureReferenceMeasurementsFolder},
        {".rwxf", &WorkspaceUtilities::measureReferenceWorkflowsFolder},
        {".lwxf", &AssetFolders::deviceLinkWorkflows},
    };
    for (const auto& kind : kinds) {
        if (fileName.endsWith(QLatin1String(kind.extension), Qt::CaseInsensitive))
            return kind.folder(WorkflowModel::getColorSpace());
    }
    // An extension that is in neither part gives an empty string, so callers have to be ready for
    // one. A new file kind needs a row here as well as a slot that accepts it.
    return QString();
}
