#pragma once

#include "BlackGeneration.h"
#include "Illuminant.h"
#include "InkGeneration.h"
#include "InkLimit.h"
#include "NameValueMap.h"
#include "ProfileOBCParams.h"
#include "ProfileParams.h"
#include "UniString.h"

#include <array>
#include <vector>

namespace Quartzel {

// The engine's printer-profile parameters: every choice a printer profile is
// built with. Sub-objects are the parameters' own copies. Fields are public
// for the readers and writers of stored parameters; the set... operations
// check their values and throw Quartzel::Failure.
struct PrinterProfileParams final : ProfileParams {
    static constexpr ObjectKind Kind = ObjectKind::PrinterParams;
    static constexpr int ExtraInkCount = 4;
    static RefPtr<PrinterProfileParams> create();

    InkLimitPtr inkLimit;                // null when none
    BlackGenerationPtr blackGeneration;  // null when none
    std::array<InkGenerationPtr, ExtraInkCount> extraInkGenerations; // inks 1-4; null when none
    std::vector<UniStringPtr> extraColorNames;
    double saturation = 50.0; // perceptual controls, 0-100
    double smoothness = 50.0;
    double contrast = 50.0;
    double neutralizeGray = 0.0;
    int tableBitDepth = 16;
    // Table sizes 1 none, 2 small, 3 medium, 4 large, 5 the engine's choice;
    // the A2B grid also depends on the colour space given with it.
    int aToBTableSize = 3;
    QuvColorSpace aToBTableColorSpace = kQuvColorSpace_None;
    int bToATableSize = 3;
    QuvColorSpace colorSpace = kQuvColorSpace_None; // a printer space, or none yet
    int chromaticAdaptation = kQuvChromaticAdaptation_Bradford;
    double geometry = 45.0;            // measurement geometry, degrees
    NameValueMapPtr customAttributes;  // null when none were set
    bool enableCxfData = false;        // embed the job's CxF3 document in the profile
    ViewingEnvironmentPtr viewIlluminant; // null when none
    ProfileOBCParamsPtr obcParams;        // null when none

    // ink 1-4, else KZR_ERROR_EXTRA_COLOR.
    void setExtraInkGeneration(int ink, const InkGeneration& generation);
    InkGeneration* extraInkGeneration(int ink) const;
    void setExtraColorNames(std::vector<UniStringPtr> names);
    // Saturation, smoothness, contrast and neutral grey: 0-100.
    static void setPerceptualValue(double& field, double value);
    void setTableBitDepth(int bits);
    void setAToBTableSize(int size, QuvColorSpace tableColorSpace);
    void setBToATableSize(int size);
    void setColorSpace(QuvColorSpace space);
    void setViewIlluminant(const ViewingEnvironment& environment);

private:
    PrinterProfileParams() : ProfileParams(Kind) {}
};

// A viewing environment with its own copy of the illuminant.
ViewingEnvironmentPtr copyViewingEnvironment(const ViewingEnvironment& environment);

}
