#pragma once

#include "MeasurePrintChartWorkflow.h"

// The workflow of measuring a printed chart against a reference imported
// from a file (CGATS, reference measurements ".rmxf" or tab-delimited text)
// instead of a grid defined by the user.
class MeasureReferenceChartWorkflow : public MeasurePrintChartWorkflow
{
    Q_OBJECT
public:
    // Import results: 0 imported, 1 cancelled by the user, 2 refused or
    // unreadable, 3 declared patch count does not fit the layout.
    enum ImportStatus { Imported = 0, Cancelled = 1, Refused = 2, PatchCountMismatch = 3 };

    explicit MeasureReferenceChartWorkflow(eWorkflowType type);

    // Workflow documents (".rwxf"): a full measurement document of the chart.
    bool saveWorkflow(const QString& path, AttributeMap& attributes) override;
    bool loadWorkflow(const QString& path, AttributeMap& attributes) override;
    bool hasImportButton(eWorkflowStep step) override;
    void drawChartPreview(QGraphicsScene& scene, QGraphicsView* view, QRectF& sceneRect) override;
    QString helpTopic() override;
    bool canImport(TestChartInfo& chart) override;
    void onCreated() override;
    bool loadChart(const QString& path) override;
    void updateDeviceChoices() override;

    virtual bool isChromabinReference();
    virtual bool importReferenceMeasurement(const QString& path);
    virtual bool importChromabinXml(const QString& path);

    int importTabDelimited(const QString& path);
    int importReferenceFile(const QString& path);
    bool applyPatchLayout();

public slots:
    void onImportButtonPressed(eWorkflowStep wstep);

private:
    // Reads a measurement document into a fresh chart and takes it when the
    // colour space is accepted.
    bool takeChartFrom(const QString& path, bool withMeasurements);
    int importCgats(const QString& path);
    int acceptCgats(class CGATSFile& reader, class CGATSHeaderInfo& header, const QString& prefix);
    void finishImport();
    // A document import's end: the flag and the finish, or the message.
    int finishDocumentImport(bool imported, bool chromabin, const QString& failure);

    bool m_chromabinReference = false;
};
