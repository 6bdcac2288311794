#pragma once

#include <QPixmap>
#include <QString>

class MonitorCalibrationIndicatorWindow;

// Dresses the guided pages' indicator window: puts it in place, renders the
// task caption and hands out the device pictures. No state; one instance.
class DisplayMeasurePatchesUtility
{
public:
    static DisplayMeasurePatchesUtility* getInstance();
    virtual ~DisplayMeasurePatchesUtility() = default;

    // Moves the window to its page's top-left corner when place is set; the
    // display index does not change the position.
    void placeIndicatorWindow(MonitorCalibrationIndicatorWindow* window, int displayIndex, bool place);
    // A 282 x 34 caption: white 11-point text on grey, wrapped from y 8.
    QPixmap taskCaption(const QString& text);
    QPixmap monitorPicture();
    QPixmap uniformityMonitorPicture();
    QPixmap projectorPicture();

private:
    DisplayMeasurePatchesUtility() = default;
};
