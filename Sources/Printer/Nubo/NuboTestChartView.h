#pragma once

#include "NuboTestChartForm.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class PatchSetModel;
class QLabel;
class QTemporaryDir;
class TestChartModel;
class TestChartPrint;

// The chart page of the all-in-one device line ("Print profiling test
// chart"): the printer decides whether the fixed first chart is RGB or CMYK;
// the page previews it and prints it.
class NuboTestChartView : public QWidget
{
    Q_OBJECT
public:
    NuboTestChartView(PatchSetModel* patchSetModel, TestChartModel* chartModel, QWidget* parent = nullptr);
    ~NuboTestChartView() override;

    // The chart pages saved as TIFF for printing; empty (after telling the
    // user) when none were written.
    QStringList saveChartImagesToTemp();

    NuboTestChartForm& form() { return m_form; }
    int chartColorSpace() const { return m_colorSpace; }
    TestChartPrint* testChartPrint() const { return m_printer; }
    QLabel* previewLabel() const { return m_previewLabel; }

public slots:
    virtual void on_cbPrinter_activated(QString printerName);
    virtual void on__btnPrint_clicked();
    virtual void onUpdateView();
    virtual void on_cbMeasurementDevices_activated(int index);
    virtual void on_cbTestChartSize_currentIndexChanged(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void fillPrinterList();

    NuboTestChartForm m_form;
    PatchSetModel* m_patchSetModel;
    TestChartModel* m_chartModel;
    TestChartPrint* m_printer;
    int m_colorSpace = -1;
    QLabel* m_previewLabel;

private:
    std::unique_ptr<QTemporaryDir> m_printPages;
};

// The page of the printer maker's calibration workflow: the same chart page
// with the choice of the measuring device and of the chart size.
class StavroCalTestChartView : public NuboTestChartView
{
    Q_OBJECT
public:
    StavroCalTestChartView(PatchSetModel* patchSetModel, TestChartModel* chartModel, QWidget* parent = nullptr);

public slots:
    void on_cbMeasurementDevices_activated(int index) override;
    void on_cbTestChartSize_currentIndexChanged(int index) override;

protected:
    void showEvent(QShowEvent* event) override;
};
