/*
 * Turns the raw readings in the shared chart into usable data and keeps the chart, the workflow
 * and the printer QA models agreed on the measuring condition. finalizeMeasurement converts the
 * spectra, picks a condition, numbers the patches, adds L*a*b* and reports a recognised control
 * wedge. It also raises m_conditionCheckHeld, which keeps the mismatch dialog shut until
 * checkConditionsAfterMeasurement lowers it and applies the condition again. The remaining methods
 * edit the chart's printer, paper and calibration entries or compare target and measured colours.
 * Patches are changed in place through m_chart, and views learn of changes by signals.
 */
#include "MeasurementModel.h"

#include "ColorChoiceTypes.h"
#include "Cxf3MeasurementFile.h"
#include "DataAnalysisModel.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "MeasurementOrder.h"
#include "PatchVec.h"
#include "PrintingNames.h"
#include "ReferenceQASettingsModel.h"
#include "RgbColorValue.h"
#include "SpectralColorValue.h"
#include "TestChartInfo.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"

#include <QPointer>
#include <memory>

namespace MeasurementModelCore {

eWorkflowType currentType()
{
    return static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
}

bool inPrinterQA()
{
    return currentType() == eWorkflowType::PrinterQA;
}

// Converts the spectra of a copy of the list and hands the copy back only
// when every spectrum now carries the target standard.
bool convertSpectraCalibration(Quvx::PatchList_t& patches, eDeviceCalibrationStandard from,
                               eDeviceCalibrationStandard to)
{
    Quvx::PatchList_t converted = patches;
    Quvx::PatchVec list(converted);
    // The source standard is declared before converting; if that fails, the conversion is not
    // tried.
    if (!list.declareCalibration(from) || !list.convertCalibration(to))
        return false;
    // Standards the conversion leaves alone keep the declared one.
    const bool converts = to != CALIBRATION_STANDARD_UNKNOWN && to != NIST && to != CALIBRATION_STANDARD_NONE;
    for (const Quvx::Patch& patch : qAsConst(converted)) {
        for (Quvx::MeasuredColorValue* measured : patch.measuredColors()) {
            Quvx::ColorValue* value = nullptr;
            Quvx::SpectralColorValue* spectrum = nullptr;
            if (!measured->color().colorValue(kQuvColorSpace_Spectral, value) || !value->toSpectral(spectrum))
                continue;
            // Example: from KOVA to NIST, converts is false, so each spectrum must still say KOVA;
            // for a standard that is converted, it must say the new one. Values without a spectrum
            // were skipped above and cannot fail the check.
            if (spectrum->calibrationStandard() != (converts ? to : from))
                return false;
        }
    }
    patches = converted;
    return true;
}

// D50, 2-degree L*a*b* for every measured value that has a spectrum but no L*a*b*.
void addLabFromSpectra(Quvx::Patch& patch)
{
    // Values that already have L*a*b* are passed over, so a second run adds no duplicate, but it
    // does not refresh an older L*a*b* either.
    for (Quvx::MeasuredColorValue* measured : patch.measuredColors()) {
        Quvx::ColorValue* value = nullptr;
        Quvx::ColorValue* lab = nullptr;
        Quvx::SpectralColorValue* spectrum = nullptr;
        if (measured->color().colorValue(kQuvColorSpace_Lab, lab) ||
            !measured->color().colorValue(kQuvColorSpace_Spectral, value) || !value->toSpectral(spectrum))
            continue;
        // The unique_ptr deletes the new value when the conversion fails; on success release()
        // gives it up to the measured value.
        auto converted = std::make_unique<Quvx::LabColorValue>();
        if (spectrum->convertTo(*converted, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg))
            measured->addColorValue(converted.release());
    }
}

// The sum of the first target's device values; false without a target.
bool targetSum(const Quvx::Patch& patch, double& sum)
{
    Quvx::ColorValue* target = nullptr;
    if (!patch.targetColor(target) || !target)
        return false;
    sum = 0.0;
    for (double value : target->coordinates())
        sum += value;
    return true;
}

// The key of the entry named exactly so; fallback when none is.
int keyOfName(const QMap<int, QString>& names, const QString& name, int fallback)
{
    // Searches by value, so it walks the map in ascending key order: with duplicate names the
    // smallest key wins. The comparison is case-sensitive.
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value() == name)
            return it.key();
    }
    return fallback;
}

PrinterTypes& printerTypes()
{
    // Built on the first call and shared by all later ones, so the name tables are set up once.
    static PrinterTypes types;
    return types;
}

}

MeasurementModel::MeasurementModel(TestChartWrapper* chartWrapper, TestChartInfo* chart, QObject* parent)
    : QObject(parent)
    , m_chartWrapper(chartWrapper)
    , m_chart(chart)
{
    // Forwards the chart's signal as the model's own. A null chart is tolerated here, but methods
    // such as hasMeasurements() and patchList() dereference m_chart unchecked and need one.
    if (m_chart)
        connect(m_chart, &TestChartInfo::sgTestChartUpdated, this, &MeasurementModel::sgTestChartUpdated);
}

MeasurementModel::MeasurementModel(TestChartInfo* chart, QObject* parent)
    : MeasurementModel(nullptr, chart, parent)
{
}

MeasurementModel::~MeasurementModel()
{
    // The chart and its wrapper are not deleted here; they must be released elsewhere.
    delete m_cxfFile;
}

void MeasurementModel::onTestChartInfoUpdated()
{
    refresh(false);
    emit sgTestChartInfoUpdated();
}

void MeasurementModel::onUpdateViewAndControls()
{
    refresh(false);
}

bool MeasurementModel::refresh(bool relayout)
{
    // In printer QA the existing layout stays unless relayout asks for a new one; the views are
    // told to redraw in both cases.
    if (relayout || !MeasurementModelCore::inPrinterQA())
        updatePatchLayout();
    emit sgUpdateView();
    return true;
}

void MeasurementModel::notifyWorkflowLoaded()
{
    emit sgTestChartInfoUpdated();
    emit sgWorkflowLoaded();
}

bool MeasurementModel::hasIncompleteMeasurements()
{
    return m_chart->hasIncompleteMeasurements();
}

bool MeasurementModel::useBarcode()
{
    return m_useBarcode;
}

void MeasurementModel::setUseBarcode(bool use)
{
    m_useBarcode = use;
}

bool MeasurementModel::hasDeviceTargets()
{
    const Quvx::PatchList_t& patches = m_chart->patchesRef();
    // Judged by the first patch alone; later patches are not looked at.
    return !patches.isEmpty() && patches.first().deviceDependentCount() > 0;
}

Quvx::PatchList_t& MeasurementModel::patchList()
{
    return m_chart->patchesRef();
}

bool MeasurementModel::hasMeasurements()
{
    return m_chart->hasMeasurements();
}

namespace {

// Keeps the workflow's mismatch dialog shut for a scope while a finished
// measurement's condition check is held; the earlier state comes back after.
class HeldMismatchDialog
{
public:
    // With held false the workflow pointer stays null and the object does nothing, so callers can
    // create it unconditionally and pass their condition.
    explicit HeldMismatchDialog(bool held)
        : m_workflow(held ? WorkFlow::currentInstance() : nullptr)
    {
        if (!m_workflow)
            return;
        // Remembering the state lets guards nest: an inner one finds the dialog already off and
        // leaves it off, and the outermost restores the original setting.
        m_wasEnabled = m_workflow->isMismatchDialogEnabled();
        m_workflow->setMismatchDialogEnabled(0, false);
    }
    ~HeldMismatchDialog()
    {
        if (m_workflow)
            m_workflow->setMismatchDialogEnabled(0, m_wasEnabled);
    }
    HeldMismatchDialog(const HeldMismatchDialog&) = delete;
    HeldMismatchDialog& operator=(const HeldMismatchDialog&) = delete;

private:
    // A QPointer turns null when the workflow is destroyed within the scope, and the destructor
    // then skips the restore.
    QPointer<WorkFlow> m_workflow;
    bool m_wasEnabled = true;
};

}

void MeasurementModel::checkConditionsAfterMeasurement()
{
    if (!m_conditionCheckHeld)
        return;
    // Cleared before setMeasurementCondition below, which reads this flag to decide whether the
    // dialog stays shut; left set, the check would run silently. Clearing it ahead of the early
    // return also means a check that cannot be made is dropped, not kept for later.
    m_conditionCheckHeld = false;
    // Without the other data set's condition there is nothing to check.
    WorkFlow* workflow = WorkFlow::currentInstance();
    if (!workflow || workflow->measurementCondition(1) == -1 || m_chart->patchesRef().isEmpty())
        return;
    setMeasurementCondition(static_cast<eIlluminationMode>(m_chart->selectedMeasurementCondition()));
}

void MeasurementModel::finalizeMeasurement(bool)
{
    m_conditionCheckHeld = true;
    // Lives until the function ends, so the dialog setting is restored on the early return as
    // well.
    const HeldMismatchDialog held(true);
    const eDeviceCalibrationStandard measured = m_chart->measurementCalibration;
    const eDeviceCalibrationStandard target = m_chart->targetCalibration;
    const eWorkflowType type = MeasurementModelCore::currentType();
    // Printer QA with no target standard skips this block and the readings keep the standard they
    // were measured in. Other workflows enter it even with CALIBRATION_STANDARD_NONE as target;
    // the spectra are then expected to keep the declared source standard.
    if (!(target == CALIBRATION_STANDARD_NONE && type == eWorkflowType::PrinterQA)) {
        // A failure ends the whole step: no condition is chosen, no L*a*b* added and no view
        // updated, and the chart's list is not replaced.
        if (!MeasurementModelCore::convertSpectraCalibration(m_chart->patchesRef(), measured, target)) {
            Logger::mainLog()->error(LOG_LOCATION,
                                     QStringLiteral("MeasurementModel::finalizeMeasurement(): convertCalibration from "
                                                    "%1 to %2 failed.")
                                         .arg(int(measured))
                                         .arg(int(target)));
            return;
        }
        m_chart->setMeasurementCalibration(target, type);
        emit sgSetMeasurementCalibration(target);
    }
    // The condition has to be settled before the printer QA part below, which passes the chart's
    // selection on to the analysis model. A Japan Color wedge is fixed to M0; otherwise the chart
    // chooses again.
    ReferenceQASettingsModel* reference = ReferenceQASettingsModel::applicationModel();
    if (reference && reference->isJapanColorWedge(true))
        m_chart->setSelectedMeasurementCondition(ILLUMINATION_M0);
    else
        m_chart->reselectMeasurementCondition();
    Quvx::PatchList_t& patches = m_chart->patchesRef();
    // Runs after the calibration conversion so that L*a*b* comes from the converted spectra. In
    // the reverse order the old values would stay, as addLabFromSpectra skips readings that
    // already have L*a*b*.
    for (int i = 0; i < patches.size(); ++i) {
        patches[i].index = i;
        MeasurementModelCore::addLabFromSpectra(patches[i]);
    }
    if (type == eWorkflowType::PrinterQA) {
        // The measured wedge is data set 1 of the check, the reference data set 2.
        if (DataAnalysisModel* analysis = DataAnalysisModel::applicationModel())
            analysis->setSelectedMeasurementCondition(1, m_chart->selectedMeasurementCondition());
        if (reference) {
            const int wedge = readWedgeType(*reference, patches);
            // Hands over the chart's own list by reference, so a directly connected slot that
            // alters it alters the chart.
            if (wedge != -1)
                emit sgControlWedgeMeasurementDropped(wedge, patches);
        }
    }
    emit sgUpdateView();
}

// A reading of the reader's proof chart holds its five paper-white places
// too: it is recognised without them, as its saved file is.
int MeasurementModel::readWedgeType(ReferenceQASettingsModel& reference, Quvx::PatchList_t& patches) const
{
    const int device = m_chart->measurementDevice();
    const int wedge = reference.identifyControlWedge(patches, device);
    // The second attempt is made just when the plain one found nothing, the patch count is that of
    // the wedge chart and the proof wedge is the type set in the reference.
    if (wedge != -1 || patches.size() != ReferenceQASettingsModel::WedgeChartPatchCount
        || reference.controlWedgeType() != ReferenceQASettingsModel::JapanColorProofWedgeType)
        return wedge;
    Quvx::PatchList_t withoutPlaces = patches;
    const QList<int>& positions = ReferenceQASettingsModel::wedgeIndexList();
    // Positions count from 1, hence the minus one, and removal goes from the back so that the
    // remaining positions stay valid. With positions 3 and 10, index 9 goes first and index 2 is
    // still right; from the front, the second removal would hit the patch after the intended one.
    // This relies on an ascending position list.
    for (auto it = positions.crbegin(); it != positions.crend(); ++it)
        withoutPlaces.removeAt(*it - 1);
    // Any other type found in the shortened list counts as no match, so this path yields the proof
    // wedge or -1.
    return reference.identifyControlWedge(withoutPlaces, device) == ReferenceQASettingsModel::JapanColorProofWedgeType
               ? ReferenceQASettingsModel::JapanColorProofWedgeType
               : -1;
}

// Takes the patch with the lightest target as paper white and compares its M0 reading with its M2
// reading, which excludes UV light; brighteners make the two differ. False also covers the cases
// where this cannot be decided: no patches, a colour space outside 0 to 5, a missing target or a
// missing reading.
bool MeasurementModel::isOpticalBrightenerPresent() const
{
    const Quvx::PatchList_t& patches = m_chart->patchesRef();
    const int space = m_chart->colorSpace;
    if (patches.isEmpty() || space < 0 || space > 5)
        return false;
    const bool rgb = space == 0;
    int best = rgb ? 0 : 1020;
    int white = 0;
    for (int i = 0; i < patches.size(); ++i) {
        double sum = 0.0;
        if (!MeasurementModelCore::targetSum(patches.at(i), sum))
            return false;
        // In RGB the largest sum is the lightest, so 255, 255, 255 with 765 beats 0, 0, 0; in the
        // other spaces the smallest sum is. If no patch beats the start value, the first one is
        // used.
        if (rgb ? sum > best : sum < best) {
            best = static_cast<int>(sum);
            white = i;
        }
    }
    Quvx::MeasuredColorValue* m0 = nullptr;
    Quvx::MeasuredColorValue* m2 = nullptr;
    Quvx::LabColorValue labM0;
    Quvx::LabColorValue labM2;
    const Quvx::Patch& paper = patches.at(white);
    if (!paper.measuredColor(ILLUMINATION_M0, m0) || !paper.measuredColor(ILLUMINATION_M2, m2) ||
        !m0->convertToDefaultLab(labM0) || !m2->convertToDefaultLab(labM2)) {
        Logger::mainLog()->error(
            LOG_LOCATION, QStringLiteral("MeasurementModel::isOpticalBrightenerPresent(): Couldn't get Lab values."));
        return false;
    }
    // Example: L*a*b* 95, 1, -4 under M0 and 95, 1, -2.5 under M2 differ by 1.5, which gives true.
    // A difference of exactly 1.0 gives false.
    return labM0.deltaE(DeltaE1976, &labM2) > 1.0;
}

void MeasurementModel::setMeasurementCondition(eIlluminationMode mode)
{
    const HeldMismatchDialog held(m_conditionCheckHeld);
    // The chart comes first because selectConditionsInWorkflow reads the selection from it. That
    // call can also replace the selection with the one made in the dialog, which is why the code
    // below asks the chart again and does not use mode.
    m_chart->setSelectedMeasurementCondition(mode);
    WorkFlow* workflow = WorkFlow::currentInstance();
    if (workflow && !m_chart->patchesRef().isEmpty())
        selectConditionsInWorkflow();
    if (MeasurementModelCore::inPrinterQA()) {
        ReferenceQASettingsModel* reference = ReferenceQASettingsModel::applicationModel();
        if (DataAnalysisModel* analysis = DataAnalysisModel::applicationModel()) {
            analysis->setSelectedMeasurementCondition(1, m_chart->selectedMeasurementCondition());
            // Read after the workflow step too, as the dialog may have changed the reference
            // condition; -1 stands for no reference model.
            analysis->setSelectedMeasurementCondition(2, reference ? reference->selectedReferenceCondition() : -1);
        }
        if (reference) {
            Quvx::PatchList_t& patches = m_chart->patchesRef();
            const int wedge = reference->identifyControlWedge(patches, m_chart->measurementDevice());
            if (wedge != -1) {
                // The signal takes a non-const reference; with a copy, a slot's changes to the
                // list do not reach the chart's own.
                Quvx::PatchList_t copy = patches;
                emit sgControlWedgeMeasurementDropped(wedge, copy);
            }
        }
    }
    emit sgUpdateView();
}

void MeasurementModel::selectConditionsInWorkflow()
{
    WorkFlow* workflow = WorkFlow::currentInstance();
    if (!workflow || m_chart->patchesRef().isEmpty())
        return;
    // The conditions of the first patch stand for the whole chart. They replace the earlier ones
    // before the selection is set, so that the selection is made among the current conditions.
    workflow->removeIlluminationModes(0);
    workflow->setIlluminationModes(0, m_chart->patchesRef().first().mConditionList());
    workflow->setMeasurementCondition(0, static_cast<eIlluminationMode>(m_chart->selectedMeasurementCondition()));
    if (!workflow->conditionChangedByDialog())
        return;
    // Reached when the user settled a mismatch in the dialog: both sides take over the workflow's
    // choice, data set 0 for the chart and 1 for the reference.
    m_chart->setSelectedMeasurementCondition(workflow->measurementCondition(0));
    if (ReferenceQASettingsModel* reference = ReferenceQASettingsModel::applicationModel())
        reference->setSelectedReferenceCondition(workflow->measurementCondition(1));
}

void MeasurementModel::setSelectedIlluminationMode(eIlluminationMode mode)
{
    setMeasurementCondition(mode);
    emit sgUpdateView();
}

Quvx::IlluminationModeList MeasurementModel::heldConditions(const Quvx::PatchList_t& patches)
{
    Quvx::IlluminationModeList conditions;
    if (patches.isEmpty())
        return conditions;
    // The fixed order of this list sets the order of the result: a patch holding M2 and M0 gives
    // M0, M2.
    for (eIlluminationMode condition : {ILLUMINATION_M0, ILLUMINATION_M1, ILLUMINATION_M2}) {
        Quvx::MeasuredColorValue* measured = nullptr;
        if (patches.first().measuredColor(condition, measured))
            conditions << condition;
    }
    return conditions;
}

QStringList MeasurementModel::printerNames() const
{
    return WorkflowSettings::instance()->printerNames();
}

void MeasurementModel::setPrinterName(const QString& name)
{
    // Only a null string is ignored; an empty but non-null one is stored.
    if (!name.isNull())
        m_chart->printerName = name;
}

void MeasurementModel::addPrinter(const QString& name)
{
    setPrinterName(name);
    QStringList names = printerNames();
    // No check for duplicates: adding a listed name again puts it in the list twice.
    names.append(name);
    WorkflowSettings::instance()->setPrinterNames(names);
    emit sgUpdatePrinterComboBox();
}

void MeasurementModel::removePrinter(const QString& name)
{
    QStringList names = printerNames();
    names.removeOne(name);
    WorkflowSettings::instance()->setPrinterNames(names);
    // The chart moves to the first remaining name whichever one was removed: taking B from A, B, C
    // selects A. When the list becomes empty, the chart keeps its old name.
    if (!names.isEmpty())
        setPrinterName(names.first());
    emit sgUpdatePrinterComboBox();
}

QString MeasurementModel::printerName() const
{
    return m_chart->printerName;
}

void MeasurementModel::setPrinterType(const QString& name)
{
    // An unknown name stores -1. printerTypeName then returns a null string if the map has no such
    // key.
    m_chart->printerType = MeasurementModelCore::keyOfName(MeasurementModelCore::printerTypes().printingProcessNames(),
                                                          name, -1);
}

QString MeasurementModel::printerTypeName() const
{
    return MeasurementModelCore::printerTypes().printingProcessNames().value(m_chart->printerType);
}

QStringList MeasurementModel::paperNames() const
{
    return WorkflowSettings::instance()->paperNames();
}

void MeasurementModel::setPaper(const QString& name)
{
    if (!name.isNull())
        m_chart->paper = name;
}

void MeasurementModel::addPaper(const QString& name)
{
    setPaper(name);
    QStringList names = paperNames();
    names.append(name);
    WorkflowSettings::instance()->setPaperNames(names);
    emit sgUpdatePaperComboBox();
}

void MeasurementModel::removePaper(const QString& name)
{
    QStringList names = paperNames();
    names.removeOne(name);
    WorkflowSettings::instance()->setPaperNames(names);
    if (!names.isEmpty())
        setPaper(names.first());
    emit sgUpdatePaperComboBox();
}

QString MeasurementModel::paperName() const
{
    return m_chart->paper;
}

void MeasurementModel::setPaperType(const QString& name)
{
    // Falls back to 0 for an unknown name, where setPrinterType uses -1.
    m_chart->paperType = MeasurementModelCore::keyOfName(MeasurementModelCore::printerTypes().paperTypeNames(), name, 0);
}

QString MeasurementModel::paperTypeName() const
{
    return MeasurementModelCore::printerTypes().paperTypeNames().value(m_chart->paperType);
}

void MeasurementModel::useDefaultCalibration()
{
    // Returning early keeps existing readings when the standard is already KOVA; otherwise they
    // are cleared, not converted, before the new standard is recorded.
    if (m_chart->measurementCalibration == KOVA)
        return;
    m_chart->clearMeasurements();
    m_chart->setMeasurementCalibration(KOVA, MeasurementModelCore::currentType());
    emit sgSetMeasurementCalibration(KOVA);
    emit sgUpdateView();
}

void MeasurementModel::resetCalibrationStandards(bool reset)
{
    if (!reset)
        return;
    // Resets the target and the measured standard but, unlike useDefaultCalibration, leaves the
    // readings in place.
    m_chart->setTargetCalibration(CALIBRATION_STANDARD_NONE);
    m_chart->setMeasurementCalibration(CALIBRATION_STANDARD_NONE, MeasurementModelCore::currentType());
    emit sgSetMeasurementCalibration(CALIBRATION_STANDARD_NONE);
}

bool MeasurementModel::isBasicMode()
{
    const eWorkflowType type = MeasurementModelCore::currentType();
    return type == eWorkflowType::PrinterProfileEasy || type == eWorkflowType::StavroProfile ||
           type == eWorkflowType::NuboPrinterProfile;
}

bool MeasurementModel::srgbPatchColors(eIlluminationMode condition, QList<QColor>& targets, QList<QColor>& measured)
{
    // Appends without clearing, so callers should pass empty lists. Both colours of a patch are
    // added together at the end of its turn; after a failure the lists are equally long and hold
    // just the patches before the failing one.
    for (const Quvx::Patch& patch : patchList()) {
        Quvx::MeasuredColorValue* reading = nullptr;
        if (!patch.measuredColor(condition, reading)) {
            Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Could not find the illumination mode for measure color"));
            return false;
        }
        Quvx::RgbColorValue readingRgb;
        if (!reading->convertToSrgb(readingRgb)) {
            Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Could not convert measure color to sRGB"));
            return false;
        }
        Quvx::ColorValue* target = nullptr;
        Quvx::RgbColorValue targetRgb;
        if (!patch.targetColor(target) || !target || !target->convertToSrgb(targetRgb)) {
            Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Could not convert target color to sRGB"));
            return false;
        }
        targets.append(QColor(targetRgb));
        measured.append(QColor(readingRgb));
    }
    return true;
}

int MeasurementModel::verifyMeasurements(eIlluminationMode condition)
{
    QList<QColor> targets;
    QList<QColor> measured;
    // Returning here keeps the order check from running on partly filled lists.
    if (!srgbPatchColors(condition, targets, measured))
        return 4;
    return checkMeasurementOrder(targets, measured);
}

int MeasurementModel::checkMeasurementOrder(const QList<QColor>& targets, const QList<QColor>& measured)
{
    WorkflowSettings* settings = WorkflowSettings::instance();
    // RGB charts, colour space 0, have a tolerance setting of their own.
    const double tolerance =
        WorkflowModel::getColorSpace() == 0 ? settings->measurementRGBTolerance() : settings->measurementTolerance();
    return MeasurementOrder::check(targets, measured, tolerance);
}
