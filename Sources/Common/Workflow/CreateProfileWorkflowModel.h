#pragma once

#include "IPrinterWorkflowDocuments.h"

#include <QObject>
#include <QString>

class CxfWrapper;
class LightingInfo;
class MeasurementModel;
class OBCInfo;
class ProfileSettingsInfo;
class TestChartInfo;

// The printer workflow document model over the printer-side records of the
// model factory (none of them owned).
class CreateProfileWorkflowModel : public QObject, public IPrinterWorkflowDocuments
{
    Q_OBJECT
public:
    CreateProfileWorkflowModel(TestChartInfo* chart, OBCInfo* obc, ProfileSettingsInfo* settings,
                               LightingInfo* lighting, MeasurementModel* measurementModel, CxfWrapper* cxfWrapper,
                               QObject* parent = nullptr);

    // A version 1.1 OBC printer-profile job file with "ProfileFilename" added.
    bool saveWorkflow(const QString& path, QMap<QString, QString>& attributes) override;
    // A version 1.1 control-wedge measurement file with the QA record's lists.
    bool saveQAWorkflow(const QString& path, PrinterQAInfo& qaInfo, QMap<QString, QString>& attributes) override;
    // A printer workflow document, or else a printer QA one; the records
    // change only when the whole document reads.
    bool loadWorkflow(const QString& path, PrinterQAInfo& qaInfo, QMap<QString, QString>& attributes) override;
    bool readAttributes(const QString& path, QMap<QString, QString>& attributes) override;
    TestChartInfo* testChartInfo() override { return m_chart; }

    // The colour space of the chart.
    int colorSpace() const;
    // The profile file name of the profile settings.
    QString profileFileName() const;

    OBCInfo* obcInfo() const { return m_obc; }
    ProfileSettingsInfo* profileSettingsInfo() const { return m_settings; }
    LightingInfo* lightingInfo() const { return m_lighting; }
    MeasurementModel* measurementModel() const { return m_measurementModel; }
    CxfWrapper* cxfWrapper() const { return m_cxfWrapper; }

signals:
    void sgUpdateIndependentTitleString(QString titleString);
    void sgUpdateView();

private:
    bool hasRecords() const;
    // The chart of the printer measurement the QA documents go with.
    TestChartInfo* measuredChart() const;
    // Reads the document into copies of the records; nothing of ours
    // changes. title: the title the document carries.
    // refused: the document was refused for a value it holds (and said so);
    // it is then read as nothing else.
    bool documentReads(const QString& path, PrinterQAInfo& qaInfo, QString& title, bool& refused) const;
    // The same for a printer QA document: QA record, chart attributes, map.
    bool qaDocumentReads(const QString& path, PrinterQAInfo& qaInfo) const;
    bool loadQADocument(const QString& path, PrinterQAInfo& qaInfo, QMap<QString, QString>& attributes,
                        QString& title);

    TestChartInfo* m_chart;
    OBCInfo* m_obc;
    ProfileSettingsInfo* m_settings;
    LightingInfo* m_lighting;
    MeasurementModel* m_measurementModel;
    CxfWrapper* m_cxfWrapper;
};
