/*
 * Tests the main window: how its layout is stored and restored, which dropped files it passes on,
 * and when the reference files of a workspace are written. Layout tests close one frame and build
 * another, with PalimorSettings carrying the layout between them. Drop tests send drag and drop
 * events straight to the frame, and RecordingFrame catches the paths at the dispatch step. The
 * stored layout is removed after each test, so every frame starts without one unless the test
 * itself has stored it.
 */
#include "FileUtilities.h"
#include "MainFrame.h"
#include "PalimorSettings.h"
#include "ReferenceChartFiles.h"
#include "StandardPatchSetModel.h"
#include "StartUp.h"
#include "StringsFactory.h"
#include "TestEnvironment.h"
#include "Utilities.h"
#include "WorkspaceUtilities.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QDropEvent>
#include <QMimeData>

#include <algorithm>

namespace {

// Replaces the last step of a drop, so the paths the frame passes on can be compared and none of
// them is opened.
class RecordingFrame : public MainFrame
{
public:
    QStringList dropped;

protected:
    void dispatchDroppedFile(const QString& path) override { dropped << path; }
};

// The caller owns the result; dragAndDrop() deletes it.
QMimeData* urlData(const QList<QUrl>& urls)
{
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

// The reference charts and the scanner references of the workspace.
QStringList referenceFiles()
{
    QStringList files;
    for (int chart = 0; chart < ReferenceChartFiles::ChartCount; ++chart)
        files << ReferenceChartFiles::path(chart);
    return files << WorkspaceUtilities::scannerReferenceFolder(0) + "/Swatchel24.txt"
                 << WorkspaceUtilities::scannerReferenceFolder(1) + "/SwatchelSG.txt";
}

bool allWritten(const QStringList& files)
{
    // A missing file has size 0 as well, so this is false for files that are absent and for files
    // that are still empty.
    return std::all_of(files.begin(), files.end(), [](const QString& file) { return QFileInfo(file).size() > 0; });
}

// Sends a drag entering the window and then the drop; true when the drag was accepted.
bool dragAndDrop(MainFrame& frame, QMimeData* data)
{
    const QPoint centre = frame.rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    // Starts out refused, so isAccepted() below is true only if the window accepted the drag.
    enter.ignore();
    QApplication::sendEvent(&frame, &enter);
    // Sent even after a refused drag, so the frame also has to ignore a drop that carries no local
    // files.
    QDropEvent drop(centre, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &drop);
    // Both events hold only a pointer to the data, so it is deleted after the second one is
    // handled.
    delete data;
    return enter.isAccepted();
}

}

class TestMainFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        StartUp::applyEditionNames();
        StringsFactory::getInstance()->init(); // as at start-up
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void cleanup()
    {
        // Closing a frame stores its layout under these keys, and the next frame would take it
        // over.
        PalimorSettings::instance()->remove("geometry");
        PalimorSettings::instance()->remove("state");
    }

    void isTheMainWindow()
    {
        MainFrame frame;
        frame.show();
        QCOMPARE(Utilities::getInstance()->mainWindow(), &frame);
    }

    void layoutSurvivesRestart_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::newRow("normal") << false;
        QTest::newRow("maximized") << true;
    }

    void layoutSurvivesRestart()
    {
        QFETCH(bool, maximized);
        const QRect placed(30, 40, 700, 500);
        QByteArray state;
        {
            MainFrame first;
            first.setGeometry(placed);
            if (maximized)
                first.showMaximized();
            else
                first.show();
            QVERIFY(QTest::qWaitForWindowExposed(&first));
            // Taken before close(), which writes the layout, so the stored value can be compared
            // with what the window really had.
            state = first.saveState();
            QVERIFY(first.close());
        }
        QCOMPARE(PalimorSettings::instance()->value("state").toByteArray(), state);

        MainFrame second;
        // Checked before show(), so the constructor must already have restored the maximized
        // state.
        QCOMPARE(bool(second.windowState() & Qt::WindowMaximized), maximized);
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        // normalGeometry() is the size the window has when not maximized, so 700 x 500 must come
        // back in both rows.
        QCOMPARE(second.normalGeometry().size(), placed.size());
        QCOMPARE(second.saveState(), state);
    }

    // A place stored on a taller screen, or a window larger than the screen,
    // comes back inside the screen's available area.
    void restoredWindowStaysOnTheScreen_data()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::addColumn<QRect>("placed");
        QTest::newRow("as large as the screen, 20 px lower")
            << QRect(available.topLeft() + QPoint(0, 20), available.size());
        QTest::newRow("taller than the screen")
            << QRect(available.topLeft(), QSize(available.width() - 100, available.height() + 100));
        // right() is the last pixel inside the area. On an area 1000 wide starting at 0, the
        // window begins at 799 with width 500 and ends at 1298, 299 pixels outside.
        QTest::newRow("right of the screen")
            << QRect(available.right() - 200, available.top() + 10, available.width() / 2, available.height() / 2);
    }

    void restoredWindowStaysOnTheScreen()
    {
        QFETCH(QRect, placed);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        {
            MainFrame first;
            first.show();
            QVERIFY(QTest::qWaitForWindowExposed(&first));
            first.setGeometry(placed);
            // The window system may apply the geometry late. Closing earlier could store the old
            // place, and the test would then prove nothing.
            QTRY_COMPARE(first.geometry(), placed);
            QVERIFY(first.close());
        }
        MainFrame second;
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        // Gives late moves and resizes time to arrive before the position is read.
        QTest::qWait(50);
        const QRect shown = second.frameGeometry();
        QVERIFY2(available.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6").arg(shown.x()).arg(shown.y())
                                                           .arg(shown.width()).arg(shown.height())
                                                           .arg(available.width()).arg(available.height())));
        // Shrunk only as far as the screen asks.
        QCOMPARE(shown.width(), std::min(placed.width() + shown.width() - second.width(), available.width()));
    }

    void damagedLayoutIsIgnored()
    {
        // Stored before the frame is made, because the constructor reads the layout. Neither value
        // can be restored, so the default size has to remain.
        PalimorSettings::instance()->setValue("geometry", QByteArray("not a geometry"));
        PalimorSettings::instance()->setValue("state", QByteArray("\x01\x02"));
        MainFrame frame;
        QCOMPARE(frame.size(), QSize(1280, 800));
        QVERIFY(!frame.isMaximized());
    }

    void localFilesAreDispatched()
    {
        RecordingFrame frame;
        frame.show();
        const QList<QUrl> urls{QUrl("file:///tmp/Printer%20A.ICC"), QUrl("https://example.com/remote.icc"),
                               QUrl("file:///tmp/settings.sxf")};
        QVERIFY(dragAndDrop(frame, urlData(urls)));
        // The remote address is left out, %20 is decoded to a space, and the upper-case extension
        // and the order are kept.
        QCOMPARE(frame.dropped, QStringList({"/tmp/Printer A.ICC", "/tmp/settings.sxf"}));
    }

    void dropsWithoutFilesAreRefused()
    {
        RecordingFrame frame;
        frame.show();
        auto* text = new QMimeData;
        // A path given as plain text is no URL, so it doesn't count as a file.
        text->setText("/tmp/a.icc");
        QVERIFY(!dragAndDrop(frame, text));
        QVERIFY(!dragAndDrop(frame, urlData({QUrl("https://example.com/remote.icc")})));
        QVERIFY(frame.dropped.isEmpty());
    }

    // A fresh workspace gets its reference files once the window is up; a
    // reader finds them also before.
    void referenceFilesOfAFreshWorkspace_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("window shown") << true;
        QTest::newRow("read before the window shows") << false;
    }

    void referenceFilesOfAFreshWorkspace()
    {
        QFETCH(bool, shown);
        const QStringList files = referenceFiles();
        for (const QString& file : files)
            QFile::remove(file);
        // Makes sure the removal worked; old files left behind would make the final check pass
        // without anything being written.
        QVERIFY(!std::any_of(files.begin(), files.end(), [](const QString& file) { return QFileInfo::exists(file); }));
        MainFrame frame;
        if (shown) {
            frame.show();
            QTRY_VERIFY_WITH_TIMEOUT(allWritten(files), PalimorTest::waitMs(10000));
            // The other row goes on without ever showing the frame.
            return;
        }
        // Loading a set that needs the reference has to write the files by itself, as the window
        // is not up yet.
        DisplayStandardPatchSetModel model;
        bool needsReference = false;
        QVERIFY(model.loadStandardPatchSet(2, &needsReference));
        QVERIFY(needsReference);
        QVERIFY(!model.referencePatches().isEmpty());
        // Checked without waiting: the files must be complete when the load returns.
        QVERIFY(allWritten(files));
    }

    // Until a page takes a kind of file, the drop is only logged, by its lower-case extension.
    void unclaimedDropIsLogged()
    {
        MainFrame frame;
        frame.show();
        // Uses a plain MainFrame, so its own dispatch runs instead of the recording one.
        QVERIFY(dragAndDrop(frame, urlData({QUrl::fromLocalFile("/tmp/Measurements.TXT")})));
        QFile log(FileUtilities::instance()->logFolder() + "TintoraLogger.txt");
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Only the type is put in lower case; the path keeps the spelling it was dropped with.
        QVERIFY(log.readAll().contains("No page takes dropped files of type \"txt\": /tmp/Measurements.TXT"));
    }
};

PALIMOR_TEST_MAIN(TestMainFrame)
#include "tst_MainFrame.moc"
