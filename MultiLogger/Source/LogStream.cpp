#include "LogStream.h"

#include "ILogMessageObserver.h"
#include "Logger.h"
#include "ObserverThread.h"

#include <QFileInfo>

LogStream::LogStream(const QString& name)
    : m_name(name)
{
}

bool LogStream::attach(ILogMessageObserver* observer)
{
    if (!observer) {
        error(LOG_LOCATION, QStringLiteral("Tried to attach NULL message observer."));
        return false;
    }
    m_observers.append(observer);
    return true;
}

bool LogStream::detach(ILogMessageObserver* observer)
{
    m_observers.removeAll(observer);
    return true;
}

namespace {

template <typename Signal, typename Slot>
bool link(bool connecting, ObserverThread* thread, Signal signal, LogStream* stream, Slot slot)
{
    if (connecting)
        return bool(QObject::connect(thread, signal, stream, slot));
    return QObject::disconnect(thread, signal, stream, slot);
}

}

// Connects or disconnects the thread's four signals, stopping at the first failure.
bool LogStream::linkThread(ObserverThread* thread, bool connecting)
{
    return link(connecting, thread, QOverload<QString>::of(&ObserverThread::sgMessage), this,
                QOverload<const QString&>::of(&LogStream::message))
        && link(connecting, thread, QOverload<int>::of(&ObserverThread::sgMessage), this, &LogStream::statusMessage)
        && link(connecting, thread, &ObserverThread::sgError, this, &LogStream::error)
        && link(connecting, thread, QOverload<int, QString>::of(&ObserverThread::sgMessage), this,
                QOverload<int, const QString&>::of(&LogStream::message));
}

bool LogStream::attach(ObserverThread* thread)
{
    if (!linkThread(thread, true)) {
        error(LOG_LOCATION, QStringLiteral("Failed to attach observer thread."));
        return false;
    }
    m_thread = thread;
    return true;
}

bool LogStream::detach(ObserverThread* thread)
{
    if (!linkThread(thread, false)) {
        error(LOG_LOCATION, QStringLiteral("Failed to detach observer thread."));
        return false;
    }
    m_thread = nullptr;
    return true;
}

void LogStream::error(const QString& location, const QString& msg)
{
    QMutexLocker lock(&m_mutex);
    const QString located = QStringLiteral("%1 : %2").arg(QFileInfo(location).fileName(), msg);
    logOutput(QStringLiteral("ERROR %1").arg(located));
}

void LogStream::debug(const QString&, const QString&)
{
}

void LogStream::message(const QString& msgStr)
{
    QMutexLocker lock(&m_mutex);
    logOutput(msgStr);
}

void LogStream::message(int, const QString& msgStr)
{
    message(msgStr);
}

void LogStream::displayMessage(int code)
{
    QMutexLocker lock(&m_mutex);
    displayOutput(code);
}

void LogStream::statusMessage(int code)
{
    displayMessage(code);
}

void LogStream::debugOutput(const QString&)
{
}

bool LogStream::isObserverThread() const
{
    return m_thread && QThread::currentThread() == m_thread;
}

void LogStream::logOutput(const QString& text)
{
    if (isObserverThread()) {
        emit m_thread->sgMessage(text);
        return;
    }
    const std::string utf8 = text.toStdString();
    for (ILogMessageObserver* observer : qAsConst(m_observers))
        observer->update(utf8);
}

void LogStream::displayOutput(int code)
{
    if (isObserverThread()) {
        emit m_thread->sgMessage(code);
        return;
    }
    for (ILogMessageObserver* observer : qAsConst(m_observers))
        observer->statusUpdate(code);
}
