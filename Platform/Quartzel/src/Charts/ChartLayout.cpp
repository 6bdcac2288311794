/*
 * Computes where each patch of a printed chart goes, in millimetres, from page settings and a
 * patch count. layOut drives it: paper and margins first, then the size limits and the patch size,
 * then how many rows and columns fit on a page, the number of pages, and at last a place for each
 * list position. The layout code decides the numbering scheme, which sets how list positions run
 * over rows, columns and pages. Each step reads fields that earlier ones stored in the
 * ChartLayout, so their order matters.
 */
#include "ChartLayout.h"

#include "../Objects/Failure.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::Charts {

namespace ChartLayoutDetail {

// Sizes are in millimetres for inch papers too (203.2 is 8 inches); the flag only marks the unit
// family.
struct Paper {
    double width;
    double height;
    bool inch;
};

// Engine paper codes 0-25, portrait. Code 0 is the custom size.
constexpr Paper Papers[26] = {
    {0, 0, false},          {148, 210, false},       {210, 297, false},        {297, 420, false},
    {594, 841, false},      {420, 594, false},       {250, 353, false},        {182, 257, false},
    {176, 250, false},      {162, 229, false},       {229, 324, false},        {105, 148, false},
    {353, 500, false},      {500, 707, false},       {203.2, 254, true},       {203.2, 304.8, true},
    {101.6, 152.4, true},   {279.4, 431.8, true},    {127, 177.8, true},       {330.2, 482.6, true},
    {431.8, 558.8, true},   {184.15, 266.7, true},   {139.7, 215.9, true},     {215.9, 355.6, true},
    {215.9, 279.4, true},   {279.4, 355.6, true}};

// Lower limit for adjustable patches, in both directions except for the height of hand-held
// strips.
constexpr double SmallestPatch = 6.0;
// Hand-held strips are at least as high as the second-generation hand-held
// reads reliably; its legacy charts use the first generation's layout.
constexpr double SmallestStripHeight = 8.0;
constexpr double LargestPatch = 25.0;
// Used when the settings give no percentage, unless the page allows less.
constexpr double DefaultPatch = 10.0;

// The chart reader's fixed geometry.
constexpr double ReaderBarTop = 35.0;
constexpr double ReaderBarHeight = 6.0;
constexpr double ReaderGapToFirstRow = 9.0;
constexpr double TableColumnGap = 1.0;
constexpr double ReaderSideSpace = 14.0;       // from the chart's edge to the patches
constexpr double ReaderMarkerWidth = 7.0;
constexpr double ReaderMarkerPatchDistance = 10.5; // marker's outer edge to the patches
constexpr double TightMargin = 3.0;

// Division rounded up, for counts: 25 patches in rows of 6 need (25 + 5) / 6 = 5 rows. A divisor
// of zero or less gives 0.
int ceilDiv(int a, int b)
{
    return b > 0 ? (a + b - 1) / b : 0;
}

bool isHandHeld(int layout)
{
    return layout == LayoutHandHeld || layout == LayoutHandHeldNarrow;
}

// The layouts whose columns stand 1 mm apart. This is not the same set as Numbering::Table:
// LayoutTableCompatible is numbered page by page.
bool isTableLayout(int layout)
{
    return layout == LayoutTable || layout == LayoutTableDual || layout == LayoutTableCompatible;
}

bool isReader(int layout)
{
    return layout == LayoutReader || layout == LayoutReaderWide;
}

bool isGreyChart(int layout)
{
    return layout == LayoutGreyChart || layout == LayoutGreyChartLabelled;
}

// The margins in force: the chart reader with tight margins keeps only a
// thin edge at the sides and the bottom.
void effectiveMargins(const PageSettings& settings, ChartLayout& layout)
{
    layout.top = settings.marginTop;
    layout.bottom = settings.marginBottom;
    layout.left = settings.marginLeft;
    layout.right = settings.marginRight;
    if (isReader(settings.layout) && settings.tightMargins) {
        layout.bottom = TightMargin;
        layout.left = TightMargin;
        layout.right = TightMargin;
    }
}

// Maps a percentage onto a range; a negative one means "not set" and gives the fallback. 25
// percent between 6 and 25 is 6 + 25 * 19 / 100 = 10.75.
double percentOf(double percent, double fallback, double minimum, double maximum)
{
    if (percent < 0)
        return fallback;
    return minimum + percent * (maximum - minimum) / 100.0;
}

// The inverse of percentOf, clamped to 0 to 100. An empty range gives 0 instead of dividing by
// zero: fixed-size charts have equal limits.
double percentFor(double value, double minimum, double maximum)
{
    return maximum > minimum ? std::clamp((value - minimum) * 100.0 / (maximum - minimum), 0.0, 100.0) : 0.0;
}

// Width and height the patch field of a layout can use at most.
void fieldSpace(const PageSettings& settings, const ChartLayout& layout, double& width, double& height)
{
    const double printableTop = layout.top + HeaderTextHeight + LabelBand;
    const double bottom = layout.paperHeight - layout.bottom - FooterHeight;
    // The reader's rows start at a fixed 35 + 6 + 9 = 50 mm from the paper's top, so the top
    // margin doesn't count here. Its sides keep 14 mm each instead of a band for row labels.
    if (isReader(settings.layout)) {
        width = layout.paperWidth - layout.left - layout.right - 2 * ReaderSideSpace;
        height = bottom - (ReaderBarTop + ReaderBarHeight + ReaderGapToFirstRow);
        return;
    }
    width = layout.paperWidth - layout.left - layout.right - RowLabelWidth;
    height = bottom - printableTop;
}

struct GridSize {
    int rows;
    int columns;
};

// Rows and columns count from 0, pages from 1. The position comes from the pitch and the size from
// the patch, so a pitch larger than the patch leaves a gap. The field's origin and the pitches
// must be final before this runs.
void placePatch(ChartLayout& layout, int position, int page, int row, int column)
{
    PatchPlace& place = layout.places[size_t(position)];
    place.page = page;
    place.row = row;
    place.column = column;
    place.x = layout.fieldLeft + column * layout.columnPitch;
    place.y = layout.fieldTop + row * layout.rowPitch;
    place.width = layout.patchWidth;
    place.height = layout.patchHeight;
}

// Lines of all pages walked together, list positions down the columns.
void numberByLines(ChartLayout& layout, int patchCount, int totalRows)
{
    int columns = layout.columns;
    // On a single page, drops the columns that the patches can't reach. 20 patches in 4 rows of 6
    // leave 4 places free, 4 / 4 = 1 column, so 5 full columns remain.
    if (layout.pages == 1 && patchCount < totalRows * columns)
        columns -= (totalRows * columns - patchCount) / totalRows;
    for (int line = 0; line < totalRows; ++line) {
        for (int column = 0; column < columns; ++column) {
            const int position = line + column * totalRows;
            if (position >= patchCount)
                break;
            placePatch(layout, position, line / layout.rows + 1, line % layout.rows, column);
        }
    }
}

// Fills each page completely before the next one starts, unlike numberByLines.
void numberByPages(ChartLayout& layout, int patchCount, bool downColumns)
{
    const int perPage = layout.rows * layout.columns;
    for (int page = 1; page <= layout.pages; ++page) {
        const int base = (page - 1) * perPage;
        for (int row = 0; row < layout.rows; ++row) {
            for (int column = 0; column < layout.columns; ++column) {
                // With 3 rows and 4 columns, row 1, column 2 is position 1 + 2 * 3 = 7 when
                // counting down the columns, and 1 * 4 + 2 = 6 when counting along the rows.
                const int position = base + (downColumns ? row + column * layout.rows : row * layout.columns + column);
                if (position < patchCount)
                    placePatch(layout, position, page, row, column);
            }
        }
    }
}

// Rows and columns per page and the pages for the patch count; one-page
// charts report only the rows (and columns) they use.
void countPages(ChartLayout& layout, int patchCount, GridSize capacity)
{
    // The full capacity stays available here even when rows and columns shrink below.
    layout.maximumRows = capacity.rows;
    layout.maximumColumns = capacity.columns;
    // An empty chart still has one page.
    layout.pages = std::max(1, ceilDiv(patchCount, capacity.rows * capacity.columns));
    layout.rows = capacity.rows;
    layout.columns = capacity.columns;
    if (layout.pages > 1 || patchCount == 0)
        return;
    switch (layout.numbering) {
    case Numbering::HandHeld:
    case Numbering::Table:
        // Only the rows shrink; layout.columns stays at capacity, and numberByLines leaves unused
        // columns out by itself.
        layout.rows = ceilDiv(patchCount, capacity.columns);
        break;
    case Numbering::PageColumns:
        if (layout.layout == LayoutGreyChart || layout.layout == LayoutGreyChartLabelled) {
            // One column for each grey standard: the greys come standard by standard.
            layout.rows = ceilDiv(patchCount, capacity.columns);
            break;
        }
        // Fills the first column before starting another. With room for 20 rows, 50 patches give
        // 20 rows and 3 columns, while 8 patches give 8 rows and 1 column.
        layout.rows = std::min(capacity.rows, patchCount);
        layout.columns = ceilDiv(patchCount, layout.rows);
        break;
    case Numbering::PageRows:
        layout.rows = ceilDiv(patchCount, capacity.columns);
        break;
    case Numbering::None:
        break;
    }
}

void numberPatches(ChartLayout& layout, int patchCount)
{
    // One entry for each list position, so placePatch can index by position.
    layout.places.assign(size_t(patchCount), PatchPlace{});
    switch (layout.numbering) {
    case Numbering::HandHeld:
        // Counts only the lines in use, over all pages, whereas the table case below counts every
        // row of every page. For 250 patches on pages of 10 by 10, this gives 25 lines and 10 full
        // columns; the table has 30 lines, so its first 8 columns take 240 patches and the ninth
        // the last 10.
        numberByLines(layout, patchCount, ceilDiv(patchCount, layout.columns));
        break;
    case Numbering::Table:
        numberByLines(layout, patchCount, layout.rows * layout.pages);
        break;
    case Numbering::PageColumns:
        numberByPages(layout, patchCount, true);
        break;
    case Numbering::PageRows:
        numberByPages(layout, patchCount, false);
        break;
    case Numbering::None:
        break;
    }
}

Numbering numberingOf(int layout)
{
    switch (layout) {
    case LayoutHandHeld:
    case LayoutHandHeldNarrow:
        return Numbering::HandHeld;
    case LayoutTable:
    case LayoutTableDual:
        return Numbering::Table;
    case LayoutProof:
        return Numbering::PageRows;
    case LayoutNone:
        return Numbering::None;
    // Takes in the readers, the grey charts, LayoutAllInOne and LayoutTableCompatible. A new
    // layout code lands here too unless it gets a case of its own.
    default:
        return Numbering::PageColumns;
    }
}

// The grey chart: 4 columns of 18 rows filling the printable area.
void fixedGreyChartSize(const PageSettings& settings, const ChartLayout& layout, SizeLimits& limits)
{
    const double labels = settings.layout == LayoutGreyChartLabelled ? 2 * RowLabelWidth : RowLabelWidth;
    const double width = layout.paperWidth - layout.left - layout.right - labels;
    const double height = layout.paperHeight - layout.top - layout.bottom - HeaderTextHeight - LabelBand - FooterHeight;
    const double patchWidth = std::min(40.0, width / 4.0);
    const double patchHeight = std::min(14.0, height / 18.0);
    // Equal limits make the size fixed: percentOf then returns the same value for any percentage.
    // The 18 rows and 4 columns must match the capacity set in layOut.
    limits.minWidth = limits.maxWidth = limits.defaultWidth = patchWidth;
    limits.minHeight = limits.maxHeight = limits.defaultHeight = patchHeight;
}

// The proof chart: 4 rows of 6 square patches.
void fixedProofSize(const ChartLayout& layout, SizeLimits& limits)
{
    // Leaves 10 mm free at each side. Paper 210 mm wide with side margins of 10 mm leaves 170 mm,
    // so a patch is 170 / 6 = 28.3 mm, just under the cap of 30.
    const double width = layout.paperWidth - layout.left - layout.right - 2 * 10.0;
    const double side = std::min(30.0, width / 6.0);
    limits.minWidth = limits.maxWidth = limits.defaultWidth = side;
    limits.minHeight = limits.maxHeight = limits.defaultHeight = side;
}

// Needs the final column count, and replaces the field origin that layOut set from the margins. 20
// columns of 10 mm make a bar of 200 mm and a chart of 228 mm; on paper 297 mm wide the chart
// starts at 34.5 mm and the patches at 48.5 mm.
void placeReaderGeometry(ChartLayout& layout)
{
    ReaderGeometry& reader = layout.reader;
    reader.barSizeX = layout.columns * layout.patchWidth;
    reader.chartSizeX = reader.barSizeX + 2 * ReaderSideSpace;
    reader.barSizeY = ReaderBarHeight;
    reader.distancePaperEdgeToBar = ReaderBarTop;
    // Measured to the middle of the first row, hence half a patch: 5 + 9 = 14 mm for patches 10 mm
    // high.
    reader.distanceBarToFirstLine = 0.5 * layout.patchHeight + ReaderGapToFirstRow;
    reader.markerDistance = reader.barSizeX + ReaderSideSpace;
    reader.markerPatchDistance = ReaderMarkerPatchDistance;
    reader.markerWidth = ReaderMarkerWidth;
    reader.chartLeft = (layout.paperWidth - reader.chartSizeX) / 2.0;
    layout.readerBar = true;
    layout.fieldLeft = reader.chartLeft + ReaderSideSpace;
    layout.fieldTop = ReaderBarTop + ReaderBarHeight + ReaderGapToFirstRow;
}

}

using namespace ChartLayoutDetail;

// layOut refuses codes not listed here, so a new layout must be added here as well as to
// numberingOf.
bool isKnownLayout(int layout)
{
    switch (layout) {
    case LayoutNone:
    case LayoutTableCompatible:
    case LayoutHandHeld:
    case LayoutHandHeldNarrow:
    case LayoutTable:
    case LayoutTableDual:
    case LayoutReader:
    case LayoutReaderWide:
    case LayoutGreyChart:
    case LayoutGreyChartLabelled:
    case LayoutAllInOne:
    case LayoutProof:
        return true;
    default:
        return false;
    }
}

bool isKnownPaper(int paperCode)
{
    // The range matches the indexes of Papers, which are read only after this check.
    return paperCode >= 0 && paperCode <= 25;
}

bool paperSize(int paperCode, double& widthMm, double& heightMm)
{
    // Code 0 has no size in the table. On false, both outputs stay untouched.
    if (!isKnownPaper(paperCode) || paperCode == 0)
        return false;
    widthMm = Papers[paperCode].width;
    heightMm = Papers[paperCode].height;
    return true;
}

bool isInchPaper(int paperCode)
{
    return isKnownPaper(paperCode) && Papers[paperCode].inch;
}

void orientedPaper(const PageSettings& settings, double& widthMm, double& heightMm)
{
    // Custom dimensions also stand in for code 0 and for unknown codes.
    if (settings.customPaper || !paperSize(settings.paperCode, widthMm, heightMm)) {
        widthMm = settings.customWidthMm;
        heightMm = settings.customHeightMm;
    }
    // Applies to custom dimensions as well, so these are given unrotated.
    if (settings.orientation == 1)
        std::swap(widthMm, heightMm);
}

// Works from the settings alone, so it can be called without a layout. Header limits are set first
// because they hold for fixed-size charts too, which return early.
SizeLimits sizeLimits(const PageSettings& settings)
{
    ChartLayout layout;
    orientedPaper(settings, layout.paperWidth, layout.paperHeight);
    effectiveMargins(settings, layout);
    SizeLimits limits;
    const bool handHeld = isHandHeld(settings.layout);
    limits.minHeader = handHeld ? 5.0 : 2.0;
    limits.maxHeader = handHeld ? 30.0 : 20.0;
    limits.defaultHeader = handHeld ? 10.0 : 5.0;
    if (isGreyChart(settings.layout)) {
        fixedGreyChartSize(settings, layout, limits);
        return limits;
    }
    if (settings.layout == LayoutProof) {
        fixedProofSize(layout, limits);
        return limits;
    }
    double width = 0, height = 0;
    fieldSpace(settings, layout, width, height);
    // Hand-held strips lose at least the smallest header edge from their width.
    if (handHeld)
        width -= limits.minHeader;
    limits.minWidth = SmallestPatch;
    limits.minHeight = handHeld ? SmallestStripHeight : SmallestPatch;
    // On a page too small for the smallest patch, the maximum falls back to the minimum, so the
    // range never turns around. layOut finds out later that nothing fits.
    limits.maxWidth = std::clamp(width, SmallestPatch, LargestPatch);
    limits.maxHeight = std::clamp(height, limits.minHeight, LargestPatch);
    limits.defaultWidth = std::min(DefaultPatch, limits.maxWidth);
    limits.defaultHeight = std::min(DefaultPatch, limits.maxHeight);
    return limits;
}

// Gives the complete layout, or fails with KZR_BAD_PARAMETER for an unknown layout or a negative
// count, and with KZR_OUT_OF_RANGE when the page has no room for a single patch.
ChartLayout layOut(const PageSettings& settings, int patchCount)
{
    failUnless(isKnownLayout(settings.layout), KZR_BAD_PARAMETER);
    failUnless(patchCount >= 0, KZR_BAD_PARAMETER);
    ChartLayout layout;
    layout.layout = settings.layout;
    layout.numbering = numberingOf(settings.layout);
    orientedPaper(settings, layout.paperWidth, layout.paperHeight);
    effectiveMargins(settings, layout);
    failUnless(layout.printableWidth() > 0 && layout.printableHeight() > 0, KZR_OUT_OF_RANGE);
    layout.limits = sizeLimits(settings);
    const SizeLimits& limits = layout.limits;
    layout.patchWidth = percentOf(settings.patchWidthPercent, limits.defaultWidth, limits.minWidth, limits.maxWidth);
    layout.patchHeight = percentOf(settings.patchHeightPercent, limits.defaultHeight, limits.minHeight, limits.maxHeight);
    layout.headerEdge = percentOf(settings.headerEdgePercent, limits.defaultHeader, limits.minHeader, limits.maxHeader);
    // A layout without numbering keeps its paper, margins and sizes but gets no rows, pages or
    // places from here on.
    if (layout.numbering == Numbering::None)
        return layout;

    double width = 0, height = 0;
    fieldSpace(settings, layout, width, height);
    layout.rowPitch = layout.patchHeight;
    layout.columnPitch = layout.patchWidth;
    layout.fieldLeft = layout.left + RowLabelWidth;
    layout.fieldTop = layout.top + HeaderTextHeight + LabelBand;
    GridSize capacity{0, 0};
    if (isHandHeld(settings.layout)) {
        // Strips have gaps between them but none after the last, so one StripGap is added to the
        // height before dividing. The 1e-9 keeps a strip that fits exactly from being lost to
        // rounding.
        layout.rowPitch = layout.patchHeight + StripGap;
        layout.fieldLeft += layout.headerEdge;
        capacity = {int(std::floor((height + StripGap) / layout.rowPitch + 1e-9)),
                    int(std::floor((width - layout.headerEdge) / layout.patchWidth + 1e-9))};
    } else if (isGreyChart(settings.layout)) {
        // Fixed, since fixedGreyChartSize has already chosen patches that fit this grid.
        capacity = {18, 4};
    } else if (settings.layout == LayoutProof) {
        capacity = {4, 6};
    } else {
        // Here the header edge takes height above the patches; for hand-held strips it takes width
        // at their left. Readers and LayoutAllInOne reserve none.
        if (settings.layout != LayoutAllInOne && !isReader(settings.layout)) {
            layout.fieldTop += layout.headerEdge;
            height -= layout.headerEdge;
        }
        // The tables' corner check expects columns 1 mm apart.
        if (isTableLayout(settings.layout))
            layout.columnPitch = layout.patchWidth + TableColumnGap;
        // The last column needs no gap, so one is added to the width. Patches of 10 mm at a pitch
        // of 11 in 120 mm give (120 + 1) / 11 = 11 columns.
        capacity = {int(std::floor(height / layout.patchHeight + 1e-9)),
                    int(std::floor((width + layout.columnPitch - layout.patchWidth) / layout.columnPitch + 1e-9))};
        // Limits the whole chart, side space included, to 230 mm: 202 mm remain for patches, or 20
        // columns of 10 mm. LayoutReaderWide has no such cap.
        if (settings.layout == LayoutReader)
            capacity.columns = std::min(capacity.columns, int(std::floor((230.0 - 2 * ReaderSideSpace) / layout.patchWidth)));
    }
    // Large patches or a wide header edge can leave no room. Stopping here also keeps zero rows
    // out of the divisions in the numbering.
    failUnless(capacity.rows >= 1 && capacity.columns >= 1, KZR_OUT_OF_RANGE);
    countPages(layout, patchCount, capacity);
    // Comes after countPages, which settles the columns, and before numberPatches, which reads the
    // field's origin. Grey and proof charts are centred by their full column capacity, even when
    // fewer columns are filled.
    if (isReader(settings.layout)) {
        placeReaderGeometry(layout);
    } else if (isGreyChart(settings.layout) || settings.layout == LayoutProof) {
        // Centred across the page.
        layout.fieldLeft = (layout.paperWidth - capacity.columns * layout.patchWidth) / 2.0;
    }
    numberPatches(layout, patchCount);
    return layout;
}

}
