#include "MeasurementDetailModel.h"

#include "LabColorValue.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "SpectralColorValue.h"

#include <QAbstractItemModel>

DetailDataMapper::DetailDataMapper(bool visible, int columnCount)
    : visible(visible)
    , columnCount(columnCount)
{
}

DetailDataMapper::DetailDataMapper(bool visible, int columnCount, const QStringList& labels)
    : visible(visible)
    , columnCount(columnCount)
    , labels(labels)
{
}

DetailDataMapper::DetailDataMapper(bool visible, int columnCount, QAbstractItemModel* model)
    : visible(visible)
    , columnCount(columnCount)
    , model(model)
{
}

Quvx::MeasuredColorValue* DetailDataMapper::measuredValue(const Quvx::Patch& patch) const
{
    Quvx::MeasuredColorValue* measured = nullptr;
    return patch.measuredColor(m_measurementCondition, measured) ? measured : nullptr;
}

double DetailDataMapper::value(int column, const Quvx::Patch& patch)
{
    if (column < 0 || column >= columnCount)
        return NoValue;
    Quvx::MeasuredColorValue* measured = measuredValue(patch);
    Quvx::ColorValue* colorValue = nullptr;
    if (!measured || !measured->color().colorValue(colorSpace(), colorValue))
        return NoValue;
    const QVector<double>& coordinates = colorValue->coordinates();
    return column < coordinates.size() ? coordinates.at(column) : NoValue;
}

bool DetailDataMapper::cellValue(int, int, double& out)
{
    out = 0.0;
    return false;
}

double DetailDataMapper::result(int, QAbstractItemModel*, bool)
{
    return 0.0;
}

double DetailDataMapper::calculate(QAbstractItemModel*, int, int*)
{
    return 0.0;
}

bool DetailDataMapper::prepare(const Quvx::Patch&)
{
    return false;
}

bool DetailDataMapper::setIlluminant(QuvIlluminantType illuminant)
{
    m_illuminant = illuminant;
    return true;
}

bool DetailDataMapper::setObserver(QuvObserverType observer)
{
    m_observer = observer;
    return true;
}

const QString& DetailDataMapper::label(int column) const
{
    static const QString none;
    return column >= 0 && column < labels.size() ? labels.at(column) : none;
}

void DetailDataMapper::setLabels(const QStringList& newLabels)
{
    if (newLabels.size() == columnCount) {
        labels = newLabels;
        return;
    }
    Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Must provide %1 labels to this data mapper.").arg(columnCount));
}

bool DetailDataMapper::getPatchInfo(int row, int column, Quvx::Patch& patch)
{
    const QString prefix = QStringLiteral("DetailDataMapper::getPatchInfo(row=%1, col=%2): ").arg(row).arg(column);
    if (!model) {
        Logger::mainLog()->error(LOG_LOCATION, prefix + QStringLiteral("no model."));
        return false;
    }
    const QModelIndex index = model->index(row, column);
    if (!index.isValid()) {
        Logger::mainLog()->error(LOG_LOCATION, prefix + QStringLiteral("index is invalid."));
        return false;
    }
    patch = index.data(MeasurementDetailModel::PatchRole).value<Quvx::Patch>();
    return true;
}

double LabDataMapper::value(int column, const Quvx::Patch& patch)
{
    if (column < 0 || column >= columnCount)
        return NoValue;
    Quvx::MeasuredColorValue* measured = measuredValue(patch);
    if (!measured)
        return NoValue;
    Quvx::ColorValue* stored = nullptr;
    if (!measured->color().colorValue(kQuvColorSpace_Lab, stored)) {
        Quvx::ColorValue* spectral = nullptr;
        Quvx::SpectralColorValue* spectrum = nullptr;
        if (!measured->color().colorValue(kQuvColorSpace_Spectral, spectral) || !spectral->toSpectral(spectrum))
            return NoValue;
        auto* lab = new Quvx::LabColorValue();
        if (!spectrum->convertTo(*lab, m_illuminant, m_observer)) {
            delete lab;
            return NoValue;
        }
        measured->addColorValue(lab);
        stored = lab;
    }
    const QVector<double>& coordinates = stored->coordinates();
    return column < coordinates.size() ? coordinates.at(column) : NoValue;
}

bool LabDataMapper::prepare(const Quvx::Patch& patch)
{
    Quvx::MeasuredColorValue* measured = measuredValue(patch);
    Quvx::ColorValue* stored = nullptr;
    if (measured && !measured->color().colorValue(kQuvColorSpace_Lab, stored))
        value(0, patch);
    return true;
}

bool LabDataMapper::setIlluminant(QuvIlluminantType illuminant)
{
    if (illuminant != kQuvIlluminant_D50 && illuminant != kQuvIlluminant_D65) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Illuminant type %1 is not supported.").arg(illuminant));
        return false;
    }
    m_illuminant = illuminant;
    return true;
}

bool LabDataMapper::setObserver(QuvObserverType observer)
{
    if (observer != kQuvObserver_CIE1931_2deg && observer != kQuvObserver_CIE1964_10deg) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Observer angle %1 is not supported.").arg(observer));
        return false;
    }
    m_observer = observer;
    return true;
}

MeasurementDetailModel::MeasurementDetailModel(const QList<QList<Quvx::Patch>*>&, QObject* parent)
    : QStandardItemModel(parent)
{
    qRegisterMetaType<AnnotationData*>("AnnotationData*");
    qRegisterMetaType<MeasurementDetailModel*>("MeasurementDetailModel*");
}

MeasurementDetailModel::~MeasurementDetailModel()
{
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            QStandardItem* cell = item(row, column);
            if (!cell)
                continue;
            delete cell->data(PatchPointerRole).value<Quvx::Patch*>();
            delete cell->data(AnnotationRole).value<AnnotationData*>();
        }
    }
}

QStandardItem* MeasurementDetailModel::cellItem(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return item(index.row(), index.column());
}

QVariant MeasurementDetailModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return QVariant();
    if (role == AnnotationRole || role == PatchRole) {
        QStandardItem* cell = cellItem(index);
        if (!cell)
            return QVariant();
        return role == AnnotationRole ? cell->data(AnnotationRole) : cell->data(Qt::DisplayRole);
    }
    if (role != Qt::DisplayRole || !item(index.row(), 0))
        return QVariant();
    return index.column() == 0 ? QVariant(index.row() + 1) : QVariant();
}

Quvx::Patch* MeasurementDetailModel::getPatch(const QModelIndex& index) const
{
    QStandardItem* cell = cellItem(index);
    if (!cell)
        return nullptr;
    const QVariant stored = cell->data(PatchPointerRole);
    return stored.canConvert<Quvx::Patch*>() ? stored.value<Quvx::Patch*>() : nullptr;
}
