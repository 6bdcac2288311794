#pragma once

#include "QtSingleApplication.h"

#include <memory>

class DisplaySleepInhibitor;

// The application object: one running instance per user and edition, and the
// "NoDisplaySleepAssertion" that keeps the display awake while it is measured.
class PowerAwareApplication : public QtSingleApplication
{
    Q_OBJECT
public:
    PowerAwareApplication(int& argc, char** argv);
    ~PowerAwareApplication() override;

    // The running application object, or null when the application is of another class.
    static PowerAwareApplication* instance();
    // Id of the single running instance, from the edition's two names.
    static QString instanceId();

    // Takes the power assertion from every desktop service that grants it;
    // without any, one log line says why and the program carries on.
    void preventDisplaySleep();
    // Releases the power assertion; harmless when none is held.
    void allowDisplaySleep();

private:
    std::unique_ptr<DisplaySleepInhibitor> m_displaySleep;
};
