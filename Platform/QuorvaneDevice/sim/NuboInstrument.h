#pragma once

#include "VexaInstrument.h"

namespace quvsim {

// The all-in-one instrument: a hand-held spectrophotometer whose dial chooses
// what it measures (option "dial": "calibrate" offers no mode at all) and that
// calibrates itself on a button press when allowed to.
class NuboInstrument : public VexaInstrument
{
public:
    NuboInstrument(SimWorld& world, const QString& serialNumber, const QVariantMap& options);
};

}
