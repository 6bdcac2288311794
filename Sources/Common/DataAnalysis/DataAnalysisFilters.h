#pragma once

#include <QtGlobal>
#include <QMap>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QString>

#include <vector>

// Filters stacked on the measurement detail table. Each only accepts or
// rejects source rows; columns and sorting are left to QSortFilterProxyModel.

// Rows whose colour difference (column 2) is at or above the threshold, or
// below it when acceptAbove is false. A NaN difference is always rejected.
class ThresholdProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    using QSortFilterProxyModel::invalidateFilter;

    double threshold = 0.0;
    bool acceptAbove = true;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};

// Rows whose patch has a four-coordinate target among the held colours.
// Colours are compared by their coordinates times 100, truncated.
class TargetSetProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit TargetSetProxyModel(int colorSpace);

    virtual bool addColorValue(const std::vector<double>& coordinates);
    virtual bool addColorValue(double c, double m, double y, double k);

    // "0 0 0 0 " for paper white.
    static QString targetKey(const std::vector<double>& coordinates);

    QMap<QString, bool> targetKeys;
    int colorSpace;
    int coordinateCount;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};

// Rows whose patch number (row + 1) is in the mask; every row when the mask is empty.
class IndexMaskProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit IndexMaskProxyModel(const QSet<int>& mask);

    QSet<int> mask;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};

// Rows whose CMYK target is a balanced grey or a pure black below 100.
class GraysProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};

// Rows whose CMYK target is a three-colour grey: no black, magenta and
// yellow equal, cyan above them by at most half (25 19 19, 50 40 40,
// 75 66 66 and the like), none of them solid.
class ColoredGraysProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    static bool isColoredGray(const QVector<double>& cmyk);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};

// Base of the patch-set filters of the Japan Color wedges: the patch-set
// keys ("c%1m%2y%3k%4", coordinates times 100, truncated) of a patch set.
class BaseJapanColorPatchSetModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    QMap<QString, int> patchSetKeys;
};

// Every row with a four-coordinate target; rows whose target is not in the
// patch set are traced in the debug output.
class AllPatchProxyModel : public BaseJapanColorPatchSetModel
{
    Q_OBJECT
public:
    using BaseJapanColorPatchSetModel::BaseJapanColorPatchSetModel;

    static QString patchSetKey(const QVector<double>& cmyk);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};
