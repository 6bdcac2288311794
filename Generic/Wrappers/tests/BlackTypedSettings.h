#pragma once

#include "ProfileSettingsInfo.h"

// Printer profile settings with a black-generation type no page sets: the
// type comes only from the reset, so the facade's handling of other values
// is reached this way.
struct BlackTypedSettings : ProfileSettingsInfo {
    explicit BlackTypedSettings(int type) { m_blackType = type; }
};
