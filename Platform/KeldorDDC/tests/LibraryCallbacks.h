#pragma once

// The program's side of a library run in tests: the patch target remembers
// the patch, the calibrator measures it on the simulated display.

#include "KeldorDDC/KeldorDDC.h"
#include "QuorvaneDevice/Simulator.h"

#include <QColor>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QtGlobal>

#include <array>
#include <cmath>
#include <functional>

namespace KeldorTest {

class PatchTarget : public CCalTargetDisplayBase
{
public:
    void displayPatch() override { ++shown; }
    void clearPatch() override {}
    void setPatchArea(int, int) override {}
    QColor color() const { return QColor(red, green, blue); }
    int shown = 0;
};

class Calibrator : public CGenericCalibrator
{
public:
    explicit Calibrator(const PatchTarget& target) : m_target(target) {}

    // Runs before each measurement with its count (from 1); false fails it.
    std::function<bool(int)> beforeMeasure;
    // The instrument looks away from the screen.
    bool offScreen = false;
    int measurements = 0;

    bool measure(KeldorMeasurement* record) override
    {
        ++measurements;
        if (beforeMeasure && !beforeMeasure(measurements))
            return false;
        quvsim::Tristimulus xyz = quvsim::World::instance().display(0)->emittedXyz(m_target.color());
        if (offScreen)
            xyz = {0.2, 0.2, 0.2};
        const double sum = xyz.X + xyz.Y + xyz.Z;
        record->Y = xyz.Y;
        record->x = sum > 0 ? xyz.X / sum : 0.3127;
        record->y = sum > 0 ? xyz.Y / sum : 0.3290;
        return true;
    }

    bool open() override { return true; }
    bool isOpen() override { return true; }
    bool initialize() override { return true; }
    bool isCalibrated() override { return true; }
    void close() override {}
    const char* version() override { return "V0.0"; }
    const char* firmwareVersion() override { return "v0.0"; }
    int lastError() override { return 0; }
    bool isEmissive() override { return true; }
    int serialNumber() override { return 0; }
    int model() override { return 0; }
    int measurementMode() override { return 0; }
    int setMeasurementMode(int) override { return 0; }
    int integrationTime() override { return 0; }
    int setIntegrationTime(int) override { return 0; }
    int averageCount() override { return 0; }
    int setAverageCount(int) override { return 0; }
    int correctionIndex() override { return 0; }
    int setCorrectionIndex(int) override { return 0; }
    int observer() override { return 0; }
    int setObserver(int) override { return 0; }
    int refreshRate() override { return 0; }
    int setRefreshRate(int) override { return 0; }
    int syncMode() override { return 0; }
    bool supportsSpectrum() override { return true; }
    int spectrumStart() override { return 0; }
    int spectrumInterval() override { return 0; }
    int maximumLuminance() override { return 9999; }
    int minimumLuminance() override { return 0; }
    void setPatchDelay(int) override {}
    void setSettleTime(int) override {}
    void setAdaptive(bool) override {}
    void setHighResolution(bool) override {}
    void setAmbient(bool) override {}
    void beginSequence() override {}
    void endSequence() override {}
    int darkCalibrate() override { return 0; }
    int whiteCalibrate() override { return 0; }
    void abort() override {}
    int status() override { return 0; }
    void setPosition(int, int) override {}
    void setTarget(double, double, double) override {}
    int progress() override { return 0; }
    void reset() override {}
    int temperature() override { return 0; }
    int batteryLevel() override { return 0; }
    int buttonState() override { return 0; }
    int reserved() override { return 0; }

private:
    const PatchTarget& m_target;
};

// The framework settings choose a DDC layer while the object lives.
class DdcLayerSetting
{
public:
    explicit DdcLayerSetting(const QString& layer)
    {
        const QString path = m_dir.filePath(QStringLiteral("device.json"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(QJsonObject{{QStringLiteral("ddc"), layer}}).toJson());
        qputenv("QUV_DEVICE_CONFIG", path.toLocal8Bit());
    }
    ~DdcLayerSetting() { qunsetenv("QUV_DEVICE_CONFIG"); }

private:
    QTemporaryDir m_dir;
};

// The simulated third-party monitor on screen 0 with the given options;
// null (and a warning) when it cannot be plugged.
inline quvsim::DdcMonitor* plugMonitor(const QVariantMap& options)
{
    QString error;
    quvsim::Monitor* monitor = quvsim::World::instance().plugMonitor(
        QJsonObject{{"model", "MKW 27Q"}, {"maker", "MKW"}, {"serial", "MKW900000001"}, {"screen", 0},
                    {"options", QJsonObject::fromVariantMap(options)}},
        &error);
    auto* ddc = dynamic_cast<quvsim::DdcMonitor*>(monitor);
    if (!ddc)
        qWarning("%s", qPrintable(error));
    return ddc;
}

// The simulated monitor plugged (plugMonitor) with its EDID on the X
// server's output through the given fixture; null when either fails.
template <typename OutputEdid> quvsim::DdcMonitor* plugMonitorOnOutput(OutputEdid& edid)
{
    quvsim::DdcMonitor* monitor = plugMonitor({});
    if (monitor && !edid.setEdid(monitor->edid())) {
        qWarning("The monitor's EDID could not be put on the output.");
        return nullptr;
    }
    return monitor;
}

// The current value of a VCP control of the simulated monitor.
inline int vcp(quvsim::DdcMonitor* monitor, quint8 code)
{
    int current = -1;
    int maximum = -1;
    monitor->readVcp(code, &current, &maximum);
    return current;
}

// White as the simulated display shows it now: Y, x, y.
inline std::array<double, 3> screenWhite()
{
    const quvsim::Tristimulus xyz = quvsim::World::instance().display(0)->emittedXyz(Qt::white);
    const double sum = xyz.X + xyz.Y + xyz.Z;
    return {{xyz.Y, xyz.X / sum, xyz.Y / sum}};
}

}
