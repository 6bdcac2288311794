#pragma once

#include <QObject>
#include <QStringList>
#include <QTcpServer>

namespace PalimorTest {

// A web proxy on the loopback that answers every request with an error and
// records what was asked, so that a test sees whether the program went to
// the network. It is the application's proxy while it exists.
class ProxyTrap : public QObject
{
    Q_OBJECT
public:
    ~ProxyTrap() override;

    bool start();
    quint16 port() const { return m_server.serverPort(); }
    int connectionCount() const { return m_connections; }
    // First line of every request, such as "CONNECT host:443 HTTP/1.1".
    QStringList requestLines() const { return m_requestLines; }

private:
    void accept();

    QTcpServer m_server;
    int m_connections = 0;
    QStringList m_requestLines;
};

}
