/*
 * Opens an X connection, notes which RandR features its server has, and lets callers turn protocol
 * errors into a flag. The trap's state is global because Xlib has a single error handler per
 * process, so a mutex is held from the trap's constructor to its destructor.
 */
#include "XConnection.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <mutex>

namespace QuartzelDisplay {

namespace {

std::mutex trapMutex;
::Display* trappedDisplay = nullptr;
int (*previousHandler)(::Display*, XErrorEvent*) = nullptr;
bool errorSeen = false;

int recordError(::Display* display, XErrorEvent* event)
{
    // Errors of other connections still reach the handler that was installed before the trap.
    if (display == trappedDisplay) {
        errorSeen = true;
        return 0;
    }
    return previousHandler ? previousHandler(display, event) : 0;
}

}

XConnection::XConnection()
{
    m_display = XOpenDisplay(nullptr);
    if (!m_display)
        return;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (XRRQueryExtension(m_display, &eventBase, &errorBase) && XRRQueryVersion(m_display, &major, &minor)) {
        m_hasRandr12 = major > 1 || (major == 1 && minor >= 2);
        m_hasRandr15 = major > 1 || (major == 1 && minor >= 5);
    }
}

XConnection::~XConnection()
{
    if (m_display)
        XCloseDisplay(m_display);
}

XErrorTrap::XErrorTrap(::Display* display)
    : m_display(display)
{
    trapMutex.lock();
    trappedDisplay = display;
    errorSeen = false;
    previousHandler = XSetErrorHandler(recordError);
}

XErrorTrap::~XErrorTrap()
{
    // Errors arrive late; syncing first delivers them while recordError is still installed.
    XSync(m_display, False);
    XSetErrorHandler(previousHandler);
    trappedDisplay = nullptr;
    previousHandler = nullptr;
    trapMutex.unlock();
}

bool XErrorTrap::syncAndCheck()
{
    XSync(m_display, False);
    const bool failed = errorSeen;
    errorSeen = false;
    return failed;
}

}
