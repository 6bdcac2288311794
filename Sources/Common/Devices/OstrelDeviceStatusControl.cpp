/*
 * Shows the chart reader's state, taking the reader's model from the measurement model's chart
 * record rather than from the controller. The record is read again at each use, so a changed chart
 * shows at the next found or not-found event. Mode and calibration status are read when the device
 * is found.
 */
#include "OstrelDeviceStatusControl.h"

#include "DeviceConstants.h"
#include "DeviceController.h"
#include "MeasurementModel.h"
#include "TestChartInfo.h"

namespace {

// Chart-reader models by device code.
const int ostrelXL = 6;
const int ostrel2 = 7;
const int ostrel2XL = 8;
// A scan mode, used by showConditionImage(), not a device code like the constants above.
const int dualScan = 2;

}

OstrelDeviceStatusControl::OstrelDeviceStatusControl(MeasurementModel* model, QWidget* parent)
    : DeviceStatusControlBase(parent)
    , m_ostrelPixmap(devicePicture(QStringLiteral("DSD-Ostrel")))
    , m_ostrelXLPixmap(devicePicture(QStringLiteral("DSD-OstrelXL")))
    , m_ownDualScanPixmap(devicePicture(QStringLiteral("DSD-Dual-Scan")))
    , m_model(model)
{
    setBarcodePixmap(QPixmap());
    showDeviceNotFound();
}

int OstrelDeviceStatusControl::measurementDevice() const
{
    const TestChartInfo* chart = m_model ? m_model->testChartInfo() : nullptr;
    // Without a model or a chart the answer is -1, which matches none of the codes above and so
    // ends in the plain "Ostrel" texts and picture.
    return chart ? chart->measurementDevice() : -1;
}

bool OstrelDeviceStatusControl::isExtraLarge() const
{
    const int device = measurementDevice();
    return device == ostrelXL || device == ostrel2XL;
}

void OstrelDeviceStatusControl::showDeviceNotFound()
{
    const int device = measurementDevice();
    const QString model = device == ostrel2XL ? QStringLiteral("Ostrel 2 XL")
                          : device == ostrel2 ? QStringLiteral("Ostrel 2")
                          : device == ostrelXL ? QStringLiteral("Ostrel XL")
                                               : QStringLiteral("Ostrel");
    showNotFoundState(tr("%1 not found").arg(model), false);
}

void OstrelDeviceStatusControl::showDeviceFound(QuorvaneDevice::DeviceController* controller)
{
    // Codes 6 and 8 share the XL picture; 7 and the rest get the standard one, though 7 has its
    // own title.
    setDevicePixmap(isExtraLarge() ? m_ostrelXLPixmap : m_ostrelPixmap);
    showFoundBadge();
    showMode(controller->currentMode());
    showCalibrationState(controller->calibrationStatus());
}

void OstrelDeviceStatusControl::showMode(const std::string& mode)
{
    // Spot reflectance takes the single-scan picture here and scanning the dual-scan one, unlike
    // in the hand-held panel.
    if (mode == QuorvaneDevice::kQuvDeviceModeSpotReflectance)
        setScanModePixmap(m_singleScanPixmap);
    else if (mode == QuorvaneDevice::kQuvDeviceModeScanningReflectance)
        setScanModePixmap(m_ownDualScanPixmap);
    else
        setScanModePixmap(QPixmap());
}

void OstrelDeviceStatusControl::deviceError(QuorvaneDevice::DeviceController*, int errorCode)
{
    // Only the message is updated; mode and calibration are not read again.
    if (errorCode >= 1)
        showError(errorCode);
}

void OstrelDeviceStatusControl::measurementStarted()
{
    setMessageText(tr("...measuring"));
}

void OstrelDeviceStatusControl::showMessage(QuorvaneDevice::DeviceController*, const QString& text)
{
    setMessageText(text);
}

void OstrelDeviceStatusControl::showConditionImage(int scanMode)
{
    // The empty first pixmap clears the other condition label.
    setModePixmaps(QPixmap(), scanMode == dualScan ? m_m0m2Pixmap : m_uvCutPixmap);
}

void OstrelDeviceStatusControl::showOBCImage()
{
    setModePixmaps(QPixmap(), m_obcPixmap);
}

void OstrelDeviceStatusControl::showBarcode(bool shown)
{
    setBarcodePixmap(shown ? m_barcodePixmap : QPixmap());
}
