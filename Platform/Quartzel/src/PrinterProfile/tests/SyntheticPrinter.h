#pragma once

#include "PrinterProfileTypes.h"

#include <array>
#include <cstdint>
#include <vector>

// Made-up printers whose colours are known exactly, for testing the builder:
// inks act as filters on the paper (three broad bands standing in for X, Y
// and Z), with dot gain, a Yule-Nielsen-like spread and a little surface
// reflection that keeps the darkest colour from reaching zero.
namespace SyntheticPrinter {

using Lab = std::array<double, 3>;
using Quartzel::PrinterProfile::DeviceSpace;
using Quartzel::PrinterProfile::Patch;

// Share of the paper's light its surface reflects: it sets how dark the
// printer's black gets (L* about 16 by default, about 5 at 0.0001).
constexpr double defaultSurface = 0.018;

// Colour of device values in the builder's units (RGB 0-255, inks 0-100);
// the extra inks of CMYK+N are orange, green, violet and red, in that order.
Lab colourOf(DeviceSpace space, const std::vector<double>& device, double surface = defaultSurface);

// An RGB printer whose driver lays down the CMYK inks itself, with light grey
// component replacement: black from the least of cyan, magenta and yellow,
// as RGB printer drivers do, so that its greys lie on a crease of its colours.
Lab colourOfRgbDriver(const std::vector<double>& rgb, double surface = defaultSurface);

// A chart: a regular grid of the given levels per channel (0-1) plus random
// patches, each measured through colourOf plus Gaussian noise of the given
// size per L*a*b* component. Deterministic for a seed.
std::vector<Patch> chart(DeviceSpace space, const std::vector<double>& levels, int randomPatches, double noise,
    uint32_t seed, double surface = defaultSurface);

// Random device values (builder units), those of ink printers kept under a
// total ink limit (percent, 0 = none).
std::vector<std::vector<double>> randomDevices(DeviceSpace space, int count, double totalLimit, uint32_t seed);

}
