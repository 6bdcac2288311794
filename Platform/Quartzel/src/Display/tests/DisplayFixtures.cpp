/*
 * Builds small EDID blocks and ICC profiles byte by byte and writes test files. Buffers start
 * zeroed at their final size and fields are patched at fixed offsets, so each replacement must
 * keep the length unchanged or later fields would shift.
 */
#include "DisplayFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DisplayFixtures {

namespace {

void putText(QByteArray& block, int descriptor, uchar tag, const QString& text)
{
    // Descriptors are 18 bytes each from offset 54: number 1 starts at 72 and its text fills bytes
    // 77 to 89.
    const int offset = 54 + descriptor * 18;
    block[offset + 3] = char(tag);
    QByteArray payload = text.toLatin1().left(13);
    // Text shorter than 13 characters ends in a newline and is padded with spaces; longer text is
    // cut and has no terminator.
    if (payload.size() < 13)
        payload.append('\n');
    payload = payload.leftJustified(13, ' ');
    block.replace(offset + 5, 13, payload);
}

void putBigEndian(QByteArray& bytes, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((value >> (24 - 8 * i)) & 0xFF);
}

}

QByteArray makeEdid(const EdidFields& f)
{
    QByteArray block(128, '\0');
    block.replace(0, 8, QByteArray::fromHex("00ffffffffffff00"));
    const QByteArray pnp = f.manufacturer.toLatin1();
    // Three capital letters are packed at 5 bits each with A = 1: "KQT" is 11, 17, 20, giving
    // 0x2E34, stored high byte first. The product code and serial number below are low byte first.
    const quint16 code = quint16((pnp[0] - 'A' + 1) << 10 | (pnp[1] - 'A' + 1) << 5 | (pnp[2] - 'A' + 1));
    block[8] = char(code >> 8);
    block[9] = char(code & 0xFF);
    block[10] = char(f.productCode & 0xFF);
    block[11] = char(f.productCode >> 8);
    for (int i = 0; i < 4; ++i)
        block[12 + i] = char((f.serialNumber >> (8 * i)) & 0xFF);
    block[16] = char(f.week);
    block[17] = char(f.year - 1990);
    block[18] = 1;
    block[19] = 4;
    // First descriptor: a detailed timing (non-zero pixel clock).
    block[54] = char(0x01);
    block[55] = char(0x1D);
    if (!f.monitorName.isEmpty())
        putText(block, 1, 0xFC, f.monitorName);
    if (!f.serialText.isEmpty())
        putText(block, 2, 0xFF, f.serialText);
    uchar sum = 0;
    for (int i = 0; i < 127; ++i)
        sum = uchar(sum + uchar(block[i]));
    // Makes all 128 bytes sum to 0 modulo 256; a sum of 0 wraps to a checksum of 0.
    block[127] = char(uchar(256 - sum));
    return block;
}

QByteArray makeProfile(const char* deviceClass, const char* colourSpace, quint8 variant)
{
    QByteArray profile(132, '\0');
    // 128 header bytes plus a 4-byte tag count, left at zero.
    putBigEndian(profile, 0, 132);
    profile.replace(4, 4, "lcms");
    putBigEndian(profile, 8, 0x02100000);
    // Both signatures must be exactly four characters, padded with spaces if needed.
    profile.replace(12, 4, deviceClass);
    profile.replace(16, 4, colourSpace);
    profile.replace(20, 4, "XYZ ");
    profile.replace(36, 4, "acsp");
    putBigEndian(profile, 52, variant);
    return profile;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A folder that could not be created shows up here as a failed open; a short write is a
    // failure too.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString writeFileIn(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder + QLatin1Char('/') + name;
    return writeFile(path, bytes) ? path : QString();
}

}
