/*
 * Exercises the detail tree from its data sets to the finished page. Patch lists go into the
 * control, which builds a table model and places it under a chain of filter proxies; the cases
 * check what the tree then shows and which input it refuses. Others cover number formatting, the
 * header height after a font change, and the page's buttons, which add and remove column groups in
 * the same table. The last case renders the page to an image file and probes one pixel of it.
 */
#include "DataAnalysisModel.h"
#include "DetailPatches.h"
#include "MeasurementDetailControl.h"
#include "MeasurementDetailModel.h"
#include "MeasurementDetailView.h"
#include "QuvGlossyButton.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QtTest>

using namespace DetailPatches;

namespace {

// Patch i gets L* 50 + i on the neutral axis and a cyan target of i, with i + 1 as the last
// argument, so rows stay distinguishable. For i = 4 that is L* 54 and cyan 4.
QList<Quvx::Patch> cmykPatches(int count)
{
    QList<Quvx::Patch> patches;
    for (int i = 0; i < count; ++i) {
        Quvx::Patch patch = labPatch(50 + i, 0, 0);
        setCmykTarget(patch, {double(i), 0, 0, 0}, i + 1);
        patches << patch;
    }
    return patches;
}

} // namespace

class TestMeasurementDetailControl : public QObject
{
    Q_OBJECT

private slots:
    void oneDataSetFillsColumnZero();
    void setsOfDifferentLengthsAreRefused();
    void filtersStandBetweenTableAndTree();
    void delegatePrintsThreeSignificantDigits_data();
    void delegatePrintsThreeSignificantDigits();
    void fontChangeSetsTheHeaderHeight();
    void detailPageDeviceButton();
    void detailPageScreenshot();
};

void TestMeasurementDetailControl::oneDataSetFillsColumnZero()
{
    MeasurementDetailControl control;
    QList<Quvx::Patch> setA = cmykPatches(5);
    QVERIFY(control.setDataSets({&setA}));
    QCOMPARE(control.detailModel->rowCount(), 5);
    // The table has two patch columns even for a single set; the second one simply holds no items,
    // as the check on row 4 shows.
    QCOMPARE(control.detailModel->columnCount(), 2);
    QVERIFY(control.detailModel->item(4, 0));
    QVERIFY(!control.detailModel->item(4, 1));
    QCOMPARE(control.model(), static_cast<QAbstractItemModel*>(control.detailModel));
    // The annotation travels through the model as a pointer in a QVariant. A new row already has
    // one, unmarked and with an invalid colour.
    auto* annotation = control.detailModel->index(0, 0).data(MeasurementDetailModel::AnnotationRole).value<AnnotationData*>();
    QVERIFY(annotation && !annotation->marked && !annotation->color.isValid());
}

void TestMeasurementDetailControl::setsOfDifferentLengthsAreRefused()
{
    MeasurementDetailControl control;
    QList<Quvx::Patch> five = cmykPatches(5);
    QList<Quvx::Patch> six = cmykPatches(6);
    QList<Quvx::Patch> none;
    QVERIFY(control.setDataSets({&five, &five}));
    // Kept to prove that a refused call leaves the table in place. The pointers are compared
    // before shown is used again, because a replaced table would make it stale.
    MeasurementDetailModel* shown = control.detailModel;
    QVERIFY(!control.setDataSets({&five, &six}));
    // Equal lengths are not enough: two empty sets are refused as well, and so is an empty list of
    // sets.
    QVERIFY(!control.setDataSets({&none, &none}));
    QVERIFY(!control.setDataSets({}));
    QCOMPARE(control.detailModel, shown);
    QCOMPARE(control.model(), static_cast<QAbstractItemModel*>(shown));
    QCOMPARE(shown->columnCount(), 2);
    // A refusal does not block later calls, and the new length may differ from the old one, here 6
    // rows after 5.
    QVERIFY(control.setDataSets({&six, &six}));
    QCOMPARE(control.detailModel->rowCount(), 6);
}

void TestMeasurementDetailControl::filtersStandBetweenTableAndTree()
{
    MeasurementDetailControl control;
    auto* outer = new MeasurementDetailProxyModel;
    auto* inner = new MeasurementDetailProxyModel;
    // addProxy returns the length of the chain. The proxy added first stays outermost, next to the
    // tree, and a later one goes in beneath it, closer to the table.
    QCOMPARE(control.addProxy(outer), 1);
    QCOMPARE(control.addProxy(inner), 2);
    QList<Quvx::Patch> setA = cmykPatches(3);
    QVERIFY(control.setDataSets({&setA, &setA}));
    QCOMPARE(control.model(), static_cast<QAbstractItemModel*>(outer));
    QCOMPARE(outer->sourceModel(), static_cast<QAbstractItemModel*>(inner));
    QCOMPARE(inner->sourceModel(), static_cast<QAbstractItemModel*>(control.detailModel));
    // A new table goes under the same chain.
    QVERIFY(control.setDataSets({&setA, &setA}));
    QCOMPARE(inner->sourceModel(), static_cast<QAbstractItemModel*>(control.detailModel));
    // The count is read through both proxies, so it also shows that they pass every row while no
    // filter is set.
    QCOMPARE(outer->rowCount(), 3);
}

void TestMeasurementDetailControl::delegatePrintsThreeSignificantDigits_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // Three significant digits in general notation: the exponent form starts once the exponent
    // reaches 3, so 1234.567 becomes 1.23e+03, and the integer 1000 becomes 1e+03 too.
    QTest::newRow("1234.567") << QVariant(1234.567) << "1.23e+03";
    QTest::newRow("0.5") << QVariant(0.5) << "0.5";
    QTest::newRow("row 7") << QVariant(7) << "7";
    QTest::newRow("row 1000") << QVariant(1000) << "1e+03";
}

void TestMeasurementDetailControl::delegatePrintsThreeSignificantDigits()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    MeasurementDetailDelegate delegate;
    // The locale is passed in explicitly, so the expected text does not rest on the settings of
    // the machine.
    QCOMPARE(delegate.displayText(value, QLocale(QLocale::English, QLocale::UnitedStates)), text);
}

void TestMeasurementDetailControl::fontChangeSetsTheHeaderHeight()
{
    MeasurementDetailControl control;
    QList<Quvx::Patch> setA = cmykPatches(2);
    QVERIFY(control.setDataSets({&setA, &setA}));
    QFont font = control.font();
    // The size has to differ from the current one, or setFont would bring no font change for the
    // control to react to. The stored height is the text height plus 12, so 30 pixels of text
    // would give 42.
    font.setPointSize(font.pointSize() + 10);
    control.setFont(font);
    QCOMPARE(control.detailModel->headerHeight, QFontMetrics(font).height() + 12);
}

void TestMeasurementDetailControl::detailPageDeviceButton()
{
    MeasurementDetailView view;
    QVERIFY(view.isHidden());
    MeasurementDetailControl* control = view.detailControl();
    QList<Quvx::Patch> setA = cmykPatches(2);
    QVERIFY(control->setDataSets({&setA, &setA}));
    // The buttons are looked up by object name, so renaming one in the page breaks this lookup.
    auto* button = view.findChild<QuvGlossyButton*>(QStringLiteral("_btn_devColor"));
    QVERIFY(button);
    view.setDeviceColorKind(1);
    QCOMPARE(button->text(), QStringLiteral("CMYK(+N)"));
    QVERIFY(button->isChecked());
    // The two patch columns plus C, M, Y and K make 6.
    QCOMPARE(control->detailModel->columnCount(), 6);
    view.setDeviceColorKind(0);
    QCOMPARE(button->text(), QStringLiteral("<none>"));
    QVERIFY(!button->isChecked());
    QCOMPARE(control->detailModel->columnCount(), 2);

    // The column buttons show and hide their groups.
    auto* lab = view.findChild<QuvGlossyButton*>(QStringLiteral("_btn_LAB"));
    // Device colours are hidden at this point, so the three L*a*b* columns bring the count to 2 +
    // 3 = 5.
    lab->click();
    QCOMPARE(control->detailModel->columnCount(), 5);
    // The spy must be connected before the click, since it records just the signals sent after its
    // creation.
    QSignalSpy closed(&view, &MeasurementDetailView::sgCloseMeasurementDetailView);
    view.findChild<QuvGlossyButton*>(QStringLiteral("_btn_Done"))->click();
    QCOMPARE(closed.count(), 1);
}

// The detail page with a CMYK comparison, the formula, L*a*b* and device
// columns shown (build/screenshots/dataanalysis/detail-view.png).
void TestMeasurementDetailControl::detailPageScreenshot()
{
    // Qt needs this explicit call when resources are linked in from a static library, where they
    // would not register themselves.
    Q_INIT_RESOURCE(palimor);
    MeasurementDetailView view;
    MeasurementDetailControl* control = view.detailControl();
    QList<Quvx::Patch> setA = cmykPatches(12);
    QList<Quvx::Patch> setB;
    // Set B drifts away from set A row by row, so the difference columns show a spread of values:
    // row 0 is identical, and row 11 is off by 5.5 in a* and -2.75 in b*.
    for (int i = 0; i < setA.size(); ++i) {
        Quvx::Patch patch = labPatch(50 + i, 0.5 * i, -0.25 * i);
        setCmykTarget(patch, {double(i), 0, 0, 0}, i + 1);
        setB << patch;
    }
    QVERIFY(control->setDataSets({&setA, &setB}));
    DataAnalysisModel analysis(nullptr, nullptr, nullptr, nullptr);
    control->showDeltaE(5, true, &analysis);
    control->showDeltaH(true, &analysis);
    view.setDeviceColorKind(1);
    control->showLab(true);
    // As the data analysis page sizes them.
    control->header()->resizeSection(0, 50);
    control->header()->resizeSection(1, 50);
    view.resize(947, 502);
    view.show();
    // The window has to be on screen before it is grabbed, so that layout and styling have been
    // applied.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage shot = view.grab().toImage();
    QVERIFY(!shot.isNull());
    // The tree's rows are drawn black by the page's style.
    const QPoint inTree = control->mapTo(&view, control->viewport()->geometry().bottomLeft() + QPoint(20, -5));
    // The grabbed image is measured in device pixels, the point in logical ones. At a ratio of 2,
    // the point (30, 400) is found at pixel (60, 800).
    QCOMPARE(shot.pixelColor(inTree * shot.devicePixelRatio()).lightness() < 40, true);
    const QString folder = QStringLiteral(PALIMOR_SCREENSHOT_DIR "/dataanalysis");
    // mkpath also succeeds when the folder already exists, so repeated runs pass.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(shot.save(folder + QStringLiteral("/detail-view.png")));
}

PALIMOR_TEST_MAIN(TestMeasurementDetailControl)
#include "tst_MeasurementDetailControl.moc"
