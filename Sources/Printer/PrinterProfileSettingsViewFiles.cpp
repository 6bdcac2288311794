// Profile settings documents on the profile settings page: import, drop and
// save of ".sxf" files and the settings embedded in ICC profiles.
#include "PrinterProfileSettingsView.h"

#include "EditionFacts.h"
#include "LabColorValue.h"
#include "OverrideCursor.h"
#include "PrinterProfileSettingsModel.h"
#include "ProfileSettingsInfo.h"
#include "QuartzelSDKWrapper.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

namespace ProfileSettingsFileParts {

// Puts a slash in front of a path that lacks one: "Users/a.sxf" becomes "/Users/a.sxf", and an
// empty path becomes "/". A path that starts with a slash is returned unchanged.
QString normalisedPath(const QString& path)
{
    if (path.isEmpty() || !path.startsWith(QLatin1Char('/')))
        return QLatin1Char('/') + path;
    return path;
}

// Accepts L from 0 to 100, both ends included, and rejects an a or b under -120. It decides
// whether a loaded white point may replace the measured one.
bool isValidWhitePoint(const Quvx::LabColorValue& white)
{
    return white.L() >= 0 && white.L() <= 100 && white.a() >= -120 && white.b() >= -120;
}

}

namespace FileParts = ProfileSettingsFileParts;

// Chooses the loader by the file ending, in upper or lower case. A file with another ending is
// ignored without a message.
void PrinterProfileSettingsView::onLoadInProfileSettingsPage(QString fullfilePath)
{
    if (fullfilePath.endsWith(QLatin1String(".sxf"), Qt::CaseInsensitive))
        onProfileSettingsDropped(fullfilePath);
    else if (fullfilePath.endsWith(QLatin1String(".icc"), Qt::CaseInsensitive)
             || fullfilePath.endsWith(QLatin1String(".icm"), Qt::CaseInsensitive))
        onIccProfileDropped(fullfilePath);
}

void PrinterProfileSettingsView::onIccProfileDropped(QString fileName)
{
    // The profile has to fit the current colour space and workflow type before its embedded
    // settings are read. A profile that fails the check does not reach reportSettingsLoaded, so
    // the page stays as it was.
    if (!_model
        || !QuartzelSDKWrapper::instance()->checkProfileForWorkflow(
            fileName, WorkflowModel::getColorSpace(), static_cast<eWorkflowType>(WorkflowModel::getWorkflowType())))
        return;
    const QString path = FileParts::normalisedPath(fileName);
    bool loaded = false;
    {
        // The inner block ends the wait cursor before reportSettingsLoaded can open its message
        // box.
        OverrideCursor wait(Qt::WaitCursor);
        loaded = _model->deSerializeAndUpdateFromProfile(path);
    }
    reportSettingsLoaded(loaded, path);
}

void PrinterProfileSettingsView::onProfileSettingsDropped(QString fileName)
{
    if (!_model)
        return;
    const QString path = FileParts::normalisedPath(fileName);
    // Reset for each file, so a Yes given for an earlier file does not carry over. No is the
    // default button as well.
    _useFileWhitePoint = false;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        QApplication::activeWindow(), tr("White Point"),
        tr("Would you like to use the white point settings from the file that you selected to load?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        _useFileWhitePoint = true;

    QString folder = WorkspaceUtilities::profileSettingsFolder(WorkflowModel::getColorSpace());
    // The asset view is rebuilt only if the copy succeeded. A failed copy does not stop the
    // loading, which reads the chosen file and not the copy.
    if (WorkspaceUtilities::copyFileToAssets(folder, fileName))
        emit sgRebuildAssetView(static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()));

    bool loaded = false;
    {
        OverrideCursor wait(Qt::WaitCursor);
        loaded = _model->loadProfileSettings(path, _useFileWhitePoint);
        const Quvx::LabColorValue white = settings()->profileWhitePoint;
        // The white point is taken over after a successful load with plausible values. Old
        // measurements are cleared first, so the patch holds the new M2 value when
        // updateWhitePoint runs; the user's answer goes along as its first argument.
        if (loaded && FileParts::isValidWhitePoint(white)) {
            _whitePointPatch.clearMeasurements();
            _whitePointPatch.addMeasuredColor(ILLUMINATION_M2, new Quvx::LabColorValue(white));
            updateWhitePoint(_useFileWhitePoint, ILLUMINATION_M2);
        }
    }
    reportSettingsLoaded(loaded, path);
}

// Last step of both loaders. On failure it shows the path and leaves the title and the default
// mark untouched.
void PrinterProfileSettingsView::reportSettingsLoaded(bool loaded, const QString& path)
{
    if (!loaded) {
        QMessageBox::warning(QApplication::activeWindow(), EditionFacts::instance()->applicationName(),
                             tr("Failed to load %1 Profile Settings file.").arg(path), QMessageBox::Ok);
        return;
    }
    // Drops just the last ending, so "paper.v2.sxf" gives the title "paper.v2".
    _titleString = QFileInfo(path).completeBaseName();
    _printerProfileSettingsLabel->setText(_titleString);
    // Loaded values replace the defaults, so box and flag are cleared together. The box's slot
    // ignores the unticked state.
    _defaultSeparationsCheckBox->setChecked(false);
    _separationsAtDefault = false;
}

void PrinterProfileSettingsView::onImportButtonPressed(eWorkflowStep step)
{
    if (step != eWorkflowStep::ProfileSettings || !_model)
        return;
    const QString fileName = QFileDialog::getOpenFileName(
        this, tr("Select Profile Settings"), WorkspaceUtilities::profileSettingsFolder(WorkflowModel::getColorSpace()),
        tr("Profile Settings (*.sxf )"));
    // Cancelling the dialog gives an empty name. Otherwise the import takes the same way as a
    // drop, with the white point question and the copy into the assets.
    if (!fileName.isEmpty())
        onProfileSettingsDropped(fileName);
}

void PrinterProfileSettingsView::onSaveButtonPressed(eWorkflowStep step)
{
    if (step != eWorkflowStep::ProfileSettings || !_model)
        return;
    QString name = _printerProfileSettingsLabel->text();
    if (name.isEmpty())
        name = tr("My profile settings");
    name += QStringLiteral(".sxf");
    // Folder and name are joined without a separator, so the folder string has to end with one.
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save profile settings"),
        WorkspaceUtilities::profileSettingsFolder(WorkflowModel::getColorSpace()) + name,
        tr("Profile setting files (*.sxf)"));
    // A cancelled dialog and a failed save both end here, before the title changes and the asset
    // view is rebuilt.
    if (path.isEmpty() || !_model->saveProfileSettings(path))
        return;
    // The title follows the file name the user settled on, which may differ from the proposed one.
    _titleString = QFileInfo(path).completeBaseName();
    _printerProfileSettingsLabel->setText(_titleString);
    emit sgRebuildAssetView(static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()));
}
