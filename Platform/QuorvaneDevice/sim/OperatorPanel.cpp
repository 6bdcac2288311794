#include "OperatorPanel.h"

#include "CrtcGammaReader.h"
#include "ScreenProbe.h"
#include "SimInstrument.h"
#include "SimWorld.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace quvsim {

namespace {

std::atomic<bool> panelEnabled{true};
QPointer<OperatorPanel> openPanel;

enum DiffuserButton { RearButton, ProjectorButton, AmbientButton };

// The panel goes with the application's widgets.
void deletePanel()
{
    delete openPanel.data();
}

QRect desktopGeometry()
{
    QRect all;
    for (QScreen* screen : QGuiApplication::screens())
        all = all.united(screen->geometry());
    return all;
}


// The page is looked at in cells of this many pixels a side.
constexpr int TargetCell = 4;

// The orange of the rings that show the operator where the head goes.
bool isRingOrange(QRgb pixel)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    return r >= 200 && g >= 90 && g <= 200 && b <= 90 && r - g >= 50;
}

bool sameColour(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8
        && std::abs(qBlue(a) - qBlue(b)) <= 8;
}

// The bounding box of the 4-connected cells from start that pass; each
// cell passed is marked in seen.
template <typename Pass>
QRect regionFrom(const QImage& image, QPoint start, std::vector<char>& seen, Pass pass)
{
    const int width = image.width();
    QRect box(start, start);
    std::vector<QPoint> open{start};
    seen[size_t(start.y() * width + start.x())] = 1;
    while (!open.empty()) {
        const QPoint at = open.back();
        open.pop_back();
        box = box.united(QRect(at, at));
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint next = at + step;
            if (!image.rect().contains(next))
                continue;
            char& mark = seen[size_t(next.y() * width + next.x())];
            if (!mark && pass(image.pixel(next))) {
                mark = 1;
                open.push_back(next);
            }
        }
    }
    return box;
}

// What a measuring page (full screen) shows the operator to measure on the
// screen, in global coordinates: its orange rings, and the patch the head
// stands on (the region of the head's colour around it, when it is smaller
// than a third of the screen).
QVector<QRect> targetAreas(QScreen* screen, const QPoint& head)
{
    QVector<QRect> areas;
    const QRect geometry = screen->geometry();
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool pageShown = std::any_of(windows.begin(), windows.end(), [&](QWidget* window) {
        return window != OperatorPanel::current() && window->isVisible() && window->isFullScreen()
            && window->geometry().contains(geometry);
    });
    if (!pageShown)
        return areas;
    const QImage page = ScreenProbe::grab(screen, geometry)
                            .scaled(geometry.size() / TargetCell, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                            .convertToFormat(QImage::Format_RGB32);
    if (page.isNull())
        return areas;
    const auto toGlobal = [&](const QRect& cells) {
        return QRect(geometry.topLeft() + cells.topLeft() * TargetCell, cells.size() * TargetCell)
            .adjusted(-TargetCell, -TargetCell, TargetCell, TargetCell);
    };
    std::vector<char> seen(size_t(page.width()) * size_t(page.height()), 0);
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (!seen[size_t(y * page.width() + x)] && isRingOrange(page.pixel(x, y)))
                areas.append(toGlobal(regionFrom(page, QPoint(x, y), seen, isRingOrange)));
        }
    }
    const QPoint cell = (head - geometry.topLeft()) / TargetCell;
    if (page.rect().contains(cell)) {
        std::fill(seen.begin(), seen.end(), 0);
        const QRgb colour = page.pixel(cell);
        const QRect patch = regionFrom(page, cell, seen, [colour](QRgb pixel) { return sameColour(pixel, colour); });
        if (patch.width() * patch.height() * 3 < page.width() * page.height())
            areas.append(toGlobal(patch));
    }
    return areas;
}

}

// The screens in small, the head as a dot; a click puts the head there.
class OperatorPanel::ScreenMap : public QWidget
{
public:
    ScreenMap(OperatorPanel* panel) : QWidget(panel), m_panel(panel)
    {
        setObjectName(QStringLiteral("screenMap"));
        setToolTip(OperatorPanel::tr("Click to put the instrument on this point of the screen"));
        setCursor(Qt::CrossCursor);
        const QRect desktop = desktopGeometry();
        const int width = 200;
        setFixedSize(width, desktop.width() > 0 ? std::max(40, width * desktop.height() / desktop.width()) : 150);
    }

    // The global position under a point of the map, and back.
    QPoint toGlobal(const QPoint& local) const
    {
        const QRect desktop = desktopGeometry();
        return desktop.topLeft() + QPoint(local.x() * desktop.width() / width(), local.y() * desktop.height() / height());
    }
    QPoint toLocal(const QPoint& global) const
    {
        const QRect desktop = desktopGeometry();
        if (desktop.isEmpty())
            return QPoint();
        const QPoint offset = global - desktop.topLeft();
        return QPoint(offset.x() * width() / desktop.width(), offset.y() * height() / desktop.height());
    }

    // What the screens show, in small, so that the operator sees where the
    // program wants the head.
    void takePicture()
    {
        QImage picture(size(), QImage::Format_RGB32);
        picture.fill(QColor(40, 40, 40));
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (QScreen* screen : QGuiApplication::screens()) {
            const QRect r = screen->geometry();
            QImage shot = screen->grabWindow(0).toImage();
            if (shot.isNull())
                continue;
            // Where the panel itself covers the screen, what lies beneath it.
            const QRect covered = m_panel->frameGeometry() & r;
            if (m_panel->isVisible() && !covered.isEmpty()) {
                QPainter under(&shot);
                under.drawImage(covered.topLeft() - r.topLeft(), ScreenProbe::grab(screen, covered));
            }
            painter.drawImage(QRect(toLocal(r.topLeft()), toLocal(r.bottomRight() + QPoint(1, 1))), shot);
        }
        painter.end();
        m_picture = picture;
        update();
    }

    QPoint head;
    bool onScreen = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(40, 40, 40));
        if (!m_picture.isNull())
            painter.drawImage(0, 0, m_picture);
        painter.setPen(QColor(200, 200, 200));
        const QRect desktop = desktopGeometry();
        for (QScreen* screen : QGuiApplication::screens()) {
            const QRect r = screen->geometry();
            painter.drawRect(QRect(toLocal(r.topLeft()), toLocal(r.bottomRight())).adjusted(0, 0, -1, -1));
        }
        if (onScreen && desktop.contains(head)) {
            painter.setBrush(QColor(255, 140, 0));
            painter.setPen(Qt::black);
            painter.drawEllipse(toLocal(head), 4, 4);
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_panel->placeAt(toGlobal(event->pos()));
    }

private:
    OperatorPanel* m_panel;
    QImage m_picture;
};

OperatorPanel::OperatorPanel(SimWorld& world)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus), m_world(world)
{
    setObjectName(QStringLiteral("quorvaneOperatorPanel"));
    setWindowTitle(tr("Simulated instrument"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(235, 235, 235));
    colours.setColor(QPalette::WindowText, Qt::black);
    colours.setColor(QPalette::ButtonText, Qt::black);
    setPalette(colours);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(3);
    m_title = new QLabel(this);
    layout->addWidget(m_title);
    m_diffuser = new QButtonGroup(this);
    const struct {
        int id;
        const char* name;
        QString text;
    } positions[] = {{RearButton, "diffuserRear", tr("Diffuser behind the lens (display)")},
                     {ProjectorButton, "diffuserProjector", tr("Diffuser towards a projector")},
                     {AmbientButton, "diffuserAmbient", tr("Diffuser over the lens (room light)")}};
    for (const auto& position : positions) {
        auto* button = new QRadioButton(position.text, this);
        button->setObjectName(QString::fromLatin1(position.name));
        m_diffuser->addButton(button, position.id);
        layout->addWidget(button);
    }
    connect(m_diffuser, &QButtonGroup::idClicked, this, [this](int id) { turnDiffuser(id); });
    m_map = new ScreenMap(this);
    layout->addWidget(m_map);

    // Without a window manager nothing keeps a window above a full-screen one.
    auto* timer = new QTimer(this);
    timer->setInterval(500);
    connect(timer, &QTimer::timeout, this, [this] {
        followModalDialog();
        refresh();
        keepClear();
        raise();
        if (isVisible() && (m_ticks++ % 2) == 0)
            m_map->takePicture();
    });
    timer->start();
}

void OperatorPanel::setOpening(bool enabled)
{
    panelEnabled = enabled;
    if (!enabled && openPanel)
        openPanel->hide();
}

void OperatorPanel::headMoved()
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [] {
            if (openPanel && openPanel->isVisible())
                openPanel->keepClear();
        },
        Qt::QueuedConnection);
}

OperatorPanel* OperatorPanel::current()
{
    return openPanel.data();
}

void OperatorPanel::request(const QString& instrument)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || !panelEnabled || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QMetaObject::invokeMethod(
        app,
        [instrument] {
            if (!panelEnabled)
                return;
            if (!openPanel) {
                openPanel = new OperatorPanel(SimWorld::get());
                qAddPostRoutine(deletePanel);
            }
            openPanel->setInstrument(instrument);
            // Its owner is set before it shows, so that Qt passes it on.
            openPanel->winId();
            openPanel->followModalDialog();
            if (!openPanel->isVisible())
                openPanel->show();
            openPanel->raise();
        },
        Qt::QueuedConnection);
}

void OperatorPanel::dismiss(const QString& instrument)
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [instrument] {
            if (openPanel && openPanel->isVisible() && openPanel->instrument() == instrument)
                openPanel->hide();
        },
        Qt::QueuedConnection);
}

// A modal dialog blocks every other window of the application, the panel
// too; as the dialog's transient the panel still takes the operator's clicks.
// A window manager keeps a full-screen page above every other window but its
// own transients: the panel is one of the page's while the page shows.
void OperatorPanel::followModalDialog()
{
    QWindow* window = windowHandle();
    if (!window)
        return;
    QWidget* modal = QApplication::activeModalWidget();
    QWindow* above = modal && modal != this ? modal->windowHandle() : nullptr;
    if (!above) {
        for (QWidget* page : QApplication::topLevelWidgets()) {
            if (page != this && page->isVisible() && page->isFullScreen() && page->windowHandle()) {
                above = page->windowHandle();
                break;
            }
        }
    }
    if (window->transientParent() != above)
        window->setTransientParent(above);
    // The server's record follows the owner's native window, which a page
    // changing its flags may make anew.
    const WId owner = above ? above->winId() : 0;
    if (owner != m_owner && isVisible())
        WindowOwner::set(window->winId(), owner);
    m_owner = owner;
}

void OperatorPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    keepClear();
    m_map->takePicture();
}

void OperatorPanel::setInstrument(const QString& selector)
{
    m_instrument = selector;
    refresh();
}

void OperatorPanel::refresh()
{
    auto* instrument = static_cast<SimInstrument*>(m_world.instrument(m_instrument));
    const bool present = instrument && instrument->isPlugged();
    m_title->setText(present ? tr("%1 (%2)").arg(instrument->model(), instrument->serialNumber()) : tr("No instrument"));
    const QString position = present ? instrument->attribute(QStringLiteral("SensorPosition")).toString() : QString();
    const bool hasDiffuser = present && instrument->hasDiffuser() && !position.isEmpty();
    for (QAbstractButton* button : m_diffuser->buttons())
        button->setEnabled(hasDiffuser);
    const int checked = position == QLatin1String("Ambient")     ? AmbientButton
                        : position == QLatin1String("Projector") ? ProjectorButton
                                                                 : RearButton;
    if (hasDiffuser && m_diffuser->checkedId() != checked)
        m_diffuser->button(checked)->setChecked(true);
    m_map->onScreen = present;
    if (present)
        m_map->head = instrument->headPosition();
    m_map->update();
}

void OperatorPanel::turnDiffuser(int position)
{
    if (Instrument* instrument = m_world.instrument(m_instrument)) {
        instrument->setDiffuser(position == AmbientButton     ? Diffuser::Ambient
                                : position == ProjectorButton ? Diffuser::Projector
                                                              : Diffuser::Rear);
    }
    refresh();
}

void OperatorPanel::placeAt(const QPoint& globalPosition)
{
    if (Instrument* instrument = m_world.instrument(m_instrument))
        instrument->placeOnScreen(globalPosition);
    refresh();
    keepClear();
}

// A corner of the head's screen away from the point the head measures and
// from what the measuring page shows to be measured (its rings, the patch
// under the head) and, where one is, from the program's smaller windows (a
// dialog) and buttons; the bottom left first, where the program's window has
// the least to click. A panel the operator moved stays where he put it while
// it leaves the head's point and the targets uncovered. Where the window
// manager put the panel after a move counts as where it was put.
void OperatorPanel::keepClear()
{
    auto* instrument = static_cast<SimInstrument*>(m_world.instrument(m_instrument));
    const QPoint head = instrument ? instrument->headPosition() : QPoint();
    adjustSize();
    const QSize size = frameGeometry().size().expandedTo(sizeHint());
    const auto coversPoint = [&](const QPoint& at) { return QRect(at, size).adjusted(-40, -40, 40, 40).contains(head); };
    if (m_placed && isVisible()) {
        if (!m_settled) {
            m_settled = m_lastSeen == pos();
            m_lastSeen = pos();
        } else if ((pos() - m_lastSeen).manhattanLength() > 4) {
            m_movedByOperator = true;
        }
    }
    QScreen* screen = QGuiApplication::screenAt(head);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QVector<QRect> targets = targetAreas(screen, head);
    const auto coversHead = [&](const QPoint& at) {
        const QRect frame(at, size);
        return coversPoint(at)
            || std::any_of(targets.begin(), targets.end(), [&](const QRect& r) { return r.intersects(frame); });
    };
    if (m_movedByOperator && !coversHead(pos()))
        return;
    const QRect area = screen->availableGeometry();
    QVector<QRect> others;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const QRect frame = window->frameGeometry();
        if (window != this && window->isVisible() && !window->isFullScreen()
            && frame.width() * frame.height() * 3 < area.width() * area.height())
            others.append(frame);
    }
    // The buttons of what is on top (a full-screen page's Previous and Next)
    // stay uncovered too.
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool pageShown = std::any_of(windows.begin(), windows.end(), [this](QWidget* window) {
        return window != this && window->isVisible() && window->isFullScreen();
    });
    for (QWidget* window : windows) {
        if (window == this || !window->isVisible() || (pageShown && !window->isFullScreen()))
            continue;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && button->isEnabled())
                others.append(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
        }
    }
    const auto coversOthers = [&](const QPoint& at) {
        return std::any_of(others.begin(), others.end(), [&](const QRect& r) { return r.intersects(QRect(at, size)); });
    };
    const QPoint corners[] = {QPoint(area.left(), area.bottom() - size.height() + 1), area.topLeft(),
                              area.bottomRight() - QPoint(size.width(), size.height()) + QPoint(1, 1),
                              QPoint(area.right() - size.width() + 1, area.top())};
    std::optional<QPoint> chosen;
    for (const QPoint& corner : corners) {
        if (!coversHead(corner) && !coversOthers(corner)) {
            chosen = corner;
            break;
        }
    }
    for (const QPoint& corner : corners) {
        if (!chosen && !coversHead(corner))
            chosen = corner;
    }
    for (const QPoint& corner : corners) {
        if (!chosen && !coversPoint(corner))
            chosen = corner;
    }
    if (!chosen || (m_placed == chosen && !m_movedByOperator))
        return;
    move(*chosen);
    m_placed = chosen;
    m_settled = false;
    m_lastSeen = QPoint(-1, -1);
    m_movedByOperator = false;
}

}
