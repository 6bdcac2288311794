#pragma once

#include <QEasingCurve>
#include <QPoint>
#include <QStackedWidget>

// A page stack that changes pages by sliding the current page out and the
// new one in from the opposite side. A slide asked for while another runs is
// dropped.
class SlidingStackedWidget : public QStackedWidget
{
    Q_OBJECT
public:
    // Where the new page comes in from; Automatic chooses by page order.
    enum t_direction { LeftToRight = 0, RightToLeft = 1, TopToBottom = 2, BottomToTop = 3, Automatic = 4 };

    explicit SlidingStackedWidget(QWidget* parent);

    // A slide is running.
    bool isAnimating() const { return m_active; }

    // Ends a running slide at once, its pages back in place, and makes the
    // page current with no other page shown.
    void showPageNow(QWidget* page);

signals:
    // The slide has ended and the new page is current.
    void animationFinished();

public slots:
    void setSpeed(int speed);
    void setAnimation(QEasingCurve::Type animationtype);
    void setVerticalMode(bool vertical);
    void setVerticalMode();
    void setWrap(bool wrap);
    void slideInNext();
    void slideInPrev();
    void slideInIdx(int idx, t_direction direction);
    void slideInIdx(int idx);

protected slots:
    void animationDoneSlot();

private:
    void slideInWidget(QWidget* page, t_direction direction);
    t_direction automaticDirection() const;

    int m_speed = 500;
    QEasingCurve::Type m_animationType = QEasingCurve::OutBack;
    bool m_vertical = false;
    int m_now = 0;
    int m_next = 0;
    bool m_wrap = false;
    QPoint m_pNow;
    QPoint m_pNext;
    bool m_active = false;
};
