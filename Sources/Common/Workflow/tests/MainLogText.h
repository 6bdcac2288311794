#pragma once

#include "FileUtilities.h"
#include "Logger.h"

#include <QFile>
#include <QString>

// What the program's main log holds so far.
inline QString mainLogText()
{
    QFile file(FileUtilities::instance()->logFolder() + Logger::applicationLogName(QStringLiteral("Logger.txt")));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}
