#pragma once

#include "ChartImageFormats.h"
#include "Devices/IDeviceControllerListener.h"
#include "TestChartForm.h"
#include "WorkflowTypes.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QTemporaryDir;
class QuvShrinkWidget;
class TestChartInfo;
class TestChartModel;
class TestChartPrint;

// The page of the printer workflows' test-chart step: the chart pages as a
// preview with page navigation, the controls of measuring device, scan mode,
// legacy charts, bar code and tight margins, paper, margins, patch layout and
// units, and the chart files, printing and image export. While shown it
// listens to the instruments' controllers; a connected instrument becomes
// the chart's measuring device.
class TestChartView : public QWidget, public QuorvaneDevice::IDeviceControllerListener
{
    Q_OBJECT
public:
    explicit TestChartView(TestChartModel* model, QWidget* parent = nullptr);
    ~TestChartView() override;

    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step) override;
    void measurementsReceived(QuorvaneDevice::DeviceController*, const std::vector<QuorvaneDevice::Measurement>&) override {}
    void calibrationStarted(QuorvaneDevice::DeviceController*) override {}
    void calibrationFinished(QuorvaneDevice::DeviceController*, bool, int) override {}
    void modeChanged(QuorvaneDevice::DeviceController*, const std::string&) override {}
    void calibrationStatusChanged(QuorvaneDevice::DeviceController*, int) override {}
    void deviceError(QuorvaneDevice::DeviceController*, int) override {}
    void attributesChanged(QuorvaneDevice::DeviceController*, const std::map<std::string, std::string>&) override {}
    void controllerUpdated(QuorvaneDevice::DeviceController*) override {}

    virtual void onDeviceDisconnected(QuorvaneDevice::DeviceController* controller);
    virtual void onDeviceConnected(QuorvaneDevice::DeviceController* controller);
    virtual void selectConnectedDevice();
    virtual int measurementDeviceForController(QuorvaneDevice::DeviceController* controller);
    // The measurement device code of the instrument attached to the controller.
    int attachedDeviceCode(QuorvaneDevice::DeviceController* controller);
    virtual void attachModelAndDevices();
    virtual void detachModelAndDevices();
    virtual void updatePreviewImage();

    // The image page files of a chart saved at the path.
    QStringList imageFileNames(const QString& path) const;
    bool anyImageFileExists(const QString& path) const;

    TestChartForm& form() { return m_form; }
    TestChartModel* model() const { return m_model; }
    TestChartPrint* testChartPrint() const { return m_printer; }
    QLabel* previewLabel() const { return m_previewLabel; }
    const QList<int>& connectedDeviceCodes() const { return connectedDevices; }
    int currentDeviceCode() const { return currentDevice; }
    // The private folder of the last print's page files; empty before.
    QString printFolder() const;

    // The main window's account of the chart's readings: why they would be
    // lost, empty when a file holds them. The main window installs it at
    // start-up, an empty one removes it (then no readings count as unsaved).
    static void setUnsavedReadings(std::function<QString()> reason);
    // The main window's question before a loaded chart takes the place of
    // the chart and its readings kept in no file: true to go on. The main
    // window installs it at start-up, an empty one removes it (then nothing
    // is asked).
    static void setReplaceQuestion(std::function<bool()> mayReplace);
    // The readings of the chart, if in no file, may go: the user is asked why
    // they would be lost and the question (No is the default).
    static bool mayDropReadingsOf(const TestChartInfo* chart, const QString& question);

signals:
    void sgRefreshAssetView(eWorkflowType type, eWorkflowStep step);
    void sgRebuildAssetView(eWorkflowType type);
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgUpdatePageNumInfo(QString pages);
    void sgEnableWorkflowButton(eWorkflowButton btn, bool enable);
    void sgUpdatePatchWedgeView();
    // The main window's Save (the chart as a chart file) is offered while the page is shown.
    void sgEnableSaveButton(bool enable);

public slots:
    // Chart files, printing and image export.
    void onTestChartDropped(QString fileName);
    void onLoadInTestChartPage(QString fileName);
    void onProfileDropped(QString profileName);
    void onImportButtonPressed(eWorkflowStep step);
    void onSaveButtonPressed(eWorkflowStep step);
    void onPrintButton_clicked();
    void onPageSetupButton_clicked();
    void on__btnPrint_clicked();
    void on__btnSaveAs_clicked();
    virtual void onSaveAsImageButtonPressed();
    virtual bool saveTestChartImage(QString saveFileName, TestChartImageFileFormat fileFormat);
    virtual QString getSaveAsFilters();

    void onUpdateColorPatchesView();
    virtual void onUpdateView();
    void updateShowLegacyMode(int device);
    virtual void on_chbLegacyCharts_clicked(bool checked);
    void updateWidthWarningLabel(float data);
    void updateHeightWarningLabel(float data);
    void on__portraitButton_clicked();
    void on__landscapeButton_clicked();
    void on_dscaBarCodeEnabledCheckBox_released();
    void on_dscaTightMarginsEnabledCheckBox_released();
    void on_paperDimensionUnitsComboBox_activated(QString text);
    void on_pageBackButton_clicked();
    void on_pageForwardButton_clicked();
    void on__paperWidthSlider_dataChanged(float data);
    void on__paperHeightSlider_dataChanged(float data);
    void on__topMarginSlider_dataChanged(float data);
    void on__bottomMarginSlider_dataChanged(float data);
    void on__leftMarginSlider_dataChanged(float data);
    void on__rightMarginSlider_dataChanged(float data);
    void on__patchWidthSlider_dataChanged(float data);
    void on__patchHeightSlider_dataChanged(float data);
    void on_headerLengthTss_dataChanged(float data);
    void on_deviceSetupButton_clicked(bool checked);
    void on_paperSetupButton_clicked(bool checked);
    void on_patchLayoutButton_clicked(bool checked);
    void widget_Expander(QuvShrinkWidget* widget, bool checked);
    void on_patchLayoutDefaultCheckBox_clicked(bool checked);
    void on_spotMode_clicked(bool checked);
    void on_singleScan_clicked(bool checked);
    void on_dualSpotMode_clicked(bool checked);
    void on_dualScan_clicked(bool checked);
    void on_paperFormatComboBox_activated(QString text);
    void on_deviceTypeComboBox_activated(QString text);

protected:
    virtual void initControls();
    virtual void fillDeviceTypeComboBox();
    virtual void fillPaperFormatComboBox();
    void resetPatchSizesForScanMode();
    void setUnitLabels(const QString& unit);
    void showCustomSizeWidgets(bool custom);
    // The slider adjustment of a refresh; false when the generator has no range.
    bool adjustPatchSizeSliders(int decimals);
    void setScanMode(int mode);
    // The patch size is not the user's to change on this page: the size
    // warnings, which ask the user to change it, are not shown.
    virtual bool patchSizeLocked() const { return false; }
    // True for a step report of an instrument whose connection the page has
    // already seen while the chart keeps the page's device: only a connection
    // makes an instrument the chart's device, so the user's choice stays while
    // another instrument works; a chart whose device was set elsewhere (a new
    // workflow) takes the reporting instrument again.
    bool reportsAgain(QuorvaneDevice::DeviceController* controller) const;
    // The user chose the device on another page: it is the page's choice,
    // which an instrument connected then does not override; one that
    // connects later does.
    void takeChosenDevice(int device);
    // Laying the chart out for the device would drop readings in no file.
    bool dropsUnsavedReadings(int device) const;
    // The chart may be laid out for the device the user chose: no reading in
    // no file goes, or the user, asked, lets them go.
    bool mayLayOutFor(int device);
    // A loaded chart may take the place of this one: it holds no readings,
    // or the main window lets them go.
    bool mayReplaceChart();
    // The chart's readings, if in no file, may go: the user is asked why they
    // would be lost and the question (No is the default).
    bool mayDropUnsavedReadings(const QString& question);

    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    TestChartForm m_form;
    TestChartModel* m_model;
    QList<int> connectedDevices;
    // The code each controller had while its instrument was attached: once
    // the instrument is gone the controller no longer knows its revision.
    QHash<QuorvaneDevice::DeviceController*, int> m_controllerCodes;
    QLabel* m_previewLabel = nullptr;
    bool deviceConnected = false;
    int currentDevice = -1;
    TestChartPrint* m_printer = nullptr;
    double lastPatchWidth = 0;
    double lastPatchHeight = 0;
    // Resized while hidden: the preview is drawn at the next show.
    bool previewAwaitsShow = false;

private:
    QString chartFolder() const;
    QString defaultImageName() const;
    std::unique_ptr<QTemporaryDir> m_printPages;
};
