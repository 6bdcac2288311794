/*
 * Swaps the EDID property of a RandR output over its own X connection and puts the former one back
 * at the end. The constructor connects and keeps the bytes it finds; setEdid writes new ones and
 * reads them back to confirm, and the destructor writes the kept ones. The output is looked up
 * afresh at each use, so no stale id is held.
 */
#include "XvfbEdid.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace PalimorTest {

XvfbEdid::XvfbEdid() : m_display(XOpenDisplay(nullptr))
{
    if (isUsable())
        m_original = edid();
}

XvfbEdid::~XvfbEdid()
{
    if (!m_display)
        return;
    // If there was no EDID at the start, m_original is empty and setEdid deletes the property
    // again.
    if (activeOutput() != None)
        setEdid(m_original);
    XCloseDisplay(m_display);
}

unsigned long XvfbEdid::activeOutput() const
{
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(m_display, DefaultRootWindow(m_display));
    RROutput found = None;
    for (int i = 0; resources && i < resources->noutput && found == None; ++i) {
        XRROutputInfo* info = XRRGetOutputInfo(m_display, resources, resources->outputs[i]);
        // A connected output without a CRTC is not being driven, so it is passed over.
        if (info->connection == RR_Connected && info->crtc != None)
            found = resources->outputs[i];
        XRRFreeOutputInfo(info);
    }
    if (resources)
        XRRFreeScreenResources(resources);
    return found;
}

bool XvfbEdid::isUsable() const
{
    return m_display && activeOutput() != None;
}

bool XvfbEdid::setEdid(const QByteArray& bytes)
{
    if (!isUsable())
        return false;
    const Atom atom = XInternAtom(m_display, RR_PROPERTY_RANDR_EDID, False);
    if (bytes.isEmpty())
        XRRDeleteOutputProperty(m_display, activeOutput(), atom);
    else
        XRRChangeOutputProperty(m_display, activeOutput(), atom, XA_INTEGER, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    XSync(m_display, False);
    return edid() == bytes;
}

QByteArray XvfbEdid::edid() const
{
    if (!isUsable())
        return QByteArray();
    const Atom atom = XInternAtom(m_display, RR_PROPERTY_RANDR_EDID, False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units: 256 reads up to 1024 bytes, so a longer EDID comes back cut
    // and setEdid returns false.
    XRRGetOutputProperty(m_display, activeOutput(), atom, 0, 256, False, False, AnyPropertyType, &type, &format, &count,
                         &remaining, &data);
    const QByteArray bytes = data && format == 8 ? QByteArray(reinterpret_cast<char*>(data), int(count)) : QByteArray();
    if (data)
        XFree(data);
    return bytes;
}

}
