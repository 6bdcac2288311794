/*
 * Answers questions about a profile, opening it in the engine anew for each call, and writes name
 * and value pairs into metadata maps. The creator checks read back what the writing methods put
 * in, so both sides share the key constants at the top. Strings from enginePath() belong to the
 * method that asked for them and are released there. Type and version errors go to the main log,
 * those of the white and the adaptation matrix to Logger::displayError().
 */
#include "QuartzelSDKWrapper.h"

#include "EngineString.h"
#include "Logger.h"
#include "ProfileFile.h"
#include "QuartzelUtilities.h"

#include <QDateTime>

namespace {

const char* const creatorAppKey = "CreatorApp";
const char* const creatorAppValue = "Palimor";
const char* const creatorTypeKey = "CreatorType";
const char* const obcPrinterValue = "OBCPrinter";
const char* const linkSourceKey = "DeviceLinkSourceProfileName";
const char* const linkDestinationKey = "DeviceLinkDestinationProfileName";

// Packs the first four characters into one number, first character highest: "lumi" gives
// 0x6c756d69. The uchar casts keep a char above 0x7f from being widened as a negative number. The
// name needs at least four characters.
uint32_t tagSignature(const char* name)
{
    return uint32_t(uchar(name[0])) << 24 | uint32_t(uchar(name[1])) << 16 | uint32_t(uchar(name[2])) << 8
           | uint32_t(uchar(name[3]));
}

// A profile path as an engine string (from its UTF-8 form); null when the engine refuses it.
QuvUniStringRef enginePath(const QString& path)
{
    return QuvUniStringCreate(path.toUtf8().constData());
}

// Turns a null map into KZR_FAILURE, so callers learn of it through status.
void addMapEntry(QuvNameValueMapRef map, const char* name, const QString& value, KZRStatus& status)
{
    if (!map) {
        status = KZR_FAILURE;
        return;
    }
    EngineString engineName{QString::fromLatin1(name)};
    EngineString engineValue(value);
    QuvNameValueMapAddValue(map, engineName.uniString(), engineValue.uniString(), &status);
}

bool hasTag(const QString& path, const char* signature)
{
    QuvUniStringRef string = enginePath(path);
    KZRStatus status = KZR_SUCCESS;
    const int found = QuvIsTagInProfile(string, tagSignature(signature), &status);
    QuvUniStringRelease(string);
    return found != 0;
}

}

// Gives 0 when the file does not open or its kind cannot be read, with a log entry for each case.
// The engine's own kind can be 0 too, as the tests expect for scanner and grey printer profiles,
// so 0 alone does not prove an error.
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

QString QuartzelSDKWrapper::profileVersionString(const QString& path)
{
    const ProfileFile profile(path);
    if (!profile.isOpen()) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Failed to open profile: %1; error: %2").arg(path).arg(profile.status()));
        return QStringLiteral("0x0");
    }
    KZRStatus status = KZR_SUCCESS;
    const uint32_t version = QuvProfileGetVersion(profile.profile(), &status);
    if (status != KZR_SUCCESS)
        Logger::mainLog()->error(
            LOG_LOCATION, QStringLiteral("Failed to read the version of profile: %1; error: %2").arg(path).arg(status));
    // Hexadecimal without leading zeros: the ICC header value 0x02100000 for version 2.1 gives
    // "0x2100000".
    return QStringLiteral("0x") + QString::number(version, 16);
}

QDateTime QuartzelSDKWrapper::profileCreationTime(const QString& path)
{
    QuvUniStringRef string = enginePath(path);
    if (!string)
        return QDateTime();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    KZRStatus status = KZR_SUCCESS;
    // The status is not looked at. If the engine leaves the zeros in place, QDate(0, 0, 0) is
    // invalid and so is the returned QDateTime, which callers can test.
    QuvProfileGetCreationTime(&year, &month, &day, &hour, &minute, &second, string, &status);
    QuvUniStringRelease(string);
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, 0));
}

// Adds to the caller's map without clearing it; a key the profile also has gets the profile's
// value. Nothing is added when the opening or the listing fails.
void QuartzelSDKWrapper::profileMetaData(const QString& path, QMap<QString, QString>& metaData)
{
    QuvUniStringRef string = enginePath(path);
    KZRStatus status = KZR_SUCCESS;
    QuvProfileRef profile = QuvProfileFromPathCreate(string, &status);
    QuvNameValueMapRef map = status == KZR_SUCCESS ? QuvProfileGetMetaDataMap(profile, &status) : nullptr;
    int count = 0;
    QuvUniStringRef* names = status == KZR_SUCCESS ? QuvNameValueMapGetNames(map, &count, &status) : nullptr;
    if (status == KZR_SUCCESS && names) {
        for (int i = 0; i < count; ++i) {
            // A status for each value lets one unreadable entry be left out without ending the
            // loop.
            KZRStatus valueStatus = KZR_SUCCESS;
            QuvUniStringRef value = QuvNameValueMapGetValue(map, names[i], &valueStatus);
            if (value && valueStatus == KZR_SUCCESS)
                metaData.insert(fromUniString(names[i]), fromUniString(value));
            QuvUniStringRelease(value);
        }
        // Names and values are this method's to release, the map is not. The profile the map was
        // taken from is kept until after the map's last use.
        for (int i = 0; i < count; ++i)
            QuvUniStringRelease(names[i]);
    }
    QuvUniStringRelease(string);
    QuvProfileRelease(profile);
}

// Ignores case, so a lower-case spelling of the creator counts too. A profile without the key
// gives false.
bool QuartzelSDKWrapper::isOwnProfile(const QString& path)
{
    QMap<QString, QString> metaData;
    profileMetaData(path, metaData);
    const auto creator = metaData.constFind(QLatin1String(creatorAppKey));
    return creator != metaData.cend() && equalsIgnoringCase(*creator, QLatin1String(creatorAppValue));
}

// Case matters here, unlike in isOwnProfile(): "obcprinter" does not match. A missing key yields
// an empty string and so false.
bool QuartzelSDKWrapper::isOBCProfile(const QString& path)
{
    QMap<QString, QString> metaData;
    profileMetaData(path, metaData);
    return metaData.value(QLatin1String(creatorTypeKey)) == QLatin1String(obcPrinterValue);
}

void QuartzelSDKWrapper::addCreatorAppAttribute(QuvNameValueMapRef map, KZRStatus& status)
{
    addMapEntry(map, creatorAppKey, QLatin1String(creatorAppValue), status);
}

// The second pair follows only if the first succeeded, so a first failure is not overwritten in
// status. If the second fails, the first stays in the map.
void QuartzelSDKWrapper::addDeviceLinkProfileNames(QuvNameValueMapRef map, const QString& sourceProfile,
                                                   const QString& destinationProfile, KZRStatus& status)
{
    addMapEntry(map, linkSourceKey, sourceProfile, status);
    if (status == KZR_SUCCESS)
        addMapEntry(map, linkDestinationKey, destinationProfile, status);
}

// Writes both marks, since checkProfileForWorkflow() can ask for the creator as well as the type
// before it admits a profile to the OBC workflow.
void QuartzelSDKWrapper::attachOBCPrinterMetadata(QuvNameValueMapRef map, KZRStatus& status)
{
    addCreatorAppAttribute(map, status);
    if (status == KZR_SUCCESS)
        addMapEntry(map, creatorTypeKey, QLatin1String(obcPrinterValue), status);
}

bool QuartzelSDKWrapper::hasLumiTag(const QString& path)
{
    return hasTag(path, "lumi");
}

bool QuartzelSDKWrapper::hasChadTag(const QString& path)
{
    return hasTag(path, "chad");
}

// The list is replaced on success and untouched on failure. The values are absolute: the test
// profile with a luminance of 120 gives a Y of about 120.
bool QuartzelSDKWrapper::profileWhiteXYZ(const QString& path, QList<double>& whiteXYZ)
{
    QuvUniStringRef string = enginePath(path);
    if (!string) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to create QuvUniString from QString - %1").arg(path));
        return false;
    }
    double xyz[3] = {0, 0, 0};
    KZRStatus status = KZR_SUCCESS;
    QuvProfileGetWhiteXYZ(string, xyz, &status);
    QuvUniStringRelease(string);
    if (status != KZR_SUCCESS) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to read the Lumi tag from profile - %1. Got error code - %2")
                                               .arg(path)
                                               .arg(status));
        return false;
    }
    whiteXYZ = {xyz[0], xyz[1], xyz[2]};
    return true;
}

bool QuartzelSDKWrapper::chromaticAdaptationMatrix(const QString& path, QList<double>& matrix)
{
    QuvUniStringRef string = enginePath(path);
    if (!string) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to create QuvUniStringRef from %1").arg(path));
        return false;
    }
    KZRStatus status = KZR_SUCCESS;
    QuvProfileRef profile = QuvProfileFromPathCreate(string, &status);
    QuvUniStringRelease(string);
    if (!profile || status != KZR_SUCCESS) {
        QuvProfileRelease(profile);
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to create QuvProfileRef from %1").arg(path));
        return false;
    }
    double values[9] = {};
    QuvProfileGetChromaticAdaptation(profile, values, &status);
    // Released before the status is judged, so the error return needs no release of its own.
    QuvProfileRelease(profile);
    if (status != KZR_SUCCESS) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to read Chromatic Adaptation Matrix from %1").arg(path));
        return false;
    }
    // Cleared only after the engine has reported success, so on failure the caller keeps the old
    // list.
    matrix.clear();
    for (double value : values)
        matrix.append(value);
    return true;
}

// Tests only whether the engine makes a string from the path, giving 2.7 or -1. No profile is
// opened, so the path need not exist.
double QuartzelSDKWrapper::probeProfilePath(const QString& path)
{
    QuvUniStringRef string = enginePath(path);
    QuvUniStringRelease(string);
    return string ? 2.7 : -1.0;
}
