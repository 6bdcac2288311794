/*
 * Splits a list of colours into child column widgets placed side by side, and fixes its own size
 * to fit them. Drawing is left to the columns, so its own paint handler is empty.
 */
#include "NuboPatchesWidget.h"

#include "PatchColumnWidget.h"

#include <QLayout>

NuboPatchesWidget::NuboPatchesWidget(int patchesPerColumn, const QList<QColor>& colors, bool compact, QWidget* parent)
    : QWidget(parent)
{
    setPatches(patchesPerColumn, colors, compact);
}

void NuboPatchesWidget::setPatches(int patchesPerColumn, const QList<QColor>& colors, bool compact)
{
    m_compact = compact;
    if (patchesPerColumn <= 0)
        return;
    PatchColumnWidget* column = nullptr;
    for (int k = 0; k < colors.size(); ++k) {
        // With 10 patches per column, colour 23 belongs to column 2 at position 3.
        if (k % patchesPerColumn == 0) {
            const int c = k / patchesPerColumn;
            const QString label = compact ? QString() : QStringLiteral("%1").arg(c + 1);
            column = new PatchColumnWidget(patchesPerColumn, 54, 26, 10, compact ? 2 : 0, 10, c % 2 == 0, label, this);
            m_columns.append(column);
            const int width = column->width() - 1;
            const int gap = compact ? 0 : 2;
            // Columns advance by one pixel less than their width plus the gap; the extra 20 leaves
            // a 10 pixel margin on both sides.
            setFixedWidth((c + 1) * (width + gap) + 20);
            column->move(c * (width + gap) + 10, 10);
            if (c == 0)
                setFixedHeight(column->height() + 20);
        }
        column->setPatchColor(k % patchesPerColumn, colors.at(k));
    }
    if (parentWidget() && parentWidget()->layout())
        parentWidget()->layout()->invalidate();
}

void NuboPatchesWidget::paintEvent(QPaintEvent*)
{
}
