/*
 * Looks up stream 0 on each call and forwards the text to it, dropping the text when there is
 * none.
 */
#include "ColorToolsLog.h"

#include "ColorToolsLogger.h"
#include "LogStream.h"

namespace Quvx {

void logError(const QString& location, const QString& text)
{
    if (LogStream* stream = ColorToolsLogger::getStream(0))
        stream->error(location, text);
}

void logMessage(const QString& text)
{
    if (LogStream* stream = ColorToolsLogger::getStream(0))
        stream->message(text);
}

}
