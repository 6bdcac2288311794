/*
 * Copies a patch member by member, so the copy has its own coordinates and makes its own engine
 * colours when asked.
 */
#include "CalibrationPatch.h"

namespace CVAL {

CalibrationPatch::CalibrationPatch() = default;

CalibrationPatch::CalibrationPatch(const CalibrationPatch& other) : target(other.target), measurement(other.measurement) {}

CalibrationPatch& CalibrationPatch::operator=(const CalibrationPatch& other)
{
    target = other.target;
    measurement = other.measurement;
    return *this;
}

CalibrationPatch::~CalibrationPatch() = default;

}
