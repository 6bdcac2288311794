// Display and projector profiling through the C interface: the display-profile
// object (patch lists, measurements, flare, build and save) and the
// uniformity targets, over the display-profile builder.

#include "ApiCall.h"
#include "ColorimetryBridge.h"
#include "../Cxf3/CxfFailure.h"
#include "../Cxf3/CxfProfileTag.h"
#include "../Cxf3/CxfReader.h"
#include "../Icc/IccFile.h"
#include "../Objects/ColorArrays.h"
#include "../Objects/DisplayProfileParams.h"
#include "Calibration.h"
#include "DisplayProfileObject.h"
#include "PatchSets.h"
#include "Quartzel.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Dpb = Quartzel::DisplayProfile;

// The object behind a QuvDisplayProfileObjectRef, with the arrays it hands out.
struct _QuvDisplayProfileObject final : Quartzel::RefCounted {
    // Passed to the RefCounted base, so that the object carries its kind at run time.
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::DisplayProfileObject;

    // The settings arrive finished, so a parameter that cannot be converted fails before this
    // object exists.
    explicit _QuvDisplayProfileObject(const Dpb::Settings& settings)
        : RefCounted(Kind)
        , object(settings)
    {
    }

    // Holds the profiling state that the calls below share: settings, samples, flare and the built
    // profile.
    Dpb::DisplayProfileObject object;
    // Each kind of list has an array of its own, so asking for one kind does not disturb the
    // arrays handed out for the others.
    Quartzel::KeptColorArray initialPreview;
    Quartzel::KeptColorArray gridPreview;
    Quartzel::KeptColorArray nextTargets;
    Quartzel::KeptColorArray colorTargets;
};

namespace Quartzel::DisplayProfileApiDetail {

// The CIE daylight temperatures of the standard illuminants D50, D55, D65, D75.
constexpr double IlluminantTemperatures[4] = {5003.0, 5503.0, 6504.0, 7504.0};
// Lists of patches are told apart by the row of their location.
constexpr int TargetsForColorsRow = 2;
// Uniformity targets: R, G and B at five levels each, the one list the program asks for.
constexpr int UniformityPatches = 15;
// Times three channels this must equal UniformityPatches, 3 x 5 = 15, as callers have to pass both
// numbers.
constexpr int UniformityLevels = 5;

// Divides out the luminance: XYZ of 95.047, 100, 108.883 sums to 303.93 and gives x = 0.3127, y =
// 0.3290. Black, NaN or infinity has no usable chromaticity and is refused before the division.
std::array<double, 2> chromaticityOf(const Colorimetry::Triple& xyz)
{
    const double sum = xyz[0] + xyz[1] + xyz[2];
    failUnless(std::isfinite(sum) && sum > 0.0 && xyz[1] > 0.0, KZR_WHITEPOINT_ERROR);
    return {xyz[0] / sum, xyz[1] / sum};
}

// Finds the x and y the display is to be brought to, from the one set of fields the white point
// type selects.
std::array<double, 2> targetWhiteOf(const DisplayProfileParams& params)
{
    switch (params.whitePointType) {
    case DisplayWhitePointType::CIEIlluminant:
        // The clamp keeps the index inside the table: 7 reads the last entry, 7504 K, and -1 the
        // first.
        return Dpb::daylightChromaticity(IlluminantTemperatures[std::clamp(params.whitePointIlluminant, 0, 3)]);
    case DisplayWhitePointType::DaylightTemperature:
        return Dpb::daylightChromaticity(params.daylightTemperature);
    case DisplayWhitePointType::Yxy:
    case DisplayWhitePointType::YxyFromMeasurementSource:
        return {params.whiteYxy[1], params.whiteYxy[2]};
    case DisplayWhitePointType::Upvp: {
        const double up = params.whiteYupvp[1], vp = params.whiteYupvp[2];
        // The CIE 1976 conversion to xy. For u' = 0.1978 and v' = 0.4683 the denominator is 5.694,
        // which gives x = 0.3126 and y = 0.3290.
        const double denominator = 6.0 * up - 16.0 * vp + 12.0;
        return {9.0 * up / denominator, 4.0 * vp / denominator};
    }
    case DisplayWhitePointType::Measured:
        // The type alone does not prove that a colour is stored, so this is checked before the
        // pointer is dereferenced.
        failUnless(bool(params.measuredWhite.color), KZR_WHITEPOINT_ERROR);
        return chromaticityOf(emittedXyzOf(*params.measuredWhite.color));
    case DisplayWhitePointType::Native:
        break;
    }
    // The chromaticity of D65, returned for Native. settingsOf does not ask for a target in that
    // case.
    return {0.3127, 0.3290};
}

double targetLuminanceOf(const DisplayProfileParams& params)
{
    if (params.luminanceType != DisplayLuminanceType::Measured)
        return params.targetLuminosity;
    // A stated luminance goes before the colour's own. With 120 given, 120 is the target; with 0
    // and a colour whose Y is 95, the next step returns 95. Without a colour there is nothing else
    // to read, so the stated value is returned even if it is 0.
    if (params.measuredLuminanceValue > 0.0 || !params.measuredLuminance.color)
        return params.measuredLuminanceValue;
    return emittedXyzOf(*params.measuredLuminance.color)[1];
}

// The order of the tests is the order of precedence: native gamma, then the type. When no branch
// applies, the kind keeps its default and gamma carries the exponent.
Dpb::ToneTarget toneOf(const DisplayProfileParams& params)
{
    Dpb::ToneTarget tone;
    tone.gamma = params.gamma;
    if (params.nativeGamma) {
        tone.kind = Dpb::ToneTarget::Kind::Native;
    } else if (params.gammaType == DisplayGammaType::CustomCurve) {
        tone.kind = Dpb::ToneTarget::Kind::Parametric;
        tone.parameters = params.customGammaCurve;
    } else if (params.gammaType == DisplayGammaType::SRGB) {
        tone.kind = Dpb::ToneTarget::Kind::SRGB;
    }
    return tone;
}

// Translates the C-side parameters into the builder's settings. The result is a snapshot: later
// changes to the parameters reach a profile object only through
// QuvDisplayProfileObjectModifyParameters.
Dpb::Settings settingsOf(const DisplayProfileParams& params)
{
    Dpb::Settings settings;
    settings.initialPatches = Dpb::initialPatchCount(params.initialPatchSet);
    settings.gridPoints = Dpb::gridPointCount(params.iterativeGridPoints);
    settings.hardwareCalibrated = params.hasInternalLUTs && params.applyLinearVideoLuts;
    settings.nativeWhite = params.whitePointType == DisplayWhitePointType::Native;
    // Skipped for a native white, so whiteX and whiteY keep their defaults and must not be read
    // while nativeWhite is set.
    if (!settings.nativeWhite) {
        const std::array<double, 2> white = targetWhiteOf(params);
        settings.whiteX = white[0];
        settings.whiteY = white[1];
    }
    settings.nativeLuminance = params.luminanceType == DisplayLuminanceType::Native;
    settings.hitTargetLuminance = params.hitTargetLuminosity;
    settings.targetLuminance = targetLuminanceOf(params);
    settings.blackLuminance = params.blackLuminance;
    settings.contrastRatio = params.contrastRatio;
    settings.tone = toneOf(params);
    settings.ambientAdaptation = params.useCIECAM02;
    settings.ambientLux = params.ambient;
    settings.profileVersion = params.profileVersion;
    settings.chromaticAdaptation = params.chromaticAdaptation;
    settings.profileType = params.profileType;
    settings.displayType = params.displayType;
    // The map is optional. Its strings are converted to UTF-8 copies, so the settings hold no
    // reference to it.
    if (params.dictTagMap)
        for (const auto& [name, value] : params.dictTagMap->entries())
            settings.metadata.emplace_back(name->utf8(), value->utf8());
    settings.writeMakeAndModel = params.writeMmodTag;
    settings.makeAndModel = params.mmodTagInfo;
    return settings;
}

// Throws on a bad handle, so it belongs inside an apiCall or apiStatus lambda.
Dpb::DisplayProfileObject& objectOf(QuvDisplayProfileObjectRef handle)
{
    return checkedHandle(handle)->object;
}

Dpb::Settings settingsOfHandle(QuvProfileDisplayParamsRef params)
{
    return settingsOf(*checkedParams<DisplayProfileParams>(params));
}

// A spectrum must cover the visible range to be read as light.
void checkReadableSpectrum(const Color& color)
{
    // A grid from 380 to 730 nm passes and one starting at 410 fails. The 1e-9 slack absorbs
    // rounding in computed ends, and isValid is tested first so that an invalid grid's ends are
    // never read.
    const Colorimetry::SpectralGrid grid = gridOf(color);
    failUnless(grid.isValid() && grid.first <= 400.0 + 1e-9 && grid.last() >= 700.0 - 1e-9, KZR_WRONG_NUM_SPECTRALS);
}

// Accepts XYZ as it is or a spectrum, which is reduced to XYZ. The range check precedes that
// reduction, so that too short a spectrum gets its own error. A Y of zero is allowed, as a black
// patch may measure nothing.
Dpb::Vec3 measuredXyz(const Color& color)
{
    failUnless(color.colorSpace() == kQuvColorSpace_XYZ || color.isSpectral(), KZR_COLORSPACE_MISMATCH);
    if (color.isSpectral())
        checkReadableSpectrum(color);
    const Colorimetry::Triple xyz = emittedXyzOf(color);
    failUnless(Colorimetry::isFinite(xyz) && xyz[1] >= 0.0, KZR_BAD_VALUE);
    return xyz;
}

Dpb::Vec3 rgbTarget(const Color& color)
{
    // The length test makes the three reads below valid. The values are passed on unscaled.
    failUnless(color.colorSpace() == kQuvColorSpace_RGB && color.coordinates().size() == 3, KZR_COLORSPACE_MISMATCH);
    const std::vector<double>& values = color.coordinates();
    return {values[0], values[1], values[2]};
}

// The numbers are stored as text. Row and column count from 0 as passed by rgbColors, and the
// sample number serves as both ID and name.
NameValueMapPtr locationOf(int row, int column, int sampleNumber)
{
    NameValueMapPtr map = NameValueMap::create();
    map->set("Page", "0");
    map->set("Row", std::to_string(row));
    map->set("Column", std::to_string(column));
    map->set("SampleID", std::to_string(sampleNumber));
    map->set("SampleName", std::to_string(sampleNumber));
    return map;
}

std::vector<ColorPtr> rgbColors(const std::vector<Dpb::Vec3>& drives, int row, int firstNumber)
{
    std::vector<ColorPtr> colors;
    colors.reserve(drives.size());
    for (size_t i = 0; i < drives.size(); ++i) {
        ColorPtr color = Color::create(kQuvColorSpace_RGB, {drives[i][0], drives[i][1], drives[i][2]});
        // With row 1 and firstNumber 25, the third colour gets column 2 and sample 27. The
        // numbering runs on across lists while the column starts again at 0.
        color->addUserMap(L"Location", *locationOf(row, int(i), firstNumber + int(i)));
        colors.push_back(std::move(color));
    }
    return colors;
}

QuvColorRef* handOutList(KeptColorArray& kept, const Dpb::DisplayProfileObject::TargetList& list, int* count)
{
    // Checked before keep, so a null count fails without touching the kept array.
    requiredPointer(count);
    QuvColorRef* array = kept.keep(rgbColors(list.drives, list.number, list.firstPatchNumber));
    *count = kept.size();
    return array;
}

// A name that starts like an XML document is taken as the measurements' CxF3.
bool looksLikeDocument(const std::string& text)
{
    // Skips white space and the three bytes of a UTF-8 byte order mark. "  <a>" is then a
    // document, while "Office <2>" and an empty text are not.
    const size_t first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    return first != std::string::npos && text[first] == '<';
}

// Drops the folders and the last extension: "out/Left.Desk.icc" gives "Left.Desk". A dot in first
// place is part of the name, so ".icc" stays whole.
std::string baseNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

void checkDocument(const std::string& text)
{
    // The parsed result is dropped, as just success matters. The reader's various failures are
    // merged into one code that points the caller at the document.
    try {
        Cxf3::readDocument(text.data(), text.size());
    } catch (const Failure&) {
        fail(KZR_CXF_EXCEPTION);
    }
}

}

using namespace Quartzel;
namespace DpApi = Quartzel::DisplayProfileApiDetail;

QuvDisplayProfileObjectRef QuvDisplayProfileObjectRefCreate(QuvProfileDisplayParamsRef params, KZRStatus* status) noexcept
{
    // leak passes the reference to the caller, to be given back through
    // QuvDisplayProfileObjectRefRelease.
    return apiCall(status, [&] { return makeRef<_QuvDisplayProfileObject>(DpApi::settingsOfHandle(params)).leak(); });
}

KZRStatus QuvDisplayProfileObjectModifyParameters(QuvDisplayProfileObjectRef object, QuvProfileDisplayParamsRef params) noexcept
{
    return apiStatus([&] {
        Dpb::DisplayProfileObject& target = DpApi::objectOf(object);
        // The new settings are complete before setSettings runs, so parameters that fail to
        // convert leave the object as it was.
        target.setSettings(DpApi::settingsOfHandle(params));
    });
}

void QuvDisplayProfileObjectRefRelease(QuvDisplayProfileObjectRef object) noexcept
{
    releaseHandle(object);
}

QuvColorRef* QuvDisplayProfileObjectGetTargetPreview(QuvDisplayProfileObjectRef object, int* count, bool optimisationSet,
                                                     KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        _QuvDisplayProfileObject* owner = checkedHandle(object);
        // The two previews are kept apart, so a caller can hold both at once.
        KeptColorArray& kept = optimisationSet ? owner->gridPreview : owner->initialPreview;
        return DpApi::handOutList(kept, owner->object.previewTargets(optimisationSet), count);
    });
}

QuvColorRef* QuvDisplayProfileObjectGetNextTarget(QuvDisplayProfileObjectRef object, int* count, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        _QuvDisplayProfileObject* owner = checkedHandle(object);
        // handOutList checks this too, but by then nextTargets would already have been called;
        // here a null count fails before the object is asked for a list.
        requiredPointer(count);
        return DpApi::handOutList(owner->nextTargets, owner->object.nextTargets(), count);
    });
}

QuvColorRef* QuvDisplayProfileObjectGetTargetForColors(QuvDisplayProfileObjectRef object, const QuvColorRef* labs,
                                                       int count, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        _QuvDisplayProfileObject* owner = checkedHandle(object);
        std::vector<Dpb::Vec3> targets;
        for (const Color* color : colorsFromArray(labs, count)) {
            // Targets must be in Lab, and one colour in another space fails the whole call before
            // any drive is computed.
            failUnless(color->colorSpace() == kQuvColorSpace_Lab, KZR_COLORSPACE_MISMATCH);
            const std::vector<double>& values = color->coordinates();
            targets.push_back({values[0], values[1], values[2]});
        }
        // There is no count output. The list gets the fixed row 2 and is numbered from 1, apart
        // from the numbering of the measured lists.
        return owner->colorTargets.keep(DpApi::rgbColors(owner->object.drivesForColors(targets), DpApi::TargetsForColorsRow, 1));
    });
}

KZRStatus QuvDiplayProfileObjectSetPatches(QuvDisplayProfileObjectRef object, const QuvColorRef* targets,
                                           const QuvColorRef* measured, int count) noexcept
{
    return apiStatus([&] {
        Dpb::DisplayProfileObject& target = DpApi::objectOf(object);
        // Both arrays are read with the same count, as entry i of one is paired with entry i of
        // the other.
        const std::vector<Color*> drives = colorsFromArray(targets, count);
        const std::vector<Color*> measurements = colorsFromArray(measured, count);
        std::vector<Dpb::Sample> samples;
        samples.reserve(drives.size());
        for (size_t i = 0; i < drives.size(); ++i)
            samples.push_back({DpApi::rgbTarget(*drives[i]), DpApi::measuredXyz(*measurements[i])});
        // Added in one go after all pairs have been checked, so a bad colour late in the list
        // leaves none of the batch behind.
        target.addSamples(samples);
    });
}

KZRStatus QuvDiplayProfileObjectAddFlareMeasurements(QuvDisplayProfileObjectRef object, const QuvColorRef* flare,
                                                     int count, double lux) noexcept
{
    return apiStatus([&] {
        Dpb::DisplayProfileObject& target = DpApi::objectOf(object);
        failUnless(std::isfinite(lux), KZR_BAD_VALUE);
        Dpb::Flare mean;
        mean.lux = lux;
        const std::vector<Color*> colors = colorsFromArray(flare, count);
        for (const Color* color : colors) {
            const Dpb::Vec3 xyz = DpApi::measuredXyz(*color);
            // Builds the mean as a running sum of shares: Y values of 0.2 and 0.4 add 0.1 and 0.2,
            // giving 0.3.
            for (int c = 0; c < 3; ++c)
                mean.xyz[size_t(c)] += xyz[size_t(c)] / double(colors.size());
        }
        target.setFlare(mean);
    });
}

KZRStatus QuvDiplayProfileObjectBuildProfile(QuvDisplayProfileObjectRef object) noexcept
{
    // Works from the settings, samples and flare that earlier calls left in the object, so it
    // comes after them. Saving does not build by itself.
    return apiStatus([&] { DpApi::objectOf(object).build(); });
}

KZRStatus QuvDisplayProfileObjectSaveProfile(QuvDisplayProfileObjectRef object, QuvUniStringRef path,
                                             QuvUniStringRef name) noexcept
{
    return apiStatus([&] {
        Dpb::DisplayProfileObject& target = DpApi::objectOf(object);
        const std::string output = checkedHandle(path)->utf8();
        failUnless(!output.empty(), KZR_FILE_NAME_ERROR);
        const std::string text = checkedHandle(name)->utf8();
        // An empty name falls back to the file's base name.
        std::string description = text.empty() ? DpApi::baseNameOf(output) : text;
        std::vector<Dpb::RawTag> extraTags;
        // The name argument has a second use: a text that starts like XML is checked, then
        // embedded as a tag, and the description returns to the base name so that the document
        // does not end up there.
        if (DpApi::looksLikeDocument(text)) {
            DpApi::checkDocument(text);
            description = DpApi::baseNameOf(output);
            extraTags.push_back({std::uint32_t(Cxf3::CxfProfileTagSignature), Cxf3::encodeCxfProfileTag(text)});
        }
        // The bytes are made before the write starts, so a failure in making them leaves an
        // existing file alone.
        writeFileAtomically(output, target.profileBytes(description, extraTags));
    });
}

KZRStatus QuvDisplayProfileObjectGetTargetLuminance(QuvDisplayProfileObjectRef object, double* result,
                                                    double value) noexcept
{
    return apiStatus([&] {
        // The result is written only if both the handle and the pointer pass their checks.
        Dpb::DisplayProfileObject& target = DpApi::objectOf(object);
        *requiredPointer(result) = target.targetLuminance(value);
    });
}

QuvColorRef* QuvDisplayUniformityGetPrimaryTarget(int steps, int levels, int* count, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        requiredPointer(count);
        // Both numbers must match exactly, 15 and 5; other sizes are refused, not approximated.
        failUnless(steps == DpApi::UniformityPatches && levels == DpApi::UniformityLevels, KZR_BAD_PARAMETER);
        // Must be declared before the array, whose initialiser fills it. Both are built on the
        // first valid call and then shared by all callers for the life of the process.
        static KeptColorArray targets;
        static QuvColorRef* const array = [] {
            std::vector<Dpb::Vec3> drives;
            for (int channel = 0; channel < 3; ++channel)
                for (int level = 1; level <= DpApi::UniformityLevels; ++level) {
                    Dpb::Vec3 drive = {0, 0, 0};
                    // Levels run from 1, so black is left out: the drives are 51, 102, 153, 204
                    // and 255 on one channel with the other two at 0.
                    drive[size_t(channel)] = 255.0 * level / DpApi::UniformityLevels;
                    drives.push_back(drive);
                }
            return targets.keep(DpApi::rgbColors(drives, 0, 1));
        }();
        *count = targets.size();
        // Every call returns the same array, so callers must not change or release it.
        return array;
    });
}
