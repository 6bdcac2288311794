/*
 * Builds folder paths as text from the program's folder, without checking that they exist. The
 * override is consulted on each call, so a change takes effect at once.
 */
#include "AppLayout.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString& applicationDirOverride()
{
    static QString dir;
    return dir;
}
}

// An empty string removes the override. Cleaning drops a trailing separator, which the callers
// that append "/..." rely on.
void AppLayout::setApplicationDirOverride(const QString& dir)
{
    applicationDirOverride() = dir.isEmpty() ? QString() : QDir::cleanPath(dir);
}

QString AppLayout::applicationDir()
{
    if (!applicationDirOverride().isEmpty())
        return applicationDirOverride();
    // Qt needs the application object to exist before it can answer this.
    return QCoreApplication::applicationDirPath();
}

// The parent of the program folder: /opt/app/bin/.. is cleaned to /opt/app.
QString AppLayout::rootDir()
{
    return QDir::cleanPath(applicationDir() + QStringLiteral("/.."));
}

QString AppLayout::imagesDir()
{
    return applicationDir() + QStringLiteral("/Images");
}

QString AppLayout::translationsDir()
{
    return applicationDir() + QStringLiteral("/Translations");
}

QString AppLayout::frameworksDir()
{
    return rootDir() + QStringLiteral("/Frameworks");
}

QString AppLayout::librariesDir()
{
    return rootDir() + QStringLiteral("/lib");
}

QString AppLayout::resourcesDir(const QString& name)
{
    const QString resources = rootDir() + QStringLiteral("/Resources");
    return name.isEmpty() ? resources : resources + QLatin1Char('/') + name;
}

QString AppLayout::trayExecutable(const QString& baseName)
{
    return applicationDir() + QLatin1Char('/') + baseName + QStringLiteral("Tray");
}
