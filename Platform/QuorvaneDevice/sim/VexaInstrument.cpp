#include "VexaInstrument.h"

#include "ColorScience.h"
#include "ModeNames.h"
#include "SimWorld.h"

#include <algorithm>
#include <cmath>

namespace quvsim {

using namespace modes;

using quvdev::DeviceState;
using quvdev::DriverMeasurement;
using quvdev::DriverResponse;

namespace {

bool isScanning(const QString& mode)
{
    return mode == ScanningReflectance || mode == ScanningReflectanceDual;
}

bool isReflectiveSpot(const QString& mode)
{
    return mode == SpotReflectance || mode == SpotReflectanceDual;
}

// One reading's worth of noise floor of the spectrometer, in W/(sr m² nm):
// about 0.02 cd/m² spread over the visible range.
constexpr double RadianceFloor = 2.7e-7;
}

VexaInstrument::VexaInstrument(SimWorld& world, const QString& model, const QString& serialNumber, const QVariantMap& options)
    : VexaInstrument(world, model, QStringLiteral("Vexa"), serialNumber, options)
{
}

VexaInstrument::VexaInstrument(SimWorld& world, const QString& model, const QString& deviceName, const QString& serialNumber,
                               const QVariantMap& options)
    : SimInstrument(world, model, deviceName, serialNumber, options),
      m_secondGeneration(model == QLatin1String("VexaGen2"))
{
    setUp();
}

void VexaInstrument::setUp()
{
    const bool uvCut = option(QStringLiteral("uvCutFilter"), false).toBool();
    const bool ambientHead = option(QStringLiteral("ambientHead"), true).toBool();
    const bool uvLed = m_secondGeneration && !uvCut;
    m_state.modes = QStringList{SpotReflectance, ScanningReflectance, SpotEmission};
    if (ambientHead)
        m_state.modes << SpotAmbientLight;
    if (uvLed)
        m_state.modes << SpotReflectanceDual << ScanningReflectanceDual;
    m_state.mode = SpotReflectance;
    m_state.calibrationStatus = option(QStringLiteral("calibrated"), false).toBool() ? 1 : 0;
    const int gen2 = m_secondGeneration ? 1 : 0;
    QVariantMap features{{QStringLiteral("HasUVCutFilter"), int(uvCut)},     {QStringLiteral("HasZebraRulerSensor"), gen2},
                         {QStringLiteral("HasIndicatorLed"), gen2},          {QStringLiteral("HasAmbientLight"), int(ambientHead)},
                         {QStringLiteral("HasLowResolution"), gen2},         {QStringLiteral("HasUVLed"), int(uvLed)},
                         {QStringLiteral("HasWavelengthLed"), 0}};
    QVariantMap& a = m_state.attributes;
    a.insert(QStringLiteral("HardwareRevision"), m_secondGeneration ? QStringLiteral("F") : QStringLiteral("D"));
    a.insert(QStringLiteral("Features"), features);
    a.insert(QStringLiteral("LastLaunchErrorCode"), option(QStringLiteral("launchError"), 0).toInt());
    a.insert(QStringLiteral("SensorPosition"), QStringLiteral("WhiteTile"));
    resetAttributes();
    a.insert(QStringLiteral("IlluminationMode"), uvCut ? QStringLiteral("0") : QStringLiteral("1"));
    m_led = QStringLiteral("Off");
}

void VexaInstrument::resetAttributes()
{
    QVariantMap& a = m_state.attributes;
    a.insert(QStringLiteral("CalibratesOnButtonPress"), QStringLiteral("false"));
    a.insert(QStringLiteral("IsBlackCalibrated"), QStringLiteral("false"));
    a.insert(QStringLiteral("LowResolutionScan"), QStringLiteral("false"));
    a.insert(QStringLiteral("Recognition"), QStringLiteral("Basic"));
    if (!m_secondGeneration)
        return;
    a.insert(QStringLiteral("ScanningDirection"), QStringLiteral("1"));
    a.insert(QStringLiteral("LastScanningDirection"), QStringLiteral("Undefined"));
    a.insert(QStringLiteral("AdaptiveMeasurements"), QStringLiteral("true"));
    a.insert(QStringLiteral("OnMeasurementSuccessNoLedIndication"), QStringLiteral("false"));
    a.insert(QStringLiteral("IndicatorLed"), QStringLiteral("Off"));
    a.insert(QStringLiteral("PrecisionCalibration"), QStringLiteral("no"));
}

void VexaInstrument::plugged()
{
    m_calibrating = false;
    m_precisionDue = false;
    m_lampRestoreReported = false;
    if (option(QStringLiteral("autopilot"), false).toBool())
        setAutopilot(true);
}

// The head changes mode only once the strip or spot under way is read.
bool VexaInstrument::waitsForButtonReading(const QString& command) const
{
    return command == QLatin1String("SetMode");
}

bool VexaInstrument::onTile() const
{
    return placement() == Placement::WhiteTile || placement() == Placement::Automatic;
}

bool VexaInstrument::place(Placement where)
{
    SimInstrument::place(where);
    static const QHash<int, QString> positions{{int(Placement::WhiteTile), QStringLiteral("WhiteTile")},
                                               {int(Placement::Sheet), QStringLiteral("Substrate")},
                                               {int(Placement::Ambient), QStringLiteral("Ambient")}};
    if (positions.contains(int(where)))
        setAttributeText(QStringLiteral("SensorPosition"), positions.value(int(where)));
    m_onSheet = where == Placement::Sheet;
    m_spotOnPatch = true;
    return true;
}

QVector<Condition> VexaInstrument::conditionsForMode(bool dualPass) const
{
    const QString mode = m_state.mode;
    return readingConditions(mode == SpotReflectanceDual || (mode == ScanningReflectanceDual && dualPass));
}

void VexaInstrument::handleCommand(const RunPtr& run)
{
    const QString& name = run->command.name;
    if (name == QLatin1String("Calibrate"))
        calibrate(run);
    else if (name == QLatin1String("CalibrateBlack"))
        calibrateBlack(run);
    else if (name == QLatin1String("ClearCalibration"))
        clearCalibration(run);
    else if (name == QLatin1String("Measure"))
        measure(run);
    else if (name == QLatin1String("CancelMeasure"))
        respond(run, 0, 100);
    else
        SimInstrument::handleCommand(run);
    if (name == QLatin1String("SetMode")) {
        const QString mode = run->command.argument(QStringLiteral("Mode"));
        if (mode == SpotEmission)
            askForOperator(); // onto the screen by the operator's hand
        else if (mode.contains(QLatin1String("Reflectance")))
            releaseOperator(); // back on paper
    }
}

int VexaInstrument::applyAttribute(const QString& key, const QString& value)
{
    if (key == QLatin1String("Reset")) {
        if (value != QLatin1String("All"))
            return 9;
        changeState([this](DeviceState& s) {
            s.calibrationStatus = QuvCalibrationStatusNotCalibrated;
            Q_UNUSED(s)
            resetAttributes();
        });
        return 0;
    }
    if (key == QLatin1String("SimulateLampRestore")) {
        if (m_secondGeneration)
            scheduleLampRestore(1000);
        return m_secondGeneration ? 0 : 15;
    }
    if (key == QLatin1String("ScanningDirection") && value != QLatin1String("1") && value != QLatin1String("2"))
        return 9;
    if (key == QLatin1String("NumberOfPatchesPerLine")) {
        bool ok = false;
        if (value.toInt(&ok) < 0 || !ok)
            return 9;
    }
    const int code = SimInstrument::applyAttribute(key, value);
    if (key == QLatin1String("IndicatorLed")) {
        m_led = value;
        world().record(QStringLiteral("led"), path(), {{QStringLiteral("state"), value}});
        if (m_autopilot && m_autoAwaitingLed) {
            m_autoAwaitingLed = false;
            if (value == QLatin1String("MeasureSucceeded"))
                autopilotStep();
            autopilotNextScan(2000);
        }
    }
    return code;
}

void VexaInstrument::calibrate(const RunPtr& run)
{
    sendUnsolicited(QStringLiteral("BeginCalibrate"), DriverResponse(), false);
    if (!onTile()) {
        respond(run, 31, 500);
        return;
    }
    if (option(QStringLiteral("dirtyTile"), false).toBool()) {
        respond(run, 40, 3000);
        return;
    }
    if (option(QStringLiteral("protectorClosed"), false).toBool()) {
        respond(run, 11, 1500);
        return;
    }
    runCalibration(run);
}

bool VexaInstrument::precisionEnabled() const
{
    return attributeText(QStringLiteral("PrecisionCalibration")) == QLatin1String("yes");
}

// A calibration takes three seconds; the precision calibration a lamp restore
// calls for (where the program enabled it) one to three minutes.
void VexaInstrument::runCalibration(const RunPtr& run)
{
    const bool precise = precisionEnabled() && m_precisionDue;
    const qint64 duration = precise ? qint64(uniform(60000, 180000)) : 3000;
    m_calibrating = true;
    // A calibration longer than the framework's command time-out reports
    // that it is still working.
    const qint64 beat = std::max(1, world().commandTimeoutMs() / 3);
    for (qint64 at = beat; at < duration; at += beat)
        later(at, [this, run] {
            if (isOpen(run))
                world().host()->noteProgress(this, run->command.receipt);
        });
    later(duration, [this, run, precise] {
        m_calibrating = false;
        if (!isOpen(run))
            return;
        setCalibrationStatus(QuvCalibrationStatusCalibrated);
        respond(run, 0);
        if (precise) {
            m_precisionDue = false;
        } else if (precisionEnabled() && !m_lampRestoreReported && option(QStringLiteral("lampRestore"), false).toBool()) {
            // The lamp found restored at this calibration: the next one is a precision calibration.
            m_lampRestoreReported = true;
            scheduleLampRestore(500);
        }
        expireCalibrationLater();
    });
}

void VexaInstrument::expireCalibrationLater()
{
    const double minutes = option(QStringLiteral("calibrationExpiresMinutes"), 0).toDouble();
    if (minutes > 0)
        later(qint64(minutes * 60000), [this] { setCalibrationStatus(QuvCalibrationStatusNotCalibrated); });
}

void VexaInstrument::scheduleLampRestore(qint64 delayMs)
{
    later(delayMs, [this] {
        m_precisionDue = true;
        sendUnsolicited(QStringLiteral("LampRestore"), DriverResponse(), false);
    });
}

void VexaInstrument::calibrateBlack(const RunPtr& run)
{
    later(2000, [this, run] {
        if (!isOpen(run))
            return;
        setAttributeText(QStringLiteral("IsBlackCalibrated"), QStringLiteral("true"));
        respond(run, 0);
    });
}

void VexaInstrument::clearCalibration(const RunPtr& run)
{
    later(200, [this, run] {
        changeState([](DeviceState& s) {
            s.calibrationStatus = QuvCalibrationStatusNotCalibrated;
            s.attributes.insert(QStringLiteral("IsBlackCalibrated"), QStringLiteral("false"));
        });
        respond(run, 0);
    });
}

void VexaInstrument::measure(const RunPtr& run)
{
    const QString mode = m_state.mode;
    if (mode == SpotEmission)
        measureEmission(run);
    else if (mode == SpotAmbientLight)
        measureAmbient(run);
    else if (isReflectiveSpot(mode))
        measureSheetSpot(run);
    else
        respond(run, 13, 100);  // a row scan starts at the button only
}

DriverMeasurement VexaInstrument::emissionMeasurement(const Spectrum& radiance)
{
    const double noise = world().displayModel(0)->noise();
    const double scale = 1 + gaussian(0.003 * noise);
    Spectrum measured = radiance;
    for (double& v : measured)
        v = std::max(0.0, v * scale + gaussian(RadianceFloor * noise));
    return Payload::emissive(ColorScience::emissiveXyz(measured), &measured, false);
}

void VexaInstrument::measureEmission(const RunPtr& run)
{
    askForOperator();
    const bool adaptive = attributeText(QStringLiteral("AdaptiveMeasurements")) != QLatin1String("false");
    auto integration = [adaptive](double luminance) {
        return adaptive ? qint64(std::clamp(1000 * std::sqrt(160 / std::max(luminance, 0.1)), 1000.0, 6000.0)) : qint64(800);
    };
    measureScreen(run, 4.5, integration, [this, run](const Spectrum& radiance) {
        DriverResponse response = responseTo(run);
        response.hasMeasurementSet = true;
        response.measurements.append(emissionMeasurement(radiance));
        respond(run, response);
    });
}

void VexaInstrument::measureAmbient(const RunPtr& run)
{
    if (!passPhase(run, QStringLiteral("integrating")))
        return;
    later(1500, [this, run] {
        Spectrum irradiance = world().ambientModel().irradiance();
        const double scale = 1 + gaussian(0.003 * world().displayModel(0)->noise());
        irradiance = irradiance * scale;
        DriverResponse response = responseTo(run);
        response.hasMeasurementSet = true;
        response.measurements.append(Payload::ambient(ColorScience::emissiveXyz(irradiance), &irradiance, false));
        respond(run, response);
    });
}

DriverMeasurement VexaInstrument::spotMeasurement()
{
    const int page = m_onSheet ? m_sheetPage : -1;
    return Payload::reflective(readSheet(page, m_sheetPointMm, 4.5, conditionsForMode(true)));
}

void VexaInstrument::measureSheetSpot(const RunPtr& run)
{
    if (!passPhase(run, QStringLiteral("integrating")))
        return;
    // Off any known patch the instrument takes no reading.
    if (m_onSheet && !m_spotOnPatch) {
        respond(run, 6, 700);
        return;
    }
    later(700, [this, run] {
        DriverResponse response = responseTo(run);
        response.hasMeasurementSet = true;
        response.measurements.append(spotMeasurement());
        respond(run, response);
    });
}

bool VexaInstrument::pressButton()
{
    if (!isPlugged() || isChangingMode())
        return false;
    if (placement() == Placement::WhiteTile) {
        calibrateFromButton();
        return true;
    }
    const QString mode = m_state.mode;
    if (isScanning(mode))
        return false;
    measureFromButton();
    return true;
}

void VexaInstrument::calibrateFromButton()
{
    if (attributeText(QStringLiteral("CalibratesOnButtonPress")) != QLatin1String("true")
        && attributeText(QStringLiteral("AutoCalibratesOnButtonPress")) != QLatin1String("true"))
        return;
    RunPtr run = hardwareRun(QStringLiteral("Calibrate"));
    sendUnsolicited(QStringLiteral("BeginCalibrate"));
    if (!passPhase(run, QStringLiteral("received")))
        return;
    runCalibration(run);
}

// The operator holds the instrument on its white tile and presses the button,
// as the program lets the button calibrate; not while a calibration runs.
void VexaInstrument::autopilotCalibrate()
{
    if (m_calibrating)
        return;
    if (attributeText(QStringLiteral("CalibratesOnButtonPress")) != QLatin1String("true")
        && attributeText(QStringLiteral("AutoCalibratesOnButtonPress")) != QLatin1String("true"))
        return;
    if (placement() != Placement::Automatic)
        place(Placement::WhiteTile);
    calibrateFromButton();
}

void VexaInstrument::measureFromButton()
{
    RunPtr run = hardwareRun(QStringLiteral("Measure"));
    sendUnsolicited(QStringLiteral("BeginMeasure"));
    if (passPhase(run, QStringLiteral("received")))
        measure(run);
}

bool VexaInstrument::measureSpot(int page, int row, int column)
{
    PrinterModel& printer = world().printerModel();
    if (!isPlugged() || isChangingMode() || !isReflectiveSpot(m_state.mode) || !printer.ensureChart() || !printer.chart()
        || !printer.chart()->page(page))
        return false;
    // A sheet printed on other paper than its layout has no known patch
    // places: the operator presses the button somewhere on it.
    QPointF centre;
    const bool onPatch = printer.patchCentre(page, row, column, &centre);
    place(Placement::Sheet);
    m_spotOnPatch = onPatch;
    m_sheetPage = page;
    m_sheetPointMm = centre;
    measureFromButton();
    return true;
}

bool VexaInstrument::scanRow(int page, int row, const ScanOptions& options)
{
    PrinterModel& printer = world().printerModel();
    // The head takes no strip while it changes mode.
    if (!isPlugged() || isChangingMode() || !isScanning(m_state.mode) || !printer.ensureChart())
        return false;
    const ChartPage* chartPage = printer.chart()->page(page);
    if (!chartPage)
        return false;
    // A sheet printed on other paper than its layout has no known patch
    // places: the operator sweeps it, and the instrument recognises no strip.
    const bool placesKnown = !chartPage->patches.isEmpty();
    QVector<ChartPatch> patches;
    for (const ChartPatch& p : chartPage->patches) {
        if (p.row == row)
            patches.append(p);
    }
    if (placesKnown && patches.isEmpty())
        return false;
    std::sort(patches.begin(), patches.end(), [](const ChartPatch& a, const ChartPatch& b) { return a.column < b.column; });

    const bool dual = m_state.mode == ScanningReflectanceDual;
    const bool backwardPass = dual && attributeText(QStringLiteral("ScanningDirection")) == QLatin1String("2");
    const bool rightToLeft = backwardPass != options.reverse;
    if (rightToLeft)
        std::reverse(patches.begin(), patches.end());
    QVector<QPointF> points;
    for (const ChartPatch& p : patches)
        points.append(p.rectMm.center());
    if (!points.isEmpty()) {
        const QPointF step = points.size() > 1 ? points[1] - points[0] : QPointF(patches.first().rectMm.width(), 0);
        if (options.extraLeading)
            points.prepend(points.first() - step);
        for (int i = 0; i < options.extraPatches; ++i)
            points.append(points.last() + step);
        for (int i = 0; i < options.droppedPatches && points.size() > 1; ++i)
            points.remove(int(points.size() * (i + 1) / double(options.droppedPatches + 1)));
    }

    sendUnsolicited(QStringLiteral("BeginMeasure"));
    RunPtr run = hardwareRun(QStringLiteral("Measure"));
    if (!passPhase(run, QStringLiteral("received")) || !passPhase(run, QStringLiteral("integrating")))
        return true;
    const QVector<Condition> conditions = dual && !backwardPass ? QVector<Condition>{Condition::M0} : conditionsForMode(true);
    const double aperture = attributeText(QStringLiteral("LowResolutionScan")) == QLatin1String("true") ? 8.0 : 4.5;
    const int askSerial = m_askSerial;
    later(options.durationMs, [this, run, page, points, conditions, aperture, options, rightToLeft, askSerial] {
        if (!isOpen(run))
            return;
        DriverResponse response = responseTo(run);
        response.hasMeasurementSet = true;
        for (const QPointF& point : points)
            response.measurements.append(Payload::reflective(readSheet(page, point, aperture, conditions)));
        const int expected = attributeText(QStringLiteral("NumberOfPatchesPerLine")).toInt();
        if (points.isEmpty())
            response.code = 25;
        else if (options.releasedEarly)
            response.code = m_secondGeneration ? 67 : 63;
        else if (attributeText(QStringLiteral("Recognition")) == QLatin1String("Position") && expected > 0
                 && points.size() != expected)
            response.code = points.size() > expected ? 64 : 66;
        if (response.code != 0)
            response.measurements.clear();
        if (m_secondGeneration)
            setAttributeText(QStringLiteral("LastScanningDirection"),
                             rightToLeft ? QStringLiteral("RightToLeft") : QStringLiteral("LeftToRight"));
        respond(run, response);
        if (m_autopilot) {
            // A strip the instrument refused is scanned again; on one it
            // took the second generation's operator waits for the program's
            // verdict on the indicator. The next strip also waits a second
            // on the clock: a verdict late under load is not taken for none,
            // and at time scale 0 the strips do not follow each other within
            // the program's own waits.
            const bool refused = response.code != 0;
            const bool askedMeanwhile = askSerial != m_askSerial;
            m_autoAwaitingLed = !refused && m_secondGeneration && !askedMeanwhile;
            if (!refused && !m_autoAwaitingLed && !askedMeanwhile)
                autopilotStep();
            autopilotNextScan(m_secondGeneration ? 4000 : 3000, refused || m_autoAwaitingLed ? 1000 : 0);
        }
    });
    return true;
}

void VexaInstrument::setAutopilot(bool on)
{
    m_autopilot = on;
    ++m_autopilotGeneration;
    m_autoAwaitingLed = false;
    if (!on)
        return;
    // Set to work, the operator starts at the top of the sheet in hand.
    m_autoPage = 0;
    m_autoRow = 0;
    m_autoColumn = 0;
    autopilotNextScan(3000);
}

// The program starts the chart again with nothing read (a new measurement
// mode, readings cleared): the operator reads it again from the row asked
// for, also when he had finished the sheet.
void VexaInstrument::operatorAsked(int page, int row, int column)
{
    if (page < 0 || row < 0)
        return;
    PrinterModel& printer = world().printerModel();
    if (printer.ensureChart())
        m_autoChart = printer.chartStamp();
    const int asked = isReflectiveSpot(m_state.mode) ? std::max(0, column) : 0;
    if (page == m_autoPage && row == m_autoRow && asked == m_autoColumn)
        return;
    ++m_askSerial;
    m_autoPage = page;
    m_autoRow = row;
    m_autoColumn = asked;
    m_autoAwaitingLed = false;
}

// Moves the autopilot on by one patch (spots) or one row (scans).
void VexaInstrument::autopilotStep()
{
    const ChartImage* chart = world().printerModel().chart();
    const ChartPage* page = chart ? chart->page(m_autoPage) : nullptr;
    if (!page)
        return;
    if (isReflectiveSpot(m_state.mode) && ++m_autoColumn < page->columns())
        return;
    m_autoColumn = 0;
    if (++m_autoRow < page->rows())
        return;
    m_autoRow = 0;
    ++m_autoPage;
}

// The program shows whether it took a reading on the indicator when the
// instrument leaves success unlit.
bool VexaInstrument::verdictOnIndicator() const
{
    return m_secondGeneration && attributeText(QStringLiteral("OnMeasurementSuccessNoLedIndication")) == QLatin1String("true");
}

// The operator's next reading, unless one already followed or the work is done.
void VexaInstrument::autopilotNextScan(qint64 delayMs, qint64 atLeastMs)
{
    const int generation = ++m_autopilotGeneration;
    later(delayMs, [this, generation] {
        if (!m_autopilot || generation != m_autopilotGeneration)
            return;
        // No verdict came: where the program gives it, nobody took the
        // reading, and the operator reads the same row or patch again.
        if (m_autoAwaitingLed) {
            m_autoAwaitingLed = false;
            if (!verdictOnIndicator())
                autopilotStep();
        }
        // A newly printed or saved chart is read from its top; with the
        // chart done, the operator waits for the next one.
        PrinterModel& printer = world().printerModel();
        const bool chart = printer.ensureChart();
        if (chart && printer.chartStamp() != m_autoChart) {
            m_autoChart = printer.chartStamp();
            m_autoPage = 0;
            m_autoRow = 0;
            m_autoColumn = 0;
        }
        if (!chart || m_autoPage >= printer.pageCount()) {
            autopilotNextScan(1000, 250);
            return;
        }
        bool started = false;
        if (m_state.calibrationStatus == QuvCalibrationStatusCalibrated && isScanning(m_state.mode))
            started = scanRow(m_autoPage, m_autoRow, ScanOptions());
        else if (m_state.calibrationStatus == QuvCalibrationStatusCalibrated && isReflectiveSpot(m_state.mode)) {
            started = measureSpot(m_autoPage, m_autoRow, m_autoColumn);
            if (started) {
                m_autoAwaitingLed = m_secondGeneration;
                if (!m_autoAwaitingLed)
                    autopilotStep();
                autopilotNextScan(1500, m_autoAwaitingLed ? 1000 : 0);
            }
        }
        // Not calibrated in a chart mode: the operator calibrates it on its tile.
        if (m_state.calibrationStatus != QuvCalibrationStatusCalibrated
            && (isScanning(m_state.mode) || isReflectiveSpot(m_state.mode)))
            autopilotCalibrate();
        // The instrument not ready yet: looked at again, on the clock too,
        // so that at time scale 0 the looking does not hold up its answers.
        if (!started)
            autopilotNextScan(2000, 250);
    }, atLeastMs);
}

}
