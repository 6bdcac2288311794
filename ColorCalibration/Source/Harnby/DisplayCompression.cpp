/*
 * Routes compression log lines to the shared Logger under LOG_COMPRESSION.
 */
#include "DisplayCompression.h"

#include "Logger.h"

DisplayCompression::~DisplayCompression() = default;

void DisplayCompression::log(const QString& text)
{
    Logger::getInstance()->message(Logger::LOG_COMPRESSION, text);
}
