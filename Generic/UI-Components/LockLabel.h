#pragma once

#include <QLabel>

// A label that paints, instead of its own text, the white lock picture
// stretched over itself while locked and then its overlay text centred.
class LockLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LockLabel(QWidget* parent);

    bool isLocked() const { return m_locked; }
    void setLocked(bool locked);
    QString overlayText() const { return m_overlayText; }
    void setOverlayText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_locked = false;
    QString m_overlayText;
    QPixmap m_lock;
};
