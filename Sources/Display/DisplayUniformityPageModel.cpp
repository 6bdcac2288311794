/*
 * Checks the readings of a uniformity grid cell, stores them in the shared record and later feeds
 * the grid to the monitor's correction. A cell is a map from grey number to patch, and key 0, the
 * white, carries the location by which cells are matched. setCellMeasurements() tests a cell
 * before it replaces the stored one; the correction path then reads the whites back from the
 * record. The controller needs the primary measurements first, then the grid, then the call to
 * apply. resendCalibration() reaches the same path by way of a calibration send, and
 * sgUniformityComplete reports the outcome.
 */
#include "DisplayUniformityPageModel.h"

#include "BaseDisplayController.h"
#include "Customization.h"
#include "DisplayMeasurementModel.h"
#include "DisplayUniformityInfo.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "OverrideCursor.h"
#include "RgbColorValue.h"
#include "SpectralColorValue.h"
#include "UniformityCorrectionHooks.h"
#include "XYZColorValue.h"

#include <QPointer>

namespace UniformityPageModelLocal {

// One slot for the whole program, returned by reference so that the setter and the correction use
// the same variable. The QPointer turns null by itself when the model it points to is destroyed.
QPointer<DisplayMeasurementModel>& sharedMeasurementModel()
{
    static QPointer<DisplayMeasurementModel> model;
    return model;
}

// The location of a cell: that of its white patch.
bool whiteLocation(const QMap<int, Quvx::Patch>& cell, int& row, int& column)
{
    // Without key 0 the cell has no location; row and column then keep the caller's values, so the
    // result must be tested before they are used.
    const auto white = cell.constFind(0);
    if (white == cell.constEnd())
        return false;
    row = white->location.row;
    column = white->location.column;
    return true;
}

QString fixed(double value)
{
    // Pads to at least eight characters so that log columns line up: 95.5 becomes " 95.5000".
    return QStringLiteral("%1").arg(value, 8, 'f', 4);
}

// Each darker grey of a cell reads well below the lighter one before it: a
// display's 50 % grey gives at most about half the light of its white even
// without any gamma. Readings that do not fall so were not taken on the cell.
constexpr double DarkerGreyMostOfLighter = 0.8;

// The first pair of greys whose readings cannot be those of the greys shown,
// as a text for the user; empty when the cell's readings fit.
QString misfitGreys(const QMap<int, Quvx::Patch>& cell)
{
    // Holds the reading of the previous key. The start value is not compared, because the test
    // below begins at key 1.
    double lighter = 0;
    for (int key = 0; key < cell.size(); ++key) {
        double y = 0;
        // A grey without a reading ends the comparison with an empty text, which counts as a fit.
        // Missing colour data is dealt with earlier, in setCellMeasurements().
        if (!uniformityGreyReading(cell[key], y))
            return QString();
        // With a white of 200, grey 1 must read below 160: 165 is refused, 90 passes, and grey 2
        // must then stay below 72. Two zero readings in a row are refused as well, since 0 >= 0
        // holds.
        if (key > 0 && y >= DarkerGreyMostOfLighter * lighter)
            return DisplayUniformityPageModel::tr(
                       "The readings of this cell do not fit the greys shown: grey %1 read %2 cd/m² after %3 cd/m² "
                       "for the lighter grey. Place the instrument at the center of the orange ring and press Next "
                       "to measure the cell again.")
                .arg(key)
                .arg(y, 0, 'f', 1)
                .arg(lighter, 0, 'f', 1);
        lighter = y;
    }
    return QString();
}

// A failure of the correction, with the text that goes to the display log.
struct CorrectionFailure
{
    // Thrown and caught inside the same method, as a short way out of nested checks; callers see
    // only false and the log entry.
    QString text;
};

}

DisplayUniformityPageModel::DisplayUniformityPageModel(DisplayUniformityInfo* record)
    : QObject(nullptr)
    , m_record(record)
    , m_colorSource(PatchUniformitySource::create())
{
}

DisplayUniformityPageModel::~DisplayUniformityPageModel()
{
    // The colour source is owned here and deleted by hand; the record and the primary source are
    // only pointed to.
    delete m_colorSource;
}

void DisplayUniformityPageModel::setSharedMeasurementModel(DisplayMeasurementModel* model)
{
    UniformityPageModelLocal::sharedMeasurementModel() = model;
}

int DisplayUniformityPageModel::displayIndex() const
{
    return m_record->displayIndex;
}

bool DisplayUniformityPageModel::cellPatches(const UniformityCellRect& rect, QMap<int, Quvx::Patch>& cell) const
{
    // Cells are found by the location stored in their white patch, not by their place in the list.
    // When none matches, the caller's cell is left as it was.
    for (const QMap<int, Quvx::Patch>& candidate : m_record->uniformityPatches) {
        int row = -1;
        int column = -1;
        if (UniformityPageModelLocal::whiteLocation(candidate, row, column) && row == rect.row
            && column == rect.column) {
            cell = candidate;
            return true;
        }
    }
    return false;
}

bool DisplayUniformityPageModel::setCellMeasurements(QMap<int, Quvx::Patch>& cell)
{
    // Cleared first, so that a failure without a text of its own, such as missing colour data,
    // does not show the refusal of an earlier cell.
    m_refusal.clear();
    for (int key = 0; key < cell.size(); ++key) {
        Quvx::MeasuredColorValue* measured = nullptr;
        Quvx::ColorValue* value = nullptr;
        // Each key from 0 to size - 1 needs an emissive reading with a value in one of the display
        // measurement colour spaces; one grey without it turns the whole cell away.
        if (!cell[key].measuredColor(ILLUMINATION_EMISSIVE, measured) || !measured
            || !measured->color().findColorValue(Quvx::ColorValue::displayMeasurementColorSpaces(), value) || !value) {
            Logger::displayInfo(QStringLiteral("Data measurement data not contain any XYZ or spectral data"));
            return false;
        }
        // Spectral data is preferred and XYZ is used only when there is none. If neither is found,
        // -1 is what gets stored as the temperature.
        double kelvin = -1.0;
        Quvx::ColorValue* found = nullptr;
        Quvx::SpectralColorValue* spectrum = nullptr;
        Quvx::XYZColorValue* xyz = nullptr;
        if (measured->color().colorValue(kQuvColorSpace_Spectral, found) && found && found->toSpectral(spectrum)
            && spectrum) {
            if (!spectrum->colorTemperature(kelvin))
                return refuseWithoutWhitePoint(key);
        } else if (measured->color().colorValue(kQuvColorSpace_XYZ, found) && found && found->toXYZ(xyz) && xyz) {
            if (!xyz->colorTemperature(kelvin))
                return refuseWithoutWhitePoint(key);
        }
        // Written into the caller's cell before the luminance check, so a cell refused further
        // down already carries its colour temperatures.
        measured->setColorTemperature(kelvin);
    }
    int row = -1;
    int column = -1;
    // An empty cell passes the loop above untouched and is stopped here, with no refusal text.
    if (!UniformityPageModelLocal::whiteLocation(cell, row, column))
        return false;
    // Runs last because it compares the greys with one another and so needs a reading for each.
    m_refusal = UniformityPageModelLocal::misfitGreys(cell);
    if (!m_refusal.isEmpty()) {
        Logger::displayInfo(QStringLiteral("Uniformity cell [%1, %2] refused: %3").arg(row).arg(column).arg(m_refusal));
        return false;
    }
    // The loop variable is a non-const reference: the assignment below has to replace the record's
    // own cell, not a copy.
    for (QMap<int, Quvx::Patch>& stored : m_record->uniformityPatches) {
        int storedRow = -1;
        int storedColumn = -1;
        if (UniformityPageModelLocal::whiteLocation(stored, storedRow, storedColumn) && storedRow == row
            && storedColumn == column) {
            stored = cell;
            logCellMeasurements(row, column, cell);
            return true;
        }
    }
    // The readings were good but the record has no cell at this location: nothing is stored and
    // refusal() stays empty.
    return false;
}

// Returns false in every case, so that setCellMeasurements() can set the text, log it and leave in
// one statement.
bool DisplayUniformityPageModel::refuseWithoutWhitePoint(int key)
{
    m_refusal = tr("The readings of this cell give no white point for grey %1: the instrument saw too little light. "
                   "Place the instrument at the center of the orange ring and press Next to measure the cell again.")
                    .arg(key);
    Logger::displayInfo(QStringLiteral("Uniformity cell refused: %1").arg(m_refusal));
    return false;
}

void DisplayUniformityPageModel::logCellMeasurements(int row, int column, const QMap<int, Quvx::Patch>& cell) const
{
    using UniformityPageModelLocal::fixed;
    for (const Quvx::Patch& patch : cell) {
        Quvx::ColorValue* target = nullptr;
        Quvx::RgbColorValue* rgb = nullptr;
        Quvx::MeasuredColorValue* measured = nullptr;
        Quvx::ColorValue* found = nullptr;
        Quvx::XYZColorValue* xyz = nullptr;
        // A patch without an RGB target or an XYZ reading is skipped and the rest of the cell is
        // still logged.
        if (!patch.targetColor(target) || !target || !target->toRgb(rgb) || !rgb
            || !patch.measuredColor(ILLUMINATION_EMISSIVE, measured) || !measured
            || !measured->color().colorValue(kQuvColorSpace_XYZ, found) || !found || !found->toXYZ(xyz) || !xyz)
            continue;
        const QVector<double>& channels = rgb->coordinates();
        // Three channels are indexed below, so a shorter list must not get that far.
        if (channels.size() < 3)
            continue;
        Logger::displayInfo(QStringLiteral("[%1, %2] RGB:\t %3\t %4\t %5\t XYZ:\t %6\t %7\t %8")
                                .arg(row)
                                .arg(column)
                                .arg(fixed(channels[0]), fixed(channels[1]), fixed(channels[2]), fixed(xyz->X()),
                                     fixed(xyz->Y()), fixed(xyz->Z())));
    }
}

void DisplayUniformityPageModel::onPageHidden() {}

void DisplayUniformityPageModel::clearReadings()
{
    // The file entry goes together with the readings, so the record does not keep naming a file
    // for values it no longer holds.
    m_record->measurementFile.clear();
    for (QMap<int, Quvx::Patch>& cell : m_record->uniformityPatches)
        for (Quvx::Patch& patch : cell)
            patch.clearMeasurements();
}

bool DisplayUniformityPageModel::gridSize(int& rows, int& columns) const
{
    // Index 0 and 1 both mean a square grid of gridSize by gridSize. -1 is the ordinary state
    // before a choice and fails without a log entry, while any other index is logged as an error.
    // On failure rows and columns are not set.
    switch (m_record->gridSizeIndex) {
    case 0:
    case 1:
        rows = columns = m_record->gridSize;
        return true;
    case -1:
        return false;
    default:
        Logger::displayError(LOG_LOCATION, QStringLiteral("This should never happen."));
        return false;
    }
}

bool DisplayUniformityPageModel::gridMeasurements(QVector<_QuvColor*>& targets, QVector<_QuvColor*>& measured)
{
    using UniformityPageModelLocal::CorrectionFailure;
    try {
        int rows = 0;
        int columns = 0;
        if (!gridSize(rows, columns))
            throw CorrectionFailure{QStringLiteral("gridSize failed.")};
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                // Here cells are taken by list position, so the record's list must run row by row:
                // in a 3 by 3 grid, row 1, column 2 is position 5.
                const int position = row * columns + column;
                if (position >= m_record->uniformityPatches.size())
                    throw CorrectionFailure{QStringLiteral("Get uniformity grid target color failed.")};
                Quvx::Patch& white = m_record->uniformityPatches[position][0];
                Quvx::ColorValue* target = nullptr;
                if (!white.targetColor(kQuvColorSpace_RGB, target) || !target)
                    throw CorrectionFailure{QStringLiteral("Get uniformity grid target color failed.")};
                Quvx::ColorValue* xyz = nullptr;
                Quvx::MeasuredColorValue* value = nullptr;
                if (!white.measuredColor(ILLUMINATION_EMISSIVE, value) || !value
                    || !value->color().colorValue(kQuvColorSpace_XYZ, xyz) || !xyz)
                    throw CorrectionFailure{QStringLiteral("Get uniformity grid measurement color failed.")};
                // Both lists grow in the same step, which keeps entry i of the targets and entry i
                // of the readings on the same cell.
                targets.append(target->quvUpdate());
                measured.append(xyz->quvUpdate());
            }
        }
    } catch (const CorrectionFailure& failure) {
        // Entries appended before the failure stay in both lists, so on false the caller has to
        // discard them.
        Logger::displayError(LOG_LOCATION, failure.text);
        return false;
    }
    return true;
}

void DisplayUniformityPageModel::resendCalibration()
{
    BaseDisplayController* controller = Customization::getInstance()->displayController();
    // The flag keeps this to one connection; a second would run the correction twice for one
    // completed send. Connecting before the send means that a completion arriving during
    // sendCalibration() is not missed.
    if (controller && !m_sendConnected) {
        connect(controller, &BaseDisplayController::sgSendComplete, this,
                &DisplayUniformityPageModel::applyUniformityCorrection);
        m_sendConnected = true;
    }
    // Without a send that starts, no completion would ever come: the run ends
    // here as the other correction failures end it.
    if (!controller || !controller->sendCalibration()) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Could not resend calibration successfully."));
        emit sgUniformityComplete(false);
    }
}

bool DisplayUniformityPageModel::applyUniformityCorrection()
{
    using UniformityPageModelLocal::CorrectionFailure;
    OverrideCursor cursor(Qt::WaitCursor);
    bool result = true;
    try {
        BaseDisplayController* controller = Customization::getInstance()->displayController();
        // With no model registered this stays null, and the check below ends the correction as a
        // failure.
        if (!m_primarySource)
            m_primarySource = UniformityPageModelLocal::sharedMeasurementModel().data();
        QVector<_QuvColor*> primaryTargets;
        QVector<_QuvColor*> primaryMeasured;
        if (!m_primarySource || !m_primarySource->primaryMeasurements(primaryTargets, primaryMeasured))
            throw CorrectionFailure{QStringLiteral("Could not get primary measurements for uniformity correction.")};
        // The controller is tested here once; the later calls rely on it, since the throw leaves
        // the block when it is null.
        if (!controller || !controller->setUniformityPrimaryMeasurements(primaryTargets, primaryMeasured))
            throw CorrectionFailure{QStringLiteral("setUniformityPrimaryMeasurements() failed.")};
        QVector<_QuvColor*> gridTargets;
        QVector<_QuvColor*> gridMeasured;
        if (!gridMeasurements(gridTargets, gridMeasured))
            throw CorrectionFailure{QStringLiteral("Could not get grid measurements for uniformity correction.")};
        int rows = 0;
        int columns = 0;
        if (!gridSize(rows, columns))
            throw CorrectionFailure{QStringLiteral("Uniformity gridSize failed.")};
        if (!controller->setUniformityGridMeasurements(rows, columns, gridTargets, gridMeasured))
            throw CorrectionFailure{QStringLiteral("setUniformityGridMeasurements() failed.")};
        if (!controller->applyUniformityCorrection())
            throw CorrectionFailure{QStringLiteral("applyUniformityCorrection() failed.")};
    } catch (const CorrectionFailure& failure) {
        Logger::displayError(LOG_LOCATION, failure.text);
        result = false;
    }
    // Emitted on success and on failure alike. When a timer or the send's completion starts this
    // slot nobody reads the return value, so the signal is what ends the wait.
    emit sgUniformityComplete(result);
    return result;
}
