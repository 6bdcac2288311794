/*
 * Decodes the 128-byte base block of an EDID into maker, product, serial, date and text fields.
 * Parsing checks length, header and checksum before it reads a field, so the fixed offsets used
 * afterwards lie inside the block. A rejected block gives an object with default values and
 * isValid() false.
 */
#include "EdidInfo.h"

namespace QuartzelDisplay {

namespace {

constexpr int BlockSize = 128;
constexpr int FirstDescriptor = 54;
constexpr int DescriptorSize = 18;
constexpr int DescriptorCount = 4;
constexpr uchar MonitorNameTag = 0xFC;
constexpr uchar SerialTextTag = 0xFF;

uchar byteAt(const QByteArray& block, int offset)
{
    return static_cast<uchar>(block.at(offset));
}

bool hasValidHeaderAndChecksum(const QByteArray& block)
{
    static const uchar header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    for (int i = 0; i < 8; ++i) {
        if (byteAt(block, i) != header[i])
            return false;
    }
    // The last byte of the block is chosen so that all 128 add up to 0 modulo 256; the cast keeps
    // the sum in 8 bits.
    uchar sum = 0;
    for (int i = 0; i < BlockSize; ++i)
        sum = static_cast<uchar>(sum + byteAt(block, i));
    return sum == 0;
}

// Descriptor text: up to 13 characters, ended by a line feed, padded with blanks.
QString descriptorText(const QByteArray& block, int offset)
{
    // Bytes 0 to 4 come before the text, among them the zeros and the tag, so the characters are
    // bytes 5 to 17.
    QString text;
    for (int i = 5; i < DescriptorSize; ++i) {
        const uchar c = byteAt(block, offset + i);
        if (c == 0x0A || c == 0x00)
            break;
        text.append(c >= 0x20 && c < 0x7F ? QChar(c) : QChar(u'?'));
    }
    return text.trimmed();
}

// Three 5-bit letters, 1 for A to 26 for Z: 0x2E34 splits into 11, 17 and 20, which is "KQT". One
// value outside that range voids the whole id.
QString pnpId(quint16 code)
{
    QString id;
    for (int shift : {10, 5, 0}) {
        const int letter = (code >> shift) & 0x1F;
        if (letter < 1 || letter > 26)
            return QString();
        id.append(QChar(u'A' + letter - 1));
    }
    return id;
}

}

EdidInfo EdidInfo::parse(const QByteArray& bytes)
{
    EdidInfo info;
    if (bytes.size() < BlockSize)
        return info;
    const QByteArray block = bytes.left(BlockSize);
    if (!hasValidHeaderAndChecksum(block))
        return info;

    info.m_valid = true;
    info.m_manufacturerCode = static_cast<quint16>(byteAt(block, 8) << 8 | byteAt(block, 9));
    info.m_manufacturerId = pnpId(info.m_manufacturerCode);
    // Low byte first, unlike the maker's code: 0x31 followed by 0x0A is product 0x0A31.
    info.m_productCode = static_cast<quint16>(byteAt(block, 11) << 8 | byteAt(block, 10));
    info.m_serialNumber = quint32(byteAt(block, 12)) | quint32(byteAt(block, 13)) << 8
        | quint32(byteAt(block, 14)) << 16 | quint32(byteAt(block, 15)) << 24;
    const int week = byteAt(block, 16);
    info.m_week = week <= 54 ? week : 0; // 0xFF marks a model year, not a week
    info.m_year = 1990 + byteAt(block, 17);
    info.readDescriptors(block);
    return info;
}

void EdidInfo::readDescriptors(const QByteArray& block)
{
    for (int d = 0; d < DescriptorCount; ++d) {
        // The offsets are 54, 72, 90 and 108, so the last descriptor ends at byte 125. If a tag
        // occurs twice, the later text replaces the earlier one.
        const int offset = FirstDescriptor + d * DescriptorSize;
        // Display descriptors start with three zero bytes; timings do not.
        if (byteAt(block, offset) != 0 || byteAt(block, offset + 1) != 0 || byteAt(block, offset + 2) != 0)
            continue;
        const uchar tag = byteAt(block, offset + 3);
        if (tag == MonitorNameTag)
            m_monitorName = descriptorText(block, offset);
        else if (tag == SerialTextTag)
            m_serialDescriptor = descriptorText(block, offset);
    }
}

QString EdidInfo::serialText() const
{
    if (!m_serialDescriptor.isEmpty())
        return m_serialDescriptor;
    // A numeric serial of zero is taken as none.
    return m_serialNumber != 0 ? QString::number(m_serialNumber) : QString();
}

QString EdidInfo::hardwareId() const
{
    if (!m_valid)
        return QString();
    return m_manufacturerId + QStringLiteral("%1").arg(m_productCode, 4, 16, QChar(u'0')).toUpper();
}

}
