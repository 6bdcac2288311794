/*
 * Holds the two patches of the on-screen test and the index of the one being measured, and passes
 * the adjustable-control choices to the shared display options. A test starts with
 * prepareOnScreenTest; the caller then paints currentPatchColor and hands each reading to
 * addMeasurement. After the second stored reading the luminances are compared and sgDeviceOnScreen
 * carries the verdict. Control choices change only the options until saveAdjustableControls writes
 * them to the display's record.
 */
#include "DisplayInstructionPageModel.h"

#include "DeviceProfileRecord.h"
#include "DeviceProfileRecordManager.h"
#include "DisplayPatchColor.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileUtil.h"
#include "DisplayQAReferenceInfo.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "WorkflowModel.h"
#include "XYZColorValue.h"

#include <QLocale>

#include <cmath>

namespace InstructionPageLocal {

// Goes from the emissive measurement to its colour and on to an XYZ value, stopping at the first
// step that fails. The last step is the one that fills xyz, so callers must check the result
// before using the pointer.
bool emissiveY(const Quvx::Patch& patch, Quvx::XYZColorValue*& xyz)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    return patch.measuredColor(ILLUMINATION_EMISSIVE, measured) && measured
           && measured->color().colorValue(kQuvColorSpace_XYZ, value) && value && value->toXYZ(xyz);
}

// Relies on the order of the enum: a type inserted between DisplayProfile and ProjectorProfileEasy
// counts as profiling without a change here.
bool isProfilingWorkflow(int type)
{
    return type >= int(eWorkflowType::DisplayProfile) && type <= int(eWorkflowType::ProjectorProfileEasy);
}

}

DisplayInstructionPageModel::DisplayInstructionPageModel(DisplayProfileOptionsInfo* options,
                                                         DisplayQAReferenceInfo* qaReference)
    : QObject(nullptr)
    , m_options(options)
    , m_qaReference(qaReference)
{
}

void DisplayInstructionPageModel::prepareOnScreenTest()
{
    // New patches drop the readings of an earlier attempt. The order is fixed, as
    // checkDeviceOnScreen takes index 0 as black and index 1 as white.
    m_patches.clear();
    m_patches.append(DisplayPatchColor::rgbPatch(0, 0, 0));
    m_patches.append(DisplayPatchColor::rgbPatch(255, 255, 255));
    m_currentIndex = 0;
}

QColor DisplayInstructionPageModel::currentPatchColor() const
{
    // Before the first prepareOnScreenTest the list is empty, so even index 0 is out of range.
    if (m_currentIndex < 0 || m_currentIndex >= m_patches.size())
        return QColor(Qt::black);
    return DisplayPatchColor::rgbTargetOrBlack(m_patches.at(m_currentIndex));
}

bool DisplayInstructionPageModel::addMeasurement(const Quvx::MeasuredColorValue& measured)
{
    if (m_patches.isEmpty())
        return false;
    // The index stays put, so the same patch remains current. The caller gets the same false as
    // after a finished test and has to check the reading itself to tell the two apart.
    if (!DisplayPatchColor::hasDisplayMeasurement(measured)) {
        Logger::displayInfo(QStringLiteral("Data measurement data not contain any XYZ or spectral data"));
        return false;
    }
    // The patch gets a heap copy, because the caller's reading may be a local that ends with the
    // call.
    m_patches[m_currentIndex].addMeasuredColor(new Quvx::MeasuredColorValue(measured));
    ++m_currentIndex;
    // The black reading moves the index from 0 to 1 and returns true; the white one moves it to 2,
    // which runs the test and returns false. The verdict signal is emitted inside that call,
    // before the index goes back to 0.
    if (m_currentIndex >= m_patches.size()) {
        checkDeviceOnScreen();
        m_currentIndex = 0;
        return false;
    }
    return true;
}

void DisplayInstructionPageModel::checkDeviceOnScreen()
{
    Quvx::XYZColorValue* black = nullptr;
    Quvx::XYZColorValue* white = nullptr;
    // The size is tested first, since at(0) and at(1) need both patches. Missing XYZ data counts
    // as not on the screen, so the page still gets an answer.
    if (m_patches.size() < 2 || !InstructionPageLocal::emissiveY(m_patches.at(0), black)
        || !InstructionPageLocal::emissiveY(m_patches.at(1), white)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("DisplayInstructionPageModel::checkDeviceOnScreen(): Failed to get "
                                                          "emissive XYZ measurement to calculate device on the screen"));
        emit sgDeviceOnScreen(false);
        return;
    }
    const double delta = white->Y() - black->Y();
    Logger::displayInfo(QStringLiteral("Puck on screen test: Black Y = %1, White Y = %2, Delta = %3")
                            .arg(black->Y(), 0, 'g', QLocale::FloatingPointShortest)
                            .arg(white->Y(), 0, 'g', QLocale::FloatingPointShortest)
                            .arg(delta, 0, 'g', QLocale::FloatingPointShortest));
    // The limit itself fails: black 2 and white 12 give exactly 10 and are refused, while black
    // 0.3 and white 120.8 give 120.5 and pass.
    const bool onScreen = delta > OnScreenDeltaY;
    // The fraction is cut off, so 120.8 is stored as 120. A failed test leaves the stored
    // luminance alone.
    if (onScreen && m_storeNativeLuminance)
        m_options->setNativeLuminance(int(std::trunc(white->Y())));
    // Runs after a failed test too, and before the signal, so receivers run with the white point
    // already set.
    Quvx::XYZColorValue::setWhitePoint(white, Quvx::ColorValue::currentDisplay());
    emit sgDeviceOnScreen(onScreen);
}

int DisplayInstructionPageModel::displayIndex() const
{
    // A checking workflow without a QA reference falls through to the profiling options.
    const int type = WorkflowModel::getWorkflowType();
    if (m_qaReference && (type == int(eWorkflowType::DisplayQA) || type == int(eWorkflowType::ProjectorQA)))
        return m_qaReference->displayIndex;
    return m_options->displayIndex();
}

bool DisplayInstructionPageModel::isBrightnessAdjustable() const
{
    return m_options->adjustBrightness();
}

bool DisplayInstructionPageModel::isContrastAdjustable() const
{
    return m_options->adjustContrast();
}

bool DisplayInstructionPageModel::isRgbAdjustable() const
{
    return m_options->adjustRGBGains();
}

void DisplayInstructionPageModel::setBrightnessAdjustable(bool adjustable)
{
    // On an Apple display even a call with false, as hideAdjustableControls makes, leaves the
    // option true.
    m_options->setAdjustBrightness(adjustable || m_options->appleDisplay());
}

void DisplayInstructionPageModel::setContrastAdjustable(bool adjustable)
{
    m_options->setAdjustContrast(adjustable);
}

void DisplayInstructionPageModel::setRgbAdjustable(bool adjustable)
{
    m_options->setAdjustRGBGains(adjustable);
}

void DisplayInstructionPageModel::loadAdjustableControls()
{
    const DeviceProfileRecord record =
        DeviceProfileRecordManager::instance()->deviceRecord(DeviceKindDisplay, m_options->displayName());
    // Sets the options directly, without the Apple rule of setBrightnessAdjustable; the page's own
    // showsAdjustableControls has ruled out Apple displays before it loads.
    m_options->setAdjustBrightness(record.brightness);
    m_options->setAdjustContrast(record.contrast);
    m_options->setAdjustRGBGains(record.rgbGains);
}

void DisplayInstructionPageModel::saveAdjustableControls()
{
    DeviceProfileRecordManager* records = DeviceProfileRecordManager::instance();
    const QString display = m_options->displayName();
    records->setDisplayValue(QStringLiteral("RGBGains"), m_options->adjustRGBGains(), display);
    records->setDisplayValue(QStringLiteral("Contrast"), m_options->adjustContrast(), display);
    records->setDisplayValue(QStringLiteral("Brightness"), m_options->adjustBrightness(), display);
}

void DisplayInstructionPageModel::restoreBeforeProfile()
{
    // Outside profiling nothing is touched. A failed installation is only logged, so the caller
    // can still leave the page.
    if (!InstructionPageLocal::isProfilingWorkflow(WorkflowModel::getWorkflowType()))
        return;
    QString errorText;
    if (!DisplayProfileUtil::installAndActivateProfile(m_options->previousProfilePath(), m_options->displayIndex(),
                                                       errorText))
        Logger::displayError(LOG_LOCATION, errorText);
}
