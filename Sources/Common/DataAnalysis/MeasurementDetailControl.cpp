/*
 * Shows patch data sets in a tree and manages what lies behind it: the table, the filter chain and
 * the number delegate. setDataSets builds a fresh table, hangs the filters on it and hands the end
 * of the chain to the tree; until then detailModel is null and the show calls do nothing. Those
 * calls find a mapper by its index, let the table change its columns and then set the current
 * index again.
 */
#include "MeasurementDetailControl.h"

#include "MeasurementDetailModel.h"

#include <QEvent>
#include <QFontMetrics>

// With format 'g' and precision 3, 12.3456 prints as 12.3, and values from 1000 up switch to
// exponent form.
QString MeasurementDetailDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    return locale.toString(value.toDouble(), 'g', 3);
}

MeasurementDetailControl::MeasurementDetailControl(QWidget* parent)
    : QTreeView(parent)
    , delegate(new MeasurementDetailDelegate(this))
{
    setObjectName(QStringLiteral("_measurementDetailControl"));
    setRootIsDecorated(false);
    setItemDelegate(delegate);
}

MeasurementDetailControl::~MeasurementDetailControl()
{
    // The tree is detached first, then the filters go before the table they read from, so nothing
    // is left pointing at a deleted model.
    setModel(nullptr);
    delete delegate;
    qDeleteAll(proxies);
    delete detailModel;
}

bool MeasurementDetailControl::setDataSets(const QList<QList<Quvx::Patch>*>& dataSets)
{
    if (dataSets.isEmpty() || !dataSets.first() || dataSets.first()->isEmpty())
        return false;
    const int rows = dataSets.first()->size();
    for (const QList<Quvx::Patch>* set : dataSets) {
        if (!set || set->size() != rows)
            return false;
    }
    // The tree lets go of the filters before the table below them goes.
    MeasurementDetailModel* old = detailModel;
    setModel(old);

    detailModel = new MeasurementDetailModel(dataSets);
    detailModel->setHeaderHeight(QFontMetrics(font()).height());
    for (int row = 0; row < rows; ++row) {
        QList<QStandardItem*> cells;
        for (const QList<Quvx::Patch>* set : dataSets) {
            const Quvx::Patch& patch = set->at(row);
            auto* cell = new QStandardItem;
            cell->setData(QVariant::fromValue(patch), Qt::DisplayRole);
            cell->setData(QVariant::fromValue(new AnnotationData), MeasurementDetailModel::AnnotationRole);
            // The annotation and this copy are raw heap objects inside variants, which do not free
            // them; the table's destructor does.
            cell->setData(QVariant::fromValue(new Quvx::Patch(patch)), MeasurementDetailModel::PatchPointerRole);
            cells << cell;
        }
        detailModel->appendRow(cells);
    }
    // showMapper adds to and subtracts from this count, so the table starts at two columns even
    // for a single data set.
    detailModel->setColumnCount(2);
    // The caches take their size from the row count, so this has to follow the appending of the
    // rows.
    detailModel->resizeDeltaECaches();

    QAbstractItemModel* source = detailModel;
    // Wired from the table outwards: with filters P0 and P1, P1 reads the table, P0 reads P1 and
    // the tree shows P0.
    for (int i = proxies.size() - 1; i >= 0; --i) {
        proxies.at(i)->setSourceModel(source);
        source = proxies.at(i);
    }
    setModel(source);
    delete old;
    return true;
}

int MeasurementDetailControl::addProxy(QSortFilterProxyModel* proxy)
{
    // The filter joins the chain at the next setDataSets, where the sources are wired.
    proxies << proxy;
    return proxies.size();
}

void MeasurementDetailControl::keepCurrentIndex()
{
    const QModelIndex current = currentIndex();
    if (current.isValid())
        setCurrentIndex(current);
}

void MeasurementDetailControl::setDeviceColorKind(int kind)
{
    if (detailModel)
        detailModel->setDeviceColorKind(kind);
}

void MeasurementDetailControl::showMapperAt(int index, bool visible)
{
    if (!detailModel)
        return;
    detailModel->setMapperVisible(visible, detailModel->mapperAt(index));
    keepCurrentIndex();
}

void MeasurementDetailControl::showXyz(bool visible)
{
    // An index of -1 finds no mapper, so a table without XYZ columns ignores the call.
    showMapperAt(detailModel ? detailModel->xyzMapperIndex : -1, visible);
}

void MeasurementDetailControl::showYxy(bool visible)
{
    showMapperAt(detailModel ? detailModel->yxyMapperIndex : -1, visible);
}

void MeasurementDetailControl::showLab(bool visible)
{
    showMapperAt(detailModel ? detailModel->labMapperIndex : -1, visible);
}

void MeasurementDetailControl::showSpectral(bool visible)
{
    showMapperAt(detailModel ? detailModel->spectralMapperIndex : -1, visible);
}

void MeasurementDetailControl::showDeltaE(int type, bool visible, DataAnalysisModel* analysis)
{
    if (!detailModel)
        return;
    detailModel->showDeltaE(type, visible, analysis);
    keepCurrentIndex();
}

void MeasurementDetailControl::showDeltaH(bool visible, DataAnalysisModel* analysis)
{
    if (!detailModel)
        return;
    detailModel->showDeltaH(visible, analysis);
    keepCurrentIndex();
}

bool MeasurementDetailControl::event(QEvent* e)
{
    if (e->type() == QEvent::FontChange) {
        if (detailModel)
            detailModel->setHeaderHeight(QFontMetrics(font()).height());
        return true;
    }
    return QAbstractItemView::event(e);
}
