/*
 * Stores curve points as given and maps strength choices to codes through one shared range test.
 */
#include "BlackCoordinate.h"

BlackCoordinate::BlackCoordinate(double x, double y)
    : m_x(x)
    , m_y(y)
{
}

void BlackCoordinate::setCoordinate(double x, double y)
{
    m_x = x;
    m_y = y;
}

static bool isStrengthCode(int value)
{
    // Both ends are included: 8 passes, 9 makes the callers return -1.
    return value >= 0 && value <= 8;
}

int ucrGcrStrengthFromIndex(int index)
{
    return isStrengthCode(index) ? index : -1;
}

int ucrGcrIndexFromStrength(int code)
{
    return isStrengthCode(code) ? code : -1;
}
