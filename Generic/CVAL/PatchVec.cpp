/*
 * Walks a patch list and creates one engine colour per patch, from either its target or its
 * measurement, in list order. The list is held by reference, so it must outlive this object, and
 * later changes to it show in the next call.
 */
#include "PatchVec.h"

#include "Logger.h"
#include "SourceLocation.h"

#include <Quartzel/QuartzelColors.h>

namespace CVAL {

PatchVec::PatchVec(QList<CalibrationPatch>& patches) : m_patches(patches) {}

PatchVec::~PatchVec() {}

// Creates the colours directly instead of converting the patch values, since a converted colour
// stays owned by its value. On false, colours from earlier patches remain in the list for the
// caller to release.
bool PatchVec::append(QVector<_QuvColor*>& colors, bool targets)
{
    for (const CalibrationPatch& patch : qAsConst(m_patches)) {
        const ColorValue& value = targets ? static_cast<const ColorValue&>(patch.target)
                                          : static_cast<const ColorValue&>(patch.measurement);
        KZRStatus status = 0;
        colors.append(QuvColorCreate(value.coordinates().data(), int(value.coordinates().size()), value.colorSpace(),
                                     nullptr, &status));
        if (status != 0) {
            Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("QuvColorCreate() failed. Error = %1.").arg(status));
            return false;
        }
    }
    return true;
}

bool PatchVec::quvTargets(QVector<_QuvColor*>& colors)
{
    return append(colors, true);
}

bool PatchVec::quvMeasurements(QVector<_QuvColor*>& colors)
{
    return append(colors, false);
}

}
