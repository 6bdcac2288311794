/*
 * Drives the log streams through the shared registry and checks what reaches recording observers,
 * a log file and an attached observer thread. The slots run in the order of their declaration and
 * share the static registry: the first leaves a plain registry behind, the second replaces it with
 * the program's own, and the later ones use the streams made there. Observers live on a test's
 * stack while the streams outlive them, so a test ends by detaching what it attached.
 */
#include "ColorToolsLogger.h"
#include "FileUtilities.h"
#include "ILogMessageObserver.h"
#include "LogMessageObserver.h"
#include "LogStream.h"
#include "Logger.h"
#include "ObserverThread.h"
#include "TestEnvironment.h"

#include <QAtomicInt>
#include <QMutex>

#include <vector>

namespace {

// Keeps what a stream hands on, and notices calls that overlap.
class RecordingObserver : public ILogMessageObserver
{
public:
    void update(const std::string& text) override
    {
        // The swap from 0 to 1 fails only while another call is between this line and the
        // storeRelease() below, so overlaps counts calls that ran at the same time.
        if (!busy.testAndSetOrdered(0, 1))
            overlaps.ref();
        // The short sleep widens the window in which a second caller would find busy set.
        QThread::usleep(1);
        texts.append(QString::fromStdString(text));
        threads.append(QThread::currentThread());
        busy.storeRelease(0);
    }
    void statusUpdate(int code) override { codes.append(code); }

    QStringList texts;
    QList<QThread*> threads;
    QList<int> codes;
    QAtomicInt busy;
    QAtomicInt overlaps;
};

// Logs one error from its own thread. Once attached to the same stream, it is both the source of a
// text and an observer thread of that stream.
class LoggingThread : public ObserverThread
{
public:
    explicit LoggingThread(LogStream* stream) : m_stream(stream) {}
    void run() override { m_stream->error("Worker.cpp:3", "from the worker"); }

private:
    LogStream* m_stream;
};

}

class TestLogStreams : public QObject
{
    Q_OBJECT

    LogStream* stream(int id) { return Quvx::ColorToolsLogger::getStream(id); }

private slots:
    // Must run first: no registry exists yet.
    void emptyRegistry()
    {
        // The list starts with a null entry, so the isEmpty() check also shows that queryStream()
        // clears what the caller passed in.
        QVector<LogStream*> streams{nullptr};
        QVERIFY(!MultiLogger::getInstance()->queryStream(streams));
        QVERIFY(streams.isEmpty());
        QVERIFY(!MultiLogger::getStream(0));
    }

    void programRegistryHasSixStreams()
    {
        // The plain registry made above is not the program's registry.
        QVERIFY(!Quvx::ColorToolsLogger::getInstance());
        // The map is static and would survive the registry object, so it is emptied separately.
        MultiLogger::getInstance()->deleteAllStreams();
        delete MultiLogger::getInstance();
        // Deleting the registry leaves _instance pointing at the dead object. The member is
        // protected, so a local derived struct is used to set it to null; only then does the next
        // getInstance() create a new registry.
        struct Reset : MultiLogger { static void clear() { _instance = nullptr; } };
        Reset::clear();

        Quvx::ColorToolsLogger* registry = Quvx::ColorToolsLogger::getInstance();
        QVERIFY(registry);
        QCOMPARE(Quvx::ColorToolsLogger::getInstance(), registry);
        QVector<LogStream*> streams;
        QVERIFY(registry->queryStream(streams));
        QCOMPARE(streams.size(), 6);
        // The ids are 0 to 5 and the map is walked in ascending key order, so a stream's position
        // in the list equals its id.
        for (int id = 0; id < 6; ++id) {
            QCOMPARE(streams[id], stream(id));
            QCOMPARE(streams[id]->name(), QString("ColorTools"));
        }
        QVERIFY(!stream(6));
    }

    void takenIdKeepsFirstStream()
    {
        LogStream* first = stream(1);
        QVERIFY(!Quvx::ColorToolsLogger::getInstance()->addStream(1, "DISPLAY"));
        QCOMPARE(stream(1), first);
        QCOMPARE(first->name(), QString("ColorTools"));
    }

    void deleteStream()
    {
        MultiLogger* registry = Quvx::ColorToolsLogger::getInstance();
        // Id 42 lies outside the program's ids. Deleting it is refused before it is added and
        // works once afterwards, and the final count shows that the six streams were left alone.
        QVERIFY(!registry->deleteStream(42));
        QVERIFY(registry->addStream(42, "extra"));
        QVERIFY(registry->deleteStream(42));
        QVERIFY(!MultiLogger::getStream(42));
        QVector<LogStream*> streams;
        registry->queryStream(streams);
        QCOMPARE(streams.size(), 6);
    }

    void textsReachObserversInTheirForm()
    {
        RecordingObserver observer;
        LogStream* general = stream(0);
        general->error("a/b/Color.cpp:12", "no value");  // no observer yet: dropped
        QVERIFY(general->attach(&observer));
        // An error gets a prefix and loses the folders of its location: "a/b/Color.cpp:12" arrives
        // as "Color.cpp:12", while "Bare.cpp:7" stays whole. A message arrives unchanged and the
        // debug text does not arrive.
        general->error("a/b/Color.cpp:12", "no value");
        general->error("Bare.cpp:7", "whole");
        general->message("as given");
        general->debug("a.cpp:1", "dropped");
        // A number takes the other route, through statusUpdate(), and so adds nothing to texts.
        general->displayMessage(45);
        QCOMPARE(observer.texts,
                 QStringList({"ERROR Color.cpp:12 : no value", "ERROR Bare.cpp:7 : whole", "as given"}));
        QCOMPARE(observer.codes, QList<int>{45});
        QVERIFY(general->detach(&observer));
        general->message("after detach");
        QCOMPARE(observer.texts.size(), 3);
    }

    void observerAttachedTwice()
    {
        RecordingObserver observer;
        LogStream* display = stream(1);
        QVERIFY(display->attach(&observer));
        QVERIFY(display->attach(&observer));
        display->message("twice");
        QCOMPARE(observer.texts, QStringList({"twice", "twice"}));
        // One detach() ends both deliveries: "gone" leaves the count at 2. Detaching again still
        // returns true.
        QVERIFY(display->detach(&observer));
        display->message("gone");
        QCOMPARE(observer.texts.size(), 2);
        QVERIFY(display->detach(&observer));
    }

    void nullObserverIsRefused()
    {
        RecordingObserver observer;
        LogStream* link = stream(2);
        link->attach(&observer);
        // The cast selects the overload for message observers, as attach() accepts observer
        // threads too. The refusal is logged on the stream itself, so the observer attached before
        // receives it as its first text.
        QVERIFY(!link->attach(static_cast<ILogMessageObserver*>(nullptr)));
        QCOMPARE(observer.texts.size(), 1);
        QVERIFY(observer.texts[0].startsWith("ERROR LogStream.cpp:"));
        QVERIFY(observer.texts[0].endsWith(" : Tried to attach NULL message observer."));
        link->message("still one observer");
        QCOMPARE(observer.texts.size(), 2);
        link->detach(&observer);
    }

    void observerWritesIntoTheLogFile()
    {
        LogMessageObserver observer(Logger::getInstance("TintoraQualityLogger.txt"));
        stream(5)->attach(&observer);
        stream(5)->error("src/Quality.cpp:88", "out of tolerance");
        stream(5)->detach(&observer);

        QFile file(FileUtilities::instance()->logFolder() + "TintoraQualityLogger.txt");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // Only the end of the file is compared, so whatever was logged to it earlier does not
        // matter.
        QVERIFY2(text.endsWith("]  INFO  ERROR Quality.cpp:88 : out of tolerance\n"), qPrintable(text));

        // An observer may have no writer; this passes when update() simply returns.
        LogMessageObserver withoutWriter(nullptr);
        withoutWriter.update("nowhere");
    }

    void textsOfOneStreamNeverOverlap()
    {
        RecordingObserver observer;
        LogStream* measurement = stream(4);
        measurement->attach(&observer);
        std::vector<QThread*> threads;
        // Six threads with 200 errors each give the 1200 texts expected below. The observer's
        // lists have no lock of their own and rely on the stream to let one call in at a time.
        for (int t = 0; t < 6; ++t)
            threads.push_back(QThread::create([=] {
                for (int i = 0; i < 200; ++i)
                    measurement->error("Thread.cpp:1", QString::number(t));
            }));
        for (QThread* thread : threads)
            thread->start();
        for (QThread* thread : threads) {
            // A QThread must have finished before it is deleted, and all of them must be done
            // before the observer is detached.
            QVERIFY(thread->wait(30000));
            delete thread;
        }
        measurement->detach(&observer);
        QCOMPARE(observer.texts.size(), 1200);
        QCOMPARE(observer.overlaps.loadAcquire(), 0);
    }

    // What an attached observer thread logs reaches the observers on the stream's thread.
    void observerThreadHandsTextsBack()
    {
        RecordingObserver observer;
        LogStream* scanner = stream(3);
        scanner->attach(&observer);
        LoggingThread worker(scanner);
        QVERIFY(scanner->attach(&worker));
        worker.start();
        QVERIFY(worker.wait(10000));
        // The worker has already ended, yet nothing has arrived: its text waits for this thread's
        // event loop, which QTRY_COMPARE runs while it polls.
        QVERIFY(observer.texts.isEmpty());
        QTRY_COMPARE(observer.texts, QStringList{"ERROR Worker.cpp:3 : from the worker"});
        QCOMPARE(observer.threads, QList<QThread*>{QThread::currentThread()});

        // Emitted on the test's own thread, these signals arrive before emit returns, so the
        // results are compared without waiting.
        emit worker.sgError("Other.cpp:4", "signalled");
        emit worker.sgMessage(7);
        QCOMPARE(observer.texts.last(), QString("ERROR Other.cpp:4 : signalled"));
        QCOMPARE(observer.codes, QList<int>{7});

        QVERIFY(scanner->detach(&worker));
        emit worker.sgMessage(QString("not connected"));
        // The two texts are the worker's own and "signalled"; the one emitted after detach() is
        // not added.
        QCOMPARE(observer.texts.size(), 2);
        scanner->detach(&observer);
    }
};

PALIMOR_TEST_MAIN(TestLogStreams)
#include "tst_LogStreams.moc"
