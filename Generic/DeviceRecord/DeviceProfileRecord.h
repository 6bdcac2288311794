#pragma once

#include <QDateTime>
#include <QString>

// Device kinds of the records: displays and projectors share "Displays".
enum eDeviceKind { DeviceKindDisplay = 0, DeviceKindPrinter = 1, DeviceKindProjector = 2 };

// What the program last recorded for one device. Kind -1 means no record.
struct DeviceProfileRecord
{
    DeviceProfileRecord() = default;
    DeviceProfileRecord(int kind, const QString& deviceName, const QString& profileFilename,
                        const QDateTime& createdDate, const QString& calibrationMatrix, int reminder,
                        int ambientMonitoringMode, int performAmbientLightPeriod);

    int kind = -1;
    QString deviceName;
    QString profileFilename;
    QDateTime createdDate;
    // Monitor controls the user may adjust during pre-calibration.
    bool brightness = true;
    bool contrast = true;
    bool rgbGains = false;
    QString calibrationMatrix;
    int reminder = 0;
    int ambientMonitoringMode = 0;
    int performAmbientLightPeriod = 0;
};
