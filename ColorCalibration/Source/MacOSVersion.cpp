/*
 * Reads the system version from a text file and splits it into three numbers. fields() picks the
 * path, versionId() finds the entry, and parsePart() converts each piece; a failure at any stage
 * makes the result false.
 */
#include "MacOSVersion.h"

#include <QFile>
#include <QStringList>

namespace macosversion {

QString& versionFile()
{
    // A function-local static is created on first use, so it does not depend on the start-up order
    // of other globals.
    static QString path;
    return path;
}

// VERSION_ID of an os-release file, without its quotes; empty when absent.
QString versionId(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.startsWith(QLatin1String("VERSION_ID=")))
            continue;
        // VERSION_ID="12.6.1" yields 12.6.1. The first matching line decides, even if its value is
        // empty.
        QString value = line.mid(int(qstrlen("VERSION_ID=")));
        if (value.size() >= 2 && (value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\''))))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return QString();
}

bool parsePart(const QString& text, unsigned int& out)
{
    bool ok = false;
    const unsigned int value = text.toUInt(&ok, 10);
    out = ok ? value : 0;
    return ok;
}

}

bool MacOSVersion::fields(unsigned int& major, unsigned int& minor, unsigned int& patch)
{
    const QString path = macosversion::versionFile().isEmpty() ? QStringLiteral("/etc/os-release")
                                                               : macosversion::versionFile();
    const QString version = macosversion::versionId(path);
    // The version must fit 19 characters.
    if (version.isEmpty() || version.toLatin1().size() > 19)
        return false;
    // "22.04" has two parts and is refused. "1..2" has three, but its empty middle part fails to
    // parse.
    const QStringList parts = version.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return false;
    // Stops at the first part that fails: that output becomes 0 and the later ones keep their old
    // values, so use them only on true.
    return macosversion::parsePart(parts[0], major) && macosversion::parsePart(parts[1], minor)
           && macosversion::parsePart(parts[2], patch);
}

void MacOSVersion::setVersionFile(const QString& path)
{
    macosversion::versionFile() = path;
}
