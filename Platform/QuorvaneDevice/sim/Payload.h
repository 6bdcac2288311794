#pragma once

#include "QuorvaneDevice/DeviceDriver.h"
#include "QuorvaneDevice/Simulator.h"
#include "Spectrum.h"

#include <QJsonObject>
#include <QVector>

namespace quvsim {

struct ConditionReading {
    Condition condition;
    Spectrum reflectance;
};

// Measurements as the instruments report them: mode names "Reflective",
// "Emissive", "Ambient"; colour spaces "Spectral" (factors, or SI radiance and
// irradiance), "XYZ", "Lab", "yxY" (y, x, Y) and "LUX"; never a negative
// tristimulus value or L*.
class Payload
{
public:
    static QString conditionName(Condition condition);
    // One reflective reading; every colour carries the condition and, when row is
    // not negative, "Row" and "Column". Per condition: Spectral, Lab, XYZ (D50).
    static quvdev::DriverMeasurement reflective(const QVector<ConditionReading>& readings, int row = -1, int column = -1);
    static quvdev::DriverMeasurement emissive(const Tristimulus& xyz, const Spectrum* radiance, bool withYxy);
    static quvdev::DriverMeasurement ambient(const Tristimulus& xyz, const Spectrum* irradiance, bool withXyz);
    // Spoils a response on purpose (a fault rule's "payload" object).
    static void spoil(const QJsonObject& fault, quvdev::DriverResponse* response);

private:
    static quvdev::DriverColor color(const QString& space, const QVector<double>& values);
    static quvdev::DriverColor spectral(const Spectrum& values);
    static quvdev::DriverColor yxy(const Tristimulus& xyz);
};

}
