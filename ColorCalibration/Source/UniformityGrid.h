#pragma once

// A monitor's uniformity correction: three 13-bit values per grid point, laid
// out as one plane per component. Loaded as given, or with each row widened to
// twice the columns by linear interpolation for monitors with two scalers
// (each takes one half of the widened row).

#include "ColorCalibrator.h"
#include "InterpolateLinear.h"

#include <vector>

class UniformityGrid
{
public:
    enum eScalingComponent : int { Component0 = 0, Component1 = 1, Component2 = 2 };

    UniformityGrid();
    virtual ~UniformityGrid();

    virtual void setScalar(ColorCalibrator::eScalarSelect scalar);
    virtual void setSize(unsigned long rows, unsigned long columns);
    virtual bool load(std::vector<unsigned short>& values);
    virtual bool loadWithoutInterpolation(std::vector<unsigned short>& values);
    virtual unsigned short at(unsigned long row, unsigned long column, eScalingComponent component, bool widened) const;
    virtual bool toVector(std::vector<unsigned short>& values);

    unsigned long outputValuesPerRow(bool widened) const;
    static int valueRange();

private:
    bool checkValues(const std::vector<unsigned short>& values) const;

    int m_scalar = 1;
    unsigned long m_rows = 0;
    unsigned long m_columns = 0;
    float m_interpolationStep = 0.0f;
    float m_segmentDivisor = 0.0f;
    unsigned long m_inputValuesPerRow = 0;
    unsigned long m_outputValuesPerRow = 0;
    unsigned long m_interpolatedPositions = 0;
    std::vector<unsigned short> m_planes[3];
    InterpolateLinear m_interpolator;
};
