/*
 * Reads single values out of the shared uniformity record, which holds one map per grid cell,
 * keyed by grey. Each value query goes through measuredColorValue, which finds the emissive
 * measurement, and then derives luminance, colour temperature or u'v' coordinates from it. Nothing
 * is cached, so a query reflects the record as it stands when called. The record pointer is used
 * unchecked and has to stay valid while the model is queried.
 */
#include "DisplayUniformityResultsModel.h"

#include "DisplayUniformityInfo.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "UVPrimeColorValue.h"
#include "XYZColorValue.h"

#include <cmath>

namespace UniformityResultsModelDetail {

// Null stands for three cases alike: no measurement, no XYZ form of its colour, or a value of
// another type.
Quvx::XYZColorValue* emissiveXYZ(Quvx::MeasuredColorValue* measured)
{
    Quvx::ColorValue* value = nullptr;
    if (!measured || !measured->color().colorValue(kQuvColorSpace_XYZ, value) || !value)
        return nullptr;
    return dynamic_cast<Quvx::XYZColorValue*>(value);
}

}

DisplayUniformityResultsModel::DisplayUniformityResultsModel(DisplayUniformityInfo* record)
    : QObject(nullptr)
    , m_record(record)
{
}

QList<QMap<int, Quvx::Patch>>& DisplayUniformityResultsModel::uniformityPatches()
{
    return m_record->uniformityPatches;
}

bool DisplayUniformityResultsModel::measuredColorValue(int cell, int grey, Quvx::MeasuredColorValue*& out)
{
    out = nullptr;
    const auto& cells = m_record->uniformityPatches;
    if (cell < 0 || cell >= cells.size())
        return false;
    // constFind leaves the map alone when the grey is missing, where operator[] on a mutable map
    // would insert an empty patch.
    const auto found = cells[cell].constFind(grey);
    if (found == cells[cell].constEnd())
        return false;
    return found->measuredColor(ILLUMINATION_EMISSIVE, out) && out;
}

bool DisplayUniformityResultsModel::luminance(int cell, int grey, double& out)
{
    out = 0.0;
    Quvx::MeasuredColorValue* measured = nullptr;
    if (!measuredColorValue(cell, grey, measured))
        return false;
    const Quvx::XYZColorValue* xyz = UniformityResultsModelDetail::emissiveXYZ(measured);
    if (!xyz) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to get XYZ from emissive measurement"));
        return false;
    }
    out = xyz->Y();
    return true;
}

bool DisplayUniformityResultsModel::colorTemperature(int cell, int grey, double& out)
{
    out = 0.0;
    Quvx::MeasuredColorValue* measured = nullptr;
    if (!measuredColorValue(cell, grey, measured))
        return false;
    double kelvin = 0.0;
    if (!measured->colorTemperature(kelvin)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to get color temperature"));
        return false;
    }
    out = kelvin;
    return true;
}

bool DisplayUniformityResultsModel::cellUV(int cell, int grey, double& u, double& v)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    if (!measuredColorValue(cell, grey, measured))
        return false;
    Quvx::XYZColorValue* xyz = UniformityResultsModelDetail::emissiveXYZ(measured);
    Quvx::UVPrimeColorValue uv;
    if (!xyz || !xyz->convertTo(uv) || uv.coordinates().size() < 2)
        return false;
    u = uv.u();
    v = uv.v();
    return true;
}

bool DisplayUniformityResultsModel::referenceUV(int grey, double& u, double& v)
{
    // The division picks the middle of an odd grid: 9 cells give 8 / 2 = 4 and 25 give 12. An
    // empty list gives -1 / 2 = 0, which measuredColorValue then rejects.
    return cellUV((m_record->uniformityPatches.size() - 1) / 2, grey, u, v);
}

bool DisplayUniformityResultsModel::deltaUV(int cell, int grey, double& out)
{
    out = 0.0;
    Quvx::MeasuredColorValue* measured = nullptr;
    // Checked first so that a cell without a measurement returns quietly, and a failed conversion
    // or reference is logged.
    if (!measuredColorValue(cell, grey, measured))
        return false;
    double u = 0.0, v = 0.0;
    if (!cellUV(cell, grey, u, v)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to get UV from emissive measurement"));
        return false;
    }
    double uRef = 0.0, vRef = 0.0;
    if (!referenceUV(grey, uRef, vRef)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to get UV from base patch"));
        return false;
    }
    // Differences of 0.003 and 0.004 give 0.005.
    out = std::hypot(u - uRef, v - vRef);
    return true;
}
