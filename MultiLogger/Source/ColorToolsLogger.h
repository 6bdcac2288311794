#pragma once

#include "MultiLogger.h"

namespace Quvx {

// The program's registry of log streams: six streams, 0 general, 1 display,
// 2 link, 3 scanner, 4 measurement and 5 quality, all named "ColorTools".
class ColorToolsLogger : public MultiLogger
{
public:
    // Number of the program's streams.
    static constexpr int StreamCount = 6;

    // The registry with its six streams, made on first use; null when a
    // stream could not be added.
    static ColorToolsLogger* getInstance();
    static LogStream* getStream(int id);
};

}
