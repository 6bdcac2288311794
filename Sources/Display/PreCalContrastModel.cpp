/*
 * Supplies the white and gray patches for judging contrast and turns their measurements into an
 * indicator value or a pass/fail verdict. Both evaluations read their levels through
 * getWhiteAndGray() and find the patches by position, so measured lists must keep the order in
 * which contrastPatches() and clipTestPatches() deliver them. The indicator also depends on a
 * stored reference pair, which calcContrastIndicator() replaces when the white rises and reset()
 * clears.
 */
#include "PreCalContrastModel.h"

#include "LabColorValue.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "RgbColorValue.h"
#include "XYZColorValue.h"

#include <QLocale>

#include <algorithm>

namespace PreCalContrastDetail {

Quvx::Patch greyPatch(double level)
{
    Quvx::Patch patch;
    patch.addTargetColor(new Quvx::RgbColorValue(level, level, level));
    return patch;
}

const Quvx::MeasuredColorValue* emissive(const Quvx::Patch& patch)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    return patch.measuredColor(ILLUMINATION_EMISSIVE, measured) ? measured : nullptr;
}

bool xyzOf(const Quvx::MeasuredColorValue* measured, Quvx::XYZColorValue*& out)
{
    Quvx::ColorValue* value = nullptr;
    return measured->color().colorValue(kQuvColorSpace_XYZ, value) && value && value->toXYZ(out) && out;
}

bool labOf(const Quvx::MeasuredColorValue* measured, Quvx::LabColorValue*& out)
{
    Quvx::ColorValue* value = nullptr;
    return measured->color().colorValue(kQuvColorSpace_Lab, value) && value && value->toLab(out) && out;
}

}

PreCalContrastModel::PreCalContrastModel() = default;

void PreCalContrastModel::reset()
{
    // With a zero reference, the next white above 0.1 becomes the new reference.
    m_referenceWhite = 0.0;
    m_referenceGray = 0.0;
}

QList<Quvx::Patch> PreCalContrastModel::contrastPatches() const
{
    return {PreCalContrastDetail::greyPatch(255), PreCalContrastDetail::greyPatch(242)};
}

QList<Quvx::Patch> PreCalContrastModel::clipTestPatches() const
{
    QList<Quvx::Patch> patches;
    for (int pair = 0; pair < 3; ++pair)
        patches << contrastPatches();
    return patches;
}

bool PreCalContrastModel::getWhiteAndGray(const Quvx::Patch& white, const Quvx::Patch& gray, double& whiteLevel,
                                          double& grayLevel)
{
    using namespace PreCalContrastDetail;
    const Quvx::MeasuredColorValue* whiteMeasured = emissive(white);
    const Quvx::MeasuredColorValue* grayMeasured = emissive(gray);
    if (!whiteMeasured || !grayMeasured)
        return false;
    Quvx::XYZColorValue* whiteXyz = nullptr;
    Quvx::XYZColorValue* grayXyz = nullptr;
    // Both levels must come from the same scale, since callers subtract and divide them. If either
    // patch lacks XYZ, both fall back to L*.
    if (xyzOf(whiteMeasured, whiteXyz) && xyzOf(grayMeasured, grayXyz)) {
        whiteLevel = whiteXyz->Y();
        grayLevel = grayXyz->Y();
        return true;
    }
    Quvx::LabColorValue* whiteLab = nullptr;
    Quvx::LabColorValue* grayLab = nullptr;
    if (labOf(whiteMeasured, whiteLab) && labOf(grayMeasured, grayLab)) {
        whiteLevel = whiteLab->L();
        grayLevel = grayLab->L();
        return true;
    }
    return false;
}

bool PreCalContrastModel::calcContrastIndicator(double& indicator, const QList<Quvx::Patch>& patches)
{
    double white = 0.0;
    double gray = 0.0;
    if (patches.size() < 2 || !getWhiteAndGray(patches.at(0), patches.at(1), white, gray)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Unable to find White or Gray measurement from patches"));
        return false;
    }
    // The first usable pair after a reset normally ends here, with indicator left untouched.
    // Smaller rises and falling whites do not move the reference, so slow drift is still measured
    // against the same pair.
    if (white - m_referenceWhite > 0.1) {
        m_referenceWhite = white;
        m_referenceGray = gray;
        return false;
    }
    // Two units between reference white and gray use up the whole positive range: with a reference
    // white of 100, a gray of 99 gives 0.5 and a gray of 98 gives 0.
    double value = std::max(0.0, 1.0 - 0.5 * (m_referenceWhite - gray));
    // A gray more than 0.5 under its own reference pulls the value down by 0.1 per unit. With
    // reference pair 100 and 90, a gray of 85 gives 0 - 0.1 * 4.5 = -0.45.
    const double below = m_referenceGray - gray - 0.5;
    if (below >= 0.0)
        value -= 0.1 * below;
    // A gray brighter than the reference white would exceed 1, and one far below its reference
    // would drop under -1.
    indicator = std::clamp(value, -1.0, 1.0);
    return true;
}

bool PreCalContrastModel::passesClipTest(const QList<Quvx::Patch>& patches) const
{
    double white = 0.0;
    double gray = 0.0;
    // Indexes 4 and 5 are the third white and gray pair; the two earlier pairs are not evaluated.
    if (patches.size() < 6 || !getWhiteAndGray(patches.at(4), patches.at(5), white, gray)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Unable to find White or Gray measurement from patches"));
        return false;
    }
    const double ratio = gray / white;
    Logger::displayInfo(QStringLiteral("Contrast Clip Test: White: %1, Gray: %2, Ratio: %3")
                            .arg(white, 0, 'g', QLocale::FloatingPointShortest)
                            .arg(gray, 0, 'g', QLocale::FloatingPointShortest)
                            .arg(ratio, 0, 'g', QLocale::FloatingPointShortest));
    // White 200 with gray 188 gives 0.94 and passes; gray 192 gives 0.96 and fails.
    return ratio < 0.95;
}
