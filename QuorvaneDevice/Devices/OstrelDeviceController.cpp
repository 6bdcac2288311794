/*
 * Drives the chart reader through a cycle of steps: wait for a chart, prescan it, measure it row
 * by row, then return to Ready. Public calls send commands, and the handlers take up the answers
 * and either call update() or set the step outright; nextStep() holds the order. Both sides share
 * m_chart: setChartAttributes() fills it, a barcode prescan overwrites its geometry, and measure()
 * and countRow() depend on its row count. Failures of a prescan or measurement go to the
 * instrument first and reach the listeners from the answer.
 */
#include "OstrelDeviceController.h"

#include "DeviceConstants.h"
#include "DeviceException.h"
#include "FrameworkText.h"
#include "OstrelDeviceControllerListener.h"

#include <sstream>

namespace QuorvaneDevice {

namespace {

const char* const yes = "YES";

// The geometry attribute names in the order of the chart record's floats.
const std::vector<const std::string*>& floatGeometryKeys()
{
    // Must match floatGeometry() entry for entry, since both are walked with one index. Swapping
    // two entries in just one list would send, say, the patch width under the patch height's name.
    static const std::vector<const std::string*> keys = {
        &kQuvDeviceOstrelAttributeChartWidth,           &kQuvDeviceOstrelAttributeChartLargeBarWidth,
        &kQuvDeviceOstrelAttributeChartLargeBarHeight,  &kQuvDeviceOstrelAttributeChartDistanceToLargeBar,
        &kQuvDeviceOstrelAttributeChartDistanceToFirstLineY, &kQuvDeviceOstrelAttributeChartMarkerDistance,
        &kQuvDeviceOstrelAttributeChartPatchWidth,      &kQuvDeviceOstrelAttributeChartPatchHeight,
        &kQuvDeviceOstrelAttributeChartDistanceToFirstField};
    return keys;
}

std::vector<float*> floatGeometry(OstrelChartAttributes& chart)
{
    // The pointers lead into the chart passed in, so they serve for writing as well as reading and
    // hold only while that chart exists.
    return {&chart.chartWidth,           &chart.largeBarWidth,  &chart.largeBarHeight,
            &chart.distanceToLargeBar,   &chart.distanceToFirstLineY, &chart.markerDistance,
            &chart.patchWidth,           &chart.patchHeight,    &chart.distanceToFirstField};
}

std::string streamed(float value)
{
    // Default stream formatting gives at most six significant digits and drops trailing zeros:
    // 210.0f becomes "210" and 12.5f becomes "12.5".
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string result;
    for (const std::string& part : parts)
        result += (result.empty() ? "" : ",") + part;
    return result;
}

}

OstrelDeviceController::OstrelDeviceController()
    : DeviceController(kQuvDeviceIdentifierOstrel)
{
}

void OstrelDeviceController::measure()
{
    // A barcode chart may have no rows until its prescan has read them, so measuring before that
    // ends in error -1.
    if (m_chart.numberOfRows < 1) {
        reportError(-1);
        return;
    }
    sendCommand(Command(kQuvDeviceCommandMeasure));
}

void OstrelDeviceController::prescan()
{
    sendCommand(Command(kQuvDeviceOstrelCommandPrescan));
}

void OstrelDeviceController::setChartAttributes(const OstrelChartAttributes& attributes)
{
    m_chart = attributes;
    std::vector<std::string> keys = {kQuvDeviceOstrelAttributeChartType, kQuvDeviceAttributeIlluminationMode};
    std::vector<std::string> values = {
        m_chart.barcodeChart ? kQuvDeviceOstrelChartTypeBarcodeChartInfo : kQuvDeviceOstrelChartTypeNative,
        m_chart.dualScan ? "0" : "1"};
    // A barcode chart sends just its type and illumination mode; its geometry comes from the
    // instrument in readChartGeometry(). Otherwise eleven more pairs follow: two counts and nine
    // floats.
    if (!m_chart.barcodeChart) {
        keys.push_back(kQuvDeviceOstrelAttributeChartNumberOfRows);
        keys.push_back(kQuvDeviceOstrelAttributeChartNumberOfColumns);
        values.push_back(std::to_string(m_chart.numberOfRows));
        values.push_back(std::to_string(m_chart.numberOfColumns));
        const std::vector<float*> numbers = floatGeometry(m_chart);
        for (size_t index = 0; index < numbers.size(); ++index) {
            keys.push_back(*floatGeometryKeys()[index]);
            values.push_back(streamed(*numbers[index]));
        }
    }
    Command command(kQuvDeviceCommandSetAttributes);
    // The two lists are paired by position, so the third key belongs to the third value; each push
    // to keys needs a push to values in the same order.
    command.setArgumentForKey(joined(keys), "keys");
    command.setArgumentForKey(joined(values), "values");
    sendCommand(command);
}

void OstrelDeviceController::cancelMeasurement()
{
    // The step changes before the command goes out, so it is already MeasureCancelled when
    // onCancelMeasureFinished() moves on to ChartCancelled.
    setStep(MeasureCancelled, true);
    sendCommand(Command(kQuvDeviceCommandCancelMeasure));
}

std::string OstrelDeviceController::barcodeText()
{
    Device* current = device();
    return current ? current->stringAttributeForKey(kQuvDeviceOstrelAttributeBarCodeText) : std::string();
}

bool OstrelDeviceController::isXl()
{
    Device* current = device();
    return current && current->stringAttributeForKey(kQuvDeviceOstrelAttributeIsXl) == yes;
}

bool OstrelDeviceController::hasM1Illumination()
{
    Device* current = device();
    if (!current)
        return false;
    QuvTypeRef illuminations =
        QuvDeviceGetAttributeForKeyAsArray(current->typeRef(), frameworkText(kQuvDeviceAttributeAvailableIlluminations));
    const QuvIndex count = illuminations ? QuvArrayGetCount(illuminations) : 0;
    for (QuvIndex index = 0; index < count; ++index) {
        if (textOf(QuvArrayGetValueAtIndex(illuminations, index)).find("M1") != std::string::npos)
            return true;
    }
    return false;
}

bool OstrelDeviceController::isChartInDevice()
{
    Device* current = device();
    return current && current->stringAttributeForKey(kQuvDeviceOstrelAttributeIsChartInDevice) == yes;
}

void OstrelDeviceController::resetStep()
{
    setStep(Ready, false);
}

void OstrelDeviceController::reportErrorToDevice(int error)
{
    // Passes counted so far are dropped, so a repeated dual scan starts again from zero.
    m_passCount = 0;
    Command command(kQuvDeviceCommandSetAttribute);
    command.setArgumentForKey(kQuvDeviceOstrelAttributeChartType, "key");
    command.setArgumentForKey(kQuvDeviceOstrelChartTypeBarcodeChartInfo, "value");
    command.setFloatArgumentForKey(static_cast<float>(error), "ErrorCode");
    sendCommand(command);
}

DeviceControllerStep OstrelDeviceController::nextStep()
{
    switch (currentStep()) {
    case Ready:
        // A chart that already lies in the device skips the waiting step, since no attribute
        // change would come to end it.
        return isChartInDevice() ? ChartInserted : ChartInsert;
    case ChartInsert:
        return ChartInserted;
    case ChartInserted:
        return ChartPrescan;
    case ChartPrescan:
        return ChartPrescanned;
    case ChartPrescanned:
        return MeasureScan;
    case MeasureScan:
        return ChartMeasured;
    case MeasureCancelled:
        return ChartCancelled;
    case Error:
    case ChartCancelled:
    case ChartMeasured:
        return Ready;
    default:
        THROW_DEVICE_EXCEPTION("nextStep undefined");
    }
}

void OstrelDeviceController::enterStep()
{
    if (currentStep() == MeasureScan)
        m_currentRow = 0;
}

void OstrelDeviceController::notifyStep()
{
    announceStep();
}

void OstrelDeviceController::onCalibrateFinished(const Command&, int) {}

void OstrelDeviceController::onMeasureFinished(const Command&, const std::vector<Measurement>& measurements,
                                               int errorCode)
{
    if (errorCode != 0 || measurements.empty()) {
        reportErrorToDevice(errorCode);
        return;
    }
    // Listeners are told before the row is counted, so during this callback currentRow() still
    // gives its earlier value.
    notifyListeners([&](IDeviceControllerListener* listener) { listener->measurementsReceived(this, measurements); });
    countRow(measurements.back().representationAtIndex(0).intAttributeForKey("Row"));
}

void OstrelDeviceController::countRow(int row)
{
    m_currentRow = row;
    // Rows count from 0, so a chart of 10 rows is through at row 9; other rows just update the
    // counter.
    if (m_chart.numberOfRows != row + 1)
        return;
    if (m_chart.dualScan) {
        // A dual scan with M1 takes 3 passes over the chart, otherwise 2. With 2, the end of the
        // first pass raises the count to 1 and returns; the end of the second reaches 2 and falls
        // through to update().
        const int passes = hasM1Illumination() ? 3 : 2;
        if (++m_passCount < passes)
            return;
    }
    m_passCount = 0;
    update();
}

void OstrelDeviceController::onSetModeFinished(const Command&, int errorCode)
{
    announceModeChange(errorCode);
}

void OstrelDeviceController::onCommandFinished(const Command& command, int errorCode)
{
    // Checked before errorCode, so that the answer to a nonzero error report never triggers
    // another report, even if that command failed itself.
    const float reported = command.floatAttributeForKey("ErrorCode");
    if (reported != 0.0f) {
        notifyListeners([&](IDeviceControllerListener* listener) {
            listener->deviceError(this, static_cast<int>(reported));
        });
        setStep(Error, true);
        return;
    }
    // The plural command is the one from setChartAttributes(); a successful single-attribute
    // command changes no step here.
    if (errorCode != 0)
        reportErrorToDevice(errorCode);
    else if (command.name() == kQuvDeviceCommandSetAttributes)
        update();
}

void OstrelDeviceController::onCancelMeasureFinished(const Command&)
{
    setStep(ChartCancelled, true);
}

void OstrelDeviceController::onPrescanFinished(const Command&, int errorCode)
{
    if (errorCode != 0) {
        reportErrorToDevice(errorCode);
        return;
    }
    Device* current = device();
    if (!current)
        return;
    // Geometry is read before the listeners are told, so they find chartAttributes() filled in
    // when prescanFinished() arrives.
    if (m_chart.barcodeChart)
        readChartGeometry(*current);
    notifyListeners([this](IDeviceControllerListener* listener) {
        if (auto* chartReader = dynamic_cast<OstrelDeviceControllerListener*>(listener))
            chartReader->prescanFinished(this);
    });
}

void OstrelDeviceController::readChartGeometry(const Device& device)
{
    m_chart.numberOfRows = device.intAttributeForKey(kQuvDeviceOstrelAttributeChartNumberOfRows);
    m_chart.numberOfColumns = device.intAttributeForKey(kQuvDeviceOstrelAttributeChartNumberOfColumns);
    const std::vector<float*> numbers = floatGeometry(m_chart);
    for (size_t index = 0; index < numbers.size(); ++index)
        *numbers[index] = device.floatAttributeForKey(*floatGeometryKeys()[index]);
}

void OstrelDeviceController::onAttributesChanged(const std::map<std::string, std::string>& changedAttributes)
{
    const auto chart = changedAttributes.find(kQuvDeviceOstrelAttributeIsChartInDevice);
    // Only a wait in ChartInsert ends here; in Ready, nextStep() asks the device about the chart
    // itself.
    if (currentStep() == ChartInsert && chart != changedAttributes.end() && chart->second == yes)
        update();
}

void OstrelDeviceController::onDeviceConnected()
{
    setStep(Ready, true);
}

void OstrelDeviceController::notifyConnected(IDeviceControllerListener* listener)
{
    setStep(Ready, false);
    listener->stepChanged(this, Ready);
}

}
