#pragma once

#include "DeviceSolver.h"
#include "GamutBoundary.h"
#include "MonotoneCurve.h"
#include "PrinterProfileTypes.h"
#include "SeedIndex.h"

#include <memory>
#include <optional>
#include <vector>

namespace Quartzel::PrinterProfile {

// Turns in-gamut colours (media-relative L*a*b*) into device values: RGB
// printers by inverting the model; CMYK(+N) printers by first setting the
// extra inks from their ink generation, then black from the black generation
// within the range of black that still reaches the colour, then solving
// cyan, magenta and yellow. Every result keeps the total and black ink limits.
// The limits the separation keeps, in device units (1 = 100 %), a little
// inside the asked ones; a total of 0 means none.
double totalInkLimit(int channels, const BuildParameters& parameters);
double blackInkLimit(const BuildParameters& parameters);
// The most of every channel within the limits: black at the black ink limit,
// the others at 1.
void channelLimits(int channels, const BuildParameters& parameters, double* upper);

class InkSeparator {
public:
    InkSeparator(const PrinterModel& model, const GamutBoundary& boundary, const BuildParameters& parameters);
    ~InkSeparator();

    // A colour counts as reached when the model's colour of its device
    // values is this close (CIE 1976).
    static constexpr double reachTolerance = 0.25;

    // Device values (0-1) for a colour; start may hold a neighbouring
    // colour's device values (or be null). Returns the colour difference
    // (CIE 1976) between the colour and the model's colour of the result.
    double separate(const Vec3& target, double* device, const double* start) const;

private:
    struct ExtraInk;

    double separateRgb(const Vec3& target, double* device, const double* start) const;
    double separateWithBlack(const Vec3& target, double* device, const double* start) const;
    double solveColourInks(const Vec3& target, double* device, const double* start, double black, bool thorough) const;
    double refineLimit(const Vec3& target, double* device, double feasibleBlack, double infeasibleBlack) const;
    double findMinimumBlack(const Vec3& target, double* device, const double* start, double blackCap, double& unreachable) const;
    double closestReachable(const Vec3& target, double* device, double blackCap) const;
    double wantedBlack(const Vec3& target, double minimumBlack, double blackCap) const;
    void planExtraInks(const Vec3& target, double* planned, double* most) const;
    double separateWithShare(const Vec3& target, double* device, const double* start, const double* planned,
        const double* most, double share) const;
    double separateWithExtras(const Vec3& target, double* device, const double* start) const;
    void buildSeeds();
    const double* seedFor(const Vec3& target, double black) const;

    const PrinterModel& m_model;
    const GamutBoundary& m_boundary;
    int m_channels;
    double m_totalLimit; // device units, 0 = none
    double m_blackLimit;
    DeviceSolver m_solver;
    std::optional<MonotoneCurve> m_blackCurve;
    double m_blackWidth;
    bool m_useMaximumBlack;
    bool m_intelligentBlack;
    std::vector<ExtraInk> m_extraInks;
    std::vector<std::unique_ptr<SeedIndex>> m_seeds; // per black level (one for RGB)
};

}
