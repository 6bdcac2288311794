/*
 * Carries the user's choices through the load: a chosen file is loaded through the display
 * controller and its profile looked up, and a successful finish installs that profile on the
 * chosen monitor. onLoadCalibrationFinished relies on the monitor kept by onSelectDisplay and the
 * profile found by onSelectFile, so both selections have to come before it.
 */
#include "LoadCalibrationWorkflow.h"

#include "AdvancedEditorWorkflow.h"
#include "BaseDisplayController.h"
#include "Customization.h"
#include "DisplayProfileUtil.h"
#include "Exception.h"
#include "Logger.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace LoadCalibrationSteps {

WorkFlow* makeLoadWorkflow(eWorkflowType type)
{
    return new LoadCalibrationWorkflow(type);
}

}

LoadCalibrationWorkflow::LoadCalibrationWorkflow(eWorkflowType type)
    : WorkFlow(type)
{
}

LoadCalibrationWorkflow::~LoadCalibrationWorkflow() = default;

void LoadCalibrationWorkflow::registerWorkflowType()
{
    Customization::registerWorkflowMaker(eWorkflowType::LoadCalibration, &LoadCalibrationSteps::makeLoadWorkflow);
}

void LoadCalibrationWorkflow::onSelectPreset(DisplayProfileOptionsInfo::eDisplayPreset preset)
{
    DisplayProfileOptionsInfo::getInstance()->setCalibrationPreset(int(preset));
}

void LoadCalibrationWorkflow::onSelectDisplay(DisplayInfo di)
{
    // A calibration loaded while another monitor was selected does not count for the new one.
    m_calibrationLoaded = false;
    m_display = std::make_unique<DisplayInfo>(di);
    AdvancedEditorWorkflow::recordSelectedDisplay(di);
}

void LoadCalibrationWorkflow::onSelectFile(QString path)
{
    BaseDisplayController* controller = Customization::getInstance()->displayController();
    if (!controller) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("No display controller."));
        return;
    }
    const QFileInfo file(path);
    // stateLoad gets a bare name, so the directory has to be set first. For /cal/a.b.dat the
    // directory is /cal and the name a.b, since only the last suffix is cut off.
    controller->stateSetCalibrationPath(file.canonicalPath());
    m_calibrationLoaded = controller->stateLoad(file.completeBaseName());
    findAssociatedProfile();
}

void LoadCalibrationWorkflow::findAssociatedProfile()
{
    // Both results are reset first, so either exception below leaves no profile from an earlier
    // file behind. The failure is only logged.
    m_profilePath.clear();
    m_profileFound = false;
    try {
        BaseDisplayController* controller = Customization::getInstance()->displayController();
        if (!controller)
            throw Exception(QStringLiteral("No display controller."));
        QString name;
        if (!controller->stateProfileName(name))
            throw Exception(QStringLiteral("No associated profile."));
        // The path is kept even when the file does not exist; m_profileFound tells whether it can
        // be installed.
        m_profilePath = name;
        m_profileFound = QFileInfo::exists(name);
    } catch (const Exception& e) {
        Logger::displayError(LOG_LOCATION, e.text());
    }
}

void LoadCalibrationWorkflow::onLoadCalibrationFinished(bool success)
{
    // Without a found profile or a chosen monitor there is nothing to apply, and the method ends
    // without a message. Only a failed installation is shown to the user.
    if (!success || !m_profileFound || !m_display)
        return;
    QString error;
    if (DisplayProfileUtil::installAndActivateProfile(m_profilePath, m_display->displayId, error))
        return;
    QMessageBox::critical(QApplication::activeWindow(), Customization::getInstance()->applicationName(),
                          tr("Could not apply the associated profile.\n\n%1.\n").arg(error), QMessageBox::Ok);
}
