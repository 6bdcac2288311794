/*
 * Ties the single-instance application object to a display sleep inhibitor and logs what becomes
 * of each request. The instance id is built first, for the base class; the inhibitor then lives as
 * long as the application object.
 */
#include "PowerAwareApplication.h"

#include "Customization.h"
#include "DisplaySleepInhibitor.h"
#include "Logger.h"

namespace {

const QString AssertionName = QStringLiteral("NoDisplaySleepAssertion");

}

PowerAwareApplication::PowerAwareApplication(int& argc, char** argv)
    : QtSingleApplication(instanceId(), argc, argv)
    , m_displaySleep(std::make_unique<DisplaySleepInhibitor>())
{
}

// Defaulted here because unique_ptr needs the complete DisplaySleepInhibitor to delete it, and the
// header only declares that class.
PowerAwareApplication::~PowerAwareApplication() = default;

PowerAwareApplication* PowerAwareApplication::instance()
{
    return qobject_cast<PowerAwareApplication*>(QCoreApplication::instance());
}

// Runs before the base class is constructed, so it must stay static and use no members.
QString PowerAwareApplication::instanceId()
{
    const Customization* edition = Customization::getInstance();
    return edition->organizationName() + QLatin1Char('.') + edition->applicationName();
}

void PowerAwareApplication::preventDisplaySleep()
{
    const bool held = m_displaySleep->inhibit(applicationName(), AssertionName);
    const QString problems = m_displaySleep->problems().join(QStringLiteral(", "));
    if (!held) {
        Logger::mainLog()->info(AssertionName + QStringLiteral(" not taken: ") + problems);
        return;
    }
    QString line = AssertionName + QStringLiteral(" held by ") + m_displaySleep->holders().join(QStringLiteral(", "));
    // Some services may refuse while others grant, so problems can exist even when the assertion
    // is held.
    if (!problems.isEmpty())
        line += QStringLiteral(" (not taken: ") + problems + QLatin1Char(')');
    Logger::mainLog()->info(line);
}

void PowerAwareApplication::allowDisplaySleep()
{
    // Without this check the log would report a release that never happened.
    if (!m_displaySleep->isHeld())
        return;
    m_displaySleep->release();
    Logger::mainLog()->info(AssertionName + QStringLiteral(" released"));
}
