#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <functional>
#include <map>

namespace quvdev {

// Timed tasks of the GUI thread on a logical clock. While a task runs, "now" is
// the time it was due, so a chain of delays keeps its order even when the GUI
// thread was blocked and the tasks run late. Tasks run from a Qt timer and from
// the run-loop pump (QuvDeviceCenterRunLoopOnce). Tasks may be scheduled from any
// thread; they always run on the thread that made the scheduler.
class Scheduler : public QObject
{
public:
    using Task = std::function<void()>;

    Scheduler();

    // Runs task after delayMs (0: at the next turn). Returns an id for cancel.
    quint64 schedule(qint64 delayMs, Task task);
    void cancel(quint64 id);
    // Runs every task due now, in due order; returns how many ran.
    int runDueTasks();
    // Milliseconds on the logical clock.
    qint64 now() const;
    // Milliseconds since start, for any thread.
    qint64 wallNow() const { return m_clock.elapsed(); }
    bool hasTasks() const;
    // Creates the Qt timer once a Qt application exists.
    void attachToEventLoop();

private:
    using Key = std::pair<qint64, quint64>;
    void armTimer();
    bool isOwnThread() const { return QThread::currentThread() == thread(); }

    mutable QMutex m_mutex;
    QElapsedTimer m_clock;
    std::map<Key, Task> m_tasks;
    std::map<quint64, Key> m_keys;
    quint64 m_nextSequence = 1;
    qint64 m_runningDue = -1;
    bool m_running = false;
    QTimer* m_timer = nullptr;
};

}
