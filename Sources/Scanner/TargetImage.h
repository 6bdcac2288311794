#pragma once

#include "Patch.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>

class ImageProcessor;
class QGraphicsItem;
struct _QuvCoordinates;
class QGraphicsScene;
class QPixmap;

// One scanned reference target: the scan file, its picture, the kind of
// printed target it shows and the four crop points that frame its patch
// field (top-left, top-right, bottom-left, bottom-right, image pixels). Each
// of the sixteen target kinds is a subclass that answers the nine per-kind
// questions and may replace some of the shared operations.
class TargetImage : public QObject
{
    Q_OBJECT
public:
    ~TargetImage() override;

    virtual int targetType() const = 0;
    virtual const QString& targetName() const = 0;
    virtual const QString& targetShortName() const = 0;
    virtual int recommendedResolution() const = 0;
    virtual int engineTargetType(int patchCount) const = 0;
    virtual int cropMarkThreshold() const = 0;
    virtual int grayRampOverhang() const = 0;
    virtual int grayRampDepth() const = 0;
    virtual int grayRampTolerance() const = 0;

    virtual bool isCompressed();
    virtual bool getResolution(double& horizontal, double& vertical);
    virtual bool rotate(double degrees);
    virtual bool autoCrop();
    virtual bool extractPatches(QGraphicsScene* scene);
    virtual bool getPatchGrid(QList<QPoint>& points);
    virtual bool getGrayRampGrid(QList<QPoint>& points);
    virtual QList<QColor> imageColorExtraction(const QList<QPoint>& corners, int columns, int rows);

    // A new image of the kind (0-15), owned by the caller; null (and a main-log
    // error) for any other number.
    static TargetImage* create(const QString& path, int kind);
    // One image of each kind, made with an empty path, in the order of the kind list.
    static const QList<TargetImage*>& targetPrototypes();
    static QString nameForType(int kind);
    static QString shortNameForType(int kind);

    // Empties the crop points and the ramp corners and clears the scanner
    // workflow's patch targets.
    void clearCropPoints();
    // Checks and orders four corner points into result; false (and a log
    // line) when a point is refused.
    bool sortCropPoints(const QList<QPoint>& points, QList<QPoint>& result);
    // Whether the corners at top-left and bottom-right are right angles within 2 degrees.
    bool checkCropPoints(const QList<QPoint>& points);
    bool cropPointsValid();
    // The chart's corners found by the target-recognition library, in the
    // order top-left, top-right, bottom-right, bottom-left; status 0 when found.
    QList<QPoint>& recognizeCropMarks(QList<QPoint>& result, const QString& path, int& status, double width,
                                      double height);
    QList<QPoint> cropMarkCoordinates(const QString& path, _QuvCoordinates* reference, int& engineStatus);
    // Drops the cells without patches of the Kodak layout (and of kinds 0 and 1).
    void removeUnusedCells(QList<QPoint>& points, int entriesPerCell);
    void removeUnusedCells(QList<QColor>& colours, int entriesPerCell);
    void removeUnusedPatches(QList<Quvx::Patch>& patches, int entriesPerCell);

    bool computeGrayRampCorners();
    QList<QColor> extractColorsFromCropMarks(const QList<QGraphicsItem*>& items);
    // True when the ramp runs from white to black; otherwise sets grayRampStatus.
    bool checkGrayRamp(const QList<QColor>& ramp);
    static bool isNearGray(const QColor& colour, const QColor& reference, int tolerance);

    // The picture for display; null for an image made with an empty path.
    QPixmap* pixmap = nullptr;
    const QString imagePath;
    QString currentPath;
    QString transmissiveSuffix;
    QString reflectiveSuffix;
    QList<QPoint> cropPoints;
    ImageProcessor* imageProcessor = nullptr;
    QList<QPoint> grayRampCorners;
    // 1 reversed ramp, 3 gamma too high, 0 upside down; 2 not judged.
    int grayRampStatus = 2;

signals:
    void sgAutoCropComplete();

protected:
    explicit TargetImage(const QString& path);

    // The steps every kind's extraction ends with: RGB target patches from the
    // colours replace the workflow's patches, which then loads the reference.
    bool handPatchesToWorkflow(const QList<QColor>& colours);
    // Warns of crop points that are not valid and clears the scene's overlays.
    void refuseCropPoints(QGraphicsScene* scene, const QString& message);
    // The image's width and height as an allowed-points rectangle.
    QRect imageBounds() const;
    // The reference charts: corners from the target-recognition library, a
    // grid laid over the whole chart, no ramp and no orientation test.
    bool recognizeChart(const QString& location);
    bool extractChartPatches(QGraphicsScene* scene);

private:
    template <typename Entry>
    void removeCells(QList<Entry>& entries, int entriesPerCell, bool always);
};
