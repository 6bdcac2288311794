// The facade: display selection, observers, operations, targets, presets,
// uniformity, the stored state and the colour-state tools. Every operation that
// needs a display answers false (or -1) with "Current display is not set." when
// none is selected; silent ones answer without a line.

#include "ColorCalibrator.h"

#include "CalException.h"
#include "CalibrationPatch.h"
#include "CalibrationState.h"
#include "DisplayConnection.h"
#include "DisplayController.h"
#include "GeneratedTables.h"
#include "Logger.h"
#include "MacOSVersion.h"
#include "SourceLocation.h"
#include "xyColorValue.h"

#include <memory>

// Returns from the function that uses it, so it must stand before the first use of
// _currentController. Being a macro, it expands CAL_LOCATION_C at the place of use, so the error
// names the operation that was refused. The user supplies the closing semicolon.
#define CALIBRATOR_NEEDS_DISPLAY(failure) \
    if (displayNotSet(CAL_LOCATION_C))    \
    return failure

ColorCalibrator* ColorCalibrator::_instance = nullptr;
// The selected display, or null for none. It is owned here: releaseCurrentDisplay() deletes it, so
// a pointer to it must not be kept across a change of display.
DisplayController* ColorCalibrator::_currentController = nullptr;

ColorCalibrator::ColorCalibrator() : m_logger(Logger::getInstance()) {}

ColorCalibrator* ColorCalibrator::getInstance()
{
    if (!_instance)
        _instance = new ColorCalibrator();
    return _instance;
}

ColorCalibrator::~ColorCalibrator()
{
    // The display is closed before the logger instance is given up, so the close still has a
    // logger to write to.
    if (_currentController && _currentController->isOpen())
        _currentController->close();
    Logger::deleteInstance();
}

bool ColorCalibrator::shutDown()
{
    // False covers both no selected display and a controller that failed to shut down.
    return _currentController && _currentController->shutDown();
}

void ColorCalibrator::releaseCurrentDisplay()
{
    if (!_currentController)
        return;
    // The thread is stopped before the connection closes and the controller is deleted; in another
    // order it could still be working on either of them.
    _currentController->stopThread();
    if (_currentController->isOpen())
        _currentController->close();
    delete _currentController;
    // Null again at once, so that the display checks hold even if the factory call that usually
    // follows throws.
    _currentController = nullptr;
}

bool ColorCalibrator::setCurrentDisplay(const QString& identifier, const QString& serialNumber)
{
    // The old display goes before the new one is looked for, so a failure leaves no display
    // selected and not the former one. Measurement and loopback observers were attached to the old
    // controller and have to be attached again.
    releaseCurrentDisplay();
    _currentController = DisplayController::factory(identifier, serialNumber);
    // Logs the missing display as an error first; the message below adds where it came from.
    if (displayNotSet(CAL_LOCATION_C)) {
        m_logger->message(QStringLiteral("DisplayController::factory() failed."));
        return false;
    }
    return true;
}

bool ColorCalibrator::setCurrentDisplayDirect(const QString& identifier, int connectionIndex)
{
    // Same order and same outcome on failure as setCurrentDisplay(), but the display is picked by
    // connection index and not by serial number.
    releaseCurrentDisplay();
    _currentController = DisplayController::factory(identifier, connectionIndex);
    if (displayNotSet(CAL_LOCATION_C)) {
        m_logger->message(QStringLiteral("DisplayController::factory() failed."));
        return false;
    }
    return true;
}

bool ColorCalibrator::isMultipleConnectionSupported(const QString& identifier, std::vector<unsigned short>& indexes)
{
    // A temporary controller of its own, freed on every way out, so the selected display is left
    // alone.
    std::unique_ptr<DisplayController> probe;
    try {
        probe.reset(DisplayController::createController(identifier));
        if (!probe)
            throw CalException(QStringLiteral("Failed to create display controller for '%1'.").arg(identifier));
        const bool supported = probe->isMultipleConnectionSupported();
        // A matching display must also be connected: without one the answer is false even for a
        // kind that supports several. Only the logged error tells this from a plain no.
        if (!probe->scan(indexes))
            throw CalException(QStringLiteral("No matching displays for '%1'.").arg(identifier));
        return supported;
    } catch (const CalException& failure) {
        m_logger->error(CAL_LOCATION, failure.message());
        return false;
    }
}

bool ColorCalibrator::scan(const QString& identifier, std::vector<unsigned short>& indexes)
{
    unsigned int major = 0, minor = 0, patch = 0;
    // Only for the log; the scan goes on when the version cannot be read.
    if (MacOSVersion::fields(major, minor, patch))
        m_logger->message(QStringLiteral("Mac OSX version = %1.%2.%3").arg(major).arg(minor).arg(patch));
    else
        m_logger->message(QStringLiteral("Could not get Mac OSX version."));
    // Cleared here because the list alone decides the result: an identifier without a connection
    // then gives an empty list and false.
    indexes.clear();
    if (DisplayConnection* connection = DisplayConnection::factory(identifier)) {
        connection->scan(indexes);
        // The factory hands over ownership, so the connection lives just for this scan.
        delete connection;
    }
    m_logger->message(QStringLiteral("Scan complete. %1 device(s) available.\n").arg(indexes.size()));
    return !indexes.empty();
}

// Closes the connection but keeps the controller, so displayIsSet() stays true and the targets
// held by the controller are not thrown away. releaseCurrentDisplay() is the one that also deletes
// it.
void ColorCalibrator::closeCurrentDisplay()
{
    if (_currentController && _currentController->isOpen())
        _currentController->close();
}

bool ColorCalibrator::displayIsSet()
{
    return _currentController != nullptr;
}

bool ColorCalibrator::displayNotSet()
{
    return _currentController == nullptr;
}

// True means that there is no display and that the error has been logged, so a caller just
// returns. The overload without a location makes the same test silently.
bool ColorCalibrator::displayNotSet(const char* location)
{
    if (_currentController)
        return false;
    m_logger->error(QString::fromUtf8(location ? location : ""), QStringLiteral("Current display is not set."));
    return true;
}

bool ColorCalibrator::attach(IMessageObserver* observer)
{
    // Message and file observers hang on the logger, so they need no display and stay attached
    // when the display changes.
    m_logger->attach(observer);
    return true;
}

bool ColorCalibrator::detach(IMessageObserver* observer)
{
    m_logger->detach(observer);
    return true;
}

bool ColorCalibrator::attach(FileObserver* observer)
{
    m_logger->attach(observer);
    return true;
}

bool ColorCalibrator::detach(FileObserver* observer)
{
    m_logger->detach(observer);
    return true;
}

// Measurement observers belong to the controller, so a display has to be selected first, and the
// attachment ends with that controller.
bool ColorCalibrator::attach(IMeasureObserver* observer)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    _currentController->attach(observer);
    return true;
}

bool ColorCalibrator::detach(IMeasureObserver* observer)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    _currentController->detach(observer);
    return true;
}

// Detaches the observer only if it is the one now attached, so an observer that has since been
// replaced cannot remove its successor. Unlike detach(), it logs no error without a display, and a
// null observer is ignored.
void ColorCalibrator::release(IMeasureObserver* observer)
{
    IMeasureObserver* attached = nullptr;
    if (_currentController && observer && _currentController->observer(attached) && attached == observer)
        _currentController->detach(observer);
}

bool ColorCalibrator::attachLoopback(IMessageObserver* observer)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    // Goes to the controller and not to the logger, although the observer type is the same as for
    // messages.
    _currentController->attachLoopback(observer);
    return true;
}

bool ColorCalibrator::detachLoopback(IMessageObserver* observer)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    _currentController->detachLoopback(observer);
    return true;
}

bool ColorCalibrator::start()
{
    // Logged before the display check, so this line also appears for a start that is then refused.
    m_logger->message(QStringLiteral("start calibration..."));
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->start();
}

bool ColorCalibrator::contrastCalibration()
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->contrastCalibration();
}

bool ColorCalibrator::startLuminanceCalibration(double luminance)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->startLuminanceCalibration(luminance);
}

bool ColorCalibrator::startSendCalibration()
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->startSendCalibration();
}

bool ColorCalibrator::finalizeCalibration()
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    // The colour state must be applied before the calibration is finalized; if applying fails,
    // finalizing is not tried.
    if (!_currentController->sendApplyColorState())
        return false;
    return _currentController->finalizeCalibration();
}

bool ColorCalibrator::desiredLuminance(double& luminance)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    // The figure is kept by the controller's calibration thread object, not by the controller
    // itself.
    return _currentController->calibrationThread().desiredLuminance(luminance);
}

bool ColorCalibrator::achievedLuminance(double& luminance)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->calibrationThread().achievedLuminance(luminance);
}

// Returns the former setting, not success, so that a caller can put it back later. Without a
// display the answer is false too, which looks the same as "was off".
bool ColorCalibrator::enableLuminanceCalibration(bool on)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    const bool previous = _currentController->isLuminanceCalibrationEnabled();
    _currentController->enableLuminanceCalibration(on);
    return previous;
}

bool ColorCalibrator::setDemoData(QList<CVAL::CalibrationPatch>& patches)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    // An empty list goes in before the patches. The result says whether the controller holds any
    // demo data afterwards, so it reports the outcome and not the call.
    _currentController->setDemoData(QList<CVAL::CalibrationPatch>());
    _currentController->setDemoData(patches);
    return !_currentController->demoData().isEmpty();
}

bool ColorCalibrator::lutProgress(float& fraction)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->lutProgress(fraction);
}

bool ColorCalibrator::setConstantBrightness(bool on)
{
    // The && keeps the call away from a null controller; false therefore means either no display
    // or a no from the controller. The other silent operations are built the same way.
    return _currentController && _currentController->setConstantBrightness(on);
}

bool ColorCalibrator::setDoingUniformity(bool on)
{
    return _currentController && _currentController->setDoingUniformity(on);
}

bool ColorCalibrator::isUsingContrastAdjustment()
{
    return _currentController && _currentController->isUsingContrastAdjustment();
}

bool ColorCalibrator::setUsingContrastAdjustment(bool on)
{
    if (!_currentController)
        return false;
    // This setter gives no answer, so the true below says only that a display was there to take
    // the value.
    _currentController->setUsingContrastAdjustment(on);
    return true;
}

bool ColorCalibrator::useCoefficientScaling()
{
    return _currentController && _currentController->useCoefficientScaling();
}

// Callers should go on with the returned number, which is the controller's answer and may differ
// from the one passed. Without a display the value comes back unchanged, as if accepted.
double ColorCalibrator::setMinMatrixCoefficient(double value)
{
    return _currentController ? _currentController->setMinMatrixCoefficient(value) : value;
}

double ColorCalibrator::setMaxMatrixCoefficient(double value)
{
    return _currentController ? _currentController->setMaxMatrixCoefficient(value) : value;
}

double ColorCalibrator::minMatrixCoefficient()
{
    // 0.0 also stands for no display, so check displayIsSet() where the difference matters.
    return _currentController ? _currentController->minMatrixCoefficient() : 0.0;
}

double ColorCalibrator::maxMatrixCoefficient()
{
    return _currentController ? _currentController->maxMatrixCoefficient() : 0.0;
}

bool ColorCalibrator::setColorSpace(eDisplayColorSpace type)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->stateSetColorSpace(type);
}

ColorCalibrator::eDisplayColorSpace ColorCalibrator::colorSpace()
{
    // None is the answer without a display, so it does not prove that the controller has no colour
    // space.
    CALIBRATOR_NEEDS_DISPLAY(None);
    return _currentController->stateColorSpace();
}

bool ColorCalibrator::colorSpaceName(QString& name)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->stateColorSpaceName(name);
}

bool ColorCalibrator::standardLuminance(eDisplayColorSpace type, double& luminance)
{
    // A static lookup by colour space, so it works before any display is selected.
    return DisplayController::standardLuminance(type, luminance);
}

// Two numbers are chromaticity coordinates, one is a temperature: setWhitePoint(0.3127, 0.329)
// comes here, setWhitePoint(6500.0) goes to the overload below.
bool ColorCalibrator::setWhitePoint(double x, double y)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->setWhitePoint(x, y);
}

bool ColorCalibrator::setWhitePoint(double kelvin)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->setWhitePoint(kelvin);
}

namespace calibratorfacade {

// Shared by the getters of the white point and the three primaries, which differ only in the
// member function passed as read. A reading of (0.64, 0.33) gives x = 0.64 and y = 0.33; a failed
// one leaves both outputs as they were. The controller is not tested for null, so each caller must
// check the display first.
bool twoNumbers(bool (DisplayController::*read)(CVAL::xyColorValue&), DisplayController* controller, double& x,
                double& y)
{
    CVAL::xyColorValue value({0.0, 0.0});
    if (!(controller->*read)(value))
        return false;
    x = value.x();
    y = value.y();
    return true;
}

}

bool ColorCalibrator::whitePoint(double& x, double& y)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return calibratorfacade::twoNumbers(&DisplayController::whitePoint, _currentController, x, y);
}

bool ColorCalibrator::setWhitePointIlluminant(eCIEIlluminant illuminant)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->setWhitePointIlluminant(illuminant);
}

bool ColorCalibrator::whitePointIlluminant(eCIEIlluminant& illuminant)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    illuminant = _currentController->whitePointIlluminant();
    // -1 is the controller's value for no standard illuminant; 0 and the rest count as found. The
    // output is written either way, so on false it may hold -1.
    return int(illuminant) != -1;
}

bool ColorCalibrator::setWhitePointNative()
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->setWhitePointNative();
}

bool ColorCalibrator::isWhitePointNative()
{
    // A caller that must tell "not native" from "no display" has to ask displayIsSet() as well.
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->isWhitePointNative();
}

bool ColorCalibrator::whitePointName(QString& name)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->whitePointName(name);
}

bool ColorCalibrator::setGamma(double gamma)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->setGamma(gamma);
}

bool ColorCalibrator::gamma(double& gamma)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->gamma(gamma);
}

bool ColorCalibrator::setGammaSrgb()
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->setGammaSrgb();
}

bool ColorCalibrator::isGammaSrgb()
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->isGammaSrgb();
}

bool ColorCalibrator::setRedPrimary(double x, double y)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->setRedPrimary(x, y);
}

bool ColorCalibrator::setGreenPrimary(double x, double y)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->setGreenPrimary(x, y);
}

bool ColorCalibrator::setBluePrimary(double x, double y)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->setBluePrimary(x, y);
}

bool ColorCalibrator::redPrimary(double& x, double& y)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return calibratorfacade::twoNumbers(&DisplayController::redPrimary, _currentController, x, y);
}

bool ColorCalibrator::greenPrimary(double& x, double& y)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return calibratorfacade::twoNumbers(&DisplayController::greenPrimary, _currentController, x, y);
}

bool ColorCalibrator::bluePrimary(double& x, double& y)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return calibratorfacade::twoNumbers(&DisplayController::bluePrimary, _currentController, x, y);
}

bool ColorCalibrator::setLuminance(double luminance)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    // No range is checked here and the controller reports nothing back, so true means only that a
    // display was selected.
    _currentController->setLuminance(luminance);
    return true;
}

bool ColorCalibrator::setNativeLuminance()
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    _currentController->setNativeLuminance();
    return true;
}

bool ColorCalibrator::isNativeLuminance()
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->isNativeLuminance();
}

bool ColorCalibrator::luminance(double& luminance)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->luminance(luminance);
}

bool ColorCalibrator::setContrastRatio(double ratio)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->setContrastRatio(ratio);
}

bool ColorCalibrator::setContrastRatioNative()
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->setContrastRatioNative();
}

bool ColorCalibrator::setCurrentPreset(eDisplayPreset preset)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    // Only hands the preset to the controller. sendCurrentPreset() is a separate call, and its
    // result is the one that can report a failure.
    _currentController->setCurrentPreset(preset);
    return true;
}

ColorCalibrator::eDisplayPreset ColorCalibrator::currentPreset()
{
    // NoPreset is returned without a display, in place of the false used elsewhere.
    CALIBRATOR_NEEDS_DISPLAY(NoPreset);
    return _currentController->currentPreset();
}

bool ColorCalibrator::sendCurrentPreset()
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->sendCurrentPreset();
}

bool ColorCalibrator::setCalibrationFlag(bool flag)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->setCalibrationFlag(flag);
}

bool ColorCalibrator::getCalibrationTime(QDateTime* dateTime, eDisplayPreset preset)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->getCalibrationDateAndTime(dateTime, preset);
}

bool ColorCalibrator::setCalTimeForCurrentPreset()
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    // Takes no time and no preset: the controller supplies both, whereas getCalibrationTime()
    // reads the preset it is given.
    return _currentController->setCalibrationDateAndTime();
}

bool ColorCalibrator::setUniformity(bool on)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->setUniformity(on);
}

bool ColorCalibrator::getUniformity(bool& on)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->getUniformity(on);
}

bool ColorCalibrator::resetUniformity()
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->resetUniformity();
}

bool ColorCalibrator::uniformityStart()
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->uniformityStart();
}

bool ColorCalibrator::uniformitySave()
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->uniformitySave();
}

bool ColorCalibrator::uniformitySetGridSize(int rows, int columns)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->uniformitySetGridSize(rows, columns);
}

bool ColorCalibrator::uniformityDeviceGridSize(unsigned long& rows, unsigned long& columns)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->uniformityDeviceGridSize(rows, columns);
}

bool ColorCalibrator::uniformitySetFormat(eUniformityDataFormat)
{
    return false;
}

bool ColorCalibrator::uniformitySetScaling(std::vector<unsigned short>& values)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->uniformitySetScaling(values);
}

bool ColorCalibrator::uniformityComputeScaling(std::vector<unsigned short>& values)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->uniformityComputeScaling(values);
}

bool ColorCalibrator::uniformityQuickScaling(std::vector<unsigned short>& values)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->uniformityQuickScaling(values);
}

bool ColorCalibrator::uniformitySetPrimaryMeasurements(QVector<_QuvColor*>& targets, QVector<_QuvColor*>& measurements)
{
    // Silent without a display, unlike the other uniformity steps that use the controller. The
    // vectors hold plain pointers and pass through by reference; nothing here copies or frees the
    // colours.
    return _currentController && _currentController->uniformitySetPrimaryMeasurements(targets, measurements);
}

bool ColorCalibrator::uniformitySetGridMeasurements(unsigned long row, unsigned long column, QVector<_QuvColor*>& targets,
                                                    QVector<_QuvColor*>& measurements)
{
    return _currentController && _currentController->uniformitySetGridMeasurements(row, column, targets, measurements);
}

bool ColorCalibrator::isSaveCalibrationSupported()
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->isSaveCalibrationSupported();
}

bool ColorCalibrator::stateSave(const QString& profileName, const QString& displayIdentifier)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->stateSave(profileName, displayIdentifier);
}

bool ColorCalibrator::stateLoad(const QString& profileName, const QString& displayIdentifier)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->stateLoad(profileName, displayIdentifier);
}

bool ColorCalibrator::stateView(const QString& fileName, QString& text)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->stateView(fileName, text);
}

bool ColorCalibrator::readCalibrationHeader(const QString& fileName, QString& variant, QString& schema,
                                            QString& identifier)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    // Variant comes before schema here, while CalibrationReader::readHeader() takes schema first.
    // All of them are QString references, so the compiler will not notice a swap.
    return _currentController->readCalibrationHeader(fileName, variant, schema, identifier);
}

bool ColorCalibrator::stateIsCalibrationLoaded()
{
    return _currentController && _currentController->stateIsCalibrationLoaded();
}

bool ColorCalibrator::stateSetColorMatrix(std::vector<double>& matrix)
{
    return _currentController && _currentController->stateSetColorMatrix(matrix);
}

bool ColorCalibrator::stateColorMatrix(std::vector<double>& matrix)
{
    return _currentController && _currentController->stateColorMatrix(matrix);
}

bool ColorCalibrator::stateSetCalibrationPath(const QString& path)
{
    // The controller may exist without a state, so both are tested before the path is passed on.
    if (!_currentController || !_currentController->state())
        return false;
    // The state trims the path and adds a closing separator, so stateCalibrationPath() can return
    // "/tmp/cal/" after "/tmp/cal" was set.
    _currentController->state()->setCalibrationPath(path);
    return true;
}

bool ColorCalibrator::stateCalibrationPath(QString& path)
{
    if (!_currentController || !_currentController->state())
        return false;
    // Written even when the stored path is empty; the result is then false and the caller's old
    // text is gone. Without a display or state the text stays untouched.
    path = _currentController->state()->m_calibrationPath;
    return !path.isEmpty();
}

bool ColorCalibrator::stateProfileName(QString& name)
{
    if (!_currentController || !_currentController->state())
        return false;
    // Follows the same rule as the path: an empty name is copied out but answered with false.
    name = _currentController->state()->m_profileName;
    return !name.isEmpty();
}

bool ColorCalibrator::sendPreLutFromState()
{
    // Sends the input tables already held in the state, so they must have been filled or loaded
    // before.
    return _currentController && _currentController->sendStatePreLut();
}

bool ColorCalibrator::sendPostLutFromState()
{
    return _currentController && _currentController->sendStatePostLut();
}

bool ColorCalibrator::setOptimimContrastFromState()
{
    return _currentController && _currentController->setOptimumContrast();
}

// Initialize, apply and close are exposed as three single steps, so the caller has to keep their
// order. finalizeCalibration() uses the same apply step.
bool ColorCalibrator::testInitColorSpace()
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->sendInitializeColorState();
}

bool ColorCalibrator::testApplyColorSpace()
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->sendApplyColorState();
}

bool ColorCalibrator::testCloseColorSpace()
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->sendCloseColorState();
}

bool ColorCalibrator::testSendColorMatrix(double m1, double m2, double m3, double m4, double m5, double m6, double m7,
                                          double m8, double m9, double m10, double m11, double m12, double m13,
                                          double m14, double m15)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    // The fifteen numbers are split by position: the first nine form the 3x3 matrix, the next
    // three and the last three are two separate triples. An identity matrix has m1, m5 and m9 at 1
    // and the other six at 0.
    return _currentController->sendColorMatrix({m1, m2, m3, m4, m5, m6, m7, m8, m9}, {m10, m11, m12}, {m13, m14, m15});
}

bool ColorCalibrator::sendLinearPreLUT()
{
    // Exponent 1.0 is the linear case. The test in front keeps this call silent, because
    // testSetPreLUT() would log an error without a display.
    return _currentController && testSetPreLUT(1.0);
}

bool ColorCalibrator::testSetPreLUT(double exponent)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    // The table must have the length this display uses for its input LUT, so the controller is
    // asked and no fixed size is assumed.
    const unsigned int count = _currentController->lutCount(DisplayController::InputLut);
    // One curve serves all three channels, so they differ only in the call that sends them.
    const std::vector<unsigned short> table = GeneratedTables::inputTable(count, exponent);
    m_logger->message(QStringLiteral("\nRed PreLUT ========================\n"));
    // The first failure ends the sequence: if green fails, red has already been sent and blue is
    // not tried.
    if (!_currentController->sendRedPreLUT(table))
        return false;
    m_logger->message(QStringLiteral("\nGreen PreLUT ========================\n"));
    if (!_currentController->sendGreenPreLUT(table))
        return false;
    m_logger->message(QStringLiteral("\nBlue PreLUT ========================\n"));
    return _currentController->sendBluePreLUT(table);
}

bool ColorCalibrator::testSetPostLUT(unsigned int halfScaleMask)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    const unsigned int count = _currentController->lutCount(DisplayController::OutputLut);
    // Bit 1 halves red, bit 2 green and bit 4 blue. A mask of 5 (1 + 4) gives red and blue a full
    // scale of 32767.5 and leaves green at 65535; 0 leaves all three at full scale.
    const auto scale = [halfScaleMask](unsigned int bit) { return (halfScaleMask & bit) ? 32767.5 : 65535.0; };
    return sendPostLuts(GeneratedTables::outputTable(count, scale(1)), GeneratedTables::outputTable(count, scale(2)),
                        GeneratedTables::outputTable(count, scale(4)));
}

// Uses the controller without testing it, so the caller must have checked the display, as
// testSetPostLUT() does. Channels go out in the order red, green, blue, and a failure leaves the
// earlier ones sent.
bool ColorCalibrator::sendPostLuts(const std::vector<unsigned short>& red, const std::vector<unsigned short>& green,
                                   const std::vector<unsigned short>& blue)
{
    m_logger->message(QStringLiteral("Red PostLUT ========================"));
    if (!_currentController->sendRedPostLUT(red))
        return false;
    m_logger->message(QStringLiteral("Green PostLUT ========================"));
    if (!_currentController->sendGreenPostLUT(green))
        return false;
    m_logger->message(QStringLiteral("Blue PostLUT ========================"));
    return _currentController->sendBluePostLUT(blue);
}

bool ColorCalibrator::getSerialNumber(QString& serialNumber)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    // Emptied before the read, so a failed read cannot pass off the caller's old text as this
    // display's number. Without a display the text is not touched.
    serialNumber.clear();
    return _currentController->getSerialNumber(serialNumber);
}

bool ColorCalibrator::firmwareVersion(unsigned char& major, unsigned char& minor)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->firmwareVersion(major, minor);
}

bool ColorCalibrator::isFirmwareVersionSupported()
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->isFirmwareVersionSupported();
}

bool ColorCalibrator::sendDisableOsdControls()
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    // The matching call is sendEnableOsdControls(); nothing here turns the controls back on by
    // itself, so a caller that disables them must also enable them on its failure paths.
    return _currentController->sendDisableControls();
}

bool ColorCalibrator::sendEnableOsdControls()
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->sendEnableControls();
}

bool ColorCalibrator::getHueSaturation(std::vector<unsigned char>& values)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->getHueSaturation(values);
}

bool ColorCalibrator::setHue(eAxisColor axis, unsigned char value)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    // The value goes on as given, without a range check here; the axis selects which colour it
    // applies to.
    return _currentController->sendHue(axis, value);
}

bool ColorCalibrator::setSaturation(eAxisColor axis, unsigned char value)
{
    CALIBRATOR_NEEDS_DISPLAY(false);
    return _currentController->sendSaturation(axis, value);
}
