#pragma once

#include <QProxyStyle>

// The program's widget style: Fusion, so that the look is the same on every desktop.
class QOcProxyStyle : public QProxyStyle
{
    Q_OBJECT
public:
    QOcProxyStyle();

    // Check boxes and radio buttons draw their box and mark in the colours
    // of the application palette: a page's light text colour would draw a
    // white mark on the white box, the same whether enabled or not.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
