// The full-screen uniformity grid page with the simulated colorimeter
// offscreen, its results against the virtual display's own non-uniformity,
// and the hardware correction it hands the grid to.

#include "FullScreenFixtures.h"

#include "BaseDisplayController.h"
#include "Customization.h"
#include "Cxf3UniformityFile.h"
#include "DisplayDeviceFactory.h"
#include "DisplayMeasureTestPatchesModel.h"
#include "DisplayMeasurementModel.h"
#include "DisplayPatchTiming.h"
#include "DisplayUniformityPageModel.h"
#include "DisplayUniformityPageView.h"
#include "DisplayUniformityMeasurementModel.h"
#include "DisplayUniformityMeasurementView.h"
#include "DisplayUniformityResultsModel.h"
#include "DisplayUniformityResultsView.h"
#include "FileDialogSeen.h"
#include "FullScreenStackedWidget.h"
#include "WorkspaceUtilities.h"
#include "GridWidget.h"
#include "LabColorValue.h"
#include "Lumo3DisplayUniformityPageView.h"
#include "MeasuredColorValue.h"
#include "ModalAnswer.h"
#include "PageChecks.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "RgbColorValue.h"
#include "Utilities.h"
#include "XYZColorValue.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

#include <memory>

namespace {

using namespace FullScreenTest;

// A controller of the edition's monitors as the correction sees it: it
// records what it is given and answers as told.
class CorrectionController : public BaseDisplayController
{
    Q_OBJECT
public:
    explicit CorrectionController(DisplayProfileOptionsInfo* options)
        : BaseDisplayController(options, "Lumo3")
    {
    }
    // The answers the model gets; a test turns one of them off to make that step fail.
    bool sends = true;
    bool applies = true;
    int sendCalls = 0;
    // Stays -1 until the primaries arrive, and is -1 again if targets and readings differ in
    // number.
    int primaryCount = -1;
    int rows = 0;
    int columns = 0;
    QList<double> gridY;
    QList<double> gridTargetRed;
    int applyCalls = 0;

    bool initializeDDC() override { return true; }
    void startCalibration() override {}
    // Counts the call and reports nothing further. A test emits sgSendComplete itself, so it can
    // look at the state between the start of a send and its end.
    bool sendCalibration() override
    {
        ++sendCalls;
        return sends;
    }
    // An empty list is refused, which is how a run without primaries fails. Lists of unequal
    // length are accepted but leave primaryCount at -1, so a comparison with the expected count
    // shows them.
    bool setUniformityPrimaryMeasurements(QVector<_QuvColor*>& targets, QVector<_QuvColor*>& measured) override
    {
        primaryCount = targets.size() == measured.size() ? targets.size() : -1;
        return !targets.isEmpty();
    }
    bool setUniformityGridMeasurements(unsigned long gridRows, unsigned long gridColumns, QVector<_QuvColor*>& targets,
                                       QVector<_QuvColor*>& measured) override
    {
        rows = int(gridRows);
        columns = int(gridColumns);
        // Emptied first, so that a second call replaces the grid recorded before and does not add
        // to it.
        gridY.clear();
        gridTargetRed.clear();
        for (_QuvColor* color : measured)
            gridY << coordinate(color, 1);
        // Coordinate 0 of an RGB target is its red, 255 for a white cell; coordinate 1 of a
        // reading above is its Y.
        for (_QuvColor* color : targets)
            gridTargetRed << coordinate(color, 0);
        return true;
    }
    bool applyUniformityCorrection() override
    {
        ++applyCalls;
        return applies;
    }

private:
    static double coordinate(_QuvColor* color, int index)
    {
        // The factory's result belongs to the caller and is freed on return. A colour that cannot
        // be converted and an index beyond its coordinates both give -1, which no real reading
        // has.
        std::unique_ptr<Quvx::ColorValue> value(Quvx::ColorValue::colorValueFactory(color));
        return value ? value->coordinates().value(index, -1) : -1;
    }
};

// The emissive XYZ of a patch, added as the grid page stores it.
void measure(Quvx::Patch& patch, double X, double Y, double Z)
{
    auto* value = new Quvx::MeasuredColorValue(ILLUMINATION_EMISSIVE, nullptr);
    value->addColorValue(new Quvx::XYZColorValue(X, Y, Z));
    patch.setMeasuredColor(value);
}

// Reads the Y of any grey of a cell, not just of its white: level 0 is white, and higher levels
// are darker. It is false when the level is absent, has no emissive reading or has no XYZ, and
// then y keeps its old value, so callers look at the result first. The conditions must stay in
// this order, since each uses what the one before it has found.
bool whiteY(const QMap<int, Quvx::Patch>& cell, int level, double& y)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* xyz = nullptr;
    const auto patch = cell.constFind(level);
    if (patch == cell.constEnd() || !patch->measuredColor(ILLUMINATION_EMISSIVE, measured) || !measured
        || !measured->color().colorValue(kQuvColorSpace_XYZ, xyz) || !xyz)
        return false;
    y = xyz->coordinates().value(1);
    return true;
}

// Takes the same steps as whiteY for level 0 but returns all three coordinates. A cell without a
// reading gives an empty vector, so callers check for size 3 before they index it.
QVector<double> xyzOf(const QMap<int, Quvx::Patch>& cell)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* xyz = nullptr;
    const auto white = cell.constFind(0);
    if (white == cell.constEnd() || !white->measuredColor(ILLUMINATION_EMISSIVE, measured) || !measured
        || !measured->color().colorValue(kQuvColorSpace_XYZ, xyz) || !xyz)
        return {};
    return xyz->coordinates();
}

// CIE L*a*b* of XYZ relative to a white.
QVector<double> labOf(const QVector<double>& xyz, const QVector<double>& white)
{
    // Cube root above 216/24389, about 0.008856, and a straight line below it, where the two meet.
    // The white itself has t = 1 on all three axes, so f is 1 and the result is L* 100, a* 0, b*
    // 0.
    const auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    const double fx = f(xyz[0] / white[0]);
    const double fy = f(xyz[1] / white[1]);
    const double fz = f(xyz[2] / white[2]);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// Shows the step's window off the screen the grid covers: on a desktop the
// full-screen page lies above it, while the offscreen screen shows whichever
// window was made first, and the colorimeter would read the step.
void keepClearOfTheGrid(QWidget& step)
{
    // Shown before it is moved; for the results step this showing is also what makes it load its
    // data. On a screen 1920 wide that starts at 0, the right edge is 1919 and the window goes to
    // 2019.
    step.show();
    step.move(QGuiApplication::primaryScreen()->geometry().topRight() + QPoint(100, 0));
}

// The measurement step on a page stack of its own, with spies on both; start
// shows the step clear of the grid and presses Start Measurement.
struct MeasurementStepRun
{
    // The stack and the step's model come from the same records, so a grid measured on the stack's
    // page is the one the step sees. The stack still needs the uniformity record handed to it,
    // which the body does before a test can press Start.
    MeasurementStepRun(Records& records, DisplayDeviceFactory* factory)
        : factory(factory)
        , stack(records.options, factory)
        , model(records.factory.displayUniformityMeasurementModel())
        , step(model.get(), &stack)
        , green(&step, &DisplayUniformityMeasurementView::sgWorkflowStepSetGreen)
        , done(&stack, QOverload<bool>::of(&FullScreenStackedWidget::sgMeasurementsDone))
    {
        stack.setUniformityOptions(&records.uniformity);
    }
    // The page belongs to the factory and not to this run. It is null if the factory hands out
    // another kind of page, so callers check it, and they expect it to be visible as soon as the
    // click returns.
    DisplayUniformityPageView* start()
    {
        keepClearOfTheGrid(step);
        step.form().btnStartMeasurement->click();
        return dynamic_cast<DisplayUniformityPageView*>(factory->uniformityPageView());
    }

    // The order of these members matters: the step is built from the model and the stack, and the
    // spies watch the step and the stack. They are built from top to bottom and destroyed the
    // other way round, so nothing outlives what it points to.
    DisplayDeviceFactory* factory;
    FullScreenStackedWidget stack;
    std::unique_ptr<DisplayUniformityMeasurementModel> model;
    DisplayUniformityMeasurementView step;
    QSignalSpy green;
    QSignalSpy done;
};

// Gives screen coordinates, which placeOnScreen takes, while the cell's rectangle is in the page's
// own. A cell that is not in the grid gives the point 0, 0, which is a place on the screen and not
// an error mark.
QPoint cellCentre(DisplayUniformityPageView* page, int row, int column)
{
    for (const UniformityCellRect& cell : page->cellRects())
        if (cell.row == row && cell.column == column)
            return page->mapToGlobal(cell.rect.center());
    return QPoint();
}

}

// Drives the page through a simulated display and instruments. Qt runs init and cleanup around
// each test and each data row, so a row starts with a new record, factory and message answer,
// while the main window made in initTestCase stays for the whole run. Tests that need a controller
// or shared primaries install them, and cleanup takes them out again.
class tst_UniformityGridPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cellLayout_data();
    void cellLayout();
    void serpentineOrderWithThePanelCellLast();
    void previousLeavesOrReloads();
    void keysIgnoredWhileMeasuring();
    void diffuserOverTheLensGreysThePage();
    void handHeldButtonMeasuresTheCell();
    void gridMeasuredAgainstTheDisplaysTruth_data();
    void gridMeasuredAgainstTheDisplaysTruth();
    void headOffTheCellIsRefused();
    void cellRefusalsSayWhy_data();
    void cellRefusalsSayWhy();
    void cellTextsShowWholeLines();
    void uniformityWorkflowNeverCorrects();
    void measurementStepRunsTheGridAndSaves();
    void secondRunAfterTheResultsMeasuresAnew();
    void measurementStepShowsCellTextsWhole_data();
    void measurementStepShowsCellTextsWhole();
    void unpluggedMidGridStoresNothing();
    void runLeftGivesBackTheResultBefore_data();
    void runLeftGivesBackTheResultBefore();
    void resultsShowTheRunLoaded();
    void gridSizeAndMeasurements_data();
    void gridSizeAndMeasurements();
    void correctionFailures_data();
    void correctionFailures();
    void oneCorrectionPerCompletedSend();
    void profilingGridResendsThenCorrects();

private:
    // The colorimeter's grid page, shown; the resting message answered.
    DisplayUniformityPageView* showColorimeterPage();
    // Puts the colorimeter on the waiting cell and measures all its greys.
    bool measureCurrentCell(DisplayUniformityPageView* page);
    // A missingCell of -1 matches no index, so then every cell gets a reading.
    void fillWhiteCells(int n, int missingCell);
    // A controller that the edition hands out as the display's.
    CorrectionController* installController();
    // The measurement step's model of the stored profiling patches, as the
    // main window shares it.
    void sharePrimaries();

    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<Records> m_records;
    std::unique_ptr<DisplayDeviceFactory> m_factory;
    // Not owned here; cleanup clears it before the simulated world is reset.
    quvsim::Instrument* m_colorimeter = nullptr;
    std::unique_ptr<ModalAnswer> m_answer;
    // Also reachable through the maker set in installController, which holds a plain pointer, so
    // the maker has to be cleared before this is destroyed.
    std::unique_ptr<CorrectionController> m_controller;
    std::unique_ptr<DisplayMeasurementModel> m_measurementModel;
};

void tst_UniformityGridPage::initTestCase()
{
    Q_INIT_RESOURCE(palimor);
    qunsetenv("DISPLAY");
    // Shortens the waits that go through this class to a twentieth, so a delay of 1000 ms becomes
    // 50 ms. A test that waits for such a delay scales its own wait in the same way.
    DisplayPatchTiming::setScale(0.05);
    m_mainWindow = std::make_unique<MainWindow>();
    // The pages cover its screen; the instruments see only the pages.
    m_mainWindow->window.hide();
}

void tst_UniformityGridPage::init()
{
    prepareDisplay(0.02);
    // Without noise, readings repeat exactly; the comparison with the display's truth switches it
    // on again.
    world().display(0)->setNoise(0);
    m_records = std::make_unique<Records>();
    // The workflow most tests run in; the profiling test starts its own over it.
    m_records->startWorkflow(eWorkflowType::DisplayUniformity);
    m_records->uniformity.reset();
    m_factory = std::make_unique<DisplayDeviceFactory>(&m_records->factory);
    // Answers message boxes with Ok. It has to exist before a page is shown, since a message left
    // open would hold up the test.
    m_answer = std::make_unique<ModalAnswer>(QMessageBox::Ok);
}

void tst_UniformityGridPage::cleanup()
{
    // The maker and the shared model are static and hold plain pointers to objects of this
    // fixture. They are cleared first, so that nothing can reach the controller or the model while
    // these are being destroyed.
    Customization::setDisplayControllerMaker(nullptr);
    DisplayUniformityPageModel::setSharedMeasurementModel(nullptr);
    m_measurementModel.reset();
    m_controller.reset();
    m_answer.reset();
    m_factory.reset();
    m_records.reset();
    m_colorimeter = nullptr;
    world().reset();
    // The device controllers outlive a test. Waiting until both have noticed that their instrument
    // is gone keeps the next test from starting with a connection left over from this one.
    QVERIFY(waitFor([] { return !colorimeterController()->isConnected() && !handHeldController()->isConnected(); }));
}

DisplayUniformityPageView* tst_UniformityGridPage::showColorimeterPage()
{
    // The instrument is plugged in before the factory is asked for a page, because the page
    // depends on it: the hand-held gets one with another target image.
    m_colorimeter = plugColorimeter();
    if (!m_colorimeter)
        return nullptr;
    auto* page = dynamic_cast<DisplayUniformityPageView*>(m_factory->uniformityPageView());
    if (page)
        page->clearMeasureFlags(PageActionNext);
    return page;
}

bool tst_UniformityGridPage::measureCurrentCell(DisplayUniformityPageView* page)
{
    // The patch of level 0 carries the cell's row and column. They are read before the click,
    // since the page moves on to another cell once measuring starts.
    const Quvx::PatchLocation at = page->currentCell().value(0).location;
    const int before = page->cellIndex();
    m_colorimeter->placeOnScreen(cellCentre(page, at.row, at.column));
    // With Next disabled a click would do nothing and the wait below would run its full time, so
    // this gives up at once.
    if (!page->indicatorWindow()->nextButton()->isEnabled())
        return false;
    page->indicatorWindow()->nextButton()->click();
    // The index alone is not enough, as it moves on when measuring starts and not when it ends.
    // After the last cell the page hides itself, which counts as done too. A refused cell leaves
    // the index where it was and the page open, so the wait runs out after 20 s and the result is
    // false.
    return waitFor([&] { return !page->isMeasuring() && (page->cellIndex() != before || !page->isVisible()); }, 20000);
}

CorrectionController* tst_UniformityGridPage::installController()
{
    // The fixture keeps the controller and the maker hands out the plain pointer, whatever
    // brightness model it is asked with. The page model looks it up when it needs it:
    // gridSizeAndMeasurements makes its model before the controller is installed and still reaches
    // it.
    m_controller = std::make_unique<CorrectionController>(m_records->options);
    CorrectionController* controller = m_controller.get();
    Customization::setDisplayControllerMaker([controller](PreCalBrightnessModel*) -> BaseDisplayController* {
        return controller;
    });
    return controller;
}

void tst_UniformityGridPage::sharePrimaries()
{
    // The callers store their primaries in the records before this call. The model stays in the
    // fixture, because the static setter receives just a pointer.
    m_measurementModel.reset(m_records->factory.displayMeasurementModel());
    DisplayUniformityPageModel::setSharedMeasurementModel(m_measurementModel.get());
}

// 5 x 5 whites with Y = 100 + cell, one cell without a reading.
void tst_UniformityGridPage::fillWhiteCells(int n, int missingCell)
{
    DisplayUniformityInfo& record = m_records->uniformity;
    // Index 1 stands for 5 x 5 and 0 for 3 x 3.
    record.setGridSizeIndex(n == 5 ? 1 : 0);
    // With 0 a cell has its white alone; with 1 it has three greys. The Y values below differ from
    // cell to cell, 107 for cell 7, so a receiver's list also shows whether the order was kept.
    record.createUniformityPatches(0);
    for (int cell = 0; cell < record.uniformityPatches.size(); ++cell)
        if (cell != missingCell)
            measure(record.uniformityPatches[cell][0], 95, 100 + cell, 108);
}

void tst_UniformityGridPage::cellLayout_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("n");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<QRect>("last");
    // 2560 / 5 is 512 and 1440 / 5 is 288, so the last cell starts at 4 x 512 = 2048 and 4 x 288 =
    // 1152.
    QTest::newRow("5x5 on 2560x1440") << QSize(2560, 1440) << 5 << QSize(512, 288) << QRect(2048, 1152, 512, 288);
    // The division is cut: 1366 / 5 gives 273 and 768 / 5 gives 153. The cells stay equal in size,
    // and the pixels left over lie beyond the last one.
    QTest::newRow("5x5 on 1366x768, 1 column and 3 rows left")
        << QSize(1366, 768) << 5 << QSize(273, 153) << QRect(1092, 612, 273, 153);
    QTest::newRow("3x3 on 800x600") << QSize(800, 600) << 3 << QSize(266, 200) << QRect(532, 400, 266, 200);
}

void tst_UniformityGridPage::cellLayout()
{
    QFETCH(QSize, screen);
    QFETCH(int, n);
    QFETCH(QSize, cell);
    QFETCH(QRect, last);
    // A static function, so the layout is checked without a page or an instrument. Cells come row
    // by row, which makes the one at index n the first of the second row.
    const QList<UniformityCellRect> cells = DisplayUniformityPageView::layoutCells(screen, n);
    QCOMPARE(cells.size(), n * n);
    for (const UniformityCellRect& c : cells)
        QCOMPARE(c.rect.size(), cell);
    QCOMPARE(cells.last().rect, last);
    QCOMPARE(cells.last().row, n - 1);
    QCOMPARE(cells.at(n).column, 0);
    QCOMPARE(cells.at(n).row, 1);
}

void tst_UniformityGridPage::serpentineOrderWithThePanelCellLast()
{
    // Cells are 300 pixels wide and high, so a panel of 250 x 250 at the origin touches the first
    // cell alone. That cell moves to the end, and the others keep their serpentine order: first
    // row rightwards, second leftwards, third rightwards.
    const QList<UniformityCellRect> cells = DisplayUniformityPageView::layoutCells(QSize(900, 900), 3);
    QList<QPoint> order;
    for (const UniformityCellRect& c : DisplayUniformityPageView::orderCells(cells, 3, QRect(0, 0, 250, 250)))
        order << QPoint(c.row, c.column);
    QCOMPARE(order, (QList<QPoint>{{0, 1}, {0, 2}, {1, 2}, {1, 1}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {0, 0}}));
    // Without the panel: plain serpentine.
    order.clear();
    // The panel now lies far outside the 900 pixels of the grid, so no cell is put off.
    for (const UniformityCellRect& c : DisplayUniformityPageView::orderCells(cells, 3, QRect(2000, 2000, 1, 1)))
        order << QPoint(c.row, c.column);
    QCOMPARE(order, (QList<QPoint>{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 1}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}));

    // On the page, the panel never covers the cell being measured; the
    // leftover pixels at the right edge stay the page's grey.
    DisplayUniformityPageView* page = showColorimeterPage();
    QVERIFY(page);
    QVERIFY(dynamic_cast<Lumo3DisplayUniformityPageView*>(page));
    QCOMPARE(page->indicatorWindow()->titleLabel()->text(), QStringLiteral("Check My Display For Uniformity"));
    // Where the panel sits when it is not in the way: its own size at the page's origin. The
    // page's cells are in measuring order, so the last of them has to be the one under this place.
    const QRect panelHome(QPoint(0, 0), page->indicatorWindow()->frameGeometry().size());
    for (const UniformityCellRect& cell : page->cellRects()) {
        if (cell.row == page->currentCell().value(0).location.row
            && cell.column == page->currentCell().value(0).location.column)
            QVERIFY(!cell.rect.intersects(page->indicatorWindow()->geometry()));
    }
    QVERIFY(page->cellRects().last().rect.intersects(panelHome));
    const QImage shown = page->grab().toImage();
    // The first column beyond the cells. A page 1366 wide has cells up to 1365 and a strip of one
    // pixel; a width that 3 divides leaves no strip, and then there is nothing to check.
    const int leftover = page->width() - page->width() % 3;
    if (leftover < page->width())
        QCOMPARE(QColor(shown.pixel(page->width() - 1, page->height() - 1)), QColor(Qt::gray));
    page->hidePage();
}

void tst_UniformityGridPage::previousLeavesOrReloads()
{
    DisplayUniformityPageView* page = showColorimeterPage();
    QVERIFY(page);
    // Tells a move from cell to cell, which stays within the page and emits nothing, from leaving
    // the page, which emits the action and the workflow.
    QSignalSpy changes(page, SIGNAL(sgChangePage(ePageAction,eWorkflowType)));
    const Quvx::PatchLocation first = page->currentCell().value(0).location;
    QVERIFY(measureCurrentCell(page));
    QCOMPARE(page->cellIndex(), 1);
    QVERIFY(changes.isEmpty());

    // The measured cell shows its values; the waiting one none.
    const QImage shown = page->grab().toImage();
    // Counts the pure white pixels of one cell, which are those of its text. One pixel along each
    // edge is left out, so that a line drawn there is not counted.
    const auto whitePixels = [&](int row, int column) {
        int count = 0;
        for (const UniformityCellRect& cell : page->cellRects())
            if (cell.row == row && cell.column == column)
                for (int y = cell.rect.top() + 1; y < cell.rect.bottom(); ++y)
                    for (int x = cell.rect.left() + 1; x < cell.rect.right(); ++x)
                        count += shown.pixel(x, y) == qRgb(255, 255, 255);
        return count;
    };
    const Quvx::PatchLocation second = page->currentCell().value(0).location;
    QVERIFY(whitePixels(first.row, first.column) > 20);
    QCOMPARE(whitePixels(second.row, second.column), 0);

    // Previous on a later cell reloads the previous one, its values kept.
    page->indicatorWindow()->previousButton()->click();
    QCOMPARE(page->cellIndex(), 0);
    QCOMPARE(page->currentCell().value(0).location.row, first.row);
    QCOMPARE(page->currentCell().value(0).location.column, first.column);
    double y = 0;
    // Level 2 is the darkest of the three greys, so its reading shows that going back has kept
    // more than the cell's white.
    QVERIFY(whiteY(page->currentCell(), 2, y));
    QVERIFY(changes.isEmpty());
    QVERIFY(page->isVisible());

    // On the first cell it leaves the page backwards.
    QTest::keyClick(page, Qt::Key_Left);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().at(0).value<ePageAction>(), PageActionPrevious);
    QCOMPARE(changes.first().at(1).value<eWorkflowType>(), eWorkflowType::DisplayUniformity);
    QVERIFY(!page->isVisible());
}

void tst_UniformityGridPage::keysIgnoredWhileMeasuring()
{
    DisplayUniformityPageView* page = showColorimeterPage();
    QVERIFY(page);
    QSignalSpy changes(page, SIGNAL(sgChangePage(ePageAction,eWorkflowType)));
    m_colorimeter->placeOnScreen(cellCentre(page, page->currentCell().value(0).location.row,
                                            page->currentCell().value(0).location.column));
    // Space acts like a press of Next.
    QTest::keyClick(page, Qt::Key_Space);
    QVERIFY(page->isMeasuring());
    // The index is already that of the next cell while this one is still being read. The same
    // value after the keys below shows that none of them was taken.
    QCOMPARE(page->cellIndex(), 1);
    QVERIFY(!page->indicatorWindow()->nextButton()->isEnabled());
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Space}) {
        // Sent straight to the page and handled before sendEvent returns, so all three presses
        // arrive while the cell is still being measured.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(page, &press);
    }
    QCOMPARE(page->cellIndex(), 1);
    QVERIFY(changes.isEmpty());
    QVERIFY(waitFor([&] { return !page->isMeasuring(); }, 20000));
    // Still 1 once the readings are in: the ignored keys were not kept and played back later.
    QCOMPARE(page->cellIndex(), 1);
    page->hidePage();
}

void tst_UniformityGridPage::diffuserOverTheLensGreysThePage()
{
    DisplayUniformityPageView* page = showColorimeterPage();
    QVERIFY(page);
    QVERIFY(!page->greyFill());
    // The change reaches the page by way of the instrument, hence the wait. While the diffuser
    // covers the lens Next is disabled, so no cell can be started.
    m_colorimeter->setDiffuser(quvsim::Diffuser::Ambient);
    QVERIFY(waitFor([&] { return page->greyFill(); }));
    QVERIFY(!page->indicatorWindow()->nextButton()->isEnabled());
    QCOMPARE(page->instructionLabel()->text(),
             QStringLiteral("Ambient diffuser is covering the lens. Please rotate to the rear position."));
    QVERIFY(page->pictureLabel()->isVisible());
    QCOMPARE(QColor(page->grab().toImage().pixel(page->width() / 2, 5)), QColor(80, 80, 80));
    m_colorimeter->setDiffuser(quvsim::Diffuser::Rear);
    // Waits for the fill and the button together, so that the texts below are read when the page
    // is back in its normal state.
    QVERIFY(waitFor([&] { return !page->greyFill() && page->indicatorWindow()->nextButton()->isEnabled(); }));
    QCOMPARE(page->instructionLabel()->text(),
             QStringLiteral("Please place the device at the center of the orange ring and press Next."));
    QVERIFY(!page->pictureLabel()->isVisible());
    page->hidePage();
}

// The hand-held's page: its own target, and a press of the instrument's
// button measures the waiting cell, after which the next cell waits.
void tst_UniformityGridPage::handHeldButtonMeasuresTheCell()
{
    quvsim::Instrument* handHeld = plugHandHeld();
    QVERIFY(handHeld);
    auto* page = dynamic_cast<DisplayUniformityPageView*>(m_factory->uniformityPageView());
    QVERIFY(page);
    QCOMPARE(page->targetImage(), QImage(QStringLiteral(":/CircleTarget.png")));
    page->clearMeasureFlags(PageActionNext);
    const Quvx::PatchLocation first = page->currentCell().value(0).location;
    handHeld->placeOnScreen(cellCentre(page, first.row, first.column));
    // A start reported with false leaves the page idle; the one with true below puts it into
    // measuring.
    page->measureStarted(handHeldController(), false);
    QVERIFY(!page->isMeasuring());
    page->measureStarted(handHeldController(), true);
    QVERIFY(page->isMeasuring());
    QCOMPARE(page->cellIndex(), 1);
    // The instrument measures the first grey by itself; the page the others.
    handHeldController()->measure();
    QVERIFY(waitFor([&] { return !page->isMeasuring(); }, 20000));
    QCOMPARE(page->cellIndex(), 1);
    // The index was already 1 when measuring began; the changed location shows that the page
    // really waits on another cell.
    QVERIFY(page->currentCell().value(0).location.column != first.column
            || page->currentCell().value(0).location.row != first.row);
    double y = 0;
    // The record lists its cells row by row, not in the order they are measured, so the cell is
    // looked up by its location. A reading at level 2 proves that the page went on to the other
    // greys by itself.
    for (const QMap<int, Quvx::Patch>& cell : m_records->uniformity.uniformityPatches)
        if (cell.value(0).location.row == first.row && cell.value(0).location.column == first.column)
            QVERIFY(whiteY(cell, 2, y));
    page->hidePage();
}

// The virtual display's own corner loss is the truth: the grid page's
// readings give each cell's luminance change and colour difference to the
// centre as the display itself would.
void tst_UniformityGridPage::gridMeasuredAgainstTheDisplaysTruth_data()
{
    QTest::addColumn<int>("n");
    QTest::newRow("3x3") << 3;
    QTest::newRow("5x5") << 5;
}

void tst_UniformityGridPage::gridMeasuredAgainstTheDisplaysTruth()
{
    QFETCH(int, n);
    world().display(0)->setUniformityLoss(0.12);
    // Noise is on here, and the limits of 1 percentage point and 0.3 delta E further down leave
    // room for it.
    world().display(0)->setNoise(1);
    m_records->uniformity.setGridSizeIndex(n == 5 ? 1 : 0);
    m_records->uniformity.createUniformityPatches(1);
    DisplayUniformityPageView* page = showColorimeterPage();
    QVERIFY(page);
    QSignalSpy changes(page, SIGNAL(sgChangePage(ePageAction,eWorkflowType)));
    const int cells = page->cellRects().size();
    QCOMPARE(cells, n * n);
    // The middle of an odd grid counted row by row: 4 of 9 cells, 12 of 25.
    const int centreCell = (n * n - 1) / 2;
    // Here i counts the cells measured so far and is not a position in the grid, since the page
    // chooses the order.
    for (int i = 0; i < cells; ++i)
        QVERIFY2(measureCurrentCell(page), qPrintable(QString::number(i)));
    QVERIFY(waitFor([&] { return !changes.isEmpty(); }, 5000));
    QCOMPARE(changes.first().at(0).value<ePageAction>(), PageActionNext);
    QVERIFY(m_records->uniformity.hasAllMeasurements());

    const UniformityCells& measured = m_records->uniformity.uniformityPatches;
    GridWidget grid(nullptr, const_cast<UniformityCells*>(&measured));
    grid.populate();
    double centreY = 0;
    QVERIFY(whiteY(measured.at(centreCell), 0, centreY));
    // The widget takes the middle cell as its reference and gives its luminance cut to a whole
    // number.
    QCOMPARE(grid.referenceLuminance(), int(centreY));

    const QRect screen = page->geometry();
    const auto truthAt = [&](int row, int column) {
        QPoint centre;
        for (const UniformityCellRect& cell : page->cellRects())
            if (cell.row == row && cell.column == column)
                centre = cell.rect.center();
        // The display is asked for white at the cell's centre, given as a fraction of the screen:
        // pixel 960 of 1920 is 0.5.
        const quvsim::Tristimulus t = world().display(0)->emittedXyz(
            Qt::white, QPointF(double(centre.x()) / screen.width(), double(centre.y()) / screen.height()));
        return QVector<double>{t.X, t.Y, t.Z};
    };
    const QVector<double> truthCentre = truthAt(n / 2, n / 2);
    const QVector<double> measuredCentre = xyzOf(measured.at(centreCell));
    QCOMPARE(measuredCentre.size(), 3);
    double largestLoss = 0;
    // Row by row, as in the record, so i / n and i % n give the truth for the same cell as the
    // reading.
    for (int i = 0; i < n * n; ++i) {
        const QVector<double> truth = truthAt(i / n, i % n);
        const QVector<double> reading = xyzOf(measured.at(i));
        QCOMPARE(reading.size(), 3);
        // The change is relative to each side's own centre: 100 at the centre and 95 in the cell
        // make 5 %. A scale error common to all of the instrument's readings therefore cancels
        // out.
        const double truthPercent = std::abs(truth[1] - truthCentre[1]) / truthCentre[1] * 100;
        const double readPercent = std::abs(reading[1] - measuredCentre[1]) / measuredCentre[1] * 100;
        QVERIFY2(std::abs(truthPercent - readPercent) <= 1.0,
                 qPrintable(QStringLiteral("cell %1: %2 % against %3 %").arg(i).arg(readPercent).arg(truthPercent)));
        double truthDe = 0;
        double readDe = 0;
        // Both colours are taken relative to the centre as white, so the centre is L* 100 with a*
        // and b* at 0. Truth uses the true centre and the reading the measured one, which keeps
        // the instrument's own offset out of the comparison.
        QVERIFY(Quvx::LabColorValue::getDeltaE2000(labOf(truthCentre, truthCentre), labOf(truth, truthCentre), 1, 1, 1,
                                                   truthDe));
        QVERIFY(Quvx::LabColorValue::getDeltaE2000(labOf(measuredCentre, measuredCentre),
                                                   labOf(reading, measuredCentre), 1, 1, 1, readDe));
        QVERIFY2(std::abs(truthDe - readDe) <= 0.3,
                 qPrintable(QStringLiteral("cell %1: dE %2 against %3").arg(i).arg(readDe).arg(truthDe)));
        largestLoss = std::max(largestLoss, truthPercent);
    }
    // The corners lose visibly, so the comparison means something.
    QVERIFY(largestLoss > 3.0);
}

// A measured cell shows its white's luminance whole: three digits and the
// unit, although its darkest grey's line is shorter.
void tst_UniformityGridPage::cellTextsShowWholeLines()
{
    // Bright enough for three digits; the check on y below makes sure that the reading came out so
    // too.
    world().display(0)->setWhiteLuminance(160);
    DisplayUniformityPageView* page = showColorimeterPage();
    QVERIFY(page);
    const Quvx::PatchLocation first = page->currentCell().value(0).location;
    QVERIFY(measureCurrentCell(page));
    double y = 0;
    for (const QMap<int, Quvx::Patch>& cell : m_records->uniformity.uniformityPatches)
        if (cell.value(0).location.row == first.row && cell.value(0).location.column == first.column)
            QVERIFY(whiteY(cell, 0, y));
    QVERIFY2(y >= 100, qPrintable(QString::number(y)));
    QRect area;
    for (const UniformityCellRect& cell : page->cellRects())
        if (cell.row == first.row && cell.column == first.column)
            area = cell.rect;
    QFont font = page->font();
    // Has to follow the rule the page uses for its text size, as the expected width depends on it:
    // a cell 360 pixels high gives 20 points.
    font.setPointSize(qMax(1, area.height() / 18));
    const int lineWidth = QFontMetrics(font).horizontalAdvance(QStringLiteral("Luminance:   %1 cd/m2").arg(qRound(y)));
    // The white text's extent in the cell.
    const QImage shown = page->grab().toImage();
    // Both start at the opposite edge, so the first white pixel sets the two of them. A cell
    // without white pixels ends with a negative width and fails the check.
    int left = area.right();
    int right = area.left();
    for (int py = area.top(); py <= area.bottom(); ++py)
        for (int px = area.left(); px <= area.right(); ++px) {
            const QRgb pixel = shown.pixel(px, py);
            // The limit is below 255 so that the softened edges of the letters count as text.
            if (qRed(pixel) > 230 && qGreen(pixel) > 230 && qBlue(pixel) > 230) {
                left = qMin(left, px);
                right = qMax(right, px);
            }
        }
    // Three pixels of tolerance, since the advance of a line includes blank space beside its first
    // and last letter.
    QVERIFY2(right - left + 1 >= lineWidth - 3,
             qPrintable(QStringLiteral("text %1 px, line %2 px").arg(right - left + 1).arg(lineWidth)));
    page->hidePage();
}

// The instrument left on another cell reads that cell's grey for every grey
// shown: the cell is refused with the reason and waits to be measured again.
void tst_UniformityGridPage::headOffTheCellIsRefused()
{
    m_records->uniformity.setGridSizeIndex(0);
    m_records->uniformity.createUniformityPatches(1);
    DisplayUniformityPageView* page = showColorimeterPage();
    QVERIFY(page);
    const QString instruction = page->instructionLabel()->text();
    const Quvx::PatchLocation first = page->currentCell().value(0).location;
    // Looks the cell up in the record by its location, as the record's order is not the measuring
    // order. False means the cell has no stored white.
    const auto storedWhite = [&](double& y) {
        for (const QMap<int, Quvx::Patch>& cell : m_records->uniformity.uniformityPatches)
            if (cell.value(0).location.row == first.row && cell.value(0).location.column == first.column)
                return whiteY(cell, 0, y);
        return false;
    };
    // The last cell in measuring order, while the page waits on the first. Its grey does not
    // change as the first cell runs through its greys, so the readings do not fall.
    m_colorimeter->placeOnScreen(page->cellRects().last().rect.center());
    page->indicatorWindow()->nextButton()->click();
    QVERIFY(page->isMeasuring());
    QVERIFY(waitFor([&] { return !page->isMeasuring(); }, 20000));
    // The index has gone back from the next cell to this one, and Next is enabled, so the user can
    // try again without leaving the page.
    QCOMPARE(page->cellIndex(), 0);
    QVERIFY(page->indicatorWindow()->nextButton()->isEnabled());
    QVERIFY2(page->instructionLabel()->text().startsWith(
                 QStringLiteral("The readings of this cell do not fit the greys shown")),
             qPrintable(page->instructionLabel()->text()));
    // Luminance in the unit as written everywhere else.
    QVERIFY2(page->instructionLabel()->text().contains(QStringLiteral(" cd/m\u00B2 after "))
                 && !page->instructionLabel()->text().contains(QStringLiteral("cd/m2")),
             qPrintable(page->instructionLabel()->text()));
    double y = 0;
    QVERIFY(!storedWhite(y));

    QVERIFY(measureCurrentCell(page));
    QCOMPARE(page->cellIndex(), 1);
    // A cell that succeeds puts the usual instruction back in place of the reason for the refusal.
    QCOMPARE(page->instructionLabel()->text(), instruction);
    QVERIFY(storedWhite(y));
    QVERIFY(y > 0);
    page->hidePage();
}

// A cell whose readings cannot be stored says why: a grey that gave no
// white point (the instrument saw next to no light), or greys that do not
// fall as the greys shown do.
void tst_UniformityGridPage::cellRefusalsSayWhy_data()
{
    QTest::addColumn<QVector<double>>("luminances");
    QTest::addColumn<QString>("refusal");
    // An empty refusal means the cell is to be accepted: 120, 25, 5 falls steeply enough.
    QTest::newRow("a display's greys") << QVector<double>{120, 25, 5} << QString();
    QTest::newRow("no light on white") << QVector<double>{0, 0, 0}
                                       << QStringLiteral("The readings of this cell give no white point for grey 0");
    // These values do fall, but by far too little for the greys shown, so the cell is refused at
    // grey 1, the first that can be compared with white.
    QTest::newRow("greys not falling") << QVector<double>{100, 90, 80}
                                       << QStringLiteral("The readings of this cell do not fit the greys shown: grey 1");
}

void tst_UniformityGridPage::cellRefusalsSayWhy()
{
    QFETCH(QVector<double>, luminances);
    QFETCH(QString, refusal);
    m_records->uniformity.setGridSizeIndex(0);
    m_records->uniformity.createUniformityPatches(1);
    DisplayUniformityPageModel model(&m_records->uniformity);
    // A copy of the cell, so that the record's own cell has no readings until setCellMeasurements
    // stores them. The check on the record at the end relies on this.
    QMap<int, Quvx::Patch> cell = m_records->uniformity.uniformityPatches.first();
    QCOMPARE(cell.size(), luminances.size());
    // The keys of the map are the grey levels, so the list's index 0 is white and 2 the darkest
    // grey.
    for (int key = 0; key < luminances.size(); ++key)
        measure(cell[key], 0.9505 * luminances.at(key), luminances.at(key), 1.089 * luminances.at(key));
    QCOMPARE(model.setCellMeasurements(cell), refusal.isEmpty());
    QVERIFY2(refusal.isEmpty() ? model.refusal().isEmpty() : model.refusal().startsWith(refusal),
             qPrintable(model.refusal()));
    if (!refusal.isEmpty())
        QVERIFY(model.refusal().endsWith(QStringLiteral("press Next to measure the cell again.")));
    double y = 0;
    QCOMPARE(whiteY(m_records->uniformity.uniformityPatches.first(), 0, y), refusal.isEmpty());
}

void tst_UniformityGridPage::uniformityWorkflowNeverCorrects()
{
    // The correction is switched on, so what holds it back is the workflow that init started and
    // not this option.
    m_records->factory.displayMeasureTestPatchesModel()->setUniformityCorrection(true);
    CorrectionController* controller = installController();
    DisplayUniformityPageView* page = showColorimeterPage();
    QVERIFY(page);
    QSignalSpy start(page, SIGNAL(sgUniformityCorrectionStart()));
    QSignalSpy changes(page, SIGNAL(sgChangePage(ePageAction,eWorkflowType)));
    for (int i = 0; i < 9; ++i)
        QVERIFY(measureCurrentCell(page));
    QVERIFY(waitFor([&] { return !changes.isEmpty(); }, 5000));
    // A correction would start 1000 ms after the grid's end, scaled like the other waits. Waiting
    // a little longer than that gives the checks below a meaning; made at once, they would pass in
    // either case.
    QTest::qWait(DisplayPatchTiming::scaled(1000) + 50);
    QVERIFY(start.isEmpty());
    QCOMPARE(controller->applyCalls, 0);
    QCOMPARE(controller->sendCalls, 0);
}

// The measurement step starts the page stack, which shows the grid page;
// the measured grid comes back to the step, which writes it to a new file.
void tst_UniformityGridPage::measurementStepRunsTheGridAndSaves()
{
    m_colorimeter = plugColorimeter();
    QVERIFY(m_colorimeter);
    // The name becomes part of the file name, so a name of its own per test keeps the file counts
    // of the tests apart.
    m_records->uniformity.displayName = QStringLiteral("Virtual");
    FullScreenStackedWidget stack(m_records->options, m_factory.get());
    stack.setUniformityOptions(&m_records->uniformity);
    std::unique_ptr<DisplayUniformityMeasurementModel> model(m_records->factory.displayUniformityMeasurementModel());
    DisplayUniformityMeasurementView step(model.get(), &stack);
    QSignalSpy green(&step, &DisplayUniformityMeasurementView::sgWorkflowStepSetGreen);
    keepClearOfTheGrid(step);
    QVERIFY(step.isConnected());
    step.form().btnStartMeasurement->click();
    // The stack got the same factory, so this is the page it has just shown.
    auto* page = dynamic_cast<DisplayUniformityPageView*>(m_factory->uniformityPageView());
    QVERIFY(page && page->isVisible());
    for (int i = 0; i < 9; ++i)
        QVERIFY(measureCurrentCell(page));
    QVERIFY(waitFor([&] { return !green.isEmpty(); }, 5000));
    // The second argument of the signal says whether the step is done.
    QCOMPARE(green.first().at(1).toBool(), true);
    const QStringList files = QDir(WorkspaceUtilities::displayUniformityMeasurementsFolder(3))
                                  .entryList({QStringLiteral("uni_Virtual_*.duxf")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    step.hide();
}

// Two runs in one window as the user goes: the grid, the results step
// (which reads the saved grid back into the record), Previous, and Start
// again. The second run starts from cells without readings and paints each
// cell's greys, so that every cell is measured as in the first run.
void tst_UniformityGridPage::secondRunAfterTheResultsMeasuresAnew()
{
    m_colorimeter = plugColorimeter();
    QVERIFY(m_colorimeter);
    m_records->uniformity.displayName = QStringLiteral("Twice");
    FullScreenStackedWidget stack(m_records->options, m_factory.get());
    stack.setUniformityOptions(&m_records->uniformity);
    std::unique_ptr<DisplayUniformityMeasurementModel> model(m_records->factory.displayUniformityMeasurementModel());
    std::unique_ptr<DisplayUniformityResultsModel> resultsModel(m_records->factory.displayUniformityResultsModel());
    DisplayUniformityMeasurementView step(model.get(), &stack);
    DisplayUniformityResultsView results(resultsModel.get());
    QSignalSpy green(&step, &DisplayUniformityMeasurementView::sgWorkflowStepSetGreen);
    // Asks the factory each time, so the second run is checked on the page handed out then and not
    // on a pointer kept from the first.
    const auto gridPage = [this] { return dynamic_cast<DisplayUniformityPageView*>(m_factory->uniformityPageView()); };
    for (int run = 1; run <= 2; ++run) {
        const QByteArray runName = QByteArray("run ") + QByteArray::number(run);
        keepClearOfTheGrid(step);
        // Drops the signals of the run before, which would otherwise end the wait for this run at
        // once.
        green.clear();
        step.form().btnStartMeasurement->click();
        QVERIFY2(gridPage() && gridPage()->isVisible(), runName);
        // The results step has read the saved grid back into this record, so in the second run
        // these cells would still hold readings if Start did not empty them.
        for (const QMap<int, Quvx::Patch>& cell : m_records->uniformity.uniformityPatches) {
            double y = 0;
            QVERIFY2(!whiteY(cell, 0, y), runName + ": a cell shows a reading of the run before");
        }
        for (int i = 0; i < 9; ++i) {
            const QMap<int, Quvx::Patch> cell = gridPage()->currentCell();
            QCOMPARE(cell.size(), 3);
            // A grey needs its target colour to be painted. Cells read back from a file might come
            // without one, and then the page would have nothing to show.
            for (const Quvx::Patch& grey : cell) {
                Quvx::ColorValue* target = nullptr;
                QVERIFY2(grey.targetColor(target) && target, runName + ": a grey without a colour to paint");
            }
            QVERIFY2(measureCurrentCell(gridPage()),
                     runName + ", cell " + QByteArray::number(i) + ": "
                         + gridPage()->instructionLabel()->text().toUtf8());
        }
        QVERIFY2(waitFor([&] { return !green.isEmpty(); }, 5000), runName);
        QCOMPARE(green.first().at(1).toBool(), true);
        // Next to the results step, which loads the newest saved grid.
        step.hide();
        keepClearOfTheGrid(results);
        // Showing the results step loads the saved grid; a complete record proves that the file
        // held every cell.
        QVERIFY2(m_records->uniformity.hasAllMeasurements(), runName);
        // Previous back to the measurement step.
        results.hide();
    }
}

void tst_UniformityGridPage::measurementStepShowsCellTextsWhole_data()
{
    QTest::addColumn<int>("n");
    QTest::newRow("3x3") << 3;
    QTest::newRow("5x5") << 5;
}

// The measurement step in the room the window's first size (1280 x 800)
// gives it: every cell of a measured grid shows its luminance and its
// six-digit delta E (ab) whole.
void tst_UniformityGridPage::measurementStepShowsCellTextsWhole()
{
    QFETCH(int, n);
    // Stays alive for the whole test. Text widths depend on the look, so the sizes below mean
    // something only once it is loaded.
    const PalimorTest::ProgramStyleSheet look;
    QVERIFY(look.loaded);
    DisplayUniformityInfo& record = m_records->uniformity;
    record.setGridSizeIndex(n == 5 ? 1 : 0);
    record.createUniformityPatches(1);
    for (int cell = 0; cell < record.uniformityPatches.size(); ++cell)
        for (int level : record.uniformityPatches[cell].keys()) {
            // The luminance drops by 1.3 % of the first cell's per cell but keeps three digits:
            // cell 24 has 157 x 0.688, about 108. The Z factor grows meanwhile from 1.089 to about
            // 1.259, so the cells differ in hue and get long delta E texts.
            const double y = (level == 0 ? 157.0 : level == 1 ? 33.0 : 7.0) * (1.0 - 0.013 * cell);
            measure(record.uniformityPatches[cell][level], 0.9505 * y, y, (1.089 + 0.0071 * cell) * y);
        }
    FullScreenStackedWidget stack(m_records->options, m_factory.get());
    std::unique_ptr<DisplayUniformityMeasurementModel> model(m_records->factory.displayUniformityMeasurementModel());
    // The step area sets the page's geometry, whatever its layout asks for.
    QWidget stepArea;
    stepArea.resize(982, 560);
    DisplayUniformityMeasurementView step(model.get(), &stack, &stepArea);
    step.setGeometry(stepArea.rect());
    stepArea.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stepArea));
    // No instrument is plugged in here, so the calibrated state is reported by hand, after which
    // the grid has to appear.
    step.onDeviceCalibrationChanged(true);
    QTRY_VERIFY(step.grid() && step.grid()->isVisible());
    QCoreApplication::processEvents();
    QStringList values;
    // Luminances are whole numbers, so a label with a point in it is a colour difference. The
    // reference shows a plain 0, which is why n * n - 1 values are enough below.
    for (QLabel* label : step.grid()->findChildren<QLabel*>())
        if (label->text().contains(QLatin1Char('.')))
            values << label->text();
    // Seven characters are six digits and the point; shorter texts would prove little about the
    // room in a cell.
    QVERIFY2(values.size() >= n * n - 1 && values.first().size() >= 7, qPrintable(values.join(' ')));
    // The page must not have grown beyond the room given, or a grid that fits would say nothing.
    QCOMPARE(step.size(), QSize(982, 560));
    const QStringList cut = PalimorTest::cutWidgets(&stepArea, step.grid());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

// The instrument lost mid-grid ends the run backwards: the cells measured so
// far are dropped, no file is written and the step is not done.
void tst_UniformityGridPage::unpluggedMidGridStoresNothing()
{
    m_colorimeter = plugColorimeter();
    QVERIFY(m_colorimeter);
    m_records->uniformity.displayName = QStringLiteral("Unplugged");
    MeasurementStepRun run(*m_records, m_factory.get());
    QSignalSpy& green = run.green;
    QSignalSpy& done = run.done;
    auto* page = run.start();
    QVERIFY(page && page->isVisible());
    // Three of nine cells, so the record holds some readings at the moment the instrument goes.
    for (int i = 0; i < 3; ++i)
        QVERIFY(measureCurrentCell(page));
    QVERIFY(world().unplug(m_colorimeter));
    QVERIFY(waitFor([&] { return !done.isEmpty(); }, 10000));
    QCOMPARE(done.first().first().toBool(), false);
    QVERIFY(!page->isVisible());
    // The step reports exactly once, and as not done.
    QCOMPARE(green.count(), 1);
    QCOMPARE(green.first().at(1).toBool(), false);
    QVERIFY(!m_records->uniformity.hasAllMeasurements());
    // Goes through all cells, so the three that had been measured have to be empty again as well.
    for (const QMap<int, Quvx::Patch>& cell : m_records->uniformity.uniformityPatches) {
        double y = 0;
        QVERIFY(!whiteY(cell, 0, y));
    }
    QVERIFY(QDir(WorkspaceUtilities::displayUniformityMeasurementsFolder(3))
                .entryList({QStringLiteral("uni_Unplugged_*.duxf")}, QDir::Files)
                .isEmpty());
    run.step.hide();
}

void tst_UniformityGridPage::runLeftGivesBackTheResultBefore_data()
{
    QTest::addColumn<int>("measured");
    QTest::newRow("left at the first cell") << 0;
    QTest::newRow("left after two cells") << 2;
}

// A complete result on the step, then a new run left with Previous (after
// some cells or none): the step gives back the result it had, stays done and
// writes no file.
void tst_UniformityGridPage::runLeftGivesBackTheResultBefore()
{
    QFETCH(int, measured);
    m_colorimeter = plugColorimeter();
    QVERIFY(m_colorimeter);
    DisplayUniformityInfo& record = m_records->uniformity;
    record.displayName = QStringLiteral("Again");
    record.createUniformityPatches(1);
    QList<double> whites;
    for (int cell = 0; cell < record.uniformityPatches.size(); ++cell) {
        for (int level : record.uniformityPatches[cell].keys()) {
            // White, middle and dark grey at 150, 31 and 6 plus the cell's index, so each cell has
            // its own values and one restored in the wrong place would be noticed.
            const double y = (level == 0 ? 150.0 : level == 1 ? 31.0 : 6.0) + cell;
            measure(record.uniformityPatches[cell][level], 0.9505 * y, y, 1.089 * y);
        }
        whites << 150.0 + cell;
    }
    QVERIFY(record.hasAllMeasurements());
    MeasurementStepRun run(*m_records, m_factory.get());
    auto* page = run.start();
    QVERIFY(page && page->isVisible());
    for (int i = 0; i < measured; ++i)
        QVERIFY(measureCurrentCell(page));
    // One press of Left for each cell measured goes back to the first, and one more leaves the
    // page: three presses after two cells, one after none.
    for (int i = 0; i <= measured; ++i)
        QTest::keyClick(page, Qt::Key_Left);
    QVERIFY(waitFor([&] { return !run.done.isEmpty(); }, 5000));
    QCOMPARE(run.done.first().first().toBool(), false);
    QVERIFY(!page->isVisible());
    QCOMPARE(record.uniformityPatches.size(), whites.size());
    for (int cell = 0; cell < whites.size(); ++cell) {
        double y = 0;
        QVERIFY2(whiteY(record.uniformityPatches.at(cell), 0, y), qPrintable(QString::number(cell)));
        QCOMPARE(y, whites.at(cell));
    }
    QVERIFY(!run.green.isEmpty());
    // The last signal counts, since the step may report more than once on the way; what matters is
    // the state it ends in.
    QCOMPARE(run.green.last().at(1).toBool(), true);
    QVERIFY(run.step.grid());
    QVERIFY(QDir(WorkspaceUtilities::displayUniformityMeasurementsFolder(3))
                .entryList({QStringLiteral("uni_Again_*.duxf")}, QDir::Files)
                .isEmpty());
    run.step.hide();
}

// A run loaded on the measurement step that is older than the display's
// newest file: the results step shows the run loaded, not the newest file.
void tst_UniformityGridPage::resultsShowTheRunLoaded()
{
    DisplayUniformityInfo& record = m_records->uniformity;
    record.displayName = QStringLiteral("Loaded");
    // Fills the record, writes it out and renames the file to a fixed name, so that the test and
    // not the clock decides which run is the newer. It returns the path, or an empty string if a
    // step failed. The record keeps the values of the last run saved.
    const auto saveRun = [&](double white, const QString& name) {
        record.createUniformityPatches(1);
        for (int cell = 0; cell < record.uniformityPatches.size(); ++cell)
            for (int level : record.uniformityPatches[cell].keys()) {
                // Divides white by 1, 4 and 16 for the three levels: 120, 30 and 7.5, plus the
                // cell's index.
                const double y = white / (1 << (2 * level)) + cell;
                measure(record.uniformityPatches[cell][level], 0.9505 * y, y, 1.089 * y);
            }
        DisplayUniformityMeasurementModel writer(&record);
        std::unique_ptr<Cxf3UniformityFile1_1> file(Cxf3UniformityFile1_1::create(3));
        const QString target = WorkspaceUtilities::displayUniformityMeasurementsFolder(3) + name;
        // QFile::rename refuses to replace a file, so one left by an earlier run has to go first.
        QFile::remove(target);
        return file && file->saveAssetFile(writer) && QFile::rename(file->fileName(), target) ? target : QString();
    };
    const QString older = saveRun(120.0, QStringLiteral("uni_Loaded_20250101_100000.duxf"));
    QVERIFY(!older.isEmpty());
    QVERIFY(!saveRun(180.0, QStringLiteral("uni_Loaded_20250102_100000.duxf")).isEmpty());
    // New cells without readings, so the value checked below can come only from the import.
    record.createUniformityPatches(1);

    MeasurementStepRun run(*m_records, m_factory.get());
    std::unique_ptr<DisplayUniformityResultsModel> resultsModel(m_records->factory.displayUniformityResultsModel());
    DisplayUniformityResultsView results(resultsModel.get());
    PalimorTest::FileDialogSeen dialog;
    // Answers the file dialog with the older run and keeps its title for the check below.
    m_answer->onDialog = dialog.choose(older);
    run.step.onImportButtonPressed(eWorkflowStep::DisplayUniformityMeasurement);
    QCOMPARE(dialog.title, QStringLiteral("Select Display Uniformity Measurements"));
    double y = 0;
    QVERIFY(whiteY(record.uniformityPatches.at(4), 0, y));
    // Cell 4 of the older run is 120 + 4; the newer one would give 184.
    QCOMPARE(y, 124.0);
    // Next to the results step.
    keepClearOfTheGrid(results);
    // Both files are offered, yet the record still holds the loaded run after the step is shown.
    QCOMPARE(results.fileList().size(), 2);
    QVERIFY(results.resultGrid());
    QVERIFY(whiteY(record.uniformityPatches.at(4), 0, y));
    QCOMPARE(y, 124.0);
    results.hide();
}

void tst_UniformityGridPage::gridSizeAndMeasurements_data()
{
    QTest::addColumn<int>("n");
    QTest::newRow("3x3") << 3;
    QTest::newRow("5x5") << 5;
}

void tst_UniformityGridPage::gridSizeAndMeasurements()
{
    QFETCH(int, n);
    DisplayUniformityPageModel model(&m_records->uniformity);
    int rows = -1;
    int columns = -1;
    // The record was reset in init, so there is no grid to give a size for yet.
    QVERIFY(!model.gridSize(rows, columns));
    fillWhiteCells(n, -1);
    QVERIFY(model.gridSize(rows, columns));
    QCOMPARE(rows, n);
    QCOMPARE(columns, n);

    CorrectionController* controller = installController();
    Quvx::PatchList_t primaries;
    // Three reds with different readings, so the count of 3 further down stands for one target and
    // one reading each.
    for (int level : {51, 102, 255}) {
        Quvx::Patch patch;
        patch.addTargetColor(new Quvx::RgbColorValue(QVector<double>{double(level), 0, 0}));
        measure(patch, level / 10.0, level / 20.0, 1);
        primaries << patch;
    }
    m_records->measurements.setUniformityMeasurements(primaries);
    sharePrimaries();
    QSignalSpy complete(&model, &DisplayUniformityPageModel::sgUniformityComplete);
    // Called directly, without sending the calibration again first, and finished on return, so the
    // signal can be counted at once.
    QVERIFY(model.applyUniformityCorrection());
    QCOMPARE(complete.count(), 1);
    QCOMPARE(complete.first().first().toBool(), true);
    QCOMPARE(controller->primaryCount, 3);
    QCOMPARE(controller->rows, n);
    QCOMPARE(controller->columns, n);
    QList<double> expected;
    for (int cell = 0; cell < n * n; ++cell)
        expected << 100 + cell;
    // The readings arrive row by row: 100, 101 and so on up to 108 for 3 x 3 or 124 for 5 x 5.
    QCOMPARE(controller->gridY, expected);
    QCOMPARE(controller->gridTargetRed, QVector<double>(n * n, 255).toList());
    QCOMPARE(controller->applyCalls, 1);
}

void tst_UniformityGridPage::correctionFailures_data()
{
    QTest::addColumn<int>("missingCell");
    QTest::addColumn<bool>("gridChosen");
    QTest::addColumn<bool>("primaries");
    QTest::addColumn<bool>("applies");
    QTest::addColumn<QStringList>("logged");
    // The reason found first and the one that follows from it are both expected in the log.
    QTest::newRow("a cell without XYZ")
        << 7 << true << true << true
        << QStringList{"Get uniformity grid measurement color failed.",
                       "Could not get grid measurements for uniformity correction."};
    QTest::newRow("no grid chosen")
        << -1 << false << true << true
        << QStringList{"gridSize failed.", "Could not get grid measurements for uniformity correction."};
    QTest::newRow("no primary measurements")
        << -1 << true << false << true << QStringList{"setUniformityPrimaryMeasurements() failed."};
    QTest::newRow("the monitor refuses") << -1 << true << true << false
                                         << QStringList{"applyUniformityCorrection() failed."};
}

void tst_UniformityGridPage::correctionFailures()
{
    QFETCH(int, missingCell);
    QFETCH(bool, gridChosen);
    QFETCH(bool, primaries);
    QFETCH(bool, applies);
    QFETCH(QStringList, logged);
    fillWhiteCells(5, missingCell);
    // Takes away just the size: the cells stay filled, so the failure is due to the missing choice
    // alone.
    if (!gridChosen)
        m_records->uniformity.gridSizeIndex = -1;
    CorrectionController* controller = installController();
    controller->applies = applies;
    Quvx::PatchList_t list;
    Quvx::Patch patch;
    patch.addTargetColor(new Quvx::RgbColorValue(QVector<double>{255, 255, 255}));
    measure(patch, 95, 100, 108);
    if (primaries)
        list << patch;
    m_records->measurements.setUniformityMeasurements(list);
    sharePrimaries();
    DisplayUniformityPageModel model(&m_records->uniformity);
    QSignalSpy complete(&model, &DisplayUniformityPageModel::sgUniformityComplete);
    // The log also holds the text of earlier tests, so its length is noted and only what comes
    // after it is searched.
    const int logStart = PalimorTest::displayLogText().size();
    QVERIFY(!model.applyUniformityCorrection());
    QCOMPARE(complete.count(), 1);
    QCOMPARE(complete.first().first().toBool(), false);
    const QString log = PalimorTest::displayLogText().mid(logStart);
    for (const QString& line : logged)
        QVERIFY2(log.contains(line), qPrintable(log));
    // The controller is asked to apply just in the row where it refuses; the other rows fail
    // before they get that far.
    QCOMPARE(controller->applyCalls, applies ? 0 : 1);
}

// Every completed send runs the correction once, however many runs the
// model has seen; a send that cannot start ends the run as failed.
void tst_UniformityGridPage::oneCorrectionPerCompletedSend()
{
    fillWhiteCells(3, -1);
    CorrectionController* controller = installController();
    Quvx::Patch patch;
    patch.addTargetColor(new Quvx::RgbColorValue(QVector<double>{255, 0, 0}));
    measure(patch, 40, 20, 2);
    m_records->measurements.setUniformityMeasurements(Quvx::PatchList_t{patch});
    sharePrimaries();
    DisplayUniformityPageModel model(&m_records->uniformity);
    QSignalSpy complete(&model, &DisplayUniformityPageModel::sgUniformityComplete);
    // The second round matters: if each resend added another connection, the second completed send
    // would run the correction twice and the count would be 3.
    for (int run = 1; run <= 2; ++run) {
        model.resendCalibration();
        QCOMPARE(controller->sendCalls, run);
        // The send has started but not ended, so the correction of this round has not run yet.
        QCOMPARE(controller->applyCalls, run - 1);
        // The flag is false here and true in profilingGridResendsThenCorrects; the correction
        // follows in both cases.
        emit controller->sgSendComplete(false, QStringLiteral("Calibration loaded successfully."));
        QCOMPARE(controller->applyCalls, run);
        QCOMPARE(complete.count(), run);
    }
    controller->sends = false;
    model.resendCalibration();
    // A send that cannot start gives no completion to wait for, so the model reports the failure
    // itself at once and the correction stays at two calls.
    QCOMPARE(complete.count(), 3);
    QCOMPARE(complete.last().first().toBool(), false);
    QCOMPARE(controller->applyCalls, 2);
    QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("Could not resend calibration successfully.")));
}

// In display profiling with a correction grid, the grid's end hands over to
// the correction 1000 ms later; this edition sends the monitor's
// calibration again first, and the correction follows the completed send.
void tst_UniformityGridPage::profilingGridResendsThenCorrects()
{
    // Replaces the workflow from init, in which the correction would not run.
    m_records->startWorkflow(eWorkflowType::DisplayProfile);
    m_records->uniformity.setGridSizeIndex(0);
    // Whites alone, as the correction uses them; a cell therefore has a single patch to measure.
    m_records->uniformity.createUniformityPatches(0);
    m_records->factory.displayMeasureTestPatchesModel()->setUniformityCorrection(true);
    CorrectionController* controller = installController();
    DisplayUniformityPageView* page = showColorimeterPage();
    QVERIFY(page);
    QCOMPARE(page->currentCell().size(), 1);
    QSignalSpy start(page, SIGNAL(sgUniformityCorrectionStart()));
    QSignalSpy shown(page, SIGNAL(sgShowMessage(QString)));
    QSignalSpy complete(page, SIGNAL(sgUniformityCorrectionComplete(bool)));
    QSignalSpy changes(page, SIGNAL(sgChangePage(ePageAction,eWorkflowType)));
    for (int i = 0; i < 9; ++i)
        QVERIFY(measureCurrentCell(page));
    // The signal and the message come with the last cell, before the delay, so they need no wait
    // of their own.
    QCOMPARE(start.count(), 1);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.first().first().toString(),
             QStringLiteral("Applying uniformity correction. This may take a few minutes."));
    QVERIFY(!page->isVisible());
    // The delay is still running at this point; the send is expected once it has passed.
    QCOMPARE(controller->sendCalls, 0);
    QVERIFY(waitFor([&] { return controller->sendCalls == 1; }, 5000));
    // The send has started but not reported its end, and the correction waits for that.
    QVERIFY(complete.isEmpty());
    emit controller->sgSendComplete(true, QStringLiteral("Calibration loaded successfully."));
    // No primaries in this run: the correction reports its failure.
    QCOMPARE(complete.count(), 1);
    QCOMPARE(complete.first().first().toBool(), false);
    // The page does not ask for a page change itself here; the end of the correction is reported
    // through its own signal.
    QVERIFY(changes.isEmpty());
}

PALIMOR_TEST_MAIN(tst_UniformityGridPage)
#include "tst_UniformityGridPage.moc"
