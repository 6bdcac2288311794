#pragma once

#include <QString>

namespace quvdev {

// The framework's own log file, apart from the program's logs:
// $XDG_STATE_HOME/quorvane-device/device.log (~/.local/state when unset).
class FrameworkLog
{
public:
    static void write(int level, const QString& text);
    static int level();
    static void setLevel(int level);
    static QString filePath();
};

}
