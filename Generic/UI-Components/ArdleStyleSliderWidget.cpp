/*
 * Keeps one float value in step with a slider, a text field and two arrow buttons. Setters that
 * change the value, limits or decimals end in refresh, which clamps the value and then updates the
 * children from it. User input from all three controls meets in takeUserValue, which rounds,
 * refreshes and then emits dataChanged. The m_refreshing flag keeps slider updates made by refresh
 * from being taken for user moves.
 */
#include "ArdleStyleSliderWidget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Equal when the difference is at most a 100000th of the smaller magnitude.
bool fuzzyEqual(float a, float b)
{
    // The tolerance is relative, so 100 and 100.0005 count as equal, but next to 0 only an exact 0
    // does.
    return std::fabs(a - b) * 100000.0f <= std::min(std::fabs(a), std::fabs(b));
}

QToolButton* makeArrowButton(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // A held arrow keeps sending clicks, and each one takes a step and reports it.
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(16, 11);
    return button;
}

}

ArdleStyleSliderWidget::ArdleStyleSliderWidget(QWidget* parent)
    : QWidget(parent)
{
    // The children must exist before the focus proxy is set and before refresh, which uses their
    // pointers unchecked.
    buildChildren();
    setFocusPolicy(Qt::TabFocus);
    setFocusProxy(m_lineEdit);
    refresh();
}

void ArdleStyleSliderWidget::buildChildren()
{
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setSingleStep(1);
    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setFixedWidth(56);
    m_lineEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_upButton = makeArrowButton(Qt::UpArrow, this);
    m_downButton = makeArrowButton(Qt::DownArrow, this);

    // The arrows stay together beside the field when the row is taller
    // than they are.
    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addStretch();
    arrows->addWidget(m_upButton);
    arrows->addWidget(m_downButton);
    arrows->addStretch();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    row->addWidget(m_slider, 1);
    row->addWidget(m_lineEdit);
    row->addLayout(arrows);

    connect(m_slider, &QSlider::valueChanged, this, &ArdleStyleSliderWidget::onSliderValueChanged);
    connect(m_lineEdit, &QLineEdit::editingFinished, this, &ArdleStyleSliderWidget::onTextEditingFinished);
    // The arrows step from the value as shown.
    connect(m_upButton, &QToolButton::clicked, this, [this] { takeUserValue(shownData() + 1.0f / scale()); });
    connect(m_downButton, &QToolButton::clicked, this, [this] { takeUserValue(shownData() - 1.0f / scale()); });
}

float ArdleStyleSliderWidget::data() const
{
    // Only the reported and displayed value becomes 0; m_data itself stays at the lower limit.
    if (m_useZeroValueAsFirstValue && fuzzyEqual(m_data, m_lowerLimit))
        return 0.0f;
    return m_data;
}

void ArdleStyleSliderWidget::setTextValues(const QStringList& texts)
{
    m_textValues = texts;
    refreshText();
}

void ArdleStyleSliderWidget::setData(float data)
{
    m_data = data;
    refresh();
}

void ArdleStyleSliderWidget::setUpperLimit(float limit)
{
    m_upperLimit = limit;
    refresh();
}

void ArdleStyleSliderWidget::setLowerLimit(float limit)
{
    m_lowerLimit = limit;
    refresh();
}

void ArdleStyleSliderWidget::setNumDecimal(int decimals)
{
    m_numDecimal = std::max(0, decimals);
    m_baseDecimals = m_numDecimal;
    refresh();
}

// Tries 0, 1, 2 ... decimals until rounding leaves the value unchanged within the tolerance. For
// 2.25 and a maximum of 3, the roundings 2 and 2.3 miss and 2.25 fits, giving 2. If none fits, the
// maximum is returned.
int ArdleStyleSliderWidget::decimalsNeeded(double value, int maxDecimals)
{
    if (!std::isfinite(value))
        return 0;
    // Within float precision, as the field keeps it.
    const double tolerance = std::max(1.0, std::fabs(value)) * 1e-6;
    for (int decimals = 0; decimals < maxDecimals; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        if (std::fabs(std::round(value * scale) / scale - value) <= tolerance)
            return decimals;
    }
    return std::max(0, maxDecimals);
}

void ArdleStyleSliderWidget::setStoredData(double data, int maxDecimals)
{
    // Set before refresh because scale() depends on it. Starting again from m_baseDecimals lets
    // the extra decimals of an earlier stored value go.
    m_numDecimal = std::max(m_baseDecimals, decimalsNeeded(data, maxDecimals));
    m_data = static_cast<float>(data);
    refresh();
}

void ArdleStyleSliderWidget::setUseZeroValueAsFirstValue(bool useZero)
{
    m_useZeroValueAsFirstValue = useZero;
    refresh();
}

void ArdleStyleSliderWidget::setUseText(bool useText)
{
    m_useText = useText;
    refreshText();
}

// Above the upper limit the value becomes the limit; below the lower limit it
// becomes the lower limit, or the first step above it when the lower limit
// stands for 0 and the value was not 0.
void ArdleStyleSliderWidget::clampData()
{
    if (m_data > m_upperLimit)
        m_data = m_upperLimit;
    // With a lower limit of 10 standing for 0, a value of 5 becomes 11 while 0 becomes 10, which
    // data() reports as 0.
    if (m_data < m_lowerLimit)
        m_data = (m_useZeroValueAsFirstValue && m_data != 0.0f) ? m_lowerLimit + 1.0f : m_lowerLimit;
}

void ArdleStyleSliderWidget::refresh()
{
    // Clamping comes first, since the slider, the buttons and the text all read m_data.
    clampData();
    refreshSlider();
    m_upButton->setEnabled(!fuzzyEqual(m_data, m_upperLimit));
    m_downButton->setEnabled(!fuzzyEqual(m_data, m_lowerLimit));
    refreshText();
}

void ArdleStyleSliderWidget::refreshSlider()
{
    // Changing the range or value makes the slider signal. Without the flag, onSliderValueChanged
    // would round the stored value to a slider step and emit dataChanged for a change made by
    // code.
    m_refreshing = true;
    // With two decimals, limits of 0 and 1 become slider positions 0 to 100.
    m_slider->setRange(qRound(m_lowerLimit * scale()), qRound(m_upperLimit * scale()));
    m_slider->setValue(qRound(m_data * scale()));
    m_slider->setPageStep(m_numDecimal == 0 ? 1 : 10);
    m_refreshing = false;
}

void ArdleStyleSliderWidget::refreshText()
{
    m_lineEdit->setText(textFor(data()));
    m_lineEdit->setModified(false);
}

float ArdleStyleSliderWidget::shownData() const
{
    // With two decimals 1.234 gives 1.23, so the up arrow leads to 1.24.
    return static_cast<float>(std::round(double(m_data) * scale()) / scale());
}

float ArdleStyleSliderWidget::scale() const
{
    return static_cast<float>(std::pow(10.0, m_numDecimal));
}

QString ArdleStyleSliderWidget::textFor(float value) const
{
    // The text is picked by the nearest whole number, and an index outside the list falls back to
    // showing the number.
    const int index = qRound(value);
    if (m_useText && index >= 0 && index < m_textValues.size())
        return m_textValues.at(index);
    return QLocale().toString(std::round(double(value) * scale()) / scale(), 'f', m_numDecimal);
}

// Tries the given texts first, then a number in the user's locale, then one with a plain decimal
// point. Infinite and NaN inputs are refused. The value is meaningful only when true is returned.
bool ArdleStyleSliderWidget::parseText(const QString& text, float& value) const
{
    const QString trimmed = text.trimmed();
    if (m_useText && m_textValues.contains(trimmed)) {
        value = static_cast<float>(m_textValues.indexOf(trimmed));
        return true;
    }
    bool ok = false;
    value = QLocale().toFloat(trimmed, &ok);
    if (!ok)
        value = trimmed.toFloat(&ok);
    return ok && std::isfinite(value);
}

// A user's value is taken to the decimals the box shows: what the box holds
// is what is reported.
void ArdleStyleSliderWidget::takeUserValue(float value)
{
    m_data = value;
    // shownData reads m_data, so the raw value has to be stored before it can be rounded. Since
    // refresh clamps before the signal, listeners receive a value within the limits.
    m_data = shownData();
    refresh();
    emit dataChanged(data());
}

void ArdleStyleSliderWidget::onSliderValueChanged(int position)
{
    if (m_refreshing)
        return;
    takeUserValue(static_cast<float>(position) / scale());
}

void ArdleStyleSliderWidget::onTextEditingFinished()
{
    // editingFinished also comes when the field merely loses focus. Ignoring unedited text keeps a
    // value with more decimals than shown from being rounded, and stops Enter followed by a focus
    // change from reporting twice.
    if (!m_lineEdit->isModified())
        return;
    float value = 0.0f;
    if (parseText(m_lineEdit->text(), value))
        takeUserValue(value);
    else
        refreshText();
}
