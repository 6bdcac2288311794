#include "TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <fcntl.h>
#include <xcb/xcb.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace PalimorTest {

// The home folder outlives every object of the test; it is removed at exit,
// after the static objects made later than it are gone.
static std::string s_homeToRemove;

static void removeTemporaryHome()
{
    std::error_code ignored;
    std::filesystem::remove_all(s_homeToRemove, ignored);
}

static QTemporaryDir* temporaryHome()
{
    static QTemporaryDir* dir = [] {
        auto* made = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/palimor-test-XXXXXX"));
        if (made->isValid()) {
            s_homeToRemove = QFile::encodeName(made->path()).toStdString();
            std::atexit(removeTemporaryHome);
        }
        return made;
    }();
    return dir;
}

QString homeDir()
{
    return temporaryHome()->path();
}

static void setFolder(const char* variable, const QString& path)
{
    QDir().mkpath(path);
    qputenv(variable, QFile::encodeName(path));
}

// The X server CTest handed this test ("x11" resource of tools/test.sh: the
// id is the display number), or nothing when the run hands out no servers.
static QByteArray displayFromCTest()
{
    const QByteArray groups = qgetenv("CTEST_RESOURCE_GROUP_COUNT");
    for (int group = 0; group < groups.toInt(); ++group) {
        const QByteArray prefix = "CTEST_RESOURCE_GROUP_" + QByteArray::number(group);
        if (qgetenv(prefix.constData()) != "x11")
            continue;
        // "id:91,slots:1"
        for (const QByteArray& field : qgetenv(prefix + "_X11").split(','))
            if (field.startsWith("id:"))
                return ":" + field.mid(3);
    }
    return QByteArray();
}

// One test at a time on an X server, also when tests run without CTest's
// resources: the lock is held until the process ends.
static void lockDisplay(const QByteArray& display)
{
    QByteArray name = display;
    name.replace(':', "").replace('/', "_");
    const QByteArray path = "/tmp/palimor-x11-display-" + name + ".lock";
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
        std::fprintf(stderr, "WARNING: cannot lock the X server %s (%s)\n", display.constData(), path.constData());
}

// An X server resets when its last client leaves, and refuses connections while
// it does. A test without windows of its own only makes short connections (the
// display services open one per call), so one stays open for the whole test,
// as a desktop session's clients do.
static void holdDisplay(const QByteArray& display)
{
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(connection))
        std::fprintf(stderr, "WARNING: cannot connect to the X server %s\n", display.constData());
}

namespace {

// The private X servers run no window manager. When a window that had the
// focus closes, nothing gives the focus to the window below it, and the
// program behaves as if the user had switched to another application (a
// hand-held page stops listening to its instrument). This plays the manager's
// part: the window a closed dialog belongs to, or else another shown window
// of the program, is activated unless another window already has the focus.
class FocusReturn : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Hide || !watched->isWidgetType())
            return false;
        auto* closed = static_cast<QWidget*>(watched);
        const Qt::WindowType type = closed->windowType();
        if (!closed->isWindow() || (type != Qt::Dialog && type != Qt::Window && type != Qt::Sheet))
            return false;
        QPointer<QWidget> below = closed->parentWidget() ? closed->parentWidget()->window() : nullptr;
        QPointer<QWidget> gone = closed;
        QTimer::singleShot(0, this, [below, gone] {
            QWindow* focus = QGuiApplication::focusWindow();
            if (focus && focus->isVisible() && (!gone || focus != gone->windowHandle()))
                return;
            QWidget* next = below && below->isVisible() ? below.data() : nullptr;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (next)
                    break;
                const Qt::WindowType kind = window->windowType();
                if (window != gone && window->isVisible() && (kind == Qt::Window || kind == Qt::Dialog))
                    next = window;
            }
            if (next)
                next->activateWindow();
        });
        return false;
    }
};

}

void followWindowManagerFocus()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    app->installEventFilter(new FocusReturn(app));
}

bool prepareEnvironment()
{
    // Without its own home a test would write into the real user's (or the
    // system's) folders: it fails instead.
    if (!temporaryHome()->isValid()) {
        std::fprintf(stderr, "FAIL: cannot make the test's home folder in %s: %s\n", qPrintable(QDir::tempPath()),
                     qPrintable(temporaryHome()->errorString()));
        std::exit(1);
    }
    const QString home = homeDir();
    setFolder("HOME", home);
    setFolder("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    setFolder("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    setFolder("XDG_STATE_HOME", home + QStringLiteral("/.local/state"));
    setFolder("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
    setFolder("XDG_RUNTIME_DIR", home + QStringLiteral("/.run"));
    // Files the program keeps in the temporary folder stay the test's own.
    setFolder("TMPDIR", home + QStringLiteral("/tmp"));
    QFile::setPermissions(home + QStringLiteral("/.run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    if (qEnvironmentVariableIsSet("PALIMOR_NEEDS_X11")) {
        QByteArray display = displayFromCTest();
        if (display.isEmpty())
            display = qgetenv("PALIMOR_TEST_DISPLAY");
        if (display.isEmpty())
            display = qgetenv("DISPLAY");
        if (display.isEmpty()) {
            std::fprintf(stderr, "SKIP: this test needs an X server (set PALIMOR_TEST_DISPLAY or DISPLAY)\n");
            return false;
        }
        lockDisplay(display);
        holdDisplay(display);
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return true;
}

}
