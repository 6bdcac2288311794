/*
 * Carries one display through its measuring session and leaves the colour work to the model and
 * builder code. nextTargets gives out patch lists, whose measurements come back through
 * addSamples; new samples or a new flare raise a revision number. A build remembers the revision
 * and settings it was made from and is reused only while both still match. Apart from the
 * constructor, public methods take the non-recursive mutex themselves, so private helpers touching
 * this state rely on the caller holding it.
 */
#include "DisplayProfileObject.h"

#include "Calibration.h"
#include "DisplayIccWriter.h"
#include "Objects/Failure.h"
#include "PatchSets.h"
#include "SampleSet.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::DisplayProfile {

DisplayProfileObject::DisplayProfileObject(const Settings& settings)
{
    checkSettings(settings);
    m_settings = settings;
}

void DisplayProfileObject::checkSettings(const Settings& settings)
{
    if (settings.hardwareCalibrated)
        return;
    checkToneTarget(settings.tone);
    if (!settings.nativeWhite) {
        const double x = settings.whiteX, y = settings.whiteY;
        // x + y < 1 leaves a positive z = 1 - x - y; the default 0.3127 + 0.3290 = 0.6417 passes.
        failUnless(std::isfinite(x) && std::isfinite(y) && x > 0 && y > 0 && x + y < 1, KZR_WHITEPOINT_ERROR);
    }
}

void DisplayProfileObject::setSettings(const Settings& settings)
{
    // Checked before anything changes, so refused settings leave the old ones in force. The
    // revision is not raised here, because hasCurrentBuild compares the settings themselves.
    checkSettings(settings);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings = settings;
}

DisplayProfileObject::TargetList DisplayProfileObject::previewTargets(bool grid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!grid) {
        if (m_listsHandedOut > 0)
            return {0, m_firstList, 1};
        return {0, initialPatchSet(m_settings.initialPatches), 1};
    }
    const int points = m_promisedGridPoints > 0 ? m_promisedGridPoints : gridPointCount(m_settings.gridPoints);
    // With 11 first patches and 4 grid points, the grid's 64 patches are numbered from 12.
    const int first = m_listsHandedOut > 0 ? int(m_firstList.size()) : initialPatchCount(m_settings.initialPatches);
    return {1, gridPatchSet(points, nullptr), first + 1};
}

// The grid through the provisional calibration; the plain grid when the first
// list's measurements do not make a model.
std::vector<Vec3> DisplayProfileObject::secondList() const
{
    try {
        const RawDisplayModel model = RawDisplayModel::provisional(SampleSet(m_samples));
        Vec3 flare = {0, 0, 0};
        // The flare reading also holds the display's own black, which the model already has, so
        // only the excess counts, held at zero or above.
        if (m_flare)
            for (int c = 0; c < 3; ++c)
                flare[size_t(c)] = std::max(0.0, m_flare->xyz[size_t(c)] - model.black()[size_t(c)]);
        const Calibration calibration = calibrate(model, m_settings, flare);
        return gridPatchSet(m_promisedGridPoints, &calibration.lut);
    } catch (const Failure&) {
        return gridPatchSet(m_promisedGridPoints, nullptr);
    }
}

DisplayProfileObject::TargetList DisplayProfileObject::nextTargets()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_listsHandedOut == 0) {
        m_firstList = initialPatchSet(m_settings.initialPatches);
        m_promisedGridPoints = gridPointCount(m_settings.gridPoints);
        m_listsHandedOut = 1;
    }
    const int firstSize = int(m_firstList.size());
    if (m_listsHandedOut == 1) {
        // Without the key patches the first list goes out again and the counter stays at 1, so the
        // request can be repeated after more samples.
        if (!SampleSet(m_samples).keyPatches())
            return {0, m_firstList, 1};
        // Computed once and kept: later samples or settings do not alter it. The counter moves
        // only after it succeeds.
        m_secondList = secondList();
        m_listsHandedOut = 2;
    }
    return {1, m_secondList, firstSize + 1};
}

void DisplayProfileObject::addSamples(const std::vector<Sample>& samples)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_samples.insert(m_samples.end(), samples.begin(), samples.end());
    ++m_revision;
}

void DisplayProfileObject::setFlare(const Flare& flare)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_flare = flare;
    ++m_revision;
}

bool DisplayProfileObject::hasCurrentBuild() const
{
    return m_build && m_builtRevision == m_revision && m_build->settings == m_settings;
}

void DisplayProfileObject::buildLocked()
{
    // Built into a local first, so a throwing build leaves the last one and its revision
    // untouched.
    BuiltProfile built = buildDisplayProfile(m_samples, m_flare, m_settings);
    m_build = std::move(built);
    m_builtRevision = m_revision;
}

void DisplayProfileObject::build()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    buildLocked();
}

std::vector<std::uint8_t> DisplayProfileObject::profileBytes(const std::string& description,
                                                            const std::vector<RawTag>& extraTags)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!hasCurrentBuild())
        buildLocked();
    return serialiseDisplayProfile(*m_build, description, extraTags);
}

std::vector<Vec3> DisplayProfileObject::drivesForColors(const std::vector<Vec3>& labs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Without a current build the display is characterised for this call alone; nothing is stored.
    const std::shared_ptr<const CalibratedDisplay> display =
        hasCurrentBuild() ? m_build->display : characteriseDisplay(m_samples, m_flare, m_settings);
    std::vector<Vec3> drives;
    drives.reserve(labs.size());
    for (const Vec3& lab : labs) {
        const Vec3 seen = display->absoluteFromPcsLab(lab);
        const Vec3& flare = display->flare();
        const Vec3 raw = display->rawDrivesForXyz({seen[0] - flare[0], seen[1] - flare[1], seen[2] - flare[2]});
        drives.push_back({std::round(raw[0] * 255.0), std::round(raw[1] * 255.0), std::round(raw[2] * 255.0)});
    }
    return drives;
}

double DisplayProfileObject::targetLuminance(double nativeLuminance) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (hasCurrentBuild())
        return m_build->display->calibration().whiteLuminance;
    // A fresh fit with zero flare, made for this answer only; the nativeLuminance argument matters
    // only when it fails.
    try {
        const SampleSet samples(m_samples);
        const RawDisplayModel model = RawDisplayModel::refined(samples, primaryFitFor(m_settings));
        return calibrate(model, m_settings, {0, 0, 0}).whiteLuminance;
    } catch (const Failure&) {
        return m_settings.nativeLuminance ? nativeLuminance : m_settings.targetLuminance;
    }
}

}
