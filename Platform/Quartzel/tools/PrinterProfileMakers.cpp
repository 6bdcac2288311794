/*
 * Builds CMYK and CMYK-plus-extra-inks printer profiles from an ink-mixing model and returns them
 * as open LittleCMS handles, which the caller must close. For plain CMYK the model is fitted to
 * the patches of a chart file, or falls back to standard inks when there are none; the finished
 * profile is kept as bytes, and each call opens a new handle on them. With extra inks the model
 * comes from fixed Lab colours and is built anew on each call.
 */
#include "PrinterProfileMakers.h"

#include "../src/Icc/IccFile.h"
#include "../src/Objects/Failure.h"
#include "../src/Printing/InkCharacterization.h"
#include "../src/Printing/PrinterProfileWriter.h"

#include <fstream>
#include <sstream>
#include <vector>

using namespace Quartzel;

namespace {

// The program's base colours of CMYK+N charts and the default extra inks.
InkSet cmykPlusNInks(int extraInks)
{
    // The paper comes first, then cyan, magenta, yellow and black; extra inks are appended after
    // them, so 2 gives six inks. extraInks must not exceed 4, the length of the table below.
    InkSet inks{{95, 0, 0}, {{60, -57, -36}, {53, 72, -52}, {94, 4, 79}, {5, 0, 1}}};
    const cmsCIELab extra[] = {{68.02, 43.06, 68.15}, {87.82, -81.04, 71.47}, {54.28, 78.98, 64.91}, {29.57, 67.02, -128.0}};
    for (int i = 0; i < extraInks; ++i)
        inks.inks.push_back(extra[i]);
    return inks;
}

// The patches of a CGATS CMYK chart with CMYK_C..CMYK_K in percent and
// LAB_L, LAB_A, LAB_B; empty when the file cannot be read.
std::vector<PrintedPatch> readCmykChart(const std::string& path)
{
    std::ifstream file(path);
    std::vector<PrintedPatch> patches;
    std::vector<std::string> fields;
    std::string line;
    bool inFormat = false, inData = false;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "BEGIN_DATA_FORMAT" || first == "END_DATA_FORMAT" || first == "BEGIN_DATA" || first == "END_DATA") {
            // Each keyword line sets both flags, so a BEGIN line opens its own section and either
            // END line closes whichever was open.
            inFormat = first == "BEGIN_DATA_FORMAT";
            inData = first == "BEGIN_DATA";
            continue;
        }
        std::istringstream all(line);
        std::vector<std::string> values;
        for (std::string word; all >> word;)
            values.push_back(word);
        if (inFormat) {
            // Field names may run over several lines, so they accumulate. A data row counts only
            // when it has one value per field; other rows are skipped.
            fields.insert(fields.end(), values.begin(), values.end());
        } else if (inData && values.size() == fields.size()) {
            // Columns are found by name, so their order in the file does not matter; a missing one
            // fails the whole read.
            auto value = [&](const char* name) {
                for (size_t i = 0; i < fields.size(); ++i)
                    if (fields[i] == name)
                        return std::stod(values[i]);
                throw Failure{KZR_FILE_DATA_ERROR};
            };
            patches.push_back({{value("CMYK_C") / 100, value("CMYK_M") / 100, value("CMYK_Y") / 100,
                                value("CMYK_K") / 100},
                               {value("LAB_L"), value("LAB_A"), value("LAB_B")}});
        }
    }
    return patches;
}

InkMixingModel cmykModel(const std::string& chartPath)
{
    const std::vector<PrintedPatch> patches = chartPath.empty() ? std::vector<PrintedPatch>() : readCmykChart(chartPath);
    // An empty path, an unreadable file and a chart without usable rows all end up here.
    if (patches.empty())
        return InkMixingModel(isoPaperType1Inks());
    return characterizeInks(patches, 4);
}

cmsHPROFILE release(LcmsProfile profile)
{
    return profile.release();
}

// Both CMYK built-ins are the same profile; it is made once.
const std::vector<std::uint8_t>& cmykProfileBytes(const std::string& chartPath)
{
    // The first successful call fixes the result: a later call with another chartPath still gets
    // the first chart's profile. If the making throws, nothing is stored and the next call tries
    // again.
    static const std::vector<std::uint8_t> bytes = [&] {
        const InkMixingModel model = cmykModel(chartPath);
        return saveProfileToMemory(makePrinterProfile(model, {L"CMYK", SeparationSettings()}).get());
    }();
    return bytes;
}

}

cmsHPROFILE makeCmykProfile(const std::string& chartPath)
{
    const std::vector<std::uint8_t>& bytes = cmykProfileBytes(chartPath);
    return cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
}

cmsHPROFILE makeCmykPlusNProfile(int extraInks)
{
    const InkMixingModel model(cmykPlusNInks(extraInks));
    return release(makePrinterProfile(model, {L"CMYK+" + std::to_wstring(extraInks), SeparationSettings()}));
}
