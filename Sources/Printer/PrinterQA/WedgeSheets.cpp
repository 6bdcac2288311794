/*
 * Works out how wedge patches lie on printed sheets and passes that layout to the Quartzel chart
 * library as a page manifest. The grid of a sheet comes from the patch locations, the cell size
 * from the grid, and the sheet size from cells plus two margins. The manifest divides these same
 * pixel sizes by PixelsPerMm, so its millimetres agree with the pixel layout.
 */
#include "WedgeSheets.h"

#include "TextConversions.h"

#include <Quartzel/QuartzelCharts.h>

#include <vector>

QVector<WedgeSheets::Grid> WedgeSheets::gridsOf(const Quvx::PatchList_t& patches)
{
    QVector<Grid> grids;
    for (const Quvx::Patch& patch : patches) {
        const int page = qMax(1, patch.location.page);
        // A page without patches that lies before a used one keeps a 0 x 0 grid: pages 1 and 3
        // give three grids.
        if (grids.size() < page)
            grids.resize(page);
        Grid& grid = grids[page - 1];
        grid.rows = qMax(grid.rows, patch.location.row + 1);
        grid.columns = qMax(grid.columns, patch.location.column + 1);
    }
    return grids;
}

int WedgeSheets::cellPixels(const Grid& grid)
{
    const int longer = qMax(grid.rows, grid.columns);
    const int shorter = qMin(grid.rows, grid.columns);
    // The longer side gets 277 mm: 60 columns by 10 rows give min(6, 4.62, 19) = 4.62 mm, cut to
    // 23 pixels. The inner qMax avoids dividing by zero for an empty grid.
    const double cellMm = qMin(6.0, qMin(277.0 / qMax(1, longer), 190.0 / qMax(1, shorter)));
    return qMax(2, int(cellMm * PixelsPerMm));
}

int WedgeSheets::widthPixels(const Grid& grid)
{
    return grid.columns * cellPixels(grid) + 2 * MarginPixels;
}

int WedgeSheets::heightPixels(const Grid& grid)
{
    return grid.rows * cellPixels(grid) + 2 * MarginPixels;
}

bool WedgeSheets::writeManifest(const QString& pageFile, const Quvx::PatchList_t& patches, int sheet)
{
    const QVector<Grid> grids = gridsOf(patches);
    if (sheet < 1 || sheet > grids.size())
        return false;
    const Grid& grid = grids.at(sheet - 1);
    // Taken back from whole pixels, so 23 pixels count as 4.6 mm.
    const double cellMm = double(cellPixels(grid)) / PixelsPerMm;
    const double marginMm = double(MarginPixels) / PixelsPerMm;
    std::vector<QuvPatchPlace> places;
    places.reserve(size_t(patches.size()));
    for (const Quvx::Patch& patch : patches) {
        QuvPatchPlace place{};
        place.page = qMax(1, patch.location.page);
        place.row = patch.location.row;
        place.column = patch.location.column;
        place.x = marginMm + patch.location.column * cellMm;
        place.y = marginMm + patch.location.row * cellMm;
        place.width = cellMm;
        place.height = cellMm;
        places.push_back(place);
    }
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef path = toUniString(pageFile);
    const bool written = QuvChartWritePageManifest(path, sheet, double(widthPixels(grid)) / PixelsPerMm,
                                                   double(heightPixels(grid)) / PixelsPerMm, PixelsPerMm * 25.4, 4,
                                                   places.data(), int(places.size()), &status);
    QuvUniStringRelease(path);
    return written && status == KZR_SUCCESS;
}
