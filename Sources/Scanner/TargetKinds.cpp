/*
 * Builds the sixteen target kinds and implements the operations that the HCT targets and the two
 * reference charts replace. Each constructor lets its base class set up first, then stores a
 * translated long name and an untranslated short one. For an HCT target, extractPatches checks the
 * crop points, lays out the grid, drops the cells without patches, adds the grid to the scene,
 * reads the colours, tests the orientation and hands the colours to the workflow. The reference
 * charts fix their grid size and leave recognition and extraction to shared helpers of
 * TargetImage.
 */
#include "TargetKinds.h"

#include "ImagePatchesColorExtractor.h"
#include "GridItem.h"
#include "ImageProcessor.h"
#include "Logger.h"
#include "OverrideCursor.h"
#include "WorkFlow.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPixmap>

#include <cstdio>
#include <new>

namespace {

// Looks the text up in one context for all kinds while the object is being built. The result is
// stored, so a later language change leaves existing names as they are; without a translation Qt
// returns the text itself.
QString kindName(const char* text)
{
    return QCoreApplication::translate("TargetImage", text);
}

}

QuorvaneSwatchel24Image::QuorvaneSwatchel24Image(const QString& path)
    : TargetImage(path)
{
    m_name = kindName("Quorvane Swatchel 24");
    m_shortName = QStringLiteral("Swatchel 24 ") + reflectiveSuffix;
    // The pointer is declared as null, so this line relies on the base constructor having set it,
    // also for prototypes made with an empty path.
    imageProcessor->edgeAlignedGrid = true;
}

QuorvaneSwatchel24Image::~QuorvaneSwatchel24Image() = default;

QuorvaneSwatchelSGImage::QuorvaneSwatchelSGImage(const QString& path)
    : TargetImage(path)
{
    m_name = kindName("Quorvane Swatchel SG");
    m_shortName = QStringLiteral("Swatchel SG ") + reflectiveSuffix;
    imageProcessor->edgeAlignedGrid = true;
}

QuorvaneSwatchelSGImage::~QuorvaneSwatchelSGImage() = default;

QuorvaneReflectiveImage::QuorvaneReflectiveImage(const QString& path)
    : TargetImage(path)
{
    m_name = kindName("Quorvane Reflective");
    // The Sorrel and LaserSoft reflective kinds build the same short name, so it cannot tell the
    // three apart; targetType can.
    m_shortName = QStringLiteral("IT8.7/2") + reflectiveSuffix;
}

QuorvaneReflectiveImage::~QuorvaneReflectiveImage() = default;

QuorvaneTransmissiveImage::QuorvaneTransmissiveImage(const QString& path)
    : TargetImage(path)
{
    m_name = kindName("Quorvane Transparency 4x5");
    m_shortName = QStringLiteral("IT8.7/1") + transmissiveSuffix;
}

QuorvaneTransmissiveImage::~QuorvaneTransmissiveImage() = default;

KodakReflectiveImage::KodakReflectiveImage(const QString& path)
    : TargetImage(path)
{
    m_name = kindName("Kodak Reflective");
    m_shortName = QStringLiteral("IT8.7/2") + reflectiveSuffix + QStringLiteral(", ") + QStringLiteral("Q60");
}

KodakReflectiveImage::~KodakReflectiveImage() = default;

KodakTransmissiveImage::KodakTransmissiveImage(const QString& path)
    : TargetImage(path)
{
    m_name = kindName("Kodak Transparency 4x5");
    m_shortName = QStringLiteral("IT8.7/1") + transmissiveSuffix + QStringLiteral(", ") + QStringLiteral("Q60");
}

KodakTransmissiveImage::~KodakTransmissiveImage() = default;

Kodak35mmTransmissiveImage::Kodak35mmTransmissiveImage(const QString& path)
    : TargetImage(path)
{
    m_name = kindName("Kodak Transparency 35mm");
    m_shortName = QStringLiteral("IT8.7/1") + transmissiveSuffix + QStringLiteral(", ") + QStringLiteral("Q60E3");
}

Kodak35mmTransmissiveImage::~Kodak35mmTransmissiveImage() = default;

SorrelReflectiveImage::SorrelReflectiveImage(const QString& path)
    : TargetImage(path)
{
    m_name = kindName("Sorrel Reflective");
    m_shortName = QStringLiteral("IT8.7/2") + reflectiveSuffix;
}

SorrelReflectiveImage::~SorrelReflectiveImage() = default;

Sorrel4x5TransmissiveImage::Sorrel4x5TransmissiveImage(const QString& path)
    : TargetImage(path)
{
    m_name = kindName("Sorrel Transparency 4x5");
    m_shortName = QStringLiteral("IT8.7/1") + transmissiveSuffix;
}

Sorrel4x5TransmissiveImage::~Sorrel4x5TransmissiveImage() = default;

Sorrel35mmTransmissiveImage::Sorrel35mmTransmissiveImage(const QString& path)
    : TargetImage(path)
{
    m_name = kindName("Sorrel Transparency 35mm");
    m_shortName = QStringLiteral("IT8.7/1") + transmissiveSuffix;
}

Sorrel35mmTransmissiveImage::~Sorrel35mmTransmissiveImage() = default;

LaserSoftReflectiveImage::LaserSoftReflectiveImage(const QString& path)
    : TargetImage(path)
{
    m_name = kindName("LaserSoft Reflective");
    m_shortName = QStringLiteral("IT8.7/2") + reflectiveSuffix;
}

LaserSoftReflectiveImage::~LaserSoftReflectiveImage() = default;

LaserSoft4x5TransmissiveImage::LaserSoft4x5TransmissiveImage(const QString& path)
    : TargetImage(path)
{
    m_name = kindName("LaserSoft Transparency 4x5");
    m_shortName = QStringLiteral("IT8.7/1") + transmissiveSuffix;
}

LaserSoft4x5TransmissiveImage::~LaserSoft4x5TransmissiveImage() = default;

LaserSoft35mmTransmissiveImage::LaserSoft35mmTransmissiveImage(const QString& path)
    : TargetImage(path)
{
    m_name = kindName("LaserSoft Transparency 35mm");
    m_shortName = QStringLiteral("IT8.7/1") + transmissiveSuffix;
}

LaserSoft35mmTransmissiveImage::~LaserSoft35mmTransmissiveImage() = default;

HutchColorHCTReflectiveImage::HutchColorHCTReflectiveImage(const QString& path)
    : TargetImage(path)
{
    m_name = kindName("HutchColor HCT Reflective");
    m_shortName = QStringLiteral("HCT ") + reflectiveSuffix;
}

HutchColorHCTReflectiveImage::~HutchColorHCTReflectiveImage() = default;

// The reflective constructor runs first and fills both names with its own texts; the assignments
// here replace them, and the inherited accessors return the new ones.
HutchColorHCTTransmissiveImage::HutchColorHCTTransmissiveImage(const QString& path)
    : HutchColorHCTReflectiveImage(path)
{
    m_name = kindName("HutchColor HCT 4x5 Transmissive");
    m_shortName = QStringLiteral("HCT 4x5") + transmissiveSuffix;
}

HutchColorHCTTransmissiveImage::~HutchColorHCTTransmissiveImage() = default;

HutchColorHCT35mmTransmissiveImage::HutchColorHCT35mmTransmissiveImage(const QString& path)
    : HutchColorHCTReflectiveImage(path)
{
    m_name = kindName("HutchColor HCT 35mm Transmissive");
    m_shortName = QStringLiteral("HCT 35mm") + transmissiveSuffix;
}

HutchColorHCT35mmTransmissiveImage::~HutchColorHCT35mmTransmissiveImage() = default;

// The HCT targets: 22 rows of 29 cells, sampled between the crop marks moved
// 13 pixels outwards, drawn edge-aligned between them moved 13 pixels inwards.

bool HutchColorHCTReflectiveImage::getPatchGrid(QList<QPoint>& points)
{
    if (!pixmap || cropPoints.size() != 4)
        return false;
    // Each corner moves towards the middle: a top-left point (100, 100) becomes (113, 113) and a
    // bottom-right point (900, 700) becomes (887, 687). The signs depend on the order of the crop
    // points.
    cropPoints[0] += QPoint(13, 13);
    cropPoints[1] += QPoint(-13, 13);
    cropPoints[2] += QPoint(13, -13);
    cropPoints[3] += QPoint(-13, -13);
    try {
        points = ImagePatchesColorExtractor::instance()->getPatchSampleAreas(22, 29, cropPoints[0], cropPoints[1],
                                                                           cropPoints[2], cropPoints[3], true);
    } catch (const std::bad_alloc& e) {
        std::printf("%s\n", e.what());
        return false;
    }
    return true;
}

QList<QColor> HutchColorHCTReflectiveImage::imageColorExtraction(const QList<QPoint>& corners, int, int)
{
    QList<QPoint> moved = corners;
    if (moved.size() == 4) {
        // The signs are opposite to those in getPatchGrid, so (100, 100) at the top left becomes
        // (87, 87). A list without exactly four points goes on unmoved.
        moved[0] += QPoint(-13, -13);
        moved[1] += QPoint(13, -13);
        moved[2] += QPoint(-13, 13);
        moved[3] += QPoint(13, 13);
    }
    // The qualified name reaches the base version; a plain call would come back to this override.
    // The caller's counts are ignored, and columns come before rows here.
    return TargetImage::imageColorExtraction(moved, 29, 22);
}

void HutchColorHCTReflectiveImage::removeCellRange(QList<QPoint>& points, int firstRow, int firstColumn, int lastRow,
                                                   int lastColumn)
{
    // Both loops run downwards because an erase shifts everything behind it; going upwards, the
    // next index would already point one cell too far.
    for (int row = lastRow; row >= firstRow; --row) {
        for (int column = lastColumn; column >= firstColumn; --column) {
            // A cell has four outline points: row 21, column 16 gives (21 * 29 + 16) * 4 = 2500,
            // so points 2500 to 2503 go. A cell reaching past the end of the list is skipped.
            const int index = (row * 29 + column) * 4;
            if (index + 4 <= points.size())
                points.erase(points.begin() + index, points.begin() + index + 4);
        }
    }
}

// Back to front, so that the cells still to go keep their places.
void HutchColorHCTReflectiveImage::removeEmptyCells(QList<QPoint>& points)
{
    // The fixed positions expect the full list of 638 cells; 98 go and 540 remain, which is 2160
    // points. A second run on the same list would take out cells that hold patches.
    removeCellRange(points, 21, 16, 21, 23);
    removeCellRange(points, 21, 2, 21, 13);
    removeCellRange(points, 20, 1, 20, 12);
    removeCellRange(points, 19, 0, 19, 12);
    // Rows 12 to 18 lose their first and last cell, as do rows 2 to 9 further down. Column 28 goes
    // first, because taking out column 0 would move it. Rows 1, 10 and 11 stay complete.
    for (int row = 18; row >= 12; --row) {
        removeCellRange(points, row, 28, row, 28);
        removeCellRange(points, row, 0, row, 0);
    }
    for (int row = 9; row >= 2; --row) {
        removeCellRange(points, row, 28, row, 28);
        removeCellRange(points, row, 0, row, 0);
    }
    removeCellRange(points, 0, 16, 0, 26);
    removeCellRange(points, 0, 2, 0, 13);
}

bool HutchColorHCTReflectiveImage::extractPatches(QGraphicsScene* scene)
{
    if (!pixmap)
        return false;
    const OverrideCursor waitCursor(Qt::WaitCursor);
    QList<QPoint> points;
    // The short circuit keeps getPatchGrid from running on crop points that failed the check.
    if (!cropPointsValid() || !getPatchGrid(points)) {
        refuseCropPoints(scene, tr("The crop points are not valid. Please try again."));
        return false;
    }
    removeEmptyCells(points);
    auto* grid = new GridItem();
    grid->setPoints(points);
    // The scene takes ownership of the grid. It is added before the colours are read, so the item
    // list passed on includes it.
    scene->addItem(grid);
    const QList<QColor> colours = extractColorsFromCropMarks(scene->items());
    // This is the full 22 x 29 grid, not the 540 cells drawn, and the test also guards the index
    // 637 below.
    if (colours.size() != 638)
        return false;
    // The first colour must be strictly lighter than the last; equal lightness is refused too.
    if (!(colours.first().lightness() > colours.at(637).lightness())) {
        refuseCropPoints(scene, tr("Please rotate and rescan your target before you try again."));
        return false;
    }
    return handPatchesToWorkflow(colours);
}

// The reference charts.

bool QuorvaneSwatchel24Image::autoCrop()
{
    return recognizeChart(LOG_LOCATION);
}

bool QuorvaneSwatchel24Image::getPatchGrid(QList<QPoint>& points)
{
    if (!pixmap || cropPoints.size() != 4)
        return false;
    // The 24 cells lie straight between the crop points, without the 13-pixel shift of the HCT
    // targets. Rows come first here, while imageColorExtraction passes the same layout with
    // columns first.
    points = ImagePatchesColorExtractor::instance()->getPatchSampleAreas(4, 6, cropPoints[0], cropPoints[1],
                                                                       cropPoints[2], cropPoints[3], true);
    return true;
}

QList<QColor> QuorvaneSwatchel24Image::imageColorExtraction(const QList<QPoint>& corners, int, int)
{
    return TargetImage::imageColorExtraction(corners, 6, 4);
}

bool QuorvaneSwatchel24Image::extractPatches(QGraphicsScene* scene)
{
    return extractChartPatches(scene);
}

bool QuorvaneSwatchelSGImage::autoCrop()
{
    return recognizeChart(LOG_LOCATION);
}

bool QuorvaneSwatchelSGImage::getPatchGrid(QList<QPoint>& points)
{
    if (!pixmap || cropPoints.size() != 4)
        return false;
    // 10 rows of 14 cells make 140. imageColorExtraction repeats the layout as 14 columns and 10
    // rows, so the two have to change together.
    points = ImagePatchesColorExtractor::instance()->getPatchSampleAreas(10, 14, cropPoints[0], cropPoints[1],
                                                                       cropPoints[2], cropPoints[3], true);
    return true;
}

QList<QColor> QuorvaneSwatchelSGImage::imageColorExtraction(const QList<QPoint>& corners, int, int)
{
    return TargetImage::imageColorExtraction(corners, 14, 10);
}

bool QuorvaneSwatchelSGImage::extractPatches(QGraphicsScene* scene)
{
    return extractChartPatches(scene);
}
