#pragma once

#include "Logger.h"

#include <QString>

namespace Quvx {

// Errors and messages of the colour values, written on colour-tools stream 0
// (LOG_LOCATION gives the location). Nothing is written before the program
// has made its log streams.
void logError(const QString& location, const QString& text);
void logMessage(const QString& text);

}
