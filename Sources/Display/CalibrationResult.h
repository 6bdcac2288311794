#pragma once

#include <QMetaType>

// The result of the automatic display control page's hardware adjustment.
enum eCalibrationResult {
    CalibrationSucceeded = 1,
    CalibrationConnectionFailed = 2,
    CalibrationNoController = 3,
    CalibrationFailed = 4
};

Q_DECLARE_METATYPE(eCalibrationResult)
