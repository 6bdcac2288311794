/*
 * Moves colours between a list of patches and arrays of engine colours, and changes the list as a
 * whole. The getters walk the patches in order and append one engine colour for each. The calls
 * that take engine colours first turn the entire array into values and touch the patches only
 * afterwards, so input that cannot be converted leaves the list as it was. Those named quvSet need
 * exactly one colour for each patch, those named quvAdd append a new patch for each colour. The
 * location travels along with the colour where the colour carries one.
 */
#include "PatchVec.h"

#include "ColorToolsLog.h"
#include "LabColorValue.h"
#include "SpectralColorValue.h"

#include <memory>

namespace Quvx {

namespace {

// A combined colour is two spectra of 36 bands in a row, 2 x 36 = 72, so the two constants have to
// change together.
const int combinedCoordinateCount = 72;
const int combinedBandCount = 36;

void deleteAll(QVector<ColorValue*>& values)
{
    qDeleteAll(values);
    // qDeleteAll leaves the dangling pointers in the vector. Clearing it also gives valuesOf() the
    // empty result that its callers take as failure.
    values.clear();
}

}

PatchVec::PatchVec(QList<Patch>& patches)
    : m_patches(patches)
{
}

PatchVec::~PatchVec() = default;

bool PatchVec::quvTargets(QVector<_QuvColor*>& out)
{
    // When a patch has no target, out keeps the colours appended for the patches before it, so a
    // caller should not use out after false.
    for (Patch& patch : m_patches) {
        ColorValue* value = nullptr;
        if (!patch.targetColor(value)) {
            logError(LOG_LOCATION, QStringLiteral("PatchVec::quvTargets(): targetColor() failed."));
            return false;
        }
        out.append(value->quvUpdate());
    }
    return true;
}

bool PatchVec::quvTargets(QuvColorSpace colorSpace, QVector<_QuvColor*>& out)
{
    for (Patch& patch : m_patches) {
        ColorValue* value = nullptr;
        if (!patch.targetColor(colorSpace, value)) {
            logError(LOG_LOCATION, QStringLiteral("PatchVec::quvTargets(): targetColor() failed."));
            return false;
        }
        out.append(value->quvUpdate());
    }
    return true;
}

bool PatchVec::quvMeasurements(eIlluminationMode condition, QuvColorSpace colorSpace, QVector<_QuvColor*>& out)
{
    for (Patch& patch : m_patches) {
        MeasuredColorValue* measured = nullptr;
        // Every patch needs a measurement of the condition and, below, a value of the colour
        // space; the first patch lacking either ends the call.
        if (!patch.measuredColor(condition, measured)) {
            logError(LOG_LOCATION, QStringLiteral("PatchVec::quvMeasurements(): measuredColor() failed."));
            return false;
        }
        ColorValue* value = nullptr;
        if (!measured->color().colorValue(colorSpace, value)) {
            logError(LOG_LOCATION, QStringLiteral("PatchVec::quvMeasurements(): colorValue() failed."));
            return false;
        }
        out.append(quvMeasured(*value, condition));
    }
    return true;
}

bool PatchVec::quvMeasurements(eIlluminationMode condition, const QVector<QuvColorSpace>& colorSpaces,
                               QVector<_QuvColor*>& out)
{
    for (Patch& patch : m_patches) {
        MeasuredColorValue* measured = nullptr;
        ColorValue* value = nullptr;
        // One value is picked for each patch from the listed colour spaces, so out grows by one
        // colour a patch however many spaces are listed. A patch without a match ends the call
        // with no log entry.
        if (!patch.measuredColor(condition, measured) || !measured->color().findColorValue(colorSpaces, value))
            return false;
        out.append(quvMeasured(*value, condition));
    }
    return true;
}

_QuvColor* PatchVec::quvMeasured(ColorValue& value, eIlluminationMode condition)
{
    _QuvColor* color = value.quvUpdate();
    // The emissive mark is set on the engine colour each time it is handed out, after quvUpdate().
    // A null colour is passed on unmarked.
    if (color && condition == ILLUMINATION_EMISSIVE) {
        KZRStatus status = KZR_SUCCESS;
        QuvColorSetEmmisive(color, 1, &status);
    }
    return color;
}

// All or nothing: the result has count values, which the caller then owns, or it is empty. Callers
// detect failure by comparing the size with count, so a count of 0 passes as success.
QVector<ColorValue*> PatchVec::valuesOf(_QuvColor* const* colors, unsigned long count)
{
    QVector<ColorValue*> values;
    values.reserve(static_cast<int>(count));
    for (unsigned long i = 0; i < count; ++i) {
        // A null array is treated like a colour that cannot be converted.
        ColorValue* value = colors ? ColorValue::colorValueFactory(colors[i]) : nullptr;
        if (!value) {
            deleteAll(values);
            break;
        }
        values.append(value);
    }
    return values;
}

// The index is stored as given and not taken from the length of the list. Use the returned
// reference before the list changes again.
Patch& PatchVec::appendPatch(int index)
{
    m_patches.append(Patch());
    Patch& patch = m_patches.last();
    patch.index = index;
    return patch;
}

void PatchVec::computeDisplayColors(ColorValue* value)
{
    const int screens = ColorValue::screenCount();
    for (int screen = 0; screen < screens; ++screen)
        value->displayRGB(screen);
}

bool PatchVec::quvSetTargets(_QuvColor* const* colors, unsigned long count)
{
    // Tested before any value is made, so a mismatch leaves nothing to delete. It also guarantees
    // that every position i below has a patch.
    if (count != static_cast<unsigned long>(m_patches.size())) {
        logError(LOG_LOCATION,
                 QStringLiteral("Size mismatch (patches=%1, targets=%2).").arg(m_patches.size()).arg(count));
        return false;
    }
    const QVector<ColorValue*> values = valuesOf(colors, count);
    if (values.size() != static_cast<int>(count)) {
        logError(LOG_LOCATION, QStringLiteral("setTargetColor() failed."));
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        Patch& patch = m_patches[i];
        patch.addTargetColor(values[i]);
        // A patch keeps its former location when the colour carries none.
        patch.location.read(colors[i]);
    }
    return true;
}

bool PatchVec::quvAddTargets(_QuvColor* const* colors, unsigned long count)
{
    const QVector<ColorValue*> values = valuesOf(colors, count);
    if (values.size() != static_cast<int>(count)) {
        logError(LOG_LOCATION, QStringLiteral("addTargetColor() failed."));
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        Patch& patch = appendPatch(i);
        // Done while the value is still at hand; the patch owns it from the next line on.
        computeDisplayColors(values[i]);
        patch.addTargetColor(values[i]);
        patch.location.read(colors[i]);
    }
    return true;
}

bool PatchVec::quvSetMeasurements(eIlluminationMode condition, _QuvColor* const* colors, unsigned long count)
{
    if (count != static_cast<unsigned long>(m_patches.size())) {
        logError(LOG_LOCATION, QStringLiteral("PatchVec::quvSetMeasurements(): Size mismatch (patches=%1, targets=%2).")
                                   .arg(m_patches.size())
                                   .arg(count));
        return false;
    }
    const QVector<ColorValue*> values = valuesOf(colors, count);
    if (values.size() != static_cast<int>(count)) {
        logError(LOG_LOCATION, QStringLiteral("PatchVec::quvSetMeasurements(): colorValueFactory() failed."));
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        Patch& patch = m_patches[i];
        // Made without a patch, since setMeasuredColor() sets the parent once the value is stored.
        // That call also replaces a former measurement of this condition with all its colour
        // spaces; other conditions stay.
        auto* measured = new MeasuredColorValue(condition, nullptr);
        measured->addColorValue(values[i]);
        patch.setMeasuredColor(measured);
        patch.location.read(colors[i]);
    }
    return true;
}

bool PatchVec::quvAddMeasurements(eIlluminationMode condition, _QuvColor* const* colors, unsigned long count)
{
    const QVector<ColorValue*> values = valuesOf(colors, count);
    if (values.size() != static_cast<int>(count)) {
        logError(LOG_LOCATION, QStringLiteral("addMeasuredColor() failed."));
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        Patch& patch = appendPatch(i);
        // The patch is new and has no measurements, so nothing is replaced here.
        patch.addMeasuredColor(condition, values[i]);
        patch.location.read(colors[i]);
    }
    return true;
}

bool PatchVec::quvAddCombinedMeasurements(_QuvColor* const* colors, unsigned long count)
{
    if (count == 0 || !colors) {
        logError(LOG_LOCATION, QStringLiteral("PatchVec::quvAddCombinedMeasurements(): Empty measurements."));
        return false;
    }
    // Every colour is read before the list changes.
    QVector<QVector<double>> spectra(static_cast<int>(count));
    for (unsigned long i = 0; i < count; ++i) {
        KZRStatus status = KZR_SUCCESS;
        const int coordinates = QuvColorGetNumberOfCoordinates(colors[i], &status);
        // QuvColorGetCoordinates() gets only a pointer and no size. This test makes sure that the
        // buffer of 72 doubles below fits what the engine writes.
        if (status != KZR_SUCCESS || coordinates != combinedCoordinateCount) {
            logError(LOG_LOCATION, QStringLiteral("PatchVec::quvAddCombinedMeasurements(): Unsupported coordinate count "
                                                  "(%1); error %2.")
                                       .arg(coordinates)
                                       .arg(status));
            return false;
        }
        QVector<double>& values = spectra[static_cast<int>(i)];
        values.resize(combinedCoordinateCount);
        QuvColorGetCoordinates(colors[i], values.data(), &status);
        if (status != KZR_SUCCESS) {
            logError(LOG_LOCATION,
                     QStringLiteral("PatchVec::quvAddCombinedMeasurements(): QuvColorGetCoordinates() failed; error %1.")
                         .arg(status));
            return false;
        }
    }
    for (int i = 0; i < spectra.size(); ++i) {
        Patch& patch = appendPatch(i);
        // Coordinates 0 to 35 become the M2 spectrum and 36 to 71 the M0 spectrum of the same
        // patch. The conditions differ, so the second call does not replace the first value.
        patch.addMeasuredColor(ILLUMINATION_M2, new SpectralColorValue(spectra[i].mid(0, combinedBandCount), KOVA));
        patch.addMeasuredColor(ILLUMINATION_M0,
                               new SpectralColorValue(spectra[i].mid(combinedBandCount, combinedBandCount), KOVA));
    }
    return true;
}

bool PatchVec::addTargets(QList<QColor>& colours, DevDependentColorSpace_e colorSpace)
{
    QVector<ColorValue*> values;
    // All values are made before the list is cleared: a colour that fails leaves the old patches
    // in place, and the values made so far are deleted.
    for (const QColor& colour : qAsConst(colours)) {
        ColorValue* value = ColorValue::colorValueFactory(colour, colorSpace);
        if (!value) {
            deleteAll(values);
            logError(LOG_LOCATION, QStringLiteral("addTargetColor() failed."));
            return false;
        }
        values.append(value);
    }
    // The new targets replace the whole list, so an empty list of colours leaves no patches.
    m_patches.clear();
    for (int i = 0; i < values.size(); ++i) {
        computeDisplayColors(values[i]);
        appendPatch(i).addTargetColor(values[i]);
    }
    return true;
}

bool PatchVec::newPatches(unsigned long count)
{
    m_patches.clear();
    m_patches.reserve(static_cast<int>(count));
    // A count of 3 gives empty patches with the indexes 0, 1 and 2.
    for (unsigned long i = 0; i < count; ++i)
        appendPatch(static_cast<int>(i));
    return true;
}

bool PatchVec::copyPatches(QList<Patch>& other)
{
    // Copied one by one, so that every value points to its own copy at once.
    QList<Patch> copies;
    copies.reserve(other.size());
    for (const Patch& patch : qAsConst(other))
        copies.append(patch);
    // The old patches are exchanged for the finished copies and go when this function returns. The
    // source is therefore read completely before the list changes.
    m_patches.swap(copies);
    return true;
}

bool PatchVec::setMeasurements(QVector<MeasuredColorValue*>& values)
{
    if (values.size() != m_patches.size()) {
        logError(LOG_LOCATION, QStringLiteral("PatchVec::setMeasurements(): patch length mismatch (%1, %2).")
                                   .arg(values.size())
                                   .arg(m_patches.size()));
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        // A null entry means no new value for that patch, which keeps what it has. The others now
        // belong to their patches although the vector still lists them, so the caller must not
        // delete them.
        if (values[i])
            m_patches[i].setMeasuredColor(values[i]);
    }
    return true;
}

bool PatchVec::updateTargetRgbDisplay()
{
    for (Patch& patch : m_patches) {
        for (ColorValue* value : patch.targetColors()) {
            // The display colours held so far are dropped first, so that the next call computes
            // them anew instead of meeting old ones. Measured values are left alone.
            value->clearDisplayColors();
            computeDisplayColors(value);
        }
    }
    return true;
}

bool PatchVec::updateTargetsWithProfile(const QString& profilePath)
{
    // All device targets are made before any patch changes.
    std::vector<std::unique_ptr<ColorValue>> devices;
    devices.reserve(static_cast<size_t>(m_patches.size()));
    for (const Patch& patch : qAsConst(m_patches)) {
        ColorValue* target = nullptr;
        SpectralColorValue* spectral = nullptr;
        LabColorValue lab;
        ColorValue* device = nullptr;
        // The way to a device colour is spectrum, then Lab for D50 and the 2-degree observer, then
        // the profile. A patch without a spectral target fails the whole call.
        if (!patch.targetColor(kQuvColorSpace_Spectral, target) || !target->toSpectral(spectral)
            || !spectral->convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg)
            || !lab.convertWithProfile(profilePath, device))
            return false;
        // Held by a unique_ptr at once, so an early return for a later patch frees the values made
        // before it.
        devices.emplace_back(device);
    }
    for (int i = 0; i < m_patches.size(); ++i)
        m_patches[i].setTargetColor(devices[static_cast<size_t>(i)].get());
    return true;
}

void PatchVec::clearTargets()
{
    for (Patch& patch : m_patches)
        patch.clearTargets();
}

void PatchVec::clearMeasurements()
{
    for (Patch& patch : m_patches)
        patch.clearMeasurements();
}

int PatchVec::rowCount()
{
    // Gives the largest row number, which equals the number of rows only while rows count from 1:
    // rows 1 to 12 give 12, but 11 after convertToZeroOrigin(). Starting at 0 keeps unset rows of
    // -1 from showing.
    int rows = 0;
    for (const Patch& patch : qAsConst(m_patches))
        rows = qMax(rows, patch.location.row);
    return rows;
}

int PatchVec::columnCount()
{
    // Works like rowCount() and likewise expects columns counted from 1.
    int columns = 0;
    for (const Patch& patch : qAsConst(m_patches))
        columns = qMax(columns, patch.location.column);
    return columns;
}

void PatchVec::convertToZeroOrigin()
{
    for (Patch& patch : m_patches) {
        // Row 1 becomes row 0. Each call shifts again, so this must run once only for a list
        // counted from 1. The page number is not changed.
        patch.location.row -= 1;
        patch.location.column -= 1;
    }
}

QuvColorSpace PatchVec::targetColorSpace() const
{
    ColorValue* target = nullptr;
    // The first target of the first patch stands for the whole list; the other patches are not
    // compared with it.
    if (m_patches.isEmpty() || !m_patches.first().targetColor(target))
        return kQuvColorSpace_None;
    return target->colorSpace();
}

}
