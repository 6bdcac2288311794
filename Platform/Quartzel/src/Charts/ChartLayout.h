#pragma once

#include <vector>

// Where the patches of a chart go: the paper, the page structure of each
// instrument layout and the numbering of patches by page, row and column.
// Lengths in millimetres from the top-left corner of the page (as printed,
// after the orientation). The layouts and their numbering are written down
// in ChartLayouts.md beside this file.
namespace Quartzel::Charts {

// Instrument layouts.
enum Layout {
    LayoutNone = -1,
    LayoutTableCompatible = 2,
    LayoutHandHeld = 3,
    LayoutHandHeldNarrow = 4,
    LayoutTable = 6,
    LayoutTableDual = 7,
    LayoutReader = 9,
    LayoutReaderWide = 10,
    LayoutGreyChart = 11,
    LayoutGreyChartLabelled = 12,
    LayoutAllInOne = 13,
    LayoutProof = 14,
};

// How list positions map to page, row and column.
enum class Numbering {
    None,
    // Lines of all pages together, list running down the columns (hand-held,
    // totalRows = ceil(n / columns); tables, totalRows = rows x pages).
    HandHeld,
    Table,
    // Page by page, down each column (base + row + column x rows).
    PageColumns,
    // Page by page, along each row (base + row x columns + column).
    PageRows,
};

bool isKnownLayout(int layout);
bool isKnownPaper(int paperCode);
// Paper size of an engine paper code, portrait; false for unknown codes.
bool paperSize(int paperCode, double& widthMm, double& heightMm);
// True for the paper sizes measured in inches (US and photo sizes).
bool isInchPaper(int paperCode);

constexpr double SmallestCustomPageMm = 127.0;
constexpr double LargestCustomPageMm = 1270.0;

struct PageSettings {
    int layout = LayoutHandHeld;
    int orientation = 0; // 0 portrait, 1 landscape
    int paperCode = 24;  // Letter
    bool customPaper = false;
    double customWidthMm = 210.0;
    double customHeightMm = 297.0;
    double marginTop = 5.0, marginBottom = 5.0, marginLeft = 5.0, marginRight = 5.0;
    bool tightMargins = false;
    bool barcode = false;
    double patchWidthPercent = -1.0;  // below 0: the layout's default
    double patchHeightPercent = -1.0;
    int headerEdgePercent = -1;
};

struct PatchPlace {
    int page = 0; // from 1
    int row = 0;
    int column = 0;
    double x = 0, y = 0, width = 0, height = 0;
};

// The chart reader's chart geometry, in millimetres.
struct ReaderGeometry {
    double chartLeft = 0;
    double chartSizeX = 0, barSizeX = 0, barSizeY = 0;
    double distancePaperEdgeToBar = 0, distanceBarToFirstLine = 0;
    double markerDistance = 0, markerPatchDistance = 0, markerWidth = 0;
};

// Size limits of a layout on a paper: absolute = min + pct x (max - min) / 100.
struct SizeLimits {
    double minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0, minHeader = 0, maxHeader = 0;
    double defaultWidth = 0, defaultHeight = 0, defaultHeader = 0;
};

struct ChartLayout {
    int layout = LayoutNone;
    Numbering numbering = Numbering::None;
    double paperWidth = 0, paperHeight = 0; // as printed
    double top = 0, bottom = 0, left = 0, right = 0; // margins
    SizeLimits limits;
    double patchWidth = 0, patchHeight = 0, headerEdge = 0;
    int pages = 0, rows = 0, columns = 0, maximumRows = 0, maximumColumns = 0;
    double rowPitch = 0;         // distance of two rows' tops
    double columnPitch = 0;      // distance of two columns' left edges
    double fieldLeft = 0;        // left edge of column 0 (hand-held: after the lead-in)
    double fieldTop = 0;         // top edge of row 0
    bool readerBar = false;
    ReaderGeometry reader;
    std::vector<PatchPlace> places; // one per patch, in list order

    double printableWidth() const { return paperWidth - left - right; }
    double printableHeight() const { return paperHeight - top - bottom; }
};

// Paper of the settings as printed (orientation applied).
void orientedPaper(const PageSettings& settings, double& widthMm, double& heightMm);
// The size limits of the settings' layout on their paper.
SizeLimits sizeLimits(const PageSettings& settings);
// Lays out patchCount patches. KZR_OUT_OF_RANGE when not one patch fits the
// printable area, KZR_BAD_PARAMETER for an unknown layout.
ChartLayout layOut(const PageSettings& settings, int patchCount);

// Page height the header above the patches takes (title, information line,
// bar code) and the footer below (copyright).
constexpr double HeaderTextHeight = 11.0;
constexpr double FooterHeight = 4.0;
constexpr double LabelBand = 4.0;  // column letters above the patches
constexpr double RowLabelWidth = 6.0;
constexpr double StripGap = 4.0;   // between two hand-held strips

}
