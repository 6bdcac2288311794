#pragma once

#include "Patch.h"

#include <QMap>
#include <QString>
#include <QVector>

namespace Quvx {
class MeasuredColorValue;
}

// Everything measured on the display in one display or projector workflow:
// one patch list per measurement type (0 profile patches, 1 optimisation
// patches, 2 spot colours, 3 image colours), the flare measurements (not
// owned) and the uniformity patches of the test-patch page.
class DisplayMeasurementInfo
{
public:
    DisplayMeasurementInfo();
    virtual ~DisplayMeasurementInfo();

    void clearAll();
    void clearList(int type);
    void clearMeasurements();
    void clearMeasurements(int type);
    // The set of the type, inserted empty when absent.
    Quvx::PatchList_t& displayMeasurements(int type);
    void setMeasurements(int type, const Quvx::PatchList_t& patches);
    void allMeasurements(Quvx::PatchList_t& out) const;
    // The types that have a set, in ascending order (0 to 3 and any added since).
    QList<int> types() const { return m_sets.keys(); }
    // Copies each measured patch's emissive value onto the stored patch.
    bool setDisplayMeasurements(int type, const Quvx::PatchList_t& measured);
    // Not empty, and every patch has an emissive XYZ, L*a*b* or spectral value.
    bool hasCompleteMeasurements(int type) const;

    QVector<Quvx::MeasuredColorValue*>& flareMeasurements() { return m_flare; }
    void setFlareMeasurements(const QVector<Quvx::MeasuredColorValue*>& values) { m_flare = values; }
    bool hasFlareMeasurements() const { return !m_flare.isEmpty(); }
    bool setUniformityMeasurements(const Quvx::PatchList_t& patches);
    const Quvx::PatchList_t& uniformityMeasurements() const { return m_uniformity; }
    Quvx::PatchList_t& uniformityMeasurements() { return m_uniformity; }

    // Translated names of the profile types: the standard table (0 table,
    // 1 matrix) and the one of the IccMAX-compatible version (0 table,
    // 2 matrix). Built on first use; callers get copies.
    static QMap<int, QString> profileTypeNames();
    static QMap<int, QString> iccMaxProfileTypeNames();

    // Profile types 0 to 2 are the engine's; anything else is -1.
    static int toEngineProfileType(int type);
    static int fromEngineProfileType(int type);

private:
    QMap<int, Quvx::PatchList_t> m_sets;
    QVector<Quvx::MeasuredColorValue*> m_flare;
    Quvx::PatchList_t m_uniformity;
};
