#pragma once

// libKeldorDDC: adjusts an external monitor over DDC/CI (luminance and RGB
// gains) while the program shows patches and measures them for it.
//
// Points are global screen pixels inside the display to drive. Results:
//   1  success (a monitor the library can drive, discovery done, both targets met)
//   2  no DDC/CI monitor at the point
//   3  the monitor could not be opened or read
//   5  a DDC/CI request failed during the adjustment
//   6  a measurement failed
//   8  the instrument does not see the screen (white minus black below 10 cd/m²)
//   9  the target luminance is out of the monitor's range (clamped to it)
//   10 the white point could not be brought within tolerance
//   11 the monitor has no RGB gains: luminance only
// Every call blocks; the adjustment calls back into the two interfaces below
// on the calling thread.

#include <cstdint>

#if defined(KELDORDDC_BUILDING)
#define KELDORDDC_EXPORT __attribute__((visibility("default")))
#else
#define KELDORDDC_EXPORT
#endif

// What the library shows: it stores the patch (0-255 per channel) in the three
// members, then calls displayPatch, which returns once the patch is on screen.
class CCalTargetDisplayBase
{
public:
    virtual void displayPatch() = 0;
    virtual void clearPatch() = 0;
    virtual void setPatchArea(int width, int height) = 0;

    int16_t red = 0;
    int16_t green = 0;
    int16_t blue = 0;

protected:
    ~CCalTargetDisplayBase() = default;
};

// A measurement as the library receives it: luminance in cd/m², then CIE x, y.
struct KeldorMeasurement {
    double Y;
    double x;
    double y;
};

// The instrument side. The library calls measure only; the other operations
// keep their places in the table for calibrators that implement more.
class CGenericCalibrator
{
public:
    virtual ~CGenericCalibrator() = default;

    virtual bool open() = 0;                                      // 1
    virtual bool isOpen() = 0;                                    // 2
    virtual bool initialize() = 0;                                // 3
    virtual bool isCalibrated() = 0;                              // 4
    virtual bool measure(KeldorMeasurement* measurement) = 0;     // 5
    virtual void close() = 0;                                     // 6
    virtual const char* version() = 0;                            // 7
    virtual const char* firmwareVersion() = 0;                    // 8
    virtual int lastError() = 0;                                  // 9
    virtual bool isEmissive() = 0;                                // 10
    virtual int serialNumber() = 0;                               // 11
    virtual int model() = 0;                                      // 12
    virtual int measurementMode() = 0;                            // 13
    virtual int setMeasurementMode(int mode) = 0;                 // 14
    virtual int integrationTime() = 0;                            // 15
    virtual int setIntegrationTime(int milliseconds) = 0;         // 16
    virtual int averageCount() = 0;                               // 17
    virtual int setAverageCount(int count) = 0;                   // 18
    virtual int correctionIndex() = 0;                            // 19
    virtual int setCorrectionIndex(int index) = 0;                // 20
    virtual int observer() = 0;                                   // 21
    virtual int setObserver(int observer) = 0;                    // 22
    virtual int refreshRate() = 0;                                // 23
    virtual int setRefreshRate(int hertz) = 0;                    // 24
    virtual int syncMode() = 0;                                   // 25
    virtual bool supportsSpectrum() = 0;                          // 26
    virtual int spectrumStart() = 0;                              // 27
    virtual int spectrumInterval() = 0;                           // 28
    virtual int maximumLuminance() = 0;                           // 29
    virtual int minimumLuminance() = 0;                           // 30
    virtual void setPatchDelay(int milliseconds) = 0;             // 31
    virtual void setSettleTime(int milliseconds) = 0;             // 32
    virtual void setAdaptive(bool adaptive) = 0;                  // 33
    virtual void setHighResolution(bool on) = 0;                  // 34
    virtual void setAmbient(bool on) = 0;                         // 35
    virtual void beginSequence() = 0;                             // 36
    virtual void endSequence() = 0;                               // 37
    virtual int darkCalibrate() = 0;                              // 38
    virtual int whiteCalibrate() = 0;                             // 39
    virtual void abort() = 0;                                     // 40
    virtual int status() = 0;                                     // 41
    virtual void setPosition(int x, int y) = 0;                   // 42
    virtual void setTarget(double Y, double x, double y) = 0;     // 43
    virtual int progress() = 0;                                   // 44
    virtual void reset() = 0;                                     // 45
    virtual int temperature() = 0;                                // 46
    virtual int batteryLevel() = 0;                               // 47
    virtual int buttonState() = 0;                                // 48
    virtual int reserved() = 0;                                   // 49
};

extern "C" {

// Keeps the two callback objects (each may be null) and starts the DDC/CI
// layer; true when it answers.
KELDORDDC_EXPORT bool KeldorDDCInit(CCalTargetDisplayBase* patchTarget, CGenericCalibrator* calibrator);
// 1 when a monitor at the point answers DDC/CI (its luminance can be read).
KELDORDDC_EXPORT int KeldorDDCCheckMonitor(int x, int y);
// Reads the monitor's controls, selects the user colour preset when it has
// gains and a white target is given (x, y >= 0), and measures white and black.
KELDORDDC_EXPORT int KeldorDiscoverMonitor(int x, int y, float whiteX, float whiteY);
// Brings the monitor to the white point (when x, y >= 0 and it has gains) and
// to the luminance (cd/m²).
KELDORDDC_EXPORT int KeldorDoPrecalibration(int x, int y, float luminance, float whiteX, float whiteY);
// Same codes as KeldorDDCCheckMonitor.
KELDORDDC_EXPORT int KeldorDDCIsMonitorSupported(int x, int y);
// The monitor's model name / "maker:model:serial" (or its I2C device when the
// EDID has no serial), zero-terminated in size bytes; 1, or the check's code.
KELDORDDC_EXPORT int KeldorDDCGetMonitorName(int x, int y, char* name, int size);
KELDORDDC_EXPORT int KeldorDDCGetMonitorDirectDeviceID(int x, int y, char* id, int size);
}
