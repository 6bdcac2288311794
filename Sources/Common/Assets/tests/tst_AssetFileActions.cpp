/*
 * Drives the asset tree as a user would and checks selection, deleting, renaming, saving
 * elsewhere, showing in the file manager and dragging against real files. A test typically creates
 * files in a fresh workspace, builds a Panel over them, sends presses and keys, and then compares
 * the disk, the tree and the recorded signals. Files have to exist before the panel is rebuilt,
 * since the tree lists what it finds then. ModalAnswer stands in for the user at message boxes and
 * file dialogs and records what was shown. init empties the workspace and settings before each
 * test, so tests do not depend on each other's files.
 */
#include "AssetTestSupport.h"
#include "FakeFileManager.h"
#include "PrivateBus.h"
#include "TestEnvironment.h"
#include "WorkflowSettings.h"
#include "WorkspaceUtilities.h"

#include <QAction>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <unistd.h>

using namespace AssetTest;

// Lets a QVariant hold an AssetType, which the signal spies need to record the argument and
// value<AssetType>() needs to read it back.
Q_DECLARE_METATYPE(AssetType)

namespace {

// Colour space 1 here and in patchSets matches the one printerPanel rebuilds with; another number
// would put the files where that tree does not look.
QString measurements()
{
    return WorkspaceUtilities::measurementsFolder(1);
}

QString patchSets()
{
    return WorkspaceUtilities::patchSetsFolder(1);
}

// Delivers the event straight to the widget and returns when it is handled, so window focus and
// the shortcut map play no part. Alt+N and the like therefore test the tree's own key handling.
void sendKey(QWidget* widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(type, key, modifiers);
    QApplication::sendEvent(widget, &event);
}

}

class TestAssetFileActions : public QObject
{
    Q_OBJECT

    PalimorTest::PrivateBus m_bus;
    // Stays false when no private bus could be started; showInFileManager then skips itself.
    bool m_busReady = false;

    // A printer profiling tree (CMYK) with measurements and patch sets.
    std::unique_ptr<Panel> printerPanel(const QStringList& files)
    {
        // Only names ending in .pxf go to the patch sets; anything else, whatever its extension,
        // lands among the measurements.
        for (const QString& file : files)
            touch((file.endsWith(".pxf") ? patchSets() : measurements()) + file);
        auto panel = std::make_unique<Panel>();
        panel->rebuild(eWorkflowType::PrinterProfilePro, 1);
        return panel;
    }

    // Starts a drag from the item: a press on it, then a move of the distance given.
    QDrag* dragFrom(Panel& panel, const QString& text, int distance)
    {
        // An earlier drag still waiting for deletion would remain a child of the tree, and
        // findChild below could return it in place of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        panel.tree()->expandAll();
        const QPoint start = panel.tree()->visualRect(panel.item(text)).center();
        QTest::mousePress(panel.tree()->viewport(), Qt::LeftButton, Qt::NoModifier, start);
        // Only the local position moves; the global one stays at the start. A move event carries
        // NoButton as its cause and the left button as the one held down.
        QMouseEvent move(QEvent::MouseMove, start + QPoint(distance, 0), panel.tree()->viewport()->mapToGlobal(start),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel.tree()->viewport(), &move);
        // The finished drag is deleted later; it is still there now.
        return panel.tree()->findChild<QDrag*>();
    }

private slots:
    // Resources, the metatype and the bus are set up once for the whole run. The metatype has to
    // be registered before a spy records a signal that carries it.
    void initTestCase()
    {
        registerAssetResources();
        qRegisterMetaType<AssetType>();
        m_busReady = m_bus.start("DBUS_SESSION_BUS_ADDRESS");
    }

    void init()
    {
        // Wipes the files and settings left by the test before, a failed one included, so every
        // data row starts from an empty workspace.
        resetWorkspace();
    }

    void cleanup()
    {
        // Drags left for deferred deletion go with their tree.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Only measurements form a selection of several files.
    void selectionRules()
    {
        auto panel = printerPanel({"m1.mxf", "m2.mxf", "m3.mxf", "p.pxf"});
        AssetTreeView* tree = panel->tree();
        panel->press("m1.mxf");
        QCOMPARE(tree->selectedFileNames(), QStringList{"m1.mxf"});
        // Shift arrives as a key event of its own because the tree changes its selection mode on
        // the key, before a click follows.
        sendKey(tree, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        QCOMPARE(tree->selectionMode(), QAbstractItemView::ExtendedSelection);
        panel->press("m2.mxf", Qt::ControlModifier);
        // Adding the patch set to two measurements leaves the patch set alone as the reported
        // selection.
        panel->press("p.pxf", Qt::ControlModifier);
        QCOMPARE(tree->selectedFileNames(), QStringList{"p.pxf"});
        // Going back to a measurement drops the patch set and reports m1 and m2 again together
        // with the new m3.
        panel->press("m3.mxf", Qt::ControlModifier);
        QCOMPARE(tree->selectedFileNames(), (QStringList{"m1.mxf", "m2.mxf", "m3.mxf"}));

        // Releasing Shift with several files keeps the multi-selection.
        sendKey(tree, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
        panel->press("m1.mxf", Qt::ControlModifier);
        QCOMPARE(tree->selectionMode(), QAbstractItemView::ExtendedSelection);
    }

    void shiftOverAPatchSetKeepsSingleSelection()
    {
        auto panel = printerPanel({"m1.mxf", "p.pxf"});
        panel->press("p.pxf");
        // The same key that switches the mode after a measurement has no effect here, because the
        // selected file is a patch set.
        sendKey(panel->tree(), QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        QCOMPARE(panel->tree()->selectionMode(), QAbstractItemView::SingleSelection);
    }

    // Each file is asked for; every Yes and the end of the walk rebuild the tree.
    void deleteAsksPerFile()
    {
        auto panel = printerPanel({"a.mxf", "b.mxf", "keep.mxf"});
        panel->press("a.mxf");
        sendKey(panel->tree(), QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        panel->press("b.mxf", Qt::ControlModifier);
        QCOMPARE(panel->tree()->selectedFileNames(), (QStringList{"a.mxf", "b.mxf"}));
        QSignalSpy rebuilds(&panel->catalogue, &AssetsModel::sgRebuildAssetView);
        ModalAnswer answers;
        // The answers are used in the order of the questions: No for a.mxf, which stays, and Yes
        // for b.mxf, which goes.
        answers.nextButtons = {QMessageBox::No, QMessageBox::Yes};
        sendKey(panel->tree(), QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QCOMPARE(answers.seen, (QStringList{"Do you really want to delete a.mxf?", "Do you really want to delete b.mxf?"}));
        QCOMPARE(answers.titles, (QStringList{"Delete File", "Delete File"}));
        QVERIFY(QFile::exists(measurements() + "a.mxf"));
        QVERIFY(!QFile::exists(measurements() + "b.mxf"));
        // One rebuild comes from the Yes and one from the end of the walk; the No adds none.
        QCOMPARE(rebuilds.size(), 2);
        QCOMPARE(rebuilds.first().first().value<eWorkflowType>(), eWorkflowType::PrinterProfilePro);
        QCOMPARE(childTexts(panel->items(), panel->item("Measurement Data")), (QStringList{"a.mxf", "keep.mxf"}));
    }

    void deleteOfAVanishedFileAsksNothing()
    {
        auto panel = printerPanel({"gone.mxf"});
        panel->press("gone.mxf");
        // Removed behind the tree's back, so the row is still selected while its file is gone.
        QVERIFY(QFile::remove(measurements() + "gone.mxf"));
        QSignalSpy rebuilds(&panel->catalogue, &AssetsModel::sgRebuildAssetView);
        ModalAnswer answers;
        panel->tree()->deleteFileAction()->trigger();
        QVERIFY(answers.seen.isEmpty());
        // With no question there is no Yes to rebuild for; the single rebuild is the one at the
        // end, and it drops the stale row.
        QCOMPARE(rebuilds.size(), 1);
        QVERIFY(!panel->item("gone.mxf").isValid());
    }

    // A removal that fails says so and keeps the name in the tree; a
    // folder in the file's place cannot be removed as a file.
    void deleteThatFailsSaysSo()
    {
        auto panel = printerPanel({"keep.mxf"});
        QVERIFY(QDir().mkpath(patchSets() + "stuck.pxf/inside"));
        // The folder was made after the panel was built, so the tree has no row for it. A small
        // separate model supplies an index with the name, and onFileSelected takes it as the
        // selection.
        QStandardItemModel names;
        names.appendRow(new QStandardItem("stuck.pxf"));
        panel->tree()->onFileSelected(names.index(0, 0));
        QSignalSpy rebuilds(&panel->catalogue, &AssetsModel::sgRebuildAssetView);
        ModalAnswer answers;
        answers.nextButtons = {QMessageBox::Yes};
        panel->tree()->deleteFileAction()->trigger();
        QCOMPARE(answers.seen, (QStringList{"Do you really want to delete stuck.pxf?", "Unable to delete stuck.pxf"}));
        QCOMPARE(answers.titles.last(), QString("Warning"));
        QVERIFY(QFileInfo(patchSets() + "stuck.pxf/inside").isDir());
        // The count matches a deletion that works: the Yes rebuilds even though the removal
        // failed, and so does the end of the walk.
        QCOMPARE(rebuilds.size(), 2);
    }

    void deleteInAFolderWithoutWritePermission()
    {
        if (::geteuid() == 0)
            QSKIP("folder permissions do not bind root");
        auto panel = printerPanel({"locked.mxf"});
        panel->press("locked.mxf");
        // On Unix, removing a file needs write permission on its folder, not on the file, so the
        // folder is the one to lock.
        QFile::setPermissions(measurements(), QFile::ReadOwner | QFile::ExeOwner);
        ModalAnswer answers;
        answers.nextButtons = {QMessageBox::Yes};
        panel->tree()->deleteFileAction()->trigger();
        // Restored before the checks: a failing check leaves the function at once, and a folder
        // still locked would hinder the next clean-up of the workspace.
        QFile::setPermissions(measurements(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(answers.seen.last(), QString("Unable to delete locked.mxf"));
        QVERIFY(QFile::exists(measurements() + "locked.mxf"));
    }

    // Each row gives the file to rename, the text typed, the files expected on disk afterwards,
    // the expected message (empty for none) and the name the tree should then show.
    void rename_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // The expected list for rows in which nothing may change.
        const QStringList start{"a.mxf", "a.pxf", "a.txt", "taken.mxf"};
        // Typing "b" without an extension gives b.mxf, and the text file of the same base name
        // follows as b.txt. a.pxf shares the base name but stays.
        QTest::newRow("measurement and its text") << "a.mxf" << "b" << QStringList{"a.pxf", "b.mxf", "b.txt", "taken.mxf"}
                                                  << QString() << "b.mxf";
        // A patch set has no companion: a.txt keeps its name when a.pxf becomes b.pxf.
        QTest::newRow("patch set alone") << "a.pxf" << "b" << QStringList{"a.mxf", "a.txt", "b.pxf", "taken.mxf"}
                                         << QString() << "b.pxf";
        // The extension is recognised in either case and kept as typed, so the result is c.MXF and
        // not c.MXF.mxf.
        QTest::newRow("extension in capitals") << "a.mxf" << "c.MXF"
                                               << QStringList{"a.pxf", "c.MXF", "c.txt", "taken.mxf"} << QString() << "c.MXF";
        QTest::newRow("other extension kept") << "a.mxf" << "b.foo"
                                              << QStringList{"a.pxf", "b.foo.mxf", "b.foo.txt", "taken.mxf"} << QString()
                                              << "b.foo.mxf";
        // Without a dot the letters belong to the name: "run2mxf" becomes run2mxf.mxf, not a file
        // without an extension.
        QTest::newRow("ending in the extension's letters")
            << "a.mxf" << "run2mxf" << QStringList{"a.pxf", "run2mxf.mxf", "run2mxf.txt", "taken.mxf"} << QString()
            << "run2mxf.mxf";
        QTest::newRow("ending in the extension's capitals")
            << "a.pxf" << "f1_PXF" << QStringList{"a.mxf", "a.txt", "f1_PXF.pxf", "taken.mxf"} << QString()
            << "f1_PXF.pxf";
        // An empty or unchanged name ends the renaming silently, with no message and no change on
        // disk.
        QTest::newRow("empty name") << "a.mxf" << "" << start << QString() << "a.mxf";
        QTest::newRow("same name") << "a.mxf" << "a.mxf" << start << QString() << "a.mxf";
        QTest::newRow("same name without extension") << "a.mxf" << "a" << start << QString() << "a.mxf";
        // taken.mxf already exists, so the rename is refused and neither file is touched; a.txt
        // stays as well.
        QTest::newRow("existing name") << "a.mxf" << "taken" << start << "Unable to rename a.mxf" << "a.mxf";
        QTest::newRow("a path") << "a.mxf" << "../b" << start << "Unable to rename a.mxf" << "a.mxf";
        QTest::newRow("a slash") << "a.mxf" << "W2/meas" << start << "Unable to rename a.mxf" << "a.mxf";
    }

    // Typed into the item's editor and confirmed with Return.
    void rename()
    {
        QFETCH(QString, file);
        QFETCH(QString, typed);
        QFETCH(QStringList, after);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        // The companion text has to lie beside the measurement, in the same folder and with the
        // same base name.
        touch(measurements() + "a.txt");
        auto panel = printerPanel({"a.mxf", "a.pxf", "taken.mxf"});
        panel->press(file);
        ModalAnswer answers;
        sendKey(panel->tree(), QEvent::KeyPress, Qt::Key_N, Qt::AltModifier);
        QVERIFY(panel->tree()->isRenaming());
        // While renaming, the editor is the widget set on the item's index; its absence would mean
        // that Alt+N opened nothing.
        auto* editor = qobject_cast<QLineEdit*>(panel->tree()->indexWidget(panel->item(file)));
        QVERIFY(editor);
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!panel->tree()->isRenaming());

        // The two listings are joined and then sorted as one, because the expected lists mix files
        // from both folders.
        QStringList onDisk = QDir(measurements()).entryList(QDir::Files) + QDir(patchSets()).entryList(QDir::Files);
        onDisk.sort();
        QCOMPARE(onDisk, after);
        QCOMPARE(answers.seen, message.isEmpty() ? QStringList() : QStringList{message});
        // A refused name says why.
        if (typed.contains('/'))
            QCOMPARE(answers.details, QStringList{"A file name may not contain \"/\"."});
        QVERIFY2(panel->item(shown).isValid(), qPrintable(shown));
    }

    // Both rows use the same file name and the same steps; only the folder the profile lies in
    // differs, so a difference in behaviour comes from the folder alone.
    void machineFilesStay_data()
    {
        QTest::addColumn<bool>("machine");
        QTest::newRow("the user's profile") << false;
        QTest::newRow("a profile of the machine") << true;
    }

    // Profiles in the machine's profile folders are neither deleted nor
    // renamed: the menu's actions are off and Delete and Alt+N do nothing.
    void machineFilesStay()
    {
        QFETCH(bool, machine);
        QTemporaryDir machineData;
        QVERIFY(machineData.isValid());
        // The variable belongs to the whole process, so its value is kept here and put back at the
        // end of the test.
        const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", QFile::encodeName(machineData.path()));
        const QString folder = machine ? machineData.path() + "/color/icc/" : WorkspaceUtilities::userIccProfileFolder();
        QVERIFY(!makeProfile(folder + "press.icc", 4).isEmpty());
        // The temporary machine folder is made a hot folder in both rows, so the settings are the
        // same whichever folder holds the profile.
        WorkflowSettings::instance()->setHotFolders({machineData.path() + "/color/icc"});
        auto panel = std::make_unique<Panel>();
        panel->rebuild(eWorkflowType::DeviceLinkProfile, -1);
        panel->press("press.icc");
        QCOMPARE(panel->tree()->deleteFileAction()->isEnabled(), !machine);
        QCOMPARE(panel->tree()->renameFileAction()->isEnabled(), !machine);
        {
            ModalAnswer answers(QMessageBox::No);
            sendKey(panel->tree(), QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
            // Gives an unwanted question time to appear; without the wait the machine row could
            // pass too early.
            QTest::qWait(50);
            // The user's own profile leads to one question, answered No so that the file remains
            // for the renaming below; the machine's profile leads to none.
            QCOMPARE(answers.seen.size(), machine ? 0 : 1);
        }
        // The tree was built again after the question.
        panel->press("press.icc");
        sendKey(panel->tree(), QEvent::KeyPress, Qt::Key_N, Qt::AltModifier);
        QCOMPARE(panel->tree()->isRenaming(), !machine);
        // Return with the text untouched closes the editor without renaming, so press.icc must
        // still exist in both rows.
        if (panel->tree()->isRenaming())
            sendKey(panel->tree(), QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QVERIFY(QFile::exists(folder + "press.icc"));
        WorkflowSettings::instance()->setHotFolders({});
        qputenv("XDG_DATA_DIRS", dataDirs);
    }

    void renameOfAVanishedFile()
    {
        auto panel = printerPanel({"a.mxf"});
        panel->press("a.mxf");
        panel->tree()->renameFileAction()->trigger();
        // The file disappears while the editor is open, between starting the rename and confirming
        // it.
        QVERIFY(QFile::remove(measurements() + "a.mxf"));
        auto* editor = qobject_cast<QLineEdit*>(panel->tree()->indexWidget(panel->item("a.mxf")));
        QVERIFY(editor);
        editor->setText("b");
        ModalAnswer answers;
        // Calls the confirming slot directly instead of sending Return. The failure is reported
        // under the old name, and no b.mxf may come into being.
        panel->tree()->onUpdateFileName();
        QCOMPARE(answers.seen, QStringList{"Unable to save a.mxf"});
        QVERIFY(!QFile::exists(measurements() + "b.mxf"));
    }

    void saveAsMovesTheFile()
    {
        auto panel = printerPanel({"a.pxf"});
        panel->press("a.pxf");
        const QString target = PalimorTest::homeDir() + "/elsewhere.pxf";
        QSignalSpy rebuilds(&panel->catalogue, &AssetsModel::sgRebuildAssetView);
        {
            // The first round cancels the file dialog: the dialog is seen, but the file stays and
            // nothing is rebuilt.
            ModalAnswer cancel(QMessageBox::Ok, false);
            // Invoked by name through the meta-object, which works whatever the slot's access
            // level.
            QVERIFY(QMetaObject::invokeMethod(panel->tree(), "onSaveAsFile"));
            QCOMPARE(cancel.seen, QStringList{"QFileDialog"});
        }
        QVERIFY(QFile::exists(patchSets() + "a.pxf"));
        QCOMPARE(rebuilds.size(), 0);

        ModalAnswer answers;
        QStringList filters;
        // Runs while the dialog is open: it notes the filters offered and picks the target. The
        // variables are captured by reference, so they must outlive the call below.
        answers.onDialog = [&target, &filters](QDialog* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            filters = files->nameFilters();
            files->selectFile(target);
        };
        QVERIFY(QMetaObject::invokeMethod(panel->tree(), "onSaveAsFile"));
        QCOMPARE(filters, QStringList{"*.pxf"});
        QVERIFY(QFile::exists(target));
        // Save As moves the file: the original is gone, and one rebuild takes its row out of the
        // tree.
        QVERIFY(!QFile::exists(patchSets() + "a.pxf"));
        QCOMPARE(rebuilds.size(), 1);
        QVERIFY(!panel->item("a.pxf").isValid());
    }

    void showInFileManager()
    {
        if (!m_busReady)
            QSKIP("no dbus-daemon for a private bus");
        auto panel = printerPanel({"a.pxf"});
        UrlHandlerLog handler;
        // Nothing selected: nothing shown.
        panel->tree()->showInFinderFileAction()->trigger();
        // A fixed wait, since there is no event to wait for when nothing should happen.
        QTest::qWait(50);
        QVERIFY(handler.opened.isEmpty());

        panel->press("a.pxf");
        sendKey(panel->tree(), QEvent::KeyPress, Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(handler.opened.size(), 1);
        // With no file manager offered on the bus yet, the folder itself is opened as a URL.
        // cleanPath removes the trailing slash so that the two URLs compare equal.
        QCOMPARE(handler.opened.first(), QUrl::fromLocalFile(QDir::cleanPath(patchSets())));

        FakeFileManager fileManager;
        // From here on a file manager answers on the private bus, and the same action has to go to
        // it.
        QVERIFY(fileManager.offer(QString::fromUtf8(m_bus.address())));
        panel->tree()->showInFinderFileAction()->trigger();
        QTRY_COMPARE(fileManager.shownFolders(),
                     QStringList{QUrl::fromLocalFile(QDir::cleanPath(patchSets())).toString(QUrl::FullyEncoded)});
        // Still one opened URL, the earlier one: the request went to the file manager and not to
        // the URL handler as well.
        QCOMPARE(handler.opened.size(), 1);
        fileManager.withdraw();
    }

    void altWDoesNothingInTheAssetTree()
    {
        auto panel = printerPanel({"a.pxf"});
        panel->press("a.pxf");
        // The workflow tree loads a workflow on this key; here neither a load signal nor a dialog
        // may result.
        QSignalSpy loads(panel->tree(), &AssetTreeView::sgLoadWorkFlow);
        ModalAnswer answers;
        sendKey(panel->tree(), QEvent::KeyPress, Qt::Key_W, Qt::AltModifier);
        QCOMPARE(loads.size(), 0);
        QVERIFY(answers.seen.isEmpty());
    }

    // --- dragging ---------------------------------------------------------------

    void noDragBelowTheDragDistance()
    {
        auto panel = printerPanel({"a.pxf"});
        QSignalSpy dragged(panel->tree(), &BaseAssetTreeView::sgAssetDragged);
        // One pixel short of the platform's drag distance is still a click, so no drag object may
        // exist.
        QVERIFY(!dragFrom(*panel, "a.pxf", QApplication::startDragDistance() - 1));
        QCOMPARE(dragged.size(), 0);
        // A category row is no file.
        QVERIFY(!dragFrom(*panel, "Patch Sets", 40));
        QCOMPARE(dragged.size(), 0);
    }

    // The kind is the AssetType the drag should announce, written as its integer value. Several
    // extensions share one: .pwxf and .dwxf both give 3, .mxf and .rmxf both give 7.
    void drags_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        const int pro = static_cast<int>(eWorkflowType::PrinterProfilePro);
        // The capitals check that the extension is compared without regard to case.
        QTest::newRow("patch set in capitals") << pro << WorkspaceUtilities::patchSetsFolder(1) << "Chart.PXF" << 5;
        QTest::newRow("test chart") << pro << WorkspaceUtilities::testChartsFolder(1) << "t.txf" << 6;
        QTest::newRow("measurement") << pro << WorkspaceUtilities::measurementsFolder(1) << "m.mxf" << 7;
        QTest::newRow("lighting") << pro << WorkspaceUtilities::lightingParametersFolder() << "l.lxf" << 11;
        QTest::newRow("profile settings") << pro << WorkspaceUtilities::profileSettingsFolder(1) << "s.sxf" << 12;
        // The folder depends on type and colour space; 6 and 1 are the pair the workflow selector
        // gives its CMYK Profiling items.
        QTest::newRow("printer workflow") << pro << WorkspaceUtilities::printerProfileWorkflowsFolder(6, 1) << "w.pwxf" << 3;
        QTest::newRow("measure reference") << pro << WorkspaceUtilities::measureReferenceMeasurementsFolder(1) << "r.rmxf" << 7;
        QTest::newRow("obc") << static_cast<int>(eWorkflowType::PrinterProfileOBC)
                             << WorkspaceUtilities::obcParametersFolder(1) << "o.oxf" << 10;
        QTest::newRow("display workflow") << static_cast<int>(eWorkflowType::DisplayProfile)
                                          << WorkspaceUtilities::displayWorkflowsFolder() << "d.dwxf" << 3;
        QTest::newRow("display options") << static_cast<int>(eWorkflowType::DisplayProfile)
                                         << WorkspaceUtilities::displayProfileOptionsFolder() << "d.dpxf" << 14;
        QTest::newRow("projector measurement") << static_cast<int>(eWorkflowType::ProjectorProfile)
                                               << WorkspaceUtilities::projectorMeasurementsFolder() << "p.pmxf" << 17;
        QTest::newRow("linearization result") << static_cast<int>(eWorkflowType::PrinterProfileLinearization)
                                              << WorkspaceUtilities::linearizationResultsFolder(1) << "r.rxf" << 9;
    }

    // The URL is the file's absolute path, without a scheme; the kind goes out first.
    void drags()
    {
        QFETCH(int, type);
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(int, kind);
        touch(folder + file);
        Panel panel;
        panel.rebuild(static_cast<eWorkflowType>(type), 1);
        QSignalSpy dragged(panel.tree(), &BaseAssetTreeView::sgAssetDragged);
        QSignalSpy released(panel.tree(), &BaseAssetTreeView::sgAssetReleased);
        QDrag* drag = dragFrom(panel, file, 30);
        QVERIFY(drag);
        // Built from the plain path and not with fromLocalFile, which would add the file scheme
        // that the next check rules out.
        QCOMPARE(drag->mimeData()->urls(), QList<QUrl>{QUrl(folder + file, QUrl::TolerantMode)});
        QVERIFY(drag->mimeData()->urls().first().scheme().isEmpty());
        QCOMPARE(drag->pixmap().size(), QSize(32, 32));
        QCOMPARE(dragged.size(), 1);
        QCOMPARE(static_cast<int>(dragged.first().first().value<AssetType>()), kind);
        // The drag is already over when dragFrom returns, so the release has been announced once
        // and the selection is empty again.
        QCOMPARE(released.size(), 1);
        QVERIFY(panel.tree()->selectedFileNames().isEmpty());
        QCOMPARE(panel.tree()->selectionMode(), QAbstractItemView::SingleSelection);
        // The next click in the tree ends the drag once more.
        panel.press(file);
        QCOMPARE(released.size(), 2);
    }

    void linearizationResultOutsideItsWorkflowIsABareName()
    {
        touch(WorkspaceUtilities::linearizationResultsFolder(1) + "r.rxf");
        Panel panel;
        panel.rebuild(eWorkflowType::PrinterProfileLinearization, 1);
        panel.press("r.rxf");
        // Changes the workflow without rebuilding the tree, so the row remains although its
        // workflow is no longer the current one.
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        QSignalSpy dragged(panel.tree(), &BaseAssetTreeView::sgAssetDragged);
        QDrag* drag = dragFrom(panel, "r.rxf", 30);
        QVERIFY(drag);
        // No folder is found for the name, so the URL is the bare file name and no asset kind is
        // announced.
        QCOMPARE(drag->mimeData()->urls(), QList<QUrl>{QUrl("r.rxf", QUrl::TolerantMode)});
        QCOMPARE(dragged.size(), 0);
    }

    void printerQADragsOneMeasurement()
    {
        touch(WorkspaceUtilities::qaMeasurementsFolder(1) + "q1.mxf");
        touch(WorkspaceUtilities::qaMeasurementsFolder(1) + "q2.mxf");
        touch(WorkspaceUtilities::referenceMeasurementsFolder(1) + "ref.mxf");
        Panel panel;
        panel.rebuild(eWorkflowType::PrinterQA, 1);
        panel.press("q1.mxf");
        sendKey(panel.tree(), QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        panel.press("q2.mxf", Qt::ControlModifier);
        // Two files are selected on purpose: the drag must still carry only one URL and the small
        // 32 by 32 picture.
        QCOMPARE(panel.tree()->selectedFileNames().size(), 2);
        QSignalSpy dragged(panel.tree(), &BaseAssetTreeView::sgAssetDragged);
        QDrag* drag = dragFrom(panel, "q2.mxf", 30);
        QVERIFY(drag);
        QCOMPARE(drag->mimeData()->urls().size(), 1);
        QCOMPARE(drag->pixmap().size(), QSize(32, 32));
        QCOMPARE(dragged.last().first().value<AssetType>(), AssetType::Measurement);

        // A reference measurement announces itself as one.
        dragFrom(panel, "ref.mxf", 30);
        // Both files end in .mxf, so the kind cannot come from the extension alone.
        QCOMPARE(dragged.last().first().value<AssetType>(), AssetType::ReferenceMeasurement);
    }

    void severalMeasurementsCarryACountBadge_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("wide");
        // One digit fits the narrow badge; two digits need the wide one.
        QTest::newRow("3") << 3 << false;
        QTest::newRow("12") << 12 << true;
    }

    void severalMeasurementsCarryACountBadge()
    {
        QFETCH(int, count);
        QFETCH(bool, wide);
        QStringList names;
        // Padded to two digits, so 12 files run from m00.mxf to m11.mxf and sorting by name keeps
        // the order of the numbers.
        for (int i = 0; i < count; ++i)
            names << QString("m%1.mxf").arg(i, 2, 10, QChar('0'));
        auto panel = printerPanel(names);
        panel->press(names.first());
        sendKey(panel->tree(), QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        for (int i = 1; i < count; ++i)
            panel->press(names[i], Qt::ControlModifier);
        QCOMPARE(panel->tree()->selectedFileNames(), names);
        // The press that begins this drag has no modifier, yet the whole selection has to go along
        // and not only the last file.
        QDrag* drag = dragFrom(*panel, names.last(), 30);
        QVERIFY(drag);
        QCOMPARE(drag->mimeData()->urls().size(), count);
        QCOMPARE(drag->mimeData()->urls().last(), QUrl(measurements() + names.last(), QUrl::TolerantMode));
        const QImage image = drag->pixmap().toImage();
        QCOMPARE(image.size(), QSize(48, 48));
        // The badge is drawn from (12, 15); only the wide one reaches x = 44.
        const QImage plain = QPixmap(":/DragIcons/MXF-Icon-48x48.png").toImage();
        // The point (14, 28) lies inside both badges and must differ from the plain icon; at (44,
        // 28) only the 12-file badge may differ, which tells the two widths apart.
        QVERIFY(image.pixel(14, 28) != plain.pixel(14, 28));
        QCOMPARE(image.pixel(44, 28) != plain.pixel(44, 28), wide);
        QVERIFY(panel->tree()->selectedFileNames().isEmpty());
        QCOMPARE(panel->tree()->selectionMode(), QAbstractItemView::SingleSelection);
    }

    // Outside the device-link workflow a profile is just a profile; inside it
    // the engine tells printer profiles and device links apart.
    void profilesAnnounceTheirKind()
    {
        const QString userFolder = WorkspaceUtilities::userIccProfileFolder();
        makeProfile(userFolder + "own.icc", 4, OwnProfile);
        IccFixtures::rgbPrinterProfile(userFolder);
        IccFixtures::deviceLinkProfile(userFolder);
        Panel panel;
        panel.rebuild(eWorkflowType::PrinterProfilePro, 1);
        QSignalSpy dragged(panel.tree(), &BaseAssetTreeView::sgAssetDragged);
        QDrag* drag = dragFrom(panel, "own.icc", 30);
        QVERIFY(drag);
        // The expected URL uses the canonical path, so symbolic links in the folder are resolved
        // before the comparison.
        QCOMPARE(drag->mimeData()->urls(), QList<QUrl>{QUrl(QFileInfo(userFolder + "own.icc").canonicalFilePath())});
        QCOMPARE(dragged.last().first().value<AssetType>(), AssetType::ProfileOrWorkflow);

        // The workflow changes through a rebuild, so the same tree and the same spy go on; last()
        // picks the announcement of the newest drag.
        panel.rebuild(eWorkflowType::DeviceLinkProfile, -1);
        dragFrom(panel, "rgb-printer.icc", 30);
        QCOMPARE(dragged.last().first().value<AssetType>(), AssetType::PrinterProfile);
        dragFrom(panel, "link.icc", 30);
        QCOMPARE(dragged.last().first().value<AssetType>(), AssetType::DeviceLinkProfile);
    }
};

// The .moc include after it is needed because the Q_OBJECT class is defined in a .cpp file; its
// meta-object code has to be compiled along with it.
PALIMOR_TEST_MAIN(TestAssetFileActions)
#include "tst_AssetFileActions.moc"
