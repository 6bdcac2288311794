/*
 * Keeps one chart's layout and the progress through it on top of the step handling of
 * DeviceController. Public calls start work, and the protected overrides receive the results and
 * decide the next step. The chart must be set before measure(), since that call needs a row count
 * of at least 1.
 */
#pragma once

#include "DeviceController.h"
#include "OstrelChartAttributes.h"

namespace QuorvaneDevice {

// The chart-reading spectrophotometer: chart layout (or its barcode),
// prescan, row measurements in one or more illumination passes, cancel.
class OstrelDeviceController : public DeviceController
{
public:
    OstrelDeviceController();

    void measure() override;
    void prescan();
    void setChartAttributes(const OstrelChartAttributes& attributes);
    void cancelMeasurement();
    // Counts from 0 and stays -1 until a measuring step begins or a row arrives.
    int currentRow() const { return m_currentRow; }
    int numberOfRows() const { return m_chart.numberOfRows; }
    // For a barcode chart the geometry here is the instrument's once the prescan has succeeded.
    const OstrelChartAttributes& chartAttributes() const { return m_chart; }
    std::string barcodeText();
    bool isXl();
    bool hasM1Illumination();
    bool isChartInDevice();
    void resetStep();
    // Tells the instrument about a failure; the listeners hear it from its answer.
    void reportErrorToDevice(int error);

protected:
    void onCalibrateFinished(const Command& command, int errorCode) override;
    void onMeasureFinished(const Command& command, const std::vector<Measurement>& measurements,
                           int errorCode) override;
    void onSetModeFinished(const Command& command, int errorCode) override;
    void onCommandFinished(const Command& command, int errorCode) override;
    void onCancelMeasureFinished(const Command& command) override;
    void onPrescanFinished(const Command& command, int errorCode) override;
    void onDeviceConnected() override;
    void notifyConnected(IDeviceControllerListener* listener) override;
    void onAttributesChanged(const std::map<std::string, std::string>& changedAttributes) override;
    void enterStep() override;
    DeviceControllerStep nextStep() override;
    void notifyStep() override;

private:
    void readChartGeometry(const Device& device);
    void countRow(int row);

    int m_currentRow = -1;
    // Finished passes over the whole chart in a dual scan, returned to 0 when the last pass ends
    // or an error is reported.
    int m_passCount = 0;
    OstrelChartAttributes m_chart;
};

}
