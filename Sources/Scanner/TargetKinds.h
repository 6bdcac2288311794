/*
 * Tells the shared scanning code of TargetImage how one printed target differs from another: each
 * class answers questions about its names, resolution, engine code, crop marks and gray ramp,
 * mostly with constants. The IT8.7 classes stop there and inherit the operations. The HCT and
 * Swatchel classes also replace the patch grid, the colour sampling and the extraction, and the
 * Swatchel ones the automatic cropping too. Names are built in the constructors and handed out by
 * reference.
 */
#pragma once

#include "TargetImage.h"

// The sixteen scanner target kinds: the IT8.7 targets of the maker, Kodak,
// Sorrel and LaserSoft (numbers 2 to 12, the shared algorithms of
// TargetImage), the HutchColor HCT targets (13 to 15, their own 22 x 29 grid
// and orientation test) and the maker's two Swatchel reference charts (0 and
// 1, found by the target-recognition library, a grid over the whole chart).

// The engine code of the IT8.7 kinds other than Kodak: 7 for the 264-patch
// layout, 10 for any other count.
inline int it8EngineCode(int patchCount)
{
    // The match is exact: 263, 265 and 0 patches all give 10.
    return patchCount == 264 ? 7 : 10;
}

// Reference chart of 4 rows by 6 cells, kind 0. Its extraction uses no gray ramp, but the ramp
// questions still need answers: they are pure virtual in the base, and without them the class
// could not be instantiated.
class QuorvaneSwatchel24Image : public TargetImage
{
    Q_OBJECT
public:
    explicit QuorvaneSwatchel24Image(const QString& path);
    ~QuorvaneSwatchel24Image() override;

    int targetType() const override { return 0; }
    // The reference points at the member and is valid as long as this image exists; a caller that
    // outlives the image needs a copy.
    const QString& targetName() const override { return m_name; }
    const QString& targetShortName() const override { return m_shortName; }
    int recommendedResolution() const override { return 300; }
    // Both reference charts ignore the patch count and return their own kind number.
    int engineTargetType(int) const override { return 0; }
    int cropMarkThreshold() const override { return 150; }
    int grayRampOverhang() const override { return 45; }
    int grayRampDepth() const override { return 120; }
    int grayRampTolerance() const override { return 50; }
    bool autoCrop() override;
    bool extractPatches(QGraphicsScene* scene) override;
    bool getPatchGrid(QList<QPoint>& points) override;
    QList<QColor> imageColorExtraction(const QList<QPoint>& corners, int columns, int rows) override;

private:
    QString m_name;
    QString m_shortName;
};

// Reference chart of 10 rows by 14 cells, kind 1. Its numeric answers match those of the 24-cell
// chart apart from kind number and engine code; the real difference is the grid size in
// getPatchGrid and imageColorExtraction.
class QuorvaneSwatchelSGImage : public TargetImage
{
    Q_OBJECT
public:
    explicit QuorvaneSwatchelSGImage(const QString& path);
    ~QuorvaneSwatchelSGImage() override;

    int targetType() const override { return 1; }
    const QString& targetName() const override { return m_name; }
    const QString& targetShortName() const override { return m_shortName; }
    int recommendedResolution() const override { return 300; }
    int engineTargetType(int) const override { return 1; }
    int cropMarkThreshold() const override { return 150; }
    int grayRampOverhang() const override { return 45; }
    int grayRampDepth() const override { return 120; }
    int grayRampTolerance() const override { return 50; }
    bool autoCrop() override;
    bool extractPatches(QGraphicsScene* scene) override;
    bool getPatchGrid(QList<QPoint>& points) override;
    QList<QColor> imageColorExtraction(const QList<QPoint>& corners, int columns, int rows) override;

private:
    QString m_name;
    QString m_shortName;
};

// Reflective IT8.7 target, kind 2, with the operations inherited. The Sorrel and LaserSoft
// reflective classes hold their own copies of the same numbers, so a changed ramp or threshold
// value here does not reach them.
class QuorvaneReflectiveImage : public TargetImage
{
    Q_OBJECT
public:
    explicit QuorvaneReflectiveImage(const QString& path);
    ~QuorvaneReflectiveImage() override;

    int targetType() const override { return 2; }
    const QString& targetName() const override { return m_name; }
    const QString& targetShortName() const override { return m_shortName; }
    int recommendedResolution() const override { return 200; }
    int engineTargetType(int patchCount) const override { return it8EngineCode(patchCount); }
    int cropMarkThreshold() const override { return 150; }
    int grayRampOverhang() const override { return 45; }
    int grayRampDepth() const override { return 120; }
    int grayRampTolerance() const override { return 50; }

private:
    QString m_name;
    QString m_shortName;
};

// Transmissive counterpart, kind 3. Compared with kind 2 it recommends 300 instead of 200, and its
// ramp has overhang 50 instead of 45 and tolerance 75 instead of 50; ramp depth and crop mark
// threshold are equal.
class QuorvaneTransmissiveImage : public TargetImage
{
    Q_OBJECT
public:
    explicit QuorvaneTransmissiveImage(const QString& path);
    ~QuorvaneTransmissiveImage() override;

    int targetType() const override { return 3; }
    const QString& targetName() const override { return m_name; }
    const QString& targetShortName() const override { return m_shortName; }
    int recommendedResolution() const override { return 300; }
    int engineTargetType(int patchCount) const override { return it8EngineCode(patchCount); }
    int cropMarkThreshold() const override { return 150; }
    int grayRampOverhang() const override { return 50; }
    int grayRampDepth() const override { return 120; }
    int grayRampTolerance() const override { return 75; }

private:
    QString m_name;
    QString m_shortName;
};

// Reflective Kodak target, kind 4. It departs from the other reflective IT8.7 kinds in ramp
// overhang, 50 instead of 45, and in ramp tolerance, 80 instead of 50.
class KodakReflectiveImage : public TargetImage
{
    Q_OBJECT
public:
    explicit KodakReflectiveImage(const QString& path);
    ~KodakReflectiveImage() override;

    int targetType() const override { return 4; }
    const QString& targetName() const override { return m_name; }
    const QString& targetShortName() const override { return m_shortName; }
    int recommendedResolution() const override { return 200; }
    // The Kodak kinds return 7 whatever the count, where it8EngineCode would give 10 for anything
    // but 264.
    int engineTargetType(int) const override { return 7; }
    int cropMarkThreshold() const override { return 150; }
    int grayRampOverhang() const override { return 50; }
    int grayRampDepth() const override { return 120; }
    int grayRampTolerance() const override { return 80; }

private:
    QString m_name;
    QString m_shortName;
};

// Kodak 4x5 transparency, kind 5. Ramp and crop mark values are those of the Kodak reflective
// target; kind number, names and the recommended resolution, 300 instead of 200, differ.
class KodakTransmissiveImage : public TargetImage
{
    Q_OBJECT
public:
    explicit KodakTransmissiveImage(const QString& path);
    ~KodakTransmissiveImage() override;

    int targetType() const override { return 5; }
    const QString& targetName() const override { return m_name; }
    const QString& targetShortName() const override { return m_shortName; }
    int recommendedResolution() const override { return 300; }
    int engineTargetType(int) const override { return 7; }
    int cropMarkThreshold() const override { return 150; }
    int grayRampOverhang() const override { return 50; }
    int grayRampDepth() const override { return 120; }
    int grayRampTolerance() const override { return 80; }

private:
    QString m_name;
    QString m_shortName;
};

// Kodak 35mm transparency, kind 6, the one kind with its own crop mark threshold (100, elsewhere
// 150), ramp depth (85, elsewhere 120) and ramp overhang (40, elsewhere 45 or 50). Its tolerance
// of 80 is shared with the other Kodak kinds.
class Kodak35mmTransmissiveImage : public TargetImage
{
    Q_OBJECT
public:
    explicit Kodak35mmTransmissiveImage(const QString& path);
    ~Kodak35mmTransmissiveImage() override;

    int targetType() const override { return 6; }
    const QString& targetName() const override { return m_name; }
    const QString& targetShortName() const override { return m_shortName; }
    int recommendedResolution() const override { return 800; }
    int engineTargetType(int) const override { return 7; }
    int cropMarkThreshold() const override { return 100; }
    int grayRampOverhang() const override { return 40; }
    int grayRampDepth() const override { return 85; }
    int grayRampTolerance() const override { return 80; }

private:
    QString m_name;
    QString m_shortName;
};

// Reflective target, kind 7, with the answers of kind 2 except for the number and the long name.
// The short names are equal, so code that must tell them apart needs targetType or targetName.
class SorrelReflectiveImage : public TargetImage
{
    Q_OBJECT
public:
    explicit SorrelReflectiveImage(const QString& path);
    ~SorrelReflectiveImage() override;

    int targetType() const override { return 7; }
    const QString& targetName() const override { return m_name; }
    const QString& targetShortName() const override { return m_shortName; }
    int recommendedResolution() const override { return 200; }
    int engineTargetType(int patchCount) const override { return it8EngineCode(patchCount); }
    int cropMarkThreshold() const override { return 150; }
    int grayRampOverhang() const override { return 45; }
    int grayRampDepth() const override { return 120; }
    int grayRampTolerance() const override { return 50; }

private:
    QString m_name;
    QString m_shortName;
};

// 4x5 transparency, kind 8, with the same resolution, threshold and ramp values as kind 3.
class Sorrel4x5TransmissiveImage : public TargetImage
{
    Q_OBJECT
public:
    explicit Sorrel4x5TransmissiveImage(const QString& path);
    ~Sorrel4x5TransmissiveImage() override;

    int targetType() const override { return 8; }
    const QString& targetName() const override { return m_name; }
    const QString& targetShortName() const override { return m_shortName; }
    int recommendedResolution() const override { return 300; }
    int engineTargetType(int patchCount) const override { return it8EngineCode(patchCount); }
    int cropMarkThreshold() const override { return 150; }
    int grayRampOverhang() const override { return 50; }
    int grayRampDepth() const override { return 120; }
    int grayRampTolerance() const override { return 75; }

private:
    QString m_name;
    QString m_shortName;
};

// 35mm transparency, kind 9. Compared with kind 8 the one numeric setting that changes is the
// resolution, 800 instead of 300; threshold and ramp values stay, unlike those of the Kodak 35mm
// target.
class Sorrel35mmTransmissiveImage : public TargetImage
{
    Q_OBJECT
public:
    explicit Sorrel35mmTransmissiveImage(const QString& path);
    ~Sorrel35mmTransmissiveImage() override;

    int targetType() const override { return 9; }
    const QString& targetName() const override { return m_name; }
    const QString& targetShortName() const override { return m_shortName; }
    int recommendedResolution() const override { return 800; }
    int engineTargetType(int patchCount) const override { return it8EngineCode(patchCount); }
    int cropMarkThreshold() const override { return 150; }
    int grayRampOverhang() const override { return 50; }
    int grayRampDepth() const override { return 120; }
    int grayRampTolerance() const override { return 75; }

private:
    QString m_name;
    QString m_shortName;
};

// Reflective target, kind 10, with the settings of kinds 2 and 7. The engine code again follows
// the patch count, so a caller has to know the count before asking.
class LaserSoftReflectiveImage : public TargetImage
{
    Q_OBJECT
public:
    explicit LaserSoftReflectiveImage(const QString& path);
    ~LaserSoftReflectiveImage() override;

    int targetType() const override { return 10; }
    const QString& targetName() const override { return m_name; }
    const QString& targetShortName() const override { return m_shortName; }
    int recommendedResolution() const override { return 200; }
    int engineTargetType(int patchCount) const override { return it8EngineCode(patchCount); }
    int cropMarkThreshold() const override { return 150; }
    int grayRampOverhang() const override { return 45; }
    int grayRampDepth() const override { return 120; }
    int grayRampTolerance() const override { return 50; }

private:
    QString m_name;
    QString m_shortName;
};

// 4x5 transparency, kind 11, with the settings of kinds 3 and 8. A ramp value meant for all three
// has to be changed in three classes.
class LaserSoft4x5TransmissiveImage : public TargetImage
{
    Q_OBJECT
public:
    explicit LaserSoft4x5TransmissiveImage(const QString& path);
    ~LaserSoft4x5TransmissiveImage() override;

    int targetType() const override { return 11; }
    const QString& targetName() const override { return m_name; }
    const QString& targetShortName() const override { return m_shortName; }
    int recommendedResolution() const override { return 300; }
    int engineTargetType(int patchCount) const override { return it8EngineCode(patchCount); }
    int cropMarkThreshold() const override { return 150; }
    int grayRampOverhang() const override { return 50; }
    int grayRampDepth() const override { return 120; }
    int grayRampTolerance() const override { return 75; }

private:
    QString m_name;
    QString m_shortName;
};

// 35mm transparency, kind 12, equal to kind 9 in its numbers apart from the kind itself.
class LaserSoft35mmTransmissiveImage : public TargetImage
{
    Q_OBJECT
public:
    explicit LaserSoft35mmTransmissiveImage(const QString& path);
    ~LaserSoft35mmTransmissiveImage() override;

    int targetType() const override { return 12; }
    const QString& targetName() const override { return m_name; }
    const QString& targetShortName() const override { return m_shortName; }
    int recommendedResolution() const override { return 800; }
    int engineTargetType(int patchCount) const override { return it8EngineCode(patchCount); }
    int cropMarkThreshold() const override { return 150; }
    int grayRampOverhang() const override { return 50; }
    int grayRampDepth() const override { return 120; }
    int grayRampTolerance() const override { return 75; }

private:
    QString m_name;
    QString m_shortName;
};

// HutchColor target, kind 13, and the base of the two transmissive ones. Grid, sampling and
// extraction are replaced together because they share the layout of 22 rows by 29 cells.
// Orientation is judged from the first and last colours, so extractPatches does not itself call
// the gray ramp methods.
class HutchColorHCTReflectiveImage : public TargetImage
{
    Q_OBJECT
public:
    explicit HutchColorHCTReflectiveImage(const QString& path);
    ~HutchColorHCTReflectiveImage() override;

    int targetType() const override { return 13; }
    const QString& targetName() const override { return m_name; }
    const QString& targetShortName() const override { return m_shortName; }
    int recommendedResolution() const override { return 200; }
    int engineTargetType(int) const override { return 11; }
    int cropMarkThreshold() const override { return 150; }
    int grayRampOverhang() const override { return 45; }
    int grayRampDepth() const override { return 120; }
    int grayRampTolerance() const override { return 50; }
    bool extractPatches(QGraphicsScene* scene) override;
    bool getPatchGrid(QList<QPoint>& points) override;
    QList<QColor> imageColorExtraction(const QList<QPoint>& corners, int columns, int rows) override;

    // Takes the cells without patches out of a row-by-row outline list of 29 cells per row.
    static void removeEmptyCells(QList<QPoint>& points);
    // Rows and columns count from 0 and both ends are included: the range 0, 2, 0, 13 takes 12
    // cells, or 48 points. A range whose last value lies below its first takes nothing.
    static void removeCellRange(QList<QPoint>& points, int firstRow, int firstColumn, int lastRow, int lastColumn);

protected:
    // Protected rather than private, because the two derived constructors write their own texts
    // into these members.
    QString m_name;
    QString m_shortName;
};

class HutchColorHCTTransmissiveImage : public HutchColorHCTReflectiveImage
{
    Q_OBJECT
public:
    explicit HutchColorHCTTransmissiveImage(const QString& path);
    ~HutchColorHCTTransmissiveImage() override;

    int targetType() const override { return 14; }
    int recommendedResolution() const override { return 300; }
};

// Kind 15, built like kind 14 but with 800 as its resolution. A change to the grid or the empty
// cells in the reflective class takes effect in both.
class HutchColorHCT35mmTransmissiveImage : public HutchColorHCTReflectiveImage
{
    Q_OBJECT
public:
    explicit HutchColorHCT35mmTransmissiveImage(const QString& path);
    ~HutchColorHCT35mmTransmissiveImage() override;

    int targetType() const override { return 15; }
    int recommendedResolution() const override { return 800; }
};
