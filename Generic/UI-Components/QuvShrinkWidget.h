#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>

class QPropertyAnimation;

// A collapsible container. It remembers the largest width and height its
// resizes reported and its latest position; expand() opens it again to that
// full geometry (animated) and shows it, collapse() hides it and shrinks it
// to zero height. It may paint a background picture behind its children.
class QuvShrinkWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QuvShrinkWidget(QWidget* parent);

    // The geometry expand() restores.
    QRect fullGeometry() const;
    void setBackgroundPicture(const QString& resourcePath);
    void setPaintsBackgroundPicture(bool paints);
    bool paintsBackgroundPicture() const { return m_paintsBackground; }
    // Runs onShow() after 10 ms and onHide() after the hide delay (600 ms).
    void scheduleShow();
    void scheduleHide();

public slots:
    void expand();
    void collapse();
    void onShow();
    void onHide();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPropertyAnimation* m_animation;
    QPoint m_position;
    int m_fullWidth = 0;
    int m_fullHeight = 0;
    int m_hideDelay = 600;
    QPixmap m_background;
    bool m_paintsBackground = false;
};
