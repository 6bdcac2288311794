// The program's start as a new user meets it: the whole start-up sequence
// (StartUp::run, the staged program's resources) in a fresh home folder, timed
// from the process start to the landing page's first paint, the resident
// memory then, and the first opening of the display and the printer profiling
// roads (the landing page's buttons), then of the scanner and device-link roads
// (the workflow selector's entries), each to the first paint of the page the
// step area shows or slides in. Those four roads make every group of pages that
// is not made at start; the other roads open on pages already made. One start
// per process: the figures are counters. A figure past its target fails the
// run (non-zero exit).
//
// Runs on the platform the environment names (QT_QPA_PLATFORM, DISPLAY), on
// the offscreen one without.

#include "AppLayout.h"
#include "SlidingStackedWidget.h"
#include "StartUp.h"
#include "TestEnvironment.h"
#include "WorkflowSelector.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace StartBench {

constexpr double LandingSeconds = 0.5;
constexpr double ResidentMegabytes = 120;
constexpr double RoadSeconds = 0.3;
// A road whose page never shows stops waiting after this long.
constexpr int RoadTimeoutMs = 20000;

// Seconds since this process started (the kernel's start time, in clock ticks).
double secondsSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Field 22; the fields after the command name's closing parenthesis start at 3.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const double started = fields.at(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9 - started;
}

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

struct Figures
{
    double landing = -1;
    double resident = -1;
    double displayRoad = -1;
    double printerRoad = -1;
    double scannerRoad = -1;
    double deviceLinkRoad = -1;
};

// Watches every event of the application: the landing page's first paint,
// then each road opened in turn until the page its step area shows paints.
class Watcher : public QObject
{
public:
    Figures figures;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (m_phase == Phase::Landing && widget->objectName() == QLatin1String("LandingPage")) {
            figures.landing = secondsSinceProcessStart();
            m_phase = Phase::Idle;
            QTimer::singleShot(0, this, [this] {
                figures.resident = residentMegabytes();
                openNextRoad();
            });
        } else if (m_phase == Phase::Road && m_stepArea && widget->window()->isVisible()
                   && (widget == m_stepArea
                       || (widget->parentWidget() == m_stepArea && widget == shownPage(m_stepArea)))) {
            *m_road = m_clock.elapsed() / 1000.0;
            roadShown();
        }
        return false;
    }

private:
    enum class Phase { Landing, Idle, Road };

    // A road: a landing page button, or with a workflow type the selector's entry for it.
    struct Road
    {
        const char* landingButton;
        eWorkflowType selectorEntry;
        double Figures::*figure;
    };

    static QWidget* mainWindow()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("MainFrame"))
                return widget;
        }
        return nullptr;
    }

    // The page a step area slides in is shown and raised above the others.
    static QWidget* shownPage(SlidingStackedWidget* stepArea)
    {
        if (!stepArea->isAnimating())
            return stepArea->currentWidget();
        const QObjectList pages = stepArea->children();
        for (auto page = pages.crbegin(); page != pages.crend(); ++page) {
            if ((*page)->isWidgetType() && static_cast<QWidget*>(*page)->isVisible())
                return static_cast<QWidget*>(*page);
        }
        return stepArea->currentWidget();
    }

    // Back on the landing page (or on the selector, for its entries), the
    // road's button; the clock runs from its click.
    void openNextRoad()
    {
        static const Road roads[] = {
            {"_printerButton", eWorkflowType::Unknown, &Figures::printerRoad},
            {"_displayButton", eWorkflowType::Unknown, &Figures::displayRoad},
            {"_selectorButton", eWorkflowType::ScannerProfile, &Figures::scannerRoad},
            {"_selectorButton", eWorkflowType::DeviceLinkProfile, &Figures::deviceLinkRoad},
        };
        QWidget* frame = mainWindow();
        if (m_roadsOpened >= int(std::size(roads)) || !frame) {
            finish();
            return;
        }
        const Road& road = roads[m_roadsOpened];
        if (m_roadsOpened > 0)
            QMetaObject::invokeMethod(frame, "onHomeButtonClicked");
        QWidget* landing = frame->findChild<QWidget*>(QStringLiteral("LandingPage"));
        auto* button = landing ? landing->findChild<QPushButton*>(QString::fromLatin1(road.landingButton)) : nullptr;
        auto* stepArea = frame->findChild<SlidingStackedWidget*>(QStringLiteral("_stepArea"));
        if (button && road.selectorEntry != eWorkflowType::Unknown) {
            button->click();
            auto* selector = frame->findChild<WorkflowSelector*>();
            button = selector ? selector->entryButton(road.selectorEntry) : nullptr;
        }
        if (!button || !stepArea) {
            finish();
            return;
        }
        m_road = &(figures.*road.figure);
        m_stepArea = stepArea;
        m_phase = Phase::Road;
        const int opened = ++m_roadsOpened;
        QTimer::singleShot(RoadTimeoutMs, this, [this, opened] {
            if (m_phase == Phase::Road && m_roadsOpened == opened)
                roadShown();
        });
        m_clock.start();
        button->click();
    }

    void roadShown()
    {
        m_phase = Phase::Idle;
        QTimer::singleShot(0, this, [this] { openNextRoad(); });
    }

    void finish()
    {
        m_phase = Phase::Idle;
        if (QWidget* frame = mainWindow())
            frame->close();
        QCoreApplication::quit();
    }

    Phase m_phase = Phase::Landing;
    QElapsedTimer m_clock;
    double* m_road = nullptr;
    QPointer<SlidingStackedWidget> m_stepArea;
    int m_roadsOpened = 0;
};

Watcher* g_watcher = nullptr;

// Runs as the application object is made, before the start-up sequence goes on.
void watchApplication()
{
    g_watcher = new Watcher;
    qApp->installEventFilter(g_watcher);
}

int g_failures = 0;

void StartToLandingPage(benchmark::State& state)
{
    Figures figures;
    for (auto _ : state) {
        qAddPreRoutine(&watchApplication);
        static int argc = 1;
        static char name[] = "Palimor";
        static char* argv[] = {name, nullptr};
        const int status = StartUp::run(argc, argv);
        if (status != StartUp::ExitNormal || !g_watcher) {
            state.SkipWithError("the program did not start");
            ++g_failures;
            return;
        }
        figures = g_watcher->figures;
        state.SetIterationTime(figures.landing);
    }
    state.counters["landingSeconds"] = figures.landing;
    state.counters["residentMB"] = figures.resident;
    state.counters["displayRoadSeconds"] = figures.displayRoad;
    state.counters["printerRoadSeconds"] = figures.printerRoad;
    state.counters["scannerRoadSeconds"] = figures.scannerRoad;
    state.counters["deviceLinkRoadSeconds"] = figures.deviceLinkRoad;
    const auto missed = [](double figure, double target) { return figure < 0 || figure > target; };
    if (missed(figures.landing, LandingSeconds) || missed(figures.resident, ResidentMegabytes)
        || missed(figures.displayRoad, RoadSeconds) || missed(figures.printerRoad, RoadSeconds)
        || missed(figures.scannerRoad, RoadSeconds) || missed(figures.deviceLinkRoad, RoadSeconds)) {
        std::fprintf(stderr,
                     "FAILED: a start figure missed its target (%g s, %g MB, roads: printer %g s, display %g s, "
                     "scanner %g s, device link %g s)\n",
                     figures.landing, figures.resident, figures.printerRoad, figures.displayRoad, figures.scannerRoad,
                     figures.deviceLinkRoad);
        ++g_failures;
    }
}

}

BENCHMARK(StartBench::StartToLandingPage)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // A fresh home folder, as a new user's.
    if (!PalimorTest::prepareEnvironment())
        return EXIT_FAILURE;
    AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const int status = StartBench::g_failures > 0 ? EXIT_FAILURE : EXIT_SUCCESS;
    if (StartBench::g_failures > 0)
        std::fprintf(stderr, "%d benchmark(s) missed their targets.\n", StartBench::g_failures);
    return status;
}
