#pragma once

#include "Patch.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QWidget>

class QGridLayout;
class QResizeEvent;

namespace Quvx {
class MeasuredColorValue;
class XYZColorValue;
}

// The lines a uniformity result cell can show; the codes are also the data
// of the results-type choice.
namespace eUniformityResultKind {
enum : int {
    Luminance = 0,
    LuminanceDelta = 2,
    DeltaE = 6,
    DeltaEThreshold = 7,
    DeltaEab = 8,
    DeltaEabThreshold = 9,
};
}

namespace UniformityCellStyle {
extern const char* const defaultStyle;
extern const char* const pass;
extern const char* const fail;
extern const char* const transparent;
}

using UniformityCells = QList<QMap<int, Quvx::Patch>>;

// One cell's lines, computed against the grid's reference (middle) cell.
class GridWidgetItem : public QObject
{
public:
    explicit GridWidgetItem(const QMap<int, Quvx::Patch>* cell);
    ~GridWidgetItem() override;

    void addEntry(int kind, int greyLevel, QMap<QString, QString>& lines);
    bool luminance(int greyLevel, int& out) const;
    bool luminanceDeltaPercent(int greyLevel, double& out) const;
    bool deltaE2000(int greyLevel, double& out) const;
    bool deltaEab(int greyLevel, double& out) const;

    QString style;
    const QMap<int, Quvx::Patch>* cell;
    int luminanceThreshold = -1;
    int deltaEThreshold = 0;
    int deltaEabThreshold = 0;
    bool isReference = false;
    int referenceLuminance = -1;
    // The reference's luminance as measured, in cd/m2.
    double referenceY = -1;
    Quvx::MeasuredColorValue* referenceValue = nullptr;
    Quvx::XYZColorValue* whitePoint = nullptr;

private:
    Quvx::MeasuredColorValue* measured(int greyLevel) const;
    bool labPair(int greyLevel, QVector<double>& reference, QVector<double>& sample) const;
};

// One uniformity measurement as an n x n grid of result cells, laid out
// like the measured screen positions. Rebuilt by its owner after every change.
class GridWidget : public QWidget
{
public:
    GridWidget(QWidget* parent, UniformityCells* cells);
    ~GridWidget() override;

    void setKinds(const QList<int>& kinds) { m_kinds = kinds; }
    void populate();
    bool findReference(const QMap<int, Quvx::Patch>& cell);
    void addCell(GridWidgetItem& item, int row, int column);

    int greyLevel = 0;
    int luminanceThreshold = -1;
    int deltaEThreshold = 0;
    int deltaEabThreshold = 0;

    QList<int> kinds() const { return m_kinds; }
    QGridLayout* gridLayout() const { return m_layout; }
    int referenceLuminance() const { return m_referenceLuminance; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The cells' texts take the largest font size, up to the style's, at
    // which every line fits its cell whole; where a line is too wide for
    // its cell, its value goes under its label.
    void fitTexts();

    QGridLayout* m_layout;
    int m_stylePixelSize = 0;
    int m_fittedPixelSize = 0;
    bool m_stacked = false;
    QList<int> m_kinds{eUniformityResultKind::Luminance, eUniformityResultKind::DeltaE};
    UniformityCells* m_cells;
    int m_referenceLuminance = -1;
    double m_referenceY = -1;
    Quvx::MeasuredColorValue* m_referenceValue = nullptr;
    Quvx::XYZColorValue* m_whitePoint = nullptr;
};
