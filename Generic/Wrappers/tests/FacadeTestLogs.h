#pragma once

#include "FileUtilities.h"
#include "Logger.h"

#include <QFile>
#include <QString>

// What the facade wrote into the test's main and display logs so far.
namespace FacadeTestLogs {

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
