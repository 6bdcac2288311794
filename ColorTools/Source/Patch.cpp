/*
 * Holds the target and measured colours of one chart field and keeps each stored value pointing at
 * the patch that has it. Calls that store a value pass it on to m_targets or m_measured and set
 * its parent to this patch; copying takes over both sets and then points them here. Measured
 * colours are found by condition first and by colour space second. Lookups give out the stored
 * objects themselves, so a change made through such a pointer changes the patch.
 */
#include "Patch.h"

#include "DeviceDependentColorValue.h"

#include <QApplication>
#include <QWidget>

namespace Quvx {

Patch::Patch() = default;

// A QObject cannot be copied, so the base is made afresh: the signal connections of the other
// patch do not come along, only its data.
Patch::Patch(const Patch& other)
    : QObject()
{
    copy(other);
}

Patch::~Patch() = default;

Patch& Patch::operator=(const Patch& other)
{
    copy(other);
    return *this;
}

void Patch::copy(const Patch& other)
{
    if (&other == this)
        return;
    index = other.index;
    location = other.location;
    m_targets = other.m_targets;
    // Both sets are pointed at this patch right after their assignment, so that no value still
    // refers to the patch it came from.
    m_targets.setParentPatch(this);
    m_measured = other.m_measured;
    m_measured.setParentPatch(this);
}

bool Patch::addTargetColor(ColorValue* value)
{
    if (!m_targets.addColorValue(value))
        return false;
    value->setParentPatch(this);
    return true;
}

bool Patch::addTargetColor(const ColorValue& value)
{
    ColorValue* copied = ColorValue::duplicate(&value);
    return copied && addTargetColor(copied);
}

bool Patch::setTargetColor(ColorValue* value)
{
    ColorValue* copied = ColorValue::duplicate(value);
    if (!copied)
        return false;
    // The parent is set on the copy alone. PatchVec::updateTargetsWithProfile relies on the
    // copying: it deletes its own values after this call.
    copied->setParentPatch(this);
    return m_targets.setColorValue(copied);
}

bool Patch::targetColor(ColorValue*& out) const
{
    return m_targets.colorValue(out);
}

bool Patch::targetColor(QuvColorSpace colorSpace, ColorValue*& out) const
{
    return m_targets.colorValue(colorSpace, out);
}

bool Patch::targetColorByIndex(unsigned long index, ColorValue*& out) const
{
    // The comparison is made unsigned, before the cast to int, so an index too large for int gives
    // null and false instead of wrapping to some other position.
    out = index < static_cast<unsigned long>(m_targets.size()) ? m_targets.at(static_cast<int>(index)) : nullptr;
    return out != nullptr;
}

int Patch::deviceDependentCount() const
{
    int count = 0;
    for (ColorValue* value : m_targets) {
        DeviceDependentColorValue* device = nullptr;
        // The conversion serves only as a test; the pointer it yields is not used.
        if (value->toDeviceDependent(device))
            ++count;
    }
    return count;
}

void Patch::clearTargets()
{
    m_targets.releaseAllColors();
}

bool Patch::setMeasuredColor(MeasuredColorValue* value)
{
    // The value gets its parent only once the set has taken it; a refused value keeps the parent
    // it had.
    if (!m_measured.setMeasuredColorValue(value))
        return false;
    value->setParentPatch(this);
    return true;
}

bool Patch::addMeasuredColor(MeasuredColorValue* value)
{
    return setMeasuredColor(value);
}

bool Patch::addMeasuredColor(eIlluminationMode condition, ColorValue* value)
{
    auto* measured = new MeasuredColorValue(condition, this);
    if (!measured->addColorValue(value)) {
        // Nothing else refers to the new object yet, so it has to be deleted here.
        delete measured;
        return false;
    }
    return setMeasuredColor(measured);
}

bool Patch::setMeasuredColor(eIlluminationMode condition, ColorValue* value)
{
    MeasuredColorValue* measured = nullptr;
    // With XYZ stored for M0, a Lab value for M0 joins it in the same object, while a Lab value
    // for M2 takes the other path and starts a new object.
    if (!m_measured.measuredColorValue(condition, measured))
        return addMeasuredColor(condition, value);
    return measured->setColorValue(value);
}

bool Patch::setMeasuredColor(MeasuredColor& set)
{
    if (&set != &m_measured) {
        m_measured = set;
        m_measured.setParentPatch(this);
    }
    return true;
}

bool Patch::measuredColor(eIlluminationMode condition, MeasuredColorValue*& out) const
{
    return m_measured.measuredColorValue(condition, out);
}

bool Patch::measuredColorByIndex(unsigned long index, MeasuredColorValue*& out) const
{
    return m_measured.measuredColorByIndex(index, out);
}

void Patch::clearMeasurements()
{
    m_measured.releaseAllMeasuredColors();
}

IlluminationModeList Patch::mConditionList() const
{
    IlluminationModeList conditions;
    for (const MeasuredColorValue* value : m_measured)
        conditions.append(value->measurementCondition());
    return conditions;
}

QString Patch::mConditionString() const
{
    return mConditionList().toString(ILLUM_STRING_SHORT);
}

void Patch::createAllRGB()
{
    const int screens = ColorValue::screenCount();
    for (int screen = 0; screen < screens; ++screen) {
        // The returned colour is dropped: the call is made for the display colour the value works
        // out for this screen.
        for (ColorValue* value : qAsConst(m_targets))
            value->displayRGB(screen);
        for (int m = m_measured.size() - 1; m >= 0; --m) {
            const Color& colour = m_measured.at(m)->color();
            for (int c = colour.size() - 1; c >= 0; --c)
                colour.at(c)->displayRGB(screen);
        }
    }
}

void Patch::triggerPatchViewerDialog()
{
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return;
    // The slot is looked up by name at run time, so an active window without it makes connect fail
    // and the request ends here.
    if (!connect(this, SIGNAL(sgShowPatchViewerDialog(int)), window, SLOT(onShowPatchViewerDialog(int))))
        return;
    if (index >= 0)
        emit sgShowPatchViewerDialog(index);
    // The connection lasts for one request only, also when a negative index kept the signal back.
    // Left in place, it would make the next request reach the window twice.
    disconnect(this, SIGNAL(sgShowPatchViewerDialog(int)), window, SLOT(onShowPatchViewerDialog(int)));
}

}
