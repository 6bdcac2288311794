/*
 * Translates observer codes and looks up the three colour-matching values of the chosen CIE
 * observer at a wavelength.
 */
#include "Observer.h"

#include "Spectrum.h"

namespace Colorimetry {

bool observerFromCode(int code, Observer& observer)
{
    // An unknown code leaves observer unchanged, so callers must look at the return value.
    if (code != static_cast<int>(Observer::TwoDegree) && code != static_cast<int>(Observer::TenDegree))
        return false;
    observer = static_cast<Observer>(code);
    return true;
}

Triple colorMatchingAt(Observer observer, double wavelength)
{
    // Every value other than TenDegree falls through to the 1931 tables.
    if (observer == Observer::TenDegree)
        return {tableValueAt(Tables::cie1964X, wavelength), tableValueAt(Tables::cie1964Y, wavelength),
                tableValueAt(Tables::cie1964Z, wavelength)};
    return {tableValueAt(Tables::cie1931X, wavelength), tableValueAt(Tables::cie1931Y, wavelength),
            tableValueAt(Tables::cie1931Z, wavelength)};
}

}
