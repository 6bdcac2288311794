#pragma once

#include "Profile.h"

// A printer profile: what every profile offers.
class PrinterProfile : public Profile
{
public:
    PrinterProfile() = default;
};
