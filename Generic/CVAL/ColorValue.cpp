/*
 * Holds a list of coordinates with its colour space and trades colours with the Quartzel engine in
 * both directions. Converting a value to an engine colour goes through quvUpdate, which builds a
 * new one from the current coordinates and keeps it in m_handle. Assigning an engine colour copies
 * its coordinates in, provided the colour spaces agree. Engine failures are logged rather than
 * thrown.
 */
#include "ColorValue.h"

#include "Logger.h"
#include "SourceLocation.h"

#include <Quartzel/QuartzelColors.h>

namespace CVAL {

// Returned by coordinate() for an index past the end of the list, so a reader can tell a missing
// coordinate from a real 0.
const double ColorValue::NOT_A_COORDINATE = -10000.0;
const double ColorValue::ZERO_THRESHOLD = 0.001;

ColorValue::ColorValue(QuvColorSpace colorSpace) : m_colorSpace(colorSpace) {}

ColorValue::ColorValue(QuvColorSpace colorSpace, const std::vector<double>& coordinates)
    : m_coordinates(coordinates), m_colorSpace(colorSpace)
{
}

// The engine colour is not copied: each value releases its own, and a shared one would be released
// twice.
ColorValue::ColorValue(const ColorValue& other) : m_coordinates(other.m_coordinates), m_colorSpace(other.m_colorSpace)
{
}

// The old engine colour goes because it was made from the coordinates being replaced. The
// self-assignment test keeps a value from dropping its colour for nothing.
ColorValue& ColorValue::operator=(const ColorValue& other)
{
    if (this != &other) {
        quvRelease();
        m_coordinates = other.m_coordinates;
        m_colorSpace = other.m_colorSpace;
    }
    return *this;
}

ColorValue::~ColorValue()
{
    quvRelease();
}

void ColorValue::quvRelease()
{
    if (m_handle)
        QuvColorRelease(m_handle);
    m_handle = nullptr;
}

// The value owns the result, so a caller must not release it, and it is given up at the next
// conversion, copy assignment or destruction.
_QuvColor* ColorValue::quvUpdate()
{
    quvRelease();
    KZRStatus status = 0;
    _QuvColor* color =
        QuvColorCreate(m_coordinates.data(), int(m_coordinates.size()), m_colorSpace, nullptr, &status);
    if (status != 0) {
        // A failed call may still have handed back an object, which nobody else would release.
        if (color)
            QuvColorRelease(color);
        Logger::getInstance()->error(CAL_LOCATION,
                                     QStringLiteral("ColorValue::quvUpdate(): QuvColorCreate() failed. Error=%1.").arg(status));
        return nullptr;
    }
    m_handle = color;
    return m_handle;
}

ColorValue::operator _QuvColor*()
{
    return quvUpdate();
}

ColorValue& ColorValue::operator=(_QuvColor* const& color)
{
    Logger* logger = Logger::getInstance();
    if (!color) {
        logger->error(CAL_LOCATION, QStringLiteral("NULL QuvColorRef."));
        return *this;
    }
    KZRStatus status = 0;
    const QuvColorSpace space = QuvColorGetColorSpace(color, &status);
    if (status != 0) {
        logger->error(CAL_LOCATION, QStringLiteral("QuvColorGetColorSpace() failed. Error = %1.").arg(status));
        return *this;
    }
    if (space != m_colorSpace) {
        logger->error(CAL_LOCATION,
                      QStringLiteral("Attempt to assign color from colorspace %1 to colorspace %2.").arg(space).arg(m_colorSpace));
        return *this;
    }
    const int count = QuvColorGetNumberOfCoordinates(color, &status);
    if (status != 0) {
        logger->error(CAL_LOCATION, QStringLiteral("QuvColorGetNumberOfCoordinates() failed. Error = %1.").arg(status));
        return *this;
    }
    // Each refusal above leaves the coordinates unchanged. The list is sized first because the
    // engine writes straight into its storage; a negative count gives an empty list.
    m_coordinates.resize(size_t(count > 0 ? count : 0), 0.0);
    QuvColorGetCoordinates(color, m_coordinates.data(), &status);
    if (status != 0)
        logger->error(CAL_LOCATION, QStringLiteral("QuvColorGetCoordinates() failed. Error = %1.").arg(status));
    return *this;
}

double ColorValue::coordinate(size_t index) const
{
    return index < m_coordinates.size() ? m_coordinates[index] : NOT_A_COORDINATE;
}

// Changes an existing slot only and never grows the list: index 2 of a two-coordinate value is
// ignored. An engine colour made earlier keeps the old number until the next conversion.
void ColorValue::setCoordinate(size_t index, double value)
{
    if (index < m_coordinates.size())
        m_coordinates[index] = value;
}

}
