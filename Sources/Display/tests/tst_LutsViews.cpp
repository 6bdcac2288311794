/*
 * Tests the three-curve plot and the error dialog with its help link, each built directly without
 * the program's main window. An edition with fixed names is installed before the first test,
 * because the dialog's title is compared with its application name. The plot tests share one
 * order: make the plot inside a host widget, call initPlot() to create the curves, then set
 * samples, resize or read the scales back. A subclass counts replots, and a small receiver takes
 * the opened link in place of the system browser.
 */
#include "EditionFacts.h"
#include "LutsErrorView.h"
#include "LutsPlot.h"
#include "TestEnvironment.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>

namespace {

// Only the two names carry content: the flags are false, the other strings empty, and the
// factories return null, so a test that needs a workflow or a matrix selector cannot use this
// edition.
class NamedEdition : public EditionFacts
{
public:
    QString organizationName() const override { return QStringLiteral("Maker"); }
    QString applicationName() const override { return QStringLiteral("Palimor Studio"); }
    QString resourcePrefix() const override { return QString(); }
    QString styleResourcePrefix() const override { return QString(); }
    QString workflowButtonResourcePrefix() const override { return QString(); }
    bool allowsBlackPointFromPrinterProfile() const override { return false; }
    bool drawsPatchOverlay() const override { return false; }
    bool isPrinterMakerEdition() const override { return false; }
    bool showsProjectorSection() const override { return false; }
    bool useAlternateStyle() const override { return false; }
    bool supportsTrayApplication() const override { return false; }
    bool showsCoordinateButtons() const override { return false; }
    QString copyrightText() const override { return QString(); }
    WorkFlow* createWorkflow(eWorkflowType) override { return nullptr; }
    DeviceMatrixSelector* createDeviceMatrixSelector() const override { return nullptr; }
};

class CountingPlot : public LutsPlot
{
public:
    explicit CountingPlot(QWidget* parent)
        : LutsPlot(parent)
    {
    }
    void replot() override
    {
        // Counting in the virtual function also catches replots that Qwt starts by itself; the
        // call is then passed on so that the scales are still rebuilt.
        ++replots;
        LutsPlot::replot();
    }
    int replots = 0;
};

// QDesktopServices calls its handler by slot name, so this must be a QObject whose slot takes one
// QUrl and is named as in the setUrlHandler() call.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// Ticks at 0, 32, 64 give 32. Fewer than two major ticks give 0.0, which matches none of the
// expected steps.
double bottomStep(const LutsPlot& plot)
{
    const QList<double> ticks = plot.axisScaleDiv(QwtPlot::xBottom).ticks(QwtScaleDiv::MajorTick);
    return ticks.size() >= 2 ? ticks[1] - ticks[0] : 0.0;
}

}

class LutsViewsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { EditionFacts::install(new NamedEdition); }

    void plotIsSetUpWithThreeCurvesOnTheRightAxis()
    {
        QWidget host;
        // The host is declared first so that the plot is destroyed first and leaves its parent; in
        // the other order the host would delete a child that lives on the stack.
        LutsPlot plot(&host);
        QCOMPARE(plot.objectName(), QStringLiteral("_LutsPlot"));
        // The curves do not exist until initPlot() has run, and until then the getters give null.
        QVERIFY(!plot.curveR());
        plot.initPlot();
        const QList<QwtPlotCurve*> curves{plot.curveR(), plot.curveG(), plot.curveB()};
        const QStringList titles{"CurveR", "CurveG", "CurveB"};
        const QList<QColor> colors{Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < 3; ++i) {
            QwtPlotCurve* curve = curves[i];
            QVERIFY(curve);
            QCOMPARE(curve->title().text(), titles[i]);
            QCOMPARE(curve->pen().color(), colors[i]);
            QCOMPARE(curve->plot(), static_cast<QwtPlot*>(&plot));
            QCOMPARE(curve->yAxis(), int(QwtPlot::yRight));
            QVERIFY(curve->testCurveAttribute(QwtPlotCurve::Fitted));
            QCOMPARE(curve->dataSize(), size_t(0));
        }
        QVERIFY(!plot.curveR()->symbol());
        QVERIFY(plot.curveG()->symbol() && plot.curveB()->symbol());
        // A Qwt curve owns its symbol and deletes it, so one symbol shared by two curves would be
        // deleted twice.
        QVERIFY(plot.curveG()->symbol() != plot.curveB()->symbol());
        QCOMPARE(plot.curveG()->symbol()->style(), QwtSymbol::Ellipse);
        // Qwt only stores the requested limits when a scale is set; the scale divisions read below
        // are built by updateAxes().
        plot.updateAxes();
        for (int axis : {QwtPlot::yLeft, QwtPlot::yRight, QwtPlot::xBottom}) {
            QCOMPARE(plot.axisScaleDiv(axis).lowerBound(), 0.0);
            QCOMPARE(plot.axisScaleDiv(axis).upperBound(), 256.0);
        }
        QCOMPARE(bottomStep(plot), 32.0);
        // The curves use the right axis's scale; only the left and bottom axes are shown.
        QVERIFY(plot.axisEnabled(QwtPlot::yLeft));
        QVERIFY(plot.axisEnabled(QwtPlot::xBottom));
        QVERIFY(!plot.axisEnabled(QwtPlot::yRight));
        QVERIFY(plot.axisWidget(QwtPlot::yLeft)->isColorBarEnabled());
        QVERIFY(plot.axisWidget(QwtPlot::xBottom)->isColorBarEnabled());
        QVERIFY(plot.autoReplot());
        QCOMPARE(plot.contextMenuPolicy(), Qt::NoContextMenu);
        QVERIFY(plot.canvas()->styleSheet().contains(QStringLiteral("background-color: black")));
    }

    // The side is the smaller requested length, and the tick step depends on the side: 249 gives
    // 64 and 250 gives 32, so these two rows hold the limit from both sides. 400x300 becomes
    // 300x300 with 256 / 32 = 8 intervals.
    void resizingKeepsThePlotSquare_data()
    {
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<int>("side");
        QTest::addColumn<double>("step");
        QTest::newRow("300x200") << QSize(300, 200) << 200 << 64.0;
        QTest::newRow("400x300") << QSize(400, 300) << 300 << 32.0;
        QTest::newRow("250x600") << QSize(250, 600) << 250 << 32.0;
        QTest::newRow("249x249") << QSize(249, 249) << 249 << 64.0;
    }

    void resizingKeepsThePlotSquare()
    {
        QFETCH(QSize, requested);
        QFETCH(int, side);
        QFETCH(double, step);
        QWidget host;
        host.resize(800, 800);
        LutsPlot plot(&host);
        plot.initPlot();
        // Qt holds back resize events for hidden widgets. With the host shown, and the plot shown
        // with it as an existing child, the resize below is handled before resize() returns.
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        plot.resize(requested);
        QCOMPARE(plot.size(), QSize(side, side));
        // Replotting rebuilds the scale divisions, so the step read next belongs to the new size.
        plot.replot();
        QCOMPARE(bottomStep(plot), step);
    }

    void settingACurveReplacesItsSamplesAndReplots()
    {
        QWidget host;
        CountingPlot plot(&host);
        plot.initPlot();
        const double x[3] = {0, 128, 255};
        const double y[3] = {0, 100, 255};
        // Drops whatever initPlot() has counted, so the numbers below come from the setters alone.
        plot.replots = 0;
        plot.setCurveR(x, y, 3);
        QCOMPARE(plot.curveR()->dataSize(), size_t(3));
        QCOMPARE(plot.curveR()->sample(1), QPointF(128, 100));
        // One change means one replot, although auto replot is on and Qwt also replots by itself
        // when samples change; an extra explicit call would make this 2.
        QCOMPARE(plot.replots, 1);
        QVERIFY(plot.autoReplot());

        // A count of zero empties the curve even though the arrays hold values, and it still
        // replots, which brings the total to 2.
        plot.setCurveR(x, y, 0);
        QCOMPARE(plot.curveR()->dataSize(), size_t(0));
        QCOMPARE(plot.replots, 2);
        QVERIFY(plot.autoReplot());

        plot.setCurveG(x, y, 2);
        // A negative count is treated like zero. The red curve, emptied above, must stay empty
        // while the other two are set.
        plot.setCurveB(x, y, -1);
        QCOMPARE(plot.curveG()->dataSize(), size_t(2));
        QCOMPARE(plot.curveB()->dataSize(), size_t(0));
        QCOMPARE(plot.curveR()->dataSize(), size_t(0));
    }

    void curvesBeforeSetUpAreIgnored()
    {
        QWidget host;
        LutsPlot plot(&host);
        const double v[1] = {1};
        // Without initPlot() there is no curve to fill: the call must neither crash nor create
        // one.
        plot.setCurveR(v, v, 1);
        QVERIFY(!plot.curveR());
    }

    void errorDialogShowsTheInstallerText()
    {
        QWidget parent;
        LutsErrorView dialog(&parent, QStringLiteral("The profile could not be copied to ~/.local/share/icc."));
        QCOMPARE(dialog.form().lblMsg->text(), QStringLiteral("The profile could not be copied to ~/.local/share/icc."));
        QVERIFY(dialog.form().lblMsg->wordWrap());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Palimor Studio"));
        QCOMPARE(dialog.form().lblUrl->textFormat(), Qt::RichText);
        QVERIFY(dialog.form().lblUrl->text().contains(LutsErrorView::helpUrl()));
        QVERIFY(dialog.form().lblUrl->text().contains(QStringLiteral(">here<")));
        QCOMPARE(dialog.form().buttonBox->standardButtons(), QDialogButtonBox::StandardButtons(QDialogButtonBox::Ok));
    }

    void errorDialogLinkOpensThroughTheSystemHandler()
    {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        LutsErrorView dialog(nullptr, QStringLiteral("failed"));
        emit dialog.form().lblUrl->linkActivated(LutsErrorView::helpUrl());
        // Removed before the checks, because a failing QCOMPARE leaves the function at once and
        // would keep the handler pointing at a destroyed catcher.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(catcher.opened.size(), 1);
        QCOMPARE(catcher.opened.first(), QUrl(LutsErrorView::helpUrl()));
    }

    void errorDialogClosesWithOkAndEscape_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<int>("result");
        QTest::newRow("Ok") << false << int(QDialog::Accepted);
        QTest::newRow("Escape") << true << int(QDialog::Rejected);
    }

    void errorDialogClosesWithOkAndEscape()
    {
        QFETCH(bool, escape);
        QFETCH(int, result);
        LutsErrorView dialog(nullptr, QStringLiteral("failed"));
        // exec() blocks in its own event loop, so the answer is queued beforehand and runs once
        // that loop turns.
        QTimer::singleShot(0, &dialog, [&dialog, escape] {
            if (escape)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.form().buttonBox->button(QDialogButtonBox::Ok)->click();
        });
        // Ends a dialog that ignored the answer: after five seconds it closes with -1, which is
        // neither Accepted (1) nor Rejected (0), so the test fails instead of hanging. With the
        // dialog as context, the timer dies with it.
        QTimer::singleShot(5000, &dialog, [&dialog] { dialog.done(-1); });
        QCOMPARE(dialog.exec(), result);
        QVERIFY(!dialog.isVisible());
    }
};

PALIMOR_TEST_MAIN(LutsViewsTest)
#include "tst_LutsViews.moc"
