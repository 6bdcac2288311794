/*
 * Keeps tasks in a map sorted by due time and then by id, and runs them from a single-shot Qt
 * timer or from a direct call to runDueTasks. The mutex guards both maps and the id counter and is
 * free while a task runs, so a task may itself schedule or cancel. The timer is touched only on
 * the scheduler's own thread.
 */
#include "Scheduler_p.h"

#include <QCoreApplication>

#include <algorithm>

namespace quvdev {

Scheduler::Scheduler()
{
    m_clock.start();
}

void Scheduler::attachToEventLoop()
{
    if (m_timer || !QCoreApplication::instance())
        return;
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] { runDueTasks(); });
    armTimer();
}

qint64 Scheduler::now() const
{
    // The thread test comes first, so other threads never read m_runningDue. A task due at 100
    // that runs at 250 and asks for a delay of 50 is due at 150, ahead of one already waiting for
    // 200.
    return isOwnThread() && m_runningDue >= 0 ? m_runningDue : m_clock.elapsed();
}

bool Scheduler::hasTasks() const
{
    QMutexLocker locker(&m_mutex);
    return !m_tasks.empty();
}

quint64 Scheduler::schedule(qint64 delayMs, Task task)
{
    const qint64 due = now() + std::max<qint64>(0, delayMs);
    quint64 id;
    {
        QMutexLocker locker(&m_mutex);
        id = m_nextSequence++;
        m_tasks.emplace(Key(due, id), std::move(task));
        m_keys.emplace(id, Key(due, id));
    }
    // A QTimer may only be started from its own thread, so other threads queue the re-arming.
    if (isOwnThread())
        armTimer();
    else
        QMetaObject::invokeMethod(this, [this] { armTimer(); }, Qt::QueuedConnection);
    return id;
}

void Scheduler::cancel(quint64 id)
{
    QMutexLocker locker(&m_mutex);
    auto it = m_keys.find(id);
    if (it == m_keys.end())
        return;
    m_tasks.erase(it->second);
    m_keys.erase(it);
}

int Scheduler::runDueTasks()
{
    // A task that pumps the event loop can get here again; the nested call runs nothing.
    if (m_running)
        return 0;
    m_running = true;
    int count = 0;
    const qint64 wallNow = m_clock.elapsed();
    // Tasks scheduled while this pass runs are run in it too, up to a bound: a
    // task that schedules itself again with no delay must not keep the event
    // loop out.
    const int chainLimit = 10000;
    int chained = 0;
    quint64 passEnd;
    {
        QMutexLocker locker(&m_mutex);
        passEnd = m_nextSequence;
    }
    for (;;) {
        Task task;
        Key key;
        {
            QMutexLocker locker(&m_mutex);
            if (m_tasks.empty() || m_tasks.begin()->first.first > wallNow)
                break;
            if (m_tasks.begin()->first.second >= passEnd && ++chained > chainLimit)
                break;
            auto first = m_tasks.begin();
            key = first->first;
            task = std::move(first->second);
            m_tasks.erase(first);
            m_keys.erase(key.second);
        }
        m_runningDue = key.first;
        task();
        m_runningDue = -1;
        ++count;
    }
    m_running = false;
    armTimer();
    return count;
}

void Scheduler::armTimer()
{
    if (!m_timer || m_running)
        return;
    qint64 firstDue;
    {
        QMutexLocker locker(&m_mutex);
        if (m_tasks.empty()) {
            m_timer->stop();
            return;
        }
        firstDue = m_tasks.begin()->first.first;
    }
    const qint64 wait = std::max<qint64>(0, firstDue - m_clock.elapsed());
    // A longer wait is cut to one day; the timer then finds nothing due and is armed again.
    m_timer->start(int(std::min<qint64>(wait, 24 * 3600 * 1000)));
}

}
