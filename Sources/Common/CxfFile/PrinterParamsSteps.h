#pragma once

#include "Patch.h"

#include <Quartzel.h>

#include <QList>

#include <functional>

class LightingInfo;
class ProfileSettingsInfo;

// The engine facade's printer-parameter operations that the profile job
// documents call: filling the parameters from the profile settings (which
// releases the parameters when it fails), setting the viewing illuminant,
// and the OBC correction of a chart's M2 measurements. They are the facade's
// own operations unless others are installed; a job whose step is empty
// fails at that step.
struct PrinterParamsSteps {
    using FromSettings = std::function<bool(QuvProfilePrinterParamsRef, ProfileSettingsInfo&)>;
    using ViewIlluminant = std::function<bool(QuvProfilePrinterParamsRef, LightingInfo&)>;
    using OBCCorrection = std::function<bool(Quvx::PatchList_t& chart, const Quvx::PatchList_t& grays,
                                             const QList<int>& grayStandards, Quvx::PatchList_t& corrected)>;

    FromSettings fromSettings;
    ViewIlluminant viewIlluminant;
    OBCCorrection obcCorrection;

    // The settings step on params; false, with params null (released by the
    // step), when the step fails; false, params kept, when none is registered.
    bool fillFromSettings(QuvProfilePrinterParamsRef& params, ProfileSettingsInfo& settings) const;

    // The engine facade's operations.
    static PrinterParamsSteps facadeSteps();
    static void install(const PrinterParamsSteps& steps);
    static PrinterParamsSteps installed();
};
