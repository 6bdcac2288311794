#pragma once

#include <QMap>
#include <QString>

class PrinterQAInfo;
class TestChartInfo;

// The printer and printer QA workflow documents (".pwxf"), written and read
// over the printer-side records.
class IPrinterWorkflowDocuments
{
public:
    virtual ~IPrinterWorkflowDocuments() = default;

    // A printer workflow document; adds "ProfileFilename" to the attributes.
    virtual bool saveWorkflow(const QString& path, QMap<QString, QString>& attributes) = 0;
    // A printer QA workflow document with the wedge and reference data.
    virtual bool saveQAWorkflow(const QString& path, PrinterQAInfo& qaInfo,
                                QMap<QString, QString>& attributes) = 0;
    // Either kind; fills the records, the QA choice and the attributes.
    virtual bool loadWorkflow(const QString& path, PrinterQAInfo& qaInfo,
                              QMap<QString, QString>& attributes) = 0;
    // The document's attributes alone, its contents left unread.
    virtual bool readAttributes(const QString& path, QMap<QString, QString>& attributes) = 0;
    // The chart the documents read into.
    virtual TestChartInfo* testChartInfo() = 0;
};
