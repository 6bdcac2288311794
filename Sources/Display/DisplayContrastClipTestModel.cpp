/*
 * Runs a sequence of test patches to find out whether the display clips its highlights. Showing
 * the page copies the patch list from the contrast model. Each usable reading is then attached to
 * the current patch and moves the index on, and the last one has the whole set evaluated and the
 * verdict stored in the options.
 */
#include "DisplayContrastClipTestModel.h"

#include "DisplayPatchColor.h"
#include "DisplayProfileOptionsInfo.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "PreCalContrastModel.h"
#include "XYZColorValue.h"

DisplayContrastClipTestModel::DisplayContrastClipTestModel(DisplayProfileOptionsInfo* options,
                                                           PreCalContrastModel* contrast)
    : QObject(nullptr)
    , m_options(options)
    , m_contrast(contrast)
{
    // Loads the patches at once, so a colour can be asked for before the page is first shown.
    onPageShown();
}

DisplayContrastClipTestModel::~DisplayContrastClipTestModel()
{
    clearPatches();
}

void DisplayContrastClipTestModel::clearPatches()
{
    // qDeleteAll frees the patches but leaves their pointers in the list, so the list must be
    // emptied as well.
    qDeleteAll(m_patches);
    m_patches.clear();
}

bool DisplayContrastClipTestModel::isPageRequired() const
{
    return (m_options->performPreCalibration() || m_options->performDDC()) && m_options->adjustContrast();
}

void DisplayContrastClipTestModel::onPageShown()
{
    m_index = 0;
    clearPatches();
    for (const Quvx::Patch& patch : m_contrast->clipTestPatches())
        m_patches.append(new Quvx::Patch(patch));
}

QColor DisplayContrastClipTestModel::currentPatchColor() const
{
    if (m_index < 0 || m_index >= m_patches.size())
        return QColor(Qt::black);
    return DisplayPatchColor::rgbTargetOrBlack(*m_patches.at(m_index));
}

int DisplayContrastClipTestModel::displayIndex() const
{
    return m_options->displayIndex();
}

bool DisplayContrastClipTestModel::addMeasurement(const Quvx::MeasuredColorValue& measured)
{
    Logger::displayInfo(QStringLiteral("Measurement received for clip test patch # %1").arg(m_index));
    Quvx::ColorValue* value = nullptr;
    // Clearing the pointer after each value that does not match makes a null pointer after the
    // loop mean that no XYZ or Lab value was found.
    for (int i = 0; measured.colorValueByIndex(i, value) && value; ++i) {
        if (value->colorSpace() == kQuvColorSpace_XYZ || value->colorSpace() == kQuvColorSpace_Lab)
            break;
        value = nullptr;
    }
    if (!value) {
        Logger::displayInfo(QStringLiteral("Neither XYZ nor Lab data is available."));
        return false;
    }
    if (m_index < 0 || m_index >= m_patches.size())
        return false;
    auto* copy = new Quvx::MeasuredColorValue(measured);
    m_patches[m_index]->addMeasuredColor(copy);
    Quvx::XYZColorValue* xyz = nullptr;
    if (value->toXYZ(xyz) && xyz)
        Logger::displayInfo(QStringLiteral("Contrast Clip Test Patch %1: %2").arg(m_index).arg(xyz->toString()));
    // With six patches, index 5 ends the test. The result is stored before the signal goes out, so
    // receivers can already read it.
    if (m_index == m_patches.size() - 1) {
        QList<Quvx::Patch> evaluated;
        for (const Quvx::Patch* patch : m_patches)
            evaluated.append(*patch);
        m_options->setContrastClipTestResult(m_contrast->passesClipTest(evaluated));
        emit sgClipTestComplete();
        return false;
    }
    ++m_index;
    return true;
}
