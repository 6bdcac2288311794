/*
 * Walks each X screen's RandR outputs and builds a record for those that are connected, driven by
 * a CRTC and not marked as non-desktop. Properties of the output supply the EDID, the connector
 * type and backlight hints, while the CRTC supplies geometry and mode. Monitor numbers come from
 * the server's monitor list where RandR 1.5 offers it. If an output is left without a number, the
 * whole screen is renumbered by a fallback rule once its outputs are known.
 */
#include "XOutputScanner.h"

#include "XConnection.h"

#include <QDir>
#include <QHash>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <memory>

namespace QuartzelDisplay {

namespace {

struct ResourcesDeleter
{
    void operator()(XRRScreenResources* r) const { XRRFreeScreenResources(r); }
};
struct OutputInfoDeleter
{
    void operator()(XRROutputInfo* o) const { XRRFreeOutputInfo(o); }
};
struct CrtcInfoDeleter
{
    void operator()(XRRCrtcInfo* c) const { XRRFreeCrtcInfo(c); }
};

// Upper bound for a property read; a longer value is cut off here.
constexpr long MaxEdidBytes = 32 * 1024;

double modeRefreshRate(const XRRScreenResources* resources, RRMode mode)
{
    for (int i = 0; i < resources->nmode; ++i) {
        const XRRModeInfo& info = resources->modes[i];
        if (info.id != mode)
            continue;
        // Refresh rate is the dot clock over total pixels per frame, blanking included: 148.5 MHz
        // / (2200 * 1125) = 60 Hz. Double scan draws each line twice and so doubles the line
        // count. Interlacing halves it, which gives the field rate: 74.25 MHz / (2200 * 562.5) =
        // 60.
        double lines = info.vTotal;
        if (info.modeFlags & RR_DoubleScan)
            lines *= 2;
        if (info.modeFlags & RR_Interlace)
            lines /= 2;
        // A mode with zero totals answers 0.0, the same as an unknown mode, instead of dividing by
        // zero.
        return info.hTotal && lines > 0 ? double(info.dotClock) / (double(info.hTotal) * lines) : 0.0;
    }
    return 0.0;
}

QByteArray atomName(::Display* display, Atom atom)
{
    char* name = XGetAtomName(display, atom);
    // The bytes are copied before Xlib's string is freed; a null name becomes an empty array.
    const QByteArray text(name);
    if (name)
        XFree(name);
    return text;
}

// An 8-bit property as its bytes, an atom as its name, an integer as its
// decimal text.
QByteArray outputPropertyBytes(::Display* display, RROutput output, const char* name)
{
    // Looking the atom up without creating it is enough: if the server has no such atom, no output
    // can have the property.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None)
        return QByteArray();
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    QByteArray bytes;
    // The length is counted in 32-bit units, hence the division by 4: 32768 bytes are 8192 units.
    if (XRRGetOutputProperty(display, output, atom, 0, MaxEdidBytes / 4, False, False, AnyPropertyType, &type,
                             &format, &count, &remaining, &data) == Success
        && data) {
        // Xlib returns 32-bit items as an array of long, even where long has 64 bits, so the casts
        // below must use Atom and long rather than a 32-bit type. Just the first item is read.
        if (format == 8)
            bytes = QByteArray(reinterpret_cast<const char*>(data), int(count));
        else if (format == 32 && type == XA_ATOM && count > 0)
            bytes = atomName(display, *reinterpret_cast<Atom*>(data));
        else if (format == 32 && type == XA_INTEGER && count > 0)
            bytes = QByteArray::number(qlonglong(*reinterpret_cast<long*>(data)));
    }
    if (data)
        XFree(data);
    return bytes;
}

bool hasOutputProperty(::Display* display, RROutput output, const char* name)
{
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None)
        return false;
    XRRPropertyInfo* info = XRRQueryOutputProperty(display, output, atom);
    if (!info)
        return false;
    XFree(info);
    return true;
}

// A missing property yields empty bytes, which do not equal "Panel", so the name decides; so it
// does for other connector types. "eDP-1" and "edp1" both match.
bool isBuiltInPanel(::Display* display, RROutput output, const QString& name)
{
    // Drivers name the connector type; where they do not, the output name does.
    if (outputPropertyBytes(display, output, RR_PROPERTY_CONNECTOR_TYPE) == "Panel")
        return true;
    for (const char* prefix : {"eDP", "LVDS", "DSI"}) {
        if (name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The sysfs folder tells that the machine has a backlight, not which output it belongs to, so the
// caller combines this with the built-in panel check.
bool systemHasBacklight()
{
    return !QDir(QStringLiteral("/sys/class/backlight")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
}

// Xinerama numbers of the screen's monitors by output (RandR 1.5 lists
// monitors in that order); empty when the server is older.
QHash<RROutput, int> monitorNumbers(const XConnection& connection, Window root)
{
    QHash<RROutput, int> numbers;
    if (!connection.hasRandr15())
        return numbers;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(connection.display(), root, True, &count);
    for (int m = 0; m < count; ++m) {
        // Outputs that share one monitor get the same number.
        for (int o = 0; o < monitors[m].noutput; ++o)
            numbers.insert(monitors[m].outputs[o], m);
    }
    if (monitors)
        XRRFreeMonitors(monitors);
    return numbers;
}

// Older servers count Xinerama screens from the primary output on.
void numberPrimaryFirst(QVector<XOutput>& outputs)
{
    // With outputs A, B (primary), C the numbers become 1, 0, 2. Without a primary they follow
    // list order: 0, 1, 2.
    int next = 1;
    const bool anyPrimary = std::any_of(outputs.begin(), outputs.end(), [](const XOutput& o) { return o.isPrimary; });
    for (int i = 0; i < outputs.size(); ++i)
        outputs[i].monitorNumber = outputs[i].isPrimary ? 0 : (anyPrimary ? next++ : i);
}

}

QVector<XOutput> XOutputScanner::scan(const XConnection& connection)
{
    QVector<XOutput> outputs;
    if (!connection.isUsable())
        return outputs;
    for (int screen = 0; screen < ScreenCount(connection.display()); ++screen)
        outputs += scanScreen(connection, screen);
    return outputs;
}

QVector<XOutput> XOutputScanner::scanScreen(const XConnection& connection, int screenNumber)
{
    ::Display* display = connection.display();
    const Window root = RootWindow(display, screenNumber);
    // The "Current" call returns what the server already knows and does not make it probe the
    // hardware again, which can be slow.
    std::unique_ptr<XRRScreenResources, ResourcesDeleter> resources(XRRGetScreenResourcesCurrent(display, root));
    QVector<XOutput> outputs;
    if (!resources)
        return outputs;
    const RROutput primary = XRRGetOutputPrimary(display, root);
    const QHash<RROutput, int> monitors = monitorNumbers(connection, root);

    for (int i = 0; i < resources->noutput; ++i) {
        const RROutput id = resources->outputs[i];
        std::unique_ptr<XRROutputInfo, OutputInfoDeleter> info(XRRGetOutputInfo(display, resources.get(), id));
        // The cheap checks come first, so the property is requested just for outputs that are
        // connected and driven. A missing non-desktop property reads as empty and keeps the
        // output.
        if (!info || info->connection != RR_Connected || info->crtc == None
            || outputPropertyBytes(display, id, RR_PROPERTY_NON_DESKTOP) == "1")
            continue;
        std::unique_ptr<XRRCrtcInfo, CrtcInfoDeleter> crtc(XRRGetCrtcInfo(display, resources.get(), info->crtc));
        if (!crtc)
            continue;
        XOutput output;
        output.screenNumber = screenNumber;
        output.outputId = id;
        output.crtcId = info->crtc;
        output.name = QString::fromUtf8(info->name, info->nameLen);
        output.geometry = QRect(crtc->x, crtc->y, int(crtc->width), int(crtc->height));
        output.isPrimary = id == primary;
        // -1 marks an output that the monitor list does not hold, or an older server without such
        // a list.
        output.monitorNumber = monitors.value(id, -1);
        output.outputsOnCrtc = crtc->noutput;
        output.modeRefreshRate = modeRefreshRate(resources.get(), crtc->mode);
        output.edid = outputPropertyBytes(display, id, RR_PROPERTY_RANDR_EDID);
        output.isBuiltInPanel = isBuiltInPanel(display, id, output.name);
        output.hasBacklight = hasOutputProperty(display, id, RR_PROPERTY_BACKLIGHT)
            || hasOutputProperty(display, id, "BACKLIGHT") || (output.isBuiltInPanel && systemHasBacklight());
        outputs.append(output);
    }
    // One missing number discards them all, since mixing server numbers with fallback ones could
    // give two outputs the same number. An empty list counts as numbered.
    const bool allNumbered = std::all_of(outputs.begin(), outputs.end(), [](const XOutput& o) { return o.monitorNumber >= 0; });
    if (!allNumbered)
        numberPrimaryFirst(outputs);
    return outputs;
}

}
