/*
 * Holds the state of one printer test chart and derives page geometry and measurement status from
 * it. Patches live twice: sorted by category in m_patchCollection, and as the flat m_patchList
 * that the layout and measurement queries read. Changes go into the collection first, then the
 * flat list is assigned from it again, then the selected measurement condition is checked against
 * the new list. Lengths pass through fromUnit and toUnit, so the stored fields stay in
 * millimetres. The extra-ink set is a raw pointer whose deletion depends on an ownership flag.
 */
#include "TestChartInfo.h"

#include "EditionFacts.h"
#include "PatchVec.h"
#include "PrintingOptionNames.h"
#include "Utilities.h"

#include <QApplication>
#include <QMessageBox>

#include <algorithm>
#include <cmath>

namespace {

// The unit code at which toUnit and fromUnit pass lengths through unchanged.
const int kMillimetres = 2;
const int kMinimumInkLimit = 120;
// Applied in copyBody alone: a chart whose limit is 150 keeps it in the setter, but its copy
// carries 200.
const int kMinimumCopiedInkLimit = 200;

OBCGrayChartType grayChartTypeOfDevice(int device)
{
    // Codes 1 and 3 select the second-generation gray chart; every other code gets the standard
    // one.
    return device == 1 || device == 3 ? OBCGrayChartSecondGeneration : OBCGrayChartStandard;
}

// Print spaces come before display spaces in the list handed to ByFirstColorSpace. The complete,
// incomplete and per-condition queries share this list, while hasAnyMeasurement uses the print
// spaces alone.
Quvx::ByFirstColorSpace measurementSpaces()
{
    QVector<QuvColorSpace> spaces = Quvx::ColorValue::printMeasurementColorSpaces();
    spaces += Quvx::ColorValue::displayMeasurementColorSpaces();
    return Quvx::ByFirstColorSpace(spaces);
}

}

TestChartInfo::TestChartInfo() : QObject(nullptr)
{
    // Qt needs the type registered by name to carry it as a signal argument across a queued
    // connection.
    qRegisterMetaType<OBCGrayChartType>("OBCGrayChartType");
    // reset() does not touch the ink set, so it has to be created here.
    m_plusNColorInfo = new PlusNColorInfo();
    m_ownsPlusNColorInfo = true;
    m_rowsPerPage.clear();
    reset();
}

// The QObject base is built afresh, because QObjects cannot be copied: parent and connections stay
// with the source. The field initialisers have already run, so copyBody finds a null ink set
// marked as not owned and deletes nothing.
TestChartInfo::TestChartInfo(const TestChartInfo& other) : QObject(nullptr)
{
    copyBody(other);
}

TestChartInfo& TestChartInfo::operator=(const TestChartInfo& other)
{
    // Without this test, self-assignment would delete the owned ink set in copyBody and then copy
    // from the deleted object.
    if (this != &other)
        copyBody(other);
    return *this;
}

TestChartInfo::~TestChartInfo()
{
    // A borrowed set, passed in with owned false, is left to its owner.
    if (m_ownsPlusNColorInfo)
        delete m_plusNColorInfo;
}

void TestChartInfo::copyBody(const TestChartInfo& other)
{
    m_title = other.m_title;
    m_paperFormat = other.m_paperFormat;
    m_paperOrientation = other.m_paperOrientation;
    m_measurementDevice = other.m_measurementDevice;
    m_measurementDeviceSerialNumber = other.m_measurementDeviceSerialNumber;
    m_testChartType = other.m_testChartType;
    m_dimensionUnit = other.m_dimensionUnit;

    if (m_ownsPlusNColorInfo)
        delete m_plusNColorInfo;
    // The ink set is duplicated rather than shared, so that each chart can delete its own. A
    // source without a set yields a default one, and the copy owns its set even where the source
    // had borrowed one.
    m_plusNColorInfo = other.m_plusNColorInfo ? new PlusNColorInfo(*other.m_plusNColorInfo) : new PlusNColorInfo();
    m_ownsPlusNColorInfo = true;

    m_optimizeProfile = other.m_optimizeProfile;
    // A copy raises a small limit further than the setter does.
    m_inkLimit = std::max(other.m_inkLimit, kMinimumCopiedInkLimit);
    m_colorCorrectionPatchCount = other.m_colorCorrectionPatchCount;
    m_printMarginTop = other.m_printMarginTop;
    m_printMarginBottom = other.m_printMarginBottom;
    m_printMarginLeft = other.m_printMarginLeft;
    m_printMarginRight = other.m_printMarginRight;
    m_headerEdgeSizePercent = other.m_headerEdgeSizePercent;
    m_patchWidthPercent = other.m_patchWidthPercent;
    m_patchHeightPercent = other.m_patchHeightPercent;
    m_patchWidthValue = other.m_patchWidthValue;
    m_patchHeightValue = other.m_patchHeightValue;
    m_pageWidth = other.m_pageWidth;
    m_pageHeight = other.m_pageHeight;
    m_numberOfPages = other.m_numberOfPages;
    m_numberOfRows = other.m_numberOfRows;
    m_numberOfColumns = other.m_numberOfColumns;
    m_rowsPerPage = other.m_rowsPerPage;
    m_lockWriteProtection = other.m_lockWriteProtection;
    m_writeProtected = other.m_writeProtected;
    m_barCodeEnabled = other.m_barCodeEnabled;
    m_tightMarginsEnabled = other.m_tightMarginsEnabled;
    m_standardPaperSize = other.m_standardPaperSize;
    m_scramblePatches = other.m_scramblePatches;
    m_numberOfLinearSteps = other.m_numberOfLinearSteps;
    m_linearMeasurements = other.m_linearMeasurements;
    m_selectedMeasurementCondition = other.m_selectedMeasurementCondition;
    // The copy's patches are its own (see PatchCollection's copy).
    Quvx::PatchList_t source = other.m_patchList;
    Quvx::PatchVec(m_patchList).copyPatches(source);
    measurementCalibration = other.measurementCalibration;
    targetCalibration = other.targetCalibration;
    m_patchCollection = other.m_patchCollection;
    m_spotColorSources = other.m_spotColorSources;

    darkLightRatio = other.darkLightRatio;
    colorSpace = other.colorSpace;
    lowTestChartResolution = other.lowTestChartResolution;
    measurementPerPatch = other.measurementPerPatch;
    measurementMode = other.measurementMode;
    printerType = other.printerType;
    printerName = other.printerName;
    paperType = other.paperType;
    paper = other.paper;
    usePatchSettingDefaults = other.usePatchSettingDefaults;
    useLegacyTestChart = other.useLegacyTestChart;
    imagePath = other.imagePath;
    controlWedge = other.controlWedge;
}

// Puts the fields back to the defaults of a new chart while keeping the ink set. Values are
// assigned directly, not through the setters, so no signal is emitted and lengths are plain
// millimetres.
void TestChartInfo::reset()
{
    m_title.clear();
    m_paperFormat = 16;
    m_paperOrientation = 1;
    // The starting device depends on the edition: code 10 in the printer maker's edition,
    // otherwise 1.
    m_measurementDevice = EditionFacts::instance()->isPrinterMakerEdition() ? 10 : 1;
    m_measurementDeviceSerialNumber = 0;
    m_testChartType = -1;
    m_dimensionUnit = kMillimetres;
    m_optimizeProfile = QString();
    m_inkLimit = 300;
    m_colorCorrectionPatchCount = 0;
    m_printMarginTop = m_printMarginBottom = m_printMarginLeft = m_printMarginRight = 5.0;
    m_headerEdgeSizePercent = 0;
    m_patchWidthPercent = m_patchHeightPercent = 0.0;
    m_patchWidthValue = m_patchHeightValue = 0.0;
    m_pageWidth = m_pageHeight = 50.0;
    m_numberOfPages = m_numberOfRows = m_numberOfColumns = 0;
    m_lockWriteProtection = false;
    m_writeProtected = false;
    m_barCodeEnabled = false;
    m_tightMarginsEnabled = false;
    m_standardPaperSize = true;
    m_scramblePatches = false;
    m_numberOfLinearSteps = 28;
    m_linearMeasurements.clear();
    measurementCalibration = static_cast<eDeviceCalibrationStandard>(-1);
    targetCalibration = static_cast<eDeviceCalibrationStandard>(-1);
    darkLightRatio = 50;
    colorSpace = -1;
    lowTestChartResolution = false;
    measurementPerPatch = 0;
    measurementMode = 2;
    printerType = 0;
    printerName = QString();
    paperType = 0;
    paper = QString();
    usePatchSettingDefaults = true;
    useLegacyTestChart = false;
    imagePath = QString();
    controlWedge = false;

    m_patchList.clear();
    m_patchCollection.clear();
    // Taken after the collection is cleared, so the flat list and the categories start from the
    // same state.
    m_patchList = m_patchCollection.allPatches();
    m_selectedMeasurementCondition = -1;
    m_loadingAttributes = false;
}

void TestChartInfo::setMeasurementDevice(int device)
{
    m_measurementDevice = device;
    // Emitted on each call, even if the device code has not changed.
    emit sgGrayChartTypeUpdated(grayChartTypeOfDevice(device));
}

void TestChartInfo::setInkLimit(int limit)
{
    // The signal below carries the raised value: setInkLimit(100) stores and reports 120. While
    // m_loadingAttributes is set, the limit is stored silently.
    m_inkLimit = std::max(limit, kMinimumInkLimit);
    if (!m_loadingAttributes)
        emit sgInkLimitUpdated(m_inkLimit);
}

// Counterpart of fromUnit for reading. The unit is looked up at the time of the call, so a later
// change of unit alters what the getters return but not the stored length.
double TestChartInfo::toUnit(double millimetres) const
{
    return m_dimensionUnit == kMillimetres ? millimetres : Utilities::mmToInch(millimetres);
}

// Converts on the way in with the unit then in force. The unit must therefore be set before a
// length given in it; the other order would store the number under the wrong unit.
double TestChartInfo::fromUnit(double value) const
{
    return m_dimensionUnit == kMillimetres ? value : Utilities::inchToMm(value);
}

double TestChartInfo::printMarginTop() const { return toUnit(m_printMarginTop); }
double TestChartInfo::printMarginBottom() const { return toUnit(m_printMarginBottom); }
double TestChartInfo::printMarginLeft() const { return toUnit(m_printMarginLeft); }
double TestChartInfo::printMarginRight() const { return toUnit(m_printMarginRight); }
void TestChartInfo::setPrintMarginTop(double margin) { m_printMarginTop = fromUnit(margin); }
void TestChartInfo::setPrintMarginBottom(double margin) { m_printMarginBottom = fromUnit(margin); }
void TestChartInfo::setPrintMarginLeft(double margin) { m_printMarginLeft = fromUnit(margin); }
void TestChartInfo::setPrintMarginRight(double margin) { m_printMarginRight = fromUnit(margin); }
// The matching getter returns the stored millimetres without toUnit, so with inches the number
// read back differs from the one passed in.
void TestChartInfo::setPatchWidthValue(double width) { m_patchWidthValue = fromUnit(width); }
void TestChartInfo::setPatchHeightValue(double height) { m_patchHeightValue = fromUnit(height); }
double TestChartInfo::pageWidth() const { return toUnit(m_pageWidth); }
double TestChartInfo::pageHeight() const { return toUnit(m_pageHeight); }
void TestChartInfo::setPageWidth(double width) { m_pageWidth = fromUnit(width); }
void TestChartInfo::setPageHeight(double height) { m_pageHeight = fromUnit(height); }

void TestChartInfo::setMeasurementCalibration(eDeviceCalibrationStandard standard, eWorkflowType type)
{
    measurementCalibration = standard;
    const int code = static_cast<int>(type);
    // For these three workflow codes the measured data may follow a different standard from the
    // target, so the target keeps its earlier value.
    if (code != 7 && code != 13 && code != 15)
        targetCalibration = standard;
}

PlusNColor TestChartInfo::plusNColor(int slot) const
{
    return m_plusNColorInfo ? m_plusNColorInfo->color(slot) : PlusNColor();
}

void TestChartInfo::setPlusNColor(int slot, const PlusNColor& ink)
{
    if (m_plusNColorInfo)
        m_plusNColorInfo->setColor(slot, ink);
}

void TestChartInfo::resetPlusNColor(int slot)
{
    if (m_plusNColorInfo)
        m_plusNColorInfo->resetColor(slot);
}

void TestChartInfo::loadPlusNColors()
{
    if (m_plusNColorInfo)
        m_plusNColorInfo->loadDefaults();
}

// Replaces the ink set and takes over the caller's ownership choice. With owned false the caller
// must keep the object alive for as long as the chart uses it.
void TestChartInfo::setPlusNColorInfo(PlusNColorInfo* info, bool owned)
{
    if (!info)
        return;
    // Passing the current set again must not delete it; in that case just the ownership flag
    // changes.
    if (m_ownsPlusNColorInfo && m_plusNColorInfo != info)
        delete m_plusNColorInfo;
    m_plusNColorInfo = info;
    m_ownsPlusNColorInfo = owned;
}

QString TestChartInfo::plusNColorToString(const PlusNColor& ink)
{
    return PlusNColorInfo::colorToString(ink);
}

PlusNColor TestChartInfo::plusNColorFromString(const QString& text)
{
    return PlusNColorInfo::colorFromString(text);
}

int TestChartInfo::corePatchCount() const { return m_patchCollection.patchCount(Quvx::kPatchCategoryCore); }
int TestChartInfo::imagePatchCount() const { return m_patchCollection.patchCount(Quvx::kPatchCategoryImage); }
int TestChartInfo::spotPatchCount() const { return m_patchCollection.patchCount(Quvx::kPatchCategorySpot); }

// The reference leads into the collection, not to m_patchList, so inserting or removing through it
// needs rebuildPatchList before page counts and measurement queries see the change.
Quvx::PatchList_t& TestChartInfo::patchesOfCategory(const QString& category)
{
    if (category == Quvx::kPatchCategoryAll)
        return m_patchCollection.allPatches();
    return m_patchCollection.patches(category);
}

// The order matters: the collection is changed first, the flat list is taken from it, the
// condition is reselected from that list, and the signal goes last so that listeners read a
// finished state.
void TestChartInfo::setPatches(const Quvx::PatchList_t& patches, const QString& category)
{
    if (category == Quvx::kPatchCategoryAll)
        m_patchCollection.setAllPatches(patches);
    else
        m_patchCollection.setPatches(category, patches);
    m_patchList = m_patchCollection.allPatches();
    reselectMeasurementCondition();
    emit sgTestChartUpdated();
}

void TestChartInfo::setCorePatches(const Quvx::PatchList_t& patches)
{
    setPatches(patches, Quvx::kPatchCategoryCore);
}

void TestChartInfo::clearCorePatches()
{
    setPatches(Quvx::PatchList_t(), Quvx::kPatchCategoryCore);
}

Quvx::PatchList_t& TestChartInfo::corePatchesRef() { return m_patchCollection.patches(Quvx::kPatchCategoryCore); }
Quvx::PatchList_t& TestChartInfo::imagePatchesRef() { return m_patchCollection.patches(Quvx::kPatchCategoryImage); }
Quvx::PatchList_t& TestChartInfo::spotPatchesRef() { return m_patchCollection.patches(Quvx::kPatchCategorySpot); }

// Takes the same steps as setPatches for the image category but emits no sgTestChartUpdated, so a
// caller that needs views refreshed has to see to it.
void TestChartInfo::setImagePatches(const Quvx::PatchList_t& patches)
{
    m_patchCollection.setPatches(Quvx::kPatchCategoryImage, patches);
    m_patchList = m_patchCollection.allPatches();
    reselectMeasurementCondition();
}

void TestChartInfo::clearImagePatches()
{
    setImagePatches(Quvx::PatchList_t());
}

void TestChartInfo::insertPatch(int index, const Quvx::Patch& patch, const QString& category)
{
    m_patchCollection.insertPatch(index, patch, category);
}

void TestChartInfo::removePatch(int index, const QString& category)
{
    m_patchCollection.removePatch(index, category);
}

// Call this after a run of insertPatch or removePatch calls; rebuilding once at the end saves
// doing it per patch. The selected measurement condition is not checked again here.
void TestChartInfo::rebuildPatchList()
{
    m_patchCollection.rebuildAllPatches();
    m_patchList = m_patchCollection.allPatches();
}

void TestChartInfo::clearPatches()
{
    m_patchCollection.clear();
    m_patchList = m_patchCollection.allPatches();
    // With the patches gone no condition can apply, so it is dropped directly instead of through
    // reselectMeasurementCondition.
    m_selectedMeasurementCondition = -1;
}

// Rounds up, so a partly filled page counts: 68 patches on 10 rows by 5 columns give 68 / 50 =
// 1.36, hence 2 pages. An empty list with a valid layout gives 0.
int TestChartInfo::pageCount() const
{
    const int perPage = m_numberOfRows * m_numberOfColumns;
    // Without rows or columns there is nothing to divide by, and the whole list is taken as one
    // page.
    if (perPage <= 0)
        return 1;
    return static_cast<int>(std::ceil(double(m_patchList.size()) / double(perPage)));
}

int TestChartInfo::columnsOnPage(int page) const
{
    const int perPage = m_numberOfRows * m_numberOfColumns;
    // The table in compatibility mode fills the last page column by column.
    if (m_measurementDevice == 4 && perPage > 0 && page == pageCount()) {
        // With 10 rows, 5 columns and 68 patches, page 2 lacks 100 - 68 = 32 patches. 32 / 10
        // drops 3 whole columns and leaves 2, which hold the remaining 18 patches; a column that
        // is partly filled still counts.
        const int missing = perPage * page - m_patchList.size();
        return m_numberOfColumns - missing / m_numberOfRows;
    }
    // A table chart runs its list down the lines of all its pages together
    // (column c of line l holds l + c x lines): a page holds only the columns
    // whose lines on it still reach a patch, and the others are not printed.
    const int count = m_patchList.size();
    // A list that fills its pages exactly needs no reduction and falls through to the full column
    // count.
    if ((m_measurementDevice == 2 || m_measurementDevice == 3) && m_numberOfRows > 0 && page >= 1 && count > 0
        && count < perPage * pageCount()) {
        const int lines = m_numberOfRows * pageCount();
        // The first line of a page has the index (page - 1) x rows, and its columns lie a full set
        // of lines apart. For 68 patches on two pages of 10 by 5 there are 20 lines: page 1 gets
        // (68 + 19) / 20 = 4 columns, page 2 has 58 left and gets (58 + 19) / 20 = 3.
        const int left = count - (page - 1) * m_numberOfRows;
        if (left > 0)
            return std::min(m_numberOfColumns, (left + lines - 1) / lines);
    }
    return m_numberOfColumns;
}

// Pages before the last are full. The last one has as many rows as its remaining patches need: 68
// patches at 10 by 5 leave 18 for page 2, and 18 / 5 rounds up to 4 rows.
int TestChartInfo::handheldRows(int page) const
{
    const int perPage = m_numberOfRows * m_numberOfColumns;
    const int pages = pageCount();
    if (page < pages)
        return m_numberOfRows;
    // Guards the division below.
    if (m_numberOfColumns <= 0)
        return 0;
    const int left = m_patchList.size() - (pages - 1) * std::max(perPage, 0);
    return static_cast<int>(std::ceil(double(left) / double(m_numberOfColumns)));
}

int TestChartInfo::rowsOnPage(int page) const
{
    // Explicit row counts win, but the last entry is not used: with 20, 20, 7 pages 1 and 2 return
    // 20, while page 3 goes on to the device rule. A list of a single entry is ignored.
    if (page >= 1 && m_rowsPerPage.size() >= 2 && page < m_rowsPerPage.size())
        return m_rowsPerPage.at(page - 1);
    switch (m_measurementDevice) {
    case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 10:
        return m_numberOfRows;
    case 0: case 1:
        return handheldRows(page);
    // Device codes without a row rule report -1, which callers must not use as a count.
    default:
        return -1;
    }
}

int TestChartInfo::rowsOnHandheldPage(int page) const
{
    return handheldRows(page);
}

bool TestChartInfo::hasIncompleteMeasurements() const
{
    // PatchVec works on a non-const list, hence the cast in these const queries.
    Quvx::PatchVec patches(const_cast<Quvx::PatchList_t&>(m_patchList));
    return patches.hasIncompleteMeasuredColor(measurementSpaces());
}

bool TestChartInfo::hasMeasurements() const
{
    Quvx::PatchVec patches(const_cast<Quvx::PatchList_t&>(m_patchList));
    return patches.hasMeasuredColor(measurementSpaces());
}

bool TestChartInfo::hasMeasurementsForCondition(eIlluminationMode condition) const
{
    Quvx::PatchVec patches(const_cast<Quvx::PatchList_t&>(m_patchList));
    return patches.hasMeasuredColor(measurementSpaces(), condition);
}

bool TestChartInfo::hasAnyMeasurement() const
{
    Quvx::PatchVec patches(const_cast<Quvx::PatchList_t&>(m_patchList));
    // Print spaces alone count here, so a chart with nothing but display measurements can still be
    // treated as unmeasured when the condition is reselected.
    return patches.hasAtLeastOneMeasuredColor(Quvx::ByFirstColorSpace(Quvx::ColorValue::printMeasurementColorSpaces()));
}

bool TestChartInfo::hasM0Measurements() const
{
    Quvx::PatchVec patches(const_cast<Quvx::PatchList_t&>(m_patchList));
    return patches.hasMeasurementCondition(static_cast<eIlluminationMode>(0));
}

void TestChartInfo::clearMeasurements()
{
    // Works on the flat list and afterwards drops the selected condition, since no measurements
    // remain for it to refer to.
    for (Quvx::Patch& patch : m_patchList)
        patch.clearMeasurements();
    m_selectedMeasurementCondition = -1;
}

// Appends to the caller's list without clearing it, and takes the first patch as representative of
// the chart. An empty chart adds nothing.
void TestChartInfo::measurementConditions(QList<eIlluminationMode>& conditions) const
{
    if (m_patchList.isEmpty())
        return;
    conditions.append(m_patchList.first().mConditionList());
}

// Keeps the user's choice as long as the new patches still offer it; otherwise the first offered
// condition is taken, or -1 if there is none. With 2 selected and the conditions 0 and 1 on offer,
// 0 becomes selected. It reads m_patchList, which must therefore be up to date.
void TestChartInfo::reselectMeasurementCondition()
{
    if (!hasAnyMeasurement()) {
        m_selectedMeasurementCondition = -1;
        return;
    }
    QList<eIlluminationMode> conditions;
    measurementConditions(conditions);
    if (conditions.contains(static_cast<eIlluminationMode>(m_selectedMeasurementCondition)))
        return;
    m_selectedMeasurementCondition = conditions.isEmpty() ? -1 : conditions.first();
}

// Tests the colour space code against the known printer types and shows a modal error before
// returning false, so the caller need not report the failure again.
bool TestChartInfo::checkColorSpace() const
{
    if (printerTypeNames().contains(colorSpace))
        return true;
    QMessageBox::critical(QApplication::activeWindow(), EditionFacts::instance()->applicationName(),
                          tr("Cannot import this file.\n\nColorspace setting not found or not supported."));
    return false;
}

bool TestChartInfo::warnMissingPatchSize() const
{
    // Either side below 0.01 mm counts as missing, which covers the 0.0 that reset() leaves. The
    // box merely informs: the result is true in both cases and the import goes on.
    if (m_patchHeightValue < 0.01 || m_patchWidthValue < 0.01) {
        QMessageBox::critical(QApplication::activeWindow(), EditionFacts::instance()->applicationName(),
                              tr("This file does not contain patch size information.\n\nDefault values for the "
                                 "patch size will be applied.\nAll patches will be imported, but the layout on the "
                                 "page may change."));
    }
    return true;
}
