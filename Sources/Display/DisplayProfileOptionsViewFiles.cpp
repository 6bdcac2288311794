// Settings files, drops and the choice of the target display on the display settings page.
#include "DisplayProfileOptionsView.h"
#include "SaveFileDialog.h"

#include "Customization.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileOptionsModel.h"
#include "DisplaySelector.h"
#include "DisplayUniformityMeasurementModel.h"
#include "MultipleDisplaySelectorWidget.h"
#include "OverrideCursor.h"
#include "QuartzelSDKWrapper.h"
#include "Utilities.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>

namespace DisplaySettingsFiles {

// The application's active window is the parent, so the box is modal to whichever window the user
// is working in, and this helper needs no widget passed in.
void warn(const QString& text)
{
    QMessageBox::warning(QApplication::activeWindow(), Customization::getInstance()->applicationName(), text,
                         QMessageBox::Ok);
}

// Each extension must bring its own dot. Case is ignored, so "Monitor.ICC" matches ".icc". An
// empty path matches nothing and gives false.
bool endsWithAny(const QString& path, std::initializer_list<const char*> extensions)
{
    for (const char* extension : extensions) {
        if (path.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

}

void DisplayProfileOptionsView::dragEnterEvent(QDragEnterEvent* event)
{
    // Every drag is accepted here, whatever it carries, because Qt sends no drop event to a widget
    // that refused the drag. Sorting by content is left to dropEvent and the extension check
    // behind it.
    event->acceptProposedAction();
}

void DisplayProfileOptionsView::dropEvent(QDropEvent* event)
{
    // Dragged text or an image without URLs gives an empty list, and the drop then ends without a
    // message. When several files are dropped, the first one counts and the others are ignored.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    QString path = urls.first().toString();
    if (path.isEmpty())
        return;
    if (path.startsWith(QLatin1String("file:///")))
        path.remove(0, 7);
    onLoadInDisplayProfileOptionsPage(path);
}

// The extension alone decides the loader. A path that fits neither group is ignored without a
// message, so a new file type needs its own branch here.
void DisplayProfileOptionsView::onLoadInDisplayProfileOptionsPage(QString filePath)
{
    if (DisplaySettingsFiles::endsWithAny(filePath, {".dpxf", ".ppxf"}))
        onDisplayProfileOptionsDropped(filePath);
    else if (DisplaySettingsFiles::endsWithAny(filePath, {".icc", ".icm"}))
        onIccProfileDropped(filePath);
}

// Dropped files, the import button and the preset list all end here. The path must be a full one,
// since it is used both as the source of the copy and for loading.
void DisplayProfileOptionsView::onDisplayProfileOptionsDropped(QString displayProfileOptionsPath)
{
    const eWorkflowType type = workflowType();
    QString folder = type == eWorkflowType::ProjectorProfile ? WorkspaceUtilities::projectorProfileOptionsFolder()
                                                             : WorkspaceUtilities::displayProfileOptionsFolder();
    // The result of the copy decides just whether the asset view is rebuilt. Loading below reads
    // the path that was passed in and goes ahead even when nothing was copied.
    if (WorkspaceUtilities::copyFileToAssets(folder, displayProfileOptionsPath))
        emit sgRebuildAssetView(type);
    bool loaded = false;
    {
        // The inner block ends the life of the cursor object before the warning below can open, so
        // the message box is not shown while that object still exists.
        OverrideCursor wait(Qt::WaitCursor);
        loaded = m_model->loadFromFile(displayProfileOptionsPath);
        if (loaded) {
            // The easy workflow keeps its title, but its step still turns green like that of the
            // other workflows.
            if (type != eWorkflowType::DisplayProfileEasy) {
                // Only the last suffix is cut off, so "Lab.v2.dpxf" gives the title "Lab.v2".
                m_settingsTitle = QFileInfo(displayProfileOptionsPath).completeBaseName();
                m_ui.displayProfileOptionsTitleLabel->setText(m_settingsTitle);
            }
            emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayProfileOptions, true);
        }
    }
    if (!loaded)
        DisplaySettingsFiles::warn(tr("Cannot load display settings file."));
}

// Works like the loading of a settings file, but the profile is not copied to the assets and must
// first pass a check against the colour space and workflow.
void DisplayProfileOptionsView::onIccProfileDropped(QString profilePath)
{
    const eWorkflowType type = workflowType();
    // A refused profile ends the call before the model, the title or the step state has been
    // touched, and this method adds no message of its own.
    if (!QuartzelSDKWrapper::instance()->checkProfileForWorkflow(profilePath, WorkflowModel::getColorSpace(), type))
        return;
    bool loaded = false;
    {
        OverrideCursor wait(Qt::WaitCursor);
        loaded = m_model->loadFromProfile(profilePath);
        if (loaded) {
            if (type != eWorkflowType::DisplayProfileEasy) {
                m_settingsTitle = QFileInfo(profilePath).completeBaseName();
                m_ui.displayProfileOptionsTitleLabel->setText(m_settingsTitle);
            }
            emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayProfileOptions, true);
        }
    }
    if (!loaded)
        DisplaySettingsFiles::warn(tr("Cannot load profile"));
}

void DisplayProfileOptionsView::onImportButtonPressed(eWorkflowStep workflowStep)
{
    // The signal carries the step it is meant for, and a press that belongs to another step is
    // ignored.
    if (workflowStep != eWorkflowStep::DisplayProfileOptions)
        return;
    QString path;
    switch (workflowType()) {
    case eWorkflowType::ProjectorProfile:
        path = QFileDialog::getOpenFileName(this, tr("Select projector settings"),
                                            WorkspaceUtilities::projectorProfileOptionsFolder(),
                                            tr("Projector settings (*.ppxf )"));
        break;
    case eWorkflowType::DisplayProfile:
        path = QFileDialog::getOpenFileName(this, tr("Select display settings"),
                                            WorkspaceUtilities::displayProfileOptionsFolder(),
                                            tr("Display settings (*.dpxf )"));
        break;
    // Workflows other than these two, the easy ones among them, have no import dialog.
    default:
        return;
    }
    // A cancelled dialog returns an empty path, which must not reach the loader, or the user would
    // get a load error for cancelling.
    if (!path.isEmpty())
        onDisplayProfileOptionsDropped(path);
}

void DisplayProfileOptionsView::onSaveButtonPressed(eWorkflowStep workflowStep)
{
    if (workflowStep != eWorkflowStep::DisplayProfileOptions)
        return;
    const eWorkflowType type = workflowType();
    QString folder;
    QString extension;
    QString filter;
    if (type == eWorkflowType::DisplayProfile) {
        folder = WorkspaceUtilities::displayProfileOptionsFolder();
        extension = QStringLiteral(".dpxf");
        // The extension is filled into the filter, giving "(*.dpxf)" here, so the filter and the
        // suggested file name cannot drift apart.
        filter = tr("Display settings files (*%1)").arg(extension);
    } else if (type == eWorkflowType::ProjectorProfile) {
        folder = WorkspaceUtilities::projectorProfileOptionsFolder();
        extension = QStringLiteral(".ppxf");
        filter = tr("Projector settings files (*%1)").arg(extension);
    } else {
        return;
    }
    // Folder, title and extension are joined as they are, so the folder has to end with its own
    // separator. The title comes from the label, not from m_settingsTitle.
    const QString path = SaveFileDialog::getSaveFileName(
        this, tr("Save file"), folder + m_ui.displayProfileOptionsTitleLabel->text() + extension, filter);
    if (path.isEmpty())
        return;
    bool saved = false;
    {
        OverrideCursor wait(Qt::WaitCursor);
        saved = m_model->saveToFile(path);
        if (saved) {
            // The user may have changed the suggested name in the dialog, so title, record name
            // and label all follow the path really written. A failed save leaves the three of them
            // alone.
            m_settingsTitle = QFileInfo(path).completeBaseName();
            m_model->optionsRecord()->setName(m_settingsTitle);
            m_ui.displayProfileOptionsTitleLabel->setText(m_settingsTitle);
            emit sgRebuildAssetView(type);
        }
    }
    if (!saved) {
        QMessageBox::information(QApplication::activeWindow(), tr("Error"), tr("Unable to save display settings."),
                                 QMessageBox::Ok);
    }
}

void DisplayProfileOptionsView::onSetDisplaySettingsTitleString(QString titleString)
{
    // Only the member changes here; the label keeps the text it shows.
    m_settingsTitle = titleString;
}

void DisplayProfileOptionsView::on_multiDisplayWidget_displaySelected(DisplayInfo di)
{
    QWidget* mainWindow = Utilities::getInstance()->mainWindow();
    // The screen is noted before the test for a change, so onMoveMainFrame compares with the
    // present screen even when the same display is chosen again. It is null without a main window.
    m_lastScreen = mainWindow ? mainWindow->screen() : nullptr;
    const bool changed = m_model->setDisplay(di);
    // The uniformity model may be absent. When present, it is told of the display even if the
    // settings model reports no change.
    if (m_uniformityModel)
        m_uniformityModel->setDisplay(di);
    if (!changed)
        return;
    DisplaySelector::getInstance()->currentIndex = di.displayId;
    // The list is refilled without the entry for a fresh measurement, and the measurements are
    // invalidated after it, because they were taken on the display used before. The page is
    // refreshed last, when all of this is in place.
    fillLuminanceComboBox(false);
    invalidateMeasurements(QStringLiteral("DisplayProfileOptionsView::on_multiDisplayWidget_displaySelected ====="));
    onUpdateView();
}

void DisplayProfileOptionsView::on_multiDisplayWidget_noDisplaysFound()
{
    m_displaysEnumerationFailed = true;
}

// A screen's display is the one of its name, else the one at the screen's
// position (the display list follows the application's screens, whose
// names are connector names on X11 and may repeat).
void DisplayProfileOptionsView::onMoveMainFrame()
{
    // Without a noted screen there is nothing to compare with, so moving the window does not
    // select a display.
    if (!m_lastScreen)
        return;
    QWidget* mainWindow = Utilities::getInstance()->mainWindow();
    QScreen* screen = mainWindow ? mainWindow->screen() : nullptr;
    if (!screen || screen == m_lastScreen)
        return;
    // The list is held in a local until the end of the method because found points into it. The
    // slot called below takes its display by value and so gets its own copy.
    const DisplayInfoList displays = DisplaySelector::getInstance()->displays();
    const DisplayInfo* found = nullptr;
    for (const DisplayInfo& display : displays) {
        if (display.name == screen->name()) {
            found = &display;
            break;
        }
    }
    // This is the fallback when no name matched: a window on the second screen has position 1 and
    // takes the display whose displayId is 1. The loop condition skips the search once a display
    // is found.
    const int position = QGuiApplication::screens().indexOf(screen);
    for (int i = 0; !found && i < displays.size(); ++i) {
        if (displays.at(i).displayId == position)
            found = &displays.at(i);
    }
    // The slot notes the new screen as m_lastScreen. If no display fits, the old one stays noted,
    // and the next move tries again.
    if (found)
        on_multiDisplayWidget_displaySelected(*found);
}

void DisplayProfileOptionsView::onIlluminantSaveAsFilename(QString illuminantFileName)
{
    m_model->loadMeasurementFile(illuminantFileName, true, true);
}
