// The lighting page and the define-chart page of the measure-chart
// workflows, shown on a screen, with screenshots (build/screenshots/measurement).
#include <AppLayout.h>
#include <ArdleStyleSliderWidget.h>
#include <ColorChartView.h>
#include <DefinePatchChartView.h>
#include <LightingInfo.h>
#include <LightingParametersModel.h>
#include <LightingParametersView.h>
#include <MeasurementWidgetForm.h>
#include <MeasurementViewBase.h>
#include <CmykColorValue.h>
#include <MeasuredColorValue.h>
#include <MeasurePrintChartWorkflow.h>
#include <NoTestChartMeasurementModel.h>
#include <QuvShrinkWidget.h>
#include <SpectralColorValue.h>
#include <SpectralCurvePlot.h>
#include <TestChartInfo.h>
#include <TestEnvironment.h>
#include <WorkflowModel.h>
#include <WorkspaceUtilities.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <qwt_plot_curve.h>

namespace {

// The workflow type goes into WorkflowModel before the instance is created, so code that asks for
// the type during construction sees the new one. The second argument is the colour space, 1 in
// these tests. The result is a plain pointer that callers check with QVERIFY before they use it.
MeasurePrintChartWorkflow* currentWorkflow(eWorkflowType type)
{
    WorkflowModel::setWorkflowType(type, 1);
    WorkFlow::createInstance(type);
    return WorkFlow::getMeasurePrintChartWorkflow();
}

// Hands out the record inside the workflow's own measurement model, not a copy, so a device set
// here is what the page reads on its next update. The workflow is dereferenced unchecked and must
// not be null.
TestChartInfo& chartOf(MeasurePrintChartWorkflow* workflow)
{
    return *workflow->measurementModel()->testChartInfo();
}

QString shotsFolder()
{
    const QString folder = PalimorTest::stageDir() + QStringLiteral("/../screenshots/measurement");
    QDir().mkpath(folder);
    return folder;
}

void screenshot(QWidget& page, const QString& name)
{
    // Runs the event loop for 50 ms so that pending layout and paint events are done before the
    // page is grabbed.
    QTest::qWait(50);
    // QVERIFY returns from this helper only. A picture that cannot be saved marks the test as
    // failed, but the calling test goes on with its next line.
    QVERIFY(page.grab().save(shotsFolder() + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// The lighting step of professional printer profiling, with no saved ambient measurements.
struct LightingStep {
    // Runs as the initializer of the first member, so the old measurement files are gone and the
    // workflow type is set before the model and the page are built. The returned true serves only
    // to give that member a value.
    static bool prepare()
    {
        QDir(WorkspaceUtilities::ambientMeasurementsFolderForVexa()).removeRecursively();
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        return true;
    }
    // Must stay the first member: members are initialised in the order of their declaration, and
    // below the model this would run too late to influence its construction.
    bool prepared = prepare();
    TestChartInfo chart;
    LightingInfo lighting;
    // Keeps the addresses of the chart and the lighting record, which therefore stand above it.
    // Destruction runs the other way round: page, model, then the two records.
    LightingParametersModel model{nullptr, &chart, &lighting};
    LightingParametersView page{&model, 2};
};

}

// Each test chooses its own workflow type, because type and workflow instance are static and would
// otherwise carry over from the test before. Slots of the pages are often called directly, in
// place of the user's action that would trigger them.
class tst_MeasurementPages : public QObject
{
    Q_OBJECT

private slots:
    // The built-in profiles come from the program folder, as in the installed program.
    void initTestCase() { AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin")); }

    // The measure step of the printer workflows, one page per hand-held and scanning-table generation.
    void instrumentMeasurePages_data()
    {
        // The number is the device as TestChartInfo stores it, not a position in a list; the name
        // becomes the file name of the screenshot, so it has to differ from row to row.
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("name");
        QTest::newRow("first generation") << 0 << "measure-handheld";
        QTest::newRow("second generation") << 1 << "measure-handheld-gen2";
        QTest::newRow("scanning table") << 2 << "measure-scanningtable";
        QTest::newRow("scanning table, second generation") << 3 << "measure-scanningtable-gen2";
        QTest::newRow("chart reader") << 7 << "measure-chartreader";
    }
    void instrumentMeasurePages()
    {
        QFETCH(int, device);
        QFETCH(QString, name);
        // The built-in profiles that give the patches their screen colours.
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        TestChartInfo chart;
        Quvx::PatchList_t patches;
        for (int i = 0; i < 60; ++i) {
            Quvx::Patch patch;
            // Cyan climbs with the column and magenta with the row, so neighbours differ on the
            // screenshot: patch 0 is (0, 0, 30, 0), patch 8 is (40, 10, 30, 0) and patch 59, the
            // last, is (100, 90, 30, 0).
            patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{double(i % 6) * 20, double(i / 6) * 10, 30, 0}));
            patches.append(patch);
        }
        // Has to agree with the four-channel CMYK targets above and with the colour space given to
        // the workflow model.
        chart.colorSpace = 1;
        chart.setCorePatches(patches);
        chart.setMeasurementDevice(device);
        chart.setNumberOfPages(1);
        // Ten rows of six columns on one page take exactly the 60 patches made above; change the
        // loop and these numbers together.
        chart.setNumberOfRows(10);
        chart.setNumberOfColumns(6);
        chart.setTitle(QStringLiteral("Press check"));
        MeasurementModel model(&chart);
        // Called after device, pages, rows and columns are in the record, since the layout is made
        // from the model's chart.
        model.layoutPatches();
        // The measure page is reached through this shared pointer, not through an argument of the
        // container, so it is set before the container is made.
        WorkFlow::setSharedMeasurementModel(&model);
        MeasurementWidgetForm container;
        container.resize(1200, 760);
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        QVERIFY(container.shownMeasurementPage());
        // The title travelled from the chart record through the shared model to the label, which
        // shows that the page works on this model and not on the workflow's own.
        QCOMPARE(container.shownMeasurementPage()->form()._measurementTitleLabel->text(), QStringLiteral("Press check"));
        screenshot(container, name);
        // The model is a local of this data row and the next row brings its own, so the shared
        // pointer is taken back before the model is destroyed.
        WorkFlow::setSharedMeasurementModel(nullptr);
    }

    void lightingPageStartsOnD50()
    {
        LightingStep step;
        LightingParametersView& page = step.page;
        const LightingInfo& lighting = step.lighting;
        const Ui_LightingParametersForm& form = page.form();
        // Before it is first shown the page has chosen nothing: the illuminant type is -1, "no
        // entry", and the device status page is in front. Showing the page is what fills it in.
        QCOMPARE(form.cbIlluminantType->currentIndex(), -1);
        QCOMPARE(form.stackedWidget->currentWidget(), form.deviceStatusPage);
        page.resize(1100, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The first show selects the standard illuminants, brings the matching stacked page to the
        // front and settles on D50.
        QCOMPARE(form.cbIlluminantType->currentText(), QStringLiteral("Standard Illuminants"));
        QCOMPARE(form.stackedWidget->currentWidget(), form.ciePage);
        QCOMPARE(form.cbCieIlluminants->currentText(), QStringLiteral("CIE Illuminant D50"));
        screenshot(page, QStringLiteral("lighting"));

        // The D50 curve is drawn inside the plot's 0 to 1 value axis, peaking at its top.
        const QwtPlotItemList curves = page.spectralPlot()->itemList(QwtPlotItem::Rtti_PlotCurve);
        QCOMPARE(curves.size(), 1);
        QCOMPARE(curves.first()->title().text(), QStringLiteral("CIE Illuminant D50"));
        // In a QRectF of plot values top() is the smallest y and bottom() the largest, the reverse
        // of how a plot looks. So top() is the lowest point of the curve and bottom() its peak.
        const QRectF bounds = static_cast<QwtPlotCurve*>(curves.first())->boundingRect();
        // 36 bands in steps of 10 nm: 380 + 35 * 10 = 730.
        QCOMPARE(bounds.left(), 380.0);
        QCOMPARE(bounds.right(), 730.0);
        QVERIFY(bounds.top() > 0.1);
        QCOMPARE(bounds.bottom(), 1.0);
        // This value is on another scale than the drawn curve, whose peak is 1.0.
        QVERIFY(page.largestPlottedValue() > 100.0);

        // The chosen illuminant is the shared record's.
        const int f11 = form.cbCieIlluminants->findText(QStringLiteral("CIE Illuminant F11"));
        // findText() gives -1 when the entry is missing, and setCurrentIndex(-1) would quietly
        // clear the selection.
        QVERIFY(f11 >= 0);
        form.cbCieIlluminants->setCurrentIndex(f11);
        // QComboBox emits activated() only for a choice made by the user, not for
        // setCurrentIndex(), so the slot is called by hand.
        page.on_cbCieIlluminants_activated(f11);
        QCOMPARE(lighting.illuminant().name(), QStringLiteral("CIE Illuminant F11"));
    }

    // A measured room light (W/(m² nm), far below 1) is drawn relative to its
    // peak on the 0 to 1 axis: the curve follows the spectrum, not the floor.
    void lightingPageDrawsTheMeasuredSpectrum()
    {
        LightingStep step;
        LightingParametersView& page = step.page;
        page.resize(1100, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVector<double> room(36);
        // A rising ramp with one notch: band 11 is 0.0031, band 12 is 0.0032 - 0.0015 = 0.0017,
        // and band 35 ends at 0.0055.
        for (int i = 0; i < room.size(); ++i)
            room[i] = 0.002 + 0.0001 * i - (i == 12 ? 0.0015 : 0.0);
        Quvx::MeasuredColorValue measured;
        measured.setMeasurementCondition(ILLUMINATION_AMBIENT);
        measured.addColorValue(new Quvx::SpectralColorValue(room, KOVA));
        // Only the model is told. The page has to follow by itself, switching the type box and
        // replacing the D50 curve instead of adding a second one.
        step.model.setMeasuredIlluminant(measured);
        QCOMPARE(page.form().cbIlluminantType->currentText(), QStringLiteral("From Measurement"));
        const QwtPlotItemList curves = page.spectralPlot()->itemList(QwtPlotItem::Rtti_PlotCurve);
        QCOMPARE(curves.size(), 1);
        const auto* curve = static_cast<QwtPlotCurve*>(curves.first());
        QCOMPARE(int(curve->dataSize()), 36);
        // The ramp rises to its end and the notch only lowers a value, so the last band, 0.0055,
        // is the peak that the curve is divided by.
        const double peak = room.last();
        for (int i = 0; i < room.size(); ++i)
            QVERIFY2(qAbs(curve->sample(i).y() - room.at(i) / peak) < 1e-9, qPrintable(QString::number(i)));
        QCOMPARE(curve->boundingRect().bottom(), 1.0);
        // The notch must survive the scaling: 0.0031 / 0.0055 is about 0.564 and 0.0017 / 0.0055
        // about 0.309, a drop of some 0.255. The limit of 0.25 is close, so changes to the ramp
        // need it worked out again.
        QVERIFY(curve->sample(12).y() < curve->sample(11).y() - 0.25);
        QVERIFY(page.largestPlottedValue() > 100.0);
    }

    void definedRowsAndColumnsMakeTheChart()
    {
        MeasurePrintChartWorkflow* workflow = currentWorkflow(eWorkflowType::MeasureChart);
        QVERIFY(workflow);
        DefinePatchChartView page;
        page.setReferenceChartMode(false);
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const Ui_DefinePatchChartForm& form = page.form();
        // Attached after the page is shown, so that signals from showing it are not counted.
        QSignalSpy green(&page, &DefinePatchChartView::sgWorkflowStepSetGreen);
        page.on__tssRowCount_dataChanged(4.0f);
        // The fraction is cut off, not rounded: 12.7 gives 12 columns, and 4 * 12 makes the 48
        // patches expected below.
        page.on__tssColCount_dataChanged(12.7f);
        QCOMPARE(workflow->numberOfColumns(), 12);
        QCOMPARE(workflow->numberOfRows(), 4);
        QCOMPARE(chartOf(workflow).patchCount(), 48);
        QCOMPARE(form._patchGridCount->text(), QStringLiteral("48"));
        QVERIFY(!green.isEmpty());
        // The last signal concerns the measurement step and carries false: a newly defined chart
        // has no finished measurement.
        QCOMPARE(green.last().at(0).value<eWorkflowStep>(), eWorkflowStep::Measurement);
        QCOMPARE(green.last().at(1).toBool(), false);
        QCOMPARE(form._lblTitle->text(), QStringLiteral("Define Chart"));

        // The preview fills the view on one side and stays inside it.
        QVERIFY(!page.previewRect().isEmpty());
        // The preview is in scene units, the viewport in pixels. mapFromScene() gives a polygon,
        // whose bounding rectangle can be compared with the viewport.
        const QRect shown = form._chartGridView->mapFromScene(page.previewRect()).boundingRect();
        const QRect viewport = form._chartGridView->viewport()->rect();
        // Two pixels of play on each side absorb rounding in the mapping.
        QVERIFY2(viewport.adjusted(-2, -2, 2, 2).contains(shown), qPrintable(QStringLiteral("%1x%2 in %3x%4")
            .arg(shown.width()).arg(shown.height()).arg(viewport.width()).arg(viewport.height())));
        // One side is enough, because a chart whose proportions differ from the viewport's leaves
        // a margin on the other.
        QVERIFY(shown.width() >= viewport.width() - 4 || shown.height() >= viewport.height() - 4);
        screenshot(page, QStringLiteral("define-chart"));
        // The grid's patches show their grey target.
        const QColor drawn = form._chartGridView->viewport()->grab().toImage().pixelColor(shown.center());
        // Red within 6 of 150, so 144 to 156, and the three channels exactly equal, which no
        // tinted patch would pass.
        QVERIFY2(qAbs(drawn.red() - 150) <= 6 && drawn.red() == drawn.green() && drawn.green() == drawn.blue(),
                 qPrintable(drawn.name()));

        // "Patch Layout" folds the rows and columns away and back.
        form._btnPatchLayout->click();
        QVERIFY(form._rowColWidget->isHidden());
        form._btnPatchLayout->click();
        QVERIFY(!form._rowColWidget->isHidden());
    }

    void chartReaderPatchSize()
    {
        MeasurePrintChartWorkflow* workflow = currentWorkflow(eWorkflowType::MeasureChart);
        DefinePatchChartView page;
        page.setReferenceChartMode(false);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const Ui_DefinePatchChartForm& form = page.form();
        // The record is changed behind the page's back, so onUpdateView() is needed for the page
        // to read the device again. Device 1 shows the legacy widget, device 6 below the patch
        // layout, and never both.
        chartOf(workflow).setMeasurementDevice(1);
        page.onUpdateView();
        QVERIFY(!form._legacyChartWidget->isHidden());
        QVERIFY(form._patchLayoutWidget->isHidden());

        chartOf(workflow).setMeasurementDevice(6);
        page.onUpdateView();
        QVERIFY(form._legacyChartWidget->isHidden());
        QVERIFY(!form._patchLayoutWidget->isHidden());
        page.on__tssColCount_dataChanged(20.0f);
        form._patchWidthSlider->setData(8.0f);
        form._patchHeightSlider->setData(10.0f);
        // Width and height are both on their sliders by now; the expected patch size of 8 by 10
        // shows that both reached the model.
        page.on__patchHeightSlider_dataChanged(10.0f);
        ChartReaderChartInfo info;
        workflow->measurementModel()->chartReaderChartInfo(info);
        const QVector<float> lengths{info.chartSizeX,      info.barSizeX,   info.barSizeY,
                                     info.distancePaperEdgeToBar, info.distBarToFirstLine, info.markersDistance,
                                     info.patchSizeX,      info.patchSizeY, info.markerPatchDistance};
        // Compared exactly, which works because these values, 10.5 included, have an exact float
        // form. The bar length of 160 equals 20 columns of width 8.
        QCOMPARE(lengths, (QVector<float>{188, 160, 6, 35, 14, 174, 8, 10, 10.5f}));
    }

    void referenceChartShowsPlainNumbers()
    {
        MeasurePrintChartWorkflow* workflow = currentWorkflow(eWorkflowType::MeasureReferenceChart);
        QVERIFY(workflow);
        DefinePatchChartView page;
        page.setReferenceChartMode(true);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Device 6 brings up the patch layout widget for a chart being defined; in reference mode
        // it has to stay hidden all the same.
        chartOf(workflow).setMeasurementDevice(6);
        page.onUpdateView();
        const Ui_DefinePatchChartForm& form = page.form();
        // In this mode rows and columns are given, not chosen, so plain labels take the place of
        // the sliders.
        QVERIFY(form._tssRowCount->isHidden());
        QVERIFY(!form._lblRowCount->isHidden());
        QCOMPARE(form._lblColumnCount->text(), QString::number(workflow->numberOfColumns()));
        QVERIFY(form._patchLayoutWidget->isHidden());

        // Other files than measure-chart measurements are not taken.
        QSignalSpy green(&page, &DefinePatchChartView::sgWorkflowStepSetGreen);
        // The path need not exist: the drop is expected to end without a step signal.
        page.onDefineChartDropped(QStringLiteral("/nowhere/messung.mxf"));
        QCOMPARE(green.count(), 0);
    }
};

PALIMOR_TEST_MAIN(tst_MeasurementPages)
#include "tst_MeasurementPages.moc"
