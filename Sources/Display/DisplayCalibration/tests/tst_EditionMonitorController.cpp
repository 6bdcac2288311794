// The edition monitor controller without a monitor: its tables, the run end,
// the send's progress, messages and end texts, the uniformity checks, the
// failure dialog, its observers and threads, and the registry of the
// process's controllers.

#include "ColorCalibrator.h"
#include "ColorCalibratorMeasureObserver.h"
#include "Customization.h"
#include "DeviceSettings.h"
#include "DisplayController.h"
#include "DisplayControllerThread.h"
#include "DisplayControllers.h"
#include "DisplayDDCPageModel.h"
#include "DisplayDDCPageView.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplaySelector.h"
#include "Exception.h"
#include "FirmwareVersionThread.h"
#include "KeldorDisplayController.h"
#include "PreCalBrightnessModel.h"
#include "AppleDisplayController.h"
#include "LoadCalibrationMeasureObserver.h"
#include "LoadCalibrationMessageObserver.h"
#include "LogText.h"
#include "ModalAnswer.h"
#include "PrecalMessageObserver.h"
#include "TestEnvironment.h"

#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>
#include <QtTest>

#include <limits>

namespace {

// Translates nothing; remembers in which context each text was looked up.
class LookupRecorder : public QTranslator
{
public:
    // Mutable because translate() is const in QTranslator but still has to record each lookup.
    mutable QList<QPair<QByteArray, QString>> lookups;
    // A QTranslator that has loaded no file reports itself as empty. Answering false makes Qt
    // treat this one as filled.
    bool isEmpty() const override { return false; }
    // Returns a null QString, which Qt takes as "no translation here", so the lookup goes on and
    // ends at the source text. The caller sees the same words as without the recorder.
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        lookups << qMakePair(QByteArray(context), QString::fromUtf8(sourceText));
        return QString();
    }
};

// Keeps steps and progress in separate lists, so that a test can tell which status codes only name
// a step and which also move the progress.
struct StepPage : public QObject, public ICalibrationStepReceiver
{
    QList<int> steps;
    QList<int> progress;
    void showCalibrationStep(int status) override { steps << status; }
    void setCalibrationProgress(int value) override { progress << value; }
};

struct LuminancePage : public ILuminanceStepReceiver
{
    int done = 0;
    void onLuminanceDone() override { ++done; }
};

// A controller with the base's defaults that counts its connects.
class CountingController : public BaseDisplayController
{
public:
    CountingController()
        : BaseDisplayController(DisplayProfileOptionsInfo::getInstance(), "Lumo3")
    {
    }
    bool initializeDDC() override { return true; }
    void startCalibration() override {}
    // Counts failed attempts too. Only code 0 is a success: with code 3 the caller gets false and
    // result 3.
    bool connectDisplay(int& result) override
    {
        ++connects;
        result = code;
        return code == 0;
    }
    bool disconnectDisplay() override
    {
        ++disconnects;
        return true;
    }
    // Reads the library's time as the edition's monitor controller does.
    QDateTime calibrationTime(int preset) override { return DisplayControllers::calibrationTimeOf(this, preset); }
    // Succeeds even when indices is empty, so a test can tell "nothing found" from a scan that
    // failed.
    bool scan(const QString& identifier, std::vector<unsigned short>& found) override
    {
        scannedFor = identifier;
        found = indices;
        return true;
    }
    // Stores the index before deciding on refusal, so selected holds the last index tried, even a
    // refused one.
    bool setCurrentDisplayDirect(const QString&, int index) override
    {
        selected = index;
        return index != refusedIndex;
    }
    // Reports 1.2 when index 5 is selected and 1.1 for every other index. This lets the firmware
    // scan tests have one display that is too old and one that passes, using the same double.
    bool firmwareVersion(int& major, int& minor) override
    {
        major = 1;
        minor = selected == 5 ? 2 : 1;
        return true;
    }
    int code = 0;
    int connects = 0;
    int disconnects = 0;
    std::vector<unsigned short> indices;
    QString scannedFor;
    int selected = -1;
    // With -1 no index is refused, since the scanned indices are unsigned and can never equal it.
    int refusedIndex = -1;
};

QString lastLines(int count)
{
    const QStringList lines = PalimorTest::displayLogText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.mid(qMax(0, lines.size() - count)).join(QLatin1Char('\n'));
}

}

// Qt Test runs the private slots in the order declared here and calls a test once for each row of
// its _data slot. Most tests make a controller of their own, but the options, the customization,
// the registry and the log are shared by the whole process, so a test that changes them has to
// allow for the tests that follow.
class tst_EditionMonitorController : public QObject
{
    Q_OBJECT

private slots:
    // First: the texts' table is built by the first lookup of the process.
    void failureTextsAreLookedUpInTheControllersContext();
    void colorSpaceAndPresetTables_data();
    void colorSpaceAndPresetTables();
    void connectWithoutMonitor_data();
    void connectWithoutMonitor();
    void runEnd_data();
    void runEnd();
    void luminanceStepResumesOnAnyStatus();
    void observerDoneWithoutValue();
    void progressSteps();
    void automaticControlPageShowsTheSteps();
    void sendProgressAndMessages();
    void sendEndTexts_data();
    void sendEndTexts();
    void sendWithoutCalibration();
    void uniformityChecks_data();
    void uniformityChecks();
    void uniformityCorrectionStopsAtFirstFailure();
    void resetUniformityWithoutMonitor();
    void gainBytes_data();
    void gainBytes();
    void axisOutsideRangeThrows_data();
    void axisOutsideRangeThrows();
    void foreignCalibrationFiles();
    void failureDialog_data();
    void failureDialog();
    void connectionThread();
    void firmwareScan_data();
    void firmwareScan();
    void firmwareScanWithTheShippedLibrary();
    void registryKeepsOneControllerPerDisplay();
    void editionHooks();
    void eachKindOfDisplayGetsItsController();
};

void tst_EditionMonitorController::failureTextsAreLookedUpInTheControllersContext()
{
    LookupRecorder recorder;
    QCoreApplication::installTranslator(&recorder);
    const QString text = DisplayController::statusText(12);
    QCoreApplication::removeTranslator(&recorder);
    QCOMPARE(text, QStringLiteral("Could not measure calibration color patches.\nPlease restart the application and try again."));
    const QList<QPair<QByteArray, QString>> expected{
        {"DisplayController", QStringLiteral("Could not measure calibration color patches.\n")},
        {"DisplayController", QStringLiteral("Please restart the application and try again.")}};
    // Asks only that both parts were looked up, since the same call may look up other texts as
    // well. The text of status 12 is put together from these two lookups, so each must be found
    // under the context "DisplayController".
    for (const auto& lookup : expected)
        QVERIFY2(recorder.lookups.contains(lookup), qPrintable(lookup.second));
}

void tst_EditionMonitorController::colorSpaceAndPresetTables_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("space");
    // Indexed by choice from 0 to 11. The numbering is not a plain shift: choice 0 gives 1 and
    // choice 6 gives 7, but 7 and 8 both give 0, 9 gives 8, 10 gives 9, and 11 is past the end and
    // gives -1.
    const int spaces[] = {1, 2, 3, 4, 5, 6, 7, 0, 0, 8, 9, -1};
    // Starts one below and ends one above the valid choices. Choice -1 must not index the array,
    // so its expected value is given directly.
    for (int choice = -1; choice <= 11; ++choice)
        QTest::addRow("choice %d", choice) << choice << (choice < 0 ? -1 : spaces[choice]);
}

void tst_EditionMonitorController::colorSpaceAndPresetTables()
{
    QFETCH(int, choice);
    QFETCH(int, space);
    QCOMPARE(DisplayController::libraryColorSpace(choice), space);
    // Only choices 1, 2 and 3 have a library preset, namely 5, 6 and 7. The rest, including 0 and
    // 4, give -1.
    const int preset = choice >= 1 && choice <= 3 ? choice + 4 : -1;
    QCOMPARE(DisplayController::libraryPreset(choice), preset);
}

void tst_EditionMonitorController::connectWithoutMonitor_data()
{
    QTest::addColumn<bool>("gridChosen");
    QTest::newRow("grid") << true;
    QTest::newRow("no grid") << false;
}

void tst_EditionMonitorController::connectWithoutMonitor()
{
    QFETCH(bool, gridChosen);
    DisplayController controller(DisplayProfileOptionsInfo::getInstance(), "Lumo3");
    // Starts with the opposite of the expected value, so the later check passes only if
    // connectDisplay() itself takes the flag over from the customization, even though the
    // connection fails.
    controller.setDoingUniformity(!gridChosen);
    Customization::getInstance()->setUniformityGridChosen(gridChosen);
    // Starts at a value that is not expected, so the 1 checked below must have been written by
    // connectDisplay().
    int code = -1;
    QVERIFY(!controller.connectDisplay(code));
    QCOMPARE(code, 1);
    QCOMPARE(controller.doingUniformity(), gridChosen);
    // Disconnecting succeeds although no connection was ever made.
    QVERIFY(controller.disconnectDisplay());
    // The customization is shared by the process, so the grid choice is put back for the tests
    // that follow.
    Customization::getInstance()->setUniformityGridChosen(false);
}

void tst_EditionMonitorController::runEnd_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("success") << 1;
    QTest::newRow("luminance missed") << 9;
    QTest::newRow("timeout") << 34;
}

void tst_EditionMonitorController::runEnd()
{
    QFETCH(int, status);
    DisplayProfileOptionsInfo* options = DisplayProfileOptionsInfo::getInstance();
    // Set to the opposite of what the run should leave behind: false before a success, true before
    // a failure. A run end that did not touch the option would therefore fail the check below.
    options->setHardwareCalibrated(status != 1);
    DisplayController controller(options, "Lumo3");
    // sgFinished is overloaded, so qOverload picks the form that carries the failure flag and the
    // status.
    QSignalSpy finished(&controller, qOverload<bool, int>(&BaseDisplayController::sgFinished));
    // Without a run nothing is reported; a run reports its first end only.
    controller.measureObserver()->complete(status);
    QCOMPARE(finished.count(), 0);
    controller.startCalibration();
    controller.measureObserver()->complete(status);
    // A second end of the same run, with another status. It must be dropped, so the one signal
    // recorded still carries the first status.
    controller.measureObserver()->complete(23);
    QCOMPARE(finished.count(), 1);
    // The first argument means failure, not success: status 1 sends false, status 9 sends true.
    QCOMPARE(finished.at(0).at(0).toBool(), status != 1);
    QCOMPARE(finished.at(0).at(1).toInt(), status);
    QCOMPARE(options->hardwareCalibrated(), status == 1);
    // A success is no error line; a failure is.
    const QStringList ends = PalimorTest::displayLogText().split(QLatin1Char('\n')).filter(
        QRegularExpression(QStringLiteral("Calibration complete: code = %1$").arg(status)));
    // Without this check an empty list would let the loop below pass without testing a line. The
    // pattern is anchored with $, so status 1 does not also pick up lines that end in a longer
    // number such as 12.
    QVERIFY(!ends.isEmpty());
    for (const QString& line : ends)
        QVERIFY2(line.contains(QStringLiteral(" ERROR ")) == (status != 1), qPrintable(line));
}

// While the luminance step runs, its end goes to the step's receiver instead of ending the
// calibration. A success, a missed luminance (9) and another failure (23) all resume the page,
// which makes three calls and no sgFinished.
void tst_EditionMonitorController::luminanceStepResumesOnAnyStatus()
{
    DisplayController controller(DisplayProfileOptionsInfo::getInstance(), "Lumo3");
    QSignalSpy finished(&controller, qOverload<bool, int>(&BaseDisplayController::sgFinished));
    LuminancePage page;
    controller.setLuminanceStepReceiver(&page);
    for (int status : {1, 9, 23}) {
        // Started anew for each status, because each complete() ends the step it belongs to.
        controller.startLuminanceCalibration(120);
        controller.measureObserver()->complete(status);
    }
    QCOMPARE(page.done, 3);
    QCOMPARE(finished.count(), 0);
}

void tst_EditionMonitorController::observerDoneWithoutValue()
{
    DisplayController controller(DisplayProfileOptionsInfo::getInstance(), "Lumo3");
    // The observer may report without a measured value. The controller has to log this and return
    // instead of reading through the null pointer.
    controller.observerDone(nullptr);
    QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("DisplayController::observerDone(): Yxy is NULL.")));
}

void tst_EditionMonitorController::progressSteps()
{
    DisplayController controller(DisplayProfileOptionsInfo::getInstance(), "Lumo3");
    PrecalMessageObserver* observer = controller.progressStepObserver();
    // No page is set yet, so this step is dropped and not kept for later; the lists checked below
    // start with the codes sent after the page was set.
    observer->statusUpdate(11);
    StepPage page;
    controller.setPrecalMessageReceiver(&page);
    for (int code : {11, 9, 9, 2, 9})
        observer->statusUpdate(code);
    QCOMPARE(page.steps, (QList<int>{11, 9, 9, 2, 9}));
    // Only code 9 moves the progress, and it sends the number of 9s seen before it: 0, 1, 2. The
    // code 2 in between adds a step but does not restart the count.
    QCOMPARE(page.progress, (QList<int>{0, 1, 2}));
    // Setting the receiver again, even the same one, restarts the count, so the next 9 sends 0
    // instead of 3.
    controller.setPrecalMessageReceiver(&page);
    observer->statusUpdate(9);
    QCOMPARE(page.progress.last(), 0);
    // Null detaches the page. The 9 that follows must not reach it, which leaves 6 steps: five
    // from the loop and one after the receiver was set again.
    controller.setPrecalMessageReceiver(nullptr);
    observer->statusUpdate(9);
    QCOMPARE(page.steps.size(), 6);
}

// The automatic display control page takes the steps that the library
// reports on its own thread and shows them on the page's thread.
void tst_EditionMonitorController::automaticControlPageShowsTheSteps()
{
    DisplayController controller(DisplayProfileOptionsInfo::getInstance(), "Lumo3");
    DisplayDDCPageModel model(DisplayProfileOptionsInfo::getInstance());
    model.setDisplayController(&controller);
    DisplayDDCPageView page(&model);
    model.setCalibrationView(&page);
    PrecalMessageObserver* observer = controller.progressStepObserver();
    // Stands in for the library's thread: statusUpdate() is called from here while the page lives
    // on the test's thread.
    QThread* library = QThread::create([observer] {
        for (int code : {1, 3, 9, 9, 9})
            observer->statusUpdate(code);
    });
    library->start();
    // The page's thread is blocked during this wait, so it can succeed only if statusUpdate() does
    // not itself wait for the page.
    QVERIFY(library->wait(5000));
    delete library;
    // Runs the event loop until the steps queued for the page have been shown. The three 9s count
    // 0, 1, 2, so the bar ends at 2.
    QTRY_COMPARE(page.progressBar()->value(), 2);
    // Repeats of a step are listed once: the codes 1, 3, 9, 9, 9 leave 1, 3, 9.
    QCOMPARE(page.stepsSeen(), (QList<int>{1, 3, 9}));
    QCOMPARE(page.stepLabel()->text(), QStringLiteral("[Step 2 of 6] Measuring calibration patches..."));
}

// Without a monitor the library uses no contrast adjustment: code 1 weighs
// nothing and code 2 ten percent.
void tst_EditionMonitorController::sendProgressAndMessages()
{
    DisplayController controller(DisplayProfileOptionsInfo::getInstance(), "Lumo3");
    QSignalSpy progress(&controller, &BaseDisplayController::sgSendProgress);
    QSignalSpy messages(&controller, &BaseDisplayController::sgSendMessage);
    LoadCalibrationMessageObserver* observer = controller.sendMessageObserver();
    // The observer has no controller until setController() is called, so this code sends neither
    // progress nor a message.
    observer->statusUpdate(11);
    QCOMPARE(progress.count(), 0);
    observer->setController(&controller);
    for (int code : {12, 13, 14, 2, 1, 6, 7, 8, 15})
        observer->statusUpdate(code);
    QList<float> values;
    for (const QList<QVariant>& p : progress)
        values << p.at(0).toFloat();
    // Running totals, one for each code in the loop: 12, 13 and 14 add 5 each, 2 adds 10, 1 and 6
    // add nothing, 7 adds 10, and 8 and 15 add nothing. These are whole numbers, which float holds
    // exactly, so the lists can be compared without a tolerance.
    QCOMPARE(values, (QList<float>{5, 10, 15, 25, 25, 25, 35, 35, 35}));
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Disable the on-screen display menus..."));
    QCOMPARE(messages.at(4).at(0).toString(), QStringLiteral("Loading display contrast..."));
    QCOMPARE(messages.at(8).at(0).toString(), QStringLiteral("Update color pipeline..."));
    QCOMPARE(messages.count(), 9);

    // Code 9 comes repeatedly during the send. Each one adds 0.248 but sends no message, so the
    // message count stays at 9 while the progress reaches 35.496.
    observer->statusUpdate(9);
    observer->statusUpdate(9);
    QCOMPARE(messages.count(), 9);
    QVERIFY(qAbs(controller.sendProgress() - (35 + 2 * 0.248)) < 1e-4);
    // A code without a text of its own is still reported, with its number in the message.
    observer->statusUpdate(10);
    QCOMPARE(messages.last().at(0).toString(), QStringLiteral("Load Calibration unexpected status = 10."));
    // Code 0 sends an empty message; the text of the unexpected status before it must not remain
    // the last one.
    observer->statusUpdate(0);
    QCOMPARE(messages.last().at(0).toString(), QString());
}

void tst_EditionMonitorController::sendEndTexts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("text");
    QTest::newRow("loaded") << 1 << true << QStringLiteral("Calibration loaded successfully.");
    QTest::newRow("canceled") << 110 << false << QStringLiteral("Load canceled by user.");
    QTest::newRow("error") << 16 << false << QStringLiteral("Load Calibration error. Status code = 16.");
}

void tst_EditionMonitorController::sendEndTexts()
{
    QFETCH(int, status);
    QFETCH(bool, success);
    QFETCH(QString, text);
    DisplayController controller(DisplayProfileOptionsInfo::getInstance(), "Lumo3");
    QSignalSpy completed(&controller, &BaseDisplayController::sgSendComplete);
    // Watches the observer's own signal apart from the controller's, because the end passes
    // through two stages: the observer relays the bare status, and the controller turns it into a
    // result and a text.
    QSignalSpy relayed(controller.sendMeasureObserver(), &LoadCalibrationMeasureObserver::sgSendComplete);
    controller.sendMeasureObserver()->complete(status);
    QCOMPARE(relayed.count(), 1);
    QCOMPARE(relayed.at(0).at(0).toInt(), status);
    // Called directly, in place of the delivery of the relayed signal. The single sgSendComplete
    // counted below shows that complete() alone had not yet made the controller report.
    controller.onSendCalibrationFinished(status);
    QCOMPARE(completed.count(), 1);
    QCOMPARE(completed.at(0).at(0).toBool(), success);
    QCOMPARE(completed.at(0).at(1).toString(), text);
    // Canceling answers true even when no send is running.
    QVERIFY(controller.cancelSendCalibration());
}

void tst_EditionMonitorController::sendWithoutCalibration()
{
    DisplayController controller(DisplayProfileOptionsInfo::getInstance(), "Lumo3");
    QVERIFY(!controller.sendCalibration());
    QVERIFY(lastLines(1).contains(QStringLiteral("No calibration data.")));
    // The send gives up before it hands the controller to the message observer, so the observer
    // stays unconnected.
    QCOMPARE(controller.sendMessageObserver()->controller(), nullptr);
}

void tst_EditionMonitorController::uniformityChecks_data()
{
    QTest::addColumn<bool>("grid");
    QTest::addColumn<int>("targets");
    QTest::addColumn<int>("measured");
    QTest::addColumn<QString>("error");
    // The two counts agree with each other here but not with the grid, as 3 x 3 needs 9.
    QTest::newRow("3x3 with 8") << true << 8 << 8 << QStringLiteral("Incorrect number of measurements. Expected 9, got 8.");
    QTest::newRow("grid counts differ") << true << 9 << 8 << QStringLiteral("Target count does not equal Measurement count.");
    // Both counts are right, so the checks pass and the failure comes from the library call.
    QTest::newRow("grid without monitor") << true << 9 << 9 << QStringLiteral("uniformitySetGridSize failed.");
    // Two empty lists have equal counts, so equality alone is not enough: no primaries at all is a
    // size error too.
    QTest::newRow("no primaries") << false << 0 << 0 << QStringLiteral("Size error in primary measurements.");
    QTest::newRow("primary counts differ") << false << 3 << 2 << QStringLiteral("Size error in primary measurements.");
    QTest::newRow("primaries without monitor")
        << false << 3 << 3 << QStringLiteral("Could not set primary measurements for uniformity correction.");
}

void tst_EditionMonitorController::uniformityChecks()
{
    QFETCH(bool, grid);
    QFETCH(int, targets);
    QFETCH(int, measured);
    QFETCH(QString, error);
    DisplayController controller(DisplayProfileOptionsInfo::getInstance(), "Lumo3");
    // The elements are all null. Each row therefore also requires that the call fails without
    // reading a color through them.
    QVector<_QuvColor*> targetColors(targets, nullptr);
    QVector<_QuvColor*> measuredColors(measured, nullptr);
    const bool answer = grid ? controller.setUniformityGridMeasurements(3, 3, targetColors, measuredColors)
                             : controller.setUniformityPrimaryMeasurements(targetColors, measuredColors);
    QVERIFY(!answer);
    QVERIFY2(lastLines(1).contains(error), qPrintable(lastLines(1)));
    QCOMPARE(targetColors.size(), targets);
}

void tst_EditionMonitorController::uniformityCorrectionStopsAtFirstFailure()
{
    DisplayController controller(DisplayProfileOptionsInfo::getInstance(), "Lumo3");
    QVERIFY(!controller.applyUniformityCorrection());
    const QString lines = lastLines(2);
    QVERIFY2(lines.contains(QStringLiteral("setUniformity failed.")), qPrintable(lines));
    QVERIFY(lines.endsWith(QStringLiteral("Uniformity correction failed.")));
    // The correction must stop at the first failed step, so the log shows no attempt at the step
    // after setUniformity.
    QVERIFY(!PalimorTest::displayLogText().contains(QStringLiteral("uniformityStart failed.")));
}

void tst_EditionMonitorController::resetUniformityWithoutMonitor()
{
    DisplayController controller(DisplayProfileOptionsInfo::getInstance(), "Lumo3");
    QVERIFY(!controller.resetUniformity());
}

void tst_EditionMonitorController::gainBytes_data()
{
    QTest::addColumn<float>("gain");
    QTest::addColumn<int>("byte");
    QTest::newRow("50") << 50.f << 50;
    // The gain is cut to a whole number and then its low byte is taken: 300.7 becomes 300, and 300
    // - 256 is 44. In the same way -1.5 becomes -1, which is 255 as a byte.
    QTest::newRow("300.7") << 300.7f << 44;
    QTest::newRow("99.9") << 99.9f << 99;
    QTest::newRow("-1.5") << -1.5f << 255;
    // Converting a float that int cannot hold is undefined in C++, and so is converting a NaN.
    // Both must be caught before the conversion, and they give 0.
    QTest::newRow("beyond int") << 1e20f << 0;
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0;
}

void tst_EditionMonitorController::gainBytes()
{
    QFETCH(float, gain);
    QFETCH(int, byte);
    // The cast gives both sides the type int, which QCOMPARE needs, and makes a failure print
    // numbers.
    QCOMPARE(int(DisplayController::gainByte(gain)), byte);
}

void tst_EditionMonitorController::axisOutsideRangeThrows_data()
{
    QTest::addColumn<int>("axis");
    // 6 and -1 lie just outside the valid axes; the call with axis 5 at the end of the test is
    // accepted and gets as far as the library.
    QTest::newRow("6") << 6;
    QTest::newRow("-1") << -1;
}

void tst_EditionMonitorController::axisOutsideRangeThrows()
{
    QFETCH(int, axis);
    DisplayController controller(DisplayProfileOptionsInfo::getInstance(), "Lumo3");
    for (bool hue : {true, false}) {
        // Empty at the start of each pass, so a call that does not throw fails the comparison
        // instead of passing on the text of the pass before.
        QString text;
        try {
            hue ? controller.setHue(axis, 10.f) : controller.setSaturation(axis, 10.f);
        } catch (const Exception& e) {
            text = e.text();
        }
        QCOMPARE(text, QStringLiteral("Unknown axis color %1.").arg(axis));
    }
    // Axes in range go to the library, which has no monitor here.
    QVERIFY(!controller.setHue(5, 300.7f));
}

// Fills a folder with entries that are named like calibration files but are none: well-formed XML
// with another root, a file without any permissions, and a directory. The search has to pass over
// all of them and answer false with an empty list.
void tst_EditionMonitorController::foreignCalibrationFiles()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile foreign(folder.filePath(QStringLiteral("foreign.xml")));
    QVERIFY(foreign.open(QIODevice::WriteOnly));
    foreign.write("<?xml version=\"1.0\"?><profile/>");
    foreign.close();
    QFile locked(folder.filePath(QStringLiteral("locked.xml")));
    QVERIFY(locked.open(QIODevice::WriteOnly));
    locked.close();
    // Takes away every permission, so that opening the file for reading fails for an ordinary
    // user.
    locked.setPermissions(QFileDevice::Permissions());
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.xml")));
    DisplayController controller(DisplayProfileOptionsInfo::getInstance(), "Lumo3");
    QList<QFileInfo> found;
    QVERIFY(!controller.findCalibrationFiles(QStringLiteral("KQT TG1640-4K"), folder.path(), found));
    QVERIFY(found.isEmpty());
    // A folder that does not exist gives the same answer as one without a match.
    QVERIFY(!controller.findCalibrationFiles(QStringLiteral("KQT TG1640-4K"), folder.filePath("missing"), found));
}

void tst_EditionMonitorController::failureDialog_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("stands");
    QTest::addColumn<QString>("text");
    const QString restart = QStringLiteral("Please restart the application and try again.");
    const QString luminance = QStringLiteral(
        "Could not achieve the desired luminance.\n\nInternal error.\n\nClick OK to accept the luminance achieved and "
        "continue with measurements.\n\nClick Cancel to cancel the calibration process \n(Use the Display Settings page "
        "to set a new target luminance).");
    // A success counts as an end that stands, and no dialog is shown for it.
    QTest::newRow("success") << 1 << int(QMessageBox::Ok) << true << QString();
    // The only row in which the end does not stand: the user accepts the luminance reached, so the
    // calibration goes on. Cancel on the same dialog lets the failure stand.
    QTest::newRow("luminance, OK") << 9 << int(QMessageBox::Ok) << false << luminance;
    QTest::newRow("luminance, Cancel") << 9 << int(QMessageBox::Cancel) << true << luminance;
    QTest::newRow("patches") << 12 << int(QMessageBox::Ok) << true
                             << QStringLiteral("Could not measure calibration color patches.\n") + restart;
    QTest::newRow("uniformity") << 30 << int(QMessageBox::Ok) << true << QStringLiteral("SET_UNIFORMITY_FAILED");
    // Codes without an entry of their own, above the table or negative, get the general text with
    // the number in it.
    QTest::newRow("35") << 35 << int(QMessageBox::Ok) << true
                        << QStringLiteral("Unknown error 35 occurred. Please restart the application and try again.");
    QTest::newRow("-1") << -1 << int(QMessageBox::Ok) << true
                        << QStringLiteral("Unknown error -1 occurred. Please restart the application and try again.");
}

void tst_EditionMonitorController::failureDialog()
{
    QFETCH(int, status);
    QFETCH(int, button);
    QFETCH(bool, stands);
    QFETCH(QString, text);
    DisplayController controller(DisplayProfileOptionsInfo::getInstance(), "Lumo3");
    // Has to exist before the call, since the dialog is modal and would otherwise wait for a
    // click. It also records the text, title and icon that the checks below read.
    ModalAnswer answer{QMessageBox::StandardButton(button)};
    QCOMPARE(controller.handleCalibrationFailure(nullptr, status), stands);
    if (text.isEmpty()) {
        QVERIFY(answer.seen.isEmpty());
        return;
    }
    QCOMPARE(answer.seen, QStringList{text});
    QCOMPARE(answer.titles.first(), Customization::getInstance()->applicationName());
    // The missed luminance is only a warning, because the user can go on from it; the other
    // failures shown are critical.
    QCOMPARE(answer.icons.first(), status == 9 ? QMessageBox::Warning : QMessageBox::Critical);
}

void tst_EditionMonitorController::connectionThread()
{
    ConnectionThread thread;
    QSignalSpy finished(&thread, &DisplayControllerThread::sgConnectFinished);
    thread.start();
    QVERIFY(thread.wait(5000));
    // QSignalSpy records on the thread that sends the signal, so after wait() the result is there
    // without running the event loop.
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("No controller.")));

    CountingController controller;
    controller.code = 3;
    thread.setController(&controller);
    // The same thread object is started again after it has finished. Each run connects afresh and
    // replaces the result code: 3 here, then 0.
    thread.start();
    QVERIFY(thread.wait(5000));
    QCOMPARE(finished.at(1).at(0).toBool(), false);
    QCOMPARE(thread.resultCode(), 3);
    controller.code = 0;
    thread.start();
    QVERIFY(thread.wait(5000));
    QCOMPARE(finished.at(2).at(0).toBool(), true);
    QCOMPARE(thread.resultCode(), 0);
}

void tst_EditionMonitorController::firmwareScan_data()
{
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<int>("refused");
    QTest::addColumn<bool>("found");
    // Index 2 cannot be selected, so the scan must log this, skip it and go on to 5 instead of
    // giving up.
    QTest::newRow("2 refused, 5 passes") << QList<int>{2, 5} << 2 << true;
    // Nothing is refused here. Index 2 is selected but reports 1.1, which is too old, and 5
    // reports 1.2.
    QTest::newRow("2 too old, 5 passes") << QList<int>{2, 5} << -1 << true;
    QTest::newRow("only 2") << QList<int>{2} << -1 << false;
    QTest::newRow("none") << QList<int>{} << -1 << false;
}

void tst_EditionMonitorController::firmwareScan()
{
    QFETCH(QList<int>, indices);
    QFETCH(int, refused);
    QFETCH(bool, found);
    auto* controller = new CountingController;
    for (int index : indices)
        controller->indices.push_back((unsigned short)index);
    controller->refusedIndex = refused;
    // The lambda refers to a local variable of this function, so the maker has to be replaced
    // before the test returns.
    DisplayControllers::setMaker([&](const DisplayInfo*, PreCalBrightnessModel*) { return controller; });
    DisplayControllers::install();
    // The log may already hold this line from an earlier row, so only the increase is compared.
    const int skippedBefore = PalimorTest::displayLogText().count(QStringLiteral("Could not set display index 2. Skipping."));
    FirmwareVersionThread thread;
    thread.setController(controller);
    QSignalSpy finished(&thread, &DisplayControllerThread::sgConnectFinished);
    thread.start();
    QVERIFY(thread.wait(5000));
    // One signal for the whole scan, not one for each index tried.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), found);
    QCOMPARE(controller->scannedFor, Customization::getInstance()->displayModelName());
    // Disconnected exactly once, whether or not a display passed and however many were tried.
    QCOMPARE(controller->disconnects, 1);
    // Checked only when a display passed, as the scan must then end with that display selected.
    // Otherwise selected is just the last index tried, or still -1.
    if (found)
        QCOMPARE(controller->selected, 5);
    QCOMPARE(PalimorTest::displayLogText().count(QStringLiteral("Could not set display index 2. Skipping.")),
             skippedBefore + (refused == 2 ? 1 : 0));
    DisplayControllers::clear();
    DisplayControllers::setMaker(nullptr);
}

// Runs the same scan with the real controller. No monitor is attached, so it ends at the empty
// scan and reports false.
void tst_EditionMonitorController::firmwareScanWithTheShippedLibrary()
{
    DisplayController controller(DisplayProfileOptionsInfo::getInstance(), "Lumo3");
    FirmwareVersionThread thread;
    thread.setController(&controller);
    QSignalSpy finished(&thread, &DisplayControllerThread::sgConnectFinished);
    thread.start();
    QVERIFY(thread.wait(5000));
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY(lastLines(1).contains(QStringLiteral("No Marsk displays connected.")));
}

void tst_EditionMonitorController::registryKeepsOneControllerPerDisplay()
{
    // Counts the calls of the maker. The three requests below, two for display 7 and one for
    // display 8, may make only two controllers.
    int made = 0;
    DisplayControllers::setMaker([&](const DisplayInfo*, PreCalBrightnessModel*) {
        ++made;
        return new CountingController;
    });
    DisplayControllers::install();
    DisplayProfileOptionsInfo* options = DisplayProfileOptionsInfo::getInstance();
    options->setDisplayIndex(7);
    BaseDisplayController* first = Customization::getInstance()->displayController();
    QVERIFY(first);
    QCOMPARE(Customization::getInstance()->displayController(), first);
    options->setDisplayIndex(8);
    BaseDisplayController* second = Customization::getInstance()->displayController();
    QVERIFY(second && second != first);
    QCOMPARE(made, 2);

    // The kept controllers follow the default display instrument.
    DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::vexaName);
    Customization::getInstance()->onDefaultDisplayDeviceChanged();
    const std::string model = DeviceSettings::instance()->defaultDisplayDeviceModel();
    // Display 8 is the current one by now, so the first controller shows that a change of
    // instrument reaches every kept controller, not just the current one.
    QCOMPARE(first->deviceName(), model);
    QCOMPARE(second->deviceName(), model);
    DisplayControllers::clear();
    DisplayControllers::setMaker(nullptr);
}

void tst_EditionMonitorController::editionHooks()
{
    auto* controller = new CountingController;
    DisplayControllers::setMaker([&](const DisplayInfo*, PreCalBrightnessModel*) { return controller; });
    DisplayControllers::install();
    int code = -1;
    controller->code = 3;
    QVERIFY(!DisplayControllers::checkConnection(code));
    QCOMPARE(code, 3);
    QCOMPARE(controller->connects, 1);
    // The connection failed, yet it is still followed by a disconnect.
    QCOMPARE(controller->disconnects, 1);
    // No library display behind the double: no time, but connected and disconnected.
    controller->code = 0;
    // Starts with a valid time, so an invalid one afterwards proves that the hook has overwritten
    // it.
    QDateTime time = QDateTime::currentDateTime();
    Customization::getInstance()->calibrationTime(time, 1);
    QVERIFY(!time.isValid());
    QCOMPARE(controller->connects, 2);
    QCOMPARE(controller->disconnects, 2);
    time = QDateTime::currentDateTime();
    // Preset 4 also clears the time but without connecting, so the count of connects stays at 2.
    Customization::getInstance()->calibrationTime(time, 4);
    QVERIFY(!time.isValid());
    QCOMPARE(controller->connects, 2);
    // A display that is none of the edition's monitors needs no connection.
    QVERIFY(Customization::getInstance()->useHardwareCalibration(code));
    // The variable still held 3 from checkConnection(), so the 0 was written by
    // useHardwareCalibration().
    QCOMPARE(code, 0);
    QCOMPARE(controller->connects, 2);
    DisplayControllers::clear();
    DisplayControllers::setMaker(nullptr);
}

// The edition's monitors get the edition controller, built-in panels the
// backlight controller once the brightness model is handed in, other
// displays the DDC controller, a display id without a display none.
void tst_EditionMonitorController::eachKindOfDisplayGetsItsController()
{
    DisplayControllers::clear();
    // Without a maker the registry chooses the kind of controller itself, which is what this test
    // is about.
    DisplayControllers::setMaker(nullptr);
    DisplayControllers::install();
    DisplayInfo edition;
    edition.name = QStringLiteral("TG1640-4K");
    edition.displayId = 11;
    DisplayInfo other;
    other.name = QStringLiteral("MKW 27Q");
    other.displayId = 12;
    // The display list is shared by the process, so it is kept here and put back at the end.
    const DisplayInfoList before = DisplaySelector::getInstance()->displays();
    DisplaySelector::getInstance()->setDisplays({edition, other});
    DisplayProfileOptionsInfo* options = DisplayProfileOptionsInfo::getInstance();
    const int logged = PalimorTest::displayLogText().count(QStringLiteral("NOT an Apple Display - will try Keldor DDC"));

    options->setDisplayIndex(11);
    QVERIFY(dynamic_cast<DisplayController*>(Customization::getInstance()->displayController()));
    options->setDisplayIndex(12);
    auto* ddc = dynamic_cast<KeldorDisplayController*>(Customization::getInstance()->displayController());
    QVERIFY(ddc);
    QCOMPARE(ddc->options(), options);
    QCOMPARE(PalimorTest::displayLogText().count(QStringLiteral("NOT an Apple Display - will try Keldor DDC")),
             logged + 1);
    options->setDisplayIndex(13);
    // No display in the list has the id 13, so there is no controller, rather than the one of the
    // display before.
    QVERIFY(!Customization::getInstance()->displayController());

    // A built-in panel: without the brightness model the DDC controller; with
    // it the backlight controller takes over and stays.
    DisplayInfo panel;
    panel.name = QStringLiteral("Built-in Retina Display");
    panel.displayId = 14;
    DisplaySelector::getInstance()->setDisplays({edition, other, panel});
    options->setDisplayIndex(14);
    // The flag in the options marks the current display as a panel, not its name; further down it
    // is cleared again for display 12.
    options->setAppleDisplay(true);
    PreCalBrightnessModel brightness(options);
    // This request makes the registry keep a DDC controller for display 14, so the next one tests
    // that the brightness model replaces a controller already kept.
    QVERIFY(dynamic_cast<KeldorDisplayController*>(Customization::getInstance()->displayController()));
    const int applesLogged = PalimorTest::displayLogText().count(QStringLiteral("Apple Display - will try PQJ"));
    auto* apple =
        dynamic_cast<AppleDisplayController*>(Customization::getInstance()->displayController(nullptr, &brightness));
    QVERIFY(apple);
    QCOMPARE(PalimorTest::displayLogText().count(QStringLiteral("Apple Display - will try PQJ")), applesLogged + 1);
    // Once made, the backlight controller is returned even when no model is passed; the choice
    // does not fall back to DDC.
    QCOMPARE(Customization::getInstance()->displayController(), apple);
    QCOMPARE(Customization::getInstance()->displayController(nullptr, &brightness), apple);
    // The edition's monitor stays the edition's, the model or not.
    options->setDisplayIndex(11);
    QVERIFY(dynamic_cast<DisplayController*>(Customization::getInstance()->displayController(nullptr, &brightness)));
    // Not marked as a panel: the DDC controller, the model or not.
    options->setAppleDisplay(false);
    options->setDisplayIndex(12);
    // Compared with the pointer from the start of the test: display 12 still has its first
    // controller, although other displays were current in between.
    QCOMPARE(Customization::getInstance()->displayController(nullptr, &brightness), ddc);

    // Done while the local brightness model still exists, because the registry was given a pointer
    // to it.
    DisplayControllers::clear();
    DisplaySelector::getInstance()->setDisplays(before);
}

// The .moc file is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
PALIMOR_TEST_MAIN(tst_EditionMonitorController)
#include "tst_EditionMonitorController.moc"
