#include "PrinterProfileBuilder.h"

#include "ChartPreparation.h"
#include "DeviceSolver.h"
#include "GamutMapper.h"
#include "IccProfileWriter.h"
#include "InkSeparator.h"
#include "PrinterModelFitter.h"
#include "PrinterCharacterisation.h"
#include "ProfileTables.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>

namespace Quartzel::PrinterProfile {

int channelCount(DeviceSpace space)
{
    return space == DeviceSpace::Rgb ? 3 : 4 + extraInkCount(space);
}

int extraInkCount(DeviceSpace space)
{
    switch (space) {
    case DeviceSpace::CmykPlus1: return 1;
    case DeviceSpace::CmykPlus2: return 2;
    case DeviceSpace::CmykPlus3: return 3;
    case DeviceSpace::CmykPlus4: return 4;
    default: return 0;
    }
}

namespace {

// A patch the fit misses by more than this (CIEDE2000) makes the data doubtful.
constexpr double outlierError = 4.0;

struct ContextDeleter {
    void operator()(void* context) const { cmsDeleteContext(static_cast<cmsContext>(context)); }
};

// LittleCMS reports errors to its context; the build keeps the last one.
void keepLittleCmsError(cmsContext context, cmsUInt32Number, const char* text)
{
    if (auto* message = static_cast<std::string*>(cmsGetContextUserData(context)))
        *message = text ? text : "";
}

// One build: its own LittleCMS context, its own threads, nothing shared.
class Build {
public:
    Build(const BuildParameters& parameters, BuildMonitor* monitor, BuildReport& report)
        : m_asked(parameters)
        , m_parameters(withBlackCurveLimit(parameters))
        , m_monitor(monitor)
        , m_report(report)
    {
    }

    int run(const std::vector<Patch>& patches, const std::string& path);

private:
    int finish(int status, const std::string& message)
    {
        m_report.status = status;
        m_report.message = message;
        return status;
    }
    bool cancelled() const { return m_progress.cancelled(); }
    void progress(double percent) { m_progress.report(percent); }
    int checkParameters(std::string& message) const;
    std::optional<PrinterModel> fitModel(const PreparedChart& chart);
    void assessFit(const PrinterModel& model, const PreparedChart& chart);
    GamutBoundary sampleGamut(const PrinterModel& model) const;
    Vec3 neutralBlack(const PrinterModel& model, const GamutBoundary& boundary, const InkSeparator& separator) const;
    PrinterFacts printerFacts(const PrinterModel& model, const PreparedChart& chart) const;

    const BuildParameters& m_asked;
    const BuildParameters m_parameters;
    BuildMonitor* m_monitor;
    BuildReport& m_report;
    RisingProgress m_progress{m_monitor};
};

int Build::checkParameters(std::string& message) const
{
    const BuildParameters& p = m_asked;
    const int channels = channelCount(p.space);
    const bool tableSizesValid = int(p.aToBSize) >= 1 && int(p.aToBSize) <= 4 && int(p.bToASize) >= 1 && int(p.bToASize) <= 4;
    const bool valid = (p.profileVersion == 2 || p.profileVersion == 4 || p.profileVersion == 5)
        && (p.tableBitDepth == 8 || p.tableBitDepth == 16) && tableSizesValid
        && (channels == 3 || (p.totalInkLimit >= 100 && p.blackInkLimit >= 0 && p.blackInkLimit <= 100))
        && std::isfinite(p.totalInkLimit) && std::isfinite(p.blackInkLimit)
        && int(p.extraInks.size()) <= extraInkCount(p.space);
    if (!valid)
        message = "printer-profile parameters out of range";
    return valid ? StatusSuccess : StatusBadParameter;
}

std::optional<PrinterModel> Build::fitModel(const PreparedChart& chart)
{
    // The curvature weight grows tenfold per 25 steps of smoothness.
    const double smoothness = std::clamp(m_parameters.smoothness, 0.0, 100.0);
    return fitPrinterModel(chart, defaultSmoothingWeight * std::pow(10.0, (smoothness - 50) / 25), TableSize::Large,
        [this] { return cancelled(); }, [this](double fraction) { progress(5 + 30 * fraction); });
}

void Build::assessFit(const PrinterModel& model, const PreparedChart& chart)
{
    double sum = 0, largest = 0;
    for (size_t i = 0; i < chart.samples.count(); ++i) {
        const Vec3 fitted = relativeToAbsoluteLab(model.evaluate(chart.samples.point(i)), chart.mediaWhiteXyz);
        const double error = deltaE2000(fitted, chart.measuredLab[i]);
        sum += error;
        largest = std::max(largest, error);
    }
    m_report.patchCount = int(chart.samples.count());
    m_report.meanFitError = sum / double(chart.samples.count());
    m_report.maxFitError = largest;
}

GamutBoundary Build::sampleGamut(const PrinterModel& model) const
{
    return sampleGamutBoundary(model, m_parameters);
}

Vec3 Build::neutralBlack(const PrinterModel& model, const GamutBoundary& boundary, const InkSeparator& separator) const
{
    return darkestNeutral(model, boundary, separator);
}

PrinterFacts Build::printerFacts(const PrinterModel& model, const PreparedChart& chart) const
{
    PrinterFacts facts;
    facts.space = m_parameters.space;
    facts.mediaWhiteXyz = chart.mediaWhiteXyz;
    const int n = model.channels();
    if (n == 3)
        facts.colorantNames = {"Red", "Green", "Blue"};
    else
        facts.colorantNames = {"Cyan", "Magenta", "Yellow", "Black"};
    for (int e = 4; e < n; ++e) {
        const size_t extra = size_t(e - 4);
        const bool named = extra < m_parameters.extraInks.size() && !m_parameters.extraInks[extra].name.empty();
        facts.colorantNames.push_back(named ? m_parameters.extraInks[extra].name : "Ink " + std::to_string(e + 1));
    }
    for (int c = 0; c < n; ++c) {
        std::vector<double> device(size_t(n), 0.0);
        device[size_t(c)] = 1.0; // the colorant alone at full
        facts.colorantLab.push_back(model.evaluate(device.data()));
    }
    return facts;
}

int Build::run(const std::vector<Patch>& patches, const std::string& path)
{
    std::string message;
    progress(0);
    if (const int status = checkParameters(message))
        return finish(status, message);
    PreparedChart chart;
    if (const int status = prepareChart(patches, m_parameters.space, chart, message))
        return finish(status, message);
    progress(5);
    std::optional<PrinterModel> model = fitModel(chart);
    if (!model)
        return finish(StatusCancelled, "cancelled");
    assessFit(*model, chart);
    if (m_report.maxFitError > outlierError && !chart.questionable) {
        chart.questionable = true;
        chart.note = "some patches lie far from the fitted printer model (up to "
            + std::to_string(m_report.maxFitError) + " CIEDE2000)";
    }
    progress(36);
    GamutBoundary boundary = sampleGamut(*model);
    const InkSeparator separator(*model, boundary, m_parameters);
    boundary.setBlackPoint(neutralBlack(*model, boundary, separator));
    const GamutMapper mapper(boundary, m_parameters);
    if (cancelled())
        return finish(StatusCancelled, "cancelled");
    progress(40);
    ProfileTables tables;
    const ProfileTableBuilder tableBuilder(*model, mapper, separator, m_parameters);
    if (!tableBuilder.build(tables, [this] { return cancelled(); }, [this](double f) { progress(40 + 55 * f); }))
        return finish(StatusCancelled, "cancelled");
    std::string littleCmsError;
    std::unique_ptr<void, ContextDeleter> context(cmsCreateContext(nullptr, &littleCmsError));
    cmsSetLogErrorHandlerTHR(static_cast<cmsContext>(context.get()), keepLittleCmsError);
    const IccProfileWriter writer(static_cast<cmsContext>(context.get()), m_parameters);
    if (const int status = writer.write(tables, printerFacts(*model, chart), path, message))
        return finish(status, littleCmsError.empty() ? message : message + ": " + littleCmsError);
    progress(100);
    if (chart.questionable)
        return finish(StatusQuestionableData, chart.note);
    return finish(StatusSuccess, std::string());
}

}

std::optional<PrinterModel> fitPrinterModel(const PreparedChart& chart, double smoothingWeight, TableSize lattice,
    const std::function<bool()>& cancelled, const std::function<void(double)>& progress)
{
    ModelFitSettings settings;
    const int channels = chart.samples.dimensions;
    settings.finalPoints = aToBGridPoints(channels, lattice);
    settings.preliminaryPoints = channels <= 4 ? 9 : 5;
    settings.smoothing = smoothingWeight;
    // The fit runs on L*a*b* with a cube-root-like scale below L* 8: there
    // L*a*b* is proportional to XYZ, so the deepest shadows bend sharply with
    // ink, and the smoothing, which keeps the lattice straight where the chart
    // has few patches, would miss them. The nodes go back to L*a*b*.
    FitSamples samples = chart.samples;
    for (Vec3& value : samples.values)
        value = labToCubeRootLab(value);
    const PrinterModelFitter fitter(samples, settings);
    std::optional<PrinterModel> model = fitter.fit(cancelled, progress);
    if (model) {
        for (size_t node = 0; node < model->nodes().size(); ++node)
            model->setNode(node, cubeRootLabToLab(model->nodes()[node]));
        // The paper is a lattice corner: make it exactly the media white.
        const size_t paperNode = channels == 3 ? model->geometry().nodeCount() - 1 : 0;
        model->setNode(paperNode, {100, 0, 0});
    }
    return model;
}

namespace {

// Grid points along each side of a face of the device space whose colours
// span the gamut's surface, by channel count.
int surfaceGridPoints(int channels)
{
    static const int points[6] = {65, 49, 33, 21, 13, 9};
    return points[std::clamp(channels - 3, 0, 5)];
}

// The faces of the device space within the ink limits where the gamut's
// surface lies: every two channels free with the others at none or their
// most, and, under a total ink limit, every three channels free on the
// limit with the others at none or their most. Each face is sampled on a
// square grid, every point brought within the limits.
std::vector<SurfaceGrid> surfaceGrids(const PrinterModel& model, const DeviceSolver& limits, double limit,
    const double* upper)
{
    const int n = model.channels();
    const int points = surfaceGridPoints(n);
    bool free[maxLatticeDimensions];
    std::fill(free, free + maxLatticeDimensions, true);
    double most = 0;
    for (int c = 0; c < n; ++c)
        most += upper[c];
    std::vector<SurfaceGrid> grids;
    // A face: the channels that move (two, or three on the ink limit) and
    // the others at the corner given by the bits of `corner`.
    const auto addFace = [&](const std::vector<int>& moving, unsigned corner, double onLimit) {
        double device[maxLatticeDimensions] = {0};
        double fixedSum = 0;
        int bit = 0;
        for (int c = 0; c < n; ++c) {
            if (std::find(moving.begin(), moving.end(), c) != moving.end())
                continue;
            device[c] = ((corner >> bit++) & 1) ? upper[c] : 0.0;
            fixedSum += device[c];
        }
        const int first = moving[0];
        const int second = moving[1];
        if (onLimit > 0) {
            const double room = onLimit - fixedSum;
            const int third = moving[2];
            if (room <= 0 || room >= upper[first] + upper[second] + upper[third])
                return;
        }
        SurfaceGrid grid;
        grid.size = points;
        grid.colours.reserve(size_t(points * points));
        for (int i = 0; i < points; ++i)
            for (int j = 0; j < points; ++j) {
                double values[maxLatticeDimensions];
                std::copy(device, device + n, values);
                values[first] = upper[first] * i / (points - 1);
                values[second] = upper[second] * j / (points - 1);
                if (onLimit > 0)
                    values[moving[2]] = onLimit - fixedSum - values[first] - values[second];
                limits.project(values, free, upper);
                grid.colours.push_back(model.evaluate(values));
            }
        grids.push_back(std::move(grid));
    };
    const bool limited = limit > 0 && limit < most;
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
            for (unsigned corner = 0; corner < (1u << (n - 2)); ++corner)
                addFace({a, b}, corner, 0);
            if (!limited)
                continue;
            for (int c = b + 1; c < n; ++c)
                for (unsigned corner = 0; corner < (1u << (n - 3)); ++corner)
                    addFace({a, b, c}, corner, limit);
        }
    return grids;
}

}

GamutBoundary sampleGamutBoundary(const PrinterModel& model, const BuildParameters& parameters)
{
    const int n = model.channels();
    static const int profileGrid[6] = {49, 13, 9, 7, 5, 5};
    const int grid = profileGrid[std::clamp(n - 3, 0, 5)];
    const DeviceSolver limits(model, totalInkLimit(n, parameters));
    bool free[maxLatticeDimensions];
    double upper[maxLatticeDimensions];
    std::fill(free, free + maxLatticeDimensions, true);
    channelLimits(n, parameters, upper);
    std::vector<Vec3> colours;
    size_t total = 1;
    for (int c = 0; c < n; ++c)
        total *= size_t(grid);
    colours.reserve(total);
    double device[maxLatticeDimensions];
    for (size_t i = 0; i < total; ++i) {
        size_t rest = i;
        for (int c = n - 1; c >= 0; --c) {
            device[c] = double(rest % size_t(grid)) / (grid - 1);
            rest /= size_t(grid);
        }
        limits.project(device, free, upper);
        colours.push_back(model.evaluate(device));
    }
    return GamutBoundary(colours, surfaceGrids(model, limits, totalInkLimit(n, parameters), upper));
}

// The darkest colours a printer makes lean to a hue (its deepest overprints),
// so the neutral axis is followed down instead: from a mid grey in steps,
// each separation started from the inks of the grey above it, to where the
// printer no longer reaches the neutral; the last step is narrowed by halving.
Vec3 darkestNeutral(const PrinterModel& model, const GamutBoundary& boundary, const InkSeparator& separator)
{
    const int n = model.channels();
    double device[maxLatticeDimensions] = {0};
    double lightness = 0.5 * (boundary.darkest() + boundary.lightest());
    if (separator.separate({lightness, 0, 0}, device, nullptr) > InkSeparator::reachTolerance) {
        // No grey to start from: the printer's nearest to black.
        separator.separate(boundary.clip({0, 0, 0}, 1.0), device, nullptr);
        return model.evaluate(device);
    }
    constexpr double largestStep = 8, smallestStep = 0.01;
    double step = 2;
    double trial[maxLatticeDimensions];
    while (step >= smallestStep) {
        const double next = lightness - step;
        if (next >= 0 && separator.separate({next, 0, 0}, trial, device) <= InkSeparator::reachTolerance) {
            lightness = next;
            std::copy(trial, trial + n, device);
            step = std::min(2 * step, largestStep);
        } else {
            step /= 2;
        }
    }
    return model.evaluate(device);
}

int buildPrinterProfile(const std::vector<Patch>& patches, const BuildParameters& parameters,
    const std::string& outputPath, BuildMonitor* monitor, BuildReport* report)
{
    BuildReport local;
    Build build(parameters, monitor, report ? *report : local);
    return build.run(patches, outputPath);
}

}
