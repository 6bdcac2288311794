/*
 * Builds light sources as relative spectra and derives their white and colour temperature. Static
 * factories check their arguments, take the spectrum from a table, the CIE daylight components,
 * Planck's law or the caller, and assign a finished object to the result. The white comes from
 * spectral weights computed for the spectrum. The colour temperature is the nominal one where it
 * is set, and otherwise is searched for from the 2 degree white, so a nominal value of 0 means
 * "derive it".
 */
#include "Illuminant.h"
#include "ColorimetryConstants.h"

#include "ColorConversions.h"
#include "ColorTemperature.h"
#include "SpectralWeights.h"

#include <cmath>

namespace Colorimetry {

namespace {

// c2 of the ITS-90, and the older value that defines illuminant A.
constexpr double radiationConstantOfA = 1.435e-2;
// The shape of Planck's law depends only on c2 / T. So 2848 K with 1.435e-2 has the same shape as
// about 2855.5 K with 1.4388e-2, which is why 2856 K is reported as the nominal temperature.
constexpr double temperatureOfA = 2848.0;
constexpr double nominalTemperatureOfA = 2856.0;

constexpr double daylightLowest = 4000.0;
constexpr double daylightHighest = 25000.0;
constexpr double viewingDaylightLowest = 2500.0;
constexpr double planckianLowest = 100.0;
constexpr double planckianHighest = 1.0e6;

double roundToThousandths(double value)
{
    return std::round(value * 1000.0) / 1000.0;
}

// CIE 015 chromaticity of daylight and the weights of S1 and S2 (rounded to
// three decimals, as the CIE tabulates its D illuminants).
Pair daylightWeights(double kelvin)
{
    const double t = kelvin, t2 = t * t, t3 = t2 * t;
    // Two cubics in 1 / T cover the range, the first up to and including 7000 K. For 6504 K the
    // results are xD of about 0.3127 and yD of about 0.3291.
    const double xD = t <= 7000.0 ? -4.6070e9 / t3 + 2.9678e6 / t2 + 0.09911e3 / t + 0.244063
                                  : -2.0064e9 / t3 + 1.9018e6 / t2 + 0.24748e3 / t + 0.237040;
    const double yD = -3.0 * xD * xD + 2.870 * xD - 0.275;
    const double m = 0.0241 + 0.2562 * xD - 0.7341 * yD;
    return {roundToThousandths((-1.3515 - 1.7703 * xD + 5.9114 * yD) / m),
            roundToThousandths((0.0300 - 31.4424 * xD + 30.0717 * yD) / m)};
}

double planckRelativeTo560(double wavelengthNm, double kelvin, double c2)
{
    // Converts c2 from metre kelvin to nanometres at this temperature. At 100 K and 300 nm the
    // exponent reaches about 480, still below the roughly 709 at which the exponential of a double
    // overflows.
    const double c2PerNm = c2 * 1.0e9 / kelvin;
    return 100.0 * std::pow(560.0 / wavelengthNm, 5.0) * std::expm1(c2PerNm / 560.0)
           / std::expm1(c2PerNm / wavelengthNm);
}

Spectrum equalEnergySpectrum()
{
    // 107 samples at 5 nm run from 300 to 830 nm, since 300 + 106 * 5 = 830. The count in the grid
    // and the length of the vector must agree.
    return Spectrum({300.0, 5.0, 107}, std::vector<double>(107, 100.0));
}

struct DaylightEntry {
    IlluminantType type;
    const char* name;
    double kelvin;
};

constexpr DaylightEntry daylightEntries[] = {
    {IlluminantType::D50, "D50", 5003.0},
    {IlluminantType::D55, "D55", 5503.0},
    {IlluminantType::D65, "D65", 6504.0},
    {IlluminantType::D75, "D75", 7504.0},
};

// Links a type code to the CIE number that createFluorescent takes. F4, F5 and F6 have no type
// code, so they can be had only by number.
struct FluorescentEntry {
    IlluminantType type;
    int number;
};

constexpr FluorescentEntry fluorescentEntries[] = {
    {IlluminantType::F1, 1}, {IlluminantType::F2, 2},   {IlluminantType::F3, 3},
    {IlluminantType::F7, 7}, {IlluminantType::F8, 8},   {IlluminantType::F9, 9},
    {IlluminantType::F10, 10}, {IlluminantType::F11, 11}, {IlluminantType::F12, 12},
};

std::string kelvinText(double kelvin)
{
    return std::to_string(static_cast<long long>(std::llround(kelvin))) + "K";
}

}

Illuminant::Illuminant(IlluminantType type, Spectrum spectrum, std::string name, double nominalKelvin)
    : m_type(type)
    , m_spectrum(std::move(spectrum))
    , m_name(std::move(name))
    , m_nominalKelvin(nominalKelvin)
{
}

Spectrum daylightSpectrum(double kelvin)
{
    const Pair weights = daylightWeights(kelvin);
    const Tables::SampledCurve& s0 = Tables::daylightS0;
    std::vector<double> values(s0.count);
    // S1 and S2 are read with the index of S0, so the three tables must share their first
    // wavelength, step and length.
    for (int i = 0; i < s0.count; ++i)
        values[i] = s0.values[i] + weights[0] * Tables::daylightS1.values[i]
                    + weights[1] * Tables::daylightS2.values[i];
    return Spectrum({s0.first, s0.interval, s0.count}, std::move(values));
}

Spectrum planckianSpectrum(double kelvin, double c2)
{
    // 531 samples at 1 nm cover 300 to 830 nm.
    const SpectralGrid grid{300.0, 1.0, 531};
    std::vector<double> values(grid.count);
    for (int i = 0; i < grid.count; ++i)
        values[i] = planckRelativeTo560(grid.wavelength(i), kelvin, c2);
    return Spectrum(grid, std::move(values));
}

Status Illuminant::createStandard(int type, Illuminant& result)
{
    for (const DaylightEntry& entry : daylightEntries) {
        if (static_cast<int>(entry.type) != type)
            continue;
        // D65 is read from its own table, while the other three are computed from the daylight
        // components at the temperature in the entry.
        Spectrum spectrum = entry.type == IlluminantType::D65 ? Spectrum::fromTable(Tables::illuminantD65)
                                                              : daylightSpectrum(entry.kelvin);
        result = Illuminant(entry.type, std::move(spectrum), entry.name, entry.kelvin);
        return Success;
    }
    for (const FluorescentEntry& entry : fluorescentEntries)
        if (static_cast<int>(entry.type) == type) {
            const Status status = createFluorescent(entry.number, result);
            // createFluorescent labels its result Unnamed, so the type code asked for is put in
            // afterwards. The numbers in the entries all lie within 1 to 12, so that call does not
            // fail here.
            result.m_type = entry.type;
            return status;
        }
    if (type == static_cast<int>(IlluminantType::A)) {
        result = Illuminant(IlluminantType::A, planckianSpectrum(temperatureOfA, radiationConstantOfA), "A",
                            nominalTemperatureOfA);
        return Success;
    }
    // The standard tungsten lamp: a black body at the nominal temperature of A.
    if (type == static_cast<int>(IlluminantType::Tungsten))
        return createPlanckian(nominalTemperatureOfA, result);
    if (type == static_cast<int>(IlluminantType::E)) {
        result = Illuminant(IlluminantType::E, equalEnergySpectrum(), "E", 0.0);
        return Success;
    }
    // Custom, Daylight and Unnamed also end here, because a type code alone does not define their
    // spectrum.
    return WrongIlluminant;
}

Status Illuminant::createFluorescent(int number, Illuminant& result)
{
    if (number < 1 || number > 12)
        return WrongIlluminant;
    result = Illuminant(IlluminantType::Unnamed, Spectrum::fromTable(*Tables::fluorescentIlluminants[number - 1]),
                        "F" + std::to_string(number), 0.0);
    return Success;
}

Status Illuminant::createDaylight(double kelvin, Illuminant& result)
{
    // NaN compares false with both limits and would pass the range test, so it has to be rejected
    // first.
    if (!std::isfinite(kelvin))
        return BadValue;
    if (kelvin < daylightLowest || kelvin > daylightHighest)
        return OutOfRange;
    result = Illuminant(IlluminantType::Daylight, daylightSpectrum(kelvin), "Daylight " + kelvinText(kelvin),
                        kelvin);
    return Success;
}

Status Illuminant::createViewingDaylight(double kelvin, Illuminant& result)
{
    // Values that are not finite go to createDaylight too, which answers BadValue for them.
    // Exactly 4000 K still uses the CIE series.
    if (!std::isfinite(kelvin) || kelvin >= daylightLowest)
        return createDaylight(kelvin, result);
    if (kelvin < viewingDaylightLowest)
        return OutOfRange;
    result = Illuminant(IlluminantType::Daylight, planckianSpectrum(kelvin, radiationConstant),
                        "Daylight " + kelvinText(kelvin), kelvin);
    return Success;
}

Status Illuminant::createPlanckian(double kelvin, Illuminant& result)
{
    if (!std::isfinite(kelvin))
        return BadValue;
    if (kelvin < planckianLowest || kelvin > planckianHighest)
        return OutOfRange;
    result = Illuminant(IlluminantType::Tungsten, planckianSpectrum(kelvin, radiationConstant),
                        "Tungsten " + kelvinText(kelvin), kelvin);
    return Success;
}

Status Illuminant::createCustom(const Spectrum& spectrum, Illuminant& result)
{
    if (const Status status = spectrum.check(); status != Success)
        return status;
    // The spectrum is tried out on a local object first. If no white can be computed from it, the
    // caller's result stays unchanged.
    Illuminant custom(IlluminantType::Custom, spectrum, "Custom", 0.0);
    Triple white;
    const Status status = custom.whitePoint(Observer::TwoDegree, white);
    if (status != Success)
        return status;
    result = std::move(custom);
    return Success;
}

Status Illuminant::correlatedColorTemperature(double& kelvin) const
{
    // Only illuminants defined by a temperature take this shortcut. E, the F series and custom
    // spectra hold 0 and go through their white point.
    if (m_nominalKelvin > 0.0) {
        kelvin = m_nominalKelvin;
        return Success;
    }
    Triple white;
    const Status status = whitePoint(Observer::TwoDegree, white);
    if (status != Success)
        return status;
    return correlatedColorTemperatureFromXyz(white, kelvin);
}

Status Illuminant::whitePoint(Observer observer, Triple& white) const
{
    SpectralWeights weights;
    // The white is a by-product of the reflectance weights on the standard36 grid, not a separate
    // integration of the spectrum. It is written only on success.
    const Status status = SpectralWeights::createReflective(SpectralGrid::standard36(), m_spectrum, observer, weights);
    if (status == Success)
        white = weights.white();
    return status;
}

}
