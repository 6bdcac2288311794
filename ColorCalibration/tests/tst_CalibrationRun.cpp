// Hardware calibration runs on the glass: the library calibrates a simulated
// edition monitor through its facade while a host paints every patch and
// measures it with the simulated colorimeter, as the program does. Judged on
// the virtual display's noise-free light and on colorimeter readings.

#include "CalibrationHost.h"
#include "CalibrationPatch.h"
#include "ColorCalibrator.h"
#include "IMeasureObserver.h"
#include "LogLines.h"
#include "TestEnvironment.h"
#include "XYZColorValue.h"

#include "QuorvaneDevice/Simulator.h"

#include <lcms2.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <array>
#include <cmath>
#include <memory>
#include <random>

namespace calibrationrun {

using Triple = std::array<double, 3>;
using Matrix = std::array<double, 9>;

// The model with "KQT " in front, the form in which plugMonitor() names the display to the facade.
// A test can select the monitor again with it without plugging it anew.
const QString Identifier4k = QStringLiteral("KQT TG1640-4K");
const QString Serial4k = QStringLiteral("T4K000123456");

quvsim::World& world()
{
    return quvsim::World::instance();
}

using CalibrationTest::LogLines;

Triple operator-(const Triple& a, const Triple& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Triple operator+(const Triple& a, const Triple& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

Triple scaled(const Triple& a, double f)
{
    return {a[0] * f, a[1] * f, a[2] * f};
}

// Matrices are stored row by row: entry 3 * r + c stands in row r and column c, and v is taken as
// a column vector.
Triple apply(const Matrix& m, const Triple& v)
{
    return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
            m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
}

// Expansion along the first row.
double det(const Matrix& m)
{
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
}

// Solves m * s = v by Cramer's rule: component c is the determinant of m with column c replaced by
// v, divided by the determinant of m. The columns must be independent, since a zero determinant
// turns the result into infinities or NaN.
Triple solve(const Matrix& m, const Triple& v)
{
    Triple s;
    for (int c = 0; c < 3; ++c) {
        Matrix q = m;
        for (int r = 0; r < 3; ++r)
            q[size_t(3 * r + c)] = v[size_t(r)];
        s[size_t(c)] = det(q) / det(m);
    }
    return s;
}

// Scales a chromaticity to luminance 1, so that a multiplication by Y gives absolute XYZ. For
// 0.3127, 0.3290 the result is about 0.950, 1, 1.089. The y coordinate must not be zero.
Triple unitXyz(double x, double y)
{
    return {x / y, 1.0, (1.0 - x - y) / y};
}

// All zeros, which is what reading() returns on failure, divide 0 by 0 and give NaN. The distance
// computed from it is NaN too, and a comparison such as "<= 0.003" is then false, so a failed
// reading fails the check that uses it.
std::array<double, 2> xyOf(const Triple& xyz)
{
    const double sum = xyz[0] + xyz[1] + xyz[2];
    return {xyz[0] / sum, xyz[1] / sum};
}

double xyDistance(const Triple& xyz, const std::array<double, 2>& xy)
{
    const std::array<double, 2> a = xyOf(xyz);
    return std::hypot(a[0] - xy[0], a[1] - xy[1]);
}

Triple xyzOfYxy(double Y, double x, double y)
{
    return scaled(unitXyz(x, y), Y);
}

// Both colours are divided by the luminance of the white, so that white sits at Y = 1 as Lab
// expects. With a white of 120 cd/m2, a sample of 60 enters at 0.5. Both share one divisor, so an
// error in brightness counts towards the difference and not only an error in hue.
double deltaE(const Triple& reference, const Triple& sample, const Triple& white)
{
    cmsCIEXYZ wp{white[0] / white[1], 1.0, white[2] / white[1]};
    cmsCIEXYZ a{reference[0] / white[1], reference[1] / white[1], reference[2] / white[1]};
    cmsCIEXYZ b{sample[0] / white[1], sample[1] / white[1], sample[2] / white[1]};
    cmsCIELab labA, labB;
    cmsXYZ2Lab(&wp, &labA, &a);
    cmsXYZ2Lab(&wp, &labB, &b);
    return cmsCIE2000DeltaE(&labA, &labB, 1, 1, 1);
}

// What a run aims at, as the facade is told and as the result is judged.
struct Aim {
    ColorCalibrator::eDisplayColorSpace space = ColorCalibrator::sRGB;
    // Red, green and blue as x, y. The facade is told them only with customPrimaries set;
    // otherwise it knows them from the colour space and they serve judge() alone.
    std::array<std::array<double, 2>, 3> primaries{{{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}}};
    bool customPrimaries = false;
    // Makes judge() replace the primaries with those plugMonitor() measured on the panel.
    bool nativePrimaries = false;
    // The white the result is judged by. configure() passes it on for Chromaticity only; for
    // Kelvin the test fills it in from the facade, and for Native judge() takes it from the panel.
    std::array<double, 2> white{{0.3127, 0.3290}};
    enum { D65, Kelvin, Chromaticity, Native } whiteKind = D65;
    double kelvin = 0;
    bool srgbCurve = true;
    // Counts only with srgbCurve off.
    double gamma = 2.2;
    double luminance = 120; // 0: native
    double contrastRatio = 0; // 0: native
};

double tone(const Aim& aim, double v)
{
    if (aim.srgbCurve)
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    return std::pow(v, aim.gamma);
}

// Builds the matrix from linear RGB to XYZ. The primaries go in as columns of luminance 1, and
// solve() finds the weights at which they add up to the white. For sRGB with D65 the weights are
// about 0.213, 0.715 and 0.072, so apply(target, {1, 1, 1}) returns the white with Y = 1.
Matrix targetMatrix(const Aim& aim)
{
    Matrix p;
    for (int c = 0; c < 3; ++c) {
        const Triple column = unitXyz(aim.primaries[size_t(c)][0], aim.primaries[size_t(c)][1]);
        for (int r = 0; r < 3; ++r)
            p[size_t(3 * r + c)] = column[size_t(r)];
    }
    const Triple weights = solve(p, unitXyz(aim.white[0], aim.white[1]));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p[size_t(3 * r + c)] *= weights[size_t(c)];
    return p;
}

// CIEDE2000 over the patches of one pass in judge().
struct Accuracy {
    double mean = 0;
    double maximum = 0;
    int count = 0;
};

}

using namespace calibrationrun;

// QFETCH and addColumn need Aim as a metatype. The macro specialises a Qt template, so it has to
// stand at global scope, outside the namespace, and ahead of its first use.
Q_DECLARE_METATYPE(calibrationrun::Aim)

class CalibrationRunTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    // Qt Test runs the cases in the order they are declared, and they build on one another.
    // luminanceOnlyRun() starts from the brightness that the run in wireOrder() predicted, and
    // resendRestoresTheCalibration() restores what earlier cases left in the monitor. Moving a
    // slot changes the state the next ones start from.
    void readingsBeforeTheRunAreFarOff();
    void calibratesToTheTarget_data();
    void calibratesToTheTarget();
    void wireOrder();
    void luminanceOnlyRun_data();
    void luminanceOnlyRun();
    void resendRestoresTheCalibration();
    void nakedChunkLeavesAStaleTable();
    void hubUnpluggedDuringOutputTables();
    void monitorOffAtStart();
    void watchdogWhenNoMeasurementReturns();
    void panelNarrowerThanTheTarget();
    void uniformityEvensThePanel();
    void contrastSearchThroughTheInstrumentsNoise_data();
    void contrastSearchThroughTheInstrumentsNoise();

private:
    bool plugMonitor(const QString& model, const QString& serial);
    void configure(const Aim& aim);
    int run();
    void judge(const Aim& aim);
    // The position is a fraction of the screen's width and height; the default is the centre.
    Triple truth(const QColor& color, const QPointF& position = QPointF(0.5, 0.5)) const;
    Triple reading(const QColor& color);
    Matrix stateMatrix();

    ColorCalibrator* calibrator = nullptr;
    // Null until plugMonitor() succeeds, and replaced by each later call. A test must not hold on
    // to the old pointer across one.
    quvsim::EditionMonitor* monitor = nullptr;
    CalibrationHost host;
    LogLines log;
    // The panel's own primaries and white above black (identity pipeline, brightness 100).
    Matrix nativePanel{};
};

// Replaces the current monitor, records the light of the new panel, then connects the instrument,
// selects the display and attaches the host. Returns false as soon as one step fails.
bool CalibrationRunTest::plugMonitor(const QString& model, const QString& serial)
{
    // The new monitor takes screen 0, so the old one has to leave first.
    if (monitor)
        world().removeMonitor(monitor);
    QString error;
    const QJsonObject entry{{QStringLiteral("model"), model}, {QStringLiteral("serial"), serial}, {QStringLiteral("screen"), 0}};
    // The cast gives null when nothing was plugged in, and also when the model is not an
    // EditionMonitor; both count as failure.
    monitor = dynamic_cast<quvsim::EditionMonitor*>(world().plugMonitor(entry, &error));
    if (!monitor) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    // Taken straight after plugging, before a calibration can alter the pipeline. Black is
    // subtracted from each primary because its light is part of every patch: the three columns
    // would otherwise add it up three times, and their sum would not be the white above black.
    const Triple black = truth(Qt::black);
    const QColor primaries[3] = {Qt::red, Qt::green, Qt::blue};
    for (int c = 0; c < 3; ++c) {
        const Triple column = truth(primaries[c]) - black;
        for (int r = 0; r < 3; ++r)
            nativePanel[size_t(3 * r + c)] = column[size_t(r)];
    }
    // The operands are evaluated from left to right and stop at the first failure, so the host is
    // attached only once the instrument is connected and the display selected.
    return host.connectInstrument(world().display(0)->correctionKey())
           && calibrator->setCurrentDisplay(QStringLiteral("KQT ") + model, serial) && calibrator->attach(&host);
}

// A failed QVERIFY here keeps Qt Test from running any of the cases. The reset, the time scale and
// the seed come before the first device, so that the devices start in a known world.
void CalibrationRunTest::initTestCase()
{
    world().reset();
    world().setTimeScale(0);
    world().setSeed(20210305);
    QVERIFY(world().plug(QStringLiteral("Lumo3")));
    calibrator = ColorCalibrator::getInstance();
    calibrator->attach(&log);
    QVERIFY(plugMonitor(QStringLiteral("TG1640-4K"), Serial4k));
}

void CalibrationRunTest::init()
{
    // Each case's readings start from the same noise, whatever the cases before it measured.
    world().setSeed(20210305);
}

void CalibrationRunTest::cleanupTestCase()
{
    calibrator->detach(&log);
    world().reset();
}

// The light the simulator computes, without the instrument and its noise, so two calls in the same
// state can be compared almost exactly.
Triple CalibrationRunTest::truth(const QColor& color, const QPointF& position) const
{
    const quvsim::Tristimulus t = monitor->truthXyz(color, position);
    return {t.X, t.Y, t.Z};
}

// What the colorimeter reports through the host, noise included. A failed reading comes back as
// all zeros.
Triple CalibrationRunTest::reading(const QColor& color)
{
    double Y = 0, x = 0, y = 0;
    if (!host.read(color, Y, x, y))
        return {0, 0, 0};
    return xyzOfYxy(Y, x, y);
}

// Returns zeros when the facade has no matrix or one of another size; the size check also keeps
// the copy within the nine elements.
Matrix CalibrationRunTest::stateMatrix()
{
    std::vector<double> values;
    Matrix matrix{};
    if (calibrator->stateColorMatrix(values) && values.size() == 9)
        std::copy(values.begin(), values.end(), matrix.begin());
    return matrix;
}

// A failing QVERIFY leaves this function only, not the test that called it. The case is marked as
// failed, but the caller still goes on to its run.
void CalibrationRunTest::configure(const Aim& aim)
{
    QVERIFY(calibrator->setCurrentPreset(ColorCalibrator::Calibration1));
    QVERIFY(calibrator->sendCurrentPreset());
    QVERIFY(calibrator->setColorSpace(aim.space));
    switch (aim.whiteKind) {
    case Aim::D65: QVERIFY(calibrator->setWhitePointIlluminant(ColorCalibrator::D65)); break;
    case Aim::Kelvin: QVERIFY(calibrator->setWhitePoint(aim.kelvin)); break;
    case Aim::Chromaticity: QVERIFY(calibrator->setWhitePoint(aim.white[0], aim.white[1])); break;
    case Aim::Native: QVERIFY(calibrator->setWhitePointNative()); break;
    }
    QVERIFY(aim.srgbCurve ? calibrator->setGammaSrgb() : calibrator->setGamma(aim.gamma));
    // The colour space is chosen before, and the single primaries then fill in the custom one.
    if (aim.customPrimaries) {
        QVERIFY(calibrator->setRedPrimary(aim.primaries[0][0], aim.primaries[0][1]));
        QVERIFY(calibrator->setGreenPrimary(aim.primaries[1][0], aim.primaries[1][1]));
        QVERIFY(calibrator->setBluePrimary(aim.primaries[2][0], aim.primaries[2][1]));
    }
    QVERIFY(aim.luminance > 0 ? calibrator->setLuminance(aim.luminance) : calibrator->setNativeLuminance());
    QVERIFY(aim.contrastRatio > 0 ? calibrator->setContrastRatio(aim.contrastRatio) : calibrator->setContrastRatioNative());
    // Both are switched off on each call so that no earlier case leaks in. A test that wants
    // uniformity headroom must ask for it after configure(), as uniformityEvensThePanel() does.
    QVERIFY(calibrator->setConstantBrightness(false));
    QVERIFY(calibrator->setDoingUniformity(false));
}

// Returns the first completion code, which is 1 for success and an IMeasureObserver code for a
// failure. The values -1 and -2 are the test's own: the run did not start, or it did not finish in
// time.
int CalibrationRunTest::run()
{
    // Drops the completions of the previous run; first() below would otherwise return an old code.
    host.reset();
    if (!calibrator->start())
        return -1;
    // The operation ends before the next one is asked for.
    if (!host.waitForCompletion(60000) || !host.waitForRunEnd(60000))
        return -2;
    // Later completions stay in the host, where monitorOffAtStart() looks for the second one.
    return host.completions.first();
}

// Judges the state the monitor is in, first by its true light and then by colorimeter readings.
// Each pass measures white and black, derives from them the colour every patch should have, and
// compares greys and random colours inside the gamut. Native primaries and white are filled into a
// copy of the aim, so nativePanel must belong to the monitor now plugged in.
void CalibrationRunTest::judge(const Aim& given)
{
    Aim aim = given;
    if (aim.nativePrimaries) {
        // Column c of nativePanel is one primary, with its X, Y and Z at c, 3 + c and 6 + c.
        for (int c = 0; c < 3; ++c)
            aim.primaries[size_t(c)] = xyOf({nativePanel[size_t(c)], nativePanel[size_t(3 + c)], nativePanel[size_t(6 + c)]});
    }
    if (aim.whiteKind == Aim::Native)
        aim.white = xyOf(apply(nativePanel, {1, 1, 1}));
    const Matrix target = targetMatrix(aim);
    const Matrix matrix = stateMatrix();
    const bool truthPass = true;
    for (bool onInstrument : {false, true}) {
        const auto measure = [&](const QColor& color) { return onInstrument ? reading(color) : truth(color); };
        // The targets are scaled to the white just measured, so colour and tone are judged apart
        // from absolute luminance, which has its own check at the end of the pass.
        const Triple white = measure(Qt::white);
        const Triple panelBlack = measure(Qt::black);
        // The target black: the panel's own, or lifted to the contrast ratio towards the target white.
        const double blackY = aim.contrastRatio > 0 ? std::max(panelBlack[1], white[1] / aim.contrastRatio) : panelBlack[1];
        // Only the luminance that is missing is added, and in the colour of the target white. With
        // a white of 100 cd/m2, 500:1 and a panel black of 0.1, the target black is 0.2 and 0.1 is
        // added. A panel black of 0.25 is already above the target and stays.
        const Triple black = panelBlack + scaled(unitXyz(aim.white[0], aim.white[1]), blackY - panelBlack[1]);
        // The added black as a share of the panel's range: in that example 0.1 / 99.9, or about
        // 0.001. It is zero for a native contrast ratio.
        const double lift = (blackY - panelBlack[1]) / (white[1] - panelBlack[1]);
        // Black plus the linear colour scaled to the range above it. The target matrix gives white
        // Y = 1, so full white ends at blackY + (white - blackY), the measured white.
        const auto targetOf = [&](const QColor& color) {
            const Triple linear{tone(aim, color.redF()), tone(aim, color.greenF()), tone(aim, color.blueF())};
            return black + scaled(apply(target, linear), white[1] - blackY);
        };
        // Sends the colour through the stored matrix, raised by the lifted black. A channel below
        // 0 or above 1 would clip on the panel, and such a colour cannot reach its target however
        // good the calibration is, so it is left out.
        const auto inGamut = [&](const QColor& color) {
            const Triple drive = apply(matrix, {lift + (1 - lift) * tone(aim, color.redF()),
                                                lift + (1 - lift) * tone(aim, color.greenF()),
                                                lift + (1 - lift) * tone(aim, color.blueF())});
            return drive[0] >= 0 && drive[1] >= 0 && drive[2] >= 0 && drive[0] <= 1 && drive[1] <= 1 && drive[2] <= 1;
        };
        const char* source = onInstrument ? "reading" : "truth";
        QVERIFY2(xyDistance(white, aim.white) <= 0.003,
                 qPrintable(QString("%1 white %2 %3").arg(source).arg(xyOf(white)[0]).arg(xyOf(white)[1])));
        for (const QColor& primary : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
            if (inGamut(primary))
                QVERIFY2(xyDistance(measure(primary), xyOf(targetOf(primary))) <= 0.005,
                         qPrintable(QString("%1 primary %2").arg(source, primary.name())));
        }
        std::vector<QColor> colors;
        // Gives 32 greys: 8, 16 and so on up to 248, and then 255 in place of 256.
        for (int level = 8; level <= 256; level += 8)
            colors.push_back(QColor(std::min(level, 255), std::min(level, 255), std::min(level, 255)));
        // Seeded anew in each pass, so that truth and readings are judged on the same sequence of
        // random colours.
        std::mt19937 random(31);
        std::uniform_int_distribution<int> value(0, 255);
        // Draws until 50 random colours inside the gamut have joined the 32 greys.
        while (colors.size() < 32 + 50) {
            const QColor color(value(random), value(random), value(random));
            if (inGamut(color))
                colors.push_back(color);
        }
        Accuracy accuracy;
        for (const QColor& color : colors) {
            const double difference = deltaE(targetOf(color), measure(color), targetOf(Qt::white));
            accuracy.mean += difference / double(colors.size());
            accuracy.maximum = std::max(accuracy.maximum, difference);
        }
        qInfo("%s: white %.4f %.4f, %.1f cd/m2; CIEDE2000 mean %.2f, max %.2f", source, xyOf(white)[0], xyOf(white)[1],
              white[1], accuracy.mean, accuracy.maximum);
        QVERIFY2(accuracy.mean <= 1.0 && accuracy.maximum <= 3.0,
                 qPrintable(QString("%1 mean %2 max %3").arg(source).arg(accuracy.mean).arg(accuracy.maximum)));
        // Checked on the true light only and skipped for a native luminance. For 120 cd/m2 the
        // white may lie between 114 and 126.
        if (aim.luminance > 0 && !onInstrument)
            QVERIFY2(std::fabs(white[1] - aim.luminance) <= 0.05 * aim.luminance, qPrintable(QString::number(white[1])));
    }
    Q_UNUSED(truthPass);
}

// Shows that the panel starts well outside the limits judge() applies, so that a later pass is
// owed to the calibration. The white has to lie below 70 or above 170 cd/m2.
void CalibrationRunTest::readingsBeforeTheRunAreFarOff()
{
    const Triple white = reading(Qt::white);
    QVERIFY2(xyDistance(white, {0.3127, 0.3290}) >= 0.008, qPrintable(QString::number(xyOf(white)[0])));
    QVERIFY(std::fabs(white[1] - 120) > 50);
}

void CalibrationRunTest::calibratesToTheTarget_data()
{
    QTest::addColumn<Aim>("aim");
    Aim srgb;
    QTest::newRow("A: sRGB, D65, sRGB curve, 120") << srgb;
    Aim adobe;
    adobe.space = ColorCalibrator::AdobeRGB;
    // For judge() only: customPrimaries stays off, and the facade gets the colour space alone.
    adobe.primaries = {{{0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}}};
    adobe.srgbCurve = false;
    adobe.luminance = 160;
    QTest::newRow("B: Adobe RGB, D65, 2.2, 160") << adobe;
    Aim native;
    native.space = ColorCalibrator::Native;
    native.nativePrimaries = true;
    native.whiteKind = Aim::Native;
    native.srgbCurve = false;
    // Selects the native luminance, and judge() then makes no check against an absolute value.
    native.luminance = 0;
    QTest::newRow("C: native, native, 2.2, native luminance") << native;
    Aim custom;
    custom.space = ColorCalibrator::Custom;
    custom.customPrimaries = true;
    custom.primaries = {{{0.66, 0.32}, {0.27, 0.67}, {0.15, 0.06}}};
    // The white stays at its default here. calibratesToTheTarget() replaces it with the
    // chromaticity the facade derives from the colour temperature.
    custom.whiteKind = Aim::Kelvin;
    custom.kelvin = 5500;
    custom.srgbCurve = false;
    custom.gamma = 2.4;
    custom.luminance = 100;
    custom.contrastRatio = 500;
    QTest::newRow("D: custom primaries, 5500 K, 2.4, 100, 500:1") << custom;
    Aim ntsc;
    ntsc.space = ColorCalibrator::NTSC;
    ntsc.primaries = {{{0.67, 0.33}, {0.21, 0.71}, {0.14, 0.08}}};
    ntsc.whiteKind = Aim::Chromaticity;
    ntsc.white = {{0.31, 0.316}};
    ntsc.srgbCurve = false;
    QTest::newRow("E: NTSC, its white, 2.2, 120") << ntsc;
}

void CalibrationRunTest::calibratesToTheTarget()
{
    QFETCH(Aim, aim);
    configure(aim);
    // The result is judged by the facade's own conversion of the temperature, since another
    // formula for 5500 K could give a slightly different white.
    if (aim.whiteKind == Aim::Kelvin) {
        double x = 0, y = 0;
        QVERIFY(calibrator->whitePoint(x, y));
        aim.white = {{x, y}};
    }
    log.lines.clear();
    QCOMPARE(run(), 1);
    QCOMPARE(monitor->protocolErrors(), 0);
    judge(aim);
}

namespace calibrationrun {

// The monitor's side of the trace: frame names, with the value of brightness
// and contrast commands ("setBrightness 50"), and "measure" for each screen sample.
QStringList wire(const QVector<QJsonObject>& trace)
{
    QStringList steps;
    for (const QJsonObject& entry : trace) {
        const QString event = entry.value(QStringLiteral("event")).toString();
        // Several samples in a row become one "measure", so the expected order does not depend on
        // how many samples a reading takes.
        if (event == QLatin1String("screenSample")) {
            if (steps.isEmpty() || steps.last() != QLatin1String("measure"))
                steps << QStringLiteral("measure");
            continue;
        }
        if (event != QLatin1String("scalerFrame"))
            continue;
        // Queries only read from the monitor and are left out, so the list holds the commands that
        // change it.
        const QString name = entry.value(QStringLiteral("name")).toString();
        if (name == QLatin1String("readyQuery") || name.startsWith(QLatin1String("get")))
            continue;
        if (name == QLatin1String("setBrightness") || name == QLatin1String("setContrast")) {
            // The bytes are written in hex, and the value stands at index 5 and 6, high byte
            // first: "00 32" gives 0 * 256 + 50 = 50. A missing byte counts as 0.
            const QStringList bytes = entry.value(QStringLiteral("bytes")).toString().split(QLatin1Char(' '));
            steps << QStringLiteral("%1 %2").arg(name).arg(bytes.value(5).toInt(nullptr, 16) * 256 + bytes.value(6).toInt(nullptr, 16));
        } else {
            steps << name;
        }
    }
    return steps;
}

// Consecutive table chunks as "<step> x<n>".
QStringList folded(const QStringList& steps)
{
    QStringList result;
    // The index advances at the end of the body, past the whole group just folded.
    for (int i = 0; i < steps.size();) {
        int j = i + 1;
        // Only names ending in "Lut" are folded. Other repeats stay apart, which is why
        // wireOrder() can expect enableControls twice.
        while (j < steps.size() && steps[j] == steps[i] && steps[i].endsWith(QLatin1String("Lut")))
            ++j;
        result << (j - i > 1 ? QStringLiteral("%1 x%2").arg(steps[i]).arg(j - i) : steps[i]);
        i = j;
    }
    return result;
}

}

// Checks the sequence of commands on the wire for one full run, then the order and numbering of
// the patches the host was asked to show, and last what the monitor has stored.
void CalibrationRunTest::wireOrder()
{
    Aim srgb;
    // Cleared before configure(), because the preset sent there is the first step expected.
    world().clearTrace();
    configure(srgb);
    QCOMPARE(run(), 1);
    const QStringList steps = folded(wire(world().trace()));
    const QString text = steps.join(QLatin1String(", "));
    // Preset, controls locked, colour state opened, the factory brightness.
    QVERIFY2(text.startsWith(QLatin1String("setPreset, disableControls, openColorState, setBrightness 50, setContrast 100, measure")),
             qPrintable(text));
    // The contrast walk ends before the maximum brightness; then the engine's levels and its prediction.
    const int maximum = steps.indexOf(QStringLiteral("setBrightness 100"));
    // Also catches indexOf() returning -1.
    QVERIFY(maximum > 0);
    // Entry 4 is the "setContrast 100" already checked above; up to the maximum brightness only
    // contrast steps and measurements may follow.
    for (int i = 4; i < maximum; ++i)
        QVERIFY2(steps[i].startsWith(QLatin1String("setContrast")) || steps[i] == QLatin1String("measure"), qPrintable(steps[i]));
    // The engine's levels with a white at each, then its prediction and the patches.
    QStringList levels;
    for (int level : {100, 100, 100, 100, 80, 60, 40, 20})
        levels << QStringLiteral("setBrightness %1").arg(level) << QStringLiteral("measure");
    // Eight levels with a measurement each make 16 entries, maximum + 1 to maximum + 16. The
    // prediction follows at maximum + 17, its measurement at + 18 and the first upload at + 19.
    QCOMPARE(steps.mid(maximum + 1, 16), levels);
    const QString predicted = steps.value(maximum + 17);
    QVERIFY2(predicted.startsWith(QLatin1String("setBrightness")), qPrintable(predicted));
    QCOMPARE(steps.value(maximum + 18), QStringLiteral("measure"));
    // The uploads with a white measured between them, then apply, the predicted brightness again, the time, the controls.
    const int firstPre = steps.indexOf(QStringLiteral("preLut x2"));
    QVERIFY2(firstPre > 0, qPrintable(text));
    // The 66 output chunks are 22 for each of the three channels.
    QCOMPARE(steps.mid(firstPre), (QStringList{"preLut x2", "measure", "setMatrix", "measure", "postLut x66", "measure",
                                               "applyColorState", predicted, "setTime", "enableControls", "enableControls"}));
    QCOMPARE(firstPre, maximum + 19);
    QCOMPARE(monitor->protocolErrors(), 0);

    // Two iterations: the second measures the first's patches again, then its own; numbered from 1.
    QList<QColor> patches;
    QList<QPair<unsigned long, unsigned long>> numbers;
    for (int i = 0; i < host.shown.size(); ++i) {
        // Single measurements, such as the whites at the brightness levels, are counted as one of
        // one and left out; the patch series have a larger total.
        if (host.numbers[i].second > 1) {
            patches << host.shown[i];
            numbers << host.numbers[i];
        }
    }
    // The whites measured between the uploads follow, still counted as the last target.
    QCOMPARE(patches.size(), 35 + 48 + 3);
    // The first iteration fills entries 0 to 34 and the second 35 to 82: the same 35 patches and
    // then 13 new ones. The three whites between the uploads start at 83.
    QCOMPARE(patches.mid(35, 35), patches.mid(0, 35));
    QCOMPARE(patches.mid(83), (QList<QColor>{Qt::white, Qt::white, Qt::white}));
    QCOMPARE(numbers[0], qMakePair(1ul, 35ul));
    QCOMPARE(numbers[34], qMakePair(35ul, 35ul));
    QCOMPARE(numbers[35], qMakePair(1ul, 48ul));
    QCOMPARE(numbers[82], qMakePair(48ul, 48ul));

    // The stored matrix is the one the monitor holds (to the scaler's step of 1/2048).
    const Matrix stored = stateMatrix();
    const QVector<double> committed = monitor->committedPipeline(1).matrix;
    QCOMPARE(committed.size(), 9);
    for (int i = 0; i < 9; ++i)
        QVERIFY2(std::fabs(stored[size_t(i)] - committed[i]) <= 1.0 / 2048 + 1e-9, qPrintable(QString::number(i)));
    QVERIFY(monitor->calibrationTime(1).startsWith(QDate::currentDate().toString(QStringLiteral("d-M-yy-"))));
    QVERIFY(!monitor->osdLocked());
}

void CalibrationRunTest::luminanceOnlyRun_data()
{
    // The search starts at the brightness the full run before predicted for
    // 120 cd/m2 (41.6: level 41, 117.7 cd/m2) and halves its steps; levels
    // 41 and 43 give 117.7 and 123.5 cd/m2 and 42 is never tried.
    QTest::addColumn<double>("target");
    // Whether the search gets close enough to the target; if not, the accuracy warning is
    // expected.
    QTest::addColumn<bool>("reached");
    QTest::newRow("between two levels: the accuracy warning") << 120.0 << false;
    // Levels 70, 55, then 47 (133.4 cd/m2).
    QTest::newRow("reached on the way down") << 133.5 << true;
}

void CalibrationRunTest::luminanceOnlyRun()
{
    QFETCH(double, target);
    QFETCH(bool, reached);
    host.reset();
    // The warning is looked for in the collected statuses, so those of earlier runs have to go
    // first.
    log.clear();
    QVERIFY(calibrator->startLuminanceCalibration(target));
    QVERIFY(host.waitForCompletion(60000));
    QVERIFY(host.waitForRunEnd(60000));
    QCOMPARE(host.completions.first(), 1);
    double desired = 0, achieved = 0;
    QVERIFY(calibrator->desiredLuminance(desired));
    QVERIFY(calibrator->achievedLuminance(achieved));
    QCOMPARE(desired, target);
    const double white = truth(Qt::white)[1];
    qInfo("luminance after the luminance-only run: %.2f cd/m2 (measured %.2f)", white, achieved);
    QCOMPARE(log.statuses.contains(IMessageObserver::CAL_WARN_LUMINANCE_ACCURACY), !reached);
    // The monitor keeps the level measured last.
    QVERIFY2(std::fabs(white - achieved) <= 0.01 * white, qPrintable(QString::number(achieved)));
    // Reached means within 1 cd/m2, as with 133.4 for 133.5. Otherwise the search ends on the
    // lower level, as with 117.7 for 120, which is below 119.
    if (reached)
        QVERIFY2(std::fabs(white - target) <= 1.0, qPrintable(QString::number(white)));
    else
        QVERIFY2(white < target - 1.0, qPrintable(QString::number(white)));
}

// Wipes the monitor and lets the facade send its stored calibration again, which has to restore
// the same tables, settings and light without a single measurement.
void CalibrationRunTest::resendRestoresTheCalibration()
{
    const quvsim::MonitorPipeline calibrated = monitor->committedPipeline(1);
    const QColor colors[] = {Qt::white, Qt::black, QColor(200, 40, 90), QColor(30, 160, 220), QColor(128, 128, 128)};
    std::vector<Triple> before;
    for (const QColor& color : colors)
        before.push_back(truth(color));
    const int brightness = monitor->brightness(1);
    const int contrast = monitor->contrast(1);
    monitor->factoryReset();
    // Makes sure the reset really changed the picture; the comparisons below would otherwise pass
    // without anything being sent.
    QVERIFY(std::fabs(truth(Qt::white)[1] - before[0][1]) > 10);

    host.reset();
    QVERIFY(calibrator->startSendCalibration());
    QVERIFY(host.waitForCompletion(60000));
    QVERIFY(host.waitForRunEnd(60000));
    QCOMPARE(host.completions.first(), 1);
    QCOMPARE(host.measured, 0);
    QCOMPARE(monitor->brightness(1), brightness);
    QCOMPARE(monitor->contrast(1), contrast);
    // The stored tables and matrix are what the run sent: the monitor holds them again.
    const quvsim::MonitorPipeline resent = monitor->committedPipeline(1);
    QCOMPARE(resent.preLut, calibrated.preLut);
    QCOMPARE(resent.matrix, calibrated.matrix);
    QCOMPARE(resent.postLuts, calibrated.postLuts);
    // The true light has no noise, so nearly exact equality can be asked: one part in a billion,
    // or 1e-9 absolute for values below 1.
    for (size_t i = 0; i < before.size(); ++i) {
        const Triple now = truth(colors[i]);
        for (int k = 0; k < 3; ++k)
            QVERIFY(std::fabs(now[size_t(k)] - before[i][size_t(k)]) <= 1e-9 * std::max(1.0, before[i][size_t(k)]));
    }
}

// The output tables go out as 66 chunks, 22 for each channel with red first, so the 30th is the
// eighth of green: 22 + 8.
void CalibrationRunTest::nakedChunkLeavesAStaleTable()
{
    // The eighth chunk of the green output table is refused; the upload goes on and answers success.
    QVERIFY(world().addRule(QJsonDocument::fromJson(
                                R"({"when": {"device": "Scaler", "command": "postLut", "nth": 30}, "then": {"nak": true}})")
                                .object())
            >= 0);
    configure(Aim());
    QCOMPARE(run(), 1);
    // Rules belong to the shared world and would reach into the cases that follow.
    world().clearRules();
    const quvsim::MonitorPipeline committed = monitor->committedPipeline(1);
    QCOMPARE(committed.postLuts.size(), 3);
    // Green keeps the identity the colour state opened with; red and blue were applied.
    for (int k : {0, 100, 512, 1023})
        QVERIFY(std::fabs(committed.postLuts[1][k] - k / 1023.0 * 65535.0) <= 4);
    // The identity at entry 100 is 100 / 1023 * 65535, about 6406. Red has to differ from it by
    // more than 100, which shows that its calibrated table did arrive.
    QVERIFY(std::fabs(committed.postLuts[0][100] - 100 / 1023.0 * 65535.0) > 100);
    // The run reported success, yet the white misses the limit judge() sets.
    QVERIFY(xyDistance(truth(Qt::white), {0.3127, 0.3290}) > 0.003);
}

void CalibrationRunTest::hubUnpluggedDuringOutputTables()
{
    configure(Aim());
    QCOMPARE(run(), 1);
    const quvsim::MonitorPipeline calibrated = monitor->committedPipeline(1);
    const Triple white = truth(Qt::white);

    // Right after the white measured behind the matrix, the hub leaves the bus a few writes later.
    log.lines.clear();
    bool armed = false;
    host.setAnswer([&](const QColor&, double&, double&, double&) {
        if (!armed && log.contains(QStringLiteral("Measuring white after the matrix is applied"))) {
            armed = world().addRule(QJsonDocument::fromJson(
                                        R"({"when": {"device": "UsbHub", "command": "I2cWrite", "nth": 5}, "then": {"unplug": {}}})")
                                        .object())
                    >= 0;
        }
        return true;
    });
    QCOMPARE(run(), int(IMeasureObserver::APPLY_COLORSPACE_FAILED));
    // The callback refers to local variables of this function and must be gone before they are.
    host.setAnswer(nullptr);
    world().clearRules();
    // Without this the case could pass on a failure that had another cause than the unplugged hub.
    QVERIFY(armed);

    // Plugged in again, the monitor still holds the calibration it had; selected anew, it calibrates as before.
    monitor->hubChip()->replug();
    QCOMPARE(monitor->committedPipeline(1).preLut, calibrated.preLut);
    QCOMPARE(monitor->committedPipeline(1).matrix, calibrated.matrix);
    QCOMPARE(monitor->committedPipeline(1).postLuts, calibrated.postLuts);
    QVERIFY(calibrator->setCurrentDisplay(Identifier4k, Serial4k));
    QVERIFY(calibrator->attach(&host));
    // Until its colour state is closed the monitor shows what the broken run had sent.
    QVERIFY(calibrator->testCloseColorSpace());
    QCOMPARE(truth(Qt::white), white);
    configure(Aim());
    QCOMPARE(run(), 1);
}

// The settings are made while the monitor still answers, so that the failure belongs to the run.
// Two completions are expected, the preparation and then the default luminance, and the stored
// calibration must come through unchanged.
void CalibrationRunTest::monitorOffAtStart()
{
    const quvsim::MonitorPipeline calibrated = monitor->committedPipeline(1);
    configure(Aim());
    monitor->setPower(false);
    QCOMPARE(run(), int(IMeasureObserver::PREPARE_DISPLAY_FAILED));
    QVERIFY(host.completions.size() >= 2);
    QCOMPARE(host.completions[1], int(IMeasureObserver::SET_DEFAULT_LUMINANCE_FAILED));
    monitor->setPower(true);
    QCOMPARE(monitor->committedPipeline(1).postLuts, calibrated.postLuts);
}

void CalibrationRunTest::watchdogWhenNoMeasurementReturns()
{
    configure(Aim());
    host.answerNothing = true;
    QElapsedTimer timer;
    timer.start();
    const int code = run();
    // Restored before the checks: a failing QCOMPARE leaves the function, and the cases after it
    // would get no answers either.
    host.answerNothing = false;
    QCOMPARE(code, int(IMeasureObserver::MEASUREMENT_TIMEOUT));
    // Scaled to nothing, the watch still waits its floor of wall time.
    QVERIFY(timer.elapsed() >= 5000);
    QVERIFY(log.contains(QStringLiteral("DisplayController::onMonitorTimeout()")));
}

void CalibrationRunTest::panelNarrowerThanTheTarget()
{
    // A different panel, whose own primaries plugMonitor() measures again.
    QVERIFY(plugMonitor(QStringLiteral("TG1530"), QStringLiteral("T15000000042")));
    Aim adobe;
    adobe.space = ColorCalibrator::AdobeRGB;
    adobe.primaries = {{{0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}}};
    adobe.srgbCurve = false;
    adobe.luminance = 160;
    configure(adobe);
    QCOMPARE(run(), 1);
    const Matrix matrix = stateMatrix();
    // Indices 0, 4 and 8 are the diagonal, which must be positive and below 2; the other entries
    // must stay below 1 in size.
    for (int i = 0; i < 9; ++i)
        QVERIFY(i % 4 == 0 ? matrix[size_t(i)] > 0 && matrix[size_t(i)] < 2 : std::fabs(matrix[size_t(i)]) <= 0.9995);
    // The target's green lies beyond the panel's: it clips and is not judged.
    const Triple green = apply(matrix, {0, 1, 0});
    // Pure green picks out the second column. A negative entry asks a channel for less than no
    // light, so inGamut() in judge() leaves this primary out.
    QVERIFY(std::min({green[0], green[1], green[2]}) < 0);
    judge(adobe);
}

void CalibrationRunTest::uniformityEvensThePanel()
{
    // The panel loses light towards its corners; a run that leaves headroom for the correction comes first.
    QVERIFY(plugMonitor(QStringLiteral("TG1640-4K"), Serial4k));
    Aim srgb;
    configure(srgb);
    // Has to follow configure(), which switches it off.
    QVERIFY(calibrator->setDoingUniformity(true));
    QCOMPARE(run(), 1);
    // Centres of a 5 x 5 grid as fractions of the screen: column 0 lies at 0.1, column 4 at 0.9,
    // and the middle cell at 0.5, 0.5.
    const auto cellCentre = [](int row, int column) { return QPointF((2 * column + 1) / 10.0, (2 * row + 1) / 10.0); };
    // Finds the largest deviation from the centre over the 25 cells, for luminance and colour
    // difference separately, so the two may come from different cells. A cell with 94 % of the
    // light in the centre gives 0.06.
    const auto worstCell = [&](double& luminance, double& difference) {
        const Triple centre = truth(Qt::white);
        luminance = difference = 0;
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 5; ++column) {
                const Triple white = truth(Qt::white, cellCentre(row, column));
                luminance = std::max(luminance, std::fabs(white[1] / centre[1] - 1));
                difference = std::max(difference, deltaE(centre, white, centre));
            }
        }
    };
    double luminanceBefore = 0, differenceBefore = 0;
    worstCell(luminanceBefore, differenceBefore);

    // The facade's order: reference at the centre, grid size, cells, off, start, factors, upload, save, on.
    std::vector<std::unique_ptr<CVAL::ColorValue>> keep;
    // Adds one target and its measurement, so that equal indices in the two vectors belong
    // together. The vectors hold pointers obtained from the colour objects, and keep owns those
    // objects until the test ends. They sit behind unique_ptr, so they stay in place when keep
    // grows.
    const auto measure = [&](QVector<_QuvColor*>& targets, QVector<_QuvColor*>& measured, const QColor& color,
                             const QPointF& position) {
        const Triple xyz = truth(color, position);
        keep.push_back(std::make_unique<CVAL::RgbColorValue>(color));
        targets << *keep.back();
        keep.push_back(std::make_unique<CVAL::XYZColorValue>(std::vector<double>{xyz[0], xyz[1], xyz[2]}));
        measured << *keep.back();
    };
    QVector<_QuvColor*> targets, measured;
    for (const QColor& color : {QColor(Qt::black), QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue), QColor(Qt::white)})
        measure(targets, measured, color, QPointF(0.5, 0.5));
    QVERIFY(calibrator->uniformitySetPrimaryMeasurements(targets, measured));
    QVERIFY(calibrator->uniformitySetGridSize(5, 5));
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            QVector<_QuvColor*> cellTargets, cellMeasured;
            measure(cellTargets, cellMeasured, Qt::white, cellCentre(row, column));
            QVERIFY(calibrator->uniformitySetGridMeasurements(row, column, cellTargets, cellMeasured));
        }
    }
    QVERIFY(calibrator->setUniformity(false));
    QVERIFY(calibrator->uniformityStart());
    std::vector<unsigned short> values;
    QVERIFY(calibrator->uniformityComputeScaling(values));
    // One triple for every location of the monitor's own grid.
    const QSize grid = monitor->uniformityGrid();
    QCOMPARE(values.size(), size_t(grid.width() * grid.height() * 3));
    // A copy of its own for the later comparison, independent of what the upload does with values.
    const std::vector<unsigned short> computed = values;
    QVERIFY(calibrator->uniformitySetScaling(values));
    QVERIFY(calibrator->uniformitySave());
    QVERIFY(calibrator->setUniformity(true));

    // The table the monitor decoded is the engine's, and the panel is even.
    QVERIFY(monitor->uniformityOn(1));
    const QVector<double> table = monitor->uniformityTable(1);
    QCOMPARE(table.size(), int(computed.size()));
    // A raw value of 8191 stands for a factor of 1.0. Two steps of tolerance, about 0.00024, leave
    // room for rounding on the way to the monitor and back.
    for (size_t i = 0; i < computed.size(); ++i)
        QVERIFY2(std::fabs(table[int(i)] - computed[i] / 8191.0) <= 2.0 / 8191, qPrintable(QString::number(i)));
    double luminanceAfter = 0, differenceAfter = 0;
    worstCell(luminanceAfter, differenceAfter);
    qInfo("5 x 5 cells against the centre: luminance %.1f %% -> %.1f %%, CIEDE2000 %.2f -> %.2f", 100 * luminanceBefore,
          100 * luminanceAfter, differenceBefore, differenceAfter);
    // The panel has to be visibly uneven beforehand, or an even result would prove nothing about
    // the correction.
    QVERIFY2(luminanceBefore >= 0.06, qPrintable(QString::number(luminanceBefore)));
    QVERIFY2(luminanceAfter <= 0.02, qPrintable(QString::number(luminanceAfter)));
    QVERIFY2(differenceAfter <= 1.0, qPrintable(QString::number(differenceAfter)));

    // The luminance operation that follows brings the centre to the target,
    // finer than the backlight's whole levels, and keeps the panel even.
    host.reset();
    QVERIFY(calibrator->startLuminanceCalibration(srgb.luminance));
    QVERIFY(host.waitForCompletion(60000) && host.waitForRunEnd(60000));
    const double centre = truth(Qt::white)[1];
    qInfo("centre after the luminance operation: %.2f cd/m2 for %.0f", centre, srgb.luminance);
    // Allows 118.8 to 121.2 cd/m2 for a target of 120.
    QVERIFY2(std::fabs(centre / srgb.luminance - 1) <= 0.01, qPrintable(QString::number(centre)));
    worstCell(luminanceAfter, differenceAfter);
    QVERIFY2(luminanceAfter <= 0.02, qPrintable(QString::number(luminanceAfter)));
    QCOMPARE(monitor->protocolErrors(), 0);
}

void CalibrationRunTest::contrastSearchThroughTheInstrumentsNoise_data()
{
    // Seeds whose colorimeter noise reads white at a clipping level as not
    // clipping, so that the white search's bounds cross.
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {16u, 44u, 244u})
        QTest::addRow("seed %u", seed) << seed;
}

void CalibrationRunTest::contrastSearchThroughTheInstrumentsNoise()
{
    QFETCH(quint32, seed);
    // Plugged in afresh, so that neither the calibration nor the uniformity table of the case
    // before affects the search.
    QVERIFY(plugMonitor(QStringLiteral("TG1640-4K"), Serial4k));
    // The factory brightness a calibration run searches the contrast at.
    QVERIFY(calibrator->setBacklight(50));
    // Set after plugging and the backlight command, right before the search, so that the noise
    // sequence begins there. It replaces the seed from init().
    world().setSeed(seed);
    log.clear();
    host.reset();
    QVERIFY(calibrator->contrastCalibration());
    QVERIFY(host.waitForCompletion(60000) && host.waitForRunEnd(60000));
    QVERIFY(!log.contains(QStringLiteral("findMaxContrast() failed")));
    // White clips above 50: the white search keeps 49, and the monitor ends at the smallest result.
    QString results;
    // Keeps the last matching line. If there is none, results stays empty and the next check
    // fails.
    for (const QString& line : log.lines)
        if (line.contains(QLatin1String("[CONTRAST] Contrast results:")))
            results = line;
    QVERIFY2(results.contains(QLatin1String("w=49,")), qPrintable(results));
    // Compares the contrast the log announces with the one the monitor really holds.
    QVERIFY2(results.endsWith(QStringLiteral("Setting contrast=%1.").arg(monitor->contrast())), qPrintable(results));
    // The seed still makes the readings contradict each other once.
    QCOMPARE(log.count(QStringLiteral("[CONTRAST] Contrast readings contradict each other; searching again.")), 1);
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// here, after the definition.
PALIMOR_TEST_MAIN(CalibrationRunTest)
#include "tst_CalibrationRun.moc"
