#pragma once

#include "CmykColorValue.h"
#include "DetailTableRoles.h"
#include "LabColorValue.h"
#include "Patch.h"
#include "SpectralColorValue.h"

#include <QStandardItemModel>
#include <QVector>

namespace DetailPatches {

// A patch measured under M2 as L*a*b* (under the given illuminant).
inline Quvx::Patch labPatch(double L, double a, double b, QuvIlluminantType illuminant = kQuvIlluminant_D50)
{
    Quvx::Patch patch;
    patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::LabColorValue(L, a, b, illuminant));
    return patch;
}

// A smooth reflectance over 380 to 730 nm, rising towards the reds.
inline QVector<double> reddishSpectrum()
{
    QVector<double> values;
    for (int i = 0; i < 36; ++i)
        values << 0.05 + 0.8 * i / 35.0;
    return values;
}

inline Quvx::Patch spectralPatch(eIlluminationMode condition = ILLUMINATION_M2,
                                 const QVector<double>& values = reddishSpectrum())
{
    Quvx::Patch patch;
    patch.addMeasuredColor(condition, new Quvx::SpectralColorValue(values, KOVA));
    return patch;
}

inline void setCmykTarget(Quvx::Patch& patch, const QVector<double>& cmyk, int sampleId)
{
    patch.addTargetColor(new Quvx::CmykColorValue(cmyk));
    patch.location.sampleId = sampleId;
}

// A detail table: data set A's patch in column 0, B's in column 1.
inline QStandardItemModel* pairTable(const QVector<QPair<Quvx::Patch, Quvx::Patch>>& rows, QObject* parent = nullptr)
{
    auto* table = new QStandardItemModel(0, 2, parent);
    for (const auto& row : rows) {
        auto* a = new QStandardItem;
        a->setData(QVariant::fromValue(row.first), DetailTable::PatchRole);
        auto* b = new QStandardItem;
        b->setData(QVariant::fromValue(row.second), DetailTable::PatchRole);
        table->appendRow({a, b});
    }
    return table;
}

} // namespace DetailPatches
