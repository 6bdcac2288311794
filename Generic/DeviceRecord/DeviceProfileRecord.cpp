/*
 * Fills a device record from the values given; brightness, contrast and rgbGains are no parameters
 * and keep their defaults of true, true and false until someone assigns them.
 */
#include "DeviceProfileRecord.h"

DeviceProfileRecord::DeviceProfileRecord(int kind, const QString& deviceName, const QString& profileFilename,
                                         const QDateTime& createdDate, const QString& calibrationMatrix,
                                         int reminder, int ambientMonitoringMode, int performAmbientLightPeriod)
    : kind(kind)
    , deviceName(deviceName)
    , profileFilename(profileFilename)
    , createdDate(createdDate)
    , calibrationMatrix(calibrationMatrix)
    , reminder(reminder)
    , ambientMonitoringMode(ambientMonitoringMode)
    , performAmbientLightPeriod(performAmbientLightPeriod)
{
}
