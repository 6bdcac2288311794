#pragma once

#include "OptionTable.h"
#include "SpectralColorValue.h"

#include <QObject>

// Gloss levels by code (load-time): -1 "Unknown", 0 "High Gloss", 1 "Matte".
extern const OptionNameTable glossLevelNames;

// Reflectance spectra of the neutral grey standards N8, N6.5, N5 and N3.5 in
// high gloss and matte finish (380-730 nm in 10 nm steps, KOVA), each filled
// on its first request.
class GlossLevels : public QObject
{
    Q_OBJECT
public:
    explicit GlossLevels(QObject* parent = nullptr);
    ~GlossLevels() override;

    Quvx::SpectralColorValue* highGlossN8();
    Quvx::SpectralColorValue* highGlossN65();
    Quvx::SpectralColorValue* highGlossN5();
    Quvx::SpectralColorValue* highGlossN35();
    Quvx::SpectralColorValue* matteN8();
    Quvx::SpectralColorValue* matteN65();
    Quvx::SpectralColorValue* matteN5();
    Quvx::SpectralColorValue* matteN35();

private:
    Quvx::SpectralColorValue* filled(int standard);

    Quvx::SpectralColorValue m_spectra[8];
};
