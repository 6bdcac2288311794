/*
 * Keeps a set of heap-allocated measured values, finds them by a linear search on their
 * measurement condition and fills the set from an instrument measurement. The container holds raw
 * pointers, so copying duplicates the values and releasing deletes them before clearing. Import
 * works out the condition of each representation and merges it into the value already held for
 * that condition, or builds a new one. Pointers given out by the lookups still belong to the set
 * and dangle after a replacement or release.
 */
#include "MeasuredColor.h"

#include "ColorToolsLog.h"
#include "DeviceConstants.h"
#include "Measurement.h"

#include <memory>

namespace Quvx {

// The base must start empty: copying it would share the pointers, and both destructors would then
// delete them.
MeasuredColor::MeasuredColor(const MeasuredColor& other)
    : QVector<MeasuredColorValue*>()
{
    copy(other);
}

MeasuredColor::~MeasuredColor()
{
    releaseAllMeasuredColors();
}

void MeasuredColor::copy(const MeasuredColor& other)
{
    // Appending to the vector being walked would upset the loop, so a copy from itself does
    // nothing.
    if (&other == this)
        return;
    reserve(size() + other.size());
    for (const MeasuredColorValue* value : other)
        append(new MeasuredColorValue(*value));
}

MeasuredColor& MeasuredColor::operator=(const MeasuredColor& other)
{
    if (&other != this) {
        // copy() appends, so the old values must go first. The self test keeps this from deleting
        // the source.
        releaseAllMeasuredColors();
        copy(other);
    }
    return *this;
}

MeasuredColor& MeasuredColor::operator=(const MeasuredColorValue* value)
{
    // Null leaves the set unchanged. The copy is made before any old value is deleted, so value
    // may point at the very element it replaces.
    if (value)
        setMeasuredColorValue(new MeasuredColorValue(*value));
    return *this;
}

int MeasuredColor::indexOfCondition(eIlluminationMode condition) const
{
    for (int i = 0; i < size(); ++i) {
        if (at(i)->measurementCondition() == condition)
            return i;
    }
    return -1;
}

bool MeasuredColor::setMeasuredColorValue(MeasuredColorValue* value)
{
    if (!value)
        return false;
    const int index = indexOfCondition(value->measurementCondition());
    if (index < 0) {
        append(value);
        return true;
    }
    MeasuredColorValue* replaced = at(index);
    // Storing a pointer the set already holds at this place must not delete it.
    if (replaced != value) {
        (*this)[index] = value;
        delete replaced;
    }
    return true;
}

bool MeasuredColor::measuredColorValue(eIlluminationMode condition, MeasuredColorValue*& out) const
{
    const int index = indexOfCondition(condition);
    // A miss leaves out as it was, unlike the two lookups below, which set it to null.
    if (index < 0)
        return false;
    out = at(index);
    return true;
}

bool MeasuredColor::measuredColorValue(MeasuredColorValue*& out) const
{
    out = isEmpty() ? nullptr : first();
    return out != nullptr;
}

bool MeasuredColor::measuredColorByIndex(unsigned long index, MeasuredColorValue*& out) const
{
    // The index is narrowed to int only once it is known to be below size().
    out = index < static_cast<unsigned long>(size()) ? at(static_cast<int>(index)) : nullptr;
    return out != nullptr;
}

void MeasuredColor::releaseAllMeasuredColors()
{
    for (MeasuredColorValue* value : qAsConst(*this))
        delete value;
    clear();
}

void MeasuredColor::setParentPatch(Patch* patch)
{
    for (MeasuredColorValue* value : qAsConst(*this))
        value->setParentPatch(patch);
}

// Reflective and OBC measurements take their condition from the illumination attribute; emissive
// and ambient ones follow from the mode alone. An unmatched attribute gives none silently, while
// an unknown mode is logged.
eIlluminationMode MeasuredColor::illuminationModeForRepresentation(const std::string& mode,
                                                                   QuorvaneDevice::MeasurementRep& representation)
{
    if (mode == "Reflective" || mode == "OBC") {
        const std::string illumination = representation.attributeForKey(QuorvaneDevice::kQuvDeviceAttributeIllumination);
        if (illumination == QuorvaneDevice::kQuvDeviceIlluminationM0)
            return ILLUMINATION_M0;
        if (illumination == QuorvaneDevice::kQuvDeviceIlluminationM1)
            return ILLUMINATION_M1;
        if (illumination == QuorvaneDevice::kQuvDeviceIlluminationM2)
            return ILLUMINATION_M2;
        return ILLUMINATION_NONE;
    }
    if (mode == "Emissive")
        return ILLUMINATION_EMISSIVE;
    if (mode == "Ambient")
        return ILLUMINATION_AMBIENT;
    logMessage(QStringLiteral("Unable to create MeasureColorValue from QZD Measurement for illumination mode [%1]")
                   .arg(QString::fromStdString(mode)));
    return ILLUMINATION_NONE;
}

bool MeasuredColor::setMeasuredColorValues(QuorvaneDevice::Measurement& measurement)
{
    const std::vector<std::string> names = measurement.availableColorspaceRepresentations();
    const std::string mode = measurement.mode();
    for (const std::string& name : names) {
        for (QuorvaneDevice::MeasurementRep& representation : measurement.representationsForColorspace(name)) {
            const eIlluminationMode condition = illuminationModeForRepresentation(mode, representation);
            // A representation without a known condition is skipped and does not make the import
            // fail.
            if (condition == ILLUMINATION_NONE)
                continue;
            MeasuredColorValue* existing = nullptr;
            // Representations of one condition share one value. With XYZ and Lab both under M0,
            // the first creates the M0 value and the second is added to it. A failure stops the
            // import, and what was stored before stays in the set.
            if (measuredColorValue(condition, existing)) {
                if (!existing->setColorValue(representation)) {
                    logError(LOG_LOCATION, QStringLiteral("MeasuredColor::setMeasuredColorValues: Unable to convert "
                                                          "MeasurementRep into MeasureColorValue"));
                    return false;
                }
                continue;
            }
            auto created = std::make_unique<MeasuredColorValue>(condition, nullptr);
            if (!created->setColorValue(representation)) {
                logError(LOG_LOCATION, QStringLiteral("MeasuredColor::setMeasuredColorValues: Unable to convert "
                                                      "MeasurementRep into MeasureColorValue"));
                return false;
            }
            setMeasuredColorValue(created.release());
        }
    }
    return true;
}

}
