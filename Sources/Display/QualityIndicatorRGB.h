#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QualityIndicator_IndicatorV;

// Three vertical gauges for the red, green and blue gains, each with its own
// arrows and OK mark. A level within +-0.02 is on target.
class QualityIndicatorRGB : public QWidget
{
    Q_OBJECT
public:
    static constexpr double Tolerance = 0.02;
    enum Channel { Red = 0, Green = 1, Blue = 2 };

    explicit QualityIndicatorRGB(QWidget* parent = nullptr);

    void setRedLevel(double xLevel);
    void setGreenLevel(double xLevel);
    void setBlueLevel(double xLevel);

    QualityIndicator_IndicatorV* gauge(Channel channel) const { return m_gauges[channel]; }
    QLabel* upArrow(Channel channel) const { return m_upArrows[channel]; }
    QLabel* downArrow(Channel channel) const { return m_downArrows[channel]; }
    QLabel* okMark(Channel channel) const { return m_okMarks[channel]; }

signals:
    void rUpVisible(bool visible);
    void rDownVisible(bool visible);
    void gUpVisible(bool visible);
    void gDownVisible(bool visible);
    void bUpVisible(bool visible);
    void bDownVisible(bool visible);
    void rOkVisible(bool visible);
    void gOkVisible(bool visible);
    void bOkVisible(bool visible);
    void clearIndicator();

public slots:
    // Clears the gauges, then hides the indicator.
    virtual void hide();

private:
    void setLevel(Channel channel, double xLevel);
    void announce(Channel channel, bool up, bool down, bool ok);

    std::array<QualityIndicator_IndicatorV*, 3> m_gauges;
    std::array<QLabel*, 3> m_upArrows;
    std::array<QLabel*, 3> m_downArrows;
    std::array<QLabel*, 3> m_okMarks;
};
