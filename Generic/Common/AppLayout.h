#pragma once

#include <QString>

// Folders of the installed application tree, all relative to the folder that
// holds the program:
//   <root>/bin/Palimor, <root>/bin/Images, <root>/bin/Translations,
//   <root>/lib, <root>/Frameworks, <root>/Resources
class AppLayout
{
public:
    // Folder of the running program (no trailing separator).
    static QString applicationDir();
    static QString imagesDir();
    static QString translationsDir();
    static QString frameworksDir();
    static QString librariesDir();
    // <root>/Resources, or <root>/Resources/<name> when a name is given.
    static QString resourcesDir(const QString& name = QString());
    // Companion tray program <root>/bin/<baseName>Tray.
    static QString trayExecutable(const QString& baseName);

    // Tests and tools may point the layout at another program folder.
    static void setApplicationDirOverride(const QString& dir);

private:
    static QString rootDir();
};
