/*
 * Keeps the position in a list of patches and reports progress by signals. setPatches() starts a
 * run; the view then alternates showCurrentPatch() with addMeasurement() or skipPatch() for as
 * long as these return true. A false return means the run has ended, the data was unusable, or
 * single mode passed the value on.
 */
#include "PatchesMeasurementModel.h"

#include "DisplayPatchColor.h"
#include "Logger.h"
#include "Utilities.h"

PatchesMeasurementModel::PatchesMeasurementModel(QObject*)
    : QObject(nullptr)
{
}

// Leaves the patches and the last single measurement in place, so advance() can reset first and
// still send the measured list.
void PatchesMeasurementModel::reset()
{
    m_currentIndex = 0;
    m_stopRequested = false;
    m_singleMode = false;
    m_colorShown = false;
}

void PatchesMeasurementModel::setPatches(const Quvx::PatchList_t& patches)
{
    reset();
    m_patches.clear();
    m_singleMode = false;
    for (const Quvx::Patch& patch : patches)
        m_patches.append(patch);
}

void PatchesMeasurementModel::prepareSingleMeasurement()
{
    m_currentIndex = 0;
    m_stopRequested = false;
    m_singleMode = true;
    m_showColor = false;
}

bool PatchesMeasurementModel::currentColor(QColor& color) const
{
    if (m_currentIndex < 0 || m_currentIndex >= m_patches.size())
        return false;
    return DisplayPatchColor::rgbTarget(m_patches.at(m_currentIndex), color);
}

QColor PatchesMeasurementModel::currentPatchColor() const
{
    QColor color(Qt::black);
    currentColor(color);
    return color;
}

void PatchesMeasurementModel::showCurrentPatch(bool show)
{
    m_showColor = show;
    if (!show)
        return;
    QColor color(Qt::white);
    currentColor(color);
    emit sgDisplayColor(color);
    Utilities::getInstance()->processDeviceEvents();
    m_colorShown = true;
}

bool PatchesMeasurementModel::addMeasurement(const Quvx::MeasuredColorValue& measured)
{
    if (!DisplayPatchColor::hasDisplayMeasurement(measured)) {
        Logger::displayInfo(QStringLiteral("XYZ or Spectral data not available."));
        return false;
    }
    // Returns false because there is no next patch to measure in this mode; the stored list is not
    // touched.
    if (m_singleMode) {
        m_lastSingleMeasurement = measured;
        emitLastSingleMeasurement();
        return false;
    }
    if (m_currentIndex < 0 || m_currentIndex >= m_patches.size())
        return false;
    m_patches[m_currentIndex].addMeasuredColor(new Quvx::MeasuredColorValue(measured));
    return advance();
}

bool PatchesMeasurementModel::skipPatch()
{
    return advance();
}

// The end of the list, a stop, or the next patch.
bool PatchesMeasurementModel::advance()
{
    // Tested before the stop request, so a stop during the last patch still ends in success. With
    // 3 patches, index 2 finishes the run; an empty list finishes at once. The reset precedes the
    // signal, so a receiver can start a new run from its slot.
    if (m_currentIndex >= m_patches.size() - 1) {
        reset();
        emit sgMeasurementsSuccessful(m_patches);
        return false;
    }
    if (m_stopRequested) {
        reset();
        emit sgMeasurementError();
        return false;
    }
    ++m_currentIndex;
    return true;
}

void PatchesMeasurementModel::emitLastSingleMeasurement()
{
    emit sgSingleMeasurementsSuccessful(m_lastSingleMeasurement);
}

void PatchesMeasurementModel::emitSingleMeasurement(const Quvx::MeasuredColorValue& measured)
{
    emit sgSingleMeasurementsSuccessful(measured);
}

void PatchesMeasurementModel::emitMeasurementError()
{
    emit sgMeasurementError();
}
