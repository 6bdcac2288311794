// The built-in printer profiles (CMYK and CMYK with one to four extra inks):
// a plain subtractive model in which every ink filters the light the paper
// reflects, tabulated into ICC v4 A-to-B and B-to-A tables with an XYZ PCS.
//
// The A-to-B table holds densities: the density of a channel is a sum over
// the inks, which the table interpolates without loss between its nodes, and
// each ink's input curve spreads its nodes evenly over its strongest
// density, so that coarse tables of many inks stay accurate.

#include "BuiltinPrinterProfiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using Rgb = std::array<double, 3>;
using Matrix = std::array<std::array<double, 3>, 3>;

// Transmittance of a full layer of each ink in linear red, green and blue:
// cyan, magenta, yellow, black, then orange, green, violet and grey.
const Rgb inkFilters[8] = {{0.05, 0.85, 0.95}, {0.90, 0.06, 0.70}, {1.00, 0.93, 0.05}, {0.03, 0.03, 0.03},
                           {0.95, 0.45, 0.05}, {0.10, 0.80, 0.20}, {0.40, 0.10, 0.90}, {0.50, 0.50, 0.50}};
const double paperReflectance = 0.9;
const double blackReplacement = 0.6;
// Densities beyond this are stored as this.
const double largestDensity = 5.0;
// The largest XYZ value of the ICC encoding.
const double xyzEncodingScale = 1.0 + 32767.0 / 32768.0;
const cmsUInt32Number curveEntries = 1024;

// Linear sRGB primaries adapted to D50 (Bradford), rows X, Y, Z.
const Matrix rgbToXyz = {{{0.4360747, 0.3850649, 0.1430804},
                          {0.2225045, 0.7168786, 0.0606169},
                          {0.0139322, 0.0971045, 0.7141733}}};
const Rgb d50White = {0.9642, 1.0, 0.8249};

Matrix inverse(const Matrix& m)
{
    const double determinant = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
        - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Matrix result;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            result[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / determinant;
        }
    }
    return result;
}

Rgb multiply(const Matrix& m, const Rgb& v)
{
    Rgb result;
    for (int r = 0; r < 3; ++r)
        result[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2];
    return result;
}

// Light reflected per channel, as a fraction of the paper's.
Rgb transmittance(const double* inks, int channels)
{
    Rgb light{1.0, 1.0, 1.0};
    for (int ink = 0; ink < channels; ++ink) {
        for (int c = 0; c < 3; ++c)
            light[c] *= 1.0 - inks[ink] * (1.0 - inkFilters[ink][c]);
    }
    return light;
}

double strongestFilter(int ink)
{
    return *std::min_element(inkFilters[ink].begin(), inkFilters[ink].end());
}

// Input curve of an ink: its strongest density, from 0 to 1.
double spreadInk(int ink, double amount)
{
    const double filter = strongestFilter(ink);
    return std::log(1.0 - amount * (1.0 - filter)) / std::log(filter);
}

double unspreadInk(int ink, double spread)
{
    const double filter = strongestFilter(ink);
    return (1.0 - std::pow(filter, spread)) / (1.0 - filter);
}

// The amount of one ink that gives a channel its target light, the other
// inks held; the channel's light falls as the ink grows.
void solveInk(double* inks, int ink, int channel, double target)
{
    double low = 0.0;
    double high = 1.0;
    for (int step = 0; step < 30; ++step) {
        inks[ink] = 0.5 * (low + high);
        if (transmittance(inks, 4)[channel] > target)
            low = inks[ink];
        else
            high = inks[ink];
    }
    inks[ink] = 0.5 * (low + high);
}

// Cyan, magenta, yellow and black for a light, black replacing part of the grey.
void separate(const Rgb& light, double* inks)
{
    Rgb target;
    for (int c = 0; c < 3; ++c)
        target[c] = std::clamp(light[c] / paperReflectance, 0.0, 1.0);
    inks[3] = blackReplacement * (1.0 - *std::max_element(target.begin(), target.end()));
    for (int ink = 0; ink < 3; ++ink)
        inks[ink] = 1.0 - target[ink];
    for (int pass = 0; pass < 10; ++pass) {
        for (int ink = 0; ink < 3; ++ink)
            solveInk(inks, ink, ink, target[ink]);
    }
}

cmsUInt16Number word(double fraction)
{
    return static_cast<cmsUInt16Number>(std::lround(std::clamp(fraction, 0.0, 1.0) * 65535.0));
}

int densitySampler(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    const int channels = *static_cast<const int*>(cargo);
    double inks[8];
    for (int i = 0; i < channels; ++i)
        inks[i] = unspreadInk(i, in[i] / 65535.0);
    const Rgb light = transmittance(inks, channels);
    for (int c = 0; c < 3; ++c)
        out[c] = word(-std::log10(std::max(light[c], 1e-12)) / largestDensity);
    return 1;
}

// The B-to-A table is read in cube roots of X/Xn, Y/Yn and Z/Zn, close to
// the eye's lightness, so that dark colours get nodes of their own.
int separationSampler(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    const int channels = *static_cast<const int*>(cargo);
    static const Matrix xyzToRgb = inverse(rgbToXyz);
    Rgb xyz;
    for (int c = 0; c < 3; ++c)
        xyz[c] = std::pow(in[c] / 65535.0, 3.0) * d50White[c];
    double inks[8] = {};
    separate(multiply(xyzToRgb, xyz), inks);
    for (int i = 0; i < channels; ++i)
        out[i] = word(inks[i]);
    return 1;
}

cmsStage* tabulatedCurves(int count, double (*curve)(int channel, double x))
{
    std::vector<cmsToneCurve*> curves(static_cast<size_t>(count));
    // 16-bit tables: the profile's curve tags hold nothing finer.
    std::vector<cmsUInt16Number> values(curveEntries);
    for (int channel = 0; channel < count; ++channel) {
        for (cmsUInt32Number i = 0; i < curveEntries; ++i)
            values[i] = word(curve(channel, double(i) / (curveEntries - 1)));
        curves[size_t(channel)] = cmsBuildTabulatedToneCurve16(nullptr, curveEntries, values.data());
    }
    cmsStage* stage = cmsStageAllocToneCurves(nullptr, static_cast<cmsUInt32Number>(count), curves.data());
    for (cmsToneCurve* curve : curves)
        cmsFreeToneCurve(curve);
    return stage;
}

cmsStage* table(int inputs, int outputs, int gridPoints, cmsSAMPLER16 sampler, int* channels)
{
    std::vector<cmsUInt32Number> grid(static_cast<size_t>(inputs), static_cast<cmsUInt32Number>(gridPoints));
    cmsStage* stage = cmsStageAllocCLut16bitGranular(nullptr, grid.data(), static_cast<cmsUInt32Number>(inputs),
                                                     static_cast<cmsUInt32Number>(outputs), nullptr);
    if (stage && !cmsStageSampleCLut16bit(stage, sampler, channels, 0)) {
        cmsStageFree(stage);
        return nullptr;
    }
    return stage;
}

cmsStage* densityToXyz()
{
    double matrix[9];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            matrix[r * 3 + c] = rgbToXyz[size_t(r)][size_t(c)] / xyzEncodingScale;
    return cmsStageAllocMatrix(nullptr, 3, 3, matrix, nullptr);
}

cmsPipeline* pipelineOf(int inputs, int outputs, std::initializer_list<cmsStage*> stages)
{
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, static_cast<cmsUInt32Number>(inputs),
                                             static_cast<cmsUInt32Number>(outputs));
    bool complete = pipeline != nullptr;
    for (cmsStage* stage : stages) {
        if (complete && stage && cmsPipelineInsertStage(pipeline, cmsAT_END, stage))
            continue;
        complete = false;
        if (stage)
            cmsStageFree(stage);
    }
    if (!complete) {
        cmsPipelineFree(pipeline);
        return nullptr;
    }
    return pipeline;
}

cmsPipeline* inksToXyz(int channels, int* cargo)
{
    // Finer tables for fewer inks; every table stays below 80000 nodes.
    static const int gridPoints[] = {9, 7, 6, 5, 4};
    return pipelineOf(channels, 3,
                      {tabulatedCurves(channels, [](int ink, double amount) { return spreadInk(ink, amount); }),
                       table(channels, 3, gridPoints[channels - 4], densitySampler, cargo),
                       tabulatedCurves(3,
                                       [](int, double density) {
                                           return paperReflectance * std::pow(10.0, -largestDensity * density);
                                       }),
                       densityToXyz(), cmsStageAllocToneCurves(nullptr, 3, nullptr)});
}

cmsPipeline* xyzToInks(int channels, int* cargo)
{
    return pipelineOf(3, channels,
                      {tabulatedCurves(3,
                                       [](int channel, double encoded) {
                                           return std::cbrt(std::min(1.0, encoded * xyzEncodingScale
                                                                              / d50White[size_t(channel)]));
                                       }),
                       table(3, channels, 17, separationSampler, cargo),
                       cmsStageAllocToneCurves(nullptr, static_cast<cmsUInt32Number>(channels), nullptr)});
}

cmsColorSpaceSignature colorSpaceOf(int channels)
{
    switch (channels) {
    case 5:
        return cmsSigMCH5Data;
    case 6:
        return cmsSigMCH6Data;
    case 7:
        return cmsSigMCH7Data;
    case 8:
        return cmsSigMCH8Data;
    default:
        return cmsSigCmykData;
    }
}

bool writeTables(cmsHPROFILE profile, int channels)
{
    int cargo = channels;
    cmsPipeline* forward = inksToXyz(channels, &cargo);
    cmsPipeline* reverse = xyzToInks(channels, &cargo);
    const bool written = forward && reverse && cmsWriteTag(profile, cmsSigAToB0Tag, forward)
        && cmsLinkTag(profile, cmsSigAToB1Tag, cmsSigAToB0Tag) && cmsWriteTag(profile, cmsSigBToA0Tag, reverse)
        && cmsLinkTag(profile, cmsSigBToA1Tag, cmsSigBToA0Tag)
        && cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsPipelineFree(forward);
    cmsPipelineFree(reverse);
    return written;
}

}

cmsHPROFILE makeBuiltinPrinterProfile(int extraInks)
{
    const int channels = 4 + std::clamp(extraInks, 0, 4);
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    if (!profile)
        return nullptr;
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, colorSpaceOf(channels));
    cmsSetPCS(profile, cmsSigXYZData);
    cmsSetHeaderRenderingIntent(profile, INTENT_PERCEPTUAL);
    if (!writeTables(profile, channels)) {
        cmsCloseProfile(profile);
        return nullptr;
    }
    return profile;
}
