#include "FramedDesktop.h"
#include "MainFrame.h"
#include "PalimorSettings.h"
#include "StartUp.h"
#include "StringsFactory.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

// The screen of a small laptop.
const QSize ScreenSize(1280, 800);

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
    return runOnFramedDesktop<tst_MainFramePlacement>(argc, argv, ScreenSize);
}

#include "tst_MainFramePlacement.moc"
