/*
 * Builds a printer profile for CMYK plus one to four extra inks from Lab colours and writes it to
 * a file. The colours come in one array whose order is fixed: paper, the four process inks, then
 * the extra inks. They become an InkSet for an ink mixing model, and the profile is computed from
 * that model.
 */
#include "ApiCall.h"
#include "../Icc/ColorEncoding.h"
#include "../Icc/IccFile.h"
#include "../Objects/ColorArrays.h"
#include "../Objects/UniString.h"
#include "../Printing/InkMixingModel.h"
#include "../Printing/PrinterProfileWriter.h"
#include "Quartzel/QuartzelPrinterProfiles.h"

using namespace Quartzel;

namespace {

constexpr int ProcessColors = 5; // paper, cyan, magenta, yellow, black
constexpr int MostExtraInks = 4;

cmsCIELab labOf(const Color& color)
{
    double lab[3];
    ColorEncoding::forSignature(cmsSigLabData).toTransformInput(color, lab);
    return {lab[0], lab[1], lab[2]};
}

// The first colour is the paper, so the list must not be empty; the count check in the caller sees
// to that.
InkSet inkSetOf(const std::vector<Color*>& colors)
{
    InkSet inks;
    inks.paper = labOf(*colors.front());
    for (size_t i = 1; i < colors.size(); ++i)
        inks.inks.push_back(labOf(*colors[i]));
    return inks;
}

}

void QuvProfileCmykPlusNCreate(const QuvColorRef* labs, int count, QuvUniStringRef path, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        // Six to nine colours pass. Five would be plain CMYK without an extra ink.
        failUnless(count > ProcessColors && count <= ProcessColors + MostExtraInks, KZR_NUM_COORDS_MISMATCH);
        const std::string target = checkedHandle(path)->utf8();
        failUnless(!target.empty(), KZR_FILE_NAME_ERROR);
        const InkMixingModel model(inkSetOf(colorsFromArray(labs, count)));
        // Seven colours give "CMYK+2 (ink model)".
        const std::wstring description = L"CMYK+" + std::to_wstring(count - ProcessColors) + L" (ink model)";
        const LcmsProfile profile = makePrinterProfile(model, {description, SeparationSettings()});
        // The profile is complete in memory before the target is touched, so a failure in the
        // model or the profile leaves an existing file alone.
        writeFileAtomically(target, saveProfileToMemory(profile.get()));
    });
}
