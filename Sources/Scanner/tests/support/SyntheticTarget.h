#pragma once

#include "SpectralScanner.h"

#include <QPointF>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>

// Synthetic scans of scanner targets for the tests, drawn from the target
// layouts the program reads (crop marks a light line on the dark surround,
// patch centres one pitch inside the crop points, the grey ramp in the band
// below the bottom crop points; the reference charts a patch field inside a
// dark frame), coloured by a scanner simulated from spectra, turned, blurred
// and with noise, and written as uncompressed 8-bit TIFF files with a CGATS
// L*a*b* reference typed as the kind. Everything written says it is synthetic.
namespace SyntheticTarget {

struct Settings {
    double resolution = 200;   // ppi, written into the TIFF
    double rotation = 0;       // degrees, clockwise as seen
    double noise = 0;          // standard deviation, levels
    double blur = 0;           // standard deviation, pixels
    uint32_t seed = 1;
    SpectralScan::ScannerSettings scanner;
    bool reverseRamp = false;  // the grey ramp runs black to white
    bool turnedHalfWay = false; // the whole target lies upside down
};

struct Scan {
    QString imagePath;
    QString referencePath;
    // Crop points as the program finds them: top-left, top-right,
    // bottom-left, bottom-right, in pixels of the scan.
    std::array<QPointF, 4> corners;
    // What a noise-free scan gives each patch, in the program's patch order.
    QVector<SpectralScan::Vec3> rgb;
    QVector<SpectralScan::Vec3> lab;
    QVector<SpectralScan::Spectrum> spectra;
    int width = 0;
    int height = 0;
};

// The IT8.7 layout (kinds 2 to 12): 12 x 22 patches and a 24-step ramp.
// A reference of 288 patches typed by the descriptor (e.g. "IT8.7/2").
Scan it8Target(const QString& folder, const QString& name, int kind, const Settings& settings,
               const QString& descriptor = QStringLiteral("IT8.7/2"));
// The HCT layout (kinds 13 to 15): 22 x 29 cells, 540 of them patches.
Scan hctTarget(const QString& folder, const QString& name, const Settings& settings);
// A reference chart (kinds 0 and 1): rows x columns patches of the spectra in a dark frame.
Scan chartTarget(const QString& folder, const QString& name, int rows, int columns,
                 const QVector<SpectralScan::Spectrum>& spectra, const Settings& settings);

// Spectra of a reference file holding spectral columns (the built-in references).
QVector<SpectralScan::Spectrum> referenceSpectra(const QString& path);

// Writes an IT8.7 reference of the colours (XYZ and L*a*b*).
bool writeIt8Reference(const QString& path, const QVector<SpectralScan::Vec3>& lab, const QString& descriptor);

// The TIFF variants the scanner must refuse or read: compression (1 none, 5 LZW,
// 7 JPEG, 8 Deflate), bits (8 or 16), tiles, palette, CMYK, 1-bit.
struct TiffVariant {
    int compression = 1;
    int bits = 8;
    bool tiled = false;
    bool palette = false;
    bool cmyk = false;
    bool bilevel = false;
    double xResolution = 200;
    double yResolution = 200;
};
// A picture of w x h whose pixel (x, y) has the given 16-bit RGB.
bool writeTiff(const QString& path, int width, int height, const TiffVariant& variant,
               const std::function<std::array<uint16_t, 3>(int, int)>& pixel);

}
