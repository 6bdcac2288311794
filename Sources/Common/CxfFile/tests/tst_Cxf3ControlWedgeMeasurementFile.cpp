/*
 * Tests saving and loading a printer-QA record, with its control wedge and reference patches, as a
 * CxF document. A typical test fills a record with known values, saves it with a measured chart
 * attached, then inspects the file's groups or loads it into a second record and compares. The
 * chart supplies the colour space and calibration standard, so it must be set, or found through
 * the reference model, before saving. Messages and data set selections reach the test object
 * through two handlers installed once, and both lists are cleared before each test.
 */
#include "Cxf3ControlWedgeMeasurementFile.h"
#include "CxfDocumentFixtures.h"
#include "CxfFile.h"
#include "CxfMessages.h"
#include "Exception.h"
#include "PrinterQAInfo.h"
#include "ReferenceQASettingsModel.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QTemporaryDir>

#include <memory>

using namespace CxfTest;

namespace {

// Colour space 1 goes with the CMYK targets of cmykPatches; with 0 the save fails, as
// measurementsThatCannotBeWritten shows. Device 3 is the value the tests look for in a chart after
// loading.
TestChartInfo measuredChart()
{
    TestChartInfo chart;
    chart.colorSpace = 1;
    chart.setMeasurementDevice(3);
    chart.setMeasurementCalibration(KOVA, static_cast<eWorkflowType>(13));
    return chart;
}

// A QA record of a wedge measured under M0 and M2 and a reference measured
// under M2 (L*a*b*), either list left empty when its count is 0.
void fillQARecord(PrinterQAInfo& qa, int wedgeCount, int referenceCount)
{
    qa.controlWedgeType = 3;
    qa.referenceFileName = QStringLiteral("Referenz ä.cxf");
    qa.controlWedgePatches = cmykPatches(wedgeCount);
    // Seeds 2 and 7 give each wedge patch a different spectrum per condition, so mixed-up
    // conditions would show in a comparison.
    measureSpectral(qa.controlWedgePatches, ILLUMINATION_M0, 2);
    measureSpectral(qa.controlWedgePatches, ILLUMINATION_M2, 7);
    qa.referencePatches = cmykPatches(referenceCount);
    measureLab(qa.referencePatches, ILLUMINATION_M2);
}

// Looks up the condition first and then asks its colour for the space; a miss in either step gives
// an empty list, which closeValues does not accept.
QVector<double> measuredValues(const Quvx::Patch& patch, eIlluminationMode condition, QuvColorSpace space)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    if (!patch.measuredColor(condition, measured) || !measured->color().colorValue(space, value))
        return {};
    return value->coordinates();
}

QVector<double> targetValues(const Quvx::Patch& patch)
{
    Quvx::ColorValue* target = nullptr;
    return patch.targetColor(kQuvColorSpace_CMYK, target) ? target->coordinates() : QVector<double>();
}

// A file that cannot be opened or parsed also gives an empty list, so a check for absent groups
// means something only next to a check for a present one.
QStringList groupsOf(const QString& path)
{
    CxfFile file;
    QStringList groups;
    if (file.open(path) && file.parse())
        file.objectTypes(groups);
    return groups;
}

// The second entry has non-ASCII text in it, so its return also checks the encoding.
const QMap<QString, QString> callerAttributes{{QStringLiteral("WorkflowType"), QStringLiteral("PrinterQA")},
                                              {QStringLiteral("Auftrag"), QStringLiteral("Nr. 7 – grün")}};

}

// Saves and loads wedge documents in one temporary folder. Each test or data row uses file names
// of its own, so that no leftover file can satisfy a check.
class TestCxf3ControlWedgeMeasurementFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QStringList m_messages;
    QList<QPair<int, int>> m_selected;

    // Writes with a new version 1.1 document each time. The chart is attached before
    // saveWedgeWorkflow, which fails when the document has none to work on.
    bool save(const QString& path, PrinterQAInfo& qa, TestChartInfo& chart)
    {
        std::unique_ptr<Cxf3ControlWedgeMeasurementFile> document(
            Cxf3ControlWedgeMeasurementFile::create(path, CxfVersion1_1));
        document->setMeasuredChart(&chart);
        return document->saveWedgeWorkflow(qa, callerAttributes);
    }

    // The chart and attributes are filled from the file; the version found is dropped, so tests
    // that need it call open themselves. False stands for a document that did not open as well as
    // for one that did not load.
    bool load(const QString& path, PrinterQAInfo& qa, TestChartInfo& chart, QMap<QString, QString>& attributes)
    {
        int version = 0;
        std::unique_ptr<Cxf3ControlWedgeMeasurementFile> document(Cxf3ControlWedgeMeasurementFile::open(path, version));
        if (!document)
            return false;
        document->setMeasuredChart(&chart);
        return document->loadWedgeWorkflow(qa, attributes);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        CxfMessages::setHandler([this](CxfMessages::Kind, const QString& text) { m_messages << text; });
        Cxf3ControlWedgeMeasurementFile::setDataSetConditionHandler(
            [this](int set, int condition) { m_selected << qMakePair(set, condition); });
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(13), 1);
    }

    // QtTest calls this before each test function and each data row, so a count such as one
    // message applies to a single row.
    void init()
    {
        m_messages.clear();
        m_selected.clear();
    }

    // Wedge and reference come back with their targets, measurements, the
    // QA choice, the caller's and the chart's attributes.
    void printerQAWorkflowRoundTrips()
    {
        const QString path = m_dir.filePath(QStringLiteral("Prüfkeil ß.pwxf"));
        PrinterQAInfo saved;
        fillQARecord(saved, 5, 3);
        // The wedge's patches in two rows: the report tells each one's place.
        for (int i = 0; i < 5; ++i) {
            // Patch 3 goes to row 1, column 1 and patch 4 to row 0, column 2. The places from
            // cmykPatches start at row and column 1, so the zeros here also check that a place of
            // 0 survives.
            Quvx::PatchLocation& place = saved.controlWedgePatches[i].location;
            place.page = 1;
            place.row = i % 2;
            place.column = i / 2;
        }
        TestChartInfo chart = measuredChart();
        QVERIFY(save(path, saved, chart));
        // 3 is the number for version 1.1, both in the text and from open; a document read as 1.0
        // reports 2.
        QCOMPARE(Cxf3PatchSetFile::textVersion(QString::fromUtf8(fileBytes(path))), 3);

        int version = 0;
        std::unique_ptr<Cxf3ControlWedgeMeasurementFile> document(Cxf3ControlWedgeMeasurementFile::open(path, version));
        QCOMPARE(version, 3);
        QVERIFY(dynamic_cast<Cxf3ControlWedgeMeasurementFile1_1*>(document.get()));
        QCOMPARE(document->name(), QStringLiteral("Prüfkeil ß"));
        PrinterQAInfo read;
        TestChartInfo readChart;
        document->setMeasuredChart(&readChart);
        QMap<QString, QString> attributes;
        QVERIFY(document->loadWedgeWorkflow(read, attributes));

        QCOMPARE(read.controlWedgeType, 3);
        QCOMPARE(read.referenceFileName, QStringLiteral("Referenz ä.cxf"));
        QCOMPARE(read.controlWedgePatches.size(), 5);
        QCOMPARE(read.referencePatches.size(), 3);
        for (int i = 0; i < 5; ++i) {
            const Quvx::Patch& patch = read.controlWedgePatches[i];
            QVERIFY(closeValues(targetValues(patch), targetValues(saved.controlWedgePatches[i])));
            // Patch i was measured with seed 2 + i under M0 and 7 + i under M2, so the expected
            // spectrum is computed again here.
            QVERIFY(closeValues(measuredValues(patch, ILLUMINATION_M0, kQuvColorSpace_Spectral), spectrum(2 + i)));
            QVERIFY(closeValues(measuredValues(patch, ILLUMINATION_M2, kQuvColorSpace_Spectral), spectrum(7 + i)));
            QCOMPARE(patch.location.page, 1);
            QCOMPARE(patch.location.row, i % 2);
            QCOMPARE(patch.location.column, i / 2);
        }
        for (int i = 0; i < 3; ++i) {
            const Quvx::Patch& patch = read.referencePatches[i];
            QVERIFY(closeValues(targetValues(patch), targetValues(saved.referencePatches[i])));
            // Repeats the formula of measureLab: reference patch 2 should read 52, -18.25, 31.5.
            QVERIFY(closeValues(measuredValues(patch, ILLUMINATION_M2, kQuvColorSpace_Lab),
                                {50.0 + i, -20.25 + i, 33.5 - i}));
        }
        QCOMPARE(attributes.value(QStringLiteral("Auftrag")), QStringLiteral("Nr. 7 – grün"));
        QCOMPARE(attributes.value(QStringLiteral("ReferenceFileName")), QStringLiteral("Referenz ä.cxf"));
        QCOMPARE(readChart.colorSpace, 1);
        QCOMPARE(readChart.measurementDevice(), 3);
        // The wedge is data set B, the reference data set A.
        QCOMPARE(m_selected, (QList<QPair<int, int>>{{1, ILLUMINATION_M0}, {2, ILLUMINATION_M2}}));
        QVERIFY(m_messages.isEmpty());
    }

    // The measurement groups carry the measured chart's calibration standard.
    void groupsOfTheDocument()
    {
        const QString path = m_dir.filePath(QStringLiteral("groups.pwxf"));
        PrinterQAInfo qa;
        fillQARecord(qa, 4, 2);
        TestChartInfo chart = measuredChart();
        QVERIFY(save(path, qa, chart));
        const QStringList groups = groupsOf(path);
        // A measurement group's name is the condition, an underscore and the list's own group
        // name; the wedge has two such groups and the reference one.
        for (const char* group : {"ControlWedgeTarget", "M0_ControlWedgeMeasurement", "M2_ControlWedgeMeasurement",
                                  "ReferenceTarget", "M2_ReferenceMeasurement"})
            QVERIFY2(groups.contains(QLatin1String(group)), group);
        QVERIFY(!groups.contains(QStringLiteral("TargetNotYetDefined")));
        CxfFile file;
        QVERIFY(file.open(path) && file.parse());
        QCOMPARE(file.calibrationStandard(QStringLiteral("M2_ControlWedgeMeasurement")), QStringLiteral("KOVA"));
        QString id;
        QVERIFY(file.getMeasurementID(QStringLiteral("M0_ControlWedgeMeasurement"), id));
        QCOMPARE(id, QStringLiteral("M0_ControlWedgeMeasurement_spec"));
    }

    void partialRecords_data()
    {
        QTest::addColumn<int>("wedgeCount");
        QTest::addColumn<int>("referenceCount");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("wedge only") << 3 << 0
                                    << QStringList{"ControlWedgeTarget", "M0_ControlWedgeMeasurement"}
                                    << QStringList{"TargetNotYetDefined", "ReferenceTarget", "M2_ReferenceMeasurement"};
        // With no patches at all the file still gets one target group, the placeholder.
        QTest::newRow("neither") << 0 << 0 << QStringList{"TargetNotYetDefined"}
                                 << QStringList{"ControlWedgeTarget", "M0_ControlWedgeMeasurement", "ReferenceTarget",
                                                "M2_ReferenceMeasurement"};
    }

    // Lists left empty write no groups of their own and read back empty.
    void partialRecords()
    {
        QFETCH(int, wedgeCount);
        QFETCH(int, referenceCount);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        const QString path = m_dir.filePath(QStringLiteral("partial %1.pwxf").arg(wedgeCount));
        PrinterQAInfo qa;
        fillQARecord(qa, wedgeCount, referenceCount);
        TestChartInfo chart = measuredChart();
        QVERIFY(save(path, qa, chart));
        const QStringList groups = groupsOf(path);
        for (const QString& group : present)
            QVERIFY2(groups.contains(group), qPrintable(group));
        for (const QString& group : absent)
            QVERIFY2(!groups.contains(group), qPrintable(group));

        PrinterQAInfo read;
        // Two patches in each list beforehand, a number neither row saves, show that loading
        // replaces the lists even when the file has none.
        fillQARecord(read, 2, 2);
        TestChartInfo readChart;
        QMap<QString, QString> attributes;
        QVERIFY(load(path, read, readChart, attributes));
        QCOMPARE(read.controlWedgePatches.size(), wedgeCount);
        QCOMPARE(read.referencePatches.size(), referenceCount);
    }

    void measurementsThatCannotBeWritten_data()
    {
        QTest::addColumn<int>("chartColorSpace");
        QTest::addColumn<int>("condition");
        QTest::addColumn<QString>("logged");
        QTest::newRow("targets not in the chart's colour space")
            << 0 << int(ILLUMINATION_M2) << "Cxf3ControlWedgeMeasurementFile1_1::savePatchList(): Error saving targets.";
        // Here the targets fit the chart and the condition is what fails; its value 4 appears in
        // the logged text.
        QTest::newRow("ambient condition")
            << 1 << int(ILLUMINATION_AMBIENT)
            << "Cxf3ControlWedgeMeasurementFile1_1::savePatchList(): Error saving measurements (condition=4).";
    }

    // A list that cannot be written is logged and no file is left behind.
    void measurementsThatCannotBeWritten()
    {
        QFETCH(int, chartColorSpace);
        QFETCH(int, condition);
        QFETCH(QString, logged);
        const QString path = m_dir.filePath(QStringLiteral("refused %1.pwxf").arg(condition));
        PrinterQAInfo qa;
        qa.controlWedgePatches = cmykPatches(2);
        measureLab(qa.controlWedgePatches, static_cast<eIlluminationMode>(condition));
        TestChartInfo chart = measuredChart();
        chart.colorSpace = chartColorSpace;
        QVERIFY(!save(path, qa, chart));
        QVERIFY2(mainLogText().contains(logged), qPrintable(mainLogText()));
        QVERIFY(!QFile::exists(path));
    }

    void unusableValuesAreRefused_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("value");
        // Six rows: each of the three values once for a CMYK target and once for an L*a*b*
        // measurement, which fillQARecord gives only to the reference. 1e308 and 1e26 still fit a
        // double but lie far beyond a colour's range, and -1 lies below it.
        for (const char* element : {"Cyan", "L"}) {
            for (const char* value : {"1e308", "1e26", "-1"})
                QTest::addRow("%s %s", element, value) << QString::fromLatin1(element) << QString::fromLatin1(value);
        }
    }

    // A wedge or reference value the program could not write again refuses
    // the document with one message naming the value and the file; the
    // patch lists of the QA record stay as they were.
    void unusableValuesAreRefused()
    {
        QFETCH(QString, element);
        QFETCH(QString, value);
        const QString path = m_dir.filePath(QStringLiteral("Keil %1 %2.pwxf").arg(element, value));
        PrinterQAInfo saved;
        fillQARecord(saved, 5, 3);
        TestChartInfo chart = measuredChart();
        QVERIFY(save(path, saved, chart));
        // An empty result would mean there is no altered document to test, so the test stops here.
        const QByteArray bad = CxfTest::withValue(fileBytes(path), element, value);
        QVERIFY(!bad.isEmpty());
        QVERIFY(CxfTest::writeBytes(path, bad));

        PrinterQAInfo read;
        // One wedge patch and no reference patches are the state that must survive the refused
        // load.
        read.controlWedgePatches = cmykPatches(1);
        QMap<QString, QString> attributes;
        QVERIFY(!load(path, read, chart, attributes));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.first().endsWith(path), qPrintable(m_messages.first()));
        // QString::number writes the exponent with a sign, so 1e26 is looked for as 1e+26 and
        // 1e308 as 1e+308.
        QVERIFY2(m_messages.first().contains(QString::number(value.toDouble())), qPrintable(m_messages.first()));
        QCOMPARE(read.controlWedgePatches.size(), 1);
        QVERIFY(read.referencePatches.isEmpty());
    }

    // Version 1.0 documents are made but refuse to be written or read.
    void versionOneZero()
    {
        const QString path = m_dir.filePath(QStringLiteral("alt.pwxf"));
        // Three outcomes of create matter here: 1.0 gives a document that is not of the 1.1 class,
        // 1.1 gives that class, and an unknown version gives null.
        std::unique_ptr<Cxf3ControlWedgeMeasurementFile> old(Cxf3ControlWedgeMeasurementFile::create(path, CxfVersion1_0));
        QVERIFY(old);
        QVERIFY(!dynamic_cast<Cxf3ControlWedgeMeasurementFile1_1*>(old.get()));
        QVERIFY(!Cxf3ControlWedgeMeasurementFile::create(path, CxfVersionUnknown));
        TestChartInfo chart = measuredChart();
        // The chart is attached so that a missing chart cannot be the reason for the refusal.
        old->setMeasuredChart(&chart);
        PrinterQAInfo qa;
        fillQARecord(qa, 2, 2);
        LogCapture log;
        QVERIFY(!old->saveWedgeWorkflow(qa, callerAttributes));
        QVERIFY(log.texts().contains(QStringLiteral("Saving v1.0 workflow is not supported.")));
        QVERIFY(!QFile::exists(path));

        // A saved document stamped by another application reads as 1.0.
        const QString other = m_dir.filePath(QStringLiteral("fremd.pwxf"));
        QVERIFY(save(other, qa, chart));
        QByteArray bytes = fileBytes(other);
        // Swapping the quoted application name is enough: the content stays as version 1.1 wrote
        // it, yet open now reports 2.
        bytes.replace("\"Palimor\"", "\"Fremd\"");
        QVERIFY(writeBytes(other, bytes));
        int version = 0;
        std::unique_ptr<Cxf3ControlWedgeMeasurementFile> read(Cxf3ControlWedgeMeasurementFile::open(other, version));
        QCOMPARE(version, 2);
        QVERIFY(read);
        PrinterQAInfo into;
        QMap<QString, QString> attributes;
        // Drops the lines logged so far, so the check below sees the load alone, which refuses
        // without logging.
        log.clear();
        QVERIFY(!read->loadWedgeWorkflow(into, attributes));
        QVERIFY(log.lines().isEmpty());
        QVERIFY(into.controlWedgePatches.isEmpty());
    }

    // A document cut short does not read and leaves the record's lists.
    void damagedDocument()
    {
        const QString path = m_dir.filePath(QStringLiteral("kaputt.pwxf"));
        PrinterQAInfo qa;
        fillQARecord(qa, 4, 4);
        TestChartInfo chart = measuredChart();
        QVERIFY(save(path, qa, chart));
        const QByteArray bytes = fileBytes(path);
        // The cut falls at the first mention of the reference group, so the text ends in the
        // middle of the document.
        QVERIFY(writeBytes(path, bytes.left(bytes.indexOf("ReferenceTarget"))));

        PrinterQAInfo read;
        fillQARecord(read, 2, 1);
        TestChartInfo readChart;
        QMap<QString, QString> attributes;
        // Starts as true so that the test passes only on a false result or an Exception. If load
        // throws, exactly one message must have been raised by then.
        bool loaded = true;
        try {
            loaded = load(path, read, readChart, attributes);
        } catch (const Exception&) {
            loaded = false;
            QCOMPARE(m_messages.size(), 1);
        }
        QVERIFY(!loaded);
        // The file was saved with four patches in each list, so sizes of 2 and 1 show that the old
        // lists stayed.
        QCOMPARE(read.controlWedgePatches.size(), 2);
        QCOMPARE(read.referencePatches.size(), 1);
    }

    // Without a chart of its own the document works on the application's
    // reference model's measured chart; one set on the document wins.
    void measuredChartOfTheReferenceModel()
    {
        const QString path = m_dir.filePath(QStringLiteral("Modell.pwxf"));
        PrinterQAInfo qa;
        fillQARecord(qa, 3, 2);
        TestChartInfo written = measuredChart();
        {
            // There is no setMeasuredChart here: the document finds the chart through this model.
            // The block ends the model's life before the next one is made.
            ReferenceQASettingsModel reference(nullptr, &written, nullptr);
            std::unique_ptr<Cxf3ControlWedgeMeasurementFile> document(
                Cxf3ControlWedgeMeasurementFile::create(path, CxfVersion1_1));
            QCOMPARE(document->measuredChart(), &written);
            QVERIFY(document->saveWedgeWorkflow(qa, callerAttributes));
        }

        TestChartInfo modelChart;
        ReferenceQASettingsModel reference(nullptr, &modelChart, nullptr);
        TestChartInfo ownChart;
        PrinterQAInfo read;
        QMap<QString, QString> attributes;
        // load attaches ownChart, so the model's chart must keep its default device.
        QVERIFY(load(path, read, ownChart, attributes));
        QCOMPARE(ownChart.measurementDevice(), 3);
        QCOMPARE(modelChart.measurementDevice(), TestChartInfo().measurementDevice());

        int version = 0;
        std::unique_ptr<Cxf3ControlWedgeMeasurementFile> document(Cxf3ControlWedgeMeasurementFile::open(path, version));
        // No chart is attached this time, so the same file fills the model's chart. read already
        // holds three wedge patches, and three afterwards means they were replaced, not added to.
        QVERIFY(document->loadWedgeWorkflow(read, attributes));
        QCOMPARE(modelChart.colorSpace, 1);
        QCOMPARE(modelChart.measurementDevice(), 3);
        QCOMPARE(read.controlWedgePatches.size(), 3);
    }

    // Without the measured chart nothing is written.
    void noMeasuredChart()
    {
        const QString path = m_dir.filePath(QStringLiteral("ohne.pwxf"));
        // The document is version 1.1 and the record is filled, which leaves the missing chart as
        // the reason for the refusal. No reference model with a chart may be alive here, or that
        // chart would be used.
        std::unique_ptr<Cxf3ControlWedgeMeasurementFile> document(
            Cxf3ControlWedgeMeasurementFile::create(path, CxfVersion1_1));
        PrinterQAInfo qa;
        fillQARecord(qa, 2, 2);
        QVERIFY(!document->saveWedgeWorkflow(qa, callerAttributes));
        QVERIFY(!QFile::exists(path));
    }
};

PALIMOR_TEST_MAIN(TestCxf3ControlWedgeMeasurementFile)
#include "tst_Cxf3ControlWedgeMeasurementFile.moc"
