#include "QuartzelSDKWrapper.h"

#include "EngineString.h"
#include "Logger.h"
#include "ProfileFile.h"

namespace {

const char* const creatorAppKey = "CreatorApp";
const char* const creatorAppValue = "Palimor";
const char* const creatorTypeKey = "CreatorType";
const char* const obcPrinterValue = "OBCPrinter";

}

QuartzelSDKWrapper* QuartzelSDKWrapper::instance()
{
    static QuartzelSDKWrapper* facade = new QuartzelSDKWrapper();
    return facade;
}

int QuartzelSDKWrapper::getProfileType(const QString& path)
{
    const ProfileFile profile(path);
    if (!profile.isOpen()) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Failed to open profile: %1; error: %2").arg(path).arg(profile.status()));
        return 0;
    }
    int kind = 0;
    KZRStatus status = KZR_SUCCESS;
    if (!profile.readKind(kind, status)) {
        Logger::mainLog()->error(
            LOG_LOCATION, QStringLiteral("Failed to get device class from profile: %1; error: %2").arg(path).arg(status));
        return 0;
    }
    return kind;
}

bool QuartzelSDKWrapper::isOwnProfile(const QString& path)
{
    const QString creator = metaDataValue(path, QLatin1String(creatorAppKey));
    return !creator.isNull() && creator.compare(QLatin1String(creatorAppValue), Qt::CaseInsensitive) == 0;
}

bool QuartzelSDKWrapper::isOBCProfile(const QString& path)
{
    return metaDataValue(path, QLatin1String(creatorTypeKey)) == QLatin1String(obcPrinterValue);
}

QString QuartzelSDKWrapper::metaDataValue(const QString& path, const QString& key)
{
    const ProfileFile profile(path);
    if (!profile.isOpen())
        return QString();
    KZRStatus status = KZR_SUCCESS;
    // The map stays the profile's.
    QuvNameValueMapRef metaData = QuvProfileGetMetaDataMap(profile.profile(), &status);
    if (status != KZR_SUCCESS || !metaData)
        return QString();
    EngineString name(key);
    QuvUniStringRef value = QuvNameValueMapGetValue(metaData, name.uniString(), &status);
    QString text;
    if (status == KZR_SUCCESS && value)
        text = EngineString(value).text();
    QuvUniStringRelease(value);
    return text;
}
