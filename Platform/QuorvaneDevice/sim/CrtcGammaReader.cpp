#include "CrtcGammaReader.h"

#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QScreen>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cmath>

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

    QMutex mutex;

    ::Display* display()
    {
        if (!m_tried) {
            m_tried = true;
            m_display = XOpenDisplay(nullptr);
            int event = 0, error = 0, major = 0, minor = 0;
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
    return 0;
}

// The CRTC of the occurrence-th connected output named name, over every X screen.
RRCrtc findCrtc(::Display* display, const QByteArray& name, int occurrence)
{
    for (int screen = 0; screen < ScreenCount(display); ++screen) {
        XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, RootWindow(display, screen));
        if (!resources)
            continue;
        RRCrtc found = 0;
        for (int i = 0; i < resources->noutput && !found; ++i) {
            XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
            if (output && output->crtc && output->connection == RR_Connected
                && QByteArray(output->name, output->nameLen) == name && occurrence-- == 0)
                found = output->crtc;
            XRRFreeOutputInfo(output);
        }
        XRRFreeScreenResources(resources);
        if (found)
            return found;
    }
    return 0;
}

}

QVector<quint16> CrtcGammaReader::resample(const QVector<quint16>& ramp)
{
    QVector<quint16> out(256);
    const int n = ramp.size();
    for (int i = 0; i < 256; ++i) {
        if (n == 1) {
            out[i] = ramp[0];
            continue;
        }
        const double position = i * double(n - 1) / 255.0;
        const int low = std::min(n - 2, int(position));
        const double t = position - low;
        out[i] = quint16(std::lround(ramp[low] * (1 - t) + ramp[low + 1] * t));
    }
    return out;
}

bool CrtcGammaReader::read(int screenIndex, VideoLut& lut)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screenIndex < 0 || screenIndex >= screens.size())
        return false;
    const QByteArray name = screens.at(screenIndex)->name().toUtf8();
    int occurrence = 0;
    for (int i = 0; i < screenIndex; ++i)
        occurrence += screens.at(i)->name().toUtf8() == name ? 1 : 0;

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
            if (n > 0) {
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

}
