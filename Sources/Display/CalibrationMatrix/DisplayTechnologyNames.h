#pragma once

#include <QMap>
#include <QString>

// The display technologies by correction-set number (1 "Custom" ... 25
// "Custom"), translated when first asked for; callers get a copy.
QMap<int, QString> displayTechnologyNames();

// The number of a colorimeter correction set, by exact name: "Generic Type 1"
// to "Generic Type 22" give 1 to 22, "__Generic CMF__" 23, "Generic Type 23"
// 24, "JTF3928" 25; any other name 0.
int cmfIndexFromName(const QString& name);
