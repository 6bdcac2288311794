/*
 * Answers each monitor operation with a constant, without touching hardware, its arguments or the
 * state buffer, so callers need no platform check of their own.
 */
#include "Cncs_MarendoIF.h"

namespace {

constexpr unsigned int NotSupported = 0x80000011;

}

Cncs_MarendoIF_mac* Cncs_MarendoIF_mac::getInstance()
{
    static Cncs_MarendoIF_mac* instance = new Cncs_MarendoIF_mac();
    return instance;
}

int Cncs_MarendoIF_mac::open()
{
    return 0;
}

unsigned int Cncs_MarendoIF_mac::lastErrorCode()
{
    return NotSupported;
}

void Cncs_MarendoIF_mac::close()
{
}

int Cncs_MarendoIF_mac::monitorCount()
{
    return 0;
}

int Cncs_MarendoIF_mac::isMonitorPresent()
{
    return 0;
}

int Cncs_MarendoIF_mac::queryMonitor(qint16*, int, int)
{
    // The index is not written, so the -1 a caller has preset still stands for no monitor.
    return -1;
}

int Cncs_MarendoIF_mac::calibrate(CGenericCalibrator*, int, double, double, double)
{
    return 0;
}

int Cncs_MarendoIF_mac::saveSettings(int, Cncs_MarendoSettings*)
{
    return 0;
}

int Cncs_MarendoIF_mac::restoreSettings(int, const Cncs_MarendoSettings*)
{
    return 0;
}

int Cncs_MarendoIF_mac::setLuts(int, const quint16*)
{
    return 0;
}

int Cncs_MarendoIF_mac::commitLuts(int)
{
    return 0;
}
