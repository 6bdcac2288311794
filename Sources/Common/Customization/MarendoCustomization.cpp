#include "MarendoCustomization.h"

MarendoCustomization::MarendoCustomization()
    : Customization(QStringLiteral("Marendo"), QStringLiteral("Tintora"))
{
}

QString MarendoCustomization::resourcePrefix() const
{
    return QStringLiteral(":/Marendo/");
}
