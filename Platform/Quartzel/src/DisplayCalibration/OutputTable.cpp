/*
 * Builds one channel's output table: entry j holds the drive that gives the light j / (count - 1).
 * Exact entries still miss between knots where the response bends, so the first few are then
 * adjusted until linear interpolation serves the given shadow lights with the least relative
 * error.
 */
#include "OutputTable.h"

#include "Colorimetry/GoldenSection.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::DisplayCalibration {

namespace OutputTableShadows {

constexpr int FittedKnots = 8;

double relativeError(const ChannelResponse& response, const std::vector<double>& table, double spacing,
                     const std::vector<double>& lights)
{
    double error = 0.0;
    for (double light : lights) {
        const double position = light / spacing;
        // A light of 1 falls in the last interval instead of reading past the end.
        const size_t knot = std::min(size_t(position), table.size() - 2);
        const double fraction = position - double(knot);
        const double drive = table[knot] + (table[knot + 1] - table[knot]) * fraction;
        const double miss = (response.light(drive) - light) / light;
        error += miss * miss;
    }
    return error;
}

// Coordinate descent over the first knots, each kept between its neighbours.
void fitShadowKnots(const ChannelResponse& response, std::vector<double>& table, const std::vector<double>& shadowLights)
{
    // The first and last entries stay fixed. Eight knots in a table of 256 affect the lights below
    // 9 / 255.
    const int fitted = std::min(FittedKnots, int(table.size()) - 2);
    if (fitted < 1)
        return;
    const double spacing = 1.0 / double(table.size() - 1);
    std::vector<double> lights;
    for (double light : shadowLights)
        if (light > 0.0 && light < (fitted + 1) * spacing)
            lights.push_back(light);
    if (lights.empty())
        return;
    for (int sweep = 0; sweep < 4; ++sweep) {
        for (int j = 1; j <= fitted; ++j) {
            // Each trial writes to the table itself, so the best value must be stored again after
            // the search. Searching only between the neighbours keeps the table from falling.
            auto errorAt = [&](double value) {
                table[size_t(j)] = value;
                return relativeError(response, table, spacing, lights);
            };
            const double best = Colorimetry::goldenSectionMinimum(errorAt, table[size_t(j - 1)], table[size_t(j + 1)], 1e-10);
            table[size_t(j)] = best;
        }
    }
}

}

std::vector<double> outputTable(const ChannelResponse& response, int count, const std::vector<double>& shadowLights)
{
    std::vector<double> table(size_t(std::max(count, 0)));
    if (count < 2)
        return table;
    for (int j = 0; j < count; ++j)
        table[size_t(j)] = response.drive(double(j) / double(count - 1));
    table.front() = 0.0;
    table.back() = 1.0;
    OutputTableShadows::fitShadowKnots(response, table, shadowLights);
    return table;
}

}
