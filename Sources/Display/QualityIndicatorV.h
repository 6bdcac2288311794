#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;
class QualityIndicator_IndicatorV;

// One vertical adjustment gauge with a title, two pictures that say what up
// and down mean for the control, arrows and an OK mark. A level within
// +-0.1 is on target.
class QualityIndicatorV : public QWidget
{
    Q_OBJECT
public:
    static constexpr double Tolerance = 0.1;

    explicit QualityIndicatorV(QWidget* parent = nullptr);

    QualityIndicator_IndicatorV* gauge() const { return m_gauge; }
    QLabel* upArrow() const { return m_upArrow; }
    QLabel* downArrow() const { return m_downArrow; }
    QLabel* okMark() const { return m_okMark; }
    QLabel* upperPicture() const { return m_upperPicture; }
    QLabel* lowerPicture() const { return m_lowerPicture; }

signals:
    void clearIndicator();
    void upVisible(bool visible);
    void downVisible(bool visible);
    void okVisible(bool visible);
    void setUpperPixmap(QPixmap pixmap);
    void setLowerPixmap(QPixmap pixmap);

public slots:
    void setQualityLevel(double xLevel);
    void setIndicatorImages(QString xUpper, QString xLower);
    // Clears the gauge, then hides the indicator.
    virtual void hide();

private:
    QualityIndicator_IndicatorV* m_gauge;
    QLabel* m_upperPicture;
    QLabel* m_lowerPicture;
    QLabel* m_downArrow;
    QLabel* m_upArrow;
    QLabel* m_okMark;
};
