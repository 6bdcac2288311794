/*
 * Passes calls to the DDC library and translates between its conventions and the program's. White
 * points and luminance are narrowed to float on the way in, and the codes of the checking and
 * adjusting calls go through mapResultCode on the way out. The setup call and the name and device
 * id queries hand back the library's own value. The coordinates these calls take come from
 * displayPoint, which turns a display id into a point on the screen.
 */
#include "KeldorDDCWrapper.h"

#include "DisplaySelector.h"

#include <KeldorDDC/KeldorDDC.h>

#include <QGuiApplication>
#include <QScreen>

KeldorDDCWrapper::~KeldorDDCWrapper() = default;

bool KeldorDDCWrapper::init(CCalTargetDisplayBase* patchTarget, CGenericCalibrator* calibrator)
{
    return KeldorDDCInit(patchTarget, calibrator);
}

int KeldorDDCWrapper::doPrecalibration(int x, int y, double luminance, double whiteX, double whiteY)
{
    return mapResultCode(
        KeldorDoPrecalibration(x, y, float(luminance), float(whiteX), float(whiteY)));
}

int KeldorDDCWrapper::discoverMonitor(int x, int y, double whiteX, double whiteY)
{
    return mapResultCode(KeldorDiscoverMonitor(x, y, float(whiteX), float(whiteY)));
}

int KeldorDDCWrapper::checkMonitor(int x, int y)
{
    return mapResultCode(KeldorDDCCheckMonitor(x, y));
}

int KeldorDDCWrapper::isMonitorSupported(int x, int y)
{
    return mapResultCode(KeldorDDCIsMonitorSupported(x, y));
}

int KeldorDDCWrapper::getMonitorName(int x, int y, char* name, int size)
{
    return KeldorDDCGetMonitorName(x, y, name, size);
}

int KeldorDDCWrapper::getMonitorDirectDeviceID(int x, int y, char* id, int size)
{
    return KeldorDDCGetMonitorDirectDeviceID(x, y, id, size);
}

// Codes 0 to 3 keep their value, 4 becomes 11, and 5 to 11 move down by one, so 8 becomes 7 and 11
// becomes 10. No two codes from 0 to 11 share a result. A code outside that range, such as -1 or
// 12, becomes 0, the same as the library's own 0.
int KeldorDDCWrapper::mapResultCode(int libraryCode)
{
    if (libraryCode >= 0 && libraryCode <= 3)
        return libraryCode;
    if (libraryCode == 4)
        return 11;
    if (libraryCode >= 5 && libraryCode <= 11)
        return libraryCode - 1;
    return 0;
}

QPoint KeldorDDCWrapper::displayPoint(int displayIndex)
{
    // The display list and the screen list are in the same order.
    const QList<QScreen*> screens = QGuiApplication::screens();
    const DisplayInfoList& displays = DisplaySelector::getInstance()->displays();
    // An id that is not in the list leaves the primary screen chosen; with no screen at all the
    // result is (10, 10).
    QScreen* screen = QGuiApplication::primaryScreen();
    for (int k = 0; k < displays.size() && k < screens.size(); ++k) {
        if (displays.at(k).displayId == displayIndex) {
            screen = screens.at(k);
            break;
        }
    }
    const QPoint corner = screen ? screen->geometry().topLeft() : QPoint();
    return corner + QPoint(10, 10);
}
