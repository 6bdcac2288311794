#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

namespace PalimorTest {

// A CUPS scheduler of the test's own: its ServerRoot, spool, state, cache and
// log folders in a temporary folder, listening on 127.0.0.1 at a free port,
// FileDevice on. Queues point at socket://127.0.0.1:<port> listeners of the
// test, which keep the bytes each job sends. Never a real printer. Clients in
// the process reach it through CUPS_SERVER (set by start()). It stops with the
// object.
class PrivateCups
{
public:
    PrivateCups();
    ~PrivateCups();

    // False, with the reason in skipReason(), when cupsd or lpadmin is
    // missing or the scheduler does not come up.
    bool start();
    void stop();
    bool isRunning() const;
    QString skipReason() const { return m_skipReason; }
    QString server() const;

    // A queue from a PPD file, on a loopback listener of its own; false when
    // lpadmin refuses it.
    bool addQueue(const QString& name, const QString& ppdPath, const QString& info = QString());
    // The bytes received so far by the listener of a queue.
    QByteArray received(const QString& name) const;
    quint16 listenerPort(const QString& name) const;

    // The two queues the chart tests use: "Palimor_PS" (PostScript, CMYK) and
    // "Palimor_Raster" (a raster driver, RGB), from the PPD files in
    // tests/support/cups.
    bool addStandardQueues();

    static quint16 freePort();

private:
    struct Listener;
    bool runLpadmin(const QStringList& arguments);
    bool writeConfiguration();

    std::unique_ptr<QTemporaryDir> m_folder;
    QProcess m_daemon;
    quint16 m_port = 0;
    QString m_skipReason;
    QList<std::shared_ptr<Listener>> m_listeners;
    QByteArray m_previousServer;
};

}
