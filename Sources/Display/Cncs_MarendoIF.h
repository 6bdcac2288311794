#pragma once

#include <QtGlobal>

class CGenericCalibrator;

// Saved monitor settings of the vendor interface; their layout is the
// interface's own.
struct Cncs_MarendoSettings
{
    quint8 bytes[256] = {};
};

// The display vendor Marendo's monitor control interface.
class Cncs_MarendoIF_base
{
public:
    virtual int open() = 0;
    virtual unsigned int lastErrorCode() = 0;
    virtual void close() = 0;
    virtual int monitorCount() = 0;

protected:
    // Never deleted through the interface.
    ~Cncs_MarendoIF_base() = default;
};

// The interface on this platform: no vendor monitor can be reached, so every
// operation answers a constant. One instance per process, made on first use
// and never deleted.
class Cncs_MarendoIF_mac final : public Cncs_MarendoIF_base
{
public:
    static Cncs_MarendoIF_mac* getInstance();

    int open() override;
    unsigned int lastErrorCode() override;
    void close() override;
    int monitorCount() override;

    int isMonitorPresent();
    // The number of the vendor monitor at the screen point, left in
    // monitorIndex; callers preset it to -1 for "none".
    int queryMonitor(qint16* monitorIndex, int x, int y);
    int calibrate(CGenericCalibrator* calibrator, int monitorIndex, double targetLuminance, double whiteX,
                  double whiteY);
    int saveSettings(int monitorIndex, Cncs_MarendoSettings* settings);
    int restoreSettings(int monitorIndex, const Cncs_MarendoSettings* settings);
    // A video LUT of 768 values, red, green, blue, loaded into the monitor.
    int setLuts(int monitorIndex, const quint16* lut);
    int commitLuts(int monitorIndex);

private:
    Cncs_MarendoIF_mac() = default;

    // Working state of the vendor's library; unused where it is absent.
    quint8 m_state[8192] = {};
};
