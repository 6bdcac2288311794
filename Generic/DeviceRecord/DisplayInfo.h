#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// Description of one attached display, as the display list gives it.
struct DisplayInfo
{
    QString name;
    int displayId = 0;
    QString serialNumber;
    QString manufacturerId;
    bool isPrimary = false;
    bool isAppleDisplay = false;
    QString hardwareId;
    // The colorimeter correction-set name chosen for the display.
    QString technologyType;
    unsigned int refreshRate = 0;
    QString deviceName;
};

using DisplayInfoList = QList<DisplayInfo>;

Q_DECLARE_METATYPE(DisplayInfo)
