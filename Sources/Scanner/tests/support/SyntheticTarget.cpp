/*
 * Draws synthetic scanner targets whose true corners and patch colours are known. Each target
 * builder turns spectra into colours with a simulated scanner, describes the unturned picture as a
 * function of x and y, and passes that to render(), which turns, samples, blurs, adds noise and
 * sends the pixels to writeTiff(). truthOf() applies the same turn to the design corners, so a
 * Scan's corners match its picture. The spectra, rgb and lab lists of a Scan run in parallel, one
 * entry per patch, and hold values from before blur and noise. If a file cannot be written, the
 * builder returns an empty Scan.
 */
#include "SyntheticTarget.h"

#include <tiffio.h>

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace SyntheticTarget {

namespace {

using SpectralScan::Spectrum;
using SpectralScan::Vec3;
using Colour = std::array<double, 3>;

constexpr double pi = 3.14159265358979323846;
// Reflectances of the printed surround, the crop marks and the white base.
constexpr double surroundReflectance = 0.012;
constexpr double markReflectance = 0.85;
constexpr double lidReflectance = 0.86;

// A design: its colour (0-255 per channel) at a point of the unturned target.
using Design = std::function<Colour(double x, double y)>;

Colour colourOf(const SpectralScan::Scanner& scanner, const Spectrum& spectrum)
{
    const Vec3 rgb = scanner.rgb(spectrum);
    return {rgb[0], rgb[1], rgb[2]};
}

// Rotates p about (cx, cy). As y grows downwards, a positive angle turns clockwise on the screen:
// with 90 degrees the point (cx + 1, cy) goes to (cx, cy + 1). Negating the angle gives the exact
// way back, which render() relies on.
QPointF turned(const QPointF& p, double degrees, double cx, double cy)
{
    const double a = degrees * pi / 180, c = std::cos(a), s = std::sin(a);
    return {c * (p.x() - cx) - s * (p.y() - cy) + cx, s * (p.x() - cx) + c * (p.y() - cy) + cy};
}

// Blurs a plane in place, first along the rows and then along the columns, which equals a square
// Gaussian kernel at much less work. The kernel reaches three sigma to each side: sigma 0.7 gives
// a radius of ceil(2.1) = 3 and seven weights.
void gaussianBlur(std::vector<double>& plane, int w, int h, double sigma)
{
    if (sigma <= 0)
        return;
    const int radius = int(std::ceil(3 * sigma));
    std::vector<double> kernel(size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[size_t(i + radius)] = std::exp(-0.5 * i * i / (sigma * sigma));
    // The weights must add up to 1 or flat areas would change their level; at sigma 0.7 the raw
    // sum is about 1.75.
    for (double& k : kernel)
        k /= sum;
    std::vector<double> temp(plane.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double v = 0;
                for (int i = -radius; i <= radius; ++i) {
                    // Beyond the border the nearest edge pixel is repeated, so the rim of the
                    // picture does not darken.
                    const int xx = pass == 0 ? std::clamp(x + i, 0, w - 1) : x;
                    const int yy = pass == 1 ? std::clamp(y + i, 0, h - 1) : y;
                    v += kernel[size_t(i + radius)] * plane[size_t(yy) * size_t(w) + size_t(xx)];
                }
                temp[size_t(y) * size_t(w) + size_t(x)] = v;
            }
        // Makes the first pass's result the input of the second, and after the second leaves the
        // finished values in plane.
        plane.swap(temp);
    }
}

// Renders the design turned about the picture's centre (3 x 3 samples per
// pixel where the design changes inside it), blurs, adds noise and writes an
// uncompressed 8-bit TIFF.
bool render(const QString& path, int w, int h, const Design& design, const Settings& settings)
{
    std::array<std::vector<double>, 3> planes;
    for (auto& plane : planes)
        plane.assign(size_t(w) * size_t(h), 0.0);
    const double cx = w / 2.0, cy = h / 2.0;
    // Works backwards from a picture point to the unturned design, hence the negated angle. Every
    // pixel finds a colour this way, whereas turning the design forwards would leave gaps.
    const auto sample = [&](double x, double y) {
        const QPointF at = turned(QPointF(x, y), -settings.rotation, cx, cy);
        return design(at.x(), at.y());
    };
    // The design at the pixel corners of the row above and below.
    std::vector<Colour> upper(size_t(w) + 1), lower(size_t(w) + 1);
    for (int x = 0; x <= w; ++x)
        upper[size_t(x)] = sample(x, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x <= w; ++x)
            lower[size_t(x)] = sample(x, y + 1);
        for (int x = 0; x < w; ++x) {
            const Colour& a = upper[size_t(x)];
            Colour sum = a;
            // Four equal corners mark the pixel as flat, and it takes that colour without further
            // sampling. A detail lying wholly between the corners would go unseen, so a design's
            // shapes have to be wider than a pixel; the crop marks are three rows thick.
            if (a != upper[size_t(x) + 1] || a != lower[size_t(x)] || a != lower[size_t(x) + 1]) {
                sum = {0, 0, 0};
                for (int j = 0; j < 3; ++j)
                    for (int i = 0; i < 3; ++i) {
                        // The samples sit at 1/6, 1/2 and 5/6 of the pixel in both directions and
                        // weigh 1/9 each. A vertical edge that covers the left third of a pixel
                        // thus gives it one third of the left colour.
                        const Colour c = sample(x + (i + 0.5) / 3, y + (j + 0.5) / 3);
                        for (size_t k = 0; k < 3; ++k)
                            sum[k] += c[k] / 9;
                    }
            }
            for (size_t k = 0; k < 3; ++k)
                planes[k][size_t(y) * size_t(w) + size_t(x)] = sum[k];
        }
        // The corners below this row are the corners above the next one, so each line of corners
        // is computed once.
        upper.swap(lower);
    }
    // One generator runs on through all three planes, so the channels get different noise while
    // the same seed repeats the same picture.
    std::mt19937 random(settings.seed);
    // The distribution needs a deviation above zero, hence the tiny floor; with noise at 0 nothing
    // is drawn from it.
    std::normal_distribution<double> noise(0.0, std::max(settings.noise, 1e-9));
    for (auto& plane : planes) {
        // Blur comes before noise, as blurring afterwards would smooth the noise away and tie
        // neighbouring pixels together.
        gaussianBlur(plane, w, h, settings.blur);
        if (settings.noise > 0)
            for (double& v : plane)
                v += noise(random);
    }
    TiffVariant variant;
    variant.xResolution = variant.yResolution = settings.resolution;
    return writeTiff(path, w, h, variant, [&](int x, int y) {
        std::array<uint16_t, 3> rgb{};
        // Rounds to a whole 8-bit level and spreads it over 16 bits, as 255 * 257 is 65535. A
        // value of 127.6 becomes 128 and then 32896, and writeTiff() gets exactly 128 back when it
        // divides by 257. Clamping comes first because noise can push a value below 0 or above
        // 255.
        for (size_t k = 0; k < 3; ++k)
            rgb[k] = uint16_t(std::lround(std::clamp(planes[k][size_t(y) * size_t(w) + size_t(x)], 0.0, 255.0)) * 257);
        return rgb;
    });
}

// Truth of a turned design point, as pixel coordinates of the scan.
QPointF truthOf(const QPointF& designPoint, int w, int h, const Settings& settings)
{
    return turned(designPoint, settings.rotation, w / 2.0, h / 2.0);
}

// A horizontal light line of three rows, ending at (endX, edgeY): its bottom
// row at edgeY for the upper marks, its top row for the lower ones.
bool onMark(double x, double y, double endX, double edgeY, bool upper, bool left)
{
    // The line runs outwards from the field and includes the end column itself, 31 columns in all:
    // endX - 30 to endX on the left, endX to endX + 30 on the right. With edgeY 60 an upper mark
    // fills rows 58 to 60 and a lower one rows 60 to 62.
    const double length = 30;
    const bool across = left ? (x >= endX - length && x < endX + 1) : (x >= endX && x < endX + length + 1);
    const bool down = upper ? (y >= edgeY - 2 && y < edgeY + 1) : (y >= edgeY && y < edgeY + 3);
    return across && down;
}

// Inverts the CIE Lab formula for a D50 white, with Y scaled to 100. Lab 50, 0, 0 gives fy = 66 /
// 116 = 0.569, whose cube makes Y about 18.42. Very dark colours use the straight part of the
// curve, which brings L 0 to exactly 0.
Vec3 xyzOfLab(const Vec3& lab)
{
    const double fy = (lab[0] + 16) / 116, fx = fy + lab[1] / 500, fz = fy - lab[2] / 200;
    const auto inverse = [](double f) { return f * f * f > 216.0 / 24389.0 ? f * f * f : (116 * f - 16) * 27.0 / 24389.0; };
    return {0.9642 * inverse(fx) * 100, inverse(fy) * 100, 0.8249 * inverse(fz) * 100};
}

// Fields are parted by single blanks, so a name must not contain one, nor a percent marker that a
// later arg() would fill. hctTarget() cuts the leading id off again.
QString labLine(int id, const QString& name, const Vec3& lab)
{
    const Vec3 xyz = xyzOfLab(lab);
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
        .arg(id)
        .arg(name)
        .arg(xyz[0], 0, 'f', 4)
        .arg(xyz[1], 0, 'f', 4)
        .arg(xyz[2], 0, 'f', 4)
        .arg(lab[0], 0, 'f', 4)
        .arg(lab[1], 0, 'f', 4)
        .arg(lab[2], 0, 'f', 4);
}

bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // write() returns -1 on failure, so an empty text still counts as written.
    return file.write(text.toUtf8()) >= 0;
}

// The 98 cells of the HCT grid that hold no patch.
bool hctCellIsEmpty(int row, int column)
{
    const auto inside = [column](int a, int b) { return column >= a && column <= b; };
    switch (row) {
    case 0: return inside(2, 13) || inside(16, 26);
    case 19: return inside(0, 12);
    case 20: return inside(1, 12);
    case 21: return inside(2, 13) || inside(16, 23);
    // Rows 1, 10 and 11 are full, while the other rows handled here lack their first and last
    // cell. Of the 22 * 29 = 638 cells 540 hold a patch.
    default:
        if ((row >= 2 && row <= 9) || (row >= 12 && row <= 18))
            return column == 0 || column == 28;
        return false;
    }
}

// Mirrors the digits of index at the radix point: 6 is 110 in base 2 and becomes 0.011, that is
// 0.375. Results lie from 0 up to but not including 1. Consecutive indices with a different prime
// base per axis spread evenly over the space, and without any random numbers.
double radicalInverse(uint32_t index, uint32_t base)
{
    double result = 0, f = 1.0 / base;
    for (; index; index /= base, f /= base)
        result += f * double(index % base);
    return result;
}

}

Scan it8Target(const QString& folder, const QString& name, int /*kind*/, const Settings& settings,
               const QString& descriptor)
{
    const SpectralScan::Scanner scanner(settings.scanner);
    // At a resolution of 200 the pitch is 47 pixels. The field spans 23 by 13 pitches for 22 by 12
    // patches, which leaves half a pitch of surround on every side.
    const double pitch = std::round(0.235 * settings.resolution);
    const double overhang = 45, depth = 120;
    const double left = overhang + 40, top = 60;
    const double fieldWidth = 23 * pitch, fieldHeight = 13 * pitch;
    Scan scan;
    scan.width = int(left + fieldWidth + overhang + 40);
    scan.height = int(top + fieldHeight + depth + 130);
    // The order is top left, top right, bottom left, bottom right, and scan.corners keeps it.
    // TargetRecognitionLibrary::corner() numbers the last two the other way round, so an index
    // cannot be carried over.
    const QPointF design[4] = {{left, top}, {left + fieldWidth, top}, {left, top + fieldHeight},
                               {left + fieldWidth, top + fieldHeight}};
    for (const Spectrum& s : SpectralScan::it8Field())
        scan.spectra.append(s);
    for (const Spectrum& s : SpectralScan::greyRamp())
        scan.spectra.append(s);
    QVector<Colour> colours;
    // The field's patches come first, row by row, and the grey ramp follows. Both the drawing and
    // writeIt8Reference() expect the ramp to begin at index 264, which is 22 * 12.
    for (const Spectrum& s : qAsConst(scan.spectra)) {
        colours.append(colourOf(scanner, s));
        scan.rgb.append({colours.last()[0], colours.last()[1], colours.last()[2]});
        scan.lab.append(SpectralScan::labOf(s));
    }
    // Only the drawn ramp is reversed. The lists in scan and the reference file keep their order,
    // so picture and reference then run in opposite directions.
    if (settings.reverseRamp)
        std::reverse(colours.begin() + 264, colours.end());
    const Colour surround = colourOf(scanner, SpectralScan::neutralSpectrum(surroundReflectance));
    const Colour mark = colourOf(scanner, SpectralScan::neutralSpectrum(markReflectance));
    const double bandLeft = left - overhang, bandWidth = fieldWidth + 2 * overhang, cell = bandWidth / 25;
    const Design drawing = [=](double x, double y) -> Colour {
        // Patches begin half a pitch inside the field, so a half is taken off before rounding
        // down. With left 85 and pitch 47, x = 108.5 gives column 0 and x = 108 gives -1, the
        // surround. Without floor() the conversion to int would turn -0.3 into 0 and widen the
        // first patch.
        const int column = int(std::floor((x - left) / pitch - 0.5)), row = int(std::floor((y - top) / pitch - 0.5));
        if (column >= 0 && column < 22 && row >= 0 && row < 12)
            return colours[row * 22 + column];
        const double bandTop = top + fieldHeight;
        // The ramp fills the middle 70 percent of the strip, from 18 to 102 pixels below the
        // field, and so stays clear of the lower marks. The strip is 25 cells wide for 24 steps,
        // with half a cell free at each end.
        if (y >= bandTop + 0.15 * depth && y < bandTop + 0.85 * depth) {
            const int step = int(std::floor((x - bandLeft) / cell - 0.5));
            if (step >= 0 && step < 24)
                return colours[264 + step];
        }
        if (onMark(x, y, design[0].x(), design[0].y(), true, true) || onMark(x, y, design[1].x(), design[1].y(), true, false)
            || onMark(x, y, design[2].x(), design[2].y(), false, true)
            || onMark(x, y, design[3].x(), design[3].y(), false, false))
            return mark;
        return surround;
    };
    for (int i = 0; i < 4; ++i)
        scan.corners[size_t(i)] = truthOf(design[i], scan.width, scan.height, settings);
    scan.imagePath = folder + QLatin1Char('/') + name + QStringLiteral(".tif");
    scan.referencePath = folder + QLatin1Char('/') + name + QStringLiteral("_reference.txt");
    if (!render(scan.imagePath, scan.width, scan.height, drawing, settings)
        || !writeIt8Reference(scan.referencePath, scan.lab, descriptor))
        return Scan();
    return scan;
}

Scan hctTarget(const QString& folder, const QString& name, const Settings& settings)
{
    const SpectralScan::Scanner scanner(settings.scanner);
    const double pitch = std::round(0.3 * settings.resolution);
    // Margins alike on both sides, so a target turned half way keeps its
    // marks clear of the bottom strip the mark search leaves out.
    const double left = 80, top = 170;
    // The program samples between the marks moved 13 pixels out, one pitch
    // outside the outermost patch centres.
    const double outerWidth = 30 * pitch, outerHeight = 23 * pitch;
    Scan scan;
    scan.width = int(left + outerWidth + 80);
    scan.height = int(top + outerHeight + 170);
    const QPointF design[4] = {{left + 13, top + 13}, {left + outerWidth - 13, top + 13},
                               {left + 13, top + outerHeight - 13}, {left + outerWidth - 13, top + outerHeight - 13}};
    QVector<Colour> cells(22 * 29);
    // Starts at 1 because index 0 would give 0 in all four bases. It moves on only when a cell
    // takes a mixture, so empty cells leave no gaps in the sequence.
    uint32_t next = 1;
    for (int r = 0; r < 22; ++r)
        for (int c = 0; c < 29; ++c) {
            // Empty cells keep this mid grey. Row 1 becomes a ramp in equal density steps, from
            // 0.86 in column 0 down to 0.86 * 10^-2.2, about 0.0054, in column 28.
            Spectrum s = SpectralScan::neutralSpectrum(0.3);
            if (r == 0 && c == 0)
                s = SpectralScan::neutralSpectrum(0.88);
            else if (r == 21 && c == 28)
                s = SpectralScan::dyeSpectrum(2.4, 2.4, 2.2, 0.4);
            else if (r == 1)
                s = SpectralScan::neutralSpectrum(0.86 * std::pow(10.0, -2.2 * c / 28.0));
            else if (!hctCellIsEmpty(r, c)) {
                s = SpectralScan::dyeMixture(radicalInverse(next, 2), radicalInverse(next, 3), radicalInverse(next, 5),
                                             radicalInverse(next, 7));
                ++next;
            }
            cells[r * 29 + c] = colourOf(scanner, s);
            // Empty cells are drawn but not recorded. The loop that writes the reference walks the
            // grid in the same order with the same test, which is what keeps its index in step
            // with scan.lab.
            if (!hctCellIsEmpty(r, c)) {
                const Colour& colour = cells[r * 29 + c];
                scan.spectra.append(s);
                scan.rgb.append({colour[0], colour[1], colour[2]});
                scan.lab.append(SpectralScan::labOf(s));
            }
        }
    const Colour surround = colourOf(scanner, SpectralScan::neutralSpectrum(surroundReflectance));
    const Colour mark = colourOf(scanner, SpectralScan::neutralSpectrum(markReflectance));
    const Design drawing = [=](double x, double y) -> Colour {
        const int column = int(std::floor((x - left) / pitch - 0.5)), row = int(std::floor((y - top) / pitch - 0.5));
        if (column >= 0 && column < 29 && row >= 0 && row < 22)
            return cells[row * 29 + column];
        if (onMark(x, y, design[0].x(), design[0].y(), true, true) || onMark(x, y, design[1].x(), design[1].y(), true, false)
            || onMark(x, y, design[2].x(), design[2].y(), false, true)
            || onMark(x, y, design[3].x(), design[3].y(), false, false))
            return mark;
        return surround;
    };
    // The half turn goes into both the picture and the true corners. Entry 0 still means the
    // design's top left corner, which then lies at the lower right of the picture.
    Settings turnedSettings = settings;
    if (settings.turnedHalfWay)
        turnedSettings.rotation += 180;
    for (int i = 0; i < 4; ++i)
        scan.corners[size_t(i)] = truthOf(design[i], scan.width, scan.height, turnedSettings);
    scan.imagePath = folder + QLatin1Char('/') + name + QStringLiteral(".tif");
    scan.referencePath = folder + QLatin1Char('/') + name + QStringLiteral("_reference.txt");
    QString text;
    QTextStream out(&text);
    out << "HCT\nORIGINATOR \"Palimor tests, synthetic target\"\nMEDIA_TYPE REFLECTION\nMEDIA_SIZE 4x5\n"
        << "DAY 1\nMONTH 5\nYEAR 2024\nPATCHES_ACTIVE " << scan.lab.size() << "\nROWS_ALPHA 22\n"
        << "BEGIN_DATA_FORMAT\nSAMPLE_ID XYZ_X XYZ_Y XYZ_Z LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    int index = 0;
    for (int r = 0; r < 22; ++r)
        for (int c = 0; c < 29; ++c)
            if (!hctCellIsEmpty(r, c)) {
                // Row letter and two-digit column counted from 1: the first cell is A01, the last
                // V29.
                const QString id = QChar(QLatin1Char('A' + r)) + QStringLiteral("%1").arg(c + 1, 2, 10, QLatin1Char('0'));
                // Drops the running number, as the data format declared above starts with
                // SAMPLE_ID, here the patch name.
                out << labLine(index, id, scan.lab[index]).section(QLatin1Char(' '), 1);
                ++index;
            }
    out << "END_DATA\n";
    out.flush();
    if (!render(scan.imagePath, scan.width, scan.height, drawing, turnedSettings) || !writeText(scan.referencePath, text))
        return Scan();
    return scan;
}

// The spectra are laid out row by row and must number at least rows * columns, since the drawing
// indexes them without a check. There are no crop marks and no reference file, so referencePath
// stays unset.
Scan chartTarget(const QString& folder, const QString& name, int rows, int columns, const QVector<Spectrum>& spectra,
                 const Settings& settings)
{
    const SpectralScan::Scanner scanner(settings.scanner);
    const double patch = std::round(0.45 * settings.resolution), frame = std::round(0.2 * settings.resolution);
    const double fieldWidth = columns * patch, fieldHeight = rows * patch;
    // Leaves a light margin of frame + 60 pixels outside the dark frame. At a resolution of 200
    // the frame is 40 wide, the margin 100, and the field starts at 140.
    const double left = 2 * frame + 60, top = 2 * frame + 60;
    Scan scan;
    scan.width = int(2 * left + fieldWidth);
    scan.height = int(2 * top + fieldHeight);
    QVector<Colour> colours;
    for (const Spectrum& s : spectra) {
        colours.append(colourOf(scanner, s));
        scan.spectra.append(s);
        scan.rgb.append({colours.last()[0], colours.last()[1], colours.last()[2]});
        scan.lab.append(SpectralScan::labOf(s));
    }
    const Colour lid = colourOf(scanner, SpectralScan::neutralSpectrum(lidReflectance));
    const Colour dark = colourOf(scanner, SpectralScan::neutralSpectrum(surroundReflectance));
    const Design drawing = [=](double x, double y) -> Colour {
        // Patches fill the field from its very corner and touch each other, so no half pitch is
        // taken off here.
        const int column = int(std::floor((x - left) / patch)), row = int(std::floor((y - top) / patch));
        if (column >= 0 && column < columns && row >= 0 && row < rows)
            return colours[row * columns + column];
        // Tested after the patches, so only the ring around the field turns dark.
        if (x >= left - frame && x < left + fieldWidth + frame && y >= top - frame && y < top + fieldHeight + frame)
            return dark;
        return lid;
    };
    const QPointF design[4] = {{left, top}, {left + fieldWidth, top}, {left, top + fieldHeight},
                               {left + fieldWidth, top + fieldHeight}};
    for (int i = 0; i < 4; ++i)
        scan.corners[size_t(i)] = truthOf(design[i], scan.width, scan.height, settings);
    scan.imagePath = folder + QLatin1Char('/') + name + QStringLiteral(".tif");
    if (!render(scan.imagePath, scan.width, scan.height, drawing, settings))
        return Scan();
    return scan;
}

// Reads the 36 spectral values per row from a tab-separated reference file. A file that cannot be
// opened gives an empty list.
QVector<Spectrum> referenceSpectra(const QString& path)
{
    QFile file(path);
    QVector<Spectrum> spectra;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return spectra;
    bool data = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line == QLatin1String("BEGIN_DATA")) {
            data = true;
            continue;
        }
        if (!data || line == QLatin1String("END_DATA"))
            continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        // Five leading columns and 36 bands make 41 fields; shorter lines, blank ones among them,
        // are skipped.
        if (parts.size() < 41)
            continue;
        Spectrum s{};
        for (int b = 0; b < 36; ++b)
            s[size_t(b)] = parts[5 + b].toDouble();
        spectra.append(s);
    }
    return spectra;
}

bool writeIt8Reference(const QString& path, const QVector<Vec3>& lab, const QString& descriptor)
{
    QString text;
    QTextStream out(&text);
    // The heading's own lines first; what it leaves out is filled in, with a
    // descriptor that names the target's standard only when no maker does.
    const bool hasOriginator = descriptor.contains(QLatin1String("\nORIGINATOR"));
    out << descriptor << "\n";
    if (!hasOriginator)
        out << "ORIGINATOR \"Palimor tests, synthetic target\"\n";
    // The keywords are searched with a line break in front, so they count only at the start of a
    // line after the first. That first line names the standard: a descriptor of just "IT8.7/2"
    // yields "Synthetic IT8.7/2 target, not a real one".
    if (!descriptor.contains(QLatin1String("\nDESCRIPTOR")))
        out << "DESCRIPTOR \"Synthetic " << (hasOriginator ? QString() : descriptor.section(QLatin1Char('\n'), 0, 0) + " ")
            << "target, not a real one\"\n";
    out << "PROD_DATE \"2024:05\"\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
        << "SAMPLE_ID SAMPLE_NAME XYZ_X XYZ_Y XYZ_Z LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
        << "NUMBER_OF_SETS " << lab.size() << "\nBEGIN_DATA\n";
    // The makers' files have plain data; the others a column line first.
    if (!hasOriginator)
        out << "#ID\n";
    for (int i = 0; i < lab.size(); ++i) {
        // Index 0 becomes A01, 23 becomes B02 and 263 becomes L22; the ramp follows from GS00 at
        // index 264.
        const QString name = i < 264 ? QChar(QLatin1Char('A' + i / 22)) + QStringLiteral("%1").arg(i % 22 + 1, 2, 10, QLatin1Char('0'))
                                     : QStringLiteral("GS%1").arg(i - 264, 2, 10, QLatin1Char('0'));
        out << labLine(i + 1, name, lab[i]);
    }
    out << "END_DATA\n";
    out.flush();
    return writeText(path, text);
}

bool writeTiff(const QString& path, int width, int height, const TiffVariant& variant,
               const std::function<std::array<uint16_t, 3>(int, int)>& pixel)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    // Set at most one of cmyk, palette and bilevel: the sample count, bit depth and photometric
    // tag test them in different orders and would disagree.
    const int samples = variant.cmyk ? 4 : (variant.palette || variant.bilevel) ? 1 : 3;
    const int bits = variant.bilevel ? 1 : variant.palette ? 8 : variant.bits;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(bits));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(variant.compression));
    const uint16_t photometric = variant.cmyk ? PHOTOMETRIC_SEPARATED
        : variant.palette                     ? PHOTOMETRIC_PALETTE
        : variant.bilevel                     ? PHOTOMETRIC_MINISBLACK
                                              : PHOTOMETRIC_RGB;
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(variant.xResolution));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(variant.yResolution));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
    std::vector<uint16_t> map[3];
    if (variant.palette) {
        // An 8-bit palette needs 256 entries per channel. The 216 filled below are a cube of six
        // levels per channel, 13107 being 65535 / 5, and the rest stay black. Entry 47 = 1 * 36 +
        // 1 * 6 + 5 holds 13107, 13107, 65535.
        for (auto& m : map)
            m.resize(256, 0);
        for (int i = 0; i < 216; ++i) {
            map[0][size_t(i)] = uint16_t((i / 36) * 13107);
            map[1][size_t(i)] = uint16_t(((i / 6) % 6) * 13107);
            map[2][size_t(i)] = uint16_t((i % 6) * 13107);
        }
        TIFFSetField(tiff, TIFFTAG_COLORMAP, map[0].data(), map[1].data(), map[2].data());
    }
    // One value per sample of the pixel, as the layout stores it.
    const auto sampleValues = [&](int x, int y) {
        const std::array<uint16_t, 3> rgb = pixel(x, y);
        std::vector<unsigned> values;
        if (variant.cmyk) {
            for (int k = 0; k < 3; ++k)
                values.push_back(255u - rgb[size_t(k)] / 257u);
            values.push_back(0);
        } else if (variant.palette) {
            // Picks the nearest of the six levels per channel and numbers the entry as the colour
            // map does. Level 128 arrives as 32896, is 2.51 steps and becomes step 3.
            values.push_back(unsigned(std::lround(rgb[0] / 13107.0)) * 36 + unsigned(std::lround(rgb[1] / 13107.0)) * 6
                             + unsigned(std::lround(rgb[2] / 13107.0)));
        } else if (variant.bilevel) {
            values.push_back((rgb[0] + rgb[1] + rgb[2]) / 3 > 32767 ? 1 : 0);
        } else {
            for (int k = 0; k < 3; ++k)
                values.push_back(bits == 16 ? rgb[size_t(k)] : rgb[size_t(k)] / 257u);
        }
        return values;
    };
    // Fills out with one row of count pixels, rounded up to whole bytes: ten bilevel pixels take
    // two. Coordinates past the right or bottom edge are clamped, so overhanging tiles repeat the
    // last column or row and pixel() is not asked for points outside the picture.
    const auto pack = [&](int x0, int y, int count, std::vector<uint8_t>& out) {
        out.assign(size_t((count * samples * bits + 7) / 8), 0);
        for (int i = 0; i < count; ++i) {
            const std::vector<unsigned> values = sampleValues(std::min(x0 + i, width - 1), std::min(y, height - 1));
            for (int k = 0; k < samples; ++k) {
                const size_t index = size_t(i * samples + k);
                // 16-bit samples go in the machine's own byte order, which libtiff expects. Single
                // bits fill each byte from the top: sample 0 sets 0x80 in byte 0, sample 9 sets
                // 0x40 in byte 1.
                if (bits == 16)
                    reinterpret_cast<uint16_t*>(out.data())[index] = uint16_t(values[size_t(k)]);
                else if (bits == 8)
                    out[index] = uint8_t(values[size_t(k)]);
                else if (values[size_t(k)])
                    out[index / 8] |= uint8_t(0x80 >> (index % 8));
            }
        }
    };
    bool ok = true;
    std::vector<uint8_t> buffer;
    if (variant.tiled) {
        // TIFF wants tile sides in multiples of 16. A picture 20 pixels wide takes two tiles
        // across, the second covering columns 16 to 31.
        const int tile = 16;
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, uint32_t(tile));
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, uint32_t(tile));
        for (int ty = 0; ok && ty < height; ty += tile)
            for (int tx = 0; ok && tx < width; tx += tile) {
                std::vector<uint8_t> data;
                for (int y = ty; y < ty + tile; ++y) {
                    pack(tx, y, tile, buffer);
                    data.insert(data.end(), buffer.begin(), buffer.end());
                }
                ok = TIFFWriteTile(tiff, data.data(), uint32_t(tx), uint32_t(ty), 0, 0) >= 0;
            }
    } else {
        // JPEG codes blocks of eight rows, so its strips hold 16 rows instead of one. The quality
        // tag exists only once JPEG compression has been chosen, so it must follow the compression
        // tag.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(variant.compression == 7 ? 16 : 1));
        if (variant.compression == 7)
            TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, 90);
        for (int y = 0; ok && y < height; ++y) {
            pack(0, y, width, buffer);
            ok = TIFFWriteScanline(tiff, buffer.data(), uint32_t(y), 0) >= 0;
        }
    }
    // Reached after a failed write too, so the handle is released either way; closing also writes
    // the directory that completes the file.
    TIFFClose(tiff);
    return ok;
}

}
