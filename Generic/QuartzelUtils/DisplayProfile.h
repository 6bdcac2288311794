#pragma once

#include "Profile.h"

// A display profile: adds the display-profile parameters of the embedded
// CxF3 document (ambient lux, CIECAM02).
class DisplayProfile : public Profile
{
public:
    DisplayProfile() = default;

    bool useCIECAM02() override;
    // -1 and false without parameters or a valid ambient value.
    bool ambientLux(double& lux) override;
    // New parameters (the engine's defaults), then those of the embedded
    // document when the profile carries one; true also when it carries none.
    virtual bool loadDisplayParams(int initialStatus);
};
