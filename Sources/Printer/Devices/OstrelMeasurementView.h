#pragma once

#include "MeasurementViewBase.h"

#include "Devices/OstrelDeviceControllerListener.h"

#include <QFileInfo>

struct ChartReaderChartInfo;

namespace QuorvaneDevice {
class OstrelDeviceController;
struct OstrelChartAttributes;
}

// The chart reader's measure page: the user feeds the sheet, the reader
// prescans it (reading the bar code when asked), scans two rows at a time in
// one pass per measurement condition, and the page stores every reading in
// the chart's patch under its condition, page by page.
class OstrelMeasurementView : public MeasurementViewBase, public QuorvaneDevice::OstrelDeviceControllerListener
{
    Q_OBJECT
public:
    explicit OstrelMeasurementView(MeasurementModel* model, QWidget* parent = nullptr);
    ~OstrelMeasurementView() override;

    // The chart reader's controller, or null.
    static QuorvaneDevice::OstrelDeviceController* controller();

    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step) override;
    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override;
    void calibrationStarted(QuorvaneDevice::DeviceController*) override {}
    void calibrationFinished(QuorvaneDevice::DeviceController*, bool, int) override {}
    void calibrationStatusChanged(QuorvaneDevice::DeviceController*, int) override {}
    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    void deviceError(QuorvaneDevice::DeviceController* controller, int errorCode) override;
    void attributesChanged(QuorvaneDevice::DeviceController*, const std::map<std::string, std::string>&) override {}
    void controllerUpdated(QuorvaneDevice::DeviceController*) override {}
    void prescanFinished(QuorvaneDevice::DeviceController* controller) override;

    // Stores a delivery in the current page's patches; true when a dual scan
    // stored M1 or M2 values. Throws Exception on an unknown illumination.
    bool processMeasurementsReceived(const std::vector<QuorvaneDevice::Measurement>& measurements);
    // The controller's record of the chart: the flags and, when the model has
    // it and no bar code is read, the geometry.
    QuorvaneDevice::OstrelChartAttributes chartReaderChartInfo();

    int barcodePageNumber() const { return barcodePage; }
    QString barcodeChartName() const { return chartName; }

public slots:
    void onUpdateView() override;

protected:
    QString decodeError(int responseCode) override;
    bool supportsDualScan() override { return true; }

    void setMeasurementMode(int mode);
    void initControls();
    void setMeasuringUi(bool measuring);
    void showDeviceReady();
    void showMeasuringRows(QuorvaneDevice::OstrelDeviceController* reader);
    void showMeasuringMessage();
    void finishPage();
    void returnToReadyAfterStop(QuorvaneDevice::OstrelDeviceController* reader);
    void showStatusPicture();
    // Loads the named chart (or the chosen file) as the chart's reference and goes on scanning.
    bool loadChartReference(const QString& name, const QFileInfo& chosen = QFileInfo());
    void failRun(const QString& message);

protected slots:
    void on_barcodeCheckBox_toggled(bool checked) override;
    void on_measureButton_clicked() override;
    void on_cancelButton_clicked() override;
    void showEvent(QShowEvent* event) override;
    void on_spotMode_clicked() override { setMeasurementMode(3); }
    void on_dualSpotMode_clicked() override { setMeasurementMode(4); }
    void on_dualScan_clicked() override { setMeasurementMode(2); }
    void on_singleScan_clicked() override { setMeasurementMode(1); }

private slots:
    void onMeasureButtonFromInstructions();
    bool tryToLoadChart();

private:
    bool ignoreDeliveries = false;
    bool runFinished = false;
    // Pages finished so far: a delivery whose redraw let the page's end run
    // leaves that page's message alone.
    unsigned finishedPages = 0;
    QuorvaneDevice::OstrelDeviceController* readerController = nullptr;
    int barcodePage = 0;
    QString chartName;
};
