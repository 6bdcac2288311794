#pragma once

#include <QByteArray>

#include <algorithm>
#include <cmath>

// Comparing and printing lists of numbers (std::vector, std::array) in tests.
namespace NumberLists {

// Every value within tolerance of the expected one, relative to values above 1.
template <class Actual, class Expected = Actual>
bool close(const Actual& actual, const Expected& expected, double tolerance)
{
    if (actual.size() != expected.size())
        return false;
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance * std::max(1.0, std::fabs(expected[i]))))
            return false;
    return true;
}

template <class Values>
QByteArray text(const Values& values)
{
    QByteArray result;
    for (double value : values)
        result += QByteArray::number(value, 'g', 12) + ' ';
    return result;
}

}
