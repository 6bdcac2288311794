/*
 * Saves printer and printer QA workflows to files through WorkflowModel, loads them into another
 * set of records, and checks that damaged files change nothing there. PrinterRecords::fill() sets
 * the values, onSaveWorkFlow() writes them, and a second PrinterRecords reads them back through
 * WorkflowModel or straight through the document model's loadWorkflow(). The workflow type is
 * static state shared by writer and reader, so it must be set before each save. The round-trip
 * tests set it and the colour space to other values before loading, to prove that the results come
 * from the file.
 */
#include "CreateProfileWorkflowModel.h"
#include "CxfMessages.h"
#include "CxfWrapper.h"
#include "LightingInfo.h"
#include "MeasuredColorValue.h"
#include "ModalAnswer.h"
#include "OBCInfo.h"
#include "PrinterChartFixtures.h"
#include "PrinterQAInfo.h"
#include "ProfileSettingsInfo.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "ViewingIlluminant.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// The printer-side records as the model factory holds them.
struct PrinterRecords
{
    // The two models below are given the addresses of these records, so the records have to be
    // declared, and therefore built, before them.
    TestChartInfo chart;
    OBCInfo obc;
    ProfileSettingsInfo settings;
    LightingInfo lighting;
    PrinterQAInfo qa;
    CreateProfileWorkflowModel documents{&chart, &obc, &settings, &lighting, nullptr, CxfWrapper::getInstance()};
    // Takes the addresses of the QA record and of the document model, so it comes last; it is then
    // also the first member to be destroyed.
    WorkflowModel workflow{&qa, nullptr, &documents};

    // Sets the values that the tests compare later. inkLimit is the number by which a test tells
    // whose settings it is looking at, such as 290 in the saved file against 260 in the records
    // that must stay as they are.
    void fill(int levels, double inkLimit)
    {
        chart.colorSpace = 1;
        // The umlaut makes the title depend on the text encoding surviving the file.
        chart.setTitle(QStringLiteral("Druckertest ä"));
        chart.setSelectedMeasurementCondition(ILLUMINATION_M2);
        chart.setPatches(FacadeTest::cmykPatches(levels), QStringLiteral("All"));
        settings.setColorSpace(1);
        settings.setInkLimit(inkLimit);
        lighting.setIlluminant(ViewingIlluminant(6500.0));
    }
};

// The value at index 0 of the first patch under M2, as text, or an empty string when there is no
// patch, no M2 measurement or no value. A non-empty result shows that measurements were loaded,
// which the patch count alone does not.
QString firstMeasuredText(const TestChartInfo& chart)
{
    const Quvx::PatchList_t patches = chart.patches();
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    // The order of the conditions matters: first() must not be called on an empty list, and
    // measured may be used only after the lookup has filled it.
    if (patches.isEmpty() || !patches.first().measuredColor(ILLUMINATION_M2, measured) || !measured
        || !measured->colorValueByIndex(0, value) || !value)
        return QString();
    return value->toString();
}

// A wedge and a reference measured under M2.
void fillQARecord(PrinterQAInfo& qa, int wedgeCount, int referenceCount)
{
    qa.controlWedgeType = 3;
    qa.referenceFileName = QStringLiteral("Referenz.cxf");
    // mid() stops at the end of the list, so the counts asked for are exact only as long as
    // cmykPatches(2) yields that many patches.
    qa.controlWedgePatches = FacadeTest::cmykPatches(2).mid(0, wedgeCount);
    qa.referencePatches = FacadeTest::cmykPatches(2).mid(0, referenceCount);
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Zero bytes count as success too, since write() then returns 0 and size() is 0; the "empty"
    // row relies on this. QFile's destructor closes the file on return, so the caller can load it
    // at once.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}

class tst_PrinterWorkflowDocuments : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Texts that reached the CxfMessages handler during the current test.
    QStringList m_messages;

    // A printer workflow of type 6 saved at the measurement step.
    QString savedDocument(const QString& name)
    {
        PrinterRecords records;
        records.fill(2, 290);
        // The type is static, so besides going into this document it stays at 6 for the caller
        // after the records here are gone.
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(6), 1);
        records.workflow.setWorkflowStep(eWorkflowStep::Measurement);
        const QString path = m_dir.filePath(name);
        records.workflow.onSaveWorkFlow(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The lambda captures this, so it must not be called after the test object is gone.
        CxfMessages::setHandler([this](CxfMessages::Kind, const QString& text) { m_messages << text; });
    }

    // Qt Test calls init() before each test method and each data row, so messages of one row are
    // not counted in the next.
    void init() { m_messages.clear(); }

    void saveAndLoadRoundTrip_data()
    {
        // The type travels as an int and is cast to eWorkflowType in the test.
        QTest::addColumn<int>("type");
        QTest::newRow("easy") << 5;
        QTest::newRow("pro") << 6;
        QTest::newRow("optimization") << 7;
        QTest::newRow("OBC") << 8;
    }

    // A printer workflow saved through the workflow model comes back into
    // other records with its type, step, chart and settings.
    void saveAndLoadRoundTrip()
    {
        QFETCH(int, type);
        // One file per row, with a space and an umlaut in its name to try the path handling as
        // well; type 6 writes "Drucker 6 ä.pwxf".
        const QString path = m_dir.filePath(QStringLiteral("Drucker %1 ä.pwxf").arg(type));
        {
            // The writer has a block of its own. Its records are gone before the reader is built,
            // so values can pass between them only through the file and the static state.
            PrinterRecords writer;
            // The ink limit depends on the type, from 285 for type 5 to 288 for type 8, so a limit
            // read from another row's file would not match.
            writer.fill(2, 280 + type);
            WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(type), 1);
            writer.workflow.setWorkflowStep(eWorkflowStep::Measurement);
            QSignalSpy saved(&writer.workflow, &WorkflowModel::sgWorkflowSaved);
            writer.workflow.onSaveWorkFlow(path);
            QCOMPARE(saved.count(), 1);
            QCOMPARE(saved.first().first().toBool(), true);
        }
        // Sets the static type and colour space to values the file does not hold: 6 for the row of
        // type 5, 5 for the other rows, and colour space 2 against the saved 1. Without this the
        // checks after loading would pass even if the load set neither.
        const int otherType = type == 5 ? 6 : 5;
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(otherType), 2);

        PrinterRecords reader;
        QSignalSpy loaded(&reader.workflow, &WorkflowModel::sgWorkflowLoaded);
        QSignalSpy title(&reader.documents, &CreateProfileWorkflowModel::sgUpdateIndependentTitleString);
        QSignalSpy view(&reader.documents, &CreateProfileWorkflowModel::sgUpdateView);
        reader.workflow.onLoadWorkFlow(path);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(loaded.first().first().toBool(), true);
        QCOMPARE(int(WorkflowModel::getWorkflowType()), type);
        // The document was read into a workflow object of its own type.
        QCOMPARE(int(WorkFlow::workflowType()), type);
        QCOMPARE(int(WorkflowModel::getColorSpace()), 1);
        QCOMPARE(reader.workflow.getWorkflowStep(), eWorkflowStep::Measurement);
        // The title the document carries, not its file name.
        QCOMPARE(title.count(), 1);
        QCOMPARE(title.first().first().toString(), QStringLiteral("Druckertest ä"));
        QCOMPARE(view.count(), 1);

        // A second filled set takes the place of the writer, which no longer exists, to give the
        // expected patch count. Its ink limit of 0 is not compared with anything.
        PrinterRecords expected;
        expected.fill(2, 0);
        QCOMPARE(reader.chart.patchCount(), expected.chart.patchCount());
        QVERIFY(!firstMeasuredText(reader.chart).isEmpty());
        QCOMPARE(reader.settings.inkLimit(), 280.0 + type);
    }

    void damagedDocumentKeepsTheWorkflow_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The rows fail in different ways: text that is not XML, no bytes at all, and well-formed
        // XML whose root is not a workflow.
        QTest::newRow("not XML") << QByteArray("no workflow here\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("other XML") << QByteArray("<?xml version=\"1.0\"?><root/>\n");
    }

    // A document that does not read shows one critical message naming it,
    // leaves type, chart and settings as they were and is reported as not
    // loaded.
    void damagedDocumentKeepsTheWorkflow()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_dir.filePath(QStringLiteral("kaputt.pwxf"));
        QVERIFY(writeBytes(path, bytes));
        PrinterRecords records;
        records.fill(2, 275);
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(7), 1);
        // The measured text and the count are taken before the load, so that the comparison
        // afterwards also notices patches that were replaced by an equal number of others.
        const QString measured = firstMeasuredText(records.chart);
        const int patchCount = records.chart.patchCount();

        QSignalSpy loaded(&records.workflow, &WorkflowModel::sgWorkflowLoaded);
        QSignalSpy view(&records.documents, &CreateProfileWorkflowModel::sgUpdateView);
        ModalAnswer answer;
        // Goes in through the drop slot, whereas the round-trip tests use onLoadWorkFlow().
        records.workflow.onWorkflowDropped(path);
        // The message may come up as a dialog, which ModalAnswer sees, or go to the CxfMessages
        // handler. The sum has to be 1, so it may not be reported in both ways.
        QCOMPARE(answer.seen.size() + m_messages.size(), 1);
        const QString message = answer.seen.isEmpty() ? m_messages.value(0) : answer.seen.first();
        QVERIFY2(message.endsWith(path), qPrintable(message));
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(loaded.first().first().toBool(), false);
        QCOMPARE(view.count(), 0);
        QCOMPARE(int(WorkflowModel::getWorkflowType()), 7);
        // WorkFlow answers with a type of its own besides the one in WorkflowModel, and a failed
        // load must leave both at 7.
        QCOMPARE(int(WorkFlow::workflowType()), 7);
        QCOMPARE(records.chart.patchCount(), patchCount);
        QCOMPARE(firstMeasuredText(records.chart), measured);
        QCOMPARE(records.settings.inkLimit(), 275.0);
    }

    // A document cut short does not reach the records either.
    void truncatedDocumentKeepsTheRecords()
    {
        const QString whole = savedDocument(QStringLiteral("ganz.pwxf"));
        QFile file(whole);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Makes sure the save wrote a real document. Half of an almost empty file would fail to
        // load as well, but would prove little.
        QVERIFY(bytes.size() > 100);
        const QString cut = m_dir.filePath(QStringLiteral("halb.pwxf"));
        // Half the bytes leave a valid beginning that breaks off, so a loader that wrote to the
        // records while still reading would be caught.
        QVERIFY(writeBytes(cut, bytes.left(bytes.size() / 2)));

        PrinterRecords records;
        // Three levels and a limit of 260 stand against two levels and 290 in the file, so values
        // taken from the file would show.
        records.fill(3, 260);
        const int patchCount = records.chart.patchCount();
        QMap<QString, QString> attributes;
        // Calls the document model directly, so the failure is seen in its return value and not in
        // a signal of WorkflowModel.
        QVERIFY(!records.documents.loadWorkflow(cut, records.qa, attributes));
        QCOMPARE(records.chart.patchCount(), patchCount);
        QCOMPARE(records.settings.inkLimit(), 260.0);
    }

    // A printer QA document saved through the workflow model comes back
    // with its QA choice and lists; the wedge becomes the chart's patches.
    void printerQADocumentRoundTrip()
    {
        const QString path = m_dir.filePath(QStringLiteral("Prüfung ö.pwxf"));
        {
            PrinterRecords writer;
            writer.fill(2, 300);
            // Six wedge and four reference patches: with different counts, lists that were swapped
            // on the way would be noticed.
            fillQARecord(writer.qa, 6, 4);
            WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(13), 1);
            writer.workflow.setWorkflowStep(eWorkflowStep::PrinterQAReference);
            QSignalSpy saved(&writer.workflow, &WorkflowModel::sgWorkflowSaved);
            writer.workflow.onSaveWorkFlow(path);
            QCOMPARE(saved.count(), 1);
            QCOMPARE(saved.first().first().toBool(), true);
        }
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(6), 2);

        PrinterRecords reader;
        // This reader is filled beforehand, unlike the one in saveAndLoadRoundTrip(), to tell what
        // a load replaces from what it keeps. The chart's patches are replaced, while the ink
        // limit stays at 250 although the writer had 300.
        reader.fill(3, 250);
        QSignalSpy loaded(&reader.workflow, &WorkflowModel::sgWorkflowLoaded);
        QSignalSpy reference(&reader.workflow, &WorkflowModel::sgReferenceFileSelected);
        QSignalSpy title(&reader.documents, &CreateProfileWorkflowModel::sgUpdateIndependentTitleString);
        reader.workflow.onLoadWorkFlow(path);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(loaded.first().first().toBool(), true);
        QCOMPARE(int(WorkflowModel::getWorkflowType()), 13);
        QCOMPARE(int(WorkFlow::workflowType()), 13);
        QCOMPARE(int(WorkflowModel::getColorSpace()), 1);
        QCOMPARE(reader.workflow.getWorkflowStep(), eWorkflowStep::PrinterQAReference);
        // The title the QA document carries (its chart's), not its file name.
        QCOMPARE(title.count(), 1);
        QCOMPARE(title.first().first().toString(), QStringLiteral("Druckertest ä"));
        QCOMPARE(reader.qa.controlWedgeType, 3);
        QCOMPARE(reader.qa.referenceFileName, QStringLiteral("Referenz.cxf"));
        QCOMPARE(reader.qa.controlWedgePatches.size(), 6);
        QCOMPARE(reader.qa.referencePatches.size(), 4);
        // The reference name is announced by a signal as well as stored in the QA record.
        QCOMPARE(reference.count(), 1);
        QCOMPARE(reference.first().first().toString(), QStringLiteral("Referenz.cxf"));
        QCOMPARE(reader.chart.patchCount(), 6);
        QVERIFY(!firstMeasuredText(reader.chart).isEmpty());
        // The profile settings are not part of a QA document.
        QCOMPARE(reader.settings.inkLimit(), 250.0);
    }

    // A QA document cut short leaves the QA record and the chart as they were.
    void truncatedQADocumentKeepsTheRecords()
    {
        const QString whole = m_dir.filePath(QStringLiteral("qa ganz.pwxf"));
        {
            PrinterRecords writer;
            writer.fill(2, 300);
            fillQARecord(writer.qa, 5, 5);
            WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(13), 1);
            writer.workflow.onSaveWorkFlow(whole);
        }
        QFile file(whole);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QString cut = m_dir.filePath(QStringLiteral("qa halb.pwxf"));
        // The cut is made at a chosen name and not at half the length, so everything in front of
        // the first "ReferenceTarget" is still whole when the document ends.
        QVERIFY(writeBytes(cut, bytes.left(bytes.indexOf("ReferenceTarget"))));

        PrinterRecords records;
        records.fill(2, 260);
        // Counts of 2 and 1 against 5 and 5 in the file, with another reference name below, so
        // each QA value compared at the end differs from the saved one.
        fillQARecord(records.qa, 2, 1);
        records.qa.referenceFileName = QStringLiteral("vorher.cxf");
        const int patchCount = records.chart.patchCount();
        QMap<QString, QString> attributes;
        QVERIFY(!records.documents.loadWorkflow(cut, records.qa, attributes));
        QCOMPARE(records.qa.controlWedgePatches.size(), 2);
        QCOMPARE(records.qa.referencePatches.size(), 1);
        QCOMPARE(records.qa.referenceFileName, QStringLiteral("vorher.cxf"));
        QCOMPARE(records.chart.patchCount(), patchCount);
    }
};

PALIMOR_TEST_MAIN(tst_PrinterWorkflowDocuments)
#include "tst_PrinterWorkflowDocuments.moc"
