#include "QOcProxyStyle.h"

#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace {

// Relative luminance of an sRGB colour (WCAG).
double luminance(const QColor& colour)
{
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The mark's colour: the option's text colour when it stands out from the
// box, else black or white, whichever stands out more; a disabled mark is
// drawn halfway to the box.
template <typename Option>
Option withVisibleMark(const Option& option)
{
    Option marked(option);
    const QPalette::ColorGroup group = option.palette.currentColorGroup();
    const QColor box = option.palette.color(group, QPalette::Base);
    const QColor mark = option.palette.color(group, QPalette::Text);
    if (contrast(mark, box) >= 4.5)
        return marked;
    QColor visible = contrast(Qt::black, box) >= contrast(Qt::white, box) ? QColor(Qt::black) : QColor(Qt::white);
    if (!(option.state & QStyle::State_Enabled))
        visible = QColor((visible.red() + box.red()) / 2, (visible.green() + box.green()) / 2,
                         (visible.blue() + box.blue()) / 2);
    marked.palette.setColor(group, QPalette::Text, visible);
    return marked;
}

}

QOcProxyStyle::QOcProxyStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void QOcProxyStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    if (element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            const QStyleOptionButton marked = withVisibleMark(*button);
            QProxyStyle::drawPrimitive(element, &marked, painter, widget);
            return;
        }
        if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
            const QStyleOptionViewItem marked = withVisibleMark(*item);
            QProxyStyle::drawPrimitive(element, &marked, painter, widget);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
