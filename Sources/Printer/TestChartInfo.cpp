/*
 * Owns the patches of a chart and keeps its grid, calibration standards and four extra inks
 * consistent. The patch list holds raw pointers that the destructor and clearPatches delete, so
 * code that removes a patch through patchesRef takes over its deletion. Ink numbers run from 1 to
 * 4 outside and are shifted to array places 0 to 3 inside.
 */
#include "TestChartInfo.h"

#include <Patch.h>

#include <QStringList>

#include <cmath>

namespace {
bool isValidInkSlot(int n)
{
    return n >= 1 && n <= 4;
}

// Workflows whose references keep the standard they were measured in.
bool keepsTargetCalibration(int workflowType)
{
    return workflowType == 7 || workflowType == 13 || workflowType == 15;
}
}

TestChartInfo::TestChartInfo() = default;

TestChartInfo::~TestChartInfo()
{
    qDeleteAll(m_patches);
}

QList<Quvx::Patch*> TestChartInfo::patches() const
{
    QList<Quvx::Patch*> copies;
    copies.reserve(m_patches.size());
    for (const Quvx::Patch* patch : m_patches)
        copies.append(new Quvx::Patch(*patch));
    return copies;
}

void TestChartInfo::clearPatches()
{
    qDeleteAll(m_patches);
    m_patches.clear();
    selectedMeasurementCondition = -1;
}

void TestChartInfo::setCorePatches(const QList<Quvx::Patch*>& patches)
{
    // Copies the pointers, not the patches, so the caller's list must not delete them afterwards.
    m_patches = patches;
}

int TestChartInfo::pageCount() const
{
    const int perPage = m_rows * m_columns;
    if (perPage <= 0)
        return 1;
    // Adding perPage - 1 rounds the whole-number division up: 25 patches on a 4 x 5 grid give (25
    // + 19) / 20 = 2.
    return (m_patches.size() + perPage - 1) / perPage;
}

void TestChartInfo::setMeasurementCalibration(int standard, int workflowType)
{
    m_measurementCalibration = standard;
    if (!keepsTargetCalibration(workflowType))
        m_targetCalibration = standard;
}

PlusNColor TestChartInfo::plusNColor(int n) const
{
    // A number outside 1 to 4 reads as a default ink; the setter ignores it.
    return isValidInkSlot(n) ? m_plusNColors[n - 1] : PlusNColor();
}

void TestChartInfo::setPlusNColor(int n, const PlusNColor& color)
{
    if (isValidInkSlot(n))
        m_plusNColors[n - 1] = color;
}

QString TestChartInfo::plusNColorText(const PlusNColor& color)
{
    const auto number = [](double value) { return QString::number(value, 'g', 6); };
    return QStringList{color.name,
                       number(color.L),
                       number(color.a),
                       number(color.b),
                       QString::number(color.intelligentInk ? 1 : 0),
                       QString::number(color.inkCurve),
                       number(color.neutralAmount),
                       number(color.hueLikeness),
                       QString::number(color.channel)}
        .join(QLatin1Char('|'));
}
