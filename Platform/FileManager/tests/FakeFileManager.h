#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QMutex>
#include <QObject>
#include <QSemaphore>
#include <QStringList>
#include <QUrl>

// A file manager on a test's private session bus: records the folders it is
// asked to show and answers at once, or never when told to withhold. It may
// live on a thread of its own, as a separate program would.
class FakeFileManager : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // Offers the service on its own connection to the bus at the address.
    bool offer(const QString& busAddress)
    {
        QDBusConnection bus = QDBusConnection::connectToBus(busAddress, QStringLiteral("fake-file-manager"));
        return bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), this, QDBusConnection::ExportAllSlots)
            && bus.registerService(QStringLiteral("org.freedesktop.FileManager1"));
    }
    void withdraw()
    {
        QDBusConnection bus(QStringLiteral("fake-file-manager"));
        if (!bus.isConnected())
            return;
        bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    }

    QStringList shownFolders() const
    {
        QMutexLocker lock(&m_mutex);
        return m_shownFolders;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_shownFolders.clear();
        m_withhold = false;
        m_callerReturned = nullptr;
        m_callerHadReturned = false;
    }
    // Calls get no answer; with a semaphore, each call first waits until the
    // caller releases it (longer than the bus's default reply timeout), so a
    // caller that waits for the answer is caught.
    void withholdReplies(QSemaphore* callerReturned)
    {
        QMutexLocker lock(&m_mutex);
        m_withhold = true;
        m_callerReturned = callerReturned;
    }
    bool callerHadReturned() const
    {
        QMutexLocker lock(&m_mutex);
        return m_callerHadReturned;
    }

public slots:
    void ShowFolders(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId)
        QMutexLocker lock(&m_mutex);
        if (!m_withhold) {
            m_shownFolders << uris;
            return;
        }
        setDelayedReply(true);
        QSemaphore* callerReturned = m_callerReturned;
        lock.unlock();
        const bool returned = !callerReturned || callerReturned->tryAcquire(1, 30000);
        lock.relock();
        m_callerHadReturned = returned;
        m_shownFolders << uris;
    }
    void ShowItems(const QStringList& uris, const QString& startupId) { Q_UNUSED(uris) Q_UNUSED(startupId) }

private:
    mutable QMutex m_mutex;
    QStringList m_shownFolders;
    bool m_withhold = false;
    QSemaphore* m_callerReturned = nullptr;
    bool m_callerHadReturned = false;
};

// Stands in for the desktop's URL handler (xdg-open) for file URLs.
class UrlHandlerLog : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
    UrlHandlerLog() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl"); }
    ~UrlHandlerLog() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
public slots:
    void openUrl(const QUrl& url) { opened << url; }
};
