/*
 * Builds three owned colours (Lab, 36-value spectral, CMYK), turns a colour list into text for
 * comparison across processes, and frees the list; whoever calls makeColors passes the result to
 * release.
 */
#pragma once

#include "Quartzel/QuartzelColors.h"

#include <QString>
#include <QStringList>

#include <vector>

// The colours both sides of the drag-and-drop tests use, and their text form.
namespace ColorDragSamples {

inline QuvColorVec_t makeColors()
{
    QuvColorVec_t colors;
    const std::vector<double> lab{52.25, -13.5, 41.0625};
    colors.push_back(QuvColorCreate(lab.data(), 3, kQuvColorSpace_Lab, nullptr, nullptr));
    std::vector<double> spectrum(36);
    // Sevenths have no exact binary form, so precision lost on the way shows in the text: entry 2
    // is 0.025 + 0.142857...
    for (size_t i = 0; i < spectrum.size(); ++i)
        spectrum[i] = 0.0125 * double(i) + 1.0 / 7.0;
    colors.push_back(QuvColorCreate(spectrum.data(), 36, kQuvColorSpace_Spectral, nullptr, nullptr));
    const std::vector<double> cmyk{100.0, 0.0, 37.5, 12.0};
    colors.push_back(QuvColorCreate(cmyk.data(), 4, kQuvColorSpace_CMYK, nullptr, nullptr));
    return colors;
}

// One line per colour: its space and its coordinates, written exactly.
inline QStringList describe(const QuvColorVec_t& colors)
{
    QStringList lines;
    for (QuvColorRef color : colors) {
        const int count = QuvColorGetNumberOfCoordinates(color, nullptr);
        std::vector<double> values(size_t(count > 0 ? count : 0));
        QuvColorGetCoordinates(color, values.data(), nullptr);
        QString line = QString::number(QuvColorGetColorSpace(color, nullptr));
        // Seventeen significant digits tell any two different doubles apart.
        for (double value : values)
            line += QLatin1Char(' ') + QString::number(value, 'g', 17);
        lines << line;
    }
    return lines;
}

inline void release(QuvColorVec_t& colors)
{
    for (QuvColorRef color : colors)
        QuvColorRelease(color);
    // Empties the list so the released references cannot be used again through it.
    colors.clear();
}

}
