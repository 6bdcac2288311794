/*
 * Cycles through the contrast patches for as long as measuring goes on. currentPatchColor() gives
 * the colour to show, addMeasurement() files the reading under the same index and moves on, and
 * each full round may yield a gauge value. onPageShown() must run first to start a clean round.
 */
#include "DisplayMeasurePreCalContrastModel.h"

#include "DisplayPatchColor.h"
#include "DisplayProfileOptionsInfo.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "PreCalContrastModel.h"

DisplayMeasurePreCalContrastModel::DisplayMeasurePreCalContrastModel(DisplayProfileOptionsInfo* options,
                                                                     PreCalContrastModel* contrast)
    : QObject(nullptr)
    , m_options(options)
    , m_contrast(contrast)
    , m_patches(contrast->contrastPatches())
{
}

bool DisplayMeasurePreCalContrastModel::isPageRequired() const
{
    return (m_options->performPreCalibration() || m_options->ddcFailed()) && !m_options->contrastClipTestResult()
           && m_options->adjustContrast();
}

int DisplayMeasurePreCalContrastModel::displayIndex() const
{
    return m_options->displayIndex();
}

QColor DisplayMeasurePreCalContrastModel::currentPatchColor() const
{
    return DisplayPatchColor::rgbTargetOrBlack(m_patches.at(m_index));
}

void DisplayMeasurePreCalContrastModel::onPageShown()
{
    m_contrast->reset();
    m_index = 0;
}

bool DisplayMeasurePreCalContrastModel::addMeasurement(const Quvx::MeasuredColorValue& measured)
{
    Quvx::ColorValue* value = nullptr;
    // Refused before anything is stored, so the index still points at the same patch.
    if (!measured.color().findColorValue({kQuvColorSpace_XYZ, kQuvColorSpace_Lab}, value) || !value) {
        Logger::displayInfo(QStringLiteral("Neither XYZ nor Lab data is available."));
        return false;
    }
    m_patches[m_index].addMeasuredColor(new Quvx::MeasuredColorValue(measured));
    // With two patches the index runs 0, 1, 0, 1, and the indicator is calculated after each
    // reading at index 1.
    if (m_index == m_patches.size() - 1) {
        m_index = 0;
        double indicator = 0.0;
        // Without a result the gauge keeps its last position, and measuring goes on all the same.
        if (m_contrast->calcContrastIndicator(indicator, m_patches))
            emit sgUpdateContrastIndicator(indicator);
    } else {
        ++m_index;
    }
    return true;
}
