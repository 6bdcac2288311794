/*
 * Drives the colorimeter's room-light panel and turns a reading's lux into a recommended display
 * luminance. The shared base handles the steps, checks the mode and judges the reading; the
 * handlers here then choose the ambient page and texts and rewrite the stored Yxy value. They run
 * the base first, because it sets the page, label and validity that this code corrects or reads.
 */
#include "Lumo3Ambient.h"

#include "ChromaticityWidget.h"
#include "DeviceConstants.h"
#include "DeviceController.h"
#include "Logger.h"
#include "YxyColorValue.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>

Lumo3Ambient::Lumo3Ambient(bool basicMode, bool isWhite)
    : Lumo3DisplayMeasurementBase(basicMode, isWhite)
{
    placePicture(QStringLiteral(":/deviceimages/Lumo3/Lumo3-AmbientMode_sm.png"));
    ui.ambientMeasureInstructionsLabel->setText(instructionText());
}

QString Lumo3Ambient::instructionText() const
{
    return tr("Place your instrument on your work surface next to the your display. Click the Measure button when you "
              "are ready");
}

// At 500 lux the formula gives 48.75 + 40 = 88.75; at 200 lux it gives 59.5, so the floor of 80
// applies, as it does up to about 410 lux.
double Lumo3Ambient::recommendedLuminance(double lux)
{
    return std::max(80.0, lux * 0.75 * 0.13 + 40.0);
}

std::string Lumo3Ambient::requiredMeasurementMode()
{
    return QuorvaneDevice::kQuvDeviceModeSpotAmbientLight;
}

QLabel* Lumo3Ambient::modeInstructionLabel()
{
    return ui.ambientMeasureInstructionsLabel;
}

ReflectionContainerWidget* Lumo3Ambient::pictureContainer()
{
    return ui.ambMeasureReflWidget;
}

void Lumo3Ambient::showMeasurePage()
{
    Lumo3DisplayMeasurementBase::showMeasurePage();
    Quvx::ColorValue* found = nullptr;
    ui.measurementStackedWidget->setCurrentWidget(lastMeasurement.color().colorValue(kQuvColorSpace_Yxy, found)
                                                      ? ui.shoeSolePage
                                                      : ui.ambientMeasurePage);
    ui.ambientMeasureInstructionsLabel->show();
    ui.noAmbientWidget->hide();
    // In the MeasureSpot step modeChanged runs after this and disables the button again if the
    // mode is wrong.
    ui.measureButton->setEnabled(true);
}

void Lumo3Ambient::modeChanged(QuorvaneDevice::DeviceController* from, const std::string& mode)
{
    Lumo3DisplayMeasurementBase::modeChanged(from, mode);
    ui.measurementStackedWidget->setCurrentWidget(ui.ambientMeasurePage);
    // In a wrong mode this label holds the base's rotate instruction, which must stay.
    if (mode == requiredMeasurementMode())
        ui.ambientMeasureInstructionsLabel->setText(instructionText());
}

void Lumo3Ambient::measurementsReceived(QuorvaneDevice::DeviceController* from,
                                        const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    Lumo3DisplayMeasurementBase::measurementsReceived(from, measurements);
    if (!from)
        return;
    double lux = 0;
    Quvx::ColorValue* found = nullptr;
    Quvx::YxyColorValue* yxy = nullptr;
    if (!measurementValid || !lastMeasurement.lux(lux)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Measurement did not contain LUX colorspace representation. "
                                                          "Current device mode %1")
                                               .arg(QString::fromStdString(from->currentMode())));
        return;
    }
    if (!lastMeasurement.color().colorValue(kQuvColorSpace_Yxy, found) || !found || !found->toYxy(yxy) || !yxy)
        return;
    const double luminance = recommendedLuminance(lux);
    // Replaces the measured Y in the stored value after the delegate has judged the original. The
    // new Y comes from lux, not from the old Y, so a repeat pass over a retained reading gives the
    // same result.
    yxy->setCoordinates({luminance, yxy->x(), yxy->y()});
    ui.chromaticityWidget->setIlluminanceAndLuminance(lux, luminance);
    ui.chromaticityWidget->setWhitePoint(Qt::black, yxy->x(), yxy->y());
}
