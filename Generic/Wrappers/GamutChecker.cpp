/*
 * Holds the gamut boundary extracted from one profile and tests colours against it. setProfile()
 * must succeed before a test can answer true. The boundary and the path string are engine objects
 * owned here, replaced by the next setProfile() and released by the destructor.
 */
#include "GamutChecker.h"

#include "Logger.h"

#include <vector>

namespace {

const char* const checkName = "GamutChecker::isOutOfGamut()";

// The engine's string of a path, made through its UCS-4 text.
QuvUniStringRef wideEngineString(const QString& text)
{
    // One wide character per UTF-16 unit plus the terminator is always enough. Where wchar_t has
    // 32 bits a surrogate pair shrinks to one: size 2, length 1, terminator at index 1.
    std::vector<wchar_t> ucs4(size_t(text.size()) + 1, 0);
    const int length = text.toWCharArray(ucs4.data());
    ucs4[size_t(length)] = 0;
    return QuvUniStringCreateFromWide(ucs4.data());
}

}

GamutChecker::GamutChecker() = default;

GamutChecker::~GamutChecker()
{
    releaseBoundary();
    QuvUniStringRelease(m_profilePath);
}

void GamutChecker::releaseBoundary()
{
    if (m_boundary)
        QuvGamutBoundary3DRelease(m_boundary);
    // Cleared so that a second call does not release the boundary twice.
    m_boundary = nullptr;
}

bool GamutChecker::setProfile(const QString& profilePath)
{
    releaseBoundary();
    QuvUniStringRelease(m_profilePath);
    m_profilePath = wideEngineString(profilePath);
    KZRStatus status = KZR_SUCCESS;
    m_boundary = QuvExtractGamutBoundary3DFromProfile(m_profilePath, 3, 0, &status);
    m_profileLoaded = status == KZR_SUCCESS && m_boundary;
    // A boundary delivered with a failing status is dropped too.
    if (!m_profileLoaded)
        releaseBoundary();
    return m_profileLoaded;
}

bool GamutChecker::isOutOfGamut(QuvColorRef color)
{
    // False here means "not tested", not "inside the gamut".
    if (!m_profileLoaded) {
        Logger::mainLog()->info(QStringLiteral("%1: No active profile.").arg(QLatin1String(checkName)));
        return false;
    }
    try {
        return !QuvColorInGamut(m_boundary, color);
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION,
            QStringLiteral("%1: Unexpected exception computing QuvColorInGamut().").arg(QLatin1String(checkName)));
        return false;
    }
}

bool GamutChecker::isOutOfGamut(double L, double a, double b)
{
    const double lab[3] = {L, a, b};
    KZRStatus status = KZR_SUCCESS;
    QuvColorRef color = QuvColorCreate(lab, 3, kQuvColorSpace_Lab, nullptr, &status);
    const bool outside = status == KZR_SUCCESS && color && isOutOfGamut(color);
    // The colour is temporary, so it is released after the test; a failed creation answers false.
    QuvColorRelease(color);
    return outside;
}
