// Patch-list queries, averaging and calibration standards.

#include "PatchVec.h"

#include "ColorToolsLog.h"
#include "LabColorValue.h"
#include "OverrideCursor.h"
#include "SpectralColorValue.h"

#include <QApplication>
#include <QMessageBox>

namespace Quvx {

namespace {

// Only the measurement at index 0 is looked at, whatever its condition. A patch without
// measurements does not match, and the && keeps the selector from being applied to a null
// measurement.
bool firstMeasurementMatches(const Patch& patch, const ByFirstColorSpace& selector)
{
    MeasuredColorValue* first = nullptr;
    return patch.measuredColorByIndex(0, first) && selector.matches(*first);
}

QString layoutText(const QString& reason, const QString& expected, const QString& found)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the expected text
    // would not be replaced. The reason is joined on afterwards.
    return reason + QStringLiteral("Expected: %1\nFound: %2").arg(expected, found);
}

QString conditionsText()
{
    return QObject::tr("All files must contain the same set of measurement conditions.\n\n");
}

void showNoWhitePatches()
{
    // The caller's wait cursor gives way to an arrow while the box is open.
    OverrideCursor arrow(Qt::ArrowCursor);
    QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(),
                          QObject::tr("No white patches found."), QMessageBox::Ok);
}

// Adds the patch's measurements into the accumulated white.
void accumulateWhite(const Patch& patch, Patch& white)
{
    for (const MeasuredColorValue* measured : patch.measuredColors()) {
        MeasuredColorValue* sum = nullptr;
        // The first white patch that brings a condition has its measurement copied as the running
        // total; the readings of later white patches are added to that copy.
        if (!white.measuredColor(measured->measurementCondition(), sum)) {
            white.setMeasuredColor(new MeasuredColorValue(*measured));
            continue;
        }
        for (const ColorValue* value : measured->color()) {
            ColorValue* total = nullptr;
            if (sum->color().colorValue(value->colorSpace(), total))
                *total += *value;
        }
    }
}

}

bool PatchVec::hasTargetColor(QuvColorSpace colorSpace) const
{
    if (m_patches.isEmpty())
        return false;
    for (const Patch& patch : m_patches) {
        ColorValue* target = nullptr;
        if (!patch.targetColor(colorSpace, target))
            return false;
    }
    return true;
}

bool PatchVec::hasMeasuredColor(const ByFirstColorSpace& selector) const
{
    if (m_patches.isEmpty())
        return false;
    for (const Patch& patch : m_patches) {
        if (!firstMeasurementMatches(patch, selector))
            return false;
    }
    return true;
}

// For a list with patches this is the opposite of hasMeasuredColor() with the same selector. For
// an empty list both are false, so neither can stand in for the other by negation.
bool PatchVec::hasIncompleteMeasuredColor(const ByFirstColorSpace& selector) const
{
    for (const Patch& patch : m_patches) {
        if (!firstMeasurementMatches(patch, selector))
            return true;
    }
    return false;
}

bool PatchVec::hasAtLeastOneMeasuredColor(const ByFirstColorSpace& selector) const
{
    for (const Patch& patch : m_patches) {
        if (firstMeasurementMatches(patch, selector))
            return true;
    }
    return false;
}

bool PatchVec::hasMeasuredColor(const ByFirstColorSpace& selector, eIlluminationMode condition) const
{
    if (m_patches.isEmpty())
        return false;
    for (const Patch& patch : m_patches) {
        MeasuredColorValue* measured = nullptr;
        // The measurement is looked up by condition, not taken from index 0 as in the overload
        // without a condition, so its place in the patch does not matter.
        if (!patch.measuredColor(condition, measured) || !selector.matches(*measured))
            return false;
    }
    return true;
}

bool PatchVec::hasMeasurementCondition(eIlluminationMode condition) const
{
    return hasMeasurementConditions({condition});
}

// Every patch must hold every listed condition, and may hold more. An empty list of conditions is
// met by any list that has patches.
bool PatchVec::hasMeasurementConditions(const QVector<eIlluminationMode>& conditions) const
{
    if (m_patches.isEmpty())
        return false;
    for (const Patch& patch : m_patches) {
        for (eIlluminationMode condition : conditions) {
            MeasuredColorValue* measured = nullptr;
            if (!patch.measuredColor(condition, measured))
                return false;
        }
    }
    return true;
}

bool PatchVec::getMeasurementConditions(IlluminationModeList& out)
{
    if (m_patches.isEmpty())
        return false;
    // Only the first patch is asked, so the result says nothing about the others;
    // hasMeasurementConditions() can test them. For an empty list out is left untouched.
    out = m_patches.first().mConditionList();
    return !out.isEmpty();
}

// Both lists must have patches, since first() is called on each; sumMeasurements() deals with the
// empty cases before it calls. The checks go from patch count to conditions to values, and the
// first mismatch writes the text.
bool PatchVec::checkSumLayout(const QList<Patch>& other, QString& errorText) const
{
    if (m_patches.size() != other.size()) {
        errorText = layoutText(QObject::tr("All files must have the same number of patches.\n\n"),
                               QString::number(m_patches.size()), QString::number(other.size()));
        return false;
    }
    const int conditions = m_patches.first().measuredColors().size();
    if (other.first().measuredColors().size() != conditions) {
        errorText = layoutText(conditionsText(), m_patches.first().mConditionString(), other.first().mConditionString());
        return false;
    }
    for (int i = 0; i < m_patches.size(); ++i) {
        for (int j = 0; j < conditions; ++j) {
            MeasuredColorValue* mine = nullptr;
            MeasuredColorValue* theirs = nullptr;
            if (!m_patches[i].measuredColorByIndex(static_cast<unsigned long>(j), mine)) {
                errorText = QObject::tr("Expected measurement condition not found at index %1.").arg(j);
                return false;
            }
            // The other list is searched by condition, so two files may hold M0 and M2 in a
            // different order and still fit: index 0 here may meet index 1 there.
            if (!other[i].measuredColor(mine->measurementCondition(), theirs)) {
                errorText = layoutText(conditionsText(), m_patches[i].mConditionString(), other[i].mConditionString());
                return false;
            }
        }
    }
    // Values that cannot be added would leave a wrong average behind.
    for (int i = 0; i < m_patches.size(); ++i) {
        for (const MeasuredColorValue* mine : m_patches[i].measuredColors()) {
            MeasuredColorValue* theirs = nullptr;
            other[i].measuredColor(mine->measurementCondition(), theirs);
            if (!mine->isSummableWith(*theirs)) {
                errorText = QObject::tr("The measurements of patch %1 do not hold the same color values.").arg(i + 1);
                return false;
            }
        }
    }
    return true;
}

bool PatchVec::sumMeasurements(QList<Patch>& other, QString& errorText)
{
    errorText.clear();
    if (other.isEmpty())
        return true;
    // The first list summed into an empty one is simply copied. Three files thus make one copy and
    // two additions, after which divideMeasurements(3) gives the mean.
    if (m_patches.isEmpty())
        return copyPatches(other);
    // The whole layout is checked first, so that a failure leaves no partial sums.
    if (!checkSumLayout(other, errorText))
        return false;
    const int conditions = m_patches.first().measuredColors().size();
    for (int i = 0; i < m_patches.size(); ++i) {
        for (int j = 0; j < conditions; ++j) {
            MeasuredColorValue* mine = nullptr;
            MeasuredColorValue* theirs = nullptr;
            // The answers of both lookups are not tested, because checkSumLayout() has already
            // made the same lookups with success.
            m_patches[i].measuredColorByIndex(static_cast<unsigned long>(j), mine);
            other[i].measuredColor(mine->measurementCondition(), theirs);
            mine->sum(theirs);
        }
    }
    return true;
}

bool PatchVec::divideMeasurements(int count)
{
    if (count == 1)
        return true;
    if (count == 0) {
        logError(LOG_LOCATION, QStringLiteral("PatchVec::divideMeasurements(): Attempted to divide by zero (ignored; "
                                              "data not changed)."));
        return false;
    }
    for (Patch& patch : m_patches) {
        for (MeasuredColorValue* measured : patch.measuredColors())
            measured->divide(count);
    }
    return true;
}

// Averages, per condition, the measurements of the patches whose target in the colour space is
// white. Two whites with L* 94 and 96 add up to 190, and the division by 2 gives 95. A patch
// without such a target ends the call even after whites were found, and white stays as it was.
bool PatchVec::averageWhitePoint(Patch& white, QuvColorSpace colorSpace)
{
    // The white is built apart and takes its place only when it is complete.
    Patch average;
    int whitePatches = 0;
    for (const Patch& patch : qAsConst(m_patches)) {
        ColorValue* target = nullptr;
        if (!patch.targetColor(colorSpace, target)) {
            logError(LOG_LOCATION, QStringLiteral("Target from colorspace %1 not found.").arg(colorSpace));
            return false;
        }
        if (target->isWhite()) {
            accumulateWhite(patch, average);
            ++whitePatches;
        }
    }
    if (whitePatches == 0) {
        showNoWhitePatches();
        return false;
    }
    for (MeasuredColorValue* measured : average.measuredColors()) {
        for (ColorValue* value : measured->color())
            *value /= double(whitePatches);
    }
    MeasuredColor averaged = average.measuredColors();
    // Clearing first keeps conditions that the average lacks from staying behind in white.
    white.clearMeasurements();
    white.setMeasuredColor(averaged);
    return true;
}

// Stops at the first white target and copies that patch out, or only answers when white is null.
// Later patches are not examined, but a patch without a target that comes earlier ends the search
// with false.
bool PatchVec::hasTargetWhitePatch(Patch* white)
{
    for (const Patch& patch : qAsConst(m_patches)) {
        ColorValue* target = nullptr;
        if (!patch.targetColor(target)) {
            logError(LOG_LOCATION, QStringLiteral("PatchVec::hasTargetWhitePatch(): targetColor() failed."));
            return false;
        }
        if (target->isWhite()) {
            if (white)
                *white = patch;
            return true;
        }
    }
    return false;
}

bool PatchVec::hasEqualTargets(const QList<Patch>& other, QuvColorSpace colorSpace, double tolerance)
{
    for (int i = 0; i < m_patches.size(); ++i) {
        ColorValue* mine = nullptr;
        ColorValue* theirs = nullptr;
        // The index must be tested before other.at(i) is reached: a shorter other list then ends
        // in the logged failure instead of an access past its end.
        if (!m_patches.at(i).targetColor(colorSpace, mine) || i >= other.size()
            || !other.at(i).targetColor(colorSpace, theirs)) {
            logError(LOG_LOCATION,
                     QStringLiteral("PatchVec::hasEqualTargets(): ColorValue not found for colorspace %1.").arg(colorSpace));
            return false;
        }
        if (!mine->withinTolerance(theirs, tolerance)) {
            logError(LOG_LOCATION, QStringLiteral("PatchVec::hasEqualTargets(): Target [%1] not equal.").arg(i));
            return false;
        }
    }
    return true;
}

// Patches without a target in the value's colour space are passed over. To find further matches,
// start again at the result plus one: with five patches and a match at index 4, the next start is
// 5, which gives -1.
int PatchVec::indexOfTarget(ColorValue* value, int start)
{
    if (start < 0 || start >= m_patches.size())
        return -1;
    for (int i = start; i < m_patches.size(); ++i) {
        ColorValue* target = nullptr;
        if (m_patches.at(i).targetColor(value->colorSpace(), target) && target->withinTolerance(value, 0.1))
            return i;
    }
    return -1;
}

// Sets the standard on the spectral values and recomputes no other value, unlike
// convertCalibration(). Measurements without a spectrum are skipped, and the answer is true even
// if none has one.
bool PatchVec::declareCalibration(eDeviceCalibrationStandard standard)
{
    for (Patch& patch : m_patches) {
        for (MeasuredColorValue* measured : patch.measuredColors()) {
            ColorValue* value = nullptr;
            SpectralColorValue* spectral = nullptr;
            if (measured->color().colorValue(kQuvColorSpace_Spectral, value) && value->toSpectral(spectral))
                spectral->setCalibrationStandard(standard);
        }
    }
    return true;
}

bool PatchVec::convertCalibration(eDeviceCalibrationStandard standard)
{
    // For these standards the readings stay as they are, and the call still counts as a success.
    if (standard == CALIBRATION_STANDARD_UNKNOWN || standard == NIST || standard == CALIBRATION_STANDARD_NONE
        || standard == 6)
        return true;
    for (Patch& patch : m_patches) {
        for (MeasuredColorValue* measured : patch.measuredColors()) {
            ColorValue* value = nullptr;
            SpectralColorValue* spectral = nullptr;
            if (!measured->color().colorValue(kQuvColorSpace_Spectral, value) || !value->toSpectral(spectral))
                continue;
            // The spectrum must be converted before the L*a*b* is computed from it, so that the
            // stored L*a*b* belongs to the new standard.
            spectral->convertCalibration(standard);
            // The new value is handed to the measurement only when the conversion succeeds;
            // otherwise it is still owned here and must be deleted.
            auto* lab = new LabColorValue();
            if (spectral->convertTo(*lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg))
                measured->setColorValue(lab);
            else
                delete lab;
        }
    }
    return true;
}

}
