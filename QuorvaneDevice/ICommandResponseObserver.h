#pragma once

namespace QuorvaneDevice {

class CommandResponse;

// Hears the responses to commands.
class ICommandResponseObserver
{
public:
    virtual void commandResponseReceived(const CommandResponse& response) = 0;
};

}
