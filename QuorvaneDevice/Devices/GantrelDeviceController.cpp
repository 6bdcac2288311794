/*
 * Runs a chart measurement on a table instrument, from calibration through three corner readings
 * to a scan read row by row. update() asks nextStep() for the way forward and enterStep() for the
 * arm, foil or row counter work. Answers come back through the base class hooks: corner readings
 * are recorded and move the steps on, while scanned rows are counted until the last one or a stop
 * request. The corners, layout and row counter set by these paths are what measure() sends to the
 * table. Some steps also hang on command answers, as writing the scan resolution moves the steps
 * on once the table confirms it.
 */
#include "GantrelDeviceController.h"

#include "ConfirmationMessage.h"
#include "DeviceConstants.h"
#include "DeviceException.h"
#include "FrameworkText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cmath>

namespace QuorvaneDevice {

namespace {

// 180 / 3.14159: the table's angle check was tuned with this factor.
constexpr double degreesPerRadian = 57.295827908797776;
// In degrees, either way from a right angle.
constexpr double maximumAngleError = 2;
// In the unit of the patch sizes and corner coordinates, allowed on the chart's whole height and
// on its whole width.
constexpr double maximumSideError = 20;
// Firmware 1.06 (major * 256 + minor) and older cannot measure M1 with the newer head.
constexpr int lastFirmwareWithoutM1 = 262;

const char* const firmwareCommandName = "GetOption";

bool measuresAnyChart(int workflowType)
{
    // Printer QA, measure chart, measure reference chart.
    return workflowType == 13 || workflowType == 18 || workflowType == 19;
}

double distance(float fromX, float fromY, float toX, float toY)
{
    const float dx = fromX - toX;
    const float dy = fromY - toY;
    return std::sqrt(double(dx) * dx + double(dy) * dy);
}

}

GantrelDeviceController::GantrelDeviceController()
    : DeviceController(kQuvDeviceIdentifierGantrel)
{
}

void GantrelDeviceController::setChartLayout(int rows, int columns, bool lowResolution, int measurementsPerPatch,
                                             int columnsInLastRow)
{
    // The layout is kept before the write goes out, because the answer to that write makes
    // onCommandFinished() call update(), which moves the steps on by one.
    m_rows = rows;
    m_columns = columns;
    m_columnsInLastRow = columnsInLastRow;
    m_measurementsPerPatch = measurementsPerPatch;
    writeTableAttribute(kQuvDeviceAttributeLowResolutionScan, lowResolution ? "yes" : "no");
}

// Unlike writeAttribute() in the base class, this goes through sendCommand(), so the answer is
// awaited and kept apart from others. onCommandFinished() depends on it to carry on with the foil
// or the steps.
void GantrelDeviceController::writeTableAttribute(const std::string& key, const std::string& value)
{
    Command command(kQuvDeviceCommandSetAttribute);
    command.setArgumentForKey(key, "key");
    command.setArgumentForKey(value, "value");
    sendCommand(command);
}

bool GantrelDeviceController::refuseCorners(int& failureKind, int kind)
{
    failureKind = kind;
    // Goes back to locating the chart without telling listeners or moving the arm; the caller
    // learns of the refusal from the return value and failureKind.
    setStep(TableLocateChart, false);
    // Lets measure() tell that the user went on in spite of the refusal.
    m_cornersRefused = true;
    return false;
}

// Checks the three recorded corners: first that they form a right angle, then, unless the workflow
// takes any chart, that the sides match the layout. Failure kind 0 means the angle and 1 the size;
// failureKind is left untouched on success.
bool GantrelDeviceController::checkChartCorners(int workflowType, int& failureKind, double patchWidth,
                                                double patchHeight)
{
    const double left = distance(m_topLeftX, m_topLeftY, m_bottomLeftX, m_bottomLeftY);
    const double bottom = distance(m_bottomRightX, m_bottomRightY, m_bottomLeftX, m_bottomLeftY);
    const double diagonal = distance(m_topLeftX, m_topLeftY, m_bottomRightX, m_bottomRightY);
    // Adds the two acute angles of the triangle, which make 90 degrees when the bottom left corner
    // is a right angle. Sides of 200 and 150 with a diagonal of 250 give 53.13 + 36.87 = 90. With
    // a diagonal of 260 the sum is about 85.5, which is refused.
    const double angle = std::asin(bottom / diagonal) * degreesPerRadian + std::asin(left / diagonal) * degreesPerRadian;
    // Written so that an angle that cannot be computed (NaN) fails as well.
    if (!(std::fabs(90 - angle) <= maximumAngleError))
        return refuseCorners(failureKind, 0);
    if (measuresAnyChart(workflowType))
        return true;
    const bool heightFits = std::fabs(left - m_rows * patchHeight) <= maximumSideError;
    // One unit is added to the width of each column: 15 columns of width 9 are expected to span
    // 150, so a bottom side from 130 to 170 passes. The height has no such addition.
    const bool widthFits = std::fabs(bottom - m_columns * (patchWidth + 1)) <= maximumSideError;
    if (heightFits && widthFits)
        return true;
    return refuseCorners(failureKind, 1);
}

// Forgets a refusal as well, so that a later measure() does not take it for the user's decision to
// go on. No listener is told.
void GantrelDeviceController::resetStep()
{
    m_cornersRefused = false;
    setStep(Ready, false);
}

void GantrelDeviceController::acceptChartPosition()
{
    // Sets the step without its entry action, so the foil is not switched here. The next update()
    // leads to Ready.
    setStep(TablePositionAccepted, false);
}

void GantrelDeviceController::requestStop()
{
    // Just leaves a note: the row being read is finished and delivered before
    // measureNextRowOrFinish() acts on it.
    m_stopRequested = true;
}

bool GantrelDeviceController::hasUVLed()
{
    return hasFeature(kQuvDeviceVexaFeatureHasUVLed);
}

bool GantrelDeviceController::isNewHardwareRevision()
{
    Device* current = device();
    return current && isNewHardwareRevisionOf(*current);
}

void GantrelDeviceController::cancelMeasurement()
{
    // The step changes before the command goes out, so a row that still arrives no longer matches
    // MeasureScan and is ignored.
    setStep(MeasureCancelled, true);
    sendCommand(Command(kQuvDeviceCommandCancelMeasure));
}

void GantrelDeviceController::setElectrostaticFoil(const std::string& value)
{
    writeTableAttribute(kQuvDeviceGantrelAttributeEnableElectrostaticFoil, value);
}

void GantrelDeviceController::setElectrostaticFoilButton(const std::string& value)
{
    writeTableAttribute(kQuvDeviceGantrelAttributeEnableElectrostaticFoilButton, value);
}

// Switching on may take two commands: if the button is not enabled, that is written first, and
// onCommandFinished() switches the foil on when the answer arrives. Switching off is one write
// with no check.
void GantrelDeviceController::switchElectrostaticFoil(bool on)
{
    if (!on) {
        setElectrostaticFoil("no");
        return;
    }
    Device* current = device();
    if (!current)
        return;
    // The foil can only be switched on once its button is enabled.
    if (current->stringAttributeForKey(kQuvDeviceGantrelAttributeEnableElectrostaticFoilButton) == "yes")
        setElectrostaticFoil("yes");
    else
        setElectrostaticFoilButton("yes");
}

// A successful answer changes no step, as onCommandFinished() acts on attribute writes alone; a
// failure is reported and leads to Error.
void GantrelDeviceController::moveArmToPresetPosition()
{
    Command command(kQuvDeviceGantrelCommandSetDevicePosition);
    command.setArgumentForKey("283.299988", "x");
    command.setArgumentForKey("137.199997", "y");
    sendCommand(command);
}

void GantrelDeviceController::measure()
{
    // The user chose to measure with corners the check refused: the rows are
    // read as at step 4, otherwise their readings would be dropped.
    if (m_cornersRefused && currentStep() == TableLocateChart) {
        m_cornersRefused = false;
        setStep(MeasureScan, false);
        // Done by hand because setStep() does not run enterStep(), which normally resets these two
        // for a scan.
        m_currentRow = 0;
        m_stopRequested = false;
    }
    // The rows read so far already cover the chart, so there is nothing to ask for.
    if (m_currentRow >= m_rows)
        return;
    Command command(kQuvDeviceCommandMeasure);
    command.setFloatArgumentForKey(m_topLeftX, kQuvDeviceGantrelCmdArgChartTopLeftX);
    command.setFloatArgumentForKey(m_topLeftY, kQuvDeviceGantrelCmdArgChartTopLeftY);
    command.setFloatArgumentForKey(m_bottomLeftX, kQuvDeviceGantrelCmdArgChartBotLeftX);
    command.setFloatArgumentForKey(m_bottomLeftY, kQuvDeviceGantrelCmdArgChartBotLeftY);
    command.setFloatArgumentForKey(m_bottomRightX, kQuvDeviceGantrelCmdArgChartBotRightX);
    command.setFloatArgumentForKey(m_bottomRightY, kQuvDeviceGantrelCmdArgChartBotRightY);
    command.setIntArgumentForKey(m_rows, kQuvDeviceGantrelCmdArgChartNumberOfRows);
    command.setIntArgumentForKey(m_columns, kQuvDeviceGantrelCmdArgChartNumberOfColumns);
    command.setIntArgumentForKey(m_columnsInLastRow, kQuvDeviceGantrelCmdArgChartNumberOfColumnsInLastRow);
    // With a count above 0 the table is asked for one row at a time. m_currentRow is the number of
    // rows already read, so it is also the zero-based row to scan: after 3 rows, 3 asks for the
    // fourth. Without this argument one command covers the whole chart.
    if (m_measurementsPerPatch > 0)
        command.setIntArgumentForKey(m_currentRow, kQuvDeviceGantrelCmdArgChartRowToScan);
    command.setIntArgumentForKey(m_measurementsPerPatch, kQuvDeviceGantrelCmdArgChartNumberOfMeasurementsPerSpot);
    sendCommand(command);
}

int GantrelDeviceController::illuminationMode()
{
    return conditionOfIllumination();
}

bool GantrelDeviceController::isM2Illumination()
{
    Device* current = device();
    if (!current)
        return false;
    QuvTypeRef value = QuvDeviceGetAttribute(static_cast<QuvDeviceRef>(current->typeRef()),
                                             frameworkText(kQuvDeviceAttributeIlluminationMode));
    const char* text = value ? QuvStringGetCString(value) : nullptr;
    return text && std::string(text).find('0') != std::string::npos;
}

void GantrelDeviceController::requestFirmwareVersion()
{
    Device* current = device();
    if (!current)
        return;
    Command command(firmwareCommandName);
    command.setArgumentForKey("ZylT_FirmwareVersion", "key");
    // Sent past the base class bookkeeping, so it does not replace a receipt being awaited. Its
    // answer is dropped if it comes while another command is pending.
    current->sendCommand(command);
}

// The chart can be located just in spot reflectance mode; any other mode has to be changed first.
DeviceControllerStep GantrelDeviceController::stepWhenCalibrated(const Device& device) const
{
    return device.mode() == kQuvDeviceModeSpotReflectance ? TableLocateChart : TableWrongMode;
}

// Gives the step that follows the current one without changing anything. A full run goes from
// Ready through TableLocateChart, the three positions and TablePositionsSet to MeasureScan, then
// TableMeasured and back to Ready.
DeviceControllerStep GantrelDeviceController::nextStep()
{
    Device* current = device();
    if (!current)
        return NoDevice;
    const bool calibrated = current->calibrationStatus() == QuvCalibrationStatusCalibrated;
    switch (currentStep()) {
    case Ready:
        return calibrated ? stepWhenCalibrated(*current) : Calibrate;
    case Calibrate:
        // Still uncalibrated, it returns to Ready, from where the next update() asks for the
        // calibration again.
        return calibrated ? stepWhenCalibrated(*current) : Ready;
    case TableWrongMode:
        // The mode is not looked at again here, so update() should be called from this step after
        // the mode has been put right.
        return TableLocateChart;
    case TableLocateChart:
        return TableSetPosition1;
    case TableSetPosition1:
        return TableSetPosition2;
    case TableSetPosition2:
        return TableSetPosition3;
    case TableSetPosition3:
        return TablePositionsSet;
    case TablePositionsSet:
        return MeasureScan;
    case MeasureScan:
        return TableMeasured;
    case MeasureCancelled:
        // Used if update() is called before the cancel is answered; onCancelMeasureFinished() sets
        // the same step itself.
        return TablePositionAccepted;
    case Error:
    case TablePositionAccepted:
    case TableMeasured:
        return Ready;
    default:
        // Reached from steps this table does not use, such as SetMode or ResetCalibration. A base
        // class helper that sets one of these must not be followed by update() here.
        THROW_DEVICE_EXCEPTION("nextStep undefined");
    }
}

void GantrelDeviceController::enterStep()
{
    switch (currentStep()) {
    case MeasureScan:
        // Entering the scan just resets the run; the first row is read when measure() is called.
        m_currentRow = 0;
        m_stopRequested = false;
        break;
    case TableSetPosition1:
        // The foil is switched on before the first corner is read and off again after the run or a
        // cancel.
        switchElectrostaticFoil(true);
        break;
    case TableLocateChart:
        moveArmToPresetPosition();
        break;
    case TablePositionAccepted:
    case TableMeasured:
        switchElectrostaticFoil(false);
        break;
    default:
        break;
    }
}

void GantrelDeviceController::notifyStep()
{
    announceStep();
}

void GantrelDeviceController::onDeviceConnected()
{
    setStep(Ready, true);
    requestFirmwareVersion();
}

// A listener added while the table is connected puts the steps back to Ready, and just that
// listener is told. The version is asked for again, but m_firmwareCheckPending keeps a warning
// already given from being repeated.
void GantrelDeviceController::notifyConnected(IDeviceControllerListener* listener)
{
    setStep(Ready, false);
    listener->stepChanged(this, Ready);
    requestFirmwareVersion();
}

void GantrelDeviceController::onAttributesChanged(const std::map<std::string, std::string>& changedAttributes)
{
    notifyListeners([&](IDeviceControllerListener* listener) { listener->attributesChanged(this, changedAttributes); });
}

void GantrelDeviceController::onBeginCalibrate(const Command&)
{
    notifyListeners([this](IDeviceControllerListener* listener) { listener->calibrationStarted(this); });
}

void GantrelDeviceController::onCalibrateFinished(const Command&, int errorCode)
{
    if (errorCode != 0) {
        // Told as an error without moving to the Error step, unlike finishCalibration() in the
        // base class; listeners do not hear calibrationFinished in this case.
        notifyError(errorCode);
        return;
    }
    notifyListeners([this](IDeviceControllerListener* listener) { listener->calibrationFinished(this, true, 0); });
}

void GantrelDeviceController::onSetModeFinished(const Command&, int errorCode)
{
    // Listeners hear the new mode but the step stays where it is; moving on from TableWrongMode is
    // left to a later update().
    announceModeChange(errorCode);
}

void GantrelDeviceController::onMeasureFinished(const Command&, const std::vector<Measurement>& measurements,
                                                int errorCode)
{
    // An answer without readings counts as a failure even when its code is 0. This check also
    // guarantees recordCorner() a first element.
    if (errorCode != 0 || measurements.empty()) {
        reportError(errorCode);
        return;
    }
    switch (currentStep()) {
    case MeasureScan: {
        // Keeps this answer's own row number. If it is 3 and a listener's event loop lets row 4
        // in, the counter reads 4 on return; 3 no longer matches, and the handling of row 4 has
        // already moved the run on.
        const int row = ++m_currentRow;
        notifyListeners([&](IDeviceControllerListener* listener) { listener->measurementsReceived(this, measurements); });
        // A listener that runs the framework's events can receive the next
        // rows (and the end of the run) inside that call: only the latest
        // row moves the run on, or the run would end once per nested row.
        if (currentStep() == MeasureScan && row == m_currentRow)
            measureNextRowOrFinish();
        break;
    }
    case TableSetPosition1:
    case TableSetPosition2:
    case TableSetPosition3:
        // The corner has to be stored before update(), because recordCorner() tells from the
        // current step which corner it is.
        recordCorner(measurements);
        update();
        break;
    default:
        break;
    }
}

// A stop request wins even after the last row, so the run then ends as cancelled instead of
// measured. With 3 rows asked for singly, rows 1 and 2 each lead to another measure() and row 3 to
// update(), which gives TableMeasured.
void GantrelDeviceController::measureNextRowOrFinish()
{
    if (m_stopRequested)
        cancelMeasurement();
    else if (m_currentRow == m_rows)
        update();
    else if (m_measurementsPerPatch > 0)
        measure();
    // Otherwise the table measures every row on one command and answers each row.
}

// The measured spot's own coordinates serve as the corner. The steps take them as top left, bottom
// left and bottom right; the fourth corner is not needed.
void GantrelDeviceController::recordCorner(const std::vector<Measurement>& measurements)
{
    const MeasurementRep& representation = measurements.front().representationAtIndex(0);
    const float x = representation.floatAttributeForKey("x");
    const float y = representation.floatAttributeForKey("y");
    if (currentStep() == TableSetPosition1) {
        m_topLeftX = x;
        m_topLeftY = y;
    } else if (currentStep() == TableSetPosition2) {
        m_bottomLeftX = x;
        m_bottomLeftY = y;
    } else {
        m_bottomRightX = x;
        m_bottomRightY = y;
    }
}

void GantrelDeviceController::onCancelMeasureFinished(const Command&)
{
    // The request has been met; left set, it would cancel the next run that starts without going
    // through the reset.
    m_stopRequested = false;
    setStep(TablePositionAccepted, false);
    // Called by hand since setStep() does not do it: this switches the foil off before listeners
    // hear that the run is over.
    enterStep();
    notifyStep();
}

void GantrelDeviceController::onCommandFinished(const Command& command, int errorCode)
{
    if (errorCode != 0) {
        reportError(errorCode);
        return;
    }
    if (command.name() != kQuvDeviceCommandSetAttribute)
        return;
    const std::string key = command.argumentForKey("key");
    // Second half of switchElectrostaticFoil(): the button is now enabled, so the foil itself can
    // be switched on. That write has another key, so the chain ends there.
    if (key == kQuvDeviceGantrelAttributeEnableElectrostaticFoilButton && command.argumentForKey("value") == "yes")
        setElectrostaticFoil("yes");
    // The resolution written by setChartLayout() is in place, and the steps may go on.
    if (key == kQuvDeviceAttributeLowResolutionScan)
        update();
}

// Takes just a successful version answer that carries data. A failed one returns false and is
// reported by onCommandFinished(), which moves the step to Error.
bool GantrelDeviceController::handleCommandResponse(const CommandResponse& response)
{
    if (response.errorCode() != 0 || response.command().name() != firmwareCommandName)
        return false;
    QuvTypeRef data = QuvDeviceCommandResponseGetData(response.typeRef());
    if (!data)
        return false;
    checkFirmware(data);
    return true;
}

// Warns once if the table's firmware is too old for M1. The version arrives as decimal text
// holding major * 256 + minor: "262" is 1.06 and brings up the message, "263" is 1.07 and returns
// quietly.
void GantrelDeviceController::checkFirmware(QuvTypeRef data)
{
    if (!m_firmwareCheckPending)
        return;
    const QuvIndex length = QuvDataGetLength(data);
    if (length < 3 || length > 127)
        return;
    // QByteArray keeps a terminating zero after its contents, so the text can be read as a C
    // string even if the table sends none.
    QByteArray bytes(int(length), '\0');
    QuvDataGetBytes(data, bytes.data(), length);
    const int version = QString::fromLatin1(bytes.constData()).toInt();
    if (version > lastFirmwareWithoutM1)
        return;
    // Cleared before the message opens, because exec() runs an event loop in which another version
    // answer may arrive and would open a second message.
    m_firmwareCheckPending = false;
    // Takes off one override cursor, such as a wait cursor, so that the message is not shown under
    // it; with none set it does nothing.
    QGuiApplication::restoreOverrideCursor();
    // The minor number is padded to two digits: 262 gives 1 and 6, shown as 1.06 and not 1.6.
    const QString text = QCoreApplication::translate("GantrelDeviceController", "Your Gantrel table runs firmware version %1.%2")
                             .arg(version / 256)
                             .arg(version % 256, 2, 10, QLatin1Char('0'))
                         + QLatin1Char('\n');
    const QString detail = QCoreApplication::translate(
        "GantrelDeviceController",
        "M1 measurements with the Vexa 2 on the Gantrel table need table firmware version 1.07 or later. "
        "Please upgrade the table's firmware; the support section of the maker's web site explains how.");
    ConfirmationMessage message(text, detail, QApplication::activeWindow(), QMessageBox::Ok);
    message.exec();
}

}
