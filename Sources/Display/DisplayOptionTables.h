#pragma once

#include <QMap>
#include <QString>

// Choice lists of the display setting pages: a code, as the options record
// stores it, to its name, translated when the table is first asked for.
// Callers get copies; the combo boxes list the names in code order.

// 0 "Small", 1 "Medium", 2 "Large": the patch-set sizes.
QMap<int, QString> patchSetSizeNames();
// 0 "Standard (default)", 1 "Custom", 2 "sRGB": the tone-curve kinds.
QMap<int, QString> gammaTypeNames();

// The record's gamma type as the engine's and back: 0, 1 and 2 are the same
// on both sides; anything else is -1.
int gammaTypeToEngine(int type);
int gammaTypeFromEngine(int type);
