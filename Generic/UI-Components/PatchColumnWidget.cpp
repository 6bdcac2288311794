#include "PatchColumnWidget.h"

#include <QFrame>
#include <QLabel>

#include <algorithm>

PatchColumnWidget::PatchColumnWidget(int patchCount, int patchWidth, int patchHeight, int extraHeight,
                                     int frameMargin, int verticalOffset, bool offsetFlag, const QString& label,
                                     QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(label, this))
{
    patchCount = std::max(0, patchCount);
    const int firstTop = frameMargin + (offsetFlag ? verticalOffset : 0);
    for (int i = 0; i < patchCount; ++i) {
        auto* patch = new QFrame(this);
        patch->setFrameShape(QFrame::Box);
        patch->setLineWidth(1);
        patch->setAutoFillBackground(true);
        patch->setGeometry(frameMargin, firstTop + i * patchHeight, patchWidth, patchHeight + extraHeight);
        m_patches.append(patch);
    }
    const int width = patchWidth + 2 * frameMargin;
    const int labelTop = frameMargin + verticalOffset + patchCount * patchHeight + extraHeight;
    const int labelHeight = label.isEmpty() ? 0 : m_label->fontMetrics().height() + 4;
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setGeometry(0, labelTop, width, labelHeight);
    m_label->setVisible(!label.isEmpty());
    setFixedSize(width, labelTop + labelHeight + frameMargin);
}

void PatchColumnWidget::setPatchColor(int index, const QColor& color)
{
    if (index < 0 || index >= m_patches.size())
        return;
    QFrame* patch = m_patches.at(index);
    QPalette colours = patch->palette();
    colours.setColor(QPalette::Window, color);
    patch->setPalette(colours);
}
