#pragma once

#include <QColor>
#include <QVector>
#include <QWidget>

class QFrame;
class QLabel;

// A fixed-size column of patches placed one patch height apart, each patch
// extraHeight taller than that step so that neighbours overlap, moved down
// by the vertical offset when the offset flag is set, with an optional label
// below. The column's size is fixed at construction.
class PatchColumnWidget : public QWidget
{
    Q_OBJECT
public:
    PatchColumnWidget(int patchCount, int patchWidth, int patchHeight, int extraHeight, int frameMargin,
                      int verticalOffset, bool offsetFlag, const QString& label, QWidget* parent);

    // Colours the patch at the index (from 0); other indexes are ignored.
    void setPatchColor(int index, const QColor& color);

private:
    QVector<QFrame*> m_patches;
    QLabel* m_label;
};
