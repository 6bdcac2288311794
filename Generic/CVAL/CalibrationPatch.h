#pragma once

#include "RgbColorValue.h"
#include "YxyColorValue.h"

#include <QList>

namespace CVAL {

// One calibration patch: the RGB shown and the Yxy measured for it.
class CALIBRATION_EXPORT CalibrationPatch
{
public:
    CalibrationPatch();
    CalibrationPatch(const CalibrationPatch& other);
    CalibrationPatch& operator=(const CalibrationPatch& other);
    virtual ~CalibrationPatch();

    RgbColorValue target;
    YxyColorValue measurement;
};

}
