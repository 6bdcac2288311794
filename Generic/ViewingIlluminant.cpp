/*
 * Sets up an illuminant from a code, a daylight temperature or a measured spectrum, and has the
 * engine compute the spectrum for the first two. computeSpectrum reads the kind together with the
 * code or temperature, so a constructor must have set these before calling it.
 */
#include "ViewingIlluminant.h"

#include "IlluminantNames.h"
#include "Logger.h"

#include <QObject>

ViewingIlluminant::ViewingIlluminant(QuvIlluminantType type)
    : m_illuminantType(type)
    , m_kind(StandardKind)
{
    // A code that is not in the table is named "Unknown" but is still passed to the engine.
    m_name = standardIlluminantNames().value(type, QObject::tr("Unknown"));
    computeSpectrum();
}

// The name stays empty until setName is called.
ViewingIlluminant::ViewingIlluminant(double temperature)
    : m_illuminantType(kQuvIlluminant_Daylight)
    , m_daylightTemperature(temperature)
    , m_kind(DaylightKind)
{
    computeSpectrum();
}

ViewingIlluminant::ViewingIlluminant(const Quvx::SpectralColorValue& spectrum)
    : m_illuminantType(kQuvIlluminant_Custom)
    , m_spectrum(spectrum)
    , m_kind(MeasuredKind)
{
}

// The engine's spectrum of a standard or daylight illuminant, 380-730 nm in
// 10 nm steps; it stays empty when the engine has none.
void ViewingIlluminant::computeSpectrum()
{
    KZRStatus status = KZR_SUCCESS;
    QuvIlluminantRef illuminant = nullptr;
    if (m_kind == StandardKind) {
        illuminant = QuvIlluminantCreateForStandard(m_illuminantType, &status);
    } else if (m_kind == DaylightKind) {
        illuminant = QuvIlluminantCreateForDaylight(m_daylightTemperature, &status);
    } else {
        Logger::mainLog()->error(QStringLiteral("Generic/ViewingIlluminant.cpp:104"), QStringLiteral("Unexpected illuminant type"));
        return;
    }
    // Both the reference and the status must be good before the curve is asked for, and again
    // before it replaces the empty spectrum.
    if (illuminant && status == KZR_SUCCESS) {
        QuvColorRef curve = QuvComputeIlluminantCurve(illuminant, 380.0, 730.0, 10.0, &status);
        if (curve && status == KZR_SUCCESS)
            m_spectrum = curve;
        QuvColorRelease(curve);
    }
    QuvIlluminantRelease(illuminant);
}
