#pragma once

#include "DisplayControllerThread.h"

// Goes through the edition's connected monitors and stops at the first whose
// firmware takes the hue and saturation commands; sgConnectFinished tells
// whether one was found. The current display is closed at the end.
class FirmwareVersionThread : public DisplayControllerThread
{
    Q_OBJECT
public:
    FirmwareVersionThread() = default;

protected:
    void run() override;
};
