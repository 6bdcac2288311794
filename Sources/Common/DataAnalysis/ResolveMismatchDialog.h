#pragma once

#include <QDialog>

class QComboBox;
class QLabel;

// Asks the user to resolve a measurement-condition mismatch between two data
// sets: a problem text, one condition choice per side (1 and 2), advice.
class ResolveMismatchDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ResolveMismatchDialog(QWidget* parent);

    void setProblemText(const QString& text);
    // Shows the text followed by ":".
    void setDataSetLabel(int side, const QString& text);
    void setConditionNames(int side, const QStringList& names);
    // Selects the entry when the side offers two or more and the index is below their count.
    void setCurrentCondition(int side, int index);
    void setOptionText(const QString& text);
    // 0 when the side has exactly one entry, otherwise the chosen index (-1 none).
    int currentCondition(int side) const;

private:
    QLabel* m_problemLabel;
    QLabel* m_optionLabel;
    QLabel* m_sideLabels[2];
    QComboBox* m_sideChoices[2];
};
