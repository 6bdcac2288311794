/*
 * Turns a Lab colour into cyan, magenta, yellow and black by searching on a device model that can
 * only predict the print of given inks. The constructor validates the settings, prints a coarse
 * grid of ink mixes and measures the lightness range. For each colour, separate() picks an amount
 * of black from the curve, solves the other three inks from the nearest grid sample, reduces black
 * that spoils the colour and, in iterative mode, adds black where the print is still too light.
 * Methods after construction only read the shared state.
 */
#include "Separator.h"

#include "../Objects/Failure.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Quartzel {
namespace {

// The grid has 5 x 6^3 = 1080 prints: black at 0, 0.25, 0.5, 0.75 and 1, the other inks in steps
// of 0.2.
constexpr int StartingBlackLevels = 5;
constexpr int StartingInkLevels = 6;
constexpr int MaximumIterations = 40;
// Errors here and in Acceptable are Euclidean Lab distances. The refinement stops at this one, or
// when an accepted step gains less than MinimumProgress.
constexpr double GoodEnough = 0.02;
constexpr double MinimumProgress = 1e-3;
constexpr double DerivativeStep = 1e-3;
constexpr double BlackStep = 0.05;
// Up to this error the black from the curve is kept without question; limitBlack allows half of it
// on top of the error reached without black.
constexpr double Acceptable = 0.5;
constexpr int BlackBisections = 5;

using Vector3 = std::array<double, 3>;

double distance(const cmsCIELab& a, const cmsCIELab& b)
{
    return std::sqrt((a.L - b.L) * (a.L - b.L) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

Vector3 labStep(const cmsCIELab& a, const cmsCIELab& b)
{
    return {a.L - b.L, a.a - b.a, a.b - b.b};
}

// Euclidean projection onto the box [0,1]^3 cut by cyan + magenta + yellow
// <= budget: clamp, and when the sum is too large shift every component down
// by the same amount (found by bisection) before clamping again.
Vector3 projectIntoBudget(const Vector3& x, double budget)
{
    // Never rises as shift grows, which is what makes the bisection below valid.
    auto clampedSum = [&](double shift) {
        double sum = 0;
        for (double v : x)
            sum += std::clamp(v - shift, 0.0, 1.0);
        return sum;
    };
    double shift = 0;
    if (clampedSum(0) > budget) {
        // At low the sum is over the budget, at high every component is clamped to zero and fits.
        // Example: (0.9, 0.8, 0.4) with a budget of 1.5 sums to 2.1 and ends at a shift of 0.2,
        // giving (0.7, 0.6, 0.2).
        double low = 0, high = 1 + *std::max_element(x.begin(), x.end());
        for (int i = 0; i < 50; ++i) {
            shift = 0.5 * (low + high);
            (clampedSum(shift) > budget ? low : high) = shift;
        }
        // The upper end is the side that fits, so the result does not exceed the budget by the
        // bisection's remaining width.
        shift = high;
    }
    return {std::clamp(x[0] - shift, 0.0, 1.0), std::clamp(x[1] - shift, 0.0, 1.0), std::clamp(x[2] - shift, 0.0, 1.0)};
}

// Solves the 3x3 system a x = b by Cramer's rule; false when singular.
bool solve3(const double a[3][3], const Vector3& b, Vector3& x)
{
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1])
        - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    // Written as a negated comparison so that a NaN determinant is refused too. x is left
    // untouched in that case.
    if (!(std::fabs(det) > 1e-18))
        return false;
    for (int column = 0; column < 3; ++column) {
        double m[3][3];
        // Cramer's rule: the column being solved for is replaced by the right-hand side.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m[r][c] = c == column ? b[size_t(r)] : a[r][c];
        x[size_t(column)] = (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                             - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                             + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]))
            / det;
    }
    return true;
}

}

Separator::Separator(const DeviceModel& device, SeparationSettings settings)
    : device_(device), settings_(std::move(settings))
{
    failUnless(device_.channels() >= 4 && device_.channels() <= MaximumDeviceChannels, KZR_COLORSPACE_NOTSUPPORTED);
    failUnless(settings_.inkLimit > 0 && settings_.inkLimit <= 400, KZR_BAD_PARAMETER);
    failUnless(settings_.blackWidth >= 0 && settings_.blackWidth <= 100, KZR_BAD_PARAMETER);
    // Black alone may not break the ink limit, so a limit of 60 % caps it at 0.6 whatever the
    // curve says. This keeps the budget left for the other inks from going negative.
    maximumBlack_ = std::clamp(settings_.curve.maximumBlack() / 100.0, 0.0, std::min(1.0, settings_.inkLimit / 100.0));
    // The order matters: solveInks reads the starting table, and blackLightness_ needs both
    // maximumBlack_ and paperLightness_.
    sampleStartingTable();
    paperLightness_ = printCmy({0, 0, 0}, 0).L;
    // Aiming at L* 0 drives the solver to the darkest print the limit allows. Staying at least 1
    // below paper keeps the divisor in greyPosition from reaching zero.
    blackLightness_ = std::min(solveInks({0, 0, 0}, maximumBlack_).lightness, paperLightness_ - 1);
}

void Separator::sampleStartingTable()
{
    startingTable_.resize(StartingBlackLevels);
    for (int level = 0; level < StartingBlackLevels; ++level) {
        const double black = double(level) / (StartingBlackLevels - 1);
        for (int c = 0; c < StartingInkLevels; ++c)
            for (int m = 0; m < StartingInkLevels; ++m)
                for (int y = 0; y < StartingInkLevels; ++y) {
                    const double step = 1.0 / (StartingInkLevels - 1);
                    const Vector3 cmy{c * step, m * step, y * step};
                    startingTable_[size_t(level)].push_back({cmy, printCmy(cmy, black)});
                }
    }
}

cmsCIELab Separator::printCmy(const Vector3& cmy, double black) const
{
    // The channels after black are zero-initialised, which is how extra inks stay unused in every
    // print the solver makes.
    double values[MaximumDeviceChannels] = {cmy[0], cmy[1], cmy[2], black};
    return device_.lab(values);
}

cmsCIELab Separator::print(const Cmyk& cmyk) const
{
    return printCmy({cmyk[0], cmyk[1], cmyk[2]}, cmyk[3]);
}

Vector3 Separator::startingPoint(const cmsCIELab& target, double black) const
{
    const double budget = settings_.inkLimit / 100.0 - black;
    // Rounds to the nearest sampled black, so 0.3 uses the level at 0.25. The budget is still
    // computed from the real black. The index is valid only for black in 0-1.
    const auto level = size_t(std::lround(black * (StartingBlackLevels - 1)));
    const Sample* best = nullptr;
    double bestDistance = 0;
    for (const Sample& sample : startingTable_[level]) {
        // Starting points over the budget are skipped, with a small tolerance for sums of rounded
        // steps.
        if (sample.cmy[0] + sample.cmy[1] + sample.cmy[2] > budget + 1e-9)
            continue;
        const double d = distance(sample.lab, target);
        if (!best || d < bestDistance)
            best = &sample, bestDistance = d;
    }
    // No sample fits only when the budget is negative; starting without ink is the fallback.
    return best ? best->cmy : Vector3{0, 0, 0};
}

// Damped Gauss-Newton (Levenberg-Marquardt) on the colour difference, with
// numerical derivatives and every step projected into the ink budget.
Separator::Solution Separator::refine(const cmsCIELab& target, double black, Vector3 start) const
{
    // Rounding can leave black slightly above the ink limit, so the budget is held at zero or
    // more.
    const double budget = std::max(settings_.inkLimit / 100.0 - black, 0.0);
    Vector3 x = projectIntoBudget(start, budget);
    cmsCIELab current = printCmy(x, black);
    double error = distance(current, target);
    double damping = 1e-3;
    bool converged = false;
    // Damping reaches 1e8 when no step improves the colour, for instance when the target is out of
    // gamut and x is already the closest print. That ends the search with the best x so far.
    for (int iteration = 0; iteration < MaximumIterations && error > GoodEnough && !converged && damping < 1e8;
         ++iteration) {
        double jacobian[3][3];
        for (int j = 0; j < 3; ++j) {
            Vector3 moved = x;
            // Steps backwards near full coverage so the probe stays printable: 0.9995 moves to
            // 0.9985. Dividing by the signed step keeps the slope right.
            const double step = moved[size_t(j)] + DerivativeStep <= 1.0 ? DerivativeStep : -DerivativeStep;
            moved[size_t(j)] += step;
            const Vector3 change = labStep(printCmy(moved, black), current);
            for (int i = 0; i < 3; ++i)
                jacobian[i][j] = change[size_t(i)] / step;
        }
        // Sets up the normal equations: normal is J^T J and gradient is -J^T r, so the solved step
        // points towards a smaller error.
        const Vector3 residual = labStep(current, target);
        double normal[3][3];
        Vector3 gradient{};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                normal[r][c] = 0;
                for (int i = 0; i < 3; ++i)
                    normal[r][c] += jacobian[i][r] * jacobian[i][c];
            }
            for (int i = 0; i < 3; ++i)
                gradient[size_t(r)] -= jacobian[i][r] * residual[size_t(i)];
        }
        bool improved = false;
        while (!improved && damping < 1e8) {
            double damped[3][3];
            // The damping scales with each ink's own diagonal term. The 1e-9 gives an ink with no
            // effect on the colour a nonzero diagonal.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    damped[r][c] = normal[r][c] + (r == c ? damping * (normal[r][r] + 1e-9) : 0.0);
            Vector3 step;
            if (!solve3(damped, gradient, step)) {
                damping *= 10;
                continue;
            }
            // The error is judged after projection, so a step that is good only beyond the budget
            // is not accepted.
            const Vector3 next = projectIntoBudget({x[0] + step[0], x[1] + step[1], x[2] + step[2]}, budget);
            const cmsCIELab printed = printCmy(next, black);
            const double nextError = distance(printed, target);
            if (nextError < error - 1e-9) {
                // Must be computed before error is overwritten. Going from 0.5000 to 0.4995 gains
                // 0.0005 and ends the search.
                converged = error - nextError < MinimumProgress;
                x = next, current = printed, error = nextError;
                damping = std::max(damping / 3, 1e-9);
                improved = true;
            } else {
                // A rejected step is retried shorter with the same derivatives; only an accepted
                // step leads to new ones.
                damping *= 4;
            }
        }
    }
    return {x, error, current.L};
}

Separator::Solution Separator::solveInks(const cmsCIELab& target, double black) const
{
    return refine(target, black, startingPoint(target, black));
}

double Separator::greyPosition(double lightness) const
{
    const double range = paperLightness_ - blackLightness_;
    // Runs from 0 at paper to 100 at the darkest print: with paper at 100 and black at 15, L* 57.5
    // gives 50.
    return std::clamp(100.0 * (paperLightness_ - lightness) / range, 0.0, 100.0);
}

double Separator::neutralWeight(const cmsCIELab& target) const
{
    const double chroma = std::hypot(target.a, target.b);
    // A black width of 50 reaches to chroma 80, so a colour of chroma 40 gets half the curve's
    // black.
    const double reach = 5.0 + 1.5 * settings_.blackWidth;
    return std::clamp(1.0 - chroma / reach, 0.0, 1.0);
}

double Separator::blackFor(const cmsCIELab& target) const
{
    double position = greyPosition(target.L);
    // Here the curve is read at the grey component instead of the lightness: inks of 0.6, 0.5 and
    // 0.4 solved without black give position 40.
    if (settings_.blackType == BlackType::UcrGcr) {
        const Vector3 cmy = solveInks(target, 0).cmy;
        position = 100.0 * *std::min_element(cmy.begin(), cmy.end());
    }
    const double black = settings_.curve.blackAt(position) / 100.0 * neutralWeight(target);
    return std::clamp(black, 0.0, maximumBlack_);
}

// Black that the other inks cannot make up for (a colour at the edge of the
// gamut greyed by black) is reduced: the largest black, found by bisection,
// that prints the colour about as well as no black at all.
Separator::Solution Separator::limitBlack(const cmsCIELab& target, double& black, Solution atBlack) const
{
    if (atBlack.error <= Acceptable || black <= 0)
        return atBlack;
    const Solution none = solveInks(target, 0);
    // Measured against the print without black, because a colour outside the gamut has a large
    // error whatever the black.
    const double allowed = none.error + Acceptable / 2;
    if (atBlack.error <= allowed)
        return atBlack;
    // Throughout the loop low prints acceptably with best as its solution, while high does not.
    // Five halvings narrow a black of 0.8 to an interval of 0.025.
    double low = 0, high = black;
    Solution best = none;
    for (int i = 0; i < BlackBisections; ++i) {
        const double middle = 0.5 * (low + high);
        const Solution trial = refine(target, middle, best.cmy);
        if (trial.error <= allowed)
            low = middle, best = trial;
        else
            high = middle;
    }
    // The caller's black is changed together with the returned inks; the two belong together.
    black = low;
    return best;
}

Cmyk Separator::separate(const cmsCIELab& target) const
{
    double black = blackFor(target);
    Solution best = limitBlack(target, black, solveInks(target, black));
    if (settings_.blackType == BlackType::Iterative) {
        // Helps dark colours the three inks cannot reach within the limit. Each 0.05 of black also
        // takes 0.05 from the ink budget, so a step is kept only if it lowers the error by more
        // than 0.01.
        while (best.lightness > target.L + 0.5 && black + BlackStep <= maximumBlack_ + 1e-9) {
            const Solution darker = refine(target, black + BlackStep, best.cmy);
            if (darker.error >= best.error - 0.01)
                break;
            black += BlackStep;
            best = darker;
        }
    }
    return {best.cmy[0], best.cmy[1], best.cmy[2], black};
}

}
