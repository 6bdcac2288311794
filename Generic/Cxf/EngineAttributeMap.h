#pragma once

#include <Quartzel.h>

#include <QMap>
#include <QString>

// An engine name/value map owned for one operation: made by the
// constructor, released by the destructor.
class EngineAttributeMap
{
public:
    EngineAttributeMap();
    ~EngineAttributeMap();
    EngineAttributeMap(const EngineAttributeMap&) = delete;
    EngineAttributeMap& operator=(const EngineAttributeMap&) = delete;

    // False, with the engine's status, when the map could not be made.
    bool isValid(KZRStatus& status) const;
    QuvNameValueMapRef handle() const { return m_map; }

    void insert(const QMap<QString, QString>& pairs);
    QMap<QString, QString> toQMap() const;

    // The pairs of a map the caller holds.
    static QMap<QString, QString> pairsOf(QuvNameValueMapRef map);

private:
    QuvNameValueMapRef m_map = nullptr;
    KZRStatus m_status = KZR_SUCCESS;
};
