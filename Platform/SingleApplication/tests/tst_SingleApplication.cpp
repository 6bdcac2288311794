/*
 * Tests the guard and the application class with real lock files and local sockets. Some cases put
 * several guards in one process; others start a holder program, so that a clean exit and a kill
 * can be compared. The cases use different ids, so a lock held in one does not disturb the next.
 * Receiving in this process needs the event loop, which is why sends are followed by QTRY_COMPARE.
 */
#include "QtSingleApplication.h"
#include "SingleInstanceGuard.h"
#include "TestEnvironment.h"

#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QWidget>
#include <QtEndian>

namespace {

// The holder program with the lock of an id, once it says it is ready.
bool startHolder(QProcess& holder, const QString& id)
{
    // The holder prints "ready" after its guard is constructed, so once this returns true the id
    // is taken and messages can be sent.
    holder.start(QStringLiteral(SINGLE_INSTANCE_HOLDER), {id});
    return holder.waitForStarted(5000) && holder.waitForReadyRead(5000)
        && holder.readLine().trimmed() == "ready";
}

QByteArray nextLine(QProcess& holder)
{
    // A line may already be buffered from an earlier read; waiting for new data would then run
    // into the time-out. An empty result means nothing came.
    if (!holder.canReadLine() && !holder.waitForReadyRead(5000))
        return QByteArray();
    return holder.readLine().trimmed();
}

}

class TestSingleApplication : public QObject
{
    Q_OBJECT
private slots:
    void firstGuardOwnsTheId()
    {
        // Guards in one process compete for the lock file just as separate programs do, so
        // construction order decides the owner.
        SingleInstanceGuard first("guard-owner");
        SingleInstanceGuard second("guard-owner");
        SingleInstanceGuard other("guard-other");
        QVERIFY(!first.isRunning());
        QVERIFY(second.isRunning());
        QVERIFY(!other.isRunning());
        QVERIFY(QFileInfo::exists(SingleInstanceGuard::lockFilePath("guard-owner")));
        // The running instance has nobody to send to.
        QVERIFY(!first.sendMessage("to myself", 200));
    }

    void messagesArriveWholeAndInOrder()
    {
        SingleInstanceGuard first("guard-messages");
        SingleInstanceGuard second("guard-messages");
        QSignalSpy received(&first, &SingleInstanceGuard::messageReceived);
        // The empty string makes a frame without a body, the second-last text needs several bytes
        // for some characters, and the last fills the limit of 65536 bytes exactly.
        const QStringList messages{"activate", QString(), QString::fromUtf8("Größe ✓"),
                                   QString(SingleInstanceGuard::MaximumMessageSize, QLatin1Char('x'))};
        // The first guard reads nothing while these calls block the thread; the frames wait in the
        // system's socket buffers until the event loop runs below.
        for (const QString& message : messages)
            QVERIFY(second.sendMessage(message, 2000));
        QTRY_COMPARE(received.count(), messages.size());
        for (int i = 0; i < messages.size(); ++i)
            QCOMPARE(received.at(i).at(0).toString(), messages.at(i));

        // One byte over the limit is refused by the sender before it connects. The short wait
        // gives a wrongly sent message time to show up in the count.
        QVERIFY(!second.sendMessage(QString(SingleInstanceGuard::MaximumMessageSize + 1, QLatin1Char('x')), 500));
        QTest::qWait(100);
        QCOMPARE(received.count(), messages.size());
    }

    // A peer announcing a huge message is cut off; later messages still arrive.
    void oversizedFrameIsRefused()
    {
        SingleInstanceGuard first("guard-oversized");
        QSignalSpy received(&first, &SingleInstanceGuard::messageReceived);
        QLocalSocket peer;
        peer.connectToServer(SingleInstanceGuard::socketPath("guard-oversized"));
        QVERIFY(peer.waitForConnected(2000));
        // The header announces 1 GiB but 100 bytes follow, so the reader has to refuse on the
        // length alone instead of waiting for the rest.
        QByteArray header(4, '\0');
        qToBigEndian<quint32>(0x40000000u, header.data());
        peer.write(header + QByteArray(100, 'y'));
        QVERIFY(peer.waitForBytesWritten(2000));
        QTRY_COMPARE(peer.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(received.count(), 0);

        // The server itself must survive the aborted connection and still accept a new one.
        SingleInstanceGuard second("guard-oversized");
        QVERIFY(second.sendMessage("after", 2000));
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(), QString("after"));
    }

    void otherProcessHoldsTheLock()
    {
        QProcess holder;
        QVERIFY(startHolder(holder, "guard-process"));
        SingleInstanceGuard guard("guard-process");
        QVERIFY(guard.isRunning());
        QVERIFY(guard.sendMessage("hello", 2000));
        QCOMPARE(nextLine(holder), QByteArray("message: hello"));

        // Leaving cleanly frees the id at once.
        QVERIFY(guard.sendMessage("quit", 2000));
        // The lock file is removed while the holder shuts down, so its absence can be checked only
        // after the process has finished.
        QVERIFY(holder.waitForFinished(5000));
        QCOMPARE(holder.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(SingleInstanceGuard::lockFilePath("guard-process")));
        SingleInstanceGuard next("guard-process");
        QVERIFY(!next.isRunning());
    }

    // A killed holder leaves its lock and socket behind; the next start takes both over.
    void staleLockOfKilledInstance()
    {
        QProcess holder;
        QVERIFY(startHolder(holder, "guard-stale"));
        // Killing skips the guard's destructor, so neither file is cleaned up; the two checks
        // below make sure the stale state really exists before the takeover.
        holder.kill();
        QVERIFY(holder.waitForFinished(5000));
        QVERIFY(QFileInfo::exists(SingleInstanceGuard::lockFilePath("guard-stale")));
        QVERIFY(QFileInfo::exists(SingleInstanceGuard::socketPath("guard-stale")));

        SingleInstanceGuard successor("guard-stale");
        QVERIFY(!successor.isRunning());
        QSignalSpy received(&successor, &SingleInstanceGuard::messageReceived);
        QProcess later;
        // A further process must find the id taken, which shows that the successor holds a real
        // lock and not merely the fallback without one.
        later.start(QStringLiteral(SINGLE_INSTANCE_HOLDER), {"guard-stale"});
        QVERIFY(later.waitForFinished(5000));
        QCOMPARE(later.exitCode(), 1);
        QCOMPARE(later.readAllStandardOutput().trimmed(), QByteArray("running"));

        // Delivery shows that the successor also replaced the dead socket and is listening on it.
        SingleInstanceGuard sender("guard-stale");
        QVERIFY(sender.sendMessage("still here", 2000));
        QTRY_COMPARE(received.count(), 1);
    }

    void messageRaisesActivationWindow()
    {
        // The application was made without an explicit id, so its id is the program's file path,
        // as checked below.
        auto* app = qobject_cast<QtSingleApplication*>(qApp);
        QVERIFY(!app->isRunning());
        QCOMPARE(app->id(), QCoreApplication::applicationFilePath());
        QWidget window;
        window.setWindowTitle("activation");
        app->setActivationWindow(&window);
        QCOMPARE(app->activationWindow(), &window);
        window.showMinimized();
        QWidget other;
        other.show();
        other.activateWindow();
        // Another window has to be active first; otherwise the later change of active window would
        // prove nothing.
        QTRY_COMPARE(QApplication::activeWindow(), &other);

        QSignalSpy received(app, &QtSingleApplication::messageReceived);
        // A guard with the application's id plays the part of a second program start.
        SingleInstanceGuard secondStart(app->id());
        QVERIFY(secondStart.isRunning());
        QVERIFY(secondStart.sendMessage("activate", 2000));
        QTRY_COMPARE(received.count(), 1);
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QVERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());

        // Without activation on message, a message leaves the windows alone.
        app->setActivationWindow(&window, false);
        // Activation is put back on the other window so that an unwanted switch would be visible.
        other.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &other);
        QVERIFY(secondStart.sendMessage("activate", 2000));
        // The signal still arrives with activation off; just the step to the window is gone. The
        // wait after it leaves time for a wrong activation to happen.
        QTRY_COMPARE(received.count(), 2);
        QTest::qWait(50);
        QCOMPARE(QApplication::activeWindow(), &other);
    }
};

// The application class is named here because messageRaisesActivationWindow casts qApp to it.
PALIMOR_TEST_MAIN_IMPL(QtSingleApplication, TestSingleApplication)
#include "tst_SingleApplication.moc"
