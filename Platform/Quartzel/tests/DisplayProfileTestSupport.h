/*
 * Runs a whole display profiling without hardware and measures how well the result predicts the
 * simulated display. Choices become engine parameters and then a profile object; the object hands
 * out target drives, a Colorimeter reads them from the virtual display, and the readings go back
 * until the profile can be saved. For judging, the profile's LUT is loaded into the display first,
 * because the predictions are compared with what the display emits at that moment. Random numbers
 * come from seeded generators, so a run can be repeated.
 */
#pragma once

#include "EngineTestSupport.h"
#include "QuorvaneDevice/Simulator.h"

#include <lcms2.h>

#include <QColor>
#include <QString>
#include <QVector>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

// Closed-loop profiling of the simulated display through the engine's C
// interface: the virtual display's noiseless truth is measured with the
// colorimeter's noise (0.2 % + 0.003 cd/m², seeded) and handed to the
// display-profile object; the built profile is judged against the same
// truth under its own video LUT, read through LittleCMS.
namespace DisplayProfileTest {

using Vec3 = std::array<double, 3>;

// The release function is part of the type, so the deleter holds no state and the owning pointers
// need no argument beyond the handle.
template <class Handle, void (*Release)(Handle) noexcept>
struct HandleReleaser {
    void operator()(std::remove_pointer_t<Handle>* handle) const noexcept { Release(handle); }
};
using Object = std::unique_ptr<_QuvDisplayProfileObject,
                               HandleReleaser<QuvDisplayProfileObjectRef, QuvDisplayProfileObjectRefRelease>>;
using Params = std::unique_ptr<std::remove_pointer_t<QuvProfileDisplayParamsRef>,
                               HandleReleaser<QuvProfileDisplayParamsRef, QuvProfileDisplayParamsRelease>>;

// What the settings steps choose, in the engine's codes.
struct Choices {
    int initialPatches = 11; // 11, 19, 27
    int gridPoints = 4;      // 4, 5, 7
    int profileType = 1;     // 0 tables, 1 matrix
    int version = 4;
    int adaptation = 2;
    // Decides which of the next fields are used: illuminant for Illuminant, kelvin for Daylight, x
    // and y for Yxy. Native uses none of them.
    enum class White { Illuminant, Native, Daylight, Yxy } white = White::Illuminant;
    int illuminant = 2; // D65
    double kelvin = 5000;
    double x = 0.3127, y = 0.3290;
    // targetLuminance reaches the engine in all three cases, but Native also turns off the wish to
    // hit it.
    enum class Luminance { Standard, Custom, Native } luminance = Luminance::Standard;
    double targetLuminance = 120;
    // gamma is used by Gamma and Custom, curve by Custom alone; SRGB ignores both.
    enum class Tone { Gamma, Custom, SRGB } tone = Tone::Gamma;
    double gamma = 2.2;
    std::array<double, 4> curve{1, 0, 0, 0};
    double contrast = 0;
    double blackLuminance = 0;
    // Sends native white and native gamma after the white and tone chosen above.
    bool hardwareCalibrated = false;
    // The 'meta' entry the program adds, which makes installing load the LUT.
    bool creatorMetadata = true;
    // Adaptation to the room's light (lux; negative: not measured).
    bool ambientAdaptation = false;
    // Passed on even when ambientAdaptation is off.
    double ambientLux = -1;
};

// size is an index from 0 to 2 and is not checked: 1 selects 19 initial patches and 5 grid points.
inline void setSize(Choices& choices, int size)
{
    const int initial[3] = {11, 19, 27};
    const int grid[3] = {4, 5, 7};
    choices.initialPatches = initial[size];
    choices.gridPoints = grid[size];
}

inline Params makeParams(const Choices& c)
{
    KZRStatus s = KZR_SUCCESS;
    Params params(QuvProfileDisplayParamsCreate(&s));
    QuvProfileDisplayParamsRef p = params.get();
    QuvProfileDisplayParamsSetNumInitialPatchSet(p, c.initialPatches, &s);
    QuvProfileDisplayParamsSetNumIterativeGridPoints(p, c.gridPoints, &s);
    QuvProfileDisplayParamsSetProfileType(p, c.profileType, &s);
    QuvProfileDisplayParamsSetProfileVersion(p, c.version, &s);
    QuvProfileDisplayParamsSetChromaticAdaptation(p, c.adaptation, &s);
    switch (c.white) {
    case Choices::White::Illuminant: QuvProfileDisplayParamsSetWhitePointCIEIlluminant(p, c.illuminant, &s); break;
    case Choices::White::Native: QuvProfileDisplayParamsSetNativeWhitePoint(p, &s); break;
    case Choices::White::Daylight: QuvProfileDisplayParamsSetWhitePointDaylightTemp(p, c.kelvin, &s); break;
    case Choices::White::Yxy: QuvProfileDisplayParamsSetWhiteYxy(p, 1.0, c.x, c.y, 3, &s); break;
    }
    // The engine's codes differ from the enum's order only in meaning, not in number: Standard 0,
    // Custom 1, Native 2. They are written out so that reordering the enum cannot change them.
    QuvProfileDisplayParamsSetLuminanceType(p, c.luminance == Choices::Luminance::Native ? 2
                                               : c.luminance == Choices::Luminance::Custom ? 1
                                                                                           : 0, &s);
    QuvProfileDisplayParamsSetTargetLuminosity(p, c.targetLuminance, &s);
    QuvProfileDisplayParamsSetHitTargetLuminosity(p, c.luminance != Choices::Luminance::Native, &s);
    switch (c.tone) {
    case Choices::Tone::Gamma: QuvProfileDisplayParamsSetGamma(p, c.gamma, &s); break;
    case Choices::Tone::Custom:
        QuvProfileDisplayParamsSetCustomGamma(p, c.gamma, c.curve[0], c.curve[1], c.curve[2], c.curve[3], &s);
        break;
    case Choices::Tone::SRGB: QuvProfileDisplayParamsSetSRGBGamma(p, &s); break;
    }
    QuvProfileDisplayParamsSetUseCIECAM02(p, c.ambientAdaptation, &s);
    QuvProfileDisplayParamsSetAmbient(p, c.ambientLux, &s);
    QuvProfileDisplayParamsSetContrastRatio(p, c.contrast, &s);
    QuvProfileDisplayParamsSetBlackLuminance(p, c.blackLuminance, &s);
    if (c.creatorMetadata) {
        // A raw handle, unlike the owned parameters, so it is released by hand once the parameters
        // have received it.
        QuvNameValueMapRef meta = QuvNameValueMapCreate(&s);
        QuvNameValueMapAddValue(meta, EngineTest::text(QStringLiteral("CreatorApp")).get(),
                                EngineTest::text(QStringLiteral("Palimor")).get(), &s);
        QuvProfileDisplayParamsSetDictTagMap(p, meta, &s);
        QuvNameValueMapRelease(meta);
    }
    // Must follow the two switches: the native settings are then the last white and tone the
    // engine receives. Moved above them, the chosen white and tone would arrive last instead.
    if (c.hardwareCalibrated) {
        QuvProfileDisplayParamsSetNativeWhitePoint(p, &s);
        QuvProfileDisplayParamsSetNativeGamma(p, &s);
        QuvProfileDisplayParamsSetHasInternalLUTs(p, true, &s);
        QuvProfileDisplayParamsSetApplyLinearVideoLuts(p, true, &s);
    }
    return params;
}

// The parameters live until the end of this statement, so they are released as soon as the object
// has been created.
inline Object makeObject(const Choices& choices, KZRStatus* status = nullptr)
{
    return Object(QuvDisplayProfileObjectRefCreate(makeParams(choices).get(), status));
}

// The virtual display of a screen, as a profiling run finds it: no warm-up
// drift, its native white away from the usual targets.
struct DisplaySetup {
    QString technology = QStringLiteral("White LED");
    // A negative value skips setCrosstalk in prepareDisplay.
    double crosstalk = -1; // the technology's own
    double nativeX = 0.305, nativeY = 0.320;
};

// The display belongs to the shared simulator world, so the pointer is not owned and settings
// carry over from one test to the next. That is why the drift, the white and the LUT are all set
// again here. The technology is set first, so the values given explicitly come after it.
inline quvsim::VirtualDisplay* prepareDisplay(const DisplaySetup& setup, int screen = 0)
{
    quvsim::VirtualDisplay* display = quvsim::World::instance().display(screen);
    display->setTechnology(setup.technology);
    display->setWarmUpDrift(0);
    display->setWhitePoint(setup.nativeX, setup.nativeY);
    if (setup.crosstalk >= 0)
        display->setCrosstalk(setup.crosstalk);
    display->resetVideoLut();
    return display;
}

// Drives are levels from 0 to 255 and lose their fraction: 127.9 is shown as 127. The result
// includes the effect of whatever video LUT the display holds.
inline Vec3 truthOf(quvsim::VirtualDisplay* display, const Vec3& rgb)
{
    const quvsim::Tristimulus t = display->emittedXyz(QColor(int(rgb[0]), int(rgb[1]), int(rgb[2])));
    return {t.X, t.Y, t.Z};
}

// The colorimeter on the screen's centre: the truth with its noise; or a
// spectrometer's spectrum with the same relative noise.
class Colorimeter {
public:
    // noise multiplies both noise terms: 1 is the normal instrument, 0 a perfect one. Readings
    // repeat for a given seed only if they are taken in the same order, since each one advances
    // the generator.
    Colorimeter(quvsim::VirtualDisplay* display, unsigned seed, double noise = 1.0, bool spectral = false)
        : m_display(display), m_random(seed), m_noise(noise), m_spectral(spectral)
    {
    }

    Vec3 measure(const Vec3& rgb)
    {
        const Vec3 truth = truthOf(m_display, rgb);
        // One factor for all three values, so this part of the noise changes the luminance and not
        // the chromaticity. At 100 cd/m² it has a spread of 0.2 and outweighs the additive 0.003;
        // near black the additive part dominates.
        const double scale = 1 + gaussian(0.002);
        // Y is held at zero or above, while X and Z may come out slightly negative near black. The
        // braces evaluate the draws from left to right; a plain function call would leave their
        // order open.
        return {truth[0] * scale + gaussian(0.003), std::max(0.0, truth[1] * scale + gaussian(0.003)),
                truth[2] * scale + gaussian(0.003)};
    }

    EngineTest::Color measuredColor(const Vec3& rgb)
    {
        if (!m_spectral) {
            const Vec3 xyz = measure(rgb);
            return EngineTest::color({xyz[0], xyz[1], xyz[2]}, kQuvColorSpace_XYZ);
        }
        const QVector<double> spectrum = m_display->emittedSpectrum(QColor(int(rgb[0]), int(rgb[1]), int(rgb[2])));
        // The spectrum gets one common factor and no additive part, so its shape stays exact and
        // black carries no noise floor.
        const double scale = 1 + gaussian(0.002);
        std::vector<double> values;
        for (double value : spectrum)
            values.push_back(value * scale);
        return EngineTest::color(values, kQuvColorSpace_Spectral);
    }

private:
    double gaussian(double sigma)
    {
        // The distribution requires a positive spread, so zero noise is answered without it and
        // without advancing the generator. A fresh distribution for each draw keeps no spare value
        // from a call with another sigma.
        return m_noise > 0 ? std::normal_distribution<double>(0.0, sigma * m_noise)(m_random) : 0.0;
    }

    quvsim::VirtualDisplay* m_display;
    std::mt19937 m_random;
    double m_noise;
    bool m_spectral;
};

// A null array gives an empty list whatever the count says. Each colour needs at least three
// coordinates; at() throws otherwise.
inline std::vector<Vec3> drivesOf(QuvColorRef* colors, int count)
{
    std::vector<Vec3> drives;
    for (int i = 0; i < count && colors; ++i) {
        const std::vector<double> values = EngineTest::coordinates(colors[i]);
        drives.push_back({values.at(0), values.at(1), values.at(2)});
    }
    return drives;
}

inline std::vector<Vec3> nextTargets(QuvDisplayProfileObjectRef object, KZRStatus* status = nullptr)
{
    // Starts at -1, so a call that leaves it untouched yields an empty list.
    int count = -1;
    QuvColorRef* colors = QuvDisplayProfileObjectGetNextTarget(object, &count, status);
    return drivesOf(colors, count);
}

inline std::vector<Vec3> previewTargets(QuvDisplayProfileObjectRef object, bool grid)
{
    int count = -1;
    // No status is asked for, so what a caller can check is whether the list is empty.
    QuvColorRef* colors = QuvDisplayProfileObjectGetTargetPreview(object, &count, grid, nullptr);
    return drivesOf(colors, count);
}

// Measured patches as engine colours, ready for SetPatches.
struct MeasuredList {
    // The first two vectors own the colours and the last two hold their handles in the same order,
    // as the engine takes plain arrays. Entry i of all four belongs to one patch, so patches are
    // added through add() alone. The handles stay valid when the owning vectors grow, because
    // growing moves the owners and not the engine objects.
    std::vector<EngineTest::Color> targets;
    std::vector<EngineTest::Color> measured;
    std::vector<QuvColorRef> targetRefs;
    std::vector<QuvColorRef> measuredRefs;

    void add(const Vec3& rgb, EngineTest::Color measurement)
    {
        targets.push_back(EngineTest::color({rgb[0], rgb[1], rgb[2]}, kQuvColorSpace_RGB));
        measured.push_back(std::move(measurement));
        targetRefs.push_back(targets.back().get());
        // Taken from the stored element, since measurement has been moved from by now.
        measuredRefs.push_back(measured.back().get());
    }
    KZRStatus setOn(QuvDisplayProfileObjectRef object) const
    {
        return QuvDiplayProfileObjectSetPatches(object, targetRefs.data(), measuredRefs.data(), int(targetRefs.size()));
    }
};

inline MeasuredList measureList(const std::vector<Vec3>& drives, Colorimeter& colorimeter)
{
    MeasuredList list;
    for (const Vec3& rgb : drives)
        list.add(rgb, colorimeter.measuredColor(rgb));
    return list;
}

// Both lists measured and handed over as the test-patch page does.
inline bool measureBothLists(QuvDisplayProfileObjectRef object, Colorimeter& colorimeter)
{
    // The second list is asked for only after the first list's readings have been set, so the
    // engine can use them in choosing it. An error or an empty list ends the run before anything
    // is measured for it.
    for (int list = 0; list < 2; ++list) {
        KZRStatus status = KZR_SUCCESS;
        const std::vector<Vec3> drives = nextTargets(object, &status);
        if (status != KZR_SUCCESS || drives.empty() || measureList(drives, colorimeter).setOn(object) != KZR_SUCCESS)
            return false;
    }
    return true;
}

// Flare of a room: five readings of black plus what the room adds.
inline KZRStatus addFlare(QuvDisplayProfileObjectRef object, Colorimeter& colorimeter, const Vec3& added, double lux)
{
    std::vector<EngineTest::Color> colors;
    std::vector<QuvColorRef> refs;
    // The room's share is added after the noise, so it is the same in all five readings. measure()
    // is used directly, so flare is handed over as XYZ even by a spectral colorimeter.
    for (int i = 0; i < 5; ++i) {
        const Vec3 black = colorimeter.measure({0, 0, 0});
        colors.push_back(
            EngineTest::color({black[0] + added[0], black[1] + added[1], black[2] + added[2]}, kQuvColorSpace_XYZ));
        refs.push_back(colors.back().get());
    }
    return QuvDiplayProfileObjectAddFlareMeasurements(object, refs.data(), int(refs.size()), lux);
}

inline KZRStatus saveProfile(QuvDisplayProfileObjectRef object, const QString& path, const QString& name)
{
    return QuvDisplayProfileObjectSaveProfile(object, EngineTest::text(path).get(), EngineTest::text(name).get());
}

// The profile's video LUT as the engine extracts it: red, green, blue.
inline QVector<quint16> profileLut(const QString& path)
{
    // Three channels of 256 entries each. Any other count, or an error, gives an empty vector,
    // which loadProfileLut takes as failure.
    QVector<quint16> lut(768);
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    QuvProfileExtractLutData(EngineTest::text(path).get(), lut.data(), &count, &status);
    return status == KZR_SUCCESS && count == 768 ? lut : QVector<quint16>();
}

inline bool loadProfileLut(quvsim::VirtualDisplay* display, const QString& path)
{
    const QVector<quint16> lut = profileLut(path);
    // Entries 0 to 255 are red, 256 to 511 green and 512 to 767 blue. The size is tested first, so
    // a profile without a usable LUT leaves the display as it was.
    return lut.size() == 768 && display->setVideoLut(lut.mid(0, 256), lut.mid(256, 256), lut.mid(512, 256));
}

// Distance in CIE 1976 u'v', which ignores luminance. For XYZ (1, 1, 1) the divisor is 19, giving
// u' 0.2105 and v' 0.4737. Neither colour may be all zero, as the divisor would be zero too.
inline double deltaUv(const Vec3& a, const Vec3& b)
{
    auto uv = [](const Vec3& xyz) {
        const double d = xyz[0] + 15 * xyz[1] + 3 * xyz[2];
        return std::array<double, 2>{4 * xyz[0] / d, 9 * xyz[1] / d};
    };
    const auto p = uv(a), q = uv(b);
    return std::hypot(p[0] - q[0], p[1] - q[1]);
}

// Scaled to Y = 1, and y must not be zero. For x 0.3127 and y 0.3290 it gives about (0.9505, 1,
// 1.0891).
inline Vec3 xyzOfChromaticity(double x, double y)
{
    return {x / y, 1.0, (1 - x - y) / y};
}

// Callers below use 1e9 in all three fields for a profile that could not be judged, so a test's
// upper limits fail on it.
struct Accuracy {
    double mean = 0, p95 = 0, max = 0;
};

// Needs at least one error. The 95th percentile is the sorted entry at the index rounded down,
// without interpolation: for 1000 errors 0.95 * 999 is 949.05, so entry 949.
inline Accuracy summarise(std::vector<double> errors)
{
    std::sort(errors.begin(), errors.end());
    double sum = 0;
    for (double e : errors)
        sum += e;
    return {sum / errors.size(), errors[size_t(0.95 * (errors.size() - 1))], errors.back()};
}

// The colours a profile is judged on: 1000 random colours, 16 greys,
// primaries and secondaries.
inline std::vector<Vec3> judgedColors(unsigned seed)
{
    std::vector<Vec3> colors;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> level(0, 255);
    for (int i = 0; i < 1000; ++i)
        colors.push_back({double(level(random)), double(level(random)), double(level(random))});
    // Steps of 17 reach both ends exactly: 0 * 17 is black and 15 * 17 is 255, white. With the
    // random colours and the six corners this makes 1022 colours.
    for (int i = 0; i < 16; ++i)
        colors.push_back({17.0 * i, 17.0 * i, 17.0 * i});
    for (const Vec3& corner : {Vec3{255, 0, 0}, Vec3{0, 255, 0}, Vec3{0, 0, 255}, Vec3{0, 255, 255},
                               Vec3{255, 0, 255}, Vec3{255, 255, 0}})
        colors.push_back(corner);
    return colors;
}

// ΔE00 between the profile's relative colorimetric prediction and the truth
// (the display under the profile's LUT, plus flare, over the 'lumi' Y,
// adapted with 'chad') for each colour; empty when the profile does not
// open. The display must hold the profile's LUT.
inline std::vector<double> predictionErrors(const QString& path, quvsim::VirtualDisplay* display, const Vec3& flare,
                                            const std::vector<Vec3>& colors)
{
    cmsHPROFILE profile = cmsOpenProfileFromFile(path.toLocal8Bit().constData(), "r");
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    // Without optimisation LittleCMS evaluates the profile's own curves and tables rather than a
    // resampled shortcut, whose error would be counted against the profile.
    cmsHTRANSFORM transform = profile ? cmsCreateTransform(profile, TYPE_RGB_DBL, lab, TYPE_Lab_DBL,
                                                           INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE)
                                      : nullptr;
    std::vector<double> errors;
    if (transform) {
        // Both tags must be in the profile, as they are used without a test. The data belongs to
        // the profile and is valid until it is closed.
        const auto* lumi = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigLuminanceTag));
        const auto* chad = static_cast<const double*>(cmsReadTag(profile, cmsSigChromaticAdaptationTag));
        for (const Vec3& rgb : colors) {
            const Vec3 t = truthOf(display, rgb);
            const Vec3 seen = {t[0] + flare[0], t[1] + flare[1], t[2] + flare[2]};
            cmsCIEXYZ adapted;
            // chad is a 3x3 matrix stored row by row. Dividing by the 'lumi' Y turns cd/m² into
            // values relative to white: an adapted Y of 60 on a 120 cd/m² profile becomes 0.5,
            // about L* 76.
            adapted.X = (chad[0] * seen[0] + chad[1] * seen[1] + chad[2] * seen[2]) / lumi->Y;
            adapted.Y = (chad[3] * seen[0] + chad[4] * seen[1] + chad[5] * seen[2]) / lumi->Y;
            adapted.Z = (chad[6] * seen[0] + chad[7] * seen[1] + chad[8] * seen[2]) / lumi->Y;
            cmsCIELab truth;
            // After 'chad' the colour is relative to D50, the connection space's white, so D50 is
            // the white to use here and not the display's own.
            cmsXYZ2Lab(cmsD50_XYZ(), &truth, &adapted);
            // LittleCMS takes floating-point RGB from 0 to 1, while the drives are levels from 0
            // to 255.
            const double device[3] = {rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0};
            cmsCIELab predicted;
            cmsDoTransform(transform, device, &predicted, 1);
            errors.push_back(cmsCIE2000DeltaE(&truth, &predicted, 1, 1, 1));
        }
        cmsDeleteTransform(transform);
    }
    if (profile)
        cmsCloseProfile(profile);
    cmsCloseProfile(lab);
    return errors;
}

// The prediction errors over the judged colours, summarised.
inline Accuracy profileAccuracy(const QString& path, quvsim::VirtualDisplay* display, const Vec3& flare, unsigned seed)
{
    // An empty list means the profile or its transform could not be opened, and summarise cannot
    // take one.
    const std::vector<double> errors = predictionErrors(path, display, flare, judgedColors(seed));
    return errors.empty() ? Accuracy{1e9, 1e9, 1e9} : summarise(errors);
}

// Connection-space colours the profile gives for random drives, taken back to
// drives through the B2A table and forward again: ΔE00 of the round trip.
inline Accuracy roundTrip(const QString& path, unsigned seed)
{
    cmsHPROFILE profile = cmsOpenProfileFromFile(path.toLocal8Bit().constData(), "r");
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    // Stays in place when either transform is missing.
    Accuracy result{1e9, 1e9, 1e9};
    cmsHTRANSFORM forward = cmsCreateTransform(profile, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                               cmsFLAGS_NOOPTIMIZE);
    cmsHTRANSFORM backward = cmsCreateTransform(lab, TYPE_Lab_DBL, profile, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                                cmsFLAGS_NOOPTIMIZE);
    if (forward && backward) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> level(0.0, 1.0);
        std::vector<double> errors;
        // Starting from drives keeps every tested colour within what the profile says the display
        // can show, so the error comes from the inverse and not from gamut clipping. It shows how
        // well the two directions agree, not whether either matches the display; predictionErrors
        // covers that.
        for (int i = 0; i < 1000; ++i) {
            const double device[3] = {level(random), level(random), level(random)};
            double back[3];
            cmsCIELab first, second;
            cmsDoTransform(forward, device, &first, 1);
            cmsDoTransform(backward, &first, back, 1);
            cmsDoTransform(forward, back, &second, 1);
            errors.push_back(cmsCIE2000DeltaE(&first, &second, 1, 1, 1));
        }
        result = summarise(errors);
    }
    if (forward)
        cmsDeleteTransform(forward);
    if (backward)
        cmsDeleteTransform(backward);
    cmsCloseProfile(lab);
    if (profile)
        cmsCloseProfile(profile);
    return result;
}

}
