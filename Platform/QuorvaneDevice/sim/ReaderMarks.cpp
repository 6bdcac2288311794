#include "ReaderMarks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quvsim {

namespace readermarks {

// The printed marks as the reader expects them, in millimetres, and the
// slack it allows for print and paper.
constexpr double MarkerWidth = 7.0;
constexpr double MarkerGap = 3.5;
constexpr double BarHeight = 6.0;
constexpr double BarToPatches = 9.0;
constexpr double SmallestPatch = 6.0;
constexpr double LargestPatch = 25.0;
constexpr double Slack = 1.2;
// Blank paper this high below the patches ends the field.
constexpr double FieldEnd = 1.5;
// Share of a line of a strip that must match for the strip to hold one colour.
constexpr double Uniform = 0.98;

struct Run {
    int start = 0;
    int end = 0; // one past the last pixel
    int length() const { return end - start; }
    int middle() const { return (start + end) / 2; }
};

class Sheet
{
public:
    Sheet(const ChartPage& page, ChartColorModel model)
        : m_page(page), m_ink(model == ChartColorModel::Cmyk || model == ChartColorModel::MultiInk)
    {
    }

    bool valid() const
    {
        return m_page.width > 0 && m_page.height > 0 && m_page.channels > 0
               && size_t(m_page.pixels.size()) >= size_t(m_page.width) * size_t(m_page.height) * size_t(m_page.channels);
    }
    int width() const { return m_page.width; }
    int height() const { return m_page.height; }
    double perMmX() const { return m_page.dotsPerMmX; }
    double perMmY() const { return m_page.dotsPerMmY; }

    const quint8* at(int x, int y) const
    {
        return m_page.pixels.constData() + (size_t(y) * size_t(m_page.width) + size_t(x)) * size_t(m_page.channels);
    }
    // Black: full black ink on ink pages, dark in every channel otherwise.
    bool black(int x, int y) const
    {
        const quint8* p = at(x, y);
        if (m_ink)
            return m_page.channels >= 4 && p[3] >= 160;
        for (int c = 0; c < m_page.channels; ++c) {
            if (p[c] > 64)
                return false;
        }
        return true;
    }
    bool paper(int x, int y) const
    {
        const quint8* p = at(x, y);
        for (int c = 0; c < m_page.channels; ++c) {
            if (m_ink ? p[c] > 5 : p[c] < 250)
                return false;
        }
        return true;
    }
    bool same(const quint8* a, const quint8* b) const
    {
        for (int c = 0; c < m_page.channels; ++c) {
            if (std::abs(int(a[c]) - int(b[c])) > 8)
                return false;
        }
        return true;
    }
    // The runs of black along a pixel row.
    std::vector<Run> blackRuns(int y) const
    {
        std::vector<Run> runs;
        for (int x = 0; x < m_page.width; ++x) {
            if (!black(x, y))
                continue;
            Run run{x, x};
            while (x < m_page.width && black(x, y))
                ++x;
            run.end = x;
            runs.push_back(run);
        }
        return runs;
    }

private:
    const ChartPage& m_page;
    bool m_ink;
};

bool near(double value, double expected)
{
    return std::abs(value - expected) <= Slack;
}

// Marker, bar, marker along a pixel row: the index of the bar among the runs, or -1.
int barAmongRuns(const std::vector<Run>& runs, double perMm)
{
    for (size_t i = 1; i + 1 < runs.size(); ++i) {
        const Run& left = runs[i - 1];
        const Run& bar = runs[i];
        const Run& right = runs[i + 1];
        if (bar.length() / perMm >= SmallestPatch - Slack && near(left.length() / perMm, MarkerWidth)
            && near(right.length() / perMm, MarkerWidth) && near((bar.start - left.end) / perMm, MarkerGap)
            && near((right.start - bar.end) / perMm, MarkerGap))
            return int(i);
    }
    return -1;
}

// The pixel rows the columns are read along: the lower part of every patch
// row, below the gamut mark a patch may carry in its top right corner.
std::vector<int> columnLines(const Sheet& sheet, int top, int rows, double rowHeight)
{
    std::vector<int> lines;
    const int step = std::max(1, int(sheet.perMmY() / 2));
    for (int row = 0; row < rows; ++row) {
        const double origin = top + row * rowHeight;
        for (int y = int(std::ceil(origin + 0.4 * rowHeight)); y < int(origin + 0.9 * rowHeight); y += step)
            lines.push_back(y);
    }
    return lines;
}

// Whether the count rows between top and bottom each hold one colour along
// every pixel column across [left, right): read on the lower part of each
// row, below the gamut marks.
bool rowsUniform(const Sheet& sheet, int left, int right, int top, int bottom, int count)
{
    const double size = double(bottom - top) / count;
    const double inset = std::max(2.0, 0.12 * size);
    const int step = std::max(1, int(sheet.perMmY() / 4));
    const int lineStep = std::max(1, int(sheet.perMmX() / 2));
    for (int k = 0; k < count; ++k) {
        const double origin = top + k * size;
        const int first = int(std::ceil(origin + 0.35 * size));
        const int last = int(std::floor(origin + size - inset));
        const int middle = int(std::lround(origin + 0.7 * size));
        for (int x = left; x < right; x += lineStep) {
            int total = 0;
            int matched = 0;
            for (int y = first; y <= last; y += step) {
                ++total;
                matched += sheet.same(sheet.at(x, middle), sheet.at(x, y)) ? 1 : 0;
            }
            if (total == 0 || matched < Uniform * total)
                return false;
        }
    }
    return true;
}

// The smallest count of rows of SmallestPatch to LargestPatch that each hold one colour; 0 when none does.
int uniformRowCount(const Sheet& sheet, int left, int right, int top, int bottom)
{
    const double heightMm = (bottom - top) / sheet.perMmY();
    const int fewest = std::max(1, int(std::ceil(heightMm / (LargestPatch + 0.5))));
    const int most = int(std::floor(heightMm / (SmallestPatch - 0.5)));
    for (int count = fewest; count <= most; ++count) {
        if (rowsUniform(sheet, left, right, top, bottom, count))
            return count;
    }
    return 0;
}

// The column count: the first column ends at the nearest change of colour
// along the lines, the columns divide the bar, and every column holds one
// colour along every line. 0 when that does not fit.
int columnCount(const Sheet& sheet, int left, int right, const std::vector<int>& lines)
{
    const int edge = 2;
    int firstEnd = right - left;
    for (int y : lines) {
        const quint8* first = sheet.at(left + edge, y);
        for (int x = left + edge + 1; x < left + firstEnd; ++x) {
            if (!sheet.same(first, sheet.at(x, y))) {
                firstEnd = x - left;
                break;
            }
        }
    }
    const int count = int(std::lround(double(right - left) / firstEnd));
    if (count < 1)
        return 0;
    const double size = double(right - left) / count;
    if (std::abs(size - firstEnd) > std::max(3.0, 0.05 * size) || size / sheet.perMmX() < SmallestPatch - 0.5
        || size / sheet.perMmX() > LargestPatch + 0.5)
        return 0;
    const int step = std::max(1, int(sheet.perMmX() / 4));
    for (int k = 0; k < count; ++k) {
        const double origin = left + k * size;
        const int middle = int(std::lround(origin + size / 2));
        for (int y : lines) {
            int total = 0;
            int matched = 0;
            for (int x = int(std::ceil(origin + edge)); x <= int(std::floor(origin + size - edge)); x += step) {
                ++total;
                matched += sheet.same(sheet.at(middle, y), sheet.at(x, y)) ? 1 : 0;
            }
            if (total == 0 || matched < Uniform * total)
                return 0;
        }
    }
    return count;
}

}

bool findReaderMarks(const ChartPage& page, ChartColorModel model, ReaderMarks* marks)
{
    const readermarks::Sheet sheet(page, model);
    if (!sheet.valid())
        return false;
    const double perMmX = sheet.perMmX();
    const double perMmY = sheet.perMmY();
    for (int top = 0; top < sheet.height(); ++top) {
        std::vector<readermarks::Run> runs = sheet.blackRuns(top);
        const int bar = readermarks::barAmongRuns(runs, perMmX);
        if (bar < 0)
            continue;
        // Down to the bar's bottom edge at the middle of the bar and of both markers.
        const int columns[3] = {runs[size_t(bar) - 1].middle(), runs[size_t(bar)].middle(), runs[size_t(bar) + 1].middle()};
        int bottom = top;
        while (bottom < sheet.height() && sheet.black(columns[0], bottom) && sheet.black(columns[1], bottom)
               && sheet.black(columns[2], bottom))
            ++bottom;
        if (!readermarks::near((bottom - top) / perMmY, readermarks::BarHeight))
            continue;
        // The edges along the bar's middle line.
        runs = sheet.blackRuns((top + bottom) / 2);
        const int middleBar = readermarks::barAmongRuns(runs, perMmX);
        if (middleBar < 0)
            continue;
        const readermarks::Run& left = runs[size_t(middleBar) - 1];
        const readermarks::Run& found = runs[size_t(middleBar)];
        const readermarks::Run& right = runs[size_t(middleBar) + 1];
        ReaderMarks result;
        result.barLeft = found.start / perMmX;
        result.barWidth = found.length() / perMmX;
        result.barTop = top / perMmY;
        result.barHeight = (bottom - top) / perMmY;
        result.leftMarkerCentre = (left.start + left.end) / 2.0 / perMmX;
        result.markerDistance = ((right.start + right.end) - (left.start + left.end)) / 2.0 / perMmX;
        result.markerToPatches = (found.start - left.start) / perMmX;
        if (!readermarks::near(result.markerDistance, result.barWidth + 2 * readermarks::MarkerGap + readermarks::MarkerWidth))
            continue;
        *marks = result;
        return true;
    }
    return false;
}

bool findReaderGrid(const ChartPage& page, ChartColorModel model, const ReaderMarks& marks, ReaderGrid* grid)
{
    const readermarks::Sheet sheet(page, model);
    if (!sheet.valid())
        return false;
    const int left = int(std::lround(marks.barLeft * sheet.perMmX()));
    const int right = int(std::lround((marks.barLeft + marks.barWidth) * sheet.perMmX()));
    const int top = int(std::lround((marks.barTop + marks.barHeight + readermarks::BarToPatches) * sheet.perMmY()));
    if (left < 0 || right > sheet.width() || right - left < 4 || top >= sheet.height())
        return false;
    // The field ends where blank paper runs across its whole width.
    const int blankEnd = std::max(1, int(std::lround(readermarks::FieldEnd * sheet.perMmY())));
    int bottom = sheet.height();
    int blank = 0;
    for (int y = top; y < sheet.height(); ++y) {
        bool empty = true;
        for (int x = left + 2; x < right - 2 && empty; ++x)
            empty = sheet.paper(x, y);
        blank = empty ? blank + 1 : 0;
        if (blank >= blankEnd) {
            bottom = y + 1 - blank;
            break;
        }
    }
    if (blank > 0 && blank < blankEnd)
        bottom = sheet.height() - blank;
    if ((bottom - top) / sheet.perMmY() < readermarks::SmallestPatch - 0.5)
        return false;
    const int rows = readermarks::uniformRowCount(sheet, left, right, top, bottom);
    if (rows <= 0)
        return false;
    const int columns =
        readermarks::columnCount(sheet, left, right, readermarks::columnLines(sheet, top, rows, double(bottom - top) / rows));
    if (columns <= 0)
        return false;
    grid->rows = rows;
    grid->columns = columns;
    grid->patchWidth = (right - left) / sheet.perMmX() / columns;
    grid->patchHeight = (bottom - top) / sheet.perMmY() / rows;
    return true;
}

}
