/*
 * Holds a colour as coordinates plus a colour space and exchanges it with engine colours. Reading
 * runs through update(), which takes space and coordinates from the engine colour held; writing
 * runs through quvUpdate(), which drops that engine colour and builds a new one from the
 * coordinates. The coordinates are therefore the data that counts, and the engine colour held may
 * lag behind them until the next quvUpdate(). Subclasses decide through checkColorSpace() and
 * checkCoordinates() what a value accepts. The value owns its engine colour but only points to its
 * parent patch.
 */
#include "ColorValue.h"

#include "CmykColorValue.h"
#include "ColorToolsLog.h"
#include "DeviceDependentColorValue.h"
#include "LabColorValue.h"
#include "MeasurementRep.h"
#include "Patch.h"
#include "PatchLocation.h"
#include "RgbColorValue.h"
#include "SpectralColorValue.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <algorithm>
#include <cmath>

namespace Quvx {

const double ColorValue::NOT_A_COORDINATE = -10000.0;

namespace {

// One static object, because patchLocation() has to return a reference that outlives the call even
// when there is no patch.
PatchLocation& noLocation()
{
    static PatchLocation location;
    return location;
}

// A null array or a count of 0 gives an empty vector, so the constructor can pass its arguments on
// unchecked.
QVector<double> vectorOf(const double* values, unsigned long count)
{
    if (!values || count == 0)
        return QVector<double>();
    QVector<double> vector(static_cast<int>(count));
    std::copy(values, values + count, vector.data());
    return vector;
}

// Writes out in either case: when the class does not fit, the caller's earlier pointer is replaced
// by null.
template <typename Value>
bool typedAs(ColorValue* value, Value*& out)
{
    out = dynamic_cast<Value*>(value);
    return out != nullptr;
}

// Coordinates scaled by 10000 and cut toward zero, the resolution of match.
bool sameAtMatchResolution(double a, double b)
{
    // 1.00001 and 1.00009 both give 10000 and are the same, while 0.99999 gives 9999 and so
    // differs from 1.00001, although the two lie closer together.
    return std::trunc(a * 10000.0) == std::trunc(b * 10000.0);
}

}

ColorValue::ColorValue(QuvColorSpace colorSpace)
    : m_colorSpace(colorSpace)
{
}

ColorValue::ColorValue(QuvColorSpace colorSpace, const QVector<double>& coordinates)
    : m_coordinates(coordinates)
    , m_colorSpace(colorSpace)
{
}

ColorValue::ColorValue(QuvColorSpace colorSpace, const double* values, unsigned long count)
    : m_coordinates(vectorOf(values, count))
    , m_colorSpace(colorSpace)
{
}

ColorValue::ColorValue(_QuvColor* color)
    : m_colorSpace(kQuvColorSpace_None)
    , m_quvColor(color)
{
    // During construction this runs ColorValue::update(), even if a subclass overrides it. A null
    // colour leaves an empty value of space None.
    update();
}

// The engine colour and the parent patch are left null on purpose: two values holding one engine
// colour would both release it, and a copy does not belong to the patch of its source. QObject
// cannot be copied, so that base starts fresh.
ColorValue::ColorValue(const ColorValue& other)
    : QObject()
    , m_displayColors(other.m_displayColors)
    , m_coordinates(other.m_coordinates)
    , m_colorSpace(other.m_colorSpace)
{
}

ColorValue::~ColorValue()
{
    releaseEngineColor();
}

// The pointer is nulled after the release, so a repeated call, for example from the destructor,
// does nothing.
void ColorValue::releaseEngineColor()
{
    if (m_quvColor)
        QuvColorRelease(m_quvColor);
    m_quvColor = nullptr;
}

void ColorValue::init(_QuvColor* color)
{
    // When the value is given the engine colour it already holds, releasing it would leave
    // update() reading a dead colour.
    if (color != m_quvColor)
        releaseEngineColor();
    m_quvColor = color;
    m_parentPatch = nullptr;
    update();
}

// Takes over the other value's colour space as it is, without asking checkColorSpace(). The value
// ends up without a parent patch, so the caller has to set one again if it needs it.
void ColorValue::copy(const ColorValue& other)
{
    // Without this test a self-copy would lose the parent patch.
    if (&other == this)
        return;
    // The engine colour held describes the old coordinates; quvUpdate() makes a new one when it is
    // needed.
    releaseEngineColor();
    m_displayColors = other.m_displayColors;
    m_coordinates = other.m_coordinates;
    m_colorSpace = other.m_colorSpace;
    m_parentPatch = nullptr;
}

ColorValue& ColorValue::operator=(const ColorValue& other)
{
    copy(other);
    return *this;
}

void ColorValue::copy(_QuvColor* color)
{
    // Copied before the own colour goes, which may be the one given.
    KZRStatus status = KZR_SUCCESS;
    _QuvColor* kept = color ? QuvColorCopy(color, &status) : nullptr;
    // A failed copy continues like a null colour: nothing is kept and update() empties the value.
    if (status != KZR_SUCCESS && kept) {
        QuvColorRelease(kept);
        kept = nullptr;
    }
    releaseEngineColor();
    m_quvColor = kept;
    m_parentPatch = nullptr;
    update();
}

ColorValue& ColorValue::operator=(_QuvColor* color)
{
    copy(color);
    return *this;
}

// Null passes the check, so assigning it empties the value and answers true.
bool ColorValue::assignFromEngineColor(_QuvColor* color)
{
    if (!checkColorSpace(color))
        return false;
    copy(color);
    return true;
}

// Leaves rgb untouched when the transform fails. The engine colour made by the transform belongs
// to this method and is released on both paths.
bool ColorValue::applyTransform(_QuvTransform* transform, RgbColorValue& rgb)
{
    KZRStatus status = KZR_SUCCESS;
    _QuvColor* result = QuvTransformDoTransform(transform, quvUpdate(), &status);
    if (!result || status != KZR_SUCCESS) {
        QuvColorRelease(result);
        return false;
    }
    rgb = result;
    QuvColorRelease(result);
    return true;
}

// The values are fetched before anything is changed, so an exception leaves the value intact. They
// then pass through setCoordinates(), and a set that checkCoordinates() refuses leaves the old
// coordinates in place.
ColorValue& ColorValue::operator=(const QuorvaneDevice::MeasurementRep& representation)
{
    const std::vector<double> values = representation.values();
    setCoordinates(QVector<double>(values.begin(), values.end()));
    return *this;
}

ColorValue::operator _QuvColor*()
{
    return quvUpdate();
}

const QVector<double>& ColorValue::coordinates() const
{
    return m_coordinates;
}

bool ColorValue::setCoordinates(const QVector<double>& coordinates)
{
    if (!checkCoordinates(coordinates))
        return false;
    m_coordinates = coordinates;
    // The display colours were computed from the old coordinates; displayRGB() computes them again
    // on demand. The engine colour needs no such step, since quvUpdate() rebuilds it each time.
    m_displayColors.clear();
    return true;
}

bool ColorValue::hasCoordinates() const
{
    return !m_coordinates.isEmpty();
}

QString ColorValue::toString()
{
    return QStringLiteral("<Not yet implemented>");
}

// Compares coordinate by coordinate, not by a colour distance, and needs a non-null other value.
// The limit itself is outside: with a tolerance of 0.5, 50.0 and 50.25 agree but 50.0 and 50.5 do
// not, and a tolerance of 0 refuses even equal coordinates. Two values of one space without
// coordinates agree.
bool ColorValue::withinTolerance(ColorValue* other, double tolerance) const
{
    const QVector<double>& theirs = other->coordinates();
    if (m_colorSpace != other->m_colorSpace || m_coordinates.size() != theirs.size()) {
        logError(LOG_LOCATION, QStringLiteral("ColorValue::withinTolerance(): Attempted to compare incompatible "
                                              "ColorValues (colorspace1=%1, colorspace2=%2) (size1=%3, size2=%4).")
                                   .arg(m_colorSpace)
                                   .arg(other->m_colorSpace)
                                   .arg(m_coordinates.size())
                                   .arg(theirs.size()));
        return false;
    }
    for (int i = 0; i < m_coordinates.size(); ++i) {
        if (std::fabs(m_coordinates[i] - theirs[i]) >= tolerance)
            return false;
    }
    return true;
}

bool ColorValue::isWhite() const
{
    return false;
}

// Only as many coordinates as the engine colour has are compared; further ones of this value are
// ignored. An engine colour with more coordinates than the value never matches.
bool ColorValue::match(_QuvColor* color)
{
    if (!checkColorSpace(color))
        return false;
    // The buffer is shared by all calls, so they must not overlap. Its size is the reason for the
    // bound of 100 below, which has to be tested before the engine writes the coordinates.
    static double scratch[100];
    KZRStatus status = KZR_SUCCESS;
    const int count = QuvColorGetNumberOfCoordinates(color, &status);
    if (status != KZR_SUCCESS || count < 0 || count > 100 || count > m_coordinates.size())
        return false;
    QuvColorGetCoordinates(color, scratch, &status);
    if (status != KZR_SUCCESS)
        return false;
    for (int i = 0; i < count; ++i) {
        if (!sameAtMatchResolution(m_coordinates[i], scratch[i]))
            return false;
    }
    return true;
}

bool ColorValue::convertToSrgb(RgbColorValue& rgb)
{
    // Set first, so that a caller who ignores a false answer finds black instead of an earlier
    // colour.
    rgb.setCoordinates({0.0, 0.0, 0.0});
    QuvColorSpaceDefinitionRef srgb = QuvCreate_sRGB_ColorSpaceDefinition();
    KZRStatus status = KZR_SUCCESS;
    _QuvColor* converted = QuvConvertColorWithColorSpaceDefinition(quvUpdate(), srgb, &status);
    // The definition is needed only for the conversion, and releasing it before the result is
    // tested covers success and failure alike.
    QuvColorSpaceDefinitionRelease(srgb);
    if (!converted || status != KZR_SUCCESS) {
        QuvColorRelease(converted);
        logError(LOG_LOCATION, QStringLiteral("ColorValue::convertToSrgb(): "
                                              "QuvConvertColorWithColorSpaceDefinition() failed. Error=%1.")
                                   .arg(status));
        return false;
    }
    rgb = converted;
    QuvColorRelease(converted);
    return true;
}

// The coordinates are collected in a local vector and handed out only after the last engine call
// succeeded, so a failure never leaves them half read. The colour space is the exception: it
// becomes None when the engine cannot tell it, and stays untouched when a later step fails.
bool ColorValue::readEngineColor(_QuvColor* color, const char* operation, QuvColorSpace& colorSpace,
                                 QVector<double>& coordinates)
{
    const QString prefix = QString::fromLatin1(operation);
    KZRStatus status = KZR_SUCCESS;
    const QuvColorSpace space = QuvColorGetColorSpace(color, &status);
    if (status != KZR_SUCCESS) {
        logError(LOG_LOCATION, prefix + QStringLiteral("QuvColorGetColorSpace() failed. Error=%1.").arg(status));
        colorSpace = kQuvColorSpace_None;
        return false;
    }
    const int count = QuvColorGetNumberOfCoordinates(color, &status);
    if (status != KZR_SUCCESS || count < 0) {
        logError(LOG_LOCATION,
                 prefix + QStringLiteral("QuvColorGetNumberOfCoordinates() failed. Error=%1.").arg(status));
        return false;
    }
    QVector<double> values(count);
    if (count > 0)
        QuvColorGetCoordinates(color, values.data(), &status);
    if (status != KZR_SUCCESS) {
        logError(LOG_LOCATION, prefix + QStringLiteral("QuvColorGetCoordinates() failed. Error=%1.").arg(status));
        return false;
    }
    colorSpace = space;
    coordinates = values;
    return true;
}

void ColorValue::update()
{
    if (!m_quvColor) {
        m_colorSpace = kQuvColorSpace_None;
        m_coordinates.clear();
        m_displayColors.clear();
        return;
    }
    QuvColorSpace space = m_colorSpace;
    QVector<double> values;
    if (readEngineColor(m_quvColor, "ColorValue::update(): ", space, values)) {
        m_coordinates = values;
        m_displayColors.clear();
    }
    // Stored after a failed read as well: space is None if the colour space could not be read, and
    // otherwise still the old one. The coordinates survive both failures.
    m_colorSpace = space;
}

// Builds a new engine colour on every call, because coordinates can change without the one held
// being told. Each call releases the previous colour, so a pointer from an earlier call is dead
// afterwards and two results cannot be used side by side.
_QuvColor* ColorValue::quvUpdate()
{
    releaseEngineColor();
    KZRStatus status = KZR_SUCCESS;
    m_quvColor = QuvColorCreate(m_coordinates.constData(), m_coordinates.size(), m_colorSpace, nullptr, &status);
    if (status != KZR_SUCCESS || !m_quvColor) {
        releaseEngineColor();
        logError(LOG_LOCATION, QStringLiteral("ColorValue::quvUpdate(): QuvColorCreate() failed. Error=%1.").arg(status));
        return nullptr;
    }
    // The new colour was made from coordinates and colour space alone, so the patch's location has
    // to be written into it each time.
    if (m_parentPatch)
        m_parentPatch->location.write(m_quvColor);
    return m_quvColor;
}

// Together with operator/= this allows averaging: (10, 20, 30) plus (20, 40, 60), divided by 2,
// gives (15, 30, 45). Sums are stored without checkCoordinates(), so they may pass through ranges
// it would refuse. On a mismatch the value stays unchanged and only the log tells.
ColorValue& ColorValue::operator+=(const ColorValue& other)
{
    const QVector<double>& theirs = other.coordinates();
    if (m_colorSpace != other.m_colorSpace) {
        logError(LOG_LOCATION, QStringLiteral("ColorValue::operator+=(): colorspace mismatch (%1, %2).")
                                   .arg(m_colorSpace)
                                   .arg(other.m_colorSpace));
        return *this;
    }
    if (m_coordinates.size() != theirs.size()) {
        logError(LOG_LOCATION, QStringLiteral("ColorValue::operator+=(): coordinate length mismatch (%1, %2).")
                                   .arg(m_coordinates.size())
                                   .arg(theirs.size()));
        return *this;
    }
    for (int i = 0; i < m_coordinates.size(); ++i)
        m_coordinates[i] += theirs[i];
    return *this;
}

ColorValue& ColorValue::operator/=(double divisor)
{
    // A divisor of either sign below 0.0001 in size counts as zero: 0.00005 is refused, 0.0001 and
    // -0.5 are used.
    if (std::fabs(divisor) < 0.0001) {
        logError(LOG_LOCATION, QStringLiteral("ColorValue::operator/=(): Attempted to divide by zero."));
        return *this;
    }
    for (double& value : m_coordinates)
        value /= divisor;
    return *this;
}

// This and the type tests that follow convert nothing and look at the object's class, not at its
// colour space. The pointer given out is this same object, so it brings no ownership.
bool ColorValue::toXYZ(XYZColorValue*& out)
{
    return typedAs(this, out);
}

bool ColorValue::toLab(LabColorValue*& out)
{
    return typedAs(this, out);
}

bool ColorValue::toSpectral(SpectralColorValue*& out)
{
    return typedAs(this, out);
}

bool ColorValue::toYxy(YxyColorValue*& out)
{
    return typedAs(this, out);
}

bool ColorValue::toRgb(RgbColorValue*& out)
{
    return typedAs(this, out);
}

bool ColorValue::toCmyk(CmykColorValue*& out)
{
    return typedAs(this, out);
}

bool ColorValue::toDeviceDependent(DeviceDependentColorValue*& out)
{
    return typedAs(this, out);
}

// Asks the engine for the colour's space and leaves the decision to the subclass's overload.
bool ColorValue::checkColorSpace(_QuvColor* color)
{
    if (!color)
        return true;
    KZRStatus status = KZR_SUCCESS;
    const QuvColorSpace space = QuvColorGetColorSpace(color, &status);
    if (status != KZR_SUCCESS) {
        logError(LOG_LOCATION,
                 QStringLiteral("ColorValue::checkColorSpace(): QuvColorGetColorSpace() failed. Error=%1.").arg(status));
        return false;
    }
    return checkColorSpace(space);
}

bool ColorValue::isDeviceDependentColorSpace()
{
    switch (m_colorSpace) {
    case kQuvColorSpace_RGB:
    case kQuvColorSpace_CMYK:
    case kQuvColorSpace_CMYKPlus1:
    case kQuvColorSpace_CMYKPlus2:
    case kQuvColorSpace_CMYKPlus3:
    case kQuvColorSpace_CMYKPlus4:
        return true;
    case kQuvColorSpace_XYZ:
    case kQuvColorSpace_Lab:
    case kQuvColorSpace_Yxy:
    case kQuvColorSpace_Spectral:
    case kQuvColorSpace_LCh:
        return false;
    default:
        // Spaces not listed above, None among them, are logged and treated as not device
        // dependent.
        logError(LOG_LOCATION,
                 QStringLiteral("ColorValue::isDeviceDependentColorSpace(): Unknown colorSpace %1.").arg(m_colorSpace));
        return false;
    }
}

PatchLocation& ColorValue::patchLocation()
{
    return m_parentPatch ? m_parentPatch->location : noLocation();
}

// For a value with three coordinates, the indexes -1 and 3 both give NOT_A_COORDINATE, so callers
// can ask without knowing the size.
double ColorValue::coordinate(int index) const
{
    return index >= 0 && index < m_coordinates.size() ? m_coordinates[index] : NOT_A_COORDINATE;
}

bool ColorValue::replaceCoordinate(int index, double value)
{
    if (index < 0 || index >= m_coordinates.size())
        return false;
    m_coordinates[index] = value;
    return true;
}

bool ColorValue::checkChromaticity(const QVector<double>& coordinates, double firstLimit, double secondLimit)
{
    if (coordinates.size() != 2) {
        logError(LOG_LOCATION, QStringLiteral("Expected 2 coordinates, got %1.").arg(coordinates.size()));
        return false;
    }
    // Both ends are included: with limits 0.8 and 0.9, (0.8, 0.0) passes and (0.81, 0.3) fails. A
    // NaN fails too, as its comparisons are false.
    const bool inside = coordinates[0] >= 0.0 && coordinates[0] <= firstLimit && coordinates[1] >= 0.0
        && coordinates[1] <= secondLimit;
    if (!inside) {
        logError(LOG_LOCATION, QStringLiteral("Bad coordinate value(s) = (%1, %2).").arg(coordinates[0]).arg(coordinates[1]));
        return false;
    }
    return true;
}

int ColorValue::colorSpaceCoordinateCount(QuvColorSpace colorSpace)
{
    // Starts at 0 so that a failed lookup that writes nothing answers 0.
    int count = 0;
    if (!QuvColorSpaceCoordinateCount(colorSpace, &count))
        logError(LOG_LOCATION,
                 QStringLiteral("ColorValue::colorSpaceCoordinateCount(): Unsupported Quv ColorSpace %1.").arg(colorSpace));
    return count;
}

// The list is built on first use and shared by reference. Spectral is in all three lists; print
// adds Lab, display adds XYZ, and the combined list has both.
const QVector<QuvColorSpace>& ColorValue::printMeasurementColorSpaces()
{
    static const QVector<QuvColorSpace> spaces{kQuvColorSpace_Spectral, kQuvColorSpace_Lab};
    return spaces;
}

const QVector<QuvColorSpace>& ColorValue::displayMeasurementColorSpaces()
{
    static const QVector<QuvColorSpace> spaces{kQuvColorSpace_Spectral, kQuvColorSpace_XYZ};
    return spaces;
}

const QVector<QuvColorSpace>& ColorValue::printAndDisplayMeasurementColorSpaces()
{
    static const QVector<QuvColorSpace> spaces{kQuvColorSpace_Spectral, kQuvColorSpace_XYZ, kQuvColorSpace_Lab};
    return spaces;
}

}
