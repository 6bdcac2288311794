#pragma once

#include <QMap>
#include <QString>

// Names of the ambient-light monitoring modes: 0 off, 1 on with automatic
// adjustment, 2 on with a notice to the user. Translated when first used.
const QMap<int, QString>& ambientMonitorModeNames();
