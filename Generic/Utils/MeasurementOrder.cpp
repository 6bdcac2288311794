/*
 * Finds out which way measured colours run along their targets by adding up colour distances for
 * each possible alignment. The check first rejects list sizes that cannot match, then stops at the
 * first patch that is too far off both ways, and finally lets the totals decide through checkSums
 * and shiftedResult. Data that does not fit is reported in the main log as well as by the result.
 */
#include "MeasurementOrder.h"

#include "Logger.h"

#include <cmath>

namespace {

// Straight-line distance in RGB, from 0 for equal colours to about 441.7 between black and white.
// Alpha is ignored.
double distance(const QColor& a, const QColor& b)
{
    const double red = a.red() - b.red();
    const double green = a.green() - b.green();
    const double blue = a.blue() - b.blue();
    return std::sqrt(red * red + green * green + blue * blue);
}

// Totals over the patches. The limit is added once per patch, so it grows at the same pace as the
// distances; the shifted sums stay 0 without an extra colour.
struct Sums
{
    double forward = 0.0;
    double backward = 0.0;
    double forwardShifted = 0.0;
    double backwardShifted = 0.0;
    double limit = 0.0;
};

// The smallest sum wins and a tie goes to the lower result. With f = 30, b = 500, fs = 10 and bs =
// 480, only the third test holds and the result is 2.
int shiftedResult(const Sums& s)
{
    const double f = s.forward, b = s.backward, fs = s.forwardShifted, bs = s.backwardShifted;
    if (f <= fs && f <= bs && f <= b)
        return 0;
    if (b <= fs && b <= f && b <= bs)
        return 1;
    if (fs <= f && fs <= bs && fs <= b)
        return 2;
    return 3;
}

// Result 4 when both plain sums exceed the limit sum (and, shifted, both
// shifted sums too); -1 when the order decision stands.
int checkSums(const Sums& s, bool shifted)
{
    if (!(s.limit < s.forward && s.limit < s.backward))
        return -1;
    if (!shifted) {
        Logger::mainLog()->error(LOG_LOCATION,
            QStringLiteral("MeasureOrder_Invalid: deltaForward_sum:[%1] - deltaBackward_sum[%2] - list_overLimit_sum[%3]")
                .arg(s.forward).arg(s.backward).arg(s.limit));
        return 4;
    }
    // With an extra colour the plain sums may both be too large although a shifted one fits, so
    // the data fails only when all four exceed the limit.
    if (s.limit < s.forwardShifted && s.limit < s.backwardShifted) {
        Logger::mainLog()->error(LOG_LOCATION,
            QStringLiteral("MeasureOrder_Invalid: deltaForwardShift_sum:[%1] - deltaBackwardShift_sum[%2] - list_overLimit_sum[%3]")
                .arg(s.forwardShifted).arg(s.backwardShifted).arg(s.limit));
        return 4;
    }
    return -1;
}

} // namespace

int MeasurementOrder::check(const QList<QColor>& targets, const QList<QColor>& measured, double tolerance)
{
    const int n = targets.size();
    const int m = measured.size();
    if (m != n && m != n + 1) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Data set does not match."));
        return 4;
    }
    // Fewer than two targets have no order to tell, so they count as forward without a look at the
    // colours.
    if (n < 2)
        return 0;
    // A tolerance of 0.1 gives a limit of 38.4 per patch.
    const double limit = tolerance * 384.0;
    const bool shifted = m == n + 1;
    Sums sums;
    for (int i = 0; i < n; ++i) {
        const double f = distance(measured[i], targets[i]);
        const double b = distance(measured[n - 1 - i], targets[i]);
        if (shifted) {
            const double fs = distance(measured[i + 1], targets[i]);
            // Skips measured[0]. With n = 4, target 0 pairs with measured 1 or 4 and target 3 with
            // 4 or 1, so the index stays inside the n + 1 entries.
            const double bs = distance(measured[n - i], targets[i]);
            // With an extra colour only the shifted distances can end the check here. The plain
            // ones still enter the sums, so 0 or 1 remains a possible result.
            if (fs > limit && bs > limit) {
                Logger::mainLog()->error(LOG_LOCATION,
                    QStringLiteral("MeasureOrder_Invalid at PatchIndex[%1]: deltaForward_shifted:[%2] - deltaBackward_shifted[%3] - magicNumber[%4]")
                        .arg(i).arg(fs).arg(bs).arg(limit));
                logColorPair(targets[i], measured[i + 1]);
                return 4;
            }
            sums.forwardShifted += fs;
            sums.backwardShifted += bs;
        } else if (f > limit && b > limit) {
            Logger::mainLog()->error(LOG_LOCATION,
                QStringLiteral("MeasureOrder_Invalid at PatchIndex[%1]: deltaForward:[%2] - deltaBackward[%3] - magicNumber[%4]")
                    .arg(i).arg(f).arg(b).arg(limit));
            logColorPair(targets[i], measured[i]);
            return 4;
        }
        sums.forward += f;
        sums.backward += b;
        sums.limit += limit;
    }
    const int sumResult = checkSums(sums, shifted);
    if (sumResult >= 0)
        return sumResult;
    // Equal sums count as forward.
    if (!shifted)
        return sums.backward < sums.forward ? 1 : 0;
    return shiftedResult(sums);
}

void MeasurementOrder::logColorPair(const QColor& target, const QColor& measured)
{
    Logger::mainLog()->debug(LOG_LOCATION,
        QStringLiteral("Target : R[%1]\tG[%2]\tB[%3] --- Measured : R[%4]\tG[%5]\tB[%6]")
            .arg(target.red()).arg(target.green()).arg(target.blue())
            .arg(measured.red()).arg(measured.green()).arg(measured.blue()));
}
