#pragma once

#include "Patch.h"

#include <QList>
#include <QMap>
#include <QObject>

class DisplayUniformityInfo;

namespace Quvx {
class MeasuredColorValue;
}

// The model of the uniformity results step, on the shared uniformity record
// (not owned). It answers the value questions of the result views per grid
// cell (row-major index) and reference grey.
class DisplayUniformityResultsModel : public QObject
{
    Q_OBJECT
public:
    explicit DisplayUniformityResultsModel(DisplayUniformityInfo* record);

    DisplayUniformityInfo* uniformityInfo() const { return m_record; }
    QList<QMap<int, Quvx::Patch>>& uniformityPatches();

    // Each false, with out 0, when the cell is not in the list or has no
    // emissive measurement for the grey.
    bool luminance(int cell, int grey, double& out);
    bool colorTemperature(int cell, int grey, double& out);
    // The u'v' distance of the cell from the reference (middle) cell.
    bool deltaUV(int cell, int grey, double& out);
    bool referenceUV(int grey, double& u, double& v);
    bool measuredColorValue(int cell, int grey, Quvx::MeasuredColorValue*& out);

signals:
    void sgUpdateView();

private:
    bool cellUV(int cell, int grey, double& u, double& v);

    DisplayUniformityInfo* m_record;
};
