// C interface: measurement sets, measurements and their colours.

#include "Messages_p.h"

#include <QLocale>

#include <cstring>

using namespace quvdev;

namespace {

Ref<StringObject> numberText(double value)
{
    return makeString(QString::number(value, 'g', 10));
}

}

extern "C" {

// Null or an object of another kind gives 0, the same answer as an empty set.
QuvIndex QuvMeasurementSetGetCount(QuvTypeRef set)
{
    MeasurementSetObject* s = objectCast<MeasurementSetObject>(set);
    return s ? QuvIndex(s->measurements.size()) : 0;
}

// The result is borrowed: ref() adds no reference, so a caller that keeps the measurement beyond
// the life of the set must retain it. Valid indexes run from 0 to count - 1; others give null.
QuvTypeRef QuvMeasurementSetGetMeasurementAtIndex(QuvTypeRef set, QuvIndex index)
{
    MeasurementSetObject* s = objectCast<MeasurementSetObject>(set);
    if (!s || index < 0 || size_t(index) >= s->measurements.size())
        return nullptr;
    return s->measurements[size_t(index)].ref();
}

QuvIndex QuvMeasurementGetColorCount(QuvTypeRef measurement)
{
    MeasurementObject* m = objectCast<MeasurementObject>(measurement);
    return m ? QuvIndex(m->colors.size()) : 0;
}

QuvTypeRef QuvMeasurementGetColorAtIndex(QuvTypeRef measurement, QuvIndex index)
{
    MeasurementObject* m = objectCast<MeasurementObject>(measurement);
    if (!m || index < 0 || size_t(index) >= m->colors.size())
        return nullptr;
    return m->colors[size_t(index)].ref();
}

// Compares the text of the space, not the object, so any string with equal text finds the colour.
// The result is borrowed from the measurement.
QuvTypeRef QuvMeasurementGetColorForColorSpace(QuvTypeRef measurement, QuvTypeRef colorSpace)
{
    MeasurementObject* m = objectCast<MeasurementObject>(measurement);
    return m && colorSpace ? toRef(m->colorForSpace(textOf(fromRef(colorSpace)))) : nullptr;
}

// Gives one entry per colour in colour order, so a space used by two colours appears twice.
// release() hands the array's reference to the caller, who must release it.
QuvTypeRef QuvMeasurementCopyColorSpaces(QuvTypeRef measurement)
{
    MeasurementObject* m = objectCast<MeasurementObject>(measurement);
    if (!m)
        return nullptr;
    auto spaces = Ref<ArrayObject>::adopt(new ArrayObject);
    for (const auto& color : m->colors)
        spaces->append(color->colorSpace.get());
    return spaces.release();
}

QuvTypeRef QuvMeasurementCopyColorValuesForColorSpace(QuvTypeRef measurement, QuvTypeRef colorSpace)
{
    // The lookup gives null for a wrong measurement, a null space or no match, and objectCast
    // passes null through, so the one check below covers all three.
    MeasurementColorObject* color = objectCast<MeasurementColorObject>(QuvMeasurementGetColorForColorSpace(measurement, colorSpace));
    if (!color)
        return nullptr;
    auto values = Ref<ArrayObject>::adopt(new ArrayObject);
    // The temporary from numberText gives up its reference at the end of the statement, so the
    // array has to hold its own.
    for (double value : color->values)
        values->append(numberText(value).get());
    return values.release();
}

QuvTypeRef QuvMeasurementGetMode(QuvTypeRef measurement)
{
    MeasurementObject* m = objectCast<MeasurementObject>(measurement);
    return m ? m->mode.ref() : nullptr;
}

QuvIndex QuvMeasurementColorGetNumberOfValues(QuvTypeRef color)
{
    MeasurementColorObject* c = objectCast<MeasurementColorObject>(color);
    return c ? QuvIndex(c->values.size()) : 0;
}

// count is in doubles, not bytes, and must match exactly. For a colour with 3 values, 3 copies
// them and returns 1, while 2 or 4 returns 0 and leaves the buffer untouched. A colour without
// values also returns 0.
int QuvMeasurementColorGetDoubleValues(QuvTypeRef color, double* values, QuvIndex count)
{
    MeasurementColorObject* c = objectCast<MeasurementColorObject>(color);
    if (!c || !values || count <= 0 || size_t(count) != c->values.size())
        return 0;
    std::memcpy(values, c->values.data(), sizeof(double) * c->values.size());
    return 1;
}

QuvTypeRef QuvMeasurementColorCopySpectralRange(QuvTypeRef color)
{
    MeasurementColorObject* c = objectCast<MeasurementColorObject>(color);
    if (!c || !c->hasSpectralRange)
        return nullptr;
    auto range = Ref<ArrayObject>::adopt(new ArrayObject);
    // Given entries are passed on as they are, however many there are; otherwise the range is two
    // texts, start first, so 380 and 730 become "380" and "730".
    if (!c->spectralRangeEntries.empty()) {
        for (const Ref<StringObject>& entry : c->spectralRangeEntries)
            range->append(entry.get());
    } else {
        range->append(numberText(c->spectralStart).get());
        range->append(numberText(c->spectralEnd).get());
    }
    return range.release();
}

// Null stands for a wrong colour, a null key or a missing attribute alike; a found value is
// borrowed from the colour.
QuvTypeRef QuvMeasurementColorGetAttribute(QuvTypeRef color, QuvTypeRef key)
{
    MeasurementColorObject* c = objectCast<MeasurementColorObject>(color);
    return c && key ? toRef(c->attribute(textOf(fromRef(key)))) : nullptr;
}

QuvTypeRef QuvMeasurementColorGetColorSpace(QuvTypeRef color)
{
    MeasurementColorObject* c = objectCast<MeasurementColorObject>(color);
    return c ? c->colorSpace.ref() : nullptr;
}

}
