#pragma once

#include <QProxyStyle>

// The program's widget style: Fusion, so that the look is the same on every desktop.
class QOcProxyStyle : public QProxyStyle
{
    Q_OBJECT
public:
    QOcProxyStyle();

    // Check marks and radio dots in the colour that stands out most from
    // their box: pages give their labels a light text colour, which the box
    // draws its mark in otherwise.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
