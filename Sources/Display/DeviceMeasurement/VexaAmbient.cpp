/*
 * Runs the hand-held instrument's ambient light panels and derives a recommended display luminance
 * from the measured spectrum. The first class chooses pages, pictures and texts by instrument
 * generation, computes lux from the spectrum and writes the recommendation into the stored Yxy
 * value. The second builds on it for a viewing booth: it plots the spectrum and acts on kept
 * values through a delegate of its own. Both read their results from lastMeasurement, which the
 * shared base fills first.
 */
#include "VexaAmbient.h"

#include "ChromaticityWidget.h"
#include "DeviceConstants.h"
#include "DisplayInstruments.h"
#include "ReflectionContainerWidget.h"
#include "SpectralColorValue.h"
#include "SpectralCurvePlot.h"
#include "YxyColorValue.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>

VexaAmbient::VexaAmbient(bool basicMode, bool isWhite)
    : VexaDisplayMeasurementBase(basicMode, isWhite)
{
    placePictures(ui.reflectionContainerAmbientCalWidget, ui.ambMeasureReflWidget);
}

// At 500 lux this gives 65 + 40 = 105; at 300 lux it gives 79, so the floor of 80 applies. Unlike
// the colorimeter's formula it has no 0.75 factor, so the two differ for the same light.
double VexaAmbient::recommendedLuminance(double lux)
{
    return std::max(80.0, 0.13 * lux + 40.0);
}

std::string VexaAmbient::requiredMeasurementMode()
{
    return QuorvaneDevice::kQuvDeviceModeSpotAmbientLight;
}

void VexaAmbient::showCalibrationPage()
{
    ui.deviceStackedWidget->setCurrentWidget(ui.calibrationPage);
    ui.calibrationStackedWidget->setCurrentWidget(ui.ambientPage);
    ui.calibrationStackedWidget->show();
}

void VexaAmbient::showMeasurePage()
{
    VexaDisplayMeasurementBase::showMeasurePage();
    Quvx::ColorValue* found = nullptr;
    ui.measurementStackedWidget->setCurrentWidget(lastMeasurement.color().colorValue(kQuvColorSpace_XYZ, found)
                                                      ? ui.shoeSolePage
                                                      : ui.ambientMeasurePage);
    // An instrument without ambient mode gets the notice instead of the instruction, and Measure
    // stays disabled. This comes after the base call so that its settings cannot undo it.
    const bool available = isAmbientModeAvailable();
    ui.ambientMeasureInstructionsLabel->setVisible(available);
    ui.noAmbientWidget->setVisible(!available);
    ui.measureButton->setEnabled(available);
}

// Pictures and instructions are set together for both the calibration and the measurement page, so
// they match the connected generation whichever page is showing.
void VexaAmbient::updatePictures()
{
    if (isSecondGeneration()) {
        showPictures(QStringLiteral(":/deviceimages/VexaGen2/Vexa_Calibrating_sm.png"),
                     QStringLiteral(":/deviceimages/VexaGen2/Vexa_AmbientLight_sm.png"));
        ui.ambientInstructionsLabel->setText(
            tr("Open the protective slider for the white reference tile on the calibration plate and place the Vexa 2 "
               "over it. Then push the measurement button on the device or the calibrate button below."));
        ui.ambientMeasureInstructionsLabel->setText(
            tr("Remove the ambient light measuring head from the bottom of the tripod holder, attach it to the Vexa 2 "
               "device then aim the device at the target light source. Click the Measure button when you are ready "));
    } else {
        showPictures(QStringLiteral(":/deviceimages/DevicePageAmbient_sm.png"),
                     QStringLiteral(":/deviceimages/VexaLuminationRemove_sm.png"));
        ui.ambientInstructionsLabel->setText(
            tr("Attach the ambient light calibration head and the black calibration cap to the Vexa device. Then push "
               "the measurement button on the device or the 'Calibrate' button below. When the device is calibrated "
               "remove the black calibration cap."));
        ui.ambientMeasureInstructionsLabel->setText(
            tr("Remove the black calibration cap and aim the device at the target light source. Click the Measure "
               "button when you are ready"));
    }
}

// Lux is computed from the spectrum, so without one the reading keeps its measured luminance and
// the chart gets no recommendation.
void VexaAmbient::measurementsReceived(QuorvaneDevice::DeviceController* from,
                                       const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    VexaDisplayMeasurementBase::measurementsReceived(from, measurements);
    if (!DisplayInstruments::asHandHeld(from))
        return;
    Quvx::ColorValue* found = nullptr;
    Quvx::SpectralColorValue* spectrum = nullptr;
    if (!lastMeasurement.color().colorValue(kQuvColorSpace_Spectral, found) || !found || !found->toSpectral(spectrum)
        || !spectrum)
        return;
    // Must come before the lux() query below, which reads this value back.
    lastMeasurement.setLux(spectrum->lux());
    double lux = 0;
    Quvx::YxyColorValue* yxy = nullptr;
    if (!lastMeasurement.lux(lux) || !lastMeasurement.color().colorValue(kQuvColorSpace_Yxy, found) || !found
        || !found->toYxy(yxy) || !yxy)
        return;
    const double luminance = recommendedLuminance(lux);
    // Changes the stored value in place: Y becomes the recommendation, while x and y stay as
    // measured.
    yxy->setCoordinates({luminance, yxy->x(), yxy->y()});
    ui.chromaticityWidget->setIlluminanceAndLuminance(lux, luminance);
    ui.chromaticityWidget->setWhitePoint(Qt::black, yxy->x(), yxy->y());
}

// The light of a viewing booth.

VexaIlluminant::VexaIlluminant(bool basicMode, bool isWhite)
    : VexaAmbient(basicMode, isWhite)
    , m_plot(new SpectralCurvePlot(this))
{
    m_plot->setObjectName(QStringLiteral("illuminantPlot"));
    m_plot->initPlot(2, false);
    ui._reflectionContainerWidget->setWidget(m_plot);
    // The delegate is a member, so the panel judges its own readings, and a kept value comes back
    // through the signal connected below.
    setMeasureDelegate(&m_whiteLuminance);
    connect(&m_whiteLuminance, &DisplayPatchMeasureDelegate::sgKeepMeasurement, this,
            &VexaIlluminant::onKeepWhiteLuminanceMeasurement);
}

VexaIlluminant::~VexaIlluminant()
{
    // The delegate is a member: nothing may reach it once this ends.
    delegate = nullptr;
}

// The plot is emptied along with the reading, but m_maximum is kept, so the next curve is drawn on
// a scale at least as large.
void VexaIlluminant::resetMeasurement()
{
    measurementValid = false;
    m_plot->clearCurves();
    VexaAmbient::resetMeasurement();
}

void VexaIlluminant::updatePictures()
{
    VexaAmbient::updatePictures();
    ReflectionContainerWidget* container = ui._reflectionContainerWidget;
    const int parentWidth = container->parentWidget() ? container->parentWidget()->width() : container->width();
    // The width follows the content's height but never exceeds the parent: a height of 300 in a
    // parent 800 wide gives 300, in one 200 wide it gives 200. The lower limit of 1 covers a
    // layout that has no size yet.
    container->setFixedWidth(std::max(1, std::min(parentWidth, container->contentSize().height())));
    container->repaintReflection();
}

void VexaIlluminant::showMeasurePage()
{
    VexaAmbient::showMeasurePage();
    Quvx::ColorValue* found = nullptr;
    // Replaces the base's choice of the general result page: a held spectrum leads to the plot.
    ui.measurementStackedWidget->setCurrentWidget(lastMeasurement.color().colorValue(kQuvColorSpace_Spectral, found)
                                                      ? ui.illuminantPage
                                                      : ui.ambientMeasurePage);
}

void VexaIlluminant::measurementsReceived(QuorvaneDevice::DeviceController* from,
                                          const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    if (!DisplayInstruments::asHandHeld(from))
        return;
    // Cleared before the base runs, so that a failed reading cannot leave an older spectrum to be
    // plotted as new. Other instruments have already been turned away, and their reports leave the
    // reading untouched.
    lastMeasurement.reset();
    lastMeasurement.setMeasurementCondition(ILLUMINATION_EMISSIVE);
    VexaAmbient::measurementsReceived(from, measurements);
    // Comes after the base call so that the plot page is the one left showing.
    ui.measurementStackedWidget->setCurrentWidget(ui.illuminantPage);
    Quvx::ColorValue* found = nullptr;
    Quvx::SpectralColorValue* spectrum = nullptr;
    if (lastMeasurement.color().colorValue(kQuvColorSpace_Spectral, found) && found && found->toSpectral(spectrum)
        && spectrum)
        plotSpectrum(spectrum->coordinates());
}

// Accepts exactly 36 values; with any other count the existing plot stays unchanged.
void VexaIlluminant::plotSpectrum(const QVector<double>& values)
{
    if (values.size() != 36)
        return;
    double peak = 0.0;
    const QVector<double> plotted = m_plot->emissionCurve(values, &peak);
    // The axis maximum only grows: after a peak of 120, a peak of 90 keeps the axis at 120 and one
    // of 150 raises it. Successive curves are thus not each stretched to full height.
    m_maximum = std::max(m_maximum, peak);
    // Removes the previous curve, so the plot shows just the latest reading.
    m_plot->clearCurves();
    updatePictures();
    m_plot->setYAxisMaximum(m_maximum);
    m_plot->addSpectrum(plotted, tr("Custom Illuminant"));
    ui._reflectionContainerWidget->repaintReflection();
}

// Turns the delegate's signal into the panel's own, handing on the same object by reference.
void VexaIlluminant::onKeepWhiteLuminanceMeasurement(Quvx::MeasuredColorValue& measured)
{
    emit sgMeasurementKept(measured, true);
}
