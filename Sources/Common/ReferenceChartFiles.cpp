/*
 * Creates the reference chart files that are not yet on disk. installMissing walks the chart
 * numbers, makeChart fills a TestChartInfo from either a wedge table or the chart generator, and
 * the result is serialised to CxF text and written to the path the patch set model gives for that
 * number.
 */
#include "ReferenceChartFiles.h"

#include "CmykColorValue.h"
#include "CxfWrapper.h"
#include "Logger.h"
#include "PrintingNames.h"
#include "StandardPatchSetModel.h"
#include "TestChartInfo.h"
#include "TestChartWrapper.h"
#include "WedgeTables.h"
#include "WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace ReferenceChartFilesDetail {

constexpr int CmykColorSpace = 1;

struct Chart
{
    // Decides which source applies: a wedge reads resource, any other chart reads engineChartType.
    // The unused one holds -1 or null.
    bool wedge;
    // The wedge table resource, or the engine's chart type.
    const char* resource;
    int engineChartType;
    int device;
};

// Devices: 0 the hand-held spectrophotometer, 2 the scanning table, 5 the chart reader.
const Chart Charts[ReferenceChartFiles::ChartCount] = {
    {true, WedgeTables::IdeAlliance2009Resource, -1, 0},
    {true, WedgeTables::MediaWedgeV3AedResource, -1, 0},
    {false, nullptr, 12, 5},
    {false, nullptr, 11, 2},
};

bool fillFromTable(const char* resource, TestChartInfo& info)
{
    const WedgeTables::CmykTable table = WedgeTables::cmykTable(QString::fromLatin1(resource));
    if (table.isEmpty())
        return false;
    Quvx::PatchList_t patches;
    for (int i = 0; i < table.size(); ++i) {
        Quvx::Patch patch;
        patch.addTargetColor(new Quvx::CmykColorValue(table.at(i)));
        // Ids and names count from 1 while the table counts from 0, so a table of three rows gives
        // samples 1, 2 and 3.
        patch.location.sampleId = i + 1;
        patch.location.sampleName = QString::number(i + 1);
        patches.append(patch);
    }
    info.setCorePatches(patches);
    return true;
}

}

namespace ReferenceChartFiles {

QString path(int chart)
{
    return DisplayStandardPatchSetModel::referenceChartPath(chart);
}

bool makeChart(int chart, TestChartInfo& info)
{
    using namespace ReferenceChartFilesDetail;
    if (chart < 0 || chart >= ChartCount)
        return false;
    const Chart& made = Charts[chart];
    // Clears the caller's object before filling it. An invalid chart number returns earlier and
    // leaves it untouched.
    info.reset();
    info.colorSpace = CmykColorSpace;
    info.setInkLimit(400);
    info.setMeasurementDevice(made.device);
    info.setTitle(QFileInfo(path(chart)).completeBaseName());
    if (made.wedge)
        return fillFromTable(made.resource, info);
    const int chartType = chartTypeFromEngineChartType(made.engineChartType);
    info.setTestChartType(chartType);
    TestChartWrapper wrapper;
    return wrapper.generatePatchSet(chartType, 50, 0, info) > 0;
}

bool installMissing()
{
    bool written = true;
    for (int chart = 0; chart < ChartCount; ++chart) {
        const QString target = path(chart);
        // An existing file is kept whatever its content, so a changed chart definition reaches
        // disk only once the old file is gone.
        if (QFileInfo::exists(target))
            continue;
        TestChartInfo info;
        QString text;
        // If the chart can't be made, text stays empty and the failure takes the same error branch
        // as a failed write.
        if (makeChart(chart, info))
            text = CxfWrapper::getInstance()->serializeTestChartInfoToCxf(info, 2);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (text.isEmpty() || !WholeFile::writeText(target, text)) {
            Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Could not write the reference chart %1").arg(target));
            written = false;
        }
    }
    // One failure doesn't stop the loop; the result is false if any missing chart could not be
    // written.
    return written;
}

}
