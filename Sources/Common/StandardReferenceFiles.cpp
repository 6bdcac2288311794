/*
 * Builds reference measurements of the printing standards from characterisation tables in the
 * resources and stores those whose files are missing. installMissing finds the absent files,
 * gathers the colours once through builtInTargets and distinctTargets, and lets makeChart turn
 * them into patches for one standard at a time. makeChart loads the standard's table into a
 * Characterization and asks it for the aim of each colour, which is either a stored value or a
 * local linear fit. A standard is known by its row in the Standards table, so name, path and
 * makeChart must be given the same number.
 */
#include "StandardReferenceFiles.h"

#include "CmykColorValue.h"
#include "Cxf3MeasurementFile.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "ReferenceChartFiles.h"
#include "ReferenceQASettingsModel.h"
#include "TestChartInfo.h"
#include "WedgeTables.h"
#include "WorkflowTypes.h"
#include "WorkspaceUtilities.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace StandardReferenceFilesDetail {

constexpr int CmykColorSpace = 1;
// The control-wedge types 0 to 15.
constexpr int WedgeTypeCount = 16;
// The colours a fit is made from.
constexpr int Neighbours = 8;
// The printing records' ids of printing processes and paper types.
constexpr int SheetOffsetPrinting = 5;
constexpr int HeatsetOffsetPrinting = 7;
constexpr int CoatedOffsetPaper = 5;
constexpr int LightWeightCoatedGlossyPaper = 10;
constexpr int SuperCalenderedPaper = 14;

struct Standard
{
    const char* name;
    const char* resource;
    const char* printer;
    const char* paper;
    int printerType;
    int paperType;
};

// The row position is the standard's number, so rows must keep the order listed in the header. A
// changed name also changes the file name that path gives, and installMissing would then write a
// new file beside the old one.
const Standard Standards[StandardReferenceFiles::StandardCount] = {
    {"FOGRA39L", ":/text/characterization_fogra39l.txt", "Offset printing, ISO 12647-2 (FOGRA39L)",
     "Paper type 1 or 2, coated art", SheetOffsetPrinting, CoatedOffsetPaper},
    {"GRACoL 2006 Coated 1", ":/text/characterization_gracol2006_coated1.txt",
     "Sheet-fed offset, GRACoL 2006 (CGATS TR 006)", "Grade 1 coated", SheetOffsetPrinting, CoatedOffsetPaper},
    {"FOGRA40L", ":/text/characterization_fogra40l.txt", "Offset printing, ISO 12647-2 (FOGRA40L)",
     "Paper type SC, super calendered", HeatsetOffsetPrinting, SuperCalenderedPaper},
    {"SWOP 2006 Coated 3", ":/text/characterization_swop2006_coated3.txt",
     "Publication offset, SWOP 2006 (CGATS TR 003)", "Grade 3 coated", HeatsetOffsetPrinting, CoatedOffsetPaper},
    {"SWOP 2006 Coated 5", ":/text/characterization_swop2006_coated5.txt",
     "Publication offset, SWOP 2006 (CGATS TR 005)", "Grade 5 coated", HeatsetOffsetPrinting,
     LightWeightCoatedGlossyPaper},
};

using Key = std::array<long, 4>;

// Colours are the same when they agree to a hundredth of a percent.
Key keyOf(const QVector<double>& cmyk)
{
    Key key{};
    // Rounding to whole numbers lets a map compare colours exactly: 39.996 and 40 both become
    // 4000, while 40.01 becomes 4001. A missing component counts as 0.
    for (int i = 0; i < 4; ++i)
        key[size_t(i)] = std::lround(cmyk.value(i) * 100.0);
    return key;
}

// Solves the 5 x 5 system in place; false when it is singular.
bool solve(std::array<std::array<double, 6>, 5>& m)
{
    // Gauss-Jordan elimination with the right-hand side in column 5. Each pass clears column i in
    // all other rows, so at the end only the diagonal is left and one division per row gives the
    // solution.
    for (int i = 0; i < 5; ++i) {
        int pivot = i;
        for (int r = i + 1; r < 5; ++r) {
            if (std::abs(m[r][i]) > std::abs(m[pivot][i]))
                pivot = r;
        }
        // Even the largest candidate is practically zero, so no remaining row can settle this
        // unknown. The rows are already altered here, so a caller must not go on using m after
        // false.
        if (std::abs(m[pivot][i]) < 1e-12)
            return false;
        std::swap(m[i], m[pivot]);
        for (int r = 0; r < 5; ++r) {
            if (r == i)
                continue;
            const double f = m[r][i] / m[i][i];
            // Starting at column i is enough, since row i is already zero to the left of it.
            for (int c = i; c < 6; ++c)
                m[r][c] -= f * m[i][c];
        }
    }
    for (int i = 0; i < 5; ++i)
        m[i][5] /= m[i][i];
    return true;
}

Quvx::Patch referencePatch(const QVector<double>& cmyk, const QVector<double>& lab, int number)
{
    Quvx::Patch patch;
    patch.addTargetColor(new Quvx::CmykColorValue(cmyk));
    patch.addMeasuredColor(ILLUMINATION_M0, new Quvx::LabColorValue(lab.value(0), lab.value(1), lab.value(2)));
    patch.location.sampleId = number;
    patch.location.sampleName = QString::number(number);
    return patch;
}

}

namespace StandardReferenceFiles {

QString name(int standard)
{
    if (standard < 0 || standard >= StandardCount)
        return QString();
    return QString::fromLatin1(StandardReferenceFilesDetail::Standards[standard].name);
}

// The file is named after the standard, such as FOGRA39L.mxf. A number outside the table leaves
// nothing but the extension, so pass 0 to StandardCount - 1.
QString path(int standard)
{
    return WorkspaceUtilities::referenceMeasurementsFolder(StandardReferenceFilesDetail::CmykColorSpace) + name(standard)
        + QStringLiteral(".mxf");
}

Characterization::Characterization(const QString& resource)
{
    using namespace StandardReferenceFilesDetail;
    const WedgeTables::CmykTable cmyk = WedgeTables::cmykTable(resource);
    const QVector<double> L = WedgeTables::doubleColumn(resource, QStringLiteral("LAB_L"));
    const QVector<double> a = WedgeTables::doubleColumn(resource, QStringLiteral("LAB_A"));
    const QVector<double> b = WedgeTables::doubleColumn(resource, QStringLiteral("LAB_B"));
    // The columns are matched by row, so they must be equally long. Otherwise the object stays
    // empty, which makeChart reports as false.
    if (cmyk.isEmpty() || L.size() != cmyk.size() || a.size() != cmyk.size() || b.size() != cmyk.size())
        return;
    std::map<Key, int> index;
    QVector<int> counts;
    for (int i = 0; i < cmyk.size(); ++i) {
        // The size read here is the position the colour will get if it is new. For a repeated
        // colour emplace keeps the old entry, so its values are added to the first occurrence.
        const auto found = index.emplace(keyOf(cmyk.at(i)), m_cmyk.size());
        if (found.second) {
            m_cmyk << cmyk.at(i);
            m_lab << QVector<double>{0, 0, 0};
            counts << 0;
        }
        const int at = found.first->second;
        m_lab[at][0] += L.at(i);
        m_lab[at][1] += a.at(i);
        m_lab[at][2] += b.at(i);
        ++counts[at];
    }
    // Turns the sums into means: two rows of one colour with L* 50 and 52 give 51. Each entry was
    // counted at least once, so the divisor is never 0.
    for (int i = 0; i < m_lab.size(); ++i) {
        for (double& value : m_lab[i])
            value /= counts.at(i);
    }
}

QVector<double> Characterization::lab(const QVector<double>& cmyk) const
{
    using namespace StandardReferenceFilesDetail;
    if (m_cmyk.isEmpty() || cmyk.size() != 4)
        return {};
    QVector<QPair<double, int>> nearest;
    nearest.reserve(m_cmyk.size());
    // The squared distance is kept because it sorts like the distance itself and is what the
    // weights need. The index beside it leads back to the colour after sorting.
    for (int i = 0; i < m_cmyk.size(); ++i) {
        double squared = 0;
        for (int c = 0; c < 4; ++c)
            squared += (m_cmyk[i][c] - cmyk[c]) * (m_cmyk[i][c] - cmyk[c]);
        nearest << qMakePair(squared, i);
    }
    const int used = std::min(Neighbours, int(nearest.size()));
    std::partial_sort(nearest.begin(), nearest.begin() + used, nearest.end());
    // A squared distance below 1e-8 means within 0.0001 of a held colour. Returning here also
    // keeps the weights below from dividing by zero.
    if (nearest.first().first < 1e-8)
        return m_lab.at(nearest.first().second);

    // Weighted least squares of L*a*b* = A (c, m, y, k) + b over the
    // neighbours, the slopes held slightly towards 0 so that neighbours in
    // one plane still give a fit.
    std::array<std::array<double, 5>, 5> normal{};
    std::array<std::array<double, 5>, 3> right{};
    double weights = 0;
    QVector<double> mean(3, 0.0);
    for (int n = 0; n < used; ++n) {
        // A neighbour at distance 2 weighs 0.25 and one at distance 10 only 0.01, so close colours
        // dominate the fit.
        const double w = 1.0 / nearest[n].first;
        const QVector<double>& x = m_cmyk.at(nearest[n].second);
        const QVector<double>& y = m_lab.at(nearest[n].second);
        // The constant 1 in the last place makes the fifth unknown the offset b.
        const std::array<double, 5> row{x[0], x[1], x[2], x[3], 1.0};
        for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < 5; ++j)
                normal[i][j] += w * row[i] * row[j];
            for (int ch = 0; ch < 3; ++ch)
                right[ch][i] += w * row[i] * y[ch];
        }
        for (int ch = 0; ch < 3; ++ch)
            mean[ch] += w * y[ch];
        weights += w;
    }
    // Only the four slopes are held back, not the offset. Scaling by the total weight keeps the
    // effect independent of how near the neighbours are. If they all have black 0, the black row
    // would be all zeros and solve would fail; with this term its slope becomes 0.
    for (int i = 0; i < 4; ++i)
        normal[i][i] += 1e-3 * weights;
    QVector<double> lab;
    for (int ch = 0; ch < 3; ++ch) {
        // solve overwrites its input, so each channel needs a fresh copy of the shared matrix with
        // its own right-hand side.
        std::array<std::array<double, 6>, 5> system{};
        for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < 5; ++j)
                system[i][j] = normal[i][j];
            system[i][5] = right[ch][i];
        }
        // Without a solution this channel falls back to the weighted mean of the neighbours.
        if (!solve(system)) {
            lab << mean[ch] / weights;
            continue;
        }
        double value = system[4][5];
        for (int i = 0; i < 4; ++i)
            value += system[i][5] * cmyk[i];
        lab << value;
    }
    return lab;
}

QVector<QVector<double>> distinctTargets(const QList<Quvx::PatchList_t>& lists)
{
    using namespace StandardReferenceFilesDetail;
    std::map<Key, bool> seen;
    QVector<QVector<double>> colors;
    for (const Quvx::PatchList_t& list : lists) {
        for (const Quvx::Patch& patch : list) {
            Quvx::ColorValue* target = nullptr;
            // Colours without four components are skipped here because Characterization::lab
            // returns nothing for them.
            if (!patch.targetColor(kQuvColorSpace_CMYK, target) || !target || target->coordinates().size() != 4)
                continue;
            // The rounded key only decides whether the colour is new; the list receives the
            // unrounded coordinates of the first occurrence.
            if (seen.emplace(keyOf(target->coordinates()), true).second)
                colors << target->coordinates();
        }
    }
    return colors;
}

QList<Quvx::PatchList_t> builtInTargets(const ReferenceQASettingsModel& model)
{
    QList<Quvx::PatchList_t> lists;
    for (int type = 0; type < StandardReferenceFilesDetail::WedgeTypeCount; ++type)
        lists << model.wedgeTargets(type);
    for (int chart = 0; chart < ReferenceChartFiles::ChartCount; ++chart) {
        TestChartInfo info;
        if (ReferenceChartFiles::makeChart(chart, info))
            lists << info.patchesRef();
    }
    return lists;
}

bool makeChart(int standard, const QVector<QVector<double>>& colors, TestChartInfo& chart)
{
    using namespace StandardReferenceFilesDetail;
    if (standard < 0 || standard >= StandardCount)
        return false;
    const Standard& made = Standards[standard];
    const Characterization data(QString::fromLatin1(made.resource));
    if (data.isEmpty())
        return false;
    // Samples are numbered from 1 in the order of colors, so the same list gives the same colour
    // the same number in every standard.
    Quvx::PatchList_t patches;
    for (int i = 0; i < colors.size(); ++i)
        patches << referencePatch(colors.at(i), data.lab(colors.at(i)), i + 1);
    // The caller's chart is untouched up to this point, so an unknown standard or unreadable data
    // leaves it as it was.
    chart.reset();
    chart.colorSpace = CmykColorSpace;
    chart.setTitle(name(standard));
    chart.printerName = QString::fromLatin1(made.printer);
    chart.paper = QString::fromLatin1(made.paper);
    chart.printerType = made.printerType;
    chart.paperType = made.paperType;
    chart.setPatches(patches, QStringLiteral("All"));
    chart.setSelectedMeasurementCondition(ILLUMINATION_M0);
    chart.setMeasurementCalibration(KOVA, eWorkflowType::PrinterQA);
    chart.setTargetCalibration(KOVA);
    return !patches.isEmpty();
}

bool installMissing(const ReferenceQASettingsModel& model)
{
    QVector<QVector<double>> colors;
    bool written = true;
    for (int standard = 0; standard < StandardCount; ++standard) {
        const QString target = path(standard);
        if (QFileInfo::exists(target))
            continue;
        // Gathered at the first missing file and reused for the later ones. When all files exist,
        // no wedge or chart is read.
        if (colors.isEmpty())
            colors = distinctTargets(builtInTargets(model));
        TestChartInfo chart;
        std::unique_ptr<Cxf3MeasurementFile> document(Cxf3MeasurementFile::create(target, true, CxfVersion1_1));
        // The cast gives null for a null document or another writer type; the test below catches
        // both.
        auto* writer = dynamic_cast<Cxf3MeasurementFile1_1*>(document.get());
        QDir().mkpath(QFileInfo(target).absolutePath());
        // makeChart comes first because the save needs the filled chart. A failure is logged and
        // the loop goes on, so one bad standard does not hold up the others.
        if (!makeChart(standard, colors, chart) || !writer || !writer->saveMeasurementsAndFile(chart, {})) {
            Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Could not write the reference %1").arg(target));
            written = false;
        }
    }
    return written;
}

}
