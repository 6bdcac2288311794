/*
 * Draws a chart page onto a raster by turning millimetre positions of the layout into pixels.
 * renderPage builds a Painter that bundles raster, transform and black, then passes it to the
 * drawing helpers, so the same code serves any scale and offset. Later drawing covers earlier
 * drawing, which makes the order of calls part of the result. Row and column counts are gathered
 * while the patches are drawn, so labels and corner marks come last. renderFullPage sizes a raster
 * for the saved resolution and runs the same path.
 */
#include "PageRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

namespace Quartzel::Charts {

namespace PageRendererDetail {

constexpr double TitleSize = 4.2;     // em, mm
constexpr double InfoSize = 3.0;
constexpr double LabelSize = 2.6;
constexpr double CopyrightSize = 2.4;
constexpr double BarcodeHeight = 9.0;
constexpr double BarcodeModule = 0.254; // 3 pixels at 300 ppi
constexpr int BarcodeQuietModules = 10;

struct Painter {
    PageRaster& raster;
    const PageTransform& transform;
    PixelValue black;

    // Rounds an absolute position, not a length, so two shapes that share an edge in millimetres
    // also share it in pixels.
    int px(double mm) const { return int(std::lround(transform.offsetX + mm * transform.scale)); }
    int py(double mm) const { return int(std::lround(transform.offsetY + mm * transform.scale)); }
    double size(double mm) const { return mm * transform.scale; }

    // The far edge is converted on its own instead of adding a rounded width; rounding errors
    // therefore do not add up across the field.
    void rect(double x, double y, double width, double height, const PixelValue& value)
    {
        raster.fillRect(px(x), py(y), px(x + width), py(y + height), value);
    }
    int text(const std::string& text, double x, double y, double em)
    {
        return drawText(raster, text, px(x), py(y), size(em), black);
    }
    // Text centred on x.
    void centredText(const std::string& text, double x, double y, double em)
    {
        // The width has to be measured at the same pixel size as the drawing, or the text would
        // sit off centre.
        const int width = textWidth(text, size(em));
        drawText(raster, text, px(x) - width / 2, py(y), size(em), black);
    }
};

// Columns are lettered (A … Z, AA …) and rows numbered, as the patches' names
// in measurement files are ("A8": column A, row 8).
std::string columnLabel(int column)
{
    // Letters form a count without a zero digit, hence the minus one at each step: column 0 gives
    // "A", 25 gives "Z", and 26 starts with value 27, which yields "A", then 26 / 26 = 1 and
    // another "A".
    std::string label;
    for (int value = column + 1; value > 0; value = (value - 1) / 26)
        label.insert(label.begin(), char('A' + (value - 1) % 26));
    return label;
}

// Text that cannot be encoded leaves the page without a bar code, and the rest of the page is
// still drawn.
void drawBarcode(Painter& painter, const ChartLayout& layout, const std::string& text)
{
    const std::vector<bool> modules = code128Modules(text);
    if (modules.empty())
        return;
    // A module is a whole number of pixels so that equal bars stay equally wide. At 300 ppi 0.254
    // mm gives 3; small scales would round to 0, so 1 is the least.
    const int module = std::max(1, int(std::lround(BarcodeModule * painter.transform.scale)));
    const int total = int(modules.size() + 2 * BarcodeQuietModules) * module;
    const int right = painter.px(layout.paperWidth - layout.right);
    const int top = painter.py(layout.top);
    const int bottom = painter.py(layout.top + BarcodeHeight);
    // The symbol is aligned to the right margin; its first bar starts after the left quiet zone.
    int x = right - total + BarcodeQuietModules * module;
    // Paper is laid under the whole symbol, quiet zones included, so a long title drawn before
    // cannot run into the bars.
    painter.raster.fillRect(right - total, top, right, bottom, paperValue(painter.raster.channels()));
    for (bool bar : modules) {
        if (bar)
            painter.raster.fillRect(x, top, x + module, bottom, painter.black);
        x += module;
    }
}

void drawReaderBar(Painter& painter, const ChartLayout& layout)
{
    const ReaderGeometry& reader = layout.reader;
    painter.rect(layout.fieldLeft, reader.distancePaperEdgeToBar, reader.barSizeX, reader.barSizeY, painter.black);
    // markerPatchDistance reaches to the outer edge of each marker: the left one starts that far
    // before the field, the right one ends that far past the bar.
    const double markerCentres[2] = {layout.fieldLeft - reader.markerPatchDistance + reader.markerWidth / 2,
                                     layout.fieldLeft + reader.barSizeX + reader.markerPatchDistance - reader.markerWidth / 2};
    for (double centre : markerCentres)
        painter.rect(centre - reader.markerWidth / 2, reader.distancePaperEdgeToBar, reader.markerWidth, reader.barSizeY,
                     painter.black);
}

// Small squares just outside the corners of the patch field: the table finds
// its corner patches by them.
void drawCornerMarks(Painter& painter, const ChartLayout& layout, int rows, int columns)
{
    const double mark = 1.5;
    const double gap = 0.8;
    const double left = layout.fieldLeft - gap - mark;
    // The last column counts with its patch width only, not a full pitch, so a gap between columns
    // does not push the mark outwards.
    const double right = layout.fieldLeft + (columns - 1) * layout.columnPitch + layout.patchWidth + gap;
    const double top = layout.fieldTop - gap - mark;
    const double bottom = layout.fieldTop + rows * layout.rowPitch + gap;
    for (double x : {left, right})
        for (double y : {top, bottom})
            painter.rect(x, y, mark, mark, painter.black);
}

bool isTable(int layout)
{
    return layout == LayoutTable || layout == LayoutTableDual || layout == LayoutTableCompatible;
}

// Rows are numbered on from the pages before, as the measure pages name them.
void drawLabels(Painter& painter, const ChartLayout& layout, int firstRow, int rows, int columns)
{
    const double columnLabelTop = layout.fieldTop - LabelBand + 0.4;
    for (int column = 0; column < columns; ++column)
        painter.centredText(columnLabel(column), layout.fieldLeft + column * layout.columnPitch + 0.5 * layout.patchWidth,
                            columnLabelTop, LabelSize);
    // The left position of row labels depends on the layout: from the reader's chart edge, from
    // the field's left edge on grey charts, otherwise from the page margin.
    double labelLeft = layout.left + 0.5;
    if (layout.readerBar)
        labelLeft = layout.reader.chartLeft + 3.5;
    else if (layout.layout == LayoutGreyChart || layout.layout == LayoutGreyChartLabelled)
        labelLeft = layout.fieldLeft - RowLabelWidth + 0.5;
    for (int row = 0; row < rows; ++row) {
        const double y = layout.fieldTop + row * layout.rowPitch + layout.patchHeight / 2 - LabelSize / 2;
        const std::string label = std::to_string(firstRow + row + 1);
        painter.text(label, labelLeft, y, LabelSize);
        if (layout.layout == LayoutGreyChartLabelled)
            painter.text(label, layout.fieldLeft + columns * layout.patchWidth + 0.5, y, LabelSize);
    }
}

// The mark sits in the patch's upper right corner, 0.5 mm from both edges. On an 8 x 10 mm patch
// its side is 2 mm. Values other than 1 and 2 draw nothing.
void drawGamutMark(Painter& painter, const PatchPlace& place, int mark)
{
    if (mark != 1 && mark != 2)
        return;
    const double side = std::min(place.width, place.height) / 4;
    const PixelValue value = mark == 1 ? paperValue(painter.raster.channels()) : painter.black;
    painter.rect(place.x + place.width - side - 0.5, place.y + 0.5, side, side, value);
}

}

using namespace PageRendererDetail;

PixelValue pixelValueOf(const std::vector<double>& device, int channels)
{
    // Channels without a device value stay 0 and surplus values are ignored. An ink of 40 %
    // becomes 102; results outside 0-255 are clamped before the narrowing cast.
    PixelValue value(size_t(channels), 0);
    for (int c = 0; c < channels && size_t(c) < device.size(); ++c) {
        const double v = channels == 3 ? device[size_t(c)] : device[size_t(c)] * 2.55;
        value[size_t(c)] = uint8_t(std::clamp(std::lround(v), 0L, 255L));
    }
    return value;
}

PixelValue paperValue(int channels)
{
    return PixelValue(size_t(channels), channels == 3 ? 255 : 0);
}

PixelValue blackValue(int channels)
{
    PixelValue value(size_t(channels), 0);
    if (channels >= 4)
        value[3] = 255;
    return value;
}

// The arguments of snprintf are fixed in infoLine, so the conversions must match them in kind and
// order. "%d/%d %.1f x %.1f %s" passes. A "*" width, which would take an argument of its own,
// fails the kind test.
bool isSafeInfoFormat(const std::string& format)
{
    // Conversion kinds in the order they must come: d, d, a float, a float, s.
    const char* const expected[] = {"d", "d", "f", "f", "s"};
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        if (++i >= format.size())
            return false;
        if (format[i] == '%')
            continue;
        while (i < format.size() && std::string("-+ #0").find(format[i]) != std::string::npos)
            ++i;
        while (i < format.size() && (std::isdigit(static_cast<unsigned char>(format[i])) || format[i] == '.'))
            ++i;
        if (i < format.size() && format[i] == 'l')
            ++i;
        // Also keeps next inside the five expected kinds for the lookup below.
        if (i >= format.size() || next >= 5)
            return false;
        const char kind = format[i];
        const bool isFloat = std::string("fFeEgG").find(kind) != std::string::npos;
        const bool ok = expected[next][0] == 'f' ? isFloat : (expected[next][0] == 'd' ? (kind == 'd' || kind == 'i') : kind == 's');
        if (!ok)
            return false;
        ++next;
    }
    // Plain text without conversions is accepted; a partial set such as "%d of %d" is not.
    return next == 0 || next == 5;
}

std::string infoLine(const std::string& format, int page, int pages, double width, double height, const char* unit)
{
    if (format.empty() || !isSafeInfoFormat(format))
        return std::string();
    char buffer[512];
    const int length = std::snprintf(buffer, sizeof buffer, format.c_str(), page, pages, width, height, unit);
    // snprintf returns the length the full text would have had, so it is cut to the 511 characters
    // the buffer can hold.
    return length < 0 ? std::string() : std::string(buffer, std::min(size_t(length), sizeof buffer - 1));
}

void renderPage(PageRaster& raster, const ChartLayout& layout, const PageContent& content, int page,
                const PageTransform& transform, bool inchUnits)
{
    Painter painter{raster, transform, blackValue(raster.channels())};
    painter.text(content.title, layout.left, layout.top, TitleSize);
    // Millimetres per unit: a 210 mm width is passed on as 21.0 cm or about 8.27 in.
    const double factor = inchUnits ? 25.4 : 10.0;
    painter.text(infoLine(content.infoFormat, page, layout.pages, layout.paperWidth / factor, layout.paperHeight / factor,
                          inchUnits ? "in" : "cm"),
                 layout.left, layout.top + 5.5, InfoSize);
    painter.text(content.copyright, layout.left, layout.paperHeight - layout.bottom - FooterHeight + 0.8, CopyrightSize);
    if (content.barcode)
        drawBarcode(painter, layout, barcodeText(page, content.title));
    if (layout.readerBar)
        drawReaderBar(painter, layout);

    int rows = 0;
    int columns = 0;
    std::map<int, int> rowsBefore;
    for (size_t i = 0; i < layout.places.size(); ++i) {
        // places and patchValues run in parallel, so patchValues needs an entry for each place
        // drawn; gamutMarks may be shorter or empty.
        const PatchPlace& place = layout.places[i];
        if (place.page < page)
            rowsBefore[place.page] = std::max(rowsBefore[place.page], place.row + 1);
        if (place.page != page)
            continue;
        rows = std::max(rows, place.row + 1);
        columns = std::max(columns, place.column + 1);
        painter.rect(place.x, place.y, place.width, place.height, content.patchValues[i]);
        if (i < content.gamutMarks.size())
            drawGamutMark(painter, place, content.gamutMarks[i]);
    }
    // A page without patches keeps its title, footer and codes but gets no labels.
    if (rows == 0)
        return;
    // Row indices start again on each page, so the earlier pages' row counts are summed: after two
    // pages of 30 rows the first label is 61.
    int firstRow = 0;
    for (const auto& before : rowsBefore)
        firstRow += before.second;
    drawLabels(painter, layout, firstRow, rows, columns);
    if (isTable(layout.layout))
        drawCornerMarks(painter, layout, rows, columns);
}

PageRaster renderFullPage(const ChartLayout& layout, const PageContent& content, int page, bool inchUnits)
{
    PageTransform transform;
    transform.scale = PageResolution / 25.4;
    // An A4 page of 210 x 297 mm becomes 2480 x 3508 pixels.
    const int width = int(std::lround(layout.paperWidth * transform.scale));
    const int height = int(std::lround(layout.paperHeight * transform.scale));
    PageRaster raster(width, height, content.channels, paperValue(content.channels));
    renderPage(raster, layout, content, page, transform, inchUnits);
    return raster;
}

}
