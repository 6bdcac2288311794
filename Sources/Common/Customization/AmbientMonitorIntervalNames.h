#pragma once

#include <QMap>
#include <QString>

// The ambient-light check intervals offered for a display: 2 "10 minutes",
// 3 "30 minutes", 4 "60 minutes" (translated). Made on first use.
const QMap<int, QString>& ambientMonitorIntervalNames();
