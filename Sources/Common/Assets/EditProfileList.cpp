/*
 * Runs the dialog that lists the loaded profiles, each with a show box and a name. Every profile
 * occupies a fixed slot, whose widgets sit at the same index in parallel lists, while the table
 * holds rows for taken slots without gaps. Slot and row numbers therefore drift apart once a
 * profile is deleted, and slotOfRow and takenSlotsBefore convert between them. Adding goes through
 * the page, which loads the file; deleting frees the slot here and then tells the page which row
 * went.
 */
#include "EditProfileList.h"

#include "IccProfileView.h"
#include "WorkspaceUtilities.h"
#include "ui_EditProfileList.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>

EditProfileList::EditProfileList(IccProfileView* page, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
    , m_form(new Ui::EditProfileListForm)
{
    m_form->setupUi(this);
    // Wired by hand: the show boxes are made per row later, so a match by name
    // at set-up would find no box for their slot.
    connect(m_form->_btnDeleteGamut, &QPushButton::clicked, this, &EditProfileList::on__btnDeleteGamut_clicked);
    connect(m_form->_btnAddGamut, &QPushButton::clicked, this, &EditProfileList::on__btnAddGamut_clicked);
    setFixedSize(size());
    initSlots();
    setupTable();
}

EditProfileList::~EditProfileList()
{
    // The palettes have no parent, so nothing else would free them. Deleting the form frees just
    // its struct of pointers; the widgets go with the dialog.
    clearSlots();
    delete m_form;
}

QTableWidget* EditProfileList::table() const
{
    return m_form->tableWidget;
}

void EditProfileList::initSlots()
{
    for (int slot = 0; slot < slotCount; ++slot) {
        m_free.append(true);
        m_showBoxes.append(nullptr);
        m_labels.append(nullptr);
        m_layouts.append(nullptr);
        m_containers.append(nullptr);
        m_palettes.append(nullptr);
    }
}

void EditProfileList::setupTable()
{
    QTableWidget* table = m_form->tableWidget;
    table->setRowCount(0);
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({tr("Show"), tr("Name")});
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->verticalHeader()->hide();
    table->setShowGrid(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
}

// Kind by kind, as the slots hold them; a check box goes before its container.
void EditProfileList::clearSlots()
{
    // The container is the parent of its box and layout and would delete them too, leaving these
    // pointers dangling if it went first. Free slots hold null, which delete ignores.
    for (QCheckBox* box : qAsConst(m_showBoxes))
        delete box;
    for (QLabel* label : qAsConst(m_labels))
        delete label;
    for (QHBoxLayout* layout : qAsConst(m_layouts))
        delete layout;
    for (QWidget* container : qAsConst(m_containers))
        delete container;
    for (QPalette* palette : qAsConst(m_palettes))
        delete palette;
    m_free.clear();
    m_showBoxes.clear();
    m_labels.clear();
    m_layouts.clear();
    m_containers.clear();
    m_palettes.clear();
}

// Empties the slots but leaves the table's rows, which removeAllRows takes away.
void EditProfileList::reset()
{
    clearSlots();
    initSlots();
}

void EditProfileList::removeAllRows()
{
    while (m_form->tableWidget->rowCount() > 0)
        m_form->tableWidget->removeRow(0);
}

int EditProfileList::firstFreeSlot() const
{
    for (int slot = 0; slot < m_free.size(); ++slot) {
        if (m_free[slot])
            return slot;
    }
    // Every slot is taken.
    return -1;
}

void EditProfileList::addProfileRow(int slot, const QString& fileName, bool show)
{
    if (slot < 0 || slot >= m_free.size() || !m_free[slot])
        return;
    QTableWidget* table = m_form->tableWidget;
    // The slot number serves as the row number, which holds when all lower slots are taken, as
    // they are for the slot firstFreeSlot returns. With slots 0 and 2 taken, slot 1 becomes row 1
    // and slot 2 moves down to row 2.
    table->insertRow(slot);
    auto* label = new QLabel(fileName);
    table->setCellWidget(slot, 1, label);
    m_labels[slot] = label;

    auto* box = new QCheckBox;
    box->setChecked(show);
    box->setMinimumHeight(12);
    // The clicked signal comes from the user's action, not from setChecked, so filling a row does
    // not report a toggle.
    connect(box, &QCheckBox::clicked, this, &EditProfileList::on_displayCheckBox_clicked);
    auto* container = new QWidget;
    auto* layout = new QHBoxLayout(container);
    layout->addWidget(box);
    layout->setAlignment(Qt::AlignCenter);
    table->setCellWidget(slot, 0, container);
    m_showBoxes[slot] = box;
    m_layouts[slot] = layout;
    m_containers[slot] = container;

    auto* palette = new QPalette;
    palette->setBrush(QPalette::All, QPalette::Base, QBrush(Qt::red, Qt::SolidPattern));
    box->setPalette(*palette);
    m_palettes[slot] = palette;

    // Marked before the page is called, so that isSlotOccupied already gives the new answer while
    // the buttons update.
    m_free[slot] = false;
    if (m_page)
        m_page->updateSlotButtons();
}

// For a taken slot this is its table row: with slots 0, 2 and 3 taken, slot 3 gives 2.
int EditProfileList::takenSlotsBefore(int slot) const
{
    int taken = 0;
    for (int i = 0; i < slot && i < m_free.size(); ++i)
        taken += m_free[i] ? 0 : 1;
    return taken;
}

// The reverse of takenSlotsBefore. With slots 0, 2 and 3 taken, row 1 passes over free slot 1 and
// gives slot 2. A row without a slot gives slotCount, one past the last slot.
int EditProfileList::slotOfRow(int row) const
{
    int taken = -1;
    for (int slot = 0; slot < m_free.size(); ++slot) {
        if (!m_free[slot] && ++taken == row)
            return slot;
    }
    return slotCount;
}

bool EditProfileList::isSlotOccupied(int slot) const
{
    return slot >= 0 && slot < m_free.size() && !m_free[slot];
}

QCheckBox* EditProfileList::showBox(int slot) const
{
    return slot >= 0 && slot < m_showBoxes.size() ? m_showBoxes[slot] : nullptr;
}

QString EditProfileList::fileName(int slot) const
{
    if (!isSlotOccupied(slot) || !m_labels[slot])
        return QString();
    return m_labels[slot]->text();
}

int EditProfileList::rowCount() const
{
    return m_form->tableWidget->rowCount();
}

void EditProfileList::on_displayCheckBox_clicked(bool checked)
{
    // All boxes share this handler, so the sender's place in the list tells the slot.
    const int slot = m_showBoxes.indexOf(qobject_cast<QCheckBox*>(sender()));
    if (slot >= 0)
        emit sgShowToggled(slot, checked);
}

void EditProfileList::on__btnAddGamut_clicked()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Select Profile"),
                                                      WorkspaceUtilities::iccProfileFolder(true),
                                                      tr("Profiles (*.icc *.icm)"));
    // The user cancelled the file dialog.
    if (path.isEmpty())
        return;
    if (firstFreeSlot() < 0) {
        QMessageBox::warning(QApplication::activeWindow(), tr("Add profile error"),
                             tr("4 profiles are allowed to load. Delete profiles before loading."), QMessageBox::Ok);
        return;
    }
    bool loaded = false;
    try {
        // A refusal by the page, a missing page and an exception all lead to the same message
        // below.
        loaded = m_page && m_page->addLoadedProfile(path, false);
    } catch (const std::exception&) {
        // A file the engine cannot read as a profile is not loaded.
        loaded = false;
    }
    if (!loaded)
        QMessageBox::warning(QApplication::activeWindow(), tr("Add profile error"), tr("Cannot load this profile."),
                             QMessageBox::Ok);
}

void EditProfileList::on__btnDeleteGamut_clicked()
{
    QTableWidget* table = m_form->tableWidget;
    const int row = table->currentRow();
    if (row < 0) {
        QMessageBox::warning(QApplication::activeWindow(), tr("Delete profile error"),
                             tr("Select a profile to delete."), QMessageBox::Ok);
        return;
    }
    // Must be worked out before the slot is marked free, since slotOfRow counts taken slots.
    const int slot = slotOfRow(row);
    if (slot >= slotCount)
        return;
    m_free[slot] = true;
    if (m_page)
        m_page->updateSlotButtons();
    // Done while the row still exists: removing the row first would hand the cell widgets to the
    // table for disposal while the slot still points at them.
    deleteSlotWidgets(slot);
    table->removeRow(row);
    // The page is given the table row, not the slot.
    if (m_page)
        m_page->removeGamutDescription(row);
}

// The cells go with their widgets; the view forgets them when they are deleted.
void EditProfileList::deleteSlotWidgets(int slot)
{
    delete m_showBoxes[slot];
    delete m_labels[slot];
    delete m_layouts[slot];
    delete m_containers[slot];
    delete m_palettes[slot];
    // Null pointers keep a later clearSlots from deleting these widgets a second time.
    m_showBoxes[slot] = nullptr;
    m_labels[slot] = nullptr;
    m_layouts[slot] = nullptr;
    m_containers[slot] = nullptr;
    m_palettes[slot] = nullptr;
}
