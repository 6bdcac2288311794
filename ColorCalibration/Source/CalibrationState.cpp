/*
 * Guards what goes into the calibration state: the setters check range or size, log a refused
 * value and, except for the colour space, keep the old one. The LUTs and names are public members
 * and bypass these checks.
 */
#include "CalibrationState.h"

#include "DisplayColorSpace.h"
#include "Logger.h"
#include "SourceLocation.h"

#include <QDir>

CalibrationState::CalibrationState() = default;

CalibrationState::~CalibrationState() = default;

void CalibrationState::setColorSpace(ColorCalibrator::eDisplayColorSpace type)
{
    // The old colour space goes first, so an unsupported type leaves none. -1 clears it without an
    // error.
    m_colorSpace.reset();
    if (type >= 0 && type <= 9)
        m_colorSpace = std::make_unique<DisplayColorSpace>(type);
    else if (type != -1)
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Unsupported colorspace %1.").arg(int(type)));
}

bool CalibrationState::setOptimumContrast(double contrast)
{
    // Both ends are allowed; NaN fails both comparisons and is refused.
    if (contrast >= 0.0 && contrast <= 100.0) {
        m_optimumContrast = contrast;
        return true;
    }
    Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Contrast setting %1 is out-of-range.").arg(contrast));
    return false;
}

bool CalibrationState::setColorMatrix(const std::vector<double>& matrix)
{
    if (matrix.size() != 9) {
        Logger::getInstance()->error(
            CAL_LOCATION, QStringLiteral("Color matrix size error: expected %1, got %2.").arg(9).arg(matrix.size()));
        return false;
    }
    m_colorMatrix = matrix;
    return true;
}

bool CalibrationState::colorMatrix(std::vector<double>& matrix) const
{
    // Still empty until a matrix is set, so an early call fails and leaves the output untouched.
    if (m_colorMatrix.size() != 9) {
        Logger::getInstance()->error(
            CAL_LOCATION, QStringLiteral("Color matrix size error: expected %1, got %2.").arg(9).arg(m_colorMatrix.size()));
        return false;
    }
    matrix = m_colorMatrix;
    return true;
}

void CalibrationState::setCalibrationPath(const QString& path)
{
    QString stored = path.trimmed();
    // "/tmp/cal" is stored as "/tmp/cal/", so a file name can be appended directly.
    if (!stored.endsWith(QDir::separator()))
        stored += QDir::separator();
    m_calibrationPath = stored;
}
