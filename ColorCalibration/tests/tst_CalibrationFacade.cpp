// The calibration library's facade: the answers without a display, selecting
// and replacing displays, the generated tables, and the service operations,
// on a display selected without opening it and watched through the loopback.

#include "CalibrationTestSupport.h"
#include "CalibrationPatch.h"
#include "ColorCalibrator.h"
#include "GeneratedTables.h"

#include "TestEnvironment.h"

#include <QtTest>

using namespace CalibrationTest;

namespace facadetest {

const QString Identifier = QStringLiteral("KQT TG1640-4K");

// The commands a display would have received, one text line each.
class LoopbackLines : public IMessageObserver
{
public:
    // One entry per call, so the size of the list equals the number of lines the loopback
    // reported.
    void update(const std::string& text) override { lines << QString::fromStdString(text); }
    void statusUpdate(int) override {}
    QStringList lines;
};

}

using namespace facadetest;

// Qt Test runs the slots in the order they are declared, and they share one calibrator, so state
// carries over on purpose. withoutDisplay needs a calibrator on which nothing was selected yet.
// selectingWithoutOpening turns fake opening on and leaves a display selected, which the later
// slots rely on, and probes turns it off again. Moving or running a slot alone changes what it
// sees.
class CalibrationFacadeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void withoutDisplay();
    void generatedTables();
    void clockAndLatencyWithoutDisplay();
    void selectingWithoutOpening();
    void commandsOnTheLoopback();
    void serviceOperations();
    void replacingTheDisplay();
    void probes();

private:
    // Borrowed from getInstance() in initTestCase; the test never deletes it.
    ColorCalibrator* calibrator = nullptr;
};

void CalibrationFacadeTest::initTestCase()
{
    calibrator = ColorCalibrator::getInstance();
    QCOMPARE(ColorCalibrator::getInstance(), calibrator);
}

void CalibrationFacadeTest::withoutDisplay()
{
    LogRecorder log;
    QVERIFY(!calibrator->displayIsSet());
    QVERIFY(calibrator->displayNotSet());
    // Asking whether a display is set is not an error, so both queries leave the log empty.
    QVERIFY(log.lines.isEmpty());
    QVERIFY(!calibrator->setGamma(2.2));
    QCOMPARE(log.count(QStringLiteral("Current display is not set.")), 1);
    QVERIFY(log.lines.first().startsWith(QLatin1String("ERROR ColorCalibrator.cpp:")));
    // With no display the getters still have to return an enum, and -1 is the answer outside the
    // named values.
    QCOMPARE(int(calibrator->currentPreset()), -1);
    QCOMPARE(int(calibrator->colorSpace()), -1);
    // Cleared so that the empty check further down covers only the calls in between, which must
    // refuse without logging.
    log.clear();
    QString name = QStringLiteral("kept");
    QVERIFY(!calibrator->stateProfileName(name));
    // A refused query leaves the caller's variable as it was; the same holds for the flag below.
    QCOMPARE(name, QStringLiteral("kept"));
    QVERIFY(!calibrator->sendLinearPreLUT());
    QVERIFY(!calibrator->uniformitySetFormat(ColorCalibrator::DefaultUniformityFormat));
    bool on = true;
    QVERIFY(!calibrator->readCommandsEnabled(on));
    QVERIFY(on);
    // The setter hands back its argument even with no display to take it, while the getter still
    // answers 0.0. The returned value is therefore no proof that anything was stored.
    QCOMPARE(calibrator->setMinMatrixCoefficient(0.5), 0.5);
    QCOMPARE(calibrator->minMatrixCoefficient(), 0.0);
    QVERIFY(log.lines.isEmpty());
    LoopbackLines observer;
    QVERIFY(calibrator->attach(&observer));
    QVERIFY(calibrator->detach(&observer));
    // The cast picks the overload for measurement observers, since a bare nullptr would not say
    // which kind is meant. A null observer is refused.
    QVERIFY(!calibrator->attach(static_cast<IMeasureObserver*>(nullptr)));
    QVERIFY(!calibrator->setDestination(ColorCalibrator::Left));
    // The log was empty before the observer calls, so both lines come from the calls after that
    // check.
    QCOMPARE(log.count(QStringLiteral("Current display is not set.")), 2);
}

void CalibrationFacadeTest::generatedTables()
{
    const std::vector<unsigned short> gamma = GeneratedTables::inputTable(1024, 2.2);
    // The values follow 65535 * (i / 1023)^2.2 with the fraction cut off. Entry 3 comes to about
    // 0.18 and becomes 0; entry 512 comes to about 14293.57 and becomes 14293, where rounding
    // would give 14294.
    QCOMPARE(gamma[1], (unsigned short)0);
    QCOMPARE(gamma[3], (unsigned short)0);
    QCOMPARE(gamma[512], (unsigned short)14293);
    QCOMPARE(gamma[1023], (unsigned short)65535);
    const std::vector<unsigned short> linear = GeneratedTables::inputTable(1024, 1.0);
    // With gamma 1.0 the step is 65535 / 1023, about 64.06, so entry 1 is 64 and entry 512 is
    // 32799.53 cut to 32799.
    QCOMPARE(linear[1], (unsigned short)64);
    QCOMPARE(linear[512], (unsigned short)32799);
    QCOMPARE(linear[1023], (unsigned short)65535);
    const std::vector<unsigned short> half = GeneratedTables::outputTable(1024, 32767.5);
    const std::vector<unsigned short> full = GeneratedTables::outputTable(1024, 65535.0);
    // The output values fit peak * (i / 1023)^0.45, again cut and not rounded. For entry 1 the
    // factor is about 0.04421, which gives 2897.5 and so 2897 at full peak, and 1448 at half peak.
    QCOMPARE(full[1], (unsigned short)2897);
    QCOMPARE(full[2], (unsigned short)3958);
    QCOMPARE(half[1], (unsigned short)1448);
    QCOMPARE(half[512], (unsigned short)23997);
    QCOMPARE(full[512], (unsigned short)47995);
    // The last entry is the peak itself, 32767.5, cut to 32767.
    QCOMPARE(half[1023], (unsigned short)32767);
    QVERIFY(GeneratedTables::inputTable(0, 2.2).empty());
}

void CalibrationFacadeTest::clockAndLatencyWithoutDisplay()
{
    int value = 0;
    // Both settings can be written and read back before any display is selected.
    QVERIFY(calibrator->testSetClockSpeed(400));
    QVERIFY(calibrator->testGetClockSpeed(value));
    QCOMPARE(value, 400);
    QVERIFY(calibrator->testSetLatencyTimer(16));
    QVERIFY(calibrator->testGetLatencyTimer(value));
    QCOMPARE(value, 16);
}

void CalibrationFacadeTest::selectingWithoutOpening()
{
    // The setter returns the previous setting: off at first, then on. It stays on for the slots
    // that follow, so that a display can be selected without opening it.
    QCOMPARE(calibrator->testSetFakeOpen(true), false);
    QCOMPARE(calibrator->testSetFakeOpen(true), true);
    QVERIFY(calibrator->setCurrentDisplayDirect(Identifier, 0));
    QVERIFY(calibrator->displayIsSet());
    int value = -1;
    QVERIFY(calibrator->testGetClockSpeed(value));
    // The 400 set while no display was selected is not what the selected display reports.
    QCOMPARE(value, 0);
    QVERIFY(calibrator->testGetLatencyTimer(value));
    QCOMPARE(value, 16);
    calibrator->closeCurrentDisplay();
    // Closing keeps the selection; only the connection is given up.
    QVERIFY(calibrator->displayIsSet());
    QCOMPARE(int(calibrator->currentPreset()), -1);
    QCOMPARE(int(calibrator->colorSpace()), -1);
    ColorCalibrator::eCIEIlluminant illuminant = ColorCalibrator::D50;
    QVERIFY(!calibrator->whitePointIlluminant(illuminant));
    // Unlike the white point coordinates below, which keep their 7, the illuminant is overwritten
    // with -1 although the call returns false.
    QCOMPARE(int(illuminant), -1);
    QList<CVAL::CalibrationPatch> none;
    QVERIFY(!calibrator->setDemoData(none));
    QList<CVAL::CalibrationPatch> one{CVAL::CalibrationPatch()};
    QVERIFY(calibrator->setDemoData(one));
    // An empty list is refused even after a filled one was accepted.
    QVERIFY(!calibrator->setDemoData(none));
    QVERIFY(!calibrator->start());
    double x = 7, y = 7;
    QVERIFY(!calibrator->whitePoint(x, y));
    QCOMPARE(x, 7.0);
    QVERIFY(calibrator->setColorSpace(ColorCalibrator::sRGB));
    QCOMPARE(int(calibrator->colorSpace()), int(ColorCalibrator::sRGB));
    QVERIFY(calibrator->setWhitePoint(0.3127, 0.329));
    QVERIFY(calibrator->whitePoint(x, y));
    QCOMPARE(x, 0.3127);
    QVERIFY(calibrator->setWhitePointIlluminant(ColorCalibrator::D65));
    QVERIFY(calibrator->whitePointIlluminant(illuminant));
    QCOMPARE(illuminant, ColorCalibrator::D65);
    QVERIFY(calibrator->setCurrentPreset(ColorCalibrator::Calibration2));
    QCOMPARE(calibrator->currentPreset(), ColorCalibrator::Calibration2);
    QVERIFY(calibrator->setLuminance(160));
    double luminance = 0;
    QVERIFY(calibrator->luminance(luminance));
    QCOMPARE(luminance, 160.0);
    QVERIFY(calibrator->useCoefficientScaling());
    QCOMPARE(calibrator->maxMatrixCoefficient(), 0.9995);
}

void CalibrationFacadeTest::commandsOnTheLoopback()
{
    LoopbackLines loopback;
    QVERIFY(calibrator->attachLoopback(&loopback));
    QVERIFY(calibrator->test_sendBackLight(49.9));
    // The last two bytes before the checksum carry the level: 49.9 is cut to 49, which is 0x31.
    // Rounding would send 0x32. The checksum appears as a placeholder, so the expected text does
    // not depend on it.
    QCOMPARE(loopback.lines.value(0), QStringLiteral("0x6e 0x51 0x84 0x3 0x10 0x0 0x31 <cksum>"));
    // Cleared before each command, so that every count below belongs to one command alone.
    loopback.lines.clear();
    QVERIFY(calibrator->testSetPreLUT(2.2));
    QCOMPARE(loopback.lines.size(), 2);
    QVERIFY(loopback.lines[0].startsWith(QLatin1String("0x6e 0x51")));
    loopback.lines.clear();
    QVERIFY(calibrator->testSetPostLUT(5));
    QCOMPARE(loopback.lines.size(), 66);
    loopback.lines.clear();
    // The first nine arguments are an identity matrix and the other six are zero; all of it fits
    // in one line.
    QVERIFY(calibrator->testSendColorMatrix(1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0));
    QCOMPARE(loopback.lines.size(), 1);
    loopback.lines.clear();
    std::vector<unsigned short> lut(1024, 0);
    QVERIFY(calibrator->testSendRedPreLUT(lut));
    QVERIFY(!loopback.lines.isEmpty());
    // The observer is a local variable, so it has to be detached before the function ends and the
    // pointer goes stale.
    QVERIFY(calibrator->detachLoopback(&loopback));
}

void CalibrationFacadeTest::serviceOperations()
{
    LogRecorder log;
    QVERIFY(!calibrator->setDestination(ColorCalibrator::Left));
    // The same call failed in withoutDisplay because nothing was selected; now the reason is the
    // selected display itself.
    QVERIFY(log.contains(QStringLiteral("This operation does not apply to the selected display.")));
    int delay = 5;
    QVERIFY(!calibrator->testGetByteDelay(delay));
    QCOMPARE(delay, 5);
    bool on = true;
    // The return value says whether the question could be answered; the answer comes back through
    // the argument, here off by default.
    QVERIFY(calibrator->readCommandsEnabled(on));
    QVERIFY(!on);
    calibrator->enableReadCommands(true);
    QVERIFY(calibrator->readCommandsEnabled(on));
    QVERIFY(on);
    calibrator->enableReadCommands(false);
    QVERIFY(!calibrator->checkHybridModeOn());
    QVERIFY(!calibrator->testGetColorMatrix());
    QVERIFY(calibrator->testInitUniformity());
    QVERIFY(calibrator->testSendUniformity());
    unsigned short code = 0;
    QVERIFY(calibrator->encode(0.5, code));
    // 0x8000 is 32768, half of the 16-bit range.
    QCOMPARE(code, (unsigned short)0x8000);
    QVERIFY(!calibrator->testMatrixEncode(0.5, code));
    // The return value is the previous setting, so the first call shows that the default is on and
    // the second puts it back.
    QCOMPARE(calibrator->enableLuminanceCalibration(false), true);
    QCOMPARE(calibrator->enableLuminanceCalibration(true), false);
    double value = 0;
    QVERIFY(!calibrator->desiredLuminance(value));
}

void CalibrationFacadeTest::replacingTheDisplay()
{
    LogRecorder log;
    QVERIFY(calibrator->displayIsSet());
    QVERIFY(!calibrator->setCurrentDisplay(QStringLiteral("MKW Other"), QStringLiteral("1234")));
    // The old display is dropped even though the new one could not be created, so a failed
    // replacement leaves nothing selected.
    QVERIFY(!calibrator->displayIsSet());
    // The pattern has to match a whole list entry, so the leading wildcard takes up the source
    // file prefix of the error line.
    const int notSet = log.lines.indexOf(QRegularExpression(QStringLiteral(".*Current display is not set\\.")));
    const int failed = log.lines.indexOf(QStringLiteral("DisplayController::factory() failed."));
    QVERIFY(log.contains(QStringLiteral("Unknown display manufacturer 'MKW Other'.")));
    // The two lines must be neighbours in this order, with nothing logged between them.
    QVERIFY(notSet >= 0 && failed == notSet + 1);
    // Selected again because probes expects a current display.
    QVERIFY(calibrator->setCurrentDisplayDirect(Identifier, 0));
}

void CalibrationFacadeTest::probes()
{
    LogRecorder log;
    std::vector<unsigned short> indexes{9};
    QVERIFY(!calibrator->scan(Identifier, indexes));
    // The 9 put in beforehand must be gone: a scan that finds nothing empties the list instead of
    // leaving old entries.
    QVERIFY(indexes.empty());
    QVERIFY(log.contains(QStringLiteral("Scan complete. 0 device(s) available.")));
    QVERIFY(!calibrator->isMultipleConnectionSupported(QStringLiteral("MKW Other"), indexes));
    QVERIFY(log.contains(QStringLiteral("Failed to create display controller for 'MKW Other'.")));
    // Neither probe, not even the one for an unknown manufacturer, disturbs the current selection.
    QVERIFY(calibrator->displayIsSet());
    calibrator->testSetFakeOpen(false);
}

PALIMOR_TEST_MAIN(CalibrationFacadeTest)
#include "tst_CalibrationFacade.moc"
