#pragma once

#include "LcmsContext.h"
#include "Quartzel/QuartzelTypes.h"
#include "../Objects/RefCounted.h"

#include <memory>
#include <string>
#include <vector>

// A device-link profile opened for reading its colour spaces and its
// rendering as input curves plus one table sampled on a regular grid.
struct _QuvLink final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::Link;
    static constexpr int CurvePoints = 256;

    // KZR_FILE_OPEN_ERROR or KZR_NOT_VALID_ICC for a file that is no
    // readable device link.
    static Quartzel::RefPtr<_QuvLink> open(const std::string& pathUtf8);

    QuvColorSpace inputSpace() const noexcept { return inputSpace_; }
    QuvColorSpace outputSpace() const noexcept { return outputSpace_; }
    // Identity curves, CurvePoints per input channel, interleaved by channel
    // (0-1): the table carries the whole link.
    const std::vector<double>& inputCurves();
    // The link at every grid node (first input channel slowest), output
    // values 0-1 interleaved per node.
    const std::vector<double>& renderedTable();
    int gridPoints() const noexcept;

private:
    _QuvLink(std::unique_ptr<Quartzel::LcmsContext> context, Quartzel::LcmsProfile profile);
    ~_QuvLink() override;

    std::unique_ptr<Quartzel::LcmsContext> context_;
    Quartzel::LcmsProfile profile_;
    QuvColorSpace inputSpace_;
    QuvColorSpace outputSpace_;
    std::vector<double> curves_;
    std::vector<double> table_;
};
