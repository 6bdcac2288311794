#pragma once

#include "ColorValueTypes.h"
#include "PooledObject.h"

#include <QColor>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>

namespace QuorvaneDevice {
class MeasurementRep;
}

namespace Quvx {

class CmykColorValue;
class DeviceDependentColorValue;
class LabColorValue;
class MeasuredColorValue;
class Patch;
class PatchLocation;
class RgbColorValue;
class SpectralColorValue;
class XYZColorValue;
class YxyColorValue;

// One colour in one colour space of the colour engine. The coordinates are
// the value's own data; the engine colour is made from them whenever one is
// asked for. Failures are logged on colour-tools stream 0 and reported by a
// false or null answer; the value then stays as it was.
class ColorValue : public QObject, public PooledObject
{
public:
    // What a coordinate accessor answers for a coordinate the value lacks.
    static const double NOT_A_COORDINATE;

    explicit ColorValue(QuvColorSpace colorSpace);
    ColorValue(QuvColorSpace colorSpace, const QVector<double>& coordinates);
    ColorValue(QuvColorSpace colorSpace, const double* values, unsigned long count);
    // Adopts the engine colour and reads it.
    explicit ColorValue(_QuvColor* color);
    ColorValue(const ColorValue& other);
    ~ColorValue() override;

    // Adopts the engine colour as the value's own, then reads it.
    void init(_QuvColor* color);
    // Colour space, coordinates and display colours of the other value.
    void copy(const ColorValue& other);
    ColorValue& operator=(const ColorValue& other);
    // Keeps a copy of the engine colour and reads it; null empties the value.
    void copy(_QuvColor* color);
    ColorValue& operator=(_QuvColor* color);

    // A fresh engine colour of the coordinates, kept by the value until the
    // next request; callers use it within one operation and never release it.
    operator _QuvColor*();

    QuvColorSpace colorSpace() const { return m_colorSpace; }
    Patch* parentPatch() const { return m_parentPatch; }
    void setParentPatch(Patch* patch) { m_parentPatch = patch; }

    // The representation's values as the new coordinates; a device-layer
    // exception (a representation without data) goes to the caller.
    virtual ColorValue& operator=(const QuorvaneDevice::MeasurementRep& representation);
    virtual const QVector<double>& coordinates() const;
    virtual bool setCoordinates(const QVector<double>& coordinates);
    virtual bool hasCoordinates() const;
    virtual QString toString();
    virtual bool withinTolerance(ColorValue* other, double tolerance) const;
    virtual bool isWhite() const;
    virtual bool match(_QuvColor* color);
    virtual bool convertToSrgb(RgbColorValue& rgb);
    // Path of the ICC profile of the value's colour space.
    virtual QString inputProfile() const = 0;
    virtual bool setDisplayRGB(_QuvTransform* transform, RgbColorValue& rgb) = 0;
    virtual bool setDisplayRGB(int display, QColor& colour);
    virtual bool updateRGB(int display, QColor& colour);
    virtual bool checkColorSpace(QuvColorSpace colorSpace) = 0;
    virtual bool checkCoordinates(const QVector<double>& coordinates) const = 0;
    virtual void update();
    virtual _QuvColor* quvUpdate();

    ColorValue& operator+=(const ColorValue& other);
    ColorValue& operator/=(double divisor);

    // Type tests: the out pointer is this value as that class, or null.
    bool toXYZ(XYZColorValue*& out);
    bool toLab(LabColorValue*& out);
    bool toSpectral(SpectralColorValue*& out);
    bool toYxy(YxyColorValue*& out);
    bool toRgb(RgbColorValue*& out);
    bool toCmyk(CmykColorValue*& out);
    bool toDeviceDependent(DeviceDependentColorValue*& out);

    // True for no colour; otherwise whether the engine colour's space is the value's.
    bool checkColorSpace(_QuvColor* color);
    bool isDeviceDependentColorSpace();
    // The parent patch's location, or an empty location for a free value.
    PatchLocation& patchLocation();

    // Display colours on the screens of the desktop (-1: the current display).
    static int currentDisplay();
    static int screenCount();
    QColor& displayRGB(int display);
    // Forgets every display colour, so that each is computed again.
    void clearDisplayColors();
    _QuvTransform* rgbTransform(int display);
    // The profile swatches are painted through: the display's own, or sRGB when it has
    // none or only the linear profile that measuring loads.
    static QString paintingProfilePath(const QString& displayProfile);
    void clearTransform(int display);
    static void clearTransforms(const QVector<QuvColorSpace>& colorSpaces);
    static int transformKey(int display, QuvColorSpace colorSpace) { return display * 1000 + colorSpace; }

    // ICC profile files.
    static int getProfileDeviceType(const QString& path);
    static int getProfileColorSpace(const QString& path);
    static _QuvTransform* createHandleFromTwoProfiles(const QString& source, const QString& destination,
                                                      KZRStatus& status);
    // Converts an engine colour from one profile file to another through a
    // transform made once per pair of files and kept while neither file
    // changes. The result belongs to the caller; null with `status` set on
    // failure, and `transformMade` false when the transform could not be made.
    static _QuvColor* convertBetweenProfiles(const QString& source, const QString& destination, _QuvColor* color,
                                             KZRStatus& status, bool& transformMade);

    // New values; they belong to the caller.
    static ColorValue* colorValueFactory(QuvColorSpace colorSpace);
    static ColorValue* colorValueFactory(const ColorValue* value);
    static ColorValue* colorValueFactory(_QuvColor* color);
    static ColorValue* colorValueFactory(const QColor& colour, DevDependentColorSpace_e colorSpace);
    static ColorValue* factoryHelper(QuvColorSpace colorSpace, const ColorValue* value);
    // A copy of any value, also of those the factory does not make
    // (densities, xy and u'v'); null only for null.
    static ColorValue* duplicate(const ColorValue* value);

    static int colorSpaceCoordinateCount(QuvColorSpace colorSpace);
    static const QVector<QuvColorSpace>& printMeasurementColorSpaces();
    static const QVector<QuvColorSpace>& displayMeasurementColorSpaces();
    static const QVector<QuvColorSpace>& printAndDisplayMeasurementColorSpaces();

protected:
    // The coordinate at an index, or NOT_A_COORDINATE.
    double coordinate(int index) const;
    // Replaces one coordinate when the value holds it; no check.
    bool replaceCoordinate(int index, double value);
    // Stores coordinates without a check.
    void storeCoordinates(const QVector<double>& coordinates) { m_coordinates = coordinates; }
    // Releases the engine colour held.
    void releaseEngineColor();
    // The check of the chromaticities: two coordinates within 0 and the limits.
    static bool checkChromaticity(const QVector<double>& coordinates, double firstLimit, double secondLimit);
    // The engine colour's space checked first: a colour of another space is
    // refused (the check logs why) and the value stays as it was.
    bool assignFromEngineColor(_QuvColor* color);
    // This value's engine colour through the transform into rgb.
    bool applyTransform(_QuvTransform* transform, RgbColorValue& rgb);

private:
    friend class MeasuredColorValue;

    // Reads colour space, count and coordinates of an engine colour; logs
    // with the operation's name and answers false on an engine failure.
    static bool readEngineColor(_QuvColor* color, const char* operation, QuvColorSpace& colorSpace,
                                QVector<double>& coordinates);
    QColor computeDisplayColor(int display);

    QMap<int, QColor> m_displayColors;
    QVector<double> m_coordinates;
    QuvColorSpace m_colorSpace;
    _QuvColor* m_quvColor = nullptr;
    Patch* m_parentPatch = nullptr;
};

}
