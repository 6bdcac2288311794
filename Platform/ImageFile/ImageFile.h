#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Scanned images on disk: TIFF files read through libtiff into RGBA pixels of
// 8 or 16 bits per component, with the file's resolution and compression
// tags; turning a picture by any angle, nearest pixel; writing it as an
// uncompressed TIFF. Plain C++, no Qt.
namespace ImageFile {

// Four components per pixel, red, green, blue, alpha; 8-bit components as
// bytes, 16-bit ones as host-order 16-bit words; rows top to bottom, no gap.
struct Pixels {
    int width = 0;
    int height = 0;
    int bitsPerComponent = 8;
    std::vector<uint8_t> data;

    bool isEmpty() const { return width <= 0 || height <= 0 || data.empty(); }
    size_t rowBytes() const { return size_t(width) * 4 * size_t(bitsPerComponent / 8); }
    // Component c (0 red ... 3 alpha) of pixel (x, y) on the 16-bit or 8-bit scale.
    unsigned component(int x, int y, int c) const;
};

struct Properties {
    bool hasResolution = false;
    double horizontalResolution = 0; // pixels per inch
    double verticalResolution = 0;
    int compression = -1;            // the TIFF tag, -1 when none is known
};

enum class ReadResult {
    NoSource,   // the file cannot be opened as a TIFF image
    NoImage,    // the file opened but its pixels cannot be read
    Complete,
};

ReadResult readTiff(const std::string& path, Pixels& pixels, Properties& properties);

// Uncompressed RGB, 8 or 16 bits as the pixels are; the resolution when the
// properties have one. Written whole (temporary file, then renamed).
bool writeTiff(const std::string& path, const Pixels& pixels, const Properties& properties);

// The picture turned clockwise (as seen, rows running down) by the angle
// about its centre, on a canvas the size of the turned bounding box
// (truncated); each pixel takes the nearest source pixel; uncovered pixels
// are 0 in every component.
Pixels rotated(const Pixels& source, double degrees);

}
