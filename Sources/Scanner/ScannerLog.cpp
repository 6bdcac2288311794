/*
 * Looks up the scanner's logger by name on each call.
 */
#include "ScannerLog.h"

#include "Logger.h"

Logger* scannerLog()
{
    return Logger::getInstance(Logger::applicationLogName(QStringLiteral("ScannerLogger.txt")));
}
