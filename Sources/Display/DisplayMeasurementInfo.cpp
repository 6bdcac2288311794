/*
 * Stores the patch lists of a display measurement by type number and tells whether they are
 * complete. Clearing comes in two depths: emptying a list, or only dropping the readings of its
 * patches. New readings are matched to the stored patches by position, so the patches have to be
 * set before their readings arrive. The static functions map profile types and give their names.
 */
#include "DisplayMeasurementInfo.h"

#include "Color.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "OptionTable.h"

#include <QObject>

DisplayMeasurementInfo::DisplayMeasurementInfo()
{
    for (int type = 0; type <= 3; ++type)
        m_sets.insert(type, Quvx::PatchList_t());
    clearAll();
}

DisplayMeasurementInfo::~DisplayMeasurementInfo() = default;

// Empties the lists but keeps their keys, so types() is unchanged. The uniformity patches are left
// alone.
void DisplayMeasurementInfo::clearAll()
{
    m_flare.clear();
    for (auto& set : m_sets)
        set.clear();
}

void DisplayMeasurementInfo::clearList(int type)
{
    m_sets[type].clear();
}

void DisplayMeasurementInfo::clearMeasurements()
{
    m_flare.clear();
    // keys() returns a copy, so the inner call may write to the map during the loop.
    for (int type : m_sets.keys())
        clearMeasurements(type);
}

void DisplayMeasurementInfo::clearMeasurements(int type)
{
    Logger::displayInfo(QStringLiteral("DisplayMeasurementInfo::clearMeasurements(%1) ------------------------").arg(type));
    for (Quvx::Patch& patch : m_sets[type])
        patch.clearMeasurements();
}

Quvx::PatchList_t& DisplayMeasurementInfo::displayMeasurements(int type)
{
    return m_sets[type];
}

void DisplayMeasurementInfo::setMeasurements(int type, const Quvx::PatchList_t& patches)
{
    m_sets[type] = patches;
}

void DisplayMeasurementInfo::allMeasurements(Quvx::PatchList_t& out) const
{
    // Appends in type order and does not clear out first. value() gives an empty list for an
    // absent type and inserts nothing.
    for (int type = 0; type <= 3; ++type)
        out += m_sets.value(type);
}

bool DisplayMeasurementInfo::setDisplayMeasurements(int type, const Quvx::PatchList_t& measured)
{
    Logger::displayInfo(QStringLiteral("DisplayMeasurementInfo::setDisplayMeasurements() ----"));
    Quvx::PatchList_t& stored = m_sets[type];
    // Patches are paired by position, so with different counts nothing is stored.
    if (stored.size() != measured.size())
        return false;
    for (int i = 0; i < measured.size(); ++i) {
        Quvx::MeasuredColorValue* value = nullptr;
        // If patch 2 lacks an emissive value, patches 0 and 1 already have theirs added when false
        // is returned.
        if (!measured.at(i).measuredColor(ILLUMINATION_EMISSIVE, value) || !value)
            return false;
        // Adds a copy, so the measured list keeps its own object.
        stored[i].addMeasuredColor(new Quvx::MeasuredColorValue(*value));
    }
    Logger::displayInfo(QStringLiteral("DisplayMeasurementInfo::setDisplayMeasurements() success: type = %1, "
                                       "patches = %2.")
                            .arg(type)
                            .arg(measured.size()));
    return true;
}

bool DisplayMeasurementInfo::hasCompleteMeasurements(int type) const
{
    const Quvx::PatchList_t set = m_sets.value(type);
    if (set.isEmpty())
        return false;
    const QVector<QuvColorSpace> spaces = {kQuvColorSpace_XYZ, kQuvColorSpace_Lab, kQuvColorSpace_Spectral};
    for (const Quvx::Patch& patch : set) {
        Quvx::MeasuredColorValue* value = nullptr;
        Quvx::ColorValue* found = nullptr;
        if (!patch.measuredColor(ILLUMINATION_EMISSIVE, value) || !value
            || !value->color().findColorValue(spaces, found) || !found)
            return false;
    }
    return true;
}

bool DisplayMeasurementInfo::setUniformityMeasurements(const Quvx::PatchList_t& patches)
{
    // Replaces the old patches even when the new list is empty.
    m_uniformity = patches;
    return !m_uniformity.isEmpty();
}

int DisplayMeasurementInfo::toEngineProfileType(int type)
{
    // For example, 2 stays 2 while 3 becomes -1.
    return (type >= 0 && type <= 2) ? type : -1;
}

int DisplayMeasurementInfo::fromEngineProfileType(int type)
{
    return toEngineProfileType(type);
}

QMap<int, QString> DisplayMeasurementInfo::profileTypeNames()
{
    static QMap<int, QString> cache;
    // The names are translated while the table is being filled, in the language active at that
    // moment.
    return OptionTable::firstUse(cache, [](QMap<int, QString>& table) {
        table.insert(0, QObject::tr("Table based"));
        table.insert(1, QObject::tr("Matrix based (default)"));
    });
}

QMap<int, QString> DisplayMeasurementInfo::iccMaxProfileTypeNames()
{
    static QMap<int, QString> cache;
    return OptionTable::firstUse(cache, [](QMap<int, QString>& table) {
        table.insert(0, QObject::tr("Table based"));
        // Matrix has key 2 here but 1 in the standard table, so a key is valid only with its own
        // table.
        table.insert(2, QObject::tr("Matrix based (default)"));
    });
}
