/*
 * Checks two small widgets by sending them mouse, drag and drop events directly, without showing
 * them: one reports clicks and paints its style sheet, the other is a label with a picture that
 * passes dropped files on.
 */
#include "ClickableWidget.h"
#include "WidgetTopLabel.h"
#include "TestEnvironment.h"

#include <QMimeData>
#include <QSignalSpy>

class TestWorkflowBarWidgets : public QObject
{
    Q_OBJECT
private slots:
    // Registers the compiled-in resources before any widget is made, which is needed when they are
    // linked from a static library.
    void initTestCase() { Q_INIT_RESOURCE(palimor); }

    void clickCountsOnlyWhenReleasedOverTheWidget()
    {
        ClickableWidget mask(nullptr);
        mask.resize(100, 50);
        QSignalSpy clicks(&mask, &ClickableWidget::sgClicked);
        QTest::mousePress(&mask, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTest::mouseRelease(&mask, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QCOMPARE(clicks.count(), 1);
        QTest::mousePress(&mask, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        // x = 150 lies outside the 100 pixel wide widget, so this release completes no click and
        // the count stays at 1.
        QTest::mouseRelease(&mask, Qt::LeftButton, Qt::NoModifier, QPoint(150, 20));
        QCOMPARE(clicks.count(), 1);
    }

    void clickableWidgetPaintsItsStyleSheet()
    {
        ClickableWidget mask(nullptr);
        mask.resize(40, 40);
        // An alpha of 255 makes the blue opaque, so the grabbed pixel must match it exactly.
        mask.setStyleSheet("background-color: rgba(0, 0, 255, 255);");
        QCOMPARE(mask.grab().toImage().pixelColor(20, 20), QColor(0, 0, 255));
    }

    void guideLabelShowsTheStylePictureAndTakesDrops()
    {
        WidgetTopLabel guide(nullptr);
        QCOMPARE(guide.objectName(), QString("widgetTop"));
        QVERIFY(guide.acceptDrops());
        QCOMPARE(guide.pixmap(Qt::ReturnByValue).size(), QSize(104, 104));

        QList<QDropEvent*> drops;
        connect(&guide, &WidgetTopLabel::sgDropFile, this, [&drops](QDropEvent* event) { drops.append(event); });
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile("/tmp/chart.cxf")});
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&guide, &enter);
        // In a real drag Qt delivers the drop only to a widget that accepted the drag before.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&guide, &drop);
        // The signal passes on the event itself, not a copy. Comparing pointers works because the
        // drop event lives on the stack until the test ends.
        QCOMPARE(drops, QList<QDropEvent*>{&drop});
    }
};

PALIMOR_TEST_MAIN(TestWorkflowBarWidgets)
#include "tst_WorkflowBarWidgets.moc"
