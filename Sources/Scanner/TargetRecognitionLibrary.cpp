/*
 * Binds a native library at run time instead of at link time. The constructor loads it and
 * resolves the entry points once, and m_loaded turns true only if all of them were found. The
 * forwarding methods test that flag before they use a function pointer, so callers need no check
 * of their own. createCoordinates() and autoCrop() hand out coordinates, corner() reads them and
 * releaseCoordinates() gives them up.
 */
#include "TargetRecognitionLibrary.h"

#include "AppLayout.h"
#include "Logger.h"
#include "ScannerLog.h"

#include <QDir>

TargetRecognitionLibrary& TargetRecognitionLibrary::instance()
{
    // Held by pointer and never deleted, so the functions stay bound however late in shutdown a
    // caller still uses them.
    static TargetRecognitionLibrary* library = new TargetRecognitionLibrary();
    return *library;
}

TargetRecognitionLibrary::TargetRecognitionLibrary()
    : m_library(QDir(AppLayout::frameworksDir()).filePath(QStringLiteral("libQuartzelDigitalCamera")), 1)
{
    if (!m_library.load()) {
        scannerLog()->error(LOG_LOCATION, QStringLiteral("Target recognition library not loaded: %1").arg(m_library.errorString()));
        return;
    }
    m_create = reinterpret_cast<Create>(m_library.resolve("QuvCoordinatesCreate"));
    const char* const cornerNames[4] = {"QuvCoordinatesGetTopLeft", "QuvCoordinatesGetTopRight",
                                        "QuvCoordinatesGetBottomRight", "QuvCoordinatesGetBottomLeft"};
    for (int i = 0; i < 4; ++i)
        m_corners[i] = reinterpret_cast<Corner>(m_library.resolve(cornerNames[i]));
    m_release = reinterpret_cast<Release>(m_library.resolve("QuvCoordinatesRelease"));
    m_autoCrop = reinterpret_cast<AutoCrop>(m_library.resolve("QuvTargetRecognitionAutoCropping"));
    // One missing symbol disables the whole library, which keeps the methods from reaching a null
    // pointer.
    m_loaded = m_create && m_release && m_autoCrop && m_corners[0] && m_corners[1] && m_corners[2] && m_corners[3];
    if (!m_loaded)
        scannerLog()->error(LOG_LOCATION, QStringLiteral("Target recognition library incomplete: %1").arg(m_library.fileName()));
}

_QuvCoordinates* TargetRecognitionLibrary::createCoordinates(const double x[4], const double y[4]) const
{
    return m_loaded ? m_create(&x[0], &y[0], &x[1], &y[1], &x[2], &y[2], &x[3], &y[3]) : nullptr;
}

void TargetRecognitionLibrary::corner(_QuvCoordinates* coordinates, int corner, double& x, double& y, int& status) const
{
    // An index outside 0 to 3 leaves x, y and status untouched, so the caller must set status
    // beforehand to notice it.
    if (m_loaded && corner >= 0 && corner < 4)
        m_corners[corner](coordinates, &x, &y, &status);
}

void TargetRecognitionLibrary::releaseCoordinates(_QuvCoordinates* coordinates) const
{
    if (m_loaded && coordinates)
        m_release(coordinates);
}

_QuvCoordinates* TargetRecognitionLibrary::autoCrop(_QuvUniString* path, _QuvCoordinates* reference, int& status) const
{
    if (!m_loaded) {
        status = -1;
        return nullptr;
    }
    return m_autoCrop(path, reference, &status);
}
