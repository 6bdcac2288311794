/*
 * Drives one real main window over a workspace on disk and checks that the asset panel lists,
 * describes, loads, renames and deletes files the way clicks, keys and menus ask for it. The
 * window is built in initTestCase and shared by the tests, so files on disk, the current workflow
 * and the shown page carry over from one test to the next. A test that switches the workflow
 * writes its files first and then looks at the rows. Helpers turn a row's text into a click
 * position, and scoped objects set up beforehand answer menus and modal dialogs.
 */
#include "AssetTestSupport.h"
#include "AssetTreeView.h"
#include "AssetView.h"
#include "DropEvents.h"
#include "IccFixtures.h"
#include "IccProfileModel.h"
#include "InfoView.h"
#include "LinkProfileFixtures.h"
#include "LinkProfileModel.h"
#include "LinkProfileView.h"
#include "LinkProfileSettingsView.h"
#include "LinkProfileWorkflow.h"
#include "MainFrame.h"
#include "MenuAnswer.h"
#include "ModalAnswer.h"
#include "SelectProfilesView.h"
#include "SlidingStackedWidget.h"
#include "StartUp.h"
#include "TestEnvironment.h"
#include "WhenDialogShows.h"
#include "WorkFlow.h"
#include "WorkflowAssetTreeView.h"
#include "WorkflowAssetView.h"
#include "WorkflowButton.h"
#include "WorkflowSettings.h"
#include "WorkflowView.h"
#include "WorkspaceUtilities.h"

#include <QComboBox>
#include <QLabel>
#include <QMimeData>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace AssetTest;

namespace {

// Asset tree rows of a category, as the user reads them.
QStringList filesUnder(MainFrame& frame, const QString& category)
{
    // The model is read, not the tree widget, so the rows come back whether or not their category
    // is open.
    QStandardItemModel* items = frame.assetView()->itemModel();
    return childTexts(items, findItem(items, category));
}

// The centre of a row of the asset tree, every category open; (-1, -1)
// when the tree has no such row.
QPoint rowCentre(MainFrame& frame, const QString& text)
{
    AssetTreeView* tree = frame.assetView()->assetTreeView();
    // An opening category swallows clicks until its animation ends.
    tree->setAnimated(false);
    // visualRect gives an empty rectangle for a row inside a closed parent, so the categories are
    // opened before the row is measured.
    tree->expandAll();
    const QModelIndex index = findItem(frame.assetView()->itemModel(), text);
    // The point is in viewport coordinates: callers send it to the viewport or map it from there.
    // Nothing scrolls the tree here, so the row has to lie in the part that the panel shows.
    return index.isValid() ? tree->visualRect(index).center() : QPoint(-1, -1);
}

// Left click on a row, sent to the viewport because an item view takes its mouse events there. A
// failed check returns from this helper and not from the calling test, which goes on although it
// is already marked as failed.
void pressFile(MainFrame& frame, const QString& name)
{
    const QPoint at = rowCentre(frame, name);
    QVERIFY2(at.x() >= 0, qPrintable(name));
    QTest::mouseClick(frame.assetView()->assetTreeView()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// A right click at a point of the asset tree's viewport, through the window
// system as a mouse makes it: the press opens the context menu.
void rightClickAt(MainFrame& frame, const QPoint& at)
{
    AssetTreeView* tree = frame.assetView()->assetTreeView();
    QWidget* top = tree->window();
    // The event goes to the top-level window, so the point has to be in that window's coordinates.
    // With the viewport's corner at (20, 60) in the window, the viewport point (5, 5) becomes (25,
    // 65).
    QTest::mouseClick(top->windowHandle(), Qt::RightButton, Qt::NoModifier, tree->viewport()->mapTo(top, at));
}

// Stops before the click when the row is missing, so the (-1, -1) of rowCentre is not used as a
// mouse position.
void rightClick(MainFrame& frame, const QString& text)
{
    const QPoint at = rowCentre(frame, text);
    QVERIFY2(at.x() >= 0, qPrintable(text));
    rightClickAt(frame, at);
}

// "Rename File" chosen from the file's menu, the name typed over the old
// one and confirmed with Return. The warnings shown, and the files the
// category listed while the first of them was up.
void renameFromMenu(MainFrame& frame, const QString& category, const QString& file, const QString& typed,
                    QStringList& warnings, QStringList& listedDuringWarning)
{
    AssetTreeView* tree = frame.assetView()->assetTreeView();
    // The keys go to the window the user works in.
    frame.activateWindow();
    // Without an active window there is no focus widget, and the lookup of the editor below would
    // find nothing.
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    {
        // The menu's answer has to exist before the click, because the menu opens while the click
        // is being handled. The block ends it before any typing starts.
        MenuAnswer menus("Rename File");
        rightClick(frame, file);
        QCOMPARE(menus.seen.size(), 1);
    }
    QVERIFY(tree->isRenaming());
    // The inline editor is found through the keyboard focus, which also shows that the user could
    // type at once without another click.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->text(), file);
    // Select all first: the editor starts with the full name, extension included, and the typed
    // text has to replace the whole of it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, typed);
    // The view deletes its editor some time after Return. The guarded pointer turns null at that
    // moment, and the plain editor pointer must not be used after the key click.
    const QPointer<QLineEdit> closing(editor);
    // Both watchers are set up before Return is pressed, since a refused name opens its warning
    // while the key is still being handled. The list is read at that moment, with the warning up.
    WhenDialogShows listing([&] { listedDuringWarning = filesUnder(frame, category); }, "QMessageBox");
    ModalAnswer answers;
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!tree->isRenaming());
    // The editor's own end of editing runs before it goes.
    QTRY_VERIFY(!closing);
    // Filled in at the very end, so a check that fails earlier leaves the caller's list as it was.
    // The caller therefore asks for the test's state before it compares anything.
    warnings = answers.seen;
}

// Works on its own copy and leaves the caller's list alone. Names from the disk and from the panel
// are compared after the same sort, so their original orders do not matter.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// Delivers one half of a key stroke straight to the widget, which needs neither focus nor an
// active window. The caller picks the half that the tree reacts to: the tests send a release for
// Alt+S, Alt+D and Alt+W, and a press for Alt+N and Delete.
void sendKey(QWidget* widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(type, key, modifiers);
    QApplication::sendEvent(widget, &event);
}

// The asset panel as a picture, kept for the record beside the build.
void screenshot(MainFrame& frame, const QString& name)
{
    // The parent of the page stack is grabbed, so the picture takes in what stands around the
    // pages as well.
    QWidget* panel = frame.assetPages()->parentWidget();
    const QImage image = panel->grab().toImage();
    QVERIFY(!image.isNull());
    // A blank panel has very few colours. Every fourth pixel in both directions is enough to tell:
    // a panel of 400 by 800 pixels gives 100 times 200, or 20000, samples, and more than eight
    // different colours must turn up among them.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    }
    QVERIFY2(colours.size() > 8, "the panel is blank");
    // mkpath also succeeds when the folder is already there, so repeated runs need no cleaning up.
    QDir().mkpath(QStringLiteral(PALIMOR_SCREENSHOT_DIR));
    // The folder macro is joined to the slash by the preprocessor, so it has to expand to a string
    // literal.
    QVERIFY(image.save(QStringLiteral(PALIMOR_SCREENSHOT_DIR "/") + name));
}

}

// The main window's asset panel over a seeded workspace, as a user works it.
class TestMainFrameAssets : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainFrame> m_frame;

private slots:
    // Prepares what the window finds when it is built: resources, names, style sheet and a fresh
    // workspace come before the MainFrame. Waiting for exposure matters because the tests click at
    // positions taken from the finished layout.
    void initTestCase()
    {
        registerAssetResources();
        StartUp::applyEditionNames();
        QVERIFY(StartUp::applyStyleSheet(*qApp, ":/stylesheet.qss"));
        // Keeps the application running when the last visible window closes.
        QApplication::setQuitOnLastWindowClosed(false);
        // Easy mode puts a guide over the step buttons, so it is off here and is turned on by the
        // rows that need it.
        WorkflowSettings::instance()->setUseEasyMode(false);
        resetWorkspace();
        m_frame.reset(new MainFrame);
        m_frame->resize(1280, 900);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    }

    // The window goes here, while the test run is still under way, and not with the test object.
    void cleanupTestCase() { m_frame.reset(); }

    // Display documents: listed, described, loaded, renamed and deleted.
    void displayWorkflowDocuments()
    {
        touch(WorkspaceUtilities::displayProfileOptionsFolder() + "Office.dpxf");
        touch(WorkspaceUtilities::displayMeasurementsFolder() + "run.dmxf");
        touch(WorkspaceUtilities::displayWorkflowsFolder() + "monday.dwxf");
        makeProfile(WorkspaceUtilities::userIccProfileFolder() + "Studio.icc", 0, OwnProfile);
        MainFrame& frame = *m_frame;
        frame.onWorkFlowTypeChanged(eWorkflowType::DisplayProfile, -1);
        // These exact one-file lists hold because this test comes first after the workspace was
        // reset. Later tests add more files to the same folders, so the order of the slots
        // matters.
        QCOMPARE(filesUnder(frame, "Display Settings"), QStringList{"Office.dpxf"});
        QCOMPARE(filesUnder(frame, "Measurements"), QStringList{"run.dmxf"});
        QCOMPARE(filesUnder(frame, "ICC Profiles"), QStringList{"Studio.icc"});
        QCOMPARE(filesUnder(frame, "Saved Workflows"), QStringList{"monday.dwxf"});

        // A click describes the file in the info panel.
        pressFile(frame, "run.dmxf");
        QCOMPARE(frame.infoView()->_filenameLabel->text(), QString("run.dmxf"));
        QVERIFY(!frame.infoView()->_modificationTimeLabel->text().isEmpty());
        pressFile(frame, "Studio.icc");
        QVERIFY(frame.infoView()->_versionLabel->text().startsWith("ICC Version 0x"));

        // Loading the settings names the page's file and animates its step.
        AssetTreeView* tree = frame.assetView()->assetTreeView();
        QSignalSpy options(tree, &AssetTreeView::sgLoadInDisplayProfileOptionsPage);
        pressFile(frame, "Office.dpxf");
        // With a settings file pressed, releasing Alt+D asks for that file to be loaded. The spy
        // was made before, as the signal comes while the key is handled.
        sendKey(tree, QEvent::KeyRelease, Qt::Key_D, Qt::AltModifier);
        QCOMPARE(options.size(), 1);
        // The signal carries the full path. The folder functions return a trailing slash, which is
        // why a file name can simply be appended.
        QCOMPARE(options.first().first().toString(), WorkspaceUtilities::displayProfileOptionsFolder() + "Office.dpxf");
        screenshot(frame, "asset-panel-display.png");

        // Rename in place, then delete.
        pressFile(frame, "run.dmxf");
        sendKey(tree, QEvent::KeyPress, Qt::Key_N, Qt::AltModifier);
        // An open editor counts as its row's index widget, so it is found here without relying on
        // the focus.
        auto* editor = qobject_cast<QLineEdit*>(tree->indexWidget(findItem(frame.assetView()->itemModel(), "run.dmxf")));
        QVERIFY(editor);
        // Only the base name is given; the row and the file on disk must both read "tuesday.dmxf",
        // so the old extension is put back.
        editor->setText("tuesday");
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(filesUnder(frame, "Measurements"), QStringList{"tuesday.dmxf"});
        QVERIFY(QFile::exists(WorkspaceUtilities::displayMeasurementsFolder() + "tuesday.dmxf"));

        pressFile(frame, "tuesday.dmxf");
        {
            // The question is modal and blocks inside sendKey, so its answer has to be waiting
            // already.
            ModalAnswer answer(QMessageBox::Yes);
            sendKey(tree, QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
            QCOMPARE(answer.seen, QStringList{"Do you really want to delete tuesday.dmxf?"});
        }
        QCOMPARE(filesUnder(frame, "Measurements"), QStringList());
        QVERIFY(!QFile::exists(WorkspaceUtilities::displayMeasurementsFolder() + "tuesday.dmxf"));

        // A file saved behind the panel's back shows after a refresh.
        touch(WorkspaceUtilities::displayMeasurementsFolder() + "later.dmxf");
        frame.assetsRefreshButton()->click();
        QCOMPARE(filesUnder(frame, "Measurements"), QStringList{"later.dmxf"});
    }

    // The saved-workflow selector on the panel's second page hands a pressed
    // workflow to the workflow model.
    void workflowSelectorPage()
    {
        // No workflow is chosen here: the page shows the display documents because the test before
        // left the display workflow current.
        MainFrame& frame = *m_frame;
        touch(WorkspaceUtilities::displayWorkflowsFolder() + "friday.dwxf");
        frame.switchWorkflowSelectorButton()->click();
        // The page may still be sliding in, so its index is polled until it reads 1.
        QTRY_COMPARE(frame.assetPages()->currentIndex(), 1);
        WorkflowAssetTreeView* tree = frame.workflowAssetView()->workflowTreeView();
        QStandardItemModel* items = frame.workflowAssetView()->itemModel();
        const QModelIndex friday = findItem(items, "friday.dwxf");
        QVERIFY(friday.isValid());
        QSignalSpy loads(tree, &WorkflowAssetTreeView::sgLoadWorkFlow);
        QSignalSpy loaded(frame.workflowModel(), &WorkflowModel::sgWorkflowLoaded);
        tree->setCurrentIndex(friday);
        // The row is made current and the slot is called by hand, in place of a click; the action
        // then works on that file.
        tree->onFileSelected(friday);
        {
            ModalAnswer answer;
            tree->selectWorkflowAction()->trigger();
        }
        QCOMPARE(loads.size(), 1);
        QCOMPARE(loads.first().first().toString(), WorkspaceUtilities::displayWorkflowsFolder() + "friday.dwxf");
        // Without the display models the window cannot read it, but it was asked to.
        QCOMPARE(loaded.size(), 1);
        // The window is shared and the later tests click rows of the asset tree, so it has to be
        // left on page 0.
        frame.switchWorkflowSelectorButton()->click();
        QTRY_COMPARE(frame.assetPages()->currentIndex(), 0);
    }

    // Printer documents, listed and loaded. The folders are asked for with 1, the same number that
    // is passed to the workflow switch; with different numbers the files would not belong to the
    // workflow on show.
    void printerWorkflowDocuments()
    {
        touch(WorkspaceUtilities::patchSetsFolder(1) + "IT8.7-4.pxf");
        touch(WorkspaceUtilities::testChartsFolder(1) + "A4 chart.txf");
        touch(WorkspaceUtilities::measurementsFolder(1) + "glossy.mxf");
        // Lies beside the .mxf file to show that the category goes by extension: the list below
        // must hold glossy.mxf alone.
        touch(WorkspaceUtilities::measurementsFolder(1) + "glossy.txt");
        touch(WorkspaceUtilities::lightingParametersFolder() + "D50 booth.lxf");
        makeProfile(WorkspaceUtilities::userIccProfileFolder() + "Glossy.icc", 4, OwnProfile);
        MainFrame& frame = *m_frame;
        frame.onWorkFlowTypeChanged(eWorkflowType::PrinterProfilePro, 1);
        QCOMPARE(filesUnder(frame, "Patch Sets"), QStringList{"IT8.7-4.pxf"});
        QCOMPARE(filesUnder(frame, "Measurement Data"), QStringList{"glossy.mxf"});
        // Studio.icc from the display test is still in the same folder but must not appear, so the
        // list picks profiles by kind and not just by folder.
        QCOMPARE(filesUnder(frame, "ICC Profiles"), QStringList{"Glossy.icc"});

        AssetTreeView* tree = frame.assetView()->assetTreeView();
        // The signal is overloaded, so the variant with one string has to be named.
        QSignalSpy measurements(tree, qOverload<QString>(&AssetTreeView::sgLoadInMeasurementPage));
        pressFile(frame, "glossy.mxf");
        screenshot(frame, "asset-panel-printer.png");
        tree->measurementAction->trigger();
        QCOMPARE(measurements.size(), 1);
        QCOMPARE(measurements.first().first().toString(), WorkspaceUtilities::measurementsFolder(1) + "glossy.mxf");
    }

    // A profile dragged from the panel onto a step button or the page's
    // drop area loads into that side, also where the easy-mode guide stands
    // over the button.
    void profileDraggedFromThePanel_data()
    {
        QTest::addColumn<bool>("easyMode");
        QTest::addColumn<QString>("target");
        // Side 0 is the source and side 1 the destination, as in profilePath below.
        QTest::addColumn<int>("side");
        QTest::newRow("source button, easy mode") << true << "source button" << 0;
        QTest::newRow("source button") << false << "source button" << 0;
        QTest::newRow("destination button, easy mode") << true << "destination button" << 1;
        QTest::newRow("source page") << false << "source page" << 0;
    }
    void profileDraggedFromThePanel()
    {
        QFETCH(bool, easyMode);
        QFETCH(QString, target);
        QFETCH(int, side);
        const QString press = WorkspaceUtilities::userIccProfileFolder() + "dragged press.icc";
        // The first row makes the profile and the following rows find it on disk.
        if (!QFile::exists(press))
            QVERIFY(LinkTest::makePrinterProfile(press, LinkTest::cmykChart({{ILLUMINATION_M1, 0}}, ILLUMINATION_M1)));
        MainFrame& frame = *m_frame;
        // Easy mode is on just while the workflow starts, which is when the guide is wanted. It is
        // switched off again before the first check, so a failing row cannot leave it on for the
        // next.
        WorkflowSettings::instance()->setUseEasyMode(easyMode);
        frame.onWorkFlowTypeChanged(eWorkflowType::DeviceLinkProfile, 1);
        WorkflowSettings::instance()->setUseEasyMode(false);
        auto* workflow = qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance());
        QVERIFY(workflow);
        // Both sides must start empty, or the checks at the end could pass on what an earlier row
        // had loaded.
        QVERIFY(workflow->profilePath(0).isEmpty() && workflow->profilePath(1).isEmpty());
        WorkflowView* bar = frame.workflowView();
        WorkflowButton* button = side == 0 ? bar->btnSourceProfile() : bar->btnDestinationProfile();
        QWidget* guide = bar->findChild<QWidget*>(QStringLiteral("widgetTop"));
        if (easyMode) // The guide has come to stand over the first step.
            QTRY_VERIFY(guide->geometry().contains(bar->btnSourceProfile()->geometry().center()));
        // The drop goes to the window itself, so the target's centre is given in the window's
        // coordinates.
        QPoint at = button->mapTo(&frame, button->rect().center());
        if (target == QLatin1String("source page")) {
            QWidget* area = frame.selectProfilesView(0)->findChild<QWidget*>(QStringLiteral("_colorChartWidget"));
            QTRY_VERIFY(area->isVisible());
            at = area->mapTo(&frame, area->rect().center());
        }
        // As the tree drags: the kind first, then a URL made of the profile's path.
        AssetTreeView* tree = frame.assetView()->assetTreeView();
        emit tree->sgAssetDragged(AssetType::PrinterProfile);
        QMimeData data;
        // The path has a space in its name, which tolerant parsing accepts. A POSIX path without
        // "file:" gives a URL with no scheme, so the receiver has to cope with that form.
        data.setUrls({QUrl(press, QUrl::TolerantMode)});
        {
            ModalAnswer answer;
            QVERIFY(PalimorTest::dropAt(&frame, at, data));
            // No dialog may come up: the profile loads without a question.
            QCOMPARE(answer.seen, QStringList());
        }
        emit tree->sgAssetReleased();
        QCOMPARE(QFileInfo(workflow->profilePath(side)).fileName(), QString("dragged press.icc"));
        // The other side stays empty. For a drop on the destination, side is 1 and profilePath(0)
        // is checked.
        QVERIFY(workflow->profilePath(1 - side).isEmpty());
    }

    // The info panel describes the file last clicked, with either button, and
    // shows its row titles whole.
    void infoPanelFollowsRightClicks()
    {
        touch(WorkspaceUtilities::displayMeasurementsFolder() + "left.dmxf");
        makeProfile(WorkspaceUtilities::userIccProfileFolder() + "Right.icc", 0, OwnProfile);
        MainFrame& frame = *m_frame;
        frame.onWorkFlowTypeChanged(eWorkflowType::DisplayProfile, -1);
        // Another file is described first, so the later change to Right.icc can only come from the
        // right button.
        pressFile(frame, "left.dmxf");
        InfoView* info = frame.infoView();
        QCOMPARE(info->_filenameLabel->text(), QString("left.dmxf"));
        AssetTreeView* tree = frame.assetView()->assetTreeView();
        const QPoint at = tree->visualRect(findItem(frame.assetView()->itemModel(), "Right.icc")).center();
        // Sent straight to the viewport, press and release reach the tree as plain mouse events
        // and bring up no context menu that would need an answer.
        QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
        QCOMPARE(info->_filenameLabel->text(), QString("Right.icc"));
        QVERIFY(info->_versionLabel->text().startsWith("ICC Version 0x"));
        for (QLabel* title : {info->label_5, info->label_7, info->_descriptionTitle, info->_colorSpaceTitle}) {
            // The width is polled because the layout may still be settling. The titles must also
            // share the width of label_5, which keeps them in one column.
            QTRY_VERIFY2(title->width() >= title->sizeHint().width(), qPrintable(title->text()));
            QCOMPARE(title->width(), info->label_5->width());
        }
    }

    // A right click opens the menu of the file under the pointer; a category
    // row or the space below the files is no file and opens no menu, also
    // while another file is selected.
    void contextMenuOfTheRowUnderThePointer()
    {
        const QString references = WorkspaceUtilities::referenceMeasurementsFolder(1);
        touch(references + "mw3_vexa2.mxf");
        touch(WorkspaceUtilities::qaMeasurementsFolder(1) + "q1.mxf");
        MainFrame& frame = *m_frame;
        frame.onWorkFlowTypeChanged(eWorkflowType::PrinterQA, 1);
        QCOMPARE(filesUnder(frame, "Reference measurements"), QStringList{"mw3_vexa2.mxf"});
        QCOMPARE(filesUnder(frame, "QA Measurement Data"), QStringList{"q1.mxf"});
        AssetTreeView* tree = frame.assetView()->assetTreeView();
        // A file stays selected from here on, so a menu that worked on the selection and not on
        // the row under the pointer would be noticed.
        pressFile(frame, "mw3_vexa2.mxf");
        QCOMPARE(tree->selectedFileNames(), QStringList{"mw3_vexa2.mxf"});

        // Four pixels above the bottom edge, halfway across. The next check makes sure that no row
        // reaches that far down.
        const QPoint below(tree->viewport()->width() / 2, tree->viewport()->height() - 4);
        QVERIFY(!tree->indexAt(below).isValid());
        // The empty string stands for the space below the rows. Delete and Yes are lined up on
        // purpose: a menu that opened by mistake would really delete the file, and the check on
        // disk would show it.
        for (const QString& row : {QString("Reference measurements"), QString("QA Measurement Data"), QString()}) {
            MenuAnswer menus("Delete File");
            ModalAnswer answer(QMessageBox::Yes);
            if (row.isEmpty())
                rightClickAt(frame, below);
            else
                rightClick(frame, row);
            QVERIFY2(menus.seen.isEmpty(), qPrintable(row + ": " + menus.seen.value(0).join(", ")));
            QCOMPARE(answer.seen, QStringList());
            QVERIFY(QFile::exists(references + "mw3_vexa2.mxf"));
        }

        {
            MenuAnswer menus;
            rightClick(frame, "mw3_vexa2.mxf");
            QCOMPARE(menus.seen, QList<QStringList>{(QStringList{"Select as Reference", "Delete File", "Rename File",
                                                                 "Show in Finder"})});
        }
        {
            MenuAnswer menus("Delete File");
            ModalAnswer answer(QMessageBox::Yes);
            // The other file is still the selected one; question and deletion must both be about
            // q1.mxf.
            rightClick(frame, "q1.mxf");
            QCOMPARE(menus.seen.value(0), (QStringList{"Select as Patch Set", "Select as Test Chart",
                                                       "Select as Measurement", "Delete File", "Rename File",
                                                       "Show in Finder"}));
            QCOMPARE(answer.seen, QStringList{"Do you really want to delete q1.mxf?"});
        }
        QVERIFY(!QFile::exists(WorkspaceUtilities::qaMeasurementsFolder(1) + "q1.mxf"));
        QVERIFY(QFile::exists(references + "mw3_vexa2.mxf"));
        QCOMPARE(filesUnder(frame, "QA Measurement Data"), QStringList());
    }

    // A measurement renamed from its menu keeps its extension, also when the
    // name ends in the extension's letters; a name that is taken is refused.
    // The panel lists the files on disk throughout, also while it says so.
    void measurementRenamedFromItsMenu()
    {
        const QString references = WorkspaceUtilities::referenceMeasurementsFolder(1);
        // This takes the folder itself away too, so touch has to create it again. Files of earlier
        // tests would upset the exact lists below.
        QDir(references).removeRecursively();
        touch(references + "mw3_vexa2.mxf");
        touch(references + "f1_mxf.mxf");
        touch(references + "firstrun.mxf");
        MainFrame& frame = *m_frame;
        frame.onWorkFlowTypeChanged(eWorkflowType::PrinterQA, 1);
        // One renaming: the row, the name typed, the warnings expected and the files expected
        // afterwards, in sorted order. The same list is checked against the disk, the panel and,
        // when a warning came, the panel behind it.
        struct Step
        {
            QString file;
            QString typed;
            QStringList warnings;
            QStringList after;
        };
        const QStringList start{"f1_mxf.mxf", "firstrun.mxf", "mw3_vexa2.mxf"};
        // The steps build on one another: the last one renames the file that the third one made.
        // The two refused names leave the start list unchanged. "run2mxf" must become run2mxf.mxf,
        // since its last three letters without a dot are no extension.
        const QList<Step> steps{
            {"mw3_vexa2.mxf", "firstrun", {"Unable to rename mw3_vexa2.mxf"}, start},
            {"mw3_vexa2.mxf", "f1_mxf", {"Unable to rename mw3_vexa2.mxf"}, start},
            {"mw3_vexa2.mxf", "run2mxf", {}, {"f1_mxf.mxf", "firstrun.mxf", "run2mxf.mxf"}},
            {"run2mxf.mxf", "second", {}, {"f1_mxf.mxf", "firstrun.mxf", "second.mxf"}},
        };
        const QString category("Reference measurements");
        for (const Step& step : steps) {
            const QString what = step.file + " to " + step.typed;
            QStringList warnings;
            QStringList listedDuringWarning;
            renameFromMenu(frame, category, step.file, step.typed, warnings, listedDuringWarning);
            // The checks inside the helper end the helper alone, so the test has to stop by itself
            // here.
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(warnings == step.warnings, qPrintable(what + ": " + warnings.join(", ")));
            const QStringList onDisk = sorted(QDir(references).entryList(QDir::Files));
            QVERIFY2(onDisk == step.after, qPrintable(what + ", on disk: " + onDisk.join(", ")));
            const QStringList listed = sorted(filesUnder(frame, category));
            QVERIFY2(listed == step.after, qPrintable(what + ", listed: " + listed.join(", ")));
            if (!warnings.isEmpty())
                QVERIFY2(sorted(listedDuringWarning) == step.after,
                         qPrintable(what + ", listed with the warning: " + listedDuringWarning.join(", ")));
        }
    }

    // Device links: a printer profile loaded into the source page from the
    // panel, the workflow saved, changed, and reopened from the panel.
    void savedWorkflowReopened()
    {
        const QString press = WorkspaceUtilities::userIccProfileFolder() + "press.icc";
        QVERIFY(LinkTest::makePrinterProfile(press, LinkTest::cmykChart({{ILLUMINATION_M1, 0}}, ILLUMINATION_M1)));
        MainFrame& frame = *m_frame;
        // A workflow saved without a chart colour space is not loaded again.
        frame.onWorkFlowTypeChanged(eWorkflowType::DeviceLinkProfile, 1);
        // Asked with contains, because the drag test may have left another CMYK profile in the
        // same folder.
        QVERIFY(filesUnder(frame, "CMYK Printer Profiles").contains("press.icc"));

        AssetTreeView* tree = frame.assetView()->assetTreeView();
        pressFile(frame, "press.icc");
        {
            ModalAnswer answer;
            // The pressed profile goes to both sides, Alt+S to the source and Alt+D to the
            // destination. In the display workflow Alt+D loaded a settings file.
            sendKey(tree, QEvent::KeyRelease, Qt::Key_S, Qt::AltModifier);
            sendKey(tree, QEvent::KeyRelease, Qt::Key_D, Qt::AltModifier);
            QCOMPARE(answer.seen, QStringList());
        }
        QCOMPARE(frame.workflowView()->btnSourceProfile()->metaInfo(), QString("CMYK"));
        QCOMPARE(frame.workflowView()->btnDestinationProfile()->metaInfo(), QString("CMYK"));

        auto* workflow = qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance());
        QVERIFY(workflow);
        workflow->setProfileVersion("Version 2");
        const QString saved = WorkspaceUtilities::deviceLinkProfilingWorkflowsFolder() + "press run.lwxf";
        {
            ModalAnswer answer;
            // Runs on the dialog before it is answered and takes it to be a file dialog, so saving
            // must not bring up another kind first.
            answer.onDialog = [&saved](QDialog* dialog) { qobject_cast<QFileDialog*>(dialog)->selectFile(saved); };
            frame.saveWorkflowButton()->click();
        }
        QVERIFY(QFile::exists(saved));
        QCOMPARE(filesUnder(frame, "Saved Workflows"), QStringList{"press run.lwxf"});

        // Changed after saving, so that reopening has something to undo: the version list goes
        // from index 2 back to 0, the entry saved as "Version 2".
        workflow->setProfileVersion("Version 4 (IccMAX Compatible)");
        emit workflow->sgUpdateView();
        QCOMPARE(frame.linkProfileSettingsView()->versionList()->currentIndex(), 2);
        QSignalSpy loaded(frame.workflowModel(), &WorkflowModel::sgWorkflowLoaded);
        pressFile(frame, "press run.lwxf");
        sendKey(tree, QEvent::KeyRelease, Qt::Key_W, Qt::AltModifier);
        // Alt+W does not load a device link workflow; the action triggered below does.
        QCOMPARE(loaded.size(), 0);
        {
            ModalAnswer answer;
            tree->deviceLinkWorkflowAction->trigger();
            QCOMPARE(answer.seen, QStringList());
        }
        QCOMPARE(loaded.size(), 1);
        QVERIFY(loaded.first().first().toBool());
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::DeviceLinkProfile);
        QCOMPARE(frame.linkProfileSettingsView()->versionList()->currentIndex(), 0);
    }

    // A device link opened from the panel: its two outside profiles ask for
    // the measurement condition once, the page takes the link's name, and
    // saving asks before overwriting it.
    void deviceLinkOpenedFromThePanel()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString press = dir.filePath("press.icc");
        QVERIFY(LinkTest::makePrinterProfile(press, LinkTest::cmykChart({{ILLUMINATION_M1, 0}}, ILLUMINATION_M1)));
        // The two copies lack the data of their own, so opening the link has to ask for the
        // measurement condition.
        const QString source = IccFixtures::withoutOwnData(press, dir.filePath("outside source.icc"));
        const QString destination = IccFixtures::withoutOwnData(press, dir.filePath("outside destination.icc"));
        QVERIFY(!source.isEmpty() && !destination.isEmpty());
        const QString userFolder = WorkspaceUtilities::userIccProfileFolder();
        // The link names its two profiles by full path and holds the ink limit as text; "280" must
        // arrive as the number 280 in the link settings.
        QVERIFY(!IccFixtures::deviceLinkWithMetaData(userFolder + "opened link.icc",
                                                     {{"DeviceLinkSourceProfileName", source},
                                                      {"DeviceLinkDestinationProfileName", destination},
                                                      {"TotalInkCoverage", "280"}})
                     .isEmpty());
        // Both folders are static settings of the class and last beyond this test. The system
        // folder points into the temporary directory, so the computer's own profiles stay out of
        // it.
        IccProfileModel::setProfileFolders(dir.filePath("system"), userFolder);
        WorkflowSettings::instance()->setSaveToSystemFolder(false);
        // The link lies in the user folder, so saving there under the same name meets the existing
        // file.
        WorkflowSettings::instance()->setSaveToUserFolder(true);
        MainFrame& frame = *m_frame;
        frame.onWorkFlowTypeChanged(eWorkflowType::DeviceLinkProfile, 1);
        QVERIFY(filesUnder(frame, "Device Link Profiles").contains("opened link.icc"));
        LinkProfileView* page = frame.linkProfileView();
        QLineEdit* name = page->form().profileNameLineEdit;
        // A name is typed and confirmed first, to show that the opened link's name takes its
        // place.
        name->setText("earlier link");
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(page->linkModel()->profileName(), QString("earlier link"));

        AssetTreeView* tree = frame.assetView()->assetTreeView();
        pressFile(frame, "opened link.icc");
        {
            ModalAnswer answer;
            tree->deviceLinkProfileAction->trigger();
            QCOMPARE(answer.seen, QStringList{"SelectMeasurementConditionDialog"});
        }
        auto* workflow = qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance());
        QVERIFY(workflow);
        QCOMPARE(workflow->profilePath(0), source);
        QCOMPARE(workflow->profilePath(1), destination);
        QCOMPARE(workflow->linkSettings().totalInkCoverage, 280);
        QCOMPARE(name->text(), QString("opened link"));
        QCOMPARE(page->form()._titleLabel->text(), QString("opened link"));

        QVERIFY(page->form().createProfileButton->isEnabled());
        {
            // The answer is No, so the existing link is kept and no creation thread may be
            // started.
            ModalAnswer answer(QMessageBox::No);
            QTest::mouseClick(page->form().createProfileButton, Qt::LeftButton);
            QCOMPARE(answer.seen, QStringList{"<opened link> already exists.\nOverwite?"});
        }
        QVERIFY(!page->linkModel()->creationThread());
        IccProfileModel::setProfileFolders(QString(), QString());
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
PALIMOR_TEST_MAIN(TestMainFrameAssets)
#include "tst_MainFrameAssets.moc"
