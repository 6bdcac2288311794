#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class PatchColumnWidget;

// Patch colours in numbered columns, the columns alternately shifted down by
// half a patch; compact columns sit without gaps and numbers.
class NuboPatchesWidget : public QWidget
{
public:
    NuboPatchesWidget(int patchesPerColumn, const QList<QColor>& colors, bool compact, QWidget* parent = nullptr);

    void setPatches(int patchesPerColumn, const QList<QColor>& colors, bool compact);
    const QList<PatchColumnWidget*>& columns() const { return m_columns; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<PatchColumnWidget*> m_columns;
    bool m_compact = false;
};
