#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class DataAnalysisView;
class DetailDataMapper;
class DisplayQAReferenceInfo;
class QAbstractItemModel;
class QTextStream;
class StandardCriteria;

// Writes one quality report as a single HTML document into a stream: the
// head with its style block, the header tables, the summary of the quality
// criteria and the measurement table, one row per patch.
class QADataReportWriter : public QObject
{
    Q_OBJECT
public:
    // What the display and projector QA rows read of the display QA
    // reference step: its record, the target text and the reference name.
    struct DisplayQAReference
    {
        const DisplayQAReferenceInfo* record = nullptr;
        QString target;
        QString referenceName;
    };
    // Fills the reference; false while the application has no such step.
    using DisplayQAReferenceSource = std::function<bool(DisplayQAReference&)>;

    explicit QADataReportWriter(QTextStream* stream);

    // The QA report page and the data compare page whose models and
    // settings the information rows and the measurement table read.
    static void setApplicationPages(DataAnalysisView* qaPage, DataAnalysisView* dataComparePage);
    static void setDisplayQAReferenceSource(DisplayQAReferenceSource source);

    void writeReport(QAbstractItemModel* model);
    virtual QString styleBlock();
    static int colorModeForDeviceKind(int kind);
    // What marks a patch whose reference colour the display cannot show.
    static QString outsideGamutText();

    // The measurement table: whether its rows carry device values (may
    // settle an automatic colour mode), and its rows. Throws Exception.
    bool hasDeviceColumns();
    void addDataTableRecords(QAbstractItemModel* model);

    QTextStream* stream;
    QString title;
    QString resultText;
    DetailDataMapper* deltaEMapper = nullptr;
    QAbstractItemModel* model = nullptr;
    StandardCriteria* criteria = nullptr;
    int colorMode;
    bool passed = false;
    bool printerQA = true;
    bool qaReport = false;
    bool noDeviceColumns = false;
    bool plainHeaderStyle = false;
    // Rows whose number carries the out-of-gamut mark; a note under the
    // measurement table explains it when a written row has it.
    QSet<int> outsideGamutRows;

private:
    void writeHeaderTables();
    void writeInformationRows();
    void writeSummaryTable();
    void openMeasurementTable();
    void write(const QString& text);

    QString m_pass;
    QString m_fail;
    QString m_test;
    QString m_tolerance;
    QString m_measured;
    QString m_status;
    QString m_reportSummary;
    QString m_patchSet;
    QString m_reference;
    QString m_dataSet;
    QString m_unknown;
    QString m_observerAngle;
    QString m_illuminant;
    QString m_patch;
    QString m_target;
    QString m_generalResults;
    QString m_index;
    QString m_cmyk;
    QString m_rgb;
    QString m_dateFormat;
    int m_markedRows = 0;
};
