/*
 * Provides one shared object for small platform services, along with static unit and size
 * calculations. Language questions run through preferredLanguages() to isTraditionalChinese(),
 * which translationLanguage() and languageCode() ask when the locale is Chinese.
 * mainScreenGeometry() builds on mainWindow() in the same way. The keep-awake timer exists only
 * between start and stop, and its interval is kept apart from it so that it outlasts both.
 */
#include "Utilities.h"

#include "EditionFacts.h"
#include "Logger.h"
#include "SettingValue.h"
#include "SystemActivity.h"

#include <QuorvaneDevice/QuorvaneDevice.h>

#include <QApplication>
#include <QDesktopServices>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <ctime>

const QString superscriptTwo = QString::fromUtf8("\xC2\xB2");
const QString registeredSign = QString::fromUtf8("\xC2\xAE");

// The object belongs to the thread that calls this first, and the keep-awake timer needs that
// thread's event loop to fire.
Utilities* Utilities::getInstance()
{
    static Utilities* instance = new Utilities();
    return instance;
}

Utilities::Utilities() = default;

void Utilities::startKeepAwakeTimer()
{
    // Start and stop come in pairs; a second start replaces the running timer.
    stopKeepAwakeTimer();
    m_keepAwakeTimer = new QTimer(this);
    m_keepAwakeTimer->setInterval(m_keepAwakeIntervalMs);
    connect(m_keepAwakeTimer, &QTimer::timeout, this, [] { SystemActivity::report(); });
    m_keepAwakeTimer->start();
    // The timer fires only after a full interval, so the first report is made here.
    SystemActivity::report();
}

void Utilities::stopKeepAwakeTimer()
{
    if (!m_keepAwakeTimer)
        return;
    m_keepAwakeTimer->stop();
    delete m_keepAwakeTimer;
    // Null means that no timer is running; a further stop and setKeepAwakeInterval() both test for
    // it.
    m_keepAwakeTimer = nullptr;
}

void Utilities::setKeepAwakeInterval(int milliseconds)
{
    m_keepAwakeIntervalMs = milliseconds;
    // A running timer changes over at once, counting the new interval from now; otherwise the next
    // start picks up the stored value.
    if (m_keepAwakeTimer)
        m_keepAwakeTimer->setInterval(milliseconds);
}

long Utilities::platformHookValue()
{
    return 0;
}

bool Utilities::platformHookState()
{
    return false;
}

void Utilities::setPlatformHookState(bool)
{
}

bool Utilities::platformHookFlag()
{
    osVersionClass();
    return m_hookFlag;
}

int Utilities::osVersionClass()
{
    // The member starts at 5; the first call turns it into 4, and later calls return that.
    if (m_osVersionCache == 5)
        m_osVersionCache = 4;
    return m_osVersionCache;
}

int Utilities::processDeviceEvents()
{
    return QuvDeviceCenterRunLoopOnce(QuvDeviceCenterGetDistributedCenter());
}

int Utilities::sleepMs(unsigned long ms)
{
    struct timespec duration;
    // nanosleep() takes only nanosecond parts below one second, so whole seconds are split off:
    // 1250 ms becomes 1 s and 250,000,000 ns.
    duration.tv_sec = static_cast<time_t>(ms / 1000);
    duration.tv_nsec = static_cast<long>((ms % 1000) * 1000000);
    return nanosleep(&duration, nullptr);
}

void Utilities::beep()
{
    QApplication::beep();
}

void Utilities::tripleBeep()
{
    for (int i = 0; i < 3; ++i) {
        // The pause comes before each sound, the first included, so the call blocks its thread for
        // at least 750 ms unless a sleep is interrupted.
        sleepMs(250);
        beep();
    }
}

double Utilities::inchToCm(double x) { return x * 2.54; }
double Utilities::cmToInch(double x) { return x / 2.54; }
double Utilities::inchToMm(double x) { return x * 25.4; }
double Utilities::mmToInch(double x) { return x / 25.4; }
double Utilities::mmToCm(double x) { return x / 10; }
double Utilities::cmToMm(double x) { return x * 10; }

// Both ratios in double precision, so that the result always fits the box.
QSize Utilities::fitToAspectRatio(int width, int height, int refWidth, int refHeight)
{
    // A height of zero or less counts as a ratio of 1, which avoids dividing by zero.
    const double referenceRatio = refHeight <= 0 ? 1.0 : double(refWidth) / refHeight;
    const double boxRatio = height <= 0 ? 1.0 : double(width) / height;
    // The box is wider than the reference, so its height is the limit. A 300 x 100 box with a 4 x
    // 3 reference gives 4 * 100 / 3 = 133 by 100; the integer division rounds down and stays
    // inside the box. The product is formed in int and has to fit there.
    if (boxRatio > referenceRatio) {
        if (refHeight <= 0)
            return QSize(height, height);
        return QSize(refWidth * height / refHeight, height);
    }
    // A 0 x 0 reference in a tall box ends up here: its ratio counts as 1, and the result is a
    // square of the box's width.
    if (refWidth <= 0)
        return QSize(width, width);
    // Here the width is the limit: a 100 x 300 box with a 4 x 3 reference gives 100 x 75.
    return QSize(width, refHeight * width / refWidth);
}

QString Utilities::translationLanguage(const QString& localeName)
{
    if (!localeName.contains(QLatin1String("zh")))
        return localeName;
    // The region in the name passed in is ignored: "zh_CN" becomes "zh_TW" when the user's first
    // language is traditional Chinese.
    return isTraditionalChinese() ? QStringLiteral("zh_TW") : QStringLiteral("zh_CN");
}

// The program's settings may name the preferred languages; otherwise the
// desktop's list counts.
QStringList Utilities::preferredLanguages()
{
    const EditionFacts* edition = EditionFacts::instance();
    const QSettings settings(edition->organizationName(), edition->applicationName());
    const QStringList stored = SettingValue::readTextList(settings, QStringLiteral("AppleLanguages"));
    return stored.isEmpty() ? QLocale::system().uiLanguages() : stored;
}

bool Utilities::isTraditionalChinese()
{
    const QStringList languages = preferredLanguages();
    if (languages.isEmpty())
        return false;
    // Only the first choice counts; Chinese further down the list does not make the answer true.
    // Underscores become hyphens so that "zh_TW" matches the region list below.
    QString first = languages.first();
    first.replace(QLatin1Char('_'), QLatin1Char('-'));
    // The desktop names Taiwan, Hong Kong and Macao Chinese by region alone.
    static const QStringList traditionalRegions{"zh-TW", "zh-HK", "zh-MO"};
    return first.endsWith(QLatin1String("Hant")) || traditionalRegions.contains(first);
}

QString Utilities::languageCode()
{
    // This is the default locale, which QLocale::setDefault() can change, whereas
    // isMetricCountry() asks the system's. A name such as "de_DE" gives "de".
    const QLocale locale;
    if (locale.language() == QLocale::Chinese)
        return isTraditionalChinese() ? QStringLiteral("ZH-CHT") : QStringLiteral("ZH-CHS");
    return locale.name().left(2);
}

bool Utilities::isMetricCountry()
{
    return isMetricCountry(QLocale::system().country());
}

bool Utilities::isMetricCountry(QLocale::Country country)
{
    return country != QLocale::UnitedStates;
}

void Utilities::openUrl(const QString& url)
{
    const QUrl target(url, QUrl::StrictMode);
    if (url.isEmpty() || !target.isValid())
        return;
    QDesktopServices::openUrl(target);
}

bool Utilities::isNetworkAvailable()
{
    return true;
}

QWidget* Utilities::mainWindow()
{
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget* widget : topLevels) {
        if (widget->findChild<QMenuBar*>())
            return widget;
    }
    return nullptr;
}

QRect Utilities::mainScreenGeometry()
{
    // Names the object the next step needs and is updated before each one, so the log tells where
    // the chain broke. A main window without a native window yet, for example, is logged as
    // "window".
    QString missing = QStringLiteral("screenWidget");
    if (QWidget* window = mainWindow()) {
        missing = QStringLiteral("window");
        if (QWindow* handle = window->windowHandle()) {
            missing = QStringLiteral("pScreen");
            if (QScreen* screen = handle->screen())
                return screen->geometry();
        }
    }
    Logger::mainLog()->error(QStringLiteral("Generic/Utilities.cpp:1235"), QStringLiteral("Could not load the %1.").arg(missing));
    // The corner points of a QRect are inclusive, so 0 to 9 spans 10 pixels. Callers get a valid,
    // non-empty rectangle even after a failure.
    return QRect(QPoint(0, 0), QPoint(9, 9));
}
