/*
 * Reuses the hand-held panel's event handling, replacing the not-found title and the device
 * picture, which stays the same whatever the controller.
 */
#include "Vexa2DeviceStatusControl.h"

#include <QCoreApplication>

Vexa2DeviceStatusControl::Vexa2DeviceStatusControl(QWidget* parent)
    : VexaDeviceStatusControl(parent)
{
    // The base's construction could not reach the overrides above.
    setCalibrationState(notFoundText(), QPixmap());
}

QString Vexa2DeviceStatusControl::notFoundText()
{
    // The context is named because, without Q_OBJECT, tr() would use the base class's.
    return QCoreApplication::translate("Vexa2DeviceStatusControl", "Vexa 2 not found");
}

void Vexa2DeviceStatusControl::updateDevicePixmap(QuorvaneDevice::DeviceController*)
{
    setDevicePixmap(m_vexa2Pixmap);
}
