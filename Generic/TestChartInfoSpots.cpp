/*
 * Keeps two sets of spot patches in step: the source colours in m_spotColorSources and the chart's
 * own spot patches in m_patchCollection, derived from them. Changes go to the sources first, and
 * regenerateSpotPatches then rebuilds the derived patches, the flat m_patchList and the selected
 * condition.
 */
#include "TestChartInfo.h"

#include "Logger.h"
#include "PatchVec.h"
#include "QuartzelSDKWrapper.h"

namespace {

// -1 and 0 both mean no correction patches.
bool choosesCorrectionPatches(int count)
{
    return count != -1 && count != 0;
}

}

Quvx::PatchList_t& TestChartInfo::spotColorsRef()
{
    return m_spotColorSources.patches(Quvx::kPatchCategorySpot);
}

void TestChartInfo::setSpotColors(const Quvx::PatchList_t& patches)
{
    m_spotColorSources.setPatches(Quvx::kPatchCategorySpot, patches);
    regenerateSpotPatches();
}

void TestChartInfo::addSpotColors(const Quvx::PatchList_t& patches)
{
    m_spotColorSources.appendPatches(Quvx::kPatchCategorySpot, patches);
    regenerateSpotPatches();
}

// Builds and converts the colours in a local list, so a failure in either step returns false with
// the chart's spot colours untouched.
bool TestChartInfo::addSpotColorsFromEngineColors(const QVector<_QuvColor*>& colors)
{
    Quvx::PatchList_t added;
    Quvx::PatchVec addedPatches(added);
    if (!addedPatches.quvAddTargets(colors.constData(), static_cast<unsigned long>(colors.size()))) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Could not append QuvColorRefs into list of patches"));
        return false;
    }
    if (!addedPatches.updateTargetsWithProfile(m_optimizeProfile)) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Failed to convert spectral color to lab or lab to profile color "
                                                "space. [%1]")
                                     .arg(m_optimizeProfile));
        return false;
    }
    addSpotColors(added);
    return true;
}

void TestChartInfo::convertSpotColorsWithProfile()
{
    // Converts the stored sources in place through the reference. On failure the derived patches
    // are not rebuilt.
    if (!Quvx::PatchVec(spotColorsRef()).updateTargetsWithProfile(m_optimizeProfile)) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Failed to convert target colors with profile [%1]").arg(m_optimizeProfile));
        return;
    }
    regenerateSpotPatches();
}

void TestChartInfo::clearSpotColors()
{
    m_spotColorSources.removeCategory(Quvx::kPatchCategorySpot);
    m_patchCollection.removeCategory(Quvx::kPatchCategorySpot);
    regenerateSpotPatches();
}

void TestChartInfo::setColorCorrectionPatchCount(int count)
{
    m_colorCorrectionPatchCount = count;
    regenerateSpotPatches();
}

// Must follow every change to the sources or the correction count. Without correction the sources
// themselves become the spot patches, and empty sources empty that category.
void TestChartInfo::regenerateSpotPatches()
{
    const Quvx::PatchList_t sources = spotColorsRef();
    if (!choosesCorrectionPatches(m_colorCorrectionPatchCount) || sources.isEmpty())
        m_patchCollection.setPatches(Quvx::kPatchCategorySpot, sources);
    else
        generateSpotCorrectionPatches();
    m_patchList = m_patchCollection.allPatches();
    reselectMeasurementCondition();
}

void TestChartInfo::generateSpotCorrectionPatches()
{
    const Quvx::PatchList_t sources = spotColorsRef();
    // The same test as in the caller, so a direct call with nothing to correct leaves the
    // collection alone.
    if (!choosesCorrectionPatches(m_colorCorrectionPatchCount) || sources.isEmpty())
        return;
    // The SDK writes into the collection through this reference, so the combined list has to be
    // rebuilt afterwards.
    Quvx::PatchList_t& spots = m_patchCollection.patches(Quvx::kPatchCategorySpot);
    QuartzelSDKWrapper::instance()->generateSpotColorCorrection(m_optimizeProfile, m_colorCorrectionPatchCount,
                                                                sources, spots);
    m_patchCollection.rebuildAllPatches();
    if (spots.isEmpty())
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Spot color correction patch generation failed."));
}
