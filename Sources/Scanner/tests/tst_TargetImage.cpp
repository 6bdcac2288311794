/*
 * Runs the scanner's target images, crop scene and views against pictures whose geometry and
 * colours the tests know in advance. Most tests write a picture into one temporary folder, open it
 * through TargetImage::create() and compare crop points, patch grids, status numbers or log text
 * with the expected values. The extraction tests go through croppedTarget(), which hands the
 * target to the current workflow and fills a scene, because the sampled patches are read back from
 * that workflow. Log text is mostly searched for a phrase, so messages from earlier tests do no
 * harm. Lists of four corners run top-left, top-right, bottom-left, bottom-right throughout.
 */
#include "AppLayout.h"
#include "CropMarkItem.h"
#include "GridItem.h"
#include "ImageProcessor.h"
#include "ImageViewerScene.h"
#include "ModalAnswer.h"
#include "RectangleItem.h"
#include "ScanTargetGraphicsView.h"
#include "ScannerProfileWorkflow.h"
#include "ScannerTestSupport.h"
#include "TargetImage.h"
#include "TargetKinds.h"
#include "TargetView.h"
#include "TestEnvironment.h"
#include "WholeFile.h"

#include <QDir>
#include <QGraphicsView>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The target image and its sixteen kinds: crop points, the rectangle test,
// turning, automatic crops by crop marks and by chart recognition, the grids,
// the grey ramp and the patches handed to the workflow; the scene under the
// scanner pages and its items.
using namespace ScannerTest;

namespace {

// Takes ownership of the object create() returns, so the test deletes it on leaving. Targets made
// in croppedTarget() are held by the workflow instead and must not be wrapped here.
std::unique_ptr<TargetImage> targetOf(const QString& path, int kind)
{
    return std::unique_ptr<TargetImage>(TargetImage::create(path, kind));
}

QColor grey(int level)
{
    return QColor(level, level, level);
}

// Builds 24 greys in integer steps with both ends exact: ramp(245, 10) starts at 245, continues
// with 245 - 235 / 23 = 235 and ends at 10. Multiplying before dividing keeps the rounding error
// from adding up along the ramp.
QList<QColor> ramp(int first, int last)
{
    QList<QColor> colours;
    for (int i = 0; i < 24; ++i)
        colours << grey(first + (last - first) * i / 23);
    return colours;
}

// Straight-line distance in pixels between a found, whole-pixel corner and the exact one.
double distance(const QPoint& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Makes the scan the workflow's target, cropped by its marks or at the given
// corners, and puts the picture and the marks into the scene.
TargetImage* croppedTarget(const QString& path, int kind, ImageViewerScene& scene, const QList<QPoint>& corners = {})
{
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    workflow->setTargetImage(TargetImage::create(path, kind));
    // The pointer handed back is borrowed from the workflow, so callers use it but never delete
    // it.
    TargetImage* target = workflow->targetImage();
    // An empty corner list means cropping by the marks in the scan. If that fails the caller gets
    // null and the scene stays as it was.
    if (corners.isEmpty()) {
        if (!target->autoCrop())
            return nullptr;
    } else {
        target->cropPoints = corners;
    }
    scene.setImage(*target->pixmap);
    for (const QPoint& point : qAsConst(target->cropPoints))
        scene.addCropMark(QPointF(point), false);
    return target;
}

}

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the test of the same name. A new test needs its declaration in this
// section, or it is not run.
class TestTargetImage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void kindsAndTheirConstants_data();
    void kindsAndTheirConstants();
    void unsupportedKind_data();
    void unsupportedKind();
    void cropPointsOrderedAndChecked();
    void rectangleTest_data();
    void rectangleTest();
    void turnedCopiesInTheTemporaryFolder();
    void failedAutoCropStillCompletes_data();
    void failedAutoCropStillCompletes();
    void kodakLayoutDropsItsEmptyCells();
    void greyRampCornersFromTheBottomCropPoints();
    void greyRampVerdicts_data();
    void greyRampVerdicts();
    void it8AutoCropFindsTheCornersAndReadsThePatches();
    void hctGridMovesInwardOnEachExtraction();
    void hctTurnedHalfWayIsRefused();
    void hctEqualEndsAreRefused();
    void chartRecognitionFindsTheReferenceChart();
    void chartRecognitionBesideDarkPatches_data();
    void chartRecognitionBesideDarkPatches();
    void chartRecognitionFailures_data();
    void chartRecognitionFailures();
    void sceneModesAndMarks();
    void cropMarkShapesAndViewZoom();
    void sharedSceneAndFit();

private:
    // One folder serves the whole run and goes away with the object. Files stay between tests, so
    // a test either picks its own name or rewrites the picture it needs.
    QTemporaryDir m_dir;
};

void TestTargetImage::initTestCase()
{
    useStagedProgram();
    // The type is registered once, ahead of the createInstance() calls that ask for it by its enum
    // value.
    ScannerProfileWorkflow::registerWorkflowType();
}

// Qt Test calls this before each test function and again before each data row, so createInstance()
// has run anew ahead of every one of them.
void TestTargetImage::init()
{
    WorkFlow::createInstance(eWorkflowType::ScannerProfile);
}

// The two code columns hold the engine's number for a target read with 264 patches and with 288,
// the difference being the 24 steps of the grey ramp. For kinds 2, 3, 7, 9 and 11 the number
// changes from 7 to 10; for the other rows it is the same either way. Kinds 8, 10 and 12 have no
// row.
void TestTargetImage::kindsAndTheirConstants_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code264");
    QTest::addColumn<int>("code288");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<QString>("shortName");
    QTest::newRow("Swatchel 24") << 0 << 0 << 0 << 300 << "Swatchel 24  (reflective)";
    QTest::newRow("Swatchel SG") << 1 << 1 << 1 << 300 << "Swatchel SG  (reflective)";
    QTest::newRow("Quorvane reflective") << 2 << 7 << 10 << 200 << "IT8.7/2 (reflective)";
    QTest::newRow("Quorvane 4x5") << 3 << 7 << 10 << 300 << "IT8.7/1 (transmissive)";
    QTest::newRow("Kodak reflective") << 4 << 7 << 7 << 200 << "IT8.7/2 (reflective), Q60";
    QTest::newRow("Kodak 4x5") << 5 << 7 << 7 << 300 << "IT8.7/1 (transmissive), Q60";
    QTest::newRow("Kodak 35mm") << 6 << 7 << 7 << 800 << "IT8.7/1 (transmissive), Q60E3";
    QTest::newRow("Sorrel reflective") << 7 << 7 << 10 << 200 << "IT8.7/2 (reflective)";
    QTest::newRow("Sorrel 35mm") << 9 << 7 << 10 << 800 << "IT8.7/1 (transmissive)";
    QTest::newRow("LaserSoft 4x5") << 11 << 7 << 10 << 300 << "IT8.7/1 (transmissive)";
    QTest::newRow("HCT reflective") << 13 << 11 << 11 << 200 << "HCT  (reflective)";
    QTest::newRow("HCT 4x5") << 14 << 11 << 11 << 300 << "HCT 4x5 (transmissive)";
    QTest::newRow("HCT 35mm") << 15 << 11 << 11 << 800 << "HCT 35mm (transmissive)";
}

void TestTargetImage::kindsAndTheirConstants()
{
    QFETCH(int, kind);
    // A kind made with an empty path has its names and constants, and no
    // image; it reads no file and so logs no missing one.
    const int logged = scannerLogText().size();
    std::unique_ptr<TargetImage> prototype = targetOf(QString(), kind);
    QVERIFY(prototype);
    // Only the text added since the size was taken is compared, as earlier tests have already
    // written to the same log.
    QCOMPARE(scannerLogText().mid(logged), QString());
    QCOMPARE(prototype->targetType(), kind);
    // QTEST compares with the named column of the current row.
    QTEST(prototype->engineTargetType(264), "code264");
    QTEST(prototype->engineTargetType(288), "code288");
    QTEST(prototype->recommendedResolution(), "resolution");
    QTEST(prototype->targetShortName(), "shortName");
    QCOMPARE(TargetImage::nameForType(kind), prototype->targetName());
    // With no image behind it the object must answer false to cropping, grid and extraction alike.
    // The null scene passed to extractPatches() shows that the refusal does not depend on a scene.
    QVERIFY(!prototype->autoCrop());
    QList<QPoint> points;
    QVERIFY(!prototype->getPatchGrid(points));
    QVERIFY(!prototype->extractPatches(nullptr));
    // Only the two Swatchel kinds, 0 and 1, work with an edge-aligned grid.
    QCOMPARE(prototype->imageProcessor->edgeAlignedGrid, kind <= 1);
}

// The two values lie just outside the valid range of 0 to 15, one on each side.
void TestTargetImage::unsupportedKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("16") << 16;
    QTest::newRow("-1") << -1;
}

void TestTargetImage::unsupportedKind()
{
    QFETCH(int, kind);
    QVERIFY(!TargetImage::create(QStringLiteral("scan.tif"), kind));
    // This refusal goes to the main log, unlike the crop messages, which the other tests look for
    // in the scanner log.
    QVERIFY(PalimorTest::mainLogText().contains(QStringLiteral("Unsupported target type: %1.").arg(kind)));
    QVERIFY(TargetImage::nameForType(42).isEmpty());
    QCOMPARE(TargetImage::nameForType(3), QStringLiteral("Quorvane Transparency 4x5"));
    QList<int> order;
    // The prototypes hold each of the sixteen kinds once but not in numeric order: 13 to 15 stand
    // before 7, 9 before 8 and 12 before 11. A position in this list is therefore not a kind
    // number, and code must ask targetType().
    for (const TargetImage* prototype : TargetImage::targetPrototypes())
        order << prototype->targetType();
    QCOMPARE(order, (QList<int>{0, 1, 2, 3, 4, 5, 6, 13, 14, 15, 7, 9, 8, 10, 12, 11}));
}

// Covers both the sorting and what the return value promises. False leaves the caller's list
// alone, while true can still come with an empty list.
void TestTargetImage::cropPointsOrderedAndChecked()
{
    const QString path = m_dir.filePath("blank600.tif");
    QVERIFY(writePicture(path, 600, 500, [](int, int) { return grey16(128); }));
    std::unique_ptr<TargetImage> image = targetOf(path, 2);
    QList<QPoint> result;
    // The points go in shuffled and slightly skewed, so sorting on one coordinate alone would not
    // do: the two left points differ by 2 pixels in x and the two top ones by 2 in y.
    QVERIFY(image->sortCropPoints({QPoint(10, 10), QPoint(505, 402), QPoint(8, 400), QPoint(500, 12)}, result));
    QCOMPARE(result, (QList<QPoint>{QPoint(10, 10), QPoint(500, 12), QPoint(8, 400), QPoint(505, 402)}));
    // The limits are inclusive. In a 600 by 500 picture x = 600 and y = 500 are accepted, one past
    // the last pixel, whereas x = 601 below is refused.
    QVERIFY(image->sortCropPoints({QPoint(600, 500), QPoint(0, 0), QPoint(0, 500), QPoint(600, 0)}, result));
    const QList<QPoint> kept = result;
    QVERIFY(!image->sortCropPoints({QPoint(0, 0), QPoint(601, 20)}, result));
    // The refused call must not have touched the result of the successful one before it.
    QCOMPARE(result, kept);
    QVERIFY(scannerLogText().contains("Error adding track points. point x [601] y [20]"));
    // Both points lie inside the picture, so it is their being identical that gets them refused.
    QVERIFY(!image->sortCropPoints({QPoint(5, 5), QPoint(5, 5)}, result));
    // Three distinct points inside the picture succeed yet give an empty result, so a caller that
    // needs four corners has to check the size as well as the return value.
    QVERIFY(image->sortCropPoints({QPoint(1, 1), QPoint(2, 2), QPoint(3, 300)}, result));
    QVERIFY(result.isEmpty());
    QVERIFY(!image->sortCropPoints({}, result));
    QVERIFY(scannerLogText().contains("Could not sort crop points: no input points."));
}

// Each row gives corners in sorted order. In the second row the right side is 44 pixels against 50
// on the left, which is too uneven. The turned row has opposite sides that are equal and parallel,
// so a tilt of a pixel or so passes.
void TestTargetImage::rectangleTest_data()
{
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<bool>("valid");
    QTest::newRow("rectangle") << QList<QPoint>{{0, 0}, {100, 0}, {0, 50}, {100, 50}} << true;
    QTest::newRow("top-right 6 pixels down") << QList<QPoint>{{0, 0}, {100, 6}, {0, 50}, {100, 50}} << false;
    QTest::newRow("slightly turned") << QList<QPoint>{{0, 1}, {100, 0}, {1, 50}, {101, 49}} << true;
    // The top side measures 300 pixels, but the diagonal from top-right to bottom-left only about
    // 100.5, which cannot happen in a rectangle.
    QTest::newRow("top longer than the diagonal") << QList<QPoint>{{0, 0}, {300, 0}, {200, 10}, {300, 10}} << false;
    QTest::newRow("three points") << QList<QPoint>{{0, 0}, {100, 0}, {0, 50}} << false;
}

void TestTargetImage::rectangleTest()
{
    QFETCH(QList<QPoint>, points);
    const QString path = m_dir.filePath("blank600.tif");
    QVERIFY(writePicture(path, 600, 500, [](int, int) { return grey16(128); }));
    std::unique_ptr<TargetImage> image = targetOf(path, 2);
    QTEST(image->checkCropPoints(points), "valid");
}

// A turn writes a new file and moves currentPath to it, while imagePath keeps naming the scan the
// user chose.
void TestTargetImage::turnedCopiesInTheTemporaryFolder()
{
    const QString path = m_dir.filePath("scan.tif");
    QVERIFY(writePicture(path, 60, 40, [](int x, int) { return grey16(x * 4); }));
    std::unique_ptr<TargetImage> image = targetOf(path, 0);
    QVERIFY(image->rotate(90));
    QCOMPARE(image->currentPath, WholeFile::privateTempPath("Rotated_scan.tif"));
    QCOMPARE(image->imagePath, path);
    QCOMPARE(image->pixmap->size(), QSize(40, 60));
    // The edge-aligned setting of kind 0 has to survive the turn.
    QVERIFY(image->imageProcessor->edgeAlignedGrid);
    QVERIFY(image->rotate(90));
    // The second turn starts from the first copy and not from the scan, so the prefix is stacked
    // and the size returns to 60 by 40.
    QCOMPARE(image->currentPath, WholeFile::privateTempPath("Rotated_Rotated_scan.tif"));
    QCOMPARE(image->pixmap->size(), QSize(60, 40));
}

// Besides an empty picture of normal size, the rows include pictures so small that the search for
// marks has next to no pixels to work on.
void TestTargetImage::failedAutoCropStillCompletes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("nothing on it") << 900 << 700;
    QTest::newRow("far too small") << 120 << 80;
    QTest::newRow("a few pixels") << 5 << 3;
}

void TestTargetImage::failedAutoCropStillCompletes()
{
    QFETCH(int, width);
    QFETCH(int, height);
    // The width in the name makes the path differ per row, so the log message looked for below can
    // only come from this row.
    const QString path = m_dir.filePath(QStringLiteral("plain%1.tif").arg(width));
    QVERIFY(writePicture(path, width, height, [](int, int) { return grey16(90); }));
    std::unique_ptr<TargetImage> image = targetOf(path, 7);
    QSignalSpy completed(image.get(), &TargetImage::sgAutoCropComplete);
    QVERIFY(!image->autoCrop());
    // The signal must come exactly once even though the crop failed, so that a listener waiting
    // for the end of the crop is released.
    QCOMPARE(completed.count(), 1);
    QVERIFY(image->cropPoints.isEmpty());
    QVERIFY(scannerLogText().contains(QStringLiteral("Autocrop failed on image. Target=Sorrel Reflective, File=%1.").arg(path)));
}

// The 264 cells are 12 rows of 22. On the Kodak layout the first 8 rows lose their last 3 cells,
// which is 24 in all and leaves 240.
void TestTargetImage::kodakLayoutDropsItsEmptyCells()
{
    std::unique_ptr<TargetImage> kodak = targetOf(QString(), 4);
    QList<QColor> colours;
    // Red and green together encode the index, as in (7, 1, 0) for cell 263, so every colour is
    // unique and shows which cell ended up where.
    for (int i = 0; i < 264; ++i)
        colours << QColor::fromRgb(i % 256, i / 256, 0);
    QList<QColor> trimmed = colours;
    kodak->removeUnusedCells(trimmed, 1);
    QCOMPARE(trimmed.size(), 240);
    QCOMPARE(trimmed.at(18), colours.at(18));
    // Cell 22, the first of the second row, follows directly on cell 18. By the ninth row the
    // shift has grown to 8 times 3, so cell 176 sits at 152.
    QCOMPARE(trimmed.at(19), colours.at(22));
    QCOMPARE(trimmed.at(19 * 8), colours.at(22 * 8));
    std::unique_ptr<TargetImage> sorrel = targetOf(QString(), 7);
    QList<QColor> untouched = colours;
    // The same call on a Sorrel target removes nothing.
    sorrel->removeUnusedCells(untouched, 1);
    QCOMPARE(untouched.size(), 264);
    QList<Quvx::Patch> patches;
    for (int i = 0; i < 264; ++i)
        patches << Quvx::Patch();
    // Unlike removeUnusedCells(), this call cuts the list to 240 on a Sorrel target too, so the
    // two are not interchangeable.
    sorrel->removeUnusedPatches(patches, 1);
    QCOMPARE(patches.size(), 240);
}

// The ramp lies below the patch field, so its corners follow from the two bottom crop points. The
// picture is large enough to hold the result, which reaches x = 1945 and y = 1025.
void TestTargetImage::greyRampCornersFromTheBottomCropPoints()
{
    const QString path = m_dir.filePath("ramp.tif");
    QVERIFY(writePicture(path, 2100, 1200, [](int, int) { return grey16(50); }));
    std::unique_ptr<TargetImage> image = targetOf(path, 2);
    image->cropPoints = {QPoint(100, 100), QPoint(1900, 105), QPoint(100, 900), QPoint(1900, 905)};
    QVERIFY(image->computeGrayRampCorners());
    // The bottom edge is 1800 pixels wide. The ramp starts at its height, sticks out 45 pixels on
    // either side and ends 120 pixels lower. The 5 pixels of tilt between the two bottom points
    // carry over to both ramp edges.
    QCOMPARE(image->grayRampCorners, (QList<QPoint>{QPoint(55, 900), QPoint(1945, 905), QPoint(55, 1020), QPoint(1945, 1025)}));
    QList<QPoint> outlines;
    QVERIFY(image->getGrayRampGrid(outlines));
    // There are 24 steps with 4 corner points each.
    QCOMPARE(outlines.size(), 96);
}

// Each row pairs a ramp with the verdict and the status it must leave. The two grey rows that
// start at 128 differ only in span, 68 levels against 8, and get different statuses.
void TestTargetImage::greyRampVerdicts_data()
{
    QTest::addColumn<QList<QColor>>("colours");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<int>("status");
    QTest::newRow("white to black") << ramp(245, 10) << true << 2;
    QTest::newRow("black to white") << ramp(10, 245) << false << 1;
    QTest::newRow("128 to 60, gamma") << ramp(128, 60) << false << 3;
    QTest::newRow("128 to 120, upside down") << ramp(128, 120) << false << 0;
    QList<QColor> red = ramp(245, 10);
    // Only the first step is replaced, so the other 23 stay neutral and the result hangs on the
    // colour of this one patch.
    red[0] = QColor(255, 100, 100);
    QTest::newRow("first step not neutral") << red << false << 3;
    QList<QColor> yellow = ramp(245, 10);
    yellow[0] = QColor(255, 255, 120);
    QTest::newRow("not neutral, ends far apart") << yellow << false << 0;
}

void TestTargetImage::greyRampVerdicts()
{
    QFETCH(QList<QColor>, colours);
    std::unique_ptr<TargetImage> image = targetOf(QString(), 2);
    // Starting from 2, the status of the passing row, means that any other value found afterwards
    // was set by checkGrayRamp().
    image->grayRampStatus = 2;
    QTEST(image->checkGrayRamp(colours), "passes");
    QTEST(image->grayRampStatus, "status");
    // Every channel of grey 205 is 50 away from white, so the tolerance counts as inclusive: 50
    // passes and 49 does not.
    QVERIFY(TargetImage::isNearGray(grey(205), Qt::white, 50));
    QVERIFY(!TargetImage::isNearGray(grey(205), Qt::white, 49));
}

// Works with two scans. The first, made with the settings of a careful scan, measures how well the
// corners are found; the second has only a slight rotation and measures the colours, so noise
// cannot hide a sampling error.
void TestTargetImage::it8AutoCropFindsTheCornersAndReadsThePatches()
{
    const SyntheticTarget::Settings settings = carefulScan();
    const SyntheticTarget::Scan scan = SyntheticTarget::it8Target(m_dir.path(), "it8", 2, settings);
    QVERIFY(!scan.imagePath.isEmpty());
    std::unique_ptr<TargetImage> image = targetOf(scan.imagePath, 2);
    QVERIFY(image->autoCrop());
    // Corners are compared index by index, so a correct set in the wrong order fails as well.
    double worst = 0;
    for (int i = 0; i < 4; ++i)
        worst = std::max(worst, distance(image->cropPoints.at(i), scan.corners[size_t(i)]));
    qInfo("crop corners within %.2f px of the truth", worst);
    QVERIFY(worst <= 2.0);

    // Noise-free, the sampled colours are the scanned ones within a level.
    SyntheticTarget::Settings clean;
    clean.rotation = 0.4;
    const SyntheticTarget::Scan quiet = SyntheticTarget::it8Target(m_dir.path(), "it8quiet", 2, clean);
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    ImageViewerScene scene;
    // The scan becomes the workflow's target here, which is why the colours are read from
    // workflow->patches() afterwards.
    TargetImage* target = croppedTarget(quiet.imagePath, 2, scene);
    QVERIFY(target);
    QVERIFY(target->extractPatches(&scene));
    QCOMPARE(workflow->patches().size(), 288);
    int worstLevel = 0;
    for (int i = 0; i < 288; ++i) {
        Quvx::ColorValue* value = nullptr;
        QVERIFY(workflow->patches()[i].targetColor(value));
        const QVector<double> rgb = value->coordinates();
        // Differences are rounded up, so 1.2 levels counts as 2 and fails. Taking off 1e-9 first
        // keeps floating-point error on an exact difference of 1 from being rounded up to 2.
        for (int c = 0; c < 3; ++c)
            worstLevel = std::max(worstLevel, int(std::ceil(std::fabs(rgb[c] - quiet.rgb[i][size_t(c)]) - 1e-9)));
    }
    qInfo("sampled colours within %d level(s)", worstLevel);
    QVERIFY(worstLevel <= 1);
    int grids = 0;
    // The scene also holds the picture, so the grids are picked out by their type.
    for (QGraphicsItem* item : scene.items())
        grids += dynamic_cast<GridItem*>(item) ? 1 : 0;
    QCOMPARE(grids, 2);
}

// getPatchGrid() changes the target it is called on. Each call moves all four crop points 13
// pixels inward on both axes, so 100 becomes 113 and then 126. Code that needs the original
// corners must copy them before asking for the grid.
void TestTargetImage::hctGridMovesInwardOnEachExtraction()
{
    const QString path = m_dir.filePath("hctblank.tif");
    QVERIFY(writePicture(path, 2000, 1500, [](int, int) { return grey16(128); }));
    std::unique_ptr<TargetImage> hct = targetOf(path, 13);
    hct->cropPoints = {QPoint(100, 100), QPoint(1900, 100), QPoint(100, 1400), QPoint(1900, 1400)};
    QList<QPoint> points;
    QVERIFY(hct->getPatchGrid(points));
    // The full grid has 638 cells with four points each.
    QCOMPARE(points.size(), 638 * 4);
    QCOMPARE(hct->cropPoints, (QList<QPoint>{QPoint(113, 113), QPoint(1887, 113), QPoint(113, 1387), QPoint(1887, 1387)}));
    QVERIFY(hct->getPatchGrid(points));
    QCOMPARE(hct->cropPoints.first(), QPoint(126, 126));
    // Dropping the empty cells takes out 98 of the 638 and works on whole groups of four points,
    // so the list stays divisible by four.
    HutchColorHCTReflectiveImage::removeEmptyCells(points);
    QCOMPARE(points.size(), 540 * 4);
}

// The automatic crop accepts a target lying upside down, since its marks are still found. The
// orientation is only judged in extractPatches(), from the patches themselves.
void TestTargetImage::hctTurnedHalfWayIsRefused()
{
    SyntheticTarget::Settings settings;
    settings.turnedHalfWay = true;
    const SyntheticTarget::Scan scan = SyntheticTarget::hctTarget(m_dir.path(), "hctturned", settings);
    ImageViewerScene scene;
    TargetImage* target = croppedTarget(scan.imagePath, 13, scene);
    QVERIFY(target);
    // Has to exist before the extraction, so that the message raised during that call is recorded
    // in it.
    ModalAnswer answer;
    QVERIFY(!target->extractPatches(&scene));
    QCOMPARE(answer.seen, QStringList{"Please rotate and rescan your target before you try again."});
    // After the refusal the scene no longer holds a full set of marks, so the same crop cannot be
    // extracted again unchanged.
    QVERIFY(!scene.hasFourCropMarks());
}

void TestTargetImage::hctEqualEndsAreRefused()
{
    // Corners around a uniform field: first and last patches equally light.
    const QString path = m_dir.filePath("hctflat.tif");
    QVERIFY(writePicture(path, 2000, 1500, [](int, int) { return grey16(128); }));
    ImageViewerScene scene;
    // The corners are given by hand because a uniform picture has no marks for the automatic crop.
    // Equally light ends are refused with the same message as a turned target.
    TargetImage* target =
        croppedTarget(path, 13, scene, {QPoint(100, 100), QPoint(1900, 100), QPoint(100, 1400), QPoint(1900, 1400)});
    ModalAnswer answer;
    QVERIFY(!target->extractPatches(&scene));
    QCOMPARE(answer.seen, QStringList{"Please rotate and rescan your target before you try again."});
}

// Draws a chart of 4 by 6 patches with some rotation, noise and blur, and allows 3 pixels of error
// at the corners.
void TestTargetImage::chartRecognitionFindsTheReferenceChart()
{
    QVector<SpectralScan::Spectrum> spectra;
    // The three dye amounts repeat after 4, 3 and 5 patches, so a combination would only return
    // after 60 and all 24 patches differ.
    for (int i = 0; i < 24; ++i)
        spectra.append(SpectralScan::dyeMixture((i % 4) / 4.0, (i % 3) / 3.0, (i % 5) / 5.0, 0.1));
    SyntheticTarget::Settings settings;
    settings.resolution = 150;
    settings.rotation = 2;
    settings.noise = 1;
    settings.blur = 0.7;
    const SyntheticTarget::Scan scan = SyntheticTarget::chartTarget(m_dir.path(), "chart24", 4, 6, spectra, settings);
    std::unique_ptr<TargetImage> chart = targetOf(scan.imagePath, 0);
    QSignalSpy completed(chart.get(), &TargetImage::sgAutoCropComplete);
    QVERIFY(chart->autoCrop());
    // A successful crop announces itself once, just as a failed one does.
    QCOMPARE(completed.count(), 1);
    double worst = 0;
    for (int i = 0; i < 4; ++i)
        worst = std::max(worst, distance(chart->cropPoints.at(i), scan.corners[size_t(i)]));
    qInfo("chart corners within %.2f px of the truth", worst);
    QVERIFY(worst <= 3.0);
}

// Without a gutter, neighbouring patches touch. With 12 pixels the gaps take the frame's colour,
// so dark lines run through the field and join the frame.
void TestTargetImage::chartRecognitionBesideDarkPatches_data()
{
    QTest::addColumn<int>("gutter");
    QTest::newRow("patches side by side") << 0;
    QTest::newRow("patches between dark lines") << 12;
}

// The 24-patch chart drawn through sRGB: its blue patch (0, 76, 146), at the
// frame's right edge, and its violet are nearly as dark as the frame.
void TestTargetImage::chartRecognitionBesideDarkPatches()
{
    QFETCH(int, gutter);
    static const int colours[24][3] = {
        {187, 137, 128}, {165, 145, 95}, {138, 158, 67}, {88, 162, 118}, {100, 159, 166}, {112, 151, 198},
        {163, 138, 190}, {193, 135, 176}, {190, 28, 52},  {234, 201, 56}, {13, 141, 102},  {0, 76, 146},
        {237, 191, 160}, {86, 102, 56},  {208, 183, 142}, {60, 38, 180},  {162, 140, 139}, {91, 133, 160},
        {241, 241, 241}, {200, 200, 200}, {162, 162, 162}, {124, 124, 124}, {93, 93, 93},  {69, 69, 69}};
    // With no gutter the field is 420 by 280 pixels in a picture of 560 by 420; with a gutter of
    // 12 it is 480 by 316 in 620 by 456.
    const int patch = 70, frame = 30, margin = 40, left = margin + frame, top = margin + frame;
    const int fieldWidth = 6 * patch + 5 * gutter, fieldHeight = 4 * patch + 3 * gutter;
    const int width = 2 * left + fieldWidth, height = 2 * top + fieldHeight;
    const QString path = m_dir.filePath(QStringLiteral("srgb24-%1.tif").arg(gutter));
    QVERIFY(writePicture(path, width, height, [=](int x, int y) -> std::array<uint16_t, 3> {
        const int u = x - left, v = y - top, column = u / (patch + gutter), row = v / (patch + gutter);
        // The tests for u and v below zero are needed because integer division rounds toward zero:
        // u = -1 would give column 0 and paint the frame as a patch. The remainder tests leave
        // gutter pixels to the frame colour, as u = 75 with a pitch of 82 lies beyond the 70
        // pixels of the patch.
        if (u >= 0 && v >= 0 && column < 6 && row < 4 && u % (patch + gutter) < patch && v % (patch + gutter) < patch) {
            const int* c = colours[row * 6 + column];
            // Multiplying by 257 stretches 8 bits over the full 16-bit range, so 255 becomes
            // 65535.
            return {uint16_t(c[0] * 257), uint16_t(c[1] * 257), uint16_t(c[2] * 257)};
        }
        const bool inFrame = x >= margin && x < width - margin && y >= margin && y < height - margin;
        return inFrame ? std::array<uint16_t, 3>{17 * 257, 17 * 257, 19 * 257} : grey16(245);
    }));
    std::unique_ptr<TargetImage> chart = targetOf(path, 0);
    QVERIFY(chart->autoCrop());
    // The expected corners are those of the patch field, 30 pixels inside the outer edge of the
    // frame. Mistaking the dark patch at the right for frame would put a corner far outside the
    // 1.5 pixels allowed.
    const QPointF truth[4] = {QPointF(left, top), QPointF(left + fieldWidth, top), QPointF(left, top + fieldHeight),
                              QPointF(left + fieldWidth, top + fieldHeight)};
    double worst = 0;
    for (int i = 0; i < 4; ++i)
        worst = std::max(worst, distance(chart->cropPoints.at(i), truth[i]));
    qInfo("corners within %.2f px of the field's", worst);
    QVERIFY(worst <= 1.5);
}

// Each way of failing has its own status number, which the caller can tell apart.
void TestTargetImage::chartRecognitionFailures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("status");
    QTest::newRow("not a picture") << "notes.tif" << 11;
    QTest::newRow("no chart") << "plain.tif" << 9;
    QTest::newRow("square field") << "square.tif" << 10;
}

void TestTargetImage::chartRecognitionFailures()
{
    QFETCH(QString, file);
    const QString path = m_dir.filePath(file);
    if (file == "notes.tif") {
        QFile notes(path);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a scan");
    } else if (file == "plain.tif") {
        QVERIFY(writePicture(path, 700, 500, [](int, int) { return grey16(200); }));
    } else {
        // A dark frame, 50 pixels wide, surrounds a light field of 400 by 400. Frame and field are
        // plain to see, so only the shape of the field stands in the way.
        QVERIFY(writePicture(path, 700, 700, [](int x, int y) {
            const bool frame = x >= 100 && x < 600 && y >= 100 && y < 600;
            const bool field = x >= 150 && x < 550 && y >= 150 && y < 550;
            return field ? grey16(180) : frame ? grey16(15) : grey16(230);
        }));
    }
    std::unique_ptr<TargetImage> chart = targetOf(path, 1);
    QList<QPoint> found;
    // None of the rows expects 0, so the call must have set the status itself.
    int status = 0;
    chart->recognizeCropMarks(found, path, status, 700, 700);
    QTEST(status, "status");
    QVERIFY(found.isEmpty());
    // The crop has to fail for the two real pictures. For the text file it is still run, but
    // either answer is accepted.
    QVERIFY(!chart->autoCrop() || file == "notes.tif");
}

// Follows one scene through its modes, so the steps depend on each other: the marks counted later
// are the ones clicked earlier.
void TestTargetImage::sceneModesAndMarks()
{
    ImageViewerScene scene;
    scene.setSceneRect(0, 0, 10000, 10000);
    QPixmap picture(800, 600);
    picture.fill(Qt::gray);
    scene.setImage(picture);
    QSignalSpy added(&scene, &ImageViewerScene::sgCropPointAdded);
    // Sends a press straight to the scene with its position in scene coordinates, so no view and
    // no mapping from widget pixels is involved.
    const auto click = [&scene](const QPointF& at) {
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setScenePos(at);
        press.setButton(Qt::LeftButton);
        QCoreApplication::sendEvent(&scene, &press);
    };
    // In mode 1 a click places no mark, and the picture remains the only item.
    scene.setMode(1);
    click(QPointF(100, 100));
    QVERIFY(!scene.hasFourCropMarks());
    QCOMPARE(scene.items().size(), 1);
    scene.setMode(2);
    for (const QPointF& at : {QPointF(100, 100), QPointF(700, 100), QPointF(100, 500)})
        click(at);
    // The signal stays silent for the first three marks and comes with the fourth, when the set is
    // complete.
    QCOMPARE(added.count(), 0);
    click(QPointF(700, 500));
    QCOMPARE(added.count(), 1);
    // cropPoints() refuses a list that already has something in it, so callers must pass an empty
    // one.
    QList<QPoint> points{QPoint(1, 1)};
    QVERIFY(!scene.cropPoints(points));
    points.clear();
    QVERIFY(scene.cropPoints(points));
    // The extra mark is taken, but the signal is not repeated and hasFourCropMarks() turns false,
    // as it wants exactly four.
    click(QPointF(400, 300)); // a fifth mark
    QCOMPARE(added.count(), 1);
    QVERIFY(!scene.hasFourCropMarks());
    // The point is inside the scene, which is 10000 wide, but outside the 800 by 600 picture, and
    // it is the picture that counts.
    click(QPointF(900, 900)); // outside the picture
    QVERIFY(scannerLogText().contains("Point (900, 900) not added."));
    scene.showRectangle(QPoint(50, 50));
    // The rectangle shows in mode 1 and is hidden in mode 2, the mode in which clicks place marks.
    scene.setMode(1);
    QVERIFY(scene.rectangleItem()->isVisible());
    scene.setMode(2);
    QVERIFY(!scene.rectangleItem()->isVisible());
    // Overlays go and the picture stays; clearScene() then removes the picture too and resets its
    // rectangle.
    scene.removeOverlays();
    QCOMPARE(scene.items().size(), 1);
    scene.clearScene();
    QVERIFY(scene.items().isEmpty());
    QVERIFY(scene.imageRect().isNull());
}

void TestTargetImage::cropMarkShapesAndViewZoom()
{
    // The kind is the quarter of the area the point falls in, numbered in the order of sorted crop
    // points: (7000, 1000) in a 10000 square is right and above the middle, hence 1.
    QCOMPARE(cropMarkCornerKind(QPointF(7000, 1000), 10000, 10000), 1);
    QCOMPARE(cropMarkCornerKind(QPointF(2000, 1500), 10000, 10000), 0);
    QCOMPARE(cropMarkCornerKind(QPointF(2000, 8000), 10000, 10000), 2);
    QCOMPARE(cropMarkCornerKind(QPointF(8000, 8000), 10000, 10000), 3);
    GridItem grid;
    QCOMPARE(grid.boundingRect(), QRectF(0, 0, 0, 0));
    grid.setPoints({QPoint(10, 20), QPoint(30, 20), QPoint(10, 50), QPoint(30, 50)});
    // The rectangle spans the points exactly, from x = 10 to 30 and y = 20 to 50, with no margin
    // added.
    QCOMPARE(grid.boundingRect(), QRectF(10, 20, 20, 30));
    QCOMPARE(grid.zValue(), 1.0);

    ScanTargetGraphicsView view;
    QSignalSpy resize(&view, &ScanTargetGraphicsView::sgResizeImage);
    view.onSliderValueChanged(3);
    QCOMPARE(resize.count(), 1);
    // The slider value is an exponent of 1.05, so 3 gives a scale of about 1.158, and going back
    // to 1 must undo two steps and not add one.
    QVERIFY(std::fabs(view.transform().m11() - std::pow(1.05, 3)) < 1e-9);
    view.onSliderValueChanged(1);
    // Moving between two zoomed levels asks for no new fit; the step through 0 to -1 below adds
    // exactly one request.
    QCOMPARE(resize.count(), 1);
    QVERIFY(std::fabs(view.transform().m11() - 1.05) < 1e-9);
    view.onSliderValueChanged(0);
    view.onSliderValueChanged(-1);
    QCOMPARE(resize.count(), 2);
    QVERIFY(std::fabs(view.transform().m11() - 1 / 1.05) < 1e-9);
    view.zoomLevel = 24;
    const double before = view.transform().m11();
    view.onSliderValueChanged(30);
    // Going from 24 to 30 leaves the scale alone but still records the new level, so zoomLevel
    // cannot be relied on to tell the scale.
    QCOMPARE(view.transform().m11(), before);
    QCOMPARE(view.zoomLevel, 30);
}

void TestTargetImage::sharedSceneAndFit()
{
    QCOMPARE(TargetView::sharedScene(), TargetView::sharedScene());
    TargetView page;
    // The page is the view's parent and must be declared first. The view is then destroyed first
    // and leaves its parent; the other way round the page would delete an object on the stack.
    QGraphicsView view(&page);
    view.resize(400, 300);
    ImageViewerScene scene;
    page.initGraphicsView(&scene, &view);
    QCOMPARE(scene.sceneRect(), QRectF(0, 0, 10000, 10000));
    QCOMPARE(view.frameStyle(), 0);
    page.resize(400, 300);
    page.show();
    // The fit is worked out from the viewport's size, which is only settled once the window is
    // really shown.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.resizeImage(&scene, &view);
    // The whole square scene fits the viewport's shorter side.
    const double fit = view.transform().m11();
    // The scale may be at most height / 10000 and must use over 80 percent of that, so for a
    // viewport 300 pixels high it lies between 0.024 and 0.03.
    QVERIFY2(fit > 0.8 * view.viewport()->height() / 10000.0 && fit <= view.viewport()->height() / 10000.0,
             qPrintable(QString::number(fit)));
    const QRectF seen = view.mapToScene(view.viewport()->rect()).boundingRect();
    QVERIFY(seen.width() >= 10000 && seen.height() >= 10000);
    QPixmap picture(3000, 2000);
    picture.fill(Qt::white);
    scene.setImage(picture);
    scene.setSceneRect(0, 0, 3000, 2000);
    // An extra zoom brings up scroll bars, so the next resizeImage() has to replace a scale
    // already in place and not multiply onto it.
    view.scale(5, 5);
    QCoreApplication::processEvents();
    page.resizeImage(&scene, &view);
    QCoreApplication::processEvents();
    const QRectF visible = view.mapToScene(view.viewport()->rect()).boundingRect();
    // The rectangle is one unit smaller on each side, which leaves room for rounding when pixels
    // are mapped to the scene.
    QVERIFY(visible.contains(QRectF(1, 1, 2998, 1998)));
    // Centred, once the scroll bars the zoom had brought have gone.
    QCoreApplication::processEvents();
    const QRectF centred = view.mapToScene(view.viewport()->rect()).boundingRect();
    QVERIFY(std::fabs(centred.center().x() - 1500) < 20 && std::fabs(centred.center().y() - 1000) < 20);
}

// The moc include that follows supplies the meta-object code for the Q_OBJECT class defined in
// this source; without it the program does not link.
PALIMOR_TEST_MAIN(TestTargetImage)
#include "tst_TargetImage.moc"
#include "WholeFile.h"
