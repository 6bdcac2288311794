#pragma once

#include "Quartzel.h"

#include <QString>

// The 3-D gamut boundary of one ICC profile, to tell whether colours lie
// outside it. Owned by value by its user; GUI thread only.
class GamutChecker
{
public:
    GamutChecker();
    ~GamutChecker();
    GamutChecker(const GamutChecker&) = delete;
    GamutChecker& operator=(const GamutChecker&) = delete;

    // Extracts the boundary of the profile; false (and no boundary at all,
    // the earlier one included) when the engine cannot.
    bool setProfile(const QString& profilePath);
    // True only when a boundary is loaded and the colour is not inside it.
    bool isOutOfGamut(QuvColorRef color);
    // The same for an L*a*b* colour given by its coordinates.
    bool isOutOfGamut(double L, double a, double b);

private:
    void releaseBoundary();

    QuvGamutBoundaryRef m_boundary = nullptr;
    bool m_profileLoaded = false;
    QuvUniStringRef m_profilePath = nullptr;
};
