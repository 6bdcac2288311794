/*
 * Translates between Qt types and the engine's: strings, name/value maps, colours, colour-space
 * codes and coordinate arrays. The functions share no state, so they can be called in any order.
 * The map conversions rest on a few helpers: addNameValue makes engine strings for one entry and
 * releases them again, while fromUniString and EngineString copy text out. The functions that deal
 * with colour spaces use the same codes, such as 9 for CMYK, so a change to a code in one has to
 * be made in the others too.
 */
#include "QuartzelUtilities.h"

#include "BlackCoordinate.h"
#include "Color.h"
#include "EngineString.h"
#include "Exception.h"
#include "Logger.h"

#include <QObject>

namespace {

const char* const entryToEngineError = "Error converting QMap entry to QuvnameValueMap entry. key: %1";
const char* const namesToQMapError = "Error converting QuvnameValueMap to QMap.";
const char* const entryToQMapError = "Error converting QuvnameValueMap entry to QMap entry. key: %1";

void releaseNames(QuvUniStringRef* names, int count)
{
    // The null test sits in the loop condition, so a null array ends the loop at once whatever the
    // count.
    for (int i = 0; names && i < count; ++i)
        QuvUniStringRelease(names[i]);
}

// The caller works out the failure itself, because a null result counts as one even when the
// status reports success.
void throwOnFailure(bool failed, const QString& location, const char* call, KZRStatus status)
{
    if (failed)
        throw Exception(QStringLiteral("%1 -> Error in %2. Error code: %3").arg(location, QLatin1String(call)).arg(status),
                        status);
}

}

QString fromUniString(QuvUniStringRef string)
{
    if (!string)
        return QString();
    // The engine's UTF-8 copy belongs to this function and is released once QString has decoded
    // it; the engine string itself stays the caller's.
    char* utf8 = QuvUniStringCopyCStringData(string);
    const QString text = QString::fromUtf8(utf8);
    QuvUniCStringRelease(utf8);
    return text;
}

int QuartzelUtilities::daylightTemperature(int index)
{
    // Nominal temperatures in kelvin of the CIE daylight illuminants D50, D55, D65 and D75: index
    // 2 gives 6504, index 4 gives -1.
    static const int kelvin[] = {5003, 5503, 6504, 7504};
    return index >= 0 && index < 4 ? kelvin[index] : -1;
}

QList<double> QuartzelUtilities::daylightChromaticity(int index)
{
    // An index outside 0 to 3 arrives there as -1 kelvin; if the engine refuses that, the list is
    // empty.
    return convertColorTempTo_xy(daylightTemperature(index));
}

// Goes from the daylight illuminant to its XYZ colour, then to Yxy, and returns x and y. Each step
// needs the object made by the one before, so the first failure throws to the handlers below. They
// log it and let nothing out, which leaves an empty list as the caller's sign of failure.
QList<double> QuartzelUtilities::convertColorTempTo_xy(int kelvin)
{
    KZRStatus status = KZR_SUCCESS;
    // Declared outside the try block and nulled, so that the releases at the end reach whatever
    // was made before a failure.
    QuvIlluminantRef illuminant = nullptr;
    QuvColorRef xyz = nullptr;
    QuvColorRef yxy = nullptr;
    QList<double> result;
    try {
        illuminant = QuvIlluminantCreateForDaylight(kelvin, &status);
        throwOnFailure(!illuminant || status != KZR_SUCCESS, LOG_LOCATION, "QuvIlluminantCreateForDaylight", status);
        xyz = QuvComputeIlluminantXYZ(illuminant, &status);
        throwOnFailure(!xyz || status != KZR_SUCCESS, LOG_LOCATION, "QuvComputeIlluminantXYZ", status);
        // Code 4 is Yxy, as in colorSpaceShortName.
        yxy = QuvConvertColor(xyz, 4, &status);
        throwOnFailure(!yxy || status != KZR_SUCCESS, LOG_LOCATION, "QuvConvertColor", status);
        double values[3] = {0, 0, 0};
        QuvColorGetCoordinates(yxy, values, &status);
        throwOnFailure(status != KZR_SUCCESS, LOG_LOCATION, "QuvColorGetCoordinates", status);
        // The coordinates arrive in the order Y, x, y; the luminance at index 0 is dropped.
        result = {values[1], values[2]};
    } catch (const Exception& error) {
        Logger::displayInfo(error.text());
    } catch (...) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Unknown error in function convertColorTempTo_xy()"));
    }
    QuvIlluminantRelease(illuminant);
    QuvColorRelease(xyz);
    QuvColorRelease(yxy);
    return result;
}

QString QuartzelUtilities::colorSpaceShortName(QuvColorSpace colorSpace)
{
    // A code without a name here, such as 11 or 12, gives an empty string. The names are
    // translated, so they suit display rather than comparison.
    switch (colorSpace) {
    case 0: return QObject::tr("XYZ");
    case 1: return QObject::tr("Lab");
    case 2: return QObject::tr("Luv");
    case 3: return QObject::tr("Ycb");
    case 4: return QObject::tr("Yxy");
    case 5: return QObject::tr("RGB");
    case 6: return QObject::tr("Gray");
    case 7: return QObject::tr("Hsv");
    case 8: return QObject::tr("Hls");
    case 9: return QObject::tr("CMYK");
    case 10: return QObject::tr("CMY");
    case 13: return QObject::tr("5 CLR");
    case 14: return QObject::tr("6 CLR");
    case 15: return QObject::tr("7 CLR");
    case 16: return QObject::tr("8 CLR");
    case 17: return QObject::tr("Lch");
    default: return QString();
    }
}

// An unlisted code, such as 11 or 29, gives -1, so the result needs a check before it sizes an
// array.
int QuartzelUtilities::coordinateCount(QuvColorSpace colorSpace)
{
    if (colorSpace >= 0 && colorSpace <= 8)
        return 3;
    switch (colorSpace) {
    case 9: return 4;
    case 10: return 3;
    case 12: return 36;
    case 13: return 5;
    case 14: return 6;
    case 15: return 7;
    case 16: return 8;
    case 17: return 3;
    default: return -1;
    }
}

// Takes the flags that ProfileFile::readKind hands out: 16, CMYK plus one ink, gives 5 channels.
// The flag is compared as a whole, so a combination such as 8 | 16 gives -1, as do 0 and 256.
int QuartzelUtilities::channelCountForProfileKind(int profileKind)
{
    switch (profileKind) {
    case 1:
    case 2:
    case 4: return 3;
    case 8: return 4;
    case 16: return 5;
    case 32: return 6;
    case 64: return 7;
    case 128: return 8;
    default: return -1;
    }
}

// Agrees with coordinateCount for the listed counts: 5 channels give code 13, which has 5
// coordinates. Any other count gives 29, the code preferredColorSpace also uses when it finds no
// value.
QuvColorSpace QuartzelUtilities::deviceColorSpaceForChannelCount(int channelCount)
{
    switch (channelCount) {
    case 3: return 5;
    case 4: return 9;
    case 5: return 13;
    case 6: return 14;
    case 7: return 15;
    case 8: return 16;
    default: return 29;
    }
}

// The number of values alone decides the colour space, so four values are taken as CMYK. The new
// colour is returned unreleased, which leaves the release to the caller.
QuvColorRef QuartzelUtilities::deviceColorFromList(const QList<double>& values)
{
    const QVector<double> coordinates = values.toVector();
    KZRStatus status = KZR_SUCCESS;
    return QuvColorCreate(coordinates.constData(), coordinates.size(),
                          deviceColorSpaceForChannelCount(coordinates.size()), nullptr, &status);
}

QuvColorSpace QuartzelUtilities::preferredColorSpace(const Quvx::Color& color)
{
    // Only the yes or no of each lookup counts here; the pointer is passed because the call
    // demands it and is not read.
    Quvx::ColorValue* value = nullptr;
    const bool hasXyz = color.colorValue(0, value);
    const bool hasLab = color.colorValue(1, value);
    // Lab wins when XYZ is there too, but Lab alone comes last, after codes 4 and 12. A colour
    // with Lab and 12 but no XYZ therefore gives 12, and one with none of them gives 29.
    if (hasXyz)
        return hasLab ? 1 : 0;
    if (color.colorValue(4, value))
        return 4;
    if (color.colorValue(12, value))
        return 12;
    return hasLab ? 1 : 29;
}

// Splits the points into two parallel arrays, each of which needs room for points.size() values,
// since no capacity is passed. An empty list gives -1 like a null array, not 0.
int QuartzelUtilities::blackCurvePointArrays(const QList<BlackCoordinate>& points, double* x, double* y)
{
    if (!x || !y || points.isEmpty())
        return -1;
    for (int i = 0; i < points.size(); ++i) {
        x[i] = points[i].x();
        y[i] = points[i].y();
    }
    return points.size();
}

QList<double> QuartzelUtilities::listFromArray(const double* values, int count)
{
    return listFromArrayRange(values, 0, count);
}

QVector<double> QuartzelUtilities::vectorFromArray(const double* values, int count)
{
    QVector<double> result;
    for (int i = 0; values && i < count; ++i)
        result.append(values[i]);
    return result;
}

QList<double> QuartzelUtilities::listFromArrayRange(const double* values, int first, int count)
{
    QList<double> result;
    // The end is exclusive: first 2 and count 3 copy elements 2, 3 and 4. The array's length is
    // not known here, so the caller keeps the range inside it; a null array or a count below 1
    // gives an empty list.
    for (int i = first; values && i < first + count; ++i)
        result.append(values[i]);
    return result;
}

void QuartzelUtilities::copyToArray(const QList<double>& values, double* array)
{
    // The array must hold at least values.size() numbers; elements beyond that keep their values,
    // and a null array is left alone.
    for (int i = 0; array && i < values.size(); ++i)
        array[i] = values[i];
}

void QuartzelUtilities::copyToArray(const QVector<double>& values, double* array)
{
    for (int i = 0; array && i < values.size(); ++i)
        array[i] = values[i];
}

bool QuartzelUtilities::addNameValue(QuvNameValueMapRef map, const QString& name, const QString& value)
{
    // The temporary UTF-8 buffer lives until the end of this statement, long enough for the engine
    // call that reads it.
    QuvUniStringRef engineName = QuvUniStringCreate(name.toUtf8().constData());
    QuvUniStringRef engineValue = QuvUniStringCreate(value.toUtf8().constData());
    KZRStatus status = KZR_SUCCESS;
    QuvNameValueMapAddValue(map, engineName, engineValue, &status);
    QuvUniStringRelease(engineName);
    QuvUniStringRelease(engineValue);
    return status == KZR_SUCCESS;
}

void QuartzelUtilities::qMapToNameValueMap(QuvNameValueMapRef map, const QMap<QString, QString>& entries)
{
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
        // A failing entry is logged and the others still go in, so the engine map may end up
        // incomplete without the caller being told.
        if (!addNameValue(map, entry.key(), entry.value()))
            Logger::mainLog()->error(LOG_LOCATION, QString::fromLatin1(entryToEngineError).arg(entry.key()));
    }
}

bool QuartzelUtilities::qMapToNameValueMapWithError(QuvNameValueMapRef map, const QMap<QString, QString>& entries,
                                                    QString& error)
{
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
        if (!addNameValue(map, entry.key(), entry.value())) {
            // QMap runs in key order, so on failure the entries with smaller keys are already in
            // the engine map and stay there.
            error = QString::fromLatin1(entryToEngineError).arg(entry.key());
            return false;
        }
    }
    return true;
}

QMap<QString, QString> QuartzelUtilities::nameValueMapToQMap(QuvNameValueMapRef map)
{
    QMap<QString, QString> result;
    KZRStatus status = KZR_SUCCESS;
    int count = 0;
    QuvUniStringRef* names = QuvNameValueMapGetNames(map, &count, &status);
    if (status != KZR_SUCCESS) {
        Logger::mainLog()->error(LOG_LOCATION, QString::fromLatin1(namesToQMapError));
        return result;
    }
    for (int i = 0; names && i < count; ++i) {
        QuvUniStringRef value = QuvNameValueMapGetValue(map, names[i], &status);
        if (status != KZR_SUCCESS) {
            Logger::mainLog()->error(LOG_LOCATION, QString::fromLatin1(entryToQMapError).arg(fromUniString(names[i])));
            // An unreadable value costs only its own entry; the remaining names are still tried.
            continue;
        }
        result.insert(fromUniString(names[i]), fromUniString(value));
        QuvUniStringRelease(value);
    }
    releaseNames(names, count);
    return result;
}

// Adds to the given map instead of clearing it: equal keys are overwritten and others stay. After
// a failure the entries read so far remain in it.
bool QuartzelUtilities::nameValueMapToQMapWithError(QuvNameValueMapRef map, QMap<QString, QString>& entries,
                                                    QString& error)
{
    KZRStatus status = KZR_SUCCESS;
    int count = 0;
    QuvUniStringRef* names = QuvNameValueMapGetNames(map, &count, &status);
    if (status != KZR_SUCCESS) {
        error = QString::fromLatin1(namesToQMapError);
        return false;
    }
    for (int i = 0; names && i < count; ++i) {
        QuvUniStringRef value = QuvNameValueMapGetValue(map, names[i], &status);
        if (status != KZR_SUCCESS) {
            error = QString::fromLatin1(entryToQMapError).arg(fromUniString(names[i]));
            // Leaves the loop rather than the function, so that the names are still released; the
            // kept status then makes the result false.
            break;
        }
        entries.insert(fromUniString(names[i]), fromUniString(value));
        QuvUniStringRelease(value);
    }
    releaseNames(names, count);
    return status == KZR_SUCCESS;
}

bool QuartzelUtilities::loadCxf3NameValueMap(QuvNameValueMapRef map, QMap<QString, QString>& entries)
{
    KZRStatus status = KZR_SUCCESS;
    int count = 0;
    QuvUniStringRef* names = QuvNameValueMapGetNames(map, &count, &status);
    if (status != KZR_SUCCESS) {
        Logger::mainLog()->error(
            LOG_LOCATION,
            QStringLiteral("QuartzelUtilities::loadCxf3NameValueMap(): QuvNameValueMapGetNames() failed. Error = %1.")
                .arg(status));
        return false;
    }
    for (int i = 0; names && i < count; ++i) {
        QuvUniStringRef value = QuvNameValueMapGetValue(map, names[i], &status);
        if (status != KZR_SUCCESS) {
            Logger::mainLog()->error(
                LOG_LOCATION, QStringLiteral("QuartzelUtilities::loadCxf3NameValueMap(): Error getting value for name '%1'.")
                                  .arg(EngineString(names[i]).text()));
            break;
        }
        // Both texts are copied out through the engine's wide form, so the value can be released
        // right after.
        entries.insert(EngineString(names[i]).text(), EngineString(value).text());
        QuvUniStringRelease(value);
    }
    releaseNames(names, count);
    // The result tells whether the names could be read; when a value stops the loop, the entries
    // before it are in the map and the log names the one that failed.
    return true;
}
