#pragma once

#include <QByteArray>
#include <QVector>

#include <array>

namespace quvsim {

// A video look-up table: 256 entries per channel (red, green, blue), 0-65535.
using VideoLut = std::array<QVector<quint16>, 3>;

// Reads the gamma ramp of the X CRTC that shows one of the application's
// screens (RandR 1.2), resampled to 256 entries: what a real display's
// pixels pass through. Works only while the application runs on an X server
// (Qt's xcb platform); false otherwise, and for a CRTC without a ramp.
class CrtcGammaReader
{
public:
    static bool read(int screenIndex, VideoLut& lut);
    // A ramp of any length resampled to 256 entries by linear interpolation.
    static QVector<quint16> resample(const QVector<quint16>& ramp);
};

// The connector that shows one of the application's screens: its RandR output
// name and the occurrence among connected outputs of that name. Invalid
// without an X server (Qt's xcb platform).
struct ScreenOutput {
    QByteArray name;
    int occurrence = 0;

    bool isValid() const { return !name.isEmpty(); }
    static ScreenOutput of(int screenIndex);
};

// The "EDID" property of a connector's output, as the monitor plugged into it
// publishes it. Writing empty bytes removes it. False when the output is not found.
class OutputEdid
{
public:
    static bool read(const ScreenOutput& output, QByteArray* edid);
    static bool write(const ScreenOutput& output, const QByteArray& edid);
};

// The window manager's record of which window a top-level window belongs to
// (WM_TRANSIENT_FOR). Qt hands a window's transient parent to the server only
// when it shows the window; this tells it of a change while the window shows.
// An owner of 0 gives the window to its application's client leader, as Qt
// does for tool windows without a parent. False without an X server.
class WindowOwner
{
public:
    static bool set(unsigned long window, unsigned long owner);
};

}
