// Fits the simulated presses' process inks to printing-condition
// characterisation data (CGATS, CMYK_C..CMYK_K and LAB_L..LAB_B fields), so
// that the virtual printer's gamut is a realistic one: FOGRA39L for the coated
// press, FOGRA29L for the uncoated one (icc-profiles-free). Lab is computed as
// the simulated instruments report it under M0 on the paper with brighteners.
// Built with the project (target fit-press-inks) and run by hand:
//   build/tools/fit-press-inks /usr/share/color/icc/FOGRA39L.ti3 coated
// It prints the ink set to put into Platform/QuorvaneDevice/sim/PressInks.cpp.
#include "ColorScience.h"
#include "PressInks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace quvsim;

namespace {

// One characterised patch. The inks are fractions from 0 to 1 in the order C, M, Y, K, so an index
// into cmyk is also the index of that ink in PressInks::inks; lab holds L, a and b as the file
// gives them.
struct Sample {
    std::array<double, 4> cmyk;
    std::array<double, 3> lab;
};

// Reads line by line with two states: the format block supplies the column names, and each data
// row is then matched to them by position. Columns may therefore stand in any order, and unused
// ones do no harm. A file that cannot be opened gives an empty list, which main turns away through
// its minimum of 100 samples.
std::vector<Sample> readSamples(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::vector<std::string> fields;
    std::vector<Sample> samples;
    bool inFormat = false;
    bool inData = false;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "BEGIN_DATA_FORMAT") {
            inFormat = true;
            continue;
        }
        if (first == "END_DATA_FORMAT") {
            inFormat = false;
            continue;
        }
        if (first == "BEGIN_DATA") {
            inData = true;
            continue;
        }
        // Stops at the end of the first data table, so a later table in the same file cannot add
        // rows under the wrong column names.
        if (first == "END_DATA")
            break;
        if (inFormat) {
            std::istringstream all(line);
            std::string field;
            // The names may spread over several lines; appending keeps them in column order.
            while (all >> field)
                fields.push_back(field);
        } else if (inData && !first.empty()) {
            std::istringstream all(line);
            std::map<std::string, double> values;
            std::string word;
            for (const std::string& field : fields) {
                all >> word;
                values[field] = std::atof(word.c_str());
            }
            // The file counts ink in percent while the press model takes fractions: 40 becomes
            // 0.4. Lab needs no scaling.
            samples.push_back({{values["CMYK_C"] / 100, values["CMYK_M"] / 100, values["CMYK_Y"] / 100, values["CMYK_K"] / 100},
                               {values["LAB_L"], values["LAB_A"], values["LAB_B"]}});
        }
    }
    return samples;
}

// Held constant rather than fitted: labOf passes it on for every patch, so the printed ink set
// belongs to this glow.
constexpr double M0Glow = 0.6;

// The parameters the fit moves, and where they go in a press.
struct Parameter {
    const char* name;
    // Set for a value of the whole press; ink is then -1 and inkField null. When it is null, ink
    // and inkField together name a value of one ink.
    double PressInks::*field;
    int ink;
    double InkDensity::*inkField;
    // The range serves three purposes: main clamps the start into it, cost penalises leaving it,
    // and minimise takes a tenth of it as the first step.
    double low;
    double high;
};

// The order of this list is the order of coordinates in each vector x, so pressOf, cost, minimise
// and main all index it in step. Values of a press that are not listed keep what the base press
// has. The static list is built once, which matters because cost looks it up for each coordinate
// on each call.
const std::vector<Parameter>& parameters()
{
    static const std::vector<Parameter> list{
        {"cyan strength", nullptr, 0, &InkDensity::strength, 0.5, 2.5},
        {"cyan edge", nullptr, 0, &InkDensity::centre, 540, 620},
        {"cyan width", nullptr, 0, &InkDensity::width, 5, 40},
        {"cyan side", nullptr, 0, &InkDensity::sideStrength, 0, 0.6},
        {"cyan floor", nullptr, 0, &InkDensity::floor, 0, 0.3},
        {"magenta strength", nullptr, 1, &InkDensity::strength, 0.5, 2.5},
        {"magenta centre", nullptr, 1, &InkDensity::centre, 500, 580},
        {"magenta width", nullptr, 1, &InkDensity::width, 20, 70},
        {"magenta side", nullptr, 1, &InkDensity::sideStrength, 0, 1.0},
        {"magenta floor", nullptr, 1, &InkDensity::floor, 0, 0.3},
        {"yellow strength", nullptr, 2, &InkDensity::strength, 0.5, 2.5},
        {"yellow edge", nullptr, 2, &InkDensity::centre, 460, 530},
        {"yellow width", nullptr, 2, &InkDensity::width, -40, -5},
        {"yellow floor", nullptr, 2, &InkDensity::floor, 0, 0.3},
        {"black level", nullptr, 3, &InkDensity::floor, 0.6, 2.5},
        {"black tilt", nullptr, 3, &InkDensity::tilt, -0.5, 0.5},
        {"dot gain", &PressInks::dotGain, -1, nullptr, 0.2, 1.2},
        {"black dot gain", &PressInks::blackDotGain, -1, nullptr, 0.2, 1.2},
        {"paper white", &PressInks::paperWhite, -1, nullptr, 0.7, 0.95},
        {"paper blue drop", &PressInks::paperBlueDrop, -1, nullptr, 0, 0.4},
        {"Yule-Nielsen", &PressInks::yuleNielsen, -1, nullptr, 1.0, 3.0},
    };
    return list;
}

// Returns a reference, so the same lookup serves pressOf for writing and main for reading. With a
// null field, ink has to be 0 to 3.
double& slot(PressInks& press, const Parameter& p)
{
    return p.field ? press.*(p.field) : press.inks[size_t(p.ink)].*(p.inkField);
}

// The forward model of the fit: nominal ink amounts become effective coverages, these and the
// density curves give a reflectance spectrum, and that goes through XYZ to Lab.
std::array<double, 3> labOf(const PressInks& press, const std::array<double, 4>& cmyk)
{
    std::array<PrintedInk, 4> inks;
    for (int ink = 0; ink < 4; ++ink) {
        const InkDensity& density = press.inks[size_t(ink)];
        // Black has a dot gain of its own; the other three inks share one.
        inks[size_t(ink)].coverage = effectiveCoverage(cmyk[size_t(ink)], ink == 3 ? press.blackDotGain : press.dotGain);
        inks[size_t(ink)].uvTransmittance = processInkUvTransmittance(ink);
        // The lambda refers to the density inside press instead of copying it. That holds because
        // inks is used up within this call, while press is still alive.
        inks[size_t(ink)].density = [&density](double w) { return density.at(w); };
    }
    // Tristimulus carries L, a and b in its X, Y and Z members here.
    const Tristimulus lab = ColorScience::labFromXyz(ColorScience::reflectiveXyz(printedReflectance(press, inks.data(), 4, M0Glow, 1)));
    return {{lab.X, lab.Y, lab.Z}};
}

// Mean CIE76 difference, the straight-line distance in Lab: differences of 3, 4 and 0 count as 5.
// The sum is divided by the number of samples, so the list must not be empty.
double meanDeltaE(const PressInks& press, const std::vector<Sample>& samples)
{
    double sum = 0;
    for (const Sample& s : samples) {
        const std::array<double, 3> lab = labOf(press, s.cmyk);
        sum += std::sqrt(std::pow(lab[0] - s.lab[0], 2) + std::pow(lab[1] - s.lab[1], 2) + std::pow(lab[2] - s.lab[2], 2));
    }
    return sum / double(samples.size());
}

PressInks pressOf(const PressInks& base, const std::vector<double>& x)
{
    PressInks press = base;
    for (size_t i = 0; i < x.size(); ++i)
        slot(press, parameters()[i]) = x[i];
    return press;
}

// The search itself knows no limits, so they are built into the cost as a steep slope: a dot gain
// of 1.25 against a high of 1.2 adds 1000 * 0.05 = 50 to the mean colour difference. Inside the
// ranges the penalty is zero and the colour difference alone decides.
double cost(const PressInks& base, const std::vector<double>& x, const std::vector<Sample>& samples)
{
    double penalty = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const Parameter& p = parameters()[i];
        if (x[i] < p.low)
            penalty += 1000 * (p.low - x[i]);
        if (x[i] > p.high)
            penalty += 1000 * (x[i] - p.high);
    }
    return meanDeltaE(pressOf(base, x), samples) + penalty;
}

// Nelder-Mead from a start, each coordinate first stepped by a tenth of its range.
std::vector<double> minimise(const PressInks& base, std::vector<double> start, const std::vector<Sample>& samples, int iterations)
{
    // With n coordinates the simplex has n + 1 corners. Corner 0 is the start itself, and the best
    // corner is never overwritten by a worse one, so the result cannot cost more than the start.
    const size_t n = start.size();
    std::vector<std::vector<double>> simplex(n + 1, start);
    for (size_t i = 0; i < n; ++i)
        simplex[i + 1][i] += (parameters()[i].high - parameters()[i].low) / 10;
    std::vector<double> values(n + 1);
    for (size_t i = 0; i <= n; ++i)
        values[i] = cost(base, simplex[i], samples);
    for (int iteration = 0; iteration < iterations; ++iteration) {
        std::vector<size_t> order(n + 1);
        for (size_t i = 0; i <= n; ++i)
            order[i] = i;
        // Sorts indices, not corners, because simplex and values must stay parallel.
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
        const size_t best = order.front();
        const size_t worst = order.back();
        // The second worst corner, as order has n + 1 entries and the worst is the last.
        const size_t second = order[n - 1];
        // The centroid leaves out the worst corner, since it is the pivot through which that
        // corner is moved.
        std::vector<double> centroid(n, 0);
        for (size_t i : order)
            if (i != worst)
                for (size_t k = 0; k < n; ++k)
                    centroid[k] += simplex[i][k] / double(n);
        // Points on the line through the worst corner and the centroid: t = 1 is the corner, 0 the
        // centroid, negative values lie beyond it. With a centroid at 10 and the worst at 14, -1
        // gives 6, -2 gives 2 and 0.5 gives 12.
        auto along = [&](double t) {
            std::vector<double> point(n);
            for (size_t k = 0; k < n; ++k)
                point[k] = centroid[k] + t * (simplex[worst][k] - centroid[k]);
            return point;
        };
        const std::vector<double> reflected = along(-1);
        const double reflectedValue = cost(base, reflected, samples);
        if (reflectedValue < values[best]) {
            const std::vector<double> expanded = along(-2);
            const double expandedValue = cost(base, expanded, samples);
            if (expandedValue < reflectedValue) {
                simplex[worst] = expanded;
                values[worst] = expandedValue;
            } else {
                simplex[worst] = reflected;
                values[worst] = reflectedValue;
            }
        } else if (reflectedValue < values[second]) {
            // It beats the second worst corner, so another corner will be the worst next time and
            // the search does not flip back and forth.
            simplex[worst] = reflected;
            values[worst] = reflectedValue;
        } else {
            // Reflecting did not help enough, so try halfway between the worst corner and the
            // centroid.
            const std::vector<double> contracted = along(0.5);
            const double contractedValue = cost(base, contracted, samples);
            if (contractedValue < values[worst]) {
                simplex[worst] = contracted;
                values[worst] = contractedValue;
            } else {
                // Not even the contraction helped: pull the other corners halfway towards the best
                // one. This costs n evaluations, where the other steps cost one or two.
                for (size_t i = 0; i <= n; ++i) {
                    if (i == best)
                        continue;
                    for (size_t k = 0; k < n; ++k)
                        simplex[i][k] = simplex[best][k] + 0.5 * (simplex[i][k] - simplex[best][k]);
                    values[i] = cost(base, simplex[i], samples);
                }
            }
        }
    }
    // The last step may have changed values after the sort, so the minimum is looked up afresh.
    const size_t best = size_t(std::min_element(values.begin(), values.end()) - values.begin());
    return simplex[best];
}

}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <characterisation.ti3> coated|uncoated\n", argv[0]);
        return 2;
    }
    const std::vector<Sample> all = readSamples(argv[1]);
    if (all.size() < 100) {
        std::fprintf(stderr, "%s: no CMYK/Lab data\n", argv[1]);
        return 1;
    }
    std::vector<Sample> subset;
    // The search sees every fourth patch, which cuts its cost to about a quarter; progress is
    // reported over all patches too, which shows whether the fit holds beyond the subset.
    for (size_t i = 0; i < all.size(); i += 4)
        subset.push_back(all[i]);
    const PressInks& base = std::string(argv[2]) == "uncoated" ? uncoatedPress() : coatedPress();
    std::vector<double> x;
    // Clamping makes the search start without a penalty. The cast is there only because slot takes
    // a non-const press; the value is just read.
    for (const Parameter& p : parameters())
        x.push_back(std::clamp(slot(const_cast<PressInks&>(base), p), p.low, p.high));
    std::fprintf(stderr, "start: mean dE76 %.2f over %zu patches\n", meanDeltaE(pressOf(base, x), all), all.size());
    // Each round builds a new simplex of full size around the last result, so a search that has
    // shrunk too early gets moving again.
    for (int round = 0; round < 4; ++round) {
        x = minimise(base, x, subset, 1500);
        std::fprintf(stderr, "round %d: mean dE76 %.2f (subset %.2f)\n", round + 1, meanDeltaE(pressOf(base, x), all),
                     meanDeltaE(pressOf(base, x), subset));
    }
    const PressInks fitted = pressOf(base, x);
    for (size_t i = 0; i < x.size(); ++i)
        std::printf("%-16s %.4f\n", parameters()[i].name, x[i]);
    const char* names[] = {"cyan", "magenta", "yellow", "black"};
    for (int ink = 0; ink < 4; ++ink) {
        const InkDensity& d = fitted.inks[size_t(ink)];
        // The values follow the order of the braces, so a change to InkDensity's members has to be
        // repeated here. The step flag and the side band's centre and width are not fitted and
        // come straight from the base press.
        std::printf("    press.inks[%d] = InkDensity{%.4f, %.4f, %.2f, %.2f, %s, %.4f, %.0f, %.0f, %.4f}; // %s\n", ink, d.floor,
                    d.strength, d.centre, d.width, d.step ? "true" : "false", d.sideStrength, d.sideCentre, d.sideWidth, d.tilt,
                    names[ink]);
    }
    std::printf("    press.dotGain = %.4f;\n    press.blackDotGain = %.4f;\n    press.paperWhite = %.4f;\n"
                "    press.paperBlueDrop = %.4f;\n    press.yuleNielsen = %.4f;\n",
                fitted.dotGain, fitted.blackDotGain, fitted.paperWhite, fitted.paperBlueDrop, fitted.yuleNielsen);
    return 0;
}
