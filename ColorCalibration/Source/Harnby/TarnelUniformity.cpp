// Uniformity and calibration time on the Tarnel scaler: the device grid of
// the model, the values scaled to 12 bits and packed five bytes per point,
// the data-block header, the switch and save commands and the calibration
// date and time of a preset.

#include "CalException.h"
#include "DisplayConnection.h"
#include "Logger.h"
#include "SourceLocation.h"
#include "TarnelDisplayController.h"
#include "UniformityGrid.h"


namespace tarneluniformity {

struct Point {
    unsigned int s[3];
};

// Two points in five words (sent low byte first: five bytes per point).
void packPair(const Point& a, const Point& b, std::vector<unsigned short>& words)
{
    auto low = [](unsigned int v) { return v & 0xFFu; };
    auto high = [](unsigned int v) { return (v >> 8) & 0x0Fu; };
    words.push_back((unsigned short)((low(a.s[0]) << 8) | high(a.s[0])));
    words.push_back((unsigned short)((low(a.s[1]) << 8) | (high(a.s[1]) << 4) | high(a.s[2])));
    words.push_back((unsigned short)((high(b.s[0]) << 8) | low(a.s[2])));
    words.push_back((unsigned short)((((high(b.s[1]) << 4) | high(b.s[2])) << 8) | low(b.s[0])));
    words.push_back((unsigned short)((low(b.s[2]) << 8) | low(b.s[1])));
}

}

// packUniformityValues sizes its grid with this and deviceGridColumns, so both must follow the
// same condition.
unsigned long TarnelDisplayController::deviceGridRows()
{
    return shouldSendAllUniformityValues() ? uniGridRows() : DisplayController::deviceGridRows();
}

unsigned long TarnelDisplayController::deviceGridColumns()
{
    return shouldSendAllUniformityValues() ? uniGridColumns() : DisplayController::deviceGridColumns();
}

bool TarnelDisplayController::uniformityDeviceGridSize(unsigned long& rows, unsigned long& columns)
{
    rows = deviceGridRows();
    columns = deviceGridColumns();
    return rows != 0 && columns != 0;
}

bool TarnelDisplayController::uniformityComputeScaling(std::vector<unsigned short>& values)
{
    return computeScalingValues(values, (unsigned short)UniformityGrid::valueRange());
}

// Selects the point order, first to last without interpolation. uniformitySetScaling reaches the
// packing through this virtual method, so an override can choose the reversed order.
bool TarnelDisplayController::uniformityScaleValues(std::vector<unsigned short>& values)
{
    return packUniformityValues(values, false, CAL_LOCATION);
}

bool TarnelDisplayController::packUniformityValues(std::vector<unsigned short>& values, bool interpolatedReversed,
                                                   const QString& location)
{
    UniformityGrid grid;
    const unsigned long rows = deviceGridRows();
    const unsigned long columns = deviceGridColumns();
    grid.setSize(rows, columns);
    if (!(interpolatedReversed ? grid.load(values) : grid.loadWithoutInterpolation(values))) {
        Logger::getInstance()->error(location, QStringLiteral("Failed to load uniformity values."));
        return false;
    }
    std::vector<tarneluniformity::Point> points;
    points.reserve(rows * columns + 1);
    for (unsigned long i = 0; i < rows; ++i) {
        for (unsigned long j = 0; j < columns; ++j) {
            // Reversed order turns both axes round: the first point sent is the last row and last
            // column, the final one is row 0, column 0.
            const unsigned long row = interpolatedReversed ? rows - 1 - i : i;
            const unsigned long column = interpolatedReversed ? columns - 1 - j : j;
            tarneluniformity::Point point{};
            // Halves the value and inverts it: 0 becomes 4095, 2000 becomes 3095 and 8191 becomes
            // 0. Inputs up to 8191 therefore fit the 12 bits that packPair keeps.
            for (int k = 0; k < 3; ++k)
                point.s[k] = 4095u - (unsigned(grid.at(row, column, UniformityGrid::eScalingComponent(k), interpolatedReversed))
                                      >> 1);
            points.push_back(point);
        }
    }
    // packPair takes two points, so an odd grid gets one zero point at the end: 9 points are
    // packed as 10 and give 25 words.
    if (points.size() % 2 != 0)
        points.push_back(tarneluniformity::Point{{0, 0, 0}});
    std::vector<unsigned short> words;
    words.reserve(points.size() / 2 * 5);
    for (size_t i = 0; i < points.size(); i += 2)
        tarneluniformity::packPair(points[i], points[i + 1], words);
    // The caller's vector now holds packed words instead of grid values, with a different size, so
    // it must not be packed a second time.
    values.swap(words);
    return true;
}

bool TarnelDisplayController::uniformitySetScaling(std::vector<unsigned short>& values)
{
    if (!uniformityScaleValues(values))
        return false;
    // The base class receives the packed words, so the packing has to come first; if it fails,
    // nothing is passed on.
    return HarnbyDisplayController::uniformitySetScaling(values);
}

bool TarnelDisplayController::uniformityAddDataCommand(std::vector<unsigned char>& block, unsigned long length,
                                                       unsigned long number)
{
    fillDataHeader(block, length, number, byteOf(datCommand0));
    return true;
}

bool TarnelDisplayController::setUniformity(bool on)
{
    return switchUniformity(byteOf(datCommand0), on, true);
}

bool TarnelDisplayController::getUniformity(bool& on)
{
    // Queries use datCommand1, as the calibration time request does, while the switch and save
    // commands use datCommand0.
    return readUniformity(byteOf(datCommand1), 9, on);
}

bool TarnelDisplayController::uniformitySave()
{
    return saveUniformity(byteOf(datCommand0), true);
}

bool TarnelDisplayController::setCalibrationDateAndTime()
{
    return storeCalibrationTime(currentPresetCode(), false);
}

bool TarnelDisplayController::getCalibrationDateAndTime(QDateTime* dateTime, ColorCalibrator::eDisplayPreset preset)
{
    // The request goes out padded with five zero bytes after its checksum.
    std::vector<unsigned char> request = packet({byteOf(datCommand1), 0x40, (unsigned char)(getPresetCode(preset) & 0xFF)});
    // The padding is added after packet() has framed the three command bytes, so the zeros are not
    // part of the framed command.
    request.resize(12, 0);
    return readCalibrationTime(request, false, dateTime);
}
