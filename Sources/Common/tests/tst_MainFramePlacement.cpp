#include "MainFrame.h"
#include "PalimorSettings.h"
#include "StartUp.h"
#include "StringsFactory.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdio>
#include <memory>

namespace {

// The screen of a small laptop.
const QSize ScreenSize(1280, 800);

// A private X server of that size with a window manager that frames its
// windows with a title bar.
class FramedDesktop
{
public:
    // Empty when it started, else why not.
    QString start()
    {
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString manager = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (server.isEmpty() || manager.isEmpty())
            return QStringLiteral("needs Xvfb and openbox");
        m_server.setProgram(server);
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"),
                               QStringLiteral("%1x%2x24").arg(ScreenSize.width()).arg(ScreenSize.height()),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start();
        if (!m_server.waitForStarted(5000))
            return QStringLiteral("Xvfb did not start");
        QByteArray number;
        while (!number.endsWith('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        if (number.trimmed().isEmpty())
            return QStringLiteral("Xvfb gave no display");
        m_display = ':' + number.trimmed();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        m_manager.setProcessEnvironment(environment);
        m_manager.setProgram(manager);
        m_manager.setArguments({QStringLiteral("--sm-disable")});
        m_manager.setStandardOutputFile(QProcess::nullDevice());
        m_manager.setStandardErrorFile(QProcess::nullDevice());
        m_manager.start();
        if (!m_manager.waitForStarted(5000))
            return QStringLiteral("openbox did not start");
        return managerReady() ? QString() : QStringLiteral("openbox did not take the screen");
    }

    QByteArray display() const { return m_display; }

    ~FramedDesktop()
    {
        for (QProcess* process : {&m_manager, &m_server}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(2000);
        }
    }

private:
    // The manager owns the screen's selection once it manages it.
    bool managerReady() const
    {
        xcb_connection_t* connection = xcb_connect(m_display.constData(), nullptr);
        bool owned = false;
        if (!xcb_connection_has_error(connection)) {
            const char name[] = "WM_S0";
            xcb_intern_atom_reply_t* atom =
                xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof(name) - 1, name), nullptr);
            QElapsedTimer waited;
            waited.start();
            while (atom && !owned && waited.elapsed() < 10000) {
                xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
                    connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
                owned = owner && owner->owner != XCB_NONE;
                free(owner);
                if (!owned)
                    QThread::msleep(50);
            }
            free(atom);
        }
        xcb_disconnect(connection);
        return owned;
    }

    QProcess m_server;
    QProcess m_manager;
    QByteArray m_display;
};

QString describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}

// The main window's first place on a screen of a window manager that adds a
// title bar: the whole window, frame included, is on the screen.
class tst_MainFramePlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        StartUp::applyEditionNames();
        StringsFactory::getInstance()->init(); // as at start-up
        QApplication::setQuitOnLastWindowClosed(false);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), ScreenSize);
    }

    void firstWindowFitsWithItsFrame_data()
    {
        QTest::addColumn<QByteArray>("storedLayout");
        QTest::newRow("first start") << QByteArray();
        QTest::newRow("unreadable stored layout") << QByteArray("not a geometry");
    }
    void firstWindowFitsWithItsFrame()
    {
        QFETCH(QByteArray, storedLayout);
        if (storedLayout.isEmpty())
            PalimorSettings::instance()->remove(QStringLiteral("geometry"));
        else
            PalimorSettings::instance()->setValue(QStringLiteral("geometry"), storedLayout);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        MainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // The manager's title bar is there.
        QTRY_VERIFY(frame.frameGeometry().height() > frame.geometry().height());
        QTRY_VERIFY2(available.contains(frame.frameGeometry()),
                     qPrintable(describe(frame.frameGeometry()) + QStringLiteral(" on ") + describe(available)));
        // Shrunk no more than the frame asks.
        const QMargins frameMargins(frame.geometry().left() - frame.frameGeometry().left(),
                                    frame.geometry().top() - frame.frameGeometry().top(),
                                    frame.frameGeometry().right() - frame.geometry().right(),
                                    frame.frameGeometry().bottom() - frame.geometry().bottom());
        const QSize room = available.marginsRemoved(frameMargins).size();
        QCOMPARE(frame.size(), QSize(1280, 800).boundedTo(room));
        // The place stays the user's: a later move is not undone.
        frame.move(frame.pos() + QPoint(0, 30));
        QTest::qWait(200);
        QVERIFY(!available.contains(frame.frameGeometry()));
        frame.close();
    }
};

int main(int argc, char* argv[])
{
    if (!PalimorTest::prepareEnvironment())
        return PalimorTest::SkipReturnCode;
    auto desktop = std::make_unique<FramedDesktop>();
    const QString refused = desktop->start();
    if (!refused.isEmpty()) {
        std::fprintf(stderr, "SKIP: %s\n", qPrintable(refused));
        return PalimorTest::SkipReturnCode;
    }
    qputenv("DISPLAY", desktop->display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int status = 0;
    {
        QApplication app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        tst_MainFramePlacement tc;
        QTEST_SET_MAIN_SOURCE_PATH
        status = QTest::qExec(&tc, argc, argv);
    }
    return status;
}

#include "tst_MainFramePlacement.moc"
