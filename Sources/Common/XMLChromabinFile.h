#pragma once

#include <ChartReaderChartInfo.h>
#include <Patch.h>
#include <TestChartInfo.h>

class Logger;
class QDomElement;
class QDomNode;

// Reads a chart file of the earlier chart software (Chromabin XML) into a
// test chart whose patches stand in measuring order. One reader per import.
class XMLChromabinFile
{
public:
    XMLChromabinFile(const TestChartInfo& chart, Logger* logger);
    virtual ~XMLChromabinFile();

    // False, with an error line in the log, when the file is missing, not
    // well-formed or not a complete chart.
    bool load(const QString& path);
    TestChartInfo testChartInfo() const;

private:
    // Chart-reader design values of the header; -1 while their element is absent.
    struct GeometryInputs {
        double pageWidth = -1.0;
        double designLeftMargin = -1.0;
        double barSpacing = -1.0;
        double barThickness = -1.0;
        double patchWidth = -1.0;
        double patchHeight = -1.0;
    };

    bool parseHeader(const QDomElement& root);
    void applyHeaderElement(TestChartInfo& chart, const QDomElement& element, GeometryInputs& inputs);
    void applyPatchSpec(TestChartInfo& chart, const QDomElement& element, GeometryInputs& inputs);
    void deriveChartReaderGeometry(const TestChartInfo& chart, const GeometryInputs& inputs);
    bool parsePages(TestChartInfo& chart, const QDomElement& pages);
    bool parseChartPage(TestChartInfo& chart, Quvx::PatchList_t& patches, const QDomNode& pageNode,
                        const QDomElement& page, int& lines, int& totalPatches);
    bool readPatch(const TestChartInfo& chart, const QDomElement& element, Quvx::Patch& patch);
    bool setUpPatchesInMeasureOrder(bool alignLastRowRight);

    Logger* logger;
    TestChartInfo testChart;

public:
    // Set by a successful load of a file carrying the chart-reader design values.
    bool hasChartReaderGeometry = false;
    ChartReaderChartInfo chartReaderGeometry;

private:
    int emptyCellCount = 0;
};
