#pragma once

#include "Patch.h"

#include <QList>

class DisplayProfileOptionsInfo;

namespace Quvx {
class XYZColorValue;
}

// The measured red, green and blue primaries of a display: the 3 x 3 matrix
// of their XYZ values (row 0 red, 1 green, 2 blue) and the conversion of XYZ
// into amounts of the three primaries. A vector of amounts (r, g, b) stands
// for r * red + g * green + b * blue.
class PreCalBaseModel
{
public:
    explicit PreCalBaseModel(DisplayProfileOptionsInfo* options);

    // Replaces the primaries with a copy of the list; always true.
    virtual bool setPatches(QList<Quvx::Patch> patches);

    // The XYZ value of the patch's emissive measurement; the pointer refers into the patch.
    bool getXYZColorValue(const Quvx::Patch& patch, Quvx::XYZColorValue*& xyz) const;
    // The inverse of a row-major 3 x 3 matrix; false and the output untouched
    // for a singular or nearly singular matrix.
    static bool invertMatrix(const double* matrix, double* inverse);
    // The primary amounts of (X, Y, Z), appended to an empty rgb.
    bool xyzToRGB(const QList<double>& xyz, QList<double>& rgb) const;

    const QList<Quvx::Patch>& patches() const { return m_patches; }

protected:
    // The matrix of the three primaries; false when one lacks an XYZ measurement.
    bool primaryMatrix(double* matrix) const;
    // Fills the list with red, green and blue targets and returns a copy.
    QList<Quvx::Patch> makePrimaryPatches();

    DisplayProfileOptionsInfo* m_options;
    QList<Quvx::Patch> m_patches;
};
