#include "MeasuredColor.h"

namespace Quvx {

MeasuredColor::MeasuredColor(const MeasuredColor& other)
    : QVector<MeasuredColorValue*>()
{
    copy(other);
}

MeasuredColor::~MeasuredColor()
{
    releaseAllMeasuredColors();
}

void MeasuredColor::copy(const MeasuredColor& other)
{
    if (&other == this)
        return;
    reserve(size() + other.size());
    for (const MeasuredColorValue* value : other)
        append(new MeasuredColorValue(*value));
}

MeasuredColor& MeasuredColor::operator=(const MeasuredColor& other)
{
    if (&other != this) {
        releaseAllMeasuredColors();
        copy(other);
    }
    return *this;
}

MeasuredColor& MeasuredColor::operator=(const MeasuredColorValue* value)
{
    if (value)
        setMeasuredColorValue(new MeasuredColorValue(*value));
    return *this;
}

int MeasuredColor::indexOfCondition(eIlluminationMode condition) const
{
    for (int i = 0; i < size(); ++i) {
        if (at(i)->measurementCondition() == condition)
            return i;
    }
    return -1;
}

bool MeasuredColor::setMeasuredColorValue(MeasuredColorValue* value)
{
    if (!value)
        return false;
    const int index = indexOfCondition(value->measurementCondition());
    if (index < 0) {
        append(value);
        return true;
    }
    MeasuredColorValue* replaced = at(index);
    if (replaced != value) {
        (*this)[index] = value;
        delete replaced;
    }
    return true;
}

bool MeasuredColor::measuredColorValue(eIlluminationMode condition, MeasuredColorValue*& out) const
{
    const int index = indexOfCondition(condition);
    if (index < 0)
        return false;
    out = at(index);
    return true;
}

bool MeasuredColor::measuredColorValue(MeasuredColorValue*& out) const
{
    out = isEmpty() ? nullptr : first();
    return out != nullptr;
}

bool MeasuredColor::measuredColorByIndex(unsigned long index, MeasuredColorValue*& out) const
{
    out = index < static_cast<unsigned long>(size()) ? at(static_cast<int>(index)) : nullptr;
    return out != nullptr;
}

void MeasuredColor::releaseAllMeasuredColors()
{
    for (MeasuredColorValue* value : qAsConst(*this))
        delete value;
    clear();
}

void MeasuredColor::setParentPatch(Patch* patch)
{
    for (MeasuredColorValue* value : qAsConst(*this))
        value->setParentPatch(patch);
}

}
