/*
 * Reads the fixed fields of an ICC profile and derives an id by which two copies can be matched.
 * The signature, the declared size and the tag table are checked against the bytes first; if one
 * fails, the class, colour space and identity keep their defaults.
 */
#include "IccProfileHeader.h"

#include <QCryptographicHash>

namespace QuartzelDisplay {

namespace {

constexpr int HeaderSize = 128;
constexpr int TagEntrySize = 12;

quint32 bigEndian32(const QByteArray& bytes, int offset)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + offset;
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// ICC.1 profile ID: MD5 over the whole profile with the flags, the rendering
// intent and the ID field itself set to zero.
QByteArray computedProfileId(QByteArray profile)
{
    // Each replacement is as long as what it replaces, so the later offsets hold. The array is a
    // by-value copy, and the caller's bytes do not change.
    profile.replace(44, 4, QByteArray(4, '\0'));
    profile.replace(64, 4, QByteArray(4, '\0'));
    profile.replace(84, 16, QByteArray(16, '\0'));
    return QCryptographicHash::hash(profile, QCryptographicHash::Md5);
}

}

quint32 IccProfileHeader::signature(const char (&c)[5])
{
    return quint32(uchar(c[0])) << 24 | quint32(uchar(c[1])) << 16 | quint32(uchar(c[2])) << 8 | quint32(uchar(c[3]));
}

IccProfileHeader IccProfileHeader::read(const QByteArray& profile)
{
    IccProfileHeader header;
    if (profile.size() < HeaderSize + 4 || bigEndian32(profile, 36) != signature("acsp"))
        return header;
    header.m_size = bigEndian32(profile, 0);
    const quint32 tagCount = bigEndian32(profile, HeaderSize);
    // 64-bit arithmetic keeps a huge tag count from wrapping round to a small end; 10 tags give
    // 128 + 4 + 120 = 252.
    const quint64 tagTableEnd = quint64(HeaderSize) + 4 + quint64(tagCount) * TagEntrySize;
    if (header.m_size < HeaderSize || header.m_size > quint32(profile.size()) || tagTableEnd > header.m_size)
        return header;

    header.m_wellFormed = true;
    header.m_deviceClass = bigEndian32(profile, 12);
    header.m_colourSpace = bigEndian32(profile, 16);
    const QByteArray storedId = profile.mid(84, 16);
    // Bytes after the declared size are left out of the hash, so trailing padding does not alter a
    // computed id.
    const QByteArray declared = profile.left(int(header.m_size));
    header.m_identity = storedId.count('\0') == storedId.size() ? computedProfileId(declared) : storedId;
    return header;
}

bool IccProfileHeader::isDisplayProfile() const
{
    return m_wellFormed && m_deviceClass == signature("mntr")
        && (m_colourSpace == signature("RGB ") || m_colourSpace == signature("GRAY"));
}

}
