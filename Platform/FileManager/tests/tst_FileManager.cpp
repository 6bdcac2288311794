/*
 * Checks where FileManager::showFolder sends a folder, using a fake file manager on a private
 * session bus: to the service when it is offered, to the URL handler when it is not, and nowhere
 * for an empty path. The fake runs on its own thread, so it can take a call while the test thread
 * is still busy. Before each test it is cleared and withdrawn, so a test that needs the service
 * must offer it first.
 */
#include "FakeFileManager.h"
#include "FileManager.h"
#include "PrivateBus.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QThread>

class TestFileManager : public QObject
{
    Q_OBJECT

    PalimorTest::PrivateBus m_bus;
    QThread m_serviceThread;
    FakeFileManager m_fileManager;
    QString m_folder;

    QString folderUri() const { return QUrl::fromLocalFile(m_folder).toString(QUrl::FullyEncoded); }

private slots:
    void initTestCase()
    {
        if (!m_bus.start("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("no dbus-daemon for a private bus");
        // The space in the name makes the encoding testable: it has to arrive as %20.
        m_folder = PalimorTest::homeDir() + QStringLiteral("/Work Space/PatchSets");
        QVERIFY(QDir().mkpath(m_folder));
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        m_fileManager.moveToThread(&m_serviceThread);
        m_serviceThread.start();
    }

    void cleanupTestCase()
    {
        // The thread must have ended before the members are destroyed: a QThread destroyed while
        // running aborts the program.
        m_serviceThread.quit();
        m_serviceThread.wait();
    }

    void init()
    {
        m_fileManager.clear();
        m_fileManager.withdraw();
    }

    void theServiceGetsTheFolderUri()
    {
        QVERIFY(m_fileManager.offer(QString::fromUtf8(m_bus.address())));
        UrlHandlerLog handler;
        FileManager::showFolder(m_folder);
        QTRY_COMPARE(m_fileManager.shownFolders(), QStringList{folderUri()});
        QVERIFY(folderUri().contains(QLatin1String("Work%20Space")));
        // A wrong second opening could come late, so the handler gets 50 ms before its log is
        // checked.
        QTest::qWait(50);
        QVERIFY(handler.opened.isEmpty());
    }

    void withoutTheServiceTheUrlHandlerOpensTheFolder()
    {
        UrlHandlerLog handler;
        FileManager::showFolder(m_folder);
        QTRY_COMPARE(handler.opened.size(), 1);
        QCOMPARE(handler.opened.first(), QUrl::fromLocalFile(m_folder));
        QVERIFY(m_fileManager.shownFolders().isEmpty());
    }

    // The file manager takes the call only once the caller has returned, and
    // never answers: a caller that waited for the answer would never return.
    void aWithheldAnswerBlocksNothing()
    {
        QVERIFY(m_fileManager.offer(QString::fromUtf8(m_bus.address())));
        QSemaphore callerReturned;
        m_fileManager.withholdReplies(&callerReturned);
        UrlHandlerLog handler;
        FileManager::showFolder(m_folder);
        callerReturned.release();
        QTRY_COMPARE(m_fileManager.shownFolders().size(), 1);
        QTRY_VERIFY(m_fileManager.callerHadReturned());
        QVERIFY(handler.opened.isEmpty());
    }

    void noFolderShowsNothing()
    {
        QVERIFY(m_fileManager.offer(QString::fromUtf8(m_bus.address())));
        UrlHandlerLog handler;
        FileManager::showFolder(QString());
        // There is no event to wait for when nothing should happen, hence a fixed pause.
        QTest::qWait(50);
        QVERIFY(m_fileManager.shownFolders().isEmpty());
        QVERIFY(handler.opened.isEmpty());
    }
};

PALIMOR_TEST_MAIN(TestFileManager)
#include "tst_FileManager.moc"
