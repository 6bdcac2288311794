#pragma once

#include "Patch.h"

#include <QList>
#include <QString>
#include <QVector>

class ReferenceQASettingsModel;
class TestChartInfo;

// Printing standards as reference measurements of the printer quality check
// (and of the display QA's standards, which look them up by the same names):
// the L*a*b* aims of every CMYK colour of the program's control wedges and
// reference charts, from the standard's characterisation data. Written into
// the CMYK reference-measurement folder when missing.
namespace StandardReferenceFiles {

// 0 FOGRA39L (ISO 12647-2 coated), 1 GRACoL 2006 Coated 1 (CGATS TR 006),
// 2 FOGRA40L (ISO 12647-2 super calendered), 3 SWOP 2006 Coated 3 (CGATS
// TR 003), 4 SWOP 2006 Coated 5 (CGATS TR 005).
constexpr int StandardCount = 5;
QString name(int standard);
QString path(int standard);

// A characterisation data set: the L*a*b* of CMYK colours.
class Characterization
{
public:
    explicit Characterization(const QString& resource);

    bool isEmpty() const { return m_cmyk.isEmpty(); }
    int size() const { return m_cmyk.size(); }
    // The data's own L*a*b* of a colour it holds (the mean where it holds it
    // more than once); for any other colour a linear fit to the nearest
    // colours it holds, weighted by their inverse squared distance.
    QVector<double> lab(const QVector<double>& cmyk) const;

private:
    QVector<QVector<double>> m_cmyk;
    QVector<QVector<double>> m_lab;
};

// The distinct CMYK targets of the lists, in order of first appearance.
QVector<QVector<double>> distinctTargets(const QList<Quvx::PatchList_t>& lists);
// The control wedges' and the reference charts' target lists.
QList<Quvx::PatchList_t> builtInTargets(const ReferenceQASettingsModel& model);
// The reference of a standard: one patch per colour, its target and its aim
// measured under M0; false when the standard's data cannot be read.
bool makeChart(int standard, const QVector<QVector<double>>& colors, TestChartInfo& chart);
// Writes the references whose files are missing; false when one could not be
// written (logged).
bool installMissing(const ReferenceQASettingsModel& model);

}
