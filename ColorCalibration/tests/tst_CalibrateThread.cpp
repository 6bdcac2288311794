// The calibration thread's operations against a scripted monitor and a
// scripted host: the measurement handshake and cancellation, the luminance
// and contrast searches, the sequence with the colour engine, the uploads and
// the re-send of a stored calibration.

#include "CalibrationTestSupport.h"
#include "CalibrationPatch.h"
#include "IMeasureObserver.h"
#include "LutEncoding.h"
#include "RgbColorValue.h"
#include "YxyColorValue.h"

#include "TestEnvironment.h"

#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

using namespace CalibrationTest;

namespace threadtest {

// A monitor that takes every command and writes it down.
class ScriptedMonitor : public BaseController
{
public:
    // Read commands are switched off because nothing here answers them; the tests judge the
    // monitor by what is sent to it.
    ScriptedMonitor() { enableReadCommands(false); }

    // The level is recorded before the hook runs, so a hook that cancels still leaves the command
    // in the list. From then on panelReading() sees the new backlight through level.
    bool sendBrightnessAndVerify(double value) override
    {
        brightness << value;
        level = value;
        if (onBrightness)
            onBrightness(value);
        return brightnessAccepted;
    }
    // Contrast has no hook and is not refused. The list keeps each command, while contrastLevel
    // holds the latest one, which the default reading feeds to panelReading().
    bool sendContrastAndVerify(double value) override
    {
        contrast << value;
        contrastLevel = value;
        return true;
    }
    // Opens the base class's colour state before noting the upload. Both sendCloseColorState() and
    // sendApplyColorState() close it again, so the last entry in uploads tells whether a run was
    // abandoned or applied.
    bool sendInitializeColorState() override
    {
        openColorState();
        return upload(QStringLiteral("open"), true);
    }
    bool sendDisableControls() override { return disableAccepted; }
    // The argument is ignored, so this counts calls, not nesting depth. A count of 0 means that an
    // operation ended before it touched the close inhibition at all.
    void inhibitClose(bool) override { ++inhibits; }
    // Separates the level kept in the calibration state from the levels merely sent: a search may
    // send several and store just the one it accepts. The base call is needed so that the state
    // really holds the value.
    bool stateSetBrightness(double value) override
    {
        stored << value;
        return BaseController::stateSetBrightness(value);
    }
    bool shouldUseAdjustBrightnessForChromaIssue() override { return adjustBrightness; }
    // This is the one table whose refusal can be scripted. upload() writes the name down even when
    // the answer is false, so a refused table still appears in uploads.
    bool sendRedPreLUT(const std::vector<unsigned short>&) override { return upload(QStringLiteral("pre red"), redPreAccepted); }
    bool sendGreenPreLUT(const std::vector<unsigned short>&) override { return upload(QStringLiteral("pre green"), true); }
    bool sendBluePreLUT(const std::vector<unsigned short>&) override { return upload(QStringLiteral("pre blue"), true); }
    bool sendRedPostLUT(const std::vector<unsigned short>&) override { return upload(QStringLiteral("post red"), true); }
    bool sendGreenPostLUT(const std::vector<unsigned short>&) override { return upload(QStringLiteral("post green"), true); }
    bool sendBluePostLUT(const std::vector<unsigned short>&) override { return upload(QStringLiteral("post blue"), true); }
    // The coefficients are not looked at; the tests check only that the matrix is sent and where
    // in the order it comes.
    bool sendColorMatrix(const std::vector<double>&, const std::vector<double>&, const std::vector<double>&) override
    {
        return upload(QStringLiteral("matrix"), true);
    }
    bool sendCloseColorState() override
    {
        closeColorState();
        return upload(QStringLiteral("close"), true);
    }
    bool restoreCurrentPreset() override { return upload(QStringLiteral("restore"), true); }
    // Closes the state just as sendCloseColorState() does; only the recorded name differs, and
    // that lets a test tell an applied calibration from a dropped one.
    bool sendApplyColorState() override
    {
        closeColorState();
        return upload(QStringLiteral("apply"), true);
    }
    // Applies the colour state first and searches for the luminance afterwards, so the search
    // measures whites with the calibration in force. A failed search is reported through code
    // while the return value stays true. With native luminance there is no target, so the search
    // is skipped.
    bool finishCalibration(IMeasureObserver* observer, unsigned int& code) override
    {
        sendApplyColorState();
        if (!isNativeLuminance() && !m_thread.setDesiredLuminance(observer))
            code = IMeasureObserver::SET_LUMINANCE_FAILED;
        return true;
    }

    QList<double> brightness;
    QList<double> contrast;
    // Levels written to the state, as opposed to the brightness list of levels sent.
    // storeCalibration() clears it so that its own setup value does not count.
    QList<double> stored;
    // Colour state operations in the order they were sent, including refused ones. Whole-list
    // comparisons therefore also prove that nothing extra was sent.
    QStringList uploads;
    double level = 100;
    // Starts at 50, where panelReading() has a gain of exactly 1, so the panel neither dims nor
    // clips until a test or an operation changes the contrast.
    double contrastLevel = 50;
    int inhibits = 0;
    bool brightnessAccepted = true;
    bool disableAccepted = true;
    bool redPreAccepted = true;
    bool adjustBrightness = true;
    // Called from inside the brightness command, before it returns; cancelAfterBrightness() uses
    // it to cancel at exactly that point.
    std::function<void(double)> onBrightness;

private:
    bool upload(const QString& name, bool accepted)
    {
        uploads << name;
        return accepted;
    }
};

// The host: answers every measurement from a script, or cancels.
class ScriptedHost : public IMeasureObserver
{
    Q_OBJECT

public:
    // The reading of the colour shown (Y, x, y); false cancels with cancelCode.
    std::function<bool(const CVAL::RgbColorValue&, double&, double&, double&)> reading;
    int cancelCode = 7;
    bool answers = true;
    QList<QColor> shown;
    // The target count seen with each colour shown. display() appends to shown and counts
    // together, so the same index in both lists means the same patch.
    QList<unsigned long> counts;
    // Status codes in order of arrival. An operation can report more than once, so some tests look
    // only at the first entry and others compare the whole list.
    QList<int> completions;
    int measured = 0;

public slots:
    // Showing and measuring are separate steps with a settle between them, so a cancel during the
    // settle leaves one colour in shown and measured at 0.
    void display() override
    {
        CVAL::RgbColorValue rgb;
        target(rgb);
        shown << QColor(int(rgb.R()), int(rgb.G()), int(rgb.B()));
        counts << targetCount();
    }
    void measure() override
    {
        // Counted before the script is asked, so a measurement that ends in a cancel is included.
        ++measured;
        if (!answers)
            return;
        CVAL::RgbColorValue rgb;
        target(rgb);
        // A script that sets only Y gets this fixed chromaticity, so the colour stays the same
        // from reading to reading and only the luminance can make a difference.
        double Y = 0, x = 0.3127, y = 0.329;
        // A refusal answers with cancel() in place of done(); the return keeps a measurement from
        // getting both.
        if (reading && !reading(rgb, Y, x, y)) {
            cancel((unsigned int)cancelCode);
            return;
        }
        CVAL::YxyColorValue value;
        value.setValue(Y, x, y);
        done(value);
    }
    void complete(int statusCode) override { completions << statusCode; }
};

// An additive panel behind the scripted monitor: black plus a power law per
// channel on wide primaries, scaled by the backlight; the contrast control
// is unity at 50 and clips above.
bool panelReading(const CVAL::RgbColorValue& rgb, double level, double contrast, double& Y, double& x, double& y)
{
    // Each row is one channel's X, Y and Z. The Y entries 0.14, 0.60 and 0.07 add up to 0.81, so
    // dividing by 0.81 below puts full white at 350 plus the black level, that is 350.0625 at
    // unity gain and full backlight.
    static const double columns[3][3] = {{0.30, 0.14, 0.01}, {0.25, 0.60, 0.05}, {0.16, 0.07, 0.90}};
    // The black level is above zero in each component, so the sum used for x and y cannot be zero
    // even for a black patch.
    double xyz[3] = {0.06, 0.0625, 0.07};
    const double drive[3] = {rgb.R(), rgb.G(), rgb.B()};
    // Contrast 50 gives 1.0, 49 gives 0.99 and 100 gives 1.5. A full drive of 255 is cut off at
    // 1.0, so white reads the same at any contrast from 50 up and drops only below that. This is
    // the effect the contrast search looks for.
    const double gain = 0.5 + contrast / 100.0;
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 3; ++i)
            xyz[i] += columns[c][i] * 350.0 / 0.81 * std::pow(std::min(1.0, gain * drive[c] / 255.0), 2.2);
    // Level 0 still leaves a tenth of the light. Level 40 gives 0.1 + 0.36 = 0.46, so white reads
    // about 161. The backlight scales Y alone, which keeps x and y independent of the level.
    const double backlight = 0.1 + 0.9 * level / 100.0;
    const double sum = xyz[0] + xyz[1] + xyz[2];
    Y = xyz[1] * backlight;
    x = xyz[0] / sum;
    y = xyz[1] / sum;
    return true;
}

}

using namespace threadtest;

// Each test gets a new monitor, host and log from init(). Most tests then choose settings with
// target() or storeCalibration(), attach the host, start an operation through runAndWait() and
// compare the lists that the two scripted classes filled. The operation runs on the calibration
// thread, while the host's slots need the event loop of the test's thread.
class CalibrateThreadTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void withoutObserver();
    void undefinedOperation();
    void cancelWhileWaiting();
    void cancelDuringTheSettle();
    void settleAndYxyHelpers();
    void disableFailingAtOpen();

    void luminanceSearch_data();
    void luminanceSearch();
    void contrastNeverReachingTheThreshold();
    void equalWhitesThatDiffer();
    void contrastReadingsThatContradict_data();
    void contrastReadingsThatContradict();
    void luminanceCalibrationSwitchedOff();

    void sequence_data();
    void sequence();
    void whitePointNotChosen();
    void demoPatches();
    void engineRefusals_data();
    void engineRefusals();
    void constantBrightness();
    void contrastAdjustmentOff();
    void failedPatchMeasurement();
    void cancelBetweenUploads_data();
    void cancelBetweenUploads();
    void inputTableRefused();

    void lutEncoding();
    void testOutputTables();
    void resend();
    void resendWithoutMatrix();
    void cancelAfterBrightness();

private:
    bool runAndWait(const std::function<bool()>& start);
    void target(ColorCalibrator::eDisplayColorSpace space);
    void storeCalibration(bool withMatrix);

    std::unique_ptr<ScriptedMonitor> monitor;
    std::unique_ptr<ScriptedHost> host;
    std::unique_ptr<LogRecorder> log;
    // Pauses asked for, in milliseconds and in order. They are recorded and not slept, so a test
    // can check a 2000 ms pause without waiting for it.
    QList<int> sleeps;
};

// The default reading uses the level and contrast last sent, so the commands of an operation
// change what it measures next. Tests that need fixed or failing readings replace host->reading
// after this.
void CalibrateThreadTest::init()
{
    monitor = std::make_unique<ScriptedMonitor>();
    host = std::make_unique<ScriptedHost>();
    log = std::make_unique<LogRecorder>();
    sleeps.clear();
    CalibrationClock::setTimeScale(1.0);
    CalibrationClock::setSleeper([this](int milliseconds) { sleeps << milliseconds; });
    host->reading = [this](const CVAL::RgbColorValue& rgb, double& Y, double& x, double& y) {
        return panelReading(rgb, monitor->level, monitor->contrastLevel, Y, x, y);
    };
}

// The wait has to come first, because a running thread still uses the monitor, the host and the
// sleeper. The sleeper captures this fixture and the clock hooks are static, so it is taken out
// before the next test.
void CalibrateThreadTest::cleanup()
{
    monitor->calibrationThread().wait(10000);
    CalibrationClock::setSleeper(nullptr);
    CalibrationClock::setTimeScale(-1.0);
    log.reset();
    monitor.reset();
    host.reset();
}

// Starts an operation and runs the event loop until the thread finishes, which lets the host's
// slots answer meanwhile. False means that the start was refused or that the thread was still
// running after 20 seconds.
bool CalibrateThreadTest::runAndWait(const std::function<bool()>& start)
{
    QEventLoop loop;
    // Connected before the start so that even a very short run is noticed. The queued connection
    // matters: a quit() that arrived before exec() would be lost, whereas a queued one is
    // delivered inside the loop.
    connect(&monitor->calibrationThread(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (!start())
        return false;
    loop.exec();
    // Queued completions reach the host after the thread ended.
    QCoreApplication::processEvents();
    return monitor->calibrationThread().isFinished();
}

// The common settings: 120 cd/m² at D65 with the sRGB curve and native contrast. A failing QVERIFY
// in here leaves only this helper, so the test continues with the failure recorded.
void CalibrateThreadTest::target(ColorCalibrator::eDisplayColorSpace space)
{
    QVERIFY(monitor->stateSetColorSpace(space));
    QVERIFY(monitor->setWhitePointIlluminant(ColorCalibrator::D65));
    QVERIFY(monitor->setGammaSrgb());
    QVERIFY(monitor->setLuminance(120));
    QVERIFY(monitor->setContrastRatioNative());
}

// Fills the state with a complete calibration for the re-send tests, with values easy to
// recognise: brightness 42 and contrast 47. Without the matrix the state lacks just that one part,
// and the re-send has to stop there.
void CalibrateThreadTest::storeCalibration(bool withMatrix)
{
    target(ColorCalibrator::sRGB);
    std::vector<unsigned short> lut(1024, 100);
    QVERIFY(monitor->stateSetRedPreLUT(lut) && monitor->stateSetGreenPreLUT(lut) && monitor->stateSetBluePreLUT(lut));
    QVERIFY(monitor->stateSetRedPostLUT(lut) && monitor->stateSetGreenPostLUT(lut) && monitor->stateSetBluePostLUT(lut));
    QVERIFY(monitor->stateSetBrightness(42) && monitor->stateSetOptimumContrast(47));
    std::vector<double> identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (withMatrix)
        QVERIFY(monitor->stateSetColorMatrix(identity));
    // stateSetBrightness(42) above was recorded too; clearing leaves only what the operation
    // itself stores.
    monitor->stored.clear();
}

// No host is attached, so nothing would record a completion; the spy watches the thread's own
// signal. An inhibit count of 0 shows that the run ended before the close was inhibited.
void CalibrateThreadTest::withoutObserver()
{
    QSignalSpy completions(&monitor->calibrationThread(), &CalibrateThread::sgComplete);
    QVERIFY(runAndWait([this] { return monitor->contrastCalibration(); }));
    QCOMPARE(completions.size(), 1);
    QCOMPARE(completions[0][0].toInt(), int(IMeasureObserver::INIT_CALIBRATION_FAILED));
    QVERIFY(log->contains(QStringLiteral("No measurement observers.")));
    QCOMPARE(monitor->inhibits, 0);
}

void CalibrateThreadTest::undefinedOperation()
{
    QVERIFY(monitor->attach(host.get()));
    QVERIFY(runAndWait([this] {
        // The operation number is set directly and the thread started by hand. The run gets
        // further than the one without an observer: the close is inhibited once before the number
        // is rejected.
        monitor->calibrationThread().operation = 5;
        monitor->calibrationThread().start();
        return true;
    }));
    QCOMPARE(host->completions, QList<int>{int(IMeasureObserver::UNDEFINED_OPERATION)});
    QVERIFY(log->contains(QStringLiteral("Undefined thread operation 5.")));
    QCOMPARE(monitor->inhibits, 1);
}

// Calls measure() from a plain thread while this one runs the event loop, since the host can
// answer only from there. The cancel has to wake the waiting call, make it return false and leave
// the patch without a reading.
void CalibrateThreadTest::cancelWhileWaiting()
{
    QVERIFY(monitor->attach(host.get()));
    host->reading = [](const CVAL::RgbColorValue&, double&, double&, double&) { return false; };
    CalibrateThread& thread = monitor->calibrationThread();
    // run() is not involved here, so the host is tied to the thread by hand; its target() and
    // cancel() work through that link.
    host->setThread(&thread);
    CVAL::CalibrationPatch patch;
    patch.target.setValue(255, 255, 255);
    // Starts as true so that the false checked below can only come from measure().
    bool answered = true;
    std::thread worker([&] {
        // measure() is called with the thread's mutex held, so a direct caller has to lock it
        // first.
        QMutexLocker locked(&thread.mutex);
        answered = thread.measure(host.get(), patch);
    });
    // Waiting this way processes events, which the host's slots need. A plain join() here would
    // block the thread that has to give the answer.
    QVERIFY(QTest::qWaitFor([&] { return host->measured == 1 && thread.isCanceledFlagSet(); }, 5000));
    worker.join();
    QCoreApplication::processEvents();
    QVERIFY(!answered);
    QCOMPARE(host->completions, QList<int>{7});
    QCOMPARE(patch.measurement.Y(), 0.0);
}

// The sleeper cancels while measure() waits for the colour to settle. measure() then returns
// without asking the host to measure, which is why the join() can come before any events are
// processed; the queued display and completion arrive afterwards.
void CalibrateThreadTest::cancelDuringTheSettle()
{
    QVERIFY(monitor->attach(host.get()));
    CalibrateThread& thread = monitor->calibrationThread();
    host->setThread(&thread);
    CalibrationClock::setSleeper([&](int milliseconds) {
        sleeps << milliseconds;
        thread.cancel(9);
    });
    CVAL::CalibrationPatch patch;
    bool answered = true;
    std::thread worker([&] {
        QMutexLocker locked(&thread.mutex);
        answered = thread.measure(host.get(), patch);
    });
    worker.join();
    QCoreApplication::processEvents();
    QVERIFY(!answered);
    QCOMPARE(sleeps, QList<int>{1000});
    QCOMPARE(host->measured, 0);
    QCOMPARE(host->shown.size(), 1);
    QCOMPARE(host->completions, QList<int>{9});
}

void CalibrateThreadTest::settleAndYxyHelpers()
{
    CalibrateThread& thread = monitor->calibrationThread();
    // Zero selects the default pause of 1000 ms; any other value tried here, such as 250, is used
    // as it is.
    thread.settle(0);
    thread.settle(250);
    QCOMPARE(sleeps, (QList<int>{1000, 250}));
    CVAL::YxyColorValue first({100, 0.3, 0.4});
    CVAL::YxyColorValue second({50, 0.2, 0.2});
    CVAL::YxyColorValue average;
    // Each component is averaged on its own: Y is (100 + 50) / 2 = 75, x is 0.25 and y is 0.3.
    thread.averageYxy(&first, &second, &average);
    QCOMPARE(average.Y(), 75.0);
    QVERIFY(std::fabs(average.x() - 0.25) < 1e-12 && std::fabs(average.y() - 0.3) < 1e-12);
    CVAL::YxyColorValue a({1, 0, 0});
    CVAL::YxyColorValue b({4, 0, 4});
    // The distance is Euclidean over all three components with equal weight: the differences 3, 0
    // and 4 give 5.
    QCOMPARE(thread.deltaYxy(&a, &b), 5.0);
}

void CalibrateThreadTest::disableFailingAtOpen()
{
    storeCalibration(true);
    // Refusing to disable the controls is reported but does not end the run, so the list holds an
    // error first and a success last. A complete stored calibration is needed for that success.
    monitor->disableAccepted = false;
    QVERIFY(monitor->attach(host.get()));
    QVERIFY(runAndWait([this] { return monitor->startSendCalibration(); }));
    QCOMPARE(host->completions.value(0), int(IMeasureObserver::PREPARE_DISPLAY_FAILED));
    // The operation goes on and ends well.
    QCOMPARE(host->completions.last(), int(IMeasureObserver::CALIBRATION_SUCCESSFUL));
    QCOMPARE(monitor->brightness, QList<double>{42});
}

void CalibrateThreadTest::luminanceSearch_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<QList<double>>("luminances"); // white at each level sent, in order
    // An empty list means that only the number of levels sent is checked, not their values.
    QTest::addColumn<QList<double>>("levels");
    QTest::addColumn<QList<double>>("stored");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("pause");

    // At 100 white reads 200, too bright, so the level drops by 50. At 50 it reads 110, too dark,
    // so it rises by 25. At 75 the 120.4 is close enough to 120, and only this level is stored.
    QTest::newRow("halves towards the target") << 100.0 << QList<double>{200, 110, 120.4} << QList<double>{100, 50, 75}
                                               << QList<double>{75} << "within tolerance" << 0;
    QTest::newRow("within tolerance at once") << 100.0 << QList<double>{120.8} << QList<double>{100} << QList<double>{100}
                                              << "within tolerance" << 0;
    // White is too dark and the level is already at the top, so there is nowhere left to search.
    // The level is sent but not stored.
    QTest::newRow("too dark at the top") << 100.0 << QList<double>{90} << QList<double>{100} << QList<double>{}
                                         << "Maximum brightness could not achieve desired luminance." << 0;
    // Half of 0.5 is 0.25, less than one level, so the search gives up after a single white. This
    // is the one case that expects the 2000 ms pause.
    QTest::newRow("a step below one level") << 0.5 << QList<double>{60} << QList<double>{0.5} << QList<double>{}
                                            << "Target luminance was not achieved with desired accuracy." << 2000;
    // Far too bright from a start far above the controls: the halving steps stay above one level.
    QList<double> bright;
    // Halving 100000 fifteen times still leaves about 3, so the limit on attempts ends this search
    // before the step size can.
    for (int i = 0; i < 15; ++i)
        bright << 500;
    QTest::newRow("fifteen attempts") << 100000.0 << bright << QList<double>{} << QList<double>{}
                                      << "Could not set luminance after 15 attempts." << 0;
}

// The answers are scripted by position and ignore the level actually sent, so the expected levels
// follow from the order of readings alone.
void CalibrateThreadTest::luminanceSearch()
{
    QFETCH(double, start);
    QFETCH(QList<double>, luminances);
    QFETCH(QList<double>, levels);
    QFETCH(QList<double>, stored);
    QFETCH(QString, line);
    QFETCH(int, pause);
    target(ColorCalibrator::sRGB);
    QVERIFY(monitor->attach(host.get()));
    // The search starts from this level, which in a full calibration comes from the engine;
    // setting it lets the search run alone.
    monitor->calibrationThread().engineBrightness = start;
    int answer = 0;
    host->reading = [&](const CVAL::RgbColorValue&, double& Y, double&, double&) {
        // The first white is measured before any level is sent.
        Y = answer == 0 ? 10 : luminances.value(answer - 1, luminances.last());
        ++answer;
        return true;
    };
    QVERIFY(runAndWait([this] { return monitor->startLuminanceCalibration(120); }));
    if (!levels.isEmpty())
        QCOMPARE(monitor->brightness, levels);
    else
        QCOMPARE(monitor->brightness.size(), 15);
    // Only the rows that end within tolerance store a level.
    QCOMPARE(monitor->stored, stored);
    QVERIFY2(log->contains(line), qPrintable(line));
    QCOMPARE(sleeps.contains(2000), pause == 2000);
    double desired = 0, achieved = 0;
    QVERIFY(monitor->calibrationThread().desiredLuminance(desired));
    QVERIFY(monitor->calibrationThread().achievedLuminance(achieved));
    QCOMPARE(desired, 120.0);
    // answer counts all readings including the first white, so the last scripted one has index
    // answer - 2. In the first row four readings give index 2, which is 120.4. The achieved value
    // is kept even when the search fails.
    QCOMPARE(achieved, luminances.value(qMin(answer - 2, luminances.size() - 1)));
    // The searches report no code of their own.
    QCOMPARE(host->completions, QList<int>{1});
}

// Each reading equals the reference taken at contrast 100, so each level looks clipped. The search
// keeps moving down, 49, 24, 11, 5 and 2, and ends without a usable level; no optimum may then be
// left in the state.
void CalibrateThreadTest::contrastNeverReachingTheThreshold()
{
    target(ColorCalibrator::sRGB);
    QVERIFY(monitor->attach(host.get()));
    host->reading = [](const CVAL::RgbColorValue&, double& Y, double&, double&) {
        Y = 100;
        return true;
    };
    QVERIFY(runAndWait([this] { return monitor->contrastCalibration(); }));
    QCOMPARE(monitor->contrast, (QList<double>{100, 100, 49, 24, 11, 5, 2}));
    QVERIFY(log->contains(QStringLiteral("[CONTRAST] All contrast levels appear to clip the colors.")));
    QVERIFY(log->contains(QStringLiteral("[CONTRAST] findMaxContrast() failed, result = 10.")));
    double optimum = 0;
    QVERIFY(!monitor->stateOptimumContrast(optimum) || optimum == 0);
}

void CalibrateThreadTest::equalWhitesThatDiffer()
{
    // Two readings of the same colour at contrast 100 that differ by 2 cd/m²:
    // each colour's first test passes and the contrast stays 100.
    target(ColorCalibrator::sRGB);
    QVERIFY(monitor->attach(host.get()));
    int answer = 0;
    host->reading = [&](const CVAL::RgbColorValue&, double& Y, double&, double&) {
        // Alternates between 100 and 102, so the reference and the test reading of each colour
        // differ by 2.
        Y = 100 + (answer++ % 2 ? 2 : 0);
        return true;
    };
    QVERIFY(runAndWait([this] { return monitor->contrastCalibration(); }));
    // Two levels for each of white, red, green and blue make eight, and setting the result is the
    // ninth. Only the first eight are measured.
    QCOMPARE(monitor->contrast, (QList<double>{100, 100, 100, 100, 100, 100, 100, 100, 100}));
    QCOMPARE(host->measured, 8);
    double optimum = 0;
    QVERIFY(monitor->stateOptimumContrast(optimum));
    QCOMPARE(optimum, 100.0);
    QVERIFY(log->contains(QStringLiteral("[CONTRAST] Contrast results: w=100, r=100, g=100, b=100. Setting contrast=100.")));
}

void CalibrateThreadTest::contrastReadingsThatContradict_data()
{
    QTest::addColumn<int>("excursions");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("once: the white is searched again") << 1 << true;
    QTest::newRow("in both searches: measurement error") << 2 << false;
}

void CalibrateThreadTest::contrastReadingsThatContradict()
{
    // White clips from contrast 50 up; a reading at 51 that comes out 2 cd/m²
    // low (the instrument's noise) passes it as not clipping, and the readings
    // that follow push the upper bound below it.
    QFETCH(int, excursions);
    QFETCH(bool, succeeds);
    target(ColorCalibrator::sRGB);
    QVERIFY(monitor->attach(host.get()));
    // The first reading at 51 after each white reference, in as many searches as asked.
    int left = excursions;
    // Limits the false reading to the first visit to 51 in a search. The second visit then reads
    // true and looks clipped, which produces the contradiction.
    bool armed = false;
    host->reading = [&](const CVAL::RgbColorValue& rgb, double& Y, double& x, double& y) {
        panelReading(rgb, monitor->level, monitor->contrastLevel, Y, x, y);
        const bool white = rgb.R() == 255 && rgb.G() == 255 && rgb.B() == 255;
        // Contrast 100 with white marks the start of a search. With one excursion left is 0 by the
        // second search, so that one sees only true readings.
        if (white && monitor->contrastLevel == 100)
            armed = left > 0;
        if (white && monitor->contrastLevel == 51 && armed) {
            armed = false;
            --left;
            Y -= 2;
        }
        return true;
    };
    QVERIFY(runAndWait([this] { return monitor->contrastCalibration(); }));
    // 49 passes and 75, 61 and 54 clip. The lowered reading lets 51 pass, but then 53 clips, and
    // 51 clips as well when read again, as does 50. The upper bound has now fallen below a level
    // already accepted.
    const QList<double> crossed{100, 100, 49, 75, 61, 54, 51, 53, 51, 50, 49};
    // The same path with a true reading at 51: it clips, and the search settles on 49, the highest
    // level at which white still gets darker.
    const QList<double> clean{100, 100, 49, 75, 61, 54, 51, 49};
    QCOMPARE(monitor->contrast.mid(0, crossed.size()), crossed);
    double optimum = 0;
    if (succeeds) {
        QCOMPARE(monitor->contrast.mid(crossed.size(), clean.size()), clean);
        // The contrast that is set, 47, is the lowest of the four results, so no colour clips
        // because another one allowed more.
        QVERIFY(log->contains(QStringLiteral("[CONTRAST] Contrast results: w=49, r=47, g=47, b=47. Setting contrast=47.")));
        QVERIFY(!log->contains(QStringLiteral("findMaxContrast() failed")));
        QVERIFY(monitor->stateOptimumContrast(optimum));
        QCOMPARE(optimum, 47.0);
        QCOMPARE(monitor->contrast.last(), 47.0);
    } else {
        // The second search takes the same wrong turn and ends the operation with result 11. The
        // message about searching again appears once in both rows, so there is no third search.
        QCOMPARE(monitor->contrast.mid(crossed.size()), crossed);
        QVERIFY(log->contains(QStringLiteral("[CONTRAST] findMaxContrast() failed, result = 11.")));
        QVERIFY(!monitor->stateOptimumContrast(optimum) || optimum == 0);
    }
    QCOMPARE(log->count(QStringLiteral("[CONTRAST] Contrast readings contradict each other; searching again.")), 1);
}

void CalibrateThreadTest::luminanceCalibrationSwitchedOff()
{
    target(ColorCalibrator::sRGB);
    double luminance = 0;
    QVERIFY(!monitor->calibrationThread().desiredLuminance(luminance));
    QCOMPARE(luminance, 0.0);
    monitor->enableLuminanceCalibration(false);
    monitor->adjustBrightness = false;
    // Reports success without sending or measuring anything. finishCalibration() turns a false
    // answer into an error, so a search that is switched off has to count as done.
    QVERIFY(monitor->calibrationThread().setDesiredLuminance(host.get()));
    QVERIFY(monitor->brightness.isEmpty());
    QCOMPARE(host->measured, 0);
    QVERIFY(log->contains(QStringLiteral("[LUMINANCE] *** ignoring setDesiredLuminance() ***")));
}

void CalibrateThreadTest::sequence_data()
{
    QTest::addColumn<int>("space");
    QTest::addColumn<QString>("red");
    QTest::newRow("sRGB") << int(ColorCalibrator::sRGB) << "    red: x=0.64, y=0.33";
    // NTSC is a space that quvColorSpace() answers with -1, so this row shows that the calibration
    // also works for a space without an engine number.
    QTest::newRow("NTSC") << int(ColorCalibrator::NTSC) << "    red: x=0.67, y=0.33";
}

// Runs the whole calibration against the modelled panel and checks the order of brightness levels
// and uploads, not the colours reached.
void CalibrateThreadTest::sequence()
{
    QFETCH(int, space);
    QFETCH(QString, red);
    target(ColorCalibrator::eDisplayColorSpace(space));
    QVERIFY(monitor->attach(host.get()));
    QSignalSpy watchdog(&monitor->calibrationThread(), &CalibrateThread::sgEnableMonitor);
    QVERIFY(runAndWait([this] { return monitor->start(); }));
    QCOMPARE(host->completions.value(0), 1);
    QVERIFY(log->contains(red));
    QVERIFY(log->contains(QStringLiteral("    D65 whitepoint")));
    // Factory brightness, the contrast search, the maximum, the engine's levels, its prediction.
    QCOMPARE(monitor->brightness.mid(0, 2), (QList<double>{50, 100}));
    QCOMPARE(monitor->brightness.mid(2, 8), (QList<double>{100, 100, 100, 100, 80, 60, 40, 20}));
    // Entry 10 is the level after the engine's eight, and it equals the last level sent. The same
    // level has to end up in the state, which is checked below.
    QCOMPARE(monitor->brightness.value(10), monitor->brightness.last());
    QVERIFY(sleeps.contains(2000));
    QCOMPARE(monitor->uploads, (QStringList{"open", "pre red", "pre green", "pre blue", "matrix", "post red",
                                            "post green", "post blue", "apply"}));
    QCOMPARE(monitor->stored.last(), monitor->brightness.last());
    std::vector<unsigned short> lut;
    QVERIFY(monitor->stateRedPostLUT(lut));
    QCOMPARE(lut.size(), size_t(1024));
    // The watchdog goes off as often as it went on.
    int on = 0;
    // Each switch-on adds one and each switch-off takes one away, so a sum of 0 means balance. The
    // last emission is checked on its own because a balanced list could still end switched on.
    for (const QList<QVariant>& emission : watchdog)
        on += emission[0].toBool() ? 1 : -1;
    QCOMPARE(on, 0);
    QVERIFY(!watchdog.last()[0].toBool());
    QCOMPARE(CalibrateThread::quvColorSpace(ColorCalibrator::Native), 6);
    QCOMPARE(CalibrateThread::quvColorSpace(ColorCalibrator::sRGB), 0);
    QCOMPARE(CalibrateThread::quvColorSpace(ColorCalibrator::NTSC), -1);
    QCOMPARE(CalibrateThread::quvIlluminant(ColorCalibrator::D65), 3);
}

void CalibrateThreadTest::whitePointNotChosen()
{
    // target() is not used, because it would choose D65. The missing white point has to stop the
    // run before the first measurement.
    QVERIFY(monitor->stateSetColorSpace(ColorCalibrator::sRGB));
    QVERIFY(monitor->setGammaSrgb());
    QVERIFY(monitor->attach(host.get()));
    QVERIFY(runAndWait([this] { return monitor->start(); }));
    QCOMPARE(host->completions.value(0), int(IMeasureObserver::INIT_COLOR_MATCHING_FAILED));
    QVERIFY(log->contains(QStringLiteral("Failed to set white point. Error Code: 11")));
    QCOMPARE(host->measured, 0);
}

namespace threadtest {

// Patches measured elsewhere: black, white, ramps and greys of the additive panel.
QList<CVAL::CalibrationPatch> demoList(double level)
{
    QList<CVAL::CalibrationPatch> patches;
    auto add = [&](double r, double g, double b) {
        CVAL::CalibrationPatch patch;
        patch.target.setValue(r, g, b);
        double Y = 0, x = 0, y = 0;
        panelReading(patch.target, level, 50, Y, x, y);
        patch.measurement.setValue(Y, x, y);
        patches << patch;
    };
    add(0, 0, 0);
    add(255, 255, 255);
    for (int v = 32; v <= 256; v += 32) {
        add(std::min(v, 255), 0, 0);
        add(0, std::min(v, 255), 0);
        add(0, 0, std::min(v, 255));
        add(std::min(v, 255), std::min(v, 255), std::min(v, 255));
    }
    return patches;
}

}

void CalibrateThreadTest::demoPatches()
{
    target(ColorCalibrator::sRGB);
    monitor->setDemoData(demoList(40));
    QVERIFY(monitor->attach(host.get()));
    QVERIFY(runAndWait([this] { return monitor->start(); }));
    QCOMPARE(host->completions.value(0), 1);
    // Only the engine's brightness whites and the whites between uploads are measured.
    for (unsigned long count : host->counts)
        QVERIFY(count <= 1);
    QVERIFY(log->contains(QStringLiteral("Build color transform...")));
    QVERIFY(!log->contains(QStringLiteral("Iteration 1 of 2.")));
}

void CalibrateThreadTest::engineRefusals_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("code");
    QTest::newRow("no white among the patches") << "no white" << int(IMeasureObserver::BUILD_TRANSFORMS_FAILED);
    QTest::newRow("a negative luminance") << "negative" << int(IMeasureObserver::SEND_MEASUREMENTS_FAILED);
    QTest::newRow("not a number") << "nan" << int(IMeasureObserver::SEND_MEASUREMENTS_FAILED);
    QTest::newRow("a white without light") << "dark white" << int(IMeasureObserver::BUILD_TRANSFORMS_FAILED);
    QTest::newRow("gamma 11") << "gamma" << int(IMeasureObserver::INIT_COLOR_MATCHING_FAILED);
}

// Spoils one thing in otherwise good patches and checks which stage refuses it: the settings, the
// measurements handed over or the building of the transforms. In no case may the first input table
// be sent.
void CalibrateThreadTest::engineRefusals()
{
    QFETCH(QString, fault);
    QFETCH(int, code);
    target(ColorCalibrator::sRGB);
    QList<CVAL::CalibrationPatch> patches = demoList(40);
    const auto isWhite = [](const CVAL::CalibrationPatch& patch) {
        return patch.target.R() == 255 && patch.target.G() == 255 && patch.target.B() == 255;
    };
    // The list contains white twice, so both entries have to go; the dark white case likewise
    // changes both.
    if (fault == QLatin1String("no white"))
        patches.erase(std::remove_if(patches.begin(), patches.end(), isWhite), patches.end());
    else if (fault == QLatin1String("negative"))
        patches[5].measurement.setY(-1);
    else if (fault == QLatin1String("nan"))
        patches[5].measurement.setY(std::nan(""));
    else if (fault == QLatin1String("dark white"))
        for (CVAL::CalibrationPatch& patch : patches)
            if (isWhite(patch))
                patch.measurement.setY(0);
    if (fault == QLatin1String("gamma"))
        QVERIFY(monitor->setGamma(11));
    monitor->setDemoData(patches);
    QVERIFY(monitor->attach(host.get()));
    QVERIFY(runAndWait([this] { return monitor->start(); }));
    QCOMPARE(host->completions.value(0), code);
    QVERIFY(monitor->uploads.indexOf(QStringLiteral("pre red")) < 0);
    if (fault == QLatin1String("gamma"))
        QVERIFY(log->contains(QStringLiteral("QuvDisplayMatchingParamsSetGamma() failed. Error = 85.")));
}

void CalibrateThreadTest::constantBrightness()
{
    target(ColorCalibrator::sRGB);
    monitor->setConstantBrightness(true);
    QVERIFY(monitor->attach(host.get()));
    QVERIFY(runAndWait([this] { return monitor->start(); }));
    QCOMPARE(host->completions.value(0), 1);
    // The first brightness is the engine's first level: no factory and no maximum brightness.
    QCOMPARE(monitor->brightness.mid(0, 8), (QList<double>{100, 100, 100, 100, 80, 60, 40, 20}));
    QVERIFY(sleeps.contains(2000));
    QVERIFY(log->contains(QStringLiteral("Default: Calibrating with constant luminance.")));
    QVERIFY(log->contains(QStringLiteral("Max: Calibrating with constant luminance.")));
}

void CalibrateThreadTest::contrastAdjustmentOff()
{
    target(ColorCalibrator::sRGB);
    // No contrast command at all may follow, neither a search nor a final setting, while the
    // factory and maximum brightness are still sent.
    monitor->setUsingContrastAdjustment(false);
    QVERIFY(monitor->attach(host.get()));
    QVERIFY(runAndWait([this] { return monitor->start(); }));
    QCOMPARE(host->completions.value(0), 1);
    QVERIFY(monitor->contrast.isEmpty());
    QCOMPARE(monitor->brightness.mid(0, 2), (QList<double>{50, 100}));
}

void CalibrateThreadTest::failedPatchMeasurement()
{
    target(ColorCalibrator::sRGB);
    QVERIFY(monitor->attach(host.get()));
    // A code different from the default 7 shows that the completion carries the host's own reason.
    // The exception code 12 only reaches the log.
    host->cancelCode = 23;
    // A reading fails only when at least 40 colours have been shown and the current target count
    // is above 1. counts.last() belongs to the colour being measured, because display() has run
    // before measure().
    host->reading = [this](const CVAL::RgbColorValue& rgb, double& Y, double& x, double& y) {
        // The fifth patch of the first iteration fails.
        return host->counts.last() <= 1 || host->counts.size() < 5 || host->shown.size() < 40
                   ? panelReading(rgb, monitor->level, monitor->contrastLevel, Y, x, y)
                   : false;
    };
    QSignalSpy watchdog(&monitor->calibrationThread(), &CalibrateThread::sgEnableMonitor);
    QVERIFY(runAndWait([this] { return monitor->start(); }));
    QCOMPARE(host->completions.value(0), 23);
    QVERIFY(log->contains(QStringLiteral("Error measuring primary.")));
    QVERIFY(log->contains(QStringLiteral("Calibration exception, IMeasureObserver code = 12.")));
    QVERIFY(!watchdog.last()[0].toBool());
    // The colour state was already open, so it has to be closed again; no table is sent and
    // nothing is applied.
    QCOMPARE(monitor->uploads, (QStringList{"open", "close"}));
}

void CalibrateThreadTest::cancelBetweenUploads_data()
{
    QTest::addColumn<QString>("lastUpload");
    QTest::newRow("after the input tables") << QStringLiteral("pre blue");
    QTest::newRow("after the matrix") << QStringLiteral("matrix");
    QTest::newRow("after the output tables") << QStringLiteral("post blue");
}

// A cancel on the white measured after an upload: nothing more is sent and
// the colour state is closed without being applied.
void CalibrateThreadTest::cancelBetweenUploads()
{
    QFETCH(QString, lastUpload);
    target(ColorCalibrator::sRGB);
    QVERIFY(monitor->attach(host.get()));
    host->cancelCode = 7;
    // Measurements succeed until the named upload is the latest one, so the white that follows it
    // is refused. last() needs an entry, so this relies on the opening having been recorded before
    // the first measurement.
    host->reading = [this, lastUpload](const CVAL::RgbColorValue& rgb, double& Y, double& x, double& y) {
        return monitor->uploads.last() != lastUpload ? panelReading(rgb, monitor->level, monitor->contrastLevel, Y, x, y)
                                                     : false;
    };
    QVERIFY(runAndWait([this] { return monitor->start(); }));
    QCOMPARE(host->completions.value(0), 7);
    const int last = monitor->uploads.indexOf(lastUpload);
    // Above 0 also rules out -1, the answer of indexOf() for an upload that was not sent; the
    // opening occupies index 0.
    QVERIFY(last > 0);
    QCOMPARE(monitor->uploads.mid(last + 1), QStringList{QStringLiteral("close")});
    QVERIFY(!monitor->uploads.contains(QStringLiteral("apply")));
}

// A refused table must not stay in the state as if the monitor had it, so the stored red table is
// expected to be empty. The other tables are not tried and no white is measured after the refusal.
void CalibrateThreadTest::inputTableRefused()
{
    target(ColorCalibrator::sRGB);
    monitor->redPreAccepted = false;
    QVERIFY(monitor->attach(host.get()));
    QVERIFY(runAndWait([this] { return monitor->start(); }));
    QCOMPARE(host->completions.value(0), int(IMeasureObserver::SEND_PRELUT_FAILED));
    std::vector<unsigned short> lut;
    QVERIFY(monitor->stateRedPreLUT(lut));
    QVERIFY(lut.empty());
    QCOMPARE(monitor->uploads, (QStringList{"open", "pre red", "close"}));
    QVERIFY(!log->contains(QStringLiteral("Measuring white after the Pre LUT is applied")));
}

// Values below 1 are scaled by 65535 and cut, not rounded: 0.5 gives 32767 from 32767.5, and
// 0.99995 gives 65531. Exactly 1.0 is a case of its own with 65528, slightly below the value for
// 0.99995.
void CalibrateThreadTest::lutEncoding()
{
    QCOMPARE(encodeLutValue(1.0), (unsigned short)65528);
    QCOMPARE(encodeLutValue(0.5), (unsigned short)32767);
    QCOMPARE(encodeLutValue(0.99995), (unsigned short)65531);
    QCOMPARE(encodeLutValue(0.0), (unsigned short)0);
}

// The three tables end at different heights: red at about 96 % and green at about 98 % of blue,
// which reaches the full 65535. That tints white, so an applied table can be told from an
// unchanged one.
void CalibrateThreadTest::testOutputTables()
{
    std::vector<unsigned short> red, green, blue;
    QVERIFY(monitor->calibrationThread().testWhitePointGetPostLUT(red, green, blue));
    QCOMPARE(red.size(), size_t(1024));
    QCOMPARE(red.front(), (unsigned short)0);
    QCOMPARE(red.back(), (unsigned short)62965);
    QCOMPARE(green.back(), (unsigned short)64250);
    QCOMPARE(blue.back(), (unsigned short)65535);
}

// A re-send uses only what is stored: no measurement takes place, and the uploads follow the same
// order as in a calibration. The sleeps list is compared whole, so exactly five pauses of 1000 ms
// are expected.
void CalibrateThreadTest::resend()
{
    storeCalibration(true);
    QVERIFY(monitor->attach(host.get()));
    QVERIFY(runAndWait([this] { return monitor->startSendCalibration(); }));
    QCOMPARE(host->completions, QList<int>{1});
    QCOMPARE(host->measured, 0);
    QCOMPARE(monitor->brightness, QList<double>{42});
    QCOMPARE(monitor->contrast, QList<double>{47});
    QCOMPARE(monitor->uploads, (QStringList{"open", "pre red", "pre green", "pre blue", "matrix", "post red",
                                            "post green", "post blue", "apply"}));
    QCOMPARE(sleeps, (QList<int>{1000, 1000, 1000, 1000, 1000}));
}

// The missing matrix is noticed only when its turn comes, after brightness, contrast and the input
// tables were sent. The display is therefore half changed, and closing the state is followed by
// restoring the current preset.
void CalibrateThreadTest::resendWithoutMatrix()
{
    storeCalibration(false);
    QVERIFY(monitor->attach(host.get()));
    QVERIFY(runAndWait([this] { return monitor->startSendCalibration(); }));
    QCOMPARE(host->completions.value(0), int(IMeasureObserver::SEND_MATRIX_FAILED));
    QCOMPARE(monitor->brightness, QList<double>{42});
    QCOMPARE(monitor->contrast, QList<double>{47});
    QCOMPARE(monitor->uploads, (QStringList{"open", "pre red", "pre green", "pre blue", "close", "restore"}));
    QVERIFY(log->contains(QStringLiteral("sendCalibration exception, IMeasureObserver code = 18.")));
}

// The cancel comes from inside the brightness command, so the check right after it has to stop the
// run. The single completion 7 shows that no success or error is reported on top of the cancel.
void CalibrateThreadTest::cancelAfterBrightness()
{
    storeCalibration(true);
    QVERIFY(monitor->attach(host.get()));
    monitor->onBrightness = [this](double) { monitor->calibrationThread().cancel(7); };
    QVERIFY(runAndWait([this] { return monitor->startSendCalibration(); }));
    QCOMPARE(host->completions, QList<int>{7});
    QVERIFY(log->contains(QStringLiteral("sendCalibration: Canceled after brightness..")));
    QVERIFY(monitor->contrast.isEmpty());
}

// Classes with Q_OBJECT are defined in this source file and not in a header, so the generated
// meta-object code has to be included after them.
PALIMOR_TEST_MAIN(CalibrateThreadTest)
#include "tst_CalibrateThread.moc"
