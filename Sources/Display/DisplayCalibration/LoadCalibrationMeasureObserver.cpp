/*
 * Hands the status code of a finished send on as sgSendComplete; the display and measure steps
 * only leave a debug line.
 */
#include "LoadCalibrationMeasureObserver.h"

#include <QDebug>

void LoadCalibrationMeasureObserver::display()
{
    qDebug() << "LoadCalibrationMeasureObserver::display";
}

void LoadCalibrationMeasureObserver::measure()
{
    qDebug() << "LoadCalibrationMeasureObserver::measure";
}

void LoadCalibrationMeasureObserver::complete(int statusCode)
{
    emit sgSendComplete(statusCode);
}
