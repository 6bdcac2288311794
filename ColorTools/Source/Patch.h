#pragma once

#include "Color.h"
#include "IlluminationModeList.h"
#include "MeasuredColor.h"
#include "PatchLocation.h"
#include "PooledObject.h"

#include <QList>
#include <QObject>

namespace Quvx {

// One field of a chart: its target colour, its measured colours (one per
// measurement condition) and its location. Every value it holds points back
// to it; copies are deep and point to the copy.
class Patch : public QObject, public PooledObject
{
    Q_OBJECT
public:
    Patch();
    Patch(const Patch& other);
    ~Patch() override;
    Patch& operator=(const Patch& other);
    void copy(const Patch& other);
    void init() { index = -1; }

    const Color& targetColors() const { return m_targets; }
    const MeasuredColor& measuredColors() const { return m_measured; }

    // Appends the value, which the patch now owns.
    bool addTargetColor(ColorValue* value);
    // Appends a copy of the value.
    bool addTargetColor(const ColorValue& value);
    // Stores a copy in place of the target of its colour space, or appends it;
    // the caller keeps the value.
    bool setTargetColor(ColorValue* value);
    // The first target; none gives null and false.
    bool targetColor(ColorValue*& out) const;
    bool targetColor(QuvColorSpace colorSpace, ColorValue*& out) const;
    bool targetColorByIndex(unsigned long index, ColorValue*& out) const;
    int deviceDependentCount() const;
    void clearTargets();

    // Takes ownership; replaces (and deletes) the value of the same condition, or appends.
    bool setMeasuredColor(MeasuredColorValue* value);
    bool addMeasuredColor(MeasuredColorValue* value);
    // A new measured colour value of the condition holding value replaces
    // the one of that condition with all its values.
    bool addMeasuredColor(eIlluminationMode condition, ColorValue* value);
    // Stores value in the measured colour value of the condition, replacing
    // only the value of its colour space.
    bool setMeasuredColor(eIlluminationMode condition, ColorValue* value);
    // Replaces every measured colour value by copies of the set's.
    bool setMeasuredColor(MeasuredColor& set);
    bool measuredColor(eIlluminationMode condition, MeasuredColorValue*& out) const;
    bool measuredColorByIndex(unsigned long index, MeasuredColorValue*& out) const;
    void clearMeasurements();
    IlluminationModeList mConditionList() const;
    // The short codes of the conditions, "M0/M2".
    QString mConditionString() const;

    // Computes the display colour of every value on every screen.
    void createAllRGB();
    // Asks the main window to show this patch in the patch viewer.
    void triggerPatchViewerDialog();

    PatchLocation location;
    int index = -1;

signals:
    void sgShowPatchViewerDialog(int index);

private:
    Color m_targets;
    MeasuredColor m_measured;
};

// A list of patches held by value.
using PatchList_t = QList<Patch>;

}
