// The printer road end to end on the simulator, at the level of the engine
// facade and the instrument controllers: the chart generator lays out and
// saves a CMYK chart, the virtual printer prints it (PostScript through
// Ghostscript) or takes the saved TIFF, a simulated instrument reads every
// patch through the program's controller, and the facade builds the profile.
// The profile is read with LittleCMS (absolute colorimetric) and compared
// with the virtual printer's noise-free truth. Every accuracy figure is a
// counter; a figure past its target fails the run (non-zero exit).
//
//   Hand-held (P1):  CMYK Variable 1600 for the second-generation hand-held,
//                    printed, dual scan strip by strip, built from M1.
//   Chart reader:    IT8.7/4 printed, read by the chart reader in M0, M1 and
//                    M2, one profile per condition.
//   Table road:      CMYK Variable 400 saved as TIFF, read on the scanning
//                    table, built; on two cores, against the build alone.

#include "FacadeProfileBuildEngine.h"
#include "LightingInfo.h"
#include "MeasuredColor.h"
#include "MeasurementModel.h"
#include "PrinterRoadChecks.h"
#include "ProfileSettingsInfo.h"
#include "QuartzelSDKWrapper.h"
#include "TestChartInfo.h"
#include "TestChartWrapper.h"
#include "LogText.h"
#include "TestEnvironment.h"
#include "TiffToPostScript.h"
#include "VirtualPrinterDestination.h"

#include "DeviceCenter.h"
#include "DeviceConstants.h"
#include "GantrelDeviceController.h"
#include "VexaDeviceControllerListener.h"
#include "VexaGen2DeviceController.h"

#include <QuorvaneDevice/Simulator.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>

namespace PrinterRoadBench {

constexpr int CmykVariable = 14;
constexpr int It874 = 12;
constexpr int CustomBlackCurve = 8;
constexpr double InkLimit = 400;

// Targets of the hand-held road (P1); the chart reader's forward checks use
// the same ones.
constexpr double ForwardMean = 0.5, ForwardP95 = 1.2, ForwardMax = 3.0;
constexpr double ChartMean = 0.4;
constexpr double InverseMean = 0.8, InverseP95 = 2.0;
constexpr double GreyCast = 1.0;
constexpr double Quantisation = 0.5;
constexpr double TableRoadSeconds = 90;

int g_failures = 0;

void fail(benchmark::State& state, const QString& why)
{
    ++g_failures;
    // The library keeps the pointer: the texts live until the process ends.
    static std::deque<std::string> texts;
    texts.push_back(why.toStdString());
    std::fprintf(stderr, "FAILED: %s\n", texts.back().c_str());
    for (const auto& [name, counter] : state.counters)
        std::fprintf(stderr, "  %s = %g\n", name.c_str(), counter.value);
    state.SkipWithError(texts.back().c_str());
}

bool waitFor(const std::function<bool()>& condition, int milliseconds = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QuvDeviceCenterRunLoopOnce(QuvDeviceCenterGetDistributedCenter());
        QThread::usleep(200);
    }
    return condition();
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

void resetWorld(quint32 seed)
{
    quvsim::World& world = quvsim::World::instance();
    world.reset();
    world.setTimeScale(0);
    world.setSeed(seed);
    world.setCommandTimeout(30000);
}

// The page files the generator wrote for a chart saved at path.
QStringList pageFiles(const QString& path, int pages)
{
    if (pages <= 1)
        return {path};
    const QFileInfo info(path);
    QStringList files;
    for (int page = 1; page <= pages; ++page)
        files << info.dir().filePath(QStringLiteral("%1_%2_%3.%4").arg(info.completeBaseName()).arg(page).arg(pages).arg(info.suffix()));
    return files;
}

// A chart of the generator for a device and mode, laid out, saved as TIFF
// (with the simulator's manifest) and its patches placed as the measure
// step places them. The saved page files, empty on failure.
QStringList makeChart(TestChartWrapper& wrapper, TestChartInfo& chart, int device, int mode, int chartType,
                      int patches, const QString& name)
{
    chart.reset();
    chart.colorSpace = 1;
    chart.setInkLimit(int(InkLimit));
    chart.setMeasurementDevice(device);
    chart.measurementMode = mode;
    if (wrapper.generatePatchSet(chartType, chart.darkLightRatio, patches, chart) <= 0)
        return {};
    if (wrapper.createGenerator(chart) <= 0 || wrapper.pageImage(chart, 1, 60, 80).isNull())
        return {};
    const QString path = folder().filePath(name + QStringLiteral(".tif"));
    const int pages = wrapper.saveTestChart(path, 0);
    if (pages <= 0)
        return {};
    chart.setTitle(name);
    chart.setNumberOfPages(pages);
    chart.setNumberOfRows(wrapper.numberOfRows());
    chart.setNumberOfColumns(wrapper.numberOfColumns());
    MeasurementModel layout(&wrapper, &chart);
    layout.updatePatchLayout();
    return pageFiles(path, pages);
}

// The pages printed on the virtual printer as the print session sends them:
// one PostScript job file per page, rasterised by Ghostscript.
bool printPages(const QStringList& pages, const TestChartInfo& chart, QString* error)
{
    const double width = chart.pageWidthCm() / 2.54 * 72;
    const double height = chart.pageHeightCm() / 2.54 * 72;
    QStringList jobs;
    for (const QString& page : pages) {
        const QString job = page + QStringLiteral(".ps");
        if (tiffToPostScript(QFile::encodeName(job).constData(), QFile::encodeName(page).constData(), false, width,
                             height)
            != 0) {
            *error = QStringLiteral("cannot convert %1").arg(page);
            return false;
        }
        jobs << job;
    }
    quvsim::PrintedSheet sheet;
    if (!quvsim::World::instance().printer()->receivePrintJob(jobs, pages, &sheet, error))
        return false;
    if (!sheet.rasterised) {
        *error = QStringLiteral("the sheet was not rasterised (no Ghostscript)");
        return false;
    }
    return true;
}

// Every controller delivery, in order.
class Deliveries : public QuorvaneDevice::VexaDeviceControllerListener
{
public:
    std::vector<std::vector<QuorvaneDevice::Measurement>> received;
    QuorvaneDevice::DeviceControllerStep step = QuorvaneDevice::NoDevice;
    int lastError = 0;

    void stepChanged(QuorvaneDevice::DeviceController*, QuorvaneDevice::DeviceControllerStep now) override { step = now; }
    void measurementsReceived(QuorvaneDevice::DeviceController*,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override
    {
        received.push_back(measurements);
    }
    void calibrationStarted(QuorvaneDevice::DeviceController*) override {}
    void calibrationFinished(QuorvaneDevice::DeviceController*, bool, int) override {}
    void modeChanged(QuorvaneDevice::DeviceController*, const std::string&) override {}
    void calibrationStatusChanged(QuorvaneDevice::DeviceController*, int) override {}
    void deviceError(QuorvaneDevice::DeviceController*, int code) override { lastError = code; }
    void attributesChanged(QuorvaneDevice::DeviceController*, const std::map<std::string, std::string>&) override {}
    void controllerUpdated(QuorvaneDevice::DeviceController*) override {}
    void measureStarted(QuorvaneDevice::DeviceController*, bool) override {}
};

// Stores one reading (all its conditions) into the patch at a place.
bool store(TestChartInfo& chart, QuorvaneDevice::Measurement reading, int page, int row, int column)
{
    for (Quvx::Patch& patch : chart.patchesRef()) {
        if (patch.location.page != page || patch.location.row != row || patch.location.column != column)
            continue;
        Quvx::MeasuredColor color;
        return color.setMeasuredColorValues(reading) && patch.setMeasuredColor(color);
    }
    return false;
}

// The hand-held's steps, answered as its measure page answers them, towards
// dual scan.
class HandHeldSteps : public Deliveries
{
public:
    explicit HandHeldSteps(QuorvaneDevice::VexaGen2DeviceController* vexa)
        : m_vexa(vexa)
    {
    }
    void stepChanged(QuorvaneDevice::DeviceController*, QuorvaneDevice::DeviceControllerStep now) override
    {
        step = now;
        switch (now) {
        case QuorvaneDevice::Ready:
            m_vexa->update();
            break;
        case QuorvaneDevice::ResetCalibration:
            m_vexa->resetCalibration(false);
            break;
        case QuorvaneDevice::SetMode:
            m_vexa->setMode(QuorvaneDevice::kQuvDeviceModeScanningReflectanceDual);
            break;
        case QuorvaneDevice::Calibrate:
            m_vexa->calibrate();
            break;
        case QuorvaneDevice::MeasureScan:
        case QuorvaneDevice::MeasureSpot:
        case QuorvaneDevice::Error:
            if (m_vexa->currentMode() != QuorvaneDevice::kQuvDeviceModeScanningReflectanceDual)
                m_vexa->restartSteps();
            break;
        default:
            break;
        }
    }

private:
    QuorvaneDevice::VexaGen2DeviceController* m_vexa;
};

// The operator reads every strip of the printed chart with the second-
// generation hand-held in dual scan: forward (M0), then backward, whose
// readings (right to left) hold M0, M1 and M2 and are stored.
bool readWithTheHandHeld(TestChartInfo& chart, QString* error)
{
    quvsim::Instrument* handHeld = quvsim::World::instance().plug(QStringLiteral("VexaGen2"), QString(), {{"calibrated", true}});
    auto* vexa = dynamic_cast<QuorvaneDevice::VexaGen2DeviceController*>(
        QuorvaneDevice::DeviceController::controllerForDevice(QuorvaneDevice::kQuvDeviceIdentifierVexa));
    if (!handHeld || !vexa) {
        *error = QStringLiteral("no hand-held");
        return false;
    }
    HandHeldSteps deliveries(vexa);
    vexa->addListener(&deliveries);
    const auto done = [&](bool ok, const QString& why) {
        vexa->removeListener(&deliveries);
        if (!ok)
            *error = why;
        return ok;
    };
    if (!waitFor([&] { return vexa->isConnected(); }))
        return done(false, QStringLiteral("the hand-held did not connect"));
    vexa->update();
    if (!waitFor([&] {
            return vexa->currentMode() == QuorvaneDevice::kQuvDeviceModeScanningReflectanceDual && !vexa->isCommandPending()
                && vexa->currentStep() == QuorvaneDevice::MeasureScan;
        }))
        return done(false, QStringLiteral("no dual scan (step %1)").arg(int(vexa->currentStep())));
    for (int page = 1; page <= chart.pageCount(); ++page) {
        const int rows = chart.rowsOnPage(page);
        for (int row = 0; row < rows; ++row) {
            std::vector<QuorvaneDevice::Measurement> backward;
            for (int direction : {1, 2}) {
                vexa->setScanningDirection(direction);
                if (!waitFor([&] { return vexa->scanningDirection() == direction; }))
                    return done(false, QStringLiteral("direction %1 not taken").arg(direction));
                const size_t before = deliveries.received.size();
                if (!handHeld->scanRow(page - 1, row))
                    return done(false, QStringLiteral("page %1 row %2 cannot be scanned").arg(page).arg(row));
                if (!waitFor([&] { return deliveries.received.size() > before; }))
                    return done(false, QStringLiteral("no readings of page %1 row %2").arg(page).arg(row));
                backward = deliveries.received.back();
            }
            const int n = int(backward.size());
            for (int i = 0; i < n; ++i)
                if (!store(chart, backward[size_t(i)], page, row, n - 1 - i))
                    return done(false, QStringLiteral("reading %1 of page %2 row %3 has no patch").arg(i).arg(page).arg(row));
        }
    }
    for (const Quvx::Patch& patch : chart.patchesRef()) {
        Quvx::MeasuredColorValue* value = nullptr;
        if (!patch.measuredColor(ILLUMINATION_M1, value))
            return done(false, QStringLiteral("a patch was not measured in M1"));
    }
    return done(true, QString());
}

// The settings of the basic workflow for CMYK: ink limit 400, intelligent
// and maximum black, the default (Medium) tables.
void basicCmykSettings(ProfileSettingsInfo& settings)
{
    settings.reset(true);
    settings.setColorSpace(1);
    settings.useMaximumBlack = true;
    settings.setIntelligentBlack(true);
    settings.setInkLimit(InkLimit);
}

bool build(const QString& path, ProfileSettingsInfo& settings, TestChartInfo& chart, int* status)
{
    // The lighting step's default: D50.
    LightingInfo lighting;
    lighting.setIlluminant(ViewingIlluminant(kQuvIlluminant_D50));
    QFile::remove(path);
    const bool built = FacadeProfileBuildEngine::instance()->createPrinterProfile(path, &settings, &lighting, &chart,
                                                                                   chart.patchesRef(), *status);
    if (!built || !QFile::exists(path)) {
        std::fprintf(stderr, "build: %s\n%s\n", qPrintable(FacadeProfileBuildEngine::instance()->lastErrorText()),
                     qPrintable(PalimorTest::mainLogText().right(1500)));
        return false;
    }
    return true;
}

QVector<QVector<double>> asVectors(const QVector<std::array<double, 4>>& colours)
{
    QVector<QVector<double>> vectors;
    for (const auto& cmyk : colours)
        vectors << PrinterRoad::asVector(cmyk);
    return vectors;
}

void spreadCounters(benchmark::State& state, const char* name, const PrinterRoad::Spread& spread)
{
    state.counters[std::string(name) + "Mean"] = spread.mean;
    state.counters[std::string(name) + "P95"] = spread.p95;
    state.counters[std::string(name) + "Max"] = spread.max;
}

// Forward on 2000 Sobol colours off the chart and on the chart's patches.
void forwardChecks(benchmark::State& state, const PrinterRoad::OpenedProfile& icc, TestChartInfo& chart,
                   eIlluminationMode condition, QStringList* missed)
{
    const PrinterRoad::Spread forward
        = PrinterRoad::forwardSpread(icc, asVectors(PrinterRoad::cmykWithin(InkLimit, 2000)), condition, 100);
    const PrinterRoad::Spread patches = PrinterRoad::forwardSpread(icc, PrinterRoad::chartTargets(chart), condition, 100);
    spreadCounters(state, "forward", forward);
    state.counters["chartMean"] = patches.mean;
    if (forward.mean > ForwardMean || forward.p95 > ForwardP95 || forward.max > ForwardMax)
        *missed << QStringLiteral("forward ") + forward.text();
    if (patches.mean > ChartMean)
        *missed << QStringLiteral("chart patches ") + patches.text();
}

// Greys from L* 15 to 95 through the colorimetric inverse table, printed:
// the largest |a*| or |b*| of the truth.
double greyCast(const PrinterRoad::OpenedProfile& icc, eIlluminationMode condition)
{
    double cast = 0;
    for (double L = 15; L <= 95.01; L += 1) {
        const cmsCIELab grey{L, 0, 0};
        const cmsCIELab printed = PrinterRoad::truthLab(icc.inverse(grey), condition);
        cast = std::max({cast, std::fabs(printed.a), std::fabs(printed.b)});
    }
    return cast;
}

// TAC and black over the 33^3 grid of every inverse table.
void inkChecks(benchmark::State& state, const PrinterRoad::OpenedProfile& icc, double maximumBlack, QStringList* missed)
{
    double worstSum = 0, worstBlack = 0;
    for (int intent : {INTENT_PERCEPTUAL, INTENT_RELATIVE_COLORIMETRIC, INTENT_SATURATION}) {
        double sum = 0, black = 0;
        icc.gridInkUse(intent, 3, &sum, &black);
        worstSum = std::max(worstSum, sum);
        worstBlack = std::max(worstBlack, black);
    }
    state.counters["gridTac"] = worstSum;
    state.counters["gridMaxK"] = worstBlack;
    if (worstSum > InkLimit + Quantisation || worstBlack > maximumBlack + Quantisation)
        *missed << QStringLiteral("ink over the grid: TAC %1, K %2").arg(worstSum).arg(worstBlack);
}

// K of a grey through the relative colorimetric inverse table.
double blackOf(const QString& path, double L)
{
    cmsHPROFILE profile = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
    cmsHPROFILE lab = cmsCreateLab4Profile(cmsD50_xyY());
    cmsHTRANSFORM inverse = cmsCreateTransform(lab, TYPE_Lab_DBL, profile, TYPE_CMYK_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                               cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
    double cmyk[4] = {-1, -1, -1, -1};
    const cmsCIELab grey{L, 0, 0};
    if (inverse)
        cmsDoTransform(inverse, &grey, cmyk, 1);
    if (inverse)
        cmsDeleteTransform(inverse);
    cmsCloseProfile(lab);
    if (profile)
        cmsCloseProfile(profile);
    return cmyk[3];
}

// The darkest neutral of a profile (relative colorimetric), L*.
double darkestGrey(const QString& path)
{
    cmsHPROFILE profile = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
    cmsHPROFILE lab = cmsCreateLab4Profile(cmsD50_xyY());
    cmsHTRANSFORM there = cmsCreateTransform(lab, TYPE_Lab_DBL, profile, TYPE_CMYK_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                             cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
    cmsHTRANSFORM back = cmsCreateTransform(profile, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                            cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
    const cmsCIELab black{0, 0, 0};
    double cmyk[4] = {0, 0, 0, 0};
    cmsCIELab darkest{100, 0, 0};
    if (there && back) {
        cmsDoTransform(there, &black, cmyk, 1);
        cmsDoTransform(back, cmyk, &darkest, 1);
    }
    for (cmsHTRANSFORM t : {there, back})
        if (t)
            cmsDeleteTransform(t);
    cmsCloseProfile(lab);
    if (profile)
        cmsCloseProfile(profile);
    return darkest.L;
}

// A chart printed and read with the hand-held in dual scan, once per run.
struct HandHeldRoad {
    TestChartWrapper wrapper;
    TestChartInfo chart;
    QString error;
    double seconds = 0;

    bool run(int chartType, int patches, const QString& name, quint32 seed)
    {
        QElapsedTimer timer;
        timer.start();
        resetWorld(seed);
        const QStringList pages = makeChart(wrapper, chart, 1, 2, chartType, patches, name);
        if (pages.isEmpty()) {
            error = QStringLiteral("no chart");
            return false;
        }
        if (!printPages(pages, chart, &error) || !readWithTheHandHeld(chart, &error))
            return false;
        seconds = timer.elapsed() / 1000.0;
        return true;
    }
};

// CMYK Variable 1600, the basic workflow's "Large" chart, built from M1.
HandHeldRoad& largeChartRoad()
{
    static HandHeldRoad road;
    static const bool measured = road.run(CmykVariable, 1600, QStringLiteral("Large"), 37);
    if (!measured && road.error.isEmpty())
        road.error = QStringLiteral("the road failed");
    road.chart.setSelectedMeasurementCondition(ILLUMINATION_M1);
    return road;
}

// P1: the 1600-patch chart printed, read with the hand-held, built from M1
// with the basic settings; every check of the road.
void HandHeldLargeChart(benchmark::State& state)
{
    HandHeldRoad& road = largeChartRoad();
    if (!road.error.isEmpty())
        return fail(state, road.error);
    const QString path = folder().filePath(QStringLiteral("handheld.icc"));
    ProfileSettingsInfo settings;
    basicCmykSettings(settings);
    int status = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        if (!build(path, settings, road.chart, &status))
            return fail(state, QStringLiteral("build status %1").arg(status));
    }
    state.counters["buildSeconds"] = timer.elapsed() / 1000.0;
    QStringList missed;
    const PrinterRoad::Spread readings = PrinterRoad::readingsAgainstTruth(road.chart, ILLUMINATION_M1, 100);
    state.counters["patches"] = road.chart.patchCount();
    state.counters["pages"] = road.chart.pageCount();
    state.counters["roadSeconds"] = road.seconds;
    state.counters["readingsMean"] = readings.mean;
    if (readings.mean > 1.0)
        missed << QStringLiteral("readings off their patches: ") + readings.text();
    PrinterRoad::OpenedProfile icc(path);
    if (!icc.isValid())
        return fail(state, QStringLiteral("the profile does not open"));
    forwardChecks(state, icc, road.chart, ILLUMINATION_M1, &missed);
    const PrinterRoad::Spread inverse
        = PrinterRoad::inverseSpread(icc, asVectors(PrinterRoad::cmykWithin(InkLimit, 500, 2000)), ILLUMINATION_M1, 100);
    state.counters["inverseMean"] = inverse.mean;
    state.counters["inverseP95"] = inverse.p95;
    if (inverse.mean > InverseMean || inverse.p95 > InverseP95)
        missed << QStringLiteral("inverse ") + inverse.text();
    const double cast = greyCast(icc, ILLUMINATION_M1);
    state.counters["greyCast"] = cast;
    if (cast > GreyCast)
        missed << QStringLiteral("grey cast %1").arg(cast);
    inkChecks(state, icc, settings.maxBlack(), &missed);
    if (!missed.isEmpty())
        fail(state, missed.join(QStringLiteral("; ")));
}

// P1's black generation: the same readings built with each UCR/GCR preset
// curve (maximum black off): K of mid-grey rises strictly from the lightest
// strength to "Max", greys lighter than the black start get no K, and every
// table keeps the limits.
void HandHeldGcrPresets(benchmark::State& state)
{
    HandHeldRoad& road = largeChartRoad();
    if (!road.error.isEmpty())
        return fail(state, road.error);
    QStringList missed;
    double previous = -1;
    for (auto _ : state) {
        for (int preset = 0; preset <= 8; ++preset) {
            ProfileSettingsInfo settings;
            basicCmykSettings(settings);
            settings.useMaximumBlack = false;
            settings.setBlackCurveType(preset);
            settings.setBlackCoordinates(QuartzelSDKWrapper::instance()->getPresetBlackCurvePoints(
                settings.blackStart(), int(settings.maxBlack()), preset));
            const QString path = folder().filePath(QStringLiteral("gcr%1.icc").arg(preset));
            int status = 0;
            if (!build(path, settings, road.chart, &status))
                return fail(state, QStringLiteral("preset %1: build status %2").arg(preset).arg(status));
            const double black = blackOf(path, 50);
            state.counters[qPrintable(QStringLiteral("midGreyK%1").arg(preset))] = black;
            // Strengths 0-7 run from the lightest to "Max"; 8 is the custom
            // curve's seed (a straight line), outside the order.
            if (preset < CustomBlackCurve && black <= previous)
                missed << QStringLiteral("preset %1: mid-grey K %2 after %3").arg(preset).arg(black).arg(previous);
            if (preset < CustomBlackCurve)
                previous = black;
            // Positions on the tone axis run from paper white (0) to the
            // darkest neutral (100); lighter than the black start: no K.
            const double darkest = darkestGrey(path);
            const double startL = 100 - settings.blackStart() / 100.0 * (100 - darkest);
            double lightK = 0;
            for (double L = 99; L > startL + 1; L -= 1)
                lightK = std::max(lightK, blackOf(path, L));
            state.counters[qPrintable(QStringLiteral("lightK%1").arg(preset))] = lightK;
            if (lightK > Quantisation)
                missed << QStringLiteral("preset %1: K %2 above the black start (L* %3)").arg(preset).arg(lightK).arg(startL);
            PrinterRoad::OpenedProfile icc(path);
            QStringList inks;
            inkChecks(state, icc, settings.maxBlack(), &inks);
            for (const QString& ink : inks)
                missed << QStringLiteral("preset %1: ").arg(preset) + ink;
        }
    }
    if (!missed.isEmpty())
        fail(state, missed.join(QStringLiteral("; ")));
}

// IT8.7/4 printed and read in M0, M1 and M2 (the hand-held's dual scan gives
// all three); a profile per condition, each checked forward as the hand-held
// road is.
void It874InThreeConditions(benchmark::State& state)
{
    static HandHeldRoad road;
    static const bool measured = road.run(It874, 0, QStringLiteral("IT8.7-4"), 43);
    if (!measured)
        return fail(state, road.error.isEmpty() ? QStringLiteral("the road failed") : road.error);
    QStringList missed;
    const std::pair<eIlluminationMode, const char*> conditions[] = {
        {ILLUMINATION_M0, "M0"}, {ILLUMINATION_M1, "M1"}, {ILLUMINATION_M2, "M2"}};
    for (auto _ : state) {
        for (const auto& [condition, name] : conditions) {
            road.chart.setSelectedMeasurementCondition(condition);
            ProfileSettingsInfo settings;
            basicCmykSettings(settings);
            const QString path = folder().filePath(QStringLiteral("it8-%1.icc").arg(QLatin1String(name)));
            int status = 0;
            if (!build(path, settings, road.chart, &status))
                return fail(state, QStringLiteral("%1: build status %2").arg(QLatin1String(name)).arg(status));
            PrinterRoad::OpenedProfile icc(path);
            const PrinterRoad::Spread forward = PrinterRoad::forwardSpread(
                icc, asVectors(PrinterRoad::cmykWithin(InkLimit, 2000)), condition, 100);
            const PrinterRoad::Spread patches
                = PrinterRoad::forwardSpread(icc, PrinterRoad::chartTargets(road.chart), condition, 100);
            const std::string key(name);
            state.counters[key + "forwardMean"] = forward.mean;
            state.counters[key + "forwardP95"] = forward.p95;
            state.counters[key + "forwardMax"] = forward.max;
            state.counters[key + "chartMean"] = patches.mean;
            state.counters[key + "readingsMean"]
                = PrinterRoad::readingsAgainstTruth(road.chart, condition, 100).mean;
            if (forward.mean > ForwardMean || forward.p95 > ForwardP95 || forward.max > ForwardMax)
                missed << QStringLiteral("%1 forward ").arg(QLatin1String(name)) + forward.text();
            if (patches.mean > ChartMean)
                missed << QStringLiteral("%1 chart patches ").arg(QLatin1String(name)) + patches.text();
        }
    }
    state.counters["patches"] = road.chart.patchCount();
    state.counters["roadSeconds"] = road.seconds;
    if (!missed.isEmpty())
        fail(state, missed.join(QStringLiteral("; ")));
}


// The scanning table's steps, answered as its measure page answers them; the
// operator's corners come from the simulator's autopilot. Every row's
// readings go to the patches their Row and Column name on the page.
class TableRun : public Deliveries
{
public:
    TableRun(QuorvaneDevice::GantrelDeviceController* table, TestChartInfo& chart)
        : m_table(table)
        , m_chart(chart)
    {
    }
    bool finished = false;
    bool failed = false;
    int stored = 0;

    void stepChanged(QuorvaneDevice::DeviceController*, QuorvaneDevice::DeviceControllerStep now) override
    {
        step = now;
        int reason = 0;
        switch (now) {
        case QuorvaneDevice::Calibrate:
            m_table->calibrate();
            break;
        case QuorvaneDevice::TableWrongMode:
            m_table->setMode(QuorvaneDevice::kQuvDeviceModeSpotReflectance);
            m_table->update();
            break;
        case QuorvaneDevice::TableLocateChart:
            m_table->setChartLayout(m_chart.rowsOnPage(1), m_chart.columnsOnPage(1), m_chart.lowTestChartResolution,
                                    m_chart.measurementPerPatch, 0);
            break;
        case QuorvaneDevice::TablePositionsSet:
            m_table->setMode(QuorvaneDevice::kQuvDeviceModeScanningReflectance);
            m_table->update();
            break;
        case QuorvaneDevice::MeasureScan:
            if (!m_table->checkChartCorners(int(eWorkflowType::PrinterProfileEasy), reason, m_chart.patchWidthValue(),
                                            m_chart.patchHeightValue()))
                failed = true;
            else
                m_table->measure();
            break;
        case QuorvaneDevice::TableMeasured:
            finished = true;
            break;
        case QuorvaneDevice::Error:
            failed = true;
            break;
        default:
            break;
        }
    }
    void measurementsReceived(QuorvaneDevice::DeviceController*,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override
    {
        for (QuorvaneDevice::Measurement reading : measurements) {
            const QuorvaneDevice::MeasurementRep& place = reading.representationAtIndex(0);
            if (store(m_chart, reading, 1, place.intAttributeForKey("Row"), place.intAttributeForKey("Column")))
                ++stored;
        }
    }

private:
    QuorvaneDevice::GantrelDeviceController* m_table;
    TestChartInfo& m_chart;
};

// The condition the instrument measured the chart in (the first of M0, M1, M2).
eIlluminationMode measuredCondition(const TestChartInfo& chart)
{
    Quvx::MeasuredColorValue* value = nullptr;
    for (eIlluminationMode condition : {ILLUMINATION_M0, ILLUMINATION_M1, ILLUMINATION_M2})
        if (!chart.patchesRef().isEmpty() && chart.patchesRef().first().measuredColor(condition, value))
            return condition;
    return ILLUMINATION_M0;
}

// The operator records the corners of the sheet with the table's arm as the
// steps ask: top left, bottom left, then the bottom right of the grid, which
// a short last row leaves empty (the arm goes there all the same, below the
// first row's last patch).
bool recordCorner(quvsim::Instrument* arm, QuorvaneDevice::DeviceControllerStep step, int rows, int columns,
                  QPointF* topLeft, QPointF* down)
{
    switch (step) {
    case QuorvaneDevice::TableSetPosition1:
        if (!arm->pressAtPatch(0, 0))
            return false;
        *topLeft = arm->armPosition();
        return true;
    case QuorvaneDevice::TableSetPosition2:
        if (!arm->pressAtPatch(rows - 1, 0))
            return false;
        *down = arm->armPosition() - *topLeft;
        return true;
    case QuorvaneDevice::TableSetPosition3:
        return arm->pressAtPatch(0, columns - 1, *down);
    default:
        return false;
    }
}

bool readOnTheTable(TestChartInfo& chart, QString* error)
{
    quvsim::Instrument* arm = quvsim::World::instance().plug(QStringLiteral("Gantrel"), QString(), {{"calibrated", true}});
    auto* table = dynamic_cast<QuorvaneDevice::GantrelDeviceController*>(
        QuorvaneDevice::DeviceController::controllerForDevice(QuorvaneDevice::kQuvDeviceIdentifierGantrel));
    if (!arm || !table || !arm->loadSheet(0)) {
        *error = QStringLiteral("no scanning table");
        return false;
    }
    quvsim::VirtualPrinter* sheet = quvsim::World::instance().printer();
    int columns = chart.columnsOnPage(1);
    while (columns > 1 && sheet->patchReflectance(0, 0, columns - 1, quvsim::Condition::M0).isEmpty())
        --columns;
    TableRun run(table, chart);
    table->addListener(&run);
    bool ok = waitFor([&] { return table->isConnected() && !table->isCommandPending(); });
    if (ok) {
        table->update();
        QPointF topLeft, down;
        QuorvaneDevice::DeviceControllerStep recorded = QuorvaneDevice::NoDevice;
        ok = waitFor(
                 [&] {
                     const QuorvaneDevice::DeviceControllerStep step = table->currentStep();
                     if (step >= QuorvaneDevice::TableSetPosition1 && step <= QuorvaneDevice::TableSetPosition3
                         && step != recorded && recordCorner(arm, step, chart.rowsOnPage(1), columns, &topLeft, &down))
                         recorded = step;
                     return run.finished || run.failed;
                 },
                 120000)
            && run.finished;
    }
    table->removeListener(&run);
    if (!ok || run.stored != chart.patchCount()) {
        *error = QStringLiteral("table: step %1, %2 of %3 patches read").arg(int(run.step)).arg(run.stored).arg(chart.patchCount());
        return false;
    }
    return true;
}

// Two processors of the ones the process may use: the CI machine's two cores.
bool useTwoCores()
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return false;
    cpu_set_t two;
    CPU_ZERO(&two);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    }
    return taken == 2 && sched_setaffinity(0, sizeof(two), &two) == 0;
}

// P10: the basic "Small" chart saved as TIFF, read on the scanning table and
// built, wall time on two cores.
void TableRoadOnTwoCores(benchmark::State& state)
{
    if (!useTwoCores())
        return fail(state, QStringLiteral("cannot run on two cores"));
    TestChartWrapper wrapper;
    TestChartInfo chart;
    ProfileSettingsInfo settings;
    basicCmykSettings(settings);
    const QString path = folder().filePath(QStringLiteral("table.icc"));
    QString error;
    double roadSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer road;
        road.start();
        resetWorld(41);
        const QStringList pages = makeChart(wrapper, chart, 2, 1, CmykVariable, 400, QStringLiteral("Small"));
        if (pages.size() != 1 || !quvsim::World::instance().printer()->loadChart(pages.first(), &error))
            return fail(state, QStringLiteral("no sheet: ") + error);
        if (!readOnTheTable(chart, &error))
            return fail(state, error);
        chart.setSelectedMeasurementCondition(measuredCondition(chart));
        int status = 0;
        if (!build(path, settings, chart, &status))
            return fail(state, QStringLiteral("build status %1").arg(status));
        roadSeconds = road.elapsed() / 1000.0;
    }
    // The build alone on the same readings, for the ratio.
    QElapsedTimer alone;
    alone.start();
    int status = 0;
    if (!build(path, settings, chart, &status))
        return fail(state, QStringLiteral("build status %1").arg(status));
    const double buildSeconds = alone.elapsed() / 1000.0;
    const eIlluminationMode condition = measuredCondition(chart);
    state.counters["readingsMean"] = PrinterRoad::readingsAgainstTruth(chart, condition, 100).mean;
    PrinterRoad::OpenedProfile icc(path);
    const PrinterRoad::Spread forward
        = PrinterRoad::forwardSpread(icc, asVectors(PrinterRoad::cmykWithin(InkLimit, 2000)), condition, 100);
    state.counters["roadSeconds"] = roadSeconds;
    state.counters["buildSeconds"] = buildSeconds;
    state.counters["ratio"] = roadSeconds / std::max(buildSeconds, 1e-3);
    state.counters["forwardMean"] = forward.mean;
    state.counters["patches"] = chart.patchCount();
    if (roadSeconds > TableRoadSeconds)
        fail(state, QStringLiteral("the road took %1 s").arg(roadSeconds));
}
}

BENCHMARK(PrinterRoadBench::HandHeldLargeChart)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(PrinterRoadBench::HandHeldGcrPresets)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(PrinterRoadBench::It874InThreeConditions)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
// Last: it keeps the process on two cores.
BENCHMARK(PrinterRoadBench::TableRoadOnTwoCores)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv)
{
    if (!PalimorTest::prepareEnvironment())
        return EXIT_FAILURE;
    // The engine writes the layout manifests the simulated instruments read.
    qputenv("QUORVANE_DEVICE_SIMULATOR", "1");
    QApplication app(argc, argv);
    PalimorTest::installEdition();
    if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty()) {
        std::fprintf(stderr, "Ghostscript (gs) is needed to print on the virtual printer.\n");
        return EXIT_FAILURE;
    }
    QuorvaneDevice::DeviceCenter::distributedCenter();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (PrinterRoadBench::g_failures > 0) {
        std::fprintf(stderr, "%d benchmark(s) missed their targets.\n", PrinterRoadBench::g_failures);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
