#pragma once

#include "CalibrationExport.h"

#include <string>

// Receives every general log line of the library and every progress status
// code. The program subclasses it; the library's FileObserver is one too.
class CALIBRATION_EXPORT IMessageObserver
{
public:
    // Progress status codes, sent through statusUpdate.
    enum eStatusCode : int {
        CAL_EMPTY = 0,
        CAL_SET_CONTRAST = 1,
        CAL_SET_LUMINANCE = 2,
        CAL_MEASURE_PATCHES_1 = 3,
        CAL_MEASURE_PATCHES_2 = 4,
        CAL_BUILD_COLOR_TRANSFORM = 5,
        CAL_LOAD_PRELUT_DATA = 6,
        CAL_LOAD_COLOR_MATRIX = 7,
        CAL_LOAD_POSTLUT_DATA = 8,
        CAL_LUT_DATA_BLOCK = 9,
        CAL_WARN_LUMINANCE_ACCURACY = 10,
        CAL_SET_PRESET = 11,
        CAL_DISABLE_OSD = 12,
        CAL_INIT_PIPELINE = 13,
        CAL_SET_UNIFORMITY = 14,
        CAL_UPDATE_PIPELINE = 15
    };

    virtual ~IMessageObserver();
    // One general line, UTF-8, without a line end.
    virtual void update(const std::string& text) = 0;
    virtual void statusUpdate(int code) = 0;
};
