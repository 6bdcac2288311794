/*
 * Shows a colour by scaling the monitor's uniformity grid instead of painting it. displayColor()
 * picks what the page paints and which factors go out, then sendColor() runs the calibrator's
 * fixed sequence: uniformity off, start, grid size, scaling values, save, uniformity on. The first
 * step that fails ends the sequence with a logged error and false. The grid size found on the way
 * is kept in statics shared by all instances.
 */
#include "UniformityColorSource.h"

#include "ColorCalibrator.h"
#include "Customization.h"
#include "Exception.h"
#include "Logger.h"

#include <vector>

unsigned long long UniformityColorSource::s_rows = 0;
unsigned long long UniformityColorSource::s_columns = 0;

namespace UniformityColorSourceDetail {

const QColor& black()
{
    static const QColor colour(0, 0, 0, 255);
    return colour;
}

const QColor& white()
{
    static const QColor colour(255, 255, 255, 255);
    return colour;
}

// Turns a step's false into an Exception, so that sendColor() can list its steps in order and
// leave at the first failure through one catch.
void require(bool done, const char* failure)
{
    if (!done)
        throw Exception(QString::fromLatin1(failure));
}

}

void UniformityColorSource::reset()
{
    m_started = false;
}

std::uint16_t UniformityColorSource::encode(float factor, bool signedEncoding)
{
    // Signed: factor 1 gives 0, 0.5 gives -64 (65472 as sent) and 0 gives -128 (65408). The cast
    // through int16_t keeps the two's complement bits.
    if (signedEncoding)
        return static_cast<std::uint16_t>(static_cast<std::int16_t>(0 - (1 - factor) * 128));
    // The fraction is cut off, not rounded: 0.5 * 8191 = 4095.5 becomes 4095.
    return static_cast<std::uint16_t>(factor * 8191);
}

bool UniformityColorSource::displayColor(const QColor& wanted, QColor& paint)
{
    using namespace UniformityColorSourceDetail;
    // Black is painted as it is, with neutral factors of 1, unless the edition uses the colour
    // source for it too.
    if (wanted == black() && !Customization::getInstance()->usesUniformityColorSource()) {
        paint = black();
        return sendColor(1.0f, 1.0f, 1.0f);
    }
    paint = white();
    return sendColor(float(wanted.redF()), float(wanted.greenF()), float(wanted.blueF()));
}

bool UniformityColorSource::sendColor(float red, float green, float blue)
{
    using namespace UniformityColorSourceDetail;
    Logger::displayInfo(QString(120, QLatin1Char('=')));
    Logger::displayInfo(QStringLiteral("Uniformity Color Sent is %0\t%1\t%2\n").arg(red).arg(green).arg(blue));
    try {
        ColorCalibrator* calibrator = ColorCalibrator::getInstance();
        require(calibrator != nullptr, "ColorCalibrator failed to get instance.");
        require(calibrator->setUniformity(false), "setUniformity(false) failed.");
        require(calibrator->uniformityStart(), "uniformityStart failed.");
        require(calibrator->uniformitySetGridSize(1, 1), "uniformitySetGridSize failed.");
        unsigned long rows = 0;
        unsigned long columns = 0;
        require(calibrator->uniformityDeviceGridSize(rows, columns), "uniformityDeviceGridSize failed.");
        // Stored before the values are sent, so the grid getters hold this size even when a later
        // step fails.
        s_rows = rows;
        s_columns = columns;

        const bool signedEncoding = Customization::getInstance()->sendsUniformityColor();
        std::vector<unsigned short> values;
        values.reserve(size_t(rows * columns * 3));
        // One red, green, blue triple for each cell, all alike: a 2 x 3 grid gives 18 values.
        for (unsigned long long cell = 0; cell < s_rows * s_columns; ++cell) {
            values.push_back(encode(red, signedEncoding));
            values.push_back(encode(green, signedEncoding));
            values.push_back(encode(blue, signedEncoding));
        }
        // A grid without cells leaves the list empty, so the size is checked before the first
        // triple is read.
        if (!signedEncoding && values.size() >= 3)
            Logger::displayInfo(QStringLiteral("Uniformity Color Value sent is %0\t%1\t%2\n")
                                    .arg(values[0])
                                    .arg(values[1])
                                    .arg(values[2]));
        require(calibrator->uniformitySetScaling(values), "uniformitySetScaling failed.");
        require(calibrator->uniformitySave(), "uniformitySave failed.");
        require(calibrator->setUniformity(true), "setUniformity(true) failed.");
    } catch (const Exception& failure) {
        Logger::displayError(QStringLiteral("UniformityColorSource:164"), failure.text());
        return false;
    }
    return true;
}

bool UniformityColorSource::setUniformity(bool on)
{
    ColorCalibrator* calibrator = ColorCalibrator::getInstance();
    if (calibrator && calibrator->setUniformity(on))
        return true;
    Logger::displayError(QStringLiteral("UniformityColorSource:185"),
                         QStringLiteral("setUniformity(%1) failed.").arg(on ? 1 : 0));
    return false;
}
