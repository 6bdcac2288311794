#include "ProfilesDirectory.h"

#include "AppLayout.h"
#include "FileUtilities.h"
#include "Logger.h"
#include "WholeFile.h"

#include <Quartzel.h>

#include <QDir>
#include <QFile>

ProfilesDirectory* ProfilesDirectory::getInstance()
{
    static ProfilesDirectory* directory = new ProfilesDirectory();
    return directory;
}

ProfilesDirectory::ProfilesDirectory()
    : m_profilesFolder(FileUtilities::instance()->productSupportFolder() + QStringLiteral("Profiles/"))
    , m_srgbProfilePath(m_profilesFolder + QStringLiteral("sRGB-Profile.icc"))
    , m_cmykProfilePath(m_profilesFolder + QStringLiteral("CMYK-Profile.icc"))
    , m_labProfilePath(m_profilesFolder + QStringLiteral("Lab-Profile.icm"))
    , m_xyzProfilePath(m_profilesFolder + QStringLiteral("XYZ-Profile.icc"))
{
    copyMissingBuiltInProfiles();
}

QString ProfilesDirectory::builtInProfilesFolder()
{
    return AppLayout::resourcesDir(QStringLiteral("Profiles")) + QLatin1Char('/');
}

// A fresh user folder gets the installed profiles; copies made earlier,
// or changed since, are kept.
void ProfilesDirectory::copyMissingBuiltInProfiles() const
{
    const QStringList installed = QDir(builtInProfilesFolder()).entryList(QDir::Files);
    for (const QString& fileName : installed) {
        if (!QFile::exists(m_profilesFolder + fileName))
            copyBuiltInProfile(fileName);
    }
}

// Copied whole, so that no half-written profile ever stands under the real name.
bool ProfilesDirectory::copyBuiltInProfile(const QString& fileName) const
{
    return FileUtilities::instance()->ensureFolder(m_profilesFolder)
        && WholeFile::copy(builtInProfilesFolder() + fileName, m_profilesFolder + fileName, WholeFile::MaxProfileBytes);
}

QString ProfilesDirectory::defaultDisplayProfilePath(int monitorIndex) const
{
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef path = QuvDisplayProfileGetPathWithMonitorIndex(monitorIndex, &status);
    QString result;
    if (status == KZR_SUCCESS || status == KZR_STATUS_DEFAULT_PROFILE_FALLBACK) {
        if (path)
            result = QString::fromUtf8(QuvUniStringToUtf8(path));
    } else {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Unable to get default profile for DisplayIndex [%1] with error code [%2]")
                                               .arg(monitorIndex)
                                               .arg(status));
    }
    if (path)
        QuvUniStringRelease(path);
    return result;
}

QString ProfilesDirectory::extraInkProfilePath(int extraInks) const
{
    const QString fileName = QStringLiteral("CMYK_%1-Profile.icc").arg(extraInks);
    if (!QFile::exists(m_profilesFolder + fileName))
        copyBuiltInProfile(fileName);
    return m_profilesFolder + fileName;
}

QString ProfilesDirectory::cmykPlus1ProfilePath() const
{
    return extraInkProfilePath(1);
}

QString ProfilesDirectory::cmykPlus2ProfilePath() const
{
    return extraInkProfilePath(2);
}

QString ProfilesDirectory::cmykPlus3ProfilePath() const
{
    return extraInkProfilePath(3);
}

QString ProfilesDirectory::cmykPlus4ProfilePath() const
{
    return extraInkProfilePath(4);
}
