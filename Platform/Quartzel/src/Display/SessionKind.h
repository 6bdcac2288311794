#pragma once

#include <QString>
#include <QVector>

#include "DisplayOrder.h"

namespace QuartzelDisplay {

// What the running application tells about its desktop session.
class SessionKind
{
public:
    // A Wayland session: clients reach neither gamma ramps nor root windows.
    static bool isWayland();
    // The application's screens in QGuiApplication::screens() order; empty
    // without a GUI application, off its thread, or on a platform other
    // than X11.
    static QVector<ScreenKey> applicationScreens();
    // Name of the application's screen `index` (Wayland output name), or empty.
    static QString screenName(int index);
};

}
