#pragma once

#include "CrtcGammaReader.h"
#include "DisplayTechnology.h"
#include "MonitorOptics.h"
#include "QuorvaneDevice/Simulator.h"
#include "Spectrum.h"

#include <QRgb>

#include <array>
#include <functional>
#include <memory>

namespace quvsim {

// Light of the three channels of a pixel, 0-1 (after the look-up table, the
// on-screen controls and the panel response).
struct LinearRgb {
    double red = 0;
    double green = 0;
    double blue = 0;
};

// The virtual display of one screen: video LUT, on-screen controls, panel
// response, primaries, black leakage, crosstalk, non-uniformity and warm-up.
class DisplayModel : public VirtualDisplay
{
public:
    // warmUpMinutes answers the simulated minutes since the display was switched on.
    explicit DisplayModel(std::function<double()> warmUpMinutes);

    QStringList technologies() const override;
    bool setTechnology(const QString& name) override;
    QString technology() const override;
    QString correctionKey() const override;
    void setWhiteLuminance(double candelasPerSquareMetre) override;
    void setBlackLuminance(double candelasPerSquareMetre) override;
    void setWhitePoint(double x, double y) override;
    void setGamma(double gamma) override;
    bool setResponse(const QString& curve, double toe) override;
    QString response() const override;
    void setCrosstalk(double fraction) override;
    void setBrightness(double level) override;
    void setContrast(double level) override;
    void setGains(double red, double green, double blue) override;
    bool setVideoLut(const QVector<quint16>& red, const QVector<quint16>& green, const QVector<quint16>& blue) override;
    void resetVideoLut() override;
    void setLutSource(LutSource source) override;
    LutSource lutSource() const override;
    // How the display reads its screen's CRTC gamma (none: it cannot).
    using CrtcReader = std::function<bool(int screenIndex, VideoLut& lut)>;
    void setCrtcReader(int screenIndex, CrtcReader reader);
    // The table the pixels pass through now (read once per sample).
    VideoLut currentLut() const;
    void setUniformityLoss(double loss) override;
    void setNoise(double factor) override;
    void setWarmUpDrift(double fraction) override;
    Tristimulus emittedXyz(const QColor& color, const QPointF& relativePosition) const override;
    QVector<double> emittedSpectrum(const QColor& color, const QPointF& relativePosition) const override;

    // A monitor with its own scaler in front of the panel (null: none). Its
    // pipeline replaces the contrast and gains, its backlight the brightness and
    // its panel map the radial non-uniformity. Safe from any thread.
    void setMonitorOptics(std::shared_ptr<const MonitorOptics> optics);
    std::shared_ptr<const MonitorOptics> monitorOptics() const;

    LinearRgb linearLight(QRgb pixel, const QPointF& relativePosition = QPointF(0.5, 0.5)) const;
    LinearRgb linearLight(QRgb pixel, const QPointF& relativePosition, const VideoLut& lut) const;
    // Radiance for averaged channel light at a position relative to the screen.
    Spectrum radiance(const LinearRgb& light, const QPointF& relativePosition) const;
    double noise() const { return m_noise; }
    const DisplayTechnology& currentTechnology() const { return m_technology; }

private:
    void invalidate() { m_scaled = false; }
    void scaleChannels() const;
    double channelDrive(const VideoLut& lut, int channel, int value) const;
    double panelResponse(int channel, double drive) const;

    std::function<double()> m_warmUpMinutes;
    DisplayTechnology m_technology;
    double m_whiteLuminance;
    double m_blackLuminance;
    double m_whiteX = 0.3127;
    double m_whiteY = 0.3290;
    double m_gamma = 0;
    QString m_response;
    double m_toe = 0;
    double m_crosstalk = 0;
    double m_brightness = 1;
    double m_contrast = 1;
    std::array<double, 3> m_gains{{1, 1, 1}};
    VideoLut m_lut;
    LutSource m_lutSource = LutSource::CrtcGamma;
    int m_screenIndex = 0;
    CrtcReader m_crtcReader;
    double m_uniformityLoss = 0.08;
    double m_noise = 1;
    double m_warmUpDrift = 0.03;

    std::shared_ptr<const MonitorOptics> m_monitor;

    mutable bool m_scaled = false;
    mutable std::array<double, 3> m_channelScale{};
    mutable double m_leak = 0;
};

}
