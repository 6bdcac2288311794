// Uniformity and calibration time on the Tarnel scaler: the device grid of
// the model, the values scaled to 12 bits and packed five bytes per point,
// the data-block header, the switch and save commands and the calibration
// date and time of a preset.

#include "CalException.h"
#include "CalibrationClock.h"
#include "DisplayConnection.h"
#include "Logger.h"
#include "SourceLocation.h"
#include "TarnelDisplayController.h"
#include "UniformityGrid.h"

#include <QDateTime>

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

bool TarnelDisplayController::uniformityScaleValues(std::vector<unsigned short>& values)
{
    UniformityGrid grid;
    const unsigned long rows = deviceGridRows();
    const unsigned long columns = deviceGridColumns();
    grid.setSize(rows, columns);
    if (!grid.loadWithoutInterpolation(values)) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Failed to load uniformity values."));
        return false;
    }
    std::vector<tarneluniformity::Point> points;
    points.reserve(rows * columns + 1);
    for (unsigned long row = 0; row < rows; ++row) {
        for (unsigned long column = 0; column < columns; ++column) {
            tarneluniformity::Point point{};
            for (int k = 0; k < 3; ++k)
                point.s[k] = 4095u - (unsigned(grid.at(row, column, UniformityGrid::eScalingComponent(k), false)) >> 1);
            points.push_back(point);
        }
    }
    if (points.size() % 2 != 0)
        points.push_back(tarneluniformity::Point{{0, 0, 0}});
    std::vector<unsigned short> words;
    words.reserve(points.size() / 2 * 5);
    for (size_t i = 0; i < points.size(); i += 2)
        tarneluniformity::packPair(points[i], points[i + 1], words);
    values.swap(words);
    return true;
}

bool TarnelDisplayController::uniformitySetScaling(std::vector<unsigned short>& values)
{
    if (!uniformityScaleValues(values))
        return false;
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
    return readUniformity(byteOf(datCommand1), 9, on);
}

bool TarnelDisplayController::uniformitySave()
{
    return saveUniformity(byteOf(datCommand0), true);
}

bool TarnelDisplayController::setCalibrationDateAndTime()
{
    const QDateTime now = CalibrationClock::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    const unsigned short code = currentPresetCode();
    if (!faultTolerantWrite(packet({byteOf(datCommand0), 0x40, (unsigned char)(code & 0xFF), (unsigned char)date.day(),
                                    (unsigned char)date.month(), (unsigned char)(date.year() % 100),
                                    (unsigned char)time.hour(), (unsigned char)time.minute()}),
                            QStringLiteral("setCalibrationDateAndTime"), false, true))
        return false;
    if (m_connection)
        m_connection->settleCommand(ColorCalibrator::Short);
    return true;
}

bool TarnelDisplayController::getCalibrationDateAndTime(QDateTime* dateTime, ColorCalibrator::eDisplayPreset preset)
{
    std::vector<unsigned char> request = packet({byteOf(datCommand1), 0x40, (unsigned char)(getPresetCode(preset) & 0xFF)});
    request.resize(12, 0);
    if (faultTolerantWrite(request, QStringLiteral("getCalibrationDateAndTime"), false, true) && m_connection)
        m_connection->settleCommand(ColorCalibrator::Short);
    std::vector<unsigned char> reply;
    if (!readReply(reply, 13, QStringLiteral("Tarnel getCalibrationDateAndTime")))
        return false;
    const QString text = QString::asprintf("%d-%d-%d-%d-%d", int(reply[6]), int(reply[7]), int(reply[8]), int(reply[9]),
                                           int(reply[10]));
    // The text has no leading zeros, which Qt's "hh" and "mm" would need; and a
    // two-digit year belongs to this century, not to the 1900s.
    QDateTime parsed = QDateTime::fromString(text, QStringLiteral("d-M-yy-h-m"));
    if (parsed.isValid() && parsed.date().year() < 2000)
        parsed = parsed.addYears(100);
    if (dateTime)
        *dateTime = parsed;
    return !parsed.isNull();
}
