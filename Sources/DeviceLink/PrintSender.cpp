/*
 * Runs a job as a chain of socket signals: send connects, on__socket_connected writes the stored
 * text and starts closing, and the closed connection leads to sgDone.
 */
#include "PrintSender.h"

#include "PalimorSettings.h"

#include <QTcpSocket>

namespace PrintSenderDetail {

constexpr int DoneWait = 4000;

}

PrintSender::PrintSender()
    : m_socket(new QTcpSocket(this))
{
    m_socket->setObjectName(QStringLiteral("_socket"));
}

void PrintSender::send(const QString& hostName, const QString& job, bool flag)
{
    m_job = job;
    m_flag = flag;
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        return;
    // Removing the old connection first keeps just one; otherwise a second send would write its
    // job twice.
    disconnect(m_socket, &QTcpSocket::connected, this, &PrintSender::on__socket_connected);
    connect(m_socket, &QTcpSocket::connected, this, &PrintSender::on__socket_connected);
    const int port = PalimorSettings::instance()->rawPrintPort();
    m_socket->connectToHost(hostName, quint16(port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void PrintSender::on__socket_connected()
{
    m_socket->write(m_job.toLatin1());
    disconnect(m_socket, &QTcpSocket::disconnected, this, &PrintSender::sendDone);
    connect(m_socket, &QTcpSocket::disconnected, this, &PrintSender::sendDone);
    // Qt closes the socket only after the pending bytes are written.
    m_socket->disconnectFromHost();
}

void PrintSender::sendDone()
{
    emit sgDone(PrintSenderDetail::DoneWait);
}
