#pragma once

#include "CmykColorValue.h"
#include "LabColorValue.h"
#include "Patch.h"
#include "RgbColorValue.h"

#include <QList>
#include <QPair>
#include <QVector>

// Charts of a smooth made-up CMYK printer, and of the same printer driven
// as an RGB printer, for the printer-profile tests.
namespace FacadeTest {

// L*a*b* of the printer for CMYK in percent, its L* moved by shift.
inline QVector<double> printerLab(double c, double m, double y, double k, double shift = 0)
{
    const double white = (1 - 0.006 * c) * (1 - 0.0055 * m) * (1 - 0.002 * y) * (1 - 0.0085 * k);
    return {8 + 87 * white + shift, (0.6 * m - 0.35 * c) * white, (0.7 * y - 0.3 * c - 0.2 * m) * white};
}

// levels^4 patches, measured (L*a*b*) under each condition given with its L* shift.
inline Quvx::PatchList_t cmykPatches(int levels,
                                     const QList<QPair<eIlluminationMode, double>>& measurements = {{ILLUMINATION_M2, 0}})
{
    Quvx::PatchList_t patches;
    const double step = 100.0 / (levels - 1);
    for (int i = 0; i < levels * levels * levels * levels; ++i) {
        const double c = (i % levels) * step, m = (i / levels % levels) * step;
        const double y = (i / (levels * levels) % levels) * step, k = (i / (levels * levels * levels)) * step;
        Quvx::Patch patch;
        patch.index = i;
        patch.location.sampleId = i + 1;
        patch.location.sampleName = QString::number(i + 1);
        patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{c, m, y, k}));
        for (const auto& measurement : measurements) {
            const QVector<double> lab = printerLab(c, m, y, k, measurement.second);
            patch.addMeasuredColor(measurement.first, new Quvx::LabColorValue(lab[0], lab[1], lab[2]));
        }
        patches << patch;
    }
    return patches;
}

// levels^3 RGB patches (0-255) of the printer driven with cyan, magenta and
// yellow as the complements of red, green and blue, measured as above.
inline Quvx::PatchList_t rgbPatches(int levels,
                                    const QList<QPair<eIlluminationMode, double>>& measurements = {{ILLUMINATION_M2, 0}})
{
    Quvx::PatchList_t patches;
    const double step = 255.0 / (levels - 1);
    for (int i = 0; i < levels * levels * levels; ++i) {
        const double r = (i % levels) * step, g = (i / levels % levels) * step, b = (i / (levels * levels)) * step;
        Quvx::Patch patch;
        patch.index = i;
        patch.location.sampleId = i + 1;
        patch.location.sampleName = QString::number(i + 1);
        patch.addTargetColor(new Quvx::RgbColorValue(QVector<double>{r, g, b}));
        for (const auto& measurement : measurements) {
            const QVector<double> lab = printerLab(100 - r / 2.55, 100 - g / 2.55, 100 - b / 2.55, 0, measurement.second);
            patch.addMeasuredColor(measurement.first, new Quvx::LabColorValue(lab[0], lab[1], lab[2]));
        }
        patches << patch;
    }
    return patches;
}

}
