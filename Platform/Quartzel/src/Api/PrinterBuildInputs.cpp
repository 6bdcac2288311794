/*
 * Translates the engine's printer parameters, colours and progress control into what the profile
 * builder takes. A build first settles the device space with printerSpaceOf, then makes the build
 * parameters and the patches for that space. The patches pair device values with measurements
 * brought to D50 L*a*b*, by rules that depend on the kind of measurement and on the viewing
 * illuminant. During the build, ProgressMonitor passes percentages out and stop requests in.
 */
#include "PrinterBuildInputs.h"

#include "ColorConversion.h"

#include <algorithm>
#include <cmath>

namespace Quartzel {
namespace PP = PrinterProfile;

namespace {

// The program's table size codes: 1 Small, 2 Medium, 3 Large, 4 the largest
// there is (the builder's Large), 5 None (the coarsest usable grid); the
// engine's choice otherwise (Medium).
PP::TableSize tableSizeOf(int code)
{
    switch (code) {
    case 1:
        return PP::TableSize::Small;
    case 2:
        return PP::TableSize::Medium;
    case 3:
    case 4:
        return PP::TableSize::Large;
    case 5:
        return PP::TableSize::None;
    default:
        return PP::TableSize::Medium;
    }
}

// Pairs the two lists by index and stops at the shorter one, so 5 amounts with 4 positions give 4
// points.
std::vector<PP::CurvePoint> curveOf(const std::vector<double>& amounts, const std::vector<double>& positions)
{
    std::vector<PP::CurvePoint> curve;
    for (size_t i = 0; i < amounts.size() && i < positions.size(); ++i)
        curve.push_back({amounts[i], positions[i]});
    return curve;
}

}

PP::BlackGeneration blackGenerationOf(const BlackGeneration& source)
{
    const BlackGeneration::Settings& s = source.settings;
    PP::BlackGeneration black;
    // The strength is passed on even when a curve follows, so the builder then gets both.
    black.strength = s.strength;
    // A curve needs two points; with fewer the strength's preset applies.
    if (s.black.size() >= 2)
        black.curve = curveOf(s.black, s.lightness);
    black.blackWidth = s.blackWidth;
    black.useMaximumBlack = s.useMaximumBlack;
    black.intelligentBlack = s.intelligentBlack;
    return black;
}

namespace {

// Inks count from 1 and the names from 0, so ink 2 takes the name at index 1. A missing or null
// name, or an ink without settings of its own, leaves those fields at the builder's defaults.
PP::ExtraInkGeneration extraInkOf(const PrinterProfileParams& params, int ink)
{
    PP::ExtraInkGeneration generation;
    const size_t index = size_t(ink - 1);
    if (index < params.extraColorNames.size() && params.extraColorNames[index])
        generation.name = params.extraColorNames[index]->utf8();
    if (const InkGeneration* source = params.extraInkGeneration(ink)) {
        generation.curve = curveOf(source->settings.amounts, source->settings.positions);
        generation.neutralAmount = source->settings.neutralAmount;
        generation.hueLikeness = source->settings.hueLikeness;
        generation.preserveGamut = source->settings.intelligentInk;
    }
    return generation;
}

// Takes out/Matte.v2.icc to Matte.v2, since only the last dot ends the name. A name whose only dot
// comes first, such as .icc, stays whole, and a path that ends in a slash gives an empty name.
std::string baseNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

ColorSpaceDefinitionPtr d50LabDefinition()
{
    return makeRef<ColorSpaceDefinition>(DefinitionKind::Plain, kQuvColorSpace_Lab, IlluminantPtr(),
        kQuvObserver_CIE1931_2deg);
}

// Bradford stands unless the lookup of the code writes another method.
Colorimetry::AdaptationMethod adaptationOf(const PrinterProfileParams& params)
{
    Colorimetry::AdaptationMethod method = Colorimetry::AdaptationMethod::Bradford;
    Colorimetry::adaptationMethodFromCode(params.chromaticAdaptation, method);
    return method;
}

// Chooses between three ways. L*a*b* without a definition of its own is taken as D50 already and
// copied. Spectra with a viewing illuminant are computed under it and adapted to D50. The rest,
// spectra without such an illuminant included, gets the converter's plain conversion.
ColorPtr labWithConverter(const Color& measured, const PrinterProfileParams& params, ColorConverter& converter)
{
    if (measured.colorSpace() == kQuvColorSpace_Lab && !measured.definition())
        return measured.copy();
    // Null without a viewing environment and also when the environment holds no illuminant.
    const Illuminant* viewing = params.viewIlluminant ? params.viewIlluminant->illuminant.get() : nullptr;
    if (measured.isSpectral() && viewing)
        return converter.convertAdapted(measured, *viewing, adaptationOf(params));
    return converter.convert(measured);
}

}

bool isPrinterSpace(QuvColorSpace space)
{
    // The range test relies on the values from CMYKPlus1 to CMYKPlus4 being consecutive, with no
    // other space between them.
    return space == kQuvColorSpace_RGB || space == kQuvColorSpace_CMYK
        || (space >= kQuvColorSpace_CMYKPlus1 && space <= kQuvColorSpace_CMYKPlus4);
}

QuvColorSpace printerSpaceOf(const PrinterProfileParams& params, QuvColorSpace targetSpace)
{
    const QuvColorSpace chosen = params.colorSpace == kQuvColorSpace_None ? targetSpace : params.colorSpace;
    // Tested before the comparison, so a space that is no printer space is reported as unsupported
    // even when it differs from the targets' as well.
    failUnless(isPrinterSpace(chosen), KZR_COLORSPACE_NOTSUPPORTED);
    failUnless(chosen == targetSpace, KZR_COLORSPACE_MISMATCH);
    return chosen;
}

PP::DeviceSpace deviceSpaceOf(QuvColorSpace printerSpace)
{
    switch (printerSpace) {
    case kQuvColorSpace_RGB:
        return PP::DeviceSpace::Rgb;
    case kQuvColorSpace_CMYK:
        return PP::DeviceSpace::Cmyk;
    case kQuvColorSpace_CMYKPlus1:
        return PP::DeviceSpace::CmykPlus1;
    case kQuvColorSpace_CMYKPlus2:
        return PP::DeviceSpace::CmykPlus2;
    case kQuvColorSpace_CMYKPlus3:
        return PP::DeviceSpace::CmykPlus3;
    case kQuvColorSpace_CMYKPlus4:
        return PP::DeviceSpace::CmykPlus4;
    default:
        // An unknown space is an error, unlike an unknown table size, which falls back to Medium:
        // the channel count depends on the space, so no default would fit.
        fail(KZR_COLORSPACE_NOTSUPPORTED);
    }
}

PP::BuildParameters buildParametersOf(const PrinterProfileParams& params, QuvColorSpace printerSpace,
    const std::string& outputPath)
{
    PP::BuildParameters build;
    build.space = deviceSpaceOf(printerSpace);
    build.profileVersion = params.profileVersion;
    build.aToBSize = tableSizeOf(params.aToBTableSize);
    build.bToASize = tableSizeOf(params.bToATableSize);
    build.tableBitDepth = params.tableBitDepth;
    // The channel count sets the limit when none is given: 400 for CMYK, 600 for CMYK+2. A given
    // limit below 100 is raised, so 80 becomes 100 while 280 stays.
    const int channels = PP::channelCount(build.space);
    // Without an ink limit every channel may print at full.
    build.totalInkLimit = params.inkLimit ? std::max(params.inkLimit->percent, 100) : 100.0 * channels;
    build.blackInkLimit = 100;
    if (params.blackGeneration)
        build.black = blackGenerationOf(*params.blackGeneration);
    // Counts from 1, as extraInkOf expects. The list stays empty for a space without extra inks.
    for (int ink = 1; ink <= PP::extraInkCount(build.space); ++ink)
        build.extraInks.push_back(extraInkOf(params, ink));
    build.saturation = params.saturation;
    build.contrast = params.contrast;
    build.smoothness = params.smoothness;
    build.neutralizeGray = params.neutralizeGray;
    build.description = baseNameOf(outputPath);
    return build;
}

std::vector<std::pair<std::string, std::string>> metadataOf(const NameValueMap* map)
{
    std::vector<std::pair<std::string, std::string>> entries;
    // No map counts as an empty one.
    if (!map)
        return entries;
    for (const NameValueMap::Entry& entry : map->entries())
        entries.emplace_back(entry.first->utf8(), entry.second->utf8());
    return entries;
}

// Follows the same rules as patchesOf, for a single colour and with a converter of its own. For a
// whole chart patchesOf shares one converter.
ColorPtr measuredLabOf(const Color& measured, const PrinterProfileParams& params)
{
    ColorConverter converter(*d50LabDefinition());
    return labWithConverter(measured, params, converter);
}

std::vector<PP::Patch> patchesOf(const std::vector<Color*>& targets, const std::vector<Color*>& measured,
    QuvColorSpace printerSpace, const PrinterProfileParams& params)
{
    // Target i and measurement i form patch i, so lists of different length cannot be paired.
    failUnless(targets.size() == measured.size(), KZR_BAD_PARAMETER);
    const ColorSpaceDefinitionPtr definition = d50LabDefinition();
    ColorConverter converter(*definition);
    std::vector<PP::Patch> patches;
    patches.reserve(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) {
        // Tested for each target, because printerSpaceOf has seen only one space for the whole
        // chart.
        failUnless(targets[i]->colorSpace() == printerSpace, KZR_COLORSPACE_MISMATCH);
        PP::Patch patch;
        patch.device = targets[i]->coordinates();
        const ColorPtr lab = labWithConverter(*measured[i], params, converter);
        for (int k = 0; k < 3; ++k)
            patch.lab[k] = lab->coordinates()[size_t(k)];
        patches.push_back(std::move(patch));
    }
    return patches;
}

void ProgressMonitor::setProgress(int percent)
{
    if (control_)
        control_->setPercent(percent);
}

bool ProgressMonitor::cancelRequested() const
{
    // Without a control the answer is false, so the build is never asked to stop.
    return control_ && control_->isStopRequested();
}

}
