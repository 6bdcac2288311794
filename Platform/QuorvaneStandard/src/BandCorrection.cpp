/*
 * Finds the linear correction for a pair of standards and applies it band by band. One table
 * serves both ways of a pair: correctionBetween picks it and sets the direction, and
 * applyCorrection then runs it forward or inverted.
 */
#include "BandCorrection.h"

namespace QuorvaneStandard {

namespace {

BandCorrection identity()
{
    BandCorrection correction{};
    for (int band = 0; band < kQuvCalBandCount; ++band) {
        correction.gain[band] = 1.0;
        correction.offset[band] = 0.0;
    }
    // This flag makes QuvCalTransform copy the spectrum and log a note instead of applying the
    // table.
    correction.published = false;
    return correction;
}

// No maker has published band corrections between these standards, so all
// three stay the identity until real coefficients are at hand.
const BandCorrection vorqToPeld = identity();
const BandCorrection vorqToKova = identity();
const BandCorrection peldToKova = identity();

bool isKnown(int standard)
{
    // The range test relies on the codes being consecutive, 0 to 2.
    return standard >= kQuvCalStandard_VORQ && standard <= kQuvCalStandard_KOVA;
}

}

void applyCorrection(const BandCorrection& correction, Direction direction, const double* input, double* output,
                     int count)
{
    for (int band = 0; band < count; ++band) {
        // Reading the value before writing makes in-place use possible. The inverse needs a
        // non-zero gain, and count must not exceed the 36 table entries.
        const double value = input[band];
        if (direction == Direction::Forward)
            output[band] = correction.gain[band] * value + correction.offset[band];
        else
            output[band] = (value - correction.offset[band]) / correction.gain[band];
    }
}

const BandCorrection* correctionBetween(int fromStandard, int toStandard, Direction& direction)
{
    if (!isKnown(fromStandard) || !isKnown(toStandard) || fromStandard == toStandard)
        return nullptr;
    // From 2 to 0 gives Inverse with vorqToKova. A null answer leaves direction untouched.
    direction = fromStandard < toStandard ? Direction::Forward : Direction::Inverse;
    const int lower = fromStandard < toStandard ? fromStandard : toStandard;
    const int upper = fromStandard < toStandard ? toStandard : fromStandard;
    if (lower == kQuvCalStandard_VORQ)
        return upper == kQuvCalStandard_PELD ? &vorqToPeld : &vorqToKova;
    return &peldToKova;
}

const char* standardName(int standard)
{
    switch (standard) {
    case kQuvCalStandard_VORQ:
        return "VORQ";
    case kQuvCalStandard_PELD:
        return "PELD";
    case kQuvCalStandard_KOVA:
        return "KOVA";
    default:
        return "?";
    }
}

}
