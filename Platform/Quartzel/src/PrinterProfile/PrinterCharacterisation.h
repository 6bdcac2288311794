#pragma once

#include "ChartPreparation.h"
#include "GamutBoundary.h"
#include "InkSeparator.h"
#include "PrinterModel.h"
#include "PrinterProfileTypes.h"

#include <functional>
#include <optional>

// The steps that describe a printer from its chart, shared by the profile
// builder and the device-link renderer.
namespace Quartzel::PrinterProfile {

// Curvature weight of the model fit at the default smoothness (50).
constexpr double defaultSmoothingWeight = 1e-4;

// Fits the printer model to a prepared chart with the given curvature weight
// on a lattice of the given table size; the paper node becomes exactly the
// media white. Empty when cancelled.
std::optional<PrinterModel> fitPrinterModel(const PreparedChart& chart, double smoothingWeight, TableSize lattice,
    const std::function<bool()>& cancelled, const std::function<void(double)>& progress);

// The gamut of the model within the parameters' ink limits: colours on a
// device grid and the surface spanned by the faces of the device space.
GamutBoundary sampleGamutBoundary(const PrinterModel& model, const BuildParameters& parameters);

// The darkest neutral the printer makes within the separation's limits.
Vec3 darkestNeutral(const PrinterModel& model, const GamutBoundary& boundary, const InkSeparator& separator);

}
