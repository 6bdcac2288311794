/*
 * Carries name/value pairs between QMap and the engine's own map; on the reading side a null
 * handle comes back as an empty QMap.
 */
#include "EngineAttributeMap.h"

#include "QuartzelUtilities.h"

EngineAttributeMap::EngineAttributeMap()
{
    m_map = QuvNameValueMapCreate(&m_status);
    if (m_status != KZR_SUCCESS && m_map) {
        QuvNameValueMapRelease(m_map);
        m_map = nullptr;
    }
}

EngineAttributeMap::~EngineAttributeMap()
{
    if (m_map)
        QuvNameValueMapRelease(m_map);
}

bool EngineAttributeMap::isValid(KZRStatus& status) const
{
    // The creation status is passed on if it was an error; a null map with a success status still
    // has to report one, so KZR_FAILURE stands in.
    status = m_map ? KZR_SUCCESS : (m_status != KZR_SUCCESS ? m_status : KZR_FAILURE);
    return m_map != nullptr;
}

void EngineAttributeMap::insert(const QMap<QString, QString>& pairs)
{
    QuartzelUtilities::qMapToNameValueMap(m_map, pairs);
}

QMap<QString, QString> EngineAttributeMap::toQMap() const
{
    return pairsOf(m_map);
}

QMap<QString, QString> EngineAttributeMap::pairsOf(QuvNameValueMapRef map)
{
    return map ? QuartzelUtilities::nameValueMapToQMap(map) : QMap<QString, QString>();
}
