#pragma once

#include "Patch.h"

#include <QString>
#include <QVector>

// The page layout of the control-wedge print files: each sheet holds the
// patches of one page of the wedge as square cells in their rows and columns
// on white paper, with a 5 mm margin; cells of at most 6 mm, smaller when the
// grid would not fit 277 x 190 mm; 5 pixels per millimetre.
namespace WedgeSheets {

constexpr int PixelsPerMm = 5; // 127 pixels per inch
constexpr int MarginPixels = 25;

struct Grid
{
    int rows = 0;
    int columns = 0;
};

// The grid of each sheet (page order), by the locations of the patches.
QVector<Grid> gridsOf(const Quvx::PatchList_t& patches);
int cellPixels(const Grid& grid);
int widthPixels(const Grid& grid);
int heightPixels(const Grid& grid);
// Writes the simulator's layout manifest of a saved print file showing the
// given sheet (from 1); true when there is nothing to write (no simulator).
bool writeManifest(const QString& pageFile, const Quvx::PatchList_t& patches, int sheet);

}
