/*
 * Fixes the integer codes of adaptation methods and colour-difference formulas. The values are
 * written out, so adding a name does not shift the others.
 */
#pragma once

#include <QMetaType>

// Chromatic adaptation methods in the program's numbering.
enum ChromaticAdaptationType {
    ChromaticAdaptationBradford = 0,
    ChromaticAdaptationCIECAT02 = 1,
    ChromaticAdaptationSharp = 2,
    ChromaticAdaptationCMCCAT2000 = 3,
};

// Colour-difference formulas.
enum eDeltaEType {
    DeltaEAll = 0,
    DeltaE1976 = 1,
    DeltaEab = 2,
    DeltaECMC11 = 3,
    DeltaE1994 = 4,
    DeltaE2000 = 5,
    DeltaEJapanColor76 = 6,
    DeltaEJapanColor2000 = 7,
};

// Lets a QVariant hold an eDeltaEType.
Q_DECLARE_METATYPE(eDeltaEType)
