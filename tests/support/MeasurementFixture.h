#pragma once

#include <QuorvaneDevice/DeviceDriver.h>
#include <QuorvaneDevice/QuorvaneDevice.h>

// A device backend with one instrument, "Fixture", that answers each
// command with the measurement a test gives it: instrument measurements of
// any content through the framework's own delivery.
namespace MeasurementFixture {

// Makes the fixture the framework's backend and waits for its instrument.
// Must run before anything else asks for the device centre.
bool install();

// One measurement delivered by the framework, as a reference the caller
// releases; null when no answer came.
QuvTypeRef measure(const quvdev::DriverMeasurement& measurement);

// A colour of a measurement.
quvdev::DriverColor color(const QString& colorSpace, const QVector<double>& values,
                          const QString& illumination = QString());

}
