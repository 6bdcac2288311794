#pragma once

#include <QString>

// The operating system's version as three numbers (VERSION_ID of os-release).
class MacOSVersion
{
public:
    // True when the version has exactly three numeric parts.
    static bool fields(unsigned int& major, unsigned int& minor, unsigned int& patch);
    // Tests read a version file of their own; empty goes back to /etc/os-release.
    static void setVersionFile(const QString& path);
};
