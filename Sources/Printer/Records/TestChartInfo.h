#pragma once

#include "Patch.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

// The current chart of a printer workflow: colour space, layout, patches by
// category and the measurement choices that go with them.
class TestChartInfo : public QObject
{
    Q_OBJECT
public:
    TestChartInfo();
    TestChartInfo(const TestChartInfo& other);
    TestChartInfo& operator=(const TestChartInfo& other);

    // -1 none, 0 RGB, 1 CMYK, 2 to 5 CMYK with one to four extra inks.
    int colorSpace() const { return m_colorSpace; }
    void setColorSpace(int colorSpace) { m_colorSpace = colorSpace; }

    // The flat patch list: every category's patches in category order.
    const QList<Quvx::Patch>& patchesRef() const { return m_patches; }
    // Replaces the patches of a category; "All" replaces every category.
    void setPatches(const QList<Quvx::Patch>& patches, const QString& category);
    QList<Quvx::Patch> patches(const QString& category) const;
    void clearPatches();

    int numberOfRows() const { return m_rows; }
    int numberOfColumns() const { return m_columns; }
    void setNumberOfRows(int rows) { m_rows = rows; }
    void setNumberOfColumns(int columns) { m_columns = columns; }
    // Patches divided by rows times columns, rounded up; 1 without a layout.
    int pageCount() const;

    // Absolute patch size in millimetres; 0 when the chart states none.
    double patchWidthValue() const { return m_patchWidth; }
    double patchHeightValue() const { return m_patchHeight; }
    void setPatchSize(double width, double height);

    // Path of the profile to optimise; empty when none.
    QString optimizeProfile() const { return m_optimizeProfile; }
    void setOptimizeProfile(const QString& path) { m_optimizeProfile = path; }

    bool useLegacyTestChart() const { return m_useLegacyTestChart; }
    void setUseLegacyTestChart(bool legacy) { m_useLegacyTestChart = legacy; }

    // The measurement condition chosen for the chart; -1 when none.
    int selectedMeasurementCondition() const { return m_selectedCondition; }
    void setSelectedMeasurementCondition(int condition) { m_selectedCondition = condition; }

signals:
    void sgTestChartUpdated();

private:
    void rebuildFlatList();

    int m_colorSpace = -1;
    int m_rows = 0;
    int m_columns = 0;
    double m_patchWidth = 0.0;
    double m_patchHeight = 0.0;
    bool m_useLegacyTestChart = false;
    int m_selectedCondition = -1;
    QString m_optimizeProfile;
    QMap<QString, QList<Quvx::Patch>> m_categories;
    QList<Quvx::Patch> m_patches;
};
