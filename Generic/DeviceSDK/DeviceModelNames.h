#pragma once

#include "WorkflowTypes.h"

#include <QMap>
#include <QString>

#include <cstdint>

// Measuring-device models: -1 unknown, 0 hand-held, 1 its second generation,
// 2 and 3 scanning table, 4 scanning table in compatibility mode, 5 to 8 chart
// reader (standard, XL, second generation, second-generation XL), 9
// colorimeter, 10 the printer maker's meter.
using MeasurementDevice = int32_t;
using MeasurementDeviceMap_t = QMap<MeasurementDevice, QString>;

// Every model but the meter, with -1 "unknown".
MeasurementDeviceMap_t deviceModelNames();
// Models 0 to 8 and the meter.
MeasurementDeviceMap_t deviceModelNamesWithMeter();
MeasurementDeviceMap_t handheldModelNames();
MeasurementDeviceMap_t chartReaderModelNames();
// The devices offered for a workflow type (never colorimeter or meter).
MeasurementDeviceMap_t deviceModelNamesForKind(eWorkflowType workflowType);
// Scan modes: 1 single scan, 2 dual scan, 3 single spot, 4 dual spot.
QMap<int32_t, QString> scanModeNames();
// The chart reader's model: first or second generation, standard or XL.
MeasurementDevice chartReaderModel(bool secondGeneration, bool xl);
// The device code the engine's chart generator expects; -1 for none.
int chartDeviceCode(MeasurementDevice device);
