#pragma once

#include <QMap>
#include <QString>

// The printer profiles colord keeps for a CUPS queue (its device
// "cups-<queue>" on the system bus), by colour model: "rgb", "cmyk", "gray".
// Empty when there is no bus, no colord or no such device.
namespace ColordProfiles {

QMap<QString, QString> profileFilesForQueue(const QString& queue);

}
