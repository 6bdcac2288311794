#pragma once

#include "ViewingIlluminant.h"

#include <QMap>
#include <QString>

// Attribute name under which a lighting attribute map names the illuminant.
extern const QString viewingIlluminantKey;

// The lighting description the printer workflows carry: one viewing illuminant.
class LightingInfo
{
public:
    LightingInfo() = default;

    const ViewingIlluminant& illuminant() const { return m_illuminant; }
    // The lighting step replaces the illuminant as a whole.
    void setIlluminant(const ViewingIlluminant& illuminant) { m_illuminant = illuminant; }
    // Replaces the illuminant by a default one.
    void clear() { m_illuminant = ViewingIlluminant(); }
    // Always empty: the lighting adds no custom attributes.
    QMap<QString, QString> customAttributes() const { return QMap<QString, QString>(); }

private:
    ViewingIlluminant m_illuminant;
};
