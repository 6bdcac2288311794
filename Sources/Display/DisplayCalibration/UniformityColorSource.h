#pragma once

#include <QColor>

#include <cstdint>

// Shows a colour on an edition monitor through its hardware uniformity
// scaling: the page paints white and every cell of the monitor's uniformity
// grid gets the wanted colour's red, green and blue as scaling factors.
class UniformityColorSource
{
public:
    UniformityColorSource() = default;
    virtual ~UniformityColorSource() = default;

    virtual void reset();
    // The colour to paint for the wanted one; false when the send failed.
    virtual bool displayColor(const QColor& wanted, QColor& paint);
    virtual bool sendColor(float red, float green, float blue);
    virtual bool setUniformity(bool on);

    // A factor 0-1 as the monitor takes it: 0-8191, or 0 to -128 (two's
    // complement) when the edition sends the colour itself.
    static std::uint16_t encode(float factor, bool signedEncoding);
    // The monitor's own grid, as the last send found it.
    static unsigned long long gridRows() { return s_rows; }
    static unsigned long long gridColumns() { return s_columns; }

private:
    bool m_started = false;
    static unsigned long long s_rows;
    static unsigned long long s_columns;
};
