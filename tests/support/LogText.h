#pragma once

#include "FileUtilities.h"
#include "Logger.h"

#include <QFile>
#include <QString>

// What the program wrote into its logs so far (main log "Logger.txt", display
// log "DisplayLogger.txt", each behind the application's name).
namespace PalimorTest {

inline QString logText(const QString& suffix)
{
    QFile file(FileUtilities::instance()->logFolder() + Logger::applicationLogName(suffix));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

inline QString mainLogText()
{
    return logText(QStringLiteral("Logger.txt"));
}

inline QString displayLogText()
{
    return logText(QStringLiteral("DisplayLogger.txt"));
}

}
