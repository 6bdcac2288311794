/*
 * Drives a monitor's hardware calibration through the process-wide ColorCalibrator and answers its
 * measurement requests with instrument readings. connectDisplay picks the monitor, initializeDDC
 * attaches the observers, and startCalibration passes on the targets of the options record and
 * starts the run. During the run the measure observer's signals ask for a patch or a measurement,
 * measurementsReceived or observerDone returns the reading through the observer's done(), and the
 * end arrives in onCalibrationComplete. Two flags guard this exchange: m_awaitingCompletion marks
 * a run whose end still counts, m_measurePending a reading that is still owed.
 */
#include "DisplayController.h"

#include "ColorCalibrator.h"
#include "ColorCalibratorMeasureObserver.h"
#include "DisplayControllers.h"
#include "Customization.h"
#include "DisplayProfileOptionsInfo.h"
#include "FileObserver.h"
#include "FileUtilities.h"
#include "LoadCalibrationMeasureObserver.h"
#include "LoadCalibrationMessageObserver.h"
#include "Logger.h"
#include "PrecalMessageObserver.h"

#include <CVAL/YxyColorValue.h>
#include <Display/DisplayColorSpace.h>
#include <DeviceController.h>
#include <MeasuredColorValue.h>
#include <UVPrimeColorValue.h>
#include <YxyColorValue.h>

#include <QCoreApplication>

namespace DisplayControllerRun {

// The library's log files, written into the program's log folder; one for
// the whole process.
FileObserver* fileObserver = nullptr;

// The library's value is built from a vector in the order Y, x, y, so luminance comes first.
CVAL::YxyColorValue libraryYxy(double Y, double x, double y)
{
    return CVAL::YxyColorValue(std::vector<double>{Y, x, y});
}

}

// The first controller of the process creates the file observer and sends its two flags to the
// calibrator; later ones find the pointer set and skip that block. The four other observers belong
// to this controller alone.
DisplayController::DisplayController(DisplayProfileOptionsInfo* options, const std::string& deviceName)
    : BaseDisplayController(options, deviceName)
{
    ColorCalibrator* calibrator = ColorCalibrator::getInstance();
    if (!DisplayControllerRun::fileObserver) {
        DisplayControllerRun::fileObserver = new FileObserver();
        DisplayControllerRun::fileObserver->setLogDirectory(FileUtilities::instance()->logFolder());
        if (!calibrator->attach(DisplayControllerRun::fileObserver))
            Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to attach logger to the color calibrator"));
        calibrator->setConstantBrightness(m_constantBrightness);
        calibrator->setDoingUniformity(m_doingUniformity);
    }
    m_measureObserver = std::make_unique<ColorCalibratorMeasureObserver>();
    m_progressSteps = std::make_unique<PrecalMessageObserver>();
    m_sendMessageObserver = std::make_unique<LoadCalibrationMessageObserver>();
    m_sendMeasureObserver = std::make_unique<LoadCalibrationMeasureObserver>();
    // Direct connections run the handlers inside the observer's emit, in the same thread. For
    // sgDisplayColor this is required, because its argument is a reference to a local of
    // ColorCalibratorMeasureObserver::display().
    connect(m_measureObserver.get(), &ColorCalibratorMeasureObserver::sgMeasure, this,
            &DisplayController::onTakeMeasurement, Qt::DirectConnection);
    connect(m_measureObserver.get(), &ColorCalibratorMeasureObserver::sgDisplayColor, this,
            &BaseDisplayController::sgDisplayColor, Qt::DirectConnection);
    connect(m_measureObserver.get(), &ColorCalibratorMeasureObserver::sgCalibrationComplete, this,
            &DisplayController::onCalibrationComplete, Qt::DirectConnection);
}

DisplayController::~DisplayController()
{
    // The library's logger would go on calling message observers that are gone.
    ColorCalibrator* calibrator = ColorCalibrator::getInstance();
    calibrator->detach(static_cast<IMessageObserver*>(m_progressSteps.get()));
    calibrator->detach(static_cast<IMessageObserver*>(m_sendMessageObserver.get()));
    // A library run still reporting to the observers ends before they go.
    calibrator->release(m_measureObserver.get());
    calibrator->release(m_sendMeasureObserver.get());
    m_measureObserver.reset();
    m_progressSteps.reset();
    m_sendMessageObserver.reset();
    m_sendMeasureObserver.reset();
}

// Returns whether a display was set and puts the reason into result: 0 for success, 1 for no
// matching display, 2 for several that cannot be told apart, 3 when the calibrator refused the
// chosen one. With multiple connections supported, the serial number selects the display;
// otherwise exactly one index must be found. For example, indices {4} leads to
// setCurrentDisplayDirect(identifier, 4), while {4, 5} gives result 2.
bool DisplayController::connectDisplay(int& result)
{
    result = 0;
    ColorCalibrator* calibrator = ColorCalibrator::getInstance();
    const QString identifier = Customization::getInstance()->calibratorDisplayIdentifier();
    std::vector<unsigned short> indices;
    bool connected = false;
    if (calibrator->isMultipleConnectionSupported(identifier, indices)) {
        const QString serial = options() ? options()->displaySerialNumber() : QString();
        connected = calibrator->setCurrentDisplay(identifier, serial);
        if (!connected) {
            Logger::displayError(LOG_LOCATION,
                                 QStringLiteral("Failed to set the display in the calibrator. Serial Number: '%1'.").arg(serial));
            result = 3;
        }
    } else if (indices.size() == 1) {
        connected = calibrator->setCurrentDisplayDirect(identifier, indices.front());
        if (!connected) {
            Logger::displayError(LOG_LOCATION,
                                 QStringLiteral("Failed to set the display in the calibrator. MFGID: '%1'.").arg(identifier));
            result = 3;
        }
    } else {
        result = indices.empty() ? 1 : 2;
    }
    // Runs after a failed connect too, and replaces a value set earlier through
    // setDoingUniformity. It changes the member alone; the calibrator learns of it in
    // initializeDDC or startCalibration.
    setDoingUniformity(Customization::getInstance()->isUniformityGridChosen());
    return connected;
}

// This is a full connect and not a passive query: it sets the calibrator's current display again
// and refreshes the uniformity flag.
bool DisplayController::checkConnection(int& status)
{
    return connectDisplay(status);
}

// Closes whichever display the shared calibrator has as current, even if another controller
// selected it, and reports success in every case.
bool DisplayController::disconnectDisplay()
{
    ColorCalibrator::getInstance()->closeCurrentDisplay();
    return true;
}

// Has to succeed before startCalibration, which attaches no observer itself: without the measure
// observer the run's requests would not reach this controller. It is needed again after
// cancelCalibration, whose release detaches that observer.
bool DisplayController::initializeDDC()
{
    ColorCalibrator* calibrator = ColorCalibrator::getInstance();
    if (!calibrator->attach(static_cast<IMeasureObserver*>(m_measureObserver.get()))) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to attach measure observer to the color calibrator"));
        return false;
    }
    if (!attachOnce(m_progressSteps.get())) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to attach message observer to the color calibrator"));
        return false;
    }
    calibrator->setDoingUniformity(m_doingUniformity);
    return true;
}

// The library's logger keeps every attach: a second one would hand each
// progress step to the observer twice.
bool DisplayController::attachOnce(IMessageObserver* observer)
{
    ColorCalibrator* calibrator = ColorCalibrator::getInstance();
    calibrator->detach(observer);
    return calibrator->attach(observer);
}

// Maps the record's choices 1 to 3 to the library's presets; anything else gives -1, which
// calibrationPresetOrFirst takes as unknown.
int DisplayController::libraryPreset(int choice)
{
    switch (choice) {
    case 1:
        return ColorCalibrator::Calibration1;
    case 2:
        return ColorCalibrator::Calibration2;
    case 3:
        return ColorCalibrator::Calibration3;
    default:
        return -1;
    }
}

// The position in the table is the record's colour space id, so entries must not be reordered. Id
// 3 gives Rec709, ids 7 and 8 both give Custom, and with 11 entries an id of 11 or a negative one
// gives -1.
int DisplayController::libraryColorSpace(int choice)
{
    static const int spaces[] = {ColorCalibrator::AdobeRGB, ColorCalibrator::sRGB,   ColorCalibrator::Rec601,
                                 ColorCalibrator::Rec709,   ColorCalibrator::DCIP3,  ColorCalibrator::SMPTEC,
                                 ColorCalibrator::Native,   ColorCalibrator::Custom, ColorCalibrator::Custom,
                                 ColorCalibrator::NTSC,     ColorCalibrator::PALSECAM};
    if (choice < 0 || choice >= int(sizeof(spaces) / sizeof(spaces[0])))
        return -1;
    return spaces[choice];
}

// Needs an options record. A choice of -1 means that none was made and is logged differently from
// an unknown number such as 7, but both end in the first preset.
int DisplayController::calibrationPresetOrFirst() const
{
    const int choice = options()->calibrationPreset();
    const int preset = libraryPreset(choice);
    if (preset >= 0)
        return preset;
    if (choice == -1)
        Logger::displayError(LOG_LOCATION,
                             QStringLiteral("WARNING: Calibration preset has not been set. Defaulting to CAL1."));
    else
        Logger::displayError(LOG_LOCATION,
                             QStringLiteral("WARNING: Unknown calibration preset %1. Defaulting to CAL1.").arg(choice));
    return ColorCalibrator::Calibration1;
}

// Sends preset, uniformity, colour space, white point, gamma, primaries, luminance and contrast,
// then starts the run. An options record must be present, as it is read without a null test.
// Failures of the preset and uniformity calls are logged and do not stop the run.
void DisplayController::startCalibration()
{
    ColorCalibrator* calibrator = ColorCalibrator::getInstance();
    DisplayProfileOptionsInfo* record = options();
    DisplayProfileOptionsInfo* shared = DisplayProfileOptionsInfo::getInstance();

    const int preset = calibrationPresetOrFirst();
    // This second fallback covers a known preset that the calibrator refuses;
    // calibrationPresetOrFirst has already replaced unknown ones.
    if (!calibrator->setCurrentPreset(ColorCalibrator::eDisplayPreset(preset))) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to set the preset. Defaulting to CAL1"));
        calibrator->setCurrentPreset(ColorCalibrator::Calibration1);
    }
    if (!calibrator->sendCurrentPreset())
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to set Preset."));
    if (!calibrator->setUniformity(Customization::getInstance()->supportsUniformityCorrection()))
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to set Uniformity."));

    // A record without a colour space yields -1, which libraryColorSpace passes on as -1.
    const int spaceChoice = record->colorSpace() ? record->colorSpace()->colorSpaceId() : -1;
    calibrator->setColorSpace(ColorCalibrator::eDisplayColorSpace(libraryColorSpace(spaceChoice)));
    sendWhitePoint();

    // Type 2 selects the sRGB curve, which is not a single power function and so has no gamma
    // value to send; the other types send the record's number.
    if (record->gammaType() == 2) {
        calibrator->setGammaSrgb();
    } else {
        Logger::displayInfo(
            QStringLiteral("DisplayController::startCalibration: Setting gamma = %1.").arg(record->gammaValue(), 0, 'g'));
        // The shared record's gamma is written to the log for comparison; the value that is sent
        // comes from this controller's own record.
        Logger::displayInfo(
            QStringLiteral("DisplayController::startCalibration: DPOI gamma = %1.").arg(shared->gammaValue(), 0, 'g'));
        calibrator->setGamma(record->gammaValue());
    }
    // The primaries are sent just for a space that defines its own. x and y are output variables,
    // overwritten by each getter before the matching setter reads them.
    if (record->colorSpace() && record->colorSpace()->usesCustomPrimaries()) {
        double x = 0, y = 0;
        record->redPrimary(x, y);
        calibrator->setRedPrimary(x, y);
        record->greenPrimary(x, y);
        calibrator->setGreenPrimary(x, y);
        record->bluePrimary(x, y);
        calibrator->setBluePrimary(x, y);
    }
    if (record->luminanceType() == DisplayProfileOptionsInfo::LuminanceNative)
        calibrator->setNativeLuminance();
    else
        calibrator->setLuminance(record->targetLuminance());
    // Type 0 stands for the display's native contrast; any other type sends the stored ratio.
    if (record->contrastRatioType() != 0)
        calibrator->setContrastRatio(double(record->contrastRatio()));
    else
        calibrator->setContrastRatioNative();
    calibrator->setConstantBrightness(m_constantBrightness);
    calibrator->setDoingUniformity(m_doingUniformity);
    // Set before start(), because the end of the run may be reported before start() returns and
    // onCalibrationComplete ignores an end that nobody awaits.
    m_awaitingCompletion = true;
    calibrator->start();
}

// Does nothing when no run is awaited. The flag is cleared before the release, so an end reported
// while the run is being stopped is ignored and sgFinished is not emitted for a canceled run.
void DisplayController::cancelCalibration()
{
    if (!m_awaitingCompletion)
        return;
    m_awaitingCompletion = false;
    Logger::displayInfo(QStringLiteral("DisplayController::cancelCalibration()"));
    // Canceling the run it reports to ends it and detaches the observer;
    // the next run attaches it again.
    ColorCalibrator::getInstance()->release(m_measureObserver.get());
    // Requests and the end the run posted before it stopped go nowhere.
    QCoreApplication::removePostedEvents(m_measureObserver.get(), QEvent::MetaCall);
    // A reading that still comes in from the instrument is now dropped by measurementsReceived.
    m_measurePending = false;
    noteInstrumentAnswer();
}

// Translates the record's white point type into the matching calibrator call. An unknown type, or
// a value list that is too short, sends nothing and so leaves the calibrator's present white point
// in place.
void DisplayController::sendWhitePoint()
{
    ColorCalibrator* calibrator = ColorCalibrator::getInstance();
    DisplayProfileOptionsInfo* record = options();
    switch (record->whitePointType()) {
    case 0:
        calibrator->setWhitePoint(double(record->whitePointTemperature()));
        break;
    case 1:
    case 5:
    case 6: {
        const QList<double> values = record->whitePointValues();
        // Items 1 and 2 are the chromaticity and item 0 is not sent: {100, 0.3127, 0.3290} sets x
        // = 0.3127 and y = 0.3290. The size test keeps at(2) within the list.
        if (values.size() >= 3)
            calibrator->setWhitePoint(values.at(1), values.at(2));
        break;
    }
    case 2: {
        const QList<double> uv = record->whitePointChromaticity();
        if (uv.size() < 2)
            break;
        // The record holds this type as u', v' while the calibrator takes x, y, hence the
        // conversion. By the CIE 1976 formulas, u' = 0.1978 and v' = 0.4683 come to about x =
        // 0.3126 and y = 0.3290.
        Quvx::UVPrimeColorValue stored(QVector<double>{uv.at(0), uv.at(1)});
        double x = 0, y = 0;
        stored.convertToxy(x, y);
        calibrator->setWhitePoint(x, y);
        break;
    }
    case 3: {
        const int illuminant = record->whitePointIlluminant();
        // Values 0 to 3 pass unchanged and all others become -1, so 5 is sent as -1.
        calibrator->setWhitePointIlluminant(
            ColorCalibrator::eCIEIlluminant(illuminant >= 0 && illuminant <= 3 ? illuminant : -1));
        break;
    }
    case 4:
        calibrator->setWhitePointNative();
        break;
    default:
        break;
    }
}

// The flag goes up before measure(), so that a reading delivered at once is not taken for an
// unrequested one.
void DisplayController::onTakeMeasurement()
{
    m_measurePending = true;
    measure();
}

// Accepts one reading for each request: a null controller, an empty list or a reading nobody asked
// for is dropped. Of several measurements in the list the first is used.
void DisplayController::measurementsReceived(QuorvaneDevice::DeviceController* controller,
                                             const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    Logger::displayInfo("entered deviceControllerDidReceiveMeasurement");
    if (!controller) {
        Logger::displayInfo("deviceControllerDidReceiveMeasurement: Controller is NULL");
        return;
    }
    if (measurements.empty())
        return;
    if (!m_measurePending) {
        Logger::displayInfo("deviceControllerDidReceiveMeasurement: no measurement was asked for, reading dropped");
        return;
    }
    // Cleared before the reading is processed, so a second delivery for the same request is
    // dropped.
    m_measurePending = false;
    Quvx::MeasuredColorValue value(ILLUMINATION_EMISSIVE, nullptr);
    // An error here is logged without returning; whether an answer goes out is decided by the Yxy
    // lookup below.
    if (!processMeasurements(measurements.front(), value))
        Logger::displayError(LOG_LOCATION, QStringLiteral("Error with measurement data"));
    Quvx::ColorValue* found = nullptr;
    Quvx::YxyColorValue* yxy = nullptr;
    // The order of the tests matters: found is checked for null before toYxy is called on it, and
    // yxy may be read once all of them have passed.
    if (!value.color().colorValue(kQuvColorSpace_Yxy, found) || !found || !found->toYxy(yxy)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to get Yxy color value from measured color value"));
        return;
    }
    CVAL::YxyColorValue measured = DisplayControllerRun::libraryYxy(yxy->Y(), yxy->x(), yxy->y());
    Logger::displayInfo("deviceControllerDidReceiveMeasurement: calling _measureObserver->done()");
    m_measureObserver->done(measured);
}

// Answers the calibrator without going through measurementsReceived, and so without looking at
// m_measurePending. A null reading still calls done(), with a default-constructed value, so the
// run waiting for an answer gets one.
void DisplayController::observerDone(Quvx::YxyColorValue* measured)
{
    CVAL::YxyColorValue value;
    if (measured)
        value = DisplayControllerRun::libraryYxy(measured->Y(), measured->x(), measured->y());
    else
        Logger::displayInfo("DisplayController::observerDone(): Yxy is NULL.");
    m_measureObserver->done(value);
}

// Attaches the observers itself, so unlike startCalibration it does not depend on initializeDDC. A
// failed attach is logged and the run starts all the same.
void DisplayController::startLuminanceCalibration(double targetLuminance)
{
    ColorCalibrator* calibrator = ColorCalibrator::getInstance();
    if (!calibrator->attach(static_cast<IMeasureObserver*>(m_measureObserver.get())))
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to attach measure observer to the color calibrator"));
    if (!attachOnce(m_progressSteps.get()))
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to attach message observer to the color calibrator"));
    m_awaitingCompletion = true;
    calibrator->startLuminanceCalibration(targetLuminance);
}

// Handles the end of both kinds of run, once each: the flag is cleared on the first report, so a
// repeated one or one after a cancel is ignored. With a luminance step receiver present, that
// receiver is told and nothing else happens: no status is passed on, the record stays unchanged
// and sgFinished is not emitted.
void DisplayController::onCalibrationComplete(int statusCode)
{
    if (!m_awaitingCompletion)
        return;
    m_awaitingCompletion = false;
    if (ILuminanceStepReceiver* receiver = luminanceStepReceiver()) {
        receiver->onLuminanceDone();
        return;
    }
    ColorCalibratorMeasureObserver::logCompletion(statusCode);
    // A failed run also writes to the record and clears a mark left by an earlier success.
    if (options())
        options()->setHardwareCalibrated(statusCode == IMeasureObserver::CALIBRATION_SUCCESSFUL);
    // The first argument is true for failure, not for success.
    emit sgFinished(statusCode != IMeasureObserver::CALIBRATION_SUCCESSFUL, statusCode);
}

void DisplayController::setPrecalMessageReceiver(QObject* page)
{
    m_progressSteps->setReceiver(page);
}

// Stored here and passed to the calibrator by startCalibration, so a change made during a run
// takes effect with the next one.
bool DisplayController::setConstantBrightness(bool constant)
{
    m_constantBrightness = constant;
    return true;
}

// Stored like the brightness flag and passed on by initializeDDC and startCalibration.
// connectDisplay overwrites it, so a caller's own value has to be set after connecting.
bool DisplayController::setDoingUniformity(bool doing)
{
    m_doingUniformity = doing;
    return true;
}

bool DisplayController::testApplyColorSpace()
{
    return ColorCalibrator::getInstance()->testApplyColorSpace();
}

bool DisplayController::finalizeCalibration()
{
    return ColorCalibrator::getInstance()->finalizeCalibration();
}

// Copies the pointers and not the colours, in their order and behind what the target already
// holds; afterwards both lists refer to the same objects.
void DisplayController::appendColors(const QVector<_QuvColor*>& from, QVector<_QuvColor*>& to)
{
    for (_QuvColor* color : from)
        to.append(color);
}

// Hands the preset number on as given, without the mapping of libraryPreset.
QDateTime DisplayController::calibrationTime(int preset)
{
    return DisplayControllers::calibrationTimeOf(this, preset);
}
