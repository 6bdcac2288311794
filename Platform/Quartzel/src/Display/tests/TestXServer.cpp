/*
 * Gives tests direct access to the X server over a connection of its own, to plant properties and
 * read back results. Apart from hasActiveOutput(), the methods use the display unchecked, so a
 * test should ask that one first. Output methods act on the first output that is connected and
 * driven, looked up afresh on each call.
 */
#include "TestXServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

TestXServer::TestXServer()
    : m_display(XOpenDisplay(nullptr))
{
}

TestXServer::~TestXServer()
{
    if (m_display)
        XCloseDisplay(m_display);
}

unsigned long TestXServer::firstActiveOutput(unsigned long* crtc) const
{
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(m_display, DefaultRootWindow(m_display));
    RROutput found = None;
    // The loop stops at the first match; a failed resource query skips it and answers None.
    for (int i = 0; resources && i < resources->noutput && found == None; ++i) {
        XRROutputInfo* info = XRRGetOutputInfo(m_display, resources, resources->outputs[i]);
        if (info->connection == RR_Connected && info->crtc != None) {
            found = resources->outputs[i];
            // Left untouched when nothing is found, so callers initialise it themselves.
            if (crtc)
                *crtc = info->crtc;
        }
        XRRFreeOutputInfo(info);
    }
    if (resources)
        XRRFreeScreenResources(resources);
    return found;
}

bool TestXServer::hasActiveOutput() const
{
    return m_display && firstActiveOutput() != None;
}

void TestXServer::setEdid(const QByteArray& edid) const
{
    const Atom atom = XInternAtom(m_display, RR_PROPERTY_RANDR_EDID, False);
    // Empty data removes the property, which lets a test imitate a monitor without an EDID.
    if (edid.isEmpty())
        XRRDeleteOutputProperty(m_display, firstActiveOutput(), atom);
    else
        XRRChangeOutputProperty(m_display, firstActiveOutput(), atom, XA_INTEGER, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(edid.constData()), edid.size());
    // Waits until the server has handled the change, so that code on another connection sees it.
    XSync(m_display, False);
}

QByteArray TestXServer::rootProperty(const char* name, QByteArray* typeName) const
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const Atom atom = XInternAtom(m_display, name, False);
    // The length is in 32-bit units, so up to 4 MiB are read.
    XGetWindowProperty(m_display, DefaultRootWindow(m_display), atom, 0, 1 << 20, False, AnyPropertyType, &actualType,
                       &format, &count, &remaining, &data);
    // Values that are not in 8-bit format come back empty, though their type is still reported.
    const QByteArray bytes = data && format == 8 ? QByteArray(reinterpret_cast<char*>(data), int(count)) : QByteArray();
    if (data)
        XFree(data);
    if (typeName) {
        // A missing property has type None, which leaves the type name empty.
        char* text = actualType != None ? XGetAtomName(m_display, actualType) : nullptr;
        *typeName = QByteArray(text);
        if (text)
            XFree(text);
    }
    return bytes;
}

void TestXServer::setRootProperty(const char* name, const QByteArray& bytes) const
{
    const Atom atom = XInternAtom(m_display, name, False);
    if (bytes.isEmpty())
        XDeleteProperty(m_display, DefaultRootWindow(m_display), atom);
    else
        XChangeProperty(m_display, DefaultRootWindow(m_display), atom, XA_CARDINAL, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    XSync(m_display, False);
}

QVector<quint16> TestXServer::crtcRed() const
{
    RRCrtc crtc = None;
    firstActiveOutput(&crtc);
    XRRCrtcGamma* gamma = XRRGetCrtcGamma(m_display, crtc);
    // The ramp is copied because XRRFreeGamma releases the channel arrays with it. An active
    // output is required.
    QVector<quint16> red(gamma->red, gamma->red + gamma->size);
    XRRFreeGamma(gamma);
    return red;
}
