// Accuracy checks of a built printer profile against the virtual printer's
// noise-free truth: the profile is read with LittleCMS (absolute
// colorimetric), the truth comes from the simulator's ink model under the
// measuring condition, D50 and 2 degrees. Colour differences are CIEDE2000.
#pragma once

#include "LabColorValue.h"
#include "MeasuredColorValue.h"
#include "SpectralColorValue.h"
#include "TestChartInfo.h"

#include <QuorvaneDevice/Simulator.h>

#include <lcms2.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cwchar>

namespace PrinterRoad {

// Mean, 95th percentile and largest of a set of colour differences.
struct Spread {
    double mean = 0;
    double p95 = 0;
    double max = 0;
    int count = 0;

    QString text() const
    {
        return QStringLiteral("mean %1, p95 %2, max %3 over %4")
            .arg(mean, 0, 'f', 3)
            .arg(p95, 0, 'f', 3)
            .arg(max, 0, 'f', 3)
            .arg(count);
    }
};

inline Spread spreadOf(QVector<double> values)
{
    Spread spread;
    spread.count = values.size();
    if (values.isEmpty())
        return spread;
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (double v : values)
        sum += v;
    spread.mean = sum / values.size();
    spread.p95 = values.at(std::min(values.size() - 1, int(std::ceil(0.95 * values.size())) - 1));
    spread.max = values.last();
    return spread;
}

// The first points of a four-dimensional Sobol sequence (direction numbers
// of Joe and Kuo), in 0-1.
inline QVector<std::array<double, 4>> sobol4(int count)
{
    constexpr int Bits = 30;
    // s, a and the initial m of dimensions 2 to 4; dimension 1 is van der Corput.
    const int s[3] = {1, 2, 3};
    const int a[3] = {0, 1, 1};
    const int m[3][3] = {{1, 0, 0}, {1, 3, 0}, {1, 3, 1}};
    std::uint32_t v[4][Bits];
    for (int i = 0; i < Bits; ++i)
        v[0][i] = 1u << (31 - i);
    for (int d = 1; d < 4; ++d) {
        const int degree = s[d - 1];
        for (int i = 0; i < degree; ++i)
            v[d][i] = std::uint32_t(m[d - 1][i]) << (31 - i);
        for (int i = degree; i < Bits; ++i) {
            std::uint32_t value = v[d][i - degree] ^ (v[d][i - degree] >> degree);
            for (int k = 1; k < degree; ++k)
                if ((a[d - 1] >> (degree - 1 - k)) & 1)
                    value ^= v[d][i - k];
            v[d][i] = value;
        }
    }
    QVector<std::array<double, 4>> points;
    std::uint32_t x[4] = {0, 0, 0, 0};
    for (int n = 1; points.size() < count; ++n) {
        // Gray-code order: the bit that changes is the lowest zero bit of n - 1.
        int c = 0;
        for (int value = n - 1; value & 1; value >>= 1)
            ++c;
        std::array<double, 4> point;
        for (int d = 0; d < 4; ++d) {
            x[d] ^= v[d][c];
            point[d] = x[d] / 4294967296.0;
        }
        points << point;
    }
    return points;
}

// CMYK colours (percent) of the Sobol sequence whose ink sum stays within the
// limit, skipping the first skip points that qualify.
inline QVector<std::array<double, 4>> cmykWithin(double inkLimit, int count, int skip = 0)
{
    QVector<std::array<double, 4>> colours;
    const QVector<std::array<double, 4>> points = sobol4((count + skip) * 8);
    for (const auto& point : points) {
        std::array<double, 4> cmyk;
        double sum = 0;
        for (int i = 0; i < 4; ++i) {
            cmyk[i] = 100 * point[i];
            sum += cmyk[i];
        }
        if (sum > inkLimit)
            continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        colours << cmyk;
        if (colours.size() == count)
            break;
    }
    return colours;
}

inline quvsim::Condition simulatorCondition(eIlluminationMode condition)
{
    return condition == ILLUMINATION_M0 ? quvsim::Condition::M0
        : condition == ILLUMINATION_M1  ? quvsim::Condition::M1
                                        : quvsim::Condition::M2;
}

// The printer's noise-free L*a*b* (D50, 2 degrees) of device values under a
// condition; scale is the values' full scale (100 for percent, 1 for 0-1).
inline cmsCIELab truthLab(const QVector<double>& values, eIlluminationMode condition, double scale = 100)
{
    QVector<double> device = values;
    for (double& value : device)
        value = std::clamp(value / scale, 0.0, 1.0);
    Quvx::LabColorValue lab;
    Quvx::SpectralColorValue(quvsim::World::instance().printer()->reflectance(device, simulatorCondition(condition)),
                             eDeviceCalibrationStandard(0))
        .convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg);
    return cmsCIELab{lab.L(), lab.a(), lab.b()};
}

// A printer profile opened with LittleCMS, with its absolute colorimetric
// transforms to and from L*a*b* (D50).
class OpenedProfile
{
public:
    explicit OpenedProfile(const QString& path, cmsUInt32Number deviceFormat = TYPE_CMYK_DBL)
        : m_format(deviceFormat)
    {
        m_profile = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
        m_lab = cmsCreateLab4Profile(cmsD50_xyY());
        if (!m_profile)
            return;
        m_forward = cmsCreateTransform(m_profile, m_format, m_lab, TYPE_Lab_DBL, INTENT_ABSOLUTE_COLORIMETRIC,
                                       cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
        m_inverse = cmsCreateTransform(m_lab, TYPE_Lab_DBL, m_profile, m_format, INTENT_ABSOLUTE_COLORIMETRIC,
                                       cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
    }
    ~OpenedProfile()
    {
        if (m_forward)
            cmsDeleteTransform(m_forward);
        if (m_inverse)
            cmsDeleteTransform(m_inverse);
        if (m_profile)
            cmsCloseProfile(m_profile);
        cmsCloseProfile(m_lab);
    }
    OpenedProfile(const OpenedProfile&) = delete;
    OpenedProfile& operator=(const OpenedProfile&) = delete;

    bool isValid() const { return m_forward && m_inverse; }
    cmsHPROFILE handle() const { return m_profile; }
    int channels() const { return int(cmsChannelsOf(cmsGetColorSpace(m_profile))); }

    cmsCIELab forward(const QVector<double>& device) const
    {
        cmsCIELab lab{};
        cmsDoTransform(m_forward, device.constData(), &lab, 1);
        return lab;
    }
    QVector<double> inverse(const cmsCIELab& lab) const
    {
        QVector<double> device(channels());
        cmsDoTransform(m_inverse, &lab, device.data(), 1);
        return device;
    }

    // Device values out of the inverse table of an intent for a 33-step
    // L*a*b* grid; the largest ink sum and the largest value of channel k.
    void gridInkUse(int intent, int channel, double* largestSum, double* largestChannel) const
    {
        cmsHTRANSFORM table = cmsCreateTransform(m_lab, TYPE_Lab_DBL, m_profile, m_format, cmsUInt32Number(intent),
                                                 cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
        *largestSum = *largestChannel = 0;
        if (!table)
            return;
        QVector<double> device(channels());
        for (int l = 0; l < 33; ++l) {
            for (int a = 0; a < 33; ++a) {
                for (int b = 0; b < 33; ++b) {
                    const cmsCIELab lab{100.0 * l / 32, -128 + 255.0 * a / 32, -128 + 255.0 * b / 32};
                    cmsDoTransform(table, &lab, device.data(), 1);
                    double sum = 0;
                    for (double v : device)
                        sum += v;
                    *largestSum = std::max(*largestSum, sum);
                    *largestChannel = std::max(*largestChannel, device.at(channel));
                }
            }
        }
        cmsDeleteTransform(table);
    }

private:
    cmsUInt32Number m_format;
    cmsHPROFILE m_profile = nullptr;
    cmsHPROFILE m_lab = nullptr;
    cmsHTRANSFORM m_forward = nullptr;
    cmsHTRANSFORM m_inverse = nullptr;
};

// The stored bytes of the colour tables (A2B0-2, B2A0-2) of a profile file.
inline QByteArray colourTables(const QString& path)
{
    QByteArray tables;
    cmsHPROFILE profile = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
    if (!profile)
        return tables;
    for (cmsTagSignature tag : {cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag, cmsSigBToA0Tag, cmsSigBToA1Tag,
                                cmsSigBToA2Tag}) {
        const cmsUInt32Number size = cmsReadRawTag(profile, tag, nullptr, 0);
        QByteArray bytes(int(size), '\0');
        if (size == 0 || cmsReadRawTag(profile, tag, bytes.data(), size) != size) {
            cmsCloseProfile(profile);
            return QByteArray();
        }
        tables += bytes;
    }
    cmsCloseProfile(profile);
    return tables;
}

// The value of a name in the profile's meta data ("meta" tag); empty when absent.
inline QString metaValue(cmsHPROFILE profile, const wchar_t* name)
{
    auto* dictionary = static_cast<cmsHANDLE>(cmsReadTag(profile, cmsSigMetaTag));
    for (const cmsDICTentry* entry = dictionary ? cmsDictGetEntryList(dictionary) : nullptr; entry;
         entry = cmsDictNextEntry(entry))
        if (entry->Name && entry->Value && std::wcscmp(entry->Name, name) == 0)
            return QString::fromWCharArray(entry->Value);
    return QString();
}

inline QVector<double> asVector(const std::array<double, 4>& cmyk)
{
    return {cmyk[0], cmyk[1], cmyk[2], cmyk[3]};
}

// Forward accuracy on device colours (in the profile's device encoding:
// percent for CMYK, 0-1 for RGB, given as the scale): profile against truth.
inline Spread forwardSpread(const OpenedProfile& profile, const QVector<QVector<double>>& colours,
                            eIlluminationMode condition, double scale)
{
    QVector<double> errors;
    for (const QVector<double>& device : colours) {
        const cmsCIELab built = profile.forward(device);
        const cmsCIELab truth = truthLab(device, condition, scale);
        errors << cmsCIE2000DeltaE(&built, &truth, 1, 1, 1);
    }
    return spreadOf(errors);
}

// Inverse accuracy: colours inside the printer's gamut (the truth of device
// colours) through the inverse table to device values, whose truth is
// compared with the colour asked for.
inline Spread inverseSpread(const OpenedProfile& profile, const QVector<QVector<double>>& sources,
                            eIlluminationMode condition, double scale)
{
    QVector<double> errors;
    for (const QVector<double>& source : sources) {
        const cmsCIELab wanted = truthLab(source, condition, scale);
        const cmsCIELab reached = truthLab(profile.inverse(wanted), condition, scale);
        errors << cmsCIE2000DeltaE(&wanted, &reached, 1, 1, 1);
    }
    return spreadOf(errors);
}

// Every reading of a chart in its own patch, near the printer's truth for
// the target (device values of the given full scale).
inline Spread readingsAgainstTruth(TestChartInfo& chart, eIlluminationMode condition, double scale)
{
    QVector<double> errors;
    for (Quvx::Patch& patch : chart.patchesRef()) {
        Quvx::ColorValue* target = nullptr;
        Quvx::MeasuredColorValue* measured = nullptr;
        Quvx::LabColorValue lab;
        if (!patch.targetColor(target) || !patch.measuredColor(condition, measured)
            || !measured->convertToDefaultLab(lab)) {
            errors << 100;
            continue;
        }
        const cmsCIELab read{lab.L(), lab.a(), lab.b()};
        const cmsCIELab truth = truthLab(target->coordinates(), condition, scale);
        errors << cmsCIE2000DeltaE(&read, &truth, 1, 1, 1);
    }
    return spreadOf(errors);
}


}

namespace PrinterRoad {

// Five-ink colours as LittleCMS reads them (0-100 per channel).
constexpr cmsUInt32Number FiveInkDouble = FLOAT_SH(1) | COLORSPACE_SH(PT_MCH5) | CHANNELS_SH(5) | BYTES_SH(0);

// The first points of a Halton sequence (bases 2, 3, 5, 7, 11, 13, 17, 19)
// in percent per channel whose ink sum stays within the limit.
inline QVector<QVector<double>> haltonWithin(int channels, double inkLimit, int count)
{
    const int bases[8] = {2, 3, 5, 7, 11, 13, 17, 19};
    QVector<QVector<double>> colours;
    for (int index = 1; colours.size() < count && index < 1000 * count; ++index) {
        QVector<double> device(channels);
        double sum = 0;
        for (int c = 0; c < channels; ++c) {
            double fraction = 1;
            double value = 0;
            for (int i = index; i > 0; i /= bases[c]) {
                fraction /= bases[c];
                value += fraction * (i % bases[c]);
            }
            device[c] = 100 * value;
            sum += device[c];
        }
        if (sum <= inkLimit)
            colours << device;
    }
    return colours;
}

inline double hueDegrees(const cmsCIELab& lab)
{
    const double hue = std::atan2(lab.b, lab.a) * 180 / M_PI;
    return hue < 0 ? hue + 360 : hue;
}

}

#include "Patch.h"

namespace PrinterRoad {

// The target device values of patches (those without a target are left out).
inline QVector<QVector<double>> targetsOf(QList<Quvx::Patch>& patches)
{
    QVector<QVector<double>> targets;
    for (Quvx::Patch& patch : patches) {
        Quvx::ColorValue* target = nullptr;
        if (patch.targetColor(target))
            targets << target->coordinates();
    }
    return targets;
}

// The chart's target device values (percent for CMYK).
inline QVector<QVector<double>> chartTargets(TestChartInfo& chart)
{
    return targetsOf(chart.patchesRef());
}

}
