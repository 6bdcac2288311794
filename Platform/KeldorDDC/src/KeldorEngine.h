/*
 * Declares the engine behind the library functions, with the result codes, VCP codes and
 * tolerances it works by. The public methods open a connection for each call, while the backend,
 * the callbacks and the discovered controls persist between calls. Discovery fills those controls,
 * and precalibration runs it by itself when they do not fit the monitor addressed.
 */
#pragma once

#include "DdcBackend.h"

#include <QMap>

#include <array>

class CCalTargetDisplayBase;
class CGenericCalibrator;
struct KeldorMeasurement;

namespace keldor {

// The library's result codes.
namespace Code {
// Success is 1 and the failures are nonzero too, so a result must be compared with Success and not
// tested as true or false.
enum : int {
    Success = 1,
    NoMonitor = 2,
    OpenFailed = 3,
    DdcError = 5,
    MeasurementFailed = 6,
    OffScreen = 8,
    LuminanceOutOfRange = 9,
    WhiteNotReached = 10,
    LuminanceOnly = 11,
};
}

// VCP codes the adjustment uses.
namespace Vcp {
enum : quint8 { Luminance = 0x10, Contrast = 0x12, Preset = 0x14, RedGain = 0x16, GreenGain = 0x18, BlueGain = 0x1A };
// A value for the Preset control, not a VCP code.
constexpr int UserPreset = 0x0B;
}

// Tolerances of the adjustment.
namespace Tolerance {
constexpr double WhiteXy = 0.002;
constexpr int WhiteCorrections = 6;
constexpr double LuminanceAbsolute = 1.0;
constexpr double LuminanceRelative = 0.01;
// Counts the first measurement at the maximum too.
constexpr int LuminanceSteps = 15;
// White minus black in cd/m², not a ratio.
constexpr double MinimumContrast = 10.0;
}

// Has no lock of its own; the library functions serialise their calls.
class Engine
{
public:
    bool init(std::unique_ptr<IDdcBackend> backend, CCalTargetDisplayBase* target, CGenericCalibrator* calibrator);
    int checkMonitor(int x, int y);
    int discover(int x, int y, double whiteX, double whiteY);
    int precalibrate(int x, int y, double luminance, double whiteX, double whiteY);
    int monitorInfo(int x, int y, DdcMonitorInfo* info);

private:
    struct Controls {
        // The EDID, or the screen number when there is none; empty until a discovery succeeds in
        // reading the controls.
        QByteArray key;
        QSet<int> features;
        QMap<int, int> current;
        QMap<int, int> maximum;
        double whiteY = 0;
        double blackY = 0;
        bool hasGains() const;
    };
    struct Yxy {
        double Y = 0;
        double x = 0;
        double y = 0;
    };

    bool ensureBackend();
    int open(int x, int y, std::unique_ptr<IDdcConnection>* connection, DdcMonitorInfo* info, QByteArray* key);
    int discoverOn(IDdcConnection& connection, const QByteArray& key, double whiteX, double whiteY);
    bool measure(int red, int green, int blue, Yxy* value);
    bool write(IDdcConnection& connection, quint8 code, int value);
    int adjustWhite(IDdcConnection& connection, double whiteX, double whiteY);
    int adjustLuminance(IDdcConnection& connection, double luminance);
    void log(const QString& text) const;

    std::unique_ptr<IDdcBackend> m_backend;
    bool m_started = false;
    // Neither callback object is owned here.
    CCalTargetDisplayBase* m_target = nullptr;
    CGenericCalibrator* m_calibrator = nullptr;
    Controls m_controls;
};

}
