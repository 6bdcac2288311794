#include "ReflectionContainerWidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QStackedWidget>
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
    m_reflection->installEventFilter(this);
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
        if (first->widget()) {
            first->widget()->hide();
            disconnect(first->widget(), nullptr, this, nullptr);
        }
        delete first;
    }
    widget->setParent(m_contentArea);
    m_contentLayout->insertWidget(0, widget);
    widget->show();
    m_widget = widget;
    // A stack that turns to another page changes what is shown: the
    // reflection of the page left would stay otherwise.
    if (auto* stack = qobject_cast<QStackedWidget*>(widget))
        connect(stack, &QStackedWidget::currentChanged, this, &ReflectionContainerWidget::updateReflection);
}

void ReflectionContainerWidget::updateReflection()
{
    if (m_updating)
        return;
    if (!m_widget || m_widget->isHidden() || m_widget->size().isEmpty()) {
        m_reflectionPending = false;
        m_reflection->clear();
        return;
    }
    // Taken when the reflection is next painted: the changes until then,
    // and the container's showing and resizing, make one picture.
    m_reflectionPending = true;
    m_reflection->update();
}

bool ReflectionContainerWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_reflection && event->type() == QEvent::Paint && m_reflectionPending && !m_updating) {
        m_reflectionPending = false;
        if (m_widget && !m_widget->isHidden() && !m_widget->size().isEmpty()) {
            // Grabbing the widget lays out the window, which resizes this container again.
            m_updating = true;
            m_reflection->setPixmap(QPixmap::fromImage(mirroredImage()));
            m_updating = false;
        }
    }
    return QWidget::eventFilter(watched, event);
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
    // Only the rows reflected are painted.
    const int rows = std::min(ReflectionHeight, m_widget->height());
    const QPixmap shot = m_widget->grab(QRect(0, m_widget->height() - rows, m_widget->width(), rows));
    QImage mirrored = shot.toImage()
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
