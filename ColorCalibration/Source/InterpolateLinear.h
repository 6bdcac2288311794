#pragma once

// One-dimensional linear interpolation between two points x0 and x1.
class InterpolateLinear
{
public:
    InterpolateLinear();
    virtual ~InterpolateLinear();

    void setDeltaX(float x0, float x1);
    // The value at x on the line from (x0, y0) to (x1, y1), truncated; 0 before setDeltaX.
    int interpolate(int y0, int y1, float x) const;

private:
    float m_x0 = 0.0f;
    float m_width = 0.0f;
};
