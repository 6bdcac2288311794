/*
 * Tests the chromaticity plot on two levels: ChromaticityDiagram alone, by rendering images and
 * reading their pixels, and ChromaticityWidget, through its named children, its signal and the
 * pixmap in diagramLabel. Pixel positions come from pixelOf, the diagram's own mapping, which
 * takes x, y coordinates even for the u', v' view. Widget tests that read the picture first show
 * the window and wait for it, so that the label has its real size. The white point reader is
 * static and shared by the widgets, so it is reset after each test.
 */
#include "ChromaticityDiagram.h"
#include "ChromaticityWidget.h"
#include "TestEnvironment.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

QPushButton* button(ChromaticityWidget& widget, const char* name)
{
    // The object names are part of what the tests hold fixed: renaming a button makes this return
    // null.
    return widget.findChild<QPushButton*>(name);
}

QImage shownDiagram(ChromaticityWidget& widget)
{
    // The pixmap comes by value and is turned into an image of its own, so a picture taken earlier
    // stays as it was when the widget redraws.
    return widget.findChild<QLabel*>("diagramLabel")->pixmap(Qt::ReturnByValue).toImage();
}

QColor colourAt(const QImage& image, const QPointF& point)
{
    // pixelOf gives fractions of a pixel; toPoint rounds to the nearest one.
    return image.pixelColor(point.toPoint());
}

// The stretches drawn along a line of the strip (columns when across, rows
// otherwise): runs of drawn pixels apart by at least two blank ones.
QList<int> inkRuns(const QImage& image, const QRect& strip, bool across)
{
    QList<int> runs;
    int run = 0;
    int blank = 0;
    const int length = across ? strip.width() : strip.height();
    for (int i = 0; i < length; ++i) {
        bool ink = false;
        const int breadth = across ? strip.height() : strip.width();
        for (int j = 0; j < breadth && !ink; ++j) {
            const QPoint at = across ? QPoint(strip.left() + i, strip.top() + j) : QPoint(strip.left() + j, strip.top() + i);
            // Points outside the image count as blank, as a strip may reach past its edge when the
            // margin beside an axis is narrow.
            ink = image.rect().contains(at) && qAlpha(image.pixel(at)) > 0;
        }
        if (ink) {
            // A single blank line belongs to the stretch, as between the strokes of a digit. Ink,
            // ink, blank, ink gives one run of 2 + 1 + 1 = 4; with two blanks the run of 2 is
            // stored and a new one begins at 1.
            if (run > 0 && blank < 2)
                run += blank;
            else if (run > 0)
                runs << run, run = 0;
            run += 1;
            blank = 0;
        } else if (run > 0) {
            ++blank;
        }
    }
    // The last stretch has no gap after it to close it, so it is stored here; blanks at the end
    // are not counted in.
    if (run > 0)
        runs << run;
    return runs;
}

}

class TestChromaticityWidget : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test and each data row. Without it, a reader set by one test
    // would still answer in the next.
    void cleanup() { ChromaticityWidget::setWhitePointReader({}); }

    void buildsItsOwnForm()
    {
        ChromaticityWidget widget(nullptr);
        QVERIFY(widget.findChild<QLabel*>("diagramLabel"));
        QVERIFY(button(widget, "xyButton")->isChecked());
        QVERIFY(!button(widget, "uvButton")->isChecked());
        QVERIFY(!widget.isUPrimeVPrimeView());
        QVERIFY(widget.findChild<QLabel*>("whitePointLabel"));
        QVERIFY(widget.findChild<QLabel*>("luminanceLabel"));
    }

    void codeSwitchSignalsOnlyTheUPrimeVPrimeView()
    {
        ChromaticityWidget widget(nullptr);
        QSignalSpy switches(&widget, &ChromaticityWidget::sgShoeSoleViewChanged);
        widget.setUPrimeVPrimeView(true);
        QVERIFY(widget.isUPrimeVPrimeView());
        QVERIFY(button(widget, "uvButton")->isChecked());
        QCOMPARE(switches.count(), 1);
        QCOMPARE(switches.at(0).at(0).toBool(), true);

        widget.setUPrimeVPrimeView(false);
        QVERIFY(!widget.isUPrimeVPrimeView());
        QVERIFY(button(widget, "xyButton")->isChecked());
        // The count stays at 1 because a switch back to x, y made by code is silent. A click on
        // the button, in the next test, is reported in both directions.
        QCOMPARE(switches.count(), 1);
    }

    void userSwitchIsReported()
    {
        ChromaticityWidget widget(nullptr);
        widget.resize(300, 360);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QSignalSpy switches(&widget, &ChromaticityWidget::sgShoeSoleViewChanged);
        // Kept to compare with later: the u', v' picture must differ from it, and going back must
        // bring exactly the same pixels again.
        const QImage xy = shownDiagram(widget);
        QTest::mouseClick(button(widget, "uvButton"), Qt::LeftButton);
        QCOMPARE(switches.count(), 1);
        QCOMPARE(switches.at(0).at(0).toBool(), true);
        QVERIFY(widget.isUPrimeVPrimeView());
        QVERIFY(shownDiagram(widget) != xy);
        QTest::mouseClick(button(widget, "xyButton"), Qt::LeftButton);
        QCOMPARE(switches.count(), 2);
        QCOMPARE(switches.at(1).at(0).toBool(), false);
        QCOMPARE(shownDiagram(widget), xy);
    }

    void labelTexts()
    {
        ChromaticityWidget widget(nullptr);
        widget.setNativeLuminance();
        QCOMPARE(widget.luminanceText(), QString("Luminance:  Native"));
        widget.setLuminance(120.0);
        // Only the numbers are looked for, which leaves the wording and units of the label free to
        // change.
        QVERIFY(widget.luminanceText().contains("120"));
        widget.setIlluminanceAndLuminance(500.0, 88.0);
        QVERIFY(widget.luminanceText().contains("500"));
        QVERIFY(widget.luminanceText().contains("88"));
        widget.setWhitePoint(Qt::black, 0.3127, 0.3290);
        QVERIFY(widget.whitePointText().contains(QLocale().toString(0.3127, 'f', 4)));
        QVERIFY(widget.whitePointText().contains(QLocale().toString(0.3290, 'f', 4)));
        // The marked point is written into the same label as the white point, so its coordinates
        // are read from whitePointText.
        widget.setMarkedPoint(Qt::black, 0.4476, 0.4074);
        QVERIFY(widget.whitePointText().contains(QLocale().toString(0.4476, 'f', 4)));
    }

    void nativeWhitePointFromTheOptionsHasNoMarker()
    {
        ChromaticityWidget widget(nullptr);
        widget.resize(300, 360);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // A magenta marker gives one exact colour to look for, so its removal can be read from the
        // same pixel later.
        widget.setWhitePoint(QColor(255, 0, 255), 0.3127, 0.3290);
        const QSize size = widget.findChild<QLabel*>("diagramLabel")->size();
        const QPointF marker = ChromaticityDiagram::pixelOf(size, ChromaticityDiagram::XyView, 0.3127, 0.3290);
        QCOMPARE(colourAt(shownDiagram(widget), marker), QColor(255, 0, 255));

        // With the first member true the setting reads as native: the label says so and the marker
        // goes away. The later reader, with false and true, puts coordinates back in the label.
        ChromaticityWidget::setWhitePointReader([] { return ChromaticityWidget::WhitePointSetting{true}; });
        // The refresh is what asks the reader; it must follow the change for label and picture to
        // show the new setting.
        widget.refreshWhitePointLabel();
        QCOMPARE(widget.whitePointText(), QString("White Point: Native"));
        QVERIFY(colourAt(shownDiagram(widget), marker) != QColor(255, 0, 255));

        ChromaticityWidget::setWhitePointReader(
            [] { return ChromaticityWidget::WhitePointSetting{false, true, 0.2831, 0.2971}; });
        widget.refreshWhitePointLabel();
        QVERIFY(widget.whitePointText().contains(QLocale().toString(0.2831, 'f', 4)));
    }

    void hidingLeavesTheRest()
    {
        ChromaticityWidget widget(nullptr);
        widget.hideLuminanceAndWhitePoint();
        // The widget is not shown in this test, so isVisible would be false for each child.
        // isHidden tells whether the child itself was hidden.
        QVERIFY(widget.findChild<QLabel*>("luminanceLabel")->isHidden());
        QVERIFY(widget.findChild<QLabel*>("whitePointLabel")->isHidden());
        QVERIFY(!button(widget, "xyButton")->isHidden());

        ChromaticityWidget other(nullptr);
        other.hideSwitchButtonsAndLuminance();
        QVERIFY(button(other, "xyButton")->isHidden());
        QVERIFY(button(other, "uvButton")->isHidden());
        QVERIFY(other.findChild<QLabel*>("luminanceLabel")->isHidden());
        QVERIFY(!other.findChild<QLabel*>("whitePointLabel")->isHidden());
        // The buttons can be brought back on their own after being hidden together with the
        // luminance.
        other.setCoordinateButtonsVisible(true);
        QVERIFY(!button(other, "uvButton")->isHidden());
        other.setCoordinateButtonsVisible(false);
        QVERIFY(button(other, "uvButton")->isHidden());
    }

    void markersLieOnTheirChromaticities_data()
    {
        QTest::addColumn<int>("view");
        // The view travels through the table as an int, which needs no registration of the enum as
        // a metatype; the test casts it back.
        QTest::newRow("x, y") << int(ChromaticityDiagram::XyView);
        QTest::newRow("u', v'") << int(ChromaticityDiagram::UPrimeVPrimeView);
    }

    void markersLieOnTheirChromaticities()
    {
        QFETCH(int, view);
        const auto shown = ChromaticityDiagram::View(view);
        ChromaticityDiagram diagram;
        diagram.setWhitePoint({true, QColor(0, 0, 0), 0.3127, 0.3290});
        diagram.setSecondWhitePoint({true, QColor(255, 0, 0), 0.4476, 0.4074});
        const QSize size(400, 420);
        const QImage image = diagram.render(size, shown);
        // The same x, y pair goes to the marker and to pixelOf in both views, so a conversion to
        // u', v' missing on one side would move the marker off this pixel.
        QCOMPARE(colourAt(image, ChromaticityDiagram::pixelOf(size, shown, 0.3127, 0.3290)), QColor(0, 0, 0));
        QCOMPARE(colourAt(image, ChromaticityDiagram::pixelOf(size, shown, 0.4476, 0.4074)), QColor(255, 0, 0));
    }

    void axisLabelsStayApart_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QSize>("size");
        // At this size the axes are short and the labels are most likely to meet.
        QTest::newRow("x, y, the ICC page's small plot") << int(ChromaticityDiagram::XyView) << QSize(150, 135);
        QTest::newRow("u', v', small") << int(ChromaticityDiagram::UPrimeVPrimeView) << QSize(150, 135);
        QTest::newRow("x, y, large") << int(ChromaticityDiagram::XyView) << QSize(460, 480);
        QTest::newRow("u', v', large") << int(ChromaticityDiagram::UPrimeVPrimeView) << QSize(460, 480);
    }

    // The numbers along both axes do not run into each other at any size:
    // each stretch drawn beside an axis is one label, and two or more show.
    void axisLabelsStayApart()
    {
        QFETCH(int, view);
        QFETCH(QSize, size);
        const auto shown = ChromaticityDiagram::View(view);
        const QImage image = ChromaticityDiagram().render(size, shown);
        // x, y of 0, 0 is also u', v' of 0, 0, since u' is 4x and v' is 9y over -2x + 12y + 3. The
        // point is the corner of the axes in either view.
        const QPoint origin = ChromaticityDiagram::pixelOf(size, shown, 0.0, 0.0).toPoint();
        QFont small;
        small.setPixelSize(9);
        const QFontMetrics metrics(small);
        // The width of one number in a 9 pixel font is the yardstick: a stretch clearly longer
        // than this is two labels run together.
        const int labelWidth = metrics.horizontalAdvance(QStringLiteral("0.0"));
        // Under the plot, above the axis name; left of it, right of the axis name.
        const QList<int> across = inkRuns(image, QRect(0, origin.y() + 3, size.width(), 7), true);
        // The strip is one label wide and ends 4 pixels left of the axis. It reaches below the
        // origin so that a label beside it is not cut through the middle.
        const QList<int> down = inkRuns(image, QRect(origin.x() - 4 - labelWidth, 0, labelWidth, origin.y() + 8), false);
        // Without this check a plot with no labels would pass, as the loops below would have
        // nothing to look at.
        QVERIFY2(across.size() >= 2 && down.size() >= 2, qPrintable(QStringLiteral("%1 and %2 labels").arg(across.size()).arg(down.size())));
        for (int width : across)
            QVERIFY2(width <= labelWidth + 2, qPrintable(QStringLiteral("labels run together over %1 px").arg(width)));
        for (int height : down)
            QVERIFY2(height <= metrics.height(), qPrintable(QStringLiteral("labels run together over %1 px").arg(height)));
    }

    void axisLabelsStandOutFromThePage_data()
    {
        QTest::addColumn<int>("grey");
        // No single flat grey differs by 80 levels from all four: 45 needs 125 or more, 230 needs
        // 150 or less, and 110 needs either at most 30 or at least 190.
        for (int grey : {45, 110, 170, 230})
            QTest::newRow(qPrintable(QStringLiteral("page grey %1").arg(grey))) << grey;
    }

    // The diagram lies on the page's own background, which runs from dark
    // grey to white down the measurement pages: each axis number stands out
    // from whatever grey is behind it.
    void axisLabelsStandOutFromThePage()
    {
        QFETCH(int, grey);
        QWidget page;
        // Makes the page paint the grey itself, so that it lies behind the transparent parts of
        // the diagram.
        page.setAutoFillBackground(true);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, QColor(grey, grey, grey));
        page.setPalette(palette);
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* widget = new ChromaticityWidget(&page);
        layout->addWidget(widget);
        page.resize(300, 360);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* label = widget->findChild<QLabel*>("diagramLabel");
        // The label can get its new size before the diagram is drawn again, so this lets events
        // run until the two sizes agree.
        QTRY_VERIFY_WITH_TIMEOUT(shownDiagram(*widget).size() == label->size(), PalimorTest::waitMs(5000));
        // The whole page is grabbed because the diagram's own pixmap is transparent around the
        // plot and does not hold the grey behind it.
        const QImage shown = page.grab().toImage();
        const QPoint offset = label->mapTo(&page, QPoint(0, 0));
        const QSize size = label->size();
        const QPointF origin = ChromaticityDiagram::pixelOf(size, ChromaticityDiagram::XyView, 0.0, 0.0);
        // Pixels around the number that differ from the page by 80 grey levels or more.
        const auto standingOut = [&](const QRectF& box) {
            int count = 0;
            // The box is given in label coordinates and moved to page coordinates; cutting it to
            // the image keeps pixel() within bounds.
            const QRect pixels = box.toAlignedRect().translated(offset).intersected(shown.rect());
            for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                for (int x = pixels.left(); x <= pixels.right(); ++x)
                    count += qAbs(qGray(shown.pixel(x, y)) - grey) >= 80 ? 1 : 0;
            return count;
        };
        for (double value : {0.0, 0.2, 0.4, 0.6, 0.8}) {
            const double top = ChromaticityDiagram::pixelOf(size, ChromaticityDiagram::XyView, 0.0, value).y();
            // The box ends 2 pixels left of the axis and spans the row of the value, from 8 pixels
            // above it to 5 below.
            const int y = standingOut(QRectF(origin.x() - 30, top - 8, 28, 13));
            const double left = ChromaticityDiagram::pixelOf(size, ChromaticityDiagram::XyView, value, 0.0).x();
            // On the x axis the box is centred on the value, 16 pixels to either side, and starts
            // 3 pixels under the axis line.
            const int x = standingOut(QRectF(left - 16, origin.y() + 3, 32, 14));
            // Eight differing pixels are asked for, so that a stray dot or a faint edge does not
            // pass as a readable number.
            QVERIFY2(y >= 8 && x >= 8, qPrintable(QStringLiteral("%1: %2 pixels on the y axis, %3 on the x axis")
                                                      .arg(value).arg(y).arg(x)));
        }
    }

    void locusIsFilledWithItsColours()
    {
        ChromaticityDiagram diagram;
        const QSize size(400, 420);
        const QImage image = diagram.render(size, ChromaticityDiagram::XyView);
        // The three points lie inside the locus towards its green, red and blue ends. Only the
        // strongest channel is checked, which leaves the exact shades open.
        const QColor green = colourAt(image, ChromaticityDiagram::pixelOf(size, ChromaticityDiagram::XyView, 0.2, 0.65));
        const QColor red = colourAt(image, ChromaticityDiagram::pixelOf(size, ChromaticityDiagram::XyView, 0.62, 0.32));
        const QColor blue = colourAt(image, ChromaticityDiagram::pixelOf(size, ChromaticityDiagram::XyView, 0.16, 0.04));
        QVERIFY2(green.green() > green.red() && green.green() > green.blue(), qPrintable(green.name()));
        QVERIFY2(red.red() > red.green() && red.red() > red.blue(), qPrintable(red.name()));
        QVERIFY2(blue.blue() > blue.red() && blue.blue() > blue.green(), qPrintable(blue.name()));
        // Outside the locus nothing is painted but the grid.
        QCOMPARE(colourAt(image, ChromaticityDiagram::pixelOf(size, ChromaticityDiagram::XyView, 0.65, 0.75)).alpha(), 0);
    }

    // The locus colours are kept between renders: a render after earlier ones
    // draws exactly what a fresh diagram draws.
    void renderAfterEarlierRendersEqualsAFreshOne_data()
    {
        QTest::addColumn<int>("view");
        QTest::newRow("x, y") << int(ChromaticityDiagram::XyView);
        QTest::newRow("u', v'") << int(ChromaticityDiagram::UPrimeVPrimeView);
    }

    void renderAfterEarlierRendersEqualsAFreshOne()
    {
        QFETCH(int, view);
        const auto shown = ChromaticityDiagram::View(view);
        const auto other = shown == ChromaticityDiagram::XyView ? ChromaticityDiagram::UPrimeVPrimeView
                                                                : ChromaticityDiagram::XyView;
        const QSize first(400, 420);
        const QSize second(260, 300);
        ChromaticityDiagram kept;
        // Both views are drawn first, so that anything kept for one view would show up if it were
        // used for the other.
        kept.render(first, shown);
        kept.render(first, other);

        // Copies the settings of a diagram that has not rendered itself, so the copy starts with
        // no kept colours and must work them out.
        const auto fresh = [](const ChromaticityDiagram& setUp, const QSize& size, ChromaticityDiagram::View view) {
            ChromaticityDiagram diagram(setUp);
            return diagram.render(size, view);
        };
        ChromaticityDiagram plain;
        QCOMPARE(kept.render(first, shown), fresh(plain, first, shown));

        kept.setPrimaries(QPointF(0.64, 0.33), QPointF(0.30, 0.60), QPointF(0.15, 0.06));
        kept.setWhitePoint({true, QColor(255, 0, 255), 0.3127, 0.3290});
        kept.setGreyBackground(true);
        ChromaticityDiagram marked;
        marked.setPrimaries(QPointF(0.64, 0.33), QPointF(0.30, 0.60), QPointF(0.15, 0.06));
        marked.setWhitePoint({true, QColor(255, 0, 255), 0.3127, 0.3290});
        marked.setGreyBackground(true);
        const QImage markedImage = kept.render(first, shown);
        QCOMPARE(markedImage, fresh(marked, first, shown));
        // Shows that the settings do change the picture; otherwise the equality above would hold
        // even if they were ignored.
        QVERIFY(markedImage != fresh(plain, first, shown));

        // Colours kept for 400 by 420 do not fit 260 by 300, so a new size must give a newly
        // worked out picture.
        const QImage resized = kept.render(second, shown);
        QCOMPARE(resized.size(), second);
        QCOMPARE(resized, fresh(marked, second, shown));
        QCOMPARE(kept.render(first, other), fresh(marked, first, other));
    }

    // A resized widget shows the diagram drawn at its new size.
    void resizedWidgetShowsTheDiagramOfItsSize()
    {
        ChromaticityWidget widget(nullptr);
        widget.resize(300, 360);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // Set before the resize, so the redraw at the new size must carry the primaries over.
        widget.setPrimaries(0.64, 0.33, 0.30, 0.60, 0.15, 0.06);
        auto* label = widget.findChild<QLabel*>("diagramLabel");
        widget.resize(420, 460);
        QTRY_VERIFY_WITH_TIMEOUT(shownDiagram(widget).size() == label->size(), PalimorTest::waitMs(5000));
        ChromaticityDiagram expected;
        expected.setPrimaries(QPointF(0.64, 0.33), QPointF(0.30, 0.60), QPointF(0.15, 0.06));
        // The size is taken from the label and not from the widget, because the label shares the
        // widget with buttons and text labels.
        QCOMPARE(shownDiagram(widget), expected.render(label->size(), ChromaticityDiagram::XyView));
    }

    void uPrimeVPrimeOfKnownWhites_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("u");
        QTest::addColumn<double>("v");
        // For D65 the divisor is -0.62542 + 3.94824 + 3 = 6.32282, so u' is 1.25084 / 6.32282 =
        // 0.19783 and v' is 2.96118 / 6.32282 = 0.46833.
        QTest::newRow("D65") << 0.31271 << 0.32902 << 0.19783 << 0.46832;
        QTest::newRow("D50") << 0.34567 << 0.35850 << 0.20916 << 0.48808;
        QTest::newRow("A") << 0.44757 << 0.40745 << 0.25597 << 0.52429;
    }

    void uPrimeVPrimeOfKnownWhites()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, u);
        QFETCH(double, v);
        const QPointF uv = ChromaticityDiagram::uPrimeVPrimeOf(x, y);
        // The table has five decimals, so the last digit may differ by a few units: 0.46833 passes
        // against 0.46832.
        QVERIFY2(qAbs(uv.x() - u) < 5e-5 && qAbs(uv.y() - v) < 5e-5,
                 qPrintable(QString("%1 %2").arg(uv.x(), 0, 'f', 5).arg(uv.y(), 0, 'f', 5)));
    }

    void primariesAreKeptAndDrawn()
    {
        ChromaticityWidget widget(nullptr);
        widget.resize(300, 360);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QVERIFY(!widget.hasPrimaries());
        // hasPrimaries only shows that the values are kept; comparing pictures shows that they are
        // drawn too.
        const QImage before = shownDiagram(widget);
        widget.setPrimaries(0.64, 0.33, 0.30, 0.60, 0.15, 0.06);
        QVERIFY(widget.hasPrimaries());
        QVERIFY(shownDiagram(widget) != before);
    }

    void greyBackgroundFillsBehindTheDiagram()
    {
        ChromaticityWidget widget(nullptr);
        widget.resize(300, 360);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // This pixel lies in the corner, outside the plot, and is transparent until the background
        // is applied.
        QCOMPARE(shownDiagram(widget).pixelColor(2, 2).alpha(), 0);
        widget.applyGreyBackground();
        const QImage grey = shownDiagram(widget);
        const QColor top = grey.pixelColor(2, 2);
        const QColor bottom = grey.pixelColor(2, grey.height() - 3);
        QCOMPARE(top.alpha(), 255);
        QCOMPARE(top.red(), top.blue());
        // The grey runs from lighter at the top to darker at the bottom, so a flat fill would fail
        // here.
        QVERIFY(top.red() > bottom.red());
    }
};

// As the class is declared in this .cpp, its .moc include must follow for the test to link.
PALIMOR_TEST_MAIN(TestChromaticityWidget)
#include "tst_ChromaticityWidget.moc"
