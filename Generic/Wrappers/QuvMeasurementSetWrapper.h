#pragma once

#include "IQuvMeasurementSetWrapper.h"

#include "QuorvaneDevice/QuorvaneDevice.h"

// One measurement set of the device framework, as the instrument layer hands
// it on. The wrapper takes over the set reference it is made with and gives
// it back when deleted; whoever receives the wrapper deletes it.
class QuvMeasurementSetWrapper : public IQuvMeasurementSetWrapper
{
public:
    explicit QuvMeasurementSetWrapper(QuvTypeRef measurementSet);
    ~QuvMeasurementSetWrapper() override;
    QuvMeasurementSetWrapper(const QuvMeasurementSetWrapper&) = delete;
    QuvMeasurementSetWrapper& operator=(const QuvMeasurementSetWrapper&) = delete;

    int count() const override;
    QList<double> labValues(int index) const override;
    QList<double> xyzValues(int index) const override;
    QList<double> spectralValues(int index) const override;
    // The first "Lux" value; -1 when there is none.
    double lux(int index) const override;
    // The first "LUX" value (a key of its own); -1 when there is none.
    double luxUpperCase(int index) const override;
    int row(int index) const override;
    int column(int index) const override;
    QList<double> yxYValues(int index) const override;
    // The attribute of the measurement's first colour as an int, or -1.
    int intColorAttribute(int index, const QString& name) const override;

private:
    QList<double> valuesOf(int index, QuvTypeRef colorSpace) const;
    double firstValueOf(int index, QuvTypeRef colorSpace) const;
    int intAttributeOf(int index, QuvTypeRef name) const;

    QuvTypeRef m_measurementSet = nullptr;
};
