#include "EngineAttributeMap.h"

#include "EngineString.h"

#include <QVector>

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
    status = m_map ? KZR_SUCCESS : (m_status != KZR_SUCCESS ? m_status : KZR_FAILURE);
    return m_map != nullptr;
}

void EngineAttributeMap::insert(const QMap<QString, QString>& pairs)
{
    for (auto pair = pairs.constBegin(); pair != pairs.constEnd(); ++pair) {
        EngineString name(pair.key());
        EngineString value(pair.value());
        KZRStatus status = KZR_SUCCESS;
        QuvNameValueMapAddValue(m_map, name.uniString(), value.uniString(), &status);
    }
}

QMap<QString, QString> EngineAttributeMap::toQMap() const
{
    return pairsOf(m_map);
}

QMap<QString, QString> EngineAttributeMap::pairsOf(QuvNameValueMapRef map)
{
    QMap<QString, QString> pairs;
    if (!map)
        return pairs;
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef* array = QuvNameValueMapGetNames(map, &count, &status);
    // The array lasts only until the next call on the map: take the names first.
    QVector<QuvUniStringRef> names;
    for (int i = 0; array && i < count; ++i)
        names << array[i];
    for (QuvUniStringRef name : names) {
        QuvUniStringRef value = QuvNameValueMapGetValue(map, name, &status);
        pairs.insert(EngineString(name).text(), EngineString(value).text());
        if (value)
            QuvUniStringRelease(value);
        QuvUniStringRelease(name);
    }
    return pairs;
}
