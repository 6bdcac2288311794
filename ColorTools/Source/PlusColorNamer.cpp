/*
 * Keeps ink names in a map keyed by coordinate index; setting an index again replaces its name,
 * and lookups never add entries.
 */
#include "PlusColorNamer.h"

namespace Quvx {

bool PlusColorNamer::getInkName(unsigned long index, QString& name) const
{
    const auto entry = m_inkNames.constFind(static_cast<int>(index));
    if (entry == m_inkNames.constEnd())
        return false;
    name = entry.value();
    return true;
}

void PlusColorNamer::setInkName(unsigned long index, const QString& name)
{
    m_inkNames.insert(static_cast<int>(index), name);
}

}
