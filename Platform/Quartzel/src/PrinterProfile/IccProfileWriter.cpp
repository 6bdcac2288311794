/*
 * Builds an ICC output profile in memory with LittleCMS and stores it as a file. A placeholder
 * profile gets its header first, then white point, texts, lookup tables, colorants and extra tags,
 * and is then turned into bytes. Each lookup table is a three-stage pipeline of curves, lattice
 * and curves, with the bit depth and Lab encoding taken from the build parameters. Steps report
 * failure through false, a null pointer or an empty byte vector, so a profile that fails part-way
 * is dropped before the file is touched.
 */
#include "IccProfileWriter.h"
#include "../Icc/IccVersion.h"

#include <WholeFileTemporary.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace Quartzel::PrinterProfile {

namespace {

// A LittleCMS profile handle is a plain void pointer, so the smart pointer needs this deleter to
// close it on every return path.
struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using ProfileHandle = std::unique_ptr<void, ProfileCloser>;

// Frees a half-built pipeline on an early return, along with the stages already inserted in it.
struct PipelineFree {
    void operator()(cmsPipeline* pipeline) const { cmsPipelineFree(pipeline); }
};
using PipelineHandle = std::unique_ptr<cmsPipeline, PipelineFree>;

cmsColorSpaceSignature deviceSignature(DeviceSpace space)
{
    switch (space) {
    case DeviceSpace::Rgb: return cmsSigRgbData;
    case DeviceSpace::Cmyk: return cmsSigCmykData;
    case DeviceSpace::CmykPlus1: return cmsSig5colorData;
    case DeviceSpace::CmykPlus2: return cmsSig6colorData;
    case DeviceSpace::CmykPlus3: return cmsSig7colorData;
    case DeviceSpace::CmykPlus4: return cmsSig8colorData;
    }
    // Reached only for a value outside the enumerators, since each case above returns.
    return cmsSigCmykData;
}

}

// UTF-8 to the wide characters LittleCMS takes (UCS-4 on this platform).
std::wstring toWide(const std::string& text)
{
    std::wstring wide;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if ((lead & 0xC0) == 0x80) { // stray continuation byte
            wide.push_back(wchar_t(0xFFFD));
            ++i;
            continue;
        }
        // The lead byte tells how many continuation bytes follow: 0xC3 lies below 0xE0, so one
        // follows.
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        // A sequence cut off by the end of the text ends the conversion; what was decoded before
        // it is kept.
        if (i + size_t(extra) >= text.size())
            break;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three further bytes. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        uint32_t code = extra == 0 ? lead : lead & (0x3Fu >> extra);
        for (int k = 1; k <= extra; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3Fu);
        wide.push_back(wchar_t(code));
        i += size_t(extra) + 1;
    }
    return wide;
}

// Stores the text as a single en-US entry. cmsWriteTag keeps its own copy, so the string object is
// freed here whether or not the write succeeded.
bool writeTextTag(cmsContext context, cmsHPROFILE profile, cmsTagSignature tag, const std::string& text)
{
    cmsMLU* mlu = cmsMLUalloc(context, 1);
    const std::wstring wide = toWide(text);
    const bool ok = mlu && cmsMLUsetWide(mlu, "en", "US", wide.c_str()) && cmsWriteTag(profile, tag, mlu);
    if (mlu)
        cmsMLUfree(mlu);
    return ok;
}

bool writeMetaTag(cmsContext context, cmsHPROFILE profile, const std::vector<std::pair<std::string, std::string>>& entries)
{
    // Having no metadata is no failure: the tag is simply left out.
    if (entries.empty())
        return true;
    cmsHANDLE dictionary = cmsDictAlloc(context);
    bool ok = dictionary != nullptr;
    // LittleCMS writes the entries last added first: add them backwards so the
    // file keeps the given order.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        ok = ok && cmsDictAddEntry(dictionary, toWide(entry->first).c_str(), toWide(entry->second).c_str(), nullptr, nullptr);
    ok = ok && cmsWriteTag(profile, cmsSigMetaTag, dictionary);
    if (dictionary)
        cmsDictFree(dictionary);
    return ok;
}

// Returns one stage with a curve per channel, or null if any curve could not be built. The stage
// holds duplicates of the curves, so the ones built here are freed in either case.
cmsStage* tabulatedCurveStage(cmsContext context, const std::vector<std::vector<uint16_t>>& tables)
{
    std::vector<cmsToneCurve*> curves;
    for (const std::vector<uint16_t>& table : tables)
        curves.push_back(cmsBuildTabulatedToneCurve16(context, cmsUInt32Number(table.size()), table.data()));
    cmsStage* stage = nullptr;
    if (std::none_of(curves.begin(), curves.end(), [](cmsToneCurve* c) { return c == nullptr; }))
        stage = cmsStageAllocToneCurves(context, cmsUInt32Number(curves.size()), curves.data());
    for (cmsToneCurve* curve : curves)
        if (curve)
            cmsFreeToneCurve(curve);
    return stage;
}

// An empty result means failure. The ID has to be computed before saving because it is part of the
// header that gets saved.
std::vector<unsigned char> profileBytes(cmsHPROFILE profile, bool withId)
{
    if (withId && !cmsMD5computeID(profile))
        return {};
    cmsUInt32Number size = 0;
    // With no buffer the call only reports the size needed; the second call fills a buffer of that
    // size.
    if (!cmsSaveProfileToMem(profile, nullptr, &size))
        return {};
    std::vector<unsigned char> bytes(size);
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
        return {};
    bytes.resize(size);
    return bytes;
}

// Writes bytes to a temporary file beside path, then renames it over path.
int writeFileWhole(const std::string& path, const std::vector<unsigned char>& bytes, std::string& message)
{
    WholeFile::Failure failure;
    if (WholeFile::replace(path, bytes.data(), bytes.size(), &failure))
        return StatusSuccess;
    // Failing to create the temporary file has its own status; a failure at any other step counts
    // as a write error.
    if (failure.step == WholeFile::Failure::Open) {
        message = "cannot create a file beside " + path;
        return StatusFileCreateError;
    }
    message = "cannot write " + path;
    return StatusFileWriteError;
}

IccProfileWriter::IccProfileWriter(cmsContext context, const BuildParameters& parameters)
    : m_context(context)
    , m_parameters(parameters)
{
}

// 8-bit tables hold multiples of 257 so that LittleCMS's conversion to 8 bits
// is exact.
uint16_t IccProfileWriter::quantise(double value, bool roundDown) const
{
    // At 8 bits, 0.5 scales to 127.5: rounding gives level 128, stored as 128 * 257 = 32896, while
    // rounding down gives 127, stored as 32639.
    const double levels = m_parameters.tableBitDepth == 8 ? 255.0 : 65535.0;
    const double scaled = std::clamp(value, 0.0, 1.0) * levels;
    // The small addend keeps a value that floating-point error left just under a whole level from
    // dropping to the level below.
    const double level = roundDown ? std::floor(scaled + 1e-9) : std::round(scaled);
    return uint16_t(level * (65535.0 / levels) + 0.5);
}

// 8-bit tables (lut8Type) take curves of exactly 256 entries.
std::vector<uint16_t> IccProfileWriter::curveEntries(const std::vector<uint16_t>& table) const
{
    // A table that is resampled needs at least two entries, because the interpolation below reads
    // a pair of neighbours.
    if (m_parameters.tableBitDepth != 8 || table.size() == 256)
        return table;
    std::vector<uint16_t> resampled(256);
    for (size_t i = 0; i < resampled.size(); ++i) {
        const double at = double(i) / 255.0 * double(table.size() - 1);
        // Capping k at the last pair keeps k + 1 inside the table at the end: for {0, 65535} the
        // last entry has at = 1, k = 0 and f = 1, which gives 65535.
        const size_t k = std::min(size_t(at), table.size() - 2);
        const double f = at - double(k);
        resampled[i] = uint16_t(std::lround(table[k] * (1 - f) + table[k + 1] * f));
    }
    return resampled;
}

// Every curve stage of the pipelines is made here, so that each one gets the entry count the bit
// depth calls for.
cmsStage* IccProfileWriter::toneCurves(const std::vector<std::vector<uint16_t>>& tables) const
{
    std::vector<std::vector<uint16_t>> entries;
    for (const std::vector<uint16_t>& table : tables)
        entries.push_back(curveEntries(table));
    return tabulatedCurveStage(m_context, entries);
}

// Two end points describe the straight line; for 8-bit tables toneCurves expands them to 256
// entries.
cmsStage* IccProfileWriter::identityCurves(int channels) const
{
    std::vector<std::vector<uint16_t>> tables(size_t(channels), std::vector<uint16_t>{0, 65535});
    return toneCurves(tables);
}

// Pipeline from device values to Lab. The nodes must be in the lattice's order, last channel
// varying fastest, and number aToBPoints to the power of the channel count, since LittleCMS reads
// that many triples from the table. The caller owns the result; null means failure.
cmsPipeline* IccProfileWriter::deviceToPcs(const ProfileTables& tables, const std::vector<Vec3>& nodes) const
{
    const int channels = int(tables.shaping.size());
    std::vector<std::vector<uint16_t>> shaping;
    for (const ChannelShaping& curve : tables.shaping)
        shaping.push_back(curve.table());
    std::vector<uint16_t> table;
    table.reserve(nodes.size() * 3);
    for (const Vec3& lab : nodes) {
        const Vec3 encoded = LabTableGrid::encode(lab, legacyLabTables(m_parameters));
        for (double value : encoded)
            table.push_back(quantise(value, false));
    }
    PipelineHandle pipeline(cmsPipelineAlloc(m_context, cmsUInt32Number(channels), 3));
    cmsStage* stages[3] = {toneCurves(shaping),
        cmsStageAllocCLut16bit(m_context, cmsUInt32Number(tables.aToBPoints), cmsUInt32Number(channels), 3, table.data()),
        identityCurves(3)};
    // An inserted stage belongs to the pipeline, which is why only the pipeline is held by a
    // handle.
    for (cmsStage* stage : stages)
        if (!pipeline || !stage || !cmsPipelineInsertStage(pipeline.get(), cmsAT_END, stage))
            return nullptr;
    cmsPipelineSetSaveAs8bitsFlag(pipeline.get(), m_parameters.tableBitDepth == 8);
    return pipeline.release();
}

// Pipeline from Lab to device values, or to any other number of outputs per node. The lattice must
// hold points * points * points * outputs values. The input curves come from the same grid
// description as the lattice's lightnesses, so that Lab values land on the right nodes. The caller
// owns the result; null means failure.
cmsPipeline* IccProfileWriter::pcsToDevice(int points, const DeviceLattice& lattice, int outputs) const
{
    const LabTableGrid grid(points, legacyLabTables(m_parameters), lattice.lightnesses);
    std::vector<std::vector<uint16_t>> inputCurves = {grid.inputCurve(0), grid.inputCurve(1), grid.inputCurve(2)};
    std::vector<uint16_t> table(lattice.values.size());
    // Ink values round down so that no ink limit is crossed.
    const bool inks = outputs >= 4;
    // An extended lattice can hold values below 0 and above 1, and clamping waits until after
    // interpolation. Halfway between nodes of -0.2 and 0.2 the result is then 0; had the nodes
    // been clamped first, it would be 0.1.
    const bool extended = lattice.reach > 0;
    constexpr double oneSpan = extendedOneCode - extendedZeroCode;
    for (size_t i = 0; i < lattice.values.size(); ++i) {
        const double value = lattice.values[i];
        // Extended codes are rounded down too, so the ink limits hold on this path as well.
        table[i] = extended ? uint16_t(std::clamp(std::floor(extendedZeroCode + value * oneSpan + 1e-9), 0.0, 65535.0))
                            : quantise(value, inks);
    }
    PipelineHandle pipeline(cmsPipelineAlloc(m_context, 3, cmsUInt32Number(outputs)));
    cmsStage* stages[3] = {toneCurves(inputCurves),
        cmsStageAllocCLut16bit(m_context, cmsUInt32Number(points), 3, cmsUInt32Number(outputs), table.data()),
        extended ? clampingCurves(outputs) : identityCurves(outputs)};
    for (cmsStage* stage : stages)
        if (!pipeline || !stage || !cmsPipelineInsertStage(pipeline.get(), cmsAT_END, stage))
            return nullptr;
    cmsPipelineSetSaveAs8bitsFlag(pipeline.get(), m_parameters.tableBitDepth == 8);
    return pipeline.release();
}

// Curves taking the extended lattice codes back to the device range,
// clamped; entries 17 codes apart, so that the codes of 0 and 1 fall on
// entries, and rounded down (ink limits).
cmsStage* IccProfileWriter::clampingCurves(int channels) const
{
    constexpr int step = 17;
    // 65535 is 17 * 3855, so 3856 entries cover the whole code range evenly and entry i stands
    // exactly at code i * 17.
    constexpr int entries = 65535 / step + 1;
    std::vector<uint16_t> curve(entries);
    for (int i = 0; i < entries; ++i) {
        const double value = std::clamp(double(i * step - extendedZeroCode) / (extendedOneCode - extendedZeroCode), 0.0, 1.0);
        curve[size_t(i)] = uint16_t(std::floor(value * 65535.0 + 1e-9));
    }
    return toneCurves(std::vector<std::vector<uint16_t>>(size_t(channels), curve));
}

// The device-to-Lab pipelines take their channel count from tables.shaping and the others from
// channels, so the two must agree. The perceptual nodes serve the saturation intent's
// device-to-Lab table as well.
bool IccProfileWriter::writeTables(cmsHPROFILE profile, const ProfileTables& tables, int channels) const
{
    const struct {
        cmsTagSignature tag;
        cmsPipeline* pipeline;
    } entries[] = {
        {cmsSigAToB0Tag, deviceToPcs(tables, tables.perceptualNodes)},
        {cmsSigAToB1Tag, deviceToPcs(tables, tables.colorimetricNodes)},
        {cmsSigAToB2Tag, deviceToPcs(tables, tables.perceptualNodes)},
        {cmsSigBToA0Tag, pcsToDevice(tables.bToAPoints, tables.perceptual, channels)},
        {cmsSigBToA1Tag, pcsToDevice(tables.bToAPoints, tables.colorimetric, channels)},
        {cmsSigBToA2Tag, pcsToDevice(tables.bToAPoints, tables.saturation, channels)},
        {cmsSigGamutTag, pcsToDevice(tables.bToAPoints, DeviceLattice{1, 0.0, tables.outOfGamut, {}}, 1)},
    };
    bool ok = true;
    // All pipelines exist before the first is written, so the loop runs to the end even after a
    // failure: writing stops, but each pipeline is still freed.
    for (const auto& entry : entries) {
        ok = ok && entry.pipeline && cmsWriteTag(profile, entry.tag, entry.pipeline);
        if (entry.pipeline)
            cmsPipelineFree(entry.pipeline);
    }
    return ok;
}

bool IccProfileWriter::writeTexts(cmsHPROFILE profile) const
{
    const std::string description = m_parameters.description.empty() ? "Printer profile" : m_parameters.description;
    const std::string copyright = m_parameters.copyright.empty() ? "No copyright stated" : m_parameters.copyright;
    if (!writeTextTag(m_context, profile, cmsSigProfileDescriptionTag, description)
        || !writeTextTag(m_context, profile, cmsSigCopyrightTag, copyright))
        return false;
    return writeMetaTag(m_context, profile, m_parameters.metadata);
}

// Lists each colorant's name with its Lab colour. facts.colorantLab needs an entry for every name,
// and there may be no more than cmsMAXCHANNELS names, as the index also addresses the device
// array.
bool IccProfileWriter::writeColorants(cmsHPROFILE profile, const PrinterFacts& facts) const
{
    const cmsUInt32Number count = cmsUInt32Number(facts.colorantNames.size());
    cmsNAMEDCOLORLIST* list = cmsAllocNamedColorList(m_context, count, count, "", "");
    bool ok = list != nullptr;
    for (size_t i = 0; ok && i < facts.colorantNames.size(); ++i) {
        // The colorant table is always 16-bit, in the version's encoding.
        const Vec3 encoded = LabTableGrid::encode(facts.colorantLab[i], m_parameters.profileVersion < 4);
        cmsUInt16Number pcs[3];
        for (int k = 0; k < 3; ++k)
            pcs[k] = uint16_t(std::lround(std::clamp(encoded[size_t(k)], 0.0, 1.0) * 65535.0));
        cmsUInt16Number colorant[cmsMAXCHANNELS] = {0};
        // The device value of entry i is that colorant alone at full amount.
        colorant[i] = 65535;
        // Names are cut to 31 bytes because the field holds 32 including the terminating zero.
        ok = cmsAppendNamedColor(list, facts.colorantNames[i].substr(0, 31).c_str(), pcs, colorant);
    }
    ok = ok && cmsWriteTag(profile, cmsSigColorantTableTag, list);
    if (list)
        cmsFreeNamedColorList(list);
    return ok;
}

// Copies the caller's tags in as raw bytes. One with no data, or one LittleCMS refuses, makes the
// whole profile fail.
bool IccProfileWriter::writeExtraTags(cmsHPROFILE profile) const
{
    for (const RawTag& tag : m_parameters.extraTags) {
        if (tag.data.empty()
            || !cmsWriteRawTag(profile, cmsTagSignature(tag.signature), tag.data.data(), cmsUInt32Number(tag.data.size())))
            return false;
    }
    return true;
}

std::vector<unsigned char> IccProfileWriter::serialise(const ProfileTables& tables, const PrinterFacts& facts) const
{
    ProfileHandle profile(cmsCreateProfilePlaceholder(m_context));
    if (!profile)
        return {};
    cmsHPROFILE handle = profile.get();
    // The version has to be set before any tag is written: LittleCMS chooses the stored type of
    // texts and lookup tables by it.
    cmsSetProfileVersion(handle, iccVersionNumber(m_parameters.profileVersion));
    cmsSetDeviceClass(handle, cmsSigOutputClass);
    cmsSetColorSpace(handle, deviceSignature(facts.space));
    cmsSetPCS(handle, cmsSigLabData);
    cmsSetHeaderRenderingIntent(handle, INTENT_PERCEPTUAL);
    const cmsCIEXYZ white = {facts.mediaWhiteXyz[0], facts.mediaWhiteXyz[1], facts.mediaWhiteXyz[2]};
    // The chain stops at the first failure, and the tags written up to then go away with the
    // profile handle.
    bool ok = cmsWriteTag(handle, cmsSigMediaWhitePointTag, &white)
        && writeTexts(handle)
        && writeTables(handle, tables, channelCount(facts.space))
        && writeColorants(handle, facts)
        && writeExtraTags(handle);
    // The profile ID is a version 4 header field, so version 2 profiles are saved without one.
    return ok ? profileBytes(handle, m_parameters.profileVersion >= 4) : std::vector<unsigned char>();
}

// Returns a status code and sets message only on failure. The path is not touched until the
// complete profile exists in memory.
int IccProfileWriter::write(const ProfileTables& tables, const PrinterFacts& facts, const std::string& path,
    std::string& message) const
{
    const std::vector<unsigned char> bytes = serialise(tables, facts);
    if (bytes.empty()) {
        message = "the profile could not be assembled";
        return StatusIccError;
    }
    return writeFileWhole(path, bytes, message);
}

}
