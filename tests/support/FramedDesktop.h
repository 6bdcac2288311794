/*
 * Starts a private X server and a window manager as child processes and runs a Qt test inside
 * them. The server comes first and reports its display number, the manager is then launched on
 * that display, and the application is created only once the manager holds the screen. A tool that
 * is absent or fails to start makes the test skip rather than fail. Both processes end with the
 * desktop object, which therefore has to outlive the application.
 */
#pragma once

#include "TestEnvironment.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

// A private X server of a given size with a window manager (openbox) that
// frames its windows with a title bar.
class FramedDesktop
{
public:
    explicit FramedDesktop(const QSize& size)
        : m_size(size)
    {
    }

    // Empty when it started, else why not.
    QString start()
    {
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString manager = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (server.isEmpty() || manager.isEmpty())
            return QStringLiteral("needs Xvfb and openbox");
        m_server.setProgram(server);
        // With -displayfd 1 the server picks a free display itself and writes its number to
        // standard output, so parallel runs do not collide; that is why only standard error is
        // discarded. A size of 800 by 600 becomes the screen "800x600x24".
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"),
                               QStringLiteral("%1x%2x24").arg(m_size.width()).arg(m_size.height()),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start();
        if (!m_server.waitForStarted(5000))
            return QStringLiteral("Xvfb did not start");
        QByteArray number;
        // The number may arrive in pieces, so reading goes on to the newline. It gives up when 10
        // seconds pass without output or the server exits.
        while (!number.endsWith('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        if (number.trimmed().isEmpty())
            return QStringLiteral("Xvfb gave no display");
        // An output of "99\n" becomes ":99".
        m_display = ':' + number.trimmed();

        // Only the manager's environment gets the new display here; the test process switches
        // later, in runOnFramedDesktop.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        m_manager.setProcessEnvironment(environment);
        m_manager.setProgram(manager);
        m_manager.setArguments({QStringLiteral("--sm-disable")});
        m_manager.setStandardOutputFile(QProcess::nullDevice());
        m_manager.setStandardErrorFile(QProcess::nullDevice());
        m_manager.start();
        if (!m_manager.waitForStarted(5000))
            return QStringLiteral("openbox did not start");
        return managerReady() ? QString() : QStringLiteral("openbox did not take the screen");
    }

    QByteArray display() const { return m_display; }

    ~FramedDesktop()
    {
        // The manager is a client of the server, so it is stopped first, while its display still
        // exists.
        for (QProcess* process : {&m_manager, &m_server}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(2000);
        }
    }

private:
    // The manager owns the screen's selection once it manages it.
    bool managerReady() const
    {
        // xcb_connect returns an object even on failure, so the error is queried separately and
        // the connection is released on both paths.
        xcb_connection_t* connection = xcb_connect(m_display.constData(), nullptr);
        bool owned = false;
        if (!xcb_connection_has_error(connection)) {
            const char name[] = "WM_S0";
            // The 0 creates the atom if nobody has yet, which lets the polling begin before the
            // manager has claimed the selection.
            xcb_intern_atom_reply_t* atom =
                xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof(name) - 1, name), nullptr);
            QElapsedTimer waited;
            waited.start();
            while (atom && !owned && waited.elapsed() < 10000) {
                xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
                    connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
                owned = owner && owner->owner != XCB_NONE;
                free(owner);
                if (!owned)
                    QThread::msleep(50);
            }
            free(atom);
        }
        xcb_disconnect(connection);
        return owned;
    }

    QSize m_size;
    QProcess m_server;
    QProcess m_manager;
    QByteArray m_display;
};

// A test's main: runs the test object's slots in an application on a framed
// desktop of the given size (skipped without Xvfb and openbox); prepare, when
// given, runs once the application exists.
template <typename Test>
int runOnFramedDesktop(int argc, char* argv[], const QSize& size, void (*prepare)() = nullptr)
{
    if (!PalimorTest::prepareEnvironment())
        return PalimorTest::SkipReturnCode;
    // Declared before the application, so destroyed after it: Qt closes its connection before the
    // server goes away.
    auto desktop = std::make_unique<FramedDesktop>(size);
    const QString refused = desktop->start();
    if (!refused.isEmpty()) {
        std::fprintf(stderr, "SKIP: %s\n", qPrintable(refused));
        return PalimorTest::SkipReturnCode;
    }
    // Qt reads both variables while constructing QApplication, so they have to be set before it.
    qputenv("DISPLAY", desktop->display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (prepare)
        prepare();
    Test test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
