#pragma once

#include <QDialog>
#include <QVector>

class IccProfileView;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPalette;
class QTableWidget;

namespace Ui {
class EditProfileListForm;
}

// The list of the profiles a profile page draws in its gamut view: four
// numbered slots, each free or holding one profile shown as a table row with
// a Show box and the file name. Rows follow the taken slots in slot order, and
// a new profile always takes the first free slot. The page owns the gamuts;
// the dialog owns the rows. Changes take effect at once; Ok and Cancel only
// close the dialog.
class EditProfileList : public QDialog
{
    Q_OBJECT
public:
    static const int slotCount = 4;

    // The page makes the dialog once, without a parent widget.
    explicit EditProfileList(IccProfileView* page, QWidget* parent = nullptr);
    ~EditProfileList() override;

    void initSlots();
    void setupTable();
    // Deletes the rows' widgets and frees every slot; the rows stay, emptied.
    void clearSlots();
    void reset();
    void removeAllRows();
    // The first free slot, -1 when all four are taken.
    int firstFreeSlot() const;
    // Puts a row for the profile into the slot (the first free one).
    void addProfileRow(int slot, const QString& fileName, bool show);
    // Taken slots before slot n: the row of slot n and its gamut's position.
    int takenSlotsBefore(int slot) const;
    // The slot of the r-th taken slot, or the slot count when there is none.
    int slotOfRow(int row) const;
    bool isSlotOccupied(int slot) const;
    // The Show box of a taken slot; null for a free one.
    QCheckBox* showBox(int slot) const;
    QString fileName(int slot) const;
    int rowCount() const;
    QTableWidget* table() const;

signals:
    // The user ticked or unticked the Show box of a slot.
    void sgShowToggled(int slot, bool show);

public slots:
    virtual void on_displayCheckBox_clicked(bool checked);
    virtual void on__btnDeleteGamut_clicked();
    virtual void on__btnAddGamut_clicked();

private:
    void deleteSlotWidgets(int slot);

    IccProfileView* m_page;
    QVector<bool> m_free;
    QVector<QCheckBox*> m_showBoxes;
    QVector<QLabel*> m_labels;
    QVector<QHBoxLayout*> m_layouts;
    QVector<QWidget*> m_containers;
    QVector<QPalette*> m_palettes;
    Ui::EditProfileListForm* m_form;
};
