#pragma once

#include <QString>

namespace Quvx {
class MeasuredColorValue;
}

// Writes one ambient-light measurement as a CxF3 document. The file is
// replaced whole: a failure leaves an existing file as it was.
bool saveAmbientMeasurementAsCxf(const Quvx::MeasuredColorValue& value, const QString& path);
