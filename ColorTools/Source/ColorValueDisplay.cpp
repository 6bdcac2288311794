// Display colours of colour values, the transform cache behind them and the
// profile queries of the colour values.

#include "ColorValue.h"

#include "ColorToolsLog.h"
#include "EngineString.h"
#include "PrintingOptionNames.h"
#include "ProfileFile.h"
#include "ProfilesDirectory.h"
#include "RgbColorValue.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QScreen>
#include <QWidget>

namespace Quvx {

namespace {

// Screen and colour space to the transform from the space's input profile to
// that screen's display profile. Entries stay, also failed (null) ones.
// The cache never releases a transform: it lives, reachable, until the process ends.
QMap<int, _QuvTransform*>& transformMap()
{
    static auto* map = new QMap<int, _QuvTransform*>();
    return *map;
}

// A console program has at most a QCoreApplication, for which the cast gives null; screens may
// only be asked for when a GUI application exists.
bool hasScreens()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Forgetting the entry makes rgbTransform() build the transform again on its next call. This also
// gives a failed, null entry another try.
void removeTransform(int key)
{
    QMap<int, _QuvTransform*>& map = transformMap();
    const auto entry = map.find(key);
    if (entry == map.end())
        return;
    QuvTransformRelease(entry.value());
    map.erase(entry);
}

// Cuts the fraction before limiting: 254.9 gives 254, 300 gives 255 and -3 gives 0.
int channelValue(double value)
{
    return qBound(0, static_cast<int>(value), 255);
}

}

// The answer is an index into the application's screen list: the active window's screen, else the
// primary one. A screen that is not in the list has index -1, which becomes 0.
int ColorValue::currentDisplay()
{
    if (!hasScreens())
        return 0;
    const QList<QScreen*> screens = QGuiApplication::screens();
    QWidget* active = QApplication::activeWindow();
    QScreen* screen = active ? active->screen() : QGuiApplication::primaryScreen();
    return qMax(0, screens.indexOf(screen));
}

int ColorValue::screenCount()
{
    return hasScreens() ? QGuiApplication::screens().size() : 0;
}

QColor& ColorValue::displayRGB(int display)
{
    // Resolved before the lookup, so that the colour is stored under the real screen index and
    // follows the active window when it moves to another screen.
    if (display == -1)
        display = currentDisplay();
    const auto stored = m_displayColors.find(display);
    if (stored != m_displayColors.end())
        return stored.value();
    const QColor colour = computeDisplayColor(display);
    // The caller gets a reference to the stored colour itself, usable only until that entry is
    // removed or the display colours are cleared.
    return m_displayColors.insert(display, colour).value();
}

// A failure yields opaque black, which displayRGB() stores like any other colour; it is therefore
// logged once and not at every request.
QColor ColorValue::computeDisplayColor(int display)
{
    QColor colour(0, 0, 0, 255);
    if (!setDisplayRGB(display, colour))
        logError(LOG_LOCATION, QStringLiteral("ColorValue::displayRGB(): setDisplayRGB() failed. ColorSpace=%1, Display=%2")
                                   .arg(m_colorSpace)
                                   .arg(display));
    return colour;
}

void ColorValue::clearDisplayColors()
{
    m_displayColors.clear();
}

bool ColorValue::updateRGB(int display, QColor& colour)
{
    // Without the removal displayRGB() would answer with the stored colour. A failed computation
    // shows as black, not as a false answer.
    m_displayColors.remove(display);
    colour = displayRGB(display);
    return true;
}

// The subclass's overload puts the transformed colour into a scratch value shared by all calls,
// and the channels are copied out of it at once. On failure the caller's colour stays untouched.
bool ColorValue::setDisplayRGB(int display, QColor& colour)
{
    static RgbColorValue* scratch = new RgbColorValue();
    if (!setDisplayRGB(rgbTransform(display), *scratch)) {
        logError(LOG_LOCATION, QStringLiteral("setDisplayRGB() failed."));
        return false;
    }
    colour.setRgb(channelValue(scratch->R()), channelValue(scratch->G()), channelValue(scratch->B()), 255);
    return true;
}

// The transform stays with the cache, so callers must not release it. All values of one colour
// space share an entry per display, which means that the input profile of the first value to ask
// serves the others too.
_QuvTransform* ColorValue::rgbTransform(int display)
{
    const int key = transformKey(display, m_colorSpace);
    QMap<int, _QuvTransform*>& map = transformMap();
    const auto cached = map.constFind(key);
    if (cached != map.constEnd())
        return cached.value();
    const QString destination = paintingProfilePath(ProfilesDirectory::getInstance()->defaultDisplayProfilePath(display));
    KZRStatus status = KZR_SUCCESS;
    _QuvTransform* transform = createHandleFromTwoProfiles(inputProfile(), destination, status);
    // Stored before the status is looked at: a null transform is kept as well, so the profiles are
    // not read again for each colour until the entry is cleared.
    map.insert(key, transform);
    if (status != KZR_SUCCESS)
        logError(LOG_LOCATION,
                 QStringLiteral("QuvTransformCreateHandleFromTwoProfiles() failed. Error=%1.").arg(status));
    return transform;
}

QString ColorValue::paintingProfilePath(const QString& displayProfile)
{
    const ProfilesDirectory* profiles = ProfilesDirectory::getInstance();
    // Only the file names are compared, so a copy of the linear profile in another directory is
    // recognised as well.
    const bool linear = QFileInfo(displayProfile).fileName() == QFileInfo(profiles->linearProfilePath()).fileName();
    return displayProfile.isEmpty() || linear ? profiles->srgbProfilePath() : displayProfile;
}

// Covers the device-independent spaces only; RGB and CMYK entries stay and need clearTransforms().
// Display colours already stored in values are not affected, so they also need
// clearDisplayColors() to change.
void ColorValue::clearTransform(int display)
{
    for (QuvColorSpace space : {kQuvColorSpace_Lab, kQuvColorSpace_LCh, kQuvColorSpace_Spectral, kQuvColorSpace_XYZ,
                                kQuvColorSpace_Yxy})
        removeTransform(transformKey(display, space));
}

void ColorValue::clearTransforms(const QVector<QuvColorSpace>& colorSpaces)
{
    // Only displays present now are covered. Without a GUI application the count is 0 and nothing
    // is removed.
    const int screens = screenCount();
    for (QuvColorSpace space : colorSpaces) {
        for (int display = 0; display < screens; ++display)
            removeTransform(transformKey(display, space));
    }
}

_QuvTransform* ColorValue::createHandleFromTwoProfiles(const QString& source, const QString& destination,
                                                       KZRStatus& status)
{
    // Clears an error left over from the caller's earlier work, so that the status speaks for this
    // call alone.
    status = KZR_SUCCESS;
    EngineString sourcePath(source);
    EngineString destinationPath(destination);
    return QuvTransformCreateHandleFromTwoProfiles(sourcePath.toUtf8(), destinationPath.toUtf8(), 3, &status);
}

namespace {

// Converting many colours between the same two files (every target of a
// chart) would otherwise read both profiles for each colour.
struct ProfilePairTransform {
    // State of both files when the transform was made; a different stamp makes the transform
    // outdated.
    QString stamp;
    _QuvTransform* transform = nullptr;
};

// A file of 3144 bytes last changed at 5000 ms gives 5000/3144, so a new time or a new size is
// noticed without reading the file.
QString profileFileStamp(const QString& path)
{
    const QFileInfo info(path);
    return QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char('/') + QString::number(info.size());
}

}

_QuvColor* ColorValue::convertBetweenProfiles(const QString& source, const QString& destination, _QuvColor* color,
                                              KZRStatus& status, bool& transformMade)
{
    static QMutex lock;
    static auto* cache = new QHash<QString, ProfilePairTransform>();
    // The separator keeps pairs apart that would otherwise join to the same text, such as a with
    // bc and ab with c.
    const QString key = source + QLatin1Char('\n') + destination;
    // Taken before the profiles are read: if a file changes in between, the stored stamp is
    // already old and the next call makes the transform again.
    const QString stamp = profileFileStamp(source) + QLatin1Char('\n') + profileFileStamp(destination);
    // Held until the conversion is done, since another thread could otherwise release the
    // transform while it is in use.
    QMutexLocker locker(&lock);
    // A new pair gets an entry with a null transform, which leads into the branch below.
    ProfilePairTransform& entry = (*cache)[key];
    if (!entry.transform || entry.stamp != stamp) {
        QuvTransformRelease(entry.transform);
        entry.transform = createHandleFromTwoProfiles(source, destination, status);
        entry.stamp = stamp;
        if (!entry.transform || status != KZR_SUCCESS) {
            QuvTransformRelease(entry.transform);
            // Unlike in rgbTransform(), a failure is not kept: the null makes the next call try
            // again.
            entry.transform = nullptr;
            transformMade = false;
            // A null transform with a success status is turned into an error, so that the caller
            // can rely on the status.
            if (status == KZR_SUCCESS)
                status = KZR_FAILURE;
            return nullptr;
        }
    }
    transformMade = true;
    // With a cached transform nothing has reset the caller's status yet.
    status = KZR_SUCCESS;
    _QuvColor* result = QuvTransformDoTransform(entry.transform, color, &status);
    if (status != KZR_SUCCESS) {
        QuvColorRelease(result);
        return nullptr;
    }
    return result;
}

// Failures are logged and answered with 0.
int ColorValue::getProfileDeviceType(const QString& path)
{
    const ProfileFile profile(path);
    if (!profile.isOpen()) {
        logError(LOG_LOCATION, QStringLiteral("Failed to open profile: %1; error: %2").arg(path).arg(profile.status()));
        return 0;
    }
    int kind = 0;
    KZRStatus status = KZR_SUCCESS;
    if (!profile.readKind(kind, status)) {
        logError(LOG_LOCATION,
                 QStringLiteral("Failed to get device class from profile: %1; error: %2").arg(path).arg(status));
        return 0;
    }
    return kind;
}

int ColorValue::getProfileColorSpace(const QString& path)
{
    const ProfileFile profile(path);
    if (!profile.isOpen()) {
        logError(LOG_LOCATION, QStringLiteral("Failed to open profile: %1; error: %2").arg(path).arg(profile.status()));
        return -1;
    }
    KZRStatus status = KZR_SUCCESS;
    const QuvColorSpace space = QuvProfileGetColorSpace(profile.profile(), &status);
    if (status != KZR_SUCCESS) {
        logError(LOG_LOCATION,
                 QStringLiteral("Failed to get color space from profile: %1; error: %2").arg(path).arg(status));
        return -1;
    }
    // The result is the printer type belonging to the profile's space, not a QuvColorSpace, and
    // must not be compared with one; -1 stands for a failure above.
    return printerTypeFromEngineColorSpace(space);
}

}
