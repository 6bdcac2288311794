// The patch layout of the measurement model: where each patch sits on the
// printed pages for the measuring device (the inverse of the chart
// generator's page layout), and the chart reader's geometry of the chart.
#include "MeasurementModel.h"

#include "TestChartInfo.h"
#include "TestChartWrapper.h"
#include "WorkflowModel.h"

#include <cmath>

namespace MeasurementModelLayout {

// The chart reader's geometry under its keys, in record order.
const char* const keys[] = {"NumberOfRows", "NumberOfColumns", "ChartSizeX", "BarSizeX", "BarSizeY",
                            "DistancePaperEdgeToBar", "DistBarToFirstLine", "MarkersDistance", "PatchSizeX",
                            "PatchSizeY", "MarkerPatchDistance"};

// The lengths of the record, in the order of keys[2] on.
float ChartReaderChartInfo::* const lengths[] = {
    &ChartReaderChartInfo::chartSizeX,        &ChartReaderChartInfo::barSizeX,
    &ChartReaderChartInfo::barSizeY,          &ChartReaderChartInfo::distancePaperEdgeToBar,
    &ChartReaderChartInfo::distBarToFirstLine, &ChartReaderChartInfo::markersDistance,
    &ChartReaderChartInfo::patchSizeX,        &ChartReaderChartInfo::patchSizeY,
    &ChartReaderChartInfo::markerPatchDistance};

// For these two workflow types the stored geometry counts as given. updateChartGeometry then
// leaves the chart's rows, columns and pages alone, and chartReaderChartInfo hands out the stored
// record without working it out again.
bool keepsStoredGeometry()
{
    const int type = WorkflowModel::getWorkflowType();
    return type == int(eWorkflowType::PrinterQA) || type == int(eWorkflowType::MeasureReferenceChart);
}

// Both callers count pages from 1 but rows and columns from 0.
void locate(Quvx::Patch& patch, int page, int row, int column)
{
    patch.location.page = page;
    patch.location.row = row;
    patch.location.column = column;
}

// Rounds up for counts of zero or more: 10 over 4 is 13 / 4 = 3. A divisor of 0 or less gives 0
// instead of a division fault, and assignRowColumnLocations takes 0 lines as nothing to lay out.
int ceilDiv(int n, int d)
{
    return d > 0 ? (n + d - 1) / d : 0;
}

}

void MeasurementModel::updatePatchLayout()
{
    updateMeasurementMode();
    layoutPatches();
}

void MeasurementModel::layoutPatches()
{
    assignPatchLocations(m_chart->pageCount(), m_chart->numberOfRows(), m_chart->numberOfColumns());
}

// Device 3 keeps a mode that was already chosen and only has 0 turned into 2. Devices 2, 4 and
// from 9 on are forced to 1 on each call, whatever was set before. The others keep their mode.
void MeasurementModel::updateMeasurementMode()
{
    const int device = m_chart->measurementDevice();
    if (device == 3) {
        if (m_chart->measurementMode == 0)
            m_chart->measurementMode = 2;
    } else if (device == 2 || device == 4 || device >= 9) {
        m_chart->measurementMode = 1;
    }
}

void MeasurementModel::assignPatchLocations(int pages, int rows, int columns)
{
    const int device = m_chart->measurementDevice();
    const int patches = m_chart->patchCount();
    switch (device) {
    case 0:
    case 1:
        // The line count comes from the patches, not from the chart's rows: 50 patches in 8
        // columns make 7 lines.
        assignRowColumnLocations(*m_chart, pages, MeasurementModelLayout::ceilDiv(patches, columns), columns);
        break;
    case 2:
    case 3:
        // The lines of all pages count as one tall grid, so 3 pages of 10 rows are 30 lines and a
        // column runs on from one page to the next.
        assignRowColumnLocations(*m_chart, pages, rows * pages, columns);
        break;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    // The all-in-one device's pages are laid out page by page, down the
    // columns, which on one page is column x rows + row.
    case 10:
        assignChartReaderLocations(pages, rows, columns);
        break;
    // A device without a case, such as 9, leaves the patches with the locations they already have.
    default:
        break;
    }
}

// Down the columns of all pages together: line l holds l, l + T, l + 2T ...
void MeasurementModel::assignRowColumnLocations(TestChartInfo& chart, int pages, int totalRows, int columns)
{
    // Also keeps the division by totalRows below from dividing by zero.
    if (totalRows <= 0)
        return;
    Quvx::PatchList_t& patches = chart.patchesRef();
    const int count = patches.size();
    // Takes off the columns that would hold no patch. With 45 patches on 6 lines of 10 columns, 15
    // places are free, 15 / 6 = 2 columns go and 8 stay, the last of them part filled.
    if (pages == 1 && count < totalRows * columns)
        columns -= (totalRows * columns - count) / totalRows;
    // Without rows per page every line stays on the first page.
    const int rowsPerPage = chart.numberOfRows();
    int page = 1;
    int row = 0;
    for (int line = 0; line < totalRows; ++line) {
        if (rowsPerPage > 0 && row >= rowsPerPage) {
            row = 0;
            ++page;
        }
        for (int column = 0; column < columns; ++column) {
            const int position = line + column * totalRows;
            // Positions grow with the column, so the first one past the end also ends the line.
            if (position >= count)
                break;
            MeasurementModelLayout::locate(patches[position], page, row, column);
        }
        ++row;
    }
}

// Page by page, down each column of the page.
void MeasurementModel::assignChartReaderLocations(int pages, int rows, int columns)
{
    if (rows <= 0 || columns <= 0)
        return;
    Quvx::PatchList_t& patches = m_chart->patchesRef();
    const int count = patches.size();
    for (int page = 1; page <= pages; ++page) {
        // The first patch of the page: with 20 rows and 30 columns, page 3 starts at 1200. A page
        // that would start past the last patch ends the layout, even if pages is higher.
        const int base = (page - 1) * rows * columns;
        if (base >= count)
            return;
        const int remaining = count - base;
        // A part-filled page uses only the columns it needs: 50 patches left at 20 rows take 3
        // columns.
        const int pageColumns = remaining < rows * columns ? MeasurementModelLayout::ceilDiv(remaining, rows) : columns;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < pageColumns; ++column) {
                // Neighbours in the list sit below each other: with 20 rows, row 4 of column 2 is
                // base + 44.
                const int position = base + row + column * rows;
                if (position >= count)
                    break;
                MeasurementModelLayout::locate(patches[position], page, row, column);
            }
        }
    }
}

// The geometry is read from the wrapper only after createGenerator reports a value above 0;
// otherwise the chart keeps its layout.
void MeasurementModel::recreateChartGenerator()
{
    if (!m_chartWrapper)
        return;
    if (m_chartWrapper->createGenerator(*m_chart) > 0)
        updateChartGeometry();
}

void MeasurementModel::updateChartGeometry()
{
    if (!m_chartWrapper || MeasurementModelLayout::keepsStoredGeometry())
        return;
    // A generator that cannot answer leaves the chart's layout as it was.
    const int strips = m_chartWrapper->stripCount();
    const int columns = m_chartWrapper->numberOfColumns();
    const int rows = m_chartWrapper->numberOfRows();
    // The three answers are checked together before the first is stored, so the chart never gets a
    // mix of new and old values. Zero passes as an answer.
    if (strips < 0 || columns < 0 || rows < 0)
        return;
    // The generator's strips serve as the chart's pages.
    m_chart->setNumberOfPages(strips);
    m_chart->setNumberOfColumns(columns);
    m_chart->setNumberOfRows(rows);
}

// Works the geometry out from the chart's own patch size, for use when the wrapper gives none.
// Patches under 6 mm on either side are refused, and so is a chart without a stated size, which
// reads as 0. On false, info is untouched.
bool MeasurementModel::computeChartReaderChartInfo(ChartReaderChartInfo& info)
{
    if (!isChartReader(m_chart->measurementDevice()))
        return false;
    const double width = m_chart->patchWidthValue();
    const double height = m_chart->patchHeightValue();
    if (width < 6.0 || height < 6.0)
        return false;
    info.numberOfRows = m_chart->numberOfRows();
    info.numberOfColumns = m_chart->numberOfColumns();
    fillChartReaderLengths(info, static_cast<float>(width), static_cast<float>(height), info.numberOfColumns);
    return true;
}

// For 20 columns of 8 by 8 mm patches the bar is 160 wide, the chart 188, the markers are 174
// apart and the first line lies 13 from the bar. barSizeX has to be set before the two lengths
// that build on it.
void MeasurementModel::fillChartReaderLengths(ChartReaderChartInfo& info, float w, float h, int columns)
{
    info.patchSizeX = w;
    info.patchSizeY = h;
    info.barSizeX = static_cast<float>(columns) * w;
    info.chartSizeX = 28.0f + info.barSizeX;
    info.barSizeY = 6.0f;
    info.distancePaperEdgeToBar = 35.0f;
    info.distBarToFirstLine = 0.5f * h + 9.0f;
    info.markersDistance = info.barSizeX + 14.0f;
    info.markerPatchDistance = 10.5f;
}

// The wrapper is asked first, and the computed geometry is the fallback. A result is stored before
// it is returned, so if both fail the caller gets the last stored record. info is written even
// when the answer is false, which means that rows or columns are 0.
bool MeasurementModel::chartReaderChartInfo(ChartReaderChartInfo& info)
{
    if (!MeasurementModelLayout::keepsStoredGeometry()) {
        ChartReaderChartInfo found;
        if ((m_chartWrapper && m_chartWrapper->chartReaderChartInfo(found)) || computeChartReaderChartInfo(found))
            storeChartReaderChartInfo(found);
    }
    info = m_chartReaderGeometry;
    return m_chartReaderGeometry.numberOfRows != 0 && m_chartReaderGeometry.numberOfColumns != 0;
}

void MeasurementModel::storeChartReaderChartInfo(const ChartReaderChartInfo& info)
{
    m_chartReaderGeometry = info;
}

// A device that is not a chart reader succeeds with nothing added. A chart reader without usable
// geometry fails before the first insert, so the map stays as it was.
bool MeasurementModel::chartReaderChartInfoToMap(QMap<QString, QString>& attributes)
{
    if (!isChartReader(m_chart->measurementDevice()))
        return true;
    ChartReaderChartInfo info;
    if (!chartReaderChartInfo(info))
        return false;
    using MeasurementModelLayout::keys;
    attributes.insert(QLatin1String(keys[0]), QString::number(info.numberOfRows));
    attributes.insert(QLatin1String(keys[1]), QString::number(info.numberOfColumns));
    using MeasurementModelLayout::lengths;
    // Entry i of lengths belongs to keys[2 + i], so the two tables must be changed together, along
    // with the 9 here and in setChartReaderChartInfo. Values get one decimal and are padded to
    // four characters, so 8 is written with a leading space as 8.0.
    for (int i = 0; i < 9; ++i)
        attributes.insert(QLatin1String(keys[2 + i]), QStringLiteral("%1").arg(double(info.*lengths[i]), 4, 'f', 1));
    return true;
}

// Starts from a new record and replaces the stored one as a whole: a key missing from the map does
// not keep its earlier value. Unknown keys are passed over, and text that is not a number reads as
// 0.
void MeasurementModel::setChartReaderChartInfo(const QMap<QString, QString>& attributes)
{
    using MeasurementModelLayout::keys;
    using MeasurementModelLayout::lengths;
    ChartReaderChartInfo info;
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        const QString& key = it.key();
        if (key == QLatin1String(keys[0])) {
            info.numberOfRows = it.value().toInt();
        } else if (key == QLatin1String(keys[1])) {
            info.numberOfColumns = it.value().toInt();
        } else {
            for (int i = 0; i < 9; ++i) {
                if (key == QLatin1String(keys[2 + i]))
                    info.*lengths[i] = static_cast<float>(it.value().toDouble());
            }
        }
    }
    storeChartReaderChartInfo(info);
}
