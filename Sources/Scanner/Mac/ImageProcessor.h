#pragma once

#include "ImageFile.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

// Pixel access to one scanned target file: the image's resolution and
// whether its TIFF data is compressed, the colour of single pixels, the four
// crop marks of a target found by a fixed pixel test, turning the image and
// writing it as a TIFF file.
class ImageProcessor
{
public:
    explicit ImageProcessor(const QString& path);
    ~ImageProcessor();
    ImageProcessor(const ImageProcessor&) = delete;
    ImageProcessor& operator=(const ImageProcessor&) = delete;

    // Pixels per inch, each truncated to a whole number.
    bool getResolution(double& horizontal, double& vertical);
    // True unless the TIFF compression tag says "none" (1).
    bool isCompressed();
    // -1 without an image.
    int bitsPerComponent();
    // Red, green and blue as fractions; an invalid colour without an image or
    // outside it.
    QColor getPixelColor(const QPoint& pixel);
    // Turns the image about its centre; positive angles turn clockwise as seen.
    bool rotate(double degrees);
    bool saveAsTiff(const QString& path);
    // Top-left, top-right, bottom-left and bottom-right marks; false, with the
    // list unchanged, when a region holds no mark.
    bool findCropMarks(QList<QPoint>& corners, int threshold);

    int width() const { return m_hasImage ? m_image.width : 0; }
    int height() const { return m_hasImage ? m_image.height : 0; }

    // The crop corners lie on the outer edges of the patch field.
    bool edgeAlignedGrid = false;

private:
    bool makeBitmap();
    bool isMark(int x, int y) const;
    bool searchRegion(const QRect& region, int corner, QPoint& found) const;
    bool readNonTiff(const QString& path);

    bool m_hasProperties = false;
    ImageFile::Properties m_properties;
    bool m_hasImage = false;
    ImageFile::Pixels m_image;
    QImage m_bitmap;
    int m_markThreshold = 175;
    int m_markMargin = 10;
};
