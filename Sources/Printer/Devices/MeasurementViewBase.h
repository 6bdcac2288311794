#pragma once

#include "ColorValueTypes.h"
#include "MeasurementForm.h"
#include "WorkflowTypes.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class DeviceStatusControlBase;
class Logger;
class MeasurementModel;
struct MeasurementChartState;
class PatchGridScene;
class TestChartInfo;

namespace Quvx {
class Patch;
}

namespace QuorvaneDevice {
class IDeviceControllerListener;
class MeasurementRep;
}

// The base of every measure page of the printer workflows: the form, the
// chart view with page navigation, the condition and calibration panel, the
// averaging slider, printer and paper lists, the four stacked pages (measuring,
// connection, calibration, instructions) and the check of finished readings.
// Each instrument family derives its page and fills the hooks.
class MeasurementViewBase : public QWidget
{
    Q_OBJECT
public:
    // The status panel is owned; the scene becomes the chart view's; the
    // instructions and calibration widgets may be null.
    MeasurementViewBase(MeasurementModel* model, DeviceStatusControlBase* statusControl, PatchGridScene* scene,
                        QWidget* instructionsWidget, QWidget* calibrationWidget, QWidget* parent = nullptr);
    ~MeasurementViewBase() override;

    MeasurementModel* model = nullptr;

    // The model's and the workflow's signals, connected once.
    void connectModelSignals();
    void disconnectModelSignals();
    // Another workflow's model; connected signals move to it.
    void setModel(MeasurementModel* newModel);

    const Ui::MeasurementForm& form() const { return ui; }
    int shownPage() const { return currentPage; }
    DeviceStatusControlBase* deviceStatusControl() const { return statusControl; }
    PatchGridScene* patchScene() const { return scene; }
    // The scene rectangle of a chart page of so many rows and columns.
    static QRectF pageRect(int rows, int columns);

    // The main window's switch between its patch viewer and the workflow
    // page; the main window installs it at start-up, an empty one removes it.
    static void setPatchViewerSwitch(std::function<void(bool)> showViewer);
    // The main window's question before a file's readings take the place of
    // readings kept in no file: true to go on. The main window installs it at
    // start-up, an empty one removes it (then nothing is asked).
    static void setReplaceQuestion(std::function<bool()> mayReplace);
    // Back from the patch viewer to the workflow page (nothing without a main window).
    static void leavePatchViewer();
    // The current workflow's type and the measurement log the pages write to.
    static eWorkflowType currentWorkflowType();
    static Logger* measurementLog();

signals:
    void sgUpdateDeviceView();
    void sgRefreshAssetView(eWorkflowType type, eWorkflowStep step);
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgRebuildAssetView(eWorkflowType type);
    void sgEnableIterativeWorkflow(bool enable);
    void sgMeasurementInProgress(bool inProgress);
    void sgEnableWorkflowButton(eWorkflowButton button, bool enable);
    void sgLaunchConfirmationDialog(bool status);
    // Whether the main window's Save button can save this page's readings.
    void sgEnableSaveButton(bool enable);
    // The chart's readings are a file's now (loaded, averaged or a profile's).
    void sgMeasurementsLoaded();

public slots:
    // Files: import through the main window, a file dropped on the page or
    // on the asset browser, several files averaged, a profile's data, saving.
    void onImportButtonPressed(eWorkflowStep step);
    virtual void onMeasurementDropped(QString fileName);
    void onMeasurementsDropped(QStringList fileNameList);
    void onProfileDropped(QString profileName);
    void importCgatsFile(const QString& fileName);
    void onSaveButtonPressed(eWorkflowStep step);

    virtual void onUpdateIllumination(eIlluminationMode selected);
    virtual void onUpdateView();
    virtual void onDrawPatchesAndUpdateUI();

protected:
    // The instrument's controller the page follows: the listener is added
    // while the page is shown and removed when it hides or goes.
    void followDevice(const std::string& deviceIdentifier, QuorvaneDevice::IDeviceControllerListener* listener);
    virtual void attachDeviceListener();
    virtual void detachDeviceListener();
    // The instrument's text for a failed command's response code.
    virtual QString decodeError(int responseCode);
    // The reading check of a finished pass; false after the questionable-readings warning.
    virtual bool verifyMeasurements(eIlluminationMode mode);
    virtual bool supportsDualScan() { return false; }

    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    void setCurrentPage(int page);
    void drawPage();
    void refreshPatchView();
    void showPageForDeviceReady(bool calibrated);
    void showPageForDeviceLost();
    void showMeasurementPageInBasicMode();
    // 3 spot, 1 single scan, 2 dual scan, 0 none of them.
    int measurementModeChoice() const;
    void resetMeasurementCalibration();
    // Whether a double click on a patch opens its readings (off while scanning).
    void setDoubleClick(bool on);
    TestChartInfo& chart() const;
    // Empty, or why the printed sheet cannot be measured: its pages were laid
    // out for another instrument than the chart is now.
    QString otherSheetText() const;
    // Shows that text in the message line; true when the sheet is refused.
    bool refuseOtherSheet();
    QRectF currentPageRect() const;
    // The current page's patch at a reading's row and column, or null.
    Quvx::Patch* currentPagePatch(const QuorvaneDevice::MeasurementRep& representation) const;
    // Cancel pressed while a pass runs: the pass stops when the instrument lets it.
    void requestStop();
    // A stopped pass leaves the chart's readings as they were when it began
    // (none for a first pass); true when readings are left.
    bool dropReadingsOfPass();
    // The chart's last page read: the result in the message line and the workflow told.
    void showMeasurementFinished(bool good);
    // The page arrows: each only towards a page the chart has.
    void updateNavigationButtons();
    // Off while a pass runs; afterwards as the chart's pages allow.
    void setPageButtonsForRun(bool measuring);

    Ui::MeasurementForm ui;
    DeviceStatusControlBase* statusControl = nullptr;
    QWidget* calibrationWidget = nullptr;
    int currentPage = 1;
    bool deviceReady = false;
    PatchGridScene* scene = nullptr;
    bool modelSignalsConnected = false;
    QList<QMetaObject::Connection> modelConnections;
    bool stopRequested = false;

protected slots:
    virtual void on__pageForwardButton_clicked();
    virtual void on__pageBackButton_clicked();
    virtual void on_barcodeCheckBox_toggled(bool) {}
    virtual void on_lowResolutionTestChartCheckBox_toggled(bool) {}
    virtual void on_numberOfMeasurementPerPatch_dataChanged(float) {}
    virtual void on_calibrateButton_clicked() {}
    virtual void on_measureButton_clicked();
    virtual void on_cancelButton_clicked();
    virtual void on_dualSpotMode_clicked() {}
    virtual void on_spotMode_clicked() {}
    virtual void on_dualScan_clicked() {}
    virtual void on_singleScan_clicked() {}

private slots:
    void on_instrumentButton_clicked(bool checked);
    void on_printerButton_clicked(bool checked);
    void on_paperButton_clicked(bool checked);
    void on_averagingButton_clicked(bool checked);
    void on_btnMeasurementConditions_clicked(bool checked);
    void on_cbPaper_activated(const QString& paperName);
    void on_cbPaperType_activated(const QString& paperType);
    void on_cbPrinter_activated(const QString& printerName);
    void on_cbPrinterType_activated(const QString& printerType);
    void on_btnPrinterPlus_clicked();
    void on_btnPrinterMinus_clicked();
    void onUpdatePrinterComboBox();
    void on_btnPaperPlus_clicked();
    void on_btnPaperMinus_clicked();
    void onUpdatePaperComboBox();
    void onUpdateIlluminationMode(TestChartInfo& tci);
    void on_illuminationWidget_sgActiveIllumination(eIlluminationMode iMode);

private:
    // Asks before a load replaces readings kept in no file; true to go on.
    bool mayReplaceReadings();
    // The single-file load; false after the failure was reported.
    bool loadMeasurementFile(const QString& fileName, QString& errorText, const MeasurementChartState& before);
    // Reads a text that is not CGATS as tab-delimited text; errorText says why it cannot.
    bool loadTabDelimitedFile(const QString& fileName, QString& errorText);
    // The chart as it was before the load; the file and errorText are shown.
    void refuseMeasurementFile(const QString& fileName, const QString& errorText,
                               const MeasurementChartState& before);
    void restoreChart(const MeasurementChartState& before);
    void afterMeasurementLoaded(const QString& fileName);
    void averageMeasurementFiles(const QStringList& fileNames);
    // The save dialog's filters for the current workflow and data.
    QStringList saveFilters() const;
    // Writes the file with the writer the filter chooses: 1 written, 0 failed, -1 cancelled.
    int writeMeasurementFile(const QString& fileName, const QString& filter);
    int exportCgats(const QString& fileName, const QString& filter);
    void fillTypeLists();
    // Offers Save while the page is shown, idle and holds readings.
    void offerSave();
    bool measuringNow = false;
    // The readings the chart held when the pass under way began.
    struct ReadingsBeforePass;
    std::unique_ptr<ReadingsBeforePass> readingsBeforePass;
    // Why the last CGATS export wrote no file; empty when it did or was not tried.
    QString exportError;
    // The user agreed to replace the readings for the load under way.
    bool replaceAgreed = false;
    std::string followedDevice;
    QuorvaneDevice::IDeviceControllerListener* deviceListener = nullptr;
    // Fills a printer or paper box from the stored list and the chart's name.
    void fillNameBox(QComboBox* box, QPushButton* minus, QStringList names, const QString& current, bool paper);
};
