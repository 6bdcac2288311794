/*
 * Listens on a loopback port, sends the application's Qt network traffic there, and answers the
 * first request line of a connection with a 502.
 */
#include "ProxyTrap.h"

#include <QNetworkProxy>
#include <QTcpSocket>

namespace PalimorTest {

ProxyTrap::~ProxyTrap()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

bool ProxyTrap::start()
{
    connect(&m_server, &QTcpServer::newConnection, this, &ProxyTrap::accept);
    if (!m_server.listen(QHostAddress::LocalHost))
        return false;
    // The port is known only once listen() has succeeded, so the proxy is set last.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port()));
    return true;
}

void ProxyTrap::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        ++m_connections;
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // readyRead can fire again for later headers; the property keeps it to one record and
            // one reply per connection.
            if (socket->property("answered").toBool() || !socket->canReadLine())
                return;
            socket->setProperty("answered", true);
            m_requestLines << QString::fromLatin1(socket->readLine().trimmed());
            socket->write("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
        });
    }
}

}
