/*
 * Looks up monitor models in a fixed table and builds the EDID block a display presents. names()
 * and find() read the same table, so each name listed can also be found. buildEdid() does not
 * consult it: the caller supplies the maker, product code and texts.
 */
#include "MonitorModels.h"

#include <QVector>

namespace quvsim {

namespace {

const QVector<MonitorModelInfo>& models()
{
    // Built on the first call, then shared. The values follow the declaration order of the fields
    // in MonitorModelInfo, so reordering those means reordering each row.
    static const QVector<MonitorModelInfo> table{
        {QStringLiteral("TG1640-4K"), 0x1641, 35, 62, QStringLiteral("GB-LED"), 350, 0.3050, 0.3260},
        {QStringLiteral("TG1640"), 0x1640, 24, 42, QStringLiteral("GB-LED"), 350, 0.3050, 0.3260},
        {QStringLiteral("TG1640_4K"), 0x1642, 35, 62, QStringLiteral("GB-LED"), 350, 0.3050, 0.3260},
        {QStringLiteral("TG1640-4K B"), 0x1643, 24, 42, QStringLiteral("GB-LED"), 350, 0.3050, 0.3260},
        {QStringLiteral("TG1530"), 0x1530, 18, 32, QStringLiteral("White LED"), 300, 0.3060, 0.3250},
        {QStringLiteral("TG1750"), 0x1750, 35, 62, QStringLiteral("GB-LED"), 350, 0.3050, 0.3260},
        {QStringLiteral("TG1660"), 0x1660, 35, 62, QStringLiteral("GB-LED"), 350, 0.3050, 0.3260},
        {QStringLiteral("TG1910"), 0x1910, 27, 62, QStringLiteral("GB-LED"), 350, 0.3050, 0.3260}};
    return table;
}

// Fills one 18-byte descriptor. Bytes 0-2 and 4 are not written and must already be zero, since
// the leading zeros tell a display descriptor from a timing.
void putDescriptor(QByteArray& block, int offset, quint8 tag, const QString& text)
{
    block[offset + 3] = char(tag);
    // Text beyond 13 characters is cut; shorter text gets a newline and then spaces, so "TG1640"
    // is followed by one newline and six spaces. Exactly 13 characters take no newline.
    QByteArray bytes = text.toLatin1().left(13);
    if (bytes.size() < 13)
        bytes.append('\n');
    while (bytes.size() < 13)
        bytes.append(' ');
    block.replace(offset + 5, 13, bytes);
}

}

QStringList MonitorModelInfo::names()
{
    QStringList list;
    for (const MonitorModelInfo& model : models())
        list << model.name;
    return list;
}

// The match is exact and case-sensitive; on a miss, info keeps its old contents.
bool MonitorModelInfo::find(const QString& name, MonitorModelInfo* info)
{
    for (const MonitorModelInfo& model : models()) {
        if (model.name == name) {
            *info = model;
            return true;
        }
    }
    return false;
}

QByteArray buildEdid(const QString& maker, quint16 productCode, const QString& name, const QString& serialText)
{
    QByteArray block(128, 0);
    const char header[8] = {0, char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), 0};
    block.replace(0, 8, QByteArray(header, 8));
    const QByteArray letters = maker.toUpper().toLatin1().leftJustified(3, 'A', true);
    // Three 5-bit letters with A = 1, stored high byte first: "ABC" gives 0x0443. The product code
    // below goes low byte first.
    const quint16 id = quint16(((letters[0] - 'A' + 1) << 10) | ((letters[1] - 'A' + 1) << 5) | (letters[2] - 'A' + 1));
    block[8] = char(id >> 8);
    block[9] = char(id & 0xFF);
    block[10] = char(productCode & 0xFF);
    block[11] = char(productCode >> 8);
    block[16] = 20;      // week
    block[17] = 2021 - 1990;
    block[18] = 1;       // EDID 1.4
    block[19] = 4;
    block[20] = char(0xA5); // digital, 8 bits per colour, DisplayPort
    block[21] = 60;      // 60 cm x 34 cm
    block[22] = 34;
    block[23] = 120;     // gamma 2.2
    block[24] = 0x06;
    // A 3840x2160 60 Hz detailed timing first, then the three display descriptors.
    const unsigned char timing[18] = {0x08, 0xE8, 0x00, 0x30, 0xF2, 0x70, 0x5A, 0x80, 0xB0, 0x58,
                                      0x8A, 0x00, 0x58, 0x54, 0x21, 0x00, 0x00, 0x1E};
    block.replace(54, 18, QByteArray(reinterpret_cast<const char*>(timing), 18));
    putDescriptor(block, 72, 0xFC, name);
    putDescriptor(block, 90, 0xFF, serialText);
    block[108 + 3] = 0x10; // dummy descriptor
    // The last byte makes all 128 add up to 0 modulo 256, so it must follow every other write to
    // the block. A sum of 0 gives 256, which the cast wraps to 0.
    quint8 sum = 0;
    for (int i = 0; i < 127; ++i)
        sum = quint8(sum + quint8(block.at(i)));
    block[127] = char(quint8(256 - sum));
    return block;
}

}
