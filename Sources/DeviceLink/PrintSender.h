#pragma once

#include <QObject>
#include <QString>

class QTcpSocket;

// Sends one text job to a printer's raw port and reports when the printer
// has closed the connection. One job at a time; any number one after another.
class PrintSender : public QObject
{
    Q_OBJECT
public:
    PrintSender();

    // Stores the job; connects unless a job is still under way (a job still
    // connecting then sends the new text). The port is the raw-print setting.
    void send(const QString& hostName, const QString& job, bool flag);

signals:
    void sgDone(int wait);

private slots:
    void on__socket_connected();
    void sendDone();

private:
    QTcpSocket* m_socket;
    QString m_job;
    bool m_flag = false;
};
