/*
 * Drives a panel's backlight through a measure-and-adjust loop that advances with each reading.
 * setBrightness or measureNextPatch requests a reading, measurementsReceived checks it, and
 * processMeasurement uses the run mode to decide what it means. The search state says which
 * brightness produced the reading, so mode, state and brightness must change together.
 * initializeDDC has to find the backlight before startCalibration, or the run fails at its first
 * brightness step. Errors that end a run go through finish, which makes the controller ignore
 * later readings.
 */
#include "AppleDisplayController.h"

#include "Backlight.h"
#include "DisplayPatchTiming.h"
#include "DisplayProfileOptionsInfo.h"
#include "KeldorDDCWrapper.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "PreCalBrightnessModel.h"
#include "RgbColorValue.h"
#include "Utilities.h"
#include "XYZColorValue.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace AppleDisplayControllerDetail {

const double Tolerance = 2.0;
// Ends a bisection that cannot meet the tolerance. After a first probe at 0.5 that is too dim, the
// bracket 0.5 to 1.0 halves six times to 0.0078, so the first search needs at most seven probes.
const double NarrowestBracket = 0.01;
const int SettleMs = 2000;
const int PatchMs = 200;

QString location(int line)
{
    return QStringLiteral("Sources/Display/Mac/AppleDisplayController:%1").arg(line);
}

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// Y in cd/m2 of the value's XYZ colour value.
bool luminanceOf(const Quvx::MeasuredColorValue& value, double& luminance)
{
    Quvx::ColorValue* found = nullptr;
    Quvx::XYZColorValue* xyz = nullptr;
    if (!value.color().colorValue(kQuvColorSpace_XYZ, found) || !found || !found->toXYZ(xyz) || !xyz)
        return false;
    luminance = xyz->Y();
    return true;
}

}

AppleDisplayController::AppleDisplayController(DisplayProfileOptionsInfo* options,
                                               PreCalBrightnessModel* brightnessModel, const std::string& deviceName)
    : BaseDisplayController(options, deviceName)
    , m_brightnessModel(brightnessModel)
{
}

AppleDisplayController::~AppleDisplayController() = default;

bool AppleDisplayController::initializeDDC()
{
    using namespace AppleDisplayControllerDetail;
    // Cleared first, so a failed lookup leaves no device from an earlier call and setBrightness
    // refuses to run.
    m_backlightDevice.clear();
    const QPoint point = KeldorDDCWrapper::displayPoint(options()->displayIndex());
    QList<QScreen*> found;
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().contains(point))
            found << screen;
    // Exactly one screen must contain the display's point; with none, or with overlapping screens,
    // the panel cannot be told for certain.
    if (found.size() != 1) {
        Logger::displayError(location(72), QStringLiteral("CGGetDisplaysWithPoint returned err: %1").arg(1));
        return false;
    }
    QScreen* screen = found.first();
    if (screen->geometry().isEmpty()) {
        Logger::displayError(location(82), QStringLiteral("CGDisplayCurrentMode returned NULL"));
        return false;
    }
    m_backlightDevice = Backlight::deviceFor(screen->name());
    if (m_backlightDevice.isEmpty()) {
        Logger::displayError(location(93), QStringLiteral("_framebuffer NULL"));
        return false;
    }
    return true;
}

void AppleDisplayController::startCalibration()
{
    // The lower end is measured first, so the state, the lower bound and the brightness all start
    // at 0.2.
    m_searchState = AtLowerBound;
    m_runMode = FirstSearch;
    m_upperBrightness = 1.0;
    m_lowerBrightness = 0.2;
    m_brightness = 0.2;
    setBrightness();
    if (m_searchState == Failed)
        finish(true);
}

void AppleDisplayController::finish(bool failed)
{
    // Later readings belong to no run.
    m_runMode = Idle;
    emit sgFinished(failed);
}

void AppleDisplayController::reportDeviceOffScreen()
{
    // Idle comes before the base call, so readings that arrive during or after it are dropped by
    // measurementsReceived.
    m_runMode = Idle;
    BaseDisplayController::reportDeviceOffScreen();
}

bool AppleDisplayController::setBrightness()
{
    using namespace AppleDisplayControllerDetail;
    if (m_backlightDevice.isEmpty()) {
        Logger::displayError(location(436), QStringLiteral("io service port not initialized."));
        m_searchState = Failed;
        return false;
    }
    const Backlight::Result result = Backlight::setLevel(m_backlightDevice, m_brightness);
    if (result != Backlight::Ok) {
        Logger::displayError(
            location(415),
            QStringLiteral("IODisplaySetFloatParameter: Failed to set brightness to %1 of display %2 (error %3)")
                .arg(number(double(float(m_brightness))))
                .arg(options()->displayIndex())
                .arg(int(result)));
        m_searchState = Failed;
        return false;
    }
    // The panel gets time to settle before the reading; without the wait the search would judge a
    // luminance that is still changing. The wait blocks the calling thread.
    Utilities::getInstance()->sleepMs(DisplayPatchTiming::scaled(SettleMs));
    measure();
    return true;
}

void AppleDisplayController::measurementsReceived(QuorvaneDevice::DeviceController* controller,
                                                  const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    using namespace AppleDisplayControllerDetail;
    // Readings outside a run are ignored, so they cannot move the search or end a run twice.
    if (!controller || m_runMode == Idle)
        return;
    Quvx::MeasuredColorValue value(ILLUMINATION_EMISSIVE, nullptr);
    if (measurements.empty() || !processMeasurements(measurements.front(), value)) {
        Logger::displayError(location(182), QStringLiteral("failed to convert spectrals to XYZ"));
        finish(true);
        return;
    }
    Quvx::ColorValue* xyz = nullptr;
    if (!value.color().colorValue(kQuvColorSpace_XYZ, xyz) || !xyz) {
        Logger::displayError(location(201),
                             QStringLiteral("Neither Spectrals nor XYZ data available in the measurement set."));
        finish(true);
        return;
    }
    processMeasurement(value);
}

void AppleDisplayController::processMeasurement(const Quvx::MeasuredColorValue& value)
{
    using namespace AppleDisplayControllerDetail;
    double luminance = 0.0;
    if (!luminanceOf(value, luminance)) {
        Logger::displayError(location(219),
                             QStringLiteral("AppleDisplayController::processMeasurement: Failed to get XYZ measured Color"));
        finish(true);
        return;
    }
    switch (m_runMode) {
    case FirstSearch:
        updateLuminanceSearch(luminance);
        // A native white point needs no correction, so the first search is then the whole run;
        // otherwise the patches follow.
        continueSearch(options()->whitePointType() == DisplayProfileOptionsInfo::Native);
        break;
    case PatchPhase:
        if (m_patchIndex < 0 || m_patchIndex >= m_patches.size())
            return;
        m_patches[m_patchIndex].setMeasuredColor(new Quvx::MeasuredColorValue(value));
        // The last patch is white, so this reading is the one that the new target is computed
        // from. The model receives the measured patches before it is asked for the reachable
        // luminance.
        if (m_patchIndex == m_patches.size() - 1) {
            m_brightnessModel->setPatches(m_patches);
            computeTargetLuminance(value);
        } else {
            ++m_patchIndex;
            measureNextPatch();
        }
        break;
    case SecondSearch:
        updateLuminanceSearch(luminance);
        continueSearch(true);
        break;
    default:
        break;
    }
}

// Acts on the state that updateLuminanceSearch has just set, so it must be called after it. A
// bound or bisecting state means that a new brightness is waiting to be set and measured, Done
// ends the search, and anything else fails the run.
void AppleDisplayController::continueSearch(bool searchEndsTheRun)
{
    switch (m_searchState) {
    case Done:
        if (searchEndsTheRun) {
            finish(false);
        } else {
            m_runMode = PatchPhase;
            startPatchMeasurements();
        }
        break;
    case AtLowerBound:
    case AtUpperBound:
    case Bisecting:
        if (!setBrightness())
            finish(true);
        break;
    default:
        finish(true);
        break;
    }
}

// Takes one search step without touching the hardware. Example with target 120: 0.2 reads 60, so
// 1.0 is next; that reads 400, so 0.5 is next; that reads 210, so the upper bound becomes 0.5 and
// the next probe 0.35; that reads 150, so the next is 0.275; that reads 121, and the search is
// done.
void AppleDisplayController::updateLuminanceSearch(double measuredY)
{
    using namespace AppleDisplayControllerDetail;
    const double target = m_runMode == FirstSearch ? options()->luminanceValue() : m_computedTarget;
    switch (m_searchState) {
    case AtLowerBound:
        // If the dimmest level is already brighter than the target, no level in the bracket can
        // reach it. An exact match passes and is left to the bisection.
        if (measuredY > target) {
            Logger::displayInfo(
                QStringLiteral("Target luminance too low. The monitor can only go as low as %1").arg(number(measuredY)));
            m_searchState = Failed;
        } else {
            m_searchState = AtUpperBound;
            m_brightness = m_upperBrightness;
        }
        break;
    case AtUpperBound:
        if (target > measuredY) {
            Logger::displayInfo(QStringLiteral("Target luminance too high. The monitor can only go as high as %1")
                                    .arg(number(measuredY)));
            m_searchState = Failed;
        } else {
            m_searchState = Bisecting;
            m_brightness = 0.5;
        }
        break;
    case Bisecting:
        if (std::abs(measuredY - target) < Tolerance) {
            Logger::displayInfo(QStringLiteral("Target luminance achieved %1").arg(number(measuredY)));
            m_searchState = Done;
            break;
        }
        if (measuredY > target)
            m_upperBrightness = m_brightness;
        else
            m_lowerBrightness = m_brightness;
        // Ends the search as a success although the tolerance was missed, since further steps
        // would hardly change the backlight. The brightness stays at the last level measured.
        if (m_upperBrightness - m_lowerBrightness < NarrowestBracket) {
            Logger::displayInfo(QStringLiteral("Max Brightness (%1) very close to min brightness(%2)")
                                    .arg(number(m_upperBrightness), number(m_lowerBrightness)));
            m_searchState = Done;
        } else {
            m_brightness = (m_upperBrightness + m_lowerBrightness) * 0.5;
        }
        break;
    default:
        Logger::displayError(location(166), QStringLiteral("Unknown State %1").arg(m_searchState));
        m_searchState = Failed;
        m_brightness = -1.0;
        break;
    }
}

void AppleDisplayController::startPatchMeasurements()
{
    m_patches = m_brightnessModel->primaryPatches();
    Quvx::Patch white;
    white.addTargetColor(new Quvx::RgbColorValue(255, 255, 255));
    // White must stay last: processMeasurement passes the final patch's reading on as the white
    // measurement.
    m_patches.append(white);
    m_patchIndex = 0;
    measureNextPatch();
}

void AppleDisplayController::measureNextPatch()
{
    using namespace AppleDisplayControllerDetail;
    Quvx::ColorValue* target = nullptr;
    Quvx::RgbColorValue* rgb = nullptr;
    if (m_patchIndex < 0 || m_patchIndex >= m_patches.size() || !m_patches.at(m_patchIndex).targetColor(target)
        || !target || !target->toRgb(rgb) || !rgb) {
        Logger::displayError(location(322),
                             QStringLiteral("AppleDisplayController::measureNextPatch: Failed to get RGB color value"));
        return;
    }
    emit sgDisplayPatchForDDC(int(rgb->R()), int(rgb->G()), int(rgb->B()));
    // The patch needs time to appear on the display before the instrument reads it.
    Utilities::getInstance()->sleepMs(DisplayPatchTiming::scaled(PatchMs));
    measure();
}

void AppleDisplayController::computeTargetLuminance(const Quvx::MeasuredColorValue& white)
{
    using namespace AppleDisplayControllerDetail;
    double luminance = 0.0;
    if (!luminanceOf(white, luminance)) {
        Logger::displayError(location(347),
                             QStringLiteral("AppleDisplayController::computeTargetLuminance: Failed to get XYZ measurement"));
        return;
    }
    double reachable = 0.0;
    // A reachable luminance of zero or less is rejected because it is the divisor below.
    if (!m_brightnessModel->getTargetLuminance(white, reachable) || reachable <= 0.0) {
        Logger::displayError(location(370), QStringLiteral("Failed to compute Target luminance"));
        finish(true);
        return;
    }
    // Raises the target by the share that the correction takes. With white at 120 and 100
    // reachable, the factor is 1.2 and the new target 144.
    const double factor = luminance / reachable;
    m_computedTarget = luminance * factor;
    Logger::displayInfo(QStringLiteral("Computed the new target luminance = %1; factor = %2")
                            .arg(number(m_computedTarget), number(factor)));
    // The patches were measured at the level where the first search ended, so that level becomes
    // the lower end and the first probe of the second search.
    m_lowerBrightness = m_brightness;
    m_upperBrightness = 1.0;
    m_searchState = AtLowerBound;
    m_runMode = SecondSearch;
    if (!setBrightness())
        finish(true);
}

void AppleDisplayController::onMeasurementError(int err)
{
    if (!m_backlightDevice.isEmpty())
        Backlight::setLevel(m_backlightDevice, 1.0);
    Logger::displayError(AppleDisplayControllerDetail::location(382), QStringLiteral("Measurement Error: %1").arg(err));
    emit sgMeasurementError(err);
}
