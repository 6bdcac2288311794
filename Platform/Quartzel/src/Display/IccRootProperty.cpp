/*
 * Stores, deletes and fetches profile bytes as a property of an X root window. Writing and
 * removing return nothing, so a failure shows only in the caller's error trap after a sync.
 * Reading joins the property from chunks and gives an empty array for anything but 8-bit CARDINAL
 * data.
 */
#include "IccRootProperty.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace QuartzelDisplay {

namespace {

const char ConventionVersion[] = "0.4";
constexpr long ChunkLongs = 64 * 1024;

}

QString IccRootProperty::propertyName(int monitorNumber)
{
    return monitorNumber <= 0 ? QStringLiteral("_ICC_PROFILE") : QStringLiteral("_ICC_PROFILE_%1").arg(monitorNumber);
}

void IccRootProperty::write(::Display* display, int screenNumber, int monitorNumber, const QByteArray& profile)
{
    const Window root = RootWindow(display, screenNumber);
    const Atom profileAtom = XInternAtom(display, propertyName(monitorNumber).toLatin1().constData(), False);
    const Atom versionAtom = XInternAtom(display, "_ICC_PROFILE_IN_X_VERSION", False);
    XChangeProperty(display, root, profileAtom, XA_CARDINAL, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(profile.constData()), profile.size());
    // The length leaves out the terminating zero of the string.
    XChangeProperty(display, root, versionAtom, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(ConventionVersion), int(sizeof(ConventionVersion) - 1));
}

void IccRootProperty::remove(::Display* display, int screenNumber, int monitorNumber)
{
    // True asks for the atom only if it exists: an unknown name means there is no property to
    // delete, and no atom is created for it.
    const Atom atom = XInternAtom(display, propertyName(monitorNumber).toLatin1().constData(), True);
    if (atom != None)
        XDeleteProperty(display, RootWindow(display, screenNumber), atom);
}

QByteArray IccRootProperty::read(::Display* display, int screenNumber, int monitorNumber)
{
    const Atom atom = XInternAtom(display, propertyName(monitorNumber).toLatin1().constData(), True);
    if (atom == None)
        return QByteArray();
    const Window root = RootWindow(display, screenNumber);
    QByteArray profile;
    unsigned long remaining = 0;
    do {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned char* data = nullptr;
        // Offset and chunk length count 32-bit units, so one call brings up to 65536 * 4 = 262144
        // bytes. A 600000-byte profile takes three calls, at offsets 0, 65536 and 131072.
        const long offsetLongs = profile.size() / 4;
        const int status = XGetWindowProperty(display, root, atom, offsetLongs, ChunkLongs, False, XA_CARDINAL,
                                              &type, &format, &count, &remaining, &data);
        // An unset property or one of another type still returns Success, so type and format are
        // tested as well.
        const bool usable = status == Success && type == XA_CARDINAL && format == 8;
        if (usable)
            profile.append(reinterpret_cast<const char*>(data), int(count));
        if (data)
            XFree(data);
        if (!usable)
            return QByteArray();
    } while (remaining > 0);
    return profile;
}

}
