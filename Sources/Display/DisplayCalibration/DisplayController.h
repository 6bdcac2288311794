#pragma once

#include "BaseDisplayController.h"

#include <memory>

class ColorCalibratorMeasureObserver;
class IMessageObserver;
class LoadCalibrationMeasureObserver;
class LoadCalibrationMessageObserver;
class PrecalMessageObserver;

// The display controller of the edition maker's monitors: drives their
// hardware calibration through the calibration library, answers each of its
// measurement requests with the instrument, sends stored calibrations,
// presets, hue, saturation and uniformity corrections.
class DisplayController : public BaseDisplayController
{
    Q_OBJECT
public:
    DisplayController(DisplayProfileOptionsInfo* options, const std::string& deviceName);
    ~DisplayController() override;

    // Measurement handshake.
    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override;

    bool initializeDDC() override;
    void startCalibration() override;
    // The library's run is canceled and waited for: it sends nothing more
    // and gives the monitor its preset back.
    void cancelCalibration() override;
    // result: 0 connected, 1 no matching monitor, 2 several, 3 selection failed.
    bool connectDisplay(int& result) override;
    // Selects the monitor in the calibration library, as connectDisplay.
    bool checkConnection(int& status) override;
    bool disconnectDisplay() override;
    // Connects, reads the preset's (1 to 3) calibration time, disconnects.
    QDateTime calibrationTime(int preset) override;
    void observerDone(Quvx::YxyColorValue* measured) override;
    void startLuminanceCalibration(double targetLuminance) override;
    bool stateSetCalibrationPath(const QString& path) override;
    bool stateCalibrationPath(QString& path) override;
    bool stateProfileName(QString& name) override;
    bool colorSpaceName(QString& name) override;
    bool whitePointName(QString& name) override;
    bool whitePoint(double& x, double& y) override;
    bool redPrimary(double& x, double& y) override;
    bool greenPrimary(double& x, double& y) override;
    bool bluePrimary(double& x, double& y) override;
    bool stateColorMatrix(std::vector<double>& matrix) override;
    bool luminanceName(QString& name) override;
    bool luminance(double& value) override;
    bool gammaName(QString& name) override;
    bool gamma(double& value) override;
    bool isSaveCalibrationSupported() override;
    bool isUsingContrastAdjustment() override;
    bool stateSave(const QString& path) override;
    bool stateLoad(const QString& path) override;
    bool stateIsCalibrationLoaded() override;
    bool findCalibrationFiles(const QString& identifier, const QString& folder, QList<QFileInfo>& found) override;
    bool sendCalibration() override;
    bool cancelSendCalibration() override;
    // Both throw Exception for an axis outside 0 to 5.
    bool setHue(int axis, float value) override;
    bool setSaturation(int axis, float value) override;
    bool sendCurrentPreset() override;
    bool getHueSaturation(std::vector<unsigned char>& values) override;
    bool firmwareVersion(int& major, int& minor) override;
    bool isFirmwareVersionSupported() override;
    bool sendDisableOsdControls() override;
    bool sendEnableOsdControls() override;
    bool scan(const QString& identifier, std::vector<unsigned short>& indices) override;
    bool setCurrentDisplayDirect(const QString& identifier, int index) override;
    void setPrecalMessageReceiver(QObject* page) override;
    bool handleCalibrationFailure(QWidget* parent, int statusCode) override;
    bool setConstantBrightness(bool constant) override;
    bool resetUniformity() override;
    bool setDoingUniformity(bool doing) override;
    bool setUniformityPrimaryMeasurements(QVector<_QuvColor*>& targets, QVector<_QuvColor*>& measured) override;
    bool setUniformityGridMeasurements(unsigned long rows, unsigned long columns, QVector<_QuvColor*>& targets,
                                       QVector<_QuvColor*>& measured) override;
    bool applyUniformityCorrection() override;
    bool testApplyColorSpace() override;
    bool finalizeCalibration() override;
    virtual void appendColors(const QVector<_QuvColor*>& from, QVector<_QuvColor*>& to);

    // The text shown for a calibration result code; a fallback for unknown codes.
    static QString statusText(int statusCode);
    // The library preset (CAL1 to CAL3) of a preset choice 1 to 3; -1 otherwise.
    static int libraryPreset(int choice);
    // The library colour space of the options' colour-space choice; -1 when none.
    static int libraryColorSpace(int choice);
    // The byte sent for a hue or saturation gain: the low eight bits of the
    // value truncated toward zero (the smallest int outside the int range).
    static unsigned char gainByte(float value);

    bool constantBrightness() const { return m_constantBrightness; }
    bool doingUniformity() const { return m_doingUniformity; }
    float sendProgress() const { return m_progress; }
    PrecalMessageObserver* progressStepObserver() const { return m_progressSteps.get(); }
    ColorCalibratorMeasureObserver* measureObserver() const { return m_measureObserver.get(); }
    LoadCalibrationMeasureObserver* sendMeasureObserver() const { return m_sendMeasureObserver.get(); }
    LoadCalibrationMessageObserver* sendMessageObserver() const { return m_sendMessageObserver.get(); }

public slots:
    void onSendCalibrationFinished(int statusCode) override;
    void updateProgress(int status) override;
    void updateMessage(int status) override;

private slots:
    void onCalibrationComplete(int statusCode);
    void onTakeMeasurement();

private:
    void sendWhitePoint();
    static bool attachOnce(IMessageObserver* observer);
    // The library preset of the options' choice; CAL1, with a warning, for an unset or unknown one.
    int calibrationPresetOrFirst() const;

    std::unique_ptr<ColorCalibratorMeasureObserver> m_measureObserver;
    std::unique_ptr<PrecalMessageObserver> m_progressSteps;
    bool m_sendCompleteConnected = false;
    std::unique_ptr<LoadCalibrationMessageObserver> m_sendMessageObserver;
    std::unique_ptr<LoadCalibrationMeasureObserver> m_sendMeasureObserver;
    float m_progress = 0;
    // A started calibration whose result has not come yet: the library may
    // report an operation's end more than once, the first is its result.
    bool m_awaitingCompletion = false;
    // The library asked for a measurement that has not come yet: only that
    // reading answers it, a late one of an earlier request is dropped.
    bool m_measurePending = false;
    bool m_constantBrightness = false;
    bool m_doingUniformity = false;
};
