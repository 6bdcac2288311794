#pragma once

#include <QPixmap>
#include <QWidget>

// The bare vertical gauge: a background picture and a thumb that moves with
// a level from -1 (bottom) to +1 (top); 0 is the middle.
class QualityIndicator_IndicatorV : public QWidget
{
    Q_OBJECT
public:
    explicit QualityIndicator_IndicatorV(QWidget* parent = nullptr);

    double level() const { return m_level; }
    bool isShown() const { return m_shown; }
    // Top of the thumb for the stored level, clamped as it is drawn.
    int thumbTop() const;

public slots:
    void setQualityLevel(double xLevel);
    // The thumb goes with the next paint.
    void clearIndicator();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_background;
    QPixmap m_thumb;
    bool m_shown = false;
    double m_level = 0;
};
