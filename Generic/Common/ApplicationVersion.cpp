/*
 * Splits a version text at its dots into four shared numbers, which read 0 until parse has run.
 */
#include "ApplicationVersion.h"

#include <QStringList>

int ApplicationVersion::s_numbers[4] = {0, 0, 0, 0};

// "2.5.1" gives 2, 5, 1, 0. All four are rewritten, so nothing of an earlier version remains.
void ApplicationVersion::parse(const QString& version)
{
    const QStringList sections = version.split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i)
        s_numbers[i] = i < sections.size() ? sections[i].toInt() : 0;
}

int ApplicationVersion::majorVersion()
{
    return s_numbers[0];
}

int ApplicationVersion::minorVersion()
{
    return s_numbers[1];
}

int ApplicationVersion::buildNumber()
{
    return s_numbers[2];
}

int ApplicationVersion::revision()
{
    return s_numbers[3];
}
