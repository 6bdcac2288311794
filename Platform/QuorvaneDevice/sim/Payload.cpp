/*
 * Builds the measurement records that the simulated instruments send, and damages them on request.
 * The reflective, emissive and ambient builders set a mode name and append colours in a fixed
 * order, clipping negative input on the way, so readings can be passed in raw. They share the
 * small helpers for a named colour, a spectrum and a chromaticity. The spoiling step works on a
 * finished response, so its changes aren't clipped again.
 */
#include "Payload.h"

#include "ColorScience.h"

#include <algorithm>

namespace quvsim {

using quvdev::DriverColor;
using quvdev::DriverMeasurement;

namespace {

Tristimulus nonNegative(Tristimulus t)
{
    t.X = std::max(0.0, t.X);
    t.Y = std::max(0.0, t.Y);
    t.Z = std::max(0.0, t.Z);
    return t;
}

Spectrum clipped(Spectrum s)
{
    for (double& v : s)
        v = std::max(0.0, v);
    return s;
}

}

QString Payload::conditionName(Condition condition)
{
    switch (condition) {
    case Condition::M0:
        return QStringLiteral("M0");
    case Condition::M1:
        return QStringLiteral("M1");
    case Condition::M2:
        return QStringLiteral("M2");
    }
    return QString();
}

DriverColor Payload::color(const QString& space, const QVector<double>& values)
{
    DriverColor c;
    c.colorSpace = space;
    c.values = values;
    return c;
}

// The range goes from the first band to the last one inclusive, hence the index SpectrumBands - 1.
DriverColor Payload::spectral(const Spectrum& values)
{
    DriverColor c = color(QStringLiteral("Spectral"), toVector(clipped(values)));
    c.hasSpectralRange = true;
    c.spectralStart = FirstWavelength;
    c.spectralEnd = wavelengthOf(SpectrumBands - 1);
    return c;
}

DriverColor Payload::yxy(const Tristimulus& xyz)
{
    const double sum = xyz.X + xyz.Y + xyz.Z;
    // Black has no chromaticity, so a fixed one stands in and avoids dividing by zero. With X, Y
    // and Z all 20, x and y are both 0.3333.
    const double x = sum > 0 ? xyz.X / sum : 0.3457;
    const double y = sum > 0 ? xyz.Y / sum : 0.3585;
    return color(QStringLiteral("yxY"), {y, x, xyz.Y});
}

DriverMeasurement Payload::reflective(const QVector<ConditionReading>& readings, int row, int column)
{
    DriverMeasurement m;
    m.mode = QStringLiteral("Reflective");
    for (const ConditionReading& reading : readings) {
        // XYZ comes from the clipped reflectance and Lab from the clipped XYZ, so the three
        // colours of a reading agree with each other.
        const Tristimulus xyz = nonNegative(ColorScience::reflectiveXyz(clipped(reading.reflectance)));
        Tristimulus lab = ColorScience::labFromXyz(xyz);
        // The Tristimulus holds L*, a* and b* here. Only L* is clamped, because a* and b* are
        // rightly negative for green and blue tones.
        lab.X = std::max(0.0, lab.X);
        QVector<DriverColor> colors{spectral(reading.reflectance), color(QStringLiteral("Lab"), {lab.X, lab.Y, lab.Z}),
                                    color(QStringLiteral("XYZ"), {xyz.X, xyz.Y, xyz.Z})};
        for (DriverColor& c : colors) {
            c.setAttribute(QStringLiteral("Illumination"), conditionName(reading.condition));
            // Row 0 is a real row, so only a negative row leaves the position out; the column
            // isn't checked by itself.
            if (row >= 0) {
                c.setAttribute(QStringLiteral("Row"), QString::number(row));
                c.setAttribute(QStringLiteral("Column"), QString::number(column));
            }
            m.colors.append(c);
        }
    }
    return m;
}

DriverMeasurement Payload::emissive(const Tristimulus& xyz, const Spectrum* radiance, bool withYxy)
{
    DriverMeasurement m;
    m.mode = QStringLiteral("Emissive");
    // A null radiance means no spectrum is reported; XYZ then comes first.
    if (radiance)
        m.colors.append(spectral(*radiance));
    const Tristimulus t = nonNegative(xyz);
    m.colors.append(color(QStringLiteral("XYZ"), {t.X, t.Y, t.Z}));
    if (withYxy)
        m.colors.append(yxy(t));
    return m;
}

DriverMeasurement Payload::ambient(const Tristimulus& xyz, const Spectrum* irradiance, bool withXyz)
{
    DriverMeasurement m;
    m.mode = QStringLiteral("Ambient");
    const Tristimulus t = nonNegative(xyz);
    if (irradiance)
        m.colors.append(spectral(*irradiance));
    if (withXyz) {
        m.colors.append(color(QStringLiteral("XYZ"), {t.X, t.Y, t.Z}));
        m.colors.append(yxy(t));
    }
    // Y is passed on unscaled as the lux value. This colour is always present, even when the
    // spectrum and XYZ are both left out.
    m.colors.append(color(QStringLiteral("LUX"), {t.Y}));
    return m;
}

// Each key of the fault works by itself and a missing key changes nothing, but the order counts:
// colours are emptied and dropped under their original names, then renamed, and later steps see
// the new name.
void Payload::spoil(const QJsonObject& fault, quvdev::DriverResponse* response)
{
    if (fault.value(QStringLiteral("noCommand")).toBool())
        response->withoutCommand = true;
    for (DriverMeasurement& m : response->measurements) {
        if (fault.contains(QStringLiteral("mode")))
            m.mode = fault.value(QStringLiteral("mode")).toString();
        const QString emptied = fault.value(QStringLiteral("emptyColorSpace")).toString();
        // The colour stays in the list under its name, without values. The check for an empty name
        // keeps a missing key from matching a colour that has no name.
        for (DriverColor& c : m.colors)
            if (!emptied.isEmpty() && c.colorSpace == emptied)
                c.values.clear();
        const QString dropped = fault.value(QStringLiteral("dropColorSpace")).toString();
        if (!dropped.isEmpty())
            m.colors.erase(std::remove_if(m.colors.begin(), m.colors.end(),
                                          [&](const DriverColor& c) { return c.colorSpace == dropped; }),
                           m.colors.end());
        // A renamed colour space: the "LUX" colour when there is one, else "XYZ".
        const bool hasLux = std::any_of(m.colors.begin(), m.colors.end(),
                                        [](const DriverColor& c) { return c.colorSpace == QLatin1String("LUX"); });
        // Chosen once per measurement, after the dropping: if "LUX" was dropped, "XYZ" is renamed
        // instead.
        const QString renamed = hasLux ? QStringLiteral("LUX") : QStringLiteral("XYZ");
        for (DriverColor& c : m.colors) {
            if (fault.contains(QStringLiteral("colorspace")) && c.colorSpace == renamed)
                c.colorSpace = fault.value(QStringLiteral("colorspace")).toString();
            if (fault.contains(QStringLiteral("illumination")))
                c.setAttribute(QStringLiteral("Illumination"), fault.value(QStringLiteral("illumination")).toString());
            if (fault.value(QStringLiteral("missingRowColumn")).toBool())
                c.attributes.erase(std::remove_if(c.attributes.begin(), c.attributes.end(),
                                                  [](const QPair<QString, QString>& a) {
                                                      return a.first == QLatin1String("Row") || a.first == QLatin1String("Column");
                                                  }),
                                   c.attributes.end());
            if (fault.contains(QStringLiteral("spectralRangeEntries")) && c.hasSpectralRange) {
                c.spectralRangeOverride.clear();
                const int entries = fault.value(QStringLiteral("spectralRangeEntries")).toInt();
                // Three entries give FirstWavelength, then 175 and 350 above it; zero entries
                // leave the override empty.
                for (int i = 0; i < entries; ++i)
                    c.spectralRangeOverride << QString::number(FirstWavelength + i * 175);
            }
            // The values may have been cleared above, so index 0 is checked first. It is X or L*,
            // and an "XYZ" colour just renamed to something other than these two spaces is passed
            // over.
            if (fault.value(QStringLiteral("negative")).toBool() && !c.values.isEmpty()
                && (c.colorSpace == QLatin1String("XYZ") || c.colorSpace == QLatin1String("Lab")))
                c.values[0] = -1;
        }
    }
}

}
