/*
 * Reads measured colours and attributes out of a device framework set by index. Two routines do
 * the lookup: valuesOf() collects the numbers of one colour space, and intAttributeOf() reads an
 * attribute of the first colour; the public getters choose the key. Ownership follows the function
 * names: what Copy or Create returns to a method is released there, what Get returns is not.
 */
#include "QuvMeasurementSetWrapper.h"

namespace {

// Key names of the framework, made once and kept for the run.
struct MeasurementKeys {
    QuvTypeRef lab = QuvConstStringCreateWithCString("Lab");
    QuvTypeRef xyz = QuvConstStringCreateWithCString("XYZ");
    QuvTypeRef yxY = QuvConstStringCreateWithCString("yxY");
    QuvTypeRef spectral = QuvConstStringCreateWithCString("Spectral");
    QuvTypeRef lux = QuvConstStringCreateWithCString("Lux");
    QuvTypeRef luxUpperCase = QuvConstStringCreateWithCString("LUX");
    QuvTypeRef row = QuvConstStringCreateWithCString("Row");
    QuvTypeRef column = QuvConstStringCreateWithCString("Column");
};

// The static is built on the first call, which C++ guarantees to happen once even with several
// threads; later calls return the same object.
const MeasurementKeys& keys()
{
    static const MeasurementKeys names;
    return names;
}

}

QuvMeasurementSetWrapper::QuvMeasurementSetWrapper(QuvTypeRef measurementSet)
    : m_measurementSet(measurementSet)
{
}

QuvMeasurementSetWrapper::~QuvMeasurementSetWrapper()
{
    QuvRelease(m_measurementSet);
}

int QuvMeasurementSetWrapper::count() const
{
    return int(QuvMeasurementSetGetCount(m_measurementSet));
}

QList<double> QuvMeasurementSetWrapper::labValues(int index) const
{
    return valuesOf(index, keys().lab);
}

QList<double> QuvMeasurementSetWrapper::xyzValues(int index) const
{
    return valuesOf(index, keys().xyz);
}

QList<double> QuvMeasurementSetWrapper::spectralValues(int index) const
{
    return valuesOf(index, keys().spectral);
}

double QuvMeasurementSetWrapper::lux(int index) const
{
    return firstValueOf(index, keys().lux);
}

double QuvMeasurementSetWrapper::luxUpperCase(int index) const
{
    return firstValueOf(index, keys().luxUpperCase);
}

// Gives -1 when the measurement, its first colour or the attribute is missing; column() behaves
// alike through intAttributeOf().
int QuvMeasurementSetWrapper::row(int index) const
{
    return intAttributeOf(index, keys().row);
}

int QuvMeasurementSetWrapper::column(int index) const
{
    return intAttributeOf(index, keys().column);
}

QList<double> QuvMeasurementSetWrapper::yxYValues(int index) const
{
    return valuesOf(index, keys().yxY);
}

// Makes a key for this one lookup and releases it after intAttributeOf() has used it; the shared
// keys from keys() must not be released that way.
int QuvMeasurementSetWrapper::intColorAttribute(int index, const QString& name) const
{
    QuvTypeRef key = QuvStringCreateWithCString(name.toUtf8().constData());
    const int value = intAttributeOf(index, key);
    QuvRelease(key);
    return value;
}

// Measurement, colour and attribute stay the set's.
int QuvMeasurementSetWrapper::intAttributeOf(int index, QuvTypeRef name) const
{
    QuvTypeRef measurement = QuvMeasurementSetGetMeasurementAtIndex(m_measurementSet, index);
    if (!measurement)
        return -1;
    QuvTypeRef color = QuvMeasurementGetColorAtIndex(measurement, 0);
    if (!color)
        return -1;
    QuvTypeRef attribute = QuvMeasurementColorGetAttribute(color, name);
    return attribute ? QuvStringGetIntValue(attribute) : -1;
}

// Converts each array element from text to double. No array for the colour space gives an empty
// list.
QList<double> QuvMeasurementSetWrapper::valuesOf(int index, QuvTypeRef colorSpace) const
{
    QList<double> values;
    QuvTypeRef measurement = QuvMeasurementSetGetMeasurementAtIndex(m_measurementSet, index);
    QuvTypeRef array = QuvMeasurementCopyColorValuesForColorSpace(measurement, colorSpace);
    const QuvIndex count = array ? QuvArrayGetCount(array) : 0;
    for (QuvIndex i = 0; i < count; ++i)
        values.append(QuvStringGetDoubleValue(QuvArrayGetValueAtIndex(array, i)));
    QuvRelease(array);
    return values;
}

// Reads the whole list to take its first number; an empty list gives -1.
double QuvMeasurementSetWrapper::firstValueOf(int index, QuvTypeRef colorSpace) const
{
    const QList<double> values = valuesOf(index, colorSpace);
    return values.isEmpty() ? -1.0 : values.first();
}
