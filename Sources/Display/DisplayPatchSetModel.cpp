/*
 * Keeps the display patch lists in the measurement store and moves them to and from files.
 * Choosing a size records it in the options and has the engine preview lists 0 and 1, while lists
 * 2 and 3 come from outside through setPatches(). Loading fills the options and the store
 * together, then announces the new page title by signal.
 */
#include "DisplayPatchSetModel.h"

#include "ColorToolsLogger.h"
#include "Cxf3DisplayMeasurementFile.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileWrapper.h"
#include "ProfilesDirectory.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"

#include <QFileInfo>

namespace DisplayPatchSetFiles {

constexpr int patchSetStep = 18;

LogStream* displayStream()
{
    Quvx::ColorToolsLogger::getInstance();
    return Quvx::ColorToolsLogger::getStream(1);
}

}

DisplayPatchSetModel::DisplayPatchSetModel(DisplayProfileOptionsInfo* options, DisplayMeasurementInfo* measurements)
    : QObject(nullptr)
    , m_options(options)
    , m_measurements(measurements)
{
}

DisplayPatchSetModel::~DisplayPatchSetModel() = default;

void DisplayPatchSetModel::workflowChanged(bool initData)
{
    // Set before the signal, so that slots already find the request to clear the calibration.
    WorkflowSettings::instance()->setNeedToClearCalibration(true);
    emit sgWorkflowChanged(static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()), initData);
}

int DisplayPatchSetModel::patchSetSize() const
{
    return m_options->standardChartType();
}

// A failed preview leaves the type's previous list.
void DisplayPatchSetModel::previewInto(int type, bool optimisationSet)
{
    // Without a profile object, or when the preview fails, the store is not touched.
    QuvDisplayProfileObjectRef object = m_options->displayProfileObject(WorkflowModel::getWorkflowType());
    Quvx::PatchList_t targets;
    if (object && DisplayProfileWrapper::previewTargets(object, optimisationSet, targets))
        m_measurements->setMeasurements(type, targets);
}

void DisplayPatchSetModel::setPatchSetSize(int size)
{
    // The size is recorded first because the previews work from the options' profile object. Only
    // lists 0 and 1 are replaced; 2 and 3 stay.
    m_options->setStandardChartType(size);
    previewInto(0, false);
    previewInto(1, true);
}

void DisplayPatchSetModel::resetPatches()
{
    // Empties lists 2 and 3 as well, which setPatchSetSize() does not rebuild; whoever wants to
    // keep them must store them again afterwards.
    m_measurements->clearAll();
    setPatchSetSize(m_options->standardChartType());
}

Quvx::PatchList_t DisplayPatchSetModel::patches(int type) const
{
    return m_measurements->displayMeasurements(type);
}

void DisplayPatchSetModel::setPatches(int type, const Quvx::PatchList_t& patches)
{
    m_measurements->setMeasurements(type, patches);
    // Replacing a list also resets the measurement name, whichever type is set.
    m_options->setMeasurementName(QStringLiteral("Default Measurement"));
}

bool DisplayPatchSetModel::hasCompleteMeasurements() const
{
    return m_measurements->hasCompleteMeasurements(0);
}

QString DisplayPatchSetModel::currentDisplayProfilePath() const
{
    const QString path = ProfilesDirectory::getInstance()->defaultDisplayProfilePath(m_options->displayIndex());
    // A display without a default profile falls back to the sRGB profile.
    return path.isEmpty() ? ProfilesDirectory::getInstance()->srgbProfilePath() : path;
}

bool DisplayPatchSetModel::savePatchSet(const QString& path)
{
    Cxf3DisplayMeasurementFile document(DisplayPatchSetFiles::displayStream());
    return document.saveFile(*m_options, *m_measurements, path, false);
}

bool DisplayPatchSetModel::loadPatchSet(const QString& path)
{
    // Sent before the file is read, so it goes out even when loading then fails.
    emit sgAnimateUpdate(eWorkflowStep::monitorpatchset);
    Cxf3DisplayMeasurementFile document(DisplayPatchSetFiles::displayStream());
    if (!document.loadFile(path, *m_options, *m_measurements, DisplayPatchSetFiles::patchSetStep))
        return false;
    // Stored before the signal, so slots that ask for pageTitle() get the new one. Only the last
    // suffix is cut: "Office.v2.dptf" gives "Office.v2".
    m_pageTitle = QFileInfo(path).completeBaseName();
    emit sgSetPageTitle(m_pageTitle);
    return true;
}

bool DisplayPatchSetModel::loadPatchSetFromProfile(const QString& path)
{
    emit sgAnimateUpdate(eWorkflowStep::monitorpatchset);
    Cxf3DisplayMeasurementFile document(DisplayPatchSetFiles::displayStream());
    if (!document.loadFromProfile(path, *m_options, *m_measurements, DisplayPatchSetFiles::patchSetStep))
        return false;
    m_pageTitle = QFileInfo(path).completeBaseName();
    emit sgSetPageTitle(m_pageTitle);
    return true;
}
