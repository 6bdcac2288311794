#pragma once

#include <lcms2.h>

#include <array>
#include <utility>
#include <vector>

namespace Quartzel {

// The measured colours a printer characterisation starts from: the paper and
// each ink printed solid on it, as D50 L*a*b*.
struct InkSet {
    cmsCIELab paper{};
    std::vector<cmsCIELab> inks; // cyan, magenta, yellow, black, then the extra inks
};

// ISO 12647-2 (2004/Amd 1) paper type 1 on white backing: the paper and the
// solid cyan, magenta, yellow and black of offset printing.
const InkSet& isoPaperType1Inks();

// A small printer model built from paper and solid-ink colours alone.
//
// Each ink filters the light in each of the three XYZ channels by a factor
// taken from its solid print, and overprints multiply these factors
// (Neugebauer primaries as products of the single inks). The Yule-Nielsen
// factor n models the optical dot gain of halftones:
//
//   R^(1/n) = paper^(1/n) * prod_i (1 - a_i + a_i * t_i),  t_i = (ink_i / paper)^(1/n)
//
// where a_i is the effective coverage of ink i (its nominal coverage through
// the ink's coverage curve, identity unless fitted). A small neutral surface
// reflection s (a third of the darkest single-ink factor) keeps many-ink
// overprints from going unrealistically black: R = paper * (s + (1 - s) * mix).
// Paper and every solid ink are reproduced exactly.
//
// When the solid overprints have been measured (a characterisation chart),
// they replace the products: the model becomes the Yule-Nielsen modified
// Neugebauer model with Demichel weights,
//
//   R^(1/n) = sum_S w_S(a) * P_S^(1/n),  w_S = prod_(i in S) a_i * prod_(i not in S) (1 - a_i)
//
// over every set S of inks, P_S being the measured overprint of S (the
// product estimate where a set was not measured).
class InkMixingModel {
public:
    static constexpr double DefaultYuleNielsen = 2.0;
    static constexpr size_t MostInks = 15;

    // KZR_BAD_PARAMETER without inks, with more than MostInks or with a
    // Yule-Nielsen factor below 1;
    // KZR_BAD_VALUE for values that are not finite or a paper without
    // lightness.
    explicit InkMixingModel(InkSet inks, double yuleNielsen = DefaultYuleNielsen);

    int inkCount() const noexcept { return int(inks_.inks.size()); }
    const InkSet& inks() const noexcept { return inks_; }
    double yuleNielsen() const noexcept { return yuleNielsen_; }
    const cmsCIEXYZ& paperXYZ() const noexcept { return paper_; }

    // Nominal to effective coverage of one ink, as (nominal, effective)
    // pairs in 0-1 sorted by nominal coverage.
    void setCoverageCurve(int ink, std::vector<std::pair<double, double>> curve);
    double effectiveCoverage(int ink, double nominal) const;

    // Measured solid overprints by ink set (bit i = ink i), D50 XYZ.
    // KZR_BAD_PARAMETER for more than 8 inks or a set out of range.
    void setMeasuredOverprints(const std::vector<std::pair<unsigned, cmsCIEXYZ>>& overprints);

    // The print of the given coverages (0-1, one per ink) under D50.
    cmsCIEXYZ xyz(const double* coverages) const;
    cmsCIELab absoluteLab(const double* coverages) const;
    // Media-relative: the paper maps to L* 100, as in the tables of an ICC
    // output profile.
    cmsCIELab relativeLab(const double* coverages) const;

private:
    double raised(double mix) const;
    std::array<double, 3> productMix(const double* effective) const;
    std::array<double, 3> neugebauerMix(const double* effective) const;

    InkSet inks_;
    double yuleNielsen_;
    cmsCIEXYZ paper_{};
    double surface_ = 0;
    std::vector<std::array<double, 3>> factors_;
    std::vector<std::vector<std::pair<double, double>>> coverageCurves_;
    // Overprints P_S^(1/n) relative to the paper, by ink set; empty unless measured.
    std::vector<std::array<double, 3>> overprints_;
};

}
