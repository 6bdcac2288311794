/*
 * Owns a list of heap-allocated colour values: copying duplicates them, and destruction deletes
 * them. The lookups return pointers that stay owned by the list, so they become invalid once the
 * value is replaced or released. Setting a value replaces the first one of the same colour space,
 * whereas adding appends without looking for duplicates.
 */
#include "Color.h"

#include "ColorToolsLog.h"

namespace Quvx {

Color::Color(const Color& other)
    : QVector<ColorValue*>()
{
    copy(other);
}

Color::~Color()
{
    releaseAllColors();
}

// Appends to what is already here, so assignment has to release the old values first. A value that
// cannot be duplicated is left out.
void Color::copy(const Color& other)
{
    if (&other == this)
        return;
    reserve(size() + other.size());
    for (const ColorValue* value : other) {
        if (ColorValue* copied = ColorValue::duplicate(value))
            append(copied);
    }
}

Color& Color::operator=(const Color& other)
{
    // Without this test, self-assignment would delete the values it is about to copy.
    if (&other != this) {
        releaseAllColors();
        copy(other);
    }
    return *this;
}

Color& Color::operator=(const ColorValue* value)
{
    if (ColorValue* copied = ColorValue::duplicate(value))
        setColorValue(copied);
    return *this;
}

bool Color::addColorValue(ColorValue* value)
{
    if (!value) {
        logError(LOG_LOCATION, QStringLiteral("Color::addColorValue(): Attempted to add NULL ColorValue."));
        return false;
    }
    append(value);
    return true;
}

int Color::indexOfColorSpace(QuvColorSpace colorSpace) const
{
    for (int i = 0; i < size(); ++i) {
        if (at(i) && at(i)->colorSpace() == colorSpace)
            return i;
    }
    return -1;
}

bool Color::colorValue(QuvColorSpace colorSpace, ColorValue*& out) const
{
    const int index = indexOfColorSpace(colorSpace);
    if (index < 0)
        return false;
    out = at(index);
    return true;
}

bool Color::colorValue(ColorValue*& out) const
{
    // Unlike the lookups by colour space, this one overwrites out with null when it finds nothing.
    out = isEmpty() ? nullptr : first();
    return out != nullptr;
}

bool Color::findColorValue(const QVector<QuvColorSpace>& colorSpaces, ColorValue*& out) const
{
    for (ColorValue* value : *this) {
        if (value && colorSpaces.contains(value->colorSpace())) {
            out = value;
            return true;
        }
    }
    return false;
}

bool Color::findColorValue(const Color& color, ByFirstColorSpace selector, ColorValue*& out)
{
    for (ColorValue* value : color) {
        if (selector.matches(value)) {
            out = value;
            return true;
        }
    }
    return false;
}

// On success the list takes ownership. A replacement keeps the old position, so the order used by
// the searches does not change.
bool Color::setColorValue(ColorValue* value)
{
    if (!value)
        return false;
    const int index = indexOfColorSpace(value->colorSpace());
    if (index < 0)
        return addColorValue(value);
    ColorValue* replaced = at(index);
    // Setting the pointer already held must not delete it.
    if (replaced != value) {
        (*this)[index] = value;
        delete replaced;
    }
    return true;
}

QColor& Color::displayRGB(QuvColorSpace colorSpace, int display)
{
    ColorValue* value = nullptr;
    if (colorValue(colorSpace, value) || colorValue(value))
        return value->displayRGB(display);
    logError(LOG_LOCATION, QStringLiteral("Color::displayRGB(): No color values."));
    static QColor white(255, 255, 255, 255);
    // Reset on each call because callers get a modifiable reference and may have changed the
    // shared colour.
    white = QColor(255, 255, 255, 255);
    return white;
}

void Color::clearRGB()
{
    for (ColorValue* value : qAsConst(*this)) {
        if (value)
            value->clearDisplayColors();
    }
}

void Color::setParentPatch(Patch* patch)
{
    for (ColorValue* value : qAsConst(*this)) {
        if (value)
            value->setParentPatch(patch);
    }
}

void Color::releaseAllColors()
{
    for (ColorValue* value : qAsConst(*this))
        delete value;
    // The pointers are dangling after the loop, so the list must be emptied before it is used
    // again.
    clear();
}

}
