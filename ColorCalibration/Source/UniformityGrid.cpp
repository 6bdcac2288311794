/*
 * Splits a list of value triples, ordered row by row, into three planes and reads single values
 * back by row and column. setSize must come before either load, because the count check and the
 * interpolation both depend on it. A load appends to the planes, and at() must be told through
 * widened which of the two loads filled them. setScalar affects reading only, not what is stored.
 */
#include "UniformityGrid.h"

#include "Logger.h"
#include "SourceLocation.h"

UniformityGrid::UniformityGrid() = default;

UniformityGrid::~UniformityGrid() = default;

void UniformityGrid::setScalar(ColorCalibrator::eScalarSelect scalar)
{
    m_scalar = scalar;
}

void UniformityGrid::setSize(unsigned long rows, unsigned long columns)
{
    m_rows = rows;
    m_columns = columns;
    // With 5 columns there are 4 segments: the step is 8 / 4 = 2, the divisor 9 / 4 = 2.25, and a
    // row has 9 interpolated positions. A single column would divide by zero, hence the guards.
    const float spacing = float(columns) - 1.0f;
    m_interpolationStep = spacing != 0.0f ? (2.0f * float(columns) - 2.0f) / spacing : 0.0f;
    m_segmentDivisor = spacing != 0.0f ? (2.0f * float(columns) - 1.0f) / spacing : 0.0f;
    m_inputValuesPerRow = 3 * columns;
    m_outputValuesPerRow = 2 * columns;
    m_interpolatedPositions = columns > 0 ? 2 * columns - 1 : 0;
}

bool UniformityGrid::checkValues(const std::vector<unsigned short>& values) const
{
    Logger* logger = Logger::getInstance();
    if (values.empty()) {
        logger->error(CAL_LOCATION, QStringLiteral("No data."));
        return false;
    }
    if (m_rows == 0 || m_columns == 0) {
        logger->error(CAL_LOCATION, QStringLiteral("Must set grid size before loading values."));
        return false;
    }
    // A grid of 5 rows and 7 columns needs exactly 105 values; the loaders index without further
    // checks on the strength of this.
    const int expected = 3 * int(m_rows) * int(m_columns);
    if (int(values.size()) != expected) {
        logger->error(CAL_LOCATION,
                      QStringLiteral("Number of measurements (%1) is inconsistent with grid size (r=%2 x c=%3 x %4).")
                          .arg(values.size())
                          .arg(m_rows)
                          .arg(m_columns)
                          .arg(3));
        return false;
    }
    return true;
}

bool UniformityGrid::loadWithoutInterpolation(std::vector<unsigned short>& values)
{
    if (!checkValues(values))
        return false;
    for (size_t index = 0; index + 2 < values.size(); index += 3) {
        for (int k = 0; k < 3; ++k)
            m_planes[k].push_back(values[index + size_t(k)]);
    }
    return true;
}

bool UniformityGrid::load(std::vector<unsigned short>& values)
{
    if (!checkValues(values))
        return false;
    if (m_columns < 2) {
        // A single column has no segment to interpolate: the cell fills the widened row.
        for (unsigned long row = 0; row < m_rows; ++row)
            for (int k = 0; k < 3; ++k)
                m_planes[k].insert(m_planes[k].end(), 2, values[row * 3 + size_t(k)]);
        return true;
    }
    for (unsigned long row = 0; row < m_rows; ++row) {
        const size_t rowStart = row * m_inputValuesPerRow;
        // Earlier rows already fill the planes, so the row's start is noted before anything is
        // appended.
        const size_t planeStart[3] = {m_planes[0].size(), m_planes[1].size(), m_planes[2].size()};
        for (unsigned long i = 0; i < m_interpolatedPositions; ++i) {
            // With 5 columns, positions 0 to 2 fall in segment 0, 3 and 4 in segment 1, 5 and 6 in
            // segment 2, 7 and 8 in segment 3. Between inputs 100 and 200, position 1 yields 150.
            unsigned long segment = (unsigned long)(float(i) / m_segmentDivisor);
            // y1 is read one column past the segment, so the last usable segment is m_columns - 2.
            if (segment >= m_columns - 1)
                segment = m_columns - 2;
            m_interpolator.setDeltaX(float(segment) * m_interpolationStep, float(segment + 1) * m_interpolationStep);
            for (int k = 0; k < 3; ++k) {
                const int y0 = values[rowStart + 3 * segment + size_t(k)];
                const int y1 = values[rowStart + 3 * (segment + 1) + size_t(k)];
                m_planes[k].push_back((unsigned short)m_interpolator.interpolate(y0, y1, float(i)));
            }
        }
        // The midpoint ends the first half and starts the second.
        for (int k = 0; k < 3; ++k) {
            // With 5 columns the middle is position 4; its copy at 5 makes ten values, five for
            // each half.
            auto middle = m_planes[k].begin() + long(planeStart[k] + m_columns - 1);
            m_planes[k].insert(middle + 1, *middle);
        }
    }
    return true;
}

unsigned long UniformityGrid::outputValuesPerRow(bool widened) const
{
    return widened ? 2 * m_columns : m_columns;
}

unsigned short UniformityGrid::at(unsigned long row, unsigned long column, eScalingComponent component,
                                  bool widened) const
{
    if (component < 0 || component > 2) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("This should never happen."));
        return (unsigned short)valueRange();
    }
    size_t index = row * outputValuesPerRow(widened) + column;
    // Scalar 0 reads the second half of a widened row. With 5 columns, row 1 and column 2 give
    // index 12, or 17 for scalar 0.
    if (m_scalar == 0)
        index += m_columns;
    const std::vector<unsigned short>& plane = m_planes[component];
    // An index beyond the loaded data reads as 0, which a caller cannot tell from a stored 0.
    return index < plane.size() ? plane[index] : 0;
}

bool UniformityGrid::toVector(std::vector<unsigned short>&)
{
    return false;
}

int UniformityGrid::valueRange()
{
    // The largest 13-bit value, 2^13 - 1.
    return 8191;
}
