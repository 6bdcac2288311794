#pragma once

#include "OptionTable.h"

#include <QMap>
#include <QString>

// Printed control wedges by wedge type (first-use, translated).
OptionNameTable controlWedgeNames();

// G7 aim patches of a reference chart by its patch count. Key: the CMYK
// target with two decimals, "25.10,18.82,18.82,0.00"; value: the patch name
// and its G7 type, "C25.1 M18.82 Y18.82 K0,G7_HC".
using G7AimTable = QMap<QString, QString>;
G7AimTable g7AimTable54();
G7AimTable g7AimTable300();
G7AimTable g7AimTable1617();
G7AimTable g7AimTable1650();
