#pragma once

#include "DeviceModelNames.h"
#include "Patch.h"
#include "TestChartInfo.h"
#include "WorkFlow.h"

#include <QDialog>

#include <functional>

class Cxf3MeasurementFile;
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

    // Workflow documents (".cwxf"): the model's measurements with the
    // caller's and the grid's attributes. A failed load keeps the chart.
    bool saveWorkflow(const QString& path, AttributeMap& attributes) override;
    bool loadWorkflow(const QString& path, AttributeMap& attributes) override;
    bool saveCustomAttributes(AttributeMap& attributes) override;
    bool loadCustomAttributes(AttributeMap& attributes) override;
    MeasurementModel* measurementModel() override;
    void drawChartPreview(QGraphicsScene& scene, QGraphicsView* view, QRectF& sceneRect) override;
    QString helpTopic() override;
    void onCreated() override;
    // The main window's define-chart page follows the workflow while it is current.
    void activate() override;
    void deactivate() override;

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
    // Runs a document operation; an exception it raises is logged as a failure.
    static bool guarded(const std::function<bool()>& operation);
    // Reads a workflow document into the chart; the chart is restored on failure.
    bool readWorkflowDocument(Cxf3MeasurementFile* document, AttributeMap& attributes);

    // Replaces the measurement model (the workflow owns it).
    void setMeasurementModel(NoTestChartMeasurementModel* model);

private:
    void connectDefineChartPage();
    void disconnectDefineChartPage();

    TestChartInfo m_chart;
    NoTestChartMeasurementModel* m_measurementModel = nullptr;
    QList<QMetaObject::Connection> m_pageConnections;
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
