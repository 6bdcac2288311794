// The three rules that give read patches their page, row and column.
#include "CGATSFile.h"

#include "CGATSHeaderInfo.h"

#include <Patch.h>
#include <TestChartInfo.h>

#include <QtMath>

#include <algorithm>
#include <limits>

namespace CGATSLayoutSteps {
// A grid may have this many cells more than there are patches (a part of a
// chart, or the last line not full); a larger one comes from a damaged file.
constexpr qint64 MaximumEmptyCells = 65536;

// Sizes from the file are any int: products and sums are taken in 64 bits.
int ceilDiv(qint64 a, qint64 b)
{
    // A missing or damaged count gives 0 instead of a division by zero. Otherwise the result is
    // rounded up: 7 over 3 is (7 + 2) / 3 = 3.
    if (b <= 0)
        return 0;
    const qint64 quotient = (a + b - 1) / b;
    return int(qBound<qint64>(std::numeric_limits<int>::min(), quotient, std::numeric_limits<int>::max()));
}

// rows x columns x pages; the largest number when that does not fit 64 bits.
qint64 cellCount(qint64 rows, qint64 columns, qint64 pages)
{
    qint64 cells = 0;
    // The builtin returns true on overflow. The largest number then fails the comparison in
    // gridFits, where a wrapped product could pass.
    if (__builtin_mul_overflow(rows, columns, &cells) || __builtin_mul_overflow(cells, pages, &cells))
        return std::numeric_limits<qint64>::max();
    return cells;
}

// Whether a chart grid of rows x columns on each page can be the grid of n patches.
bool gridFits(qint64 rows, qint64 columns, qint64 pages, int n)
{
    // 10 patches allow up to 65546 cells. Only the upper side is limited: a grid with fewer cells
    // than patches passes.
    return rows >= 0 && columns >= 0 && pages >= 0 && cellCount(rows, columns, pages) <= n + MaximumEmptyCells;
}
}

namespace {
using CGATSLayoutSteps::cellCount;
using CGATSLayoutSteps::ceilDiv;

// The grid every rule starts from.
struct Grid {
    int rows = 1;
    int columns = 1;
    int pages = 1;
};

// The page grid: the chart reader's block, or the rows and columns split into pages.
void splitIntoPages(const Grid& grid, int& a, int& b)
{
    // The longer side is divided, and equal sides divide the columns. 60 rows x 10 columns on 3
    // pages give a = 20 rows and b = 10 columns per page; 10 x 60 gives 10 and 20.
    if (grid.rows > grid.columns) {
        a = ceilDiv(grid.rows, grid.pages);
        b = grid.columns;
    } else {
        a = grid.rows;
        b = ceilDiv(grid.columns, grid.pages);
    }
}

void setChartGrid(TestChartInfo& chart, int rows, int columns, int pages)
{
    chart.setNumberOfRows(rows);
    chart.setNumberOfColumns(columns);
    chart.setNumberOfPages(pages);
}

// The chart reader's grid, which must hold every patch, or the grid split into pages.
bool pageGrid(const CGATSHeaderInfo& header, const Grid& grid, int n, int& a, int& b)
{
    if (!header.hasChartReaderInfo) {
        splitIntoPages(grid, a, b);
        return true;
    }
    a = header.numberOfRows;
    b = header.numberOfColumns;
    // The match has to be exact: 10 x 5 on 2 pages takes 100 patches, not 99. Two negative sizes
    // can also multiply to n, so the callers still run gridFits.
    return cellCount(a, b, grid.pages) == n;
}

void place(Quvx::Patch* patch, int page, int row, int column)
{
    // Only the position is replaced; the sample id stays.
    patch->location.page = page;
    patch->location.row = row;
    patch->location.column = column;
}
}

namespace CGATSLayoutSteps {
// Steps 1 to 4 shared by the rules; rowLengthRule keeps at least one column.
Grid startGrid(int& rowCount, int& columnCount, const CGATSHeaderInfo& header, int n, bool rowLengthRule)
{
    Grid grid;
    // With neither count known, the grid is the smallest square that holds n: 10 patches give 4 x
    // 4. Both counts are references to the reader's members, so the guess is stored there as well.
    if (rowCount == 0 && columnCount == 0) {
        rowCount = columnCount = qCeil(qSqrt(double(n)));
        grid.rows = rowCount;
    } else {
        grid.rows = rowCount == 0 ? 1 : std::max(rowCount, 1);
    }
    grid.pages = header.numberOfStrips > 0 ? header.numberOfStrips : 1;
    grid.columns = columnCount;
    // The other rules derive missing columns only for a single page: 50 patches in 8 rows give 7
    // columns. With several pages the count stays as read.
    if (rowLengthRule)
        grid.columns = std::max(columnCount, 1);
    else if (grid.pages <= 1 && columnCount <= 0)
        grid.columns = ceilDiv(n, grid.rows);
    return grid;
}
}

using CGATSLayoutSteps::gridFits;
using CGATSLayoutSteps::startGrid;

// Places the patches in file order on a grid of lines, each rowLength patches long. Locations
// already read are kept when there is only one page.
CGATSLoadStatus CGATSFile::layoutByRowLength(const CGATSHeaderInfo& header, TestChartInfo& chart,
                                             QList<Quvx::Patch*>& patches)
{
    const int n = patches.size();
    const Grid grid = startGrid(rowCount, columnCount, header, n, true);
    setChartGrid(chart, grid.rows, grid.columns, grid.pages);
    if (grid.pages <= 1 && hasLocations)
        return gridFits(grid.rows, grid.columns, grid.pages, n) ? CGATS_LOAD_SUCCESS : CGATS_LOAD_GRID_MISMATCH;
    const int rowLength = header.rowLength;
    const int lines = ceilDiv(n, rowLength);
    int a = 0;
    int b = 0;
    if (!pageGrid(header, Grid{lines, rowLength, grid.pages}, n, a, b) || !gridFits(a, b, grid.pages, n))
        return CGATS_LOAD_GRID_MISMATCH;
    // With more lines than patches per line, the grid is turned by a quarter. For 20 lines of 5,
    // patch 1 goes to row 5, column 1, patch 2 to row 5, column 2, and patch 21 to row 4, column
    // 1. A chart reader's grid is never turned.
    const bool rotate = !header.hasChartReaderInfo && lines > rowLength;
    int r = 1;
    int c = 1;
    for (Quvx::Patch* patch : qAsConst(patches)) {
        if (rotate)
            place(patch, grid.pages, b - c + 1, r);
        else
            place(patch, grid.pages, r, c);
        if (r < a) {
            ++r;
        } else {
            r = 1;
            // After column b the count starts again at 1. The max keeps the remainder defined when
            // b is 0.
            c = c % std::max(b, 1) + 1;
        }
    }
    setChartGrid(chart, header.hasChartReaderInfo ? a : b, header.hasChartReaderInfo ? b : a, grid.pages);
    return CGATS_LOAD_SUCCESS;
}

// Keeps the locations the patches already have and, for several pages, turns rows or columns
// counted through the whole chart into a page and a position on it.
CGATSLoadStatus CGATSFile::layoutFromLocations(const CGATSHeaderInfo& header, TestChartInfo& chart,
                                               QList<Quvx::Patch*>& patches)
{
    const int n = patches.size();
    Grid grid = startGrid(rowCount, columnCount, header, n, false);
    setChartGrid(chart, grid.rows, grid.columns, grid.pages);
    if (grid.pages <= 1 && hasLocations)
        return gridFits(grid.rows, grid.columns, grid.pages, n) ? CGATS_LOAD_SUCCESS : CGATS_LOAD_GRID_MISMATCH;
    // A row length in the header replaces the counted grid: 45 patches with length 20 give 20 rows
    // and 3 columns.
    if (header.rowLength > 0) {
        grid.rows = header.rowLength;
        grid.columns = ceilDiv(n, header.rowLength);
    }
    int a = 0;
    int b = 0;
    if (!pageGrid(header, grid, n, a, b) || !gridFits(a, b, grid.pages, n))
        return CGATS_LOAD_GRID_MISMATCH;
    for (Quvx::Patch* patch : qAsConst(patches)) {
        Quvx::PatchLocation& location = patch->location;
        // The divided side has to be the one splitIntoPages chose. With b = 20, column 45 becomes
        // page 3, column 45 - 2 * 20 = 5. The page is computed first, while the location still
        // holds the chart-wide number.
        if (grid.rows > grid.columns) {
            location.page = ceilDiv(location.row, a);
            location.row = int(location.row - (qint64(location.page) - 1) * a);
        } else {
            location.page = ceilDiv(location.column, b);
            location.column = int(location.column - (qint64(location.page) - 1) * b);
        }
    }
    setChartGrid(chart, a, b, grid.pages);
    return CGATS_LOAD_SUCCESS;
}

// Gives each patch its place from its order in the file alone, going down the rows first.
CGATSLoadStatus CGATSFile::layoutSequentially(const CGATSHeaderInfo& header, TestChartInfo& chart,
                                              QList<Quvx::Patch*>& patches)
{
    const int n = patches.size();
    Grid grid = startGrid(rowCount, columnCount, header, n, false);
    // This whole-chart grid is what the chart keeps on an early return; after a full pass the size
    // of one page replaces it.
    setChartGrid(chart, grid.rows, grid.columns, grid.pages);
    if (grid.pages <= 1 && hasLocations)
        return gridFits(grid.rows, grid.columns, grid.pages, n) ? CGATS_LOAD_SUCCESS : CGATS_LOAD_GRID_MISMATCH;
    if (header.rowLength > 0) {
        grid.rows = header.rowLength;
        grid.columns = ceilDiv(n, header.rowLength);
    }
    int a = 0;
    int b = 0;
    if (header.hasChartReaderInfo) {
        // At least 1 on each side, so that each added page adds cells and the loop below ends. A
        // 10 x 10 block with 250 patches goes from 1 page to 3.
        a = std::max(header.numberOfRows, 1);
        b = std::max(header.numberOfColumns, 1);
        while (n > cellCount(a, b, grid.pages))
            ++grid.pages;
    } else {
        splitIntoPages(grid, a, b);
    }
    if (!gridFits(a, b, grid.pages, n))
        return CGATS_LOAD_GRID_MISMATCH;
    const bool pagesDivideRows = grid.rows > grid.columns;
    int page = 1;
    int row = 1;
    int column = 1;
    int rowsLeft = grid.rows;
    int columnsLeft = grid.columns;
    for (Quvx::Patch* patch : qAsConst(patches)) {
        place(patch, page, row, column);
        // When pages divide the rows, a column runs through all pages before the next one starts.
        // With 60 rows on 3 pages, patch 21 is page 2, row 1, column 1, and patch 61 is back on
        // page 1 in column 2.
        if (pagesDivideRows) {
            // The last page may be shorter: 50 rows on 3 pages are 17, 17 and 16.
            const int rowsOnPage = std::min(a, rowsLeft);
            if (row < rowsOnPage) {
                ++row;
                continue;
            }
            rowsLeft -= rowsOnPage;
            row = 1;
            if (page < grid.pages && rowsLeft > 0) {
                ++page;
            } else {
                page = 1;
                ++column;
                rowsLeft = grid.rows;
            }
        } else {
            // Here each page is filled completely before the next. The last one takes the
            // remaining columns: 45 columns on 2 pages are 23 and 22.
            if (row < std::min(a, grid.rows)) {
                ++row;
                continue;
            }
            row = 1;
            const int columnsOnPage = std::min(b, columnsLeft);
            if (column < columnsOnPage) {
                ++column;
            } else {
                columnsLeft -= columnsOnPage;
                column = 1;
                ++page;
            }
        }
    }
    setChartGrid(chart, a, b, grid.pages);
    return CGATS_LOAD_SUCCESS;
}
