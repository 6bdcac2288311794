// The program's text files of measurements: CGATS in every dialect through
// openForReading and the loads (test chart, patch list, references), the
// line-ending recovery, the tab-delimited import and the Chromabin XML chart
// reader; a chart that loads is written again as CGATS and as an IDEAlliance
// XML print-quality report. Questions the loads ask (measurement condition,
// calibration standard) are answered at once.
#include <CGATSFile.h>
#include <CGATSHeaderInfo.h>
#include <CGATSLoadStatus.h>
#include <CGATSOptionsInfo.h>
#include <IDEAllianceOptionsInfo.h>
#include <Logger.h>
#include <Patch.h>
#include <PrinterQAInfo.h>
#include <TabDelimitedFileDialog.h>
#include <TabDelimitedInfo.h>
#include <TestChartInfo.h>
#include <XMLChromabinFile.h>
#include <XMLIDEAllianceFile.h>

#include "FuzzApplication.h"

#include <memory>

namespace {

using PalimorFuzz::scratch;

CGATSLoadStatus loadChart(const QString& path, TestChartInfo& chart)
{
    CGATSOptionsInfo options;
    std::unique_ptr<CGATSFile> file(CGATSFile::openForReading(path, options));
    return file ? file->load(path, chart) : CGATS_LOAD_ERROR;
}

void loadPatchesAndReferences(const QString& path)
{
    CGATSOptionsInfo options;
    std::unique_ptr<CGATSFile> file(CGATSFile::openForReading(path, options));
    if (!file)
        return;
    CGATSHeaderInfo header;
    QList<Quvx::Patch*> patches;
    file->loadPatches(path, header, patches);
    qDeleteAll(patches);
    patches.clear();
    file->loadReference(path, patches);
    qDeleteAll(patches);
    file->fileKind();
    file->referenceDate();
}

// A chart that loaded is written again by the program's own writers.
void writeAgain(TestChartInfo& chart)
{
    CGATSOptionsInfo options;
    options.cgatsVersion = 2;
    options.measurementCondition = 0;
    std::unique_ptr<CGATSFile> writer(CGATSFile::create(options));
    writer->writeTestChart(scratch(QStringLiteral("written.txt")), chart);
    PrinterQAInfo qa;
    qa.controlWedgePatches = chart.patchesRef();
    qa.referencePatches = chart.patchesRef();
    IDEAllianceOptionsInfo report;
    XMLIDEAllianceFile(&qa, Logger::mainLog()).saveFile(scratch(QStringLiteral("report.xml")), &chart, &report);
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PalimorFuzz::prepareProcess("fuzz_cgats");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const QString path = scratch(QStringLiteral("input.txt"));
    PalimorFuzz::writeInput(path, data, size);

    TestChartInfo chart;
    CGATSLoadStatus status = loadChart(path, chart);
    if (status == CGATS_LOAD_NEEDS_LINE_FEEDS) {
        const QString copy = CGATSFile::normalizeLineEndings(path);
        if (!copy.isEmpty())
            status = loadChart(copy, chart);
    }
    if (status == CGATS_LOAD_SUCCESS)
        writeAgain(chart);
    loadPatchesAndReferences(path);

    TestChartInfo tabChart;
    TabDelimitedInfo tabOptions;
    TabDelimitedFileDialog(&tabChart, tabOptions, nullptr).loadFile(path, &tabChart, true);

    XMLChromabinFile chromabin(TestChartInfo(), Logger::mainLog());
    if (chromabin.load(path))
        chromabin.testChartInfo();
    return 0;
}
