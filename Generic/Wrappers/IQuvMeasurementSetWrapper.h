#pragma once

#include <QList>
#include <QString>

// Reading one measurement set of the device framework by measurement index.
// Every reading answers an empty list or -1 when the set has no such value.
class IQuvMeasurementSetWrapper
{
public:
    virtual ~IQuvMeasurementSetWrapper() = default;

    virtual int count() const = 0;
    virtual QList<double> labValues(int index) const = 0;
    virtual QList<double> xyzValues(int index) const = 0;
    virtual QList<double> spectralValues(int index) const = 0;
    virtual double lux(int index) const = 0;
    virtual double luxUpperCase(int index) const = 0;
    virtual int row(int index) const = 0;
    virtual int column(int index) const = 0;
    virtual QList<double> yxYValues(int index) const = 0;
    virtual int intColorAttribute(int index, const QString& name) const = 0;
};
