/*
 * Builds small chart files as text, loads them with XMLChromabinFile and compares the resulting
 * chart, log and reader state with expected values. page(), chartXml() and cmykChart() assemble
 * the XML, and loadText() writes it to a temporary file, loads it and returns success, chart and
 * new log text together. Some state outlives a single load: the main log, which is why log text is
 * cut at its earlier length, and the static WorkflowModel, from which two tests read the color
 * space. Tests that need a special path or the geometry kept on the reader create their own
 * reader.
 */
#include "CgatsTestSupport.h"

#include <Logger.h>
#include <NoRegularFile.h>
#include <Patch.h>
#include <TestChartInfo.h>
#include <TestEnvironment.h>
#include <WorkflowModel.h>
#include <XMLChromabinFile.h>

#include <QtTest>

using namespace CgatsTest;

namespace {

// One page of CMYK patches numbered by position (deviceValues "<n> 0 0 0").
QByteArray page(int total, int rows, int columns, const char* priority, int index = 1)
{
    // The header announces total and the loop below writes just that many patches. Tests that need
    // a broken page replace pieces of this text afterwards, such as Rows="2" or index="1", so a
    // change of spelling or quoting here must be followed there.
    QByteArray text = "<targetPage totalPatches=\"" + QByteArray::number(total) + "\" Rows=\"" + QByteArray::number(rows)
                      + "\" Columns=\"" + QByteArray::number(columns) + "\" Priority=\"" + priority + "\" index=\""
                      + QByteArray::number(index) + "\">";
    // Counting starts at 1, so the first ink value equals the place of the patch in the file:
    // patch 3 has the values 3 0 0 0. A test can then tell from the color which patch it holds.
    // With total 0 the page stays empty.
    for (int n = 1; n <= total; ++n)
        text += "<patchSpec colorSpace=\"CMYK\" deviceValues=\"" + QByteArray::number(n) + " 0 0 0\"/>";
    return text + "</targetPage>";
}

QByteArray chartXml(const QByteArray& rootAttributes, const QByteArray& header, const QByteArray& pages)
{
    return "<?xml version=\"1.0\"?>\n<root " + rootAttributes + ">" + header + "<pages>" + pages + "</pages></root>";
}

QByteArray cmykChart(const QByteArray& header, const QByteArray& pages)
{
    // Charts built here name their target. readsColorSpace() goes through chartXml() without a
    // name and expects a default title.
    return chartXml("colorSpace=\"CMYK\" targetName=\"Wedge\"", header, pages);
}

QList<int> sampleIds(const TestChartInfo& chart)
{
    // The ids are taken in the order the chart stores its patches, so the list is the measuring
    // order itself. They start again at 1 on each page, so a chart with two pages can list a
    // number twice.
    QList<int> ids;
    for (const Quvx::Patch& patch : chart.patchesRef())
        ids.append(patch.location.sampleId);
    return ids;
}

// Holds what a test needs once the reader and the temporary folder are gone. The chart is filled
// in after a failed load too, so a test can see what the reader kept.
struct Loaded {
    bool ok = false;
    TestChartInfo chart;
    QString log;
};

Loaded loadText(const QByteArray& xml, const TestChartInfo& start = TestChartInfo())
{
    // The folder is deleted when dir goes out of scope, so writing and loading both have to happen
    // inside this function.
    QTemporaryDir dir;
    const QString path = writeFile(dir, "chart.xml", xml);
    // The log is shared and keeps growing. Cutting it at its length before the load leaves the new
    // entries only, so a message from an earlier data row cannot satisfy a later one.
    const int logBefore = mainLogText().size();
    XMLChromabinFile reader(start, Logger::mainLog());
    Loaded result;
    result.ok = reader.load(path);
    result.chart = reader.testChartInfo();
    result.log = mainLogText().mid(logBefore);
    return result;
}

}

// Chromabin XML charts: header fields, pages and the measuring order.
class tst_XMLChromabinFile : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds the rows of a test by its slot name with _data added, and runs the test once
    // for each row. Renaming one slot of a pair without the other separates them.
    void putsPatchesInMeasuringOrder_data();
    void putsPatchesInMeasuringOrder();
    void readsColorSpace_data();
    void readsColorSpace();
    void readsHeaderFields_data();
    void readsHeaderFields();
    void readsIntendedInstrument_data();
    void readsIntendedInstrument();
    void refusesBrokenFiles_data();
    void refusesBrokenFiles();
    void readsEmptyPages();
    void failedLoadKeepsStartingChart();
    void refusesWhatIsNoRegularFile_data();
    void refusesWhatIsNoRegularFile();
    void derivesChartReaderGeometry_data();
    void derivesChartReaderGeometry();
};

void tst_XMLChromabinFile::putsPatchesInMeasuringOrder_data()
{
    // rowsPerPage and columns count measuring lines and patches per line. They equal Rows and
    // Columns of the file for row priority and are swapped for column priority.
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("pages");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<QList<int>>("rowsPerPage");
    QTest::addColumn<int>("columns");
    const QByteArray handheld = "<patchSpec intendedInstrument=\"Pellax\"/>";
    // The file fills the page column by column, and the third row has just two patches: the
    // columns are 1 2 3, 4 5 6, 7 8 and 9 10. Read row by row, that gives 1 4 7 9, then 2 5 8 10,
    // then 3 6.
    QTest::newRow("row priority") << handheld << page(10, 3, 4, "Row") << QList<int>{1, 4, 7, 9, 2, 5, 8, 10, 3, 6}
                                  << QList<int>{3} << 4;
    // Here each column is a measuring line, read from its far end: 3 2 1, 6 5 4, 9 8 7. The fourth
    // line holds only patch 10. So the 3 by 4 page becomes four lines of three.
    QTest::newRow("column priority, short last line") << handheld << page(10, 3, 4, "Column")
                                                      << QList<int>{3, 2, 1, 6, 5, 4, 9, 8, 7, 10} << QList<int>{4} << 3;
    // Same page as in the first case, but this instrument takes the patches as they stand in the
    // file, whatever the priority says.
    QTest::newRow("chart reader keeps file order")
        << QByteArray("<patchSpec intendedInstrument=\"Ostrel\"/>") << page(10, 3, 4, "Row")
        << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << QList<int>{3} << 4;
    // Each page is sorted by itself: 1 3 and 2 4 from the first page, and only then 1 2 from the
    // second. The lower-case priority of the second page is accepted as well.
    QTest::newRow("two pages, page after page") << handheld << page(4, 2, 2, "Row", 1) + page(2, 1, 2, "row", 2)
                                                << QList<int>{1, 3, 2, 4, 1, 2} << QList<int>{2, 1} << 2;
    // The page counts with its two lines although there is nothing to measure on it. The empty
    // order also makes the test skip its color check.
    QTest::newRow("page with no patches keeps its lines") << handheld << page(0, 2, 3, "Row") << QList<int>{}
                                                          << QList<int>{2} << 3;
}

void tst_XMLChromabinFile::putsPatchesInMeasuringOrder()
{
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, pages);
    QFETCH(QList<int>, order);
    QFETCH(QList<int>, rowsPerPage);
    QFETCH(int, columns);
    Loaded loaded = loadText(cmykChart(header, pages));
    QVERIFY2(loaded.ok, qPrintable(loaded.log));
    QCOMPARE(sampleIds(loaded.chart), order);
    QCOMPARE(loaded.chart.rowsPerPage().toList(), rowsPerPage);
    // The row count of the chart is that of its first page, 2 for pages with 2 and 1 rows. first()
    // needs an element, so each data row has to list at least one page.
    QCOMPARE(loaded.chart.numberOfRows(), rowsPerPage.first());
    QCOMPARE(loaded.chart.numberOfColumns(), columns);
    QCOMPARE(loaded.chart.numberOfPages(), rowsPerPage.size());
    // Sorting has to move the color together with the id. As page() gives both the same number,
    // the first patch for column priority must have id 3 and the color 3 0 0 0.
    if (!order.isEmpty()) {
        Quvx::ColorValue* target = nullptr;
        const Quvx::Patch& first = loaded.chart.patchesRef().first();
        QVERIFY(first.targetColor(kQuvColorSpace_CMYK, target));
        // The extra parentheses keep the commas between the braces from splitting the macro
        // arguments.
        QCOMPARE(target->coordinates(), (QVector<double>{double(order.first()), 0, 0, 0}));
    }
}

void tst_XMLChromabinFile::readsColorSpace_data()
{
    // Values for these columns are wrapped in QByteArray because Qt Test stores a bare string
    // literal as a QString, which does not fit the column type.
    QTest::addColumn<QByteArray>("colorSpace");
    QTest::addColumn<QByteArray>("values");
    // The value -1 marks a chart that must be refused. The other types are the ink count plus 10:
    // three inks give 13, four give 14, eight give 18.
    QTest::addColumn<int>("chartType");
    QTest::newRow("RGB in capitals") << QByteArray("RGB") << QByteArray("1 2 3") << 13;
    // The name is found inside a longer word and in any mix of capitals, so the attribute need not
    // be exactly CMYK.
    QTest::newRow("inside a longer word") << QByteArray("myCmykChart") << QByteArray("1 2 3 4") << 14;
    QTest::newRow("five inks") << QByteArray("5Color") << QByteArray("1 2 3 4 5") << 15;
    QTest::newRow("eight inks") << QByteArray("8COLOR") << QByteArray("1 2 3 4 5 6 7 8") << 18;
    // Six values per patch do not make up for a name the reader does not know.
    QTest::newRow("six inks named otherwise") << QByteArray("Hexachrome") << QByteArray("1 2 3 4 5 6") << -1;
    QTest::newRow("missing") << QByteArray() << QByteArray("1 2 3") << -1;
}

void tst_XMLChromabinFile::readsColorSpace()
{
    QFETCH(QByteArray, colorSpace);
    QFETCH(QByteArray, values);
    QFETCH(int, chartType);
    const QByteArray pages = "<targetPage totalPatches=\"1\" Rows=\"1\" Columns=\"1\" index=\"1\">"
                             "<patchSpec deviceValues=\"" + values + "\"/></targetPage>";
    // A null array leaves the attribute out altogether. An empty array that is not null would
    // write an empty attribute, which is a different case.
    const QByteArray attributes = colorSpace.isNull() ? QByteArray() : "colorSpace=\"" + colorSpace + "\"";
    Loaded loaded = loadText(chartXml(attributes, QByteArray(), pages));
    QCOMPARE(loaded.ok, chartType != -1);
    if (chartType == -1) {
        QVERIFY(loaded.log.contains("Unsupported color space"));
        QVERIFY(loaded.log.contains("Error calling parseHeader()"));
        return;
    }
    QCOMPARE(loaded.chart.testChartType(), chartType);
    // Color spaces count from 0 where chart types count from 13, so CMYK is type 14 and color
    // space 1. The load must put the same number into the static WorkflowModel.
    QCOMPARE(loaded.chart.colorSpace, chartType - 13);
    QCOMPARE(WorkflowModel::getColorSpace(), chartType - 13);
    // The root has no targetName here, so the chart gets its default title.
    QCOMPARE(loaded.chart.title(), QStringLiteral("ChromabinChart"));
    QCOMPARE(loaded.chart.patchCount(), 1);
}

void tst_XMLChromabinFile::readsHeaderFields_data()
{
    QTest::addColumn<QByteArray>("rootAttributes");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("inkLimit");
    QTest::addColumn<double>("patchHeight");
    QTest::addColumn<double>("patchWidth");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("topMargin");
    QTest::addColumn<double>("leftMargin");
    const QByteArray rgb = "colorSpace=\"RGB\"";
    const QByteArray cmyk = "colorSpace=\"CMYK\"";
    // These are the values the other cases fall back on. Each row lists all six results, so a
    // header element that disturbs a field it should not touch is noticed.
    QTest::newRow("defaults") << cmyk << QByteArray() << 300 << 0.0 << 0.0 << 1 << 5.0 << 5.0;
    // The highest ink limit depends on the color space: 350 is dropped for RGB, which leaves 300,
    // and taken for CMYK in the next row.
    QTest::newRow("ink limit above RGB maximum ignored") << rgb << QByteArray("<BrisoletReference InkLimit=\"350\"/>")
                                                         << 300 << 0.0 << 0.0 << 1 << 5.0 << 5.0;
    QTest::newRow("ink limit within CMYK maximum") << cmyk << QByteArray("<BrisoletReference InkLimit=\"350\"/>")
                                                   << 350 << 0.0 << 0.0 << 1 << 5.0 << 5.0;
    // 0 is raised to 120 by the chart, and copies of a chart keep at least 200.
    QTest::newRow("empty ink limit counts as 0") << cmyk << QByteArray("<BrisoletReference InkLimit=\"\"/>") << 200
                                                 << 0.0 << 0.0 << 1 << 5.0 << 5.0;
    // Elements of the same name are read one after another and each replaces the value before it,
    // so 250 followed by 280 ends as 280.
    QTest::newRow("later element wins") << cmyk
                                        << QByteArray("<BrisoletReference InkLimit=\"250\"/><BrisoletReference InkLimit=\"280\"/>")
                                        << 280 << 0.0 << 0.0 << 1 << 5.0 << 5.0;
    // The limit itself is allowed: a width of 6 is taken, while a height of 5.5 is dropped and
    // stays 0. Neither makes the load fail.
    QTest::newRow("patch height below 6 ignored") << cmyk << QByteArray("<patchSpec patchHeight=\"5.5\" patchWidth=\"6\"/>")
                                                  << 300 << 0.0 << 6.0 << 1 << 5.0 << 5.0;
    QTest::newRow("patch sizes") << cmyk << QByteArray("<patchSpec patchHeight=\"8.5\" patchWidth=\"x\"/>") << 300 << 8.5
                                 << 0.0 << 1 << 5.0 << 5.0;
    // Portrait is 0 and landscape 1. A margin that is not a number keeps its default of 5 and does
    // not affect the margin next to it.
    QTest::newRow("portrait page with margins")
        << cmyk << QByteArray("<basePageDescription Orientation=\"portrait\" topMargin=\"12.5\" leftMargin=\"bad\"/>")
        << 300 << 0.0 << 0.0 << 0 << 12.5 << 5.0;
    QTest::newRow("other orientation is landscape") << cmyk << QByteArray("<basePageDescription Orientation=\"Tall\"/>")
                                                    << 300 << 0.0 << 0.0 << 1 << 5.0 << 5.0;
}

void tst_XMLChromabinFile::readsHeaderFields()
{
    QFETCH(QByteArray, rootAttributes);
    QFETCH(QByteArray, header);
    QFETCH(int, inkLimit);
    QFETCH(double, patchHeight);
    QFETCH(double, patchWidth);
    QFETCH(int, orientation);
    QFETCH(double, topMargin);
    QFETCH(double, leftMargin);
    // The empty pages element is enough for a successful load, so header fields can be tested
    // without any patch.
    Loaded loaded = loadText(chartXml(rootAttributes, header, QByteArray()));
    QVERIFY2(loaded.ok, qPrintable(loaded.log));
    QCOMPARE(loaded.chart.inkLimit(), inkLimit);
    QCOMPARE(loaded.chart.patchHeightValue(), patchHeight);
    QCOMPARE(loaded.chart.patchWidthValue(), patchWidth);
    QCOMPARE(loaded.chart.paperOrientation(), orientation);
    QCOMPARE(loaded.chart.printMarginTop(), topMargin);
    QCOMPARE(loaded.chart.printMarginLeft(), leftMargin);
}

void tst_XMLChromabinFile::readsIntendedInstrument_data()
{
    QTest::addColumn<QByteArray>("patchSpec");
    QTest::addColumn<int>("device");
    QTest::addColumn<bool>("tightMargins");
    // Device 0 is the result for a missing name as well as for the plain handheld, so the device
    // number alone does not tell the two apart.
    QTest::newRow("missing") << QByteArray("<patchSpec/>") << 0 << false;
    QTest::newRow("exactly Pellax") << QByteArray("<patchSpec intendedInstrument=\"Pellax\"/>") << 0 << false;
    // Parts of the name are looked for regardless of capitals. The handheld name together with
    // that of the table gives 2 instead of 0.
    QTest::newRow("longer name with scanning table")
        << QByteArray("<patchSpec intendedInstrument=\"The pellax gantrel table\"/>") << 2 << false;
    QTest::newRow("chart reader in capitals") << QByteArray("<patchSpec intendedInstrument=\"OSTREL\"/>") << 5 << true;
    QTest::newRow("XL chart reader")
        << QByteArray("<patchSpec intendedInstrument=\"Ostrel\"><TargetConfiguration DisplayName=\"Ostrel xl\"/></patchSpec>")
        << 6 << true;
    // The configuration is read only as the first child of patchSpec. Behind another element it is
    // passed over without an error, and the device stays 5 in spite of the XL.
    QTest::newRow("configuration not first child")
        << QByteArray("<patchSpec intendedInstrument=\"Ostrel\"><Other/><TargetConfiguration DisplayName=\"XL\"/></patchSpec>")
        << 5 << true;
}

void tst_XMLChromabinFile::readsIntendedInstrument()
{
    QFETCH(QByteArray, patchSpec);
    QFETCH(int, device);
    QFETCH(bool, tightMargins);
    Loaded loaded = loadText(cmykChart(patchSpec, QByteArray()));
    QVERIFY2(loaded.ok, qPrintable(loaded.log));
    QCOMPARE(loaded.chart.measurementDevice(), device);
    QCOMPARE(loaded.chart.tightMarginsEnabled(), tightMargins);
    QVERIFY(!loaded.chart.barCodeEnabled());
}

void tst_XMLChromabinFile::refusesBrokenFiles_data()
{
    const QByteArray handheld = "<patchSpec intendedInstrument=\"Pellax\"/>";
    QTest::addColumn<QByteArray>("xml");
    // This text must occur in the log of the failed load. An empty text demands the opposite, that
    // the load fails without logging anything.
    QTest::addColumn<QString>("message");
    QTest::newRow("not well-formed") << QByteArray("<root colorSpace=\"CMYK\"><pages></root>")
                                     << "XML file content error";
    QTest::newRow("other document element") << QByteArray("<chart colorSpace=\"CMYK\"><pages/></chart>") << QString();
    QTest::newRow("no pages") << QByteArray("<root colorSpace=\"CMYK\"><patchSpec/></root>")
                              << "Error calling parseHeader()";
    // Page numbers start at 1. The page itself is read without complaint here, and the failure
    // comes only when the patches are put in order.
    QTest::newRow("pages numbered from 0") << cmykChart(handheld, page(4, 2, 2, "Row", 0))
                                           << "Error calling setUpPatchesInMeasureOrder()";
    // replace() alters the temporary page and returns it, so the file is a good one with a single
    // flaw. If the searched text no longer matched page(), nothing would be replaced and the load
    // would succeed.
    QTest::newRow("rows not a number")
        << cmykChart(handheld, page(4, 2, 2, "Row").replace("Rows=\"2\"", "Rows=\"two\""))
        << "Error converting -Rows- in parseChartPage()";
    QTest::newRow("index missing") << cmykChart(handheld, page(4, 2, 2, "Row").replace("index=\"1\"", ""))
                                   << "Error converting -index- in parseChartPage()";
    QTest::newRow("wrong value count")
        << cmykChart(handheld, page(2, 1, 2, "Row").replace("\"2 0 0 0\"", "\"2 0 0\""))
        << "Unsupported color space in parseChartPage()";
    // The second patch gives way to another element, so the XML stays well-formed and two patches
    // stand against an announced count of 3.
    QTest::newRow("fewer patches than announced")
        << cmykChart(handheld, page(3, 1, 3, "Row").replace("<patchSpec colorSpace=\"CMYK\" deviceValues=\"2 0 0 0\"/>",
                                                            "<note/>"))
        << "Unequal patch count in parseChartPage()";
    QTest::newRow("double space in values")
        << cmykChart(handheld, page(2, 1, 2, "Row").replace("\"2 0 0 0\"", "\"2  0 0 0\""))
        << "Error parsing Chromabin XML page";
    // The DOM parser ran out of stack on the nest and took 88 s over the
    // attributes; both are refused before it starts.
    QTest::newRow("30000 nested elements")
        << cmykChart(handheld + QByteArray("<n>").repeated(30000) + QByteArray("</n>").repeated(30000), page(2, 1, 2, "Row"))
        << "XML file refused, line 2: elements nested deeper than 256 levels";
    QByteArray attributes;
    // The names have to differ, because a repeated attribute name is malformed XML and would be
    // refused for that reason instead.
    for (int i = 0; i < 30000; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    QTest::newRow("30000 attributes") << chartXml("colorSpace=\"CMYK\"" + attributes, handheld, page(2, 1, 2, "Row"))
                                      << "XML file refused, line 2: an element with more than 256 attributes";
}

void tst_XMLChromabinFile::refusesBrokenFiles()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, message);
    Loaded loaded = loadText(xml);
    QVERIFY(!loaded.ok);
    if (message.isEmpty())
        QVERIFY(loaded.log.isEmpty());
    else
        QVERIFY2(loaded.log.contains(message), qPrintable(loaded.log));
}

void tst_XMLChromabinFile::readsEmptyPages()
{
    // Unknown elements inside pages are skipped, which leaves a valid chart with no pages. A file
    // without the pages element is refused, as refusesBrokenFiles() shows.
    Loaded loaded = loadText(cmykChart(QByteArray(), "<other/>"));
    QVERIFY(loaded.ok);
    QCOMPARE(loaded.chart.patchCount(), 0);
    QCOMPARE(loaded.chart.numberOfPages(), 0);
}

void tst_XMLChromabinFile::failedLoadKeepsStartingChart()
{
    TestChartInfo start;
    start.setTitle(QStringLiteral("Mine"));
    // Set to a known value so that the comparison after the load can show it was left alone.
    WorkflowModel::setWorkflowType(eWorkflowType::MeasureReferenceChart, 0);
    // The header is good and only the page lacks its index, so the load is well under way when it
    // fails. The chart must still come back with the title it started with.
    Loaded loaded = loadText(chartXml("colorSpace=\"cmyk\"", QByteArray(), page(2, 1, 2, "Row").replace("index=\"1\"", "")), start);
    QVERIFY(!loaded.ok);
    QCOMPARE(loaded.chart.title(), QStringLiteral("Mine"));
    // What is kept is the chart. The static color space is expected to be 1, CMYK as in the
    // refused file.
    QCOMPARE(WorkflowModel::getColorSpace(), 1);
    QCOMPARE(WorkflowModel::getWorkflowType(), int(eWorkflowType::MeasureReferenceChart));

    XMLChromabinFile missing(start, Logger::mainLog());
    QVERIFY(!missing.load(QStringLiteral("/nonexistent/chart.xml")));
    QVERIFY(mainLogText().contains("XML file does not exist"));
}

// A FIFO would keep the read waiting for a writer for ever; a folder or a
// device is no chart either.
void tst_XMLChromabinFile::refusesWhatIsNoRegularFile_data()
{
    PalimorTest::addNoRegularFileRows();
}

void tst_XMLChromabinFile::refusesWhatIsNoRegularFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    // An empty path means that the object could not be created, so that is checked before load()
    // is blamed for anything. dir has to live until the load is over.
    const QString path = PalimorTest::noRegularFile(dir, "chart.xml", kind);
    QVERIFY(!path.isEmpty());
    const int logBefore = mainLogText().size();
    XMLChromabinFile reader(TestChartInfo(), Logger::mainLog());
    QVERIFY(!reader.load(path));
    const QString log = mainLogText().mid(logBefore);
    QVERIFY2(log.contains("Not a regular file: " + path), qPrintable(log));
}

// Header with the chart-reader design values; the parts can be replaced per case.
QByteArray geometryHeader(const QByteArray& page = "<basePageDescription Width=\"210\"/>",
                          const QByteArray& size = "patchWidth=\"8\" patchHeight=\"10\"",
                          const QByteArray& design = "<DesignSettings LeftMargin=\"12\"><AlignmentBar Spacing=\"3\" "
                                                     "Thickness=\"4\"/></DesignSettings>")
{
    // Position counts in this nest: TargetConfiguration must be the first child of patchSpec, and
    // AlignmentBar the first child of DesignSettings.
    return page + "<patchSpec intendedInstrument=\"Ostrel\" " + size + "><TargetConfiguration DisplayName=\"Ostrel\">"
           + design + "</TargetConfiguration></patchSpec>";
}

void tst_XMLChromabinFile::derivesChartReaderGeometry_data()
{
    QTest::addColumn<QByteArray>("header");
    // The load succeeds in each of these cases. The flag only tells whether the header had enough
    // usable values for the geometry.
    QTest::addColumn<bool>("hasGeometry");
    QTest::newRow("all design values") << geometryHeader() << true;
    // A width of 0 is accepted, and a missing or unreadable width attribute counts as 0. A
    // negative width or a missing basePageDescription gives no geometry.
    QTest::newRow("page width missing reads as 0") << geometryHeader("<basePageDescription/>") << true;
    QTest::newRow("page width not a number reads as 0") << geometryHeader("<basePageDescription Width=\"wide\"/>") << true;
    QTest::newRow("no page description") << geometryHeader(QByteArray()) << false;
    QTest::newRow("negative page width") << geometryHeader("<basePageDescription Width=\"-1\"/>") << false;
    QTest::newRow("patch width below 6") << geometryHeader("<basePageDescription Width=\"210\"/>", "patchWidth=\"5.9\" patchHeight=\"10\"") << false;
    QTest::newRow("patch height missing") << geometryHeader("<basePageDescription Width=\"210\"/>", "patchWidth=\"8\"") << false;
    QTest::newRow("no alignment bar") << geometryHeader("<basePageDescription Width=\"210\"/>", "patchWidth=\"8\" patchHeight=\"10\"",
                                                        "<DesignSettings LeftMargin=\"12\"/>")
                                      << false;
    QTest::newRow("alignment bar not first child")
        << geometryHeader("<basePageDescription Width=\"210\"/>", "patchWidth=\"8\" patchHeight=\"10\"",
                          "<DesignSettings LeftMargin=\"12\"><Other/><AlignmentBar Spacing=\"3\" Thickness=\"4\"/>"
                          "</DesignSettings>")
        << false;
    QTest::newRow("negative thickness")
        << geometryHeader("<basePageDescription Width=\"210\"/>", "patchWidth=\"8\" patchHeight=\"10\"",
                          "<DesignSettings LeftMargin=\"12\"><AlignmentBar Spacing=\"3\" Thickness=\"-4\"/>"
                          "</DesignSettings>")
        << false;
}

void tst_XMLChromabinFile::derivesChartReaderGeometry()
{
    QFETCH(QByteArray, header);
    QFETCH(bool, hasGeometry);
    QTemporaryDir dir;
    const QString path = writeFile(dir, "chart.xml", cmykChart(header, page(6, 2, 3, "Row")));
    // loadText() returns just the chart, while the geometry is a member of the reader. The
    // reference taken below points into this reader.
    XMLChromabinFile reader(TestChartInfo(), Logger::mainLog());
    QVERIFY(reader.load(path));
    QCOMPARE(reader.hasChartReaderGeometry, hasGeometry);
    const ChartReaderChartInfo& geometry = reader.chartReaderGeometry;
    if (!hasGeometry) {
        // Without geometry the fields must still be zero, not partly filled from the values that
        // could be read.
        QCOMPARE(geometry.numberOfColumns, 0);
        QCOMPARE(geometry.chartSizeX, 0.0f);
        return;
    }
    // Two rows of three 8 x 10 mm patches, 12 mm design margin, bar 4 mm thick, 3 mm away.
    QCOMPARE(geometry.numberOfRows, 2);
    // These numbers hold for each row with geometry, although the page widths are 210, 0 and 0.
    // The fields checked here therefore do not depend on the page width.
    QCOMPARE(geometry.numberOfColumns, 3);
    QCOMPARE(geometry.patchSizeX, 8.0f);
    QCOMPARE(geometry.patchSizeY, 10.0f);
    // Three columns of 8 mm make 24, and a margin of 12 mm on either side brings the chart to 48.
    QCOMPARE(geometry.barSizeX, 24.0f);
    QCOMPARE(geometry.chartSizeX, 48.0f);
    QCOMPARE(geometry.barSizeY, 4.0f);
    QCOMPARE(geometry.distancePaperEdgeToBar, 34.0f);
    QCOMPARE(geometry.distBarToFirstLine, 10.0f);
    QCOMPARE(geometry.markersDistance, 36.0f);
    QCOMPARE(geometry.markerPatchDistance, 10.0f);
}

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after it, or
// the program does not link.
PALIMOR_TEST_MAIN(tst_XMLChromabinFile)
#include "tst_XMLChromabinFile.moc"
