#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QAbstractItemModel;
class QSortFilterProxyModel;

// One line of a quality standard: the bound a statistic must keep, the value
// last measured for it and the filter chain that picks the patches it is
// computed over. This class compares the raw value with the limit.
class Tolerance : public QObject
{
    Q_OBJECT
public:
    explicit Tolerance(const QString& name);
    Tolerance(const QString& name, double tolerance, double limit);
    ~Tolerance() override;

    // Stacks the filters on the source in list order; the source is not owned.
    void setSourceModel(QAbstractItemModel* source);
    // The last filter, or the source itself without filters.
    QAbstractItemModel* filteredModel() const { return chainEnd; }
    // Only asked of tolerances with values.
    virtual bool passes() const;

    QString name;
    QString description;
    double tolerance = 0.0;
    double limit = 0.0;
    bool hasValues = false;
    double measuredValue = 0.0;
    // Owned, in chain order.
    QList<QSortFilterProxyModel*> filters;
    QAbstractItemModel* chainEnd = nullptr;
};

// Judges the measured value taken to the nearest whole number against the tolerance.
class DeltaETolerance : public Tolerance
{
    Q_OBJECT
public:
    using Tolerance::Tolerance;
    bool passes() const override;
};

// Judges the measured value taken to the precision of the limit (whole or tenths).
class JapanDeltaETolerance : public DeltaETolerance
{
    Q_OBJECT
public:
    using DeltaETolerance::DeltaETolerance;
    bool passes() const override;
};

// A quality standard: its name and its tolerances by statistic number.
class StandardCriteria : public QObject
{
    Q_OBJECT
public:
    StandardCriteria() = default;
    ~StandardCriteria() override;

    // Sets the tolerance value (not the limit) of the statistic's line.
    void setTolerance(int statistic, double value);

    QString name;
    // Owned.
    QMap<int, Tolerance*> tolerances;
};
