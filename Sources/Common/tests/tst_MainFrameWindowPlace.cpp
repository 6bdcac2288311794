#include "DisplayInfo.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayModelFactory.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayQAReferenceInfo.h"
#include "DisplaySelector.h"
#include "DisplayUniformityInfo.h"
#include "FramedDesktop.h"
#include "MainFrame.h"
#include "ModalAnswer.h"
#include "PalimorSettings.h"
#include "StartUp.h"
#include "StringsFactory.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

// A desktop screen with room around the window.
const QSize ScreenSize(1920, 1200);

QString describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A main window with the display workflows' pages.
struct DisplayWindow
{
    DisplayProfileOptionsInfo options;
    DisplayMeasurementInfo store;
    DisplayQAReferenceInfo qaReference;
    DisplayUniformityInfo uniformity;
    DisplayModelFactory factory{&options, &store, &qaReference, &uniformity};
    MainFrame frame{nullptr, &factory};
};

// Lets the window manager answer the moves and frames of the window.
void settle()
{
    QTest::qWait(PalimorTest::waitMs(300));
}

// Shown, framed by the manager and placed with the frame at the point.
bool showFramedAt(MainFrame& frame, const QPoint& place)
{
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame))
        return false;
    QElapsedTimer waited;
    waited.start();
    while (frame.frameGeometry() == frame.geometry() && waited.elapsed() < PalimorTest::waitMs(5000))
        QTest::qWait(20);
    frame.move(place);
    settle();
    return frame.frameGeometry().topLeft() == place;
}

}

// The main window's place on a screen of a window manager that adds a title
// bar: the program's own moves and a restart leave it where the user put it.
class tst_MainFrameWindowPlace : public QObject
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

    void workflowChangesKeepThePlace()
    {
        PalimorSettings::instance()->remove(QStringLiteral("geometry"));
        // One monitor of the edition's own: the display pages choose it, and
        // move the window onto it, when they show.
        DisplayInfo monitor;
        monitor.name = QStringLiteral("TG1640");
        monitor.displayId = 0;
        DisplaySelector::getInstance()->setDisplays({monitor});
        auto forget = qScopeGuard([] { DisplaySelector::getInstance()->setDisplays({}); });
        DisplayWindow window;
        MainFrame& frame = window.frame;
        // The pages' notes are answered with their default buttons.
        ModalAnswer answer;
        QVERIFY(showFramedAt(frame, QPoint(200, 150)));
        QVERIFY(frame.frameGeometry().height() > frame.geometry().height());
        const QRect placed = frame.geometry();
        const QList<eWorkflowType> order = {eWorkflowType::DisplayProfile, eWorkflowType::DisplayQA,
                                            eWorkflowType::DisplayUniformity, eWorkflowType::DisplayProfile,
                                            eWorkflowType::DisplayQA, eWorkflowType::DisplayProfile};
        for (eWorkflowType type : order) {
            frame.onWorkFlowTypeChanged(type, -1);
            settle();
            QVERIFY2(frame.geometry() == placed,
                     qPrintable(QStringLiteral("workflow %1: %2, was %3")
                                    .arg(static_cast<int>(type))
                                    .arg(describe(frame.geometry()), describe(placed))));
            frame.onHomeButtonClicked();
        }
        frame.close();
    }

    // Closed, then shown again as at the next start: the same place with
    // the manager's frame around it.
    void restartRestoresThePlace()
    {
        PalimorSettings::instance()->remove(QStringLiteral("geometry"));
        QRect framed;
        QRect inner;
        {
            DisplayWindow window;
            MainFrame& first = window.frame;
            QVERIFY(showFramedAt(first, QPoint(240, 130)));
            framed = first.frameGeometry();
            inner = first.geometry();
            QVERIFY(first.close());
        }
        settle();
        DisplayWindow window;
        MainFrame& again = window.frame;
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QTRY_VERIFY(again.frameGeometry().height() > again.geometry().height());
        settle();
        QVERIFY2(again.frameGeometry() == framed,
                 qPrintable(describe(again.frameGeometry()) + QStringLiteral(", was ") + describe(framed)));
        QCOMPARE(again.geometry(), inner);
        again.close();
    }
};

int main(int argc, char* argv[])
{
    return runOnFramedDesktop<tst_MainFrameWindowPlace>(argc, argv, ScreenSize, &PalimorTest::installEdition);
}

#include "tst_MainFrameWindowPlace.moc"
