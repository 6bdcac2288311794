#include "Customization.h"

#include "DisplayWorkflow.h"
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

WorkFlow* Customization::createWorkflow(eWorkflowType type)
{
    switch (type) {
    case eWorkflowType::DisplayProfile:
    case eWorkflowType::ProjectorProfile:
    case eWorkflowType::DisplayProfileEasy:
    case eWorkflowType::ProjectorProfileEasy:
    case eWorkflowType::DisplayQA:
    case eWorkflowType::DisplayUniformity:
    case eWorkflowType::ProjectorQA:
        return new DisplayWorkflow(type);
    default:
        return new WorkFlow(type);
    }
}

QString Customization::workflowButtonResourcePrefix() const
{
    return resourcePrefix();
}

bool Customization::isPrinterMakerEdition() const
{
    return false;
}

bool Customization::showsProjectorSection() const
{
    return true;
}

bool Customization::useAlternateStyle() const
{
    return false;
}

bool Customization::loadsCalibrationFile(QString&) const
{
    return false;
}
