#pragma once

#include <QByteArray>
#include <QString>

// A page image as the printing layer draws it: 8-bit samples, interleaved,
// rows from the top, one grey, three RGB or four CMYK channels, with its
// resolution and the profile it is tagged with (none: untagged).
struct PageImage {
    int width = 0;
    int height = 0;
    int channels = 0;
    QByteArray pixels;
    // Pixels per inch; 72 when the file gives none.
    double xResolution = 72;
    double yResolution = 72;
    QByteArray iccProfile;

    bool isNull() const { return width <= 0 || height <= 0 || channels <= 0; }
    // Size on paper in points, from the pixels and the resolution.
    double widthPoints() const { return width * 72.0 / xResolution; }
    double heightPoints() const { return height * 72.0 / yResolution; }

    // The first image of a file: TIFF (grey, RGB or CMYK, 8 bits, with or
    // without alpha, which is dropped) through libtiff, other formats through
    // Qt's image readers as RGB. A null image, with the reason, when the file
    // cannot be read.
    static PageImage read(const QString& path, QString* error = nullptr);
};
