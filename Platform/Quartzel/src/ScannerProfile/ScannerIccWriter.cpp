/*
 * Turns a fitted scanner model into the bytes of an ICC input profile and writes them to a path.
 * serialise creates an empty profile, sets its header, has aToB build the curve, lattice and curve
 * pipeline, and writes the tags in a chain that stops at the first failure. An empty byte vector
 * is the sign of failure that write turns into a message and a status. The model's nodes must be
 * filled before any of this runs.
 */
#include "ScannerIccWriter.h"
#include "../Icc/IccVersion.h"

#include "IccProfileWriter.h"
#include "LabTableGrid.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Quartzel::ScannerProfile {

namespace {

struct ScanProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};

struct ScanPipelineFree {
    void operator()(cmsPipeline* pipeline) const { cmsPipelineFree(pipeline); }
};

uint16_t toWord(double value)
{
    return uint16_t(std::lround(std::clamp(value, 0.0, 1.0) * 65535.0));
}

}

// The parameters are kept by reference, so they must outlive the writer, as must the context.
ScannerIccWriter::ScannerIccWriter(cmsContext context, const BuildParameters& parameters)
    : m_context(context)
    , m_parameters(parameters)
{
}

cmsPipeline* ScannerIccWriter::aToB(const ScannerModel& model) const
{
    std::vector<std::vector<uint16_t>> input(3, std::vector<uint16_t>(curveEntries));
    // The curves are sampled at k / 4095, so the first and last entries fall exactly on scanned 0
    // and 1.
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < curveEntries; ++k)
            input[size_t(c)][size_t(k)] = toWord(model.curves().encode(c, double(k) / (curveEntries - 1)));
    const bool legacy = m_parameters.profileVersion < 4;
    std::vector<uint16_t> table;
    table.reserve(model.nodes.size() * 3);
    for (const Vec3& lab : model.nodes) {
        const PrinterProfile::Vec3 encoded = PrinterProfile::LabTableGrid::encode({lab[0], lab[1], lab[2]}, legacy);
        for (double value : encoded)
            table.push_back(toWord(value));
    }
    std::unique_ptr<cmsPipeline, ScanPipelineFree> pipeline(cmsPipelineAlloc(m_context, 3, 3));
    const std::vector<std::vector<uint16_t>> identity(3, std::vector<uint16_t>{0, 65535});
    // LittleCMS copies the table into the stage and reads 17 * 17 * 17 * 3 = 14739 words from it,
    // so model.nodes must hold 4913 entries, with the first axis slowest.
    cmsStage* stages[3] = {PrinterProfile::tabulatedCurveStage(m_context, input),
        cmsStageAllocCLut16bit(m_context, ScannerModel::latticePoints, 3, 3, table.data()),
        PrinterProfile::tabulatedCurveStage(m_context, identity)};
    bool ok = bool(pipeline);
    // An inserted stage belongs to the pipeline. The loop goes on after a failure so that the
    // stages not taken over are freed here, while the unique_ptr frees the pipeline with those it
    // holds.
    for (cmsStage* stage : stages) {
        if (ok && stage && cmsPipelineInsertStage(pipeline.get(), cmsAT_END, stage))
            continue;
        ok = false;
        if (stage)
            cmsStageFree(stage);
    }
    return ok ? pipeline.release() : nullptr;
}

std::vector<unsigned char> ScannerIccWriter::serialise(const ScannerModel& model) const
{
    std::unique_ptr<void, ScanProfileCloser> profile(cmsCreateProfilePlaceholder(m_context));
    if (!profile)
        return {};
    cmsHPROFILE handle = profile.get();
    const bool version4 = m_parameters.profileVersion >= 4;
    // The version has to be set before the tags are written, because LittleCMS picks the type of a
    // tag's data by it.
    cmsSetProfileVersion(handle, iccVersionNumber(m_parameters.profileVersion));
    cmsSetDeviceClass(handle, cmsSigInputClass);
    cmsSetColorSpace(handle, cmsSigRgbData);
    cmsSetPCS(handle, cmsSigLabData);
    cmsSetHeaderRenderingIntent(handle, INTENT_PERCEPTUAL);
    const cmsCIEXYZ white = {PrinterProfile::d50White[0], PrinterProfile::d50White[1], PrinterProfile::d50White[2]};
    cmsPipeline* table = aToB(model);
    const std::string description = m_parameters.description.empty() ? "Scanner profile" : m_parameters.description;
    const std::string copyright = m_parameters.copyright.empty() ? "No copyright stated" : m_parameters.copyright;
    bool ok = table && cmsWriteTag(handle, cmsSigAToB0Tag, table) && cmsWriteTag(handle, cmsSigMediaWhitePointTag, &white)
        && PrinterProfile::writeTextTag(m_context, handle, cmsSigProfileDescriptionTag, description)
        && PrinterProfile::writeTextTag(m_context, handle, cmsSigCopyrightTag, copyright)
        && PrinterProfile::writeMetaTag(m_context, handle, m_parameters.metadata);
    // cmsWriteTag stores a copy of the pipeline, so the one released by aToB is still owned here
    // and is freed whether or not the tags were written.
    if (table)
        cmsPipelineFree(table);
    return ok ? PrinterProfile::profileBytes(handle, version4) : std::vector<unsigned char>();
}

int ScannerIccWriter::write(const ScannerModel& model, const std::string& path, std::string& message) const
{
    const std::vector<unsigned char> bytes = serialise(model);
    if (bytes.empty()) {
        message = "the profile could not be assembled";
        return StatusIccError;
    }
    return PrinterProfile::writeFileWhole(path, bytes, message);
}

}
