#include "DeviceLinkRenderer.h"

#include "BlackGenerationCurves.h"
#include "DeviceSolver.h"
#include "GamutMapper.h"
#include "ParallelRunner.h"
#include "PrinterCharacterisation.h"
#include "PrinterModelFitter.h"
#include "ProfileTables.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Quartzel::PrinterProfile {

namespace LinkRendering {

// The output separation is tabulated on this L*a*b* lattice and refined per node.
constexpr int labLightnessPoints = 17;
constexpr int labChromaPoints = 25;
constexpr double labChromaRange = 128.0;
constexpr int polishIterations = 12;
// Colour difference (CIE 1976) the refinement accepts before black moves.
constexpr double reachableError = 0.5;
constexpr int preserveBlackIterations = 30;
// Colour difference (CIE 1976) at which preserved black gives way, and the
// halvings of the search for the black that reaches the colour.
constexpr double preservedBlackError = 1.0;
constexpr int blackSearchSteps = 6;
constexpr int rampSamples = 65;
// Reflectance bands of a spectrum and how many the spectral models fit at once.
constexpr int spectralBands = 36;
constexpr double spectralScale = 100.0;
// Weight of the colour difference against the spectral difference.
constexpr double spectralColourWeight = 0.02;

using Cancel = std::function<bool()>;
using Progress = std::function<void(double)>;

// A printer as the link sees it: its model, its gamut and, on the output side,
// its separation.
struct Printer {
    int channels = 0;
    PreparedChart chart;
    std::optional<PrinterModel> model;
    std::unique_ptr<GamutBoundary> boundary;
    std::unique_ptr<InkSeparator> separator;
    std::unique_ptr<GamutMapper> mapper;
    BuildParameters parameters;
    std::vector<PrinterModel> spectralModels; // three bands each
};

// The curvature weight of a side's smoothing: a quarter of the default at
// 0, four times it at 100.
double smoothingWeight(double smoothing)
{
    return defaultSmoothingWeight * std::pow(4.0, (std::clamp(smoothing, 0.0, 100.0) - 50) / 50);
}

// Fitted models of recent links: a link built again with other settings for
// the same printers (same chart data and smoothing) reuses them.
class ModelCache {
public:
    static ModelCache& instance()
    {
        static ModelCache cache;
        return cache;
    }

    std::optional<PrinterModel> find(const std::string& key)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& entry : m_entries)
            if (entry.first == key)
                return entry.second;
        return std::nullopt;
    }

    void keep(std::string key, const PrinterModel& model)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.emplace(m_entries.begin(), std::move(key), model);
        if (m_entries.size() > cachedModels)
            m_entries.pop_back();
    }

private:
    static constexpr size_t cachedModels = 4;
    std::mutex m_mutex;
    std::vector<std::pair<std::string, PrinterModel>> m_entries; // newest first
};

// What a side's model depends on, as bytes.
std::string modelKey(const LinkSide& side)
{
    std::string key;
    const auto append = [&key](const void* data, size_t size) {
        key.append(static_cast<const char*>(data), size);
    };
    const int space = int(side.space);
    append(&space, sizeof space);
    append(&side.smoothing, sizeof side.smoothing);
    for (const Patch& patch : side.patches) {
        append(patch.device.data(), patch.device.size() * sizeof(double));
        append(patch.lab, sizeof patch.lab);
    }
    return key;
}

// The model of a side whose patches are its profile's colours at the nodes
// of a lattice: those colours are its nodes.
int latticeModel(const PreparedChart& chart, int points, std::optional<PrinterModel>& model, std::string& message)
{
    const int channels = chart.samples.dimensions;
    const LatticeGeometry geometry(channels, points);
    if (chart.samples.values.size() != geometry.nodeCount()) {
        message = "the profile's colours do not fill their lattice";
        return StatusBadParameter;
    }
    for (size_t node = 0; node < geometry.nodeCount(); ++node)
        for (int c = 0; c < channels; ++c)
            if (std::fabs(chart.samples.points[node * size_t(channels) + size_t(c)]
                    - geometry.nodeCoordinate(node, c)) > 1e-6) {
                message = "the profile's colours do not fill their lattice";
                return StatusBadParameter;
            }
    model.emplace(std::vector<ChannelShaping>(size_t(channels)), geometry, chart.samples.values);
    model->setNode(chart.whiteSample, {100, 0, 0});
    return StatusSuccess;
}

int characterise(const LinkSide& side, const BuildParameters& parameters, Printer& printer,
    const Cancel& cancelled, const Progress& progress, std::string& message)
{
    printer.parameters = parameters;
    printer.parameters.space = side.space;
    if (const int status = prepareChart(side.patches, side.space, printer.chart, message))
        return status;
    printer.channels = printer.chart.samples.dimensions;
    if (side.latticePoints > 0) {
        if (const int status = latticeModel(printer.chart, side.latticePoints, printer.model, message))
            return status;
    } else {
        // A lattice of the medium profile table size: a link needs the
        // printer's colour between the patches, not a finer lattice than its
        // charts carry.
        const std::string key = modelKey(side);
        printer.model = ModelCache::instance().find(key);
        if (!printer.model) {
            printer.model = fitPrinterModel(printer.chart, smoothingWeight(side.smoothing), TableSize::Medium,
                cancelled, progress);
            if (!printer.model)
                return StatusCancelled;
            ModelCache::instance().keep(key, *printer.model);
        }
    }
    printer.boundary = std::make_unique<GamutBoundary>(sampleGamutBoundary(*printer.model, printer.parameters));
    // Both sides' black points are the darkest neutral they print within
    // their limits: one printer linked to itself keeps its tones.
    printer.separator = std::make_unique<InkSeparator>(*printer.model, *printer.boundary, printer.parameters);
    printer.boundary->setBlackPoint(darkestNeutral(*printer.model, *printer.boundary, *printer.separator));
    printer.mapper = std::make_unique<GamutMapper>(*printer.boundary, printer.parameters);
    return StatusSuccess;
}

// Spectral models: the lattice fit of the colour model, three bands at a time.
bool fitSpectra(const LinkSide& side, Printer& printer, const Cancel& cancelled)
{
    const FitSamples& colour = printer.chart.samples;
    // The prepared chart merged identical patches: pair spectra by device values.
    for (int first = 0; first < spectralBands; first += 3) {
        FitSamples samples;
        samples.dimensions = colour.dimensions;
        for (size_t i = 0; i < side.patches.size(); ++i) {
            const std::vector<double>& spectrum = side.spectra[i];
            for (int c = 0; c < colour.dimensions; ++c)
                samples.points.push_back(side.patches[i].device[size_t(c)] / (side.space == DeviceSpace::Rgb ? 255.0 : 100.0));
            Vec3 value{};
            for (int b = 0; b < 3; ++b)
                value[size_t(b)] = spectralScale * spectrum[size_t(std::min(first + b, spectralBands - 1))];
            samples.values.push_back(value);
            samples.weights.push_back(1.0);
        }
        ModelFitSettings settings;
        settings.finalPoints = aToBGridPoints(colour.dimensions, TableSize::Small);
        settings.preliminaryPoints = std::min(5, settings.finalPoints);
        settings.smoothing = defaultSmoothingWeight;
        const PrinterModelFitter fitter(samples, settings);
        std::optional<PrinterModel> model = fitter.fit(cancelled, [](double) {});
        if (!model)
            return false;
        printer.spectralModels.push_back(std::move(*model));
    }
    return true;
}

// A side's device channels read as amounts of colourant (0 none, 1 full):
// ink channels as they are, RGB channels as their complements, so that red
// is full magenta and yellow, and grey is equal cyan, magenta and yellow.
class Colourants {
public:
    Colourants(DeviceSpace space, int channels) : m_rgb(space == DeviceSpace::Rgb), m_channels(channels) {}

    int channels() const { return m_channels; }
    double amount(const double* device, int channel) const
    {
        return m_rgb ? 1 - device[channel] : device[channel];
    }
    double device(double amount) const { return m_rgb ? 1 - amount : amount; }
    // Device values of the bare paper.
    void paper(double* device) const { std::fill(device, device + m_channels, m_rgb ? 1.0 : 0.0); }

    // The channels that print a component: one ink, the two of a secondary,
    // black; on an RGB side black is the neutral of all three.
    std::vector<int> inksOf(int component) const
    {
        switch (component) {
        case LinkCyan: return {0};
        case LinkMagenta: return {1};
        case LinkYellow: return {2};
        case LinkBlack: return m_rgb ? std::vector<int>{0, 1, 2} : std::vector<int>{3};
        case LinkRed: return {1, 2};
        case LinkGreen: return {0, 2};
        default: return {0, 1};
        }
    }
    // Whether the component is the grey of several equal channels.
    bool neutral(int component) const { return m_rgb && component == LinkBlack; }

private:
    bool m_rgb;
    int m_channels;
};

// Matches an amount of one colourant combination on the input to the amount
// on the output that prints the same lightness (0 to 0, monotone).
class RampMatch {
public:
    RampMatch(const PrinterModel& input, const Colourants& inputSide, const std::vector<int>& inputInks,
        const PrinterModel& output, const Colourants& outputSide, const std::vector<int>& outputInks)
    {
        const std::vector<double> inLightness = ramp(input, inputSide, inputInks);
        const std::vector<double> outLightness = ramp(output, outputSide, outputInks);
        m_amounts.resize(rampSamples);
        for (int i = 0; i < rampSamples; ++i) {
            const double wanted = inLightness[size_t(i)];
            int j = 1;
            while (j < rampSamples && outLightness[size_t(j)] > wanted)
                ++j;
            if (j >= rampSamples) {
                m_amounts[size_t(i)] = 1.0;
                continue;
            }
            const double upper = outLightness[size_t(j - 1)];
            const double lower = outLightness[size_t(j)];
            const double t = upper > lower ? std::clamp((upper - wanted) / (upper - lower), 0.0, 1.0) : 1.0;
            m_amounts[size_t(i)] = (j - 1 + t) / (rampSamples - 1);
        }
        m_amounts[0] = 0;
        for (int i = 1; i < rampSamples; ++i)
            m_amounts[size_t(i)] = std::max(m_amounts[size_t(i)], m_amounts[size_t(i - 1)]);
    }

    double operator()(double amount) const
    {
        const double x = std::clamp(amount, 0.0, 1.0) * (rampSamples - 1);
        const int i = std::min(int(x), rampSamples - 2);
        const double t = x - i;
        return m_amounts[size_t(i)] * (1 - t) + m_amounts[size_t(i + 1)] * t;
    }

private:
    // Lightness along the ramp from the paper, made non-increasing.
    static std::vector<double> ramp(const PrinterModel& model, const Colourants& side, const std::vector<int>& inks)
    {
        std::vector<double> lightness(rampSamples);
        double device[maxLatticeDimensions] = {0};
        side.paper(device);
        for (int i = 0; i < rampSamples; ++i) {
            for (int ink : inks)
                device[ink] = side.device(double(i) / (rampSamples - 1));
            lightness[size_t(i)] = model.evaluate(device)[0];
            if (i > 0)
                lightness[size_t(i)] = std::min(lightness[size_t(i)], lightness[size_t(i - 1)]);
        }
        return lightness;
    }

    std::vector<double> m_amounts;
};

struct Preservation {
    PreservedComponent settings;
    std::vector<int> inputInks;
    std::vector<int> outputInks;
    bool neutralInput = false;
    RampMatch match;
};

// The output separation tabulated on an L*a*b* lattice (colorimetric
// clipping into the output gamut), looked up by trilinear interpolation.
class SeparationLattice {
public:
    SeparationLattice(const Printer& printer, unsigned threads, const Cancel& cancelled, const Progress& progress)
        : m_channels(printer.channels)
        , m_values(size_t(labLightnessPoints * labChromaPoints * labChromaPoints * m_channels))
    {
        std::atomic<size_t> done{0};
        const size_t rows = size_t(labLightnessPoints * labChromaPoints);
        m_complete = runParallel(rows, threads, [&](size_t row) {
            const int l = int(row) / labChromaPoints;
            const int a = int(row) % labChromaPoints;
            double device[maxLatticeDimensions] = {0};
            bool started = false;
            for (int b = 0; b < labChromaPoints; ++b) {
                const Vec3 lab = printer.mapper->colorimetric(nodeLab(l, a, b));
                printer.separator->separate(lab, device, started ? device : nullptr);
                started = true;
                std::copy(device, device + m_channels, m_values.begin() + std::ptrdiff_t(index(l, a, b)));
            }
            progress(double(++done) / rows);
        }, cancelled);
    }

    bool complete() const { return m_complete; }

    void lookUp(const Vec3& lab, double* device) const
    {
        const double x[3] = {std::clamp(lab[0] / 100, 0.0, 1.0) * (labLightnessPoints - 1),
            std::clamp((lab[1] + labChromaRange) / (2 * labChromaRange), 0.0, 1.0) * (labChromaPoints - 1),
            std::clamp((lab[2] + labChromaRange) / (2 * labChromaRange), 0.0, 1.0) * (labChromaPoints - 1)};
        const int last[3] = {labLightnessPoints - 2, labChromaPoints - 2, labChromaPoints - 2};
        int cell[3];
        double t[3];
        for (int i = 0; i < 3; ++i) {
            cell[i] = std::min(int(x[i]), last[i]);
            t[i] = x[i] - cell[i];
        }
        std::fill(device, device + m_channels, 0.0);
        for (int corner = 0; corner < 8; ++corner) {
            double weight = 1;
            int at[3];
            for (int i = 0; i < 3; ++i) {
                const bool high = (corner >> i) & 1;
                at[i] = cell[i] + (high ? 1 : 0);
                weight *= high ? t[i] : 1 - t[i];
            }
            if (weight == 0)
                continue;
            const double* node = &m_values[index(at[0], at[1], at[2])];
            for (int c = 0; c < m_channels; ++c)
                device[c] += weight * node[c];
        }
    }

private:
    static Vec3 nodeLab(int l, int a, int b)
    {
        const double step = 2 * labChromaRange / (labChromaPoints - 1);
        return {100.0 * l / (labLightnessPoints - 1), -labChromaRange + step * a, -labChromaRange + step * b};
    }
    size_t index(int l, int a, int b) const
    {
        return size_t((l * labChromaPoints + a) * labChromaPoints + b) * size_t(m_channels);
    }

    int m_channels;
    std::vector<double> m_values;
    bool m_complete = false;
};

class Renderer {
public:
    Renderer(const LinkSide& input, const LinkSide& output, const LinkSettings& settings, BuildMonitor* monitor)
        : m_inputSide(input)
        , m_outputSide(output)
        , m_settings(settings)
        , m_progress(monitor)
    {
    }

    int run(LinkTable& table, std::string& message);

private:
    bool cancelled() const { return m_progress.cancelled(); }
    void progress(double percent) { m_progress.report(percent); }
    int check(std::string& message) const;
    Vec3 mapped(const Vec3& inputLab) const;
    Vec3 colorimetric(const Vec3& lab) const;
    Vec3 adjustedInput(const Vec3& lab) const;
    void colourManaged(const double* input, const Vec3& target, double* output) const;
    void preserveBlack(const double* input, const Vec3& target, double* output) const;
    void nearestBlack(const Vec3& target, double from, double tolerance, double* device) const;
    double solveHoldingBlack(const Vec3& target, double* device, const DeviceSolver& solver) const;
    void spectralMatch(const double* input, double* output) const;
    bool preserve(const double* input, double* output) const;
    void limit(double* output) const;
    void renderNode(const double* input, double* output) const;
    Colourants inputColourants() const { return {m_inputSide.space, m_input.channels}; }
    Colourants outputColourants() const { return {m_outputSide.space, m_output.channels}; }

    const LinkSide& m_inputSide;
    const LinkSide& m_outputSide;
    const LinkSettings& m_settings;
    RisingProgress m_progress;
    Printer m_input;
    Printer m_output;
    std::unique_ptr<SeparationLattice> m_lattice;
    std::unique_ptr<DeviceSolver> m_solver;
    std::unique_ptr<DeviceSolver> m_unlimitedSolver; // the output model without the total ink limit
    std::unique_ptr<RampMatch> m_blackMatch;
    std::vector<Preservation> m_preserved;
};

bool inkBased(DeviceSpace space)
{
    return space != DeviceSpace::Rgb;
}

int Renderer::check(std::string& message) const
{
    const bool inks = inkBased(m_inputSide.space) && inkBased(m_outputSide.space);
    if (m_settings.gridPoints < 2 || m_settings.gridPoints > 255) {
        message = "table size out of range";
        return StatusBadParameter;
    }
    if (m_settings.separation == LinkSeparation::PreserveBlack && !inks) {
        message = "black can be preserved between ink printers only";
        return StatusBadParameter;
    }
    if (m_settings.separation == LinkSeparation::SpectralMatch) {
        const auto complete = [](const LinkSide& side) {
            return !side.patches.empty() && side.spectra.size() == side.patches.size()
                && std::all_of(side.spectra.begin(), side.spectra.end(),
                    [](const std::vector<double>& s) { return int(s.size()) >= spectralBands; });
        };
        if (!complete(m_inputSide) || !complete(m_outputSide)) {
            message = "a spectral match needs measured spectra on both sides";
            return StatusSpectralParamsMismatch;
        }
    }
    for (const PreservedComponent& p : m_settings.preserved)
        if (p.component < LinkCyan || p.component > LinkBlue || p.toneRange < 0 || p.toneRange > 100
            || p.colorRange < 0 || p.colorRange > 100) {
            message = "preserved colour out of range";
            return StatusBadParameter;
        }
    return StatusSuccess;
}

// Perceptual adjustments of the input side: chroma and the lightness
// contrast about L* 50, both neutral at 50.
Vec3 Renderer::adjustedInput(const Vec3& lab) const
{
    const double chromaFactor = 1 + 0.5 * (std::clamp(m_inputSide.saturation, 0.0, 100.0) - 50) / 50;
    const double contrastFactor = 1 + 0.5 * (std::clamp(m_inputSide.contrast, 0.0, 100.0) - 50) / 50;
    const double lightness = std::clamp(50 + (lab[0] - 50) * contrastFactor, 0.0, 100.0);
    return {lightness, lab[1] * chromaFactor, lab[2] * chromaFactor};
}

// The input colour (media-relative) brought into the output gamut.
Vec3 Renderer::mapped(const Vec3& inputLab) const
{
    switch (m_settings.mapping) {
    case LinkMapping::Absolute: {
        const Vec3 absolute = relativeToAbsoluteLab(inputLab, m_input.chart.mediaWhiteXyz);
        return colorimetric(absoluteToRelativeLab(absolute, m_output.chart.mediaWhiteXyz));
    }
    case LinkMapping::Relative:
        return colorimetric(inputLab);
    case LinkMapping::RelativeBlackPoint:
        return colorimetric(m_output.mapper->fromPerceptualPcs(m_input.mapper->toPerceptualPcs(inputLab)));
    case LinkMapping::Perceptual:
        return colorimetric(m_output.mapper->perceptualFrom(*m_input.mapper, adjustedInput(inputLab)));
    }
    return inputLab;
}

// A colour clipped into the output gamut; one just beyond the sampled
// boundary is kept where the output model prints it within the ink limits.
Vec3 Renderer::colorimetric(const Vec3& lab) const
{
    const Vec3 clipped = m_output.mapper->colorimetric(lab);
    const double beyond = deltaE76(clipped, lab);
    if (beyond == 0 || beyond > GamutBoundary::clipMargin)
        return clipped;
    const int n = m_output.channels;
    double device[maxLatticeDimensions];
    m_lattice->lookUp(clipped, device);
    bool free[maxLatticeDimensions] = {false};
    double upper[maxLatticeDimensions] = {0};
    for (int c = 0; c < n; ++c) {
        free[c] = true;
        upper[c] = c == 3 ? blackInkLimit(m_output.parameters) : 1.0;
    }
    return m_solver->solve(lab, device, free, upper, polishIterations) <= reachableError ? lab : clipped;
}

// The output separation's answer, refined on the output model with black
// (and extra inks) kept as the separation set them.
void Renderer::colourManaged(const double*, const Vec3& target, double* output) const
{
    const int n = m_output.channels;
    m_lattice->lookUp(target, output);
    bool free[maxLatticeDimensions] = {false};
    double upper[maxLatticeDimensions] = {0};
    for (int c = 0; c < n; ++c) {
        free[c] = n == 3 || c < 3;
        upper[c] = c == 3 ? blackInkLimit(m_output.parameters) : 1.0;
    }
    double refined[maxLatticeDimensions];
    std::copy(output, output + n, refined);
    double error = m_solver->error(target, output);
    const double polished = m_solver->solve(target, refined, free, upper, polishIterations);
    if (polished < error) {
        error = polished;
        std::copy(refined, refined + n, output);
    }
    // Where the interpolated black cannot reach the colour, black moves too.
    if (error > reachableError && n >= 4) {
        free[3] = true;
        if (m_solver->solve(target, refined, free, upper, polishIterations) < error)
            std::copy(refined, refined + n, output);
    }
}

// Black follows the input's black through the lightness match of the two
// black ramps; cyan, magenta and yellow are solved for the colour with it.
// Where that black cannot reach the colour, black moves towards the
// separation's, no further than the colour needs: down for a light colour
// under more black than the output needs; up in place of the grey the input
// prints with its colour inks (no more than the least of its cyan, magenta
// and yellow), and beyond that only where the ink limit keeps the colour
// inks from the colour. A clean colour of one or two inks thus keeps the
// input's black also where only more black would reach the edge of the
// output's gamut.
// The black that follows the input's is not held to the output's black limit.
void Renderer::preserveBlack(const double* input, const Vec3& target, double* output) const
{
    const int n = m_output.channels;
    const double kept = (*m_blackMatch)(input[3]);
    // Two starts: the separation's colour inks, and the input's own.
    double error = 1e300;
    for (int start = 0; start < 2; ++start) {
        double device[maxLatticeDimensions] = {0};
        if (start == 0)
            m_lattice->lookUp(target, device);
        else
            for (int c = 0; c < std::min(n, m_input.channels); ++c)
                device[c] = input[c];
        device[3] = kept;
        const double reached = solveHoldingBlack(target, device, *m_solver);
        if (reached < error) {
            error = reached;
            std::copy(device, device + n, output);
        }
    }
    if (error <= preservedBlackError)
        return;
    double managed[maxLatticeDimensions];
    colourManaged(input, target, managed);
    double reachable = std::max(preservedBlackError, m_solver->error(target, managed));
    if (error <= reachable)
        return;
    if (managed[3] <= kept) {
        std::copy(managed, managed + n, output);
        nearestBlack(target, kept, reachable, output);
        return;
    }
    // The grey of the input's colour inks: as much black may come in.
    const double grey = std::clamp(std::min({input[0], input[1], input[2]}), 0.0, 1.0);
    double device[maxLatticeDimensions];
    std::copy(managed, managed + n, device);
    device[3] = std::min(managed[3], kept + grey);
    const double reached = device[3] < managed[3] ? solveHoldingBlack(target, device, *m_solver)
                                                  : m_solver->error(target, device);
    if (reached > reachable) {
        // What that black reaches without the ink limit: black beyond it
        // only makes up for the limit.
        double unlimited[maxLatticeDimensions];
        std::copy(device, device + n, unlimited);
        const double allowed = std::max(reachable,
            solveHoldingBlack(target, unlimited, *m_unlimitedSolver) + preservedBlackError);
        if (reached > allowed) {
            const double grown = device[3];
            std::copy(managed, managed + n, output);
            nearestBlack(target, grown, allowed, output);
            return;
        }
        reachable = allowed;
        if (error <= reachable)
            return;
    }
    if (device[3] <= kept) {
        if (reached < error)
            std::copy(device, device + n, output);
        return;
    }
    std::copy(device, device + n, output);
    nearestBlack(target, kept, reachable, output);
}

// The black nearest `from` that reaches the colour within `tolerance`,
// between it and the black of `device` (which does), each trial started from
// the last that did; device takes the answer.
void Renderer::nearestBlack(const Vec3& target, double from, double tolerance, double* device) const
{
    const int n = m_output.channels;
    const double to = device[3];
    double near = 0;
    double far = 1;
    for (int step = 0; step < blackSearchSteps; ++step) {
        const double share = (near + far) / 2;
        double trial[maxLatticeDimensions];
        std::copy(device, device + n, trial);
        trial[3] = from + share * (to - from);
        if (solveHoldingBlack(target, trial, *m_solver) <= tolerance) {
            far = share;
            std::copy(trial, trial + n, device);
        } else {
            near = share;
        }
    }
}

// Cyan, magenta and yellow solved in place for the colour, black (and extra
// inks) held; returns the colour difference (CIE 1976) left.
double Renderer::solveHoldingBlack(const Vec3& target, double* device, const DeviceSolver& solver) const
{
    bool free[maxLatticeDimensions] = {false};
    double upper[maxLatticeDimensions] = {0};
    for (int c = 0; c < m_output.channels; ++c) {
        free[c] = c < 3;
        upper[c] = 1.0;
    }
    solver.project(device, free, upper);
    return solver.solve(target, device, free, upper, preserveBlackIterations);
}

// Output inks whose reflectance follows the input's, band by band, with a
// small colour term, started from the colorimetric answer.
void Renderer::spectralMatch(const double* input, double* output) const
{
    const int n = m_output.channels;
    std::array<double, spectralBands> wanted{};
    for (size_t m = 0; m < m_input.spectralModels.size(); ++m) {
        const Vec3 v = m_input.spectralModels[m].evaluate(input);
        for (int b = 0; b < 3 && int(3 * m) + b < spectralBands; ++b)
            wanted[3 * m + size_t(b)] = v[size_t(b)];
    }
    const Vec3 target = mapped(m_input.model->evaluate(input));
    const double totalLimit = totalInkLimit(n, m_output.parameters);
    const double blackLimit = n >= 4 ? blackInkLimit(m_output.parameters) : 1.0;
    auto cost = [&](const double* device) {
        double sum = 0;
        for (size_t m = 0; m < m_output.spectralModels.size(); ++m) {
            const Vec3 v = m_output.spectralModels[m].evaluate(device);
            for (int b = 0; b < 3 && int(3 * m) + b < spectralBands; ++b) {
                const double d = v[size_t(b)] - wanted[3 * m + size_t(b)];
                sum += d * d;
            }
        }
        const double e = deltaE2000(m_output.model->evaluate(device), target);
        return sum / spectralBands + spectralColourWeight * e * e * spectralBands;
    };
    auto feasible = [&](double* device) {
        double total = 0;
        for (int c = 0; c < n; ++c) {
            device[c] = std::clamp(device[c], 0.0, c == 3 ? blackLimit : 1.0);
            total += device[c];
        }
        if (totalLimit > 0 && total > totalLimit)
            for (int c = 0; c < n; ++c)
                device[c] *= totalLimit / total;
    };
    // Coordinate search from the colorimetric answer, the step halving.
    double current = cost(output);
    for (double step = 0.04; step > 0.002; step /= 2) {
        bool improved = true;
        for (int round = 0; round < 6 && improved; ++round) {
            improved = false;
            for (int c = 0; c < n; ++c)
                for (double direction : {1.0, -1.0}) {
                    double trial[maxLatticeDimensions];
                    std::copy(output, output + n, trial);
                    trial[c] += direction * step;
                    feasible(trial);
                    const double value = cost(trial);
                    if (value < current) {
                        current = value;
                        std::copy(trial, trial + n, output);
                        improved = true;
                    }
                }
        }
    }
}

// Pure inputs of a preserved colour (and, within the colour range, nearly
// pure ones) print with the component's colourants only: a pure ink or
// secondary, or black; on an RGB side the primaries, secondaries and the
// greys (equal channels). True when the node was changed.
bool Renderer::preserve(const double* input, double* output) const
{
    const Colourants in = inputColourants();
    const Colourants out = outputColourants();
    for (const Preservation& p : m_preserved) {
        double amounts[maxLatticeDimensions] = {0};
        double other = 0;
        double amount = p.neutralInput ? 1.0 : 0.0;
        bool present = true;
        for (int c = 0; c < in.channels(); ++c) {
            amounts[c] = in.amount(input, c);
            if (std::find(p.inputInks.begin(), p.inputInks.end(), c) == p.inputInks.end()) {
                other = std::max(other, amounts[c]);
                continue;
            }
            amount = p.neutralInput ? std::min(amount, amounts[c]) : std::max(amount, amounts[c]);
            present = present && amounts[c] > 0;
        }
        if (!present)
            continue;
        // A grey's colour is how far its channels part.
        if (p.neutralInput)
            for (int c : p.inputInks)
                other = std::max(other, amounts[c] - amount);
        const double range = p.settings.colorRange / 100;
        const double weight = other == 0 ? 1.0 : (range > 0 && other < range ? 1 - other / range : 0.0);
        if (weight <= 0)
            continue;
        const bool solidInput = other == 0 && amount >= 1;
        const bool forced = p.settings.solid == SolidMapping::ForceSolid
            || (p.settings.solid == SolidMapping::PreserveText && p.settings.component == LinkBlack);
        const double tone = p.settings.toneRange / 100;
        // The output colourants follow the input's one by one where both
        // sides print the component alike, else all follow its amount.
        const bool paired = p.inputInks.size() == p.outputInks.size();
        double pure[maxLatticeDimensions];
        out.paper(pure);
        for (size_t i = 0; i < p.outputInks.size(); ++i) {
            const double from = paired && !p.neutralInput ? amounts[p.inputInks[i]] : amount;
            double value = p.match(from);
            if (forced && tone > 0 && from > 1 - tone)
                value += (from - (1 - tone)) / tone * (1.0 - p.match(1.0));
            if (forced && solidInput)
                value = 1.0;
            pure[p.outputInks[i]] = out.device(std::clamp(value, 0.0, 1.0));
        }
        for (int c = 0; c < out.channels(); ++c)
            output[c] = weight * pure[c] + (1 - weight) * output[c];
        return true;
    }
    return false;
}

// Every channel within 0-1, the total within the ink limit (colour inks
// lowered first).
void Renderer::limit(double* output) const
{
    const int n = m_output.channels;
    for (int c = 0; c < n; ++c)
        output[c] = std::clamp(output[c], 0.0, 1.0);
    const double total = totalInkLimit(n, m_output.parameters);
    if (total <= 0)
        return;
    double sum = 0;
    for (int c = 0; c < n; ++c)
        sum += output[c];
    if (sum <= total)
        return;
    const double black = std::min(output[3], total);
    const double colour = sum - output[3];
    const double scale = colour > 0 ? std::max(0.0, total - black) / colour : 0.0;
    for (int c = 0; c < n; ++c)
        output[c] = c == 3 ? black : output[c] * scale;
}

void Renderer::renderNode(const double* input, double* output) const
{
    const Vec3 target = mapped(m_input.model->evaluate(input));
    const bool blackOnly = m_settings.separation == LinkSeparation::PreserveBlack && input[3] > 0
        && std::all_of(input, input + m_input.channels, [&](const double& v) { return &v == input + 3 || v == 0; });
    if (blackOnly) {
        std::fill(output, output + m_output.channels, 0.0);
        output[3] = (*m_blackMatch)(input[3]);
    } else if (m_settings.separation == LinkSeparation::PreserveBlack) {
        preserveBlack(input, target, output);
    } else {
        colourManaged(input, target, output);
        if (m_settings.separation == LinkSeparation::SpectralMatch)
            spectralMatch(input, output);
    }
    preserve(input, output);
    limit(output);
}

int Renderer::run(LinkTable& table, std::string& message)
{
    progress(0);
    if (const int status = check(message))
        return status;
    const Cancel stop = [this] { return cancelled(); };
    BuildParameters inputParameters = m_settings.output;
    // The input prints within its profile's limits, else as it was measured.
    inputParameters.totalInkLimit = m_inputSide.totalInkLimit > 0 ? m_inputSide.totalInkLimit : 800;
    inputParameters.blackInkLimit = m_inputSide.blackInkLimit;
    inputParameters.extraInks.clear();
    if (const int status = characterise(m_inputSide, inputParameters, m_input, stop,
            [this](double f) { progress(12 * f); }, message))
        return status;
    if (const int status = characterise(m_outputSide, withBlackCurveLimit(m_settings.output), m_output, stop,
            [this](double f) { progress(12 + 12 * f); }, message))
        return status;
    if (m_settings.separation == LinkSeparation::SpectralMatch
        && (!fitSpectra(m_inputSide, m_input, stop) || !fitSpectra(m_outputSide, m_output, stop)))
        return StatusCancelled;
    progress(25);
    m_lattice = std::make_unique<SeparationLattice>(m_output, m_settings.output.threads, stop,
        [this](double f) { progress(25 + 20 * f); });
    if (!m_lattice->complete())
        return StatusCancelled;
    m_solver = std::make_unique<DeviceSolver>(*m_output.model,
        totalInkLimit(m_output.channels, m_output.parameters));
    m_unlimitedSolver = std::make_unique<DeviceSolver>(*m_output.model, 0.0);
    const Colourants in = inputColourants();
    const Colourants out = outputColourants();
    if (inkBased(m_inputSide.space) && inkBased(m_outputSide.space))
        m_blackMatch = std::make_unique<RampMatch>(*m_input.model, in, std::vector<int>{3}, *m_output.model, out,
            std::vector<int>{3});
    for (const PreservedComponent& p : m_settings.preserved) {
        const std::vector<int> inputInks = in.inksOf(p.component);
        const std::vector<int> outputInks = out.inksOf(p.component);
        m_preserved.push_back({p, inputInks, outputInks, in.neutral(p.component),
            RampMatch(*m_input.model, in, inputInks, *m_output.model, out, outputInks)});
    }

    table.inputs = m_input.channels;
    table.outputs = m_output.channels;
    table.gridPoints = m_settings.gridPoints;
    size_t count = 1;
    for (int c = 0; c < table.inputs; ++c)
        count *= size_t(table.gridPoints);
    table.nodes.assign(count * size_t(table.outputs), 0.0);
    // Rows along the last input channel, each node started from its neighbour.
    const size_t rowLength = size_t(table.gridPoints);
    const size_t rows = count / rowLength;
    std::atomic<size_t> done{0};
    const bool finished = runParallel(rows, m_settings.output.threads, [&](size_t row) {
        double input[maxLatticeDimensions];
        for (size_t k = 0; k < rowLength; ++k) {
            size_t rest = row * rowLength + k;
            for (int c = table.inputs - 1; c >= 0; --c) {
                input[c] = double(rest % rowLength) / (table.gridPoints - 1);
                rest /= rowLength;
            }
            renderNode(input, &table.nodes[(row * rowLength + k) * size_t(table.outputs)]);
        }
        progress(45 + 50 * double(++done) / double(rows));
    }, stop);
    if (!finished)
        return StatusCancelled;
    return StatusSuccess;
}

}

int profileLatticePoints(int channels)
{
    static const int points[6] = {33, 17, 11, 7, 5, 5};
    return points[std::clamp(channels - 3, 0, 5)];
}

int renderDeviceLink(const LinkSide& input, const LinkSide& output, const LinkSettings& settings,
    BuildMonitor* monitor, LinkTable& table, std::string& message)
{
    LinkRendering::Renderer renderer(input, output, settings, monitor);
    return renderer.run(table, message);
}

}
