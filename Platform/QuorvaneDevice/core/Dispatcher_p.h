#pragma once

#include <QObject>

#include <atomic>

namespace quvdev {

class DeviceCenter;

// Lives on the GUI thread and delivers queued events from the Qt event loop;
// wake() may be called from any thread.
class Dispatcher : public QObject
{
public:
    explicit Dispatcher(DeviceCenter* center);
    void wake();

protected:
    bool event(QEvent* event) override;

private:
    DeviceCenter* m_center;
    std::atomic<bool> m_wakePending{false};
};

}
