/*
 * Builds CMYK patch lists with predictable targets, adds spectral or L*a*b* measurements to them,
 * and reads back and compares values, so that tests can save a document and check what returns.
 * The values follow from the patch index, and for spectra also from a seed, so a test can compute
 * what it expects again instead of storing it. A spectral lookup that finds nothing gives an empty
 * list, which the comparison rejects.
 */
#pragma once

#include "LogText.h"
#include "CmykColorValue.h"
#include "CxfTestSupport.h"
#include "EngineString.h"
#include "FileUtilities.h"
#include "LabColorValue.h"
#include "Patch.h"
#include "SpectralColorValue.h"

#include <QRegularExpression>
#include <QString>

#include <cmath>

namespace CxfTest {

// CMYK targets with their place on the chart.
inline Quvx::PatchList_t cmykPatches(int count)
{
    // Patch 5, for example, is Feld 6 in row 2, column 2 with CMYK 25, 87.5, 12.5, 66. Cyan grows
    // by 5 per patch, so a count above 21 would leave the range of 0 to 100.
    Quvx::PatchList_t patches;
    for (int i = 0; i < count; ++i) {
        Quvx::Patch patch;
        patch.index = i;
        patch.location.page = 1;
        patch.location.row = i / 4 + 1;
        patch.location.column = i % 4 + 1;
        patch.location.sampleId = i + 1;
        patch.location.sampleName = QStringLiteral("Feld %1 – ä").arg(i + 1);
        patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{i * 5.0, 100 - i * 2.5, 12.5, i % 3 * 33.0}));
        patches << patch;
    }
    return patches;
}

inline QVector<double> spectrum(int seed)
{
    // 7 shares no factor with 36, so each seed puts the same 36 levels, from 0.05 to about 0.83,
    // in some order.
    QVector<double> values;
    for (int band = 0; band < 36; ++band)
        values << 0.05 + 0.8 * ((band * 7 + seed * 13) % 36) / 36.0;
    return values;
}

// Adds a spectral measurement of the condition to every patch.
inline void measureSpectral(Quvx::PatchList_t& patches, eIlluminationMode condition, int seed)
{
    for (int i = 0; i < patches.size(); ++i)
        patches[i].addMeasuredColor(condition, new Quvx::SpectralColorValue(spectrum(seed + i), KOVA));
}

using PalimorTest::mainLogText;

// A measured group with its record, written straight into a stream.
inline bool addMeasurementGroup(QuvStreamHandle stream, const QString& group, EngineColors& colors, int illumination,
                                int filter)
{
    EngineString name(group);
    EngineString id(group + QStringLiteral("_spec"));
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef message = nullptr;
    // The condition is added first because the colours name it by id. A negative illumination or
    // filter leaves that setting out.
    QuvCxf3AddMeasurementCondition(stream, id.uniString(), &status);
    if (!QuvCxf3AddMeasuredColors(stream, name.uniString(), id.uniString(), colors.data(), colors.count(), &message,
                                  &status))
        return false;
    if (illumination >= 0)
        QuvCxf3SetMeasurementIllumination(stream, id.uniString(), illumination, &status);
    if (filter >= 0)
        QuvCxf3SetMeasurementFilterType(stream, id.uniString(), filter, &status);
    return status == KZR_SUCCESS;
}

inline void measureLab(Quvx::PatchList_t& patches, eIlluminationMode condition)
{
    for (int i = 0; i < patches.size(); ++i)
        patches[i].addMeasuredColor(condition, new Quvx::LabColorValue(50.0 + i, -20.25 + i, 33.5 - i));
}

// The spectral values a patch holds under the condition; empty without.
inline QVector<double> spectralValues(const Quvx::Patch& patch, eIlluminationMode condition)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    if (!patch.measuredColor(condition, measured) || !measured->color().colorValue(kQuvColorSpace_Spectral, value))
        return {};
    return value->coordinates();
}

// Same length, not empty, and each value within the precision of the text.
inline bool closeValues(const QVector<double>& a, const QVector<double>& b)
{
    // Two empty lists are no match, or two failed lookups would pass as equal.
    if (a.size() != b.size() || a.isEmpty())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (std::abs(a[i] - b[i]) > 1e-5)
            return false;
    }
    return true;
}

}
