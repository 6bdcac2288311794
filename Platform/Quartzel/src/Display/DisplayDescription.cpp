/*
 * Builds one display's description from its X output, the output's parsed EDID and the
 * application's refresh rate.
 */
#include "DisplayDescription.h"

#include "EdidInfo.h"

#include <cmath>

namespace QuartzelDisplay {

DisplayDescription DisplayDescription::describe(int index, const XOutput& output, double screenRefreshRate)
{
    const EdidInfo edid = EdidInfo::parse(output.edid);
    DisplayDescription d;
    d.index = index;
    d.name = edid.monitorName();
    d.deviceName = output.name;
    d.hardwareId = edid.hardwareId();
    d.manufacturerId = edid.manufacturerId();
    d.serialNumber = edid.serialText();
    d.isPrimary = output.isPrimary;
    d.isBuiltInPanelWithBacklight = output.isBuiltInPanel && output.hasBacklight;
    // The application's rate wins over the mode's. The result is rounded, so 59.94 gives 60;
    // without a positive rate it is 0.
    const double rate = screenRefreshRate > 0.0 ? screenRefreshRate : output.modeRefreshRate;
    d.refreshRate = rate > 0.0 ? unsigned(std::lround(rate)) : 0u;
    return d;
}

}
