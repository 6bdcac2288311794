/*
 * Turns simulated ink mixtures into chart data and feeds that to the engine, for printer profiles
 * or device-link parameters. Ink grids or RGB steps go through Press::spectrum, and the result is
 * stored beside its device colour in a Chart, as a spectrum or as L*a*b* from the Colorimeter.
 * buildPrinterProfile and linkParams then pass the chart's raw handle arrays to the engine, so the
 * Chart has to stay alive while they run. linkParams only fills in parameters; creating the link
 * from them is left to the caller.
 */
#pragma once

#include "EngineTestSupport.h"

#include <QuorvaneDevice/Simulator.h>

#include <lcms2.h>

#include <QString>
#include <QVector>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <random>
#include <vector>

// Two presses of the simulator, their measured charts and printer profiles,
// and device-link requests between them: shared by the device-link tests and
// the link benchmark.
namespace LinkTest {

using EngineTest::Color;
using EngineTest::color;
using EngineTest::coordinates;
using EngineTest::text;

struct LinkParamsReleaser {
    void operator()(_QuvProfileParams* params) const noexcept { QuvLinkProfileParamsRelease(params); }
};
using LinkParams = std::unique_ptr<_QuvProfileParams, LinkParamsReleaser>;

struct MapReleaser {
    void operator()(_QuvNameValueMap* map) const noexcept { QuvNameValueMapRelease(map); }
};
using Map = std::unique_ptr<_QuvNameValueMap, MapReleaser>;

inline Map linkNames(const QString& source, const QString& destination)
{
    // The empty unique_ptr strings below are temporaries that live until their call returns, while
    // the map itself passes to the caller.
    Map map(QuvNameValueMapCreate(nullptr));
    QuvNameValueMapAddValue(map.get(), text("DeviceLinkSourceProfileName").get(), text(source).get(), nullptr);
    QuvNameValueMapAddValue(map.get(), text("DeviceLinkDestinationProfileName").get(), text(destination).get(),
                            nullptr);
    return map;
}

using Ink = std::array<double, 4>; // CMYK 0-100

struct DefinitionReleaser {
    void operator()(_QuvColorSpaceDefinition* definition) const noexcept { QuvColorSpaceDefinitionRelease(definition); }
};
using Definition = std::unique_ptr<_QuvColorSpaceDefinition, DefinitionReleaser>;

// L*a*b* of reflectance spectra, seen under D50 or illuminant A (2 degree).
class Colorimeter {
public:
    Colorimeter() : d50_(QuvCreateD502degLabColorSpaceDefinition())
    {
        // The illuminant handle is needed only to create the definition, so it is released here;
        // the two definitions live as long as the Colorimeter.
        QuvIlluminantRef a = QuvIlluminantCreateForStandard(kQuvIlluminant_A, nullptr);
        underA_.reset(QuvCreateColorSpaceWithSpaceIllumAndObserver(kQuvColorSpace_Lab, a, kQuvObserver_CIE1931_2deg,
                                                                   nullptr));
        QuvIlluminantRelease(a);
    }
    cmsCIELab lab(const std::vector<double>& spectrum, bool illuminantA = false) const
    {
        const Color reflectance = color(spectrum, kQuvColorSpace_Spectral);
        const Color converted(
            QuvConvertColorWithColorSpaceDefinition(reflectance.get(), illuminantA ? underA_.get() : d50_.get(), nullptr));
        // A failed conversion gives L* = -1, which no real colour has, so a caller can tell it
        // from a measurement.
        const std::vector<double> v = converted ? coordinates(converted.get()) : std::vector<double>{-1, 0, 0};
        return {v[0], v[1], v[2]};
    }

private:
    Definition d50_;
    Definition underA_;
};

// A press of the simulator: "A" coated, "B" uncoated with a smaller gamut.
struct Press {
    QString id;
    std::vector<double> spectrum(const Ink& ink) const
    {
        // Inks are 0 to 100 here but 0 to 1 in the simulator, so 40 percent cyan is passed as 0.4.
        const QVector<double> r = quvsim::World::instance().printer()->reflectance(
            id, {ink[0] / 100, ink[1] / 100, ink[2] / 100, ink[3] / 100}, quvsim::Condition::M2);
        return std::vector<double>(r.begin(), r.end());
    }
};

// A measured chart: device targets and the colours measured from them.
struct Chart {
    std::vector<Color> targets;
    std::vector<Color> measured;
    // Borrowed pointers to the colours owned above, laid out as the plain arrays the engine calls
    // take. They stay valid when the owning vectors grow, because that moves the unique_ptrs and
    // not the colours.
    std::vector<QuvColorRef> targetHandles;
    std::vector<QuvColorRef> measuredHandles;

    // Adding through here keeps the four vectors the same length and in the same order, so that
    // index i means one patch in all of them.
    void add(Color target, Color measurement)
    {
        targets.push_back(std::move(target));
        measured.push_back(std::move(measurement));
        targetHandles.push_back(targets.back().get());
        measuredHandles.push_back(measured.back().get());
    }
    int count() const { return int(targets.size()); }
};

// Every combination of the levels, black changing fastest: n levels give n^4 inks, so the six
// levels of pressChart make 1296 patches. If the levels start at 0, the first ink is bare paper.
inline std::vector<Ink> gridInks(const std::vector<double>& levels)
{
    std::vector<Ink> inks;
    for (double c : levels)
        for (double m : levels)
            for (double y : levels)
                for (double k : levels)
                    inks.push_back({c, m, y, k});
    return inks;
}

// The press's chart measured as spectra, or as L*a*b* with Gaussian noise.
inline Chart pressChart(const Press& press, const Colorimeter& meter, double labNoise = -1, unsigned seed = 1)
{
    Chart chart;
    // A fixed seed makes the noise repeatable from run to run.
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0, std::max(labNoise, 0.0));
    for (const Ink& ink : gridInks({0, 20, 40, 60, 80, 100})) {
        const std::vector<double> spectrum = press.spectrum(ink);
        Color target = color({ink[0], ink[1], ink[2], ink[3]}, kQuvColorSpace_CMYK);
        // A negative labNoise, the default, asks for spectra; seed and meter then have no effect
        // on the chart.
        if (labNoise < 0) {
            chart.add(std::move(target), color(spectrum, kQuvColorSpace_Spectral));
        } else {
            const cmsCIELab lab = meter.lab(spectrum);
            // Bare paper gets no noise and draws no random numbers, so its patch keeps the
            // measured colour apart from the L* clamp. The exact comparison works because the
            // grid's levels are plain constants.
            const bool paper = ink == Ink{0, 0, 0, 0};
            // The braces fix the order of the draws as L*, a*, b*, which function arguments would
            // not. L* is held within 0.5 to 99, so 98.8 with noise of 0.6 ends at 99.
            chart.add(std::move(target), color({std::clamp(lab.L + (paper ? 0 : noise(random)), 0.5, 99.0),
                                                lab.a + (paper ? 0 : noise(random)),
                                                lab.b + (paper ? 0 : noise(random))},
                                               kQuvColorSpace_Lab));
        }
    }
    return chart;
}

// An RGB printer: the press A driven through a plain RGB-to-CMY driver.
inline Ink rgbDriven(const std::array<double, 3>& rgb)
{
    // Each ink is the complement of its channel: 255 gives no ink, 51 gives 80 percent and 0 gives
    // 100. Black is never used.
    return {100 - rgb[0] / 2.55, 100 - rgb[1] / 2.55, 100 - rgb[2] / 2.55, 0};
}

inline Chart rgbChart(const Press& press)
{
    Chart chart;
    // Nine levels give 9^3 = 729 patches; the last step is 31, not 32, so that the scale ends at
    // 255. The targets stay in RGB while the spectra come from the inks behind them.
    const std::vector<double> levels{0, 32, 64, 96, 128, 160, 192, 224, 255};
    for (double r : levels)
        for (double g : levels)
            for (double b : levels)
                chart.add(color({r, g, b}, kQuvColorSpace_RGB), color(press.spectrum(rgbDriven({r, g, b})),
                                                                      kQuvColorSpace_Spectral));
    return chart;
}

struct Stream {
    QuvStreamHandle handle = QuvCxf3OpenStream(nullptr);
    ~Stream() { QuvCxf3CloseStream(handle, nullptr); }
};

// A printer profile built through the engine with the chart embedded. A
// maximum black above 0 gives it the program's black generation: preset 4
// from black start 40 up to that maximum, intelligent black.
inline KZRStatus buildPrinterProfile(const Chart& chart, QuvColorSpace space, int inkLimit, const QString& path,
                                     double maximumBlack = 0)
{
    QuvProfilePrinterParamsRef params = QuvProfilePrinterParamsCreate(nullptr);
    QuvProfilePrinterParamsSetColorSpace(params, space, nullptr);
    // For other colour spaces inkLimit is ignored.
    if (space == kQuvColorSpace_CMYK) {
        QuvInkLimitRef limit = QuvInkLimitCreate(kQuvColorSpace_CMYK, inkLimit, nullptr);
        QuvProfilePrinterParamsSetInkLimit(params, limit, nullptr);
        QuvInkLimitRelease(limit);
    }
    if (maximumBlack > 0) {
        double* black = nullptr;
        double* position = nullptr;
        int count = 0;
        QuvBlackGenerationGetPresetBlackCurve(4, &black, &position, &count, 40, maximumBlack, nullptr);
        QuvBlackGenerationRef generation = QuvBlackGenerationCreate(false, true, black, position, count, 4, 50, nullptr);
        QuvProfilePrinterParamsSetBlackGeneration(params, generation, nullptr);
        QuvBlackGenerationRelease(generation);
    }
    QuvProfilePrinterParamsSetTableSizeAToBWithEnum(params, 2, space, nullptr);
    QuvProfilePrinterParamsSetTableSizeBToAWithEnum(params, 2, nullptr);
    QuvProfilePrinterParamsSetEnableCxfData(params, true, nullptr);
    // Declared before the map, the stream is closed last on return, after the profile and the
    // parameters have been released.
    Stream stream;
    // This call takes the measured colours before the targets, and the one that creates the
    // profile takes them the other way round. Both arrays have the same type, so the compiler will
    // not notice a swap.
    QuvCxf3AddData(stream.handle, chart.count(), chart.measuredHandles.data(),
                   chart.targetHandles.data(), params, nullptr, nullptr, nullptr);
    Map meta(QuvNameValueMapCreate(nullptr));
    // Stays -1 if the call below writes no status.
    KZRStatus status = -1;
    QuvDeviceProfileRef profile = QuvCxf3CreateProfileAdv(stream.handle,
        chart.targetHandles.data(), chart.measuredHandles.data(), text(path).get(), chart.count(), params, meta.get(),
        nullptr, &status);
    QuvDeviceProfileRelease(profile);
    QuvProfilePrinterParamsRelease(params);
    // KZR_TARGET_INVALID_DATA counts as success here; any other status is passed on as it is.
    return status == KZR_TARGET_INVALID_DATA ? KZR_SUCCESS : status;
}

// What a link is asked for.
struct LinkRequest {
    // Borrowed charts, which must be alive when linkParams runs. With null, linkParams sets no
    // chart data for that side.
    const Chart* input = nullptr;
    const Chart* output = nullptr;
    QString inputProfile;
    QString outputProfile;
    QuvColorSpace inputSpace = kQuvColorSpace_CMYK;
    QuvColorSpace outputSpace = kQuvColorSpace_CMYK;
    int mapping = 1;
    int type = kQuvLinkType_BlackGenParameters;
    int grid = 11;
    // When empty, the ink limit setter is not called at all, which is not the same as passing 0.
    std::optional<double> inkLimit;
    std::vector<std::array<double, 4>> preserved; // component, tone range, colour range, solid mapping + 1
    double inputSmoothing = 50;
    double outputSmoothing = 50;
    double inputSaturation = 50;
    // Sends the perceptual settings even when inputSaturation is the neutral 50, so that a test
    // can pass neutral values explicitly.
    bool setNeutralPerceptual = false;
};

// The input side goes to the setters named Target and the output side to those named Source, for
// smoothing, perceptual settings and chart data alike. Keep the two sides together when adding a
// setting.
inline LinkParams linkParams(const LinkRequest& r)
{
    LinkParams params(QuvLinkProfileParamsCreate(r.outputSpace, r.inputSpace, nullptr));
    QuvLinkProfileParamsSetGamutMapping(params.get(), r.mapping, nullptr);
    QuvLinkProfileParamsSetTableDimensions(params.get(), r.grid, nullptr);
    QuvLinkProfileParamsSetLinkType(params.get(), r.type, nullptr);
    if (r.inkLimit)
        QuvLinkProfileParamsSetInkLimit(params.get(), *r.inkLimit, nullptr);
    // The first and last numbers are cut to int: an entry {3, 40, 60, 1} is passed as component 3,
    // ranges 40 and 60, and 1.
    for (const auto& p : r.preserved)
        QuvLinkProfileParamsSetPreserveColorWithSpreadAndMappingSettings(params.get(), int(p[0]), p[1], p[2], int(p[3]),
                                                                         nullptr);
    QuvLinkProfileParamsSetTargetSmoothing(params.get(), r.inputSmoothing, nullptr);
    QuvLinkProfileParamsSetSourceSmoothing(params.get(), r.outputSmoothing, nullptr);
    // The four perceptual values are sent together or not at all. An inputSaturation of 70 sends
    // 70 and three times 50; at 50 without the flag, nothing is sent.
    if (r.inputSaturation != 50 || r.setNeutralPerceptual) {
        QuvLinkProfileParamsSetTargetPerceptualSaturation(params.get(), r.inputSaturation, nullptr);
        QuvLinkProfileParamsSetTargetPerceptualContrast(params.get(), 50, nullptr);
        QuvLinkProfileParamsSetSourcePerceptualSaturation(params.get(), 50, nullptr);
        QuvLinkProfileParamsSetSourcePerceptualContrast(params.get(), 50, nullptr);
    }
    if (r.input)
        QuvLinkProfileParamsSetTargetData(params.get(), r.input->targetHandles.data(), r.input->measuredHandles.data(),
                                          r.input->count(), nullptr);
    if (r.output)
        QuvLinkProfileParamsSetSourceData(params.get(), r.output->targetHandles.data(),
                                          r.output->measuredHandles.data(), r.output->count(), nullptr);
    return params;
}

}
