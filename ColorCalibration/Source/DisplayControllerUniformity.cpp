// Uniformity measuring and scaling shared by every controller: the measured
// grid and the device grid, the measurements handed to the colour engine,
// the white point of the engine's uniformity object and the scaling values.

#include "CalException.h"
#include "CalibrateThread.h"
#include "DisplayColorSpace.h"
#include "DisplayController.h"
#include "Logger.h"
#include "RgbColorValue.h"
#include "SourceLocation.h"
#include "UniformityGrid.h"
#include "XYZColorValue.h"

#include <Quartzel/QuartzelColors.h>
#include <Quartzel/QuartzelDisplays.h>

namespace controlleruniformity {

// "[R G B]\t\t X Y Z" of one patch for the uniformity log.
QString patchText(_QuvColor* target, _QuvColor* measured)
{
    CVAL::RgbColorValue rgb;
    // The engine colour is read through the pointer when assigned; the pointer itself is neither
    // kept nor released here.
    rgb = target;
    CVAL::XYZColorValue xyz;
    xyz = measured;
    return QStringLiteral("R %1,  G %2,  B %3\t\t X %4,  Y %5,  Z %6")
        .arg(DisplayController::i4arg(int(rgb.R())), DisplayController::i4arg(int(rgb.G())),
             DisplayController::i4arg(int(rgb.B())), DisplayController::f4arg(xyz.X()),
             DisplayController::f4arg(xyz.Y()), DisplayController::f4arg(xyz.Z()));
}

}

bool DisplayController::uniformitySetGridSize(int rows, int columns)
{
    setGridRows((unsigned long)(long(rows)));
    setGridColumns((unsigned long)(long(columns)));
    // The fields are read back after the setters have run. If either is zero the device grid keeps
    // its former size, and the method still returns true.
    if (m_uniGridRows != 0 && m_uniGridColumns != 0) {
        m_deviceGridRows = m_uniGridRows;
        m_deviceGridColumns = m_uniGridColumns;
    }
    return true;
}

bool DisplayController::uniformityDeviceGridSize(unsigned long& rows, unsigned long& columns)
{
    // Zero in either dimension means that no size was ever taken over. The caller's variables are
    // then left unchanged.
    if (m_deviceGridColumns == 0 || m_deviceGridRows == 0) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Uniformity grid size has not been set."));
        return false;
    }
    rows = m_deviceGridRows;
    columns = m_deviceGridColumns;
    return true;
}

bool DisplayController::createUniformityObject()
{
    // An existing object is kept and the measurement flags stay as they are; they are cleared only
    // when a new object is made.
    if (m_uniformityObject)
        return true;
    m_primariesMeasured = false;
    m_gridMeasured = false;
    KZRStatus status = 0;
    m_uniformityObject = QuvDisplayUniformObjectRefCreate(&status);
    if (status != 0) {
        Logger::getInstance()->error(CAL_LOCATION,
                                     QStringLiteral("QuvDisplayUniformObjectRefCreate failed, err = %1.").arg(status));
        return false;
    }
    return true;
}

void DisplayController::releaseUniformityObject()
{
    // Resets all that depended on the object: the scaling no longer counts as done, the trim
    // returns to 1.0 and both measurement sets must be supplied again. The null pointer lets
    // createUniformityObject make a new one.
    m_uniformityScaled = false;
    m_uniformityTrim = 1.0;
    m_primariesMeasured = false;
    m_gridMeasured = false;
    QuvDisplayUniformObjectRefRelease(m_uniformityObject);
    m_uniformityObject = nullptr;
}

bool DisplayController::uniformitySetPrimaryMeasurements(QVector<_QuvColor*>& targets, QVector<_QuvColor*>& measurements)
{
    Logger* logger = Logger::getInstance();
    // The engine receives two bare arrays and a single count, so lists of different length would
    // make it read past the shorter one. This test comes before the flags are cleared, so a
    // mismatch leaves earlier primaries valid.
    if (targets.size() != measurements.size()) {
        logger->error(CAL_LOCATION, QStringLiteral("Target size (%1) does not match measurement size (%2).")
                                        .arg(targets.size())
                                        .arg(measurements.size()));
        return false;
    }
    // Scaling values worked out from the former primaries no longer apply, so the scaled flag and
    // the trim are reset along with the measurement flag. This happens before the engine call, so
    // a failure there leaves nothing marked as measured.
    m_primariesMeasured = false;
    m_uniformityScaled = false;
    m_uniformityTrim = 1.0;
    if (!m_unifiedObject) {
        // No calibration run has handed over its engine object yet.
        logger->error(CAL_LOCATION, QStringLiteral("Uniformity needs a calibration run first."));
        return false;
    }
    const KZRStatus status = QuvDisplayUnifiedObjectSetPrimaryTarget(
        m_unifiedObject, targets.constData(), measurements.constData(), targets.size(), double(m_gridRows / 2),
        double(m_gridColumns / 2), m_uniformityBrightness);
    if (status != 0) {
        const QString text = QStringLiteral("QuvDisplayUnifiedObjectSetPrimaryTarget failed, err = %1.").arg(status);
        logger->error(CAL_LOCATION, text);
        logger->message(Logger::LOG_UNIFORMITY, text);
        return false;
    }
    // One index serves both lists, which the size test above makes possible.
    for (int i = 0; i < targets.size(); ++i)
        logger->message(Logger::LOG_UNIFORMITY, QStringLiteral("primary: [%1]\t %2")
                                                    .arg(i)
                                                    .arg(controlleruniformity::patchText(targets[i], measurements[i])));
    // Set only once the engine has accepted the data; computeScalingValues refuses to run without
    // it.
    m_primariesMeasured = true;
    return true;
}

bool DisplayController::uniformitySetGridMeasurements(unsigned long row, unsigned long column,
                                                      QVector<_QuvColor*>& targets, QVector<_QuvColor*>& measurements)
{
    Logger* logger = Logger::getInstance();
    // Cleared before the size test, so here a mismatch also invalidates the grid. The flag
    // reflects the latest call: a failure on one cell undoes what earlier cells had set.
    m_gridMeasured = false;
    if (targets.size() != measurements.size()) {
        logger->error(CAL_LOCATION, QStringLiteral("Target size (%1) does not match measurement size (%2).")
                                        .arg(targets.size())
                                        .arg(measurements.size()));
        return false;
    }
    if (!m_unifiedObject) {
        logger->error(CAL_LOCATION, QStringLiteral("Uniformity needs a calibration run first."));
        return false;
    }
    // 2 * n + 1 counts in half cells and points at the middle of a cell: row 0 gives 1, and row 2,
    // which spans half cells 4 to 6, gives 5.
    const float rowPosition = deviceRowPosition(2 * row + 1);
    const float columnPosition = deviceColumnPosition(2 * column + 1);
    logger->message(Logger::LOG_UNIFORMITY, QStringLiteral("GridRow: %1, GridColumn: %2\n").arg(row).arg(column));
    logger->message(Logger::LOG_UNIFORMITY, QStringLiteral("GridRowPosition: %1, GridColumnPosition: %2\n")
                                                .arg(double(rowPosition))
                                                .arg(double(columnPosition)));
    const KZRStatus status =
        QuvDisplayUnifiedObjectSetSecondaryPatches(m_unifiedObject, targets.constData(), measurements.constData(),
                                                   targets.size(), double(rowPosition), double(columnPosition));
    if (status != 0) {
        logger->error(CAL_LOCATION, QStringLiteral("QuvDisplayUnifiedObjectSetSecondaryPatches failed, err = %1.").arg(status));
        return false;
    }
    // Only the first patch of the cell is logged. Empty lists pass the size test, so index 0 has
    // to be guarded.
    if (!targets.isEmpty())
        logger->message(Logger::LOG_UNIFORMITY, QStringLiteral("grid: [%1, %2]\t %3")
                                                    .arg(row)
                                                    .arg(column)
                                                    .arg(controlleruniformity::patchText(targets[0], measurements[0])));
    m_gridMeasured = true;
    return true;
}

bool DisplayController::setUniformityWhitePoint()
{
    Logger* logger = Logger::getInstance();
    try {
        if (colorSpaceNotSet(CAL_LOCATION_C))
            throw CalException(QStringLiteral("Uniformity colorspace has not been set."));
        // The uniformity object is made here, on first need; measurements that
        // already reached the engine stay valid.
        if (!m_uniformityObject) {
            // createUniformityObject clears both flags when it makes an object, so they are saved
            // here and put back afterwards. Without this, computeScalingValues would ask for
            // measurements that were already made.
            const bool primariesMeasured = m_primariesMeasured;
            const bool gridMeasured = m_gridMeasured;
            // Returns instead of throwing because createUniformityObject has already logged the
            // failure.
            if (!createUniformityObject())
                return false;
            m_primariesMeasured = primariesMeasured;
            m_gridMeasured = gridMeasured;
        }
        DisplayColorSpace* space = colorSpace();
        // The type stays 0 for the native white point and becomes 1 for a chosen one, whether that
        // is a chromaticity or a standard illuminant.
        int type = 0;
        KZRStatus status = 0;
        if (space->isWhitePointNative()) {
            logger->message(Logger::LOG_UNIFORMITY, QStringLiteral("\nWhitepoint = NATIVE"));
        } else {
            logger->message(Logger::LOG_UNIFORMITY, QStringLiteral("\nWhitepoint = CUSTOM"));
            CVAL::xyColorValue white;
            // -1 means no standard illuminant was chosen, so the stored chromaticity is the
            // target.
            if (space->m_whitePointIlluminant == -1) {
                white = space->m_whitePoint;
                QuvDisplayUniformityObjectSetWhiteChromaticity(m_uniformityObject, white, &status);
            } else {
                // A standard illuminant hands no chromaticity over: the line shows NOT_A_COORDINATE.
                white = CVAL::xyColorValue(std::vector<double>());
                QuvDisplayUniformityObjectSetWhiteChromaticityToStandard(
                    m_uniformityObject, CalibrateThread::quvIlluminant(space->m_whitePointIlluminant), &status);
            }
            // One test serves both branches, since either engine call reports through the same
            // status.
            if (status != 0)
                throw CalException(QStringLiteral("QuvDisplayUniformityObjectSetWhiteChromaticity failed. err = %1.").arg(status));
            logger->message(Logger::LOG_UNIFORMITY,
                            QStringLiteral("Whitepoint chromaticity: x %1,  y %2\n").arg(white.x()).arg(white.y()));
            type = 1;
        }
        // The type follows the chromaticity, so if the engine refuses the white point its type is
        // not changed. For a native white point this is the only engine call that sets the target.
        QuvDisplayUniformityObjectSetWhitePointType(m_uniformityObject, type, &status);
        if (status != 0)
            throw CalException(QStringLiteral("QuvDisplayUniformityObjectSetWhitePointType failed. err = %1.").arg(status));
        return true;
    } catch (const CalException& e) {
        // The message goes to the general error log and also to the uniformity log, where it
        // follows the steps that led to it.
        logger->error(CAL_LOCATION, e.message());
        logger->message(Logger::LOG_UNIFORMITY, e.message());
        return false;
    }
}

bool DisplayController::uniformityComputeScaling(std::vector<unsigned short>& values)
{
    // The range is the device value that a factor of 1.0 turns into.
    return computeScalingValues(values, (unsigned short)uniformityValueRange());
}

bool DisplayController::computeScalingValues(std::vector<unsigned short>& values, unsigned short range)
{
    Logger* logger = Logger::getInstance();
    try {
        // Both sets of measurements must have reached the engine since the flags were last
        // cleared; otherwise there is nothing to compute from.
        if (!m_primariesMeasured)
            throw CalException(QStringLiteral("Primary measurements for uniformity have not been set."));
        if (!m_gridMeasured)
            throw CalException(QStringLiteral("Grid measurements for uniformity have not been set."));
        const int rows = int(m_uniGridRows);
        const int columns = int(m_uniGridColumns);
        const int count = rows * columns;
        // A negative count would turn into a huge size when converted to size_t, so it becomes an
        // empty list.
        std::vector<double> rowPositions(size_t(count > 0 ? count : 0));
        std::vector<double> columnPositions(rowPositions.size());
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < columns; ++j) {
                // Positions run from 0 to 1 across the grid, row by row. With 3 rows and 2
                // columns, i = 1 and j = 1 fill entry 3 with row 0.5 and column 1.0. A single row
                // or column gets 0.0, which avoids dividing by zero.
                rowPositions[size_t(i * columns + j)] = rows > 1 ? double(i) / double(rows - 1) : 0.0;
                columnPositions[size_t(i * columns + j)] = columns > 1 ? double(j) / double(columns - 1) : 0.0;
            }
        }
        KZRStatus status = QuvDisplayUnifiedObjectSetScalingValueLocations(m_unifiedObject, rowPositions.data(),
                                                                           columnPositions.data(), count);
        if (status != 0)
            throw CalException(QStringLiteral("QuvDisplayUnifiedObjectSetScalingValueLocations failed. err = %1.").arg(status));
        logger->message(Logger::LOG_UNIFORMITY, QStringLiteral("Uniformity scaling factors:"));
        int returned = 0;
        int64_t brightness = 0;
        _QuvColor** colors =
            QuvDisplayUnifiedObjectComputeCalibrationAndGetScalingValuesAndBrightness(m_unifiedObject, &returned, &brightness, &status);
        if (status != 0)
            throw CalException(
                QStringLiteral("QuvDisplayUnifiedObjectComputeCalibrationAndGetScalingValuesAndBrightness failed. err = %1.")
                    .arg(status));
        QString line;
        for (int k = 0; k < returned; ++k) {
            CVAL::RgbColorValue factors;
            factors = colors[k];
            // Appends red, green and blue for each position, so the caller should pass an empty
            // vector. The trim is applied first, then the factor is capped at 1.0 and the fraction
            // cut off. With range 1023 and trim 0.9, a factor of 0.8 gives 0.72 * 1023 = 736.56,
            // stored as 736; with trim 1.0, a factor of 1.2 gives 1023.
            for (double factor : {factors.R() * m_uniformityTrim, factors.G() * m_uniformityTrim, factors.B() * m_uniformityTrim})
                values.push_back((unsigned short)(int(factor < 1.0 ? factor * range : double(range))));
            // The log shows the engine's own factors, before the trim and the cap.
            line += QStringLiteral("(%1, %2, %3)\t ").arg(factors.R()).arg(factors.G()).arg(factors.B());
            logger->message(Logger::LOG_UNIFORMITY, line);
        }
        if (colors && returned > 0)
            QuvColorRelease(colors[0]);
        // From here on trimUniformityLuminance is allowed, until new primaries or a release clear
        // the flag.
        m_uniformityScaled = true;
        return true;
    } catch (const CalException& e) {
        logger->error(CAL_LOCATION, e.message());
        return false;
    }
}

bool DisplayController::trimUniformityLuminance(double share)
{
    // Written as !(share > 0.0) so that NaN is refused too. The upper limit keeps the total trim
    // at or below 1.0: with a trim of 0.8 already in force, a share of up to 1.25 is accepted.
    if (!m_uniformityScaled || !(share > 0.0) || share > 1.0 / m_uniformityTrim)
        return false;
    const double trim = m_uniformityTrim;
    // Shares multiply up: 0.9 followed by 0.9 leaves a trim of 0.81. It has to be set before the
    // chain below, because computeScalingValues reads it while building the factors.
    m_uniformityTrim *= share;
    Logger::getInstance()->message(Logger::LOG_UNIFORMITY,
                                   QStringLiteral("Uniformity factors scaled by %1 for the luminance.").arg(m_uniformityTrim));
    // The upload's order: grid size, off, start, factors, upload, save, on.
    std::vector<unsigned short> values;
    // The chain stops at the first step that fails. Steps already carried out are not undone; only
    // the trim goes back to its former value.
    if (uniformitySetGridSize(int(m_uniGridRows), int(m_uniGridColumns)) && setUniformity(false) && uniformityStart()
        && uniformityComputeScaling(values) && uniformitySetScaling(values) && uniformitySave() && setUniformity(true))
        return true;
    m_uniformityTrim = trim;
    return false;
}

bool DisplayController::uniformityQuickScaling(std::vector<unsigned short>&)
{
    // Answers false without a log entry and leaves the vector unchanged, unlike the two methods
    // below, which go through notSupported.
    return false;
}

bool DisplayController::uniformitySetScaling(std::vector<unsigned short>&)
{
    // This is the upload step of trimUniformityLuminance, so a false answer here ends that chain
    // and restores the trim.
    return notSupported(CAL_LOCATION);
}

bool DisplayController::uniformitySave()
{
    return notSupported(CAL_LOCATION);
}

int DisplayController::uniformityValueRange()
{
    return UniformityGrid::valueRange();
}
