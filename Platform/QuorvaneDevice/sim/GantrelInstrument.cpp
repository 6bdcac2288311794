/*
 * Simulates a scanning table that reads printed charts with a head on a movable arm. Commands
 * enter through handleCommand(), and their effects and answers are mostly scheduled with later(),
 * so state can change between a request and its reply. Arm and corner positions are in table
 * millimetres; sheetPoint() turns them into sheet positions before the chart is read. A scan keeps
 * its geometry in members, and measureRow() schedules itself again for each following row until
 * the last row or a cancel. With the autopilot on, the object also plays the operator: it lays the
 * sheet and presses the button at three corners.
 */
#include "GantrelInstrument.h"

#include "ModeNames.h"
#include "SimWorld.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace quvsim {

using namespace modes;

using quvdev::DeviceState;
using quvdev::DriverResponse;

namespace {
constexpr double ArmSpeedMmPerSecond = 100;

// Six decimals whatever the value: 12.5 becomes "12.500000".
QString millimetres(double value)
{
    return QString::asprintf("%f", value);
}
}

GantrelInstrument::GantrelInstrument(SimWorld& world, const QString& model, const QString& serialNumber, const QVariantMap& options)
    : SimInstrument(world, model, QStringLiteral("Gantrel"), serialNumber, options),
      m_secondGeneration(model == QLatin1String("Gantrel2"))
{
    // The filter and the UV LED exclude each other: with the filter fitted, HasUVLed is 0 even on
    // the second generation, and the illumination mode starts as "0" instead of "1".
    const bool uvCut = options.value(QStringLiteral("uvCutFilter"), false).toBool();
    m_state.modes = QStringList{SpotReflectance, ScanningReflectance};
    if (m_secondGeneration)
        m_state.modes << ScanningReflectanceDual << SpotReflectanceDual;
    // The button is refused in this starting mode; a client must switch to a spot mode before
    // corners can be recorded.
    m_state.mode = ScanningReflectance;
    m_state.calibrationStatus = options.value(QStringLiteral("calibrated"), false).toBool() ? 1 : 0;
    const int gen2 = m_secondGeneration ? 1 : 0;
    QVariantMap& a = m_state.attributes;
    a.insert(QStringLiteral("HardwareRevision"), m_secondGeneration ? QStringLiteral("F") : QStringLiteral("D"));
    a.insert(QStringLiteral("Features"), QVariantMap{{QStringLiteral("HasUVLed"), gen2 && !uvCut ? 1 : 0},
                                                     {QStringLiteral("HasUVCutFilter"), int(uvCut)},
                                                     {QStringLiteral("HasLowResolution"), gen2},
                                                     {QStringLiteral("HasIndicatorLed"), gen2}});
    a.insert(QStringLiteral("IlluminationMode"), uvCut ? QStringLiteral("0") : QStringLiteral("1"));
    a.insert(QStringLiteral("LowResolutionScan"), QStringLiteral("no"));
    a.insert(QStringLiteral("EnableElectrostaticFoil"), QStringLiteral("no"));
    a.insert(QStringLiteral("EnableElectrostaticFoilButton"), QStringLiteral("no"));
    a.insert(QStringLiteral("Recognition"), QStringLiteral("Basic"));
    a.insert(QStringLiteral("LastLaunchErrorCode"), options.value(QStringLiteral("launchError"), 0).toInt());
}

// The result is not needed here: if no chart can be had yet, m_sheetPage stays -1 and
// recordCornersLater() tries again.
void GantrelInstrument::plugged()
{
    if (option(QStringLiteral("autopilot"), false).toBool()) {
        m_autopilot = true;
        loadSheet(0, m_sheetOffset, 0);
    }
}

// The chart is checked before anything is stored, so a failure leaves the previous sheet in place.
// The page number is taken as given.
bool GantrelInstrument::loadSheet(int page, const QPointF& offsetMm, double angleDegrees)
{
    if (!world().printerModel().ensureChart())
        return false;
    m_sheetPage = page;
    m_sheetOffset = offsetMm;
    m_sheetAngle = angleDegrees;
    world().record(QStringLiteral("sheet"), path(), {{QStringLiteral("page"), page}});
    return true;
}

// The inverse of tablePoint(): first take off the offset, then turn back by the angle. The order
// matters, since the sheet turns about its own origin. With offset (20, 20) and 90 degrees, table
// point (20, 30) is (0, 10) from the origin and becomes sheet point (10, 0).
QPointF GantrelInstrument::sheetPoint(const QPointF& tableMm) const
{
    const double a = -m_sheetAngle * M_PI / 180;
    const QPointF d = tableMm - m_sheetOffset;
    return QPointF(d.x() * std::cos(a) - d.y() * std::sin(a), d.x() * std::sin(a) + d.y() * std::cos(a));
}

// Turns about the sheet's origin first and then shifts. With offset (20, 20) and 90 degrees, sheet
// point (10, 0) lands on (20, 30).
QPointF GantrelInstrument::tablePoint(const QPointF& sheetMm) const
{
    const double a = m_sheetAngle * M_PI / 180;
    return m_sheetOffset + QPointF(sheetMm.x() * std::cos(a) - sheetMm.y() * std::sin(a),
                                   sheetMm.x() * std::sin(a) + sheetMm.y() * std::cos(a));
}

// Puts the arm there at once, without the travel time that moveArmTo() adds for the driver's
// command.
bool GantrelInstrument::moveArm(const QPointF& positionMm)
{
    m_arm = positionMm;
    return true;
}

// Evaluated at each reading, so the mode in force at that moment counts, not the one when the
// command came in.
QVector<Condition> GantrelInstrument::conditions() const
{
    return readingConditions(m_state.mode == ScanningReflectanceDual || m_state.mode == SpotReflectanceDual);
}

// False means that the press had no effect: unplugged, or not in a spot mode. True means that it
// was accepted, even when passPhase() then stops the run and no reading follows.
bool GantrelInstrument::pressButton()
{
    if (!isPlugged() || (m_state.mode != SpotReflectance && m_state.mode != SpotReflectanceDual))
        return false;
    RunPtr run = hardwareRun(QStringLiteral("Measure"));
    if (!passPhase(run, QStringLiteral("received")))
        return true;
    // The reading is of the place where the head was when its button was pressed.
    const QPointF arm = m_arm;
    // Only the arm position is captured. The sheet, its placement and the mode are those found
    // when the 700 ms are over.
    later(700, [this, run, arm] {
        quvdev::DriverMeasurement reading = Payload::reflective(readSheet(m_sheetPage, sheetPoint(arm), 4.5, conditions()));
        // The attributes carry the table position, not the sheet position, so that the client can
        // use them directly as chart corners.
        for (quvdev::DriverColor& c : reading.colors) {
            c.setAttribute(QStringLiteral("x"), millimetres(arm.x()));
            c.setAttribute(QStringLiteral("y"), millimetres(arm.y()));
        }
        DriverResponse response = responseTo(run);
        response.hasMeasurementSet = true;
        response.measurements.append(reading);
        respond(run, response);
    });
    return true;
}

bool GantrelInstrument::pressAtPatch(int row, int column, const QPointF& errorMm)
{
    QPointF centre;
    if (!world().printerModel().ensureChart() || !world().printerModel().patchCentre(m_sheetPage, row, column, &centre))
        return false;
    // The error is added after the conversion, so it is in table directions and does not turn with
    // the sheet.
    m_arm = tablePoint(centre) + errorMm;
    return pressButton();
}

void GantrelInstrument::recordCornersLater()
{
    // The operator lays the newest printed sheet on the table, also when
    // nothing was printed yet as the table was plugged: a new chart from its
    // first page, after a page read to its end the next one (the first again
    // after the last), else the same page again.
    PrinterModel& printer = world().printerModel();
    if (!printer.ensureChart())
        return;
    // Before the first successful load m_sheetPage is -1, which counts as page 0. On a chart of
    // three pages, page 2 read to its end gives (2 + 1) % 3 = 0, the first page again.
    int laid = std::max(0, m_sheetPage);
    if (printer.chartStamp() != m_laidChart)
        laid = 0;
    else if (m_pageRead)
        laid = (laid + 1) % std::max(1, printer.pageCount());
    m_laidChart = printer.chartStamp();
    // Cleared for the newly laid page: until a whole-page scan finishes on it, another call lays
    // the same page again.
    m_pageRead = false;
    if (!loadSheet(laid, m_sheetOffset, m_sheetAngle))
        return;
    const ChartImage* chart = world().printerModel().chart();
    const ChartPage* page = chart ? chart->page(m_sheetPage) : nullptr;
    if (!page || page->patches.isEmpty())
        return;
    // Plain numbers are taken from the page here because the presses run seconds later, when the
    // page pointer may no longer hold.
    const int lastRow = page->rows() - 1;
    const int lastColumn = page->columns() - 1;
    // Top left, bottom left, bottom right, two seconds apart. A press takes 700 ms to deliver its
    // reading, so each is normally done before the next begins.
    later(2000, [this] { pressAtPatch(0, 0, QPointF()); });
    later(4000, [this, lastRow] { pressAtPatch(lastRow, 0, QPointF()); });
    later(6000, [this, lastRow, lastColumn] { pressAtGridCorner(lastRow, lastColumn); });
}

bool GantrelInstrument::pressAtGridCorner(int lastRow, int lastColumn)
{
    // The table scans the full grid from its corners: the bottom-right one is
    // the place of the last row's last column, empty when the last line of the
    // chart is short. It lies below the first row's last patch as the last row
    // lies below the first.
    if (pressAtPatch(lastRow, lastColumn, QPointF()))
        return true;
    PrinterModel& printer = world().printerModel();
    QPointF topLeft;
    QPointF bottomLeft;
    QPointF topRight;
    if (!printer.patchCentre(m_sheetPage, 0, 0, &topLeft) || !printer.patchCentre(m_sheetPage, lastRow, 0, &bottomLeft)
        || !printer.patchCentre(m_sheetPage, 0, lastColumn, &topRight))
        return false;
    // The fourth corner of a parallelogram, worked out on the sheet and converted afterwards. With
    // top left (10, 10), bottom left (10, 90) and top right (150, 10) it is (150, 90).
    m_arm = tablePoint(topRight + bottomLeft - topLeft);
    return pressButton();
}

void GantrelInstrument::handleCommand(const RunPtr& run)
{
    const QString& name = run->command.name;
    if (name == QLatin1String("GetOption")) {
        // The one option key answered here; others get code 9. The value goes back as decimal text
        // in raw bytes, not as a binary number.
        if (run->command.argument(QStringLiteral("key")) != QLatin1String("ZylT_FirmwareVersion")) {
            respond(run, 9, 100);
            return;
        }
        DriverResponse response = responseTo(run);
        response.dataKind = DriverResponse::DataKind::Raw;
        response.rawData = QByteArray::number(option(QStringLiteral("firmware"), 263).toInt());
        respond(run, response, 100);
    } else if (name == QLatin1String("Calibrate")) {
        calibrate(run);
    } else if (name == QLatin1String("SetDevicePosition")) {
        moveArmTo(run);
    } else if (name == QLatin1String("Measure")) {
        measure(run);
    } else if (name == QLatin1String("CancelMeasure")) {
        cancel(run);
    } else {
        SimInstrument::handleCommand(run);
    }
}

// Values are checked before the base class is called, and a refusal returns 9 without reaching it.
int GantrelInstrument::applyAttribute(const QString& key, const QString& value)
{
    const bool yesNo = key == QLatin1String("LowResolutionScan") || key == QLatin1String("EnableElectrostaticFoil")
                       || key == QLatin1String("EnableElectrostaticFoilButton");
    static const QStringList booleans{QStringLiteral("yes"), QStringLiteral("no"), QStringLiteral("true"), QStringLiteral("false")};
    if (yesNo && !booleans.contains(value))
        return 9;
    // Order of calls: EnableElectrostaticFoilButton must already be "yes" before the foil can be
    // switched on with "yes".
    if (key == QLatin1String("EnableElectrostaticFoil") && value == QLatin1String("yes")
        && attributeText(QStringLiteral("EnableElectrostaticFoilButton")) != QLatin1String("yes"))
        return 9;
    const int code = SimInstrument::applyAttribute(key, value);
    // Switching the foil on is the autopilot's cue that the table is ready for a sheet.
    if (key == QLatin1String("EnableElectrostaticFoil") && value == QLatin1String("yes") && m_autopilot)
        recordCornersLater();
    return code;
}

void GantrelInstrument::calibrate(const RunPtr& run)
{
    sendUnsolicited(QStringLiteral("BeginCalibrate"), DriverResponse(), false);
    // A dirty tile takes as long as a good calibration and then fails with 27, leaving the
    // calibration status as it was.
    if (option(QStringLiteral("dirtyTile"), false).toBool()) {
        respond(run, 27, 8000);
        return;
    }
    later(8000, [this, run] {
        // The run may have been closed during the eight seconds; the status must not change then.
        // Otherwise it is set before the reply, so a client that acts on the reply finds it
        // updated.
        if (!isOpen(run))
            return;
        setCalibrationStatus(QuvCalibrationStatusCalibrated);
        respond(run, 0);
    });
}

void GantrelInstrument::moveArmTo(const RunPtr& run)
{
    bool okX = false;
    bool okY = false;
    const QPointF target(run->command.argument(QStringLiteral("x")).toDouble(&okX),
                         run->command.argument(QStringLiteral("y")).toDouble(&okY));
    if (!okX || !okY) {
        respond(run, 37, 100);
        return;
    }
    // Distance over speed, in milliseconds: from (0, 0) to (300, 400) is 500 mm, so 5000 ms plus
    // the fixed 100. m_arm keeps the old position until then.
    const qint64 travel = qint64(QLineF(m_arm, target).length() / ArmSpeedMmPerSecond * 1000);
    later(travel + 100, [this, run, target] {
        m_arm = target;
        respond(run, 0);
    });
}

void GantrelInstrument::measure(const RunPtr& run)
{
    const auto& c = run->command;
    // Text that is no number becomes 0. For rows and columns this leads to code 22 below; for the
    // readings per spot it later counts as one.
    auto number = [&](const char* key) { return c.argument(QLatin1String(key)).toDouble(); };
    m_topLeft = QPointF(number("ChartTopLeftX"), number("ChartTopLeftY"));
    m_bottomLeft = QPointF(number("ChartBotLeftX"), number("ChartBotLeftY"));
    m_bottomRight = QPointF(number("ChartBotRightX"), number("ChartBotRightY"));
    m_rows = int(number("ChartNumberOfRows"));
    m_columns = int(number("ChartNumberOfColumns"));
    m_readingsPerSpot = int(number("ChartNumberOfMeasurementsPerSpot"));
    if (m_rows <= 0 || m_columns <= 0) {
        respond(run, 22, 100);
        return;
    }
    if (!passPhase(run, QStringLiteral("integrating")))
        return;
    m_scan = run;
    // Cleared so that an earlier cancel request cannot stop this scan after its first row.
    m_cancelRequested = false;
    m_wholePage = !c.hasArgument(QStringLiteral("ChartRowToScan"));
    if (!m_wholePage) {
        const int row = int(number("ChartRowToScan"));
        // First and last row are the same, so the scan ends after one. The row counts from 0.
        // Twenty columns with one reading take 1000 + 500 * 20 / 4 = 3500 ms.
        measureRow(run, row, row, 1000 + 500 * m_columns * std::max(1, m_readingsPerSpot) / 4);
        return;
    }
    measureRow(run, 0, m_rows - 1, qint64(uniform(3000, 6000)));
}

void GantrelInstrument::measureRow(const RunPtr& run, int row, int lastRow, qint64 delayMs)
{
    later(delayMs, [this, run, row, lastRow] {
        // A closed run ends the chain here, since the next row is scheduled only further down.
        if (!isOpen(run))
            return;
        // Steps are gaps between patch centres, one fewer than the rows: 100 mm over 11 rows gives
        // 10 mm. A single row or column has no gap and gets a zero step, which also avoids
        // dividing by zero. The column step comes from the bottom edge and is used for all rows,
        // so a tilted chart is followed without its top-right corner.
        const QPointF down = m_rows > 1 ? (m_bottomLeft - m_topLeft) / double(m_rows - 1) : QPointF();
        const QPointF across = m_columns > 1 ? (m_bottomRight - m_bottomLeft) / double(m_columns - 1) : QPointF();
        const double aperture = attributeText(QStringLiteral("LowResolutionScan")) == QLatin1String("yes") ? 8.0 : 4.5;
        const int readings = std::max(1, m_readingsPerSpot);
        DriverResponse response = responseTo(run);
        response.hasMeasurementSet = true;
        for (int column = 0; column < m_columns; ++column) {
            const QPointF table = m_topLeft + down * row + across * column;
            // The first reading starts the sum and the loop adds the others, so the later scaling
            // by 1 / readings gives the mean: with three readings, two are added and the sum is
            // divided by 3. The mode cannot change in between, so the condition lists match index
            // by index.
            QVector<ConditionReading> sum = readSheet(m_sheetPage, sheetPoint(table), aperture, conditions());
            for (int i = 1; i < readings; ++i) {
                const QVector<ConditionReading> more = readSheet(m_sheetPage, sheetPoint(table), aperture, conditions());
                for (int k = 0; k < sum.size(); ++k)
                    sum[k].reflectance = sum[k].reflectance + more[k].reflectance;
            }
            for (ConditionReading& r : sum)
                r.reflectance = r.reflectance * (1.0 / readings);
            response.measurements.append(Payload::reflective(sum, row, column));
        }
        m_arm = m_topLeft + down * row + across * (m_columns - 1);
        const bool last = row >= lastRow;
        // Tested before the last-row case, so a cancel during the last row also ends the scan as
        // cancelled and does not mark the page as read.
        if (m_cancelRequested) {
            // Stop after this row: its readings arrive, the scan itself ends quietly.
            respondPartial(run, response);
            // The cancel command is answered only now, after the row's readings were sent and the
            // scan closed. m_scan still refers to the closed run, which cancel() detects with
            // isOpen().
            later(0, [this, run] {
                close(run);
                if (m_cancel)
                    respond(m_cancel, 0);
                m_cancel.reset();
                m_cancelRequested = false;
            });
            return;
        }
        if (last) {
            respond(run, response);
            m_scan.reset();
            // Only a whole-page scan marks the page as read. The old value is kept, so reading one
            // row again afterwards does not undo it.
            m_pageRead = m_pageRead || m_wholePage;
            return;
        }
        respondPartial(run, response);
        measureRow(run, row + 1, lastRow, qint64(uniform(3000, 6000)));
    });
}

void GantrelInstrument::cancel(const RunPtr& run)
{
    // With nothing to stop, the cancel succeeds at once. Otherwise it only leaves a request, and
    // its reply waits until measureRow() has finished the current row.
    if (!m_scan || !isOpen(m_scan)) {
        respond(run, 0, 100);
        return;
    }
    m_cancelRequested = true;
    m_cancel = run;
}

}
