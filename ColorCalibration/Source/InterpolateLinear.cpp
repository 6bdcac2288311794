/*
 * Works out values on a straight line. setDeltaX stores the start and width that interpolate
 * divides by, so it has to come first.
 */
#include "InterpolateLinear.h"

#include "Logger.h"
#include "SourceLocation.h"

InterpolateLinear::InterpolateLinear() = default;

InterpolateLinear::~InterpolateLinear() = default;

void InterpolateLinear::setDeltaX(float x0, float x1)
{
    m_x0 = x0;
    m_width = x1 - x0;
}

int InterpolateLinear::interpolate(int y0, int y1, float x) const
{
    if (m_width == 0.0f) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Interpolate: must setDeltaX() first."));
        return 0;
    }
    // With x from 0 to 10 and y from 100 to 200, x = 2.5 gives 0.25 * 100 + 100 = 125. An x
    // outside the range extends the line.
    const float value = ((x - m_x0) / m_width) * float(y1 - y0) + float(y0);
    return int(value);
}
