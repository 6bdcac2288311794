#pragma once

#include "DeviceController.h"

namespace QuorvaneDevice {

// The scanning table: its arm carries a hand-held head across the chart. The
// user records three corner patches with the arm, the table then measures
// the chart row by row from them.
class GantrelDeviceController : public DeviceController
{
public:
    GantrelDeviceController();

    void setChartLayout(int rows, int columns, bool lowResolution, int measurementsPerPatch, int columnsInLastRow);
    // Whether the recorded corners form the chart: a right angle within 2
    // degrees and, unless the workflow measures any chart, sides within 20 mm
    // of the layout. failureKind: 0 the corners, 1 the chart's size.
    bool checkChartCorners(int workflowType, int& failureKind, double patchWidth, double patchHeight);
    void resetStep();
    void acceptChartPosition();
    void requestStop();
    bool hasUVLed();
    bool isNewHardwareRevision();
    void cancelMeasurement();
    void setElectrostaticFoil(const std::string& value);
    void setElectrostaticFoilButton(const std::string& value);
    void switchElectrostaticFoil(bool on);
    void moveArmToPresetPosition();
    int currentRow() const { return m_currentRow; }
    int rowCount() const { return m_rows; }

    void measure() override;
    int illuminationMode() override;
    virtual bool isM2Illumination();
    virtual void requestFirmwareVersion();

protected:
    void onBeginCalibrate(const Command& command) override;
    void onCalibrateFinished(const Command& command, int errorCode) override;
    void onMeasureFinished(const Command& command, const std::vector<Measurement>& measurements,
                           int errorCode) override;
    void onSetModeFinished(const Command& command, int errorCode) override;
    void onCommandFinished(const Command& command, int errorCode) override;
    void onCancelMeasureFinished(const Command& command) override;
    void onDeviceConnected() override;
    void notifyConnected(IDeviceControllerListener* listener) override;
    void onAttributesChanged(const std::map<std::string, std::string>& changedAttributes) override;
    void enterStep() override;
    DeviceControllerStep nextStep() override;
    void notifyStep() override;
    bool handleCommandResponse(const CommandResponse& response) override;

private:
    DeviceControllerStep stepWhenCalibrated(const Device& device) const;
    void measureNextRowOrFinish();
    void recordCorner(const std::vector<Measurement>& measurements);
    void writeTableAttribute(const std::string& key, const std::string& value);
    void checkFirmware(QuvTypeRef data);
    bool refuseCorners(int& failureKind, int kind);

    bool m_firmwareCheckPending = true;
    bool m_cornersRefused = false;
    bool m_stopRequested = false;
    float m_topLeftX = 0;
    float m_topLeftY = 0;
    float m_bottomLeftX = 0;
    float m_bottomLeftY = 0;
    float m_bottomRightX = 0;
    float m_bottomRightY = 0;
    int m_rows = 0;
    int m_columns = 0;
    int m_columnsInLastRow = 0;
    int m_currentRow = -1;
    int m_measurementsPerPatch = 0;
};

}
