#pragma once

#include <QJsonObject>
#include <QStringList>

namespace quvsim {

// The simulator's settings (device.json) with every key of the wrong type or
// out of its range taken out; one text per refused key, naming it, in
// `refused`. What stays can be applied without further checks of type and range.
QJsonObject checkedSettings(const QJsonObject& settings, QStringList* refused);

}
