#pragma once

#include <QWidget>

class QPropertyAnimation;

// Base of the translucent overlays: a dark cover whose alpha is the property
// opacity (0 to 255), faded by an animation of that property.
class FadingOverlay : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int opacity READ opacity WRITE setOpacity)
public:
    explicit FadingOverlay(QWidget* parent);

    int opacity() const { return m_opacity; }
    void setOpacity(int opacity);

protected:
    // Animates the opacity from its present value to the target.
    void fadeTo(int target, int milliseconds);
    // Called when a fade has ended, with the opacity it ended at.
    virtual void fadeFinished(int opacity);
    void paintEvent(QPaintEvent* event) override;

private:
    QPropertyAnimation* m_animation;
    int m_opacity = 0;
};
