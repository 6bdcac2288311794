#pragma once

#include <QVector>
#include <QtGlobal>

// Video LUTs of 768 values (red, green, blue) for the display tests.
namespace LutFixtures {

// No X server and no colour daemon: the process can change no display.
inline void leaveDisplaysAlone()
{
    qunsetenv("DISPLAY");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent");
}

// Three distinct curves; `offset` tells one set from another.
inline QVector<quint16> curves(int offset = 0)
{
    QVector<quint16> lut(768);
    for (int i = 0; i < 256; ++i) {
        lut[i] = quint16(offset + i * 200);
        lut[256 + i] = quint16(1000 + i * 200);
        lut[512 + i] = quint16(65535 - offset - i * 100);
    }
    return lut;
}

inline QVector<quint16> linear()
{
    QVector<quint16> lut;
    for (int channel = 0; channel < 3; ++channel) {
        for (int i = 0; i < 256; ++i)
            lut.append(quint16(i * 257));
    }
    return lut;
}

}
