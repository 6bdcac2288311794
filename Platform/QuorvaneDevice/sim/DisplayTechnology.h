#pragma once

#include "Spectrum.h"

#include <QString>
#include <QStringList>

#include <array>

namespace quvsim {

// A display technology: the spectra of its three primaries (unscaled), its
// usual luminances and panel response, and the colorimeter correction key made
// for it.
struct DisplayTechnology {
    QString name;
    QString correctionKey;
    std::array<Spectrum, 3> primaries;
    double whiteLuminance = 160;
    double blackLuminance = 0.15;
    std::array<double, 3> gammas{{2.22, 2.18, 2.25}};
    // Panel response of each channel to its drive: see VirtualDisplay::setResponse.
    QString response = QStringLiteral("power");
    double toe = 0;
    // Share of each channel's drive pulled towards its neighbours'.
    double crosstalk = 0.005;

    static QStringList names();
    static bool find(const QString& name, DisplayTechnology* technology);
    // The technology a correction key was made for ("Generic Type 9": White LED);
    // empty for keys not made for one technology.
    static QString technologyForKey(const QString& key);
    // Every correction key the colorimeter holds, in its list order.
    static QStringList correctionKeys();
};

}
