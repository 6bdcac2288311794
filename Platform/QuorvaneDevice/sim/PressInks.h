#pragma once

#include "Spectrum.h"

#include <array>
#include <functional>

namespace quvsim {

// A process ink's round-trip optical density at full coverage over the
// spectrum: a floor, a main absorption band (a smooth step, falling for a
// negative width, or a bell), a side bell and a tilt around 550 nm.
struct InkDensity {
    double floor = 0;
    double strength = 0;
    double centre = 550;
    double width = 10;
    bool step = true;
    double sideStrength = 0;
    double sideCentre = 400;
    double sideWidth = 25;
    double tilt = 0;

    double at(double wavelength) const;
};

// A press: its cyan, magenta, yellow and black inks, their tone value
// increase, its paper and how light spreads in it.
struct PressInks {
    std::array<InkDensity, 4> inks;
    // Tone value increase at 50 % times four, of the chromatic inks and of black.
    double dotGain = 0.6;
    double blackDotGain = 0.6;
    // The paper's reflectance: its level and how much of it the blue end loses.
    double paperWhite = 0.89;
    double paperBlueDrop = 0.2;
    double yuleNielsen = 1.7;
    // Strength of the extra inks (orange, green, red, violet) on this paper.
    double extraInkStrength = 1;

    double paper(double wavelength) const;
};

// The coated press (ink set fitted to ISO 12647-2 paper type 1/2 printing,
// FOGRA39L) and the uncoated one (paper type 4, FOGRA29L).
const PressInks& coatedPress();
const PressInks& uncoatedPress();

// Glow of the paper's optical brighteners (reflectance units at full UV).
double brightenerEmission(double wavelength);
// How much UV each process ink lets through to the brighteners.
double processInkUvTransmittance(int ink);

// One ink on the sheet: its coverage after dot gain, how much UV it passes,
// and its full-tone density in a band.
struct PrintedInk {
    double coverage = 0;
    double uvTransmittance = 1;
    std::function<double(double wavelength)> density;
};

// Yule-Nielsen modified Neugebauer over every overprint of the inks (at most
// eight); glow is the UV content of the light times the brightener presence,
// drying scales the densities of wet ink.
Spectrum printedReflectance(const PressInks& press, const PrintedInk* inks, int count, double glow, double drying);

// A smooth step from 0 to 1 around edge (falling for a negative width), and a bell.
double logisticBand(double wavelength, double edge, double width);
double bellBand(double wavelength, double centre, double width);

// Coverage after the tone value increase.
double effectiveCoverage(double amount, double dotGain);

}
