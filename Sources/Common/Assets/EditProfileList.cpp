#include "EditProfileList.h"

#include "IccProfileView.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

EditProfileList::EditProfileList(IccProfileView* page)
    : QDialog(nullptr)
    , m_page(page)
    , m_table(new QTableWidget(0, 2, this))
{
    setWindowTitle(tr("Profiles"));
    m_table->setHorizontalHeaderLabels({tr("Show"), tr("Name")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}

void EditProfileList::addProfile(int slot, const QString& fileName, bool show)
{
    if (slot < 0 || slot >= slotCount || m_occupied[slot])
        return;
    const int row = usedSlotsBefore(slot);
    m_table->insertRow(row);
    auto* box = new QCheckBox(m_table);
    box->setChecked(show);
    connect(box, &QCheckBox::clicked, this, [this, slot](bool checked) { emit sgShowToggled(slot, checked); });
    m_table->setCellWidget(row, 0, box);
    m_table->setItem(row, 1, new QTableWidgetItem(fileName));
    m_occupied[slot] = true;
    m_showBoxes[slot] = box;
    if (m_page)
        m_page->updateSlotButtons();
}

int EditProfileList::firstFreeSlot() const
{
    for (int slot = 0; slot < slotCount; ++slot) {
        if (!m_occupied[slot])
            return slot;
    }
    return -1;
}

int EditProfileList::usedSlotsBefore(int slot) const
{
    int used = 0;
    for (int i = 0; i < slot && i < slotCount; ++i)
        used += m_occupied[i] ? 1 : 0;
    return used;
}

bool EditProfileList::isSlotOccupied(int slot) const
{
    return slot >= 0 && slot < slotCount && m_occupied[slot];
}

QCheckBox* EditProfileList::showBox(int slot) const
{
    return slot >= 0 && slot < slotCount ? m_showBoxes[slot] : nullptr;
}

QString EditProfileList::fileName(int slot) const
{
    if (!isSlotOccupied(slot))
        return QString();
    QTableWidgetItem* item = m_table->item(usedSlotsBefore(slot), 1);
    return item ? item->text() : QString();
}

int EditProfileList::rowCount() const
{
    return m_table->rowCount();
}

void EditProfileList::reset()
{
    clearRows();
    for (int slot = 0; slot < slotCount; ++slot) {
        m_occupied[slot] = false;
        m_showBoxes[slot] = nullptr;
    }
}

void EditProfileList::clearRows()
{
    m_table->setRowCount(0);
    for (QCheckBox*& box : m_showBoxes)
        box = nullptr;
}
