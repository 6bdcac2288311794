#pragma once

#include "Patch.h"

#include <QList>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTreeView>

class DataAnalysisModel;
class MeasurementDetailModel;

// Prints every number of the detail table with three significant digits.
class MeasurementDetailDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

// A plain filter between the detail table and a view.
class MeasurementDetailProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    MeasurementDetailProxyModel() = default;
};

// The tree that shows the measurement detail table patch by patch. It owns
// the table, its delegate and an optional chain of filters between the
// table and the tree (the first filter added is the one shown).
class MeasurementDetailControl : public QTreeView
{
    Q_OBJECT
public:
    explicit MeasurementDetailControl(QWidget* parent = nullptr);
    ~MeasurementDetailControl() override;

    // A new table over the data sets (A first); false, nothing changed, for
    // no data set, an empty A or sets of different lengths.
    bool setDataSets(const QList<QList<Quvx::Patch>*>& dataSets);
    // Takes ownership; returns the chain's new length.
    int addProxy(QSortFilterProxyModel* proxy);

    void setDeviceColorKind(int kind);
    void showXyz(bool visible);
    void showYxy(bool visible);
    void showLab(bool visible);
    void showSpectral(bool visible);
    void showDeltaE(int type, bool visible, DataAnalysisModel* analysis);
    void showDeltaH(bool visible, DataAnalysisModel* analysis);

    MeasurementDetailModel* detailModel = nullptr;
    MeasurementDetailDelegate* delegate = nullptr;
    QList<QSortFilterProxyModel*> proxies;

protected:
    bool event(QEvent* event) override;

private:
    void showMapperAt(int index, bool visible);
    // Keeps the selected row selected and in view after columns changed.
    void keepCurrentIndex();
};
