/*
 * Copies the gamma ramps of a RandR CRTC into a GammaRamp and back, freeing the Xrandr buffers
 * before returning.
 */
#include "CrtcGamma.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace QuartzelDisplay {

int CrtcGamma::size(::Display* display, unsigned long crtc)
{
    return XRRGetCrtcGammaSize(display, crtc);
}

bool CrtcGamma::read(::Display* display, unsigned long crtc, GammaRamp& ramp)
{
    XRRCrtcGamma* gamma = XRRGetCrtcGamma(display, crtc);
    if (!gamma)
        return false;
    const int n = gamma->size;
    ramp.red = QVector<quint16>(gamma->red, gamma->red + n);
    ramp.green = QVector<quint16>(gamma->green, gamma->green + n);
    ramp.blue = QVector<quint16>(gamma->blue, gamma->blue + n);
    XRRFreeGamma(gamma);
    // A ramp without entries counts as a failed read.
    return n > 0;
}

bool CrtcGamma::write(::Display* display, unsigned long crtc, const GammaRamp& ramp)
{
    const int n = ramp.size();
    // The copies below fill buffers of exactly n entries, so a longer channel would overrun them.
    // A 1024-entry ramp is refused on a 256-entry CRTC.
    if (n <= 0 || n != size(display, crtc) || ramp.green.size() != n || ramp.blue.size() != n)
        return false;
    XRRCrtcGamma* gamma = XRRAllocGamma(n);
    if (!gamma)
        return false;
    std::copy(ramp.red.begin(), ramp.red.end(), gamma->red);
    std::copy(ramp.green.begin(), ramp.green.end(), gamma->green);
    std::copy(ramp.blue.begin(), ramp.blue.end(), gamma->blue);
    // Returns no status, so true means only that the request was issued; X reports errors
    // separately.
    XRRSetCrtcGamma(display, crtc, gamma);
    XRRFreeGamma(gamma);
    return true;
}

}
