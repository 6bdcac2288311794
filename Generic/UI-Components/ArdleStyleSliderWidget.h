#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QSlider;
class QToolButton;

// A value slider with a number field and up and down buttons. The value is
// kept within the limits and shown with numDecimal decimals; the slider
// works on the value times 10 to the power numDecimal. Values set from code
// emit nothing: dataChanged comes only from the user's slider moves, arrow
// clicks and text entries. With useZeroValueAsFirstValue the lower limit
// stands for 0; with useText the field shows the texts given for 0, 1, 2 ...
class ArdleStyleSliderWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(float data READ data WRITE setData)
    Q_PROPERTY(float upperLimit READ upperLimit WRITE setUpperLimit)
    Q_PROPERTY(float lowerLimit READ lowerLimit WRITE setLowerLimit)
    Q_PROPERTY(int numDecimal READ numDecimal WRITE setNumDecimal)
    Q_PROPERTY(bool useZeroValueAsFirstValue READ useZeroValueAsFirstValue WRITE setUseZeroValueAsFirstValue)
    Q_PROPERTY(bool useText READ useText WRITE setUseText)
public:
    explicit ArdleStyleSliderWidget(QWidget* parent);

    // The value, except 0 when it sits at the lower limit and
    // useZeroValueAsFirstValue is set.
    float data() const;
    float upperLimit() const { return m_upperLimit; }
    float lowerLimit() const { return m_lowerLimit; }
    int numDecimal() const { return m_numDecimal; }
    bool useZeroValueAsFirstValue() const { return m_useZeroValueAsFirstValue; }
    bool useText() const { return m_useText; }
    void setTextValues(const QStringList& texts);
    // A value kept elsewhere (a stored setting): the field shows it with the
    // decimals it needs, up to maxDecimals and never fewer than numDecimal
    // asks for, so that it is shown and reported as it is, not rounded.
    void setStoredData(double data, int maxDecimals = 3);
    // The decimals, at most maxDecimals, that show the value as it is.
    static int decimalsNeeded(double value, int maxDecimals);

public slots:
    void setData(float data);
    void setUpperLimit(float limit);
    void setLowerLimit(float limit);
    void setNumDecimal(int decimals);
    void setUseZeroValueAsFirstValue(bool useZero);
    void setUseText(bool useText);

signals:
    void dataChanged(float data);

private:
    void buildChildren();
    void clampData();
    void refresh();
    void refreshSlider();
    void refreshText();
    float scale() const;
    // The value taken to the decimals shown.
    float shownData() const;
    QString textFor(float value) const;
    bool parseText(const QString& text, float& value) const;
    void takeUserValue(float value);
    void onSliderValueChanged(int position);
    void onTextEditingFinished();

    float m_data = 50.0f;
    float m_upperLimit = 100.0f;
    float m_lowerLimit = 0.0f;
    int m_numDecimal = 0;
    // What setNumDecimal asked for; a stored value may show more.
    int m_baseDecimals = 0;
    bool m_useZeroValueAsFirstValue = false;
    bool m_useText = false;
    QStringList m_textValues;
    bool m_refreshing = false;
    QSlider* m_slider = nullptr;
    QLineEdit* m_lineEdit = nullptr;
    QToolButton* m_upButton = nullptr;
    QToolButton* m_downButton = nullptr;
};
