#pragma once

#include "ByFirstColorSpace.h"
#include "Patch.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QVector>

namespace Quvx {

// Operations on a caller's list of patches, in place: exchange with the
// colour engine, queries, averaging and calibration standards. The list
// must outlive the object, which neither copies nor owns it. Operations that
// are refused for bad input leave the list as it was.
class PatchVec : public QObject
{
    Q_OBJECT
public:
    explicit PatchVec(QList<Patch>& patches);
    ~PatchVec() override;

    Patch& operator[](unsigned long i) { return m_patches[static_cast<int>(i)]; }

    // Engine handles of the patches' values, appended to out; they belong to
    // the values and are used within one operation.
    bool quvTargets(QVector<_QuvColor*>& out);
    bool quvTargets(QuvColorSpace colorSpace, QVector<_QuvColor*>& out);
    bool quvMeasurements(eIlluminationMode condition, QuvColorSpace colorSpace, QVector<_QuvColor*>& out);
    // Per patch, the first value of its measurement of the condition whose
    // colour space is listed. False, without a log line, at the first patch
    // without one; the handles appended so far stay in out.
    bool quvMeasurements(eIlluminationMode condition, const QVector<QuvColorSpace>& colorSpaces,
                         QVector<_QuvColor*>& out);
    // The engine handle of a value measured under the condition; emissive
    // (display) readings carry the engine's emissive mark, so that documents
    // describe them as emitted light. Null when the engine makes no colour.
    static _QuvColor* quvMeasured(ColorValue& value, eIlluminationMode condition);

    // Engine colours in: read, never kept.
    bool quvSetTargets(_QuvColor* const* colors, unsigned long count);
    bool quvAddTargets(_QuvColor* const* colors, unsigned long count);
    bool quvSetMeasurements(eIlluminationMode condition, _QuvColor* const* colors, unsigned long count);
    bool quvAddMeasurements(eIlluminationMode condition, _QuvColor* const* colors, unsigned long count);
    // Appends the first value of every measured colour of every patch, in
    // patch order and within a patch in the order it holds them, whatever
    // their condition. The handles stay the values'. False at the first
    // measured colour without a value (logged; what was appended stays).
    bool quvCombineMeasurements(QVector<_QuvColor*>& out);
    // Colours of 72 coordinates: an M2 spectrum, then an M0 spectrum.
    bool quvAddCombinedMeasurements(_QuvColor* const* colors, unsigned long count);

    // The list becomes one patch per screen colour with an RGB or CMYK target.
    bool addTargets(QList<QColor>& colours, DevDependentColorSpace_e colorSpace);
    bool newPatches(unsigned long count);
    bool copyPatches(QList<Patch>& other);
    // values[i] goes to patch i (ownership passes; null entries are skipped).
    bool setMeasurements(QVector<MeasuredColorValue*>& values);
    bool updateTargetRgbDisplay();
    // Each patch gets a device target converted from its spectral target.
    bool updateTargetsWithProfile(const QString& profilePath);
    void clearTargets();
    void clearMeasurements();
    int rowCount();
    int columnCount();
    void convertToZeroOrigin();
    QuvColorSpace targetColorSpace() const;

    // Queries; each is false for an empty list.
    bool hasTargetColor(QuvColorSpace colorSpace) const;
    bool hasMeasuredColor(const ByFirstColorSpace& selector) const;
    bool hasIncompleteMeasuredColor(const ByFirstColorSpace& selector) const;
    bool hasAtLeastOneMeasuredColor(const ByFirstColorSpace& selector) const;
    bool hasMeasuredColor(const ByFirstColorSpace& selector, eIlluminationMode condition) const;
    bool hasMeasurementCondition(eIlluminationMode condition) const;
    bool hasMeasurementConditions(const QVector<eIlluminationMode>& conditions) const;
    bool getMeasurementConditions(IlluminationModeList& out);

    // Averaging: sum every list into an empty one, then divide by their number.
    bool sumMeasurements(QList<Patch>& other, QString& errorText);
    bool divideMeasurements(int count);
    bool averageWhitePoint(Patch& white, QuvColorSpace colorSpace);
    bool hasTargetWhitePatch(Patch* white);
    bool hasEqualTargets(const QList<Patch>& other, QuvColorSpace colorSpace, double tolerance);
    int indexOfTarget(ColorValue* value, int start);

    // Calibration standards of the spectral measurements.
    bool declareCalibration(eDeviceCalibrationStandard standard);
    bool convertCalibration(eDeviceCalibrationStandard standard);

private:
    // Values read from engine colours; empty after a failure.
    static QVector<ColorValue*> valuesOf(_QuvColor* const* colors, unsigned long count);
    // Appends a patch with the index and answers it.
    Patch& appendPatch(int index);
    static void computeDisplayColors(ColorValue* value);
    bool checkSumLayout(const QList<Patch>& other, QString& errorText) const;

    QList<Patch>& m_patches;
};

}
