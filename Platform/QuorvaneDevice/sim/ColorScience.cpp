/*
 * Asks the Quartzel colour engine to turn spectra into XYZ, XYZ into Lab and the names of light
 * sources into power curves. Colour objects from the engine sit in a ColorHandle just long enough
 * for their numbers to be copied into a Tristimulus or Spectrum. A conversion that fails yields a
 * default Tristimulus with no error for the caller; illuminant() alone reports failure, through
 * its result.
 */
#include "ColorScience.h"

#include <Quartzel.h>

#include <QHash>

#include <memory>

namespace quvsim {

namespace {

struct ColorReleaser {
    void operator()(_QuvColor* color) const { QuvColorRelease(color); }
};
using ColorHandle = std::unique_ptr<_QuvColor, ColorReleaser>;

Tristimulus tristimulusOf(QuvColorRef color)
{
    double values[3] = {0, 0, 0};
    KZRStatus status = KZR_SUCCESS;
    // The count must be three before the copy, because values has room for three doubles. A null
    // colour or another count leaves the zeros in place.
    if (color && QuvColorGetNumberOfCoordinates(color, &status) == 3)
        QuvColorGetCoordinates(color, values, &status);
    return {values[0], values[1], values[2]};
}

Tristimulus spectrumToXyz(const Spectrum& spectrum, QuvMeasurementType type)
{
    KZRStatus status = KZR_SUCCESS;
    ColorHandle xyz(QuvConvertSpectralToXyz(spectrum.data(), 0, type, SpectrumBands, &status));
    return status == KZR_SUCCESS ? tristimulusOf(xyz.get()) : Tristimulus();
}

// A phosphor-converted white LED lamp (about 4000 K), relative power.
Spectrum ledLamp()
{
    return gaussianSpectrum(1.0, 452, 11) + gaussianSpectrum(0.75, 580, 60) + gaussianSpectrum(0.2, 630, 30);
}

bool standardIlluminant(QuvIlluminantType type, Spectrum* power)
{
    KZRStatus status = KZR_SUCCESS;
    QuvIlluminantRef illuminant = QuvIlluminantCreateForStandard(type, &status);
    // The curve is sampled on the same wavelength grid as a Spectrum, so its coordinates can be
    // copied band for band.
    ColorHandle curve(QuvComputeIlluminantCurve(illuminant, FirstWavelength, wavelengthOf(SpectrumBands - 1), WavelengthStep, &status));
    QuvIlluminantRelease(illuminant);
    // Checking the count first keeps the copy below within the SpectrumBands values that power
    // holds.
    if (!curve || status != KZR_SUCCESS || QuvColorGetNumberOfCoordinates(curve.get(), &status) != SpectrumBands)
        return false;
    QuvColorGetCoordinates(curve.get(), power->data(), &status);
    return status == KZR_SUCCESS;
}

}

Tristimulus ColorScience::reflectiveXyz(const Spectrum& reflectance)
{
    return spectrumToXyz(reflectance, kQuvMeasurement_Reflective);
}

Tristimulus ColorScience::emissiveXyz(const Spectrum& spectrum)
{
    return spectrumToXyz(spectrum, kQuvMeasurement_Emissive);
}

Tristimulus ColorScience::labFromXyz(const Tristimulus& xyz)
{
    // Both definitions are created by the first call and then reused, so they are deliberately not
    // put in a releasing handle.
    static QuvColorSpaceDefinitionRef xyzD50 = QuvCreateD502degXYZColorSpaceDefinition();
    static QuvColorSpaceDefinitionRef labD50 = QuvCreateD502degLabColorSpaceDefinition();
    KZRStatus status = KZR_SUCCESS;
    const double values[3] = {xyz.X, xyz.Y, xyz.Z};
    ColorHandle color(QuvColorCreate(values, 3, kQuvColorSpace_XYZ, xyzD50, &status));
    ColorHandle lab(QuvConvertColorWithColorSpaceDefinition(color.get(), labD50, &status));
    return status == KZR_SUCCESS ? tristimulusOf(lab.get()) : Tristimulus();
}

bool ColorScience::illuminant(const QString& name, Spectrum* power)
{
    static const QHash<QString, QuvIlluminantType> standards{{QStringLiteral("D50"), kQuvIlluminant_D50},
                                                             {QStringLiteral("D65"), kQuvIlluminant_D65},
                                                             {QStringLiteral("A"), kQuvIlluminant_A},
                                                             {QStringLiteral("F2"), kQuvIlluminant_F2},
                                                             {QStringLiteral("F11"), kQuvIlluminant_F11}};
    // LED has no entry in the table and is built from Gaussians instead. An unknown name returns
    // false and leaves *power as it was.
    if (name == QLatin1String("LED")) {
        *power = ledLamp();
        return true;
    }
    auto it = standards.constFind(name);
    return it != standards.constEnd() && standardIlluminant(*it, power);
}

}
