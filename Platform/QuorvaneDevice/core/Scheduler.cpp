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
    return m_runningDue >= 0 ? m_runningDue : m_clock.elapsed();
}

quint64 Scheduler::schedule(qint64 delayMs, Task task)
{
    const quint64 id = m_nextSequence++;
    const Key key(now() + std::max<qint64>(0, delayMs), id);
    m_tasks.emplace(key, std::move(task));
    m_keys.emplace(id, key);
    armTimer();
    return id;
}

void Scheduler::cancel(quint64 id)
{
    auto it = m_keys.find(id);
    if (it == m_keys.end())
        return;
    m_tasks.erase(it->second);
    m_keys.erase(it);
}

int Scheduler::runDueTasks()
{
    if (m_running)
        return 0;
    m_running = true;
    int count = 0;
    const qint64 wallNow = m_clock.elapsed();
    while (!m_tasks.empty() && m_tasks.begin()->first.first <= wallNow) {
        auto first = m_tasks.begin();
        const Key key = first->first;
        Task task = std::move(first->second);
        m_tasks.erase(first);
        m_keys.erase(key.second);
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
    if (m_tasks.empty()) {
        m_timer->stop();
        return;
    }
    const qint64 wait = std::max<qint64>(0, m_tasks.begin()->first.first - m_clock.elapsed());
    m_timer->start(int(std::min<qint64>(wait, 24 * 3600 * 1000)));
}

}
