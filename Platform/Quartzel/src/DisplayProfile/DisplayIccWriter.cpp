/*
 * Serialises a built profile through LittleCMS into ICC bytes. The header fields come first, then
 * the descriptive tags, the matrix and curve tags, the lookup tables of a table profile and the
 * caller's raw tags; the profile ID is computed last, just before saving. Numbers are rounded to
 * 16 bits on the way into curves and tables, and LittleCMS objects are held by owning pointers, so
 * a failure part way frees them. The table from connection space to device has to use the same
 * lattice the builder filled it on.
 */
#include "DisplayIccWriter.h"

#include "Icc/IccFile.h"
#include "Icc/IccVersion.h"
#include "Icc/LcmsContext.h"
#include "Icc/MetaDictionary.h"
#include "Colorimetry/Matrix3.h"
#include "CubeRootLattice.h"
#include "Objects/Failure.h"
#include "Objects/UniString.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Quartzel::DisplayProfile {

namespace {

constexpr cmsTagSignature MakeAndModelTag = static_cast<cmsTagSignature>(0x6D6D6F64); // 'mmod'
constexpr const char* CopyrightText = "No copyright stated";
// 16-bit XYZ of the connection space: 1.0 is 32768 / 65535.
constexpr double LargestEncodedComponent = 65535.0 / 32768.0;

struct PipelineFree {
    void operator()(cmsPipeline* pipeline) const noexcept { cmsPipelineFree(pipeline); }
};
using Pipeline = std::unique_ptr<cmsPipeline, PipelineFree>;

struct CurveFree {
    void operator()(cmsToneCurve* curve) const noexcept { cmsFreeToneCurve(curve); }
};
using Curve = std::unique_ptr<cmsToneCurve, CurveFree>;

// Turns a false or null result from LittleCMS into a failure, so a profile lacking a tag is not
// returned.
void check(bool written)
{
    failUnless(written, KZR_ICC_ERROR);
}

// Clamps before rounding, since a value above 1 would wrap around in 16 bits; 0.5 becomes 32768.
std::uint16_t quantise(double value)
{
    return std::uint16_t(std::lround(std::clamp(value, 0.0, 1.0) * 65535.0));
}

Curve tabulated(cmsContext context, const std::vector<double>& values)
{
    std::vector<std::uint16_t> table(values.size());
    std::transform(values.begin(), values.end(), table.begin(), quantise);
    Curve curve(cmsBuildTabulatedToneCurve16(context, cmsUInt32Number(table.size()), table.data()));
    check(bool(curve));
    return curve;
}

Curve tabulated16(cmsContext context, const std::vector<std::uint16_t>& table)
{
    Curve curve(cmsBuildTabulatedToneCurve16(context, cmsUInt32Number(table.size()), table.data()));
    check(bool(curve));
    return curve;
}

void writeText(cmsHPROFILE profile, cmsTagSignature tag, const std::string& utf8)
{
    std::unique_ptr<cmsMLU, void (*)(cmsMLU*)> mlu(cmsMLUalloc(cmsGetProfileContextID(profile), 1), cmsMLUfree);
    check(mlu && cmsMLUsetWide(mlu.get(), "en", "US", UniString::fromUtf8(utf8)->wide().c_str())
          && cmsWriteTag(profile, tag, mlu.get()));
}

void writeXyz(cmsHPROFILE profile, cmsTagSignature tag, const Vec3& xyz)
{
    const cmsCIEXYZ value = {xyz[0], xyz[1], xyz[2]};
    check(cmsWriteTag(profile, tag, &value));
}

void writeBigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(std::uint8_t(value >> shift));
}

void writeMakeAndModel(cmsHPROFILE profile, const std::array<std::uint32_t, 4>& values)
{
    std::vector<std::uint8_t> data;
    writeBigEndian(data, 0x6D6D6F64); // type 'mmod'
    writeBigEndian(data, 0);
    for (std::uint32_t value : values)
        writeBigEndian(data, value);
    // Type, reserved word and four values take 24 bytes; zeros pad the tag to 40.
    data.resize(40, 0);
    check(cmsWriteRawTag(profile, MakeAndModelTag, data.data(), cmsUInt32Number(data.size())));
}

void writeVideoLut(cmsHPROFILE profile, const VideoLut& lut)
{
    const cmsContext context = cmsGetProfileContextID(profile);
    const Curve red = tabulated16(context, lut.channels[0]);
    const Curve green = tabulated16(context, lut.channels[1]);
    const Curve blue = tabulated16(context, lut.channels[2]);
    // LittleCMS takes this tag as an array of three curve pointers, in the order red, green, blue.
    // The owners above must live until the tag is written.
    const cmsToneCurve* curves[3] = {red.get(), green.get(), blue.get()};
    check(cmsWriteTag(profile, cmsSigVcgtTag, curves));
}

void writeMatrixPart(cmsHPROFILE profile, const BuiltProfile& built)
{
    const cmsTagSignature colorantTags[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    const cmsTagSignature curveTags[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (int c = 0; c < 3; ++c) {
        writeXyz(profile, colorantTags[c], built.colorants[size_t(c)]);
        const Curve curve = tabulated(cmsGetProfileContextID(profile), built.curves[size_t(c)]);
        check(cmsWriteTag(profile, curveTags[c], curve.get()));
    }
}

// Insertion links the stage itself into the pipeline, which then frees it; the caller must not
// free it too.
void appendStage(cmsPipeline* pipeline, cmsStage* stage)
{
    check(stage != nullptr);
    check(cmsPipelineInsertStage(pipeline, cmsAT_END, stage));
}

cmsStage* curveStage(cmsContext context, const std::vector<std::vector<double>>& tables)
{
    std::vector<Curve> curves;
    std::vector<cmsToneCurve*> raw;
    for (const std::vector<double>& table : tables) {
        curves.push_back(tabulated(context, table));
        raw.push_back(curves.back().get());
    }
    // LittleCMS duplicates the curves into the stage, so the local ones may be freed on return.
    return cmsStageAllocToneCurves(context, cmsUInt32Number(raw.size()), raw.data());
}

// Two entries, 0 and 1, read linearly, return their input. The stage fills curve places that the
// tag layout has but this profile has no use for.
cmsStage* identityStage(cmsContext context)
{
    return curveStage(context, {{0.0, 1.0}, {0.0, 1.0}, {0.0, 1.0}});
}

Pipeline deviceToPcs(cmsContext context, const BuiltProfile& built)
{
    std::vector<std::uint16_t> table;
    table.reserve(built.aToB.size() * 3);
    // Nodes are copied in their stored order, red slowest, which is also how LittleCMS indexes a
    // table. Dividing by the largest component makes Y = 1 the code 32768.
    for (const Vec3& xyz : built.aToB)
        for (double value : xyz)
            table.push_back(quantise(value / LargestEncodedComponent));
    Pipeline pipeline(cmsPipelineAlloc(context, 3, 3));
    check(bool(pipeline));
    appendStage(pipeline.get(), curveStage(context, {built.inputCurves[0], built.inputCurves[1], built.inputCurves[2]}));
    appendStage(pipeline.get(), cmsStageAllocCLut16bit(context, cmsUInt32Number(built.tablePoints), 3, 3, table.data()));
    // The version 4 type puts B curves after the table, so a neutral set closes the pipeline.
    appendStage(pipeline.get(), identityStage(context));
    return pipeline;
}

// The encoded connection-space XYZ to channel amounts.
std::array<double, 9> amountMatrix(const BuiltProfile& built)
{
    const std::array<Vec3, 3>& columns = built.colorants;
    // The colorants are columns, while the matrix is stored row by row; a slip here would
    // transpose it. Colorants that are linearly dependent have no inverse and end in the ICC
    // failure.
    const Colorimetry::Matrix3 colorants{{columns[0][0], columns[1][0], columns[2][0], columns[0][1], columns[1][1],
                                          columns[2][1], columns[0][2], columns[1][2], columns[2][2]}};
    Colorimetry::Matrix3 inverse;
    check(colorants.inverse(inverse));
    std::array<double, 9> matrix = inverse.m;
    // The pipeline sees encoded XYZ from 0 to 1, where 32768 / 65535 stands for 1.0. Scaling the
    // matrix by the inverse of that ratio restores true XYZ before the amounts are formed.
    for (double& value : matrix)
        value *= LargestEncodedComponent;
    return matrix;
}

// Version 4 (lutBtoA): identity B curves, the matrix, the lattice curves,
// the table, identity A curves. Version 2 (lut16) has no B curves: the
// matrix comes first.
Pipeline pcsToDevice(cmsContext context, const BuiltProfile& built)
{
    std::vector<std::vector<double>> latticeCurves(3);
    for (int c = 0; c < 3; ++c) {
        // The builder placed the nodes with the same two arguments, the table size and the curve's
        // first entry. Change them in one place alone and the table is read at amounts it was not
        // computed for.
        const CubeRootLattice lattice(built.tablePoints, built.curves[size_t(c)].front());
        for (std::uint16_t value : lattice.inputCurve())
            latticeCurves[size_t(c)].push_back(value / 65535.0);
    }
    std::vector<std::uint16_t> table;
    table.reserve(built.bToA.size() * 3);
    for (const Vec3& drives : built.bToA)
        for (double value : drives)
            table.push_back(quantise(value));
    const std::array<double, 9> matrix = amountMatrix(built);
    Pipeline pipeline(cmsPipelineAlloc(context, 3, 3));
    check(bool(pipeline));
    if (built.settings.profileVersion >= 4)
        appendStage(pipeline.get(), identityStage(context));
    appendStage(pipeline.get(), cmsStageAllocMatrix(context, 3, 3, matrix.data(), nullptr));
    appendStage(pipeline.get(), curveStage(context, latticeCurves));
    appendStage(pipeline.get(), cmsStageAllocCLut16bit(context, cmsUInt32Number(built.tablePoints), 3, 3, table.data()));
    appendStage(pipeline.get(), identityStage(context));
    return pipeline;
}

void writeTables(cmsHPROFILE profile, const BuiltProfile& built)
{
    const cmsContext context = cmsGetProfileContextID(profile);
    const Pipeline forward = deviceToPcs(context, built);
    const Pipeline backward = pcsToDevice(context, built);
    // The perceptual and the relative colorimetric intent share one table in each direction.
    for (cmsTagSignature tag : {cmsSigAToB0Tag, cmsSigAToB1Tag})
        check(cmsWriteTag(profile, tag, forward.get()));
    for (cmsTagSignature tag : {cmsSigBToA0Tag, cmsSigBToA1Tag})
        check(cmsWriteTag(profile, tag, backward.get()));
}

void writeMetadata(cmsHPROFILE profile, const Settings& settings)
{
    if (settings.metadata.empty())
        return;
    const NameValueMapPtr map = NameValueMap::create();
    for (const auto& [name, value] : settings.metadata)
        map->set(name, value);
    writeMetaDictionary(profile, *map);
}

}

std::vector<std::uint8_t> serialiseDisplayProfile(const BuiltProfile& built, const std::string& description,
                                                  const std::vector<RawTag>& extraTags)
{
    // Declared before the profile, so the context is destroyed after it; the profile still uses
    // the context while closing.
    const std::unique_ptr<LcmsContext> context = LcmsContext::create();
    LcmsProfile owner(cmsCreateProfilePlaceholder(context->get()));
    check(bool(owner));
    cmsHPROFILE profile = owner.get();
    const Settings& settings = built.settings;
    const bool table = settings.profileType == 0;
    // The version has to be set before any tag is written, because LittleCMS picks the tag types
    // from it: lut16 tables for version 2, lutAtoB and lutBtoA for version 4.
    cmsSetProfileVersion(profile, iccVersionNumber(settings.profileVersion));
    cmsSetDeviceClass(profile, cmsSigDisplayClass);
    cmsSetColorSpace(profile, cmsSigRgbData);
    cmsSetPCS(profile, cmsSigXYZData);
    cmsSetHeaderRenderingIntent(profile, INTENT_PERCEPTUAL);

    const CalibratedDisplay& display = *built.display;
    writeText(profile, cmsSigProfileDescriptionTag, description);
    writeText(profile, cmsSigCopyrightTag, CopyrightText);
    // Colours are stored adapted to D50, so the media white is D50 itself. The display's own white
    // survives through the adaptation matrix and the luminance tag.
    const cmsCIEXYZ* d50 = cmsD50_XYZ();
    writeXyz(profile, cmsSigMediaWhitePointTag, {d50->X, d50->Y, d50->Z});
    check(cmsWriteTag(profile, cmsSigChromaticAdaptationTag, display.adaptation().m.data()));
    writeXyz(profile, cmsSigLuminanceTag, display.white());
    writeVideoLut(profile, display.calibration().lut);
    writeMetadata(profile, settings);
    if (settings.writeMakeAndModel)
        writeMakeAndModel(profile, settings.makeAndModel);
    writeMatrixPart(profile, built);
    if (table)
        writeTables(profile, built);
    // An empty raw tag counts as an error rather than being skipped.
    for (const RawTag& tag : extraTags)
        check(!tag.data.empty() && cmsWriteRawTag(profile, cmsTagSignature(tag.signature), tag.data.data(),
                                                  cmsUInt32Number(tag.data.size())));
    // The ID is a digest of the profile's contents that goes into the header, so it must follow
    // the last tag and precede saving.
    check(cmsMD5computeID(profile));
    return saveProfileToMemory(profile);
}

}
