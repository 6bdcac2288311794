#include "Customization.h"

#include "MarendoCustomization.h"

Customization* Customization::getInstance()
{
    // This build is always the Marendo edition.
    static Customization* instance = new MarendoCustomization();
    return instance;
}

Customization::Customization(const QString& organizationName, const QString& applicationName)
    : m_organizationName(organizationName)
    , m_applicationName(applicationName)
{
}

QString Customization::translationPrefix() const
{
    return m_applicationName.toLower() + QLatin1Char('_');
}

QString Customization::resourcePrefix() const
{
    return QStringLiteral(":/");
}

QString Customization::styleResourcePrefix() const
{
    return resourcePrefix() + QStringLiteral("Style/");
}

QString Customization::splashImage() const
{
    return resourcePrefix() + QStringLiteral("splash.png");
}

QString Customization::updateFeedUrl() const
{
    return QString();
}

bool Customization::allowsBlackPointFromPrinterProfile() const
{
    return true;
}

bool Customization::drawsPatchOverlay() const
{
    return false;
}

bool Customization::loadsCalibrationFile(QString&) const
{
    return false;
}
