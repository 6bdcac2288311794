#include "QOcProxyStyle.h"

#include <QStyleFactory>

QOcProxyStyle::QOcProxyStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}
