// Writes the ICC profiles the program expects in its "Profiles" folder:
//   quartzel-make-builtin-profiles <folder>

#include "BuiltinPrinterProfiles.h"

#include "../src/Icc/IccFile.h"
#include "../src/Icc/MetaDictionary.h"
#include "../src/Objects/Failure.h"

#include <lcms2.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace Quartzel;

namespace {

using ProfileMaker = std::function<cmsHPROFILE()>;

// One row of the table: the file to write, the text that replaces the maker's own description, and
// a function returning a fresh profile handle, which the caller must close.
struct BuiltinProfile {
    const char* fileName;
    const wchar_t* description;
    ProfileMaker make;
};

// Every built-in profile carries the same creation date, so that builds are
// reproducible.
void stampCreationDate(std::vector<std::uint8_t>& bytes)
{
    // The ICC header keeps the date in bytes 24 to 35 as six big-endian 16-bit numbers: year,
    // month, day, hour, minute, second. 2024 is 0x07E8, so byte 24 becomes 0x07 and byte 25
    // becomes 0xE8. The buffer must hold at least the whole header.
    const std::uint16_t date[6] = {2024, 1, 1, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        bytes[size_t(24 + 2 * i)] = static_cast<std::uint8_t>(date[i] >> 8);
        bytes[size_t(25 + 2 * i)] = static_cast<std::uint8_t>(date[i] & 0xFF);
    }
}

bool writeDescription(cmsHPROFILE profile, const wchar_t* text)
{
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    // The chain stops at the first failure, and the text is freed either way: cmsWriteTag stores
    // its own copy, and cmsMLUfree accepts null.
    const bool written = mlu && cmsMLUsetWide(mlu, "en", "US", text)
        && cmsWriteTag(profile, cmsSigProfileDescriptionTag, mlu);
    cmsMLUfree(mlu);
    return written;
}

cmsToneCurve* identityTable()
{
    std::vector<cmsUInt16Number> values(256);
    // Multiplying by 257 spreads 8-bit steps exactly over 16 bits: 0 stays 0, 128 becomes 32896
    // and 255 becomes 65535.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<cmsUInt16Number>(i * 257);
    return cmsBuildTabulatedToneCurve16(nullptr, static_cast<cmsUInt32Number>(values.size()), values.data());
}

// A display profile with linear tone curves (sRGB primaries, D65 white) and
// an identity video LUT, marked as made by the program so that installing
// it loads the linear LUT into the display.
cmsHPROFILE makeLinearDisplayProfile()
{
    const cmsCIExyY d65{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.6400, 0.3300, 1.0}, {0.3000, 0.6000, 1.0}, {0.1500, 0.0600, 1.0}};
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    // One curve serves all three channels, so it is freed once, after the profile has taken its
    // copy.
    cmsToneCurve* curves[3] = {linear, linear, linear};
    cmsHPROFILE profile = cmsCreateRGBProfile(&d65, &primaries, curves);
    cmsFreeToneCurve(linear);
    cmsToneCurve* table = identityTable();
    const cmsToneCurve* videoLut[3] = {table, table, table};
    // The vcgt tag takes an array of three curve pointers, one per channel. When the profile or
    // the table is null the write is skipped, and the clean-up calls below accept null.
    const bool written = profile && table && cmsWriteTag(profile, cmsSigVcgtTag, videoLut);
    cmsFreeToneCurve(table);
    if (!written) {
        cmsCloseProfile(profile);
        return nullptr;
    }
    NameValueMapPtr meta = NameValueMap::create();
    meta->set("CreatorApp", "Palimor");
    writeMetaDictionary(profile, *meta);
    return profile;
}

const std::vector<BuiltinProfile>& builtinProfiles()
{
    // Built on the first call, but no profile is made until writeProfile calls the row's maker.
    // The rows are written in this order.
    static const std::vector<BuiltinProfile> profiles = {
        {"sRGB-Profile.icc", L"sRGB IEC61966-2.1", [] { return cmsCreate_sRGBProfile(); }},
        {"XYZ-Profile.icc", L"XYZ identity", [] { return cmsCreateXYZProfile(); }},
        {"Lab-Profile.icm", L"L*a*b* identity (D50)", [] { return cmsCreateLab4Profile(nullptr); }},
        {"labpreview.icc", L"L*a*b* preview (D50)", [] { return cmsCreateLab2Profile(nullptr); }},
        {"Quorvane_LinearProfile.icc", L"Linear display", makeLinearDisplayProfile},
        {"CMYK-Profile.icc", L"CMYK printer", [] { return makeBuiltinPrinterProfile(0); }},
        {"CMYK_1-Profile.icc", L"CMYK + 1 printer", [] { return makeBuiltinPrinterProfile(1); }},
        {"CMYK_2-Profile.icc", L"CMYK + 2 printer", [] { return makeBuiltinPrinterProfile(2); }},
        {"CMYK_3-Profile.icc", L"CMYK + 3 printer", [] { return makeBuiltinPrinterProfile(3); }},
        {"CMYK_4-Profile.icc", L"CMYK + 4 printer", [] { return makeBuiltinPrinterProfile(4); }},
    };
    return profiles;
}

void writeProfile(const std::string& folder, const BuiltinProfile& builtin)
{
    cmsHPROFILE profile = builtin.make();
    failUnless(profile != nullptr, KZR_ERROR_CREATING_MEMORY_PROFILE);
    // From here owner holds the handle, so a failure thrown below does not leak it.
    LcmsProfile owner(profile);
    failUnless(writeDescription(profile, builtin.description), KZR_ICC_ERROR);
    std::vector<std::uint8_t> bytes = saveProfileToMemory(profile);
    // LittleCMS puts the current time into a new profile, so the fixed date has to overwrite it in
    // the saved bytes, before they go to the file.
    stampCreationDate(bytes);
    writeFileAtomically(folder + "/" + builtin.fileName, bytes);
}

}

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <profiles folder>\n", argv[0]);
        return 2;
    }
    for (const BuiltinProfile& builtin : builtinProfiles()) {
        // The first failure ends the run with exit status 1: files already written stay in the
        // folder and the remaining ones are not attempted.
        try {
            writeProfile(argv[1], builtin);
        } catch (const Failure& failure) {
            std::fprintf(stderr, "%s: cannot write %s/%s (status %d)\n", argv[0], argv[1], builtin.fileName,
                         failure.status);
            return 1;
        }
    }
    return 0;
}
