#include "ReflectionContainerWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Opacity of the reflection's top row; it fades to nothing at the bottom.
constexpr int ReflectionTopAlpha = 90;
}

ReflectionContainerWidget::ReflectionContainerWidget(QWidget* parent)
    : QWidget(parent)
    , m_contentArea(new QWidget(this))
    , m_contentLayout(new QHBoxLayout(m_contentArea))
    , m_reflection(new QLabel(this))
{
    m_contentArea->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    // The mirrored picture follows the width; it must never set it.
    m_reflection->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_reflection->setFixedHeight(ReflectionHeight);
    m_reflection->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_contentArea, 1);
    layout->addWidget(m_reflection);
}

QSize ReflectionContainerWidget::contentSize()
{
    return m_contentArea->size();
}

void ReflectionContainerWidget::setWidget(QWidget* widget)
{
    if (!widget || widget == m_widget)
        return;
    if (QLayoutItem* first = m_contentLayout->takeAt(0)) {
        if (first->widget())
            first->widget()->hide();
        delete first;
    }
    widget->setParent(m_contentArea);
    m_contentLayout->insertWidget(0, widget);
    widget->show();
    m_widget = widget;
}

void ReflectionContainerWidget::updateReflection()
{
    if (m_updating)
        return;
    if (!m_widget || m_widget->isHidden() || m_widget->size().isEmpty()) {
        m_reflection->clear();
        return;
    }
    // A hidden container is brought up to date when it is shown.
    if (!isVisible())
        return;
    m_updating = true;
    m_reflection->setPixmap(QPixmap::fromImage(mirroredImage()));
    m_updating = false;
}

void ReflectionContainerWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateReflection();
}

void ReflectionContainerWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateReflection();
}

// The lowest rows of the shown widget, upside down, fading out downwards.
QImage ReflectionContainerWidget::mirroredImage() const
{
    const QPixmap shot = m_widget->grab();
    const int rows = std::min(ReflectionHeight, shot.height());
    QImage mirrored = shot.toImage()
                          .copy(0, shot.height() - rows, shot.width(), rows)
                          .mirrored(false, true)
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&mirrored);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    QLinearGradient fade(0, 0, 0, rows);
    fade.setColorAt(0.0, QColor(0, 0, 0, ReflectionTopAlpha));
    fade.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.fillRect(mirrored.rect(), fade);
    return mirrored;
}
