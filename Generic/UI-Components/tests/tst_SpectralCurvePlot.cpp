/*
 * Checks a Qwt plot for spectra of 36 values, spread in steps of 10 from 380 to 730. The tests
 * build their own plot, call initPlot() with a mode to set up the axes, then add curves and read
 * axes, canvas and curves back through Qwt. The order matters: the gradient setting shows only
 * after the next initPlot(), and setYAxisMaximum() changes the axis that mode 0 has set up but
 * leaves that of mode 2 alone.
 */
#include "SpectralCurvePlot.h"
#include "TestEnvironment.h"

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>

namespace {

// Filtering by the curve type is what makes the static_cast valid. The pointers still belong to
// the plot and must not be used after its curves are cleared.
QList<QwtPlotCurve*> curvesOf(const SpectralCurvePlot& plot)
{
    QList<QwtPlotCurve*> curves;
    for (QwtPlotItem* item : plot.itemList(QwtPlotItem::Rtti_PlotCurve))
        curves.append(static_cast<QwtPlotCurve*>(item));
    return curves;
}

// Distance of the major ticks of an axis (they are evenly spaced).
double majorStep(const SpectralCurvePlot& plot, int axis)
{
    // With fewer than two ticks there is no distance, and the 0.0 returned then fails the
    // comparison with any expected step.
    const QList<double> ticks = plot.axisScaleDiv(axis).ticks(QwtScaleDiv::MajorTick);
    return ticks.size() < 2 ? 0.0 : ticks.at(1) - ticks.at(0);
}

QVector<double> rampSpectrum()
{
    QVector<double> values(36);
    // Runs from 0.0 to exactly 1.0; index 10, for example, holds 10 / 35, about 0.286.
    for (int i = 0; i < values.size(); ++i)
        values[i] = i / 35.0;
    return values;
}

}

class TestSpectralCurvePlot : public QObject
{
    Q_OBJECT
private slots:
    void newPlotHoldsNoCurves()
    {
        SpectralCurvePlot plot(nullptr);
        QVERIFY(curvesOf(plot).isEmpty());
        QVERIFY(qobject_cast<QFrame*>(&plot));
    }

    void initPlotScalesTheAxesByMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("step");
        // Modes 0 and 3 leave some room above 1.0, while modes 1 and 2 end at 1.0 with a coarser
        // step.
        QTest::newRow("mode 0") << 0 << 1.2 << 0.2;
        QTest::newRow("mode 1") << 1 << 1.0 << 0.5;
        QTest::newRow("mode 2") << 2 << 1.0 << 0.5;
        QTest::newRow("mode 3") << 3 << 1.2 << 0.2;
    }

    void initPlotScalesTheAxesByMode()
    {
        QFETCH(int, mode);
        QFETCH(double, maximum);
        QFETCH(double, step);
        SpectralCurvePlot plot(nullptr);
        plot.initPlot(mode, true);
        QCOMPARE(plot.mode(), mode);
        QCOMPARE(plot.axisScaleDiv(QwtPlot::xBottom).lowerBound(), 380.0);
        QCOMPARE(plot.axisScaleDiv(QwtPlot::xBottom).upperBound(), 730.0);
        QCOMPARE(majorStep(plot, QwtPlot::xBottom), 100.0);
        QCOMPARE(plot.axisScaleDiv(QwtPlot::yLeft).lowerBound(), 0.0);
        QCOMPARE(plot.axisScaleDiv(QwtPlot::yLeft).upperBound(), maximum);
        QVERIFY(qFuzzyCompare(majorStep(plot, QwtPlot::yLeft), step));
    }

    void valueAxisIsShownWithTurnedLabels()
    {
        SpectralCurvePlot plot(nullptr);
        // The second argument decides whether the left axis is shown, and a later initPlot() on
        // the same plot overrides the earlier choice.
        plot.initPlot(0, false);
        QVERIFY(!plot.axisEnabled(QwtPlot::yLeft));
        plot.initPlot(0, true);
        QVERIFY(plot.axisEnabled(QwtPlot::yLeft));
        QCOMPARE(plot.axisScaleDraw(QwtPlot::yLeft)->labelRotation(), -90.0);
        QCOMPARE(plot.canvas()->cursor().shape(), Qt::CrossCursor);
    }

    void gradientBackgroundIsReadByInitPlot()
    {
        SpectralCurvePlot plot(nullptr);
        plot.initPlot(2, true);
        // QBrush::gradient() is null for a brush without a gradient, so this stands for a plain
        // background.
        QVERIFY(!plot.canvasBackground().gradient());
        plot.setGradientBackground(true);
        // Still null: the setter only stores the wish, and the canvas changes with the initPlot()
        // below.
        QVERIFY(!plot.canvasBackground().gradient());
        plot.initPlot(2, true);
        const QGradient* gradient = plot.canvasBackground().gradient();
        QVERIFY(gradient);
        const QGradientStops stops = gradient->stops();
        QCOMPARE(stops.first().second, QColor(Qt::black));
        QCOMPARE(stops.last().second, QColor(Qt::black));
        QCOMPARE(stops.size(), 6);
    }

    void valueAxisGrowsInSteps_data()
    {
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("step");
        // The steps follow a 1, 2, 5 pattern, and the rows sit close to where it changes: 2 still
        // has 0.2 but 2.5 has 0.5, and 5 has 0.5 but 6 has 1. Across these rows the axis is
        // divided into 5 to 12.5 steps.
        QTest::newRow("1.5") << 1.5 << 0.2;
        QTest::newRow("2") << 2.0 << 0.2;
        QTest::newRow("2.5") << 2.5 << 0.5;
        QTest::newRow("5") << 5.0 << 0.5;
        QTest::newRow("6") << 6.0 << 1.0;
        QTest::newRow("10") << 10.0 << 1.0;
        QTest::newRow("12") << 12.0 << 2.0;
        QTest::newRow("25") << 25.0 << 2.0;
        QTest::newRow("30") << 30.0 << 5.0;
        QTest::newRow("50") << 50.0 << 5.0;
        QTest::newRow("80") << 80.0 << 10.0;
        QTest::newRow("100") << 100.0 << 10.0;
        QTest::newRow("160") << 160.0 << 20.0;
    }

    void valueAxisGrowsInSteps()
    {
        QFETCH(double, maximum);
        QFETCH(double, step);
        SpectralCurvePlot plot(nullptr);
        plot.initPlot(0, true);
        plot.setYAxisMaximum(maximum);
        // The axis ends exactly at the maximum and is not rounded up to a tick: 25 stays 25
        // although its step is 2.
        QCOMPARE(plot.axisScaleDiv(QwtPlot::yLeft).upperBound(), maximum);
        QVERIFY2(qFuzzyCompare(majorStep(plot, QwtPlot::yLeft), step),
                 qPrintable(QString::number(majorStep(plot, QwtPlot::yLeft))));
    }

    void unitModesKeepTheirValueAxis()
    {
        SpectralCurvePlot plot(nullptr);
        plot.initPlot(2, true);
        // The same call would stretch the axis to 7 in mode 0; here the range from 0 to 1 and its
        // step must survive.
        plot.setYAxisMaximum(7.0);
        QCOMPARE(plot.axisScaleDiv(QwtPlot::yLeft).upperBound(), 1.0);
        QCOMPARE(majorStep(plot, QwtPlot::yLeft), 0.5);
    }

    void emptyMaximumKeepsAUsableAxis()
    {
        SpectralCurvePlot plot(nullptr);
        plot.initPlot(0, true);
        // An axis from 0 to 0 could show nothing, so the 1.2 set by initPlot() has to stay.
        plot.setYAxisMaximum(0.0);
        QCOMPARE(plot.axisScaleDiv(QwtPlot::yLeft).upperBound(), 1.2);
    }

    void spectrumIsAFittedCopyOfItsValues()
    {
        SpectralCurvePlot plot(nullptr);
        plot.initPlot(0, true);
        QVector<double> values = rampSpectrum();
        QVERIFY(plot.addSpectrum(values, "M1"));
        // Overwriting the source after the call shows that the curve has its own data: if it
        // referred to this vector, sample(35) would read 9.0 and not 1.0.
        values.fill(9.0);
        const QList<QwtPlotCurve*> curves = curvesOf(plot);
        QCOMPARE(curves.size(), 1);
        QwtPlotCurve* curve = curves.first();
        QCOMPARE(curve->title().text(), QString("M1"));
        QCOMPARE(int(curve->dataSize()), 36);
        QCOMPARE(curve->sample(0), QPointF(380.0, 0.0));
        QCOMPARE(curve->sample(35), QPointF(730.0, 1.0));
        // Sample i lies at 380 + 10 * i, so sample 10 is at 480.
        QCOMPARE(curve->sample(10).x(), 480.0);
        // Qwt smooths a curve only when the Fitted attribute is set and a fitter is present, hence
        // both checks.
        QVERIFY(curve->testCurveAttribute(QwtPlotCurve::Fitted));
        QVERIFY(curve->curveFitter());
    }

    void conditionNamesChooseTheColour()
    {
        SpectralCurvePlot plot(nullptr);
        plot.initPlot(0, true);
        for (const char* name : {"M0", "M1", "M2", "Custom Illuminant"})
            plot.addSpectrum(rampSpectrum(), name);
        // A set keeps equal colours once, so a size of 4 means that no two of the four names share
        // a pen colour.
        QSet<QRgb> colours;
        for (QwtPlotCurve* curve : curvesOf(plot))
            colours.insert(curve->pen().color().rgb());
        QCOMPARE(colours.size(), 4);
    }

    void spectraOfAnotherLengthAreRefused()
    {
        SpectralCurvePlot plot(nullptr);
        plot.initPlot(0, true);
        // 31 values do not match the 36 positions of the axis. The result is false and nothing is
        // added, not even a partly filled curve.
        QVERIFY(!plot.addSpectrum(QVector<double>(31, 0.5), "M0"));
        QVERIFY(curvesOf(plot).isEmpty());
    }

    void clearCurvesRemovesEveryCurve()
    {
        SpectralCurvePlot plot(nullptr);
        plot.initPlot(0, true);
        plot.addSpectrum(rampSpectrum(), "M0");
        plot.addSpectrum(rampSpectrum(), "M2");
        plot.addUvCurve(true);
        // The UV line is a curve like the spectra, so clearing removes it too. The grid is another
        // kind of plot item and has to remain.
        plot.clearCurves();
        QVERIFY(curvesOf(plot).isEmpty());
        QVERIFY(!plot.itemList(QwtPlotItem::Rtti_PlotGrid).isEmpty());
    }

    void uvCurveIsAddedOnceAndRemoved()
    {
        SpectralCurvePlot plot(nullptr);
        plot.initPlot(2, true);
        plot.addSpectrum(rampSpectrum(), QString());
        plot.addUvCurve(true);
        // The repeated call must not add a second line: one spectrum and one UV line make two
        // curves.
        plot.addUvCurve(true);
        QStringList titles;
        for (QwtPlotCurve* curve : curvesOf(plot))
            titles << curve->title().text();
        QCOMPARE(titles.count("UV ON"), 1);
        QCOMPARE(titles.size(), 2);
        // Takes away the UV line alone; the spectrum added before it stays.
        plot.addUvCurve(false);
        QCOMPARE(curvesOf(plot).size(), 1);
        QCOMPARE(curvesOf(plot).first()->title().text(), QString());
    }
};

PALIMOR_TEST_MAIN(TestSpectralCurvePlot)
#include "tst_SpectralCurvePlot.moc"
