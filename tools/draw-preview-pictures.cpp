// Draws the sample pictures of the profile pages' before/after view into
// Resources/preview-images/: 8-bit RGB TIFFs, uncompressed, each with an
// embedded sRGB profile. Built and run by tools/draw-preview-pictures.sh.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTextStream>

#include <lcms2.h>
#include <tiffio.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr int Width = 480;
constexpr int Height = 320;

// The profile as bytes for the TIFF tag. The first save has no buffer and only reports the size
// needed; the second fills a vector of that size.
std::vector<unsigned char> srgbProfile()
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<unsigned char> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// False when the file cannot be opened or a tag or row fails. The && chain stops at the first tag
// that fails, the row loop is then skipped, and the file is closed either way.
bool writeTiff(const QImage& picture, const QString& path)
{
    // RGB888 stores three bytes a pixel in the order R, G, B, which is what the tags below
    // declare: 3 samples of 8 bits, interleaved. Writing the RGB32 rows directly would not match
    // them.
    const QImage image = picture.convertToFormat(QImage::Format_RGB888);
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    std::vector<unsigned char> icc = srgbProfile();
    // The layout tags must be set before the first scanline is written. With 16 rows to a strip,
    // the 320 rows make 20 strips of 16 x 480 x 3 = 23040 bytes.
    bool written = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(image.width()))
                   && TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(image.height()))
                   && TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3) && TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8)
                   && TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB)
                   && TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG)
                   && TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE)
                   && TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT)
                   && TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16)
                   && TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 72.0) && TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 72.0)
                   && TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH)
                   && TIFFSetField(tiff, TIFFTAG_ICCPROFILE, std::uint32_t(icc.size()), icc.data());
    // Rows go out from the top down, in keeping with the top-left orientation tag. The cast is
    // there because libtiff takes a non-const buffer.
    for (int row = 0; written && row < image.height(); ++row)
        written = TIFFWriteScanline(tiff, const_cast<uchar*>(image.constScanLine(row)), std::uint32_t(row), 0) == 1;
    TIFFClose(tiff);
    return written;
}

// Runs a scene on a white canvas of Width x Height and writes it as a TIFF. A failed write is
// reported and the next picture still follows.
void draw(const QString& folder, const QString& name, const std::function<void(QPainter&)>& scene)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene(painter);
    // The painter has to finish before the image is read for writing.
    painter.end();
    const QString path = folder + QLatin1Char('/') + name;
    if (!writeTiff(image, path))
        QTextStream(stderr) << "cannot write " << path << "\n";
}

// Hue around, saturation outwards, over a grey step wedge.
void colourWheel(QPainter& p)
{
    p.fillRect(QRect(0, 0, Width, Height), QColor(128, 128, 128));
    // The wheel spans y 15 to 255, which leaves it clear of the wedge that starts at 272.
    const QPointF centre(Width / 2.0, 135);
    const double radius = 120;
    QImage wheel(int(2 * radius), int(2 * radius), QImage::Format_ARGB32);
    wheel.fill(Qt::transparent);
    for (int y = 0; y < wheel.height(); ++y)
        for (int x = 0; x < wheel.width(); ++x) {
            // Measured from the pixel's middle, so the wheel is symmetric: in 240 columns dx runs
            // from -119.5 to 119.5.
            const double dx = x + 0.5 - radius, dy = y + 0.5 - radius;
            const double r = std::hypot(dx, dy) / radius;
            if (r > 1)
                continue;
            // The sign of dy is turned because y grows downwards, so hue runs anticlockwise from
            // red at the right. atan2 gives -0.5 to 0.5 of a turn and fromHsvF needs 0 to 1:
            // straight down is -0.25 and becomes 0.75.
            double hue = std::atan2(-dy, dx) / (2 * M_PI);
            if (hue < 0)
                hue += 1;
            wheel.setPixelColor(x, y, QColor::fromHsvF(hue, r, 1.0));
        }
    p.drawImage(QPointF(centre.x() - radius, centre.y() - radius), wheel);
    const int steps = 16;
    const double step = double(Width - 40) / steps;
    for (int i = 0; i < steps; ++i) {
        // Dividing by steps - 1 makes the wedge end in pure black and pure white; step 8 gives 255
        // x 8 / 15 = 136.
        const int level = qRound(255.0 * i / (steps - 1));
        p.fillRect(QRectF(20 + i * step, 272, step + 0.5, 36), QColor(level, level, level));
    }
}

// Shaded balls of strong and gentle colours on a table under a sky.
void stillLife(QPainter& p)
{
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor(70, 120, 190));
    sky.setColorAt(1, QColor(205, 220, 235));
    p.fillRect(QRect(0, 0, Width, 200), sky);
    QLinearGradient table(0, 200, 0, Height);
    table.setColorAt(0, QColor(150, 110, 75));
    table.setColorAt(1, QColor(90, 60, 40));
    p.fillRect(QRect(0, 200, Width, Height - 200), table);
    struct Ball {
        QPointF at;
        double radius;
        QColor colour;
    };
    const Ball balls[] = {{{80, 215}, 52, QColor(210, 35, 40)},   {{190, 235}, 46, QColor(235, 200, 40)},
                          {{290, 210}, 56, QColor(40, 140, 70)},  {{395, 238}, 44, QColor(35, 70, 170)},
                          {{140, 150}, 34, QColor(225, 175, 150)}, {{345, 145}, 30, QColor(140, 60, 150)}};
    // Later balls cover earlier ones, and a ball's flat shadow comes before the ball itself. The
    // first, at (80, 215) with radius 52, has its shadow centred at (95.6, 261.8).
    for (const Ball& ball : balls) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawEllipse(QPointF(ball.at.x() + ball.radius * 0.3, ball.at.y() + ball.radius * 0.9), ball.radius,
                      ball.radius * 0.25);
        // The gradient starts up and to the left of the middle, as if lit from there. Its radius
        // of 1.3 falls short of the far rim, about 1.53 radii away, so that rim keeps the darkest
        // colour.
        QRadialGradient shade(ball.at - QPointF(ball.radius * 0.35, ball.radius * 0.4), ball.radius * 1.3);
        shade.setColorAt(0, ball.colour.lighter(170));
        shade.setColorAt(0.45, ball.colour);
        shade.setColorAt(1, ball.colour.darker(260));
        p.setBrush(shade);
        p.drawEllipse(ball.at, ball.radius, ball.radius);
    }
}

// Ramps from black through each colour to white, and skin tones.
void ramps(QPainter& p)
{
    const QColor colours[] = {QColor(128, 128, 128), QColor(255, 0, 0),     QColor(0, 255, 0),
                              QColor(0, 0, 255),     QColor(0, 255, 255),   QColor(255, 0, 255),
                              QColor(255, 255, 0),   QColor(224, 172, 140), QColor(141, 85, 56)};
    const int bands = int(sizeof(colours) / sizeof(colours[0]));
    // Nine bands of about 35.6 pixels share the height. Each is filled half a pixel too tall so no
    // white line shows at the fractional edges; the next band paints over the excess.
    const double band = double(Height) / bands;
    for (int i = 0; i < bands; ++i) {
        QLinearGradient ramp(0, 0, Width, 0);
        ramp.setColorAt(0, Qt::black);
        ramp.setColorAt(0.5, colours[i]);
        ramp.setColorAt(1, Qt::white);
        p.fillRect(QRectF(0, i * band, Width, band + 0.5), ramp);
    }
}

}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: draw-preview-pictures <source root>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/Resources/preview-images");
    // TIFFOpen creates no folders, so this must come before the first draw.
    QDir().mkpath(folder);
    draw(folder, QStringLiteral("Colour Wheel.tif"), colourWheel);
    draw(folder, QStringLiteral("Still Life.tif"), stillLife);
    draw(folder, QStringLiteral("Ramps.tif"), ramps);
    return 0;
}
