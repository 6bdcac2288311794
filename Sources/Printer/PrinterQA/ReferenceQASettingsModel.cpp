/*
 * Builds the control wedge for a type, recognises measured wedges and copies reference readings
 * onto the wedge's patches. A wedge is named by a type from 0 to 15, with -1 for none;
 * setUpControlWedge turns it into targets, device and layout, first in the model's own wedge chart
 * and then in the shared chart. Reference and wedge are matched by CMYK target, not by position.
 * The QA info keeps the type, patches and reference file name, and signals tell the pages to
 * follow. The shared chart and the QA info may be null.
 */
#include "ReferenceQASettingsModel.h"

#include "CGATSFile.h"
#include "CGATSHeaderInfo.h"
#include "CGATSOptionsInfo.h"
#include "ControlWedgeNames.h"
#include "Cxf3MeasurementFile.h"
#include "DataAnalysisModel.h"
#include "JapanColorTables.h"
#include "JapanColorWedges.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "MeasurementModel.h"
#include "PatchVec.h"
#include "PrinterQAInfo.h"
#include "TestChartWrapper.h"
#include "WedgeTables.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QFileInfo>

#include <cmath>
#include <memory>

// The model constructed last; its destructor sets this back to null.
ReferenceQASettingsModel* ReferenceQASettingsModel::s_applicationModel = nullptr;

namespace ReferenceQASettingsDetail {

constexpr int printerQAWorkflow = int(eWorkflowType::PrinterQA);
constexpr int cmykColorSpace = 1;

const char* const tc2011Resource = ":/printerqa/IDEAlliance tc2011_R_Ostrel.txt";
const char* const it874Resource = ":/printerqa/IT874R.txt";
const char* const p2p25Resource = ":/printerqa/P2P25X_2009.txt";

// Takes its values by position, and most are floats, so swapped arguments would compile unnoticed.
// The sets below follow two rules: bar width = columns × patch width, and marker distance = bar
// width − patch width + 2 × marker-to-patch distance. For 28 columns that gives 28 × 6 = 168 and
// 168 − 6 + 17 = 179.
ChartReaderChartInfo geometry(int rows, int columns, float chartSizeX, float barSizeX, float barSizeY,
                              float edgeToBar, float barToFirstLine, float markers, float patchX, float patchY,
                              float markerToPatch)
{
    ChartReaderChartInfo info;
    info.numberOfRows = rows;
    info.numberOfColumns = columns;
    info.chartSizeX = chartSizeX;
    info.barSizeX = barSizeX;
    info.barSizeY = barSizeY;
    info.distancePaperEdgeToBar = edgeToBar;
    info.distBarToFirstLine = barToFirstLine;
    info.markersDistance = markers;
    info.patchSizeX = patchX;
    info.patchSizeY = patchY;
    info.markerPatchDistance = markerToPatch;
    return info;
}

ChartReaderChartInfo tc2011Geometry() { return geometry(50, 33, 221, 198, 6, 35, 12, 209, 6, 6, 8.5f); }
ChartReaderChartInfo wedge2013Geometry() { return geometry(3, 28, 191, 168, 6, 35, 12, 179, 6, 6, 8.5f); }
ChartReaderChartInfo stripGeometry() { return geometry(5, 11, 95, 66, 6, 35, 12, 81, 6, 6, 10.5f); }
ChartReaderChartInfo proofGeometry() { return geometry(35, 24, 168, 144, 8, 34, 13, 155, 6, 6, 8.5f); }

// The CMYK targets of a built-in reference, four values a patch; empty when
// the file cannot be read or a patch lacks a four-value target.
QVector<double> readReferenceTargets(const QString& path, ChartReaderChartInfo& geometry)
{
    CGATSOptionsInfo options;
    std::unique_ptr<CGATSFile> file(CGATSFile::openForReading(path, options));
    TestChartInfo chart;
    CGATSHeaderInfo header;
    if (!file || file->load(path, chart, &header) != CGATS_LOAD_SUCCESS)
        return {};
    // The geometry changes only when the file carries one; otherwise the caller's values stay. It
    // is written before the targets are checked, so it can change even when the result is empty.
    if (header.hasChartReaderInfo) {
        geometry.numberOfRows = header.numberOfRows;
        geometry.numberOfColumns = header.numberOfColumns;
        geometry.chartSizeX = header.chartSizeX;
        geometry.barSizeX = header.barSizeX;
        geometry.barSizeY = header.barSizeY;
        geometry.distancePaperEdgeToBar = header.distancePaperEdgeToBar;
        geometry.distBarToFirstLine = header.distBarToFirstLine;
        geometry.markersDistance = header.markersDistance;
        geometry.patchSizeX = header.patchSizeX;
        geometry.patchSizeY = header.patchSizeY;
        geometry.markerPatchDistance = header.markerPatchDistance;
    }
    QVector<double> targets;
    for (const Quvx::Patch& patch : chart.patchesRef()) {
        Quvx::ColorValue* target = nullptr;
        // One unsuitable patch discards the whole list. That keeps the length a multiple of four,
        // which flatPatches relies on when it divides by 4.
        if (!patch.targetColor(target) || !target || target->coordinates().size() != 4)
            return {};
        for (double value : target->coordinates())
            targets << value;
    }
    return targets;
}

// Joins the table's rows into one run of numbers. The patch count is the length divided by 4, so
// each row has to hold four values.
Quvx::PatchList_t tablePatches(const char* resource)
{
    QVector<double> flat;
    for (const QVector<double>& cmyk : WedgeTables::cmykTable(QString::fromLatin1(resource)))
        flat += cmyk;
    Quvx::PatchList_t patches;
    patchesFromCmykTable(flat.constData(), flat.size() / 4, patches);
    return patches;
}

// Targets that failed to load are empty and give an empty list, which mapWedgeToReference then
// refuses.
Quvx::PatchList_t flatPatches(const QVector<double>& targets)
{
    Quvx::PatchList_t patches;
    if (!targets.isEmpty())
        patchesFromCmykTable(targets.constData(), targets.size() / 4, patches);
    return patches;
}

Quvx::PatchList_t stripPatches(int type)
{
    Quvx::PatchList_t patches;
    patchesFromCmykTable(japanColorStripCmykValues(type), JapanColorWedges::StripPatchCount, patches);
    return patches;
}

// The readings of "to" become those of "from": no reading of "to" under a
// condition "from" lacks stays behind.
void copyMeasurements(const Quvx::Patch& from, Quvx::Patch& to)
{
    Quvx::MeasuredColor readings(from.measuredColors());
    to.setMeasuredColor(readings);
}

// True only for a CMYK target with exactly four values. The output may have been overwritten even
// when the result is false.
bool cmykCoordinates(const Quvx::Patch& patch, QVector<double>& values)
{
    Quvx::ColorValue* target = nullptr;
    if (!patch.targetColor(kQuvColorSpace_CMYK, target) || !target)
        return false;
    values = target->coordinates();
    return values.size() == 4;
}

// The chart reader's reading order: page by page, down each column of the
// page's rows.
void layOutReadingOrder(TestChartInfo& chart, int rows, int columns)
{
    // Pages count from 1, rows and columns from 0, and neither size may be 0. With 35 rows and 24
    // columns a page holds 840 patches, so patch 875 is number 35 on its page and lands on page 2,
    // row 0, column 1.
    Quvx::PatchList_t& patches = chart.patchesRef();
    const int perPage = rows * columns;
    for (int k = 0; k < patches.size(); ++k) {
        const int onPage = k % perPage;
        patches[k].location.page = k / perPage + 1;
        patches[k].location.row = onPage % rows;
        patches[k].location.column = onPage / rows;
    }
}

// Column by column: patch k at row k mod rows and column k div rows, the
// rows running on to a new page after the chart's rows per page; mode 1
// first drops the columns a one-page chart leaves empty.
void layOutChartPatches(TestChartInfo& chart, int mode, int rows, int columns)
{
    MeasurementModel::assignRowColumnLocations(chart, mode == 1 ? 1 : 2, rows, columns);
}

}

// Keeps the three pointers without owning them, so the objects must outlive the model. The wedge
// chart's colour space is set after the reset, as in setUpControlWedge.
ReferenceQASettingsModel::ReferenceQASettingsModel(TestChartWrapper* chartWrapper, TestChartInfo* chart,
                                                   PrinterQAInfo* qaInfo, QObject* parent)
    : QObject(parent)
    , m_chartWrapper(chartWrapper)
    , m_chart(chart)
    , m_qaInfo(qaInfo)
{
    m_wedgeChart.reset();
    m_wedgeChart.colorSpace = ReferenceQASettingsDetail::cmykColorSpace;
    loadBuiltInReferences();
    s_applicationModel = this;
}

ReferenceQASettingsModel::~ReferenceQASettingsModel()
{
    // A model constructed later may have taken this place; its entry must survive the end of an
    // older one.
    if (s_applicationModel == this)
        s_applicationModel = nullptr;
}

// Runs once, in the constructor, and keeps the targets of types 3, 4 and 5 for wedgeTargets.
void ReferenceQASettingsModel::loadBuiltInReferences()
{
    using namespace ReferenceQASettingsDetail;
    m_tc2011Targets = readReferenceTargets(QString::fromLatin1(tc2011Resource), m_tc2011Geometry);
    m_it874Targets = readReferenceTargets(QString::fromLatin1(it874Resource), m_tc2011Geometry);
    // Both reads above write to this geometry, so the fixed values have to come after them. The
    // P2P25 geometry, in contrast, keeps what its file supplies.
    m_tc2011Geometry = ReferenceQASettingsDetail::tc2011Geometry();
    m_p2p25Targets = readReferenceTargets(QString::fromLatin1(p2p25Resource), m_p2p25Geometry);
}

const QList<int>& ReferenceQASettingsModel::wedgeIndexList()
{
    static const QList<int> positions{1505, 1540, 1575, 1610, 1645};
    return positions;
}

// The condition is stored in the model and in the reference chart, and both have to change
// together. Resetting the reference chart therefore goes along with setting the model's value to
// -1.
void ReferenceQASettingsModel::setSelectedReferenceCondition(int condition)
{
    m_selectedReferenceCondition = condition;
    m_referenceChart.setSelectedMeasurementCondition(condition);
}

int ReferenceQASettingsModel::controlWedgeType() const
{
    return m_qaInfo ? m_qaInfo->controlWedgeType : -1;
}

QString ReferenceQASettingsModel::controlWedgeName() const
{
    return controlWedgeNames().value(controlWedgeType());
}

// Types 14 and 15 count in either case, types 11 to 13 only when the strips are included. In
// workflows other than printer QA the answer is false whatever the type.
bool ReferenceQASettingsModel::isJapanColorWedge(bool includeControlStrips) const
{
    if (WorkflowModel::getWorkflowType() != ReferenceQASettingsDetail::printerQAWorkflow)
        return false;
    const int type = controlWedgeType();
    return type >= (includeControlStrips ? 11 : 14) && type <= 15;
}

// Finds for each wedge patch the reference patch with the same CMYK target and copies its readings
// over. Entries already in the mapping name wedge positions to leave out; new entries run from
// wedge position to reference position. A patch without a match makes the result false, but the
// loop goes on, so that all missing patches are logged. The wedge may thus be partly filled on
// failure: pass a copy if it must stay as it is.
bool ReferenceQASettingsModel::mapWedgeToReference(Quvx::PatchList_t& wedge, Quvx::PatchList_t& reference,
                                                   QHash<int, int>& mapping)
{
    if (wedge.isEmpty() || reference.isEmpty())
        return false;
    // Positions to be left out do not count towards the minimum: 72 patches with 3 entries in the
    // mapping count as 69.
    const int counted = wedge.size() - mapping.size();
    if (counted < MinimumWedgePatchCount) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Control wedge (%1 patches) is smaller than the minimum required "
                                                "(%2 patches).")
                                     .arg(counted)
                                     .arg(MinimumWedgePatchCount));
        return false;
    }
    // The loop adds its own matches to the same hash; this copy keeps the positions the caller
    // asked to leave out.
    const QHash<int, int> skipped = mapping;
    Quvx::PatchVec referencePatches(reference);
    bool result = true;
    int missing = 0;
    for (int i = 0; i < wedge.size(); ++i) {
        if (skipped.contains(i))
            continue;
        Quvx::ColorValue* target = nullptr;
        // A target of another colour space ends the search at once, unlike a missing match, since
        // such a wedge cannot be compared at all.
        if (!wedge.at(i).targetColor(kQuvColorSpace_CMYK, target)) {
            Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Target is not CMYK."));
            return false;
        }
        const int k = referencePatches.indexOfTarget(target, 0);
        if (k < 0) {
            ++missing;
            Logger::mainLog()->info(QStringLiteral("%1: %2. Control wedge patch not found in reference. Target: %3.")
                                        .arg(LOG_LOCATION)
                                        .arg(missing)
                                        .arg(target->toString()));
            result = false;
            continue;
        }
        // Only the readings move over; the wedge patch keeps its own target and location.
        ReferenceQASettingsDetail::copyMeasurements(reference.at(k), wedge[i]);
        mapping.insert(i, k);
    }
    return result;
}

// Compares target by target in list order and without tolerance, while found accepts any order. It
// handles lists of 72 patches only.
bool sameTargetsInOrder(Quvx::PatchList_t& wedge, Quvx::PatchList_t& reference)
{
    if (wedge.size() != 72 || reference.size() != 72)
        return false;
    for (int i = 0; i < 72; ++i) {
        QVector<double> a;
        QVector<double> b;
        if (!ReferenceQASettingsDetail::cmykCoordinates(wedge.at(i), a)
            || !ReferenceQASettingsDetail::cmykCoordinates(reference.at(i), b) || a != b)
            return false;
    }
    return true;
}

// True when each patch of the list has its target somewhere in the reference. Order does not
// matter, and the reference may hold further patches.
bool ReferenceQASettingsModel::found(Quvx::PatchList_t& patches, Quvx::PatchList_t reference) const
{
    // The recognition must not change the caller's list.
    Quvx::PatchList_t wedge = patches;
    QHash<int, int> skip;
    return mapWedgeToReference(wedge, reference, skip);
}

// Types 1 and 2 share one table, as do 8 and 9, so their targets alone cannot tell them apart. An
// unknown type, or a built-in reference that failed to load, gives an empty list.
Quvx::PatchList_t ReferenceQASettingsModel::wedgeTargets(int type) const
{
    using namespace ReferenceQASettingsDetail;
    Quvx::PatchList_t patches;
    switch (type) {
    case 0:
        return tablePatches(WedgeTables::IdeAlliance2009Resource);
    case 1:
    case 2:
        return tablePatches(WedgeTables::IdeAlliance2013Resource);
    case 3:
        return flatPatches(m_tc2011Targets);
    case 4:
        return flatPatches(m_it874Targets);
    case 5:
        return flatPatches(m_p2p25Targets);
    case 6:
        return tablePatches(WedgeTables::MediaWedgeV2FirstResource);
    case 7:
        return tablePatches(WedgeTables::MediaWedgeV2SecondResource);
    case 8:
    case 9:
        return tablePatches(WedgeTables::MediaWedgeV3AedResource);
    case 10:
        return tablePatches(WedgeTables::MediaWedgeV3LfpResource);
    case 11:
    case 12:
    case 13:
        return stripPatches(type);
    case 14:
        japanColorProofTablePatches(patches);
        return patches;
    case 15:
        japanColorProofReaderPatches(patches);
        return patches;
    default:
        return patches;
    }
}

// The patch count narrows the candidates, the targets confirm one, and the device decides between
// types that share targets. The result is -1 when nothing fits.
int ReferenceQASettingsModel::identifyControlWedge(Quvx::PatchList_t& patches, const int& device)
{
    const bool handHeld = device == 0 || device == 1;
    const bool table = device == 2 || device == 3;
    switch (patches.size()) {
    case 46:
        return found(patches, wedgeTargets(6)) ? 6 : -1;
    case 54:
        if (found(patches, wedgeTargets(0)))
            return 0;
        if (handHeld && found(patches, wedgeTargets(11)))
            return 11;
        // Type 12 is recognised by the targets of type 11; only the device separates the two.
        if (table && found(patches, wedgeTargets(11)))
            return 12;
        if (device == 5 && found(patches, wedgeTargets(13)))
            return 13;
        return found(patches, wedgeTargets(6)) ? 7 : -1;
    case 72: {
        // Types 8 and 10 both have 72 patches. Type 10 is tried first and must match in order,
        // because the later test for type 8 ignores the order. Type 9 shares its table with type 8
        // and is reported as 8.
        Quvx::PatchList_t lfp = wedgeTargets(10);
        if (sameTargetsInOrder(patches, lfp))
            return 10;
        return found(patches, wedgeTargets(8)) ? 8 : -1;
    }
    case 84: {
        // Indexed by device: 0 to 3 give type 1, 5 to 8 give type 2, and device 4 gives -1 even
        // when the targets match.
        static const int deviceMap[] = {1, 1, 1, 1, -1, 2, 2, 2, 2};
        // The range test comes first, because the device is used as an array index on the next
        // line.
        if (device >= 0 && device <= 8 && found(patches, wedgeTargets(1)))
            return deviceMap[device];
        return -1;
    }
    case 300:
        return found(patches, wedgeTargets(5)) ? 5 : -1;
    case 1617:
        return found(patches, wedgeTargets(4)) ? 4 : -1;
    case 1650:
        return found(patches, wedgeTargets(3)) ? 3 : -1;
    case 1674:
        // For this size the device is tested before the targets: 2 to 4 can only give type 14, 5
        // to 8 only type 15, and others give -1.
        if (device >= 2 && device <= 4 && found(patches, wedgeTargets(14)))
            return 14;
        if (device >= 5 && device <= 8 && found(patches, wedgeTargets(15)))
            return 15;
        return -1;
    default:
        return -1;
    }
}

// With keepDevice set nothing changes, the legacy flags included. Otherwise the wedge chart and
// the shared chart get the same device, so that they do not drift apart.
void ReferenceQASettingsModel::setDevice(int device, bool keepDevice, bool clearLegacy)
{
    if (keepDevice)
        return;
    m_wedgeChart.setMeasurementDevice(device);
    if (m_chart)
        m_chart->setMeasurementDevice(device);
    if (clearLegacy) {
        m_wedgeChart.useLegacyTestChart = false;
        if (m_chart)
            m_chart->useLegacyTestChart = false;
    }
}

// Passes the geometry on to the measurement model; without a running workflow or its measurement
// model the call has no effect.
void ReferenceQASettingsModel::handGeometry(const ChartReaderChartInfo& geometry)
{
    WorkFlow* workflow = WorkFlow::currentInstance();
    MeasurementModel* measurement = workflow ? workflow->measurementModel() : nullptr;
    if (measurement)
        measurement->storeChartReaderChartInfo(geometry);
}

// Lays the patches out column by column in the wedge chart and then passes them on with their
// locations, so both charts agree. Without a shared chart only the wedge chart is filled.
void ReferenceQASettingsModel::layOutGrid(Quvx::PatchList_t& patches, int rows, int columns)
{
    m_wedgeChart.setNumberOfRows(rows);
    m_wedgeChart.setNumberOfColumns(columns);
    m_wedgeChart.setPatches(patches, QStringLiteral("Core"));
    ReferenceQASettingsDetail::layOutChartPatches(m_wedgeChart, 1, m_wedgeChart.numberOfRows(),
                                                  m_wedgeChart.numberOfColumns());
    if (!m_chart)
        return;
    m_chart->setPatches(m_wedgeChart.patchesRef(), QStringLiteral("Core"));
    m_chart->setNumberOfRows(rows);
    m_chart->setNumberOfColumns(columns);
}

// Runs along the rows, unlike layOutGrid: patch 30 gets row 30 / 28 = 1 and column 30 mod 28 = 2.
// The 84 patches of types 1 and 2 fill 3 × 28 exactly. The caller's list is changed too.
void ReferenceQASettingsModel::layOutThreeRows(Quvx::PatchList_t& patches)
{
    m_wedgeChart.setNumberOfRows(3);
    m_wedgeChart.setNumberOfColumns(28);
    for (int i = 0; i < patches.size(); ++i) {
        patches[i].location.page = 1;
        patches[i].location.row = i / 28;
        patches[i].location.column = i % 28;
    }
    m_wedgeChart.setPatches(patches, QStringLiteral("Core"));
    if (!m_chart)
        return;
    m_chart->setPatches(patches, QStringLiteral("Core"));
    m_chart->setNumberOfRows(3);
    m_chart->setNumberOfColumns(28);
}

namespace ReferenceQASettingsDetail {

// The layouts below fill this by position, so the order of the fields must not change.
struct PageLayout
{
    double width, height;
    int rows, columns;
    double left, right, top, bottom;
    double patchWidth, patchHeight, patchWidthPercent, patchHeightPercent;
};

// Meant for types 13, 14 and 15; the last line serves 15 and whatever else is passed. For 1674
// patches, type 14 fills two pages of 27 × 31 = 837, while two pages of 35 × 24 = 840 leave 6
// places empty for type 15.
PageLayout pageLayout(int type)
{
    if (type == 13)
        return {196, 172, 5, 11, 50, 50, 0, 0, 6.0, 6.0, 0, 0};
    if (type == 14)
        return {290, 215, 27, 31, 5, 5, 5, 5, 7.8, 7.0, 12.875, 0.2};
    return {188, 326, 35, 24, 5, 5, 4.9, 5, 6.0, 6.0, 0, 0};
}

void setPage(TestChartInfo& chart, int type, const PageLayout& layout)
{
    chart.setPaperFormat(0);
    chart.setStandardPaperSize(false);
    // Type 14 keeps the orientation its chart already has; for the shared chart that is the 1 set
    // in setUpControlWedge.
    if (type != 14)
        chart.setPaperOrientation(0);
    chart.setPageWidth(layout.width);
    chart.setPageHeight(layout.height);
    chart.setNumberOfRows(layout.rows);
    chart.setNumberOfColumns(layout.columns);
    chart.setPrintMarginLeft(layout.left);
    chart.setPrintMarginRight(layout.right);
    chart.setPrintMarginTop(layout.top);
    chart.setPrintMarginBottom(layout.bottom);
}

void setPatchSize(TestChartInfo& chart, const PageLayout& layout)
{
    chart.setPatchWidthValue(layout.patchWidth);
    chart.setPatchHeightValue(layout.patchHeight);
    chart.setPatchWidthPercent(layout.patchWidthPercent);
    chart.setPatchHeightPercent(layout.patchHeightPercent);
    chart.usePatchSettingDefaults = false;
}

}

// Prepares the wedge chart completely, with page, patch size, patches and locations, before the
// shared chart takes over its patches. The shared chart's generator is created last, once its page
// and patches are in place.
void ReferenceQASettingsModel::layOutPage(int type, Quvx::PatchList_t& patches)
{
    using namespace ReferenceQASettingsDetail;
    const PageLayout layout = pageLayout(type);
    if (type == 14) {
        m_wedgeChart.measurementMode = 1;
    } else {
        m_wedgeChart.measurementMode = 2;
        if (m_chart)
            m_chart->measurementMode = 2;
    }
    setPage(m_wedgeChart, type, layout);
    setPatchSize(m_wedgeChart, layout);
    m_wedgeChart.setPatches(patches, QStringLiteral("Core"));
    if (m_chartWrapper)
        m_chartWrapper->createGenerator(m_wedgeChart);
    if (m_chart)
        setPatchSize(*m_chart, layout);
    const int columns = m_wedgeChart.numberOfColumns();
    // Rounds up, so that a column that is not full still gets its rows. 55 patches in 11 columns
    // need (55 + 10) / 11 = 5 rows; 1674 patches in 31 columns need 54, which is two pages of 27.
    // The column count must not be 0.
    const int rows = (patches.size() + columns - 1) / columns;
    // The reader's proof chart is printed as the reader reads it (the measure
    // page lays its chart out that way).
    if (type == JapanColorProofWedgeType)
        layOutReadingOrder(m_wedgeChart, m_wedgeChart.numberOfRows(), columns);
    else
        layOutChartPatches(m_wedgeChart, 2, rows, columns);
    if (!m_chart)
        return;
    setPage(*m_chart, type, layout);
    m_chart->setPatches(m_wedgeChart.patchesRef(), QStringLiteral("Core"));
    if (m_chartWrapper)
        m_chartWrapper->createGenerator(*m_chart);
}

// Replaces the current wedge by one of the given type, or rebuilds the same one. Old conditions,
// readings and reference go first, then targets, device and layout follow. keepDevice leaves the
// device of both charts alone, while the layout is still the one of the type.
void ReferenceQASettingsModel::setUpControlWedge(int type, bool keepDevice)
{
    using namespace ReferenceQASettingsDetail;
    if (WorkFlow* workflow = WorkFlow::currentInstance()) {
        // Slot 1 belongs to the reference and slot 0 to the measured wedge; the modes of both came
        // from the wedge being replaced.
        workflow->removeIlluminationModes(1);
        workflow->removeIlluminationModes(0);
        workflow->clearMismatchWarning();
    }
    m_referenceChart.reset();
    m_wedgeChart.reset();
    m_wedgeChart.colorSpace = cmykColorSpace;
    if (m_qaInfo)
        m_qaInfo->controlWedgeType = type;
    if (m_chart) {
        // Starting values for the shared chart. Types 13 to 15 get their own margins later, in
        // layOutPage.
        m_chart->setPaperOrientation(1);
        m_chart->setPrintMarginTop(0);
        m_chart->setPrintMarginBottom(0);
        m_chart->setPrintMarginLeft(0);
        m_chart->setPrintMarginRight(0);
        m_chart->setTargetCalibration(static_cast<eDeviceCalibrationStandard>(-1));
        m_chart->setMeasurementCalibration(KOVA, static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()));
    }
    // Larger types stop here: the charts are already cleared and the type is recorded, but there
    // is no layout and no signal.
    if (type > 15)
        return;
    const int pages = (type == 14 || type == 15) ? 2 : 1;
    m_wedgeChart.setNumberOfPages(pages);
    if (m_chart)
        m_chart->setNumberOfPages(pages);
    Quvx::PatchList_t patches = wedgeTargets(type);
    // Has to happen before the layout, which copies the patches into the charts; names given later
    // would not reach them.
    if (WorkflowModel::getWorkflowType() == printerQAWorkflow && type >= 11 && type <= 15)
        setJapanColorSampleNames(type, patches);
    switch (type) {
    case 0:
    case 11:
    case 12:
        // All three fill 2 × 27 = 54 places. Type 12 gets device 2 and leaves the legacy flags
        // alone, the other two get device 0 and clear them.
        setDevice(type == 12 ? 2 : 0, keepDevice, type != 12);
        layOutGrid(patches, 2, 27);
        break;
    case 1:
    case 2:
        // Both types have the same patches and layout; the device differs, and only type 2 passes
        // on a chart reader geometry.
        setDevice(type == 1 ? 0 : 5, keepDevice, type == 1);
        if (type == 2)
            handGeometry(wedge2013Geometry());
        layOutThreeRows(patches);
        break;
    case 3:
    case 4:
        setDevice(5, keepDevice, false);
        // Types 3 and 4 share this geometry, so the row count is written each time: 50 × 33 = 1650
        // patches against 49 × 33 = 1617.
        m_tc2011Geometry.numberOfRows = type == 3 ? 50 : 49;
        handGeometry(m_tc2011Geometry);
        layOutGrid(patches, type == 3 ? 50 : 49, 33);
        break;
    case 5:
        setDevice(5, keepDevice, false);
        handGeometry(m_p2p25Geometry);
        layOutGrid(patches, 25, 12);
        break;
    case 8:
    case 9:
    case 10:
        setDevice(0, keepDevice, true);
        // The same 72 places in two shapes: 6 × 12 for type 10, 3 × 24 for types 8 and 9.
        layOutGrid(patches, type == 10 ? 6 : 3, type == 10 ? 12 : 24);
        break;
    case 13:
    case 15:
        setDevice(5, keepDevice, false);
        handGeometry(type == 13 ? stripGeometry() : proofGeometry());
        layOutPage(type, patches);
        break;
    case 14:
        setDevice(2, keepDevice, false);
        layOutPage(type, patches);
        break;
    default:
        break;
    }
    m_referenceChart.reset();
    m_selectedReferenceCondition = -1;
    // The stored copy has to go as well, or onPrinterQAInfoChanged would bring the old reference
    // back.
    if (m_qaInfo)
        m_qaInfo->referencePatches.clear();
    emit sgResetReferenceChart();
}

// Does not read the file: the path only has to exist and supplies the name to store. The readings
// must already be in the reference chart, for example through loadReferenceMeasurement.
bool ReferenceQASettingsModel::applyReferenceFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    // Matching works on a copy, so a reference that does not fit leaves the wedge chart as it was.
    Quvx::PatchList_t wedge = m_wedgeChart.patchesRef();
    Quvx::PatchList_t& reference = m_referenceChart.patchesRef();
    QHash<int, int> skip;
    if (!mapWedgeToReference(wedge, reference, skip))
        return false;
    m_wedgeChart.setPatches(wedge, QStringLiteral("Core"));
    if (m_qaInfo) {
        m_qaInfo->referenceFileName = QFileInfo(path).fileName();
        m_qaInfo->referencePatches = m_referenceChart.patchesRef();
    }
    if (!reference.isEmpty()) {
        if (WorkFlow* workflow = WorkFlow::currentInstance()) {
            // The first patch stands for the whole reference: its conditions become the ones on
            // offer.
            workflow->setIlluminationModes(1, reference.first().mConditionList());
            workflow->setMeasurementCondition(1, static_cast<eIlluminationMode>(selectedReferenceCondition()));
        }
        takeWorkflowConditions();
        emit sgUpdateView();
    }
    emit sgQAReferenceFileSelected(m_wedgeChart);
    return true;
}

// Does nothing unless the conditions were changed in the dialog. It then carries the workflow's
// choice to the reference chart, the measured chart and, in the printer QA workflow, the analysis.
void ReferenceQASettingsModel::takeWorkflowConditions()
{
    WorkFlow* workflow = WorkFlow::currentInstance();
    if (!workflow || !workflow->conditionChangedByDialog())
        return;
    const int measured = workflow->measurementCondition(0);
    const int reference = workflow->measurementCondition(1);
    setSelectedReferenceCondition(reference);
    MeasurementModel* measurement = workflow->measurementModel();
    if (measurement && measurement->testChartInfo())
        measurement->testChartInfo()->setSelectedMeasurementCondition(measured);
    // The check compares under the chosen conditions: the measured wedge is
    // its data set 1, the reference its data set 2.
    DataAnalysisModel* analysis = DataAnalysisModel::applicationModel();
    if (analysis && WorkflowModel::getWorkflowType() == ReferenceQASettingsDetail::printerQAWorkflow) {
        analysis->setSelectedMeasurementCondition(1, measured);
        analysis->setSelectedMeasurementCondition(2, reference);
    }
}

// The file object writes its content into this model. On failure no signal is sent, so the pages
// are not asked to redraw.
bool ReferenceQASettingsModel::loadReferenceMeasurement(Cxf3MeasurementFile* file)
{
    if (!file || !file->load(this))
        return false;
    emit sgUpdateView();
    return true;
}

// In spite of its name this selects the condition of the reference, slot 1 in the workflow, and
// not that of the measured wedge.
void ReferenceQASettingsModel::setSelectedMeasurementCondition(int condition)
{
    setSelectedReferenceCondition(condition);
    if (WorkFlow* workflow = WorkFlow::currentInstance()) {
        workflow->removeIlluminationModes(1);
        workflow->setMeasurementCondition(1, static_cast<eIlluminationMode>(condition));
    }
    takeWorkflowConditions();
    DataAnalysisModel* analysis = DataAnalysisModel::applicationModel();
    // Asks the model again instead of using the argument, because takeWorkflowConditions may just
    // have replaced the condition.
    if (WorkflowModel::getWorkflowType() == ReferenceQASettingsDetail::printerQAWorkflow && analysis)
        analysis->setSelectedMeasurementCondition(2, selectedReferenceCondition());
    emit sgUpdateView();
    emit sgQAReferenceFileSelected(m_wedgeChart);
}

// A new measurement of the current wedge type keeps the reference and matches it again. Another
// type drops the reference and sets its workflow step back.
void ReferenceQASettingsModel::onControlWedgeMeasurementDropped(int type, Quvx::PatchList_t& patches)
{
    if (!m_qaInfo)
        return;
    // The Media Wedge V3 ED holds the patches of the AED, so it is recognised
    // as the AED: a chosen ED stays the ED.
    constexpr int mediaWedgeAed = 8;
    constexpr int mediaWedgeEd = 9;
    if (type == mediaWedgeAed && m_qaInfo->controlWedgeType == mediaWedgeEd)
        type = mediaWedgeEd;
    if (type == m_qaInfo->controlWedgeType) {
        m_qaInfo->controlWedgePatches = patches;
        m_wedgeChart.setPatches(patches, QStringLiteral("Core"));
        // The name is appended directly, so the folder has to end with a separator. The result is
        // not used: if the file is gone or does not fit, the wedge keeps the dropped patches as
        // they came.
        applyReferenceFile(WorkspaceUtilities::referenceMeasurementsFolder(ReferenceQASettingsDetail::cmykColorSpace)
                           + m_qaInfo->referenceFileName);
        return;
    }
    // Comes before the type and patches are stored, since a later reset would wipe them out.
    m_qaInfo->reset();
    m_referenceChart.reset();
    m_selectedReferenceCondition = -1;
    m_qaInfo->controlWedgeType = type;
    m_qaInfo->controlWedgePatches = patches;
    m_wedgeChart.setPatches(patches, QStringLiteral("Core"));
    emit sgReferenceChartNameChanged(QString());
    emit sgWorkflowStepSetGreen(eWorkflowStep::PrinterQAReference, false);
}

// Restores both charts from the stored lists without matching them again. Update signal and file
// name go out only after both charts are filled, so that a listener does not meet a new wedge
// beside an old reference.
void ReferenceQASettingsModel::onPrinterQAInfoChanged()
{
    if (!m_qaInfo)
        return;
    m_wedgeChart.setPatches(Quvx::PatchList_t(m_qaInfo->controlWedgePatches), QStringLiteral("Core"));
    m_referenceChart.setPatches(Quvx::PatchList_t(m_qaInfo->referencePatches), QStringLiteral("Core"));
    emit sgUpdateView();
    emit sgReferenceChartNameChanged(m_qaInfo->referenceFileName);
}
