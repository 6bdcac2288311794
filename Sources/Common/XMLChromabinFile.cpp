/*
 * Turns a chart XML document into a test chart and, when the design values allow it, a
 * chart-reader geometry. load() checks the raw text before building the DOM, parseHeader() fills a
 * fresh chart from the elements ahead of the pages, and parsePages() gives each patch its grid
 * cell. Only when all of that succeeds does the new chart replace the member, which
 * setUpPatchesInMeasureOrder() then sorts by page, row and column. emptyCellCount carries the gap
 * of the last parsed page over to that sorting.
 */
#include "XMLChromabinFile.h"
#include "CurrentWorkflowType.h"

#include <CmykColorValue.h>
#include <EightColorValue.h>
#include <FiveColorValue.h>
#include <Logger.h>
#include <RgbColorValue.h>
#include <SevenColorValue.h>
#include <SixColorValue.h>
#include <WholeFile.h>
#include <XmlLimits.h>

#include <QDomDocument>
#include <QFileInfo>

namespace {

const int firstChartType = 13;

// Chart colour space 0 to 5 named by the attribute; -1 when none is named.
int colorSpaceFromName(const QString& name)
{
    // The position in this list is the colour space number and, added to 13, the chart type, so
    // the order must stay as it is. The search is for a substring and the first hit wins: "CMYK"
    // gives 1.
    static const char* const names[] = {"rgb", "cmyk", "5color", "6color", "7color", "8color"};
    for (int space = 0; space < 6; ++space) {
        if (name.contains(QLatin1String(names[space]), Qt::CaseInsensitive))
            return space;
    }
    return -1;
}

// On failure value keeps what the caller put there, which is how defaults survive a missing
// attribute.
bool readNumber(const QDomElement& element, const char* name, double& value)
{
    bool ok = false;
    const double number = element.attribute(QLatin1String(name)).toDouble(&ok);
    if (ok)
        value = number;
    return ok;
}

// Unlike readNumber(), this overwrites value with 0 on failure, so the result has to be checked
// before value is used.
bool readInteger(const QDomElement& element, const char* name, int& value)
{
    bool ok = false;
    value = element.attribute(QLatin1String(name)).toInt(&ok);
    return ok;
}

// A design value whose element is present: 0 when missing or not a number.
double readGeometryInput(const QDomElement& element, const char* name)
{
    double value = 0.0;
    readNumber(element, name, value);
    return value;
}

QDomElement firstChildNamed(const QDomElement& element, const char* name)
{
    // Only the very first child node is looked at. A mismatch gives a null element, whose
    // attributes read as empty strings and whose own first child is null again, so lookups can be
    // chained without checks between them.
    const QDomElement child = element.firstChild().toElement();
    return child.tagName() == QLatin1String(name) ? child : QDomElement();
}

Quvx::ColorValue* deviceValue(int chartType, const QVector<double>& values)
{
    // The chart type fixes the number of values: 13 needs 3, 14 needs 4, and so on up to 8 for 18.
    // A wrong count gives a null pointer, just as an unknown type does.
    if (values.size() != chartType - firstChartType + 3)
        return nullptr;
    switch (chartType) {
    case 13: return new Quvx::RgbColorValue(values);
    case 14: return new Quvx::CmykColorValue(values);
    case 15: return new Quvx::FiveColorValue(values);
    case 16: return new Quvx::SixColorValue(values);
    case 17: return new Quvx::SevenColorValue(values);
    case 18: return new Quvx::EightColorValue(values);
    default: return nullptr;
    }
}

// Walks a page's grid in the file's patch order: down the rows of one
// column, then the next (row priority), or along each line from its last
// column to its first (column priority).
class PageCursor
{
public:
    // The start lies one step before the first cell, so advance() must run before the first patch
    // is placed. That first step gives row 0, column 0 for row priority and row 0, last column for
    // column priority.
    PageCursor(bool rowPriority, int lines, int perLine, int emptyCells)
        : m_rowPriority(rowPriority), m_lines(lines), m_perLine(perLine), m_emptyCells(emptyCells),
          m_line(rowPriority ? 0 : 1), m_position(rowPriority ? 1 : 0)
    {
    }

    void advance(int& row, int& column)
    {
        if (m_rowPriority)
            advanceRowPriority();
        else
            advanceColumnPriority();
        // Line and position count from 1, the results from 0. With 5 cells per line, column
        // priority turns position 1 into column 4 and position 5 into column 0.
        row = m_line - 1;
        column = m_rowPriority ? m_position - 1 : m_perLine - m_position;
    }

private:
    void advanceRowPriority()
    {
        if (m_line < m_lines) {
            ++m_line;
            return;
        }
        // After the last full column the remaining ones get one row less. With 4 lines, 3 cells
        // per line and 2 empty cells, the first column takes 4 patches, then the limit drops to 3
        // and the other two take 3 each, 10 in all. The test must come before the position moves
        // on.
        if (m_position == m_perLine - m_emptyCells)
            --m_lines;
        ++m_position;
        m_line = 1;
    }

    void advanceColumnPriority()
    {
        // Empty cells need no handling here: the patches run out in the last line, and since lines
        // are filled from the right, the gap is at its left.
        if (m_position == m_perLine) {
            m_position = 1;
            ++m_line;
        } else {
            ++m_position;
        }
    }

    bool m_rowPriority;
    int m_lines;
    int m_perLine;
    int m_emptyCells;
    int m_line;
    int m_position;
};

}

XMLChromabinFile::XMLChromabinFile(const TestChartInfo& chart, Logger* logger) : logger(logger), testChart(chart) {}

XMLChromabinFile::~XMLChromabinFile() = default;

TestChartInfo XMLChromabinFile::testChartInfo() const
{
    return TestChartInfo(testChart);
}

bool XMLChromabinFile::load(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        logger->error(LOG_LOCATION, QStringLiteral("XML file does not exist"));
        return false;
    }
    QByteArray text;
    QString why;
    if (!WholeFile::read(path, WholeFile::MaxDocumentBytes, text, &why)) {
        logger->error(LOG_LOCATION, why);
        return false;
    }
    // The DOM parser recurses once per level and compares every attribute
    // with all before it: text far beyond any chart is refused first.
    const std::string beyond = XmlLimits::check(text.constData(), size_t(text.size()));
    if (!beyond.empty()) {
        logger->error(LOG_LOCATION, QStringLiteral("XML file refused, %1: %2").arg(QString::fromStdString(beyond), path));
        return false;
    }
    QDomDocument document;
    if (!document.setContent(text, true)) {
        logger->error(LOG_LOCATION, QStringLiteral("XML file content error"));
        return false;
    }
    // Cleared before parsing so that an earlier load does not vouch for this document.
    // chartReaderGeometry keeps its old numbers, so it is only meaningful while the flag is set.
    hasChartReaderGeometry = false;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("root"))
        return false;
    if (!parseHeader(root)) {
        logger->error(LOG_LOCATION, QStringLiteral("Error calling parseHeader()"));
        return false;
    }
    // The first try starts the final row at column 0, the second leaves the empty cells at its
    // left. A failed try does not change testChart, so the second works on the same patches.
    if (!setUpPatchesInMeasureOrder(false) && !setUpPatchesInMeasureOrder(true)) {
        logger->error(LOG_LOCATION, QStringLiteral("Error calling setUpPatchesInMeasureOrder()"));
        return false;
    }
    return true;
}

bool XMLChromabinFile::parseHeader(const QDomElement& root)
{
    TestChartInfo chart;
    const int colorSpace = colorSpaceFromName(root.attribute(QStringLiteral("colorSpace")));
    if (colorSpace < 0) {
        logger->error(LOG_LOCATION, QStringLiteral("Unsupported color space"));
        return false;
    }
    chart.colorSpace = colorSpace;
    chart.setTestChartType(firstChartType + colorSpace);
    CurrentWorkflowType::set(CurrentWorkflowType::type(), colorSpace);
    chart.setTitle(root.attribute(QStringLiteral("targetName"), QStringLiteral("ChromabinChart")));
    GeometryInputs inputs;
    // Header elements count only while they stand before the pages: the first pages element ends
    // the loop, and a document without one fails.
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() != QLatin1String("pages")) {
            applyHeaderElement(chart, child, inputs);
            continue;
        }
        if (!parsePages(chart, child))
            return false;
        // Needs the row and column numbers that parsePages() has just stored in the chart.
        deriveChartReaderGeometry(chart, inputs);
        testChart = chart;
        return true;
    }
    return false;
}

void XMLChromabinFile::applyHeaderElement(TestChartInfo& chart, const QDomElement& element, GeometryInputs& inputs)
{
    const QString name = element.tagName();
    if (name == QLatin1String("BrisoletReference")) {
        const int limit = element.attribute(QStringLiteral("InkLimit")).toInt();
        // The highest accepted limit grows with the colour space: 300 for 0, 400 for 1, 800 for 5.
        // A missing attribute reads as 0, and that 0 is stored.
        if (limit <= 300 + 100 * chart.colorSpace)
            chart.setInkLimit(limit);
    } else if (name == QLatin1String("basePageDescription")) {
        double margin = 0.0;
        if (readNumber(element, "topMargin", margin))
            chart.setPrintMarginTop(margin);
        if (readNumber(element, "leftMargin", margin))
            chart.setPrintMarginLeft(margin);
        if (readNumber(element, "bottomMargin", margin))
            chart.setPrintMarginBottom(margin);
        if (readNumber(element, "rightMargin", margin))
            chart.setPrintMarginRight(margin);
        const bool portrait = element.attribute(QStringLiteral("Orientation")).contains(QLatin1String("Portrait"), Qt::CaseInsensitive);
        chart.setPaperOrientation(portrait ? 0 : 1);
        inputs.pageWidth = readGeometryInput(element, "Width");
    } else if (name == QLatin1String("patchSpec")) {
        applyPatchSpec(chart, element, inputs);
    }
}

void XMLChromabinFile::applyPatchSpec(TestChartInfo& chart, const QDomElement& element, GeometryInputs& inputs)
{
    inputs.patchHeight = readGeometryInput(element, "patchHeight");
    inputs.patchWidth = readGeometryInput(element, "patchWidth");
    double size = 0.0;
    // Sizes below 6 leave the chart's own value alone, while 8 is stored as 0.8. The geometry
    // inputs keep the unscaled number either way.
    if (readNumber(element, "patchHeight", size) && size >= 6.0)
        chart.setPatchHeightValueCm(size * 0.1);
    if (readNumber(element, "patchWidth", size) && size >= 6.0)
        chart.setPatchWidthValueCm(size * 0.1);
    const QString instrument = element.attribute(QStringLiteral("intendedInstrument"));
    const auto setChartReader = [&chart](int device) {
        chart.setMeasurementDevice(device);
        chart.setTightMarginsEnabled(true);
        chart.setBarCodeEnabled(false);
    };
    if (instrument.contains(QLatin1String("Ostrel"), Qt::CaseInsensitive))
        setChartReader(5);
    else if (instrument == QLatin1String("Pellax"))
        chart.setMeasurementDevice(0);
    else if (instrument.contains(QLatin1String("Pellax Gantrel"), Qt::CaseInsensitive))
        chart.setMeasurementDevice(2);
    else
        chart.setMeasurementDevice(0);
    const QDomElement configuration = firstChildNamed(element, "TargetConfiguration");
    // Coming after the instrument test, a name ending in XL overrides the device chosen there.
    if (configuration.attribute(QStringLiteral("DisplayName")).endsWith(QLatin1String("XL"), Qt::CaseInsensitive))
        setChartReader(6);
    const QDomElement design = firstChildNamed(configuration, "DesignSettings");
    if (design.isNull())
        return;
    inputs.designLeftMargin = readGeometryInput(design, "LeftMargin");
    const QDomElement bar = firstChildNamed(design, "AlignmentBar");
    if (bar.isNull())
        return;
    inputs.barSpacing = readGeometryInput(bar, "Spacing");
    inputs.barThickness = readGeometryInput(bar, "Thickness");
}

void XMLChromabinFile::deriveChartReaderGeometry(const TestChartInfo& chart, const GeometryInputs& inputs)
{
    // A value of -1 marks an absent element and stops the derivation. The 0 of a present element
    // without a usable attribute passes, except for the patch sizes, which must reach 6. pageWidth
    // is only tested, not used in the results.
    if (inputs.barThickness < 0.0 || inputs.barSpacing < 0.0 || inputs.designLeftMargin < 0.0 || inputs.pageWidth < 0.0
        || inputs.patchWidth < 6.0 || inputs.patchHeight < 6.0)
        return;
    const float margin = float(inputs.designLeftMargin);
    const float patchWidth = float(inputs.patchWidth);
    const float patchHeight = float(inputs.patchHeight);
    const float thickness = float(inputs.barThickness);
    ChartReaderChartInfo& geometry = chartReaderGeometry;
    geometry.numberOfRows = chart.numberOfRows();
    geometry.numberOfColumns = chart.numberOfColumns();
    geometry.patchSizeX = patchWidth;
    geometry.patchSizeY = patchHeight;
    geometry.barSizeX = float(geometry.numberOfColumns) * patchWidth;
    geometry.chartSizeX = 2.0f * margin + geometry.barSizeX;
    geometry.barSizeY = thickness;
    geometry.distancePaperEdgeToBar = 34.0f;
    geometry.distBarToFirstLine = patchHeight * 0.5f + (thickness * 0.5f + float(inputs.barSpacing));
    geometry.markersDistance = geometry.barSizeX + margin;
    geometry.markerPatchDistance = margin * 0.5f + patchWidth * 0.5f;
    hasChartReaderGeometry = true;
}

bool XMLChromabinFile::parsePages(TestChartInfo& chart, const QDomElement& pages)
{
    Quvx::PatchList_t patches;
    QVector<int> lineCounts;
    for (QDomElement page = pages.firstChildElement(QStringLiteral("targetPage")); !page.isNull();
         page = page.nextSiblingElement(QStringLiteral("targetPage"))) {
        int lines = 0;
        int totalPatches = 0;
        if (!parseChartPage(chart, patches, page, page, lines, totalPatches)) {
            logger->error(LOG_LOCATION, QStringLiteral("Error parsing Chromabin XML page"));
            return false;
        }
        lineCounts.append(lines);
    }
    chart.rowsPerPage() = lineCounts;
    chart.setPatches(patches, QStringLiteral("Core"));
    if (!lineCounts.isEmpty())
        chart.setNumberOfRows(lineCounts.first());
    chart.setNumberOfPages(lineCounts.size());
    return true;
}

bool XMLChromabinFile::parseChartPage(TestChartInfo& chart, Quvx::PatchList_t& patches, const QDomNode& pageNode,
                                      const QDomElement& page, int& lines, int& totalPatches)
{
    const auto fail = [this](const char* text) {
        logger->error(LOG_LOCATION, QLatin1String(text));
        return false;
    };
    if (!readInteger(page, "totalPatches", totalPatches))
        return fail("Error converting -totalPatches- in parseChartPage()");
    const bool rowPriority = page.attribute(QStringLiteral("Priority")).contains(QLatin1String("Row"), Qt::CaseInsensitive);
    int rows = 0;
    int columns = 0;
    if (!readInteger(page, "Rows", rows))
        return fail("Error converting -Rows- in parseChartPage()");
    if (!readInteger(page, "Columns", columns))
        return fail("Error converting -Columns- in parseChartPage()");
    lines = rowPriority ? rows : columns;
    const int perLine = rowPriority ? columns : rows;
    chart.setNumberOfColumns(perLine);
    // 4 lines of 3 cells with 10 patches leave 2 empty cells. Each page overwrites the member, so
    // the value of the last page stays, which is the one the sorting needs for the final row.
    emptyCellCount = lines * perLine - totalPatches;
    int index = 0;
    if (!readInteger(page, "index", index))
        return fail("Error converting -index- in parseChartPage()");
    if (totalPatches <= 0)
        return true;

    PageCursor cursor(rowPriority, lines, perLine, emptyCellCount);
    Quvx::Patch patch;
    int appended = 0;
    QDomNode node = pageNode.firstChild();
    // position counts child nodes, not patches: another node among the first totalPatches uses up
    // a turn, and the count check after the loop then fails.
    for (int position = 1; position <= totalPatches; ++position, node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        if (element.isNull() || element.tagName() != QLatin1String("patchSpec"))
            continue;
        cursor.advance(patch.location.row, patch.location.column);
        // The page number comes from the file. The sorting looks for pages 1 up to the number of
        // pages, so a patch outside that range makes it fail.
        patch.location.page = index;
        int sampleId = -1;
        patch.location.sampleId = readInteger(element, "Patch_ID", sampleId) && sampleId >= 0 ? sampleId : position;
        if (!readPatch(chart, element, patch))
            return false;
        patches.append(patch);
        ++appended;
    }
    if (appended != totalPatches)
        return fail("Unequal patch count in parseChartPage()");
    return true;
}

bool XMLChromabinFile::readPatch(const TestChartInfo& chart, const QDomElement& element, Quvx::Patch& patch)
{
    QVector<double> values;
    const QStringList parts = element.attribute(QStringLiteral("deviceValues")).split(QLatin1Char(' '));
    // Values must be separated by single spaces: a double space or an empty attribute yields an
    // empty part, which is not a number and fails the page.
    for (const QString& part : parts) {
        bool ok = false;
        values.append(part.toDouble(&ok));
        if (!ok)
            return false;
    }
    Quvx::ColorValue* target = deviceValue(chart.testChartType(), values);
    if (!target) {
        logger->error(LOG_LOCATION, QStringLiteral("Unsupported color space in parseChartPage()"));
        return false;
    }
    patch.setTargetColor(target);
    return true;
}

bool XMLChromabinFile::setUpPatchesInMeasureOrder(bool alignLastRowRight)
{
    const int device = testChart.measurementDevice();
    if (device >= 5 && device <= 8)
        return true;
    const Quvx::PatchList_t& patches = testChart.patchesRef();
    const int n = patches.size();
    const int columns = testChart.numberOfColumns();
    // Index of the final row, counted from 0 over all pages: pages of 10 and 7 rows give 16.
    int lastRow = -1;
    for (int count : testChart.rowsPerPage())
        lastRow += count;
    Quvx::PatchList_t ordered;
    int runningRows = 0;
    for (int page = 1; page <= testChart.numberOfPages(); ++page) {
        int row = 0;
        int column = 0;
        // Each scan looks for the patch at the current cell and then moves one column on. The
        // change to a new row happens in a following scan, at the first patch of the page that
        // does not match, and the search goes on from there.
        for (int scan = 0; scan < n; ++scan) {
            for (const Quvx::Patch& patch : patches) {
                if (patch.location.page != page)
                    continue;
                if (patch.location.row == row && patch.location.column == column) {
                    ordered.append(patch);
                    ++column;
                    break;
                }
                if (column >= columns) {
                    ++row;
                    ++runningRows;
                    // With 2 empty cells and right alignment the final row starts at column 2.
                    // runningRows carries on across pages, so final rows of earlier pages are not
                    // shifted.
                    column = alignLastRowRight && runningRows == lastRow ? emptyCellCount : 0;
                }
            }
        }
    }
    if (ordered.size() != n)
        return false;
    testChart.setPatches(ordered, QStringLiteral("Core"));
    return true;
}
