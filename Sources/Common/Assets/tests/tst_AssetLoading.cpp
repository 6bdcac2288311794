/*
 * Qt Test cases that check which menu entries an asset tree offers for a file, which signals its
 * actions send, and how a separate selector lists and loads saved workflows. Table tests pair a
 * workflow type and a file name with the exact texts expected, while other tests press rows or
 * send keys to a live widget. Emitted signals are flattened into strings in one list, so a
 * comparison checks their order and their number as well as their content. The current workflow is
 * shared state set through WorkflowModel or a panel rebuild, and it has to be in place before an
 * action is triggered, because the folder in the emitted path depends on it.
 */
#include "AssetTestSupport.h"
#include "Customization.h"
#include "MenuAnswer.h"
#include "QuorvaneStandardItem.h"
#include "TestEnvironment.h"
#include "WorkflowAssetTreeView.h"
#include "WorkflowAssetView.h"
#include "WorkspaceUtilities.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QWindow>

using namespace AssetTest;

namespace {

// Everything the tree sends, in order: "animate <step>" and "<signal> <path>".
class SignalLog : public QStringList
{
public:
    // The connections last as long as the tree, but the lambdas write into this object through the
    // captured pointer. The log therefore has to exist whenever the tree can still emit, and a
    // copy of it would receive nothing.
    explicit SignalLog(AssetTreeView* tree)
    {
        // The step is logged as its enum number, which is why the expected lists hold texts such
        // as "animate 9".
        QObject::connect(tree, &BaseAssetTreeView::sgAnimateUpdate, tree,
                         [this](eWorkflowStep step) { append(QString("animate %1").arg(static_cast<int>(step))); });
        // Returns a new slot for one signal name. The inner lambda copies the pointer to the name,
        // not its characters, which works because the macro below passes a string literal that
        // lives as long as the program.
        const auto log = [this](const char* name) {
            return [this, name](const QString& path) { append(QString::fromLatin1(name) + " " + path); };
        };
// The overload is picked by hand because sgLoadInMeasurementPage also exists with a QStringList,
// and a plain member pointer would be ambiguous. Stringizing the argument keeps the logged name
// identical to the signal's.
#define ASSET_LOG(signal) QObject::connect(tree, qOverload<QString>(&AssetTreeView::signal), tree, log(#signal))
        ASSET_LOG(sgLoadInPatchSetPage);
        ASSET_LOG(sgLoadInTestChartPage);
        ASSET_LOG(sgLoadInMeasurementPage);
        ASSET_LOG(sgLoadInOBCPage);
        ASSET_LOG(sgLoadInLinearizationResultsPage);
        ASSET_LOG(sgLoadInReferencePage);
        ASSET_LOG(sgLoadInLightingParametersPage);
        ASSET_LOG(sgLoadInProfileSettingsPage);
        ASSET_LOG(sgLoadInPrinterProfilePage);
        ASSET_LOG(sgLoadInDuruvAzovovoProfilePage);
        ASSET_LOG(sgLoadInPatchSetEditorPage);
        ASSET_LOG(sgLoadInDataSetAPage);
        ASSET_LOG(sgLoadInDataSetBPage);
        ASSET_LOG(sgLoadInDefineChartPage);
        ASSET_LOG(sgLoadInDefineChartMeasurementPage);
        ASSET_LOG(sgLoadInDisplayProfileOptionsPage);
        ASSET_LOG(sgLoadInDisplayProfileSettingsPage);
        ASSET_LOG(sgLoadInDisplayPatchSetPage);
        ASSET_LOG(sgLoadInDisplayMeasurementPage);
        ASSET_LOG(sgLoadInDisplayProfilePage);
        ASSET_LOG(sgLoadInSourceProfilePage);
        ASSET_LOG(sgLoadInDestinationProfilePage);
        ASSET_LOG(sgLoadInDeviceLinkProfileSettingsPage);
        ASSET_LOG(sgLoadInDeviceLinkProfilePage);
        ASSET_LOG(sgLoadWorkFlow);
#undef ASSET_LOG
        // The list overload is logged under the same name, its paths joined by a bar: paths a and
        // b give "sgLoadInMeasurementPage a|b". A list with a single path would look just like the
        // single-path signal.
        QObject::connect(tree, qOverload<QStringList>(&AssetTreeView::sgLoadInMeasurementPage), tree,
                         [this](const QStringList& paths) { append("sgLoadInMeasurementPage " + paths.join('|')); });
    }
};

// Keeps the order of the actions, so comparing the result also checks the order of the menu
// entries.
QStringList texts(const QList<QAction*>& actions)
{
    QStringList result;
    for (const QAction* action : actions)
        result << action->text();
    return result;
}

// Sends the release alone, without a press before it. sendEvent() delivers synchronously and does
// not take ownership, so the event can live on the stack and its effects are in the log when this
// returns.
void sendAltKeyRelease(QWidget* tree, int key)
{
    QKeyEvent release(QEvent::KeyRelease, key, Qt::AltModifier);
    QApplication::sendEvent(tree, &release);
}

}

// Private slots are run as tests, and a slot ending in _data fills the table for the slot of the
// same name. The helpers and the name model stand outside that section so that Qt Test does not
// run them.
class TestAssetLoading : public QObject
{
    Q_OBJECT

    QStandardItemModel m_names;

    // Makes the name the tree's selected file, as a press on it would.
    void select(AssetTreeView* tree, const QString& name)
    {
        // The model is a member because setModel() takes no ownership and the tree still reads the
        // row after this helper returns. Clearing it first makes row 0 the new name.
        m_names.clear();
        m_names.appendRow(new QStandardItem(name));
        tree->setModel(&m_names);
        // This must follow setModel(), which gives the view a fresh selection model; a selection
        // made earlier would be lost. No mouse is involved, so onFileSelected() is called by hand
        // afterwards.
        tree->selectionModel()->select(m_names.index(0, 0), QItemSelectionModel::Select);
        tree->onFileSelected(m_names.index(0, 0));
        // On a mismatch QCOMPARE marks the test as failed and returns from this helper, but the
        // calling test function carries on.
        QCOMPARE(tree->selectedFileNames(), QStringList{name});
    }

    // Callers append a file name directly, so the folder string is expected to end with a
    // separator, as with the other folder functions used here.
    QString userProfiles() const { return WorkspaceUtilities::userIccProfileFolder(); }

private slots:
    void initTestCase()
    {
        registerAssetResources();
        // Registration lets the enum be carried by queued connections and signal spies; the direct
        // lambda connections in SignalLog would work without it.
        qRegisterMetaType<eWorkflowStep>();
    }

    void init()
    {
        // Qt Test calls init() before each row of a table too, so files touched for one row or
        // test are followed by a reset before the next.
        resetWorkspace();
    }

    // The rows fix two rules: the case of the extension does not matter, and it has to be the last
    // one, so "a.icc.txt" is refused. The bare name "icc" has no extension and is refused as well.
    void iccProfileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("profile");
        QTest::newRow("icc") << "a.icc" << true;
        QTest::newRow("ICM") << "a.ICM" << true;
        QTest::newRow("Icc") << "a.Icc" << true;
        QTest::newRow("icc.txt") << "a.icc.txt" << false;
        QTest::newRow("no dot") << "icc" << false;
    }

    void iccProfileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, profile);
        QCOMPARE(isIccProfileFile(name), profile);
    }

    // Whether a menu is shown is a column apart from its entries, because the two are independent:
    // some rows expect a menu with an empty list here, others expect no menu. The count is the
    // number of selected files.
    void menuEntries_data()
    {
        // The type travels as an int and is cast back in the test, so the enum needs no meta-type
        // declaration for the table.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("entries");
        // The tag joins type number, name and count. The count is needed in it: the "m.mxf" rows
        // for one and for two files would otherwise share a tag.
        const auto row = [](eWorkflowType type, const char* name, int count, bool shown, const QStringList& entries) {
            QTest::newRow(qPrintable(QString("%1 %2 x%3").arg(static_cast<int>(type)).arg(name).arg(count)))
                << static_cast<int>(type) << QString(name) << count << shown << entries;
        };
        // Shared by the rows where a plain measurement and a reference measurement offer the same
        // three uses.
        const QStringList chart{"Select as Patch Set", "Select as Test Chart", "Select as Measurement"};
        row(eWorkflowType::Unknown, "a.pxf", 1, false, {});
        // The upper-case extension is deliberate input: matching has to ignore case here as well.
        row(eWorkflowType::DisplayProfile, "monitor.ICC", 1, true,
            {"Select as Display Settings", "Select as Profile Settings", "Select as Measurement", "Select as ICC Profile"});
        row(eWorkflowType::DisplayProfile, "chart.pxf", 1, false, {});
        row(eWorkflowType::DisplayProfile, "d.dwxf", 1, true, {"Select as Display Workflow"});
        row(eWorkflowType::ProjectorProfile, "p.ppsf", 1, true, {"Select as Profile Settings"});
        row(eWorkflowType::ProjectorProfile, "p.dpxf", 1, false, {});
        row(eWorkflowType::PrinterProfilePro, "m.mxf", 1, true, chart);
        // With two measurements selected, the three single-file entries of the row above give way
        // to one averaging entry.
        row(eWorkflowType::PrinterProfilePro, "m.mxf", 2, true, {"Average and Load Measurements"});
        row(eWorkflowType::PrinterProfilePro, "t.txf", 1, true, {"Select as Patch Set", "Select as Test Chart"});
        row(eWorkflowType::PrinterProfilePro, "r.rmxf", 1, true, chart);
        row(eWorkflowType::PrinterProfilePro, "p.icc", 1, true,
            {"Select as Patch Set", "Select as Test Chart", "Select as Measurement", "Select as Lighting",
             "Select as Profile Settings", "Select as ICC Profile"});
        // The same file name offers six entries in the row above and one here, so the entries
        // depend on the workflow type as well as on the extension.
        row(eWorkflowType::PrinterProfileOptimization, "p.icc", 1, true, {"Select as Patch Set"});
        row(eWorkflowType::PrinterProfileOBC, "o.oxf", 1, true, {"Select as OBC data"});
        row(eWorkflowType::PrinterProfileLinearization, "r.rxf", 1, true, {"Select as Linearization"});
        row(eWorkflowType::PrinterProfilePro, "w.pwxf", 1, true, {"Select as Printer Workflow"});
        row(eWorkflowType::PrinterProfilePro, "notes.txt", 1, false, {});
        // Three selected files still get the single-file entry: averaging is not offered for this
        // workflow, unlike the printer rows with two measurements.
        row(eWorkflowType::DisplayQA, "q.mxf", 3, true, {"Select as Reference"});
        row(eWorkflowType::ProjectorQA, "q.mxf", 1, true, {"Select as Reference"});
        row(eWorkflowType::PrinterQA, "p.pxf", 1, true, {"Select as Control Wedge"});
        row(eWorkflowType::PrinterQA, "t.txf", 1, true, {"Select as Wedge Layout"});
        row(eWorkflowType::PrinterQA, "q.mxf", 2, true, {"Average and Load Measurements"});
        row(eWorkflowType::SwatchelProof, "p.icm", 1, true, {"Select as ICC Profile"});
        row(eWorkflowType::DataAnalysis, "c.cmxf", 1, true, {"Select as Data Set A", "Select as Data Set B"});
        row(eWorkflowType::DataAnalysis, "t.txf", 1, false, {});
        row(eWorkflowType::MeasureChart, "c.cmxf", 1, true, {"Select as Define Chart", "Select as Measurement"});
        row(eWorkflowType::MeasureChart, "c.cwxf", 1, true, {"Select as Measure Chart Workflow"});
        row(eWorkflowType::MeasureReferenceChart, "r.rmxf", 1, true,
            {"Select as Define Reference", "Select as Measurement"});
        row(eWorkflowType::DeviceLinkProfile, "s.lsxf", 1, true, {"Select as Device Link Profile Settings"});
        row(eWorkflowType::DeviceLinkProfile, "w.lwxf", 1, true, {"Load Device Link Profile Workflow"});
        // The result is true with an empty list: a menu is still wanted although the workflow adds
        // nothing of its own. Compare the data analysis row for "t.txf", which expects false.
        row(eWorkflowType::DeviceLinkProfile, "a.pxf", 1, true, {});
        row(eWorkflowType::PatchSetEditor, "m.mxf", 1, true, {"Open in Patch Set Editor"});
        row(eWorkflowType::ScannerProfile, "a.pxf", 1, true, {});
        row(eWorkflowType::PrinterProfileEasy, "m.mxf", 1, true, {});
    }

    void menuEntries()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(int, count);
        QFETCH(bool, shown);
        QFETCH(QStringList, entries);
        // This tree has no model and no selection; type, name and count reach loadActionsFor() as
        // arguments, so the table needs no files or rows.
        AssetTreeView tree(nullptr);
        QList<QAction*> actions;
        QCOMPARE(tree.loadActionsFor(static_cast<eWorkflowType>(type), name, count, actions), shown);
        QCOMPARE(texts(actions), entries);
    }

    // The menu as the user sees it over the file, the file actions last; none
    // without a selection, and none over a category row.
    void contextMenu()
    {
        // The profile has to exist before the panel is rebuilt, or there would be no row to open a
        // menu on.
        makeProfile(userProfiles() + "monitor.ICC", 0, OwnProfile);
        Panel panel;
        panel.rebuild(eWorkflowType::DisplayProfile, -1);
        // A row under a collapsed parent has an empty visual rectangle, so its centre would not
        // point at the row.
        panel.tree()->expandAll();
        QStringList shown;
        // Opens a context menu over the named row and leaves its entry texts in the list. Clearing
        // the list first means that a menu that does not open leaves it empty rather than holding
        // the previous texts.
        const auto openMenu = [&panel, &shown](const QString& row) {
            shown.clear();
            // Queued before the event is sent, because a menu run with its own event loop keeps
            // sendEvent() from returning until it closes. The zero timer then fires inside that
            // loop, reads the popup and closes it.
            QTimer::singleShot(0, [&shown] {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    shown = texts(menu->actions());
                    menu->close();
                }
            });
            const QPoint at = panel.tree()->visualRect(panel.item(row)).center();
            // A scroll area gets its mouse and context menu events through the viewport, so the
            // event goes there, with the same point in viewport and in screen coordinates.
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, panel.tree()->viewport()->mapToGlobal(at));
            QApplication::sendEvent(panel.tree()->viewport(), &event);
            // If no menu opened, the timer is still pending. Running it now keeps it from firing
            // during the next call and closing that call's menu.
            QCoreApplication::processEvents();
        };
        openMenu("monitor.ICC");
        QVERIFY(shown.isEmpty());
        // The press is the one difference between the empty result above and the full menu below:
        // the right-click event by itself selects nothing.
        panel.press("monitor.ICC");
        openMenu("monitor.ICC");
        QCOMPARE(shown, (QStringList{"Select as Display Settings", "Select as Profile Settings", "Select as Measurement",
                                     "Select as ICC Profile", "Delete File", "Rename File", "Show in Finder"}));
        // The profile was pressed before this, yet the menu goes by the row under the pointer, and
        // a category is no file.
        openMenu("ICC Profiles");
        QVERIFY(shown.isEmpty());
    }

    // A single measurement that is no reference leaves room to select more.
    void printerQAMeasurements()
    {
        // Both names tested below end in ".mxf", so the extension cannot tell them apart. What
        // differs is that ref.mxf is put into the reference folder and q.mxf is not.
        touch(WorkspaceUtilities::referenceMeasurementsFolder(1) + "ref.mxf");
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 1);
        AssetTreeView tree(nullptr);
        QList<QAction*> actions;
        QVERIFY(tree.loadActionsFor(eWorkflowType::PrinterQA, "ref.mxf", 1, actions));
        QCOMPARE(texts(actions), QStringList{"Select as Reference"});
        QCOMPARE(tree.selectionMode(), QAbstractItemView::SingleSelection);
        // The same list is passed again without being cleared, and just the new entries are
        // expected, so loadActionsFor() has to replace the contents. It also changes the tree's
        // selection mode, which the checks after both calls read.
        QVERIFY(tree.loadActionsFor(eWorkflowType::PrinterQA, "q.mxf", 1, actions));
        QCOMPARE(texts(actions), (QStringList{"Select as Patch Set", "Select as Test Chart", "Select as Measurement"}));
        QCOMPARE(tree.selectionMode(), QAbstractItemView::ExtendedSelection);

        // Attached after the menu checks, so the list holds what selecting and triggering send and
        // nothing from before.
        SignalLog log(&tree);
        select(&tree, "ref.mxf");
        tree.referenceAction->trigger();
        QCOMPARE(log, (QStringList{"animate 9",
                                   "sgLoadInReferencePage " + WorkspaceUtilities::referenceMeasurementsFolder(1) + "ref.mxf"}));
    }

    // Each row names an action field and gives the complete signal log expected after triggering
    // it. Qt Test builds the table before init() runs for its first row, so the folder paths
    // stored here must stay the same across resetWorkspace().
    void loads_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("colorSpace");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("expected");
        const auto row = [](const char* tag, eWorkflowType type, int colorSpace, const char* name, const char* action,
                            const QStringList& expected) {
            QTest::newRow(tag) << static_cast<int>(type) << colorSpace << QString(name) << QString(action) << expected;
        };
        // The order within the list counts, and it differs between actions: here the load signal
        // comes before the step, while the display patch set and the printer rows animate first.
        row("display settings", eWorkflowType::DisplayProfile, -1, "a.dpxf", "displaySettingsAction",
            {"sgLoadInDisplayProfileOptionsPage " + WorkspaceUtilities::displayProfileOptionsFolder() + "a.dpxf",
             "animate 16"});
        // One load signal is followed by three steps, 16, 18 and 19, so a measurement moves more
        // than its own page.
        row("display measurement", eWorkflowType::DisplayProfile, -1, "a.dmxf", "displayMeasurementAction",
            {"sgLoadInDisplayMeasurementPage " + WorkspaceUtilities::displayMeasurementsFolder() + "a.dmxf", "animate 16",
             "animate 18", "animate 19"});
        // The file is of a kind the action does not load, yet the step is still animated; just the
        // load signal is missing.
        row("display settings refuse a measurement", eWorkflowType::DisplayProfile, -1, "a.dmxf",
            "displaySettingsAction", {"animate 16"});
        row("display patch set", eWorkflowType::DisplayProfile, -1, "a.dptf", "displayPatchSetAction",
            {"animate 18", "sgLoadInDisplayPatchSetPage " + WorkspaceUtilities::displayPatchSetsFolder() + "a.dptf"});
        row("projector settings", eWorkflowType::ProjectorProfile, -1, "a.ppxf", "projectorSettingsAction",
            {"animate 21",
             "sgLoadInDisplayProfileOptionsPage " + WorkspaceUtilities::projectorProfileOptionsFolder() + "a.ppxf"});
        row("projector workflow", eWorkflowType::ProjectorProfile, -1, "a.pjxf", "projectorWorkflowAction",
            {"animate 25", "sgLoadWorkFlow " + WorkspaceUtilities::projectorWorkflowsFolder() + "a.pjxf"});
        row("printer patch set", eWorkflowType::PrinterProfilePro, 1, "a.pxf", "patchSetAction",
            {"animate 6", "sgLoadInPatchSetPage " + WorkspaceUtilities::patchSetsFolder(1) + "a.pxf"});
        // The signal is that of the patch set page, but the path lies in the test chart folder:
        // the folder follows the file's extension, not the action.
        row("test chart as patch set", eWorkflowType::PrinterProfilePro, 1, "a.txf", "patchSetAction",
            {"animate 6", "sgLoadInPatchSetPage " + WorkspaceUtilities::testChartsFolder(1) + "a.txf"});
        row("printer measurement", eWorkflowType::PrinterProfilePro, 1, "a.mxf", "measurementAction",
            {"animate 8", "sgLoadInMeasurementPage " + WorkspaceUtilities::measurementsFolder(1) + "a.mxf"});
        row("lighting", eWorkflowType::PrinterProfilePro, 1, "a.lxf", "lightingAction",
            {"animate 12", "sgLoadInLightingParametersPage " + WorkspaceUtilities::lightingParametersFolder() + "a.lxf"});
        row("obc", eWorkflowType::PrinterProfileOBC, 1, "a.oxf", "obcAction",
            {"animate 11", "sgLoadInOBCPage " + WorkspaceUtilities::obcParametersFolder(1) + "a.oxf"});
        // The workflow is set with colour space 0 while the expected path uses folder 1. Asked
        // directly, folderForFile() answers with folder 0, as a later test checks, so the action
        // makes this switch itself.
        row("linearization takes the CMYK results", eWorkflowType::PrinterProfileLinearization, 0, "a.rxf",
            "linearizationAction",
            {"animate 10", "sgLoadInLinearizationResultsPage " + WorkspaceUtilities::linearizationResultsFolder(1) + "a.rxf"});
        // The second argument of the folder function is the row's colour space, so the path has to
        // follow the current workflow.
        row("printer workflow", eWorkflowType::PrinterProfileOBC, 2, "a.pwxf", "printerWorkflowAction",
            {"animate 14", "sgLoadWorkFlow " + WorkspaceUtilities::printerProfileWorkflowsFolder(8, 2) + "a.pwxf"});
        // A ".pxf" file comes from the patch set folder in the profiling row, but in this workflow
        // from the linearization patch set folder.
        row("control wedge", eWorkflowType::PrinterQA, 1, "w.pxf", "controlWedgeAction",
            {"animate 6", "sgLoadInPatchSetPage " + WorkspaceUtilities::linearizationPatchSetsFolder(1) + "w.pxf"});
        row("wedge layout", eWorkflowType::PrinterQA, 1, "w.txf", "wedgeLayoutAction",
            {"animate 7", "sgLoadInTestChartPage " + WorkspaceUtilities::wedgeLayoutsFolder(1) + "w.txf"});
        row("display QA reference", eWorkflowType::DisplayQA, -1, "q.mxf", "qaReferenceAction",
            {"animate 6",
             "sgLoadInPatchSetPage " + WorkspaceUtilities::displayQAReferenceMeasurementsFolder() + "q.mxf"});
        // The projector workflow reads its references from the display folder, so this path equals
        // the one in the row above.
        row("projector QA reference", eWorkflowType::ProjectorQA, -1, "q.mxf", "qaReferenceAction",
            {"animate 6",
             "sgLoadInPatchSetPage " + WorkspaceUtilities::displayQAReferenceMeasurementsFolder() + "q.mxf"});
        row("define chart", eWorkflowType::MeasureChart, 1, "c.cmxf", "defineChartAction",
            {"animate 57", "sgLoadInDefineChartPage " + WorkspaceUtilities::measureChartMeasurementsFolder(1) + "c.cmxf"});
        row("measure reference workflow", eWorkflowType::MeasureReferenceChart, 1, "r.rwxf",
            "measureReferenceWorkflowAction",
            {"animate 8", "sgLoadWorkFlow " + WorkspaceUtilities::measureReferenceWorkflowsFolder(1) + "r.rwxf"});
        // The ".rmxf" file is looked up among the reference chart measurements although the
        // workflow is data analysis.
        row("data set A", eWorkflowType::DataAnalysis, 1, "r.rmxf", "dataSetAAction",
            {"animate 36",
             "sgLoadInDataSetAPage " + WorkspaceUtilities::measureReferenceMeasurementsFolder(1) + "r.rmxf"});
        row("device-link settings", eWorkflowType::DeviceLinkProfile, -1, "s.lsxf", "deviceLinkSettingsAction",
            {"animate 43",
             "sgLoadInDeviceLinkProfileSettingsPage " + WorkspaceUtilities::deviceLinkProfileSettingsFolder() + "s.lsxf"});
        row("device-link workflow", eWorkflowType::DeviceLinkProfile, -1, "w.lwxf", "deviceLinkWorkflowAction",
            {"animate 42", "sgLoadWorkFlow " + WorkspaceUtilities::deviceLinkProfilingWorkflowsFolder() + "w.lwxf"});
        // No such profile is created, so no folder is found for it and the signal carries the bare
        // name. listedProfileLoadsFromItsFolder() covers the opposite case.
        row("unlisted profile is a bare name", eWorkflowType::PrinterProfilePro, 1, "nowhere.icc", "printerProfileAction",
            {"animate 14", "sgLoadInPrinterProfilePage nowhere.icc"});
        row("source profile", eWorkflowType::DeviceLinkProfile, -1, "nowhere.icc", "sourceProfileAction",
            {"animate 45", "sgLoadInSourceProfilePage nowhere.icc"});
        // The steps are sent in descending order, 45 to 42, before the single load signal.
        row("device link animates four steps", eWorkflowType::DeviceLinkProfile, -1, "nowhere.icc",
            "deviceLinkProfileAction",
            {"animate 45", "animate 44", "animate 43", "animate 42", "sgLoadInDeviceLinkProfilePage nowhere.icc"});
        // Unlike the refused display settings above, a wrong kind here sends nothing, not even a
        // step.
        row("wrong kind loads nothing", eWorkflowType::PrinterProfilePro, 1, "a.txf", "measurementAction", {});
    }

    void loads()
    {
        QFETCH(int, type);
        QFETCH(int, colorSpace);
        QFETCH(QString, name);
        QFETCH(QString, action);
        QFETCH(QStringList, expected);
        // Set before the tree is used, since the folders in the expected paths depend on type and
        // colour space.
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(type), colorSpace);
        // Declared before the tree so that it is destroyed after the tree it is handed to.
        AssetsModel catalogue(nullptr);
        AssetTreeView tree(nullptr);
        tree.setAssetsModel(&catalogue, nullptr);
        // Connected after the model is set and before the selection, so a signal sent by merely
        // selecting a file would show up as an extra entry and fail the row.
        SignalLog log(&tree);
        select(&tree, name);
        // The actions are public fields of the tree.
        static const QMap<QString, QAction* AssetTreeView::*> fields{
            {"displaySettingsAction", &AssetTreeView::displaySettingsAction},
            {"displayMeasurementAction", &AssetTreeView::displayMeasurementAction},
            {"displayPatchSetAction", &AssetTreeView::displayPatchSetAction},
            {"projectorSettingsAction", &AssetTreeView::projectorSettingsAction},
            {"projectorWorkflowAction", &AssetTreeView::projectorWorkflowAction},
            {"patchSetAction", &AssetTreeView::patchSetAction},
            {"measurementAction", &AssetTreeView::measurementAction},
            {"lightingAction", &AssetTreeView::lightingAction},
            {"obcAction", &AssetTreeView::obcAction},
            {"linearizationAction", &AssetTreeView::linearizationAction},
            {"printerWorkflowAction", &AssetTreeView::printerWorkflowAction},
            {"controlWedgeAction", &AssetTreeView::controlWedgeAction},
            {"wedgeLayoutAction", &AssetTreeView::wedgeLayoutAction},
            {"qaReferenceAction", &AssetTreeView::qaReferenceAction},
            {"defineChartAction", &AssetTreeView::defineChartAction},
            {"measureReferenceWorkflowAction", &AssetTreeView::measureReferenceWorkflowAction},
            {"dataSetAAction", &AssetTreeView::dataSetAAction},
            {"deviceLinkSettingsAction", &AssetTreeView::deviceLinkSettingsAction},
            {"deviceLinkWorkflowAction", &AssetTreeView::deviceLinkWorkflowAction},
            {"printerProfileAction", &AssetTreeView::printerProfileAction},
            {"sourceProfileAction", &AssetTreeView::sourceProfileAction},
            {"deviceLinkProfileAction", &AssetTreeView::deviceLinkProfileAction},
        };
        // A missing key would make value() return a null member pointer, and using that is
        // undefined behaviour. A new action name in the table therefore needs an entry in the map,
        // and this check names the one that lacks it.
        QVERIFY2(fields.contains(action), qPrintable(action));
        (tree.*fields.value(action))->trigger();
        QCOMPARE(log, expected);
    }

    // Averaging takes every selected measurement in selection order.
    void averageSelectedMeasurements()
    {
        // The files are made before the rebuild, so that the panel has rows for them.
        touch(WorkspaceUtilities::measurementsFolder(1) + "m1.mxf");
        touch(WorkspaceUtilities::measurementsFolder(1) + "m2.mxf");
        Panel panel;
        panel.rebuild(eWorkflowType::PrinterProfilePro, 1);
        // m2 is pressed before m1 so that the selection order differs from the alphabetical one;
        // the expected log lists m2 first.
        panel.press("m2.mxf");
        QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        QApplication::sendEvent(panel.tree(), &shift);
        // Control adds the row to the selection, where a plain press would replace m2.mxf.
        panel.press("m1.mxf", Qt::ControlModifier);
        QList<QAction*> actions;
        QVERIFY(panel.tree()->loadActionsFor(eWorkflowType::PrinterProfilePro, "m2.mxf", 2, actions));
        QCOMPARE(texts(actions), QStringList{"Average and Load Measurements"});
        SignalLog log(panel.tree());
        panel.tree()->averageMeasurementsAction->trigger();
        const QString folder = WorkspaceUtilities::measurementsFolder(1);
        // The bar shows that both paths came in one signal with a list, after a single step.
        QCOMPARE(log, (QStringList{"animate 8", "sgLoadInMeasurementPage " + folder + "m2.mxf|" + folder + "m1.mxf"}));

        // A data set is one file.
        log.clear();
        // A Control press toggles a row: the first takes m2.mxf out, leaving one file, and the
        // second puts it back, which makes two again.
        panel.press("m2.mxf", Qt::ControlModifier);
        panel.press("m2.mxf", Qt::ControlModifier);
        QCOMPARE(panel.tree()->selectedFileNames().size(), 2);
        // Switching the workflow directly, without a panel rebuild, keeps the two selected files.
        // Triggering then has to send nothing at all, no step included.
        WorkflowModel::setWorkflowType(eWorkflowType::DataAnalysis, 1);
        panel.tree()->dataSetAAction->trigger();
        QVERIFY(log.isEmpty());
    }

    void listedProfileLoadsFromItsFolder()
    {
        makeProfile(userProfiles() + "monitor.icc", 0, OwnProfile);
        Panel panel;
        panel.rebuild(eWorkflowType::DisplayProfile, -1);
        panel.press("monitor.icc");
        SignalLog log(panel.tree());
        panel.tree()->displayProfileAction->trigger();
        // The expected path is canonical, with symbolic links resolved, so it can differ in
        // spelling from the folder string used to make the file. canonicalFilePath() gives an
        // empty string for a missing file, so the profile must still exist here.
        QCOMPARE(log, (QStringList{"animate 20", "sgLoadInDisplayProfilePage "
                                                     + QFileInfo(userProfiles() + "monitor.icc").canonicalFilePath()}));
    }

    void altKeys()
    {
        // One file of each kind, made before the rebuild: the workflow for Alt+W, and a
        // measurement to press before Alt+D.
        touch(WorkspaceUtilities::displayWorkflowsFolder() + "d.dwxf");
        touch(WorkspaceUtilities::displayMeasurementsFolder() + "a.dmxf");
        Panel panel;
        panel.rebuild(eWorkflowType::DisplayProfile, -1);
        SignalLog log(panel.tree());
        panel.press("d.dwxf");
        sendAltKeyRelease(panel.tree(), Qt::Key_W);
        QCOMPARE(log, (QStringList{"animate 20", "sgLoadWorkFlow " + WorkspaceUtilities::displayWorkflowsFolder() + "d.dwxf"}));
        log.clear();
        panel.press("a.dmxf");
        sendAltKeyRelease(panel.tree(), Qt::Key_D);
        // Alt+D on a measurement gives the same result as the settings action in the loads()
        // table: the step is animated, but the file is not loaded.
        QCOMPARE(log, QStringList{"animate 16"});
        // No workflow: the keys do nothing.
        log.clear();
        WorkflowModel::setWorkflowType(eWorkflowType::Unknown, -1);
        sendAltKeyRelease(panel.tree(), Qt::Key_M);
        QVERIFY(log.isEmpty());
        // In a printer workflow Alt+W has no action.
        QCOMPARE(panel.tree()->altShortcutAction(eWorkflowType::PrinterProfilePro, Qt::Key_W), nullptr);
        // altShortcutAction() is a plain lookup by the type and key passed in. It works here
        // although the current workflow has just been set to Unknown, and it triggers nothing.
        QCOMPARE(panel.tree()->altShortcutAction(eWorkflowType::PrinterProfilePro, Qt::Key_R),
                 panel.tree()->linearizationAction);
        QCOMPARE(panel.tree()->altShortcutAction(eWorkflowType::DeviceLinkProfile, Qt::Key_S),
                 panel.tree()->sourceProfileAction);
    }

    void linearizationFolderOfAListedResult()
    {
        // Colour space 0 gives results folder 0 here, whereas loading through the action in
        // loads_data() uses folder 1.
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileLinearization, 0);
        AssetTreeView tree(nullptr);
        QCOMPARE(tree.folderForFile("a.rxf"), WorkspaceUtilities::linearizationResultsFolder(0));
        // An unknown extension gives an empty string rather than some default folder.
        QCOMPARE(tree.folderForFile("a.unknown"), QString());
        // The display folder is found while a printer workflow is current, and in spite of the
        // upper-case extension, so for this kind the extension decides.
        QCOMPARE(tree.folderForFile("a.DWXF"), WorkspaceUtilities::displayWorkflowsFolder());
    }

    // --- the saved-workflow selector ---------------------------------------

    void selectorSections()
    {
        touch(WorkspaceUtilities::displayWorkflowsFolder() + "d.dwxf");
        // p2 is made before p1, while the list below expects p1 first, so the order cannot come
        // from the order of creation.
        touch(WorkspaceUtilities::printerProfileWorkflowsFolder(6, 2) + "p2.pwxf");
        touch(WorkspaceUtilities::printerProfileWorkflowsFolder(6, 1) + "p1.pwxf");
        touch(WorkspaceUtilities::printerQAWorkflowsFolder(1) + "qa.pwxf");
        AssetsModel catalogue(nullptr);
        WorkflowAssetView selector(nullptr);
        // The unique_ptr takes over deleting the tree. Being declared after the selector, it does
        // so before the selector is destroyed.
        std::unique_ptr<WorkflowAssetTreeView> tree(selector.workflowTreeView());
        selector.setAssetsModel(&catalogue);
        QStandardItemModel* items = selector.itemModel();
        const Customization* edition = Customization::getInstance();
        // The list starts with a blank row, and each section after the display one brings its own
        // blank row ahead of its title. With display and projector shown it reads: blank, "Display
        // profiling", blank, "Projector profiling". Building it from the edition's flags keeps the
        // test independent of which sections an edition has.
        QStringList expected{""};
        if (edition->showsDisplaySection())
            expected << "Display profiling";
        if (edition->showsProjectorSection())
            expected << "" << "Projector profiling";
        // From here on the flag names do not match the section titles: the patch set flag governs
        // the RGB printer, the test chart flag CMYK+(n), the measurement flag Printer Quality and
        // the profile flag Device Link.
        if (edition->showsPatchSetAssets())
            expected << "" << "RGB printer";
        if (edition->showsTestChartAssets())
            expected << "" << "CMYK+(n) printer";
        if (edition->showsMeasurementAssets())
            expected << "" << "Printer Quality";
        if (edition->showsProfileAssets())
            expected << "" << "Device Link";
        QCOMPARE(childTexts(items), expected);
        // The blank first row is disabled, so it cannot be selected as if it were a workflow.
        QVERIFY(!items->item(0)->isEnabled());

        const QModelIndex display = findItem(items, "d.dwxf");
        QVERIFY(display.isValid());
        // The item itself carries type and colour space. The selector's tree needs them because
        // files of different workflows share an extension.
        QCOMPARE(display.data(QuorvaneStandardItem::WorkflowTypeRole).toInt(), 1);
        QCOMPARE(display.data(QuorvaneStandardItem::ColorSpaceRole).toInt(), -1);
        QCOMPARE(display.data(Qt::ToolTipRole).toString(), QString("Click on the file d.dwxf to load the workflow data"));
        QVERIFY(tree->isExpanded(display.parent()));

        // An edition without this section yields an invalid index, and the checks on its contents
        // are skipped.
        const QModelIndex cmyk = findItem(items, "CMYK+(n) printer");
        if (cmyk.isValid()) {
            QCOMPARE(childTexts(items, cmyk), (QStringList{"Profiling", "CMYK Linearization", "OBC", "Optimization",
                                                          "Measure Chart", "Measure Reference"}));
            // Files from the folders of colour spaces 1 and 2 are listed together under
            // "Profiling"; the role checked next is what still tells them apart.
            QCOMPARE(childTexts(items, items->index(0, 0, cmyk)), (QStringList{"p1.pwxf", "p2.pwxf"}));
            QCOMPARE(findItem(items, "p2.pwxf").data(QuorvaneStandardItem::ColorSpaceRole).toInt(), 2);
            // This file has the same extension as p1 and p2 but carries type 13, so the type must
            // come from the folder it was found in.
            QCOMPARE(findItem(items, "qa.pwxf").data(QuorvaneStandardItem::WorkflowTypeRole).toInt(), 13);
        }
        // A rebuild, with either argument, builds the same tree.
        selector.onRebuildWorkflowSelector(true);
        // A rebuild that added rows to the old ones would give the list twice over and fail here.
        QCOMPARE(childTexts(items), expected);
    }

    // A left press on a saved workflow loads it; a right press only selects
    // it and opens its menu, and one below the rows opens none.
    void pressingAWorkflowLoadsIt()
    {
        touch(WorkspaceUtilities::displayWorkflowsFolder() + "d.dwxf");
        AssetsModel catalogue(nullptr);
        WorkflowAssetView selector(nullptr);
        // The layout makes the tree a child of this window, which then deletes it. Declared after
        // the selector, the window is destroyed first.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(selector.treeView());
        selector.setAssetsModel(&catalogue);
        window.resize(300, 500);
        window.show();
        // The rows need a laid-out window for their positions to be valid, and the presses are
        // sent to its native handle, so the test waits until it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        WorkflowAssetTreeView* tree = selector.workflowTreeView();
        QStringList log;
        connect(tree, &BaseAssetTreeView::sgAnimateUpdate, this,
                [&log](eWorkflowStep step) { log << QString("animate %1").arg(static_cast<int>(step)); });
        connect(tree, &WorkflowAssetTreeView::sgLoadWorkFlow, this, [&log](const QString& path) { log << path; });
        // Presses and releases a button over the row with the given text. The row's centre is in
        // viewport coordinates and has to be mapped to the window, because the event is handed to
        // the window, which passes it on to the widget under that point.
        const auto pressAt = [&](const QString& text, Qt::MouseButton button) {
            const QPoint at = tree->visualRect(findItem(selector.itemModel(), text)).center();
            // Through the window system, so that the application knows the button held.
            QWindow* handle = window.windowHandle();
            const QPoint inWindow = tree->viewport()->mapTo(&window, at);
            QTest::mousePress(handle, button, Qt::NoModifier, inWindow);
            QTest::mouseRelease(handle, button, Qt::NoModifier, inWindow);
        };
        // The right press opens the file's menu; it is closed unused.
        QStringList menu;
        // Queued before the press for the same reason as in contextMenu(): it must run while the
        // menu is open, to read the entries and close it again.
        QTimer::singleShot(0, [&menu] {
            if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menu = texts(popup->actions());
                popup->close();
            }
        });
        pressAt("d.dwxf", Qt::RightButton);
        QVERIFY(log.isEmpty());
        QCOMPARE(menu, (QStringList{"Select as workflow", "Delete File", "Rename File", "Show in Finder"}));
        QCOMPARE(tree->selectedFileNames(), QStringList{"d.dwxf"});
        // Below the last row there is no file, though d.dwxf is still current.
        const QPoint below(tree->viewport()->width() / 2, tree->viewport()->height() - 4);
        // Guards the next check: if a row reached this point, 4 pixels above the bottom edge, a
        // missing menu would prove nothing about empty space.
        QVERIFY(!tree->indexAt(below).isValid());
        {
            // The helper is confined to this block so that it is gone before the presses that
            // follow. An empty list means that no menu was seen.
            MenuAnswer menus;
            QTest::mouseClick(window.windowHandle(), Qt::RightButton, Qt::NoModifier,
                              tree->viewport()->mapTo(&window, below));
            QCOMPARE(menus.seen, QList<QStringList>());
        }
        // A section title is no file, so even a left press on it has to leave the log empty.
        pressAt("Display profiling", Qt::LeftButton);
        QVERIFY(log.isEmpty());
        pressAt("d.dwxf", Qt::LeftButton);
        QCOMPARE(log, (QStringList{"animate 20", WorkspaceUtilities::displayWorkflowsFolder() + "d.dwxf"}));
        log.clear();
        // The selector's tree reacts to the key press, whereas the asset tree test sends a
        // release. The outcome must equal that of the left press: one step, then the path.
        QKeyEvent altW(QEvent::KeyPress, Qt::Key_W, Qt::AltModifier);
        QApplication::sendEvent(tree, &altW);
        QCOMPARE(log, (QStringList{"animate 20", WorkspaceUtilities::displayWorkflowsFolder() + "d.dwxf"}));
    }

    // The file name is the same in each row; just the type and colour space change, and with them
    // the steps and the folder. Types are raw numbers because that is how the items store them.
    void selectorLoadsByKind_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("colorSpace");
        QTest::addColumn<QStringList>("expected");
        // This kind animates two steps before its path is sent, the others one at most.
        QTest::newRow("printer quality") << 13 << 1
                                         << QStringList{"animate 8", "animate 9",
                                                        WorkspaceUtilities::printerQAWorkflowsFolder(1) + "w.pwxf"};
        QTest::newRow("obc in CMYK+2") << 8 << 3
                                       << QStringList{"animate 14",
                                                      WorkspaceUtilities::printerProfileWorkflowsFolder(8, 3) + "w.pwxf"};
        QTest::newRow("measure chart") << 18 << 0
                                       << QStringList{"animate 57",
                                                      WorkspaceUtilities::measureChartWorkflowsFolder(0) + "w.pwxf"};
        QTest::newRow("device link") << 20 << -1
                                     << QStringList{"animate 45",
                                                    WorkspaceUtilities::deviceLinkProfilingWorkflowsFolder() + "w.pwxf"};
        // An empty list stands for a kind without saved workflows to load: neither a step nor a
        // path may be sent.
        QTest::newRow("display QA loads nothing") << 10 << -1 << QStringList();
    }

    void selectorLoadsByKind()
    {
        QFETCH(int, type);
        QFETCH(int, colorSpace);
        QFETCH(QStringList, expected);
        WorkflowAssetTreeView tree(nullptr);
        QStandardItemModel model;
        // The item is built by hand with its type and colour space, which spares the test a
        // catalogue and files on disk. The loading code has to get both values from the item.
        model.appendRow(new QuorvaneStandardItem(QIcon(), type, colorSpace, "w.pwxf", QString()));
        tree.setModel(&model);
        // The row is made current and reported as selected before loading, as a press would do,
        // since onLoadWorkflow() takes no argument.
        tree.setCurrentIndex(model.index(0, 0));
        tree.onFileSelected(model.index(0, 0));
        QStringList log;
        connect(&tree, &BaseAssetTreeView::sgAnimateUpdate, this,
                [&log](eWorkflowStep step) { log << QString("animate %1").arg(static_cast<int>(step)); });
        connect(&tree, &WorkflowAssetTreeView::sgLoadWorkFlow, this, [&log](const QString& path) { log << path; });
        tree.onLoadWorkflow();
        QCOMPARE(log, expected);
        // These lookups need just one row of the table. The selector's tree has no folder for
        // ".cwxf", yet finds the projector folder for an upper-case ".PJXF" while an item of
        // another type is selected.
        if (type == 18) {
            QCOMPARE(tree.folderForFile("w.cwxf"), QString());
            QCOMPARE(tree.folderForFile("w.PJXF"), WorkspaceUtilities::projectorWorkflowsFolder());
        }
    }
};

// The generated meta-object code is included after the class because Q_OBJECT is used in a source
// file and that code needs the full class definition.
PALIMOR_TEST_MAIN(TestAssetLoading)
#include "tst_AssetLoading.moc"
