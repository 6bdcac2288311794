/*
 * Checks the progress control from both of its sides: the C functions with which a caller polls
 * and stops it, and the object methods through which a build reports. Both reach the same object,
 * as the handle is cast to its implementing type. A build reports steps, the poller reads a
 * percentage, and a stop request ends the build with an exception carrying the cancel status.
 */
#include "Objects/ProgressControl.h"
#include "Quartzel.h"
#include "TestEnvironment.h"

#include <QElapsedTimer>

#include <atomic>
#include <thread>

// The progress control shared by a building thread and the thread that polls
// and stops it.
class TestQuartzelProgressControl : public QObject
{
    Q_OBJECT
private slots:
    void startsAtZeroAndReportsPercent()
    {
        KZRStatus status = -1;
        QuvProgressControlRef control = QuvProgressControlObjectCreate(200, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QuvProgressControlGetCurrentValue(control, &status), 0);
        auto* building = reinterpret_cast<_QuvProgressControl*>(control);
        // Of 200 steps, 199 are 99.5 percent and read 99, so the value is rounded down. Steps past
        // the end read 100 and negative ones 0. The control lets the value fall again.
        const struct {
            int steps, percent;
        } cases[] = {{50, 25}, {199, 99}, {200, 100}, {500, 100}, {-3, 0}};
        for (const auto& c : cases) {
            building->setProgress(c.steps);
            QCOMPARE(QuvProgressControlGetCurrentValue(control, &status), c.percent);
        }
        QuvProgressControlObjectRelease(control);
    }

    void refusals()
    {
        KZRStatus status = -1;
        QVERIFY(!QuvProgressControlObjectCreate(0, &status));
        QCOMPARE(status, KZR_BAD_PARAMETER);
        QCOMPARE(QuvProgressControlGetCurrentValue(nullptr, &status), 0);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QuvProgressControlStopProcess(nullptr, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QuvProgressControlObjectRelease(nullptr);
    }

    // A build on another thread advances until the polling thread stops it;
    // the build ends with the cancel status and every value read is in range
    // and never goes back.
    void stopFromAnotherThread()
    {
        QuvProgressControlRef control = QuvProgressControlObjectCreate(100000, nullptr);
        auto* building = reinterpret_cast<_QuvProgressControl*>(control);
        // Taken before the thread starts, so the poller's release cannot destroy the object while
        // the build still uses it.
        building->retain(); // the build holds its own reference
        std::atomic<KZRStatus> buildStatus{-1};
        std::thread build([building, &buildStatus] {
            KZRStatus result = KZR_SUCCESS;
            try {
                // The step stays at 99999, so only the exception from stopHereIfRequested ends
                // this loop.
                for (int step = 0;; step = step < 99999 ? step + 1 : step) {
                    building->stopHereIfRequested();
                    building->setProgress(step);
                }
            } catch (const Quartzel::Failure& failure) {
                result = failure.status;
            }
            buildStatus = result;
            building->release();
        });
        int last = 0, readings = 0;
        bool inRange = true;
        QElapsedTimer waited;
        waited.start();
        // Five percent means 5000 steps. The ten-second limit prevents endless waiting, and last
        // >= 5 then fails below.
        while ((last < 5 || readings < 1000) && waited.elapsed() < 10000) {
            KZRStatus status = -1;
            const int value = QuvProgressControlGetCurrentValue(control, &status);
            inRange = inRange && status == KZR_SUCCESS && value >= last && value <= 100;
            last = value;
            ++readings;
        }
        KZRStatus status = -1;
        QuvProgressControlStopProcess(control, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QuvProgressControlObjectRelease(control); // the poller may let go first
        // Only after the join is buildStatus final; before it, the value could still be -1.
        build.join();
        QVERIFY(inRange);
        QVERIFY(last >= 5);
        QCOMPARE(int(buildStatus), int(KZR_STATUS_CANCELLED));
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelProgressControl)
#include "tst_QuartzelProgressControl.moc"
