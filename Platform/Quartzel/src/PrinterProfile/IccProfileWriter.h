#pragma once

#include "ProfileTables.h"
#include "PrinterProfileTypes.h"

#include <lcms2.h>

#include <string>
#include <utility>
#include <vector>

namespace Quartzel::PrinterProfile {

// Facts of the printer that go into the profile besides its tables.
struct PrinterFacts {
    DeviceSpace space = DeviceSpace::Cmyk;
    std::vector<std::string> colorantNames;
    std::vector<Vec3> colorantLab; // media-relative colour of each ink alone
    Vec3 mediaWhiteXyz = d50White;
};

// Helpers of every ICC writer of the engine.
std::wstring toWide(const std::string& text);
bool writeTextTag(cmsContext context, cmsHPROFILE profile, cmsTagSignature tag, const std::string& text);
// The 'meta' dictionary, entries in the given order; nothing without entries.
bool writeMetaTag(cmsContext context, cmsHPROFILE profile, const std::vector<std::pair<std::string, std::string>>& entries);
// One tabulated curve per table; null when LittleCMS refuses one.
cmsStage* tabulatedCurveStage(cmsContext context, const std::vector<std::vector<uint16_t>>& tables);
// The profile saved to memory (with its MD5 id for version 4); empty on failure.
std::vector<unsigned char> profileBytes(cmsHPROFILE profile, bool withId);
// Writes bytes to a temporary file beside path, then renames it over path;
// a status of PrinterProfileTypes.h.
int writeFileWhole(const std::string& path, const std::vector<unsigned char>& bytes, std::string& message);

// Writes an ICC output profile from its tables with LittleCMS and stores it
// whole: to a temporary file beside the target, then renamed over it.
class IccProfileWriter {
public:
    IccProfileWriter(cmsContext context, const BuildParameters& parameters);

    int write(const ProfileTables& tables, const PrinterFacts& facts, const std::string& path, std::string& message) const;

    // The profile as bytes (empty on failure).
    std::vector<unsigned char> serialise(const ProfileTables& tables, const PrinterFacts& facts) const;

private:
    bool writeTables(cmsHPROFILE profile, const ProfileTables& tables, int channels) const;
    bool writeTexts(cmsHPROFILE profile) const;
    bool writeColorants(cmsHPROFILE profile, const PrinterFacts& facts) const;
    bool writeExtraTags(cmsHPROFILE profile) const;
    cmsPipeline* deviceToPcs(const ProfileTables& tables, const std::vector<Vec3>& nodes) const;
    cmsPipeline* pcsToDevice(int points, const DeviceLattice& lattice, int outputs) const;
    cmsStage* clampingCurves(int channels) const;
    std::vector<uint16_t> curveEntries(const std::vector<uint16_t>& table) const;
    cmsStage* toneCurves(const std::vector<std::vector<uint16_t>>& tables) const;
    cmsStage* identityCurves(int channels) const;
    uint16_t quantise(double value, bool roundDown) const;

    cmsContext m_context;
    const BuildParameters& m_parameters;
};

}
