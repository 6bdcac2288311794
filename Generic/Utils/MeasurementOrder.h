#pragma once

#include <QColor>
#include <QList>

// Whether measured colours follow their targets in order (0), in reverse
// order (1), in order after an extra first colour (2), in reverse order after
// an extra first colour (3), or do not fit (4). Colours are compared as 8-bit
// RGB; a patch fails when it lies more than tolerance x 384 away both ways.
class MeasurementOrder
{
public:
    static int check(const QList<QColor>& targets, const QList<QColor>& measured, double tolerance);
    // Target and measured colour of a failing patch, as a debug line.
    static void logColorPair(const QColor& target, const QColor& measured);
};
