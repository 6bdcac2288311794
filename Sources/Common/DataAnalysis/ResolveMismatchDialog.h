#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace Ui {

// The widgets of the mismatch dialog: a warning icon beside the problem
// text, one labelled row of choices per data set and the remedy text, with
// OK and Cancel below.
class ResolveMismatchDlg
{
public:
    QVBoxLayout* verticalLayout;
    QHBoxLayout* controlHLayout;
    QVBoxLayout* iconVLayout;
    QLabel* warningIcon;
    QVBoxLayout* controlVLayout;
    QLabel* problemDescription;
    QGridLayout* gridLayout;
    QLabel* labelA;
    QVBoxLayout* verticalLayoutA;
    QComboBox* multiChoiceA;
    QLabel* singleChoiceA;
    QLabel* labelB;
    QVBoxLayout* verticalLayoutB;
    QComboBox* multiChoiceB;
    QLabel* singleChoiceB;
    QLabel* remedyDescription;
    QHBoxLayout* buttonHLayout;
    QDialogButtonBox* buttonBox;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

} // namespace Ui

// Asks the user to resolve a measurement-condition mismatch between two data
// sets: the problem, the conditions each data set (row 1 and 2) holds, the
// remedy. Cancel is offered only once a current entry was preselected.
class ResolveMismatchDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ResolveMismatchDialog(QWidget* parent);

    void setProblemDescription(const QString& text);
    void setRemedyDescription(const QString& text);
    // Shows the name followed by ":".
    void setChoiceLabel(int row, const QString& name);
    void loadChoices(int row, const QStringList& choices);
    // Selects the entry when the row offers two or more and the index is below their count.
    void setCurrentChoice(int row, int index);
    // 0 when the row has exactly one entry, otherwise the chosen index (-1 none).
    int currentChoice(int row) const;

private slots:
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    QComboBox* rowChoices(int row) const;
    QLabel* rowSingleChoice(int row) const;

    Ui::ResolveMismatchDlg ui;
    int m_choiceCounts[2] = {0, 0};
};
