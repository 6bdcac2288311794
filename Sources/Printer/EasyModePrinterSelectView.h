#pragma once

#include "TestChartView.h"

class PatchSetModel;
class WorkflowModel;

// The basic-mode printer page: a test-chart page reduced to the printer
// (which decides between an RGB and a CMYK chart), the paper from the
// standard sizes and the chart size (400, 800 or 1600 patches); the
// measuring instrument is the one connected. Its choices live in the chart
// record, the patch-set model and the workflow model.
class EasyModePrinterSelectView : public TestChartView
{
    Q_OBJECT
public:
    EasyModePrinterSelectView(WorkflowModel* workflowModel, PatchSetModel* patchSetModel, TestChartModel* testChartModel,
                              QWidget* parent = nullptr);
    ~EasyModePrinterSelectView() override;

    void onDeviceDisconnected(QuorvaneDevice::DeviceController* controller) override;
    void onDeviceConnected(QuorvaneDevice::DeviceController* controller) override;
    void selectConnectedDevice() override;
    void attachModelAndDevices() override;
    void detachModelAndDevices() override;

    // The patch count of a chart size index (0 Small, 1 Medium, 2 Large;
    // any other index counts as Medium).
    static int patchCountForSize(int index);
    int chartColorSpace() const { return m_chartColorSpace; }
    QString printerName() const { return m_printerName; }
    bool printerListFilled() const { return m_printerListFilled; }

signals:
    void sgEnableGoNextButton(bool showButton);

public slots:
    void on__printerComboBox_activated(QString text);
    void on__paperComboBox_activated(QString text);
    void on__testChartSizeComboBox_currentIndexChanged(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void fillPaperFormatComboBox() override;

private:
    void fillPrinterList();
    void showChartPrinter();
    void applyChartSize();
    void setPatchCountForSize();
    void setColorSpaceImage(int colorSpace);
    QList<QuorvaneDevice::DeviceController*> instrumentControllers() const;

    WorkflowModel* m_workflowModel;
    PatchSetModel* m_patchSetModel;
    TestChartModel* m_testChartModel;
    QString m_printerName;
    int m_chartSizeIndex = 1;
    int m_chartColorSpace = -1;
    bool m_printerListFilled = false;
};
