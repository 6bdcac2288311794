#pragma once

#include <QString>

// The backlight of a built-in panel. Devices are the folders of the
// backlight class in sysfs; a level is a fraction of the device's maximum.
namespace Backlight {

enum Result {
    Ok = 0,
    // No such device, or its maximum cannot be read.
    NoDevice = 1,
    // Neither logind nor the brightness file took the value.
    WriteFailed = 2,
};

// The folder that holds the backlight devices ("/sys/class/backlight");
// tests point it at a tree of their own. Empty restores the default.
void setSysfsRoot(const QString& root);
QString sysfsRoot();

// The backlight device of the panel on the output with the connector name
// (for example "eDP-1" or "eDP1"): the device that lies under that DRM
// connector when the connector is a built-in one (eDP, LVDS, DSI), else the
// first device of type firmware, then platform, then raw. Empty when there
// is none.
QString deviceFor(const QString& connector);

// The device's maximum and current raw brightness; -1 when unreadable.
int maxBrightness(const QString& device);
int brightness(const QString& device);
// The current brightness as a fraction of the maximum; -1 when unreadable.
double level(const QString& device);

// Sets the brightness to the fraction (clamped to 0..1; not a number is
// refused) of the maximum:
// through the session's SetBrightness of logind on the system bus, else by
// writing the brightness file.
Result setLevel(const QString& device, double fraction);

}
