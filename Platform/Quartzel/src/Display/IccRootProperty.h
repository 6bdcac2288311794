#pragma once

#include <QByteArray>
#include <QString>

typedef struct _XDisplay Display;

namespace QuartzelDisplay {

// The profile of a monitor as the "ICC Profiles in X" convention (0.4) keeps
// it: the ICC bytes in a root-window property of the monitor's X screen,
// _ICC_PROFILE for monitor 0 and _ICC_PROFILE_<n> for monitor n, with
// _ICC_PROFILE_IN_X_VERSION naming the convention's version. Callers hold an
// XErrorTrap.
class IccRootProperty
{
public:
    static QString propertyName(int monitorNumber);
    static void write(::Display* display, int screenNumber, int monitorNumber, const QByteArray& profile);
    // Empty when the property is not set.
    static QByteArray read(::Display* display, int screenNumber, int monitorNumber);
    // The display no longer announces a profile.
    static void remove(::Display* display, int screenNumber, int monitorNumber);
};

}
