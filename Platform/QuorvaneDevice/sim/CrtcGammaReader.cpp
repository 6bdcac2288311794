/*
 * Talks to the X server about the application's outputs and windows, over a separate connection
 * guarded by one mutex. ScreenOutput::of() turns a screen index into a connector name and an
 * occurrence, and findOutput() turns that pair into a RandR output. The operations then share one
 * sequence: lock, get the display, install the ignoring error handler, send the requests, XSync,
 * restore the handler. XSync must come before the restore, because errors of queued requests
 * arrive late and would otherwise reach the previous handler.
 */
#include "CrtcGammaReader.h"

#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QScreen>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

#include <cmath>
#include <functional>

namespace quvsim {

namespace {

// The reader's own connection to the server of the application's display,
// opened on first use and kept; its errors are ignored, not fatal.
class GammaConnection
{
public:
    static GammaConnection& instance()
    {
        static GammaConnection connection;
        return connection;
    }

    // Callers hold this from before display() until the error handler is restored. It covers the
    // lazy opening, the connection itself and the handler, which Xlib keeps for the whole process.
    QMutex mutex;

    ::Display* display()
    {
        // The server is tried once. A failure is remembered as a null display, so later calls
        // return at once instead of connecting again.
        if (!m_tried) {
            m_tried = true;
            m_display = XOpenDisplay(nullptr);
            int event = 0, error = 0, major = 0, minor = 0;
            // Outputs and CRTCs exist from RandR 1.2 on, so version 1.1 is treated like having no
            // server, while 1.2 and 2.0 pass.
            if (m_display && !(XRRQueryExtension(m_display, &event, &error) && XRRQueryVersion(m_display, &major, &minor)
                               && (major > 1 || (major == 1 && minor >= 2)))) {
                XCloseDisplay(m_display);
                m_display = nullptr;
            }
        }
        return m_display;
    }

private:
    ::Display* m_display = nullptr;
    bool m_tried = false;
};

int ignoreXError(::Display*, XErrorEvent*)
{
    // Xlib ignores this value. What matters is that the handler returns, since the default one
    // ends the process.
    return 0;
}

// The occurrence-th connected output named name, over every X screen, with its CRTC.
RROutput findOutput(::Display* display, const QByteArray& name, int occurrence, RRCrtc* crtc = nullptr)
{
    for (int screen = 0; screen < ScreenCount(display); ++screen) {
        // The Current variant returns what the server already knows and does not make it probe the
        // monitors again, which can be slow.
        XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, RootWindow(display, screen));
        if (!resources)
            continue;
        RROutput found = 0;
        for (int i = 0; i < resources->noutput && !found; ++i) {
            XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
            // The occurrence test comes last so that the count drops only for outputs that pass
            // the others, and it carries on from one X screen to the next. With occurrence 1, the
            // first match lowers it to 0 and the second is taken.
            if (output && output->crtc && output->connection == RR_Connected
                && QByteArray(output->name, output->nameLen) == name && occurrence-- == 0) {
                found = resources->outputs[i];
                if (crtc)
                    *crtc = output->crtc;
            }
            XRRFreeOutputInfo(output);
        }
        // The output and CRTC ids are plain numbers, so they stay usable after the structures are
        // freed.
        XRRFreeScreenResources(resources);
        if (found)
            return found;
    }
    return 0;
}

RRCrtc findCrtc(::Display* display, const QByteArray& name, int occurrence)
{
    RRCrtc crtc = 0;
    findOutput(display, name, occurrence, &crtc);
    return crtc;
}

}

QVector<quint16> CrtcGammaReader::resample(const QVector<quint16>& ramp)
{
    QVector<quint16> out(256);
    const int n = ramp.size();
    for (int i = 0; i < 256; ++i) {
        // A single entry has no neighbour to interpolate with. The ramp must not be empty; read()
        // checks n > 0 before it calls here.
        if (n == 1) {
            out[i] = ramp[0];
            continue;
        }
        // The ends map onto the ends: for 1024 entries, i = 255 gives position 1023 and i = 128
        // gives about 513.51, a nearly even mix of entries 513 and 514.
        const double position = i * double(n - 1) / 255.0;
        // Stopping at n - 2 keeps low + 1 inside the ramp. For the last i this makes t = 1, which
        // selects the last entry.
        const int low = std::min(n - 2, int(position));
        const double t = position - low;
        out[i] = quint16(std::lround(ramp[low] * (1 - t) + ramp[low + 1] * t));
    }
    return out;
}

bool CrtcGammaReader::read(int screenIndex, VideoLut& lut)
{
    const ScreenOutput output = ScreenOutput::of(screenIndex);
    if (!output.isValid())
        return false;
    const QByteArray& name = output.name;
    const int occurrence = output.occurrence;

    GammaConnection& connection = GammaConnection::instance();
    QMutexLocker locker(&connection.mutex);
    ::Display* display = connection.display();
    if (!display)
        return false;
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    bool ok = false;
    const RRCrtc crtc = findCrtc(display, name, occurrence);
    if (crtc && XRRGetCrtcGammaSize(display, crtc) > 0) {
        if (XRRCrtcGamma* gamma = XRRGetCrtcGamma(display, crtc)) {
            const int n = gamma->size;
            // Xvfb starts its CRTCs with a ramp of zeros that it never applies:
            // until a program loads one, the display has no ramp.
            const auto zero = [n](const unsigned short* ramp) {
                return std::all_of(ramp, ramp + n, [](unsigned short value) { return value == 0; });
            };
            // The ramp counts as missing only if all three channels are zero. The table is written
            // only in this branch, so a false result leaves the caller's lut untouched.
            if (n > 0 && !(zero(gamma->red) && zero(gamma->green) && zero(gamma->blue))) {
                lut[0] = resample(QVector<quint16>(gamma->red, gamma->red + n));
                lut[1] = resample(QVector<quint16>(gamma->green, gamma->green + n));
                lut[2] = resample(QVector<quint16>(gamma->blue, gamma->blue + n));
                ok = true;
            }
            XRRFreeGamma(gamma);
        }
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    return ok;
}


ScreenOutput ScreenOutput::of(int screenIndex)
{
    ScreenOutput output;
    // The cast also fails for a null instance and for an application without a GUI, neither of
    // which has screens to list.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || QGuiApplication::platformName() != QLatin1String("xcb"))
        return output;
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screenIndex < 0 || screenIndex >= screens.size())
        return output;
    output.name = screens.at(screenIndex)->name().toUtf8();
    // Tells apart screens that share a name. For DP-1, DP-1, HDMI-1 the occurrences are 0, 1 and
    // 0.
    for (int i = 0; i < screenIndex; ++i)
        output.occurrence += screens.at(i)->name().toUtf8() == output.name ? 1 : 0;
    return output;
}

namespace {

// Runs work on the output of a connector, over the reader's connection with
// X errors ignored; false when the output is not found.
bool onOutput(const ScreenOutput& output, const std::function<void(::Display*, RROutput)>& work)
{
    GammaConnection& connection = GammaConnection::instance();
    QMutexLocker locker(&connection.mutex);
    ::Display* display = output.isValid() ? connection.display() : nullptr;
    if (!display)
        return false;
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    const RROutput id = findOutput(display, output.name, output.occurrence);
    // The mutex is held while work runs, so work must not call anything here that locks it again;
    // a QMutex is not recursive and would deadlock.
    if (id)
        work(display, id);
    XSync(display, False);
    XSetErrorHandler(previous);
    // The result tells whether the output was found, not whether work succeeded.
    return id != 0;
}

}

bool OutputEdid::read(const ScreenOutput& output, QByteArray* edid)
{
    return onOutput(output, [edid](::Display* display, RROutput id) {
        const Atom atom = XInternAtom(display, RR_PROPERTY_RANDR_EDID, False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        // The length counts 32-bit units, so 256 asks for at most 1024 bytes, or eight EDID blocks
        // of 128. A missing property gives empty bytes, yet the read still returns true.
        XRRGetOutputProperty(display, id, atom, 0, 256, False, False, AnyPropertyType, &type, &format, &count,
                             &remaining, &data);
        *edid = data && format == 8 ? QByteArray(reinterpret_cast<const char*>(data), int(count)) : QByteArray();
        if (data)
            XFree(data);
    });
}

bool OutputEdid::write(const ScreenOutput& output, const QByteArray& edid)
{
    return onOutput(output, [&edid](::Display* display, RROutput id) {
        const Atom atom = XInternAtom(display, RR_PROPERTY_RANDR_EDID, False);
        if (edid.isEmpty())
            XRRDeleteOutputProperty(display, id, atom);
        else
            XRRChangeOutputProperty(display, id, atom, XA_INTEGER, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(edid.constData()), edid.size());
    });
}

bool WindowOwner::set(unsigned long window, unsigned long owner)
{
    GammaConnection& connection = GammaConnection::instance();
    QMutexLocker locker(&connection.mutex);
    ::Display* display = window ? connection.display() : nullptr;
    if (!display)
        return false;
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    if (!owner) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, XInternAtom(display, "WM_CLIENT_LEADER", False), 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &remaining, &data);
        // Xlib delivers format 32 items as longs, which take eight bytes on 64-bit Linux, hence
        // the cast to unsigned long and not to a 32-bit type.
        if (data && format == 32 && count == 1)
            owner = *reinterpret_cast<unsigned long*>(data);
        if (data)
            XFree(data);
    }
    // The owner can still be 0 here, when the window names no client leader; the hint is then
    // removed.
    if (owner)
        XSetTransientForHint(display, window, owner);
    else
        XDeleteProperty(display, window, XA_WM_TRANSIENT_FOR);
    XSync(display, False);
    XSetErrorHandler(previous);
    // True means the requests were sent. A refusal by the server does not show, since its errors
    // are ignored.
    return true;
}

}
