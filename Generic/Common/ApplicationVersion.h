#pragma once

#include <QString>

// The application's version numbers, kept application-wide for the version
// texts of the landing page.
class ApplicationVersion
{
public:
    // Takes the first four sections of "major.minor.build.revision"; a
    // missing or non-numeric section counts as 0.
    static void parse(const QString& version);

    static int majorVersion();
    static int minorVersion();
    static int buildNumber();
    static int revision();

private:
    static int s_numbers[4];
};
