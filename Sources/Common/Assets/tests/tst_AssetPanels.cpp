/*
 * Checks with Qt Test which categories and files the asset tree lists for a workflow type, which
 * categories it opens, and what the information panel shows for a selected file. The tree cases
 * usually put files into workspace folders, call rebuild on a Panel with a workflow type and a
 * colour space number, and then read the item model back. Expansion state passes through the
 * PalimorSettings singleton, so a category opened after one rebuild can be looked for after the
 * next. The InfoView cases need no tree: they hand the panel an index from a small model of file
 * names, with an AssetsModel whose profile map is filled by hand.
 */
#include "AssetTestSupport.h"
#include "InfoView.h"
#include "QuorvaneStandardItem.h"
#include "TestEnvironment.h"
#include "WorkflowSettings.h"

#include <lcms2.h>

using namespace AssetTest;

namespace {

// A panel that adds nothing to the frame every tree shares.
class BareView : public BaseAssetView
{
public:
    // The tree is created without a parent, and the destructor deletes it through m_treeView.
    BareView()
        : BaseAssetView(nullptr, new AssetTreeView(nullptr))
    {
    }
    ~BareView() override { delete m_treeView; }
    void setAssetsModel(AssetsModel* model) override
    {
        m_assetsModel = model;
        // This is the one call here that fills the item model, so the single row counted in
        // bareTreeHasOnlyTheSpacer comes from it. The tree is given the model only afterwards.
        rootWithSpacer();
        m_treeView->setModel(&m_itemModel);
    }
};

// Plain concatenation: no separator is put between folder and name. The relative part may contain
// a subfolder, as in ghostscript/default_cmyk.icc.
QString systemProfile(const QString& relative)
{
    return WorkspaceUtilities::systemIccProfileFolder() + relative;
}

// Loading through QPixmap sends the expected picture through the same pixmap-to-image conversion
// as the one read back from a label. QImage equality depends on the pixel format too, so loading
// straight into a QImage could differ for the same file.
QImage picture(const QString& path)
{
    return QPixmap(path).toImage();
}

// The profile's header facts as LittleCMS reads them.
struct HeaderFacts
{
    QString version;
    QString created;
};

// Gives the expected values for profileFacts without going through InfoView. Both strings stay
// empty when LittleCMS cannot open the file.
HeaderFacts headerFacts(const QString& path)
{
    HeaderFacts facts;
    cmsHPROFILE profile = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
    if (!profile)
        return facts;
    // The encoded version is a packed number printed in hexadecimal without leading zeros: version
    // 2.1 is 0x02100000 and becomes "0x2100000".
    facts.version = QStringLiteral("0x") + QString::number(cmsGetEncodedICCversion(profile), 16);
    struct tm when = {};
    // struct tm counts years from 1900 and months from 0, while QDate wants the calendar values:
    // tm_year 109 and tm_mon 2 give March 2009.
    if (cmsGetHeaderCreationDateTime(profile, &when))
        facts.created = QDateTime(QDate(when.tm_year + 1900, when.tm_mon + 1, when.tm_mday),
                                  QTime(when.tm_hour, when.tm_min, when.tm_sec))
                            .toString(Qt::TextDate);
    cmsCloseProfile(profile);
    return facts;
}

}

// Qt Test runs the private slots as cases, and a slot ending in _data supplies the rows for the
// slot of the same name. The helpers above the slots section are ordinary methods, so they are not
// run as cases.
class TestAssetPanels : public QObject
{
    Q_OBJECT

    QString userProfiles() const { return WorkspaceUtilities::userIccProfileFolder(); }

    // Opens or closes a category through the tree view, as a user action would, so that the view's
    // own reaction to it is exercised too. A failed QVERIFY2 returns from this helper only: the
    // case is marked as failed, but the calling slot carries on.
    void expand(Panel& panel, const QString& category, bool open = true)
    {
        const QModelIndex index = panel.item(category);
        QVERIFY2(index.isValid(), qPrintable(category));
        open ? panel.tree()->expand(index) : panel.tree()->collapse(index);
    }

    // Lists the open top-level rows as "row text", for example "6 Saved Workflows". With the row
    // number in the text, a comparison also fails when the right category sits in the wrong place.
    // Deeper levels are not looked at.
    QStringList openCategories(Panel& panel)
    {
        QStringList open;
        for (int row = 0; row < panel.items()->rowCount(); ++row) {
            const QModelIndex index = panel.items()->index(row, 0);
            if (panel.tree()->isExpanded(index))
                open << QString("%1 %2").arg(row).arg(index.data().toString());
        }
        return open;
    }

private slots:
    void initTestCase()
    {
        registerAssetResources();
    }

    // Qt Test calls this before each case and again before each data row, so rows cannot lean on
    // files left by an earlier one. Hot folders are emptied because iccProfileRow sets them on a
    // singleton that lives as long as the process.
    void init()
    {
        resetWorkspace();
        WorkflowSettings::instance()->setHotFolders({});
    }

    // --- items and the base panel -----------------------------------------

    void bareTreeHasOnlyTheSpacer()
    {
        // Declared before the view so that it is destroyed after it; the view keeps a plain
        // pointer to the model.
        AssetsModel catalogue(nullptr);
        BareView view;
        view.setAssetsModel(&catalogue);
        QCOMPARE(view.itemModel()->rowCount(), 1);
        QStandardItem* spacer = view.itemModel()->item(0);
        QCOMPARE(spacer->text(), QString());
        // This blank, disabled row sits at index 0, which is why the category lists below begin
        // with an empty string and real categories count from 1.
        QVERIFY(!spacer->isEnabled());
        QCOMPARE(view.objectName(), QString("_assetView"));
    }

    void itemRoles()
    {
        QuorvaneStandardItem workflow(QIcon(), 20, -1, "w.lwxf", "tip");
        // The workflow constructor fills both roles, and -1 is stored as a real value. The file
        // constructor leaves them unset, which is checked with isValid because toInt on an unset
        // value would return 0 and look like data.
        QCOMPARE(workflow.data(QuorvaneStandardItem::WorkflowTypeRole).toInt(), 20);
        QCOMPARE(workflow.data(QuorvaneStandardItem::ColorSpaceRole).toInt(), -1);
        QCOMPARE(workflow.toolTip(), QString("tip"));
        QuorvaneStandardItem file(QIcon(), "a.pxf", "tip");
        QVERIFY(!file.data(QuorvaneStandardItem::WorkflowTypeRole).isValid());
        QVERIFY(!file.data(QuorvaneStandardItem::ColorSpaceRole).isValid());
        QuorvaneStandardItem heading("Patch Sets", false);
        QCOMPARE(heading.toolTip(), QString());
        // The casts give the braced list one element type, which the range-for needs in order to
        // deduce it.
        for (const QStandardItem* item : {static_cast<QStandardItem*>(&workflow), static_cast<QStandardItem*>(&file),
                                          static_cast<QStandardItem*>(&heading)})
            QVERIFY(!item->isEditable());
    }

    // Neither a double click nor the edit key opens an editor; a grey heading
    // is neither selected nor made current.
    void itemsAreNotEditedInPlace()
    {
        touch(WorkspaceUtilities::patchSetsFolder(1) + "a.pxf");
        Panel panel;
        panel.rebuild(eWorkflowType::PrinterProfilePro, 1);
        // An item under a collapsed category has no visible rectangle, so without this the double
        // click would not land on the file.
        panel.tree()->expandAll();
        const QModelIndex file = panel.item("a.pxf");
        const QPoint at = panel.tree()->visualRect(file).center();
        // Item views receive mouse events on their viewport, but keys on the view itself, hence
        // the two different targets.
        QTest::mouseDClick(panel.tree()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::keyClick(panel.tree(), Qt::Key_F2);
        QVERIFY(!panel.tree()->indexWidget(file));
        QCOMPARE(panel.items()->itemFromIndex(file)->text(), QString("a.pxf"));

        panel.press("Test Charts");
        // Selection and current index are kept separately by the selection model, so a row can be
        // one without the other. Both have to be checked.
        QVERIFY(!panel.tree()->selectionModel()->isSelected(panel.item("Test Charts")));
        QVERIFY(panel.tree()->currentIndex() != panel.item("Test Charts"));
    }

    // --- trees by workflow type --------------------------------------------------

    void categoriesByType_data()
    {
        // The numbers are cast to eWorkflowType in categoriesByType. Order counts, because the
        // lists are compared element by element, and other cases address categories by these
        // positions: in the display list "Saved Workflows" is row 6.
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("categories");
        const QString qaData = "QA Measurement Data";
        QTest::newRow("display") << 1
                                 << QStringList{"", "Display Settings", "Profile Settings", "Patch Sets", "Measurements",
                                                "ICC Profiles", "Saved Workflows"};
        QTest::newRow("projector") << 2
                                   << QStringList{"", "Projector Settings", "Profile Settings", "Patch Sets",
                                                  "Measurements", "ICC Profiles", "Saved Workflows"};
        QTest::newRow("printer") << 6
                                 << QStringList{"", "Patch Sets", "Test Charts", "Measurement Data", "Measure Reference",
                                                "Lighting Settings", "Profile Settings", "ICC Profiles", "Saved Workflows"};
        QTest::newRow("optimisation") << 7
                                      << QStringList{"", "Patch Sets", "Test Charts", "Measurement Data", "ICC Profiles",
                                                     "Saved Workflows"};
        QTest::newRow("obc") << 8
                             << QStringList{"", "Patch Sets", "Test Charts", "Measurement Data", "Measure Reference",
                                            "OBC Data", "Lighting Settings", "Profile Settings", "ICC Profiles",
                                            "Saved Workflows"};
        QTest::newRow("linearization") << 9
                                       << QStringList{"", "Linearization Patch Sets", "Linearization Test Charts",
                                                      "Linearization Measurements", "Linearization Results",
                                                      "Saved Workflows"};
        QTest::newRow("display QA") << 10 << QStringList{"", "Reference Patch Sets"};
        QTest::newRow("projector QA") << 12 << QStringList{"", "Reference Patch Sets"};
        QTest::newRow("printer QA") << 13
                                    << QStringList{"", "Wedge Layout", qaData, "Reference measurements", "QA Reports",
                                                   "Saved Workflows"};
        QTest::newRow("proof") << 14 << QStringList{"", "ICC Profiles"};
        QTest::newRow("data analysis") << 15
                                       << QStringList{"", "Measurement Data", "Measure Chart", "Measure Reference",
                                                      "ICC Profiles"};
        QTest::newRow("measure chart") << 18 << QStringList{"", "Measure Chart", "Saved Workflows"};
        QTest::newRow("measure reference") << 19 << QStringList{"", "Measure Reference", "Saved Workflows"};
        QTest::newRow("device link") << 20
                                     << QStringList{"", "RGB Printer Profiles", "CMYK Printer Profiles",
                                                    "5 Color Printer Profiles", "6 Color Printer Profiles",
                                                    "7 Color Printer Profiles", "8 Color Printer Profiles",
                                                    "Profile Settings", "Device Link Profiles", "Saved Workflows"};
        QTest::newRow("patch-set editor") << 26
                                          << QStringList{"", "Patch Sets", "Test Charts", "Measurement Data",
                                                         "ICC Profiles"};
        // For these last three types a new panel stays completely empty, without even the spacer
        // row. An empty list here therefore means that no tree was built, not that a tree has no
        // categories.
        QTest::newRow("uniformity") << 11 << QStringList();
        QTest::newRow("load calibration") << 27 << QStringList();
        QTest::newRow("advanced editor") << 28 << QStringList();
    }

    void categoriesByType()
    {
        QFETCH(int, type);
        QFETCH(QStringList, categories);
        Panel panel;
        panel.rebuild(static_cast<eWorkflowType>(type), 1);
        QCOMPARE(childTexts(panel.items()), categories);
        // Headings are disabled along with the spacer. For a type with an empty list the loop body
        // does not run.
        for (int row = 0; row < panel.items()->rowCount(); ++row)
            QVERIFY(!panel.items()->item(row)->isEnabled());
    }

    void filesOfTheWorkflowType()
    {
        // The projector tree takes its patch sets from the display folder, but its measurements
        // and workflows from projector folders.
        touch(WorkspaceUtilities::displayPatchSetsFolder() + "screen.dptf");
        touch(WorkspaceUtilities::projectorMeasurementsFolder() + "beam.pmxf");
        touch(WorkspaceUtilities::projectorWorkflowsFolder() + "room.pjxf");
        Panel panel;
        panel.rebuild(eWorkflowType::ProjectorProfile, -1);
        // Rows 3 and 4 are "Patch Sets" and "Measurements" in the projector list of
        // categoriesByType.
        QCOMPARE(childTexts(panel.items(), panel.items()->index(3, 0)), QStringList{"screen.dptf"});
        QCOMPARE(childTexts(panel.items(), panel.items()->index(4, 0)), QStringList{"beam.pmxf"});
        // The trailing space belongs to the expected text. Measurements name "the desired workflow
        // button" and workflows "any workflow button", so the two tooltips are checked separately.
        QCOMPARE(panel.item("beam.pmxf").data(Qt::ToolTipRole).toString(),
                 QString("Drag the file beam.pmxf to the desired workflow button below or double click on it to load "
                         "the data "));
        QCOMPARE(panel.item("room.pjxf").data(Qt::ToolTipRole).toString(),
                 QString("Drag the file room.pjxf to any workflow button below or double click on it to load the "
                         "workflow "));
        // An empty category is a grey row without children.
        QCOMPARE(panel.items()->item(1)->rowCount(), 0);
        QVERIFY(panel.tree()->selectionModel()->selectedIndexes().isEmpty());
    }

    void printerQAReportsOfEveryKind()
    {
        touch(WorkspaceUtilities::qaReportsFolder(1) + "run.html");
        touch(WorkspaceUtilities::qaReportsFolder(1) + "run.pdf");
        Panel panel;
        panel.rebuild(eWorkflowType::PrinterQA, 1);
        const QModelIndex reports = panel.item("QA Reports");
        QCOMPARE(childTexts(panel.items(), reports), (QStringList{"run.html", "run.pdf"}));
        // Reports carry just their file name as tooltip, not the drag instructions that
        // measurements and workflows have.
        QCOMPARE(panel.item("run.pdf").data(Qt::ToolTipRole).toString(), QString("run.pdf"));
    }

    // A type without a tree keeps the last one, without root decoration.
    void typeWithoutATreeKeepsTheLastOne()
    {
        Panel panel;
        panel.rebuild(eWorkflowType::DisplayProfile, -1);
        QVERIFY(panel.tree()->rootIsDecorated());
        // Taken before the second rebuild, since both rebuilds work on the same item model.
        const QStringList display = childTexts(panel.items());
        panel.rebuild(eWorkflowType::ProjectorProfileEasy, -1);
        QCOMPARE(childTexts(panel.items()), display);
        QVERIFY(!panel.tree()->rootIsDecorated());
    }

    // Own profiles from the ICC folders, any profile of the kind from a hot
    // folder; a hot-folder profile wins over one of the same base name.
    void iccProfileRow()
    {
        // Each file stands for one reason to be listed or left out. Proof.icc shares its base name
        // with a hot-folder profile, Deep.icc lies in a subfolder, Other.icc names another
        // creator, Rgb.icc is made with 3 instead of 4, and Broken.icc is not a profile at all.
        makeProfile(userProfiles() + "Proof.icc", 4, OwnProfile);
        makeProfile(userProfiles() + "Own.icc", 4, OwnProfile);
        makeProfile(userProfiles() + "sub/Deep.icc", 4, OwnProfile);
        makeProfile(userProfiles() + "Other.icc", 4, {{"CreatorApp", "Elsewhere"}});
        makeProfile(userProfiles() + "Rgb.icc", 3, OwnProfile);
        touch(userProfiles() + "Broken.icc", "not a profile");
        const QString hot = PalimorTest::homeDir() + "/hot/";
        makeProfile(hot + "proof.ICM", 4);
        // A hot folder is read at its top level only, so this one must not appear, whereas
        // sub/Deep.icc in the user folder must.
        makeProfile(hot + "sub/hidden.icc", 4);
        WorkflowSettings::instance()->setHotFolders({"None", hot});
        Panel panel;
        panel.rebuild(eWorkflowType::PrinterProfilePro, 1);
        // Base names are matched without regard to case, so Proof.icc and proof.ICM compete for
        // one entry and the hot folder's file takes it. Deep.icc and Own.icc remain from the user
        // folder.
        QCOMPARE(childTexts(panel.items(), panel.item("ICC Profiles")), (QStringList{"Deep.icc", "Own.icc", "proof.ICM"}));
        // The folder comes back in canonical form with a closing slash, so the expected path is
        // resolved the same way in case the home directory is reached through a link. The
        // displaced Proof.icc yields an empty string.
        QCOMPARE(panel.catalogue.getProfileFolder("proof.ICM"), QDir(hot).canonicalPath() + "/");
        QCOMPARE(panel.catalogue.getProfileFolder("Proof.icc"), QString());

        // Without a colour space the row stays empty.
        panel.rebuild(eWorkflowType::PrinterProfilePro, -1);
        // Row 7 is "ICC Profiles" in the printer list of categoriesByType.
        QCOMPARE(panel.items()->item(7)->rowCount(), 0);
        // The device-link tree shows profiles of any maker.
        panel.rebuild(eWorkflowType::DeviceLinkProfile, -1);
        const QStringList cmyk = childTexts(panel.items(), panel.item("CMYK Printer Profiles"));
        QVERIFY(cmyk.contains("Other.icc"));
        // The two share a base name, so one of them may hide the other. The check accepts either
        // and does not fix which one wins in this tree.
        QVERIFY(cmyk.contains("Proof.icc") || cmyk.contains("proof.ICM"));
        QVERIFY(childTexts(panel.items(), panel.item("RGB Printer Profiles")).contains("Rgb.icc"));
        QVERIFY(!panel.catalogue.getProfileFolder("Other.icc").isEmpty());
        QVERIFY(!findItem(panel.items(), "Broken.icc").isValid());
    }

    void obcRowTakesOnlyOBCProfilesFromTheICCFolders()
    {
        makeProfile(userProfiles() + "plain.icc", 4, OwnProfile);
        // Both profiles are made with 4 and lie in the same folder. The OBCPrinter creator type
        // marks the one that this tree lists.
        makeProfile(userProfiles() + "obc.icc", 4, {{"CreatorApp", "Palimor"}, {"CreatorType", "OBCPrinter"}});
        Panel panel;
        panel.rebuild(eWorkflowType::PrinterProfileOBC, 1);
        QCOMPARE(childTexts(panel.items(), panel.item("ICC Profiles")), QStringList{"obc.icc"});
    }

    // --- which categories are open ----------------------------------------

    void freshStoreOpensOnlyTheAlwaysOpenCategories_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("open");
        QTest::newRow("display") << 1 << QStringList();
        QTest::newRow("printer") << 6 << QStringList();
        QTest::newRow("device link") << 20 << QStringList();
        QTest::newRow("proof") << 14 << QStringList();
        QTest::newRow("measure chart") << 18 << QStringList{"1 Measure Chart", "2 Saved Workflows"};
        QTest::newRow("measure reference") << 19 << QStringList{"1 Measure Reference", "2 Saved Workflows"};
        QTest::newRow("patch-set editor") << 26 << QStringList{"1 Patch Sets"};
    }

    void freshStoreOpensOnlyTheAlwaysOpenCategories()
    {
        QFETCH(int, type);
        QFETCH(QStringList, open);
        // The files must exist before the rebuild, so that the categories expected to be open have
        // something to show. d.dwxf does the opposite job: it fills a row of the display tree that
        // must stay closed.
        touch(WorkspaceUtilities::measureChartMeasurementsFolder(1) + "c.cmxf");
        touch(WorkspaceUtilities::measureChartWorkflowsFolder(1) + "c.cwxf");
        touch(WorkspaceUtilities::measureReferenceMeasurementsFolder(1) + "r.rmxf");
        touch(WorkspaceUtilities::measureReferenceWorkflowsFolder(1) + "r.rwxf");
        touch(WorkspaceUtilities::patchSetsFolder(1) + "p.pxf");
        touch(WorkspaceUtilities::displayWorkflowsFolder() + "d.dwxf");
        Panel panel;
        panel.rebuild(static_cast<eWorkflowType>(type), 1);
        QCOMPARE(openCategories(panel), open);
    }

    void displayAndProjectorKeepTheirOwnFlags()
    {
        touch(WorkspaceUtilities::displayWorkflowsFolder() + "d.dwxf");
        touch(WorkspaceUtilities::projectorWorkflowsFolder() + "p.pjxf");
        Panel panel;
        panel.rebuild(eWorkflowType::DisplayProfile, -1);
        expand(panel, "Saved Workflows");
        // The key has two spaces before "node" and must match to the character.
        QCOMPARE(PalimorSettings::instance()->value("Display Workflow  node").toBool(), true);
        panel.rebuild(eWorkflowType::DisplayProfile, -1);
        QCOMPARE(openCategories(panel), QStringList{"6 Saved Workflows"});
        // p.pjxf gives the projector's "Saved Workflows" row a child too, so the row is closed
        // because its flag is separate, not because it is empty.
        panel.rebuild(eWorkflowType::ProjectorProfile, -1);
        QCOMPARE(openCategories(panel), QStringList());

        // Collapsing writes false.
        panel.rebuild(eWorkflowType::DisplayProfile, -1);
        expand(panel, "Saved Workflows", false);
        QCOMPARE(PalimorSettings::instance()->value("Display Workflow  node").toBool(), false);
        // Reading a missing key would also convert to false, so contains is what proves that
        // collapsing stored a value instead of leaving or removing the key.
        QVERIFY(PalimorSettings::instance()->contains("Display Workflow  node"));
        QVERIFY(!PalimorSettings::instance()->isAssetCategoryExpanded(39));
    }

    void printerFlagsPerColourSpace()
    {
        // Both colour spaces get a chart, so the closed row under colour space 1 cannot be
        // explained by an empty folder. Going back to 0 then shows that its flag survived the
        // visit to the other one.
        touch(WorkspaceUtilities::testChartsFolder(0) + "t.txf");
        touch(WorkspaceUtilities::testChartsFolder(1) + "t.txf");
        Panel panel;
        panel.rebuild(eWorkflowType::PrinterProfilePro, 0);
        expand(panel, "Test Charts");
        QVERIFY(PalimorSettings::instance()->value("Pro Testcharts RGB node").toBool());
        panel.rebuild(eWorkflowType::PrinterProfilePro, 1);
        QCOMPARE(openCategories(panel), QStringList());
        panel.rebuild(eWorkflowType::PrinterProfilePro, 0);
        QCOMPARE(openCategories(panel), QStringList{"2 Test Charts"});
    }

    void displayQAFlagIsShared()
    {
        touch(WorkspaceUtilities::displayQAReferenceMeasurementsFolder() + "r.mxf");
        Panel panel;
        panel.rebuild(eWorkflowType::DisplayQA, 0);
        expand(panel, "Reference Patch Sets");
        // Unlike the printer flags, the flag set under colour space 0 also holds under 3. The
        // projector tree has a category of the same name but does not take over the flag.
        panel.rebuild(eWorkflowType::DisplayQA, 3);
        QCOMPARE(openCategories(panel), QStringList{"1 Reference Patch Sets"});
        panel.rebuild(eWorkflowType::ProjectorQA, 3);
        QCOMPARE(openCategories(panel), QStringList());
    }

    void restoredRows_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("open");
        // The leading number is the position in categoriesByType, with the spacer as 0: "OBC Data"
        // is the sixth entry of the obc list, so row 5. Adding a category there shifts the rows
        // after it here as well.
        QTest::newRow("obc data") << 8 << "OBC Data" << QStringList{"5 OBC Data"};
        QTest::newRow("obc profiles") << 8 << "ICC Profiles" << QStringList{"8 ICC Profiles"};
        QTest::newRow("obc workflows") << 8 << "Saved Workflows" << QStringList{"9 Saved Workflows"};
        QTest::newRow("link cmyk") << 20 << "CMYK Printer Profiles" << QStringList{"2 CMYK Printer Profiles"};
        QTest::newRow("link settings") << 20 << "Profile Settings" << QStringList{"7 Profile Settings"};
        QTest::newRow("printer QA references") << 13 << "Reference measurements"
                                               << QStringList{"3 Reference measurements"};
        QTest::newRow("data analysis profiles") << 15 << "ICC Profiles" << QStringList{"4 ICC Profiles"};
        QTest::newRow("linearization results") << 9 << "Linearization Results" << QStringList{"4 Linearization Results"};
    }

    // A category opened by the user is open again after the next rebuild.
    void restoredRows()
    {
        QFETCH(int, type);
        QFETCH(QString, category);
        QFETCH(QStringList, open);
        Panel panel;
        panel.rebuild(static_cast<eWorkflowType>(type), 1);
        // Give the category a child so that it can open.
        panel.items()->itemFromIndex(panel.item(category))->appendRow(new QStandardItem("x"));
        expand(panel, category);
        // The rebuild makes new items, so the child added above is gone and has to be added again.
        panel.rebuild(static_cast<eWorkflowType>(type), 1);
        panel.items()->itemFromIndex(panel.item(category))->appendRow(new QStandardItem("x"));
        // That child arrives only after the rebuild has finished, so the recorded categories are
        // applied once more by hand, now that the row can open.
        panel.view.onRefreshAssetView(static_cast<eWorkflowType>(type), panel.view.expandedCategories());
        QCOMPARE(openCategories(panel), open);
    }

    void refreshForAPage_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("open");
        QTest::newRow("printer QA report page") << 13 << 15 << QStringList{"4 QA Reports"};
        // This row and the next use the same tree with different steps, showing that the step
        // picks the category: 43 opens row 7 and 45 opens row 1.
        QTest::newRow("link settings page") << 20 << 43 << QStringList{"7 Profile Settings"};
        QTest::newRow("source profile page") << 20 << 45 << QStringList{"1 RGB Printer Profiles"};
        // The tree of type 10 ends at row 1, so a step meant for a later row has to open nothing
        // and must not fail.
        QTest::newRow("display QA has no row 7") << 10 << 40 << QStringList();
        QTest::newRow("display measurement page") << 1 << 19 << QStringList{"4 Measurements"};
    }

    void refreshForAPage()
    {
        QFETCH(int, type);
        QFETCH(int, step);
        QFETCH(QStringList, open);
        Panel panel;
        panel.rebuild(static_cast<eWorkflowType>(type), 1);
        // Starts at 1 to skip the spacer. Every category gets a child, so one opened by mistake
        // would show up in the comparison.
        for (int row = 1; row < panel.items()->rowCount(); ++row)
            panel.items()->item(row)->appendRow(new QStandardItem("x"));
        // The signal is emitted on the model instead of calling the view's slot, so the connection
        // between the two is tested as well.
        emit panel.catalogue.sgRefreshAssetView(static_cast<eWorkflowType>(type), static_cast<eWorkflowStep>(step));
        QCOMPARE(openCategories(panel), open);
    }

    // --- the information panel ---------------------------------------------

    void profileFacts_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("colorSpace");
        QTest::newRow("sRGB") << "sRGB.icc" << "RGB";
        QTest::newRow("ghostscript CMYK") << "ghostscript/default_cmyk.icc" << "CMYK";
        // A grey profile has a readable header, yet its colour space is shown with the same text
        // that an unreadable file gets.
        QTest::newRow("grey") << "Gray.icc" << "-Unknown-";
    }

    void profileFacts()
    {
        QFETCH(QString, relative);
        QFETCH(QString, colorSpace);
        const QString path = systemProfile(relative);
        // The profiles come from system packages, so a machine without them skips the row instead
        // of failing it.
        if (!QFile::exists(path))
            QSKIP("the icc-profiles-free and libgs-common profiles are not installed");
        AssetsModel catalogue(nullptr);
        // The map is keyed by the lower-case base name: sRGB.icc is filed under "srgb". The item
        // passed to onFileSelected holds only the file name, so the folder has to come from this
        // map.
        catalogue.setProfileFiles({{QFileInfo(path).completeBaseName().toLower(), QFileInfo(path)}});
        InfoView info;
        info.assetsModel = &catalogue;
        // A child widget counts as visible only while its window is shown, so the isVisible checks
        // at the end depend on this call.
        info.show();
        QStandardItemModel names;
        names.appendRow(new QStandardItem(QFileInfo(path).fileName()));
        info.onFileSelected(names.index(0, 0));
        const HeaderFacts facts = headerFacts(path);
        QCOMPARE(info._filenameLabel->text(), QFileInfo(path).fileName());
        QCOMPARE(info._versionLabel->text(), "ICC Version " + facts.version);
        QCOMPARE(info._colorSpaceLabel->text(), colorSpace);
        QCOMPARE(info._creationTimeLabel->text(), facts.created);
        QCOMPARE(info._modificationTimeLabel->text(), QFileInfo(path).lastModified().toString(Qt::TextDate));
        QVERIFY(info._versionLabel->isVisible());
        QVERIFY(info._colorSpaceTitle->isVisible());
    }

    void documentAfterAProfile()
    {
        const QString hot = PalimorTest::homeDir() + "/hot/";
        const QString profile = makeProfile(hot + "MONITOR.ICM", 0);
        touch(WorkspaceUtilities::displayMeasurementsFolder() + "screen.dmxf");
        touch(WorkspaceUtilities::patchSetsFolder(1) + "p.pxf");
        // The current workflow type and colour space are static state. The items below carry bare
        // file names, and p.pxf lies in the patch-set folder of colour space 1, the same number
        // that is set here.
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        AssetsModel catalogue(nullptr);
        catalogue.setProfileFiles({{"monitor", QFileInfo(profile)}});
        InfoView info;
        info.assetsModel = &catalogue;
        info.show();
        QStandardItemModel names;
        // c.cmxf is named here but never created. One InfoView goes through all four names in
        // turn, so each step also shows what the previous selection leaves behind.
        for (const char* name : {"MONITOR.ICM", "screen.dmxf", "p.pxf", "c.cmxf"})
            names.appendRow(new QStandardItem(name));

        info.onFileSelected(names.index(0, 0));
        QVERIFY(info._versionLabel->text().startsWith("ICC Version 0x"));
        QCOMPARE(info._colorSpaceLabel->text(), QString("RGB"));
        QCOMPARE(info._imageLabel->pixmap(Qt::ReturnByValue).toImage(), picture(":/Profile-icon-16x16.png"));

        info.onFileSelected(names.index(1, 0));
        QCOMPARE(info._imageLabel->pixmap(Qt::ReturnByValue).toImage(), picture(":/Measurements-icon-16x16.png"));
        const QFileInfo measurement(WorkspaceUtilities::displayMeasurementsFolder() + "screen.dmxf");
        QCOMPARE(info._modificationTimeLabel->text(), measurement.lastModified().toString(Qt::TextDate));
        QVERIFY(!info._creationTimeLabel->text().isEmpty());
        // The profile rows must be hidden and emptied; otherwise the version and colour space of
        // MONITOR.ICM would remain in the labels beside a measurement file.
        QVERIFY(!info._versionLabel->isVisible());
        QVERIFY(!info._colorSpaceLabel->isVisible());
        QVERIFY(!info._descriptionTitle->isVisible());
        QVERIFY(info._versionLabel->text().isEmpty());
        QVERIFY(info._colorSpaceLabel->text().isEmpty());

        info.onFileSelected(names.index(2, 0));
        QCOMPARE(info._imageLabel->pixmap(Qt::ReturnByValue).toImage(), picture(":/Patchset-icon-16x16.png"));
        QVERIFY(!info._modificationTimeLabel->text().isEmpty());

        // A kind the panel does not describe keeps the picture and has no dates.
        info.onFileSelected(names.index(3, 0));
        QCOMPARE(info._filenameLabel->text(), QString("c.cmxf"));
        // This is still the picture from p.pxf, the selection before.
        QCOMPARE(info._imageLabel->pixmap(Qt::ReturnByValue).toImage(), picture(":/Patchset-icon-16x16.png"));
        QVERIFY(info._creationTimeLabel->text().isEmpty());
        QVERIFY(info._modificationTimeLabel->text().isEmpty());
    }

    void unreadableProfileShowsWhatTheEngineGives()
    {
        const QString broken = PalimorTest::homeDir() + "/broken/bad.icc";
        touch(broken, "not a profile");
        AssetsModel catalogue(nullptr);
        catalogue.setProfileFiles({{"bad", QFileInfo(broken)}});
        InfoView info;
        info.assetsModel = &catalogue;
        QStandardItemModel names;
        names.appendRow(new QStandardItem("bad.icc"));
        info.onFileSelected(names.index(0, 0));
        // The text is written out because headerFacts returns empty strings for a file that
        // LittleCMS cannot open, while the panel prints a version of zero. The window is not shown
        // here, so only label texts are compared.
        QCOMPARE(info._versionLabel->text(), QString("ICC Version 0x0"));
        QCOMPARE(info._colorSpaceLabel->text(), QString("-Unknown-"));
        QCOMPARE(info._modificationTimeLabel->text(), QFileInfo(broken).lastModified().toString(Qt::TextDate));
    }

    void widthFollowsThePanel()
    {
        InfoView info;
        info.resize(363, 569);
        info.show();
        // The first layout has to be done before the geometry is recorded, or the later comparison
        // would start from a size that is not final.
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        const QRect before = info.widget->geometry();
        info.resize(363, 700);
        // Layout requests are posted as events, so they must be processed before the geometry is
        // read.
        QCoreApplication::processEvents();
        // Growing from 569 to 700 in height alone leaves the inner widget where it was. The next
        // step widens the panel from 363 to 420, and the widget follows in width but keeps its
        // height.
        QCOMPARE(info.widget->geometry(), before);
        info.resize(420, 700);
        QCoreApplication::processEvents();
        QCOMPARE(info.widget->width(), 420);
        QCOMPARE(info.widget->height(), before.height());
    }
};

// The moc output is included after this line because the Q_OBJECT class is defined in a source
// file and not in a header.
PALIMOR_TEST_MAIN(TestAssetPanels)
#include "tst_AssetPanels.moc"
