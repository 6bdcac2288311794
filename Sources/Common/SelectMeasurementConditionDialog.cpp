/*
 * Turns a choice among three toggle buttons into the number 0, 1 or 2, which the caller reads from
 * selectedCondition once the dialog has closed.
 */
#include "SelectMeasurementConditionDialog.h"

#include <QApplication>
#include <QPushButton>

SelectMeasurementConditionDialog::SelectMeasurementConditionDialog()
    : QDialog(QApplication::activeWindow(), Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setupUi(this);
    _buttonBox->button(QDialogButtonBox::Cancel)->hide();
    selectedCondition = 0;
}

void SelectMeasurementConditionDialog::on__M0Button_toggled(bool checked)
{
    // Switching buttons also toggles the old one off; ignoring that signal keeps the new number.
    if (checked)
        selectedCondition = 0;
}

void SelectMeasurementConditionDialog::on__M1Button_toggled(bool checked)
{
    if (checked)
        selectedCondition = 1;
}

void SelectMeasurementConditionDialog::on__M2Button_toggled(bool checked)
{
    if (checked)
        selectedCondition = 2;
}
