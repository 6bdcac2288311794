#pragma once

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
    bool parseHeader(const QDomElement& root);
    void applyHeaderElement(TestChartInfo& chart, const QDomElement& element);
    void applyPatchSpec(TestChartInfo& chart, const QDomElement& element);
    bool parsePages(TestChartInfo& chart, const QDomElement& pages);
    bool parseChartPage(TestChartInfo& chart, Quvx::PatchList_t& patches, const QDomNode& pageNode,
                        const QDomElement& page, int& lines, int& totalPatches);
    bool readPatch(const TestChartInfo& chart, const QDomElement& element, Quvx::Patch& patch);
    bool setUpPatchesInMeasureOrder(bool alignLastRowRight);

    Logger* logger;
    TestChartInfo testChart;
    int emptyCellCount = 0;
};
