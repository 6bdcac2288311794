#pragma once

#include <QDialog>

class IccProfileView;
class QCheckBox;
class QTableWidget;

// The list of the profiles loaded for gamut comparison: four numbered
// slots, each free or holding one profile shown as a table row with a
// "Show" box and the file name. Rows are kept in slot order.
class EditProfileList : public QDialog
{
    Q_OBJECT
public:
    static const int slotCount = 4;

    // The page is told when a slot is taken; the dialog has no parent widget.
    explicit EditProfileList(IccProfileView* page);

    void addProfile(int slot, const QString& fileName, bool show);
    int firstFreeSlot() const;
    int usedSlotsBefore(int slot) const;
    bool isSlotOccupied(int slot) const;
    // The "Show" box of an occupied slot; null for a free one.
    QCheckBox* showBox(int slot) const;
    QString fileName(int slot) const;
    int rowCount() const;
    void reset();
    void clearRows();

signals:
    // The user ticked or unticked the "Show" box of a slot.
    void sgShowToggled(int slot, bool show);

private:
    IccProfileView* m_page;
    QTableWidget* m_table;
    bool m_occupied[slotCount] = {false, false, false, false};
    QCheckBox* m_showBoxes[slotCount] = {nullptr, nullptr, nullptr, nullptr};
};
