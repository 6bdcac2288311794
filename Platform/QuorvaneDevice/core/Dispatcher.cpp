/*
 * Turns wake calls into a posted Qt event, whose handler calls the center; wakes that come while
 * one is pending are merged into it.
 */
#include "Dispatcher_p.h"

#include "DeviceCenter_p.h"

#include <QCoreApplication>
#include <QEvent>

namespace quvdev {

static QEvent::Type wakeEventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

Dispatcher::Dispatcher(DeviceCenter* center) : m_center(center)
{
}

void Dispatcher::wake()
{
    if (!m_wakePending.exchange(true))
        QCoreApplication::postEvent(this, new QEvent(wakeEventType()));
}

bool Dispatcher::event(QEvent* event)
{
    if (event->type() != wakeEventType())
        return QObject::event(event);
    // Cleared before the call, so that a wake during it posts another event instead of being lost.
    m_wakePending.store(false);
    m_center->onDispatcherWake();
    return true;
}

}
