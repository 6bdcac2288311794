#pragma once

#include <QPoint>

class CCalTargetDisplayBase;
class CGenericCalibrator;

// The only way into the DDC library. Codes of the checking and adjusting
// calls come back as program codes (mapResultCode): 1 is success, 7 means
// the instrument does not see the screen, 8, 9 and 10 also end a run well.
class KeldorDDCWrapper
{
public:
    KeldorDDCWrapper() = default;
    virtual ~KeldorDDCWrapper();

    virtual bool init(CCalTargetDisplayBase* patchTarget, CGenericCalibrator* calibrator);
    virtual int doPrecalibration(int x, int y, double luminance, double whiteX, double whiteY);
    virtual int discoverMonitor(int x, int y, double whiteX, double whiteY);
    virtual int checkMonitor(int x, int y);
    virtual int isMonitorSupported(int x, int y);
    virtual int getMonitorName(int x, int y, char* name, int size);
    virtual int getMonitorDirectDeviceID(int x, int y, char* id, int size);

    static int mapResultCode(int libraryCode);
    // Where the library looks for the display with this engine display id:
    // its screen's top-left corner moved 10 pixels right and down.
    static QPoint displayPoint(int displayIndex);
};
