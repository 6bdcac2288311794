#pragma once

#include <Quartzel.h>

#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

class BlackCoordinate;

namespace Quvx {
class Color;
}

// The engine string as a QString, read as UTF-8; empty for null.
QString fromUniString(QuvUniStringRef string);

// Static helpers between Qt types and the colour engine: name/value maps,
// daylight chromaticities, colour-space names and coordinate counts, arrays
// of numbers and black-curve points. Errors go to the main log unless said.
class QuartzelUtilities
{
public:
    // D50, D55, D65 and D75 in kelvin for the indices 0 to 3; -1 otherwise.
    static int daylightTemperature(int index);
    static QList<double> daylightChromaticity(int index);
    // [x, y] of the daylight illuminant of the temperature; empty on failure
    // (logged in the display log).
    static QList<double> convertColorTempTo_xy(int kelvin);

    static QString colorSpaceShortName(QuvColorSpace colorSpace);
    static int coordinateCount(QuvColorSpace colorSpace);
    static int channelCountForProfileKind(int profileKind);
    static QuvColorSpace deviceColorSpaceForChannelCount(int channelCount);
    // A new engine colour of the device values; the caller releases it.
    static QuvColorRef deviceColorFromList(const QList<double>& values);
    static QuvColorSpace preferredColorSpace(const Quvx::Color& color);

    // Writes the points into the arrays in list order; the count, or -1 for a
    // null array or an empty list.
    static int blackCurvePointArrays(const QList<BlackCoordinate>& points, double* x, double* y);

    static QList<double> listFromArray(const double* values, int count);
    static QVector<double> vectorFromArray(const double* values, int count);
    static QList<double> listFromArrayRange(const double* values, int first, int count);
    static void copyToArray(const QList<double>& values, double* array);
    static void copyToArray(const QVector<double>& values, double* array);

    static bool addNameValue(QuvNameValueMapRef map, const QString& name, const QString& value);
    static void qMapToNameValueMap(QuvNameValueMapRef map, const QMap<QString, QString>& entries);
    static QMap<QString, QString> nameValueMapToQMap(QuvNameValueMapRef map);
    static bool loadCxf3NameValueMap(QuvNameValueMapRef map, QMap<QString, QString>& entries);
    static bool qMapToNameValueMapWithError(QuvNameValueMapRef map, const QMap<QString, QString>& entries,
                                            QString& error);
    static bool nameValueMapToQMapWithError(QuvNameValueMapRef map, QMap<QString, QString>& entries,
                                            QString& error);
};
