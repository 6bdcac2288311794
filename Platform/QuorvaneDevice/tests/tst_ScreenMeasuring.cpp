// Display measuring: the simulated instruments measure the pixels painted under
// them through the virtual display, and their readings agree with the display's
// own model.

#include "DeviceProbe.h"
#include "TestEnvironment.h"

#include "QuorvaneDevice/Simulator.h"

#include <QGuiApplication>
#include <QJsonObject>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

using quvsim::World;

namespace {

// Paints one colour in a small window, aims a simulated instrument at it and checks the reading
// against what the virtual display computes for that colour and place. The window is made once and
// shared by the cases, while init() resets the simulated world before each of them, so a case
// plugs and aims its own instrument and sets its own colour before it measures. measureXyz sends
// the command and waits for its answer, and relativeOnScreen turns the aimed pixel into the screen
// fraction the display's model takes. Time, noise and drift are set to zero in init(); the
// integration case alone turns time back on.
class PatchWindow : public QWidget
{
public:
    PatchWindow()
    {
        setWindowFlags(Qt::FramelessWindowHint);
        // Covers the pixels 100 to 419 across and 100 to 339 down, so its centre is (259, 219) and
        // the point (20, 20), used by the black reading, lies outside it.
        setGeometry(100, 100, 320, 240);
    }
    // repaint() runs paintEvent before it returns, where update() would only queue it. A caller
    // can therefore send a measurement straight after setting the colour.
    void setColor(const QColor& color)
    {
        m_color = color;
        repaint();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }

private:
    // Not put back between cases: the colour of the previous case stays until the next setColor.
    QColor m_color = Qt::white;
};

// The screen's origin is taken off first, so a primary screen that does not start at (0, 0) still
// gives 0 at its own left and top edges. On a 1000 by 800 screen at the origin, the pixel (250,
// 200) gives (0.25, 0.25).
QPointF relativeOnScreen(const QPoint& global)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return QPointF(double(global.x() - screen.x()) / screen.width(), double(global.y() - screen.y()) / screen.height());
}

}

class tst_ScreenMeasuring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    // Qt Test calls this slot for the rows and then runs the slot without the _data suffix once
    // per row, with init() before each run.
    void colorimeterAgreesWithTheDisplay_data();
    void colorimeterAgreesWithTheDisplay();
    void wrongCorrectionKeyIsOff();
    void videoLutIsApplied();
    void nothingPaintedReadsBlack();
    void spectrometerReportsTheSpectrum();
    void patchChangedDuringIntegrationIsTraced();

private:
    QVector<double> measureXyz(DeviceProbe& probe, QuvDeviceRef device);

    // Has no parent widget, so cleanupTestCase deletes it.
    PatchWindow* m_window = nullptr;
};

void tst_ScreenMeasuring::initTestCase()
{
    m_window = new PatchWindow;
    m_window->show();
    // Without this wait the first case could measure before the window's pixels are on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_ScreenMeasuring::cleanupTestCase()
{
    delete m_window;
}

void tst_ScreenMeasuring::init()
{
    World::instance().reset();
    // Set again for each case, because the integration case leaves the time scale at 1.
    World::instance().setTimeScale(0);
    quvsim::VirtualDisplay* display = World::instance().display(0);
    // The cases allow 0.2 per cent, or a millionth for the spectrum; random noise or drift would
    // blur such comparisons.
    display->setNoise(0);
    display->setWarmUpDrift(0);
    QVERIFY(World::instance().waitUntilIdle());
}

// Counts the Measure responses already there and waits for one more, so a second measurement with
// the same probe is not taken for answered by the first. A time-out gives an empty vector; callers
// check for three values or use value(1), which is then 0.
QVector<double> tst_ScreenMeasuring::measureXyz(DeviceProbe& probe, QuvDeviceRef device)
{
    const int before = probe.responsesTo(QStringLiteral("Measure")).size();
    QuvRelease(probe.send(device, QStringLiteral("Measure")));
    if (!probe.waitFor([&] { return probe.responsesTo(QStringLiteral("Measure")).size() > before; }))
        return {};
    QuvTypeRef set = QuvDeviceCommandResponseCopyMeasurementSet(probe.responsesTo(QStringLiteral("Measure")).last().response);
    QuvTypeRef measurement = QuvMeasurementSetGetMeasurementAtIndex(set, 0);
    const QVector<double> xyz = colorValues(QuvMeasurementGetColorForColorSpace(measurement, DeviceProbe::text("XYZ")));
    // The measurement was only got from the set and has no release of its own, so the numbers are
    // read out before the set goes.
    QuvRelease(set);
    return xyz;
}

void tst_ScreenMeasuring::colorimeterAgreesWithTheDisplay_data()
{
    QTest::addColumn<QString>("technology");
    QTest::addColumn<QColor>("color");
    QTest::newRow("LED white") << "White LED" << QColor(Qt::white);
    QTest::newRow("LED red") << "White LED" << QColor(255, 0, 0);
    QTest::newRow("LED blue") << "White LED" << QColor(0, 0, 255);
    QTest::newRow("LED grey") << "White LED" << QColor(128, 128, 128);
    QTest::newRow("LED orange") << "White LED" << QColor(220, 120, 40);
    QTest::newRow("LED black") << "White LED" << QColor(Qt::black);
    QTest::newRow("OLED green") << "OLED" << QColor(0, 255, 0);
    QTest::newRow("CRT cyan") << "CRT" << QColor(0, 200, 200);
    QTest::newRow("projector white") << "Projector" << QColor(Qt::white);
}

void tst_ScreenMeasuring::colorimeterAgreesWithTheDisplay()
{
    QFETCH(QString, technology);
    QFETCH(QColor, color);
    quvsim::VirtualDisplay* display = World::instance().display(0);
    QVERIFY(display->setTechnology(technology));
    DeviceProbe probe(QStringLiteral("Lumo3"));
    quvsim::Instrument* lumo3 = World::instance().plug(QStringLiteral("Lumo3"));
    QVERIFY(probe.waitForDevice(QStringLiteral("Lumo3")));
    const QPoint position = m_window->geometry().center();
    lumo3->placeOnScreen(position);
    // Uses the correction the display itself names for its technology. The case on the wrong key
    // shows how another one shifts the reading.
    QuvRelease(probe.send(probe.device("Lumo3"), "SetAttribute",
                          {{"key", "Calibration_InternalKey"}, {"value", display->correctionKey()}}));
    QVERIFY(probe.waitForResponse("SetAttribute"));
    m_window->setColor(color);

    const QVector<double> measured = measureXyz(probe, probe.device("Lumo3"));
    QCOMPARE(measured.size(), 3);
    // Asked for the same place the instrument was put on, since the model takes a position as well
    // as a colour.
    const quvsim::Tristimulus truth = display->emittedXyz(color, relativeOnScreen(position));
    const double expected[3] = {truth.X, truth.Y, truth.Z};
    for (int i = 0; i < 3; ++i)
        QVERIFY2(qAbs(measured[i] - expected[i]) <= 0.002 * expected[i] + 0.002,
                 qPrintable(QStringLiteral("%1: measured %2, display %3").arg(i).arg(measured[i]).arg(expected[i])));
    // Two values near zero would also agree, so white must be clearly bright.
    if (color == Qt::white)
        QVERIFY(truth.Y > 40);
}

// Compares the chromaticity x = X / (X + Y + Z), which does not depend on brightness: 20, 10 and
// 70 give 0.2. The error is bounded on both sides, above 0.001 to show that the key matters and
// below 0.05 to show that the reading is still near the colour.
void tst_ScreenMeasuring::wrongCorrectionKeyIsOff()
{
    quvsim::VirtualDisplay* display = World::instance().display(0);
    QVERIFY(display->setTechnology(QStringLiteral("White LED")));
    DeviceProbe probe(QStringLiteral("Lumo3"));
    World::instance().plug(QStringLiteral("Lumo3"))->placeOnScreen(m_window->geometry().center());
    QVERIFY(probe.waitForDevice(QStringLiteral("Lumo3")));
    m_window->setColor(QColor(0, 0, 255));
    QuvRelease(probe.send(probe.device("Lumo3"), "SetAttribute", {{"key", "Calibration_InternalKey"}, {"value", "Generic Type 2"}}));
    QVERIFY(probe.waitForResponse("SetAttribute"));
    const QVector<double> crt = measureXyz(probe, probe.device("Lumo3"));
    const quvsim::Tristimulus truth = display->emittedXyz(QColor(0, 0, 255), relativeOnScreen(m_window->geometry().center()));
    QCOMPARE(crt.size(), 3);
    const double x = crt[0] / (crt[0] + crt[1] + crt[2]);
    const double trueX = truth.X / (truth.X + truth.Y + truth.Z);
    QVERIFY2(qAbs(x - trueX) > 0.001, qPrintable(QStringLiteral("x %1 vs %2").arg(x).arg(trueX)));
    QVERIFY2(qAbs(x - trueX) < 0.05, qPrintable(QStringLiteral("x %1 vs %2").arg(x).arg(trueX)));
}

void tst_ScreenMeasuring::videoLutIsApplied()
{
    quvsim::VirtualDisplay* display = World::instance().display(0);
    DeviceProbe probe(QStringLiteral("Lumo3"));
    World::instance().plug(QStringLiteral("Lumo3"))->placeOnScreen(m_window->geometry().center());
    QVERIFY(probe.waitForDevice(QStringLiteral("Lumo3")));
    m_window->setColor(Qt::white);
    // Index 1 is Y. If this reading timed out it is 0, and the ratio below becomes infinite or not
    // a number and fails its check.
    const double fullWhite = measureXyz(probe, probe.device("Lumo3")).value(1);
    // Half of a straight 16-bit ramp: i * 257 spreads 0 to 255 over 0 to 65535, so entry 128 is
    // 16448 and entry 255 is 32767.
    QVector<quint16> half(256);
    for (int i = 0; i < 256; ++i)
        half[i] = quint16(i * 257 / 2);
    QVERIFY(display->setVideoLut(half, half, half));
    // A table of ten entries must be refused, and the next reading shows that the valid table is
    // still in force.
    QVERIFY(!display->setVideoLut(half.mid(0, 10), half, half));
    const double halfWhite = measureXyz(probe, probe.device("Lumo3")).value(1);
    const double ratio = halfWhite / fullWhite;
    // Half the signal gives far less than half the light: with a power curve of exponent 2.2 the
    // ratio is about 0.218.
    QVERIFY2(ratio > 0.19 && ratio < 0.24, qPrintable(QString::number(ratio)));
    display->resetVideoLut();
    QVERIFY(qAbs(measureXyz(probe, probe.device("Lumo3")).value(1) - fullWhite) < 0.01 * fullWhite);
}

void tst_ScreenMeasuring::nothingPaintedReadsBlack()
{
    DeviceProbe probe(QStringLiteral("Lumo3"));
    World::instance().plug(QStringLiteral("Lumo3"))->placeOnScreen(QPoint(20, 20));
    QVERIFY(probe.waitForDevice(QStringLiteral("Lumo3")));
    // White on purpose: if the window were read by mistake, Y would be far above the limit of 1.
    m_window->setColor(Qt::white);
    const QVector<double> xyz = measureXyz(probe, probe.device("Lumo3"));
    QCOMPARE(xyz.size(), 3);
    QVERIFY2(xyz[1] < 1, qPrintable(QString::number(xyz[1])));
}

void tst_ScreenMeasuring::spectrometerReportsTheSpectrum()
{
    quvsim::VirtualDisplay* display = World::instance().display(0);
    // The probe goes by the device name, Vexa, while the world plugs by the model, VexaGen2.
    DeviceProbe probe(QStringLiteral("Vexa"));
    World::instance().plug(QStringLiteral("VexaGen2"))->placeOnScreen(m_window->geometry().center());
    QVERIFY(probe.waitForDevice(QStringLiteral("Vexa")));
    QuvRelease(probe.send(probe.device("Vexa"), "SetMode", {{"Mode", "SpotEmission"}}));
    QVERIFY(probe.waitForResponse("SetMode"));
    const QColor color(240, 180, 60);
    m_window->setColor(color);
    const QVector<double> xyz = measureXyz(probe, probe.device("Vexa"));
    QCOMPARE(xyz.size(), 3);
    // Takes the response measureXyz has just read a second time instead of measuring again, so the
    // spectrum and XYZ belong to one measurement.
    QuvTypeRef set = QuvDeviceCommandResponseCopyMeasurementSet(probe.responsesTo("Measure").last().response);
    const QVector<double> spectrum =
        colorValues(QuvMeasurementGetColorForColorSpace(QuvMeasurementSetGetMeasurementAtIndex(set, 0), DeviceProbe::text("Spectral")));
    QuvRelease(set);
    const QPointF where = relativeOnScreen(m_window->geometry().center());
    const QVector<double> expected = display->emittedSpectrum(color, where);
    QCOMPARE(spectrum.size(), expected.size());
    // The absolute part is needed where a band emits nothing: with an expected 0, a strict "less
    // than" a relative limit would fail even on equal values.
    for (int i = 0; i < spectrum.size(); ++i)
        QVERIFY2(qAbs(spectrum[i] - expected[i]) < 1e-9 + 1e-6 * expected[i], qPrintable(QString::number(i)));
    const quvsim::Tristimulus truth = display->emittedXyz(color, where);
    QVERIFY(qAbs(xyz[1] - truth.Y) < 1e-6 * truth.Y + 1e-9);
}

void tst_ScreenMeasuring::patchChangedDuringIntegrationIsTraced()
{
    // Needs real time: the patch has to change while the integration is still running.
    World::instance().setTimeScale(1);
    DeviceProbe probe(QStringLiteral("Lumo3"));
    World::instance().plug(QStringLiteral("Lumo3"))->placeOnScreen(m_window->geometry().center());
    QVERIFY(probe.waitForDevice(QStringLiteral("Lumo3")));
    m_window->setColor(Qt::black);
    // Cleared just before the command, so an entry found below belongs to this measurement.
    World::instance().clearTrace();
    QuvRelease(probe.send(probe.device("Lumo3"), "Measure"));
    // Black integrates for seconds; the page moves on to white meanwhile.
    QTimer::singleShot(200, m_window, [this] { m_window->setColor(Qt::white); });
    QVERIFY(probe.waitForResponse("Measure", 8000));
    bool traced = false;
    for (const QJsonObject& entry : World::instance().trace())
        traced = traced || entry.value("event").toString() == QLatin1String("patch_changed_during_integration");
    QVERIFY(traced);
}

PALIMOR_TEST_MAIN(tst_ScreenMeasuring)
#include "tst_ScreenMeasuring.moc"
