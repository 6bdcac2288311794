/*
 * Supplies the guided pages with a shared helper object that positions their indicator window,
 * paints captions and loads pictures from the Qt resources. Its methods are independent of each
 * other and need no order of calls, but pixmaps need a running QGuiApplication.
 */
#include "DisplayMeasurePatchesUtility.h"

#include "MonitorCalibrationIndicatorWindow.h"

#include <QPainter>

DisplayMeasurePatchesUtility* DisplayMeasurePatchesUtility::getInstance()
{
    // Built on the first call and not deleted; C++ initialises a local static once even when
    // threads meet here.
    static DisplayMeasurePatchesUtility* instance = new DisplayMeasurePatchesUtility();
    return instance;
}

void DisplayMeasurePatchesUtility::placeIndicatorWindow(MonitorCalibrationIndicatorWindow* window, int, bool place)
{
    // A null window is ignored.
    if (window && place)
        window->move(0, 0);
}

QPixmap DisplayMeasurePatchesUtility::taskCaption(const QString& text)
{
    constexpr int Width = 282;
    constexpr int Height = 34;
    constexpr int TextTop = 8;
    QPixmap caption(Width, Height);
    caption.fill(QColor(100, 100, 100));
    QPainter painter(&caption);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(11);
    painter.setFont(font);
    painter.drawText(QRect(0, TextTop, Width, Height - TextTop), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return caption;
}

QPixmap DisplayMeasurePatchesUtility::monitorPicture()
{
    return QPixmap(QStringLiteral(":/LCD_Monitor.png"));
}

QPixmap DisplayMeasurePatchesUtility::uniformityMonitorPicture()
{
    return QPixmap(QStringLiteral(":/LCD_MonitorUniformity.png"));
}

QPixmap DisplayMeasurePatchesUtility::projectorPicture()
{
    return QPixmap(QStringLiteral(":/Projector.png"));
}
