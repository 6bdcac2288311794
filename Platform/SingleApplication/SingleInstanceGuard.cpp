/*
 * Decides by a lock file whether this guard is the first with its id, and carries messages to the
 * first one over a local socket. The constructor tries the lock and, on success, starts listening;
 * a guard without the lock can send instead. Incoming connections pass from acceptConnections to
 * readMessage, which turns complete frames into signals while the event loop runs. Lock and socket
 * names both come from fileStem, so two programs meet when they compute the same stem and folder.
 */
#include "SingleInstanceGuard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>
#include <QtDebug>

#include <unistd.h>

namespace {

constexpr int FrameHeaderSize = 4;

// A file-name stem of the id: safe characters only, short enough for a socket path.
QString fileStem(const QString& id)
{
    QString stem;
    for (const QChar c : id)
        stem += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('.') || c == QLatin1Char('-') ? c : QLatin1Char('_');
    // A 60-character id becomes its first 20 characters, a dash and 16 hex digits of the hash of
    // the whole id, 37 in all, so long paths that begin alike still get different names.
    if (stem.size() > 40) {
        const QByteArray digest = QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha1).toHex();
        stem = stem.left(20) + QLatin1Char('-') + QString::fromLatin1(digest.left(16));
    }
    // The user id keeps users apart when runtimeFolder falls back to the shared temporary folder.
    return stem + QLatin1Char('-') + QString::number(::getuid());
}

QString runtimeFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

int remainingTime(const QElapsedTimer& clock, int timeoutMs)
{
    // Clamped at zero because Qt's wait functions take -1 as no time limit.
    return qMax(0, timeoutMs - int(clock.elapsed()));
}

// A connected socket to the running instance, retrying while it starts to listen.
bool connectToRunningInstance(QLocalSocket& socket, const QString& path, const QElapsedTimer& clock, int timeoutMs)
{
    // The holder takes its lock before it listens, so a first attempt may come too early. Even a
    // time-out of zero gets one attempt.
    forever {
        socket.connectToServer(path);
        if (socket.waitForConnected(remainingTime(clock, timeoutMs)))
            return true;
        socket.abort();
        if (remainingTime(clock, timeoutMs) == 0)
            return false;
        QThread::msleep(50);
    }
}

}

SingleInstanceGuard::SingleInstanceGuard(const QString& id, QObject* parent)
    : QObject(parent)
    , m_id(id)
{
    // The lock must come first: listen may remove an existing socket file, which would cut off a
    // running instance.
    m_ownsLock = takeLock();
    if (m_ownsLock)
        listen();
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    // Null in a guard that did not get the lock. Closing here comes before m_lock is destroyed, so
    // listening has ended by the time another guard can take the lock.
    if (m_server)
        m_server->close();
}

QString SingleInstanceGuard::lockFilePath(const QString& id)
{
    return runtimeFolder() + QLatin1Char('/') + fileStem(id) + QStringLiteral(".lock");
}

QString SingleInstanceGuard::socketPath(const QString& id)
{
    return runtimeFolder() + QLatin1Char('/') + fileStem(id) + QStringLiteral(".socket");
}

bool SingleInstanceGuard::takeLock()
{
    m_lock = std::make_unique<QLockFile>(lockFilePath(m_id));
    // The lock lasts as long as the program; only a dead holder makes it stale.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    if (m_lock->error() == QLockFile::LockFailedError)
        return false;
    // A lock that cannot be written must not stop the program from starting.
    qWarning().noquote() << "Single instance lock not available:" << lockFilePath(m_id);
    // Without a lock object the guard still counts as the owner, so isRunning is false and it goes
    // on to listen.
    m_lock.reset();
    return true;
}

void SingleInstanceGuard::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = socketPath(m_id);
    if (!m_server->listen(path)) {
        // A socket left by an instance that died; holding the lock makes it ours.
        QLocalServer::removeServer(path);
        if (!m_server->listen(path))
            qWarning().noquote() << "Single instance socket not available:" << path << m_server->errorString();
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceGuard::acceptConnections);
}

void SingleInstanceGuard::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        // The sender disconnects right after writing, so its last bytes may still be unread at
        // this point.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            readMessage(socket);
            socket->deleteLater();
        });
        // Data may have arrived before readyRead was connected, and no further signal need follow
        // for it.
        readMessage(socket);
    }
}

// Messages are framed as a 4-byte big-endian length and that many bytes of UTF-8.
void SingleInstanceGuard::readMessage(QLocalSocket* socket)
{
    while (socket->bytesAvailable() >= FrameHeaderSize) {
        // Peeking leaves the header in place, so an incomplete frame is examined afresh when more
        // bytes arrive. For "hello" the length is 5 and reading waits for 9 bytes; an empty
        // message is a header alone.
        const QByteArray header = socket->peek(FrameHeaderSize);
        const quint32 length = qFromBigEndian<quint32>(header.constData());
        if (length > quint32(MaximumMessageSize)) {
            socket->abort();
            return;
        }
        if (socket->bytesAvailable() < FrameHeaderSize + qint64(length))
            return;
        socket->skip(FrameHeaderSize);
        emit messageReceived(QString::fromUtf8(socket->read(length)));
    }
}

bool SingleInstanceGuard::sendMessage(const QString& message, int timeoutMs)
{
    const QByteArray body = message.toUtf8();
    // The limit counts UTF-8 bytes, not characters, to match what the receiver checks.
    if (!isRunning() || body.size() > MaximumMessageSize)
        return false;
    // One clock covers connecting and writing, so the time-out bounds them together.
    QElapsedTimer clock;
    clock.start();
    QLocalSocket socket;
    if (!connectToRunningInstance(socket, socketPath(m_id), clock, timeoutMs))
        return false;

    QByteArray frame(FrameHeaderSize, '\0');
    qToBigEndian<quint32>(quint32(body.size()), frame.data());
    socket.write(frame + body);
    // One wait may write just part of the frame. Success means the bytes went into the socket; no
    // answer from the receiver is awaited.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remainingTime(clock, timeoutMs)))
            return false;
    }
    socket.disconnectFromServer();
    return true;
}
