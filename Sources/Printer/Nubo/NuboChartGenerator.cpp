/*
 * Obtains printer chart patches from the Quartzel engine and hands them over as patch lists. The
 * public functions only pick a CMYK or RGB record and pass it to one of two shared routines: one
 * fetches the first chart, the other computes a second chart from measured patches. Arrays and
 * references created by the engine are released on the failure paths as well as after success.
 * Engine failures are logged, whereas a final mismatch between list size and colour count returns
 * false without a log entry.
 */
#include "NuboChartGenerator.h"

#include "Logger.h"
#include "PatchVec.h"

#include <Quartzel.h>

namespace NuboChartDetail {

// What the CMYK and the RGB charts differ in.
struct NuboChartKind {
    QuvColorSpace colorSpace;
    // Used for the first chart only; the optimised chart does not read it.
    int inkLimit;
    int chartType;
    // Appears only in log messages.
    const char* name;
};

constexpr NuboChartKind CmykChart{kQuvColorSpace_CMYK, 400, 0, "cmyk"};
constexpr NuboChartKind RgbChart{kQuvColorSpace_RGB, 300, 1, "rgb"};

void logNuboError(const QString& text)
{
    Logger::mainLog()->error(LOG_LOCATION, text);
}

bool generateFirstChart(const NuboChartKind& kind, Quvx::PatchList_t& patches)
{
    patches.clear();
    KZRStatus status = KZR_SUCCESS;
    QuvInkLimitRef inkLimit = QuvInkLimitCreate(kind.colorSpace, kind.inkLimit, &status);
    if (!inkLimit || status != KZR_SUCCESS) {
        QuvInkLimitRelease(inkLimit);
        logNuboError(QStringLiteral("Failed to generate ink limit ref for nubo %1 chart. Error Code: %2")
                         .arg(QLatin1String(kind.name))
                         .arg(status));
        return false;
    }
    int count = 0;
    QuvColorRef* colors = QuvChartCreate(kind.chartType, inkLimit, &count, &status, 0);
    // The limit is needed only while the chart is created, so releasing it before the checks
    // covers both outcomes.
    QuvInkLimitRelease(inkLimit);
    if (!colors || status != KZR_SUCCESS || count == 0) {
        // An array can arrive together with an error status and then still has to be released.
        if (colors)
            QuvReleaseChart(colors, count);
        logNuboError(QStringLiteral("Failed to generate nubo %1 chart. Num Patches: %2, Error Code: %3")
                         .arg(QLatin1String(kind.name))
                         .arg(count)
                         .arg(status));
        return false;
    }
    Quvx::PatchVec vec(patches);
    // The colours must be added before the array is released on the next line.
    vec.quvAddTargets(colors, static_cast<unsigned long>(count));
    QuvReleaseChart(colors, count);
    // The list started empty, so its size must equal the engine's count: 99 patches from 100
    // colours means failure.
    return patches.size() == count;
}

// Runs in stages: correction values, then target and measured colours of the first chart, then the
// engine's computation. Each early exit has to release the correction values, since they are
// created first. The operation name tells the log which public function was running.
bool generateOptimizedChart(const NuboChartKind& kind, Quvx::PatchList_t& measured, Quvx::PatchList_t& result,
                            const char* operation)
{
    KZRStatus status = KZR_SUCCESS;
    int corrections = 0;
    QuvColorRef* values = QuvColorCorrectionValuesLabCreate(&corrections, &status);
    if (!values || corrections == 0 || status != KZR_SUCCESS) {
        if (values)
            QuvReleaseChart(values, corrections);
        logNuboError(QStringLiteral("Failed to generate nubo correction values. Num Values: %1, Error Code: %2")
                         .arg(corrections)
                         .arg(status));
        return false;
    }
    Quvx::PatchVec vec(measured);
    QVector<_QuvColor*> targets;
    if (!vec.quvTargets(targets)) {
        QuvReleaseChart(values, corrections);
        logNuboError(QStringLiteral("NuboChartGenerator::%1(): quvTargets() failed.").arg(QLatin1String(operation)));
        return false;
    }
    // Targets and spectra go to the engine as parallel arrays with the single length
    // measured.size(), so entry n of both must belong to the same patch.
    QVector<_QuvColor*> spectra;
    if (!vec.quvMeasurements(ILLUMINATION_M2, kQuvColorSpace_Spectral, spectra)) {
        QuvReleaseChart(values, corrections);
        logNuboError(QStringLiteral("NuboChartGenerator::%1(): quvMeasurements() failed.").arg(QLatin1String(operation)));
        return false;
    }
    // Black generation applies to CMYK only; for RGB the engine receives a null reference.
    QuvBlackGenerationRef black = nullptr;
    if (kind.colorSpace == kQuvColorSpace_CMYK)
        black = QuvBlackGenerationCreate(false, true, nullptr, nullptr, -1, -1, -1.0, &status);
    int count = 0;
    status = KZR_SUCCESS;
    QuvColorRef* colors = QuvOptimizedTargetCreate(kind.chartType, values, corrections, targets.data(), spectra.data(),
                                                   measured.size(), &count, black, &status);
    QuvReleaseChart(values, corrections);
    QuvBlackGenerationRelease(black);
    if (status != KZR_SUCCESS) {
        if (colors)
            QuvReleaseChart(colors, count);
        logNuboError(QStringLiteral("Failed to generate nubo opt %1 target. Num Values: %2, Error Code: %3")
                         .arg(QLatin1String(kind.name))
                         .arg(count)
                         .arg(status));
        return false;
    }
    Quvx::PatchVec added(result);
    added.quvAddTargets(colors, static_cast<unsigned long>(count));
    if (colors)
        QuvReleaseChart(colors, count);
    // The result list is not emptied first, so it must arrive empty: 5 existing patches plus 100
    // new ones give 105, which does not equal 100 and returns false.
    return result.size() == count;
}

}

using namespace NuboChartDetail;

bool NuboChartGenerator::generateCmykTestChart(Quvx::PatchList_t& patches)
{
    return generateFirstChart(CmykChart, patches);
}

bool NuboChartGenerator::generateRgbTestChart(Quvx::PatchList_t& patches)
{
    return generateFirstChart(RgbChart, patches);
}

bool NuboChartGenerator::generateOptimizedCmykTestChart(Quvx::PatchList_t measured, Quvx::PatchList_t& result)
{
    return generateOptimizedChart(CmykChart, measured, result, "generateOptimizedCmykTestChart");
}

bool NuboChartGenerator::generateOptimizedRgbTestChart(Quvx::PatchList_t measured, Quvx::PatchList_t& result)
{
    return generateOptimizedChart(RgbChart, measured, result, "generateOptimizedRgbTestChart");
}
