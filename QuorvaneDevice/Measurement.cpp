/*
 * Wraps a framework measurement and keeps a list of its color representations. The constructors
 * read that list through readRepresentations(), and the lookup by index and the search for all
 * matches use it. The mode, the color space names and the single color lookup ask the framework
 * each time.
 */
#include "Measurement.h"

#include "DeviceException.h"
#include "FrameworkText.h"

#include <algorithm>

namespace QuorvaneDevice {

Measurement::Measurement(QuvTypeRef measurement, bool owned)
    : Type(measurement, owned)
{
    readRepresentations();
}

namespace {

// A copy needs a measurement to copy.
const Type& heldSource(const Measurement& source)
{
    if (!source.typeRef())
        THROW_DEVICE_EXCEPTION("NULL value");
    return source;
}

}

// heldSource() runs before the base is built, so copying an empty measurement throws before
// anything is read from it.
Measurement::Measurement(const Measurement& other)
    : Type(heldSource(other))
{
    readRepresentations();
}

Measurement& Measurement::operator=(const Measurement& other)
{
    Type::operator=(other);
    m_representations = other.m_representations;
    return *this;
}

void Measurement::readRepresentations()
{
    const QuvIndex count = QuvMeasurementGetColorCount(typeRef());
    for (QuvIndex index = 0; index < count; ++index) {
        QuvTypeRef color = QuvMeasurementGetColorAtIndex(typeRef(), index);
        // Missing colors are skipped, so positions can shift: if color 1 of 0 to 2 is missing,
        // index 1 of the list holds color 2.
        if (color)
            m_representations.emplace_back(color, false);
    }
}

std::string Measurement::mode() const
{
    return textOf(QuvMeasurementGetMode(HELD_REFERENCE()));
}

std::vector<std::string> Measurement::availableColorspaceRepresentations() const
{
    QuvTypeRef names = QuvMeasurementCopyColorSpaces(HELD_REFERENCE());
    if (!names)
        THROW_DEVICE_EXCEPTION("NULL value");
    std::vector<std::string> result;
    const QuvIndex count = QuvArrayGetCount(names);
    for (QuvIndex index = 0; index < count; ++index) {
        const std::string name = textOf(QuvArrayGetValueAtIndex(names, index));
        if (std::find(result.begin(), result.end(), name) == result.end())
            result.push_back(name);
    }
    // The array came from a Copy call and is released here; the Get results elsewhere are not.
    QuvRelease(names);
    return result;
}

MeasurementRep Measurement::representationForColorspace(std::string name) const
{
    QuvTypeRef color = QuvMeasurementGetColorForColorSpace(HELD_REFERENCE(), frameworkText(name));
    // No match throws here, while representationsForColorspace() returns an empty list.
    if (!color)
        THROW_DEVICE_EXCEPTION("NULL value");
    return MeasurementRep(color, false);
}

std::vector<MeasurementRep> Measurement::representationsForColorspace(std::string name)
{
    HELD_REFERENCE();
    std::vector<MeasurementRep> found;
    for (const MeasurementRep& representation : m_representations) {
        if (representation.colorspace() == name)
            found.push_back(representation);
    }
    return found;
}

const MeasurementRep& Measurement::representationAtIndex(size_t index) const
{
    if (index >= m_representations.size())
        THROW_DEVICE_EXCEPTION("Out of bounds");
    // The reference points into the list and stays valid only until this measurement is assigned
    // to or destroyed.
    return m_representations[index];
}

}
