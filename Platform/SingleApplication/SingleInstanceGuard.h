#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One running instance per user and id: the first guard of an id takes a lock
// file and listens on a local socket beside it; later guards of that id (in
// any process) see it running and may send it messages. A lock left behind by
// a process that died is taken over.
class SingleInstanceGuard : public QObject
{
    Q_OBJECT
public:
    // The lock is taken here. It records the program's current application
    // name, which must then match the running program, so make the guard
    // before the application name changes.
    explicit SingleInstanceGuard(const QString& id, QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    QString id() const { return m_id; }
    // True when another guard of the same id holds the lock.
    bool isRunning() const { return !m_ownsLock; }
    // Writes the message whole to the running instance; false when there is
    // none, when this guard is itself the running one, or on time-out.
    bool sendMessage(const QString& message, int timeoutMs = 5000);

    // Files of an id in the user's runtime folder.
    static QString lockFilePath(const QString& id);
    static QString socketPath(const QString& id);

    // Longest message accepted, in bytes of UTF-8.
    static constexpr int MaximumMessageSize = 64 * 1024;

signals:
    void messageReceived(const QString& message);

private:
    bool takeLock();
    void listen();
    void acceptConnections();
    void readMessage(QLocalSocket* socket);

    QString m_id;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    bool m_ownsLock = false;
};
