/*
 * Carries build progress from worker threads to a polling thread and a stop request the other way.
 * The atomics are relaxed because neither value guards other data.
 */
#include "BuildMonitor.h"

#include <algorithm>

namespace Quartzel::PrinterProfile {

ProgressControl::ProgressControl(int maximum)
    : m_maximum(maximum > 0 ? maximum : 100)
{
}

void ProgressControl::setProgress(int percent)
{
    const int clamped = std::clamp(percent, 0, 100);
    m_value.store(clamped * m_maximum / 100, std::memory_order_relaxed);
}

bool ProgressControl::cancelRequested() const
{
    return m_stop.load(std::memory_order_relaxed);
}

int ProgressControl::currentValue() const
{
    return m_value.load(std::memory_order_relaxed);
}

int ProgressControl::maximum() const
{
    return m_maximum;
}

void ProgressControl::requestStop()
{
    m_stop.store(true, std::memory_order_relaxed);
}

void RisingProgress::report(double percent)
{
    // Truncation makes 41.2 and 41.9 both 41, so the second is dropped; m_last starts at -1, which
    // lets 0 through.
    const int value = int(percent);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (value <= m_last)
        return;
    m_last = value;
    if (m_monitor)
        m_monitor->setProgress(value);
}

}
