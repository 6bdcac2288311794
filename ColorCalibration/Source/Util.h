#pragma once

#include <QString>

class Util
{
public:
    // Folder of the running program's executable, without a trailing separator.
    static QString appPath();
    // Tests point the library at another application tree (the staged one);
    // an empty text goes back to the executable's folder.
    static void setAppPathOverride(const QString& path);
};
