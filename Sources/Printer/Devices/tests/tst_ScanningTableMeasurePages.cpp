// The scanning-table and chart-reader measure pages with the simulated
// instruments over a printed CMYK chart. Table: the three corners recorded
// with the arm and their aids on the chart page, the corner check, every row
// read into the right patches, the colour-difference warning once per run and
// a cancelled run. Chart reader: every pass of a mode read into its condition,
// the bar code looked up, failures and a cancelled scan; the IT8.7/4 chart
// walked from the chart step to the reader's page, found by the bar code
// printed on its pages and read in three conditions; each printer QA wedge
// for the reader read from its saved print file and recognised for the check.
#include <AppLayout.h>
#include <CGATSPalimorFile.h>
#include <ChartImageFormats.h>
#include <ColorChartView.h>
#include <ControlWedgeView.h>
#include <CxfWrapper.h>
#include <DeviceStatusControlBase.h>
#include <GantrelDeviceController.h>
#include <GantrelMeasurementView.h>
#include <GantrelPatchGridScene.h>
#include <MeasurementModel.h>
#include <MeasurementWidgetForm.h>
#include <ModelFactory.h>
#include <OstrelDeviceController.h>
#include <OstrelMeasurementView.h>
#include <LogText.h>
#include <PrinterQAInfo.h>
#include <ReferenceQASettingsModel.h>
#include <ReferenceChartFiles.h>
#include <StringsFactory.h>
#include <TestChartForm.h>
#include <TestChartModel.h>
#include <TestChartView.h>
#include <TestChartWrapper.h>
#include <TestEnvironment.h>
#include <WorkFlow.h>
#include <WorkflowModel.h>
#include <WorkspaceUtilities.h>

#include "ModalAnswer.h"
#include "PrintedChartFixture.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QFileDialog>
#include <QGraphicsView>
#include <QGraphicsRectItem>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <memory>

using namespace PrintedChart;

namespace {

QuorvaneDevice::GantrelDeviceController* table()
{
    return GantrelMeasurementView::controller();
}

bool atStep(QuorvaneDevice::DeviceControllerStep step)
{
    return waitFor([step] { return table() && table()->currentStep() == step; });
}

// A calibrated table of the model with the sheet on it; null unless it is ready.
quvsim::Instrument* plugTable(const char* model)
{
    quvsim::Instrument* instrument = world().plug(QString::fromLatin1(model), QString(), {{"calibrated", true}});
    if (!instrument || !atStep(QuorvaneDevice::Ready) || !instrument->loadSheet(0))
        return nullptr;
    return instrument;
}

// The operator's press of the head's button at a patch; the table takes it once the head is in spot mode.
// The operator presses only after the table has answered the commands of the step (the foil switch at the
// first corner): until then the controller ignores any other answer, a press included.
bool pressAt(quvsim::Instrument* instrument, int row, int column, const QPointF& error = QPointF())
{
    bool pressed = false;
    return waitFor([&] {
        return pressed || (table() && !table()->isCommandPending() && (pressed = instrument->pressAtPatch(row, column, error)));
    });
}

// Measure, then the three corners recorded at the patches' centres (the last one off by the error given).
bool recordCorners(GantrelMeasurementView& page, quvsim::Instrument* instrument, const QPointF& lastError = QPointF())
{
    page.form().measureButton->click();
    return atStep(QuorvaneDevice::TableSetPosition1) && pressAt(instrument, 0, 0)
        && atStep(QuorvaneDevice::TableSetPosition2) && pressAt(instrument, Rows - 1, 0)
        && atStep(QuorvaneDevice::TableSetPosition3) && pressAt(instrument, Rows - 1, Columns - 1, lastError);
}

// Rows that come in at a pace a user can answer between (the scan otherwise
// ends before a warning's answer or a Cancel reaches it on a loaded machine).
void atUserPace()
{
    world().setTimeScale(0.2);
}

QuorvaneDevice::OstrelDeviceController* reader()
{
    return OstrelMeasurementView::controller();
}

// A chart reader of the model, ready; the sheet goes in when the page asks for it.
quvsim::Instrument* plugReader(const char* model)
{
    quvsim::Instrument* instrument = world().plug(QString::fromLatin1(model));
    if (!instrument || !waitFor([] { return reader() && reader()->currentStep() == QuorvaneDevice::Ready; }))
        return nullptr;
    return instrument;
}

// Neither page arrow offered: the chart has one page and no pass runs.
bool pageArrowsOff(const MeasurementViewBase& page)
{
    return !page.form()._pageForwardButton->isEnabled() && !page.form()._pageBackButton->isEnabled();
}

bool anyStored(TestChartInfo& chart)
{
    for (const Quvx::Patch& patch : chart.patchesRef()) {
        if (!patch.mConditionList().isEmpty())
            return true;
    }
    return false;
}

// Gives the layout manifests the chart generator wrote for the page files a
// bar-code text that names no chart: only the code printed on a sheet can
// then name its chart.
bool misnameManifestBarcodes(const QStringList& pageFiles)
{
    const QString wrong = QStringLiteral("1 NOT THE PRINTED CODE");
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty())
        state = QDir::homePath() + QStringLiteral("/.local/state");
    const QDir folder(state + QStringLiteral("/quorvane-device/manifests"));
    for (const QString& pageFile : pageFiles) {
        QFile page(pageFile);
        if (!page.open(QIODevice::ReadOnly))
            return false;
        const QByteArray hash = QCryptographicHash::hash(page.readAll(), QCryptographicHash::Sha256).toHex();
        QFile manifest(folder.filePath(QString::fromLatin1(hash) + QStringLiteral(".json")));
        if (!manifest.open(QIODevice::ReadOnly))
            return false;
        QJsonObject text = QJsonDocument::fromJson(manifest.readAll()).object();
        manifest.close();
        if (text.value(QStringLiteral("barcode")).toString().isEmpty())
            return false;
        text.insert(QStringLiteral("barcode"), wrong);
        QJsonArray pages = text.value(QStringLiteral("pages")).toArray();
        for (QJsonValueRef entry : pages) {
            QJsonObject one = entry.toObject();
            one.insert(QStringLiteral("barcode"), wrong);
            entry = one;
        }
        text.insert(QStringLiteral("pages"), pages);
        if (!manifest.open(QIODevice::WriteOnly | QIODevice::Truncate) || manifest.write(QJsonDocument(text).toJson()) <= 0)
            return false;
    }
    return true;
}

struct ReadingSpread
{
    double mean = 0;
    double largest = 0;
    int missing = 0;
    QString text() const
    {
        return QStringLiteral("mean %1, largest %2, missing %3").arg(mean, 0, 'f', 3).arg(largest, 0, 'f', 3).arg(missing);
    }
};

// Every patch's reading under the condition against the virtual printer's
// noise-free value of the patch's target.
ReadingSpread readingsAgainstTargets(TestChartInfo& chart, eIlluminationMode condition)
{
    ReadingSpread spread;
    double sum = 0;
    int counted = 0;
    for (Quvx::Patch& patch : chart.patchesRef()) {
        Quvx::ColorValue* target = nullptr;
        const QVector<double> read = storedLab(patch, condition);
        if (!patch.targetColor(target) || read.isEmpty()) {
            ++spread.missing;
            continue;
        }
        QVector<double> device = target->coordinates();
        for (double& value : device)
            value /= 100;
        const double difference =
            distance(read, labOfSpectrum(world().printer()->reflectance(device, simulatorCondition(condition))));
        sum += difference;
        spread.largest = qMax(spread.largest, difference);
        ++counted;
    }
    spread.mean = counted ? sum / counted : 1e9;
    return spread;
}

// The table's measure page for the device code (3: second generation).
GantrelMeasurementView* newTablePage(MeasurementModel* model, int device)
{
    return device == 3 ? new GantrelGen2MeasurementView(model) : new GantrelMeasurementView(model);
}

// Each row's largest M0 difference from the sheet, -1 for a row with a patch not read.
QString rowsRead(TestChartInfo& chart)
{
    QStringList rows;
    for (int r = 0; r < Rows; ++r)
        rows << (rowStored(chart, r) ? QString::number(rowError(chart, r, ILLUMINATION_M0), 'f', 3) : QStringLiteral("-1"));
    return rows.join(QLatin1Char(' '));
}

bool everyRowRead(TestChartInfo& chart)
{
    for (int r = 0; r < Rows; ++r) {
        if (!rowStored(chart, r) || rowError(chart, r, ILLUMINATION_M0) >= 0.5)
            return false;
    }
    return true;
}

// A 4 x 6 page whose last row holds 5 patches.
void fillCornerAidPage(TestChartInfo& chart)
{
    Quvx::PatchList_t patches;
    for (int i = 0; i < 23; ++i) {
        Quvx::Patch patch;
        patch.location.page = 1;
        patch.location.row = i / 6;
        patch.location.column = i % 6;
        patches.append(patch);
    }
    chart.setCorePatches(patches);
    chart.setNumberOfPages(1);
    chart.setNumberOfRows(4);
    chart.setNumberOfColumns(6);
    chart.rowsPerPage() = {4};
}

// Which helpers of the scene are visible, as "overlay,topleft,bottomleft,bottomright" flags.
QString shownAids(GantrelPatchGridScene* scene)
{
    return QStringLiteral("%1%2%3%4")
        .arg(int(scene->overlay()->isVisible()))
        .arg(int(scene->topLeftHelper()->isVisible()))
        .arg(int(scene->bottomLeftHelper()->isVisible()))
        .arg(int(scene->bottomRightHelper()->isVisible()));
}

}

class tst_ScanningTableMeasurePages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(palimor);
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
        StringsFactory::getInstance()->init();
        QVERIFY(m_folder.isValid());
        m_chartPath = m_folder.filePath(QStringLiteral("table.tif"));
        QVERIFY(writeChart(m_chartPath));
    }
    void init()
    {
        world().reset();
        world().setTimeScale(0.02);
        world().setSeed(5);
        world().printer()->setNoise(0);
        QString error;
        QVERIFY2(world().printer()->loadChart(m_chartPath, &error), qPrintable(error));
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        m_chart = TestChartInfo();
        fillChart(m_chart, 2, 1);
        m_chart.setPatchWidthValueCm(PatchMm / 10);
        m_chart.setPatchHeightValueCm(PatchMm / 10);
    }
    void cleanup()
    {
        world().reset();
        waitFor([] { return !table() || table()->currentStep() == QuorvaneDevice::NoDevice; }, 2000);
        waitFor([] { return !reader() || reader()->currentStep() == QuorvaneDevice::NoDevice; }, 2000);
    }

    // The aids on a 4 x 6 page whose last row holds 5 patches.
    void cornerAidsOnThePage()
    {
        TestChartInfo chart;
        fillCornerAidPage(chart);
        MeasurementModel model(&chart);
        GantrelPatchGridScene scene;
        scene.hidePositionHelpers();
        QVERIFY(!scene.overlay());

        scene.drawPage(&model, 1);
        QCOMPARE(scene.overlay()->rect(), QRectF(90, 90, 600, 400));
        QCOMPARE(scene.overlay()->opacity(), 0.5);
        QCOMPARE(shownAids(&scene), QStringLiteral("0000"));
        QVERIFY(!scene.topLeftHelper()->picture().isNull());
        const int width = scene.bottomRightHelper()->picture().width();

        scene.showPosition1();
        QCOMPARE(shownAids(&scene), QStringLiteral("1100"));
        QCOMPARE(scene.topLeftHelper()->pos(), QPointF(40, -30));
        scene.showPosition2();
        QCOMPARE(shownAids(&scene), QStringLiteral("1010"));
        QCOMPARE(scene.bottomLeftHelper()->pos(), QPointF(40, 80));
        // The last row's last patch sits in the fifth column: the wider reach.
        scene.showPosition3();
        QCOMPARE(shownAids(&scene), QStringLiteral("1001"));
        QCOMPARE(scene.bottomRightHelper()->pos(), QPointF(490 - (width - 270), 80));
        scene.hidePositionHelpers();
        QCOMPARE(shownAids(&scene), QStringLiteral("0000"));

        // A new drawing makes new, hidden aids.
        scene.showPosition1();
        scene.clearPatches();
        scene.drawPage(&model, 1);
        QCOMPARE(shownAids(&scene), QStringLiteral("0000"));

        // A page of a chart with more columns than are printed on it: the
        // aid points at the corner of its printed columns all the same.
        TestChartInfo wider;
        fillCornerAidPage(wider);
        MeasurementModel widerModel(&wider);
        wider.setMeasurementDevice(3);
        wider.setNumberOfColumns(8);
        GantrelPatchGridScene widerScene;
        widerScene.drawPage(&widerModel, 1);
        widerScene.showPosition3();
        QCOMPARE(widerScene.bottomRightHelper()->pos(), QPointF(490 - (width - 270), 80));
    }

    // Each corner's instruction is longer than its picture is wide: on
    // screen it shows whole as soon as the corner is asked for, not cut off
    // at the picture's width or where the picture and overlay were repainted.
    void cornerAidTextShownWhole_data()
    {
        QTest::addColumn<int>("corner");
        QTest::newRow("top left") << 1;
        QTest::newRow("bottom left") << 2;
        QTest::newRow("bottom right") << 3;
    }
    void cornerAidTextShownWhole()
    {
        QFETCH(int, corner);
        TestChartInfo chart;
        fillCornerAidPage(chart);
        MeasurementModel model(&chart);
        GantrelPatchGridScene scene;
        scene.drawPage(&model, 1);
        QGraphicsView view(&scene);
        view.setSceneRect(-1500, -1500, 4000, 3500);
        view.scale(0.25, 0.25);
        view.resize(1000, 900);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The page as shown before the table asks for a corner.
        view.viewport()->repaint();
        const auto shown = [&view] { return view.windowHandle()->screen()->grabWindow(view.winId()).toImage(); };
        const QImage before = shown();

        IOIndicatorItem* helper = corner == 1 ? scene.topLeftHelper()
                                               : corner == 2 ? scene.bottomLeftHelper() : scene.bottomRightHelper();
        if (corner == 1)
            scene.showPosition1();
        else if (corner == 2)
            scene.showPosition2();
        else
            scene.showPosition3();
        // A part of the text's first line past the overlay, the picture and
        // the text's own rectangle: right of them, left for the bottom right
        // corner. The line is far longer than the picture is wide.
        const QRectF picture = helper->boundingRect();
        const QRectF line = helper->mapRectToScene(QRectF(corner == 3 ? -350 : 350, 60, picture.width(), 80));
        const QRectF covered = scene.overlay()->sceneBoundingRect().united(helper->sceneBoundingRect()).united(line);
        const QRectF beyond = corner == 3 ? QRectF(covered.left() - 85, line.top(), 80, 80)
                                          : QRectF(covered.right() + 5, line.top(), 80, 80);
        const QRect textOnView = view.mapFromScene(beyond).boundingRect();
        const QPoint origin = view.viewport()->mapTo(&view, QPoint(0, 0));
        int dark = 0;
        const auto textShown = [&] {
            const QImage image = shown();
            if (image == before)
                return false;
            dark = 0;
            for (int y = textOnView.top(); y <= textOnView.bottom(); ++y) {
                for (int x = textOnView.left(); x <= textOnView.right(); ++x) {
                    const QPoint at = QPoint(x, y) + origin;
                    if (image.valid(at) && qGray(image.pixel(at)) < 80)
                        ++dark;
                }
            }
            return dark > 20;
        };
        QVERIFY2(QTest::qWaitFor(textShown, PalimorTest::waitMs(2000)), qPrintable(QString::number(dark)));
    }

    // A tall page on a window of 1280 x 800: the corner's long instruction
    // takes lines from the chart's view, which still shows the whole page,
    // its last row and the bottom-right aid with its text.
    void cornerPageShowsTheWholeChart()
    {
        m_chart = TestChartInfo();
        Quvx::PatchList_t patches;
        for (int i = 0; i < 27 * 15 - 5; ++i) {
            Quvx::Patch patch;
            patch.location.page = 1;
            patch.location.row = i % 27;
            patch.location.column = i / 27;
            patches.append(patch);
        }
        m_chart.setCorePatches(patches);
        m_chart.setNumberOfPages(1);
        m_chart.setNumberOfRows(27);
        m_chart.setNumberOfColumns(15);
        m_chart.rowsPerPage() = {27};
        m_chart.setMeasurementDevice(2);
        MeasurementModel measurementModel(&m_chart);
        GantrelMeasurementView page(&measurementModel);
        page.resize(980, 560);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        quvsim::Instrument* instrument = plugTable("Gantrel");
        QVERIFY(instrument);
        const int viewHeight = page.form()._colorChartView->height();
        page.form().measureButton->click();
        QVERIFY(atStep(QuorvaneDevice::TableSetPosition1) && pressAt(instrument, 0, 0));
        QVERIFY(atStep(QuorvaneDevice::TableSetPosition2) && pressAt(instrument, Rows - 1, 0));
        QVERIFY(atStep(QuorvaneDevice::TableSetPosition3));
        QTest::qWait(50);
        QGraphicsView* view = page.form()._colorChartView;
        QVERIFY2(view->height() < viewHeight, "the instruction did not take lines from the view");
        const QRectF visible = view->mapToScene(view->viewport()->rect()).boundingRect().adjusted(-1, -1, 1, 1);
        QVERIFY2(visible.contains(view->scene()->sceneRect()),
                 qPrintable(QStringLiteral("page %1 x %2, visible to y %3")
                                .arg(view->scene()->sceneRect().width())
                                .arg(view->scene()->sceneRect().height())
                                .arg(visible.bottom())));
        auto* scene = page.gantrelScene();
        QVERIFY(scene->bottomRightHelper()->isVisible());
        QVERIFY(visible.contains(scene->bottomRightHelper()->sceneBoundingRect()));
    }

    // The mode slots (the buttons wait for an instrument): spot and scan controls, compatibility mode.
    void modeControls()
    {
        MeasurementModel model(&m_chart);
        GantrelMeasurementView first(&model);
        first.show();
        m_chart.measurementMode = 1;
        QVERIFY(QMetaObject::invokeMethod(&first, "on_dualSpotMode_clicked"));
        QCOMPARE(m_chart.measurementMode, 1);
        QVERIFY(QMetaObject::invokeMethod(&first, "on_spotMode_clicked"));
        QCOMPARE(m_chart.measurementMode, 3);
        QVERIFY(m_chart.measurementPerPatch >= 1);
        QVERIFY(!first.form().averagingButton->isHidden());
        QVERIFY(first.form().lowResolutionTestChartCheckBox->isHidden());
        QVERIFY(QMetaObject::invokeMethod(&first, "on_singleScan_clicked"));
        QCOMPARE(m_chart.measurementPerPatch, 0);
        QVERIFY(!first.form().lowResolutionTestChartCheckBox->isHidden());
        QVERIFY(first.form().dualScan->isHidden());

        // Compatibility mode: one reading per patch, no choice of mode.
        m_chart.setMeasurementDevice(4);
        first.hide();
        first.show();
        first.onUpdateView();
        QCOMPARE(m_chart.measurementPerPatch, 1);
        QVERIFY(first.form().spotMode->isHidden());
        QVERIFY(first.form().singleScan->isHidden());

        m_chart.setMeasurementDevice(3);
        GantrelGen2MeasurementView second(&model);
        second.show();
        QVERIFY(!second.form().dualScan->isHidden());
        QCOMPARE(second.form().dualScan->text(), QStringLiteral("Dual scan (M0,M1,M2 and OBC)"));
        QVERIFY(QMetaObject::invokeMethod(&second, "on_dualSpotMode_clicked", Q_ARG(bool, true)));
        QCOMPARE(m_chart.measurementMode, 4);
        QVERIFY(!second.form().averagingButton->isHidden());
    }

    // The first and second generation read every patch of the sheet into its place.
    void readsTheWholeChart_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("device");
        QTest::newRow("first generation") << "Gantrel" << 2;
        QTest::newRow("second generation") << "Gantrel2" << 3;
    }
    void readsTheWholeChart()
    {
        QFETCH(QString, model);
        QFETCH(int, device);
        m_chart.setMeasurementDevice(device);
        MeasurementModel measurementModel(&m_chart);
        QScopedPointer<GantrelMeasurementView> page(newTablePage(&measurementModel, device));
        page->show();
        QSignalSpy done(page.data(), &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answer;
        quvsim::Instrument* instrument = plugTable(model.toLatin1().constData());
        QVERIFY(instrument);
        QVERIFY(page->form().measureButton->isEnabled());
        auto* scene = page->gantrelScene();
        int viewerCalls = 0;
        MeasurementViewBase::setPatchViewerSwitch([&viewerCalls](bool visible) { viewerCalls += visible ? 100 : 1; });

        page->form().measureButton->click();
        MeasurementViewBase::setPatchViewerSwitch({});
        QCOMPARE(viewerCalls, 1);
        QVERIFY(atStep(QuorvaneDevice::TableSetPosition1));
        QCOMPARE(shownAids(scene), QStringLiteral("1100"));
        QVERIFY(page->form()._messageLabel->text().startsWith(QStringLiteral("Set position 1: ")));
        QVERIFY(pressAt(instrument, 0, 0));
        QVERIFY(atStep(QuorvaneDevice::TableSetPosition2));
        QCOMPARE(shownAids(scene), QStringLiteral("1010"));
        QVERIFY(pressAt(instrument, Rows - 1, 0));
        QVERIFY(atStep(QuorvaneDevice::TableSetPosition3));
        QCOMPARE(shownAids(scene), QStringLiteral("1001"));
        QVERIFY(pressAt(instrument, Rows - 1, Columns - 1));

        QVERIFY2(waitFor([&] { return done.count() == 1; }),
                 qPrintable(page->form()._messageLabel->text() + answer.seen.join(QLatin1Char('|'))
                            + PalimorTest::logText(QStringLiteral("MeasurementLogger.txt")).right(800)));
        QCOMPARE(answer.seen.first(), QStringLiteral("The corner patches have been located."));
        QCOMPARE(shownAids(scene), QStringLiteral("0000"));
        QVERIFY2(everyRowRead(m_chart), qPrintable(rowsRead(m_chart)));
        QVERIFY(page->form().measureButton->isEnabled());
        QVERIFY(!page->form().cancelButton->isEnabled());
        QVERIFY(!scene->hasSelection());
        QVERIFY(pageArrowsOff(*page));
    }

    // While the operator locates the corners nothing is read yet: Save offers
    // nothing at any corner, on either generation.
    void noSaveWhileTheCornersAreLocated_data()
    {
        readsTheWholeChart_data();
    }
    void noSaveWhileTheCornersAreLocated()
    {
        QFETCH(QString, model);
        QFETCH(int, device);
        m_chart.setMeasurementDevice(device);
        MeasurementModel measurementModel(&m_chart);
        QScopedPointer<GantrelMeasurementView> page(newTablePage(&measurementModel, device));
        bool offered = false;
        connect(page.data(), &MeasurementViewBase::sgEnableSaveButton, page.data(),
                [&offered](bool enable) { offered = enable; });
        page->show();
        quvsim::Instrument* instrument = plugTable(model.toLatin1().constData());
        QVERIFY(instrument);
        page->form().measureButton->click();
        const QList<QPair<QuorvaneDevice::DeviceControllerStep, QPoint>> corners = {
            {QuorvaneDevice::TableSetPosition1, QPoint(0, 0)},
            {QuorvaneDevice::TableSetPosition2, QPoint(Rows - 1, 0)},
            {QuorvaneDevice::TableSetPosition3, QPoint()}};
        for (const auto& corner : corners) {
            QVERIFY(atStep(corner.first));
            QVERIFY2(!offered, qPrintable(page->form()._messageLabel->text()));
            QVERIFY(!anyStored(m_chart));
            if (corner.first != QuorvaneDevice::TableSetPosition3)
                QVERIFY(pressAt(instrument, corner.second.x(), corner.second.y()));
        }
        page->form().cancelButton->click();
        QVERIFY(waitFor([&] { return page->form().measureButton->isEnabled(); }));
    }

    // A chart whose last column is short leaves the grid's bottom-right place
    // empty: the operator records it there all the same, and the table reads
    // every printed patch into its place.
    void autopilotReadsAChartWithAShortLastColumn_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("patches");
        QTest::newRow("first generation, short last column") << "Gantrel" << 2 << Rows * (Columns - 1) + 1;
        QTest::newRow("second generation, short last column") << "Gantrel2" << 3 << Rows * (Columns - 1) + 2;
        QTest::newRow("first generation, full grid") << "Gantrel" << 2 << Rows * Columns;
    }
    void autopilotReadsAChartWithAShortLastColumn()
    {
        QFETCH(QString, model);
        QFETCH(int, device);
        QFETCH(int, patches);
        QVERIFY(printChart(QStringLiteral("short%1.tif").arg(patches), device, 1, patches));
        MeasurementModel measurementModel(&m_chart);
        QScopedPointer<GantrelMeasurementView> page(newTablePage(&measurementModel, device));
        page->show();
        QSignalSpy done(page.data(), &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answer;
        quvsim::Instrument* instrument =
            world().plug(model, QString(), {{"calibrated", true}, {"autopilot", true}});
        QVERIFY(instrument && atStep(QuorvaneDevice::Ready));
        page->form().measureButton->click();

        QVERIFY2(waitFor([&] { return done.count() == 1; }),
                 qPrintable(page->form()._messageLabel->text() + answer.seen.join(QLatin1Char('|'))
                            + PalimorTest::logText(QStringLiteral("MeasurementLogger.txt")).right(800)
                            + PalimorTest::logText(QStringLiteral("Logger.txt")).right(800)));
        QCOMPARE(answer.seen.first(), QStringLiteral("The corner patches have been located."));
        QVERIFY2(everyRowRead(m_chart), qPrintable(rowsRead(m_chart)));
    }

    // The operator lays each page of a printed chart on the table in its
    // turn: every page's rows are read into that page's patches, with no
    // colour-difference warning.
    void autopilotReadsEachPageOfTheChart_data()
    {
        readsTheWholeChart_data();
    }
    void autopilotReadsEachPageOfTheChart()
    {
        QFETCH(QString, model);
        QFETCH(int, device);
        const int pages = 2;
        QVERIFY(printChart(QStringLiteral("pages.tif"), device, pages));
        MeasurementModel measurementModel(&m_chart);
        QScopedPointer<GantrelMeasurementView> page(newTablePage(&measurementModel, device));
        page->show();
        QSignalSpy done(page.data(), &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answer;
        quvsim::Instrument* instrument = world().plug(model, QString(), {{"calibrated", true}, {"autopilot", true}});
        QVERIFY(instrument && atStep(QuorvaneDevice::Ready));
        for (int next = 2; next <= pages; ++next) {
            page->form().measureButton->click();
            const QString asked = QStringLiteral("Please place page %1 on the Gantrel table").arg(next);
            QVERIFY2(waitFor([&] {
                         return page->form()._messageLabel->text().startsWith(asked) && page->form().measureButton->isEnabled();
                     }),
                     qPrintable(page->form()._messageLabel->text()));
        }
        page->form().measureButton->click();
        QVERIFY2(waitFor([&] { return done.count() == 1; }),
                 qPrintable(page->form()._messageLabel->text() + answer.seen.join(QLatin1Char('|'))));
        QVERIFY2(!answer.seen.contains(QStringLiteral("The test chart colors differ significantly from the measurements.")),
                 qPrintable(answer.seen.join(QLatin1Char('|'))));
        for (int p = 1; p <= pages; ++p)
            for (int r = 0; r < Rows; ++r) {
                const double difference = rowStored(m_chart, r, p) ? rowError(m_chart, r, ILLUMINATION_M0, p) : 1e9;
                QVERIFY2(difference < 0.5, qPrintable(QStringLiteral("page %1 row %2: %3").arg(p).arg(r).arg(difference)));
            }
    }

    // Corners off the chart's geometry: Retry starts the corners again, Cancel measures anyway.
    void cornerCheck_data()
    {
        QTest::addColumn<QPointF>("error");
        QTest::addColumn<double>("patchMm");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("detail");
        QTest::newRow("skewed, retry") << QPointF(0, 4) << PatchMm << int(QMessageBox::Retry)
                                       << "Error detecting the corner positions of the test chart. Please make sure "
                                          "that the cross hairs on the Gantrel arm are positioned correctly on the "
                                          "corner patches.";
        QTest::newRow("wrong size, cancel") << QPointF() << 2 * PatchMm << int(QMessageBox::Cancel)
                                            << "Test chart appears to have incorrect dimensions. It may be in the "
                                               "wrong orientation.";
    }
    void cornerCheck()
    {
        QFETCH(QPointF, error);
        QFETCH(double, patchMm);
        QFETCH(int, button);
        QFETCH(QString, detail);
        m_chart.setPatchWidthValueCm(patchMm / 10);
        m_chart.setPatchHeightValueCm(patchMm / 10);
        MeasurementModel model(&m_chart);
        GantrelMeasurementView page(&model);
        page.show();
        QSignalSpy done(&page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answer;
        answer.nextButtons = {QMessageBox::StandardButton(button)};
        quvsim::Instrument* instrument = plugTable("Gantrel");
        QVERIFY(instrument);
        QVERIFY(recordCorners(page, instrument, error));
        QVERIFY(waitFor([&] { return !answer.seen.isEmpty(); }));
        QCOMPARE(answer.seen.first(),
                 QStringLiteral("Incorrect corner point selection. Press 'Retry' to try again or 'Cancel' to continue anyway."));
        QCOMPARE(answer.details.first(), detail);
        if (button == QMessageBox::Retry) {
            QVERIFY(atStep(QuorvaneDevice::TableSetPosition1));
            QVERIFY(page.form()._messageLabel->text().startsWith(QStringLiteral("Set position 1: ")));
            QCOMPARE(shownAids(page.gantrelScene()), QStringLiteral("1100"));
            QVERIFY(!anyStored(m_chart));
        } else {
            QVERIFY(waitFor([&] { return done.count() == 1; }));
            QVERIFY(rowStored(m_chart, Rows - 1));
        }
    }

    // A sheet whose colours are far from the chart's targets: one warning per
    // run; OK goes on, Cancel clears the readings and leaves the page idle.
    void colourDifferenceWarning_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("go on") << int(QMessageBox::Ok);
        QTest::newRow("stop") << int(QMessageBox::Cancel);
    }
    void colourDifferenceWarning()
    {
        QFETCH(int, button);
        Quvx::PatchList_t patches = m_chart.patchesRef();
        for (Quvx::Patch& patch : patches) {
            Quvx::Patch dark;
            dark.location = patch.location;
            dark.addTargetColor(new Quvx::CmykColorValue(QVector<double>{100, 100, 100, 100}));
            patch = dark;
        }
        m_chart.setCorePatches(patches);
        atUserPace();
        MeasurementModel model(&m_chart);
        GantrelMeasurementView page(&model);
        page.show();
        QSignalSpy done(&page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answer;
        answer.nextButtons = {QMessageBox::Ok, QMessageBox::StandardButton(button)};
        quvsim::Instrument* instrument = plugTable("Gantrel");
        QVERIFY(instrument);
        QVERIFY(recordCorners(page, instrument));
        const QString warning = QStringLiteral("The test chart colors differ significantly from the measurements.");
        if (button == QMessageBox::Ok) {
            QVERIFY(waitFor([&] { return done.count() == 1; }));
            QCOMPARE(answer.seen.count(warning), 1);
            QVERIFY(rowStored(m_chart, Rows - 1));
            return;
        }
        QVERIFY(waitFor([&] { return answer.seen.contains(warning); }));
        QVERIFY(atStep(QuorvaneDevice::Ready));
        QVERIFY(waitFor([&] { return page.form().measureButton->isEnabled(); }));
        QVERIFY(!anyStored(m_chart));
        QVERIFY(!page.form().cancelButton->isEnabled());
        QCOMPARE(done.count(), 0);
    }

    // Without its table the page offers no Measure to press, on either
    // generation: never plugged, or gone while idle, while the arm waits at
    // a corner or while the rows are scanned.
    void noMeasureWithoutTheTable_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("device");
        // -1 never plugged, 0 gone while idle, 1 at a corner, 2 while scanning.
        QTest::addColumn<int>("when");
        // How the commands under way end: unanswered, or each with error 1.
        QTest::addColumn<QString>("pending");
        for (const auto& generation : {qMakePair(QString("Gantrel"), 2), qMakePair(QString("Gantrel2"), 3)}) {
            const QByteArray name = generation.first.toLatin1();
            QTest::newRow(name + ", never plugged") << generation.first << generation.second << -1 << "none";
            QTest::newRow(name + ", gone while idle") << generation.first << generation.second << 0 << "none";
            QTest::newRow(name + ", gone at a corner, commands refused")
                << generation.first << generation.second << 1 << "code1";
            QTest::newRow(name + ", gone while scanning") << generation.first << generation.second << 2 << "none";
            QTest::newRow(name + ", gone while scanning, commands refused")
                << generation.first << generation.second << 2 << "code1";
        }
    }
    void noMeasureWithoutTheTable()
    {
        QFETCH(QString, model);
        QFETCH(int, device);
        QFETCH(int, when);
        QFETCH(QString, pending);
        atUserPace();
        m_chart.setMeasurementDevice(device);
        MeasurementModel measurementModel(&m_chart);
        QScopedPointer<GantrelMeasurementView> page(newTablePage(&measurementModel, device));
        page->show();
        ModalAnswer answer;
        if (when >= 0) {
            quvsim::Instrument* instrument = plugTable(model.toLatin1().constData());
            QVERIFY(instrument);
            QVERIFY(waitFor([&] { return page->form().measureButton->isEnabled(); }));
            if (when == 1) {
                page->form().measureButton->click();
                QVERIFY(atStep(QuorvaneDevice::TableSetPosition1));
            } else if (when == 2) {
                QVERIFY(recordCorners(*page, instrument));
                QVERIFY(waitFor(
                    [&] { return page->form()._messageLabel->text().startsWith(QStringLiteral("Measuring row")); }));
            }
            QVERIFY(world().unplug(instrument, pending));
            QVERIFY(atStep(QuorvaneDevice::NoDevice));
        }
        QTest::qWait(300);
        QVERIFY2(!page->form().measureButton->isEnabled(), qPrintable(page->form()._messageLabel->text()));
        QVERIFY(!page->form().cancelButton->isEnabled());
    }

    // The page of the table the chart was chosen for: a first-generation
    // chart with only a second-generation table attached finds no table and
    // offers no Measure; compatibility mode and the right table are served.
    void pageFindsOnlyTheChosenTable_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("device");
        QTest::addColumn<bool>("served");
        QTest::newRow("first generation chosen and attached") << "Gantrel" << 2 << true;
        QTest::newRow("first generation chosen, second attached") << "Gantrel2" << 2 << false;
        QTest::newRow("compatibility mode, second attached") << "Gantrel2" << 4 << true;
    }
    void pageFindsOnlyTheChosenTable()
    {
        QFETCH(QString, model);
        QFETCH(int, device);
        QFETCH(bool, served);
        m_chart.setMeasurementDevice(device);
        MeasurementModel measurementModel(&m_chart);
        QScopedPointer<GantrelMeasurementView> page(new GantrelMeasurementView(&measurementModel));
        page->show();
        QVERIFY(plugTable(model.toLatin1().constData()));
        // Plugged while the page is shown, then the page shown again with the table there.
        for (const char* when : {"plugged while shown", "shown again"}) {
            if (qstrcmp(when, "shown again") == 0) {
                page->hide();
                page->show();
            }
            QTest::qWait(200);
            auto* title = page->deviceStatusControl()->findChild<QLabel*>(QStringLiteral("lblTitle"));
            auto* message = page->deviceStatusControl()->findChild<QLabel*>(QStringLiteral("lblStatusMessage"));
            QVERIFY(title && message);
            const QString where = QStringLiteral("%1, %2: %3 | %4").arg(model, when, title->text(), message->text());
            QVERIFY2((title->text() == QStringLiteral("Gantrel not found")) == !served, qPrintable(where));
            QVERIFY2(page->form().measureButton->isEnabled() == served, qPrintable(where));
            if (!served) {
                QCOMPARE(message->text(), QStringLiteral("please connect your measurement instrument to your computer."));
                QCOMPARE(page->form()._messageLabel->text(), QStringLiteral("Device not connected"));
            }
        }
    }

    // A row whose readings cannot be taken (here: the chart has no target
    // colours for its patches to compare them with) ends the run: the box
    // and the message line say what went wrong with which row, not the
    // progress line; the run's readings are cleared and the page is idle.
    void rowThatCannotBeTakenSaysWhy()
    {
        Quvx::PatchList_t patches = m_chart.patchesRef();
        for (Quvx::Patch& patch : patches) {
            if (patch.location.row != 1)
                continue;
            Quvx::Patch untargeted;
            untargeted.location = patch.location;
            patch = untargeted;
        }
        m_chart.setCorePatches(patches);
        MeasurementModel model(&m_chart);
        GantrelMeasurementView page(&model);
        page.show();
        ModalAnswer answer;
        quvsim::Instrument* instrument = plugTable("Gantrel");
        QVERIFY(instrument);
        QVERIFY(recordCorners(page, instrument));
        const QString problem = QStringLiteral("Error: The measurements of row 2 on page 1 could not be compared "
                                               "with the colours of the test chart. Please measure the page again.");
        QVERIFY2(waitFor([&] { return answer.seen.contains(problem); }), qPrintable(answer.seen.join('|')));
        QCOMPARE(answer.seen.filter(QStringLiteral("Measuring row")), QStringList());
        QVERIFY(atStep(QuorvaneDevice::Ready));
        QVERIFY(waitFor([&] { return page.form().measureButton->isEnabled(); }));
        QVERIFY(!anyStored(m_chart));
        QVERIFY(!page.form().cancelButton->isEnabled());
    }

    // The user reads the colour warning while the table scans the rest of the
    // page: the page is finished only after the answer. OK: the run completes
    // after the warning is closed. Cancel: the readings are gone, nothing
    // reports the run completed and the page says why it is ready again.
    void colourWarningAnsweredAfterTheScan_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("go on") << int(QMessageBox::Ok);
        QTest::newRow("stop") << int(QMessageBox::Cancel);
    }
    void colourWarningAnsweredAfterTheScan()
    {
        QFETCH(int, button);
        Quvx::PatchList_t patches = m_chart.patchesRef();
        for (Quvx::Patch& patch : patches) {
            Quvx::Patch dark;
            dark.location = patch.location;
            dark.addTargetColor(new Quvx::CmykColorValue(QVector<double>{100, 100, 100, 100}));
            patch = dark;
        }
        m_chart.setCorePatches(patches);
        MeasurementModel model(&m_chart);
        GantrelMeasurementView page(&model);
        page.show();
        const QString warning = QStringLiteral("The test chart colors differ significantly from the measurements.");
        QStringList finishedOver;
        connect(&page, &MeasurementViewBase::sgLaunchConfirmationDialog, &page, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            finishedOver << (box ? box->text() : QString());
        });
        QList<bool> greens;
        connect(&page, &MeasurementViewBase::sgWorkflowStepSetGreen, &page,
                [&](eWorkflowStep step, bool green) {
                    if (step == eWorkflowStep::Measurement)
                        greens << green;
                });
        // The corner box is answered at once; the warning only once the
        // table has ended the page.
        QScopedPointer<ModalAnswer> corners(new ModalAnswer);
        QScopedPointer<ModalAnswer> warningAnswer;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (corners && !corners->seen.isEmpty())
                corners.reset();
            if (!corners && !warningAnswer && table() && table()->currentStep() == QuorvaneDevice::TableMeasured)
                warningAnswer.reset(new ModalAnswer(QMessageBox::StandardButton(button)));
        });
        watch.start(5);
        quvsim::Instrument* instrument = plugTable("Gantrel");
        QVERIFY(instrument);
        QVERIFY(recordCorners(page, instrument));
        QVERIFY(waitFor([&] { return warningAnswer && !warningAnswer->seen.isEmpty(); }));
        QCOMPARE(warningAnswer->seen, QStringList{warning});
        if (button == QMessageBox::Ok) {
            QVERIFY(waitFor([&] { return !finishedOver.isEmpty(); }));
            QCOMPARE(finishedOver, QStringList{QString()});
            QVERIFY(everyRowRead(m_chart));
            QVERIFY(page.form()._messageLabel->text().startsWith(QStringLiteral("Measurement completed")));
            QCOMPARE(greens, QList<bool>{true});
            return;
        }
        QVERIFY(waitFor([&] { return page.form().measureButton->isEnabled(); }));
        QTest::qWait(100);
        QCOMPARE(finishedOver, QStringList());
        QVERIFY2(!greens.contains(true), "the refused run was marked done");
        QVERIFY(!anyStored(m_chart));
        QVERIFY(!page.form().cancelButton->isEnabled());
        QVERIFY2(page.form()._messageLabel->text().startsWith(QStringLiteral("The measurements were discarded")),
                 qPrintable(page.form()._messageLabel->text()));
        QVERIFY(atStep(QuorvaneDevice::Ready));
    }

    // Cancel during the scan: the next row ends the run with the readings cleared.
    void cancelDuringTheScan()
    {
        atUserPace();
        MeasurementModel model(&m_chart);
        GantrelMeasurementView page(&model);
        page.show();
        ModalAnswer answer;
        quvsim::Instrument* instrument = plugTable("Gantrel");
        QVERIFY(instrument);
        QVERIFY(recordCorners(page, instrument));
        QVERIFY(waitFor([&] {
            return page.form()._messageLabel->text().startsWith(QStringLiteral("Measuring row"))
                && page.form().cancelButton->isEnabled();
        }));
        page.form().cancelButton->click();
        QCOMPARE(page.form()._messageLabel->text(), QStringLiteral("Canceling measurements. Please wait..."));
        QVERIFY(!page.form().cancelButton->isEnabled());
        QVERIFY(waitFor([&] { return page.form().measureButton->isEnabled(); }));
        QVERIFY(!anyStored(m_chart));
        QCOMPARE(page.form()._messageLabel->text(),
                 QStringLiteral("Press \"Measure\" to begin measuring. The Gantrel will calibrate automatically."));
        QVERIFY(atStep(QuorvaneDevice::Ready));
        QVERIFY(!page.gantrelScene()->hasSelection());
        QVERIFY(pageArrowsOff(page));
    }

    // While the page waits for the user (the corners on the table, a sheet in
    // the reader) Cancel ends the run: the page is ready again, Save offers
    // nothing, and the next Measure runs as the first.
    void cancelWhileTheTableWaitsForTheCorners()
    {
        MeasurementModel tableModel(&m_chart);
        GantrelMeasurementView table(&tableModel);
        table.show();
        QSignalSpy tableSave(&table, &MeasurementViewBase::sgEnableSaveButton);
        QVERIFY(plugTable("Gantrel"));
        table.form().measureButton->click();
        QVERIFY(atStep(QuorvaneDevice::TableSetPosition1));
        QVERIFY(table.form().cancelButton->isEnabled());
        table.form().cancelButton->click();
        QVERIFY(waitFor([&] { return table.form().measureButton->isEnabled(); }));
        QVERIFY(!table.form().cancelButton->isEnabled());
        QCOMPARE(shownAids(table.gantrelScene()), QStringLiteral("0000"));
        QVERIFY(pageArrowsOff(table));
        QVERIFY(!tableSave.isEmpty() && !tableSave.last().first().toBool());
        table.form().measureButton->click();
        QVERIFY(atStep(QuorvaneDevice::TableSetPosition1));
        table.form().cancelButton->click();
        QVERIFY(waitFor([&] { return table.form().measureButton->isEnabled(); }));
    }
    void cancelWhileTheReaderWaitsForASheet()
    {
        readerChart(5, 1);
        MeasurementModel readerModel(&m_chart);
        OstrelMeasurementView page(&readerModel);
        QSignalSpy done(&page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        QSignalSpy save(&page, &MeasurementViewBase::sgEnableSaveButton);
        ModalAnswer answer;
        quvsim::Instrument* instrument = showWithReader(page, "Ostrel");
        QVERIFY(instrument);
        page.form().measureButton->click();
        QVERIFY(waitFor([] { return reader()->currentStep() == QuorvaneDevice::ChartInsert; }));
        QCOMPARE(page.form()._messageLabel->text(),
                 QStringLiteral("Please insert test chart paper in device to start measurement"));
        QVERIFY(page.form().cancelButton->isEnabled());
        page.form().cancelButton->click();
        QVERIFY(waitFor([&] { return page.form().measureButton->isEnabled(); }));
        QVERIFY(!page.form().cancelButton->isEnabled());
        QCOMPARE(page.form()._messageLabel->text(), QStringLiteral("Please press \"Measure\" to begin measuring"));
        QVERIFY(pageArrowsOff(page));
        QVERIFY(!save.isEmpty() && !save.last().first().toBool());
        QVERIFY(instrument->insertSheet(0));
        page.form().measureButton->click();
        QVERIFY2(waitFor([&] { return done.count() == 1; }), qPrintable(page.form()._messageLabel->text()));
        QVERIFY(anyStored(m_chart));
        QVERIFY(save.last().first().toBool());
    }

    // The chart reader over the sheet: one pass per condition of the mode,
    // every patch within 0.5 of the sheet's own value under its condition.
    void chartReaderReadsTheWholeChart_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("conditions");
        QTest::addColumn<QString>("dualText");
        QTest::addColumn<bool>("obc");
        // The chart is laid out for the first-generation reader; the one that
        // measured names it when it reads the same layout.
        QTest::addColumn<int>("measuredBy");
        const QString withM1 = QStringLiteral("Dual scan (M0,M1,M2 and OBC)");
        const QString withoutM1 = QStringLiteral("Dual scan (M0,M2 and OBC)");
        const QList<int> allThree{ILLUMINATION_M0, ILLUMINATION_M1, ILLUMINATION_M2};
        QTest::newRow("single scan") << "Ostrel" << 1 << QList<int>{ILLUMINATION_M2} << withoutM1 << false << 5;
        QTest::newRow("single scan, second generation") << "Ostrel2" << 1 << QList<int>{ILLUMINATION_M2} << withM1 << false
                                                        << 7;
        QTest::newRow("dual scan, first generation") << "OstrelXL" << 2 << QList<int>{ILLUMINATION_M0, ILLUMINATION_M2}
                                                     << withoutM1 << false << 5;
        QTest::newRow("dual scan, second generation") << "Ostrel2" << 2 << allThree << withM1 << false << 7;
        QTest::newRow("OBC on paper without brighteners") << "Ostrel2" << 2 << allThree << withM1 << true << 7;
    }
    void chartReaderReadsTheWholeChart()
    {
        QFETCH(QString, model);
        QFETCH(int, mode);
        QFETCH(QList<int>, conditions);
        QFETCH(QString, dualText);
        QFETCH(bool, obc);
        QFETCH(int, measuredBy);
        if (obc) {
            WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileOBC, 1);
            WorkFlow::createInstance(eWorkflowType::PrinterProfileOBC);
            world().printer()->setOpticalBrighteners(false);
        }
        readerChart(5, mode);
        MeasurementModel measurementModel(&m_chart);
        OstrelMeasurementView page(&measurementModel);
        QSignalSpy done(&page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        QSignalSpy busy(&page, &MeasurementViewBase::sgMeasurementInProgress);
        ModalAnswer answer;
        quvsim::Instrument* instrument = plugReader(model.toLatin1().constData());
        QVERIFY(instrument);
        page.show();
        QVERIFY(waitFor([&] { return page.form().measureButton->isEnabled(); }));
        QCOMPARE(page.form().dualScan->text(), dualText);
        QCOMPARE(page.form().singleScan->text(), QStringLiteral("Single scan (M2)"));
        QVERIFY(page.form().spotMode->isHidden());
        QCOMPARE((mode == 1 ? page.form().singleScan : page.form().dualScan)->isChecked(), true);
        int switchedBack = 0;
        MeasurementViewBase::setPatchViewerSwitch([&switchedBack](bool visible) { switchedBack += visible ? 100 : 1; });

        page.form().measureButton->click();
        MeasurementViewBase::setPatchViewerSwitch({});
        QCOMPARE(switchedBack, 1);
        QCOMPARE(busy.last().first().toBool(), true);
        QVERIFY(waitFor([] { return reader()->currentStep() == QuorvaneDevice::ChartInsert; }));
        QCOMPARE(page.form()._messageLabel->text(),
                 QStringLiteral("Please insert test chart paper in device to start measurement"));
        QVERIFY(instrument->insertSheet(0));
        QVERIFY(waitFor([] { return reader()->currentStep() == QuorvaneDevice::MeasureScan; }));
        QVERIFY(page.form()._messageLabel->text().startsWith(QStringLiteral("Measuring rows ")));
        QVERIFY2(waitFor([&] { return done.count() == 1; }),
                 qPrintable(page.form()._messageLabel->text() + answer.seen.join(QLatin1Char('|'))));
        QVERIFY(done.first().first().toBool());
        QCOMPARE(answer.titles.contains(QStringLiteral("No optical brighteners detected")), obc);
        QCOMPARE(page.form()._messageLabel->text(),
                 QStringLiteral("Measurement completed successfully. Double Click to view Patch Data."));
        for (int condition : conditions)
            for (int r = 0; r < Rows; ++r) {
                const double error = rowError(m_chart, r, eIlluminationMode(condition));
                QVERIFY2(error < 0.5, qPrintable(QStringLiteral("condition %1 row %2: %3").arg(condition).arg(r).arg(error)));
            }
        // M0 takes in the brighteners' glow that M2 leaves out: bluer where
        // the paper has brighteners, the same where it has none.
        if (conditions.contains(ILLUMINATION_M0) && conditions.contains(ILLUMINATION_M2)) {
            double shift = 0;
            double sheetShift = 0;
            for (const Quvx::Patch& patch : m_chart.patchesRef()) {
                shift += storedLab(patch, ILLUMINATION_M2).value(2) - storedLab(patch, ILLUMINATION_M0).value(2);
                const int r = patch.location.row;
                const int c = patch.location.column;
                sheetShift += labOfSpectrum(world().printer()->patchReflectance(0, r, c, quvsim::Condition::M2)).value(2)
                              - labOfSpectrum(world().printer()->patchReflectance(0, r, c, quvsim::Condition::M0)).value(2);
            }
            shift /= m_chart.patchCount();
            sheetShift /= m_chart.patchCount();
            const QString figures = QStringLiteral("b* M2 - M0: %1, sheet %2").arg(shift).arg(sheetShift);
            QVERIFY2(qAbs(shift - sheetShift) < 0.1, qPrintable(figures));
            QVERIFY2(obc ? qAbs(sheetShift) < 0.01 : sheetShift > 0.5, qPrintable(figures));
        }
        // No more conditions than the mode asks for.
        QCOMPARE(m_chart.patchesRef().first().mConditionList().size(), conditions.size());
        if (mode == 2)
            QVERIFY(m_chart.measurementDeviceSerialNumber() != 0);
        QCOMPARE(m_chart.measurementDevice(), measuredBy);
        {
            // The CGATS file names that model beside the serial number.
            const QString cgats = m_folder.filePath(QStringLiteral("measured.txt"));
            CGATSPalimorFile writer;
            QVERIFY(writer.writeTestChart(cgats, m_chart));
            QFile written(cgats);
            QVERIFY(written.open(QIODevice::ReadOnly | QIODevice::Text));
            const QString expected = QStringLiteral("INSTRUMENTATION\t\"%1 ; Serial number %2\"")
                                         .arg(measuredBy == 7 ? QStringLiteral("Ostrel 2") : QStringLiteral("Ostrel"))
                                         .arg(m_chart.measurementDeviceSerialNumber());
            QVERIFY2(QString::fromUtf8(written.readAll()).split(QLatin1Char('\n')).contains(expected), qPrintable(expected));
        }
        QCOMPARE(busy.last().first().toBool(), false);
        QVERIFY(page.form().measureButton->isEnabled());
        // The next ready report keeps the final message.
        QCOMPARE(reader()->currentStep(), QuorvaneDevice::ChartMeasured);
        reader()->update();
        QVERIFY(waitFor([] { return reader()->currentStep() == QuorvaneDevice::Ready; }));
        QCOMPARE(page.form()._messageLabel->text(),
                 QStringLiteral("Measurement completed successfully. Double Click to view Patch Data."));
    }

    // The bar code names the chart: found in the workflow's chart folder (any
    // case) and already loaded, its page shown; a missing one stops the run.
    void chartReaderLooksUpTheBarcode_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("page");
        QTest::newRow("found, page 1") << "1 MYCHART" << true << 1;
        QTest::newRow("found, page beyond the chart") << "3 MYCHART" << true << 3;
        QTest::newRow("found, no page number") << "MYCHART" << true << 0;
        QTest::newRow("missing") << "1 OTHERCHART" << false << 1;
    }
    void chartReaderLooksUpTheBarcode()
    {
        QFETCH(QString, barcode);
        QFETCH(bool, found);
        QFETCH(int, page);
        const QString sheet = m_folder.filePath(QStringLiteral("barcode.tif"));
        QVERIFY(writeChart(sheet, barcode));
        QString error;
        QVERIFY2(world().printer()->loadChart(sheet, &error), qPrintable(error));
        const QString charts = WorkspaceUtilities::testChartsFolderFor(int(eWorkflowType::PrinterProfilePro),
                                                                       WorkflowModel::getColorSpace());
        QVERIFY(QDir().mkpath(charts));
        QFile chartFile(charts + QStringLiteral("/MyChart.txf"));
        QVERIFY(chartFile.open(QIODevice::WriteOnly));
        chartFile.close();
        fillChart(m_chart, 6, 1);
        m_chart.setTitle(QStringLiteral("MyChart"));
        MeasurementModel measurementModel(&m_chart);
        measurementModel.setUseBarcode(true);
        OstrelMeasurementView view(&measurementModel);
        QSignalSpy done(&view, &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answer(QMessageBox::Cancel);
        quvsim::Instrument* instrument = plugReader("Ostrel2");
        QVERIFY(instrument);
        view.show();
        QVERIFY(view.form().barcodeCheckBox->isChecked());
        QVERIFY(waitFor([&] { return view.form().measureButton->isEnabled(); }));
        QVERIFY(instrument->insertSheet(0));
        view.form().measureButton->click();
        if (found) {
            QVERIFY(waitFor([&] { return done.count() == 1; }));
            QCOMPARE(view.barcodeChartName(), QStringLiteral("MYCHART"));
            QCOMPARE(view.barcodePageNumber(), page);
            QCOMPARE(view.shownPage(), 1);
            QVERIFY(rowStored(m_chart, Rows - 1));
            QVERIFY(answer.seen.isEmpty());
            return;
        }
        QVERIFY(waitFor([&] { return !answer.seen.isEmpty(); }));
        QCOMPARE(answer.seen.first(),
                 QStringLiteral("The reference file for the test chart OTHERCHART could not be found in the test chart folder."));
        QCOMPARE(answer.details.first(), QStringLiteral("Press 'OK' to locate the reference file in your file system. Without "
                                                        "the corresponding reference file the measurement of this test "
                                                        "chart is not possible."));
        QCOMPARE(view.form()._messageLabel->text(),
                 QStringLiteral("File not found: 'OTHERCHART'. Make sure you have saved the test chart you are trying to read."));
        QVERIFY(view.form().measureButton->isEnabled());
        QVERIFY(!anyStored(m_chart));
        QCOMPARE(done.count(), 0);
    }

    // The bar code's chart missing from the chart folder, the user locates a
    // chart file: one laid out as the sheet takes the readings; one of another
    // layout (the instrument read the sheet's rows and columns) stops the run
    // before any reading lands on its patches.
    void chartReaderTakesALocatedChartOfTheSheetsLayout_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::newRow("the sheet's layout") << Rows << Columns;
        QTest::newRow("more columns, fewer rows") << 2 << 9;
        QTest::newRow("more rows, fewer columns") << 6 << 3;
    }
    void chartReaderTakesALocatedChartOfTheSheetsLayout()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        const QString sheet = m_folder.filePath(QStringLiteral("located.tif"));
        QVERIFY(writeChart(sheet, QStringLiteral("1 NOTSAVED")));
        QString error;
        QVERIFY2(world().printer()->loadChart(sheet, &error), qPrintable(error));
        TestChartInfo located;
        fillChart(located, 6, 1);
        located.setPatchWidthValueCm(PatchMm / 10);
        located.setPatchHeightValueCm(PatchMm / 10);
        located.setNumberOfRows(rows);
        located.setNumberOfColumns(columns);
        located.rowsPerPage() = QVector<int>(1, rows);
        const QString locatedPath = m_folder.filePath(QStringLiteral("Located chart.txf"));
        {
            QFile file(locatedPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(CxfWrapper::getInstance()->serializeTestChartInfoToCxf(located, 2).toUtf8()) > 0);
        }
        readerChart(6, 1);
        m_chart.setTitle(QStringLiteral("Held chart"));
        MeasurementModel measurementModel(&m_chart);
        measurementModel.setUseBarcode(true);
        OstrelMeasurementView view(&measurementModel);
        QSignalSpy done(&view, &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answer(QMessageBox::Ok);
        answer.onDialog = [locatedPath](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                files->selectFile(locatedPath);
        };
        quvsim::Instrument* instrument = plugReader("Ostrel2");
        QVERIFY(instrument);
        view.show();
        QVERIFY(waitFor([&] { return view.form().measureButton->isEnabled(); }));
        QVERIFY(instrument->insertSheet(0));
        view.form().measureButton->click();
        QVERIFY(waitFor([&] { return answer.seen.size() == 2; }));
        QCOMPARE(answer.seen.first(),
                 QStringLiteral("The reference file for the test chart NOTSAVED could not be found in the test chart folder."));
        QVERIFY(waitFor([&] { return m_chart.title() == QStringLiteral("Located chart"); }));
        QCOMPARE(m_chart.numberOfColumns(), columns);
        if (rows == Rows && columns == Columns) {
            QVERIFY(waitFor([&] { return done.count() == 1; }));
            for (int r = 0; r < Rows; ++r)
                QVERIFY(rowStored(m_chart, r));
            return;
        }
        // The scan is called off in the instrument: it returns to ready without
        // reading the sheet, and the page still says why.
        QVERIFY(waitFor([] { return reader()->currentStep() == QuorvaneDevice::Ready; }));
        QCOMPARE(view.form()._messageLabel->text(),
                 QStringLiteral("Test chart 'NOTSAVED' could not be loaded. Recreate and save the test chart and try again."));
        QVERIFY(view.form().measureButton->isEnabled());
        QVERIFY(!anyStored(m_chart));
        QCOMPARE(done.count(), 0);
    }

    // Instrument failures end the run with their text and release the controls;
    // so does a chart without rows, which the reader prescans but the program
    // does not measure.
    void chartReaderFailures_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("barcode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        const QString prescan = QStringLiteral(R"({"when": {"command": "Prescan"}, "then": {"respond": {"code": %1}}})");
        QTest::newRow("chart not readable") << prescan.arg(43) << false
                                            << "Unable to read the chart. Please make sure the target matches the "
                                               "specified test chart and try again." << Rows;
        QTest::newRow("bar code not readable") << prescan.arg(43) << true
                                               << "Unable to identify the barcode for this chart, please ensure that a "
                                                  "barcode is printed on the sheet and try again." << Rows;
        QTest::newRow("margins") << prescan.arg(20) << false << "Prescan Error: Check test chart margins and scaling" << Rows;
        QTest::newRow("correlation") << prescan.arg(32) << false << "Chart correlation failed" << Rows;
        QTest::newRow("paper jam") << QStringLiteral(R"({"when": {"command": "Measure"}, "then": {"respond": {"code": 41}}})")
                                   << false << "Paper Jam: Clear paper and try again" << Rows;
        QTest::newRow("native geometry without rows") << QString() << false << "Invalid test chart info" << 0;
    }
    void chartReaderFailures()
    {
        QFETCH(QString, rule);
        QFETCH(bool, barcode);
        QFETCH(QString, text);
        QFETCH(int, rows);
        readerChart(5, 1);
        m_chart.setNumberOfRows(rows);
        MeasurementModel measurementModel(&m_chart);
        measurementModel.setUseBarcode(barcode);
        OstrelMeasurementView page(&measurementModel);
        ModalAnswer answer;
        quvsim::Instrument* instrument = showWithReader(page, "Ostrel");
        QVERIFY(instrument);
        QString ruleError;
        if (!rule.isEmpty())
            QVERIFY2(world().addRule(QJsonDocument::fromJson(rule.toUtf8()).object(), &ruleError) >= 0, qPrintable(ruleError));
        QVERIFY(instrument->insertSheet(0));
        page.form().measureButton->click();
        QVERIFY2(waitFor([&] { return page.form()._messageLabel->text() == text; }),
                 qPrintable(page.form()._messageLabel->text()));
        QVERIFY(page.form().measureButton->isEnabled());
        QVERIFY(!page.form().cancelButton->isEnabled());
        if (rows == 0)
            QVERIFY(!instrument->receivedCommands().contains(QStringLiteral("Measure")));
        world().clearRules();
    }

    // Readings under a condition the page does not know are refused: the
    // reader's first row pair comes under "M3" and none of it is stored; the
    // next pair is stored and nothing crashes.
    void chartReaderRefusesAnUnknownCondition()
    {
        readerChart(5, 1);
        MeasurementModel measurementModel(&m_chart);
        OstrelMeasurementView page(&measurementModel);
        ModalAnswer answer;
        quvsim::Instrument* instrument = showWithReader(page, "Ostrel");
        QVERIFY(instrument);
        QString ruleError;
        QVERIFY2(world().addRule(QJsonDocument::fromJson(R"({"when": {"command": "Measure"},
                                                             "then": {"payload": {"illumination": "M3"}}})")
                                     .object(),
                                 &ruleError) >= 0,
                 qPrintable(ruleError));
        QVERIFY(instrument->insertSheet(0));
        page.form().measureButton->click();
        QVERIFY(waitFor([] { return reader()->currentStep() == QuorvaneDevice::MeasureScan; }));
        // The reader ejects the sheet after its last row pair.
        QVERIFY(waitFor([&] { return instrument->attribute(QStringLiteral("IsChartInDevice")).toString() == "NO"; }));
        QVERIFY(waitFor([] { return reader()->currentStep() == QuorvaneDevice::ChartMeasured; }));
        QVERIFY(rowStored(m_chart, 2));
        for (const Quvx::Patch& patch : m_chart.patchesRef())
            QVERIFY(patch.location.row == 2 || patch.mConditionList().isEmpty());
        QVERIFY(page.isVisible());
        world().clearRules();
    }

    // Cancel while scanning: the next delivery stops the scan, later ones are
    // dropped, and the chart's readings are cleared.
    void chartReaderCancelDuringTheScan()
    {
        atUserPace();
        readerChart(7, 2);
        MeasurementModel measurementModel(&m_chart);
        OstrelMeasurementView page(&measurementModel);
        QSignalSpy done(&page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answer;
        quvsim::Instrument* instrument = showWithReader(page, "Ostrel2");
        QVERIFY(instrument);
        QVERIFY(instrument->insertSheet(0));
        page.form().measureButton->click();
        QVERIFY(waitFor([&] { return page.form().cancelButton->isEnabled(); }));
        page.form().cancelButton->click();
        QCOMPARE(page.form()._messageLabel->text(), QStringLiteral("Canceling measurements. Please wait..."));
        QVERIFY(waitFor([] { return reader()->currentStep() == QuorvaneDevice::Ready; }));
        QVERIFY(waitFor([&] { return page.form().measureButton->isEnabled(); }));
        QCOMPARE(page.form()._messageLabel->text(), QStringLiteral("Please press \"Measure\" to begin measuring"));
        QVERIFY(!anyStored(m_chart));
        QCOMPARE(done.count(), 0);
    }

    // A chart read to its end and measured again: Cancel part-way through
    // the second pass leaves the first pass's readings, as they were, on
    // the scanning table and in the chart reader, with the serial number of
    // the instrument that took them (here another one of the same model).
    void cancelledSecondPassKeepsTheFirst_data()
    {
        QTest::addColumn<bool>("table");
        QTest::newRow("scanning table") << true;
        QTest::newRow("chart reader") << false;
    }
    void cancelledSecondPassKeepsTheFirst()
    {
        QFETCH(bool, table);
        atUserPace();
        const eIlluminationMode condition = table ? ILLUMINATION_M0 : ILLUMINATION_M2;
        if (!table)
            readerChart(7, 1);
        MeasurementModel measurementModel(&m_chart);
        QScopedPointer<MeasurementViewBase> page;
        quvsim::Instrument* instrument = nullptr;
        if (table) {
            auto* tablePage = new GantrelMeasurementView(&measurementModel);
            page.reset(tablePage);
            page->show();
            instrument = plugTable("Gantrel");
        } else {
            page.reset(new OstrelMeasurementView(&measurementModel));
            instrument = world().plug(QStringLiteral("Ostrel2"), QString(), {{"autopilot", true}});
            page->show();
        }
        QVERIFY(instrument);
        QSignalSpy done(page.data(), &MeasurementViewBase::sgLaunchConfirmationDialog);
        QSignalSpy save(page.data(), &MeasurementViewBase::sgEnableSaveButton);
        ModalAnswer answer;
        const auto startPass = [&] {
            if (table)
                return recordCorners(*static_cast<GantrelMeasurementView*>(page.data()), instrument);
            if (!waitFor([&] { return page->form().measureButton->isEnabled(); }))
                return false;
            page->form().measureButton->click();
            return true;
        };
        const auto readings = [&] {
            QStringList values;
            for (const Quvx::Patch& patch : m_chart.patchesRef()) {
                QStringList lab;
                for (double v : storedLab(patch, condition))
                    lab << QString::number(v, 'g', 17);
                values << QStringLiteral("%1,%2:%3").arg(patch.location.row).arg(patch.location.column).arg(lab.join(' '));
            }
            return values;
        };

        QVERIFY(startPass());
        QVERIFY2(waitFor([&] { return done.count() == 1; }), qPrintable(page->form()._messageLabel->text()));
        QVERIFY(rowStored(m_chart, 0) && rowStored(m_chart, Rows - 1));
        const QStringList first = readings();
        const int conditionChosen = m_chart.selectedMeasurementCondition();
        const int otherUnit = instrument->serialNumber().toInt() + 1;
        m_chart.setMeasurementDeviceSerialNumber(otherUnit);

        QVERIFY(startPass());
        QVERIFY(waitFor([&] {
            return page->form()._messageLabel->text().startsWith(QStringLiteral("Measuring row"))
                && page->form().cancelButton->isEnabled();
        }));
        page->form().cancelButton->click();
        QVERIFY(waitFor([&] { return page->form().measureButton->isEnabled(); }));
        QCOMPARE(done.count(), 1);
        QCOMPARE(readings(), first);
        QCOMPARE(m_chart.selectedMeasurementCondition(), conditionChosen);
        QCOMPARE(m_chart.measurementDeviceSerialNumber(), otherUnit);
        QVERIFY(!save.isEmpty() && save.last().first().toBool());
    }

    // The operator at the feeder: a sheet cancelled in the middle of its
    // rows comes out and goes in again, and the next Measure reads it to the end.
    void chartReaderTakesTheSheetAgainAfterCancel()
    {
        atUserPace();
        readerChart(7, 1);
        MeasurementModel measurementModel(&m_chart);
        OstrelMeasurementView page(&measurementModel);
        QSignalSpy done(&page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answer;
        QVERIFY(world().plug(QStringLiteral("Ostrel2"), QString(), {{"autopilot", true}}));
        page.show();
        QVERIFY(waitFor([&] { return page.form().measureButton->isEnabled(); }));
        page.form().measureButton->click();
        QVERIFY(waitFor([&] {
            return page.form()._messageLabel->text().startsWith(QStringLiteral("Measuring rows"))
                && page.form().cancelButton->isEnabled();
        }));
        page.form().cancelButton->click();
        QVERIFY(waitFor([&] { return page.form().measureButton->isEnabled(); }));
        QCOMPARE(done.count(), 0);
        page.form().measureButton->click();
        QVERIFY2(waitFor([&] { return done.count() == 1; }), qPrintable(page.form()._messageLabel->text()));
        QVERIFY(done.first().first().toBool());
        for (int r = 0; r < Rows; ++r) {
            const double difference = rowStored(m_chart, r) ? rowError(m_chart, r, ILLUMINATION_M2) : 1e9;
            QVERIFY2(difference < 0.5, qPrintable(QStringLiteral("row %1: %2").arg(r).arg(difference)));
        }
    }

    // The operator at the feeder feeds the page the window shows, each time
    // Measure asks for it: the second page first, the first page again after
    // Previous, a second run over the chart read. Each run reads its page's
    // rows from that page's sheet.
    void chartReaderOperatorFeedsThePageAskedFor_data()
    {
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("second page first") << QList<int>{2, 1};
        QTest::newRow("first page again after Previous") << QList<int>{1, 1, 2};
        QTest::newRow("second run") << QList<int>{1, 2, 1, 2};
    }
    void chartReaderOperatorFeedsThePageAskedFor()
    {
        QFETCH(QList<int>, pages);
        QVERIFY(printChart(QStringLiteral("reader.tif"), 7, 2));
        MeasurementModel measurementModel(&m_chart);
        OstrelMeasurementView page(&measurementModel);
        QSignalSpy busy(&page, &MeasurementViewBase::sgMeasurementInProgress);
        ModalAnswer answer;
        QVERIFY(world().plug(QStringLiteral("Ostrel2"), QString(), {{"autopilot", true}}));
        page.show();
        QVERIFY(waitFor([&] { return page.form().measureButton->isEnabled(); }));
        for (int asked : pages) {
            while (page.shownPage() != asked) {
                QPushButton* arrow = asked < page.shownPage() ? page.form()._pageBackButton : page.form()._pageForwardButton;
                QVERIFY(arrow->isEnabled());
                arrow->click();
            }
            for (Quvx::Patch& patch : m_chart.patchesRef()) {
                if (patch.location.page == asked)
                    patch.clearMeasurements();
            }
            const int signalled = busy.count();
            page.form().measureButton->click();
            QVERIFY2(waitFor([&] {
                         return busy.count() > signalled + 1 && !busy.last().first().toBool()
                             && page.form().measureButton->isEnabled();
                     }),
                     qPrintable(QStringLiteral("page %1: ").arg(asked) + page.form()._messageLabel->text()));
            for (int r = 0; r < Rows; ++r) {
                const double difference = rowStored(m_chart, r, asked) ? rowError(m_chart, r, ILLUMINATION_M2, asked) : 1e9;
                QVERIFY2(difference < 0.5, qPrintable(QStringLiteral("page %1 row %2: %3").arg(asked).arg(r).arg(difference)));
            }
        }
    }

    // A run of a two-page chart cancelled on its first page, while the
    // reader analyses the sheet or while it scans its rows; Measure again
    // reads page 1, and the operator feeds page 2 when Measure asks for it.
    void chartReaderReadsTheNextPageAfterACancelledRun_data()
    {
        QTest::addColumn<QString>("cancelWhile");
        QTest::addColumn<int>("step");
        QTest::newRow("analysing the sheet") << "Analyzing test chart" << int(QuorvaneDevice::ChartPrescan);
        QTest::newRow("scanning the rows") << "Measuring rows" << int(QuorvaneDevice::MeasureScan);
    }
    void chartReaderReadsTheNextPageAfterACancelledRun()
    {
        QFETCH(QString, cancelWhile);
        QFETCH(int, step);
        atUserPace();
        QVERIFY(printChart(QStringLiteral("reader.tif"), 7, 2));
        MeasurementModel measurementModel(&m_chart);
        OstrelMeasurementView page(&measurementModel);
        QSignalSpy done(&page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answer;
        QVERIFY(world().plug(QStringLiteral("Ostrel2"), QString(), {{"autopilot", true}}));
        page.show();
        QVERIFY(waitFor([&] { return page.form().measureButton->isEnabled(); }));
        page.form().measureButton->click();
        QVERIFY2(waitFor([&] {
                     return page.form()._messageLabel->text().startsWith(cancelWhile)
                         && page.form().cancelButton->isEnabled() && reader()->currentStep() == step;
                 }),
                 qPrintable(page.form()._messageLabel->text()));
        page.form().cancelButton->click();
        QVERIFY2(waitFor([&] {
                     return page.form().measureButton->isEnabled() && reader()->currentStep() == QuorvaneDevice::Ready;
                 }),
                 qPrintable(page.form()._messageLabel->text()));
        QCOMPARE(page.shownPage(), 1);
        for (int asked : {1, 2}) {
            QCOMPARE(page.shownPage(), asked);
            page.form().measureButton->click();
            QVERIFY2(waitFor([&] {
                         return page.shownPage() != asked || done.count() > 0;
                     }, 60000),
                     qPrintable(QStringLiteral("page %1: ").arg(asked) + page.form()._messageLabel->text()));
            QVERIFY(waitFor([&] { return page.form().measureButton->isEnabled(); }));
            for (int r = 0; r < Rows; ++r) {
                const double difference = rowStored(m_chart, r, asked) ? rowError(m_chart, r, ILLUMINATION_M2, asked) : 1e9;
                QVERIFY2(difference < 0.5, qPrintable(QStringLiteral("page %1 row %2: %3").arg(asked).arg(r).arg(difference)));
            }
        }
        QCOMPARE(done.count(), 1);
        QVERIFY(done.first().first().toBool());
    }

    // The IT8.7/4 chart walked from the chart step to the chart reader's page:
    // laid out for the second-generation reader with its bar code, saved,
    // its pages saved as TIFF and fed to the reader. The bar code printed on
    // each page (the manifests name another chart) finds the saved chart,
    // which the measure step loads over the chart it had; dual scan reads
    // every patch in M0, M1 and M2, each near the printer's value of its
    // target under that condition; paper white in M0 shows the brighteners
    // that M2 leaves out (paper without them: chartReaderReadsTheWholeChart).
    void it874FoundByItsBarcodeAndReadInThreeConditions()
    {
        world().setTimeScale(0);
        world().setSeed(37);
        world().printer()->setNoise(1);
        world().printer()->setOpticalBrighteners(true);
        QVERIFY(ReferenceChartFiles::installMissing());
        TestChartWrapper wrapper;
        ModelFactory factory(&wrapper, CxfWrapper::getInstance());
        TestChartInfo* chart = factory.testChartInfo();
        std::unique_ptr<TestChartModel> charts(factory.createTestChartModel());
        MeasurementModel* measuring = factory.measurementModel();
        WorkFlow::setSharedMeasurementModel(measuring);
        // The factory's model goes with the factory: no later test may find it.
        const std::unique_ptr<void, void (*)(void*)> forgetModel(measuring,
                                                                 [](void*) { WorkFlow::setSharedMeasurementModel(nullptr); });

        // The chart step: the IT8.7/4 chart imported, the reader plugged in,
        // the bar code chosen; the chart is saved before its pages.
        TestChartView chartStep(charts.get());
        chartStep.show();
        {
            ModalAnswer answers;
            answers.onDialog = [](QDialog* dialog) {
                if (auto* files = qobject_cast<QFileDialog*>(dialog))
                    files->selectFile(ReferenceChartFiles::path(2));
            };
            chartStep.onImportButtonPressed(eWorkflowStep::TestChart);
        }
        QCOMPARE(chart->patchCount(), 1617);
        quvsim::Instrument* instrument = world().plug(QStringLiteral("Ostrel2"));
        QVERIFY(instrument);
        QVERIFY(waitFor([&] { return chart->measurementDevice() == 7; }));
        chartStep.form().dscaBarCodeEnabledCheckBox->click();
        QVERIFY(chart->barCodeEnabled());
        QVERIFY(!chartStep.form()._btnSaveAs->isEnabled());
        const QString saved =
            WorkspaceUtilities::testChartsFolder(WorkflowModel::getColorSpace()) + QStringLiteral("IT8.7-4 Ostrel 2.txf");
        {
            ModalAnswer answers;
            answers.onDialog = [saved](QDialog* dialog) {
                if (auto* files = qobject_cast<QFileDialog*>(dialog))
                    files->selectFile(saved);
            };
            chartStep.onSaveButtonPressed(eWorkflowStep::TestChart);
        }
        QVERIFY(QFile::exists(saved));
        QVERIFY(chartStep.form()._btnSaveAs->isEnabled());
        const QString image = m_folder.filePath(QStringLiteral("it874.tif"));
        {
            ModalAnswer answers;
            answers.onDialog = [image](QDialog* dialog) {
                if (auto* files = qobject_cast<QFileDialog*>(dialog))
                    files->selectFile(image);
            };
            chartStep.form()._btnSaveAs->click();
        }
        const QStringList sheets = chartStep.imageFileNames(image);
        const int pages = chart->numberOfPages();
        QCOMPARE(sheets.size(), pages);
        chartStep.hide();
        QVERIFY(misnameManifestBarcodes(sheets));
        QString error;
        QVERIFY2(world().printer()->loadChart(sheets.first(), &error), qPrintable(error));
        QCOMPARE(world().printer()->pageCount(), pages);

        // The measure step holds another chart; the bar code names the saved one.
        fillChart(*chart, 7, 1);
        measuring->onTestChartInfoUpdated();
        MeasurementWidgetForm measureStep;
        measureStep.show();
        auto* page = qobject_cast<OstrelMeasurementView*>(measureStep.shownMeasurementPage());
        QVERIFY(page);
        QVERIFY(waitFor([&] { return page->form().measureButton->isEnabled(); }));
        page->form().barcodeCheckBox->click();
        QVERIFY(measuring->useBarcode());
        page->form().dualScan->click();
        QCOMPARE(chart->measurementMode, 2);
        QSignalSpy done(page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answers;
        for (int sheet = 0; sheet < pages; ++sheet) {
            // The reader is ready, or holds the last page's end until Measure.
            QVERIFY2(waitFor([&] {
                         return reader()->currentStep() == QuorvaneDevice::Ready
                             || reader()->currentStep() == QuorvaneDevice::ChartMeasured;
                     }),
                     qPrintable(QStringLiteral("sheet %1: step %2").arg(sheet).arg(int(reader()->currentStep()))));
            QVERIFY(instrument->insertSheet(sheet));
            page->form().measureButton->click();
            const bool last = sheet + 1 == pages;
            QVERIFY2(waitFor([&] {
                         return last ? done.count() == 1
                                     : page->shownPage() == sheet + 2 && page->form().measureButton->isEnabled();
                     }, 30000),
                     qPrintable(page->form()._messageLabel->text() + QLatin1Char('|') + answers.seen.join(QLatin1Char('|'))));
            QCOMPARE(page->barcodePageNumber(), sheet + 1);
        }
        QVERIFY(done.first().first().toBool());
        QCOMPARE(page->form()._messageLabel->text(),
                 QStringLiteral("Measurement completed successfully. Double Click to view Patch Data."));
        QCOMPARE(page->barcodeChartName(), QStringLiteral("IT8.7-4 OSTREL 2"));
        QCOMPARE(chart->title(), QStringLiteral("IT8.7-4 Ostrel 2"));
        QCOMPARE(chart->patchCount(), 1617);

        // Every patch in the three conditions, each near its target's value.
        for (const Quvx::Patch& patch : chart->patchesRef())
            QCOMPARE(patch.mConditionList().size(), 3);
        // Measured means 0.290 (M0), 0.288 (M1), 0.295 (M2); largest 4.6 on
        // the darkest patches (print non-uniformity): limits + 20 %.
        const struct {
            eIlluminationMode condition;
            const char* name;
            double mean;
        } limits[] = {{ILLUMINATION_M0, "M0", 0.35}, {ILLUMINATION_M1, "M1", 0.35}, {ILLUMINATION_M2, "M2", 0.36}};
        QStringList figures;
        for (const auto& limit : limits) {
            const ReadingSpread spread = readingsAgainstTargets(*chart, limit.condition);
            figures << QStringLiteral("%1: %2").arg(QLatin1String(limit.name), spread.text());
            QCOMPARE(spread.missing, 0);
            QVERIFY2(spread.mean <= limit.mean && spread.largest <= 6.8, qPrintable(figures.last()));
        }

        // Paper white: M0 takes in the brighteners' glow that M2 leaves out,
        // so it reads bluer, by what the paper gives.
        double shift = 0;
        int whites = 0;
        for (Quvx::Patch& patch : chart->patchesRef()) {
            Quvx::ColorValue* target = nullptr;
            QVERIFY(patch.targetColor(target));
            const QVector<double> device = target->coordinates();
            if (*std::max_element(device.begin(), device.end()) > 0)
                continue;
            shift += storedLab(patch, ILLUMINATION_M2).value(2) - storedLab(patch, ILLUMINATION_M0).value(2);
            ++whites;
        }
        QVERIFY(whites > 0);
        shift /= whites;
        const QVector<double> paper(4, 0.0);
        const double paperShift = labOfSpectrum(world().printer()->reflectance(paper, quvsim::Condition::M2)).value(2)
                                  - labOfSpectrum(world().printer()->reflectance(paper, quvsim::Condition::M0)).value(2);
        figures << QStringLiteral("paper white b* M2 - M0: %1 (printer %2, %3 patches)")
                       .arg(shift, 0, 'f', 3)
                       .arg(paperShift, 0, 'f', 3)
                       .arg(whites);
        qInfo("%s", qPrintable(figures.join(QStringLiteral("; "))));
        QVERIFY2(paperShift > 1.0, qPrintable(figures.last()));
        QVERIFY2(qAbs(shift - paperShift) < 0.3, qPrintable(figures.last()));
        measureStep.hide();
    }

    // Each printer QA wedge made for the chart reader: its print file saved
    // from the wedge page, every sheet fed, prescanned and read into the
    // patches under their targets, and the reading recognised as the wedge,
    // so it goes on to the check against the reference.
    void readerWedgeReadIntoTheCheck_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("format");
        const int tif = ChartImageTiff, pdf = ChartImagePdf, eps = ChartImageEps;
        QTest::newRow("IDEAlliance 2013 wedge, EPS") << 2 << eps;
        QTest::newRow("IDEAlliance 2013 wedge, PDF") << 2 << pdf;
        QTest::newRow("TC2011") << 3 << tif;
        QTest::newRow("IT8.7/4") << 4 << tif;
        QTest::newRow("P2P25Xa") << 5 << tif;
        QTest::newRow("Japan Color strip, short last column") << 13 << tif;
        QTest::newRow("Japan Color strip, PDF") << 13 << pdf;
        QTest::newRow("Japan Color proof chart, two sheets") << 15 << tif;
    }
    void readerWedgeReadIntoTheCheck()
    {
        QFETCH(int, type);
        QFETCH(int, format);
        const char* const suffix = format == ChartImageTiff ? ".tif" : format == ChartImagePdf ? ".pdf" : ".eps";
        if (format != ChartImageTiff && QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
            QSKIP("gs (ghostscript) is not installed");
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 1);
        WorkFlow::createInstance(eWorkflowType::PrinterQA);
        TestChartInfo chart;
        MeasurementModel measuring(&chart);
        WorkFlow::setSharedMeasurementModel(&measuring);
        const std::unique_ptr<void, void (*)(void*)> forgetModel(&measuring,
                                                                 [](void*) { WorkFlow::setSharedMeasurementModel(nullptr); });
        PrinterQAInfo qa;
        ReferenceQASettingsModel reference(nullptr, &chart, &qa);
        reference.setUpControlWedge(type, false);
        QCOMPARE(chart.measurementDevice(), 5);

        TestChartWrapper wrapper;
        ModelFactory factory(&wrapper, CxfWrapper::getInstance());
        std::unique_ptr<TestChartModel> charts(factory.createTestChartModel());
        ControlWedgeView wedgePage(charts.get(), &reference);
        QTemporaryDir folder;
        qputenv("QUORVANE_DEVICE_SIMULATOR", "1");
        const bool saved = wedgePage.saveTestChartImage(folder.filePath(QStringLiteral("Wedge") + QLatin1String(suffix)),
                                                        static_cast<TestChartImageFileFormat>(format));
        qunsetenv("QUORVANE_DEVICE_SIMULATOR");
        QVERIFY(saved);
        // The sheets in hand are the files saved last.
        const QStringList files = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
        QString error;
        QVERIFY2(world().printer()->loadChart(folder.filePath(files.last()), &error), qPrintable(error));
        QCOMPARE(world().printer()->pageCount(), chart.numberOfPages());

        QList<int> recognised;
        connect(&measuring, &MeasurementModel::sgControlWedgeMeasurementDropped,
                [&recognised](int wedge, Quvx::PatchList_t&) { recognised << wedge; });
        OstrelMeasurementView page(&measuring);
        QSignalSpy done(&page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answer;
        quvsim::Instrument* instrument = showWithReader(page, "Ostrel2");
        QVERIFY(instrument);
        for (int sheet = 0; sheet < chart.numberOfPages(); ++sheet) {
            QVERIFY(waitFor([&] { return page.form().measureButton->isEnabled(); }));
            page.form().measureButton->click();
            QVERIFY(waitFor([] { return reader()->currentStep() == QuorvaneDevice::ChartInsert; }));
            QVERIFY(instrument->insertSheet(sheet));
            QVERIFY2(waitFor([&] {
                         return sheet + 1 < chart.numberOfPages()
                                    ? page.form()._messageLabel->text().startsWith(QStringLiteral("Please insert page %1").arg(sheet + 2))
                                    : done.count() == 1;
                     }),
                     qPrintable(page.form()._messageLabel->text() + answer.seen.join(QLatin1Char('|'))));
        }
        QVERIFY(done.first().first().toBool());
        const ReadingSpread spread = readingsAgainstTargets(chart, ILLUMINATION_M2);
        QVERIFY2(spread.missing == 0 && spread.largest < 0.5, qPrintable(spread.text()));
        QVERIFY(!recognised.isEmpty());
        QCOMPARE(recognised.count(type), recognised.size());
    }

private:
    // The chart for a chart reader of the device code, its patches large enough for the reader.
    void readerChart(int device, int mode)
    {
        fillChart(m_chart, device, mode);
        m_chart.setPatchWidthValueCm(PatchMm / 10);
        m_chart.setPatchHeightValueCm(PatchMm / 10);
    }
    // The chart's pages printed on the virtual printer and the program's chart
    // of them for the table or chart reader of the device (a one-page chart
    // may hold fewer patches).
    bool printChart(const QString& fileName, int device, int pages, int patches = 0)
    {
        const QString path = m_folder.filePath(fileName);
        QString error;
        if (!writeChart(path, QString(), pages, patches) || !world().printer()->loadChart(path, &error)) {
            qWarning().noquote() << "The chart was not printed:" << error;
            return false;
        }
        m_chart = TestChartInfo();
        fillChart(m_chart, device, 1, pages, patches);
        m_chart.setPatchWidthValueCm(PatchMm / 10);
        m_chart.setPatchHeightValueCm(PatchMm / 10);
        return true;
    }
    // A reader of the model plugged in and the page shown, ready to measure; null otherwise.
    static quvsim::Instrument* showWithReader(OstrelMeasurementView& page, const char* model)
    {
        quvsim::Instrument* instrument = plugReader(model);
        page.show();
        return instrument && waitFor([&] { return page.form().measureButton->isEnabled(); }) ? instrument : nullptr;
    }

    QTemporaryDir m_folder;
    QString m_chartPath;
    TestChartInfo m_chart;
};

PALIMOR_TEST_MAIN(tst_ScanningTableMeasurePages)
#include "tst_ScanningTableMeasurePages.moc"
