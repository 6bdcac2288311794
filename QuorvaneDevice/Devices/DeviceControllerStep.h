#pragma once

#include <cstdint>

namespace QuorvaneDevice {

// What the user or the program has to do next with an instrument. Codes
// below 100 are shared; each family with more steps has a range of its own.
enum DeviceControllerStep : int32_t {
    NoDevice = 0,
    Ready = 1,
    Calibrate = 2,
    MeasureSpot = 3,
    MeasureScan = 4,
    MeasureCancelled = 5,
    Error = 6,
    TableWrongMode = 100,
    TableSetPosition1 = 101,
    TableSetPosition2 = 102,
    TableSetPosition3 = 103,
    TableLocateChart = 104,
    TablePositionsSet = 105,
    TablePositionAccepted = 106,
    TableMeasured = 107,
    SetMode = 200,
    ResetCalibration = 201,
    ChartPrescan = 300,
    ChartInsert = 301,
    ChartInserted = 302,
    ChartPrescanned = 303,
    ChartCancelled = 304,
    ChartMeasured = 305
};

}
