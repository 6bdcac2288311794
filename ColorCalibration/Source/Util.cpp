/*
 * Chooses between an override and the executable's folder.
 */
#include "Util.h"

#include <QCoreApplication>

namespace utildetail {

QString& appPathOverride()
{
    static QString path;
    return path;
}

}

QString Util::appPath()
{
    if (!utildetail::appPathOverride().isEmpty())
        return utildetail::appPathOverride();
    return QCoreApplication::applicationDirPath();
}

void Util::setAppPathOverride(const QString& path)
{
    QString stored = path;
    // Callers append paths starting with a slash: "/opt/app//" becomes "/opt/app", while a lone
    // "/" stays.
    while (stored.size() > 1 && stored.endsWith(QLatin1Char('/')))
        stored.chop(1);
    utildetail::appPathOverride() = stored;
}
