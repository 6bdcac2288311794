#pragma once

#include <QByteArray>

namespace QuartzelDisplay {

// The 128-byte header and the tag count of an ICC profile, read without
// interpreting the tags.
class IccProfileHeader
{
public:
    static IccProfileHeader read(const QByteArray& profile);

    // 'acsp' signature, a declared size that fits the bytes and a tag table
    // inside the profile.
    bool isWellFormed() const { return m_wellFormed; }
    // A monitor-class profile of RGB or grey data.
    bool isDisplayProfile() const;
    quint32 declaredSize() const { return m_size; }
    quint32 deviceClass() const { return m_deviceClass; }
    quint32 colourSpace() const { return m_colourSpace; }
    // The profile ID of the header, or the MD5 that ICC.1 defines for it when
    // the header leaves it zero: two byte-equal profiles give the same id.
    QByteArray identity() const { return m_identity; }

    static quint32 signature(const char (&fourCharacters)[5]);

private:
    bool m_wellFormed = false;
    quint32 m_size = 0;
    quint32 m_deviceClass = 0;
    quint32 m_colourSpace = 0;
    QByteArray m_identity;
};

}
