// The simulator's operator window on a desktop with a window manager: it is
// seen above the program's full-screen measuring page, whichever showed first,
// and again after a modal dialog over the page closed and the page changed
// its flags.

#include "DeviceProbe.h"
#include "FramedDesktop.h"
#include "QuorvaneDevice/Simulator.h"

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QtTest>

// A measuring page that shows its target: an orange ring, as the uniformity
// page draws one for the cell to measure, or a patch, in global coordinates.
class TargetPage : public QWidget
{
public:
    TargetPage(const QRect& target, bool ring) : m_target(target), m_ring(ring) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        const QRect local(mapFromGlobal(m_target.topLeft()), m_target.size());
        if (!m_ring) {
            painter.fillRect(local, QColor(60, 120, 200));
            return;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 140, 0), 24));
        painter.drawEllipse(local.adjusted(12, 12, -12, -12));
        painter.setBrush(QColor(255, 140, 0));
        painter.drawEllipse(local.center(), 4, 4);
    }

private:
    QRect m_target;
    bool m_ring;
};

class tst_OperatorPanelOnDesktop : public QObject
{
    Q_OBJECT

    static QWidget* visiblePanel()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("quorvaneOperatorPanel") && window->isVisible())
                return window;
        return nullptr;
    }

    // What the screen shows at the panel's top left, inside its margin: the
    // panel's own grey when it is on top, the page's red when it is under.
    static QColor seenAtPanel()
    {
        QWidget* panel = visiblePanel();
        if (!panel)
            return {};
        const QPoint at = panel->mapToGlobal(QPoint(3, 3));
        return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
    }

    // An empty world, once the device centre has let go of the hand-held an
    // earlier case plugged (a new one gets the same path).
    static void resetWorld()
    {
        quvsim::World& world = quvsim::World::instance();
        QByteArray path;
        if (quvsim::Instrument* earlier = world.instrument(QStringLiteral("VexaGen2")))
            path = earlier->path().toUtf8();
        world.reset();
        if (!path.isEmpty())
            DeviceProbe::waitFor([&] {
                return !QuvDeviceCenterGetDeviceByPath(DeviceProbe::center(), DeviceProbe::text(path.constData()));
            });
    }

    // The hand-held plugged into an empty world that runs fast.
    static QuvDeviceRef plugHandHeld(DeviceProbe& probe)
    {
        resetWorld();
        quvsim::World::instance().setTimeScale(0.05);
        return probe.plug(QStringLiteral("VexaGen2"));
    }

    // A measuring page: full screen, frameless, above the others, of one colour.
    static void makePage(QWidget& page, const QColor& colour)
    {
        page.setAutoFillBackground(true);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, colour);
        page.setPalette(palette);
        page.setWindowState(Qt::WindowFullScreen);
        page.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    }

    static bool panelSeen()
    {
        const QColor seen = seenAtPanel();
        return seen.isValid() && qAbs(seen.red() - seen.green()) < 20 && seen.green() > 150;
    }

private slots:
    // Set back to read paper, the hand-held needs no operator's window: it
    // closes, and opens again when the head goes to the screen.
    void panelClosesWhenTheHandHeldReadsPaper()
    {
        const auto resetAfter = qScopeGuard([] { resetWorld(); });
        DeviceProbe probe;
        QuvDeviceRef device = plugHandHeld(probe);
        QVERIFY(device);
        const auto setMode = [&](const char* mode) {
            const int before = probe.responsesTo(QStringLiteral("SetMode")).size();
            QuvRelease(probe.send(device, "SetMode", {{"Mode", mode}}));
            return DeviceProbe::waitFor(
                [&] { return probe.responsesTo(QStringLiteral("SetMode")).size() > before; });
        };
        QVERIFY(setMode("SpotEmission"));
        QVERIFY(DeviceProbe::waitFor([] { return visiblePanel(); }));
        QVERIFY(setMode("ScanningReflectance"));
        QVERIFY(DeviceProbe::waitFor([] { return !visiblePanel(); }));
        QVERIFY(setMode("SpotEmission"));
        QVERIFY(DeviceProbe::waitFor([] { return visiblePanel(); }));
    }

    // Framed by the window manager, the panel keeps clear of the program's
    // small windows (an instruction panel in its first corner) and stays where
    // the operator moves it.
    void panelKeepsClearOfSmallWindowsAndStaysWhereMoved()
    {
        const auto resetAfter = qScopeGuard([] { resetWorld(); });
        DeviceProbe probe;
        QuvDeviceRef device = plugHandHeld(probe);
        QVERIFY(device);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget instructions;
        instructions.setWindowFlags(Qt::FramelessWindowHint);
        instructions.setGeometry(QRect(area.left(), area.bottom() - 299, 300, 300));
        instructions.show();
        QVERIFY(QTest::qWaitForWindowExposed(&instructions));
        QuvRelease(probe.send(device, "SetMode", {{"Mode", "SpotEmission"}}));
        QVERIFY(probe.waitForResponse("SetMode"));
        QVERIFY(DeviceProbe::waitFor([] { return visiblePanel(); }));
        QTest::qWait(1500);
        QWidget* panel = visiblePanel();
        QVERIFY(panel);
        QVERIFY2(!panel->frameGeometry().intersects(instructions.frameGeometry()),
                 qPrintable(QStringLiteral("panel at %1,%2").arg(panel->x()).arg(panel->y())));

        const QPoint putThere(area.left() + 30, area.top() + 30);
        panel->move(putThere);
        QTest::qWait(2000);
        QVERIFY((visiblePanel()->pos() - putThere).manhattanLength() <= 4);
        // Moved over the point the head reads, it gets off it again.
        const QPoint head = area.center();
        QVERIFY(quvsim::World::instance().instrument(QStringLiteral("VexaGen2"))->placeOnScreen(head));
        QTest::qWait(1000);
        visiblePanel()->move(head - QPoint(50, 50));
        QTRY_VERIFY_WITH_TIMEOUT(!visiblePanel()->frameGeometry().contains(head), 5000);
    }

    // The operator's window is no part of the screen: the head under it
    // reads the page beneath, and the window's map shows that page there.
    void headUnderThePanelReadsThePage()
    {
        const auto resetAfter = qScopeGuard([] { resetWorld(); });
        DeviceProbe probe;
        QuvDeviceRef device = plugHandHeld(probe);
        QVERIFY(device);
        QWidget page;
        makePage(page, Qt::black);
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QuvRelease(probe.send(device, "SetMode", {{"Mode", "SpotEmission"}}));
        QVERIFY(probe.waitForResponse("SetMode"));
        QVERIFY(DeviceProbe::waitFor([] { return visiblePanel(); }));
        QTRY_VERIFY_WITH_TIMEOUT(panelSeen(), 5000);
        // The operator drags his window over the point the head reads.
        const QPoint point = QGuiApplication::primaryScreen()->geometry().center();
        visiblePanel()->move(point - QPoint(100, 100));
        QTRY_VERIFY_WITH_TIMEOUT(visiblePanel()->frameGeometry().contains(point), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(panelSeen(), 3000);
        quvsim::Instrument* head = quvsim::World::instance().instrument(QStringLiteral("VexaGen2"));
        QVERIFY(head && head->placeOnScreen(point));
        const int before = probe.responsesTo(QStringLiteral("Measure")).size();
        QuvRelease(probe.send(device, "Measure"));
        QVERIFY(DeviceProbe::waitFor([&] { return probe.responsesTo(QStringLiteral("Measure")).size() > before; }));
        QuvTypeRef set = QuvDeviceCommandResponseCopyMeasurementSet(probe.responsesTo(QStringLiteral("Measure")).last().response);
        QVERIFY(set);
        const QVector<double> xyz = colorValues(
            QuvMeasurementGetColorForColorSpace(QuvMeasurementSetGetMeasurementAtIndex(set, 0), DeviceProbe::text("XYZ")));
        QuvRelease(set);
        QCOMPARE(xyz.size(), 3);
        // The black page, not the window's light grey (well above 50 cd/m²).
        QVERIFY2(xyz[1] < 5, qPrintable(QString::number(xyz[1])));
    }

    void panelKeepsClearOfTheTarget_data()
    {
        QTest::addColumn<QRect>("target");
        QTest::addColumn<bool>("ring");
        QTest::addColumn<QPoint>("head");
        const QRect area = QGuiApplication::primaryScreen()->geometry();
        // A uniformity cell's ring in the panel's first corner, the head
        // still in the middle of the screen.
        QTest::newRow("ring in the first corner")
            << QRect(area.left() + 20, area.bottom() - 220, 200, 200) << true << area.center();
        // The head on a patch that reaches into the first corner, far from its point.
        QTest::newRow("patch under the head")
            << QRect(area.left(), area.bottom() - 359, 600, 360) << false << QPoint(area.left() + 400, area.bottom() - 120);
    }

    // The panel keeps clear of what the measuring page shows to be measured,
    // not only of the head's point.
    void panelKeepsClearOfTheTarget()
    {
        QFETCH(QRect, target);
        QFETCH(bool, ring);
        QFETCH(QPoint, head);
        const auto resetAfter = qScopeGuard([] { resetWorld(); });
        DeviceProbe probe;
        QuvDeviceRef device = plugHandHeld(probe);
        QVERIFY(device);
        TargetPage page(target, ring);
        makePage(page, Qt::gray);
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(quvsim::World::instance().instrument(QStringLiteral("VexaGen2"))->placeOnScreen(head));
        QuvRelease(probe.send(device, "SetMode", {{"Mode", "SpotEmission"}}));
        QVERIFY(probe.waitForResponse("SetMode"));
        QVERIFY(DeviceProbe::waitFor([] { return visiblePanel(); }));
        QTest::qWait(1500);
        QTRY_VERIFY2_WITH_TIMEOUT(!visiblePanel()->frameGeometry().intersects(target),
                                  qPrintable(QStringLiteral("panel at %1,%2 %3x%4")
                                                 .arg(visiblePanel()->x())
                                                 .arg(visiblePanel()->y())
                                                 .arg(visiblePanel()->frameGeometry().width())
                                                 .arg(visiblePanel()->frameGeometry().height())),
                                  3000);
        QVERIFY(!visiblePanel()->frameGeometry().contains(head));
    }

    void panelSeenAboveTheFullScreenPage_data()
    {
        QTest::addColumn<bool>("pageFirst");
        QTest::newRow("page, then the instrument asks") << true;
        QTest::newRow("instrument asks, then the page") << false;
    }
    void panelSeenAboveTheFullScreenPage()
    {
        QFETCH(bool, pageFirst);
        const auto resetAfter = qScopeGuard([] { resetWorld(); });
        DeviceProbe probe;
        QuvDeviceRef device = plugHandHeld(probe);
        QVERIFY(device);

        QWidget page;
        makePage(page, Qt::red);
        const auto showPage = [&page] {
            page.show();
            page.activateWindow();
            return QTest::qWaitForWindowExposed(&page);
        };
        if (pageFirst)
            QVERIFY(showPage());
        QuvRelease(probe.send(device, "SetMode", {{"Mode", "SpotEmission"}}));
        QVERIFY(probe.waitForResponse("SetMode"));
        QVERIFY(DeviceProbe::waitFor([] { return visiblePanel(); }));
        if (!pageFirst) {
            QTest::qWait(1000);
            QVERIFY(showPage());
        }
        QTRY_VERIFY2_WITH_TIMEOUT(panelSeen(), qPrintable(seenAtPanel().name()), 5000);

        // A modal dialog over the page takes the panel; closed, the page has it again.
        {
            QDialog dialog(&page);
            dialog.setModal(true);
            dialog.resize(200, 100);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTRY_VERIFY2_WITH_TIMEOUT(panelSeen(), qPrintable(seenAtPanel().name()), 5000);
        }
        // The page shown again with other flags, as a page does between cells.
        page.setWindowFlags(Qt::FramelessWindowHint);
        page.show();
        page.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        page.show();
        page.activateWindow();
        QTest::qWait(1200);
        QTRY_VERIFY2_WITH_TIMEOUT(panelSeen(), qPrintable(seenAtPanel().name()), 5000);
    }

};

int main(int argc, char* argv[])
{
    return runOnFramedDesktop<tst_OperatorPanelOnDesktop>(argc, argv, QSize(1024, 768));
}

#include "tst_OperatorPanelOnDesktop.moc"
