/*
 * Gathers the engine handles of measured colours into one flat list: each patch is walked by
 * condition index, the index leads to a measurement, and that measurement's first value gives the
 * handle.
 */
#include "ColorToolsLog.h"
#include "PatchVec.h"

namespace Quvx {

bool PatchVec::quvCombineMeasurements(QVector<_QuvColor*>& out)
{
    for (const Patch& patch : m_patches) {
        // The bound is read anew for each patch, so patches may hold different numbers of
        // conditions.
        for (unsigned long index = 0; index < static_cast<unsigned long>(patch.mConditionList().size()); ++index) {
            MeasuredColorValue* measured = nullptr;
            if (!patch.measuredColorByIndex(index, measured) || !measured) {
                logError(LOG_LOCATION, QStringLiteral("PatchVec::quvCombineMeasurements(): measuredColorByIndex() failed."));
                return false;
            }
            ColorValue* value = nullptr;
            if (!measured->color().colorValue(value) || !value) {
                logError(LOG_LOCATION, QStringLiteral("PatchVec::quvCombineMeasurements(): colorValue() failed."));
                return false;
            }
            out.append(*value);
        }
    }
    return true;
}

}
