#pragma once

#include "TestChartView.h"

class ReferenceQASettingsModel;

// The test-chart step of the printer quality check: a picture of the chosen
// control wedge, the instruments that measure it, and its built-in print
// file saved where the user wants it.
class ControlWedgeView : public TestChartView
{
    Q_OBJECT
public:
    ControlWedgeView(TestChartModel* model, ReferenceQASettingsModel* qaModel, QWidget* parent = nullptr);

    void onDeviceConnected(QuorvaneDevice::DeviceController* controller) override;
    void attachModelAndDevices() override;
    void updatePreviewImage() override;

public slots:
    void onUpdateView() override;
    bool saveTestChartImage(QString saveFileName, TestChartImageFileFormat fileFormat) override;
    QString getSaveAsFilters() override;

protected:
    void fillDeviceTypeComboBox() override;
    // The wedge's layout is fixed: its controls are disabled.
    bool patchSizeLocked() const override { return true; }
    void showEvent(QShowEvent* event) override;

private:
    // The wedge's sheets stay its page count, whatever the chart generator lays out.
    void keepWedgePages();
    bool saveSheet(const QString& source, const QString& destination, int sheet);

    ReferenceQASettingsModel* m_qaModel;
};
