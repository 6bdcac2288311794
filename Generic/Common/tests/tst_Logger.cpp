#include "FileSizeLimit.h"
#include "FileUtilities.h"
#include "Logger.h"
#include "TestEnvironment.h"
#include "ModalToAnswer.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <vector>

namespace {

const QString stampPattern = QStringLiteral(R"(^\[(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\.\d{3})\]  )");

QString logPath(const QString& fileName)
{
    return FileUtilities::instance()->logFolder() + fileName;
}

QStringList readLines(const QString& fileName)
{
    QFile file(logPath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith('\n'))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split('\n');
}

}

class TestLogger : public QObject
{
    Q_OBJECT
private slots:
    void linesHaveTheirExactForm()
    {
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
        Logger* log = Logger::getInstance("FormLog.txt");
        log->info("plain text");
        log->error("/some/where/Sources/Module/Page.cpp:217", "it went wrong");
        log->error("NoFolder.cpp:5", "whole location");
        const QDateTime after = QDateTime::currentDateTime().addMSecs(1);

        const QStringList lines = readLines("FormLog.txt");
        QCOMPARE(lines.size(), 3);
        const QString expectedTails[] = {"INFO  plain text", "ERROR  Page.cpp:217 : it went wrong",
                                         "ERROR  NoFolder.cpp:5 : whole location"};
        for (int i = 0; i < 3; ++i) {
            const QRegularExpressionMatch match =
                QRegularExpression(stampPattern + QRegularExpression::escape(expectedTails[i]) + "$").match(lines[i]);
            QVERIFY2(match.hasMatch(), qPrintable(lines[i]));
            const QDateTime stamp = QDateTime::fromString(match.captured(1), "dd.MM.yyyy hh:mm:ss.zzz");
            QVERIFY2(stamp >= before && stamp <= after, qPrintable(match.captured(1)));
        }
    }

    // A full disk does not end the log: later lines are written.
    void linesAfterAFullDiskAreWritten()
    {
        Logger* log = Logger::getInstance("FullLog.txt");
        log->info("before");
        {
            PalimorTest::FileSizeLimit full(QFileInfo(logPath("FullLog.txt")).size());
            log->info("refused by the full disk");
        }
        log->info("after");
        // The refused line waits in the file's buffer and goes out with the next.
        const QStringList lines = readLines("FullLog.txt");
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].endsWith("INFO  before"));
        QVERIFY(lines[1].endsWith("INFO  refused by the full disk"));
        QVERIFY(lines[2].endsWith("INFO  after"));
    }

    void locationMacroNamesThisFile()
    {
        Logger* log = Logger::getInstance("LocationLog.txt");
        log->error(LOG_LOCATION, "here");
        const int line = __LINE__ - 1;
        const QStringList lines = readLines("LocationLog.txt");
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].endsWith(QString("ERROR  tst_Logger.cpp:%1 : here").arg(line)));
    }

    void firstUseEmptiesTheFileOnce()
    {
        QVERIFY(FileUtilities::instance()->ensureFolder(FileUtilities::instance()->logFolder()));
        QFile old(logPath("RunLog.txt"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("line of an earlier run\n");
        old.close();

        Logger* log = Logger::getInstance("RunLog.txt");
        QVERIFY(readLines("RunLog.txt").isEmpty());
        log->info("first");
        QCOMPARE(Logger::getInstance("RunLog.txt"), log);
        log->info("second");
        QCOMPARE(readLines("RunLog.txt").size(), 2);
        QVERIFY(Logger::getInstance("runlog.txt") != log);
    }

    void lineBreaksAreKeptAfterOneStamp()
    {
        Logger::getInstance("BreakLog.txt")->info("one\ntwo");
        const QStringList lines = readLines("BreakLog.txt");
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].endsWith("INFO  one"));
        QCOMPARE(lines[1], QString("two"));
    }

    void debugWritesNothing()
    {
        Logger* log = Logger::getInstance("DebugLog.txt");
        log->debug(LOG_LOCATION, "dropped");
        QVERIFY(QFileInfo::exists(logPath("DebugLog.txt")));
        QCOMPARE(QFileInfo(logPath("DebugLog.txt")).size(), 0);
    }

    void displayLogAndMainLogNames()
    {
        Logger::displayInfo(QString("display text"));
        Logger::displayInfo(static_cast<const char*>(nullptr));
        Logger::displayError("x/Display.cpp:9", "bad");
        const QStringList lines = readLines("TintoraDisplayLogger.txt");
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].endsWith("]  INFO  display text"));
        QVERIFY(lines[1].endsWith("]  INFO  "));
        QVERIFY(lines[2].endsWith("]  ERROR  Display.cpp:9 : bad"));
        QCOMPARE(Logger::mainLog(), Logger::getInstance("TintoraLogger.txt"));
    }

    void threadsWriteWholeLines()
    {
        Logger* log = Logger::getInstance("ThreadLog.txt");
        const int threadCount = 8;
        const int linesPerThread = 400;
        const QString filler(200, QChar('x'));
        std::vector<QThread*> threads;
        for (int t = 0; t < threadCount; ++t) {
            threads.push_back(QThread::create([=] {
                for (int i = 0; i < linesPerThread; ++i)
                    log->error(QString("Worker%1.cpp:%2").arg(t).arg(i), filler + QString::number(t));
            }));
        }
        for (QThread* thread : threads)
            thread->start();
        for (QThread* thread : threads) {
            QVERIFY(thread->wait(30000));
            delete thread;
        }

        const QStringList lines = readLines("ThreadLog.txt");
        QCOMPARE(lines.size(), threadCount * linesPerThread);
        const QRegularExpression whole(stampPattern + R"(ERROR  Worker(\d)\.cpp:\d+ : x{200}(\d)$)");
        for (const QString& line : lines) {
            const QRegularExpressionMatch match = whole.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line));
            QCOMPARE(match.captured(2), match.captured(3));
        }
    }

    // A log folder that cannot be made: one warning, then logging goes on quietly.
    void folderThatCannotBeMade()
    {
        const QByteArray saved = qgetenv("XDG_STATE_HOME");
        const QString state = PalimorTest::homeDir() + "/blocked-state";
        QVERIFY(QDir().mkpath(state));
        QFile blocker(state + "/Tintora");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_STATE_HOME", QFile::encodeName(state));

        QString warning;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(PalimorTest::modalToAnswer())) {
                warning = box->windowTitle() + "|" + box->text();
                box->accept();
            }
        });
        answer.start(10);
        Logger* log = Logger::getInstance("NoFolderLog.txt");
        log->info("lost");
        log->error(LOG_LOCATION, "lost too");
        qputenv("XDG_STATE_HOME", saved);

        QCOMPARE(warning, QString("Marendo|Tintora Failed to create logger at %1/Tintora/").arg(state));
        QCOMPARE(QFileInfo(state + "/Tintora").size(), 0);
    }
};

PALIMOR_TEST_MAIN(TestLogger)
#include "tst_Logger.moc"
