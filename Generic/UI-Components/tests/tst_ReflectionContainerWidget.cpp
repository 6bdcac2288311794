/*
 * Checks a container that lays a widget out above a mirrored, fading picture of its lower part.
 * The pixel tests show a 200 x 200 container, wait until its window is exposed, grab it into an
 * image and read colours just below contentSize().height(), where the reflection begins. A change
 * of content reaches the picture through updateReflection() or its aliases; a stacked widget that
 * turns its page is followed without such a call. Grabbing also renders the container, so a grab
 * serves to use up a pending update before paints are counted.
 */
#include "ReflectionContainerWidget.h"
#include "PaintCounter.h"
#include "TestEnvironment.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Auto-fill makes the label paint its Window colour over its whole area, so that one pixel of a
// grab is enough to recognise it. The label has no parent yet: the caller must hand it to a
// container or another widget, which then deletes it.
QLabel* colouredLabel(const QColor& color)
{
    auto* label = new QLabel;
    label->setAutoFillBackground(true);
    // This is a copy, so the new colour has no effect until the palette is set again.
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, color);
    label->setPalette(colours);
    return label;
}

// A shown 200 x 200 container holding a blue label.
struct ShownContainer
{
    ShownContainer()
        : container(nullptr)
        , shown(colouredLabel(QColor(0, 0, 255)))
    {
        // Set before the container is shown, so that the first layout already includes the label.
        container.setWidget(shown);
        container.resize(200, 200);
        container.show();
    }

    // Declared before the label pointer. After setWidget() the container owns the label and
    // deletes it, so the struct needs no destructor.
    ReflectionContainerWidget container;
    QLabel* shown;
};

}

class TestReflectionContainerWidget : public QObject
{
    Q_OBJECT
private slots:
    void buildsItsOwnLayout()
    {
        ReflectionContainerWidget container(nullptr);
        auto* layout = qobject_cast<QVBoxLayout*>(container.layout());
        QVERIFY(layout);
        QCOMPARE(layout->spacing(), 0);
        QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
        // Item 0 of the outer layout is a holder widget, and the widget passed to setWidget() goes
        // into the holder's own layout. The Ignored policies let the holder take whatever size is
        // left, regardless of its content's size hint.
        QWidget* content = layout->itemAt(0)->widget();
        QCOMPARE(content->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
        QCOMPARE(content->sizePolicy().verticalPolicy(), QSizePolicy::Ignored);
        QCOMPARE(layout->stretch(0), 1);
        QCOMPARE(content->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    }

    void contentSizeIsTheRoomAboveTheReflection()
    {
        ReflectionContainerWidget container(nullptr);
        container.setWidget(colouredLabel(Qt::red));
        container.resize(300, 240);
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        QCOMPARE(container.contentSize(), QSize(300, 240 - ReflectionContainerWidget::ReflectionHeight));
        QCOMPARE(container.widget()->size(), container.contentSize());
    }

    void setWidgetReplacesTheFirstItemAndOwnsTheWidget()
    {
        // A QPointer turns null when its object is deleted, which lets the checks after the inner
        // scope show that the container took both labels with it, the replaced one included.
        QPointer<QLabel> first = colouredLabel(Qt::red);
        QPointer<QLabel> second = colouredLabel(Qt::blue);
        {
            ReflectionContainerWidget container(nullptr);
            container.resize(200, 200);
            container.show();
            container.setWidget(first);
            container.setWidget(second);
            QCOMPARE(container.widget(), second.data());
            // Replacing hides the first label but does not delete it at once; this line
            // dereferences it and needs it alive.
            QVERIFY(first->isHidden());
            QVERIFY(second->isVisible());
            // The container is already visible when the second label arrives, so its size may come
            // with a later layout pass. QTRY_COMPARE keeps the event loop running until it does.
            QTRY_COMPARE(second->size(), container.contentSize());
            auto* inner = second->parentWidget()->layout();
            // A single item means that the first label was taken out of the layout and not merely
            // hidden beside the second.
            QCOMPARE(inner->count(), 1);
            QCOMPARE(inner->itemAt(0)->widget(), second.data());
        }
        QVERIFY(first.isNull());
        QVERIFY(second.isNull());
    }

    void reflectionMirrorsTheLowerPartAndFades()
    {
        ShownContainer fixture;
        ReflectionContainerWidget& container = fixture.container;
        QLabel* shown = fixture.shown;
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        const QImage before = container.grab().toImage();

        // A red band at the bottom of the shown widget is reflected at the top.
        QLabel* band = colouredLabel(QColor(255, 0, 0));
        // A widget given a new parent is hidden, even when that parent is visible, hence the
        // show() below.
        band->setParent(shown);
        band->setGeometry(0, shown->height() - 10, shown->width(), 10);
        band->show();
        container.updateReflection();
        const QImage after = container.grab().toImage();
        // Mirroring puts the bottom row of the content first. The band is 10 pixels high, so top +
        // 2 falls inside its reflection and top + 20 in that of the blue body. Widget coordinates
        // are used as image pixels here, which needs a device pixel ratio of 1.
        const int top = container.contentSize().height();
        const QColor reflectedBand = after.pixelColor(100, top + 2);
        const QColor reflectedBody = after.pixelColor(100, top + 20);
        // The fade blends the reflection with the background, so the stronger channel is compared
        // and not an exact colour.
        QVERIFY2(reflectedBand.red() > reflectedBand.blue(), qPrintable(reflectedBand.name()));
        QVERIFY2(reflectedBody.blue() > reflectedBody.red(), qPrintable(reflectedBody.name()));
        QVERIFY(after.pixelColor(100, top + 2) != before.pixelColor(100, top + 2));
        // Fades out: the last row is nearly the plain background.
        const QColor background = container.palette().color(QPalette::Window);
        // Row 199 is the last one of the 200 pixel high container. Its blue may differ from the
        // background's by at most 11 of 255.
        const QColor last = after.pixelColor(100, 199);
        QVERIFY(qAbs(last.blue() - background.blue()) < 12);
    }

    // In a window never shown, grabbing the shown widget lays the window out,
    // which resizes the container again: the reflection does not recurse.
    void updateInAHiddenWindow()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* container = new ReflectionContainerWidget(&window);
        layout->addWidget(container);
        container->setWidget(colouredLabel(QColor(0, 0, 255)));
        // No layout has run in the hidden window, so both sizes are given by hand to leave
        // something to reflect.
        container->widget()->resize(200, 100);
        container->resize(200, 160);
        // Returning from this call is the main point of the test: endless recursion would end the
        // program before the checks below.
        container->updateReflection();
        QVERIFY(!window.isVisible());
        QVERIFY(container->widget()->size().isValid());
    }

    // The updates asked for until the reflection is painted take one picture
    // of the shown widget; a paint without a change takes none.
    void updatesBeforeAPaintGrabOnce_data()
    {
        QTest::addColumn<int>("updates");
        QTest::addColumn<int>("grabs");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("three") << 3 << 1;
    }

    void updatesBeforeAPaintGrabOnce()
    {
        QFETCH(int, updates);
        QFETCH(int, grabs);
        ShownContainer fixture;
        ReflectionContainerWidget& container = fixture.container;
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        // Uses up the update left over from showing the window, so that it does not count in the
        // baseline.
        container.grab();
        PalimorTest::PaintCounter counter;
        fixture.shown->installEventFilter(&counter);
        container.grab();
        // Rendering the container paints the label as well, even when no update is due. This
        // baseline is subtracted below: one request gives plain + 1 paints, and three requests
        // before the same grab still give plain + 1.
        const int plain = counter.paints;
        QVERIFY(plain > 0);
        counter.paints = 0;
        for (int i = 0; i < updates; ++i)
            container.updateReflection();
        container.grab();
        QCOMPARE(counter.paints - plain, grabs);
    }

    void aliasesRepaintTheReflection()
    {
        ShownContainer fixture;
        ReflectionContainerWidget& container = fixture.container;
        QLabel* shown = fixture.shown;
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        const int top = container.contentSize().height();
        QPalette colours = shown->palette();
        colours.setColor(QPalette::Window, QColor(0, 255, 0));
        // Each alias gets a colour of its own, so the second check cannot pass on the picture
        // taken for the first.
        shown->setPalette(colours);
        container.refreshReflection();
        const QColor green = container.grab().toImage().pixelColor(100, top + 2);
        // A lead of 40 over both other channels tells the reflected colour from a grey background,
        // whose channels are nearly equal.
        QVERIFY2(green.green() > green.red() + 40 && green.green() > green.blue() + 40, qPrintable(green.name()));
        colours.setColor(QPalette::Window, QColor(255, 0, 0));
        shown->setPalette(colours);
        container.repaintReflection();
        const QColor red = container.grab().toImage().pixelColor(100, top + 2);
        QVERIFY2(red.red() > red.green() + 40 && red.red() > red.blue() + 40, qPrintable(red.name()));
    }

    // A stack shown in the container that turns to another page reflects
    // that page, without its owner asking; a stack no longer shown does not.
    void aStackTurningToAnotherPageReflectsIt()
    {
        ReflectionContainerWidget container(nullptr);
        auto* stack = new QStackedWidget;
        stack->addWidget(colouredLabel(QColor(255, 0, 0)));
        stack->addWidget(colouredLabel(QColor(0, 0, 255)));
        container.setWidget(stack);
        container.resize(200, 200);
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        const int top = container.contentSize().height();
        // Takes a fresh grab on each call, so it gives the colour as the reflection stands at that
        // moment.
        const auto reflected = [&] { return container.grab().toImage().pixelColor(100, top + 2); };
        const QColor red = reflected();
        QVERIFY2(red.red() > red.blue() + 40, qPrintable(red.name()));
        stack->setCurrentIndex(1);
        const QColor blue = reflected();
        QVERIFY2(blue.blue() > blue.red() + 40, qPrintable(blue.name()));

        // Replaced by a label, the stack's page changes leave the reflection alone.
        container.setWidget(colouredLabel(QColor(0, 255, 0)));
        container.updateReflection();
        const QColor green = reflected();
        // The replaced stack is only hidden, so it can still turn its page here. A picture taken
        // again because of that would be the mistake this guards against.
        stack->setCurrentIndex(0);
        QCOMPARE(reflected(), green);
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included here for its
// Q_OBJECT code to be built.
PALIMOR_TEST_MAIN(TestReflectionContainerWidget)
#include "tst_ReflectionContainerWidget.moc"
