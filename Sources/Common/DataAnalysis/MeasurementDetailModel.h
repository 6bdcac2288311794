#pragma once

#include "ColorValueTypes.h"
#include "DetailTableRoles.h"
#include "Patch.h"

#include <Quartzel.h>

#include <QColor>
#include <QList>
#include <QObject>
#include <QStandardItemModel>
#include <QStringList>

class DataAnalysisModel;
class QAbstractItemModel;

// The highlight of one cell of the detail table: the statistics mark the
// patches they point out, and the patch grid draws them in the colour.
class AnnotationData : public QObject
{
    Q_OBJECT
public:
    bool marked = false;
    QColor color;
};

// One group of columns of the detail table: how many there are, their
// labels and how a cell's number is read from the cell's patch. Reads the
// measured colour of one measurement condition.
class DetailDataMapper : public QObject
{
    Q_OBJECT
public:
    // No value for the cell.
    static constexpr double NoValue = -9999.999;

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

    bool rowValue = false;
    QAbstractItemModel* model = nullptr;
    QStringList labels;
    eIlluminationMode m_measurementCondition = ILLUMINATION_M2;
    QuvColorSpace m_colorSpace = kQuvColorSpace_None;
    // Set before any conversion asks for them: D50 and the 2-degree observer.
    QuvObserverType m_observer = kQuvObserver_CIE1931_2deg;
    QuvIlluminantType m_illuminant = kQuvIlluminant_D50;
    DataAnalysisModel* m_dataAnalysisModel = nullptr;
};

// L*, a* and b* of the measured colour; a spectrum is converted under the
// mapper's illuminant (D50 or D65) and observer and the result kept in the patch.
class LabDataMapper : public DetailDataMapper
{
    Q_OBJECT
public:
    using DetailDataMapper::DetailDataMapper;

    double value(int column, const Quvx::Patch& patch) override;
    bool prepare(const Quvx::Patch& patch) override;
    bool setIlluminant(QuvIlluminantType illuminant) override;
    bool setObserver(QuvObserverType observer) override;
};

// The table behind the patch-by-patch detail list: one row per patch
// position, data set A in column 0 and B in column 1. Each cell item holds
// its patch by value (display role), an AnnotationData (AnnotationRole) and
// an owned heap copy of the patch (PatchPointerRole); the model owns the
// annotations and the copies.
class MeasurementDetailModel : public QStandardItemModel
{
    Q_OBJECT
public:
    static constexpr int PatchRole = DetailTable::PatchRole;
    static constexpr int AnnotationRole = DetailTable::AnnotationRole;
    static constexpr int PatchPointerRole = DetailTable::PatchPointerRole;

    // The data sets' patches, A first.
    explicit MeasurementDetailModel(const QList<QList<Quvx::Patch>*>& dataSets, QObject* parent = nullptr);
    ~MeasurementDetailModel() override;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The patch copy of the cell; null for an invalid index or a cell without one.
    Quvx::Patch* getPatch(const QModelIndex& index) const;

private:
    QStandardItem* cellItem(const QModelIndex& index) const;
};

Q_DECLARE_METATYPE(AnnotationData*)
Q_DECLARE_METATYPE(MeasurementDetailModel*)
