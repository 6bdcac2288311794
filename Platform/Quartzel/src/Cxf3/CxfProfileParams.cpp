/*
 * Turns display, printer and link parameter objects into a private element tree and back. One
 * describe overload per family lists its fields, and the same template runs with a ParamsWriter or
 * a ParamsReader, so both directions share names and structure. describeParams picks the overload
 * from the object's kind. Storing writes the kind first; restoring either creates an object of
 * that kind or checks it against a given one, then lets the reader overwrite the fields it finds.
 * Sub-objects become named groups, and null ones are left out.
 */
#include "CxfProfileParams.h"

#include "CxfFailure.h"
#include "CxfParamsArchive.h"
#include "Objects/DisplayProfileParams.h"
#include "Objects/LinkProfileParams.h"
#include "Objects/PrinterProfileParams.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

namespace Quartzel::Cxf3 {
namespace {

// DocumentReader::readPrivateData looks for the same literal when it reads a document back, so the
// two must change together.
constexpr const char* ElementName = "ProfileParams";

// Used with if constexpr, so the branch for the other direction is not instantiated. A plain if
// would not compile: group() returns a ParamsWriter in one archive and an optional in the other,
// and has() exists in the reader alone.
template <class Archive>
constexpr bool Writing = std::is_same_v<Archive, ParamsWriter>;

[[noreturn]] void failToRead(const std::string& what)
{
    failWithMessage(KZR_CXF_MARSHAL_ERROR, "the stored parameters do not read: " + what);
}

// Enumerations travel as their numbers.
template <class Archive, class Enum>
void enumeration(Archive& archive, const char* name, Enum& value)
{
    // Starts from the present value, so when the reader finds no such field the cast below gives
    // the same enumerator back.
    int number = static_cast<int>(value);
    archive.integer(name, number);
    if constexpr (!Writing<Archive>)
        value = static_cast<Enum>(number);
}

template <class Archive, class Number, size_t N>
void array(Archive& archive, const char* name, std::array<Number, N>& values)
{
    // The list is filled with the present values before the archive sees it. A field the reader
    // does not find therefore still has N entries, passes the size check and writes the same
    // values back.
    std::vector<double> list(values.begin(), values.end());
    archive.numbers(name, list);
    if constexpr (!Writing<Archive>) {
        // A stored list of another length is refused as a whole, because there is no rule for
        // filling or dropping entries.
        if (list.size() != N)
            failToRead(name);
        for (size_t i = 0; i < N; ++i) {
            // A value the number type cannot hold (a negative or huge "MmodTagInfo") is refused, not converted.
            if constexpr (std::is_integral_v<Number>) {
                // digits counts the value bits, so limit is one past the largest value. For a
                // 32-bit unsigned type it is 4294967296: 4294967295 passes, while -1 and
                // 4294967296 are refused. A signed 32-bit type has 31 digits and takes -2147483648
                // up to 2147483647. The negated test below also refuses NaN, for which both
                // comparisons are false.
                const double limit = std::ldexp(1.0, std::numeric_limits<Number>::digits);
                const double lowest = std::is_signed_v<Number> ? -limit : 0.0;
                if (!(list[i] >= lowest && list[i] < limit))
                    failToRead(name);
            }
            values[i] = static_cast<Number>(list[i]);
        }
    }
}

template <class Archive>
void heldColors(Archive& archive, const char* name, HeldColorList& list)
{
    // The archive works on a plain vector of the held colours; when the reader finds no such
    // field, assign puts the same colours back.
    std::vector<ColorPtr> colors = list.colors();
    archive.colors(name, colors);
    if constexpr (!Writing<Archive>)
        list.assign(std::move(colors));
}

template <class Archive>
void namedMeasurement(Archive& archive, const char* name, NamedMeasurement& measurement)
{
    // A measurement with neither name nor colour writes no group. One that has just one of them
    // writes the group with that one, since the writer leaves out null text and null colours.
    if constexpr (Writing<Archive>) {
        if (!measurement.name && !measurement.color)
            return;
        ParamsWriter group = archive.group(name);
        group.text("Name", measurement.name);
        group.color("Color", measurement.color);
    } else if (std::optional<ParamsReader> group = archive.group(name)) {
        group->text("Name", measurement.name);
        group->color("Color", measurement.color);
    }
}

template <class Archive>
void versions(Archive& archive, ProfileParams& params)
{
    archive.integer("ProfileVersion", params.profileVersion);
    archive.integer("EmbeddedProfileVersion", params.embeddedProfileVersion);
}

// The names are the stored format. Renaming one makes the reader miss that field in documents
// written earlier, and the object then keeps the value it had. The order of the calls does not
// matter for reading, as fields are found by name.
template <class Archive>
void describe(Archive& archive, DisplayProfileParams& params)
{
    versions(archive, params);
    archive.number("ContrastRatio", params.contrastRatio);
    archive.number("BlackLuminance", params.blackLuminance);
    archive.integer("IterativeGridPoints", params.iterativeGridPoints);
    archive.integer("InitialPatchSet", params.initialPatchSet);
    archive.map("DictTag", params.dictTagMap);
    archive.flag("WriteMmodTag", params.writeMmodTag);
    array(archive, "MmodTagInfo", params.mmodTagInfo);
    archive.integer("ChromaticAdaptation", params.chromaticAdaptation);
    archive.integer("ProfileType", params.profileType);
    archive.integer("DisplayType", params.displayType);
    archive.map("CustomAttributes", params.customAttributes);
    archive.flag("UseCIECAM02", params.useCIECAM02);
    archive.flag("HitTargetLuminosity", params.hitTargetLuminosity);
    archive.flag("HasInternalLUTs", params.hasInternalLUTs);
    archive.flag("ApplyLinearVideoLuts", params.applyLinearVideoLuts);
    archive.number("Ambient", params.ambient);
    enumeration(archive, "LuminanceType", params.luminanceType);
    archive.number("TargetLuminosity", params.targetLuminosity);
    namedMeasurement(archive, "MeasuredLuminance", params.measuredLuminance);
    archive.number("MeasuredLuminanceValue", params.measuredLuminanceValue);
    enumeration(archive, "GammaType", params.gammaType);
    archive.number("Gamma", params.gamma);
    array(archive, "CustomGammaCurve", params.customGammaCurve);
    archive.flag("NativeGamma", params.nativeGamma);
    enumeration(archive, "WhitePointType", params.whitePointType);
    archive.integer("WhitePointIlluminant", params.whitePointIlluminant);
    archive.number("DaylightTemperature", params.daylightTemperature);
    array(archive, "WhiteYxy", params.whiteYxy);
    array(archive, "WhiteYupvp", params.whiteYupvp);
    namedMeasurement(archive, "MeasuredWhite", params.measuredWhite);
}

// Sub-objects whose settings are fixed at creation: written from their
// settings, read by creating them again (which checks the values).
template <class Archive>
void describe(Archive& archive, BlackGeneration::Settings& settings)
{
    archive.flag("UseMaximumBlack", settings.useMaximumBlack);
    archive.flag("IntelligentBlack", settings.intelligentBlack);
    archive.numbers("Black", settings.black);
    archive.numbers("Lightness", settings.lightness);
    archive.integer("Strength", settings.strength);
    archive.number("BlackWidth", settings.blackWidth);
}

template <class Archive>
void describe(Archive& archive, InkGeneration::Settings& settings)
{
    archive.flag("IntelligentInk", settings.intelligentInk);
    archive.numbers("Amounts", settings.amounts);
    archive.numbers("Positions", settings.positions);
    archive.number("NeutralAmount", settings.neutralAmount);
    archive.number("HueLikeness", settings.hueLikeness);
}

// Reading differs from plain fields: the settings start from the defaults of Object::Settings, not
// from those of the present object, and the newly created object takes its place. Without a stored
// group the present object stays.
template <class Archive, class Object>
void settingsObject(Archive& archive, const char* name, RefPtr<Object>& object)
{
    if constexpr (Writing<Archive>) {
        if (!object)
            return;
        // A copy, because describe takes the settings by non-const reference for the sake of the
        // reader.
        auto settings = object->settings;
        ParamsWriter group = archive.group(name);
        describe(group, settings);
    } else if (std::optional<ParamsReader> group = archive.group(name)) {
        typename Object::Settings settings;
        describe(*group, settings);
        object = Object::create(std::move(settings));
    }
}

template <class Archive>
void inkLimit(Archive& archive, InkLimitPtr& limit)
{
    if constexpr (Writing<Archive>) {
        if (!limit)
            return;
        ParamsWriter group = archive.group("InkLimit");
        group.integer("ColorSpace", limit->colorSpace);
        group.integer("Percent", limit->percent);
    } else if (std::optional<ParamsReader> group = archive.group("InkLimit")) {
        // These stand in for a field missing from the group; create receives them like stored
        // values.
        int colorSpace = kQuvColorSpace_None, percent = 0;
        group->integer("ColorSpace", colorSpace);
        group->integer("Percent", percent);
        limit = InkLimit::create(colorSpace, percent);
    }
}

template <class Archive>
void describe(Archive& archive, Illuminant& illuminant)
{
    archive.integer("Type", illuminant.type);
    archive.text("Name", illuminant.name);
    archive.number("ColorTemperature", illuminant.cct);
    archive.number("SpectrumStart", illuminant.spectrumStart);
    archive.number("SpectrumInterval", illuminant.spectrumInterval);
    archive.numbers("Spectrum", illuminant.spectrum);
}

// Of the viewing environment just the illuminant is stored. Reading wraps the restored illuminant
// in a new environment, which replaces the one the parameters held.
template <class Archive>
void viewIlluminant(Archive& archive, ViewingEnvironmentPtr& environment)
{
    if constexpr (Writing<Archive>) {
        if (!environment || !environment->illuminant)
            return;
        ParamsWriter group = archive.group("ViewIlluminant");
        describe(group, *environment->illuminant);
    } else if (std::optional<ParamsReader> group = archive.group("ViewIlluminant")) {
        // D50 is the starting point; the stored type, name and spectrum then overwrite its fields,
        // and a field missing from the group keeps the D50 value.
        IlluminantPtr illuminant = makeRef<Illuminant>(kQuvIlluminant_D50);
        describe(*group, *illuminant);
        environment = makeRef<ViewingEnvironment>(std::move(illuminant));
    }
}

template <class Archive>
void describe(Archive& archive, ProfileOBCParams& obc)
{
    heldColors(archive, "GrayTargets", obc.grayTargets);
    heldColors(archive, "GrayM0", obc.grayM0);
    heldColors(archive, "GrayM2", obc.grayM2);
    heldColors(archive, "MeasuredM0", obc.measuredM0);
    heldColors(archive, "MeasuredM2", obc.measuredM2);
    archive.map("CustomAttributes", obc.customAttributes);
}

template <class Archive>
void obcParams(Archive& archive, ProfileOBCParamsPtr& obc)
{
    if constexpr (Writing<Archive>) {
        if (!obc)
            return;
        ParamsWriter group = archive.group("OBCParams");
        describe(group, *obc);
    } else if (std::optional<ParamsReader> group = archive.group("OBCParams")) {
        // Reads into a fresh object, so nothing of a previous one is mixed into the restored
        // colour lists.
        obc = ProfileOBCParams::create();
        describe(*group, *obc);
    }
}

template <class Archive>
void describe(Archive& archive, PrinterProfileParams& params)
{
    versions(archive, params);
    inkLimit(archive, params.inkLimit);
    settingsObject(archive, "BlackGeneration", params.blackGeneration);
    // Each slot has its own group name, counted from 1: slot 0 is "ExtraInkGeneration1". An empty
    // slot writes nothing, and the numbers of the others do not move, so each one returns to its
    // own slot.
    for (int ink = 0; ink < PrinterProfileParams::ExtraInkCount; ++ink) {
        const std::string name = "ExtraInkGeneration" + std::to_string(ink + 1);
        settingsObject(archive, name.c_str(), params.extraInkGenerations[size_t(ink)]);
    }
    archive.texts("ExtraColorNames", params.extraColorNames);
    archive.number("Saturation", params.saturation);
    archive.number("Smoothness", params.smoothness);
    archive.number("Contrast", params.contrast);
    archive.number("NeutralizeGray", params.neutralizeGray);
    archive.integer("TableBitDepth", params.tableBitDepth);
    archive.integer("AToBTableSize", params.aToBTableSize);
    archive.integer("AToBTableColorSpace", params.aToBTableColorSpace);
    archive.integer("BToATableSize", params.bToATableSize);
    archive.integer("ColorSpace", params.colorSpace);
    archive.integer("ChromaticAdaptation", params.chromaticAdaptation);
    archive.number("Geometry", params.geometry);
    archive.map("CustomAttributes", params.customAttributes);
    archive.flag("EnableCxfData", params.enableCxfData);
    viewIlluminant(archive, params.viewIlluminant);
    obcParams(archive, params.obcParams);
}

template <class Archive>
void describe(Archive& archive, LinkChartData& side)
{
    heldColors(archive, "Targets", side.targets);
    heldColors(archive, "Measured", side.measured);
}

template <class Archive>
void chartData(Archive& archive, const char* name, LinkChartData& side)
{
    // The group is written even when both colour lists are empty, unlike the groups of sub-objects
    // that can be null.
    if constexpr (Writing<Archive>) {
        ParamsWriter group = archive.group(name);
        describe(group, side);
    } else if (std::optional<ParamsReader> group = archive.group(name)) {
        describe(*group, side);
    }
}

template <class Archive>
void preservedColor(Archive& archive, int component, std::optional<PreservedColor>& preserved)
{
    // Counted from 0, unlike the extra inks: component 0 is "PreservedColor0".
    const std::string name = "PreservedColor" + std::to_string(component);
    if constexpr (Writing<Archive>) {
        if (!preserved)
            return;
        ParamsWriter group = archive.group(name.c_str());
        group.number("ToneRange", preserved->toneRange);
        group.number("ColorRange", preserved->colorRange);
        group.integer("SolidMapping", preserved->solidMapping);
    } else if (std::optional<ParamsReader> group = archive.group(name.c_str())) {
        // Makes the optional hold a default PreservedColor before its fields are read, so a field
        // missing from the group gets the default and not an earlier setting.
        preserved.emplace();
        group->number("ToneRange", preserved->toneRange);
        group->number("ColorRange", preserved->colorRange);
        group->integer("SolidMapping", preserved->solidMapping);
    }
}

// A missing element stands for an empty optional on the writing side. The reader has to ask has()
// first: number() leaves its argument alone when the field is missing, so without the check an
// absent value would come back as 0.0.
template <class Archive>
void optionalNumber(Archive& archive, const char* name, std::optional<double>& value)
{
    if constexpr (Writing<Archive>) {
        if (value)
            archive.number(name, *value);
    } else if (archive.has("Number", name)) {
        double number = 0.0;
        archive.number(name, number);
        value = number;
    }
}

template <class Archive>
void describe(Archive& archive, LinkProfileParams& params)
{
    versions(archive, params);
    archive.integer("GamutMapping", params.gamutMapping);
    archive.number("TargetPerceptualSaturation", params.targetPerceptualSaturation);
    archive.number("TargetPerceptualContrast", params.targetPerceptualContrast);
    archive.number("SourcePerceptualSaturation", params.sourcePerceptualSaturation);
    archive.number("SourcePerceptualContrast", params.sourcePerceptualContrast);
    // A plain number here, while printer parameters store a group under the same name. The two do
    // not clash, because a child is looked up by element and name together.
    optionalNumber(archive, "InkLimit", params.inkLimit);
    for (int component = 0; component < LinkProfileParams::ComponentCount; ++component)
        preservedColor(archive, component, params.preservedColors[size_t(component)]);
    archive.number("SourceSmoothing", params.sourceSmoothing);
    archive.number("TargetSmoothing", params.targetSmoothing);
    archive.integer("TableDimensions", params.tableDimensions);
    archive.integer("LinkType", params.linkType);
    settingsObject(archive, "BlackGeneration", params.blackGeneration);
    chartData(archive, "SourceData", params.sourceData);
    chartData(archive, "TargetData", params.targetData);
}

// The strings are stored as the Kind attribute, and newParamsOfKind has to know each of them. Null
// doubles as the sign of an object that holds no profile parameters, which isProfileParams relies
// on.
const char* kindName(const RefCounted& object)
{
    switch (object.objectKind()) {
    case ObjectKind::DisplayParams:
        return "Display";
    case ObjectKind::PrinterParams:
        return "Printer";
    case ObjectKind::LinkParams:
        return "Link";
    default:
        return nullptr;
    }
}

// Calls describe with the object as its own family.
template <class Archive>
void describeParams(Archive& archive, ProfileParams& params)
{
    // The static casts are valid because objectKind names the object's real class; a new family
    // needs a case here, in kindName and in newParamsOfKind.
    switch (params.objectKind()) {
    case ObjectKind::DisplayParams:
        return describe(archive, static_cast<DisplayProfileParams&>(params));
    case ObjectKind::PrinterParams:
        return describe(archive, static_cast<PrinterProfileParams&>(params));
    case ObjectKind::LinkParams:
        return describe(archive, static_cast<LinkProfileParams&>(params));
    default:
        fail(KZR_HANDLE_NOT_VALID);
    }
}

RefPtr<ProfileParams> newParamsOfKind(const PrivateNode& stored)
{
    const std::string kind = stored.attribute("Kind");
    if (kind == "Display")
        return DisplayProfileParams::create();
    if (kind == "Printer")
        return PrinterProfileParams::create();
    // A missing Kind attribute reads as an empty string and fails here too. Past this check the
    // kind can only be "Link".
    if (kind != "Link")
        failToRead("unknown kind '" + kind + "'");
    // Link parameters take their colour spaces at creation, so these are read ahead of the other
    // fields. describe does not cover them; storeProfileParams writes them separately under the
    // same two names.
    int destination = kQuvColorSpace_None, source = kQuvColorSpace_None;
    ParamsReader reader(stored);
    reader.integer("DestinationColorSpace", destination);
    reader.integer("SourceColorSpace", source);
    return LinkProfileParams::create(destination, source);
}

}

bool isProfileParams(const RefCounted& object)
{
    return kindName(object) != nullptr;
}

NameValueMapPtr customAttributesOf(const ProfileParams& params)
{
    switch (params.objectKind()) {
    case ObjectKind::DisplayParams:
        return static_cast<const DisplayProfileParams&>(params).customAttributes;
    case ObjectKind::PrinterParams:
        return static_cast<const PrinterProfileParams&>(params).customAttributes;
    default:
        return nullptr;
    }
}

PrivateNode storeProfileParams(const ProfileParams& params)
{
    const char* kind = kindName(params);
    // Checked before anything is built, so the kind is not null when it becomes an attribute
    // below.
    failUnless(kind != nullptr, KZR_HANDLE_NOT_VALID);
    PrivateNode stored;
    stored.element = ElementName;
    stored.setAttribute("Kind", kind);
    // The writer keeps a reference to stored and fills it in place, so stored must stay alive and
    // unmoved until describeParams is done.
    ParamsWriter writer(stored);
    if (params.objectKind() == ObjectKind::LinkParams) {
        const auto& link = static_cast<const LinkProfileParams&>(params);
        writer.integer("DestinationColorSpace", link.destinationColorSpace);
        writer.integer("SourceColorSpace", link.sourceColorSpace);
    }
    // Writing reads the fields only; the archive takes them by reference.
    describeParams(writer, const_cast<ProfileParams&>(params));
    return stored;
}

RefPtr<ProfileParams> restoreProfileParams(const PrivateNode& stored)
{
    // Fields missing from the stored data keep the defaults of the new object.
    RefPtr<ProfileParams> params = newParamsOfKind(stored);
    ParamsReader reader(stored);
    describeParams(reader, *params);
    return params;
}

void restoreProfileParamsInto(const PrivateNode& stored, ProfileParams& params)
{
    const char* kind = kindName(params);
    failUnless(kind != nullptr, KZR_HANDLE_NOT_VALID);
    // The kinds are compared before any field is touched, so a mismatch leaves params as it was.
    // After that, fields missing from the stored data keep the values params already has, which
    // makes this a merge and not a reset.
    if (stored.attribute("Kind") != kind)
        failWithMessage(KZR_TYPE_MISMATCH,
                        "the document holds " + stored.attribute("Kind") + " parameters, not " + std::string(kind));
    ParamsReader reader(stored);
    describeParams(reader, params);
}

}
