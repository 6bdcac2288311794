/*
 * Compares a display's name with the lines of a text file: a line has to match whole and in case,
 * and a file that cannot be opened blocks nothing.
 */
#include "DDCBlockedDisplays.h"

#include "FileUtilities.h"

#include <QFile>
#include <QTextStream>

bool DDCBlockedDisplays::isDisplayBlocked(const QString& displayName)
{
    QFile file(FileUtilities::instance()->productSupportFolder() + QStringLiteral("DDC-BlockedDisplays.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream lines(&file);
    while (!lines.atEnd()) {
        if (lines.readLine() == displayName)
            return true;
    }
    return false;
}
