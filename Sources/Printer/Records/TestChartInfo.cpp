/*
 * Holds the chart's patches by category and derives one flat list from them. setPatches changes
 * the categories, rebuilds the list and only then signals, so listeners find the two in step. The
 * page count follows from the flat list and the grid.
 */
#include "TestChartInfo.h"

namespace {
const QString AllCategories = QStringLiteral("All");
}

TestChartInfo::TestChartInfo() = default;

// A QObject cannot be copied, so the base starts fresh, without parent or connections, and only
// the chart data is taken over.
TestChartInfo::TestChartInfo(const TestChartInfo& other)
    : QObject()
{
    *this = other;
}

// Emits no sgTestChartUpdated; a caller whose views must follow has to see to that.
TestChartInfo& TestChartInfo::operator=(const TestChartInfo& other)
{
    if (this == &other)
        return *this;
    m_colorSpace = other.m_colorSpace;
    m_rows = other.m_rows;
    m_columns = other.m_columns;
    m_patchWidth = other.m_patchWidth;
    m_patchHeight = other.m_patchHeight;
    m_useLegacyTestChart = other.m_useLegacyTestChart;
    m_selectedCondition = other.m_selectedCondition;
    m_optimizeProfile = other.m_optimizeProfile;
    m_categories = other.m_categories;
    m_patches = other.m_patches;
    return *this;
}

void TestChartInfo::setPatches(const QList<Quvx::Patch>& patches, const QString& category)
{
    if (category == AllCategories)
        m_categories.clear();
    m_categories.insert(category, patches);
    rebuildFlatList();
    emit sgTestChartUpdated();
}

QList<Quvx::Patch> TestChartInfo::patches(const QString& category) const
{
    return m_categories.value(category);
}

void TestChartInfo::clearPatches()
{
    m_categories.clear();
    m_patches.clear();
}

int TestChartInfo::pageCount() const
{
    const int perPage = m_rows * m_columns;
    if (perPage <= 0)
        return 1;
    // 100 patches on 8 rows of 6 columns give 147 / 48 = 3 pages. With a layout but no patches the
    // result is 0.
    return (m_patches.size() + perPage - 1) / perPage;
}

void TestChartInfo::setPatchSize(double width, double height)
{
    m_patchWidth = width;
    m_patchHeight = height;
}

// QMap iterates in key order, so the list is sorted by category name, not by the order of
// insertion.
void TestChartInfo::rebuildFlatList()
{
    m_patches.clear();
    for (auto it = m_categories.cbegin(); it != m_categories.cend(); ++it)
        m_patches += it.value();
}
