#pragma once

#include "DeviceModelNames.h"
#include "Patch.h"
#include "TestChartInfo.h"
#include "WorkFlow.h"

#include <QDialog>

class NoTestChartMeasurementModel;
class QPushButton;

// The workflow of measuring a printed chart that has no test-chart file: a
// grid of rows and columns of one grey swatch, measured through its own
// measurement model.
class MeasurePrintChartWorkflow : public WorkFlow
{
    Q_OBJECT
public:
    explicit MeasurePrintChartWorkflow(eWorkflowType type);
    ~MeasurePrintChartWorkflow() override;

    bool saveCustomAttributes(AttributeMap& attributes) override;
    bool loadCustomAttributes(AttributeMap& attributes) override;
    MeasurementModel* measurementModel() override;
    void drawChartPreview(QGraphicsScene& scene, QGraphicsView* view, QRectF& sceneRect) override;
    QString helpTopic() override;
    void onCreated() override;

    virtual bool loadChart(const QString& path);
    virtual void clearChart();
    virtual void clearMeasurements();
    virtual void setNumberOfRows(int rows);
    virtual int numberOfRows();
    virtual void setNumberOfColumns(int columns);
    virtual int numberOfColumns();
    virtual void setNumberOfPages(int pages);
    virtual int pageCount();
    virtual void buildChartPatches();
    virtual void updateDeviceChoices();

    TestChartInfo& chart() { return m_chart; }
    const Quvx::Patch& swatchPatch() const { return m_swatch; }

signals:
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgSetDeviceChoices(MeasurementDeviceMap_t choices);
    void sgUpdateView();

protected:
    // Replaces the measurement model (the workflow owns it).
    void setMeasurementModel(NoTestChartMeasurementModel* model);

private:
    TestChartInfo m_chart;
    NoTestChartMeasurementModel* m_measurementModel = nullptr;
    Quvx::Patch m_swatch;
};

// Asks the user to measure the white patch; nothing opens it yet.
class MeasureWhitePatch : public QDialog
{
    Q_OBJECT
public:
    explicit MeasureWhitePatch(QWidget* parent = nullptr);

    QPushButton* measureButton() const { return m_measureButton; }

signals:
    void sgMeasure();

private slots:
    void on_cancelButton_clicked();

private:
    QPushButton* m_measureButton;
};
