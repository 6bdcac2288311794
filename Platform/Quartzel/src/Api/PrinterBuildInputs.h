#pragma once

#include "../Objects/Color.h"
#include "../Objects/NameValueMap.h"
#include "../Objects/PrinterProfileParams.h"
#include "../Objects/ProgressControl.h"
#include "PrinterProfileBuilder.h"

#include <string>
#include <vector>

// What a printer-profile build takes from the engine's objects: the builder's
// parameters from the printer-profile parameters, its patches from target and
// measured colours, and a monitor over the caller's progress control.
namespace Quartzel {

// RGB, CMYK and CMYK+1 to CMYK+4.
bool isPrinterSpace(QuvColorSpace space);

// The printer's device space: the parameters' colour space, or the targets'
// when the parameters name none. KZR_COLORSPACE_MISMATCH when they differ,
// KZR_COLORSPACE_NOTSUPPORTED for a space that is no printer space.
QuvColorSpace printerSpaceOf(const PrinterProfileParams& params, QuvColorSpace targetSpace);

PrinterProfile::DeviceSpace deviceSpaceOf(QuvColorSpace printerSpace);

// A black-generation object in the builder's terms.
PrinterProfile::BlackGeneration blackGenerationOf(const BlackGeneration& source);

// Every choice of the parameters in the builder's terms. The description is
// the output file's name without folder and extension.
PrinterProfile::BuildParameters buildParametersOf(const PrinterProfileParams& params, QuvColorSpace printerSpace,
    const std::string& outputPath);

// The map's entries as 'meta' entries, in the map's order.
std::vector<std::pair<std::string, std::string>> metadataOf(const NameValueMap* map);

// The measured colours as D50 L*a*b*: spectra are seen under the parameters'
// viewing illuminant (D50 without one) and adapted to D50 by the parameters'
// chromatic adaptation; other colours are converted.
ColorPtr measuredLabOf(const Color& measured, const PrinterProfileParams& params);

// Patches from pairs of device targets (all of the printer space) and
// measured colours. KZR_COLORSPACE_MISMATCH for a target of another space.
std::vector<PrinterProfile::Patch> patchesOf(const std::vector<Color*>& targets, const std::vector<Color*>& measured,
    QuvColorSpace printerSpace, const PrinterProfileParams& params);

// The builder's view of an engine progress control (may be null).
class ProgressMonitor final : public PrinterProfile::BuildMonitor {
public:
    explicit ProgressMonitor(ProgressControl* control) : control_(control) {}
    void setProgress(int percent) override;
    bool cancelRequested() const override;

private:
    ProgressControl* control_;
};

}

// What a printer-profile build gives back: the file it wrote and its report.
struct _QuvDeviceProfile final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::DeviceProfile;
    _QuvDeviceProfile(std::string path, Quartzel::PrinterProfile::BuildReport report)
        : RefCounted(Kind), path(std::move(path)), report(std::move(report))
    {
    }
    const std::string path;
    const Quartzel::PrinterProfile::BuildReport report;
};
