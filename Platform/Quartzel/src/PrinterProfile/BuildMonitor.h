#pragma once

#include <atomic>
#include <mutex>

namespace Quartzel::PrinterProfile {

// What a running build reports to and asks of its caller. The build calls
// these from its own threads; implementations must be thread-safe.
class BuildMonitor {
public:
    virtual ~BuildMonitor() = default;
    virtual void setProgress(int percent) = 0;
    virtual bool cancelRequested() const = 0;
};

// A monitor made of two atomics: one thread builds, another polls the
// progress and may ask the build to stop.
class ProgressControl : public BuildMonitor {
public:
    explicit ProgressControl(int maximum = 100);

    void setProgress(int percent) override;
    bool cancelRequested() const override;

    int currentValue() const;
    int maximum() const;
    void requestStop();

private:
    const int m_maximum;
    std::atomic<int> m_value{0};
    std::atomic<bool> m_stop{false};
};

// A build's view of its monitor (which may be null): workers finish out of
// order, so only rising values are passed on, and the check and the report
// happen under one lock so reports stay in order.
class RisingProgress {
public:
    explicit RisingProgress(BuildMonitor* monitor) : m_monitor(monitor) {}

    void report(double percent);
    bool cancelled() const { return m_monitor && m_monitor->cancelRequested(); }

private:
    BuildMonitor* m_monitor;
    std::mutex m_mutex;
    int m_last = -1;
};

}
