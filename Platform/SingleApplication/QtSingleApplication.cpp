/*
 * Wraps a lock-and-socket guard in the application object: both constructors go through
 * startGuard, and id, isRunning and sendMessage forward to the guard made there. A message that
 * reaches the guard is emitted again as this class's own signal, which setActivationWindow can
 * connect to activateWindow.
 */
#include "QtSingleApplication.h"

#include "SingleInstanceGuard.h"

#include <QWidget>

QtSingleApplication::QtSingleApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    startGuard(applicationFilePath());
}

QtSingleApplication::QtSingleApplication(const QString& id, int& argc, char** argv)
    : QApplication(argc, argv)
{
    startGuard(id);
}

QtSingleApplication::~QtSingleApplication() = default;

void QtSingleApplication::startGuard(const QString& id)
{
    m_guard = new SingleInstanceGuard(id, this);
    connect(m_guard, &SingleInstanceGuard::messageReceived, this, &QtSingleApplication::messageReceived);
}

QString QtSingleApplication::id() const
{
    return m_guard->id();
}

bool QtSingleApplication::isRunning() const
{
    return m_guard->isRunning();
}

bool QtSingleApplication::sendMessage(const QString& message, int timeoutMs)
{
    return m_guard->sendMessage(message, timeoutMs);
}

void QtSingleApplication::setActivationWindow(QWidget* window, bool activateOnMessage)
{
    m_activationWindow = window;
    // Dropping the earlier connection first keeps repeated calls from stacking up and lets a later
    // call with false switch activation off.
    disconnect(this, &QtSingleApplication::messageReceived, this, &QtSingleApplication::activateWindow);
    if (activateOnMessage)
        connect(this, &QtSingleApplication::messageReceived, this, &QtSingleApplication::activateWindow);
}

QWidget* QtSingleApplication::activationWindow() const
{
    return m_activationWindow;
}

void QtSingleApplication::activateWindow()
{
    // The QPointer becomes null when the window is destroyed, so a late message is then ignored.
    if (!m_activationWindow)
        return;
    // Clears just the minimised flag, so a maximised window comes back maximised.
    m_activationWindow->setWindowState(m_activationWindow->windowState() & ~Qt::WindowMinimized);
    m_activationWindow->show();
    m_activationWindow->raise();
    m_activationWindow->activateWindow();
}
