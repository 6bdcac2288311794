// The display under a point: Qt's screen there, then the EDID of the RandR
// output that shows it.

#include "DdcBackend.h"

#include <QGuiApplication>
#include <QScreen>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace keldor {

namespace randredid {

QByteArray outputEdid(::Display* display, RROutput output)
{
    // True means the atom is only looked up, not created: if no client has ever named it, no
    // output can carry the property.
    const Atom atom = XInternAtom(display, RR_PROPERTY_RANDR_EDID, True);
    if (atom == None)
        return {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    QByteArray bytes;
    // The length counts 32-bit units, so up to 1024 bytes are read, enough for the base block and
    // seven extensions. Format 8 makes count a number of bytes.
    if (XRRGetOutputProperty(display, output, atom, 0, 256, False, False, AnyPropertyType, &type, &format, &count,
                             &remaining, &data) == Success
        && data && format == 8)
        bytes = QByteArray(reinterpret_cast<const char*>(data), int(count));
    if (data)
        XFree(data);
    return bytes;
}

// The output named like the screen, else the active output whose CRTC has the
// screen's geometry.
void findOutput(const QString& name, const QRect& geometry, DisplayAtPoint* place)
{
    ::Display* display = XOpenDisplay(nullptr);
    // Without an X connection the place keeps its empty name and EDID.
    if (!display)
        return;
    int eventBase = 0;
    int errorBase = 0;
    if (XRRQueryExtension(display, &eventBase, &errorBase)) {
        // This variant returns what the server already knows and does not make it probe the
        // outputs again, which can be slow.
        XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
        RROutput byName = None;
        RROutput byGeometry = None;
        for (int i = 0; resources && i < resources->noutput; ++i) {
            XRROutputInfo* info = XRRGetOutputInfo(display, resources, resources->outputs[i]);
            if (!info)
                continue;
            // An output without a CRTC shows nothing, so it is passed over even if its name
            // matches.
            if (info->connection == RR_Connected && info->crtc != None) {
                if (QString::fromLocal8Bit(info->name, info->nameLen) == name)
                    byName = resources->outputs[i];
                XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, info->crtc);
                if (crtc && byGeometry == None
                    && QRect(crtc->x, crtc->y, int(crtc->width), int(crtc->height)) == geometry)
                    byGeometry = resources->outputs[i];
                if (crtc)
                    XRRFreeCrtcInfo(crtc);
            }
            XRRFreeOutputInfo(info);
        }
        // The name decides when it matches; geometry is the weaker clue, since mirrored outputs
        // share it and the first one found would win.
        const RROutput output = byName != None ? byName : byGeometry;
        if (output != None) {
            // The loop has freed its output information, so it is fetched again for the chosen
            // output.
            XRROutputInfo* info = XRRGetOutputInfo(display, resources, output);
            place->outputName = QString::fromLocal8Bit(info->name, info->nameLen);
            XRRFreeOutputInfo(info);
            place->edid = outputEdid(display, output);
        }
        if (resources)
            XRRFreeScreenResources(resources);
    }
    XCloseDisplay(display);
}

}

bool displayAtPoint(int x, int y, DisplayAtPoint* place, QString* error)
{
    *place = DisplayAtPoint();
    // The cast also gives null when no application object exists at all, so both cases end here.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        *error = QStringLiteral("no screens without a GUI application");
        return false;
    }
    const QPoint point(x, y);
    QScreen* screen = QGuiApplication::screenAt(point);
    // screenAt names one screen even where several overlap, so the holders are counted: 0 means a
    // gap between screens, 2 or more a mirrored or overlapping layout, and both are refused as
    // ambiguous.
    int holding = 0;
    for (QScreen* each : QGuiApplication::screens())
        holding += each->geometry().contains(point) ? 1 : 0;
    if (!screen || holding != 1) {
        *error = QStringLiteral("%1 screens at (%2, %3)").arg(holding).arg(x).arg(y);
        return false;
    }
    place->screenIndex = QGuiApplication::screens().indexOf(screen);
    // On other platforms the call still succeeds, with the screen index set but the output name
    // and EDID empty.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const qreal ratio = screen->devicePixelRatio();
        const QRect geometry = screen->geometry();
        // RandR works in physical pixels. Qt scales a screen's size but not its origin, so only
        // the size is multiplied: 1920 x 1080 at ratio 2 becomes 3840 x 2160.
        const QRect native(geometry.topLeft(), geometry.size() * ratio);
        randredid::findOutput(screen->name(), native, place);
    }
    return true;
}

}
