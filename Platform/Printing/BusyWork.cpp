/*
 * Shows the wait cursor and filters the whole application's events from construction to
 * destruction. Both ends process pending events, so slots and repaints of other objects can run
 * inside them.
 */
#include "BusyWork.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QWidget>

namespace BusyWorkDetail {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

}

BusyWork::BusyWork()
    : m_modalAtStart(QApplication::activeModalWidget())
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    qApp->installEventFilter(this);
    // Repaints and the closing of the dialog reach the screen; input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

BusyWork::~BusyWork()
{
    // The input that came during the work is delivered to the filter now.
    QCoreApplication::processEvents();
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
}

bool BusyWork::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* modal = QApplication::activeModalWidget();
    // Input is swallowed while no modal dialog is active or the one from the start still is. If
    // dialog A was active at the start and B opens during the work, clicks pass while B is the
    // active one.
    if (BusyWorkDetail::isUserInput(event->type()) && (!modal || modal == m_modalAtStart)) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
