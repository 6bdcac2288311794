#pragma once

#include "ByFirstColorSpace.h"
#include "ColorValue.h"

#include <QColor>
#include <QVector>

namespace Quvx {

class Patch;

// One colour held in several colour spaces: a list of colour values, as a
// rule one per colour space, which the colour owns and deletes.
class Color : public QVector<ColorValue*>
{
public:
    Color() = default;
    Color(const Color& other);
    virtual ~Color();

    void init() {}
    // Appends copies of the other colour's values behind the values held.
    void copy(const Color& other);
    Color& operator=(const Color& other);
    // Stores a copy of the value in place of the first value of its colour
    // space, or appends it.
    Color& operator=(const ColorValue* value);

    // Appends the value, which the colour now owns.
    bool addColorValue(ColorValue* value);
    // The first value of the colour space; false, out untouched, when there is none.
    bool colorValue(QuvColorSpace colorSpace, ColorValue*& out) const;
    // The first value (null for an empty colour).
    bool colorValue(ColorValue*& out) const;
    // The first value whose colour space is in the list.
    bool findColorValue(const QVector<QuvColorSpace>& colorSpaces, ColorValue*& out) const;
    // The first stored value of the colour that the selector matches: the
    // stored order decides, not the selector's. False, out untouched, when none.
    static bool findColorValue(const Color& color, ByFirstColorSpace selector, ColorValue*& out);
    // Takes ownership; replaces (and deletes) the first value of the same
    // colour space in its place, or appends.
    bool setColorValue(ColorValue* value);

    // Display colour of the first value of the colour space, else of the
    // first value; -1 is the current display.
    QColor& displayRGB(QuvColorSpace colorSpace, int display);
    void clearRGB();
    void setParentPatch(Patch* patch);
    void releaseAllColors();

private:
    int indexOfColorSpace(QuvColorSpace colorSpace) const;
};

}
