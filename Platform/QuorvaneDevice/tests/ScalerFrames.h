#pragma once

// Frames and images as the hub controller builds them, sent through the
// bridge's WriteI2C / ReadI2C to the simulated monitor's scaler.

#include "Wirebridge.h"

#include <QByteArray>
#include <QVector>

#include <cmath>

namespace ScalerFrames {

// Payload after 6E 51: length byte, command bytes, checksum (of 6E, 51, ...).
inline QByteArray frame(const QByteArray& command)
{
    QByteArray payload(1, char(0x80 + command.size()));
    payload += command;
    quint8 checksum = 0x6E ^ 0x51;
    for (char byte : payload)
        checksum ^= quint8(byte);
    return payload + char(checksum);
}

inline bool write(const QByteArray& payload)
{
    QByteArray bytes = payload;
    return WriteI2C(0x52, reinterpret_cast<unsigned char*>(bytes.data()), quint16(bytes.size())) == 1;
}

inline bool send(const QByteArray& command)
{
    return write(frame(command));
}

inline QByteArray read(int count)
{
    QByteArray reply(count, 0);
    if (ReadI2C(0x6F, reinterpret_cast<unsigned char*>(reply.data()), quint8(count)) != 1)
        return QByteArray();
    return reply;
}

// A LUT whose entry i is 64 * i.
inline QVector<quint16> rampLut()
{
    QVector<quint16> lut(1024);
    for (int i = 0; i < 1024; ++i)
        lut[i] = quint16(64 * i);
    return lut;
}

// The 197-byte pre-LUT image: 129 samples in three ranges, 12 bits each.
inline QByteArray preImage(const QVector<quint16>& lut)
{
    int s[129];
    for (int j = 0; j < 128; ++j)
        s[j] = lut[8 * j];
    s[128] = lut[1023];
    int mid = 129;
    int top = 129;
    for (int j = 128; j >= 0; --j) {
        if (s[j] >= 0x4000) {
            s[j] >>= 4;
            top = j - 1;
        } else if (s[j] >= 0x1000) {
            s[j] >>= 2;
            mid = j - 1;
        }
    }
    QByteArray image(197, 0);
    for (int k = 0; k < 64; ++k) {
        const int a = s[2 * k];
        const int b = s[2 * k + 1];
        image[3 * k] = char(a >> 4);
        image[3 * k + 1] = char(((a & 0x0F) << 4) | (b >> 8));
        image[3 * k + 2] = char(b & 0xFF);
    }
    image[192] = char(s[128] >> 4);
    image[193] = char((s[128] & 0x0F) << 4);
    image[195] = char(mid);
    image[196] = char(top);
    return image;
}

inline void interpolate(QVector<int>& values, int first, int count, int a, int b)
{
    const double step = count > 1 ? double(b - a) / (count - 1) : 0;
    for (int k = 0; k < count; ++k)
        values[first + k] = int(step * k + a);
}

// The 2182-byte post-LUT image: 1091 values with a finer start, 14 bits, big-endian words.
inline QByteArray postImage(const QVector<quint16>& lut)
{
    QVector<int> v(1091);
    for (int i = 0; i < 22; ++i)
        v[i] = lut[0];
    interpolate(v, 22, 12, lut[0], lut[1]);
    interpolate(v, 34, 16, lut[1], lut[2]);
    for (int i = 2; i <= 7; ++i)
        interpolate(v, 50 + 4 * (i - 2), 4, lut[i], lut[i + 1]);
    for (int k = 8; k < 1024; ++k)
        v[74 + k - 8] = lut[k];
    v[1090] = lut[1023];
    QByteArray image;
    for (int value : v) {
        image.append(char((value >> 2) >> 8));
        image.append(char((value >> 2) & 0xFF));
    }
    return image;
}

// Gamma-data commands of at most 100 bytes; false when any was refused.
inline bool sendImage(quint8 opcode, quint8 channel, const QByteArray& image)
{
    bool ok = true;
    for (int offset = 0; offset < image.size(); offset += 100) {
        const QByteArray data = image.mid(offset, 100);
        QByteArray command;
        command.append(char(0xF0)).append(char(opcode)).append(char(channel)).append(char(data.size()));
        command.append(char(offset & 0xFF)).append(char(offset >> 8)).append(data);
        ok = send(command) && ok;
    }
    return ok;
}

// One matrix coefficient (difference from the identity) as the scaler receives it.
inline quint16 matrixCode(double value)
{
    const bool negative = value < 0;
    const double x = negative ? value + 1.0 : value;
    const int t = int(x * 2048);
    return quint16((t << 5) | (negative ? 1 : 0));
}

inline QByteArray matrixCommand(const QVector<double>& matrix)
{
    QByteArray command = QByteArray::fromHex("F02012");
    for (int i = 0; i < 9; ++i) {
        const quint16 code = matrixCode(matrix[i] - (i % 4 == 0 ? 1.0 : 0.0));
        command.append(char(code & 0xFF)).append(char(code >> 8));
    }
    return command;
}

// Uniformity values 0-8191 (three per point, row by row), packed five bytes a point.
inline QByteArray uniformityData(const QVector<int>& values)
{
    QVector<int> s;
    for (int v : values)
        s.append(4095 - (v >> 1));
    if ((s.size() / 3) % 2)
        s += {0, 0, 0};
    QByteArray bytes;
    for (int p = 0; p < s.size() / 3; ++p) {
        bytes.append(char(s[3 * p] >> 8)).append(char(s[3 * p] & 0xFF));
        bytes.append(char(((s[3 * p + 1] >> 8) << 4) | (s[3 * p + 2] >> 8)));
        bytes.append(char(s[3 * p + 1] & 0xFF)).append(char(s[3 * p + 2] & 0xFF));
    }
    return bytes;
}

inline bool sendUniformity(const QByteArray& data)
{
    bool ok = true;
    for (int block = 0; block * 100 < data.size(); ++block) {
        const QByteArray chunk = data.mid(block * 100, 100);
        QByteArray command = QByteArray::fromHex("F072");
        command.append(char(chunk.size() & 0xFF)).append(char(chunk.size() >> 8)).append(char(block & 0xFF)).append(chunk);
        ok = send(command) && ok;
    }
    return ok;
}

}
