// The gamut half of the profile step page: the step's own gamut and the
// comparison of up to four loaded profiles.
#include "IccProfileView.h"

#include "EditProfileList.h"
#include "Exception.h"
#include "GamutDescription.h"
#include "GamutWindow.h"
#include "IccProfileModel.h"
#include "Logger.h"
#include "WorkflowModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// The step's own gamut: the profile's solid, or the measured points before
// there is a profile. Null when there is nothing to draw.
GamutDescription* ownGamutDescription(IccProfileModel* model)
{
    // These starting values are what the checks below rely on: geometry counts as usable only when
    // both counts are above zero and both pointers are set.
    float* vertices = nullptr;
    int* faces = nullptr;
    int vertexCount = -1;
    int faceCount = -1;
    // A profile path settles which source is used. A profile without a usable boundary gives null;
    // it does not fall back to the measured points.
    if (!model->profilePath().isEmpty()) {
        model->profileGamutBoundary(vertices, faces, vertexCount, faceCount);
        if (vertexCount > 0 && faceCount > 0 && vertices && faces) {
            auto* description = new GamutDescription(vertices, vertexCount, faces, faceCount);
            // The description takes over the arrays here, which is why this path returns without
            // the delete[] calls below.
            description->ownsGeometry = true;
            description->displayFlags = GamutDescription::FilledFaces | GamutDescription::TriangleEdges;
            return description;
        }
        // One array may have been filled although the other was not, so both are released.
        // delete[] accepts null.
        delete[] vertices;
        delete[] faces;
        return nullptr;
    }
    // Measured points come without faces, so only the vertices are checked and the description
    // draws markers instead of a solid.
    model->measuredGamutPoints(vertices, vertexCount);
    if (vertexCount > 0 && vertices) {
        auto* description = new GamutDescription(vertices, vertexCount, nullptr, 0);
        description->ownsGeometry = true;
        description->displayFlags = GamutDescription::VertexMarkers;
        return description;
    }
    delete[] vertices;
    return nullptr;
}

}

// Rebuilds the view from nothing with at most one description. The compared profiles live in the
// same m_gamutDescriptions list, so they leave the view as well.
void IccProfileView::onUpdateGamutGraph()
{
    if (!isVisible() || !m_model)
        return;
    deleteGamutDescriptions();
    m_form.gamutView()->clearGamutDescriptions();
    GamutDescription* description = nullptr;
    try {
        description = ownGamutDescription(m_model);
    } catch (const Exception& error) {
        // The engine could not give a boundary: the view stays empty.
        Logger::mainLog()->error(LOG_LOCATION, QString::fromUtf8(error.what()));
    }
    // The redraw is needed even with nothing to show, otherwise the previous picture would stay on
    // screen.
    if (!description) {
        m_form.gamutView()->updateGL();
        return;
    }
    m_gamutDescriptions.append(description);
    setGamutDescriptionsOfView();
    m_form.gamutView()->legendVisible = false;
    m_form.gamutView()->updateGL();
}

void IccProfileView::onProfileLoaded()
{
    onResetView();
    if (WorkflowModel::getWorkflowType() != 20)
        m_form.profileViewStackedWidget->setCurrentWidget(m_form.optionsPage);
    // A negative slot means that all slots are taken. This is tested before addLoadedProfile so
    // that the user gets a message instead of a silent refusal.
    if (m_profileList->firstFreeSlot() < 0) {
        QMessageBox::warning(QApplication::activeWindow(), tr("Add profile error"),
                             tr("At most 4 profiles are allowed to load: delete profiles before loading."),
                             QMessageBox::Ok);
        return;
    }
    if (m_model && addLoadedProfile(m_model->profilePath(), true))
        m_form.compareProfileButton->setEnabled(true);
    updateSlotButtons();
}

// This version takes no profile and reports false, which makes onProfileLoaded leave
// compareProfileButton as it is.
bool IccProfileView::addLoadedProfile(const QString&, bool)
{
    return false;
}

// Adds one profile to the comparison and returns false when it has no gamut or no slot is free. On
// those paths no description owns the arrays yet, so they are freed here.
bool IccProfileView::addProfileToGamutView(const QList<Quvx::Patch>& patches, bool hasData,
                                           const QString& profilePath, bool clearFirst)
{
    float* vertices = nullptr;
    int* faces = nullptr;
    int vertexCount = -1;
    int faceCount = -1;
    GamutWindow::gamutFromProfile(patches, hasData, profilePath, vertices, vertexCount, faces, faceCount);
    if (vertexCount <= 0 || faceCount <= 0 || !vertices || !faces) {
        delete[] vertices;
        delete[] faces;
        return false;
    }
    // Clearing waits until the new geometry is known to be usable, so a failed profile leaves the
    // current comparison intact. It comes before the slot search because it frees the slots.
    if (clearFirst)
        clearGamutProfiles();
    const int slot = m_profileList->firstFreeSlot();
    if (slot < 0) {
        delete[] vertices;
        delete[] faces;
        return false;
    }
    auto* description = new GamutDescription(vertices, vertexCount, faces, faceCount);
    description->ownsGeometry = true;
    const QString fileName = QFileInfo(profilePath).fileName();
    description->setLabelAndSlot(slot, fileName, profilePath);
    m_form.gamutView()->setGamutDepthTesting(false);
    // The list has no gaps while the slots may have some, so the index is the number of taken
    // slots before this one. With slots 0 and 2 taken, a new profile in slot 1 goes to index 1 and
    // the one of slot 2 moves to index 2. qMin keeps the index within the list.
    m_gamutDescriptions.insert(qMin(m_profileList->takenSlotsBefore(slot), m_gamutDescriptions.size()), description);
    setGamutDescriptionsOfView();
    description->visible = true;
    m_profileList->addProfileRow(slot, fileName, true);
    // Checking an unchecked button emits toggled, and the toggle handlers look the description up
    // by its position. The description and its row therefore have to exist before this.
    m_slotButtons[slot]->setChecked(true);
    return true;
}

bool IccProfileView::clearGamutProfiles()
{
    deleteGamutDescriptions();
    if (m_form.gamutWidget)
        m_form.gamutWidget->clearGamutDescriptions();
    m_profileList->removeAllRows();
    m_profileList->reset();
    return true;
}

void IccProfileView::setSlotButtonsVisible(bool visible)
{
    for (QPushButton* button : m_slotButtons)
        button->setVisible(visible);
}

// Only occupied slots get an enabled button, which keeps the user from toggling a slot that has no
// description.
void IccProfileView::updateSlotButtons()
{
    for (int slot = 0; slot < m_slotButtons.size(); ++slot)
        m_slotButtons[slot]->setEnabled(m_profileList->isSlotOccupied(slot));
}

// Each colour button stands for one fixed slot: yellow 0, magenta 1, black 2 and cyan 3.
void IccProfileView::on__yellowButton_toggled(bool checked)
{
    setGamutProfileVisible(0, checked);
}

void IccProfileView::on__magentaButton_toggled(bool checked)
{
    setGamutProfileVisible(1, checked);
}

void IccProfileView::on__blackButton_toggled(bool checked)
{
    setGamutProfileVisible(2, checked);
}

void IccProfileView::on__cyanButton_toggled(bool checked)
{
    setGamutProfileVisible(3, checked);
}

void IccProfileView::on__openEditGamutListButton_clicked()
{
    // The list is shown without blocking, so the page stays usable while it is open.
    m_profileList->setModal(false);
    m_profileList->show();
}

// Takes an index into m_gamutDescriptions, not a slot number. An index out of range deletes
// nothing, but the view still gets the list again and is redrawn.
void IccProfileView::removeGamutDescription(int position)
{
    if (position >= 0 && position < m_gamutDescriptions.size())
        delete m_gamutDescriptions.takeAt(position);
    setGamutDescriptionsOfView();
    m_form.gamutView()->updateGL();
}

// The page owns the descriptions. qDeleteAll leaves the dangling pointers in the list, so it has
// to be cleared too.
void IccProfileView::deleteGamutDescriptions()
{
    qDeleteAll(m_gamutDescriptions);
    m_gamutDescriptions.clear();
}

// Expects an occupied slot, since the position is counted from the taken slots before it. With
// slots 0 and 3 taken, slot 3 gives position 1. A position past the end of the list is ignored.
void IccProfileView::setGamutProfileVisible(int slot, bool visible)
{
    if (EditProfileList::slotCount <= 0)
        return;
    const int position = m_profileList->takenSlotsBefore(slot);
    if (position >= m_gamutDescriptions.size())
        return;
    m_gamutDescriptions[position]->visible = visible;
    if (QCheckBox* box = m_profileList->showBox(slot))
        box->setChecked(visible);
    m_form.gamutView()->updateGL();
}

void IccProfileView::applyGamutViewColours()
{
    m_form.gamutView()->SetBackgroundColor(QColor(128, 128, 128));
    m_form.gamutView()->SetAxisColor(QColor(255, 255, 255));
    m_form.gamutView()->vertexMarkerSize = 2.0f;
}

void IccProfileView::refreshGamutView()
{
    if (!m_form.gamutWidget || !m_form.gamutWidget->isVisible())
        return;
    m_form._colorChartWidget->repaint();
    m_form.gamutView()->updateGL();
}

void IccProfileView::mouseMoveEvent(QMouseEvent*)
{
    refreshGamutView();
}

void IccProfileView::wheelEvent(QWheelEvent*)
{
    refreshGamutView();
}

// Has to follow every insertion into or removal from m_gamutDescriptions. A change of a
// description's visible flag needs only updateGL.
void IccProfileView::setGamutDescriptionsOfView()
{
    m_form.gamutView()->setGamutDescriptions(m_gamutDescriptions);
}
