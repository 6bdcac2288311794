/*
 * Converts between a fixed 256-entry-per-channel table and gamma ramps of other sizes. Both
 * directions pass each channel through the same linear interpolation, so end values survive a
 * round trip exactly while values between them may shift by rounding.
 */
#include "VideoLut.h"

#include <cmath>

namespace QuartzelDisplay {

QVector<quint16> VideoLut::linear()
{
    QVector<quint16> lut(EntryCount);
    // The step is 65535 / 255 = 257, so entry 1 is 257 and entry 255 is 65535.
    for (int i = 0; i < EntryCount; ++i)
        lut[i] = static_cast<quint16>((i % EntriesPerChannel) * 65535 / (EntriesPerChannel - 1));
    return lut;
}

QVector<quint16> VideoLut::resample(const quint16* values, int count, int newCount)
{
    QVector<quint16> result(newCount);
    if (count == newCount) {
        std::copy(values, values + count, result.begin());
        return result;
    }
    for (int i = 0; i < newCount; ++i) {
        // First and last entries map onto each other. Going from 256 to 1024, i = 1023 lands on
        // 255, where the clamp on the upper neighbour prevents a read past the end.
        const double position = double(i) * (count - 1) / (newCount - 1);
        const int below = int(std::floor(position));
        const int above = std::min(below + 1, count - 1);
        const double weight = position - below;
        const double value = values[below] * (1.0 - weight) + values[above] * weight;
        result[i] = static_cast<quint16>(std::lround(value));
    }
    return result;
}

GammaRamp VideoLut::toRamp(const QVector<quint16>& lut, int rampSize)
{
    GammaRamp ramp;
    ramp.red = resample(lut.constData(), EntriesPerChannel, rampSize);
    ramp.green = resample(lut.constData() + EntriesPerChannel, EntriesPerChannel, rampSize);
    ramp.blue = resample(lut.constData() + 2 * EntriesPerChannel, EntriesPerChannel, rampSize);
    return ramp;
}

QVector<quint16> VideoLut::fromRamp(const GammaRamp& ramp)
{
    QVector<quint16> lut;
    lut.reserve(EntryCount);
    for (const QVector<quint16>* channel : {&ramp.red, &ramp.green, &ramp.blue})
        lut += resample(channel->constData(), channel->size(), EntriesPerChannel);
    return lut;
}

}
