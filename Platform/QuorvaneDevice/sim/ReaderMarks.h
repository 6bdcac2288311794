#pragma once

#include "ChartImage.h"

namespace quvsim {

// What the chart reader's camera finds on a sheet printed for it: a black
// bar 6 mm high above the patch columns, as wide as they are, with a black
// marker 7 mm wide either side, 3.5 mm from the bar. Lengths in millimetres
// from the page's top-left corner.
struct ReaderMarks {
    double barLeft = 0;
    double barTop = 0;
    double barWidth = 0;
    double barHeight = 0;
    double markerDistance = 0;    // between the markers' centres
    double markerToPatches = 0;   // from the left marker's outer edge to the patches
    double leftMarkerCentre = 0;
    // The middle of the chart, between the markers.
    double middle() const { return leftMarkerCentre + markerDistance / 2; }
};

// The patch grid below the bar: its first row starts 9 mm below the bar,
// its columns divide the bar's width; patches 6 to 25 mm a side.
struct ReaderGrid {
    int rows = 0;
    int columns = 0;
    double patchWidth = 0;
    double patchHeight = 0;
};

// The bar and markers of the page; false when the page shows none.
bool findReaderMarks(const ChartPage& page, ChartColorModel model, ReaderMarks* marks);

// The rows and columns of patches below the marks found, down to blank
// paper: the fewest rows that each hold one colour, and columns as wide as
// the first one, dividing the bar, each of one colour (a patch's small gamut
// mark aside). False when no such grid fits.
bool findReaderGrid(const ChartPage& page, ChartColorModel model, const ReaderMarks& marks, ReaderGrid* grid);

}
