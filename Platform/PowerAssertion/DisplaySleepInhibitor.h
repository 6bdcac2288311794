#pragma once

#include <QDBusUnixFileDescriptor>
#include <QString>
#include <QStringList>
#include <QVariantList>

struct DBusMethod;

// Keeps the display from sleeping by asking every inhibitor service the
// desktop offers: the freedesktop screen saver and the GNOME session manager
// on the session bus, and login1 on the system bus. Whatever succeeds is held
// until release; services or buses that are missing are reported, not fatal.
class DisplaySleepInhibitor
{
public:
    DisplaySleepInhibitor() = default;
    ~DisplaySleepInhibitor();
    DisplaySleepInhibitor(const DisplaySleepInhibitor&) = delete;
    DisplaySleepInhibitor& operator=(const DisplaySleepInhibitor&) = delete;

    // Takes every inhibition not yet held; true when at least one is held
    // afterwards. problems() tells what could not be taken.
    bool inhibit(const QString& applicationName, const QString& reason);
    // Releases everything held; nothing happens when nothing is held.
    void release();

    bool isHeld() const { return !holders().isEmpty(); }
    // Names of the services that hold an inhibition now.
    QStringList holders() const;
    // What failed in the last inhibit(), one entry per service.
    QStringList problems() const { return m_problems; }

    static const char* const ScreenSaverService;
    static const char* const GnomeSessionService;
    static const char* const Login1Service;

private:
    // Session-bus inhibitors answer a cookie that their release hands back.
    struct CookieInhibition
    {
        bool held = false;
        uint cookie = 0;
    };

    void inhibitWithCookie(const DBusMethod& method, const QVariantList& arguments, CookieInhibition& inhibition);
    void inhibitLogin1(const QString& applicationName, const QString& reason);

    CookieInhibition m_screenSaver;
    CookieInhibition m_gnomeSession;
    QDBusUnixFileDescriptor m_login1Lock;
    QStringList m_problems;
};
