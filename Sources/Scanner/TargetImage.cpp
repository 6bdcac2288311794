/*
 * Holds one scanned target picture and turns it into colour patches for the scanner workflow.
 * Corners found by autoCrop or recognizeChart, or marked by hand, pass through sortCropPoints and
 * land in cropPoints in the order top left, top right, bottom left, bottom right. extractPatches
 * or extractChartPatches then checks their shape, lays a grid of sample areas over them, reads the
 * colours at the crop marks of the scene and hands them to the workflow. The marks therefore have
 * to be in the scene before either is called.
 */
#include "TargetImage.h"

#include "GridItem.h"
#include "CropMarkItem.h"
#include "ImagePatchesColorExtractor.h"
#include "ImageProcessor.h"
#include "ImageViewerScene.h"
#include "Logger.h"
#include "OverrideCursor.h"
#include "PatchVec.h"
#include "ScannerLog.h"
#include "ScannerProfileWorkflow.h"
#include "TargetKinds.h"
#include "TargetRecognitionLibrary.h"
#include "TextConversions.h"
#include "WholeFile.h"

#include <Quartzel.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QPixmap>

#include <cmath>
#include <cstdio>
#include <new>

namespace {

// Scratch list of corner points shared by the orderings; left empty after each use.
QList<QPoint>& trackPoints()
{
    // Allocated once and never freed. Its users share it, so entries left behind by one ordering
    // would be mixed into the next.
    static QList<QPoint>* points = new QList<QPoint>();
    return *points;
}

double distanceOf(const QPoint& a, const QPoint& b)
{
    return std::hypot(double(a.x() - b.x()), double(a.y() - b.y()));
}

constexpr double pi = 3.141592653589793;

}

TargetImage::TargetImage(const QString& path)
    : QObject(nullptr)
    , imagePath(path)
    , currentPath(path)
{
    transmissiveSuffix = tr(" (transmissive)");
    reflectiveSuffix = tr(" (reflective)");
    // An empty path, as used for the prototypes, loads no pixmap, and the picture methods below
    // test that pointer first. An unreadable file still gives a pointer, to an empty QPixmap.
    if (!path.isEmpty())
        pixmap = new QPixmap(path);
    imageProcessor = new ImageProcessor(path);
}

TargetImage::~TargetImage()
{
    delete pixmap;
    delete imageProcessor;
}

// The caller owns the new object, which has no QObject parent. An unknown kind is logged and gives
// null.
TargetImage* TargetImage::create(const QString& path, int kind)
{
    switch (kind) {
    case 0: return new QuorvaneSwatchel24Image(path);
    case 1: return new QuorvaneSwatchelSGImage(path);
    case 2: return new QuorvaneReflectiveImage(path);
    case 3: return new QuorvaneTransmissiveImage(path);
    case 4: return new KodakReflectiveImage(path);
    case 5: return new KodakTransmissiveImage(path);
    case 6: return new Kodak35mmTransmissiveImage(path);
    case 7: return new SorrelReflectiveImage(path);
    case 8: return new Sorrel4x5TransmissiveImage(path);
    case 9: return new Sorrel35mmTransmissiveImage(path);
    case 10: return new LaserSoftReflectiveImage(path);
    case 11: return new LaserSoft4x5TransmissiveImage(path);
    case 12: return new LaserSoft35mmTransmissiveImage(path);
    case 13: return new HutchColorHCTReflectiveImage(path);
    case 14: return new HutchColorHCTTransmissiveImage(path);
    case 15: return new HutchColorHCT35mmTransmissiveImage(path);
    default:
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unsupported target type: %1.").arg(kind));
        return nullptr;
    }
}

// Builds one object without a picture per kind on first use and keeps them for the whole run, so
// names can be looked up without a scan. Lookups go by targetType, not by position, as the list is
// not in numeric order.
const QList<TargetImage*>& TargetImage::targetPrototypes()
{
    static QList<TargetImage*>* prototypes = [] {
        auto* list = new QList<TargetImage*>();
        for (int kind : {0, 1, 2, 3, 4, 5, 6, 13, 14, 15, 7, 9, 8, 10, 12, 11})
            list->append(create(QString(), kind));
        return list;
    }();
    return *prototypes;
}

QString TargetImage::nameForType(int kind)
{
    for (const TargetImage* prototype : targetPrototypes())
        if (prototype->targetType() == kind)
            return prototype->targetName();
    return QString();
}

QString TargetImage::shortNameForType(int kind)
{
    for (const TargetImage* prototype : targetPrototypes())
        if (prototype->targetType() == kind)
            return prototype->targetShortName();
    return QString();
}

bool TargetImage::isCompressed()
{
    return pixmap && imageProcessor && imageProcessor->isCompressed();
}

bool TargetImage::getResolution(double& horizontal, double& vertical)
{
    return pixmap && imageProcessor && imageProcessor->getResolution(horizontal, vertical);
}

// Turns the current file, so repeated calls add up, and writes the result to a temporary TIFF that
// becomes the new currentPath. imagePath keeps the original name. The members change only after
// the file is written, so a failed step leaves the old picture in place.
bool TargetImage::rotate(double degrees)
{
    auto turned = std::make_unique<ImageProcessor>(currentPath);
    if (!turned->rotate(degrees))
        return false;
    const QString path = WholeFile::privateTempPath(QStringLiteral("Rotated_") + QFileInfo(currentPath).fileName());
    if (path.isEmpty() || !turned->saveAsTiff(path) || !QFile::exists(path))
        return false;
    currentPath = path;
    auto* processor = new ImageProcessor(path);
    processor->edgeAlignedGrid = imageProcessor ? imageProcessor->edgeAlignedGrid : false;
    delete imageProcessor;
    imageProcessor = processor;
    delete pixmap;
    pixmap = new QPixmap(path);
    return true;
}

QRect TargetImage::imageBounds() const
{
    return pixmap ? QRect(0, 0, pixmap->width(), pixmap->height()) : QRect();
}

// Also empties the ramp corners, which would otherwise be reused for new crop points, and the
// patch targets held by the workflow.
void TargetImage::clearCropPoints()
{
    cropPoints.clear();
    grayRampCorners.clear();
    if (ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow())
        Quvx::PatchVec(workflow->patches()).clearTargets();
}

// Collects the points in the shared list, lets addCropPoint judge each one against the picture
// bounds and writes the ordered corners to result. On failure result is left unchanged.
bool TargetImage::sortCropPoints(const QList<QPoint>& points, QList<QPoint>& result)
{
    if (!pixmap)
        return false;
    if (points.isEmpty()) {
        scannerLog()->error(LOG_LOCATION, QStringLiteral("Could not sort crop points: no input points."));
        return false;
    }
    QList<QPoint>& track = trackPoints();
    for (const QPoint& point : points) {
        if (!addCropPoint(track, point, imageBounds())) {
            scannerLog()->error(LOG_LOCATION,
                                QStringLiteral("Error adding track points. point x [%1] y [%2]").arg(point.x()).arg(point.y()));
            track.clear();
            return false;
        }
    }
    result = orderCropCorners(track);
    track.clear();
    return true;
}

// Accepts four ordered corners when they are square at the upper left and lower right, within 2
// degrees. The line from corner 1 to corner 2 is the shared diagonal d; the arcsine of a side over
// d is an angle of the triangle, and two such angles add up to 90 if the corner between the sides
// is a right angle. Sides 300 and 400 with d = 500 give 36.87 + 53.13 = 90.
bool TargetImage::checkCropPoints(const QList<QPoint>& points)
{
    if (!pixmap || points.size() != 4)
        return false;
    const double a = distanceOf(points[0], points[1]), b = distanceOf(points[0], points[2]);
    const double c = distanceOf(points[1], points[3]), e = distanceOf(points[2], points[3]);
    const double d = distanceOf(points[1], points[2]);
    if (d == 0)
        return false;
    std::printf("%f - %f - %f - %f - %f\n", b, a, d, b / d, std::asin(b / d));
    std::printf("%f - %f - %f - %f - %f\n", c, e, d, c / d, std::asin(c / d));
    std::fflush(stdout);
    const double degrees = 180 / pi;
    const double upperLeft = (std::asin(b / d) + std::asin(a / d)) * degrees;
    const double lowerRight = (std::asin(c / d) + std::asin(e / d)) * degrees;
    // A side longer than the diagonal makes asin return NaN; the comparison is then false and the
    // points are refused.
    return std::fabs(90 - upperLeft) < 2.0 && std::fabs(90 - lowerRight) < 2.0;
}

bool TargetImage::cropPointsValid()
{
    const QList<QPoint> copy = cropPoints;
    return checkCropPoints(copy);
}

// Clears the old corners, lets the image processor look for marks and sorts what it finds into
// cropPoints. The return value tells whether marks were found, not whether they form a valid
// target; extractPatches tests that. The signal is sent after success and failure alike.
bool TargetImage::autoCrop()
{
    if (!pixmap)
        return false;
    clearCropPoints();
    QList<QPoint> found;
    const bool ok = imageProcessor->findCropMarks(found, cropMarkThreshold());
    if (ok) {
        clearCropPoints();
        sortCropPoints(found, cropPoints);
    } else {
        scannerLog()->error(LOG_LOCATION,
                            QStringLiteral("Autocrop failed on image. Target=%1, File=%2.").arg(targetName(), imagePath));
    }
    emit sgAutoCropComplete();
    return ok;
}

// Passes the picture's four corners, from (width, height) to (0, 0), to the recognition library as
// reference and translates its status: 14 becomes 11, 79 becomes 9, 80 becomes 10, 0 stays 0 and
// any other value becomes -1.
QList<QPoint>& TargetImage::recognizeCropMarks(QList<QPoint>& result, const QString& path, int& status, double width,
                                               double height)
{
    TargetRecognitionLibrary& library = TargetRecognitionLibrary::instance();
    const double x[4] = {width, 0, width, 0}, y[4] = {height, height, 0, 0};
    _QuvCoordinates* reference = library.createCoordinates(x, y);
    int engineStatus = 0;
    result = cropMarkCoordinates(path, reference, engineStatus);
    switch (engineStatus) {
    case 0: status = 0; break;
    case 14: status = 11; break;
    case 79: status = 9; break;
    case 80: status = 10; break;
    default: status = -1; break;
    }
    library.releaseCoordinates(reference);
    return result;
}

QList<QPoint> TargetImage::cropMarkCoordinates(const QString& path, _QuvCoordinates* reference, int& engineStatus)
{
    TargetRecognitionLibrary& library = TargetRecognitionLibrary::instance();
    QList<QPoint> corners;
    char* utf8 = newUtf8CString(path);
    QuvUniStringRef text = QuvUniStringCreate(utf8);
    delete[] utf8;
    _QuvCoordinates* found = library.autoCrop(text, reference, engineStatus);
    if (found && engineStatus == 0) {
        for (int corner : {0, 1, 2, 3}) {
            double x = 0, y = 0;
            library.corner(found, corner, x, y, engineStatus);
            // The conversion cuts off the fraction, so 812.9 becomes 812.
            corners.append(QPoint(int(x), int(y)));
        }
        library.releaseCoordinates(found);
    }
    QuvUniStringRelease(text);
    return corners;
}

// Takes three cells out of each of the first eight rows of a 22-column list, columns 19 to 21
// counted from 0, with n entries per cell. A full grid of 264 cells shrinks to 240. Unless always
// is set, only kinds 0, 1, 4, 5 and 6 are touched.
template <typename Entry>
void TargetImage::removeCells(QList<Entry>& entries, int n, bool always)
{
    const int kind = targetType();
    if (!always && !(kind == 0 || kind == 1 || kind == 4 || kind == 5 || kind == 6))
        return;
    for (int row = 0; row <= 7; ++row) {
        // Earlier rows have already lost 3 * n entries each. For row 1 the index is 41 - 3 = 38
        // with n = 1, and 164 - 12 = 152 with n = 4.
        const int removedBefore = 3 * n * row;
        const int index = n * (22 * row + 19) - removedBefore;
        for (int k = 0; k < 3 * n; ++k)
            if (index >= 0 && index < entries.size())
                entries.removeAt(index);
    }
}

void TargetImage::removeUnusedCells(QList<QPoint>& points, int entriesPerCell)
{
    removeCells(points, entriesPerCell, false);
}

void TargetImage::removeUnusedCells(QList<QColor>& colours, int entriesPerCell)
{
    removeCells(colours, entriesPerCell, false);
}

void TargetImage::removeUnusedPatches(QList<Quvx::Patch>& patches, int entriesPerCell)
{
    removeCells(patches, entriesPerCell, true);
}

// Derives the strip directly below the target, widened by the overhang at both ends. Bottom
// corners (100, 900) and (1300, 900) with overhang 10 and depth 60 give (90, 900), (1310, 900),
// (90, 960) and (1310, 960).
bool TargetImage::computeGrayRampCorners()
{
    if (!pixmap || cropPoints.size() != 4)
        return false;
    grayRampCorners.clear();
    const QPoint bl = cropPoints[2], br = cropPoints[3];
    const int o = grayRampOverhang(), h = grayRampDepth();
    grayRampCorners << QPoint(bl.x() - o, bl.y()) << QPoint(br.x() + o, br.y()) << QPoint(bl.x() - o, bl.y() + h)
                    << QPoint(br.x() + o, br.y() + h);
    return true;
}

bool TargetImage::getPatchGrid(QList<QPoint>& points)
{
    if (!pixmap || cropPoints.size() != 4)
        return false;
    try {
        points = ImagePatchesColorExtractor::instance()->getPatchSampleAreas(12, 22, cropPoints[0], cropPoints[1],
                                                                           cropPoints[2], cropPoints[3], false);
    } catch (const std::bad_alloc& e) {
        std::printf("%s\n", e.what());
        return false;
    }
    return true;
}

bool TargetImage::getGrayRampGrid(QList<QPoint>& points)
{
    if (!pixmap)
        return false;
    // Corners are computed once and reused until clearCropPoints empties them.
    if (grayRampCorners.isEmpty())
        computeGrayRampCorners();
    if (grayRampCorners.size() < 4)
        return false;
    try {
        points = ImagePatchesColorExtractor::instance()->getPatchSampleAreas(
            1, 24, grayRampCorners[0], grayRampCorners[1], grayRampCorners[2], grayRampCorners[3], false);
    } catch (const std::bad_alloc& e) {
        std::printf("%s\n", e.what());
        return false;
    }
    return true;
}

// Columns come before rows in this signature but after them in extractPatchColors. A missing
// picture, a wrong number of corners or a lack of memory gives an empty list.
QList<QColor> TargetImage::imageColorExtraction(const QList<QPoint>& corners, int columns, int rows)
{
    if (!pixmap)
        return {};
    Logger* log = scannerLog();
    if (imagePath.isEmpty()) {
        log->error(LOG_LOCATION, QStringLiteral("Image Color Extraction failed because the could not find TIFF file path"));
        return {};
    }
    if (corners.size() != 4) {
        log->error(LOG_LOCATION, QStringLiteral("Error [imageColorExtraction] crop points number incorrect. Expected %1 but Got %2")
                                     .arg(QStringLiteral("4"))
                                     .arg(corners.size()));
        return {};
    }
    for (const QPoint& corner : corners)
        log->error(LOG_LOCATION, QStringLiteral("CROP MARK before extract x: %1 y : %2").arg(corner.x()).arg(corner.y()));
    QList<QColor> colours;
    try {
        colours = ImagePatchesColorExtractor::instance()->extractPatchColors(rows, columns, corners[0], corners[1],
                                                                            corners[2], corners[3], imageProcessor);
    } catch (const std::bad_alloc& e) {
        std::printf("%s\n", e.what());
        return {};
    }
    log->info(QStringLiteral("*************************COLORS EXTRACTED (R, G, B)*************************"));
    for (int i = 0; i < colours.size(); ++i)
        log->info(QStringLiteral("(%1) %2 %3 %4").arg(i).arg(colours[i].red()).arg(colours[i].green()).arg(colours[i].blue()));
    log->info(QStringLiteral("***************************************************************************"));
    return colours;
}

// Takes the corners from the crop mark items in the scene, not from cropPoints. Items come in
// stacking order, so they are sorted again before use.
QList<QColor> TargetImage::extractColorsFromCropMarks(const QList<QGraphicsItem*>& items)
{
    if (!pixmap || items.size() < 4)
        return {};
    QList<QPoint>& track = trackPoints();
    bool refused = false;
    for (QGraphicsItem* item : items) {
        if (!dynamic_cast<CropMarkItem*>(item))
            continue;
        const QPoint point(int(item->scenePos().x()), int(item->scenePos().y()));
        refused = !addCropPoint(track, point, imageBounds()) || refused;
    }
    if (refused) {
        track.clear();
        return {};
    }
    const QList<QPoint> corners = orderCropCorners(track);
    track.clear();
    const QList<QColor> colours = imageColorExtraction(corners, 22, 12);
    if (colours.isEmpty())
        scannerLog()->error(LOG_LOCATION, QStringLiteral("There was an Error extracting color patches from image."));
    return colours;
}

// Needs two things: the mean channel distance to the reference within the tolerance, and channels
// at most 50 apart. (255, 150, 255) is on average 35 from white but its channels differ by 105, so
// it fails even at a tolerance of 50.
bool TargetImage::isNearGray(const QColor& colour, const QColor& reference, int tolerance)
{
    const int r = colour.red(), g = colour.green(), b = colour.blue();
    const double mean = (std::abs(r - reference.red()) + std::abs(g - reference.green()) + std::abs(b - reference.blue())) / 3.0;
    return mean <= tolerance && std::abs(r - g) <= 50 && std::abs(r - b) <= 50 && std::abs(g - b) <= 50;
}

// Expects 24 colours running from white to black. Otherwise grayRampStatus records what was seen:
// 1 for a ramp from black to white, 3 when the ends differ by 25 to 190 on average, 0 for the
// rest. Ends of grey 200 and 80 differ by 120, so if neither end test passes the status is 3.
bool TargetImage::checkGrayRamp(const QList<QColor>& ramp)
{
    if (!WorkFlow::getScannerProfileWorkflow() || ramp.size() != 24)
        return false;
    const QColor first = ramp.first(), last = ramp.at(23);
    if (isNearGray(first, Qt::white, grayRampTolerance()) && isNearGray(last, Qt::black, 50))
        return true;
    if (isNearGray(first, Qt::black, grayRampTolerance()) && isNearGray(last, Qt::white, 50)) {
        grayRampStatus = 1;
        return false;
    }
    const double x = (std::abs(first.red() - last.red()) + std::abs(first.green() - last.green())
                      + std::abs(first.blue() - last.blue())) / 3.0;
    grayRampStatus = x >= 25 && x <= 190 ? 3 : 0;
    return false;
}

void TargetImage::refuseCropPoints(QGraphicsScene* scene, const QString& message)
{
    WorkFlow::showWarningMessage(message);
    if (auto* viewer = qobject_cast<ImageViewerScene*>(scene))
        viewer->removeOverlays();
}

// The workflow's patches are replaced only when the conversion succeeded, and before the stored
// reference for the kind is loaded.
bool TargetImage::handPatchesToWorkflow(const QList<QColor>& colours)
{
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    QList<Quvx::Patch> patches;
    QList<QColor> targets = colours;
    if (!Quvx::PatchVec(patches).addTargets(targets, Quvx::DEV_DEPENDENT_RGB) || !workflow)
        return false;
    workflow->patches() = patches;
    workflow->loadStoredReference(targetType());
    return true;
}

// Order matters: the crop points are checked first, then colours are read at the marks, then the
// ramp is judged, and the grids are drawn only once it passed. The early returns leave the
// workflow's patches alone.
bool TargetImage::extractPatches(QGraphicsScene* scene)
{
    if (!pixmap)
        return false;
    const OverrideCursor waitCursor(Qt::WaitCursor);
    const QString invalid = tr("The crop points are not valid. Please try again.");
    QList<QPoint> outlines;
    if (!cropPointsValid() || !getPatchGrid(outlines)) {
        refuseCropPoints(scene, invalid);
        return false;
    }
    removeUnusedCells(outlines, 4);
    QList<QColor> colours = extractColorsFromCropMarks(scene ? scene->items() : QList<QGraphicsItem*>());
    if (colours.isEmpty())
        return false;
    removeUnusedCells(colours, 1);
    QList<QPoint> rampOutlines;
    if (!getGrayRampGrid(rampOutlines)) {
        WorkFlow::showWarningMessage(tr("Could not find the gray ramp."));
        return false;
    }
    // getGrayRampGrid has just made sure that grayRampCorners is filled.
    const QList<QColor> ramp = imageColorExtraction(grayRampCorners, 24, 1);
    if (!checkGrayRamp(ramp))
        return false;
    auto* grid = new GridItem();
    grid->setPoints(outlines);
    scene->addItem(grid);
    if (!rampOutlines.isEmpty()) {
        auto* rampGrid = new GridItem();
        rampGrid->setPoints(rampOutlines);
        scene->addItem(rampGrid);
    }
    // Chart patches come first and the 24 ramp patches last; where 24 cells were removed that is
    // 240 + 24 = 264.
    return handPatchesToWorkflow(colours + ramp);
}

// Works like autoCrop but searches with the recognition library in currentPath, the rotated file
// if there is one, and logs under the caller's location.
bool TargetImage::recognizeChart(const QString& location)
{
    if (!pixmap)
        return false;
    clearCropPoints();
    int status = 0;
    QList<QPoint> found;
    recognizeCropMarks(found, currentPath, status, pixmap->width(), pixmap->height());
    if (status != 0) {
        scannerLog()->error(location,
                            QStringLiteral("Autocrop failed on image. Target=%1, File=%2.").arg(targetName(), imagePath));
    } else {
        clearCropPoints();
        sortCropPoints(found, cropPoints);
    }
    emit sgAutoCropComplete();
    return status == 0;
}

// The variant without a gray ramp: no cells are removed and no ramp is checked, so the colours are
// handed over as they were read.
bool TargetImage::extractChartPatches(QGraphicsScene* scene)
{
    if (!pixmap)
        return false;
    const OverrideCursor waitCursor(Qt::WaitCursor);
    QList<QPoint> outlines;
    if (!cropPointsValid() || !getPatchGrid(outlines)) {
        refuseCropPoints(scene, tr("The crop points are not valid. Please try again."));
        return false;
    }
    const QList<QColor> colours = extractColorsFromCropMarks(scene ? scene->items() : QList<QGraphicsItem*>());
    auto* grid = new GridItem();
    grid->setPoints(outlines);
    scene->addItem(grid);
    return handPatchesToWorkflow(colours);
}
