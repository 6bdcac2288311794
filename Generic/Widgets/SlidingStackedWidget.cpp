/*
 * Slides pages in and out: the slideIn slots turn a request into a page and a direction,
 * slideInWidget runs two position animations side by side, and animationDoneSlot makes the new
 * page current at the end. Until then currentIndex still gives the old page. m_active admits one
 * slide at a time, and the remembered indexes and positions let either ending put the pages back
 * in place.
 */
#include "SlidingStackedWidget.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

SlidingStackedWidget::SlidingStackedWidget(QWidget* parent)
    : QStackedWidget(parent)
{
}

// Milliseconds for a whole slide. A running slide keeps the duration it started with.
void SlidingStackedWidget::setSpeed(int speed)
{
    m_speed = speed;
}

void SlidingStackedWidget::setAnimation(QEasingCurve::Type animationtype)
{
    m_animationType = animationtype;
}

void SlidingStackedWidget::setVerticalMode(bool vertical)
{
    m_vertical = vertical;
}

void SlidingStackedWidget::setVerticalMode()
{
    setVerticalMode(true);
}

void SlidingStackedWidget::setWrap(bool wrap)
{
    m_wrap = wrap;
}

void SlidingStackedWidget::slideInNext()
{
    // With wrapping on, the last page passes on an index equal to count(), which slideInIdx folds
    // back to 0.
    if (m_wrap || currentIndex() < count() - 1)
        slideInIdx(currentIndex() + 1);
}

void SlidingStackedWidget::slideInPrev()
{
    if (m_wrap || currentIndex() > 0)
        slideInIdx(currentIndex() - 1);
}

void SlidingStackedWidget::slideInIdx(int idx)
{
    slideInIdx(idx, Automatic);
}

void SlidingStackedWidget::slideInIdx(int idx, t_direction direction)
{
    if (count() == 0)
        return;
    if (idx > count() - 1) {
        // An index past the end sets the direction itself, so that wrapping still looks like
        // moving on: with 3 pages, index 3 becomes 0 and enters RightToLeft, where page order
        // alone would give LeftToRight.
        direction = m_vertical ? TopToBottom : RightToLeft;
        idx = idx % count();
    } else if (idx < 0) {
        direction = m_vertical ? BottomToTop : LeftToRight;
        // The count is added first because -1 % 3 is -1 in C++; with 3 pages, -1 becomes 2.
        idx = (idx + count()) % count();
    }
    slideInWidget(widget(idx), direction);
}

// Compares m_now with m_next, so both must be set before the call.
SlidingStackedWidget::t_direction SlidingStackedWidget::automaticDirection() const
{
    if (m_now < m_next)
        return m_vertical ? TopToBottom : RightToLeft;
    return m_vertical ? BottomToTop : LeftToRight;
}

void SlidingStackedWidget::slideInWidget(QWidget* page, t_direction direction)
{
    if (m_active)
        return;
    m_active = true;
    m_now = currentIndex();
    m_next = indexOf(page);
    // Asking for the current page ends here without animationFinished.
    if (m_now == m_next) {
        m_active = false;
        return;
    }
    if (direction == Automatic)
        direction = automaticDirection();

    int offsetX = frameRect().width();
    int offsetY = frameRect().height();
    // The stack's layout sizes only the current page, so the incoming one gets its size here,
    // before it is shown.
    widget(m_next)->setGeometry(0, 0, offsetX, offsetY);
    if (direction == BottomToTop) {
        offsetX = 0;
        offsetY = -offsetY;
    } else if (direction == TopToBottom) {
        offsetX = 0;
    } else if (direction == RightToLeft) {
        offsetX = -offsetX;
        offsetY = 0;
    } else if (direction == LeftToRight) {
        offsetY = 0;
    }

    const QPoint pNext = widget(m_next)->pos();
    m_pNext = pNext;
    m_pNow = widget(m_now)->pos();
    // Both pages travel by the same offset. RightToLeft in a frame 400 wide gives offsetX = -400:
    // the new page starts at x = 400 and ends at 0, while the old one goes from 0 to -400.
    const QPoint nextStart(pNext.x() - offsetX, pNext.y() - offsetY);
    widget(m_next)->move(nextStart);
    widget(m_next)->show();
    widget(m_next)->raise();

    auto* outgoing = new QPropertyAnimation(widget(m_now), "pos");
    outgoing->setDuration(m_speed);
    outgoing->setEasingCurve(m_animationType);
    outgoing->setStartValue(m_pNow);
    outgoing->setEndValue(QPoint(m_pNow.x() + offsetX, m_pNow.y() + offsetY));

    auto* incoming = new QPropertyAnimation(widget(m_next), "pos");
    incoming->setDuration(m_speed);
    incoming->setEasingCurve(m_animationType);
    incoming->setStartValue(nextStart);
    incoming->setEndValue(pNext);

    // The group owns both animations and goes once it has run, or with the stack.
    auto* group = new QParallelAnimationGroup(this);
    group->addAnimation(outgoing);
    group->addAnimation(incoming);
    connect(group, &QParallelAnimationGroup::finished, this, &SlidingStackedWidget::animationDoneSlot);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void SlidingStackedWidget::animationDoneSlot()
{
    setCurrentIndex(m_next);
    widget(m_now)->hide();
    // The animation left the old page outside the frame; it goes back so that it is in place when
    // next shown.
    widget(m_now)->move(m_pNow);
    // Cleared before the signal, so that a receiver can start the next slide at once.
    m_active = false;
    emit animationFinished();
}

void SlidingStackedWidget::showPageNow(QWidget* page)
{
    if (m_active) {
        // A stopped group is deleted without finishing.
        const auto groups = findChildren<QParallelAnimationGroup*>(QString(), Qt::FindDirectChildrenOnly);
        // animationDoneSlot does not run for a stopped group, so the lines below restore the pages
        // themselves, and animationFinished is not emitted.
        for (QParallelAnimationGroup* group : groups)
            group->stop();
        QWidget* incoming = widget(m_next);
        if (QWidget* outgoing = widget(m_now))
            outgoing->move(m_pNow);
        if (incoming) {
            incoming->move(m_pNext);
            // The slide showed this page without making it current, so the stack would not hide it
            // by itself.
            if (incoming != currentWidget())
                incoming->hide();
        }
        m_active = false;
    }
    setCurrentWidget(page);
}
