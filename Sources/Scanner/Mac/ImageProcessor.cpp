/*
 * Loads a scan, as TIFF first and through Qt's readers if that finds no source, and answers
 * questions about its pixels and properties. m_image holds the picture as read or turned; m_bitmap
 * is a premultiplied copy made on first need and dropped whenever the picture turns. Pixel colours
 * and the search for crop marks read the copy, while rotating and saving work on the original
 * pixels. Failure to load leaves the object usable, with its flags unset and its queries reporting
 * that there is nothing.
 */
#include "ImageProcessor.h"

#include "Logger.h"
#include "ScannerLog.h"
#include "WholeFile.h"

#include <QFile>
#include <QImageReader>
#include <QRect>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

const QString NoImageText = QStringLiteral("CGImageSourceCreateImageAtIndex failed. ImageRef is NULL.");
const QString NoSourceText = QStringLiteral("Image source is NULL.");

}

ImageProcessor::ImageProcessor(const QString& path)
{
    // No path, no picture: a target kind's prototype, or a page before a scan.
    if (path.isEmpty())
        return;
    // A FIFO would keep both readers waiting, a device would be read without
    // end; the size of a scan is bounded by its pixels, not here.
    QString why;
    if (!WholeFile::isReadableDocument(path, std::numeric_limits<qint64>::max(), &why)) {
        scannerLog()->error(LOG_LOCATION, why);
        scannerLog()->error(LOG_LOCATION, NoSourceText);
        return;
    }
    const std::string file = QFile::encodeName(path).toStdString();
    // A file whose properties can be read but whose picture cannot still answers resolution and
    // compression; only a file without a TIFF source goes on to Qt.
    switch (ImageFile::readTiff(file, m_image, m_properties)) {
    case ImageFile::ReadResult::Complete:
        m_hasProperties = true;
        m_hasImage = true;
        return;
    case ImageFile::ReadResult::NoImage:
        m_hasProperties = true;
        scannerLog()->error(LOG_LOCATION, NoImageText);
        return;
    case ImageFile::ReadResult::NoSource:
        break;
    }
    // Pictures of other formats have no TIFF properties; Qt decodes them.
    if (!readNonTiff(path))
        scannerLog()->error(LOG_LOCATION, NoSourceText);
}

ImageProcessor::~ImageProcessor() = default;

bool ImageProcessor::readNonTiff(const QString& path)
{
    QImageReader reader(path);
    QImage picture;
    if (path.isEmpty() || !reader.read(&picture) || picture.isNull())
        return false;
    // Fixes the layout at four bytes per pixel in the order red, green, blue, alpha, which the row
    // copy and makeBitmap rely on.
    picture = picture.convertToFormat(QImage::Format_RGBA8888);
    m_image.width = picture.width();
    m_image.height = picture.height();
    m_image.bitsPerComponent = 8;
    m_image.data.resize(m_image.rowBytes() * size_t(m_image.height));
    // Copied row by row, since the two buffers each have their own row stride.
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(m_image.data.data() + size_t(y) * m_image.rowBytes(), picture.constScanLine(y), m_image.rowBytes());
    m_hasImage = true;
    m_hasProperties = true;
    m_properties = ImageFile::Properties();
    if (picture.dotsPerMeterX() > 0 && picture.dotsPerMeterY() > 0) {
        m_properties.hasResolution = true;
        // Dots per metre to dots per inch, rounded to two decimals: 11811 * 0.0254 = 299.9994
        // becomes 300.
        m_properties.horizontalResolution = std::round(picture.dotsPerMeterX() * 0.0254 * 100) / 100;
        m_properties.verticalResolution = std::round(picture.dotsPerMeterY() * 0.0254 * 100) / 100;
    }
    return true;
}

bool ImageProcessor::getResolution(double& horizontal, double& vertical)
{
    if (!m_hasProperties || !m_properties.hasResolution)
        return false;
    // The fraction is dropped, not rounded: 299.99 is reported as 299. Both outputs stay untouched
    // when no resolution is known.
    horizontal = double(int16_t(int(m_properties.horizontalResolution)));
    vertical = double(int16_t(int(m_properties.verticalResolution)));
    return true;
}

bool ImageProcessor::isCompressed()
{
    // Without properties the value is -1, so an unread file counts as compressed.
    const int compression = m_hasProperties ? m_properties.compression : -1;
    return compression != 1;
}

int ImageProcessor::bitsPerComponent()
{
    return m_hasImage ? m_image.bitsPerComponent : -1;
}

// The held image as an RGBA bitmap, alpha premultiplied, top row first.
bool ImageProcessor::makeBitmap()
{
    // Made once and reused; rotate resets it, and the next call builds it again from the turned
    // picture.
    if (!m_bitmap.isNull())
        return true;
    if (!m_hasImage)
        return false;
    const bool deep = m_image.bitsPerComponent == 16;
    // This image only wraps m_image's buffer without copying it. The conversion to another format
    // below gives m_bitmap memory of its own, so it does not depend on that buffer afterwards.
    const QImage plain(m_image.data.data(), m_image.width, m_image.height, int(m_image.rowBytes()),
                       deep ? QImage::Format_RGBA64 : QImage::Format_RGBA8888);
    m_bitmap = plain.convertToFormat(deep ? QImage::Format_RGBA64_Premultiplied : QImage::Format_RGBA8888_Premultiplied);
    if (m_bitmap.isNull()) {
        scannerLog()->error(LOG_LOCATION, QStringLiteral("Failed to allocate memory for the bitmap."));
        return false;
    }
    return true;
}

QColor ImageProcessor::getPixelColor(const QPoint& pixel)
{
    // A pixel outside the picture, or no picture at all, gives an invalid colour instead of an
    // error.
    if (!makeBitmap() || pixel.x() < 0 || pixel.y() < 0 || pixel.x() >= m_bitmap.width() || pixel.y() >= m_bitmap.height())
        return QColor();
    QColor colour;
    if (m_image.bitsPerComponent == 16) {
        // Four 16-bit words per pixel, so the offset is x * 4 words. The result is opaque, and as
        // the components are premultiplied, a partly transparent pixel comes out darker.
        const auto* words = reinterpret_cast<const quint16*>(m_bitmap.constScanLine(pixel.y())) + pixel.x() * 4;
        colour.setRgbF(words[0] / 65535.0, words[1] / 65535.0, words[2] / 65535.0, 1.0);
    } else {
        const uchar* bytes = m_bitmap.constScanLine(pixel.y()) + pixel.x() * 4;
        colour.setRgbF(bytes[0] / 255.0, bytes[1] / 255.0, bytes[2] / 255.0, 1.0);
    }
    return colour;
}

bool ImageProcessor::rotate(double degrees)
{
    if (!m_hasImage)
        return false;
    ImageFile::Pixels turned = ImageFile::rotated(m_image, degrees);
    if (turned.isEmpty()) {
        scannerLog()->error(LOG_LOCATION, QStringLiteral("Failed to create bitmap context to rotate the Image"));
        return false;
    }
    // The picture is replaced only after the turn succeeded; a failed turn leaves it as it was.
    m_image = std::move(turned);
    // The copy still shows the old orientation and size, so it has to be rebuilt.
    m_bitmap = QImage();
    return true;
}

bool ImageProcessor::saveAsTiff(const QString& path)
{
    if (!m_hasImage || path.isEmpty())
        return false;
    // The turned copy keeps the scan's resolution, so that its advice still holds.
    return ImageFile::writeTiff(QFile::encodeName(path).toStdString(), m_image, m_properties);
}

// A light, nearly neutral pixel with dark pixels markMargin rows above and below.
bool ImageProcessor::isMark(int x, int y) const
{
    // Both depths are brought to nearly the same scale for one threshold: 65535 / 255 gives 257
    // where an 8-bit component reaches 255. There is no bounds check, so callers must keep y at
    // least markMargin rows inside the bitmap.
    const auto component = [this](int px, int py, int c) {
        if (m_image.bitsPerComponent == 16)
            return reinterpret_cast<const quint16*>(m_bitmap.constScanLine(py))[px * 4 + c] / 255.0;
        return double(m_bitmap.constScanLine(py)[px * 4 + c]);
    };
    const double t = m_markThreshold;
    const double r = component(x, y, 0), g = component(x, y, 1), b = component(x, y, 2);
    if (!(r > t && g > t && b > t))
        return false;
    // Rounding down lets differences just below 25 pass: (200, 190, 180) is neutral enough, (200,
    // 170, 180) is not because red and green differ by 30.
    if (std::floor(std::fabs(b - r)) > 24 || std::floor(std::fabs(r - g)) > 24 || std::floor(std::fabs(g - b)) > 24)
        return false;
    // Both comparisons are strict, so a component equal to the threshold is neither light nor dark
    // and rules the mark out.
    for (int dy : {m_markMargin, -m_markMargin}) {
        if (!(component(x, y + dy, 0) < t && component(x, y + dy, 1) < t && component(x, y + dy, 2) < t))
            return false;
    }
    return true;
}

// Corner 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right: the upper
// marks are the lowest matching row of their region, the lower ones the
// highest; the left marks the rightmost pixel of it, the right ones the leftmost.
bool ImageProcessor::searchRegion(const QRect& region, int corner, QPoint& found) const
{
    const int w = region.width(), h = region.height(), m = m_markMargin;
    const bool upper = corner < 2, left = corner == 0 || corner == 2;
    // The limits keep the rows that isMark reads above and below inside the region. With 600 rows
    // and a margin of 10, the upper search runs from 589 down to 11 and the lower one from 10 up
    // to 588; a region too small for the margin is not searched at all.
    const int rowFirst = upper ? h - m - 1 : m, rowLast = upper ? m + 1 : h - m - 2, rowStep = upper ? -1 : 1;
    const int columnFirst = left ? w - m - 1 : m, columnLast = left ? m + 1 : w - m - 2, columnStep = left ? -1 : 1;
    // Rows form the outer loop, so the row decides first and the column only among matches in the
    // same row.
    for (int y = rowFirst; upper ? y >= rowLast : y <= rowLast; y += rowStep) {
        for (int x = columnFirst; left ? x >= columnLast : x <= columnLast; x += columnStep) {
            if (isMark(region.x() + x, region.y() + y)) {
                found = QPoint(region.x() + x, region.y() + y);
                return true;
            }
        }
    }
    return false;
}

bool ImageProcessor::findCropMarks(QList<QPoint>& corners, int threshold)
{
    m_markThreshold = threshold;
    if (!m_hasImage) {
        scannerLog()->error(LOG_LOCATION, NoImageText);
        return false;
    }
    // isMark reads m_bitmap without checking it, so it must exist before the search.
    if (!makeBitmap())
        return false;
    const int width = m_image.width, height = m_image.height;
    // Marks are sought in the outer sixths of the width. For 6000 x 4000 the regions are 1000
    // wide, starting at 0 and 5000; the upper ones cover rows 0 to 1999, the lower ones 2000 to
    // 3899, leaving out the last 100 rows.
    const int w6 = width / 6, x5 = (5 * width) / 6, h2 = height / 2;
    const QRect image(0, 0, width, height);
    const QRect regions[4] = {QRect(0, 0, w6, h2), QRect(x5, 0, w6, h2), QRect(0, h2, w6, h2 - 100),
                              QRect(x5, h2, w6, h2 - 100)};
    QList<QPoint> marks;
    for (int corner = 0; corner < 4; ++corner) {
        QPoint found;
        const QRect region = regions[corner].intersected(image);
        if (region.isEmpty() || !searchRegion(region, corner, found))
            return false;
        marks.append(found);
    }
    // Assigned only when all four marks were found, so a failed search leaves the caller's list
    // unchanged. The order is top-left, top-right, bottom-left, bottom-right.
    corners = marks;
    return true;
}
