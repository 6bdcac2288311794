#pragma once

#include "ui_SelectMeasurementConditionDialog.h"

#include <QDialog>

// Asks under which measurement condition an imported file was measured.
// Only OK is offered; leaving by Escape keeps the last choice too.
class SelectMeasurementConditionDialog : public QDialog, public Ui::SelectMeasurementConditionDialog
{
    Q_OBJECT
public:
    SelectMeasurementConditionDialog();

    // 0 M0, 1 M1, 2 M2.
    int selectedCondition = 0;

private slots:
    void on__M0Button_toggled(bool checked);
    void on__M1Button_toggled(bool checked);
    void on__M2Button_toggled(bool checked);
};
