// The library's logger and log files, the observer interfaces and the
// calibration thread's cancel and completion.

#include "CalibrationTestSupport.h"
#include "FileObserver.h"
#include "IMeasureObserver.h"
#include "ObserverThread.h"
#include "RgbColorValue.h"
#include "YxyColorValue.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using namespace CalibrationTest;

namespace loggertest {

// Logs one general line and one category line from its own thread.
class LoggingThread : public ObserverThread
{
protected:
    // Covers the four kinds of output, a general line, a category line, a status code and an
    // error, so that the test can follow each one from this thread to the observers and files.
    void run() override
    {
        Logger::getInstance()->message(QStringLiteral("line from the calibration thread"));
        Logger::getInstance()->message(Logger::LOG_CONNECTION, QStringLiteral("traffic from the calibration thread"));
        Logger::getInstance()->statusMessage(IMessageObserver::CAL_SET_PRESET);
        Logger::getInstance()->error(QStringLiteral("src/Run.cpp"), QStringLiteral("error from the calibration thread"));
    }
};

// The three overrides do nothing, so the tests see only what the base class does in done(),
// cancel() and the setters.
class TestMeasureObserver : public IMeasureObserver
{
public:
    void display() override {}
    void measure() override {}
    void complete(int) override {}
};

// Marks every text it is asked for in one context, so a test sees which context a lookup used.
class ContextTranslator : public QTranslator
{
public:
    explicit ContextTranslator(const char* context) : m_context(context) {}
    // No translation file is loaded, so the base class would report itself empty. Answering false
    // makes Qt treat this as a translator with content.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        // The byte array compares the characters, not the pointers. A null string tells Qt that
        // there is no translation here, and the lookup falls back to the source text, which stays
        // unmarked.
        if (m_context != context)
            return QString();
        return QStringLiteral("<") + QString::fromUtf8(sourceText) + QStringLiteral(">");
    }

private:
    QByteArray m_context;
};

// Returns a marker for a file that cannot be opened, so that a missing file and an empty one give
// different results in a comparison.
QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

}

using namespace loggertest;

// All slots write through the one Logger instance. The recorders attach themselves when they are
// created, so each slot creates its own and sees only the lines logged from then on.
class CalibrationLoggerTest : public QObject
{
    Q_OBJECT

private slots:
    void errorLinesAndFormats();
    void byteDumpsVectorsAndMatrices();
    void statusCodes();
    void observersAttachAndDetach();
    void calibrationThreadLinesAreCarriedOver();
    void filesAreEmptiedAtTheFirstLine();
    void enhancedLoggingUsesASubFolder();
    void doneBeforeAThreadOrAfterCancel();
    void doneWithoutTargetOrMeasurement();
    void acceptedMeasurement();
    void resultTexts_data();
    void resultTexts();
    void resultTextsUseTheCallersContext_data();
    void resultTextsUseTheCallersContext();
    void cancelAndCompletion();
    void runWithoutObserver();
    void threadHelpers();
};

void CalibrationLoggerTest::errorLinesAndFormats()
{
    LogRecorder log;
    Logger::getInstance()->error(QStringLiteral("ColorCalibration/Source/CalibrateThread.cpp:181"),
                                 QStringLiteral("No measurement observers."));
    // The directory part of the path is dropped and the line number kept.
    QCOMPARE(log.lines.last(), QStringLiteral("ERROR CalibrateThread.cpp:181 : No measurement observers."));
    QCOMPARE(Logger::hex2arg(10), QStringLiteral("0x0a"));
    QCOMPARE(Logger::hex2arg(255), QStringLiteral("0xff"));
    // Seven is a minimum width: 1.0000 has six characters and gets one trailing space, while
    // -12.5000 has eight and is not shortened.
    QCOMPARE(Logger::float7arg(1.0), QStringLiteral("1.0000 "));
    QCOMPARE(Logger::float7arg(-12.5), QStringLiteral("-12.5000"));
}

void CalibrationLoggerTest::byteDumpsVectorsAndMatrices()
{
    LogRecorder log;
    CategoryRecorder files;
    Logger* logger = Logger::getInstance();
    logger->message(QStringLiteral("Header"), Logger::ByteVector_t{});
    // A byte dump starts with an empty line and its header, and with no bytes it ends there.
    QCOMPARE(log.lines, (QStringList{QString(), QStringLiteral("Header")}));
    logger->message(Logger::LOG_CONNECTION, QStringLiteral("Frame"), Logger::ByteVector_t{0x6E, 0x05});
    // The recorder keeps one list per log category, indexed by the category's number; 1 is the
    // connection log. Each byte gets its own line with its index.
    QCOMPARE(files.lines[1], (QStringList{QString(), "Frame", "[0] = 0x6e", "[1] = 0x05"}));
    logger->message(Logger::LOG_POSTLUT, QStringLiteral("LUTs"), {1.0}, {0.5}, {0.25});
    // The three vectors are the red, green and blue channels, printed side by side with one line
    // per index.
    QCOMPARE(files.lines[4], (QStringList{"LUTs", "[0]:\t R G B = 1.0000 \t 0.5000 \t 0.2500 "}));
    logger->message(Logger::LOG_POSTLUT, QStringLiteral("LUTs"), {1.0, 2.0}, {0.5}, {0.25});
    // Channels of different length are not printed up to the shortest; one line giving the three
    // sizes takes the place of the values.
    QCOMPARE(files.lines[4].last(), QStringLiteral("Size mismatch in DoubleVector: r=2, g=1, b=1"));
    logger->matrixMessage(Logger::LOG_ENGINE_DATA, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    // One header and three matrix rows, which makes four entries. The line break in front of the
    // header is part of the first entry, not an entry of its own.
    QCOMPARE(files.lines[2].size(), 4);
    QCOMPARE(files.lines[2][0], QStringLiteral("\n3x3 color matrix ---------------------------------"));
    QCOMPARE(files.lines[2][1], QStringLiteral("\t1.0000 \t 0.0000 \t 0.0000 "));
    // General lines also land in the default file, category lines only in theirs.
    QVERIFY(files.lines[6].contains(QStringLiteral("Header")));
    QVERIFY(!log.contains(QStringLiteral("Frame")));
}

void CalibrationLoggerTest::statusCodes()
{
    LogRecorder log;
    CategoryRecorder files;
    Logger::getInstance()->statusMessage(3);
    Logger::getInstance()->statusMessage(16);
    // Observers receive the bare number, whether or not it has a name. The default file gets a
    // text instead, with UNKNOWN for a code such as 16 that has none.
    QCOMPARE(log.statuses, (QList<int>{3, 16}));
    QCOMPARE(files.lines[6], (QStringList{"Status code IMessageObserver::CAL_MEASURE_PATCHES_1.", "Status code 16 UNKNOWN."}));
    Logger::getInstance()->statusMessage(10);
    QCOMPARE(files.lines[6].last(), QStringLiteral("Status code IMessageObserver::CAL_WARN_LUMINANCE_ACCURACY."));
}

void CalibrationLoggerTest::observersAttachAndDetach()
{
    LogRecorder never;
    Logger* logger = Logger::getInstance();
    // The recorder attached itself when it was created, so this detach takes effect, and the
    // message below must not reach it.
    QVERIFY(logger->detach(static_cast<IMessageObserver*>(&never)));
    LogRecorder twice;
    QVERIFY(logger->attach(static_cast<IMessageObserver*>(&twice)));
    logger->message(QStringLiteral("once"));
    // Attaching does not filter duplicates: an observer attached twice gets every message twice.
    QCOMPARE(twice.count(QStringLiteral("once")), 2);
    QVERIFY(never.lines.isEmpty());
}

void CalibrationLoggerTest::calibrationThreadLinesAreCarriedOver()
{
    QTemporaryDir dir;
    FileObserver files;
    files.setLogDirectory(dir.path());
    Logger* logger = Logger::getInstance();
    logger->attach(&files);
    LogRecorder log;
    LoggingThread thread;
    // The logger has to know the thread before it starts, so that the lines produced there can be
    // carried over.
    QVERIFY(logger->attach(&thread));
    thread.start();
    QVERIFY(thread.wait(5000));
    // wait() blocks this thread without running its event loop, so lines handed over as events are
    // still pending. Without this call they would not have arrived before the line from the main
    // thread and the checks.
    QCoreApplication::processEvents();
    logger->message(QStringLiteral("line from the main thread"));
    QVERIFY(logger->detach(&thread));
    // The logger outlives this function, so the local file observer has to be detached before it
    // is destroyed. It also ends the writing before the files are read.
    logger->detach(&files);

    // Exactly one: a line that was delivered both directly and through the carry-over would count
    // twice.
    QCOMPARE(log.count(QStringLiteral("line from the calibration thread")), 1);
    QCOMPARE(log.statuses, QList<int>{IMessageObserver::CAL_SET_PRESET});
    const QString defaultLog = fileText(dir.path() + QStringLiteral("/Default.log"));
    // Every line once in the default file, wherever it was produced.
    QCOMPARE(log.count(QStringLiteral("ERROR Run.cpp : error from the calibration thread")), 1);
    QCOMPARE(defaultLog.count(QStringLiteral("line from the calibration thread")), 1);
    QCOMPARE(defaultLog.count(QStringLiteral("line from the main thread")), 1);
    QCOMPARE(defaultLog.count(QStringLiteral("Status code IMessageObserver::CAL_SET_PRESET.")), 1);
    QCOMPARE(defaultLog.count(QStringLiteral("ERROR Run.cpp : error from the calibration thread")), 1);
    QCOMPARE(fileText(dir.path() + QStringLiteral("/Connection.log")).count(QStringLiteral("traffic from")), 1);
}

void CalibrationLoggerTest::filesAreEmptiedAtTheFirstLine()
{
    QTemporaryDir dir;
    const QStringList names{"Compression.log", "Connection.log", "QuartzelData.log", "PreLUT.log",
                            "PostLUT.log",     "Uniformity.log", "Default.log"};
    // Each file gets old content first. The file object goes out of scope at the end of each pass,
    // which closes it and writes the text to disk.
    for (const QString& name : names) {
        QFile old(dir.path() + '/' + name);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("from the last run\n");
    }
    FileObserver files;
    files.setLogDirectory(dir.path() + QStringLiteral("/"));
    // The trailing slash given above is dropped, and the path is reported with the platform's
    // separators.
    QCOMPARE(files.logDirectory(), QDir::toNativeSeparators(dir.path()));
    files.update(Logger::LOG_PRELUT, "first");
    // The first line fixed the folder, so a change after it has no effect on the files: the second
    // line still goes to the old place, and the new folder is not even created.
    files.setLogDirectory(dir.path() + QStringLiteral("/elsewhere"));
    files.update(Logger::LOG_PRELUT, "second");
    for (const QString& name : names) {
        // One line for a single category empties all seven files, not just its own. Six end up
        // empty, and the one written to holds both new lines but nothing from the last run.
        const QString expected = name == QLatin1String("PreLUT.log") ? QStringLiteral("first\nsecond\n") : QString();
        QCOMPARE(fileText(dir.path() + '/' + name), expected);
    }
    QVERIFY(!QDir(dir.path() + QStringLiteral("/elsewhere")).exists());
}

void CalibrationLoggerTest::enhancedLoggingUsesASubFolder()
{
    QTemporaryDir dir;
    QFile old(dir.path() + QStringLiteral("/Default.log"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("kept\n");
    // Closed by hand because the object lives until the end of the function and the text must be
    // on disk before the observer starts.
    old.close();
    FileObserver files;
    files.setLogDirectory(dir.path());
    files.setEnhancedLogging(true);
    files.update(Logger::LOG_DEFAULT, "run line");
    // The sub folder's name consists of five two-digit groups joined by dashes, such as
    // 01-02-03-04-05.
    QVERIFY(files.logDirectory().contains(QRegularExpression(QStringLiteral("/\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d/$"))));
    // With enhanced logging the folder is reported with a trailing slash, so the file name is
    // appended directly.
    QCOMPARE(fileText(files.logDirectory() + QStringLiteral("Default.log")), QStringLiteral("run line\n"));
    // The file in the parent folder is neither emptied nor extended, so earlier content survives a
    // run with enhanced logging.
    QCOMPARE(fileText(dir.path() + QStringLiteral("/Default.log")), QStringLiteral("kept\n"));
}

void CalibrationLoggerTest::doneBeforeAThreadOrAfterCancel()
{
    LogRecorder log;
    TestMeasureObserver observer;
    QSignalSpy refresh(&observer, &IMeasureObserver::sgRefreshMonitor);
    CVAL::YxyColorValue value({100, 0.3, 0.3});
    QVERIFY(!observer.done(value));
    QVERIFY(log.contains(QStringLiteral("No thread connection.")));
    observer.cancel(7);
    // cancel() without a thread logs the same line as done(), which makes two.
    QCOMPARE(log.count(QStringLiteral("No thread connection.")), 2);

    BaseController controller;
    CVAL::RgbColorValue target(QColor(1, 2, 3));
    CVAL::YxyColorValue measured;
    QVERIFY(observer.setThread(&controller.calibrationThread()));
    QVERIFY(observer.setTarget(&target));
    QVERIFY(observer.setMeasurement(&measured));
    observer.cancel(7);
    // The observer passes the cancel on: the thread holds both the flag and the code 7.
    QCOMPARE(controller.calibrationThread().currentResultCode(), 7);
    QVERIFY(controller.calibrationThread().isCanceledFlagSet());
    log.clear();
    // After a cancel done() returns true, yet the value is discarded: the measurement keeps its
    // zero and no refresh is signalled. True therefore does not mean that a measurement was
    // stored.
    QVERIFY(observer.done(value));
    QVERIFY(log.contains(QStringLiteral("Thread canceled.")));
    QCOMPARE(measured.Y(), 0.0);
    QCOMPARE(refresh.count(), 0);
}

void CalibrationLoggerTest::doneWithoutTargetOrMeasurement()
{
    LogRecorder log;
    BaseController controller;
    TestMeasureObserver observer;
    QVERIFY(!observer.setThread(nullptr));
    QVERIFY(observer.setThread(&controller.calibrationThread()));
    // A null target is accepted here and only noticed by done(), whereas a null thread or
    // measurement is refused by its setter at once.
    QVERIFY(observer.setTarget(nullptr));
    CVAL::YxyColorValue value({1, 0.3, 0.3});
    QVERIFY(!observer.done(value));
    QVERIFY(log.contains(QStringLiteral("Target has not been set.")));
    CVAL::RgbColorValue target(QColor(255, 255, 255));
    // With a target in place done() gets past its first check and reaches the one for the
    // measurement.
    observer.setTarget(&target);
    QVERIFY(!observer.setMeasurement(nullptr));
    QVERIFY(!observer.done(value));
    QVERIFY(log.contains(QStringLiteral("Measurement has not been set.")));
    // Without any explicit numbering the observer reports target 1 of 1.
    QCOMPARE(observer.targetNumber(), 1ul);
    QCOMPARE(observer.targetCount(), 1ul);
}

void CalibrationLoggerTest::acceptedMeasurement()
{
    LogRecorder log;
    CategoryRecorder files;
    BaseController controller;
    TestMeasureObserver observer;
    QSignalSpy refresh(&observer, &IMeasureObserver::sgRefreshMonitor);
    CVAL::RgbColorValue target(QColor(255, 128, 0));
    CVAL::YxyColorValue measured;
    observer.setThread(&controller.calibrationThread());
    observer.setTarget(&target);
    observer.setMeasurement(&measured);
    CVAL::YxyColorValue value({120.5, 0.3127, 0.329});
    QVERIFY(observer.done(value));
    // The value is copied into the variable registered with setMeasurement(), so that variable has
    // to outlive the call.
    QCOMPARE(measured.coordinates(), value.coordinates());
    QCOMPARE(refresh.count(), 1);
    const QString line = QStringLiteral("Target RGB, Measurement Yxy = 255\t128\t0\t\t120.5\t0.3127\t0.329");
    const int entered = log.lines.indexOf(QStringLiteral("entered IMeasureObserver::done"));
    const int check = log.lines.indexOf(QStringLiteral("Thread not canceled"));
    const int doneLine = log.lines.indexOf(QStringLiteral("done: %1.").arg(line));
    // The positions prove the order: entry, then the cancel check, then the accepted value.
    // indexOf gives -1 for a line that is absent, hence the test against zero.
    QVERIFY(entered >= 0 && check > entered && doneLine > check);
    // The engine data log gets the bare values, without the prefix and full stop of the general
    // line.
    QCOMPARE(files.lines[Logger::LOG_ENGINE_DATA], QStringList{line});
    CVAL::RgbColorValue shown;
    // The target comes back as a copy through the argument.
    QVERIFY(observer.target(shown));
    QCOMPARE(shown.G(), 128.0);
}

void CalibrationLoggerTest::resultTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << "Calibration successful";
    // Some codes have a full text, some, like 9, answer with just their name, and codes without an
    // entry, here 35 and -1, get a general text that contains the number.
    QTest::newRow("3") << 3
                       << "Could not initialize the colorspace of the display.\nError communicating with the display.\n"
                          "Please verify the USB connection.\n\nPower cycle the display, restart the application and try again.\n";
    QTest::newRow("9") << 9 << "SET_LUMINANCE_FAILED";
    QTest::newRow("34") << 34 << "Timeout waiting for measurement.\nPlease restart the application and try again.";
    QTest::newRow("35") << 35 << "Unknown error 35 occurred. Please restart the application and try again.";
    QTest::newRow("-1") << -1 << "Unknown error -1 occurred. Please restart the application and try again.";
}

void CalibrationLoggerTest::resultTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(IMeasureObserver::resultText(code), text);
}

void CalibrationLoggerTest::resultTextsUseTheCallersContext_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << 1 << "<Calibration successful>";
    // Two pairs of marks show that the message and the hint after it are looked up separately and
    // then joined.
    QTest::newRow("with hint") << 12
                               << "<Could not measure calibration color patches.\n><Please restart the application and "
                                  "try again.>";
    // A code name is not passed through translation, so it carries no marks.
    QTest::newRow("code name") << 30 << "SET_UNIFORMITY_FAILED";
    QTest::newRow("unknown") << 40 << "<Unknown error 40 occurred. Please restart the application and try again.>";
}

void CalibrationLoggerTest::resultTextsUseTheCallersContext()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    ContextTranslator translator("ResultTextHost");
    QCoreApplication::installTranslator(&translator);
    const QString shown = IMeasureObserver::resultText(code, "ResultTextHost");
    // The translator answers for the first context only, so marks in this text would show that the
    // lookup ignored the context given by the caller.
    const QString other = IMeasureObserver::resultText(code, "ResultTextOtherHost");
    // Removed before the comparisons, because a failing one leaves the function at once.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(shown, text);
    QVERIFY(!other.contains(QLatin1Char('<')));
}

void CalibrationLoggerTest::cancelAndCompletion()
{
    LogRecorder log;
    BaseController controller;
    CalibrateThread& thread = controller.calibrationThread();
    QSignalSpy complete(&thread, &CalibrateThread::sgComplete);
    thread.emptyAndComplete(5);
    // Completion does three things: it emits the signal with the given code, reports the empty
    // status and calls the controller's enable once.
    QCOMPARE(complete.count(), 1);
    QCOMPARE(complete.last().at(0).toInt(), 5);
    QCOMPARE(log.statuses, QList<int>{IMessageObserver::CAL_EMPTY});
    QCOMPARE(controller.enables, 1);

    QVERIFY(!thread.canceled());
    thread.cancel(34);
    QVERIFY(controller.checkCanceled());
    thread.emptyAndComplete(5);
    // Still one: while a cancel is pending emptyAndComplete() does not signal its own code, and
    // the controller's check does not signal either.
    QCOMPARE(complete.count(), 1);
    // Every check while the cancel is pending reports it again.
    QVERIFY(thread.canceled());
    QVERIFY(thread.canceled());
    // One signal from the normal completion and one from each of the two checks above. The last
    // carries 34, the code given to cancel(), not the 5 of the later completion.
    QCOMPARE(complete.count(), 3);
    QCOMPARE(complete.last().at(0).toInt(), 34);
    QVERIFY(log.contains(QStringLiteral("Thread Canceled.")));
    thread.resetStatus();
    QVERIFY(!thread.canceled());
    // The reset clears the flag and also puts the result code back to 1, the code for success.
    QCOMPARE(thread.currentResultCode(), 1);
}

void CalibrationLoggerTest::runWithoutObserver()
{
    LogRecorder log;
    BaseController controller;
    CalibrateThread& thread = controller.calibrationThread();
    QSignalSpy complete(&thread, &CalibrateThread::sgComplete);
    // Set before start(), since the new thread may read it as soon as it runs.
    thread.operation = CalibrateThread::OPERATION_CONTRAST;
    thread.start();
    QVERIFY(thread.wait(5000));
    // Delivers what the finished thread left in this thread's event queue, before the signal and
    // the log are checked.
    QCoreApplication::processEvents();
    QCOMPARE(complete.count(), 1);
    // Without an observer the run must end by itself and still report completion, with a failure
    // code, so that a caller waiting for the signal is not left hanging.
    QCOMPARE(complete.last().at(0).toInt(), int(IMeasureObserver::INIT_CALIBRATION_FAILED));
    QVERIFY(log.contains(QStringLiteral("No measurement observers.")));
}

void CalibrationLoggerTest::threadHelpers()
{
    QList<int> slept;
    CalibrationClock::setTimeScale(1.0);
    // The sleeper replaces real waiting and records the requested times, and a scale of 1.0 keeps
    // them unchanged.
    CalibrationClock::setSleeper([&slept](int ms) { slept << ms; });
    BaseController controller;
    controller.calibrationThread().settle(0);
    controller.calibrationThread().settle(250);
    // The lambda refers to a local list, so it must not stay installed after this function.
    CalibrationClock::setSleeper({});
    // Zero stands for the default of 1000 ms; any other time, here 250, is passed on.
    QCOMPARE(slept, (QList<int>{1000, 250}));

    CVAL::YxyColorValue a({100, 0.3, 0.4});
    CVAL::YxyColorValue b({50, 0.2, 0.2});
    CVAL::YxyColorValue mean;
    controller.calibrationThread().averageYxy(&a, &b, &mean);
    // The mean is taken for each component: (100 + 50) / 2 is 75 and (0.3 + 0.2) / 2 is 0.25. In
    // doubles 0.4 + 0.2 is slightly above 0.6, so its half is written out in full, because the
    // vectors are compared exactly.
    QCOMPARE(mean.coordinates(), (std::vector<double>{75, 0.25, 0.30000000000000004}));
    CVAL::YxyColorValue c({1, 0, 0});
    CVAL::YxyColorValue d({4, 0, 4});
    // The distance covers all three components: the differences are 3, 0 and 4, and the root of 9
    // + 0 + 16 is 5.
    QCOMPARE(controller.calibrationThread().deltaYxy(&c, &d), 5.0);
    QCOMPARE(CalibrateThread::quvIlluminant(ColorCalibrator::D50), 1);
    QCOMPARE(CalibrateThread::quvIlluminant(ColorCalibrator::D75), 4);
    // A value outside the enumeration gives -1 and not an index, so callers have to check before
    // using the result.
    QCOMPARE(CalibrateThread::quvIlluminant(ColorCalibrator::eCIEIlluminant(7)), -1);
}

PALIMOR_TEST_GUILESS_MAIN(CalibrationLoggerTest)
#include "tst_CalibrationLogger.moc"
