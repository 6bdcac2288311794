#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>
#include <utility>

// ICC files written byte by byte, so that a test can give the engine exactly
// the damage it wants: a header (version 4.3, 'acsp'), a tag table and the
// tags' data, each on a four-byte boundary.
namespace IccBytes {

inline void put32(QByteArray& bytes, int offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((value >> (24 - 8 * i)) & 0xFF);
}

inline QByteArray number32(uint32_t value)
{
    QByteArray bytes(4, '\0');
    put32(bytes, 0, value);
    return bytes;
}

inline QByteArray utf16(const QString& text)
{
    QByteArray bytes;
    for (QChar c : text)
        bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    return bytes;
}

struct Tag {
    uint32_t signature;
    QByteArray data;
};

// A whole profile of the given class and spaces with these tags.
inline QByteArray profile(const QVector<Tag>& tags, uint32_t deviceClass = 0x6D6E7472 /* mntr */,
                          uint32_t colorSpace = 0x52474220 /* RGB */, uint32_t pcs = 0x58595A20 /* XYZ */)
{
    QByteArray bytes(128, '\0');
    put32(bytes, 8, 0x04300000);
    put32(bytes, 12, deviceClass);
    put32(bytes, 16, colorSpace);
    put32(bytes, 20, pcs);
    put32(bytes, 36, 0x61637370); // 'acsp'
    put32(bytes, 68, 0x0000F6D6); // D50 illuminant
    put32(bytes, 72, 0x00010000);
    put32(bytes, 76, 0x0000D32D);
    bytes += number32(uint32_t(tags.size()));
    const int tableStart = bytes.size();
    bytes += QByteArray(12 * tags.size(), '\0');
    for (int i = 0; i < tags.size(); ++i) {
        while (bytes.size() % 4)
            bytes.append('\0');
        put32(bytes, tableStart + 12 * i, tags[i].signature);
        put32(bytes, tableStart + 12 * i + 4, uint32_t(bytes.size()));
        put32(bytes, tableStart + 12 * i + 8, uint32_t(tags[i].data.size()));
        bytes += tags[i].data;
    }
    while (bytes.size() % 4)
        bytes.append('\0');
    put32(bytes, 0, uint32_t(bytes.size()));
    return bytes;
}

// An ICC 'dict' whose records hold the name and value of each pair, UTF-16BE.
inline QByteArray dictionary(const QVector<std::pair<QString, QString>>& entries)
{
    QByteArray head = QByteArray("dict") + number32(0) + number32(uint32_t(entries.size())) + number32(16);
    QByteArray records;
    QByteArray strings;
    const int stringsStart = head.size() + 16 * entries.size();
    for (const auto& [name, value] : entries) {
        for (const QString& text : {name, value}) {
            const QByteArray encoded = utf16(text);
            records += number32(uint32_t(stringsStart + strings.size())) + number32(uint32_t(encoded.size()));
            strings += encoded;
        }
    }
    return head + records + strings;
}

// A 'mluc' text of (language, country, text) records.
inline QByteArray localized(const QVector<std::pair<QByteArray, QString>>& records)
{
    QByteArray head = QByteArray("mluc") + number32(0) + number32(uint32_t(records.size())) + number32(12);
    QByteArray table;
    QByteArray strings;
    const int stringsStart = head.size() + 12 * records.size();
    for (const auto& [locale, text] : records) {
        const QByteArray encoded = utf16(text);
        table += locale + number32(uint32_t(encoded.size())) + number32(uint32_t(stringsStart + strings.size()));
        strings += encoded;
    }
    return head + table + strings;
}

}
