/*
 * Computes the light a simulated screen emits for a pixel at a position. linearLight() takes the
 * pixel through the video table, then contrast and gains or a MonitorOptics pipeline, then
 * crosstalk and the panel curve. radiance() weights the technology's primaries with the result and
 * applies black leakage, uniformity, backlight and warm-up. Setters that change technology,
 * luminance or white point call invalidate(), and the next radiance() works out the channel scales
 * again. Limits sit in setters such as setCrosstalk(), and the later maths relies on them.
 */
#include "DisplayModel.h"

#include "ColorScience.h"
#include "Matrix3.h"

#include <algorithm>
#include <cmath>

namespace quvsim {

// The callback runs in every radiance(), so it must be callable.
DisplayModel::DisplayModel(std::function<double()> warmUpMinutes) : m_warmUpMinutes(std::move(warmUpMinutes))
{
    DisplayTechnology::find(QStringLiteral("White LED"), &m_technology);
    m_whiteLuminance = m_technology.whiteLuminance;
    m_blackLuminance = m_technology.blackLuminance;
    m_response = m_technology.response;
    m_toe = m_technology.toe;
    m_crosstalk = m_technology.crosstalk;
    resetVideoLut();
}

QStringList DisplayModel::technologies() const
{
    return DisplayTechnology::names();
}

bool DisplayModel::setTechnology(const QString& name)
{
    // The lookup fills a local first, so an unknown name leaves the display unchanged. A known one
    // overwrites luminances, response, toe and crosstalk set earlier, while white point, gamma,
    // gains and table stay.
    DisplayTechnology technology;
    if (!DisplayTechnology::find(name, &technology))
        return false;
    m_technology = technology;
    m_whiteLuminance = technology.whiteLuminance;
    m_blackLuminance = technology.blackLuminance;
    m_response = technology.response;
    m_toe = technology.toe;
    m_crosstalk = technology.crosstalk;
    invalidate();
    return true;
}

QString DisplayModel::technology() const
{
    return m_technology.name;
}

QString DisplayModel::correctionKey() const
{
    return m_technology.correctionKey;
}

void DisplayModel::setWhiteLuminance(double candelasPerSquareMetre)
{
    // White has to stay above zero, because scaleChannels() divides by white minus black.
    m_whiteLuminance = std::max(1.0, candelasPerSquareMetre);
    invalidate();
}

void DisplayModel::setBlackLuminance(double candelasPerSquareMetre)
{
    m_blackLuminance = std::max(0.0, candelasPerSquareMetre);
    invalidate();
}

void DisplayModel::setWhitePoint(double x, double y)
{
    // scaleChannels() divides by y and derives Z from 1 - x - y, so all three must be positive.
    // Other points are ignored and the old one stays.
    if (x <= 0 || y <= 0 || x + y >= 1)
        return;
    m_whiteX = x;
    m_whiteY = y;
    invalidate();
}

void DisplayModel::setGamma(double gamma)
{
    // Zero selects the technology's own gammas. The cached channel scales do not depend on gamma,
    // so they remain valid.
    m_gamma = gamma > 0 ? gamma : 0;
}

bool DisplayModel::setResponse(const QString& curve, double toe)
{
    static const QStringList curves = {QStringLiteral("power"), QStringLiteral("toe"), QStringLiteral("sRGB")};
    const int index = curves.indexOf(curve);
    // The negated range also refuses a NaN toe, since comparisons with NaN are false.
    if (index < 0 || !(toe >= 0 && toe <= 1))
        return false;
    m_response = curves[index];
    m_toe = toe;
    return true;
}

QString DisplayModel::response() const
{
    return m_response;
}

void DisplayModel::setCrosstalk(double fraction)
{
    m_crosstalk = std::clamp(fraction, 0.0, 0.2);
}

void DisplayModel::setBrightness(double level)
{
    m_brightness = std::clamp(level, 0.0, 1.0);
}

void DisplayModel::setContrast(double level)
{
    m_contrast = std::clamp(level, 0.0, 1.5);
}

void DisplayModel::setGains(double red, double green, double blue)
{
    m_gains = {{std::clamp(red, 0.0, 1.2), std::clamp(green, 0.0, 1.2), std::clamp(blue, 0.0, 1.2)}};
}

bool DisplayModel::setVideoLut(const QVector<quint16>& red, const QVector<quint16>& green, const QVector<quint16>& blue)
{
    // channelDrive() and linearLight() index the tables with 8-bit values and no further check, so
    // each needs 256 entries.
    if (red.size() != 256 || green.size() != 256 || blue.size() != 256)
        return false;
    m_lut = {{red, green, blue}};
    return true;
}

void DisplayModel::resetVideoLut()
{
    QVector<quint16> identity(256);
    // The factor 257 spreads 8 bits over 16 exactly: 255 * 257 = 65535.
    for (int i = 0; i < 256; ++i)
        identity[i] = quint16(i * 257);
    m_lut = {{identity, identity, identity}};
}

void DisplayModel::setLutSource(LutSource source)
{
    m_lutSource = source;
}

VirtualDisplay::LutSource DisplayModel::lutSource() const
{
    return m_lutSource;
}

void DisplayModel::setCrtcReader(int screenIndex, CrtcReader reader)
{
    m_screenIndex = screenIndex;
    m_crtcReader = std::move(reader);
}

// Each call may run the reader. Code that handles many pixels can fetch the table once and pass it
// to the linearLight() that takes one.
VideoLut DisplayModel::currentLut() const
{
    VideoLut crtc;
    // A reader that fails may have left crtc empty or partly filled, so the stored table is
    // returned instead.
    if (m_lutSource == LutSource::CrtcGamma && m_crtcReader && m_crtcReader(m_screenIndex, crtc))
        return crtc;
    return m_lut;
}

void DisplayModel::setUniformityLoss(double loss)
{
    m_uniformityLoss = std::clamp(loss, 0.0, 0.5);
}

void DisplayModel::setNoise(double factor)
{
    // Only stored for callers of noise(); the light computed here contains none.
    m_noise = std::max(0.0, factor);
}

void DisplayModel::setWarmUpDrift(double fraction)
{
    m_warmUpDrift = std::clamp(fraction, 0.0, 0.5);
}

void DisplayModel::setMonitorOptics(std::shared_ptr<const MonitorOptics> optics)
{
    // The atomic swap lets a thread that already loaded the old optics finish with them, as its
    // own shared_ptr keeps them alive.
    std::atomic_store(&m_monitor, std::move(optics));
}

std::shared_ptr<const MonitorOptics> DisplayModel::monitorOptics() const
{
    return std::atomic_load(&m_monitor);
}

double DisplayModel::panelResponse(int channel, double drive) const
{
    if (m_response == QLatin1String("sRGB"))
        return drive <= 0.04045 ? drive / 12.92 : std::pow((drive + 0.055) / 1.055, 2.4);
    // A set gamma is taken relative to 2.2, which keeps the channels' differences: 2.4 on a
    // channel of 2.3 gives 2.4 * 2.3 / 2.2, about 2.51.
    const double gamma = m_gamma > 0 ? m_gamma * m_technology.gammas[size_t(channel)] / 2.2 : m_technology.gammas[size_t(channel)];
    const double power = std::pow(drive, gamma);
    // Mixing in a steeper curve darkens the shadows and leaves full drive at 1. With gamma 2.2,
    // toe 0.5 and drive 0.5, the result is the mean of 0.218 and 0.077, about 0.147.
    if (m_response == QLatin1String("toe"))
        return power * (1 - m_toe) + m_toe * std::pow(drive, gamma + 1.5);
    return power;
}

double DisplayModel::channelDrive(const VideoLut& lut, int channel, int value) const
{
    const double signal = lut[size_t(channel)][value] / 65535.0;
    // Contrast and gains can push the signal past full drive, where it clips: 0.8 at contrast 1.5
    // would be 1.2 and becomes 1.
    return std::min(1.0, signal * m_contrast * m_gains[size_t(channel)]);
}

// Each channel's drive leaks towards its neighbours' before the panel
// responds, so mixtures do not add up as their channels alone would.
LinearRgb DisplayModel::linearLight(QRgb pixel, const QPointF& relativePosition) const
{
    return linearLight(pixel, relativePosition, currentLut());
}

LinearRgb DisplayModel::linearLight(QRgb pixel, const QPointF& relativePosition, const VideoLut& lut) const
{
    std::array<double, 3> drive;
    const std::shared_ptr<const MonitorOptics> monitor = monitorOptics();
    if (monitor) {
        // The link carries the LUT output's top ten bits to the monitor's scaler.
        const std::array<int, 3> codes{{lut[0][qRed(pixel)] >> 6, lut[1][qGreen(pixel)] >> 6, lut[2][qBlue(pixel)] >> 6}};
        // The codes run from 0 to 1023, as 65535 >> 6 is 1023.
        drive = monitor->drive(codes, relativePosition);
    } else {
        drive = {{channelDrive(lut, 0, qRed(pixel)), channelDrive(lut, 1, qGreen(pixel)), channelDrive(lut, 2, qBlue(pixel))}};
    }
    const double x = m_crosstalk;
    const double r = drive[0], g = drive[1], b = drive[2];
    // Each result is a weighted average, so greys pass unchanged. With x = 0.1, pure red (1, 0, 0)
    // becomes drives of 0.9, 0.05 and 0.
    return {panelResponse(0, r + x * (g - r)), panelResponse(1, g + x * ((r + b) / 2 - g)),
            panelResponse(2, b + x * (g - b))};
}

void DisplayModel::scaleChannels() const
{
    if (m_scaled)
        return;
    std::array<std::array<double, 3>, 3> columns;
    for (int c = 0; c < 3; ++c) {
        const Tristimulus xyz = ColorScience::emissiveXyz(m_technology.primaries[size_t(c)]);
        columns[size_t(c)] = {{xyz.X, xyz.Y, xyz.Z}};
    }
    const Matrix3 primaries = Matrix3::fromColumns(columns[0], columns[1], columns[2]);
    // Capping black at half of white keeps the divisor below positive, whatever order the two
    // luminances were set in.
    const double black = std::min(m_blackLuminance, m_whiteLuminance * 0.5);
    // The leak is a share of every channel that glows even at zero drive. For white 100 and black
    // 1 it is 1/99 and y is 99, so full drive gives 99 + 1 = 100 and zero drive gives 1.
    m_leak = black / (m_whiteLuminance - black);
    const double y = m_whiteLuminance / (1 + m_leak);
    const std::array<double, 3> white{{m_whiteX / m_whiteY * y, y, (1 - m_whiteX - m_whiteY) / m_whiteY * y}};
    // Solves for the amount of each primary that together make the wanted white.
    m_channelScale = primaries.inverse() * white;
    m_scaled = true;
}

Spectrum DisplayModel::radiance(const LinearRgb& light, const QPointF& relativePosition) const
{
    scaleChannels();
    const std::array<double, 3> channels{{light.red, light.green, light.blue}};
    const double du = relativePosition.x() - 0.5;
    const double dv = relativePosition.y() - 0.5;
    // The squared distance is 0.5 in a corner, so the full loss applies there: a loss of 0.08
    // leaves 0.92 in the corners and 0.96 at the middle of an edge.
    double uniformity = 1 - m_uniformityLoss * (du * du + dv * dv) / 0.5;
    std::array<double, 3> tint{{1, 1, 1 + 0.25 * m_uniformityLoss * du}};
    double brightness = m_brightness;
    const std::shared_ptr<const MonitorOptics> monitor = monitorOptics();
    if (monitor) {
        // The monitor's own panel map and backlight take the place of the radial loss and brightness.
        const std::array<double, 3> panel = monitor->panelUniformity(relativePosition);
        for (int c = 0; c < 3; ++c)
            tint[size_t(c)] = panel[size_t(c)] * monitor->backlightTint[size_t(c)];
        uniformity = 1;
        brightness = monitor->backlight;
    }
    // The deficit fades with a time constant of ten minutes: a drift of 0.03 gives 0.97 at
    // switch-on and about 0.989 after ten minutes.
    const double warmUp = 1 - m_warmUpDrift * std::exp(-m_warmUpMinutes() / 10.0);

    Spectrum s = constantSpectrum(0);
    for (int c = 0; c < 3; ++c) {
        // The leak is added after the tint, so the tint shifts the driven light but not the black
        // glow.
        const double weight = (channels[size_t(c)] * tint[size_t(c)] + m_leak) * m_channelScale[size_t(c)];
        s = s + m_technology.primaries[size_t(c)] * weight;
    }
    return s * (brightness * uniformity * warmUp);
}

Tristimulus DisplayModel::emittedXyz(const QColor& color, const QPointF& relativePosition) const
{
    Spectrum s;
    // Going through emittedSpectrum() keeps the XYZ and the spectrum of a colour consistent.
    const QVector<double> v = emittedSpectrum(color, relativePosition);
    std::copy(v.begin(), v.end(), s.begin());
    return ColorScience::emissiveXyz(s);
}

QVector<double> DisplayModel::emittedSpectrum(const QColor& color, const QPointF& relativePosition) const
{
    return toVector(radiance(linearLight(color.rgb(), relativePosition), relativePosition));
}

}
