/*
 * Builds on Fusion and changes only how check box and radio button indicators get their colours;
 * other primitives go straight through.
 */
#include "QOcProxyStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>

QOcProxyStyle::QOcProxyStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void QOcProxyStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (button && (element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton)) {
        // The option is const, so the palette is replaced in a copy.
        QStyleOptionButton indicator(*button);
        indicator.palette = QApplication::palette();
        // Keeps the widget's own state, so a disabled box still uses the disabled colours.
        indicator.palette.setCurrentColorGroup(option->palette.currentColorGroup());
        QProxyStyle::drawPrimitive(element, &indicator, painter, widget);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
