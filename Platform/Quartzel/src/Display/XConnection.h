#pragma once

typedef struct _XDisplay Display;

namespace QuartzelDisplay {

// A private Xlib connection to the server named by DISPLAY, closed on
// destruction. Usable only when the server offers RandR 1.2 or later.
class XConnection
{
public:
    XConnection();
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    // Open, and RandR 1.2 is there.
    bool isUsable() const { return m_display != nullptr && m_hasRandr12; }
    bool hasRandr15() const { return m_hasRandr15; }
    ::Display* display() const { return m_display; }

private:
    ::Display* m_display = nullptr;
    bool m_hasRandr12 = false;
    bool m_hasRandr15 = false;
};

// While alive, X protocol errors of one connection are recorded instead of
// ending the process (Xlib's default). One trap at a time in the process.
class XErrorTrap
{
public:
    explicit XErrorTrap(::Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits for the server to handle every request so far and tells whether
    // any of them failed since the last call.
    bool syncAndCheck();

private:
    ::Display* m_display;
};

}
