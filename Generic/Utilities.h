#pragma once

#include <QLocale>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

#include "ColorValueTypes.h"

class QTimer;
class QWidget;

namespace Quvx {
class DensityColorValue;
class Patch;
}

// U+00B2, appended to "cd/m" by the display pages.
extern const QString superscriptTwo;
// U+00AE.
extern const QString registeredSign;

// Small program-wide services: keeping the system awake while a display is
// measured, sleeping, alert sounds, unit conversions, language and locale,
// opening URLs and finding the main window and its screen.
class Utilities : public QObject
{
    Q_OBJECT
public:
    // The instance, made on first use (on the GUI thread) and never freed.
    static Utilities* getInstance();

    // Reports user activity at once and then every 30 s, also inside modal
    // loops, until stopped; a second stop does nothing.
    virtual void stopKeepAwakeTimer();
    virtual void startKeepAwakeTimer();
    // Hooks that other platforms may give a meaning; no effect here.
    virtual long platformHookValue();
    virtual bool platformHookState();
    virtual void setPlatformHookState(bool state);
    virtual bool platformHookFlag();
    // The operating-system version class; 4 on every supported system.
    int osVersionClass();

    // One turn of the device framework's run loop: pending device and
    // command-response callbacks run on the calling thread.
    int processDeviceEvents();
    // Blocks the calling thread; an interrupted sleep is not resumed.
    int sleepMs(unsigned long ms);
    // The user's alert sound, once, or three times 250 ms apart.
    void beep();
    void tripleBeep();

    static double inchToCm(double x);
    static double cmToInch(double x);
    static double inchToMm(double x);
    static double mmToInch(double x);
    static double mmToCm(double x);
    static double cmToMm(double x);

    // The largest size with the reference's aspect ratio inside width x height.
    static QSize fitToAspectRatio(int width, int height, int refWidth, int refHeight);

    // The locale name, or "zh_TW"/"zh_CN" for any Chinese locale.
    QString translationLanguage(const QString& localeName);
    // Whether the user's first preferred language is traditional Chinese.
    bool isTraditionalChinese();
    // "ZH-CHT", "ZH-CHS", or the two-letter language of the default locale.
    QString languageCode();
    // False only for the United States.
    bool isMetricCountry();
    static bool isMetricCountry(QLocale::Country country);
    // Opens the URL with the user's default handler; an invalid URL does nothing.
    void openUrl(const QString& url);
    bool isNetworkAvailable();

    // The first top-level widget with a menu bar, or null.
    QWidget* mainWindow();
    // Geometry of the screen that shows the main window; a 10 x 10 rectangle
    // at the origin, with the failure logged, when it cannot be found.
    QRect mainScreenGeometry();

    // Milliseconds the default display device needs for that many patches;
    // -1 (logged) for a device of no known type.
    double estimatedDisplayMeasurementTime(int patchCount);
    // Asked for a hand-held default device: whether the attached
    // second-generation hand-held measures without adaptive measurements on
    // hardware of revision E or later. The instrument layer installs it;
    // without one the answer is no.
    static void setLaterHandheldQuery(std::function<bool()> query);
    // The white patch of a chart: by target (all-zero CMYK or full RGB), else
    // the measured patch of highest L*. False when none qualifies.
    bool findWhitePatch(Quvx::Patch& white, QList<Quvx::Patch>& patches);
    // Density of the patch's measured spectrum under the condition.
    bool patchDensity(const Quvx::Patch& patch, eIlluminationMode condition, Quvx::DensityColorValue& density);
    // The message that ends a measurement, with a do-not-show-again box.
    void showMeasurementResult(bool success);
    void showMessageWithIcon(const QString& text, const QString& picturePath);
    // Log identifier of an RGB primaries preset code.
    const char* rgbPrimariesLogName(int code);
    // Starts the companion tray program beside the program unless it runs.
    void launchTrayProgram();
    // Running processes whose executable's file name equals the name.
    int countRunningProcesses(const QString& name);

    // Interval of the keep-awake reports, 30 s unless changed.
    void setKeepAwakeInterval(int milliseconds);

private:
    Utilities();
    QStringList preferredLanguages();
    bool findWhiteTarget(Quvx::Patch& white, QList<Quvx::Patch>& patches);
    bool findLightestMeasured(Quvx::Patch& white, QList<Quvx::Patch>& patches);

    bool m_hookFlag = false;
    int m_osVersionCache = 5;
    QTimer* m_keepAwakeTimer = nullptr;
    int m_keepAwakeIntervalMs = 30000;
};
