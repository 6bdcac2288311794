/*
 * Holds the mode names as inline constants, so that the source files including this header share
 * one QString object per name instead of each having its own copy.
 */
#pragma once

#include <QString>

// The measurement modes the instruments report and accept.
namespace quvsim::modes {

inline const QString SpotReflectance = QStringLiteral("SpotReflectance");
inline const QString SpotReflectanceDual = QStringLiteral("SpotReflectanceDual");
inline const QString ScanningReflectance = QStringLiteral("ScanningReflectance");
inline const QString ScanningReflectanceDual = QStringLiteral("ScanningReflectanceDual");
inline const QString SpotEmission = QStringLiteral("SpotEmission");
inline const QString SpotAmbientLight = QStringLiteral("SpotAmbientLight");

}
