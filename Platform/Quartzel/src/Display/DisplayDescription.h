#pragma once

#include "XOutput.h"

#include <QString>

namespace QuartzelDisplay {

// What the display list tells about one display.
struct DisplayDescription
{
    // The index every other display call takes; equals the index of the
    // application's QScreen for the display.
    int index = 0;
    // Monitor name from the EDID; empty when the monitor does not give one.
    QString name;
    // The X output's name ("DP-1").
    QString deviceName;
    QString hardwareId;
    QString manufacturerId;
    QString serialNumber;
    bool isPrimary = false;
    // A built-in panel whose backlight the system can set.
    bool isBuiltInPanelWithBacklight = false;
    unsigned refreshRate = 0;

    // `screenRefreshRate` is the application's figure for the screen, or 0.
    static DisplayDescription describe(int index, const XOutput& output, double screenRefreshRate);
};

}
