#pragma once

#include "Command.h"
#include "Data.h"
#include "Measurement.h"
#include "Type.h"

#include <string>
#include <vector>

namespace QuorvaneDevice {

// The response to a command: its code, the command it answers, data and
// measurements.
class CommandResponse : public Type
{
public:
    CommandResponse(QuvTypeRef response, bool owned);
    CommandResponse(const CommandResponse& other) = default;
    CommandResponse& operator=(const CommandResponse& other) = default;

    int errorCode() const;
    Command command() const;
    std::string devicePath() const;
    Data data() const;
    bool containsMeasurements() const;
    std::vector<Measurement> measurements() const;
};

}
