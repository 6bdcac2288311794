/*
 * Reads one colour of a measurement from the framework at the moment of the call and keeps no
 * copy. The accessors go through HELD_REFERENCE, so an emptied holder raises an exception before
 * the framework is asked. The numeric attribute readers build on attributeForKey.
 */
#include "MeasurementRep.h"

#include "DeviceException.h"
#include "FrameworkText.h"

#include <cstdlib>

namespace QuorvaneDevice {

MeasurementRep::MeasurementRep(QuvTypeRef color, bool owned)
    : Type(color, owned)
{
}

std::vector<double> MeasurementRep::values() const
{
    QuvTypeRef color = HELD_REFERENCE();
    const QuvIndex count = QuvMeasurementColorGetNumberOfValues(color);
    // Tested before the cast: a negative count turned into size_t would ask for an enormous
    // vector.
    if (count <= 0)
        return {};
    std::vector<double> values(static_cast<size_t>(count));
    if (!QuvMeasurementColorGetDoubleValues(color, values.data(), count))
        return {};
    return values;
}

SpectralRange MeasurementRep::spectralRange() const
{
    QuvTypeRef range = QuvMeasurementColorCopySpectralRange(HELD_REFERENCE());
    if (!range)
        THROW_DEVICE_EXCEPTION("NULL value");
    // The array belongs to this function, so it is released on this path too before the exception
    // leaves.
    if (QuvArrayGetCount(range) != 2) {
        QuvRelease(range);
        THROW_DEVICE_EXCEPTION("Invalid number of indexes in spectral range");
    }
    SpectralRange result;
    result.start = QuvStringGetDoubleValue(QuvArrayGetValueAtIndex(range, 0));
    result.end = QuvStringGetDoubleValue(QuvArrayGetValueAtIndex(range, 1));
    // Released after both entries have been converted, since they were borrowed from the array.
    QuvRelease(range);
    return result;
}

std::string MeasurementRep::attributeForKey(std::string key) const
{
    return textOf(QuvMeasurementColorGetAttribute(HELD_REFERENCE(), frameworkText(key)));
}

int MeasurementRep::intAttributeForKey(std::string key) const
{
    // "2" gives 2, while a missing attribute and a text without leading digits both give 0.
    return std::atoi(attributeForKey(key).c_str());
}

float MeasurementRep::floatAttributeForKey(std::string key) const
{
    return static_cast<float>(std::atof(attributeForKey(key).c_str()));
}

std::string MeasurementRep::colorspace() const
{
    return textOf(QuvMeasurementColorGetColorSpace(HELD_REFERENCE()));
}

}
