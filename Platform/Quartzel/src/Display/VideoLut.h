#pragma once

#include <QVector>

namespace QuartzelDisplay {

// One gamma ramp per channel, as a CRTC holds it (any size).
struct GammaRamp
{
    QVector<quint16> red;
    QVector<quint16> green;
    QVector<quint16> blue;

    int size() const { return red.size(); }
};

// The engine's video LUT: 768 16-bit values, red 0-255, green 256-511,
// blue 512-767.
class VideoLut
{
public:
    static constexpr int EntriesPerChannel = 256;
    static constexpr int EntryCount = 3 * EntriesPerChannel;

    static QVector<quint16> linear();
    // Resamples each channel to `rampSize` entries (linear interpolation).
    // `lut` must hold EntryCount values and `rampSize` be at least 2.
    static GammaRamp toRamp(const QVector<quint16>& lut, int rampSize);
    // Resamples a ramp of at least 2 entries back to EntryCount values.
    static QVector<quint16> fromRamp(const GammaRamp& ramp);

private:
    static QVector<quint16> resample(const quint16* values, int count, int newCount);
};

}
