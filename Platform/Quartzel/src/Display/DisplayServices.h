#pragma once

#include "DisplayDescription.h"
#include "DisplayStatus.h"

#include <QString>
#include <QVector>

namespace QuartzelDisplay {

struct DisplayListing
{
    QVector<DisplayDescription> displays;
    DisplayStatus status = DisplayStatus::NoDisplay;
};

// Make-and-model data of a display from its EDID (zero where unknown), as the
// 'mmod' tag of a display profile carries it.
struct MakeAndModel
{
    quint32 manufacturer = 0; // PNP id bytes
    quint32 model = 0;        // product code
    quint32 serialNumber = 0;
    quint32 manufactureDate = 0; // year << 8 | week
};

// The display services of the colour engine on X11. Display indexes are those
// of the display list. Calls open their own X connection; use them from the
// application's GUI thread so that the list follows its screens.
class DisplayServices
{
public:
    static DisplayListing listDisplays();

    // `lut` holds the engine's 768 values (VideoLut), resampled to the CRTC.
    static DisplayStatus setVideoLut(int displayIndex, const QVector<quint16>& lut);
    static DisplayStatus readVideoLut(int displayIndex, QVector<quint16>& lut);

    // Copies the profile into the user's ICC folder, makes it the display's
    // profile (X root property, colord when it runs) and records it.
    // `installedPath` receives the copy's path.
    static DisplayStatus installProfile(int displayIndex, const QString& profilePath, QString* installedPath = nullptr);

    // The display's profile: the one last installed here while the X root
    // property still holds it, else colord's default, else a file in the ICC
    // folders with the bytes of the X root property (ProfileFoundByContent).
    static DisplayStatus currentProfilePath(int displayIndex, QString& path);
    // The display goes back to having no profile of its own (as before a
    // profile was first installed for it).
    static DisplayStatus removeProfile(int displayIndex);

    static DisplayStatus makeAndModel(int displayIndex, MakeAndModel& info);
};

}
