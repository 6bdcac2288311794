#include "PrivateCups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>

namespace PalimorTest {

namespace PrivateCupsDetail {

QString findTool(const char* name)
{
    const QString inPath = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!inPath.isEmpty())
        return inPath;
    return QStandardPaths::findExecutable(QString::fromLatin1(name), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

bool portAnswers(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket.waitForConnected(200);
}

}

using namespace PrivateCupsDetail;

// A loopback listener that keeps what every connection sends.
struct PrivateCups::Listener {
    QString queue;
    QTcpServer server;
    QByteArray bytes;
};

PrivateCups::PrivateCups() = default;

PrivateCups::~PrivateCups()
{
    stop();
}

quint16 PrivateCups::freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

QString PrivateCups::server() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

bool PrivateCups::writeConfiguration()
{
    const QString root = m_folder->path();
    for (const char* sub : {"etc/ppd", "spool/tmp", "state", "cache", "log"}) {
        if (!QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub)))
            return false;
    }
    // The scheduler runs its helpers as an unprivileged user: the folders must be open to it.
    for (const char* sub : {"", "/etc", "/etc/ppd", "/spool", "/spool/tmp", "/state", "/cache", "/log"})
        QFile::setPermissions(root + QLatin1String(sub), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                              | QFileDevice::ReadOther | QFileDevice::ExeOther
                                                              | QFileDevice::WriteOther);
    const QByteArray daemon = "Listen 127.0.0.1:" + QByteArray::number(m_port) + "\n"
                              "LogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                              "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                              "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    const QByteArray r = QFile::encodeName(root);
    const QByteArray files = "ServerRoot " + r + "/etc\nRequestRoot " + r + "/spool\nTempDir " + r + "/spool/tmp\n"
                             "StateDir " + r + "/state\nCacheDir " + r + "/cache\nAccessLog " + r + "/log/access_log\n"
                             "ErrorLog " + r + "/log/error_log\nPageLog " + r + "/log/page_log\nFileDevice Yes\n";
    return writeText(root + QStringLiteral("/etc/cupsd.conf"), daemon)
           && writeText(root + QStringLiteral("/etc/cups-files.conf"), files);
}

bool PrivateCups::start()
{
    const QString cupsd = findTool("cupsd");
    if (cupsd.isEmpty() || findTool("lpadmin").isEmpty()) {
        m_skipReason = QStringLiteral("cupsd or lpadmin is not installed (cups-daemon, cups-client)");
        return false;
    }
    m_folder = std::make_unique<QTemporaryDir>();
    m_port = freePort();
    if (!m_folder->isValid() || m_port == 0 || !writeConfiguration()) {
        m_skipReason = QStringLiteral("no folder or port for a private cupsd");
        return false;
    }
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), m_folder->path() + QStringLiteral("/etc/cupsd.conf"),
                           QStringLiteral("-s"), m_folder->path() + QStringLiteral("/etc/cups-files.conf")});
    if (!m_daemon.waitForStarted(5000)) {
        m_skipReason = QStringLiteral("cupsd did not start");
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    while (!portAnswers(m_port)) {
        if (timer.elapsed() > 10000 || m_daemon.state() != QProcess::Running) {
            m_skipReason = QStringLiteral("cupsd did not listen on %1").arg(server());
            stop();
            return false;
        }
        QThread::msleep(50);
    }
    m_previousServer = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", server().toLatin1());
    return true;
}

void PrivateCups::stop()
{
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(2000);
        }
    }
    m_listeners.clear();
}

bool PrivateCups::isRunning() const
{
    return m_daemon.state() == QProcess::Running;
}

bool PrivateCups::runLpadmin(const QStringList& arguments)
{
    QProcess lpadmin;
    lpadmin.start(findTool("lpadmin"), QStringList{QStringLiteral("-h"), server()} + arguments);
    return lpadmin.waitForFinished(20000) && lpadmin.exitStatus() == QProcess::NormalExit && lpadmin.exitCode() == 0;
}

bool PrivateCups::addQueue(const QString& name, const QString& ppdPath, const QString& info)
{
    auto listener = std::make_shared<Listener>();
    listener->queue = name;
    if (!listener->server.listen(QHostAddress::LocalHost, 0))
        return false;
    Listener* raw = listener.get();
    QObject::connect(&raw->server, &QTcpServer::newConnection, &raw->server, [raw] {
        while (QTcpSocket* socket = raw->server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [raw, socket] { raw->bytes += socket->readAll(); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    QStringList arguments{QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                          QStringLiteral("socket://127.0.0.1:%1").arg(listener->server.serverPort()),
                          QStringLiteral("-P"), ppdPath};
    if (!info.isEmpty())
        arguments << QStringLiteral("-D") << info;
    if (!runLpadmin(arguments))
        return false;
    m_listeners.append(listener);
    return true;
}

bool PrivateCups::addStandardQueues()
{
    const QString folder = QStringLiteral(PALIMOR_TEST_SUPPORT_DIR "/cups/");
    return addQueue(QStringLiteral("Palimor_PS"), folder + QStringLiteral("palimor-ps.ppd"))
           && addQueue(QStringLiteral("Palimor_Raster"), folder + QStringLiteral("palimor-raster.ppd"));
}

QByteArray PrivateCups::received(const QString& name) const
{
    for (const auto& listener : m_listeners)
        if (listener->queue == name)
            return listener->bytes;
    return QByteArray();
}

quint16 PrivateCups::listenerPort(const QString& name) const
{
    for (const auto& listener : m_listeners)
        if (listener->queue == name)
            return listener->server.serverPort();
    return 0;
}

}
