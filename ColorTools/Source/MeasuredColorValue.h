#pragma once

#include "Color.h"
#include "ColorChoiceTypes.h"
#include "PooledObject.h"

#include <QMap>
#include <QObject>

#include <string>

class LightingInfo;

namespace QuorvaneDevice {
class Measurement;
class MeasurementRep;
}

namespace Quvx {

class LabColorValue;
class Patch;
class RgbColorValue;
class XYZColorValue;

// The colour values measured under one measurement condition, with the lux
// and colour temperature of the measurement. Owns its values.
class MeasuredColorValue : public QObject, public PooledObject
{
public:
    // The "undefined" mark of lux and colour temperature.
    static const double DEFAULT_DOUBLE_VALUE;

    MeasuredColorValue();
    MeasuredColorValue(eIlluminationMode condition, Patch* patch);
    MeasuredColorValue(const MeasuredColorValue& other);
    ~MeasuredColorValue() override;
    MeasuredColorValue& operator=(const MeasuredColorValue& other);
    // Condition, lux, colour temperature and deep copies of the values; no patch.
    void copy(const MeasuredColorValue& other);
    void init();
    void reset();

    eIlluminationMode measurementCondition() const { return m_condition; }
    // Sets the condition of a new value; a condition set before stays (logged).
    void setMeasurementCondition(eIlluminationMode condition);
    const Color& color() const { return m_color; }
    Patch* parentPatch() const { return m_parentPatch; }
    void setParentPatch(Patch* patch);
    // Sets the illuminance read from an instrument or a file.
    void setLux(double lux) { m_lux = lux; }
    // The colour temperature carried with the measurement.
    void setColorTemperature(double kelvin) { m_colorTemperature = kelvin; }

    // Appends the value, which this value now owns, and points it at the patch.
    bool addColorValue(ColorValue* value);
    // Takes ownership; the value replaces (and deletes) the value of its
    // colour space or is appended, pointing at the patch.
    bool setColorValue(ColorValue* value);

    // Instrument colour-space names ("XYZ", "Lab", "Spectral", "yxY") to
    // engine colour spaces.
    static const QMap<std::string, QuvColorSpace>& getColorSpaceMap();
    // Stores one representation of an instrument measurement as a colour
    // value, or its illuminance ("LUX").
    bool setColorValue(const QuorvaneDevice::MeasurementRep& representation);
    // Stores the measurement's representation of each of its colour spaces;
    // false at the first that cannot be stored. The condition is the caller's.
    bool addColorValues(const QuorvaneDevice::Measurement& measurement);
    bool colorValueByIndex(int index, ColorValue*& out) const;
    int colorValueCount(QuvColorSpace colorSpace);

    bool lux(double& out) const;
    bool colorTemperature(double& out) const;
    bool convertToSrgb(RgbColorValue& out);
    // D50, 2-degree Lab from XYZ, else the spectrum, else a stored D50 Lab value.
    bool convertToDefaultLab(LabColorValue& lab);
    // The same for a display measurement relative to the display's white.
    bool convertToDefaultLab(LabColorValue& lab, XYZColorValue& white);
    bool convertToCustomLab(LabColorValue& lab, LightingInfo& lighting, ChromaticAdaptationType adaptation);

    // Adds the other value's colour values position by position; nothing
    // changes unless every pair matches in colour space and size.
    bool sum(MeasuredColorValue* other);
    // Whether sum would take the other value: the same colour spaces and
    // coordinate counts in the same order.
    bool isSummableWith(const MeasuredColorValue& other) const;
    bool divide(int count);

    QString mConditionString() const;

private:
    // D50, 2-degree Lab from the spectrum, else the stored D50 Lab value.
    bool spectralOrStoredDefaultLab(LabColorValue& lab) const;
    bool storedDefaultLab(LabColorValue& lab) const;
    bool firstValue(QuvColorSpace colorSpace, ColorValue*& out) const { return m_color.colorValue(colorSpace, out); }

    static QMap<std::string, QuvColorSpace> _colorSpaceMap;

    eIlluminationMode m_condition = ILLUMINATION_NONE;
    Color m_color;
    Patch* m_parentPatch = nullptr;
    double m_lux = DEFAULT_DOUBLE_VALUE;
    double m_colorTemperature = DEFAULT_DOUBLE_VALUE;
};

}
