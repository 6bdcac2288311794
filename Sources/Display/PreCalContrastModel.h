#pragma once

#include "Patch.h"

#include <QList>

// The white and gray patches of the contrast pages, the contrast indicator
// against a reference pair and the verdict of the contrast clip test. A level
// is the Y of the measurement, or L* when both patches carry only L*a*b*.
class PreCalContrastModel
{
public:
    PreCalContrastModel();
    void reset();

    // White (255) and gray (242).
    QList<Quvx::Patch> contrastPatches() const;
    // White, gray, three times.
    QList<Quvx::Patch> clipTestPatches() const;

    static bool getWhiteAndGray(const Quvx::Patch& white, const Quvx::Patch& gray, double& whiteLevel,
                                double& grayLevel);
    // -1 ... +1 against the reference pair; false (and the pair the new
    // reference) when the white rose more than 0.1 above the reference.
    bool calcContrastIndicator(double& indicator, const QList<Quvx::Patch>& patches);
    // Whether the third gray stays distinguishable from its white (ratio below 0.95).
    bool passesClipTest(const QList<Quvx::Patch>& patches) const;

    double referenceWhite() const { return m_referenceWhite; }
    double referenceGray() const { return m_referenceGray; }

private:
    double m_referenceWhite = 0.0;
    double m_referenceGray = 0.0;
};
