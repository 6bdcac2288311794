/*
 * Converts XYZ values into shares of a display's red, green and blue, using the measured primaries
 * as a matrix. makePrimaryPatches() supplies the targets, setPatches() takes the patches back with
 * their measurements, and xyzToRGB() builds and inverts the matrix on each call.
 */
#include "PreCalBaseModel.h"

#include "Logger.h"
#include "MeasuredColorValue.h"
#include "RgbColorValue.h"
#include "XYZColorValue.h"

#include <cmath>

PreCalBaseModel::PreCalBaseModel(DisplayProfileOptionsInfo* options)
    : m_options(options)
{
}

bool PreCalBaseModel::setPatches(QList<Quvx::Patch> patches)
{
    m_patches = patches;
    return true;
}

bool PreCalBaseModel::getXYZColorValue(const Quvx::Patch& patch, Quvx::XYZColorValue*& xyz) const
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    // The order matters: each step uses the pointer that the one before it has filled in.
    if (!patch.measuredColor(ILLUMINATION_EMISSIVE, measured) || !measured
        || !measured->color().colorValue(kQuvColorSpace_XYZ, value) || !value || !value->toXYZ(xyz) || !xyz) {
        Logger::displayError(LOG_LOCATION,
                             QStringLiteral("PreCalBaseModel::getXYZColorValue() - Could not get XYZ measurement for patch"));
        return false;
    }
    return true;
}

bool PreCalBaseModel::invertMatrix(const double* m, double* inverse)
{
    const double det = m[0] * (m[4] * m[8] - m[7] * m[5]) - m[1] * (m[3] * m[8] - m[5] * m[6])
                       + m[2] * (m[3] * m[7] - m[4] * m[6]);
    double absoluteSum = 0.0;
    for (int i = 0; i < 9; ++i)
        absoluteSum += std::fabs(m[i]);
    // Measures the determinant against the size of the entries: with a mean absolute value of 50,
    // anything below 0.00006 counts as singular.
    if (det == 0.0 || absoluteSum / 9.0 * 1.2e-6 > std::fabs(det))
        return false;
    // Element (i, j) of the inverse is the cofactor of element (j, i) over det.
    inverse[0] = (m[4] * m[8] - m[5] * m[7]) / det;
    inverse[1] = (m[2] * m[7] - m[1] * m[8]) / det;
    inverse[2] = (m[1] * m[5] - m[2] * m[4]) / det;
    inverse[3] = (m[5] * m[6] - m[3] * m[8]) / det;
    inverse[4] = (m[0] * m[8] - m[2] * m[6]) / det;
    inverse[5] = (m[2] * m[3] - m[0] * m[5]) / det;
    inverse[6] = (m[3] * m[7] - m[4] * m[6]) / det;
    inverse[7] = (m[1] * m[6] - m[0] * m[7]) / det;
    inverse[8] = (m[0] * m[4] - m[1] * m[3]) / det;
    return true;
}

// Each row is one patch's XYZ, so the first three patches must be measured and stand in the order
// red, green, blue.
bool PreCalBaseModel::primaryMatrix(double* matrix) const
{
    if (m_patches.size() < 3)
        return false;
    for (int row = 0; row < 3; ++row) {
        Quvx::XYZColorValue* xyz = nullptr;
        if (!getXYZColorValue(m_patches.at(row), xyz))
            return false;
        matrix[row * 3] = xyz->X();
        matrix[row * 3 + 1] = xyz->Y();
        matrix[row * 3 + 2] = xyz->Z();
    }
    return true;
}

bool PreCalBaseModel::xyzToRGB(const QList<double>& xyz, QList<double>& rgb) const
{
    double matrix[9];
    if (!primaryMatrix(matrix) || xyz.size() < 3)
        return false;
    double inverse[9];
    if (!invertMatrix(matrix, inverse)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Matrix of primaries not invertable"));
        return false;
    }
    // The zeros are appended but the results go to positions 0 to 2, so the list must arrive
    // empty.
    rgb << 0.0 << 0.0 << 0.0;
    // The primaries are rows, so XYZ is a row vector multiplied from the left. The red patch's own
    // XYZ gives 1, 0, 0.
    for (int j = 0; j < 3; ++j)
        rgb[j] = xyz.at(0) * inverse[j] + xyz.at(1) * inverse[3 + j] + xyz.at(2) * inverse[6 + j];
    return true;
}

// Replaces the stored patches with unmeasured ones, so xyzToRGB() fails until setPatches() brings
// measured ones.
QList<Quvx::Patch> PreCalBaseModel::makePrimaryPatches()
{
    m_patches.clear();
    const double primaries[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (const auto& primary : primaries) {
        Quvx::Patch patch;
        patch.addTargetColor(new Quvx::RgbColorValue(primary[0], primary[1], primary[2]));
        m_patches.append(patch);
    }
    return m_patches;
}
