#pragma once

#include <QProxyStyle>

// The program's widget style: Fusion, so that the look is the same on every desktop.
class QOcProxyStyle : public QProxyStyle
{
    Q_OBJECT
public:
    QOcProxyStyle();
};
