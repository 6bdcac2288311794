#pragma once

#include "ColorValueTypes.h"
#include "Patch.h"

#include <Quartzel.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class DataAnalysisModel;
class QAbstractItemModel;

namespace Quvx {
class ColorValue;
class MeasuredColorValue;
}

// Titles of the colour-difference columns, translated in the QObject context.
namespace DetailColumnTitles {
QString deltaE2000();
QString deltaE94();
QString deltaE76();
QString deltaECMC();
QString japanColor76();
QString japanColor2000();
}

// One group of columns of the detail table: how many there are, their
// labels and how a cell's number is read from the cell's patch. Value
// mappers read one coordinate of a colour value of the patch; row-value
// mappers compute one number per row from both patches of the row.
class DetailDataMapper : public QObject
{
    Q_OBJECT
public:
    // No value for the cell.
    static constexpr double NoValue = -9999.999;
    // A row the Japan Color rules leave out of the statistics.
    static constexpr double ExcludedRow = -999.0;

    DetailDataMapper(bool visible, int columnCount);
    DetailDataMapper(bool visible, int columnCount, const QStringList& labels);
    DetailDataMapper(bool visible, int columnCount, QAbstractItemModel* model);

    virtual QuvColorSpace colorSpace() const { return m_colorSpace; }
    virtual bool isRowValue() const { return rowValue; }
    // Coordinate `column` of the measured value of the mapper's colour space.
    virtual double value(int column, const Quvx::Patch& patch);
    virtual bool cellValue(int row, int column, double& out);
    virtual double result(int row, QAbstractItemModel* model, bool deltaH);
    virtual double calculate(QAbstractItemModel* model, int column, int* count);
    virtual bool prepare(const Quvx::Patch& patch);
    virtual void setMeasurementCondition(eIlluminationMode condition) { m_measurementCondition = condition; }
    virtual eIlluminationMode measurementCondition() const { return m_measurementCondition; }
    virtual bool setIlluminant(QuvIlluminantType illuminant);
    virtual QuvIlluminantType illuminant() const { return m_illuminant; }
    virtual bool setObserver(QuvObserverType observer);
    virtual QuvObserverType observer() const { return m_observer; }
    virtual const QString& label(int column) const;
    virtual void setDataAnalysisModel(DataAnalysisModel* model) { m_dataAnalysisModel = model; }
    virtual DataAnalysisModel* dataAnalysisModel() const { return m_dataAnalysisModel; }
    virtual void setRowValue(bool isRowValue) { rowValue = isRowValue; }

    void setLabels(const QStringList& labels);
    // The patch of cell (row, column) of the mapper's model.
    bool getPatchInfo(int row, int column, Quvx::Patch& patch);

    bool visible;
    int columnCount;

protected:
    // The measured value of the mapper's condition; null when there is none.
    Quvx::MeasuredColorValue* measuredValue(const Quvx::Patch& patch) const;
    bool columnInRange(int column) const { return column >= 0 && column < columnCount; }
    static double coordinate(const Quvx::ColorValue* value, int column);
    // Coordinate `column` of the patch's first target value, whatever its space.
    static double firstTargetCoordinate(const Quvx::Patch& patch, int column);

    bool rowValue = false;
    QAbstractItemModel* model = nullptr;
    QStringList labels;
    eIlluminationMode m_measurementCondition = ILLUMINATION_M2;
    QuvColorSpace m_colorSpace = kQuvColorSpace_None;
    // Used by spectral conversions unless set otherwise: D50 and the 2-degree observer.
    QuvObserverType m_observer = kQuvObserver_CIE1931_2deg;
    QuvIlluminantType m_illuminant = kQuvIlluminant_D50;
    DataAnalysisModel* m_dataAnalysisModel = nullptr;
};

// The device values of the patch's first target colour, whatever its colour
// space: C, M, Y, K and up to four extra inks.
class CmyknDataMapper : public DetailDataMapper
{
    Q_OBJECT
public:
    using DetailDataMapper::DetailDataMapper;
    double value(int column, const Quvx::Patch& patch) override;
};

// R, G and B of the patch's first target colour.
class RgbDataMapper : public DetailDataMapper
{
    Q_OBJECT
public:
    using DetailDataMapper::DetailDataMapper;
    double value(int column, const Quvx::Patch& patch) override;
};

// The measured values below use the stored value of their colour space; a
// patch with only a spectrum gets the converted value added, so that the
// next request finds it stored.

// X, Y and Z of the measured colour.
class XyzDataMapper : public DetailDataMapper
{
    Q_OBJECT
public:
    using DetailDataMapper::DetailDataMapper;
    double value(int column, const Quvx::Patch& patch) override;
};

// Y, x and y of the measured colour.
class YxyDataMapper : public DetailDataMapper
{
    Q_OBJECT
public:
    using DetailDataMapper::DetailDataMapper;
    double value(int column, const Quvx::Patch& patch) override;
};

// L*, a* and b* of the measured colour; a spectrum is converted under the
// mapper's illuminant (D50 or D65) and observer.
class LabDataMapper : public DetailDataMapper
{
    Q_OBJECT
public:
    using DetailDataMapper::DetailDataMapper;

    double value(int column, const Quvx::Patch& patch) override;
    // Adds the L*a*b* value of the mapper's settings to a patch that has none.
    bool prepare(const Quvx::Patch& patch) override;
    // Replaces an L*a*b* value made for another illuminant or observer by the
    // one the patch's spectrum gives under the mapper's; false when nothing
    // is replaced (no spectrum, or the value already fits).
    bool reconvert(const Quvx::Patch& patch);
    bool setIlluminant(QuvIlluminantType illuminant) override;
    bool setObserver(QuvObserverType observer) override;
};

// Lightness, chroma and hue of the measured colour; from the stored L*a*b*
// value, else from the spectrum under D50 and the 2-degree observer.
class LchDataMapper : public DetailDataMapper
{
    Q_OBJECT
public:
    using DetailDataMapper::DetailDataMapper;
    double value(int column, const Quvx::Patch& patch) override;
};

// The spectral values of the measured colour, one column per wavelength.
class SpectralDataMapper : public DetailDataMapper
{
    Q_OBJECT
public:
    SpectralDataMapper(bool visible, int columnCount);
    SpectralDataMapper(bool visible, int columnCount, const QStringList& labels);
    SpectralDataMapper(bool visible, int columnCount, QAbstractItemModel* model);
};

// The detail table's blank column beside the patch; it has no numbers.
class PatchDataMapper : public DetailDataMapper
{
    Q_OBJECT
public:
    using DetailDataMapper::DetailDataMapper;
    ~PatchDataMapper() override;

    struct Entry
    {
        QVariant value;
        QObject* object = nullptr; // owned
    };

    // One empty entry per patch; entries beyond the new size are freed.
    void setPatchCount(int count);
    int patchCount() const { return static_cast<int>(m_entries.size()); }

private:
    std::vector<Entry> m_entries;
};

// The mean of a column of any model; -999 values are skipped.
class MeanDataMapper : public DetailDataMapper
{
    Q_OBJECT
public:
    using DetailDataMapper::DetailDataMapper;
    double calculate(QAbstractItemModel* model, int column, int* count) override;
};

// The population standard deviation of a column about `mean`; every row counts.
class StandardDeviationDataMapper : public DetailDataMapper
{
    Q_OBJECT
public:
    using DetailDataMapper::DetailDataMapper;
    double calculate(QAbstractItemModel* model, int column, int* count) override;

    double mean = 0.0;
};
