/*
 * Reads and writes facts of ICC profiles through the engine, and converts pictures or pulls
 * profiles out of them. Paths become EngineString objects that live for the call, and results come
 * back by return value, by reference argument or as a file. The engine tells of failures by status
 * codes or null references; the two white point methods turn these into Exception and catch them
 * again, so that success and failure end in the same release code.
 */
#include "QuartzelSDKWrapper.h"

#include "EngineString.h"
#include "Exception.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "ProfilesDirectory.h"
#include "WholeFile.h"
#include "XYZColorValue.h"

#include <QFile>
#include <QPixmap>
#include <QtMath>

namespace {

// Four ASCII letters packed with the first in the highest byte, the order in which ICC files store
// a signature: w 0x77, t 0x74, p 0x70, t 0x74.
constexpr uint32_t whitePointTag = 0x77747074; // 'wtpt'

// Puts the location into the exception text itself, because the catch blocks log that text with
// info(), without the location argument that error() gets. The two-argument arg() fills both
// places in one pass, so a percent sign in either text is not taken for a place marker.
QString located(const QString& location, const QString& text)
{
    return QStringLiteral("%1 -> %2").arg(location, text);
}

Logger* displayLog()
{
    return Logger::getInstance(Logger::applicationLogName(QStringLiteral("DisplayLogger.txt")));
}

}

// Converts the Lab value to XYZ, sets it in the editable profile and saves to the path the profile
// was read from. True comes back only when the saving has succeeded too.
bool QuartzelSDKWrapper::setProfileWhitePoint(const QString& profilePath, Quvx::LabColorValue& whitePoint)
{
    QuvEditableICCProfileRef profile = nullptr;
    bool done = false;
    try {
        EngineString path(profilePath);
        KZRStatus status = KZR_SUCCESS;
        // A failed opening shows in the calls that follow.
        profile = QuvEditableICCProfileFromPathCreate(path.uniString(), &status);
        Quvx::XYZColorValue xyz;
        if (!whitePoint.convertTo(xyz))
            throw Exception(located(LOG_LOCATION, QStringLiteral("Error converting white point Lab to XYZ.")));
        QuvColorRef values[1] = {xyz};
        // Starts afresh so that the test after the next call judges the tag writing alone; the
        // saving then begins with a status known to be success.
        status = KZR_SUCCESS;
        QuvEditableICCProfileSetXYZTagValues(profile, whitePointTag, values, 1, &status);
        if (status != KZR_SUCCESS)
            throw Exception(located(LOG_LOCATION, QStringLiteral("QuvEditableICCProfileSetXYZTagValues() failed.")));
        QuvEditableICCProfileSaveToPath(profile, path.uniString(), &status);
        if (status != KZR_SUCCESS)
            throw Exception(located(LOG_LOCATION, QStringLiteral("QuvEditableICCProfileSaveToPath() failed.")));
        done = true;
    } catch (const Exception& failure) {
        Logger::mainLog()->info(failure.text());
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unexpected error."));
    }
    // The reference is declared outside the try block so that a normal end and a caught exception
    // both reach this release.
    QuvEditableICCProfileRelease(profile);
    return done;
}

// An empty result stands for a profile that did not open as well as for one without a readable
// description. The QString must be made before the profile is released.
QString QuartzelSDKWrapper::profileDescription(const QString& path)
{
    EngineString name(path);
    KZRStatus status = KZR_SUCCESS;
    QuvProfileRef profile = QuvProfileFromPathCreate(name.uniString(), &status);
    QString description;
    if (profile && status == KZR_SUCCESS) {
        // The text stays the profile's.
        QuvUniStringRef text = QuvProfileGetDescription(profile, &status);
        if (text && status == KZR_SUCCESS)
            description = EngineString(text).text();
    }
    QuvProfileRelease(profile);
    return description;
}

// Takes the first colour of the tag's XYZ list and converts it to Lab. The caller's value is
// written as the last step, so it keeps its old content when false is returned.
bool QuartzelSDKWrapper::getProfileWhitePoint(const QString& path, Quvx::LabColorValue& whitePoint)
{
    QuvEditableICCProfileRef profile = nullptr;
    QuvColorRef* values = nullptr;
    bool done = false;
    try {
        EngineString name(path);
        KZRStatus status = KZR_SUCCESS;
        profile = QuvEditableICCProfileFromPathCreate(name.uniString(), &status);
        if (status != KZR_SUCCESS)
            throw Exception(located(LOG_LOCATION, QStringLiteral("Error calling QuvEditableICCProfileFromPathCreate() in "
                                                                 "QuartzelSDKWrapper::getProfileWhitePoint()")));
        int count = 0;
        values = QuvEditableICCProfileGetXYZTagValues(profile, whitePointTag, &count, &status);
        if (status != KZR_SUCCESS || count < 1 || !values)
            throw Exception(located(LOG_LOCATION, QStringLiteral("Error calling QuvEditableICCProfileGetXYZTagValues() in "
                                                                 "QuartzelSDKWrapper::getProfileWhitePoint()")));
        double xyz[3] = {0, 0, 0};
        QuvColorGetCoordinates(values[0], xyz, &status);
        if (status != KZR_SUCCESS)
            throw Exception(located(LOG_LOCATION, QStringLiteral("Error calling QuvColorGetCoordinates() in "
                                                                 "QuartzelSDKWrapper::getProfileWhitePoint()")));
        Quvx::XYZColorValue white(xyz[0], xyz[1], xyz[2]);
        Quvx::LabColorValue lab;
        // ICC colour values are relative to D50 and the 2-degree observer, so both are named here;
        // another reference white would shift the Lab result.
        if (!white.convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg))
            throw Exception(located(LOG_LOCATION, QStringLiteral("Error calling XYZColorValue::convertTo() in "
                                                                 "QuartzelSDKWrapper::getProfileWhitePoint()")));
        whitePoint = lab;
        done = true;
    } catch (const Exception& failure) {
        Logger::mainLog()->info(failure.text());
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unknown error in QuartzelSDKWrapper::getProfileWhitePoint()"));
    }
    // Releasing the first colour releases the whole list.
    if (values)
        QuvColorRelease(values[0]);
    QuvEditableICCProfileRelease(profile);
    return done;
}

// Appends without clearing the list, so colours from an earlier call remain. False means that the
// profile did not open, the query failed or there were no colours.
bool QuartzelSDKWrapper::extraColorsFromProfile(const QString& path, QVector<Quvx::LabColorValue>& colors)
{
    EngineString name(path);
    KZRStatus status = KZR_SUCCESS;
    QuvProfileRef profile = QuvProfileFromPathCreate(name.uniString(), &status);
    if (!profile || status != KZR_SUCCESS) {
        QuvProfileRelease(profile);
        return false;
    }
    int channels = 0;
    QuvColorRef* labs = nullptr;
    int count = 0;
    QuvProfileGetExtraColorData(profile, &channels, &labs, &count, &status);
    // Guards both the loop and the release of the chart, so after a failed query neither touches
    // labs.
    const bool found = status == KZR_SUCCESS && labs && count != 0;
    for (int i = 0; found && i < count; ++i) {
        double lab[3] = {0, 0, 0};
        QuvColorGetCoordinates(labs[i], lab, nullptr);
        colors.append(Quvx::LabColorValue(lab[0], lab[1], lab[2]));
    }
    QuvProfileRelease(profile);
    if (found)
        QuvReleaseChart(labs, count);
    return found;
}

// The engine's return value alone decides; status serves the log. On failure ratio keeps its old
// value, as the -1 stays in the local variable.
bool QuartzelSDKWrapper::profileContrastRatio(const QString& path, double& ratio)
{
    EngineString name(path);
    KZRStatus status = KZR_SUCCESS;
    double value = -1.0;
    if (QuvProfileGetContrastRatio(name.uniString(), &value, &status)) {
        ratio = value;
        return true;
    }
    displayLog()->error(LOG_LOCATION,
                        QStringLiteral("Error getting contrast ration from profile [%1]. Error code [%2]").arg(path).arg(status));
    return false;
}

// Adding 0.1 before rounding down lifts a total that falls just short: 299.95 becomes 300.05 and
// gives 300, while 299.8 gives 299 and 300.7 gives 300. A total of zero or less gives -1, the same
// answer as a failed query.
int QuartzelSDKWrapper::profileInkReach(const QString& path)
{
    EngineString name(path);
    KZRStatus status = KZR_SUCCESS;
    double total = -1.0;
    if (!QuvProfileGetInkReach(name.uniString(), &total, nullptr, &status) || status != KZR_SUCCESS)
        return -1;
    // The maker's limit in whole percent: the tables reach it within a tenth
    // of a percent (their encoding, a build's own margin); more is cut off.
    return total > 0 ? qFloor(total + 0.1) : -1;
}

// The pixmap is loaded from the file the engine wrote to outputPath, and that file remains after
// the call. A failure gives a null pixmap and two log entries, first the reason, then the input
// paths.
QPixmap QuartzelSDKWrapper::transformImageToProfile(const QString& picturePath, const QString& outputPath,
                                                    const QString& profilePath)
{
    EngineString picture(picturePath);
    EngineString profile(profilePath);
    EngineString output(outputPath);
    KZRStatus status = KZR_SUCCESS;
    QuvImageTransform(picture.uniString(), profile.uniString(), output.uniString(), &status);
    if (status == KZR_SUCCESS)
        return QPixmap(outputPath);
    if (status == 100)
        displayLog()->error(LOG_LOCATION, QStringLiteral("The image selected does not have an embedded profile."));
    else if (status == 46)
        displayLog()->error(LOG_LOCATION, QStringLiteral("The image selected is 16-bit which is currently not supported."));
    else
        displayLog()->error(LOG_LOCATION, QStringLiteral("Failed to transform image with quvStatus %1.").arg(status));
    displayLog()->error(LOG_LOCATION, QStringLiteral("Transform image failure params: Image [%1] To profile [%2]")
                                          .arg(picturePath, profilePath));
    return QPixmap();
}

bool QuartzelSDKWrapper::extractProfileFromImage(const QString& picturePath, const QString& profilePath)
{
    EngineString picture(picturePath);
    EngineString profile(profilePath);
    KZRStatus status = KZR_SUCCESS;
    QuvPixelMapExtractProfileFromImage(picture.uniString(), profile.uniString(), &status);
    return status == KZR_SUCCESS;
}

void QuartzelSDKWrapper::cacheBeforeProfile(int displayIndex)
{
    const QString cache = beforeProfileCachePath();
    // The old copy goes first, so that a display without a profile does not leave a copy from an
    // earlier call to be mistaken for the current one.
    QFile::remove(cache);
    const QString current = ProfilesDirectory::getInstance()->defaultDisplayProfilePath(displayIndex);
    if (current.isEmpty() || !QFile::exists(current)) {
        displayLog()->info(QStringLiteral("No before profile to cache."));
        return;
    }
    if (!cache.isEmpty())
        WholeFile::copy(current, cache, WholeFile::MaxProfileBytes);
}

QString QuartzelSDKWrapper::iccExtension()
{
    return QStringLiteral(".icc");
}
