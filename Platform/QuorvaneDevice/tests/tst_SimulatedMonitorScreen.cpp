// A simulated monitor's EDID on the test X server's screen: the engine's
// display list reports the maker, name and serial the monitor has. The
// virtual display follows the screen's CRTC gamma.

#include "DeviceProbe.h"
#include "Quartzel.h"
#include "QuorvaneDevice/Simulator.h"
#include "TestEnvironment.h"
#include "XvfbEdid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QJsonObject>
#include <QLabel>
#include <QScopeGuard>
#include <QtTest>

#include <cmath>

namespace {

// 768 LUT values: each channel's identity ramp times the factor.
QVector<uint16_t> scaledRamp(double factor)
{
    QVector<uint16_t> lut(768);
    for (int i = 0; i < 768; ++i)
        lut[i] = uint16_t(std::lround((i % 256) * 257 * factor));
    return lut;
}

bool setCrtcGamma(const QVector<uint16_t>& lut)
{
    KZRStatus status = -1;
    QuvSetLUTs(0, lut.constData(), lut.size(), &status);
    return status == KZR_SUCCESS;
}

QString engineText(QuvUniStringRef string)
{
    char* copy = QuvUniStringCopyCStringData(string);
    const QString result = copy ? QString::fromUtf8(copy) : QString();
    QuvUniCStringRelease(copy);
    return result;
}

}

class tst_SimulatedMonitorScreen : public QObject
{
    Q_OBJECT

private:
    PalimorTest::XvfbEdid* m_edid = nullptr;

    // The simulator's operator window, when shown.
    static QWidget* visiblePanel()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("quorvaneOperatorPanel") && window->isVisible())
                return window;
        return nullptr;
    }

    // Maker, name and serial of the first display the engine lists.
    QStringList firstDisplay()
    {
        int count = 0;
        KZRStatus status = -1;
        QuvDisplayInfoRef* list = QuvGetDisplayList(&count, &status, 1);
        if (status != KZR_SUCCESS || count < 1)
            return {};
        QuvUniStringRef serial = QuvDisplayInfoGetSerialNumberCopy(list[0]);
        const QStringList fields{engineText(QuvDisplayInfoGetManufacturerId(list[0])),
                                 engineText(QuvDisplayInfoGetDisplayName(list[0])), engineText(serial)};
        QuvUniStringRelease(serial);
        QuvDisplayInfoListRelease(list, count);
        return fields;
    }

private slots:
    void initTestCase()
    {
        // The output's EDID is kept before the world starts, so that it is
        // the one the server had, not a simulated monitor's.
        m_edid = new PalimorTest::XvfbEdid;
        if (!m_edid->isUsable())
            QSKIP("the X server has no RandR output");
    }
    void cleanupTestCase()
    {
        delete m_edid;
        quvsim::World::instance().reset();
    }

    // First, on the world as it starts: this test has no settings file, and
    // without one the first screen is one of the edition's monitors that
    // shows its EDID on the output, as a user's calibratable monitor does.
    void newUserWorldHasAnEditionMonitor()
    {
        const QByteArray before = m_edid->edid();
        quvsim::World& world = quvsim::World::instance();
        // The later cases start from the plain display, also when a check fails.
        const auto resetAfter = qScopeGuard([] { quvsim::World::instance().reset(); });
        QCOMPARE(world.monitors().size(), 1);
        auto* monitor = dynamic_cast<quvsim::EditionMonitor*>(world.monitors().first());
        QVERIFY(monitor);
        QCOMPARE(monitor->model(), QStringLiteral("TG1640-4K"));
        QCOMPARE(monitor->screen(), 0);
        QVERIFY(monitor->isPlugged() && monitor->isOn());
        QVERIFY(monitor->hubChip());
        QCOMPARE(m_edid->edid(), monitor->edid());
        QVERIFY(m_edid->edid() != before);
        QCOMPARE(firstDisplay(), (QStringList{"KQT", "TG1640-4K", monitor->serialNumber()}));
        // A reset leaves the plain display and gives the output its EDID back.
        world.reset();
        QVERIFY(world.monitors().isEmpty());
        QCOMPARE(m_edid->edid(), before);
    }

    // The pixels pass through the gamma the program loads into the CRTC;
    // the "table" source ignores it and takes setVideoLut's table.
    void virtualDisplayFollowsTheCrtcGamma()
    {
        quvsim::World::instance().reset();
        quvsim::VirtualDisplay* display = quvsim::World::instance().display(0);
        display->setNoise(0);
        display->setWarmUpDrift(0);
        const QColor grey(128, 128, 128);
        QVERIFY(setCrtcGamma(scaledRamp(1.0)));
        const double full = display->emittedXyz(grey).Y;
        QVERIFY(setCrtcGamma(scaledRamp(0.5)));
        const double halved = display->emittedXyz(grey).Y;
        QVERIFY2(halved < full * 0.3, qPrintable(QStringLiteral("%1 %2").arg(halved).arg(full)));

        display->setLutSource(quvsim::VirtualDisplay::LutSource::Table);
        QCOMPARE(display->emittedXyz(grey).Y, full);
        const QVector<uint16_t> ramp = scaledRamp(0.5);
        QVERIFY(display->setVideoLut(ramp.mid(0, 256), ramp.mid(256, 256), ramp.mid(512, 256)));
        QCOMPARE(display->emittedXyz(grey).Y, halved);
        QString error;
        QVERIFY(quvsim::World::instance().applySettings(QJsonObject{{"display", QJsonObject{{"videoLut", "crtc"}}}}, &error));
        QCOMPARE(display->lutSource(), quvsim::VirtualDisplay::LutSource::CrtcGamma);
        QVERIFY(!quvsim::World::instance().applySettings(QJsonObject{{"display", QJsonObject{{"videoLut", "x"}}}}, &error));
        QVERIFY(error.contains(QStringLiteral("video LUT")));
        // Xvfb's ramp of zeros, which no program loaded: the display keeps its
        // own table instead of going black.
        QVERIFY(setCrtcGamma(scaledRamp(0.0)));
        QCOMPARE(display->emittedXyz(grey).Y, halved);
        QVERIFY(setCrtcGamma(scaledRamp(1.0)));
        QCOMPARE(display->emittedXyz(grey).Y, full);
    }

    void displayListReportsTheMonitor_data()
    {
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("edition monitor") << QJsonObject{{"model", "TG1640-4K"}, {"serial", "T4K000123456"}}
                                         << QStringList{"KQT", "TG1640-4K", "T4K000123456"};
        QTest::newRow("third-party monitor") << QJsonObject{{"model", "MKW 27Q"}, {"maker", "MKW"}, {"serial", "MKW900000001"}}
                                             << QStringList{"MKW", "MKW 27Q", "MKW900000001"};
    }

    void displayListReportsTheMonitor()
    {
        QFETCH(QJsonObject, entry);
        QString error;
        quvsim::Monitor* monitor = quvsim::World::instance().plugMonitor(entry, &error);
        QVERIFY2(monitor, qPrintable(error));
        QVERIFY(m_edid->setEdid(monitor->edid()));
        QTEST(firstDisplay(), "expected");
        QVERIFY(quvsim::World::instance().removeMonitor(monitor));
    }

    // An edition monitor shows its EDID on its screen's output by itself, so
    // the program finds it without help; the output gets its former EDID back
    // when the monitor goes, whether removed or by a reset of the world.
    void editionMonitorPublishesItsEdid()
    {
        const QByteArray before = QByteArray(128, '\x11');
        QVERIFY(m_edid->setEdid(before));
        QString error;
        quvsim::World& world = quvsim::World::instance();
        quvsim::Monitor* monitor =
            world.plugMonitor(QJsonObject{{"model", "TG1640-4K"}, {"serial", "T4K000123456"}}, &error);
        QVERIFY2(monitor, qPrintable(error));
        QCOMPARE(m_edid->edid(), monitor->edid());
        QCOMPARE(firstDisplay(), (QStringList{"KQT", "TG1640-4K", "T4K000123456"}));
        QVERIFY(world.removeMonitor(monitor));
        QCOMPARE(m_edid->edid(), before);

        QVERIFY(world.plugMonitor(QJsonObject{{"model", "TG1640-4K"}}, &error));
        QVERIFY(m_edid->edid() != before);
        world.reset();
        QCOMPARE(m_edid->edid(), before);
        // A third-party monitor leaves the output to the DDC layer's matching.
        quvsim::Monitor* other =
            world.plugMonitor(QJsonObject{{"model", "MKW 27Q"}, {"maker", "MKW"}}, &error);
        QVERIFY2(other, qPrintable(error));
        QCOMPARE(m_edid->edid(), before);
        QVERIFY(world.removeMonitor(other));
    }

    // The operator's window opens once the colorimeter lights its LED: its
    // buttons turn the diffuser, a click on its screen map puts the head on
    // that point, and the window keeps clear of the point the head reads.
    void operatorPanelWorksTheColorimeter()
    {
        quvsim::World::instance().reset();
        DeviceProbe probe;
        QuvDeviceRef lumo3 = probe.plug(QStringLiteral("Lumo3"));
        QVERIFY(lumo3);
        quvsim::Instrument* head = quvsim::World::instance().instrument(QStringLiteral("Lumo3"));
        QVERIFY(head);
        const auto panel = [] { return visiblePanel(); };
        QTest::qWait(200);
        QVERIFY(!panel());
        QuvRelease(probe.send(lumo3, "SetLed",
                              {{"LEDConfig", "FLASH"}, {"LEDOffTime", "1"}, {"LEDOnTime", "1"}, {"LEDRepetition", "0"}}));
        QVERIFY(DeviceProbe::waitFor([&] { return panel() != nullptr; }));
        QWidget* window = panel();

        auto* ambient = window->findChild<QAbstractButton*>(QStringLiteral("diffuserAmbient"));
        QVERIFY(ambient && ambient->isEnabled());
        QTest::mouseClick(ambient, Qt::LeftButton, Qt::NoModifier, ambient->rect().center());
        QCOMPARE(head->mode(), QStringLiteral("SpotAmbientLight"));
        QCOMPARE(head->attribute(QStringLiteral("SensorPosition")).toString(), QStringLiteral("Ambient"));
        auto* rear = window->findChild<QAbstractButton*>(QStringLiteral("diffuserRear"));
        QTest::mouseClick(rear, Qt::LeftButton, Qt::NoModifier, rear->rect().center());
        QCOMPARE(head->mode(), QStringLiteral("SpotEmission"));

        // The head at the screen's bottom left corner: the window, which
        // starts there, moves to another corner.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QVERIFY(DeviceProbe::waitFor([&] { return window->geometry().contains(screen.bottomLeft()); }));
        QWidget* map = window->findChild<QWidget*>(QStringLiteral("screenMap"));
        QVERIFY(map);
        QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier, QPoint(1, map->height() - 2));
        QVERIFY(DeviceProbe::waitFor([&] { return !window->geometry().contains(screen.bottomLeft() + QPoint(10, -10)); }));
        QVERIFY(window->geometry().bottom() >= screen.bottom() - 1 || window->geometry().top() <= screen.top());
        quvsim::World::instance().reset();
        QVERIFY(DeviceProbe::waitFor([&] { return window->findChild<QAbstractButton*>(QStringLiteral("diffuserAmbient"))->isEnabled() == false; }));
    }

    // The operator's window works the hand-held as it does the colorimeter:
    // it opens when the instrument asks for its operator (the colorimeter's
    // LED, the hand-held set to measure a display); a click on its screen map
    // puts the head there also while the program shows a modal dialog, and
    // the instrument reads there.
    void operatorPanelPlacesEitherHead_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("colorimeter") << "Lumo3" << "SetLed"
                                     << QStringList{"LEDConfig", "FLASH", "LEDOffTime", "1", "LEDOnTime", "1",
                                                    "LEDRepetition", "0"};
        QTest::newRow("hand-held") << "VexaGen2" << "SetMode" << QStringList{"Mode", "SpotEmission"};
    }
    void operatorPanelPlacesEitherHead()
    {
        QFETCH(QString, model);
        QFETCH(QString, command);
        QFETCH(QStringList, arguments);
        quvsim::World& world = quvsim::World::instance();
        world.reset();
        const auto resetAfter = qScopeGuard([] { quvsim::World::instance().reset(); });
        world.setTimeScale(0.05);
        DeviceProbe probe;
        QuvDeviceRef device = probe.plug(model);
        QVERIFY(device);
        QWidget runPage;
        runPage.setWindowState(Qt::WindowFullScreen);
        runPage.show();
        QList<QPair<QString, QString>> pairs;
        for (int i = 0; i + 1 < arguments.size(); i += 2)
            pairs.append({arguments.at(i), arguments.at(i + 1)});
        QuvRelease(probe.send(device, command, pairs));
        QVERIFY(probe.waitForResponse(command));
        // The window opens for this instrument.
        const auto worksTheInstrument = [&model](QWidget* window) {
            for (QLabel* label : window->findChildren<QLabel*>())
                if (label->text().startsWith(model + QStringLiteral(" (")))
                    return true;
            return false;
        };
        QVERIFY(DeviceProbe::waitFor([&] { return visiblePanel() && worksTheInstrument(visiblePanel()); }));
        QWidget* panel = visiblePanel();
        QWidget* map = panel->findChild<QWidget*>(QStringLiteral("screenMap"));
        QVERIFY(map && panel->windowHandle());

        QDialog dialog(&runPage);
        dialog.setModal(true);
        dialog.show();
        QVERIFY(DeviceProbe::waitFor([&] { return QApplication::activeModalWidget() == &dialog; }));
        QTest::qWait(700);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QPoint target = screen.topLeft() + QPoint(screen.width() / 4, screen.height() / 4);
        QRect desktop;
        for (QScreen* each : QGuiApplication::screens())
            desktop = desktop.united(each->geometry());
        const QPoint onMap((target.x() - desktop.x()) * map->width() / desktop.width(),
                           (target.y() - desktop.y()) * map->height() / desktop.height());
        // Through the window system, where a modal dialog blocks other windows.
        QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, Qt::NoModifier, map->mapTo(panel, onMap));
        dialog.reject();
        // Without the dialog the panel is the full-screen page's, which a
        // window manager keeps above every other window.
        QTRY_COMPARE(panel->windowHandle()->transientParent(), runPage.windowHandle());

        world.clearTrace();
        QuvRelease(probe.send(device, "Measure"));
        QVERIFY(probe.waitForResponse("Measure"));
        QPoint sampled(-1, -1);
        for (const QJsonObject& entry : world.trace())
            if (entry.value("event").toString() == QLatin1String("screenSample"))
                sampled = QPoint(entry.value("x").toInt(), entry.value("y").toInt());
        const int cell = desktop.width() / map->width() + 1;
        QVERIFY2((sampled - target).manhattanLength() <= 2 * cell,
                 qPrintable(QStringLiteral("read at %1,%2, placed at %3,%4")
                                .arg(sampled.x()).arg(sampled.y()).arg(target.x()).arg(target.y())));

    }

    // The operator's window first takes the bottom-left corner of the head's
    // screen, shows what the screens show so that the operator sees where to
    // put the head, and stays where the operator moves it.
    void operatorPanelShowsTheScreenAndStaysWhereMoved()
    {
        quvsim::World& world = quvsim::World::instance();
        world.reset();
        const auto resetAfter = qScopeGuard([] { quvsim::World::instance().reset(); });
        world.setTimeScale(0.05);
        DeviceProbe probe;
        QuvDeviceRef device = probe.plug(QStringLiteral("Lumo3"));
        QVERIFY(device);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget mark;
        mark.setAutoFillBackground(true);
        QPalette red = mark.palette();
        red.setColor(QPalette::Window, Qt::red);
        mark.setPalette(red);
        mark.setWindowFlags(Qt::FramelessWindowHint);
        mark.setGeometry(QRect(screen.center() + QPoint(100, -250), QSize(300, 200)));
        mark.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mark));
        QuvRelease(probe.send(device, "SetLed",
                              {{"LEDConfig", "FLASH"}, {"LEDOffTime", "1"}, {"LEDOnTime", "1"}, {"LEDRepetition", "0"}}));
        QVERIFY(probe.waitForResponse("SetLed"));
        QVERIFY(DeviceProbe::waitFor([] { return visiblePanel(); }));
        QWidget* panel = visiblePanel();
        QTRY_COMPARE(panel->pos().x(), screen.left());
        QVERIFY(panel->frameGeometry().bottom() <= screen.bottom());

        QWidget* map = panel->findChild<QWidget*>(QStringLiteral("screenMap"));
        QVERIFY(map);
        QRect desktop;
        for (QScreen* each : QGuiApplication::screens())
            desktop = desktop.united(each->geometry());
        const QPoint markOnMap((mark.geometry().center().x() - desktop.x()) * map->width() / desktop.width(),
                               (mark.geometry().center().y() - desktop.y()) * map->height() / desktop.height());
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QColor seen = map->grab().toImage().pixelColor(markOnMap);
                return seen.red() > 200 && seen.green() < 80 && seen.blue() < 80;
            }(),
            5000);

        QTest::qWait(1200);
        const QPoint putThere(screen.left() + 300, screen.top() + 60);
        panel->move(putThere);
        QTest::qWait(1600);
        QCOMPARE(panel->pos(), putThere);
    }
};

PALIMOR_TEST_MAIN(tst_SimulatedMonitorScreen)
#include "tst_SimulatedMonitorScreen.moc"
