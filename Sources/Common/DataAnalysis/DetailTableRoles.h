#pragma once

#include "Patch.h"

#include <QMetaType>

// Item roles of the measurement detail table, shared by the table, the
// filters stacked on it and the views that draw it.
namespace DetailTable {
// The cell's patch by value.
constexpr int PatchRole = Qt::UserRole;
// The cell's AnnotationData.
constexpr int AnnotationRole = Qt::UserRole + 1;
// The cell's patch copy owned by the table.
constexpr int PatchPointerRole = Qt::UserRole + 2;
// Column of the colour difference of the current formula.
constexpr int DeltaEColumn = 2;
} // namespace DetailTable

Q_DECLARE_METATYPE(Quvx::Patch)
Q_DECLARE_METATYPE(Quvx::Patch*)
