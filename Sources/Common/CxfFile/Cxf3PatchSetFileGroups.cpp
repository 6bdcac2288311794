/*
 * Stores a whole chart in the CxF stream as colour groups, one per patch category, and rebuilds a
 * chart from such groups. Saving creates one set of printer parameters and uses it for the profile
 * entry, the groups and the spot-colour names, then adds the chart's settings as custom
 * attributes. Loading goes the other way: it finds the groups that hold the workflow's colour
 * space, turns their colours into target patches and finally applies the attributes. Both
 * directions take the group names from m_chartGroups.
 */
#include "Cxf3PatchSetFile.h"

#include "ColorValue.h"
#include "CurrentWorkflowType.h"
#include "CxfWrapper.h"
#include "EngineAttributeMap.h"
#include "Exception.h"
#include "LogStream.h"
#include "Logger.h"
#include "PatchVec.h"
#include "PrintingOptionNames.h"
#include "QuartzelSDKWrapper.h"
#include "QuartzelUtilities.h"
#include "TestChartInfo.h"

namespace {

// These values index m_chartGroups, so their order has to match the order of the names there:
// CoreGroup is entry 0 and ImageGroup is entry 3. Reordering one without the other would file
// patches under the wrong category.
enum ChartGroup { CoreGroup, BaseSpotGroup, SpotGroup, ImageGroup };

// Printer parameters of the chart's colour space and extra inks.
QuvProfilePrinterParamsRef chartParams(const TestChartInfo& chart)
{
    // The parameters belong to the caller, who has to release them with
    // QuvProfilePrinterParamsRelease.
    QuvProfilePrinterParamsRef params =
        QuartzelSDKWrapper::instance()->createDefaultPrinterProfileParams(chart.colorSpace, chart.plusNColorInfo());
    if (!params)
        return nullptr;
    CxfWrapper::getInstance()->setNColorNames(params, chart);
    return params;
}

}

// The parameters have to outlive the groups and the spot-colour names, since both are written with
// them; only the attributes at the end do without.
bool Cxf3PatchSetFile::saveTestChartGroups(TestChartInfo& chart)
{
    QuvProfilePrinterParamsRef params = chartParams(chart);
    KZRStatus status = KZR_SUCCESS;
    QuvCxf3AddProfileParams(streamHandle(), params, &status);
    if (status != KZR_SUCCESS) {
        logStream()->error(LOG_LOCATION, QStringLiteral("%1 -> Error adding profile params. Error code: %2")
                                             .arg(LOG_LOCATION)
                                             .arg(static_cast<int>(status)));
        QuvProfilePrinterParamsRelease(params);
        return false;
    }
    addPatchGroup(m_chartGroups[CoreGroup], chart.patchesOfCategory(QStringLiteral("Core")), params);
    addPatchGroup(m_chartGroups[BaseSpotGroup], chart.spotColorsRef(), params);
    addPatchGroup(m_chartGroups[SpotGroup], chart.patchesOfCategory(QStringLiteral("Spot")), params);
    addPatchGroup(m_chartGroups[ImageGroup], chart.patchesOfCategory(QStringLiteral("Image")), params);
    for (QuvUniStringRef group : m_chartGroups) {
        status = KZR_SUCCESS;
        QuvCxf3AddSpotColorNames(streamHandle(), group, params, &status);
    }
    // The spot-colour names were the last use of the parameters. Releasing them before the status
    // is looked at covers the error exit and the normal path with one call.
    QuvProfilePrinterParamsRelease(params);
    if (status != KZR_SUCCESS) {
        logStream()->error(LOG_LOCATION, QStringLiteral("%1 -> Error adding spot color names. Error code: %2")
                                             .arg(LOG_LOCATION)
                                             .arg(static_cast<int>(status)));
        return false;
    }
    EngineAttributeMap map;
    if (!map.isValid(status)) {
        logStream()->error(LOG_LOCATION,
                           QStringLiteral("Error creating custom attributes object. Error code: %2").arg(status));
        return false;
    }
    QuartzelUtilities::qMapToNameValueMap(map.handle(), chart.toAttributeMap());
    QuvCxf3AddCustomAttributes(streamHandle(), map.handle(), &status);
    if (status != KZR_SUCCESS) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Error setting custom attributes. Error code: %2").arg(status));
        return false;
    }
    return true;
}

// No exception leaves this method: a failed conversion or an engine refusal is thrown inside the
// try block, logged by the handlers below and reported as false.
bool Cxf3PatchSetFile::addPatchGroup(QuvUniStringRef group, Quvx::PatchList_t& patches,
                                     QuvProfilePrinterParamsRef params)
{
    QuvUniStringRef message = nullptr;
    bool added = false;
    try {
        QVector<_QuvColor*> handles;
        const QString name = EngineString(group).text();
        if (!Quvx::PatchVec(patches).quvTargets(handles))
            throw Exception(QStringLiteral("%1: Error converting '%2' Patches to QuvColor Array").arg(LOG_LOCATION, name));
        KZRStatus status = KZR_SUCCESS;
        // The engine gets patches.size() as the length of the handle array, so quvTargets() has to
        // deliver one handle for each patch.
        QuvCxf3AddColors(streamHandle(), group, handles.constData(), patches.size(), params, &message, &status);
        if (status != KZR_SUCCESS) {
            throw Exception(QStringLiteral("%1: %2. Error code = %3.")
                                .arg(LOG_LOCATION, EngineString(message).text())
                                .arg(static_cast<int>(status)));
        }
        added = true;
    } catch (const Exception& error) {
        logStream()->error(LOG_LOCATION, error.text());
    } catch (...) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Unexpected exception."));
    }
    // The release stands after the handlers because the engine may have set a message whether the
    // call succeeded or an exception was thrown.
    if (message)
        QuvUniStringRelease(message);
    return added;
}

// The colour space comes from the current workflow, not from the file. The group search runs
// before clearPatches(), so a file without a matching group leaves the chart's patches as they
// were.
bool Cxf3PatchSetFile::loadTestChartGroups(TestChartInfo& chart, int step)
{
    const auto space = static_cast<QuvColorSpace>(engineColorSpaceFromPrinterType(CurrentWorkflowType::colorSpace()));
    QStringList groups;
    if (!objectTypesWithColorSpaces({space}, groups)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("No patches in this CxF file match the current color space."));
        return false;
    }
    chart.clearPatches();
    Quvx::PatchList_t patches;
    // A group that is absent, or that cannot be read, is skipped and does not fail the load. The
    // one patches list serves each group in turn, which works because readGroupTargets() empties
    // it before filling it.
    const auto readable = [&](ChartGroup group) {
        const QString name = EngineString(m_chartGroups[group]).text();
        return groups.contains(name) && readGroupTargets(name, space, patches);
    };
    if (readable(CoreGroup))
        chart.setCorePatches(patches);
    if (readable(SpotGroup))
        chart.addSpotColors(patches);
    if (readable(ImageGroup))
        chart.setImagePatches(patches);

    EngineAttributeMap map;
    KZRStatus status = KZR_SUCCESS;
    if (!map.isValid(status)) {
        logStream()->error(LOG_LOCATION,
                           QStringLiteral("Error creating custom attributes object. Error code: %2").arg(status));
        return false;
    }
    QuvCxf3GetCustomAttributes(streamHandle(), map.handle(), &status);
    if (status != KZR_SUCCESS) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Error getting custom attributes. Error code: %2").arg(status));
        return false;
    }
    chart.fromAttributeMap(QuartzelUtilities::nameValueMapToQMap(map.handle()),
                           static_cast<eWorkflowType>(CurrentWorkflowType::type()),
                           static_cast<eWorkflowStep>(step));
    return true;
}

// If the group cannot be fetched, the caller's list stays untouched. If a colour fails to convert,
// the list is emptied, so a partial group is never handed back: a failure at the third colour also
// drops the two patches already added.
bool Cxf3PatchSetFile::readGroupTargets(const QString& group, QuvColorSpace colorSpace, Quvx::PatchList_t& patches)
{
    QuvColorRef* colors = nullptr;
    int count = 0;
    if (!getColors(group, colorSpace, colors, count, false))
        return false;
    patches.clear();
    for (int i = 0; i < count; ++i) {
        Quvx::ColorValue* value = Quvx::ColorValue::colorValueFactory(colors[i]);
        Quvx::Patch patch;
        // One branch serves both failures: when the factory returned null the delete does nothing,
        // and when the patch refused the colour it frees the value.
        if (!value || !patch.addTargetColor(value)) {
            delete value;
            patches.clear();
            return false;
        }
        patches << patch;
    }
    return true;
}
